#pragma once
// A project is its file and the data folder beside it, and a save replaces
// both together. The new project is written in full under temporary names
// first: a staging folder beside the data folder, which starts as the data
// folder's present files (linked, not copied) so that the participants
// change it as they would the data folder, and holds the new project file
// too. Only when every write succeeded is the staging folder renamed to its
// committed name, in one step; the committed set then takes the old one's
// place. A failed save removes the staging folder and leaves the old project
// whole; a program killed at any moment leaves either the old or the new
// project, since whatever a save left half done is finished (committed) or
// removed (not committed) before the project is next opened or saved.

#include <QString>

#include <functional>

#include <sys/types.h>

class CProjectSave
{
public:
    // projectPath: the project file; dataFolder: its data folder, beside it.
    CProjectSave(const QString &projectPath, const QString &dataFolder);
    // A save that was not committed is abandoned: its staging folder goes.
    ~CProjectSave();
    CProjectSave(const CProjectSave &) = delete;
    CProjectSave &operator=(const CProjectSave &) = delete;

    // Finishes a committed save that a killed program left, or removes one
    // it had not committed. False when a committed save could not be put in
    // place (the project is then not whole).
    static bool Recover(const QString &projectPath, const QString &dataFolder);

    // Recovers, then makes the staging folder with the data folder's present
    // regular files and folders (links, pipes and devices are left out).
    // False when it cannot be made (a read-only folder, a full disk).
    bool Begin();
    // Where the participants write their files, and the new project file's
    // path (both valid after Begin).
    QString Folder() const;
    QString ProjectFile() const;
    // Puts the staged project in the old one's place. The staging folder must
    // still be the real folder Begin made, and the pending project file in it
    // a regular file of that one name, as the save wrote it: anything else
    // there (a link made meanwhile, say) is no save of this project. False
    // when it was not committed (the old project stays whole) or the new one
    // is not in place afterwards.
    bool Commit();

    // The steps at which another process may have changed the staging folder.
    enum class EStep
    {
        // The staging folder was just made; the participants write next.
        Begun,
        // Every write is done; the commit judges the folder next.
        Committing
    };
    // Test seam: called with the step and the staging folder. Null (the
    // default) calls nothing.
    static void SetStepSeam(std::function<void(EStep, const QString &)> seam);

private:
    QString m_strProjectPath;
    QString m_strDataFolder;
    bool m_bBegun = false;
    bool m_bCommitted = false;
    // The staging folder as Begin made it (device and inode).
    dev_t m_iFolderDevice = 0;
    ino_t m_iFolderInode = 0;
};

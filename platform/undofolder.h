#pragma once
// Where a running copy of the program keeps its undo points. A second start
// runs a second copy on the same user data folder, and the copies must not
// replace or remove each other's points. The first copy keeps them directly
// in the user data folder, as a copy alone always does; every further copy
// in a folder of its own there, "undo-copy<n>".
//
// A copy holds a lock file for its place while it runs (QLockFile: a file
// made exclusively, with the process that holds it written in). That works
// on every file system, a network home and one without kernel locks
// included. The lock files lie in a folder beside the user data folder
// (".<its name>.locks"), so the undo folders hold nothing but points. The
// lock of a copy that ended without giving it up (killed) counts as free,
// so a later start removes that copy's folder.

#include <QString>

#include <memory>

class QLockFile;

class CUndoFolderClaim
{
public:
    // Claims a place in userFolder (made when missing) and removes the
    // folders of copies that no longer run. Where no place can be had, the
    // copy holds none and Folder() is empty: it never uses another's.
    explicit CUndoFolderClaim(const QString &userFolder);
    // Gives the claim up; a folder of the copy's own goes with all it holds.
    ~CUndoFolderClaim();
    CUndoFolderClaim(const CUndoFolderClaim &) = delete;
    CUndoFolderClaim &operator=(const CUndoFolderClaim &) = delete;

    // Claims again while no place is held (a disk that was full at the
    // start may have room now); true when a place is held.
    bool Claim();
    bool IsHeld() const { return !m_sFolder.isEmpty(); }

    // The folder the undo points go into, without a trailing "/"; empty
    // while no place is held.
    const QString &Folder() const { return m_sFolder; }
    // The user data folder the claim was made in.
    const QString &UserFolder() const { return m_sUserFolder; }
    // Whether the points go into a folder of this copy's own.
    bool IsOwnFolder() const { return IsHeld() && m_sFolder != m_sUserFolder; }
    // After a claim that failed: what could not be made or locked.
    const QString &RefusedPath() const { return m_sRefusedPath; }

    // "undo-copy" and decimal digits: a folder of a copy.
    static bool IsCopyFolderName(const QString &name);
    // The folder of the lock files of userFolder's places.
    static QString LockFolder(const QString &userFolder);

private:
    enum class ELock
    {
        Held,    // this claim has it now
        Taken,   // another running copy holds it
        Refused, // the file system refused it: the search ends
    };

    ELock TakeLock(const QString &name, std::unique_ptr<QLockFile> &lock) const;
    bool ClaimOwnFolder();
    void RemoveFoldersOfEndedCopies() const;

    QString m_sUserFolder;
    QString m_sLockFolder;
    QString m_sFolder;
    QString m_sRefusedPath;
    std::unique_ptr<QLockFile> m_pLock;
};

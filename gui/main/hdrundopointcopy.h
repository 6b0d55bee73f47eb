#pragma once
// An undo point's folder copied as what it claims to be: only the regular
// files a point of the open document holds (its undo project with the maps
// of the series' pictures and the presets dock's copies, the undo picture,
// the thumbnail and the date), each within its largest size, never through
// a link. Anything else is left out with a log line. Projects carry copies
// of the undo folders, so a point may come from anywhere.

#include <QString>
#include <QStringList>

#include <vector>

// What one point of the open document can hold.
struct SUndoPointBounds
{
    // The pixels of the series' picture, which bound its maps.
    qint64 m_iPicturePixels = 0;
    // The undo picture is drawn at the timeline size, which may exceed a small picture.
    qint64 m_iUndoPicturePixels = 0;
    // The series' pictures: a picture map and a weight map each, numbered from 0.
    int m_iPictures = 0;
    // The presets dock writes at most one copy of each preset it holds.
    int m_iPresetCopies = 0;
};

class CUndoPointCopy
{
public:
    // Looks at the point's folder and chooses what a copy takes; what it
    // leaves out is logged here, once.
    CUndoPointCopy(const QString &source, const SUndoPointBounds &bounds);

    // The disk space the copy takes on a file system of that allocation
    // unit: every file and folder at least one block, a file's blocks at
    // least those of its length (a sparse file is copied whole), as far as
    // the source takes more, that.
    qint64 Bytes(qint64 blockBytes) const;
    // Replaces destination by the chosen files. False when the source is no
    // real folder or a file could not be copied.
    bool Copy(const QString &destination) const;

private:
    struct SFile
    {
        // Relative to the point's folder.
        QString m_strName;
        qint64 m_iLimit = 0;
        qint64 m_iSize = 0;
        // The blocks the source takes, in bytes.
        qint64 m_iAllocated = 0;
    };
    void Choose(const QString &folder, const QString &prefix, bool dataFolder, const SUndoPointBounds &bounds);

    QString m_strSource;
    bool m_bFolder = false;
    // The undo project's data folder, made even when it brings no file.
    QStringList m_Folders;
    std::vector<SFile> m_Files;
    // The blocks, in bytes, of the source's folders the copy makes: the
    // point's own and its undo project's data folder.
    std::vector<qint64> m_vecFolderAllocated;
};

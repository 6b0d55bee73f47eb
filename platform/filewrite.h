#pragma once
// The one checked way a file the user keeps reaches the disk. The bytes go
// into a temporary file beside the target in one write; it replaces the
// target only when every byte was written, its size on disk is the size
// written and the commit (flush, sync, rename) succeeded. A full disk, a
// read-only folder or a failing device therefore leaves an existing file
// byte for byte as it was, and the write reports the failure.

#include <QString>
#include <QtGlobal>

#include <memory>

// True when path holds the size bytes of data. An existing target that is
// not a regular file (a device) is written in place. A target that is a
// link is replaced as a name: what it points to is never written.
bool PL_WriteFile(const QString &path, const char *data, qint64 size);

// A file written in blocks at any position (an encoder's output), through
// the same temporary file, checks and commit as PL_WriteFile. A seek past the
// end leaves a gap of zeros. After the first write that could not be stored
// every later write is dropped, and Commit fails: an encoder that cannot stop
// midway runs to its end without touching the target.
class CFileWriter
{
public:
    explicit CFileWriter(const QString &path);
    // What was not committed is thrown away.
    ~CFileWriter();
    CFileWriter(const CFileWriter &) = delete;
    CFileWriter &operator=(const CFileWriter &) = delete;

    // Whether the temporary file (or the device) could be opened.
    bool IsOpen() const;
    // size bytes at the position, which moves past them; false when not all
    // of them could be stored (and for every write after such a one).
    bool Write(const void *data, qint64 size);
    // Up to size bytes from the position; -1 when the file cannot be read.
    qint64 Read(void *data, qint64 size);
    bool Seek(qint64 position);
    qint64 Position() const;
    // The end of what was written, gaps included.
    qint64 Size() const;
    bool Failed() const;
    // Flush, size check, sync and rename over the target; true when the
    // target now holds every byte.
    bool Commit();

private:
    struct SState;
    std::unique_ptr<SState> m_pState;
};

// A hard link of the regular file source at target (which must not exist),
// or a copy where the file system has no links. False when neither worked.
bool PL_LinkOrCopyFile(const QString &source, const QString &target);

// Commits a folder's entries (created, renamed, removed) to the disk.
void PL_SyncFolder(const QString &path);

// Test seam for a full disk: the room the file system has left for what
// PL_WriteFile writes, in bytes. A write beyond it stops where the room ends
// and fails, as one on a full file system does. A negative room (the
// default) sets no limit.
void PL_SetWriteRoom(qint64 bytes);

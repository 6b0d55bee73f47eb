#pragma once
// The one checked way a file the user keeps reaches the disk. The bytes go
// into a temporary file beside the target in one write; it replaces the
// target only when every byte was written, its size on disk is the size
// written and the commit (flush, sync, rename) succeeded. A full disk, a
// read-only folder or a failing device therefore leaves an existing file
// byte for byte as it was, and the write reports the failure.
//
// Links follow one rule, chosen by the writer's caller (EFileLink). A
// device or pipe, named directly or at a link's end, is never replaced by a
// regular file: it is written in place, and a pipe that no one reads
// refuses the write.

#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include <memory>

// What a write does with a target name that is a link.
enum class EFileLink
{
    // Inside a project's data and staging folders, where a crafted project
    // can plant links: the link is replaced as a name, and what it points to
    // is never written. The new file never takes its way through the name
    // at all: it is made under a fresh name beside it and renamed over it.
    ReplaceName,
    // A name the user chose, or one in a folder of theirs: a link to a
    // regular file is written through (the file it points to gets the new
    // bytes, the link stays), as QSaveFile and FreeImage_Save do.
    WriteThrough
};

// True when path holds the size bytes of data.
bool PL_WriteFile(const QString &path, const char *data, qint64 size, EFileLink link = EFileLink::ReplaceName);

// A file written in blocks at any position (an encoder's output), through
// the same temporary file, checks and commit as PL_WriteFile. A seek past the
// end leaves a gap of zeros. After the first write that could not be stored
// every later write is dropped, and Commit fails: an encoder that cannot stop
// midway runs to its end without touching the target.
class CFileWriter
{
public:
    explicit CFileWriter(const QString &path, EFileLink link = EFileLink::ReplaceName);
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

// A CFileWriter for code that streams into a QIODevice (write only). Its
// commit is the writer's.
class CFileWriterDevice : public QIODevice
{
public:
    CFileWriterDevice(const QString &path, EFileLink link);
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Everything written reached the target.
    bool Commit();

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    CFileWriter m_File;
};

// A name beside path that is likely free: "<path>.<8 random hex digits>".
QString PL_NameBeside(const QString &path);

// A new file of a free name beside path (PL_NameBeside), open for
// reading and writing, with the permissions of the regular file path holds
// (a link there not followed), else those a new file gets; -1 when none
// could be made.
int PL_CreateFileBeside(const QString &path, QString &created);
// The same at the given name, which must not exist yet: -1 (errno set)
// when it does or the file could not be made.
int PL_CreateFileFor(const QString &path, const QString &name);

// A hard link of the regular file source at target (which must not exist),
// or a copy where the file system has no links. False when neither worked.
bool PL_LinkOrCopyFile(const QString &source, const QString &target);

// A descriptor of path open for writing (O_WRONLY with flags; O_CREAT makes
// a file of mode 0666 less the umask), or -1. A pipe is opened without
// waiting for a reader: with none the open fails at once. The descriptor's
// writes wait as any file's do.
int PL_OpenForWriting(const QString &path, int flags = 0);

// Commits a folder's entries (created, renamed, removed) to the disk.
void PL_SyncFolder(const QString &path);

// Ignores SIGPIPE in the whole process: a write into a pipe whose reader has
// gone then fails with EPIPE and its writer reports a failed write, instead
// of the signal ending the program. Called first thing in main, before any
// thread starts.
void PL_IgnoreBrokenPipes();

// Test seam for a full disk: the room the file system has left for what
// PL_WriteFile writes, in bytes. A write beyond it stops where the room ends
// and fails, as one on a full file system does. A negative room (the
// default) sets no limit.
void PL_SetWriteRoom(qint64 bytes);

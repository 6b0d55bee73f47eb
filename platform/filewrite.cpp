// Checked writes through a temporary file, links, folder syncs.

#include "platform/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<qint64> s_iRoom{-1};

// Bytes written between two write-back starts.
constexpr qint64 kWriteBackStep = qint64(8) << 20;

// The part of size bytes the file system takes; what it takes is gone.
qint64 takeRoom(qint64 size)
{
    qint64 room = s_iRoom.load();
    for (;;) {
        if (room < 0)
            return size;
        const qint64 taken = std::min(room, size);
        if (s_iRoom.compare_exchange_weak(room, room - taken))
            return taken;
    }
}

// How the target is replaced.
enum class EReplace
{
    // A regular file or nothing, where a link is written through:
    // QSaveFile, which keeps a file's permissions and follows a link.
    SaveFile,
    // The new file is made beside the name and renamed over it, which
    // replaces a link there as a name.
    OverName,
    // A device or pipe, named directly or at a link's end: written in place.
    InPlace
};

bool statOf(const QString &path, struct stat &info, bool followLink)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) == 0;
}

bool isDevice(const struct stat &info)
{
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode);
}

// Judged from the entry itself, and for a link written through from what
// it points to.
EReplace replaceKind(const QString &path, EFileLink link)
{
    struct stat entry = {};
    if (!statOf(path, entry, false))
        return link == EFileLink::ReplaceName ? EReplace::OverName : EReplace::SaveFile;
    if (isDevice(entry))
        return EReplace::InPlace;
    // QSaveFile refuses a folder at once.
    if (S_ISDIR(entry.st_mode))
        return EReplace::SaveFile;
    if (link == EFileLink::ReplaceName)
        return EReplace::OverName;
    struct stat target = {};
    return S_ISLNK(entry.st_mode) && statOf(path, target, true) && isDevice(target) ? EReplace::InPlace
                                                                                     : EReplace::SaveFile;
}

// A device or pipe opened for writing without waiting for a reader: a pipe
// that no one reads refuses the write at once instead of holding it for good.
int openInPlace(const QString &path)
{
    return PL_OpenForWriting(path, O_NOCTTY);
}

// The replacement of a regular file that may not be written is refused, as
// QSaveFile refuses it.
int createBeside(const QString &path, QString &created)
{
    struct stat old = {};
    if (statOf(path, old, false) && S_ISREG(old.st_mode) && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return -1;
    return PL_CreateFileBeside(path, created);
}

} // namespace

struct CFileWriter::SState
{
    QString m_strPath;
    // A temporary file beside the target (or beside what a link there points
    // to), or an existing device written in place.
    std::unique_ptr<QFileDevice> m_pFile;
    EReplace m_eReplace = EReplace::SaveFile;
    // The temporary file that is renamed over the name.
    QString m_strTemporary;
    bool m_bOpen = false;
    bool m_bFailed = false;
    qint64 m_iPos = 0;
    qint64 m_iEnd = 0;
    qint64 m_iWrittenBack = 0; // the bytes before this are on their way to the disk

    // The disk starts on what a large file has written so far, without
    // waiting for it, so that the sync of the commit waits only for the rest
    // instead of for the whole file after its last byte.
    void StartWriteBack()
    {
        if (m_eReplace == EReplace::InPlace || m_iEnd - m_iWrittenBack < kWriteBackStep || !m_pFile->flush())
            return;
#if defined(SYNC_FILE_RANGE_WRITE)
        ::sync_file_range(m_pFile->handle(), m_iWrittenBack, m_iEnd - m_iWrittenBack, SYNC_FILE_RANGE_WRITE);
#endif
        m_iWrittenBack = m_iEnd;
    }

    // The name takes the new file; what stood there stays when anything fails.
    bool CommitOverName(bool written)
    {
        m_bOpen = false;
        const bool stored = written && m_pFile->size() == m_iEnd && ::fsync(m_pFile->handle()) == 0;
        m_pFile->close();
        const QByteArray temporary = QFile::encodeName(m_strTemporary);
        if (!stored || m_pFile->error() != QFileDevice::NoError
            || std::rename(temporary.constData(), QFile::encodeName(m_strPath).constData()) != 0) {
            ::unlink(temporary.constData());
            return false;
        }
        return QFileInfo(m_strPath).size() == m_iEnd;
    }
};

CFileWriter::CFileWriter(const QString &path, EFileLink link) : m_pState(std::make_unique<SState>())
{
    SState &s = *m_pState;
    s.m_strPath = path;
    s.m_eReplace = replaceKind(path, link);
    switch (s.m_eReplace) {
    case EReplace::SaveFile:
        s.m_pFile = std::make_unique<QSaveFile>(path);
        s.m_bOpen = s.m_pFile->open(QIODevice::WriteOnly);
        break;
    case EReplace::InPlace: {
        auto file = std::make_unique<QFile>(path);
        const int fd = openInPlace(path);
        s.m_bOpen = fd >= 0 && file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (fd >= 0 && !s.m_bOpen)
            ::close(fd);
        s.m_pFile = std::move(file);
        break;
    }
    case EReplace::OverName: {
        auto file = std::make_unique<QFile>();
        const int fd = createBeside(path, s.m_strTemporary);
        s.m_bOpen = fd >= 0 && file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (fd >= 0 && !s.m_bOpen) {
            ::close(fd);
            QFile::remove(s.m_strTemporary);
        }
        s.m_pFile = std::move(file);
        break;
    }
    }
}

CFileWriter::~CFileWriter()
{
    SState &s = *m_pState;
    if (!s.m_bOpen)
        return;
    // What was not committed leaves no temporary file behind.
    if (s.m_eReplace == EReplace::SaveFile)
        static_cast<QSaveFile *>(s.m_pFile.get())->cancelWriting();
    else if (s.m_eReplace == EReplace::OverName) {
        s.m_pFile->close();
        QFile::remove(s.m_strTemporary);
    }
}

bool CFileWriter::IsOpen() const
{
    return m_pState->m_bOpen;
}

bool CFileWriter::Write(const void *data, qint64 size)
{
    SState &s = *m_pState;
    if (!s.m_bOpen || s.m_bFailed || size < 0 || (!data && size > 0)) {
        s.m_bFailed = true;
        return false;
    }
    if (size == 0)
        return true;
    // Only what the file grows by takes room; bytes written over take none.
    const qint64 growth = std::max<qint64>(0, s.m_iPos + size - s.m_iEnd);
    const qint64 lost = growth - takeRoom(growth);
    const qint64 allowed = size - lost;
    if (allowed > 0 && s.m_pFile->pos() != s.m_iPos && !s.m_pFile->seek(s.m_iPos))
        s.m_bFailed = true;
    const char *bytes = static_cast<const char *>(data);
    for (qint64 done = 0; done < allowed && !s.m_bFailed;) {
        const qint64 written = s.m_pFile->write(bytes + done, allowed - done);
        if (written <= 0)
            s.m_bFailed = true;
        else
            done += written;
    }
    if (s.m_bFailed || lost > 0) {
        s.m_bFailed = true;
        return false;
    }
    s.m_iPos += size;
    s.m_iEnd = std::max(s.m_iEnd, s.m_iPos);
    s.StartWriteBack();
    return true;
}

qint64 CFileWriter::Read(void *data, qint64 size)
{
    SState &s = *m_pState;
    if (!s.m_bOpen || size < 0 || !s.m_pFile->flush())
        return -1;
    // The temporary file is open for reading and writing underneath.
    const ssize_t got = ::pread(s.m_pFile->handle(), data, size_t(size), off_t(s.m_iPos));
    if (got < 0)
        return -1;
    s.m_iPos += got;
    return got;
}

bool CFileWriter::Seek(qint64 position)
{
    if (position < 0)
        return false;
    m_pState->m_iPos = position;
    return true;
}

qint64 CFileWriter::Position() const
{
    return m_pState->m_iPos;
}

qint64 CFileWriter::Size() const
{
    return m_pState->m_iEnd;
}

bool CFileWriter::Failed() const
{
    return m_pState->m_bFailed;
}

bool CFileWriter::Commit()
{
    SState &s = *m_pState;
    if (!s.m_bOpen)
        return false;
    const bool written = !s.m_bFailed && s.m_pFile->flush() && s.m_pFile->error() == QFileDevice::NoError;
    if (s.m_eReplace == EReplace::InPlace) {
        s.m_pFile->close();
        s.m_bOpen = false;
        return written && s.m_pFile->error() == QFileDevice::NoError;
    }
    if (s.m_eReplace == EReplace::OverName)
        return s.CommitOverName(written);
    auto *file = static_cast<QSaveFile *>(s.m_pFile.get());
    s.m_bOpen = false;
    // The temporary file's own size: a write that a file system took
    // without storing it must not replace the old file.
    if (!written || file->size() != s.m_iEnd) {
        file->cancelWriting();
        return false;
    }
    return file->commit() && QFileInfo(s.m_strPath).size() == s.m_iEnd;
}

bool PL_WriteFile(const QString &path, const char *data, qint64 size, EFileLink link)
{
    if (size < 0 || (!data && size > 0))
        return false;
    CFileWriter file(path, link);
    return file.IsOpen() && file.Write(data, size) && file.Commit();
}

CFileWriterDevice::CFileWriterDevice(const QString &path, EFileLink link) : m_File(path, link) {}

bool CFileWriterDevice::open(OpenMode mode)
{
    return m_File.IsOpen() && (mode & ~QIODevice::Unbuffered) == QIODevice::WriteOnly
           && QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CFileWriterDevice::Commit()
{
    const bool committed = isOpen() && m_File.Commit();
    close();
    return committed;
}

qint64 CFileWriterDevice::readData(char *, qint64)
{
    return -1;
}

qint64 CFileWriterDevice::writeData(const char *data, qint64 size)
{
    return m_File.Write(data, size) ? size : -1;
}

QString PL_NameBeside(const QString &path)
{
    return path + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

int PL_CreateFileBeside(const QString &path, QString &created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = PL_NameBeside(path);
        const int fd = PL_CreateFileFor(path, created);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int PL_CreateFileFor(const QString &path, const QString &name)
{
    struct stat old = {};
    const bool regular = statOf(path, old, false) && S_ISREG(old.st_mode);
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && regular)
        ::fchmod(fd, old.st_mode & 07777);
    return fd;
}

bool PL_LinkOrCopyFile(const QString &source, const QString &target)
{
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target);
}

int PL_OpenForWriting(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | flags, 0666);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void PL_SyncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void PL_IgnoreBrokenPipes()
{
    // A child started with exec gets the ignored disposition too: the
    // decoder's start sets every signal back to its default, and QProcess
    // resets SIGPIPE in its children.
    std::signal(SIGPIPE, SIG_IGN);
}

void PL_SetWriteRoom(qint64 bytes)
{
    s_iRoom.store(bytes < 0 ? -1 : bytes);
}

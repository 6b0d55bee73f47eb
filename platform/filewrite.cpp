// Checked writes through a temporary file, links, folder syncs.

#include "platform/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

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

} // namespace

struct CFileWriter::SState
{
    QString m_strPath;
    // A temporary file beside the target, or an existing device written in
    // place.
    std::unique_ptr<QFileDevice> m_pFile;
    bool m_bInPlace = false;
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
        if (m_bInPlace || m_iEnd - m_iWrittenBack < kWriteBackStep || !m_pFile->flush())
            return;
#if defined(SYNC_FILE_RANGE_WRITE)
        ::sync_file_range(m_pFile->handle(), m_iWrittenBack, m_iEnd - m_iWrittenBack, SYNC_FILE_RANGE_WRITE);
#endif
        m_iWrittenBack = m_iEnd;
    }
};

CFileWriter::CFileWriter(const QString &path) : m_pState(std::make_unique<SState>())
{
    SState &s = *m_pState;
    s.m_strPath = path;
    const QFileInfo target(path);
    s.m_bInPlace = target.exists() && !target.isFile() && !target.isDir();
    if (s.m_bInPlace)
        s.m_pFile = std::make_unique<QFile>(path);
    else
        s.m_pFile = std::make_unique<QSaveFile>(path);
    s.m_bOpen = s.m_pFile->open(QIODevice::WriteOnly);
}

CFileWriter::~CFileWriter()
{
    // A QSaveFile that was not committed removes its temporary file.
    if (m_pState->m_bOpen && !m_pState->m_bInPlace)
        static_cast<QSaveFile *>(m_pState->m_pFile.get())->cancelWriting();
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
    if (s.m_bInPlace) {
        s.m_pFile->close();
        s.m_bOpen = false;
        return written && s.m_pFile->error() == QFileDevice::NoError;
    }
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

bool PL_WriteFile(const QString &path, const char *data, qint64 size)
{
    if (size < 0 || (!data && size > 0))
        return false;
    CFileWriter file(path);
    return file.IsOpen() && file.Write(data, size) && file.Commit();
}

bool PL_LinkOrCopyFile(const QString &source, const QString &target)
{
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target);
}

void PL_SyncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void PL_SetWriteRoom(qint64 bytes)
{
    s_iRoom.store(bytes < 0 ? -1 : bytes);
}

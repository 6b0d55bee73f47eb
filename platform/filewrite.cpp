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

// Every byte handed to the device and flushed.
bool writeAll(QFileDevice &file, const char *data, qint64 size)
{
    const qint64 allowed = takeRoom(size);
    for (qint64 done = 0; done < allowed;) {
        const qint64 written = file.write(data + done, allowed - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return allowed == size && file.flush() && file.error() == QFileDevice::NoError;
}

bool writeInPlace(const QString &path, const char *data, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = writeAll(file, data, size);
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool writeThroughTemporary(const QString &path, const char *data, qint64 size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file's own size: a write that a file system took
    // without storing it must not replace the old file.
    if (!writeAll(file, data, size) || file.size() != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && QFileInfo(path).size() == size;
}

} // namespace

bool PL_WriteFile(const QString &path, const char *data, qint64 size)
{
    if (size < 0 || (!data && size > 0))
        return false;
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeInPlace(path, data, size);
    return writeThroughTemporary(path, data, size);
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

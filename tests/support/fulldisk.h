#pragma once
// A file system with little room left, for the tests of what a full disk
// does to saves. By default the program's write seam plays it: the folder
// is an ordinary temporary one, and the room left counts what the program's
// checked writes may still put there. A small file system mounted by hand
// (a tmpfs of a few hundred KB) and named in VARNELO_FULL_DISK_DIR runs the
// same tests on the real thing: the room is then what a filler file leaves.

#include "platform/filewrite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testsupport {

class CFullDisk
{
public:
    CFullDisk()
        : m_strMount(QString::fromLocal8Bit(qgetenv("VARNELO_FULL_DISK_DIR"))),
          m_Dir(m_strMount.isEmpty() ? QDir::tempPath() + QStringLiteral("/fulldisk-XXXXXX")
                                     : m_strMount + QStringLiteral("/fulldisk-XXXXXX"))
    {
    }
    ~CFullDisk() { Unlimited(); }
    CFullDisk(const CFullDisk &) = delete;
    CFullDisk &operator=(const CFullDisk &) = delete;

    // Where the test writes.
    QString Folder() const { return m_Dir.path(); }
    bool Real() const { return !m_strMount.isEmpty(); }

    // Leaves only this many bytes of room.
    void Leave(qint64 bytes)
    {
        Unlimited();
        if (!Real()) {
            PL_SetWriteRoom(bytes);
            return;
        }
        struct statvfs info{};
        if (statvfs(QFile::encodeName(m_strMount).constData(), &info) != 0)
            return;
        const qint64 free = qint64(info.f_bavail) * qint64(info.f_frsize);
        if (free <= bytes)
            return;
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        // Whatever the file system does not grant is a smaller filler.
        for (qint64 size = free - bytes; size > 0 && posix_fallocate(fd, 0, off_t(size)) != 0; size -= 4096) {
        }
        ::close(fd);
    }
    void Unlimited()
    {
        PL_SetWriteRoom(-1);
        if (Real())
            QFile::remove(filler());
    }

private:
    QString filler() const { return m_strMount + QStringLiteral("/filler.bin"); }

    QString m_strMount;
    QTemporaryDir m_Dir;
};

} // namespace testsupport

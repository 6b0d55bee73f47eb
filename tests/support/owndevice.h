#pragma once
// A device node of the test's own, in the test's folder, with the numbers of
// one of the machine's devices. A writer under test whose guard is broken
// can then replace nothing outside the test's folder, as it could a device
// under /dev when the suite runs as root.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace testsupport {

// The numbers of /dev/null and /dev/full.
inline constexpr unsigned NULL_DEVICE_MINOR = 3;
inline constexpr unsigned FULL_DEVICE_MINOR = 7;

// A character device of the memory driver (major 1) at path that can be
// opened for writing; false where none can be made (only a privileged user
// may, and a folder on a file system mounted without devices opens none).
inline bool MakeOwnDevice(const QString &path, unsigned minor)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, minor)) != 0)
        return false;
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(name.constData());
        return false;
    }
    ::close(fd);
    return true;
}

// The entry itself, a link not followed: kind and inode, zero when missing.
struct SNode
{
    mode_t m_iKind = 0;
    ino_t m_iInode = 0;
    bool operator==(const SNode &) const = default;
};

inline SNode NodeOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {mode_t(info.st_mode & S_IFMT), info.st_ino};
}

} // namespace testsupport

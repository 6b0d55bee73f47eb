/*
 * Replaces flock for the whole program so that a test can make locks fail as they do on a file
 * system without lock support. The chosen refusal is kept in two places: an atomic that every
 * flock call reads, and an environment variable. Children started while a CLockRefusal lives
 * inherit the variable and read it into their own atomic when they start. CLockRefusal sets both
 * on construction and clears both on destruction. Every call that is not refused goes straight to
 * the flock system call.
 */
#include "tests/support/lockrefusal.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char *const REFUSAL_VARIABLE = "VARNELO_TEST_LOCK_REFUSAL";

testsupport::ELockRefusal FromEnvironment()
{
    const QByteArray value = qgetenv(REFUSAL_VARIABLE);
    // Any other value, or no variable at all, means no refusal.
    if (value == "EBADF")
        return testsupport::ELockRefusal::NotOpenForWriting;
    if (value == "ENOLCK")
        return testsupport::ELockRefusal::NoLocks;
    return testsupport::ELockRefusal::None;
}

// Read once at the start: a child started under a refusal has it from the first lock on.
std::atomic<testsupport::ELockRefusal> s_Refusal{FromEnvironment()};

bool OpenedReadOnly(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
}

} // namespace

// Takes the place of the C library's flock for the whole program.
extern "C" int flock(int fd, int operation)
{
    const testsupport::ELockRefusal refusal = s_Refusal.load();
    // LOCK_UN on its own is not a lock, so an unlock is never refused, under either refusal.
    const bool bLocks = (operation & (LOCK_EX | LOCK_SH)) != 0;
    if (bLocks && refusal == testsupport::ELockRefusal::NoLocks) {
        errno = ENOLCK;
        return -1;
    }
    // Only exclusive locks on descriptors opened read-only fail here; shared locks, and any lock
    // on a descriptor opened for writing, reach the kernel.
    if ((operation & LOCK_EX) && refusal == testsupport::ELockRefusal::NotOpenForWriting && OpenedReadOnly(fd)) {
        errno = EBADF;
        return -1;
    }
    // The raw system call, since calling flock here would come back into this function.
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace testsupport {

CLockRefusal::CLockRefusal(ELockRefusal refusal)
{
    qputenv(REFUSAL_VARIABLE, refusal == ELockRefusal::NoLocks             ? QByteArray("ENOLCK")
                              : refusal == ELockRefusal::NotOpenForWriting ? QByteArray("EBADF")
                                                                           : QByteArray());
    s_Refusal = refusal;
}

CLockRefusal::~CLockRefusal()
{
    qunsetenv(REFUSAL_VARIABLE);
    s_Refusal = ELockRefusal::None;
}

} // namespace testsupport

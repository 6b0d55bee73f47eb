#pragma once
// A home on a file system that refuses kernel locks, as a network home can:
// an exclusive lock on a descriptor not opened for writing fails with EBADF
// (a folder is never open for writing), or every lock fails with ENOLCK
// (no lock service). The test programs that link lockrefusal.cpp take every
// flock() of the process through it, Qt's included; the refusal holds for
// the children the process starts too.

namespace testsupport {

enum class ELockRefusal
{
    None,
    NotOpenForWriting, // EBADF for LOCK_EX on a descriptor opened read-only
    NoLocks,           // ENOLCK for every lock
};

class CLockRefusal
{
public:
    explicit CLockRefusal(ELockRefusal refusal);
    ~CLockRefusal();
    CLockRefusal(const CLockRefusal &) = delete;
    CLockRefusal &operator=(const CLockRefusal &) = delete;
};

} // namespace testsupport

#pragma once
// A disk that runs out of room, without a mount: a file-size limit on this
// process (the soft RLIMIT_FSIZE) with SIGXFSZ ignored. A write that would
// pass the limit stops at it and fails with EFBIG, as one on a full disk
// stops and fails with ENOSPC. The limit covers every file the process
// writes, so a test sets it only around the write it tries.

#include <QtGlobal>

#include <csignal>

#include <sys/resource.h>

namespace testsupport {

class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        struct rlimit limited = m_Old;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        m_OldAction = std::signal(SIGXFSZ, SIG_IGN);
        m_bSet = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldAction);
    }
    CFileSizeLimit(const CFileSizeLimit &) = delete;
    CFileSizeLimit &operator=(const CFileSizeLimit &) = delete;

    // Whether the limit holds (a hard limit below it refuses it).
    bool IsSet() const { return m_bSet; }

    // For a child process, between its fork and its start: the same limit,
    // which the program it starts keeps.
    static void SetInChild(qint64 bytes)
    {
        struct rlimit limited = {};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limited);
        std::signal(SIGXFSZ, SIG_IGN);
    }

private:
    struct rlimit m_Old = {};
    void (*m_OldAction)(int) = SIG_DFL;
    bool m_bSet = false;
};

} // namespace testsupport

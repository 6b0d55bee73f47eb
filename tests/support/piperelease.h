#pragma once
// Frees a reader or a writer that waits on a named pipe, so that a test of
// code that must never wait on one fails instead of hanging the suite.

#include <QFile>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Opens the write ends of the given pipes once the wait is over, so a reader
// blocked on one gets an end of file instead of hanging the suite.
class CPipeRelease
{
public:
    CPipeRelease(QStringList pipes, std::chrono::milliseconds wait)
        : m_Pipes(std::move(pipes))
        , m_Thread([this, wait] { Run(wait); })
    {
    }
    ~CPipeRelease() { Stop(); }
    void Stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_bStop = true;
        }
        m_Stopped.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // A reader was waiting on one of the pipes.
    bool Released() const { return m_bReleased; }
    // The pipes a reader was waiting on; call after Stop.
    QStringList ReleasedPipes() const { return m_ReleasedPipes; }

private:
    void Run(std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Stopped.wait_for(lock, wait, [this] { return m_bStop; }))
            return;
        while (!m_Stopped.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_bStop; }))
            for (const QString &pipe : m_Pipes) {
                if (!FreeReader(pipe))
                    continue;
                m_bReleased = true;
                if (!m_ReleasedPipes.contains(pipe))
                    m_ReleasedPipes << pipe;
            }
    }

    // Whether a reader waited on the pipe and now gets its end of file. On a
    // pipe without a reader the open fails at once rather than waiting for
    // one. By the time this runs on a slow machine the program may have
    // rightly put a regular file in the pipe's place, which opens at once
    // too, so only an entry that is still a pipe counts; without O_CREAT an
    // entry that is gone stays gone.
    static bool FreeReader(const QString &pipe)
    {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat info = {};
        const bool waited = ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
        ::close(fd);
        return waited;
    }

    QStringList m_Pipes;
    QStringList m_ReleasedPipes;
    std::mutex m_Mutex;
    std::condition_variable m_Stopped;
    bool m_bStop = false;
    std::atomic<bool> m_bReleased{false};
    std::thread m_Thread;
};

// Opens the given pipes for reading once the wait is over, so that a writer
// blocked in its open or its write goes on, and reads them until stopped;
// whether anything came. Code that must never wait for a pipe's reader has
// had its answer long before the wait is over, so anything read means it
// waited.
class CPipeReader
{
public:
    CPipeReader(QStringList pipes, std::chrono::milliseconds wait)
        : m_Pipes(std::move(pipes))
        , m_Thread([this, wait] { Run(wait); })
    {
    }
    ~CPipeReader() { Stop(); }
    void Stop()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    bool Read() const { return m_bRead; }

private:
    void Run(std::chrono::milliseconds wait)
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!m_bStop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::vector<pollfd> ends;
        for (const QString &pipe : m_Pipes) {
            if (m_bStop)
                break;
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ends.push_back({fd, POLLIN, 0});
        }
        char buffer[4096];
        while (!m_bStop && !ends.empty()) {
            if (::poll(ends.data(), ends.size(), 50) <= 0)
                continue;
            bool got = false;
            for (const pollfd &end : ends)
                if (end.revents != 0 && ::read(end.fd, buffer, sizeof buffer) > 0)
                    got = true;
            if (got)
                m_bRead = true;
            // A writer that has closed its end leaves the pipe readable for good:
            // the end stays open for the next writer, without spinning.
            if (!got)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (const pollfd &end : ends)
            ::close(end.fd);
    }

    QStringList m_Pipes;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRead{false};
    std::thread m_Thread;
};

} // namespace testsupport

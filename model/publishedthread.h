#pragma once
// A thread whose end is published to the thread that waited for it: after
// AcquireEnd (or WaitForEnd) everything run() wrote before PublishEnd is
// visible to the caller through a release and acquire pair of our own, which
// ThreadSanitizer sees too (Qt's own wait is not instrumented).

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

class CPublishedThread : public QThread
{
public:
    // Call once the thread is known to have ended (wait() returned true).
    void AcquireEnd() const { (void)m_bEnded.load(std::memory_order_acquire); }
    // True when the thread has ended (or never started) within the time.
    bool WaitForEnd(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
    {
        if (!wait(deadline))
            return false;
        AcquireEnd();
        return true;
    }

protected:
    // The last statement of run().
    void PublishEnd() { m_bEnded.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_bEnded{false};
};

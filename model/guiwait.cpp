// Waiting without freezing the GUI thread.

#include "model/guiwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool CGuiWait::OnGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // This is false before a QCoreApplication exists, so WaitFor then blocks plainly.
    return app && QThread::currentThread() == app->thread();
}

void CGuiWait::DeliverEvents()
{
    if (OnGuiThread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CGuiWait::WaitFor(QThread *thread)
{
    if (!OnGuiThread()) {
        thread->wait();
        return;
    }
    // The wait runs in SLICE_MS slices. A thread that has already finished returns at once, and no
    // events are delivered.
    while (!thread->wait(QDeadlineTimer(SLICE_MS)))
        DeliverEvents();
}

// Registration of the document hooks and their start state.

#include "model/documenthooks.h"

#include <QGuiApplication>
#include <QThread>

#include "platform/log.h"

#include <atomic>
#include <cstdlib>

namespace {

// Atomic so that a registration and a lookup from worker threads do not race; null selects the
// defaults.
std::atomic<IDocumentHooks *> s_pHooks{nullptr};

} // namespace

IDocumentHooks &IDocumentHooks::Current()
{
    // Built on the first call of Current and kept for the life of the process, so a returned
    // reference stays valid after a later unregistration.
    static CDefaultDocumentHooks s_Defaults;
    IDocumentHooks *hooks = s_pHooks.load();
    return hooks ? *hooks : s_Defaults;
}

void IDocumentHooks::SetCurrent(IDocumentHooks *hooks)
{
    s_pHooks.store(hooks);
}

void IDocumentHooks::MarkDocumentChanged()
{
    EnableSaveProjectAction();
    // With the do-nothing default the count stays 0, so only hooks that really count unselect the
    // timeline: the third change returns 3.
    if (IncrementChangeCounter() > 2)
        SetAllUndoPointsUnselected();
    UpdateWindowTitle();
}

QPixmap CDefaultDocumentHooks::CreatePixmap(const QImage &image)
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return QPixmap();
    return QPixmap::fromImage(image);
}

bool CDefaultDocumentHooks::IsGammaViewChecked() const
{
    return false;
}

int CDefaultDocumentHooks::GetSaveMode() const
{
    return START_SAVE_MODE;
}

void IDocumentHooks::FatalOutOfMemory(const QString &title, const QString &text)
{
    PL_Log("%s: %s", title.toUtf8().constData(), text.toUtf8().constData());
    std::exit(-1);
}

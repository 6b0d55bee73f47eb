// Registration of the document hooks and their start state.

#include "model/documenthooks.h"

#include "platform/log.h"

#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<IDocumentHooks *> s_pHooks{nullptr};

} // namespace

IDocumentHooks &IDocumentHooks::Current()
{
    static CDefaultDocumentHooks s_Defaults;
    IDocumentHooks *hooks = s_pHooks.load();
    return hooks ? *hooks : s_Defaults;
}

void IDocumentHooks::SetCurrent(IDocumentHooks *hooks)
{
    s_pHooks.store(hooks);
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

void IDocumentHooks::FatalOutOfMemory()
{
    PL_LogLine(QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")
                   .toStdString());
    std::exit(-1);
}

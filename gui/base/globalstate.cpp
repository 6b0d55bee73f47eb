#include "gui/base/globalstate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

CGlobalState *CGlobalState::s_pInstance = nullptr;

namespace {

// Clicks, key strokes and drops; moves, wheel and paint pass untouched so
// that hovering and scrolling work while a mode is active.
bool IsRouted(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

CGlobalState::CGlobalState(IGlobalStateReceiver *receiver)
    : m_pReceiver(receiver)
{
}

void CGlobalState::Activate(IGlobalStateReceiver *receiver)
{
    DeleteInstance();
    s_pInstance = new CGlobalState(receiver);
    if (receiver)
        receiver->eventActivate();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(s_pInstance);
}

void CGlobalState::Deactivate()
{
    if (!s_pInstance)
        return;
    if (s_pInstance->m_pReceiver)
        s_pInstance->m_pReceiver->eventDeactivate();
    if (s_pInstance && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(s_pInstance);
}

void CGlobalState::DeleteInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool CGlobalState::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_pReceiver || !IsRouted(event->type()))
        return false;
    // The receiver may activate another tool from its filter, which deletes
    // this router; nothing of it is touched afterwards then.
    const QPointer<CGlobalState> self(this);
    const bool notMine = m_pReceiver->eventFilter(watched, event);
    if (!notMine)
        return true;
    if (self && self == s_pInstance)
        Deactivate();
    return false;
}

/*
 * Hands file-open paths to the main window and, through a filter installed on the application
 * object, swallows most events while the engine's animation mode is 1. event() passes each path
 * straight to g_pHDRMainWindow once it exists; before that it overwrites m_sPendingMessage, so
 * only the latest path waits for main to collect it. PostFileOpenEvents queues such events for the
 * command-line arguments, so they take the same route as soon as events are processed.
 */
#include "app/hdrapplication.h"

#include "engine/MP_calc.h"
#include "gui/main/hdrmainwindow.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QKeyEvent>

HDRApplication::HDRApplication(int &argc, char **argv, const QString &)
    : QApplication(argc, argv)
{
    // A filter on the application object sees the events of every object.
    installEventFilter(this);
}

HDRApplication::~HDRApplication() = default;

bool HDRApplication::event(QEvent *event)
{
    if (event->type() != QEvent::FileOpen)
        return QApplication::event(event);
    const QString path = static_cast<QFileOpenEvent *>(event)->file();
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->InterpretReceivedMessage(path);
    else
        m_sPendingMessage = path;
    // Returning true marks the event as handled, so the base class never sees a file-open event.
    return true;
}

bool HDRApplication::eventFilter(QObject *watched, QEvent *event)
{
    const bool filtered = QApplication::eventFilter(watched, event);
    if (MP_UI_GetAnimMode() != 1)
        return filtered;
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::Close:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        return filtered;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return filtered;
        // Escape is consumed here, so the animation's own loop sees only the flag and never the
        // key.
        MP_UI_SetKeyPressedMode(1);
        return true;
    default:
        // Lost, not delayed: the animation processes events itself.
        return true;
    }
}

bool HDRApplication::isRunning()
{
    return false;
}

bool HDRApplication::sendMessage(const QString &)
{
    return false;
}

void HDRApplication::checkForMessage() {}

void HDRApplication::PostFileOpenEvents(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        postEvent(this, new QFileOpenEvent(QFileInfo(argument).absoluteFilePath()));
    }
}

// What the model's merge and chain runs tell the main window through its
// document hooks.

#include "gui/main/hdrmainwindow.h"

#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/windows/hdrstatistic.h"

#include <QAction>
#include <QMessageBox>
#include <QThread>

#include <cstdlib>
#include <functional>

namespace {

// Widgets change only in the GUI thread; a batch merge's request runs there
// later.
void inGuiThread(HDRMainWindow *window, const std::function<void()> &change)
{
    if (QThread::currentThread() == window->thread())
        change();
    else
        QMetaObject::invokeMethod(window, change, Qt::QueuedConnection);
}

} // namespace

void HDRMainWindow::EnableSaveProjectAction()
{
    inGuiThread(this, [this] {
        if (saveProjectAct)
            saveProjectAct->setEnabled(true);
    });
}

int HDRMainWindow::IncrementChangeCounter()
{
    return ++m_iChangeCounter;
}

void HDRMainWindow::UpdateWindowTitle()
{
    inGuiThread(this, [this] { updateWindowTitle(); });
}

void HDRMainWindow::SetAllUndoPointsUnselected()
{
    inGuiThread(this, [this] {
        if (m_pTimelineDock)
            m_pTimelineDock->SetAllUnselected();
    });
}

void HDRMainWindow::EnablePreviewRefresh()
{
    inGuiThread(this, [this] {
        if (!m_pImagePreview)
            return;
        m_pImagePreview->SetRefreshButtonEnabled(true);
        m_pImagePreview->SetNextRefreshButtonEnabledIgnore(true);
    });
}

QSize HDRMainWindow::GetPreviewScrollAreaSize() const
{
    return m_pImagePreview ? m_pImagePreview->ScrollArea()->size() : QSize();
}

bool HDRMainWindow::IsPostProcessingDockVisible() const
{
    return m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible();
}

void HDRMainWindow::HandleStatisticValue(const QString &key, int value)
{
    if (m_pStatistic)
        m_pStatistic->HandleValue(key, value);
}

void HDRMainWindow::FatalOutOfMemory(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
    std::exit(-1);
}

// What the model's merge and chain runs tell the main window through its
// document hooks.

#include "gui/main/hdrmainwindow.h"

#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/statistic.h"

#include <QAction>
#include <QMessageBox>
#include <QThread>

#include <cstdlib>

namespace {

// Only the GUI thread's merges and chain runs belong to the shown document;
// the batch window's run in its own thread and mark nothing.
bool InGuiThread(const HDRMainWindow *window)
{
    return QThread::currentThread() == window->thread();
}

// Whether a merge or chain run of this thread changes the shown document.
bool ChangesDocument(const HDRMainWindow *window)
{
    return InGuiThread(window) && !window->m_bDocumentChangesIgnored;
}

} // namespace

void HDRMainWindow::MarkDocumentChanged()
{
    if (!ChangesDocument(this))
        return;
    saveProjectAct->setEnabled(true);
    if (++m_iChangeCounter > 2 && m_pTimelineDock)
        m_pTimelineDock->SetAllUnselected();
    updateWindowTitle();
}

void HDRMainWindow::EnableSaveProjectAction()
{
    if (ChangesDocument(this) && saveProjectAct)
        saveProjectAct->setEnabled(true);
}

int HDRMainWindow::IncrementChangeCounter()
{
    // Zero keeps the caller from unselecting the timeline.
    if (!ChangesDocument(this))
        return 0;
    return ++m_iChangeCounter;
}

void HDRMainWindow::SetAllUndoPointsUnselected()
{
    if (InGuiThread(this) && m_pTimelineDock)
        m_pTimelineDock->SetAllUnselected();
}

void HDRMainWindow::UpdateWindowTitle()
{
    if (InGuiThread(this))
        updateWindowTitle();
}

void HDRMainWindow::EnablePreviewRefresh()
{
    if (!InGuiThread(this) || !m_pImagePreview)
        return;
    m_pImagePreview->SetRefreshButtonEnabled(true);
    m_pImagePreview->SetNextRefreshButtonEnabledIgnore(true);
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

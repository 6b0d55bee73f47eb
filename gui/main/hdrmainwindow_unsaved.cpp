// Main window: the question about unsaved work before the document goes,
// whether by "Startseite", by loading or by closing the window.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"

#include <QAction>

bool HDRMainWindow::IsDocumentChanged() const
{
    return m_pExposureSeries && MP_UI_GetAskForSaveProjectMode() && saveProjectAct->isEnabled();
}

bool HDRMainWindow::MayCloseDocument()
{
    if (!IsDocumentChanged())
        return true;
    switch (askToSaveProject(true)) {
    case -1:
        return false;
    case 1:
        // A cancelled project dialog or a failed write leaves the document
        // marked as changed: the window stays open with the work.
        return !saveProjectAct->isEnabled();
    default:
        return true;
    }
}

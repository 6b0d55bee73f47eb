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
    // "Ja" whose save did not happen answers as "Abbrechen": the window
    // stays open with the work.
    return !IsDocumentChanged() || askToSaveProject(true) != -1;
}

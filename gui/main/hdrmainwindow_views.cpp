// Main window: the three views, the docks the user closes or brings forward,
// the auxiliary windows and the preview buttons that force a recalculation.
#include "gui/main/hdrmainwindow.h"

#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/windows/hdraboutwindow.h"
#include "gui/windows/hdrbenchmarkwindow.h"
#include "gui/windows/hdrpanoramaview.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"
#include "gui/windows/hdrsequenceplayer.h"
#include "gui/windows/hdrstatisticwindow.h"
#include "model/exposureseries.h"
#include "model/project.h"

#include <QAction>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QToolBar>

namespace {

// The two selections that show the exposure-series and operator docks; DW_PP_PRESETS and
// DW_PP_EXPERT give the post-processing pair instead, so each of the four values shows exactly one
// pair.
bool IsHDRViewSelection(HDRMainWindow::EDockWidget view)
{
    return view == HDRMainWindow::DW_HDR || view == HDRMainWindow::DW_HDR_OPERATORS;
}

bool IsPostProcessingViewSelection(HDRMainWindow::EDockWidget view)
{
    return view == HDRMainWindow::DW_PP_PRESETS || view == HDRMainWindow::DW_PP_EXPERT;
}

} // namespace

// The HDR view counts as shown while the exposure-series dock is visible; before that dock exists
// the answer is false. Callers use it to choose between redrawing the exposure display and
// refreshing the post-processing previews.
bool HDRMainWindow::IsHDRView() const
{
    return m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible();
}

// Shows one pair of docks and hides the other, then raises and highlights the chosen dock.
// Example: DW_PP_PRESETS hides the exposure and operator docks, shows presets and post-processing,
// highlights and raises presets, and checks postProcessingAct. Until all four docks exist, nothing
// happens.
void HDRMainWindow::updateDockWidgets(EDockWidget view)
{
    if (!m_pExposureSeriesDock || !m_pHDROperatorDock || !m_pPresetsDockWidget || !m_pPostProcessingDockWidget)
        return;
    // Our own visibility changes must not come back through dockVisibilityChanged.
    const QSignalBlocker blockExposure(m_pExposureSeriesDock);
    // The blockers live to the end of the method, so the raise and highlight calls below are
    // covered as well.
    const QSignalBlocker blockOperators(m_pHDROperatorDock);
    const QSignalBlocker blockPresets(m_pPresetsDockWidget);
    const QSignalBlocker blockPostProcessing(m_pPostProcessingDockWidget);

    m_pExposureSeriesDock->setVisible(IsHDRViewSelection(view));
    m_pHDROperatorDock->setVisible(IsHDRViewSelection(view));
    m_pPresetsDockWidget->setVisible(IsPostProcessingViewSelection(view));
    m_pPostProcessingDockWidget->setVisible(IsPostProcessingViewSelection(view));

    // Only the chosen dock of a pair is raised; DW_HDR raises none here.
    if (view == DW_HDR_OPERATORS)
        m_pHDROperatorDock->raise();
    // Both highlight calls run for every view, so the dock that was not chosen loses an earlier
    // highlight.
    m_pPresetsDockWidget->SetHighlighted(view == DW_PP_PRESETS);
    if (view == DW_PP_PRESETS)
        m_pPresetsDockWidget->raise();
    m_pPostProcessingDockWidget->SetHighlighted(view == DW_PP_EXPERT);
    if (view == DW_PP_EXPERT)
        m_pPostProcessingDockWidget->raise();

    postProcessingAct->setChecked(IsPostProcessingViewSelection(view));
    // The contrast label is updated for every view, whichever pair is shown.
    m_pHDROperatorDock->UpdateHDRContrastLabel();
}

void HDRMainWindow::highlightPresetsDockWidget()
{
    // Reading a project switches no view.
    if (IProject::s_bLoading)
        return;
    updateDockWidgets(DW_PP_PRESETS);
}

void HDRMainWindow::highlightPostProcessingDockWidget()
{
    if (IProject::s_bLoading)
        return;
    updateDockWidgets(DW_PP_EXPERT);
}

// Only a dock becoming visible switches the view; a dock being hidden changes nothing. A direct
// call has no sender and is ignored, as is any other sender. Because updateDockWidgets blocks
// these four docks' signals, its own visibility changes do not come back here.
void HDRMainWindow::dockVisibilityChanged(bool visible)
{
    if (!visible)
        return;
    const QObject *dock = sender();
    if (!dock)
        return;
    if (dock == m_pExposureSeriesDock)
        updateDockWidgets(DW_HDR);
    else if (dock == m_pHDROperatorDock)
        updateDockWidgets(DW_HDR_OPERATORS);
    else if (dock == m_pPresetsDockWidget)
        updateDockWidgets(DW_PP_PRESETS);
    else if (dock == m_pPostProcessingDockWidget)
        updateDockWidgets(DW_PP_EXPERT);
}

// Hides every dock, the preview and the image toolbar. The exposure-series and presets docks are
// raised before they are hidden.
void HDRMainWindow::hideAllSubWindows()
{
    m_pExposureSeriesDock->raise();
    m_pExposureSeriesDock->hide();
    m_pHDROperatorDock->hide();
    {
        // The reset must start no calculation.
        const QSignalBlocker block(m_pHDROperatorDock);
        // The operator values go back to their defaults while the dock is hidden.
        m_pHDROperatorDock->ResetAllValues();
    }
    m_pPresetsDockWidget->raise();
    m_pPresetsDockWidget->hide();
    m_pPostProcessingDockWidget->hide();
    // Once the docks are gone, no post-processing is current, as after RefreshPostProcessing.
    m_pCurrentPostProcessing = nullptr;
    m_pExifDock->hide();
    m_pHistogramDock->hide();
    m_pImagePreview->hide();
    toolBarImage->hide();
    m_pCompareDock->hide();
    m_pTimelineDock->hide();
}

// ---- closed docks and toggles ----------------------------------------------

void HDRMainWindow::histogramDockClosed()
{
    // The toolbar and menu actions are both unchecked, so neither still claims a closed dock.
    showHistogramAct->setChecked(false);
    showHistogramMenuAct->setChecked(false);
}

void HDRMainWindow::exifDockClosed()
{
    showExifAct->setChecked(false);
}

void HDRMainWindow::infoDockClosed()
{
    showInfoAct->setChecked(false);
}

void HDRMainWindow::OnTimelineWindowClosed()
{
    timelineWindowAct->setChecked(false);
}

void HDRMainWindow::OnCompareWindowClosed()
{
    compareWindowAct->setChecked(false);
}

void HDRMainWindow::showInfoClicked()
{
    // A disabled action keeps the dock hidden even while it is checked.
    m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showInfoClickedExternal(bool bShow)
{
    showInfoAct->setChecked(bShow);
}

// The action changes state with its signals blocked, and the dock then follows through one direct
// call to showInfoClicked.
void HDRMainWindow::SetShowInfoActChecked(bool checked)
{
    {
        const QSignalBlocker block(showInfoAct);
        showInfoAct->setChecked(checked);
    }
    showInfoClicked();
}

void HDRMainWindow::OnCompareWindowAct()
{
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
}

void HDRMainWindow::showExifClicked()
{
    // Usage is counted only when the dock is being shown, not when it is hidden.
    if (showExifAct->isChecked())
        CountUsage("m_iExifViewed");
    m_pExifDock->setVisible(showExifAct->isChecked());
}

void HDRMainWindow::frameColorClicked(bool bAmbient)
{
    // Only the action's text changes; nothing is recalculated here.
    frameColorAct->setText(bAmbient ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}

// ---- auxiliary windows -----------------------------------------------------

void HDRMainWindow::statistic()
{
    m_pStatisticWindow->exec();
}

void HDRMainWindow::rawDevelopment()
{
    m_pRAWDevelopmentWindow->exec();
}

void HDRMainWindow::benchmark()
{
    CountUsage("m_iBenchmarkOpened");
    m_pBenchmarkWindow->exec();
}

void HDRMainWindow::panoramaView()
{
    CountUsage("m_iPanoramaViewerOpened");
    m_pPanoramaView->exec();
}

void HDRMainWindow::sequencePlayer()
{
    CountUsage("m_iSequencePlayerOpened");
    m_pSequencePlayer->Show();
}

void HDRMainWindow::about()
{
    CountUsage("m_iAboutOpened");
    m_pAboutWindow->exec();
}

void HDRMainWindow::presetCombineClicked()
{
    // The helper lives for the whole modal run; its destructor runs once the window has closed.
    const HDRPresetTimerStopHelper pause;
    m_pPresetCombineWindow->exec();
}

// Rebuilds every preset preview after the post-processing progress is opened, then disables the
// refresh button because the previews are now up to date. Callers run it inside their own
// HDRProgressThread.
void HDRMainWindow::RefreshPostProcessing()
{
    OpenPostProcessingProgress();
    m_pCurrentPostProcessing = nullptr;
    m_pPresetsDockWidget->CreateAllPreviews(true);
    m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::properties()
{
    CountUsage("m_iOptionsOpened");
    m_pOptionsWindow->exec();
    // Nothing is recalculated when there is no series or the options window was not applied.
    if (!m_pExposureSeries || !m_pOptionsWindow->m_bApplied)
        return;
    // The undo limits may have changed.
    AutoDeleteTimeline();
    // The same delay serves both progress windows below.
    const auto delay = static_cast<unsigned>(getProgressThreadDelay());
    {
        HDRProgressThread progress(1, delay);
        m_pExposureSeries->HasStateChanged(true);
        m_pExposureSeries->HDR(false, true);
        progress.Quit();
    }
    // In the HDR view the exposure display is redrawn and the post-processing previews are left
    // alone.
    if (IsHDRView()) {
        updateExposureDisplay(true, true, false);
        return;
    }
    HDRProgressThread progress(1, delay);
    RefreshPostProcessing();
    progress.Quit();
}

// The limits need no new HDR calculation: only the display is redrawn, and the previews are
// rebuilt when the post-processing view is shown.
void HDRMainWindow::showLimitsClicked()
{
    if (!m_pExposureSeries)
        return;
    updateExposureDisplay(true, IsHDRView(), false);
    if (IsHDRView())
        return;
    HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
    RefreshPostProcessing();
    progress.Quit();
}

void HDRMainWindow::geometryClicked()
{
    if (!m_pExposureSeries)
        return;
    // The old crop no longer fits the turned picture.
    m_pCropWindow->Reset();
    const bool hdrView = IsHDRView();
    // The first argument is 2 exactly when the post-processing refresh also runs under this
    // progress window.
    HDRProgressThread progress(hdrView ? 1 : 2, static_cast<unsigned>(getProgressThreadDelay()));
    // The series is marked as changed before HDR runs, so the turned geometry is calculated anew.
    m_pExposureSeries->HasStateChanged(true);
    m_pExposureSeries->HDR(false, true);
    updateExposureDisplay(true, hdrView, true);
    if (!hdrView)
        RefreshPostProcessing();
    progress.Quit();
}

// ---- slots without effect --------------------------------------------------

void HDRMainWindow::OnTimelineWindowAct() {}
void HDRMainWindow::showFullscreenClicked() {}
void HDRMainWindow::alignScrollClicked() {}
void HDRMainWindow::alignRotateClicked() {}
void HDRMainWindow::alignZoomClicked() {}
void HDRMainWindow::alignDetailClicked() {}
void HDRMainWindow::alignMikroClicked() {}
void HDRMainWindow::weightDrawQuit() {}
void HDRMainWindow::SetPaintPanoramaActionByMode() {}
void HDRMainWindow::getDownloadedWelcomeText() {}
void HDRMainWindow::setDefaultWelcomeTextWithBackground() {}
void HDRMainWindow::showWelcomeWindow() {}
void HDRMainWindow::brushSliderUpdated() {}
void HDRMainWindow::paintColorSelect() {}
void HDRMainWindow::paintBrush() {}
void HDRMainWindow::paintStamp() {}
void HDRMainWindow::paintSoften() {}
void HDRMainWindow::paintFlat() {}
void HDRMainWindow::paintErase() {}
void HDRMainWindow::paintSizeSelect() {}
void HDRMainWindow::paintSizePlusMinus() {}
void HDRMainWindow::paintPanoramaClicked() {}
void HDRMainWindow::paintDeGhostFull() {}
void HDRMainWindow::paintEraseFull() {}
void HDRMainWindow::createActionsPaint() {}
void HDRMainWindow::createToolBarPaint() {}
void HDRMainWindow::endPaintMode() {}

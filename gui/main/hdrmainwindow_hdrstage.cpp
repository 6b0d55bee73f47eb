// Main window: the slots that change the exposure stage of the series. Each
// snapshots the series, applies the change and either merges at once
// (real-time mode) or only enables the preview's refresh button, which marks
// the change.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Reads the options singleton anew on every call, so a change made by realTimeModeToggled or by
// the temporary switch in refreshClicked takes effect at once.
bool RealTime()
{
    return COptions::getInstance()->m_bRealTimeMode;
}

} // namespace

// Even the early return refreshes the HDR docks, so their controls snap back to the model's value.
void HDRMainWindow::synExposureValueChanged(CExposure *pExposure, float fExposureValue)
{
    // An unchanged value is no change: nothing runs and nothing is marked.
    if (!pExposure || !m_pExposureSeries || fExposureValue == pExposure->m_fExposureValue) {
        updateDockWidgets(DW_HDR);
        return;
    }
    // The snapshot is taken before anything changes, so the series' later state checks compare
    // against the values from before this edit.
    m_pExposureSeries->RememberState();
    {
        // Two progress categories cover the re-exposure and the merge that may follow. The thread
        // lives only in this inner block, so it ends before the histogram and docks are redrawn.
        HDRProgressThread progress(2, static_cast<unsigned>(getProgressThreadDelay()));
        if (pExposure->m_bSynthetic) {
            // A synthetic picture is rebuilt from the master at the new value instead of being
            // re-exposed itself.
            pExposure->Synthetic(m_pExposureSeries->m_pMaster, fExposureValue);
        } else {
            pExposure->ReExpose(fExposureValue);
            // Changing the master's value also changes every synthetic picture derived from it, so
            // they are updated before any merge.
            if (pExposure == m_pExposureSeries->m_pMaster)
                m_pExposureSeries->UpdateSynthetics();
        }
        // With real time off, HDR is never called and merged stays false. The branch below still
        // redraws, because the selected picture changed.
        const bool merged = RealTime() && m_pExposureSeries->HDR(false, true);
        progress.Quit();
        // Without real time the selected picture changed all the same.
        if (merged || !RealTime())
            updateExposureDisplay(true, true, true);
    }
    // Only a selected picture needs its histogram redrawn here; without a selection the series'
    // histogram waits for the next merge or refresh.
    if (m_pSelectedExposure)
        updateHistogram();
    if (!RealTime())
        m_pImagePreview->SetRefreshButtonEnabled(true);
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::globalWeightChanged(CExposure *pExposure, float fGlobalWeight)
{
    if (!pExposure || !m_pExposureSeries) {
        updateDockWidgets(DW_HDR);
        return;
    }
    // The old weight is tested before it is overwritten: any old value other than -1.0f moves the
    // preset choice back to index 0.
    if (pExposure->m_fGlobalWeight != -1.0f)
        m_pExposureSeriesDock->ResetPresetToIndex(0);
    m_pExposureSeries->RememberState();
    pExposure->m_fGlobalWeight = fGlobalWeight;
    // Setting the same weight again leaves the snapshot equal, so no merge runs and the refresh
    // button stays as it was.
    if (m_pExposureSeries->HasStateChanged(false))
        MergeOrDefer(false, true, true);
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::activateExposure(CExposure *pExposure, bool bActive)
{
    if (pExposure && m_pExposureSeries) {
        m_pExposureSeries->RememberState();
        pExposure->m_bActive = bActive;
        // Unlike a weight change there is no state check, so toggling always merges or marks.
        // Passing false for showSelected shows the result rather than the selected picture.
        MergeOrDefer(false, false, false);
    }
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::deleteExposure(CExposure *pExposure)
{
    if (pExposure && m_pExposureSeries) {
        {
            HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
            // The selection is cleared before Remove so that m_pSelectedExposure cannot point at
            // the removed picture afterwards.
            if (m_pSelectedExposure == pExposure)
                m_pSelectedExposure = nullptr;
            m_pExposureSeries->Remove(pExposure, true, false);
            progress.Quit();
        }
        updateExposureDisplay(false, true, false);
        m_pImagePreview->SetRefreshButtonEnabled(false);
    }
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::syntheticExposure(CExposure *pExposure)
{
    if (!m_pExposureSeries)
        return;
    // The count before the addition is how a refused addition is detected afterwards, because
    // AddSynthetic's result is not used.
    const int countBefore = m_pExposureSeries->GetCount();
    unsigned delay = static_cast<unsigned>(getProgressThreadDelay());
    unsigned stages = 1;
    // A synthetic made from loaded data is aligned afterwards.
    const bool aligned = pExposure && pExposure->m_bSynthetic && !pExposure->m_strFileName.isEmpty();
    if (aligned) {
        // A delay of 0 shows the progress window at once. Example: alignment and de-ghosting
        // checked gives ImportStageCount 2, so 4 categories: the addition, the merge and the two
        // import stages.
        stages = static_cast<unsigned>(2 + ImportStageCount());
        delay = 0;
    }
    {
        HDRProgressThread progress(stages, delay);
        m_pExposureSeries->AddSynthetic(pExposure, -1.0f, true, true);
        if (aligned) {
            m_pExposureSeries->AlignAndOptimizeFromDialog(pExposure);
            m_pExposureSeries->HDR(false, true);
        }
        progress.Quit();
    }
    const bool changed = m_pExposureSeries->GetCount() != countBefore;
    // A refused addition keeps the selected picture on screen.
    updateExposureDisplay(!changed, true, false);
    if (!RealTime() && changed)
        m_pImagePreview->SetRefreshButtonEnabled(true);
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::UpdateHDRForced()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
    // Passing true forces the merge even when the series state is unchanged. Here the progress
    // thread is quit only after the display and docks are updated.
    m_pExposureSeries->HDR(true, true);
    updateExposureDisplay(false, true, false);
    updateDockWidgets(DW_HDR);
    progress.Quit();
}

void HDRMainWindow::operatorUpdated()
{
    ApplyOperatorChange(false);
}

void HDRMainWindow::operatorUpdatedForced()
{
    ApplyOperatorChange(true);
}

void HDRMainWindow::ApplyOperatorChange(bool forced)
{
    if (m_pExposureSeries) {
        // The snapshot comes before prepareExposureSeries copies the dock's kernel name and
        // parameters into the series, so HasStateChanged sees an operator edit.
        m_pExposureSeries->RememberState();
        prepareExposureSeries();
        if (forced || m_pExposureSeries->HasStateChanged(false))
            MergeOrDefer(forced, !m_bColor, true);
    }
    updateDockWidgets(DW_HDR_OPERATORS);
}

// Callers check that m_pExposureSeries is set before calling, because this method does not. The
// display is updated only when HDR reports that it merged.
void HDRMainWindow::MergeOrDefer(bool force, bool showSelected, bool refreshOnly)
{
    if (!RealTime()) {
        m_pImagePreview->SetRefreshButtonEnabled(true);
        return;
    }
    HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
    if (m_pExposureSeries->HDR(force, true))
        updateExposureDisplay(showSelected, true, refreshOnly);
    progress.Quit();
}

void HDRMainWindow::showHeatmapClicked()
{
    if (!m_pExposureSeries)
        return;
    // Half the usual delay makes the progress window appear sooner for this switch.
    HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay() / 2));
    m_pExposureSeries->HasStateChanged(true);
    m_pExposureSeries->HDR(false, true);
    updateExposureDisplay(true, showFullscreenAct->isChecked() || m_pExposureSeriesDock->isVisible(), true);
    progress.Quit();
    // The depth-map group box is shown only while the engine reports heatmap mode 1.
    m_pHDROperatorDock->SetDepthmapGroupboxVisible(MP_UI_GetHeatmapMode() == 1);
}

void HDRMainWindow::refreshClicked()
{
    if (IsHDRView()) {
        // In the HDR view a click merges only when there is at least one picture and the button
        // was enabled, that is when a change is pending.
        if (m_pExposureSeries && m_pExposureSeries->GetCount() > 0 && m_pImagePreview->GetRefreshButtonEnabled()) {
            {
                HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
                m_pExposureSeries->HDR(false, true);
                progress.Quit();
            }
            updateExposureDisplay(true, true, true);
        }
    } else {
        COptions *options = COptions::getInstance();
        const bool realTime = options->m_bRealTimeMode;
        // Real-time mode and the chain's force flag are switched on just for
        // updateCurrentPostProcessing and then restored. The chain pointer is kept in a local so
        // the same object has its flag reset afterwards.
        options->m_bRealTimeMode = true;
        CPostProcessing *chain = m_pCurrentPostProcessing;
        if (chain)
            chain->m_bForceUpdate = true;
        updateCurrentPostProcessing();
        options->m_bRealTimeMode = realTime;
        if (chain)
            chain->m_bForceUpdate = false;
    }
    // Both paths end with the button disabled, since any pending change has now been applied.
    m_pImagePreview->SetNextRefreshButtonEnabledIgnore(false);
    m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::realTimeModeToggled(bool on)
{
    COptions::getInstance()->m_bRealTimeMode = on;
    // Turning real time on applies a pending change through refreshClicked, which also disables
    // the button. Turning it off disables the button, because nothing is pending yet.
    if (on)
        refreshClicked();
    else
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::previewModeToggled(bool on)
{
    // The guard object stays alive for the whole method.
    const HDRPresetTimerStopHelper pause;
    // The option is stored before the early return, so it also applies when there is no series
    // yet.
    COptions::getInstance()->m_bPreviewMode = on;
    if (!m_pExposureSeries || m_pExposureSeries->GetCount() == 0)
        return;
    // Post-processing is redone only when a chain exists and the exposure dock is hidden;
    // otherwise just the merged result is redrawn.
    const bool postProcessingView = m_pCurrentPostProcessing && !m_pExposureSeriesDock->isVisible();
    {
        HDRProgressThread progress(postProcessingView ? 2 : 1, static_cast<unsigned>(getProgressThreadDelay()));
        m_pExposureSeries->HasStateChanged(true);
        m_pExposureSeries->HDR(false, true);
        if (postProcessingView) {
            OpenPostProcessingProgress();
            QSize size;
            unsigned short *source = WorkingPicture(&size, false);
            m_pCurrentPostProcessing->SetAccordingExposureSeries(m_pExposureSeries);
            // The working picture's size is passed as both the source and the target size.
            CPostProcessing::InitBuffer(source, size, size, false);
            m_pCurrentPostProcessing->Process(static_cast<unsigned>(m_pExposureSeries->m_iWidth),
                                              static_cast<unsigned>(m_pExposureSeries->m_iHeight), false);
            UpdateCompareWindow();
        }
        progress.Quit();
    }
    if (postProcessingView) {
        m_pImagePreview->SetPixmap(CPostProcessing::CreatePixmap(true, false));
        const QSize label = m_pHistogramDock->LabelSize();
        updateHistogramDisplay(nullptr, true, label.width(), label.height(), true);
    } else {
        updateExposureDisplay(true, true, true);
    }
    m_pImagePreview->SetRefreshButtonEnabled(false);
    // Switching between preview and full size changes the picture's dimensions, so the view is
    // reset to actual size.
    m_pImagePreview->actualSizeClicked();
    m_pHDROperatorDock->UpdateHDRContrastLabel();
}

void HDRMainWindow::editExposureLatitude()
{
    MP_UI_SetDisplayGammaHDRMode(1);
    m_pImagePreview->DisableShowLimits();
    updateExposureDisplay(false, true, false);
    if (!m_pExposureSeriesDock->isVisible())
        showResultImage();
    // With the chain cleared, the post-processing branches of updateHistogram and showHistogram
    // have nothing to draw.
    m_pCurrentPostProcessing = nullptr;
    updateDockWidgets(DW_HDR);
    UpdateCompareWindow();
}

void HDRMainWindow::editWeightMaps(bool)
{
    // Same display switch as editExposureLatitude, but the current view and post-processing chain
    // are left as they are.
    MP_UI_SetDisplayGammaHDRMode(1);
    m_pImagePreview->DisableShowLimits();
    updateExposureDisplay(false, true, false);
    UpdateCompareWindow();
}

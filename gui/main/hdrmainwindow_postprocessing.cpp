// Main window: running a post-processing chain on the merged picture and
// showing its result, for the post-processing dock's edits, the presets
// dock's choices and the switch into the post-processing view. Every slot
// that runs a chain pauses the presets dock's thumbnail timer meanwhile.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/view/hdrgeometrypainter.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Progress-window category shared by every post-processing run here; OpenPostProcessingProgress
// opens it with a single message at zero progress.
constexpr unsigned PP_CATEGORY = 5;

} // namespace

// Each caller in this file constructs an HDRProgressThread just before calling this and quits it
// once the chain has run.
void HDRMainWindow::OpenPostProcessingProgress()
{
    HDRProgressThread::OpenCategory(PP_CATEGORY, false);
    HDRProgressThread::AddMessage(PP_CATEGORY, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
}

// Chooses the buffer a main-view run starts from. It is the preview buffer when previewSize is
// asked for or the options' preview mode is on, otherwise the full-resolution buffer. size gets
// the matching dimensions. With no series loaded, size becomes empty and the result is null.
unsigned short *HDRMainWindow::WorkingPicture(QSize *size, bool previewSize) const
{
    const CExposureSeries *series = m_pExposureSeries;
    if (!series) {
        *size = QSize();
        return nullptr;
    }
    if (previewSize || COptions::getInstance()->m_bPreviewMode) {
        *size = QSize(series->m_iPreviewWidth, series->m_iPreviewHeight);
        return series->m_pusPreviewBuffer;
    }
    *size = QSize(series->m_iWidth, series->m_iHeight);
    return series->m_pusBuffer;
}

void HDRMainWindow::RunChain(CPostProcessing *chain, unsigned short *source, QSize sourceSize, QSize targetSize,
                             bool preview, HDRPresetGroupBox *tile)
{
    // A null buffer or an empty size changes nothing, so callers can pass WorkingPicture's result
    // unchecked.
    if (!source || sourceSize.isEmpty())
        return;
    chain->SetAccordingExposureSeries(m_pExposureSeries);
    CPostProcessing::InitBuffer(source, sourceSize, targetSize, preview);
    // The full series width and height go to Process even for preview runs; the source and target
    // sizes were already handed to InitBuffer.
    chain->Process(static_cast<unsigned>(m_pExposureSeries->m_iWidth),
                   static_cast<unsigned>(m_pExposureSeries->m_iHeight), preview);
    // A tile run only redraws that tile's label; the main preview and the histogram keep their
    // current picture.
    if (tile) {
        tile->UpdateLabelPixmap();
        return;
    }
    m_pImagePreview->SetPixmap(CPostProcessing::CreatePixmap(true, preview));
    // The histogram is redrawn at the size of the histogram dock's label.
    const QSize label = m_pHistogramDock->LabelSize();
    updateHistogramDisplay(nullptr, true, label.width(), label.height(), true);
}

void HDRMainWindow::updateCurrentPostProcessing()
{
    // The guard keeps the thumbnail timer paused until the function returns, on every return path.
    const HDRPresetTimerStopHelper pause;
    updateDockWidgets(DW_PP_EXPERT);
    CPostProcessing *chain = m_pCurrentPostProcessing;
    HDRPresetGroupBox *selected = m_pPresetsDockWidget->GetSelectedPresetGroupBox();
    // An edit to the selected preset enables its reload and save buttons, unless the chain flags
    // the change as global.
    const auto markEdited = [selected](const CPostProcessing *edited) {
        if (selected && !edited->m_bGlobalChange) {
            selected->m_pReloadButton->setEnabled(true);
            selected->m_pSaveButton->setEnabled(true);
        }
    };
    // With real time off nothing is calculated: the refresh button lets the user start the run,
    // and the selected preset is still marked as edited.
    if (!COptions::getInstance()->m_bRealTimeMode) {
        m_pImagePreview->SetRefreshButtonEnabled(true);
        if (chain)
            markEdited(chain);
        return;
    }
    if (!chain || !m_pExposureSeries)
        return;
    // Outside animation mode, the selected preset's thumbnail is recalculated first, from the
    // preview buffer at its label's size.
    if (!MP_UI_GetAnimMode() && selected) {
        if (chain->m_bChanged || chain->m_bForceUpdate) {
            const QSize thumbnail = selected->m_pLabel->size();
            RunChain(chain, m_pExposureSeries->m_pusPreviewBuffer,
                     QSize(m_pExposureSeries->m_iPreviewWidth, m_pExposureSeries->m_iPreviewHeight), thumbnail, true,
                     selected);
        }
        if (chain->m_bChanged)
            markEdited(chain);
    }
    // The main view is then recalculated from the working picture at its own size, so source and
    // target sizes are equal.
    if (chain->m_bChanged || chain->m_bForceUpdate) {
        HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
        OpenPostProcessingProgress();
        QSize size;
        unsigned short *source = WorkingPicture(&size, false);
        RunChain(chain, source, size, size, false, nullptr);
        progress.Quit();
    }
    UpdateCompareWindow();
    m_pGeometryPainter->Refresh();
    // The global flag is cleared only at the end of a real-time update; the early return above
    // leaves it set.
    chain->m_bGlobalChange = false;
}

// A thumbnail call only refreshes the tile unless a forced update is pending. A non-thumbnail call
// makes the chain current and runs the main view only when the chain differs from the current one
// or is forced, so reselecting the current preset recalculates nothing.
void HDRMainWindow::updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile, bool thumbnail)
{
    const HDRPresetTimerStopHelper pause;
    if (chain && m_pExposureSeries) {
        QSize size;
        unsigned short *source = WorkingPicture(&size, thumbnail);
        if (tile && (thumbnail || chain->m_bForceUpdate))
            RunChain(chain, m_pExposureSeries->m_pusPreviewBuffer,
                     QSize(m_pExposureSeries->m_iPreviewWidth, m_pExposureSeries->m_iPreviewHeight),
                     tile->m_pLabel->size(), true, tile);
        if (!thumbnail || chain->m_bForceUpdate) {
            m_pPostProcessingDockWidget->SetCurrentPostProcessing(chain);
            if (chain != m_pCurrentPostProcessing || chain->m_bForceUpdate)
                RunChain(chain, source, size, size, thumbnail, nullptr);
            m_pPresetsDockWidget->resetCalculatedStates();
            if (tile)
                tile->m_bCurrent = true;
            // Set after the comparison above, which needs the previous current chain.
            m_pCurrentPostProcessing = chain;
        }
        UpdateCompareWindow();
        if (!thumbnail && m_pImagePreview->IsHistogram())
            m_pImagePreview->SetPixmap(CPostProcessing::CreatePixmap(true, false));
        // The forced update is used up here, so the next call no longer forces either run.
        chain->m_bForceUpdate = false;
    }
    m_pExposureSeriesDock->resetLabelHighlights();
}

void HDRMainWindow::updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile)
{
    const HDRPresetTimerStopHelper pause;
    updateDockWidgets(DW_PP_PRESETS);
    m_pImagePreview->SetRefreshButtonEnabled(false);
    if (!chain)
        return;
    HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
    OpenPostProcessingProgress();
    // A chosen preset is always calculated when real time is off.
    if (!COptions::getInstance()->m_bRealTimeMode)
        chain->m_bForceUpdate = true;
    // Always a non-thumbnail call, so this chain becomes the current one.
    updatePostProcessing(chain, tile, false);
    progress.Quit();
}

void HDRMainWindow::postProcessing()
{
    if (!m_pExposureSeries)
        return;
    // The action cannot be switched off by clicking it.
    if (sender() == postProcessingAct && !postProcessingAct->isChecked()) {
        updateDockWidgets(DW_PP_PRESETS);
        postProcessingAct->setChecked(true);
        return;
    }
    // Display gamma mode is switched off before post-processing starts.
    MP_UI_SetDisplayGammaHDRMode(0);
    const bool heatmap = MP_UI_GetHeatmapMode() != 0;
    m_pImagePreview->EnableShowLimits();
    if (!COptions::getInstance()->m_bRealTimeMode && IsHDRView())
        refreshClicked();
    if (heatmap) {
        // The chain must not start from a heat-map picture.
        HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
        // The series is marked changed so that HDR recalculates the merge; the exposure display is
        // refreshed only when HDR reports success.
        m_pExposureSeries->HasStateChanged(true);
        if (m_pExposureSeries->HDR(true, false))
            updateExposureDisplay(false, true, false);
        progress.Quit();
    }
    HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
    OpenPostProcessingProgress();
    // All preset thumbnails are rebuilt for the picture now in the view.
    m_pPresetsDockWidget->CreateAllPreviews(true);
    m_pImagePreview->SetRefreshButtonEnabled(false);
    m_pExifDock->UpdateExif(m_pExposureSeries->m_pMaster);
    updateDockWidgets(DW_PP_PRESETS);
    UpdateCompareWindow();
    progress.Quit();
}

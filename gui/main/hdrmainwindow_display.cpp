// Main window: what the preview shows of the exposure stage, the image
// actions that follow it, the buffers other windows read and the delay of
// progress windows.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseries.h"
#include "model/postprocessing.h"
#include "platform/log.h"

#include <QAction>
#include <QIcon>

namespace {

// Every no-buffer case zeroes both sizes and returns null, so callers can test either the pointer
// or the sizes.
unsigned short *NoBuffer(int *width, int *height)
{
    *width = 0;
    *height = 0;
    return nullptr;
}

// The picture's buffer of the current mode with its size, or none.
unsigned short *WorkingBuffer(const IExposure &picture, int *width, int *height)
{
    uint16_t *buffer = picture.CurrentBuffer();
    // A buffer counts only if both dimensions are at least 1; otherwise zero sizes are reported
    // even though a pointer exists.
    if (!buffer || picture.CurrentWidth() < 1 || picture.CurrentHeight() < 1)
        return NoBuffer(width, height);
    *width = picture.CurrentWidth();
    *height = picture.CurrentHeight();
    return buffer;
}

} // namespace

// With no series or an empty one, it clears the preview and disables the image actions. Otherwise
// showSelected keeps the picked exposure on screen, render redraws the pixmap, and refreshOnly is
// passed through to the series dock.
void HDRMainWindow::updateExposureDisplay(bool showSelected, bool render, bool refreshOnly)
{
    if (!m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty()) {
        m_pImagePreview->Clear();
        m_pExposureSeriesDock->UpdateDisplay(nullptr, refreshOnly);
        m_pExposureSeriesDock->resetLabelHighlights();
        SetImageActionsEnabled(false);
        showHistogramAct->setIcon(QIcon::fromTheme(QStringLiteral("histogramm"), QIcon()));
        return;
    }
    if (showSelected && m_pSelectedExposure) {
        // m_bColor chooses between the colour picture and the weight map; only the weight-map
        // branch redraws the histogram.
        if (render && m_bColor) {
            m_pImagePreview->SetPixmap(m_pSelectedExposure->CreatePixmap(-1, -1));
        } else if (render) {
            m_pImagePreview->SetPixmap(m_pSelectedExposure->CreatePixmapFromWeightmap(-1, -1));
            DrawExposureHistogram(m_pSelectedExposure);
        }
    } else {
        if (render) {
            m_pImagePreview->SetPixmap(m_pExposureSeries->CreatePixmap(-1, -1));
            DrawExposureHistogram(m_pExposureSeries);
        }
        // Clearing the selection means the next click on an exposure is not taken as a second
        // click on the shown picture.
        m_pSelectedExposure = nullptr;
        m_pExposureSeriesDock->resetLabelHighlights();
    }
    m_pExposureSeriesDock->UpdateDisplay(m_pExposureSeries, refreshOnly);
    SetImageActionsEnabled(true);
}

void HDRMainWindow::DrawExposureHistogram(IExposure *picture)
{
    // The histogram is drawn at the current size of the dock's label.
    const QSize label = m_pHistogramDock->LabelSize();
    updateHistogramDisplay(picture, false, label.width(), label.height(), true);
}

void HDRMainWindow::showResultImage()
{
    if (m_pExposureSeries) {
        m_pImagePreview->SetPixmap(m_pExposureSeries->CreatePixmap(-1, -1));
        m_pExifDock->UpdateExif(m_pExposureSeries->m_pMaster);
        DrawExposureHistogram(m_pExposureSeries);
        m_pSelectedExposure = nullptr;
    }
    m_pExposureSeriesDock->resetLabelHighlights();
    if (m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->resetLabelHighlights();
}

void HDRMainWindow::SelectExposure(CExposure *exposure, bool colour)
{
    // A second click on the shown picture goes back to the merged result.
    if (m_bColor == colour && exposure == m_pSelectedExposure) {
        showResultImage();
        return;
    }
    // A click on the same exposure in the other mode does not return to the result; it switches to
    // that mode.
    m_pImagePreview->SetPixmap(colour ? exposure->CreatePixmap(-1, -1) : exposure->CreatePixmapFromWeightmap(-1, -1));
    DrawExposureHistogram(exposure);
    m_pSelectedExposure = exposure;
    m_bColor = colour;
    m_pExifDock->UpdateExif(exposure);
}

void HDRMainWindow::displayExposureColour(CExposure *exposure)
{
    if (exposure)
        SelectExposure(exposure, true);
    // The dock widgets are updated even when no exposure is passed.
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::displayExposureWeightmap(CExposure *exposure)
{
    if (exposure)
        SelectExposure(exposure, false);
    updateDockWidgets(DW_HDR);
}

void HDRMainWindow::weightSliderUpdated()
{
    showResultImage();
}

void HDRMainWindow::UpdateCompareWindow()
{
    // Not on the start screen.
    const bool working = m_pHDROperatorDock->isVisible() || m_pPostProcessingDockWidget->isVisible();
    if (!working || !m_pCompareDock)
        return;
    // Refresh returning true is logged.
    if (m_pCompareDock->Refresh())
        PL_Log("m_pCompareDock->Refresh()");
}

void HDRMainWindow::ClearAllSelectedExposureDockStates()
{
    if (m_pExposureSeriesDock && m_pExposureSeries)
        m_pExposureSeriesDock->ClearAllSelectedStates(m_pExposureSeries);
}

unsigned short *HDRMainWindow::GetActualHDRBuffer(int *width, int *height)
{
    if (!m_pExposureSeries)
        return NoBuffer(width, height);
    return WorkingBuffer(*m_pExposureSeries, width, height);
}

unsigned short *HDRMainWindow::GetActualMasterBuffer(int *width, int *height)
{
    // Requires the series, its master and the master's buffer; the width and height are taken from
    // the series, not from the master.
    if (!m_pExposureSeries || !m_pExposureSeries->m_pMaster || !m_pExposureSeries->m_pMaster->CurrentBuffer())
        return NoBuffer(width, height);
    // The master has the merged result's size.
    *width = m_pExposureSeries->CurrentWidth();
    *height = m_pExposureSeries->CurrentHeight();
    return m_pExposureSeries->m_pMaster->CurrentBuffer();
}

unsigned short *HDRMainWindow::GetActualPPBuffer(int *width, int *height)
{
    // The current chain's output, while the post-processing view shows it.
    unsigned short *buffer = CPostProcessing::GetBuffer();
    const QSize size = CPostProcessing::GetBufferSize();
    // Returns nothing while the HDR view is active, so this buffer is only available in the
    // post-processing view.
    if (!m_pExposureSeries || !m_pCurrentPostProcessing || IsHDRView() || !buffer || size.isEmpty())
        return NoBuffer(width, height);
    *width = size.width();
    *height = size.height();
    return buffer;
}

unsigned short *HDRMainWindow::GetActualResultBuffer(int *width, int *height)
{
    if (!m_pExposureSeries)
        return NoBuffer(width, height);
    // Outside the HDR view, the result is the post-processing output; inside it, the result is the
    // series' own buffer.
    if (!IsHDRView())
        return GetActualPPBuffer(width, height);
    return WorkingBuffer(*m_pExposureSeries, width, height);
}

int HDRMainWindow::getProgressThreadDelay()
{
    if (!m_pExposureSeries)
        return 0;
    // The sizes are converted to float before multiplying, so large images cannot overflow an int.
    // For example, 6000 by 4000 gives 24.0, and the delay is used only if that does not exceed the
    // preview size; with no series the delay is 0.
    const float megapixels = static_cast<float>(m_pExposureSeries->CurrentWidth()) *
                             static_cast<float>(m_pExposureSeries->CurrentHeight()) / 1000000.0f;
    return megapixels <= MP_UI_GetPreviewSize() ? PROGRESS_DELAY_MS : 0;
}

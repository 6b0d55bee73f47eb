// Main window: every histogram is drawn here, by the picture model, into the
// histogram dock or the preview, with a tiny one as the histogram action's icon.
#include "gui/main/hdrmainwindow.h"

#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>

namespace {

// The histogram on the tool bar's action.
constexpr int ICON_WIDTH = 32;
constexpr int ICON_HEIGHT = 28;

} // namespace

// Both pixmaps use the same channel and cumulative flags. With no picture and fromOutput false
// both stay null, so the target is given a null pixmap and the action's icon is cleared.
void HDRMainWindow::updateHistogramDisplay(IExposure *picture, bool fromOutput, int width, int height, bool toDock)
{
    // The dock's check boxes are read on every call, so toggling a channel takes effect at the
    // next redraw.
    const HDRHistogramDockWidget &dock = *m_pHistogramDock;
    const bool luminance = dock.m_pLuminanceCheckBox->isChecked();
    const bool red = dock.m_pRedCheckBox->isChecked();
    const bool green = dock.m_pGreenCheckBox->isChecked();
    const bool blue = dock.m_pBlueCheckBox->isChecked();
    const bool cumulative = dock.m_pCumulativeCheckBox->isChecked();
    QPixmap large;
    QPixmap small;
    if (picture) {
        large = picture->CreateHistogram(width, height, luminance, red, green, blue, cumulative);
        small = picture->CreateHistogram(ICON_WIDTH, ICON_HEIGHT, luminance, red, green, blue, cumulative);
    } else if (fromOutput) {
        large = CPostProcessing::CreateHistogram(width, height, luminance, red, green, blue, cumulative);
        small = CPostProcessing::CreateHistogram(ICON_WIDTH, ICON_HEIGHT, luminance, red, green, blue, cumulative);
    }
    if (toDock)
        m_pHistogramDock->SetPixmap(large);
    else
        m_pImagePreview->SetPixmap(large);
    showHistogramAct->setIcon(QIcon(small));
}

// A selected picture takes precedence over the merged series.
IExposure *HDRMainWindow::HistogramPicture() const
{
    if (m_pSelectedExposure)
        return m_pSelectedExposure;
    return m_pExposureSeries;
}

void HDRMainWindow::updateHistogram()
{
    if (!m_pExposureSeries)
        return;
    const QSize label = m_pHistogramDock->LabelSize();
    if (IsHDRView())
        updateHistogramDisplay(HistogramPicture(), false, label.width(), label.height(), true);
    else if (m_pCurrentPostProcessing)
        updateHistogramDisplay(nullptr, true, label.width(), label.height(), true);
    else
        return;
    // If the preview is currently showing the histogram, it is redrawn there too, so both views
    // stay in step.
    if (m_pImagePreview->IsHistogram())
        showHistogram();
}

void HDRMainWindow::showHistogram()
{
    if (!m_pExposureSeries)
        return;
    if (IsHDRView()) {
        updateHistogramDisplay(HistogramPicture(), false, -1, -1, false);
    } else {
        if (!m_pCurrentPostProcessing)
            return;
        const bool preview = COptions::getInstance()->m_bPreviewMode;
        // In preview mode the histogram takes the preview's dimensions instead of the full-size
        // ones.
        const int width = preview ? m_pExposureSeries->m_iPreviewWidth : m_pExposureSeries->m_iWidth;
        const int height = preview ? m_pExposureSeries->m_iPreviewHeight : m_pExposureSeries->m_iHeight;
        updateHistogramDisplay(nullptr, true, width, height, false);
    }
    // This flag is what makes a later updateHistogram redraw the preview as well.
    m_pImagePreview->SetIsHistogram(true);
}

void HDRMainWindow::showHistogramClicked()
{
    // Only these two actions are handled; a call from any other sender does nothing. The partner
    // action mirrors the check state, and the dock follows it.
    QAction *action = qobject_cast<QAction *>(sender());
    QAction *other = action == showHistogramAct       ? showHistogramMenuAct
                     : action == showHistogramMenuAct ? showHistogramAct
                                                      : nullptr;
    if (!other)
        return;
    other->setChecked(action->isChecked());
    m_pHistogramDock->setVisible(action->isChecked());
}

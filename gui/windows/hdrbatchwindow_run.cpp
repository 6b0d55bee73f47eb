// The folder scan, the preview pass and the batch run of the batch window.
// Until their threads exist, a scan lists nothing, a preview pass ends at
// once and a start does nothing.
#include "gui/windows/hdrbatchwindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

void HDRBatchWindow::startImageLoading()
{
    stopImageLoading();
}

bool HDRBatchWindow::startLoadThreads()
{
    return false;
}

void HDRBatchWindow::stopImageLoading()
{
    m_bLoading = false;
    m_uiFinishedLoadThreads = 0;
    m_iRunningLoadThreads = 0;
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
}

bool HDRBatchWindow::caseInsensitiveLessThan(const QString &a, const QString &b)
{
    return a.toLower() < b.toLower();
}

void HDRBatchWindow::loadThreadFinished()
{
}

void HDRBatchWindow::stopClicked()
{
    stopImageLoading();
}

void HDRBatchWindow::startPreviewCalculation(int iSeriesA, int iSeriesB, bool bRecalcHDR)
{
    if (m_bLoading)
        return;
    m_bPreviewRecalcHDR = bRecalcHDR;
    m_iPreviewSeriesA = iSeriesA;
    m_iPreviewSeriesB = iSeriesB;
    m_bPreviewsDone = true;
}

void HDRBatchWindow::stopPreviewCalculation()
{
    m_bPreviewsDone = false;
    m_iPreviewSeriesA = -1;
    m_iPreviewSeriesB = -1;
}

void HDRBatchWindow::calculatePreview(quint32)
{
}

void HDRBatchWindow::previewsThreadFinished()
{
}

void HDRBatchWindow::startClicked()
{
}

void HDRBatchWindow::startBatchProcess()
{
}

void HDRBatchWindow::progressCancelRequested()
{
    m_bCancelRequested = true;
}

void HDRBatchWindow::batchProcessFinished()
{
    defaultClicked();
}

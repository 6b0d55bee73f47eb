#include "gui/postprocessing/hdrpresetsdockwidget.h"

HDRPresetsDockWidget *g_pHDRPresetsDockWidget = nullptr;
unsigned int HDRPresetTimerStopHelper::m_uiRefCnt = 0;

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_PreviewTimer.setInterval(PREVIEW_TIMER_MS);
}

void HDRPresetsDockWidget::CreateAllPreviews(bool) {}

void HDRPresetsDockWidget::resetLabelHighlights() {}

HDRPresetGroupBox *HDRPresetsDockWidget::GetSelectedPresetGroupBox() const
{
    return nullptr;
}

void HDRPresetsDockWidget::GetInfoText(QString &) {}

HDRPresetTimerStopHelper::HDRPresetTimerStopHelper()
{
    if (m_uiRefCnt == 0 && g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->m_PreviewTimer.stop();
    ++m_uiRefCnt;
}

HDRPresetTimerStopHelper::~HDRPresetTimerStopHelper()
{
    if (m_uiRefCnt == 0)
        return;
    --m_uiRefCnt;
    if (m_uiRefCnt == 0 && g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->m_PreviewTimer.start(HDRPresetsDockWidget::PREVIEW_TIMER_MS);
}

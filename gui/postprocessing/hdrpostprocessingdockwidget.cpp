#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

HDRPostProcessingDockWidget *g_pHDRPostProcessingDockWidget = nullptr;

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

void HDRPostProcessingDockWidget::CollapsiblesFromSettings() {}

void HDRPostProcessingDockWidget::CollapsiblesToSettings() {}

void HDRPostProcessingDockWidget::SetCurrentPostProcessing(CPostProcessing *) {}

void HDRPostProcessingDockWidget::SetDynamicStyleSheets() {}

void HDRPostProcessingDockWidget::GetInfoText(QString &) {}

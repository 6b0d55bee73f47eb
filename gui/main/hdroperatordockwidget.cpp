#include "gui/main/hdroperatordockwidget.h"

HDROperatorDockWidget *g_pHDROperatorDockWidget = nullptr;

HDROperatorDockWidget::HDROperatorDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

void HDROperatorDockWidget::ResetAllValues() {}

void HDROperatorDockWidget::UpdateHDRContrastLabel() {}

void HDROperatorDockWidget::GetInfoText(QString &) {}

#include "gui/main/hdroperatordockwidget.h"

HDROperatorDockWidget *g_pHDROperatorDockWidget = nullptr;

HDROperatorDockWidget::HDROperatorDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    g_pHDROperatorDockWidget = this;
}

HDROperatorDockWidget::~HDROperatorDockWidget()
{
    if (g_pHDROperatorDockWidget == this)
        g_pHDROperatorDockWidget = nullptr;
}

void HDROperatorDockWidget::ResetAllValues()
{
}

void HDROperatorDockWidget::UpdateHDRContrastLabel()
{
}

void HDROperatorDockWidget::GetInfoText(QString &)
{
}

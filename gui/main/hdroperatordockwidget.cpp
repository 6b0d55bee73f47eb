#include "gui/main/hdroperatordockwidget.h"

#include "engine/MP_hdrdata.h"

#include <algorithm>

HDROperatorDockWidget *g_pHDROperatorDockWidget = nullptr;

HDROperatorDockWidget::HDROperatorDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

void HDROperatorDockWidget::ResetAllValues() {}

void HDROperatorDockWidget::UpdateHDRContrastLabel() {}

void HDROperatorDockWidget::GetInfoText(QString &) {}

QString HDROperatorDockWidget::GetKernelName() const
{
    return QString();
}

void HDROperatorDockWidget::GetParameterValues(float *values) const
{
    std::fill(values, values + MP_HDR_PARAM_ROWS * MP_HDR_PARAM_COLUMNS, 0.0f);
}

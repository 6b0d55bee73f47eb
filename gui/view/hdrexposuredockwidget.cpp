#include "gui/view/hdrexposuredockwidget.h"

HDRExposureDockWidget::HDRExposureDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

void HDRExposureDockWidget::UpdateDisplay(CExposureSeries *, bool) {}

void HDRExposureDockWidget::resetLabelHighlights() {}

void HDRExposureDockWidget::ClearAllSelectedStates(CExposureSeries *) {}

void HDRExposureDockWidget::ClearAllWeightColors() {}

void HDRExposureDockWidget::GetInfoText(QString &) {}

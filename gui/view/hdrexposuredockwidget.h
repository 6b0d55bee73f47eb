#pragma once
// The exposure panel: one group per picture of the series with its
// thumbnail, weight map and exposure controls; the HDR view's left dock.

#include "gui/base/hdrdockwidget.h"

class CExposureSeries;

class HDRExposureDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRExposureDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Rebuilds the groups for the series (null: none).
    void UpdateDisplay(CExposureSeries *series, bool refreshOnly);
    void resetLabelHighlights();
    void ClearAllSelectedStates(CExposureSeries *series);
    void ClearAllWeightColors();

    void GetInfoText(QString &text) override;
};

#pragma once
// The HDR weighting-operator dock ("HDR Algorithmen"): the operator of the
// merge with its parameters, read by the series when it merges.

#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrglobalpointer.h"

class HDROperatorDockWidget;
// The HDR operator dock while it exists, else null.
extern HDROperatorDockWidget *g_pHDROperatorDockWidget;

class HDROperatorDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDROperatorDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Every control back to its default value.
    void ResetAllValues();
    // The dynamic-range label shows the last merge's contrast.
    void UpdateHDRContrastLabel();

    // The chosen operator's kernel name and its parameter table as relative
    // values (slider i at element i x 256 of 10 x 256 floats). Empty and
    // zero until the dock has its catalogue.
    QString GetKernelName() const;
    void GetParameterValues(float *values) const;

    void GetInfoText(QString &text) override;

private:
    CGlobalPointer<HDROperatorDockWidget> m_GlobalPointer{g_pHDROperatorDockWidget, this};
};

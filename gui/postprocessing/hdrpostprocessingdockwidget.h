#pragma once
// The post-processing dock ("Expertenmodus"): one parameter page per operator
// of the catalogue and the operator stack of the current chain.

#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrglobalpointer.h"

class CPostProcessing;

class HDRPostProcessingDockWidget;
// The post-processing dock while it exists, else null.
extern HDRPostProcessingDockWidget *g_pHDRPostProcessingDockWidget;

class HDRPostProcessingDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRPostProcessingDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // The user data folder, where the dock keeps "collapsibles.ini".
    void SetInitialUserPath(const QString &folder) { m_sUserPath = folder; }
    QString InitialUserPath() const { return m_sUserPath; }
    void CollapsiblesFromSettings();
    void CollapsiblesToSettings();
    void SetCurrentPostProcessing(CPostProcessing *chain);
    void SetDynamicStyleSheets();

    void GetInfoText(QString &text) override;

signals:
    // After every change of the current chain.
    void updateCurrentPostProcessing();

private:
    QString m_sUserPath;
    CGlobalPointer<HDRPostProcessingDockWidget> m_GlobalPointer{g_pHDRPostProcessingDockWidget, this};
};

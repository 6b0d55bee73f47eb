#include "gui/windows/hdrbatchwindow.h"

HDRBatchWindow::HDRBatchWindow(QWidget *parent, HDROperatorDockWidget *operators, HDRPresetsDockWidget *presets)
    : HDRInfoDialog(parent)
    , m_pOperatorDock(operators)
    , m_pPresetsDock(presets)
{
}

QVector<SExposure> HDRBatchWindow::TakeSeriesToOpen()
{
    QVector<SExposure> records;
    records.swap(m_vecSeriesToOpen);
    return records;
}

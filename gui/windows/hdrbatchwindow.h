#pragma once
// The batch window: processes a folder of pictures unattended, and browses
// picture data (window mode 1).

#include "gui/base/hdrdialogs.h"

class HDROperatorDockWidget;
class HDRPresetsDockWidget;

class HDRBatchWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    // It reads the two docks when it processes.
    HDRBatchWindow(QWidget *parent, HDROperatorDockWidget *operators, HDRPresetsDockWidget *presets);

private:
    HDROperatorDockWidget *m_pOperatorDock = nullptr;
    HDRPresetsDockWidget *m_pPresetsDock = nullptr;
};

#pragma once
// The preset combine dialog: mixes presets of the presets dock into a new one.

#include "gui/base/hdrdialogs.h"

class HDRPresetsDockWidget;

class HDRPresetCombineWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    HDRPresetCombineWindow(QWidget *parent, HDRPresetsDockWidget *presets);

private:
    HDRPresetsDockWidget *m_pPresetsDock = nullptr;
};

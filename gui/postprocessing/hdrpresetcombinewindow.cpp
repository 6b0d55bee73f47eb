#include "gui/postprocessing/hdrpresetcombinewindow.h"

HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget *parent, HDRPresetsDockWidget *presets)
    : HDRInfoDialog(parent)
    , m_pPresetsDock(presets)
{
}

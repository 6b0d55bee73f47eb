#include "gui/windows/hdrstatisticwindow.h"

HDRStatisticWindow::HDRStatisticWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
}

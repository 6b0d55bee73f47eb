#include "gui/windows/hdrbenchmarkwindow.h"

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
}

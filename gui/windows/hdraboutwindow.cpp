#include "gui/windows/hdraboutwindow.h"

HDRAboutWindow::HDRAboutWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
}

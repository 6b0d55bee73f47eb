#include "gui/windows/hdrrawdevelopmentwindow.h"

HDRRAWDevelopmentWindow *g_pRAWDevelopment = nullptr;

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
}

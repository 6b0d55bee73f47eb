#include "gui/windows/hdrrawdevelopmentwindow.h"

HDRRAWDevelopmentWindow *g_pRAWDevelopment = nullptr;

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    g_pRAWDevelopment = this;
}

HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow()
{
    if (g_pRAWDevelopment == this)
        g_pRAWDevelopment = nullptr;
}

#include "gui/main/hdroptionswindow.h"

HDROptionsWindow *g_pOptionsWindow = nullptr;

HDROptionsWindow::HDROptionsWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    g_pOptionsWindow = this;
}

HDROptionsWindow::~HDROptionsWindow()
{
    if (g_pOptionsWindow == this)
        g_pOptionsWindow = nullptr;
}

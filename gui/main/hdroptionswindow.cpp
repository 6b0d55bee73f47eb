#include "gui/main/hdroptionswindow.h"

HDROptionsWindow *g_pOptionsWindow = nullptr;

HDROptionsWindow::HDROptionsWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
}

QString HDROptionsWindow::GetPath(EPaths) const
{
    return QString();
}

#include "gui/view/hdrcropwindow.h"

CCropWindow::CCropWindow(QWidget *parent)
    : QDialog(parent)
{
}

void CCropWindow::Reset() {}

void CCropWindow::Show(SCropResult &result)
{
    result.Reset();
    result.m_bCancelled = false;
}

#include "gui/view/hdrcropwindow.h"

CCropWindow::CCropWindow(QWidget *parent)
    : QDialog(parent)
{
}

void CCropWindow::Reset() {}

#include "hdrmainwindow.h"

void HDRMainWindow::CalcWebAnim(bool, int, int, int, int, int, int, int, QString, QString) {}

void HDRMainWindow::CalcVideoAnim(bool, int, int, int, int, int, int, int, QString, QString) {}

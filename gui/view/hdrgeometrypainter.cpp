#include "gui/view/hdrgeometrypainter.h"

CGeometryPainter::CGeometryPainter(QWidget *parent)
    : QDialog(parent)
{
}

void CGeometryPainter::Refresh() {}

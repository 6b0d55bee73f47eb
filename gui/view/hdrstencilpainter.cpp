#include "gui/view/hdrstencilpainter.h"

CStencilPainter::CStencilPainter(QWidget *parent)
    : QDialog(parent)
{
}

void CStencilPainter::Clear() {}

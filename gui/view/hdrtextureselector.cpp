#include "gui/view/hdrtextureselector.h"

CTextureSelector::CTextureSelector(QWidget *parent)
    : QDialog(parent)
{
}

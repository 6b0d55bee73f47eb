#include "gui/view/hdrtextureselector.h"

#include "gui/base/hdrslider.h"

CTextureSelector::CTextureSelector(QWidget *parent)
    : QDialog(parent)
{
}

int CTextureSelector::Show(const HDRSlider *slider)
{
    // Until the thumbnails are drawn there is no choice to offer.
    return slider ? slider->GetValueInt() : -1;
}

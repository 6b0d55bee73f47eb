#include "gui/windows/hdrpanoramaview.h"

HDRPanoramaView::HDRPanoramaView(QWidget *parent)
    : HDRInfoDialog(parent)
{
}

void HDRPanoramaView::resetClicked() {}

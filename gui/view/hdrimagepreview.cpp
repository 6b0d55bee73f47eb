#include "gui/view/hdrimagepreview.h"

HDRImagePreview *g_pHDRImagePreview = nullptr;

HDRImagePreview::HDRImagePreview(QWidget *parent, QToolBar *imageToolBar, QToolBar *)
    : QWidget(parent)
    , m_pImageToolBar(imageToolBar)
{
}

void HDRImagePreview::SetPixmap(const QPixmap &pixmap)
{
    m_Pixmap = pixmap;
}

void HDRImagePreview::Clear()
{
    m_Pixmap = QPixmap();
}

void HDRImagePreview::SetRefreshButtonEnabled(bool enabled)
{
    m_bRefreshButtonEnabled = enabled;
}

void HDRImagePreview::updateFrameColor(bool ambient)
{
    m_bFrameColorAmbient = ambient;
}

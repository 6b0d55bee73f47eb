#include "gui/main/hdrpixmapcreator.h"

#include "gui/main/hdrmainwindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

HDRPixmapCreator::HDRPixmapCreator(QImage *image)
{
    Create(image);
}

void HDRPixmapCreator::Create(QImage *newImage)
{
    image = newImage;
    pixmap = QPixmap();
    if (!image)
        return;
    if (g_pHDRMainWindow) {
        g_pHDRMainWindow->CreatePixmapThreadSafe(this);
        return;
    }
    // Without a main window only the GUI thread can convert; another thread
    // gets a null pixmap.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        pixmap = QPixmap::fromImage(*image);
}

#pragma once
// The one way from a QImage to a QPixmap, from any thread: pixmaps may only
// be made in the GUI thread, so a creator made in another thread has the main
// window convert the picture there and waits for it.

#include <QPixmap>

class QImage;

class HDRPixmapCreator
{
public:
    // Empty: null image and pixmap until Create.
    HDRPixmapCreator() = default;
    // Converts at once; pixmap holds the result when the constructor returns.
    // The image stays the caller's and must live until then.
    explicit HDRPixmapCreator(QImage *image);

    void Create(QImage *image);

    QImage *image = nullptr;
    QPixmap pixmap;
};

// Identification and decode of picture files through FreeImage.

#include "model/picturefile.h"

#include <QFile>

FREE_IMAGE_FORMAT CPictureFile::Identify(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(name.constData());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return FIF_UNKNOWN;
    return format;
}

FIBITMAP *CPictureFile::Decode(const QString &path, FREE_IMAGE_FORMAT format, int flags)
{
    return FreeImage_Load(format, QFile::encodeName(path).constData(), flags);
}

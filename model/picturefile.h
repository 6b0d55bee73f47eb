#pragma once
// Every read of a picture file by FreeImage passes through these two calls:
// what the file is, and its decode. They are the one place where the program
// hands a file to FreeImage's decoders, so they can be moved out of the
// program's process behind the same signatures. Paths reach FreeImage in the
// file system's encoding (QFile::encodeName), so non-ASCII names load.

#include <FreeImage.h>
#include <QString>

class CPictureFile
{
public:
    // The format from the file's contents, else from its name; FIF_UNKNOWN
    // when neither is known or FreeImage cannot read that format.
    static FREE_IMAGE_FORMAT Identify(const QString &path);
    // The decoded picture in the given format with FreeImage's load flags;
    // null when the decode fails. The caller unloads it.
    static FIBITMAP *Decode(const QString &path, FREE_IMAGE_FORMAT format, int flags);
};

#pragma once
// Metadata mends of result files that FreeImage writes.

#include <FreeImage.h>
#include <QByteArray>

class CFileWriter;

// FreeImage hands libtiff the IPTC block's length in 32-bit words while
// libtiff counts bytes for that tag, so a TIFF file keeps only the block's
// first quarter, and FreeImage reading it back takes four times the stored
// bytes. This points the IPTC entry of the encoded file at the whole block of
// the bitmap's IPTC tags, appended as 32-bit words, which both read
// correctly. Files without that entry stay as they are.
void MendTiffIptc(QByteArray &file, FIBITMAP *bitmap);
// The same mend of a file being written: the same bytes as the mend of the
// whole file in memory. False when the file could not be read or written.
bool MendTiffIptc(CFileWriter &file, FIBITMAP *bitmap);

// Orientation "upright" in the bitmap's Exif tags and in its raw Exif block
// (which the JPEG writer stores as it is), where they hold one: for pixels
// that were turned upright already.
void SetUprightOrientation(FIBITMAP *bitmap);

#pragma once
// The single writer of finished pictures: an RGB16 picture, optionally cut to
// a crop with a caption burnt in, is converted to the bit depth of the format
// its path's ending selects and written through FreeImage with the metadata
// of the picture it was made from, 300 dpi and the program's two IPTC tags.
// Every step is reported to progress category 4. Every format is encoded
// straight into a temporary file beside the target, renamed over it only
// when all of it reached the disk: a failed write (a full disk, a read-only
// folder) or encoding is reported and leaves an existing file byte for byte
// as it was.
//
// Callable from any thread; the caller makes sure no other multi-threaded
// engine operation runs meanwhile (the conversions and the caption shadow use
// the task pool).

#include "model/cropdata.h"

#include <FreeImage.h>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

// Lays out a caption as the crop window previews it: white text on the
// painter's whole device, which is as large as the crop (or a fraction of it
// for very large crops).
class ICaptionPainter
{
public:
    virtual ~ICaptionPainter() = default;
    virtual void DrawText(QPainter &painter, const SCropData &crop) const = 0;
};

// The nine result formats fall into four conversions.
enum EResultDepth {
    RESULT_DEPTH_8BIT_RGBA, // 8-bit B, G, R, alpha 255
    RESULT_DEPTH_8BIT_RGB,  // 8-bit B, G, R
    RESULT_DEPTH_16BIT,     // RGB16 unchanged
    RESULT_DEPTH_FLOAT,     // floats, HDR gamma applied or re-fused
};

struct SResultFormat
{
    FREE_IMAGE_FORMAT m_eFormat = FIF_UNKNOWN;
    EResultDepth m_eDepth = RESULT_DEPTH_16BIT;
    int m_iSaveFlags = 0;
    // The untranslated message text, context "HDRMainWindow".
    const char *m_pszMessage = nullptr;
    // Where the file goes: the path; for ".tif32" with every ".tif32" turned
    // into ".tif".
    QString m_strFilePath;
};

class CResultWriter
{
public:
    // The format that the path's last characters select, compared
    // case-sensitively in the writer's order; quality gives the JPEG flags.
    static std::optional<SResultFormat> FormatOf(const QString &path, int quality);

    // Writes the width x height RGB16 buffer to path; true when the file was
    // written. isHdrResult marks the series' merged result: the floating-point
    // formats then fuse the series' picture afresh when it fits (no crop, an
    // active picture, the buffer at the series' working size). The file
    // receives the metadata of sourceFile when that can be read. crop (may be
    // null) cuts and captions the picture; captions are laid out by painter
    // (without one, a crop carries no caption). A 16-bit file of an even
    // width is written from the buffer itself, turned upside down meanwhile
    // and turned back before the return: no other thread may read the buffer
    // while it is saved.
    static bool SaveImageFile(const QString &path, uint16_t *buffer, int quality, bool isHdrResult, int width,
                              int height, const QString &sourceFile, const SCropData *crop,
                              const ICaptionPainter *painter = nullptr);

    // Writes a filled bitmap to path as the format of its ending selects (quality
    // 100), with the metadata, 300 dpi and tags of sourceFile when that can be
    // read; reports to category 4 like SaveImageFile. False when not written.
    static bool SaveBitmap(FIBITMAP *bitmap, const QString &path, const QString &sourceFile);

    // The program's name and version as IPTC tags "OriginatingProgram" and
    // "ProgramVersion".
    static void add_tags(FIBITMAP *bitmap);
    // An ASCII tag (its terminating zero counted) stored in the model under
    // key, replacing one of that key. Nothing for null arguments.
    static void add_tag(FREE_IMAGE_MDMODEL model, FIBITMAP *bitmap, const char *key, const char *value);
    // Both resolutions to dpi / 0.0254 dots per metre, truncated (300 dpi:
    // 11811). Nothing for a null bitmap or a dpi below 1.
    static void SetFreeImageDpi(FIBITMAP *bitmap, int dpi);

    // "Dateifehler: <path> konnte nicht erstellt werden", translated.
    static QString FileErrorText(const QString &path);

    // Test seam: the bytes one encoding may take, as if no more could be
    // kept; a negative value (the default) sets no limit.
    static void SetEncodeRoom(qint64 bytes);
};

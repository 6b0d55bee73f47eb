#pragma once
// Every read of a picture file by FreeImage passes through these calls: what
// the file is, and its decode. FreeImage crashes, aborts or runs away on
// malformed files, so it never reads them in the program's own process: the
// decoder executable beside the program does, under limits (address space,
// CPU and wall time), and hands the bitmap with its metadata back through
// shared memory. Everything after the decode runs as if FreeImage had read
// the file here. Paths reach FreeImage in the file system's encoding
// (QFile::encodeName), so non-ASCII names load.

#include <FreeImage.h>
#include <QString>

#include <cstdint>

class CPictureFile
{
public:
    enum EResult {
        RESULT_READ,       // identified (the format may be unknown) or decoded
        RESULT_UNREADABLE, // FreeImage read nothing: a damaged file
        RESULT_NOT_A_FILE, // missing, or a folder, FIFO or device
        RESULT_REFUSED,    // the declared size is above the largest picture
        RESULT_LIMIT,      // memory, CPU time or wall time ran out
        RESULT_CRASHED,    // FreeImage crashed or aborted in the decoder
        RESULT_CANCELLED,  // the user cancelled; the decoder was stopped
        RESULT_NO_DECODER, // the decoder executable is missing
    };

    struct SRead
    {
        EResult m_eResult = RESULT_UNREADABLE;
        FREE_IMAGE_FORMAT m_eFormat = FIF_UNKNOWN;
        // The decoded picture; the caller unloads it.
        FIBITMAP *m_pBitmap = nullptr;
        // FreeImage's notes on a truncated or damaged file that still
        // decoded: the missing part is filled in.
        QString m_strDamage;

        // The decoder died, ran past a limit or refused the file: the file
        // is not a picture the program can open.
        bool IsFenceFailure() const;
    };

    struct SLimits
    {
        // The largest pixel count a file may declare.
        uint64_t m_uMaxPixels = 0;
        // Address space one decode may take beside the decoder itself.
        uint64_t m_uMemoryBytes = 0;
        int m_iCpuSeconds = 0;
        int m_iWallMilliseconds = 0;
    };

    // The format from the file's contents, else from its name; FIF_UNKNOWN
    // when neither is known, FreeImage cannot read that format or the file
    // cannot be examined.
    static FREE_IMAGE_FORMAT Identify(const QString &path);
    // The decoded picture in the given format with FreeImage's load flags;
    // null when the decode fails. The caller unloads it. With
    // FIF_LOAD_NOPIXELS a reader that has a header-only load hands over the
    // description and metadata without pixels; the others read the whole
    // picture.
    static FIBITMAP *Decode(const QString &path, FREE_IMAGE_FORMAT format, int flags);
    // The same with how the read ended.
    static SRead IdentifyFile(const QString &path);
    static SRead DecodeFile(const QString &path, FREE_IMAGE_FORMAT format, int flags);
    // The same, but the bitmap shows its pixels in a full-size block of the
    // pool, read from the decoder's answer straight into it: it must be
    // given back with Unload, never with FreeImage_Unload alone (which would
    // lose the block).
    static SRead DecodeFileInPlace(const QString &path, FREE_IMAGE_FORMAT format, int flags);
    // The loader's open: the format as IdentifyFile finds it and, in the same
    // decoder start, the picture as DecodeFileInPlace reads it with the
    // loader's flags for that format (DEC_LoaderFlags). m_eFormat is
    // FIF_UNKNOWN where IdentifyFile's would be.
    static SRead OpenFileInPlace(const QString &path);
    // A result's metadata source in one decoder start: the format as
    // IdentifyFile finds it and the bitmap as DecodeFile reads it with
    // FIF_LOAD_NOPIXELS (RAW_PREVIEW for a camera RAW file). No bitmap
    // where either of those two would give none.
    static SRead ReadMetadata(const QString &path);
    // A picture's Exif tables' source in one decoder start: the format as
    // IdentifyFile finds it and, only for a format whose tables are shown
    // (JPEG, TIFF, PNG, GIF, camera RAW), the bitmap as ReadMetadata reads
    // it; no bitmap for any other format.
    static SRead ReadExif(const QString &path);
    // Gives back a decoded bitmap of either kind; null does nothing.
    static void Unload(FIBITMAP *bitmap);
    // Bitmaps of DecodeFileInPlace not yet given back.
    static int BitmapsInPlace();

    // <Contents>/bin/varnelo-decoder beside the program (and beside the
    // Contents folder's tests and benchmarks).
    static QString DecoderPath();
    static bool DecoderAvailable();

    // The largest picture of the engine (the largest RGB16 buffer the
    // program addresses), address space for twice the engine's largest
    // computed picture (beside the decoder's own working room), 60 s wall
    // time and 60 s of CPU time per core (LibRaw develops on every core).
    static SLimits DefaultLimits();
    static SLimits Limits();
    // Tests shorten the limits and point at another decoder; a null override
    // or an empty path restores the default.
    static void SetLimits(const SLimits *limits);
    static void SetDecoderPath(const QString &path);
};

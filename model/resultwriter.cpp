// Result file writer: crop and caption, conversion per format, metadata and
// the write through a temporary file.

#include "model/resultwriter.h"

#include "model/exposureseries.h"
#include "model/modelmemory.h"
#include "model/picturefile.h"
#include "model/progressreport.h"
#include "model/resultmetadata.h"

#include "engine/MP_calc.h"
#include "engine/MP_hdrdata.h"
#include "engine/imaging/convert.h"
#include "engine/imaging/cropview.h"
#include "engine/imaging/fusion.h"

#include "platform/filewrite.h"
#include "platform/log.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr unsigned int kCategory = 4;
const char *const kContext = "HDRMainWindow";
// The largest side the caption is rendered at; larger crops scale it up.
constexpr int kMaxCaptionSide = 16383;
// Darkening of the caption box per pass, in 1/256.
constexpr int kBoxFactor = 240;
constexpr int kBoxPasses = 4;
// Caption over picture: 180/256 white, 76/256 picture.
constexpr int kCaptionWeight = 180;
constexpr int kPictureWeight = 76;

// The category's progress through the save's steps: crop and caption,
// the source's metadata, the fill of the bitmap, the encoding into the file
// (as its bytes come) and the commit.
constexpr float kCropEnd = 0.15f;
constexpr int kCropSteps = 5;
constexpr float kSourceEnd = 0.2f;
constexpr float kFillEnd = 0.5f;
constexpr float kEncodeEnd = 0.95f;
constexpr int kEncodeReports = 20;

void reportProgress(float progress)
{
    CProgressReport::AddMessage(kCategory, progress);
}

void reportCropStep(int done)
{
    reportProgress(kCropEnd * static_cast<float>(done) / kCropSteps);
}

// Texts held in tables. A literal text names its context where it is used
// wherever lupdate would take another class for it.
QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<uint16_t, FreeDeleter>;

struct BitmapDeleter
{
    void operator()(FIBITMAP *b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

size_t pixelBytes(int width, int height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 3 * sizeof(uint16_t);
}

int elapsedMs(double start)
{
    return static_cast<int>(MP_UI_CalcTimeDifference(start));
}

// ---- Crop and caption ----------------------------------------------------------

// The picture the writer goes on with: the caller's buffer, or the crop.
struct SPicture
{
    uint16_t *m_pBuffer = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// The crop's working buffers; freed with the call whatever happened.
struct SCropBuffers
{
    MallocBuffer m_Mask; // crop size, becomes the saved picture
    MallocBuffer m_Work; // copy of the whole input
};

// Text pixels of the mask in picture coordinates, edges inclusive.
struct STextBox
{
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    bool bEmpty = true;
};

uint16_t *pixelAt(uint16_t *buffer, int width, int x, int y)
{
    return buffer + (static_cast<int64_t>(y) * width + x) * 3;
}

// Widens the box by the text pixels u0..u1 of the crop's row v.
void addTextRow(STextBox &box, int u0, int u1, int v, const SCropPixels &p)
{
    const int y = v + p.m_iTop;
    if (box.bEmpty) {
        box = STextBox{u0 + p.m_iLeft, u1 + p.m_iLeft, y, y, false};
        return;
    }
    box.x0 = std::min(box.x0, u0 + p.m_iLeft);
    box.x1 = std::max(box.x1, u1 + p.m_iLeft);
    box.y1 = y;
}

// The caption rendered white on black into the mask (as large as the crop):
// at most kMaxCaptionSide a side, read back by nearest neighbour. Gives the
// smallest rectangle of the text pixels in picture coordinates, found as they
// are marked, so the mask is never scanned for it.
STextBox renderCaption(uint16_t *mask, const SCropPixels &p, const SCropData &crop, const ICaptionPainter *painter)
{
    const double start = MP_UI_GetActualTime();
    const int cw = p.Width();
    const int ch = p.Height();
    STextBox box{p.m_iRight, p.m_iLeft, p.m_iBottom, p.m_iTop, true};
    int w = cw;
    int h = ch;
    int factor = 1;
    while (w > kMaxCaptionSide || h > kMaxCaptionSide) {
        w /= 2;
        h /= 2;
        factor *= 2;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    PL_Log("QImage scaling Faktor: %d - %d,%d", factor, w, h);
    QImage image(w, h, QImage::Format_RGB32);
    if (!image.isNull()) {
        image.fill(Qt::black);
        if (painter) {
            QPainter painting(&image);
            painter->DrawText(painting, crop);
        }
        std::vector<int> column(static_cast<size_t>(cw));
        for (int x = 0; x < cw; ++x)
            column[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * w / cw);
        for (int y = 0; y < ch; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(
                static_cast<int>(static_cast<int64_t>(y) * h / ch)));
            int first = -1;
            int last = -1;
            for (int x = 0; x < cw; ++x) {
                if ((line[column[static_cast<size_t>(x)]] & 0xffffffu) == 0)
                    continue;
                std::fill_n(pixelAt(mask, cw, x, y), 3, uint16_t{65535});
                first = first < 0 ? x : first;
                last = x;
            }
            if (first >= 0)
                addTextRow(box, first, last, y, p);
        }
    }
    PL_LogLine("CropData.strText=" + crop.m_strText.toStdString());
    PL_Log("%d ms - Paint subtitle to QImage", elapsedMs(start));
    PL_Log("(%d,%d)-(%d,%d)", box.x0, box.y0, box.x1, box.y1);
    return box;
}

// Four passes that darken the box around the text and widen it by a pixel,
// so the centre darkens four times and the edge fades out.
void paintCaptionBox(uint16_t *work, int width, const STextBox &text, const SCropPixels &p)
{
    const double start = MP_UI_GetActualTime();
    const int pad = std::max(static_cast<int>(MP_pow(static_cast<float>((text.y1 - text.y0) / 6), 0.8f)) + 1, 2);
    int bx0 = text.x0 - pad;
    int bx1 = text.x1 + pad;
    int by0 = text.y0 - pad;
    int by1 = text.y1 + pad;
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        bx0 = std::max(bx0, p.m_iLeft);
        by0 = std::max(by0, p.m_iTop);
        if (bx1 >= p.m_iRight)
            bx1 = p.m_iRight - 1;
        if (by1 >= p.m_iBottom)
            by1 = p.m_iBottom - 1;
        for (int y = by0; y < by1; ++y)
            for (int x = bx0; x < bx1; ++x) {
                uint16_t *px = pixelAt(work, width, x, y);
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint16_t>((px[c] * kBoxFactor) >> 8);
            }
        --bx0;
        --by0;
        ++bx1;
        ++by1;
    }
    PL_Log("%d ms - Paint Text Background", elapsedMs(start));
}

// The crop of the working copy into the mask; caption pixels lay 70 % white
// over the picture.
void copyCrop(uint16_t *mask, const uint16_t *work, int width, const SCropPixels &p)
{
    const double start = MP_UI_GetActualTime();
    for (int v = 0; v < p.Height(); ++v) {
        for (int u = 0; u < p.Width(); ++u) {
            uint16_t *m = pixelAt(mask, p.Width(), u, v);
            const uint16_t *w = work + (static_cast<int64_t>(v + p.m_iTop) * width + u + p.m_iLeft) * 3;
            const bool caption = m[0] != 0;
            for (int c = 0; c < 3; ++c)
                m[c] = caption ? static_cast<uint16_t>((w[c] * kPictureWeight + m[c] * kCaptionWeight) >> 8) : w[c];
        }
    }
    PL_Log("%d ms - Copy Text to Image", elapsedMs(start));
}


// Cuts the crop from the picture and burns its caption in; the picture then
// is the crop. Without a usable crop the picture stays whole.
void applyCrop(SPicture &picture, const SCropData &crop, const ICaptionPainter *painter, SCropBuffers &buffers)
{
    const SCropPixels p = CropPixels(crop, picture.m_iWidth, picture.m_iHeight);
    const int cw = p.Width();
    const int ch = p.Height();
    if (cw < 1 || ch < 1)
        return;
    buffers.m_Mask.reset(static_cast<uint16_t *>(std::calloc(static_cast<size_t>(cw) * ch * 3, sizeof(uint16_t))));
    buffers.m_Work.reset(static_cast<uint16_t *>(std::malloc(pixelBytes(picture.m_iWidth, picture.m_iHeight))));
    if (!buffers.m_Mask || !buffers.m_Work) {
        CProgressReport::AddMessage(
            kCategory,
            QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar."),
            0);
        buffers = SCropBuffers();
        return;
    }
    uint16_t *mask = buffers.m_Mask.get();
    uint16_t *work = buffers.m_Work.get();
    std::memcpy(work, picture.m_pBuffer, pixelBytes(picture.m_iWidth, picture.m_iHeight));
    reportCropStep(1);
    const bool caption = !crop.m_strText.isEmpty();
    const STextBox text = caption ? renderCaption(mask, p, crop, painter) : STextBox{};
    reportCropStep(2);
    PL_Log("Crop Dimension: %d,%d to %d,%d", picture.m_iWidth, picture.m_iHeight, cw, ch);
    if (caption) {
        reportCropStep(3);
        const double start = MP_UI_GetActualTime();
        MP_UI_calcCropViewShadowedText(work, mask, picture.m_iWidth, cw, ch, text.x0, text.x1, text.y0, text.y1,
                                       p.m_iLeft, p.m_iRight, p.m_iTop, p.m_iBottom);
        PL_Log("%d ms - Paint Text Shadows", elapsedMs(start));
        // A caption that painted nothing has no box to frame.
        if (crop.m_bCaptionBackground && !text.bEmpty)
            paintCaptionBox(work, picture.m_iWidth, text, p);
    }
    reportCropStep(4);
    copyCrop(mask, work, picture.m_iWidth, p);
    reportCropStep(kCropSteps);
    picture = SPicture{mask, cw, ch};
}

// ---- Source picture ------------------------------------------------------------

// The picture whose metadata the file receives, read by the decoder process;
// no bitmap when there is none or it cannot be read.
struct SSource
{
    Bitmap m_Bitmap;
    FREE_IMAGE_FORMAT m_eFormat = FIF_UNKNOWN;
};

SSource loadSource(const QString &sourceFile)
{
    if (sourceFile.isEmpty())
        return {};
    const FREE_IMAGE_FORMAT format = CPictureFile::Identify(sourceFile);
    if (format == FIF_UNKNOWN)
        return {};
    // Only its metadata is cloned: FreeImage's header-only load gives the
    // same tags without decoding the picture.
    Bitmap source(CPictureFile::Decode(sourceFile, format, format == FIF_RAW ? RAW_PREVIEW : FIF_LOAD_NOPIXELS));
    if (!source)
        return {};
    PL_LogLine("Load Master to CloneMetaData: " + sourceFile.toStdString());
    const FIICCPROFILE *icc = FreeImage_GetICCProfile(source.get());
    if (icc && icc->size > 0)
        PL_Log("ICC Profile in %s -> Size: %ld", sourceFile.toUtf8().constData(), static_cast<long>(icc->size));
    return {std::move(source), format};
}

// ---- Conversions -----------------------------------------------------------------

// Progress about twenty times per picture: the fill runs in blocks of scan
// lines, each spread over the task pool, with the report for its first line
// before it.
template <typename Fill> void fillInBlocks(const SPicture &p, Fill fill)
{
    const int step = p.m_iHeight / 20 + 1;
    for (int first = 0; first < p.m_iHeight; first += step) {
        reportProgress(kSourceEnd
                       + static_cast<float>(first) / static_cast<float>(p.m_iHeight) * (kFillEnd - kSourceEnd));
        fill(first, std::min(first + step, p.m_iHeight));
    }
}

// High bytes as B, G, R (and alpha 255 with 4 bytes per pixel).
void fill8(FIBITMAP *bitmap, const SPicture &p)
{
    fillInBlocks(p, [&](int first, int end) {
        MP_own_FreeImage_tobitmap(p.m_iWidth, p.m_iHeight, bitmap, p.m_pBuffer, first, end);
    });
}

void fill16(FIBITMAP *bitmap, const SPicture &p)
{
    fillInBlocks(p, [&](int first, int end) {
        MP_own_FreeImage_torgb16(p.m_iWidth, p.m_iHeight, bitmap, p.m_pBuffer, first, end);
    });
}

// The series' one active picture when the buffer is the merged result at the
// series' working size; -1 when the result cannot be fused again.
int refusablePicture(const SPicture &p, bool isHdrResult, const SCropData *crop)
{
    const CExposureSeries *series = g_pExposureSeries;
    if (!isHdrResult || crop || !series || p.m_iWidth != series->CurrentWidth()
        || p.m_iHeight != series->CurrentHeight())
        return -1;
    for (int i = 0; i < series->GetCount(); ++i) {
        const CExposure *e = series->m_vecExposures[i];
        if (e && e->m_bActive && e->CurrentWidth() == p.m_iWidth && e->CurrentHeight() == p.m_iHeight
            && series->GetExposureBuffer(i) && series->GetAWeightBuffer(i) && series->GetMWeightBuffer(i))
            return i;
    }
    return -1;
}

// The series' picture fused afresh into the float bitmap.
void refuse(FIBITMAP *bitmap, int index, int height)
{
    const CExposureSeries *series = g_pExposureSeries;
    MP_HDR_DATA data{};
    data.width = series->CurrentWidth();
    data.height = series->CurrentHeight();
    data.exposure[0] = series->GetExposureBuffer(index);
    data.weightmap[0] = series->GetAWeightBuffer(index);
    data.manualweightmap[0] = series->GetMWeightBuffer(index);
    data.luminance[0] = series->m_vecExposures[index]->m_fAverageLuminance;
    data.master = data.exposure[0];
    data.floatbitmap = bitmap;
    MP_UI_calcHDRfusionf32toFiBitmap(&data, 0, height, static_cast<int>(kCategory));
}

void fillBitmap(FIBITMAP *bitmap, const SResultFormat &format, const SPicture &p, bool isHdrResult,
                const SCropData *crop)
{
    switch (format.m_eDepth) {
    case RESULT_DEPTH_8BIT_RGBA:
    case RESULT_DEPTH_8BIT_RGB:
        fill8(bitmap, p);
        break;
    case RESULT_DEPTH_16BIT:
        fill16(bitmap, p);
        break;
    case RESULT_DEPTH_FLOAT: {
        const int index = refusablePicture(p, isHdrResult, crop);
        if (index >= 0)
            refuse(bitmap, index, p.m_iHeight);
        else
            MP_own_FreeImage_torgbf(p.m_iWidth, p.m_iHeight, bitmap, p.m_pBuffer);
        break;
    }
    }
}

// The bitmap the file is written from. Every picture wraps pixels of its
// own: the 8- and 16-bit fills write them completely on the task pool
// (FreeImage would first clear them in one thread), the float ones start
// from zeros cleared on several cores.
// Its pixels are a full-size block kept from one save to the next, whose
// pages are then touched already.
struct SKeptPixels
{
    SKeptPixels() = default;
    SKeptPixels(SKeptPixels &&other) noexcept
        : m_pBlock(std::exchange(other.m_pBlock, nullptr)), m_uBytes(std::exchange(other.m_uBytes, 0))
    {
    }
    SKeptPixels &operator=(SKeptPixels &&) = delete;
    ~SKeptPixels() { PL_GiveBackBlock(m_pBlock, m_uBytes); }
    bool Take(size_t bytes)
    {
        m_pBlock = PL_TakeBlock(bytes);
        m_uBytes = bytes;
        return m_pBlock != nullptr;
    }
    // Zeros, for a fill that may leave pixels unwritten: a kept block
    // cleared on several cores, else the system's zeroed pages.
    bool TakeCleared(size_t bytes)
    {
        m_pBlock = PL_TakeKeptBlock(bytes);
        if (m_pBlock) {
            CModelMemory::Clear(m_pBlock, bytes);
        } else {
            m_pBlock = std::calloc(1, bytes);
            PL_AdviseHugePages(m_pBlock, bytes);
        }
        m_uBytes = bytes;
        return m_pBlock != nullptr;
    }
    void *m_pBlock = nullptr;
    size_t m_uBytes = 0;
};

struct SResultBitmap
{
    SKeptPixels m_Pixels; // outlives the bitmap that wraps it
    Bitmap m_Bitmap;
};

size_t bitmapPitch(int bpp, const SPicture &p)
{
    return ((static_cast<size_t>(p.m_iWidth) * static_cast<size_t>(bpp) + 31) / 32) * 4;
}

// A bitmap that shows pixels it does not own.
Bitmap wrapPixels(void *pixels, FREE_IMAGE_TYPE type, int bpp, const SPicture &p, size_t pitch)
{
    Bitmap bitmap(FreeImage_ConvertFromRawBitsEx(FALSE, static_cast<BYTE *>(pixels), type, p.m_iWidth, p.m_iHeight,
                                                 static_cast<int>(pitch), static_cast<unsigned>(bpp), 0, 0, 0, FALSE));
    if (!bitmap || FreeImage_GetPitch(bitmap.get()) != pitch)
        return nullptr;
    return bitmap;
}

Bitmap wrappedBitmap(SKeptPixels &pixels, FREE_IMAGE_TYPE type, int bpp, const SPicture &p, bool cleared = false)
{
    const size_t pitch = bitmapPitch(bpp, p);
    if (pitch > UINT32_MAX / 2)
        return nullptr;
    const size_t bytes = pitch * static_cast<size_t>(p.m_iHeight);
    if (!(cleared ? pixels.TakeCleared(bytes) : pixels.Take(bytes)))
        return nullptr;
    return wrapPixels(pixels.m_pBlock, type, bpp, p, pitch);
}

// A 16-bit picture whose rows need no padding (an even width) is written
// from its own pixels: turned upside down in place its rows are, byte for
// byte, the scan lines the fill would copy, and no second full-size block is
// taken beside a picture that may be all the memory can hold.
bool writtenInPlace(const SResultFormat &format, const SPicture &p)
{
    const size_t pitch = bitmapPitch(48, p);
    return format.m_eDepth == RESULT_DEPTH_16BIT && p.m_iWidth > 0 && p.m_iHeight > 0
           && pitch == static_cast<size_t>(p.m_iWidth) * 6 && pitch <= UINT32_MAX / 2;
}

Bitmap pictureBitmap(const SPicture &p)
{
    return wrapPixels(p.m_pBuffer, FIT_RGB16, 48, p, bitmapPitch(48, p));
}

// The picture turned upside down for as long as it lives, with the fill's
// progress; turned back on every way out, so the caller's picture is as it
// was when the writer returns.
class CTurnedPicture
{
public:
    explicit CTurnedPicture(const SPicture &p) : m_Picture(p) { Turn(true); }
    ~CTurnedPicture() { Turn(false); }
    CTurnedPicture(const CTurnedPicture &) = delete;
    CTurnedPicture &operator=(const CTurnedPicture &) = delete;

private:
    void Turn(bool bReport) const
    {
        const int pairs = m_Picture.m_iHeight / 2;
        const int step = pairs / 20 + 1;
        for (int first = 0; first < pairs; first += step) {
            if (bReport)
                reportProgress(kSourceEnd
                               + static_cast<float>(first) / static_cast<float>(pairs) * (kFillEnd - kSourceEnd));
            MP_own_FreeImage_turnrgb16(m_Picture.m_iWidth, m_Picture.m_iHeight, m_Picture.m_pBuffer, first,
                                       std::min(first + step, pairs));
        }
    }

    const SPicture m_Picture;
};

// False, for the caller to return.
bool reportNoRoomToSave()
{
    CProgressReport::AddMessage(
        kCategory, QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar."),
        2, 1.0f);
    return false;
}

SResultBitmap allocate(const SResultFormat &format, const SPicture &p)
{
    SResultBitmap result;
    if (p.m_iWidth < 1 || p.m_iHeight < 1)
        return result;
    switch (format.m_eDepth) {
    case RESULT_DEPTH_8BIT_RGBA:
        result.m_Bitmap = wrappedBitmap(result.m_Pixels, FIT_BITMAP, 32, p);
        break;
    case RESULT_DEPTH_8BIT_RGB:
        result.m_Bitmap = wrappedBitmap(result.m_Pixels, FIT_BITMAP, 24, p);
        break;
    case RESULT_DEPTH_16BIT:
        result.m_Bitmap = wrappedBitmap(result.m_Pixels, FIT_RGB16, 48, p);
        break;
    case RESULT_DEPTH_FLOAT:
        // The fused result leaves its pixels as FreeImage's zeros when its
        // scratch is refused.
        result.m_Bitmap = wrappedBitmap(result.m_Pixels, FIT_RGBF, 96, p, true);
        break;
    }
    return result;
}

// ---- Encoding into the file --------------------------------------------------------------

// FreeImage's output: the temporary file beside the target, written as the
// encoder goes. It reaches its name only through the writer's commit, so a
// full disk or a failed encoding leaves an existing file as it was.
struct SFileSink
{
    explicit SFileSink(const QString &path, qint64 expected) : m_File(path), m_iExpected(std::max<qint64>(expected, 1))
    {
    }
    CFileWriter m_File;
    // Once a write could not be stored the encoding is lost: every later
    // write is dropped at once. It still reports its full count, since
    // OpenJPEG retries a write that stored nothing for ever.
    bool m_bFailed = false;
    // The bytes the encoding is expected to take, for the progress.
    qint64 m_iExpected;
    int m_iReported = 0;
};

std::atomic<qint64> s_iEncodeRoom{-1};

SFileSink *sinkOf(fi_handle handle)
{
    return static_cast<SFileSink *>(handle);
}

unsigned DLL_CALLCONV sinkRead(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    SFileSink *sink = sinkOf(handle);
    if (size == 0 || sink->m_bFailed)
        return 0;
    const qint64 start = sink->m_File.Position();
    const qint64 got = sink->m_File.Read(buffer, qint64(size) * count);
    const auto whole = static_cast<unsigned>(std::max<qint64>(got, 0) / size);
    sink->m_File.Seek(start + qint64(whole) * size);
    return whole;
}

// The progress moves with the bytes written, as far as their expected count.
void reportWritten(SFileSink &sink)
{
    const qint64 written = std::min(sink.m_File.Size(), sink.m_iExpected);
    const int step = static_cast<int>(written * kEncodeReports / sink.m_iExpected);
    if (step <= sink.m_iReported)
        return;
    sink.m_iReported = step;
    reportProgress(kFillEnd + (kEncodeEnd - kFillEnd) * float(step) / kEncodeReports);
}

unsigned DLL_CALLCONV sinkWrite(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    SFileSink *sink = sinkOf(handle);
    const qint64 bytes = static_cast<qint64>(size) * count;
    if (bytes == 0 || sink->m_bFailed)
        return count;
    const qint64 room = s_iEncodeRoom.load();
    if ((room >= 0 && sink->m_File.Position() + bytes > room) || !sink->m_File.Write(buffer, bytes)) {
        sink->m_bFailed = true;
        return 0;
    }
    reportWritten(*sink);
    return count;
}

int DLL_CALLCONV sinkSeek(fi_handle handle, long offset, int origin)
{
    SFileSink *sink = sinkOf(handle);
    qint64 base = 0;
    if (origin == SEEK_CUR)
        base = sink->m_File.Position();
    else if (origin == SEEK_END)
        base = sink->m_File.Size();
    return sink->m_File.Seek(base + offset) ? 0 : -1;
}

long DLL_CALLCONV sinkTell(fi_handle handle)
{
    return static_cast<long>(sinkOf(handle)->m_File.Position());
}

// What the file is expected to take: the pixels as they are, which an
// uncompressed TIFF holds and the other formats hold less of.
qint64 expectedBytes(FIBITMAP *bitmap)
{
    return qint64(FreeImage_GetPitch(bitmap)) * FreeImage_GetHeight(bitmap);
}

// The encoding goes straight into the temporary file; a TIFF's IPTC entry is
// mended there, then the file is committed in one checked step (size, sync,
// rename).
bool writeFile(FIBITMAP *bitmap, const SResultFormat &format)
{
    SFileSink sink(format.m_strFilePath, expectedBytes(bitmap));
    if (!sink.m_File.IsOpen())
        return false;
    FreeImageIO io{sinkRead, sinkWrite, sinkSeek, sinkTell};
    if (!FreeImage_SaveToHandle(format.m_eFormat, bitmap, &io, static_cast<fi_handle>(&sink), format.m_iSaveFlags)
        || sink.m_bFailed)
        return false;
    if (format.m_eFormat == FIF_TIFF && FreeImage_GetMetadataCount(FIMD_IPTC, bitmap) > 0
        && !MendTiffIptc(sink.m_File, bitmap))
        return false;
    reportProgress(kEncodeEnd);
    return sink.m_File.Commit();
}

void reportFileError(const QString &path)
{
    CProgressReport::AddMessage(kCategory, CResultWriter::FileErrorText(path), 2);
}

// The bitmap with metadata, written; reports the outcome.
bool saveBitmap(FIBITMAP *bitmap, const SResultFormat &format, const QString &path, const SSource &source)
{
    CProgressReport::AddMessage(kCategory, path + QStringLiteral(" ") + tr(format.m_pszMessage), 0, kFillEnd);
    if (source.m_Bitmap) {
        FreeImage_CloneMetadata(bitmap, source.m_Bitmap.get());
        // The loader turns JPEG pictures upright by their Exif orientation.
        if (source.m_eFormat == FIF_JPEG)
            SetUprightOrientation(bitmap);
        CResultWriter::SetFreeImageDpi(bitmap, 300);
        CResultWriter::add_tags(bitmap);
    }
    if (!writeFile(bitmap, format)) {
        reportFileError(path);
        return false;
    }
    CProgressReport::AddMessage(kCategory, QCoreApplication::translate("HDRMainWindow", "Speichern erfolgreich"), 0,
                                1.0f);
    return true;
}

struct SFormatRow
{
    const char *m_pszSuffix;
    FREE_IMAGE_FORMAT m_eFormat;
    EResultDepth m_eDepth;
    int m_iSaveFlags;
    const char *m_pszMessage;
};

// In the order the suffixes are tested.
constexpr SFormatRow kFormats[] = {
    {".tif", FIF_TIFF, RESULT_DEPTH_8BIT_RGBA, TIFF_NONE, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .tif gespeichert.")},
    {".jpg", FIF_JPEG, RESULT_DEPTH_8BIT_RGB, 0, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .jpg gespeichert.")},
    {".tiff", FIF_TIFF, RESULT_DEPTH_16BIT, TIFF_NONE, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .tiff gespeichert.")},
    {".png", FIF_PNG, RESULT_DEPTH_16BIT, PNG_Z_BEST_SPEED, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .png gespeichert.")},
    {".jp2", FIF_JP2, RESULT_DEPTH_16BIT, 0, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .jp2 gespeichert.")},
    {".hdr", FIF_HDR, RESULT_DEPTH_FLOAT, 0, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als HDR .hdr gespeichert.")},
    {".exr", FIF_EXR, RESULT_DEPTH_FLOAT, EXR_NONE, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als OpenEXR .exr gespeichert.")},
    {".tif32", FIF_TIFF, RESULT_DEPTH_FLOAT, TIFF_LZW, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .tif32 gespeichert.")},
    {".pfm", FIF_PFM, RESULT_DEPTH_FLOAT, 0, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .pfm gespeichert.")},
};

int jpegFlags(int quality)
{
    return quality >= 1 && quality <= 99 ? quality | JPEG_OPTIMIZE : JPEG_QUALITYSUPERB | JPEG_OPTIMIZE;
}

} // namespace

std::optional<SResultFormat> CResultWriter::FormatOf(const QString &path, int quality)
{
    for (const SFormatRow &row : kFormats) {
        if (!path.endsWith(QLatin1String(row.m_pszSuffix), Qt::CaseSensitive))
            continue;
        SResultFormat format;
        format.m_eFormat = row.m_eFormat;
        format.m_eDepth = row.m_eDepth;
        format.m_iSaveFlags = row.m_eFormat == FIF_JPEG ? jpegFlags(quality) : row.m_iSaveFlags;
        format.m_pszMessage = row.m_pszMessage;
        format.m_strFilePath = path;
        // Only a ".tif32" name is written under another one; a ".tif32" in a
        // folder of another format's path is part of that path.
        if (QLatin1String(row.m_pszSuffix) == QLatin1String(".tif32"))
            format.m_strFilePath.replace(QStringLiteral(".tif32"), QStringLiteral(".tif"), Qt::CaseInsensitive);
        return format;
    }
    return std::nullopt;
}

bool CResultWriter::SaveImageFile(const QString &path, uint16_t *buffer, int quality, bool isHdrResult, int width,
                                  int height, const QString &sourceFile, const SCropData *crop,
                                  const ICaptionPainter *painter)
{
    MP_ClearBuffer();
    const std::optional<SResultFormat> format = FormatOf(path, quality);
    // Without a format (".JPG", a name without extension) nothing can be
    // written; the user must not take that for a saved file.
    if (!format || !buffer) {
        reportFileError(path);
        return false;
    }
    SPicture picture{buffer, std::max(width, 0), std::max(height, 0)};
    SCropBuffers cropBuffers;
    if (!crop)
        PL_Log("CropData=NULL");
    else if (picture.m_iWidth > 0 && picture.m_iHeight > 0)
        applyCrop(picture, *crop, painter, cropBuffers);

    reportProgress(kCropEnd);
    const SSource source = loadSource(sourceFile);
    reportProgress(kSourceEnd);
    if (writtenInPlace(*format, picture)) {
        const Bitmap bitmap = pictureBitmap(picture);
        if (!bitmap)
            return reportNoRoomToSave();
        const CTurnedPicture turned(picture);
        return saveBitmap(bitmap.get(), *format, path, source);
    }
    const SResultBitmap bitmap = allocate(*format, picture);
    if (!bitmap.m_Bitmap)
        return reportNoRoomToSave();
    fillBitmap(bitmap.m_Bitmap.get(), *format, picture, isHdrResult, crop);
    return saveBitmap(bitmap.m_Bitmap.get(), *format, path, source);
}

bool CResultWriter::SaveBitmap(FIBITMAP *bitmap, const QString &path, const QString &sourceFile)
{
    const std::optional<SResultFormat> format = FormatOf(path, 100);
    if (!format || !bitmap) {
        reportFileError(path);
        return false;
    }
    return saveBitmap(bitmap, *format, path, loadSource(sourceFile));
}

void CResultWriter::SetEncodeRoom(qint64 bytes)
{
    s_iEncodeRoom.store(bytes < 0 ? -1 : bytes);
}

void CResultWriter::add_tags(FIBITMAP *bitmap)
{
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME VARNELO");
    const QString version = QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VARNELO VERSION_NORMAL"),
                                                        QCoreApplication::translate("Program", "V1.14.02132"));
    add_tag(FIMD_IPTC, bitmap, "OriginatingProgram", name.toUtf8().constData());
    add_tag(FIMD_IPTC, bitmap, "ProgramVersion", version.toUtf8().constData());
}

void CResultWriter::add_tag(FREE_IMAGE_MDMODEL model, FIBITMAP *bitmap, const char *key, const char *value)
{
    if (!bitmap || !key || !value)
        return;
    FITAG *tag = FreeImage_CreateTag();
    if (!tag)
        return;
    const DWORD length = static_cast<DWORD>(std::strlen(value) + 1);
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(model, bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

void CResultWriter::SetFreeImageDpi(FIBITMAP *bitmap, int dpi)
{
    if (!bitmap || dpi < 1)
        return;
    const unsigned dpm = static_cast<unsigned>(static_cast<float>(dpi) / 0.0254f);
    FreeImage_SetDotsPerMeterX(bitmap, dpm);
    FreeImage_SetDotsPerMeterY(bitmap, dpm);
}

QString CResultWriter::FileErrorText(const QString &path)
{
    return QCoreApplication::translate("HDRMainWindow", "Dateifehler:") + QStringLiteral(" ") + path +
           QStringLiteral(" ") + QCoreApplication::translate("HDRMainWindow", "konnte nicht erstellt werden");
}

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
#include "engine/kernelthreads.h"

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

// A full-size block of the platform's pool, given back with the call: the
// next save of that size takes pages that are touched already.
struct SKeptPixels
{
    SKeptPixels() = default;
    SKeptPixels(SKeptPixels &&other) noexcept
        : m_pBlock(std::exchange(other.m_pBlock, nullptr)), m_uBytes(std::exchange(other.m_uBytes, 0))
    {
    }
    SKeptPixels &operator=(SKeptPixels &&) = delete;
    ~SKeptPixels() { Release(); }
    void Release()
    {
        PL_GiveBackBlock(std::exchange(m_pBlock, nullptr), std::exchange(m_uBytes, 0));
    }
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
            m_pBlock = PL_AllocateZeroedBlock(bytes);
        }
        m_uBytes = bytes;
        return m_pBlock != nullptr;
    }
    uint16_t *Pixels() const { return static_cast<uint16_t *>(m_pBlock); }
    void *m_pBlock = nullptr;
    size_t m_uBytes = 0;
};


// ---- Crop and caption ----------------------------------------------------------

// The picture the writer goes on with: the caller's buffer, or the crop.
struct SPicture
{
    uint16_t *m_pBuffer = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// The crop's working buffers; given back with the call whatever happened.
// Each is written whole in row bands on the task pool before it is read, so
// none is cleared first and its fresh pages are touched on every core.
struct SCropBuffers
{
    SKeptPixels m_Mask; // crop size, becomes the saved picture
    SKeptPixels m_Work; // copy of the whole input, for a caption's shadow and box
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

// Runs the band task over rows on the task pool; every row is done on
// return, also under a cancel request.
void runRowBands(TaskFunc band, void *shared, int rows)
{
    MP_EngineLock lock;
    TaskFuncParams params;
    params.shared = shared;
    MP_RunEveryBand(band, params, rows, MP_idealThreadCount);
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

// The whole picture, copied in row bands.
struct SRowCopy
{
    const uint16_t *m_pSource;
    uint16_t *m_pTarget;
    int m_iWidth;
};

void copyRowsBand(TaskFuncParams task)
{
    const SRowCopy &c = *static_cast<const SRowCopy *>(task.shared);
    const size_t offset = static_cast<size_t>(task.y0) * c.m_iWidth * 3;
    std::memcpy(c.m_pTarget + offset, c.m_pSource + offset, pixelBytes(c.m_iWidth, task.y1 - task.y0));
}

// The caption's picture: opaque black (as QImage::fill(Qt::black) leaves
// RGB32), filled in row bands.
struct SCaptionFill
{
    QRgb *m_pPixels;
    int m_iWidth;
};

void fillBlackBand(TaskFuncParams task)
{
    const SCaptionFill &f = *static_cast<const SCaptionFill *>(task.shared);
    const int64_t width = f.m_iWidth;
    std::fill(f.m_pPixels + task.y0 * width, f.m_pPixels + task.y1 * width, qRgb(0, 0, 0));
}

// The text pixels of the caption's picture, a bit each (1: not black), row by
// row in words of 64 columns: all the mask needs of the picture, so the
// picture may lie in the mask's own block.
struct SCaptionBits
{
    const uchar *m_pImage;
    qsizetype m_iImageLine;
    int m_iImageWidth;
    uint64_t *m_pBits;
    int64_t m_iRowWords;
};

void markTextBand(TaskFuncParams task)
{
    const SCaptionBits &b = *static_cast<const SCaptionBits *>(task.shared);
    for (int y = task.y0; y < task.y1; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(b.m_pImage + static_cast<int64_t>(y) * b.m_iImageLine);
        uint64_t *bits = b.m_pBits + y * b.m_iRowWords;
        for (int64_t word = 0; word < b.m_iRowWords; ++word) {
            const int first = static_cast<int>(64 * word);
            const int count = std::min(b.m_iImageWidth - first, 64);
            // The flags a byte each first: that loop runs in vector lanes.
            uint8_t text[64] = {};
            for (int i = 0; i < count; ++i)
                text[i] = (line[first + i] & 0xffffffu) != 0;
            uint64_t value = 0;
            for (int i = 0; i < 64; ++i)
                value |= static_cast<uint64_t>(text[i]) << i;
            bits[word] = value;
        }
    }
}

// The mask read back from the caption's text bits, row by row: white where
// the picture is not black, 0 elsewhere (or everywhere without a picture),
// with the first and last text column of each row (-1 for none).
struct SCaptionRead
{
    const uint64_t *m_pBits; // null: no caption picture
    int64_t m_iRowWords;
    int m_iImageHeight;
    const int *m_pColumn;
    uint16_t *m_pMask;
    int m_iWidth;
    int m_iHeight;
    int *m_pFirst;
    int *m_pLast;
};

void readCaptionBand(TaskFuncParams task)
{
    const SCaptionRead &r = *static_cast<const SCaptionRead *>(task.shared);
    for (int y = task.y0; y < task.y1; ++y) {
        uint16_t *mask = pixelAt(r.m_pMask, r.m_iWidth, 0, y);
        int first = -1;
        int last = -1;
        const uint64_t *bits
            = r.m_pBits ? r.m_pBits + static_cast<int64_t>(y) * r.m_iImageHeight / r.m_iHeight * r.m_iRowWords
                        : nullptr;
        // Most rows hold no text: they are cleared at once.
        if (!bits || std::all_of(bits, bits + r.m_iRowWords, [](uint64_t word) { return word == 0; })) {
            std::fill_n(mask, static_cast<size_t>(r.m_iWidth) * 3, uint16_t{0});
        } else {
            for (int x = 0; x < r.m_iWidth; ++x) {
                const int column = r.m_pColumn[x];
                const bool text = (bits[column / 64] >> (column % 64) & 1u) != 0;
                std::fill_n(mask + static_cast<size_t>(x) * 3, 3, text ? uint16_t{65535} : uint16_t{0});
                if (text) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        r.m_pFirst[y] = first;
        r.m_pLast[y] = last;
    }
}

// The caption's picture over the given memory, black.
QImage blackCaptionImage(void *pixels, int w, int h)
{
    const qsizetype line = qsizetype(w) * 4;
    SCaptionFill fill{static_cast<QRgb *>(pixels), w};
    runRowBands(fillBlackBand, &fill, h);
    return QImage(static_cast<uchar *>(pixels), w, h, line, QImage::Format_RGB32);
}

// The text bits of the caption painted white on black, w x h, into the
// mask's memory (4 bytes a pixel of at most the crop's size where the mask
// has 6): the caption's picture takes no full-size block of its own. Null
// (no text) when there is no memory for the bits.
const uint64_t *captionBits(SKeptPixels &block, uint16_t *mask, int w, int h, int64_t rowWords,
                            const SCropData &crop, const ICaptionPainter *painter)
{
    if (!block.Take(static_cast<size_t>(rowWords) * static_cast<size_t>(h) * sizeof(uint64_t)))
        return nullptr;
    auto *bits = static_cast<uint64_t *>(block.m_pBlock);
    QImage image = blackCaptionImage(mask, w, h);
    if (painter) {
        QPainter painting(&image);
        painter->DrawText(painting, crop);
    }
    SCaptionBits mark{image.constBits(), image.bytesPerLine(), w, bits, rowWords};
    runRowBands(markTextBand, &mark, h);
    return bits;
}

// The first and last text column of each row of the crop (-1 for none),
// noted as the mask is read back, so the mask is never scanned again.
struct SCaptionRows
{
    std::vector<int> m_vecFirst;
    std::vector<int> m_vecLast;
};

// The caption rendered white on black into the mask (as large as the crop):
// at most kMaxCaptionSide a side, read back by nearest neighbour. Every mask
// pixel is written.
SCaptionRows renderCaption(uint16_t *mask, const SCropPixels &p, const SCropData &crop,
                           const ICaptionPainter *painter)
{
    const double start = MP_UI_GetActualTime();
    const int cw = p.Width();
    const int ch = p.Height();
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
    const int64_t rowWords = (w + 63) / 64;
    SKeptPixels bitsBlock;
    const uint64_t *bits = captionBits(bitsBlock, mask, w, h, rowWords, crop, painter);
    std::vector<int> column(static_cast<size_t>(cw));
    for (int x = 0; x < cw; ++x)
        column[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * w / cw);
    SCaptionRows rows{std::vector<int>(static_cast<size_t>(ch)), std::vector<int>(static_cast<size_t>(ch))};
    SCaptionRead read{bits, rowWords, h, column.data(), mask, cw, ch, rows.m_vecFirst.data(),
                      rows.m_vecLast.data()};
    runRowBands(readCaptionBand, &read, ch);
    PL_LogLine("CropData.strText=" + crop.m_strText.toStdString());
    PL_Log("%d ms - Paint subtitle to QImage", elapsedMs(start));
    return rows;
}

// The smallest rectangle of the text pixels in picture coordinates, from the
// rows' text columns; an empty mask gives x0 = R, x1 = L, y0 = B, y1 = T.
STextBox findTextBox(const SCaptionRows &rows, const SCropPixels &p)
{
    const double start = MP_UI_GetActualTime();
    STextBox box{p.m_iRight, p.m_iLeft, p.m_iBottom, p.m_iTop, true};
    for (size_t y = 0; y < rows.m_vecFirst.size(); ++y)
        if (rows.m_vecFirst[y] >= 0)
            addTextRow(box, rows.m_vecFirst[y], rows.m_vecLast[y], static_cast<int>(y), p);
    PL_Log("%d ms - Find minimum rectangle of Text", elapsedMs(start));
    PL_Log("(%d,%d)-(%d,%d)", box.x0, box.y0, box.x1, box.y1);
    return box;
}

// The caption box's four passes: each darkens its rectangle (columns and
// rows from x0/y0, ends exclusive) once more.
struct SBoxPasses
{
    uint16_t *m_pWork;
    int m_iWidth;
    int m_iX0[kBoxPasses];
    int m_iX1[kBoxPasses];
    int m_iY0[kBoxPasses];
    int m_iY1[kBoxPasses];
    int m_iTop; // the bands' row 0
};

// Every pixel sees its passes in their order, so bands of rows darken it as
// the passes over the whole box do.
void darkenBoxBand(TaskFuncParams task)
{
    const SBoxPasses &b = *static_cast<const SBoxPasses *>(task.shared);
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        const int y0 = std::max(b.m_iY0[pass], task.y0 + b.m_iTop);
        const int y1 = std::min(b.m_iY1[pass], task.y1 + b.m_iTop);
        for (int y = y0; y < y1; ++y)
            for (int x = b.m_iX0[pass]; x < b.m_iX1[pass]; ++x) {
                uint16_t *px = pixelAt(b.m_pWork, b.m_iWidth, x, y);
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint16_t>((px[c] * kBoxFactor) >> 8);
            }
    }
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
    SBoxPasses passes{work, width, {}, {}, {}, {}, 0};
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        bx0 = std::max(bx0, p.m_iLeft);
        by0 = std::max(by0, p.m_iTop);
        if (bx1 >= p.m_iRight)
            bx1 = p.m_iRight - 1;
        if (by1 >= p.m_iBottom)
            by1 = p.m_iBottom - 1;
        passes.m_iX0[pass] = bx0;
        passes.m_iX1[pass] = bx1;
        passes.m_iY0[pass] = by0;
        passes.m_iY1[pass] = by1;
        --bx0;
        --by0;
        ++bx1;
        ++by1;
    }
    passes.m_iTop = *std::min_element(passes.m_iY0, passes.m_iY0 + kBoxPasses);
    const int bottom = *std::max_element(passes.m_iY1, passes.m_iY1 + kBoxPasses);
    if (bottom > passes.m_iTop)
        runRowBands(darkenBoxBand, &passes, bottom - passes.m_iTop);
    PL_Log("%d ms - Paint Text Background", elapsedMs(start));
}

// The crop of the working copy into the mask; caption pixels lay 70 % white
// over the picture. Without a caption the mask holds nothing yet and takes
// the crop as it is.
struct SCropCopy
{
    uint16_t *m_pMask;
    const uint16_t *m_pWork;
    int m_iWidth; // of the working copy
    SCropPixels m_Crop;
    bool m_bCaption;
};

void copyCropBand(TaskFuncParams task)
{
    const SCropCopy &job = *static_cast<const SCropCopy *>(task.shared);
    const SCropPixels &p = job.m_Crop;
    for (int v = task.y0; v < task.y1; ++v) {
        uint16_t *m = pixelAt(job.m_pMask, p.Width(), 0, v);
        const uint16_t *w = job.m_pWork + (static_cast<int64_t>(v + p.m_iTop) * job.m_iWidth + p.m_iLeft) * 3;
        if (!job.m_bCaption) {
            std::memcpy(m, w, pixelBytes(p.Width(), 1));
            continue;
        }
        for (int u = 0; u < p.Width(); ++u, m += 3, w += 3) {
            const bool caption = m[0] != 0;
            for (int c = 0; c < 3; ++c)
                m[c] = caption ? static_cast<uint16_t>((w[c] * kPictureWeight + m[c] * kCaptionWeight) >> 8) : w[c];
        }
    }
}

void copyCrop(uint16_t *mask, const uint16_t *work, int width, const SCropPixels &p, bool caption)
{
    const double start = MP_UI_GetActualTime();
    SCropCopy copy{mask, work, width, p, caption};
    runRowBands(copyCropBand, &copy, p.Height());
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
    // Only a caption's shadow and box change the picture, and the caller's
    // picture must stay as it is: without a caption the crop is cut straight
    // from it.
    const bool caption = !crop.m_strText.isEmpty();
    if (!buffers.m_Mask.Take(pixelBytes(cw, ch))
        || (caption && !buffers.m_Work.Take(pixelBytes(picture.m_iWidth, picture.m_iHeight)))) {
        CProgressReport::AddMessage(
            kCategory,
            QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar."),
            0);
        buffers.m_Mask.Release();
        buffers.m_Work.Release();
        return;
    }
    uint16_t *mask = buffers.m_Mask.Pixels();
    uint16_t *work = caption ? buffers.m_Work.Pixels() : picture.m_pBuffer;
    if (caption) {
        SRowCopy whole{picture.m_pBuffer, work, picture.m_iWidth};
        runRowBands(copyRowsBand, &whole, picture.m_iHeight);
    }
    reportCropStep(1);
    const SCaptionRows rows = caption ? renderCaption(mask, p, crop, painter) : SCaptionRows{};
    reportCropStep(2);
    PL_Log("Crop Dimension: %d,%d to %d,%d", picture.m_iWidth, picture.m_iHeight, cw, ch);
    if (caption) {
        const STextBox text = findTextBox(rows, p);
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
    copyCrop(mask, work, picture.m_iWidth, p, caption);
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
    // Only its metadata is cloned: FreeImage's header-only load gives the
    // same tags without decoding the picture. One decoder start finds the
    // format and reads them.
    const CPictureFile::SRead read = CPictureFile::ReadMetadata(sourceFile);
    Bitmap source(read.m_pBitmap);
    if (!source)
        return {};
    const FREE_IMAGE_FORMAT format = read.m_eFormat;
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
// own (SKeptPixels): the 8- and 16-bit fills write them completely on the
// task pool (FreeImage would first clear them in one thread), the float ones
// start from zeros cleared on several cores.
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
// full disk or a failed encoding leaves an existing file as it was. A result
// goes to a name the user chose or one in a folder of theirs (an undo
// point's picture into a folder just made): a link to a file there is
// written through, as FreeImage_Save writes it.
struct SFileSink
{
    explicit SFileSink(const QString &path, qint64 expected)
        : m_File(path, EFileLink::WriteThrough), m_iExpected(std::max<qint64>(expected, 1))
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

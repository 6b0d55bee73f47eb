/*
 * Resamples RGB16 pictures and weight maps by packing each entry's arguments into one ZoomArgs and
 * running a row worker over the target rows: row copy, nearest sample, bilinear or box average.
 * MP_UI_ entries call a worker on all rows in the calling thread. MP_MT_ entries, and the
 * dispatcher in bands, pass the ZoomArgs as the shared pointer of the task pool, and bandTask
 * hands each band its row range. A banded worker writes only target rows [first, last) and only
 * reads the source. The ARGB conversion and the picture copy split picture rows into bands in the
 * same way, while the pixel grid draws in the calling thread.
 */
#include "engine/imaging/zoom.h"

#include "engine/MP_calc.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Bilinear weights are fixed point with 14 fraction bits, so kFractionOne (16384) stands for the
// full weight of one neighbour.
constexpr int kFractionBits = 14;
constexpr int kFractionOne = 1 << kFractionBits;

// One zoom call: what every method and band reads.
struct ZoomArgs
{
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pTarget = nullptr;
    int m_iTargetWidth = 0;
    int m_iTargetHeight = 0;
    int64_t m_iStride = 0; // target pixels between row starts
    int m_iSourceWidth = 0;
    int m_iSourceHeight = 0;
    // The target size is also kept as a float, so the steps and the equal-size test in
    // chooseMethod use the value the caller gave rather than its truncation.
    float m_fTargetWidth = 0.0f;
    float m_fTargetHeight = 0.0f;
    float m_fX0 = 0.0f;
    float m_fY0 = 0.0f;
    float m_fX1 = 0.0f;
    float m_fY1 = 0.0f;
    float m_fStepX = 0.0f; // (x1 - x0) / target width
    float m_fStepY = 0.0f;
    // Values per pixel in both buffers: 3 for RGB16 and 1 for weight maps. Every pixel address is
    // scaled by it.
    int m_iChannels = 3;
};

// False when there is nothing to write: a missing buffer, or a target or source
// without pixels. A stride below the target width counts as rows back to back.
bool makeZoomArgs(const uint16_t *source, uint16_t *target, float targetWidth, float targetHeight,
                  float targetStride, float sourceWidth, float sourceHeight, float x0, float y0,
                  float x1, float y1, int channels, ZoomArgs *args)
{
    // The struct is filled and stored in *args before the checks, so *args is written even when
    // false comes back; every caller uses it only on true.
    ZoomArgs a;
    a.m_pSource = source;
    a.m_pTarget = target;
    a.m_iTargetWidth = MP_truncIndex(targetWidth);
    a.m_iTargetHeight = MP_truncIndex(targetHeight);
    // For example, a target width of 640 with stride 0 gives stride 640, so the rows lie back to
    // back.
    a.m_iStride = std::max(MP_truncIndex(targetStride), a.m_iTargetWidth);
    a.m_iSourceWidth = MP_truncIndex(sourceWidth);
    a.m_iSourceHeight = MP_truncIndex(sourceHeight);
    a.m_fTargetWidth = targetWidth;
    a.m_fTargetHeight = targetHeight;
    a.m_fX0 = x0;
    a.m_fY0 = y0;
    a.m_fX1 = x1;
    a.m_fY1 = y1;
    // Source pixels per target pixel. Dividing by the float target size means a 4000-pixel span
    // into a 1000-pixel target steps by 4.0.
    a.m_fStepX = (x1 - x0) / targetWidth;
    a.m_fStepY = (y1 - y0) / targetHeight;
    a.m_iChannels = channels;
    *args = a;
    return source && target && a.m_iTargetWidth > 0 && a.m_iTargetHeight > 0
           && a.m_iSourceWidth > 0 && a.m_iSourceHeight > 0;
}

// Limits an index to [0, size - 1], so positions outside the source read its border pixel.
// makeZoomArgs ensures size >= 1 before any worker runs.
inline int clampIndex(int64_t v, int size)
{
    return static_cast<int>(v < 0 ? 0 : (v >= size ? size - 1 : v));
}

inline const uint16_t *sourcePixel(const ZoomArgs &a, int x, int y)
{
    // The offset is formed in 64 bits, so a large source does not overflow int before the
    // multiplication by the channel count.
    return a.m_pSource + (static_cast<int64_t>(y) * a.m_iSourceWidth + x) * a.m_iChannels;
}

inline uint16_t *targetPixel(const ZoomArgs &a, int x, int y)
{
    // m_iStride is 64-bit, so y x stride is as well. Row starts follow the stride, not the target
    // width.
    return a.m_pTarget + (y * a.m_iStride + x) * a.m_iChannels;
}

// Runs rows(args, first, last) over the target rows in bands on the task pool.
template <void (*Rows)(const ZoomArgs &, int, int)>
void bandTask(TaskFuncParams params)
{
    // The template turns each row worker into a plain task function. params.shared must point to a
    // ZoomArgs that outlives the band.
    Rows(*static_cast<const ZoomArgs *>(params.shared), params.y0, params.y1);
}

void runZoomBands(TaskFunc worker, const ZoomArgs &args)
{
    // The engine lock is held while the bands run. args may live on the caller's stack because
    // MP_RunBands waits for the bands.
    MP_EngineLock lock;
    TaskFuncParams params;
    // shared is a non-const pointer, hence the cast. The workers take the ZoomArgs as const and
    // never write through it.
    params.shared = const_cast<ZoomArgs *>(&args);
    MP_RunBands(worker, params, args.m_iTargetHeight, MP_idealThreadCount);
}

// ---------------------------------------------------------------------------
// Row copy and nearest sample
// ---------------------------------------------------------------------------

// Copies the part of each target row [rowFirst, rowEnd) that lies inside
// the source.
void copyRows(const ZoomArgs &a, int rowFirst, int rowEnd)
{
    // The copy uses the truncated origin, so a fractional x0 or y0 shifts the picture by whole
    // pixels only.
    const int64_t sx = MP_truncIndex(a.m_fX0);
    const int64_t sy = MP_truncIndex(a.m_fY0);
    // first and last bound the target columns j whose source column sx + j lies in [0, source
    // width). Example: sx = -5, source width 100 and target width 50 copy source columns 0..44
    // into target columns 5..49, and target columns 0..4 are not written.
    const int64_t first = std::max<int64_t>(0, -sx);
    const int64_t last = std::min<int64_t>(a.m_iTargetWidth, a.m_iSourceWidth - sx);
    if (last <= first)
        return;
    for (int i = rowFirst; i < rowEnd; ++i) {
        const int64_t row = sy + i;
        // Target rows whose source row falls outside the picture are left as they were; they do
        // not read the border.
        if (row < 0 || row >= a.m_iSourceHeight)
            continue;
        // The byte count assumes three values per pixel. Every caller of copyRows passes 3
        // channels.
        std::memcpy(targetPixel(a, static_cast<int>(first), i),
                    sourcePixel(a, static_cast<int>(sx + first), static_cast<int>(row)),
                    static_cast<size_t>(last - first) * 3 * sizeof(uint16_t));
    }
}

// Nearest sample over the whole target in one pass: each position is truncated to a source pixel
// and clamped to the border. Example: step 2.5 and x0 = 10 give target column 3 the source column
// trunc(17.5) = 17.
void nearestRows(const ZoomArgs &a)
{
    for (int i = 0; i < a.m_iTargetHeight; ++i) {
        // The source row is found once per target row. Only the column is recomputed per pixel.
        const int y = clampIndex(MP_truncIndex(static_cast<float>(i) * a.m_fStepY + a.m_fY0),
                                 a.m_iSourceHeight);
        for (int j = 0; j < a.m_iTargetWidth; ++j) {
            const int x = clampIndex(MP_truncIndex(static_cast<float>(j) * a.m_fStepX + a.m_fX0),
                                     a.m_iSourceWidth);
            // Three values per pixel. The only caller, MP_UI_zoomPreviewPictureSimple, passes 3
            // channels.
            std::memcpy(targetPixel(a, j, i), sourcePixel(a, x, y), 3 * sizeof(uint16_t));
        }
    }
}

// ---------------------------------------------------------------------------
// Bilinear
// ---------------------------------------------------------------------------

struct SamplePair
{
    int m_iFirst;    // left column or top row
    int m_iSecond;   // its neighbour, limited to the picture
    int m_iFraction; // weight of the neighbour, 1/16384
};

// Position v = step x index + origin as its two neighbours and the fraction.
// A position left of (or above) the picture reads the border: the fraction of
// a negative position is not allowed below 0.
SamplePair samplePair(float step, int index, float origin, int size)
{
    // Example: step 0.5, origin 10.3 and index 3 give v = 11.8, c = 11 and fraction trunc(0.8 x
    // 16384) = 13107.
    const float v = step * static_cast<float>(index) + origin;
    const int c = MP_truncIndex(v);
    const int fraction = MP_truncIndex((v - static_cast<float>(c)) * static_cast<float>(kFractionOne));
    const int first = clampIndex(c, size);
    // At the last column or row, the neighbour is clamped onto the same pixel. The blend then
    // mixes that pixel with itself and returns it unchanged.
    return SamplePair{first, clampIndex(static_cast<int64_t>(first) + 1, size),
                      std::clamp(fraction, 0, kFractionOne)};
}

// Per-call (per-band) column table: all float work of the columns done once.
SamplePair *bilinearColumns(const ZoomArgs &a)
{
    // Each call builds its own table, so every band of an MP_MT_ form builds one as well. If the
    // allocation fails, bilinearRows writes none of its rows.
    auto *columns = static_cast<SamplePair *>(
        std::malloc(sizeof(SamplePair) * static_cast<size_t>(a.m_iTargetWidth)));
    if (!columns)
        return nullptr;
    for (int j = 0; j < a.m_iTargetWidth; ++j)
        columns[j] = samplePair(a.m_fStepX, j, a.m_fX0, a.m_iSourceWidth);
    return columns;
}

inline int blend(int a, int b, int fraction)
{
    // The two weights sum to 16384, so the result stays between a and b. The largest weighted sum,
    // 65535 x 16384 = 1073725440, still fits an int.
    return (b * fraction + a * (kFractionOne - fraction)) >> kFractionBits;
}

// Vertical blend first, each step truncated.
void bilinearRows(const ZoomArgs &a, int first, int last)
{
    SamplePair *columns = bilinearColumns(a);
    if (!columns)
        return;
    const int channels = a.m_iChannels;
    for (int i = first; i < last; ++i) {
        // The row pair is computed once per target row, while the column pairs come from the
        // table.
        const SamplePair row = samplePair(a.m_fStepY, i, a.m_fY0, a.m_iSourceHeight);
        uint16_t *out = targetPixel(a, 0, i);
        for (int j = 0; j < a.m_iTargetWidth; ++j, out += channels) {
            const SamplePair &col = columns[j];
            const uint16_t *tl = sourcePixel(a, col.m_iFirst, row.m_iFirst);
            const uint16_t *tr = sourcePixel(a, col.m_iSecond, row.m_iFirst);
            const uint16_t *bl = sourcePixel(a, col.m_iFirst, row.m_iSecond);
            const uint16_t *br = sourcePixel(a, col.m_iSecond, row.m_iSecond);
            for (int c = 0; c < channels; ++c) {
                // Each column is blended vertically first, then the two results horizontally, and
                // each shift truncates. Example: top 0, bottom 1 and fraction 8192 give 0, not
                // 0.5.
                const int left = blend(tl[c], bl[c], row.m_iFraction);
                const int right = blend(tr[c], br[c], row.m_iFraction);
                out[c] = static_cast<uint16_t>(blend(left, right, col.m_iFraction));
            }
        }
    }
    std::free(columns);
}

// ---------------------------------------------------------------------------
// Box average
// ---------------------------------------------------------------------------

struct Span
{
    int m_iStart;
    int m_iEnd; // exclusive; not above m_iStart when empty
};

// The box around origin + trunc(index x step): centre - half up to but
// excluding centre + half, or through centre + half when inclusive, limited to
// the picture.
Span boxSpan(float step, int index, float origin, int half, int size, bool inclusive)
{
    // The origin and the offset are truncated separately. Example: origin 10.7, step 4 and index 2
    // give centre 10 + 8 = 18.
    const int64_t centre = static_cast<int64_t>(MP_truncIndex(origin))
                           + MP_truncIndex(static_cast<float>(index) * step);
    const int64_t start = std::max<int64_t>(0, centre - half);
    // Example with half 2 and centre 18: the exclusive box is [16, 20), four pixels, and the
    // inclusive box is [16, 21), five pixels. Near the edge it is cut, so centre 0 exclusive gives
    // [0, 2).
    const int64_t end = inclusive ? std::min<int64_t>(size - 1, centre + half) + 1
                                  : std::min<int64_t>(size, centre + half);
    // A box wholly outside the picture becomes the empty span, which gives a count of 0 and a mean
    // of 0.
    if (end <= start)
        return Span{0, 0};
    return Span{static_cast<int>(start), static_cast<int>(end)};
}

struct BoxShape
{
    int m_iHalfX;
    int m_iHalfY;
    bool m_bInclusive; // the weight maps include the far end of the box
};

BoxShape boxShape(const ZoomArgs &a, bool inclusive)
{
    // The half widths come from truncated half steps. Step 4 gives 2, and step 3 gives 1, so an
    // exclusive box at step 3 covers only two pixels, [c - 1, c + 1).
    return BoxShape{MP_truncIndex(a.m_fStepX * 0.5f), MP_truncIndex(a.m_fStepY * 0.5f), inclusive};
}

Span *boxColumns(const ZoomArgs &a, const BoxShape &shape)
{
    auto *columns =
        static_cast<Span *>(std::malloc(sizeof(Span) * static_cast<size_t>(a.m_iTargetWidth)));
    if (!columns)
        return nullptr;
    for (int j = 0; j < a.m_iTargetWidth; ++j)
        columns[j] = boxSpan(a.m_fStepX, j, a.m_fX0, shape.m_iHalfX, a.m_iSourceWidth,
                             shape.m_bInclusive);
    return columns;
}

// The integer sum times the float reciprocal of the count, truncated. An empty
// box (wholly outside the picture) gives 0.
uint16_t boxMean(int64_t sum, int64_t count)
{
    if (count <= 0)
        return 0;
    // The mean is computed in single precision and truncated. Example: sum 1000 over count 3 gives
    // 1000 x 0.33333334 = 333.33334, stored as 333.
    const float reciprocal = 1.0f / static_cast<float>(count);
    return static_cast<uint16_t>(static_cast<int>(static_cast<float>(sum) * reciprocal));
}

void boxRows(const ZoomArgs &a, int first, int last, bool inclusive)
{
    // The box shape and the column spans are built once per call. Every band of an MP_MT_ form
    // builds its own.
    const BoxShape shape = boxShape(a, inclusive);
    Span *columns = boxColumns(a, shape);
    if (!columns)
        return;
    const int channels = a.m_iChannels;
    for (int i = first; i < last; ++i) {
        const Span rows = boxSpan(a.m_fStepY, i, a.m_fY0, shape.m_iHalfY, a.m_iSourceHeight,
                                  shape.m_bInclusive);
        uint16_t *out = targetPixel(a, 0, i);
        for (int j = 0; j < a.m_iTargetWidth; ++j, out += channels) {
            const Span &cols = columns[j];
            // Three accumulators are enough because the channel count is 3 or 1. The sums are
            // 64-bit, so large boxes cannot overflow.
            int64_t sums[3] = {0, 0, 0};
            for (int y = rows.m_iStart; y < rows.m_iEnd; ++y) {
                // The pointer starts at the box's first column of source row y and steps by the
                // channel count across the box.
                const uint16_t *p = sourcePixel(a, cols.m_iStart, y);
                for (int x = cols.m_iStart; x < cols.m_iEnd; ++x, p += channels)
                    for (int c = 0; c < channels; ++c)
                        sums[c] += p[c];
            }
            // The count is the box width times its height. It is zero when either span is empty,
            // and boxMean then writes 0.
            const int64_t count = static_cast<int64_t>(cols.m_iEnd - cols.m_iStart)
                                  * (rows.m_iEnd - rows.m_iStart);
            for (int c = 0; c < channels; ++c)
                out[c] = boxMean(sums[c], count);
        }
    }
    std::free(columns);
}

void pictureBoxRows(const ZoomArgs &a, int first, int last)
{
    // Picture boxes exclude their far end.
    boxRows(a, first, last, false);
}

void weightBoxRows(const ZoomArgs &a, int first, int last)
{
    // Weight-map boxes include their far end, one pixel more in each direction than a picture box.
    boxRows(a, first, last, true);
}

// ---------------------------------------------------------------------------
// Method choice
// ---------------------------------------------------------------------------

enum class ZoomMethod { Copy, Bilinear, Box };

ZoomMethod chooseMethod(const ZoomArgs &a)
{
    const float spanX = a.m_fX1 - a.m_fX0;
    const float spanY = a.m_fY1 - a.m_fY0;
    // This is an exact float test: the span must equal the target size. Example: a 1000-pixel span
    // into a 1000-pixel target copies, while 999.5 into 1000 does not.
    if (spanX == a.m_fTargetWidth && spanY == a.m_fTargetHeight)
        return ZoomMethod::Copy;
    // A reduction below 2 in either direction goes bilinear, and so does any enlargement. Example:
    // 1999 into 1000 gives a ratio of 1.999, so bilinear. Box needs both ratios of at least 2.
    if (spanX / a.m_fTargetWidth < 2.0f || spanY / a.m_fTargetHeight < 2.0f)
        return ZoomMethod::Bilinear;
    return ZoomMethod::Box;
}

// Rows over the whole target, in the calling thread or in bands on the pool.
template <void (*Rows)(const ZoomArgs &, int, int)>
void runRows(const ZoomArgs &a, bool inBands)
{
    // Either bands on the pool through runZoomBands, or one call over every row in the calling
    // thread.
    if (inBands)
        runZoomBands(bandTask<Rows>, a);
    else
        Rows(a, 0, a.m_iTargetHeight);
}

// The dispatcher. The row copy too goes in bands: a large target's fresh
// pages are then touched on every core at once.
void zoomPicture(const ZoomArgs &a, bool inBands)
{
    switch (chooseMethod(a)) {
    case ZoomMethod::Copy:
        runRows<copyRows>(a, inBands);
        break;
    case ZoomMethod::Bilinear:
        runRows<bilinearRows>(a, inBands);
        break;
    case ZoomMethod::Box:
        runRows<pictureBoxRows>(a, inBands);
        break;
    }
}

// ---------------------------------------------------------------------------
// ARGB conversion
// ---------------------------------------------------------------------------

struct ConvertArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint32_t *m_pTarget = nullptr;
};

inline uint32_t argbWord(const uint16_t *p)
{
    // Keeps the high byte of each channel: R from p[0] at bits 16..23, G from p[1] at bits 8..15
    // and B from p[2] at bits 0..7, with alpha 0xFF. Example: (0x1234, 0xABCD, 0x00FF) gives
    // 0xFF12AB00.
    return 0xFF000000u | (static_cast<uint32_t>(p[0] >> 8) << 16)
           | (static_cast<uint32_t>(p[1] >> 8) << 8) | static_cast<uint32_t>(p[2] >> 8);
}

#define MP_LANE_BODY "engine/imaging/zoom_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(argbGroupsLanes, argbGroups,
                 (const uint16_t *source, uint32_t *target, int64_t first, int64_t groups),
                 (source, target, first, groups))

// ---------------------------------------------------------------------------
// Pixel grid
// ---------------------------------------------------------------------------

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGridGrey = 0xFF2E2E2Eu;

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

#define MP_ZOOM_ARGUMENTS                                                                          \
    source, target, targetWidth, targetHeight, targetStride, sourceWidth, sourceHeight, x0, y0,  \
        x1, y1

void MP_UI_zoomPreviewPictureSimple(const uint16_t *source, uint16_t *target, float targetWidth,
                                    float targetHeight, float targetStride, float sourceWidth,
                                    float sourceHeight, float x0, float y0, float x1, float y1)
{
    ZoomArgs a;
    if (!makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        return;
    if (x1 - x0 == targetWidth && y1 - y0 == targetHeight)
        copyRows(a, 0, a.m_iTargetHeight);
    else
        nearestRows(a);
}

void MP_UI_zoomPreviewPictureInterpolate(const uint16_t *source, uint16_t *target,
                                         float targetWidth, float targetHeight,
                                         float targetStride, float sourceWidth,
                                         float sourceHeight, float x0, float y0, float x1,
                                         float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        bilinearRows(a, 0, a.m_iTargetHeight);
}

void MP_MT_zoomPreviewPictureInterpolate(const uint16_t *source, uint16_t *target,
                                         float targetWidth, float targetHeight,
                                         float targetStride, float sourceWidth,
                                         float sourceHeight, float x0, float y0, float x1,
                                         float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        runZoomBands(MP_task_zoomPreviewPictureInterpolate, a);
}

void MP_UI_zoomPreviewPictureInterpolateLowQuantize(const uint16_t *source, uint16_t *target,
                                                    float targetWidth, float targetHeight,
                                                    float targetStride, float sourceWidth,
                                                    float sourceHeight, float x0, float y0,
                                                    float x1, float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        pictureBoxRows(a, 0, a.m_iTargetHeight);
}

void MP_MT_zoomPreviewPictureInterpolateLowQuantize(const uint16_t *source, uint16_t *target,
                                                    float targetWidth, float targetHeight,
                                                    float targetStride, float sourceWidth,
                                                    float sourceHeight, float x0, float y0,
                                                    float x1, float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        runZoomBands(MP_task_zoomPreviewPictureInterpolateLowQuantize, a);
}

void MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(const uint16_t *source, uint16_t *target,
                                                      float targetWidth, float targetHeight,
                                                      float targetStride, float sourceWidth,
                                                      float sourceHeight, float x0, float y0,
                                                      float x1, float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 1, &a))
        weightBoxRows(a, 0, a.m_iTargetHeight);
}

void MP_MT_zoomWeightBufferInterpolate(const uint16_t *source, uint16_t *target,
                                       float targetWidth, float targetHeight, float targetStride,
                                       float sourceWidth, float sourceHeight, float x0, float y0,
                                       float x1, float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 1, &a))
        runZoomBands(MP_task_zoomWeightBufferInterpolate, a);
}

void MP_UI_zoomPreviewPicture(const uint16_t *source, uint16_t *target, float targetWidth,
                              float targetHeight, float targetStride, float sourceWidth,
                              float sourceHeight, float x0, float y0, float x1, float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        zoomPicture(a, false);
}

void MP_MT_zoomPreviewPicture(const uint16_t *source, uint16_t *target, float targetWidth,
                              float targetHeight, float targetStride, float sourceWidth,
                              float sourceHeight, float x0, float y0, float x1, float y1)
{
    ZoomArgs a;
    if (makeZoomArgs(MP_ZOOM_ARGUMENTS, 3, &a))
        zoomPicture(a, true);
}

#undef MP_ZOOM_ARGUMENTS

void MP_task_zoomPreviewPictureInterpolate(TaskFuncParams params)
{
    bandTask<bilinearRows>(params);
}

void MP_task_zoomPreviewPictureInterpolateLowQuantize(TaskFuncParams params)
{
    bandTask<pictureBoxRows>(params);
}

void MP_task_zoomWeightBufferInterpolate(TaskFuncParams params)
{
    bandTask<bilinearRows>(params);
}

void MP_task_ConvertRGB48toARGB8888(TaskFuncParams params)
{
    const ConvertArgs &a = *static_cast<const ConvertArgs *>(params.shared);
    // Rows lie back to back, width pixels each, so a row band is one run of pixels. Example: width
    // 1000 and rows 10..20 give pixels 10000..19999.
    const int64_t first = static_cast<int64_t>(params.y0) * a.m_iWidth;
    const int64_t last = static_cast<int64_t>(params.y1) * a.m_iWidth;
    // Whole groups of sixteen pixels in the widest build, the rest one by one.
    const int64_t groups = std::max<int64_t>(0, last - first) / MP_LANES16;
    // Converts groups x MP_LANES16 pixels starting at pixel first. The loop below converts the
    // remaining pixels one by one.
    argbGroupsLanes(a.m_pSource, a.m_pTarget, first, groups);
    for (int64_t i = first + groups * MP_LANES16; i < last; ++i)
        a.m_pTarget[i] = argbWord(a.m_pSource + i * 3);
}

void MP_UI_ConvertRGB48toARGB8888(int width, int height, const uint16_t *source, uint32_t *target)
{
    // Invalid input returns before the engine lock is taken.
    if (width <= 0 || height <= 0 || !source || !target)
        return;
    MP_EngineLock lock;
    ConvertArgs args{width, source, target};
    TaskFuncParams params;
    params.shared = &args;
    // args lives on the stack. This is valid because the call returns only when all bands are
    // done.
    MP_RunBands(MP_task_ConvertRGB48toARGB8888, params, height, MP_idealThreadCount);
}

namespace {

struct CopyArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pTarget = nullptr;
};

void copyRowsRGB48(TaskFuncParams params)
{
    const CopyArgs &a = *static_cast<const CopyArgs *>(params.shared);
    // The offsets are computed in size_t, so width x rows x 3 cannot overflow int on large
    // pictures.
    const size_t first = static_cast<size_t>(params.y0) * static_cast<size_t>(a.m_iWidth) * 3;
    const size_t values = static_cast<size_t>(params.y1 - params.y0) * static_cast<size_t>(a.m_iWidth) * 3;
    std::memcpy(a.m_pTarget + first, a.m_pSource + first, values * sizeof(uint16_t));
}

} // namespace

void MP_UI_CopyRGB48(int width, int height, const uint16_t *source, uint16_t *target)
{
    if (width <= 0 || height <= 0 || !source || !target)
        return;
    MP_EngineLock lock;
    CopyArgs args{width, source, target};
    TaskFuncParams params;
    params.shared = &args;
    // MP_RunEveryBand is used here instead of MP_RunBands, so every band runs and the target is
    // complete on return.
    MP_RunEveryBand(copyRowsRGB48, params, height, MP_idealThreadCount);
}

void MP_UI_previewPixelGrid(int outputWidth, int outputHeight, int cellsAcross, int cellsDown,
                            const uint32_t *cells, uint32_t *output)
{
    if (!cells || !output || cellsAcross <= 0 || cellsDown <= 0 || outputWidth <= 0
        || outputHeight <= 0)
        return;
    // Cell sizes come from integer division. Example: output width 100 with 9 cells gives 11
    // pixels per cell, and column 99 is never written. If there are more cells than output pixels,
    // the size is 0 and nothing is drawn.
    const int cellWidth = outputWidth / cellsAcross;
    const int cellHeight = outputHeight / cellsDown;
    for (int cy = 0; cy < cellsDown; ++cy) {
        for (int cx = 0; cx < cellsAcross; ++cx) {
            // Alpha is forced opaque, whatever the cell's own alpha byte holds.
            const uint32_t fill = cells[cy * cellsAcross + cx] | kOpaque;
            // The centre cell is at index cellsAcross / 2: for 9 cells it is the fifth, the middle
            // one, and for 8 cells also the fifth, just right of the middle.
            const bool centre = cx == cellsAcross / 2 && cy == cellsDown / 2;
            const uint32_t frame = centre ? kWhite : kGridGrey;
            for (int dy = 0; dy < cellHeight; ++dy) {
                const int y = cy * cellHeight + dy;
                uint32_t *row = output + static_cast<int64_t>(y) * outputWidth;
                for (int dx = 0; dx < cellWidth; ++dx) {
                    const int x = cx * cellWidth + dx;
                    // ring marks the cell's outermost pixels, and edge marks the output's
                    // outermost pixels. The outer edge is white even where the cell frame is grey,
                    // and the cell interior takes the fill colour.
                    const bool ring = dx == 0 || dy == 0 || dx == cellWidth - 1 || dy == cellHeight - 1;
                    const bool edge = x == 0 || y == 0 || x == outputWidth - 1 || y == outputHeight - 1;
                    row[x] = !ring ? fill : (edge ? kWhite : frame);
                }
            }
        }
    }
}

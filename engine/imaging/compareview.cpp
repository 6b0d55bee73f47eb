// The compare window's view and luminance bar.

#include "engine/imaging/compareview.h"

#include "engine/MP_calc.h"
#include "engine/imaging/previews.h"
#include "engine/imaging/viewframe.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace {

// Half width of the bands of mode 1 around each threshold.
constexpr float kBandHalfWidth = 0.05f;
// Below this difference of the end points a divider counts as horizontal or vertical.
constexpr float kStraightLine = 0.01f;
// The bar's hatch: period, and the share of the plain grey against the inverted one.
constexpr int kBarHatchPeriod = 6;
constexpr int kBarPlainWeight = 176;
constexpr int kBarInvertedWeight = 80;

struct SCompareArgs
{
    MP_ViewFrame frame;
    int width = 0;
    int height = 0;
    int viewWidth = 0;
    const int *rowTable = nullptr; // per view row: the column where the second picture begins
    const uint16_t *picture[2] = {nullptr, nullptr};
    bool gamma[2] = {false, false};
    const int32_t *gammaTable = nullptr;
    uint32_t *view = nullptr;
};

struct SFreeDeleter
{
    void operator()(int *p) const { std::free(p); }
};
using RowTable = std::unique_ptr<int[], SFreeDeleter>;

// Marks table entries lo..hi (clamped into the table).
void markRange(int32_t *table, int lo, int hi)
{
    for (int k = std::max(lo, 0); k <= std::min(hi, MP_TABLE_SIZE - 1); ++k)
        table[k] = 1;
}

// (int)(v x scale); thresholds far outside 0..1 (or NaN) only have to lie
// beyond the table.
int scaled(float v, float scale)
{
    const float x = v * scale;
    if (!(x > -1.0e6f))
        return -1000000;
    return static_cast<int>(std::min(x, 1.0e6f));
}

// The compare view's band mask by mode (16-bit luminance indices); another
// mode shows no band.
void buildViewMask(int mode, float lum0, float lum1)
{
    int32_t *table = MP_itemp2_table;
    std::fill(table, table + MP_TABLE_SIZE, 0);
    const float s = 65535.0f;
    switch (mode) {
    case 1:
        markRange(table, scaled(lum0 - kBandHalfWidth, s), scaled(lum0 + kBandHalfWidth, s));
        markRange(table, scaled(lum1 - kBandHalfWidth, s), scaled(lum1 + kBandHalfWidth, s));
        break;
    case 2:
        markRange(table, scaled(lum0, s), scaled(lum1, s));
        break;
    case 3:
        markRange(table, 0, scaled(lum0, s));
        markRange(table, scaled(lum1, s), MP_TABLE_SIZE - 1);
        break;
    default:
        break;
    }
}

// The band-mask variant: band k of bandCount takes bit k mod 32 of the mask.
void buildBandMask(int bandCount, uint32_t bandMask)
{
    int32_t *table = MP_itemp2_table;
    std::fill(table, table + MP_TABLE_SIZE, 0);
    if (bandCount <= 0)
        return;
    const int64_t n = bandCount;
    for (int64_t j = 0; j < MP_TABLE_SIZE; ++j) {
        // The band whose range [k * 65536 / n, (k + 1) * 65536 / n) holds j.
        const int64_t k = ((j + 1) * n + MP_TABLE_SIZE - 1) / MP_TABLE_SIZE - 1;
        table[j] = static_cast<int32_t>((bandMask >> (k % 32)) & 1u);
    }
}

// The display gamma table of the HDR gamma it was built for. The view runs on
// every mouse move, so the table is kept until the gamma changes instead of
// costing 65536 powf calls each time. Guarded by the engine lock.
struct SGammaTable
{
    float gamma = -1.0f;
    int32_t values[MP_TABLE_SIZE];
    // Entries written by the parts of the running build.
    std::atomic<int> built{0};
};
SGammaTable s_GammaTable;

// One part of the display gamma table; shared points at the gamma.
void MP_task_buildCompareGamma(TaskFuncParams params)
{
    const float gamma = *static_cast<const float *>(params.shared);
    for (int k = params.y0; k < params.y1; ++k)
        s_GammaTable.values[k] = MP_displayGammaEntry(k, gamma);
    s_GammaTable.built += params.y1 - params.y0;
}

const int32_t *displayGammaTable()
{
    float gamma = MP_UI_GetHDRGammaValue();
    if (s_GammaTable.gamma != gamma) {
        s_GammaTable.built = 0;
        TaskFuncParams params;
        params.shared = &gamma;
        MP_RunBands(MP_task_buildCompareGamma, params, MP_TABLE_SIZE, MP_idealThreadCount);
        // A cancel request drops parts: then the table is built again next time.
        s_GammaTable.gamma = s_GammaTable.built == MP_TABLE_SIZE ? gamma : -1.0f;
    }
    return s_GammaTable.values;
}

// Per frame row, the column where the second picture begins: the divider
// line through the frame, extended to its first and last row.
void fillRowTable(int *rows, const MP_ViewFrame &f, float x1, float y1, float x2, float y2)
{
    const int h1 = f.Height() - 1;
    const int w1 = f.Width() - 1;
    const int py1 = f.top + static_cast<int>(static_cast<float>(h1) * y1);
    if (std::fabs(y2 - y1) <= kStraightLine) {
        for (int y = f.top; y < f.bottom; ++y)
            rows[y] = y < py1 ? f.right : f.left;
        return;
    }
    const int px1 = f.left + static_cast<int>(static_cast<float>(w1) * x1);
    if (std::fabs(x2 - x1) <= kStraightLine) {
        std::fill(rows + f.top, rows + f.bottom, px1);
        return;
    }
    const int py2 = f.top + static_cast<int>(static_cast<float>(h1) * y2);
    const int px2 = f.left + static_cast<int>(static_cast<float>(w1) * x2);
    const int d = py2 - py1 - 1;
    const float step = d > 0 ? 1.0f / static_cast<float>(d) : 1.0f;
    for (int y = f.top; y < f.bottom; ++y) {
        const float s = static_cast<float>(y - py1) * step;
        const float x = (1.0f - s) * static_cast<float>(px1) + s * static_cast<float>(px2);
        // Far outside the frame only the side matters.
        rows[y] = static_cast<int>(std::clamp(x, -1.0e9f, 1.0e9f));
    }
}

// Columns x0..x1 - 1 of view row y from source row sourceRow of one picture.
void paintSegment(const SCompareArgs &a, int side, int y, const uint16_t *sourceRow, float stepX, int x0, int x1)
{
    const int32_t *mask = MP_itemp2_table;
    const int32_t *gamma = a.gamma[side] ? a.gammaTable : nullptr;
    uint32_t *out = a.view + static_cast<size_t>(y) * static_cast<size_t>(a.viewWidth);
    const int left = a.frame.left;
    for (int x = x0; x < x1; ++x) {
        const int column = std::min(static_cast<int>(static_cast<float>(x - left) * stepX), a.width - 1);
        const uint16_t *p = sourceRow + static_cast<size_t>(column) * 3;
        const bool marked = mask[(p[0] + 2 * p[1] + p[2]) >> 2] != 0;
        uint32_t c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<uint32_t>(gamma ? gamma[p[i]] : p[i]) >> 8;
        // A diagonal cross-hatch of period 4 over the marked pixels.
        if (marked && (((x - y) & 3) == 0 || ((x + y) & 3) == 2))
            for (uint32_t &v : c)
                v = 255u - v;
        out[x] = 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
    }
}

// The compare view with the band mask that buildMask() writes.
template <class BuildMask>
int renderCompareView(int viewWidth, int viewHeight, uint32_t *view, int width, int height, const uint16_t *first,
                      float x1, float y1, float x2, float y2, const uint16_t *second, int firstGamma,
                      int secondGamma, int flip, BuildMask buildMask)
{
    if (!view || !first || !second || viewWidth < 1 || viewHeight < 1 || width < 1 || height < 1)
        return 0;
    RowTable rows(static_cast<int *>(MP_AllocKernelBuffer(static_cast<int64_t>(viewHeight) * sizeof(int))));
    if (!rows)
        return 0;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    MP_EngineLock lock;
    SCompareArgs a;
    a.frame = MP_fitPictureInView(viewWidth, viewHeight, width, height);
    MP_paintAroundFrame(view, viewWidth, viewHeight, a.frame);
    fillRowTable(rows.get(), a.frame, x1, y1, x2, y2);
    buildMask();
    if (firstGamma || secondGamma)
        a.gammaTable = displayGammaTable();
    a.width = width;
    a.height = height;
    a.viewWidth = viewWidth;
    a.rowTable = rows.get();
    a.picture[0] = flip ? second : first;
    a.picture[1] = flip ? first : second;
    a.gamma[0] = (flip ? secondGamma : firstGamma) != 0;
    a.gamma[1] = (flip ? firstGamma : secondGamma) != 0;
    a.view = view;
    TaskFuncParams params;
    params.shared = &a;
    MP_QueueBands(MP_task_previewCompareView, params, a.frame.top, a.frame.bottom, MP_idealThreadCount);
    C_WaitTasks();
    return 1;
}

// The bar's mask by mode, read with 8-bit grey levels; another mode shows no band.
void buildBarMask(int mode, float lum0, float lum1)
{
    int32_t *table = MP_itemp2_table;
    const float s = 255.0f;
    switch (mode) {
    case 1:
        // This rule fills the whole table; the bar reads its first 256 entries.
        std::fill(table, table + MP_TABLE_SIZE, 0);
        markRange(table, scaled(lum0 - kBandHalfWidth, s), scaled(lum0 + kBandHalfWidth, s));
        markRange(table, scaled(lum1 - kBandHalfWidth, s), scaled(lum1 + kBandHalfWidth, s));
        break;
    case 2:
        std::fill(table, table + 256, 0);
        markRange(table, scaled(lum0, s) + 1, scaled(lum1, s));
        break;
    case 3:
        std::fill(table, table + 256, 0);
        markRange(table, 0, scaled(lum0, s) - 1);
        markRange(table, scaled(lum1, s), 255);
        break;
    default:
        std::fill(table, table + 256, 0);
        break;
    }
}

// (plain x 176 + (255 - e) x 80) >> 8 per channel.
uint32_t barMarked(uint32_t plain, int e)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (plain >> shift) & 0xFFu;
        out |= ((c * kBarPlainWeight + static_cast<uint32_t>(255 - e) * kBarInvertedWeight) >> 8) << shift;
    }
    return out;
}

int positiveModulo(int64_t v, int m)
{
    const int r = static_cast<int>(v % m);
    return r < 0 ? r + m : r;
}

} // namespace

int MP_UI_previewCompareViewCalcValues(int viewWidth, int viewHeight, int width, int height, float *left,
                                       float *top, float *right, float *bottom)
{
    const MP_ViewFrame f = MP_fitPictureInView(viewWidth, viewHeight, width, height);
    const bool valid = viewWidth > 0 && viewHeight > 0;
    const float vw = valid ? static_cast<float>(viewWidth) : 1.0f;
    const float vh = valid ? static_cast<float>(viewHeight) : 1.0f;
    if (left)
        *left = static_cast<float>(f.left) / vw;
    if (top)
        *top = static_cast<float>(f.top) / vh;
    if (right)
        *right = static_cast<float>(f.right) / vw;
    if (bottom)
        *bottom = static_cast<float>(f.bottom) / vh;
    return 1;
}

void MP_task_previewCompareView(TaskFuncParams params)
{
    const SCompareArgs &a = *static_cast<const SCompareArgs *>(params.shared);
    const MP_ViewFrame &f = a.frame;
    const int fw = f.Width();
    const int fh = f.Height();
    if (fw <= 0 || fh <= 0)
        return;
    const float stepX = (1.0f / static_cast<float>(fw)) * static_cast<float>(a.width);
    for (int y = params.y0; y < params.y1; ++y) {
        const int sourceRow = std::min(
            static_cast<int>(static_cast<float>(y - f.top) / static_cast<float>(fh) * static_cast<float>(a.height)),
            a.height - 1);
        const size_t offset = static_cast<size_t>(sourceRow) * static_cast<size_t>(a.width) * 3;
        const int boundary = std::clamp(a.rowTable[y], f.left, f.right - 1);
        paintSegment(a, 0, y, a.picture[0] + offset, stepX, f.left, boundary);
        paintSegment(a, 1, y, a.picture[1] + offset, stepX, boundary, f.right);
    }
}

int MP_UI_previewCompareViewLumMode(int viewWidth, int viewHeight, uint32_t *view, int width, int height,
                                    const uint16_t *first, float x1, float y1, float x2, float y2, float lum0,
                                    float lum1, const uint16_t *second, int firstGamma, int secondGamma, int flip,
                                    int mode)
{
    return renderCompareView(viewWidth, viewHeight, view, width, height, first, x1, y1, x2, y2, second, firstGamma,
                             secondGamma, flip, [=] { buildViewMask(mode, lum0, lum1); });
}

int MP_UI_previewCompareView(int viewWidth, int viewHeight, uint32_t *view, int width, int height,
                             const uint16_t *first, float x1, float y1, float x2, float y2, const uint16_t *second,
                             int firstGamma, int secondGamma, int flip, int bandCount, uint32_t bandMask)
{
    return renderCompareView(viewWidth, viewHeight, view, width, height, first, x1, y1, x2, y2, second, firstGamma,
                             secondGamma, flip, [=] { buildBandMask(bandCount, bandMask); });
}

int MP_UI_previewCompareViewBarLumMode(int width, int height, uint32_t *bar, int mode, int phase, float lum0,
                                       float lum1)
{
    if (!bar || width < 1 || height < 1)
        return 0;
    MP_EngineLock lock;
    buildBarMask(mode, lum0, lum1);
    const int32_t *mask = MP_itemp2_table;
    for (int i = 0; i < width; ++i) {
        const int e = static_cast<int>(static_cast<int64_t>(i) * 255 / width);
        const uint32_t grey = mode == 0 ? static_cast<uint32_t>((e >> 2) + 63) : static_cast<uint32_t>(e);
        const uint32_t plain = 0xFF000000u | grey * 0x010101u;
        const uint32_t marked = mask[e] ? barMarked(plain, e) : plain;
        const int column = i % kBarHatchPeriod;
        const int mirrored = kBarHatchPeriod - 1 - (i + 1) % kBarHatchPeriod;
        for (int j = 0; j < height; ++j) {
            const int t = positiveModulo(static_cast<int64_t>(phase) + j, kBarHatchPeriod);
            bar[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] =
                t == column || t == mirrored ? marked : plain;
        }
    }
    return 1;
}

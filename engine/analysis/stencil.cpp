// Clone stencils: copy, forbidden areas, best-match search, variation view
// and overlay.
#include "engine/analysis/stencil.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/analysis/analysis_common.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/draw.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Clones circular stencils of a 16-bit RGB picture and serves the editor around them. A copy
// blends each pixel of a source circle into the destination circle, with a weight that is full at
// the centre and falls to none at the rim; the all-stencils copy splits the destination rows into
// bands when source and destination differ. The best-match search marks every stencil's widened
// circle in a forbidden map over an optionally shrunk copy of the picture. Up to
// MP_STENCIL_MAX_TASKS tasks then scan interleaved columns, each writing its best ring match into
// these three arrays, and the caller picks the smallest. The variation view builds a blurred grey
// plane and a power table, turns each pixel's neighbour differences into a value mixed into the
// target, then sets an automatic black and white point, and the overlay draws arrows and dashed
// circles for each stencil.
float stencil_bestx[MP_STENCIL_MAX_TASKS] = {};
// Slot k, with stencil_bestx, holds task k's best candidate as a fraction of the working width and
// height, or a negative value when it found none.
float stencil_besty[MP_STENCIL_MAX_TASKS] = {};
// Task k's mean absolute difference per ring sample and channel; the preset 1.0e30 stays when the
// task never ran, so the caller's smallest-distance choice passes over it.
float stencil_bestdist[MP_STENCIL_MAX_TASKS] = {};

namespace {

constexpr float kTwoPi = 6.2831855f;

bool inUnitRange(float v)
{
    // NaN fails both comparisons, so it counts as out of range.
    return v >= 0.0f && v <= 1.0f;
}

// Relative positions and radii beyond this are no stencil; they would also
// overflow the pixel conversions.
bool isPlaceable(float v)
{
    // NaN fails this test as well, so non-finite values are rejected.
    return std::fabs(v) < 1.0e6f;
}

int pixelOf(int size, float relative)
{
    // Truncates toward zero: size 1000 at 0.4567 gives 456, and -0.0005 gives 0 rather than -1.
    return static_cast<int>(static_cast<float>(size) * relative);
}

// A circle of R pixels: R^2 (a tiny value for R <= 0) and the loop extent,
// no wider than the picture's sides together.
struct Circle
{
    float m_fRadius;
    float m_fRadius2;
    int m_iExtent;
};

Circle circleOf(int width, int height, float radius)
{
    const float r = static_cast<float>(std::min(width, height)) * radius;
    // Example: 1000 × 800 at radius 0.1 gives R = 80, R² = 6400 and extent 80. For R ≤ 0 the
    // extent is 0 and the tiny R² still exceeds the centre's zero distance, so the copy and the
    // forbidden map each touch only the centre pixel.
    Circle c{r, r > 0.0f ? r * r : 1.0000001e-06f, 0};
    c.m_iExtent = r > 0.0f ? static_cast<int>(std::min(r, static_cast<float>(width + height))) : 0;
    return c;
}

// ---------------------------------------------------------------------------
// Best match
// ---------------------------------------------------------------------------

struct MatchArgs
{
    int m_iWidth;  // working size
    int m_iHeight;
    float m_fX;    // the stencil's destination and radius
    float m_fY;
    float m_fRadius;
    // Working-size RGB copy, three uint16 channels per pixel.
    const uint16_t *m_pPicture;
    // Nonzero marks a candidate centre that the search skips.
    const uint8_t *m_pForbidden;
};

// The five ring samples of every ray, as (dx, dy) offsets; q = 0 is the outer.
struct Ring
{
    int m_iRadius = 0;
    int m_iRays = 0;
    // Non-integer ray count used for the angle step; m_iRays is its truncation.
    float m_fRays = 1.0f;
    std::vector<int> m_aOffsets; // rays x 5 x (dx, dy)
};

Ring makeRing(const MatchArgs &a)
{
    Ring ring;
    const float m = static_cast<float>(std::min(a.m_iWidth, a.m_iHeight));
    const float rho = m * a.m_fRadius;
    ring.m_iRadius = static_cast<int>(rho);
    // Rays grow with the radius in pixels, and there is at least one. Example: shorter side 800 at
    // radius 0.05 gives rho 40, m_fRays 62.83 and 62 rays, spaced 2π / 62.83 apart.
    ring.m_fRays = std::max(1.0f, m * (a.m_fRadius * 1.5707964f));
    ring.m_iRays = static_cast<int>(ring.m_fRays);
    ring.m_aOffsets.resize(static_cast<size_t>(ring.m_iRays) * 10);
    for (int j = 0; j < ring.m_iRays; ++j) {
        const float theta = static_cast<float>(j) / ring.m_fRays * kTwoPi;
        for (int q = 0; q < 5; ++q) {
            // The sample distance runs linearly from 1.05 rho at q = 0 to 0.95 rho at q = 4; for
            // rho 40 that is 42, 41, 40, 39 and 38 pixels.
            const float t = static_cast<float>(q) * (0.95f * rho) * 0.25f + static_cast<float>(4 - q) * (1.05f * rho) * 0.25f;
            // dx takes the sine and dy the cosine, and both are truncated toward zero.
            ring.m_aOffsets[static_cast<size_t>(j) * 10 + q * 2] = static_cast<int>(std::sin(theta) * t);
            ring.m_aOffsets[static_cast<size_t>(j) * 10 + q * 2 + 1] = static_cast<int>(t * std::cos(theta));
        }
    }
    return ring;
}

bool insideAt(const MatchArgs &a, int x, int y)
{
    return x >= 0 && x < a.m_iWidth && y >= 0 && y < a.m_iHeight;
}

// Sum of absolute channel differences of the counting rays, stopped once it
// reaches limit.
int64_t ringError(const MatchArgs &a, const Ring &ring, int px, int py, int x, int y, float limit)
{
    int64_t sum = 0;
    for (int j = 0; j < ring.m_iRays; ++j) {
        const int *o = ring.m_aOffsets.data() + static_cast<size_t>(j) * 10;
        // A ray counts only when its outer sample lies inside the picture around both the
        // reference centre (px, py) and the candidate; otherwise it adds nothing.
        if (insideAt(a, px + o[0], py + o[1]) && insideAt(a, x + o[0], y + o[1])) {
            for (int q = 0; q < 5; ++q) {
                const uint16_t *p = MP_rgbAt(a.m_pPicture, a.m_iWidth, px + o[2 * q], py + o[2 * q + 1]);
                const uint16_t *c = MP_rgbAt(a.m_pPicture, a.m_iWidth, x + o[2 * q], y + o[2 * q + 1]);
                sum += std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]);
            }
        }
        // The check comes after each ray, so the returned sum can pass limit by one ray's share; a
        // caller comparing with < still rejects it.
        if (static_cast<float>(sum) >= limit)
            break;
    }
    return sum;
}

void finishMatch(double t0, float meanError)
{
    PL_Log("%6.2f ms - MP_StencilFindBestMatch - ME: %8.6f", MP_UI_CalcTimeDifference(t0), meanError);
}

// Sets both outputs to -1, logs a zero mean error and passes result through.
int refuseMatch(double t0, int result, float *outX, float *outY)
{
    *outX = -1.0f;
    *outY = -1.0f;
    finishMatch(t0, 0.0f);
    return result;
}

// The working size of a reduced search: shrunk by 0.99 until within the
// share reduction x 0.75 + 0.25 of the pixels.
void workingSize(int width, int height, float reduction, int *rw, int *rh)
{
    *rw = width;
    *rh = height;
    const float pixels = static_cast<float>(width) * static_cast<float>(height);
    const float limit = pixels * (std::max(0.0f, reduction) * 0.75f + 0.25f);
    // A reduction of 1 or more, or NaN, keeps the full size.
    if (!(reduction < 1.0f) || !(pixels > limit))
        return;
    float fw = static_cast<float>(width);
    float fh = static_cast<float>(height);
    // Example: 1000 × 800 at reduction 0 gives a limit of 200000; 69 steps of 0.99 bring the sides
    // to 499 × 399.
    do {
        fw *= 0.99f;
        fh *= 0.99f;
    } while (fw * fh > limit);
    *rw = static_cast<int>(fw);
    *rh = static_cast<int>(fh);
}

// ---------------------------------------------------------------------------
// Variation view
// ---------------------------------------------------------------------------

struct VariationArgs
{
    int m_iWidth;
    int m_iHeight;
    const uint16_t *m_pSource;
    uint16_t *m_pTarget;
    // Grey plane, one int16 per pixel, blurred before the variation pass reads it.
    int16_t *m_pGrey;
    float m_fExponent; // of the table: 2 e
    int m_iMix;        // D, the variation's share in 256ths
};

// Slices of 0..65535 for the table pass, each queued.
void queueTableParts(TaskFunc task, TaskFuncParams tp, int parts)
{
    int start = 0;
    for (int k = 1; k <= parts; ++k) {
        // Example: 4 parts give 0..16384, 16384..32768, 32768..49152 and 49152..65536, so every
        // table index 0..65535 is written exactly once; y0 and y1 carry table indices here, not
        // rows.
        const int end = std::min(65536, static_cast<int>(static_cast<double>(k) * 65536.0 / parts));
        tp.y0 = start;
        tp.y1 = end;
        C_AddTask(task, tp);
        start = end;
    }
    // Waiting here means the table is complete before the variation pass reads it.
    C_WaitTasks();
}

// The sum of squared differences of pixel (x, y)'s grey value to its eight
// neighbours, coordinates clamped to the picture, row above first.
float variationSum(const VariationArgs &a, int x, int y)
{
    const int w = a.m_iWidth;
    const int h = a.m_iHeight;
    const float c = a.m_pGrey[MP_pixelIndex(w, x, y)];
    float s = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            // Clamping turns an off-picture neighbour into an edge pixel. At x = 0 the left column
            // maps to column 0, so the left neighbour in the same row is the pixel itself and adds
            // 0.
            const float d = c - static_cast<float>(
                                    a.m_pGrey[MP_pixelIndex(w, MP_clampInt(x + dx, 0, w - 1), MP_clampInt(y + dy, 0, h - 1))]);
            s += d * d;
        }
    return s;
}

// Four neighbouring values of a row.
typedef float VariationFloats __attribute__((vector_size(16)));
typedef int16_t VariationShorts __attribute__((vector_size(8)));
constexpr int VARIATION_LANES = 4;

template <typename F, typename Load>
F squaredDifferences(F c, Load load)
{
    // The neighbours in variationSum's order.
    F s = F{} + 0.0f;
    // Row 0 is the row above, and offsets 0, 1 and 2 are columns x - 1, x and x + 1. Keeping
    // variationSum's exact order keeps the float rounding, so the vector, scalar and clamped paths
    // give equal sums.
    for (const int offset : {0, 1, 2}) {
        const F d = c - load(0, offset);
        s += d * d;
    }
    for (const int offset : {0, 2}) {
        const F d = c - load(1, offset);
        s += d * d;
    }
    for (const int offset : {0, 1, 2}) {
        const F d = c - load(2, offset);
        s += d * d;
    }
    return s;
}

// The grey rows above, at and below row y, clamped to the picture.
struct VariationRows
{
    const int16_t *m_apRows[3];
};

// Only the rows above and below are clamped, so y itself must lie in the picture; on row 0 the row
// above is row 0 again.
VariationRows variationRows(const VariationArgs &a, int y)
{
    const int w = a.m_iWidth;
    const int h = a.m_iHeight;
    return {{a.m_pGrey + MP_pixelIndex(w, 0, MP_clampInt(y - 1, 0, h - 1)), a.m_pGrey + MP_pixelIndex(w, 0, y),
             a.m_pGrey + MP_pixelIndex(w, 0, MP_clampInt(y + 1, 0, h - 1))}};
}

// variationSum of the pixels x0 .. x1 - 1 of row y into sums[x0 ..]. Between
// the first and the last column the neighbours need no clamping across, and
// four pixels take the same additions in the same order at once.
void variationSums(const VariationArgs &a, const VariationRows &r, int y, int x0, int x1, float *sums)
{
    const int w = a.m_iWidth;
    const int16_t *const *rows = r.m_apRows;
    int x = x0;
    // Column 0 goes through the clamped scalar sum.
    if (x == 0 && x < x1)
        sums[x++] = variationSum(a, 0, y);
    // Columns 1 .. w - 2 need no clamping; the last column is left to the clamped path below.
    const int inner = std::min(x1, w - 1);
    // Each step covers columns x .. x + 3 and reads columns x - 1 .. x + 4, which stays inside the
    // row because x + 4 ≤ inner ≤ w - 1.
    for (; x + VARIATION_LANES <= inner; x += VARIATION_LANES) {
        // Row r's values at columns x - 1 + offset ...
        const auto load = [&](int r, int offset) {
            VariationShorts v;
            // memcpy loads the four values without assuming the pointer is aligned for the vector
            // type.
            std::memcpy(&v, rows[r] + x - 1 + offset, sizeof v);
            return __builtin_convertvector(v, VariationFloats);
        };
        const VariationFloats s = squaredDifferences<VariationFloats>(load(1, 1), load);
        std::memcpy(sums + x, &s, sizeof s);
    }
    for (; x < inner; ++x) {
        const auto load = [&](int r, int offset) { return static_cast<float>(rows[r][x - 1 + offset]); };
        sums[x] = squaredDifferences<float>(load(1, 1), load);
    }
    // This runs only when x1 is the width and the last column is still due; at width 1 column 0
    // was already done above and nothing remains.
    if (x < x1)
        sums[x] = variationSum(a, x, y);
}

// The pixels x0 .. x1 - 1 of row y one by one: sums, root, table, mix.
void variationPixels(const VariationArgs &a, const VariationRows &r, int y, int x0, int x1, float *sums,
                     int *values)
{
    variationSums(a, r, y, x0, x1, sums);
    for (int x = x0; x < x1; ++x) {
        // Each sum is scaled by 1.1642243e-10, rooted, stretched to 0..65535 and clamped, so the
        // table lookup stays in range.
        const int i = MP_clampInt(static_cast<int>(std::sqrt(sums[static_cast<size_t>(x)] * 1.1642243e-10f) * 65535.0f), 0, 65535);
        values[static_cast<size_t>(x)] = static_cast<int>(MP_temp_table[i]);
    }
    // The mix apart from the table lookups: a loop of plain integer steps.
    const int mix = a.m_iMix;
    uint16_t *p = MP_rgbAt(a.m_pTarget, a.m_iWidth, x0, y);
    for (int x = x0; x < x1; ++x, p += 3) {
        // Every channel gets the same table value, weighted mix/256 against its own value: mix
        // 250, value 40000 and channel 10000 give (10000000 + 60000) >> 8 = 39296.
        const int v = values[static_cast<size_t>(x)] * mix;
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = static_cast<uint16_t>(std::clamp((v + p[ch] * (256 - mix)) >> 8, 0, 65535));
    }
}

#define MP_LANE_BODY "engine/analysis/stencil_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

// The lane body is compiled through lanebuilds.inc, and this dispatch entry forwards the group
// pass to variationGroups with these arguments.
MP_LANE_DISPATCH(variationGroupsLanes, variationGroups,
                 (const VariationArgs &a, const int16_t *const *rows, int y, int groups), (a, rows, y, groups))

// The groups of sixteen lanes from column 1 on that end before the last column.
int variationGroupCount(int width)
{
    return std::max(0, (width - 2) / MP_LANES16);
}

// One stencil's blend over the destination rows first .. end - 1.
struct StencilRows
{
    int m_iFirst;
    int m_iEnd;
};

void copyStencilRows(int width, int height, uint16_t *destination, const uint16_t *source, float destX,
                     float destY, float radius, float srcX, float srcY, StencilRows rows)
{
    const int dx0 = pixelOf(width, destX);
    const int dy0 = pixelOf(height, destY);
    const int sx0 = pixelOf(width, srcX);
    const int sy0 = pixelOf(height, srcY);
    const Circle c = circleOf(width, height, radius);
    // inv is 1 / R², so t below is the squared distance as a share of R².
    const float inv = c.m_fRadius > 0.0f ? (1.0f / c.m_fRadius) * (1.0f / c.m_fRadius) : 999999.875f;
    const int r = c.m_iExtent;
    for (int oy = -r; oy <= r; ++oy) {
        // Rows outside the band are skipped, so bands never write the same destination row.
        if (dy0 + oy < rows.m_iFirst || dy0 + oy >= rows.m_iEnd || sy0 + oy < 0 || sy0 + oy >= height)
            continue;
        for (int ox = -r; ox <= r; ++ox) {
            if (dx0 + ox < 0 || dx0 + ox >= width || sx0 + ox < 0 || sx0 + ox >= width)
                continue;
            const float a = static_cast<float>(ox * ox) + static_cast<float>(oy * oy);
            // The test is strict, so pixels exactly on the rim stay untouched.
            if (!(c.m_fRadius2 > a))
                continue;
            const float t = a * inv;
            // The weight in 4096ths falls as 1 - t³ and is full at the centre. Example: R = 10 and
            // a squared distance of 50 give t = 0.5 and b = 3584, so the destination keeps
            // 512/4096 of itself.
            const int b = static_cast<int>((1.0f - t * t * t) * 4096.0f);
            uint16_t *d = MP_rgbAt(destination, width, dx0 + ox, dy0 + oy);
            const uint16_t *s = MP_rgbAt(source, width, sx0 + ox, sy0 + oy);
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = static_cast<uint16_t>((d[ch] * (4096 - b) + s[ch] * b) >> 12);
        }
    }
}

// Whether MP_UI_StencilCopyAll applies the stencil.
bool stencilCopies(float destX, float destY, float srcX, float srcY)
{
    // All four positions must lie in 0..1; the radius is checked separately.
    return inUnitRange(destX) && inUnitRange(destY) && inUnitRange(srcX) && inUnitRange(srcY);
}

struct CopyAllArgs
{
    int m_iCount;
    const float *m_pDestX;
    const float *m_pDestY;
    const float *m_pRadius;
    const float *m_pSrcX;
    const float *m_pSrcY;
    int m_iWidth;
    int m_iHeight;
    uint16_t *m_pDestination;
    const uint16_t *m_pSource;
};

// Every stencil in order over the band's destination rows: a pixel meets the
// same blends in the same order as in one pass over the picture.
void copyAllBand(TaskFuncParams params)
{
    const CopyAllArgs &a = *static_cast<const CopyAllArgs *>(params.shared);
    for (int i = 0; i < a.m_iCount; ++i) {
        // These are the same tests as the in-place path: unit-range positions and a placeable
        // radius.
        if (stencilCopies(a.m_pDestX[i], a.m_pDestY[i], a.m_pSrcX[i], a.m_pSrcY[i]) && isPlaceable(a.m_pRadius[i]))
            copyStencilRows(a.m_iWidth, a.m_iHeight, a.m_pDestination, a.m_pSource, a.m_pDestX[i], a.m_pDestY[i],
                            a.m_pRadius[i], a.m_pSrcX[i], a.m_pSrcY[i], {params.y0, params.y1});
    }
}

uint16_t channel8To16(int v)
{
    // 255 gives 65280; the clamp acts only outside 0..255.
    return static_cast<uint16_t>(std::clamp(v * 256, 0, 65535));
}

} // namespace

// ---------------------------------------------------------------------------
// Copy
// ---------------------------------------------------------------------------

void MP_UI_StencilCopyAll(int n, const float *destX, const float *destY, const float *radius,
                          const float *srcX, const float *srcY, int width, int height,
                          uint16_t *destination, const uint16_t *source)
{
    // Nothing happens when there are no stencils or any coordinate array is missing.
    if (n <= 0 || !destX || !destY || !radius || !srcX || !srcY)
        return;
    if (destination == nullptr || source == nullptr || destination == source || width <= 0 || height <= 0) {
        // In place a stencil may read what an earlier one wrote: one pass in order.
        for (int i = 0; i < n; ++i) {
            if (stencilCopies(destX[i], destY[i], srcX[i], srcY[i]))
                MP_UI_StencilCopy(width, height, destination, source, destX[i], destY[i], radius[i], srcX[i], srcY[i]);
        }
        return;
    }
    // Apart from the source the destination's rows are independent: bands
    // on the pool, every band also under a cancel request.
    MP_EngineLock lock;
    CopyAllArgs args{n, destX, destY, radius, srcX, srcY, width, height, destination, source};
    TaskFuncParams params;
    params.shared = &args;
    MP_RunEveryBand(copyAllBand, params, height, std::max(1, MP_idealThreadCount));
}

int MP_UI_StencilCopy(int width, int height, uint16_t *destination, const uint16_t *source, float destX,
                      float destY, float radius, float srcX, float srcY)
{
    // -2 comes only from a missing buffer; a bad size or an out-of-range value returns 0 with
    // nothing drawn.
    if (destination == nullptr || source == nullptr)
        return -2;
    if (width <= 0 || height <= 0 || !isPlaceable(destX) || !isPlaceable(destY) || !isPlaceable(srcX) ||
        !isPlaceable(srcY) || !isPlaceable(radius))
        return 0;
    // One pass over every row; unlike the all-stencils path, this one makes no unit-range test on
    // the positions.
    copyStencilRows(width, height, destination, source, destX, destY, radius, srcX, srcY, {0, height});
    return 0;
}

int MP_StencilSetForbidden(int width, int height, uint8_t *map, float x, float y, float radius)
{
    if (map == nullptr)
        return -2;
    if (width <= 0 || height <= 0 || !isPlaceable(x) || !isPlaceable(y) || !isPlaceable(radius))
        return 0;
    const int cx = pixelOf(width, x);
    const int cy = pixelOf(height, y);
    const Circle c = circleOf(width, height, radius);
    const int r = c.m_iExtent;
    for (int dy = -r; dy <= r; ++dy) {
        if (cy + dy < 0 || cy + dy >= height)
            continue;
        for (int dx = -r; dx <= r; ++dx) {
            if (cx + dx < 0 || cx + dx >= width)
                continue;
            // The rim is strict as in the copy: with R = 3, row dy = 0 marks dx -2..2 because 9 is
            // not below 9. Marks are only ever set here, so earlier ones stay.
            if (static_cast<float>(dx * dx) < c.m_fRadius2 - static_cast<float>(dy * dy))
                map[MP_pixelIndex(width, cx + dx, cy + dy)] = 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Best match
// ---------------------------------------------------------------------------

void MP_task_StencilFindBestMatch(TaskFuncParams params)
{
    const MatchArgs &a = *static_cast<const MatchArgs *>(params.shared);
    // Task k takes columns k, k + count, and so on; a k outside the result slots returns without
    // writing.
    const int k = params.index;
    const int count = std::max(1, params.count);
    if (k < 0 || k >= MP_STENCIL_MAX_TASKS)
        return;
    // Each task builds its own ring from the shared arguments.
    const Ring ring = makeRing(a);
    const int r = ring.m_iRadius;
    const int px = static_cast<int>(a.m_fX * static_cast<float>(a.m_iWidth));
    const int py = static_cast<int>(a.m_fY * static_cast<float>(a.m_iHeight));
    // The start limit is 5 samples × 3 channels per ray, divided by MP_INV65535. Only a lower
    // error replaces it, so a task that finds nothing keeps -1.
    float best = 5.0f * ring.m_fRays * 3.0f / MP_INV65535;
    int bestX = -1;
    int bestY = -1;
    // Rows stop r short of both edges, and y1 is also capped by the working height.
    for (int y = std::max(params.y0, r); y < params.y1 && y + r < a.m_iHeight; ++y) {
        for (int x = k; x < a.m_iWidth; x += count) {
            // Candidates whose ring would cross a side, or whose centre is forbidden, are skipped;
            // the reference's own circle is forbidden too, so it never matches itself.
            if (x < r || x + r >= a.m_iWidth || a.m_pForbidden[MP_pixelIndex(a.m_iWidth, x, y)] != 0)
                continue;
            // Passing best as the limit lets ringError stop early once a candidate cannot win;
            // ties keep the candidate found first.
            const float error = static_cast<float>(ringError(a, ring, px, py, x, y, best));
            if (error < best) {
                best = error;
                bestX = x;
                bestY = y;
            }
        }
    }
    // A bestX of -1 gives a negative fraction, which the caller reports as no match.
    stencil_bestx[k] = static_cast<float>(bestX) / static_cast<float>(a.m_iWidth);
    stencil_besty[k] = static_cast<float>(bestY) / static_cast<float>(a.m_iHeight);
    // This undoes the start limit's factors over the whole ray count, giving the mean absolute
    // difference per sample and channel, times MP_INV65535.
    stencil_bestdist[k] = best / static_cast<float>(std::max(1, ring.m_iRays)) * MP_INV65535 / 3.0f / 5.0f;
}

int MP_MT_StencilFindBestMatch(int n, int index, const float *x, const float *y, const float *radius,
                               int width, float reduction, int height, const uint16_t *picture,
                               float *outX, float *outY)
{
    const double t0 = MP_UI_GetActualTime();
    // Returns -2 for a missing array or output, and leaves the outputs as they were.
    if (!x || !y || !radius || !outX || !outY || !picture) {
        finishMatch(t0, 0.0f);
        return -2;
    }
    // index picks the stencil to match, and its position must lie in 0..1.
    if (index < 0 || index >= n || width <= 0 || height <= 0 || !inUnitRange(x[index]) ||
        !inUnitRange(y[index]) || !isPlaceable(radius[index]))
        return refuseMatch(t0, -3, outX, outY);

    MP_EngineLock lock;
    int rw = width;
    int rh = height;
    workingSize(width, height, reduction, &rw, &rh);
    const bool reduced = rw != width || rh != height;
    MP_HeapArray<uint16_t> copy = MP_analysisArray<uint16_t>(static_cast<int64_t>(rw) * rh * 3);
    MP_HeapArray<uint8_t> forbidden = MP_analysisArray<uint8_t>(static_cast<int64_t>(rw) * rh, true);
    if (!copy || !forbidden)
        return refuseMatch(t0, -1, outX, outY);
    // The reduced copy comes from the preview zoom of the whole picture; otherwise the picture is
    // copied as is, 6 bytes per pixel.
    if (reduced)
        MP_MT_zoomPreviewPicture(picture, copy.get(), static_cast<float>(rw), static_cast<float>(rh),
                                 static_cast<float>(rw), static_cast<float>(width), static_cast<float>(height),
                                 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    else
        std::memcpy(copy.get(), picture, static_cast<size_t>(rw) * static_cast<size_t>(rh) * 6);
    // One pixel of the full picture's shorter side, in radius units.
    const float margin = 1.0f / static_cast<float>(std::min(width, height));
    // Every stencil, the searched one included, forbids centres closer than its radius plus the
    // searched radius plus that margin. This keeps the match's circle off every stencil's circle.
    for (int i = 0; i < n; ++i)
        MP_StencilSetForbidden(rw, rh, forbidden.get(), x[i], y[i], radius[i] + radius[index] + margin);

    MatchArgs args{rw, rh, x[index], y[index], radius[index], copy.get(), forbidden.get()};
    // At most MP_STENCIL_MAX_TASKS tasks run, one per result slot.
    const int tasks = std::min(MP_idealThreadCount, MP_STENCIL_MAX_TASKS);
    if (tasks <= 0)
        return refuseMatch(t0, -3, outX, outY);
    TaskFuncParams tp;
    tp.shared = &args;
    tp.y0 = 0;
    // y1 is the full height; each task also stops at its working height.
    tp.y1 = height;
    tp.count = tasks;
    for (int k = 0; k < tasks; ++k) {
        // A task dropped by a cancel request finds nothing.
        stencil_bestx[k] = -1.0f;
        stencil_besty[k] = -1.0f;
        stencil_bestdist[k] = 1.0e30f;
        tp.index = k;
        C_AddTask(MP_task_StencilFindBestMatch, tp);
    }
    C_WaitTasks();
    // The smallest mean distance wins, and ties keep the lowest task index.
    int chosen = 0;
    for (int k = 1; k < tasks; ++k)
        if (stencil_bestdist[k] < stencil_bestdist[chosen])
            chosen = k;
    *outX = stencil_bestx[chosen];
    *outY = stencil_besty[chosen];
    finishMatch(t0, stencil_bestdist[chosen]);
    // Returns -3 when no task found a candidate, for example when the forbidden map covers every
    // usable centre.
    return (*outX < 0.0f || *outY < 0.0f) ? -3 : 0;
}

// ---------------------------------------------------------------------------
// Variation view
// ---------------------------------------------------------------------------

void MP_TaskPre2_StencilCalcVariationToBuffer(TaskFuncParams params)
{
    const VariationArgs &a = *static_cast<const VariationArgs *>(params.shared);
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const uint16_t *p = MP_rgbAt(a.m_pSource, a.m_iWidth, x, y);
            // Grey is (r + 2g + b) / 8, at most 65535 × 4 >> 3 = 32767, which fits int16.
            a.m_pGrey[MP_pixelIndex(a.m_iWidth, x, y)] = static_cast<int16_t>((p[0] + 2 * p[1] + p[2]) >> 3);
        }
    }
}

void MP_TaskPre1_StencilCalcVariationToBuffer(TaskFuncParams params)
{
    const VariationArgs &a = *static_cast<const VariationArgs *>(params.shared);
    for (int i = params.y0; i < params.y1; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * MP_INV65535, a.m_fExponent) * 65535.0f;
}

void MP_MT_StencilCalcVariationToBuffer(TaskFuncParams params)
{
    const VariationArgs &a = *static_cast<const VariationArgs *>(params.shared);
    const int w = a.m_iWidth;
    // Per-band buffers indexed by column, reused for every row of the band.
    std::vector<float> sums(static_cast<size_t>(w));
    std::vector<int> values(static_cast<size_t>(w));
    const int groups = variationGroupCount(w);
    for (int y = params.y0; y < params.y1; ++y) {
        const VariationRows rows = variationRows(a, y);
        // The first column, sixteen pixels at a time in the widest build the
        // processor allows, then the rest one by one: the same steps.
        variationPixels(a, rows, y, 0, std::min(1, w), sums.data(), values.data());
        variationGroupsLanes(a, rows.m_apRows, y, groups);
        // This restarts after the last column the groups covered; at width 1 both ranges are
        // empty.
        variationPixels(a, rows, y, std::min(w, 1 + groups * MP_LANES16), w, sums.data(), values.data());
    }
}

void MP_UI_StencilCalcVariationToBuffer(int width, int height, const uint16_t *source, uint16_t *target,
                                        float amount)
{
    if (source == nullptr || target == nullptr || width <= 0 || height <= 0)
        return;
    auto params = std::make_unique<MP_Params>();
    // The editor's intensity runs 0..1; beyond it the exponent and the mix
    // would leave the table's and the channels' range.
    amount = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    MP_EngineLock lock;
    // The grey plane and the blur's working plane lie in the engine's
    // scratch buffer, which stays from one edit to the next: a fresh plane
    // per edit would cost more to touch than the map costs to compute.
    const int64_t planeValues = static_cast<int64_t>(width) * height;
    // Two planes are taken: the grey values first, then the blur's working area right after them.
    auto *grey = static_cast<int16_t *>(MP_UpdateBuffer(2 * planeValues * static_cast<int64_t>(sizeof(int16_t))));
    if (grey == nullptr)
        return;
    int16_t *blurWork = grey + planeValues;
    // Amount 0 gives exponent 1.6 and mix 245. Amount 1 gives exponent 0.6 and mix 256, where the
    // target becomes the table value alone.
    const float e = 0.8f - 0.5f * amount;
    VariationArgs args{width, height, source, target, grey, 2.0f * e,
                       static_cast<int>(256.0f * (0.96f + 0.04f * amount))};
    TaskFuncParams tp;
    tp.shared = &args;
    const int threads = std::max(1, MP_idealThreadCount);
    // The order matters: grey plane, then its blur, then the table, and only then the variation
    // pass, which reads both.
    MP_RunBands(MP_TaskPre2_StencilCalcVariationToBuffer, tp, height, threads);
    params->p[0][0] = 6.0f;
    params->p[1][0] = 2.0f;
    MP_MT_BlurSignedShortBuffer(width, height, grey, params.get(), blurWork);
    queueTableParts(MP_TaskPre1_StencilCalcVariationToBuffer, tp, threads);
    MP_RunBands(MP_MT_StencilCalcVariationToBuffer, tp, height, threads);

    // The blur's settings are cleared before the black and white point pass fills in its own.
    MP_ClearParams(params.get());
    MP_UI_GetLuminanzConvRGB(&params->lumr, &params->lumg, &params->lumb);
    MP_MT_GetMinMaxLuminance(target, &params->lummin, &params->lummax, width, height);
    params->previewscalingfactor = 1.0f;
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->loopstep = MP_UI_GetLoopstep();
    params->p[0][0] = 0.0f;
    params->p[0][1] = 100.0f;
    // The automatic black and white point works in place on target.
    MP_calcPixelautomaticbwpoint(width, height, target, target, 6, 6, params.get());
}

// ---------------------------------------------------------------------------
// Overlay
// ---------------------------------------------------------------------------

void MP_paintCircle(int dash, int width, int height, uint16_t *buffer, int red, int green, int blue,
                    float x, float y, float radius)
{
    if (buffer == nullptr || width <= 0 || height <= 0 || !isPlaceable(x) || !isPlaceable(y) ||
        !isPlaceable(radius))
        return;
    const float m = static_cast<float>(std::min(width, height));
    // This gives about one point per pixel of circumference, plus one, for a circle of m × radius
    // / 2 pixels; the count is capped at 16777216.
    const float points = kTwoPi * radius * m * 0.5f + 1.0f;
    const int count = static_cast<int>(std::min(points, 16777216.0f));
    const float radiusPx = m * 0.5f * radius;
    dash = std::max(1, dash);
    const uint16_t colour[3] = {channel8To16(red), channel8To16(green), channel8To16(blue)};
    for (int i = 0; i < count; ++i) {
        // Dash 9 draws points where i % 9 is 0..4 and skips 5..8; dash 1 draws every point.
        if (i % dash > (dash >> 1))
            continue;
        const float theta = static_cast<float>(i) / points * kTwoPi;
        // The column follows the sine and the line the cosine, as in the match ring.
        const int column = static_cast<int>(std::sin(theta) * radiusPx + static_cast<float>(width) * x);
        const int line = static_cast<int>(std::cos(theta) * radiusPx + static_cast<float>(height) * y);
        if (column < 0 || column >= width || line < 0 || line >= height)
            continue;
        // Writes the colour over the pixel, with no blend.
        std::memcpy(MP_rgbAt(buffer, width, column, line), colour, sizeof(colour));
    }
}

void MP_UI_StencilPaint2BufferAll(int n, const float *destX, const float *destY, const float *radius,
                                  const float *srcX, const float *srcY, int width, int height,
                                  uint16_t *buffer)
{
    if (!destX || !destY || !radius || !srcX || !srcY || buffer == nullptr || width <= 0 || height <= 0)
        return;
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    const float m = static_cast<float>(std::min(width, height));
    // ax and ay turn relative steps into units of the shorter side, so distances measure alike
    // along both axes.
    const float ax = fw / m;
    const float ay = fh / m;
    for (int i = 0; i < n; ++i) {
        if (inUnitRange(destX[i]) && inUnitRange(destY[i]) && inUnitRange(srcX[i]) && inUnitRange(srcY[i])) {
            const float dx = srcX[i] - destX[i];
            const float dy = srcY[i] - destY[i];
            const float length = std::sqrt(dx * dx * ax * ax + dy * dy * ay * ay);
            // edge is the share of the arrow taken by the drawn radius, which is half of radius[i]
            // in shorter-side units. The line therefore runs between the two circles' rims.
            const float edge = radius[i] * 0.5f / length;
            const float sx = destX[i] + dx * edge;
            const float sy = destY[i] + dy * edge;
            const float ex = srcX[i] - dx * edge;
            const float ey = srcY[i] - dy * edge;
            MP_lineToBuffer(buffer, width, height, 65535, 0, 0, sx * fw, sy * fh, ex * fw, ey * fh);
            const float rest = std::sqrt((ex - sx) * (ex - sx) * ax * ax + (ey - sy) * (ey - sy) * ay * ay);
            // The head is drawn only when the line is longer than 0.01 shorter-side units. Its two
            // strokes of 0.01 leave the start point turned 0.6108653 radians each way from the
            // direction toward the source, so the head points at the destination.
            if (rest > 0.01f) {
                const float direction = std::atan2(dy, dx);
                for (const float turn : {0.6108653f, -0.6108653f}) {
                    const float a = direction + turn;
                    MP_lineToBuffer(buffer, width, height, 65535, 0, 0, sx * fw, sy * fh,
                                    (sx + std::cos(a) * 0.01f) * fw, (sy + std::sin(a) * 0.01f) * fh);
                }
                // The source circle is dashed, with a black copy one pixel right and down drawn
                // first so the green circle lies on top.
                MP_paintCircle(9, width, height, buffer, 0, 0, 0, srcX[i] + 1.0f / fw, srcY[i] + 1.0f / fh, radius[i]);
                MP_paintCircle(9, width, height, buffer, 0, 255, 0, srcX[i], srcY[i], radius[i]);
            }
        }
        // Every destination circle is drawn, even when its positions fail the range test; it is
        // solid, with a black shadow under the white.
        MP_paintCircle(1, width, height, buffer, 0, 0, 0, destX[i] + 1.0f / fw, destY[i] + 1.0f / fh, radius[i]);
        MP_paintCircle(1, width, height, buffer, 255, 255, 255, destX[i], destY[i], radius[i]);
    }
}

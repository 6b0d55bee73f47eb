// The multi-threaded noise estimate with its three masks, the rectangle noise
// and the noise grid that chooses flat, mid-bright rectangles to measure.
#include "engine/analysis/estimators.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/analysis_common.h"
#include "engine/analysis/estimator_windows.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/zoom.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>

// Scaled mask total of the latest MP_MT_CalcOptimizeDeNoiseValue call, reset to 0 when that call
// starts.
float VarianceSum = 0.0f;
// Noise grid as parallel arrays indexed by cell. They hold the level 1..7 from cellLevel (lower
// means a smaller largest difference), the rectangle's left, right, top and bottom as fractions of
// width and height, and the noise last measured in it.
int NoiseGridk[MP_NOISEGRID_SIZE] = {};
float NoiseGridx1[MP_NOISEGRID_SIZE] = {};
float NoiseGridx2[MP_NOISEGRID_SIZE] = {};
float NoiseGridy1[MP_NOISEGRID_SIZE] = {};
float NoiseGridy2[MP_NOISEGRID_SIZE] = {};
float NoiseGridv[MP_NOISEGRID_SIZE] = {};
// Number of cells in use, filled by MP_UI_FindBestDeNoiseRectangles and read by gridNoise and
// fillChosenRectangles.
int NoiseGridam = 0;
// Lowest level among the cells (7 when there are none) and whether the next level up also counts
// as chosen (1 when fewer than 10 cells sit at the lowest).
int NoiseGridkmin = 0;
int NoiseGridkspread = 1;

namespace {

// Each mask sums to 0, so a flat patch responds 0; the 3 x 3 mask is [1, -2, 1] multiplied by
// itself. The totals of the 5 x 5 and 7 x 7 masks are scaled afterwards by 0.6 and 0.32.
constexpr int kMask3[9] = {1, -2, 1, -2, 4, -2, 1, -2, 1};
constexpr int kMask5[25] = {0, -1, 2,  -1, 0,  -1, 2, -4, 2,  -1, 2, -4, 8,
                            -4, 2, -1, 2, -4, 2, -1, 0, -1, 2, -1, 0};
constexpr int kMask7[49] = {0,  0,  1,  -2, 1,  0,  0,  0,  1,  -2, 4,  -2, 1,  0,  1,  -2, 4,
                            -8, 4,  -2, 1,  -2, 4,  -8, 12, -8, 4,  -2, 1,  -2, 4,  -8, 4,  -2,
                            1,  0,  1,  -2, 4,  -2, 1,  0,  0,  0,  1,  -2, 1,  0,  0};

// Everything the mask tasks of one estimate read, and their common total:
// exact integers, so neither the band split nor the order of the tasks changes
// the sum.
struct NoiseArgs
{
    const uint16_t *m_pPicture = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iStep = 1;
    // Each task adds its band total once with relaxed order; the caller reads the total only after
    // MP_RunBands returns.
    std::atomic<int64_t> m_iTotal{0};
};

template <int N>
int maskResponse(const uint16_t *centre, int64_t stride, const int (&mask)[N * N])
{
    // Absolute weighted sum of MP_channelSum over the N x N neighbourhood of centre. stride is one
    // picture row in uint16 values (w x 3), and zero weights are skipped.
    constexpr int half = (N - 1) / 2;
    int sum = 0;
    for (int dy = -half; dy <= half; ++dy) {
        const uint16_t *row = centre + dy * stride;
        const int *m = mask + (dy + half) * N;
        for (int dx = -half; dx <= half; ++dx)
            if (m[dx + half] != 0)
                sum += m[dx + half] * MP_channelSum(row + dx * 3);
    }
    return std::abs(sum);
}

// Centre rows 3, 3 + step, ... below h - 3 that fall into the band.
template <int N>
void noiseBand(TaskFuncParams tp, const int (&mask)[N * N])
{
    NoiseArgs &a = *static_cast<NoiseArgs *>(tp.shared);
    constexpr int half = (N - 1) / 2;
    const int step = a.m_iStep;
    // Centre rows sit on the grid 3, 3 + step, ..., so a band starts on the same rows a single
    // pass would use: step 4 with y0 = 10 starts at 11.
    int c = std::max(3, tp.y0);
    if ((c - 3) % step != 0)
        c += step - (c - 3) % step;
    // Rows stop 3 short of the bottom and columns stop half short of each side, which keeps the
    // whole mask inside the picture.
    const int end = std::min(tp.y1, a.m_iHeight - 3);
    const int64_t stride = static_cast<int64_t>(a.m_iWidth) * 3;
    int64_t sum = 0;
    for (; c < end; c += step)
        for (int x = half; x + half < a.m_iWidth; x += step)
            sum += maskResponse<N>(MP_rgbAt(a.m_pPicture, a.m_iWidth, x, c), stride, mask);
    a.m_iTotal.fetch_add(sum, std::memory_order_relaxed);
}

// Everything a rectangle task reads.
struct PatternArgs
{
    const uint16_t *m_pPicture = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iStep = 1;
};

// The picture at one third of its size, or null when it cannot be had.
MP_HeapArray<uint16_t> thirdSizeCopy(int w, int h, const uint16_t *picture, int *sw, int *sh)
{
    *sw = static_cast<int>(0.333f * static_cast<float>(w));
    *sh = static_cast<int>(0.333f * static_cast<float>(h));
    // Each side becomes 0.333 of itself, rounded down, so 3000 gives 999. A side under 4 gives 0,
    // and then no copy is made.
    if (*sw < 1 || *sh < 1)
        return nullptr;
    MP_HeapArray<uint16_t> copy = MP_analysisArray<uint16_t>(static_cast<int64_t>(*sw) * *sh * 3);
    // A failed allocation also returns null, so callers test the result before using it.
    if (copy)
        MP_MT_zoomPreviewPicture(picture, copy.get(), static_cast<float>(*sw), static_cast<float>(*sh),
                                 static_cast<float>(*sw), static_cast<float>(w),
                                 static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(w),
                                 static_cast<float>(h));
    return copy;
}

// Weighted mean of the grid rectangles' noise on this picture: weights
// e^((7 - k) x exponentScale). The rectangle tasks run in waves of at most
// MP_idealThreadCount.
float gridNoise(int w, int h, const uint16_t *picture, int step, float exponentScale)
{
    // Each task gets its rectangle in this picture's pixels, so the same fractional grid measures
    // both the full picture and the third-size copy. Each task writes NoiseGridv at its own index.
    PatternArgs args{picture, w, h, step};
    TaskFuncParams tp;
    tp.shared = &args;
    const int wave = std::max(1, MP_idealThreadCount);
    int queued = 0;
    const int count = std::min(NoiseGridam, MP_NOISEGRID_SIZE);
    for (int i = 0; i < count; ++i) {
        if (NoiseGridk[i] <= 0)
            continue;
        tp.x0 = static_cast<int>(NoiseGridx1[i] * static_cast<float>(w));
        tp.x1 = static_cast<int>(NoiseGridx2[i] * static_cast<float>(w));
        tp.y0 = static_cast<int>(NoiseGridy1[i] * static_cast<float>(h));
        tp.y1 = static_cast<int>(NoiseGridy2[i] * static_cast<float>(h));
        tp.index = i;
        C_AddTask(MP_MT_CalcOptimizeDeNoiseValuePattern3x3, tp);
        // At most wave tasks are queued before the code waits for them.
        if (++queued == wave) {
            C_WaitTasks();
            queued = 0;
        }
    }
    // Waits for the last partial wave before NoiseGridv is read.
    C_WaitTasks();
    float weighted = 0.0f;
    float weights = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (NoiseGridk[i] <= 0)
            continue;
        // With exponentScale 1 a level-1 cell weighs e^6, about 403, against 1 for level 7; an
        // exponentScale of 1.25 raises that to e^7.5, about 1808.
        const float weight = std::exp(static_cast<float>(7 - NoiseGridk[i]) * exponentScale);
        weighted += weight * NoiseGridv[i];
        weights += weight;
    }
    // 0 when no cell has a positive level.
    return weights > 0.0f ? weighted / weights : 0.0f;
}

// The smallest level j (1..7) for a centre brightness c and the largest
// channel difference around it, or 0.
int cellLevel(int c, int dmax)
{
    for (int j = 1; j <= 7; ++j) {
        // Thresholds for j = 1..7: 6400, 13056, 19456, 26112, 32768, 39168, 45824.
        const int f = j == 1 ? 6400 : ((j * 2560) / 100) << 8;
        // The brightness must lie f / 2 away from both ends, and the difference must be positive
        // and below f. c = 20000 with dmax = 10000 fails level 1 and gets level 2 (f = 13056); a
        // perfectly flat square (dmax 0) gets 0.
        if (f / 2 <= c && c < 65536 - f / 2 && dmax > 0 && dmax < f)
            return j;
    }
    return 0;
}

// Largest single-channel difference between the centre and the pixels of the
// square of half size r around it, clipped to the picture.
int largestDifference(int w, int h, const uint16_t *picture, int cx, int cy, int r)
{
    // The square includes the centre itself, which adds a difference of 0.
    const uint16_t *centre = MP_rgbAt(picture, w, cx, cy);
    int dmax = 0;
    for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y) {
        for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) {
            const uint16_t *p = MP_rgbAt(picture, w, x, y);
            for (int c = 0; c < 3; ++c)
                dmax = std::max(dmax, std::abs(p[c] - centre[c]));
        }
    }
    return dmax;
}

void appendGridCell(int level, int left, int right, int top, int bottom, int w, int h)
{
    const int i = NoiseGridam;
    NoiseGridk[i] = level;
    NoiseGridx1[i] = static_cast<float>(left) / static_cast<float>(w);
    NoiseGridx2[i] = static_cast<float>(right) / static_cast<float>(w);
    NoiseGridy1[i] = static_cast<float>(top) / static_cast<float>(h);
    NoiseGridy2[i] = static_cast<float>(bottom) / static_cast<float>(h);
    NoiseGridv[i] = 0.0f;
    // The count stops at MP_NOISEGRID_SIZE - 1, which keeps writes inside the arrays; every cell
    // beyond that is written to the last slot, outside the counted range.
    if (NoiseGridam < MP_NOISEGRID_SIZE - 1)
        ++NoiseGridam;
}

void setGridSummary()
{
    // Starts at 7, so an empty grid reports level 7.
    NoiseGridkmin = 7;
    for (int i = 0; i < NoiseGridam; ++i)
        NoiseGridkmin = std::min(NoiseGridkmin, NoiseGridk[i]);
    int atBest = 0;
    for (int i = 0; i < NoiseGridam; ++i)
        atBest += NoiseGridk[i] == NoiseGridkmin ? 1 : 0;
    // Fewer than 10 cells at the best level admit the next level as well; an empty grid also gets
    // 1.
    NoiseGridkspread = atBest < 10 ? 1 : 0;
}

// 32767 inside every chosen rectangle (level kmin .. kmin + kspread), clamped
// to the picture.
void fillChosenRectangles(int w, int h, int16_t *mask)
{
    for (int i = 0; i < std::min(NoiseGridam, MP_NOISEGRID_SIZE); ++i) {
        const int k = NoiseGridk[i];
        // Only levels kmin .. kmin + kspread are marked, and each rectangle's right and bottom
        // edges are included.
        if (k < NoiseGridkmin || k > NoiseGridkmin + NoiseGridkspread)
            continue;
        const int x0 = std::max(0, static_cast<int>(NoiseGridx1[i] * static_cast<float>(w)));
        const int x1 = std::min(w - 1, static_cast<int>(NoiseGridx2[i] * static_cast<float>(w)));
        const int y0 = std::max(0, static_cast<int>(NoiseGridy1[i] * static_cast<float>(h)));
        const int y1 = std::min(h - 1, static_cast<int>(NoiseGridy2[i] * static_cast<float>(h)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                mask[MP_pixelIndex(w, x, y)] = 32767;
    }
}

void fadePixel(uint16_t *p)
{
    for (int c = 0; c < 3; ++c) {
        // Maps 0..1 to 0.0625..0.1875, which flattens and darkens: black becomes 4095 and white
        // 12287.
        const float v = ((static_cast<float>(p[c]) / 65535.0f - 0.5f) * 0.125f + 0.125f) * 65535.0f;
        p[c] = static_cast<uint16_t>(MP_clampInt(static_cast<int>(v), 0, 65535));
    }
}

bool isMarked(const int16_t *mask, int64_t i)
{
    // After blurring, a pixel counts as inside the chosen area when its mask is above 12287, a
    // little under 3/8 of the 32767 fill.
    return mask[i] > 12287;
}

void paintGreySquare(int w, int h, uint16_t *picture, int cx, int cy, int r)
{
    for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y) {
        for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) {
            uint16_t *p = MP_rgbAt(picture, w, x, y);
            p[0] = p[1] = p[2] = 53739;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Multi-threaded estimate
// ---------------------------------------------------------------------------

void MP_task3x3_CalcOptimizeDeNoiseValue(TaskFuncParams params)
{
    // params.shared must point to a NoiseArgs, and noiseBand takes the band's rows from params.y0
    // and params.y1.
    noiseBand<3>(params, kMask3);
}

void MP_task5x5_CalcOptimizeDeNoiseValue(TaskFuncParams params)
{
    noiseBand<5>(params, kMask5);
}

void MP_task7x7_CalcOptimizeDeNoiseValue(TaskFuncParams params)
{
    noiseBand<7>(params, kMask7);
}

float MP_MT_CalcOptimizeDeNoiseValue(int w, int h, const uint16_t *picture, int step, int size)
{
    MP_EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    VarianceSum = 0.0f;
    // Any size other than 5 or 7 is treated as 3, and a step below 1 as 1.
    if (size != 5 && size != 7)
        size = 3;
    if (step < 1)
        step = 1;
    float result = 0.0f;
    if (picture != nullptr && w > 0 && h > 0) {
        NoiseArgs args;
        args.m_pPicture = picture;
        args.m_iWidth = w;
        args.m_iHeight = h;
        args.m_iStep = step;
        TaskFuncParams tp;
        tp.shared = &args;
        const TaskFunc task = size == 7   ? MP_task7x7_CalcOptimizeDeNoiseValue
                              : size == 5 ? MP_task5x5_CalcOptimizeDeNoiseValue
                                          : MP_task3x3_CalcOptimizeDeNoiseValue;
        MP_RunBands(task, tp, h, MP_idealThreadCount);
        const double scale = size == 7 ? 0.32f : (size == 5 ? 0.6f : 1.0f);
        VarianceSum = static_cast<float>(static_cast<double>(args.m_iTotal.load()) * scale);
        // For w = 1000, h = 800 and step 1 the two counts passed are 5952 and 792; the mean is
        // then scaled by 10.
        result = MP_meanMaskResponse(VarianceSum, ((w - 6) / step) * 6 - 12, (h - 6) / step - 2) * 10.0f;
    }
    // One of the noise-grid family, which prints in animation mode too.
    PL_Log("%11.4f ms Estimate DeNoise (%dx%d) - %f", MP_UI_CalcTimeDifference(t0), size, size,
           result * 100.0f * 0.5f);
    return result;
}

// ---------------------------------------------------------------------------
// Rectangle noise
// ---------------------------------------------------------------------------

float MP_CalcOptimizeDeNoiseValuePattern3x3(int x0, int x1, int first, int end, int w, int h,
                                            int step, const uint16_t *picture)
{
    if (picture == nullptr || w < 3 || h < 3)
        return 0.0f;
    // Clamped so every 3 x 3 neighbourhood stays inside the picture: centres run from 1 up to w -
    // 2 and h - 2.
    x0 = std::max(1, x0);
    first = std::max(1, first);
    x1 = std::min(w - 1, x1);
    end = std::min(h - 1, end);
    step = std::max(1, step);
    const int64_t stride = static_cast<int64_t>(w) * 3;
    int64_t sum = 0;
    for (int y = first; y < end; y += step)
        for (int x = x0; x < x1; x += step)
            sum += MP_immerkaerResponse(MP_rgbAt(picture, w, x, y), stride);
    // A 100 x 100 rectangle at step 1 passes 96 for the rows and 576 for the columns.
    return MP_meanMaskResponse(static_cast<double>(sum), (end - first - 2) / step - 2,
                               (x1 - x0 - 2) / step * 6 - 12) *
           10.0f;
}

void MP_MT_CalcOptimizeDeNoiseValuePattern3x3(TaskFuncParams params)
{
    const PatternArgs &a = *static_cast<const PatternArgs *>(params.shared);
    // Indices outside the grid arrays are ignored; otherwise the result goes to NoiseGridv at this
    // task's index.
    if (params.index < 0 || params.index >= MP_NOISEGRID_SIZE)
        return;
    NoiseGridv[params.index] = MP_CalcOptimizeDeNoiseValuePattern3x3(
        params.x0, params.x1, params.y0, params.y1, a.m_iWidth, a.m_iHeight, a.m_iStep, a.m_pPicture);
}

// ---------------------------------------------------------------------------
// Noise grid
// ---------------------------------------------------------------------------

void MP_UI_FindBestDeNoiseRectangles(int w, int h, const uint16_t *picture)
{
    MP_EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    NoiseGridam = 0;
    // Cells are 1/25 of the longer side, with centres half a cell in. A 4000 x 3000 picture gives
    // cell 160, half 80, offsets 0 and 60, and 25 x 18 candidate cells.
    const int m = std::max(w, h);
    const int cell = m / 25;
    const int half = m / 50;
    // Below 25 pixels on the longer side cell is 0, and the grid stays empty.
    if (picture != nullptr && cell >= 1 && w > 0 && h > 0) {
        const int ox = (w % cell) / 2;
        const int oy = (h % cell) / 2;
        for (int top = oy; top + half <= h + oy - half; top += cell) {
            for (int left = ox; left + half <= w + ox - half; left += cell) {
                const int cx = left + half;
                const int cy = top + half;
                // With an odd cell the last centre can fall one past the edge.
                if (cx >= w || cy >= h)
                    continue;
                const int c = MP_channelSum(MP_rgbAt(picture, w, cx, cy)) / 3;
                // The brightness gate 3200..62335 matches the widest range cellLevel allows (level
                // 1), so a cell outside it could get no level anyway.
                if (c < 3200 || c > 62335)
                    continue;
                // The square of half size half - 1 around the centre lies inside the cell.
                const int level = cellLevel(c, largestDifference(w, h, picture, cx, cy, std::max(0, half - 1)));
                if (level > 0)
                    appendGridCell(level, left, left + 2 * half, top, top + 2 * half, w, h);
            }
        }
    }
    // The summary runs even for an empty grid.
    setGridSummary();
    PL_Log("%11.4f ms Best Rectangle - Found: %d - best Category: %d", MP_UI_CalcTimeDifference(t0),
           NoiseGridam, NoiseGridkmin);
}

void MP_UI_ShowDeNoiseRectangles(int w, int h, uint16_t *picture)
{
    MP_EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    const int64_t pixels = static_cast<int64_t>(w) * h;
    MP_HeapArray<int16_t> mask = MP_analysisArray<int16_t>(pixels, true);
    auto params = std::make_unique<MP_Params>();
    if (picture != nullptr && mask && w > 0 && h > 0) {
        // Chosen rectangles get 32767 in the mask, and the blur then softens their borders before
        // the threshold in isMarked.
        fillChosenRectangles(w, h, mask.get());
        const int m = std::max(w, h);
        params->p[0][0] = static_cast<float>(m / 25);
        params->p[1][0] = static_cast<float>(std::min(5, m / 25));
        MP_BlurSignedShortBuffer(w, h, mask.get(), mask.get(), 2, 2, params.get());
        // Pixels outside the blurred area are faded.
        for (int64_t i = 0; i < pixels; ++i)
            if (!isMarked(mask.get(), i))
                fadePixel(picture + i * 3);
        // An outline is drawn wherever a point and its four neighbours are only partly marked. r =
        // m / 2000 + 1, e.g. 3 for m = 4000, paints 7 x 7 squares. The outer frame is skipped so
        // that i ± 1 and i ± w stay inside the mask.
        const int r = m / 2000 + 1;
        for (int y = 1; y + 1 < h; ++y) {
            for (int x = 1; x + 1 < w; ++x) {
                const int64_t i = MP_pixelIndex(w, x, y);
                const int marked = isMarked(mask.get(), i) + isMarked(mask.get(), i - 1) +
                                   isMarked(mask.get(), i + 1) + isMarked(mask.get(), i - w) +
                                   isMarked(mask.get(), i + w);
                if (marked > 0 && marked < 5)
                    paintGreySquare(w, h, picture, x, y, r);
            }
        }
    }
    PL_Log("%11.4f ms MP_UI_ShowDeNoiseRectangles", MP_UI_CalcTimeDifference(t0));
}

float MP_MT_GetOptimizeDeNoiseValue(int w, int h, const uint16_t *picture, int step)
{
    MP_EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    float v = 0.0f;
    if (picture != nullptr && w > 0 && h > 0) {
        int sw = 0;
        int sh = 0;
        // The third-size copy is made for both branches; if it fails, only the full-size value is
        // used.
        MP_HeapArray<uint16_t> third = thirdSizeCopy(w, h, picture, &sw, &sh);
        // With a grid, both passes use gridNoise. The third-size pass overwrites NoiseGridv, so
        // afterwards the grid holds the third-size values.
        if (NoiseGridam > 0) {
            const float vf = gridNoise(w, h, picture, step, 1.0f);
            PL_Log("Estimate DeNoise (100%%) - %f", vf * 100.0f * 0.5f);
            v = vf;
            if (third) {
                const float vt = gridNoise(sw, sh, third.get(), step, 1.25f);
                PL_Log("Estimate DeNoise ( 33%%) - %f", vt * 100.0f * 0.5f);
                // A third-size value more than twice the full one raises v by a third of the
                // excess: vf = 0.1 and vt = 0.5 give about 0.2.
                if (vt > 2.0f * vf) {
                    v = vf + (vt - 2.0f * vf) * 0.333f;
                    PL_Log("Adapting Noise value from %f to %f", vf * 100.0f * 0.5f, v * 100.0f * 0.5f);
                }
            }
        } else {
            // Without a grid, the whole-picture 3 x 3 estimate is used, and a larger third-size
            // value is averaged in: 0.2 and 0.4 give 0.3.
            v = MP_MT_CalcOptimizeDeNoiseValue(w, h, picture, step, 3);
            if (third) {
                const float t = MP_MT_CalcOptimizeDeNoiseValue(sw, sh, third.get(), step, 3);
                if (t > v)
                    v = 0.5f * t + 0.5f * v;
            }
        }
    }
    // Half of v, kept within 0..0.999.
    const float result = std::clamp(0.5f * v, 0.0f, 0.999f);
    PL_Log("%11.4f ms Estimate DeNoise (All) - %f", MP_UI_CalcTimeDifference(t0), result * 100.0f);
    return result;
}

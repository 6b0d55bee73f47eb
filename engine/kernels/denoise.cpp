// Denoise operators: the 3 x 3 family (median, min/max, average and the
// integer box step the chain runs between tone-mapping rounds), the
// iterative denoiser that chains the bilateral denoiser and min/max
// iterations, and the entries of the patch-similarity (HD) denoisers, whose
// tasks live with the HD sharpeners' in hdfilter.cpp.
//
// The 3 x 3 workers read neighbouring colours, so they write an output copy
// and the entry copies it over the picture at the end.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/denoise.h"
#include "engine/kernels/hdfilter.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr int ROW_STRENGTH = 0;

// 1/9 as the average operators write it, and 1/(9 x 65535).
constexpr float NINTH = 0.11111111f;
constexpr float NINTH_OF_CHANNEL = 1.6954469e-6f;
constexpr float MINMAX_NINTH = 0.111111f;
constexpr float LUMINANCE_EPSILON = 0.001f;
// Added to the average operator's exponent.
constexpr float AVERAGE_EXPONENT_OFFSET = 0.005f;
constexpr float MINMAX_STRENGTH_SCALE = 0.99f;

struct Denoise3Args
{
    MP_PointKernelArgs m_Base; // destination: the output copy
    MP_Edge m_eColumns = MP_Edge::LeftOut; // columns beyond the edges (wrapped in panorama mode)
    float m_fMix = 0.0f;       // median: share f of the median
    float m_fRoot = 0.0f;      // min/max: s^0.25
    float m_fSpread = 0.0f;    // min/max: (1 - s^4) x 10 + 1
    float m_fExponent = 0.0f;  // average: exponent of the difference table
    const uint16_t *m_pMap = nullptr; // min/max: 16-bit luminance map
    MP_LuminanceWeights16383 m_Weights; // average: neighbour luminances
};

// The mask curve into MP_temp2_table.
void maskCurveTask(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<Denoise3Args>(task));
}

inline float maskOf(float lum)
{
    return MP_temp2_table[MP_tableIndex(lum)];
}

// c (1 - v) + ce v per channel.
inline void maskMix(const float *c, const float *ce, float v, float *e)
{
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - v) + ce[i] * v;
}

// ===========================================================================
// Median
// ===========================================================================

// The three channels of a sample side by side (lanes 0..2); the networks
// work on the channels at once, each lane on its own.
typedef uint16_t Channels __attribute__((vector_size(8)));

// Puts the smaller value at position a, lane by lane.
inline void exchange(Channels *v, int a, int b)
{
    const Channels smaller = v[a] < v[b];
    const Channels lo = smaller ? v[a] : v[b];
    const Channels hi = smaller ? v[b] : v[a];
    v[a] = lo;
    v[b] = hi;
}

// Runs an exchange network written out in full, so the values stay in
// registers.
template <size_t N>
inline void runNetwork(Channels *v, const int (&network)[N][2])
{
#pragma GCC unroll 19
    for (size_t i = 0; i < N; ++i)
        exchange(v, network[i][0], network[i][1]);
}

constexpr int kNetworkNine[19][2] = {{1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2},
                                     {4, 5}, {7, 8}, {0, 3}, {5, 8}, {4, 7}, {3, 6}, {1, 4},
                                     {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};
constexpr int kNetworkSix[5][2] = {{0, 1}, {4, 5}, {1, 2}, {3, 4}, {2, 3}};
constexpr int kNetworkFour[3][2] = {{0, 1}, {2, 3}, {1, 2}};

// What a fixed exchange network leaves at its result position: the exact
// median of 9; for 6 and 4 values partial sequences that are no full sort
// (a corner pixel can get its largest neighbour); for other counts the middle
// position unsorted.
inline Channels networkMedian(Channels *v, int n)
{
    switch (n) {
    case 9:
        runNetwork(v, kNetworkNine);
        return v[4];
    case 6:
        runNetwork(v, kNetworkSix);
        return v[3];
    case 4:
        runNetwork(v, kNetworkFour);
        return v[2];
    default:
        return v[n / 2];
    }
}

// Rows outside the picture are left out, columns too unless they wrap; the
// samples go row by row from the top, each row from the left.
void medianEffect(const Denoise3Args &a, const MP_Params *params, int x, int y, const uint16_t *,
                  const float *c, float *e)
{
    const MP_PointKernelArgs &b = a.m_Base;
    const MP_Span3 rows = MP_span3(y, b.m_iHeight, MP_Edge::LeftOut);
    const MP_Span3 cols = MP_span3(x, b.m_iWidth, a.m_eColumns);
    Channels v[9];
    int n = 0;
    for (int r = 0; r < rows.m_iCount; ++r) {
        const uint16_t *row = b.m_pSource + (size_t)rows.m_i[r] * b.m_iWidth * 3;
        for (int k = 0; k < cols.m_iCount; ++k, ++n) {
            const uint16_t *px = row + 3 * cols.m_i[k];
            v[n] = Channels{px[0], px[1], px[2], 0};
        }
    }
    const Channels m = networkMedian(v, n);
    float ce[3];
    for (int i = 0; i < 3; ++i)
        ce[i] = a.m_fMix * MP_readChannel(m[i]) + (1.0f - a.m_fMix) * c[i];
    maskMix(c, ce, maskOf(MP_lumOf(params, c[0], c[1], c[2])), e);
}

constexpr TaskFunc MP_TaskPre2_calcPixelDeNoiseMedian = maskCurveTask;
constexpr TaskFunc MP_Task_calcPixelDeNoiseMedian = MP_Task_pointFull<Denoise3Args, medianEffect>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseMedianReduced
    = MP_Task_pointReduced<Denoise3Args, medianEffect, MP_writeChannel>;

// ===========================================================================
// Min/max
// ===========================================================================

// The factor on the pixel: towards the local mean luminance where the
// luminance range is small; 1 for black and flat neighbourhoods.
inline float minMaxFactor(const Denoise3Args &a, const MP_MapBlock &m)
{
    if (m.m_iCentre == 0 || m.m_iMax - m.m_iMin <= 0)
        return 1.0f;
    const float q = std::min((float)(m.m_iMax - m.m_iMin) / 65535.0f * a.m_fSpread, 1.0f);
    const float mean = (float)m.m_iSum * MINMAX_NINTH / ((float)m.m_iCentre + LUMINANCE_EPSILON);
    return 1.0f - a.m_fRoot + (mean * (1.0f - q) + q) * a.m_fRoot;
}

inline MP_MapBlock minMaxBlock(const Denoise3Args &a, int x, int y)
{
    return MP_mapBlock3(a.m_pMap, a.m_Base.m_iWidth, a.m_Base.m_iHeight, x, y, a.m_eColumns);
}

// The full worker's effect, in 0..1 units; the mask curve at the map value.
void minMaxEffect(const Denoise3Args &a, const MP_Params *, int x, int y, const uint16_t *,
                  const float *c, float *e)
{
    const MP_MapBlock m = minMaxBlock(a, x, y);
    const float k = minMaxFactor(a, m);
    const float ce[3] = {c[0] * k, c[1] * k, c[2] * k};
    maskMix(c, ce, MP_temp2_table[m.m_iCentre], e);
}

constexpr TaskFunc MP_Task_calcPixelDeNoiseMinMax = MP_Task_pointFull<Denoise3Args, minMaxEffect>;

// The Reduced worker computes on the 16-bit values and limits them.
void MP_Task_calcPixelDeNoiseMinMaxReduced(TaskFuncParams task)
{
    const Denoise3Args &a = MP_argsOf<Denoise3Args>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&a](int x, int y, const uint16_t *s, uint16_t *d) {
        const MP_MapBlock m = minMaxBlock(a, x, y);
        const float k = minMaxFactor(a, m);
        const float v = MP_temp2_table[m.m_iCentre];
        for (int i = 0; i < 3; ++i) {
            const float c = (float)s[i];
            d[i] = MP_writeRawChannel(c * (1.0f - v) + c * k * v);
        }
    });
}

constexpr TaskFunc MP_TaskPre1_calcPixelDeNoiseMinMax = maskCurveTask;

// The strength s of the rule: s^0.25 and the range spread (1 - s^4) x 10 + 1.
void setMinMaxStrength(Denoise3Args &a, float s)
{
    a.m_fRoot = MP_pow(s, 0.25f);
    a.m_fSpread = (1.0f - s * s * s * s) * 10.0f + 1.0f;
}

// ===========================================================================
// Average
// ===========================================================================

// MP_temp_table[i] = (i/65535)^(strength + 0.005).
void MP_TaskPre1_calcPixelDeNoiseAverage(TaskFuncParams task)
{
    const float exponent = MP_argsOf<Denoise3Args>(task).m_fExponent;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, exponent);
}

// The pixel mixed with the mean colour of its block by how far its luminance
// stands out from its neighbours'; edges replicated, columns wrapped in
// panorama mode.
void averageEffect(const Denoise3Args &a, const MP_Params *params, int x, int y, const uint16_t *,
                   const float *c, float *e)
{
    const MP_PointKernelArgs &b = a.m_Base;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const int l0 = MP_luminanceValue(lum);
    const MP_Span3 rows = MP_span3(y, b.m_iHeight, MP_Edge::Replicated);
    const MP_Span3 cols = MP_span3(x, b.m_iWidth, a.m_eColumns);
    float weight = 0.0f;
    int sum[3] = {0, 0, 0};
    for (int r = 0; r < rows.m_iCount; ++r) {
        const uint16_t *row = b.m_pSource + (size_t)rows.m_i[r] * b.m_iWidth * 3;
        for (int k = 0; k < cols.m_iCount; ++k) {
            const uint16_t *px = row + 3 * cols.m_i[k];
            const int ls = MP_luminance16383(px, a.m_Weights);
            weight += MP_temp_table[MP_clampTableIndex(std::abs(l0 - ls))];
            sum[0] += px[0];
            sum[1] += px[1];
            sum[2] += px[2];
        }
    }
    const float keep = weight * NINTH;
    float ce[3];
    for (int i = 0; i < 3; ++i)
        ce[i] = c[i] * keep + (float)sum[i] * NINTH_OF_CHANNEL * (1.0f - keep);
    maskMix(c, ce, maskOf(lum), e);
}

constexpr TaskFunc MP_TaskPre2_calcPixelDeNoiseAverage = maskCurveTask;
constexpr TaskFunc MP_Task_calcPixelDeNoiseAverage = MP_Task_pointFull<Denoise3Args, averageEffect>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseAverageReduced
    = MP_Task_pointReduced<Denoise3Args, averageEffect, MP_writeChannel>;

// The common start of the three once their output copy is had (null: -1):
// the masks and layer of the kernel's rows, the workers writing the copy.
int startDenoise3(Denoise3Args &a, const MP_KernelInfo &row, int width, int height, const uint16_t *source,
                  uint16_t *copy, MP_Params *params, MP_Edge normalColumns)
{
    if (!copy || !MP_beginPointKernel(&a.m_Base, row, width, height, source, copy, params))
        return -1;
    a.m_eColumns = MP_columnEdge(normalColumns);
    return 0;
}

// The common end of the three: their passes, the main pass, the copy back.
int32_t finishDenoise3(Denoise3Args &a, MP_Params *params, uint16_t *dest,
                       std::initializer_list<TaskFunc> passes, TaskFunc full, TaskFunc reduced,
                       MP_ProgressEvery every)
{
    MP_finishPointKernel(a, params, passes, full, reduced, every);
    MP_copyBackUnlessCancelled(dest, a.m_Base.m_pDest, a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    return 0;
}

// ===========================================================================
// Integer box step
// ===========================================================================

struct SubAverageArgs
{
    MP_PointKernelArgs m_Base; // destination: the output copy
    bool m_bPanorama = false;
    MP_LuminanceWeights16383 m_Weights;
    float m_fIntensity = 0.0f;
    float m_fScale = 0.0f;
    int64_t m_iScale = 0; // trunc(scale x 16384)
};

// A weighted mean of the pixel and its block's mean: normally three rows
// (edges replicated) and the columns inside the picture, in panorama mode
// three wrapped columns and the rows inside.
void subAveragePixel(const SubAverageArgs &a, int x, int y, const uint16_t *s, float *out)
{
    const MP_PointKernelArgs &b = a.m_Base;
    const MP_Span3 rows = MP_span3(y, b.m_iHeight, a.m_bPanorama ? MP_Edge::LeftOut : MP_Edge::Replicated);
    const MP_Span3 cols = MP_span3(x, b.m_iWidth, a.m_bPanorama ? MP_Edge::Wrapped : MP_Edge::LeftOut);
    int64_t sum[3] = {0, 0, 0};
    for (int r = 0; r < rows.m_iCount; ++r) {
        const uint16_t *row = b.m_pSource + (size_t)rows.m_i[r] * b.m_iWidth * 3;
        for (int k = 0; k < cols.m_iCount; ++k) {
            const uint16_t *px = row + 3 * cols.m_i[k];
            sum[0] += px[0];
            sum[1] += px[1];
            sum[2] += px[2];
        }
    }
    const int64_t n = (int64_t)rows.m_iCount * cols.m_iCount;
    const MP_LuminanceWeights16383 &w = a.m_Weights;
    const int64_t l0 = MP_luminance16383(s, w);
    const int64_t lm = ((w.m_iG * sum[1] + w.m_iR * sum[0] + w.m_iB * sum[2]) / n) >> 14;
    const int64_t l1 = (a.m_iScale * lm + (16384 - a.m_iScale) * l0) >> 14;
    const int64_t d = l0 - l1 / n;
    const float e = (float)std::llabs(d) / (float)n / 65535.0f;
    const float intensity = a.m_fIntensity;
    const float p = 1.0f - intensity + ((1.0f - a.m_fScale) * (1.0f - e) + e) * intensity;
    const float q = a.m_fScale * (1.0f - e) * intensity / (float)n;
    for (int i = 0; i < 3; ++i)
        out[i] = (float)sum[i] * q + (float)s[i] * p;
}

// The same for sixteen pixels at a time (engine/kernels/denoise_lanes.inc).
#define MP_LANE_BODY "engine/kernels/denoise_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(subAverageRowLanes, subAverageRow, (const SubAverageArgs &a, int y, int x0, int x1),
                 (a, y, x0, x1))

void MP_Task_calcPixelSubDeNoiseAverageReduced(TaskFuncParams task)
{
    const SubAverageArgs &a = MP_argsOf<SubAverageArgs>(task);
    MP_runRawLanesWorker(
        task, a.m_Base, [&a](int y, int x0, int x1) { subAverageRowLanes(a, y, x0, x1); },
        [&a](int x, int y, const uint16_t *s, float *out) { subAveragePixel(a, x, y, s, out); });
}

constexpr TaskFunc MP_Task_calcPixelSubDeNoiseAverage = MP_Task_raw<SubAverageArgs, subAveragePixel, true>;

// ===========================================================================
// Iterative denoise
// ===========================================================================

constexpr int ITER_ROW_ITERATIONS = 1;
constexpr int ITER_ROW_SHARPNESS = 2;
constexpr int ITER_ROW_MASK = 3;
// Rows of the bilateral pass's own record.
constexpr int VARIANCE_ROW_SHARPNESS = 1;
constexpr int VARIANCE_ROW_MASK = 2;
constexpr int VARIANCE_ROW_LAYER = 3;
constexpr int VARIANCE_ROW_GEOMETRY = 4;
constexpr float ITER_STRENGTH_SCALE = 0.99f;

struct IterativeBlendArgs
{
    MP_PointKernelArgs m_Base; // the caller's source and destination
    const uint16_t *m_pDenoised = nullptr;
};

// The denoised picture as the effect; the full worker blends it with the
// layer settings and the masks.
void iterativeBlendEffect(const IterativeBlendArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                          const float *, float *e)
{
    const uint16_t *d = a.m_pDenoised + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
    for (int i = 0; i < 3; ++i)
        e[i] = MP_readChannel(d[i]);
}

constexpr TaskFunc MP_Task_blendPixelDeNoiseIterative = MP_Task_pointFull<IterativeBlendArgs, iterativeBlendEffect>;

// The caller's record for the bilateral pass: "Schärfe" as its sharpness,
// the mask curve, normal blend at 100 % and no geometry sets.
std::unique_ptr<MP_Params> varianceRecord(const MP_Params &params)
{
    auto record = std::make_unique<MP_Params>(params);
    record->p[VARIANCE_ROW_SHARPNESS][0] = params.p[ITER_ROW_SHARPNESS][0];
    std::memcpy(record->p[VARIANCE_ROW_MASK], params.p[ITER_ROW_MASK], sizeof(record->p[0]));
    record->p[VARIANCE_ROW_LAYER][0] = 0.0f;
    record->p[VARIANCE_ROW_LAYER][1] = 100.0f;
    std::memset(record->p[VARIANCE_ROW_GEOMETRY], 0, sizeof(record->p[0]));
    return record;
}

} // namespace

int MP_deNoiseIterations(float iterations)
{
    return std::max(1, (int)(iterations * 9.0f + 1.0f));
}

float MP_deNoiseIterativeStrength(float base, int iteration, int iterations)
{
    return base - (float)iteration * base / (float)iterations;
}

namespace {

// The min/max iterations of falling strength over picture a (b the second
// buffer, map its luminance map), each reported on the range.
void runMinMaxIterations(const MP_PointKernelArgs &base, MP_Params *params, uint16_t *a, uint16_t *b,
                         uint16_t *map, float strength, int iterations, const MP_ProgressRange &progress)
{
    const int w = base.m_iWidth;
    const int h = base.m_iHeight;
    Denoise3Args args;
    args.m_Base = base;
    args.m_Base.m_pSource = a;
    args.m_Base.m_pDest = b;
    args.m_pMap = map;
    args.m_eColumns = MP_columnEdge(MP_Edge::Replicated);
    const CKernelFrame frame(w, h, params, &args, progress);
    frame.runTablePass(maskCurveTask);
    for (int i = 0; i < iterations; ++i) {
        MP_calcLuminanceMap(w, h, a, map, params);
        setMinMaxStrength(args, MP_deNoiseIterativeStrength(strength, i, iterations));
        frame.runMainPass(MP_Task_calcPixelDeNoiseMinMaxReduced, MP_ProgressEvery::Never);
        std::memcpy(a, b, (size_t)MP_pictureBytes(w, h, MP_RGB16_BYTES));
        if (progress.m_iCategory >= 0)
            C_AddMessage(progress.m_iCategory, progress.at((float)(i + 1) / (float)iterations));
    }
}

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelDeNoiseMedian(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t outBPP, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params, outBPP))
        return check < 0 ? check : 0;
    MP_KernelArray<uint16_t> copy
        = MP_allocKernelArray<uint16_t>(MP_pictureBytes(width, height, outBPP) / 2);
    Denoise3Args a;
    if (startDenoise3(a, MP_kernelRowOf<MP_calcPixelDeNoiseMedian>(), width, height, source, copy.get(), params,
                      MP_Edge::LeftOut) != 0)
        return -1;
    a.m_fMix = MP_getSliderValue(params, ROW_STRENGTH);
    return finishDenoise3(a, params, dest, {MP_TaskPre2_calcPixelDeNoiseMedian},
                          MP_Task_calcPixelDeNoiseMedian, MP_Task_calcPixelDeNoiseMedianReduced,
                          MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelDeNoiseMinMax(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t outBPP, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params, outBPP))
        return check < 0 ? check : 0;
    // The output copy, followed by the luminance map.
    const int64_t copyBytes = MP_pictureBytes(width, height, outBPP);
    uint16_t *copy = MP_getScratchPicture(width, height, outBPP + 2);
    Denoise3Args a;
    if (startDenoise3(a, MP_kernelRowOf<MP_calcPixelDeNoiseMinMax>(), width, height, source, copy, params,
                      MP_Edge::Replicated) != 0)
        return -1;
    setMinMaxStrength(a, MP_pow(MP_getSliderValue(params, ROW_STRENGTH), 0.25f) * MINMAX_STRENGTH_SCALE);
    uint16_t *map = copy + copyBytes / 2;
    a.m_pMap = map;
    MP_calcLuminanceMap(width, height, source, map, params);
    return finishDenoise3(a, params, dest, {MP_TaskPre1_calcPixelDeNoiseMinMax},
                          MP_Task_calcPixelDeNoiseMinMax, MP_Task_calcPixelDeNoiseMinMaxReduced,
                          MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelDeNoiseAverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t, int32_t outBPP, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params, outBPP))
        return check < 0 ? check : 0;
    Denoise3Args a;
    if (startDenoise3(a, MP_kernelRowOf<MP_calcPixelDeNoiseAverage>(), width, height, source,
                      MP_getScratchPicture(width, height, outBPP), params, MP_Edge::Replicated) != 0)
        return -1;
    a.m_fExponent = MP_getSliderValue(params, ROW_STRENGTH) + AVERAGE_EXPONENT_OFFSET;
    a.m_Weights = MP_getLuminanceWeights16383(params);
    return finishDenoise3(a, params, dest,
                          {MP_TaskPre1_calcPixelDeNoiseAverage, MP_TaskPre2_calcPixelDeNoiseAverage},
                          MP_Task_calcPixelDeNoiseAverage, MP_Task_calcPixelDeNoiseAverageReduced,
                          MP_ProgressEvery::FourthBlock);
}

int32_t MP_calcPixelSubDeNoiseAverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t, int32_t outBPP, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params, outBPP))
        return check < 0 ? check : 0;
    SubAverageArgs a;
    uint16_t *copy = MP_beginStepKernel(&a.m_Base, width, height, source, nullptr, outBPP, params);
    if (!copy)
        return -1;
    a.m_bPanorama = MP_UI_GetPanoramaMode() != 0;
    a.m_Weights = MP_getLuminanceWeights16383(params);
    a.m_fIntensity = MP_getSliderValue(params, MP_STEP_ROW_INTENSITY);
    a.m_fScale = MP_getSliderValue(params, MP_STEP_ROW_SCALE);
    a.m_iScale = (int64_t)(a.m_fScale * 16384.0f);
    MP_finishPointKernel(a, params, {}, MP_Task_calcPixelSubDeNoiseAverage,
                         MP_Task_calcPixelSubDeNoiseAverageReduced, MP_ProgressEvery::EighthBlock);
    MP_copyBackUnlessCancelled(dest, copy, width, height);
    return 0;
}

// A bilateral pass over the whole picture (first half of the progress),
// min/max iterations of falling strength (second half), then the blend.
int32_t MP_calcPixelDeNoiseIterative(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params, outBPP))
        return check < 0 ? check : 0;
    const float strength = ITER_STRENGTH_SCALE * MP_getSliderValue(params, ITER_ROW_SHARPNESS);
    const std::unique_ptr<MP_Params> record = varianceRecord(*params);
    // Pictures A and B and the luminance map of A.
    const int64_t pixels = (int64_t)width * height;
    MP_KernelArray<uint16_t> work = MP_allocKernelArray<uint16_t>(7 * pixels);
    if (!work)
        return -1;
    uint16_t *a = work.get();
    uint16_t *b = a + 3 * pixels;
    uint16_t *map = b + 3 * pixels;

    // The bilateral pass reports through the dispatcher's range: its first
    // half while it runs.
    const MP_ProgressRange progress = MP_dispatchedProgress();
    const float half = progress.m_fDelta * 0.5f;
    _progressdelta = half;
    const int32_t variance = MP_calcPixelDeNoiseVariance(width, height, source, a, inBPP, outBPP, record.get());
    _progressdelta = progress.m_fDelta;
    // Without its scratch the bilateral pass wrote nothing into A; after a
    // cancel request A is incomplete: the picture stays either way.
    if (variance != 0)
        return variance;
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
        return 0;

    IterativeBlendArgs blend;
    if (!MP_beginPointKernel(&blend.m_Base, MP_kernelRowOf<MP_calcPixelDeNoiseIterative>(), width, height,
                             source, dest, params))
        return -1;
    blend.m_pDenoised = a;
    runMinMaxIterations(blend.m_Base, params, a, b, map, strength,
                        MP_deNoiseIterations(MP_getSliderValue(params, ITER_ROW_ITERATIONS)),
                        {progress.m_iCategory, progress.m_fStart + half, half});
    const CKernelFrame frame(width, height, params, &blend, MP_ProgressRange{});
    frame.runMainPass(MP_Task_blendPixelDeNoiseIterative, MP_ProgressEvery::Never);
    return 0;
}

int32_t MP_calcPixelDeNoiseHD(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return MP_runHDFilter(MP_HD_DENOISE, MP_kernelRowOf<MP_calcPixelDeNoiseHD>(), width, height, source,
                          dest, params);
}

int32_t MP_calcPixelDeNoiseLumHD(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    return MP_runHDFilter(MP_HD_LUM_DENOISE, MP_kernelRowOf<MP_calcPixelDeNoiseLumHD>(), width, height,
                          source, dest, params);
}

// Tonal operators: the black/white-point stretches (plain, automatic, manual,
// weighed over reduced copies), the percentile curve, histogram equalisation,
// the gradation curve and the three local contrast operators (local contrast,
// local contour, veiling glare).
//
// Layout as in every family file: tables and preparation passes, workers,
// entries. The point operators use the colour families' worker loops; the
// neighbourhood operators use the shared luminance map and
// neighbourhood walk.

#include "engine/kernels/tonal.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/MP_calccl.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/imaging/geometry.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/layer.h"
#include "engine/imaging/spline.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The strength slider of the local contrast operators (the geometry, curve
// and layer rows come from each kernel's registry row).
constexpr int LOCAL_STRENGTH_ROW = 1;

// RGB16 pixels throughout the engine.
constexpr int RGB16_BYTES = 6;

constexpr int64_t STRETCH_TABLE_BYTES = MP_TABLE_SIZE * (int64_t)sizeof(uint16_t);
constexpr int64_t GAIN_TABLE_BYTES = MP_TABLE_SIZE * (int64_t)sizeof(float);

// Added to a luminance before dividing by it.
constexpr float LUMINANCE_EPSILON = 0.001f;
// The similarity factor 1 / (x + this), the float just above 0.01.
constexpr float SIMILARITY_OFFSET = 0.010000001f;

// The weighed black/white point: first scale, its shrink factor, scale count.
constexpr float WEIGHED_FIRST_SCALE = 0.2f;
constexpr float WEIGHED_SCALE_FACTOR = 0.7f;
constexpr int WEIGHED_SCALE_STEPS = 10;

// Histogram equalisation: bins, the bins counted, and the sampling step.
constexpr int EQUALIZE_BINS = 16384;
constexpr int EQUALIZE_FIRST_BIN = 10;
constexpr int EQUALIZE_LAST_BIN = 16374;
constexpr int EQUALIZE_SAMPLE_STEP = 3;

bool missingArguments(const uint16_t *source, const uint16_t *dest, const MP_Params *params)
{
    return !source || !dest || !params;
}

inline float lumOf(const MP_Params *params, const float *c)
{
    return MP_lumOf(params, c[0], c[1], c[2]);
}

// The luminance index trunc(65535 x L), limited to the table.
inline int luminanceIndex(float lum)
{
    return MP_clampTableIndex(MP_luminanceValue(lum));
}

// The luminance of one pixel as a sum with the 16383-based weights, before the
// histogram's shift.
struct LuminanceSum16383
{
    int64_t m_iR;
    int64_t m_iG;
    int64_t m_iB;
    explicit LuminanceSum16383(const MP_Params *params)
        : m_iR(MP_luminanceWeight16383(params->lumr))
        , m_iG(MP_luminanceWeight16383(params->lumg))
        , m_iB(MP_luminanceWeight16383(params->lumb))
    {
    }
    int64_t operator()(const uint16_t *px) const { return px[0] * m_iR + px[1] * m_iG + px[2] * m_iB; }
};

template <typename T>
std::unique_ptr<T[]> allocateZeroed(int64_t count)
{
    if (count <= 0)
        count = 1;
    return std::unique_ptr<T[]>(new (std::nothrow) T[(size_t)count]());
}

// ===========================================================================
// Black/white-point stretch
// ===========================================================================

struct StretchArgs
{
    MP_PointKernelArgs m_Base;
    uint16_t *m_pTable = nullptr;
    float m_fMin = 0.0f;
    float m_fScale = 1.0f;
};

// Table entry i: (i/65535 - lummin) / (lummax - lummin), limited to 0..1.
void MP_TaskPre1_calcPixelbwpoint(TaskFuncParams task)
{
    const StretchArgs &a = MP_argsOf<StretchArgs>(task);
    for (int i = task.y0; i < task.y1; ++i)
        a.m_pTable[i] = MP_writeChannel(((float)i * MP_INV65535 - a.m_fMin) * a.m_fScale);
}

// The three stretches share their workers: the table on the 16-bit values,
// and its 0..1 reading as the effect of the full worker.
void MP_Task_stretchReduced(TaskFuncParams task)
{
    const StretchArgs &a = MP_argsOf<StretchArgs>(task);
    const uint16_t *table = a.m_pTable;
    MP_runPointReducedWorker(task, a.m_Base, [table](int, int, const uint16_t *s, uint16_t *d) {
        d[0] = table[s[0]];
        d[1] = table[s[1]];
        d[2] = table[s[2]];
    });
}

void stretchEffect(const StretchArgs &a, const MP_Params *, int, int, const uint16_t *s, const float *,
                   float *e)
{
    for (int i = 0; i < 3; ++i)
        e[i] = MP_readChannel(a.m_pTable[s[i]]);
}

constexpr TaskFunc MP_Task_stretchFull = MP_Task_pointFull<StretchArgs, stretchEffect>;

constexpr TaskFunc MP_Task_calcPixelbwpoint = MP_Task_stretchReduced;
constexpr TaskFunc MP_Task_calcPixelautomaticbwpoint = MP_Task_stretchFull;
constexpr TaskFunc MP_Task_calcPixelautomaticbwpointReduced = MP_Task_stretchReduced;
constexpr TaskFunc MP_Task_calcPixelmanualbwpoint = MP_Task_stretchFull;
constexpr TaskFunc MP_Task_calcPixelmanualbwpointReduced = MP_Task_stretchReduced;

uint16_t *stretchTableBuffer()
{
    return static_cast<uint16_t *>(MP_UpdateBuffer(STRETCH_TABLE_BYTES));
}

// The stretch table from the record's lummin and lummax, then one single pass
// of the worker (no progress). a holds the point slots of the run.
void runStretch(StretchArgs &a, uint16_t *table, int width, int height, MP_Params *params,
                TaskFunc worker)
{
    a.m_pTable = table;
    a.m_fMin = params->lummin;
    const float range = params->lummax - params->lummin;
    a.m_fScale = range > 0.0f ? 1.0f / range : 1.0f;
    CKernelFrame frame(width, height, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelbwpoint);
    frame.runPlanePass(worker);
}

// The automatic and the manual stretch: the table buffer, the masks, then the
// stretch of lummin..lummax, which the manual one first sets from its sliders.
// Without its table the stretch does not happen; the caller hears of it and
// goes on with the picture as it is.
int32_t runMaskedStretch(const MP_KernelInfo &row, int width, int height, uint16_t *source,
                         uint16_t *dest, MP_Params *params, bool manualRange, TaskFunc full,
                         TaskFunc reduced)
{
    if (missingArguments(source, dest, params))
        return -2;
    uint16_t *table = stretchTableBuffer();
    if (!table)
        return -1;
    StretchArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, row, width, height, source, dest, params))
        return -1;
    if (manualRange) {
        params->lummin = 0.499f * MP_getSliderValue(params, 0);
        params->lummax = 0.499f * MP_getSliderValue(params, 1) + 0.501f;
    }
    runStretch(a, table, width, height, params, MP_chooseWorker(full, reduced, a.m_Base.m_Layer, params));
    return 0;
}

// ===========================================================================
// Percentile curve
// ===========================================================================

struct PercentArgs
{
    MP_PointKernelArgs m_Base;
    MP_PercentilePoints m_Points;
};

int64_t limitedCount(float value, int64_t limit)
{
    if (!(value > 0.0f))
        return 0;
    if (!(value < (float)limit))
        return limit;
    return std::min(limit, (int64_t)value);
}

// Shadow pixels go to black along e^2 / 2, midtones to one half and lights to
// white along 1/2 + (1 - e^2) / 2; below the shadow point a pixel is black.
void percentEffect(const PercentArgs &a, const MP_Params *params, int, int, const uint16_t *,
                   const float *c, float *e)
{
    const MP_PercentilePoints &pt = a.m_Points;
    const float lum = lumOf(params, c);
    float v;
    if (lum >= pt.m_fLight) {
        const float d = pt.m_fLight - lum;
        v = (1.0f - d * d) * 0.5f + 0.5f;
    } else if (pt.m_fMid <= lum) {
        const float d = 1.0f - (lum - pt.m_fMid) / (pt.m_fLight - pt.m_fMid + LUMINANCE_EPSILON);
        v = (1.0f - d * d) * 0.5f + 0.5f;
    } else if (pt.m_fShadow <= lum) {
        const float d = (lum - pt.m_fShadow) / (pt.m_fMid - pt.m_fShadow + LUMINANCE_EPSILON);
        v = d * d * 0.5f;
    } else {
        e[0] = e[1] = e[2] = 0.0f;
        return;
    }
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * v / (lum + LUMINANCE_EPSILON);
}

constexpr TaskFunc MP_Task_calcPixelpercentbwpoint = MP_Task_pointFull<PercentArgs, percentEffect>;
constexpr TaskFunc MP_Task_calcPixelpercentbwpointReduced
    = MP_Task_pointReduced<PercentArgs, percentEffect, MP_writeChannel>;

// ===========================================================================
// Weighed black/white point
// ===========================================================================

struct WeighedArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pStretched = nullptr;
};

// The stretched picture laid over the source by layer and mask.
void MP_Task_calcPixelWeighedBW(TaskFuncParams task)
{
    const WeighedArgs &a = MP_argsOf<WeighedArgs>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *, float *e) {
        const uint16_t *px = a.m_pStretched + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
        for (int i = 0; i < 3; ++i)
            e[i] = MP_readChannel(px[i]);
    });
}

// The largest reduced copy the measurement makes, in pixels.
int64_t weighedReducedPixels(int width, int height)
{
    const int64_t w = (int64_t)((float)width * WEIGHED_FIRST_SCALE) + 1;
    const int64_t h = (int64_t)((float)height * WEIGHED_FIRST_SCALE) + 1;
    return w * h;
}

// Averages the luminance extremes (ignoring the share a at both ends) over the
// reduced copies at scales 0.2, 0.14, ...; a scale counts only when its
// minimum lies below its maximum (a flat or two-tone copy has no range).
// Without a counting scale lo = 0 and hi = 1.
void measureWeighedExtremes(const uint16_t *source, int width, int height, float a,
                            uint16_t *reduced, const MP_ProgressRange &progress, float *lo, float *hi)
{
    float sumMin = 0.0f;
    float sumMax = 0.0f;
    int count = 0;
    float scale = WEIGHED_FIRST_SCALE;
    for (int step = 0; step < WEIGHED_SCALE_STEPS; ++step) {
        const float w = (float)width * scale;
        const float h = (float)height * scale;
        if (scale >= 0.01f && w >= 2.0f && h > 2.0f) {
            const float tw = std::floor(w);
            const float th = std::floor(h);
            MP_MT_zoomPreviewPicture(source, reduced, tw, th, tw, (float)width, (float)height, 0.0f,
                                     0.0f, (float)width, (float)height);
            float mn = 0.0f;
            float mx = 0.0f;
            MP_UI_GetMinMaxLuminancePercent(reduced, &mn, &mx, a, tw, th);
            if (mn < mx) {
                sumMin += mn;
                sumMax += mx;
                ++count;
            }
        }
        C_AddMessage(progress.m_iCategory, progress.at((float)step / 10.0f));
        scale *= WEIGHED_SCALE_FACTOR;
    }
    *lo = count > 0 ? sumMin / (float)count : 0.0f;
    *hi = count > 0 ? sumMax / (float)count : 1.0f;
}

// ===========================================================================
// Histogram equalisation
// ===========================================================================

// F at the bins of 0.2, 0.4, 0.6 and 0.8: the share of the sampled pixels in
// bins 10..16374 that lie at or below the bin. False when none lies there.
bool equalizeDistribution(const uint16_t *source, int width, int height, const MP_Params *params,
                          float *shares)
{
    std::unique_ptr<int64_t[]> counts = allocateZeroed<int64_t>(EQUALIZE_BINS);
    if (!counts)
        return false;
    const LuminanceSum16383 luminance(params);
    for (int y = 0; y < height; y += EQUALIZE_SAMPLE_STEP) {
        for (int x = 0; x < width; x += EQUALIZE_SAMPLE_STEP) {
            const int64_t bin = luminance(source + MP_pixelOffset(x, y, width)) >> 16;
            ++counts[std::min<int64_t>(bin, EQUALIZE_BINS - 1)];
        }
    }
    int64_t running = 0;
    for (int i = EQUALIZE_FIRST_BIN; i <= EQUALIZE_LAST_BIN; ++i) {
        running += counts[i];
        counts[i] = running;
    }
    const int64_t total = counts[EQUALIZE_LAST_BIN];
    if (total <= 0)
        return false;
    const int bins[4] = {3276, 6553, 9830, 13107};
    for (int k = 0; k < 4; ++k)
        shares[k] = (float)counts[bins[k]] / (float)total;
    return true;
}

// ===========================================================================
// Gradation curve
// ===========================================================================

struct GradationArgs
{
    MP_PointKernelArgs m_Base;
    float *m_pGain = nullptr;
};

// Gain i = S(i/65535) / (i/65535), the curve limited to 0..1; gain 0 = 0.
void MP_TaskPre1_calcPixelGradationLagrange(TaskFuncParams task)
{
    float *gain = MP_argsOf<GradationArgs>(task).m_pGain;
    MP_cubicSplineTableRow(task.y0, task.y1, gain, MP_curveRowOf<GradationArgs>(task));
    for (int i = task.y0; i < task.y1; ++i)
        gain[i] = i > 0 ? gain[i] / ((float)i * MP_INV65535) : 0.0f;
}

inline float gradationGain(const GradationArgs &a, const MP_Params *params, const float *c)
{
    return a.m_pGain[MP_wrapTableIndex(lumOf(params, c) * 65535.0f)];
}

void MP_Task_calcPixelGradationLagrange(TaskFuncParams task)
{
    const GradationArgs &a = MP_argsOf<GradationArgs>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int, int, const uint16_t *, const float *c, float *e) {
        const float g = gradationGain(a, task.params, c);
        for (int i = 0; i < 3; ++i)
            e[i] = std::min(1.0f, c[i] * g);
    });
}

// The Reduced worker's effect (written unlimited below 0, as the gain never
// turns a channel negative), and its lanes: the same gain read for four or
// eight pixels at once.
void gradationEffect(const GradationArgs &a, const MP_Params *params, int, int, const uint16_t *, const float *c,
                     float *e)
{
    const float g = gradationGain(a, params, c);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * g;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename F>
[[gnu::always_inline]] inline void gradationLanes(const GradationArgs &a, const MP_Params *params, const uint16_t *,
                                                  const F *c, F *e)
{
    const F g = MP_lookUpLanes(a.m_pGain, MP_wrapTableIndexLanes(MP_lumOfLanes(params, c) * 65535.0f));
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * g;
}
#pragma GCC diagnostic pop

constexpr TaskFunc MP_Task_calcPixelGradationLagrangeReduced
    = MP_Task_pointReducedLanes<GradationArgs, gradationEffect, MP_writeChannelHigh, gradationLanes<MP_Floats4>,
                                gradationLanes<MP_Floats8>>;

// ===========================================================================
// Local contrast operators
// ===========================================================================

struct LocalArgs
{
    MP_PointKernelArgs m_Base;            // destination: the scratch picture for the glare
    const uint16_t *m_pPlane = nullptr;   // 16-bit luminance plane (contrast, contour)
    MP_NeighbourhoodWalk m_Walk;
    float m_fStrength = 0.0f;
    MP_LuminanceWeights14 m_Weights;      // of the glare's samples
};

// Tables every local operator reads: the mask curve and the similarity factor.
void fillLocalTables(const TaskFuncParams &task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<LocalArgs>(task));
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, SIMILARITY_OFFSET);
}

void MP_TaskPre1_calcPixelLocalContrast(TaskFuncParams task)
{
    fillLocalTables(task);
    for (int i = task.y0; i < task.y1; ++i) {
        const float x = (float)i * MP_INV65535;
        MP_temp4_table[i] = powf(x, 1.0f + 4.0f * x);
    }
}

void MP_TaskPre1_calcPixelLocalContour(TaskFuncParams task)
{
    fillLocalTables(task);
}

void MP_TaskPre1_calcPixelVeilingGlare(TaskFuncParams task)
{
    fillLocalTables(task);
    const float exponent = 1.0f - 0.5f * MP_argsOf<LocalArgs>(task).m_fStrength;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, exponent);
}

inline float sampleWeight(int ky, int kx, int li, int v)
{
    return localexp[MP_LOCALEXP_CENTER + ky][MP_LOCALEXP_CENTER + kx]
           * MP_temp3_table[MP_clampTableIndex(std::abs(li - v))];
}

// Similarity-weighted mean of the luminance plane around (x, y); false when
// the scan finds no sample.
inline bool planeMean(const LocalArgs &a, int x, int y, int li, float *mean)
{
    float sumWeight = 0.0f;
    float sumValue = 0.0f;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
        const int v = a.m_pPlane[index];
        const float w = sampleWeight(ky, kx, li, v);
        sumValue += (float)v * w;
        sumWeight += w;
    });
    if (!(sumWeight > 0.0f))
        return false;
    *mean = sumValue * MP_INV65535 / sumWeight;
    return true;
}

// Similarity-weighted mean colour of the source around (x, y).
inline bool colourMean(const LocalArgs &a, int x, int y, int li, float *mean)
{
    float sumWeight = 0.0f;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    const uint16_t *source = a.m_Base.m_pSource;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
        const uint16_t *px = source + 3 * index;
        const int v = MP_luminance14(px, a.m_Weights) & 0xFFFF;
        const float w = sampleWeight(ky, kx, li, v);
        sum[0] += (float)px[0] * w;
        sum[1] += (float)px[1] * w;
        sum[2] += (float)px[2] * w;
        sumWeight += w;
    });
    if (!(sumWeight > 0.0f))
        return false;
    for (int i = 0; i < 3; ++i)
        mean[i] = sum[i] * MP_INV65535 / sumWeight;
    return true;
}

// o = c (1 - J) + c' J per channel.
inline void maskMix(const float *c, const float *changed, float mask, float *e)
{
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + changed[i] * mask;
}

// The scheme of the two operators on the luminance plane: the pixel's
// luminance and its similarity-weighted mean give the changed colour, mixed in
// by the mask curve. A pixel without samples keeps its colour.
template <void (*Change)(const LocalArgs &a, float lum, float mean, const float *c, float *changed)>
void planeEffect(const LocalArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                 const float *c, float *e)
{
    const float lum = lumOf(params, c);
    const int li = luminanceIndex(lum);
    float mean;
    if (!planeMean(a, x, y, li, &mean)) {
        std::copy(c, c + 3, e);
        return;
    }
    float changed[3];
    Change(a, lum, mean, c, changed);
    maskMix(c, changed, MP_temp2_table[li], e);
}

// The luminance moves away from (strength below 0: towards) its mean by the
// push curve of the difference; the colour is scaled along.
inline void localContrastChange(const LocalArgs &a, float lum, float mean, const float *c, float *changed)
{
    const float s = a.m_fStrength;
    const float d = lum - mean;
    const float moved = d < 0.0f ? lum - s * MP_temp4_table[MP_wrapTableIndex(-d * 65535.0f)]
                                 : lum + s * MP_temp4_table[MP_wrapTableIndex(d * 65535.0f)];
    const float f = moved / (lum + LUMINANCE_EPSILON);
    for (int i = 0; i < 3; ++i)
        changed[i] = MP_limitLayerChannel(c[i] * f);
}

// Each channel brightened by t c^2, t growing with the distance of the
// luminance from its mean.
inline void localContourChange(const LocalArgs &a, float lum, float mean, const float *c, float *changed)
{
    const float t = 20.0f * a.m_fStrength * std::fabs(lum - mean);
    for (int i = 0; i < 3; ++i)
        changed[i] = MP_limitLayerChannel(c[i] + t * (c[i] * c[i]));
}

// Each channel pushed away from the neighbourhood's mean colour by the
// difference raised to 1 - s/2.
void veilingGlareEffect(const LocalArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                        const float *c, float *e)
{
    const float lum = lumOf(params, c);
    const int li = luminanceIndex(lum);
    float mean[3];
    if (!colourMean(a, x, y, li, mean)) {
        std::copy(c, c + 3, e);
        return;
    }
    const float s = a.m_fStrength;
    float changed[3];
    for (int i = 0; i < 3; ++i) {
        const float pushed = mean[i] > c[i]
                                 ? c[i] - MP_temp_table[MP_clampTableIndex((mean[i] - c[i]) * 65535.0f)]
                                 : c[i] + MP_temp_table[MP_clampTableIndex((c[i] - mean[i]) * 65535.0f)];
        changed[i] = MP_limitLayerChannel(s * pushed + (1.0f - s) * c[i]);
    }
    maskMix(c, changed, MP_temp2_table[li & 0xFFFF], e);
}

// ---- The plane operators in lanes ----

#define MP_LANE_BODY "engine/kernels/tonal_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(contrastGroupLanes, contrastGroup,
                 (const LocalArgs &a, const MP_Params *params, int x, int y, MP_LaneGroup group),
                 (a, params, x, y, group))
MP_LANE_DISPATCH(contourGroupLanes, contourGroup,
                 (const LocalArgs &a, const MP_Params *params, int x, int y, MP_LaneGroup group),
                 (a, params, x, y, group))

// The Reduced worker of the two plane operators: the pixels MP_PLANE_LANES at
// a time (each lane adds its samples in planeMean's order and finishes as
// planeEffect does, so the same bits), the rest through planeEffect.
template <void (*Change)(const LocalArgs &a, float lum, float mean, const float *c, float *changed),
          void (*Group)(const LocalArgs &a, const MP_Params *params, int x, int y, MP_LaneGroup group)>
void planeReducedLanes(TaskFuncParams task)
{
    const LocalArgs &a = MP_argsOf<LocalArgs>(task);
    const MP_Params *params = task.params;
    const MP_WalkInterior interior = MP_walkInteriorColumns(a.m_Walk);
    const int w = a.m_Base.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        int x = 0;
        while (x < w) {
            const MP_LaneGroup group = MP_laneGroup<MP_PLANE_LANES>(a.m_Walk, interior, x);
            if (group != MP_LaneGroup::None) {
                Group(a, params, x, y, group);
                x += MP_PLANE_LANES;
                continue;
            }
            const uint16_t *s = a.m_Base.m_pSource + MP_pixelOffset(x, y, w);
            const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float e[3];
            planeEffect<Change>(a, params, x, y, s, c, e);
            MP_writePixel(a.m_Base.m_pDest + MP_pixelOffset(x, y, w), e);
            ++x;
        }
    }
}

constexpr TaskFunc MP_Task_calcPixelLocalContrast
    = MP_Task_pointFull<LocalArgs, planeEffect<localContrastChange>>;
constexpr TaskFunc MP_Task_calcPixelLocalContrastReduced
    = planeReducedLanes<localContrastChange, contrastGroupLanes>;
constexpr TaskFunc MP_Task_calcPixelLocalContour
    = MP_Task_pointFull<LocalArgs, planeEffect<localContourChange>>;
constexpr TaskFunc MP_Task_calcPixelLocalContourReduced
    = planeReducedLanes<localContourChange, contourGroupLanes>;
constexpr TaskFunc MP_Task_calcPixelVeilingGlare = MP_Task_pointFull<LocalArgs, veilingGlareEffect>;
constexpr TaskFunc MP_Task_calcPixelVeilingGlareReduced
    = MP_Task_pointReduced<LocalArgs, veilingGlareEffect, MP_writeChannel>;

// What sets the three local operators apart in their entry. The strength is
// (slider - m_fStrengthCentre) x m_fStrengthGain.
struct LocalOperator
{
    bool m_bReadsColours;  // samples source colours (renders into the scratch picture)
    float m_fStrengthCentre;
    float m_fStrengthGain;
    TaskFunc m_pTables;
    TaskFunc m_pFull;
    TaskFunc m_pReduced;
};

constexpr LocalOperator LOCAL_CONTRAST{false, 0.25f, 5.0f, MP_TaskPre1_calcPixelLocalContrast,
                                       MP_Task_calcPixelLocalContrast,
                                       MP_Task_calcPixelLocalContrastReduced};
constexpr LocalOperator LOCAL_CONTOUR{false, 0.5f, 3.0f, MP_TaskPre1_calcPixelLocalContour,
                                      MP_Task_calcPixelLocalContour, MP_Task_calcPixelLocalContourReduced};
constexpr LocalOperator VEILING_GLARE{true, 0.0f, 1.0f, MP_TaskPre1_calcPixelVeilingGlare,
                                      MP_Task_calcPixelVeilingGlare, MP_Task_calcPixelVeilingGlareReduced};

int32_t runLocalOperator(const LocalOperator &op, const MP_KernelInfo &row, int width, int height,
                         uint16_t *source, uint16_t *dest, MP_Params *params)
{
    if (missingArguments(source, dest, params))
        return -2;
    const float strength
        = (MP_getSliderValue(params, LOCAL_STRENGTH_ROW) - op.m_fStrengthCentre) * op.m_fStrengthGain;
    const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_LC_KERNELSIZE, params);
    // The glare reads neighbouring colours, so it renders apart and copies at
    // the end; the others need only the luminance plane.
    uint16_t *scratch = MP_getScratchPicture(width, height, op.m_bReadsColours ? RGB16_BYTES : 2);
    if (!scratch)
        return -1;
    LocalArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, row, width, height, source, op.m_bReadsColours ? scratch : dest,
                             params))
        return -1;
    a.m_pPlane = op.m_bReadsColours ? nullptr : scratch;
    a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius.m_iRadius,
                                        radius.m_iLoopstep, params);
    a.m_fStrength = strength;
    a.m_Weights = MP_getLuminanceWeights14(params);
    if (!op.m_bReadsColours)
        MP_calcLuminanceMap(a.m_Base.m_iWidth, a.m_Base.m_iHeight, source, scratch, params);

    CKernelFrame frame(width, height, params, &a);
    frame.fillGaussWeights(radius.m_iRadius, radius.m_fWeightScale, MP_WeightColumns::FootprintFormula);
    frame.runTablePass(op.m_pTables);
    frame.runMainPass(MP_chooseWorker(op.m_pFull, op.m_pReduced, a.m_Base.m_Layer, params),
                      MP_ProgressEvery::Block);
    if (op.m_bReadsColours)
        MP_copyScratchToDest(dest, scratch, width, height, RGB16_BYTES);
    return 0;
}

} // namespace

// ===========================================================================
// Shared helpers
// ===========================================================================

MP_PercentileThresholds MP_calcPercentileThresholds(float s, float m, float l, int64_t pixelCount)
{
    // The count as a float may round above the true count (beyond 2^24
    // pixels); every threshold is limited to the true count so that l = 1
    // still reaches the brightest occupied bin.
    const float n = (float)pixelCount;
    MP_PercentileThresholds t;
    t.m_iShadow = limitedCount(powf(s, 4.0f) * 0.33f * n, pixelCount);
    t.m_iMid = limitedCount(((1.0f - m) * 0.33f + 0.335f) * n, pixelCount);
    t.m_iLight = limitedCount((powf(l, 0.25f) * 0.33f + 0.67f) * n, pixelCount);
    return t;
}

bool MP_calcPercentilePoints(const uint16_t *picture, int width, int height, float s, float m,
                             float l, const MP_Params *params, MP_PercentilePoints *points)
{
    std::unique_ptr<int64_t[]> running = allocateZeroed<int64_t>(MP_TABLE_SIZE);
    if (!running || !params || !points)
        return false;
    const int64_t pixels = MP_pictureBytes(width, height, 1);
    const LuminanceSum16383 luminance(params);
    for (int64_t i = 0; picture && i < pixels; ++i) {
        const int64_t bin = luminance(picture + 3 * i) >> 14;
        ++running[std::min<int64_t>(bin, MP_TABLE_SIZE - 1)];
    }
    for (int i = 1; i < MP_TABLE_SIZE; ++i)
        running[i] += running[i - 1];

    const MP_PercentileThresholds t = MP_calcPercentileThresholds(s, m, l, pixels);
    const float none = -1.0f / 65536.0f;
    float *found[3] = {&points->m_fShadow, &points->m_fMid, &points->m_fLight};
    const int64_t thresholds[3] = {t.m_iShadow, t.m_iMid, t.m_iLight};
    for (int k = 0; k < 3; ++k) {
        *found[k] = none;
        for (int i = 0; i < MP_TABLE_SIZE; ++i) {
            if (running[i] >= thresholds[k]) {
                *found[k] = (float)i / 65536.0f;
                break;
            }
        }
    }
    return true;
}

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t, int32_t, MP_Params *params)
{
    if (missingArguments(source, dest, params))
        return -2;
    uint16_t *table = stretchTableBuffer();
    if (!table)
        return -1;
    StretchArgs a{};
    a.m_Base.m_iWidth = std::max(width, 0);
    a.m_Base.m_iHeight = std::max(height, 0);
    a.m_Base.m_pSource = source;
    a.m_Base.m_pDest = dest;
    runStretch(a, table, width, height, params, MP_Task_calcPixelbwpoint);
    return 0;
}

int32_t MP_calcPixelautomaticbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t, int32_t, MP_Params *params)
{
    return runMaskedStretch(MP_kernelRowOf<MP_calcPixelautomaticbwpoint>(), width, height, source, dest,
                            params, false, MP_Task_calcPixelautomaticbwpoint,
                            MP_Task_calcPixelautomaticbwpointReduced);
}

int32_t MP_calcPixelmanualbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t, MP_Params *params)
{
    return runMaskedStretch(MP_kernelRowOf<MP_calcPixelmanualbwpoint>(), width, height, source, dest,
                            params, true, MP_Task_calcPixelmanualbwpoint,
                            MP_Task_calcPixelmanualbwpointReduced);
}

int32_t MP_calcPixelpercentbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t, int32_t, MP_Params *params)
{
    if (missingArguments(source, dest, params))
        return -2;
    const float s = MP_getSliderValue(params, 0);
    const float m = MP_getSliderValue(params, 1);
    const float l = MP_getSliderValue(params, 2);
    PercentArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelpercentbwpoint>(), width, height,
                             source, dest, params))
        return -1;
    // Without histogram memory the curve is not applied; like the other
    // outcomes of this entry that is not reported as a failure.
    if (!MP_calcPercentilePoints(source, a.m_Base.m_iWidth, a.m_Base.m_iHeight, s, m, l, params,
                                 &a.m_Points))
        return 0;
    CKernelFrame frame(width, height, params, &a);
    frame.runPlanePass(MP_chooseWorker(MP_Task_calcPixelpercentbwpoint,
                                       MP_Task_calcPixelpercentbwpointReduced, a.m_Base.m_Layer, params));
    return 0;
}

int32_t MP_calcPixelWeighedBW(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params)
{
    if (missingArguments(source, dest, params))
        return -2;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const float share = 0.2f * MP_getSliderValue(params, 0) + 0.0001f;
    std::unique_ptr<uint16_t[]> stretched =
        allocateZeroed<uint16_t>(MP_pictureBytes(width, height, RGB16_BYTES) / 2);
    std::unique_ptr<uint16_t[]> reduced = allocateZeroed<uint16_t>(weighedReducedPixels(width, height) * 3);
    if (!stretched || !reduced)
        return -1;

    float lo = 0.0f;
    float hi = 1.0f;
    measureWeighedExtremes(source, width, height, share, reduced.get(), MP_dispatchedProgress(), &lo,
                           &hi);
    params->lummin = lo;
    params->lummax = hi;
    // A stretch that could not run leaves nothing to lay over the picture.
    if (MP_calcPixelbwpoint(width, height, source, stretched.get(), inBPP, outBPP, params) != 0)
        return -1;

    WeighedArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelWeighedBW>(), width, height, source,
                             dest, params))
        return -1;
    a.m_pStretched = stretched.get();
    if (!MP_needsFullWorker(a.m_Base.m_Layer, params)) {
        MP_copyScratchToDest(dest, stretched.get(), width, height, RGB16_BYTES);
        return 0;
    }
    CKernelFrame frame(width, height, params, &a);
    frame.runMainPass(MP_Task_calcPixelWeighedBW, MP_ProgressEvery::Never);
    return 0;
}

int32_t MP_calcPixelHistogramEqualize(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t inBPP, int32_t outBPP, MP_Params *params)
{
    if (missingArguments(source, dest, params))
        return -2;
    const float s = MP_getSliderValue(params, 0);
    float f[4];
    // No pixel inside the counted bins (an all-black or all-white picture):
    // there is no distribution to follow, so nothing changes.
    if (!equalizeDistribution(source, std::max(width, 0), std::max(height, 0), params, f))
        return 0;
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float gains[6] = {0.0f, -0.35f, -0.7f, -0.7f, -0.35f, 0.0f};
    // The curve goes into the gradation curve's row; the layer row is the
    // same for both operators.
    float *curve = params->p[MP_kernelRowOf<MP_calcPixelGradationLagrange>().splineRow];
    for (int k = 0; k < 6; ++k) {
        curve[2 * k] = xs[k];
        curve[2 * k + 1] = (k == 0 || k == 5) ? xs[k] : xs[k] + (xs[k] - f[k - 1]) * (gains[k] * s);
    }
    float *layer = params->p[MP_kernelRowOf<MP_calcPixelHistogramEqualize>().layerRow];
    layer[0] = std::trunc(layer[0]);
    layer[1] = layer[1] * 0.01f * 100.0f;
    return MP_calcPixelGradationLagrange(width, height, source, dest, inBPP, outBPP, params);
}

int32_t MP_calcPixelGradationLagrange(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t, int32_t, MP_Params *params)
{
    if (missingArguments(source, dest, params))
        return -2;
    float *gain = static_cast<float *>(MP_UpdateBuffer(GAIN_TABLE_BYTES));
    if (!gain)
        return -1;
    GradationArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelGradationLagrange>(), width, height,
                             source, dest, params))
        return -1;
    a.m_pGain = gain;
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelGradationLagrange},
                                MP_Task_calcPixelGradationLagrange,
                                MP_Task_calcPixelGradationLagrangeReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelLocalContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t, MP_Params *params)
{
    return runLocalOperator(LOCAL_CONTRAST, MP_kernelRowOf<MP_calcPixelLocalContrast>(), width, height,
                            source, dest, params);
}

int32_t MP_calcPixelLocalContour(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    return runLocalOperator(LOCAL_CONTOUR, MP_kernelRowOf<MP_calcPixelLocalContour>(), width, height,
                            source, dest, params);
}

int32_t MP_calcPixelVeilingGlare(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    return runLocalOperator(VEILING_GLARE, MP_kernelRowOf<MP_calcPixelVeilingGlare>(), width, height,
                            source, dest, params);
}

// Sharpen family: "Schärfen" and the integer sharpen step the chain runs
// between tone-mapping rounds, both on the 3 x 3 block of a 16-bit luminance
// map, the directional sharpen, and the entries of the patch-similarity (HD)
// sharpeners, whose tasks live with the HD denoisers' in hdfilter.cpp.
//
// The 3 x 3 workers read neighbours only from the luminance map and the
// pixel's own colour, so they write the picture in place. The directional
// sharpen reads pixels far away in every band: it writes an output copy that
// replaces the picture after the last band.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/hdfilter.h"
#include "engine/kernels/linesamples.h"
#include "engine/kernels/sharpen.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int ROW_STRENGTH = 0;

// Full effect from a luminance range of 65535 / 20 up: 20 / 65535.
constexpr float CONTRAST_GAIN = 0.00030518044f;
// 1 / (2 x 16384 x 65535).
constexpr float SUB_SCALE = 4.656684e-10f;
constexpr int FIXED_ONE = 16384;
constexpr float LUMINANCE_EPSILON = 0.001f;

// ===========================================================================
// Sharpen
// ===========================================================================

struct SharpenArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pMap = nullptr;
    MP_Edge m_eColumns = MP_Edge::Replicated;
    float m_fStrength = 0.0f;
};

// Mask curve of the luminance-map values.
void MP_TaskPre1_calcPixelSharpen(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<SharpenArgs>(task));
}

// The centre's luminance stretched between half the block's minimum and half
// its maximum plus one half, by the block's contrast; the colour scaled along.
float sharpenFactor(float s, const MP_MapBlock &m)
{
    if (m.m_iMax == m.m_iMin)
        return 1.0f;
    const float q = std::min((float)(m.m_iMax - m.m_iMin) * CONTRAST_GAIN, 1.0f);
    float ratio = 0.0f;
    if (m.m_iCentre != 0) {
        const int lo = m.m_iMin / 2;
        const int hi = m.m_iMax / 2 + 32768;
        ratio = (float)(m.m_iCentre - lo) / ((float)(hi - lo) * (float)m.m_iCentre / 65535.0f);
    }
    return (1.0f - s) + s * (q * ratio + (1.0f - q));
}

// Rows replicated, columns replicated or wrapped (panorama mode); the mask
// curve is read at the map value.
void sharpenEffect(const SharpenArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                   const float *c, float *e)
{
    const MP_MapBlock m = MP_mapBlock3(a.m_pMap, a.m_Base.m_iWidth, a.m_Base.m_iHeight, x, y, a.m_eColumns);
    const float f = sharpenFactor(a.m_fStrength, m);
    const float u = MP_temp2_table[m.m_iCentre];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - u) + c[i] * f * u;
}

constexpr TaskFunc MP_Task_calcPixelSharpen = MP_Task_pointFull<SharpenArgs, sharpenEffect>;

// ===========================================================================
// Sharpen step
// ===========================================================================

struct SubSharpenArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pMap = nullptr;
    MP_Edge m_eColumns = MP_Edge::Replicated;
    float m_fIntensity = 0.0f;
    int m_iSigma = 0; // trunc(scale x 16384)
};

void subSharpenPixel(const SubSharpenArgs &a, int x, int y, const uint16_t *s, float *out)
{
    const MP_MapBlock m = MP_mapBlock3(a.m_pMap, a.m_Base.m_iWidth, a.m_Base.m_iHeight, x, y, a.m_eColumns);
    const int l0 = m.m_iCentre;
    const int sigma = a.m_iSigma;
    const int tau = FIXED_ONE - sigma;
    const float lo = (float)(tau * l0 + sigma * m.m_iMin) * SUB_SCALE;
    const float hi = (float)(tau * l0 + sigma * m.m_iMax) * SUB_SCALE + 0.5f;
    const float lum = (float)l0 / 65535.0f;
    const float i = a.m_fIntensity;
    const float d = (1.0f - i) + (lum - lo) / ((hi - lo) * (lum + LUMINANCE_EPSILON)) * i;
    for (int k = 0; k < 3; ++k)
        out[k] = std::min((float)s[k] * d, 65535.0f);
}

// The same for sixteen pixels at a time (engine/kernels/sharpen_lanes.inc).
#define MP_LANE_BODY "engine/kernels/sharpen_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(subSharpenRowLanes, subSharpenRow, (const SubSharpenArgs &a, int y, int x0, int x1),
                 (a, y, x0, x1))

void MP_Task_calcPixelSubSharpenReduced(TaskFuncParams task)
{
    const SubSharpenArgs &a = MP_argsOf<SubSharpenArgs>(task);
    MP_runRawLanesWorker(
        task, a.m_Base, [&a](int y, int x0, int x1) { subSharpenRowLanes(a, y, x0, x1); },
        [&a](int x, int y, const uint16_t *s, float *out) { subSharpenPixel(a, x, y, s, out); });
}

constexpr TaskFunc MP_Task_calcPixelSubSharpen = MP_Task_raw<SubSharpenArgs, subSharpenPixel, true>;

MP_LANE_DISPATCH(sharpenRowLanes, sharpenRow, (const SharpenArgs &a, int y, int x0, int x1), (a, y, x0, x1))

// The inner pixels of the inner rows in lane groups, the rest (edges and a
// row's last pixels) one by one as MP_Task_pointReduced takes them.
void MP_Task_calcPixelSharpenReduced(TaskFuncParams task)
{
    const SharpenArgs &a = MP_argsOf<SharpenArgs>(task);
    const int w = a.m_Base.m_iWidth;
    const int groups = std::max(w - 2, 0) / MP_STEP_LANES;
    const int x1 = 1 + groups * MP_STEP_LANES;
    const auto pixels = [&](int y, int first, int end) {
        const uint16_t *s = a.m_Base.m_pSource + MP_pixelOffset(first, y, w);
        uint16_t *d = a.m_Base.m_pDest + MP_pixelOffset(first, y, w);
        for (int x = first; x < end; ++x, s += 3, d += 3)
            MP_pointReducedPixel<SharpenArgs, sharpenEffect, MP_writeChannel>(a, task.params, x, y, s, d);
    };
    MP_clearUpperVectorState();
    for (int y = task.y0; y < task.y1; ++y) {
        if (groups == 0 || y < 1 || y >= a.m_Base.m_iHeight - 1) {
            pixels(y, 0, w);
            continue;
        }
        pixels(y, 0, 1);
        sharpenRowLanes(a, y, 1, x1);
        pixels(y, x1, w);
    }
}

// ===========================================================================
// Directional sharpen
// ===========================================================================

constexpr int DIR_ROW_LINE = 1;
// Exponent of the compression of the difference from the segment's mean.
constexpr float DIR_COMPRESSION = 0.65f;
// Samples per pixel at full size.
constexpr int DIR_MAX_COUNT = 500;
// Span lengths beyond this are sampled with a step growing with the eighth
// root of the excess.
constexpr int DIR_STEP_FREE_LENGTH = 1000;
// Line points (fractions of the picture) beyond this lie far outside any
// drawn line; the bound keeps pixel positions within int.
constexpr float DIR_POINT_LIMIT = 1000.0f;

struct DirSharpenArgs
{
    MP_PointKernelArgs m_Base; // destination: the output copy
    MP_DirSharpenLine m_Line;
    float m_fStrength = 0.0f;
    bool m_bPanorama = false;
};

void MP_TaskPre1_calcPixelDirSharpen(TaskFuncParams task)
{
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp2_table[i] = powf((float)i * (1.0f / 65535.0f), DIR_COMPRESSION);
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<DirSharpenArgs>(task));
}

// The pixel pushed away from the mean of the segment through it (its
// channel sums) by the compressed difference, then mixed by strength and
// mask curve.
void dirSharpenFinish(const DirSharpenArgs &a, const MP_Params *params, const int64_t *sum, const float *c,
                      float *e)
{
    const float scale = a.m_Line.m_fAdd / 65535.0f;
    const float s = a.m_fStrength;
    const float u = MP_temp_table[MP_tableIndex(MP_lumOf(params, c))];
    for (int i = 0; i < 3; ++i) {
        const float mean = (float)sum[i] * scale;
        // The mean can exceed 1 when the step does not divide the count, so
        // the index is limited to the table.
        const float d = std::fabs(mean - c[i]);
        const float push = MP_temp2_table[MP_clampTableIndex(d * 65535.0f)];
        const float deblurred = mean >= c[i] ? c[i] - push : c[i] + push;
        const float m = deblurred * s + c[i] * (1.0f - s);
        e[i] = c[i] * (1.0f - u) + m * u;
    }
}

// The full worker: each pixel pushed away from the mean of its segment.
void MP_Task_calcPixelDirSharpen(TaskFuncParams task)
{
    const DirSharpenArgs &a = MP_argsOf<DirSharpenArgs>(task);
    const MP_LineSamples line{a.m_Line.m_fStartX, a.m_Line.m_fStartY, a.m_Line.m_fIncX, a.m_Line.m_fIncY,
                              (a.m_Line.m_iCount + a.m_Line.m_iStep - 1) / a.m_Line.m_iStep};
    MP_runLineSamplesWorker(task, a.m_Base, line, a.m_bPanorama,
                            [&](int, int, const float *c, const int64_t *sum, float *e) {
                                dirSharpenFinish(a, task.params, sum, c, e);
                            });
}

// A line point as a fraction: NaN reads 0, far values are bounded.
float dirLinePoint(float v)
{
    if (!(v == v))
        return 0.0f;
    return std::clamp(v, -DIR_POINT_LIMIT, DIR_POINT_LIMIT);
}

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                            int32_t, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    uint16_t *map = MP_getScratchPicture(width, height, 2);
    if (!map)
        return -1;
    SharpenArgs a;
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelSharpen>(), width, height, source, dest,
                             params))
        return -1;
    a.m_pMap = map;
    a.m_eColumns = MP_columnEdge(MP_Edge::Replicated);
    a.m_fStrength = MP_getSliderValue(params, ROW_STRENGTH);
    MP_calcLuminanceMap(width, height, source, map, params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelSharpen}, MP_Task_calcPixelSharpen,
                                MP_Task_calcPixelSharpenReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelSubSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    SubSharpenArgs a;
    uint16_t *map = MP_beginStepKernel(&a.m_Base, width, height, source, dest, 2, params);
    if (!map)
        return -1;
    a.m_pMap = map;
    a.m_eColumns = MP_columnEdge(MP_Edge::Replicated);
    a.m_fIntensity = MP_getSliderValue(params, MP_STEP_ROW_INTENSITY);
    a.m_iSigma = (int)(MP_getSliderValue(params, MP_STEP_ROW_SCALE) * (float)FIXED_ONE);
    MP_calcLuminanceMap(width, height, source, map, params);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelSubSharpen, MP_Task_calcPixelSubSharpenReduced,
                                MP_ProgressEvery::EighthBlock);
}

MP_DirSharpenLine MP_calcDirSharpenLine(int width, int height, const MP_Params *params)
{
    MP_DirSharpenLine line;
    const float *p = params->p[DIR_ROW_LINE];
    const float w = (float)width;
    const float h = (float)height;
    const float dx = dirLinePoint(p[2]) * w - dirLinePoint(p[0]) * w;
    const float dy = dirLinePoint(p[3]) * h - dirLinePoint(p[1]) * h;
    line.m_fSpanX = dx / 4.0f;
    line.m_fSpanY = dy / 4.0f;
    line.m_iLength = (int)std::sqrt(line.m_fSpanX * line.m_fSpanX + line.m_fSpanY * line.m_fSpanY);
    line.m_iStep = std::max(1, (int)powf((float)std::max(line.m_iLength - DIR_STEP_FREE_LENGTH, 0), 0.125f));
    // 500 x preview scale positions at most; a scale above 1 lies outside
    // the record's range and counts as 1.
    const float limit = params->previewscalingfactor * (float)DIR_MAX_COUNT;
    int count = 0;
    if (limit > 0.0f)
        count = limit >= (float)DIR_MAX_COUNT ? DIR_MAX_COUNT : (int)limit;
    line.m_iCount = std::max(1, std::min(count, line.m_iLength));
    line.m_fAdd = (float)line.m_iStep / (float)line.m_iCount;
    line.m_fStartX = -dx / 8.0f;
    line.m_fStartY = -dy / 8.0f;
    line.m_fIncX = line.m_fSpanX * line.m_fAdd;
    line.m_fIncY = line.m_fSpanY * line.m_fAdd;
    return line;
}

int32_t MP_calcPixelDirSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    uint16_t *copy = MP_getScratchPicture(width, height, MP_RGB16_BYTES);
    if (!copy)
        return -1;
    DirSharpenArgs a;
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelDirSharpen>(), width, height, source, copy,
                             params))
        return -1;
    a.m_Line = MP_calcDirSharpenLine(width, height, params);
    a.m_fStrength = MP_getSliderValue(params, ROW_STRENGTH);
    a.m_bPanorama = MP_UI_GetPanoramaMode() != 0;
    MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelDirSharpen}, MP_Task_calcPixelDirSharpen, nullptr,
                         MP_ProgressEvery::Block);
    MP_copyBackUnlessCancelled(dest, copy, width, height);
    return 0;
}

int32_t MP_calcPixelHDSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    return MP_runHDFilter(MP_HD_SHARPEN, MP_kernelRowOf<MP_calcPixelHDSharpen>(), width, height, source,
                          dest, params);
}

int32_t MP_calcPixelHDLumSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    return MP_runHDFilter(MP_HD_LUM_SHARPEN, MP_kernelRowOf<MP_calcPixelHDLumSharpen>(), width, height,
                          source, dest, params);
}

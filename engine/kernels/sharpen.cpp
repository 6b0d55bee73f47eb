// Sharpen family: "Schärfen" and the integer sharpen step the chain runs
// between tone-mapping rounds, both on the 3 x 3 block of a 16-bit luminance
// map, and the entries of the patch-similarity (HD) sharpeners, whose tasks
// live with the HD denoisers' in hdfilter.cpp.
//
// The workers read neighbours only from the luminance map and the pixel's own
// colour, so they write the picture in place.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/hdfilter.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/tonemapping.h"

#include <algorithm>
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
constexpr TaskFunc MP_Task_calcPixelSharpenReduced
    = MP_Task_pointReduced<SharpenArgs, sharpenEffect, MP_writeChannel>;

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

constexpr TaskFunc MP_Task_calcPixelSubSharpen = MP_Task_raw<SubSharpenArgs, subSharpenPixel, true>;
constexpr TaskFunc MP_Task_calcPixelSubSharpenReduced = MP_Task_raw<SubSharpenArgs, subSharpenPixel, false>;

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

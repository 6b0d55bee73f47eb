// Monochrome and bleach looks: the greyscale conversion weighted by hue
// sector, the black-and-white threshold taken from a neighbourhood histogram,
// and the bleach bypass (a contrast curve on the luminance with partial
// decolouring).
//
// Layout as in every family file: tables and preparation passes, workers,
// entries. The black-and-white threshold reads the shared
// luminance map and neighbourhood walk; the other two are point operators.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The mask curves of the black-and-white threshold and the bleach bypass.
constexpr int MONO_CURVE_ROW = 2;

// The greyscale's grey is (R + G + B) times this, so white gives 65528.
constexpr float GREY_THIRD = 0.3333f;
constexpr float SIXTIETH = 0.016666668f;
constexpr int HUE_SECTORS = 6;

// The black-and-white plane holds the top 8 bits of the 16-bit luminance.
constexpr int BW_BINS = 256;
constexpr int BW_BIN_SHIFT = 8;
constexpr float BW_BIN_WIDTH = 0.00390625f; // 1 / 256

// ===========================================================================
// "Graustufenumwandlung"
// ===========================================================================

struct GreyscaleArgs
{
    MP_PointKernelArgs m_Base;
    float m_fSectorGain[HUE_SECTORS]; // red, yellow, green, cyan, blue, violet: 0..2
};

// Triangular sector weights, 60 at a sector's centre (0, 60, .., 300 degrees)
// and 0 at the neighbouring centres.
void hueSectorWeights(float h, float *weight)
{
    weight[0] = h <= 60.0f ? 60.0f - h : (h >= 300.0f ? h - 300.0f : 0.0f);
    for (int k = 1; k < HUE_SECTORS; ++k) {
        const float centre = 60.0f * (float)k;
        if (h >= centre - 60.0f && h < centre)
            weight[k] = h - (centre - 60.0f);
        else if (h >= centre && h < centre + 60.0f)
            weight[k] = centre + 60.0f - h;
        else
            weight[k] = 0.0f;
    }
}

// The grey of the stored values (0..65535), lifted or lowered by the gains of
// the hue sectors as far as the pixel is saturated.
float greyscaleValue(const GreyscaleArgs &a, const uint16_t *s)
{
    const float r = (float)s[0];
    const float g = (float)s[1];
    const float b = (float)s[2];
    const MP_HSV hsv = MP_rgbToHsv(r, g, b);
    const float saturation = std::clamp(hsv.s, 0.0f, 1.0f);
    float weight[HUE_SECTORS];
    hueSectorWeights(hsv.h, weight);
    float gain = 0.0f;
    for (int k = 0; k < HUE_SECTORS; ++k)
        gain += weight[k] * a.m_fSectorGain[k];
    const float grey = (r + g + b) * GREY_THIRD;
    return (1.0f - saturation) * grey + saturation * grey * gain * SIXTIETH;
}

void greyscaleEffect(const GreyscaleArgs &a, const MP_Params *, int, int, const uint16_t *s, const float *,
                     float *e)
{
    const float v = std::clamp(greyscaleValue(a, s) * MP_INV65535, 0.0f, 1.0f);
    e[0] = e[1] = e[2] = v;
}

void MP_Task_calcPixelGreyscaleReduced(TaskFuncParams task)
{
    const GreyscaleArgs &a = MP_argsOf<GreyscaleArgs>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&a](int, int, const uint16_t *s, uint16_t *d) {
        d[0] = d[1] = d[2] = (uint16_t)MP_clampTableIndex(greyscaleValue(a, s));
    });
}

constexpr TaskFunc MP_Task_calcPixelGreyscale = MP_Task_pointFull<GreyscaleArgs, greyscaleEffect>;

// ===========================================================================
// "Schwarz-Weiß"
// ===========================================================================

struct BlackWhiteArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pPlane = nullptr; // 16-bit luminance; its top 8 bits are counted
    MP_NeighbourhoodWalk m_Walk;
    float m_fQuantile = 0.5f;
};

void MP_TaskPre1_calcPixelBlackWhite(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<BlackWhiteArgs>(task));
}

// The upper edge of the 8-bit bin that holds the quantile of the
// neighbourhood: the counters are added up from bin 0 until the running sum
// exceeds trunc(n q). Where none does (q = 1, or no samples) the walk stops at
// the last counter, so only full white reaches the threshold.
float neighbourhoodThreshold(const BlackWhiteArgs &a, int x, int y)
{
    uint32_t counts[BW_BINS];
    std::memset(counts, 0, sizeof counts);
    int64_t samples = 0;
    const uint16_t *plane = a.m_pPlane;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int, int, int64_t index) {
        ++counts[plane[index] >> BW_BIN_SHIFT];
        ++samples;
    });
    const int64_t target = (int64_t)((float)samples * a.m_fQuantile);
    int64_t running = 0;
    int bins = 0;
    while (bins < BW_BINS) {
        running += counts[bins++];
        if (running > target)
            break;
    }
    return (float)bins * BW_BIN_WIDTH;
}

void blackWhiteEffect(const BlackWhiteArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                      const float *c, float *e)
{
    const float lum = MP_lumOf(params, c);
    const float mask = MP_temp2_table[MP_wrapTableIndex(lum * 65535.0f)];
    const float v = lum >= neighbourhoodThreshold(a, x, y) ? 1.0f : 0.0f;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + v * mask;
}

constexpr TaskFunc MP_Task_calcPixelBlackWhite = MP_Task_pointFull<BlackWhiteArgs, blackWhiteEffect>;
constexpr TaskFunc MP_Task_calcPixelBlackWhiteReduced
    = MP_Task_pointReduced<BlackWhiteArgs, blackWhiteEffect, MP_writeChannel>;

// ===========================================================================
// "Bleach Bypass"
// ===========================================================================

struct BleachBypassArgs
{
    MP_PointKernelArgs m_Base;
    float m_fCurve[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}; // tone curve y at x = 0, 0.2, .., 1
    float m_fDecolour = 0.0f;
};

// The gain curve(l) / l of the S-shaped tone curve (entry 0 divided by one
// step), and the mask curve.
void MP_TaskPre1_calcPixelBleachBypass(TaskFuncParams task)
{
    const float *y = MP_argsOf<BleachBypassArgs>(task).m_fCurve;
    MP_cubicSplineTable(task.y0, task.y1, MP_temp_table, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, y[0], y[1],
                        y[2], y[3], y[4], y[5]);
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] /= (float)std::max(i, 1) * MP_INV65535;
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<BleachBypassArgs>(task));
}

// Each channel scaled by the gain of the luminance (keeping the hue), limited
// to full scale, pulled towards its grey by the decolouring and mixed in by
// the mask curve.
void bleachBypassPixel(const BleachBypassArgs &a, const MP_Params *params, int index, const float *c,
                       float *e)
{
    const float gain = MP_temp_table[index];
    const float mask = MP_temp2_table[index];
    const float d = a.m_fDecolour;
    float boosted[3];
    for (int i = 0; i < 3; ++i)
        boosted[i] = std::min(1.0f, c[i] * gain);
    const float grey = MP_lumOf(params, boosted) * d;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + (boosted[i] * (1.0f - d) + grey) * mask;
}

void bleachBypassEffect(const BleachBypassArgs &a, const MP_Params *params, int, int, const uint16_t *,
                        const float *c, float *e)
{
    bleachBypassPixel(a, params, MP_wrapTableIndex(MP_lumOf(params, c) * 65535.0f), c, e);
}

// The Reduced worker forms the luminance on the stored values.
void bleachBypassStoredEffect(const BleachBypassArgs &a, const MP_Params *params, int, int,
                              const uint16_t *s, const float *c, float *e)
{
    const float lum = MP_lumOf(params, (float)s[0], (float)s[1], (float)s[2]);
    bleachBypassPixel(a, params, MP_wrapTableIndex(lum), c, e);
}

constexpr TaskFunc MP_Task_calcPixelBleachBypass = MP_Task_pointFull<BleachBypassArgs, bleachBypassEffect>;
constexpr TaskFunc MP_Task_calcPixelBleachBypassReduced
    = MP_Task_pointReduced<BleachBypassArgs, bleachBypassStoredEffect, MP_writeChannel>;

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelGreyscale(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    GreyscaleArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelGreyscale>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    for (int k = 0; k < HUE_SECTORS; ++k)
        a.m_fSectorGain[k] = 2.0f * MP_getSliderValue(params, k);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelGreyscale, MP_Task_calcPixelGreyscaleReduced,
                                MP_ProgressEvery::FourthBlock);
}

int32_t MP_calcPixelBlackWhite(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_LC_KERNELSIZE, params);
    uint16_t *plane = MP_getScratchPicture(width, height, 4);
    if (!plane)
        return -1;
    BlackWhiteArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelBlackWhite>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_Base.m_iSplineRow = MONO_CURVE_ROW;
    a.m_pPlane = plane;
    a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius.m_iRadius,
                                        radius.m_iLoopstep, params);
    a.m_fQuantile = MP_getSliderValue(params, 1);
    MP_calcLuminanceMap(a.m_Base.m_iWidth, a.m_Base.m_iHeight, source, plane, params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelBlackWhite}, MP_Task_calcPixelBlackWhite,
                                MP_Task_calcPixelBlackWhiteReduced, MP_ProgressEvery::FourthBlock);
}

int32_t MP_calcPixelBleachBypass(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                 int32_t, MP_Params *params)
{
    BleachBypassArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelBleachBypass>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    const float strength = 1.0f + MP_getSliderValue(params, 0);
    const float low = powf(0.2f, strength);
    const float mid = powf(0.4f, strength);
    const float curve[6] = {0.0f, low, mid, 1.0f - mid, 1.0f - low, 1.0f};
    std::copy(curve, curve + 6, a.m_fCurve);
    a.m_fDecolour = MP_getSliderValue(params, 1);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelBleachBypass}, MP_Task_calcPixelBleachBypass,
                                MP_Task_calcPixelBleachBypassReduced, MP_ProgressEvery::FourthBlock);
}

// Light from a position: the light tuner, which relights the picture along
// the slope of its luminance; the vignette, which darkens or brightens and
// tints toward the edges; and the centre light, which brightens or darkens the
// middle and the edges by a power curve.
//
// Layout as in every family file: tables and preparation passes, workers,
// entries. The light tuner reads the shared luminance map and
// is built from the relief machinery (gradient, light cosine, shading
// curve); the vignette and the centre light are point operators whose shape
// is measured from a centre in fractions of the picture.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/relief.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// Rows of the position controls.
constexpr int LIGHT_POSITION_ROW = 2;
constexpr int SHAPE_POSITION_ROW = 3;
constexpr int VIGNETTE_COLOUR_ROW = 4;

// ===========================================================================
// "Lichttuner"
// ===========================================================================

// The derivative weights reach the footprint's half widths; offsets beyond
// the radius weigh 0, so wider footprint rows add nothing.
constexpr int TUNER_WEIGHT_CENTRE = MP_MAX_KERNEL_HEIGHT;
constexpr int TUNER_WEIGHT_SIZE = 2 * TUNER_WEIGHT_CENTRE + 1;

struct LightTunerArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pPlane = nullptr; // 16-bit luminance
    MP_NeighbourhoodWalk m_Walk;
    float m_fSharpness = 1.001f;        // e
    MP_ReliefLight m_Light;
    float m_fWeight[TUNER_WEIGHT_SIZE] = {};    // w(j) at centre + j
    float m_fAbsWeight[TUNER_WEIGHT_SIZE] = {}; // |w(j)|
};

// w(j) = sign(j) / (R^2 pi) exp(-j^2 / R^2) for |j| <= R, 0 beyond.
void fillDerivativeWeights(LightTunerArgs &a, int radius)
{
    const float r2 = (float)(radius * radius);
    for (int j = -radius; j <= radius; ++j) {
        const float w = MP_gaussDerivativeWeight(j, r2);
        a.m_fWeight[TUNER_WEIGHT_CENTRE + j] = w;
        a.m_fAbsWeight[TUNER_WEIGHT_CENTRE + j] = std::fabs(w);
    }
}

// The light factor |c|^e (1 + e/2) over the cosine |c|.
void MP_TaskPre1_calcPixelLightTuner(TaskFuncParams task)
{
    MP_fillShadingTable(MP_temp_table, task.y0, task.y1, MP_argsOf<LightTunerArgs>(task).m_fSharpness);
}

// The factor of one pixel: the luminance slope around it by the derivative
// weights, taken as the normal (gx, gy, 1), and its cosine with the light.
float lightFactor(const LightTunerArgs &a, const MP_Params *params, int x, int y, const float *c)
{
    const auto plane = [&a](int64_t index) { return (float)a.m_pPlane[index] * MP_INV65535; };
    MP_ReliefGradient g = MP_sumReliefGradient(a.m_Walk, x, y, MP_lumOf(params, c), a.m_fWeight + TUNER_WEIGHT_CENTRE,
                                               a.m_fAbsWeight + TUNER_WEIGHT_CENTRE, plane);
    g.normalise(1.0f);
    return MP_temp_table[MP_shadingIndex(MP_reliefCosine(a.m_Light, g.m_fX, g.m_fY, 1.0f))];
}

void lightTunerEffect(const LightTunerArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                      const float *c, float *e)
{
    const float f = lightFactor(a, params, x, y, c);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * f;
}

// The Reduced worker scales the stored values.
void MP_Task_calcPixelLightTunerReduced(TaskFuncParams task)
{
    const LightTunerArgs &a = MP_argsOf<LightTunerArgs>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
        const float f = lightFactor(a, task.params, x, y, c);
        for (int i = 0; i < 3; ++i)
            d[i] = (uint16_t)MP_clampTableIndex((float)s[i] * f);
    });
}

constexpr TaskFunc MP_Task_calcPixelLightTuner = MP_Task_pointFull<LightTunerArgs, lightTunerEffect>;

// ===========================================================================
// Shape of the vignette and the centre light
// ===========================================================================

// Distances from the centre (px, py): in units of the shorter side at aspect
// 0 (a circle), in fractions of width and height at aspect 1.
struct CentreShape
{
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
    float m_fCentreX = 0.5f;
    float m_fCentreY = 0.5f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;

    float dx(int x) const { return ((float)x / m_fWidth - m_fCentreX) * m_fScaleX; }
    float dy(int y) const { return ((float)y / m_fHeight - m_fCentreY) * m_fScaleY; }
};

CentreShape makeCentreShape(int width, int height, const MP_Params *params, int aspectRow)
{
    CentreShape s;
    const float aspect = MP_getSliderValue(params, aspectRow);
    s.m_fWidth = (float)std::max(width, 1);
    s.m_fHeight = (float)std::max(height, 1);
    const float shorter = std::min(s.m_fWidth, s.m_fHeight);
    s.m_fCentreX = params->p[SHAPE_POSITION_ROW][0];
    s.m_fCentreY = params->p[SHAPE_POSITION_ROW][1];
    s.m_fScaleX = (s.m_fWidth / shorter) * (1.0f - aspect) + aspect;
    s.m_fScaleY = (s.m_fHeight / shorter) * (1.0f - aspect) + aspect;
    return s;
}

// ===========================================================================
// "Vignettierung"
// ===========================================================================

struct VignetteArgs
{
    MP_PointKernelArgs m_Base;
    CentreShape m_Shape;
    float m_fStrength = 0.0f; // v, -1.95..1.95
    float m_fExponent = 3.0f; // 3 sigma
    float m_fDepth = 2.0f;    // dz = 2 - |v|
    float m_fTint[3] = {1.0f, 1.0f, 1.0f};
};

void MP_TaskPre1_calcPixelVignette(TaskFuncParams task)
{
    const float exponent = MP_argsOf<VignetteArgs>(task).m_fExponent;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, exponent);
}

// A channel divided by a vanishing N: white above 0, and 0 stays 0 (the
// limit, without a NaN or an infinity for the layer blend).
inline float brighten(float value, float n)
{
    if (!(value > 0.0f))
        return 0.0f;
    const float q = value / n;
    return q <= FLT_MAX ? q : 1.0f;
}

// N: the cosine between the view axis and the direction to the pixel,
// sharpened by the power table; toward the edges the pixel turns into its
// luminance in the tint colour, then it is brightened by 1/N or darkened by N.
void vignetteEffect(const VignetteArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                    const float *c, float *e)
{
    const float dx = a.m_Shape.dx(x);
    const float dy = a.m_Shape.dy(y);
    const float rowTerm = dy * dy + a.m_fDepth * a.m_fDepth;
    const float m = std::sqrt(dx * dx + rowTerm);
    const int j = m > 0.0f ? MP_wrapTableIndex(a.m_fDepth / m * 65535.0f) : 0;
    const float n = MP_temp_table[j];
    const float o = std::clamp(2.0f * (n - 0.25f), 0.0f, 1.0f);
    const float p = 1.0f - o;
    const float q = MP_lumOf(params, c);
    for (int i = 0; i < 3; ++i) {
        const float t = o * c[i] + a.m_fTint[i] * q * p;
        if (a.m_fStrength > 0.0f)
            e[i] = brighten(t, n);
        else if (a.m_fStrength < 0.0f)
            e[i] = t * n;
        else
            e[i] = t;
    }
}

constexpr TaskFunc MP_Task_calcPixelVignette = MP_Task_pointFull<VignetteArgs, vignetteEffect>;
constexpr TaskFunc MP_Task_calcPixelVignetteReduced
    = MP_Task_pointReduced<VignetteArgs, vignetteEffect, MP_writeChannel>;

// ===========================================================================
// "Zentrum belichten"
// ===========================================================================

struct CenterLightArgs
{
    MP_PointKernelArgs m_Base;
    CentreShape m_Shape;
    float m_fCentre = 0.0f; // c = 2 p0 - 1
    float m_fEdges = 0.0f;  // b = (1 - p1) 2 - 1
};

// Inside radius 0.5 the exponent runs from 1 - c at the centre to 1; outside
// from 1 to (1 + b)^3 at radius 1 and beyond.
float centreLightExponent(const CenterLightArgs &a, float rho)
{
    const float d = 1.0f - (2.0f * rho - 0.5f);
    if (d > 0.5f)
        return 1.0f - std::clamp(d - 0.5f, 0.0f, 1.0f) * a.m_fCentre;
    const float t = 1.0f + std::clamp(0.5f - d, 0.0f, 1.0f) * a.m_fEdges;
    return t * t * t;
}

void centreLightEffect(const CenterLightArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                       const float *c, float *e)
{
    const float dx = a.m_Shape.dx(x);
    const float dy = a.m_Shape.dy(y);
    const float exponent = centreLightExponent(a, std::sqrt(dx * dx + dy * dy));
    for (int i = 0; i < 3; ++i)
        e[i] = powf(c[i], exponent);
}

constexpr TaskFunc MP_Task_calcPixelCenterLight = MP_Task_pointFull<CenterLightArgs, centreLightEffect>;
constexpr TaskFunc MP_Task_calcPixelCenterLightReduced
    = MP_Task_pointReduced<CenterLightArgs, centreLightEffect, MP_writeChannel>;

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelLightTuner(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    // No loop step: every pixel of the footprint is visited, and the radius
    // is limited with its slider (at most 50 x the preview and quality scales).
    const int radius = std::max(1, MP_calcRawKernelRadius(MP_MAX_LT_KERNELSIZE, params));
    uint16_t *plane = MP_getScratchPicture(width, height, 2);
    if (!plane)
        return -1;
    LightTunerArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelLightTuner>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_pPlane = plane;
    a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius, 1, params);
    a.m_fSharpness = 2.0f * MP_getSliderValue(params, 1) + 0.001f;
    a.m_Light = MP_makeReliefLight((params->p[LIGHT_POSITION_ROW][0] - 0.5f) * 0.5f,
                                   (params->p[LIGHT_POSITION_ROW][1] - 0.5f) * 0.5f, 0.1f);

    MP_calcLuminanceMap(a.m_Base.m_iWidth, a.m_Base.m_iHeight, source, plane, params);
    fillDerivativeWeights(a, radius);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelLightTuner}, MP_Task_calcPixelLightTuner,
                                MP_Task_calcPixelLightTunerReduced, MP_ProgressEvery::Block);
}

int32_t MP_calcPixelVignette(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                             int32_t, MP_Params *params)
{
    VignetteArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelVignette>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_Shape = makeCentreShape(width, height, params, 2);
    a.m_fStrength = 3.9f * (MP_getSliderValue(params, 0) - 0.5f);
    const float sigma = 1.0f + 5.0f * MP_getSliderValue(params, 1);
    a.m_fExponent = 3.0f * (sigma * sigma);
    a.m_fDepth = 2.0f - std::fabs(a.m_fStrength);
    MP_getRowColour(params, VIGNETTE_COLOUR_ROW, a.m_fTint);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelVignette}, MP_Task_calcPixelVignette,
                                MP_Task_calcPixelVignetteReduced, MP_ProgressEvery::FourthBlock);
}

int32_t MP_calcPixelCenterLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                int32_t, MP_Params *params)
{
    CenterLightArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelCenterLight>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_Shape = makeCentreShape(width, height, params, 2);
    a.m_fCentre = 2.0f * MP_getSliderValue(params, 0) - 1.0f;
    a.m_fEdges = (1.0f - MP_getSliderValue(params, 1)) * 2.0f - 1.0f;
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelCenterLight,
                                MP_Task_calcPixelCenterLightReduced, MP_ProgressEvery::FourthBlock);
}

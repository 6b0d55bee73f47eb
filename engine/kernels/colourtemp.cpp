// Temperature and light tint operators: colour temperature, time of day,
// light/shadow colourfulness and the colour gradient along a line.

#include "engine/kernels/colour.h"

#include "engine/imaging/stats.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/spline.h"

#include <cmath>

// The eight-lane workers are always inlined into the AVX2 workers, so the
// calling convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// 14-bit gains and luminance weights, 15-bit mixing weights.
constexpr int GAIN_ONE = 16384;
constexpr int GAIN_SHIFT = 14;
constexpr int MIX_ONE = 32767;
constexpr int MIX_SHIFT = 15;

// Slider v stands for 1000 + 15500 v kelvin.
constexpr float KELVIN_BASE = 1000.0f;
constexpr float KELVIN_RANGE = 15500.0f;

// Hourly brightness and temperature fraction of "Tageszeit"; entry 24 closes
// the day.
constexpr int DAY_HOURS = 25;
const float s_DayBrightness[DAY_HOURS] = {0.0f,  0.02f, 0.1f, 0.25f, 0.5f,  0.8f, 0.9f, 0.94f, 0.96f,
                                          0.98f, 0.99f, 1.01f, 1.0f, 0.99f, 0.97f, 0.95f, 0.93f,
                                          0.9f,  0.8f,  0.5f, 0.25f, 0.1f,  0.02f, 0.0f, 0.0f};
const float s_DayTemperature[DAY_HOURS] = {0.13f, 0.13f, 0.13f, 0.16f, 0.24f, 0.38f, 0.43f,
                                           0.42f, 0.41f, 0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f,
                                           0.38f, 0.41f, 0.43f, 0.45f, 0.35f, 0.25f, 0.16f,
                                           0.13f, 0.13f, 0.13f, 0.13f};

// ---------------------------------------------------------------------------
// Fixed-point helpers of "Farbtemperatur" and "Tageszeit"
// ---------------------------------------------------------------------------

// Channel gains of a white point: a channel whose white factor lies below the
// mean of the three is raised, one above it is lowered.
void temperatureGains(float kelvin, int32_t *gains)
{
    float w[3];
    MP_UI_GetRGBFromTemperatur(&w[0], &w[1], &w[2], kelvin);
    const int32_t base = MP_truncIndex(((w[0] + w[1] + w[2]) / 3.0f) * (float)GAIN_ONE) + GAIN_ONE;
    for (int i = 0; i < 3; ++i)
        gains[i] = base - MP_truncIndex(w[i] * (float)GAIN_ONE);
}

struct FixedLuminance
{
    int64_t m_iWeight[3];
};

FixedLuminance fixedLuminance(const MP_Params *params)
{
    return {{MP_truncIndex(params->lumr * (float)GAIN_ONE), MP_truncIndex(params->lumg * (float)GAIN_ONE),
             MP_truncIndex(params->lumb * (float)GAIN_ONE)}};
}

// The 16-bit luminance, limited to the tables it indexes.
inline int luminance16(const FixedLuminance &lum, const uint16_t *s)
{
    const int64_t l = (lum.m_iWeight[0] * s[0] + lum.m_iWeight[1] * s[1] + lum.m_iWeight[2] * s[2])
                      >> GAIN_SHIFT;
    return l < 0 ? 0 : (l > 65535 ? 65535 : (int)l);
}

// A channel scaled by its gain, limited to 16 bits.
inline int32_t gainedChannel(int32_t gain, uint16_t c)
{
    const int32_t s = (gain * (int32_t)c) >> GAIN_SHIFT;
    return s < 0 ? 0 : (s > 65535 ? 65535 : s);
}

// Whether luminance16 fits int lanes: weights of 0 and more that add up to
// less than 2 (the record's add up to 1) keep the sum below 2^31. Other
// weights take the pixel worker.
bool luminanceFitsLanes(const FixedLuminance &lum)
{
    int64_t sum = 0;
    for (const int64_t w : lum.m_iWeight) {
        if (w < 0)
            return false;
        sum += w;
    }
    return sum < 2 * GAIN_ONE;
}

// luminance16 and gainedChannel of every lane, for weights that fit the lanes.
template <typename I>
[[gnu::always_inline]] inline I luminance16Lanes(const FixedLuminance &lum, const I *rgb)
{
    const I l = ((int)lum.m_iWeight[0] * rgb[0] + (int)lum.m_iWeight[1] * rgb[1] + (int)lum.m_iWeight[2] * rgb[2])
                >> GAIN_SHIFT;
    return l > 65535 ? I{} + 65535 : l;
}

template <typename I>
[[gnu::always_inline]] inline I gainedChannelLanes(int32_t gain, I c)
{
    const I s = (gain * c) >> GAIN_SHIFT;
    return s < 0 ? I{} : (s > 65535 ? I{} + 65535 : s);
}

// The mask curve as 15-bit weights; a hostile row with six equal y values is
// not limited by the spline, so it is limited here.
void fillMaskWeights(const TaskFuncParams &task, const float *row)
{
    for (int i = task.y0; i < task.y1; ++i) {
        float v = MP_cubicSplineRow(1, (float)i * MP_INV65535, row);
        v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        MP_itemp_table[i] = (int32_t)((float)MIX_ONE * v);
    }
}

// An operator's fixed-point result for one pixel: 16-bit channels in, values
// 0..65535 out.
template <typename Args>
using IntPixel = void (*)(const Args &args, const uint16_t *s, int32_t *out);

// The integer result read back as 0..1 for the layer blend.
template <typename Args, IntPixel<Args> Pixel>
void intPixelEffect(const Args &a, const MP_Params *, int, int, const uint16_t *s, const float *, float *e)
{
    int32_t v[3];
    Pixel(a, s, v);
    for (int i = 0; i < 3; ++i)
        e[i] = (float)v[i] * MP_INV65535;
}

// The Reduced worker writes the integer result as it is.
template <typename Args, IntPixel<Args> Pixel>
void MP_Task_intPixelReduced(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&](int, int, const uint16_t *s, uint16_t *d) {
        int32_t v[3];
        Pixel(a, s, v);
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<uint16_t>(v[i]);
    });
}

// ---------------------------------------------------------------------------
// "Farbtemperatur"
// ---------------------------------------------------------------------------

struct TemperatureArgs
{
    MP_PointKernelArgs m_Base;
    int32_t m_iGain[3];
    FixedLuminance m_Lum;
};

void MP_TaskPre1_calcPixelColorTemperature(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    fillMaskWeights(task, MP_curveRowOf<TemperatureArgs>(task));
}

inline void temperaturePixel(const TemperatureArgs &a, const uint16_t *s, int32_t *out)
{
    const int32_t p = MP_itemp_table[luminance16(a.m_Lum, s)];
    for (int i = 0; i < 3; ++i)
        out[i] = (gainedChannel(a.m_iGain[i], s[i]) * p + (MIX_ONE - p) * (int32_t)s[i]) >> MIX_SHIFT;
}

// temperaturePixel of the lanes' pixels, the same integer operations.
template <typename F>
[[gnu::always_inline]] inline void temperatureLanes(const TaskFuncParams &task)
{
    typedef MP_IntsOf<F> I;
    const TemperatureArgs &a = MP_argsOf<TemperatureArgs>(task);
    MP_runPointReducedLanes<F>(
        task, a.m_Base,
        [&](const uint16_t *, const I *in, I *out) __attribute__((always_inline)) {
            const I p = MP_lookUpLanes(MP_itemp_table, luminance16Lanes(a.m_Lum, in));
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i)
                out[i] = (gainedChannelLanes(a.m_iGain[i], in[i]) * p + (MIX_ONE - p) * in[i]) >> MIX_SHIFT;
        },
        [&](int, int, const uint16_t *s, uint16_t *d) {
            int32_t v[3];
            temperaturePixel(a, s, v);
            for (int i = 0; i < 3; ++i)
                d[i] = static_cast<uint16_t>(v[i]);
        });
}

constexpr TaskFunc MP_Task_calcPixelColorTemperature
    = MP_Task_pointFull<TemperatureArgs, intPixelEffect<TemperatureArgs, temperaturePixel>>;

void MP_Task_calcPixelColorTemperatureReduced(TaskFuncParams task)
{
    if (luminanceFitsLanes(MP_argsOf<TemperatureArgs>(task).m_Lum))
        MP_Task_chooseLanes<temperatureLanes<MP_Floats4>, temperatureLanes<MP_Floats8>>(task);
    else
        MP_Task_intPixelReduced<TemperatureArgs, temperaturePixel>(task);
}

// ---------------------------------------------------------------------------
// "Tageszeit"
// ---------------------------------------------------------------------------

struct DaytimeArgs
{
    MP_PointKernelArgs m_Base;
    int32_t m_iGain[3];
    FixedLuminance m_Lum;
    float m_fGamma;
};

void MP_TaskPre1_calcPixelDaytime(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    fillMaskWeights(task, MP_curveRowOf<DaytimeArgs>(task));
    const float gamma = MP_argsOf<DaytimeArgs>(task).m_fGamma;
    for (int i = task.y0; i < task.y1; ++i)
        MP_itemp2_table[i] = (int32_t)(65535.0f * powf((float)i * MP_INV65535, gamma));
}

inline void daytimePixel(const DaytimeArgs &a, const uint16_t *s, int32_t *out)
{
    const int32_t p = MP_itemp_table[luminance16(a.m_Lum, s)];
    for (int i = 0; i < 3; ++i)
        out[i] = (p * MP_itemp2_table[gainedChannel(a.m_iGain[i], s[i])] + (MIX_ONE - p) * (int32_t)s[i])
                 >> MIX_SHIFT;
}

constexpr TaskFunc MP_Task_calcPixelDaytime
    = MP_Task_pointFull<DaytimeArgs, intPixelEffect<DaytimeArgs, daytimePixel>>;
constexpr TaskFunc MP_Task_calcPixelDaytimeReduced = MP_Task_intPixelReduced<DaytimeArgs, daytimePixel>;

// ---------------------------------------------------------------------------
// "Licht/Schatten färben"
// ---------------------------------------------------------------------------

struct LightShadowArgs
{
    MP_PointKernelArgs m_Base;
    FixedLuminance m_Lum;
    float m_fExponent[2];  // highlights, shadows
    float m_fFactor[2];    // 1 / (ln 2)^e
};

// The lower part of the slider range is quartered, as with the colour
// intensity: 1.3 at 0.5, 0.025..6.25 overall.
float lightShadowExponent(float v)
{
    float l = 0.99f * v + 0.01f;
    if (l < 0.5f)
        l = l * 0.25f;
    return l >= 0.5f ? 10.0f * (l - 0.375f) : 10.0f * l;
}

void MP_TaskPre1_calcPixelColorLightShadow(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    const LightShadowArgs &a = MP_argsOf<LightShadowArgs>(task);
    MP_fillLog2PowerTable(MP_temp_table, task.y0, task.y1, a.m_fExponent[0], a.m_fFactor[0]);
    MP_fillLog2PowerTable(MP_temp2_table, task.y0, task.y1, a.m_fExponent[1], a.m_fFactor[1]);
}

// Highlights take the highlight curve, shadows the shadow curve, mixed in by
// the distance of the luminance from the middle; the curved colour is scaled
// back to the pixel's channel sum.
void lightShadowEffect(const LightShadowArgs &a, const MP_Params *, int, int, const uint16_t *s,
                       const float *c, float *e)
{
    const int l16 = luminance16(a.m_Lum, s);
    const float *curve;
    float f;
    if (l16 >= 32767) {
        curve = MP_temp_table;
        f = 2.0f * ((float)l16 * MP_INV65535 - 0.5f);
    } else {
        curve = MP_temp2_table;
        f = 2.0f * (0.5f - (float)l16 * MP_INV65535);
    }
    const float sum = curve[s[0]] + curve[s[1]] + curve[s[2]];
    const float k = sum > 0.0f ? f * (c[0] + c[1] + c[2]) / sum : f;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - f) + curve[s[i]] * k;
}

constexpr TaskFunc MP_Task_calcPixelColorLightShadow
    = MP_Task_pointFull<LightShadowArgs, lightShadowEffect>;
constexpr TaskFunc MP_Task_calcPixelColorLightShadowReduced
    = MP_Task_pointReduced<LightShadowArgs, lightShadowEffect, MP_writeChannel>;

// ---------------------------------------------------------------------------
// "Farbverlauf"
// ---------------------------------------------------------------------------

struct TiltColorArgs
{
    MP_PointKernelArgs m_Base;
    float m_fSize;
    float m_fBlend;
    float m_fX1, m_fY1, m_fDx, m_fDy;
    float m_fInvLength2; // 1 / (dx^2 + dy^2)
    float m_fInvWidth;
    float m_fHeight;
    float m_fColor[3];
};

// The colour grows with the distance from the line (extended beyond its two
// points); the luminance is then restored by the blend share.
void tiltColorEffect(const TiltColorArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                     const float *c, float *e)
{
    const float xf = (float)x * a.m_fInvWidth;
    const float yf = (float)y / a.m_fHeight;
    const float lambda = (a.m_fDx * xf + a.m_fDy * yf - (a.m_fX1 * a.m_fDx + a.m_fY1 * a.m_fDy))
                         * a.m_fInvLength2;
    const float ex = xf - (a.m_fX1 + lambda * a.m_fDx);
    const float ey = yf - (a.m_fY1 + lambda * a.m_fDy);
    float d = std::sqrt(ex * ex + ey * ey) * 2.0f * a.m_fSize;
    if (d > 1.0f)
        d = 1.0f;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    float c1[3];
    for (int i = 0; i < 3; ++i)
        c1[i] = c[i] * (1.0f - d) + a.m_fColor[i] * lum * d;
    const float k = lum / (MP_lumOf(params, c1[0], c1[1], c1[2]) + 0.001f);
    for (int i = 0; i < 3; ++i) {
        const float v = c1[i] * k * a.m_fBlend + c1[i] * (1.0f - a.m_fBlend);
        e[i] = v > 1.0f ? 1.0f : v;
    }
}

constexpr TaskFunc MP_Task_calcPixelTiltColor = MP_Task_pointFull<TiltColorArgs, tiltColorEffect>;
constexpr TaskFunc MP_Task_calcPixelTiltColorReduced
    = MP_Task_pointReduced<TiltColorArgs, tiltColorEffect, MP_writeChannelHigh>;

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelColorTemperature(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t, int32_t, MP_Params *params)
{
    TemperatureArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorTemperature>(), width, height,
                             source, dest, params))
        return -1;
    temperatureGains(KELVIN_BASE + KELVIN_RANGE * MP_getSliderValue(params, 0), a.m_iGain);
    a.m_Lum = fixedLuminance(params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelColorTemperature},
                                MP_Task_calcPixelColorTemperature,
                                MP_Task_calcPixelColorTemperatureReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelDaytime(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t, int32_t, MP_Params *params)
{
    DaytimeArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelDaytime>(), width, height, source,
                             dest, params))
        return -1;
    // The clamped slider keeps t below 24, so hour k + 1 is at most 24.
    const float t = 24.0f * MP_getSliderValue(params, 0) * 0.9999f;
    const int k = (int)t;
    const float f = t - (float)k;
    const float brightness = (1.0f - f) * s_DayBrightness[k] + f * s_DayBrightness[k + 1];
    float gamma = (1.0f - 0.5f * brightness) * 1.99f + 0.005f;
    if (gamma >= 1.0f)
        gamma = gamma * gamma;
    a.m_fGamma = gamma;
    const float fraction = (1.0f - f) * s_DayTemperature[k] + f * s_DayTemperature[k + 1];
    temperatureGains(fraction * KELVIN_RANGE + KELVIN_BASE, a.m_iGain);
    a.m_Lum = fixedLuminance(params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelDaytime}, MP_Task_calcPixelDaytime,
                                MP_Task_calcPixelDaytimeReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelColorLightShadow(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t, int32_t, MP_Params *params)
{
    LightShadowArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorLightShadow>(), width, height,
                             source, dest, params))
        return -1;
    for (int i = 0; i < 2; ++i) {
        a.m_fExponent[i] = lightShadowExponent(MP_getSliderValue(params, i));
        a.m_fFactor[i] = 1.0f / powf(logf(2.0f), a.m_fExponent[i]);
    }
    a.m_Lum = fixedLuminance(params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelColorLightShadow},
                                MP_Task_calcPixelColorLightShadow,
                                MP_Task_calcPixelColorLightShadowReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelTiltColor(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    TiltColorArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelTiltColor>(), width, height, source,
                             dest, params))
        return -1;
    a.m_fSize = 2.0f * MP_getSliderValue(params, 0);
    a.m_fBlend = MP_getSliderValue(params, 1);
    const float *line = params->p[2];
    a.m_fX1 = line[0];
    a.m_fY1 = line[1];
    a.m_fDx = line[2] - line[0];
    a.m_fDy = line[3] - line[1];
    const float length2 = a.m_fDx * a.m_fDx + a.m_fDy * a.m_fDy;
    // A line of no length measures from its first point.
    a.m_fInvLength2 = length2 > 0.0f ? 1.0f / length2 : 999.99994f;
    a.m_fInvWidth = 1.0f / (float)width;
    a.m_fHeight = (float)height;
    MP_getRowColour(params, 3, a.m_fColor);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelTiltColor,
                                MP_Task_calcPixelTiltColorReduced, MP_ProgressEvery::EighthBlock);
}

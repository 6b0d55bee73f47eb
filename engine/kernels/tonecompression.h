#pragma once
// The tone-compression functions that shape the colours of the tone mappers
// and of the enhancers: light compression of bright pixels, damping, the
// macro and micro detail stage and the fall-back near black and white.

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>

// Gains of the detail stage and the epsilon of the family.
constexpr float MP_TM_MIKRO_MUL = 5.0f;
constexpr float MP_TM_MAKRO_MUL = 1.3f;
constexpr float MP_EPSILON = 0.001f;

// ---------------------------------------------------------------------------
// Tone compression
// ---------------------------------------------------------------------------

// MP_litemp_table[i] = (i/65535)^q with q = c x 0.999 + 1 + 0.001, in T
// tasks; waits for them. Must run before MP_calcTMtonecompressionfromtable is
// used with the same light compression c.
void MP_Pre_calcPixelLItable(float lightcompression);
// The task of that table over the indices [y0, y1).
void MP_TaskPre_calcPixelLItable(TaskFuncParams task);

// Light compression of bright pixels from MP_litemp_table: pixels with lum0
// above 1 - v (v = c x 0.99 + 0.01) move linearly towards ch^q as lum0
// approaches 1; the others (and a NaN luminance) come back unchanged.
inline MP_float3 MP_calcTMtonecompressionfromtable(MP_float3 c0, float lum0, float lightcompression)
{
    const float v = lightcompression * 0.99f + 0.01f;
    float u = lum0 - (1.0f - v);
    if (!(u > 0.0f))
        return c0;
    u = u / v;
    const float rest = 1.0f - u;
    return {u * MP_litemp_table[MP_tableIndex(c0.x)] + rest * c0.x,
            u * MP_litemp_table[MP_tableIndex(c0.y)] + rest * c0.y,
            u * MP_litemp_table[MP_tableIndex(c0.z)] + rest * c0.z};
}

// The same light compression computed with pow instead of the table.
inline MP_float3 MP_calcTMtonecompression(MP_float3 c0, float lum0, float lightcompression)
{
    const float v = lightcompression * 0.99f + 0.01f;
    const float u = (lum0 - (1.0f - v)) / v;
    if (!(u > 0.0f))
        return c0;
    const float q = lightcompression * 0.999f + 1.0f + 0.001f;
    const float rest = 1.0f - u;
    return {rest * c0.x + std::pow(c0.x, q) * u, rest * c0.y + std::pow(c0.y, q) * u,
            rest * c0.z + std::pow(c0.z, q) * u};
}

namespace mp_tonemapping_detail {

inline float lumClamped(MP_float3 c, MP_float3 lumkonv)
{
    const float lume = c.x * lumkonv.x + c.y * lumkonv.y + c.z * lumkonv.z;
    if (!(lume > 0.0f))
        return 0.0f;
    return lume < 1.0f ? lume : 1.0f;
}

// 1/|c|; 0 for a colour of length 0 (or not finite), which switches the
// length-normalised micro-detail term off instead of making it infinite.
inline float inverseLength(MP_float3 c)
{
    const float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    if (!(len > 0.0f) || !std::isfinite(len))
        return 0.0f;
    return 1.0f / len;
}

// (e^3)^2 with e = (0.5 - lum0) x 2: 1 at black and white, 0 at mid grey.
inline float darkWeight(float lum0)
{
    const float e = (0.5f - lum0) * 2.0f;
    const float e3 = e * e * e;
    return e3 * e3;
}

// Detail gain: micro term along the colour's direction, macro term as a scale.
inline float detailGain(float n, float detailvalue, float microdetail)
{
    return microdetail * (1.0f + MP_TM_MIKRO_MUL * n * detailvalue)
           + (1.0f - microdetail) * (1.0f + MP_TM_MAKRO_MUL * detailvalue);
}

} // namespace mp_tonemapping_detail

// Bright results pulled towards c0 by up to the share l.
inline MP_float3 MP_calcTMdampbrightness(MP_float3 c0, MP_float3 ce, MP_float3 lumkonv, float l)
{
    const float lume = mp_tonemapping_detail::lumClamped(ce, lumkonv);
    const float k = 1.0f - lume * l;
    const float rest = 1.0f - k;
    return {ce.x * k + c0.x * rest, ce.y * k + c0.y * rest, ce.z * k + c0.z * rest};
}

// ce at mid grey, c0 at black and white.
inline MP_float3 MP_calcTMdarkcompression(MP_float3 c0, MP_float3 ce, float lum0)
{
    const float v = 1.0f - mp_tonemapping_detail::darkWeight(lum0);
    const float rest = 1.0f - v;
    return {c0.x * rest + ce.x * v, c0.y * rest + ce.y * v, c0.z * rest + ce.z * v};
}

// Macro and micro detail gain of ce by the detail value.
inline MP_float3 MP_calcTMdetail(MP_float3 ce, float detailvalue, float detail, float microdetail)
{
    const float n = mp_tonemapping_detail::inverseLength(ce);
    const float g = (1.0f + MP_TM_MIKRO_MUL * n * detailvalue) * microdetail
                    + (1.0f + MP_TM_MAKRO_MUL * detailvalue) * (1.0f - microdetail);
    const float f = (1.0f - detail) + detail * g;
    return {ce.x * f, ce.y * f, ce.z * f};
}

// Damping, detail and the fall-back to c0 near black and white in one pass;
// the length n is that of ce as passed in.
inline MP_float3 MP_calcTMdampdetdark(MP_float3 c0, MP_float3 ce, MP_float3 lumkonv, float l,
                                      float detailvalue, float detail, float microdetail, float lum0)
{
    using namespace mp_tonemapping_detail;
    const float k = 1.0f - l * lumClamped(ce, lumkonv);
    const float g = detailGain(inverseLength(ce), detailvalue, microdetail);
    const float e6 = darkWeight(lum0);
    const float f = ((1.0f - detail) + detail * g) * (1.0f - e6);
    const float a = (1.0f - k) * f + e6;
    const float b = k * f;
    return {c0.x * a + ce.x * b, c0.y * a + ce.y * b, c0.z * a + ce.z * b};
}

#pragma once
// The tone-compression functions that shape the colours of the tone mappers
// and of the enhancers: light compression of bright pixels, damping, the
// macro and micro detail stage and the fall-back near black and white.

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>
#include <limits>
// GCC 12's AVX-512 intrinsics start from a deliberately undefined register,
// which its own uninitialised-value warnings report where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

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

// ---------------------------------------------------------------------------
// One pixel or several in lanes
// ---------------------------------------------------------------------------
// The colour functions below are written once for a pixel (MP_float3, its
// channels float) and for the neighbouring pixels of a row in lanes
// (MP_LaneColour of MP_Floats4 or MP_Floats8): each lane takes the pixel's
// operations in the same order, and a select stands for a branch, so every
// lane gives the pixel's bits.

// The lane forms are always inlined, so the calling convention of 32-byte
// vectors without AVX never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

template <typename F>
struct MP_LaneColour
{
    F x;
    F y;
    F z;
};

// The channel type of a colour: float, or a vector of floats.
template <typename V>
using MP_ChannelOf = decltype(V::x);

// Sixteen lanes (MP_Floats16, MP_Ints16) for the tone mappers' finish in
// AVX-512 registers. Not always inlined: the functions below that call them
// are compiled for the base instruction set, and only a caller compiled for
// AVX-512 that flattens its calls takes them in.
template <>
struct MP_FloatLanesOf<MP_Ints16>
{
    typedef MP_Floats16 Type;
};

__attribute__((target("avx512f"))) inline MP_Floats16 MP_sqrtLanes(MP_Floats16 v)
{
    return (MP_Floats16)_mm512_sqrt_ps((__m512)v);
}

__attribute__((target("avx512f"))) inline MP_Floats16 MP_lookUpLanes(const float *table, MP_Ints16 i)
{
    return (MP_Floats16)_mm512_i32gather_ps((__m512i)i, table, 4);
}

namespace mp_tonemapping_detail {

inline float sqrtOf(float v)
{
    return std::sqrt(v);
}

template <typename F>
[[gnu::always_inline]] inline F sqrtOf(F v)
{
    return MP_sqrtLanes(v);
}

inline float tableAt(const float *table, int i)
{
    return table[i];
}

template <typename I>
[[gnu::always_inline]] inline MP_FloatsOf<I> tableAt(const float *table, I i)
{
    return MP_lookUpLanes(table, i);
}

// MP_tableIndex of every lane: int(65535 v) mod 65536, 0 for NaN and values
// beyond +-2e9.
inline int tableIndexOf(float v)
{
    return MP_tableIndex(v);
}

template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> tableIndexOf(F v)
{
    typedef MP_IntsOf<F> I;
    const F f = v * 65535.0f;
    // The range as a chain of selects on the value, as MP_writeChannelLanes.
    const F above = f > -2.0e9f ? f : F{};
    const F inside = above < 2.0e9f ? above : F{};
    return __builtin_convertvector(inside, I) & 0xFFFF;
}

} // namespace mp_tonemapping_detail

// Light compression of bright pixels from MP_litemp_table: pixels with lum0
// above 1 - v (v = c x 0.99 + 0.01) move linearly towards ch^q as lum0
// approaches 1; the others (and a NaN luminance) come back unchanged.
template <typename V>
[[gnu::always_inline]] inline V MP_calcTMtonecompressionfromtableOf(const V &c0, MP_ChannelOf<V> lum0,
                                                                    float lightcompression)
{
    using namespace mp_tonemapping_detail;
    typedef MP_ChannelOf<V> F;
    const float v = lightcompression * 0.99f + 0.01f;
    const F d = lum0 - (1.0f - v);
    const auto bright = d > 0.0f;
    const F u = d / v;
    const F rest = 1.0f - u;
    const auto channel = [&](F c) __attribute__((always_inline)) -> F {
        return bright ? u * tableAt(MP_litemp_table, tableIndexOf(c)) + rest * c : c;
    };
    return {channel(c0.x), channel(c0.y), channel(c0.z)};
}

inline MP_float3 MP_calcTMtonecompressionfromtable(MP_float3 c0, float lum0, float lightcompression)
{
    return MP_calcTMtonecompressionfromtableOf(c0, lum0, lightcompression);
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

template <typename V>
[[gnu::always_inline]] inline MP_ChannelOf<V> lumClamped(const V &c, MP_float3 lumkonv)
{
    typedef MP_ChannelOf<V> F;
    F lume = c.x * lumkonv.x + c.y * lumkonv.y + c.z * lumkonv.z;
    lume = lume > 0.0f ? lume : F{};
    return lume < 1.0f ? lume : F{} + 1.0f;
}

// 1/|c|; 0 for a colour of length 0 (or not finite), which switches the
// length-normalised micro-detail term off instead of making it infinite.
template <typename V>
[[gnu::always_inline]] inline MP_ChannelOf<V> inverseLength(const V &c)
{
    typedef MP_ChannelOf<V> F;
    const F len = sqrtOf(c.x * c.x + c.y * c.y + c.z * c.z);
    // The range as a chain of selects on the value, as MP_writeChannelLanes.
    const F positive = len > 0.0f ? len : F{};
    const F finite = positive < std::numeric_limits<float>::infinity() ? positive : F{};
    return finite > 0.0f ? 1.0f / finite : F{};
}

// (e^3)^2 with e = (0.5 - lum0) x 2: 1 at black and white, 0 at mid grey.
template <typename F>
[[gnu::always_inline]] inline F darkWeight(F lum0)
{
    const F e = (0.5f - lum0) * 2.0f;
    const F e3 = e * e * e;
    return e3 * e3;
}

// Detail gain: micro term along the colour's direction, macro term as a scale.
template <typename F>
[[gnu::always_inline]] inline F detailGain(F n, F detailvalue, float microdetail)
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
template <typename V>
[[gnu::always_inline]] inline V MP_calcTMdampdetdarkOf(const V &c0, const V &ce, MP_float3 lumkonv, float l,
                                                       MP_ChannelOf<V> detailvalue, float detail,
                                                       float microdetail, MP_ChannelOf<V> lum0)
{
    using namespace mp_tonemapping_detail;
    typedef MP_ChannelOf<V> F;
    const F k = 1.0f - l * lumClamped(ce, lumkonv);
    const F g = detailGain(inverseLength(ce), detailvalue, microdetail);
    const F e6 = darkWeight(lum0);
    const F f = ((1.0f - detail) + detail * g) * (1.0f - e6);
    const F a = (1.0f - k) * f + e6;
    const F b = k * f;
    return {c0.x * a + ce.x * b, c0.y * a + ce.y * b, c0.z * a + ce.z * b};
}

inline MP_float3 MP_calcTMdampdetdark(MP_float3 c0, MP_float3 ce, MP_float3 lumkonv, float l,
                                      float detailvalue, float detail, float microdetail, float lum0)
{
    return MP_calcTMdampdetdarkOf(c0, ce, lumkonv, l, detailvalue, detail, microdetail, lum0);
}

#pragma GCC diagnostic pop

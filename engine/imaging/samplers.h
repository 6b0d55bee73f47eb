#pragma once
// Samplers: read an RGB16 picture (three 16-bit channels per pixel, rows without
// padding) at a position that need not be a whole pixel.
//
// Three families: clamping samplers (outside positions take the border pixel),
// seamless samplers (positions wrap around, for panoramas and tiling textures)
// and alignment samplers (weights from MP_izoomtable, the configurable easing
// curve, results kept as 16-bit integers). All blend with 14-bit integer weights.
//
// Every sampler tolerates hostile positions (NaN, huge values) and an empty
// picture (width or height below 1, or no buffer): it then reads nothing and
// gives 0.

#include "engine/MP_calc.h"

#include <cmath>
#include <cstdint>

constexpr int MP_SAMPLER_SHIFT = 14;
constexpr int MP_SAMPLER_ONE = 1 << MP_SAMPLER_SHIFT;

// ---------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------

// Positions beyond this magnitude all read the border (or, wrapped, lose every
// fraction), so limiting them changes no result and keeps conversions defined.
// NaN becomes the lower limit.
inline float MP_samplerSafeCoord(float v)
{
    constexpr float limit = 1.0e9f;
    if (!(v > -limit))
        return -limit;
    return v < limit ? v : limit;
}

inline int MP_samplerClampIndex(int v, int size)
{
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

// Wraps an index into 0..size-1 as repeated adding or subtracting of size does.
inline int MP_samplerWrapIndex(int v, int size)
{
    v %= size;
    return v < 0 ? v + size : v;
}

// Raises a position by size until it is no longer negative. Far-off positions
// are first brought near by the remainder, so hostile input cannot loop long.
inline float MP_samplerRaiseCoord(float v, int size)
{
    const float fsize = static_cast<float>(size);
    if (v < -64.0f * fsize)
        v = std::fmod(v, fsize);
    while (v < 0.0f)
        v += fsize;
    return v;
}

// (w * b + (16384 - w) * a) >> 14, in 64 bits: extrapolating weights (negative
// or above 16384) must not wrap.
inline int64_t MP_samplerBlend(int64_t a, int64_t b, int64_t w)
{
    return (w * b + (MP_SAMPLER_ONE - w) * a) >> MP_SAMPLER_SHIFT;
}

// 14-bit weight of the fraction of v above its truncation t (may be negative).
inline int MP_samplerFraction(float v, int t)
{
    return static_cast<int>(static_cast<float>(MP_SAMPLER_ONE) * (v - static_cast<float>(t)));
}

inline bool MP_samplerEmpty(int width, int height, const uint16_t *buffer)
{
    return width < 1 || height < 1 || buffer == nullptr;
}

// The four taps and the two weights of one bilinear sample.
struct MP_SamplerCell
{
    const uint16_t *p11; // (x1, y1)
    const uint16_t *p12; // (x1, y2)
    const uint16_t *p21; // (x2, y1)
    const uint16_t *p22; // (x2, y2)
    int fx;
    int fy;
};

inline MP_SamplerCell MP_samplerCell(int width, const uint16_t *buffer, int x1, int x2, int y1,
                                     int y2, int fx, int fy)
{
    const int64_t row1 = static_cast<int64_t>(y1) * width;
    const int64_t row2 = static_cast<int64_t>(y2) * width;
    return MP_SamplerCell{buffer + (row1 + x1) * 3, buffer + (row2 + x1) * 3,
                          buffer + (row1 + x2) * 3, buffer + (row2 + x2) * 3, fx, fy};
}

// Cell of the clamping family: taps clamped, weights from the unclamped position.
inline MP_SamplerCell MP_samplerClampCell(int width, int height, const uint16_t *buffer, float x,
                                          float y)
{
    x = MP_samplerSafeCoord(x);
    y = MP_samplerSafeCoord(y);
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const int x1 = MP_samplerClampIndex(ix, width);
    const int x2 = MP_samplerClampIndex(x1 + 1, width);
    const int y1 = MP_samplerClampIndex(iy, height);
    const int y2 = MP_samplerClampIndex(y1 + 1, height);
    return MP_samplerCell(width, buffer, x1, x2, y1, y2, MP_samplerFraction(x, ix),
                          MP_samplerFraction(y, iy));
}

// Cell of the seamless family: both axes wrap, weights never negative.
inline MP_SamplerCell MP_samplerSeamlessCell(int width, int height, const uint16_t *buffer,
                                             float x, float y)
{
    x = MP_samplerRaiseCoord(MP_samplerSafeCoord(x), width);
    y = MP_samplerRaiseCoord(MP_samplerSafeCoord(y), height);
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const int x1 = MP_samplerWrapIndex(ix, width);
    const int x2 = MP_samplerWrapIndex(x1 + 1, width);
    const int y1 = MP_samplerWrapIndex(iy, height);
    const int y2 = MP_samplerWrapIndex(y1 + 1, height);
    return MP_samplerCell(width, buffer, x1, x2, y1, y2, MP_samplerFraction(x, ix),
                          MP_samplerFraction(y, iy));
}

// Channel c of the cell: the column pairs blended by fy, then across by fx.
inline int MP_samplerCellChannel(const MP_SamplerCell &cell, int c)
{
    const int64_t left = MP_samplerBlend(cell.p11[c], cell.p12[c], cell.fy);
    const int64_t right = MP_samplerBlend(cell.p21[c], cell.p22[c], cell.fy);
    return static_cast<int>(MP_samplerBlend(left, right, cell.fx));
}

inline MP_float3 MP_samplerCellFloat(const MP_SamplerCell &cell)
{
    return MP_float3{static_cast<float>(MP_samplerCellChannel(cell, 0)) * MP_INV65535,
                     static_cast<float>(MP_samplerCellChannel(cell, 1)) * MP_INV65535,
                     static_cast<float>(MP_samplerCellChannel(cell, 2)) * MP_INV65535};
}

// ((r + g + b) * 0.3333 - mean)^2 of a float colour.
inline float MP_samplerDeviation(MP_float3 c, float mean)
{
    const float d = (c.x + c.y + c.z) * 0.3333f - mean;
    return d * d;
}

// Nearest pixel with clamped integer coordinates.
inline const uint16_t *MP_samplerClampPixel(int x, int y, int width, int height,
                                            const uint16_t *buffer)
{
    const int cx = MP_samplerClampIndex(x, width);
    const int cy = MP_samplerClampIndex(y, height);
    return buffer + (static_cast<int64_t>(cy) * width + cx) * 3;
}

inline MP_float3 MP_samplerPixelFloat(const uint16_t *p)
{
    return MP_float3{static_cast<float>(p[0]) * MP_INV65535, static_cast<float>(p[1]) * MP_INV65535,
                     static_cast<float>(p[2]) * MP_INV65535};
}

// ---------------------------------------------------------------------------
// Clamping bilinear family
// ---------------------------------------------------------------------------

// Red, green, blue at (x, y) as floats (normally 0..1; extrapolated between -1
// and 0).
inline MP_float3 MP_tex2D16intBilinear(int width, int height, const uint16_t *buffer, float x,
                                       float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return MP_samplerCellFloat(MP_samplerClampCell(width, height, buffer, x, y));
}

// Red and green at (x, y) as floats (z is 0).
inline MP_float3 MP_tex2D16intBilinearRG(int width, int height, const uint16_t *buffer, float x,
                                         float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return MP_float3{0.0f, 0.0f, 0.0f};
    const MP_SamplerCell cell = MP_samplerClampCell(width, height, buffer, x, y);
    return MP_float3{static_cast<float>(MP_samplerCellChannel(cell, 0)) * MP_INV65535,
                     static_cast<float>(MP_samplerCellChannel(cell, 1)) * MP_INV65535, 0.0f};
}

// The three channels as integers (normally 0..65535) through the pointers.
inline void MP_tex2D16intBilinearToInt(int width, int height, const uint16_t *buffer, int *red,
                                       int *green, int *blue, float x, float y)
{
    if (MP_samplerEmpty(width, height, buffer)) {
        *red = *green = *blue = 0;
        return;
    }
    const MP_SamplerCell cell = MP_samplerClampCell(width, height, buffer, x, y);
    *red = MP_samplerCellChannel(cell, 0);
    *green = MP_samplerCellChannel(cell, 1);
    *blue = MP_samplerCellChannel(cell, 2);
}

inline int MP_tex2D16intBilinearGreenToInt(int width, int height, const uint16_t *buffer, float x,
                                           float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return 0;
    return MP_samplerCellChannel(MP_samplerClampCell(width, height, buffer, x, y), 1);
}

// Squared deviation of the sample's channel mean (0.3333 weighting) from mean.
inline float MP_tex2D16intBilinearAddVar(int width, int height, const uint16_t *buffer,
                                         float mean, float x, float y)
{
    return MP_samplerDeviation(MP_tex2D16intBilinear(width, height, buffer, x, y), mean);
}

// ---------------------------------------------------------------------------
// Nearest-pixel clamping samplers
// ---------------------------------------------------------------------------

inline void MP_tex2D16intToInt(int width, int height, const uint16_t *buffer, int *red, int *green,
                               int *blue, float x, float y)
{
    if (MP_samplerEmpty(width, height, buffer)) {
        *red = *green = *blue = 0;
        return;
    }
    const uint16_t *p = MP_samplerClampPixel(static_cast<int>(MP_samplerSafeCoord(x)),
                                             static_cast<int>(MP_samplerSafeCoord(y)), width,
                                             height, buffer);
    *red = p[0];
    *green = p[1];
    *blue = p[2];
}

inline int MP_tex2D16intGreenToInt(int width, int height, const uint16_t *buffer, float x, float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return 0;
    return MP_samplerClampPixel(static_cast<int>(MP_samplerSafeCoord(x)),
                                static_cast<int>(MP_samplerSafeCoord(y)), width, height, buffer)[1];
}

inline MP_float3 MP_tex2D16intClip(int x, int y, int width, int height, const uint16_t *buffer)
{
    if (MP_samplerEmpty(width, height, buffer))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return MP_samplerPixelFloat(MP_samplerClampPixel(x, y, width, height, buffer));
}

inline float MP_tex2D16intClipAddVar(int x, int y, int width, int height, const uint16_t *buffer,
                                     float mean)
{
    return MP_samplerDeviation(MP_tex2D16intClip(x, y, width, height, buffer), mean);
}

// ---------------------------------------------------------------------------
// Seamless samplers (both axes wrap)
// ---------------------------------------------------------------------------

inline MP_float3 MP_tex2D16intSeemless(int width, int height, const uint16_t *buffer, float x,
                                       float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return MP_float3{0.0f, 0.0f, 0.0f};
    const int ix = MP_samplerWrapIndex(static_cast<int>(MP_samplerSafeCoord(x)), width);
    const int iy = MP_samplerWrapIndex(static_cast<int>(MP_samplerSafeCoord(y)), height);
    return MP_samplerPixelFloat(buffer + (static_cast<int64_t>(iy) * width + ix) * 3);
}

inline MP_float3 MP_tex2D16intBilinearSeemless(int width, int height, const uint16_t *buffer,
                                               float x, float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return MP_samplerCellFloat(MP_samplerSeamlessCell(width, height, buffer, x, y));
}

inline float MP_tex2D16intBilinearSeemlessG(int width, int height, const uint16_t *buffer, float x,
                                            float y)
{
    if (MP_samplerEmpty(width, height, buffer))
        return 0.0f;
    return static_cast<float>(
               MP_samplerCellChannel(MP_samplerSeamlessCell(width, height, buffer, x, y), 1)) *
           MP_INV65535;
}

// ---------------------------------------------------------------------------
// Alignment samplers (weights from MP_izoomtable)
// ---------------------------------------------------------------------------

// Table weight of the fraction of v: index (int)(frac * 65535) modulo 65536, so
// a negative fraction picks an entry from the upper end.
inline int MP_samplerZoomWeight(float v, int t)
{
    const int k = static_cast<int>((v - static_cast<float>(t)) * 65535.0f);
    return MP_izoomtable[k & 0xFFFF];
}

// Interpolated pixel at (x, y) written to out (three 16-bit values).
void MP_tex2D16intAlignToUShort(int width, int height, const uint16_t *buffer, uint16_t *out,
                                float x, float y);
// One resampled line of width pixels into out (width x 3 values): pixel i at
// x0 + i * dx (advanced by adding dx), all on the row pair of y.
void MP_line2D16intAlignToUShort(int width, int height, const uint16_t *buffer, uint16_t *out,
                                 float x0, float dx, float y);
// As the line sampler; output pixels whose source column lies outside the
// picture are left as they were.
void MP_lineclip2D16intAlignToUShort(int width, int height, const uint16_t *buffer, uint16_t *out,
                                     float x0, float dx, float y);

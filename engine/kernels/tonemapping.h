#pragma once
// Local tone mapping: the tone-compression functions that shape the colours of
// every tone-mapping worker, the light-compression table, the 16-bit
// luminance map and the bilateral neighbourhood walk. The walk and the map are
// shared with the other local operators (sky smoothing, colour enhancement,
// the single-threaded tone mappers), so they live here once.

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Gains of the detail stage and the epsilon of the family.
constexpr float MP_TM_MIKRO_MUL = 5.0f;
constexpr float MP_TM_MAKRO_MUL = 1.3f;
constexpr float MP_EPSILON = 0.001f;

// Slider rows of every tone-mapping operator (the curve, layer and geometry
// rows come from each kernel's registry row).
constexpr int MP_TM_ROW_RADIUS = 0;
constexpr int MP_TM_ROW_STRENGTH = 1;
constexpr int MP_TM_ROW_LIGHTCOMPRESSION = 2;
constexpr int MP_TM_ROW_MACRO = 3;
constexpr int MP_TM_ROW_MICRO = 4;

// ---------------------------------------------------------------------------
// Table indices
// ---------------------------------------------------------------------------

// int(65535 x v) mod 65536: the entry of a 65536-entry table for a value
// 0..1. Values outside 0..1 wrap as the modulo says; NaN and values beyond the
// int range read entry 0, so no index ever leaves the table.
inline int MP_tableIndex(float v)
{
    const float f = v * 65535.0f;
    if (!(f > -2.0e9f && f < 2.0e9f))
        return 0;
    return (int)f & 0xFFFF;
}

// int(65535 x lum), kept within the int range (NaN gives 0).
inline int MP_luminanceValue(float lum)
{
    const float f = 65535.0f * lum;
    if (!(f > -2.0e9f && f < 2.0e9f))
        return 0;
    return (int)f;
}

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

// ---------------------------------------------------------------------------
// Luminance map
// ---------------------------------------------------------------------------

// The 14-bit fixed-point weight of a luminance weight, limited to 0..16384.
inline int MP_luminanceWeight14(float weight)
{
    const float f = 16384.0f * weight;
    if (!(f > 0.0f))
        return 0;
    return f < 16384.0f ? (int)f : 16384;
}

// The record's three luminance weights in 14 bits.
struct MP_LuminanceWeights14
{
    int m_iR = 0;
    int m_iG = 0;
    int m_iB = 0;
};

inline MP_LuminanceWeights14 MP_getLuminanceWeights14(const MP_Params *params)
{
    return {MP_luminanceWeight14(params->lumr), MP_luminanceWeight14(params->lumg),
            MP_luminanceWeight14(params->lumb)};
}

// (wg G + wr R + wb B) >> 14 of one RGB16 pixel, at most 65535: weights that
// add up to more than 1 would leave the 16-bit range (and, at three full
// weights, the range of int).
inline int MP_luminance14(const uint16_t *rgb, const MP_LuminanceWeights14 &w)
{
    const int64_t sum = (int64_t)w.m_iG * rgb[1] + (int64_t)w.m_iR * rgb[0] + (int64_t)w.m_iB * rgb[2];
    return (int)std::min<int64_t>(sum >> 14, 65535);
}

// Argument block of the luminance-map pass.
struct MP_LuminanceMapArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pMap = nullptr;
    const MP_Params *m_pParams = nullptr;
};
// Plane pass: the rows [y0, y1) of the map from the source, the shared block
// being an MP_LuminanceMapArgs.
void MP_TaskPre2_calcLuminanceMap(TaskFuncParams task);
// Fills the whole map through a plane pass of frame-sized bands.
void MP_calcLuminanceMap(int width, int height, const uint16_t *source, uint16_t *map,
                         const MP_Params *params);

// ---------------------------------------------------------------------------
// Neighbourhood walk
// ---------------------------------------------------------------------------

// Window of the walk: radius (a multiple of the loop step), loop step and the
// per-row half widths lx (index 500 + row offset).
struct MP_NeighbourhoodWalk
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iRadius = 1;
    int m_iLoopstep = 1;
    const int16_t *m_pLx = nullptr;
    bool m_bPanorama = false;
    // Where the rows and columns cut by the top and left edges start: false
    // keeps them on the grid -r, -r + L, ..; true starts them at the edge
    // itself (offset -y or -x), the grid of the drawing operators.
    bool m_bFromEdge = false;
    // Row half widths are cut to this: a kernel whose weights reach only so
    // far never reads past them, whatever the record's half widths say.
    int m_iMaxHalfWidth = MP_LOCALEXP_CENTER;
};

// How the walk treats the left and right picture edges.
enum class MP_WalkEdges
{
    EngineSetting, // wrap the columns when the engine's panorama mode is on
    Cut,           // always stop at all four edges (operators tied to picture positions)
};

// The walk over a width x height picture with the radius and loop step, the
// record's half widths and the edge rule.
MP_NeighbourhoodWalk MP_makeNeighbourhoodWalk(int width, int height, int radius, int loopstep,
                                              const MP_Params *params,
                                              MP_WalkEdges edges = MP_WalkEdges::EngineSetting);

// The range weights of the neighbourhood operators for the table indices
// [first, end): entry i = 1 / (i / 65535 + c). A smaller c steers the mean
// more strongly towards samples of the centre's luminance.
inline void MP_fillRangeTable(float *table, int first, int end, float c)
{
    for (int i = first; i < end; ++i)
        table[i] = 1.0f / ((float)i * MP_INV65535 + c);
}

// Calls visit(ky, kx, sampleIndex) for every sample of pixel (x, y), row by
// row; sampleIndex is the sample's pixel index (row x width + column). Rows
// and half widths are limited to the 500 of localexp and lx, half widths also
// to the walk's m_iMaxHalfWidth. Without panorama mode the first row and
// column are the first on the grid -r, -r + L, .. (or -M, ..) inside the
// picture (with m_bFromEdge: the edge row -y and column -x) and the last ones
// end at the picture's edge; in panorama mode rows start at max(-r, -y) and
// columns wrap around the width (true modulo, also for half widths beyond the
// width). A row whose half width is negative contributes nothing.
// The rows of pixel y's window: offsets ky = m_iFirst, m_iFirst + m_iStep, ..
// up to m_iLast, cut at the picture's edges as MP_walkNeighbourhood says.
struct MP_WalkRowSpan
{
    int m_iFirst = 0;
    int m_iLast = -1;
    int m_iStep = 1;
};

inline MP_WalkRowSpan MP_walkRowSpan(const MP_NeighbourhoodWalk &walk, int y)
{
    MP_WalkRowSpan span;
    span.m_iStep = std::max(walk.m_iLoopstep, 1);
    const int r = std::clamp(walk.m_iRadius, 0, MP_LOCALEXP_CENTER);
    span.m_iLast = y + r < walk.m_iHeight - 1 ? r : walk.m_iHeight - 1 - y;
    span.m_iFirst = -r;
    if (walk.m_bPanorama) {
        if (y - r < 0)
            span.m_iFirst = -y;
    } else if (y - r < 0) {
        span.m_iFirst = walk.m_bFromEdge ? -y : -r + (-(y - r) + span.m_iStep - 1) / span.m_iStep * span.m_iStep;
    }
    return span;
}

// The half width of window row ky (negative: the row has no samples).
inline int MP_walkHalfWidth(const MP_NeighbourhoodWalk &walk, int ky)
{
    return std::min<int>(walk.m_pLx[MP_LOCALEXP_CENTER + ky], std::min(walk.m_iMaxHalfWidth, MP_LOCALEXP_CENTER));
}

template <class Visit>
inline void MP_walkNeighbourhood(const MP_NeighbourhoodWalk &walk, int x, int y, Visit &&visit)
{
    const int w = walk.m_iWidth;
    const MP_WalkRowSpan rows = MP_walkRowSpan(walk, y);
    const int step = rows.m_iStep;
    for (int ky = rows.m_iFirst; ky <= rows.m_iLast; ky += step) {
        const int m = MP_walkHalfWidth(walk, ky);
        if (m < 0)
            continue;
        const int64_t rowBase = (int64_t)(y + ky) * w;
        if (walk.m_bPanorama) {
            for (int kx = -m; kx <= m; kx += step) {
                int column = (x + kx) % w;
                if (column < 0)
                    column += w;
                visit(ky, kx, rowBase + column);
            }
            continue;
        }
        int kx = -m;
        if (x + kx < 0)
            kx = walk.m_bFromEdge ? -x : kx + (-(x + kx) + step - 1) / step * step;
        const int xlast = x + m < w - 1 ? m : w - 1 - x;
        for (; kx <= xlast; kx += step)
            visit(ky, kx, rowBase + x + kx);
    }
}

// The columns [m_iFirst, m_iEnd) of every row whose windows lie wholly inside
// the picture: no sample there is cut or wrapped, so pixels x and x + j see
// the same offsets in the same order, and the sample of pixel x + j is the
// one of pixel x moved by j. Empty when no window fits.
struct MP_WalkInterior
{
    int m_iFirst = 0;
    int m_iEnd = 0;
};

inline MP_WalkInterior MP_walkInteriorColumns(const MP_NeighbourhoodWalk &walk)
{
    const int r = std::clamp(walk.m_iRadius, 0, MP_LOCALEXP_CENTER);
    int reach = 0;
    for (int ky = -r; ky <= r; ++ky)
        reach = std::max(reach, MP_walkHalfWidth(walk, ky));
    MP_WalkInterior interior;
    interior.m_iFirst = reach;
    interior.m_iEnd = std::max(reach, walk.m_iWidth - reach);
    return interior;
}

// The rows of MP_walkNeighbourhood for a pixel inside the interior columns,
// in the same order, one at a time: next() gives the row offset ky, its
// half width m (the samples kx = -m, -m + step, .. <= m) and the index of the
// pixel's own column in that row (the sample of kx is at rowIndex + kx).
// Code compiled for another instruction set walks the rows this way: it
// cannot call a function object compiled for the base set.
struct MP_WalkRowCursor
{
    MP_WalkRowCursor(const MP_NeighbourhoodWalk &walk, int x, int y)
        : m_Walk(walk)
        , m_Rows(MP_walkRowSpan(walk, y))
        , m_iX(x)
        , m_iY(y)
        , m_iKy(m_Rows.m_iFirst)
    {
    }

    int step() const { return m_Rows.m_iStep; }

    [[gnu::always_inline]] bool next(int *ky, int *m, int64_t *rowIndex)
    {
        for (; m_iKy <= m_Rows.m_iLast; m_iKy += m_Rows.m_iStep) {
            const int half = MP_walkHalfWidth(m_Walk, m_iKy);
            if (half < 0)
                continue;
            *ky = m_iKy;
            *m = half;
            *rowIndex = (int64_t)(m_iY + m_iKy) * m_Walk.m_iWidth + m_iX;
            m_iKy += m_Rows.m_iStep;
            return true;
        }
        return false;
    }

private:
    const MP_NeighbourhoodWalk &m_Walk;
    MP_WalkRowSpan m_Rows;
    int m_iX;
    int m_iY;
    int m_iKy;
};

// The same rows through a function: visitRow(ky, kxFirst, kxLast, step,
// rowIndex) stands for the samples kx = kxFirst, kxFirst + step, .. <= kxLast
// at pixel index rowIndex + kx, where rowIndex already holds the pixel's own
// column. A caller sums several neighbouring pixels at once this way, each in
// its own order of additions.
template <class VisitRow>
[[gnu::always_inline]] inline void MP_walkInteriorRows(const MP_NeighbourhoodWalk &walk, int x, int y,
                                                       VisitRow &&visitRow)
{
    MP_WalkRowCursor rows(walk, x, y);
    int ky = 0, m = 0;
    int64_t rowIndex = 0;
    while (rows.next(&ky, &m, &rowIndex))
        visitRow(ky, -m, m, rows.step(), rowIndex);
}

// ---------------------------------------------------------------------------
// Workers of the tone-mapping entries (registered in MP_calccl.cpp)
// ---------------------------------------------------------------------------

void MP_Task_calcPixelTMfattal(TaskFuncParams task);
void MP_Task_calcPixelTMintense(TaskFuncParams task);
void MP_Task_calcPixelTMconstgradlum(TaskFuncParams task);
void MP_Task_calcPixelTMgradlum(TaskFuncParams task);
void MP_Task_calcPixelTMlummeangrad(TaskFuncParams task);
void MP_Task_calcPixelTMmeanexp(TaskFuncParams task);
void MP_Task_calcPixelTMmeanlin(TaskFuncParams task);
void MP_Task_calcPixelTMmeanlog(TaskFuncParams task);
void MP_Task_calcPixelTMmeanlogReduced(TaskFuncParams task);
void MP_Task_calcPixelTMmeandiff(TaskFuncParams task);
void MP_Task_calcPixelTMsigmoid(TaskFuncParams task);

// ---------------------------------------------------------------------------
// Single-threaded local tone mappers (no kernel name; called directly)
// ---------------------------------------------------------------------------

// Chiu's local mean, row by row in the caller's thread into the scratch
// picture, then over dest. 0, -1 without scratch, -2 without picture or record.
int32_t MP_calcPixelTMchiu(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t inBPP,
                           int32_t outBPP, MP_Params *params);
// Gradient and luminance power from a luminance map, in place. Same results.
int32_t MP_calcPixelTMgradpowlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);

// Test seam: false makes the tone mappers take their base-instruction-set
// sums even on a processor with AVX2, so both builds of the sums can be
// compared on one machine; true allows the widest the processor has.
void MP_SetWideVectorsAllowed(bool allowed);
// True when the processor has AVX2 and the seam above allows the wide sums;
// other families choose their AVX2 builds by it too.
bool MP_WideVectorsInUse();

// The instruction sets of the tone mappers' sums, narrowest first.
enum class MP_VectorSet
{
    Base,
    Avx2,
    Avx512,
};
// Test seam: the widest set the sums may take (the processor's own widest
// still limits them).
void MP_SetWidestVectorSet(MP_VectorSet set);

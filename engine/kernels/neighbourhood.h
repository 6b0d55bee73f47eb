#pragma once
// What the neighbourhood operators of every family share: the indices of the
// 65536-entry tables, the 16-bit luminance map, the bilateral neighbourhood
// walk with its interior rows, and the choice among the base, AVX2 and
// AVX-512 builds of the lane sums. Tone mapping, local contrast, smoothing,
// enhancement, the HDR weights and the painting operators all sample their
// windows through it.

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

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
// Luminance map
// ---------------------------------------------------------------------------

// Luminance weight for the 16383-based fixed-point sums of the histograms
// and the 3 x 3 steps: trunc(16383 x weight), limited to 0..16383 (NaN gives 0).
int MP_luminanceWeight16383(float weight);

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
// Neighbouring pixels in lanes
// ---------------------------------------------------------------------------

// Sixteen lanes of the generic vectors, which every build of the lane bodies
// (engine/kernels/lanebuilds.inc) compiles for its own registers.
constexpr int MP_LANES16 = 16;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float MP_Floats16 __attribute__((vector_size(4 * MP_LANES16)));
typedef int MP_Ints16 __attribute__((vector_size(4 * MP_LANES16)));
typedef uint16_t MP_Words16 __attribute__((vector_size(2 * MP_LANES16)));
#pragma GCC diagnostic pop

// How a group of Lanes neighbouring pixels x, x + 1, .. of a row can be
// summed at once: Interior when all lie in the interior columns (every
// sample of every lane is inside the picture), Cut when each lane can leave
// out its own samples beyond the left and right edges as the single walk
// cuts them (a walk without panorama wrap, on the loop-step grid), None
// when the pixels take the single walk one by one.
enum class MP_LaneGroup
{
    None,
    Interior,
    Cut,
};

template <int Lanes>
inline MP_LaneGroup MP_laneGroup(const MP_NeighbourhoodWalk &walk, const MP_WalkInterior &interior, int x)
{
    if (x >= interior.m_iFirst && x + Lanes <= interior.m_iEnd)
        return MP_LaneGroup::Interior;
    if (!walk.m_bPanorama && !walk.m_bFromEdge && x + Lanes <= walk.m_iWidth)
        return MP_LaneGroup::Cut;
    return MP_LaneGroup::None;
}

// The grid columns kx = *first, *first + step, .. <= *last of a sample row
// of half width m where at least one of the lanes x, x + 1, .. lies inside
// the picture (the single walk cuts each pixel's row at the edges).
template <int Lanes>
inline void MP_cutLaneColumns(int x, int width, int m, int step, int *first, int *last)
{
    int kx = -m;
    if (x + Lanes - 1 + kx < 0)
        kx += (-(x + Lanes - 1 + kx) + step - 1) / step * step;
    *first = kx;
    *last = std::min(m, width - 1 - x);
}

// True when the lanes' samples of column kx all lie inside the picture.
template <int Lanes>
inline bool MP_wholeLaneColumn(int x, int width, int kx)
{
    return x + kx >= 0 && x + kx + Lanes <= width;
}

// The samples of column kx for the lanes of a row cut by an edge: the plane
// value (and, with rgb, the colour) of each lane's sample, and keep 1 where
// the sample is inside the picture. A lane outside reads the first lane's
// own pixel, so every read stays in the picture.
template <int Lanes>
inline void MP_cutLaneSamples(const uint16_t *samples, const uint16_t *rgb, int x, int width, int kx,
                              uint16_t *values, uint16_t *colour, int *keep)
{
    for (int j = 0; j < Lanes; ++j) {
        const int column = x + j + kx;
        const bool inside = column >= 0 && column < width;
        const int at = (inside ? column : x) - x;
        keep[j] = inside ? 1 : 0;
        values[j] = samples[at];
        if (rgb) {
            for (int c = 0; c < 3; ++c)
                colour[3 * j + c] = rgb[3 * at + c];
        }
    }
}

// ---------------------------------------------------------------------------
// Similarity-weighted plane sums in lanes
// ---------------------------------------------------------------------------

// The pixels whose plane sums are taken at once.
constexpr int MP_PLANE_LANES = MP_LANES16;

// What the single walk of a pixel of luminance index L adds up over a
// 16-bit plane, in float and in the walk's order: each sample v of spatial
// weight s (localexp) weighs w = s x r with the range factor
// r = 1 / (|L - v| x (1 / 65535) + c), the entries of MP_fillRangeTable;
// m_fWeight sums w, m_fValue sums v x w.
struct MP_PlaneSums
{
    float m_fWeight[MP_PLANE_LANES];
    float m_fValue[MP_PLANE_LANES];
};

// The sums of the pixels x .. x + MP_PLANE_LANES - 1 of row y (a group
// MP_laneGroup calls Interior or Cut), L their indices 0..65535, c the range
// constant. The same bits as the single walk's sums of each pixel, in the
// widest build MP_vectorSet() allows.
void MP_sumPlaneLanes(const MP_NeighbourhoodWalk &walk, const uint16_t *plane, int x, int y, const int *L,
                      float c, MP_LaneGroup group, MP_PlaneSums *out);

// ---------------------------------------------------------------------------
// Instruction sets of the lane sums
// ---------------------------------------------------------------------------

// The instruction sets of the lane sums, narrowest first.
enum class MP_VectorSet
{
    Base,
    Avx2, // with FMA
    Avx512,
};
// The widest set the processor has and the seams below allow; every family
// with wide builds of its sums chooses among them by it.
MP_VectorSet MP_vectorSet();
// True when that set is AVX2 or wider.
bool MP_WideVectorsInUse();
// Test seam: false makes every family take its base-instruction-set sums
// even on a processor with AVX2, so the builds can be compared on one
// machine; true allows the widest the processor has.
void MP_SetWideVectorsAllowed(bool allowed);
// Test seam: the widest set the sums may take (the processor's own widest
// still limits them).
void MP_SetWidestVectorSet(MP_VectorSet set);

// A function Name Params that calls Body Args in the widest build of the lane
// bodies (engine/kernels/lanebuilds.inc) that MP_vectorSet() allows.
#define MP_LANE_DISPATCH(Name, Body, Params, Args)                                                               \
    void Name Params                                                                                             \
    {                                                                                                            \
        switch (MP_vectorSet()) {                                                                                \
        case MP_VectorSet::Avx512:                                                                               \
            mp_lanes_avx512::Body Args;                                                                          \
            return;                                                                                              \
        case MP_VectorSet::Avx2:                                                                                 \
            mp_lanes_avx2::Body Args;                                                                            \
            return;                                                                                              \
        case MP_VectorSet::Base:                                                                                 \
            break;                                                                                               \
        }                                                                                                        \
        mp_lanes_base::Body Args;                                                                                \
    }

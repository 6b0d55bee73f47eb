#pragma once
// Geometry masks: up to 32 soft-edged superquadric sets per operator that add
// to or cut out of the region an operator affects.
//
// MP_calcPrepareGeometry runs once per kernel call, before the kernel's passes:
// it converts the operator's geometry row in place into pixel units and builds
// fixed-point tables; MP_calcGeometryMethodOpacity then only looks them up, once
// per pixel of the full workers (and of the geometry view).
//
// Geometry set i sits at columns 8i..8i+7 of the geometry row: direction (0 off,
// 1 additive, 2 subtractive), horizontal and vertical half size (fractions of
// width and height), edge sharpness, shape exponent, intensity, centre x and y
// (fractions). After preparation the active sets hold: horizontal and vertical
// term factor, converted sharpness, exponent, intensity, centre in pixels.
// A prepared row must not be prepared again.

#include "engine/MP_params.h"

#include <cstdint>

constexpr float MP_GEOMETRY_SHARPNESS_EXP = 0.08f;
constexpr int MP_GEO_PROFILE_SIZE = 16384;         // radial profile entries per slot
constexpr float MP_GEO_PROFILE_STEP = 6.1038882e-05f; // radius of one entry: 16385 / 2^28
constexpr int32_t MP_GEO_ONE = 1 << 28;             // a term of 1.0 in fixed point
constexpr int32_t MP_GEO_INSIDE_MAX = MP_GEO_ONE - 1; // largest term (and sum) inside a set
constexpr int32_t MP_GEO_OUTSIDE = 1 << 29;         // term of a column or row outside the set
constexpr int MP_GEO_PROFILE_SHIFT = 14;            // fixed-point radius to profile index

// Process-wide tables, grown on demand, freed by MP_geometryFreeBuffers.
// Per set slot: int32 pairs, element 2x the horizontal term of column x,
// element 2y + 1 the vertical term of row y.
extern int32_t *MP_geo_table[MP_MAX_GEOMETRYSETS];
extern int32_t MP_geo_size[MP_MAX_GEOMETRYSETS]; // pair capacity of each slot
// 32 x 16384 floats: the radial profile of each slot.
extern float *MP_geo_exponent2;
// Per slot (converted sharpness, exponent, intensity) its profile was built from.
extern float MP_geo_exponent2_par[MP_MAX_GEOMETRYSETS * 3];
// Per row: up to 32 set indices whose vertical extent covers the row, and their
// number, for the additive and the subtractive sets.
extern uint8_t *MP_geo_lineaddidx;
extern uint8_t *MP_geo_linesubidx;
extern int32_t *MP_geo_lineaddam;
extern int32_t *MP_geo_linesubam;
extern int32_t MP_geo_lineaddsize; // row capacity of the four arrays above
// The picture size of the last successful preparation (0 after a failure or a
// release); pixels outside it are covered by no set.
extern int32_t MP_geo_preparedWidth;
extern int32_t MP_geo_preparedHeight;

// Grows the tables for a picture of width x height. 0, or -1 when a table
// could not be allocated (then every table is freed and reported).
int MP_geometryAllocBuffers(int width, int height);
// Frees every table and sets every capacity to 0.
void MP_geometryFreeBuffers();

// Converts the sets of p[row] in place, fills geometry_needed, geometry_addidx,
// geometry_addam, geometry_subidx and geometry_subam, and builds the tables.
// Returns 0, or -1 when the tables could not be allocated: geometry_needed is
// then 0 and the kernel must not run (it returns -1, picture unchanged).
int MP_calcPrepareGeometry(int width, int height, int row, MP_Params *params);

namespace mp_geometry_detail {

// The largest profile value of the listed sets covering (x, y), or -1.
inline float coverMax(const uint8_t *idx, int count, int x, int y)
{
    float best = -1.0f;
    for (int k = 0; k < count; ++k) {
        const int slot = idx[k];
        const int32_t *terms = MP_geo_table[slot];
        const int32_t tx = terms[2 * x];
        if (tx > MP_GEO_INSIDE_MAX)
            continue;
        const int32_t sum = tx + terms[2 * y + 1];
        if (sum > MP_GEO_INSIDE_MAX)
            continue;
        const float v = MP_geo_exponent2[slot * MP_GEO_PROFILE_SIZE + (sum >> MP_GEO_PROFILE_SHIFT)];
        if (v > best)
            best = v;
    }
    return best;
}

} // namespace mp_geometry_detail

// Opacity 0..1 of pixel (x, y): the additive sets combine by their maximum (a
// pixel outside all of them is 0 when there are additive sets, else 1), the
// largest subtractive value is taken off. Reads only the tables and
// geometry_addam; width, height and row are those of the preparation.
inline float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row,
                                          const MP_Params *params)
{
    (void)width;
    (void)height;
    (void)row;
    float add = -1.0f;
    float sub = -1.0f;
    if (static_cast<unsigned>(x) < static_cast<unsigned>(MP_geo_preparedWidth)
        && static_cast<unsigned>(y) < static_cast<unsigned>(MP_geo_preparedHeight)) {
        const int line = y * MP_MAX_GEOMETRYSETS;
        add = mp_geometry_detail::coverMax(MP_geo_lineaddidx + line, MP_geo_lineaddam[y], x, y);
        sub = mp_geometry_detail::coverMax(MP_geo_linesubidx + line, MP_geo_linesubam[y], x, y);
    }
    if (add < 0.0f)
        add = params->geometry_addam > 0 ? 0.0f : 1.0f;
    float result = sub > 0.0f ? add - sub : add;
    result = result > 0.0f ? result : 0.0f; // also turns a not-a-number into 0
    return result < 1.0f ? result : 1.0f;
}

// ce * m + c0 * (1 - m) per channel; out may alias either colour.
inline void MP_calcGeometryMethodBlend(const float *c0, const float *ce, float m, float *out)
{
    const float rest = 1.0f - m;
    const float r = ce[0] * m + c0[0] * rest;
    const float g = ce[1] * m + c0[1] * rest;
    const float b = ce[2] * m + c0[2] * rest;
    out[0] = r;
    out[1] = g;
    out[2] = b;
}

// The opacity of (x, y) applied to the two colours.
inline void MP_calcGeometryMethod(int x, int y, int width, int height, int row,
                                  const MP_Params *params, const float *c0, const float *ce,
                                  float *out)
{
    MP_calcGeometryMethodBlend(c0, ce, MP_calcGeometryMethodOpacity(x, y, width, height, row, params),
                               out);
}

#pragma once
// The helpers every warp shares with the buffer rotation: the sine table in
// MP_temp_table, the angle lookup into it, the turn about a centre with zoom
// and twist, and the warp pixel rule (a source position inside the picture is
// sampled bilinearly, any other position is black).

#include "engine/MP_calc.h"
#include "engine/imaging/samplers.h"
#include "engine/kernels/colour.h"

#include <cmath>
#include <cstdint>

struct TaskFuncParams;

// 65536 / (2 pi) in single precision: radians to a sine-table index.
constexpr float MP_ANGLE_INDEX_SCALE = 10430.378f;
// Every turn (and the shrinking frame) reads the source at this share of the
// distance from its centre, so even its neutral settings resample.
constexpr float MP_RESAMPLE_FACTOR = 0.9995f;
// A quarter turn in table entries: the cosine is the sine 16384 entries on.
constexpr int MP_QUARTER_TURN_INDEX = 16384;

// MP_temp_table[i] = sin(2 pi i / 65535) for first <= i < end. The table's
// step is 2 pi / 65535 while the lookup scales by 65536 / (2 pi); the two
// differ by one part in 65536, as they always have.
void MP_fillSineTable(int first, int end);
// Table pass of every user of the sine table (indices y0..y1 of the task).
void MP_TaskPre1_sineTable(TaskFuncParams task);

struct MP_SineCosine
{
    float m_fSin;
    float m_fCos;
};

// Sine and cosine of theta from the table: index trunc(theta x scale) taken
// to 16 bits, so negative angles wrap (NaN and huge angles read entry 0).
inline MP_SineCosine MP_sineTableLookup(float theta)
{
    const int k = MP_wrapTableIndex(theta * MP_ANGLE_INDEX_SCALE);
    return {MP_temp_table[k], MP_temp_table[(k + MP_QUARTER_TURN_INDEX) & 0xFFFF]};
}

// A source position in pixel units: pixel (j, i) of the source lies at (j, i).
struct MP_WarpPoint
{
    float m_fX;
    float m_fY;
};

// The turn about a centre: a destination pixel at distance rho and angle
// alpha reads the source at distance rho x scale and angle alpha + angle +
// twist x (rho x scale).
struct MP_RotationMap
{
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fAngle = 0.0f; // radians
    float m_fTwist = 0.0f; // radians per pixel of scaled distance
    float m_fScale = 0.0f;
};

// Angle of a turn argument a: (a - 0.75) x 2 pi; a = 0.5 keeps the orientation.
inline float MP_rotationAngle(float a)
{
    return (a - 0.75f) * 2.0f * MP_PI;
}

// Twist of a twist argument t: ((1 - t) - 0.5) x 0.01; t = 0.5 is none.
inline float MP_rotationTwist(float t)
{
    return ((1.0f - t) - 0.5f) * 0.01f;
}

// Distance scale of a zoom argument z: (1 / (1 + z)) x 0.9995.
inline float MP_rotationScale(float zoom)
{
    return (1.0f / (1.0f + zoom)) * MP_RESAMPLE_FACTOR;
}

// The turn about (centreX, centreY) in pixels by the turn argument a, a twist
// in radians per pixel and the zoom argument.
inline MP_RotationMap MP_makeRotationMap(float centreX, float centreY, float a, float twist, float zoom)
{
    return {centreX, centreY, MP_rotationAngle(a), twist, MP_rotationScale(zoom)};
}

inline MP_WarpPoint MP_rotationSource(const MP_RotationMap &map, int x, int y)
{
    const float dx = static_cast<float>(x) - map.m_fCentreX;
    const float dy = static_cast<float>(y) - map.m_fCentreY;
    const float r = std::sqrt(dx * dx + dy * dy) * map.m_fScale;
    const MP_SineCosine sc = MP_sineTableLookup(std::atan2(dy, dx) + map.m_fAngle + map.m_fTwist * r);
    return {map.m_fCentreX - sc.m_fSin * r, map.m_fCentreY + sc.m_fCos * r};
}

// 0 <= x < width and 0 <= y < height; a position that is not a number is
// outside.
inline bool MP_warpInside(int width, int height, MP_WarpPoint p)
{
    return p.m_fX >= 0.0f && p.m_fX < static_cast<float>(width) && p.m_fY >= 0.0f
           && p.m_fY < static_cast<float>(height);
}

// The warp pixel rule's sample: bilinear inside the picture, black outside.
inline MP_float3 MP_warpSample(int width, int height, const uint16_t *source, MP_WarpPoint p)
{
    if (!MP_warpInside(width, height, p))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return MP_tex2D16intBilinear(width, height, source, p.m_fX, p.m_fY);
}

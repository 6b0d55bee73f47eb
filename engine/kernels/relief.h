#pragma once
// The relief machinery: the picture's luminance read as a surface and lit
// from a position. An odd one-dimensional weight kernel over the footprint of
// the neighbourhood walk gives the luminance gradient, the gradient gives the
// surface normal, its cosine with the light vector picks a shading factor
// from a power curve. The relief operators (engine/kernels/relief.cpp) and
// the light tuner (engine/kernels/lighting.cpp) are built from these helpers.

#include "engine/MP_calc.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The sums of the gradient estimate at one pixel.
struct MP_ReliefGradient
{
    float m_fX = 0.0f;       // sum of d k(q) over the taps (column offset q)
    float m_fY = 0.0f;       // sum of d k(m) over the taps (row offset m)
    float m_fWeightX = 0.0f; // sum of |k(q)|
    float m_fWeightY = 0.0f; // sum over the rows of (taps of the row) x |k(m)|

    // The gradient gain x sum / weight, on each axis whose weight is above 0.
    void normalise(float gain)
    {
        if (m_fWeightX > 0.0f)
            m_fX = gain * m_fX / m_fWeightX;
        if (m_fWeightY > 0.0f)
            m_fY = gain * m_fY / m_fWeightY;
    }
};

// The gradient at (x, y): d = centre - plane(sample index) for every sample
// of the walk, weighted across by weight[q] and down by weight[m]. weight and
// absWeight (its magnitudes) point at offset 0 and must reach the walk's
// radius and largest half width on both sides.
template <class Plane>
inline MP_ReliefGradient MP_sumReliefGradient(const MP_NeighbourhoodWalk &walk, int x, int y, float centre,
                                              const float *weight, const float *absWeight, Plane &&plane)
{
    MP_ReliefGradient g;
    int row = 0;
    int rowSamples = 0;
    MP_walkNeighbourhood(walk, x, y, [&](int ky, int kx, int64_t index) {
        if (ky != row) {
            g.m_fWeightY += (float)rowSamples * absWeight[row];
            row = ky;
            rowSamples = 0;
        }
        const float d = centre - plane(index);
        g.m_fX += d * weight[kx];
        g.m_fWeightX += absWeight[kx];
        g.m_fY += d * weight[ky];
        ++rowSamples;
    });
    g.m_fWeightY += (float)rowSamples * absWeight[row];
    return g;
}

// Eight neighbouring pixels x..x+7 of one row, one per lane.
constexpr int MP_RELIEF_LANES = 8;
typedef float MP_ReliefLanes __attribute__((vector_size(MP_RELIEF_LANES * sizeof(float))));

// Whether pixels x..x+7 of a walk with loop step 1 may take the lanes: every
// footprint row of each stays inside the picture's columns (then panorama
// wrap changes nothing either).
inline bool MP_reliefLanesFit(const MP_NeighbourhoodWalk &walk, int x)
{
    const int reach = std::min(walk.m_iMaxHalfWidth, MP_LOCALEXP_CENTER);
    return walk.m_iLoopstep == 1 && x >= reach && x + MP_RELIEF_LANES - 1 + reach < walk.m_iWidth;
}

// MP_sumReliefGradient for the eight pixels x..x+7 of row y over a float
// plane (centre: their eight luminances): each lane adds the same terms in
// the same order, so every pixel's sums are bit for bit the single ones.
// Only where MP_reliefLanesFit.
inline void MP_sumReliefGradientLanes(const MP_NeighbourhoodWalk &walk, int x, int y, const float *centre,
                                      const float *weight, const float *absWeight, const float *plane,
                                      MP_ReliefGradient *out)
{
    const int r = std::clamp(walk.m_iRadius, 0, MP_LOCALEXP_CENTER);
    const int last = y + r < walk.m_iHeight - 1 ? r : walk.m_iHeight - 1 - y;
    const int reach = std::min(walk.m_iMaxHalfWidth, MP_LOCALEXP_CENTER);
    MP_ReliefLanes c;
    std::memcpy(&c, centre, sizeof c);
    MP_ReliefLanes gx = {};
    MP_ReliefLanes gy = {};
    float weightX = 0.0f;
    float weightY = 0.0f;
    int row = 0;
    int rowSamples = 0;
    for (int ky = std::max(-r, -y); ky <= last; ++ky) {
        const int m = std::min<int>(walk.m_pLx[MP_LOCALEXP_CENTER + ky], reach);
        if (m < 0)
            continue;
        if (ky != row) {
            weightY += (float)rowSamples * absWeight[row];
            row = ky;
            rowSamples = 0;
        }
        const float wy = weight[ky];
        const float *p = plane + (int64_t)(y + ky) * walk.m_iWidth + x;
        for (int kx = -m; kx <= m; ++kx) {
            MP_ReliefLanes sample;
            std::memcpy(&sample, p + kx, sizeof sample);
            const MP_ReliefLanes d = c - sample;
            gx += d * weight[kx];
            weightX += absWeight[kx];
            gy += d * wy;
            ++rowSamples;
        }
    }
    weightY += (float)rowSamples * absWeight[row];
    for (int i = 0; i < MP_RELIEF_LANES; ++i)
        out[i] = {gx[i], gy[i], weightX, weightY};
}

// The light vector with its length (computed once per run, it never changes).
struct MP_ReliefLight
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.1f;
    float m_fLength = 0.1f;
};

inline MP_ReliefLight MP_makeReliefLight(float x, float y, float z)
{
    return {x, y, z, std::sqrt(x * x + y * y + z * z)};
}

// The cosine between the surface normal (gx, gy, nz) and the light.
inline float MP_reliefCosine(const MP_ReliefLight &light, float gx, float gy, float nz)
{
    const float normal = std::sqrt(gy * gy + gx * gx + nz * nz);
    return (light.m_fX * gx + light.m_fY * gy + light.m_fZ * nz) / (normal * light.m_fLength);
}

// The shading curve for the indices [first, end): (i / 65535)^e x (1 + e/2),
// so a surface facing the light brightens by up to 1 + e/2.
inline void MP_fillShadingTable(float *table, int first, int end, float exponent)
{
    for (int i = first; i < end; ++i)
        table[i] = powf((float)i * MP_INV65535, exponent) * (exponent * 0.5f + 1.0f);
}

// The curve's index of a cosine: trunc(|cos| x 65535) kept inside the table
// (rounding can take |cos| a little past 1; NaN reads entry 0).
inline int MP_shadingIndex(float cosine)
{
    return MP_clampTableIndex(std::fabs(cosine) * 65535.0f);
}

// The derivative of a Gaussian of width t = r^2: sign(j) / (t pi) exp(-j^2 / t).
inline float MP_gaussDerivativeWeight(int j, float t)
{
    constexpr float pi = 3.1415927f;
    const float sign = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
    return sign / (t * pi) * expf(-(float)(j * j) / t);
}

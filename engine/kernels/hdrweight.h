#pragma once
// Weight maps and the shape shared by the HDR weight kernels: one unsigned
// 16-bit weight per pixel, encoded so that no stored weight is ever zero, the
// radius rule, the flat spatial weight table and the clipped neighbourhood
// walk of the weight kernels, and the average weight kernel that every merge
// runs.

#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"

#include <algorithm>
#include <cstdint>

// Largest stored weight minus the offset of 1: weight 0 is 1, weight 1 is 65535.
constexpr float MP_HDR_WEIGHT_SCALE = 65534.0f;

// The integer part of clamp(v, 0, 1) x 65534 + 1; NaN counts as 0.
inline uint16_t MP_encodeWeight(float v)
{
    if (!(v > 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return (uint16_t)(int)(v * MP_HDR_WEIGHT_SCALE + 1.0f);
}

// Radius of a weight kernel: r = trunc(50 x p[0][0] x psf x quality), cut to
// a multiple of the loop step, at least 1; the table scale 1/r^2 (1 for r 1).
struct MP_HDRWeightRadius
{
    int m_iRadius = 1;
    int m_iLoopstep = 1;
    float m_fScale = 1.0f;
};
MP_HDRWeightRadius MP_calcHDRWeightRadius(const MP_Params *params);

// Fills localexp in the calling thread for rows -r..r over every column the
// walk can reach (-r..r, widened to +-lx where the footprint is wider) with
// MP_exp_table[min(65535, trunc((dx^2 + dy^2) x scale))].
void MP_fillHDRWeightTable(const MP_HDRWeightRadius &radius, const MP_Params *params);

// Calls visit(dy, dx, sampleIndex) for the samples of pixel (x, y): rows
// max(-r, -y)..min(r, h - 1 - y) and, in each, columns max(-l, -x)..min(l,
// w - 1 - x) with l = lx[500 + dy], both in steps of the loop step from the
// clipped lower bound. Nothing wraps.
template <class Visit>
inline void MP_walkHDRNeighbourhood(int width, int height, const MP_HDRWeightRadius &radius,
                                    const MP_Params *params, int x, int y, Visit &&visit)
{
    const int step = std::max(radius.m_iLoopstep, 1);
    const int r = std::clamp(radius.m_iRadius, 0, MP_LOCALEXP_CENTER);
    const int ylast = std::min(r, height - 1 - y);
    for (int dy = std::max(-r, -y); dy <= ylast; dy += step) {
        const int l = std::clamp<int>(params->lx[MP_LOCALEXP_CENTER + dy], 0, MP_LOCALEXP_CENTER);
        const int xlast = std::min(l, width - 1 - x);
        const int64_t rowBase = (int64_t)(y + dy) * width + x;
        for (int dx = std::max(-l, -x); dx <= xlast; dx += step)
            visit(dy, dx, rowBase + dx);
    }
}

// The weight kernel of the "Durchschnitt" operator: every pixel of the weight
// map dst gets E(p[2][0]); src is not read.
int32_t MP_calcPixelHDRaverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);

// Repeated box filter of a one-value-per-pixel 16-bit map (a weight map):
// p[0][0] total radius, p[1][0] pass count; each pass averages 2r values
// (r = radius / passes, at most width - 1) across, then down, through the
// moving window sums of MP_BlurUnsignedShortBuffer. In panorama mode rows
// wrap around; columns never do. Runs in the calling thread. 0, also with dst
// untouched for a radius or pass count below 1 and for a map one pixel wide;
// -1 without working memory.
int32_t MP_calcPixelHDRlinBlurHorVer(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);

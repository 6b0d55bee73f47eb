#pragma once
// The window responses the estimators share: masks applied to the channel sum
// P = R + G + B of an RGB16 picture around a centre pixel. stride is the
// distance of two rows in values (3 x width).

#include "engine/analysis/analysis_common.h"

#include <cstdint>
#include <cstdlib>

// Immerkaer mask: corners +1, edge middles -2, centre +4; absolute response.
inline int MP_immerkaerResponse(const uint16_t *centre, int64_t stride)
{
    const int corners = MP_channelSum(centre - stride - 3) + MP_channelSum(centre - stride + 3) +
                        MP_channelSum(centre + stride - 3) + MP_channelSum(centre + stride + 3);
    const int edges = MP_channelSum(centre - stride) + MP_channelSum(centre + stride) +
                      MP_channelSum(centre - 3) + MP_channelSum(centre + 3);
    return std::abs(corners + 4 * MP_channelSum(centre) - 2 * edges);
}

// Eight-neighbour Laplacian: |8 P(centre) - sum of the 8 neighbours|.
inline int MP_laplaceResponse(const uint16_t *centre, int64_t stride)
{
    int around = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dy != 0 || dx != 0)
                around += MP_channelSum(centre + dy * stride + dx * 3);
    return std::abs(8 * MP_channelSum(centre) - around);
}

// Calls visit(centre) for every 3 x 3 window whose top-left corner lies at a
// multiple of step in both directions and which lies wholly inside.
template <typename Visit>
void MP_forEachStepWindow(int w, int h, int step, const uint16_t *picture, Visit visit)
{
    for (int y = 0; y + 2 < h; y += step)
        for (int x = 0; x + 2 < w; x += step)
            visit(MP_rgbAt(picture, w, x + 1, y + 1));
}

// sum x 0.33333 x (1/65535) x sqrt(pi/2) / (a x b): the mean absolute mask
// response in channel units; 0 unless both factors of the divisor are
// positive (pictures a few pixels wide or high).
float MP_meanMaskResponse(double sum, int64_t a, int64_t b);

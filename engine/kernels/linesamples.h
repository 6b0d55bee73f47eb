#pragma once
// Samples along a straight line through every pixel, the directional blur's
// and the directional sharpen's: their channel sums and the full worker that
// hands them to the kernel's effect.

#include "engine/kernels/colour.h"

#include <algorithm>
#include <cstdint>

// The samples of pixel (x, y): the first at (x + m_fStartX, y + m_fStartY),
// each next one (m_fIncX, m_fIncY) further (positions added up in float),
// m_iCount of them. A sample's column and row are its position truncated
// (MP_truncIndex), limited to the picture.
struct MP_LineSamples
{
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fIncX = 0.0f;
    float m_fIncY = 0.0f;
    int m_iCount = 0;
};

// The pixels the lane sums take at once.
constexpr int MP_LINE_LANES = 16;

// The channel sums of the samples of the pixels x .. x + 15 of row y of an
// RGB16 picture (x + 15 < width): sums[3 j + c] of pixel x + j and channel c.
// Each pixel's positions take the additions of its own walk along the line,
// so each sums the same samples; the sums are exact (a count up to 32768).
void MP_sumLineSamplesLanes(const uint16_t *source, int width, int height, int x, int y,
                            const MP_LineSamples &line, int32_t *sums);

// The channel sums of the samples of pixel (x, y) alone; in panorama mode
// the columns wrap around the width instead.
void MP_sumLineSamples(const uint16_t *source, int width, int height, bool panorama, int x, int y,
                       const MP_LineSamples &line, int64_t *sums);

// Columns of a band the line worker finishes before it moves on: the rows
// their lines cross then stay in the cache from one row to the next, where
// whole rows of a large picture would push each other out.
constexpr int MP_LINE_TILE = 256;

// The full worker of a kernel that averages along the line:
// finish(x, y, c0, sums, ce) with the pixel's channel sums. Sixteen pixels
// take the lanes where the columns do not wrap and the group lies inside the
// picture; the others sum alone. Every pixel's result is the same in any
// order.
template <typename Finish>
void MP_runLineSamplesWorker(const TaskFuncParams &task, const MP_PointKernelArgs &args,
                             const MP_LineSamples &line, bool panorama, Finish &&finish)
{
    static_assert(MP_LINE_TILE % MP_LINE_LANES == 0, "a tile holds whole lane groups");
    int32_t groupSums[3 * MP_LINE_LANES];
    int groupX = -1, groupY = -1;
    const auto effect = [&](int x, int y, const uint16_t *, const float *c, float *e) {
        int64_t sum[3] = {0, 0, 0};
        const int group = x - x % MP_LINE_LANES;
        if (!panorama && group + MP_LINE_LANES <= args.m_iWidth && line.m_iCount > 0) {
            if (group != groupX || y != groupY) {
                MP_sumLineSamplesLanes(args.m_pSource, args.m_iWidth, args.m_iHeight, group, y, line, groupSums);
                groupX = group;
                groupY = y;
            }
            for (int i = 0; i < 3; ++i)
                sum[i] = groupSums[3 * (x - group) + i];
        } else {
            MP_sumLineSamples(args.m_pSource, args.m_iWidth, args.m_iHeight, panorama, x, y, line, sum);
        }
        finish(x, y, c, sum, e);
    };
    for (int x0 = 0; x0 < args.m_iWidth; x0 += MP_LINE_TILE)
        MP_runPointFullColumns(task, args, x0, std::min(x0 + MP_LINE_TILE, args.m_iWidth), effect);
}

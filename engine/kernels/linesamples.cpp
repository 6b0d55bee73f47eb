// The line sums of sixteen pixels at once in the widest build the processor
// has, and of one pixel alone.

#include "engine/kernels/linesamples.h"

#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cstring>

namespace {
#define MP_LANE_BODY "engine/kernels/linesamples_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

// A sample's column: wrapped around the width in panorama mode, else limited
// to the picture.
inline int lineColumn(int column, int width, bool panorama)
{
    if (panorama) {
        column %= width;
        return column < 0 ? column + width : column;
    }
    return std::clamp(column, 0, width - 1);
}
} // namespace

MP_LANE_DISPATCH(MP_sumLineSamplesLanes, sumLineSamples,
                 (const uint16_t *source, int width, int height, int x, int y, const MP_LineSamples &line,
                  int32_t *sums),
                 (source, width, height, x, y, line, sums))

void MP_sumLineSamples(const uint16_t *source, int width, int height, bool panorama, int x, int y,
                       const MP_LineSamples &line, int64_t *sums)
{
    float fx = (float)x + line.m_fStartX;
    float fy = (float)y + line.m_fStartY;
    for (int k = 0; k < line.m_iCount; ++k, fx += line.m_fIncX, fy += line.m_fIncY) {
        const int column = lineColumn(MP_truncIndex(fx), width, panorama);
        const int row = std::clamp(MP_truncIndex(fy), 0, height - 1);
        const uint16_t *px = source + MP_pixelOffset(column, row, width);
        sums[0] += px[0];
        sums[1] += px[1];
        sums[2] += px[2];
    }
}

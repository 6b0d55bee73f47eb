// The line sums of sixteen pixels at once in the widest build the processor
// has.

#include "engine/kernels/linesamples.h"

#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cstring>

namespace {
#define MP_LANE_BODY "engine/kernels/linesamples_lanes.inc"
#include "engine/kernels/lanebuilds.inc"
} // namespace

MP_LANE_DISPATCH(MP_sumLineSamplesLanes, sumLineSamples,
                 (const uint16_t *source, int width, int height, int x, int y, const MP_LineSamples &line,
                  int32_t *sums),
                 (source, width, height, x, y, line, sums))

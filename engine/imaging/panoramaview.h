#pragma once
// The panorama viewer's perspective view: the current result picture taken as
// an equirectangular panorama (longitude across, latitude down), seen through
// a flat image plane of aspect 2 : 1 turned by yaw and pitch and narrowed by
// the zoom. Writes ARGB words 0xFFRRGGBB (the high byte of each channel),
// nearest sampling.

#include <cstdint>

struct TaskFuncParams;

// Renders the view (outputWidth x outputHeight, rows outputPitch words apart)
// of the panorama (width x height RGB16) for yaw and pitch in radians and
// zoom > 0. MP_idealThreadCount workers take the strips of 16 rows one after
// the other until none is left; each strip is drawn in blocks of 16 x 16: the
// texture position is computed at the block corners and interpolated inside,
// exactly per pixel where a block straddles the left/right seam or lies in the
// top or bottom 5 %. Rows below the last multiple of 16 are not drawn, and
// blocks are clipped at the output width. A missing buffer or a size below 1
// draws nothing. Holds the engine lock; a cancel request leaves the strips not
// yet drawn as they were. Returns when every worker is done.
void MP_MT_CalcPanoramaView(int outputWidth, int outputHeight, int outputPitch, int width,
                            int height, const uint16_t *panorama, float yaw, float pitch,
                            float zoom, uint32_t *output);

// One worker of the panorama view: draws strips until none is left.
void MP_task_CalcPanoramaView(TaskFuncParams params);

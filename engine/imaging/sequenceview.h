#pragma once
// The sequence player's two views: the blend of two neighbouring frames of a
// series with their combined weights, and the film strip of thumbnails of all
// frames. Both write ARGB words 0xFFRRGGBB, rows output width words apart.
//
// Combined weight of a frame at a pixel: automatic weight + 2 x manual weight,
// a negative sum counting as 0.

#include <cstdint>

struct TaskFuncParams;

// Blend view of the first and second frame (source width x height, weight
// maps of the same size) into the output (outputWidth x outputHeight), nearest
// sampling. position 0..1 is the share of the second frame: (int)(t x 256)
// when smooth is 1, otherwise a hard cut at 0.5. opacity 0..1 is how strongly
// the weights shape the view. viewMode 0 checkerboard under the weighted
// picture, 1 weight brightness, 2 both side by side (mode 0 left); another
// mode draws nothing. Combined weights are clamped so that the per-pixel
// weight stays within 0..256. Rows split into MP_idealThreadCount bands on the
// task pool, under the engine lock; a cancel request leaves dropped rows as
// they were. Returns 0, or -2 (nothing drawn) when any buffer is missing;
// sizes below 1 draw nothing.
int MP_UI_previewSequenceBlend(int sourceWidth, int sourceHeight, const uint16_t *first,
                               const uint16_t *firstAutoWeights, const int16_t *firstManualWeights,
                               const uint16_t *second, float position, float opacity,
                               const uint16_t *secondAutoWeights,
                               const int16_t *secondManualWeights, int outputWidth,
                               int outputHeight, uint32_t *output, int viewMode, int smooth);

// One band of output rows of the blend view.
void MP_task_previewSequenceBlend(TaskFuncParams params);

// Film strip of frameCount frames (each source width x height) in the output:
// thumbnails of the strip's height spread from the left to the right edge,
// each showing the frame at its place in the series (with smoothing, a blend
// of the two frames around it), framed by a 7-pixel perforated edge at top
// and bottom in the strip colour 0x2E. A thumbnail narrower than one pixel
// (a picture more than strip-height times taller than wide), no frames or a
// missing frame leaves the strip plain there. Runs in the calling thread; the
// scaling uses the task pool. Returns 0; -1 (nothing drawn) when a working
// buffer cannot be allocated, the output is missing or a size is below 1.
int MP_UI_previewSequenceTimeline(int sourceWidth, int sourceHeight, int outputWidth,
                                  int outputHeight, int frameCount, const uint16_t *const *frames,
                                  uint32_t *output, int smooth);

// The film strip's colour in each 16-bit channel.
constexpr uint16_t MP_SEQUENCE_STRIP_COLOR = 0x2E00;

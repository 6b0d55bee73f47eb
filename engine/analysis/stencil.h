#pragma once
// Clone stencils: a soft circular area of a picture copied over another, the
// search for a good source position, the variation view that shows where a
// picture has structure, and the overlay of stencil circles and arrows.
//
// Positions are relative (x of the width, y of the height), a radius is
// relative to min(width, height); a pixel position is (int)(width x), (int)
// (height y). The best-match search and the variation view use the task pool,
// the shared table MP_temp_table and the slots below under the engine lock.

#include <cstdint>

struct TaskFuncParams;

constexpr int MP_STENCIL_MAX_TASKS = 32;
// Slot k: the best position (relative) and mean error that search task k found.
extern float stencil_bestx[MP_STENCIL_MAX_TASKS];
extern float stencil_besty[MP_STENCIL_MAX_TASKS];
extern float stencil_bestdist[MP_STENCIL_MAX_TASKS];

// Copies every stencil whose four positions lie in 0..1 (in order; later ones
// may cover earlier ones). Nothing for n <= 0 or a missing array. Into a
// destination of its own the rows go in bands on the task pool.
void MP_UI_StencilCopyAll(int n, const float *destX, const float *destY, const float *radius,
                          const float *srcX, const float *srcY, int width, int height,
                          uint16_t *destination, const uint16_t *source);
// Blends the source circle over the destination circle with the weight
// 4096 x (1 - (d / R)^6), where both pixels lie inside. 0; -2 without a
// buffer. Positions or a radius that are not finite numbers copy nothing.
int MP_UI_StencilCopy(int width, int height, uint16_t *destination, const uint16_t *source, float destX,
                      float destY, float radius, float srcX, float srcY);
// Marks the circle as forbidden (1) for source centres. 0; -2 without a map.
int MP_StencilSetForbidden(int width, int height, uint8_t *map, float x, float y, float radius);

// Searches the source position for stencil index (destinations x, y and
// radii of all n stencils) whose ring of samples just outside the circle
// matches best, away from every stencil; reduction below 1 searches a
// smaller copy. Writes the relative position through outX / outY (-1 when
// none). 0 found; -1 out of memory; -2 an array, out-pointer or the picture
// missing; -3 the stencil's position is invalid or nothing was found.
int MP_MT_StencilFindBestMatch(int n, int index, const float *x, const float *y, const float *radius,
                               int width, float reduction, int height, const uint16_t *picture,
                               float *outX, float *outY);
// Task index of count: every count-th column; writes slot index.
void MP_task_StencilFindBestMatch(TaskFuncParams params);

// Replaces target by a map of local detail of source (both may be the same
// buffer), mixed by amount 0..1, then stretched by the automatic black/white
// point. A missing buffer or memory leaves the target unchanged. Its planes
// lie in the engine's scratch buffer, kept for the next call: neither picture
// may be that buffer.
void MP_UI_StencilCalcVariationToBuffer(int width, int height, const uint16_t *source, uint16_t *target,
                                        float amount);
// Its passes: grey plane (rows), curve table (indices), variation (rows).
void MP_TaskPre2_StencilCalcVariationToBuffer(TaskFuncParams params);
void MP_TaskPre1_StencilCalcVariationToBuffer(TaskFuncParams params);
void MP_MT_StencilCalcVariationToBuffer(TaskFuncParams params);

// Draws every stencil: a red arrow line from the destination circle's edge to
// the source circle's, arrowhead strokes, the source circle dashed in green
// and the destination circle in white, each over a black shadow.
void MP_UI_StencilPaint2BufferAll(int n, const float *destX, const float *destY, const float *radius,
                                  const float *srcX, const float *srcY, int width, int height,
                                  uint16_t *buffer);
// Points of a circle of radius min(width, height) x 0.5 x radius pixels about
// the relative centre (x, y); with dash > 1 every point i with (i mod dash) >
// dash / 2 is left out. Channels 0..255 are stored as value x 256.
void MP_paintCircle(int dash, int width, int height, uint16_t *buffer, int red, int green, int blue,
                    float x, float y, float radius);

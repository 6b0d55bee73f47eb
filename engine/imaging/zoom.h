#pragma once
// Resampling of a rectangle of an RGB16 picture or of a weight map (one
// unsigned 16-bit value per pixel) to another size, the RGB16 -> ARGB view
// conversion and the magnifier's enlarged pixel grid.
//
// Every zoom takes (source, target, target width, target height, target
// stride, source width, source height, x0, y0, x1, y1): the source rectangle
// runs from (x0, y0) to one past (x1 - 1, y1 - 1) in source pixels, the target
// rows lie stride pixels apart. Sizes are floats, truncated where an int is
// needed. A missing buffer or a target width or height below 1 leaves the
// target untouched; positions outside the source read its border; a stride
// below the target width counts as rows back to back.
//
// MP_UI_ forms run in the calling thread and may run beside other work. MP_MT_
// forms cut the target rows into MP_idealThreadCount bands on the task pool,
// hold the engine lock and wait for the bands; a cancel request drops the
// bands and leaves the target unwritten. Both forms give the same pixels.

#include <cstdint>

struct TaskFuncParams;

// Dispatchers: the row copy at equal size, the bilinear method when either
// direction is reduced by less than 2, the box average otherwise.
void MP_UI_zoomPreviewPicture(const uint16_t *source, uint16_t *target, float targetWidth,
                              float targetHeight, float targetStride, float sourceWidth,
                              float sourceHeight, float x0, float y0, float x1, float y1);
void MP_MT_zoomPreviewPicture(const uint16_t *source, uint16_t *target, float targetWidth,
                              float targetHeight, float targetStride, float sourceWidth,
                              float sourceHeight, float x0, float y0, float x1, float y1);

// Row copy when the rectangle has the target's size, nearest sample otherwise.
void MP_UI_zoomPreviewPictureSimple(const uint16_t *source, uint16_t *target, float targetWidth,
                                    float targetHeight, float targetStride, float sourceWidth,
                                    float sourceHeight, float x0, float y0, float x1, float y1);

// Bilinear with 14-bit weights; target pixel (0, 0) samples exactly (x0, y0).
void MP_UI_zoomPreviewPictureInterpolate(const uint16_t *source, uint16_t *target,
                                         float targetWidth, float targetHeight,
                                         float targetStride, float sourceWidth,
                                         float sourceHeight, float x0, float y0, float x1,
                                         float y1);
void MP_MT_zoomPreviewPictureInterpolate(const uint16_t *source, uint16_t *target,
                                         float targetWidth, float targetHeight,
                                         float targetStride, float sourceWidth,
                                         float sourceHeight, float x0, float y0, float x1,
                                         float y1);

// Box average of the source pixels around x0 + j x step (end exclusive).
void MP_UI_zoomPreviewPictureInterpolateLowQuantize(const uint16_t *source, uint16_t *target,
                                                    float targetWidth, float targetHeight,
                                                    float targetStride, float sourceWidth,
                                                    float sourceHeight, float x0, float y0,
                                                    float x1, float y1);
void MP_MT_zoomPreviewPictureInterpolateLowQuantize(const uint16_t *source, uint16_t *target,
                                                    float targetWidth, float targetHeight,
                                                    float targetStride, float sourceWidth,
                                                    float sourceHeight, float x0, float y0,
                                                    float x1, float y1);

// Weight maps: box average with inclusive box ends, and bilinear.
void MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(const uint16_t *source, uint16_t *target,
                                                      float targetWidth, float targetHeight,
                                                      float targetStride, float sourceWidth,
                                                      float sourceHeight, float x0, float y0,
                                                      float x1, float y1);
void MP_MT_zoomWeightBufferInterpolate(const uint16_t *source, uint16_t *target,
                                       float targetWidth, float targetHeight, float targetStride,
                                       float sourceWidth, float sourceHeight, float x0, float y0,
                                       float x1, float y1);

// Row workers of the MP_MT_ forms.
void MP_task_zoomPreviewPictureInterpolate(TaskFuncParams params);
void MP_task_zoomPreviewPictureInterpolateLowQuantize(TaskFuncParams params);
void MP_task_zoomWeightBufferInterpolate(TaskFuncParams params);

// RGB16 -> ARGB words 0xFFRRGGBB (the high byte of each channel), width x
// height words, rows width words apart: the layout of QImage::Format_ARGB32.
// Runs over the task pool and returns when all bands are done.
void MP_UI_ConvertRGB48toARGB8888(int width, int height, const uint16_t *source,
                                  uint32_t *target);
// Copies an RGB16 picture of width x height in row bands over the task pool;
// every row is copied on return, also under a cancel request. One thread
// alone does not reach the memory's speed on a picture of many megapixels.
void MP_UI_CopyRGB48(int width, int height, const uint16_t *source, uint16_t *target);
void MP_task_ConvertRGB48toARGB8888(TaskFuncParams params);

// The magnifier: cells (ARGB, cellsAcross x cellsDown) drawn enlarged into the
// output (outputWidth x outputHeight), each in a one-pixel frame: white for the
// centre cell and at the output's edge, (46, 46, 46) elsewhere. Pixels beyond
// the last whole cell are not written. Calling thread.
void MP_UI_previewPixelGrid(int outputWidth, int outputHeight, int cellsAcross, int cellsDown,
                            const uint32_t *cells, uint32_t *output);

#pragma once
// Global alignment searches: translation, rotation and scale of a picture
// toward a reference, found on sparse samples of smoothed median-threshold
// bitmaps and applied to the RGB16 picture when they raise the congruence
// enough.
//
// Results: 0 aligned (picture overwritten, rectangle updated); -1 no
// reference bitmap or no memory; -2 no reference picture or picture; -3 a
// degenerate picture; -4 already congruent (before >= 0.99); -5 nothing
// found or not good enough (picture unchanged).
//
// workspace: null, or 8 w h bytes (bitmap, scratch, output picture) the
// search uses instead of allocating. The reference bitmap is the smoothed
// 4-level bitmap of the reference picture; the reference picture is only
// tested for presence. The frame rectangle (left, top, right, bottom; right
// and bottom exclusive) bounds what still holds picture data.
//
// The searches read the tuning values of align.h and write only their
// arguments, so jobs for different pictures may run at once, each with its own
// workspace.

#include <cstdint>

int MP_UI_buildAlignmentScroll(uint8_t *workspace, const uint16_t *referencePicture, uint16_t *picture,
                               int w, int h, float *before, float patchFactor, float radiusFactor,
                               float *after, int *left, int *top, int *right, int *bottom,
                               const uint8_t *referenceBitmap);

// mode >= 1 resamples bilinearly, else nearest pixel. pass matters only with
// MP_align_pass_reduce. The three floats are not used.
int MP_UI_buildAlignmentRotate(int pass, uint8_t *workspace, const uint16_t *referencePicture,
                               uint16_t *picture, int w, int h, float unused1, float unused2,
                               float unused3, int mode, float *before, float *after, int *left,
                               int *top, int *right, int *bottom, const uint8_t *referenceBitmap);
int MP_UI_buildAlignmentZoom(int pass, uint8_t *workspace, const uint16_t *referencePicture,
                             uint16_t *picture, int w, int h, float unused1, float unused2,
                             float unused3, int mode, float *before, float *after, int *left, int *top,
                             int *right, int *bottom, const uint8_t *referenceBitmap);

// Share of sampled reference bytes equal to the picture bitmap read at their
// rotated position (angle in radians about (cx, cy)); samples outside count
// as unequal. Stops early, returning a share below best, once best cannot be
// beaten. columnTable: room for 30000 (x, y) pairs, or null.
float MP_buildAlignmentRotateSingle(float *columnTable, const uint8_t *referenceBitmap,
                                    const uint8_t *pictureBitmap, int w, int h, float angle, float cx,
                                    float cy, float best);
// Share of the overlap's samples equal after scaling by scale about (cx, cy);
// 0 without samples. Stops early as the rotation score does. columnTable:
// room for 30000 ints, or null.
float MP_buildAlignmentZoomSingle(int *columnTable, const uint8_t *referenceBitmap,
                                  const uint8_t *pictureBitmap, int w, int h, float scale, float cx,
                                  float cy, float best);

// The candidate values of the searches: the angle (radians) of angle step v
// of steps (spaced quadratically up to MP_align_rotate_maxangle), and the
// coarse scale of scale step f (1 - f x MP_align_zoom_percent / steps).
float MP_alignRotationAngle(int v, int steps);
float MP_alignCoarseScale(int f, int steps);

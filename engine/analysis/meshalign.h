#pragma once
// Local mesh alignment: a grid of control points, each moved by a template
// search of the reference bitmap in the picture's bitmap, smoothed, and the
// picture warped affinely triangle by triangle (two triangles per grid cell).
//
// Same workspace, result codes and acceptance as the global searches
// (alignsearch.h); the frame rectangle is never touched. Runs on its own
// memory, so jobs for different pictures may run at once.

#include <cstdint>

// mode >= 1 resamples bilinearly, else nearest pixel. patchFactor 0..1 sets
// the template half size 10..64, radiusFactor the search radius (+4 pixels),
// matchRatio (limited to 0.8..0.99999988) the share of template samples a
// candidate must match, cellSize the grid pitch.
int MP_UI_buildAlignmentDetail(uint8_t *workspace, const uint16_t *referencePicture, uint16_t *picture,
                               int w, int h, int mode, float patchFactor, float radiusFactor,
                               float matchRatio, int cellSize, float *before, float *after,
                               const uint8_t *referenceBitmap);
// The fine correction: patch 0, radius 0, match ratio 0.9, cells of 10.
int MP_UI_buildAlignmentMicroDetail(uint8_t *workspace, const uint16_t *referencePicture,
                                    uint16_t *picture, int w, int h, int mode, float *before,
                                    float *after, const uint8_t *referenceBitmap);

// Sizes the search derives, exposed for checking: points per mesh side
// (2..101), the template samples of half size K on the step-4 diamond, the
// template half size and the search radius limit.
int MP_alignMeshPoints(int w, int h, int cellSize);
int MP_alignTemplateSamples(int halfSize);
int MP_alignTemplateHalfSize(float patchFactor);
int MP_alignMeshRadius(int w, int h, float radiusFactor);

#pragma once
// Renderers of the compare window: two RGB16 pictures of one size side by
// side in one ARGB view (words 0xAARRGGBB, alpha 0xFF, rows viewWidth words
// apart), split at a divider line, with an optional luminance band shown
// under a hatch of inverted pixels and an optional display gamma; and the
// grey bar that shows the band. The picture is fitted into the view as
// MP_fitPictureInView does; outside it the view shows the view background.
//
// The views read the engine's table MP_itemp2_table (the band mask, indexed
// with the luminance (R + 2G + B) >> 2) and a display gamma table kept until
// the HDR gamma changes, so they hold the engine lock while they run. The
// compare view splits the frame's rows into MP_idealThreadCount bands on the
// task pool and waits; a cancel request drops the bands.

#include <cstdint>

struct TaskFuncParams;

// The picture's frame in the view, relative to the view (edge / view size).
// Every output may be null. Returns 1; sizes below 1 give (0, 0, 0, 0).
int MP_UI_previewCompareViewCalcValues(int viewWidth, int viewHeight, int width, int height, float *left,
                                       float *top, float *right, float *bottom);

// The compare view. (x1, y1)-(x2, y2) is the divider line relative to the
// frame: the first picture lies left of it (above a horizontal line), the
// second right of it (below); the frame's last column always shows the
// second. flip swaps the pictures with their gamma flags. mode: 0 no band,
// 1 the bands lum0 +- 0.05 and lum1 +- 0.05, 2 the band lum0..lum1, 3
// everything outside it; any other mode shows no band. A gamma flag shows
// that picture through the HDR gamma. Returns 1 after drawing; 0 (view
// untouched) for a missing buffer, a size below 1 or no memory for the row
// table.
int MP_UI_previewCompareViewLumMode(int viewWidth, int viewHeight, uint32_t *view, int width, int height,
                                    const uint16_t *first, float x1, float y1, float x2, float y2, float lum0,
                                    float lum1, const uint16_t *second, int firstGamma, int secondGamma, int flip,
                                    int mode);

// The compare view with the band given as bands: the 16-bit luminance range
// cut into bandCount equal bands (below 0 counts as 0), band k marked by bit
// k mod 32 of bandMask. Otherwise as MP_UI_previewCompareViewLumMode.
int MP_UI_previewCompareView(int viewWidth, int viewHeight, uint32_t *view, int width, int height,
                             const uint16_t *first, float x1, float y1, float x2, float y2, const uint16_t *second,
                             int firstGamma, int secondGamma, int flip, int bandCount, uint32_t bandMask);

// One band of view rows (y0..y1 - 1) of the compare view.
void MP_task_previewCompareView(TaskFuncParams params);

// The luminance bar, width x height words: column i has the grey
// e = i x 255 / width (dimmed to (e >> 2) + 63 in mode 0); the grey levels in
// the mode's band (8-bit bounds; mode 2 excludes lum0) show a hatch of period
// 6 pulled towards the inverted grey, starting at phase. Returns 1; 0 for a
// null bar or a size below 1.
int MP_UI_previewCompareViewBarLumMode(int width, int height, uint32_t *bar, int mode, int phase, float lum0,
                                       float lum1);

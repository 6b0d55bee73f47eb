#pragma once
// Split comparison of two RGB16 pictures of one size in an ARGB view (words
// 0xAARRGGBB, alpha 0xFF, rows stride words apart): a window of the view's
// size around a centre, the left half from the first picture and the right
// half from the second (or their difference), with darkened edges and a
// divider in the line colour. Runs in the calling thread.

#include <cstdint>

// The view in the view background with the divider at column width / 2.
// Returns 0; -2 for a null view.
int MP_UI_argb_clearRadarCompare(uint32_t *view, int width, int height, int stride);

// The window of the pictures (pictureWidth x pictureHeight) around the
// relative centre (centreX, centreY), kept inside the pictures. mode 0: the
// second picture in the right half; 1: there 128 + (second - first) / 256
// per channel; any other mode leaves the view's content. Then the edges are
// darkened to half (the corners to a quarter) and the divider drawn. Returns
// 0; -2 for a null buffer; -3 (view untouched) for pictures smaller than the
// view.
int MP_UI_argb_paintRadarCompare(uint32_t *view, int width, int height, int stride, int pictureWidth,
                                 int pictureHeight, float centreX, float centreY, const uint16_t *first,
                                 const uint16_t *second, int mode);

#pragma once
// Small diagrams of the interface, painted pixel by pixel into 32-bit ARGB
// buffers (words 0xAARRGGBB, rows a pitch of pixels apart, alpha always 0xFF)
// that the calling window wraps in an image. No state, no worker tasks: all
// run in the calling thread.

#include <cstdint>

// The colour field of the interface design dialog: a muted hue circle across
// the width that fades towards grey 0.4 down the height (every channel times
// 1.9 with bright set), with a 7 x 7 marker on the cell (x * width,
// y * height). Returns the field colour 0xRRGGBB of that cell, taken before
// the marker is drawn; 0x5F5F5F for a cell outside the field. The marker is
// clipped to the field. Without a buffer, with a size below 1 or a pitch below
// the width nothing is painted and 0x5F5F5F is returned.
int MP_UI_paintStyleColorSelect(int *buffer, int width, int height, int pitch, int bright, float x,
                                float y);

// The point of the colour field whose colour comes closest to color
// (0xRRGGBB) on a grid of columns x rows, as fractions of the field; the
// first of equal candidates wins. A grid without points gives (0.5, 0.5).
// Nothing is written unless both x and y are given.
void MP_UI_getStyleColorSelectPos(int columns, int rows, int color, int bright, float *x, float *y);

// The picture's histogram drawn over N x H words (N = bins, one per output
// column; rows pitch words apart): every max(4, width / 150)-th pixel of
// every max(4, height / 150)-th row is counted into the red, green, blue and
// luminance (current engine weights) histograms, smoothed over N / 150 bins
// from 50 bins on, optionally summed up, scaled to the largest value off the
// end zones, and drawn as a grey-ramp luminance area under colour bars with a
// dotted grid and one curve per switched-on histogram. Below 5 rows or bins
// the grid has its first line only. 0; -1 when the counting arrays cannot be
// allocated; -2 for a missing buffer. Nothing is drawn for N or H below 1.
int MP_UI_calcHistogram(const uint16_t *picture, uint32_t *argb, int pitch, int width, int height, int bins,
                        int rows, bool luminance, bool red, bool green, bool blue, bool cumulative);

// A line of opaque (red, green, blue) pixels from (x0, y0) towards (x1, y1):
// (int)length points at the middles of its unit steps (one point for length
// 0), at most height points, each drawn only inside width x height. 0; -2
// without a buffer.
int MP_lineToArgbPitchBuffer(uint32_t *argb, int pitch, int width, int height, int red, int green, int blue,
                             float x0, float y0, float x1, float y1);

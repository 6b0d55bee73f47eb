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

// ---- Curves, shapes and colour scales of the settings windows ----------------
// Each paints width x height words (rows pitch words apart; RGB16 variants
// pitch pixels of three words apart) and returns 0, or -2 without a buffer.
// A size below 1 or a pitch below the width paints nothing.

// The HDR sigmoid of parameter x over t = -5..5 across the width, filled
// from the bottom in a grey ramp over the view background, with a dotted grid
// in quarters. A single column shows the curve's middle (t = 0).
int MP_UI_argb_paintHDRsigmoidCurve(uint32_t *argb, int width, int height, int pitch, float x);

// The falling power curve 1 - (i / width)^exponent filled from the bottom in
// a grey ramp over 0x2E2E2E; the RGB16 variant fills the same area (with
// (int)(i / width x 65535)) and paints no background.
int MP_UI_argb_paintOptimizeLatitudeExponent(uint32_t *argb, int width, int height, int pitch, float exponent);
int MP_UI_paintOptimizeLatitudeExponent(uint16_t *rgb, int width, int height, int pitch, float exponent);

// The superellipse |x|^(2/e) + |y|^(2/e) <= 1 in white over 0x2E2E2E with
// white axes (e = 0 fills the rectangle); the RGB16 variant fills only the
// shape with 65535.
int MP_UI_argb_paintSuperquadricKernel(uint32_t *argb, int width, int height, int pitch, float exponent);
int MP_UI_paintSuperquadricKernel(uint16_t *rgb, int width, int height, int pitch, float exponent);

// The colour disc of MP_UI_PostoRGB at (x / width, y / height); the grey
// variant shows wr x r + wg x g + wb x b of each disc colour (limited to
// 0..255).
int MP_UI_argb_paintColorCircle(uint32_t *argb, int width, int height, int pitch);
int MP_UI_argb_paintColorCircleGreyscale(uint32_t *argb, int width, int height, int pitch, float wr, float wg,
                                         float wb);

// The colour-temperature scale from lowest to highest kelvin across the
// width, every row alike, with an inverse-colour marker line at column
// (int)(width x position) (at most the last column) between a light edge on
// its left and a dark edge on its right. Returns the temperature at the
// marker, (highest - lowest) x position + lowest; -2.0 without a buffer.
float MP_UI_paintColorTemperatur(uint32_t *argb, int width, int height, int pitch, float lowest, float highest,
                                 float position);

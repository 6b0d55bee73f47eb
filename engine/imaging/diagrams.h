#pragma once
// Small diagrams of the interface, painted pixel by pixel into 32-bit ARGB
// buffers (words 0xAARRGGBB, rows a pitch of pixels apart, alpha always 0xFF)
// that the calling window wraps in an image. No state, no worker tasks: all
// run in the calling thread.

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

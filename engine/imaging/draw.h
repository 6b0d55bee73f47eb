#pragma once
// Drawing into RGB16 buffers (W x H pixels, rows of W pixels) in pixel
// coordinates; what falls outside the buffer is left out.

#include <cstdint>

// A straight line from (x0, y0) to (x1, y1): floor(length) samples (one when
// both ends coincide) at (k + 0.5) / length of the way, each set to the
// 16-bit colour. Nothing is drawn for a length that is not a number or of
// 2^24 pixels or more. 0; -2 without a buffer.
int MP_lineToBuffer(uint16_t *buffer, int width, int height, int red, int green, int blue, float x0,
                    float y0, float x1, float y1);
// The same samples, each painted as the 3 x 3 block around it.
int MP_lineToBuffer3x3(uint16_t *buffer, int width, int height, int red, int green, int blue, float x0,
                       float y0, float x1, float y1);

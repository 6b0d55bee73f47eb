#pragma once
// The box of the position picker, drawn pixel by pixel into the engine's
// shared scratch buffer (RGB16, rows of W pixels) and handed out as ARGB
// words 0xFF000000 | (R & 0xFF00) << 8 | (G & 0xFF00) | (B >> 8); the colour
// disc mapping and its inverse. All run in the calling thread.

#include <cstdint>

// Channel values of the box's drawing.
constexpr int MP_BOX_WHITE = 0xFFFF;
constexpr int MP_BOX_LINE = 0xCB20;
constexpr int MP_BOX_GRID = 0xBFFF;
constexpr int MP_BOX_MARK_RING = 0x3FFF;

// The box of W x H words: fill, picture, then exactly one mode layer
// (position, line, three points, spline, colour) over the picker's 256
// values. 0; -2 when the scratch buffer cannot be obtained or argb is null.
int MP_UI_positionBox(int pictureWidth, int pictureHeight, const uint16_t *picture, int width, int height,
                      uint32_t *argb, const float *values, int fillRed, int fillGreen, int fillBlue, bool fill,
                      bool showPicture, bool position, bool line, bool threePoints, bool spline, bool colour,
                      unsigned positionType);

// The disc point whose colour comes closest to (red, green, blue): a coarse
// 64 x 64 search, then the 9 x 9 neighbourhood of its winner; the first of
// equal candidates wins.
void MP_UI_RGBtoPos(float *x, float *y, float red, float green, float blue);

// The six-point curve of values (x at 0, 2, .., 10; y at 1, 3, .., 11, y
// upwards) over a grid of five cells, its points marked. 0; -2 without a
// buffer.
int MP_UI_paintGradationsSpline(uint16_t *buffer, int width, int height, int pitch, const float *values);

// Dotted rows and columns dividing the buffer into n cells each way
// (nothing for n < 0; n = 0 draws the bottom row and left column only).
void MP_UI_paintGrid(uint16_t *buffer, int width, int height, int pitch, int n);

// A (2r + 1)-pixel square mark, white with a dark outer ring, centred on
// (x, y) kept to 1..W - 2 and 1..H - 2, clipped to the buffer.
void MP_paintPoint(int x, int y, int width, int height, int pitch, int r, uint16_t *buffer);

// One pixel, when it lies in the buffer.
void MP_paintPixel(int x, int y, int width, int height, int pitch, uint16_t *buffer, int red, int green,
                   int blue);

#pragma once
// Median-threshold bitmaps: every pixel of an RGB16 picture classed by its
// place in the picture's own brightness distribution (one byte per pixel,
// w x h, 0 the darkest class), their box smoothing and the congruence of two
// bitmaps. Everything runs in the calling thread on its arguments and locals,
// so calls on different pictures may run at the same time.
//
// The converters write the fractions of the 17 %, 50 % and 83 % boundaries
// (bin x 1/16383; 1.0 for a boundary not found) through the non-null
// pointers; a picture without pixels (or a missing buffer) gives 1.0 and
// writes no bitmap.

#include <cstdint>

constexpr int MP_MTB_BINS = 16384;

// Brightness bin of a pixel: (R + B + 2 G) >> 4, 0..16383.
inline int MP_mtbBin(const uint16_t *pixel)
{
    return (pixel[0] + pixel[2] + 2 * pixel[1]) >> 4;
}

// Histogram (MP_MTB_BINS counters, cleared first) of the bins of every sx-th
// column of every sy-th row from (0, 0); returns the number of samples.
int64_t MP_mtbHistogram(const uint16_t *rgb, int w, int h, int sx, int sy, int32_t *histogram);

// The standard converter: 4 levels.
void MP_convertToMTB(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                     float *f83);
void MP_convertToMTB4(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                      float *f83);
// 2 levels, split at the 50 % boundary.
void MP_convertToMTB2(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                      float *f83);
// 6 levels (17, 33, 50, 66, 83 %).
void MP_convertToMTB6(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                      float *f83);
// 12 levels (8, 17, 25, 33, 42, 50, 58, 66, 74, 83, 92 %).
void MP_convertToMTB12(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                       float *f83);

// Box smoothing of width and height 2n (window x - n + 1 .. x + n, clamped
// at the edges), across into scratch (w x h bytes) and down back into the
// bitmap; each pass rounds down as (sum x (2^20 div 2n)) >> 20. n <= 0 leaves
// the bitmap unchanged; n >= w counts as w - 1. Unchanged as well when the
// row buffer cannot be allocated.
void MP_smoothMTB(int n, int w, int h, uint8_t *bitmap, uint8_t *scratch);
void MP_smoothMTB4x4(int w, int h, uint8_t *bitmap, uint8_t *scratch);
void MP_smoothMTBNxN(int n, int w, int h, uint8_t *bitmap, uint8_t *scratch);

// Equal bytes at every 4th column of every 4th row, divided by w x h / 16
// (not by the number of samples). 0 for a missing bitmap or no pixels.
float MP_calcMTBcongruence(const uint8_t *a, const uint8_t *b, int w, int h);
// Share of equal bytes over every pixel.
float MP_calcMTBcongruenceFull(const uint8_t *a, const uint8_t *b, int w, int h);
// 1 - the mean distance of the two pictures' unit colour directions.
float MP_calcRGBcongruenceFull(const uint16_t *a, const uint16_t *b, int w, int h);

// Converts rgb into out, smooths it (n = 2, scratch) and returns its full
// congruence with the reference bitmap; 0 for a missing buffer.
float MP_UI_CalcImageCongruenceConstantSrc(const uint8_t *reference, uint8_t *scratch, uint8_t *out,
                                           const uint16_t *rgb, int w, int h);
// Converts and smooths both pictures on its own buffers; 0 for a missing
// picture or memory.
float MP_UI_CalcImageCongruence(const uint16_t *a, const uint16_t *b, int w, int h);
// 1 when the picture is neither nearly black nor nearly white (f17 <= 0.97
// and f83 >= 0.03), else 0.
int MP_UI_CalcImageCongruencePossible(const uint16_t *rgb, int w, int h);

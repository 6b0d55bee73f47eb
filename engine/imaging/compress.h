#pragma once
// Transform of a stored RGB16 buffer (w x h pixels, R, G, B interleaved) that
// makes the general-purpose compressor behind it pack better. The transformed
// bytes are the content of the project's picture files and of the undo points,
// so the layouts written here are a file format.
//
// Flag bits, applied in the order 2, 1, 4, 8 and undone in the order 8, 4, 1, 2:
//   2  delta coding of neighbouring pixels of a row (loses the lowest bit of
//      every pixel after the first of a row)
//   1  byte planes: R low, G low, B low, R high, G high, B high (lossless)
//   4  8 x 8 block cosine transform of each colour plane (quantised, step 64)
//   8  as 4, with the coefficients regrouped by zig-zag frequency
// The buffer keeps its size; the transform works in place.

#include <cstdint>

enum
{
    MP_COMPRESS_BYTEPLANES = 1,
    MP_COMPRESS_DELTA = 2,
    MP_COMPRESS_DCT = 4,
    MP_COMPRESS_DCT_ZIGZAG = 8
};

// Both return 0 when done (also for an empty picture), -1 when the temporary
// buffer cannot be allocated (the buffer is then untouched: the caller must not
// write or read the file with that mode), -2 for a missing buffer.
int MP_UI_ConvertToCompress(uint16_t *buffer, int width, int height, int flags);
int MP_UI_ConvertFromCompress(uint16_t *buffer, int width, int height, int flags);

// The block transform of one plane of width x height values, source into
// destination; only the full 8 x 8 blocks are written (nothing below 8 rows).
// A coefficient is stored with the offset 32767.
void Dct(const uint16_t *source, uint16_t *destination, int width, int height);
void IDct(const uint16_t *source, uint16_t *destination, int width, int height);

// Block position (row * 8 + column) of zig-zag coefficient j (0..63).
extern const uint8_t MP_zigzagOrder[64];

#pragma once
// Conversions between FreeImage bitmaps and the engine's RGB16 buffers
// (width x height x 3 values, R, G, B interleaved, top row first). FreeImage
// stores scan lines bottom-up, so scan line y is buffer row height - 1 - y.
// Each entry splits the rows into bands on the task pool and holds the engine
// lock while it runs, so loader threads may call it concurrently.

#include <cstdint>

struct FIBITMAP;
struct TaskFuncParams;

extern "C" {

// 24- or 32-bit standard bitmap (B, G, R[, A] bytes) to RGB16; each byte is
// shifted left by 8, so 255 becomes 65280. A bitmap with fewer than 3 bytes
// per pixel is not converted: pass it through MP_own_FreeImage_to24bits first.
void MP_own_FreeImage_frombitmap(int width, int height, FIBITMAP *bitmap, int pitch,
                                 uint16_t *destination);
// FIT_RGB16 bitmap to RGB16: rows copied unchanged.
void MP_own_FreeImage_fromrgb16(int width, int height, FIBITMAP *bitmap, int pitch,
                                uint16_t *destination);
// FIT_RGBF bitmap to RGB16: negative values become 0 in the bitmap itself, the
// range is normalised and compressed with the HDR gamma. Logs its range.
void MP_own_FreeImage_fromrgbf(int width, int height, FIBITMAP *bitmap, int pitch,
                               uint16_t *destination);
// RGB16 to a FIT_RGBF bitmap: each channel as 0..1 raised to the HDR gamma.
void MP_own_FreeImage_torgbf(int width, int height, FIBITMAP *bitmap, uint16_t *source);
// FIT_FLOAT (1 sample), FIT_RGBF (3) or FIT_RGBAF (4, alpha ignored) bitmap to
// RGB16 as MP_own_FreeImage_normaliseFloat and MP_own_FreeImage_normalisedChannel
// give it (a grey sample fills all three channels), the range taken in bands.
void MP_own_FreeImage_fromfloats(int width, int height, FIBITMAP *bitmap, int pitch, int samplesPerPixel,
                                 uint16_t *destination);
// Scan lines [firstLine, endLine) of a width x height bitmap from the RGB16
// picture (scan line y from row height - 1 - y), in bands on the pool: a
// FIT_RGB16 bitmap gets the rows unchanged, a 24- or 32-bit standard bitmap
// the high bytes as B, G, R (alpha 255 with 32 bits). The line padding is
// cleared. Nothing for a bitmap of another size or kind.
void MP_own_FreeImage_torgb16(int width, int height, FIBITMAP *bitmap, const uint16_t *source, int firstLine,
                              int endLine);
void MP_own_FreeImage_tobitmap(int width, int height, FIBITMAP *bitmap, const uint16_t *source, int firstLine,
                               int endLine);
// Swaps rows y and height - 1 - y of the RGB16 picture for firstPair <= y <
// endPair (within the upper half), in bands on the pool. Over all pairs the
// picture's rows run bottom-up, as a FIT_RGB16 bitmap's scan lines without
// padding; a second turn restores it. Nothing for pairs outside the half.
void MP_own_FreeImage_turnrgb16(int width, int height, uint16_t *picture, int firstPair, int endPair);

// Band tasks of the entries above.
void MP_taskown_FreeImage_frombitmap(TaskFuncParams params);
void MP_taskown_FreeImage_fromrgb16(TaskFuncParams params);
void MP_taskown_FreeImage_fromrgbf(TaskFuncParams params);
void MP_taskown_FreeImage_torgbf(TaskFuncParams params);
void MP_taskown_FreeImage_floatrange(TaskFuncParams params);
void MP_taskown_FreeImage_fromfloats(TaskFuncParams params);
void MP_taskown_FreeImage_torgb16(TaskFuncParams params);
void MP_taskown_FreeImage_tobitmap(TaskFuncParams params);
void MP_taskown_FreeImage_turnrgb16(TaskFuncParams params);
}

// Row converters of the entries above, for conversions that run in the
// calling thread (the picture loader's threads) and must give the same values.
// One scan line of a standard bitmap (B, G, R bytes at x * bytesPerPixel) to
// one RGB16 row; each byte shifted left by 8.
void MP_own_FreeImage_bitmapRow(const uint8_t *line, unsigned bytesPerPixel, int width,
                                uint16_t *row);

// Normalisation of float pictures: the colour samples' range and the exponent
// that the HDR gamma and the range give.
struct MP_FloatNormalisation
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    float exponent = 1.0f;
};
// Over width x height pixels of samplesPerPixel floats, of which the first
// colourSamples count: negative colour samples become 0 in the bitmap; the
// minimum starts at 1e8 and the maximum at 0; an empty range is widened by
// 0.001. Logs "Min: .. | Max: .. -> add: ..". Runs in the calling thread.
// Lines are pitch bytes apart from FreeImage_GetBits.
MP_FloatNormalisation MP_own_FreeImage_normaliseFloat(FIBITMAP *bitmap, int width, int height,
                                                      int pitch, int samplesPerPixel,
                                                      int colourSamples);
// One colour sample through the normalisation, as a 16-bit channel (NaN and
// values below 0 give 0, above 65535 give 65535).
uint16_t MP_own_FreeImage_normalisedChannel(float value, const MP_FloatNormalisation &norm);
// A float result as a 16-bit channel: NaN and negatives give 0, values above
// 65535 give 65535, the rest are truncated.
uint16_t MP_own_FreeImage_channelFromFloat(float value);

// For the picture loader: a standard bitmap below 24 bits per pixel (palette,
// greyscale, 16-bit 555/565) as a new 24-bit bitmap, which the caller unloads.
// Null when the bitmap needs no conversion (24 or 32 bits, or not a standard
// bitmap) or when the conversion fails.
FIBITMAP *MP_own_FreeImage_to24bits(FIBITMAP *bitmap);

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

// Band tasks of the entries above.
void MP_taskown_FreeImage_frombitmap(TaskFuncParams params);
void MP_taskown_FreeImage_fromrgb16(TaskFuncParams params);
void MP_taskown_FreeImage_fromrgbf(TaskFuncParams params);
void MP_taskown_FreeImage_torgbf(TaskFuncParams params);
}

// For the picture loader: a standard bitmap below 24 bits per pixel (palette,
// greyscale, 16-bit 555/565) as a new 24-bit bitmap, which the caller unloads.
// Null when the bitmap needs no conversion (24 or 32 bits, or not a standard
// bitmap) or when the conversion fails.
FIBITMAP *MP_own_FreeImage_to24bits(FIBITMAP *bitmap);

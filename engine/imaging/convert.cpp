// Conversions between FreeImage bitmaps and RGB16 buffers.

#include "engine/imaging/convert.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include "platform/log.h"

#include <FreeImage.h>

#include <cstring>

namespace {

// What an entry hands to its band tasks.
struct ConvertArgs
{
    int width = 0;
    int height = 0;
    int pitch = 0;
    unsigned bytesPerPixel = 0;
    FIBITMAP *bitmap = nullptr;
    uint16_t *buffer = nullptr;
    float exponent = 1.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

constexpr float kNoMinimum = 100000000.0f;

// RGB16 to float with the HDR gamma depends on the 16-bit value only; the
// table is filled per call under the engine lock.
float s_torgbfTable[65536];

const ConvertArgs &argsOf(const TaskFuncParams &params)
{
    return *static_cast<const ConvertArgs *>(params.shared);
}

uint16_t *bufferRow(const ConvertArgs &a, int scanLine)
{
    return a.buffer + static_cast<int64_t>(a.height - 1 - scanLine) * a.width * 3;
}

BYTE *pitchedLine(const ConvertArgs &a, int scanLine)
{
    return FreeImage_GetBits(a.bitmap) + static_cast<int64_t>(scanLine) * a.pitch;
}

// The caller's sizes must lie inside a bitmap of the expected type; anything
// else is refused rather than read out of bounds.
bool bitmapHolds(FIBITMAP *bitmap, FREE_IMAGE_TYPE type, int width, int height)
{
    return bitmap && FreeImage_HasPixels(bitmap) && FreeImage_GetImageType(bitmap) == type
           && width >= 0 && height >= 0 && static_cast<unsigned>(width) <= FreeImage_GetWidth(bitmap)
           && static_cast<unsigned>(height) <= FreeImage_GetHeight(bitmap);
}

bool pitchFits(FIBITMAP *bitmap, int pitch, int width, int bytesPerPixel)
{
    return pitch >= static_cast<int64_t>(width) * bytesPerPixel
           && static_cast<unsigned>(pitch) <= FreeImage_GetPitch(bitmap);
}

// A float result as a 16-bit channel: NaN and negatives give 0.
uint16_t channelFromFloat(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v > 65535.0f)
        return 65535;
    return static_cast<uint16_t>(v);
}

// An entry's arguments; pitch is 0 where the entry reads the bitmap's own lines.
ConvertArgs argsFor(int width, int height, int pitch, FIBITMAP *bitmap, uint16_t *buffer)
{
    return ConvertArgs{.width = width, .height = height, .pitch = pitch, .bitmap = bitmap, .buffer = buffer};
}

void runBands(TaskFunc task, ConvertArgs &args)
{
    TaskFuncParams params;
    params.shared = &args;
    MP_RunBands(task, params, args.height, MP_idealThreadCount);
}

// Range scan of the float reader: clears negatives in the bitmap and returns
// the extremes over all three channels.
void scanFloatRange(ConvertArgs &a)
{
    a.minimum = kNoMinimum;
    a.maximum = 0.0f;
    for (int y = 0; y < a.height; ++y) {
        float *line = reinterpret_cast<float *>(pitchedLine(a, y));
        for (int i = 0; i < a.width * 3; ++i) {
            if (line[i] < 0.0f)
                line[i] = 0.0f;
            if (line[i] < a.minimum)
                a.minimum = line[i];
            if (line[i] > a.maximum)
                a.maximum = line[i];
        }
    }
}

// The float reader's exponent: the HDR gamma plus a term that grows with
// the logarithm of a range above 1.
void chooseFloatExponent(ConvertArgs &a)
{
    if (!(a.minimum < a.maximum))
        a.maximum = a.minimum + 0.001f;
    const float range = a.maximum - a.minimum;
    const float add = range <= 1.0f ? 0.0f : MP_log(MP_log(range) + 1.0f);
    a.exponent = 1.0f / (MP_UI_GetHDRGammaValue() + add);
    PL_Log("Min: %f | Max: %f -> add: %f\r\n", a.minimum, a.maximum, add);
}

} // namespace

extern "C" {

void MP_taskown_FreeImage_frombitmap(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    for (int y = params.y0; y < params.y1; ++y) {
        const BYTE *src = FreeImage_GetScanLine(a.bitmap, y);
        uint16_t *dst = bufferRow(a, y);
        for (int x = 0; x < a.width; ++x, src += a.bytesPerPixel, dst += 3) {
            dst[0] = static_cast<uint16_t>(src[FI_RGBA_RED] << 8);
            dst[1] = static_cast<uint16_t>(src[FI_RGBA_GREEN] << 8);
            dst[2] = static_cast<uint16_t>(src[FI_RGBA_BLUE] << 8);
        }
    }
}

void MP_taskown_FreeImage_fromrgb16(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    for (int y = params.y0; y < params.y1; ++y)
        std::memcpy(bufferRow(a, y), pitchedLine(a, y), static_cast<size_t>(a.width) * 6);
}

void MP_taskown_FreeImage_fromrgbf(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    for (int y = params.y0; y < params.y1; ++y) {
        const float *src = reinterpret_cast<const float *>(pitchedLine(a, y));
        uint16_t *dst = bufferRow(a, y);
        for (int i = 0; i < a.width * 3; ++i) {
            const float v = MP_pow((src[i] - a.minimum) / (a.maximum - a.minimum), a.exponent);
            dst[i] = channelFromFloat(v * 65535.0f);
        }
    }
}

void MP_taskown_FreeImage_torgbf(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    for (int y = params.y0; y < params.y1; ++y) {
        float *dst = reinterpret_cast<float *>(FreeImage_GetScanLine(a.bitmap, y));
        const uint16_t *src = bufferRow(a, y);
        for (int i = 0; i < a.width * 3; ++i)
            dst[i] = s_torgbfTable[src[i]];
    }
}

void MP_own_FreeImage_frombitmap(int width, int height, FIBITMAP *bitmap, int /*pitch*/,
                                 uint16_t *destination)
{
    if (!destination || !bitmapHolds(bitmap, FIT_BITMAP, width, height) || width == 0)
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, 0, bitmap, destination);
    args.bytesPerPixel = FreeImage_GetLine(bitmap) / FreeImage_GetWidth(bitmap);
    // 16-bit 555/565 bitmaps report RGB colours with 2 bytes per pixel; read as
    // B, G, R they would run across pixels and past the line.
    if (args.bytesPerPixel < 3)
        return;
    runBands(MP_taskown_FreeImage_frombitmap, args);
}

void MP_own_FreeImage_fromrgb16(int width, int height, FIBITMAP *bitmap, int pitch,
                                uint16_t *destination)
{
    if (!destination || !bitmapHolds(bitmap, FIT_RGB16, width, height)
        || !pitchFits(bitmap, pitch, width, 6))
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, pitch, bitmap, destination);
    runBands(MP_taskown_FreeImage_fromrgb16, args);
}

void MP_own_FreeImage_fromrgbf(int width, int height, FIBITMAP *bitmap, int pitch,
                               uint16_t *destination)
{
    if (!destination || !bitmapHolds(bitmap, FIT_RGBF, width, height)
        || !pitchFits(bitmap, pitch, width, 12))
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, pitch, bitmap, destination);
    scanFloatRange(args);
    chooseFloatExponent(args);
    runBands(MP_taskown_FreeImage_fromrgbf, args);
}

void MP_own_FreeImage_torgbf(int width, int height, FIBITMAP *bitmap, uint16_t *source)
{
    if (!source || !bitmapHolds(bitmap, FIT_RGBF, width, height))
        return;
    MP_EngineLock lock;
    const float gamma = MP_UI_GetHDRGammaValue();
    for (int v = 0; v < 65536; ++v)
        s_torgbfTable[v] = MP_pow(static_cast<float>(v) * MP_INV65535, gamma);
    ConvertArgs args = argsFor(width, height, 0, bitmap, source);
    runBands(MP_taskown_FreeImage_torgbf, args);
}

} // extern "C"

FIBITMAP *MP_own_FreeImage_to24bits(FIBITMAP *bitmap)
{
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetImageType(bitmap) != FIT_BITMAP
        || FreeImage_GetBPP(bitmap) >= 24)
        return nullptr;
    return FreeImage_ConvertTo24Bits(bitmap);
}

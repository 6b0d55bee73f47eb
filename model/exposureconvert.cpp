// Any FreeImage bitmap into an RGB16 buffer: integer pictures widened without
// tonal change (8-bit samples x 256, 16-bit samples unchanged), float pictures
// normalised from their own range and compressed with the HDR gamma.
// Destination row r comes from scan line height - 1 - r.

#include "model/exposure.h"

#include "engine/MP_calc.h"
#include "engine/imaging/convert.h"

#include <cstring>
#include <memory>

namespace {

struct BitmapDeleter
{
    void operator()(FIBITMAP *bitmap) const { FreeImage_Unload(bitmap); }
};
using OwnedBitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The size and the rows of one conversion.
struct Conversion
{
    FIBITMAP *bitmap;
    uint16_t *destination;
    int width;
    int height;

    template <typename T> const T *sourceRow(int row) const
    {
        return reinterpret_cast<const T *>(FreeImage_GetScanLine(bitmap, height - 1 - row));
    }
    uint16_t *destinationRow(int row) const
    {
        return destination + static_cast<size_t>(row) * static_cast<size_t>(width) * 3;
    }
};

// Standard bitmaps are read as 24 or 32 bits of blue, green, red (and a byte
// that is ignored). Greyscale, palette and CMYK pictures, and 16-bit 555/565
// pixels, go through a 24-bit copy first.
bool needs24BitCopy(FIBITMAP *bitmap)
{
    const FREE_IMAGE_COLOR_TYPE colorType = FreeImage_GetColorType(bitmap);
    return (colorType != FIC_RGB && colorType != FIC_RGBALPHA) || FreeImage_GetBPP(bitmap) < 24;
}

bool convertStandard(const Conversion &c, bool multiThreaded)
{
    OwnedBitmap copy;
    FIBITMAP *source = c.bitmap;
    if (needs24BitCopy(source)) {
        copy.reset(FreeImage_ConvertTo24Bits(source));
        if (!copy)
            return false;
        source = copy.get();
    }
    const unsigned bytesPerPixel = FreeImage_GetLine(source) / FreeImage_GetWidth(source);
    if (multiThreaded) {
        MP_own_FreeImage_frombitmap(c.width, c.height, source, static_cast<int>(FreeImage_GetPitch(source)),
                                    c.destination);
        return true;
    }
    const Conversion read{source, c.destination, c.width, c.height};
    for (int row = 0; row < c.height; ++row)
        MP_own_FreeImage_bitmapRow(read.sourceRow<uint8_t>(row), bytesPerPixel, c.width, read.destinationRow(row));
    return true;
}

// 16-bit samples: channel i of each pixel's samplesPerPixel values goes into
// R, G, B (a grey picture repeats its one sample).
void copySixteenBit(const Conversion &c, int samplesPerPixel)
{
    for (int row = 0; row < c.height; ++row) {
        const uint16_t *src = c.sourceRow<uint16_t>(row);
        uint16_t *dst = c.destinationRow(row);
        for (int x = 0; x < c.width; ++x, src += samplesPerPixel, dst += 3) {
            for (int ch = 0; ch < 3; ++ch)
                dst[ch] = src[samplesPerPixel == 1 ? 0 : ch];
        }
    }
}

void convertRGB16(const Conversion &c, bool multiThreaded)
{
    if (multiThreaded) {
        MP_own_FreeImage_fromrgb16(c.width, c.height, c.bitmap, static_cast<int>(FreeImage_GetPitch(c.bitmap)),
                                   c.destination);
        return;
    }
    for (int row = 0; row < c.height; ++row)
        std::memcpy(c.destinationRow(row), c.sourceRow<uint16_t>(row), static_cast<size_t>(c.width) * 6);
}

// Float samples normalised from the picture's own range.
void convertFloatNormalised(const Conversion &c, int samplesPerPixel, bool multiThreaded)
{
    if (multiThreaded) {
        MP_own_FreeImage_fromfloats(c.width, c.height, c.bitmap, static_cast<int>(FreeImage_GetPitch(c.bitmap)),
                                    samplesPerPixel, c.destination);
        return;
    }
    const int colourSamples = samplesPerPixel == 1 ? 1 : 3;
    const MP_FloatNormalisation norm = MP_own_FreeImage_normaliseFloat(
        c.bitmap, c.width, c.height, static_cast<int>(FreeImage_GetPitch(c.bitmap)), samplesPerPixel, colourSamples);
    for (int row = 0; row < c.height; ++row) {
        const float *src = c.sourceRow<float>(row);
        uint16_t *dst = c.destinationRow(row);
        for (int x = 0; x < c.width; ++x, src += samplesPerPixel, dst += 3) {
            for (int ch = 0; ch < 3; ++ch)
                dst[ch] = MP_own_FreeImage_normalisedChannel(src[colourSamples == 1 ? 0 : ch], norm);
        }
    }
}

// Float RGB in the calling thread: the power curve of the HDR gamma alone,
// without the range (negative samples give 0; the source is not changed).
void convertFloatPower(const Conversion &c)
{
    const float power = 1.0f / MP_UI_GetHDRGammaValue();
    for (int row = 0; row < c.height; ++row) {
        const float *src = c.sourceRow<float>(row);
        uint16_t *dst = c.destinationRow(row);
        for (int i = 0; i < c.width * 3; ++i)
            dst[i] = MP_own_FreeImage_channelFromFloat(MP_pow(src[i], power) * 65535.0f);
    }
}

void convertRGBF(const Conversion &c, bool multiThreaded)
{
    if (multiThreaded)
        MP_own_FreeImage_fromrgbf(c.width, c.height, c.bitmap, static_cast<int>(FreeImage_GetPitch(c.bitmap)),
                                  c.destination);
    else
        convertFloatPower(c);
}

} // namespace

bool CExposure::own_FreeImage_ConvertToRGB16(FIBITMAP *bitmap, uint16_t *destination, bool multiThreaded)
{
    if (!bitmap || !destination || !FreeImage_HasPixels(bitmap))
        return false;
    const Conversion c{bitmap, destination, static_cast<int>(FreeImage_GetWidth(bitmap)),
                       static_cast<int>(FreeImage_GetHeight(bitmap))};
    if (c.width < 1 || c.height < 1)
        return false;
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
        return convertStandard(c, multiThreaded);
    case FIT_UINT16:
        copySixteenBit(c, 1);
        return true;
    case FIT_RGB16:
        convertRGB16(c, multiThreaded);
        return true;
    case FIT_RGBA16:
        copySixteenBit(c, 4);
        return true;
    case FIT_FLOAT:
        convertFloatNormalised(c, 1, multiThreaded);
        return true;
    case FIT_RGBF:
        convertRGBF(c, multiThreaded);
        return true;
    case FIT_RGBAF:
        convertFloatNormalised(c, 4, multiThreaded);
        return true;
    default:
        return false;
    }
}

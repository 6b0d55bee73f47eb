// Conversions between FreeImage bitmaps and RGB16 buffers.

#include "engine/imaging/convert.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include "platform/log.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
    MP_FloatNormalisation norm;
    // Float pictures: floats per pixel and how many of them are colour.
    int samplesPerPixel = 3;
    int colourSamples = 3;
    // The range of each band of the range pass, in band order.
    MP_FloatNormalisation *bandRanges = nullptr;
    // RGB16 to standard bitmaps: bytes per pixel written (3, or 4 with alpha).
    const uint16_t *source = nullptr;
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

// An entry's arguments; pitch is 0 where the entry reads the bitmap's own lines.
ConvertArgs argsFor(int width, int height, int pitch, FIBITMAP *bitmap, uint16_t *buffer)
{
    return ConvertArgs{.width = width, .height = height, .pitch = pitch, .bitmap = bitmap, .buffer = buffer,
                       .norm = {}};
}

void runBands(TaskFunc task, ConvertArgs &args)
{
    TaskFuncParams params;
    params.shared = &args;
    MP_RunBands(task, params, args.height, MP_idealThreadCount);
}

// The channels a band has computed, by the float's bits. Pictures read from
// half floats (most EXR files) hold few distinct values, so most samples
// skip the power; a sample that is not in the table is computed as always,
// so every channel is the one the conversion gives.
class CChannelMemo
{
public:
    explicit CChannelMemo(const MP_FloatNormalisation &norm) : m_Norm(norm), m_Entries(kSlots)
    {
        // A key that belongs to another slot: no sample finds an empty slot.
        for (uint32_t i = 0; i < kSlots; ++i)
            m_Entries[i].bits = (i ^ 1u) << kShift;
    }
    uint16_t operator()(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry &e = m_Entries[(bits >> kShift) & (kSlots - 1)];
        if (e.bits != bits) {
            e.bits = bits;
            e.channel = MP_own_FreeImage_normalisedChannel(value, m_Norm);
        }
        return e.channel;
    }

private:
    // Half floats differ in the bits above the 13 lowest.
    static constexpr uint32_t kShift = 13;
    static constexpr uint32_t kSlots = 1u << 16;
    struct Entry
    {
        uint32_t bits;
        uint16_t channel;
    };
    const MP_FloatNormalisation &m_Norm;
    std::vector<Entry> m_Entries;
};

// The colour samples of scan lines [y0, y1): negative ones become 0 in the
// bitmap, and the band's minimum and maximum are taken in scan order, as
// one pass over the whole picture takes them.
void rangeOfLines(const ConvertArgs &a, int y0, int y1, MP_FloatNormalisation &result)
{
    // Kept in a local: the bands' results lie side by side in memory.
    MP_FloatNormalisation range = result;
    BYTE *bits = FreeImage_GetBits(a.bitmap);
    for (int y = y0; y < y1; ++y) {
        float *pixel = reinterpret_cast<float *>(bits + static_cast<int64_t>(y) * a.pitch);
        for (int x = 0; x < a.width; ++x, pixel += a.samplesPerPixel) {
            for (int c = 0; c < a.colourSamples; ++c) {
                if (pixel[c] < 0.0f)
                    pixel[c] = 0.0f;
                if (pixel[c] < range.minimum)
                    range.minimum = pixel[c];
                if (pixel[c] > range.maximum)
                    range.maximum = pixel[c];
            }
        }
    }
    result = range;
}

// The exponent of a range, logged as the whole picture's range.
void finishNormalisation(MP_FloatNormalisation &norm)
{
    // The exponent grows with the logarithm of a range above 1.
    if (!(norm.minimum < norm.maximum))
        norm.maximum = norm.minimum + 0.001f;
    const float range = norm.maximum - norm.minimum;
    const float add = range <= 1.0f ? 0.0f : MP_log(MP_log(range) + 1.0f);
    norm.exponent = 1.0f / (MP_UI_GetHDRGammaValue() + add);
    PL_Log("Min: %f | Max: %f -> add: %f\r\n", norm.minimum, norm.maximum, add);
}

MP_FloatNormalisation emptyRange()
{
    MP_FloatNormalisation range;
    range.minimum = kNoMinimum;
    range.maximum = 0.0f;
    return range;
}

// The range pass in bands on the pool; the bands' ranges are merged in band
// order with the same comparisons, so the result is the single pass's (the
// first of equal values wins in both).
MP_FloatNormalisation normaliseInBands(ConvertArgs &args)
{
    const int bands = std::max(1, std::min(MP_idealThreadCount, args.height));
    std::vector<MP_FloatNormalisation> ranges(static_cast<size_t>(bands), emptyRange());
    args.bandRanges = ranges.data();
    TaskFuncParams params;
    params.shared = &args;
    params.count = bands;
    params.y0 = 0;
    for (int i = 1; i <= bands; ++i) {
        params.index = i - 1;
        params.y1 = MP_BandEnd(i, bands, args.height);
        C_AddTask(MP_taskown_FreeImage_floatrange, params);
        params.y0 = params.y1;
    }
    C_WaitTasks();
    args.bandRanges = nullptr;
    MP_FloatNormalisation norm = emptyRange();
    for (const MP_FloatNormalisation &range : ranges) {
        if (range.minimum < norm.minimum)
            norm.minimum = range.minimum;
        if (range.maximum > norm.maximum)
            norm.maximum = range.maximum;
    }
    finishNormalisation(norm);
    return norm;
}

} // namespace

extern "C" {

void MP_taskown_FreeImage_frombitmap(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    for (int y = params.y0; y < params.y1; ++y)
        MP_own_FreeImage_bitmapRow(FreeImage_GetScanLine(a.bitmap, y), a.bytesPerPixel, a.width,
                                   bufferRow(a, y));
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
    CChannelMemo channel(a.norm);
    for (int y = params.y0; y < params.y1; ++y) {
        const float *src = reinterpret_cast<const float *>(pitchedLine(a, y));
        uint16_t *dst = bufferRow(a, y);
        for (int i = 0; i < a.width * 3; ++i)
            dst[i] = channel(src[i]);
    }
}

void MP_taskown_FreeImage_floatrange(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    rangeOfLines(a, params.y0, params.y1, a.bandRanges[params.index]);
}

void MP_taskown_FreeImage_fromfloats(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    const int step = a.samplesPerPixel;
    CChannelMemo channel(a.norm);
    for (int y = params.y0; y < params.y1; ++y) {
        const float *src = reinterpret_cast<const float *>(pitchedLine(a, y));
        uint16_t *dst = bufferRow(a, y);
        for (int x = 0; x < a.width; ++x, src += step, dst += 3) {
            for (int ch = 0; ch < 3; ++ch)
                dst[ch] = channel(src[a.colourSamples == 1 ? 0 : ch]);
        }
    }
}

void MP_taskown_FreeImage_torgb16(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    const size_t bytes = static_cast<size_t>(a.width) * 6;
    for (int y = params.y0; y < params.y1; ++y) {
        BYTE *line = FreeImage_GetScanLine(a.bitmap, y);
        std::memcpy(line, a.source + static_cast<int64_t>(a.height - 1 - y) * a.width * 3, bytes);
        std::memset(line + bytes, 0, static_cast<size_t>(a.pitch) - bytes);
    }
}

void MP_taskown_FreeImage_tobitmap(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    const unsigned step = a.bytesPerPixel;
    const size_t lineBytes = static_cast<size_t>(a.width) * step;
    for (int y = params.y0; y < params.y1; ++y) {
        BYTE *start = FreeImage_GetScanLine(a.bitmap, y);
        BYTE *line = start;
        const uint16_t *row = a.source + static_cast<int64_t>(a.height - 1 - y) * a.width * 3;
        for (int x = 0; x < a.width; ++x, line += step, row += 3) {
            line[FI_RGBA_RED] = static_cast<BYTE>(row[0] >> 8);
            line[FI_RGBA_GREEN] = static_cast<BYTE>(row[1] >> 8);
            line[FI_RGBA_BLUE] = static_cast<BYTE>(row[2] >> 8);
            if (step == 4)
                line[FI_RGBA_ALPHA] = 255;
        }
        std::memset(start + lineBytes, 0, static_cast<size_t>(a.pitch) - lineBytes);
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
    args.norm = normaliseInBands(args);
    runBands(MP_taskown_FreeImage_fromrgbf, args);
}

void MP_own_FreeImage_fromfloats(int width, int height, FIBITMAP *bitmap, int pitch, int samplesPerPixel,
                                 uint16_t *destination)
{
    const FREE_IMAGE_TYPE type = samplesPerPixel == 1 ? FIT_FLOAT : samplesPerPixel == 3 ? FIT_RGBF : FIT_RGBAF;
    if (!destination || (samplesPerPixel != 1 && samplesPerPixel != 3 && samplesPerPixel != 4)
        || !bitmapHolds(bitmap, type, width, height) || !pitchFits(bitmap, pitch, width, 4 * samplesPerPixel))
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, pitch, bitmap, destination);
    args.samplesPerPixel = samplesPerPixel;
    args.colourSamples = samplesPerPixel == 1 ? 1 : 3;
    args.norm = normaliseInBands(args);
    runBands(MP_taskown_FreeImage_fromfloats, args);
}

void MP_own_FreeImage_torgb16(int width, int height, FIBITMAP *bitmap, const uint16_t *source, int firstLine,
                              int endLine)
{
    if (!source || !bitmapHolds(bitmap, FIT_RGB16, width, height) || FreeImage_GetWidth(bitmap) != unsigned(width)
        || FreeImage_GetHeight(bitmap) != unsigned(height) || firstLine < 0 || endLine > height
        || firstLine >= endLine)
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, static_cast<int>(FreeImage_GetPitch(bitmap)), bitmap, nullptr);
    args.source = source;
    TaskFuncParams params;
    params.shared = &args;
    MP_QueueBands(MP_taskown_FreeImage_torgb16, params, firstLine, endLine, MP_idealThreadCount);
    C_WaitTasks();
}

void MP_taskown_FreeImage_turnrgb16(TaskFuncParams params)
{
    const ConvertArgs &a = argsOf(params);
    const size_t values = static_cast<size_t>(a.width) * 3;
    for (int y = params.y0; y < params.y1; ++y) {
        uint16_t *top = a.buffer + static_cast<size_t>(y) * values;
        std::swap_ranges(top, top + values, a.buffer + static_cast<size_t>(a.height - 1 - y) * values);
    }
}

void MP_own_FreeImage_turnrgb16(int width, int height, uint16_t *picture, int firstPair, int endPair)
{
    if (!picture || width < 1 || firstPair < 0 || endPair > height / 2 || firstPair >= endPair)
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, 0, nullptr, picture);
    TaskFuncParams params;
    params.shared = &args;
    MP_QueueBands(MP_taskown_FreeImage_turnrgb16, params, firstPair, endPair, MP_idealThreadCount);
    C_WaitTasks();
}

void MP_own_FreeImage_tobitmap(int width, int height, FIBITMAP *bitmap, const uint16_t *source, int firstLine,
                               int endLine)
{
    if (!source || !bitmapHolds(bitmap, FIT_BITMAP, width, height) || FreeImage_GetWidth(bitmap) != unsigned(width)
        || FreeImage_GetHeight(bitmap) != unsigned(height) || firstLine < 0 || endLine > height
        || firstLine >= endLine || (FreeImage_GetBPP(bitmap) != 24 && FreeImage_GetBPP(bitmap) != 32))
        return;
    MP_EngineLock lock;
    ConvertArgs args = argsFor(width, height, static_cast<int>(FreeImage_GetPitch(bitmap)), bitmap, nullptr);
    args.source = source;
    args.bytesPerPixel = FreeImage_GetBPP(bitmap) / 8;
    TaskFuncParams params;
    params.shared = &args;
    MP_QueueBands(MP_taskown_FreeImage_tobitmap, params, firstLine, endLine, MP_idealThreadCount);
    C_WaitTasks();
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

void MP_own_FreeImage_bitmapRow(const uint8_t *line, unsigned bytesPerPixel, int width,
                                uint16_t *row)
{
    for (int x = 0; x < width; ++x, line += bytesPerPixel, row += 3) {
        row[0] = static_cast<uint16_t>(line[FI_RGBA_RED] << 8);
        row[1] = static_cast<uint16_t>(line[FI_RGBA_GREEN] << 8);
        row[2] = static_cast<uint16_t>(line[FI_RGBA_BLUE] << 8);
    }
}

MP_FloatNormalisation MP_own_FreeImage_normaliseFloat(FIBITMAP *bitmap, int width, int height,
                                                      int pitch, int samplesPerPixel,
                                                      int colourSamples)
{
    ConvertArgs args = argsFor(width, height, pitch, bitmap, nullptr);
    args.samplesPerPixel = samplesPerPixel;
    args.colourSamples = colourSamples;
    MP_FloatNormalisation norm = emptyRange();
    rangeOfLines(args, 0, height, norm);
    finishNormalisation(norm);
    return norm;
}

uint16_t MP_own_FreeImage_normalisedChannel(float value, const MP_FloatNormalisation &norm)
{
    const float v = MP_pow((value - norm.minimum) / (norm.maximum - norm.minimum), norm.exponent);
    return MP_own_FreeImage_channelFromFloat(v * 65535.0f);
}

uint16_t MP_own_FreeImage_channelFromFloat(float value)
{
    if (!(value >= 0.0f))
        return 0;
    if (value > 65535.0f)
        return 65535;
    return static_cast<uint16_t>(value);
}

FIBITMAP *MP_own_FreeImage_to24bits(FIBITMAP *bitmap)
{
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetImageType(bitmap) != FIT_BITMAP
        || FreeImage_GetBPP(bitmap) >= 24)
        return nullptr;
    return FreeImage_ConvertTo24Bits(bitmap);
}

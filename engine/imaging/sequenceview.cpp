// The sequence player's blend view and film strip.

#include "engine/imaging/sequenceview.h"

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The checkerboard's squares are 8 x 8 pixels.
constexpr int kSquareBit = 8;
// The film edge: rows 0..6 from top and bottom; holes in rows 3..5 at columns x mod 8 in 2..5.
constexpr int kEdgeRows = 7;
// Hole rows count from the nearer edge, so the holes at the bottom mirror those at the top. Each
// hole is 3 rows by 4 columns and repeats every 8 columns.
constexpr int kHoleFirstRow = 3;
constexpr int kHoleLastRow = 5;
constexpr int kHolePeriod = 8;
constexpr int kHoleFirstColumn = 2;
constexpr int kHoleLastColumn = 5;

// Everything one band of blend rows reads, filled once by MP_UI_previewSequenceBlend and read by
// every band through TaskFuncParams::shared.
struct SBlendArgs
{
    int sourceWidth = 0;
    int sourceHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    const uint16_t *picture[2] = {nullptr, nullptr};
    const uint16_t *autoWeights[2] = {nullptr, nullptr};
    const int16_t *manualWeights[2] = {nullptr, nullptr};
    int blend = 0;   // b, 0..256: share of the second frame
    int opacity = 0; // o, 0..255
    int viewMode = 1;
    int light[3] = {0, 0, 0}; // checkerboard light square per channel, 16-bit
    // Output rows are outputWidth words apart.
    uint32_t *output = nullptr;
};

int combinedWeight(const SBlendArgs &a, int frame, int64_t index)
{
    // Automatic weights are unsigned 16-bit and manual ones signed, so the sum reaches up to 65535
    // + 2 x 32767 before the floor at 0.
    return std::max(0, a.autoWeights[frame][index] + 2 * a.manualWeights[frame][index]);
}

// w = (w2 b + w1 (256 - b)) >> 16, kept within 0..256 where manual weights lift it.
int blendedWeight(const SBlendArgs &a, int64_t index)
{
    // A combined weight of up to 131069 times at most 256, shifted by 16, leaves about 0..511, and
    // the clamp caps it at 256. Example: both combined weights 65535 with b = 128 give (65535 x
    // 256) >> 16 = 255.
    const int64_t w = (static_cast<int64_t>(combinedWeight(a, 1, index)) * a.blend +
                       static_cast<int64_t>(combinedWeight(a, 0, index)) * (256 - a.blend)) >>
                      16;
    return static_cast<int>(std::clamp<int64_t>(w, 0, 256));
}

uint32_t argb(const int c[3])
{
    // Channels must already be 0..255, because they are shifted in without masking.
    return 0xFF000000u | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 |
           static_cast<uint32_t>(c[2]);
}

// The picture over the checkerboard with its weight as coverage, faded in by the opacity.
uint32_t checkerPixel(const SBlendArgs &a, const int p[3], int w, int x, int y)
{
    // Bit 3 of each coordinate flips every 8 pixels, and a square is light where both bits agree.
    // Dark squares are half the light colour.
    const bool light = ((x & kSquareBit) != 0) == ((y & kSquareBit) != 0);
    int c[3];
    for (int k = 0; k < 3; ++k) {
        const int square = light ? a.light[k] : a.light[k] / 2;
        // m is the 16-bit square covered by the picture in proportion w / 256. The next line mixes
        // m with the bare picture by o / 256, and its extra >> 8 brings the 16-bit result down to
        // 8 bits, so o = 0 shows only the picture's high byte.
        const int m = (square * (256 - w) + p[k] * w) >> 8;
        c[k] = (m * a.opacity + p[k] * (256 - a.opacity)) >> 16;
    }
    return argb(c);
}

// Well-weighted parts keep or exceed their brightness, poorly weighted ones darken.
uint32_t brightnessPixel(const SBlendArgs &a, const int p[3], int w)
{
    // The weight scales the picture by 1.5 w / 256, so w of 171 or more keeps or raises the
    // brightness, and the 255 clamp catches the raise. Example: w = 256, p = 40000 and o = 255
    // give 60000, mixed to (60000 x 255 + 40000) >> 16 = 234.
    const int64_t lifted = (3 * w) >> 1;
    int c[3];
    for (int k = 0; k < 3; ++k) {
        const int64_t v = (((lifted * p[k]) >> 8) * a.opacity + int64_t{p[k]} * (256 - a.opacity)) >> 16;
        c[k] = static_cast<int>(std::min<int64_t>(255, v));
    }
    return argb(c);
}

void blendRow(const SBlendArgs &a, int y)
{
    // Nearest source row by scaling; the index below also limits it to the last row. Example: 200
    // output rows over 1000 source rows map row 199 to 995.
    const int sy = static_cast<int>(static_cast<float>(y) / static_cast<float>(a.outputHeight) *
                                    static_cast<float>(a.sourceHeight));
    const float columnFactor = static_cast<float>(a.sourceWidth) / static_cast<float>(a.outputWidth);
    const int half = a.outputWidth / 2;
    uint32_t *out = a.output + static_cast<int64_t>(y) * a.outputWidth;
    for (int x = 0; x < a.outputWidth; ++x) {
        const int sx = std::min(a.sourceWidth - 1, static_cast<int>(static_cast<float>(x) * columnFactor));
        const int64_t index = static_cast<int64_t>(std::min(sy, a.sourceHeight - 1)) * a.sourceWidth + sx;
        const uint16_t *p1 = a.picture[0] + index * 3;
        const uint16_t *p2 = a.picture[1] + index * 3;
        int p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = (p2[k] * a.blend + p1[k] * (256 - a.blend)) >> 8;
        const int w = blendedWeight(a, index);
        // Mode 2 draws the checkerboard on the left half of the view and the brightness on the
        // right half.
        const bool checker = a.viewMode == 0 || (a.viewMode == 2 && x < half);
        out[x] = checker ? checkerPixel(a, p, w, x, y) : brightnessPixel(a, p, w);
    }
}

void fillStrip(uint16_t *strip, int64_t values)
{
    // values counts 16-bit channel values, three per pixel.
    std::fill(strip, strip + values, MP_SEQUENCE_STRIP_COLOR);
}

bool perforationHole(int row, int x)
{
    const int phase = x % kHolePeriod;
    return row >= kHoleFirstRow && row <= kHoleLastRow && phase >= kHoleFirstColumn &&
           phase <= kHoleLastColumn;
}

// The 7-pixel film edge at top and bottom, with the holes left open.
void drawPerforation(uint16_t *strip, int width, int height)
{
    for (int r = 0; r < kEdgeRows; ++r) {
        // Each pass draws row r and its mirror from the bottom. In strips shorter than 14 rows the
        // two overlap, and rows outside the strip are skipped.
        for (int y : {r, height - 1 - r}) {
            if (y < 0 || y >= height)
                continue;
            uint16_t *row = strip + static_cast<int64_t>(y) * width * 3;
            for (int x = 0; x < width; ++x)
                if (!perforationHole(r, x))
                    std::fill(row + x * 3, row + x * 3 + 3, MP_SEQUENCE_STRIP_COLOR);
        }
    }
}

struct SFreeDeleter
{
    // Releases a working buffer with std::free when its Buffer goes out of scope, including on the
    // early return after a failed allocation.
    void operator()(uint16_t *p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint16_t[], SFreeDeleter>;

Buffer allocate(int64_t pixels)
{
    // Each pixel takes three 16-bit channels. A failed allocation yields an empty Buffer, which
    // the caller checks.
    return Buffer(static_cast<uint16_t *>(MP_AllocKernelBuffer(pixels * 3 * int64_t{sizeof(uint16_t)})));
}

struct SStrip
{
    int sourceWidth, sourceHeight, width, height, thumbWidth;
    uint16_t *strip;
};

void scaleFrame(const SStrip &s, const uint16_t *frame, uint16_t *thumb)
{
    const float sw = static_cast<float>(s.sourceWidth);
    const float sh = static_cast<float>(s.sourceHeight);
    const float tw = static_cast<float>(s.thumbWidth);
    MP_MT_zoomPreviewPicture(frame, thumb, tw, static_cast<float>(s.height), tw, sw, sh, 0.0f, 0.0f, sw, sh);
}

// Copies the thumbnail to column x0 of the strip; columns outside the strip are skipped.
void placeThumb(const SStrip &s, const uint16_t *thumb, int x0)
{
    // Example: x0 = -3 with a 10-column thumbnail copies thumbnail columns 3..9 to strip columns
    // 0..6.
    const int first = std::max(0, x0);
    const int last = std::min(s.width, x0 + s.thumbWidth);
    if (first >= last)
        return;
    for (int y = 0; y < s.height; ++y) {
        const uint16_t *from = thumb + (static_cast<int64_t>(y) * s.thumbWidth + (first - x0)) * 3;
        uint16_t *to = s.strip + (static_cast<int64_t>(y) * s.width + first) * 3;
        std::copy(from, from + (last - first) * 3, to);
    }
}

void mixThumbs(uint16_t *into, const uint16_t *other, int64_t values, int a)
{
    // Mixes in a / 256 of the second thumbnail; a = 0 keeps into unchanged.
    for (int64_t i = 0; i < values; ++i)
        into[i] = static_cast<uint16_t>((into[i] * (256 - a) + other[i] * a) >> 8);
}

} // namespace

void MP_task_previewSequenceBlend(TaskFuncParams params)
{
    const auto &a = *static_cast<const SBlendArgs *>(params.shared);
    // Each band writes only its own rows y0..y1 - 1, so bands never share output words.
    for (int y = params.y0; y < params.y1; ++y)
        blendRow(a, y);
}

int MP_UI_previewSequenceBlend(int sourceWidth, int sourceHeight, const uint16_t *first,
                               const uint16_t *firstAutoWeights, const int16_t *firstManualWeights,
                               const uint16_t *second, float position, float opacity,
                               const uint16_t *secondAutoWeights,
                               const int16_t *secondManualWeights, int outputWidth,
                               int outputHeight, uint32_t *output, int viewMode, int smooth)
{
    if (!first || !firstAutoWeights || !firstManualWeights || !second || !secondAutoWeights ||
        !secondManualWeights || !output)
        return -2;
    // Bad sizes or an unknown view mode return 0 and leave the output untouched.
    if (sourceWidth < 1 || sourceHeight < 1 || outputWidth < 1 || outputHeight < 1 ||
        viewMode < 0 || viewMode > 2)
        return 0;
    SBlendArgs a;
    a.sourceWidth = sourceWidth;
    a.sourceHeight = sourceHeight;
    a.outputWidth = outputWidth;
    a.outputHeight = outputHeight;
    a.picture[0] = first;
    a.picture[1] = second;
    a.autoWeights[0] = firstAutoWeights;
    a.autoWeights[1] = secondAutoWeights;
    a.manualWeights[0] = firstManualWeights;
    a.manualWeights[1] = secondManualWeights;
    // Comparisons with NaN are false, so NaN falls to 0. The clamps keep blend within 0..256 and
    // opacity within 0..255.
    const float t = position >= 0.0f ? std::min(position, 1.0f) : 0.0f; // NaN reads 0
    a.blend = smooth == 1 ? static_cast<int>(t * 256.0f) : (t < 0.5f ? 0 : 256);
    const float o = opacity >= 0.0f ? std::min(opacity, 1.0f) : 0.0f;
    a.opacity = static_cast<int>(o * 255.0f);
    a.viewMode = viewMode;
    const int background = MP_UI_GetBackgroundColor();
    for (int k = 0; k < 3; ++k)
        a.light[k] = ((background >> (16 - 8 * k)) & 0xFE) * 256;
    a.output = output;
    // The lock is held until every band has run.
    MP_EngineLock lock;
    TaskFuncParams params;
    params.shared = &a;
    MP_RunBands(MP_task_previewSequenceBlend, params, outputHeight, MP_idealThreadCount);
    return 0;
}

int MP_UI_previewSequenceTimeline(int sourceWidth, int sourceHeight, int outputWidth,
                                  int outputHeight, int frameCount, const uint16_t *const *frames,
                                  uint32_t *output, int smooth)
{
    if (!output || sourceWidth < 1 || sourceHeight < 1 || outputWidth < 1 || outputHeight < 1)
        return -1;
    const int64_t stripPixels = static_cast<int64_t>(outputWidth) * outputHeight;
    // Thumbnails keep the source aspect at the strip's height: 6000 x 4000 frames in a 100-row
    // strip give 150 columns.
    const int thumbWidth = static_cast<int>(static_cast<float>(sourceWidth) *
                                            static_cast<float>(outputHeight) /
                                            static_cast<float>(sourceHeight));
    // At least one column is reserved so the thumbnail buffers are never empty, even when
    // thumbWidth truncates to 0.
    const int64_t thumbPixels = static_cast<int64_t>(std::max(thumbWidth, 1)) * outputHeight;
    Buffer strip = allocate(stripPixels);
    Buffer thumb0 = allocate(thumbPixels);
    Buffer thumb1 = allocate(thumbPixels);
    if (!strip || !thumb0 || !thumb1)
        return -1;
    fillStrip(strip.get(), stripPixels * 3);
    // A picture far taller than wide has no thumbnail: the strip stays plain.
    if (thumbWidth >= 1 && frames && frameCount >= 1) {
        const SStrip s{sourceWidth, sourceHeight, outputWidth, outputHeight, thumbWidth, strip.get()};
        // As many thumbnails as fit side by side, spread so the first starts at 0 and the last
        // ends at the right edge; with n = 1 the divisor is 1 and a single thumbnail sits at 0.
        // Example: 1000 columns and width 150 give n = 6 at 0, 170, 340, 510, 680 and 850.
        const int n = std::max(1, outputWidth / thumbWidth);
        const float t = static_cast<float>(std::max(1, n - 1));
        const int d = frameCount;
        for (int i = 0; i < n; ++i) {
            const int xi = static_cast<int>(static_cast<float>(i) / t * static_cast<float>(outputWidth - thumbWidth));
            if (smooth) {
                // The frame position follows the thumbnail's left column. With 11 frames, xi = 340
                // and 1000 columns, pos = 3.4 mixes frames 3 and 4 by 102 / 256 into thumb0.
                const float pos = static_cast<float>(xi) * static_cast<float>(std::max(1, d - 1)) /
                                  static_cast<float>(outputWidth);
                const int f0 = std::min(d - 1, static_cast<int>(pos));
                const int f1 = std::min(d - 1, static_cast<int>(pos) + 1);
                if (!frames[f0] || !frames[f1])
                    continue;
                scaleFrame(s, frames[f0], thumb0.get());
                scaleFrame(s, frames[f1], thumb1.get());
                mixThumbs(thumb0.get(), thumb1.get(), thumbPixels * 3,
                          static_cast<int>((pos - static_cast<float>(f0)) * 256.0f));
            } else {
                // Without smoothing, the same place picks a single frame: 340 x 11 / 1000 = 3.
                const int f = std::min(d - 1, static_cast<int>(static_cast<int64_t>(xi) * d / outputWidth));
                if (!frames[f])
                    continue;
                scaleFrame(s, frames[f], thumb0.get());
            }
            // In both branches thumb0 holds the finished thumbnail.
            placeThumb(s, thumb0.get(), xi);
        }
    }
    // The edge is drawn after the thumbnails, so it covers their top and bottom 7 rows except at
    // the holes.
    drawPerforation(strip.get(), outputWidth, outputHeight);
    // The working buffers are freed by their Buffer on return.
    MP_UI_ConvertRGB48toARGB8888(outputWidth, outputHeight, strip.get(), output);
    return 0;
}

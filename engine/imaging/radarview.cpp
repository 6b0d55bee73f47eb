// The radar's split comparison of two pictures.

#include "engine/imaging/radarview.h"

#include "engine/MP_calc.h"
#include "engine/imaging/viewframe.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The divider's colour.
constexpr int kDividerLineMode = 2;
// A window position beyond this (or not a number) only has to be clamped.
constexpr float kFarOutside = 1.0e9f;

uint32_t opaque(uint32_t rgb)
{
    // Sets full alpha and keeps only the low 24 bits of the colour.
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

uint32_t pictureWord(const uint16_t *p)
{
    return 0xFF000000u | static_cast<uint32_t>(p[0] >> 8) << 16 | static_cast<uint32_t>(p[1] >> 8) << 8 | (p[2] >> 8);
}

// 128 + ((second - first) >> 8) per channel, kept to 0..255.
uint32_t differenceWord(const uint16_t *first, const uint16_t *second)
{
    uint32_t word = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        // The difference is shifted arithmetically, so, e.g., second 0x9000 over first 0x8000
        // gives 144 and a difference of -256 gives 127.
        const int d = 128 + ((static_cast<int>(second[c]) - static_cast<int>(first[c])) >> 8);
        word |= static_cast<uint32_t>(std::clamp(d, 0, 255)) << (16 - 8 * c);
    }
    return word;
}

// Half and half per channel, each channel's lowest bit dropped first.
uint32_t halfAndHalf(uint32_t a, uint32_t b)
{
    // Dropping each channel's low bit before the shift keeps the halves from carrying into the
    // next channel, e.g. channel values 0xFF and 0x01 average to 0x7F.
    return 0xFF000000u | (((a & 0xFEFEFEu) >> 1) + ((b & 0xFEFEFEu) >> 1));
}

uint32_t halved(uint32_t a)
{
    return 0xFF000000u | ((a & 0xFEFEFEu) >> 1);
}

uint32_t *rowOf(uint32_t *view, int stride, int y)
{
    return view + static_cast<size_t>(y) * static_cast<size_t>(stride);
}

void drawDivider(uint32_t *view, int width, int height, int stride)
{
    const uint32_t line = opaque(static_cast<uint32_t>(MP_UI_GetLineColor(kDividerLineMode)));
    // The divider is the column width / 2, blended half and half with what lies beneath it.
    const int x = width / 2;
    for (int y = 0; y < height; ++y) {
        uint32_t &p = rowOf(view, stride, y)[x];
        p = halfAndHalf(p, line);
    }
}

// trunc(pictureSize x centre - viewSize x 0.5), kept to 0..pictureSize - viewSize.
int windowOrigin(int pictureSize, int viewSize, float centre)
{
    const float origin = static_cast<float>(pictureSize) * centre - static_cast<float>(viewSize) * 0.5f;
    // A NaN or far-negative origin gives 0; a huge one is capped before conversion to int. For
    // example, picture 1000, view 200 and centre 0.95 give 850, which the next line clamps to 800.
    const int o = origin > -kFarOutside ? static_cast<int>(std::min(origin, kFarOutside)) : 0;
    return std::min(std::max(o, 0), pictureSize - viewSize);
}

void darkenEdges(uint32_t *view, int width, int height, int stride)
{
    // Corners are halved in both loops, so they end up at a quarter of their brightness. The size
    // checks keep a one-pixel-wide or one-pixel-high view from halving the same line twice.
    for (int y = 0; y < height; ++y) {
        uint32_t *row = rowOf(view, stride, y);
        row[0] = halved(row[0]);
        if (width > 1)
            row[width - 1] = halved(row[width - 1]);
    }
    for (int x = 0; x < width; ++x) {
        rowOf(view, stride, 0)[x] = halved(rowOf(view, stride, 0)[x]);
        if (height > 1)
            rowOf(view, stride, height - 1)[x] = halved(rowOf(view, stride, height - 1)[x]);
    }
}

} // namespace

int MP_UI_argb_clearRadarCompare(uint32_t *view, int width, int height, int stride)
{
    if (!view)
        return -2;
    if (width < 1 || height < 1)
        return 0;
    // A stride below the width is raised to the width, so rows never overlap.
    stride = std::max(stride, width);
    const uint32_t background = MP_viewBackgroundWord();
    for (int y = 0; y < height; ++y)
        std::fill_n(rowOf(view, stride, y), width, background);
    drawDivider(view, width, height, stride);
    return 0;
}

int MP_UI_argb_paintRadarCompare(uint32_t *view, int width, int height, int stride, int pictureWidth,
                                 int pictureHeight, float centreX, float centreY, const uint16_t *first,
                                 const uint16_t *second, int mode)
{
    if (!view || !first || !second)
        return -2;
    if (width < 1 || height < 1)
        return 0;
    // This check keeps pictureSize - viewSize non-negative for windowOrigin, so the window always
    // lies within both pictures.
    if (pictureWidth < width || pictureHeight < height)
        return -3;
    stride = std::max(stride, width);
    const int ox = windowOrigin(pictureWidth, width, centreX);
    const int oy = windowOrigin(pictureHeight, height, centreY);
    const int half = width / 2;
    // Other modes leave the view's pixels as they were, but the edges are still darkened and the
    // divider still drawn.
    if (mode == 0 || mode == 1) {
        for (int y = 0; y < height; ++y) {
            uint32_t *out = rowOf(view, stride, y);
            const size_t line = static_cast<size_t>(oy + y) * static_cast<size_t>(pictureWidth);
            for (int x = 0; x < width; ++x) {
                const size_t at = (line + static_cast<size_t>(ox + x)) * 3;
                // The left half shows the first picture. The right half shows the second picture
                // (mode 0) or the difference word (mode 1), both read at the same picture
                // position.
                if (x < half)
                    out[x] = pictureWord(first + at);
                else
                    out[x] = mode == 0 ? pictureWord(second + at) : differenceWord(first + at, second + at);
            }
        }
    }
    darkenEdges(view, width, height, stride);
    drawDivider(view, width, height, stride);
    return 0;
}

/*
 * Paints the preview boxes of the position, line, three-point, spline and colour pickers.
 * MP_UI_positionBox builds an RGB16 image (three words per pixel, rows width pixels apart) in the
 * engine's update buffer, clears or fills it, optionally lays the picture over it, draws at most
 * one picker layer from values (x, y pairs as fractions of the box size; the first true flag wins)
 * and converts the result to ARGB words. The pixel, point, grid and spline painters it uses are
 * exported too, and all of them clip to the buffer through MP_paintPixel. The engine lock is held
 * while the shared update buffer and MP_temp_table are in use. MP_UI_RGBtoPos searches the colour
 * circle for the position whose colour lies nearest a given one.
 */
#include "engine/imaging/positionbox.h"

#include "engine/MP_calc.h"
#include "engine/imaging/draw.h"
#include "engine/imaging/spline.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/kernelthreads.h"

#include <cmath>
#include <cstring>

namespace {

// Truncation toward zero that stays defined for NaN and huge values: picker
// values come from presets and may hold anything.
int truncInt(float v)
{
    // v == v is false only for NaN.
    if (!(v == v))
        return 0;
    if (v >= 1.0e9f)
        return 1000000000;
    if (v <= -1.0e9f)
        return -1000000000;
    return static_cast<int>(v);
}

uint16_t *pixelAt(uint16_t *buffer, int pitch, int x, int y)
{
    // Three words per pixel; the offset is computed in 64 bits so that large buffers cannot
    // overflow int.
    return buffer + (static_cast<int64_t>(y) * pitch + x) * 3;
}

void setRgb(uint16_t *p, int red, int green, int blue)
{
    p[0] = static_cast<uint16_t>(red);
    p[1] = static_cast<uint16_t>(green);
    p[2] = static_cast<uint16_t>(blue);
}

struct SBox
{
    uint16_t *buffer;
    int width;
    int height;
    const float *values;

    // Width 200 and values[0] 0.25 give x 50.
    float px(int k) const { return static_cast<float>(width) * values[2 * k]; }
    float py(int k) const { return static_cast<float>(height) * values[2 * k + 1]; }
    // Marks have radius 4: a 9 x 9 square.
    void mark(int k) const { MP_paintPoint(truncInt(px(k)), truncInt(py(k)), width, height, width, 4, buffer); }
    void greyLine(float x0, float y0, float x1, float y1) const
    {
        MP_lineToBuffer(buffer, width, height, MP_BOX_LINE, MP_BOX_LINE, MP_BOX_LINE, x0, y0, x1, y1);
    }
    // The zoom call gets the box size as its target and the region from 0, 0 to the picture's own
    // size as its source.
    void wholePicture(const uint16_t *picture, int pictureWidth, int pictureHeight) const
    {
        MP_UI_zoomPreviewPicture(picture, buffer, static_cast<float>(width), static_cast<float>(height),
                                 static_cast<float>(width), static_cast<float>(pictureWidth),
                                 static_cast<float>(pictureHeight), 0.0f, 0.0f,
                                 static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
    }
    // The white cross over point k and its mark.
    void cross(int k) const
    {
        const float x = px(k);
        const float y = py(k);
        // The arms reach 8 pixels each way from the point's fractional position.
        MP_lineToBuffer(buffer, width, height, MP_BOX_WHITE, MP_BOX_WHITE, MP_BOX_WHITE, x, y - 8.0f, x, y + 8.0f);
        MP_lineToBuffer(buffer, width, height, MP_BOX_WHITE, MP_BOX_WHITE, MP_BOX_WHITE, x - 8.0f, y, x + 8.0f, y);
        mark(k);
    }
};

void lightSourceStar(const SBox &box)
{
    const float x = box.px(0);
    const float y = box.py(0);
    // 64 black spokes at steps of pi / 32, then 16 yellow ones at steps of pi / 8 over them; the
    // tips are offset by whole pixels from the fractional centre.
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * MP_PI / 32.0f;
        MP_lineToBuffer(box.buffer, box.width, box.height, 0, 0, 0, x + truncInt(9.0f * std::sin(a)),
                        y + truncInt(9.0f * std::cos(a)), x, y);
    }
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * MP_PI / 8.0f;
        MP_lineToBuffer(box.buffer, box.width, box.height, 0xFFFF, 0xFFFF, 0, x + truncInt(9.0f * std::sin(a)),
                        y + truncInt(9.0f * std::cos(a)), x, y);
    }
}

void positionLayer(const SBox &box, unsigned type)
{
    // Every type, unknown ones included, gets the 4 x 4 grid first.
    MP_UI_paintGrid(box.buffer, box.width, box.height, box.width, 4);
    switch (type) {
    case 0:
        break;
    case 1:
        // The light source shows its star without the cross.
        lightSourceStar(box);
        return;
    case 2:
        box.wholePicture(MP_pic_mandelbrot, MP_MANDELBROT_SIZE, MP_MANDELBROT_SIZE);
        break;
    case 3:
        // A 3-pixel-wide line across the whole width at the point's height.
        MP_lineToBuffer3x3(box.buffer, box.width, box.height, MP_BOX_LINE, MP_BOX_LINE, MP_BOX_LINE, 0.0f,
                           box.py(0), static_cast<float>(box.width), box.py(0));
        break;
    default:
        // Types above 3 leave only the grid.
        return;
    }
    box.cross(0);
}

void lineLayer(const SBox &box)
{
    MP_UI_paintGrid(box.buffer, box.width, box.height, box.width, 4);
    const float dx = box.px(1) - box.px(0);
    const float dy = box.py(1) - box.py(0);
    // Coincident points give k = inf and NaN ends: the line function draws nothing.
    const float k = 1000.0f / std::sqrt(dx * dx + dy * dy);
    MP_lineToBuffer3x3(box.buffer, box.width, box.height, MP_BOX_LINE, MP_BOX_LINE, MP_BOX_LINE,
                       box.px(0) - k * dx, box.py(0) - k * dy, box.px(1) + k * dx, box.py(1) + k * dy);
    box.mark(0);
    box.mark(1);
}

void threePointLayer(const SBox &box)
{
    // The triangle through the three points, drawn without a grid.
    box.greyLine(box.px(0), box.py(0), box.px(1), box.py(1));
    box.greyLine(box.px(1), box.py(1), box.px(2), box.py(2));
    box.greyLine(box.px(2), box.py(2), box.px(0), box.py(0));
    for (int k = 0; k < 3; ++k)
        box.mark(k);
}

void splineLayer(const SBox &box)
{
    // Spline row 1 sampled at 256 evenly spaced inputs 0..1.
    for (int i = 0; i < 256; ++i)
        MP_temp_table[i] = MP_cubicSplineRow(1, static_cast<float>(i) / 255.0f, box.values);
    float wr = 0.0f, wg = 0.0f, wb = 0.0f;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    // Luminance weights with 14 fraction bits; times 16-bit channels the sum stays below 2^30 when
    // the weights add up to 1, and >> 22 leaves 0..255. White: 65535 * 16384 >> 22 = 255.
    const int64_t WR = static_cast<int64_t>(16384.0f * wr);
    const int64_t WG = static_cast<int64_t>(16384.0f * wg);
    const int64_t WB = static_cast<int64_t>(16384.0f * wb);
    const int64_t count = static_cast<int64_t>(box.width) * box.height;
    for (int64_t i = 0; i < count; ++i) {
        uint16_t *p = box.buffer + i * 3;
        int64_t index = (WG * p[1] + WR * p[0] + WB * p[2]) >> 22;
        // Weights adding up to more than 1 would leave the table.
        index = index < 0 ? 0 : (index > 255 ? 255 : index);
        // The table value is shown at half scale: 1 gives 32767.
        const int grey = truncInt(MP_temp_table[index] * 32767.0f);
        setRgb(p, grey, grey, grey);
    }
    // The gradation curve and its grid are drawn over the grey image.
    MP_UI_paintGradationsSpline(box.buffer, box.width, box.height, box.width, box.values);
}

int channel16(float v)
{
    // 0.5 gives 32767; the mask keeps the result within 16 bits.
    return truncInt(65535.0f * v) & 0xFFFF;
}

void colourLayer(const SBox &box)
{
    box.wholePicture(MP_pic_colorcicle, MP_COLORCIRCLE_SIZE, MP_COLORCIRCLE_SIZE);
    const int r = channel16(box.values[2]);
    const int g = channel16(box.values[3]);
    const int b = channel16(box.values[4]);
    const int w = box.width;
    const int h = box.height;
    // A diamond of radius 30 (|i| + |j| <= 30) around each of the four box corners; clipping
    // leaves a quarter of each visible.
    for (int i = -30; i <= 30; ++i) {
        const int span = 30 - std::abs(i);
        for (int j = -span; j <= span; ++j) {
            MP_paintPixel(j, i, w, h, w, box.buffer, r, g, b);
            MP_paintPixel(w + j, i, w, h, w, box.buffer, r, g, b);
            MP_paintPixel(j, h + i, w, h, w, box.buffer, r, g, b);
            MP_paintPixel(w + j, h + i, w, h, w, box.buffer, r, g, b);
        }
    }
    box.cross(0);
}

float squaredDistance(float x, float y, float red, float green, float blue)
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // The colour the circle shows at (x, y), compared to the target by squared RGB distance.
    MP_UI_PostoRGB(&r, &g, &b, x, y);
    return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
}

} // namespace

void MP_paintPixel(int x, int y, int width, int height, int pitch, uint16_t *buffer, int red, int green, int blue)
{
    // With no buffer, or outside it, nothing is drawn.
    if (buffer == nullptr || x < 0 || x >= width || y < 0 || y >= height)
        return;
    setRgb(pixelAt(buffer, pitch, x, y), red, green, blue);
}

void MP_paintPoint(int x, int y, int width, int height, int pitch, int r, uint16_t *buffer)
{
    if (buffer == nullptr || r < 0)
        return;
    // The centre is kept at least one pixel from every edge, so a radius-1 mark stays whole;
    // larger marks are clipped by MP_paintPixel.
    if (x <= 0)
        x = 1;
    if (x > width - 2)
        x = width - 2;
    if (y <= 0)
        y = 1;
    if (y > height - 2)
        y = height - 2;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Radius 4 gives a 9 x 9 square: a one-pixel ring around a 7 x 7 white inside. Radius
            // 0 paints a single ring-coloured pixel.
            const bool ring = dx == -r || dx == r || dy == -r || dy == r;
            const int v = ring ? MP_BOX_MARK_RING : MP_BOX_WHITE;
            MP_paintPixel(x + dx, y + dy, width, height, pitch, buffer, v, v, v);
        }
}

void MP_UI_paintGrid(uint16_t *buffer, int width, int height, int pitch, int n)
{
    if (buffer == nullptr || n < 0)
        return;
    // n = 0 has only the first row and column; the division would give NaN.
    const float cells = n > 0 ? static_cast<float>(n) : 1.0f;
    // Rows are counted from the bottom: height 101 and n 4 give rows 100, 75, 50, 25 and 0, each
    // dotted on every second pixel.
    for (int i = 0; i <= n; ++i) {
        const int y = static_cast<int>(static_cast<float>(height - 1) - static_cast<float>(i) * (height - 1) / cells);
        if (y < 0 || y >= height)
            continue;
        for (int x = 0; x < width; x += 2)
            MP_paintPixel(x, y, width, height, pitch, buffer, MP_BOX_GRID, MP_BOX_GRID, MP_BOX_GRID);
    }
    for (int j = 0; j <= n; ++j) {
        // Columns are counted from the left: width 101 and n 4 give 0, 25, 50, 75 and 100.
        const int x = static_cast<int>(static_cast<float>(j) * (width - 1) / cells);
        if (x < 0 || x >= width)
            continue;
        for (int y = 0; y < height; y += 2)
            MP_paintPixel(x, y, width, height, pitch, buffer, MP_BOX_GRID, MP_BOX_GRID, MP_BOX_GRID);
    }
}

int MP_UI_paintGradationsSpline(uint16_t *buffer, int width, int height, int pitch, const float *values)
{
    if (buffer == nullptr || values == nullptr)
        return -2;
    MP_UI_paintGrid(buffer, width, height, pitch, 5);
    // Keeps a row within 0..height - 1 for curve values outside 0..1.
    const auto row = [height](int y) { return y < 0 ? 0 : (y > height - 1 ? height - 1 : y); };
    for (int i = 0; i < width; ++i) {
        // The input is i / width, so the last column falls short of 1.
        const float v = MP_cubicSplineRow(0, static_cast<float>(i) / static_cast<float>(width), values);
        int r = 52000, g = 52000, b = 52000;
        // Values below 0 and above 1 are drawn in colours other than the light grey used inside
        // the range.
        if (v < 0.0f) {
            r = 16000;
            g = 16000;
        } else if (v > 1.0f) {
            g = 22000;
            b = 16000;
        }
        // Value 1 maps to the top row; value 0 gives height, which is clamped to the bottom row.
        // Each column is drawn 3 pixels tall.
        const int y = row(height - truncInt(v * static_cast<float>(height)));
        for (int d = -1; d <= 1; ++d)
            MP_paintPixel(i, row(y + d), width, height, pitch, buffer, r, g, b);
    }
    // The six control points are the first twelve values, with y flipped as for the curve.
    for (int k = 0; k < 6; ++k)
        MP_paintPoint(truncInt(static_cast<float>(width) * values[2 * k]),
                      height - truncInt(static_cast<float>(height) * values[2 * k + 1]), width, height, pitch, 4,
                      buffer);
    return 0;
}

int MP_UI_positionBox(int pictureWidth, int pictureHeight, const uint16_t *picture, int width, int height,
                      uint32_t *argb, const float *values, int fillRed, int fillGreen, int fillBlue, bool fill,
                      bool showPicture, bool position, bool line, bool threePoints, bool spline, bool colour,
                      unsigned positionType)
{
    // Checked before the lock is taken; -2 is also returned when no buffer can be had.
    if (argb == nullptr || values == nullptr || width < 1 || height < 1)
        return -2;
    MP_EngineLock lock;
    const int64_t count = static_cast<int64_t>(width) * height;
    // Six bytes per pixel: three 16-bit channels.
    auto *buffer = static_cast<uint16_t *>(MP_UpdateBuffer(count * 6));
    if (buffer == nullptr)
        return -2;
    // Cleared to black first, so a box with no fill, picture or layer comes out black.
    std::memset(buffer, 0, static_cast<size_t>(count) * 6);
    if (fill)
        for (int64_t i = 0; i < count; ++i)
            setRgb(buffer + i * 3, fillRed, fillGreen, fillBlue);
    if (showPicture && picture != nullptr && pictureWidth > 0 && pictureHeight > 0) {
        const SBox whole{buffer, width, height, values};
        whole.wholePicture(picture, pictureWidth, pictureHeight);
    }
    const SBox box{buffer, width, height, values};
    // Only the first true flag draws; the rest are ignored.
    if (position)
        positionLayer(box, positionType);
    else if (line)
        lineLayer(box);
    else if (threePoints)
        threePointLayer(box);
    else if (spline)
        splineLayer(box);
    else if (colour)
        colourLayer(box);
    for (int64_t i = 0; i < count; ++i) {
        const uint16_t *p = buffer + i * 3;
        // The high bytes of red, green and blue land in bits 16..23, 8..15 and 0..7.
        argb[i] = 0xFF000000u | static_cast<uint32_t>(p[0] & 0xFF00) << 8 | static_cast<uint32_t>(p[1] & 0xFF00) |
                  static_cast<uint32_t>(p[2] >> 8);
    }
    return 0;
}

void MP_UI_RGBtoPos(float *x, float *y, float red, float green, float blue)
{
    // If no tested position beats this start (a NaN distance never does), the result stays at
    // (0.5, 0.5).
    float best = 1.0e8f;
    float bx = 0.5f;
    float by = 0.5f;
    const auto test = [&](int X, int Y) {
        const float fx = static_cast<float>(X) / 256.0f;
        const float fy = static_cast<float>(Y) / 256.0f;
        const float d = squaredDistance(fx, fy, red, green, blue);
        if (d < best) {
            best = d;
            bx = fx;
            by = fy;
        }
    };
    // Coarse pass over every fourth position of the 256 x 256 grid: 4096 tests.
    for (int Y = 0; Y < 256; Y += 4)
        for (int X = 0; X < 256; X += 4)
            test(X, Y);
    const int cx = static_cast<int>(256.0f * bx);
    const int cy = static_cast<int>(256.0f * by);
    const auto bound = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    // Fine pass over the 9 x 9 positions around the coarse winner, kept within 0..255; strict <
    // keeps the first of equal distances.
    for (int Y = bound(cy - 4); Y <= bound(cy + 4); ++Y)
        for (int X = bound(cx - 4); X <= bound(cx + 4); ++X)
            test(X, Y);
    // Either output may be null.
    if (x)
        *x = bx;
    if (y)
        *y = by;
}

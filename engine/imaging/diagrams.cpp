/*
 * Paints the engine's interface diagrams into caller-owned buffers whose pitch is counted in
 * pixels: a hue field with a picking marker and the search back from a colour to its place, a
 * histogram of an RGB16 picture, a sigmoid curve, latitude and superquadric shapes, colour discs
 * and a colour temperature scale. The helpers in the anonymous namespaces hold the shared
 * geometry, clamping and colour packing. The histogram runs in stages over one set of arrays:
 * sampling and binning, optional smoothing, optional accumulation and the maximum, then
 * background, grid, filled columns and curves, each layer drawn over the last. Most entry points
 * return -2 for a null buffer and 0 otherwise, drawing nothing when the size is unusable.
 */
#include "engine/imaging/diagrams.h"

#include "engine/MP_calc.h"
#include "engine/imaging/fusion.h"
#include "engine/imaging/stats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace {

// ---- Interface colour field -------------------------------------------------

// Seven stops in 1/256: red, yellow, green, cyan, blue, magenta, red.
const float s_FieldRed[7] = {100.0f, 100.0f, 54.0f, 54.0f, 54.0f, 100.0f, 100.0f};
const float s_FieldGreen[7] = {54.0f, 100.0f, 100.0f, 100.0f, 54.0f, 54.0f, 54.0f};
const float s_FieldBlue[7] = {54.0f, 54.0f, 54.0f, 100.0f, 100.0f, 100.0f, 54.0f};

// Returned as the picked colour when the buffer is unusable or the marker cell lies off the field.
constexpr int FIELD_OUTSIDE_COLOR = 0x5F5F5F;
constexpr uint32_t MARKER_CORE = 0xFFE5E5E5u;
constexpr uint32_t MARKER_RING = 0xFF191919u;
constexpr int MARKER_REACH = 3; // the marker covers 7 x 7 cells

// Channels as fractions, before ToByte scales them by 255.
struct SFieldColor
{
    float r;
    float g;
    float b;
};

// The field at column x of w and row y of h, before the scaling to bytes.
SFieldColor FieldColor(float x, float w, float y, float h, bool bright)
{
    // u runs over [0, 6) across the width, so n selects stops n and n + 1 and f blends them.
    // Example: x = w / 4 gives u 1.5, n 1, f 0.5 and red (100 + 54) / 2 = 77, i.e. 77 / 256 on the
    // top row.
    const float u = x / w * 6.0f;
    const int n = static_cast<int>(u);
    const float f = u - static_cast<float>(n);
    // Down the rows the hue fades out while a grey of up to 0.4 fades in.
    const float fade = 1.0f - y / h;
    const float grey = 0.4f * y / h;
    auto channel = [&](const float *stops) {
        float c = (stops[n] * (1.0f - f) + stops[n + 1] * f) / 256.0f * fade + grey;
        // The bright variant scales each channel by 1.9 after the grey is added.
        if (bright)
            c *= 1.9f;
        return c;
    };
    return {channel(s_FieldRed), channel(s_FieldGreen), channel(s_FieldBlue)};
}

int ToByte(float c)
{
    return static_cast<int>(255.0f * c);
}

// The cell a relative position falls on, truncated toward zero; positions far
// outside (and NaN) stay a few cells outside so the marker misses the field.
int MarkerCell(float position, int size)
{
    const float cell = position * static_cast<float>(size);
    const float far = static_cast<float>(MARKER_REACH + 1);
    // NaN fails this test too. Example: NaN gives -4, so the 7 x 7 marker would cover cells -7..-1
    // and paint nothing.
    if (!(cell > -far))
        return -(MARKER_REACH + 1);
    if (cell > static_cast<float>(size) + far)
        return size + MARKER_REACH + 1;
    return static_cast<int>(cell);
}

// Paints a 7 x 7 square centred on (mx, my), its outer ring dark and its inside light, clipped to
// the buffer.
void PaintMarker(int *buffer, int width, int height, int pitch, int mx, int my)
{
    for (int dy = -MARKER_REACH; dy <= MARKER_REACH; ++dy) {
        const int row = my + dy;
        if (row < 0 || row >= height)
            continue;
        for (int dx = -MARKER_REACH; dx <= MARKER_REACH; ++dx) {
            const int column = mx + dx;
            if (column < 0 || column >= width)
                continue;
            const bool ring = dx == -MARKER_REACH || dx == MARKER_REACH || dy == -MARKER_REACH || dy == MARKER_REACH;
            buffer[static_cast<size_t>(row) * pitch + column] = static_cast<int>(ring ? MARKER_RING : MARKER_CORE);
        }
    }
}

// ---- Histogram ----------------------------------------------------------------

constexpr uint32_t HISTOGRAM_BACKGROUND = 0xFF202020u;
constexpr uint32_t HISTOGRAM_GRID = 0xFF606060u;
// Bin counts from here on would overflow the integer binning.
constexpr int HISTOGRAM_INTEGER_BINS = 16383;
// Smoothing starts at 50 bins; below that the counts stay raw.
constexpr int HISTOGRAM_SMOOTH_FROM_BINS = 50;
// Smoothed counts are multiplied by 64; the maximum is taken afterwards, so bar heights stay
// relative.
constexpr int HISTOGRAM_SMOOTH_SCALE = 64;

// The order matters: the first three index channelShift and curveColor, and the enabled array is
// built as red, green, blue, luminance.
enum EHistogram
{
    HIST_RED,
    HIST_GREEN,
    HIST_BLUE,
    HIST_LUMINANCE,
    HIST_COUNT
};

uint32_t Grey(int g)
{
    // Copies g into red, green and blue: 128 gives 0xFF808080.
    return 0xFF000000u + static_cast<uint32_t>(g) * 0x010101u;
}

// The counting arrays: the four histograms and a scratch, N + 1 entries each.
struct SHistogramArrays
{
    std::unique_ptr<int[]> h[HIST_COUNT];
    std::unique_ptr<int[]> scratch;

    // Every array is zero-filled; with nothrow a failed allocation leaves a null pointer, so this
    // returns false and MP_UI_calcHistogram reports -1. The extra entry takes samples that bin
    // exactly to N.
    bool Allocate(int bins)
    {
        for (auto &a : h)
            a.reset(new (std::nothrow) int[static_cast<size_t>(bins) + 1]());
        scratch.reset(new (std::nothrow) int[static_cast<size_t>(bins) + 1]());
        return h[0] && h[1] && h[2] && h[3] && scratch;
    }
};

// A bin index kept inside the N + 1 entries; weights that sum above 1 (or are
// negative or not numbers) would otherwise count outside the arrays.
int ClampBin(int64_t bin, int bins)
{
    return static_cast<int>(std::clamp<int64_t>(bin, 0, bins));
}

int FloatBin(float v, int bins)
{
    // Example: 65535 with 20000 bins gives 19999.69, bin 19999; 0, negatives and NaN go to bin 0.
    const float bin = v / 65536.0f * static_cast<float>(bins);
    if (!(bin > 0.0f))
        return 0;
    return bin >= static_cast<float>(bins) ? bins : static_cast<int>(bin);
}

void CountSamples(const uint16_t *picture, int width, int height, int bins, SHistogramArrays &arrays)
{
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    MP_UI_GetLuminanzConvRGB(&lr, &lg, &lb);
    // Only every sx-th column of every sy-th row is counted, at most every fourth: a 3000-wide
    // picture uses every 20th column.
    const int sx = std::max(4, width / 150);
    const int sy = std::max(4, height / 150);
    const bool integer = bins <= HISTOGRAM_INTEGER_BINS;
    // The luminance weights as 8-bit fixed point for the integer path; luminance comes out on the
    // 16-bit scale before binning.
    const int64_t ilr = static_cast<int64_t>(lr * 256.0f);
    const int64_t ilg = static_cast<int64_t>(lg * 256.0f);
    const int64_t ilb = static_cast<int64_t>(lb * 256.0f);
    for (int y = 0; y < height; y += sy) {
        for (int x = 0; x < width; x += sx) {
            const uint16_t *px = picture + (static_cast<size_t>(y) * width + x) * 3;
            const int64_t R = px[0], G = px[1], B = px[2];
            if (integer) {
                // Example: R 65535 with 256 bins gives (65535 x 256) >> 16 = 255.
                ++arrays.h[HIST_RED][ClampBin((R * bins) >> 16, bins)];
                ++arrays.h[HIST_GREEN][ClampBin((G * bins) >> 16, bins)];
                ++arrays.h[HIST_BLUE][ClampBin((B * bins) >> 16, bins)];
                ++arrays.h[HIST_LUMINANCE][ClampBin((((R * ilr + G * ilg + B * ilb) >> 8) * bins) >> 16, bins)];
            } else {
                ++arrays.h[HIST_RED][FloatBin(static_cast<float>(R), bins)];
                ++arrays.h[HIST_GREEN][FloatBin(static_cast<float>(G), bins)];
                ++arrays.h[HIST_BLUE][FloatBin(static_cast<float>(B), bins)];
                const float lum = static_cast<float>(R) * lr + static_cast<float>(G) * lg + static_cast<float>(B) * lb;
                ++arrays.h[HIST_LUMINANCE][FloatBin(lum, bins)];
            }
        }
    }
}

// Box filter of 2r + 1 bins with clamped ends, scaled by 64.
void SmoothBins(int *h, int *scratch, int bins, int r)
{
    // Only entries 0..N - 1 are smoothed; entry N keeps its raw count.
    for (int i = 0; i < bins; ++i) {
        int64_t sum = 0;
        for (int k = -r; k <= r; ++k)
            sum += h[std::clamp(i + k, 0, bins - 1)];
        // Results go to scratch so every sum reads unsmoothed neighbours. Example with r 1: counts
        // 3, 6, 9 give 18 x 64 / 3 = 384 for the middle bin.
        scratch[i] = static_cast<int>(sum * HISTOGRAM_SMOOTH_SCALE / (2 * r + 1));
    }
    std::copy(scratch, scratch + bins, h);
}

void Accumulate(int *h, int bins)
{
    // Running sum over entries 0..N - 1, so each bin holds the count up to and including it.
    for (int i = 1; i < bins; ++i)
        h[i] += h[i - 1];
}

// The largest enabled value over the bins r + 1 .. N - r - 2; at least 1.
int HistogramMaximum(const SHistogramArrays &arrays, const bool enabled[HIST_COUNT], int bins, int r)
{
    // Example: 300 bins with r 2 search bins 3..296. When that span is empty the search falls back
    // to one bin or none, and m stays at least 1 so later divisions by it are defined.
    int first = r + 1;
    int end = bins - r - 1;
    if (first >= end)
        end = std::min(first + 1, bins);
    int m = 1;
    for (int k = 0; k < HIST_COUNT; ++k) {
        if (!enabled[k])
            continue;
        for (int i = first; i < end; ++i)
            m = std::max(m, arrays.h[k][i]);
    }
    return m;
}

// Dotted lines every fifth of the height and width; a spacing of 0 (below 5
// rows or bins) draws the first line only.
void DrawHistogramGrid(uint32_t *argb, int pitch, int bins, int rows)
{
    // Example: 100 rows give gy 20 and dotted lines on rows 99, 79, 59, 39 and 19, every second
    // pixel set.
    const int gy = static_cast<int>(static_cast<double>(rows) / 5.0);
    for (int row = rows - 1; row >= 0; row -= gy) {
        for (int x = 0; x < bins; x += 2)
            argb[static_cast<size_t>(row) * pitch + x] = HISTOGRAM_GRID;
        if (gy == 0)
            break;
    }
    const int gx = static_cast<int>(static_cast<double>(bins) / 5.0);
    for (int column = 0; column < bins; column += gx) {
        for (int y = 0; y < rows; y += 2)
            argb[static_cast<size_t>(y) * pitch + column] = HISTOGRAM_GRID;
        if (gx == 0)
            break;
    }
}

// (int)v for the heights of bars and curves; a bin far above the maximum
// (the end zones, cumulative sums) stays far outside instead of overflowing.
int TruncHeight(float v)
{
    constexpr float FAR_OUTSIDE = 1.0e9f;
    return static_cast<int>(std::clamp(v, -FAR_OUTSIDE, FAR_OUTSIDE));
}

float Scaled(int value, int m, int rows)
{
    return static_cast<float>(value) / static_cast<float>(m) * static_cast<float>(rows);
}

int BarTop(int value, int m, int rows)
{
    // Example: value 500, maximum 1000 and 100 rows give a top of 50.
    return rows - TruncHeight(Scaled(value, m, rows));
}

uint32_t AddToChannel(uint32_t pixel, int shift, int amount)
{
    // Adds to one byte and saturates at 255, e.g. 0xF0 plus 0x20 gives 0xFF; the other bytes stay.
    const int c = std::min(255, static_cast<int>((pixel >> shift) & 0xFFu) + amount);
    return (pixel & ~(0xFFu << shift)) | (static_cast<uint32_t>(c) << shift);
}

void FillHistogramColumns(uint32_t *argb, int pitch, int bins, int rows, const SHistogramArrays &arrays,
                          const bool enabled[HIST_COUNT], int m)
{
    static const int channelShift[3] = {16, 8, 0};
    for (int i = 0; i < bins; ++i) {
        // gi ramps from 0 at the first bin towards 255 at the last, tinting each column by its
        // position.
        const int gi = static_cast<int>(static_cast<float>(i) / static_cast<float>(bins) * 255.0f);
        int top[HIST_COUNT];
        int highest = rows;
        for (int k = 0; k < HIST_COUNT; ++k) {
            // A disabled channel gets top = rows, an empty bar; bars taller than the area give
            // negative tops, clipped below.
            top[k] = enabled[k] ? BarTop(arrays.h[k][i], m, rows) : rows;
            highest = std::min(highest, top[k]);
        }
        highest = std::max(highest, 0);
        const int lumTop = std::max(top[HIST_LUMINANCE], 0);
        // Between the highest bar and the luminance top each colour channel adds gi where the row
        // lies below that channel's top, so overlapping colour bars mix over the background.
        for (int y = highest; y < lumTop; ++y) {
            uint32_t &pixel = argb[static_cast<size_t>(y) * pitch + i];
            for (int k = HIST_RED; k <= HIST_BLUE; ++k)
                if (enabled[k] && top[k] < y)
                    pixel = AddToChannel(pixel, channelShift[k], gi);
        }
        // Below the luminance top the column is overwritten with grey gi; with luminance disabled
        // lumTop is rows and nothing is written here.
        for (int y = lumTop; y < rows; ++y)
            argb[static_cast<size_t>(y) * pitch + i] = Grey(gi);
    }
}

void DrawHistogramCurves(uint32_t *argb, int pitch, int bins, int rows, const SHistogramArrays &arrays,
                         const bool enabled[HIST_COUNT], int m)
{
    static const int curveColor[HIST_COUNT][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Subtracting 0.9 before truncation puts the curve on the bar's top row or one row below it:
    // 50.0 gives 49, 50.95 gives 50.
    auto curveY = [&](int value) { return static_cast<float>(rows - TruncHeight(Scaled(value, m, rows) - 0.9f)); };
    // Each segment joins bins j and j + 1; luminance is drawn last of the four, over the colours.
    for (int j = 0; j + 1 < bins; ++j) {
        for (int k = 0; k < HIST_COUNT; ++k) {
            if (!enabled[k])
                continue;
            MP_lineToArgbPitchBuffer(argb, pitch, bins, rows, curveColor[k][0], curveColor[k][1], curveColor[k][2],
                                     static_cast<float>(j), curveY(arrays.h[k][j]), static_cast<float>(j + 1),
                                     curveY(arrays.h[k][j + 1]));
        }
    }
}

// ---- Curves, shapes and colour scales ---------------------------------------------

constexpr uint32_t DIAGRAM_BACKGROUND = 0xFF2E2E2Eu;
constexpr uint32_t SIGMOID_GRID = 0xFF808080u;
constexpr uint32_t DIAGRAM_WHITE = 0xFFFFFFFFu;

bool Paintable(int width, int height, int pitch)
{
    // A pitch of at least width keeps rows from overlapping.
    return width > 0 && height > 0 && pitch >= width;
}

uint32_t *Row(uint32_t *argb, int pitch, int y)
{
    return argb + static_cast<size_t>(y) * pitch;
}

void FillAll(uint32_t *argb, int width, int height, int pitch, uint32_t color)
{
    for (int y = 0; y < height; ++y)
        std::fill_n(Row(argb, pitch, y), width, color);
}

// Rows first .. height - 1 of column x; a first row above the top starts at 0.
template <typename Put> void FillColumnFrom(int first, int height, Put put)
{
    // put receives the row only; callers capture the column.
    for (int y = std::max(first, 0); y < height; ++y)
        put(y);
}

// (int)v for row and column positions that a hostile parameter can push far
// outside (or make NaN, which counts as outside at the far end).
int TruncPosition(float v, int outside)
{
    if (!(v > -1.0e9f && v < 1.0e9f))
        return outside;
    return static_cast<int>(v);
}

uint16_t *Pixel16(uint16_t *rgb, int pitch, int x, int y)
{
    return rgb + (static_cast<size_t>(y) * pitch + x) * 3;
}

void Put16(uint16_t *rgb, int pitch, int x, int y, uint16_t v)
{
    uint16_t *px = Pixel16(rgb, pitch, x, y);
    px[0] = px[1] = px[2] = v;
}

// Top row of column i of the latitude curve: (int)((1 - (i / W)^e) x H).
int LatitudeTop(int i, int width, int height, float exponent)
{
    // Example: i = W / 2 with exponent 2 gives 1 - 0.25 = 0.75, so with H 100 the column fills
    // rows 75..99. NaN or a huge value gives height, an empty column.
    const float f = static_cast<float>(i) / static_cast<float>(width);
    return TruncPosition((1.0f - std::pow(f, exponent)) * static_cast<float>(height), height);
}

// Calls put(column, row, column / width) for every pixel under the latitude curve.
template <typename Put> void FillUnderLatitude(int width, int height, float exponent, Put put)
{
    for (int i = 0; i < width; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(width);
        FillColumnFrom(LatitudeTop(i, width, height, exponent), height, [&](int row) { put(i, row, f); });
    }
}

// Half width in pixels of the superellipse's row i, limited to half the width.
int SuperquadricHalfWidth(int i, int width, int height, float exponent)
{
    const int half = height / 2;
    // u is the row's distance from the middle row as a fraction of half the height.
    const float u = half > 0 ? static_cast<float>(std::abs(i - half)) / static_cast<float>(half) : 0.0f;
    const double e = exponent;
    // Example: exponent 1 gives sqrt(1 - u^2), a circle: row 20 of 100 has u 0.6, h 0.8 and, at
    // width 100, a half width of 40. A NaN result becomes 0 and h is capped at 1 so the span fits
    // the row.
    double h = std::pow(1.0 - std::pow(static_cast<double>(u), 2.0 / e), e / 2.0);
    if (!(h >= 0.0))
        h = 0.0;
    h = std::min(h, 1.0);
    return static_cast<int>(h * 0.5 * width);
}

int ByteOf(float c)
{
    const float v = 255.0f * c;
    // Clamps to 0..255; NaN gives 0.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<int>(v);
}

uint32_t OpaqueRgb(float r, float g, float b)
{
    return 0xFF000000u | static_cast<uint32_t>(ByteOf(r) << 16 | ByteOf(g) << 8 | ByteOf(b));
}

// The marker column of the temperature scale: (int)(W x position), a
// truncation below 0 of a non-negative position counts 0, at most W - 1;
// a negative position (or NaN) has no column on the scale.
int TemperatureMarkerColumn(int width, float position)
{
    const float c = static_cast<float>(width) * position;
    // Example: width 200 and position 0.3 give column 60; position 1 gives 200, capped to 199. The
    // fallback -width - 3 keeps c + 2 below 0, so no marker column reaches the scale.
    if (!(position >= 0.0f))
        return TruncPosition(c, -width - 3);
    return std::min(TruncPosition(c, width - 1), width - 1);
}

} // namespace

int MP_UI_paintStyleColorSelect(int *buffer, int width, int height, int pitch, int bright, float x, float y)
{
    if (!buffer || height <= 0 || width <= 0 || pitch < width)
        return FIELD_OUTSIDE_COLOR;
    // The marker's cells are found first so the colour under it can be picked while the field is
    // filled.
    const int mx = MarkerCell(x, width);
    const int my = MarkerCell(y, height);
    int picked = FIELD_OUTSIDE_COLOR;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    for (int row = 0; row < height; ++row) {
        int *line = buffer + static_cast<size_t>(row) * pitch;
        for (int column = 0; column < width; ++column) {
            const SFieldColor c = FieldColor(static_cast<float>(column), w, static_cast<float>(row), h, bright != 0);
            const int rgb = (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
            line[column] = static_cast<int>(0xFF000000u | static_cast<uint32_t>(rgb));
            // picked is the field colour without alpha, read before the marker covers it.
            if (column == mx && row == my)
                picked = rgb;
        }
    }
    // The marker is painted last, over the field.
    PaintMarker(buffer, width, height, pitch, mx, my);
    return picked;
}

void MP_UI_getStyleColorSelectPos(int columns, int rows, int color, int bright, float *x, float *y)
{
    if (!x || !y)
        return;
    // Target channels are divided by 256 and compared with FieldColor's values before byte
    // scaling.
    const float targetR = static_cast<float>((color >> 16) & 0xFF) / 256.0f;
    const float targetG = static_cast<float>((color >> 8) & 0xFF) / 256.0f;
    const float targetB = static_cast<float>(color & 0xFF) / 256.0f;
    // Any distance is below 100, so the first cell becomes the best; ties keep the earlier cell.
    // With no columns or rows the answer stays at the centre, 0.5, 0.5.
    float bestDistance = 100.0f;
    float bestX = 0.5f;
    float bestY = 0.5f;
    if (columns > 0) {
        const float w = static_cast<float>(columns);
        const float h = static_cast<float>(rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const SFieldColor c = FieldColor(static_cast<float>(column), w, static_cast<float>(row), h, bright != 0);
                const float distance = std::fabs(c.r - targetR) + std::fabs(c.g - targetG) + std::fabs(c.b - targetB);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    bestX = static_cast<float>(column) / w;
                    bestY = static_cast<float>(row) / h;
                }
            }
        }
    }
    *x = bestX;
    *y = bestY;
}

int MP_UI_calcHistogram(const uint16_t *picture, uint32_t *argb, int pitch, int width, int height, int bins,
                        int rows, bool luminance, bool red, bool green, bool blue, bool cumulative)
{
    // -2 for a null buffer, 0 without drawing for no bins or rows, -1 when allocation fails,
    // otherwise 0. The drawn area is bins columns by rows rows; width and height are the picture's
    // size.
    if (!picture || !argb)
        return -2;
    if (bins < 1 || rows < 1)
        return 0;
    // Example: 256 bins give r 1, 600 bins give r 4.
    const int r = bins < HISTOGRAM_SMOOTH_FROM_BINS ? 0 : std::max(1, bins / 150);
    SHistogramArrays arrays;
    if (!arrays.Allocate(bins))
        return -1;
    CountSamples(picture, width, height, bins, arrays);
    // Smoothing runs before accumulation, and the maximum is taken after both.
    for (auto &h : arrays.h) {
        if (r > 0)
            SmoothBins(h.get(), arrays.scratch.get(), bins, r);
        if (cumulative)
            Accumulate(h.get(), bins);
    }
    const bool enabled[HIST_COUNT] = {red, green, blue, luminance};
    const int m = HistogramMaximum(arrays, enabled, bins, r);

    // Layers follow in order: background, grid, filled columns, curves, each over the last.
    for (int y = 0; y < rows; ++y)
        std::fill_n(argb + static_cast<size_t>(y) * pitch, bins, HISTOGRAM_BACKGROUND);
    DrawHistogramGrid(argb, pitch, bins, rows);
    FillHistogramColumns(argb, pitch, bins, rows, arrays, enabled, m);
    DrawHistogramCurves(argb, pitch, bins, rows, arrays, enabled, m);
    return 0;
}

int MP_lineToArgbPitchBuffer(uint32_t *argb, int pitch, int width, int height, int red, int green, int blue,
                             float x0, float y0, float x1, float y1)
{
    if (!argb)
        return -2;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    float length = std::sqrt(dx * dx + dy * dy);
    // One step per pixel of length; a zero or NaN length still samples once at the start point.
    int steps = static_cast<int>(length);
    if (!(length > 0.0f)) {
        length = 1.0f;
        steps = 1;
    }
    // No more steps than the buffer's height are taken.
    steps = std::min(steps, height);
    const uint32_t color = 0xFF000000u + static_cast<uint32_t>(red * 65536 + green * 256 + blue);
    for (int i = 0; i < steps; ++i) {
        // Samples sit at 0.5, 1.5, 2.5 ... pixels along the line.
        const float t = static_cast<float>(i) + 0.5f;
        const float px = x0 + t * dx / length;
        const float py = y0 + t * dy / length;
        // This test rejects far-out and NaN positions before the int conversion; positions in (-1,
        // 0) truncate to 0 and land on the first row or column.
        if (!(px > -1.0f && px < static_cast<float>(width) && py > -1.0f && py < static_cast<float>(height)))
            continue;
        const int x = static_cast<int>(px);
        const int y = static_cast<int>(py);
        if (x >= 0 && x < width && y >= 0 && y < height)
            argb[static_cast<size_t>(y) * pitch + x] = color;
    }
    return 0;
}

int MP_UI_argb_paintHDRsigmoidCurve(uint32_t *argb, int width, int height, int pitch, float x)
{
    if (!argb)
        return -2;
    if (!Paintable(width, height, pitch))
        return 0;
    float k = 0.0f, m = 0.0f, lo = 0.0f, hi = 0.0f;
    // k, m, lo and hi come from MP_calcHDRSigmoidCoefficients for x; the curve 1 / (1 + m e^(-kt))
    // is mapped from lo..hi onto the height.
    MP_calcHDRSigmoidCoefficients(&k, &m, &lo, &hi, x);
    FillAll(argb, width, height, pitch, 0xFF000000u + static_cast<uint32_t>(MP_UI_GetBackgroundColor()));
    const float w1 = static_cast<float>(width - 1);
    const float h1 = static_cast<float>(height - 1);
    for (int i = 0; i <= 4; ++i) {
        // Five dotted grid lines at quarters: height 100 gives rows 99, 74, 49, 24 and 0, and
        // columns follow the same way.
        const int row = static_cast<int>(h1 - static_cast<float>(i) * h1 * 0.25f);
        for (int col = 0; col < width; col += 2)
            Row(argb, pitch, row)[col] = SIGMOID_GRID;
        const int column = static_cast<int>(static_cast<float>(i) * w1 * 0.25f);
        for (int y = 0; y < height; y += 2)
            Row(argb, pitch, y)[column] = SIGMOID_GRID;
    }
    for (int j = 0; j < width; ++j) {
        // One column has no span to spread t over: it shows the middle.
        const float t = width > 1 ? static_cast<float>(j) / w1 * 10.0f - 5.0f : 0.0f;
        // t spans -5..5 across the columns; at t 0, v is 1 / (1 + m).
        const float v = 1.0f / (1.0f + m * MP_exp(-k * t));
        const float y = (v - lo) / (hi - lo) * static_cast<float>(height);
        const int g = static_cast<int>(static_cast<float>(j) / static_cast<float>(width) * 255.0f);
        // A NaN or huge height makes TruncPosition give 0, so that column shows only the
        // background.
        FillColumnFrom(height - TruncPosition(y, 0), height, [&](int row) { Row(argb, pitch, row)[j] = Grey(g); });
    }
    return 0;
}

int MP_UI_argb_paintOptimizeLatitudeExponent(uint32_t *argb, int width, int height, int pitch, float exponent)
{
    if (!argb)
        return -2;
    if (!Paintable(width, height, pitch))
        return 0;
    FillAll(argb, width, height, pitch, DIAGRAM_BACKGROUND);
    // Each pixel under the curve is a grey set by its column's position across the width.
    FillUnderLatitude(width, height, exponent, [&](int i, int row, float f) {
        Row(argb, pitch, row)[i] = Grey(static_cast<int>(f * 255.0f));
    });
    return 0;
}

int MP_UI_paintOptimizeLatitudeExponent(uint16_t *rgb, int width, int height, int pitch, float exponent)
{
    if (!rgb)
        return -2;
    if (!Paintable(width, height, pitch))
        return 0;
    // Only pixels under the curve are written, as a 16-bit grey ramp; the rest of the buffer is
    // left as it is.
    FillUnderLatitude(width, height, exponent, [&](int i, int row, float f) {
        Put16(rgb, pitch, i, row, static_cast<uint16_t>(f * 65535.0f));
    });
    return 0;
}

int MP_UI_argb_paintSuperquadricKernel(uint32_t *argb, int width, int height, int pitch, float exponent)
{
    if (!argb)
        return -2;
    if (!Paintable(width, height, pitch))
        return 0;
    FillAll(argb, width, height, pitch, DIAGRAM_BACKGROUND);
    const int cx = width / 2;
    for (int i = 0; i < height; ++i) {
        // hw never exceeds width / 2 truncated, so cx - hw .. cx + hw - 1 stays within the row.
        const int hw = SuperquadricHalfWidth(i, width, height, exponent);
        std::fill(Row(argb, pitch, i) + cx - hw, Row(argb, pitch, i) + cx + hw, DIAGRAM_WHITE);
        // The centre column is white in every row, even where hw is 0.
        Row(argb, pitch, i)[cx] = DIAGRAM_WHITE;
    }
    // The middle row is drawn as an axis over width - 1 pixels.
    std::fill_n(Row(argb, pitch, height / 2), width - 1, DIAGRAM_WHITE);
    return 0;
}

int MP_UI_paintSuperquadricKernel(uint16_t *rgb, int width, int height, int pitch, float exponent)
{
    if (!rgb)
        return -2;
    if (!Paintable(width, height, pitch))
        return 0;
    const int cx = width / 2;
    for (int i = 0; i < height; ++i) {
        const int hw = SuperquadricHalfWidth(i, width, height, exponent);
        // Unlike the ARGB version, no background, centre column or axis is drawn.
        for (int x = cx - hw; x < cx + hw; ++x)
            Put16(rgb, pitch, x, i, 65535);
    }
    return 0;
}

namespace {

// Every pixel of the disc through color(r, g, b).
template <typename Color> int PaintDisc(uint32_t *argb, int width, int height, int pitch, Color color)
{
    if (!argb)
        return -2;
    if (!Paintable(width, height, pitch))
        return 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float r = 0.0f, g = 0.0f, b = 0.0f;
            // MP_UI_PostoRGB gives the disc colour at the pixel's relative position.
            MP_UI_PostoRGB(&r, &g, &b, static_cast<float>(x) / static_cast<float>(width),
                           static_cast<float>(y) / static_cast<float>(height));
            Row(argb, pitch, y)[x] = color(r, g, b);
        }
    }
    return 0;
}

} // namespace

int MP_UI_argb_paintColorCircle(uint32_t *argb, int width, int height, int pitch)
{
    return PaintDisc(argb, width, height, pitch, [](float r, float g, float b) { return OpaqueRgb(r, g, b); });
}

int MP_UI_argb_paintColorCircleGreyscale(uint32_t *argb, int width, int height, int pitch, float wr, float wg,
                                         float wb)
{
    return PaintDisc(argb, width, height, pitch, [&](float r, float g, float b) {
        // The caller's weights mix the three channels into one grey byte, clamped to 0..255.
        return Grey(ByteOf(wr * r + wg * g + wb * b));
    });
}

float MP_UI_paintColorTemperatur(uint32_t *argb, int width, int height, int pitch, float lowest, float highest,
                                 float position)
{
    if (!argb)
        return -2.0f;
    // Example: lowest 2000, highest 10000 and position 0.5 give 6000; it is returned even when
    // nothing can be painted, while a null buffer gives -2.
    const float temperature = (highest - lowest) * position + lowest;
    if (!Paintable(width, height, pitch))
        return temperature;
    const int c = TemperatureMarkerColumn(width, position);
    uint32_t *first = Row(argb, pitch, 0);
    for (int x = 0; x < width; ++x) {
        // Each column's temperature runs linearly from lowest at column 0.
        const float t = static_cast<float>(x) / static_cast<float>(width) * (highest - lowest) + lowest;
        float ch[3] = {0.0f, 0.0f, 0.0f};
        MP_UI_GetRGBFromTemperatur(&ch[0], &ch[1], &ch[2], t);
        for (float &v : ch) {
            // The marker column is inverted, the two columns left of it blend towards 0.7 and the
            // two right towards 0.3: a channel of 0.5 becomes 0.6 and 0.4.
            if (x == c)
                v = 1.0f - v;
            else if (x == c - 2 || x == c - 1)
                v = (v + 0.7f) * 0.5f;
            else if (x == c + 1 || x == c + 2)
                v = (v + 0.3f) * 0.5f;
        }
        first[x] = OpaqueRgb(ch[0], ch[1], ch[2]);
    }
    // Only the first row is computed; the other rows are copies of it.
    for (int y = 1; y < height; ++y)
        std::copy_n(first, width, Row(argb, pitch, y));
    return temperature;
}

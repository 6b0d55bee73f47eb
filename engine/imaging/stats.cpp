// Luminance weights and picture statistics.

#include "engine/imaging/stats.h"

#include "engine/MP_calc.h"
#include "engine/MP_hdrdata.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// Starts with the type 2 weights. Every weighted luminance in this file reads them, and only the
// two setters change them.
float MP_LuminanzConv[3] = {0.2125f, 0.7154f, 0.0721f};

// Only MP_UI_calcHDRDynamik reads these here, and nothing in this file writes them.
float EVmin = 0.0f;
float EVmax = 0.0f;
float EVmin2 = 0.0f;

namespace {

// Row type - 1 holds the weights of types 1, 2 and 3; each row sums to 1.
constexpr float kLuminanceTypes[3][3] = {
    {0.3333f, 0.3334f, 0.3333f},
    {0.2125f, 0.7154f, 0.0721f},
    {0.299f, 0.587f, 0.114f},
};

// The 14-bit luminance of white, 65535 x 16384, is the scale of the extremes.
constexpr double kScale14 = 1073725440.0;
// Unweighted R + G + B of white.
constexpr double kScaleSum = 196605.0;
// Starting integer minimum, above any luminance under the default weights (at most 16383 x 65535 =
// 1073659905). A picture without pixels reports it divided by the scale, which is about 2.0.
constexpr int64_t kNoMinimum = 2147483647;
// Float counterpart, returned by MP_GetMinLuminance when there is no picture or no pixel.
constexpr float kFloatNoMinimum = 100000000.0f;
constexpr int kSampleStep = 4;

// A float size or weight as an integer without undefined behaviour: NaN gives
// 0 and values beyond the int range are held at its ends.
int64_t truncateToInt(float v)
{
    // NaN is the only value that is not equal to itself.
    if (!(v == v))
        return 0;
    // As a float, 2147483647.0f rounds up to 2^31, so this test catches every value the cast could
    // not hold.
    if (v >= 2147483647.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int64_t>(v);
}

// Picture sides arrive as floats; anything not positive counts as no pixels.
int pictureSide(float v)
{
    const int64_t side = truncateToInt(v);
    return side > 0 ? static_cast<int>(side) : 0;
}

struct IntWeights
{
    int64_t r;
    int64_t g;
    int64_t b;
};

// The weights scaled by 256 (8-bit form) or 16384 (14-bit form), truncated.
IntWeights integerWeights(float scale)
{
    // With the default weights, scale 256 gives 54, 183, 18 (sum 255) and scale 16384 gives 3481,
    // 11721, 1181 (sum 16383), so white stays just below the scale.
    return {truncateToInt(MP_LuminanzConv[0] * scale), truncateToInt(MP_LuminanzConv[1] * scale),
            truncateToInt(MP_LuminanzConv[2] * scale)};
}

int64_t weighted(const IntWeights &k, const uint16_t *px)
{
    // Computed in int64, so the sum of the three products cannot overflow an int even when weights
    // are large.
    return k.r * px[0] + k.g * px[1] + k.b * px[2];
}

float floatLuminance(const uint16_t *px)
{
    return (MP_LuminanzConv[0] * px[0] + MP_LuminanzConv[1] * px[1] + MP_LuminanzConv[2] * px[2])
           * MP_INV65535;
}

const uint16_t *pixelAt(const uint16_t *picture, int width, int x, int y)
{
    // The offset is built in 64 bits so that y x width x 3 cannot overflow an int on large
    // pictures.
    return picture + (static_cast<int64_t>(y) * width + x) * 3;
}

// Divisor of the sampled averages: (h div 4) x (w div 4). Pictures under 4
// pixels in a direction have none, so they divide by the samples they have.
float sampledDivisor(int width, int height, int64_t samples)
{
    // An 8x8 picture has 2 x 2 cells and 4 samples. A 3x3 picture has no cell and divides by its
    // single sample.
    const int64_t cells = static_cast<int64_t>(height / kSampleStep) * (width / kSampleStep);
    return static_cast<float>(cells > 0 ? cells : samples);
}

// Visits every pixel of the picture, row by row.
template <typename Visit>
void forEveryPixel(const uint16_t *picture, int width, int height, Visit visit)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            visit(pixelAt(picture, width, x, y));
}

// Running extremes of integer luminances, turned into 0..1 by a scale.
struct IntExtremes
{
    // lo starts high and hi at 0, so the first folded value replaces both. Results stay in integer
    // units until write divides them by the scale.
    int64_t lo = kNoMinimum;
    int64_t hi = 0;

    void foldMin(int64_t v) { lo = v < lo ? v : lo; }
    void foldMax(int64_t v) { hi = v > hi ? v : hi; }
    void write(float *min, float *max, double scale) const
    {
        if (min)
            *min = static_cast<float>(lo / scale);
        if (max)
            *max = static_cast<float>(hi / scale);
    }
};

// Extremes of the 14-bit luminance over the luminances that pass the filters.
template <typename MinFilter, typename MaxFilter>
IntExtremes luminanceExtremes14(const uint16_t *picture, float w, float h, MinFilter takeMin,
                                MaxFilter takeMax)
{
    IntExtremes ex;
    if (!picture)
        return ex;
    const IntWeights k = integerWeights(16384.0f);
    // Float sides are truncated. A side that is not above 0 skips the loop and leaves the starting
    // extremes.
    forEveryPixel(picture, pictureSide(w), pictureSide(h), [&](const uint16_t *px) {
        const int64_t lum = weighted(k, px);
        if (takeMin(lum))
            ex.foldMin(lum);
        if (takeMax(lum))
            ex.foldMax(lum);
    });
    return ex;
}

const auto kAlways = [](int64_t) { return true; };

// The extremes of the rows of a band, one slot per row, so that bands need
// no numbering; folded in any order they give the same integers.
struct RowExtremesArgs
{
    const uint16_t *m_pPicture;
    int m_iWidth;
    IntWeights m_Weights;
    IntExtremes *m_pRows;
};

void rowExtremesBand(TaskFuncParams params)
{
    // Each call fills only the slots of its own rows, y0 to y1 - 1, so no two calls write the same
    // element and the row vector needs no lock. The picture itself is only read.
    const RowExtremesArgs &a = *static_cast<const RowExtremesArgs *>(params.shared);
    for (int y = params.y0; y < params.y1; ++y) {
        IntExtremes ex;
        const uint16_t *px = pixelAt(a.m_pPicture, a.m_iWidth, 0, y);
        // Steps the pointer by 3 values per pixel instead of recomputing pixelAt.
        for (int x = 0; x < a.m_iWidth; ++x, px += 3) {
            const int64_t lum = weighted(a.m_Weights, px);
            ex.foldMin(lum);
            ex.foldMax(lum);
        }
        a.m_pRows[y] = ex;
    }
}

float floatPictureLuminance(const float *px)
{
    return MP_LuminanzConv[0] * px[0] + MP_LuminanzConv[1] * px[1] + MP_LuminanzConv[2] * px[2];
}

// Channel factor of the temperature formula: limited to 0..255, as 0..1,
// squared in double precision.
float temperatureFactor(float v)
{
    // For example, 127.5 gives 0.5 and a factor of 0.25, while 300 is held at 255 and gives 1.
    const float f = MP_clamp(v, 0.0f, 255.0f) / 255.0f;
    return static_cast<float>(static_cast<double>(f) * f);
}

float squared(float v)
{
    return static_cast<float>(static_cast<double>(v) * v);
}

void writeIf(float *target, float value)
{
    if (target)
        *target = value;
}

} // namespace

// ---------------------------------------------------------------------------
// Weights
// ---------------------------------------------------------------------------

// Running kernels read the weights: a change waits for the running operation.
void MP_UI_SetLuminanzConv(int type)
{
    // The range check comes before the lock, so an unknown type never waits for it.
    if (type < 1 || type > 3)
        return;
    MP_EngineLock lock;
    for (int c = 0; c < 3; ++c)
        MP_LuminanzConv[c] = kLuminanceTypes[type - 1][c];
}

void MP_UI_SetLuminanzConvRGB(float r, float g, float b)
{
    // For example, 2, 1, 1 become 0.5, 0.25, 0.25. A sum of 0 or below stores the values
    // unchanged.
    const float s = r + g + b;
    if (s > 0.0f) {
        r /= s;
        g /= s;
        b /= s;
    }
    MP_EngineLock lock;
    MP_LuminanzConv[0] = r;
    MP_LuminanzConv[1] = g;
    MP_LuminanzConv[2] = b;
}

void MP_UI_GetLuminanzConvRGB(float *r, float *g, float *b)
{
    writeIf(r, MP_LuminanzConv[0]);
    writeIf(g, MP_LuminanzConv[1]);
    writeIf(b, MP_LuminanzConv[2]);
}

void MP_UI_GetLuminanzConvFromType(int type, float *r, float *g, float *b)
{
    if (type < 1 || type > 3)
        return;
    writeIf(r, kLuminanceTypes[type - 1][0]);
    writeIf(g, kLuminanceTypes[type - 1][1]);
    writeIf(b, kLuminanceTypes[type - 1][2]);
}

// ---------------------------------------------------------------------------
// Averages and extremes
// ---------------------------------------------------------------------------

float MP_UI_GetAverageLuminance(const uint16_t *picture, float w, float h)
{
    if (!picture)
        return 0.0f;
    const int width = pictureSide(w);
    const int height = pictureSide(h);
    const IntWeights k = integerWeights(256.0f);
    float sum = 0.0f;
    int64_t samples = 0;
    // Each sample's weighted sum, shifted right by 8, is on the 16-bit scale: white gives 255 x
    // 65535 >> 8 = 65279 with the default weights. Row sums stay integer and are scaled by 1/65536
    // once per row, which limits float rounding.
    for (int y = 0; y < height; y += kSampleStep) {
        int64_t rowSum = 0;
        for (int x = 0; x < width; x += kSampleStep, ++samples)
            rowSum += weighted(k, pixelAt(picture, width, x, y)) >> 8;
        sum += static_cast<float>(rowSum) * (1.0f / 65536.0f);
    }
    if (samples == 0)
        return 0.0f;
    return MP_clamp(sum / sampledDivisor(width, height, samples), 0.0f, 1.0f);
}

float MP_UI_GetAverageLuminanceFull(const uint16_t *picture, float w, float h)
{
    if (!picture)
        return 0.0f;
    const int width = pictureSide(w);
    const int height = pictureSide(h);
    // The product is taken in 64 bits so that large sides cannot overflow before the zero test.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (pixels == 0)
        return 0.0f;
    float sum = 0.0f;
    forEveryPixel(picture, width, height, [&](const uint16_t *px) { sum += floatLuminance(px); });
    return MP_clamp(sum / static_cast<float>(pixels), 0.0f, 1.0f);
}

void MP_UI_GetMinMaxLuminance(const uint16_t *picture, float *min, float *max, float w, float h)
{
    luminanceExtremes14(picture, w, h, kAlways, kAlways).write(min, max, kScale14);
}

void MP_MT_GetMinMaxLuminance(const uint16_t *picture, float *min, float *max, int width, int height)
{
    IntExtremes ex;
    if (picture && width > 0 && height > 0) {
        std::vector<IntExtremes> rows(static_cast<size_t>(height));
        RowExtremesArgs args{picture, width, integerWeights(16384.0f), rows.data()};
        TaskFuncParams params;
        params.shared = &args;
        // Every band finishes before the rows are folded. Integer min and max do not depend on
        // order, so the result equals MP_UI_GetMinMaxLuminance for the same integer sides. At
        // least one thread is requested, even when the ideal count is 0 or below.
        MP_RunEveryBand(rowExtremesBand, params, height, std::max(1, MP_idealThreadCount));
        for (const IntExtremes &row : rows) {
            ex.foldMin(row.lo);
            ex.foldMax(row.hi);
        }
    }
    ex.write(min, max, kScale14);
}

void MP_UI_GetMinMaxLuminanceNoBlack(const uint16_t *picture, float *min, float *max, float w,
                                     float h)
{
    // The minimum skips pure black, so an all-black picture reports the starting minimum (about
    // 2.0) and a max of 0.
    luminanceExtremes14(
        picture, w, h, [](int64_t lum) { return lum > 0; }, kAlways)
        .write(min, max, kScale14);
}

void MP_UI_GetMinMaxLuminancePercent(const uint16_t *picture, float *min, float *max, float a,
                                     float w, float h)
{
    // a = 0.01 gives lo of about 10737254 and hi of about 1062988185. Luminances below lo cannot
    // set the minimum, and those above hi cannot set the maximum; a = 0 lets every value through.
    const int64_t lo = truncateToInt(a * 16384.0f * 65535.0f);
    const int64_t hi = truncateToInt((1.0f - a) * 16384.0f * 65535.0f);
    luminanceExtremes14(
        picture, w, h, [lo](int64_t lum) { return lum >= lo; },
        [hi](int64_t lum) { return lum <= hi; })
        .write(min, max, kScale14);
}

void MP_UI_EstimateMinMaxLuminance(const uint16_t *picture, float *min, float *max, float w,
                                   float h)
{
    IntExtremes ex;
    if (picture) {
        forEveryPixel(picture, pictureSide(w), pictureSide(h), [&](const uint16_t *px) {
            // The sum is unweighted, so white gives 196605 and write maps it to exactly 1.
            const int64_t sum = static_cast<int64_t>(px[0]) + px[1] + px[2];
            ex.foldMin(sum);
            ex.foldMax(sum);
        });
    }
    ex.write(min, max, kScaleSum);
}

float MP_UI_GetAverageLuminanceDistance(const uint16_t *picture, float w, float h, float mean)
{
    if (!picture)
        return 0.0f;
    const int width = pictureSide(w);
    const int height = pictureSide(h);
    float sum = 0.0f;
    int64_t samples = 0;
    for (int y = 0; y < height; y += kSampleStep) {
        for (int x = 0; x < width; x += kSampleStep, ++samples) {
            // The distance is in 0..1 units because floatLuminance already multiplies by
            // MP_INV65535.
            const float d = mean - floatLuminance(pixelAt(picture, width, x, y));
            sum += d * d;
        }
    }
    if (samples == 0)
        return 0.0f;
    return MP_sqrt(sum / sampledDivisor(width, height, samples));
}

float MP_GetMinLuminance(const float *picture, float w, float h)
{
    float lo = kFloatNoMinimum;
    if (!picture)
        return lo;
    // Values are not normalised; the extremes stay in the picture's own float units.
    const int64_t pixels = static_cast<int64_t>(pictureSide(w)) * pictureSide(h);
    for (int64_t i = 0; i < pixels; ++i) {
        const float lum = floatPictureLuminance(picture + i * 3);
        lo = lum < lo ? lum : lo;
    }
    return lo;
}

float MP_GetMaxLuminance(const float *picture, float w, float h)
{
    float hi = 0.0f;
    if (!picture)
        return hi;
    const int64_t pixels = static_cast<int64_t>(pictureSide(w)) * pictureSide(h);
    for (int64_t i = 0; i < pixels; ++i) {
        const float lum = floatPictureLuminance(picture + i * 3);
        hi = lum > hi ? lum : hi;
    }
    return hi;
}

// ---------------------------------------------------------------------------
// White values and colour temperature
// ---------------------------------------------------------------------------

void MP_UI_GetWhiteValue(const uint16_t *picture, float *r, float *g, float *b, float temperature,
                         float w, float h)
{
    // A NaN temperature fails this test and takes the picture path.
    if (temperature >= 0.0f) {
        MP_UI_GetRGBFromTemperatur(r, g, b, temperature);
        return;
    }
    float wr = 1.0f;
    float wg = 1.0f;
    float wb = 1.0f;
    MP_GetWhiteValueFromPicture(picture, &wr, &wg, &wb, w, h);
    // The picture means are squared here to match the squared factors that the temperature path
    // returns.
    writeIf(r, squared(wr));
    writeIf(g, squared(wg));
    writeIf(b, squared(wb));
}

void MP_GetWhiteValueFromPicture(const uint16_t *picture, float *r, float *g, float *b, float w,
                                 float h)
{
    const int width = pictureSide(w);
    const int height = pictureSide(h);
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int64_t samples = 0;
    if (picture) {
        // Channel sums stay integer within a row and are added to the float totals once per row.
        for (int y = 0; y < height; y += kSampleStep) {
            int64_t rowSum[3] = {0, 0, 0};
            for (int x = 0; x < width; x += kSampleStep, ++samples) {
                const uint16_t *px = pixelAt(picture, width, x, y);
                for (int c = 0; c < 3; ++c)
                    rowSum[c] += px[c];
            }
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<float>(rowSum[c]);
        }
    }
    // Without samples the mean is undefined; neutral white keeps a white
    // balance built on it harmless.
    float mean[3] = {1.0f, 1.0f, 1.0f};
    if (samples > 0) {
        for (int c = 0; c < 3; ++c)
            mean[c] = sum[c] * MP_INV65535 / static_cast<float>(samples);
    }
    writeIf(r, mean[0]);
    writeIf(g, mean[1]);
    writeIf(b, mean[2]);
}

void MP_UI_GetRGBFromTemperatur(float *r, float *g, float *b, float kelvin)
{
    const float a = static_cast<float>(std::pow(static_cast<double>(kelvin), -1.5));
    const float l = MP_log(kelvin);
    // Red switches formula at 800 K and green above 6500 K. At 10000 K, a = 1e-6, so red = 204.1
    // and green = 219.2, which temperatureFactor turns into about 0.641 and 0.739.
    const float red = kelvin >= 800.0f ? 56100000.0f * a + 148.0f : 36.09f * l - 2204.0f;
    const float green = kelvin > 6500.0f ? 35200000.0f * a + 184.0f : 100.04f * l - 623.6f;
    const float blue = 194.18f * l - 1448.6f;
    writeIf(r, temperatureFactor(red));
    writeIf(g, temperatureFactor(green));
    writeIf(b, temperatureFactor(blue));
}

// ---------------------------------------------------------------------------
// Other measures
// ---------------------------------------------------------------------------

double MP_UI_calcHDRDynamik(const MP_HDR_DATA *data, float *low, float *high)
{
    int n = 1;
    // n becomes 2 only when weightmap[0], manualweightmap[0] and exposure[0] are all non-zero;
    // null data keeps n = 1.
    if (data && data->weightmap[0] && data->manualweightmap[0])
        n = 1 + (data->exposure[0] ? 1 : 0);
    const double d = static_cast<double>(EVmax) - EVmin;
    const double k = (MP_log2(static_cast<float>(n)) + 1.5) / d;
    const double e = (static_cast<double>(EVmin2) - EVmin) * k;
    // bigE = d x k reduces to log2(n) + 1.5 whatever the EV range: 1.5 for n = 1, which gives hi
    // of about 4.58. e is the point within that span at which EVmin2 lies.
    const double bigE = d * k;
    const double lo = std::pow(0.25 * e + 0.75 * (std::exp(e) - 1.0), 1.39);
    const double hi = std::pow(0.75 * (std::exp(bigE) - 1.0) + 0.25 * bigE, 1.39);
    writeIf(low, static_cast<float>(lo));
    writeIf(high, static_cast<float>(hi));
    // When EVmin2 equals EVmin, e = 0 and lo = 0, so the ratio falls back to 1.
    return lo > 0.0 ? hi / lo : 1.0;
}

namespace {

struct ColourSum
{
    int64_t r = 0;
    int64_t g = 0;
    int64_t b = 0;
    int64_t count = 0;

    void add(uint32_t argb)
    {
        // The alpha in the top byte is ignored.
        r += (argb >> 16) & 0xFF;
        g += (argb >> 8) & 0xFF;
        b += argb & 0xFF;
        ++count;
    }
};

int borderBand(int side)
{
    // A 100-pixel side gives a band of 4; a 300-pixel side gives 12, which is held at 10; a side
    // under 25 pixels gives 0.
    const int band = side / 25;
    return band < 0 ? 0 : (band > 10 ? 10 : band);
}

// Every 4th pixel of a row of the top or bottom band.
void addBorderRow(ColourSum &sum, const uint32_t *argb, int w, int h, int row)
{
    if (row < 0 || row >= h)
        return;
    for (int x = 0; x < w; x += kSampleStep)
        sum.add(argb[static_cast<int64_t>(row) * w + x]);
}

// Every 4th pixel of a column of the left or right band.
void addBorderColumn(ColourSum &sum, const uint32_t *argb, int w, int h, int column)
{
    if (column < 0 || column >= w)
        return;
    for (int y = 0; y < h; y += kSampleStep)
        sum.add(argb[static_cast<int64_t>(y) * w + column]);
}

} // namespace

void MP_UI_GetBorderColorFromBuffer(int w, int h, const uint32_t *argb, uint8_t *r, uint8_t *g,
                                    uint8_t *b)
{
    ColourSum sum;
    if (argb && w > 0 && h > 0) {
        const int bx = borderBand(w);
        const int by = borderBand(h);
        // Top and bottom bands cannot overlap because a band is at most side / 25 rows. Some
        // corner pixels, such as (0, 0), are sampled by both a row pass and a column pass and
        // count twice.
        for (int i = 0; i < by; ++i) {
            addBorderRow(sum, argb, w, h, i);
            addBorderRow(sum, argb, w, h, h - 1 - i);
        }
        for (int i = 0; i < bx; ++i) {
            addBorderColumn(sum, argb, w, h, i);
            addBorderColumn(sum, argb, w, h, w - 1 - i);
        }
    }
    // With no samples the count is 1 and the zero sums give black. Each mean is truncated by
    // integer division.
    const int64_t count = sum.count > 0 ? sum.count : 1;
    if (r)
        *r = static_cast<uint8_t>(sum.r / count);
    if (g)
        *g = static_cast<uint8_t>(sum.g / count);
    if (b)
        *b = static_cast<uint8_t>(sum.b / count);
}

// Median-threshold bitmaps and their congruence.
#include "engine/analysis/mtb.h"

#include "engine/MP_calc.h"
#include "engine/analysis/analysis_common.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// findBoundaries never tests kLastBin; tableBoundaryOf returns it for a boundary that was not
// found, so that split raises only the top bin.
constexpr int kBins = MP_MTB_BINS;
constexpr int kLastBin = kBins - 1;
// The single-precision value of 1/16383.
const float kBinFraction = static_cast<float>(1.0 / 16383.0);
// The longest boundary list, that of kLayout12; it sizes the bins array in convertToMtb.
constexpr int kMaxBoundaries = 11;

// The boundaries a converter searches: percentages of the sample count in
// increasing order, where the three returned fractions sit, and which
// boundaries split its levels.
struct MtbLayout
{
    // Number of boundaries used in m_aPercent; aggregate initialisation leaves the rest of the
    // array zero.
    int m_iCount;
    int m_aPercent[kMaxBoundaries];
    // Indices into the found boundaries whose fractions go out through f17, f50 and f83; kLayout12
    // takes them from its 17, 50 and 83 entries at 1, 5 and 9.
    int m_i17;
    int m_i50;
    int m_i83;
    bool m_bOnlyMedianSplits; // two levels, split at the 50 % boundary
};

// kLayout2 and kLayout4 search the same three boundaries and return the same fractions. They
// differ only in how many of those boundaries split the levels, which gives values 0..1 or 0..3.
const MtbLayout kLayout2 = {3, {17, 50, 83}, 0, 1, 2, true};
const MtbLayout kLayout4 = {3, {17, 50, 83}, 0, 1, 2, false};
const MtbLayout kLayout6 = {5, {17, 33, 50, 66, 83}, 0, 2, 4, false};
const MtbLayout kLayout12 = {11, {8, 17, 25, 33, 42, 50, 58, 66, 74, 83, 92}, 1, 5, 9, false};

// The sample count a boundary's running sum must exceed, rounded down: n = 1000 gives 170, 500 and
// 830 for 17, 50 and 83 %.
int64_t targetOf(int percent, int64_t n)
{
    if (percent == 25)
        return n / 4;
    if (percent == 50)
        return n / 2;
    return (percent * n) / 100;
}

// Histogram of every pixel below 800 x 800, else of about 400 samples per row
// and column; returns the number of samples.
int64_t fillHistogram(const uint16_t *rgb, int w, int h, int32_t *histogram)
{
    // Both sides below 800 count every pixel. Otherwise the pitch is side / 400, so a 4000 x 3000
    // picture samples every 10th column of every 7th row, 400 x 429 samples.
    const bool every = w / 400 <= 1 && h / 400 <= 1;
    return MP_mtbHistogram(rgb, w, h, every ? 1 : std::max(1, w / 400), every ? 1 : std::max(1, h / 400),
                           histogram);
}

// Boundary bins in increasing order, each continuing from the one before;
// -1 for a boundary whose target no running count up to bin 16382 exceeds
// (and for every later one).
void findBoundaries(const int32_t *histogram, int64_t n, const MtbLayout &layout, int *bins)
{
    // One scan serves all boundaries: each boundary resumes at the bin where the previous one
    // stopped, so two boundaries can share a bin that holds many samples.
    int64_t running = 0;
    int bin = 0;
    bool counted = false; // running includes bin
    for (int k = 0; k < layout.m_iCount; ++k) {
        const int64_t target = targetOf(layout.m_aPercent[k], n);
        bins[k] = -1;
        while (bin < kLastBin) {
            // The counted flag keeps a bin from being added twice when the next boundary resumes
            // on it.
            if (!counted) {
                running += histogram[bin];
                counted = true;
            }
            // The test is strictly greater: the boundary is the first bin whose running count
            // passes the target. With bins 0, 1 and 2 holding 300, 400 and 300 of n = 1000, the
            // targets 170, 500 and 830 land on bins 0, 1 and 2.
            if (running > target) {
                bins[k] = bin;
                break;
            }
            ++bin;
            counted = false;
        }
        // Targets only grow and the scan has reached the top, so no later boundary can be found
        // either.
        if (bins[k] < 0) {
            for (int j = k + 1; j < layout.m_iCount; ++j)
                bins[j] = -1;
            return;
        }
    }
}

float fractionOf(int bin)
{
    // Bin over 16383 in single precision, e.g. 8191 gives about 0.49997; a missing boundary gives
    // 1.0.
    return bin < 0 ? 1.0f : static_cast<float>(bin) * kBinFraction;
}

// The table boundary taken back from the fraction; one bin less than the
// boundary for 1,024 of the bins.
int tableBoundaryOf(int bin)
{
    return bin < 0 ? kLastBin : static_cast<int>(fractionOf(bin) * 16383.0f);
}

void writeFraction(float *out, float value)
{
    // Callers may pass null for fractions they do not want.
    if (out != nullptr)
        *out = value;
}

void convertToMtb(const MtbLayout &layout, const uint16_t *rgb, uint8_t *bitmap, int w, int h,
                  float *f17, float *f50, float *f83)
{
    if (rgb == nullptr || bitmap == nullptr || w <= 0 || h <= 0) {
        writeFraction(f17, 1.0f);
        writeFraction(f50, 1.0f);
        writeFraction(f83, 1.0f);
        return;
    }
    // 16384 counters of 4 bytes, 64 KiB on the stack; MP_mtbHistogram clears them before counting.
    std::array<int32_t, kBins> histogram;
    const int64_t n = fillHistogram(rgb, w, h, histogram.data());
    int bins[kMaxBoundaries];
    findBoundaries(histogram.data(), n, layout, bins);
    writeFraction(f17, fractionOf(bins[layout.m_i17]));
    writeFraction(f50, fractionOf(bins[layout.m_i50]));
    writeFraction(f83, fractionOf(bins[layout.m_i83]));

    // table[b] becomes the number of splitting boundaries at or below bin b, which is the level of
    // any pixel in that bin. A pixel in the bin a boundary maps to therefore already counts as the
    // brighter level.
    std::array<uint8_t, kBins> table;
    table.fill(0);
    // With kLayout2 only the median boundary splits, so the bitmap holds 0 and 1.
    const int first = layout.m_bOnlyMedianSplits ? layout.m_i50 : 0;
    const int last = layout.m_bOnlyMedianSplits ? layout.m_i50 : layout.m_iCount - 1;
    for (int k = first; k <= last; ++k)
        for (int bin = tableBoundaryOf(bins[k]); bin < kBins; ++bin)
            ++table[bin];

    // Every pixel is classed, not only the histogram samples; rgb holds 3 channels per pixel and
    // bitmap needs w x h bytes.
    const int64_t pixels = static_cast<int64_t>(w) * h;
    for (int64_t i = 0; i < pixels; ++i)
        bitmap[i] = table[MP_mtbBin(rgb + i * 3)];
}

// The across pass of one row: the window of x is x - n + 1 .. x + n, clamped.
void boxRow(const uint8_t *in, uint8_t *out, int w, int n, int64_t scale)
{
    // Indices outside the row are clamped, so the edge pixels are repeated into the window.
    auto at = [&](int i) { return static_cast<int>(in[std::clamp(i, 0, w - 1)]); };
    int sum = 0;
    // Starts with the window of x = -1 (-n .. n - 1), so each step adds x + n and drops x - n.
    for (int i = -n; i < n; ++i)
        sum += at(i);
    for (int x = 0; x < w; ++x) {
        sum += at(x + n) - at(x - n);
        // Multiplying by scale and shifting by 20 divides by 2n, rounding down: for n = 2, scale
        // 262144 turns a window sum of 11 into 2.
        out[x] = static_cast<uint8_t>((sum * scale) >> 20);
    }
}

// The down pass, row by row with one running sum per column.
void boxColumns(const uint8_t *in, uint8_t *out, int w, int h, int n, int64_t scale, int *sums)
{
    // Row indices are clamped as in boxRow, so the top and bottom rows are repeated.
    auto row = [&](int y) { return in + static_cast<int64_t>(std::clamp(y, 0, h - 1)) * w; };
    // sums holds one running total per column and must have w entries.
    std::fill(sums, sums + w, 0);
    for (int i = -n; i < n; ++i) {
        const uint8_t *r = row(i);
        for (int x = 0; x < w; ++x)
            sums[x] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t *enter = row(y + n);
        const uint8_t *leave = row(y - n);
        uint8_t *o = out + static_cast<int64_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // The per-step difference can be negative, but each column sum stays that of a full
            // window of 2n rows.
            sums[x] += enter[x] - leave[x];
            o[x] = static_cast<uint8_t>((sums[x] * scale) >> 20);
        }
    }
}

// Compares only samples whose x and y are multiples of step, counted from (0, 0).
int64_t countEqualSamples(const uint8_t *a, const uint8_t *b, int w, int h, int step)
{
    int64_t equal = 0;
    for (int y = 0; y < h; y += step) {
        const int64_t row = static_cast<int64_t>(y) * w;
        for (int x = 0; x < w; x += step)
            equal += a[row + x] == b[row + x] ? 1 : 0;
    }
    return equal;
}

} // namespace

// sx and sy must be at least 1 for the loops to advance; fillHistogram never passes less.
int64_t MP_mtbHistogram(const uint16_t *rgb, int w, int h, int sx, int sy, int32_t *histogram)
{
    std::memset(histogram, 0, sizeof(int32_t) * kBins);
    int64_t n = 0;
    for (int y = 0; y < h; y += sy) {
        for (int x = 0; x < w; x += sx) {
            ++histogram[MP_mtbBin(MP_rgbAt(rgb, w, x, y))];
            ++n;
        }
    }
    return n;
}

void MP_convertToMTB(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                     float *f83)
{
    MP_convertToMTB4(rgb, bitmap, w, h, f17, f50, f83);
}

void MP_convertToMTB4(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                      float *f83)
{
    convertToMtb(kLayout4, rgb, bitmap, w, h, f17, f50, f83);
}

void MP_convertToMTB2(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                      float *f83)
{
    convertToMtb(kLayout2, rgb, bitmap, w, h, f17, f50, f83);
}

void MP_convertToMTB6(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                      float *f83)
{
    convertToMtb(kLayout6, rgb, bitmap, w, h, f17, f50, f83);
}

void MP_convertToMTB12(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f17, float *f50,
                       float *f83)
{
    convertToMtb(kLayout12, rgb, bitmap, w, h, f17, f50, f83);
}

void MP_smoothMTB(int n, int w, int h, uint8_t *bitmap, uint8_t *scratch)
{
    // Both branches end in MP_smoothMTBNxN with the same n, so the result does not depend on which
    // one is taken.
    if (n == 2 && w > 4 && h > 4)
        MP_smoothMTB4x4(w, h, bitmap, scratch);
    else
        MP_smoothMTBNxN(n, w, h, bitmap, scratch);
}

void MP_smoothMTB4x4(int w, int h, uint8_t *bitmap, uint8_t *scratch)
{
    MP_smoothMTBNxN(2, w, h, bitmap, scratch);
}

void MP_smoothMTBNxN(int n, int w, int h, uint8_t *bitmap, uint8_t *scratch)
{
    if (bitmap == nullptr || scratch == nullptr || w <= 0 || h <= 0 || n <= 0)
        return;
    if (n >= w)
        n = w - 1;
    // A bitmap one pixel wide makes n 0 and stays unchanged. n is not limited by h, because
    // boxColumns clamps the rows.
    if (n <= 0)
        return;
    MP_HeapArray<int> sums = MP_analysisArray<int>(w);
    if (!sums)
        return;
    // scale is 2^20 div 2n, e.g. 262144 for n = 2.
    const int64_t scale = (1 << 20) / (2 * n);
    // The across pass writes scratch and the down pass writes back into bitmap, so the result ends
    // in bitmap and scratch holds only the intermediate.
    for (int y = 0; y < h; ++y)
        boxRow(bitmap + static_cast<int64_t>(y) * w, scratch + static_cast<int64_t>(y) * w, w, n, scale);
    boxColumns(scratch, bitmap, w, h, n, scale, sums.get());
}

float MP_calcMTBcongruence(const uint8_t *a, const uint8_t *b, int w, int h)
{
    if (a == nullptr || b == nullptr || w <= 0 || h <= 0)
        return 0.0f;
    // A 10 x 10 pair gives 9 samples (rows and columns 0, 4 and 8) over a divisor of 6.25, so
    // identical bitmaps score 1.44.
    const float divisor = static_cast<float>(static_cast<int64_t>(w) * h) * 0.0625f;
    return static_cast<float>(countEqualSamples(a, b, w, h, 4)) / divisor;
}

float MP_calcMTBcongruenceFull(const uint8_t *a, const uint8_t *b, int w, int h)
{
    if (a == nullptr || b == nullptr || w <= 0 || h <= 0)
        return 0.0f;
    return static_cast<float>(countEqualSamples(a, b, w, h, 1)) /
           static_cast<float>(static_cast<int64_t>(w) * h);
}

float MP_calcRGBcongruenceFull(const uint16_t *a, const uint16_t *b, int w, int h)
{
    if (a == nullptr || b == nullptr || w <= 0 || h <= 0)
        return 0.0f;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    float sum = 0.0f;
    for (int64_t i = 0; i < pixels; ++i) {
        const uint16_t *pa = a + i * 3;
        const uint16_t *pb = b + i * 3;
        // Each channel is scaled to 0..1 before MP_normalize, so only the direction of each colour
        // is compared, not its brightness.
        const MP_float3 ua = MP_normalize(MP_float3{pa[0] * MP_INV65535, pa[1] * MP_INV65535, pa[2] * MP_INV65535});
        const MP_float3 ub = MP_normalize(MP_float3{pb[0] * MP_INV65535, pb[1] * MP_INV65535, pb[2] * MP_INV65535});
        sum += MP_length(MP_float3{ua.x - ub.x, ua.y - ub.y, ua.z - ub.z});
    }
    // 1 minus the mean per-pixel distance, with the distances summed in single precision.
    return 1.0f - sum / static_cast<float>(pixels);
}

float MP_UI_CalcImageCongruenceConstantSrc(const uint8_t *reference, uint8_t *scratch, uint8_t *out,
                                           const uint16_t *rgb, int w, int h)
{
    if (reference == nullptr || scratch == nullptr || out == nullptr || rgb == nullptr)
        return 0.0f;
    // The picture is classed and smoothed with n = 2 in out before the full comparison; reference
    // is compared as given and must hold w x h bytes.
    MP_convertToMTB(rgb, out, w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, out, scratch);
    return MP_calcMTBcongruenceFull(reference, out, w, h);
}

float MP_UI_CalcImageCongruence(const uint16_t *a, const uint16_t *b, int w, int h)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    // Three w x h byte buffers. scratch serves both smoothings, since each smoothing leaves its
    // result in its own bitmap.
    MP_HeapArray<uint8_t> bitmapA = MP_analysisArray<uint8_t>(pixels);
    MP_HeapArray<uint8_t> bitmapB = MP_analysisArray<uint8_t>(pixels);
    MP_HeapArray<uint8_t> scratch = MP_analysisArray<uint8_t>(pixels);
    if (!bitmapA || !bitmapB || !scratch)
        return 0.0f;
    MP_convertToMTB(a, bitmapA.get(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, bitmapA.get(), scratch.get());
    MP_convertToMTB(b, bitmapB.get(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, bitmapB.get(), scratch.get());
    return MP_calcMTBcongruenceFull(bitmapA.get(), bitmapB.get(), w, h);
}

int MP_UI_CalcImageCongruencePossible(const uint16_t *rgb, int w, int h)
{
    if (rgb == nullptr)
        return 0;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    MP_HeapArray<uint8_t> bitmap = MP_analysisArray<uint8_t>(pixels);
    MP_HeapArray<uint8_t> scratch = MP_analysisArray<uint8_t>(pixels);
    if (!bitmap || !scratch)
        return 0;
    float f17 = 1.0f;
    float f83 = 1.0f;
    MP_convertToMTB(rgb, bitmap.get(), w, h, &f17, nullptr, &f83);
    // 0.97 and 0.03 of the range are about bins 15891 and 491. f17 above 0.97 means at least 83 %
    // of the samples lie in the top bins, and f83 below 0.03 means more than 83 % lie in the
    // bottom ones. An unfound 83 % boundary reads 1.0 and passes.
    return f17 <= 0.97f && f83 >= 0.03f ? 1 : 0;
}

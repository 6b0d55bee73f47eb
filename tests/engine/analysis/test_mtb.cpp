/*
 * Tests the converters that turn each pixel's brightness bin into a small level by where its bin
 * falls against histogram boundaries, the box smoothing of the resulting bitmaps, and the
 * congruence scores that compare bitmaps or RGB pictures. Pictures are built from greys of chosen
 * bins with setBin and passed through convert, which reports the boundary fractions at 17, 50 and
 * 83 percent. Results are checked against worked fractions, against the first pixel of each level
 * on a ramp, and against boxReference, a direct per-pixel recomputation of the smoothing.
 */
#include "engine/analysis/mtb.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testsupport::Picture;

// One bin as a fraction of the full range 0..16383, so bin b reports as b * kC; bin 16383 gives
// exactly 1.0.
const float kC = (float)(1.0 / 16383.0);

// A grey of brightness bin b: (R + B + 2 G) >> 4 = (4 v) >> 4.
void setBin(Picture &p, int x, int y, int bin)
{
    // Example: bin 100 stores 400 per channel, and (400 + 400 + 800) >> 4 = 100; the largest bin,
    // 16383, fits because 16383 * 4 = 65532.
    uint16_t *px = p.at(x, y);
    px[0] = px[1] = px[2] = (uint16_t)(bin * 4);
}

std::vector<uint8_t> convert(void (*converter)(const uint16_t *, uint8_t *, int, int, float *, float *, float *),
                             const Picture &p, float *f17 = nullptr, float *f50 = nullptr, float *f83 = nullptr)
{
    // Prefilled with 0xEE so that any pixel a converter leaves unwritten stays out of the 0..3
    // range and fails the level checks.
    std::vector<uint8_t> bitmap((size_t)p.width * p.height, 0xEE);
    converter(p.data(), bitmap.data(), p.width, p.height, f17, f50, f83);
    return bitmap;
}

TEST(MedianThresholdBitmap, OneTonePicturesGetLevelThreeEverywhere)
{
    struct Case { uint16_t value; float fraction; };
    // Mid grey (bin 8192), black (bin 0) and white (bin 16383, never tested).
    for (const Case &c : {Case{32768, 8192 * kC}, Case{0, 0.0f}, Case{65535, 1.0f}}) {
        SCOPED_TRACE(c.value);
        Picture p = testsupport::makePicture(9, 7, c.value, c.value, c.value);
        float f17 = -1, f50 = -1, f83 = -1;
        const std::vector<uint8_t> bitmap = convert(MP_convertToMTB, p, &f17, &f50, &f83);
        EXPECT_EQ(f17, c.fraction);
        EXPECT_EQ(f50, c.fraction);
        EXPECT_EQ(f83, c.fraction);
        EXPECT_TRUE(std::all_of(bitmap.begin(), bitmap.end(), [](uint8_t v) { return v == 3; }));
    }
    // Nothing to convert: fractions 1.0, nothing written.
    float f17 = 0.0f;
    // Null input must leave this byte at its 0xEE prefill while the one fraction requested is
    // still set to 1.0.
    uint8_t untouched = 0xEE;
    MP_convertToMTB(nullptr, &untouched, 1, 1, &f17, nullptr, nullptr);
    EXPECT_EQ(f17, 1.0f);
    EXPECT_EQ(untouched, 0xEE);
}

TEST(MedianThresholdBitmap, BoundaryTakenBackFromItsFractionLosesOneBin)
{
    // 10 % at bin 100, 5 % at bin 1024 and 85 % at bin 1025: every boundary
    // lies at bin 1025, whose fraction gives the table boundary 1024.
    Picture p = testsupport::makePicture(20, 10, 0, 0, 0);
    // Pixels 0..19 are 10 % of 200 and pixels 20..29 another 5 %, so the 17 % and 83 % points both
    // land among the bin-1025 pixels.
    for (int i = 0; i < 200; ++i)
        setBin(p, i % 20, i / 20, i < 20 ? 100 : (i < 30 ? 1024 : 1025));
    float f17 = 0, f50 = 0, f83 = 0;
    const std::vector<uint8_t> bitmap = convert(MP_convertToMTB4, p, &f17, &f50, &f83);
    EXPECT_EQ(f17, 1025 * kC);
    EXPECT_EQ(f83, 1025 * kC);
    EXPECT_EQ(bitmap[0], 0);
    // Index 25 lies in the bin-1024 run, which the boundary 1024 rebuilt from 1025 * kC already
    // counts as the top level.
    EXPECT_EQ(bitmap[25], 3); // bin 1024 is already at the boundary
    EXPECT_EQ(bitmap[199], 3);
}

TEST(MedianThresholdBitmap, LevelsOfEveryConverterOnARamp)
{
    // 100 pixels of rising bins: boundary k lies at pixel (p x 100) / 100.
    Picture p = testsupport::makePicture(10, 10, 0, 0, 0);
    // Pixel i has bin 10 i + 10, so the boundary at pixel 17 is bin 180 and f17 is 180 * kC,
    // whatever the converter.
    for (int i = 0; i < 100; ++i)
        setBin(p, i % 10, i / 10, 10 * i + 10);
    struct Case
    {
        void (*converter)(const uint16_t *, uint8_t *, int, int, float *, float *, float *);
        std::vector<int> starts; // first pixel of levels 1, 2, ...
    };
    const Case cases[] = {
        {MP_convertToMTB2, {50}},
        {MP_convertToMTB4, {17, 50, 83}},
        {MP_convertToMTB, {17, 50, 83}},
        {MP_convertToMTB6, {17, 33, 50, 66, 83}},
        {MP_convertToMTB12, {8, 17, 25, 33, 42, 50, 58, 66, 74, 83, 92}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.starts.size());
        float f17 = 0, f50 = 0, f83 = 0;
        const std::vector<uint8_t> bitmap = convert(c.converter, p, &f17, &f50, &f83);
        EXPECT_EQ(f17, (10 * 17 + 10) * kC);
        EXPECT_EQ(f50, (10 * 50 + 10) * kC);
        EXPECT_EQ(f83, (10 * 83 + 10) * kC);
        for (int i = 0; i < 100; ++i) {
            // upper_bound counts the starts at or below i, which is the expected level; for
            // MP_convertToMTB4, pixel 50 has passed 17 and 50, so its level is 2.
            const int level = (int)(std::upper_bound(c.starts.begin(), c.starts.end(), i) - c.starts.begin());
            ASSERT_EQ(bitmap[i], level) << "pixel " << i;
        }
    }
}

TEST(MedianThresholdBitmap, HistogramSamplingAbove800Pixels)
{
    // Dark pixels on the columns (for 1200 x 1200 also the rows) that a
    // sampled histogram reads, bright ones elsewhere: the 83 % boundary is
    // dark only when just those pixels are counted.
    struct Case { int w; int h; int period; bool rows; float f83; };
    // With period 2 and width 799, only 400 of the 799 columns are dark, under half, so the 83 %
    // point falls among the bright bin-2000 pixels unless only the dark sampled columns are
    // counted.
    const Case cases[] = {
        {799, 799, 2, false, 2000 * kC},  // every pixel
        {800, 799, 2, false, 1000 * kC},  // every 2nd column of every row
        {1200, 1200, 3, true, 1000 * kC}, // every 3rd column of every 3rd row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.w);
        Picture p = testsupport::makePicture(c.w, c.h, 0, 0, 0);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                setBin(p, x, y, (x % c.period == 0 && (!c.rows || y % c.period == 0)) ? 1000 : 2000);
        float f83 = 0;
        std::vector<uint8_t> bitmap((size_t)c.w * c.h);
        MP_convertToMTB(p.data(), bitmap.data(), c.w, c.h, nullptr, nullptr, &f83);
        EXPECT_EQ(f83, c.f83);
    }
}

// The clamped box of width 2n across, then down, each rounded down.
std::vector<uint8_t> boxReference(const std::vector<uint8_t> &in, int w, int h, int n)
{
    // Only the width bounds n, so for 6 x 9 with n 8 both passes use n 5 and a window of 10
    // pixels.
    if (n >= w)
        n = w - 1;
    // A 20-bit fixed-point reciprocal of the window size 2n; for n 2 it is 262144, so a sum of 11
    // gives (11 * 262144) >> 20 = 2.
    const int64_t k = (1 << 20) / (2 * n);
    std::vector<uint8_t> across(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            // The window runs from x - n + 1 to x + n, one pixel more on the right, and clamped
            // indices repeat the edge pixel.
            for (int i = x - n + 1; i <= x + n; ++i)
                sum += in[(size_t)y * w + std::clamp(i, 0, w - 1)];
            // Each pass truncates on its own, so the down pass sums already truncated across
            // values.
            across[(size_t)y * w + x] = (uint8_t)((sum * k) >> 20);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int i = y - n + 1; i <= y + n; ++i)
                sum += across[(size_t)std::clamp(i, 0, h - 1) * w + x];
            out[(size_t)y * w + x] = (uint8_t)((sum * k) >> 20);
        }
    return out;
}

TEST(MedianThresholdBitmap, SmoothingIsTheClampedBox)
{
    struct Case { int w; int h; int n; };
    for (const Case &c : {Case{5, 5, 2}, Case{4, 4, 2}, Case{37, 23, 2}, Case{37, 23, 3}, Case{6, 9, 8},
                          Case{64, 3, 5}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " n " << c.n);
        std::vector<uint8_t> bitmap((size_t)c.w * c.h);
        for (size_t i = 0; i < bitmap.size(); ++i)
            bitmap[i] = (uint8_t)((i * 7 + i / 5) % 4);
        const std::vector<uint8_t> expected = boxReference(bitmap, c.w, c.h, c.n);
        std::vector<uint8_t> scratch(bitmap.size());
        MP_smoothMTB(c.n, c.w, c.h, bitmap.data(), scratch.data());
        EXPECT_EQ(bitmap, expected);
    }
    // Window 3, 3, 3, 2 in a row: floor(11 / 4) = 2 across.
    std::vector<uint8_t> row = {3, 3, 3, 2, 0, 0};
    std::vector<uint8_t> scratch(6);
    std::vector<uint8_t> single = row;
    // The across pass lands in scratch, and the checked pixel at x 1 has the window x 0..3.
    MP_smoothMTBNxN(2, 6, 1, single.data(), scratch.data());
    EXPECT_EQ(scratch[1], 2);
    // n <= 0 leaves the bitmap alone.
    single = row;
    MP_smoothMTB(0, 6, 1, single.data(), scratch.data());
    EXPECT_EQ(single, row);
}

TEST(MedianThresholdBitmap, Congruence)
{
    std::vector<uint8_t> a(64), b(64);
    // The levels 0..3 repeat along each row, so a and b agree everywhere until b is changed.
    for (int i = 0; i < 64; ++i)
        a[i] = b[i] = (uint8_t)(i % 4);
    EXPECT_EQ(MP_calcMTBcongruence(a.data(), b.data(), 8, 8), 1.0f);
    EXPECT_EQ(MP_calcMTBcongruenceFull(a.data(), b.data(), 8, 8), 1.0f);
    // Only sampled pixels count: a change at (1, 0) is not seen.
    b[1] = 9;
    b[4 * 8 + 4] = 9;
    // An 8 x 8 bitmap has samples only at x and y of 0 and 4, so of the two changes just (4, 4) is
    // seen and one of four samples disagrees.
    EXPECT_EQ(MP_calcMTBcongruence(a.data(), b.data(), 8, 8), 3.0f / 4.0f);
    EXPECT_EQ(MP_calcMTBcongruenceFull(a.data(), b.data(), 8, 8), 62.0f / 64.0f);
    // The divisor is w h / 16, not the sample count: 4 / 1.5625.
    EXPECT_FLOAT_EQ(MP_calcMTBcongruence(a.data(), a.data(), 5, 5), 2.56f);
    // A null bitmap and a zero width both give a score of 0 instead of a division by an empty
    // count.
    EXPECT_EQ(MP_calcMTBcongruence(nullptr, a.data(), 8, 8), 0.0f);
    EXPECT_EQ(MP_calcMTBcongruenceFull(a.data(), a.data(), 0, 8), 0.0f);

    // RGB: unit directions; black counts as the grey direction.
    Picture grey = testsupport::makePicture(2, 1, 30000, 30000, 30000);
    Picture mixed = grey;
    mixed.at(1, 0)[0] = mixed.at(1, 0)[1] = mixed.at(1, 0)[2] = 0;
    // The black pixel counts as the grey direction, so both pixels match and the mean is 1.
    EXPECT_NEAR(MP_calcRGBcongruenceFull(grey.data(), mixed.data(), 2, 1), 1.0f, 1e-6f);
    Picture red = testsupport::makePicture(1, 1, 65535, 0, 0);
    Picture green = testsupport::makePicture(1, 1, 0, 65535, 0);
    // The unit directions of red and green are sqrt(2) apart, so the score is 1 minus that
    // distance and falls below zero.
    EXPECT_NEAR(MP_calcRGBcongruenceFull(red.data(), green.data(), 1, 1), 1.0f - std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(MP_calcRGBcongruenceFull(red.data(), green.data(), 0, 0), 0.0f);
}

TEST(MedianThresholdBitmap, CompositeHelpers)
{
    Picture p = testsupport::makeGradientPicture(37, 23);
    Picture q = testsupport::makeNoisePicture(37, 23, 4);
    std::vector<uint8_t> reference(37 * 23), scratch(37 * 23), out(37 * 23);
    MP_convertToMTB(p.data(), reference.data(), 37, 23, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, 37, 23, reference.data(), scratch.data());
    // Given the converted and smoothed reference, the score is 1 and the bitmap written to out
    // equals that reference.
    EXPECT_EQ(MP_UI_CalcImageCongruenceConstantSrc(reference.data(), scratch.data(), out.data(), p.data(), 37, 23), 1.0f);
    EXPECT_EQ(out, reference);
    EXPECT_EQ(MP_UI_CalcImageCongruence(p.data(), p.data(), 37, 23), 1.0f);
    EXPECT_LT(MP_UI_CalcImageCongruence(p.data(), q.data(), 37, 23), 0.6f);
    EXPECT_EQ(MP_UI_CalcImageCongruence(p.data(), nullptr, 37, 23), 0.0f);

    // The gradient passes while all-black, all-white and missing pictures give 0.
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(p.data(), 37, 23), 1);
    Picture black = testsupport::makePicture(8, 8, 0, 0, 0);
    Picture white = testsupport::makePicture(8, 8, 65535, 65535, 65535);
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(black.data(), 8, 8), 0);
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(white.data(), 8, 8), 0);
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(nullptr, 8, 8), 0);
}

} // namespace

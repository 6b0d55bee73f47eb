// Tint and inversion operators: sepia, negative, manual white balance, colour
// mixing, grey ink and red-eye correction.

#include "tests/engine/kernels/test_colour_support.h"

#include <gtest/gtest.h>

namespace test_colour {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

using TintOperators = ColourKernelTest;

TEST_F(TintOperators, NegativeReducedInvertsExactly)
{
    const testsupport::Picture source = makeNoisePicture(37, 23, 3);
    auto record = makeRecord("MP_calcPixelNegative");
    const testsupport::Picture out = runPicture("MP_calcPixelNegative", source, *record, 3);
    for (size_t i = 0; i < source.pixels.size(); ++i)
        ASSERT_EQ(out.pixels[i], 65535 - source.pixels[i]) << i;
}

TEST_F(TintOperators, NegativeFullWorkerGoesThroughFloats)
{
    const testsupport::Picture source = makeNoisePicture(11, 7, 5);
    auto record = makeRecord("MP_calcPixelNegative");
    forceFullWorker(*record, 1);
    const testsupport::Picture out = runPicture("MP_calcPixelNegative", source, *record, 2);
    for (size_t i = 0; i < source.pixels.size(); ++i)
        ASSERT_EQ(out.pixels[i], (int)(65535.0f * (1.0f - (float)source.pixels[i] * MP_INV65535))) << i;
}

TEST_F(TintOperators, SepiaTintsTheLuminanceByTheColourFactors)
{
    // Default colour (0.9, 0.8, 0.6): factors 1.1333, 1.0333, 0.8333.
    auto record = makeRecord("MP_calcPixelSepia");
    ASSERT_TRUE(enginetest::copyCatalogueRows("MP_calcPixelSepia", {1}, record.get()));
    EXPECT_RGB(runPixel("MP_calcPixelSepia", 30000, 30000, 30000, *record), 34000, 31000, 25000, 2);
    // A curve weight of 0 leaves the pixel unchanged.
    setFlatSpline(*record, 0, 0.0f);
    const testsupport::Picture source = makeNoisePicture(9, 5, 2);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelSepia", source, *record), roundTripPicture(source)), "");
}

TEST_F(TintOperators, WhitebalanceFactors)
{
    auto record = makeRecord("MP_calcPixelWhitebalance");
    // The default white is neutral: skipped at layer mode 0.
    ASSERT_TRUE(enginetest::copyCatalogueRows("MP_calcPixelWhitebalance", {0}, record.get()));
    EXPECT_RGB(runPixel("MP_calcPixelWhitebalance", 65535, 40000, 257, *record), 65535, 40000, 257, 0);
    // With a layer mode the full worker runs with factors of exactly 1.
    setLayer(*record, 1, 1.0f, 100.0f);
    EXPECT_RGB(runPixel("MP_calcPixelWhitebalance", 65535, 40000, 257, *record), 65535, roundTrip(40000), 256,
               0);
    // The Reduced worker's 0.33333 leaves white factors slightly below 1.
    setLayer(*record, 1, 0.0f, 100.0f);
    EXPECT_RGB(runPixelDirect("MP_calcPixelWhitebalance", 65535, 65535, 65535, *record), 65533, 65533, 65533,
               0);
    // A reddish pick lowers red and raises green and blue.
    setColour(*record, 0, 1.0f, 0.5f, 0.5f);
    const Rgb r = runPixel("MP_calcPixelWhitebalance", 30000, 30000, 30000, *record);
    EXPECT_NEAR(r.r, 30000 * 0.444444, 2);
    EXPECT_NEAR(r.g, 30000 * 1.361111, 2);
    EXPECT_EQ(r.g, r.b);
}

TEST_F(TintOperators, ColorMixStrengthZeroKeepsThePixel)
{
    auto record = makeRecord("MP_calcPixelColorMix");
    record->p[0][0] = 0.0f;
    const testsupport::Picture source = makeNoisePicture(9, 5, 4);
    // Skipped at layer mode 0; with the minimum mode the effect is the pixel.
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelColorMix", source, *record), source), "");
    setLayer(*record, 2, 2.0f, 100.0f);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelColorMix", source, *record), roundTripPicture(source)), "");
}

TEST_F(TintOperators, ColorMixBlackWithBlackColourStaysBlack)
{
    auto record = makeRecord("MP_calcPixelColorMix");
    setColour(*record, 1, 0.0f, 0.0f, 0.0f);
    EXPECT_RGB(runPixel("MP_calcPixelColorMix", 0, 0, 0, *record), 0, 0, 0, 0);
    // Full strength moves a grey towards the colour's direction at its luminance.
    record->p[0][0] = 1.0f;
    setColour(*record, 1, 1.0f, 0.0f, 0.0f);
    const Rgb r = runPixel("MP_calcPixelColorMix", 20000, 20000, 20000, *record);
    EXPECT_GT(r.r, r.g);
    EXPECT_EQ(r.g, r.b);
}

TEST_F(TintOperators, ColorTintBleachesToWhite)
{
    auto record = makeRecord("MP_calcPixelColorTint");
    record->p[0][0] = 1.0f;
    const testsupport::Picture source = makeNoisePicture(7, 5, 6);
    for (int full = 0; full < 2; ++full) {
        auto r = copyRecord(*record);
        if (full)
            forceFullWorker(*r, 3);
        const testsupport::Picture out = runPicture("MP_calcPixelColorTint", source, *r, 2);
        EXPECT_EQ(comparePictures(out, testsupport::makePicture(7, 5, 65535, 65535, 65535)), "") << full;
    }
    // Half bleach halves the distance to white (raw 16-bit arithmetic).
    record->p[0][0] = 0.5f;
    EXPECT_RGB(runPixel("MP_calcPixelColorTint", 10000, 20001, 0, *record), 37767, 42768, 32767, 1);
}

TEST_F(TintOperators, RedEyes)
{
    auto record = makeRecord("MP_calcPixelRedEyes");
    record->p[0][0] = 0.5f;
    // Pure red: the ratio is huge, the weight 1, red becomes the mean of the others.
    EXPECT_RGB(runPixel("MP_calcPixelRedEyes", 50000, 0, 0, *record), 0, 0, 0, 0);
    EXPECT_RGB(runPixel("MP_calcPixelRedEyes", 0, 0, 0, *record), 0, 0, 0, 0);
    // Below the threshold 2.5 nothing changes.
    EXPECT_RGB(runPixel("MP_calcPixelRedEyes", 40000, 20000, 20000, *record), 40000, 20000, 20000, 0);
    // "Korrektur" 1: threshold 0, every reddish pixel is pulled in.
    record->p[0][0] = 1.0f;
    EXPECT_RGB(runPixel("MP_calcPixelRedEyes", 30000, 20000, 20000, *record), 20000, 20000, 20000, 0);
    // The full worker gives the same within the float conversion.
    forceFullWorker(*record, 2);
    EXPECT_RGB(runPixel("MP_calcPixelRedEyes", 30000, 20000, 20000, *record), 20000, 20000, 20000, 1);
}

} // namespace

} // namespace test_colour

// Channel curve operators: colour balance, channel gamma, manual RGB point and
// colour intensity.

#include "tests/engine/kernels/test_colour_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_colourgamma {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

using ChannelCurves = ColourKernelTest;

// Writes the values in order into column 0 of rows 0, 1, 2 and so on, leaving every other column
// and row as makeRecord set it.
void setSliders(MP_Params &p, std::initializer_list<float> values)
{
    int row = 0;
    for (float v : values)
        p.p[row++][0] = v;
}

TEST_F(ChannelCurves, ColorBalanceNeutralIsTheIdentity)
{
    auto record = makeRecord("MP_calcPixelColorBalance");
    // Three sliders at 0.5 are the neutral balance for red, green and blue.
    setSliders(*record, {0.5f, 0.5f, 0.5f});
    const testsupport::Picture source = makeNoisePicture(13, 9, 1);
    // Skipped at layer mode 0; run with a blend mode, the gammas are exactly 1.
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelColorBalance", source, *record), source), "");
    // Layer row 3 gets mode 1 at opacity 100, so the operator really runs and the picture passes
    // through the 16-bit read and write conversion; hence the comparison with roundTripPicture
    // rather than the source.
    setLayer(*record, 3, 1.0f, 100.0f);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelColorBalance", source, *record), roundTripPicture(source)),
              "");
}

TEST_F(ChannelCurves, ColorBalanceCorrectsTheOtherChannels)
{
    // "Cyan-Rot" at 1: red gamma 0.005, green and blue 0.5025.
    auto record = makeRecord("MP_calcPixelColorBalance");
    setSliders(*record, {1.0f, 0.5f, 0.5f});
    // x is about 0.25. With red gamma 0.005, red becomes about 65535 × 0.9931 ≈ 65082; with
    // 0.5025, green and blue become about 65535 × 0.4983 ≈ 32654. The tolerance is 2.
    const float x = 16384.0f / 65535.0f;
    EXPECT_RGB(runPixel("MP_calcPixelColorBalance", 16384, 16384, 16384, *record),
               65535.0 * std::pow(x, 0.005), 65535.0 * std::pow(x, 0.5025), 65535.0 * std::pow(x, 0.5025), 2);
    // "Farbkanal Gamma" has no correction: green and blue stay.
    record = makeRecord("MP_calcPixelGammaColor");
    setSliders(*record, {1.0f, 0.5f, 0.5f});
    // The expected 16383 is one below the input, the loss of the conversion alone.
    EXPECT_RGB(runPixel("MP_calcPixelGammaColor", 16384, 16384, 16384, *record), 65535.0 * std::pow(x, 0.005),
               16383, 16383, 1);
}

TEST_F(ChannelCurves, GammaColorAtTheTopLiftsTheSmallestValue)
{
    auto record = makeRecord("MP_calcPixelGammaColor");
    setSliders(*record, {1.0f, 1.0f, 1.0f});
    // All three sliders sit at the top. The expectations are that red 1 rises to about 62000,
    // green 0 stays 0, and blue 1 ends equal to red.
    const Rgb r = runPixel("MP_calcPixelGammaColor", 1, 0, 1, *record);
    EXPECT_NEAR(r.r, 62000, 100);
    EXPECT_EQ(r.g, 0);
    EXPECT_EQ(r.b, r.r);
}

TEST_F(ChannelCurves, ManualRGBpointDefaultsAreTheIdentity)
{
    auto record = makeRecord("MP_calcPixelManualRGBpoint");
    // Copies the catalogue defaults of rows 0 to 5. The run with three threads must then change
    // nothing beyond the conversion.
    ASSERT_TRUE(enginetest::copyCatalogueRows("MP_calcPixelManualRGBpoint", {0, 1, 2, 3, 4, 5}, record.get()));
    const testsupport::Picture source = makeNoisePicture(13, 9, 2);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelManualRGBpoint", source, *record, 3), roundTripPicture(source)),
              "");
    // A white point at 0: every red value from 0.501 up becomes 65535.
    record->p[1][0] = 0.0f;
    // At the white point 0 the scale point is 0.501 of full range. Red 32834 (just above 0.501)
    // clips to 65535.
    EXPECT_RGB(runPixel("MP_calcPixelManualRGBpoint", 32834, 40000, 40000, *record), 65535, roundTrip(40000),
               roundTrip(40000), 0);
    // Below the white point red is scaled by 1 / 0.501: 16384 / 65535 ≈ 0.25 becomes about 0.499,
    // that is about 32703 after truncation.
    EXPECT_RGB(runPixel("MP_calcPixelManualRGBpoint", 16384, 40000, 40000, *record),
               (int)(65535.0f * ((16384.0f * MP_INV65535) / 0.501f)), roundTrip(40000), roundTrip(40000), 1);
}

TEST_F(ChannelCurves, ManualRGBpointLeavesTheBlueRangeInTheRecord)
{
    auto record = makeRecord("MP_calcPixelManualRGBpoint");
    setSliders(*record, {0.1f, 0.9f, 0.3f, 0.8f, 0.2f, 0.6f});
    testsupport::Picture picture = makeNoisePicture(5, 3, 3);
    // Calls the manager directly with the two final flags set. The expectations below then read
    // lummin and lummax back from the same record after the run.
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelManualRGBpoint", 5, 3, picture.data(),
                                                          picture.data(), 6, 6, record.get(), -1, 0.0f, 1.0f,
                                                          true, true),
              0);
    // The blue sliders (rows 4 and 5) map onto 0..0.499 and 0.501..1: 0.2 gives 0.0998 and 0.6
    // gives 0.8004.
    EXPECT_FLOAT_EQ(record->lummin, 0.499f * 0.2f);
    EXPECT_FLOAT_EQ(record->lummax, 0.501f + 0.499f * 0.6f);
}

// Its curves live in the scratch buffer: without it the run fails and leaves
// the picture as it was.
TEST_F(ChannelCurves, ManualRGBpointWithoutScratchBufferFails)
{
    auto record = makeRecord("MP_calcPixelManualRGBpoint");
    const testsupport::Picture source = makeNoisePicture(13, 9, 4);
    MP_SetScratchBufferUnavailable(true);
    const RunResult r = run("MP_calcPixelManualRGBpoint", source, *record, 3);
    // The scratch buffer is made available again before the checks, so later tests are not
    // affected by this one.
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(r.m_iResult, -1);
    EXPECT_EQ(comparePictures(r.m_Picture, source), "");
}

TEST_F(ChannelCurves, ColorIntensityMinimumTurnsGrey)
{
    auto record = makeRecord("MP_calcPixelColorIntensity");
    // Intensity 0 replaces each channel with the channel mean: (60000 + 30000 + 0) / 3 = 30000.
    record->p[0][0] = 0.0f;
    EXPECT_RGB(runPixel("MP_calcPixelColorIntensity", 60000, 30000, 0, *record), 30000, 30000, 30000, 1);
    // Black has no channel sum and stays black.
    EXPECT_RGB(runPixel("MP_calcPixelColorIntensity", 0, 0, 0, *record), 0, 0, 0, 0);
}

TEST_F(ChannelCurves, ColorIntensityKeepsGreysAndTheChannelSum)
{
    auto record = makeRecord("MP_calcPixelColorIntensity");
    // At every intensity level a grey pixel must stay as it is and the channel sum (60000) must
    // hold within 3.
    for (float s : {0.0f, 0.3f, 0.625f, 1.0f}) {
        record->p[0][0] = s;
        EXPECT_RGB(runPixel("MP_calcPixelColorIntensity", 20000, 20000, 20000, *record), 20000, 20000, 20000, 1);
        const Rgb r = runPixel("MP_calcPixelColorIntensity", 30000, 20000, 10000, *record);
        EXPECT_NEAR(r.r + r.g + r.b, 60000, 3) << s;
    }
    // Above the neutral point the channels spread apart.
    record->p[0][0] = 1.0f;
    const Rgb r = runPixel("MP_calcPixelColorIntensity", 30000, 20000, 10000, *record);
    EXPECT_GT(r.r, 30000);
    EXPECT_LT(r.b, 10000);
}

} // namespace

} // namespace test_colourgamma

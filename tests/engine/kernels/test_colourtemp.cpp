// Temperature and light tint operators: colour temperature, time of day,
// light/shadow colourfulness and the colour gradient.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/imaging/stats.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test_colourtemp {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

using TemperatureOperators = ColourKernelTest;

TEST_F(TemperatureOperators, ColorTemperatureAt1000Kelvin)
{
    // Gains (5843, 21081, 22227): red about 0.357, green 1.287, blue 1.357.
    auto record = makeRecord("MP_calcPixelColorTemperature");
    record->p[0][0] = 0.0f;
    EXPECT_RGB(runPixel("MP_calcPixelColorTemperature", 32768, 32768, 32768, *record), 11685, 42160, 44452, 0);
    // The full worker reads the integer result back as a float.
    forceFullWorker(*record, 3);
    EXPECT_RGB(runPixel("MP_calcPixelColorTemperature", 32768, 32768, 32768, *record), 11685, 42160, 44452, 1);
}

TEST_F(TemperatureOperators, ColorTemperatureMaskCurve)
{
    // A curve of 0 leaves c16 x 32767 / 32768, rounded down.
    auto record = makeRecord("MP_calcPixelColorTemperature");
    record->p[0][0] = 1.0f;
    setFlatSpline(*record, 1, 0.0f);
    EXPECT_RGB(runPixel("MP_calcPixelColorTemperature", 65535, 32768, 1, *record), 65533, 32767, 0, 0);
    // At 16500 K (gains 20112, 17642, 11397) red and green rise, blue falls.
    setFlatSpline(*record, 1, 1.0f);
    const Rgb r = runPixel("MP_calcPixelColorTemperature", 32768, 32768, 32768, *record);
    EXPECT_EQ(r.r, ((((20112 * 32768) >> 14) * 32767) >> 15));
    EXPECT_EQ(r.b, ((((11397 * 32768) >> 14) * 32767) >> 15));
    // A curve row whose six equal heights lie above 1 weighs as 1.
    setFlatSpline(*record, 1, 7.0f);
    const Rgb high = runPixel("MP_calcPixelColorTemperature", 32768, 32768, 32768, *record);
    EXPECT_EQ(high.r, r.r);
    EXPECT_EQ(high.b, r.b);
}

TEST_F(TemperatureOperators, DaytimeEndsOfTheDayAgree)
{
    const testsupport::Picture source = makeNoisePicture(11, 7, 8);
    auto record = makeRecord("MP_calcPixelDaytime");
    auto pictureAt = [&](float v) {
        record->p[0][0] = v;
        return runPicture("MP_calcPixelDaytime", source, *record, 2);
    };
    const testsupport::Picture atOne = pictureAt(1.0f);
    EXPECT_EQ(comparePictures(pictureAt(0.0f), atOne), "");
    // Past the end of the hourly tables the slider acts as 1.
    EXPECT_EQ(comparePictures(pictureAt(1.5f), atOne), "");
    // Midnight darkens strongly (gamma 3.98).
    EXPECT_LT(atOne.pixels[0] + atOne.pixels[1] + atOne.pixels[2],
              source.pixels[0] + source.pixels[1] + source.pixels[2]);
}

// "Uhrzeit" 1.0 lies between hours 23 and 24 (brightness 0, fraction 0.13):
// gamma 1.995^2 = 3.980025 and 3015 K, mixed in fully by a curve of 1.
TEST_F(TemperatureOperators, DaytimeAtMidnightWorkedValues)
{
    auto record = makeRecord("MP_calcPixelDaytime");
    record->p[0][0] = 1.0f;
    float w[3];
    MP_UI_GetRGBFromTemperatur(&w[0], &w[1], &w[2], 3015.0f);
    const int base = (int)(((w[0] + w[1] + w[2]) / 3.0f) * 16384.0f) + 16384;
    const uint16_t source[3] = {32768, 20000, 50000};
    int expected[3];
    for (int c = 0; c < 3; ++c) {
        const int gain = base - (int)(w[c] * 16384.0f);
        const int n = std::min(65535, (gain * source[c]) >> 14);
        const int curve = (int)(65535.0f * powf((float)n * MP_INV65535, 3.980025f));
        expected[c] = (32767 * curve) >> 15;
    }
    EXPECT_RGB(runPixel("MP_calcPixelDaytime", source[0], source[1], source[2], *record), expected[0],
               expected[1], expected[2], 1);
}

TEST_F(TemperatureOperators, DaytimeNoonIsNearlyNeutral)
{
    auto record = makeRecord("MP_calcPixelDaytime");
    record->p[0][0] = 0.5f;
    const testsupport::Picture source = makeNoisePicture(9, 5, 9);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelDaytime", source, *record), source, 300), "");
}

TEST_F(TemperatureOperators, LightShadow)
{
    auto record = makeRecord("MP_calcPixelColorLightShadow");
    EXPECT_RGB(runPixel("MP_calcPixelColorLightShadow", 0, 0, 0, *record), 0, 0, 0, 0);
    // A grey keeps its colour: every channel gets the same curve value.
    EXPECT_RGB(runPixel("MP_calcPixelColorLightShadow", 50000, 50000, 50000, *record), 50000, 50000, 50000, 1);
    // In the highlights a colourless curve (e = 0.025) pulls a colour towards grey.
    record->p[0][0] = 0.0f;
    const Rgb r = runPixel("MP_calcPixelColorLightShadow", 65535, 50000, 40000, *record);
    EXPECT_LT(r.r, 65535);
    EXPECT_GT(r.b, 40000);
}

TEST_F(TemperatureOperators, TiltColorOnTheLineKeepsTheColour)
{
    auto record = makeRecord("MP_calcPixelTiltColor");
    // The line through the picture's corners (0, 0) and (1, 1) passes pixel 0.
    record->p[2][0] = 0.0f;
    record->p[2][1] = 0.0f;
    record->p[2][2] = 1.0f;
    record->p[2][3] = 1.0f;
    record->p[1][0] = 0.7f;
    const float c[3] = {40000 * MP_INV65535, 20000 * MP_INV65535, 10000 * MP_INV65535};
    const float lum = 0.3333f * c[0] + 0.3334f * c[1] + 0.3333f * c[2];
    const float k = 0.7f * lum / (lum + 0.001f) + 0.3f;
    testsupport::Picture source = testsupport::makePicture(5, 3, 40000, 20000, 10000);
    const testsupport::Picture out = runPicture("MP_calcPixelTiltColor", source, *record);
    EXPECT_NEAR(out.pixels[0], 65535.0f * c[0] * k, 1);
    EXPECT_NEAR(out.pixels[1], 65535.0f * c[1] * k, 1);
    EXPECT_NEAR(out.pixels[2], 65535.0f * c[2] * k, 1);
    // Far from the line at full width the colour takes over: blue tint.
    record->p[0][0] = 1.0f;
    setColour(*record, 3, 0.0f, 0.0f, 1.0f);
    const testsupport::Picture tinted = runPicture("MP_calcPixelTiltColor", source, *record);
    const uint16_t *corner = tinted.at(4, 0);
    EXPECT_GT(corner[2], corner[0]);
}

TEST_F(TemperatureOperators, TiltColorZeroLengthLineMeasuresFromItsPoint)
{
    auto record = makeRecord("MP_calcPixelTiltColor");
    for (int i = 0; i < 4; ++i)
        record->p[2][i] = 0.5f;
    const testsupport::Picture source = makeNoisePicture(10, 10, 10);
    const testsupport::Picture out = runPicture("MP_calcPixelTiltColor", source, *record);
    // The pixel at the point is only corrected for luminance; the corners are tinted.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out.at(5, 5)[c], source.at(5, 5)[c], 200);
    EXPECT_FALSE(comparePictures(out, source).empty());
}

} // namespace

} // namespace test_colourtemp

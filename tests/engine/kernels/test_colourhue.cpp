// Hue-sector operators: hue/saturation/brightness, sector turns, sector
// exposure and the saturation palette.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/kernels/colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_colourhue {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

using HueOperators = ColourKernelTest;

// Builds a record whose first `sliders` rows hold 0.5 in column 0, the neutral position for these
// operators.
std::unique_ptr<MP_Params> neutralRecord(const char *name, int sliders)
{
    auto record = makeRecord(name);
    for (int row = 0; row < sliders; ++row)
        record->p[row][0] = 0.5f;
    return record;
}

TEST_F(HueOperators, DecompositionAndReconstruction)
{
    const MP_HSV grey = MP_rgbToHsv(0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(grey.h, 0.0f);
    // A grey is expected to get hue 0 and a saturation of 0.002 rather than 0.
    EXPECT_FLOAT_EQ(grey.s, 0.002f);
    const MP_HSV black = MP_rgbToHsv(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(black.h + black.s + black.v, 0.0f);
    // Red wins a tie for the maximum, then green.
    EXPECT_FLOAT_EQ(MP_rgbToHsv(1.0f, 1.0f, 0.0f).h, 60.0f);
    EXPECT_FLOAT_EQ(MP_rgbToHsv(0.0f, 1.0f, 1.0f).h, 180.0f);
    // (1, 0, 0.5) has red as its maximum and blue above green, which puts the hue at 330.
    EXPECT_FLOAT_EQ(MP_rgbToHsv(1.0f, 0.0f, 0.5f).h, 330.0f);
    float rgb[3];
    // Hue 240 at full saturation and value is pure blue: red 0, blue 1.
    MP_hsvToRgb(240.0f, 1.0f, 1.0f, MP_HueScale::Divide, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0.0f);
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
    // A hue that reaches 360 is red again.
    MP_hsvToRgb(360.0f, 1.0f, 1.0f, MP_HueScale::Divide, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 0.0f);
}

TEST_F(HueOperators, HslWorkedValues)
{
    auto record = neutralRecord("MP_calcPixelHSL", 3);
    record->p[0][0] = 0.75f; // +90 degrees
    // Red turned by 90 degrees lands at hue 90: red becomes half of full range, green becomes
    // full.
    EXPECT_RGB(runPixel("MP_calcPixelHSL", 65535, 0, 0, *record), 32767, 65535, 0, 0);
    // +180 and -180 degrees both land just below sector 3.
    for (float hue : {1.0f, 0.0f}) {
        record->p[0][0] = hue;
        EXPECT_RGB(runPixel("MP_calcPixelHSL", 65535, 0, 0, *record), 0, 65535, 65534, 0);
    }
    // Black takes the brightness offset as its value and the least saturation.
    record = neutralRecord("MP_calcPixelHSL", 3);
    record->p[2][0] = 1.0f;
    // Brightness 1 makes the value 1, and the least saturation 0.001 leaves green and blue at
    // 65535 × 0.999 ≈ 65469.
    EXPECT_RGB(runPixel("MP_calcPixelHSL", 0, 0, 0, *record), 65535, 65469, 65469, 1);
}

TEST_F(HueOperators, HslNeutralNudgesGreysOnly)
{
    auto record = neutralRecord("MP_calcPixelHSL", 3);
    // Skipped at layer mode 0; run anyway, a grey loses 0.001 in green and blue.
    EXPECT_RGB(runPixel("MP_calcPixelHSL", 32768, 32768, 32768, *record), 32768, 32768, 32768, 0);
    // runPixelDirect runs the operator despite mode 0. Green and blue end at about 0.998 of red,
    // matching the grey saturation of 0.002 from MP_rgbToHsv.
    EXPECT_RGB(runPixelDirect("MP_calcPixelHSL", 32768, 32768, 32768, *record), 32767, 32702, 32702, 1);
    // A coloured pixel at neutral sliders keeps its values within 2.
    EXPECT_RGB(runPixelDirect("MP_calcPixelHSL", 50000, 20000, 8000, *record), 50000, 20000, 8000, 2);
}

TEST_F(HueOperators, HueShiftTurnsOnSquaredChannels)
{
    auto record = neutralRecord("MP_calcPixelHueShift", 6);
    record->p[0][0] = 0.75f; // red +90
    // 46339 ≈ 65535 × √0.5: the turn splits the weight on squared channel values, so each channel
    // is the square root of its share.
    EXPECT_RGB(runPixel("MP_calcPixelHueShift", 65535, 0, 0, *record), 46339, 65535, 0, 0);
    record = neutralRecord("MP_calcPixelHueShift", 6);
    record->p[2][0] = 0.25f; // green -90
    EXPECT_RGB(runPixel("MP_calcPixelHueShift", 0, 65535, 0, *record), 65535, 46339, 0, 0);
    // Black counts as red at weight 1 and stays black.
    record->p[0][0] = 0.9f;
    EXPECT_RGB(runPixel("MP_calcPixelHueShift", 0, 0, 0, *record), 0, 0, 0, 0);
}

TEST_F(HueOperators, HueShiftNeutralGrey)
{
    auto record = neutralRecord("MP_calcPixelHueShift", 6);
    // The neutral grey loses slightly less in green and blue here than in the HSL operator (32729
    // against 32702).
    EXPECT_RGB(runPixelDirect("MP_calcPixelHueShift", 32768, 32768, 32768, *record), 32767, 32729, 32729, 2);
}

TEST_F(HueOperators, HueExposeDarkensSlightlyAtNeutral)
{
    auto record = neutralRecord("MP_calcPixelHueExpose", 6);
    // The luminance is about 23333 / 65535 ≈ 0.356, so k ≈ 0.9972 and red 40000 drops to about
    // 39888.
    const double lum = (0.3333 * 40000 + 0.3334 * 20000 + 0.3333 * 10000) / 65535.0;
    const double k = lum / (lum + 0.001);
    EXPECT_RGB(runPixelDirect("MP_calcPixelHueExpose", 40000, 20000, 10000, *record), 40000 * k, 20000 * k,
               10000 * k, 2);
    // "Rot" at 1 doubles pure red, which clips.
    record->p[0][0] = 1.0f;
    EXPECT_RGB(runPixel("MP_calcPixelHueExpose", 65535, 0, 0, *record), 65535, 0, 0, 0);
    EXPECT_RGB(runPixel("MP_calcPixelHueExpose", 0, 0, 0, *record), 0, 0, 0, 0);
}

TEST_F(HueOperators, PaletteNeutral)
{
    auto record = neutralRecord("MP_calcPixelColorPalette", 8);
    // The neutral grey gives the same values as in the HSL operator, 32767 and 32702.
    EXPECT_RGB(runPixelDirect("MP_calcPixelColorPalette", 32768, 32768, 32768, *record), 32767, 32702, 32702,
               1);
    EXPECT_RGB(runPixelDirect("MP_calcPixelColorPalette", 50000, 20000, 8000, *record), 50000, 20000, 8000, 2);
    EXPECT_RGB(runPixelDirect("MP_calcPixelColorPalette", 0, 0, 0, *record), 0, 0, 0, 0);
}

TEST_F(HueOperators, PaletteRaisesSaturationNearItsColour)
{
    auto record = neutralRecord("MP_calcPixelColorPalette", 8);
    record->p[3][0] = 1.0f; // "Grün" +1
    // Near green, raising saturation keeps green (up to the conversion) and lowers red.
    const Rgb r = runPixel("MP_calcPixelColorPalette", 20000, 40000, 20000, *record);
    EXPECT_EQ(r.g, roundTrip(40000));
    EXPECT_LT(r.r, 20000);
    // "Grün" -1 takes saturation away instead.
    record->p[3][0] = 0.0f;
    const Rgb paler = runPixel("MP_calcPixelColorPalette", 20000, 40000, 20000, *record);
    EXPECT_GT(paler.r, 20000);
    // Less saturation lifts red and blue, which stay equal to each other.
    EXPECT_EQ(paler.r, paler.b);
}

} // namespace

} // namespace test_colourhue

// The artistic point-like operators: worked values of the tone steps, the
// solarise fold, the colour-key greys, the hue art and the overlays, the
// slider limits that keep them bounded, and the scratch-buffer failure of the
// hue operators. Thread counts, masks and the Reduced worker are checked by
// the colour sweep.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_artwork {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

class Artwork : public ColourKernelTest
{
protected:
    void TearDown() override
    {
        MP_SetScratchBufferUnavailable(false);
        ColourKernelTest::TearDown();
    }
};

// A spline row through (x, x): the identity curve. The spline pins its outer
// knots at -0.01 and 1.01, so the outer heights sit there too.
void setIdentitySpline(MP_Params &p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * (float)i;
        p.p[row][2 * i + 1] = 0.2f * (float)i;
    }
    p.p[row][1] = -0.01f;
    p.p[row][11] = 1.01f;
}

float hueOf(const uint16_t *px)
{
    return MP_rgbToHsv(MP_readChannel(px[0]), MP_readChannel(px[1]), MP_readChannel(px[2])).h;
}

float hueDistance(float a, float b)
{
    const float d = std::fabs(std::fmod(a - b + 720.0f, 360.0f));
    return std::fmin(d, 360.0f - d);
}

// ---------------------------------------------------------------------------
// Tone steps and solarise
// ---------------------------------------------------------------------------

TEST_F(Artwork, PosterizeKeepsBlackAndStepsAtTheLowestSetting)
{
    auto p = makeRecord("MP_calcPixelPosterize");
    p->p[0][0] = 0.0f; // steps of 0.302
    EXPECT_RGB(runPixelDirect("MP_calcPixelPosterize", 0, 0, 0, *p), 0, 0, 0, 0);
    // Grey 0.7 falls to the step at 0.604, the channel ratios kept.
    const double f07 = 0.604 / 0.7 * 0.99 + 0.005;
    EXPECT_RGB(runPixelDirect("MP_calcPixelPosterize", 45875, 45875, 45875, *p), 45875 * f07, 45875 * f07,
               45875 * f07, 16);
    const Rgb coloured = runPixelDirect("MP_calcPixelPosterize", 60000, 45000, 30000, *p);
    EXPECT_NEAR((double)coloured.g / coloured.r, 0.75, 0.001);
    EXPECT_NEAR((double)coloured.b / coloured.r, 0.5, 0.001);
    // Below the first step only the factor 0.005 is left.
    EXPECT_RGB(runPixelDirect("MP_calcPixelPosterize", 13107, 13107, 13107, *p), 65, 65, 65, 1);
}

TEST_F(Artwork, SolarizeKeepsGreyPixelsGrey)
{
    auto p = makeRecord("MP_calcPixelColorSolarize");
    p->p[0][0] = 0.25f; // k = 2.249
    const Rgb grey = runPixelDirect("MP_calcPixelColorSolarize", 19661, 19661, 19661, *p);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_NEAR(grey.r, 65535.0 * 2.249 * 0.3, 8);
    // Past the first fold the triangle wave comes down again: 2 - 2.249 x 0.7.
    EXPECT_RGB(runPixelDirect("MP_calcPixelColorSolarize", 45875, 45875, 45875, *p), 65535.0 * (2 - 2.249 * 0.7),
               65535.0 * (2 - 2.249 * 0.7), 65535.0 * (2 - 2.249 * 0.7), 8);
}

// Where k L is exactly 2 the fold lands on 0 and the pixel keeps its colour;
// its neighbours in strength come out nearly black.
TEST_F(Artwork, SolarizeKeepsTheSourceWhereTheFoldLandsOnZero)
{
    auto p = makeRecord("MP_calcPixelColorSolarize");
    p->lumr = 1.0f;
    p->lumg = 0.0f;
    p->lumb = 0.0f;
    const float lum = MP_readChannel(65535);
    auto fold = [lum](float v) { return (5.0f * v + 0.999f) * lum; };
    float below = 0.2f;
    while (fold(std::nextafter(below, 1.0f)) < 2.0f)
        below = std::nextafter(below, 1.0f);
    const float v = std::nextafter(below, 1.0f);
    ASSERT_EQ(fold(v), 2.0f) << "no strength lands exactly on the fold";
    float above = v;
    while (fold(above) == 2.0f)
        above = std::nextafter(above, 1.0f);
    p->p[0][0] = v;
    EXPECT_RGB(runPixelDirect("MP_calcPixelColorSolarize", 65535, 30000, 10000, *p), 65535, roundTrip(30000),
               roundTrip(10000), 0);
    for (float near : {below, above}) {
        p->p[0][0] = near;
        const Rgb r = runPixelDirect("MP_calcPixelColorSolarize", 65535, 30000, 10000, *p);
        EXPECT_LT(r.r, 100) << near;
    }
}

// A strength above the slider's end would fold past the triangle wave.
TEST_F(Artwork, SolarizeStrengthAboveTheEndActsAsTheEnd)
{
    auto hostile = makeRecord("MP_calcPixelColorSolarize");
    auto end = makeRecord("MP_calcPixelColorSolarize");
    hostile->p[0][0] = 1.2f;
    end->p[0][0] = 1.0f;
    const Picture white = makePicture(4, 3, 65535, 65535, 65535);
    const Picture atEnd = runPicture("MP_calcPixelColorSolarize", white, *end);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelColorSolarize", white, *hostile), atEnd), "");
    EXPECT_LT(atEnd.pixels[0], 65535);
}

// ---------------------------------------------------------------------------
// Colour-key greys
// ---------------------------------------------------------------------------

// The boosted colour (log2(1 + c))^3 at the source's channel sum.
double boosted(const double *c, int i)
{
    double b[3];
    for (int k = 0; k < 3; ++k)
        b[k] = std::pow(std::log2(1.0 + c[k]), 3.0);
    return std::fmin(1.0, b[i] * (c[0] + c[1] + c[2]) / (b[0] + b[1] + b[2]));
}

TEST_F(Artwork, SinCityKeepsTheKeyColoursBoostedColour)
{
    const uint16_t px[3] = {40000, 18000, 12000};
    auto p = makeRecord("MP_calcPixelSinCity");
    setColour(*p, 1, MP_readChannel(px[0]), MP_readChannel(px[1]), MP_readChannel(px[2]));
    const double c[3] = {px[0] / 65535.0, px[1] / 65535.0, px[2] / 65535.0};
    EXPECT_RGB(runPixel("MP_calcPixelSinCity", px[0], px[1], px[2], *p), 65535 * boosted(c, 0),
               65535 * boosted(c, 1), 65535 * boosted(c, 2), 3);
    // The inverse turns the key colour into its gradation grey (curve at 1).
    auto inv = makeRecord("MP_calcPixelInvSinCity");
    setColour(*inv, 1, MP_readChannel(px[0]), MP_readChannel(px[1]), MP_readChannel(px[2]));
    EXPECT_RGB(runPixel("MP_calcPixelInvSinCity", px[0], px[1], px[2], *inv), 65535, 65535, 65535, 1);
}

TEST_F(Artwork, SinCityLeavesGreyUnderAnIdentityCurve)
{
    for (const char *name : {"MP_calcPixelSinCity", "MP_calcPixelInvSinCity"}) {
        auto p = makeRecord(name);
        setIdentitySpline(*p, 0);
        for (uint16_t v : {(uint16_t)6553, (uint16_t)26214, (uint16_t)52428})
            EXPECT_RGB(runPixel(name, v, v, v, *p), v, v, v, 3);
    }
}

// ---------------------------------------------------------------------------
// Hue art
// ---------------------------------------------------------------------------

// Farbton in the middle, no saturation shift, fine steps.
std::unique_ptr<MP_Params> popartRecord(float count, float spread)
{
    auto p = makeRecord("MP_calcPixelPopart");
    p->p[0][0] = count;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.5f;
    p->p[3][0] = spread;
    p->p[4][0] = 1.0f;
    return p;
}

TEST_F(Artwork, PopartAtOneTileTurnsHuesBack144Degrees)
{
    const Picture source = makePicture(6, 5, 65535, 0, 0);
    const Picture out = runPicture("MP_calcPixelPopart", source, *popartRecord(0.0f, 0.5f));
    for (int i = 0; i < 30; ++i)
        EXPECT_NEAR(hueDistance(hueOf(&out.pixels[3 * i]), 216.0f), 0.0f, 0.5f) << "pixel " << i;
}

TEST_F(Artwork, PopartAtTenTilesNumbersTheTilesRowByRow)
{
    const Picture source = makePicture(20, 20, 65535, 0, 0);
    const Picture out = runPicture("MP_calcPixelPopart", source, *popartRecord(1.0f, 0.0f), 3);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const int tile = x / 2 + 10 * (y / 2);
            const float expected = (0.8f * (float)tile / 100.0f - 0.4f) * 360.0f;
            EXPECT_NEAR(hueDistance(hueOf(&out.pixels[3 * (y * 20 + x)]), expected), 0.0f, 0.5f)
                << x << ", " << y;
        }
    }
}

// A huge count would make the tile reduction endless; it acts as the end.
TEST_F(Artwork, PopartCountAboveTheEndActsAsTheEnd)
{
    const Picture source = makeNoisePicture(23, 17, 5);
    const Picture atEnd = runPicture("MP_calcPixelPopart", source, *popartRecord(1.0f, 0.5f), 2);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelPopart", source, *popartRecord(5000.0f, 0.5f), 2), atEnd),
              "");
}

TEST_F(Artwork, HueOperatorsFailWithoutTheScratchBuffer)
{
    for (const char *name : {"MP_calcPixelPsycho", "MP_calcPixelPopart"}) {
        Picture picture = makeNoisePicture(9, 7, 2);
        const Picture source = picture;
        auto p = makeRecord(name);
        MP_SetScratchBufferUnavailable(true);
        EXPECT_EQ(MP_UI_executeKernel(name, picture.width, picture.height, picture.data(), picture.data(), 6, 6,
                                      p.get(), -1, 0.0f, 1.0f),
                  -1)
            << name;
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(comparePictures(picture, source), "") << name;
    }
}

TEST_F(Artwork, PsychoWithAZeroCurveReturnsTheSource)
{
    auto p = makeRecord("MP_calcPixelPsycho");
    setFlatSpline(*p, 3, 0.0f);
    const Picture source = makeNoisePicture(11, 7, 3);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelPsycho", source, *p), roundTripPicture(source)), "");
}

// ---------------------------------------------------------------------------
// Overlays
// ---------------------------------------------------------------------------

TEST_F(Artwork, UnderWaterAtDepthZeroKeepsTheTopRow)
{
    auto p = makeRecord("MP_calcPixelUnderWater");
    p->p[0][0] = 0.0f;
    const Picture source = makeNoisePicture(13, 10, 4);
    const Picture out = runPicture("MP_calcPixelUnderWater", source, *p);
    for (int x = 0; x < 13; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out.at(x, 0)[c], source.at(x, 0)[c]);
    // The bottom row lies 0.18 deep: red keeps 1 - 0.27 of itself, green and
    // blue are untouched.
    for (int x = 0; x < 13; ++x) {
        EXPECT_NEAR(out.at(x, 9)[0], source.at(x, 9)[0] * 0.73, 4);
        EXPECT_EQ(out.at(x, 9)[1], source.at(x, 9)[1]);
    }
}

TEST_F(Artwork, TiltFogWithoutBandWidthFogsEverything)
{
    auto p = makeRecord("MP_calcPixelTiltFog");
    p->p[0][0] = 1.0f; // bf = 0
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.0f;
    setColour(*p, 4, 1.0f, 1.0f, 1.0f);
    const Picture out = runPicture("MP_calcPixelTiltFog", makePicture(8, 6, 0, 0, 0), *p);
    for (uint16_t v : out.pixels)
        EXPECT_NEAR(v, 32767, 1);
}

TEST_F(Artwork, BorderAtWidthZeroPaintsTheLastColumnAndRow)
{
    auto p = makeRecord("MP_calcPixelBorder");
    p->p[0][0] = 0.0f; // sharp corners
    p->p[1][0] = 0.0f;
    setColour(*p, 2, 1.0f, 0.0f, 0.0f);
    const Picture source = makePicture(50, 40, 1000, 2000, 3000);
    const Picture out = runPicture("MP_calcPixelBorder", source, *p, 2);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            const bool frame = x == 49 || y == 39;
            const uint16_t *px = out.at(x, y);
            EXPECT_EQ(px[0], frame ? 65535 : 1000) << x << ", " << y;
            EXPECT_EQ(px[2], frame ? 0 : 3000) << x << ", " << y;
        }
    }
}

TEST_F(Artwork, BorderRoundsItsInnerCornersSoftly)
{
    auto p = makeRecord("MP_calcPixelBorder");
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.1f;
    setColour(*p, 2, 1.0f, 1.0f, 1.0f);
    const Picture out = runPicture("MP_calcPixelBorder", makePicture(60, 60, 0, 0, 0), *p);
    EXPECT_EQ(out.at(0, 0)[0], 65535);     // on the frame
    EXPECT_EQ(out.at(30, 30)[0], 0);       // well inside
    const int corner = out.at(3, 3)[0];    // just inside the inset, in the corner
    const int edge = out.at(30, 3)[0];     // the same distance from one edge only
    EXPECT_GT(corner, edge);
}

} // namespace

} // namespace test_artwork

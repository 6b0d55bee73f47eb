// Exposure preparation: re-exposure, synthetic exposure, the fixed-point
// colour-space conversion and the import's combined pre-pass.

#include "tests/engine/kernels/test_filter_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_prepare {

namespace {

using namespace filtertest;

// Every 16-bit value once in channel 0 (row-major), its mirror in channel 1
// and channel 0 again in channel 2.
Picture allValues()
{
    Picture p = makePicture(256, 256, 0, 0, 0);
    for (int v = 0; v < 65536; ++v) {
        uint16_t *px = p.pixels.data() + 3 * (size_t)v;
        px[0] = (uint16_t)v;
        px[1] = (uint16_t)(65535 - v);
        px[2] = (uint16_t)v;
    }
    return p;
}

using Prepare = FilterKernelTest;

} // namespace

TEST_F(Prepare, ReExposureAtEqualValuesLowersAboutHalfTheValuesByOne)
{
    const Picture input = allValues();
    const Picture out = runDirect("MP_calcPixelReExposePicture", input, *exposureRecord(0.5f, 0.5f), 3);
    EXPECT_EQ(out.pixels[0], 0);
    EXPECT_EQ(out.pixels[3], 0);     // 1
    EXPECT_EQ(out.pixels[6], 1);     // 2
    EXPECT_EQ(out.pixels[1], 65535); // 65535 stays
    int lowered = 0;
    for (size_t i = 0; i < input.pixels.size(); ++i) {
        const int d = (int)input.pixels[i] - (int)out.pixels[i];
        ASSERT_TRUE(d == 0 || d == 1) << "value " << input.pixels[i];
        lowered += d;
    }
    EXPECT_GT(lowered, 3 * 65536 * 4 / 10);
    EXPECT_LT(lowered, 3 * 65536 * 6 / 10);
}

TEST_F(Prepare, ReExposureFollowsThePowerCurve)
{
    struct Case
    {
        float m_fNow, m_fWanted;
        double m_dExponent; // ((1.5 - e1) / (1.5 - e0))^1.3
    };
    const Case cases[] = {{0.5f, 1.0f, std::pow(0.5, 1.3)}, {0.5f, 0.0f, std::pow(1.5, 1.3)},
                          {0.2f, 0.7f, std::pow(0.8 / 1.3, 1.3)}};
    const Picture input = allValues();
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m_fNow << " -> " << c.m_fWanted);
        const Picture out = runDirect("MP_calcPixelReExposePicture", input, *exposureRecord(c.m_fNow, c.m_fWanted), 2);
        for (int v : {0, 1000, 16384, 32768, 50000, 65535}) {
            const double expected = std::floor(std::pow(v / 65535.0, c.m_dExponent) * 65535.0);
            EXPECT_NEAR(out.pixels[3 * (size_t)v], expected, 2.0) << "value " << v;
        }
        const bool brighter = c.m_fWanted > c.m_fNow;
        EXPECT_EQ(out.pixels[3 * 32768] > 32768, brighter);
    }
    // Exposure values beyond 0..1 act as the nearest end.
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelReExposePicture", input, *exposureRecord(0.5f, 7.0f)),
                              runDirect("MP_calcPixelReExposePicture", input, *exposureRecord(0.5f, 1.0f))),
              "");
}

TEST_F(Prepare, SyntheticExposureWorkedValues)
{
    auto darkest = exposureRecord(0.0f, 0.0f);
    // e = 0: t = 3, o = -0.125; white becomes 0.875, black stays black.
    colourtest::Rgb white = colourtest::runPixelDirect("MP_calcPixelSyntheticExposePicture", 65535, 65535, 65535, *darkest);
    EXPECT_RGB(white, 57343, 57343, 57343, 0);
    colourtest::Rgb black = colourtest::runPixelDirect("MP_calcPixelSyntheticExposePicture", 0, 0, 0, *darkest);
    EXPECT_RGB(black, 0, 0, 0, 0);

    // e = 1: t = 1/3, o = 0.5; greys above about 0.125 saturate.
    auto brightest = exposureRecord(1.0f, 0.0f);
    const uint16_t above = (uint16_t)(0.2 * 65535);
    const uint16_t below = (uint16_t)(0.1 * 65535);
    EXPECT_RGB(colourtest::runPixelDirect("MP_calcPixelSyntheticExposePicture", above, above, above, *brightest),
               65535, 65535, 65535, 0);
    const colourtest::Rgb dim = colourtest::runPixelDirect("MP_calcPixelSyntheticExposePicture", below, below, below, *brightest);
    EXPECT_LT(dim.r, 65535);
    EXPECT_GT(dim.r, 0.9 * 65535);

    // e = 0.5 is the picture as loaded, through the float conversion.
    const Picture input = makeNoisePicture(11, 7, 3);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSyntheticExposePicture", input, *exposureRecord(0.5f, 0.0f)),
                              roundTripPicture(input)),
              "");
}

TEST_F(Prepare, ColourSpaceConversionInFixedPoint)
{
    const Picture input = makeNoisePicture(23, 7, 12);
    auto p = baseRecord();
    setMatrix(*p, 3, kIdentity);
    setMatrix(*p, 4, kIdentity);
    // (1024 v) >> 8 = 4v, (1024 x 4v) >> 12 = v.
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelColorSpaceConversion", input, *p, 3), input), "");

    // Red and blue swapped exactly.
    const float swap[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    setMatrix(*p, 3, swap);
    const Picture swapped = runDirect("MP_calcPixelColorSpaceConversion", input, *p);
    for (int i = 0; i < 23 * 7; ++i) {
        ASSERT_EQ(swapped.pixels[3 * i], input.pixels[3 * i + 2]);
        ASSERT_EQ(swapped.pixels[3 * i + 2], input.pixels[3 * i]);
    }

    // Coefficients truncate toward zero: 0.9999 x 1024 gives 1023, so 65535
    // becomes (1024 x ((1023 x 65535) >> 8)) >> 12 = 65471; 0.0009 gives 0.
    const float nearOne[9] = {0.9999f, 0, 0, 0, 0.0009f, 0, 0, 0, -0.0009f};
    setMatrix(*p, 3, nearOne);
    EXPECT_RGB(colourtest::runPixelDirect("MP_calcPixelColorSpaceConversion", 65535, 65535, 65535, *p), 65471, 0, 0, 0);

    // Results below 0 store 0, above 65535 store 65535.
    const float outOfRange[9] = {2, 0, 0, 0, -1, 0, 0, 0, 1};
    setMatrix(*p, 3, kIdentity);
    setMatrix(*p, 4, outOfRange);
    EXPECT_RGB(colourtest::runPixelDirect("MP_calcPixelColorSpaceConversion", 40000, 40000, 1234, *p), 65535, 0, 1234, 0);
}

TEST_F(Prepare, PrePassWithNothingToDoStillScalesByTheWhiteBalance)
{
    // White values 1, 1, 1 multiply every channel by (3 x 0.33333 + 1) - 1
    // = 0.99999, which the pass does not round to 1: 65535 becomes 65534.
    auto p = prePassRecord();
    EXPECT_RGB(colourtest::runPixelDirect("MP_calcPixelCombinedPrePass", 65535, 50000, 1, *p), 65534, 49999, 0, 0);
    const Picture input = makeNoisePicture(21, 13, 5);
    const Picture out = runDirect("MP_calcPixelCombinedPrePass", input, *p, 3);
    const float factor = (1.0f + 1.0f + 1.0f) * 0.33333f + 1.0f - 1.0f;
    for (size_t i = 0; i < input.pixels.size(); ++i)
        ASSERT_EQ(out.pixels[i], (uint16_t)((float)input.pixels[i] * factor));
    // A denoise strength below 0 or NaN is off alike.
    p->p[0][0] = kNaN;
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelCombinedPrePass", input, *p), out), "");
}

TEST_F(Prepare, PrePassDarkAreaTermIsNotScaled)
{
    // N = 1000/65535, P = ((0.5 - N) x 2)^2 = 0.9399: c (1 - P) + P N is
    // 60.1, not 1000 as a scaled P x N would give.
    auto p = prePassRecord();
    p->p[1][0] = 1.0f;
    EXPECT_RGB(colourtest::runPixelDirect("MP_calcPixelCombinedPrePass", 1000, 1000, 1000, *p), 60, 60, 60, 0);
    // Luminances of one half and above are left alone.
    EXPECT_RGB(colourtest::runPixelDirect("MP_calcPixelCombinedPrePass", 40000, 40000, 40000, *p), 39999, 39999, 39999, 0);
}

TEST_F(Prepare, PrePassDenoisePullsFlatAreasToTheirMeanAndKeepsEdges)
{
    auto p = prePassRecord();
    p->p[0][0] = 0.5f;
    // A flat neighbourhood changes only by the white balance factor.
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelCombinedPrePass", makePicture(5, 5, 30000, 30000, 30000), *p),
                              runDirect("MP_calcPixelCombinedPrePass", makePicture(5, 5, 30000, 30000, 30000), *prePassRecord())),
              "");
    // A pixel a little below its neighbours moves up toward them.
    Picture bump = makePicture(5, 5, 30400, 30400, 30400);
    uint16_t *centre = bump.at(2, 2);
    centre[0] = centre[1] = centre[2] = 30000;
    const uint16_t moved = runDirect("MP_calcPixelCombinedPrePass", bump, *p).at(2, 2)[1];
    EXPECT_NEAR(moved, 30225, 2);
    // A black pixel beside white ones keeps its value (the range is wide).
    Picture edge = makePicture(5, 5, 65535, 65535, 65535);
    uint16_t *dark = edge.at(2, 2);
    dark[0] = dark[1] = dark[2] = 20000;
    EXPECT_EQ(runDirect("MP_calcPixelCombinedPrePass", edge, *p).at(2, 2)[1], 19999);
}

TEST_F(Prepare, PrePassConvertsThroughBothMatricesInFloat)
{
    // sRGB to XYZ and back is close to the identity: within the 0.99999
    // factor and the matrices' rounding.
    auto p = prePassRecord();
    setMatrix(*p, 3, kRgbToXyz);
    setMatrix(*p, 4, kXyzToRgb);
    const Picture input = makeNoisePicture(9, 9, 40);
    const Picture out = runDirect("MP_calcPixelCombinedPrePass", input, *p);
    EXPECT_EQ(comparePictures(out, input, 40), "");
}

} // namespace test_prepare

// The glow operators: worked values, neutral settings, a missing scratch
// buffer, a picture one pixel wide and the byte count of the bloom's buffer.
// Thread counts, masks, hostile rows and in place against out of place are
// checked with the smoothing operators (test_smoothing.cpp).

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_kernelframe.h"
#include "engine/imaging/stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using colourtest::KernelRows;
using colourtest::makeRecord;
using colourtest::roundTripPicture;
using colourtest::runDirect;
using colourtest::runPicture;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::Picture;

const KernelRows kImageBloom{"MP_calcPixelImageBloom", {0, 1, 2}, {3}, {}, {}, 4};
const KernelRows kNeonLight{"MP_calcPixelNeonLight", {0, 1, 2}, {}, {3}, {}, 4};
const KernelRows kSoftRGBContrast{"MP_calcPixelSoftRGBContrast", {0, 1}, {2}, {}, {}, 3};

class Glow : public colourtest::ColourKernelTest
{
protected:
    void TearDown() override
    {
        MP_SetScratchBufferUnavailable(false);
        colourtest::ColourKernelTest::TearDown();
    }
};

std::unique_ptr<MP_Params> neonRecord(float strength, float darkening)
{
    auto p = makeRecord(kNeonLight);
    p->p[0][0] = strength;
    p->p[2][0] = darkening;
    colourtest::setColour(*p, 3, 1.0f, 0.2f, 0.2f); // the catalogue's red
    return p;
}

// Without glow the neon light only darkens: each channel c becomes c^1.1 at
// "Abdunkeln" 0.1, and stays c at 0.
TEST_F(Glow, NeonLightWithoutGlowOnlyDarkens)
{
    const Picture source = makeNoisePicture(16, 8, 4);
    const Picture darker = runPicture(kNeonLight.m_pName, source, *neonRecord(0.0f, 0.1f));
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        const double expected = std::pow(source.pixels[i] / 65535.0, 1.1) * 65535.0;
        ASSERT_NEAR(darker.pixels[i], expected, 1.5) << i;
    }
    EXPECT_EQ(comparePictures(runPicture(kNeonLight.m_pName, source, *neonRecord(0.0f, 0.0f)),
                              roundTripPicture(source)),
              "");
}

// The areas of the chosen hue glow in its colour; the others only darken.
TEST_F(Glow, NeonLightLetsTheChosenHueGlow)
{
    Picture picture = testsupport::makePicture(24, 24, 6000, 6000, 30000); // blue
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) {
            picture.at(x, y)[0] = 30000; // red, the default hue
            picture.at(x, y)[2] = 6000;
        }
    auto p = neonRecord(0.5f, 0.0f);
    const Picture out = runPicture(kNeonLight.m_pName, picture, *p);
    EXPECT_GT(out.at(12, 12)[0], 30000 + 10000);
    EXPECT_EQ(out.at(0, 0)[2], colourtest::roundTrip(30000));
}

// The blur of a plane one pixel wide has no room for a box; the plane stays
// as it was and the run completes.
TEST_F(Glow, NeonLightOnAPictureOnePixelWide)
{
    const Picture source = makeNoisePicture(1, 64, 6);
    const colourtest::RunResult r = colourtest::run(kNeonLight.m_pName, source, *neonRecord(0.7f, 0.2f), 3);
    EXPECT_EQ(r.m_iResult, 0);
    EXPECT_NE(comparePictures(r.m_Picture, source), "");
}

// A missing scratch buffer is a failure, reported as one; nothing is written.
TEST_F(Glow, NeonLightWithoutScratchBufferFails)
{
    Picture picture = makeNoisePicture(9, 7, 2);
    const Picture source = picture;
    auto p = neonRecord(0.7f, 0.2f);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(kNeonLight.m_pName, picture.width, picture.height, picture.data(),
                                  picture.data(), 6, 6, p.get(), -1, 0.0f, 1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST_F(Glow, BloomWithoutStrengthOrCurveLeavesThePicture)
{
    const Picture source = makeNoisePicture(23, 17, 3);
    auto noStrength = makeRecord(kImageBloom);
    noStrength->p[0][0] = 0.05f;
    noStrength->p[1][0] = 0.0f;
    EXPECT_EQ(comparePictures(runDirect(kImageBloom.m_pName, source, *noStrength), roundTripPicture(source)), "");
    auto noCurve = makeRecord(kImageBloom);
    noCurve->p[0][0] = 0.05f;
    colourtest::setFlatSpline(*noCurve, 3, 0.0f);
    EXPECT_EQ(comparePictures(runPicture(kImageBloom.m_pName, source, *noCurve), roundTripPicture(source)), "");
}

TEST_F(Glow, BloomBrightensDarkPixelsNearLight)
{
    Picture picture = testsupport::makePicture(21, 21, 3000, 3000, 3000);
    for (int y = 8; y < 13; ++y)
        for (int x = 8; x < 13; ++x)
            std::fill(picture.at(x, y), picture.at(x, y) + 3, (uint16_t)60000);
    auto p = makeRecord(kImageBloom);
    p->p[0][0] = 0.05f;
    p->p[1][0] = 1.0f;
    const Picture out = runPicture(kImageBloom.m_pName, picture, *p);
    EXPECT_GT(out.at(7, 10)[1], out.at(0, 0)[1]);
}

// The bloom's buffer holds 8 bytes per pixel; the count is formed in 64 bits.
TEST_F(Glow, BloomBufferByteCountDoesNotWrap)
{
    EXPECT_EQ(MP_pictureBytes(30000, 20000, 8), 4800000000LL);
}

TEST_F(Glow, IntenseGlowWithoutGlowLeavesThePicture)
{
    const Picture source = makeNoisePicture(23, 17, 5);
    auto p = makeRecord(kSoftRGBContrast);
    p->p[1][0] = 0.0f;
    EXPECT_EQ(comparePictures(runDirect(kSoftRGBContrast.m_pName, source, *p), roundTripPicture(source)), "");
}

// At full glow the overlay deepens contrast: dark channels sink, bright ones
// rise.
TEST_F(Glow, IntenseGlowDeepensContrast)
{
    Picture picture = testsupport::makePicture(40, 4, 10000, 10000, 10000);
    for (int y = 0; y < 4; ++y)
        for (int x = 20; x < 40; ++x)
            std::fill(picture.at(x, y), picture.at(x, y) + 3, (uint16_t)55000);
    auto p = makeRecord(kSoftRGBContrast);
    p->p[1][0] = 0.5f;
    const Picture out = runPicture(kSoftRGBContrast.m_pName, picture, *p);
    EXPECT_LT(out.at(2, 1)[0], 10000);
    EXPECT_GT(out.at(37, 1)[0], 55000);
}

// A red picture: the bloom's glow is the luminance around each pixel (here
// the picture's own, e = L) tinted by the glow colour, so red keeps its own
// colour term and green and blue get only the tinted glow; each channel has
// its own glow weight fc = m + 1 - tc.
TEST_F(Glow, BloomKeepsTheChannelsApart)
{
    auto p = makeRecord(kImageBloom);
    const Picture out = runPicture(kImageBloom.m_pName, testsupport::makePicture(15, 9, 40000, 0, 0), *p);
    float t[3];
    MP_UI_GetRGBFromTemperatur(&t[0], &t[1], &t[2], 1000.0f + 15500.0f * 0.7f);
    const double m = (t[0] + t[1] + t[2]) * 0.33333;
    const double c[3] = {40000.0 / 65535.0, 0.0, 0.0};
    const double L = 0.3333 * c[0];
    const double e = (double)((5460 * 40000) >> 14) / 65535.0; // the luminance plane, trunc(16384 lumr) = 5460
    const double q = std::sqrt(L);
    const double s = 0.5 * 0.7;
    for (int i = 0; i < 3; ++i) {
        const double glow = (c[i] * e / (L + 0.001) * q + (1.0 - q) * e) * (m + 1.0 - t[i]);
        const double expected = 65535.0 * (c[i] * (1.0 - s) + 1.7 * glow * glow * s);
        EXPECT_NEAR(out.at(7, 4)[i], expected, 2.0) << "channel " << i;
    }
}

// A red picture through the intense glow: the blurred red plane (a flat
// plane keeps its value, 20000 / 32767) is laid over red; green and blue
// (0) stay 0. "Leuchten" 0.7 gives a = 1.4: o = 1 - 2 (1 - c)(1 - P) =
// 0.69636, t = (o / (c + 0.001) a + 1 - a) c = 0.72916.
TEST_F(Glow, IntenseGlowLaysEachChannelOverItsOwnBlur)
{
    auto p = makeRecord(kSoftRGBContrast);
    const Picture out = runPicture(kSoftRGBContrast.m_pName, testsupport::makePicture(15, 9, 40000, 0, 0), *p);
    EXPECT_NEAR(out.at(7, 4)[0], 47786, 2);
    EXPECT_EQ(out.at(7, 4)[1], 0);
    EXPECT_EQ(out.at(7, 4)[2], 0);
}

} // namespace

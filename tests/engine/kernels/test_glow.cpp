// The glow operators: worked values, neutral settings, a missing scratch
// buffer, a picture one pixel wide and the byte count of the bloom's buffer.
// Thread counts, masks, hostile rows and in place against out of place are
// checked with the smoothing operators (test_smoothing.cpp).

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_kernelframe.h"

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

} // namespace

// "Schärfen" and the integer sharpen step: worked values of the 3 x 3 stretch
// and the cases where the factor is 1; the directional sharpen's segment.

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/sharpen.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace filtertest;

using Sharpen = FilterKernelTest;

// Luminance from green alone, so that red and blue can be set freely.
std::unique_ptr<MP_Params> greenLuminance(std::unique_ptr<MP_Params> p)
{
    p->lumr = 0.0f;
    p->lumg = 1.0f;
    p->lumb = 0.0f;
    return p;
}

// A 3 x 3 picture whose green channel holds the given map values (row by row)
// and whose red and blue channels hold the centre's.
Picture block(const int (&green)[9], uint16_t red, uint16_t blue)
{
    Picture p = makePicture(3, 3, red, 0, blue);
    for (int i = 0; i < 9; ++i)
        p.pixels[3 * i + 1] = (uint16_t)green[i];
    return p;
}

} // namespace

TEST_F(Sharpen, StretchesTheCentreBetweenHalfTheExtremes)
{
    // mn 20000, mx 40000, A 30000, s 0.5: q = 1, ratio = 20000 / (42768 x
    // 30000 / 65535) = 1.02156, f = 1.01078.
    auto p = greenLuminance(catalogueRecord("MP_calcPixelSharpen"));
    const int green[9] = {20000, 25000, 30000, 35000, 30000, 40000, 30000, 30000, 30000};
    const Picture out = runDirect("MP_calcPixelSharpen", block(green, 30000, 30000), *p);
    EXPECT_NEAR(out.at(1, 1)[0], 30323, 1);
    EXPECT_NEAR(out.at(1, 1)[1], 30323, 1);
    // The same through the full worker (a mask that covers everything).
    colourtest::forceFullWorker(*p, 3);
    EXPECT_NEAR(runDirect("MP_calcPixelSharpen", block(green, 30000, 30000), *p).at(1, 1)[0], 30323, 1);
}

TEST_F(Sharpen, FactorOneAtStrengthZeroAndOnFlatBlocks)
{
    const Picture input = makeNoisePicture(17, 11, 6);
    auto zero = catalogueRecord("MP_calcPixelSharpen");
    zero->p[0][0] = 0.0f;
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSharpen", input, *zero), roundTripPicture(input)), "");
    auto full = catalogueRecord("MP_calcPixelSharpen");
    full->p[0][0] = 1.0f;
    const Picture flat = makePicture(5, 4, 257, 40000, 65535);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSharpen", flat, *full), roundTripPicture(flat)), "");
}

TEST_F(Sharpen, ABlackMapValueInAContrastyBlockIsScaledByOneMinusStrength)
{
    // A = 0 and a range of at least 65535/20: f = (1 - s) + s (1 - q) = 1 - s.
    auto p = greenLuminance(catalogueRecord("MP_calcPixelSharpen"));
    p->p[0][0] = 0.25f;
    const int green[9] = {65535, 65535, 65535, 65535, 0, 65535, 65535, 65535, 65535};
    const Picture out = runDirect("MP_calcPixelSharpen", block(green, 40000, 20000), *p);
    EXPECT_NEAR(out.at(1, 1)[0], 30000, 1);
    EXPECT_NEAR(out.at(1, 1)[2], 15000, 1);
}

TEST_F(Sharpen, OnePixelWideHasItselfAsColumnNeighbours)
{
    const Picture input = makeNoisePicture(1, 9, 61);
    auto p = catalogueRecord("MP_calcPixelSharpen");
    const Picture normal = runDirect("MP_calcPixelSharpen", input, *p);
    MP_UI_SetPanoramaMode(1);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSharpen", input, *p), normal), "");
}

TEST_F(Sharpen, StepAtIntensityZeroReturnsThePictureAndCapsAt65535)
{
    const Picture input = makeNoisePicture(15, 9, 22);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSubSharpen", input, *stepRecord(0.0f, 0.6f)), input), "");
    // L0 60000 among dark neighbours, scale 0.5, intensity 1: D = 1.0278, so
    // 65535 stays capped and 60000 becomes about 61670.
    auto p = greenLuminance(stepRecord(1.0f, 0.5f));
    const int green[9] = {0, 0, 0, 0, 60000, 0, 0, 0, 0};
    const Picture out = runDirect("MP_calcPixelSubSharpen", block(green, 65535, 65535), *p);
    EXPECT_EQ(out.at(1, 1)[0], 65535);
    EXPECT_NEAR(out.at(1, 1)[1], 61670, 3);
    // Masked-out pixels are copied exactly.
    colourtest::maskEverythingOut(*p, 2);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSubSharpen", input, *p), input), "");
}

TEST_F(Sharpen, DirectionalSegmentOfTheLine)
{
    // The catalogue line (0.4, 0.55)-(0.6, 0.45) on 1000 x 1000: dx 200,
    // dy -100, span (50, -25), length 55, every position sampled.
    auto p = catalogueRecord("MP_calcPixelDirSharpen");
    MP_DirSharpenLine line = MP_calcDirSharpenLine(1000, 1000, p.get());
    EXPECT_FLOAT_EQ(line.m_fSpanX, 50.0f);
    EXPECT_FLOAT_EQ(line.m_fSpanY, -25.0f);
    EXPECT_EQ(line.m_iLength, 55);
    EXPECT_EQ(line.m_iStep, 1);
    EXPECT_EQ(line.m_iCount, 55);
    EXPECT_FLOAT_EQ(line.m_fStartX, -25.0f);
    EXPECT_FLOAT_EQ(line.m_fStartY, 12.5f);
    // A long line at preview scale 0.25: span 1500, step 2, 125 positions.
    const float across[4] = {0.0f, 0.5f, 1.0f, 0.5f};
    std::copy(across, across + 4, p->p[1]);
    p->previewscalingfactor = 0.25f;
    line = MP_calcDirSharpenLine(6000, 10, p.get());
    EXPECT_EQ(line.m_iLength, 1500);
    EXPECT_EQ(line.m_iStep, 2);
    EXPECT_EQ(line.m_iCount, 125);
    // A line of zero length samples the pixel itself once.
    const float point[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    std::copy(point, point + 4, p->p[1]);
    line = MP_calcDirSharpenLine(6000, 10, p.get());
    EXPECT_EQ(line.m_iLength, 0);
    EXPECT_EQ(line.m_iCount, 1);
}

TEST_F(Sharpen, DirectionalWithALineOfZeroLengthKeepsThePicture)
{
    const Picture input = makeNoisePicture(19, 13, 15);
    auto p = catalogueRecord("MP_calcPixelDirSharpen");
    EXPECT_NE(comparePictures(runDirect("MP_calcPixelDirSharpen", input, *p), roundTripPicture(input)), "");
    const float point[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    std::copy(point, point + 4, p->p[1]);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelDirSharpen", input, *p), roundTripPicture(input)), "");
}

TEST_F(Sharpen, DirectionalMeanAboveOneReadsTheLastTableEntry)
{
    // 63 white samples of the 125 positions at step 2 give a mean of 1.008;
    // for the black pixel the difference indexes about 66059, past the
    // 65536 entries of the compression table. Poisoned entries beyond it
    // would push the pixel to white.
    Picture input = makePicture(6000, 10, 65535, 65535, 65535);
    std::fill(input.at(3000, 5), input.at(3000, 5) + 3, (uint16_t)0);
    auto p = catalogueRecord("MP_calcPixelDirSharpen");
    p->p[0][0] = 1.0f;
    const float across[4] = {0.0f, 0.5f, 1.0f, 0.5f};
    std::copy(across, across + 4, p->p[1]);
    colourtest::setFlatSpline(*p, 2, 1.0f);
    p->previewscalingfactor = 0.25f;
    std::fill(MP_temp2_table + MP_TABLE_SIZE, MP_temp2_table + MP_TEMP_TABLE_ROOM, -3.0f);
    const Picture out = runDirect("MP_calcPixelDirSharpen", input, *p);
    std::fill(MP_temp2_table + MP_TABLE_SIZE, MP_temp2_table + MP_TEMP_TABLE_ROOM, 0.0f);
    EXPECT_EQ(out.at(3000, 5)[0], 0);
    EXPECT_EQ(out.at(3000, 5)[1], 0);
    EXPECT_EQ(out.at(3000, 5)[2], 0);
}

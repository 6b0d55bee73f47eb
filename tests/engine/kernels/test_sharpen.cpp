// "Schärfen" and the integer sharpen step: worked values of the 3 x 3 stretch
// and the cases where the factor is 1; the directional sharpen's segment.

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/sharpen.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace test_sharpen {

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

// The step's block at the side edges: columns replicated, or wrapped in
// panorama mode (rows are always replicated, which leaves the extremes as
// they are). The map is the green channel; intensity 1, scale 0.5.
TEST_F(Sharpen, StepTakesItsSideNeighboursFromTheOtherEdgeOnlyInPanoramaMode)
{
    const int green[3][4] = {{12000, 20000, 25000, 60000}, {10000, 22000, 26000, 64000}, {14000, 24000, 27000, 62000}};
    Picture input = makePicture(4, 3, 30000, 0, 20000);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            input.at(x, y)[1] = (uint16_t)green[y][x];
    auto p = greenLuminance(stepRecord(1.0f, 0.5f));
    struct Case
    {
        int panorama, x, y;
        uint16_t expected[3];
    };
    const Case cases[] = {
        // L0 12000, mn 10000, mx 22000: D = 0.98708.
        {0, 0, 0, {29612, 11844, 19741}},
        // The last column joins: mx 64000, D = 0.76307.
        {1, 0, 0, {22892, 9156, 15261}},
        // L0 64000, mn 25000: D = 1.00447.
        {0, 3, 1, {30134, 64286, 20089}},
        // The first column joins: mn 10000, D = 1.00597.
        {1, 3, 1, {30179, 64381, 20119}},
    };
    for (const Case &c : cases) {
        MP_UI_SetPanoramaMode(c.panorama);
        const Picture out = runDirect("MP_calcPixelSubSharpen", input, *p);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out.at(c.x, c.y)[i], c.expected[i], 1)
                << "panorama " << c.panorama << " at " << c.x << ", " << c.y << " channel " << i;
    }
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

// In panorama mode the picture is a cylinder: the segment's samples beyond a
// side edge come from the other side, so turning the picture about its axis
// turns the result along. A horizontal line of half the width 32 samples
// the columns x - 2 .. x + 1 (exact positions), far less than the width.
// Without panorama mode the edges clamp and the result does not turn along.
TEST_F(Sharpen, DirectionalTurnsWithThePanorama)
{
    const Picture input = makeNoisePicture(32, 7, 29);
    auto p = catalogueRecord("MP_calcPixelDirSharpen");
    const float line[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    std::copy(line, line + 4, p->p[1]);
    for (int panorama : {1, 0}) {
        MP_UI_SetPanoramaMode(panorama);
        const Picture turnedAfter = rollColumns(runDirect("MP_calcPixelDirSharpen", input, *p), 13);
        const Picture turnedBefore = runDirect("MP_calcPixelDirSharpen", rollColumns(input, 13), *p);
        EXPECT_EQ(comparePictures(turnedBefore, turnedAfter) == "", panorama == 1) << "panorama " << panorama;
    }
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

} // namespace test_sharpen

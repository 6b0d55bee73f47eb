// "Bubble-Tea" dot raster: the cell size, the dot's radius and shading, the
// light entering through its squared length, black between the dots, and
// the colour from the picture or the cell mean. Masks, the Reduced worker and
// missing buffers are checked by the artwork sweep.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_dotraster {

namespace {

using colourtest::makeRecord;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

constexpr const char *kBubble = "MP_calcPixelBubble";
const colourtest::KernelRows kBubbleRows{kBubble, {0, 1}, {}, {}, {2}, 3};

class DotRaster : public colourtest::ColourKernelTest
{
protected:
    void TearDown() override
    {
        MP_SetScratchBufferUnavailable(false);
        colourtest::ColourKernelTest::TearDown();
    }
};

std::unique_ptr<MP_Params> bubbleRecord(float raster, float structure, float lightX, float lightY)
{
    auto p = makeRecord(kBubbleRows);
    p->p[0][0] = raster;
    p->p[1][0] = structure;
    p->p[2][0] = lightX;
    p->p[2][1] = lightY;
    return p;
}

// "Raster" 0: cs = 3 on any picture, cells of 3 x 3 centred on (1, 1),
// (4, 1), ... Grey 0.2 gives dots of radius 1.1: the centre and its four
// neighbours, the cell corners stay pure black. Light from straight ahead
// (|L|^2 = 1): the centre has F = 1 + 1, a side pixel k = 1 - 1 / 1.101.
TEST_F(DotRaster, RasterZeroGivesThreeByThreeCellsOnBlack)
{
    const uint16_t g = 13107; // 0.2
    const Picture source = makePicture(9, 6, g, g, g);
    const Picture out = colourtest::runPicture(kBubble, source, *bubbleRecord(0.0f, 0.5f, 0.5f, 0.5f));
    const double grey = g / 65535.0;
    const double rad = (3.0 * grey + 0.5) * 0.3333 * 3.0;
    const double k = 1.0 - 1.0 / (rad + 0.001);
    const double nz = std::sqrt(k), nx = 1.0 / 3.0;
    const double side = grey * (std::pow(nz / std::sqrt(nx * nx + nz * nz), 16.0) + nz);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const int dx = x % 3 - 1, dy = y % 3 - 1;
            double expected = 0.0;
            if (dx == 0 && dy == 0)
                expected = grey * 2.0;
            else if (dx == 0 || dy == 0)
                expected = side;
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(out.at(x, y)[i], 65535.0 * expected, 2.0) << x << ", " << y;
        }
}

// Light from (1, 0, 1): the centre's dot is 1 / |L|^2 = 0.5, not 1 / |L|,
// so its highlight 0.5^16 is almost nothing.
TEST_F(DotRaster, LightEntersThroughItsSquaredLength)
{
    const uint16_t g = 13107;
    const Picture source = makePicture(3, 3, g, g, g);
    const Picture out = colourtest::runPicture(kBubble, source, *bubbleRecord(0.0f, 0.5f, 1.5f, 0.5f));
    EXPECT_NEAR(out.at(1, 1)[0], 65535.0 * (g / 65535.0) * (std::pow(0.5, 16.0) + 1.0), 1.0);
}

// A white cell's dot reaches past its cell; the larger profile wins where
// dots overlap, and nothing between them is left grey.
TEST_F(DotRaster, BrightCellsGiveLargerDots)
{
    Picture source = makePicture(30, 10, 0, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 15; x < 30; ++x)
            std::fill(source.at(x, y), source.at(x, y) + 3, (uint16_t)65535);
    auto p = bubbleRecord(0.5f, 1.0f, 0.5f, 0.5f); // cs = 3.25, c = 3
    const Picture out = colourtest::runPicture(kBubble, source, *p);
    int litDark = 0, litBright = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            (x < 15 ? litDark : litBright) += out.at(x, y)[0] > 0 ? 1 : 0;
    EXPECT_EQ(litDark, 0) << "black cells colour their small dots black";
    EXPECT_GT(litBright, 15 * 10 * 3 / 4) << "white dots cover most of their half";
}

// "Struktur" 0 colours each dot from its cell's mean alone: every pixel of a
// dot has the mean's channel ratios.
TEST_F(DotRaster, StructureZeroColoursFromTheCellMean)
{
    // Dark enough that the brightest shading (twice the colour) stays below 1.
    Picture source = makeNoisePicture(12, 12, 5);
    for (uint16_t &v : source.pixels)
        v = (uint16_t)(v / 4 + 1000);
    const Picture out = colourtest::runPicture(kBubble, source, *bubbleRecord(0.0f, 0.0f, 0.5f, 0.5f));
    for (int cy = 0; cy < 12; cy += 3)
        for (int cx = 0; cx < 12; cx += 3) {
            double mean[3] = {0, 0, 0};
            for (int y = cy; y < cy + 3; ++y)
                for (int x = cx; x < cx + 3; ++x)
                    for (int i = 0; i < 3; ++i)
                        mean[i] += source.at(x, y)[i] / 9.0;
            const uint16_t *centre = out.at(cx + 1, cy + 1);
            for (int i = 1; i < 3; ++i)
                EXPECT_NEAR((double)centre[i] / centre[0], mean[i] / mean[0], 0.01) << cx << ", " << cy;
        }
}

// Without the scratch buffer or the coverage plane nothing is written.
TEST_F(DotRaster, WithoutItsBuffersThePictureStays)
{
    Picture picture = makeNoisePicture(13, 9, 4);
    const Picture source = picture;
    auto p = bubbleRecord(0.2f, 0.5f, 0.3f, 0.3f);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(kBubble, 13, 9, picture.data(), picture.data(), 6, 6, p.get(), -1, 0.0f, 1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
}

} // namespace

} // namespace test_dotraster

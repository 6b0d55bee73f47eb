// Neighbourhood painting: the edge exaggerator pushes the sides of an edge
// apart and leaves flat areas alone; "Gemälde" keeps a pixel in the middle
// of its neighbourhood's brightness and gives the darkest and brightest the
// mean; pixels without samples keep their colour; the radius slider stops at
// its end. The artwork neighbourhood sweep checks the rest.

#include "tests/engine/kernels/test_colour_support.h"
#include "tests/engine/kernels/test_neighbourhood_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/tonemapping.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace test_neighbourpaint {

namespace {

using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

constexpr const char *kArtworkEnhance = "MP_calcPixelArtworkEnhance";
constexpr const char *kOilpaint = "MP_calcPixelOilpaint";

class NeighbourPaint : public colourtest::PanoramaKernelTest
{
};

// "Radius" in row 0, "Detail" in row 1 (edge exaggerator only), layer after.
std::unique_ptr<MP_Params> record(const char *kernel, float radius, float detail = 0.5f)
{
    auto p = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    p->p[0][0] = radius;
    const bool enhance = std::string(kernel) == kArtworkEnhance;
    if (enhance)
        p->p[1][0] = detail;
    colourtest::setLayer(*p, enhance ? 2 : 1, 0.0f, 100.0f);
    return p;
}

Picture greyPicture(int w, int h, uint16_t v)
{
    return makePicture(w, h, v, v, v);
}

// "Radius" 0: a 3 x 3 window, weight 1 at the centre and e^-1 elsewhere. The
// gain of the centre pixel computed step by step from the rules in double
// precision, for a red-only luminance.
TEST_F(NeighbourPaint, EnhanceWorkedValueAtRadiusZero)
{
    const uint16_t reds[9] = {10000, 20000, 28000, 32000, 30000, 45000, 60000, 30000, 5000};
    Picture source = makePicture(3, 3, 0, 0, 0);
    for (int i = 0; i < 9; ++i) {
        uint16_t *px = source.at(i % 3, i / 3);
        px[0] = reds[i];
        px[1] = (uint16_t)(9000 + 3000 * i);
        px[2] = (uint16_t)(40000 - 2500 * i);
    }
    const float detail = 0.3f;
    auto p = record(kArtworkEnhance, 0.0f, detail);
    p->lumr = 1.0f;
    p->lumg = 0.0f;
    p->lumb = 0.0f;
    const Picture out = colourtest::runPicture(kArtworkEnhance, source, *p);

    const double exponent = (0.5 - 0.5 * detail) + 0.001;
    const int lc = MP_luminanceValue(MP_readChannel(reds[4]));
    const auto spatial = [](int i) { return i == 4 ? 1.0 : std::exp(-1.0); };
    const auto range = [](int d) { return 1.0 / (std::abs(d) / 65535.0 + 0.001); };
    double wa = 0.0, sa = 0.0;
    for (int i = 0; i < 9; ++i) {
        const double w = spatial(i) * range(lc - reds[i]);
        wa += w;
        sa += reds[i] * w;
    }
    const int mean = (int)std::floor(sa / wa + 0.5);
    double w2 = 0.0, d2 = 0.0;
    for (int i = 0; i < 9; ++i) {
        const int d = mean - reds[i];
        const double t = spatial(i) * range(d);
        w2 += t;
        d2 += (d > 0 ? 1.0 : -1.0) * t * std::pow(std::abs(d) / 65535.0, exponent);
    }
    const double gain = d2 / w2 + 1.0;
    ASSERT_GT(std::fabs(gain - 1.0), 0.01) << "the case moves nothing";
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out.at(1, 1)[c], source.at(1, 1)[c] * gain, 3.0) << c;
}

// Every sample at the local mean: D = 0, gain 1, whatever the settings. The
// mean of equal samples comes out of the float sums within an ulp of them;
// truncated, it fell one below and turned a flat area nearly black at
// "Detail" 1.
TEST_F(NeighbourPaint, EnhanceLeavesAFlatPictureAlone)
{
    const Picture source = makePicture(19, 13, 50000, 30000, 12000);
    for (float radius : {0.0f, 0.05f})
        for (float detail : {0.0f, 1.0f})
            EXPECT_EQ(comparePictures(colourtest::runPicture(kArtworkEnhance, source,
                                                             *record(kArtworkEnhance, radius, detail)),
                                      colourtest::roundTripPicture(source)),
                      "")
                << radius << " " << detail;
}

// "Radius" 0 gives a 3 x 3 window with the pixel among its samples.
TEST_F(NeighbourPaint, OilpaintKeepsTheMiddleAndGivesTheEndsTheMean)
{
    const auto centreAfter = [](uint16_t centre, const uint16_t (&ring)[8]) {
        Picture p = greyPicture(3, 3, 0);
        int k = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const uint16_t v = (x == 1 && y == 1) ? centre : ring[k++];
                std::fill(p.at(x, y), p.at(x, y) + 3, v);
            }
        return colourtest::runPicture(kOilpaint, p, *record(kOilpaint, 0.0f)).at(1, 1)[0];
    };
    const uint16_t bright[8] = {40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000};
    const uint16_t dark[8] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    const uint16_t half[8] = {10000, 50000, 10000, 50000, 10000, 50000, 10000, 50000};
    const uint16_t twoDarker[8] = {10000, 10000, 50000, 50000, 50000, 50000, 50000, 50000};
    // Darker than all eight: the mean (8 x 40000 + 10000) / 9.
    EXPECT_NEAR(centreAfter(10000, bright), 330000.0 / 9.0, 1.0);
    // Brighter than all: the mean as well.
    EXPECT_NEAR(centreAfter(60000, dark), 68000.0 / 9.0, 1.0);
    // Four of nine darker: 2 < 4 < 6, the colour stays.
    EXPECT_EQ(centreAfter(30000, half), colourtest::roundTrip(30000));
    // Two of nine darker is at most a quarter: the mean.
    EXPECT_NEAR(centreAfter(30000, twoDarker), (2 * 10000 + 6 * 50000 + 30000) / 9.0, 1.0);
}

// A preset's "Radius" far above 1 neither leaves the weight table nor widens
// the footprint the execution manager builds.
TEST_F(NeighbourPaint, RadiusAboveOneActsAsOne)
{
    const Picture source = makeNoisePicture(37, 23, 13);
    for (const char *kernel : {kArtworkEnhance, kOilpaint}) {
        EXPECT_EQ(MP_UI_getKernelSize(kernel, record(kernel, 3.0f).get()),
                  MP_UI_getKernelSize(kernel, record(kernel, 1.0f).get()));
        const Picture one = colourtest::runPicture(kernel, source, *record(kernel, 1.0f));
        EXPECT_EQ(comparePictures(colourtest::runPicture(kernel, source, *record(kernel, 3.0f)), one), "") << kernel;
    }
}

// On a picture narrower than the loop step the sample grid can miss every
// column: such pixels keep their colour.
TEST_F(NeighbourPaint, PixelsWithoutSamplesKeepTheirColour)
{
    const colourtest::SparseSampleGrid grid;
    for (const char *kernel : {kArtworkEnhance, kOilpaint}) {
        auto p = record(kernel, 1.0f);
        p->kernel_exponent = 2.0f;
        const Picture out = colourtest::runPicture(kernel, grid.m_Source, *p);
        int without = 0;
        colourtest::expectUnsampledPixelsKeepTheSource(kernel, grid, out, &without);
        EXPECT_GT(without, 0) << kernel;
    }
}

// In panorama mode the window runs across the left and right edges.
TEST_F(NeighbourPaint, PanoramaSamplesAcrossTheSeam)
{
    Picture source = greyPicture(24, 6, 30000);
    for (int y = 0; y < 6; ++y)
        std::fill(source.at(23, y), source.at(23, y) + 3, (uint16_t)60000);
    for (const char *kernel : {kArtworkEnhance, kOilpaint}) {
        const Picture flat = colourtest::runPicture(kernel, source, *record(kernel, 0.02f));
        MP_UI_SetPanoramaMode(1);
        const Picture wrapped = colourtest::runPicture(kernel, source, *record(kernel, 0.02f));
        MP_UI_SetPanoramaMode(0);
        EXPECT_EQ(flat.at(0, 3)[0], colourtest::roundTrip(30000)) << kernel;
        EXPECT_NE(wrapped.at(0, 3)[0], flat.at(0, 3)[0]) << kernel;
    }
}

} // namespace

} // namespace test_neighbourpaint

// Erosion, dilation and "Doppler": the window radius, uniform areas, and a
// pixel moved to the mean of the neighbours its operator takes.

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/morphology.h"

#include <gtest/gtest.h>

namespace test_morphology {

namespace {

using namespace filtertest;

using Morphology = FilterKernelTest;

const char *const kMorphology[] = {"MP_calcPixelErode", "MP_calcPixelDilate", "MP_calcPixelDoppler"};

// A 7 x 7 picture of one colour with another at its centre.
Picture spot(uint16_t around, uint16_t centre)
{
    Picture p = makePicture(7, 7, around, (uint16_t)(around + 1000), (uint16_t)(around + 2000));
    uint16_t *c = p.at(3, 3);
    c[0] = centre;
    c[1] = (uint16_t)(centre + 1000);
    c[2] = (uint16_t)(centre + 2000);
    return p;
}

// Mask curve 1: the pixel takes the mean outright.
std::unique_ptr<MP_Params> fullMask(const char *name)
{
    auto p = catalogueRecord(name);
    colourtest::setFlatSpline(*p, 2, 1.0f);
    return p;
}

} // namespace

TEST_F(Morphology, RadiusOfTheQualitySlider)
{
    EXPECT_EQ(MP_morphologyRadius(0.0f), 1);
    EXPECT_EQ(MP_morphologyRadius(0.223f), 3);
    EXPECT_EQ(MP_morphologyRadius(1.0f), 10);
}

TEST_F(Morphology, UniformAreasStay)
{
    // Within one step of the conversion: the mean of equal neighbours.
    const Picture flat = makePicture(9, 8, 257, 30000, 60000);
    for (const char *name : kMorphology)
        EXPECT_EQ(comparePictures(runDirect(name, flat, *fullMask(name)), flat, 1), "") << name;
}

TEST_F(Morphology, APixelMovesToTheNeighboursItsOperatorTakes)
{
    // Erosion takes a bright spot to its dark surroundings and keeps a dark
    // one (which spreads); dilation the other way round; Doppler moves both.
    const Picture bright = spot(10000, 50000);
    const Picture dark = spot(50000, 10000);
    const Picture erodedBright = runDirect("MP_calcPixelErode", bright, *fullMask("MP_calcPixelErode"));
    EXPECT_NEAR(erodedBright.at(3, 3)[0], 10000, 1);
    EXPECT_NEAR(erodedBright.at(3, 3)[2], 12000, 1);
    EXPECT_EQ(runDirect("MP_calcPixelErode", dark, *fullMask("MP_calcPixelErode")).at(3, 3)[0],
              roundTripPicture(dark).at(3, 3)[0]);
    const Picture dilatedDark = runDirect("MP_calcPixelDilate", dark, *fullMask("MP_calcPixelDilate"));
    EXPECT_NEAR(dilatedDark.at(3, 3)[0], 50000, 1);
    EXPECT_EQ(runDirect("MP_calcPixelDilate", bright, *fullMask("MP_calcPixelDilate")).at(3, 3)[0],
              roundTripPicture(bright).at(3, 3)[0]);
    EXPECT_NEAR(runDirect("MP_calcPixelDoppler", dark, *fullMask("MP_calcPixelDoppler")).at(3, 3)[1], 51000, 1);
    // A mask curve of 0 keeps the pixel.
    auto none = fullMask("MP_calcPixelErode");
    colourtest::setFlatSpline(*none, 2, 0.0f);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelErode", bright, *none), roundTripPicture(bright)), "");
}

} // namespace test_morphology

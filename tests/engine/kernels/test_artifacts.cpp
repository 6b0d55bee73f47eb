// Artefact removal: the number of box scales, flat areas, and the
// quantisation levels of "Dither".

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/artifacts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace filtertest;

using Artifacts = FilterKernelTest;

} // namespace

TEST_F(Artifacts, BoxScalesOfTheSpreadSlider)
{
    EXPECT_EQ(MP_removeArtifactsScales(0.0f), 1);
    EXPECT_EQ(MP_removeArtifactsScales(0.3f), 3);
    EXPECT_EQ(MP_removeArtifactsScales(1.0f), 9);
    EXPECT_EQ(MP_removeArtifactsScales(1.5f), 9);
}

TEST_F(Artifacts, FlatAreasStayWithoutDither)
{
    // Within one step of the conversion.
    const Picture flat = makePicture(21, 13, 257, 30001, 65535);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelRemoveArtifacts", flat, *catalogueRecord("MP_calcPixelRemoveArtifacts")),
                              flat, 1),
              "");
}

TEST_F(Artifacts, FullDitherQuantisesToFourteenLevels)
{
    std::set<int> levels;
    for (int k = 0; k <= 14; ++k)
        levels.insert((int)(65535.0f * ((float)k / 14.0f)));
    auto p = catalogueRecord("MP_calcPixelRemoveArtifacts");
    p->p[2][0] = 1.0f;
    const Picture out = runDirect("MP_calcPixelRemoveArtifacts", makeNoisePicture(23, 19, 77), *p);
    for (uint16_t v : out.pixels)
        ASSERT_EQ(levels.count(v), 1u) << v;
}

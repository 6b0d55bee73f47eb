// Artefact removal: the number of box scales, flat areas, and the
// quantisation levels of "Dither".

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/artifacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace test_artifacts {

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

// A flat picture keeps its colour through the smoothing and gets the full
// diffusion weight everywhere (msd 0), so at full "Dither" (14 levels) the
// result is plain Floyd-Steinberg over the flat colour: each pixel's residue
// in steps of 1/128 goes 7/16 to the right, 3/16 below left, 5/16 below and
// 1/16 below right, of the 65535 steps of the full weight.
TEST_F(Artifacts, AFlatPictureGetsTheFloydSteinbergShares)
{
    constexpr int w = 9;
    constexpr int h = 6;
    const uint16_t flat[3] = {20000, 33333, 47000};
    const float levels = 14.0f;
    std::vector<int> copy((size_t)w * h * 3);
    for (size_t i = 0; i < copy.size(); ++i)
        copy[i] = flat[i % 3];
    Picture expected = makePicture(w, h, 0, 0, 0);
    const struct
    {
        int dx, dy, share;
    } neighbours[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 3; ++i) {
                const float c = (float)copy[((size_t)y * w + x) * 3 + i] / 65535.0f;
                const float qc = (float)(int)(levels * c) / levels;
                const int residue = (int)((c - qc) * 128.0f);
                expected.at(x, y)[i] = (uint16_t)(int)(qc * 65535.0f);
                for (const auto &n : neighbours) {
                    if (x + n.dx < 0 || x + n.dx >= w || y + n.dy >= h)
                        continue;
                    int &v = copy[((size_t)(y + n.dy) * w + x + n.dx) * 3 + i];
                    v = std::min(v + ((residue * n.share * 65535) >> 11), 65535);
                }
            }
    auto p = catalogueRecord("MP_calcPixelRemoveArtifacts");
    p->p[2][0] = 1.0f;
    const Picture out = runDirect("MP_calcPixelRemoveArtifacts", makePicture(w, h, flat[0], flat[1], flat[2]), *p);
    EXPECT_EQ(comparePictures(out, expected), "");
    // The shares make a pattern: a flat picture does not stay flat.
    EXPECT_NE(comparePictures(out, makePicture(w, h, out.at(0, 0)[0], out.at(0, 0)[1], out.at(0, 0)[2])), "");
}

} // namespace test_artifacts

// Blurs along a path: the rotational blur, the warp streaks and the
// directional blur.

#include "tests/engine/kernels/test_geometry_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace test_pathblur {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

constexpr const char *kRadial = "MP_calcPixelRadialBlur";
constexpr const char *kWarp = "MP_calcPixelWarp";
constexpr const char *kDir = "MP_calcPixelDirBlur";

const KernelRows kRadialRows{kRadial, {0, 1}, {}, {}, {}, 2};
const KernelRows kWarpRows{kWarp, {0, 1}, {3}, {}, {2}, 4};
const KernelRows kDirRows{kDir, {0}, {2}, {}, {1}, 3};

// Noise whose values survive the read and write-back of a pixel unchanged.
Picture stableNoise(int w, int h, uint32_t seed)
{
    return roundTripPicture(makeNoisePicture(w, h, seed));
}

void setLine(MP_Params &p, int row, float x1, float y1, float x2, float y2)
{
    p.p[row][0] = x1;
    p.p[row][1] = y1;
    p.p[row][2] = x2;
    p.p[row][3] = y2;
}

using PathBlurs = geometrytest::GeometryKernelTest;

TEST_F(PathBlurs, RadialBlurWithoutSweepOrLengthKeepsThePicture)
{
    const Picture source = stableNoise(37, 23, 1);
    auto record = makeRecord(kRadialRows);
    // "Winkel" 0.5: every sample falls on the pixel itself.
    record->p[0][0] = 1.0f;
    record->p[1][0] = 0.5f;
    EXPECT_EQ(comparePictures(runDirect(kRadial, source, *record, 3), source), "");
    // "Länge" 0: no sample at all.
    record->p[0][0] = 0.0f;
    record->p[1][0] = 0.2f;
    EXPECT_EQ(comparePictures(runDirect(kRadial, source, *record, 3), source), "");
    // A preview scale of 0 leaves no sample and a finite step.
    record->p[0][0] = 1.0f;
    record->previewscalingfactor = 0.0f;
    EXPECT_EQ(comparePictures(runDirect(kRadial, source, *record, 3), source), "");
}

TEST_F(PathBlurs, RadialBlurTurnsAlongTheCircle)
{
    // A bright pixel right of the centre, swept by a quarter turn: the pixels
    // on its circle pick it up, the centre row's far side does not.
    Picture source = testsupport::makePicture(41, 41, 0, 0, 0);
    source.at(30, 20)[0] = 65535;
    auto record = makeRecord(kRadialRows);
    record->p[0][0] = 1.0f;
    record->p[1][0] = 0.25f;
    const Picture out = runDirect(kRadial, source, *record);
    EXPECT_LT(out.at(30, 20)[0], 65535);
    int touched = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            if (out.at(x, y)[0] > 0) {
                ++touched;
                const float r = std::hypot((float)x - 20.5f, (float)y - 20.5f);
                EXPECT_NEAR(r, 10.5f, 1.5f) << x << "," << y;
            }
    EXPECT_GT(touched, 3);
    EXPECT_EQ(out.at(10, 20)[0], 0);
}

TEST_F(PathBlurs, WarpCentreAndCurve)
{
    const Picture source = stableNoise(21, 15, 2);
    auto record = makeRecord(kWarpRows);
    record->p[0][0] = 0.6f;
    record->p[1][0] = 0.0f;
    record->p[2][0] = 10.0f / 21.0f;
    record->p[2][1] = 7.0f / 15.0f;
    const Picture out = runPicture(kWarp, source, *record);
    // At the centre the one sample is the pixel itself.
    EXPECT_EQ(out.at(10, 7)[0], source.at(10, 7)[0]);
    EXPECT_NE(comparePictures(out, source), "");
    // A curve of 0 everywhere leaves the warp without effect.
    setFlatSpline(*record, 3, 0.0f);
    EXPECT_EQ(comparePictures(runPicture(kWarp, source, *record), source), "");
    // A centre at fraction 1 lies on the last column and row; hostile centres
    // stay on the picture.
    setFlatSpline(*record, 3, 1.0f);
    for (float f : {1.0f, 7.0f, -3.0f, kNaN}) {
        record->p[2][0] = f;
        record->p[2][1] = f;
        runPicture(kWarp, source, *record);
    }
}

TEST_F(PathBlurs, WarpGlowAtTheCentre)
{
    // d = 0, m = c: the glow gives min(1, 1.414 c^2).
    auto record = makeRecord(kWarpRows);
    record->p[1][0] = 1.0f;
    record->p[2][0] = 0.0f;
    record->p[2][1] = 0.0f;
    const Rgb glow = runPixel(kWarp, 32768, 49152, 16384, *record);
    auto expected = [](int v) {
        const float c = (float)v * MP_INV65535;
        return (int)(65535.0f * std::fmin(1.0f, (c * c + c * c) * 0.707f));
    };
    EXPECT_RGB(glow, expected(32768), expected(49152), expected(16384), 1);
}

TEST_F(PathBlurs, DirBlurLineOfLengthZeroKeepsThePicture)
{
    const Picture source = stableNoise(37, 23, 3);
    auto record = makeRecord(kDirRows);
    record->p[0][0] = 0.0f;
    setLine(*record, 1, 0.4f, 0.4f, 0.4f, 0.4f);
    EXPECT_EQ(comparePictures(runPicture(kDir, source, *record, 2), source), "");
}

TEST_F(PathBlurs, DirBlurStreaksWrapInPanoramaMode)
{
    // Dark picture with a bright last column; a horizontal line across the
    // picture streaks a quarter of its width.
    Picture source = testsupport::makePicture(40, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        source.at(39, y)[1] = 65535;
    auto record = makeRecord(kDirRows);
    record->p[0][0] = 0.0f;
    setLine(*record, 1, 0.0f, 0.5f, 1.0f, 0.5f);
    MP_UI_SetPanoramaMode(0);
    EXPECT_EQ(runPicture(kDir, source, *record).at(0, 1)[1], 0);
    MP_UI_SetPanoramaMode(1);
    EXPECT_GT(runPicture(kDir, source, *record).at(0, 1)[1], 0);
}

TEST_F(PathBlurs, DirBlurMeanOfAStreak)
{
    // Ten columns 0, 6553, ..., a line of 80 px: a quarter is 20 samples from
    // x - 10 to x + 9, clamped at the edges.
    Picture source = testsupport::makePicture(80, 3, 0, 0, 0);
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 3; ++y)
            source.at(x, y)[0] = (uint16_t)(x * 800);
    auto record = makeRecord(kDirRows);
    record->p[0][0] = 0.0f;
    setLine(*record, 1, 0.0f, 0.5f, 1.0f, 0.5f);
    const Picture out = runPicture(kDir, source, *record);
    int64_t sum = 0;
    for (int k = -10; k < 10; ++k)
        sum += (40 + k) * 800;
    EXPECT_NEAR(out.at(40, 1)[0], (double)sum / 20.0, 1.0);
}

// The operators' common behaviour: thread counts, calls out of place, and a
// missing scratch buffer.
class PathBlurCommon : public PathBlurs, public ::testing::WithParamInterface<KernelRows>
{
};

TEST_P(PathBlurCommon, ThreadCountsAndPlacementAgree)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(37, 23, 9);
    auto record = makeRecord(rows);
    const Picture one = runDirect(rows.m_pName, source, *record, 1);
    for (int threads : {2, 3, 8})
        EXPECT_EQ(comparePictures(runDirect(rows.m_pName, source, *record, threads), one), "") << threads;
    Picture input = source;
    Picture out = makeNoisePicture(37, 23, 10);
    auto copy = copyRecord(*record);
    ASSERT_EQ(MP_UI_executeKernel(rows.m_pName, 37, 23, input.data(), out.data(), 6, 6, copy.get(), -1, 0.0f, 1.0f),
              0);
    EXPECT_EQ(comparePictures(out, one), "");
    EXPECT_EQ(comparePictures(input, source), "");
}

TEST_P(PathBlurCommon, NoScratchBufferLeavesThePicture)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(9, 7, 11);
    Picture picture = source;
    auto record = makeRecord(rows);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(rows.m_pName, 9, 7, picture.data(), picture.data(), 6, 6, record.get(), -1, 0.0f,
                                  1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST_P(PathBlurCommon, NarrowPicturesStayDefined)
{
    const KernelRows &rows = GetParam();
    auto record = makeRecord(rows);
    for (int w : {1, 2, 3}) {
        const Picture source = makeNoisePicture(w, 9, 12);
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            runDirect(rows.m_pName, source, *record, 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, PathBlurCommon, ::testing::Values(kRadialRows, kWarpRows, kDirRows));

TEST_F(PathBlurs, WarpFullWorkerWithoutMaskEqualsReduced)
{
    const Picture source = makeNoisePicture(37, 23, 13);
    auto record = makeRecord(kWarpRows);
    const Picture reduced = runPicture(kWarp, source, *record);
    forceFullWorker(*record, 5);
    EXPECT_EQ(comparePictures(runPicture(kWarp, source, *record), reduced, 1), "");
}

} // namespace

} // namespace test_pathblur

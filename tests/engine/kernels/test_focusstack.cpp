// Focus-stacking weight kernels: the threshold by resolution, worked values of
// the footprint sums, uniform pictures, the three-level pyramid, thread
// counts, missing memory and tiny pictures.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/kernels/focusstack.h"
#include "engine/openclmanager.h"
#include "tests/engine/kernels/test_weight_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using weighttest::allEqual;
using weighttest::kGuard;
using FocusStack = weighttest::WeightKernelTest;

const char *const kFocusKernels[] = {
    "MP_calcPixelHDRfocusstacklin",        "MP_calcPixelHDRfocusstacklum",
    "MP_calcPixelHDRfocusstackrgb",        "MP_calcPixelHDRfocusstackvar",
    "MP_calcPixelHDRfocusstackmse",        "MP_calcPixelHDRfocusstackmce",
    "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce",
};

// Rows: radius fraction, exposure weight, threshold base.
std::unique_ptr<MP_Params> focusRecord(float radius, float exposure, float threshold)
{
    auto p = weighttest::greyExactRecord();
    p->p[0][0] = radius;
    p->p[2][0] = exposure;
    p->p[3][0] = threshold;
    return p;
}

std::vector<uint16_t> runFocus(const char *kernel, const testsupport::Picture &picture, const MP_Params &record,
                               int32_t expected = 0)
{
    return weighttest::runWeightKernel(kernel, picture, record, expected);
}

} // namespace

TEST(FocusThreshold, FallsWithSharpnessAndSize)
{
    struct Case
    {
        int m_iWidth, m_iHeight;
        float m_fExponent, m_fSharpness, m_fFactor;
    };
    const Case cases[] = {
        {1000, 1000, 0.45f, 0.0f, 3.625f},
        {1000, 1000, 0.45f, 0.75f, 1.0f},
        {1000, 1000, 0.45f, 1.0f, 0.55f},
        {1000, 1000, 0.45f, 0.5f, 1.875f},
        {1000, 1000, 0.45f, 0.9f, 0.73f},
        {100, 100, 0.45f, 0.75f, 1.0f}, // below one megapixel: no effect
        {2000, 2000, 0.45f, 0.75f, 1.0f / 1.866066f},
        {2000, 2000, 0.0f, 0.75f, 1.0f}, // exponent 0: no effect
    };
    for (const Case &c : cases)
        EXPECT_NEAR(CalcThresholdByResolution(c.m_iWidth, c.m_iHeight, 0.05f, c.m_fExponent, c.m_fSharpness),
                    0.05f * c.m_fFactor, 1e-6f)
            << c.m_iWidth << " d " << c.m_fSharpness;
}

TEST(FocusThreshold, PyramidLevelsTruncate)
{
    EXPECT_EQ(MP_focusPyramidLevelSize(1.0f, 1001), 1001);
    EXPECT_EQ(MP_focusPyramidLevelSize(0.5f, 1001), 500);
    EXPECT_EQ(MP_focusPyramidLevelSize(0.25f, 1001), 250);
    // Narrower than four pixels: still one pixel.
    EXPECT_EQ(MP_focusPyramidLevelSize(0.25f, 3), 1);
    EXPECT_EQ(MP_focusPyramidLevelSize(0.5f, 1), 1);
}

TEST_F(FocusStack, UniformPictureOrNoGainGivesOne)
{
    const testsupport::Picture grey = testsupport::makePicture(37, 23, 20000, 30000, 40000);
    const testsupport::Picture noise = testsupport::makeNoisePicture(37, 23, 5);
    for (const char *kernel : kFocusKernels) {
        EXPECT_TRUE(allEqual(runFocus(kernel, grey, *focusRecord(0.3f, 1.0f, 0.0f)), 1)) << kernel;
        EXPECT_TRUE(allEqual(runFocus(kernel, noise, *focusRecord(0.3f, 0.0f, 0.2f)), 1)) << kernel;
        EXPECT_FALSE(allEqual(runFocus(kernel, noise, *focusRecord(0.3f, 1.0f, 0.0f)), 1)) << kernel;
    }
}

TEST_F(FocusStack, WorkedFootprintSums)
{
    // One grey pixel of 36000 in black, radius row 0: a 3 x 3 footprint
    // (J = 9), W = 1, t = 0. lin at the pixel: |36000 x 9 - 36000| / 65535 / 9.
    testsupport::Picture spot = testsupport::makePicture(7, 5, 0, 0, 0);
    std::fill(spot.at(3, 2), spot.at(3, 2) + 3, 36000);
    testsupport::Picture corner = testsupport::makePicture(7, 5, 0, 0, 0);
    std::fill(corner.at(0, 0), corner.at(0, 0) + 3, 36000);
    auto record = focusRecord(0.0f, 0.5f, 0.0f);
    for (const char *kernel : {"MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstacklum"}) {
        const std::vector<uint16_t> map = runFocus(kernel, spot, *record);
        EXPECT_EQ(map[2 * 7 + 3], 32000) << kernel;
        EXPECT_EQ(map[2 * 7 + 2], 4000) << kernel; // 36000 / 65535 / 9
        EXPECT_EQ(map[0], 1) << kernel;
    }
    // The plane members at the pixel, from its own gradient and those of its
    // edge (and, for mce, diagonal) neighbours.
    const struct
    {
        const char *m_pKernel;
        int m_iStored;
    } planeCases[] = {
        {"MP_calcPixelHDRfocusstackrgb", 14536}, // A 36000 + 4 x 9000, relative to l = 0.5493
        {"MP_calcPixelHDRfocusstackvar", 11630}, // A 11520 at the pixel and its four neighbours
        {"MP_calcPixelHDRfocusstackmse", 19596}, // sqrt(12 + 4 x 3) x 36000 / 65535 / 9
        {"MP_calcPixelHDRfocusstackmce", 11229}, // (0.40713 + 4 x 0.16621 + 4 x 0.11753) / 9
    };
    for (const auto &c : planeCases)
        EXPECT_NEAR(runFocus(c.m_pKernel, spot, *record)[2 * 7 + 3], c.m_iStored, 1) << c.m_pKernel;
    // In the corner the footprint holds J = 4 pixels: 3 x 36000 / 65535 / 4.
    EXPECT_EQ(runFocus("MP_calcPixelHDRfocusstacklin", corner, *record)[0], 27000);
    // A threshold base of 1 lowers every weight by t = 3.625 x 0.13 for lin:
    // 0.48829 - 0.47125 at the pixel, nothing left beside it.
    const std::vector<uint16_t> lowered = runFocus("MP_calcPixelHDRfocusstacklin", spot, *focusRecord(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(lowered[2 * 7 + 3], 1117);
    EXPECT_EQ(lowered[2 * 7 + 2], 1);
}

TEST_F(FocusStack, PyramidReachesFartherThanOneScale)
{
    // A hard vertical edge: the single-scale weights stay within the radius
    // of it, the coarser levels carry them two and four times as far.
    testsupport::Picture edge = testsupport::makePicture(40, 9, 0, 0, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 20; x < 40; ++x)
            std::fill(edge.at(x, y), edge.at(x, y) + 3, 50000);
    auto record = focusRecord(0.1f, 0.5f, 0.0f);
    const std::vector<uint16_t> single = runFocus("MP_calcPixelHDRfocusstackmse", edge, *record);
    const std::vector<uint16_t> pyramid = runFocus("MP_calcPixelHDRfocusstackpyramidmse", edge, *record);
    auto reach = [](const std::vector<uint16_t> &map) {
        return std::count_if(map.begin() + 4 * 40, map.begin() + 5 * 40, [](uint16_t v) { return v > 1; });
    };
    // Columns 16..23: the footprint's half widths are odd, 3 in the middle row.
    EXPECT_EQ(reach(single), 8);
    EXPECT_GT(reach(pyramid), 10);
    EXPECT_EQ(pyramid[4 * 40], 1);
    EXPECT_TRUE(std::none_of(pyramid.begin(), pyramid.end(), [](uint16_t v) { return v == 0; }));
}

TEST_F(FocusStack, SameBytesForEveryThreadCountAndInPlace)
{
    weighttest::expectSameMapForEveryThreadCount(kFocusKernels, std::size(kFocusKernels),
                                                 testsupport::makeNoisePicture(37, 23, 21),
                                                 *focusRecord(0.3f, 0.7f, 0.4f));
}

TEST_F(FocusStack, WithoutScratchTheMapIsUntouched)
{
    const testsupport::Picture noise = testsupport::makeNoisePicture(11, 7, 3);
    MP_SetScratchBufferUnavailable(true);
    for (const char *kernel : kFocusKernels)
        EXPECT_TRUE(allEqual(runFocus(kernel, noise, *focusRecord(0.3f, 0.7f, 0.4f), -1), kGuard)) << kernel;
}

TEST_F(FocusStack, TinyAndNarrowPicturesWriteOnlyTheirMap)
{
    weighttest::expectTinyPicturesWeighted(kFocusKernels, std::size(kFocusKernels), *focusRecord(1.0f, 0.9f, 0.0f));
}

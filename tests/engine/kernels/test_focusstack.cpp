// Focus-stacking weight kernels: the threshold by resolution, worked values of
// the footprint sums, uniform pictures, the three-level pyramid, thread
// counts, missing memory and tiny pictures.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/kernels/focusstack.h"
#include "engine/openclmanager.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr uint16_t kGuard = 4242;

const char *const kFocusKernels[] = {
    "MP_calcPixelHDRfocusstacklin",        "MP_calcPixelHDRfocusstacklum",
    "MP_calcPixelHDRfocusstackrgb",        "MP_calcPixelHDRfocusstackvar",
    "MP_calcPixelHDRfocusstackmse",        "MP_calcPixelHDRfocusstackmce",
    "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce",
};

class FocusStack : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        enginetest::ThreadsRestoredTest::SetUp();
        // The engine's fixed tables (exp, log) and its settings.
        MP_UI_Init("/tmp/textures/", 4);
        MP_UI_SetCalculationQuality(0.5f);
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_SetScratchBufferUnavailable(false);
        MP_UI_SetShowExexcuteKernelOutput(1);
        enginetest::ThreadsRestoredTest::TearDown();
    }
};

// Rows: radius fraction, exposure weight, threshold base. The luminance
// weights' 14-bit forms sum to 16384, so grey keeps its value.
std::unique_ptr<MP_Params> focusRecord(float radius, float exposure, float threshold)
{
    auto p = enginetest::runRecord(0.25f, 0.5f, 0.25f, 2.0f);
    p->p[0][0] = radius;
    p->p[2][0] = exposure;
    p->p[3][0] = threshold;
    return p;
}

std::vector<uint16_t> runFocus(const char *kernel, const testsupport::Picture &picture, const MP_Params &record,
                               int32_t expected = 0)
{
    testsupport::Picture source = picture;
    MP_Params params = record;
    std::vector<uint16_t> map((size_t)picture.width * picture.height + 4, kGuard);
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(kernel, picture.width, picture.height, source.data(),
                                                          map.data(), 6, 2, &params, -1, 0, 1, false, false),
              expected)
        << kernel;
    EXPECT_EQ(testsupport::comparePictures(source, picture), "") << kernel << " wrote its picture";
    for (size_t i = (size_t)picture.width * picture.height; i < map.size(); ++i)
        EXPECT_EQ(map[i], kGuard) << kernel << " wrote beyond its map";
    map.resize((size_t)picture.width * picture.height);
    return map;
}

bool allEqual(const std::vector<uint16_t> &map, uint16_t v)
{
    return std::all_of(map.begin(), map.end(), [v](uint16_t m) { return m == v; });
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
    const testsupport::Picture noise = testsupport::makeNoisePicture(37, 23, 21);
    auto record = focusRecord(0.3f, 0.7f, 0.4f);
    for (const char *kernel : kFocusKernels) {
        std::vector<uint16_t> reference;
        for (int threads : {1, 2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            const std::vector<uint16_t> map = runFocus(kernel, noise, *record);
            if (threads == 1)
                reference = map;
            EXPECT_EQ(map, reference) << kernel << " threads " << threads;
            testsupport::Picture inPlace = noise;
            MP_Params params = *record;
            ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(kernel, 37, 23, inPlace.data(), inPlace.data(), 6,
                                                                  6, &params, -1, 0, 1, false, false),
                      0);
            EXPECT_EQ(std::vector<uint16_t>(inPlace.pixels.begin(), inPlace.pixels.begin() + 37 * 23), reference)
                << kernel << " in place, threads " << threads;
        }
    }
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
    const int sizes[][2] = {{1, 1}, {2, 1}, {3, 2}, {1, 9}, {5, 3}, {9, 4}};
    for (const auto &size : sizes) {
        const testsupport::Picture noise = testsupport::makeNoisePicture(size[0], size[1], 17);
        for (const char *kernel : kFocusKernels) {
            const std::vector<uint16_t> map = runFocus(kernel, noise, *focusRecord(1.0f, 0.9f, 0.0f));
            EXPECT_TRUE(std::none_of(map.begin(), map.end(), [](uint16_t v) { return v == 0 || v == kGuard; }))
                << kernel << " " << size[0] << "x" << size[1];
        }
    }
}

#pragma once
// Helpers the weight-kernel tests share: a fixture with the engine's tables, a
// record whose luminance weights keep grey exact, and a run by name into a
// fresh map with guard values behind it.

#include "engine/MP_calc.h"
#include "engine/openclmanager.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace weighttest {

constexpr uint16_t kGuard = 4242;

class WeightKernelTest : public enginetest::ThreadsRestoredTest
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

// Luminance weights whose 14-bit forms sum to exactly 16384, so that a grey
// pixel's fixed-point luminance is its channel value; all rows 0.
inline std::unique_ptr<MP_Params> greyExactRecord()
{
    return enginetest::runRecord(0.25f, 0.5f, 0.25f, 2.0f);
}

// Runs kernel by name into a fresh map; checks the result, that the picture
// was not written and that nothing behind the map was.
inline std::vector<uint16_t> runWeightKernel(const char *kernel, const testsupport::Picture &picture,
                                             const MP_Params &record, int32_t expected = 0)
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

// The map of an in-place run (one buffer for picture and map): its first third.
inline std::vector<uint16_t> runWeightKernelInPlace(const char *kernel, const testsupport::Picture &picture,
                                                    const MP_Params &record)
{
    testsupport::Picture inPlace = picture;
    MP_Params params = record;
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(kernel, picture.width, picture.height, inPlace.data(),
                                                          inPlace.data(), 6, 6, &params, -1, 0, 1, false, false),
              0);
    return std::vector<uint16_t>(inPlace.pixels.begin(),
                                 inPlace.pixels.begin() + (size_t)picture.width * picture.height);
}

inline bool allEqual(const std::vector<uint16_t> &map, uint16_t v)
{
    return std::all_of(map.begin(), map.end(), [v](uint16_t m) { return m == v; });
}

// Every kernel gives the same map for thread counts 1, 2, 3 and 8, and the
// same again when run in place.
inline void expectSameMapForEveryThreadCount(const char *const *kernels, size_t count,
                                             const testsupport::Picture &picture, const MP_Params &record)
{
    for (size_t k = 0; k < count; ++k) {
        std::vector<uint16_t> reference;
        for (int threads : {1, 2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            const std::vector<uint16_t> map = runWeightKernel(kernels[k], picture, record);
            if (threads == 1)
                reference = map;
            EXPECT_EQ(map, reference) << kernels[k] << " threads " << threads;
            EXPECT_EQ(runWeightKernelInPlace(kernels[k], picture, record), reference)
                << kernels[k] << " in place, threads " << threads;
        }
    }
}

// Tiny and narrow pictures: every pixel of the map gets a weight (never 0)
// and nothing else is written.
inline void expectTinyPicturesWeighted(const char *const *kernels, size_t count, const MP_Params &record)
{
    const int sizes[][2] = {{1, 1}, {2, 1}, {3, 2}, {3, 7}, {1, 9}, {5, 3}, {9, 4}};
    for (const auto &size : sizes) {
        const testsupport::Picture noise = testsupport::makeNoisePicture(size[0], size[1], 17);
        for (size_t k = 0; k < count; ++k) {
            const std::vector<uint16_t> map = runWeightKernel(kernels[k], noise, record);
            EXPECT_TRUE(std::none_of(map.begin(), map.end(), [](uint16_t v) { return v == 0 || v == kGuard; }))
                << kernels[k] << " " << size[0] << "x" << size[1];
        }
    }
}

} // namespace weighttest

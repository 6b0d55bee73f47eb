// Calls into the engine from several threads at once. Each test passes on its
// own in the ordinary build; its real check is the ThreadSanitizer run
// (scripts/tsan.sh), which reports an unguarded access as a race.

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/imaging/stats.h"
#include "engine/openclmanager.h"
#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Two threads that start together on a shared signal.
template <typename First, typename Second>
void runTogether(First first, Second second)
{
    std::atomic<bool> go{false};
    std::thread a([&] {
        while (!go)
            std::this_thread::yield();
        first();
    });
    std::thread b([&] {
        while (!go)
            std::this_thread::yield();
        second();
    });
    go = true;
    a.join();
    b.join();
}

TEST(EngineThreads, TwoFirstCallsShareOneExecutionManager)
{
    for (int round = 0; round < 20; ++round) {
        OpenCLManager::destroy();
        OpenCLManager *seen[2] = {nullptr, nullptr};
        runTogether([&] { seen[0] = OpenCLManager::getInstance(); },
                    [&] { seen[1] = OpenCLManager::getInstance(); });
        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(OpenCLManager::getInstancePtr(), seen[0]);
    }
}

TEST(EngineThreads, TextureAllocationWaitsForStartUpAndRelease)
{
    constexpr int kSlot = 3;
    std::atomic<bool> done{false};
    runTogether(
        [&] {
            for (int round = 0; round < 2; ++round) {
                MP_UI_Init("", 2);
                MP_UI_Release();
            }
            done = true;
        },
        [&] {
            while (!done) {
                MP_UI_AllocTextureData(kSlot, 4, 3, 6, 1);
                std::this_thread::yield();
            }
        });
    // Whatever the order, the slot is either empty or a whole 4 x 3 texture.
    const bool empty = MP_UI_GetTexturePointer(kSlot) == nullptr && MP_UI_GetTextureSizeX(kSlot) == -1;
    const bool whole = MP_UI_GetTexturePointer(kSlot) != nullptr && MP_UI_GetTextureSizeX(kSlot) == 4
                       && MP_UI_GetTextureSizeY(kSlot) == 3;
    EXPECT_TRUE(empty || whole);
    MP_UI_FreeTexturesData();
}

// The settings a kernel reads while it runs, changed from another thread.
class SettingsDuringRuns : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        MP_UI_GetLuminanzConvRGB(&m_fWeights[0], &m_fWeights[1], &m_fWeights[2]);
        m_fQuality = MP_UI_GetCalculationQuality();
        m_iShow = MP_UI_GetShowExexcuteKernelOutput();
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetLuminanzConvRGB(m_fWeights[0], m_fWeights[1], m_fWeights[2]);
        MP_UI_SetCalculationQuality(m_fQuality);
        MP_UI_SetShowExexcuteKernelOutput(m_iShow);
        ThreadsRestoredTest::TearDown();
    }

private:
    float m_fWeights[3] = {};
    float m_fQuality = 0.5f;
    int m_iShow = 1;
};

TEST_F(SettingsDuringRuns, SettersWaitForTheRunningKernel)
{
    // A neighbourhood kernel (reads the thread count and the quality) and one
    // that measures the picture's luminance with the engine's weights.
    const char *const kernels[] = {"MP_calcPixelLocalContrast", "MP_calcPixelpercentbwpoint"};
    std::atomic<bool> done{false};
    runTogether(
        [&] {
            for (int round = 0; round < 4; ++round) {
                for (const char *kernel : kernels) {
                    testsupport::Picture picture = testsupport::makeNoisePicture(37, 23, 5 + round);
                    auto params = enginetest::runRecord(0.299f, 0.587f, 0.114f, 2.0f);
                    enginetest::fillCatalogueDefaults(kernel, params.get());
                    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(
                                  kernel, 37, 23, picture.data(), picture.data(), 6, 6, params.get(), -1,
                                  0.0f, 1.0f, false, false),
                              0)
                        << kernel;
                }
            }
            done = true;
        },
        [&] {
            for (int i = 0; !done; ++i) {
                MP_UI_SetIdealThreadCount(1 + i % 3);
                MP_UI_SetCalculationQuality(i % 2 ? 0.5f : 0.75f);
                MP_UI_SetLuminanzConv(1 + i % 3);
                std::this_thread::yield();
            }
        });
}

} // namespace

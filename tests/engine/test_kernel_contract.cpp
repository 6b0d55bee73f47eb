// The call contract of every registered kernel: luminance weights that are
// huge or not a number run within the buffers (the weights clamped) or are
// refused with -2 and nothing written; an output narrower than the pixels the
// kernel writes is refused with -2. Buffers carry guard words on both sides.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"
#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/kernels/test_geometry_support.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace test_kernel_contract {

namespace {

// Every buffer and picture in these tests is kWidth x kHeight. With 6 bytes per pixel the payload
// is 37 * 23 * 6 / 2 = 2553 words, and the guards add 2 * 64, giving 2681 words in all. A picture
// of another size would not match the payload that fillFrom copies into.
constexpr int kWidth = 37;
constexpr int kHeight = 23;
constexpr size_t kGuardWords = 64;
// Every word starts with this value, payload included. A buffer that nothing wrote to therefore
// still compares equal to its words() snapshot, and guardsIntact() only has to find this value at
// both ends.
constexpr uint16_t kGuard = 0xBEEF;

// Pixels of bytesPerPixel bytes between two guard zones.
class GuardedBuffer
{
public:
    // The payload is counted in 16-bit words, so bytes per pixel are halved. Passing 0 leaves only
    // the two guard zones, which gives a map buffer that no run may touch.
    explicit GuardedBuffer(int bytesPerPixel)
        : m_Words(2 * kGuardWords + (size_t)kWidth * kHeight * bytesPerPixel / 2, kGuard)
    {
    }
    // This points past the leading guard zone, so the engine sees only the payload.
    uint16_t *data() { return m_Words.data() + kGuardWords; }
    // The whole vector, guards included, so a snapshot taken before a run catches writes on either
    // side of the payload as well as inside it.
    const std::vector<uint16_t> &words() const { return m_Words; }
    // The caller must pass a kWidth x kHeight picture into a buffer made with 6 bytes per pixel,
    // so that picture.pixels fits the payload.
    void fillFrom(const testsupport::Picture &picture)
    {
        std::memcpy(data(), picture.data(), picture.pixels.size() * sizeof(uint16_t));
    }
    bool guardsIntact() const
    {
        // Walks inward from both ends at once: index i from the front and index i from the back.
        for (size_t i = 0; i < kGuardWords; ++i)
            if (m_Words[i] != kGuard || m_Words[m_Words.size() - 1 - i] != kGuard)
                return false;
        return true;
    }

private:
    std::vector<uint16_t> m_Words;
};

// The base fixture puts back the thread count and clears any cancel request after each test.
class KernelContract : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        // Textures are freed before MP_UI_Init, so each test starts from an engine with no
        // leftover texture slots.
        MP_UI_FreeTexturesData();
        MP_UI_Init("", 3);
        // Fills every slot, so texture operators find data whichever slot their defaults choose.
        geometrytest::fillEveryTextureSlot();
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        // Turns kernel output back on with 1, not with a value saved in SetUp, and does so before
        // the textures are freed.
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_FreeTexturesData();
        ThreadsRestoredTest::TearDown();
    }

    // Sets all three luminance weights to the same value. The catalogue defaults are filled last,
    // so any field they write replaces the lummin and lummax set here.
    static std::unique_ptr<MP_Params> record(const char *kernel, float weight)
    {
        auto params = enginetest::runRecord(weight, weight, weight, 2.0f);
        params->lummin = 0.1f;
        params->lummax = 0.9f;
        enginetest::fillCatalogueDefaults(kernel, params.get());
        return params;
    }

    // The source is always 6 bytes per pixel, and only the output width varies. The call returns
    // the engine's status, which these tests expect to be 0 (ran) or -2 (refused).
    static int32_t run(const MP_KernelInfo &row, uint16_t *source, uint16_t *dest, int outBPP,
                       MP_Params *params)
    {
        return OpenCLManager::getInstance()->executeKernel(row.name, kWidth, kHeight, source, dest, 6, outBPP,
                                                           params, -1, 0.0f, 1.0f, false, false);
    }
};

TEST_F(KernelContract, HugeOrMissingLuminanceWeightsClampOrAreRefused)
{
    const testsupport::Picture picture = testsupport::makeNoisePicture(kWidth, kHeight, 77);
    for (const MP_KernelInfo *row : enginetest::registeredKernels()) {
        // A huge finite weight and NaN, each run on a fresh copy of the picture.
        for (float weight : {1e9f, std::numeric_limits<float>::quiet_NaN()}) {
            GuardedBuffer source(6);
            source.fillFrom(picture);
            // A weight kernel writes its map beside the picture.
            GuardedBuffer map(row->outBytes == 2 ? 2 : 0);
            uint16_t *dest = row->outBytes == 2 ? map.data() : source.data();
            // Taken before the run, so that a refused run can be shown to have written nothing to
            // the map, guards included.
            const std::vector<uint16_t> mapBefore = map.words();
            auto params = record(row->name, weight);
            const int32_t result = run(*row, source.data(), dest, row->outBytes, params.get());
            EXPECT_TRUE(source.guardsIntact() && map.guardsIntact()) << row->name << " weight " << weight;
            EXPECT_TRUE(result == 0 || result == -2) << row->name << " weight " << weight << ": " << result;
            // A refusal must leave the source equal to the original picture and the map word for
            // word as before. A run that returns 0 is checked only for its guards.
            if (result == -2) {
                EXPECT_EQ(testsupport::compareBuffers(source.data(), picture.data(), picture.pixels.size()), "")
                    << row->name;
                EXPECT_EQ(map.words(), mapBefore) << row->name;
            }
        }
    }
}

TEST_F(KernelContract, AnOutputNarrowerThanTheKernelWritesIsRefused)
{
    const testsupport::Picture picture = testsupport::makeNoisePicture(kWidth, kHeight, 78);
    for (const MP_KernelInfo *row : enginetest::registeredKernels()) {
        // RGB kernels handed a 2-byte output, weight kernels a 1-byte one.
        const int narrow = row->outBytes == 6 ? 2 : 1;
        GuardedBuffer source(6);
        source.fillFrom(picture);
        // The destination always has room for 2 bytes per pixel. A kernel that wrote its full
        // width anyway would therefore stay inside the payload and be caught by the before/after
        // comparison, not by the guards.
        GuardedBuffer dest(2);
        const std::vector<uint16_t> destBefore = dest.words();
        auto params = record(row->name, 0.3f);
        EXPECT_EQ(run(*row, source.data(), dest.data(), narrow, params.get()), -2) << row->name;
        EXPECT_EQ(dest.words(), destBefore) << row->name << " wrote its output";
        EXPECT_EQ(testsupport::compareBuffers(source.data(), picture.data(), picture.pixels.size()), "")
            << row->name << " changed its source";
        EXPECT_TRUE(source.guardsIntact()) << row->name;
    }
}

// Here the source width is too small, not the output width.
TEST_F(KernelContract, AnInputNarrowerThanTheKernelReadsIsRefused)
{
    // The weight-map blur reads 2-byte weights; 1 byte per pixel is too few.
    const MP_KernelInfo &row = MP_kernelRow("MP_calcPixelHDRlinBlurHorVer");
    ASSERT_EQ(row.inBytes, 2);
    GuardedBuffer map(2);
    const std::vector<uint16_t> before = map.words();
    auto params = record(row.name, 0.3f);
    // Set after the catalogue defaults, so this value overrides whatever they put in p[0][0].
    params->p[0][0] = 3.0f;
    // The same buffer is both source and destination, with 1 byte per pixel in and 2 out.
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(row.name, kWidth, kHeight, map.data(), map.data(), 1,
                                                          2, params.get(), -1, 0.0f, 1.0f, false, false),
              -2);
    // The payload started as kGuard too, so any write anywhere in the buffer fails this
    // comparison.
    EXPECT_EQ(map.words(), before);
}

} // namespace

} // namespace test_kernel_contract

// Heap blocks of the picture model: full-size blocks go back to the
// platform's pool and serve the next picture of their size. Also built on its
// own under ThreadSanitizer (scripts/tsan.sh), for the clear beside a change
// of the engine's thread count.

#include "model/modelmemory.h"

#include "model/exposureseries.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace test_modelmemory {

// A full-size block (pooled from 1 MB on) that holds whole RGB16 pixels and
// whole weights.
constexpr size_t kFullSize = size_t(12) << 20;

bool allZero(const void *block, size_t bytes)
{
    const auto *b = static_cast<const unsigned char *>(block);
    return std::all_of(b, b + bytes, [](unsigned char v) { return v == 0; });
}

TEST(ModelMemory, AReleasedFullSizeBlockServesTheNextPictureClearedWhereZerosAreAsked)
{
    PL_ReleaseKeptBlocks();
    auto *picture = CModelMemory::AllocatePixels<uint16_t>(int(kFullSize / 6), 1, 3);
    ASSERT_NE(picture, nullptr);
    std::memset(picture, 0xAB, kFullSize);
    void *const address = picture;
    CModelMemory::Release(picture);
    EXPECT_EQ(picture, nullptr);
    // Kept by the pool, not freed.
    void *kept = PL_TakeKeptBlock(kFullSize);
    EXPECT_EQ(kept, address);
    PL_GiveBackBlock(kept, kFullSize);

    // A zeroed request takes the kept block and clears every byte of it.
    auto *weights = CModelMemory::AllocateZeroedPixels<uint16_t>(int(kFullSize / 2), 1, 1);
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(static_cast<void *>(weights), address);
    EXPECT_TRUE(allZero(weights, kFullSize));
    CModelMemory::Release(weights);

    // Small blocks stay with the heap.
    void *small = CModelMemory::Allocate(4096);
    ASSERT_NE(small, nullptr);
    CModelMemory::Release(small);
    EXPECT_EQ(PL_TakeKeptBlock(4096), nullptr);
    PL_ReleaseKeptBlocks();
}

// A preview-size picture and weight map (1200 x 800, far below a full-size
// block) serve the next picture as well.
TEST(ModelMemory, PreviewSizeBlocksServeTheNextPicture)
{
    PL_ReleaseKeptBlocks();
    const struct
    {
        int values;
        size_t bytes;
    } blocks[] = {{3, size_t(1200) * 800 * 6}, {1, size_t(1200) * 800 * 2}};
    for (const auto &b : blocks) {
        SCOPED_TRACE(b.bytes);
        auto *preview = CModelMemory::AllocatePixels<uint16_t>(1200, 800, size_t(b.values));
        ASSERT_NE(preview, nullptr);
        void *const address = preview;
        CModelMemory::Release(preview);
        void *kept = PL_TakeKeptBlock(b.bytes);
        EXPECT_EQ(kept, address);
        PL_GiveBackBlock(kept, b.bytes);
    }
    PL_ReleaseKeptBlocks();
}

// The clear runs on the engine's task pool, whose tasks a cancel request
// drops; a kept block still comes back all zeros.
TEST(ModelMemory, AKeptBlockIsClearedWholeUnderACancelRequest)
{
    PL_ReleaseKeptBlocks();
    void *dirty = PL_TakeBlock(kFullSize);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xCD, kFullSize);
    PL_GiveBackBlock(dirty, kFullSize);
    MP_UI_SetIsCalculatingCancelRequest(1);
    void *zeroed = CModelMemory::AllocateZeroed(kFullSize);
    MP_UI_SetIsCalculatingCancelRequest(0);
    ASSERT_EQ(zeroed, dirty);
    EXPECT_TRUE(allZero(zeroed, kFullSize));
    CModelMemory::Release(zeroed);
    PL_ReleaseKeptBlocks();
}

// A block that is no whole number of the clear's 64 KiB rows, large enough
// to be cleared in parts: its last, shorter row is cleared to the last byte.
TEST(ModelMemory, AClearOfAPartRowReachesTheLastByte)
{
    const int threadsBefore = MP_UI_GetIdealThreadCount();
    MP_UI_SetIdealThreadCount(3);
    constexpr size_t kRow = size_t(64) << 10;
    for (const size_t bytes : {kFullSize + 1, kFullSize + 1000, kFullSize + kRow - 1, (size_t(9) << 20) + 12345}) {
        SCOPED_TRACE(bytes);
        std::vector<unsigned char> block(bytes, 0xA7);
        CModelMemory::Clear(block.data(), bytes);
        EXPECT_TRUE(allZero(block.data(), bytes));
        EXPECT_EQ(block.back(), 0);
    }
    MP_UI_SetIdealThreadCount(threadsBefore);
}

// The pool keeps full-size blocks for the next picture of their size. A
// picture of the size opened last keeps them all; one of another size (in
// either side) sends back those of sizes no block in use has; a closed
// document sends back every one.
TEST(ModelMemory, KeptBlocksOfUnusedSizesGoBackWhenAnotherSizeOpensOrTheDocumentCloses)
{
    constexpr size_t kOtherSize = kFullSize + 6;
    // Each opened after the one before it.
    const struct
    {
        int width;
        int height;
        bool otherSizeKept;
    } opens[] = {
        {4000, 3000, true},  // the size opened last
        {3000, 2000, false}, // both sides another
        {3000, 2500, false}, // the same width, another height
        {2000, 2500, false}, // the same height, another width
    };
    CModelMemory::PictureOpened(4000, 3000);
    PL_ReleaseKeptBlocks();
    void *inUse = CModelMemory::Allocate(kFullSize);
    ASSERT_NE(inUse, nullptr);
    for (const auto &open : opens) {
        SCOPED_TRACE(std::to_string(open.width) + "x" + std::to_string(open.height));
        void *sameSize = CModelMemory::Allocate(kFullSize);
        void *otherSize = CModelMemory::Allocate(kOtherSize);
        ASSERT_NE(sameSize, nullptr);
        ASSERT_NE(otherSize, nullptr);
        void *const sameAddress = sameSize;
        void *const otherAddress = otherSize;
        CModelMemory::Release(sameSize);
        CModelMemory::Release(otherSize);

        CModelMemory::PictureOpened(open.width, open.height);
        void *kept = PL_TakeKeptBlock(kOtherSize);
        EXPECT_EQ(kept, open.otherSizeKept ? otherAddress : nullptr);
        PL_GiveBackBlock(kept, kOtherSize);
        // The size of a block in use stays kept whatever opens.
        kept = PL_TakeKeptBlock(kFullSize);
        EXPECT_EQ(kept, sameAddress);
        PL_GiveBackBlock(kept, kFullSize);
    }

    {
        const CExposureSeries document;
    }
    EXPECT_EQ(PL_TakeKeptBlock(kFullSize), nullptr);
    EXPECT_EQ(PL_TakeKeptBlock(kOtherSize), nullptr);
    CModelMemory::Release(inUse);
    PL_ReleaseKeptBlocks();
}

// The options set the engine's thread count from the GUI thread while a load
// thread clears a kept block: the clear still reaches every byte, and under
// ThreadSanitizer shows no race on the count.
TEST(ModelMemory, AClearBesideAChangeOfTheThreadCountClearsEveryByte)
{
    const int threadsBefore = MP_UI_GetIdealThreadCount();
    std::vector<unsigned char> block(kFullSize);
    std::atomic<bool> cleared{false};
    std::thread options([&cleared] {
        for (int i = 0; !cleared.load(); ++i)
            MP_UI_SetIdealThreadCount(2 + i % 3);
    });
    for (int round = 0; round < 8; ++round) {
        std::fill(block.begin(), block.end(), static_cast<unsigned char>(0xE0 + round));
        CModelMemory::Clear(block.data(), block.size());
        EXPECT_TRUE(allZero(block.data(), block.size())) << round;
    }
    cleared.store(true);
    options.join();
    MP_UI_SetIdealThreadCount(threadsBefore);
}

} // namespace test_modelmemory

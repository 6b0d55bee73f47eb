// Heap blocks of the picture model: full-size blocks go back to the
// platform's pool and serve the next picture of their size.

#include "model/modelmemory.h"

#include "engine/kernelthreads.h"

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

} // namespace test_modelmemory

// Full-size blocks: a block given back serves the next request of its size.

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>

TEST(PlatformBlocks, AGivenBackBlockServesTheNextRequestOfItsSize)
{
    PL_ReleaseKeptBlocks();
    constexpr size_t kBytes = size_t(9) << 20;
    void *first = PL_TakeBlock(kBytes);
    ASSERT_NE(first, nullptr);
    // Large blocks start on a huge page, so each of their pages can be one.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % (size_t(2) << 20), 0u);
    std::memset(first, 7, kBytes);
    PL_GiveBackBlock(first, kBytes);
    void *other = PL_TakeBlock(kBytes + 1);
    EXPECT_NE(other, first);
    void *again = PL_TakeBlock(kBytes);
    EXPECT_EQ(again, first);
    // Not cleared: a kept block comes back as it was left.
    EXPECT_EQ(static_cast<unsigned char *>(again)[kBytes - 1], 7);
    PL_GiveBackBlock(other, kBytes + 1);
    PL_GiveBackBlock(again, kBytes);
    PL_ReleaseKeptBlocks();
    void *small = PL_TakeBlock(16);
    ASSERT_NE(small, nullptr);
    PL_GiveBackBlock(small, 16);
    PL_GiveBackBlock(nullptr, 16);
    EXPECT_EQ(PL_TakeBlock(0), nullptr);
    PL_ReleaseKeptBlocks();
}

// One picture's road gives back its decoded bitmap, picture, weight maps,
// merged result, output picture and the writer's bitmap, most of them at full
// and at preview size: all of them serve the next picture. A request for a kept block only never allocates one.
TEST(PlatformBlocks, ThePoolKeepsAllFullSizeBlocksOfOnePicture)
{
    PL_ReleaseKeptBlocks();
    constexpr size_t kBytes = size_t(9) << 20;
    EXPECT_EQ(PL_TakeKeptBlock(kBytes), nullptr);
    void *blocks[12] = {};
    for (void *&block : blocks) {
        block = PL_TakeBlock(kBytes);
        ASSERT_NE(block, nullptr);
    }
    for (void *block : blocks)
        PL_GiveBackBlock(block, kBytes);
    void *kept[12] = {};
    for (void *&block : kept)
        block = PL_TakeKeptBlock(kBytes);
    EXPECT_TRUE(std::is_permutation(std::begin(kept), std::end(kept), std::begin(blocks)));
    for (void *block : kept)
        PL_GiveBackBlock(block, kBytes);
    PL_ReleaseKeptBlocks();
}

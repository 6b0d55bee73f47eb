// Full-size blocks: a block given back serves the next request of its size.

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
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

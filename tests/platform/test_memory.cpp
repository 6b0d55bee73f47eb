// Full-size blocks: a block given back serves the next request of its size.

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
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

// Every block of a huge page or more starts on one: a preview-size picture
// of a few megabytes and a size of exactly whole huge pages included, or
// their first touch costs a page fault per 4 KB page. Fresh blocks are never
// kept ones, and zeroed ones come back zeroed, at every size.
TEST(PlatformBlocks, LargeBlocksStartOnAHugePageAndZeroedOnesAreZero)
{
    constexpr size_t kHuge = size_t(2) << 20;
    PL_ReleaseKeptBlocks();
    for (const size_t bytes : {kHuge, size_t(5992704), 2 * kHuge, size_t(48000000)}) {
        SCOPED_TRACE(bytes);
        void *taken = PL_TakeBlock(bytes);
        void *fresh = PL_AllocateBlock(bytes);
        ASSERT_NE(taken, nullptr);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(taken) % kHuge, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(fresh) % kHuge, 0u);
        std::memset(fresh, 5, bytes);
        PL_GiveBackBlock(taken, bytes);
        void *other = PL_AllocateBlock(bytes);
        EXPECT_NE(other, taken);
        std::free(other);
        std::free(fresh);
        PL_ReleaseKeptBlocks();
    }
    for (const size_t bytes : {size_t(1), size_t(4096), kHuge - 1, kHuge, size_t(5992704), size_t(48000000)}) {
        SCOPED_TRACE(bytes);
        // A dirty block freed first, so a block that is not cleared shows it.
        void *dirty = std::malloc(bytes);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xA5, bytes);
        std::free(dirty);
        auto *zeroed = static_cast<unsigned char *>(PL_AllocateZeroedBlock(bytes));
        ASSERT_NE(zeroed, nullptr);
        EXPECT_EQ(std::count(zeroed, zeroed + bytes, 0), static_cast<std::ptrdiff_t>(bytes));
        std::free(zeroed);
    }
    EXPECT_EQ(PL_AllocateBlock(0), nullptr);
    // Rounded up to whole huge pages these would wrap around to a few bytes:
    // no block instead of one far too small.
    for (const size_t bytes : {SIZE_MAX, SIZE_MAX - 24, SIZE_MAX - (size_t(1) << 20)}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(PL_TakeBlock(bytes), nullptr);
        EXPECT_EQ(PL_AllocateBlock(bytes), nullptr);
        EXPECT_EQ(PL_AllocateZeroedBlock(bytes), nullptr);
    }
}

// Pictures of many sizes one after another: the pool keeps at most twelve
// times the largest block it saw, the newest blocks rather than the oldest,
// and gives back every kept block of a size the caller no longer uses.
TEST(PlatformBlocks, KeptBlocksStayWithinTheirBoundAndUnusedSizesGoBack)
{
    PL_ReleaseKeptBlocks();
    // Twenty sizes of about one huge page: sixteen of them are more than
    // twelve times the largest. Given back untouched, they take no memory.
    constexpr size_t kBase = size_t(2) << 20;
    constexpr size_t kStep = 4096;
    constexpr int kSizes = 20;
    constexpr size_t kLargest = kBase + (kSizes - 1) * kStep;
    for (int i = 0; i < kSizes; ++i)
        PL_GiveBackBlock(std::malloc(kBase + size_t(i) * kStep), kBase + size_t(i) * kStep);
    size_t keptBytes = 0;
    int keptCount = 0;
    bool newestKept = false;
    for (int i = 0; i < kSizes; ++i) {
        const size_t bytes = kBase + size_t(i) * kStep;
        if (void *kept = PL_TakeKeptBlock(bytes)) {
            keptBytes += bytes;
            ++keptCount;
            newestKept = i == kSizes - 1;
            std::free(kept);
        }
    }
    EXPECT_LE(keptBytes, 12 * kLargest);
    EXPECT_GE(keptCount, 11);
    EXPECT_TRUE(newestKept);

    // Blocks of three sizes kept; only the size still in use stays.
    const size_t sizes[] = {kBase, kBase + kStep, kBase + 2 * kStep};
    void *given[3] = {};
    for (int i = 0; i < 3; ++i) {
        given[i] = std::malloc(sizes[i]);
        PL_GiveBackBlock(given[i], sizes[i]);
    }
    PL_ReleaseKeptBlocksExcept(&sizes[1], 1);
    EXPECT_EQ(PL_TakeKeptBlock(sizes[0]), nullptr);
    EXPECT_EQ(PL_TakeKeptBlock(sizes[2]), nullptr);
    void *inUse = PL_TakeKeptBlock(sizes[1]);
    EXPECT_EQ(inUse, given[1]);
    std::free(inUse);
    PL_ReleaseKeptBlocks();
}

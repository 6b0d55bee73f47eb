#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Full-size blocks start on a huge page, so every page of them can be one.
constexpr size_t kHugePage = size_t(2) << 20;
// A block of at least one huge page is asked for as huge pages: even a
// preview-size picture of a few megabytes otherwise costs over a thousand
// page faults when it is first touched.
constexpr size_t kMinAdvisedBytes = kHugePage;
// What malloc's family puts before a block it maps on its own and adds to its
// length: a request this much under whole huge pages is mapped as exactly
// those pages.
constexpr size_t kMappedChunkOverhead = 24;

// Blocks kept for the next picture, and how many at most: one picture's
// road gives back its decoded bitmap, picture, weight maps, merged result,
// output picture and the writer's bitmap (a 16-bit result of an even width
// needs none), each at full size and most also at preview size.
constexpr size_t kMaxKeptBlocks = 16;
// The kept blocks hold at most this many times the largest block asked for
// or given back since blocks were last released for another picture: a
// whole road of the picture at hand (about seven of its largest blocks, and
// its preview-size ones) fits, while blocks of earlier pictures' sizes
// cannot pile up beyond it. The oldest kept blocks make room first.
constexpr size_t kMaxKeptBytesPerLargestBlock = 12;
// A block is kept only while the system has this many times the kept
// blocks' size (its own included) free.
constexpr unsigned long long kKeepHeadroom = 4;

struct SKeptBlock
{
    void *m_pBlock;
    size_t m_uBytes;
};

std::mutex s_KeptMutex;
// Never destroyed: kept blocks stay reachable until the process ends. The
// oldest given back comes first.
std::vector<SKeptBlock> &s_KeptBlocks = *new std::vector<SKeptBlock>();
// The largest block asked for or given back since the last release, the
// measure of the kept bytes' bound. Under s_KeptMutex.
size_t s_uLargestBlock = 0;

size_t wholeHugePages(size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// A size so close to the largest one that rounding it up to whole huge pages
// would wrap around to a small block; no system can serve it anyway.
bool beyondAnyBlock(size_t bytes)
{
    return bytes > SIZE_MAX - 2 * kHugePage;
}

void *freshBlock(size_t bytes)
{
    if (bytes < kMinAdvisedBytes)
        return std::malloc(bytes);
    if (beyondAnyBlock(bytes))
        return nullptr;
    const size_t rounded = wholeHugePages(bytes);
    void *block = std::aligned_alloc(kHugePage, rounded);
    PL_AdviseHugePages(block, rounded);
    return block;
}

// calloc writes its header into the first page before the advice can come,
// so the first huge page of a zeroed block would be faulted in as small
// pages. It is made one huge page at once instead, where the system can.
void collapseFirstHugePage(uintptr_t first, uintptr_t end)
{
#if defined(MADV_HUGEPAGE)
#ifndef MADV_COLLAPSE
    constexpr int MADV_COLLAPSE = 25; // the system's number; older headers lack the name
#endif
    if (first % kHugePage == 0 && end - first >= kHugePage)
        madvise(reinterpret_cast<void *>(first), kHugePage, MADV_COLLAPSE);
#else
    (void)first;
    (void)end;
#endif
}

// The system's estimate of the memory it can give without swapping.
unsigned long long availableBytes()
{
    FILE *file = std::fopen("/proc/meminfo", "r");
    if (!file)
        return 0;
    char line[128];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof(line), file)) {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1)
            break;
    }
    std::fclose(file);
    return kilobytes * 1024;
}

bool memoryIsShort(size_t bytes)
{
    return availableBytes() < kKeepHeadroom * bytes;
}

// Under s_KeptMutex.
void noteBlockSize(size_t bytes)
{
    s_uLargestBlock = std::max(s_uLargestBlock, bytes);
}

// The kept block of that size, taken out of the list; null for none.
void *takeKept(size_t bytes)
{
    std::lock_guard<std::mutex> lock(s_KeptMutex);
    noteBlockSize(bytes);
    for (auto it = s_KeptBlocks.begin(); it != s_KeptBlocks.end(); ++it) {
        if (it->m_uBytes != bytes)
            continue;
        void *block = it->m_pBlock;
        s_KeptBlocks.erase(it);
        return block;
    }
    return nullptr;
}

size_t keptBytesLocked()
{
    size_t total = 0;
    for (const SKeptBlock &kept : s_KeptBlocks)
        total += kept.m_uBytes;
    return total;
}

size_t keptBytes()
{
    std::lock_guard<std::mutex> lock(s_KeptMutex);
    return keptBytesLocked();
}

// Moves the oldest kept blocks to evicted until a block of bytes fits in
// both bounds. Under s_KeptMutex.
void makeRoomFor(size_t bytes, std::vector<SKeptBlock> &evicted)
{
    const size_t maxBytes = kMaxKeptBytesPerLargestBlock * s_uLargestBlock;
    size_t total = keptBytesLocked();
    size_t oldest = 0;
    while (oldest < s_KeptBlocks.size()
           && (s_KeptBlocks.size() - oldest >= kMaxKeptBlocks || total + bytes > maxBytes)) {
        total -= s_KeptBlocks[oldest].m_uBytes;
        evicted.push_back(s_KeptBlocks[oldest]);
        ++oldest;
    }
    s_KeptBlocks.erase(s_KeptBlocks.begin(), s_KeptBlocks.begin() + static_cast<std::ptrdiff_t>(oldest));
}

void freeBlocks(const std::vector<SKeptBlock> &blocks)
{
    for (const SKeptBlock &kept : blocks)
        std::free(kept.m_pBlock);
}

} // namespace

void *PL_TakeBlock(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    if (void *kept = takeKept(bytes))
        return kept;
    void *block = freshBlock(bytes);
    if (!block) {
        // The kept blocks make room for a picture that needs it.
        PL_ReleaseKeptBlocks();
        block = freshBlock(bytes);
    }
    return block;
}

void *PL_AllocateBlock(size_t bytes)
{
    return bytes == 0 ? nullptr : freshBlock(bytes);
}

void *PL_AllocateZeroedBlock(size_t bytes)
{
    if (bytes < kMinAdvisedBytes)
        return std::calloc(1, bytes);
    if (beyondAnyBlock(bytes))
        return nullptr;
    // calloc hands a large block out as fresh zeroed pages without clearing
    // them. Asked for just under whole huge pages, it maps exactly those
    // pages, and the system starts such a mapping on a huge page; the advice
    // then covers the mapping from its first page, header included. Where
    // either does otherwise, the block is still zeroed, only less of it is
    // backed by huge pages.
    const size_t request = wholeHugePages(bytes + kMappedChunkOverhead) - kMappedChunkOverhead;
    void *block = std::calloc(1, request);
    if (block) {
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t first = reinterpret_cast<uintptr_t>(block) & ~(page - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + request + page - 1) & ~(page - 1);
        PL_AdviseHugePages(reinterpret_cast<void *>(first), end - first);
        collapseFirstHugePage(first, end);
    }
    return block;
}

void *PL_TakeKeptBlock(size_t bytes)
{
    return bytes == 0 ? nullptr : takeKept(bytes);
}

void PL_GiveBackBlock(void *block, size_t bytes)
{
    if (!block)
        return;
    if (memoryIsShort(keptBytes() + bytes)) {
        std::free(block);
        return;
    }
    std::vector<SKeptBlock> evicted;
    {
        std::lock_guard<std::mutex> lock(s_KeptMutex);
        noteBlockSize(bytes);
        makeRoomFor(bytes, evicted);
        s_KeptBlocks.push_back({block, bytes});
    }
    freeBlocks(evicted);
}

void PL_ReleaseKeptBlocks()
{
    PL_ReleaseKeptBlocksExcept(nullptr, 0);
}

void PL_ReleaseKeptBlocksExcept(const size_t *sizes, size_t count)
{
    const auto inUse = [sizes, count](const SKeptBlock &kept) {
        return std::find(sizes, sizes + count, kept.m_uBytes) != sizes + count;
    };
    std::vector<SKeptBlock> released;
    {
        std::lock_guard<std::mutex> lock(s_KeptMutex);
        const auto firstUnused = std::stable_partition(s_KeptBlocks.begin(), s_KeptBlocks.end(), inUse);
        released.assign(firstUnused, s_KeptBlocks.end());
        s_KeptBlocks.erase(firstUnused, s_KeptBlocks.end());
        s_uLargestBlock = count == 0 ? 0 : *std::max_element(sizes, sizes + count);
    }
    freeBlocks(released);
}

void PL_AdviseHugePages(void *block, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (!block || bytes < kMinAdvisedBytes)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    // Only advice: where it is refused the pages stay small.
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

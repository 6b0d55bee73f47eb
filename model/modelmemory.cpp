// Heap blocks of the picture model.

#include "model/modelmemory.h"

#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// From this size on a block is a full-size one (a picture, a weight map):
// it comes from the platform's pool and goes back there, so the next
// picture of the same size takes pages that are touched already.
constexpr size_t kPooledBytes = size_t(8) << 20;
// A kept block is cleared in parts of at least this size on several cores.
constexpr size_t kMinClearPartBytes = size_t(4) << 20;

CModelMemory::FailureSeam s_FailureSeam;

// The pool's blocks handed out, with the size each was asked for. Never
// destroyed: blocks may be released while the process ends.
std::mutex s_PooledMutex;
std::unordered_map<void *, size_t> &s_PooledBlocks = *new std::unordered_map<void *, size_t>();

void *pooled(void *block, size_t bytes)
{
    if (block) {
        const std::lock_guard<std::mutex> lock(s_PooledMutex);
        s_PooledBlocks[block] = bytes;
    }
    return block;
}

// A request the system refuses gets the full-size blocks kept for the next
// picture first.
template <typename Alloc> void *allocateOrRelease(Alloc allocate)
{
    void *block = allocate();
    if (!block) {
        PL_ReleaseKeptBlocks();
        block = allocate();
    }
    return block;
}

} // namespace

void CModelMemory::Clear(void *block, size_t bytes)
{
    if (!block)
        return;
    const size_t cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const size_t parts = std::max<size_t>(1, std::min(cores, bytes / kMinClearPartBytes));
    auto *first = static_cast<unsigned char *>(block);
    const size_t step = bytes / parts;
    std::vector<std::thread> threads;
    for (size_t i = 1; i < parts; ++i)
        threads.emplace_back([=] { std::memset(first + i * step, 0, i + 1 == parts ? bytes - i * step : step); });
    std::memset(first, 0, step);
    for (std::thread &t : threads)
        t.join();
}

size_t CModelMemory::PixelBytes(int width, int height, size_t bytesPerPixel)
{
    if (width < 1 || height < 1)
        return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
}

void *CModelMemory::Allocate(size_t bytes)
{
    if (bytes == 0 || (s_FailureSeam && s_FailureSeam(bytes)))
        return nullptr;
    if (bytes >= kPooledBytes)
        return pooled(PL_TakeBlock(bytes), bytes);
    return allocateOrRelease([bytes] { return std::malloc(bytes); });
}

void *CModelMemory::AllocateZeroed(size_t bytes)
{
    if (bytes == 0 || (s_FailureSeam && s_FailureSeam(bytes)))
        return nullptr;
    if (bytes < kPooledBytes)
        return allocateOrRelease([bytes] { return std::calloc(1, bytes); });
    // A kept block is cleared here; a fresh one comes as the system's zeroed
    // pages, which the work that fills it touches first.
    if (void *kept = PL_TakeKeptBlock(bytes)) {
        Clear(kept, bytes);
        return pooled(kept, bytes);
    }
    void *block = allocateOrRelease([bytes] { return std::calloc(1, bytes); });
    PL_AdviseHugePages(block, bytes);
    return pooled(block, bytes);
}

void CModelMemory::SetFailureSeam(FailureSeam seam)
{
    s_FailureSeam = std::move(seam);
}

void CModelMemory::ReleaseBlock(void *block)
{
    if (!block)
        return;
    size_t bytes = 0;
    {
        const std::lock_guard<std::mutex> lock(s_PooledMutex);
        const auto found = s_PooledBlocks.find(block);
        if (found != s_PooledBlocks.end()) {
            bytes = found->second;
            s_PooledBlocks.erase(found);
        }
    }
    if (bytes > 0)
        PL_GiveBackBlock(block, bytes);
    else
        std::free(block);
}

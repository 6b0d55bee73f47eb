// Heap blocks of the picture model.

#include "model/modelmemory.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// From this size on a block is a picture's (a picture, a weight map, at
// full or at preview size): it comes from the platform's pool and goes back
// there, so the next picture of the same size takes pages that are touched
// already.
constexpr size_t kPooledBytes = size_t(1) << 20;
// A kept block is cleared in parts of at least this size on the engine's
// task pool, in rows of this many bytes (the last one shorter).
constexpr size_t kMinClearPartBytes = size_t(4) << 20;
constexpr size_t kClearRowBytes = size_t(64) << 10;

CModelMemory::FailureSeam s_FailureSeam;

// The pool's blocks handed out, with the size each was asked for. Never
// destroyed: blocks may be released while the process ends.
std::mutex s_PooledMutex;
std::unordered_map<void *, size_t> &s_PooledBlocks = *new std::unordered_map<void *, size_t>();
// The size of the picture opened last (width, height); under s_PooledMutex.
int s_iOpenedWidth = 0;
int s_iOpenedHeight = 0;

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

// True when width x height is not the size opened last; it is from now on.
bool openedAnotherSize(int width, int height)
{
    const std::lock_guard<std::mutex> lock(s_PooledMutex);
    if (width == s_iOpenedWidth && height == s_iOpenedHeight)
        return false;
    s_iOpenedWidth = width;
    s_iOpenedHeight = height;
    return true;
}

// The sizes of the pool's blocks handed out and not yet released.
std::vector<size_t> sizesInUse()
{
    std::vector<size_t> sizes;
    {
        const std::lock_guard<std::mutex> lock(s_PooledMutex);
        sizes.reserve(s_PooledBlocks.size());
        for (const auto &pooledBlock : s_PooledBlocks)
            sizes.push_back(pooledBlock.second);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

// The engine's thread count, read under the engine lock as the options
// write it. While a computation holds the lock, it has every core busy
// already: then the clear runs in one part on the calling thread.
int clearThreadCount()
{
    const MP_EngineLock lock(MP_EngineLock::TryOnly);
    return lock.owns() ? std::max(1, MP_UI_GetIdealThreadCount()) : 1;
}

struct SClear
{
    unsigned char *m_pBlock;
    size_t m_uBytes;
};

void clearRows(TaskFuncParams task)
{
    const SClear &c = *static_cast<const SClear *>(task.shared);
    const size_t begin = size_t(task.y0) * kClearRowBytes;
    const size_t end = std::min(size_t(task.y1) * kClearRowBytes, c.m_uBytes);
    if (end > begin)
        std::memset(c.m_pBlock + begin, 0, end - begin);
}

} // namespace

// The pool's tasks carry no engine state, so the clear holds no engine lock
// while it runs: a load thread clears beside a running computation.
void CModelMemory::Clear(void *block, size_t bytes)
{
    if (!block || bytes == 0)
        return;
    const size_t rows = (bytes + kClearRowBytes - 1) / kClearRowBytes;
    const size_t parts = std::min<size_t>(clearThreadCount(), bytes / kMinClearPartBytes);
    if (parts < 2 || rows > size_t(INT32_MAX)) {
        std::memset(block, 0, bytes);
        return;
    }
    SClear clear{static_cast<unsigned char *>(block), bytes};
    TaskFuncParams params;
    params.shared = &clear;
    MP_RunEveryBand(clearRows, params, static_cast<int>(rows), static_cast<int>(parts));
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
    return pooled(allocateOrRelease([bytes] { return PL_AllocateZeroedBlock(bytes); }), bytes);
}

void CModelMemory::PictureOpened(int width, int height)
{
    if (!openedAnotherSize(width, height))
        return;
    const std::vector<size_t> sizes = sizesInUse();
    PL_ReleaseKeptBlocksExcept(sizes.data(), sizes.size());
}

void CModelMemory::DocumentClosed()
{
    PL_ReleaseKeptBlocks();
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

// Heap blocks of the picture model.

#include "model/modelmemory.h"

#include "platform/memory.h"

#include <cstdlib>

namespace {

CModelMemory::FailureSeam s_FailureSeam;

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
    void *block = allocateOrRelease([bytes] { return std::malloc(bytes); });
    PL_AdviseHugePages(block, bytes);
    return block;
}

void *CModelMemory::AllocateZeroed(size_t bytes)
{
    if (bytes == 0 || (s_FailureSeam && s_FailureSeam(bytes)))
        return nullptr;
    void *block = allocateOrRelease([bytes] { return std::calloc(1, bytes); });
    PL_AdviseHugePages(block, bytes);
    return block;
}

void CModelMemory::SetFailureSeam(FailureSeam seam)
{
    s_FailureSeam = std::move(seam);
}

void CModelMemory::ReleaseBlock(void *block)
{
    std::free(block);
}

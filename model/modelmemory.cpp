// Heap blocks of the picture model.

#include "model/modelmemory.h"

#include "platform/memory.h"

#include <cstdlib>

namespace {

CModelMemory::FailureSeam s_FailureSeam;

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
    void *block = std::malloc(bytes);
    PL_AdviseHugePages(block, bytes);
    return block;
}

void *CModelMemory::AllocateZeroed(size_t bytes)
{
    if (bytes == 0 || (s_FailureSeam && s_FailureSeam(bytes)))
        return nullptr;
    void *block = std::calloc(1, bytes);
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

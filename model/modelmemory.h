#pragma once
// Heap blocks of the picture model: plain malloc, with byte counts in size_t
// (pictures up to 715.8 megapixels need more than 31 bits) and a test seam
// that can refuse a request, so the out-of-memory paths can be tested.

#include <cstddef>
#include <functional>

class CModelMemory
{
public:
    // width x height x bytesPerPixel; 0 when a side is below 1.
    static size_t PixelBytes(int width, int height, size_t bytesPerPixel);
    // malloc; null for 0 bytes, on failure, or when the seam refuses.
    static void *Allocate(size_t bytes);
    template <typename T> static T *AllocatePixels(int width, int height, size_t valuesPerPixel)
    {
        return static_cast<T *>(Allocate(PixelBytes(width, height, valuesPerPixel * sizeof(T))));
    }
    // calloc: a block of zeros. A large block comes straight from the
    // system's zeroed pages, so nothing is written here: its pages are
    // touched (and a page that is only read never taken) by the work that
    // fills it, which runs in bands on every core.
    static void *AllocateZeroed(size_t bytes);
    template <typename T> static T *AllocateZeroedPixels(int width, int height, size_t valuesPerPixel)
    {
        return static_cast<T *>(AllocateZeroed(PixelBytes(width, height, valuesPerPixel * sizeof(T))));
    }
    // Zeros bytes of a block, for a large one in parts on the engine's task
    // pool (every part, also under a cancel request).
    static void Clear(void *block, size_t bytes);
    // free, then null (for either kind of block).
    template <typename T> static void Release(T *&block)
    {
        ReleaseBlock(block);
        block = nullptr;
    }

    // Full-size blocks given back are kept for the next picture of their
    // size. A picture of width x height opened: when that is not the size
    // last opened, the kept blocks of sizes no block in use has go back to
    // the system, so blocks of earlier pictures' sizes do not stay resident.
    static void PictureOpened(int width, int height);
    // The document closed: no picture is open, every kept block goes back.
    static void DocumentClosed();

    // Test seam: called with each request's byte count; true refuses it. An
    // empty function removes the seam. Set it while no load thread runs.
    using FailureSeam = std::function<bool(size_t bytes)>;
    static void SetFailureSeam(FailureSeam seam);

private:
    static void ReleaseBlock(void *block);
};

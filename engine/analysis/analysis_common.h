#pragma once
// Small helpers the analysis functions share: working memory they own, pixel
// addressing, the candidate order of the searches and the estimators' timing
// lines.

#include <cstdint>
#include <cstdlib>
#include <memory>

// ---------------------------------------------------------------------------
// Working memory
// ---------------------------------------------------------------------------

// count elements of T from the heap, uninitialised (or zeroed), or null. Linux
// grants any size and fails on first touch, so a request beyond the installed
// memory fails here, as does a count of 0 or less.
void *MP_analysisAllocBytes(int64_t bytes, bool cleared);

template <typename T>
T *MP_analysisAlloc(int64_t count, bool cleared = false)
{
    if (count <= 0 || count > INT64_MAX / static_cast<int64_t>(sizeof(T)))
        return nullptr;
    return static_cast<T *>(MP_analysisAllocBytes(count * static_cast<int64_t>(sizeof(T)), cleared));
}

struct MP_FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using MP_HeapArray = std::unique_ptr<T[], MP_FreeDeleter>;

template <typename T>
MP_HeapArray<T> MP_analysisArray(int64_t count, bool cleared = false)
{
    return MP_HeapArray<T>(MP_analysisAlloc<T>(count, cleared));
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

inline int64_t MP_pixelIndex(int width, int x, int y)
{
    return static_cast<int64_t>(y) * width + x;
}

inline const uint16_t *MP_rgbAt(const uint16_t *picture, int width, int x, int y)
{
    return picture + MP_pixelIndex(width, x, y) * 3;
}

inline uint16_t *MP_rgbAt(uint16_t *picture, int width, int x, int y)
{
    return picture + MP_pixelIndex(width, x, y) * 3;
}

// R + G + B of one pixel.
inline int MP_channelSum(const uint16_t *pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

inline int MP_clampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// ---------------------------------------------------------------------------
// Search order
// ---------------------------------------------------------------------------

// Offsets in the alternating order 0, -1, +1, -2, +2, ...: a(k) for k >= 0.
inline int MP_alternatingOffset(int k)
{
    return (k & 1) ? -((k + 1) / 2) : k / 2;
}

// ---------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------

// The estimators print their timing lines only while the animation mode is
// off (an animation runs them for every frame).
bool MP_estimateLogging();

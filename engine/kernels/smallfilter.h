#pragma once
// Helpers the 3 x 3 kernels share (exposure preparation, 3 x 3 denoise,
// sharpen): the block of rows and columns around a pixel with the picture's
// edges left out, replicated or wrapped, the extremes of a luminance map over
// that block, the entry's argument checks and the loop of the integer workers
// that mask their result by the geometry opacity alone.

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"
#include "engine/imaging/geometry.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// RGB16 pixels in and out; entries that size a copy by outBPP accept only this.
constexpr int MP_RGB16_BYTES = 6;

// A kernel's own array of count elements (MP_AllocKernelBuffer), freed with
// its owner; null when the memory cannot be had.
struct MP_KernelBufferFree
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using MP_KernelArray = std::unique_ptr<T[], MP_KernelBufferFree>;

template <typename T>
MP_KernelArray<T> MP_allocKernelArray(int64_t count)
{
    if (count < 0 || count > INT64_MAX / (int64_t)sizeof(T))
        return nullptr;
    return MP_KernelArray<T>(static_cast<T *>(MP_AllocKernelBuffer(count * (int64_t)sizeof(T))));
}

// How a 3 x 3 block treats the neighbours beyond the picture's edge.
enum class MP_Edge
{
    LeftOut,    // not taken
    Replicated, // the nearest row or column inside instead
    Wrapped,    // the column from the other side (panorama mode)
};

// The indices i - 1, i, i + 1 along an axis of n (n >= 1), in that order.
struct MP_Span3
{
    int m_iCount = 0;
    int m_i[3] = {0, 0, 0};
};

inline MP_Span3 MP_span3(int i, int n, MP_Edge edge)
{
    MP_Span3 s;
    if (i > 0 && i < n - 1) {
        s.m_iCount = 3;
        s.m_i[0] = i - 1;
        s.m_i[1] = i;
        s.m_i[2] = i + 1;
        return s;
    }
    for (int d = -1; d <= 1; ++d) {
        int j = i + d;
        if (j < 0 || j >= n) {
            if (edge == MP_Edge::LeftOut)
                continue;
            if (edge == MP_Edge::Replicated)
                j = std::clamp(j, 0, n - 1);
            else
                j = (j + n) % n;
        }
        s.m_i[s.m_iCount++] = j;
    }
    return s;
}

// The column edge of the kernels whose columns wrap in panorama mode.
inline MP_Edge MP_columnEdge(MP_Edge normal)
{
    return MP_UI_GetPanoramaMode() != 0 ? MP_Edge::Wrapped : normal;
}

// The 14-bit luminance of a pixel with the 16383-based weights trunc(16383 x
// weight): (wg G + wr R + wb B) >> 14, summed in 64 bits.
struct MP_LuminanceWeights16383
{
    int64_t m_iR = 0;
    int64_t m_iG = 0;
    int64_t m_iB = 0;
};

inline MP_LuminanceWeights16383 MP_getLuminanceWeights16383(const MP_Params *params)
{
    return {MP_luminanceWeight16383(params->lumr), MP_luminanceWeight16383(params->lumg),
            MP_luminanceWeight16383(params->lumb)};
}

inline int MP_luminance16383(const uint16_t *px, const MP_LuminanceWeights16383 &w)
{
    return (int)((w.m_iG * px[1] + w.m_iR * px[0] + w.m_iB * px[2]) >> 14);
}

// Smallest, largest and centre value and the sum of a 16-bit luminance map
// over the 3 x 3 block around (x, y), rows replicated, columns as given.
struct MP_MapBlock
{
    int m_iMin = 0;
    int m_iMax = 0;
    int m_iCentre = 0;
    int m_iSum = 0;
};

inline MP_MapBlock MP_mapBlock3(const uint16_t *map, int width, int height, int x, int y,
                                MP_Edge columns)
{
    const MP_Span3 rows = MP_span3(y, height, MP_Edge::Replicated);
    const MP_Span3 cols = MP_span3(x, width, columns);
    MP_MapBlock b;
    b.m_iCentre = map[(size_t)y * width + x];
    b.m_iMin = b.m_iCentre;
    b.m_iMax = b.m_iCentre;
    for (int r = 0; r < rows.m_iCount; ++r) {
        const uint16_t *row = map + (size_t)rows.m_i[r] * width;
        for (int c = 0; c < cols.m_iCount; ++c) {
            const int v = row[cols.m_i[c]];
            b.m_iMin = std::min(b.m_iMin, v);
            b.m_iMax = std::max(b.m_iMax, v);
            b.m_iSum += v;
        }
    }
    return b;
}

// The first checks of an entry: -2 for a missing buffer or record, or (when
// the entry sizes a copy by it) an output of other than 6 bytes per pixel;
// 1 for an empty picture, which has nothing to treat; 0 to go on.
inline int MP_checkKernelCall(int width, int height, const uint16_t *source, const uint16_t *dest,
                              const MP_Params *params, int outBPP = MP_RGB16_BYTES)
{
    if (!source || !dest || !params || outBPP != MP_RGB16_BYTES)
        return -2;
    return width > 0 && height > 0 ? 0 : 1;
}

// The output copy over the picture at the end of a run. A cancelled run keeps
// the picture as it was: the rows whose tasks were dropped hold whatever the
// copy's memory held before.
inline void MP_copyBackUnlessCancelled(uint16_t *dest, const uint16_t *copy, int width, int height)
{
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        MP_copyScratchToDest(dest, copy, width, height, MP_RGB16_BYTES);
}

// ---------------------------------------------------------------------------
// Integer step kernels
// ---------------------------------------------------------------------------

// The integer steps the chain runs between tone-mapping rounds have no
// catalogue entry: intensity in row 0, scale in row 1, masks in row 2, no
// blend mode (so the full worker runs only for masks).
constexpr int MP_STEP_ROW_INTENSITY = 0;
constexpr int MP_STEP_ROW_SCALE = 1;
constexpr int MP_STEP_GEOMETRY_ROW = 2;

// Their start: the masks first, then the scratch of scratchBytesPerPixel per
// pixel; base gets the picture, with dest as its destination (null: the
// scratch). Null when either cannot be had.
inline uint16_t *MP_beginStepKernel(MP_PointKernelArgs *base, int width, int height,
                                    const uint16_t *source, uint16_t *dest, int scratchBytesPerPixel,
                                    MP_Params *params)
{
    if (MP_calcPrepareGeometry(width, height, MP_STEP_GEOMETRY_ROW, params) != 0)
        return nullptr;
    uint16_t *scratch = MP_getScratchPicture(width, height, scratchBytesPerPixel);
    if (!scratch)
        return nullptr;
    base->m_iWidth = width;
    base->m_iHeight = height;
    base->m_pSource = source;
    base->m_pDest = dest ? dest : scratch;
    base->m_iGeometryRow = MP_STEP_GEOMETRY_ROW;
    return scratch;
}

// A raw 0..65535 result written truncated, limited to the 16-bit range.
inline uint16_t MP_writeRawChannel(float v)
{
    if (!(v > 0.0f))
        return 0;
    return v < 65535.0f ? (uint16_t)(int)v : 65535;
}

// One pixel of an integer worker: pixel(x, y, source pixel, result) gives
// the three raw results. Masked (the full worker): a pixel at opacity 0 or
// less keeps its source values and is not computed, one below 1 is mixed
// with its source.
template <bool Masked, typename Pixel>
[[gnu::always_inline]] inline void MP_rawPixel(const MP_Params *params, const MP_PointKernelArgs &a, int x, int y,
                                               const uint16_t *s, uint16_t *d, Pixel &pixel)
{
    float o = 1.0f;
    if (Masked)
        o = MP_calcGeometryMethodOpacity(x, y, a.m_iWidth, a.m_iHeight, a.m_iGeometryRow, params);
    if (!(o > 0.0f)) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        return;
    }
    float r[3];
    pixel(x, y, s, r);
    if (o < 1.0f) {
        const float c[3] = {(float)s[0], (float)s[1], (float)s[2]};
        MP_calcGeometryMethodBlend(c, r, o, r);
    }
    d[0] = MP_writeRawChannel(r[0]);
    d[1] = MP_writeRawChannel(r[1]);
    d[2] = MP_writeRawChannel(r[2]);
}

// The pixels [x0, x1) of row y, one at a time.
template <bool Masked, typename Pixel>
inline void MP_rawPixels(const TaskFuncParams &task, const MP_PointKernelArgs &a, int y, int x0, int x1,
                         Pixel &pixel)
{
    const uint16_t *s = a.m_pSource + ((size_t)y * a.m_iWidth + x0) * 3;
    uint16_t *d = a.m_pDest + ((size_t)y * a.m_iWidth + x0) * 3;
    for (int x = x0; x < x1; ++x, s += 3, d += 3)
        MP_rawPixel<Masked>(task.params, a, x, y, s, d, pixel);
}

// The rows of one band of an integer worker, pixel by pixel.
template <bool Masked, typename Pixel>
inline void MP_runRawWorker(const TaskFuncParams &task, const MP_PointKernelArgs &a, Pixel &&pixel)
{
    for (int y = task.y0; y < task.y1; ++y)
        MP_rawPixels<Masked>(task, a, y, 0, a.m_iWidth, pixel);
}

// The worker of a raw pixel function. Args starts with its MP_PointKernelArgs
// m_Base.
template <typename Args>
using MP_RawPixel = void (*)(const Args &args, int x, int y, const uint16_t *s, float *out);

template <typename Args, MP_RawPixel<Args> Pixel, bool Masked>
void MP_Task_raw(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runRawWorker<Masked>(task, a.m_Base, [&a](int x, int y, const uint16_t *s, float *out) {
        Pixel(a, x, y, s, out);
    });
}

// ---------------------------------------------------------------------------
// Integer steps in lanes
// ---------------------------------------------------------------------------

// The pixels an integer step takes at once; their 48 channel values, in the
// picture's order, fill three vectors.
constexpr int MP_STEP_LANES = MP_LANES16;

// The Reduced worker of an integer step whose 3 x 3 block has no edge inside
// the picture: rows(y, x0, x1) computes the pixels [x0, x1) of an inner row
// y, a whole number of lane groups between columns 1 and width - 2; every
// other pixel goes through pixel as in MP_runRawWorker.
template <typename Rows, typename Pixel>
inline void MP_runRawLanesWorker(const TaskFuncParams &task, const MP_PointKernelArgs &a, Rows &&rows,
                                 Pixel &&pixel)
{
    const int groups = std::max(a.m_iWidth - 2, 0) / MP_STEP_LANES;
    const int x1 = 1 + groups * MP_STEP_LANES;
    for (int y = task.y0; y < task.y1; ++y) {
        if (groups == 0 || y < 1 || y >= a.m_iHeight - 1) {
            MP_rawPixels<false>(task, a, y, 0, a.m_iWidth, pixel);
            continue;
        }
        MP_rawPixels<false>(task, a, y, 0, 1, pixel);
        rows(y, 1, x1);
        MP_rawPixels<false>(task, a, y, x1, a.m_iWidth, pixel);
    }
}

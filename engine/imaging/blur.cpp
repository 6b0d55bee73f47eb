#include "engine/imaging/blur.h"

#include "engine/MP_calc.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/warpmap.h"
#include "engine/kernelthreads.h"
#include "platform/memory.h"
#include "platform/sysinfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <memory>

namespace {

// Linux grants any size and fails on first touch; more than the installed
// memory can never be served, so that fails here. Cleared on request.
void *allocateWork(uint64_t bytes, bool cleared)
{
    const uint64_t physical = PL_PhysicalMemoryBytes();
    if (bytes == 0 || (physical != 0 && bytes > physical))
        return nullptr;
    return cleared ? PL_AllocateZeroedBlock(static_cast<size_t>(bytes)) : PL_AllocateBlock(static_cast<size_t>(bytes));
}

// ---------------------------------------------------------------------------
// Box blur
// ---------------------------------------------------------------------------

struct ClampBorder
{
    static int index(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }
};

struct WrapBorder
{
    static int index(int i, int size)
    {
        i %= size;
        return i < 0 ? i + size : i;
    }
};

struct BlurShape
{
    int m_iHalf = 0;   // n: the window covers 2n samples
    int m_iPasses = 0;
    int64_t m_iScale = 0; // 65536 div 2n
};

// n and the pass count from the record; n is limited to width - 1 as every
// pass does. A half size below 1 (no radius, or a plane one pixel wide) means
// nothing is to be done.
bool blurShape(int width, const MP_Params *params, BlurShape *shape)
{
    const float radius = params->p[0][0];
    const float passes = params->p[1][0];
    shape->m_iHalf = MP_truncIndex(radius / passes);
    shape->m_iPasses = MP_truncIndex(passes);
    if (shape->m_iHalf < 1 || shape->m_iPasses < 1)
        return false;
    if (shape->m_iHalf >= width)
        shape->m_iHalf = width - 1;
    if (shape->m_iHalf < 1)
        return false;
    shape->m_iScale = 65536 / (2 * shape->m_iHalf);
    return true;
}

// The mean of the window: ((sum >> 8) x f) >> 8 with arithmetic shifts. Sums
// are kept in 64 bits so that no plane size can make them wrap.
inline int64_t windowMean(int64_t sum, int64_t scale)
{
    return ((sum >> 8) * scale) >> 8;
}

// Signed 16-bit rows take the steps [*x, end) sixteen at a time (the rest is
// left) where 2n values cannot make a 32-bit sum wrap.
template <typename T>
void blurRowLanes(const T *in, T *out, int *x, int end, int n, int64_t scale, int64_t *sum);

// One row across: the window x - n + 1 .. x + n of every x. Where the window
// lies inside the row its ends need no border.
template <typename T, typename Border>
void blurRow(const T *in, T *out, int width, int n, int64_t scale)
{
    int64_t sum = 0;
    for (int i = -n; i < n; ++i)
        sum += in[Border::index(i, width)];
    const int inner = std::max(n, std::min(width - n, width));
    int x = 0;
    for (; x < std::min(n, width); ++x) {
        sum += in[Border::index(x + n, width)];
        sum -= in[Border::index(x - n, width)];
        out[x] = static_cast<T>(windowMean(sum, scale));
    }
    blurRowLanes(in, out, &x, inner, n, scale, &sum);
    for (; x < inner; ++x) {
        sum += in[x + n];
        sum -= in[x - n];
        out[x] = static_cast<T>(windowMean(sum, scale));
    }
    for (; x < width; ++x) {
        sum += in[Border::index(x + n, width)];
        sum -= in[Border::index(x - n, width)];
        out[x] = static_cast<T>(windowMean(sum, scale));
    }
}

// The column pass's plane and shape for the lane builds, the border a row
// index.
struct BlurColumnShape
{
    int m_iWidth;
    int m_iHeight;
    int m_iHalf;
    int m_iScale;
    bool m_bWrap;

    int rowIndex(int i) const
    {
        return m_bWrap ? WrapBorder::index(i, m_iHeight) : ClampBorder::index(i, m_iHeight);
    }
};

#define MP_LANE_BODY "engine/imaging/blur_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(blurColumnGroupsLanes, blurColumnGroups,
                 (const int16_t *in, int16_t *out, int32_t *sums, const BlurColumnShape &shape, int first, int groups),
                 (in, out, sums, shape, first, groups))

MP_LANE_DISPATCH(blurRowGroupsLanes, blurRowGroups,
                 (const int16_t *in, int16_t *out, int *x, int end, int n, int scale, int32_t *sum),
                 (in, out, x, end, n, scale, sum))

template <typename T>
void blurRowLanes(const T *in, T *out, int *x, int end, int n, int64_t scale, int64_t *sum)
{
    if constexpr (std::is_same_v<T, int16_t>) {
        if (n >= 32768)
            return;
        auto running = static_cast<int32_t>(*sum);
        blurRowGroupsLanes(in, out, x, end, n, static_cast<int>(scale), &running);
        *sum = running;
    }
}

// Signed 16-bit columns go sixteen at a time where 2n values cannot make a
// 32-bit sum wrap; returns the first column left to the 64-bit pass.
template <typename T, typename Border>
int blurColumnLanes(const T *in, T *out, int64_t *sums, int width, int height, int n, int64_t scale, int first,
                    int end)
{
    if constexpr (std::is_same_v<T, int16_t>) {
        if (n >= 32768)
            return first;
        const int groups = (end - first) / MP_LANES16;
        const BlurColumnShape shape{width, height, n, static_cast<int>(scale), std::is_same_v<Border, WrapBorder>};
        // The 32-bit sums of the groups take the front half of their 64-bit slots.
        blurColumnGroupsLanes(in, out, reinterpret_cast<int32_t *>(sums + first), shape, first, groups);
        return first + groups * MP_LANES16;
    } else {
        return first;
    }
}

// The columns [first, end) down at once, whole rows at a time; sums holds
// their running sums.
template <typename T, typename Border>
void blurColumns(const T *in, T *out, int64_t *sums, int width, int height, int n, int64_t scale, int first,
                 int end)
{
    const int64_t w = width;
    first = blurColumnLanes<T, Border>(in, out, sums, width, height, n, scale, first, end);
    std::memset(sums + first, 0, sizeof(int64_t) * static_cast<size_t>(end - first));
    for (int i = -n; i < n; ++i) {
        const T *row = in + Border::index(i, height) * w;
        for (int x = first; x < end; ++x)
            sums[x] += row[x];
    }
    for (int k = 0; k < height; ++k) {
        const T *enter = in + Border::index(k + n, height) * w;
        const T *leave = in + Border::index(k - n, height) * w;
        T *row = out + k * w;
        for (int x = first; x < end; ++x) {
            sums[x] += enter[x] - leave[x];
            row[x] = static_cast<T>(windowMean(sums[x], scale));
        }
    }
}

// One blur's planes and shape, shared by its band tasks.
template <typename T>
struct BlurJob
{
    const T *m_pSource;
    T *m_pTemp;
    T *m_pDestination;
    int64_t *m_pSums;
    int m_iWidth;
    int m_iHeight;
    BlurShape m_Shape;
};

// The rows [first, end) across, from the source into the temporary plane.
template <typename T, typename Border>
void blurRows(const BlurJob<T> &job, int first, int end)
{
    const int64_t w = job.m_iWidth;
    for (int y = first; y < end; ++y)
        blurRow<T, Border>(job.m_pSource + y * w, job.m_pTemp + y * w, job.m_iWidth, job.m_Shape.m_iHalf,
                           job.m_Shape.m_iScale);
}

template <typename T, typename Border>
void blurRowsBand(TaskFuncParams task)
{
    blurRows<T, Border>(*static_cast<const BlurJob<T> *>(task.shared), task.y0, task.y1);
}

// The bands of the column pass are bands of columns.
template <typename T, typename Border>
void blurColumnsBand(TaskFuncParams task)
{
    const BlurJob<T> &job = *static_cast<const BlurJob<T> *>(task.shared);
    blurColumns<T, Border>(job.m_pTemp, job.m_pDestination, job.m_pSums, job.m_iWidth, job.m_iHeight,
                           job.m_Shape.m_iHalf, job.m_Shape.m_iScale, task.y0, task.y1);
}

// Rows read their ends through RowBorder, columns through ColumnBorder. In
// bands on the pool (rows across, then columns down) the values are those of
// the single thread, every row and every column being its own sum.
// work, when given, is the caller's plane of width x height values for the
// rows' results; else one is allocated for the call.
template <typename T, typename RowBorder, typename ColumnBorder>
int blurPlane(int width, int height, const T *source, T *destination, const MP_Params *params, bool inBands,
              T *work = nullptr)
{
    if (!source || !destination || !params)
        return -2;
    if (width <= 0 || height <= 0)
        return 0;
    BlurShape shape;
    if (!blurShape(width, params, &shape))
        return 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto *sums = static_cast<int64_t *>(allocateWork(sizeof(int64_t) * static_cast<uint64_t>(width), false));
    T *owned = work ? nullptr : static_cast<T *>(allocateWork(sizeof(T) * static_cast<uint64_t>(pixels), false));
    T *temp = work ? work : owned;
    if (!sums || !temp) {
        std::free(sums);
        std::free(owned);
        return -1;
    }
    BlurJob<T> job{source, temp, destination, sums, width, height, shape};
    // A cancel request would drop bands: then the calling thread does it all.
    std::unique_ptr<MP_EngineLock> lock;
    if (inBands)
        lock = std::make_unique<MP_EngineLock>();
    inBands = inBands && MP_UI_GetIsCalculatingCancelRequest() == 0 && MP_idealThreadCount > 1;
    TaskFuncParams bands;
    bands.shared = &job;
    for (int pass = 0; pass < shape.m_iPasses; ++pass) {
        if (inBands) {
            MP_RunBands(blurRowsBand<T, RowBorder>, bands, height, MP_idealThreadCount);
            MP_RunBands(blurColumnsBand<T, ColumnBorder>, bands, width, MP_idealThreadCount);
        } else {
            blurRows<T, RowBorder>(job, 0, height);
            blurColumns<T, ColumnBorder>(temp, destination, sums, width, height, shape.m_iHalf, shape.m_iScale, 0,
                                         width);
        }
    }
    std::free(sums);
    std::free(owned);
    return 0;
}

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

// The rotation's share of the engine's task record.
struct RotateArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pTemp = nullptr;
    MP_RotationMap m_Map;
};

void storeColour(uint16_t *pixel, MP_float3 colour)
{
    pixel[0] = MP_writeChannel(colour.x);
    pixel[1] = MP_writeChannel(colour.y);
    pixel[2] = MP_writeChannel(colour.z);
}

template <typename Sample>
void rotateRows(TaskFuncParams params, Sample sample)
{
    const RotateArgs &a = *static_cast<const RotateArgs *>(params.shared);
    for (int y = params.y0; y < params.y1; ++y) {
        uint16_t *row = a.m_pTemp + static_cast<int64_t>(y) * a.m_iWidth * 3;
        for (int x = 0; x < a.m_iWidth; ++x)
            storeColour(row + x * 3, sample(a, MP_rotationSource(a.m_Map, x, y)));
    }
}

} // namespace

int MP_BlurSignedShortBuffer(int width, int height, int16_t *source, int16_t *destination,
                             int /*bytesIn*/, int /*bytesOut*/, MP_Params *params)
{
    return blurPlane<int16_t, ClampBorder, ClampBorder>(width, height, source, destination, params, false);
}

int MP_BlurUnsignedShortBuffer(int width, int height, uint16_t *source, uint16_t *destination,
                               int /*bytesIn*/, int /*bytesOut*/, MP_Params *params)
{
    return blurPlane<uint16_t, ClampBorder, ClampBorder>(width, height, source, destination, params, false);
}

int MP_BlurUnsignedShortBufferWrapRows(int width, int height, uint16_t *source, uint16_t *destination,
                                       int /*bytesIn*/, int /*bytesOut*/, MP_Params *params)
{
    return blurPlane<uint16_t, WrapBorder, ClampBorder>(width, height, source, destination, params, false);
}

int MP_BlurSignedShortBufferNoClip(int width, int height, int16_t *source, int16_t *destination,
                                   int /*bytesIn*/, int /*bytesOut*/, MP_Params *params)
{
    return blurPlane<int16_t, WrapBorder, WrapBorder>(width, height, source, destination, params, false);
}

int MP_MT_BlurSignedShortBuffer(int width, int height, int16_t *plane, MP_Params *params, int16_t *work)
{
    return blurPlane<int16_t, ClampBorder, ClampBorder>(width, height, plane, plane, params, true, work);
}

int MP_MT_BlurSignedShortBufferNoClip(int width, int height, int16_t *plane, MP_Params *params, int16_t *work)
{
    return blurPlane<int16_t, WrapBorder, WrapBorder>(width, height, plane, plane, params, true, work);
}

void MP_TaskPre1_RotateBuffer(TaskFuncParams params)
{
    MP_TaskPre1_sineTable(params);
}

void MP_Task_RotateBuffer(TaskFuncParams params)
{
    rotateRows(params, [](const RotateArgs &a, MP_WarpPoint p) {
        return MP_warpSample(a.m_iWidth, a.m_iHeight, a.m_pSource, p);
    });
}

void MP_Task_RotateBufferSeemless(TaskFuncParams params)
{
    rotateRows(params, [](const RotateArgs &a, MP_WarpPoint p) {
        return MP_tex2D16intBilinearSeemless(a.m_iWidth, a.m_iHeight, a.m_pSource, p.m_fX, p.m_fY);
    });
}

int MP_UI_RotateBuffer(int width, int height, uint16_t *source, uint16_t *destination,
                       int seamless, float angle, float twist, float zoom, float centreX,
                       float centreY)
{
    if (!source || !destination)
        return -2;
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t bytes = MP_pictureBytes(width, height, 6);
    MP_EngineLock lock;
    // Cleared, so that rows a cancel request drops come out black.
    auto *temp = static_cast<uint16_t *>(allocateWork(static_cast<uint64_t>(bytes), true));
    if (!temp)
        return -1;
    RotateArgs a;
    // A helper of its own, not a kernel run: it reports no progress.
    CKernelFrame frame(width, height, nullptr, &a, MP_ProgressRange{});
    frame.runTablePass(MP_TaskPre1_RotateBuffer);

    a.m_iWidth = width;
    a.m_iHeight = height;
    a.m_pSource = source;
    a.m_pTemp = temp;
    a.m_Map = MP_makeRotationMap(static_cast<float>(width) * centreX, static_cast<float>(height) * centreY,
                                 angle, MP_rotationTwist(twist), zoom);
    frame.runMainPass(seamless != 0 ? MP_Task_RotateBufferSeemless : MP_Task_RotateBuffer,
                      MP_ProgressEvery::Never);

    std::memcpy(destination, temp, static_cast<size_t>(bytes));
    std::free(temp);
    return 0;
}

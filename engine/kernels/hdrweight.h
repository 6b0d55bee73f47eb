#pragma once
// Weight maps and the shape shared by the HDR weight kernels: one unsigned
// 16-bit weight per pixel, encoded so that no stored weight is ever zero, the
// radius rule, the flat spatial weight table, the clipped neighbourhood walk
// and the footprint rows with their run planes, the row worker and the entry
// frame of the weight kernels, the average weight kernel that every merge
// runs, and the serial weight kernels that no operator names.

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"
#include "engine/kernels/smallfilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Largest stored weight minus the offset of 1: weight 0 is 1, weight 1 is 65535.
constexpr float MP_HDR_WEIGHT_SCALE = 65534.0f;

// The integer part of clamp(v, 0, 1) x 65534 + 1; NaN counts as 0.
inline uint16_t MP_encodeWeight(float v)
{
    if (!(v > 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return (uint16_t)(int)(v * MP_HDR_WEIGHT_SCALE + 1.0f);
}

// Radius of a weight kernel: r = trunc(50 x p[0][0] x psf x quality), cut to
// a multiple of the loop step, at least 1; the table scale 1/r^2 (1 for r 1).
struct MP_HDRWeightRadius
{
    int m_iRadius = 1;
    int m_iLoopstep = 1;
    float m_fScale = 1.0f;
};
MP_HDRWeightRadius MP_calcHDRWeightRadius(const MP_Params *params);

// Fills localexp in the calling thread for rows -r..r over every column the
// walk can reach (-r..r, widened to +-lx where the footprint is wider) with
// MP_exp_table[min(65535, trunc((dx^2 + dy^2) x scale))].
void MP_fillHDRWeightTable(const MP_HDRWeightRadius &radius, const MP_Params *params);

// Calls visit(dy, dx, sampleIndex) for the samples of pixel (x, y): rows
// max(-r, -y)..min(r, h - 1 - y) and, in each, columns max(-l, -x)..min(l,
// w - 1 - x) with l = lx[500 + dy], both in steps of the loop step from the
// clipped lower bound. Nothing wraps.
template <class Visit>
inline void MP_walkHDRNeighbourhood(int width, int height, const MP_HDRWeightRadius &radius,
                                    const MP_Params *params, int x, int y, Visit &&visit)
{
    const int step = std::max(radius.m_iLoopstep, 1);
    const int r = std::clamp(radius.m_iRadius, 0, MP_LOCALEXP_CENTER);
    const int ylast = std::min(r, height - 1 - y);
    for (int dy = std::max(-r, -y); dy <= ylast; dy += step) {
        const int l = std::clamp<int>(params->lx[MP_LOCALEXP_CENTER + dy], 0, MP_LOCALEXP_CENTER);
        const int xlast = std::min(l, width - 1 - x);
        const int64_t rowBase = (int64_t)(y + dy) * width + x;
        for (int dx = std::max(-l, -x); dx <= xlast; dx += step)
            visit(dy, dx, rowBase + dx);
    }
}

// The footprint of the detail and focus-stacking kernels: calls
// visitRow(dy, firstIndex, count) for each row of pixel (x, y), rows
// max(-r, -y)..min(r, h - 1 - y), columns max(-l, -x)..min(l, w - 1 - x) with
// l = lx[500 + dy], every pixel (no loop step). Never empty, nothing wraps.
template <class VisitRow>
inline void MP_walkHDRFootprintRows(int width, int height, int radius, const MP_Params *params, int x,
                                    int y, VisitRow &&visitRow)
{
    const int r = std::clamp(radius, 0, MP_LOCALEXP_CENTER);
    const int ylast = std::min(r, height - 1 - y);
    for (int dy = std::max(-r, -y); dy <= ylast; ++dy) {
        const int l = std::clamp<int>(params->lx[MP_LOCALEXP_CENTER + dy], 0, MP_LOCALEXP_CENTER);
        const int first = std::max(-l, -x);
        const int last = std::min(l, width - 1 - x);
        visitRow(dy, (int64_t)(y + dy) * width + x + first, last - first + 1);
    }
}

// Plane A of a per-pixel value and its run plane B, B[i] = A[i] + A[i + 1] +
// A[i + 2] + A[i + 3] within a row (the last three columns of B are never
// written nor read), one after the other in the scratch buffer.
struct MP_RunPlanes
{
    float *m_pA = nullptr;
    float *m_pB = nullptr;
};

// Planes A and B of a width x height picture in a buffer of 8 bytes a pixel.
MP_RunPlanes MP_splitRunPlanes(void *buffer, int width, int height);
// Fills B for the rows [y0, y1) from A.
void MP_fillRunPlaneRows(const MP_RunPlanes &planes, int width, int y0, int y1);

// Adds count values of A from index first to sum: four at a time from B while
// four or more remain, then one at a time from A.
inline float MP_addPlaneRun(float sum, const MP_RunPlanes &planes, int64_t first, int count)
{
    int64_t i = first;
    for (; count >= 4; count -= 4, i += 4)
        sum += planes.m_pB[i];
    for (; count > 0; --count, ++i)
        sum += planes.m_pA[i];
    return sum;
}

// Sum of plane A over the footprint of pixel (x, y) and its pixel count J.
struct MP_FootprintSum
{
    float m_fSum = 0.0f;
    int m_iCount = 0;
};
inline MP_FootprintSum MP_sumFootprint(const MP_RunPlanes &planes, int width, int height, int radius,
                                       const MP_Params *params, int x, int y)
{
    MP_FootprintSum s;
    MP_walkHDRFootprintRows(width, height, radius, params, x, y, [&](int, int64_t first, int count) {
        s.m_fSum = MP_addPlaneRun(s.m_fSum, planes, first, count);
        s.m_iCount += count;
    });
    return s;
}

// Pixel indices of the four edge neighbours, clamped to the picture.
struct MP_EdgeNeighbours
{
    int64_t m_iUp = 0;
    int64_t m_iDown = 0;
    int64_t m_iLeft = 0;
    int64_t m_iRight = 0;
};
inline MP_EdgeNeighbours MP_edgeNeighbours(int width, int height, int x, int y)
{
    const int64_t row = (int64_t)y * width;
    return {(int64_t)std::max(y - 1, 0) * width + x, (int64_t)std::min(y + 1, height - 1) * width + x,
            row + std::max(x - 1, 0), row + std::min(x + 1, width - 1)};
}

// What every weight run hands its tasks: sizes, buffers and the record.
struct MP_WeightRun
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    const MP_Params *m_pParams = nullptr;
};

// Main-pass worker of a weight kernel: every pixel of the task's rows gets
// Pixel(args, x, y, pixel index); Args holds an MP_WeightRun m_Run.
template <class Args, uint16_t (*Pixel)(const Args &, int, int, int64_t)>
void MP_Task_weightRows(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    const int width = a.m_Run.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        const int64_t row = (int64_t)y * width;
        for (int x = 0; x < width; ++x)
            a.m_Run.m_pDest[row + x] = Pixel(a, x, y, row + x);
    }
}

// Derived slider values shared by the weight kernels.
// Exposure gain W = (2 x p[2][0])^3: 1 at 0.5, 8 at 1.
inline float MP_hdrExposureGain(const MP_Params *params)
{
    return std::pow(2.0f * MP_getSliderValue(params, 2), 3.0f);
}

// Float luminance (R/65535) lumr + (G/65535) lumg + (B/65535) lumb.
inline float MP_hdrLuminance(const uint16_t *px, const MP_Params *params)
{
    return (float)px[0] * MP_INV65535 * params->lumr + (float)px[1] * MP_INV65535 * params->lumg
           + (float)px[2] * MP_INV65535 * params->lumb;
}

// Plane pass of a per-pixel energy: A of the task's rows from Energy(args, x,
// y, pixel index), then B of the same rows. Args holds m_Run and m_Planes.
template <class Args, float (*Energy)(const Args &, int, int, int64_t)>
void MP_TaskPre2_energyPlanes(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    const int width = a.m_Run.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        const int64_t row = (int64_t)y * width;
        for (int x = 0; x < width; ++x)
            a.m_Planes.m_pA[row + x] = Energy(a, x, y, row + x);
    }
    MP_fillRunPlaneRows(a.m_Planes, width, task.y0, task.y1);
}

// The picture a weight kernel reads. A caller that passes one buffer as
// picture and map (the dispatcher's in-place habit) gets the map written over
// the picture's first third; the kernel then reads a copy, so that no band
// reads what another band has already written.
class CWeightSource
{
public:
    // False when a copy is needed and its memory cannot be had.
    bool take(const uint16_t *source, const uint16_t *dest, int width, int height);
    const uint16_t *picture() const { return m_pPicture; }

private:
    MP_KernelArray<uint16_t> m_Copy;
    const uint16_t *m_pPicture = nullptr;
};

// Opens a weight run: true when it goes on with picture taken; otherwise
// false with the entry's result in *result: 0 for an empty picture, -2 for a
// missing buffer or record, -1 when a copy of the picture cannot be had.
bool MP_openWeightRun(CWeightSource *picture, int width, int height, const uint16_t *source,
                      const uint16_t *dest, const MP_Params *params, int32_t *result);

// The entry of a weight kernel: body(run) with the picture to read (a copy
// where the map shares its buffer) and its result, or the result of a run
// that cannot open (see MP_openWeightRun).
template <class Body>
int32_t MP_runWeightKernel(int width, int height, const uint16_t *source, uint16_t *dest,
                           const MP_Params *params, Body &&body)
{
    CWeightSource picture;
    int32_t result = 0;
    if (!MP_openWeightRun(&picture, width, height, source, dest, params, &result))
        return result;
    return body(MP_WeightRun{width, height, picture.picture(), dest, params});
}

// The weight kernel of the "Durchschnitt" operator: every pixel of the weight
// map dst gets E(p[2][0]); src is not read.
int32_t MP_calcPixelHDRaverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);

// Repeated box filter of a one-value-per-pixel 16-bit map (a weight map):
// p[0][0] total radius, p[1][0] pass count; each pass averages 2r values
// (r = radius / passes, at most width - 1) across, then down, through the
// moving window sums of MP_BlurUnsignedShortBuffer. In panorama mode rows
// wrap around; columns never do. Runs in the calling thread. 0, also with dst
// untouched for a radius or pass count below 1 and for a map one pixel wide;
// -1 without working memory.
int32_t MP_calcPixelHDRlinBlurHorVer(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);

// Four single-threaded weight kernels that no operator names and the
// dispatcher does not know; callers run them directly under the engine lock.
// Each reports progress in the dispatcher's last category. HDRdistance and
// HDRentropy need the scratch buffer (-1 without it, map untouched); the
// other two always return 0.
int32_t MP_calcPixelHDRdistance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRrgrbgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRgradient(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRentropy(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);

// Tilt-shift: a plain neighbourhood mean blended in by a power of the
// distance from a sharp line, then a colour curve that keeps each pixel's
// channel sum. The workers read neighbours, so they render into the scratch
// picture, which then replaces the destination.

#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>
#include <cstdint>

namespace {

struct TiltShiftArgs
{
    MP_PointKernelArgs m_Base; // destination: the scratch picture
    MP_NeighbourhoodWalk m_Walk;
    float m_fColourExponent = 0.0f; // Ec
    float m_fColourFactor = 1.0f;   // 1 / (ln 2)^Ec
    float m_fWidthExponent = 0.0f;  // Wd
    float m_fX1 = 0.0f, m_fY1 = 0.0f, m_fX2 = 0.0f, m_fY2 = 0.0f;
};

// The colour curve (log2(1 + c))^Ec and the blur power x^Wd.
void MP_TaskPre1_calcPixelTiltShift(TaskFuncParams task)
{
    const TiltShiftArgs &a = MP_argsOf<TiltShiftArgs>(task);
    MP_fillLog2PowerTable(MP_temp_table, task.y0, task.y1, a.m_fColourExponent, a.m_fColourFactor);
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp2_table[i] = powf((float)i * MP_INV65535, a.m_fWidthExponent);
}

// The unweighted mean 0..1 over the walk of (x, y): channel sums in integers
// per footprint row, added as floats over the rows. False without a sample.
inline bool footprintMean(const TiltShiftArgs &a, int x, int y, float *mean)
{
    const uint16_t *source = a.m_Base.m_pSource;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int rowSum[3] = {0, 0, 0};
    int currentRow = 0;
    int count = 0;
    bool open = false;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int dy, int, int64_t index) {
        if (open && dy != currentRow) {
            for (int i = 0; i < 3; ++i) {
                sum[i] += (float)rowSum[i];
                rowSum[i] = 0;
            }
        }
        open = true;
        currentRow = dy;
        const uint16_t *px = source + 3 * index;
        rowSum[0] += px[0];
        rowSum[1] += px[1];
        rowSum[2] += px[2];
        ++count;
    });
    if (count == 0)
        return false;
    const float scale = MP_INV65535 / (float)count;
    for (int i = 0; i < 3; ++i)
        mean[i] = (sum[i] + (float)rowSum[i]) * scale;
    return true;
}

void tiltShiftEffect(const TiltShiftArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *c,
                     float *e)
{
    float mean[3];
    if (!footprintMean(a, x, y, mean)) {
        // A picture narrower than the loop step can leave a pixel without any
        // sample: it keeps its colour.
        e[0] = c[0];
        e[1] = c[1];
        e[2] = c[2];
        return;
    }
    // Distance from the infinite line, in fractions of width and height.
    const float px = (float)x * (1.0f / (float)a.m_Base.m_iWidth);
    const float py = (float)y / (float)a.m_Base.m_iHeight;
    const float dX = a.m_fX2 - a.m_fX1;
    const float dY = a.m_fY2 - a.m_fY1;
    float v = dX * dX + dY * dY;
    if (!(v > 0.0f))
        v = 0.001f;
    const float t = (dX * px + dY * py - (a.m_fY1 * dY + a.m_fX1 * dX)) / v;
    const float ex = px - (dX * t + a.m_fX1);
    const float ey = py - (t * dY + a.m_fY1);
    const float twice = 2.0f * std::sqrt(ex * ex + ey * ey);
    const float b = MP_temp2_table[twice > 1.0f ? 65535 : MP_clampTableIndex(twice * 65535.0f)];
    const float keep = 1.0f - b;
    float c3[3];
    float n[3];
    for (int i = 0; i < 3; ++i) {
        float v1 = c[i] * keep + b * mean[i];
        v1 = v1 * keep + b * mean[i];
        c3[i] = v1 * keep + b * mean[i];
        n[i] = MP_temp_table[MP_wrapTableIndex(c3[i] * 65535.0f)];
    }
    const float nsum = n[0] + n[1] + n[2];
    const float ratio = nsum > 0.0f ? (c3[0] + c3[1] + c3[2]) / nsum : 1.0f;
    for (int i = 0; i < 3; ++i)
        e[i] = ratio * n[i];
}

constexpr TaskFunc MP_Task_calcPixelTiltShift = MP_Task_pointFull<TiltShiftArgs, tiltShiftEffect>;
constexpr TaskFunc MP_Task_calcPixelTiltShiftReduced
    = MP_Task_pointReduced<TiltShiftArgs, tiltShiftEffect, MP_writeChannel>;

} // namespace

// The sharp line is tied to the whole picture, so the window never wraps
// round a panorama's edges.
int32_t MP_calcPixelTiltShift(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t outBPP, MP_Params *params)
{
    const auto fill = [&](TiltShiftArgs &a) {
        const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_BL_KERNELSIZE, params);
        a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius.m_iRadius,
                                            radius.m_iLoopstep, params, MP_WalkEdges::Cut);
        a.m_fWidthExponent = 3.99f * MP_getSliderValue(params, 1) + 0.001f;
        const float colour = MP_getSliderValue(params, 2);
        a.m_fColourExponent = colour < 0.5f ? (colour * 0.25f) * 10.0f : 10.0f * (colour - 0.375f);
        a.m_fColourFactor = 1.0f / powf(logf(2.0f), a.m_fColourExponent);
        const float *line = params->p[3];
        a.m_fX1 = line[0];
        a.m_fY1 = line[1];
        a.m_fX2 = line[2];
        a.m_fY2 = line[3];
    };
    return MP_runScratchKernel<TiltShiftArgs>(MP_kernelRowOf<MP_calcPixelTiltShift>(), width, height, source,
                                              dest, outBPP, params, [] { return true; }, fill,
                                              {MP_TaskPre1_calcPixelTiltShift}, MP_Task_calcPixelTiltShift,
                                              MP_Task_calcPixelTiltShiftReduced, MP_ProgressEvery::Block);
}

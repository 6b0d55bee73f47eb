// The Mandelbrot generator: replaces the picture with the set, escaping points
// coloured by their escape count on a repeating ramp. Also draws the position
// picker's background picture at engine start.

#include "engine/kernels/colour.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"

#include <cmath>

namespace {

// The view at zoom 1 spans 3.3 along the real axis and 2.6 along the
// imaginary axis.
constexpr float HALF_REAL_SPAN = 1.65f;
constexpr float HALF_IMAG_SPAN = 1.3f;
// An orbit that comes back this close to its saved point is periodic.
constexpr float PERIOD_EPSILON = 1e-8f;

struct MandelbrotArgs
{
    MP_PointKernelArgs m_Base;
    int m_iIterations;
    float m_fOffset;                        // colour offset 0..2
    float m_fRe0, m_fDre, m_fIm0, m_fDim;   // view: first point and step per pixel
    float m_fRamp[3];                       // ramp colour, the largest channel 1
};

// Escape count 1..N-1 of c, or 0 for a point of the set (the limit reached or
// the orbit found periodic).
int escapeCount(float cr, float ci, int limit)
{
    float zr = 0.0f, zi = 0.0f, zr2 = 0.0f, zi2 = 0.0f;
    float sr = 1.0f, si = 1.0f;
    int period = 1, step = 0, k = 0;
    for (;;) {
        zi = 2.0f * zr * zi + ci;
        zr = zr2 - zi2 + cr;
        if (std::fabs(zr - sr) < PERIOD_EPSILON && std::fabs(zi - si) < PERIOD_EPSILON)
            return 0;
        // The saved point is renewed after 1, 2, 3, ... further iterations.
        if (++step == period) {
            sr = zr;
            si = zi;
            ++period;
            step = 0;
        }
        if (++k >= limit)
            return 0;
        zr2 = zr * zr;
        zi2 = zi * zi;
        if (zr2 + zi2 >= 4.0f)
            return k;
    }
}

// The imaginary part of row y; the row nearest the real axis lies on it.
inline float rowImaginary(const MandelbrotArgs &a, int y)
{
    const float ci = (float)y * a.m_fDim + a.m_fIm0;
    return std::fabs(ci) < 0.5f * a.m_fDim ? 0.0f : ci;
}

// The effect ignores the source: only layer blend and masks look at it.
void mandelbrotEffect(const MandelbrotArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                      const float *, float *e)
{
    const int k = escapeCount((float)x * a.m_fDre + a.m_fRe0, rowImaginary(a, y), a.m_iIterations);
    if (k == 0) {
        e[0] = e[1] = e[2] = 0.0f;
        return;
    }
    // A triangle over 512 iterations: shade 1 falling to 0 and rising back.
    const float t = std::fmod((float)k / 256.0f + a.m_fOffset, 2.0f);
    const float u = t <= 1.0f ? t : 2.0f - t;
    const float h = 1.0f - u;
    for (int i = 0; i < 3; ++i)
        e[i] = h * a.m_fRamp[i];
}

constexpr TaskFunc MP_Task_calcPixelMandelbrot = MP_Task_pointFull<MandelbrotArgs, mandelbrotEffect>;
constexpr TaskFunc MP_Task_calcPixelMandelbrotReduced
    = MP_Task_pointReduced<MandelbrotArgs, mandelbrotEffect, MP_writeChannelRaw>;

} // namespace

int32_t MP_calcPixelMandelbrot(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t, int32_t, MP_Params *params)
{
    MandelbrotArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelMandelbrot>(), width, height, source,
                             dest, params))
        return -1;
    // 16..10000 iterations; the clamped slider keeps the count bounded.
    a.m_iIterations = (int)(9984.0f * MP_getSliderValue(params, 0) + 16.0f);
    const float zoom = (9900.0f * MP_getSliderValue(params, 1) + 100.0f) / 100.0f;
    a.m_fOffset = 2.0f * MP_getSliderValue(params, 2);
    const float cx = 3.3f * params->p[3][0] - 2.3f;
    const float cy = 2.6f * params->p[3][1] - 1.3f;
    a.m_fRe0 = -HALF_REAL_SPAN / zoom + cx;
    a.m_fDre = ((HALF_REAL_SPAN / zoom + cx) - a.m_fRe0) / (float)width;
    a.m_fIm0 = -HALF_IMAG_SPAN / zoom + cy;
    a.m_fDim = ((HALF_IMAG_SPAN / zoom + cy) - a.m_fIm0) / (float)height;
    float ramp[3];
    MP_getRowColour(params, 4, ramp);
    for (int i = 0; i < 3; ++i)
        ramp[i] += 0.001f;
    float m = MP_max(ramp[0], MP_max(ramp[1], ramp[2]));
    if (!(m > 0.0f))
        m = 0.001f;
    for (int i = 0; i < 3; ++i)
        a.m_fRamp[i] = ramp[i] / m;
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelMandelbrot,
                                MP_Task_calcPixelMandelbrotReduced, MP_ProgressEvery::Block);
}

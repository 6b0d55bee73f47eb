// Blurs along a path through each pixel: "Kreis-Weichzeichnung" (the circle
// about the picture's centre), "Warp" (streaks towards a chosen centre) and
// "gerichtete Weichzeichnung" (a straight line of the user's direction).
//
// Every worker reads source pixels along its path, so the workers render into
// the scratch picture, which replaces the destination at the end; a call in
// place is therefore correct. Layout: shared helpers, the three operators,
// entries.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/linesamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Radial blur rows.
constexpr int RADIAL_LENGTH_ROW = 0;
constexpr int RADIAL_ANGLE_ROW = 1;
// Warp rows.
constexpr int WARP_LENGTH_ROW = 0;
constexpr int WARP_GLOW_ROW = 1;
constexpr int WARP_CENTRE_ROW = 2;
// Directional blur rows.
constexpr int DIR_GLOW_ROW = 0;
constexpr int DIR_LINE_ROW = 1;

// Fixed-point angle units per radian: 256 units per entry of a 65536-entry
// table over one turn.
constexpr float ANGLE_UNITS = 2670136.0f;
constexpr float HALF_PI = 1.5707964f;
constexpr int QUARTER_TURN_ENTRIES = 16384;

// A pixel coordinate as an int that is never outside the picture's reach;
// values beyond the int range (hostile rows) read as 0.
inline int pixelIndexOf(float v)
{
    return MP_truncIndex(v);
}

// The source pixel at (x, y) added to integer channel sums.
inline void addPixel(const MP_PointKernelArgs &base, int x, int y, int64_t *sum)
{
    const uint16_t *s = base.m_pSource + MP_pixelOffset(x, y, base.m_iWidth);
    sum[0] += s[0];
    sum[1] += s[1];
    sum[2] += s[2];
}

// Streak mean m with glow share e under the curve value S of the pixel's
// luminance: c (1 - S) + (m (1 - e) + min(1, (c^2 + m^2) 0.707) e) S.
inline void streakEffect(const MP_Params *params, const float *c, const float *m, float glow, float *e)
{
    const float s = MP_temp_table[MP_wrapTableIndex(MP_lumOf(params, c) * 65535.0f)];
    for (int i = 0; i < 3; ++i) {
        const float gl = std::min(1.0f, (c[i] * c[i] + m[i] * m[i]) * 0.707f);
        e[i] = c[i] * (1.0f - s) + (m[i] * (1.0f - glow) + gl * glow) * s;
    }
}

// ---------------------------------------------------------------------------
// "Kreis-Weichzeichnung"
// ---------------------------------------------------------------------------

struct RadialArgs
{
    MP_PointKernelArgs m_Base;
    int m_iSamples = 0;      // N
    int64_t m_iAngleStep = 0; // dJ, fixed-point angle units
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
};

// Entry i: the sine of i/65535 of a turn.
void MP_TaskPre1_calcPixelRadialBlur(TaskFuncParams task)
{
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = sinf((float)i * MP_INV65535 * 2.0f * MP_PI);
}

inline float sineOf(int64_t angle)
{
    return MP_temp_table[(angle >> 8) & 0xFFFF];
}

inline float cosineOf(int64_t angle)
{
    return MP_temp_table[((angle >> 8) + QUARTER_TURN_ENTRIES) & 0xFFFF];
}

// A position on the circle to the pixel that holds it. Rounded to the
// nearest pixel: the first sample then is the pixel itself, where truncation
// would move half of the pixels one step (and shift the picture at a sweep of
// 0).
inline int nearestPixel(float v)
{
    return pixelIndexOf(std::floor(v + 0.5f));
}

void radialEffect(const RadialArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *c,
                  float *e)
{
    const MP_PointKernelArgs &base = a.m_Base;
    const float dx = (float)x - a.m_fCentreX;
    const float dy = (float)y - a.m_fCentreY;
    const float rho = std::sqrt(dx * dx + dy * dy);
    int64_t angle = (int64_t)((atan2f(dy, dx) - HALF_PI) * ANGLE_UNITS);
    int64_t sum[3] = {0, 0, 0};
    int count = 0;
    for (int k = 0; k < a.m_iSamples; ++k, angle += a.m_iAngleStep) {
        const int px = nearestPixel(a.m_fCentreX - rho * sineOf(angle));
        const int py = nearestPixel(rho * cosineOf(angle) + a.m_fCentreY);
        if (px < 0 || px >= base.m_iWidth || py < 0 || py >= base.m_iHeight)
            continue;
        addPixel(base, px, py, sum);
        ++count;
    }
    if (count == 0) {
        std::copy(c, c + 3, e);
        return;
    }
    // The mean before the scale: samples of one pixel give that pixel exactly.
    for (int i = 0; i < 3; ++i)
        e[i] = (float)sum[i] / (float)count * MP_INV65535;
}

constexpr TaskFunc MP_Task_calcPixelRadialBlur = MP_Task_pointFull<RadialArgs, radialEffect>;

// ---------------------------------------------------------------------------
// "Warp"
// ---------------------------------------------------------------------------

struct WarpArgs
{
    MP_PointKernelArgs m_Base;
    float m_fGlow = 0.0f;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fMaxSamples = 1.0f;  // Lmax
    float m_fInverseDiagonal = 0.0f;
    float m_fStepBase = 0.0f;    // f0
};

void MP_TaskPre1_calcPixelWarp(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<WarpArgs>(task));
}

// A centre coordinate in pixels, kept on the picture (the last column or row
// for a fraction of 1; NaN gives 0) so that every sample lies inside it.
float centreOnPicture(float fraction, int size)
{
    const float v = (float)size * fraction;
    if (!(v > 0.0f))
        return 0.0f;
    return std::min(v, (float)(size - 1));
}

void warpEffect(const WarpArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *c,
                float *e)
{
    const float ddx = a.m_fCentreX - (float)x;
    const float ddy = a.m_fCentreY - (float)y;
    const float d = std::sqrt(ddx * ddx + ddy * ddy) * a.m_fInverseDiagonal;
    const int n = std::max(1, (int)(powf(d, 0.6f) * a.m_fMaxSamples));
    const float f = a.m_fStepBase / (float)n;
    float px = (float)x;
    float py = (float)y;
    int64_t sum[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k) {
        addPixel(a.m_Base, (int)px, (int)py, sum);
        px = px + (a.m_fCentreX - px) * f;
        py = py + (a.m_fCentreY - py) * f;
    }
    const float m[3] = {(float)sum[0] * MP_INV65535 / (float)n, (float)sum[1] * MP_INV65535 / (float)n,
                        (float)sum[2] * MP_INV65535 / (float)n};
    streakEffect(params, c, m, a.m_fGlow, e);
}

constexpr TaskFunc MP_Task_calcPixelWarp = MP_Task_pointFull<WarpArgs, warpEffect>;
// The effect lies within 0..1 by construction.
constexpr TaskFunc MP_Task_calcPixelWarpReduced = MP_Task_pointReduced<WarpArgs, warpEffect, MP_writeChannelRaw>;

// ---------------------------------------------------------------------------
// "gerichtete Weichzeichnung"
// ---------------------------------------------------------------------------

struct DirArgs
{
    MP_PointKernelArgs m_Base;
    float m_fGlow = 0.0f;
    float m_fStartX = 0.0f; // offset of the first sample from the pixel
    float m_fStartY = 0.0f;
    float m_fStepX = 0.0f;
    float m_fStepY = 0.0f;
    int m_iSamples = 1;     // ceil(n / stride)
    float m_fNorm = 0.0f;   // C / 65535
    bool m_bPanorama = false;
};

void MP_TaskPre1_calcPixelDirBlur(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<DirArgs>(task));
}

// The full worker: each pixel's streak mean from its line's sums.
void MP_Task_calcPixelDirBlur(TaskFuncParams task)
{
    const DirArgs &a = MP_argsOf<DirArgs>(task);
    const MP_LineSamples line{a.m_fStartX, a.m_fStartY, a.m_fStepX, a.m_fStepY, a.m_iSamples};
    MP_runLineSamplesWorker(task, a.m_Base, line, a.m_bPanorama,
                            [&](int, int, const float *c, const int64_t *sum, float *e) {
                                const float m[3] = {(float)sum[0] * a.m_fNorm, (float)sum[1] * a.m_fNorm,
                                                    (float)sum[2] * a.m_fNorm};
                                streakEffect(task.params, c, m, a.m_fGlow, e);
                            });
}

// The path blurs' entry: scratch picture, masks, values, table, workers with
// progress after every block, the copy.
template <typename Args, typename Fill>
int32_t runPathBlur(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                    uint16_t *dest, int32_t outBPP, MP_Params *params, Fill &&fill, TaskFunc table,
                    TaskFunc full, TaskFunc reduced)
{
    return MP_runScratchKernel<Args>(row, width, height, source, dest, outBPP, params, [] { return true; },
                                     fill, {table}, full, reduced, MP_ProgressEvery::Block);
}

} // namespace

int32_t MP_calcPixelRadialBlur(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t outBPP, MP_Params *params)
{
    auto fill = [params](RadialArgs &a) {
        const float psf = MP_limitedPreviewScale(params);
        const float sweep = (1.0f - MP_getSliderValue(params, RADIAL_ANGLE_ROW) - 0.5f) * 2.0f * MP_PI;
        a.m_iSamples = (int)(200.0f * MP_getSliderValue(params, RADIAL_LENGTH_ROW) * psf);
        // At a preview scale of 0 there is no sample, and no step to divide by it.
        a.m_iAngleStep = psf > 0.0f ? MP_truncIndex(1.0f / psf * 0.002f * sweep * ANGLE_UNITS) : 0;
        a.m_fCentreX = 0.5f * (float)a.m_Base.m_iWidth;
        a.m_fCentreY = 0.5f * (float)a.m_Base.m_iHeight;
    };
    return runPathBlur<RadialArgs>(MP_kernelRowOf<MP_calcPixelRadialBlur>(), width, height, source, dest,
                                   outBPP, params, fill, MP_TaskPre1_calcPixelRadialBlur,
                                   MP_Task_calcPixelRadialBlur, nullptr);
}

int32_t MP_calcPixelWarp(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                         int32_t outBPP, MP_Params *params)
{
    auto fill = [params](WarpArgs &a) {
        const int w = a.m_Base.m_iWidth;
        const int h = a.m_Base.m_iHeight;
        const float length = 1.0f + 500.0f * MP_getSliderValue(params, WARP_LENGTH_ROW);
        a.m_fGlow = MP_getSliderValue(params, WARP_GLOW_ROW);
        a.m_fCentreX = centreOnPicture(params->p[WARP_CENTRE_ROW][0], w);
        a.m_fCentreY = centreOnPicture(params->p[WARP_CENTRE_ROW][1], h);
        a.m_fMaxSamples = (float)std::max(1, (int)length);
        a.m_fInverseDiagonal = 1.0f / std::sqrt((float)w * (float)w + (float)h * (float)h);
        a.m_fStepBase = 0.003f * a.m_fMaxSamples;
    };
    return runPathBlur<WarpArgs>(MP_kernelRowOf<MP_calcPixelWarp>(), width, height, source, dest, outBPP,
                                 params, fill, MP_TaskPre1_calcPixelWarp, MP_Task_calcPixelWarp,
                                 MP_Task_calcPixelWarpReduced);
}

int32_t MP_calcPixelDirBlur(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                            int32_t outBPP, MP_Params *params)
{
    auto fill = [params](DirArgs &a) {
        const float w = (float)a.m_Base.m_iWidth;
        const float h = (float)a.m_Base.m_iHeight;
        const float *line = params->p[DIR_LINE_ROW];
        const float dx = w * line[2] - w * line[0];
        const float dy = h * line[3] - h * line[1];
        a.m_fGlow = MP_getSliderValue(params, DIR_GLOW_ROW);
        a.m_fStartX = -0.125f * dx;
        a.m_fStartY = -0.125f * dy;
        // A quarter of the line, centred on the pixel.
        const float vx = 0.125f * dx - a.m_fStartX;
        const float vy = 0.125f * dy - a.m_fStartY;
        const int length = std::max(0, MP_truncIndex(std::sqrt(vx * vx + vy * vy)));
        // Very long lines are thinned: every st-th sample of the span.
        const int stride = std::max(1, (int)powf((float)std::max(length - 1000, 0), 0.125f));
        const int span = std::max(1, std::min((int)(500.0f * MP_limitedPreviewScale(params)), length));
        const float share = (float)stride / (float)span;
        a.m_fStepX = vx * share;
        a.m_fStepY = vy * share;
        a.m_iSamples = (span + stride - 1) / stride;
        a.m_fNorm = share * MP_INV65535;
        a.m_bPanorama = MP_UI_GetPanoramaMode() != 0;
    };
    return runPathBlur<DirArgs>(MP_kernelRowOf<MP_calcPixelDirBlur>(), width, height, source, dest, outBPP,
                                params, fill, MP_TaskPre1_calcPixelDirBlur, MP_Task_calcPixelDirBlur, nullptr);
}

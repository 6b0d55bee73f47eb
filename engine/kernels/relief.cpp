// The relief operators: the picture's luminance lit as a surface from a
// position. "Wachsbild" shades the colour by the light, "Folie" lifts each
// channel to the light, "Weiches Relief" lights a smoothed luminance and tones
// the result toward a tint, and "Foto-Reflektor" adds a coloured reflected
// light by the luminance.
//
// All four share one machinery (engine/kernels/relief.h): a float luminance
// plane in the scratch buffer, an odd kernel in rows 0 and 1 of localexp, the
// gradient over the footprint of the neighbourhood walk, the light cosine and
// the shading curve in MP_temp_table. Workers read neighbours only from the
// plane, so they write the destination directly, also in place.
//
// Layout as in every family file: tables and preparation passes, workers,
// entries.

#include "engine/kernels/relief.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/blur.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The kernel of offset j sits at index j + 50 of its localexp row, so it may
// reach 50 at most; K + 1 taps of half width K, K at most 25.
constexpr int RELIEF_KERNEL_CENTRE = 50;
constexpr int RELIEF_MAX_HALF_WIDTH = 25;
constexpr int RELIEF_WEIGHT_ROW = 0;
constexpr int RELIEF_ABS_WEIGHT_ROW = 1;

// Size rule of the relief operators: 50 px at full size and a slider at 1.
constexpr float RELIEF_SIZE = 50.0f;

// 2^-15: the smoothed 15-bit luminance as a fraction.
constexpr float SOFT_PLANE_SCALE = 0.000030517578f;

// The grey direction of a colour without length.
constexpr float GREY_DIRECTION = 0.57734996f;

struct ReliefArgs
{
    MP_PointKernelArgs m_Base;
    float *m_pPlane = nullptr;          // float luminance, one per pixel
    int16_t *m_pPlane15 = nullptr;      // 15-bit luminance ("Weiches Relief")
    MP_LuminanceWeights14 m_Weights;
    MP_NeighbourhoodWalk m_Walk;
    MP_ReliefLight m_Light;
    int m_iHalfWidth = 1;               // K
    float m_fExponent = 1.0f;           // e of the shading curve
    float m_fToning = 0.0f;             // "Weiches Relief": t
    float m_Tint[3] = {0.0f, 0.0f, 0.0f}; // "Weiches Relief": C
    float m_Colour[3] = {0.0f, 0.0f, 0.0f}; // "Foto-Reflektor": Q
};

// K from a slider 0..1 (or none, for the fixed size): int(50 x v x preview
// scale x multiplier), 1 at least and 25 at most whatever the record holds.
int reliefHalfWidth(const MP_Params *params, float slider)
{
    const float size = ((RELIEF_SIZE * slider) * params->previewscalingfactor) * params->unit_kernel_multiplier;
    if (!(size >= 1.0f))
        return 1;
    return size >= (float)RELIEF_MAX_HALF_WIDTH ? RELIEF_MAX_HALF_WIDTH : (int)size;
}

const float *reliefWeights()
{
    return localexp[RELIEF_WEIGHT_ROW] + RELIEF_KERNEL_CENTRE;
}

const float *reliefAbsWeights()
{
    return localexp[RELIEF_ABS_WEIGHT_ROW] + RELIEF_KERNEL_CENTRE;
}

// k(j) for j = -(K + 1)..K + 1 and its magnitude into rows 0 and 1 of
// localexp: the half widths of the record reach one step beyond K.
template <typename Weight>
void writeReliefKernel(int halfWidth, Weight &&weight)
{
    for (int j = -(halfWidth + 1); j <= halfWidth + 1; ++j) {
        const float k = weight(j);
        localexp[RELIEF_WEIGHT_ROW][RELIEF_KERNEL_CENTRE + j] = k;
        localexp[RELIEF_ABS_WEIGHT_ROW][RELIEF_KERNEL_CENTRE + j] = std::fabs(k);
    }
}

// The relief kernel sign(j) K / (|j| + 1).
float reliefWeight(int j, int halfWidth)
{
    const float sign = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
    return sign * (float)halfWidth / (float)(std::abs(j) + 1);
}

// ---------------------------------------------------------------------------
// Preparation passes
// ---------------------------------------------------------------------------

// The float plane: the 14-bit integer luminance as a fraction. The plane and
// curve passes are the same for every relief operator.
void MP_TaskPre2_calcPixelWaxPaint(TaskFuncParams task)
{
    const ReliefArgs &a = MP_argsOf<ReliefArgs>(task);
    const int64_t first = (int64_t)task.y0 * a.m_Base.m_iWidth;
    const int64_t end = (int64_t)task.y1 * a.m_Base.m_iWidth;
    for (int64_t i = first; i < end; ++i)
        a.m_pPlane[i] = (float)MP_luminance14(a.m_Base.m_pSource + 3 * i, a.m_Weights) * MP_INV65535;
}

void MP_TaskPre1_calcPixelWaxPaint(TaskFuncParams task)
{
    MP_fillShadingTable(MP_temp_table, task.y0, task.y1, MP_argsOf<ReliefArgs>(task).m_fExponent);
}

constexpr TaskFunc MP_TaskPre2_calcPixelPlastics = MP_TaskPre2_calcPixelWaxPaint;
constexpr TaskFunc MP_TaskPre1_calcPixelPlastics = MP_TaskPre1_calcPixelWaxPaint;
constexpr TaskFunc MP_TaskPre2_calcPixelAddReflector = MP_TaskPre2_calcPixelWaxPaint;
constexpr TaskFunc MP_TaskPre1_calcPixelSoftRelief = MP_TaskPre1_calcPixelWaxPaint;

// The 15-bit plane that "Weiches Relief" smooths: the 14-bit luminance halved.
void MP_TaskPre3_calcPixelSoftRelief(TaskFuncParams task)
{
    const ReliefArgs &a = MP_argsOf<ReliefArgs>(task);
    const int64_t first = (int64_t)task.y0 * a.m_Base.m_iWidth;
    const int64_t end = (int64_t)task.y1 * a.m_Base.m_iWidth;
    for (int64_t i = first; i < end; ++i)
        a.m_pPlane15[i] = (int16_t)(MP_luminance14(a.m_Base.m_pSource + 3 * i, a.m_Weights) >> 1);
}

// The float plane from the smoothed 15-bit plane.
void MP_TaskPre2_calcPixelSoftRelief(TaskFuncParams task)
{
    const ReliefArgs &a = MP_argsOf<ReliefArgs>(task);
    const int64_t first = (int64_t)task.y0 * a.m_Base.m_iWidth;
    const int64_t end = (int64_t)task.y1 * a.m_Base.m_iWidth;
    for (int64_t i = first; i < end; ++i)
        a.m_pPlane[i] = (float)a.m_pPlane15[i] * SOFT_PLANE_SCALE;
}

// ---------------------------------------------------------------------------
// Workers
// ---------------------------------------------------------------------------

// The gradient sums of every pixel of a row, computed when the band's worker
// reaches the row: eight pixels at a time where their footprints lie inside
// the picture, one at a time near the left and right edges.
class CReliefRows
{
public:
    CReliefRows(const ReliefArgs &a, const MP_Params *params)
        : m_Args(a), m_pParams(params), m_Centre((size_t)a.m_Base.m_iWidth),
          m_Gradient((size_t)a.m_Base.m_iWidth)
    {
    }

    const MP_ReliefGradient &at(int x, int y)
    {
        if (y != m_iRow)
            computeRow(y);
        return m_Gradient[(size_t)x];
    }

private:
    void computeRow(int y)
    {
        m_iRow = y;
        const int w = m_Args.m_Base.m_iWidth;
        const uint16_t *s = m_Args.m_Base.m_pSource + MP_pixelOffset(0, y, w);
        for (int x = 0; x < w; ++x, s += 3)
            m_Centre[(size_t)x] = MP_lumOf(m_pParams, MP_readChannel(s[0]), MP_readChannel(s[1]),
                                           MP_readChannel(s[2]));
        const float *plane = m_Args.m_pPlane;
        const auto sample = [plane](int64_t index) { return plane[index]; };
        for (int x = 0; x < w;) {
            if (MP_reliefLanesFit(m_Args.m_Walk, x)) {
                MP_sumReliefGradientLanes(m_Args.m_Walk, x, y, &m_Centre[(size_t)x], reliefWeights(),
                                          reliefAbsWeights(), plane, &m_Gradient[(size_t)x]);
                x += MP_RELIEF_LANES;
            } else {
                m_Gradient[(size_t)x] = MP_sumReliefGradient(m_Args.m_Walk, x, y, m_Centre[(size_t)x],
                                                             reliefWeights(), reliefAbsWeights(), sample);
                ++x;
            }
        }
    }

    const ReliefArgs &m_Args;
    const MP_Params *m_pParams;
    std::vector<float> m_Centre;
    std::vector<MP_ReliefGradient> m_Gradient;
    int m_iRow = -1;
};

// An operator's effect from a pixel's gradient sums and its 0..1 colour.
using ReliefEffect = void (*)(const ReliefArgs &a, const MP_Params *params, MP_ReliefGradient g, const float *c,
                              float *e);

template <ReliefEffect Effect>
void reliefFullWorker(TaskFuncParams task)
{
    const ReliefArgs &a = MP_argsOf<ReliefArgs>(task);
    CReliefRows rows(a, task.params);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *c, float *e) {
        Effect(a, task.params, rows.at(x, y), c, e);
    });
}

template <ReliefEffect Effect>
void reliefReducedWorker(TaskFuncParams task)
{
    const ReliefArgs &a = MP_argsOf<ReliefArgs>(task);
    CReliefRows rows(a, task.params);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
        float e[3];
        Effect(a, task.params, rows.at(x, y), c, e);
        MP_writePixel(d, e);
    });
}

// The shading factor s of a pixel: the gradient as the normal (gx, gy, 1).
float reliefShade(const ReliefArgs &a, MP_ReliefGradient g, float gain)
{
    g.normalise(gain);
    return MP_temp_table[MP_shadingIndex(MP_reliefCosine(a.m_Light, g.m_fX, g.m_fY, 1.0f))];
}

void waxPaintEffect(const ReliefArgs &a, const MP_Params *, MP_ReliefGradient g, const float *c, float *e)
{
    const float s = reliefShade(a, g, 10.0f);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * s;
}

void plasticsEffect(const ReliefArgs &a, const MP_Params *, MP_ReliefGradient g, const float *c, float *e)
{
    const float s = reliefShade(a, g, 10.0f);
    for (int i = 0; i < 3; ++i)
        e[i] = std::fmax(c[i], s);
}

// The colour toned toward the tint: its direction mixed with the tint's,
// scaled to the luminance of `from`, plus the shaded colour's untoned part.
MP_float3 toneToward(const ReliefArgs &a, const MP_Params *params, MP_float3 from, MP_float3 shaded)
{
    const MP_float3 p = MP_normalize({a.m_Tint[0] + from.x, a.m_Tint[1] + from.y, a.m_Tint[2] + from.z});
    const float amount = MP_lumOf(params, from.x, from.y, from.z) / (MP_lumOf(params, p.x, p.y, p.z) + 0.001f)
                         * a.m_fToning;
    const float rest = 1.0f - a.m_fToning;
    return {p.x * amount + shaded.x * rest, p.y * amount + shaded.y * rest, p.z * amount + shaded.z * rest};
}

void softReliefEffect(const ReliefArgs &a, const MP_Params *params, MP_ReliefGradient g, const float *c, float *e)
{
    const float s = reliefShade(a, g, 40.0f);
    const MP_float3 m{c[0] * s, c[1] * s, c[2] * s};
    // The second step tones the first result but mixes with M again.
    const MP_float3 v = toneToward(a, params, m, m);
    const MP_float3 r = toneToward(a, params, v, m);
    e[0] = std::clamp(r.x, 0.0f, 1.0f);
    e[1] = std::clamp(r.y, 0.0f, 1.0f);
    e[2] = std::clamp(r.z, 0.0f, 1.0f);
}

// The reflector: a flat normal (gx, gy, 0.125), the power per pixel.
void addReflectorEffect(const ReliefArgs &a, const MP_Params *params, MP_ReliefGradient g, const float *c,
                        float *e)
{
    const float lum = MP_lumOf(params, c);
    g.normalise(1.0f);
    const float cosine = MP_reliefCosine(a.m_Light, g.m_fX, g.m_fY, 0.125f);
    const float shade = powf(std::fabs(cosine), a.m_fExponent) * (1.0f + a.m_fExponent * 0.5f);
    const float amount = 0.95f * lum * shade * a.m_Light.m_fLength;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] + a.m_Colour[i] * amount;
}

constexpr TaskFunc MP_Task_calcPixelWaxPaint = reliefFullWorker<waxPaintEffect>;
constexpr TaskFunc MP_Task_calcPixelWaxPaintReduced = reliefReducedWorker<waxPaintEffect>;
constexpr TaskFunc MP_Task_calcPixelPlastics = reliefFullWorker<plasticsEffect>;
constexpr TaskFunc MP_Task_calcPixelPlasticsReduced = reliefReducedWorker<plasticsEffect>;
constexpr TaskFunc MP_Task_calcPixelSoftRelief = reliefFullWorker<softReliefEffect>;
constexpr TaskFunc MP_Task_calcPixelSoftReliefReduced = reliefReducedWorker<softReliefEffect>;
constexpr TaskFunc MP_Task_calcPixelAddReflector = reliefFullWorker<addReflectorEffect>;
constexpr TaskFunc MP_Task_calcPixelAddReflectorReduced = reliefReducedWorker<addReflectorEffect>;

// ---------------------------------------------------------------------------
// Entry steps
// ---------------------------------------------------------------------------

// How K is set: by the slider of row 0, or fixed at the full size.
enum class ReliefSize
{
    Slider,
    Fixed,
};

// The steps before the planes: K, the float plane in the scratch buffer (-1
// without it), the masks, the common slots, the walk over K. 0 when ready.
int32_t startRelief(ReliefArgs &a, const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                    uint16_t *dest, MP_Params *params, ReliefSize size)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const int halfWidth = reliefHalfWidth(params, size == ReliefSize::Fixed ? 1.0f : MP_getSliderValue(params, 0));
    a.m_iHalfWidth = halfWidth;
    a.m_pPlane = reinterpret_cast<float *>(MP_getScratchPicture(width, height, (int)sizeof(float)));
    if (!a.m_pPlane)
        return -1;
    const int32_t start = MP_startPointKernel(&a.m_Base, row, width, height, source, dest, params);
    if (start != 0)
        return start;
    a.m_Weights = MP_getLuminanceWeights14(params);
    a.m_Walk = MP_makeNeighbourhoodWalk(width, height, halfWidth, 1, params);
    a.m_Walk.m_iMaxHalfWidth = halfWidth + 1;
    return 0;
}

// The light ((x - 0.5) scale, (y - 0.5) scale, 0.1) from a position row.
MP_ReliefLight positionLight(const MP_Params *params, int row, float scale)
{
    return MP_makeReliefLight((params->p[row][0] - 0.5f) * scale, (params->p[row][1] - 0.5f) * scale, 0.1f);
}

// The relief kernel of the run's K into localexp.
void writeReliefKernel(const ReliefArgs &a)
{
    const int halfWidth = a.m_iHalfWidth;
    writeReliefKernel(halfWidth, [halfWidth](int j) { return reliefWeight(j, halfWidth); });
}

// "Wachsbild" and "Folie": plane, kernel, curve, workers.
int32_t runRelief(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                  MP_Params *params, TaskFunc plane, TaskFunc curve, TaskFunc full, TaskFunc reduced)
{
    ReliefArgs a{};
    const int32_t start = startRelief(a, row, width, height, source, dest, params, ReliefSize::Slider);
    if (start != 0)
        return start;
    a.m_fExponent = 2.0f * MP_getSliderValue(params, 1) + 0.001f;
    a.m_Light = positionLight(params, 2, 1.0f);
    CKernelFrame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a).runPlanePass(plane);
    writeReliefKernel(a);
    return MP_finishPointKernel(a, params, {curve}, full, reduced, MP_ProgressEvery::Block);
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelWaxPaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                             MP_Params *params)
{
    return runRelief(MP_kernelRowOf<MP_calcPixelWaxPaint>(), width, height, source, dest, params,
                     MP_TaskPre2_calcPixelWaxPaint, MP_TaskPre1_calcPixelWaxPaint, MP_Task_calcPixelWaxPaint, MP_Task_calcPixelWaxPaintReduced);
}

int32_t MP_calcPixelPlastics(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                             MP_Params *params)
{
    return runRelief(MP_kernelRowOf<MP_calcPixelPlastics>(), width, height, source, dest, params,
                     MP_TaskPre2_calcPixelPlastics, MP_TaskPre1_calcPixelPlastics, MP_Task_calcPixelPlastics, MP_Task_calcPixelPlasticsReduced);
}

int32_t MP_calcPixelSoftRelief(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    // The float plane is asked for first, then the 15-bit plane of our own.
    if (!MP_getScratchPicture(width, height, (int)sizeof(float)))
        return -1;
    const std::unique_ptr<int16_t, decltype(&std::free)> plane15(
        static_cast<int16_t *>(MP_AllocKernelBuffer(MP_pictureBytes(width, height, (int)sizeof(int16_t)))),
        &std::free);
    if (!plane15)
        return -1;
    ReliefArgs a{};
    const int32_t start = startRelief(a, MP_kernelRowOf<MP_calcPixelSoftRelief>(), width, height, source, dest,
                                      params, ReliefSize::Slider);
    if (start != 0)
        return start;
    a.m_pPlane15 = plane15.get();
    a.m_fExponent = 0.001f + 1.5f * MP_getSliderValue(params, 1);
    a.m_fToning = MP_getSliderValue(params, 3);
    a.m_Light = positionLight(params, 4, 0.95f);
    MP_getRowColour(params, 5, a.m_Tint);

    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runPlanePass(MP_TaskPre3_calcPixelSoftRelief);
    // Two box passes over a radius growing with the picture; the blur wraps
    // at all four borders, panorama or not. Without its own memory the blur
    // leaves the plane as it is and the relief goes on unsmoothed.
    const int longer = std::max(a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    const float glaettung = MP_getSliderValue(params, 2);
    MP_Params blur{};
    blur.p[0][0] = (float)((int)((float)longer * (0.001f + 0.05f * glaettung) * 0.5f) * 2);
    blur.p[1][0] = 2.0f;
    MP_MT_BlurSignedShortBufferNoClip(a.m_Base.m_iWidth, a.m_Base.m_iHeight, a.m_pPlane15, &blur);
    frame.runPlanePass(MP_TaskPre2_calcPixelSoftRelief);
    writeReliefKernel(a);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelSoftRelief}, MP_Task_calcPixelSoftRelief,
                                MP_Task_calcPixelSoftReliefReduced, MP_ProgressEvery::Block);
}

int32_t MP_calcPixelAddReflector(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                 int32_t, MP_Params *params)
{
    ReliefArgs a{};
    const int32_t start = startRelief(a, MP_kernelRowOf<MP_calcPixelAddReflector>(), width, height, source, dest,
                                      params, ReliefSize::Fixed);
    if (start != 0)
        return start;
    a.m_fExponent = 8.001f;
    a.m_Light = MP_makeReliefLight((params->p[0][0] - 0.5f) * 0.5f, (params->p[0][1] - 0.5f) * 0.5f, 0.15f);
    float colour[3];
    MP_getRowColour(params, 1, colour);
    // The largest channel of the light colour just below 1.
    const float scale = 1.0f / (std::max(std::max(colour[0], colour[1]), colour[2]) + 0.001f);
    for (int i = 0; i < 3; ++i)
        a.m_Colour[i] = colour[i] * scale;
    CKernelFrame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a).runPlanePass(MP_TaskPre2_calcPixelAddReflector);
    const float t = (float)(a.m_iHalfWidth * a.m_iHalfWidth);
    writeReliefKernel(a.m_iHalfWidth, [t](int j) { return MP_gaussDerivativeWeight(j, t); });
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelAddReflector,
                                MP_Task_calcPixelAddReflectorReduced, MP_ProgressEvery::Block);
}

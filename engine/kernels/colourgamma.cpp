// Channel curve operators: colour balance, channel gamma, manual RGB point and
// colour intensity. Each channel goes through a curve tabulated once per run.

#include "engine/kernels/colour.h"

#include "engine/MP_calccl.h"
#include "engine/imaging/spline.h"

#include <cmath>

// The eight-lane effects are always inlined into the AVX2 workers, so the
// calling convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {


// Three 16-bit curves of 65536 entries, one after the other.
constexpr int MANUALRGB_CURVE_BYTES = 3 * MP_TABLE_SIZE * 2;

// ---------------------------------------------------------------------------
// "Farbbalance" and "Farbkanal Gamma": one power curve per channel
// ---------------------------------------------------------------------------

struct ChannelGammaArgs
{
    MP_PointKernelArgs m_Base;
    float m_fGamma[3];
};

float *const s_ChannelTables[3] = {MP_temp_table, MP_temp2_table, MP_temp3_table};

// Slider 0.5 gives exactly 1, 1 gives 0.005, 0 gives 1.995.
float channelGamma(float slider)
{
    return (1.0f - slider) * 1.99f + 0.005f;
}

float limitGamma(float g)
{
    if (g < 0.0f)
        return 0.0f;
    return g > 4.0f ? 4.0f : g;
}

// Both operators share their passes: only the gammas differ.
void MP_TaskPre1_calcPixelColorBalance(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    const ChannelGammaArgs &a = MP_argsOf<ChannelGammaArgs>(task);
    for (int c = 0; c < 3; ++c) {
        float *table = s_ChannelTables[c];
        const float g = a.m_fGamma[c];
        for (int i = task.y0; i < task.y1; ++i)
            table[i] = powf((float)i * MP_INV65535, g);
    }
}

void channelGammaEffect(const ChannelGammaArgs &, const MP_Params *, int, int, const uint16_t *s,
                        const float *, float *e)
{
    for (int c = 0; c < 3; ++c)
        e[c] = s_ChannelTables[c][s[c]];
}

template <typename F>
[[gnu::always_inline]] inline void channelGammaLanes(const ChannelGammaArgs &, const MP_Params *, const uint16_t *s,
                                                     const F *, F *e)
{
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c)
        e[c] = MP_lookUpChannelLanes<F>(s_ChannelTables[c], s + c);
}

constexpr TaskFunc MP_Task_calcPixelColorBalance = MP_Task_pointFull<ChannelGammaArgs, channelGammaEffect>;
constexpr TaskFunc MP_Task_calcPixelColorBalanceReduced
    = MP_Task_pointReducedLanes<ChannelGammaArgs, channelGammaEffect, MP_writeChannelRaw,
                                channelGammaLanes<MP_Floats4>, channelGammaLanes<MP_Floats8>>;

int32_t runChannelGamma(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                        uint16_t *dest, MP_Params *params, bool balanced)
{
    ChannelGammaArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, row, width, height, source, dest, params))
        return -1;
    float g[3];
    for (int c = 0; c < 3; ++c)
        g[c] = channelGamma(MP_getSliderValue(params, c));
    if (balanced) {
        // Each channel is corrected by half the difference of the other two
        // channels' deviations from 1.
        const float d[3] = {std::fabs(1.0f - g[0]), std::fabs(1.0f - g[1]), std::fabs(1.0f - g[2])};
        a.m_fGamma[0] = limitGamma(g[0] - 0.5f * (d[1] - d[2]));
        a.m_fGamma[1] = limitGamma(g[1] - 0.5f * (d[0] - d[2]));
        a.m_fGamma[2] = limitGamma(g[2] - 0.5f * (d[0] - d[1]));
    } else {
        for (int c = 0; c < 3; ++c)
            a.m_fGamma[c] = g[c];
    }
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelColorBalance},
                                MP_Task_calcPixelColorBalance, MP_Task_calcPixelColorBalanceReduced,
                                MP_ProgressEvery::EighthBlock);
}

// ---------------------------------------------------------------------------
// "manueller RGB-Punkt": 16-bit curves in the scratch buffer
// ---------------------------------------------------------------------------

struct ManualRGBArgs
{
    MP_PointKernelArgs m_Base;
    uint16_t *m_pCurves;  // red, green, blue curve one after the other
    uint16_t *m_pTarget;  // curve the running table pass fills
};

// The channel range lummin..lummax of the record stretched to 0..65535.
void MP_TaskPre1_calcPixelManualRGBpoint(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    const ManualRGBArgs &a = MP_argsOf<ManualRGBArgs>(task);
    const float lo = task.params->lummin;
    const float range = task.params->lummax - lo;
    const float q = range > 0.0f ? 1.0f / range : 1.0f;
    for (int i = task.y0; i < task.y1; ++i) {
        const float y = ((float)i * MP_INV65535 - lo) * q;
        uint16_t v;
        if (y < 0.0f)
            v = 0;
        else if (y > 1.0f)
            v = 65535;
        else
            v = static_cast<uint16_t>(MP_truncIndex(65535.0f * y));
        a.m_pTarget[i] = v;
    }
}

void manualRGBEffect(const ManualRGBArgs &a, const MP_Params *, int, int, const uint16_t *s,
                     const float *, float *e)
{
    for (int c = 0; c < 3; ++c)
        e[c] = (float)a.m_pCurves[c * MP_TABLE_SIZE + s[c]] * MP_INV65535;
}

constexpr TaskFunc MP_Task_calcPixelManualRGBpoint = MP_Task_pointFull<ManualRGBArgs, manualRGBEffect>;

void MP_Task_calcPixelManualRGBpointReduced(TaskFuncParams task)
{
    const ManualRGBArgs &a = MP_argsOf<ManualRGBArgs>(task);
    const uint16_t *curves = a.m_pCurves;
    MP_runPointReducedWorker(task, a.m_Base, [curves](int, int, const uint16_t *s, uint16_t *d) {
        for (int c = 0; c < 3; ++c)
            d[c] = curves[c * MP_TABLE_SIZE + s[c]];
    });
}

// ---------------------------------------------------------------------------
// "Farbleuchtkraft": channels spread apart by (log2(1 + x))^e at a kept sum
// ---------------------------------------------------------------------------

struct ColorIntensityArgs
{
    MP_PointKernelArgs m_Base;
    float m_fExponent;
    float m_fFactor; // 1 / (ln 2)^e
};

// The curve is read per channel at the index trunc(65535 x c) of the channel's
// 0..1 value c, so it is tabulated over the 16-bit channel itself: the workers
// index it with the picture's values and convert nothing.
void MP_TaskPre1_calcPixelColorIntensity(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    const ColorIntensityArgs &a = MP_argsOf<ColorIntensityArgs>(task);
    for (int i = task.y0; i < task.y1; ++i) {
        const int index = MP_clampTableIndex(65535.0f * MP_readChannel((uint16_t)i));
        MP_temp_table[i] = MP_log2Power(index, a.m_fExponent, a.m_fFactor);
    }
}

void MP_TaskPre2_calcPixelColorIntensity(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<ColorIntensityArgs>(task));
}

// The channels spread apart (or together) at a kept channel sum, mixed in by
// the weight curve over the luminance.
void colorIntensityEffect(const ColorIntensityArgs &, const MP_Params *params, int, int, const uint16_t *s,
                          const float *c, float *e)
{
    float curved[3];
    for (int i = 0; i < 3; ++i)
        curved[i] = MP_temp_table[s[i]];
    const float sum = curved[0] + curved[1] + curved[2];
    const float h = sum > 0.0f ? (c[0] + c[1] + c[2]) / sum : 1.0f;
    const float w = MP_temp2_table[MP_clampTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2]))];
    for (int i = 0; i < 3; ++i) {
        float v = h * curved[i];
        if (v > 1.0f)
            v = 1.0f;
        e[i] = c[i] * (1.0f - w) + v * w;
    }
}

template <typename F>
[[gnu::always_inline]] inline void colorIntensityLanes(const ColorIntensityArgs &, const MP_Params *params,
                                                       const uint16_t *s, const F *c, F *e)
{
    F curved[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        curved[i] = MP_lookUpChannelLanes<F>(MP_temp_table, s + i);
    const F sum = curved[0] + curved[1] + curved[2];
    const MP_IntsOf<F> positive = sum > 0.0f;
    const F h = positive ? (c[0] + c[1] + c[2]) / (positive ? sum : MP_lanesOf<F>(1.0f)) : MP_lanesOf<F>(1.0f);
    const F w = MP_lookUpLanes(MP_temp2_table, MP_clampTableIndexLanes(65535.0f * MP_lumOfLanes(params, c)));
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        F v = h * curved[i];
        v = v > 1.0f ? MP_lanesOf<F>(1.0f) : v;
        e[i] = c[i] * (1.0f - w) + v * w;
    }
}

constexpr TaskFunc MP_Task_calcPixelColorIntensity
    = MP_Task_pointFull<ColorIntensityArgs, colorIntensityEffect>;
constexpr TaskFunc MP_Task_calcPixelColorIntensityReduced
    = MP_Task_pointReducedLanes<ColorIntensityArgs, colorIntensityEffect, MP_writeChannelRaw,
                                colorIntensityLanes<MP_Floats4>, colorIntensityLanes<MP_Floats8>>;

// The slider's lower half is quartered: e = 2.5 s below 0.5, 10 s - 3.75 above.
float colorIntensityExponent(float s)
{
    if (s < 0.5f)
        s = s * 0.25f;
    return s >= 0.5f ? (s - 0.375f) * 10.0f : s * 10.0f;
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelColorBalance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    return runChannelGamma(MP_kernelRowOf<MP_calcPixelColorBalance>(), width, height, source, dest,
                           params, true);
}

int32_t MP_calcPixelGammaColor(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t, int32_t, MP_Params *params)
{
    return runChannelGamma(MP_kernelRowOf<MP_calcPixelGammaColor>(), width, height, source, dest,
                           params, false);
}

int32_t MP_calcPixelManualRGBpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t, int32_t, MP_Params *params)
{
    ManualRGBArgs a{};
    // Without the scratch buffer nothing is written, and that is a failure.
    auto *curves = static_cast<uint16_t *>(MP_UpdateBuffer(MANUALRGB_CURVE_BYTES));
    if (!curves)
        return -1;
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelManualRGBpoint>(), width, height,
                             source, dest, params))
        return -1;
    a.m_pCurves = curves;
    CKernelFrame frame(width, height, params, &a);
    // One channel after the other: the pass reads lummin and lummax of the
    // record, which are left holding the blue channel's range.
    for (int c = 0; c < 3; ++c) {
        params->lummin = 0.499f * MP_getSliderValue(params, 2 * c);
        params->lummax = 0.501f + 0.499f * MP_getSliderValue(params, 2 * c + 1);
        a.m_pTarget = curves + c * MP_TABLE_SIZE;
        frame.runTablePass(MP_TaskPre1_calcPixelManualRGBpoint);
    }
    // One pass of T bands over the whole picture, without progress.
    frame.runPlanePass(MP_chooseWorker(MP_Task_calcPixelManualRGBpoint,
                                       MP_Task_calcPixelManualRGBpointReduced, a.m_Base.m_Layer,
                                       params));
    return 0;
}

int32_t MP_calcPixelColorIntensity(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t, int32_t, MP_Params *params)
{
    ColorIntensityArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorIntensity>(), width, height,
                             source, dest, params))
        return -1;
    a.m_fExponent = colorIntensityExponent(MP_getSliderValue(params, 0));
    a.m_fFactor = 1.0f / (float)std::pow(std::log(2.0), (double)a.m_fExponent);
    return MP_finishPointKernel(
        a, params, {MP_TaskPre1_calcPixelColorIntensity, MP_TaskPre2_calcPixelColorIntensity},
        MP_Task_calcPixelColorIntensity, MP_Task_calcPixelColorIntensityReduced,
        MP_ProgressEvery::EighthBlock);
}

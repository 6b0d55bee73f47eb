// Basic tonal tools and film grain: brightness, contrast and gamma under a
// mask curve; light and shadow clipping and adjustment; the soft contrast that
// lays the blurred luminance over the picture; and the grain, a blurred noise
// plane added under a mask curve.
//
// Layout as in every family file: tables and preparation passes, workers,
// entries. All four are point operators on the picture; soft contrast and the
// grain read a signed plane of their own besides the pixel.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/analysis/analysis_common.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The grain's mask curve (its registry row names none for the devices).
constexpr int GRAIN_CURVE_ROW = 2;

// Soft contrast's plane holds (R + 2G + B) >> 3, at most 32767.
constexpr int SOFT_PLANE_MAX = 32767;
constexpr float SOFT_PLANE_SCALE = 1.0f / 32767.0f;
constexpr float LUMINANCE_EPSILON = 0.001f;

// A signed plane of width x height samples the entry owns for one run (an
// empty picture still gets one sample, so it is no failure).
MP_HeapArray<int16_t> allocatePlane(int width, int height)
{
    return MP_analysisArray<int16_t>(std::max<int64_t>(MP_pictureBytes(width, height, 1), 1));
}

// The box blur of a signed plane in place, wrapping at the borders in
// panorama mode, with work as its working plane (null: its own). Without
// working memory the plane stays as it is.
void blurPlane(int width, int height, int16_t *plane, float radius, float passes, int16_t *work = nullptr)
{
    MP_Params blur{};
    blur.p[0][0] = radius;
    blur.p[1][0] = passes;
    if (MP_UI_GetPanoramaMode() != 0)
        MP_MT_BlurSignedShortBufferNoClip(width, height, plane, &blur, work);
    else
        MP_MT_BlurSignedShortBuffer(width, height, plane, &blur, work);
}

// ===========================================================================
// "Helligkeit Kontrast Gamma"
// ===========================================================================

struct BasicToolsArgs
{
    MP_PointKernelArgs m_Base;
    float m_fBrightness = 0.0f; // -1..1
    float m_fContrast = 1.0f;   // 0..2
    float m_fGamma = 1.0f;
};

// e = (1 - p) 1.99 + 0.005, squared above 1: 3.980025 .. 1 .. 0.005.
float gammaExponent(float slider)
{
    const float e = (1.0f - slider) * 1.99f + 0.005f;
    return e >= 1.0f ? e * e : e;
}

void MP_TaskPre1_calcPixelBasicTools(TaskFuncParams task)
{
    const float gamma = MP_argsOf<BasicToolsArgs>(task).m_fGamma;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, gamma);
}

void MP_TaskPre2_calcPixelBasicTools(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<BasicToolsArgs>(task));
}

// The mask B scales the brightness, mixes the contrast result with the
// channel, and mixes the gamma result with the channel again.
void basicToolsEffect(const BasicToolsArgs &a, const MP_Params *params, int, int, const uint16_t *,
                      const float *c, float *e)
{
    const float mask = MP_temp2_table[MP_wrapTableIndex(MP_lumOf(params, c) * 65535.0f)];
    for (int i = 0; i < 3; ++i) {
        const float x = c[i];
        const float d = ((x + a.m_fBrightness * mask - 0.5f) * a.m_fContrast + 0.5f) * mask
                        + x * (1.0f - mask);
        e[i] = x * (1.0f - mask) + mask * MP_temp_table[MP_clampTableIndex(d * 65535.0f)];
    }
}

// The eight-lane form is always inlined into the AVX2 worker, so the calling
// convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The same for neighbouring pixels, every value through the same operations.
template <typename F>
[[gnu::always_inline]] inline void basicToolsLanes(const BasicToolsArgs &a, const MP_Params *params,
                                                   const uint16_t *, const F *c, F *e)
{
    const F mask = MP_lookUpLanes(MP_temp2_table, MP_wrapTableIndexLanes(MP_lumOfLanes(params, c) * 65535.0f));
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const F x = c[i];
        const F d = ((x + a.m_fBrightness * mask - 0.5f) * a.m_fContrast + 0.5f) * mask + x * (1.0f - mask);
        e[i] = x * (1.0f - mask) + mask * MP_lookUpLanes(MP_temp_table, MP_clampTableIndexLanes(d * 65535.0f));
    }
}
#pragma GCC diagnostic pop

constexpr TaskFunc MP_Task_calcPixelBasicTools = MP_Task_pointFull<BasicToolsArgs, basicToolsEffect>;
constexpr TaskFunc MP_Task_calcPixelBasicToolsReduced
    = MP_Task_pointReducedLanes<BasicToolsArgs, basicToolsEffect, MP_writeChannel, basicToolsLanes<MP_Floats4>,
                                basicToolsLanes<MP_Floats8>>;

// ===========================================================================
// "Licht/Schatten anpassen"
// ===========================================================================

struct LightShadowArgs
{
    MP_PointKernelArgs m_Base;
    float m_fWhite = 1.0f;       // 0.5..1
    float m_fBlack = 0.0f;       // 0..0.5
    float m_fLightExp = 1.005f;  // 2 .. 0.01
    float m_fShadowExp = 1.005f; // 2 .. 0.01
};

void MP_TaskPre1_calcPixelLightShadow(TaskFuncParams task)
{
    const LightShadowArgs &a = MP_argsOf<LightShadowArgs>(task);
    for (int i = task.y0; i < task.y1; ++i) {
        const float x = (float)i * MP_INV65535;
        MP_temp_table[i] = powf(x, a.m_fLightExp);
        MP_temp2_table[i] = powf(x + 0.001f, a.m_fShadowExp);
    }
}

// Every test reads the luminance of the unchanged pixel: clipping first, then
// the lights above 0.5 or the shadows below it.
void lightShadowEffect(const LightShadowArgs &a, const MP_Params *params, int, int, const uint16_t *,
                       const float *c, float *e)
{
    const float lum = MP_lumOf(params, c);
    std::copy(c, c + 3, e);
    if (lum > a.m_fWhite) {
        const float f = a.m_fWhite / lum;
        for (int i = 0; i < 3; ++i)
            e[i] *= f;
    }
    if (!(lum >= a.m_fBlack))
        e[0] = e[1] = e[2] = 0.0f;
    const float light = (lum - 0.5f) * 2.0f;
    if (light > 0.0f)
        for (int i = 0; i < 3; ++i)
            e[i] = light * MP_temp_table[MP_wrapTableIndex(e[i] * 65535.0f)] + (1.0f - light) * e[i];
    const float shadow = (0.5f - lum) * 2.0f;
    if (shadow > 0.0f)
        for (int i = 0; i < 3; ++i)
            e[i] = shadow * MP_temp2_table[MP_wrapTableIndex(e[i] * 65535.0f)] + (1.0f - shadow) * e[i];
}

constexpr TaskFunc MP_Task_calcPixelLightShadow = MP_Task_pointFull<LightShadowArgs, lightShadowEffect>;
constexpr TaskFunc MP_Task_calcPixelLightShadowReduced
    = MP_Task_pointReduced<LightShadowArgs, lightShadowEffect, MP_writeChannel>;

// ===========================================================================
// "Weicher Kontrast"
// ===========================================================================

struct SoftContrastArgs
{
    MP_PointKernelArgs m_Base; // source and destination: the destination buffer
    int16_t *m_pPlane = nullptr;
    float m_fStrength = 0.0f;  // -4..4
};

void MP_TaskPre1_calcPixelSoftContrast(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<SoftContrastArgs>(task));
}

// The eight-lane forms are always inlined into the AVX2 worker, so the
// calling convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The fixed-weight luminance (R + 2G + B) / 8, inverted for a negative
// strength so that the overlay lightens where the surroundings are dark: of
// one pixel (int) or of the pixels of int lanes.
template <typename I>
[[gnu::always_inline]] inline I softPlaneValue(I r, I g, I b, bool invert)
{
    const I l = (r + 2 * g + b) >> 3;
    return invert ? SOFT_PLANE_MAX - l : l;
}

// The plane's rows, the lanes' pixels at a time and the row's rest one by one.
template <typename F>
[[gnu::always_inline]] inline void softPlaneRows(const TaskFuncParams &task)
{
    typedef MP_IntsOf<F> I;
    constexpr int N = MP_laneCount<F>;
    typedef int16_t Shorts __attribute__((vector_size(2 * N)));
    const SoftContrastArgs &a = MP_argsOf<SoftContrastArgs>(task);
    const bool invert = a.m_fStrength < 0.0f;
    const int w = a.m_Base.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *px = a.m_Base.m_pSource + MP_pixelOffset(0, y, w);
        int16_t *out = a.m_pPlane + (int64_t)y * w;
        int x = 0;
        for (; x + N <= w; x += N, px += 3 * N) {
            I rgb[3];
            MP_loadRgbLanes(px, rgb);
            const Shorts v = __builtin_convertvector(softPlaneValue(rgb[0], rgb[1], rgb[2], invert), Shorts);
            std::memcpy(out + x, &v, sizeof v);
        }
        for (; x < w; ++x, px += 3)
            out[x] = (int16_t)softPlaneValue((int)px[0], (int)px[1], (int)px[2], invert);
    }
}
#pragma GCC diagnostic pop

constexpr TaskFunc MP_TaskPre2_calcPixelSoftContrast
    = MP_Task_chooseLanes<softPlaneRows<MP_Floats4>, softPlaneRows<MP_Floats8>>;

// The overlay of the blurred plane on the fixed-weight luminance, applied as a
// gain on each channel and mixed in by the mask curve.
void softContrastEffect(const SoftContrastArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                        const float *c, float *e)
{
    const float v = (c[0] + 2.0f * c[1] + c[2]) * 0.25f;
    const float mask = MP_temp2_table[MP_wrapTableIndex(v * 65535.0f)];
    const float n = (float)a.m_pPlane[(int64_t)y * a.m_Base.m_iWidth + x] * SOFT_PLANE_SCALE;
    const float strength = std::fabs(a.m_fStrength);
    const float overlay = v < 0.5f ? 2.0f * v * n : 1.0f - 2.0f * (1.0f - v) * (1.0f - n);
    float f = (1.0f - strength) + strength * overlay / (v + LUMINANCE_EPSILON);
    if (f < 0.0f)
        f = 0.0f;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + mask * std::min(1.0f, f * c[i]);
}

// The eight-lane form is always inlined into the AVX2 worker, so the calling
// convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

// The same for the neighbouring pixels at s, every value through the same
// operations; the picture is read and written in place, so s tells the
// pixels' place in the plane.
template <typename F>
[[gnu::always_inline]] inline void softContrastLanes(const SoftContrastArgs &a, const MP_Params *,
                                                     const uint16_t *s, const F *c, F *e)
{
    typedef int16_t Plane __attribute__((vector_size(sizeof(F) / 2)));
    Plane plane;
    std::memcpy(&plane, a.m_pPlane + (s - a.m_Base.m_pSource) / 3, sizeof plane);
    const F v = (c[0] + 2.0f * c[1] + c[2]) * 0.25f;
    const F mask = MP_lookUpLanes(MP_temp2_table, MP_wrapTableIndexLanes(v * 65535.0f));
    const F n = __builtin_convertvector(plane, F) * SOFT_PLANE_SCALE;
    const float strength = std::fabs(a.m_fStrength);
    const F overlay = v < 0.5f ? 2.0f * v * n : 1.0f - 2.0f * (1.0f - v) * (1.0f - n);
    F f = (1.0f - strength) + strength * overlay / (v + LUMINANCE_EPSILON);
    f = f < 0.0f ? F{} : f;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const F boosted = f * c[i];
        e[i] = c[i] * (1.0f - mask) + mask * (boosted < 1.0f ? boosted : MP_lanesOf<F>(1.0f));
    }
}

constexpr TaskFunc MP_TaskLayer_calcPixelSoftContrast
    = MP_Task_pointFull<SoftContrastArgs, softContrastEffect>;
constexpr TaskFunc MP_TaskLayer_calcPixelSoftContrastReduced
    = MP_Task_pointReducedLanes<SoftContrastArgs, softContrastEffect, MP_writeChannel,
                                softContrastLanes<MP_Floats4>, softContrastLanes<MP_Floats8>>;

// ===========================================================================
// "Körnung hinzufügen"
// ===========================================================================

struct AddGrainArgs
{
    MP_PointKernelArgs m_Base;
    int16_t *m_pPlane = nullptr;
    int m_iAmplitude = 1;    // A: samples lie in -A .. A - 1
    int64_t m_iWeights[3] = {0, 0, 0}; // luminance weights x 16383
};

// A = min(32767, trunc(1 + p0 x 32766 x M / 4000)).
int grainAmplitude(float slider, float longerSide)
{
    const float a = slider * 32766.0f * longerSide / 4000.0f + 1.0f;
    return a < 32767.0f ? (int)a : 32767;
}

// The blur size d = max(0.024 p1 M - 1, 1) and its passes (3 from d = 3,
// 2 from d = 2, else 1).
void grainBlur(float slider, float longerSide, float *size, float *passes)
{
    const float d = std::max(slider * 0.05f * longerSide * 0.48f - 1.0f, 1.0f);
    *size = d;
    *passes = d >= 3.0f ? 3.0f : (d >= 2.0f ? 2.0f : 1.0f);
}

void MP_TaskPre1_calcPixelAddGrain(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<AddGrainArgs>(task));
}

// The noise hashes the position with the seed (MP_randXY), so every band
// fills its rows alone and the split does not matter.
void MP_TaskPre2_calcPixelAddGrain(TaskFuncParams task)
{
    const AddGrainArgs &a = MP_argsOf<AddGrainArgs>(task);
    const int w = a.m_Base.m_iWidth;
    const int64_t twice = 2 * (int64_t)a.m_iAmplitude;
    for (int y = task.y0; y < task.y1; ++y) {
        int16_t *out = a.m_pPlane + (int64_t)y * w;
        for (int x = 0; x < w; ++x)
            out[x] = (int16_t)((((int64_t)MP_randXY(x, y) * twice) >> 15) - a.m_iAmplitude);
    }
}

// The grain mixed into each channel of the stored pixel by the mask curve;
// the sums are limited to 0..65535, so white only darkens and black only
// brightens. Results are 0..65535.
struct GrainPixel
{
    float m_fMask;
    float m_fKept[3];  // v (1 - m)
    float m_fMoved[3]; // v' m
};

inline GrainPixel grainPixel(const AddGrainArgs &a, int x, int y, const uint16_t *s)
{
    const int64_t index = (a.m_iWeights[1] * s[1] + a.m_iWeights[0] * s[0] + a.m_iWeights[2] * s[2]) >> 14;
    const int n = a.m_pPlane[(int64_t)y * a.m_Base.m_iWidth + x];
    GrainPixel g;
    g.m_fMask = MP_temp_table[index & 0xFFFF];
    for (int i = 0; i < 3; ++i) {
        const int moved = std::clamp((int)s[i] + n, 0, 65535);
        g.m_fKept[i] = (float)s[i];
        g.m_fMoved[i] = (float)moved;
    }
    return g;
}

void addGrainEffect(const AddGrainArgs &a, const MP_Params *, int x, int y, const uint16_t *s,
                    const float *, float *e)
{
    const GrainPixel g = grainPixel(a, x, y, s);
    const float m = g.m_fMask;
    for (int i = 0; i < 3; ++i)
        e[i] = g.m_fKept[i] * MP_INV65535 * (1.0f - m) + g.m_fMoved[i] * m * MP_INV65535;
}

void MP_Task_calcPixelAddGrainReduced(TaskFuncParams task)
{
    const AddGrainArgs &a = MP_argsOf<AddGrainArgs>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&a](int x, int y, const uint16_t *s, uint16_t *d) {
        const GrainPixel g = grainPixel(a, x, y, s);
        const float m = g.m_fMask;
        for (int i = 0; i < 3; ++i)
            d[i] = (uint16_t)MP_clampTableIndex(g.m_fKept[i] * (1.0f - m) + g.m_fMoved[i] * m);
    });
}

constexpr TaskFunc MP_Task_calcPixelAddGrain = MP_Task_pointFull<AddGrainArgs, addGrainEffect>;

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelBasicTools(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t, int32_t, MP_Params *params)
{
    BasicToolsArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelBasicTools>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_fBrightness = (MP_getSliderValue(params, 0) - 0.5f) * 2.0f;
    a.m_fContrast = 2.0f * MP_getSliderValue(params, 1);
    a.m_fGamma = gammaExponent(MP_getSliderValue(params, 2));
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelBasicTools, MP_TaskPre2_calcPixelBasicTools},
                                MP_Task_calcPixelBasicTools, MP_Task_calcPixelBasicToolsReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelLightShadow(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t, int32_t, MP_Params *params)
{
    LightShadowArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelLightShadow>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_fWhite = 0.5f * MP_getSliderValue(params, 0) + 0.5f;
    a.m_fBlack = 0.5f * MP_getSliderValue(params, 1);
    a.m_fLightExp = (1.0f - MP_getSliderValue(params, 2)) * 1.99f + 0.01f;
    a.m_fShadowExp = 1.99f * (1.0f - MP_getSliderValue(params, 3)) + 0.01f;
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelLightShadow}, MP_Task_calcPixelLightShadow,
                                MP_Task_calcPixelLightShadowReduced, MP_ProgressEvery::EighthBlock);
}

// Reads and writes only the destination: the polarising filter hands in its
// own working picture there and the untouched picture as source.
int32_t MP_calcPixelSoftContrast(int32_t width, int32_t height, uint16_t * /*source*/, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    // The plane and the blur's working plane live in the engine's kept
    // scratch buffer: a slider move on the preview then touches no fresh
    // pages, which cost more than the soft contrast itself.
    auto *planes = reinterpret_cast<int16_t *>(MP_getScratchPicture(width, height, 4));
    if (!planes)
        return -1;
    SoftContrastArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelSoftContrast>(),
                                               width, height, dest, dest, params);
    if (failed != 0)
        return failed;
    a.m_pPlane = planes;
    a.m_fStrength = 8.0f * MP_getSliderValue(params, 1) - 4.0f;
    const float longerSide = (float)std::max(a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    // 2 trunc(0.125 p0 M): a radius in fractions of the longer side, not
    // scaled by the preview.
    const float radius = 2.0f * (float)(int)(MP_getSliderValue(params, 0) * 0.25f * longerSide * 0.5f);

    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelSoftContrast);
    frame.runMainPass(MP_TaskPre2_calcPixelSoftContrast, MP_ProgressEvery::Never);
    blurPlane(a.m_Base.m_iWidth, a.m_Base.m_iHeight, a.m_pPlane, radius, 2.0f,
              planes + (int64_t)a.m_Base.m_iWidth * a.m_Base.m_iHeight);
    frame.runMainPass(MP_chooseWorker(MP_TaskLayer_calcPixelSoftContrast,
                                      MP_TaskLayer_calcPixelSoftContrastReduced, a.m_Base.m_Layer, params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

int32_t MP_calcPixelAddGrain(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t, int32_t, MP_Params *params)
{
    // The grain gives its share of memory back first, on every call.
    MP_ClearBuffer();
    MP_HeapArray<int16_t> plane = allocatePlane(width, height);
    if (!plane)
        return -1;
    AddGrainArgs a{};
    const int32_t failed = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelAddGrain>(),
                                               width, height, source, dest, params);
    if (failed != 0)
        return failed;
    a.m_Base.m_iSplineRow = GRAIN_CURVE_ROW;
    a.m_pPlane = plane.get();
    a.m_iWeights[0] = MP_luminanceWeight16383(params->lumr);
    a.m_iWeights[1] = MP_luminanceWeight16383(params->lumg);
    a.m_iWeights[2] = MP_luminanceWeight16383(params->lumb);
    const float longerSide = (float)std::max(a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    float blurSize = 1.0f;
    float blurPasses = 1.0f;
    grainBlur(MP_getSliderValue(params, 1), longerSide, &blurSize, &blurPasses);

    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelAddGrain);
    a.m_iAmplitude = grainAmplitude(MP_getSliderValue(params, 0), longerSide);
    frame.runMainPass(MP_TaskPre2_calcPixelAddGrain, MP_ProgressEvery::Never);
    blurPlane(a.m_Base.m_iWidth, a.m_Base.m_iHeight, a.m_pPlane, blurSize, blurPasses);
    frame.runMainPass(MP_chooseWorker(MP_Task_calcPixelAddGrain, MP_Task_calcPixelAddGrainReduced,
                                      a.m_Base.m_Layer, params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

// Tint and inversion operators: sepia toning, negative, manual white balance,
// colour mixing, grey ink and red-eye correction. Also the entry steps that
// every point operator of the colour families shares.

#include "engine/kernels/colour.h"

#include "engine/MP_calccl.h"
#include "engine/imaging/spline.h"

#include <atomic>
#include <cmath>

// The eight-lane effects are always inlined into the AVX2 workers, so the
// calling convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

// ---------------------------------------------------------------------------
// Entry steps shared by the point operators
// ---------------------------------------------------------------------------

bool MP_beginPointKernel(MP_PointKernelArgs *args, const MP_KernelInfo &row, int width, int height,
                         const uint16_t *source, uint16_t *dest, MP_Params *params)
{
    // The mask preparation runs passes of its own, so it comes before the
    // argument block is filled.
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return false;
    // Reached only when the geometry preparation returned 0; on any other result the argument
    // block is left as the caller filled it and the caller gets false.
    MP_setPointKernelArgs(args, row, width, height, source, dest, params);
    return true;
}

// Copies the picture size, the two pixel pointers and the kernel row's geometry and spline rows
// into the block, and reads the layer settings from the parameters at the row's layer row, so the
// workers need nothing else from the row.
void MP_setPointKernelArgs(MP_PointKernelArgs *args, const MP_KernelInfo &row, int width, int height,
                           const uint16_t *source, uint16_t *dest, const MP_Params *params)
{
    // A negative size becomes 0, so loops bounded by these fields run no step: a width of -5 gives
    // m_iWidth 0.
    args->m_iWidth = width > 0 ? width : 0;
    args->m_iHeight = height > 0 ? height : 0;
    args->m_pSource = source;
    args->m_pDest = dest;
    args->m_iGeometryRow = row.geometryRow;
    args->m_iSplineRow = row.splineRow;
    // The layer settings are read once here; MP_chooseWorker is later handed this m_Layer to pick
    // between the full and the Reduced worker.
    args->m_Layer = MP_getLayerSettings(params, row.layerRow);
}

// Returns -2 when source, dest or params is null, before any pass runs; -1 when the geometry
// preparation fails; 0 once the block is filled.
int32_t MP_startPointKernel(MP_PointKernelArgs *args, const MP_KernelInfo &row, int width, int height,
                            const uint16_t *source, uint16_t *dest, MP_Params *params)
{
    if (!source || !dest || !params)
        return -2;
    return MP_beginPointKernel(args, row, width, height, source, dest, params) ? 0 : -1;
}

namespace {

// One process-wide switch, true until MP_SetWidePointLanesAllowed clears it; relaxed order is
// enough because the flag guards no other data.
std::atomic<bool> s_bWidePointLanesAllowed{true};

} // namespace

// True only when the CPU reports AVX2 and the switch is set. The CPU query runs once, on the first
// call, through the function-local static; later calls only read the switch.
bool MP_widePointLanes()
{
    static const bool s_bAvx2 = [] {
        // Makes the CPU feature data available before the query.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return s_bAvx2 && s_bWidePointLanesAllowed.load(std::memory_order_relaxed);
}

// Clearing the switch turns the eight-lane paths off even on AVX2 hardware; setting it cannot turn
// them on without AVX2, since MP_widePointLanes also needs the detection. It takes effect at the
// next call of MP_widePointLanes.
void MP_SetWidePointLanesAllowed(bool allowed)
{
    s_bWidePointLanesAllowed.store(allowed, std::memory_order_relaxed);
}

namespace {

// Unit diagonal that stands in for the direction of a black vector.
constexpr float UNIT_DIAGONAL = 0.57735f;

// ---------------------------------------------------------------------------
// "Sepia Tönung"
// ---------------------------------------------------------------------------

struct SepiaArgs
{
    MP_PointKernelArgs m_Base;
    // MP_calcPixelSepia sets these to the row-1 colour minus its mean plus 1, so the three factors
    // average 1: colour (0.6, 0.5, 0.4) gives (1.1, 1.0, 0.9).
    float m_fTint[3]; // per-channel factor on the luminance
};

// Fills rows y0..y1 of MP_temp_table from the cubic spline of the kernel's curve row; this pass
// runs before the main pass, whose effect looks up its weight by luminance.
void MP_TaskPre1_calcPixelSepia(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<SepiaArgs>(task));
}

// Each channel moves towards the tinted luminance by the curve weight.
void sepiaEffect(const SepiaArgs &a, const MP_Params *params, int, int, const uint16_t *,
                 const float *c, float *e)
{
    // The table index is 65535 times the 0..1 luminance, so a luminance of 0.5 reads near entry
    // 32767.
    const float y = MP_lumOf(params, c[0], c[1], c[2]);
    const float w = MP_temp_table[MP_wrapTableIndex(65535.0f * y)];
    // A weight of 0 leaves the pixel unchanged, 1 replaces it by the tinted luminance: y 0.5, w 1
    // and tint 1.1 give red 0.55.
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + a.m_fTint[i] * y * w;
}

// The same formula per lane on four or eight floats; the Reduced worker receives both
// instantiations next to the scalar effect.
template <typename F>
[[gnu::always_inline]] inline void sepiaLanes(const SepiaArgs &a, const MP_Params *params, const uint16_t *,
                                              const F *c, F *e)
{
    const F y = MP_lumOfLanes(params, c);
    const F w = MP_lookUpLanes(MP_temp_table, MP_wrapTableIndexLanes(65535.0f * y));
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + a.m_fTint[i] * y * w;
}

constexpr TaskFunc MP_Task_calcPixelSepia = MP_Task_pointFull<SepiaArgs, sepiaEffect>;
// The Reduced worker gets the scalar effect, the high-channel writer and the four- and eight-lane
// variants.
constexpr TaskFunc MP_Task_calcPixelSepiaReduced
    = MP_Task_pointReducedLanes<SepiaArgs, sepiaEffect, MP_writeChannelHigh, sepiaLanes<MP_Floats4>,
                                sepiaLanes<MP_Floats8>>;

// ---------------------------------------------------------------------------
// "Negativ"
// ---------------------------------------------------------------------------

struct NegativeArgs
{
    MP_PointKernelArgs m_Base;
};

// Inverts each 0..1 channel: 0.25 becomes 0.75.
void negativeEffect(const NegativeArgs &, const MP_Params *, int, int, const uint16_t *, const float *c,
                    float *e)
{
    for (int i = 0; i < 3; ++i)
        e[i] = 1.0f - c[i];
}

constexpr TaskFunc MP_Task_calcPixelNegative = MP_Task_pointFull<NegativeArgs, negativeEffect>;

// Exact integer inversion; the float path of the full worker may differ by one.
// The channels of a band's rows lie one after the other, so they are inverted
// eight at a time regardless of the pixels they belong to.
void MP_Task_calcPixelNegativeReduced(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    const MP_PointKernelArgs &a = MP_argsOf<NegativeArgs>(task).m_Base;
    // An empty band writes nothing.
    if (task.y1 <= task.y0)
        return;
    // The band covers the contiguous words from the start of row y0 to the start of row y1.
    const size_t first = MP_pixelOffset(0, task.y0, a.m_iWidth);
    const size_t end = MP_pixelOffset(0, task.y1, a.m_iWidth);
    const uint16_t *s = a.m_pSource;
    uint16_t *d = a.m_pDest;
    size_t i = first;
    // Eight words per step, then one at a time: a span of 20 words takes two vector steps for 16
    // and the tail loop for the last 4.
    for (; i + 8 <= end; i += 8) {
        MP_Words8 v;
        // memcpy loads and stores make no alignment demand on s + i or d + i.
        std::memcpy(&v, s + i, sizeof v);
        // Every lane holds at most 65535, so the subtraction is exact and never wraps.
        v = 65535 - v;
        std::memcpy(d + i, &v, sizeof v);
    }
    for (; i < end; ++i)
        d[i] = static_cast<uint16_t>(65535 - s[i]);
}

// ---------------------------------------------------------------------------
// "manueller Weißabgleich"
// ---------------------------------------------------------------------------

struct WhitebalanceArgs
{
    MP_PointKernelArgs m_Base;
    // Both arrays come from whitebalanceFactors with the same row-0 colour.
    float m_fFull[3];    // factors of the full worker
    // The two arrays are used one by each worker, so the two workers are not interchangeable.
    float m_fReduced[3]; // factors of the Reduced worker (mean by 0.33333)
};

// (a - w)^2 per channel around a = mean + 1.
void whitebalanceFactors(const float *w, float mean, float *k)
{
    // Each factor is (mean + 1 - w)^2: colour (0.6, 0.5, 0.4) gives mean 0.5, a 1.5 and factors
    // (0.81, 1.0, 1.21), so a channel above the mean is lowered; an equal-channel colour gives 1
    // for all three.
    const float a = mean + 1.0f;
    for (int i = 0; i < 3; ++i)
        k[i] = (a - w[i]) * (a - w[i]);
}

// Each channel times its factor; the workers differ only in their factors.
template <float (WhitebalanceArgs::*Factors)[3]>
void whitebalanceEffect(const WhitebalanceArgs &a, const MP_Params *, int, int, const uint16_t *,
                        const float *c, float *e)
{
    // The member-pointer argument picks the factor array; nothing else differs between the two
    // workers.
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (a.*Factors)[i];
}

constexpr TaskFunc MP_Task_calcPixelWhitebalance
    = MP_Task_pointFull<WhitebalanceArgs, whitebalanceEffect<&WhitebalanceArgs::m_fFull>>;
constexpr TaskFunc MP_Task_calcPixelWhitebalanceReduced
    = MP_Task_pointReduced<WhitebalanceArgs, whitebalanceEffect<&WhitebalanceArgs::m_fReduced>,
                           MP_writeChannel>;

// ---------------------------------------------------------------------------
// "Farbton hinzumischen"
// ---------------------------------------------------------------------------

struct ColorMixArgs
{
    MP_PointKernelArgs m_Base;
    // Set from slider row 0; the colour comes from colour row 1.
    float m_fStrength;
    float m_fColor[3];
};

// Direction of u (1 / root of |u|^2 multiplied in), the unit diagonal for 0.
void normalised(const float *u, float *n)
{
    // q fails the test when all components are 0 or when it is NaN; both cases take the diagonal.
    const float q = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    if (q > 0.0f) {
        // u = (3, 0, 4) gives q 25, inv 0.2 and n = (0.6, 0, 0.8).
        const float inv = 1.0f / std::sqrt(q);
        for (int i = 0; i < 3; ++i)
            n[i] = u[i] * inv;
    } else {
        // Three components of 0.57735 give a vector of length about 1.
        n[0] = n[1] = n[2] = UNIT_DIAGONAL;
    }
}

// One mixing stage: the direction of base + colour at the luminance of base,
// mixed with the pixel's own colour by the strength.
void colorMixStage(const ColorMixArgs &a, const MP_Params *params, const float *base,
                   const float *pixel, float *out)
{
    // The direction comes from the base plus the colour; lambda rescales it so that its luminance
    // matches the base's luminance times the strength, and the 0.001 keeps the division finite
    // when the direction has zero luminance.
    const float u[3] = {base[0] + a.m_fColor[0], base[1] + a.m_fColor[1], base[2] + a.m_fColor[2]};
    float n[3];
    normalised(u, n);
    const float lambda = MP_lumOf(params, base[0], base[1], base[2])
                         / (MP_lumOf(params, n[0], n[1], n[2]) + 0.001f) * a.m_fStrength;
    // Strength 0 gives lambda 0 and returns the pixel unchanged; strength 1 returns only the
    // rescaled direction.
    const float rest = 1.0f - a.m_fStrength;
    for (int i = 0; i < 3; ++i)
        out[i] = n[i] * lambda + pixel[i] * rest;
}

// The second stage mixes with the pixel's own colour again, not with the first.
void colorMixEffect(const ColorMixArgs &a, const MP_Params *params, int, int, const uint16_t *,
                    const float *c, float *e)
{
    // The first stage uses the pixel as both base and own colour.
    float p[3];
    colorMixStage(a, params, c, c, p);
    // The second stage takes the first result as base but mixes with the original pixel.
    colorMixStage(a, params, p, c, e);
}

// The same stage and effect in lanes.
template <typename F>
[[gnu::always_inline]] inline void colorMixStageLanes(const ColorMixArgs &a, const MP_Params *params, const F *base,
                                                      const F *pixel, F *out)
{
    const F u[3] = {base[0] + a.m_fColor[0], base[1] + a.m_fColor[1], base[2] + a.m_fColor[2]};
    const F q = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    // Lanes with a positive q keep their own direction; the others take the diagonal below.
    const MP_IntsOf<F> positive = q > 0.0f;
    // Every lane is computed, so lanes without a positive q get 1 under the root, which keeps inv
    // finite; their result is then replaced by the diagonal.
    const F inv = 1.0f / MP_sqrtLanes(positive ? q : MP_lanesOf<F>(1.0f));
    F n[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        n[i] = positive ? u[i] * inv : MP_lanesOf<F>(UNIT_DIAGONAL);
    const F lambda = MP_lumOfLanes(params, base) / (MP_lumOfLanes(params, n) + 0.001f) * a.m_fStrength;
    // A plain float, broadcast across the lanes in the sum below.
    const float rest = 1.0f - a.m_fStrength;
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        out[i] = n[i] * lambda + pixel[i] * rest;
}

template <typename F>
[[gnu::always_inline]] inline void colorMixLanes(const ColorMixArgs &a, const MP_Params *params, const uint16_t *,
                                                 const F *c, F *e)
{
    F p[3];
    colorMixStageLanes(a, params, c, c, p);
    colorMixStageLanes(a, params, p, c, e);
}

constexpr TaskFunc MP_Task_calcPixelColorMix = MP_Task_pointFull<ColorMixArgs, colorMixEffect>;
// Two groups of lanes a step, their first stages before their second ones:
// the two chains of square roots and divisions overlap.
template <typename F>
[[gnu::always_inline]] inline void colorMixReducedPairs(const TaskFuncParams &task)
{
    const ColorMixArgs &a = MP_argsOf<ColorMixArgs>(task);
    const MP_PointKernelArgs &b = a.m_Base;
    constexpr int N = MP_laneCount<F>;
    typedef MP_IntsOf<F> I;
    // Each row is handled on its own: pairs of lane groups first, then single pixels.
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = b.m_pSource + MP_pixelOffset(0, y, b.m_iWidth);
        uint16_t *d = b.m_pDest + MP_pixelOffset(0, y, b.m_iWidth);
        int x = 0;
        // A step covers 2N pixels, i.e. 6N words of three channels; with N = 8 and a width of 100,
        // six steps cover 96 pixels and the tail loop the last 4.
        for (; x + 2 * N <= b.m_iWidth; x += 2 * N, s += 6 * N, d += 6 * N) {
            I inA[3], inB[3];
            MP_loadRgbLanes(s, inA);
            MP_loadRgbLanes(s + 3 * N, inB);
            F cA[3], cB[3];
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i) {
                cA[i] = MP_readChannelLanes(inA[i]);
                cB[i] = MP_readChannelLanes(inB[i]);
            }
            F pA[3], pB[3], eA[3], eB[3];
            // Both first stages come before both second stages, since each second stage needs its
            // own first result.
            colorMixStageLanes(a, task.params, cA, cA, pA);
            colorMixStageLanes(a, task.params, cB, cB, pB);
            colorMixStageLanes(a, task.params, pA, cA, eA);
            colorMixStageLanes(a, task.params, pB, cB, eB);
            I outA[3], outB[3];
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i) {
                outA[i] = MP_writeChannelLanes(eA[i]);
                outB[i] = MP_writeChannelLanes(eB[i]);
            }
            MP_storeRgbLanes(d, outA);
            MP_storeRgbLanes(d + 3 * N, outB);
        }
        // The tail pixels go through the scalar colorMixEffect with the same writer, so they get
        // the same formula as the lanes.
        for (; x < b.m_iWidth; ++x, s += 3, d += 3)
            MP_pointReducedPixel<ColorMixArgs, colorMixEffect, MP_writeChannel>(a, task.params, x, y, s, d);
    }
}

// Built from the four-lane and the eight-lane pair loop.
constexpr TaskFunc MP_Task_calcPixelColorMixReduced
    = MP_Task_chooseLanes<colorMixReducedPairs<MP_Floats4>, colorMixReducedPairs<MP_Floats8>>;

// ---------------------------------------------------------------------------
// "graue Tinte"
// ---------------------------------------------------------------------------

struct ColorTintArgs
{
    MP_PointKernelArgs m_Base;
    // Set from slider row 0.
    float m_fBleach;
};

void MP_TaskPre1_calcPixelColorTint(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<ColorTintArgs>(task));
}

// The pixel bleached towards white by t, applied by the weight of its luminance.
void colorTintEffect(const ColorTintArgs &a, const MP_Params *params, int, int, const uint16_t *,
                     const float *c, float *e)
{
    const float t = a.m_fBleach;
    // The pixel bleached by t is c * (1 - t) + t: c 0.4 and t 0.5 give 0.7; a weight of 0.5 then
    // yields 0.55.
    const float w = MP_temp_table[MP_wrapTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2]))];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + (c[i] * (1.0f - t) + t) * w;
}

constexpr TaskFunc MP_Task_calcPixelColorTint = MP_Task_pointFull<ColorTintArgs, colorTintEffect>;

// The same on the raw 16-bit values as floats.
template <typename F>
[[gnu::always_inline]] inline void colorTintReduced(const TaskFuncParams &task)
{
    const ColorTintArgs &a = MP_argsOf<ColorTintArgs>(task);
    // Works on the raw 0..65535 values, so white is 65535 and the table is indexed by the raw
    // luminance without the 65535 factor.
    const float t = a.m_fBleach;
    MP_runPointReducedLanes<F>(
        task, a.m_Base,
        [&](const uint16_t *, const MP_IntsOf<F> *in, MP_IntsOf<F> *out) __attribute__((always_inline)) {
            const F c[3] = {__builtin_convertvector(in[0], F), __builtin_convertvector(in[1], F),
                            __builtin_convertvector(in[2], F)};
            const F w = MP_lookUpLanes(MP_temp_table, MP_wrapTableIndexLanes(MP_lumOfLanes(task.params, c)));
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i)
                out[i] = MP_truncIndexLanes(c[i] * (1.0f - w) + (c[i] * (1.0f - t) + 65535.0f * t) * w);
        },
        [&](int, int, const uint16_t *s, uint16_t *d) {
            const float c[3] = {(float)s[0], (float)s[1], (float)s[2]};
            const float w = MP_temp_table[MP_wrapTableIndex(MP_lumOf(task.params, c[0], c[1], c[2]))];
            for (int i = 0; i < 3; ++i)
                d[i] = static_cast<uint16_t>(
                    MP_truncIndex(c[i] * (1.0f - w) + (c[i] * (1.0f - t) + 65535.0f * t) * w));
        });
}

constexpr TaskFunc MP_Task_calcPixelColorTintReduced
    = MP_Task_chooseLanes<colorTintReduced<MP_Floats4>, colorTintReduced<MP_Floats8>>;

// ---------------------------------------------------------------------------
// "Rote Augen"
// ---------------------------------------------------------------------------

struct RedEyesArgs
{
    MP_PointKernelArgs m_Base;
    float m_fThreshold;
};

// Red pulled towards the mean of green and blue where it exceeds that mean by
// more than the threshold; works on 0..1 and on raw 16-bit values alike.
inline float redEyesRed(float r, float g, float b, float threshold)
{
    // A mean of 0 or NaN becomes 0.001, so the ratio below stays finite.
    float m = 0.5f * (g + b);
    if (!(m > 0.0f))
        m = 0.001f;
    // The ratio does not depend on scale, which lets the function take 0..1 and raw values alike.
    const float v = r / m;
    if (!(v > threshold))
        return r;
    // The pull grows by 0.75 per unit of ratio above the threshold and is capped at 1: r 0.8 and g
    // = b = 0.2 give ratio 4; threshold 3.5 gives w 0.375 and red 0.575, threshold 2 gives w 1 and
    // red 0.2.
    float w = (v - threshold) * 0.75f;
    if (w > 1.0f)
        w = 1.0f;
    return (1.0f - w) * r + w * (g + b) * 0.5f;
}

void redEyesEffect(const RedEyesArgs &a, const MP_Params *, int, int, const uint16_t *, const float *c,
                   float *e)
{
    e[0] = redEyesRed(c[0], c[1], c[2], a.m_fThreshold);
    // Only red changes; green and blue pass through.
    e[1] = c[1];
    e[2] = c[2];
}

constexpr TaskFunc MP_Task_calcPixelRedEyes = MP_Task_pointFull<RedEyesArgs, redEyesEffect>;

void MP_Task_calcPixelRedEyesReduced(TaskFuncParams task)
{
    const RedEyesArgs &a = MP_argsOf<RedEyesArgs>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&](int, int, const uint16_t *s, uint16_t *d) {
        // Red is computed from the source before any store, so the pixel's stores cannot change
        // its inputs even where d and s coincide.
        const float r = redEyesRed((float)s[0], (float)s[1], (float)s[2], a.m_fThreshold);
        d[1] = s[1];
        d[2] = s[2];
        d[0] = static_cast<uint16_t>(MP_truncIndex(r));
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelSepia(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t, int32_t, MP_Params *params)
{
    // Each entry zero-fills its argument block, lets MP_beginPointKernel fill the shared part and
    // returns -1 if that fails; otherwise MP_finishPointKernel runs the listed table passes and
    // the chosen worker and its result is returned.
    SepiaArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelSepia>(), width, height, source, dest,
                             params))
        return -1;
    float c[3];
    MP_getRowColour(params, 1, c);
    // Colour (0.6, 0.5, 0.4) gives mean 0.5 and tint (1.1, 1.0, 0.9).
    const float mean = (c[0] + c[1] + c[2]) / 3.0f;
    for (int i = 0; i < 3; ++i)
        a.m_fTint[i] = (c[i] - mean) + 1.0f;
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelSepia}, MP_Task_calcPixelSepia,
                                MP_Task_calcPixelSepiaReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelNegative(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t, int32_t, MP_Params *params)
{
    NegativeArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelNegative>(), width, height, source,
                             dest, params))
        return -1;
    // No table pass: the negative reads no curve.
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelNegative,
                                MP_Task_calcPixelNegativeReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelWhitebalance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    WhitebalanceArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelWhitebalance>(), width, height, source,
                             dest, params))
        return -1;
    float w[3];
    MP_getRowColour(params, 0, w);
    // Colour (0.6, 0.5, 0.4) gives the full factors (0.81, 1.0, 1.21).
    whitebalanceFactors(w, (w[0] + w[1] + w[2]) / 3.0f, a.m_fFull);
    // The Reduced worker has always weighed the mean by 0.33333, not 1/3.
    whitebalanceFactors(w, (w[0] + w[1] + w[2]) * 0.33333f, a.m_fReduced);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelWhitebalance,
                                MP_Task_calcPixelWhitebalanceReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelColorMix(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t, int32_t, MP_Params *params)
{
    ColorMixArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorMix>(), width, height, source,
                             dest, params))
        return -1;
    // Strength 0 leaves each pixel unchanged, 1 replaces it by the mixed direction.
    a.m_fStrength = MP_getSliderValue(params, 0);
    MP_getRowColour(params, 1, a.m_fColor);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelColorMix,
                                MP_Task_calcPixelColorMixReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelColorTint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    ColorTintArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorTint>(), width, height, source,
                             dest, params))
        return -1;
    // Bleach 0 leaves every pixel as it is; bleach 1 with a weight of 1 turns it white.
    a.m_fBleach = MP_getSliderValue(params, 0);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelColorTint},
                                MP_Task_calcPixelColorTint, MP_Task_calcPixelColorTintReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelRedEyes(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t, int32_t, MP_Params *params)
{
    RedEyesArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelRedEyes>(), width, height, source,
                             dest, params))
        return -1;
    // The slider runs the threshold from 5 down to 0: slider 0.6 gives 2, so red is pulled once it
    // exceeds twice the mean of green and blue; at slider 1 any positive red is pulled by 0.75
    // times its ratio.
    a.m_fThreshold = (1.0f - MP_getSliderValue(params, 0)) * 5.0f;
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelRedEyes,
                                MP_Task_calcPixelRedEyesReduced, MP_ProgressEvery::EighthBlock);
}

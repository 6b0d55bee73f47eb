// Bilateral operators beside tone mapping: the edge enhancers
// ("Kantenverstärker", "Farbton Kantenverstärker"), the bilateral denoiser
// and sky smoothing. Each weighs the samples of the tone-mapping walk by
// their distance (localexp) and by how little their luminance differs from
// the pixel's, and works the weighted sums into the pixel.
//
// Enhance reads only the luminance map and the pixel's own colour, so it
// writes in place. ColorEnhance takes its neighbours' colours from a copy of
// the input taken before the main pass, so no band sees another band's
// output. The denoisers render into an output copy that replaces the picture
// at the end.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernels/tonecompression.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int ROW_MACRO = 1;     // Enhance, ColorEnhance
constexpr int ROW_MICRO = 2;     // Enhance, ColorEnhance
constexpr int ROW_HUE = 3;       // ColorEnhance
constexpr int ROW_SHARPNESS = 1; // DeNoiseVariance, SkySmooth
constexpr int ROW_SKY = 2;       // SkySmooth

// Exponent of the hue and sky-colour match curves.
constexpr float MATCH_EXPONENT = 24.0f;
// Offset of the denoisers' range factor 1 / (x + 0.05).
constexpr float DENOISE_RANGE_OFFSET = 0.05f;
// The weight sum ColorEnhance starts from, so that an empty neighbourhood
// divides by it and gives detail 0.
constexpr double COLOR_ENHANCE_WEIGHT_START = 0.0001;

struct BilateralArgs
{
    MP_PointKernelArgs m_Base;
    MP_NeighbourhoodWalk m_Walk;
    const uint16_t *m_pMap = nullptr;     // 16-bit luminance map (the enhancers)
    const uint16_t *m_pColours = nullptr; // neighbour colours: the input copy or the source
    MP_LuminanceWeights14 m_Weights;      // neighbour luminance from colours (the denoisers)
    float m_fMacro = 0.0f;
    float m_fMicro = 0.0f;
    float m_fExponent = 0.0f;             // exponent of the response table
    MP_float3 m_Direction{0.0f, 0.0f, 0.0f}; // the hue or sky colour, normalised
};

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

inline float tableValue(int i)
{
    return (float)i * MP_INV65535;
}

void fillReciprocal(float *table, int first, int end, float offset)
{
    for (int i = first; i < end; ++i)
        table[i] = 1.0f / (tableValue(i) + offset);
}

void fillPower(float *table, int first, int end, float exponent)
{
    for (int i = first; i < end; ++i)
        table[i] = powf(tableValue(i), exponent);
}

void fillMaskCurve(const TaskFuncParams &task, float *table)
{
    MP_cubicSplineTableRow(task.y0, task.y1, table, MP_curveRowOf<BilateralArgs>(task));
}

void MP_TaskPre1_calcPixelEnhance(TaskFuncParams task)
{
    fillReciprocal(MP_temp_table, task.y0, task.y1, MP_EPSILON);
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp2_table[i] = std::sqrt(tableValue(i));
    fillMaskCurve(task, MP_temp3_table);
}

void MP_TaskPre1_calcPixelColorEnhance(TaskFuncParams task)
{
    fillPower(MP_temp_table, task.y0, task.y1, MP_argsOf<BilateralArgs>(task).m_fExponent);
    fillPower(MP_temp2_table, task.y0, task.y1, MATCH_EXPONENT);
    fillReciprocal(MP_temp3_table, task.y0, task.y1, MP_EPSILON);
}

void MP_TaskPre1_calcPixelDeNoiseVariance(TaskFuncParams task)
{
    fillPower(MP_temp_table, task.y0, task.y1, MP_argsOf<BilateralArgs>(task).m_fExponent);
    fillMaskCurve(task, MP_temp2_table);
    fillReciprocal(MP_temp3_table, task.y0, task.y1, DENOISE_RANGE_OFFSET);
}

void MP_TaskPre1_calcPixelSkySmooth(TaskFuncParams task)
{
    fillPower(MP_temp_table, task.y0, task.y1, MP_argsOf<BilateralArgs>(task).m_fExponent);
    fillPower(MP_temp2_table, task.y0, task.y1, MATCH_EXPONENT);
    fillReciprocal(MP_temp3_table, task.y0, task.y1, DENOISE_RANGE_OFFSET);
}

// ---------------------------------------------------------------------------
// Neighbourhood sums
// ---------------------------------------------------------------------------

// W: the weights; T: the weighted response to the luminance difference,
// signed by the difference's sign (0 counts as +) where asked; colour: the
// weighted 16-bit colours.
struct BilateralSums
{
    double W = 0.0;
    double T = 0.0;
    double colour[3] = {0.0, 0.0, 0.0};
};

enum class SampleLuminance
{
    Map,    // from the luminance map
    Colour, // from the sample's colour, 14-bit weights
};

// The walk around (x, y) for a pixel of luminance L: each sample weighs
// localexp x range[|d|], d = L - its luminance.
template <SampleLuminance Lum, bool Signed, bool Colours>
BilateralSums gatherBilateral(const BilateralArgs &a, int x, int y, int L, const float *range,
                              const float *response)
{
    double W = 0.0, T = 0.0, red = 0.0, green = 0.0, blue = 0.0;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
        int Ls;
        if constexpr (Lum == SampleLuminance::Map)
            Ls = a.m_pMap[index];
        else
            Ls = MP_luminance14(a.m_pColours + 3 * index, a.m_Weights);
        const int d = L - Ls;
        const int ad = std::min(d < 0 ? -d : d, MP_TABLE_SIZE - 1);
        const float w = localexp[MP_LOCALEXP_CENTER + ky][MP_LOCALEXP_CENTER + kx] * range[ad];
        W += w;
        if constexpr (Signed)
            T += (d >= 0 ? w : -w) * response[ad];
        else
            T += w * response[ad];
        if constexpr (Colours) {
            const uint16_t *rgb = a.m_pColours + 3 * index;
            red += (double)rgb[0] * w;
            green += (double)rgb[1] * w;
            blue += (double)rgb[2] * w;
        }
    });
    BilateralSums s;
    s.W = W;
    s.T = T;
    s.colour[0] = red;
    s.colour[1] = green;
    s.colour[2] = blue;
    return s;
}

inline float lengthOf(MP_float3 c)
{
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
}

// Σ|a - b| over the channels: how far two directions of colour lie apart.
inline float directionDistance(MP_float3 a, MP_float3 b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

// The weighted mean colour of the sums, 0..1 units, for the weight sum W.
inline MP_float3 meanColour(const BilateralSums &s, double W)
{
    const double inv = 1.0 / (65535.0 * W);
    return {(float)(s.colour[0] * inv), (float)(s.colour[1] * inv), (float)(s.colour[2] * inv)};
}

inline void keep(const float *c, float *e)
{
    e[0] = c[0];
    e[1] = c[1];
    e[2] = c[2];
}

// ---------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------

// Each operator is its sums (luminance source, signed response, colours,
// range and response tables) and what it makes of them for a pixel of 0..1
// channels c and luminance value L.

// Local contrast by the signed square-root detail of the neighbourhood.
struct EnhanceOp
{
    static constexpr SampleLuminance kLum = SampleLuminance::Map;
    static constexpr bool kSigned = true;
    static constexpr bool kColours = false;
    static const float *range() { return MP_temp_table; }
    static const float *response() { return MP_temp2_table; }

    static void finish(const BilateralArgs &a, const float *c, int L, const BilateralSums &s, float *e)
    {
        // No sample (a picture narrower than the loop step): the source colour.
        if (!(s.W > 0.0)) {
            keep(c, e);
            return;
        }
        const float t = (float)(s.T / s.W);
        const float n = 1.0f / (lengthOf({c[0], c[1], c[2]}) + MP_EPSILON);
        const float G = mp_tonemapping_detail::detailGain(n, t, a.m_fMicro);
        const float F = (1.0f - a.m_fMacro) + a.m_fMacro * G;
        const float v = MP_temp3_table[L & 0xFFFF];
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * (1.0f - v) + c[i] * F * v;
    }
};

// The same detail gain (power response) where the neighbourhood's mean
// colour points the way of the chosen hue.
struct ColorEnhanceOp
{
    static constexpr SampleLuminance kLum = SampleLuminance::Map;
    static constexpr bool kSigned = true;
    static constexpr bool kColours = true;
    static const float *range() { return MP_temp3_table; }
    static const float *response() { return MP_temp_table; }

    static void finish(const BilateralArgs &a, const float *c, int, const BilateralSums &s, float *e)
    {
        const double S = s.W + COLOR_ENHANCE_WEIGHT_START;
        const float f = (float)(s.T / S);
        const MP_float3 m = meanColour(s, S);
        const float mInv = 1.0f / (lengthOf(m) + MP_EPSILON);
        const float delta = directionDistance(a.m_Direction, {m.x * mInv, m.y * mInv, m.z * mInv});
        const float km = MP_temp2_table[MP_tableIndex(1.0f - 0.333333f * delta)];
        const float o = a.m_fMicro;
        const float X = lengthOf({c[0], c[1], c[2]});
        const float G = o * (1.0f + MP_TM_MIKRO_MUL * f / (X + MP_EPSILON)) + (1.0f - o) * (1.0f + f);
        const float g = 1.0f - km + km * G;
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * g;
    }
};

// The sums of the denoisers: range 1 / (x + 0.05), response the powered
// difference, luminance and colour from the source.
struct DenoiseSums
{
    static constexpr SampleLuminance kLum = SampleLuminance::Colour;
    static constexpr bool kSigned = false;
    static constexpr bool kColours = true;
    static const float *range() { return MP_temp3_table; }
    static const float *response() { return MP_temp_table; }
};

// The pixel mixed with the weighted mean by the mean powered difference K:
// edges keep their contrast, flat areas take the mean.
struct VarianceOp : DenoiseSums
{
    static void finish(const BilateralArgs &, const float *c, int L, const BilateralSums &s, float *e)
    {
        if (!(s.W > 0.0)) {
            keep(c, e);
            return;
        }
        const float K = (float)(s.T / s.W);
        const MP_float3 m = meanColour(s, s.W);
        const float mean[3] = {m.x, m.y, m.z};
        const float v = MP_temp2_table[L & 0xFFFF];
        for (int i = 0; i < 3; ++i) {
            const float ce = c[i] * K + mean[i] * (1.0f - K);
            e[i] = c[i] * (1.0f - v) + ce * v;
        }
    }
};

// The same smoothing where the neighbourhood's colour points the way of the
// sky colour.
struct SkySmoothOp : DenoiseSums
{
    static void finish(const BilateralArgs &a, const float *c, int, const BilateralSums &s, float *e)
    {
        if (!(s.W > 0.0)) {
            keep(c, e);
            return;
        }
        const float contrast = (float)(s.T / s.W);
        const MP_float3 mean = meanColour(s, s.W);
        const MP_float3 u = MP_normalize({(float)s.colour[0] + MP_EPSILON, (float)s.colour[1] + MP_EPSILON,
                                          (float)s.colour[2] + MP_EPSILON});
        const float delta = directionDistance(a.m_Direction, u);
        const float o = MP_temp2_table[MP_tableIndex(1.0f - 0.33333f * delta)];
        const float m[3] = {(1.0f - contrast) * mean.x, (1.0f - contrast) * mean.y, (1.0f - contrast) * mean.z};
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * (1.0f - o) + o * (contrast * c[i] + m[i]);
    }
};

// One pixel: its luminance value, the walk, the operator's finish.
template <class Op>
void bilateralEffect(const BilateralArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                     const float *c, float *e)
{
    const int L = MP_luminanceValue(MP_lumOf(params, c));
    const BilateralSums s = gatherBilateral<Op::kLum, Op::kSigned, Op::kColours>(a, x, y, L, Op::range(),
                                                                                   Op::response());
    Op::finish(a, c, L, s, e);
}

// ---------------------------------------------------------------------------
// Lanes
// ---------------------------------------------------------------------------

// Neighbouring pixels of the interior columns four to a vector: each lane adds
// its samples in gatherBilateral's order, in the same precision, so the sums
// are the same bits. Compiled for AVX2 and for the base instruction set and
// chosen by MP_WideVectorsInUse (no fused multiply-add either way). The
// helpers are always inlined, so the calling convention of 32-byte vectors
// without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Doubles4 __attribute__((vector_size(32)));
typedef unsigned Uints4 __attribute__((vector_size(16)));

// MP_luminance14 of four pixels: three weights of at most 16384 times values
// of at most 65535 stay below 2^32, so unsigned 32-bit lanes hold the sum.
[[gnu::always_inline]] inline MP_Ints4 luminance14Lanes(const MP_Ints4 *rgb, const MP_LuminanceWeights14 &w)
{
    const Uints4 sum
        = (unsigned)w.m_iG * (Uints4)rgb[1] + (unsigned)w.m_iR * (Uints4)rgb[0] + (unsigned)w.m_iB * (Uints4)rgb[2];
    const Uints4 lum = sum >> 14;
    return (MP_Ints4)(lum > 65535u ? Uints4{} + 65535u : lum);
}

// Groups of four pixels per step. Without colours two groups: their sums
// are independent, so the additions of one overlap with the other's; with
// colours one (ten sums of two groups would not stay in registers).
template <class Op>
constexpr int kGroups = Op::kColours ? 1 : 2;
template <class Op>
constexpr int kStepPixels = 4 * kGroups<Op>;

template <class Op>
[[gnu::always_inline]] inline void gatherLanes(const BilateralArgs &a, int x, int y, const int *li,
                                               BilateralSums *out)
{
    constexpr int kGroupCount = kGroups<Op>;
    MP_Ints4 L[kGroupCount];
    for (int g = 0; g < kGroupCount; ++g)
        L[g] = MP_Ints4{li[4 * g], li[4 * g + 1], li[4 * g + 2], li[4 * g + 3]};
    const float *range = Op::range();
    const float *response = Op::response();
    Doubles4 W[kGroupCount]{}, T[kGroupCount]{}, red[kGroupCount]{}, green[kGroupCount]{}, blue[kGroupCount]{};
    MP_walkInteriorRows(a.m_Walk, x, y, [&](int ky, int kxFirst, int kxLast, int step, int64_t rowIndex)
                                            __attribute__((always_inline)) {
        const float *spatial = localexp[MP_LOCALEXP_CENTER + ky] + MP_LOCALEXP_CENTER;
        for (int kx = kxFirst; kx <= kxLast; kx += step) {
            // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 2
            for (int g = 0; g < kGroupCount; ++g) {
                const int64_t index = rowIndex + kx + 4 * g;
                MP_Ints4 rgb[3];
                if constexpr (Op::kColours)
                    MP_loadRgbLanes(a.m_pColours + 3 * index, rgb);
                MP_Ints4 Ls;
                if constexpr (Op::kLum == SampleLuminance::Map) {
                    MP_Words4 words;
                    std::memcpy(&words, a.m_pMap + index, sizeof words);
                    Ls = __builtin_convertvector(words, MP_Ints4);
                } else {
                    Ls = luminance14Lanes(rgb, a.m_Weights);
                }
                const MP_Ints4 d = L[g] - Ls;
                MP_Ints4 ad = d < 0 ? -d : d;
                ad = ad > MP_TABLE_SIZE - 1 ? MP_Ints4{} + (MP_TABLE_SIZE - 1) : ad;
                const MP_Floats4 w = spatial[kx] * MP_lookUpLanes(range, ad);
                const Doubles4 wd = __builtin_convertvector(w, Doubles4);
                W[g] += wd;
                if constexpr (Op::kSigned)
                    T[g] += __builtin_convertvector((d >= 0 ? w : -w) * MP_lookUpLanes(response, ad), Doubles4);
                else
                    T[g] += __builtin_convertvector(w * MP_lookUpLanes(response, ad), Doubles4);
                if constexpr (Op::kColours) {
                    red[g] += __builtin_convertvector(rgb[0], Doubles4) * wd;
                    green[g] += __builtin_convertvector(rgb[1], Doubles4) * wd;
                    blue[g] += __builtin_convertvector(rgb[2], Doubles4) * wd;
                }
            }
        }
    });
    for (int g = 0; g < kGroupCount; ++g) {
        for (int j = 0; j < 4; ++j) {
            BilateralSums &o = out[4 * g + j];
            o.W = W[g][j];
            o.T = T[g][j];
            o.colour[0] = red[g][j];
            o.colour[1] = green[g][j];
            o.colour[2] = blue[g][j];
        }
    }
}

template <class Op>
__attribute__((target("avx2"))) void gatherLanesWide(const BilateralArgs &a, int x, int y, const int *li,
                                                     BilateralSums *out)
{
    gatherLanes<Op>(a, x, y, li, out);
}

template <class Op>
void gatherLanesBase(const BilateralArgs &a, int x, int y, const int *li, BilateralSums *out)
{
    gatherLanes<Op>(a, x, y, li, out);
}

// The Reduced worker: the pixels whose windows lie inside the picture eight at
// a time, the others one by one.
template <class Op>
void bilateralReducedLanes(TaskFuncParams task)
{
    const BilateralArgs &a = MP_argsOf<BilateralArgs>(task);
    const MP_Params *params = task.params;
    const MP_WalkInterior interior = MP_walkInteriorColumns(a.m_Walk);
    const auto gather = MP_WideVectorsInUse() ? gatherLanesWide<Op> : gatherLanesBase<Op>;
    const int w = a.m_Base.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *row = a.m_Base.m_pSource + MP_pixelOffset(0, y, w);
        uint16_t *out = a.m_Base.m_pDest + MP_pixelOffset(0, y, w);
        int x = 0;
        while (x < w) {
            if (x >= interior.m_iFirst && x + kStepPixels<Op> <= interior.m_iEnd) {
                float c[kStepPixels<Op>][3];
                int L[kStepPixels<Op>];
                for (int j = 0; j < kStepPixels<Op>; ++j) {
                    const uint16_t *s = row + 3 * (x + j);
                    for (int i = 0; i < 3; ++i)
                        c[j][i] = MP_readChannel(s[i]);
                    L[j] = MP_luminanceValue(MP_lumOf(params, c[j]));
                }
                BilateralSums sums[kStepPixels<Op>];
                gather(a, x, y, L, sums);
                for (int j = 0; j < kStepPixels<Op>; ++j) {
                    float e[3];
                    Op::finish(a, c[j], L[j], sums[j], e);
                    MP_writePixel(out + 3 * (x + j), e);
                }
                x += kStepPixels<Op>;
                continue;
            }
            const uint16_t *s = row + 3 * x;
            const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float e[3];
            bilateralEffect<Op>(a, params, x, y, s, c, e);
            MP_writePixel(out + 3 * x, e);
            ++x;
        }
    }
}

constexpr TaskFunc MP_Task_calcPixelEnhance = MP_Task_pointFull<BilateralArgs, bilateralEffect<EnhanceOp>>;
constexpr TaskFunc MP_Task_calcPixelEnhanceReduced = bilateralReducedLanes<EnhanceOp>;
constexpr TaskFunc MP_Task_calcPixelColorEnhance = MP_Task_pointFull<BilateralArgs, bilateralEffect<ColorEnhanceOp>>;
constexpr TaskFunc MP_Task_calcPixelColorEnhanceReduced = bilateralReducedLanes<ColorEnhanceOp>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseVariance = MP_Task_pointFull<BilateralArgs, bilateralEffect<VarianceOp>>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseVarianceReduced = bilateralReducedLanes<VarianceOp>;
constexpr TaskFunc MP_Task_calcPixelSkySmooth = MP_Task_pointFull<BilateralArgs, bilateralEffect<SkySmoothOp>>;
constexpr TaskFunc MP_Task_calcPixelSkySmoothReduced = bilateralReducedLanes<SkySmoothOp>;

// ---------------------------------------------------------------------------
// Entry steps
// ---------------------------------------------------------------------------

// A colour row normalised after 0.001 is added to each channel.
MP_float3 rowDirection(const MP_Params *params, int row)
{
    float rgb[3];
    MP_getRowColour(params, row, rgb);
    return MP_normalize({rgb[0] + MP_EPSILON, rgb[1] + MP_EPSILON, rgb[2] + MP_EPSILON});
}

// The enhancers: the luminance map in the scratch buffer (followed by a copy
// of the input when the workers read neighbour colours), the masks, the map,
// the weights out to the footprint, the tables and the main pass in place.
template <typename Fill>
int32_t runEnhancer(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                    uint16_t *dest, MP_Params *params, bool copyInput, Fill &&fill, TaskFunc tables,
                    TaskFunc full, TaskFunc reduced)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_EH_KERNELSIZE, params);
    const int mapBytes = 2;
    uint16_t *scratch = MP_getScratchPicture(width, height, copyInput ? mapBytes + MP_RGB16_BYTES : mapBytes);
    if (!scratch)
        return -1;
    BilateralArgs a;
    if (!MP_beginPointKernel(&a.m_Base, row, width, height, source, dest, params))
        return -1;
    a.m_pMap = scratch;
    if (copyInput) {
        uint16_t *copy = scratch + MP_pictureBytes(width, height, mapBytes) / 2;
        std::memcpy(copy, source, (size_t)MP_pictureBytes(width, height, MP_RGB16_BYTES));
        a.m_pColours = copy;
    }
    a.m_Walk = MP_makeNeighbourhoodWalk(width, height, radius.m_iRadius, radius.m_iLoopstep, params);
    fill(a);
    MP_calcLuminanceMap(width, height, source, scratch, params);
    const CKernelFrame frame(width, height, params, &a);
    frame.fillGaussWeights(radius.m_iRadius, radius.m_fWeightScale, MP_WeightColumns::FootprintFormula);
    return MP_finishPointKernel(a, params, {tables}, full, reduced, MP_ProgressEvery::Block);
}

// The denoisers: the output copy, the masks, the weights out to the
// footprint, the tables, the main pass into the copy, the copy back (not
// after a cancel request, which leaves rows of the copy unwritten).
template <typename Fill>
int32_t runBilateralDenoiser(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                             uint16_t *dest, MP_Params *params, int radius, int loopstep, Fill &&fill,
                             TaskFunc tables, TaskFunc full, TaskFunc reduced)
{
    uint16_t *copy = MP_getScratchPicture(width, height, MP_RGB16_BYTES);
    if (!copy)
        return -1;
    BilateralArgs a;
    if (!MP_beginPointKernel(&a.m_Base, row, width, height, source, copy, params))
        return -1;
    a.m_pColours = source;
    a.m_Weights = MP_getLuminanceWeights14(params);
    a.m_Walk = MP_makeNeighbourhoodWalk(width, height, radius, loopstep, params);
    fill(a);
    const CKernelFrame frame(width, height, params, &a);
    const float scale = 65535.0f / (float)(radius * 2 * radius);
    frame.fillGaussWeights(radius, scale, MP_WeightColumns::FootprintFormula);
    MP_finishPointKernel(a, params, {tables}, full, reduced, MP_ProgressEvery::Block);
    MP_copyBackUnlessCancelled(dest, copy, width, height);
    return 0;
}

// The denoisers' response exponent from "Schärfe".
float sharpnessExponent(const MP_Params *params)
{
    return MP_getSliderValue(params, ROW_SHARPNESS) * 0.999f + 0.001f;
}

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelEnhance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                            int32_t, MP_Params *params)
{
    return runEnhancer(
        MP_kernelRowOf<MP_calcPixelEnhance>(), width, height, source, dest, params, false,
        [params](BilateralArgs &a) {
            a.m_fMacro = MP_getSliderValue(params, ROW_MACRO);
            a.m_fMicro = MP_getSliderValue(params, ROW_MICRO);
        },
        MP_TaskPre1_calcPixelEnhance, MP_Task_calcPixelEnhance, MP_Task_calcPixelEnhanceReduced);
}

int32_t MP_calcPixelColorEnhance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                 int32_t, MP_Params *params)
{
    return runEnhancer(
        MP_kernelRowOf<MP_calcPixelColorEnhance>(), width, height, source, dest, params, true,
        [params](BilateralArgs &a) {
            a.m_fExponent = 1.0f - 0.5f * MP_getSliderValue(params, ROW_MACRO);
            a.m_fMicro = MP_getSliderValue(params, ROW_MICRO);
            a.m_Direction = rowDirection(params, ROW_HUE);
        },
        MP_TaskPre1_calcPixelColorEnhance, MP_Task_calcPixelColorEnhance,
        MP_Task_calcPixelColorEnhanceReduced);
}

// Every row and column of the footprint (loop step 1); the radius is not cut.
int32_t MP_calcPixelDeNoiseVariance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t, int32_t outBPP, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params, outBPP))
        return check < 0 ? check : 0;
    const int radius = std::max(1, MP_calcRawKernelRadius(MP_MAX_DN_KERNELSIZE, params));
    return runBilateralDenoiser(
        MP_kernelRowOf<MP_calcPixelDeNoiseVariance>(), width, height, source, dest, params, radius, 1,
        [params](BilateralArgs &a) { a.m_fExponent = sharpnessExponent(params); },
        MP_TaskPre1_calcPixelDeNoiseVariance, MP_Task_calcPixelDeNoiseVariance,
        MP_Task_calcPixelDeNoiseVarianceReduced);
}

int32_t MP_calcPixelSkySmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_EH_KERNELSIZE, params);
    return runBilateralDenoiser(
        MP_kernelRowOf<MP_calcPixelSkySmooth>(), width, height, source, dest, params, radius.m_iRadius,
        radius.m_iLoopstep,
        [params](BilateralArgs &a) {
            a.m_fExponent = sharpnessExponent(params) * 2.0f;
            a.m_Direction = rowDirection(params, ROW_SKY);
        },
        MP_TaskPre1_calcPixelSkySmooth, MP_Task_calcPixelSkySmooth, MP_Task_calcPixelSkySmoothReduced);
}

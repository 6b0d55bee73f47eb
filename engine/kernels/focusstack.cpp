// Focus-stacking weight kernels: six sharpness measures summed over a
// footprint, and the pyramid form of two of them that averages the maps of
// three picture scales.

#include "engine/kernels/focusstack.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/zoom.h"
#include "engine/kernels/hdrweight.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

float CalcThresholdByResolution(int width, int height, float base, float exponent, float sharpness)
{
    // The product is formed in 64 bits so that pictures above about 2.1 gigapixels do not overflow
    // int before the division.
    const float megapixels = (float)((int64_t)width * height) / 1000000.0f;
    // Only pictures above one megapixel lower the base, by megapixels^exponent; for example 12 MP
    // with exponent 0.05 divides by about 1.132, so a base of 0.32 becomes about 0.283.
    if (megapixels > 1.0f)
        base = base / std::pow(megapixels, exponent);
    // Both branches give factor 1 at sharpness 0.75, so the threshold is continuous there; below
    // it rises 3.5 per unit (0.5 gives 1.875), above it falls 1.8 per unit (1.0 gives 0.55).
    if (sharpness > 0.75f)
        return base * ((0.75f - sharpness) * 1.8f + 1.0f);
    return base * ((0.75f - sharpness) * 3.5f + 1.0f);
}

// The product is truncated toward zero, for example 0.25 × 7 = 1.75 gives 1 and 0.5 × 9 gives 4.
int MP_focusPyramidLevelSize(float factor, int size)
{
    // At least one pixel, so that pictures narrower than four pixels still
    // get a map at every level.
    return std::max(1, (int)(factor * (float)size));
}

namespace {

// The argument block of one level of a focus-stacking run.
struct MP_FocusArgs
{
    // The level being computed: its size, source, destination and params, replaced per level by
    // the pyramid.
    MP_WeightRun m_Run;
    // Footprint radius handed to the footprint walkers and to MP_sumFootprint.
    int m_iRadius = 1;
    float m_fGain = 1.0f;      // W
    float m_fThreshold = 0.0f; // t
    uint16_t *m_pMap = nullptr; // the luminance map of lin and lum
    MP_RunPlanes m_Planes;      // the gradient planes of the other members
    // Weights used by MP_lum14At to turn a pixel into its luminance.
    MP_LuminanceWeights14 m_W14;
};

// A member: its threshold constants, scratch size, gradient pass and worker.
struct MP_FocusMember
{
    // Scaled by slider 3 and passed as the base of CalcThresholdByResolution.
    float m_fBase;
    // Resolution exponent of the threshold; zero (kLin) leaves the base untouched at any size.
    float m_fExponent;
    // Bytes of scratch per full-size pixel: 2 holds the one uint16 luminance map, 8 is what the
    // plane members ask for.
    int m_iScratchBytesPerPixel;
    // Runs as the plane pass, before the worker, so the map or planes are complete when neighbours
    // are read.
    TaskFunc m_pGradient;
    TaskFunc m_pWorker;
};

// The source is interleaved, three uint16 channels per pixel, so pixel i starts at element 3i.
const uint16_t *MP_pixelAt(const MP_FocusArgs &a, int64_t i)
{
    return a.m_Run.m_pSource + 3 * i;
}

int MP_lum14At(const MP_FocusArgs &a, int64_t i)
{
    return MP_luminance14(MP_pixelAt(a, i), a.m_W14);
}

// --- gradient passes -------------------------------------------------------

void MP_TaskPre2_focusLuminanceMap(TaskFuncParams task)
{
    const MP_FocusArgs &a = MP_argsOf<MP_FocusArgs>(task);
    // The task covers whole rows y0 to y1 (exclusive), walked as one flat pixel range.
    const int64_t end = (int64_t)task.y1 * a.m_Run.m_iWidth;
    for (int64_t i = (int64_t)task.y0 * a.m_Run.m_iWidth; i < end; ++i)
        a.m_pMap[i] = (uint16_t)std::min(MP_lum14At(a, i), 65535);
}

// Mean absolute channel step to the four edge neighbours, in integers.
float MP_rgbGradient(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const MP_EdgeNeighbours n = MP_edgeNeighbours(a.m_Run.m_iWidth, a.m_Run.m_iHeight, x, y);
    const uint16_t *c = MP_pixelAt(a, i);
    int sum = 0;
    for (int64_t k : {n.m_iUp, n.m_iDown, n.m_iLeft, n.m_iRight}) {
        const uint16_t *q = MP_pixelAt(a, k);
        sum += std::abs(q[0] - c[0]) + std::abs(q[1] - c[1]) + std::abs(q[2] - c[2]);
    }
    // Divides by 12, the four neighbours times three channels, in integers, so the result is
    // truncated: a sum of 25 gives 2.
    return (float)(sum / 12);
}

// Mean deviation of the five luminances from their mean, in integers.
float MP_varianceGradient(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const MP_EdgeNeighbours n = MP_edgeNeighbours(a.m_Run.m_iWidth, a.m_Run.m_iHeight, x, y);
    const int l[5] = {MP_lum14At(a, i), MP_lum14At(a, n.m_iUp), MP_lum14At(a, n.m_iDown),
                      MP_lum14At(a, n.m_iLeft), MP_lum14At(a, n.m_iRight)};
    // The mean is truncated; for luminances {10, 12, 8, 9, 11} it is 10, the deviations sum to 6,
    // and 6 / 5 gives 1.
    const int mean = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
    int deviation = 0;
    for (int v : l)
        deviation += std::abs(v - mean);
    return (float)(deviation / 5);
}

// Sum of the squared channel steps to the four edge neighbours.
float MP_squaredGradient(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const MP_EdgeNeighbours n = MP_edgeNeighbours(a.m_Run.m_iWidth, a.m_Run.m_iHeight, x, y);
    const uint16_t *c = MP_pixelAt(a, i);
    float sum = 0.0f;
    for (int64_t k : {n.m_iUp, n.m_iDown, n.m_iLeft, n.m_iRight}) {
        const uint16_t *q = MP_pixelAt(a, k);
        for (int ch = 0; ch < 3; ++ch) {
            // Steps are squared in float, since a step of up to 65535 squared would overflow int.
            const float d = (float)q[ch] - (float)c[ch];
            sum += d * d;
        }
    }
    return sum;
}

// Root of the weighted mean cubic contrast of the channel sums to the eight
// neighbours (edge neighbours count twice).
float MP_cubicContrast(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const int w = a.m_Run.m_iWidth;
    const int h = a.m_Run.m_iHeight;
    auto sigma = [&](int64_t k) {
        const uint16_t *q = MP_pixelAt(a, k);
        return (float)q[0] + (float)q[1] + (float)q[2];
    };
    const float centre = sigma(i);
    // Row offsets are clamped to the picture, so at a border a missing neighbour becomes the pixel
    // itself or its clamped neighbour; a self-comparison adds zero.
    const int64_t up = (int64_t)std::max(y - 1, 0) * w;
    const int64_t row = (int64_t)y * w;
    const int64_t down = (int64_t)std::min(y + 1, h - 1) * w;
    const int left = std::max(x - 1, 0);
    const int right = std::min(x + 1, w - 1);
    const struct
    {
        int64_t m_iIndex;
        float m_fWeight;
    } neighbours[8] = {{up + x, 2.0f},    {down + x, 2.0f},   {row + left, 2.0f},  {row + right, 2.0f},
                       {up + left, 1.0f}, {up + right, 1.0f}, {down + left, 1.0f}, {down + right, 1.0f}};
    float sum = 0.0f;
    for (const auto &n : neighbours) {
        // The channel-sum step is scaled by 1/65535 and by about 1/3, giving a mean per-channel
        // step near the 0 to 1 range before it is cubed.
        const float d = std::fabs(sigma(n.m_iIndex) - centre) * MP_INV65535 * 0.33333f;
        sum += n.m_fWeight * d * d * d;
    }
    return std::sqrt(sum / 12.0f);
}

// --- workers ---------------------------------------------------------------

// v lowered by the threshold, encoded.
uint16_t MP_focusWeight(const MP_FocusArgs &a, float v)
{
    // Gain is applied before the threshold is subtracted, so the threshold is in units of the
    // gained value.
    return MP_encodeWeight(v * a.m_fGain - a.m_fThreshold);
}

MP_FootprintSum MP_planeFootprint(const MP_FocusArgs &a, int x, int y)
{
    // Gathers m_fSum and m_iCount from the level's planes over the run's radius, with the params
    // passed along.
    return MP_sumFootprint(a.m_Planes, a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_iRadius, a.m_Run.m_pParams, x, y);
}

float MP_inverseLuminance(const MP_FocusArgs &a, int64_t i)
{
    // The 0.001 keeps a zero luminance from dividing by zero, capping the factor at 1000.
    return 1.0f / (MP_hdrLuminance(MP_pixelAt(a, i), a.m_Run.m_pParams) + 0.001f);
}

// Distance of the pixel's luminance from the footprint mean.
uint16_t MP_linPixel(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const int64_t centre = a.m_pMap[i];
    int64_t sum = 0;
    int count = 0;
    MP_walkHDRFootprintRows(a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_iRadius, a.m_Run.m_pParams, x, y,
                            [&](int, int64_t first, int n) {
                                for (int k = 0; k < n; ++k)
                                    sum += a.m_pMap[first + k];
                                count += n;
                            });
    // |centre × count − sum| / count equals |centre − mean| while keeping the sum exact in
    // integers; for centre 30000, count 9 and sum 261000 it is 9000 / 9 = 1000, about 0.0153 after
    // the 1/65535 scale.
    return MP_focusWeight(a, (float)std::llabs(centre * count - sum) * (MP_INV65535 / (float)count));
}

// Mean luminance distance between the pixel and its footprint.
uint16_t MP_lumPixel(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const int centre = a.m_pMap[i];
    float total = 0.0f;
    int count = 0;
    MP_walkHDRFootprintRows(a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_iRadius, a.m_Run.m_pParams, x, y,
                            [&](int, int64_t first, int n) {
                                int64_t rowSum = 0;
                                for (int k = 0; k < n; ++k)
                                    rowSum += std::abs(centre - (int)a.m_pMap[first + k]);
                                total += (float)rowSum;
                                count += n;
                            });
    return MP_focusWeight(a, MP_INV65535 / (float)count * total);
}

uint16_t MP_rgbPixel(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const MP_FootprintSum s = MP_planeFootprint(a, x, y);
    // The constants 12 × 0.3333 / 4 come to about 0.9999, so this is m_fSum over m_iCount, scaled
    // by 1/65535 and by the pixel's inverse luminance.
    return MP_focusWeight(a, MP_inverseLuminance(a, i) * 0.3333f * (12.0f * s.m_fSum) * MP_INV65535
                                 / (4.0f * (float)s.m_iCount));
}

uint16_t MP_varPixel(const MP_FocusArgs &a, int x, int y, int64_t i)
{
    const MP_FootprintSum s = MP_planeFootprint(a, x, y);
    // The 5 above and below cancel, leaving m_fSum over m_iCount with the same 1/65535 and
    // inverse-luminance scaling as the rgb member.
    return MP_focusWeight(a, MP_inverseLuminance(a, i) * (5.0f * s.m_fSum) * MP_INV65535
                                 / (5.0f * (float)s.m_iCount));
}

uint16_t MP_msePixel(const MP_FocusArgs &a, int x, int y, int64_t)
{
    const MP_FootprintSum s = MP_planeFootprint(a, x, y);
    // The square root of the squared sum is taken with a 1/65535² scale, and only then divided by
    // the count.
    return MP_focusWeight(a, std::sqrt(s.m_fSum * MP_INV65535 * MP_INV65535) / (float)s.m_iCount);
}

uint16_t MP_mcePixel(const MP_FocusArgs &a, int x, int y, int64_t)
{
    const MP_FootprintSum s = MP_planeFootprint(a, x, y);
    // No 1/65535 scale here, because MP_cubicContrast already works in normalised units.
    return MP_focusWeight(a, s.m_fSum / (float)s.m_iCount);
}

// --- members ---------------------------------------------------------------

template <float (*Gradient)(const MP_FocusArgs &, int, int, int64_t)>
constexpr TaskFunc kPlanes = MP_TaskPre2_energyPlanes<MP_FocusArgs, Gradient>;
// Instantiates the shared row worker with a per-pixel function that writes one encoded weight per
// pixel.
template <uint16_t (*Pixel)(const MP_FocusArgs &, int, int, int64_t)>
constexpr TaskFunc kRows = MP_Task_weightRows<MP_FocusArgs, Pixel>;

// lin and lum share the luminance-map pass and 2 bytes per pixel; the other members use a plane
// pass and 8.
constexpr MP_FocusMember kLin{0.13f, 0.0f, 2, MP_TaskPre2_focusLuminanceMap, kRows<MP_linPixel>};
constexpr MP_FocusMember kLum{0.29f, 0.01f, 2, MP_TaskPre2_focusLuminanceMap, kRows<MP_lumPixel>};
constexpr MP_FocusMember kRgb{0.32f, 0.05f, 8, kPlanes<MP_rgbGradient>, kRows<MP_rgbPixel>};
constexpr MP_FocusMember kVar{0.2f, 0.05f, 8, kPlanes<MP_varianceGradient>, kRows<MP_varPixel>};
constexpr MP_FocusMember kMse{0.05f, 0.45f, 8, kPlanes<MP_squaredGradient>, kRows<MP_msePixel>};
constexpr MP_FocusMember kMce{0.006f, 0.11f, 8, kPlanes<MP_cubicContrast>, kRows<MP_mcePixel>};
// The pyramid members reuse the mse and mce passes and exponents and differ only in their base,
// 0.08 against 0.05 and 0.007 against 0.006.
constexpr MP_FocusMember kPyramidMse{0.08f, 0.45f, 8, kPlanes<MP_squaredGradient>, kRows<MP_msePixel>};
constexpr MP_FocusMember kPyramidMce{0.007f, 0.11f, 8, kPlanes<MP_cubicContrast>, kRows<MP_mcePixel>};

// Radius, gain and threshold of a run, always from the full picture size.
MP_FocusArgs MP_beginFocusRun(const MP_FocusMember &m, const MP_WeightRun &run)
{
    const MP_Params *params = run.m_pParams;
    const int width = run.m_iWidth;
    const int height = run.m_iHeight;
    MP_FocusArgs a;
    a.m_Run = run;
    a.m_iRadius = MP_calcHDRWeightRadius(params).m_iRadius;
    a.m_fGain = MP_hdrExposureGain(params);
    // Slider 3 scales the member's base; slider 0 is the sharpness argument.
    a.m_fThreshold = CalcThresholdByResolution(width, height, m.m_fBase * MP_getSliderValue(params, 3),
                                               m.m_fExponent, MP_getSliderValue(params, 0));
    a.m_W14 = MP_getLuminanceWeights14(params);
    return a;
}

// Points the map or the planes of a level of width x height into scratch.
void MP_placeFocusScratch(MP_FocusArgs *a, void *scratch, int width, int height)
{
    // Both pointers start at the same scratch; a member uses only one of them, the map for lin and
    // lum and the planes for the rest.
    a->m_pMap = static_cast<uint16_t *>(scratch);
    a->m_Planes = MP_splitRunPlanes(scratch, width, height);
}

// Gradient pass, then the worker, over the level a describes.
void MP_runFocusLevel(const MP_FocusMember &m, MP_FocusArgs &a, MP_Params *params)
{
    // The frame covers the size of the level in a.m_Run, which in the pyramid is smaller than the
    // picture.
    const CKernelFrame frame(a.m_Run.m_iWidth, a.m_Run.m_iHeight, params, &a);
    // The gradient pass must finish before the worker, whose footprints read map or plane values
    // from rows outside their own task.
    frame.runPlanePass(m.m_pGradient);
    frame.runMainPass(m.m_pWorker, MP_ProgressEvery::Never);
}

int32_t MP_runFocusMember(const MP_FocusMember &m, int32_t width, int32_t height, uint16_t *source,
                          uint16_t *dest, MP_Params *params)
{
    // A failed scratch request makes the lambda return -1; otherwise 0 is returned after the
    // weights are written into the run's destination.
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_FocusArgs a = MP_beginFocusRun(m, run);
        // Scratch is sized for the full picture at the member's bytes per pixel.
        void *scratch = MP_getScratchPicture(width, height, m.m_iScratchBytesPerPixel);
        if (!scratch)
            return -1;
        MP_placeFocusScratch(&a, scratch, width, height);
        MP_runFocusLevel(m, a, params);
        return 0;
    });
}

// --- pyramid ---------------------------------------------------------------

constexpr int kPyramidLevels = 3;
// Each factor scales both sides, so the levels hold 1, 1/4 and 1/16 of the pixels.
constexpr float kLevelFactors[kPyramidLevels] = {1.0f, 0.5f, 0.25f};

struct MP_PyramidSumArgs
{
    int m_iWidth = 0;
    uint16_t *m_pDest = nullptr;
    // Running total per full-size pixel; three uint16 maps add to at most 196605, well within
    // int32.
    int32_t *m_pSum = nullptr;
};

void MP_Tasksum_calcPixelHDRfocusstackpyramid(TaskFuncParams task)
{
    const MP_PyramidSumArgs &a = MP_argsOf<MP_PyramidSumArgs>(task);
    const int64_t end = (int64_t)task.y1 * a.m_iWidth;
    for (int64_t i = (int64_t)task.y0 * a.m_iWidth; i < end; ++i)
        a.m_pSum[i] += a.m_pDest[i];
}

void MP_Taskdiv_calcPixelHDRfocusstackpyramid(TaskFuncParams task)
{
    const MP_PyramidSumArgs &a = MP_argsOf<MP_PyramidSumArgs>(task);
    const int64_t end = (int64_t)task.y1 * a.m_iWidth;
    for (int64_t i = (int64_t)task.y0 * a.m_iWidth; i < end; ++i)
        a.m_pDest[i] = (uint16_t)(a.m_pSum[i] / kPyramidLevels);
}

// One level of the pyramid: its picture (the source itself at factor 1), the
// member's passes, and its map brought to full size in the destination.
void MP_runPyramidLevel(const MP_FocusMember &m, MP_FocusArgs &a, const MP_WeightRun &full, float factor,
                        void *scratch, uint16_t *level, MP_Params *params)
{
    const int width = full.m_iWidth;
    const int height = full.m_iHeight;
    const int wl = MP_focusPyramidLevelSize(factor, width);
    const int hl = MP_focusPyramidLevelSize(factor, height);
    const bool reduced = factor < 1.0f;
    // A reduced level keeps its map right after its own picture of wl × hl × 3 values in level;
    // the full level writes straight into dest.
    uint16_t *levelMap = reduced ? level + (int64_t)wl * hl * 3 : full.m_pDest;
    if (reduced)
        MP_MT_zoomPreviewPicture(full.m_pSource, level, (float)wl, (float)hl, (float)wl, (float)width,
                                 (float)height, 0.0f, 0.0f, (float)width, (float)height);
    a.m_Run = {wl, hl, reduced ? level : full.m_pSource, levelMap, params};
    // The level's map or planes take the front of the full-size scratch, which is large enough for
    // any smaller level.
    MP_placeFocusScratch(&a, scratch, wl, hl);
    MP_runFocusLevel(m, a, params);
    if (reduced)
        MP_MT_zoomWeightBufferInterpolate(levelMap, full.m_pDest, (float)width, (float)height, (float)width,
                                          (float)wl, (float)hl, 0.0f, 0.0f, (float)wl, (float)hl);
}

int32_t MP_runFocusPyramid(const MP_FocusMember &m, int32_t width, int32_t height, uint16_t *source,
                           uint16_t *dest, MP_Params *params)
{
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_FocusArgs a = MP_beginFocusRun(m, run);
        void *scratch = MP_getScratchPicture(width, height, m.m_iScratchBytesPerPixel);
        // The reduced levels' picture (3 values a pixel) and map (1) are never
        // larger than the half-size level.
        const int64_t halfPixels
            = (int64_t)MP_focusPyramidLevelSize(0.5f, width) * MP_focusPyramidLevelSize(0.5f, height);
        const int64_t pixels = (int64_t)width * height;
        // Four values per half-size pixel, three for the picture and one for the map, which also
        // covers the quarter level; for 7 × 5 the half level is 3 × 2, giving 24 values.
        MP_KernelArray<uint16_t> level = MP_allocKernelArray<uint16_t>(halfPixels * 4);
        MP_KernelArray<int32_t> sum = MP_allocKernelArray<int32_t>(pixels);
        if (!scratch || !level || !sum)
            return -1;
        // The sum must start at zero, since every level adds into it.
        std::fill(sum.get(), sum.get() + pixels, 0);
        MP_PyramidSumArgs sumArgs{width, dest, sum.get()};
        const CKernelFrame full(width, height, params, &sumArgs);
        // Levels run from full to quarter size, each followed by the sum pass, because each level
        // overwrites dest.
        for (float factor : kLevelFactors) {
            MP_runPyramidLevel(m, a, run, factor, scratch, level.get(), params);
            full.runPlanePass(MP_Tasksum_calcPixelHDRfocusstackpyramid);
        }
        // Dest ends up holding the mean of the three level maps.
        full.runPlanePass(MP_Taskdiv_calcPixelHDRfocusstackpyramid);
        return 0;
    });
}

} // namespace

// Each entry point forwards to its member; the two unnamed int32 arguments are ignored.
int32_t MP_calcPixelHDRfocusstacklin(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                     int32_t, MP_Params *params)
{
    return MP_runFocusMember(kLin, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRfocusstacklum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                     int32_t, MP_Params *params)
{
    return MP_runFocusMember(kLum, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRfocusstackrgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                     int32_t, MP_Params *params)
{
    return MP_runFocusMember(kRgb, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRfocusstackvar(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                     int32_t, MP_Params *params)
{
    return MP_runFocusMember(kVar, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRfocusstackmse(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                     int32_t, MP_Params *params)
{
    return MP_runFocusMember(kMse, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRfocusstackmce(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                     int32_t, MP_Params *params)
{
    return MP_runFocusMember(kMce, width, height, source, dest, params);
}

// The pyramid entry points take the same arguments but average three scales instead of running one
// level.
int32_t MP_calcPixelHDRfocusstackpyramidmse(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                            int32_t, int32_t, MP_Params *params)
{
    return MP_runFocusPyramid(kPyramidMse, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRfocusstackpyramidmce(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                            int32_t, int32_t, MP_Params *params)
{
    return MP_runFocusPyramid(kPyramidMce, width, height, source, dest, params);
}

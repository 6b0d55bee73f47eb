// Neighbourhood painting: "künstlerischer Kantenverstärker" pushes the two
// sides of every luminance edge apart by a signed, power-compressed mean of
// the differences between a local edge-preserving mean luminance and the
// neighbours; "Gemälde" gives a pixel among the darkest or brightest of its
// neighbourhood the neighbourhood's mean colour. Both sample through the
// shared neighbourhood walk; a pixel without any sample keeps its colour.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Range constant of the edge exaggerator: a sample of the centre's luminance
// weighs up to 1000 times more than one of the opposite luminance.
constexpr float ENHANCE_RANGE = 0.001f;

// ---------------------------------------------------------------------------
// "künstlerischer Kantenverstärker"
// ---------------------------------------------------------------------------

struct ArtworkEnhanceArgs
{
    MP_PointKernelArgs m_Base; // writes the destination directly
    MP_NeighbourhoodWalk m_Walk;
    const uint16_t *m_pPlane = nullptr; // the samples' luminance
    float m_fExponent = 0.5f;           // P of the difference power
};

void MP_TaskPre1_calcPixelArtworkEnhance(TaskFuncParams task)
{
    const float exponent = MP_argsOf<ArtworkEnhanceArgs>(task).m_fExponent;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, exponent);
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, ENHANCE_RANGE);
}

inline float spatialWeight(int dy, int dx)
{
    return localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx];
}

void artworkEnhanceEffect(const ArtworkEnhanceArgs &a, const MP_Params *params, int x, int y,
                          const uint16_t *, const float *c, float *e)
{
    const int lc = MP_luminanceValue(MP_lumOf(params, c));
    const uint16_t *plane = a.m_pPlane;
    // First sweep: the local mean luminance, steered towards the centre's.
    float wa = 0.0f;
    float sa = 0.0f;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int dy, int dx, int64_t i) {
        const int q = plane[i];
        const float w = spatialWeight(dy, dx) * MP_temp3_table[MP_clampTableIndex(std::abs(lc - q))];
        wa += w;
        sa += (float)q * w;
    });
    // No sample: no difference to exaggerate, the gain stays 1.
    if (!(wa > 0.0f)) {
        std::copy(c, c + 3, e);
        return;
    }
    // Rounded: samples of one luminance Q give the float mean Q within an ulp
    // or two, and a mean truncated to Q - 1 would make every one of them
    // count as a difference (at "Detail" 1 a flat area would turn black).
    const int mean = MP_truncIndex(((sa * MP_INV65535) / wa) * 65535.0f + 0.5f);
    // Second sweep: the signed, compressed differences to that mean.
    float w2 = 0.0f;
    float d2 = 0.0f;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int dy, int dx, int64_t i) {
        const int d = mean - (int)plane[i];
        const int ad = MP_clampTableIndex(std::abs(d));
        const float t = spatialWeight(dy, dx) * MP_temp3_table[ad];
        w2 += t;
        if (d > 0)
            d2 += t * MP_temp_table[ad];
        else if (d < 0)
            d2 -= t * MP_temp_table[ad];
    });
    const float gain = (w2 > 0.0f ? d2 / w2 : 0.0f) + 1.0f;
    e[0] = c[0] * gain;
    e[1] = c[1] * gain;
    e[2] = c[2] * gain;
}

constexpr TaskFunc MP_Task_calcPixelArtworkEnhance = MP_Task_pointFull<ArtworkEnhanceArgs, artworkEnhanceEffect>;

// The same for sixteen pixels at a time (engine/kernels/neighbourpaint_lanes.inc).
#define MP_LANE_BODY "engine/kernels/neighbourpaint_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(artworkEnhanceGroupLanes, artworkEnhanceGroup,
                 (const ArtworkEnhanceArgs &a, const MP_Params *params, int x, int y, MP_LaneGroup group),
                 (a, params, x, y, group))

// The Reduced worker: sixteen pixels at a time where their windows allow it
// (MP_laneGroup), the rest one at a time.
void MP_Task_calcPixelArtworkEnhanceReduced(TaskFuncParams task)
{
    const ArtworkEnhanceArgs &a = MP_argsOf<ArtworkEnhanceArgs>(task);
    const MP_WalkInterior interior = MP_walkInteriorColumns(a.m_Walk);
    const int w = a.m_Base.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        int x = 0;
        while (x < w) {
            const MP_LaneGroup group = MP_laneGroup<MP_LANES16>(a.m_Walk, interior, x);
            if (group != MP_LaneGroup::None) {
                artworkEnhanceGroupLanes(a, task.params, x, y, group);
                x += MP_LANES16;
                continue;
            }
            const uint16_t *s = a.m_Base.m_pSource + MP_pixelOffset(x, y, w);
            const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float e[3];
            artworkEnhanceEffect(a, task.params, x, y, s, c, e);
            MP_writePixel(a.m_Base.m_pDest + MP_pixelOffset(x, y, w), e);
            ++x;
        }
    }
}

// ---------------------------------------------------------------------------
// "Gemälde"
// ---------------------------------------------------------------------------

struct OilpaintArgs
{
    MP_PointKernelArgs m_Base; // writes the scratch picture
    MP_NeighbourhoodWalk m_Walk;
};

void oilpaintEffect(const OilpaintArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                    const float *c, float *e)
{
    const int64_t threshold = 3 * (int64_t)MP_luminanceValue(MP_lumOf(params, c));
    const uint16_t *source = a.m_Base.m_pSource;
    int n = 0;
    int darker = 0;
    int64_t sum[3] = {0, 0, 0};
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int, int, int64_t i) {
        const uint16_t *px = source + 3 * i;
        sum[0] += px[0];
        sum[1] += px[1];
        sum[2] += px[2];
        if ((int64_t)px[0] + px[1] + px[2] < threshold)
            ++darker;
        ++n;
    });
    // In the middle of its neighbourhood's brightness (or without samples)
    // the pixel keeps its colour.
    if (n == 0 || ((n >> 2) < darker && darker < (3 * n) >> 2)) {
        std::copy(c, c + 3, e);
        return;
    }
    const float q = MP_INV65535 / (float)n;
    for (int i = 0; i < 3; ++i)
        e[i] = (float)sum[i] * q;
}

constexpr TaskFunc MP_Task_calcPixelOilpaint = MP_Task_pointFull<OilpaintArgs, oilpaintEffect>;
constexpr TaskFunc MP_Task_calcPixelOilpaintReduced
    = MP_Task_pointReduced<OilpaintArgs, oilpaintEffect, MP_writeChannel>;

} // namespace

// The luminance plane lives in the scratch buffer; the workers read only
// their own pixel from the source, so they write the destination directly.
int32_t MP_calcPixelArtworkEnhance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelArtworkEnhance>();
    const MP_KernelRadius radius = MP_calcKernelRadius((int)row.size, params);
    uint16_t *plane = MP_getScratchPicture(width, height, 2);
    ArtworkEnhanceArgs a{};
    if (!plane || !MP_beginPointKernel(&a.m_Base, row, width, height, source, dest, params))
        return -1;
    const int k = radius.m_iRadius;
    // exp(-(dx^2 + dy^2) / K^2): e^-1 at distance K.
    const float scale = 65535.0f / (float)(k * k);
    a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, k, radius.m_iLoopstep, params);
    a.m_pPlane = plane;
    a.m_fExponent = (0.5f - 0.5f * MP_getSliderValue(params, 1)) + 0.001f;
    MP_calcLuminanceMap(a.m_Base.m_iWidth, a.m_Base.m_iHeight, source, plane, params);
    CKernelFrame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a, MP_ProgressRange{})
        .fillGaussWeights(k, scale, MP_WeightColumns::FootprintFormula);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelArtworkEnhance}, MP_Task_calcPixelArtworkEnhance,
                                MP_Task_calcPixelArtworkEnhanceReduced, MP_ProgressEvery::Block);
}

int32_t MP_calcPixelOilpaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                             int32_t outBPP, MP_Params *params)
{
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelOilpaint>();
    return MP_runScratchKernel<OilpaintArgs>(
        row, width, height, source, dest, outBPP, params, [] { return true; },
        [&](OilpaintArgs &a) {
            const MP_KernelRadius radius = MP_calcKernelRadius((int)row.size, params);
            a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius.m_iRadius,
                                                radius.m_iLoopstep, params);
        },
        {}, MP_Task_calcPixelOilpaint, MP_Task_calcPixelOilpaintReduced, MP_ProgressEvery::Block);
}

// Neighbourhood-mean operators: edge-preserving, hue-steered and per-channel
// smoothing, the focus blur, local colour contrast and local white balance.
// Each pixel is compared with the mean colour of its neighbourhood, taken over
// the shared walk with a Gaussian weight (localexp) times a range weight that
// falls with the sample's luminance difference to the centre (MP_temp3_table,
// 1 / (d + c) with the operator's c). The workers read neighbours, so they
// render into the scratch picture, which then replaces the destination.

#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Range constants: the smaller, the more a luminance edge stops the mean.
constexpr float RANGE_SMOOTH = 0.05f;
constexpr float RANGE_FOCUS = 0.25f;
constexpr float RANGE_CONTRAST = 0.01f;
constexpr float RANGE_WHITEBALANCE = 0.001f;

// Exponent of the hue mask: falls steeply as the hues part.
constexpr float HUE_MASK_POWER = 24.0f;
constexpr float HUE_OFFSET = 0.001f;

struct SmoothArgs
{
    MP_PointKernelArgs m_Base; // destination: the scratch picture
    MP_NeighbourhoodWalk m_Walk;
    MP_LuminanceWeights14 m_Weights;
    const uint16_t *m_pPlane = nullptr; // the samples' luminance, else null
    float m_fValue = 0.0f;              // edge exponent P, strength s or o, zone term
    float m_Colour[3] = {0.0f, 0.0f, 0.0f}; // normalised target hue, or the channel shares
    float m_fScaleX = 1.0f;             // focus: width and height over the shorter side
    float m_fScaleY = 1.0f;
    float m_fRange = RANGE_SMOOTH;      // c of the range weight 1 / (d + c)
    // Sums already gathered for the pixels m_iLaneX .. m_iLaneX + 15 of row
    // m_iLaneY (their centre luminances in m_pLaneLc); null outside a group.
    const struct NeighbourhoodSums *m_pLaneSums = nullptr;
    const int *m_pLaneLc = nullptr;
    int m_iLaneX = 0;
    int m_iLaneY = 0;
};

// ---------------------------------------------------------------------------
// The neighbourhood mean
// ---------------------------------------------------------------------------

struct NeighbourhoodSums
{
    float m_fWeight = 0.0f;
    float m_fEdge = 0.0f; // sum of w x MP_temp_table[d] (edge share)
    float m_Channel[3] = {0.0f, 0.0f, 0.0f};
};

// The centre's luminance index trunc(65535 x lum) from its 0..1 channels.
inline int centreLuminance(const MP_Params *params, const float *c)
{
    return MP_luminanceValue(MP_lumOf(params, c));
}

// Weighted sums over the walk of pixel (x, y). A sample's luminance comes from
// the plane when there is one, else from its channels in 14-bit fixed point.
template <bool EdgeShare>
inline NeighbourhoodSums gatherSums(const SmoothArgs &a, int x, int y, int lc)
{
    if (a.m_pLaneSums && y == a.m_iLaneY && x >= a.m_iLaneX && x < a.m_iLaneX + MP_LANES16
        && a.m_pLaneLc[x - a.m_iLaneX] == lc)
        return a.m_pLaneSums[x - a.m_iLaneX];
    NeighbourhoodSums s;
    float w0 = 0.0f, e0 = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    const uint16_t *source = a.m_Base.m_pSource;
    const uint16_t *plane = a.m_pPlane;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int dy, int dx, int64_t index) {
        const uint16_t *px = source + 3 * index;
        const int ln = plane ? (int)plane[index] : MP_luminance14(px, a.m_Weights);
        const int d = MP_clampTableIndex(std::abs(lc - ln));
        const float w = localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx] * MP_temp3_table[d];
        w0 += w;
        if constexpr (EdgeShare)
            e0 += w * MP_temp_table[d];
        r += w * (float)px[0];
        g += w * (float)px[1];
        b += w * (float)px[2];
    });
    s.m_fWeight = w0;
    s.m_fEdge = e0;
    s.m_Channel[0] = r;
    s.m_Channel[1] = g;
    s.m_Channel[2] = b;
    return s;
}

// The sums of sixteen pixels at once (engine/kernels/smoothing_lanes.inc).
#define MP_LANE_BODY "engine/kernels/smoothing_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

MP_LANE_DISPATCH(smoothSumsLanes, smoothSums,
                 (const SmoothArgs &a, int x, int y, const int *lc, bool edgeShare, MP_LaneGroup group,
                  NeighbourhoodSums *out),
                 (a, x, y, lc, edgeShare, group, out))

// imageSmoothEffect of sixteen pixels at once, written to the destination.
MP_LANE_DISPATCH(imageSmoothLanes, imageSmoothGroup,
                 (const SmoothArgs &a, const MP_Params *params, int x, int y, MP_LaneGroup group),
                 (a, params, x, y, group))

// An operator's whole effect for a lane group, when it has one in lanes.
using SmoothGroup = void (*)(const SmoothArgs &, const MP_Params *, int, int, MP_LaneGroup);

// The mean colour 0..1 of the sums; a pixel without any sample (a picture
// narrower than the loop step) takes its own colour as the mean.
inline void meanColour(const NeighbourhoodSums &s, const float *c, float *mean)
{
    if (!(s.m_fWeight > 0.0f)) {
        std::copy(c, c + 3, mean);
        return;
    }
    const float inv = 1.0f / s.m_fWeight;
    for (int i = 0; i < 3; ++i)
        mean[i] = s.m_Channel[i] * inv * MP_INV65535;
}

// A smoothing effect of a pixel without samples: its own colour, exactly.
inline bool keepsOwnColour(const NeighbourhoodSums &s, const float *c, float *e)
{
    if (s.m_fWeight > 0.0f)
        return false;
    std::copy(c, c + 3, e);
    return true;
}

// Edge share A / W: 0 where all samples have the centre's luminance; 0 too
// without samples.
inline float edgeShare(const NeighbourhoodSums &s)
{
    return s.m_fWeight > 0.0f ? s.m_fEdge / s.m_fWeight : 0.0f;
}

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// (i / 65535)^e over the task's indices.
void fillPowerTable(float *table, const TaskFuncParams &task, float exponent)
{
    for (int i = task.y0; i < task.y1; ++i)
        table[i] = powf((float)i * MP_INV65535, exponent);
}

void MP_TaskPre1_calcPixelImageSmooth(TaskFuncParams task)
{
    fillPowerTable(MP_temp_table, task, MP_argsOf<SmoothArgs>(task).m_fValue);
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<SmoothArgs>(task));
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, MP_argsOf<SmoothArgs>(task).m_fRange);
}

void MP_TaskPre1_calcPixelColorSmooth(TaskFuncParams task)
{
    fillPowerTable(MP_temp_table, task, MP_argsOf<SmoothArgs>(task).m_fValue);
    fillPowerTable(MP_temp2_table, task, HUE_MASK_POWER);
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, MP_argsOf<SmoothArgs>(task).m_fRange);
}

void MP_TaskPre1_calcPixelChannelSmooth(TaskFuncParams task)
{
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, MP_argsOf<SmoothArgs>(task).m_fRange);
}

void MP_TaskPre1_calcPixelFocus(TaskFuncParams task)
{
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, MP_argsOf<SmoothArgs>(task).m_fRange);
}

void MP_TaskPre1_calcPixelColorContrast(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<SmoothArgs>(task));
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, MP_argsOf<SmoothArgs>(task).m_fRange);
    // The contrast curve x^(1 + 4x): about x for small x, 1 at x = 1.
    for (int i = task.y0; i < task.y1; ++i) {
        const float x = (float)i * MP_INV65535;
        MP_temp4_table[i] = powf(x, 1.0f + 4.0f * x);
    }
}

void MP_TaskPre1_calcPixelLocalWhitebalance(TaskFuncParams task)
{
    fillPowerTable(MP_temp_table, task, 2.0f);
    MP_fillRangeTable(MP_temp3_table, task.y0, task.y1, MP_argsOf<SmoothArgs>(task).m_fRange);
}

// ---------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------

// The edge-aware smoothing c E + mean (1 - E), mixed into the pixel by the
// weight 0..1 that weight(lc, sums) gives.
template <typename Weight>
inline void edgeAwareEffect(const SmoothArgs &a, const MP_Params *params, int x, int y, const float *c,
                            float *e, Weight &&weight)
{
    const int lc = centreLuminance(params, c);
    const NeighbourhoodSums s = gatherSums<true>(a, x, y, lc);
    if (keepsOwnColour(s, c, e))
        return;
    float mean[3];
    meanColour(s, c, mean);
    const float edge = edgeShare(s);
    const float m = weight(lc, s);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - m) + (c[i] * edge + mean[i] * (1.0f - edge)) * m;
}

// Weighted by the mask curve over the pixel's luminance.
void imageSmoothEffect(const SmoothArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                       const float *c, float *e)
{
    edgeAwareEffect(a, params, x, y, c, e,
                    [](int lc, const NeighbourhoodSums &) { return MP_temp2_table[MP_clampTableIndex(lc)]; });
}

// Weighted by how close the neighbourhood's hue (from its raw sums) comes to
// the target's.
void colorSmoothEffect(const SmoothArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                       const float *c, float *e)
{
    edgeAwareEffect(a, params, x, y, c, e, [&](int, const NeighbourhoodSums &s) {
        const MP_float3 dir = MP_normalize({s.m_Channel[0] + HUE_OFFSET, s.m_Channel[1] + HUE_OFFSET,
                                            s.m_Channel[2] + HUE_OFFSET});
        const float delta = std::fabs(a.m_Colour[0] - dir.x) + std::fabs(a.m_Colour[1] - dir.y)
                            + std::fabs(a.m_Colour[2] - dir.z);
        return MP_temp2_table[MP_wrapTableIndex((delta * -0.33333f + 1.0f) * 65535.0f)];
    });
}

// The mean colour without edge share; false, with the pixel's own colour as
// its effect, when it has no sample.
inline bool smoothingMean(const SmoothArgs &a, const MP_Params *params, int x, int y, const float *c, float *e,
                          float *mean)
{
    const NeighbourhoodSums s = gatherSums<false>(a, x, y, centreLuminance(params, c));
    if (keepsOwnColour(s, c, e))
        return false;
    meanColour(s, c, mean);
    return true;
}

void channelSmoothEffect(const SmoothArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                         const float *c, float *e)
{
    float mean[3];
    if (!smoothingMean(a, params, x, y, c, e, mean))
        return;
    for (int i = 0; i < 3; ++i)
        e[i] = (1.0f - a.m_Colour[i]) * c[i] + a.m_Colour[i] * mean[i];
}

// Share of the sharp pixel at (x, y): (t^2 / (rho^2 + t^2))^2, rho the distance
// from the centre in units of the shorter side.
inline float focusShare(const SmoothArgs &a, const MP_Params *params, int x, int y)
{
    const float t = 2.0f - std::fabs(a.m_fValue);
    const float ox = ((float)x * (1.0f / (float)a.m_Base.m_iWidth) - params->p[2][0]) * a.m_fScaleX;
    const float oy = ((float)y * (1.0f / (float)a.m_Base.m_iHeight) - params->p[2][1]) * a.m_fScaleY;
    const float q = t / std::sqrt(ox * ox + oy * oy + t * t);
    const float q2 = q * q;
    return q2 * q2;
}

void focusEffect(const SmoothArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                 const float *c, float *e)
{
    float mean[3];
    if (!smoothingMean(a, params, x, y, c, e, mean))
        return;
    const float f = focusShare(a, params, x, y);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * f + mean[i] * (1.0f - f);
}

void colorContrastEffect(const SmoothArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                         const float *c, float *e)
{
    const float lum = MP_lumOf(params, c);
    const int lc = MP_luminanceValue(lum);
    const NeighbourhoodSums s = gatherSums<false>(a, x, y, lc);
    float mean[3];
    meanColour(s, c, mean);
    const float strength = a.m_fValue;
    const float share = strength / 7.0f;
    const float m = MP_temp2_table[MP_clampTableIndex(lc)];
    for (int i = 0; i < 3; ++i) {
        const float d = c[i] - mean[i];
        const float base = share * mean[i] + (1.0f - share) * lum;
        const float u = d >= 0.0f ? base + strength * MP_temp4_table[MP_clampTableIndex(65535.0f * d)]
                                  : base - strength * MP_temp4_table[MP_clampTableIndex(-65535.0f * d)];
        const float changed = MP_limitLayerChannel(u * c[i] * (1.0f / (lum + 0.001f)));
        e[i] = c[i] * (1.0f - m) + changed * m;
    }
}

void localWhitebalanceEffect(const SmoothArgs &a, const MP_Params *params, int x, int y,
                             const uint16_t *, const float *c, float *e)
{
    const NeighbourhoodSums s = gatherSums<false>(a, x, y, centreLuminance(params, c));
    float q[3];
    if (s.m_fWeight > 0.0f) {
        const float scale = MP_INV65535 / s.m_fWeight;
        for (int i = 0; i < 3; ++i)
            q[i] = MP_temp_table[MP_clampTableIndex(s.m_Channel[i] * scale * 65535.0f)];
    } else {
        for (int i = 0; i < 3; ++i)
            q[i] = MP_temp_table[MP_clampTableIndex(c[i] * 65535.0f)];
    }
    const float qmax = std::max({q[0], q[1], q[2]});
    if (qmax > 0.0f)
        for (float &v : q)
            v /= qmax;
    const float target = (q[0] + q[1] + q[2]) * 0.33333f + 1.0f;
    const float o = a.m_fValue;
    for (int i = 0; i < 3; ++i) {
        const float d = target - q[i];
        e[i] = c[i] * (d * d * o + (1.0f - o));
    }
}

template <MP_PointEffect<SmoothArgs> Effect>
constexpr TaskFunc fullWorker = MP_Task_pointFull<SmoothArgs, Effect>;

// The Reduced worker: for sixteen pixels at a time (MP_laneGroup) the sums
// are gathered in lanes first and the effect finds them in its copy of the
// argument block; the other pixels gather their own. The last pixels of a
// row take the group that ends with the row (its first lanes repeat sums
// already used), so only a row narrower than the lanes walks pixel by pixel.
// With Group, a group's pixels are finished in lanes too (the repeated ones
// get the same bytes again).
template <MP_PointEffect<SmoothArgs> Effect, bool EdgeShare, SmoothGroup Group = nullptr>
void reducedLanesWorker(TaskFuncParams task)
{
    const SmoothArgs &a = MP_argsOf<SmoothArgs>(task);
    const MP_Params *params = task.params;
    const MP_WalkInterior interior = MP_walkInteriorColumns(a.m_Walk);
    const int w = a.m_Base.m_iWidth;
    SmoothArgs lanes = a;
    NeighbourhoodSums sums[MP_LANES16];
    int lc[MP_LANES16];
    lanes.m_pLaneSums = sums;
    lanes.m_pLaneLc = lc;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *row = a.m_Base.m_pSource + MP_pixelOffset(0, y, w);
        uint16_t *out = a.m_Base.m_pDest + MP_pixelOffset(0, y, w);
        int x = 0;
        while (x < w) {
            int first = x;
            MP_LaneGroup group = MP_laneGroup<MP_LANES16>(a.m_Walk, interior, x);
            if (group == MP_LaneGroup::None && x + MP_LANES16 > w && w >= MP_LANES16) {
                first = w - MP_LANES16;
                group = MP_laneGroup<MP_LANES16>(a.m_Walk, interior, first);
                if (group == MP_LaneGroup::None)
                    first = x;
            }
            const int count = group != MP_LaneGroup::None ? first + MP_LANES16 - x : 1;
            if constexpr (Group != nullptr) {
                if (group != MP_LaneGroup::None) {
                    Group(a, params, first, y, group);
                    x += count;
                    continue;
                }
            }
            if (group != MP_LaneGroup::None) {
                for (int j = 0; j < MP_LANES16; ++j) {
                    const uint16_t *s = row + 3 * (first + j);
                    const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
                    lc[j] = centreLuminance(params, c);
                }
                smoothSumsLanes(a, first, y, lc, EdgeShare, group, sums);
                lanes.m_iLaneX = first;
                lanes.m_iLaneY = y;
            }
            const SmoothArgs &use = group != MP_LaneGroup::None ? lanes : a;
            for (int j = 0; j < count; ++j) {
                const uint16_t *s = row + 3 * (x + j);
                uint16_t *d = out + 3 * (x + j);
                const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
                float e[3];
                Effect(use, params, x + j, y, s, c, e);
                d[0] = MP_writeChannel(e[0]);
                d[1] = MP_writeChannel(e[1]);
                d[2] = MP_writeChannel(e[2]);
            }
            x += count;
        }
    }
}

template <MP_PointEffect<SmoothArgs> Effect>
constexpr TaskFunc reducedWorker = reducedLanesWorker<Effect, false>;
template <MP_PointEffect<SmoothArgs> Effect>
constexpr TaskFunc reducedEdgeWorker = reducedLanesWorker<Effect, true>;

// ---------------------------------------------------------------------------
// Entry
// ---------------------------------------------------------------------------

// What sets one operator apart in the shared entry.
struct SmoothOperator
{
    MP_WalkEdges m_eEdges;
    float m_fRange; // c of the range weight, for its table and the lanes
    TaskFunc m_pTables;
    TaskFunc m_pFull;
    TaskFunc m_pReduced;
};

// The entry of every operator here: scratch picture (or -1), masks, the
// operator's values (fill), the samples' luminance plane, the weight table,
// the tables, the workers with progress after every block, the copy. The
// plane lies behind the scratch picture: every pixel's luminance is taken
// once instead of once for each neighbour that samples it, with the same
// integer formula, so the sums are the same.
constexpr int kPictureAndPlaneBytes = 8;

template <typename Fill>
int32_t runSmoothOperator(const SmoothOperator &op, const MP_KernelInfo &row, int32_t width,
                          int32_t height, uint16_t *source, uint16_t *dest, int32_t outBPP,
                          MP_Params *params, Fill &&fill)
{
    const auto prepare = [&](SmoothArgs &a) {
        const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_BL_KERNELSIZE, params);
        a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius.m_iRadius,
                                            radius.m_iLoopstep, params, op.m_eEdges);
        a.m_Weights = MP_getLuminanceWeights14(params);
        a.m_fRange = op.m_fRange;
        fill(a);
        uint16_t *plane = a.m_Base.m_pDest + 3 * (int64_t)width * height;
        MP_calcLuminanceMap(a.m_Base.m_iWidth, a.m_Base.m_iHeight, source, plane, params);
        a.m_pPlane = plane;
        const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
        frame.fillGaussWeights(radius.m_iRadius, radius.m_fWeightScale, MP_WeightColumns::FootprintFormula);
    };
    return MP_runScratchKernel<SmoothArgs>(row, width, height, source, dest, outBPP, params, [] { return true; },
                                           prepare, {op.m_pTables}, op.m_pFull, op.m_pReduced,
                                           MP_ProgressEvery::Block, kPictureAndPlaneBytes);
}

// Edge exponent P of the "Schärfe" slider: 0.002 (sharp) to 2 (soft).
float edgeExponent(const MP_Params *params)
{
    return 2.0f * (0.999f * MP_getSliderValue(params, 1) + 0.001f);
}

} // namespace

int32_t MP_calcPixelImageSmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t, int32_t outBPP, MP_Params *params)
{
    constexpr SmoothOperator op{MP_WalkEdges::EngineSetting, RANGE_SMOOTH, MP_TaskPre1_calcPixelImageSmooth,
                                fullWorker<imageSmoothEffect>,
                                reducedLanesWorker<imageSmoothEffect, true, imageSmoothLanes>};
    return runSmoothOperator(op, MP_kernelRowOf<MP_calcPixelImageSmooth>(), width, height, source, dest,
                             outBPP, params, [&](SmoothArgs &a) { a.m_fValue = edgeExponent(params); });
}

int32_t MP_calcPixelColorSmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t, int32_t outBPP, MP_Params *params)
{
    constexpr SmoothOperator op{MP_WalkEdges::EngineSetting, RANGE_SMOOTH, MP_TaskPre1_calcPixelColorSmooth,
                                fullWorker<colorSmoothEffect>, reducedEdgeWorker<colorSmoothEffect>};
    return runSmoothOperator(op, MP_kernelRowOf<MP_calcPixelColorSmooth>(), width, height, source, dest,
                             outBPP, params, [&](SmoothArgs &a) {
                                 a.m_fValue = edgeExponent(params);
                                 float rgb[3];
                                 MP_getRowColour(params, 2, rgb);
                                 const MP_float3 n = MP_normalize(
                                     {rgb[0] + HUE_OFFSET, rgb[1] + HUE_OFFSET, rgb[2] + HUE_OFFSET});
                                 a.m_Colour[0] = n.x;
                                 a.m_Colour[1] = n.y;
                                 a.m_Colour[2] = n.z;
                             });
}

int32_t MP_calcPixelChannelSmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t outBPP, MP_Params *params)
{
    constexpr SmoothOperator op{MP_WalkEdges::EngineSetting, RANGE_SMOOTH, MP_TaskPre1_calcPixelChannelSmooth,
                                fullWorker<channelSmoothEffect>, reducedWorker<channelSmoothEffect>};
    return runSmoothOperator(op, MP_kernelRowOf<MP_calcPixelChannelSmooth>(), width, height, source, dest,
                             outBPP, params, [&](SmoothArgs &a) {
                                 for (int i = 0; i < 3; ++i)
                                     a.m_Colour[i] = MP_getSliderValue(params, 1 + i);
                             });
}

// The sharp zone depends on the pixel's place in the whole picture, so the
// window never wraps round a panorama's edges.
int32_t MP_calcPixelFocus(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                          int32_t outBPP, MP_Params *params)
{
    constexpr SmoothOperator op{MP_WalkEdges::Cut, RANGE_FOCUS, MP_TaskPre1_calcPixelFocus, fullWorker<focusEffect>,
                                reducedWorker<focusEffect>};
    return runSmoothOperator(op, MP_kernelRowOf<MP_calcPixelFocus>(), width, height, source, dest, outBPP,
                             params, [&](SmoothArgs &a) {
                                 a.m_fValue = 1.99f * MP_pow(1.0f - MP_getSliderValue(params, 1), 0.33f);
                                 const float shorter = (float)std::max(std::min(width, height), 1);
                                 a.m_fScaleX = (float)width / shorter;
                                 a.m_fScaleY = (float)height / shorter;
                             });
}

int32_t MP_calcPixelColorContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t outBPP, MP_Params *params)
{
    constexpr SmoothOperator op{MP_WalkEdges::EngineSetting, RANGE_CONTRAST, MP_TaskPre1_calcPixelColorContrast,
                                fullWorker<colorContrastEffect>, reducedWorker<colorContrastEffect>};
    return runSmoothOperator(op, MP_kernelRowOf<MP_calcPixelColorContrast>(), width, height, source, dest,
                             outBPP, params,
                             [&](SmoothArgs &a) { a.m_fValue = (MP_getSliderValue(params, 1) - 0.25f) * 8.0f; });
}

int32_t MP_calcPixelLocalWhitebalance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t, int32_t outBPP, MP_Params *params)
{
    constexpr SmoothOperator op{MP_WalkEdges::EngineSetting, RANGE_WHITEBALANCE, MP_TaskPre1_calcPixelLocalWhitebalance,
                                fullWorker<localWhitebalanceEffect>, reducedWorker<localWhitebalanceEffect>};
    return runSmoothOperator(op, MP_kernelRowOf<MP_calcPixelLocalWhitebalance>(), width, height, source,
                             dest, outBPP, params,
                             [&](SmoothArgs &a) { a.m_fValue = 0.45f * MP_getSliderValue(params, 1); });
}

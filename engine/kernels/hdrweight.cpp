// The weight-map encoding, the shared helpers of the HDR weight kernels, the
// average weight kernel, the luminance members (linear, quadric, logarithmic,
// entropy, chroma and saturation distances over a neighbourhood) and the
// per-pixel table, colour-mix and detail members.

#include "engine/kernels/hdrweight.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/blur.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Argument block of the average kernel's fill.
struct MP_HDRAverageArgs
{
    int m_iWidth = 0;
    uint16_t m_uWeight = 1;
    uint16_t *m_pDest = nullptr;
};

void MP_Task_calcPixelHDRaverage(TaskFuncParams task)
{
    const MP_HDRAverageArgs &args = MP_argsOf<MP_HDRAverageArgs>(task);
    std::fill(args.m_pDest + (int64_t)task.y0 * args.m_iWidth,
              args.m_pDest + (int64_t)task.y1 * args.m_iWidth, args.m_uWeight);
}

} // namespace

MP_HDRWeightRadius MP_calcHDRWeightRadius(const MP_Params *params)
{
    MP_HDRWeightRadius radius;
    const int raw = MP_calcRawKernelRadius(MP_MAX_HDR_KERNELSIZE, params);
    radius.m_iLoopstep = MP_calcLoopstep(params ? params->loopstep : 1, raw, params);
    radius.m_iRadius = raw - raw % radius.m_iLoopstep;
    if (radius.m_iRadius < 1) {
        radius.m_iRadius = 1;
        radius.m_fScale = 1.0f;
    } else {
        radius.m_fScale = 1.0f / (float)(radius.m_iRadius * radius.m_iRadius);
    }
    return radius;
}

void MP_fillHDRWeightTable(const MP_HDRWeightRadius &radius, const MP_Params *params)
{
    const int r = std::clamp(radius.m_iRadius, 0, MP_LOCALEXP_CENTER);
    for (int dy = -r; dy <= r; ++dy) {
        const int lx = params ? params->lx[MP_LOCALEXP_CENTER + dy] : 0;
        const int reach = std::max(r, std::clamp(lx, 0, MP_LOCALEXP_CENTER));
        float *row = localexp[MP_LOCALEXP_CENTER + dy] + MP_LOCALEXP_CENTER;
        for (int dx = -reach; dx <= reach; ++dx) {
            const float index = (float)(dx * dx + dy * dy) * radius.m_fScale;
            row[dx] = MP_exp_table[index < (float)(MP_TABLE_SIZE - 1) ? (int)index : MP_TABLE_SIZE - 1];
        }
    }
}

MP_RunPlanes MP_splitRunPlanes(void *buffer, int width, int height)
{
    float *a = static_cast<float *>(buffer);
    return {a, a + (int64_t)width * height};
}

void MP_fillRunPlaneRows(const MP_RunPlanes &planes, int width, int y0, int y1)
{
    for (int y = y0; y < y1; ++y) {
        const int64_t row = (int64_t)y * width;
        for (int x = 0; x + 3 < width; ++x) {
            const float *a = planes.m_pA + row + x;
            planes.m_pB[row + x] = a[0] + a[1] + a[2] + a[3];
        }
    }
}

bool CWeightSource::take(const uint16_t *source, const uint16_t *dest, int width, int height)
{
    const int64_t pictureValues = 3 * (int64_t)width * height;
    const auto first = reinterpret_cast<uintptr_t>(source);
    const auto end = reinterpret_cast<uintptr_t>(source + pictureValues);
    const auto mapFirst = reinterpret_cast<uintptr_t>(dest);
    const auto mapEnd = reinterpret_cast<uintptr_t>(dest + (int64_t)width * height);
    m_pPicture = source;
    if (mapEnd <= first || mapFirst >= end)
        return true;
    m_Copy = MP_allocKernelArray<uint16_t>(pictureValues);
    if (!m_Copy)
        return false;
    std::copy(source, source + pictureValues, m_Copy.get());
    m_pPicture = m_Copy.get();
    return true;
}

bool MP_openWeightRun(CWeightSource *picture, int width, int height, const uint16_t *source,
                      const uint16_t *dest, const MP_Params *params, int32_t *result)
{
    if (!source || !dest || !params) {
        *result = -2;
        return false;
    }
    if (width <= 0 || height <= 0) {
        *result = 0;
        return false;
    }
    if (!picture->take(source, dest, width, height)) {
        *result = -1;
        return false;
    }
    return true;
}

int32_t MP_calcPixelHDRaverage(int32_t width, int32_t height, uint16_t *, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    if (width <= 0 || height <= 0 || !dest)
        return 0;
    // Computed once, before any task starts.
    MP_HDRAverageArgs args;
    args.m_uWeight = MP_encodeWeight(MP_getSliderValue(params, 2));
    args.m_iWidth = width;
    args.m_pDest = dest;
    const CKernelFrame frame(width, height, params, &args);
    frame.runMainPass(MP_Task_calcPixelHDRaverage, MP_ProgressEvery::Never);
    return 0;
}

int32_t MP_calcPixelHDRlinBlurHorVer(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params)
{
    // Single-threaded with its own working memory, so worker jobs may blur
    // several maps at once; panoramas join their left and right edges.
    if (MP_UI_GetPanoramaMode() != 0)
        return MP_BlurUnsignedShortBufferWrapRows(width, height, source, dest, inBPP, outBPP, params);
    return MP_BlurUnsignedShortBuffer(width, height, source, dest, inBPP, outBPP, params);
}

// ---------------------------------------------------------------------------
// Members with a neighbourhood or a table
// ---------------------------------------------------------------------------

namespace {

constexpr float kEpsilon = 0.001f;
constexpr int kTableLast = MP_TABLE_SIZE - 1;
// Size of the finished-weight table of the per-pixel table members.
constexpr int64_t kWeightTableBytes = MP_TABLE_SIZE * (int64_t)sizeof(uint16_t);

// The derived rows of a weight run.
struct MP_HDRWeightShape
{
    float m_fEdge = 1.0f;     // b = (1 - p[1][0]) x 1.99 + 0.001
    float m_fGain = 1.0f;     // W = (2 x p[2][0])^3
    float m_fDayNight = 0.0f; // d = p[3][0]
    float m_fGamma = 1.0f;    // p[5][0], set per exposure by the merge (not a slider)
};

MP_HDRWeightShape MP_readWeightShape(const MP_Params *params)
{
    MP_HDRWeightShape s;
    s.m_fEdge = (1.0f - MP_getSliderValue(params, 1)) * 1.99f + 0.001f;
    s.m_fGain = MP_hdrExposureGain(params);
    s.m_fDayNight = MP_getSliderValue(params, 3);
    const float gamma = params->p[5][0];
    // Any finite exponent is a valid curve; a damaged record reads as linear.
    s.m_fGamma = std::isfinite(gamma) ? gamma : 1.0f;
    return s;
}

// The argument block of every member in this file.
struct MP_HDRWeightArgs
{
    MP_WeightRun m_Run;
    MP_HDRWeightRadius m_Radius;
    MP_HDRWeightShape m_Shape;
    void *m_pScratch = nullptr;
    MP_RunPlanes m_Planes; // the detail members' planes in the scratch buffer
    MP_LuminanceWeights14 m_W14;
    MP_LuminanceWeights16383 m_W16383;
    // The members' walk as the shared neighbourhood walk sees it: cut at every
    // edge, rows and columns cut by the top and left edges starting at the
    // edge itself, half widths 0..500 from a copy of lx. Its interior columns
    // take the lane sums. Filled by MP_prepareLaneWalk.
    MP_NeighbourhoodWalk m_Walk;
    MP_WalkInterior m_Interior;
    int16_t m_Lx[MP_LX_SIZE] = {};

    template <class T>
    const T *scratch() const
    {
        return static_cast<const T *>(m_pScratch);
    }
    // Plane k of the 4-byte record fields (MP_TaskPre2_weightRecordPlanes).
    template <class T>
    const T *plane(int k) const
    {
        static_assert(sizeof(T) == 4);
        return reinterpret_cast<const T *>(static_cast<const char *>(m_pScratch)
                                           + 4 * k * (int64_t)m_Run.m_iWidth * m_Run.m_iHeight);
    }
};

void MP_beginWeightRun(MP_HDRWeightArgs *a, const MP_WeightRun &run)
{
    const MP_Params *params = run.m_pParams;
    a->m_Run = run;
    a->m_Radius = MP_calcHDRWeightRadius(params);
    a->m_Shape = MP_readWeightShape(params);
    a->m_W14 = MP_getLuminanceWeights14(params);
    a->m_W16383 = MP_getLuminanceWeights16383(params);
}

// The walk of MP_walkHDRNeighbourhood in the form of MP_walkNeighbourhood,
// so that MP_walkInteriorColumns and MP_walkInteriorRows serve it: the same
// rows, columns and order for every pixel whose window lies inside. With
// loop step 1 it is the footprint of MP_walkHDRFootprintRows.
void MP_prepareLaneWalk(MP_HDRWeightArgs *a, int loopstep)
{
    const MP_Params *params = a->m_Run.m_pParams;
    for (int i = 0; i < MP_LX_SIZE; ++i)
        a->m_Lx[i] = (int16_t)std::clamp<int>(params->lx[i], 0, MP_LOCALEXP_CENTER);
    a->m_Walk = MP_makeNeighbourhoodWalk(a->m_Run.m_iWidth, a->m_Run.m_iHeight, a->m_Radius.m_iRadius,
                                         std::max(loopstep, 1), params, MP_WalkEdges::Cut);
    a->m_Walk.m_bFromEdge = true;
    a->m_Walk.m_pLx = a->m_Lx;
    a->m_Interior = MP_walkInteriorColumns(a->m_Walk);
}

// trunc(65535 v) limited to a table index (NaN reads 0).
int MP_weightTableIndex(float v)
{
    return MP_clampTableIndex(v * 65535.0f);
}

float MP_clamp01(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// Day/night factor 1 - |d - lum|.
float MP_dayNight(const MP_HDRWeightArgs &a, float lum)
{
    return 1.0f - std::fabs(a.m_Shape.m_fDayNight - lum);
}

float MP_spatialWeight(int dy, int dx)
{
    return localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx];
}

// One sample of an edge-stopped mean: its weight and its value.
struct MP_WeightedSample
{
    float m_fOmega;
    float m_fValue;
};

// Sum of omega x value over sum of omega along the walk; sample(G, index)
// gives each neighbour's omega (from its spatial weight G) and value.
template <class Sample>
float MP_edgeStoppedMean(const MP_HDRWeightArgs &a, int x, int y, Sample &&sample)
{
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_walkHDRNeighbourhood(a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_Radius, a.m_Run.m_pParams, x, y,
                            [&](int dy, int dx, int64_t n) {
                                const MP_WeightedSample s = sample(MP_spatialWeight(dy, dx), n);
                                s1 += s.m_fOmega * s.m_fValue;
                                s0 += s.m_fOmega;
                            });
    return s1 / s0;
}

// ---------------------------------------------------------------------------
// Lanes: several neighbouring pixels of the interior columns at once
// ---------------------------------------------------------------------------

// Each lane is one pixel and does the scalar sample's operations in the same
// order (lane operations round as the scalar ones do, nothing is contracted),
// so the weights are the same bits; the lanes only let the work of
// neighbouring pixels run side by side. The lane code is compiled for AVX2
// (eight lanes) and for the base instruction set (four) and chosen by
// MP_WideVectorsInUse. The helpers are always inlined, so the calling
// convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
constexpr int kBaseLanes = 4;
constexpr int kWideLanes = 8;

template <int N>
struct MP_WeightLaneTypes
{
    typedef float F __attribute__((vector_size(4 * N)));
    typedef int I __attribute__((vector_size(4 * N)));
    typedef int64_t L __attribute__((vector_size(8 * N)));
    typedef uint16_t W __attribute__((vector_size(2 * N)));
};
template <int N>
using MP_LaneF = typename MP_WeightLaneTypes<N>::F;
template <int N>
using MP_LaneI = typename MP_WeightLaneTypes<N>::I;
template <int N>
using MP_LaneL = typename MP_WeightLaneTypes<N>::L;

// N neighbouring 16-bit values.
template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_loadWordLanes(const uint16_t *p)
{
    typename MP_WeightLaneTypes<N>::W w;
    std::memcpy(&w, p, sizeof w);
    return __builtin_convertvector(w, MP_LaneI<N>);
}

// N neighbouring values of a plane.
template <int N>
[[gnu::always_inline]] inline MP_LaneF<N> MP_loadLanes(const float *p)
{
    MP_LaneF<N> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_loadLanes(const int32_t *p)
{
    MP_LaneI<N> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int N>
[[gnu::always_inline]] inline MP_LaneF<N> MP_lookUpLanes(const float *table, MP_LaneI<N> i)
{
    MP_LaneF<N> v{};
    for (int j = 0; j < N; ++j)
        v[j] = table[i[j]];
    return v;
}

template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_lookUpLanes(const int *table, MP_LaneI<N> i)
{
    MP_LaneI<N> v{};
    for (int j = 0; j < N; ++j)
        v[j] = table[i[j]];
    return v;
}

template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_absLanes(MP_LaneI<N> v)
{
    return v < 0 ? -v : v;
}

// std::fabs of every lane: the sign bit cleared.
template <int N>
[[gnu::always_inline]] inline MP_LaneF<N> MP_fabsLanes(MP_LaneF<N> v)
{
    return (MP_LaneF<N>)((MP_LaneI<N>)v & 0x7FFFFFFF);
}

// MP_clampTableIndex(int) of every lane.
template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_clampIndexLanes(MP_LaneI<N> i)
{
    return i < 0 ? MP_LaneI<N>{} : (i > kTableLast ? MP_LaneI<N>{} + kTableLast : i);
}

// MP_clampTableIndex(float) of every lane (trunc, NaN and values beyond the
// int range 0).
template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_clampTableIndexLanes(MP_LaneF<N> v)
{
    const MP_LaneI<N> inside = (v < 2147483520.0f) & (v > -2147483520.0f);
    const MP_LaneI<N> i = inside ? __builtin_convertvector(inside ? v : MP_LaneF<N>{}, MP_LaneI<N>) : MP_LaneI<N>{};
    return MP_clampIndexLanes<N>(i);
}

// MP_tableIndex of every lane.
template <int N>
[[gnu::always_inline]] inline MP_LaneI<N> MP_tableIndexLanes(MP_LaneF<N> v)
{
    const MP_LaneF<N> f = v * 65535.0f;
    const MP_LaneI<N> inside = (f > -2.0e9f) & (f < 2.0e9f);
    return (inside ? __builtin_convertvector(inside ? f : MP_LaneF<N>{}, MP_LaneI<N>) : MP_LaneI<N>{}) & 0xFFFF;
}

// One sample of N neighbouring pixels: their weights and values.
template <int N>
struct MP_WeightedLanes
{
    MP_LaneF<N> m_Omega;
    MP_LaneF<N> m_Value;
};

// MP_edgeStoppedMean of the N pixels x, x + 1, .. of the interior columns;
// sample(G, index) gives the samples of the lanes, index being lane 0's.
template <int N, class Sample>
[[gnu::always_inline]] inline MP_LaneF<N> MP_edgeStoppedMeanLanes(const MP_HDRWeightArgs &a, int x, int y,
                                                                   Sample &&sample)
{
    MP_LaneF<N> s1{};
    MP_LaneF<N> s0{};
    MP_walkInteriorRows(a.m_Walk, x, y, [&](int ky, int kxFirst, int kxLast, int step, int64_t rowIndex)
                                            __attribute__((always_inline)) {
        const float *spatial = localexp[MP_LOCALEXP_CENTER + ky] + MP_LOCALEXP_CENTER;
        for (int kx = kxFirst; kx <= kxLast; kx += step) {
            const MP_WeightedLanes<N> s = sample(spatial[kx], rowIndex + kx);
            s1 += s.m_Omega * s.m_Value;
            s0 += s.m_Omega;
        }
    });
    return s1 / s0;
}

// The weights of N neighbouring pixels x, x + 1, .. (pixel index i of x) of
// the interior columns into out.
typedef void (*MP_WeightLanesFunc)(const MP_HDRWeightArgs &, int, int, int64_t, uint16_t *);

// A member's lane function Name<N> compiled as NameWide (AVX2, eight lanes)
// and NameBase (four lanes).
#define MP_HDR_WEIGHT_LANES(Name)                                                                          \
    __attribute__((target("avx2"))) void Name##Wide(const MP_HDRWeightArgs &a, int x, int y, int64_t i, \
                                                    uint16_t *out)                                       \
    {                                                                                                    \
        Name<kWideLanes>(a, x, y, i, out);                                                               \
    }                                                                                                    \
    void Name##Base(const MP_HDRWeightArgs &a, int x, int y, int64_t i, uint16_t *out)                  \
    {                                                                                                    \
        Name<kBaseLanes>(a, x, y, i, out);                                                               \
    }

// Main-pass worker of a neighbourhood member: the interior columns of each
// row in lanes, the pixels near the left and right edges (and rows too
// narrow for a whole group) one at a time.
template <uint16_t (*Pixel)(const MP_HDRWeightArgs &, int, int, int64_t), MP_WeightLanesFunc Base,
          MP_WeightLanesFunc Wide>
void MP_Task_weightRowsLanes(TaskFuncParams task)
{
    const MP_HDRWeightArgs &a = MP_argsOf<MP_HDRWeightArgs>(task);
    const bool wide = MP_WideVectorsInUse();
    const MP_WeightLanesFunc lanes = wide ? Wide : Base;
    const int n = wide ? kWideLanes : kBaseLanes;
    const int width = a.m_Run.m_iWidth;
    const int first = std::min(a.m_Interior.m_iFirst, width);
    const int end = std::min(a.m_Interior.m_iEnd, width);
    uint16_t *dest = a.m_Run.m_pDest;
    for (int y = task.y0; y < task.y1; ++y) {
        const int64_t row = (int64_t)y * width;
        int x = 0;
        for (; x < first; ++x)
            dest[row + x] = Pixel(a, x, y, row + x);
        for (; x + n <= end; x += n)
            lanes(a, x, y, row + x, dest + row + x);
        for (; x < width; ++x)
            dest[row + x] = Pixel(a, x, y, row + x);
    }
}

// Plane pass writing one record per pixel into the scratch buffer.
template <class Rec, Rec (*Make)(const MP_HDRWeightArgs &, const uint16_t *)>
void MP_TaskPre2_weightRecords(TaskFuncParams task)
{
    const MP_HDRWeightArgs &a = MP_argsOf<MP_HDRWeightArgs>(task);
    Rec *out = static_cast<Rec *>(a.m_pScratch);
    const int64_t end = (int64_t)task.y1 * a.m_Run.m_iWidth;
    for (int64_t i = (int64_t)task.y0 * a.m_Run.m_iWidth; i < end; ++i)
        out[i] = Make(a, a.m_Run.m_pSource + 3 * i);
}

// Plane pass of a record of 4-byte fields: field k of pixel i goes to plane k
// at index i (read through args.plane), so that lanes load a field of
// neighbouring pixels at once.
template <class Rec, Rec (*Make)(const MP_HDRWeightArgs &, const uint16_t *)>
void MP_TaskPre2_weightRecordPlanes(TaskFuncParams task)
{
    static_assert(sizeof(Rec) % 4 == 0);
    constexpr int kFields = sizeof(Rec) / 4;
    const MP_HDRWeightArgs &a = MP_argsOf<MP_HDRWeightArgs>(task);
    char *planes = static_cast<char *>(a.m_pScratch);
    const int64_t pixels = (int64_t)a.m_Run.m_iWidth * a.m_Run.m_iHeight;
    const int64_t end = (int64_t)task.y1 * a.m_Run.m_iWidth;
    for (int64_t i = (int64_t)task.y0 * a.m_Run.m_iWidth; i < end; ++i) {
        const Rec r = Make(a, a.m_Run.m_pSource + 3 * i);
        for (int k = 0; k < kFields; ++k)
            std::memcpy(planes + 4 * (k * pixels + i), reinterpret_cast<const char *>(&r) + 4 * k, 4);
    }
}

// Table pass calling Fill(args, j, j/65535) for its indices.
template <void (*Fill)(const MP_HDRWeightArgs &, int, float)>
void MP_TaskPre1_weightTables(TaskFuncParams task)
{
    const MP_HDRWeightArgs &a = MP_argsOf<MP_HDRWeightArgs>(task);
    for (int j = task.y0; j < task.y1; ++j)
        Fill(a, j, (float)j * MP_INV65535);
}

// The gamma luminance itemp2_table[luminance16383] of the linear member,
// looked up once per pixel instead of once per sample.
uint16_t MP_gammaRecord16383(const MP_HDRWeightArgs &a, const uint16_t *px)
{
    return (uint16_t)MP_itemp2_table[MP_clampTableIndex(MP_luminance16383(px, a.m_W16383))];
}

// The gamma luminance itemp_table[luminance14] of the quadric and entropy
// members, looked up once per pixel instead of once per sample.
uint16_t MP_gammaRecord14(const MP_HDRWeightArgs &a, const uint16_t *px)
{
    return (uint16_t)MP_itemp_table[MP_clampTableIndex(MP_luminance14(px, a.m_W14))];
}

// The order of a member's preparation passes.
enum class MP_WeightPasses
{
    MapWeightsTables, // luminance map, weight table, table pass
    TablesMapWeights, // table pass first: the map reads the tables
    TablesMap,        // the same without a weight table
};

struct MP_WeightMember
{
    int m_iScratchBytesPerPixel;
    MP_WeightPasses m_Passes;
    TaskFunc m_pMap;
    TaskFunc m_pTables;
    TaskFunc m_pWorker;
};

// The frame of the neighbourhood members: scratch, the passes in the
// member's order, the main pass without progress.
int32_t MP_runWeightMember(const MP_WeightMember &m, int32_t width, int32_t height, uint16_t *source,
                           uint16_t *dest, MP_Params *params)
{
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_HDRWeightArgs a;
        MP_beginWeightRun(&a, run);
        MP_prepareLaneWalk(&a, a.m_Radius.m_iLoopstep);
        a.m_pScratch = MP_getScratchPicture(width, height, m.m_iScratchBytesPerPixel);
        if (!a.m_pScratch)
            return -1;
        const CKernelFrame frame(width, height, params, &a);
        const bool tablesFirst
            = m.m_Passes == MP_WeightPasses::TablesMapWeights || m.m_Passes == MP_WeightPasses::TablesMap;
        const bool weights
            = m.m_Passes == MP_WeightPasses::MapWeightsTables || m.m_Passes == MP_WeightPasses::TablesMapWeights;
        if (tablesFirst)
            frame.runTablePass(m.m_pTables);
        frame.runPlanePass(m.m_pMap);
        if (weights)
            MP_fillHDRWeightTable(a.m_Radius, params);
        if (!tablesFirst)
            frame.runTablePass(m.m_pTables);
        frame.runMainPass(m.m_pWorker, MP_ProgressEvery::Never);
        return 0;
    });
}

int MP_powIndex(float f, float exponent)
{
    return MP_weightTableIndex(std::pow(f, exponent));
}

// --- linear: plain mean of the gamma-luminance differences ---------------

void MP_fillLinearTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_itemp_table[j] = MP_powIndex(f, a.m_Shape.m_fEdge);
    MP_itemp2_table[j] = MP_powIndex(f, a.m_Shape.m_fGamma);
}

// The map holds each pixel's gamma luminance (MP_gammaRecord16383).

uint16_t MP_linearWeight(const MP_HDRWeightArgs &a, int c, int64_t h, int n)
{
    const float v = MP_dayNight(a, (float)c * MP_INV65535) * ((float)h * MP_INV65535 / (float)n)
                    * a.m_Shape.m_fGain;
    return MP_encodeWeight(v);
}

uint16_t MP_linearPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const uint16_t *map = a.scratch<uint16_t>();
    const int c = map[i];
    int64_t h = 0;
    int n = 0;
    MP_walkHDRNeighbourhood(a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_Radius, a.m_Run.m_pParams, x, y,
                            [&](int, int, int64_t k) {
                                h += MP_itemp_table[std::abs(map[k] - c)];
                                ++n;
                            });
    return MP_linearWeight(a, c, h, n);
}

// Integer sums: the lanes may add each row on its own (in 32 bits, at most
// 1001 values of at most 65535) before its 64-bit total.
template <int N>
[[gnu::always_inline]] inline void MP_linearLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i,
                                                  uint16_t *out)
{
    const uint16_t *map = a.scratch<uint16_t>();
    const MP_LaneI<N> c = MP_loadWordLanes<N>(map + i);
    MP_LaneL<N> h{};
    int n = 0;
    MP_walkInteriorRows(a.m_Walk, x, y, [&](int, int kxFirst, int kxLast, int step, int64_t rowIndex)
                                            __attribute__((always_inline)) {
        MP_LaneI<N> row{};
        for (int kx = kxFirst; kx <= kxLast; kx += step)
            row += MP_lookUpLanes<N>(MP_itemp_table, MP_absLanes<N>(MP_loadWordLanes<N>(map + rowIndex + kx) - c));
        h += __builtin_convertvector(row, MP_LaneL<N>);
        n += (kxLast - kxFirst) / step + 1;
    });
    for (int j = 0; j < N; ++j)
        out[j] = MP_linearWeight(a, c[j], h[j], n);
}
MP_HDR_WEIGHT_LANES(MP_linearLanes)

// --- quadric: mean of |delta|^(4b), large steps counting less --------------

void MP_fillQuadricTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_temp_table[j] = std::pow(f, 4.0f * a.m_Shape.m_fEdge);
    MP_temp3_table[j] = 1.0f / (f + kEpsilon);
    MP_itemp_table[j] = MP_powIndex(f, a.m_Shape.m_fGamma);
}

// The map holds each pixel's gamma luminance (MP_gammaRecord14).
uint16_t MP_quadricWeight(const MP_HDRWeightArgs &a, int c, float mean)
{
    const float v = (1.0f - std::fabs(a.m_Shape.m_fDayNight - (float)c / 65536.0f)) * mean * a.m_Shape.m_fGain
                    * 150.0f;
    // Eighth root: three square roots in a row.
    return MP_encodeWeight(std::sqrt(std::sqrt(std::sqrt(MP_clamp01(v)))));
}

uint16_t MP_quadricPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const uint16_t *map = a.scratch<uint16_t>();
    const int c = map[i];
    const float mean = MP_edgeStoppedMean(a, x, y, [&](float g, int64_t n) {
        const int delta = std::abs(c - map[n]);
        return MP_WeightedSample{g * MP_temp3_table[delta], MP_temp_table[delta]};
    });
    return MP_quadricWeight(a, c, mean);
}

template <int N>
[[gnu::always_inline]] inline void MP_quadricLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i,
                                                   uint16_t *out)
{
    const uint16_t *map = a.scratch<uint16_t>();
    const MP_LaneI<N> c = MP_loadWordLanes<N>(map + i);
    const MP_LaneF<N> mean = MP_edgeStoppedMeanLanes<N>(a, x, y, [&](float g, int64_t n)
                                                                     __attribute__((always_inline)) {
        const MP_LaneI<N> delta = MP_absLanes<N>(c - MP_loadWordLanes<N>(map + n));
        return MP_WeightedLanes<N>{g * MP_lookUpLanes<N>(MP_temp3_table, delta),
                                   MP_lookUpLanes<N>(MP_temp_table, delta)};
    });
    for (int j = 0; j < N; ++j)
        out[j] = MP_quadricWeight(a, c[j], mean[j]);
}
MP_HDR_WEIGHT_LANES(MP_quadricLanes)

// --- loglinear: squared log-luminance differences -------------------------

void MP_fillLogTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_temp2_table[j] = std::pow(f, a.m_Shape.m_fGamma);
}

// Each pixel's gamma luminance q and its log2 (MP_log2Of), computed once
// per pixel instead of once per sample; planes 0 and 1.
struct MP_LogRecord
{
    float m_fQ;
    float m_fLog2;
};

float MP_log2Of(float v)
{
    return std::log(v + kEpsilon) / 0.6931472f;
}

// (u^2)^b; a step of 0 (frequent in flat neighbourhoods) gives 0 without the
// call, as pow does for every b > 0.
inline float MP_logStepValue(float uu, float b)
{
    return uu == 0.0f && b > 0.0f ? 0.0f : std::pow(uu, b);
}

MP_LogRecord MP_logRecord(const MP_HDRWeightArgs &a, const uint16_t *px)
{
    const float q = MP_temp2_table[MP_tableIndex(MP_hdrLuminance(px, a.m_Run.m_pParams))];
    return {q, MP_log2Of(q)};
}

uint16_t MP_logWeight(const MP_HDRWeightArgs &a, float c, float mean)
{
    const float v = MP_dayNight(a, c) * mean * a.m_Shape.m_fGain * 150.0f;
    // Fourth root: two square roots.
    return MP_encodeWeight(std::sqrt(std::sqrt(MP_clamp01(v))));
}

uint16_t MP_logPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const float *q = a.plane<float>(0);
    const float *log2 = a.plane<float>(1);
    const float c = q[i];
    const float j = log2[i];
    const float b = a.m_Shape.m_fEdge;
    const float mean = MP_edgeStoppedMean(a, x, y, [&](float g, int64_t n) {
        const float u = log2[n] - j;
        return MP_WeightedSample{g / (std::fabs(c - q[n]) + kEpsilon), MP_logStepValue(u * u, b)};
    });
    return MP_logWeight(a, c, mean);
}

template <int N>
[[gnu::always_inline]] inline void MP_logLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i, uint16_t *out)
{
    const float *q = a.plane<float>(0);
    const float *log2 = a.plane<float>(1);
    const MP_LaneF<N> c = MP_loadLanes<N>(q + i);
    const MP_LaneF<N> j = MP_loadLanes<N>(log2 + i);
    const float b = a.m_Shape.m_fEdge;
    const MP_LaneF<N> mean = MP_edgeStoppedMeanLanes<N>(a, x, y, [&](float g, int64_t n)
                                                                     __attribute__((always_inline)) {
        const MP_LaneF<N> u = MP_loadLanes<N>(log2 + n) - j;
        const MP_LaneF<N> uu = u * u;
        MP_LaneF<N> value{};
        for (int k = 0; k < N; ++k)
            value[k] = MP_logStepValue(uu[k], b);
        return MP_WeightedLanes<N>{g / (MP_fabsLanes<N>(c - MP_loadLanes<N>(q + n)) + kEpsilon), value};
    });
    for (int k = 0; k < N; ++k)
        out[k] = MP_logWeight(a, c[k], mean[k]);
}
MP_HDR_WEIGHT_LANES(MP_logLanes)

// --- lumentropy: entropy of the neighbours plus |delta|^0.1 ----------------

void MP_fillEntropyTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_itemp_table[j] = MP_powIndex(f, a.m_Shape.m_fGamma);
    MP_temp_table[j] = std::pow(f, 0.1f);
    MP_temp2_table[j] = -f * std::log2(0.999f * f + kEpsilon);
    MP_temp3_table[j] = std::pow(2.0f * f, a.m_Shape.m_fEdge);
    MP_temp4_table[j] = 1.0f / (f + kEpsilon);
}

// The map holds each pixel's gamma luminance (MP_gammaRecord14).
// The sample index k of the entropy term m: 0 below 0 (and for NaN), the last
// entry above 2.
inline int MP_entropyIndex(float m)
{
    return !(m >= 0.0f) ? 0 : (m > 2.0f ? kTableLast : (int)(m * 32767.5f));
}

uint16_t MP_lumEntropyWeight(const MP_HDRWeightArgs &a, int c, float mean)
{
    const int g = (int)(65535.0f * a.m_Shape.m_fDayNight);
    const float v = (1.0f - (float)std::abs(g - c) * MP_INV65535) * mean * a.m_Shape.m_fGain;
    return MP_encodeWeight(v);
}

uint16_t MP_entropyPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const uint16_t *map = a.scratch<uint16_t>();
    const int c = map[i];
    const float mean = MP_edgeStoppedMean(a, x, y, [&](float g, int64_t n) {
        const int q = map[n];
        const int delta = std::abs(c - q);
        const float m = MP_temp2_table[q] + MP_temp_table[delta];
        return MP_WeightedSample{g * MP_temp4_table[delta], MP_temp3_table[MP_entropyIndex(m)]};
    });
    return MP_lumEntropyWeight(a, c, mean);
}

template <int N>
[[gnu::always_inline]] inline void MP_entropyLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i,
                                                   uint16_t *out)
{
    const uint16_t *map = a.scratch<uint16_t>();
    const MP_LaneI<N> c = MP_loadWordLanes<N>(map + i);
    const MP_LaneF<N> mean = MP_edgeStoppedMeanLanes<N>(a, x, y, [&](float g, int64_t n)
                                                                     __attribute__((always_inline)) {
        const MP_LaneI<N> q = MP_loadWordLanes<N>(map + n);
        const MP_LaneI<N> delta = MP_absLanes<N>(c - q);
        const MP_LaneF<N> m = MP_lookUpLanes<N>(MP_temp2_table, q) + MP_lookUpLanes<N>(MP_temp_table, delta);
        const MP_LaneI<N> inside = (m >= 0.0f) & (m <= 2.0f);
        const MP_LaneI<N> t = __builtin_convertvector(inside ? m * 32767.5f : MP_LaneF<N>{}, MP_LaneI<N>);
        const MP_LaneI<N> k = (m >= 0.0f) ? ((m > 2.0f) ? MP_LaneI<N>{} + kTableLast : t) : MP_LaneI<N>{};
        return MP_WeightedLanes<N>{g * MP_lookUpLanes<N>(MP_temp4_table, delta),
                                   MP_lookUpLanes<N>(MP_temp3_table, k)};
    });
    for (int j = 0; j < N; ++j)
        out[j] = MP_lumEntropyWeight(a, c[j], mean[j]);
}
MP_HDR_WEIGHT_LANES(MP_entropyLanes)

// --- lumrgb: chroma deviation relative to the centre's luminance -----------

// Luminance and chroma deviation of a pixel (planes 0 and 1).
struct MP_ChromaRecord
{
    int32_t m_iLum;
    float m_fDeviation;
};
static_assert(sizeof(MP_ChromaRecord) == 8);

MP_ChromaRecord MP_chromaRecord(const MP_HDRWeightArgs &a, const uint16_t *px)
{
    const int l = MP_luminance14(px, a.m_W14);
    return {l, (float)((std::abs(px[0] - l) + std::abs(px[1] - l) + std::abs(px[2] - l)) >> 2)};
}

void MP_fillChromaTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_temp_table[j] = std::pow(4.0f * f, a.m_Shape.m_fEdge);
    MP_temp3_table[j] = 1.0f / (f + kEpsilon);
}

// The centre of a chroma pixel: its luminance, as an integer and as the
// inverse scale of the deviations.
struct MP_ChromaCentre
{
    float m_fLum;
    int m_iLum;
    float m_fInverse;
};

MP_ChromaCentre MP_chromaCentre(const MP_HDRWeightArgs &a, int64_t i)
{
    const float lum0 = MP_hdrLuminance(a.m_Run.m_pSource + 3 * i, a.m_Run.m_pParams);
    return {lum0, MP_luminanceValue(lum0), 1.0f / (lum0 + kEpsilon)};
}

uint16_t MP_chromaWeight(const MP_HDRWeightArgs &a, float lum0, float mean)
{
    return MP_encodeWeight(MP_dayNight(a, lum0) * mean * a.m_Shape.m_fGain);
}

uint16_t MP_chromaPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const int32_t *lum = a.plane<int32_t>(0);
    const float *deviation = a.plane<float>(1);
    const MP_ChromaCentre c = MP_chromaCentre(a, i);
    const float mean = MP_edgeStoppedMean(a, x, y, [&](float g, int64_t n) {
        const int k = MP_clampTableIndex(c.m_fInverse * deviation[n]);
        return MP_WeightedSample{g * MP_temp3_table[MP_clampTableIndex(std::abs(c.m_iLum - lum[n]))],
                                 MP_temp_table[k]};
    });
    return MP_chromaWeight(a, c.m_fLum, mean);
}

template <int N>
[[gnu::always_inline]] inline void MP_chromaLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i,
                                                  uint16_t *out)
{
    const int32_t *lum = a.plane<int32_t>(0);
    const float *deviation = a.plane<float>(1);
    MP_ChromaCentre centre[N];
    MP_LaneI<N> l0{};
    MP_LaneF<N> i0{};
    for (int j = 0; j < N; ++j) {
        centre[j] = MP_chromaCentre(a, i + j);
        l0[j] = centre[j].m_iLum;
        i0[j] = centre[j].m_fInverse;
    }
    const MP_LaneF<N> mean = MP_edgeStoppedMeanLanes<N>(a, x, y, [&](float g, int64_t n)
                                                                     __attribute__((always_inline)) {
        const MP_LaneI<N> k = MP_clampTableIndexLanes<N>(i0 * MP_loadLanes<N>(deviation + n));
        const MP_LaneI<N> d = MP_clampIndexLanes<N>(MP_absLanes<N>(l0 - MP_loadLanes<N>(lum + n)));
        return MP_WeightedLanes<N>{g * MP_lookUpLanes<N>(MP_temp3_table, d), MP_lookUpLanes<N>(MP_temp_table, k)};
    });
    for (int j = 0; j < N; ++j)
        out[j] = MP_chromaWeight(a, centre[j].m_fLum, mean[j]);
}
MP_HDR_WEIGHT_LANES(MP_chromaLanes)

// --- satlig: value and saturation ratio of red and green -------------------

// Value, red-green saturation ratio and 16383-weight luminance of a pixel
// (planes 0, 1, 2), the luminance computed once per pixel instead of once
// per sample.
struct MP_SaturationRecord
{
    float m_fValue;
    float m_fRatio;
    int32_t m_iLum;
};

MP_SaturationRecord MP_saturationRecord(const MP_HDRWeightArgs &a, const uint16_t *px)
{
    const float v = (float)std::max(px[0], px[1]) * MP_INV65535;
    const float q = v > 0.0f ? (float)std::min(px[0], px[1]) * MP_INV65535 / v : 0.0f;
    return {v, q, MP_luminance16383(px, a.m_W16383)};
}

void MP_fillSaturationTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_temp_table[j] = std::pow(f, a.m_Shape.m_fEdge);
    MP_temp3_table[j] = 1.0f / (f + kEpsilon);
}

float MP_saturationLum(const MP_HDRWeightArgs &a, int64_t i)
{
    return MP_hdrLuminance(a.m_Run.m_pSource + 3 * i, a.m_Run.m_pParams);
}

uint16_t MP_saturationWeight(const MP_HDRWeightArgs &a, float lum0, float mean)
{
    const float v = MP_dayNight(a, lum0) * mean * a.m_Shape.m_fGain * 10.0f;
    return MP_encodeWeight(std::sqrt(MP_clamp01(v)));
}

uint16_t MP_saturationPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const float *value = a.plane<float>(0);
    const float *ratio = a.plane<float>(1);
    const int32_t *lum = a.plane<int32_t>(2);
    const float lum0 = MP_saturationLum(a, i);
    const int j = MP_luminanceValue(lum0);
    const float v0 = value[i];
    const float q0 = ratio[i];
    const float mean = MP_edgeStoppedMean(a, x, y, [&](float g, int64_t n) {
        const int d = j - lum[n];
        const int kq = MP_tableIndex(std::fabs(ratio[n] - q0) * 0.5f);
        const int kv = MP_tableIndex(std::fabs(value[n] - v0) * 0.5f);
        return MP_WeightedSample{g * MP_temp3_table[MP_clampTableIndex(std::abs(d))],
                                 MP_temp_table[kq] + MP_temp_table[kv]};
    });
    return MP_saturationWeight(a, lum0, mean);
}

template <int N>
[[gnu::always_inline]] inline void MP_saturationLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i,
                                                      uint16_t *out)
{
    const float *value = a.plane<float>(0);
    const float *ratio = a.plane<float>(1);
    const int32_t *lum = a.plane<int32_t>(2);
    MP_LaneF<N> lum0{};
    MP_LaneI<N> j0{};
    for (int k = 0; k < N; ++k) {
        lum0[k] = MP_saturationLum(a, i + k);
        j0[k] = MP_luminanceValue(lum0[k]);
    }
    const MP_LaneF<N> v0 = MP_loadLanes<N>(value + i);
    const MP_LaneF<N> q0 = MP_loadLanes<N>(ratio + i);
    const MP_LaneF<N> mean = MP_edgeStoppedMeanLanes<N>(a, x, y, [&](float g, int64_t n)
                                                                     __attribute__((always_inline)) {
        const MP_LaneI<N> d = j0 - MP_loadLanes<N>(lum + n);
        const MP_LaneI<N> kq = MP_tableIndexLanes<N>(MP_fabsLanes<N>(MP_loadLanes<N>(ratio + n) - q0) * 0.5f);
        const MP_LaneI<N> kv = MP_tableIndexLanes<N>(MP_fabsLanes<N>(MP_loadLanes<N>(value + n) - v0) * 0.5f);
        return MP_WeightedLanes<N>{g * MP_lookUpLanes<N>(MP_temp3_table, MP_clampIndexLanes<N>(MP_absLanes<N>(d))),
                                   MP_lookUpLanes<N>(MP_temp_table, kq) + MP_lookUpLanes<N>(MP_temp_table, kv)};
    });
    for (int k = 0; k < N; ++k)
        out[k] = MP_saturationWeight(a, lum0[k], mean[k]);
}
MP_HDR_WEIGHT_LANES(MP_saturationLanes)

} // namespace

int32_t MP_calcPixelHDRlinear(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    static constexpr MP_WeightMember kMember{
        2, MP_WeightPasses::TablesMap, MP_TaskPre2_weightRecords<uint16_t, MP_gammaRecord16383>,
        MP_TaskPre1_weightTables<MP_fillLinearTables>,
        MP_Task_weightRowsLanes<MP_linearPixel, MP_linearLanesBase, MP_linearLanesWide>};
    return MP_runWeightMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRquadriclinear(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t, int32_t, MP_Params *params)
{
    static constexpr MP_WeightMember kMember{
        2, MP_WeightPasses::TablesMapWeights, MP_TaskPre2_weightRecords<uint16_t, MP_gammaRecord14>,
        MP_TaskPre1_weightTables<MP_fillQuadricTables>,
        MP_Task_weightRowsLanes<MP_quadricPixel, MP_quadricLanesBase, MP_quadricLanesWide>};
    return MP_runWeightMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRloglinear(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                 int32_t, MP_Params *params)
{
    static constexpr MP_WeightMember kMember{
        8, MP_WeightPasses::TablesMapWeights, MP_TaskPre2_weightRecordPlanes<MP_LogRecord, MP_logRecord>,
        MP_TaskPre1_weightTables<MP_fillLogTables>,
        MP_Task_weightRowsLanes<MP_logPixel, MP_logLanesBase, MP_logLanesWide>};
    return MP_runWeightMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRlumentropy(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                  int32_t, MP_Params *params)
{
    static constexpr MP_WeightMember kMember{
        2, MP_WeightPasses::TablesMapWeights, MP_TaskPre2_weightRecords<uint16_t, MP_gammaRecord14>,
        MP_TaskPre1_weightTables<MP_fillEntropyTables>,
        MP_Task_weightRowsLanes<MP_entropyPixel, MP_entropyLanesBase, MP_entropyLanesWide>};
    return MP_runWeightMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRlumrgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    static constexpr MP_WeightMember kMember{
        8, MP_WeightPasses::MapWeightsTables, MP_TaskPre2_weightRecordPlanes<MP_ChromaRecord, MP_chromaRecord>,
        MP_TaskPre1_weightTables<MP_fillChromaTables>,
        MP_Task_weightRowsLanes<MP_chromaPixel, MP_chromaLanesBase, MP_chromaLanesWide>};
    return MP_runWeightMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRsatlig(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    static constexpr MP_WeightMember kMember{
        12, MP_WeightPasses::MapWeightsTables,
        MP_TaskPre2_weightRecordPlanes<MP_SaturationRecord, MP_saturationRecord>,
        MP_TaskPre1_weightTables<MP_fillSaturationTables>,
        MP_Task_weightRowsLanes<MP_saturationPixel, MP_saturationLanesBase, MP_saturationLanesWide>};
    return MP_runWeightMember(kMember, width, height, source, dest, params);
}

// ---------------------------------------------------------------------------
// Per-pixel table, colour-mix and detail members
// ---------------------------------------------------------------------------

namespace {

// The finished weights of the table members, indexed by the pixel's 14-bit
// luminance, live in the scratch buffer.
template <float (*Weight)(const MP_HDRWeightArgs &, int, float)>
void MP_fillFinishedWeight(const MP_HDRWeightArgs &a, int j, float f)
{
    static_cast<uint16_t *>(a.m_pScratch)[j] = MP_encodeWeight(Weight(a, j, f));
}

float MP_entropyWeight(const MP_HDRWeightArgs &a, int j, float)
{
    const float l = std::pow((0.999f * (float)j + 0.001f) * MP_INV65535, a.m_Shape.m_fGamma);
    const float e = -l * std::log2(l);
    // The day/night term compares d with the entropy, not the luminance.
    return MP_dayNight(a, e) * e * a.m_Shape.m_fGain;
}

float MP_absDistanceWeight(const MP_HDRWeightArgs &a, int, float l)
{
    const float d = a.m_Shape.m_fDayNight;
    const float q = 0.5f * d + 1.0f;
    // Row 5 is a plain scale here.
    const float e = a.m_Shape.m_fGamma;
    return MP_dayNight(a, l) * a.m_Shape.m_fGain * (std::fabs(q - l) * e / q);
}

float MP_distanceWeight(const MP_HDRWeightArgs &a, int, float f)
{
    const float l = std::pow(f, a.m_Shape.m_fGamma);
    const float v = std::pow(std::log2(2.0f - 2.0f * std::fabs(0.5f - l)), a.m_Shape.m_fEdge);
    return MP_dayNight(a, v) * v * a.m_Shape.m_fGain;
}

uint16_t MP_tableWeightPixel(const MP_HDRWeightArgs &a, int, int, int64_t i)
{
    const uint16_t *px = a.m_Run.m_pSource + 3 * i;
    return a.scratch<uint16_t>()[MP_clampTableIndex(MP_luminance16383(px, a.m_W16383))];
}

int32_t MP_runTableMember(TaskFunc tables, int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          MP_Params *params)
{
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_HDRWeightArgs a;
        MP_beginWeightRun(&a, run);
        a.m_pScratch = MP_UpdateBuffer(kWeightTableBytes);
        if (!a.m_pScratch)
            return -1;
        const CKernelFrame frame(width, height, params, &a);
        frame.runTablePass(tables);
        frame.runMainPass(MP_Task_weightRows<MP_HDRWeightArgs, MP_tableWeightPixel>, MP_ProgressEvery::Never);
        return 0;
    });
}

// --- colour mix: differences between the pixel's own channels --------------

void MP_fillColourMixTables(const MP_HDRWeightArgs &a, int j, float f)
{
    MP_temp_table[j] = std::pow(f, a.m_Shape.m_fEdge);
    MP_itemp_table[j] = MP_powIndex(f, a.m_Shape.m_fGamma);
}

uint16_t MP_colourMixPixel(const MP_HDRWeightArgs &a, int, int, int64_t i)
{
    const uint16_t *px = a.m_Run.m_pSource + 3 * i;
    const int r = px[0];
    const int g = px[1];
    const int b = px[2];
    const MP_LuminanceWeights14 &w = a.m_W14;
    const int c = MP_itemp_table[MP_clampTableIndex(MP_luminance14(px, w))];
    const int64_t mix = ((int64_t)std::abs(r - b) * w.m_iG + (int64_t)std::abs(r - g) * w.m_iB
                         + (int64_t)std::abs(g - b) * w.m_iR) >> 14;
    const float v = (1.0f - std::fabs(a.m_Shape.m_fDayNight - (float)c * MP_INV65535))
                    * MP_temp_table[MP_clampTableIndex((int)std::min<int64_t>(mix, kTableLast))] * a.m_Shape.m_fGain;
    return MP_encodeWeight(v);
}

// --- detail: local gradient energy ----------------------------------------

float MP_lum16(const MP_HDRWeightArgs &a, int64_t i)
{
    const uint16_t *px = a.m_Run.m_pSource + 3 * i;
    const MP_Params *p = a.m_Run.m_pParams;
    return (float)px[0] * p->lumr + (float)px[1] * p->lumg + (float)px[2] * p->lumb;
}

float MP_detailEnergy(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const MP_EdgeNeighbours n = MP_edgeNeighbours(a.m_Run.m_iWidth, a.m_Run.m_iHeight, x, y);
    const float c = MP_lum16(a, i);
    float sum = 0.0f;
    for (int64_t k : {n.m_iUp, n.m_iDown, n.m_iLeft, n.m_iRight}) {
        const float d = MP_lum16(a, k) - c;
        sum += d * d;
    }
    return sum;
}

float MP_rgbDetailEnergy(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const MP_EdgeNeighbours n = MP_edgeNeighbours(a.m_Run.m_iWidth, a.m_Run.m_iHeight, x, y);
    const uint16_t *c = a.m_Run.m_pSource + 3 * i;
    int sum = 0;
    for (int64_t k : {n.m_iUp, n.m_iDown, n.m_iLeft, n.m_iRight}) {
        const uint16_t *q = a.m_Run.m_pSource + 3 * k;
        sum += std::max({std::abs(q[0] - c[0]), std::abs(q[1] - c[1]), std::abs(q[2] - c[2])});
    }
    return (float)sum;
}

uint16_t MP_detailWeight(const MP_HDRWeightArgs &a, int64_t i, float sum, int count)
{
    const uint16_t *px = a.m_Run.m_pSource + 3 * i;
    const float grey = (float)(px[0] + px[1] + px[2]) * MP_INV65535 * 0.3333f;
    const float v = MP_dayNight(a, grey) * std::sqrt(sum * MP_INV65535 * MP_INV65535) / (float)count
                    * a.m_Shape.m_fGain;
    return MP_encodeWeight(v);
}

uint16_t MP_detailPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const MP_FootprintSum s = MP_sumFootprint(a.m_Planes, a.m_Run.m_iWidth, a.m_Run.m_iHeight,
                                              a.m_Radius.m_iRadius, a.m_Run.m_pParams, x, y);
    return MP_detailWeight(a, i, s.m_fSum, s.m_iCount);
}

// The footprint sums of N neighbouring interior pixels, each lane adding its
// row runs as MP_addPlaneRun does (the rows have the same length for all).
template <int N>
[[gnu::always_inline]] inline void MP_detailLanes(const MP_HDRWeightArgs &a, int x, int y, int64_t i,
                                                  uint16_t *out)
{
    MP_LaneF<N> sum{};
    int count = 0;
    MP_walkInteriorRows(a.m_Walk, x, y, [&](int, int kxFirst, int kxLast, int, int64_t rowIndex)
                                            __attribute__((always_inline)) {
        int run = kxLast - kxFirst + 1;
        int64_t k = rowIndex + kxFirst;
        count += run;
        for (; run >= 4; run -= 4, k += 4)
            sum += MP_loadLanes<N>(a.m_Planes.m_pB + k);
        for (; run > 0; --run, ++k)
            sum += MP_loadLanes<N>(a.m_Planes.m_pA + k);
    });
    for (int j = 0; j < N; ++j)
        out[j] = MP_detailWeight(a, i + j, sum[j], count);
}
MP_HDR_WEIGHT_LANES(MP_detailLanes)

int32_t MP_runDetailMember(TaskFunc energy, int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           MP_Params *params)
{
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_HDRWeightArgs a;
        MP_beginWeightRun(&a, run);
        MP_prepareLaneWalk(&a, 1);
        a.m_pScratch = MP_getScratchPicture(width, height, 8);
        if (!a.m_pScratch)
            return -1;
        a.m_Planes = MP_splitRunPlanes(a.m_pScratch, width, height);
        const CKernelFrame frame(width, height, params, &a);
        frame.runPlanePass(energy);
        frame.runMainPass(MP_Task_weightRowsLanes<MP_detailPixel, MP_detailLanesBase, MP_detailLanesWide>,
                          MP_ProgressEvery::Never);
        return 0;
    });
}

} // namespace

int32_t MP_calcPixelFastHDRentropy(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t, MP_Params *params)
{
    return MP_runTableMember(MP_TaskPre1_weightTables<MP_fillFinishedWeight<MP_entropyWeight>>, width, height,
                             source, dest, params);
}

int32_t MP_calcPixelFastHDRabsdist(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t, MP_Params *params)
{
    return MP_runTableMember(MP_TaskPre1_weightTables<MP_fillFinishedWeight<MP_absDistanceWeight>>, width,
                             height, source, dest, params);
}

int32_t MP_calcPixelFastHDRdistance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                    int32_t, MP_Params *params)
{
    return MP_runTableMember(MP_TaskPre1_weightTables<MP_fillFinishedWeight<MP_distanceWeight>>, width, height,
                             source, dest, params);
}

int32_t MP_calcPixelFastHDRrgrbgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                  int32_t, MP_Params *params)
{
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_HDRWeightArgs a;
        MP_beginWeightRun(&a, run);
        const CKernelFrame frame(width, height, params, &a);
        frame.runTablePass(MP_TaskPre1_weightTables<MP_fillColourMixTables>);
        frame.runMainPass(MP_Task_weightRows<MP_HDRWeightArgs, MP_colourMixPixel>, MP_ProgressEvery::Never);
        return 0;
    });
}

int32_t MP_calcPixelHDRdetail(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    return MP_runDetailMember(MP_TaskPre2_energyPlanes<MP_HDRWeightArgs, MP_detailEnergy>, width, height, source,
                              dest, params);
}

int32_t MP_calcPixelHDRrgbdetail(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                 int32_t, MP_Params *params)
{
    return MP_runDetailMember(MP_TaskPre2_energyPlanes<MP_HDRWeightArgs, MP_rgbDetailEnergy>, width, height,
                              source, dest, params);
}

// ---------------------------------------------------------------------------
// Serial members without a registry row
// ---------------------------------------------------------------------------

namespace {

// Rows in the calling thread with a progress report every
// trunc(100000 / (height + 1)) rows; at least every row, so that pictures of
// 100000 rows or more never step by 0.
void MP_runSerialWeightRows(const CKernelFrame &frame, TaskFunc worker)
{
    TaskFuncParams rows = frame.taskTemplate();
    const int height = frame.height();
    const int every = std::max(1, 100000 / (height + 1));
    for (int y = 0; y < height; y += every) {
        frame.reportProgress(y);
        rows.y0 = y;
        rows.y1 = std::min(height, y + every);
        worker(rows);
    }
}

// exp(-(dx^2 + dy^2) / r^2), the serial members' spatial weight.
float MP_gaussWeight(const MP_HDRWeightArgs &a, int dy, int dx)
{
    const float r = (float)a.m_Radius.m_iRadius;
    return std::exp(-(float)(dx * dx + dy * dy) / (r * r));
}

float MP_lumAt(const MP_HDRWeightArgs &a, int64_t i)
{
    return MP_hdrLuminance(a.m_Run.m_pSource + 3 * i, a.m_Run.m_pParams);
}

float MP_lumRecord(const MP_HDRWeightArgs &a, const uint16_t *px)
{
    return MP_hdrLuminance(px, a.m_Run.m_pParams);
}

// Sum of omega x value over sum of omega with omega = g / (|lc - ln| +
// 0.001), g the Gaussian weight; value(n) gives a neighbour's value.
template <class Value>
float MP_luminanceStoppedMean(const MP_HDRWeightArgs &a, int x, int y, float lc, const float *lum,
                              Value &&value)
{
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_walkHDRNeighbourhood(a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_Radius, a.m_Run.m_pParams, x, y,
                            [&](int dy, int dx, int64_t n) {
                                const float ln = lum ? lum[n] : MP_lumAt(a, n);
                                const float omega = MP_gaussWeight(a, dy, dx) / (std::fabs(lc - ln) + kEpsilon);
                                s1 += value(n, ln) * omega;
                                s0 += omega;
                            });
    return s1 / s0;
}

void MP_fillSerialDistanceTable(const MP_Params *params)
{
    const float b = 0.001f + 1.99f * MP_getSliderValue(params, 1);
    MP_temp_table[0] = 0.0f;
    for (int j = 1; j < MP_TABLE_SIZE; ++j) {
        const float f = (float)j * MP_INV65535;
        MP_temp_table[j] = f * std::pow(1.0f - f, b);
    }
}

uint16_t MP_serialDistancePixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const float *lum = a.scratch<float>();
    const float lc = lum[i];
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_walkHDRNeighbourhood(a.m_Run.m_iWidth, a.m_Run.m_iHeight, a.m_Radius, a.m_Run.m_pParams, x, y,
                            [&](int dy, int dx, int64_t n) {
                                const float omega = MP_spatialWeight(dy, dx) / (std::fabs(lc - lum[n]) + kEpsilon);
                                s1 += omega * MP_temp_table[MP_weightTableIndex(lum[n])];
                                s0 += omega;
                            });
    return MP_encodeWeight(MP_dayNight(a, lc) * (s1 / s0) * a.m_Shape.m_fGain);
}

uint16_t MP_serialColourMixPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const MP_Params *p = a.m_Run.m_pParams;
    const float lc = MP_lumAt(a, i);
    const float mean = MP_luminanceStoppedMean(a, x, y, lc, nullptr, [&](int64_t n, float) {
        const uint16_t *q = a.m_Run.m_pSource + 3 * n;
        const float r = (float)q[0] * MP_INV65535;
        const float g = (float)q[1] * MP_INV65535;
        const float b = (float)q[2] * MP_INV65535;
        return std::pow(std::fabs(r - g) * p->lumb + std::fabs(r - b) * p->lumg + std::fabs(g - b) * p->lumr,
                        a.m_Shape.m_fEdge);
    });
    return MP_encodeWeight(MP_dayNight(a, lc) * mean * a.m_Shape.m_fGain);
}

uint16_t MP_serialGradientPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const MP_Params *p = a.m_Run.m_pParams;
    const uint16_t *c = a.m_Run.m_pSource + 3 * i;
    const float lc = MP_lumAt(a, i);
    const float weights[3] = {p->lumr, p->lumg, p->lumb};
    // The luminance-weighted sum of the three channels' mean differences.
    float v = 0.0f;
    for (int ch = 0; ch < 3; ++ch) {
        v += MP_luminanceStoppedMean(a, x, y, lc, nullptr, [&](int64_t n, float) {
                 return std::fabs((float)a.m_Run.m_pSource[3 * n + ch] * MP_INV65535
                                  - (float)c[ch] * MP_INV65535);
             })
             * weights[ch];
    }
    return MP_encodeWeight(MP_dayNight(a, lc) * v * a.m_Shape.m_fGain);
}

uint16_t MP_serialEntropyPixel(const MP_HDRWeightArgs &a, int x, int y, int64_t i)
{
    const float *lum = a.scratch<float>();
    const float lc = lum[i];
    const float mean = MP_luminanceStoppedMean(a, x, y, lc, lum, [](int64_t, float ln) {
        return std::log2(0.999f * ln + kEpsilon) * ln;
    });
    return MP_encodeWeight(MP_dayNight(a, lc) * -mean * a.m_Shape.m_fGain);
}

// A serial member: whether it reads a float luminance map from the scratch
// buffer, the tables it builds first (or none) and its rows.
struct MP_SerialMember
{
    bool m_bLumMap;
    void (*m_pPrepare)(const MP_HDRWeightArgs &);
    TaskFunc m_pWorker;
};

void MP_prepareSerialDistance(const MP_HDRWeightArgs &a)
{
    MP_fillSerialDistanceTable(a.m_Run.m_pParams);
    MP_fillHDRWeightTable(a.m_Radius, a.m_Run.m_pParams);
}

int32_t MP_runSerialMember(const MP_SerialMember &m, int32_t width, int32_t height, uint16_t *source,
                           uint16_t *dest, MP_Params *params)
{
    return MP_runWeightKernel(width, height, source, dest, params, [&](const MP_WeightRun &run) {
        MP_HDRWeightArgs a;
        MP_beginWeightRun(&a, run);
        const CKernelFrame frame(width, height, params, &a);
        if (m.m_bLumMap) {
            a.m_pScratch = MP_getScratchPicture(width, height, 4);
            if (!a.m_pScratch)
                return -1;
        }
        if (m.m_pPrepare)
            m.m_pPrepare(a);
        if (m.m_bLumMap)
            frame.runSerial(MP_TaskPre2_weightRecords<float, MP_lumRecord>);
        MP_runSerialWeightRows(frame, m.m_pWorker);
        return 0;
    });
}

} // namespace

int32_t MP_calcPixelHDRdistance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                int32_t, MP_Params *params)
{
    static constexpr MP_SerialMember kMember{true, MP_prepareSerialDistance,
                                             MP_Task_weightRows<MP_HDRWeightArgs, MP_serialDistancePixel>};
    return MP_runSerialMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRrgrbgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    static constexpr MP_SerialMember kMember{false, nullptr, MP_Task_weightRows<MP_HDRWeightArgs, MP_serialColourMixPixel>};
    return MP_runSerialMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRgradient(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                int32_t, MP_Params *params)
{
    static constexpr MP_SerialMember kMember{false, nullptr, MP_Task_weightRows<MP_HDRWeightArgs, MP_serialGradientPixel>};
    return MP_runSerialMember(kMember, width, height, source, dest, params);
}

int32_t MP_calcPixelHDRentropy(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    static constexpr MP_SerialMember kMember{true, nullptr, MP_Task_weightRows<MP_HDRWeightArgs, MP_serialEntropyPixel>};
    return MP_runSerialMember(kMember, width, height, source, dest, params);
}

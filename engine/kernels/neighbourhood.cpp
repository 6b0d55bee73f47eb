// The neighbourhood operators' shared helpers: the walk's set-up, the
// luminance map and the choice of the lane sums' instruction set.

#include "engine/kernels/neighbourhood.h"

#include "engine/MP_calc.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<int> s_iWidestVectorSet{(int)MP_VectorSet::Avx512};

// A plain test at the first call, not an ifunc: the sanitizers cannot run
// code while relocating.
MP_VectorSet processorVectorSet()
{
    static const MP_VectorSet s_Processor = [] {
        __builtin_cpu_init();
        // The wide sets come with FMA (every processor with AVX2 has it), for
        // the fused sums of exact products.
        if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
            return MP_VectorSet::Base;
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")
            && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw"))
            return MP_VectorSet::Avx512;
        return MP_VectorSet::Avx2;
    }();
    return s_Processor;
}

} // namespace

// ---------------------------------------------------------------------------
// Luminance map
// ---------------------------------------------------------------------------

int MP_luminanceWeight16383(float weight)
{
    const float f = weight * 16383.0f;
    if (!(f > 0.0f))
        return 0;
    return f < 16383.0f ? (int)f : 16383;
}

namespace {
void luminanceRows(const uint16_t *source, uint16_t *map, int n, const MP_LuminanceWeights14 &weights);
} // namespace

void MP_TaskPre2_calcLuminanceMap(TaskFuncParams task)
{
    const MP_LuminanceMapArgs &args = MP_argsOf<MP_LuminanceMapArgs>(task);
    const MP_LuminanceWeights14 weights = MP_getLuminanceWeights14(args.m_pParams);
    for (int y = task.y0; y < task.y1; ++y) {
        const int64_t first = (int64_t)y * args.m_iWidth;
        luminanceRows(args.m_pSource + 3 * first, args.m_pMap + first, args.m_iWidth, weights);
    }
}

void MP_calcLuminanceMap(int width, int height, const uint16_t *source, uint16_t *map,
                         const MP_Params *params)
{
    MP_LuminanceMapArgs args{width, source, map, params};
    const CKernelFrame frame(width, height, const_cast<MP_Params *>(params), &args);
    frame.runPlanePass(MP_TaskPre2_calcLuminanceMap);
}

// ---------------------------------------------------------------------------
// Neighbourhood walk
// ---------------------------------------------------------------------------

MP_NeighbourhoodWalk MP_makeNeighbourhoodWalk(int width, int height, int radius, int loopstep,
                                              const MP_Params *params, MP_WalkEdges edges)
{
    MP_NeighbourhoodWalk walk;
    walk.m_iWidth = width;
    walk.m_iHeight = height;
    walk.m_iRadius = radius;
    walk.m_iLoopstep = loopstep;
    walk.m_pLx = params->lx;
    walk.m_bPanorama = edges == MP_WalkEdges::EngineSetting && MP_UI_GetPanoramaMode() != 0;
    return walk;
}

// ---------------------------------------------------------------------------
// Instruction sets of the lane sums
// ---------------------------------------------------------------------------

MP_VectorSet MP_vectorSet()
{
    return (MP_VectorSet)std::min((int)processorVectorSet(), s_iWidestVectorSet.load(std::memory_order_relaxed));
}

bool MP_WideVectorsInUse()
{
    return (int)MP_vectorSet() >= (int)MP_VectorSet::Avx2;
}

void MP_SetWideVectorsAllowed(bool allowed)
{
    MP_SetWidestVectorSet(allowed ? MP_VectorSet::Avx512 : MP_VectorSet::Base);
}

void MP_SetWidestVectorSet(MP_VectorSet set)
{
    s_iWidestVectorSet.store((int)set, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Similarity-weighted plane sums in lanes
// ---------------------------------------------------------------------------

namespace {
#define MP_LANE_BODY "engine/kernels/neighbourhood_lanes.inc"
#include "engine/kernels/lanebuilds.inc"
} // namespace

MP_LANE_DISPATCH(MP_sumPlaneLanes, sumPlaneLanes,
                 (const MP_NeighbourhoodWalk &walk, const uint16_t *plane, int x, int y, const int *L, float c,
                  MP_LaneGroup group, MP_PlaneSums *out),
                 (walk, plane, x, y, L, c, group, out))

namespace {
// A row of the luminance map in the widest build of luminanceRow.
MP_LANE_DISPATCH(luminanceRows, luminanceRow,
                 (const uint16_t *source, uint16_t *map, int n, const MP_LuminanceWeights14 &weights),
                 (source, map, n, weights))
} // namespace

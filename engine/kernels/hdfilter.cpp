// The patch-similarity (HD) filter: the table task (similarity and mask
// tables), the float copies, the eight workers (per channel or on luminance,
// denoise or sharpen, full or Reduced) and the run that the four entries
// share.
//
// The workers read the picture only from the float copy and write the
// destination directly, so the in-place call needs no output copy.

#include "engine/kernels/hdfilter.h"

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/layer.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ROW_STRENGTH = 0;
constexpr int ROW_QUALITY = 1;

// Patch radius K and search radius L by quality index.
constexpr int QUALITY_STEPS = 10;
constexpr int PATCH_RADIUS[QUALITY_STEPS] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
constexpr int SEARCH_RADIUS[QUALITY_STEPS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Above this index every chunk reports progress, else every fourth.
constexpr int SLOW_QUALITY_INDEX = 4;
// Rows per thread of a chunk of the per-channel operators.
constexpr int CHUNK_ROWS_PER_THREAD = 16;

constexpr float PATCH_WIDTH = 1.0f; // a
constexpr float MIN_FILTER_WIDTH = 0.000001f;

// Radii the workers accept; the entry never passes more than K 3, L 10.
constexpr int MAX_PATCH_RADIUS = 20;
constexpr int MAX_LUM_PATCH_RADIUS = 5;
constexpr int MAX_SEARCH_RADIUS = 20;
// The luminance patch leaves out every offset beyond 2 in either direction.
constexpr int LUM_PATCH_REACH = 2;
// Points of the largest clipped patch (a diamond of radius 20).
constexpr int MAX_PATCH_POINTS = 2 * MAX_PATCH_RADIUS * MAX_PATCH_RADIUS + 2 * MAX_PATCH_RADIUS + 1;
constexpr int WEIGHT_GRID = 2 * MAX_PATCH_RADIUS + 1;
// Points of the interior patches (K 1, 2, 3; luminance K 3).
constexpr int INTERIOR_MAX_POINTS = 25;
// Candidates of the largest search window (a diamond of radius 20).
constexpr int MAX_CANDIDATES = 2 * MAX_SEARCH_RADIUS * MAX_SEARCH_RADIUS + 2 * MAX_SEARCH_RADIUS + 1;

// The luminance sharpener goes on past the sharpened value by this share.
constexpr float LUM_SHARPEN_OVERSHOOT = 0.2f;

struct HDArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    float *m_pCopy = nullptr;
    float m_fA = PATCH_WIDTH;
    float m_fH = MIN_FILTER_WIDTH;
    int m_iK = 1;
    int m_iL = 1;
    int m_iGeometryRow = 0;
    int m_iSplineRow = 0;
    MP_LayerSettings m_Layer;
};

// ===========================================================================
// Preparation
// ===========================================================================

// Similarity weight of a patch distance i/65535, exp(-(i/65535)^2 / h^2), and
// the mask curve, over the task's index range.
void hdTablesTask(TaskFuncParams task)
{
    const HDArgs &a = MP_argsOf<HDArgs>(task);
    const float q = MP_INV65535;
    const float inverse = 1.0f / (a.m_fH * a.m_fH);
    for (int i = task.y0; i < task.y1; ++i) {
        const float fi = (float)i;
        MP_temp_table[i] = expf(-(fi * (fi * q)) * q * inverse);
    }
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, task.params->p[a.m_iSplineRow]);
}

// The rows of the float copy: R, G, B x (1/65535), and with Stride 4 their
// luminance.
template <int Stride>
void hdCopyTask(TaskFuncParams task)
{
    const HDArgs &a = MP_argsOf<HDArgs>(task);
    const MP_Params *params = task.params;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_pSource + (size_t)y * a.m_iWidth * 3;
        float *f = a.m_pCopy + (size_t)y * a.m_iWidth * Stride;
        for (int x = 0; x < a.m_iWidth; ++x, s += 3, f += Stride) {
            f[0] = MP_readChannel(s[0]);
            f[1] = MP_readChannel(s[1]);
            f[2] = MP_readChannel(s[2]);
            if constexpr (Stride == 4)
                f[3] = MP_lumOf(params, f[0], f[1], f[2]);
        }
    }
}

// ===========================================================================
// Patches
// ===========================================================================

// Memory layout of the float copy: floats per pixel, the distance components
// and where they start.
template <bool Lum>
struct Layout
{
    static constexpr int kStride = Lum ? 4 : 3;
    static constexpr int kDistances = Lum ? 1 : 3;
    static constexpr int kFirst = Lum ? 3 : 0;
};

// What one task sets up once: the patch weights T(dy, dx) = exp(-(dx^2 +
// dy^2) / a^2), the unclipped search window and, for K 1..3, the full patch in
// row order with its weights divided by their sum (times 65535).
struct HDPatch
{
    int m_iK = 1;
    int m_iL = 1;
    bool m_bLum = false;
    float m_fT[WEIGHT_GRID][WEIGHT_GRID] = {};
    int m_iPoints = 0; // of the interior patch, 0 when there is none
    ptrdiff_t m_iOffset[INTERIOR_MAX_POINTS] = {};
    float m_fWeight[INTERIOR_MAX_POINTS] = {};
    // The unclipped search window in float offsets, row by row.
    int m_iCandidates = 0;
    ptrdiff_t m_iCandidate[MAX_CANDIDATES] = {};

    float t(int dy, int dx) const { return m_fT[MAX_PATCH_RADIUS + dy][MAX_PATCH_RADIUS + dx]; }
    // The luminance patch drops the offsets beyond 2.
    bool inPatchReach(int d) const { return !m_bLum || std::abs(d) <= LUM_PATCH_REACH; }
};

void buildPatch(HDPatch &p, const HDArgs &a, bool lum, int stride)
{
    p.m_bLum = lum;
    p.m_iK = std::clamp(a.m_iK, 0, lum ? MAX_LUM_PATCH_RADIUS : MAX_PATCH_RADIUS);
    p.m_iL = std::clamp(a.m_iL, 0, MAX_SEARCH_RADIUS);
    const int k = p.m_iK;
    const float aa = a.m_fA * a.m_fA;
    for (int dy = -k; dy <= k; ++dy)
        for (int dx = -k; dx <= k; ++dx)
            p.m_fT[MAX_PATCH_RADIUS + dy][MAX_PATCH_RADIUS + dx] = expf(-(float)(dx * dx + dy * dy) / aa);
    for (int dy = -p.m_iL; dy <= p.m_iL; ++dy) {
        const int r = p.m_iL - std::abs(dy);
        for (int dx = -r; dx <= r; ++dx)
            p.m_iCandidate[p.m_iCandidates++] = ((ptrdiff_t)dy * a.m_iWidth + dx) * stride;
    }
    if (k < 1 || k > 3)
        return;
    float sum = 0.0f;
    for (int dy = -k; dy <= k; ++dy) {
        if (!p.inPatchReach(dy))
            continue;
        const int reach = k - std::abs(dy);
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!p.inPatchReach(dx))
                continue;
            p.m_iOffset[p.m_iPoints] = ((ptrdiff_t)dy * a.m_iWidth + dx) * stride;
            p.m_fWeight[p.m_iPoints] = p.t(dy, dx);
            sum += p.t(dy, dx);
            ++p.m_iPoints;
        }
    }
    const float norm = 65535.0f / sum;
    for (int i = 0; i < p.m_iPoints; ++i)
        p.m_fWeight[i] *= norm;
}

// The similarity table's entry of a distance index (within 0..65535 up to
// rounding, since all values lie in 0..1; a NaN from NaN luminance weights
// reads the last entry).
inline float similarity(float index)
{
    return MP_temp_table[index < 65535.0f ? (int)index : 65535];
}

// The weighted sums of the candidates: per channel with its own weight, or
// on the luminance with one weight for the three channels.
template <bool Lum>
struct Sums
{
    float m_fA[3] = {0.0f, 0.0f, 0.0f};
    float m_fZ[Layout<Lum>::kDistances] = {};

    void add(const float *candidate, const float *distance)
    {
        if constexpr (Lum) {
            const float w = similarity(distance[0]);
#pragma GCC unroll 3
            for (int c = 0; c < 3; ++c)
                m_fA[c] += w * candidate[c];
            m_fZ[0] += w;
        } else {
#pragma GCC unroll 3
            for (int c = 0; c < 3; ++c) {
                const float w = similarity(distance[c]);
                m_fA[c] += w * candidate[c];
                m_fZ[c] += w;
            }
        }
    }
    // The similarity means N; the pixel itself has weight 1, so Z >= 1.
    void mean(float *n) const
    {
        for (int c = 0; c < 3; ++c)
            n[c] = m_fA[c] / m_fZ[Lum ? 0 : c];
    }
};

// The search window of (x, y) clipped so that a candidate's patch, laid out
// with the pixel's clipped extents, lies inside the picture.
struct Window
{
    int m_iKxS, m_iKxE, m_iKyS, m_iKyE;
};

inline Window clippedExtents(const HDArgs &a, int k, int x, int y)
{
    return {std::max(0, x - k) - x, std::min(a.m_iWidth - 1, x + k) - x, std::max(0, y - k) - y,
            std::min(a.m_iHeight - 1, y + k) - y};
}

// Calls visit(candidate x, candidate y) for the diamond of radius L around
// (x, y), clipped by the patch extents; the pixel itself is always one.
template <typename Visit>
inline void forCandidates(const HDArgs &a, int l, const Window &w, int x, int y, Visit &&visit)
{
    const int yFirst = std::max(y - l, -w.m_iKyS);
    const int yLast = std::min(y + l, a.m_iHeight - 1 - w.m_iKyE);
    for (int yc = yFirst; yc <= yLast; ++yc) {
        const int r = l - std::abs(yc - y);
        const int xFirst = std::max(x - r, -w.m_iKxS);
        const int xLast = std::min(x + r, a.m_iWidth - 1 - w.m_iKxE);
        for (int xc = xFirst; xc <= xLast; ++xc)
            visit(xc, yc);
    }
}

// Border path: the patch clipped to the picture, distances normalised by the
// sum of the clipped patch's weights.
template <bool Lum>
void borderMean(const HDArgs &a, const HDPatch &p, int x, int y, float *n)
{
    using L = Layout<Lum>;
    const Window w = clippedExtents(a, p.m_iK, x, y);
    ptrdiff_t offset[MAX_PATCH_POINTS];
    float weight[MAX_PATCH_POINTS];
    int points = 0;
    float sumT = 0.0f;
    for (int dy = w.m_iKyS; dy <= w.m_iKyE; ++dy) {
        if (!p.inPatchReach(dy))
            continue;
        const int reach = p.m_iK - std::abs(dy);
        int dxFirst = std::max(w.m_iKxS, -reach);
        int dxLast = std::min(w.m_iKxE, reach);
        if (Lum) {
            dxFirst = std::max(dxFirst, -LUM_PATCH_REACH);
            dxLast = std::min(dxLast, LUM_PATCH_REACH);
        }
        for (int dx = dxFirst; dx <= dxLast; ++dx) {
            offset[points] = ((ptrdiff_t)dy * a.m_iWidth + dx) * L::kStride + L::kFirst;
            weight[points] = p.t(dy, dx);
            sumT += weight[points];
            ++points;
        }
    }
    const float norm = 65535.0f / sumT;
    const float *own = a.m_pCopy + ((size_t)y * a.m_iWidth + x) * L::kStride;
    Sums<Lum> sums;
    forCandidates(a, p.m_iL, w, x, y, [&](int xc, int yc) {
        const float *candidate = a.m_pCopy + ((size_t)yc * a.m_iWidth + xc) * L::kStride;
        float distance[L::kDistances] = {};
        for (int i = 0; i < points; ++i) {
            for (int c = 0; c < L::kDistances; ++c) {
                const float d = candidate[offset[i] + c] - own[offset[i] + c];
                distance[c] += weight[i] * (d * d);
            }
        }
        for (int c = 0; c < L::kDistances; ++c)
            distance[c] = norm * distance[c];
        sums.add(candidate, distance);
    });
    sums.mean(n);
}

// Four floats side by side; the arithmetic is lane by lane in single
// precision, so every lane rounds as the scalar code would.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 load4(const float *p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Float4 splat4(float v)
{
    return Float4{v, v, v, v};
}

// The own patch of a pixel over the full patch, ready for four distances at
// a time: per point its weight in every lane and its values in the lanes the
// candidates' floats fall into. Per channel, the R G B of four neighbouring
// candidates lie in three vectors, and one candidate's R G B in the first
// three lanes of one; on luminance a vector gathers four candidates'
// luminances.
template <bool Lum, int Points>
struct InteriorPatch
{
    static constexpr int kVectors = Lum ? 1 : 3;
    ptrdiff_t m_iOffset[Points];
    Float4 m_Weight4[Points];
    Float4 m_Own4[Points][kVectors];

    InteriorPatch(const HDPatch &p, const float *pixel)
    {
        for (int i = 0; i < Points; ++i) {
            m_iOffset[i] = p.m_iOffset[i] + Layout<Lum>::kFirst;
            m_Weight4[i] = splat4(p.m_fWeight[i]);
            const float *o = pixel + m_iOffset[i];
            if constexpr (Lum) {
                m_Own4[i][0] = splat4(o[0]);
            } else {
                m_Own4[i][0] = Float4{o[0], o[1], o[2], o[0]};
                m_Own4[i][1] = Float4{o[1], o[2], o[0], o[1]};
                m_Own4[i][2] = Float4{o[2], o[0], o[1], o[2]};
            }
        }
    }

    // Luminance: the distances of any four candidates.
    void gathered4(const float *const *candidate, float (*distance)[1]) const
    {
        Float4 sum = {};
#pragma GCC unroll 32
        for (int i = 0; i < Points; ++i) {
            const ptrdiff_t o = m_iOffset[i];
            const Float4 d = Float4{candidate[0][o], candidate[1][o], candidate[2][o], candidate[3][o]}
                             - m_Own4[i][0];
            sum += m_Weight4[i] * (d * d);
        }
        for (int g = 0; g < 4; ++g)
            distance[g][0] = sum[g];
    }

    // Per channel: the distances of four neighbouring candidates of a row.
    void neighbours4(const float *candidate, float (*distance)[3]) const
    {
        Float4 sum[3] = {};
#pragma GCC unroll 32
        for (int i = 0; i < Points; ++i) {
            const float *q = candidate + m_iOffset[i];
#pragma GCC unroll 3
            for (int v = 0; v < 3; ++v) {
                const Float4 d = load4(q + 4 * v) - m_Own4[i][v];
                sum[v] += m_Weight4[i] * (d * d);
            }
        }
        float flat[12];
        std::memcpy(flat, sum, sizeof flat);
        std::memcpy(distance, flat, sizeof flat);
    }

    // Per channel: the distances of one candidate (its fourth lane reads the
    // next float, which the copy always has, and is not used).
    void single(const float *candidate, float *distance) const
    {
        Float4 sum = {};
#pragma GCC unroll 32
        for (int i = 0; i < Points; ++i) {
            const Float4 d = load4(candidate + m_iOffset[i]) - m_Own4[i][0];
            sum += m_Weight4[i] * (d * d);
        }
        distance[0] = sum[0];
        distance[1] = sum[1];
        distance[2] = sum[2];
    }
};

// Interior path: the full patch of Points points with its pre-normalised
// weights and the unclipped search window, the pixel's own patch values held
// for the whole search. Every candidate's distance is summed point by point;
// four distances are formed side by side where the candidates allow.
template <bool Lum, int Points>
void interiorMean(const HDArgs &a, const HDPatch &p, int x, int y, float *n)
{
    constexpr int S = Layout<Lum>::kStride;
    const float *pixel = a.m_pCopy + ((size_t)y * a.m_iWidth + x) * S;
    const InteriorPatch<Lum, Points> patch(p, pixel);
    const ptrdiff_t *offset = p.m_iCandidate;
    const int count = p.m_iCandidates;
    Sums<Lum> sums;
    int k = 0;
    if constexpr (Lum) {
        float distance[4][1];
        for (; k + 4 <= count; k += 4) {
            const float *q[4] = {pixel + offset[k], pixel + offset[k + 1], pixel + offset[k + 2],
                                 pixel + offset[k + 3]};
            patch.gathered4(q, distance);
            for (int g = 0; g < 4; ++g)
                sums.add(q[g], distance[g]);
        }
        for (; k < count; ++k) {
            const float *q[4] = {pixel + offset[k], pixel + offset[k], pixel + offset[k], pixel + offset[k]};
            patch.gathered4(q, distance);
            sums.add(q[0], distance[0]);
        }
    } else {
        float distance[4][3];
        while (k < count) {
            const float *q = pixel + offset[k];
            if (k + 4 <= count && offset[k + 3] - offset[k] == 3 * S) {
                patch.neighbours4(q, distance);
                for (int g = 0; g < 4; ++g)
                    sums.add(q + g * S, distance[g]);
                k += 4;
            } else {
                patch.single(q, distance[0]);
                sums.add(q, distance[0]);
                ++k;
            }
        }
    }
    sums.mean(n);
}

// The similarity mean of (x, y): the interior path where no window needs
// clipping and the patch radius has one, else the border path.
template <bool Lum>
void similarityMean(const HDArgs &a, const HDPatch &p, int x, int y, float *n)
{
    const int reach = p.m_iK + p.m_iL;
    const bool interior = p.m_iPoints > 0 && x - reach >= 0 && x + reach <= a.m_iWidth - 1
                          && y - reach >= 0 && y + reach <= a.m_iHeight - 1;
    if (!interior) {
        borderMean<Lum>(a, p, x, y, n);
        return;
    }
    switch (p.m_iK) {
    case 1:
        interiorMean<Lum, 5>(a, p, x, y, n);
        break;
    case 2:
        interiorMean<Lum, 13>(a, p, x, y, n);
        break;
    default:
        interiorMean<Lum, Lum ? 21 : 25>(a, p, x, y, n);
        break;
    }
}

// ===========================================================================
// Workers
// ===========================================================================

enum class Output
{
    Denoise,     // N
    Sharpen,     // (c + c) - N
    LumSharpen,  // s + (s - c) x 0.2 with s = (c + c) - N
};

template <Output Out>
inline float outputRule(float c, float n)
{
    if constexpr (Out == Output::Denoise) {
        return n;
    } else {
        const float s = (c + c) - n;
        if constexpr (Out == Output::Sharpen)
            return s;
        else
            return s + (s - c) * LUM_SHARPEN_OVERSHOOT;
    }
}

template <bool Lum, Output Out, bool Full>
inline void hdPixel(const HDArgs &a, const HDPatch &p, const MP_Params *params, int x, int y)
{
    using L = Layout<Lum>;
    const float *c = a.m_pCopy + ((size_t)y * a.m_iWidth + x) * L::kStride;
    uint16_t *d = a.m_pDest + ((size_t)y * a.m_iWidth + x) * 3;
    float o[3] = {c[0], c[1], c[2]};
    float g = 1.0f;
    if (Full && params->geometry_needed != 0)
        g = MP_calcGeometryMethodOpacity(x, y, a.m_iWidth, a.m_iHeight, a.m_iGeometryRow, params);
    if (g > 0.0f) {
        float n[3];
        similarityMean<Lum>(a, p, x, y, n);
        const float m = MP_temp2_table[MP_tableIndex(MP_lumOf(params, c[0], c[1], c[2]))];
        for (int i = 0; i < 3; ++i)
            o[i] = c[i] * (1.0f - m) + outputRule<Out>(c[i], n[i]) * m;
        if (Full) {
            MP_calcLayerMethodOpacity(a.m_Layer.m_iMode, c, o, a.m_Layer.m_fOpacity, o);
            if (g < 1.0f)
                MP_calcGeometryMethodBlend(c, o, g, o);
        }
    }
    d[0] = MP_writeChannel(o[0]);
    d[1] = MP_writeChannel(o[1]);
    d[2] = MP_writeChannel(o[2]);
}

// Per-channel workers take whole rows; luminance workers the columns x0, x0 +
// count, ... below x1 of every row of their task.
template <bool Lum, Output Out, bool Full>
void hdWorker(TaskFuncParams task)
{
    const HDArgs &a = MP_argsOf<HDArgs>(task);
    HDPatch patch;
    buildPatch(patch, a, Lum, Layout<Lum>::kStride);
    const int first = Lum ? std::max(task.x0, 0) : 0;
    const int end = Lum ? std::min(task.x1, a.m_iWidth) : a.m_iWidth;
    const int step = Lum ? std::max(task.count, 1) : 1;
    for (int y = task.y0; y < task.y1; ++y)
        for (int x = first; x < end; x += step)
            hdPixel<Lum, Out, Full>(a, patch, task.params, x, y);
}

constexpr TaskFunc MP_TaskPre2_calcPixelDeNoiseHD = hdTablesTask;
constexpr TaskFunc MP_TaskPre2_calcPixelHDSharpen = hdTablesTask;
constexpr TaskFunc MP_TaskPre2_calcPixelDeNoiseLumHD = hdTablesTask;
constexpr TaskFunc MP_TaskPre2_calcPixelHDLumSharpen = hdTablesTask;

constexpr TaskFunc MP_TaskPre1_calcPixelDeNoiseHD = hdCopyTask<3>;
constexpr TaskFunc MP_TaskPre1_calcPixelHDSharpen = hdCopyTask<3>;
constexpr TaskFunc MP_TaskPre1_calcPixelDeNoiseLumHD = hdCopyTask<4>;
constexpr TaskFunc MP_TaskPre1_calcPixelHDLumSharpen = hdCopyTask<4>;

constexpr TaskFunc MP_Task_calcPixelDeNoiseHD = hdWorker<false, Output::Denoise, true>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseHDReduced = hdWorker<false, Output::Denoise, false>;
constexpr TaskFunc MP_Task_calcPixelHDSharpen = hdWorker<false, Output::Sharpen, true>;
constexpr TaskFunc MP_Task_calcPixelHDSharpenReduced = hdWorker<false, Output::Sharpen, false>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseLumHD = hdWorker<true, Output::Denoise, true>;
constexpr TaskFunc MP_Task_calcPixelDeNoiseLumHDReduced = hdWorker<true, Output::Denoise, false>;
constexpr TaskFunc MP_Task_calcPixelHDLumSharpen = hdWorker<true, Output::LumSharpen, true>;
constexpr TaskFunc MP_Task_calcPixelHDLumSharpenReduced = hdWorker<true, Output::LumSharpen, false>;

} // namespace

const MP_HDOperator MP_HD_DENOISE{false, false, 0.27f, MP_TaskPre2_calcPixelDeNoiseHD,
                                  MP_TaskPre1_calcPixelDeNoiseHD, MP_Task_calcPixelDeNoiseHD,
                                  MP_Task_calcPixelDeNoiseHDReduced};
const MP_HDOperator MP_HD_LUM_DENOISE{true, false, 0.09f, MP_TaskPre2_calcPixelDeNoiseLumHD,
                                      MP_TaskPre1_calcPixelDeNoiseLumHD, MP_Task_calcPixelDeNoiseLumHD,
                                      MP_Task_calcPixelDeNoiseLumHDReduced};
const MP_HDOperator MP_HD_SHARPEN{false, true, 0.27f, MP_TaskPre2_calcPixelHDSharpen,
                                  MP_TaskPre1_calcPixelHDSharpen, MP_Task_calcPixelHDSharpen,
                                  MP_Task_calcPixelHDSharpenReduced};
const MP_HDOperator MP_HD_LUM_SHARPEN{true, true, 0.09f, MP_TaskPre2_calcPixelHDLumSharpen,
                                      MP_TaskPre1_calcPixelHDLumSharpen, MP_Task_calcPixelHDLumSharpen,
                                      MP_Task_calcPixelHDLumSharpenReduced};

MP_HDQuality MP_hdQuality(const MP_Params *params)
{
    MP_HDQuality q;
    const int index = (int)(MP_getSliderValue(params, ROW_QUALITY) * 9.0f + 0.1f);
    q.m_iIndex = std::clamp(index, 0, QUALITY_STEPS - 1);
    q.m_iPatchRadius = PATCH_RADIUS[q.m_iIndex];
    q.m_iSearchRadius = SEARCH_RADIUS[q.m_iIndex];
    return q;
}

float MP_hdFilterWidth(const MP_HDOperator &op, const MP_Params *params)
{
    const float f = MP_getSliderValue(params, ROW_STRENGTH);
    const float psf = params->previewscalingfactor;
    const float scale = psf > 0.0f ? std::min(psf, 1.0f) : 0.0f;
    const float root = 1.0f - MP_pow(1.0f - scale, 0.5f);
    if (op.m_bSharpen)
        return op.m_fFilterFactor * (f * f) * root + MIN_FILTER_WIDTH;
    return root * op.m_fFilterFactor * (f * f) + MIN_FILTER_WIDTH;
}

int32_t MP_runHDFilter(const MP_HDOperator &op, const MP_KernelInfo &row, int32_t width,
                       int32_t height, uint16_t *source, uint16_t *dest, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    const int stride = op.m_bLuminance ? 4 : 3;
    // One float more than the copy: a candidate's R G B are read as four.
    void *copy = MP_UpdateBuffer(MP_pictureBytes(width, height, stride * (int)sizeof(float)) + sizeof(float));
    if (!copy)
        return -1;
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;
    HDArgs a;
    a.m_iWidth = width;
    a.m_iHeight = height;
    a.m_pSource = source;
    a.m_pDest = dest;
    a.m_pCopy = static_cast<float *>(copy);
    a.m_fH = MP_hdFilterWidth(op, params);
    const MP_HDQuality quality = MP_hdQuality(params);
    a.m_iK = quality.m_iPatchRadius;
    a.m_iL = quality.m_iSearchRadius;
    a.m_iGeometryRow = row.geometryRow;
    a.m_iSplineRow = row.splineRow;
    a.m_Layer = MP_getLayerSettings(params, row.layerRow);

    const CKernelFrame frame(width, height, params, &a);
    frame.runTablePass(op.m_pTables);
    frame.runPlanePass(op.m_pCopy);
    const TaskFunc worker = MP_chooseWorker(op.m_pFull, op.m_pReduced, a.m_Layer, params);
    if (op.m_bLuminance)
        frame.runInterleavedColumnPass(worker);
    else
        frame.runMainPass(worker,
                          quality.m_iIndex > SLOW_QUALITY_INDEX ? MP_ProgressEvery::Block
                                                                : MP_ProgressEvery::FourthBlock,
                          CHUNK_ROWS_PER_THREAD);
    return 0;
}

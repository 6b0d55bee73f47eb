// The tone-mapping family: ten local operators that compare every pixel with
// a bilateral statistic of its neighbourhood, build a tone curve from it and
// finish with light compression, detail stage, mask curve, layer and masks.
// Layout: tables and preparation passes, the shared per-pixel scheme, the
// members' tone curves, the entries.

#include "engine/kernels/tonemapping.h"

#include "engine/MP_calccl.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/layer.h"
#include "engine/imaging/spline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
// GCC 12's AVX-512 conversions start from a deliberately undefined register,
// which its own uninitialised-value warning reports where they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Operation record
// ---------------------------------------------------------------------------

// The rows of each block of the main pass, handed out a few at a time to
// whichever of the block's tasks asks next. A band that takes longer (rows
// with more samples, a thread the system runs later than the others) no
// longer keeps the rest of the block waiting for it. Every pixel's result is
// the same whichever task computes it.
class CTMRowShare
{
public:
    // The blocks of runMainPass for the height and the frame's band count.
    CTMRowShare(int height, int threads)
        : m_iBlocks(MP_mainPassBlockCount(height, threads))
        , m_Starts((size_t)m_iBlocks + 1, 0)
        , m_pNext(new std::atomic<int>[(size_t)m_iBlocks])
    {
        for (int block = 0; block < m_iBlocks; ++block) {
            m_Starts[(size_t)block + 1] = MP_mainPassBandEnd(height, threads, m_iBlocks, block, threads);
            m_pNext[block].store(m_Starts[(size_t)block], std::memory_order_relaxed);
        }
    }

    // Calls rows(first, end) for shares of the block that holds the band
    // starting at y0 until the block is done or a cancel request stops
    // the run (tasks not started yet are skipped then as well).
    template <class Rows>
    void run(int y0, Rows &&rows) const
    {
        const auto after = std::upper_bound(m_Starts.begin(), m_Starts.end(), y0);
        const int block = (int)(after - m_Starts.begin()) - 1;
        if (block < 0 || block >= m_iBlocks)
            return;
        const int end = m_Starts[(size_t)block + 1];
        while (MP_UI_GetIsCalculatingCancelRequest() == 0) {
            const int first = m_pNext[block].fetch_add(kRowsPerShare, std::memory_order_relaxed);
            if (first >= end)
                return;
            rows(first, std::min(first + kRowsPerShare, end));
        }
    }

private:
    static constexpr int kRowsPerShare = 2;
    int m_iBlocks;
    std::vector<int> m_Starts;
    std::unique_ptr<std::atomic<int>[]> m_pNext;
};

// False (a test seam) sends every pixel through the single walk.
std::atomic<bool> s_bLanesAllowed{true};

// What an entry hands its passes and workers; it lives in the entry's frame.
struct MP_TMRecord
{
    int m_iGeometryRow = 0; // rows of the kernel's registry row
    int m_iSplineRow = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iRadius = 1;
    int m_iLoopstep = 1;
    float m_fStrength = 0.0f;
    float m_fLightCompression = 0.0f;
    float m_fMacroDetail = 0.0f;
    float m_fMicroDetail = 0.0f;
    MP_LayerSettings m_Layer;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;         // the scratch picture for TMmeandiff
    const uint16_t *m_pLumMap = nullptr; // the 14-bit luminance plane
    const CTMRowShare *m_pRowShare = nullptr; // null: every task works its own band
};

// ---------------------------------------------------------------------------
// 65536-entry tables
// ---------------------------------------------------------------------------

inline float tableValue(int i)
{
    return (float)i * MP_INV65535;
}

// Range factor of the bilateral weight: 1 / (x + 0.001). The AVX2 and
// AVX-512 sums compute it (and the detail response below, and TMmeandiff's
// MP_sqrt_table) with the same single operations instead of reading the
// tables: keep both alike.
void fillRangeFactor(int first, int end)
{
    for (int i = first; i < end; ++i)
        MP_temp_table[i] = 1.0f / (tableValue(i) + MP_EPSILON);
}

// Detail response of a luminance difference: sqrt(x).
void fillDetailResponse(int first, int end)
{
    for (int i = first; i < end; ++i)
        MP_temp2_table[i] = std::sqrt(tableValue(i));
}

// Mask curve of the kernel's curve row.
void fillMaskCurve(const TaskFuncParams &task)
{
    const int row = MP_argsOf<MP_TMRecord>(task).m_iSplineRow;
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp3_table, task.params->p[row]);
}

// Standard tables of the luminance-map members.
void MP_TaskPre1_calcPixelTM(TaskFuncParams task)
{
    fillRangeFactor(task.y0, task.y1);
    fillDetailResponse(task.y0, task.y1);
    fillMaskCurve(task);
}

// TMmeanlog adds 1 / log2(1 + x)^(0.999 s).
void MP_TaskPre1_calcPixelTMmeanlog(TaskFuncParams task)
{
    MP_TaskPre1_calcPixelTM(task);
    const float e = 0.999f * MP_argsOf<MP_TMRecord>(task).m_fStrength;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp4_table[i] = 1.0f / std::pow(MP_log2_table[i], e);
}

// TMsigmoid adds its luminance term exp(-4 (2 log2(1 + x) - 1)), taken once
// per index instead of once per pixel.
void MP_TaskPre1_calcPixelTMsigmoid(TaskFuncParams task)
{
    MP_TaskPre1_calcPixelTM(task);
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp4_table[i] = std::exp(-4.0f * (2.0f * MP_log2_table[i] - 1.0f));
}

// TMmeandiff has no luminance map: its Pre2 is the range-factor table.
void MP_TaskPre2_calcPixelTMmeandiff(TaskFuncParams task)
{
    fillRangeFactor(task.y0, task.y1);
}

void MP_TaskPre1_calcPixelTMmeandiff(TaskFuncParams task)
{
    fillMaskCurve(task);
}

// ---------------------------------------------------------------------------
// Neighbourhood statistics
// ---------------------------------------------------------------------------

enum : unsigned
{
    SUM_S = 1, // sum of Ls w
    SUM_A = 2, // sum of |d| w
    SUM_D = 4, // sum of d w
    SUM_T = 8, // sum of sign(d) w detail(|d|)
};

// Accumulated in double: on a flat picture every pixel's sums then give the
// same means whatever the number of samples, so flat stays uniform also where
// a mean lands exactly on a table index.
struct MP_TMSums
{
    double W = 0.0;
    double S = 0.0;
    double A = 0.0;
    double D = 0.0;
    double T = 0.0;
    double colour[3] = {0.01, 0.01, 0.01}; // TMmeandiff only
};

// The sums of a group of neighbouring pixels, one row of values per sum with
// a pixel per column: the lane gathers store their registers into it as they
// are and the finish of the lanes loads them back the same way.
struct alignas(64) MP_TMSumLanes
{
    double W[MP_LANES16];
    double S[MP_LANES16];
    double A[MP_LANES16];
    double D[MP_LANES16];
    double T[MP_LANES16];
    double colour[3][MP_LANES16];

    // The rows of W, S, A, D and T in that order, for the stores of the
    // lane gathers.
    std::array<double *, 5> mainRows() { return {W, S, A, D, T}; }

    // The sums of the group's pixel j.
    MP_TMSums pixel(int j) const
    {
        MP_TMSums s;
        s.W = W[j];
        s.S = S[j];
        s.A = A[j];
        s.D = D[j];
        s.T = T[j];
        for (int c = 0; c < 3; ++c)
            s.colour[c] = colour[c][j];
        return s;
    }
};

// Means of the sums (W > 0), each rounded once to float.
struct MP_TMMeans
{
    float m = 0.0f; // weighted mean luminance
    float a = 0.0f; // mean absolute difference
    float g = 0.0f; // mean signed difference
    float t = 0.0f; // detail value
    MP_float3 ca{0.0f, 0.0f, 0.0f}; // mean colour (TMmeandiff)
};


// One sample of luminance Ls for a pixel of luminance L; returns its weight.
template <unsigned Sums>
inline float addSample(MP_TMSums &s, int L, int Ls, float spatial, const float *detailTable)
{
    const int d = L - Ls;
    const int ad = std::min(d < 0 ? -d : d, MP_TABLE_SIZE - 1);
    const float w = spatial * MP_temp_table[ad];
    s.W += w;
    if constexpr ((Sums & SUM_S) != 0)
        s.S += (double)Ls * w;
    if constexpr ((Sums & SUM_A) != 0)
        s.A += (double)ad * w;
    if constexpr ((Sums & SUM_D) != 0)
        s.D += (double)d * w;
    // A zero difference adds w x detail(0) = 0, so no branch is needed.
    if constexpr ((Sums & SUM_T) != 0)
        s.T += (d > 0 ? w : -w) * detailTable[ad];
    return w;
}

// The sums over the luminance map.
template <unsigned Sums>
MP_TMSums gatherLuminanceMap(const MP_TMRecord &rec, const MP_NeighbourhoodWalk &walk, int x, int y,
                             int L)
{
    MP_TMSums s;
    const uint16_t *map = rec.m_pLumMap;
    MP_walkNeighbourhood(walk, x, y, [&](int ky, int kx, int64_t index) {
        addSample<Sums>(s, L, map[index],
                        localexp[MP_LOCALEXP_CENTER + ky][MP_LOCALEXP_CENTER + kx], MP_temp2_table);
    });
    return s;
}

// Several neighbouring pixels of a row at once: each lane is one pixel and
// adds its samples in the same order as addSample does, so the sums are the
// same bits; the lanes only let the additions of different pixels overlap and
// run side by side.
constexpr int kLanes = 8;
constexpr int kWideLanes = 2 * kLanes;
// The lane helpers are always inlined, so the calling convention of 32-byte
// vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef int LaneInts __attribute__((vector_size(4 * kLanes)));
typedef float LaneFloats __attribute__((vector_size(4 * kLanes)));
typedef uint16_t LaneWords __attribute__((vector_size(2 * kLanes)));
typedef uint16_t LaneWords2 __attribute__((vector_size(4 * kLanes)));
static_assert(kLanes == 8, "the loads below take eight pixels");

// The doubles of the lanes as two halves of four: a vector of eight doubles
// is wider than any register of the AVX2 build, and the compiler keeps such a
// vector in memory instead of in two registers.
typedef double HalfDoubles __attribute__((vector_size(8 * kLanes / 2)));
struct LaneDoubles
{
    HalfDoubles m_Low;
    HalfDoubles m_High;

    double operator[](int j) const { return j < kLanes / 2 ? m_Low[j] : m_High[j - kLanes / 2]; }
};

[[gnu::always_inline]] inline LaneDoubles splat(double v)
{
    return {HalfDoubles{} + v, HalfDoubles{} + v};
}

[[gnu::always_inline]] inline LaneDoubles operator*(LaneDoubles a, LaneDoubles b)
{
    return {a.m_Low * b.m_Low, a.m_High * b.m_High};
}

[[gnu::always_inline]] inline LaneDoubles &operator+=(LaneDoubles &a, LaneDoubles b)
{
    a.m_Low += b.m_Low;
    a.m_High += b.m_High;
    return a;
}

template <class V>
[[gnu::always_inline]] inline LaneDoubles toDoubles(V v)
{
    return {__builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), HalfDoubles),
            __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), HalfDoubles)};
}

[[gnu::always_inline]] inline LaneFloats lookUp(const float *table, LaneInts i)
{
    LaneFloats v{};
    for (int j = 0; j < kLanes; ++j)
        v[j] = table[i[j]];
    return v;
}

// Eight neighbouring 16-bit values in one load.
[[gnu::always_inline]] inline LaneInts loadLanes(const uint16_t *p)
{
    LaneWords v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, LaneInts);
}

// The channels of eight neighbouring RGB16 pixels in three loads.
[[gnu::always_inline]] inline void loadRgbLanes(const uint16_t *p, LaneInts *rgb)
{
    LaneWords a, b, c;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + kLanes, sizeof b);
    std::memcpy(&c, p + 2 * kLanes, sizeof c);
    const LaneWords2 ab = __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const LaneWords2 cc = __builtin_shufflevector(c, c, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    rgb[0] = __builtin_convertvector(__builtin_shufflevector(ab, cc, 0, 3, 6, 9, 12, 15, 18, 21), LaneInts);
    rgb[1] = __builtin_convertvector(__builtin_shufflevector(ab, cc, 1, 4, 7, 10, 13, 16, 19, 22), LaneInts);
    rgb[2] = __builtin_convertvector(__builtin_shufflevector(ab, cc, 2, 5, 8, 11, 14, 17, 20, 23), LaneInts);
}

// The sums of the lanes; colour sums only for TMmeandiff.
template <unsigned Sums, bool Colour>
struct LaneSums
{
    LaneDoubles W = splat(0.0), S = splat(0.0), A = splat(0.0), D = splat(0.0), T = splat(0.0);
    LaneDoubles colour[3]{splat(0.01), splat(0.01), splat(0.01)}; // as MP_TMSums

    // One sample of every lane: Ls the samples' luminances, rgb (Colour)
    // their channels. With Masked, lanes whose keep is 0 add a weight of
    // +0: every sum then stays what it was (none of them starts at -0), so
    // a lane whose sample lies outside the picture skips it.
    template <bool Masked>
    [[gnu::always_inline]] inline void add(LaneInts L, LaneInts Ls, float spatial, const float *detailTable,
                                           const LaneInts *rgb, LaneInts keep)
    {
        const LaneInts d = L - Ls;
        LaneInts ad = d < 0 ? -d : d;
        ad = ad > MP_TABLE_SIZE - 1 ? MP_TABLE_SIZE - 1 : ad;
        LaneFloats w = spatial * lookUp(MP_temp_table, ad);
        if constexpr (Masked)
            w = keep != 0 ? w : LaneFloats{};
        const LaneDoubles wd = toDoubles(w);
        W += wd;
        if constexpr ((Sums & SUM_S) != 0)
            S += toDoubles(Ls) * wd;
        if constexpr ((Sums & SUM_A) != 0)
            A += toDoubles(ad) * wd;
        if constexpr ((Sums & SUM_D) != 0)
            D += toDoubles(d) * wd;
        if constexpr ((Sums & SUM_T) != 0)
            T += toDoubles((d > 0 ? w : -w) * lookUp(detailTable, ad));
        if constexpr (Colour) {
            colour[0] += toDoubles(rgb[0]) * wd;
            colour[1] += toDoubles(rgb[1]) * wd;
            colour[2] += toDoubles(rgb[2]) * wd;
        }
    }

    void store(MP_TMSumLanes *out) const
    {
        for (int j = 0; j < kLanes; ++j) {
            out->W[j] = W[j];
            out->S[j] = S[j];
            out->A[j] = A[j];
            out->D[j] = D[j];
            out->T[j] = T[j];
            for (int c = 0; c < 3; ++c)
                out->colour[c][j] = colour[c][j];
        }
    }
};

// The sums of the kLanes pixels x, x + 1, .. over a luminance plane (and,
// with Colour, the source's colours), luminances L. Interior: the pixels lie
// in the interior columns, so every sample of every lane is inside the
// picture. Otherwise (a walk without panorama wrap and on the loop-step grid)
// each lane leaves out the samples beyond the left and right edges, as the
// single walk cuts them.
template <unsigned Sums, bool Colour, bool Interior>
[[gnu::always_inline]] inline void gatherPlaneLanes(const uint16_t *plane, const uint16_t *source,
                                                    const float *detailTable, const MP_NeighbourhoodWalk &walk,
                                                    int x, int y, const int *L, MP_TMSumLanes *out)
{
    LaneSums<Sums, Colour> s;
    LaneInts Lv{};
    for (int j = 0; j < kLanes; ++j)
        Lv[j] = L[j];
    const int width = walk.m_iWidth;
    MP_walkInteriorRows(walk, x, y, [&](int ky, int kxFirst, int kxLast, int step, int64_t rowIndex)
                                        __attribute__((always_inline)) {
        const float *spatial = localexp[MP_LOCALEXP_CENTER + ky] + MP_LOCALEXP_CENTER;
        const uint16_t *samples = plane + rowIndex;
        const uint16_t *rgb = Colour ? source + 3 * rowIndex : nullptr;
        LaneInts channels[3];
        if constexpr (!Interior)
            MP_cutLaneColumns<kLanes>(x, width, kxLast, step, &kxFirst, &kxLast);
        for (int kx = kxFirst; kx <= kxLast; kx += step) {
            if (Interior || MP_wholeLaneColumn<kLanes>(x, width, kx)) {
                if constexpr (Colour)
                    loadRgbLanes(rgb + 3 * kx, channels);
                s.template add<false>(Lv, loadLanes(samples + kx), spatial[kx], detailTable, channels, LaneInts{});
                continue;
            }
            uint16_t lum[kLanes], colour[3 * kLanes];
            int keep[kLanes];
            MP_cutLaneSamples<kLanes>(samples, rgb, x, width, kx, lum, colour, keep);
            LaneInts keepv;
            std::memcpy(&keepv, keep, sizeof keepv);
            if constexpr (Colour)
                loadRgbLanes(colour, channels);
            s.template add<true>(Lv, loadLanes(lum), spatial[kx], detailTable, channels, keepv);
        }
    });
    s.store(out);
}

// The colour sums of kLanes pixels in the picture's order r0 g0 b0 r1 ..
// into the channel rows of the group's sums.
inline void storeColourLanes(const double *colour, MP_TMSumLanes *out)
{
    for (int j = 0; j < kLanes; ++j)
        for (int c = 0; c < 3; ++c)
            out->colour[c][j] = colour[3 * j + c];
}

// ---------------------------------------------------------------------------
// The same lane sums written for AVX2 (eight floats, two times four doubles
// in registers), the compiler's generic vectors making poor code of the
// widening conversions and the table reads there. Every value takes the same
// operations in the same order as in LaneSums; the AVX2 set comes with FMA
// (MP_vectorSet), whose fused sum of an exact product is the same value.
// ---------------------------------------------------------------------------

#define MP_TM_AVX2_TARGET "avx2,fma"
#define MP_TM_AVX2 __attribute__((target(MP_TM_AVX2_TARGET), always_inline)) inline

struct Avx2Doubles
{
    __m256d m_Low;
    __m256d m_High;
};

MP_TM_AVX2 Avx2Doubles avx2Doubles(__m256 v)
{
    return {_mm256_cvtps_pd(_mm256_castps256_ps128(v)), _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))};
}

MP_TM_AVX2 Avx2Doubles avx2Doubles(__m256i v)
{
    return {_mm256_cvtepi32_pd(_mm256_castsi256_si128(v)), _mm256_cvtepi32_pd(_mm256_extracti128_si256(v, 1))};
}

// sum + v w of each half with one rounding, as the separate product and sum
// give it: v is a whole number below 2^17 in magnitude and w a float, so the
// product of at most 17 and 24 significant bits is exact in double.
MP_TM_AVX2 void avx2AddExactProducts(Avx2Doubles &sum, Avx2Doubles v, Avx2Doubles w)
{
    sum.m_Low = _mm256_fmadd_pd(v.m_Low, w.m_Low, sum.m_Low);
    sum.m_High = _mm256_fmadd_pd(v.m_High, w.m_High, sum.m_High);
}

MP_TM_AVX2 void avx2Add(Avx2Doubles &sum, Avx2Doubles v)
{
    sum.m_Low = _mm256_add_pd(sum.m_Low, v.m_Low);
    sum.m_High = _mm256_add_pd(sum.m_High, v.m_High);
}

MP_TM_AVX2 void avx2Store(const Avx2Doubles &v, double *out)
{
    _mm256_storeu_pd(out, v.m_Low);
    _mm256_storeu_pd(out + 4, v.m_High);
}

// Four channel values times their weights into a colour sum.
MP_TM_AVX2 void avx2AddColour(__m256d &sum, const uint16_t *rgb, __m256d weights)
{
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(rgb));
    sum = _mm256_fmadd_pd(_mm256_cvtepi32_pd(_mm_cvtepu16_epi32(words)), weights, sum); // exact products
}

// Every member is a register of its own (no arrays, nothing indexed by a
// variable), so the compiler can keep the whole block in registers.
// The float stage of one sample of the eight lanes, whatever the width of
// the registers that hold the double sums: the samples' luminances Ls, the
// differences d and their limited sizes ad, the weight w (+0 in lanes that
// Masked drops) and, with SUM_T, the signed detail term t.
struct Avx2Sample
{
    __m256i Ls, d, ad;
    __m256 w, t;
};

// x / 65535.0f of whole x from 0 to 65535 without the divider, which the
// range factor and the square root keep busy: the product with the rounded
// reciprocal is at most an ulp off, and one correction by its exact
// remainder gives the rounded quotient for every such x (the lane tests
// compare all 65536 with MP_sqrt_table's divisions).
MP_TM_AVX2 __m256 avx2Over65535(__m256 x)
{
    const __m256 inv = _mm256_set1_ps(MP_INV65535);
    const __m256 q = _mm256_mul_ps(x, inv);
    const __m256 r = _mm256_fnmadd_ps(q, _mm256_set1_ps(65535.0f), x);
    return _mm256_fmadd_ps(r, inv, q);
}

template <unsigned Sums, bool Colour, bool Masked>
MP_TM_AVX2 Avx2Sample avx2Sample(__m256i L, const uint16_t *lum, float spatial, __m256 keep)
{
    Avx2Sample v;
    v.Ls = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(lum)));
    v.d = _mm256_sub_epi32(L, v.Ls);
    v.ad = _mm256_min_epi32(_mm256_abs_epi32(v.d), _mm256_set1_epi32(MP_TABLE_SIZE - 1));
    // The table values are computed: on these processors a division and a
    // square root of eight floats cost less than gathers, and they give the
    // tables' bits, the tables being filled by the same single operations
    // (TMmeandiff, the member with colour sums, reads MP_sqrt_table, sqrt(i /
    // 65535); the others MP_temp2_table, sqrt(i x MP_INV65535)).
    const __m256 x = _mm256_cvtepi32_ps(v.ad);
    const __m256 inv = _mm256_set1_ps(MP_INV65535);
    const __m256 range
        = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(_mm256_mul_ps(x, inv), _mm256_set1_ps(MP_EPSILON)));
    v.w = _mm256_mul_ps(_mm256_set1_ps(spatial), range);
    if constexpr (Masked)
        v.w = _mm256_and_ps(v.w, keep);
    v.t = _mm256_setzero_ps();
    if constexpr ((Sums & SUM_T) != 0) {
        const __m256 positive = _mm256_castsi256_ps(_mm256_cmpgt_epi32(v.d, _mm256_setzero_si256()));
        const __m256 signedW = _mm256_blendv_ps(_mm256_xor_ps(v.w, _mm256_set1_ps(-0.0f)), v.w, positive);
        const __m256 detail = _mm256_sqrt_ps(Colour ? avx2Over65535(x) : _mm256_mul_ps(x, inv));
        v.t = _mm256_mul_ps(signedW, detail);
    }
    return v;
}

// The colour sums of eight lanes in the picture's order r0 g0 b0 r1 .. b7:
// the channels are read as they lie, each with its lane's weight.
constexpr int kColourValues = 3 * kLanes;

// What the walk of the lanes (MP_TM_WIDE_LANES) asks of a sums type besides
// init, add and store: the number of lanes, the pixels' luminances in a
// register and the keep flags of a cut column as the lanes' mask.
struct EightLaneInput
{
    static constexpr int kCount = kLanes;
    typedef __m256i Luminances;
    typedef __m256 Keep;

    MP_TM_AVX2 static __m256i loadLuminances(const int *L)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(L));
    }

    MP_TM_AVX2 static __m256 keepOf(const int *keep)
    {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(keep));
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(v, _mm256_setzero_si256()));
    }
};

template <unsigned Sums, bool Colour>
struct Avx2Sums : EightLaneInput
{
    Avx2Doubles W, S, A, D, T;
    __m256d C0, C1, C2, C3, C4, C5; // four colour values a register

    MP_TM_AVX2 void init()
    {
        const __m256d zero = _mm256_setzero_pd();
        W = S = A = D = T = {zero, zero};
        C0 = C1 = C2 = C3 = C4 = C5 = _mm256_set1_pd(0.01); // as MP_TMSums
    }

    template <bool Masked>
    MP_TM_AVX2 void add(__m256i L, const uint16_t *lum, float spatial, const uint16_t *rgb, __m256 keep)
    {
        const Avx2Sample v = avx2Sample<Sums, Colour, Masked>(L, lum, spatial, keep);
        const Avx2Doubles wd = avx2Doubles(v.w);
        avx2Add(W, wd);
        if constexpr ((Sums & SUM_S) != 0)
            avx2AddExactProducts(S, avx2Doubles(v.Ls), wd);
        if constexpr ((Sums & SUM_A) != 0)
            avx2AddExactProducts(A, avx2Doubles(v.ad), wd);
        if constexpr ((Sums & SUM_D) != 0)
            avx2AddExactProducts(D, avx2Doubles(v.d), wd);
        if constexpr ((Sums & SUM_T) != 0)
            avx2Add(T, avx2Doubles(v.t));
        if constexpr (Colour) {
            // Weights w0 w0 w0 w1 | w1 w1 w2 w2 | w2 w3 w3 w3, then w4 ...
            avx2AddColour(C0, rgb, _mm256_permute4x64_pd(wd.m_Low, 0x40));
            avx2AddColour(C1, rgb + 4, _mm256_permute4x64_pd(wd.m_Low, 0xA5));
            avx2AddColour(C2, rgb + 8, _mm256_permute4x64_pd(wd.m_Low, 0xFE));
            avx2AddColour(C3, rgb + 12, _mm256_permute4x64_pd(wd.m_High, 0x40));
            avx2AddColour(C4, rgb + 16, _mm256_permute4x64_pd(wd.m_High, 0xA5));
            avx2AddColour(C5, rgb + 20, _mm256_permute4x64_pd(wd.m_High, 0xFE));
        }
    }

    MP_TM_AVX2 void store(MP_TMSumLanes *out) const
    {
        const Avx2Doubles sums[] = {W, S, A, D, T};
        for (int i = 0; i < 5; ++i)
            avx2Store(sums[i], out->mainRows()[i]);
        double colour[3 * kLanes];
        avx2Store({C0, C1}, colour);
        avx2Store({C2, C3}, colour + 8);
        avx2Store({C4, C5}, colour + 16);
        storeColourLanes(colour, out);
    }
};

// The same sums with AVX-512 registers: the eight lanes' doubles of a sum in
// one register, the colour sums in three. The float stage is the AVX2 one.
#define MP_TM_AVX512_TARGET "avx2,fma,avx512f,avx512vl,avx512dq,avx512bw"
#define MP_TM_AVX512 __attribute__((target(MP_TM_AVX512_TARGET), always_inline)) inline

// sum + v w with one rounding, as the separate product and sum give it: v
// is a whole number below 2^17 in magnitude (a luminance, a difference, a
// channel) and w a float, so the product of at most 17 and 24 significant
// bits is exact in double.
MP_TM_AVX512 __m512d avx512AddExactProduct(__m512d sum, __m512d v, __m512d w)
{
    return _mm512_fmadd_pd(v, w, sum);
}

// Eight channel values times their weights into a colour sum.
MP_TM_AVX512 void avx512AddColour(__m512d &sum, const uint16_t *rgb, __m512d weights)
{
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rgb));
    sum = avx512AddExactProduct(sum, _mm512_cvtepi32_pd(_mm256_cvtepu16_epi32(words)), weights);
}

// The colour sums of eight lanes (24 values, three registers) with their
// weights wd: w0 w0 w0 w1 w1 w1 w2 w2 | w2 w3 w3 w3 w4 w4 w4 w5 | w5 ..
MP_TM_AVX512 void avx512AddColours(__m512d &c0, __m512d &c1, __m512d &c2, const uint16_t *rgb, __m512d wd)
{
    avx512AddColour(c0, rgb, _mm512_permutexvar_pd(_mm512_set_epi64(2, 2, 1, 1, 1, 0, 0, 0), wd));
    avx512AddColour(c1, rgb + 8, _mm512_permutexvar_pd(_mm512_set_epi64(5, 4, 4, 4, 3, 3, 3, 2), wd));
    avx512AddColour(c2, rgb + 16, _mm512_permutexvar_pd(_mm512_set_epi64(7, 7, 7, 6, 6, 6, 5, 5), wd));
}

template <unsigned Sums, bool Colour>
struct Avx512Sums : EightLaneInput
{
    __m512d W, S, A, D, T;
    __m512d C0, C1, C2; // eight colour values a register

    MP_TM_AVX512 void init()
    {
        W = S = A = D = T = _mm512_setzero_pd();
        C0 = C1 = C2 = _mm512_set1_pd(0.01); // as MP_TMSums
    }

    template <bool Masked>
    MP_TM_AVX512 void add(__m256i L, const uint16_t *lum, float spatial, const uint16_t *rgb, __m256 keep)
    {
        const Avx2Sample v = avx2Sample<Sums, Colour, Masked>(L, lum, spatial, keep);
        const __m512d wd = _mm512_cvtps_pd(v.w);
        W = _mm512_add_pd(W, wd);
        if constexpr ((Sums & SUM_S) != 0)
            S = avx512AddExactProduct(S, _mm512_cvtepi32_pd(v.Ls), wd);
        if constexpr ((Sums & SUM_A) != 0)
            A = avx512AddExactProduct(A, _mm512_cvtepi32_pd(v.ad), wd);
        if constexpr ((Sums & SUM_D) != 0)
            D = avx512AddExactProduct(D, _mm512_cvtepi32_pd(v.d), wd);
        if constexpr ((Sums & SUM_T) != 0)
            T = _mm512_add_pd(T, _mm512_cvtps_pd(v.t));
        if constexpr (Colour)
            avx512AddColours(C0, C1, C2, rgb, wd);
    }

    MP_TM_AVX512 void store(MP_TMSumLanes *out) const
    {
        const __m512d sums[] = {W, S, A, D, T};
        for (int i = 0; i < 5; ++i)
            _mm512_storeu_pd(out->mainRows()[i], sums[i]);
        double colour[3 * kLanes];
        _mm512_storeu_pd(colour, C0);
        _mm512_storeu_pd(colour + 8, C1);
        _mm512_storeu_pd(colour + 16, C2);
        storeColourLanes(colour, out);
    }
};

// Sixteen lanes with AVX-512, the float stage of all of them in one register
// (one division and one square root a sample for sixteen pixels instead of
// eight) and each sum's doubles in two (lanes 0-7 and 8-15), whose additions
// then run as two independent chains. Every lane adds the values of
// avx2Sample and Avx512Sums in the same order, so the sums are the same bits;
// where an operation differs (TMmeandiff's detail quotient, the fused exact
// products, the sign of the detail term) it gives the same value.
struct Avx512Sample
{
    __m512i Ls, d, ad;
    __m512 w, t;
};

// avx2Over65535 of sixteen lanes.
MP_TM_AVX512 __m512 avx512Over65535(__m512 x)
{
    const __m512 inv = _mm512_set1_ps(MP_INV65535);
    const __m512 q = _mm512_mul_ps(x, inv);
    const __m512 r = _mm512_fnmadd_ps(q, _mm512_set1_ps(65535.0f), x);
    return _mm512_fmadd_ps(r, inv, q);
}

template <unsigned Sums, bool Colour, bool Masked>
MP_TM_AVX512 Avx512Sample avx512Sample(__m512i L, const uint16_t *lum, float spatial, __mmask16 keep)
{
    Avx512Sample v;
    v.Ls = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(lum)));
    v.d = _mm512_sub_epi32(L, v.Ls);
    v.ad = _mm512_min_epi32(_mm512_abs_epi32(v.d), _mm512_set1_epi32(MP_TABLE_SIZE - 1));
    const __m512 x = _mm512_cvtepi32_ps(v.ad);
    const __m512 inv = _mm512_set1_ps(MP_INV65535);
    const __m512 range
        = _mm512_div_ps(_mm512_set1_ps(1.0f), _mm512_add_ps(_mm512_mul_ps(x, inv), _mm512_set1_ps(MP_EPSILON)));
    v.w = _mm512_mul_ps(_mm512_set1_ps(spatial), range);
    if constexpr (Masked)
        v.w = _mm512_maskz_mov_ps(keep, v.w);
    v.t = _mm512_setzero_ps();
    if constexpr ((Sums & SUM_T) != 0) {
        // (d > 0 ? w : -w) x detail: the product of -w is the negated
        // product, so one bitwise operation gives it the sign bit of d. Only
        // for d = 0 does the sign differ, on a zero (detail(0) = 0), and T,
        // which starts at +0, stays the same when +0 or -0 is added to it.
        const __m512 detail = _mm512_sqrt_ps(Colour ? avx512Over65535(x) : _mm512_mul_ps(x, inv));
        const __m512i product = _mm512_castps_si512(_mm512_mul_ps(v.w, detail));
        v.t = _mm512_castsi512_ps(
            _mm512_ternarylogic_epi32(product, v.d, _mm512_set1_epi32(INT32_MIN), 0x78)); // a ^ (b & c)
    }
    return v;
}

// The doubles of sixteen lanes: lanes 0-7 and 8-15.
struct Avx512Doubles
{
    __m512d m_Low;
    __m512d m_High;
};

MP_TM_AVX512 Avx512Doubles avx512Doubles(__m512 v)
{
    return {_mm512_cvtps_pd(_mm512_castps512_ps256(v)), _mm512_cvtps_pd(_mm512_extractf32x8_ps(v, 1))};
}

MP_TM_AVX512 Avx512Doubles avx512Doubles(__m512i v)
{
    return {_mm512_cvtepi32_pd(_mm512_castsi512_si256(v)), _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(v, 1))};
}

// sum + v w of each half, the products exact (avx512AddExactProduct).
MP_TM_AVX512 void avx512AddExactProducts(Avx512Doubles &sum, Avx512Doubles v, Avx512Doubles w)
{
    sum.m_Low = avx512AddExactProduct(sum.m_Low, v.m_Low, w.m_Low);
    sum.m_High = avx512AddExactProduct(sum.m_High, v.m_High, w.m_High);
}

MP_TM_AVX512 void avx512Add(Avx512Doubles &sum, Avx512Doubles v)
{
    sum.m_Low = _mm512_add_pd(sum.m_Low, v.m_Low);
    sum.m_High = _mm512_add_pd(sum.m_High, v.m_High);
}

MP_TM_AVX512 void avx512Store(const Avx512Doubles &v, double *out)
{
    _mm512_storeu_pd(out, v.m_Low);
    _mm512_storeu_pd(out + kLanes, v.m_High);
}

template <unsigned Sums, bool Colour>
struct Avx512WideSums
{
    static constexpr int kCount = kWideLanes;
    typedef __m512i Luminances;
    typedef __mmask16 Keep;

    Avx512Doubles W, S, A, D, T;
    Avx512Doubles R, G, B; // the colour sums, a channel each

    MP_TM_AVX512 static __m512i loadLuminances(const int *L) { return _mm512_loadu_si512(L); }

    MP_TM_AVX512 static __mmask16 keepOf(const int *keep)
    {
        return _mm512_cmpgt_epi32_mask(_mm512_loadu_si512(keep), _mm512_setzero_si512());
    }

    MP_TM_AVX512 void init()
    {
        const __m512d zero = _mm512_setzero_pd();
        W = S = A = D = T = {zero, zero};
        const __m512d start = _mm512_set1_pd(0.01); // as MP_TMSums
        R = G = B = {start, start};
    }

    // Channel c of the eight RGB16 pixels from pixel first on, of the
    // sixteen whose 48 values front and back hold, as doubles: one word
    // permutation puts each value into the low word of a zeroed 64-bit lane,
    // which converts without widening. The sums then take the same channels
    // and weights as the channel-interleaved sums with a permutation of the
    // weights each.
    template <int c, int first>
    MP_TM_AVX512 static __m512d channelOf(__m512i front, __m512i back)
    {
        constexpr int k = 3 * first + c;
        const __m512i picks = _mm512_set_epi64(k + 21, k + 18, k + 15, k + 12, k + 9, k + 6, k + 3, k);
        return _mm512_cvtepi64_pd(_mm512_maskz_permutex2var_epi16(0x11111111, front, picks, back));
    }

    template <int c>
    MP_TM_AVX512 static Avx512Doubles channelOf(__m512i front, __m512i back)
    {
        return {channelOf<c, 0>(front, back), channelOf<c, kLanes>(front, back)};
    }

    template <bool Masked>
    MP_TM_AVX512 void add(__m512i L, const uint16_t *lum, float spatial, const uint16_t *rgb, __mmask16 keep)
    {
        const Avx512Sample v = avx512Sample<Sums, Colour, Masked>(L, lum, spatial, keep);
        const Avx512Doubles wd = avx512Doubles(v.w);
        avx512Add(W, wd);
        if constexpr ((Sums & SUM_S) != 0)
            avx512AddExactProducts(S, avx512Doubles(v.Ls), wd);
        if constexpr ((Sums & SUM_A) != 0)
            avx512AddExactProducts(A, avx512Doubles(v.ad), wd);
        if constexpr ((Sums & SUM_D) != 0)
            avx512AddExactProducts(D, avx512Doubles(v.d), wd);
        if constexpr ((Sums & SUM_T) != 0)
            avx512Add(T, avx512Doubles(v.t));
        if constexpr (Colour) {
            const __m512i front = _mm512_loadu_si512(rgb);
            const __m512i back = _mm512_zextsi256_si512(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rgb + 2 * kWideLanes)));
            avx512AddExactProducts(R, channelOf<0>(front, back), wd);
            avx512AddExactProducts(G, channelOf<1>(front, back), wd);
            avx512AddExactProducts(B, channelOf<2>(front, back), wd);
        }
    }

    MP_TM_AVX512 void store(MP_TMSumLanes *out) const
    {
        const Avx512Doubles sums[] = {W, S, A, D, T};
        for (int i = 0; i < 5; ++i)
            avx512Store(sums[i], out->mainRows()[i]);
        avx512Store(R, out->colour[0]);
        avx512Store(G, out->colour[1]);
        avx512Store(B, out->colour[2]);
    }
};

// The walk of the lanes for one register width, compiled for its
// instruction set: no function object can carry the wide code, so the rows
// come from MP_WalkRowCursor. Name<SumsT, Sums, Colour, Interior> as
// gatherPlaneLanes, for the SumsT's number of lanes.
#define MP_TM_WIDE_LANES(Name, Target)                                                                          \
    template <template <unsigned, bool> class SumsT, unsigned Sums, bool Colour, bool Interior>                \
    __attribute__((target(Target))) inline void Name(const uint16_t *plane, const uint16_t *source,            \
                                                     const float *, const MP_NeighbourhoodWalk &walk,           \
                                                     int x, int y, const int *L, MP_TMSumLanes *out)            \
    {                                                                                                           \
        typedef SumsT<Sums, Colour> LaneSumsT;                                                                  \
        constexpr int n = LaneSumsT::kCount;                                                                    \
        LaneSumsT s;                                                                                            \
        s.init();                                                                                               \
        const typename LaneSumsT::Luminances Lv = LaneSumsT::loadLuminances(L);                                \
        const int width = walk.m_iWidth;                                                                        \
        MP_WalkRowCursor rows(walk, x, y);                                                                      \
        const int step = rows.step();                                                                           \
        int ky = 0, m = 0;                                                                                      \
        int64_t rowIndex = 0;                                                                                   \
        while (rows.next(&ky, &m, &rowIndex)) {                                                                 \
            const float *spatial = localexp[MP_LOCALEXP_CENTER + ky] + MP_LOCALEXP_CENTER;                      \
            const uint16_t *samples = plane + rowIndex;                                                         \
            const uint16_t *rgb = Colour ? source + 3 * rowIndex : nullptr;                                     \
            int kxFirst = -m, kxLast = m;                                                                       \
            if constexpr (!Interior)                                                                            \
                MP_cutLaneColumns<n>(x, width, m, step, &kxFirst, &kxLast);                                     \
            for (int kx = kxFirst; kx <= kxLast; kx += step) {                                                  \
                if (Interior || MP_wholeLaneColumn<n>(x, width, kx)) {                                          \
                    s.template add<false>(Lv, samples + kx, spatial[kx], Colour ? rgb + 3 * kx : nullptr,      \
                                          typename LaneSumsT::Keep{});                                          \
                    continue;                                                                                   \
                }                                                                                               \
                uint16_t lum[n], colour[3 * n];                                                                 \
                int keep[n];                                                                                    \
                MP_cutLaneSamples<n>(samples, rgb, x, width, kx, lum, colour, keep);                            \
                s.template add<true>(Lv, lum, spatial[kx], colour, LaneSumsT::keepOf(keep));                   \
            }                                                                                                   \
        }                                                                                                       \
        s.store(out);                                                                                           \
    }

MP_TM_WIDE_LANES(gatherPlaneLanesAvx2, MP_TM_AVX2_TARGET)
MP_TM_WIDE_LANES(gatherPlaneLanesAvx512, MP_TM_AVX512_TARGET)
#undef MP_TM_WIDE_LANES
#undef MP_TM_AVX512
#undef MP_TM_AVX2

// The lane sums of each member compiled three times, for AVX-512, for AVX2
// and for the base instruction set, and chosen by MP_vectorSet(). Only the
// width of the vector instructions differs: no fused multiply-add
// (contraction is off, and every operation is written out), so all give the
// same bits. Name##Wide sums kWideLanes pixels, only with AVX-512.
#define MP_TM_LANE_GATHER(Name, Sums, Colour)                                                            \
    __attribute__((target(MP_TM_AVX512_TARGET))) void Name##Wide(                                        \
        const uint16_t *plane, const uint16_t *source, const float *detailTable,                         \
        const MP_NeighbourhoodWalk &walk, int x, int y, const int *L, bool interior, MP_TMSumLanes *out) \
    {                                                                                                    \
        if (interior)                                                                                    \
            gatherPlaneLanesAvx512<Avx512WideSums, Sums, Colour, true>(plane, source, detailTable, walk, \
                                                                      x, y, L, out);                     \
        else                                                                                             \
            gatherPlaneLanesAvx512<Avx512WideSums, Sums, Colour, false>(plane, source, detailTable,      \
                                                                       walk, x, y, L, out);              \
    }                                                                                                    \
    __attribute__((target(MP_TM_AVX512_TARGET))) void Name##Avx512(                                      \
        const uint16_t *plane, const uint16_t *source, const float *detailTable,                         \
        const MP_NeighbourhoodWalk &walk, int x, int y, const int *L, bool interior, MP_TMSumLanes *out) \
    {                                                                                                    \
        if (interior)                                                                                    \
            gatherPlaneLanesAvx512<Avx512Sums, Sums, Colour, true>(plane, source, detailTable, walk, x,  \
                                                                  y, L, out);                            \
        else                                                                                             \
            gatherPlaneLanesAvx512<Avx512Sums, Sums, Colour, false>(plane, source, detailTable, walk, x, \
                                                                   y, L, out);                           \
    }                                                                                                    \
    __attribute__((target(MP_TM_AVX2_TARGET))) void Name##Avx2(                                                     \
        const uint16_t *plane, const uint16_t *source, const float *detailTable,                         \
        const MP_NeighbourhoodWalk &walk, int x, int y, const int *L, bool interior, MP_TMSumLanes *out) \
    {                                                                                                    \
        if (interior)                                                                                    \
            gatherPlaneLanesAvx2<Avx2Sums, Sums, Colour, true>(plane, source, detailTable, walk, x, y,   \
                                                              L, out);                                   \
        else                                                                                             \
            gatherPlaneLanesAvx2<Avx2Sums, Sums, Colour, false>(plane, source, detailTable, walk, x, y,  \
                                                               L, out);                                  \
    }                                                                                                    \
    void Name##Base(const uint16_t *plane, const uint16_t *source, const float *detailTable,             \
                    const MP_NeighbourhoodWalk &walk, int x, int y, const int *L, bool interior,         \
                    MP_TMSumLanes *out)                                                                  \
    {                                                                                                    \
        if (interior)                                                                                    \
            gatherPlaneLanes<Sums, Colour, true>(plane, source, detailTable, walk, x, y, L, out);        \
        else                                                                                             \
            gatherPlaneLanes<Sums, Colour, false>(plane, source, detailTable, walk, x, y, L, out);       \
    }                                                                                                    \
    void Name(const uint16_t *plane, const uint16_t *source, const float *detailTable,                   \
              const MP_NeighbourhoodWalk &walk, int x, int y, const int *L, bool interior,               \
              MP_TMSumLanes *out)                                                                        \
    {                                                                                                    \
        switch (MP_vectorSet()) {                                                                           \
        case MP_VectorSet::Avx512:                                                                       \
            Name##Avx512(plane, source, detailTable, walk, x, y, L, interior, out);                      \
            return;                                                                                      \
        case MP_VectorSet::Avx2:                                                                         \
            Name##Avx2(plane, source, detailTable, walk, x, y, L, interior, out);                        \
            return;                                                                                      \
        case MP_VectorSet::Base:                                                                         \
            break;                                                                                       \
        }                                                                                                \
        Name##Base(plane, source, detailTable, walk, x, y, L, interior, out);                            \
    }

MP_TM_LANE_GATHER(gatherLanesSAT, SUM_S | SUM_A | SUM_T, false)
MP_TM_LANE_GATHER(gatherLanesSDT, SUM_S | SUM_D | SUM_T, false)
MP_TM_LANE_GATHER(gatherLanesST, SUM_S | SUM_T, false)
MP_TM_LANE_GATHER(gatherLanesDT, SUM_D | SUM_T, false)
MP_TM_LANE_GATHER(gatherLanesT, SUM_T, false)
MP_TM_LANE_GATHER(gatherLanesSTColour, SUM_S | SUM_T, true)
#undef MP_TM_LANE_GATHER
#undef MP_TM_AVX2_TARGET

// The lane sums of a member for Count pixels (kLanes, or kWideLanes with
// AVX-512).
typedef void (*LaneGather)(const uint16_t *plane, const uint16_t *source, const float *detailTable,
                           const MP_NeighbourhoodWalk &walk, int x, int y, const int *L, bool interior,
                           MP_TMSumLanes *out);

template <unsigned Sums, bool Colour, int Count>
constexpr LaneGather laneGatherOf()
{
    constexpr bool wide = Count == kWideLanes;
    static_assert(wide || Count == kLanes, "lane groups are eight or sixteen pixels");
    if constexpr (Colour)
        return wide ? gatherLanesSTColourWide : gatherLanesSTColour;
    else if constexpr (Sums == (SUM_S | SUM_A | SUM_T))
        return wide ? gatherLanesSATWide : gatherLanesSAT;
    else if constexpr (Sums == (SUM_S | SUM_D | SUM_T))
        return wide ? gatherLanesSDTWide : gatherLanesSDT;
    else if constexpr (Sums == (SUM_S | SUM_T))
        return wide ? gatherLanesSTWide : gatherLanesST;
    else if constexpr (Sums == (SUM_D | SUM_T))
        return wide ? gatherLanesDTWide : gatherLanesDT;
    else
        return wide ? gatherLanesTWide : gatherLanesT;
}

// ---------------------------------------------------------------------------
// The per-pixel scheme
// ---------------------------------------------------------------------------

// One pixel as the tone curves see it.
struct MP_TMPixel
{
    MP_float3 c0;  // source colour 0..1
    MP_float3 c0b; // light-compressed colour
    float lum0 = 0.0f;
    int L = 0;     // int(65535 lum0)
};

// The pixels of a lane group, one row per value with a pixel per column, as
// the finish of the lanes loads them.
struct alignas(64) MP_TMPixelLanes
{
    float r[kWideLanes];
    float g[kWideLanes];
    float b[kWideLanes];
    float lum0[kWideLanes];
    int L[kWideLanes];

    void set(int j, const MP_TMPixel &px)
    {
        r[j] = px.c0.x;
        g[j] = px.c0.y;
        b[j] = px.c0.z;
        lum0[j] = px.lum0;
        L[j] = px.L;
    }

    MP_TMPixel pixel(int j) const
    {
        MP_TMPixel px;
        px.c0 = {r[j], g[j], b[j]};
        px.lum0 = lum0[j];
        px.L = L[j];
        return px;
    }
};

// The pixels of a sixteen-pixel group without masks at once
// (engine/kernels/tonemapping_lanes.inc), in the widest build.
#define MP_LANE_BODY "engine/kernels/tonemapping_lanes.inc"
#include "engine/kernels/lanebuilds.inc"
MP_LANE_DISPATCH(beginLanes16, beginGroup, (const uint16_t *src, MP_float3 lumkonv, MP_TMPixelLanes *out),
                 (src, lumkonv, out))

// The same for the pixels of a lane group: the finish of the members with a
// lane form of their tone curve (kLaneCurve) takes eight (AVX2) or sixteen
// (AVX-512) at once.
typedef double FinishDoubles __attribute__((vector_size(8 * kLanes)));
typedef double FinishDoubles16 __attribute__((vector_size(8 * kWideLanes)));

template <int N>
struct MP_TMLaneTypes;

template <>
struct MP_TMLaneTypes<kLanes>
{
    typedef LaneFloats Floats;
    typedef LaneInts Ints;
    typedef FinishDoubles Doubles;
};

template <>
struct MP_TMLaneTypes<kWideLanes>
{
    typedef MP_Floats16 Floats;
    typedef MP_Ints16 Ints;
    typedef FinishDoubles16 Doubles;
};

template <int N>
struct MP_TMLanePixel
{
    typedef typename MP_TMLaneTypes<N>::Floats Floats;
    MP_LaneColour<Floats> c0;
    MP_LaneColour<Floats> c0b;
    Floats lum0;
    typename MP_TMLaneTypes<N>::Ints L;
};

template <int N>
struct MP_TMLaneSums
{
    typedef typename MP_TMLaneTypes<N>::Doubles Doubles;
    Doubles W, S, A, D, T;
    Doubles colour[3];
};

template <int N>
struct MP_TMLaneMeans
{
    typedef typename MP_TMLaneTypes<N>::Floats Floats;
    Floats m, a, g, t;
    MP_LaneColour<Floats> ca;
};

[[gnu::always_inline]] inline LaneFloats toFloat(FinishDoubles v)
{
    return __builtin_convertvector(v, LaneFloats);
}

[[gnu::always_inline]] inline MP_Floats16 toFloat(FinishDoubles16 v)
{
    return __builtin_convertvector(v, MP_Floats16);
}

// exp of every lane through the scalar function, for its exact bits.
inline float expOf(float v)
{
    return std::exp(v);
}

template <class F>
[[gnu::always_inline]] inline F expOf(F v)
{
    F e;
    for (int j = 0; j < MP_laneCount<F>; ++j)
        e[j] = std::exp(v[j]);
    return e;
}

// MP_limitLayerChannel of every lane.
template <class F>
[[gnu::always_inline]] inline F limitLanes(F c)
{
    c = c > 0.0f ? c : F{};
    return c < 1.0f ? c : F{} + 1.0f;
}

template <class V, class K>
[[gnu::always_inline]] inline V scale(const V &c, K k)
{
    return {c.x * k, c.y * k, c.z * k};
}

template <class V>
[[gnu::always_inline]] inline V add(const V &a, const V &b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <class V>
[[gnu::always_inline]] inline MP_ChannelOf<V> lengthSquared(const V &c)
{
    return c.x * c.x + c.y * c.y + c.z * c.z;
}

// std::clamp(v, 0, 1) of one value or of lanes: NaN and -0 come back as
// they are.
template <class F>
[[gnu::always_inline]] inline F clampUnitOf(F v)
{
    v = v < 0.0f ? F{} : v;
    return 1.0f < v ? F{} + 1.0f : v;
}

inline float toFloat(double v)
{
    return (float)v;
}

// The means of one pixel's sums (MP_TMMeans of MP_TMSums) or of several
// pixels' in lanes (MP_TMLaneMeans of MP_TMLaneSums, below).
template <class Means, class Sums>
[[gnu::always_inline]] inline Means meansOf(const Sums &s)
{
    Means mn;
    const auto inv = 1.0 / s.W;
    mn.m = toFloat(s.S * inv) * MP_INV65535;
    mn.a = toFloat(s.A * inv) * MP_INV65535;
    mn.g = toFloat(s.D * inv) * MP_INV65535;
    mn.t = toFloat(s.T / s.W);
    mn.ca = {toFloat(s.colour[0] * inv) * MP_INV65535, toFloat(s.colour[1] * inv) * MP_INV65535,
             toFloat(s.colour[2] * inv) * MP_INV65535};
    return mn;
}

inline MP_float3 readPixel(const uint16_t *p)
{
    return {MP_readChannel(p[0]), MP_readChannel(p[1]), MP_readChannel(p[2])};
}

inline void writePixel(uint16_t *p, MP_float3 c)
{
    p[0] = MP_writeChannel(c.x);
    p[1] = MP_writeChannel(c.y);
    p[2] = MP_writeChannel(c.z);
}

// A row of lane values as a vector.
template <class V, class T>
[[gnu::always_inline]] inline V loadLaneRow(const T *p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The channels of the lanes as RGB16 pixels, eight or sixteen.
[[gnu::always_inline]] inline void storeLaneColour(uint16_t *p, const LaneInts *rgb)
{
    MP_storeRgbLanes(p, rgb);
}

[[gnu::always_inline]] inline void storeLaneColour(uint16_t *p, const MP_Ints16 *rgb)
{
    LaneInts low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        low[c] = __builtin_shufflevector(rgb[c], rgb[c], 0, 1, 2, 3, 4, 5, 6, 7);
        high[c] = __builtin_shufflevector(rgb[c], rgb[c], 8, 9, 10, 11, 12, 13, 14, 15);
    }
    MP_storeRgbLanes(p, low);
    MP_storeRgbLanes(p + 3 * kLanes, high);
}

// The finish of runRows for the N pixels x, x + 1, .. of a lane group at
// once, columns k .. k + N - 1 of its pixels and sums, the layer being the
// effect itself at full opacity (it then only limits the channels) and no
// mask in the way: false, with nothing written, when one of the pixels has
// no samples. Every step is the one-pixel finish's.
template <class Op, bool Full, int N>
[[gnu::always_inline]] inline bool finishLanesBody(const MP_TMRecord &rec, const Op &op, MP_float3 lumkonv, int x,
                                                   int y, const MP_TMPixelLanes &px, const MP_TMSumLanes &sums,
                                                   int k)
{
    if constexpr (!Op::kLaneCurve) {
        return false;
    } else {
        typedef typename MP_TMLaneTypes<N>::Floats F;
        typedef typename MP_TMLaneTypes<N>::Ints I;
        typedef typename MP_TMLaneTypes<N>::Doubles D;
        MP_TMLaneSums<N> s;
        s.W = loadLaneRow<D>(sums.W + k);
        for (int j = 0; j < N; ++j)
            if (!(s.W[j] > 0.0))
                return false;
        s.S = loadLaneRow<D>(sums.S + k);
        s.A = loadLaneRow<D>(sums.A + k);
        s.D = loadLaneRow<D>(sums.D + k);
        s.T = loadLaneRow<D>(sums.T + k);
        for (int c = 0; c < 3; ++c)
            s.colour[c] = loadLaneRow<D>(sums.colour[c] + k);
        MP_TMLanePixel<N> p;
        p.c0 = {loadLaneRow<F>(px.r + k), loadLaneRow<F>(px.g + k), loadLaneRow<F>(px.b + k)};
        p.lum0 = loadLaneRow<F>(px.lum0 + k);
        p.L = loadLaneRow<I>(px.L + k);
        const MP_TMLaneMeans<N> means = meansOf<MP_TMLaneMeans<N>>(s);
        p.c0b = MP_calcTMtonecompressionfromtableOf(p.c0, p.lum0, rec.m_fLightCompression);
        MP_LaneColour<F> ce = op.curve(rec, p, s, means);
        ce = MP_calcTMdampdetdarkOf(p.c0b, ce, lumkonv, Op::kDamping, means.t, rec.m_fMacroDetail,
                                    rec.m_fMicroDetail, p.lum0);
        const F v = MP_lookUpLanes(MP_temp3_table, p.L & 0xFFFF);
        ce = add(scale(p.c0, 1.0f - v), scale(ce, v));
        if constexpr (Full)
            ce = {limitLanes(ce.x), limitLanes(ce.y), limitLanes(ce.z)};
        const I out[3] = {MP_writeChannelLanes(ce.x), MP_writeChannelLanes(ce.y), MP_writeChannelLanes(ce.z)};
        storeLaneColour(rec.m_pDest + 3 * ((int64_t)y * rec.m_iWidth + x), out);
        return true;
    }
}

template <class Op, bool Full>
__attribute__((target("avx2"))) bool finishLanesWide(const MP_TMRecord &rec, const Op &op, MP_float3 lumkonv, int x,
                                                     int y, const MP_TMPixelLanes &px, const MP_TMSumLanes &sums,
                                                     int k)
{
    return finishLanesBody<Op, Full, kLanes>(rec, op, lumkonv, x, y, px, sums, k);
}

template <class Op, bool Full>
bool finishLanesBase(const MP_TMRecord &rec, const Op &op, MP_float3 lumkonv, int x, int y,
                     const MP_TMPixelLanes &px, const MP_TMSumLanes &sums, int k)
{
    return finishLanesBody<Op, Full, kLanes>(rec, op, lumkonv, x, y, px, sums, k);
}

// All sixteen pixels of a wide lane group in AVX-512 registers. Flattened:
// the table reads and square roots of the shared colour functions are then
// compiled into this function, for its registers.
template <class Op, bool Full>
__attribute__((flatten, target(MP_TM_AVX512_TARGET))) bool finishLanes16(const MP_TMRecord &rec, const Op &op,
                                                                          MP_float3 lumkonv, int x, int y,
                                                                          const MP_TMPixelLanes &px,
                                                                          const MP_TMSumLanes &sums)
{
    return finishLanesBody<Op, Full, kWideLanes>(rec, op, lumkonv, x, y, px, sums, 0);
}
#undef MP_TM_AVX512_TARGET

// The rows [y0, y1) of a member: Op gathers the sums and holds the tone curve
// and the damping of the detail stage. Full adds layer blend and masks.
template <class Op, bool Full>
void runRows(TaskFuncParams task)
{
    const MP_TMRecord &rec = MP_argsOf<MP_TMRecord>(task);
    const MP_Params *params = task.params;
    const int w = rec.m_iWidth;
    const MP_float3 lumkonv{params->lumr, params->lumg, params->lumb};
    const MP_NeighbourhoodWalk walk
        = MP_makeNeighbourhoodWalk(w, rec.m_iHeight, rec.m_iRadius, rec.m_iLoopstep, params);
    const bool masks = Full && params->geometry_needed != 0;
    const Op op(rec, params);

    const MP_WalkInterior interior = MP_walkInteriorColumns(walk);

    // The pixel's colour and luminance; false when the masks leave it out
    // (it is then written back as it is).
    const auto begin = [&](int x, int y, MP_TMPixel *px, float *opacity) {
        const int64_t index = (int64_t)y * w + x;
        px->c0 = readPixel(rec.m_pSource + 3 * index);
        *opacity = 1.0f;
        if (masks) {
            *opacity = MP_calcGeometryMethodOpacity(x, y, w, rec.m_iHeight, rec.m_iGeometryRow, params);
            if (*opacity <= 0.0f) {
                writePixel(rec.m_pDest + 3 * index, px->c0);
                return false;
            }
        }
        px->lum0 = lumkonv.x * px->c0.x + lumkonv.y * px->c0.y + lumkonv.z * px->c0.z;
        px->L = MP_luminanceValue(px->lum0);
        return true;
    };
    // Tone curve, detail stage, mask curve, layer and masks from the sums.
    const auto finish = [&](int x, int y, MP_TMPixel &px, float opacity, const MP_TMSums &sums) {
        const int64_t index = (int64_t)y * w + x;
        const uint16_t *src = rec.m_pSource + 3 * index;
        uint16_t *dst = rec.m_pDest + 3 * index;
        // No sample (a picture narrower than the loop step): the pixel
        // keeps its colour instead of a division by zero.
        if (!(sums.W > 0.0)) {
            if (dst != src)
                std::memcpy(dst, src, 3 * sizeof(uint16_t));
            return;
        }
        const MP_TMMeans means = meansOf<MP_TMMeans>(sums);
        px.c0b = MP_calcTMtonecompressionfromtable(px.c0, px.lum0, rec.m_fLightCompression);
        MP_float3 ce = op.curve(rec, px, sums, means);
        ce = MP_calcTMdampdetdark(px.c0b, ce, lumkonv, Op::kDamping, means.t, rec.m_fMacroDetail,
                                  rec.m_fMicroDetail, px.lum0);

        const float v = MP_temp3_table[px.L & 0xFFFF];
        ce = add(scale(px.c0, 1.0f - v), scale(ce, v));
        if constexpr (Full) {
            const float c0[3] = {px.c0.x, px.c0.y, px.c0.z};
            float r[3] = {ce.x, ce.y, ce.z};
            MP_calcLayerMethodOpacity(rec.m_Layer.m_iMode, c0, r, rec.m_Layer.m_fOpacity, r);
            if (opacity < 1.0f)
                MP_calcGeometryMethodBlend(c0, r, opacity, r);
            ce = {r[0], r[1], r[2]};
        }
        writePixel(dst, ce);
    };
    // The same finish for the pixels x .. x + kLanes - 1 at once (when no
    // mask leaves one out and the layer is the effect itself at full
    // opacity), in the AVX2 build on a processor that has it.
    const bool lanesFinish
        = Op::kLaneCurve && !masks && (!Full || (rec.m_Layer.m_iMode <= 0 && !(rec.m_Layer.m_fOpacity < 1.0f)));
    const bool wideFinish = MP_WideVectorsInUse();
    const auto finishLanes = [&](int x, int y, const MP_TMPixelLanes &px, const MP_TMSumLanes &sums, int k) {
        return wideFinish ? finishLanesWide<Op, Full>(rec, op, lumkonv, x + k, y, px, sums, k)
                          : finishLanesBase<Op, Full>(rec, op, lumkonv, x + k, y, px, sums, k);
    };

    // Pixels near the left and right edges take the lanes too, each lane
    // cutting its own samples, unless the columns wrap (panorama) or start
    // off the grid. With AVX-512 sixteen pixels at a time where they fit,
    // finished eight by eight.
    const bool lanes = s_bLanesAllowed.load(std::memory_order_relaxed);
    const bool wideLanes = lanes && MP_vectorSet() == MP_VectorSet::Avx512;
    // The Count pixels from x as one group; false when they cannot be one.
    const auto laneGroup = [&](auto count, int x, int y) {
        constexpr int n = decltype(count)::value;
        const MP_LaneGroup group = MP_laneGroup<n>(walk, interior, x);
        if (group == MP_LaneGroup::None)
            return false;
        MP_TMPixelLanes pixels;
        float opacity[n];
        bool used[n];
        if (n == kWideLanes && !masks) {
            beginLanes16(rec.m_pSource + 3 * ((int64_t)y * w + x), lumkonv, &pixels);
            std::fill(opacity, opacity + n, 1.0f);
            std::fill(used, used + n, true);
        } else {
            for (int j = 0; j < n; ++j) {
                MP_TMPixel px;
                used[j] = begin(x + j, y, &px, &opacity[j]);
                pixels.set(j, px);
            }
        }
        MP_TMSumLanes sums;
        op.template gatherLanes<n>(rec, walk, x, y, pixels.L, group == MP_LaneGroup::Interior, &sums);
        if (n == kWideLanes && lanesFinish && finishLanes16<Op, Full>(rec, op, lumkonv, x, y, pixels, sums))
            return true;
        for (int k = 0; k < n; k += kLanes) {
            if (lanesFinish && finishLanes(x, y, pixels, sums, k))
                continue;
            for (int j = k; j < k + kLanes; ++j) {
                if (!used[j])
                    continue;
                MP_TMPixel px = pixels.pixel(j);
                finish(x + j, y, px, opacity[j], sums.pixel(j));
            }
        }
        return true;
    };
    const auto row = [&](int y) {
        int x = 0;
        while (x < w) {
            if (wideLanes && laneGroup(std::integral_constant<int, kWideLanes>{}, x, y)) {
                x += kWideLanes;
                continue;
            }
            if (lanes && laneGroup(std::integral_constant<int, kLanes>{}, x, y)) {
                x += kLanes;
                continue;
            }
            MP_TMPixel px;
            float opacity;
            if (begin(x, y, &px, &opacity))
                finish(x, y, px, opacity, op.gather(rec, walk, x, y, px.L));
            ++x;
        }
    };
    if (!rec.m_pRowShare) {
        for (int y = task.y0; y < task.y1; ++y)
            row(y);
        return;
    }
    rec.m_pRowShare->run(task.y0, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            row(y);
    });
}

// ---------------------------------------------------------------------------
// Members: statistics and tone curve
// ---------------------------------------------------------------------------

template <unsigned Sums>
struct LuminanceMapMember
{
    // Whether the member's tone curve has a lane form (curve of lane types).
    static constexpr bool kLaneCurve = false;
    LuminanceMapMember(const MP_TMRecord &, const MP_Params *) {}
    MP_TMSums gather(const MP_TMRecord &rec, const MP_NeighbourhoodWalk &walk, int x, int y, int L) const
    {
        return gatherLuminanceMap<Sums>(rec, walk, x, y, L);
    }
    template <int Count>
    void gatherLanes(const MP_TMRecord &rec, const MP_NeighbourhoodWalk &walk, int x, int y, const int *L,
                     bool interior, MP_TMSumLanes *out) const
    {
        laneGatherOf<Sums, false, Count>()(rec.m_pLumMap, nullptr, MP_temp2_table, walk, x, y, L, interior, out);
    }
};

struct TMfattal : LuminanceMapMember<SUM_S | SUM_A | SUM_T>
{
    static constexpr float kDamping = 0.9f;
    using LuminanceMapMember::LuminanceMapMember;
    MP_float3 curve(const MP_TMRecord &rec, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        const float s = rec.m_fStrength;
        const float k = mn.m > 0.0f ? (s / mn.m) * std::pow((1.0f / s) * mn.m, mn.a + 0.05f) : 0.0f;
        return scale(px.c0b, k * s + (1.0f - s));
    }
};

struct TMintense : LuminanceMapMember<SUM_T>
{
    static constexpr float kDamping = 0.9f;
    using LuminanceMapMember::LuminanceMapMember;
    MP_float3 curve(const MP_TMRecord &rec, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        const float s = rec.m_fStrength;
        const float e = px.lum0 > 0.0f ? 1.5f * (0.4f * s + 0.1f) / px.lum0 : 0.0f;
        const float p = std::max(0.001f, 1.0f - 0.25f * s - mn.t);
        return {std::pow(e * px.c0b.x, p), std::pow(e * px.c0b.y, p), std::pow(e * px.c0b.z, p)};
    }
};

struct TMconstgradlum : LuminanceMapMember<SUM_S | SUM_A | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    using LuminanceMapMember::LuminanceMapMember;
    MP_float3 curve(const MP_TMRecord &rec, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        const float s = rec.m_fStrength;
        const float P = std::sqrt(std::sqrt(mn.a));
        const float Q = 0.75f * (1.0f - P) / (mn.m + 0.01f);
        return add(scale(px.c0b, 1.0f - s), scale(add(scale(px.c0b, P), scale(px.c0b, Q)), s));
    }
};

struct TMgradlum : LuminanceMapMember<SUM_S | SUM_A | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    using LuminanceMapMember::LuminanceMapMember;
    MP_float3 curve(const MP_TMRecord &rec, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        const float u = 0.99f * rec.m_fStrength;
        const float Q = 1.0f / (px.lum0 + 0.01f);
        const float v = Q * mn.m * mn.a;
        const float len = std::sqrt(lengthSquared(px.c0b) + MP_EPSILON);
        const MP_float3 c = px.c0b;
        const auto channel = [&](float ch) {
            return (ch * (1.0f - u) + 0.75f * ch * Q * u) * (1.0f - v) + ch * v / len;
        };
        return {channel(c.x), channel(c.y), channel(c.z)};
    }
};

struct TMlummeangrad : LuminanceMapMember<SUM_S | SUM_D | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    using LuminanceMapMember::LuminanceMapMember;
    MP_float3 curve(const MP_TMRecord &rec, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        const float s = rec.m_fStrength;
        const float e = 1.0f - 0.5f * s;
        const float base = 1.0f / (mn.m + 0.01f);
        const float H = mn.g >= 0.0f ? base + std::pow(mn.g, e) : base - std::pow(-mn.g, e);
        return add(scale(px.c0b, 1.0f - s), scale(scale(px.c0b, s), H));
    }
};

struct TMmeanexp : LuminanceMapMember<SUM_S | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    using LuminanceMapMember::LuminanceMapMember;
    MP_float3 curve(const MP_TMRecord &rec, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        const float u = 0.999f * rec.m_fStrength;
        const float k = mn.m > 0.0f ? std::pow((px.lum0 + u) * 0.5f / mn.m, 1.5f * u) : 1.0f;
        return scale(px.c0b, k);
    }
};

// Written once for one pixel and for lanes, as TMsigmoid's: the finish of
// a lane group then takes its pixels at once instead of one by one.
struct TMmeanlin : LuminanceMapMember<SUM_S | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    static constexpr bool kLaneCurve = true;
    using LuminanceMapMember::LuminanceMapMember;
    template <class Pixel, class Sums, class Means>
    [[gnu::always_inline]] auto curve(const MP_TMRecord &rec, const Pixel &px, const Sums &,
                                      const Means &mn) const
    {
        using namespace mp_tonemapping_detail;
        typedef decltype(px.lum0) F;
        const float s = rec.m_fStrength;
        const F v = clampUnitOf(mn.m - mn.t);
        const F len = sqrtOf(lengthSquared(px.c0b) + MP_EPSILON);
        return scale(px.c0b, s * (px.lum0 + 1.0f) / ((1.0f + v) * len) + (1.0f - s));
    }
};

struct TMmeanlog : LuminanceMapMember<SUM_S | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    // log2(1 + u)^u, the same for every pixel of the run.
    float m_fB;
    TMmeanlog(const MP_TMRecord &rec, const MP_Params *params)
        : LuminanceMapMember(rec, params)
    {
        const float u = 0.999f * rec.m_fStrength;
        m_fB = std::pow(MP_log2_table[MP_tableIndex(u)], u);
    }
    MP_float3 curve(const MP_TMRecord &, const MP_TMPixel &px, const MP_TMSums &,
                    const MP_TMMeans &mn) const
    {
        return scale(px.c0b, m_fB * MP_temp4_table[MP_tableIndex(mn.m)]);
    }
};

// The curve is written once for one pixel and for lanes (MP_TMLanePixel,
// MP_TMLaneSums, MP_TMLaneMeans); the exponential runs lane by lane.
struct TMsigmoid : LuminanceMapMember<SUM_D | SUM_T>
{
    static constexpr float kDamping = 0.8f;
    static constexpr bool kLaneCurve = true;
    using LuminanceMapMember::LuminanceMapMember;
    template <class Pixel, class Sums, class Means>
    [[gnu::always_inline]] auto curve(const MP_TMRecord &rec, const Pixel &px, const Sums &sums,
                                      const Means &) const
    {
        using namespace mp_tonemapping_detail;
        typedef decltype(px.lum0) F;
        const float t = rec.m_fStrength;
        const F f = toFloat(16.0 * sums.D / (65535.0 * sums.W));
        const F q = tableAt(MP_temp4_table, px.L & 0xFFFF);
        const F v = 1.0f / (q * expOf(f) + 1.0f);
        const F K = px.lum0 / v;
        const F n = 1.0f / sqrtOf(lengthSquared(px.c0b) + MP_EPSILON);
        const auto channel = [&](F l) __attribute__((always_inline)) -> F {
            return l * (1.0f - t) + (l + l * n) * t * 0.5f * K;
        };
        return decltype(px.c0b){channel(px.c0b.x), channel(px.c0b.y), channel(px.c0b.z)};
    }
};

// Samples the source picture itself: luminance from a plane of the source's
// 14-bit luminances (computed once per run instead of once per sample) and
// the weighted colour of the neighbours.
struct TMmeandiff
{
    static constexpr float kDamping = 0.8f;
    static constexpr bool kLaneCurve = true;
    TMmeandiff(const MP_TMRecord &, const MP_Params *) {}
    MP_TMSums gather(const MP_TMRecord &rec, const MP_NeighbourhoodWalk &walk, int x, int y, int L) const
    {
        MP_TMSums s;
        // Colour sums in locals so that they stay in registers.
        double red = s.colour[0], green = s.colour[1], blue = s.colour[2];
        const uint16_t *source = rec.m_pSource;
        const uint16_t *plane = rec.m_pLumMap;
        MP_walkNeighbourhood(walk, x, y, [&](int ky, int kx, int64_t index) {
            const uint16_t *rgb = source + 3 * index;
            const float w = addSample<SUM_S | SUM_T>(
                s, L, plane[index], localexp[MP_LOCALEXP_CENTER + ky][MP_LOCALEXP_CENTER + kx],
                MP_sqrt_table);
            red += (double)rgb[0] * w;
            green += (double)rgb[1] * w;
            blue += (double)rgb[2] * w;
        });
        s.colour[0] = red;
        s.colour[1] = green;
        s.colour[2] = blue;
        return s;
    }
    template <int Count>
    void gatherLanes(const MP_TMRecord &rec, const MP_NeighbourhoodWalk &walk, int x, int y, const int *L,
                     bool interior, MP_TMSumLanes *out) const
    {
        laneGatherOf<SUM_S | SUM_T, true, Count>()(rec.m_pLumMap, rec.m_pSource, MP_sqrt_table, walk, x, y, L,
                                                   interior, out);
    }
    // Written once for one pixel and for lanes, as TMsigmoid's.
    template <class Pixel, class Sums, class Means>
    [[gnu::always_inline]] auto curve(const MP_TMRecord &rec, const Pixel &px, const Sums &,
                                      const Means &mn) const
    {
        using namespace mp_tonemapping_detail;
        typedef decltype(px.lum0) F;
        const float s = rec.m_fStrength;
        const F len = sqrtOf(lengthSquared(mn.ca) + MP_EPSILON);
        const F lum = px.lum0 + 0.001f;
        const F mean = mn.m + 0.001f;
        const auto channel = [&](F c0b, F ca) __attribute__((always_inline)) -> F {
            return c0b * (1.0f - s) + ca * lum / mean * s / len;
        };
        return decltype(px.c0b){channel(px.c0b.x, mn.ca.x), channel(px.c0b.y, mn.ca.y),
                                channel(px.c0b.z, mn.ca.z)};
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Workers
// ---------------------------------------------------------------------------

void MP_SetToneMappingLanesAllowed(bool allowed)
{
    s_bLanesAllowed.store(allowed, std::memory_order_relaxed);
}

namespace {

// The sums of a member Op for MP_ToneMappingSums.
template <class Op>
bool toneMappingSums(const MP_TMRecord &rec, const MP_NeighbourhoodWalk &walk, int x, int y, const int *L,
                     int count, int group, MP_TMSums *sums)
{
    const Op op(rec, nullptr);
    const MP_WalkInterior interior = MP_walkInteriorColumns(walk);
    for (int k = 0; k < count; k += group) {
        if (group == 1) {
            sums[k] = op.gather(rec, walk, x + k, y, L[k]);
            continue;
        }
        MP_TMSumLanes lanes;
        if (group == kWideLanes && MP_vectorSet() == MP_VectorSet::Avx512) {
            const MP_LaneGroup kind = MP_laneGroup<kWideLanes>(walk, interior, x + k);
            if (kind == MP_LaneGroup::None)
                return false;
            op.template gatherLanes<kWideLanes>(rec, walk, x + k, y, L + k, kind == MP_LaneGroup::Interior,
                                                &lanes);
        } else {
            const MP_LaneGroup kind = MP_laneGroup<kLanes>(walk, interior, x + k);
            if (group != kLanes || kind == MP_LaneGroup::None)
                return false;
            op.template gatherLanes<kLanes>(rec, walk, x + k, y, L + k, kind == MP_LaneGroup::Interior, &lanes);
        }
        for (int j = 0; j < group; ++j)
            sums[k + j] = lanes.pixel(j);
    }
    return true;
}

} // namespace

bool MP_ToneMappingSums(MP_TMSumKind kind, const MP_NeighbourhoodWalk &walk, const uint16_t *plane,
                        const uint16_t *source, int x, int y, const int *L, int count, int group, double *out)
{
    if (group < 1 || count < 1 || count % group != 0 || x < 0 || x + count > walk.m_iWidth)
        return false;
    fillRangeFactor(0, MP_TABLE_SIZE);
    fillDetailResponse(0, MP_TABLE_SIZE);
    MP_TMRecord rec;
    rec.m_iWidth = walk.m_iWidth;
    rec.m_iHeight = walk.m_iHeight;
    rec.m_pSource = source;
    rec.m_pLumMap = plane;
    std::vector<MP_TMSums> sums((size_t)count);
    bool done = false;
    switch (kind) {
    case MP_TMSumKind::SAT:
        done = toneMappingSums<TMfattal>(rec, walk, x, y, L, count, group, sums.data());
        break;
    case MP_TMSumKind::SDT:
        done = toneMappingSums<TMlummeangrad>(rec, walk, x, y, L, count, group, sums.data());
        break;
    case MP_TMSumKind::ST:
        done = toneMappingSums<TMmeanexp>(rec, walk, x, y, L, count, group, sums.data());
        break;
    case MP_TMSumKind::DT:
        done = toneMappingSums<TMsigmoid>(rec, walk, x, y, L, count, group, sums.data());
        break;
    case MP_TMSumKind::T:
        done = toneMappingSums<TMintense>(rec, walk, x, y, L, count, group, sums.data());
        break;
    case MP_TMSumKind::STColour:
        done = source && toneMappingSums<TMmeandiff>(rec, walk, x, y, L, count, group, sums.data());
        break;
    }
    for (int j = 0; done && j < count; ++j) {
        const MP_TMSums &s = sums[j];
        const double values[8] = {s.W, s.S, s.A, s.D, s.T, s.colour[0], s.colour[1], s.colour[2]};
        std::copy(values, values + 8, out + 8 * j);
    }
    return done;
}

void MP_Task_calcPixelTMfattal(TaskFuncParams task) { runRows<TMfattal, true>(task); }
void MP_Task_calcPixelTMintense(TaskFuncParams task) { runRows<TMintense, true>(task); }
void MP_Task_calcPixelTMconstgradlum(TaskFuncParams task) { runRows<TMconstgradlum, true>(task); }
void MP_Task_calcPixelTMgradlum(TaskFuncParams task) { runRows<TMgradlum, true>(task); }
void MP_Task_calcPixelTMlummeangrad(TaskFuncParams task) { runRows<TMlummeangrad, true>(task); }
void MP_Task_calcPixelTMmeanexp(TaskFuncParams task) { runRows<TMmeanexp, true>(task); }
void MP_Task_calcPixelTMmeanlin(TaskFuncParams task) { runRows<TMmeanlin, true>(task); }
void MP_Task_calcPixelTMmeanlog(TaskFuncParams task) { runRows<TMmeanlog, true>(task); }
void MP_Task_calcPixelTMmeanlogReduced(TaskFuncParams task) { runRows<TMmeanlog, false>(task); }
void MP_Task_calcPixelTMmeandiff(TaskFuncParams task) { runRows<TMmeandiff, true>(task); }
void MP_Task_calcPixelTMsigmoid(TaskFuncParams task) { runRows<TMsigmoid, true>(task); }

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

namespace {

// How an entry differs from its siblings.
struct MP_TMEntry
{
    // Spatial weight exp(-d^2 / (2 r^2)) instead of the flat 1/r^2 window.
    bool m_bGaussWeights;
    TaskFunc m_pTables;  // the 65536-entry tables
    TaskFunc m_pFull;
    TaskFunc m_pReduced; // null: always the full worker
};

// Radius, record and tables common to every entry, the rows from the kernel's
// registry row; false when the geometry tables cannot be had.
bool prepareRun(const MP_KernelInfo &row, int width, int height, uint16_t *source, uint16_t *dest,
                MP_Params *params, float strength, MP_KernelRadius *radius, MP_TMRecord *record)
{
    *radius = MP_calcKernelRadius(MP_MAX_TM_KERNELSIZE, params);
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return false;
    MP_TMRecord &rec = *record;
    rec = MP_TMRecord();
    rec.m_iGeometryRow = row.geometryRow;
    rec.m_iSplineRow = row.splineRow;
    rec.m_iWidth = width;
    rec.m_iHeight = height;
    rec.m_iRadius = radius->m_iRadius;
    rec.m_iLoopstep = radius->m_iLoopstep;
    rec.m_fStrength = strength;
    rec.m_fLightCompression = MP_getSliderValue(params, MP_TM_ROW_LIGHTCOMPRESSION);
    rec.m_fMacroDetail = MP_getSliderValue(params, MP_TM_ROW_MACRO);
    rec.m_fMicroDetail = MP_getSliderValue(params, MP_TM_ROW_MICRO);
    rec.m_Layer = MP_getLayerSettings(params, row.layerRow);
    rec.m_pSource = source;
    rec.m_pDest = dest;
    return true;
}

bool validArguments(int width, int height, const uint16_t *source, const uint16_t *dest,
                    const MP_Params *params)
{
    return width > 0 && height > 0 && source && dest && params;
}

// The members that read a luminance map and write in place.
int32_t runLuminanceMapEntry(const MP_TMEntry &entry, const MP_KernelInfo &row, int32_t width,
                             int32_t height, uint16_t *source, uint16_t *dest, MP_Params *params)
{
    if (!validArguments(width, height, source, dest, params))
        return source && dest ? 0 : -2;
    MP_KernelRadius radius;
    MP_TMRecord rec;
    const float strength = MP_getSliderValue(params, MP_TM_ROW_STRENGTH) + 0.001f;
    if (!prepareRun(row, width, height, source, dest, params, strength, &radius, &rec))
        return -1;
    uint16_t *map = MP_getScratchPicture(width, height, 2);
    if (!map)
        return -1;
    rec.m_pLumMap = map;

    const CKernelFrame frame(width, height, params, &rec);
    MP_calcLuminanceMap(width, height, source, map, params);
    const int r = radius.m_iRadius;
    const float weightScale = entry.m_bGaussWeights ? radius.m_fWeightScale : 1.0f / (float)(r * r);
    frame.fillGaussWeights(r, weightScale, MP_WeightColumns::FootprintFormula);
    frame.runTablePass(entry.m_pTables);
    MP_Pre_calcPixelLItable(rec.m_fLightCompression);
    const CTMRowShare rows(height, frame.threadCount());
    rec.m_pRowShare = &rows;
    frame.runMainPass(MP_chooseWorker(entry.m_pFull, entry.m_pReduced, rec.m_Layer, params));
    return 0;
}

// The members with the standard tables and only a full worker, by window.
constexpr MP_TMEntry kFlatEntry(TaskFunc worker)
{
    return {false, MP_TaskPre1_calcPixelTM, worker, nullptr};
}

constexpr MP_TMEntry kGaussEntry(TaskFunc worker)
{
    return {true, MP_TaskPre1_calcPixelTM, worker, nullptr};
}

} // namespace

int32_t MP_calcPixelTMfattal(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kFlatEntry(MP_Task_calcPixelTMfattal),
                                MP_kernelRowOf<MP_calcPixelTMfattal>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMintense(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kFlatEntry(MP_Task_calcPixelTMintense),
                                MP_kernelRowOf<MP_calcPixelTMintense>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMconstgradlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kFlatEntry(MP_Task_calcPixelTMconstgradlum),
                                MP_kernelRowOf<MP_calcPixelTMconstgradlum>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMgradlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kFlatEntry(MP_Task_calcPixelTMgradlum),
                                MP_kernelRowOf<MP_calcPixelTMgradlum>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMlummeangrad(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kFlatEntry(MP_Task_calcPixelTMlummeangrad),
                                MP_kernelRowOf<MP_calcPixelTMlummeangrad>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMsigmoid(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry({false, MP_TaskPre1_calcPixelTMsigmoid, MP_Task_calcPixelTMsigmoid, nullptr},
                                MP_kernelRowOf<MP_calcPixelTMsigmoid>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMmeanexp(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kGaussEntry(MP_Task_calcPixelTMmeanexp),
                                MP_kernelRowOf<MP_calcPixelTMmeanexp>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMmeanlin(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry(kGaussEntry(MP_Task_calcPixelTMmeanlin),
                                MP_kernelRowOf<MP_calcPixelTMmeanlin>(), width, height, source,
                                dest, params);
}

int32_t MP_calcPixelTMmeanlog(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    return runLuminanceMapEntry({true, MP_TaskPre1_calcPixelTMmeanlog, MP_Task_calcPixelTMmeanlog,
                                 MP_Task_calcPixelTMmeanlogReduced},
                                MP_kernelRowOf<MP_calcPixelTMmeanlog>(), width, height, source,
                                dest, params);
}

// Needs the untouched colours of all neighbours, so it renders into the
// scratch picture and copies it over the destination at the end.
int32_t MP_calcPixelTMmeandiff(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t, int32_t outBPP, MP_Params *params)
{
    if (!validArguments(width, height, source, dest, params))
        return source && dest ? 0 : -2;
    MP_KernelRadius radius;
    MP_TMRecord rec;
    const float strength = MP_getSliderValue(params, MP_TM_ROW_STRENGTH) * 0.99f + 0.01f;
    if (!prepareRun(MP_kernelRowOf<MP_calcPixelTMmeandiff>(), width, height, source, dest, params,
                    strength, &radius, &rec))
        return -1;
    // The picture and behind it the luminance plane.
    uint16_t *scratch = MP_getScratchPicture(width, height, 8);
    if (!scratch)
        return -1;
    rec.m_pDest = scratch;
    uint16_t *plane = scratch + 3 * (int64_t)width * height;
    rec.m_pLumMap = plane;

    const CKernelFrame frame(width, height, params, &rec);
    MP_calcLuminanceMap(width, height, source, plane, params);
    frame.fillGaussWeights(radius.m_iRadius, radius.m_fWeightScale, MP_WeightColumns::FootprintFormula);
    frame.runTablePass(MP_TaskPre2_calcPixelTMmeandiff);
    frame.runTablePass(MP_TaskPre1_calcPixelTMmeandiff);
    MP_Pre_calcPixelLItable(rec.m_fLightCompression);
    const CTMRowShare rows(height, frame.threadCount());
    rec.m_pRowShare = &rows;
    frame.runMainPass(MP_Task_calcPixelTMmeandiff);
    MP_copyScratchToDest(dest, scratch, width, height, std::clamp(outBPP, 0, 6));
    return 0;
}

// ===========================================================================
// Single-threaded local tone mappers
// ===========================================================================

namespace {

constexpr int SERIAL_TM_ROW_GRADATION = 5;
constexpr int SERIAL_TM_ROW_LAYER = 6;
constexpr float SERIAL_TM_DAMPING = 0.8f;
// Progress comes every 100000 / (height + 1) rows (every row from 100000 rows
// up, where that interval is 0).
constexpr int SERIAL_TM_PROGRESS_SPAN = 100000;

struct SerialTMRun
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    MP_KernelRadius m_Radius;
    MP_NeighbourhoodWalk m_Walk;
    MP_LayerSettings m_Layer;
    MP_float3 m_Lumkonv{0.0f, 0.0f, 0.0f};
    float m_fStrength = 0.0f;
    float m_fLightCompression = 0.0f;
    float m_fMacro = 0.0f;
    float m_fMicro = 0.0f;
};

// Radius, walk without panorama wrap, gradation table and light-compression
// table.
SerialTMRun prepareSerialTM(int width, int height, MP_Params *params)
{
    SerialTMRun run;
    run.m_iWidth = width;
    run.m_iHeight = height;
    run.m_Radius = MP_calcKernelRadius(MP_MAX_TM_KERNELSIZE, params);
    run.m_Walk = MP_makeNeighbourhoodWalk(width, height, run.m_Radius.m_iRadius, run.m_Radius.m_iLoopstep,
                                          params);
    run.m_Walk.m_bPanorama = false;
    run.m_Layer = MP_getLayerSettings(params, SERIAL_TM_ROW_LAYER);
    run.m_Lumkonv = {params->lumr, params->lumg, params->lumb};
    run.m_fLightCompression = MP_getSliderValue(params, MP_TM_ROW_LIGHTCOMPRESSION);
    run.m_fMacro = MP_getSliderValue(params, MP_TM_ROW_MACRO);
    run.m_fMicro = MP_getSliderValue(params, MP_TM_ROW_MICRO);
    MP_cubicSplineTableRow(0, MP_TABLE_SIZE, MP_temp3_table, params->p[SERIAL_TM_ROW_GRADATION]);
    MP_Pre_calcPixelLItable(run.m_fLightCompression);
    return run;
}

// What a mapper gives for one pixel: the light-compressed colour, the
// damped and detailed colour and the pixel's luminance; false when its
// neighbourhood holds no sample (the pixel keeps its colour).
struct SerialTMPixel
{
    MP_float3 m_Lc{0.0f, 0.0f, 0.0f};
    MP_float3 m_P{0.0f, 0.0f, 0.0f};
    float m_fLum = 0.0f;
};

// The rows in order: pixel(x, y, c0, &result) per pixel, then gradation,
// layer with the light-compressed colour as input, clamp and write.
template <class Pixel>
void runSerialRows(const SerialTMRun &run, const uint16_t *source, uint16_t *out, Pixel &&pixel)
{
    const MP_ProgressRange progress = MP_dispatchedProgress();
    const int interval = std::max(1, SERIAL_TM_PROGRESS_SPAN / (run.m_iHeight + 1));
    for (int y = 0; y < run.m_iHeight; ++y) {
        if (progress.m_iCategory >= 0 && y % interval == 0)
            C_AddMessage(progress.m_iCategory, progress.m_fStart + progress.m_fDelta * (float)y / (float)run.m_iHeight);
        for (int x = 0; x < run.m_iWidth; ++x) {
            const int64_t index = 3 * ((int64_t)y * run.m_iWidth + x);
            SerialTMPixel px;
            if (!pixel(x, y, readPixel(source + index), &px)) {
                std::memmove(out + index, source + index, 3 * sizeof(uint16_t));
                continue;
            }
            const float g = MP_temp3_table[MP_tableIndex(px.m_fLum)];
            const MP_float3 result = add(scale(px.m_Lc, 1.0f - g), scale(px.m_P, g));
            const float lc[3] = {px.m_Lc.x, px.m_Lc.y, px.m_Lc.z};
            float r[3] = {result.x, result.y, result.z};
            MP_calcLayerMethodOpacity(run.m_Layer.m_iMode, lc, r, run.m_Layer.m_fOpacity, r);
            writePixel(out + index, {r[0], r[1], r[2]});
        }
    }
}

inline float lumOf(const SerialTMRun &run, MP_float3 c)
{
    return run.m_Lumkonv.x * c.x + run.m_Lumkonv.y * c.y + run.m_Lumkonv.z * c.z;
}

} // namespace

int32_t MP_calcPixelTMchiu(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t, MP_Params *params)
{
    if (!validArguments(width, height, source, dest, params))
        return source && dest && params ? 0 : -2;
    uint16_t *scratch = MP_getScratchPicture(width, height, 6);
    if (!scratch)
        return -1;
    const SerialTMRun run = prepareSerialTM(width, height, params);
    const float a = 0.001f + MP_getSliderValue(params, MP_TM_ROW_STRENGTH);
    const float r = (float)run.m_Radius.m_iRadius;
    const float sigma = 1.0f / (r * r);
    runSerialRows(run, source, scratch, [&](int x, int y, MP_float3 c, SerialTMPixel *px) {
        const float D = lumOf(run, c);
        float M = 0.0f, F = 0.0f, W = 0.0f;
        MP_walkNeighbourhood(run.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
            const float S = lumOf(run, readPixel(source + 3 * index));
            const float V = std::fabs(D - S);
            const float w = std::exp(-sigma * (float)(ky * ky + kx * kx)) / (0.001f + V);
            M += S * w;
            F += std::sqrt(V) * MP_sign(D - S) * w;
            W += w;
        });
        if (!(W > 0.0f))
            return false;
        const float e = F / W;
        const float m = M / W * (1.1f - a);
        px->m_Lc = MP_calcTMtonecompressionfromtable(c, D, run.m_fLightCompression);
        // Black neighbourhoods give no mean to divide by: the compressed
        // colour stands for the mapped one.
        const MP_float3 C = m > 0.0f ? scale(px->m_Lc, D / m) : px->m_Lc;
        px->m_P = MP_calcTMdampdetdark(px->m_Lc, C, run.m_Lumkonv, SERIAL_TM_DAMPING, e, run.m_fMacro,
                                       run.m_fMicro, D);
        px->m_fLum = D;
        return true;
    });
    MP_copyScratchToDest(dest, scratch, width, height, 6);
    return 0;
}

int32_t MP_calcPixelTMgradpowlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                 int32_t, MP_Params *params)
{
    if (!validArguments(width, height, source, dest, params))
        return source && dest && params ? 0 : -2;
    uint16_t *map = MP_getScratchPicture(width, height, 2);
    if (!map)
        return -1;
    const SerialTMRun run = prepareSerialTM(width, height, params);
    const float a = MP_getSliderValue(params, MP_TM_ROW_STRENGTH) + 0.001f;
    MP_LuminanceMapArgs mapArgs{width, source, map, params};
    const CKernelFrame frame(width, height, params, &mapArgs, MP_ProgressRange{});
    frame.runSerial(MP_TaskPre2_calcLuminanceMap);
    // exp(-(dx^2 + dy^2) / r^2) out to the footprint's half widths.
    const int r = run.m_Radius.m_iRadius;
    frame.fillGaussWeights(r, 65535.0f / (float)(r * r), MP_WeightColumns::FootprintFormula);
    fillRangeFactor(0, MP_TABLE_SIZE);
    fillDetailResponse(0, MP_TABLE_SIZE);
    runSerialRows(run, source, dest, [&](int x, int y, MP_float3 c, SerialTMPixel *px) {
        const float I = lumOf(run, c);
        const int J = MP_luminanceValue(I);
        float A = 0.0f, Y = 0.0f, O = 0.0f, W = 0.0f;
        MP_walkNeighbourhood(run.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
            const int V = map[index];
            const int X = std::min(std::abs(J - V), MP_TABLE_SIZE - 1);
            const float w = localexp[MP_LOCALEXP_CENTER + ky][MP_LOCALEXP_CENTER + kx] * MP_temp_table[X];
            A += (float)X * MP_INV65535 * w;
            Y += (float)V * MP_INV65535 * w;
            O += J < V ? -w * MP_temp2_table[X] : w * MP_temp2_table[X];
            W += w;
        });
        if (!(W > 0.0f))
            return false;
        const float N = Y / W + 0.001f;
        const float G = A / W + 0.001f;
        px->m_Lc = MP_calcTMtonecompressionfromtable(c, I, run.m_fLightCompression);
        const float S = std::sqrt(std::sqrt(G));
        const float U = std::sqrt(a / N);
        const MP_float3 C = add(scale(px->m_Lc, S), scale(px->m_Lc, U * (1.0f - S)));
        px->m_P = MP_calcTMdampdetdark(px->m_Lc, C, run.m_Lumkonv, SERIAL_TM_DAMPING, O / W, run.m_fMacro,
                                       run.m_fMicro, I);
        px->m_fLum = I;
        return true;
    });
    return 0;
}

// Region painting: the picture is cut into regions grown from seed pixels,
// seeds taken in square rings from the centre outward, and every pixel is
// replaced by the mean colour of its region. "Pinselzeichnung" grows over the
// four direct neighbours while every channel stays near the seed's colour;
// "Barock Gemälde" grows over all eight while the luminance stays near that of
// the pixel a path came from, and then lights the result as a relief.
//
// The growth runs in the calling thread on an explicit stack that visits the
// pixels in the order of the nested visits that define it (children pushed in
// reverse), so a long path never deepens the thread's stack. Each stack entry
// carries its path's own counter, tolerance, depth and reference.

#include "engine/kernels/regionpaint.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/geometry.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t NO_REGION = -1;

// "Pinselzeichnung": tolerance 0.6 x "Schärfe" of the 16-bit range, shrinking
// by this factor for every pixel a path accepts.
constexpr float PAINT_TOLERANCE = 0.6f;
constexpr float PAINT_TOLERANCE_FALLOFF = 0.998f;
// "Barock Gemälde": luminance tolerance 0.04 x 3 x "Schärfe" of the range.
constexpr float OELBILD_SHARPNESS = 0.04f;
constexpr float OELBILD_SHARPNESS_SPREAD = 3.0f;
// Seed rings between two progress reports.
constexpr int RINGS_PER_REPORT = 511;
// The relief stage: its "Schärfe" and the reduced light range.
constexpr float RELIEF_SHARPNESS = 0.5f;
constexpr float RELIEF_LIGHT_SCALE = 0.3f;
constexpr float RELIEF_LIGHT_OFFSET = 0.35f;

// Rows of "Barock Gemälde".
constexpr int OELBILD_ROW_RELIEF = 0;
constexpr int OELBILD_ROW_BRUSH = 1;
constexpr int OELBILD_ROW_SHARPNESS = 2;
constexpr int OELBILD_ROW_LIGHT = 3;
constexpr int OELBILD_ROW_LAYER = 4;
constexpr int OELBILD_ROW_MASK = 5;
// Rows of the relief record it hands on.
constexpr int RELIEF_ROW_SHARPNESS = 1;
constexpr int RELIEF_ROW_POSITION = 2;
constexpr int RELIEF_ROW_LAYER = 3;
constexpr int RELIEF_ROW_MASK = 4;

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using KernelArray = std::unique_ptr<T[], FreeDeleter>;

template <typename T>
KernelArray<T> allocArray(int width, int height, int perPixel)
{
    // Sized in 64 bits: a w x h x 12 byte array passes 2^32 bytes far inside
    // the pictures the loader accepts.
    const int64_t bytes = MP_pictureBytes(width, height, perPixel * (int)sizeof(T));
    return KernelArray<T>(static_cast<T *>(MP_AllocKernelBuffer(std::max<int64_t>(bytes, 1))));
}

// The working state of one run: labels in the scratch buffer, region sums
// and counts on the heap.
struct Regions
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bPanorama = false;
    int32_t *m_pLabels = nullptr;
    KernelArray<float> m_Sums;    // red, green, blue fractions per label
    KernelArray<int32_t> m_Counts; // pixels per label
    int32_t m_iCount = 0;          // labels handed out

    size_t index(int x, int y) const { return (size_t)y * (size_t)m_iWidth + (size_t)x; }

    // The scratch labels and the two arrays; false (all freed) when one of
    // them cannot be had.
    bool allocate(int width, int height)
    {
        m_iWidth = width;
        m_iHeight = height;
        m_pLabels = reinterpret_cast<int32_t *>(MP_getScratchPicture(width, height, 4));
        if (!m_pLabels)
            return false;
        m_Sums = allocArray<float>(width, height, 3);
        m_Counts = allocArray<int32_t>(width, height, 1);
        return m_Sums && m_Counts;
    }
};

// Seeds in square rings around (w >> 1, h >> 1), each ring in row order;
// seed(x, y) for every pixel still without a region. Progress after every
// 511th ring, the fraction j / (R + 1) scaled by share.
template <typename Seed>
void seedFromCentre(Regions &regions, const MP_ProgressRange &progress, float share, Seed &&seed)
{
    const int w = regions.m_iWidth;
    const int h = regions.m_iHeight;
    const int cx = w >> 1;
    const int cy = h >> 1;
    const int rings = std::max(w, h) >> 1;
    const MP_ProgressRange scaled{progress.m_iCategory, progress.m_fStart, progress.m_fDelta * share};
    auto offer = [&](int x, int y) {
        if (regions.m_pLabels[regions.index(x, y)] == NO_REGION)
            seed(x, y, regions.m_iCount++);
    };
    for (int j = 0; j <= rings; ++j) {
        const int top = std::max(cy - j, 0);
        const int bottom = std::min(cy + j, h - 1);
        for (int y = top; y <= bottom; ++y) {
            if (y == cy - j || y == cy + j) {
                const int last = std::min(cx + j, w - 1);
                for (int x = std::max(cx - j, 0); x <= last; ++x)
                    offer(x, y);
                continue;
            }
            if (cx - j >= 0)
                offer(cx - j, y);
            if (cx + j < w)
                offer(cx + j, y);
        }
        if (j % RINGS_PER_REPORT == 0)
            MP_reportKernelProgress(scaled, j, rings + 1);
    }
}

// ---------------------------------------------------------------------------
// Growth of "Pinselzeichnung"
// ---------------------------------------------------------------------------

struct PaintVisit
{
    int m_iX, m_iY;
    int m_iAccepted; // pixels accepted on the path so far
    float m_fTolerance;
};

class CPaintingGrowth
{
public:
    CPaintingGrowth(Regions &regions, const uint16_t *source, int cap, float tolerance)
        : m_Regions(regions), m_pSource(source), m_iCap(cap), m_fTolerance(tolerance)
    {
    }

    void grow(int x0, int y0, int32_t label)
    {
        const uint16_t *seed = m_pSource + 3 * m_Regions.index(x0, y0);
        m_Seed[0] = seed[0];
        m_Seed[1] = seed[1];
        m_Seed[2] = seed[2];
        m_Stack.clear();
        m_Stack.push_back({x0, y0, 0, m_fTolerance});
        const int w = m_Regions.m_iWidth;
        const int h = m_Regions.m_iHeight;
        while (!m_Stack.empty()) {
            const PaintVisit v = m_Stack.back();
            m_Stack.pop_back();
            int32_t &own = m_Regions.m_pLabels[m_Regions.index(v.m_iX, v.m_iY)];
            if (v.m_iAccepted >= m_iCap || own != NO_REGION || !nearSeed(v.m_iX, v.m_iY, (int)v.m_fTolerance))
                continue;
            own = label;
            const PaintVisit next{0, 0, v.m_iAccepted + 1, v.m_fTolerance * PAINT_TOLERANCE_FALLOFF};
            // Visited up, left, right, then down: pushed the other way round.
            if (v.m_iY + 1 < h)
                push(next, v.m_iX, v.m_iY + 1);
            if (v.m_iX + 1 < w)
                push(next, v.m_iX + 1, v.m_iY);
            else if (m_Regions.m_bPanorama)
                push(next, 0, v.m_iY);
            if (v.m_iX > 0)
                push(next, v.m_iX - 1, v.m_iY);
            else if (m_Regions.m_bPanorama)
                push(next, w - 1, v.m_iY);
            if (v.m_iY > 0)
                push(next, v.m_iX, v.m_iY - 1);
        }
    }

private:
    bool nearSeed(int x, int y, int e) const
    {
        const uint16_t *px = m_pSource + 3 * m_Regions.index(x, y);
        return std::abs(m_Seed[0] - (int)px[0]) <= e && std::abs(m_Seed[1] - (int)px[1]) <= e
               && std::abs(m_Seed[2] - (int)px[2]) <= e;
    }

    // A visit that would stop at once (labelled, at the cap, too far from the
    // seed) is left out; labels only ever get set, so it would still stop.
    void push(PaintVisit next, int x, int y)
    {
        if (next.m_iAccepted >= m_iCap || m_Regions.m_pLabels[m_Regions.index(x, y)] != NO_REGION
            || !nearSeed(x, y, (int)next.m_fTolerance))
            return;
        next.m_iX = x;
        next.m_iY = y;
        m_Stack.push_back(next);
    }

    Regions &m_Regions;
    const uint16_t *m_pSource;
    int m_iCap;
    float m_fTolerance;
    int m_Seed[3] = {0, 0, 0};
    std::vector<PaintVisit> m_Stack;
};

// ---------------------------------------------------------------------------
// Growth of "Barock Gemälde"
// ---------------------------------------------------------------------------

struct LumVisit
{
    int m_iX, m_iY;
    int m_iDepth;
    int m_iReference; // luminance of the pixel the path came from
};

class COelbildGrowth
{
public:
    COelbildGrowth(Regions &regions, const uint16_t *luminance, int cap, int sharpness)
        : m_Regions(regions), m_pLuminance(luminance), m_iCap(cap), m_iSharpness(sharpness)
    {
    }

    void grow(int x0, int y0, int32_t label)
    {
        m_Stack.clear();
        m_Stack.push_back({x0, y0, 0, (int)m_pLuminance[m_Regions.index(x0, y0)]});
        while (!m_Stack.empty()) {
            const LumVisit v = m_Stack.back();
            m_Stack.pop_back();
            const size_t at = m_Regions.index(v.m_iX, v.m_iY);
            const int c = m_pLuminance[at];
            if (v.m_iDepth >= m_iCap || m_Regions.m_pLabels[at] != NO_REGION
                || std::abs(v.m_iReference - c) > m_iSharpness - v.m_iDepth)
                continue;
            m_Regions.m_pLabels[at] = label;
            pushNeighbours(v.m_iX, v.m_iY, v.m_iDepth + 1, c);
        }
    }

private:
    struct Neighbour
    {
        int m_iX, m_iY, m_iLum;
    };

    // The unlabelled neighbours in the order upper-left, up, upper-right,
    // left, right, lower-left, down, lower-right, visited darkest first
    // (equal ones in that order): pushed brightest first.
    void pushNeighbours(int x, int y, int depth, int reference)
    {
        if (depth >= m_iCap)
            return;
        const int w = m_Regions.m_iWidth;
        const int h = m_Regions.m_iHeight;
        Neighbour found[8];
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            const int ny = y + dy;
            if (ny < 0 || ny >= h)
                continue;
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                int nx = x + dx;
                if (m_Regions.m_bPanorama)
                    nx = nx < 0 ? w - 1 : (nx >= w ? 0 : nx);
                else if (nx < 0 || nx >= w)
                    continue;
                const size_t at = m_Regions.index(nx, ny);
                if (m_Regions.m_pLabels[at] != NO_REGION)
                    continue;
                const Neighbour nb{nx, ny, (int)m_pLuminance[at]};
                // Insertion keeps equal luminances in their order.
                int i = n++;
                while (i > 0 && found[i - 1].m_iLum > nb.m_iLum) {
                    found[i] = found[i - 1];
                    --i;
                }
                found[i] = nb;
            }
        }
        const int allowed = m_iSharpness - depth;
        for (int i = n - 1; i >= 0; --i)
            if (std::abs(reference - found[i].m_iLum) <= allowed)
                m_Stack.push_back({found[i].m_iX, found[i].m_iY, depth, reference});
    }

    Regions &m_Regions;
    const uint16_t *m_pLuminance;
    int m_iCap;
    int m_iSharpness;
    std::vector<LumVisit> m_Stack;
};

// ---------------------------------------------------------------------------
// Region means and the final write
// ---------------------------------------------------------------------------

// Sums of the source colour fractions and the pixel count of every label, in
// row order.
void sumRegions(Regions &regions, const uint16_t *source)
{
    float *sums = regions.m_Sums.get();
    int32_t *counts = regions.m_Counts.get();
    std::fill(sums, sums + (size_t)regions.m_iCount * 3, 0.0f);
    std::fill(counts, counts + (size_t)regions.m_iCount, 0);
    const size_t pixels = (size_t)regions.m_iWidth * (size_t)regions.m_iHeight;
    for (size_t i = 0; i < pixels; ++i) {
        const int32_t label = regions.m_pLabels[i];
        const uint16_t *px = source + 3 * i;
        float *s = sums + 3 * (size_t)label;
        s[0] += MP_readChannel(px[0]);
        s[1] += MP_readChannel(px[1]);
        s[2] += MP_readChannel(px[2]);
        ++counts[label];
    }
}

struct RegionWriteArgs
{
    MP_PointKernelArgs m_Base;
    const int32_t *m_pLabels = nullptr;
    const float *m_pSums = nullptr;
    const int32_t *m_pCounts = nullptr;
};

void regionMeanEffect(const RegionWriteArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                      const float *, float *e)
{
    const int32_t label = a.m_pLabels[(size_t)y * (size_t)a.m_Base.m_iWidth + (size_t)x];
    const float *s = a.m_pSums + 3 * (size_t)label;
    const float inv = 1.0f / (float)a.m_pCounts[label];
    e[0] = s[0] * inv;
    e[1] = s[1] * inv;
    e[2] = s[2] * inv;
}

constexpr TaskFunc MP_Task_calcPixelRegionMean = MP_Task_pointFull<RegionWriteArgs, regionMeanEffect>;
constexpr TaskFunc MP_Task_calcPixelRegionMeanReduced
    = MP_Task_pointReduced<RegionWriteArgs, regionMeanEffect, MP_writeChannel>;

// Every pixel to its region's mean, through the full or the Reduced worker.
void writeRegionMeans(const Regions &regions, const MP_KernelInfo &row, const uint16_t *source,
                      uint16_t *dest, MP_Params *params)
{
    RegionWriteArgs a{};
    MP_setPointKernelArgs(&a.m_Base, row, regions.m_iWidth, regions.m_iHeight, source, dest, params);
    a.m_pLabels = regions.m_pLabels;
    a.m_pSums = regions.m_Sums.get();
    a.m_pCounts = regions.m_Counts.get();
    MP_finishPointKernel(a, params, {}, MP_Task_calcPixelRegionMean, MP_Task_calcPixelRegionMeanReduced,
                         MP_ProgressEvery::Never);
}

void clearLabels(Regions &regions)
{
    std::fill(regions.m_pLabels, regions.m_pLabels + (size_t)regions.m_iWidth * (size_t)regions.m_iHeight,
              NO_REGION);
    regions.m_iCount = 0;
    regions.m_bPanorama = MP_UI_GetPanoramaMode() != 0;
}

// ---------------------------------------------------------------------------
// Luminance plane of "Barock Gemälde"
// ---------------------------------------------------------------------------

struct OelbildPlaneArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pPlane = nullptr;
};

// (R + 2 G + B) >> 2 of the stored channels.
void MP_TaskPre2_calcPixelOelbild(TaskFuncParams task)
{
    const OelbildPlaneArgs &a = MP_argsOf<OelbildPlaneArgs>(task);
    for (int y = task.y0; y < task.y1; ++y) {
        const size_t first = (size_t)y * (size_t)a.m_iWidth;
        for (size_t i = first; i < first + (size_t)a.m_iWidth; ++i) {
            const uint16_t *px = a.m_pSource + 3 * i;
            a.m_pPlane[i] = (uint16_t)(((int)px[0] + 2 * (int)px[1] + (int)px[2]) >> 2);
        }
    }
}

} // namespace

int MP_paintingDepthCap(float brush, float scale)
{
    const auto unit = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; };
    const float b = unit(brush);
    const float s = unit(scale);
    return (int)((powf(b, 1.2f) * 1000.0f) * (s * s) + 1.0f);
}

void MP_makeOelbildReliefRecord(const MP_Params &caller, MP_Params *relief)
{
    std::memcpy(relief, &caller, sizeof(MP_Params));
    const MP_LayerSettings layer = MP_getLayerSettings(&caller, OELBILD_ROW_LAYER);
    relief->p[RELIEF_ROW_SHARPNESS][0] = RELIEF_SHARPNESS;
    relief->p[RELIEF_ROW_POSITION][0] = RELIEF_LIGHT_SCALE * caller.p[OELBILD_ROW_LIGHT][0] + RELIEF_LIGHT_OFFSET;
    relief->p[RELIEF_ROW_POSITION][1] = RELIEF_LIGHT_SCALE * caller.p[OELBILD_ROW_LIGHT][1] + RELIEF_LIGHT_OFFSET;
    relief->p[RELIEF_ROW_LAYER][0] = (float)layer.m_iMode;
    relief->p[RELIEF_ROW_LAYER][1] = layer.m_fOpacity * 100.0f;
    std::memcpy(relief->p[RELIEF_ROW_MASK], caller.p[OELBILD_ROW_MASK], sizeof caller.p[OELBILD_ROW_MASK]);
    static_assert(OELBILD_ROW_RELIEF == 0, "the relief reads its radius from row 0 as it stands");
}

int32_t MP_calcPixelPainting(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                             int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelPainting>();
    const int cap = MP_paintingDepthCap(MP_getSliderValue(params, 0), params->previewscalingfactor);
    const float tolerance = (PAINT_TOLERANCE * MP_getSliderValue(params, 1)) * 65535.0f;
    Regions regions;
    if (!regions.allocate(width, height) || MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;
    clearLabels(regions);
    CPaintingGrowth growth(regions, source, cap, tolerance);
    seedFromCentre(regions, MP_dispatchedProgress(), 1.0f,
                   [&](int x, int y, int32_t label) { growth.grow(x, y, label); });
    sumRegions(regions, source);
    writeRegionMeans(regions, row, source, dest, params);
    return 0;
}

int32_t MP_calcPixelOelbild(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t inBPP,
                            int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelOelbild>();
    const int cap = MP_paintingDepthCap(MP_getSliderValue(params, OELBILD_ROW_BRUSH), params->previewscalingfactor);
    const int sharpness
        = (int)(((OELBILD_SHARPNESS * MP_getSliderValue(params, OELBILD_ROW_SHARPNESS)) * OELBILD_SHARPNESS_SPREAD)
                * 65535.0f);
    Regions regions;
    if (!regions.allocate(width, height))
        return -1;
    KernelArray<uint16_t> luminance = allocArray<uint16_t>(width, height, 1);
    auto relief = std::make_unique<MP_Params>();
    if (!luminance)
        return -1;
    // The relief gets the rows as the caller gave them, mask unprepared.
    MP_makeOelbildReliefRecord(*params, relief.get());
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;

    const MP_ProgressRange progress = MP_dispatchedProgress();
    OelbildPlaneArgs planeArgs{width, source, luminance.get()};
    CKernelFrame(width, height, params, &planeArgs, MP_ProgressRange{}).runPlanePass(MP_TaskPre2_calcPixelOelbild);

    clearLabels(regions);
    COelbildGrowth growth(regions, luminance.get(), cap, sharpness);
    seedFromCentre(regions, progress, 0.5f, [&](int x, int y, int32_t label) { growth.grow(x, y, label); });
    sumRegions(regions, source);
    writeRegionMeans(regions, row, source, dest, params);
    if (progress.m_iCategory >= 0)
        C_AddMessage(progress.m_iCategory, progress.at(0.75f));

    // Lit as "Wachsbild" lights a picture, in place; without the relief (or
    // its buffer) the painted picture stands.
    const MP_KernelInfo *wax = MP_findKernelInfo("MP_calcPixelWaxPaint");
    if (wax && wax->entry)
        wax->entry(width, height, dest, dest, inBPP, outBPP, relief.get());
    return 0;
}

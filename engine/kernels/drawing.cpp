// Line drawing: "Bleistiftzeichnung" turns luminance edges into grey pencil
// strokes on white paper; "Comic-Stil" brings the neighbourhood's mean colour
// to a folded brightness, posterises it and draws line colour over its edges.
// Both measure how strongly the luminance around a pixel differs from its own
// through the shared neighbourhood walk, with radii and grids of their own.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Row and column step of the comic grid: a quarter of the footprint.
constexpr int COMIC_GRID_STEP = 2;
// The pencil's neighbourhood never shrinks below two rows either side.
constexpr int PENCIL_MIN_RADIUS = 2;

struct DrawingArgs
{
    MP_PointKernelArgs m_Base;
    MP_NeighbourhoodWalk m_Walk;
    int16_t m_Lx[MP_LX_SIZE] = {}; // the footprint the walk reads
    const uint16_t *m_pPlane = nullptr;
    MP_LuminanceWeights14 m_Weights;
    float m_fExponent = 0.0f; // difference power E + 0.001
    float m_fHardness = 0.0f; // stroke power Hd (pencil)
    float m_fFold = 1.0f;     // F (comic)
    float m_fStep = 0.3f;     // Q (comic)
    float m_Line[3] = {0.0f, 0.0f, 0.0f};
};

// ---------------------------------------------------------------------------
// Footprint
// ---------------------------------------------------------------------------

// The rows -count..count whose half widths the execution manager filled for
// this kernel: its size rule's half size times the kernel multiplier, at least
// 1, at most the 500 of the table.
int filledFootprintRows(const MP_KernelInfo &row, const MP_Params *params)
{
    const int size = std::max<int>(1, MP_kernelSize(row, params));
    const float scaled = (float)size * params->unit_kernel_multiplier;
    if (!(scaled >= 1.0f))
        return 1;
    return scaled >= (float)MP_LOCALEXP_CENTER ? MP_LOCALEXP_CENTER : (int)scaled;
}

// The walk over the rows -radius..radius with the given step. Rows beyond the
// filled ones take the half width of the outermost filled row, so the result
// never depends on what an earlier run left in lx.
void setUpDrawingWalk(DrawingArgs &a, const MP_KernelInfo &row, const MP_Params *params, int radius,
                      int step, bool fromEdge)
{
    std::copy(params->lx, params->lx + MP_LX_SIZE, a.m_Lx);
    const int count = filledFootprintRows(row, params);
    for (int dy = count + 1; dy <= std::min(radius, MP_LOCALEXP_CENTER); ++dy) {
        a.m_Lx[MP_LOCALEXP_CENTER + dy] = params->lx[MP_LOCALEXP_CENTER + count];
        a.m_Lx[MP_LOCALEXP_CENTER - dy] = params->lx[MP_LOCALEXP_CENTER - count];
    }
    a.m_Walk = MP_makeNeighbourhoodWalk(a.m_Base.m_iWidth, a.m_Base.m_iHeight, radius, step, params);
    a.m_Walk.m_pLx = a.m_Lx;
    a.m_Walk.m_bFromEdge = fromEdge;
}

void fillPowerTable(float *table, const TaskFuncParams &task, float exponent)
{
    for (int i = task.y0; i < task.y1; ++i)
        table[i] = powf((float)i * MP_INV65535, exponent);
}

// ---------------------------------------------------------------------------
// "Bleistiftzeichnung"
// ---------------------------------------------------------------------------

void MP_TaskPre1_calcPixelPencilPaint(TaskFuncParams task)
{
    const DrawingArgs &a = MP_argsOf<DrawingArgs>(task);
    fillPowerTable(MP_temp_table, task, a.m_fExponent);
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<DrawingArgs>(task));
    fillPowerTable(MP_temp3_table, task, a.m_fHardness);
}

void pencilEffect(const DrawingArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *c,
                  float *e)
{
    const int lc = MP_luminanceValue(MP_lumOf(params, c));
    float sum = 0.0f;
    int n = 0;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int, int, int64_t i) {
        sum += MP_temp_table[MP_clampTableIndex(std::abs(lc - (int)a.m_pPlane[i]))];
        ++n;
    });
    // White paper where the neighbourhood is flat; a stroke of 1 - C^Hd
    // where it differs.
    float stroke = 1.0f;
    if (n > 0) {
        const float edge = (sum / (float)n - 0.4f) * 1.66666f;
        if (edge >= 0.0f)
            stroke = 1.0f - MP_temp3_table[MP_clampTableIndex(edge * 65535.0f)];
    }
    const float mask = MP_temp2_table[lc & 0xFFFF];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + stroke * mask;
}

constexpr TaskFunc MP_Task_calcPixelPencilPaint = MP_Task_pointFull<DrawingArgs, pencilEffect>;
constexpr TaskFunc MP_Task_calcPixelPencilPaintReduced
    = MP_Task_pointReduced<DrawingArgs, pencilEffect, MP_writeChannel>;

// K = trunc(25 x psf x multiplier), at least 2.
int pencilRadius(const MP_KernelInfo &row, const MP_Params *params)
{
    const float k = (row.size * params->previewscalingfactor) * params->unit_kernel_multiplier;
    if (!(k >= (float)PENCIL_MIN_RADIUS))
        return PENCIL_MIN_RADIUS;
    return k >= (float)MP_LOCALEXP_CENTER ? MP_LOCALEXP_CENTER : (int)k;
}

// ---------------------------------------------------------------------------
// "Comic-Stil"
// ---------------------------------------------------------------------------

void MP_TaskPre1_calcPixelComicPaint(TaskFuncParams task)
{
    fillPowerTable(MP_temp_table, task, MP_argsOf<DrawingArgs>(task).m_fExponent);
}

struct ComicSamples
{
    float m_Mean[3] = {0.0f, 0.0f, 0.0f}; // 0..1
    float m_fEdge = -1.0f;                 // edge share, below 0 for no line
};

// The mean colour and edge share over every second row and column; channel
// sums are integers within a row, added as floats over the rows.
ComicSamples comicSamples(const DrawingArgs &a, int x, int y, int lc, const float *c)
{
    const uint16_t *source = a.m_Base.m_pSource;
    float sum = 0.0f;
    int n = 0;
    float total[3] = {0.0f, 0.0f, 0.0f};
    int64_t rowSum[3] = {0, 0, 0};
    int currentRow = INT_MIN;
    auto closeRow = [&] {
        for (int i = 0; i < 3; ++i) {
            total[i] += (float)rowSum[i];
            rowSum[i] = 0;
        }
    };
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int dy, int, int64_t i) {
        if (dy != currentRow) {
            closeRow();
            currentRow = dy;
        }
        const uint16_t *px = source + 3 * i;
        sum += MP_temp_table[MP_clampTableIndex(std::abs(lc - MP_luminance14(px, a.m_Weights)))];
        rowSum[0] += px[0];
        rowSum[1] += px[1];
        rowSum[2] += px[2];
        ++n;
    });
    closeRow();
    ComicSamples s;
    // The grid always holds the pixel's row and column unless a footprint
    // row is hostile; then the pixel's own colour stands in, without a line.
    if (n == 0) {
        std::copy(c, c + 3, s.m_Mean);
        return s;
    }
    const float inv = 1.0f / (float)n;
    const float q = MP_INV65535 * inv;
    for (int i = 0; i < 3; ++i)
        s.m_Mean[i] = total[i] * q;
    s.m_fEdge = (sum * inv - 0.5f) * 2.0f;
    return s;
}

void comicEffect(const DrawingArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *c,
                 float *e)
{
    static const float s_InvLn2 = 1.0f / logf(2.0f);
    const float lum = MP_lumOf(params, c);
    ComicSamples s = comicSamples(a, x, y, MP_luminanceValue(lum), c);
    // Folded brightness: a triangle wave of L x F between 0 and 1.
    float v = fmodf(lum * a.m_fFold, 2.0f);
    if (v > 1.0f)
        v = 2.0f - v;
    if (v > 0.0f && lum > 0.0f) {
        const MP_float3 u = MP_normalize({s.m_Mean[0], s.m_Mean[1], s.m_Mean[2]});
        const float top = std::max({u.x, u.y, u.z});
        if (top > 0.0f) {
            const float f = v / top;
            s.m_Mean[0] = u.x * f;
            s.m_Mean[1] = u.y * f;
            s.m_Mean[2] = u.z * f;
        }
    }
    float paint = 1.0f;
    float line = 0.0f;
    if (s.m_fEdge >= 0.0f) {
        const float b = 1.0f - sqrtf(sqrtf(s.m_fEdge));
        paint = b * b;
        line = 1.0f - paint;
    }
    // Down to the last multiple of Q below the luminance.
    const float rest = fmodf(lum, a.m_fStep);
    const float steps = lum > 0.0f ? (lum - rest) / lum : (lum - rest) / 0.001f;
    for (int i = 0; i < 3; ++i)
        e[i] = (a.m_Line[i] * line + logf(1.0f + s.m_Mean[i]) * s_InvLn2 * paint) * steps;
}

constexpr TaskFunc MP_Task_calcPixelComicPaint = MP_Task_pointFull<DrawingArgs, comicEffect>;

} // namespace

// The luminance plane lives in the scratch buffer; the workers read only
// their own pixel from the source and write the destination directly.
int32_t MP_calcPixelPencilPaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelPencilPaint>();
    uint16_t *plane = MP_getScratchPicture(width, height, 2);
    DrawingArgs a{};
    if (!plane || !MP_beginPointKernel(&a.m_Base, row, width, height, source, dest, params))
        return -1;
    setUpDrawingWalk(a, row, params, pencilRadius(row, params), 1, false);
    a.m_pPlane = plane;
    const float width01 = MP_getSliderValue(params, 0);
    const float hardness = MP_getSliderValue(params, 1);
    a.m_fExponent = (1.0f - (0.16f * width01 + 0.74f)) + 0.001f;
    a.m_fHardness = (1.0f - hardness) * 0.5f + 0.4f;
    MP_calcLuminanceMap(a.m_Base.m_iWidth, a.m_Base.m_iHeight, source, plane, params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelPencilPaint}, MP_Task_calcPixelPencilPaint,
                                MP_Task_calcPixelPencilPaintReduced, MP_ProgressEvery::Block);
}

// Always the full worker, into the scratch picture.
int32_t MP_calcPixelComicPaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t outBPP, MP_Params *params)
{
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelComicPaint>();
    return MP_runScratchKernel<DrawingArgs>(
        row, width, height, source, dest, outBPP, params, [] { return true; },
        [&](DrawingArgs &a) {
            const int k0 = MP_calcRawKernelRadius((int)row.size, params);
            setUpDrawingWalk(a, row, params, k0 > 0 ? k0 : 1, COMIC_GRID_STEP, true);
            a.m_Weights = MP_getLuminanceWeights14(params);
            a.m_fExponent = (1.0f - (0.08f * MP_getSliderValue(params, 1) + 0.82f)) + 0.001f;
            a.m_fFold = 1.0f + 2.0f * MP_getSliderValue(params, 2);
            a.m_fStep = (0.3f - 0.3f * MP_getSliderValue(params, 3)) * 0.99f + 0.005f;
            MP_getRowColour(params, 4, a.m_Line);
        },
        {MP_TaskPre1_calcPixelComicPaint}, MP_Task_calcPixelComicPaint, nullptr, MP_ProgressEvery::Block);
}

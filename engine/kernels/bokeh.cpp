// "Bokeh": the out-of-focus blur of a lens. Every point is spread over the
// shape of an aperture texture, bright points weighing more, so highlights
// turn into discs or polygons of that shape.
//
// To bound the cost the blur runs on a reduced copy of the picture (0.3 to
// 0.5 of its size), and the blurred copy is scaled back up and blended over
// the full picture. The blend writes each destination pixel from the same
// source pixel and the reduced result, so a call in place is correct.
//
// The aperture sums dominate the run. Sixteen neighbouring reduced pixels of
// one aperture size are summed at once, each lane taking its own pixel's
// operations in the same order (engine/kernels/bokeh_lanes.inc); where their
// windows lie whole within their rows they also share every mask weight.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/analysis/analysis_common.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/layer.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/zoom.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/structure.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int TYPE_ROW = 0;
constexpr int BLUR_ROW = 1;
constexpr int ANGLE_ROW = 2;
constexpr int GLOW_ROW = 3;
constexpr int SATURATION_ROW = 4;
constexpr int PRECISION_ROW = 5;
constexpr int APERTURE_SLOT = 68;
constexpr int APERTURE_SLOTS = 31; // slots 68..99
constexpr int RGB16_BYTES = 6;
// Accumulation: red, green, blue (0..65535) and the highlight weight of each
// reduced pixel, as four planes, so that neighbouring pixels' values lie side
// by side for the lanes.
constexpr int ACCUMULATION_FLOATS = 4;
constexpr int BOKEH_LANES = MP_LANES16;
// Zeros around the planes: lanes whose windows an edge cuts read up to
// BOKEH_LANES - 1 values beyond a plane's ends.
constexpr size_t PLANE_PAD = BOKEH_LANES;
// The widest aperture whose texture positions, lanes cut at an edge, keep in
// ints: they stay within three times its width in 16.16.
constexpr int MAX_CUT_APERTURE = 4096;
// Mask values below this leave a texture column outside the aperture row.
constexpr int APERTURE_THRESHOLD = 9;

// The aperture: one transmission value 0..255 per texture pixel, turned by a
// half turn, and each row's first and last column inside the shape (first =
// width for a row without one). Extents are ints, so any texture width works.
struct Aperture
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint8_t> m_Mask;
    std::vector<float> m_Weights; // the mask values as floats, for the lanes' lookups
    std::vector<int> m_First;
    std::vector<int> m_Last;
};

struct BokehArgs
{
    MP_PointKernelArgs m_Base;            // the full picture: source, destination, layer
    int m_iReducedWidth = 0;
    int m_iReducedHeight = 0;
    const uint16_t *m_pReduced = nullptr; // reduced picture
    uint16_t *m_pBlurred = nullptr;       // reduced result
    float *m_pRed = nullptr;              // the accumulation planes
    float *m_pGreen = nullptr;
    float *m_pBlue = nullptr;
    float *m_pWeight = nullptr;
    const Aperture *m_pAperture = nullptr;
    float m_fBlur = 0.0f;                 // D
    float m_fGrey = 0.0f;                 // q
    float m_fGlowExponent = 0.0f;
    MP_LuminanceWeights14 m_Weights;
};

// The aperture mask of the turned texture: the high byte of green, stored a
// half turn further, and the row extents of values of at least 9.
void MP_prepare_calcPixelBokehBlur(const MP_TextureView &turned, Aperture *aperture)
{
    const int tw = turned.m_iWidth;
    const int th = turned.m_iHeight;
    const size_t count = (size_t)tw * (size_t)th;
    aperture->m_iWidth = tw;
    aperture->m_iHeight = th;
    aperture->m_Mask.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
        aperture->m_Mask[count - 1 - i] = (uint8_t)(turned.m_pPixels[3 * i + 1] >> 8);
    aperture->m_Weights.assign(aperture->m_Mask.begin(), aperture->m_Mask.end());
    aperture->m_First.assign((size_t)th, tw);
    aperture->m_Last.assign((size_t)th, 0);
    for (int r = 0; r < th; ++r) {
        const uint8_t *row = aperture->m_Mask.data() + (size_t)r * tw;
        for (int j = 0; j < tw; ++j) {
            if (row[j] < APERTURE_THRESHOLD)
                continue;
            aperture->m_First[(size_t)r] = std::min(aperture->m_First[(size_t)r], j);
            aperture->m_Last[(size_t)r] = j;
        }
    }
}

// Entry i: the highlight weight (i / 65535)^(2 "Leuchten").
void MP_TaskPre1_calcPixelBokehBlur(TaskFuncParams task)
{
    const BokehArgs &a = MP_argsOf<BokehArgs>(task);
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, a.m_fGlowExponent);
}

// The accumulation entries of the reduced rows [y0, y1).
void MP_TaskPre2_calcPixelBokehBlur(TaskFuncParams task)
{
    const BokehArgs &a = MP_argsOf<BokehArgs>(task);
    for (int y = task.y0; y < task.y1; ++y) {
        for (int x = 0; x < a.m_iReducedWidth; ++x) {
            const size_t index = (size_t)y * (size_t)a.m_iReducedWidth + (size_t)x;
            const uint16_t *s = a.m_pReduced + 3 * index;
            a.m_pRed[index] = (float)s[0];
            a.m_pGreen[index] = (float)s[1];
            a.m_pBlue[index] = (float)s[2];
            a.m_pWeight[index] = MP_temp_table[MP_clampTableIndex(MP_luminance14(s, a.m_Weights))];
        }
    }
}

// The aperture window of diameter d around reduced pixel (x, y): the kernel
// columns and rows inside the reduced picture, and the texture steps.
struct ApertureWindow
{
    int m_iHalf = 0;
    int m_iKx0 = 0;
    int m_iKx1 = 0;
    int m_iKy0 = 0;
    int m_iKy1 = 0;
    float m_fSx = 0.0f;
    float m_fSy = 0.0f;
    int m_iTx0 = 0;
    int m_iTx1 = 0;
    int64_t m_iStep = 0;    // f: texture columns per kernel column, 16.16
    int64_t m_iInverse = 0; // g
};

// False when the texture step is no step at all: the window then holds no
// weight.
bool apertureWindow(const BokehArgs &a, int x, int y, int d, ApertureWindow *win)
{
    const Aperture &ap = *a.m_pAperture;
    const int hd = d / 2;
    win->m_iHalf = hd;
    win->m_iKx0 = std::max(0, hd - x);
    win->m_iKx1 = d - std::max(0, x - hd + d - a.m_iReducedWidth);
    win->m_iKy0 = std::max(0, hd - y);
    win->m_iKy1 = d - std::max(0, y - hd + d - a.m_iReducedHeight);
    win->m_fSx = (float)ap.m_iWidth / (float)d;
    win->m_fSy = (float)ap.m_iHeight / (float)d;
    win->m_iTx0 = (int)((float)win->m_iKx0 * win->m_fSx);
    win->m_iTx1 = (int)((float)win->m_iKx1 * win->m_fSx);
    win->m_iStep = (int64_t)(65536.0f * win->m_fSx);
    if (win->m_iStep <= 0)
        return false;
    win->m_iInverse = (int64_t)(2147483648.0f / (float)win->m_iStep);
    return true;
}

// One kernel row of a window, narrowed to the aperture row's extents: the
// kernel columns [m_iStart, m_iEnd), the first texture column (16.16), the
// mask row and the accumulation index of kernel column 0.
struct ApertureRow
{
    int m_iStart = 0;
    int m_iEnd = 0;
    int64_t m_iTexture = 0;
    const uint8_t *m_pMask = nullptr;
    int64_t m_iRowStart = 0;
};

// False for a kernel row whose aperture row is empty.
bool apertureRow(const BokehArgs &a, const ApertureWindow &win, int x, int y, int ky, ApertureRow *row)
{
    const Aperture &ap = *a.m_pAperture;
    const int ty = std::min((int)((float)ky * win.m_fSy), ap.m_iHeight - 1);
    const int first = ap.m_First[(size_t)ty];
    const int last = ap.m_Last[(size_t)ty];
    if (first == ap.m_iWidth)
        return false;
    int ks = win.m_iKx0;
    int tc = win.m_iTx0;
    if (win.m_iTx0 < first) {
        ks = win.m_iKx0 + (int)(((int64_t)(first - win.m_iTx0) * win.m_iInverse) >> 15);
        tc = (int)((float)ks * win.m_fSx);
    }
    int ke = win.m_iKx1;
    if (win.m_iTx1 > last)
        ke = win.m_iKx1 - (int)(((int64_t)(win.m_iTx1 - last) * win.m_iInverse) >> 15);
    row->m_iStart = ks;
    row->m_iEnd = ke;
    row->m_iTexture = (int64_t)tc * 65536;
    row->m_pMask = ap.m_Mask.data() + (size_t)ty * ap.m_iWidth;
    // Reduced pixel (x - hd + k, y - hd + ky); the window keeps it inside.
    row->m_iRowStart = (int64_t)(y - win.m_iHalf + ky) * a.m_iReducedWidth + (x - win.m_iHalf);
    return true;
}

// The mean colour from the weighted sums (weight, red, green, blue); false
// when the window holds no weight.
bool weightedMean(const float *sums, float *mean)
{
    if (!(sums[0] > 0.0f))
        return false;
    for (int i = 0; i < 3; ++i)
        mean[i] = sums[i + 1] * MP_INV65535 / sums[0];
    return true;
}

// The weighted mean of the aperture window of diameter d around reduced
// pixel (x, y); false when the window holds no weight.
bool apertureMean(const BokehArgs &a, int x, int y, int d, float *mean)
{
    ApertureWindow win;
    if (!apertureWindow(a, x, y, d, &win))
        return false;
    const int maskEnd = a.m_pAperture->m_iWidth - 1;
    float sums[ACCUMULATION_FLOATS] = {0.0f, 0.0f, 0.0f, 0.0f}; // weight, red, green, blue
    ApertureRow row;
    for (int ky = win.m_iKy0; ky < win.m_iKy1; ++ky) {
        if (!apertureRow(a, win, x, y, ky, &row))
            continue;
        int64_t u = row.m_iTexture;
        for (int k = row.m_iStart; k < row.m_iEnd; ++k, u += win.m_iStep) {
            const int64_t at = row.m_iRowStart + k;
            const float w = (float)row.m_pMask[std::min<int64_t>(u >> 16, maskEnd)] * a.m_pWeight[at];
            sums[0] += w;
            sums[1] += w * a.m_pRed[at];
            sums[2] += w * a.m_pGreen[at];
            sums[3] += w * a.m_pBlue[at];
        }
    }
    return weightedMean(sums, mean);
}

#define MP_LANE_BODY "engine/kernels/bokeh_lanes.inc"
#include "engine/kernels/lanebuilds.inc"

// sums[4 j + i] (weight, red, green, blue) of the window of lane j, pixel
// x + j, in the widest build the processor has: windows whole within their
// rows, and windows an edge cuts.
MP_LANE_DISPATCH(sumApertureLanes, sumAperture, (const BokehArgs &a, int x, int y, int d, float *sums),
                 (a, x, y, d, sums))
MP_LANE_DISPATCH(sumApertureCutLanes, sumApertureCut, (const BokehArgs &a, int x, int y, int d, float *sums),
                 (a, x, y, d, sums))

// The reduced result of one pixel with mask opacity m and aperture d; sums,
// when given, are its window's sums from the lanes.
void writeBlurred(const BokehArgs &a, int x, int y, float m, int d, const float *sums)
{
    const size_t offset = MP_pixelOffset(x, y, a.m_iReducedWidth);
    const uint16_t *s = a.m_pReduced + offset;
    const float own[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
    float out[3] = {own[0], own[1], own[2]};
    const bool found = d > 1 && (sums ? weightedMean(sums, out) : apertureMean(a, x, y, d, out));
    if (found && m < 1.0f)
        MP_calcGeometryMethodBlend(own, out, m, out);
    uint16_t *dst = a.m_pBlurred + offset;
    for (int i = 0; i < 3; ++i)
        dst[i] = MP_writeChannel(out[i]);
}

// How sixteen neighbouring pixels x .. x + 15 are summed: Shared when they
// share their aperture d > 1 and their windows lie whole within their rows
// (every lane walks the same kernel columns), Cut when they share it and an
// edge cuts some of their windows, None when each is summed alone.
enum class LaneWindows { None, Shared, Cut };

LaneWindows laneWindows(const BokehArgs &a, int x, const int *d)
{
    if (x + BOKEH_LANES > a.m_iReducedWidth || d[0] <= 1)
        return LaneWindows::None;
    for (int j = 1; j < BOKEH_LANES; ++j)
        if (d[j] != d[0])
            return LaneWindows::None;
    if (x < d[0] / 2 || x + BOKEH_LANES - 1 - d[0] / 2 + d[0] > a.m_iReducedWidth)
        return a.m_pAperture->m_iWidth <= MAX_CUT_APERTURE ? LaneWindows::Cut : LaneWindows::None;
    return LaneWindows::Shared;
}

// Blur phase over reduced rows: the aperture shrinks with the square of the
// mask opacity.
void MP_Task_calcPixelBokehBlur(TaskFuncParams task)
{
    const BokehArgs &a = MP_argsOf<BokehArgs>(task);
    const MP_Params *params = task.params;
    const bool masked = params->geometry_needed != 0;
    const int geometryRow = a.m_Base.m_iGeometryRow;
    const float apertureWidth = (float)a.m_pAperture->m_iWidth;
    const int sw = a.m_iReducedWidth;
    float m[BOKEH_LANES];
    int d[BOKEH_LANES];
    float sums[ACCUMULATION_FLOATS * BOKEH_LANES];
    for (int y = task.y0; y < task.y1; ++y) {
        for (int x = 0; x < sw; x += BOKEH_LANES) {
            const int count = std::min(BOKEH_LANES, sw - x);
            for (int j = 0; j < count; ++j) {
                m[j] = masked ? MP_calcGeometryMethodOpacity(x + j, y, sw, a.m_iReducedHeight, geometryRow, params)
                              : 1.0f;
                d[j] = MP_truncIndex(apertureWidth * m[j] * m[j] * a.m_fBlur) & ~1;
            }
            const LaneWindows windows = laneWindows(a, x, d);
            const bool lanes = windows != LaneWindows::None;
            if (windows == LaneWindows::Shared)
                sumApertureLanes(a, x, y, d[0], sums);
            else if (windows == LaneWindows::Cut)
                sumApertureCutLanes(a, x, y, d[0], sums);
            for (int j = 0; j < count; ++j)
                writeBlurred(a, x + j, y, m[j], d[j], lanes ? sums + ACCUMULATION_FLOATS * j : nullptr);
        }
    }
}

// Blend phase: the reduced result scaled up, its grey share, then the layer
// blend; the mask opacity acts on the mix and again in the mask blend.
void bokehBlendEffect(const BokehArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                      const float *c, float *e)
{
    const int w = a.m_Base.m_iWidth;
    const int h = a.m_Base.m_iHeight;
    float m = 1.0f;
    if (params->geometry_needed != 0)
        m = MP_calcGeometryMethodOpacity(x, y, w, h, a.m_Base.m_iGeometryRow, params);
    const MP_float3 b = MP_tex2D16intBilinear(a.m_iReducedWidth, a.m_iReducedHeight, a.m_pBlurred,
                                              (float)x * ((float)a.m_iReducedWidth / (float)w),
                                              (float)y * (float)a.m_iReducedHeight / (float)h);
    const float grey = (b.x + b.y + b.z) * 0.3333f * a.m_fGrey;
    const float blurred[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - m) + (blurred[i] * (1.0f - a.m_fGrey) + grey) * m;
}

constexpr TaskFunc MP_TaskBlend_calcPixelBokehBlur = MP_Task_pointFull<BokehArgs, bokehBlendEffect>;

// The run's own buffers; any of them null means the run cannot take place.
struct BokehBuffers
{
    MP_HeapArray<uint16_t> m_pReduced;
    MP_HeapArray<uint16_t> m_pBlurred;
    float *m_pAccumulation = nullptr;
};

BokehBuffers allocateBuffers(int sw, int sh)
{
    BokehBuffers b;
    const int64_t values = MP_pictureBytes(sw, sh, RGB16_BYTES) / 2;
    b.m_pReduced = MP_analysisArray<uint16_t>(values);
    b.m_pBlurred = MP_analysisArray<uint16_t>(values);
    b.m_pAccumulation = static_cast<float *>(MP_UpdateBuffer(
        MP_pictureBytes(sw, sh, 4 * ACCUMULATION_FLOATS) + (int64_t)sizeof(float) * PLANE_PAD * (ACCUMULATION_FLOATS + 1)));
    return b;
}

// The four accumulation planes of plane values each in the buffer, each
// after PLANE_PAD zeros, and PLANE_PAD zeros after the last.
void layOutPlanes(float *buffer, size_t plane, float **planes)
{
    for (int i = 0; i < ACCUMULATION_FLOATS; ++i) {
        std::fill_n(buffer, PLANE_PAD, 0.0f);
        planes[i] = buffer + PLANE_PAD;
        buffer = planes[i] + plane;
    }
    std::fill_n(buffer, PLANE_PAD, 0.0f);
}

// A reduced side: trunc(scale x side), at least one pixel.
int reducedSide(float scale, int side)
{
    return std::max(1, (int)(scale * (float)side));
}

} // namespace

int32_t MP_calcPixelBokehBlur(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                              MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const MP_TextureView texture = MP_textureView(MP_textureSlotOf(params, APERTURE_SLOT, APERTURE_SLOTS));
    const float scale = MP_clamp(0.2f * MP_getSliderValue(params, PRECISION_ROW) + 0.3f, 0.01f, 1.0f);
    const int sw = reducedSide(scale, width);
    const int sh = reducedSide(scale, height);
    if (texture.empty())
        return -1;
    if (width == 0 || height == 0)
        return 0;
    CTurnedTexture turned(texture);
    BokehBuffers buffers = allocateBuffers(sw, sh);
    if (!turned.allocated() || !buffers.m_pReduced || !buffers.m_pBlurred || !buffers.m_pAccumulation)
        return -1;
    if (!turned.turn(0, 1.0f - MP_getSliderValue(params, ANGLE_ROW) - 0.0166f, 0.0f, 0.0f))
        return -1;
    Aperture aperture;
    MP_prepare_calcPixelBokehBlur(turned.view(), &aperture);
    MP_MT_zoomPreviewPicture(source, buffers.m_pReduced.get(), (float)sw, (float)sh, (float)sw, (float)width,
                             (float)height, 0.0f, 0.0f, (float)width, (float)height);

    BokehArgs a{};
    a.m_fGlowExponent = 2.0f * MP_getSliderValue(params, GLOW_ROW);
    const CKernelFrame tables(sw, sh, params, &a, MP_ProgressRange{});
    tables.runTablePass(MP_TaskPre1_calcPixelBokehBlur);

    // The masks first for the reduced size, then again for the full size
    // from the kept raw row.
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelBokehBlur>();
    float geometry[MP_MAX_PARAMETERSETS];
    std::memcpy(geometry, params->p[row.geometryRow], sizeof geometry);
    if (MP_calcPrepareGeometry(sw, sh, row.geometryRow, params) != 0)
        return -1;
    MP_setPointKernelArgs(&a.m_Base, row, width, height, source, dest, params);
    a.m_iReducedWidth = sw;
    a.m_iReducedHeight = sh;
    a.m_pReduced = buffers.m_pReduced.get();
    a.m_pBlurred = buffers.m_pBlurred.get();
    float *planes[ACCUMULATION_FLOATS];
    layOutPlanes(buffers.m_pAccumulation, (size_t)sw * (size_t)sh, planes);
    a.m_pRed = planes[0];
    a.m_pGreen = planes[1];
    a.m_pBlue = planes[2];
    a.m_pWeight = planes[3];
    a.m_pAperture = &aperture;
    a.m_fBlur = 5.0f * MP_getSliderValue(params, BLUR_ROW) * MP_limitedPreviewScale(params) * scale;
    a.m_fGrey = (1.0f - MP_getSliderValue(params, SATURATION_ROW)) * 2.0f - 1.0f;
    a.m_Weights = MP_getLuminanceWeights14(params);

    const CKernelFrame reduced(sw, sh, params, &a);
    reduced.runPlanePass(MP_TaskPre2_calcPixelBokehBlur);
    reduced.runMainPass(MP_Task_calcPixelBokehBlur, MP_ProgressEvery::Block);

    std::memcpy(params->p[row.geometryRow], geometry, sizeof geometry);
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;
    const CKernelFrame full(width, height, params, &a);
    full.runMainPass(MP_TaskBlend_calcPixelBokehBlur, MP_ProgressEvery::Block);
    return 0;
}

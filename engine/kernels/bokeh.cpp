// "Bokeh": the out-of-focus blur of a lens. Every point is spread over the
// shape of an aperture texture, bright points weighing more, so highlights
// turn into discs or polygons of that shape.
//
// To bound the cost the blur runs on a reduced copy of the picture (0.3 to
// 0.5 of its size), and the blurred copy is scaled back up and blended over
// the full picture. The blend writes each destination pixel from the same
// source pixel and the reduced result, so a call in place is correct.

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
// Accumulation entry: red, green, blue (0..65535) and the highlight weight.
constexpr int ACCUMULATION_FLOATS = 4;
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
    float *m_pAccumulation = nullptr;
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
            float *acc = a.m_pAccumulation + ACCUMULATION_FLOATS * index;
            acc[0] = (float)s[0];
            acc[1] = (float)s[1];
            acc[2] = (float)s[2];
            acc[3] = MP_temp_table[MP_clampTableIndex(MP_luminance14(s, a.m_Weights))];
        }
    }
}

// The weighted sums of the aperture window of diameter d around reduced pixel
// (x, y); false when the window holds no weight.
bool apertureMean(const BokehArgs &a, int x, int y, int d, float *mean)
{
    const Aperture &ap = *a.m_pAperture;
    const int sw = a.m_iReducedWidth;
    const int sh = a.m_iReducedHeight;
    const int hd = d / 2;
    const int kx0 = std::max(0, hd - x);
    const int kx1 = d - std::max(0, x - hd + d - sw);
    const int ky0 = std::max(0, hd - y);
    const int ky1 = d - std::max(0, y - hd + d - sh);
    const float sx = (float)ap.m_iWidth / (float)d;
    const float sy = (float)ap.m_iHeight / (float)d;
    const int tx0 = (int)((float)kx0 * sx);
    const int tx1 = (int)((float)kx1 * sx);
    const int64_t f = (int64_t)(65536.0f * sx);
    if (f <= 0)
        return false;
    const int64_t g = (int64_t)(2147483648.0f / (float)f);
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int ky = ky0; ky < ky1; ++ky) {
        const int ty = std::min((int)((float)ky * sy), ap.m_iHeight - 1);
        const int first = ap.m_First[(size_t)ty];
        const int last = ap.m_Last[(size_t)ty];
        if (first == ap.m_iWidth)
            continue;
        int ks = kx0;
        int tc = tx0;
        if (tx0 < first) {
            ks = kx0 + (int)(((int64_t)(first - tx0) * g) >> 15);
            tc = (int)((float)ks * sx);
        }
        int ke = kx1;
        if (tx1 > last)
            ke = kx1 - (int)(((int64_t)(tx1 - last) * g) >> 15);
        const uint8_t *maskRow = ap.m_Mask.data() + (size_t)ty * ap.m_iWidth;
        // Reduced pixel (x - hd + k, y - hd + ky); the window keeps it inside.
        const int64_t rowStart = (int64_t)(y - hd + ky) * sw + (x - hd);
        int64_t u = (int64_t)tc * 65536;
        for (int k = ks; k < ke; ++k, u += f) {
            const float *sample = a.m_pAccumulation + ACCUMULATION_FLOATS * (rowStart + k);
            const float w = (float)maskRow[std::min<int64_t>(u >> 16, ap.m_iWidth - 1)] * sample[3];
            sums[3] += w;
            sums[0] += w * sample[0];
            sums[1] += w * sample[1];
            sums[2] += w * sample[2];
        }
    }
    if (!(sums[3] > 0.0f))
        return false;
    for (int i = 0; i < 3; ++i)
        mean[i] = sums[i] * MP_INV65535 / sums[3];
    return true;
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
    for (int y = task.y0; y < task.y1; ++y) {
        for (int x = 0; x < a.m_iReducedWidth; ++x) {
            const size_t offset = MP_pixelOffset(x, y, a.m_iReducedWidth);
            const uint16_t *s = a.m_pReduced + offset;
            const float own[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float m = 1.0f;
            if (masked)
                m = MP_calcGeometryMethodOpacity(x, y, a.m_iReducedWidth, a.m_iReducedHeight, geometryRow, params);
            const int d = MP_truncIndex(apertureWidth * m * m * a.m_fBlur) & ~1;
            float out[3] = {own[0], own[1], own[2]};
            if (d > 1 && apertureMean(a, x, y, d, out) && m < 1.0f)
                MP_calcGeometryMethodBlend(own, out, m, out);
            uint16_t *dst = a.m_pBlurred + offset;
            for (int i = 0; i < 3; ++i)
                dst[i] = MP_writeChannel(out[i]);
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
    b.m_pAccumulation = static_cast<float *>(MP_UpdateBuffer(MP_pictureBytes(sw, sh, 4 * ACCUMULATION_FLOATS)));
    return b;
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
    a.m_pAccumulation = buffers.m_pAccumulation;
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

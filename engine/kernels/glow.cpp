// Glow operators: a bloom that adds the Gaussian mean luminance around each
// pixel as light of a colour temperature, a neon light that lets the areas of
// one hue glow over a darkened picture, and an intense glow that lays each
// blurred channel over itself. The bloom samples through the shared walk; the
// other two blur 15-bit planes with the running-sum box blur, whose cost does
// not grow with the radius.

#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/spline.h"
#include "engine/imaging/stats.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr float PLANE_ONE = 32767.0f;
constexpr float INV_PLANE_ONE = 3.0518509e-05f; // 1 / 32767

// Blurs a 15-bit plane in place with two box passes of total radius r; in
// panorama mode the blur continues across the edges. A blur that cannot get
// its work buffers leaves the plane as it was, and the operator goes on.
void blurPlane(int width, int height, int16_t *plane, float radius)
{
    auto record = std::make_unique<MP_Params>();
    std::memset(record.get(), 0, sizeof(MP_Params));
    record->p[0][0] = radius;
    record->p[1][0] = 2.0f;
    if (MP_UI_GetPanoramaMode() != 0)
        MP_MT_BlurSignedShortBufferNoClip(width, height, plane, record.get());
    else
        MP_MT_BlurSignedShortBuffer(width, height, plane, record.get());
}

// ===========================================================================
// "Bildleuchten"
// ===========================================================================

struct BloomArgs
{
    MP_PointKernelArgs m_Base;          // destination: the scratch picture
    MP_NeighbourhoodWalk m_Walk;
    const uint16_t *m_pPlane = nullptr; // luminance plane behind the picture in the scratch buffer
    float m_fStrength = 0.0f;
    float m_Glow[3] = {1.0f, 1.0f, 1.0f}; // glow weight per channel
};

void MP_TaskPre1_calcPixelImageBloom(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<BloomArgs>(task));
}

// Gaussian mean luminance 0..1 around (x, y); a pixel without samples takes
// its own.
inline float bloomBase(const BloomArgs &a, int x, int y)
{
    float sumWeight = 0.0f;
    float sumValue = 0.0f;
    const uint16_t *plane = a.m_pPlane;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int dy, int dx, int64_t index) {
        const float w = localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx];
        sumValue += w * (float)plane[index];
        sumWeight += w;
    });
    if (!(sumWeight > 0.0f))
        return (float)plane[(int64_t)y * a.m_Base.m_iWidth + x] * MP_INV65535;
    return sumValue / sumWeight * MP_INV65535;
}

// Dark pixels take the neighbourhood luminance, bright ones that luminance
// tinted by their own colour.
void imageBloomEffect(const BloomArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                      const float *c, float *e)
{
    const float lum = MP_lumOf(params, c);
    const float base = bloomBase(a, x, y);
    const float q = std::sqrt(lum);
    const float u = 1.0f / (lum + 0.001f);
    const float m = MP_temp2_table[MP_wrapTableIndex(65535.0f * lum)];
    const float s = a.m_fStrength;
    for (int i = 0; i < 3; ++i) {
        const float glow = (c[i] * base * u * q + (1.0f - q) * base) * a.m_Glow[i];
        e[i] = c[i] * (1.0f - m) + (c[i] * (1.0f - s) + 1.7f * glow * glow * s) * m;
    }
}

// ===========================================================================
// "Neon Leuchten"
// ===========================================================================

struct NeonArgs
{
    MP_PointKernelArgs m_Base;
    int16_t *m_pPlane = nullptr; // the neon plane, 0..32767 per pixel
    float m_fGain = 0.0f;
    float m_fExponent = 1.0f;
    float m_Hue[3] = {0.0f, 0.0f, 0.0f};    // normalised hue colour
    float m_Colour[3] = {0.0f, 0.0f, 0.0f}; // glow colour
};

void MP_pre2Task_calcPixelNeonLight(TaskFuncParams task)
{
    const float exponent = MP_argsOf<NeonArgs>(task).m_fExponent;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, exponent);
}

// 32767 for the exact hue, falling to 0 where a normalised component differs
// by 0.6 or more.
void MP_pre1Task_calcPixelNeonLight(TaskFuncParams task)
{
    const NeonArgs &a = MP_argsOf<NeonArgs>(task);
    const int w = a.m_Base.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_Base.m_pSource + MP_pixelOffset(0, y, w);
        int16_t *out = a.m_pPlane + (size_t)y * (size_t)w;
        for (int x = 0; x < w; ++x, s += 3) {
            const MP_float3 n = MP_normalize({MP_readChannel(s[0]) + 0.001f, MP_readChannel(s[1]) + 0.001f,
                                              MP_readChannel(s[2]) + 0.001f});
            const float d = std::max({std::fabs(a.m_Hue[0] - n.x), std::fabs(a.m_Hue[1] - n.y),
                                      std::fabs(a.m_Hue[2] - n.z)});
            const float h = 1.0f - d - 0.4f;
            int16_t v = 0;
            if (h >= 0.0f) {
                const float r = h / 0.6f;
                const float p = r * r * r * r;
                v = p > 1.0f ? (int16_t)32767 : (int16_t)(PLANE_ONE * p);
            }
            out[x] = v;
        }
    }
}

// The picture darkened by the power table, the hue areas glowing in the glow
// colour; the 16-bit channel indexes the table directly.
void neonLightEffect(const NeonArgs &a, const MP_Params *, int x, int y, const uint16_t *s, const float *,
                     float *e)
{
    const float plane = (float)a.m_pPlane[(size_t)y * (size_t)a.m_Base.m_iWidth + (size_t)x];
    const float glow = plane * a.m_fGain * INV_PLANE_ONE;
    for (int i = 0; i < 3; ++i)
        e[i] = std::min(1.0f, a.m_Colour[i] * glow + MP_temp_table[s[i]]);
}

// ===========================================================================
// "Intensives Leuchten"
// ===========================================================================

struct IntenseArgs
{
    MP_PointKernelArgs m_Base; // source and destination: the picture itself
    int16_t *m_pPlanes = nullptr; // red, green, blue planes of width x height
    float m_fGlow = 0.0f;
};

void MP_TaskPre1_calcPixelSoftRGBContrast(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<IntenseArgs>(task));
}

// Each channel halved into its 15-bit plane.
void MP_TaskPre2_calcPixelSoftRGBContrast(TaskFuncParams task)
{
    const IntenseArgs &a = MP_argsOf<IntenseArgs>(task);
    const size_t w = (size_t)a.m_Base.m_iWidth;
    const size_t planeSize = w * (size_t)a.m_Base.m_iHeight;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_Base.m_pSource + MP_pixelOffset(0, y, (int)w);
        for (size_t x = 0; x < w; ++x, s += 3)
            for (size_t c = 0; c < 3; ++c)
                a.m_pPlanes[c * planeSize + (size_t)y * w + x] = (int16_t)(s[c] >> 1);
    }
}

// Overlay of each channel with its blurred self, mixed by the curve over the
// pixel's mean channel value.
void intenseGlowEffect(const IntenseArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                       const float *c, float *e)
{
    const size_t planeSize = (size_t)a.m_Base.m_iWidth * (size_t)a.m_Base.m_iHeight;
    const size_t index = (size_t)y * (size_t)a.m_Base.m_iWidth + (size_t)x;
    const float w = MP_temp2_table[MP_wrapTableIndex((c[0] + c[1] + c[2]) * 0.3333f * 65535.0f)];
    const float g = a.m_fGlow;
    for (int i = 0; i < 3; ++i) {
        const float p = (float)a.m_pPlanes[(size_t)i * planeSize + index] * INV_PLANE_ONE;
        const float o = c[i] < 0.5f ? 2.0f * c[i] * p : 1.0f - 2.0f * (1.0f - c[i]) * (1.0f - p);
        const float t = std::max(0.0f, o / (c[i] + 0.001f) * g + (1.0f - g)) * c[i];
        e[i] = c[i] * (1.0f - w) + std::min(1.0f, t) * w;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelImageBloom(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t outBPP, MP_Params *params)
{
    // The scratch buffer holds the result picture and, behind it, the plane:
    // 8 bytes per pixel, the count formed in 64 bits.
    constexpr int SCRATCH_BYTES = 8;
    const auto fill = [&](BloomArgs &a) {
        const MP_KernelRadius radius = MP_calcKernelRadius(MP_MAX_BL_KERNELSIZE, params);
        const int w = a.m_Base.m_iWidth;
        const int h = a.m_Base.m_iHeight;
        a.m_Walk = MP_makeNeighbourhoodWalk(w, h, radius.m_iRadius, radius.m_iLoopstep, params);
        uint16_t *plane = a.m_Base.m_pDest + 3 * (size_t)w * (size_t)h;
        a.m_pPlane = plane;
        a.m_fStrength = 0.5f * MP_getSliderValue(params, 1);
        float t[3];
        MP_UI_GetRGBFromTemperatur(&t[0], &t[1], &t[2], 1000.0f + 15500.0f * MP_getSliderValue(params, 2));
        const float mean = (t[0] + t[1] + t[2]) * 0.33333f;
        for (int i = 0; i < 3; ++i)
            a.m_Glow[i] = mean + 1.0f - t[i];
        // The spatial weight exp(-(dx^2 + dy^2) / r^2), wider than the smoothers'.
        const float scale = 65535.0f / (float)(radius.m_iRadius * radius.m_iRadius);
        const CKernelFrame frame(w, h, params, &a);
        frame.fillGaussWeights(radius.m_iRadius, scale, MP_WeightColumns::FootprintFormula);
        MP_calcLuminanceMap(w, h, source, plane, params);
    };
    return MP_runScratchKernel<BloomArgs>(
        MP_kernelRowOf<MP_calcPixelImageBloom>(), width, height, source, dest, outBPP, params,
        [] { return true; }, fill, {MP_TaskPre1_calcPixelImageBloom},
        MP_Task_pointFull<BloomArgs, imageBloomEffect>,
        MP_Task_pointReduced<BloomArgs, imageBloomEffect, MP_writeChannel>, MP_ProgressEvery::Block,
        SCRATCH_BYTES);
}

// Each pixel reads only its own source pixel and plane value, so the workers
// write the destination directly. Without its plane's scratch buffer the
// operator fails (-1) before anything is written.
int32_t MP_calcPixelNeonLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    int16_t *plane = reinterpret_cast<int16_t *>(MP_getScratchPicture(width, height, 6));
    if (!plane)
        return -1;
    NeonArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelNeonLight>(), width, height, source, dest,
                             params))
        return -1;
    a.m_pPlane = plane;
    a.m_fGain = 5.0f * MP_getSliderValue(params, 0);
    const float dark = MP_getSliderValue(params, 2);
    a.m_fExponent = 1.0f + 10.0f * dark * dark;
    float colour[3];
    MP_getRowColour(params, 3, colour);
    const MP_float3 hue = MP_normalize({colour[0] + 0.001f, colour[1] + 0.001f, colour[2] + 0.001f});
    a.m_Hue[0] = hue.x;
    a.m_Hue[1] = hue.y;
    a.m_Hue[2] = hue.z;
    std::copy(colour, colour + 3, a.m_Colour);

    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runTablePass(MP_pre2Task_calcPixelNeonLight);
    frame.runPlanePass(MP_pre1Task_calcPixelNeonLight);
    const float longer = (float)std::max(a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    const float radius = std::max(longer * (0.1f * MP_getSliderValue(params, 1) + 0.025f) * 0.48f - 1.0f, 2.0f);
    blurPlane(a.m_Base.m_iWidth, a.m_Base.m_iHeight, plane, radius);
    frame.runMainPass(MP_chooseWorker(MP_Task_pointFull<NeonArgs, neonLightEffect>,
                                      MP_Task_pointReduced<NeonArgs, neonLightEffect, MP_writeChannel>,
                                      a.m_Base.m_Layer, params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

// Works on the destination: a call into another buffer first copies the
// source there, so the source is never read after that and never written.
int32_t MP_calcPixelSoftRGBContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t, int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const int64_t planeValues = MP_pictureBytes(width, height, 3);
    std::unique_ptr<int16_t[]> planes(planeValues > 0 ? new (std::nothrow) int16_t[(size_t)planeValues]
                                                      : nullptr);
    if (planeValues > 0 && !planes)
        return -1;
    IntenseArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelSoftRGBContrast>(), width, height, dest, dest,
                             params))
        return -1;
    if (dest != source && planeValues > 0)
        std::memmove(dest, source, (size_t)MP_pictureBytes(width, height, 6));
    a.m_pPlanes = planes.get();
    a.m_fGlow = std::fabs(2.0f * MP_getSliderValue(params, 1));

    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelSoftRGBContrast);
    frame.runPlanePass(MP_TaskPre2_calcPixelSoftRGBContrast);
    const int longer = std::max(a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    const float radius
        = 2.0f * (float)(int)((float)longer * (0.025f * MP_getSliderValue(params, 0) + 0.005f) * 0.5f);
    const size_t planeSize = (size_t)a.m_Base.m_iWidth * (size_t)a.m_Base.m_iHeight;
    for (size_t c = 0; c < 3 && planeSize > 0; ++c)
        blurPlane(a.m_Base.m_iWidth, a.m_Base.m_iHeight, a.m_pPlanes + c * planeSize, radius);
    frame.runMainPass(MP_chooseWorker(MP_Task_pointFull<IntenseArgs, intenseGlowEffect>,
                                      MP_Task_pointReduced<IntenseArgs, intenseGlowEffect, MP_writeChannel>,
                                      a.m_Base.m_Layer, params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

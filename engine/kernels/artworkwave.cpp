// Wave distortion: every pixel is fetched from a place displaced by two
// crossing sine waves (optionally zoomed about the centre) and brightened
// where a finer wave pattern makes glints, as far as a curve over the
// luminance allows. The phases move with the animation counter. The workers
// read other pixels, so they render into the scratch picture.

#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float TWO_PI_F = 6.2831855f;

struct WaveArgs
{
    MP_PointKernelArgs m_Base; // destination: the scratch picture
    float m_fZoom = 1.0f;      // zf
    float m_fAmpX = 0.0f;      // Ax = width x ax, in pixels
    float m_fAmpY = 0.0f;
    float m_fTime = 0.0f;
    // Table factors of the periodic lookups.
    float m_fFx = 0.0f, m_fFy = 0.0f, m_fFx3 = 0.0f, m_fFy3 = 0.0f, m_fFx17 = 0.0f, m_fFy21 = 0.0f;
};

// The glint curve and one period of sine and cosine.
void MP_TaskPre1_calcPixelWaveDistort(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<WaveArgs>(task));
    for (int i = task.y0; i < task.y1; ++i) {
        const float angle = (((float)i * MP_INV65535) * PI_F) * 2.0f;
        MP_temp2_table[i] = sinf(angle);
        MP_temp3_table[i] = cosf(angle);
    }
}

// sin and cos of a through the one-period tables: the low 16 bits of
// trunc(a x f) wrap round the table for any a.
inline float tableSin(float a, float f)
{
    return MP_temp2_table[MP_wrapTableIndex(a * f)];
}

inline float tableCos(float a, float f)
{
    return MP_temp3_table[MP_wrapTableIndex(a * f)];
}

// Zoom about the picture's centre, one axis.
inline float zoomed(float u, int size, float zoom)
{
    return ((u * (1.0f / (float)size) - 0.5f) * zoom + 0.5f) * (float)size;
}

void waveEffect(const WaveArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *,
                float *e)
{
    const int w = a.m_Base.m_iWidth;
    const int h = a.m_Base.m_iHeight;
    const float t = a.m_fTime;
    const float fx = (float)x;
    const float fy = (float)y;
    const float c1 = tableCos((float)(y - x) + (-6.7f * t), a.m_fFy);
    const float s1 = tableSin((float)(x + y) + 5.0f * t, a.m_fFx);
    const float xs = zoomed(a.m_fAmpX * s1 + fx, w, a.m_fZoom);
    const float ys = zoomed(a.m_fAmpY * c1 + fy, h, a.m_fZoom);
    if (!(xs >= 0.0f && xs < (float)w && ys >= 0.0f && ys < (float)h)) {
        e[0] = e[1] = e[2] = 0.0f;
        return;
    }
    const MP_float3 c = MP_tex2D16intBilinear(w, h, a.m_Base.m_pSource, xs, ys);
    const float l = params->lumr * c.x + params->lumg * c.y + params->lumb * c.z;
    // The glint pattern, on places shifted by the luminance.
    const float p = (float)w * l * 0.1f + fx;
    const float q = (float)h * l * -0.1f + fy;
    const float s2 = tableSin(p + q + 2.1f * t, a.m_fFx3);
    const float x2 = zoomed(a.m_fAmpX * s2 * 1.5f + p, w, a.m_fZoom);
    const float c2 = tableCos((q - p) + (-2.5f * t), a.m_fFy3);
    const float y2 = zoomed(a.m_fAmpY * c2 * 1.5f + q, h, a.m_fZoom);
    const float s3 = tableSin(x2 + y2 + (-1.3f * t), a.m_fFx17);
    const float c3 = tableCos((y2 - x2) + 1.9f * t, a.m_fFy21);
    const float gv = 1.0f - 0.5f * std::fabs(s3 + c3);
    const float gv2 = gv * gv;
    const float gain = gv2 * gv2 * 0.5f + 0.001f + 1.0f;
    const float sp = MP_temp_table[MP_clampTableIndex(l * 65535.0f)];
    const float rgb[3] = {c.x, c.y, c.z};
    for (int i = 0; i < 3; ++i)
        e[i] = rgb[i] * (1.0f - sp) + rgb[i] * gain * sp;
}

constexpr TaskFunc MP_Task_calcPixelWaveDistort = MP_Task_pointFull<WaveArgs, waveEffect>;
constexpr TaskFunc MP_Task_calcPixelWaveDistortReduced = MP_Task_pointReduced<WaveArgs, waveEffect, MP_writeChannel>;

// ((1 / size) x omega / 2 pi) x 65535: a table lookup at a x factor is about
// sin(omega a / size).
float tableFactor(int size, float omega)
{
    return (((1.0f / (float)size) * omega) / TWO_PI_F) * 65535.0f;
}

} // namespace

int32_t MP_calcPixelWaveDistort(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                int32_t outBPP, MP_Params *params)
{
    const auto fill = [&](WaveArgs &a) {
        const float omegaX = 3.0f * MP_getSliderValue(params, 0) * 2.0f * PI_F;
        const float omegaY = 3.0f * MP_getSliderValue(params, 1) * 2.0f * PI_F;
        a.m_fAmpX = (float)width * (0.1f * MP_getSliderValue(params, 2));
        a.m_fAmpY = (float)height * (0.1f * MP_getSliderValue(params, 3));
        a.m_fZoom = 1.0f / (MP_getSliderValue(params, 4) + 1.0f);
        // A time beyond float's whole numbers would only push the phases
        // out of int range; the lookups then read the table's start.
        a.m_fTime = std::isfinite(params->anim_count) ? params->anim_count : 0.0f;
        a.m_fFx = tableFactor(width, omegaX);
        a.m_fFy = tableFactor(height, omegaY);
        a.m_fFx3 = tableFactor(width, omegaX * 3.0f);
        a.m_fFy3 = tableFactor(height, omegaY * 3.0f);
        a.m_fFx17 = tableFactor(width, omegaX * 1.7f);
        a.m_fFy21 = tableFactor(height, omegaY * 2.1f);
    };
    return MP_runScratchKernel<WaveArgs>(MP_kernelRowOf<MP_calcPixelWaveDistort>(), width, height, source, dest,
                                         outBPP, params, [] { return true; }, fill,
                                         {MP_TaskPre1_calcPixelWaveDistort}, MP_Task_calcPixelWaveDistort,
                                         MP_Task_calcPixelWaveDistortReduced, MP_ProgressEvery::FourthBlock);
}

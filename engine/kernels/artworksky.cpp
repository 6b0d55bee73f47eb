// Sky effects painted into the picture: a rainbow arc added to the colours, a
// star sky mixed into the parts of the picture that match a sky colour, and a
// textured moon with its glow added on top.
//
// The stars come from the engine's seeded generator and are drawn one after
// another on the entry's thread (they overlap, and the draw order decides),
// so the picture never depends on the thread count. Every other pass writes
// only its own rows.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float TWO_PI_F = 6.2831855f;

// v reduced into 0..n-1 whatever its distance from the picture.
inline int wrapInto(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

// ---------------------------------------------------------------------------
// Rainbow
// ---------------------------------------------------------------------------

// The band's colours from the inner (violet) to the outer (red) edge, in
// 1/256. A rim pixel whose position rounds up to the outer edge reads the
// entry after the last one, so the tables end with one more black entry.
constexpr int RAINBOW_STEPS = 23;
constexpr float RAINBOW_TABLE[3][RAINBOW_STEPS + 1] = {
    {0, 135, 125, 69, 18, 8, 4, 5, 9, 27, 70, 135, 196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0, 0},
    {0, 2, 6, 21, 57, 118, 183, 229, 248, 253, 254, 254, 252, 247, 234, 209, 172, 126, 83, 49, 26, 12, 0, 0},
    {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10, 5, 4, 4, 4, 5, 11, 19, 25, 21, 12, 0, 0},
};

struct RainbowArgs
{
    MP_PointKernelArgs m_Base;
    float m_fIntensity = 0.0f;
    float m_fInner = 0.0f; // wi
    float m_fOuter = 0.0f; // wo
    float m_fLeft = 0.0f;  // aL
    float m_fRight = 0.0f; // aR
    float m_fCx = 0.0f, m_fCy = 0.0f;
    float m_fInner2 = 0.0f, m_fOuter2 = 0.0f; // ri^2, ro^2
    float m_fInvOuter2 = 0.0f;                // 1 / ro^2
    float m_fInvWidth = 0.0f;                 // 1 / (wo - wi)
};

// The fade profile x^0.85, ln x for the band's S curve, and the two wobbles
// along the arc over the arc angle a = i / 65535: sin(6.35 a pi) +
// cos(5.39 a pi) for the band's exponent and sin(7.31 a pi) + cos(5.73 a pi)
// for its whiteness. Read between their entries, the wobble tables stay
// within 1e-6 of the functions and spare four sines and cosines per band
// pixel.
void MP_TaskPre1_calcPixelRegenbogen(TaskFuncParams task)
{
    for (int i = task.y0; i < task.y1; ++i) {
        const float x = (float)i * MP_INV65535;
        MP_temp2_table[i] = powf(x, 0.85f);
        MP_temp4_table[i] = i > 0 ? logf(x) : logf(MP_INV65535);
        MP_temp_table[i] = sinf(6.35f * x * PI_F) + cosf(5.39f * x * PI_F);
        MP_temp3_table[i] = sinf(7.31f * x * PI_F) + cosf(5.73f * x * PI_F);
    }
}

// s^pw for the band's S curve, s in 0..1 and pw within 0.06 of 1, as
// s e^((pw - 1) ln s): ln s read between the entries of its table, the
// exponential as its series to the fifth power: within 1e-7 of powf
// from s = 1/1024 on; below that, and above 1 at the rim, powf itself.
inline float bandPower(float s, float pw)
{
    if (!(s >= 1.0f / 1024.0f && s <= 1.0f))
        return powf(s, pw);
    const float x = s * 65535.0f;
    const int i = std::min((int)x, 65534);
    const float ln = MP_temp4_table[i] + (MP_temp4_table[i + 1] - MP_temp4_table[i]) * (x - (float)i);
    const float z = (pw - 1.0f) * ln;
    const float e = 1.0f + z * (1.0f + z * 0.5f * (1.0f + z * (1.0f / 3.0f) * (1.0f + z * 0.25f * (1.0f + z * 0.2f))));
    return s * e;
}

// A wobble table read between its entries at the arc angle 0..1.
inline float arcWobble(const float *table, float angle)
{
    const float x = angle * 65535.0f;
    const int i = std::clamp(MP_truncIndex(x), 0, 65534);
    const float f = x - (float)i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// x^0.75 as sqrt(x) sqrt(sqrt(x)), for the fading arc ends.
inline float power075(float x)
{
    const float r = std::sqrt(x);
    return r * std::sqrt(r);
}

// The band's colour added to c at a pixel inside the ring, at distance^2 q
// and arc angle (dy, dx).
[[gnu::noinline]] void addBandColour(const RainbowArgs &a, float q, float dx, float dy, const float *c, float *e)
{
    const float angle = atan2f(dy, dx) / PI_F;
    if (!(a.m_fLeft <= angle && angle <= 1.0f - a.m_fRight))
        return;
    const float rr = (std::sqrt(q * a.m_fInvOuter2) * a.m_fOuter - a.m_fInner) * a.m_fInvWidth;
    const float pw = arcWobble(MP_temp_table, angle) * 0.03f + 1.0f;
    const float u = rr - 0.5f > 0.0f ? 0.5f + 0.5f * bandPower((rr - 0.5f) * 2.0f, pw)
                                     : 0.5f - 0.5f * bandPower((0.5f - rr) * 2.0f, pw);
    const float t = 22.0f * u;
    float fade = MP_temp2_table[MP_wrapTableIndex((std::fabs(t - 11.0f) * -0.0909091f + 1.0f) * 65535.0f)];
    const int i = std::clamp(MP_truncIndex(t), 0, RAINBOW_STEPS - 1);
    const float f = t - (float)i;
    if (angle < a.m_fLeft + 0.1f)
        fade *= power075((angle - a.m_fLeft) * 10.0f);
    if (angle > 0.9f - a.m_fRight)
        fade *= power075(std::max(0.0f, (angle - (0.9f - a.m_fRight)) * -10.0f + 1.0f));
    const float white = (arcWobble(MP_temp3_table, angle) * 0.5f * 0.29f + 0.3f) * fade;
    for (int k = 0; k < 3; ++k) {
        const float band = (RAINBOW_TABLE[k][i] * (1.0f / 256.0f)) * (1.0f - f)
                           + (RAINBOW_TABLE[k][i + 1] * (1.0f / 256.0f)) * f;
        e[k] = (band * (1.0f - white) + 0.5f * white) * fade * a.m_fIntensity + c[k];
    }
}

// Most pixels lie outside the ring and keep their colour after one test.
inline void rainbowEffect(const RainbowArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *c,
                          float *e)
{
    e[0] = c[0];
    e[1] = c[1];
    e[2] = c[2];
    const float dx = a.m_fCx - (float)x;
    const float dy = a.m_fCy - (float)y;
    const float q = dx * dx + dy * dy;
    if (a.m_fInner2 < q && q < a.m_fOuter2)
        addBandColour(a, q, dx, dy, c, e);
}

constexpr TaskFunc MP_Task_calcPixelRegenbogen = MP_Task_pointFull<RainbowArgs, rainbowEffect>;
constexpr TaskFunc MP_Task_calcPixelRegenbogenReduced
    = MP_Task_pointReduced<RainbowArgs, rainbowEffect, MP_writeChannel>;

// ---------------------------------------------------------------------------
// Star sky
// ---------------------------------------------------------------------------

struct StarsArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pLayer = nullptr; // the star layer
    float m_fExponent = 1.0f;           // sky-match exponent
    float m_fHorizon = 0.0f;            // H
    MP_float3 m_Sky{};                  // direction of the sky colour
};

void MP_TaskPre1_calcPixelStars(TaskFuncParams task)
{
    const float e = MP_argsOf<StarsArgs>(task).m_fExponent;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp2_table[i] = powf((float)i * MP_INV65535, e);
}

// Star j's seven draws: place, sub-pixel offset, an unused draw, radius and
// tint; then its square of 2K x 2K around the place, wrapped round the
// picture, brighter values winning.
void drawStar(uint16_t *layer, int w, int h, float size)
{
    const float px = (float)(MP_rand() & 0x7FFF) / 32767.0f;
    const float py = (float)(MP_rand() & 0x7FFF) / 32767.0f;
    const int x0 = (int)(px * (float)w);
    const int y0 = (int)(py * (float)h);
    const float fx = (float)(MP_rand() & 0x7FFF) / 32767.0f;
    const float fy = (float)(MP_rand() & 0x7FFF) / 32767.0f;
    (void)MP_rand();
    const float radius = (float)(MP_rand() & 0x3FFF) / 16384.0f * size * 40.0f + 0.001f;
    const float e = (float)(MP_rand() & 0x3FFF) / 16383.0f * 2.0f;
    float tint;
    float k[3];
    if (e < 1.0f) {
        tint = e;
        k[0] = 0.2f, k[1] = 0.3f, k[2] = 0.5f;
    } else {
        tint = 2.0f - e;
        k[0] = 0.5f, k[1] = 0.3f, k[2] = 0.2f;
    }
    float peak[3];
    for (int c = 0; c < 3; ++c)
        peak[c] = std::min(65535.0f, (k[c] * (1.0f - tint) + tint) * 131070.0f);
    const int half = (int)(radius + 1.0f);
    const float r2 = radius * radius;
    for (int dy = -half; dy < half; ++dy) {
        const float oy = (float)dy + fy;
        uint16_t *row = layer + (size_t)wrapInto(y0 + dy, h) * (size_t)w * 3;
        for (int dx = -half; dx < half; ++dx) {
            const float ox = (float)dx + fx;
            const float d2 = ox * ox + oy * oy;
            if (!(d2 < r2))
                continue;
            const float fall = 1.0f - std::sqrt(d2) / radius;
            const float q = fall * fall * fall;
            uint16_t *px = row + (size_t)wrapInto(x0 + dx, w) * 3;
            for (int c = 0; c < 3; ++c)
                px[c] = std::max<uint16_t>(px[c], (uint16_t)(int)(peak[c] * q));
        }
    }
}

void starsEffect(const StarsArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *c,
                 float *e)
{
    float sky = 0.0f;
    if ((float)y < a.m_fHorizon) {
        const float u0 = c[0] + 0.001f, u1 = c[1] + 0.001f, u2 = c[2] + 0.001f;
        const float inv = 1.0f / std::sqrt(u0 * u0 + u1 * u1 + u2 * u2);
        const float diff = (std::fabs(a.m_Sky.x - u0 * inv) + std::fabs(a.m_Sky.y - u1 * inv)
                            + std::fabs(a.m_Sky.z - u2 * inv))
                           * 0.33333f;
        sky = (a.m_fHorizon - (float)y) / a.m_fHorizon * MP_temp2_table[MP_wrapTableIndex((1.0f - diff) * 65535.0f)];
    }
    const float l = MP_lumOf(params, c);
    const float k = (1.0f - l * l) * sky;
    const uint16_t *s = a.m_pLayer + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - k) + MP_readChannel(s[i]) * k;
}

constexpr TaskFunc MP_Task_calcPixelStars = MP_Task_pointFull<StarsArgs, starsEffect>;
constexpr TaskFunc MP_Task_calcPixelStarsReduced = MP_Task_pointReduced<StarsArgs, starsEffect, MP_writeChannel>;

// ---------------------------------------------------------------------------
// Moon
// ---------------------------------------------------------------------------

struct MoonArgs
{
    MP_PointKernelArgs m_Base;
    uint16_t *m_pLayer = nullptr; // the moon layer
    const uint16_t *m_pTexture = nullptr;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    float m_Tint[3] = {1.0f, 1.0f, 1.0f};
    int m_iCx = 0, m_iCy = 0;
    float m_fRadius = 1.0f;   // of the pass: R, or RG for the glow
    int m_iHalf = 1;          // L, or L2 for the glow
    int m_iFirstRow = 0;      // picture row of the pass's task row 0
    float m_Light[3] = {0.0f, 0.0f, 0.0f};
    float m_fLight2 = 0.0f;   // |l|^2
    float m_fGlowPhase = 0.0f; // pf
    float m_Glow[3] = {0.0f, 0.0f, 0.0f};
    float m_fIntensity = 0.0f;
    bool m_bPanorama = false;
};

// The sphere under pixel (dx, dy) of a disc of radius r, lit by l: false
// where the disc ends or the surface faces away; else its shade and d.
inline bool litSphere(const MoonArgs &a, int dx, int dy, float *shade, float *d)
{
    const float r = a.m_fRadius;
    *d = std::sqrt((float)((int64_t)dx * dx + (int64_t)dy * dy)) / r;
    if (!(*d < 1.0f))
        return false;
    const float nx = (float)dx / r;
    const float ny = (float)dy / r;
    const float nz = std::sqrt(1.0f - *d);
    const float dot = a.m_Light[0] * nx + a.m_Light[1] * ny + a.m_Light[2] * nz;
    if (!(dot < 0.0f))
        return false;
    *shade = -dot / std::sqrt((nx * nx + ny * ny + nz * nz) * a.m_fLight2) * nz * 0.99f + 0.01f;
    return true;
}

// The layer pixel of column cx + dx in a row: wrapped in panorama mode, else
// null outside the picture.
inline uint16_t *layerPixel(const MoonArgs &a, uint16_t *row, int dx)
{
    const int w = a.m_Base.m_iWidth;
    int x = a.m_iCx + dx;
    if (a.m_bPanorama)
        x = wrapInto(x, w);
    else if (x < 0 || x >= w)
        return nullptr;
    return row + (size_t)x * 3;
}

// Calls pixel(px, dx, dy, shade, d) for every layer pixel of the task's
// rows that the lit disc of half side a.m_iHalf covers.
template <class Pixel>
inline void walkLitDisc(const MoonArgs &a, const TaskFuncParams &task, Pixel pixel)
{
    const int half = a.m_iHalf;
    for (int row = task.y0; row < task.y1; ++row) {
        const int y = a.m_iFirstRow + row;
        const int dy = y - a.m_iCy;
        uint16_t *line = a.m_pLayer + MP_pixelOffset(0, y, a.m_Base.m_iWidth);
        for (int dx = -half; dx < half; ++dx) {
            float shade, d;
            uint16_t *px = layerPixel(a, line, dx);
            if (!px || !litSphere(a, dx, dy, &shade, &d))
                continue;
            pixel(px, dx, dy, shade, d);
        }
    }
}

// The lit, textured disc into the layer.
void MP_Task_calcPixelMoonBase(TaskFuncParams task)
{
    const MoonArgs &a = MP_argsOf<MoonArgs>(task);
    const float half = (float)a.m_iHalf;
    walkLitDisc(a, task, [&a, half](uint16_t *px, int dx, int dy, float shade, float) {
        const float tx = (float)a.m_iTextureWidth * (0.5f + 0.5f * (float)dx / half);
        const float ty = (float)a.m_iTextureHeight * (0.5f + 0.5f * (float)dy / half);
        const MP_float3 t = MP_tex2D16intBilinear(a.m_iTextureWidth, a.m_iTextureHeight, a.m_pTexture, tx, ty);
        const float rgb[3] = {t.x, t.y, t.z};
        for (int c = 0; c < 3; ++c)
            px[c] = (uint16_t)std::min(65535, MP_truncIndex(a.m_Tint[c] * 65535.0f * rgb[c] * shade));
    });
}

// The halo over the larger disc, added to the layer.
void MP_Task_calcPixelMoonGlow(TaskFuncParams task)
{
    const MoonArgs &a = MP_argsOf<MoonArgs>(task);
    walkLitDisc(a, task, [&a](uint16_t *px, int, int, float shade, float d) {
        const float amount = (1.0f - d) * a.m_fGlowPhase * shade;
        for (int c = 0; c < 3; ++c)
            px[c] = (uint16_t)std::min(65535, (int)px[c] + MP_truncIndex(a.m_Glow[c] * amount));
    });
}

void moonEffect(const MoonArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *c, float *e)
{
    const uint16_t *m = a.m_pLayer + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
    const float k = a.m_fIntensity;
    for (int i = 0; i < 3; ++i)
        e[i] = std::min(1.0f, (MP_readChannel(m[i]) + c[i]) * k + c[i] * (1.0f - k));
}

constexpr TaskFunc MP_Task_calcPixelMoon = MP_Task_pointFull<MoonArgs, moonEffect>;

// Source plus intensity times moon in 14-bit fixed point.
void MP_Task_calcPixelMoonReduced(TaskFuncParams task)
{
    const MoonArgs &a = MP_argsOf<MoonArgs>(task);
    const int64_t k = MP_truncIndex(16384.0f * a.m_fIntensity);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        const uint16_t *m = a.m_pLayer + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
        for (int i = 0; i < 3; ++i) {
            const int64_t v = ((16384 - k) * s[i] + k * (s[i] + m[i])) >> 14;
            d[i] = (uint16_t)std::min<int64_t>(65535, v);
        }
    });
}

// One pass of the disc (base or glow) over the picture rows it touches.
void runMoonPass(MoonArgs &a, MP_Params *params, TaskFunc pass)
{
    const int64_t first = std::max<int64_t>(0, (int64_t)a.m_iCy - a.m_iHalf);
    const int64_t end = std::min<int64_t>(a.m_Base.m_iHeight, (int64_t)a.m_iCy + a.m_iHalf);
    if (end <= first)
        return;
    a.m_iFirstRow = (int)first;
    const CKernelFrame rows(a.m_Base.m_iWidth, (int)(end - first), params, &a, MP_ProgressRange{});
    rows.runPlanePass(pass);
}

// The tint of "Farbe": white, through (255, 240, 96) at the middle, to
// (255, 96, 32).
void moonTint(float colour, float *tint)
{
    const float f = 2.0f * colour;
    if (f < 1.0f) {
        tint[0] = (255.0f * f + 255.0f * (1.0f - f)) / 255.0f;
        tint[1] = (240.0f * f + 255.0f * (1.0f - f)) / 255.0f;
        tint[2] = (96.0f * f + 255.0f * (1.0f - f)) / 255.0f;
    } else {
        const float g = f - 1.0f;
        tint[0] = (255.0f * (1.0f - g) + 255.0f * g) / 255.0f;
        tint[1] = (240.0f * (1.0f - g) + 96.0f * g) / 255.0f;
        tint[2] = (96.0f * (1.0f - g) + 32.0f * g) / 255.0f;
    }
}

} // namespace

int32_t MP_calcPixelRegenbogen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                               MP_Params *params)
{
    RainbowArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelRegenbogen>(), width, height,
                                              source, dest, params);
    if (start != 0)
        return start;
    a.m_fIntensity = MP_getSliderValue(params, 0);
    const float radius = MP_getSliderValue(params, 1);
    a.m_fInner = 1.0f - (0.01f + 0.24f * MP_getSliderValue(params, 2));
    a.m_fOuter = (1.0f - a.m_fInner) + 1.0f;
    a.m_fLeft = 0.4f * MP_getSliderValue(params, 3);
    a.m_fRight = 0.5f - (0.4f * MP_getSliderValue(params, 4) + 0.1f);
    const float d = (float)std::max(width, height);
    a.m_fCx = params->p[5][0] * (float)width;
    a.m_fCy = (0.3f + params->p[5][1]) * (float)height;
    const float inner = 0.5f * d * a.m_fInner * (radius * 2.0f);
    const float outer = radius * 2.0f * (0.5f * d * a.m_fOuter);
    a.m_fInner2 = inner * inner;
    a.m_fOuter2 = outer * outer;
    a.m_fInvOuter2 = 1.0f / a.m_fOuter2;
    a.m_fInvWidth = 1.0f / (a.m_fOuter - a.m_fInner);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelRegenbogen}, MP_Task_calcPixelRegenbogen,
                                MP_Task_calcPixelRegenbogenReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelStars(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                          int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    // The layer first: without it nothing is seeded or drawn.
    uint16_t *layer = MP_getScratchPicture(width, height, 6);
    if (!layer)
        return -1;
    StarsArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelStars>(), width, height, source, dest, params))
        return -1;
    a.m_pLayer = layer;
    a.m_fExponent = 1.0f + 46.0f * MP_getSliderValue(params, 2);
    a.m_fHorizon = (float)height * params->p[3][1];
    a.m_Sky = MP_normalize({params->p[4][2] + 0.001f, params->p[4][3] + 0.001f, params->p[4][4] + 0.001f});
    const CKernelFrame frame(width, height, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelStars);

    std::memset(layer, 0, (size_t)MP_pictureBytes(width, height, 6));
    MP_UI_SetRandomSeed(0x12345678);
    const float density = MP_getSliderValue(params, 0);
    const float count = density * density * 10000.0f;
    const float size = MP_getSliderValue(params, 1) * MP_limitedPreviewScale(params);
    for (int j = 0; (float)j < count; ++j)
        drawStar(layer, width, height, size);

    frame.runMainPass(MP_chooseWorker(MP_Task_calcPixelStars, MP_Task_calcPixelStarsReduced, a.m_Base.m_Layer,
                                      params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

int32_t MP_calcPixelMoon(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                         MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    uint16_t *layer = MP_getScratchPicture(width, height, 6);
    const uint16_t *texture = MP_UI_GetTexturePointer(1);
    const int textureWidth = MP_UI_GetTextureSizeX(1);
    const int textureHeight = MP_UI_GetTextureSizeY(1);
    if (!layer || !texture || textureWidth < 1 || textureHeight < 1)
        return -1;
    MoonArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelMoon>(), width, height, source, dest, params))
        return -1;
    std::memset(layer, 0, (size_t)MP_pictureBytes(width, height, 6));
    a.m_pLayer = layer;
    a.m_pTexture = texture;
    a.m_iTextureWidth = textureWidth;
    a.m_iTextureHeight = textureHeight;
    a.m_bPanorama = MP_UI_GetPanoramaMode() != 0;

    // The radius keeps its share of the picture at any preview scale; a
    // scale the chain never sets (0, or above 1) counts as 1.
    const float size = MP_getSliderValue(params, 0);
    const float psf = params->previewscalingfactor;
    const float shorter = (float)std::min(width, height);
    const float radius = psf > 0.0f && psf <= 1.0f ? shorter * (size * psf) / psf * 0.5f + 1.0f
                                                   : shorter * size * 0.5f + 1.0f;
    const float phase = MP_getSliderValue(params, 1);
    a.m_fIntensity = MP_getSliderValue(params, 2);
    moonTint(MP_getSliderValue(params, 3), a.m_Tint);
    const float glow = MP_getSliderValue(params, 4);
    // A centre far outside the picture only has to stay clear of int overflow.
    constexpr int far = 1 << 29;
    a.m_iCx = std::clamp(MP_truncIndex((float)width * params->p[5][0]), -far, far);
    a.m_iCy = std::clamp(MP_truncIndex((float)height * params->p[5][1]), -far, far);
    const float angle = TWO_PI_F * phase;
    a.m_Light[0] = 2.0f * sinf(angle);
    a.m_Light[1] = -0.4f * sinf(angle);
    a.m_Light[2] = 2.0f * cosf(angle);
    a.m_fLight2 = a.m_Light[0] * a.m_Light[0] + a.m_Light[1] * a.m_Light[1] + a.m_Light[2] * a.m_Light[2];

    a.m_fRadius = radius;
    a.m_iHalf = (int)(radius + 1.0f);
    runMoonPass(a, params, MP_Task_calcPixelMoonBase);

    a.m_fRadius = (1.0f + 6.0f * glow) * radius;
    a.m_iHalf = (int)(a.m_fRadius + 1.0f);
    a.m_fGlowPhase = (1.0f - 2.0f * std::fabs(phase - 0.5f)) * 1.5f;
    for (int c = 0; c < 3; ++c)
        a.m_Glow[c] = a.m_Tint[c] * 65535.0f * (3.0f * glow) * 0.25f;
    runMoonPass(a, params, MP_Task_calcPixelMoonGlow);

    const CKernelFrame frame(width, height, params, &a);
    frame.runMainPass(MP_chooseWorker(MP_Task_calcPixelMoon, MP_Task_calcPixelMoonReduced, a.m_Base.m_Layer,
                                      params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

// The artistic point-like operators: brightness steps, solarising, the
// colour-key greys, the hue-rotation art and the position-dependent overlays
// (water depth, a fog band, a frame).

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>
#include <cstdint>

namespace {

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

// Step table of the tone-step operators: entry i > 0 is the factor that takes
// x = i / 65535 down to the last step below it, squeezed into 0.005..0.995.
void fillStepTable(int first, int end, float step)
{
    // Each call fills only the slice first..end of the shared table, so parallel pre-tasks can
    // split the index range between them.
    for (int i = first; i < end; ++i) {
        // Index 0 stands for x = 0, where the ratio below would divide by zero; black keeps factor
        // 0.
        if (i == 0) {
            MP_temp_table[0] = 0.0f;
            continue;
        }
        const float x = (float)i * MP_INV65535;
        // The ratio is the part of x left after removing its remainder modulo step. Example: step
        // 0.3, x = 0.5 gives fmod 0.2, ratio 0.6, entry 0.6 x 0.99 + 0.005 = 0.599.
        MP_temp_table[i] = ((x - std::fmod(x, step)) / x) * 0.99f + 0.005f;
    }
}

// trunc(v) limited to 0..65535: Reduced writes whose value only leaves the
// range through hostile rows.
uint16_t clampedWord(float v)
{
    // The negated test also sends NaN to 0, because every comparison with NaN is false.
    if (!(v > 0.0f))
        return 0;
    // Values from 0 up to 65535 are truncated. Anything at or above 65535 saturates instead of
    // wrapping in the cast.
    return v >= 65535.0f ? 65535 : (uint16_t)(int)v;
}

// A hue turned into 0 <= h < 360. Far-off hues (hostile luminance weights)
// are reduced by the remainder first, so the turn loops stay short.
float wrapHue(float h)
{
    // NaN or infinity would never leave the turn loops below (infinity minus 360 stays infinity),
    // so such hues become 0.
    if (!std::isfinite(h))
        return 0.0f;
    // fmod keeps the sign. For example, -7300 becomes -100, and the first loop then lifts it to
    // 260.
    if (std::fabs(h) > 3600.0f)
        h = std::fmod(h, 360.0f);
    while (h < 0.0f)
        h += 360.0f;
    while (h >= 360.0f)
        h -= 360.0f;
    return h;
}

float clampSaturation(float s)
{
    // NaN and anything at or below 0.001 take the floor 0.001. Values above 1 are cut to 1.
    if (!(s > 0.001f))
        return 0.001f;
    return s > 1.0f ? 1.0f : s;
}

// The colour (r, g, b) with its hue turned by turn degrees and its saturation
// shifted by ds.
void turnHue(float r, float g, float b, float turn, float ds, float *out)
{
    const MP_HSV hsv = MP_rgbToHsv(r, g, b);
    // The hue turn and the saturation shift are both applied in HSV space, and the value channel
    // passes through unchanged.
    MP_hsvToRgb(wrapHue(turn + hsv.h), clampSaturation(ds + hsv.s), hsv.v, MP_HueScale::Multiply, out);
}

// ---------------------------------------------------------------------------
// "Posterize": brightness steps at kept channel ratios
// ---------------------------------------------------------------------------

struct PosterizeArgs
{
    MP_PointKernelArgs m_Base;
    float m_fStep;
    MP_LuminanceWeights14 m_Weights;
};

void MP_TaskPre1_calcPixelPosterize(TaskFuncParams task)
{
    // Posterize's pre-task builds the step table from its own step width over the band's index
    // range.
    fillStepTable(task.y0, task.y1, MP_argsOf<PosterizeArgs>(task).m_fStep);
}

float posterizeFactor(const PosterizeArgs &a, const uint16_t *s)
{
    // The 14-bit luminance serves as the index, so every channel of a pixel is scaled by the same
    // factor and the channel ratios stay as they were.
    return MP_temp_table[MP_luminance14(s, a.m_Weights)];
}

void posterizeEffect(const PosterizeArgs &a, const MP_Params *, int, int, const uint16_t *s, const float *,
                     float *e)
{
    // The table factor is divided by 65535 here so that the raw 0..65535 words come out as 0..1.
    // The fmin then caps the result at 1.
    const float f = posterizeFactor(a, s) / 65535.0f;
    for (int i = 0; i < 3; ++i)
        e[i] = std::fmin(1.0f, (float)s[i] * f);
}

void MP_Task_calcPixelPosterizeReduced(TaskFuncParams task)
{
    const PosterizeArgs &a = MP_argsOf<PosterizeArgs>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&a](int, int, const uint16_t *s, uint16_t *d) {
        // The reduced path multiplies the words directly by the factor, with no division, and
        // clampedWord keeps them inside 0..65535.
        const float f = posterizeFactor(a, s);
        for (int i = 0; i < 3; ++i)
            d[i] = clampedWord((float)s[i] * f);
    });
}

constexpr TaskFunc MP_Task_calcPixelPosterize = MP_Task_pointFull<PosterizeArgs, posterizeEffect>;

// ---------------------------------------------------------------------------
// "Solarize": brightness folded along a triangle wave, hue kept
// ---------------------------------------------------------------------------

struct SolarizeArgs
{
    MP_PointKernelArgs m_Base;
    float m_fStrength;
};

void solarizeEffect(const SolarizeArgs &a, const MP_Params *params, int, int, const uint16_t *, const float *c,
                    float *e)
{
    const float lum = MP_lumOf(params, c);
    // x runs from 0 up to below 6. Each subtraction of 2 below is one fold of the triangle wave.
    float x = a.m_fStrength * lum;
    // At most two folds: k L stays below 6. Exactly 2 or 4 lands on 0 and
    // keeps the source colour.
    if (x >= 2.0f)
        x -= 2.0f;
    if (x >= 2.0f)
        x -= 2.0f;
    // x equals exactly 0 after the folds (k L of 2 or 4), or the pixel is black. Either way the
    // source colour is copied.
    if (!(x > 0.0f && lum > 0.0f)) {
        e[0] = c[0], e[1] = c[1], e[2] = c[2];
        return;
    }
    // This is the triangle: t rises with x up to 1, then falls. For example, x = 1.5 gives t =
    // 0.5.
    const float t = x <= 1.0f ? x : 2.0f - x;
    // Multiplying by n turns the colour into a unit vector. The 0.001 keeps the square root away
    // from zero.
    const float n = 1.0f / std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + 0.001f);
    // Dividing by the largest normalised channel scales the brightest channel to exactly t. For c
    // = (0.5, 0.25, 0) the result is (t, t/2, 0), so the hue is kept.
    const float m = std::fmax(std::fmax(c[1] * n, c[0] * n), c[2] * n);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * n * t / m;
}

constexpr TaskFunc MP_Task_calcPixelColorSolarize = MP_Task_pointFull<SolarizeArgs, solarizeEffect>;
constexpr TaskFunc MP_Task_calcPixelColorSolarizeReduced
    = MP_Task_pointReduced<SolarizeArgs, solarizeEffect, MP_writeChannel>;

// ---------------------------------------------------------------------------
// "Sin City" and "Sin City Invers": grey except (or only) the key colour
// ---------------------------------------------------------------------------

struct SinCityArgs
{
    MP_PointKernelArgs m_Base;
    float m_fExponent;
    float m_fFactor; // 1 / (ln 2)^3
    MP_float3 m_Key; // the key colour's direction
};

// The gradation curve and the boost (log2(1 + x))^3, one index range each.
void MP_TaskPre1_calcPixelSinCity(TaskFuncParams task)
{
    const SinCityArgs &a = MP_argsOf<SinCityArgs>(task);
    // The two tables cover the same index range: the gradation curve goes to MP_temp_table and the
    // log2 boost to MP_temp2_table.
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<SinCityArgs>(task));
    MP_fillLog2PowerTable(MP_temp2_table, task.y0, task.y1, a.m_fExponent, a.m_fFactor);
}

// Both key operators need the same two tables, so the inverse one reuses the pre-task.
constexpr TaskFunc MP_TaskPre1_calcPixelInvSinCity = MP_TaskPre1_calcPixelSinCity;

// The grey value, the boosted colour and the distance of the pixel's colour
// direction from the key's (0 on the key, at most about 0.8).
struct KeyedPixel
{
    float m_fGrey;
    float m_Boosted[3];
    float m_fDistance;
};

KeyedPixel keyedPixel(const SinCityArgs &a, const MP_Params *params, const float *c)
{
    KeyedPixel k;
    // The grey value is the gradation curve looked up at the pixel's luminance.
    k.m_fGrey = MP_temp_table[MP_wrapTableIndex(65535.0f * MP_lumOf(params, c))];
    float b[3];
    for (int i = 0; i < 3; ++i)
        b[i] = MP_temp2_table[MP_wrapTableIndex(65535.0f * c[i])];
    const float sum = b[0] + b[1] + b[2];
    // The boosted colour keeps the source's channel sum.
    const float q = sum > 0.0f ? (c[0] + c[1] + c[2]) / sum : 1.0f;
    for (int i = 0; i < 3; ++i)
        k.m_Boosted[i] = std::fmin(1.0f, b[i] * q);
    // The 0.001 offset gives black a direction. It matches the offset runSinCity adds to the key,
    // so the key colour itself lands at distance 0.
    const MP_float3 n = MP_normalize(MP_float3{c[0] + 0.001f, c[1] + 0.001f, c[2] + 0.001f});
    // This is the L1 distance between the two unit directions, divided by 3.
    k.m_fDistance = (std::fabs(a.m_Key.x - n.x) + std::fabs(a.m_Key.y - n.y) + std::fabs(a.m_Key.z - n.z))
                    * 0.333333f;
    return k;
}

void sinCityEffect(const SinCityArgs &a, const MP_Params *params, int, int, const uint16_t *, const float *c,
                   float *e)
{
    const KeyedPixel k = keyedPixel(a, params, c);
    // The weight is (1 - distance)^8 by repeated squaring. Distance 0.1 keeps about 0.43 of the
    // colour, and distance 0.5 only about 0.004.
    float w = 1.0f - k.m_fDistance;
    w *= w;
    w *= w;
    w *= w;
    for (int i = 0; i < 3; ++i)
        e[i] = k.m_Boosted[i] * w + k.m_fGrey * (1.0f - w);
}

void invSinCityEffect(const SinCityArgs &a, const MP_Params *params, int, int, const uint16_t *,
                      const float *c, float *e)
{
    const KeyedPixel k = keyedPixel(a, params, c);
    // Distances below 0.2 / 1.2 ≈ 0.167 give d < 0, so colours near the key turn fully grey.
    const float d = k.m_fDistance * 1.2f - 0.2f;
    float grey = 1.0f;
    float colour = 0.0f;
    if (!(d < 0.0f)) {
        // Beyond that threshold the grey weight is (1 - d)^4. For example, distance 0.5 gives d =
        // 0.4, grey 0.13 and colour 0.87.
        grey = 1.0f - d;
        grey *= grey;
        grey *= grey;
        colour = 1.0f - grey;
    }
    for (int i = 0; i < 3; ++i)
        e[i] = k.m_Boosted[i] * colour + k.m_fGrey * grey;
}

constexpr TaskFunc MP_Task_calcPixelSinCity = MP_Task_pointFull<SinCityArgs, sinCityEffect>;
constexpr TaskFunc MP_Task_calcPixelSinCityReduced
    = MP_Task_pointReduced<SinCityArgs, sinCityEffect, MP_writeChannel>;
constexpr TaskFunc MP_Task_calcPixelInvSinCity = MP_Task_pointFull<SinCityArgs, invSinCityEffect>;
constexpr TaskFunc MP_Task_calcPixelInvSinCityReduced
    = MP_Task_pointReduced<SinCityArgs, invSinCityEffect, MP_writeChannel>;

int32_t runSinCity(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                   MP_Params *params, TaskFunc table, TaskFunc full, TaskFunc reduced)
{
    // The arguments are value-initialised, so fields not set below start at zero.
    SinCityArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, row, width, height, source, dest, params);
    // A nonzero start result is passed back unchanged, and no work is dispatched.
    if (start != 0)
        return start;
    float key[3];
    MP_getRowColour(params, 1, key);
    // The key colour from row 1 is stored as a unit direction with the same 0.001 offset that
    // keyedPixel uses.
    a.m_Key = MP_normalize(MP_float3{key[0] + 0.001f, key[1] + 0.001f, key[2] + 0.001f});
    a.m_fExponent = 3.0f;
    a.m_fFactor = 1.0f / (float)std::pow(std::log(2.0), 3.0);
    // The table task runs before the per-pixel tasks, because keyedPixel reads both tables.
    return MP_finishPointKernel(a, params, {table}, full, reduced, MP_ProgressEvery::EighthBlock);
}

// ---------------------------------------------------------------------------
// "Psychedelic" and "Pop-Art": hue rotation in HSV
// ---------------------------------------------------------------------------

struct PsychoArgs
{
    MP_PointKernelArgs m_Base;
    float m_fTurn;   // h0 in turns
    float m_fShift;  // saturation shift
    float m_fSpread; // hue spread
};

void MP_TaskPre1_calcPixelPsycho(TaskFuncParams task)
{
    // The Psycho curve is the blend weight between the source and the turned colour, looked up by
    // luminance.
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<PsychoArgs>(task));
}

void psychoEffect(const PsychoArgs &a, const MP_Params *params, int, int, const uint16_t *, const float *c,
                  float *e)
{
    const float lum = MP_lumOf(params, c);
    float turned[3];
    // The turn is (lum - 0.5) x spread x 360 plus the base turn. For example, lum 0.75, spread 2
    // and turn 0.1 give 180 + 36 = 216 degrees.
    turnHue(c[0], c[1], c[2], (lum - 0.5f) * a.m_fSpread * 360.0f + a.m_fTurn * 360.0f, a.m_fShift, turned);
    const float w = MP_temp2_table[MP_wrapTableIndex(65535.0f * lum)];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + turned[i] * w;
}

constexpr TaskFunc MP_Task_calcPixelPsycho = MP_Task_pointFull<PsychoArgs, psychoEffect>;
constexpr TaskFunc MP_Task_calcPixelPsychoReduced
    = MP_Task_pointReduced<PsychoArgs, psychoEffect, MP_writeChannelRaw>;

struct PopartArgs
{
    MP_PointKernelArgs m_Base;
    int m_iTiles; // N per side, 1..10
    float m_fTurn;
    float m_fShift;
    float m_fSpread;
    float m_fStep;
};

void MP_TaskPre1_calcPixelPopart(TaskFuncParams task)
{
    // Pop-Art reuses the tone-step table, filled with its own step width.
    fillStepTable(task.y0, task.y1, MP_argsOf<PopartArgs>(task).m_fStep);
}

// How many of the multiples 1..9 of size lie at or below v.
int tileOf(float v, int size)
{
    // Example: v = 250 with size 100 counts k = 1 and 2, giving column 2. Since v < 10 size, the
    // answer stays within 0..9.
    int n = 0;
    for (int k = 1; k <= 9; ++k)
        n += (float)(k * size) <= v ? 1 : 0;
    return n;
}

// v reduced by size while above it (N steps at most: v < N size).
float reduceInto(float v, int size)
{
    // The test is strict, so a v equal to size stays size. Example: 250 with size 100 becomes 50.
    while (v > (float)size)
        v -= (float)size;
    return v;
}

void popartEffect(const PopartArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *,
                  float *e)
{
    const int w = a.m_Base.m_iWidth;
    const int h = a.m_Base.m_iHeight;
    const float tiles = (float)a.m_iTiles;
    const float X = (float)x * tiles;
    const float Y = (float)y * tiles;
    // X = x N runs over N picture widths, so the tile index is column + N x row. For example, N =
    // 3, w = 100 and x = 40 give X = 120, which is column 1.
    const int tile = tileOf(X, w) + a.m_iTiles * tileOf(Y, h);
    const MP_float3 sample
        = MP_tex2D16intBilinearSeemless(w, h, a.m_Base.m_pSource, reduceInto(X, w), reduceInto(Y, h));
    // The spread is divided by the tile count N², so the hue offsets of the N² tiles cover about
    // 0.8 x spread turns in total.
    const float spread = 0.8f * a.m_fSpread / (tiles * tiles);
    float turned[3];
    turnHue(sample.x, sample.y, sample.z, (spread * (float)tile - 0.4f) * 360.0f + a.m_fTurn * 360.0f,
            a.m_fShift, turned);
    const float f
        = MP_temp_table[MP_wrapTableIndex(65535.0f * MP_lumOf(params, sample.x, sample.y, sample.z))];
    for (int i = 0; i < 3; ++i)
        e[i] = std::fmin(1.0f, turned[i] * f);
}

constexpr TaskFunc MP_Task_calcPixelPopart = MP_Task_pointFull<PopartArgs, popartEffect>;
constexpr TaskFunc MP_Task_calcPixelPopartReduced
    = MP_Task_pointReduced<PopartArgs, popartEffect, MP_writeChannelHigh>;

// ---------------------------------------------------------------------------
// "Unter Wasser": red, green, blue absorbed with the depth of the row
// ---------------------------------------------------------------------------

struct UnderWaterArgs
{
    MP_PointKernelArgs m_Base;
    float m_fDepth;
};

float absorption(float v)
{
    // This clamps to 0..1 and is used for each channel's absorption.
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The 14-bit keep factors of row y.
struct RowKeep
{
    int m_iFactor[3];
};

RowKeep underWaterRow(const UnderWaterArgs &a, int y)
{
    // z grows by 0.2 from the top row to the bottom row, starting at the slider depth.
    const float z = ((float)y / (float)a.m_Base.m_iHeight) * 0.2f + a.m_fDepth;
    // Red starts absorbing at z = 0, green at 0.25 and blue at 0.5. At z = 0.5 this gives red
    // 0.75, green 0.375 and blue 0.
    const float k[3] = {absorption(1.5f * z), absorption((z - 0.25f) * 1.5f), absorption(1.5f * (z - 0.5f))};
    RowKeep r;
    for (int i = 0; i < 3; ++i)
        r.m_iFactor[i] = 16384 - (int)(16384.0f * k[i]);
    return r;
}

// Runs pixel(keep, source, destination) over the band, the factors made once
// per row.
template <typename Pixel>
void underWaterRows(const TaskFuncParams &task, const UnderWaterArgs &a, Pixel &&pixel)
{
    // The cache is local to each task call, so every band recomputes the factors on its first row
    // and again whenever y changes.
    int row = -1;
    RowKeep keep{};
    MP_runPointReducedWorker(task, a.m_Base, [&](int, int y, const uint16_t *s, uint16_t *d) {
        if (y != row) {
            row = y;
            keep = underWaterRow(a, y);
        }
        pixel(keep, s, d);
    });
}

void MP_Task_calcPixelUnderWaterReduced(TaskFuncParams task)
{
    underWaterRows(task, MP_argsOf<UnderWaterArgs>(task), [](const RowKeep &k, const uint16_t *s, uint16_t *d) {
        for (int i = 0; i < 3; ++i)
            d[i] = (uint16_t)((s[i] * k.m_iFactor[i]) >> 14);
    });
}

void MP_Task_calcPixelUnderWater(TaskFuncParams task)
{
    const UnderWaterArgs &a = MP_argsOf<UnderWaterArgs>(task);
    int row = -1;
    RowKeep keep{};
    MP_runPointFullWorker(task, a.m_Base, [&](int, int y, const uint16_t *s, const float *, float *e) {
        if (y != row) {
            row = y;
            keep = underWaterRow(a, y);
        }
        for (int i = 0; i < 3; ++i)
            e[i] = (float)((s[i] * keep.m_iFactor[i]) >> 14) / 65535.0f;
    });
}

// ---------------------------------------------------------------------------
// "Nebel": a fog band along a line
// ---------------------------------------------------------------------------

struct TiltFogArgs
{
    MP_PointKernelArgs m_Base;
    float m_fBand;
    float m_fDensity;
    float m_fStructure;
    float m_Line[4]; // x1, y1, x2, y2
    float m_Fog[3];
};

// The fog amount of pixel (x, y) with the 0..1 channels c.
float fogAmount(const TiltFogArgs &a, const MP_Params *params, int x, int y, const float *c)
{
    const float dx = a.m_Line[2] - a.m_Line[0];
    const float dy = a.m_Line[3] - a.m_Line[1];
    float len2 = dx * dx + dy * dy;
    // A degenerate line, whose end points coincide, takes a tiny length instead of dividing by
    // zero.
    if (!(len2 > 0.0f))
        len2 = 0.001f;
    // Pixel positions are taken as fractions of the picture size, the same units in which the line
    // points are compared.
    const float u = (float)x / (float)a.m_Base.m_iWidth;
    const float w = (float)y / (float)a.m_Base.m_iHeight;
    // The line counts as infinite: t is not limited to the segment.
    const float t = (dx * u + dy * w - (a.m_Line[1] * dy + a.m_Line[0] * dx)) / len2;
    const float ox = u - (dx * t + a.m_Line[0]);
    const float oy = w - (t * dy + a.m_Line[1]);
    // The offset from the foot point is scaled by 2 x band, so the band's half-width is 1 / (2
    // band). For example, band 2 gives half-width 0.25.
    const float dist = std::sqrt(ox * ox + oy * oy) * 2.0f * a.m_fBand;
    // The profile is 1 on the line and falls as 1 - dist², reaching 0 at the band edge.
    const float profile = dist > 1.0f ? 0.0f : 1.0f - dist * dist;
    // Structure thins the fog on bright pixels. With structure 1 a white pixel gets no fog.
    return a.m_fDensity * profile * (1.0f - MP_lumOf(params, c) * a.m_fStructure);
}

void tiltFogEffect(const TiltFogArgs &a, const MP_Params *params, int x, int y, const uint16_t *, const float *c,
                   float *e)
{
    const float m = fogAmount(a, params, x, y, c);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - m) + a.m_Fog[i] * m;
}

void MP_Task_calcPixelTiltFogReduced(TaskFuncParams task)
{
    const TiltFogArgs &a = MP_argsOf<TiltFogArgs>(task);
    const MP_Params *params = task.params;
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        // The channels are converted to 0..1 only for the luminance in fogAmount. The blend itself
        // stays in words.
        const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
        const float m = fogAmount(a, params, x, y, c);
        for (int i = 0; i < 3; ++i)
            d[i] = clampedWord((float)s[i] * (1.0f - m) + a.m_Fog[i] * 65535.0f * m);
    });
}

constexpr TaskFunc MP_Task_calcPixelTiltFog = MP_Task_pointFull<TiltFogArgs, tiltFogEffect>;

// ---------------------------------------------------------------------------
// "Rahmen": a frame with soft, rounded inner corners
// ---------------------------------------------------------------------------

struct BorderArgs
{
    MP_PointKernelArgs m_Base;
    float m_fRounding; // pe, 0.1..0.35
    float m_fWidth;    // bw
    float m_Colour[3];
};

void MP_TaskPre1_calcPixelBorder(TaskFuncParams task)
{
    const float pe = MP_argsOf<BorderArgs>(task).m_fRounding;
    // Entry i holds (i / 65535)^pe, so at() can look up the column term instead of calling powf
    // per pixel.
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, pe);
}

// What a pixel of the frame takes.
enum class FramePart
{
    Frame,  // the frame colour
    Source, // the source colour
    Blend,  // source k + frame (1 - k)
};

struct FramePixel
{
    FramePart m_Part;
    float m_fKeep;
};

// The insets and the row values of one band; the rightmost column and the
// bottom row always lie on the frame.
class CFrameRows
{
public:
    explicit CFrameRows(const BorderArgs &a) : m_Args(a)
    {
        const float w = (float)a.m_Base.m_iWidth;
        const float h = (float)a.m_Base.m_iHeight;
        const float mn = std::fmin(w, h);
        // The insets are scaled so that both frame sides get the same pixel width. For example, w
        // = 200, h = 100 and bw 0.1 give an X inset of 0.1 of the width and a Y inset of 0.2 of
        // the height, both 20 pixels.
        m_fInsetX = a.m_fWidth * h / mn;
        m_fInsetY = a.m_fWidth * w / mn;
    }

    FramePixel at(int x, int y)
    {
        // The row terms are recomputed only when y changes, so one powf per row serves all of its
        // columns.
        if (y != m_iRow)
            startRow(y);
        const int w = m_Args.m_Base.m_iWidth;
        // ex is the distance to the nearer vertical edge as a fraction of the width, minus the
        // inset. At x = w - 1 the fraction is 0, so the rightmost column is always frame.
        const float ex = 0.5f - std::fabs((float)((w - 1) - x) * (1.0f / (float)w) - 0.5f) - m_fInsetX;
        if (ex < 0.0f || ex > 1.0f || !m_bInside)
            return {FramePart::Frame, 0.0f};
        // At the lowest rounding, 0.1 (slider 0), the inner corners stay square: every inside
        // pixel keeps the source.
        if (m_Args.m_fRounding <= 0.1f)
            return {FramePart::Source, 1.0f};
        // The column and row powers are added. Near a corner both are small and their sum stays
        // under 1, which softens the corner.
        const float q = m_fRowPower + MP_temp_table[MP_clampTableIndex(65535.0f * ex)];
        if (q < 0.0f)
            return {FramePart::Frame, 0.0f};
        if (q > 1.0f)
            return {FramePart::Source, 1.0f};
        // The keep is q^8. For example, pe 0.2 with ex = ey = 0.01 gives q ≈ 0.796 and keep ≈
        // 0.16.
        float k = q * q;
        k *= k;
        k *= k;
        return {FramePart::Blend, k};
    }

private:
    void startRow(int y)
    {
        m_iRow = y;
        const int h = m_Args.m_Base.m_iHeight;
        // This mirrors ex in the vertical direction, which puts the bottom row always on the
        // frame.
        const float ey = 0.5f - std::fabs((float)((h - 1) - y) * (1.0f / (float)h) - 0.5f) - m_fInsetY;
        m_bInside = ey >= 0.0f && ey <= 1.0f;
        m_fRowPower = m_bInside ? powf(ey, m_Args.m_fRounding) : 0.0f;
    }

    // The reference ties the object to the argument block. Each task builds its own object, so the
    // row cache is never shared between bands.
    const BorderArgs &m_Args;
    float m_fInsetX = 0.0f;
    float m_fInsetY = 0.0f;
    int m_iRow = -1;
    bool m_bInside = false;
    float m_fRowPower = 0.0f;
};

void MP_Task_calcPixelBorder(TaskFuncParams task)
{
    const BorderArgs &a = MP_argsOf<BorderArgs>(task);
    CFrameRows rows(a);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *c, float *e) {
        const FramePixel f = rows.at(x, y);
        for (int i = 0; i < 3; ++i)
            e[i] = f.m_Part == FramePart::Frame ? a.m_Colour[i]
                                                : c[i] * f.m_fKeep + a.m_Colour[i] * (1.0f - f.m_fKeep);
    });
}

void MP_Task_calcPixelBorderReduced(TaskFuncParams task)
{
    const BorderArgs &a = MP_argsOf<BorderArgs>(task);
    CFrameRows rows(a);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        const FramePixel f = rows.at(x, y);
        for (int i = 0; i < 3; ++i) {
            if (f.m_Part == FramePart::Frame)
                d[i] = clampedWord(65535.0f * a.m_Colour[i]);
            else if (f.m_Part == FramePart::Source)
                d[i] = s[i];
            else
                d[i] = clampedWord((float)s[i] * f.m_fKeep + 65535.0f * a.m_Colour[i] * (1.0f - f.m_fKeep));
        }
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelPosterize(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                              int32_t, MP_Params *params)
{
    PosterizeArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelPosterize>(), width, height,
                                              source, dest, params);
    if (start != 0)
        return start;
    // The step runs from about 0.302 at slider 0 down to 0.005 at slider 1. Smaller steps mean
    // more brightness levels.
    a.m_fStep = (0.3f - 0.3f * MP_getSliderValue(params, 0)) * 0.99f + 0.005f;
    a.m_Weights = MP_getLuminanceWeights14(params);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelPosterize}, MP_Task_calcPixelPosterize,
                                MP_Task_calcPixelPosterizeReduced, MP_ProgressEvery::FourthBlock);
}

int32_t MP_calcPixelColorSolarize(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                  int32_t, MP_Params *params)
{
    SolarizeArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorSolarize>(), width,
                                              height, source, dest, params);
    if (start != 0)
        return start;
    // The clamped slider keeps k L below 6, inside the two folds.
    a.m_fStrength = 5.0f * MP_getSliderValue(params, 0) + 0.999f;
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelColorSolarize,
                                MP_Task_calcPixelColorSolarizeReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelSinCity(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                            MP_Params *params)
{
    return runSinCity(MP_kernelRowOf<MP_calcPixelSinCity>(), width, height, source, dest, params,
                      MP_TaskPre1_calcPixelSinCity, MP_Task_calcPixelSinCity, MP_Task_calcPixelSinCityReduced);
}

int32_t MP_calcPixelInvSinCity(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    return runSinCity(MP_kernelRowOf<MP_calcPixelInvSinCity>(), width, height, source, dest, params,
                      MP_TaskPre1_calcPixelInvSinCity, MP_Task_calcPixelInvSinCity,
                      MP_Task_calcPixelInvSinCityReduced);
}

// Both hue operators render into the scratch picture (Pop-Art reads other
// pixels); without it they fail with -1 and leave the picture as it was.
int32_t MP_calcPixelPsycho(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t outBPP, MP_Params *params)
{
    auto fill = [params](PsychoArgs &a) {
        // The base turn is centred at slider 0.5, covering -0.5..0.5 turns. The saturation shift
        // runs from -1 to 1.
        a.m_fTurn = MP_getSliderValue(params, 0) - 0.5f;
        a.m_fShift = 2.0f * MP_getSliderValue(params, 1) - 1.0f;
        a.m_fSpread = 10.0f * MP_getSliderValue(params, 2);
    };
    // The gate always returns true, so the scratch picture is the only precondition checked here.
    return MP_runScratchKernel<PsychoArgs>(MP_kernelRowOf<MP_calcPixelPsycho>(), width, height, source, dest,
                                           outBPP, params, [] { return true; }, fill,
                                           {MP_TaskPre1_calcPixelPsycho}, MP_Task_calcPixelPsycho,
                                           MP_Task_calcPixelPsychoReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelPopart(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t outBPP, MP_Params *params)
{
    auto fill = [params](PopartArgs &a) {
        // The clamped slider keeps N at 10 or less: the tile count and the
        // reduction steps per pixel stay bounded.
        a.m_iTiles = (int)(9.01f * MP_getSliderValue(params, 0) + 1.0f);
        a.m_fTurn = MP_getSliderValue(params, 1) - 0.5f;
        a.m_fShift = 2.0f * MP_getSliderValue(params, 2) - 1.0f;
        // The spread is at least 1, so the tile hues always differ.
        a.m_fSpread = 1.0f + 10.0f * MP_getSliderValue(params, 3);
        // This is the Pop-Art step, from about 0.5 down to 0.005.
        a.m_fStep = (0.5f - 0.5f * MP_getSliderValue(params, 4)) * 0.99f + 0.005f;
    };
    return MP_runScratchKernel<PopartArgs>(MP_kernelRowOf<MP_calcPixelPopart>(), width, height, source, dest,
                                           outBPP, params, [] { return true; }, fill,
                                           {MP_TaskPre1_calcPixelPopart}, MP_Task_calcPixelPopart,
                                           MP_Task_calcPixelPopartReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelUnderWater(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    UnderWaterArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelUnderWater>(), width,
                                              height, source, dest, params);
    if (start != 0)
        return start;
    // The slider depth is the z of the top row. Lower rows add up to 0.2.
    a.m_fDepth = MP_getSliderValue(params, 0);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelUnderWater, MP_Task_calcPixelUnderWaterReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelTiltFog(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                            MP_Params *params)
{
    TiltFogArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelTiltFog>(), width, height,
                                              source, dest, params);
    if (start != 0)
        return start;
    // The band factor runs from 4 down to 0. At 0 every distance scales to 0, so the fog covers
    // the whole picture.
    a.m_fBand = 4.0f - 4.0f * MP_getSliderValue(params, 0);
    a.m_fDensity = MP_getSliderValue(params, 1);
    a.m_fStructure = MP_getSliderValue(params, 2);
    // Both line end points come from parameter row 3, as x1, y1, x2, y2.
    for (int i = 0; i < 4; ++i)
        a.m_Line[i] = params->p[3][i];
    MP_getRowColour(params, 4, a.m_Fog);
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelTiltFog, MP_Task_calcPixelTiltFogReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelBorder(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                           MP_Params *params)
{
    BorderArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelBorder>(), width, height,
                                              source, dest, params);
    if (start != 0)
        return start;
    // The rounding spans 0.1..0.35. Only values above 0.1 round the corners in CFrameRows::at.
    a.m_fRounding = 0.25f * MP_getSliderValue(params, 0) + 0.1f;
    // The frame width is at least 0.001 of the shorter side, so some frame is always drawn.
    a.m_fWidth = 0.32f * MP_getSliderValue(params, 1) + 0.001f;
    MP_getRowColour(params, 2, a.m_Colour);
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelBorder}, MP_Task_calcPixelBorder,
                                MP_Task_calcPixelBorderReduced, MP_ProgressEvery::EighthBlock);
}

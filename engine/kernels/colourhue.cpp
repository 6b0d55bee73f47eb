// Hue-sector operators: hue/saturation/brightness, per-sector hue turns,
// per-sector exposure and the eight-colour saturation palette. All four take
// the pixel apart into hue, saturation and value and put it together again.

#include "engine/kernels/colour.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/spline.h"

#include <cmath>

// The eight-lane effects are always inlined into the AVX2 workers, so the
// calling convention of 32-byte vectors without AVX never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

// ---------------------------------------------------------------------------
// Hue decomposition and reconstruction
// ---------------------------------------------------------------------------

MP_HSV MP_rgbToHsv(float r, float g, float b)
{
    // Black input (v == 0) returns this default-constructed value straight away, without setting
    // s, v or h below.
    MP_HSV hsv;
    float v = r;
    if (g > v)
        v = g;
    if (b > v)
        v = b;
    float lo = r;
    if (g < lo)
        lo = g;
    if (b < lo)
        lo = b;
    // A grey pixel has d = 0, and the check below also catches NaN, so d becomes 0.001 and the hue
    // division stays finite. Saturation then never reaches 0: r = g = b = 0.5 gives s = 0.002 and
    // h = 0.
    float d = v - lo;
    if (!(d > 0.0f))
        d = 0.001f;
    if (v == 0.0f)
        return hsv;
    hsv.s = d / v;
    hsv.v = v;
    float h;
    // Ties go to red first, then green. For example, r = 1, g = 0.5, b = 0 gives v = 1, d = 1, h =
    // 0.5, and so 30 degrees after the scaling below.
    if (r == v)
        h = (g - b) / d;
    else if (g == v)
        h = 2.0f + (b - r) / d;
    else
        h = 4.0f + (r - g) / d;
    h = 60.0f * h;
    if (h < 0.0f)
        h += 360.0f;
    hsv.h = h;
    return hsv;
}

void MP_hsvToRgb(float h, float s, float v, MP_HueScale scale, float *rgb)
{
    // x is the hue measured in 60-degree sectors, 0..6. Multiply and Divide give slightly
    // different roundings, and each caller picks one.
    const float x = scale == MP_HueScale::Multiply ? h * 0.016666666f : h / 60.0f;
    const float whole = std::floor(x);
    const float f = x - whole;
    // A hue that rounds up to 360 (sector 6) is sector 0 again.
    int i = MP_truncIndex(whole) % 6;
    // C++ remainder keeps the sign of a negative dividend, so a negative hue lands in -5..-1 and
    // is moved back into 0..5.
    if (i < 0)
        i += 6;
    // f is the position inside the sector. q falls and t rises across it, so each sector blends
    // the two primaries at its ends.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    float r, g, b;
    switch (i) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    // After the wrap above, only sector 0 arrives here.
    default:
        r = v, g = t, b = p;
        break;
    }
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

namespace {

constexpr int SECTOR_COUNT = 6;
// The order matches the centres table in hueSectorWeight: one sector every 60 degrees, starting
// with red at 0.
enum Sector { RED, YELLOW, GREEN, CYAN, BLUE, VIOLET };

// The two operators use different roundings of 1/30, and both are kept.
constexpr float HUESHIFT_SECTOR_SCALE = 0.033333335f;
constexpr float HUEEXPOSE_SECTOR_SCALE = 0.0333333f;

constexpr int PALETTE_COLOURS = 8;

// Adds or takes off one turn so that a hue lies in 0..360.
float wrapHue(float h)
{
    // One add or subtract is enough for inputs from -360 up to below 720. The callers' hue in
    // 0..360 plus a turn of ±180 stays inside that range.
    if (h < 0.0f)
        h += 360.0f;
    else if (h >= 360.0f)
        h -= 360.0f;
    return h;
}

float clampTo(float v, float lo, float hi)
{
    if (v < lo)
        return lo;
    return v > hi ? hi : v;
}

// Sector of a hue (lower bound in, upper bound out) and its weight, 1 at the
// sector's centre falling to 0 at its edges.
float hueSectorWeight(float h, float scale, int *sector)
{
    // Red spans the 0/360 seam, so its distance to the centre is measured from whichever side the
    // hue is on. With scale 1/30, h = 345 gives 1 - 15/30 = 0.5.
    if (h >= 330.0f || h < 30.0f) {
        *sector = RED;
        return h >= 330.0f ? 1.0f - (360.0f - h) * scale : 1.0f - h * scale;
    }
    static const float centres[SECTOR_COUNT] = {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    // The thresholds lie midway between centres. For example, h = 100 passes 90 only, so it is
    // GREEN with weight 1 - 20/30 ≈ 0.33.
    int k = YELLOW;
    if (h >= 90.0f)
        k = GREEN;
    if (h >= 150.0f)
        k = CYAN;
    if (h >= 210.0f)
        k = BLUE;
    if (h >= 270.0f)
        k = VIOLET;
    *sector = k;
    // At a sector edge the distance is 30. With a scale slightly above 1/30 the weight can come
    // out a hair below 0, which weightRoot absorbs.
    return 1.0f - std::fabs(centres[k] - h) * scale;
}

// A slider read as -1..1 (0.5 neutral).
float signedSlider(const MP_Params *params, int row)
{
    // Example: a slider at 0.75 gives 0.5, and one at 0 gives -1.
    return 2.0f * MP_getSliderValue(params, row) - 1.0f;
}

// Root of a weight that rounding may have put a hair below 0.
float weightRoot(float w)
{
    // A negative weight would make std::sqrt return NaN, which would then spread into the blend.
    return std::sqrt(w > 0.0f ? w : 0.0f);
}

// ---------------------------------------------------------------------------
// "Farbton Sättigung Belichtung"
// ---------------------------------------------------------------------------

struct HSLArgs
{
    MP_PointKernelArgs m_Base;
    float m_fHueTurn;   // degrees
    // Added to the saturation before clamping, in -1..1.
    float m_fSatOffset;
    float m_fValOffset;
};

void MP_TaskPre1_calcPixelHSL(TaskFuncParams task)
{
    // Fills rows y0..y1 of MP_temp2_table from the kernel's curve row. Both hslEffect and hslLanes
    // read that table as the luminance mask, and it reaches MP_finishPointKernel as this
    // operator's pre-task.
    MP_clearUpperVectorState();
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<HSLArgs>(task));
}

void hslEffect(const HSLArgs &a, const MP_Params *params, int, int, const uint16_t *, const float *c,
               float *e)
{
    const MP_HSV hsv = MP_rgbToHsv(c[0], c[1], c[2]);
    // Saturation is floored at 0.001, like grey pixels in MP_rgbToHsv, and never at 0.
    const float s = clampTo(hsv.s + a.m_fSatOffset, 0.001f, 1.0f);
    const float v = clampTo(hsv.v + a.m_fValOffset, 0.0f, 1.0f);
    const float h = wrapHue(hsv.h + a.m_fHueTurn);
    float turned[3];
    MP_hsvToRgb(h, s, v, MP_HueScale::Multiply, turned);
    // m is the curve value at the pixel's luminance. m = 0 leaves the pixel as it is, and m = 1
    // takes the turned colour fully.
    const float m = MP_temp2_table[MP_wrapTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2]))];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - m) + turned[i] * m;
}

// floor(x) of every lane: values from 2^23 up are whole already.
template <typename F>
[[gnu::always_inline]] inline F floorLanes(F x)
{
    // Lanes at or beyond ±2^23 are already whole and could overflow the int conversion. They
    // convert 0 instead and keep x at the return.
    const MP_IntsOf<F> small = (x < 8388608.0f) & (x > -8388608.0f);
    const F t = __builtin_convertvector(__builtin_convertvector(small ? x : F{}, MP_IntsOf<F>), F);
    // Conversion truncates toward zero, so negative fractions come out one too high. For x = -1.5,
    // t = -1 > x, and the result is -2.
    const F down = t > x ? t - 1.0f : t;
    return small ? down : x;
}

template <typename F>
[[gnu::always_inline]] inline F clampLanes(F v, float lo, float hi)
{
    return v < lo ? MP_lanesOf<F>(lo) : (v > hi ? MP_lanesOf<F>(hi) : v);
}

// The HSL effect in lanes, branch for branch the scalar MP_rgbToHsv,
// clamps, wrapHue and MP_hsvToRgb (sector position by multiplication).
template <typename F>
[[gnu::always_inline]] inline void hslLanes(const HSLArgs &a, const MP_Params *params, const uint16_t *, const F *c,
                                             F *e)
{
    const F r = c[0], g = c[1], b = c[2];
    F v = g > r ? g : r;
    v = b > v ? b : v;
    F lo = g < r ? g : r;
    lo = b < lo ? b : lo;
    F d = v - lo;
    // Like the scalar code, a zero spread becomes 0.001 so that part stays finite.
    d = d > 0.0f ? d : MP_lanesOf<F>(0.001f);
    const MP_IntsOf<F> black = v == 0.0f;
    // Black lanes divide by 1 instead of 0, so no lane produces inf or NaN. Their saturation,
    // value and hue are then forced to 0.
    const F hsvS = black ? F{} : d / (black ? MP_lanesOf<F>(1.0f) : v);
    const F hsvV = black ? F{} : v;
    const MP_IntsOf<F> redMax = r == v;
    const MP_IntsOf<F> greenMax = g == v;
    // One division serves all three cases. The numerator follows the scalar if-chain, with red
    // tested before green.
    const F part = (redMax ? g - b : (greenMax ? b - r : r - g)) / d;
    F hue = redMax ? part : (greenMax ? 2.0f + part : 4.0f + part);
    hue = 60.0f * hue;
    hue = hue < 0.0f ? hue + 360.0f : hue;
    hue = black ? F{} : hue;

    const F sat = clampLanes(hsvS + a.m_fSatOffset, 0.001f, 1.0f);
    const F val = clampLanes(hsvV + a.m_fValOffset, 0.0f, 1.0f);
    F h = hue + a.m_fHueTurn;
    // The single-turn wrap of wrapHue, per lane.
    h = h < 0.0f ? h + 360.0f : (h >= 360.0f ? h - 360.0f : h);

    const F x = h * 0.016666666f;
    const F whole = floorLanes(x);
    const F f = x - whole;
    MP_IntsOf<F> sector = MP_truncIndexLanes(whole) % 6;
    sector = sector < 0 ? sector + 6 : sector;
    const F p = val * (1.0f - sat);
    const F q = val * (1.0f - sat * f);
    const F t = val * (1.0f - sat * (1.0f - f));
    // The six-sector choice of MP_hsvToRgb, each channel from its four
    // candidates (sector 0 is what no other sector takes).
    const MP_IntsOf<F> s1 = sector == 1, s2 = sector == 2, s3 = sector == 3, s4 = sector == 4, s5 = sector == 5;
    // Per channel, this matches the switch in MP_hsvToRgb. Red, for instance, takes q in sector 1,
    // t in 4, p in 2 or 3, and v in 0 or 5.
    const F turned[3] = {
        s1 ? q : (s4 ? t : ((s2 | s3) ? p : val)),
        (s1 | s2) ? val : (s3 ? q : ((s4 | s5) ? p : t)),
        s2 ? t : (s5 ? q : ((s3 | s4) ? val : p)),
    };
    // The same luminance-indexed mask as in the scalar effect, looked up per lane.
    const F m = MP_lookUpLanes(MP_temp2_table, MP_wrapTableIndexLanes(65535.0f * MP_lumOfLanes(params, c)));
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - m) + turned[i] * m;
}

constexpr TaskFunc MP_Task_calcPixelHSL = MP_Task_pointFull<HSLArgs, hslEffect>;
// Only the Reduced task has lane versions, four and eight wide. The Full task always runs the
// scalar hslEffect.
constexpr TaskFunc MP_Task_calcPixelHSLReduced
    = MP_Task_pointReducedLanes<HSLArgs, hslEffect, MP_writeChannelRaw, hslLanes<MP_Floats4>, hslLanes<MP_Floats8>>;

// ---------------------------------------------------------------------------
// "Farbtöne anpassen": each sector turned by its own angle, on squared channels
// ---------------------------------------------------------------------------

struct HueShiftArgs
{
    MP_PointKernelArgs m_Base;
    // One turn per Sector entry, -180..180 from the sliders.
    float m_fTurn[SECTOR_COUNT]; // degrees
};

void MP_TaskPre2_calcPixelHueShift(TaskFuncParams task)
{
    MP_clearUpperVectorState();
    // Tables over 0..65535: x^0.1 shapes the weight by saturation, x^0.6 and x^0.8 shape the
    // sector weights, and the root undoes the squaring of the channels. For example, x = 0.5 gives
    // 0.933, 0.660, 0.871 and 0.707.
    for (int i = task.y0; i < task.y1; ++i) {
        const float x = (float)i * MP_INV65535;
        MP_temp_table[i] = powf(x, 0.1f);
        MP_temp2_table[i] = powf(x, 0.6f);
        MP_temp3_table[i] = powf(x, 0.8f);
        MP_temp4_table[i] = std::sqrt(x);
    }
}

// The sector weight shaped per sector: green w^0.8, cyan and violet w^0.6,
// blue the root, red and yellow as they are.
float hueShiftWeight(int sector, float w)
{
    // Blue uses std::sqrt directly through weightRoot; the table sectors go through
    // MP_clampTableIndex.
    switch (sector) {
    case GREEN:
        return MP_temp3_table[MP_clampTableIndex(65535.0f * w)];
    case CYAN:
    case VIOLET:
        return MP_temp2_table[MP_clampTableIndex(65535.0f * w)];
    case BLUE:
        return weightRoot(w);
    default:
        return w;
    }
}

void hueShiftEffect(const HueShiftArgs &a, const MP_Params *, int, int, const uint16_t *, const float *c,
                    float *e)
{
    // The hue is taken from squared channels, so c = (0.5, 0.2, 0.1) is read as (0.25, 0.04,
    // 0.01). The result is brought back through the root table below.
    const MP_HSV hsv = MP_rgbToHsv(c[0] * c[0], c[1] * c[1], c[2] * c[2]);
    int sector = RED;
    // Only the pixel's own sector turns it. The weight fades that turn toward the sector edges
    // instead of mixing in the neighbouring sector's angle.
    float w = hueSectorWeight(hsv.h, HUESHIFT_SECTOR_SCALE, &sector);
    w = hueShiftWeight(sector, w);
    const float h = wrapHue(hsv.h + a.m_fTurn[sector]);
    float s = hsv.s;
    int index;
    // Saturation is kept in 0.001..1 for the colour rebuild, and its table index is chosen to
    // match. For s < 0.001, index 65 corresponds to 65535 × 0.001 truncated.
    if (s > 1.0f) {
        s = 1.0f;
        index = 65535;
    } else if (s < 0.001f) {
        s = 0.001f;
        index = 65;
    } else {
        index = MP_clampTableIndex(65535.0f * s);
    }
    // Weak colours turn less: s = 0.5 multiplies the weight by 0.5^0.1 ≈ 0.933.
    w = w * MP_temp_table[index];
    float squared[3];
    MP_hsvToRgb(h, s, hsv.v, MP_HueScale::Multiply, squared);
    for (int i = 0; i < 3; ++i) {
        // The rebuilt channels are still squared, so the root table returns them to the input's
        // scale before blending.
        const float turned = MP_temp4_table[MP_clampTableIndex(65535.0f * squared[i])];
        e[i] = c[i] * (1.0f - w) + turned * w;
    }
}

constexpr TaskFunc MP_Task_calcPixelHueShift = MP_Task_pointFull<HueShiftArgs, hueShiftEffect>;
constexpr TaskFunc MP_Task_calcPixelHueShiftReduced
    = MP_Task_pointReduced<HueShiftArgs, hueShiftEffect, MP_writeChannelRaw>;

// ---------------------------------------------------------------------------
// "Farbtöne belichten": each sector brightened or darkened
// ---------------------------------------------------------------------------

struct HueExposeArgs
{
    MP_PointKernelArgs m_Base;
    // One exposure per Sector entry, from signedSlider.
    float m_fExposure[SECTOR_COUNT]; // -1..1
};

// Each channel scaled by k, limited to 0..1. Even at neutral sliders the
// picture darkens slightly by lum / (lum + 0.001).
void hueExposeEffect(const HueExposeArgs &a, const MP_Params *params, int, int, const uint16_t *,
                     const float *c, float *e)
{
    // Luminance comes from the original channels, but the hue and saturation come from the squared
    // channels, as in the hue shift.
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const MP_HSV hsv = MP_rgbToHsv(c[0] * c[0], c[1] * c[1], c[2] * c[2]);
    int sector = RED;
    const float w = hueSectorWeight(hsv.h, HUEEXPOSE_SECTOR_SCALE, &sector);
    // Example: at a sector centre (w = 1) with s = 1 and exposure 0.5, k = 1.5 × lum / (lum +
    // 0.001).
    const float k = (1.0f + weightRoot(w) * hsv.s * a.m_fExposure[sector]) * lum / (lum + 0.001f);
    for (int i = 0; i < 3; ++i)
        e[i] = clampTo(c[i] * k, 0.0f, 1.0f);
}

constexpr TaskFunc MP_Task_calcPixelHueExpose = MP_Task_pointFull<HueExposeArgs, hueExposeEffect>;
constexpr TaskFunc MP_Task_calcPixelHueExposeReduced
    = MP_Task_pointReduced<HueExposeArgs, hueExposeEffect, MP_writeChannel>;

// ---------------------------------------------------------------------------
// "Farbpalette": saturation raised or lowered near eight reference colours
// ---------------------------------------------------------------------------

struct PaletteArgs
{
    MP_PointKernelArgs m_Base;
    float m_fGain[PALETTE_COLOURS]; // -1..1
    // Filled by the entry from s_PaletteColours, once per call.
    MP_float3 m_Reference[PALETTE_COLOURS];
};

// Channels use 0.01 rather than 0, and these values are not normalised.
const MP_float3 s_PaletteColours[PALETTE_COLOURS] = {
    {1.0f, 0.01f, 0.01f}, // "Rot"
    {1.0f, 0.5f, 0.01f},  // "Orange"
    {1.0f, 1.0f, 0.01f},  // "Gelb"
    {0.01f, 1.0f, 0.01f}, // "Grün"
    {0.01f, 1.0f, 1.0f},  // "Himmelblau"
    {0.01f, 0.01f, 1.0f}, // "Königsblau"
    {1.0f, 0.01f, 1.0f},  // "Lila"
    {1.0f, 0.05f, 0.5f},  // "Magenta"
};
// Higher exponents make a colour's influence fall off faster as the pixel moves away from it.
const float s_PaletteExponents[PALETTE_COLOURS] = {4.0f, 12.0f, 12.0f, 3.0f, 7.0f, 2.0f, 12.0f, 12.0f};

void paletteEffect(const PaletteArgs &a, const MP_Params *, int, int, const uint16_t *, const float *c,
                   float *e)
{
    // The 0.001 offset keeps black from giving a zero-length vector; black becomes the grey
    // direction (1, 1, 1)/√3.
    const float u[3] = {c[0] + 0.001f, c[1] + 0.001f, c[2] + 0.001f};
    const float inv = 1.0f / std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float n[3] = {u[0] * inv, u[1] * inv, u[2] * inv};
    float gain = 0.0f;
    for (int k = 0; k < PALETTE_COLOURS; ++k) {
        const MP_float3 &r = a.m_Reference[k];
        // The sum of absolute differences is scaled by about a third, so an identical direction
        // gives 1.
        const float similarity
            = 1.0f - 0.3333f * (std::fabs(n[0] - r.x) + std::fabs(n[1] - r.y) + std::fabs(n[2] - r.z));
        // All eight contributions add up, so neighbouring colours can push the total gain beyond
        // ±1.
        gain += a.m_fGain[k] * powf(similarity, s_PaletteExponents[k]);
    }
    const MP_HSV hsv = MP_rgbToHsv(c[0], c[1], c[2]);
    // The change scales with √s, so grey pixels barely move. Example: s = 0.25 and gain 0.4 give
    // 0.25 + 0.5 × 0.4 = 0.45.
    const float s = clampTo(hsv.s + std::sqrt(hsv.s) * gain, 0.001f, 1.0f);
    // Hue and value stay as they were, and the result is written straight into e with no mask
    // blend.
    MP_hsvToRgb(hsv.h, s, hsv.v, MP_HueScale::Divide, e);
}

constexpr TaskFunc MP_Task_calcPixelColorPalette = MP_Task_pointFull<PaletteArgs, paletteEffect>;
constexpr TaskFunc MP_Task_calcPixelColorPaletteReduced
    = MP_Task_pointReduced<PaletteArgs, paletteEffect, MP_writeChannelRaw>;

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelHSL(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                        int32_t, MP_Params *params)
{
    // Zero-initialised args. A failed begin returns -1 before any slider is read.
    HSLArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelHSL>(), width, height, source, dest,
                             params))
        return -1;
    // Example: slider 0.5 gives no turn, and 0 and 1 give -180 and +180 degrees.
    a.m_fHueTurn = 360.0f * (MP_getSliderValue(params, 0) - 0.5f);
    a.m_fSatOffset = signedSlider(params, 1);
    a.m_fValOffset = signedSlider(params, 2);
    // The pre-task fills the mask table that the pixel tasks read.
    return MP_finishPointKernel(a, params, {MP_TaskPre1_calcPixelHSL}, MP_Task_calcPixelHSL,
                                MP_Task_calcPixelHSLReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelHueShift(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t, int32_t, MP_Params *params)
{
    HueShiftArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelHueShift>(), width, height, source,
                             dest, params))
        return -1;
    for (int k = 0; k < SECTOR_COUNT; ++k)
        a.m_fTurn[k] = 360.0f * MP_getSliderValue(params, k) - 180.0f;
    return MP_finishPointKernel(a, params, {MP_TaskPre2_calcPixelHueShift},
                                MP_Task_calcPixelHueShift, MP_Task_calcPixelHueShiftReduced,
                                MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelHueExpose(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t, int32_t, MP_Params *params)
{
    HueExposeArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelHueExpose>(), width, height, source,
                             dest, params))
        return -1;
    for (int k = 0; k < SECTOR_COUNT; ++k)
        a.m_fExposure[k] = signedSlider(params, k);
    // No tables are needed here, so the pre-task list is empty.
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelHueExpose,
                                MP_Task_calcPixelHueExposeReduced, MP_ProgressEvery::EighthBlock);
}

int32_t MP_calcPixelColorPalette(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t, int32_t, MP_Params *params)
{
    PaletteArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelColorPalette>(), width, height, source,
                             dest, params))
        return -1;
    for (int k = 0; k < PALETTE_COLOURS; ++k) {
        a.m_fGain[k] = signedSlider(params, k);
        // The references go through MP_normalize here, once per call, so the per-pixel loop
        // compares n with them directly.
        a.m_Reference[k] = MP_normalize(s_PaletteColours[k]);
    }
    return MP_finishPointKernel(a, params, {}, MP_Task_calcPixelColorPalette,
                                MP_Task_calcPixelColorPaletteReduced,
                                MP_ProgressEvery::FourthBlock);
}

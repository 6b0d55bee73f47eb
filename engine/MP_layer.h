#pragma once
// Layer blending: how an operator's result (the effect colour) is laid over the
// colour the pixel had before the operator, by blend mode and opacity.
//
// Called once per pixel by every full worker, so the per-pixel functions are
// inline. Colours are three floats (red, green, blue); the output may alias
// either input.

#include <cmath>

constexpr int MP_LAYER_MODE_COUNT = 32; // modes 0..31 are offered; 32 and up act as 0
constexpr float MP_LAYER_EPSILON = 0.001f;

// Translation key of each blend mode's combo entry, indexed by mode number.
extern const char *const MP_LayerModeLabels[MP_LAYER_MODE_COUNT];
// The order in which the dock's combo box lists the modes (entry -> mode).
extern const int MP_LayerModeComboOrder[MP_LAYER_MODE_COUNT];

// Combo entry that shows the given mode; -1 for a mode that is not offered.
int MP_LayerModeToComboIndex(int mode);

// One channel of the blend of modes 1..31 (anything else gives the effect
// channel). a: input channel, b: effect channel, q: the brightness of the effect
// colour that modes 28..30 need (see MP_calcLayerMethod).
inline float MP_calcLayerChannel(int mode, float a, float b, float q)
{
    const float eps = MP_LAYER_EPSILON;
    switch (mode) {
    case 1:
        return a > b ? a : b;
    case 2:
        return a < b ? a : b;
    case 3:
        return a * b;
    case 4:
        return (a + b) * 0.5f;
    case 5:
        return std::sqrt(a * b * (a + b) * 0.5f);
    case 6:
        return a + (b - a) * 2.0f;
    case 7:
        return std::fabs(b - a);
    case 8:
        return 1.0f - std::fabs(1.0f - b - a);
    case 9:
        return 1.0f - (1.0f - a) * (1.0f - b);
    case 10:
        return a + b - 2.0f * a * b;
    case 11:
        return a < b ? a * a / (b + eps) : b * b / (a + eps);
    case 12: {
        const float s = b > 0.0f ? b : 0.0f;
        if (a <= 0.5f)
            return s + (2.0f * a - 1.0f) * (s - s * s);
        return s + (2.0f * a - 1.0f) * (std::sqrt(s) - s);
    }
    case 13:
        return a <= 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b);
    case 14:
        return b / (1.0f - a + eps);
    case 15:
        return 1.0f - (1.0f - b) / (a + eps);
    case 16:
        return a + b;
    case 17:
        return a + b - 1.0f;
    case 18:
        return b + 2.0f * a - 1.0f;
    case 19:
    case 21: {
        const float v = a <= 0.5f ? 1.0f - (1.0f - b) / (2.0f * a + eps)
                                  : b / (2.0f * (1.0f - a) + eps);
        if (mode == 19)
            return v;
        return v < 0.5f ? 0.0f : 1.0f;
    }
    case 20: {
        const float lo = 2.0f * a - 1.0f;
        const float hi = 2.0f * a;
        if (b < lo)
            return lo;
        if (b > hi)
            return hi;
        return b;
    }
    case 22:
        return b * b / (1.0f - a + eps);
    case 23: {
        const float inv = 1.0f - b;
        return a * a / ((inv > 0.0f ? inv : 0.0f) + eps);
    }
    case 24:
        return (a < b ? a : b) - (a > b ? a : b) + 1.0f;
    case 25:
        return b / (a + eps);
    case 26:
        return std::sqrt(a * a * a + b * b * b);
    case 27:
        return std::sqrt(0.5f * (a * a + b * b));
    case 28:
        return b - 0.5f * (q - a);
    case 29:
        return b + 0.5f * (q - a);
    case 30:
        // A not-a-number brightness takes the second branch.
        return q < 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b);
    case 31:
        return (1.0f - b) * b + a;
    default:
        return b;
    }
}

// The blend of one colour, not limited. Modes 28 and 29 weigh the effect's
// brightness by 0.333, mode 30 by 0.33333 (not 1/3).
inline void MP_calcLayerMethod(int mode, const float *c0, const float *ce, float *out)
{
    float q = 0.0f;
    if (mode == 28 || mode == 29)
        q = (ce[0] + ce[1] + ce[2]) * 0.333f;
    else if (mode == 30)
        q = (ce[0] + ce[1] + ce[2]) * 0.33333f;
    const float r = MP_calcLayerChannel(mode, c0[0], ce[0], q);
    const float g = MP_calcLayerChannel(mode, c0[1], ce[1], q);
    const float b = MP_calcLayerChannel(mode, c0[2], ce[2], q);
    out[0] = r;
    out[1] = g;
    out[2] = b;
}

// Limits to 0..1; a not-a-number (a square root of a negative blend) becomes 0,
// so that the result can always be written back as a 16-bit value.
inline float MP_limitLayerChannel(float v)
{
    v = v > 0.0f ? v : 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// The blended colour of mode (0 or negative: the effect itself) mixed with the
// input colour by opacity (below 1 only), each channel limited to 0..1.
inline void MP_calcLayerMethodOpacity(int mode, const float *c0, const float *ce, float opacity,
                                      float *out)
{
    float r[3];
    if (mode > 0) {
        MP_calcLayerMethod(mode, c0, ce, r);
    } else {
        r[0] = ce[0];
        r[1] = ce[1];
        r[2] = ce[2];
    }
    if (opacity < 1.0f) {
        const float rest = 1.0f - opacity;
        for (int i = 0; i < 3; ++i)
            r[i] = r[i] * opacity + c0[i] * rest;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = MP_limitLayerChannel(r[i]);
}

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
__attribute__((always_inline)) inline float MP_calcLayerChannel(int mode, float a, float b, float q)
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

// Applies the formula of one constant mode to the three channels, so that the
// mode is chosen once per pixel rather than once per channel.
template <int Mode>
inline void MP_calcLayerChannels(const float *c0, const float *ce, float q, float *out)
{
    const float r = MP_calcLayerChannel(Mode, c0[0], ce[0], q);
    const float g = MP_calcLayerChannel(Mode, c0[1], ce[1], q);
    const float b = MP_calcLayerChannel(Mode, c0[2], ce[2], q);
    out[0] = r;
    out[1] = g;
    out[2] = b;
}

// The blend of one colour, not limited. Modes 28 and 29 weigh the effect's
// brightness by 0.333, mode 30 by 0.33333 (not 1/3).
inline void MP_calcLayerMethod(int mode, const float *c0, const float *ce, float *out)
{
    const float sum = ce[0] + ce[1] + ce[2];
    switch (mode) {
    case 1: MP_calcLayerChannels<1>(c0, ce, 0.0f, out); return;
    case 2: MP_calcLayerChannels<2>(c0, ce, 0.0f, out); return;
    case 3: MP_calcLayerChannels<3>(c0, ce, 0.0f, out); return;
    case 4: MP_calcLayerChannels<4>(c0, ce, 0.0f, out); return;
    case 5: MP_calcLayerChannels<5>(c0, ce, 0.0f, out); return;
    case 6: MP_calcLayerChannels<6>(c0, ce, 0.0f, out); return;
    case 7: MP_calcLayerChannels<7>(c0, ce, 0.0f, out); return;
    case 8: MP_calcLayerChannels<8>(c0, ce, 0.0f, out); return;
    case 9: MP_calcLayerChannels<9>(c0, ce, 0.0f, out); return;
    case 10: MP_calcLayerChannels<10>(c0, ce, 0.0f, out); return;
    case 11: MP_calcLayerChannels<11>(c0, ce, 0.0f, out); return;
    case 12: MP_calcLayerChannels<12>(c0, ce, 0.0f, out); return;
    case 13: MP_calcLayerChannels<13>(c0, ce, 0.0f, out); return;
    case 14: MP_calcLayerChannels<14>(c0, ce, 0.0f, out); return;
    case 15: MP_calcLayerChannels<15>(c0, ce, 0.0f, out); return;
    case 16: MP_calcLayerChannels<16>(c0, ce, 0.0f, out); return;
    case 17: MP_calcLayerChannels<17>(c0, ce, 0.0f, out); return;
    case 18: MP_calcLayerChannels<18>(c0, ce, 0.0f, out); return;
    case 19: MP_calcLayerChannels<19>(c0, ce, 0.0f, out); return;
    case 20: MP_calcLayerChannels<20>(c0, ce, 0.0f, out); return;
    case 21: MP_calcLayerChannels<21>(c0, ce, 0.0f, out); return;
    case 22: MP_calcLayerChannels<22>(c0, ce, 0.0f, out); return;
    case 23: MP_calcLayerChannels<23>(c0, ce, 0.0f, out); return;
    case 24: MP_calcLayerChannels<24>(c0, ce, 0.0f, out); return;
    case 25: MP_calcLayerChannels<25>(c0, ce, 0.0f, out); return;
    case 26: MP_calcLayerChannels<26>(c0, ce, 0.0f, out); return;
    case 27: MP_calcLayerChannels<27>(c0, ce, 0.0f, out); return;
    case 28: MP_calcLayerChannels<28>(c0, ce, sum * 0.333f, out); return;
    case 29: MP_calcLayerChannels<29>(c0, ce, sum * 0.333f, out); return;
    case 30: MP_calcLayerChannels<30>(c0, ce, sum * 0.33333f, out); return;
    case 31: MP_calcLayerChannels<31>(c0, ce, 0.0f, out); return;
    default: MP_calcLayerChannels<0>(c0, ce, 0.0f, out); return;
    }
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

// Pictures laid over the whole picture: film frames, vignettes, toning
// colours, light, second pictures for the double exposure and projection
// surfaces.

#include "textures.h"

#include <array>
#include <functional>

namespace textures {

using namespace texturekit;

namespace {

struct Rgb
{
    double r = 0.0, g = 0.0, b = 0.0;
};

Rgb operator+(const Rgb &a, const Rgb &b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(const Rgb &a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb mixRgb(const Rgb &a, const Rgb &b, double t) { return a * (1.0 - t) + b * t; }

// Hue in turns, saturation and value 0..1.
Rgb hsv(double h, double s, double v)
{
    h = (h - std::floor(h)) * 6.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// Fills a texture from a colour function over 0..1 coordinates.
template <typename F>
Texture paint(int width, int height, F colour)
{
    Texture t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour((x + 0.5) / width, (y + 0.5) / height);
            t.set(x, y, c.r, c.g, c.b);
        }
    return t;
}

double gauss(double d2, double radius)
{
    return std::exp(-d2 / (radius * radius));
}

// Signed distance to a rectangle with rounded corners around (0, 0): half
// sizes hx, hy and corner radius rc; negative inside.
double roundedBox(double x, double y, double hx, double hy, double rc)
{
    const double qx = std::fabs(x) - (hx - rc);
    const double qy = std::fabs(y) - (hy - rc);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - rc;
}

} // namespace

// ---------------------------------------------------------------------------
// Film frames
// ---------------------------------------------------------------------------

namespace {

constexpr int kFrameWidth = 384;
constexpr int kFrameHeight = 256;

enum class ESprockets { None, TopBottom, Left, LeftRight };
enum class EEdge { None, Left, Right, Top, Bottom, All };

struct FrameStyle
{
    double sides;       // left and right border, share of the width
    double ends;        // top and bottom border, share of the height
    double corner;      // corner radius of the window, texels
    bool oval;          // an oval window instead of a rectangle
    ESprockets sprockets;
    double rough;       // irregular edge of the window, texels
    double soft;        // half width of the window's edge, texels
    double frameTone;   // brightness of the film base
    double vignette;    // darkening of the window's corners
    int scratches;      // scratches and specks in the window
    Rgb tint;           // colour of the window
    EEdge castEdge;     // a colour cast creeping in from this edge
    Rgb cast;
    bool innerLine;     // a thin line inside the window's edge
};

const Rgb kNeutral{1.0, 1.0, 1.0};
const Rgb kWarm{1.0, 0.95, 0.86};
const Rgb kSepia{1.0, 0.88, 0.7};
const Rgb kCool{0.88, 0.95, 1.0};
const Rgb kLeak{1.0, 0.62, 0.4};

const FrameStyle kFrames[24] = {
    // sides ends corner oval sprockets rough soft tone vign scr tint castEdge cast inner
    {0.03, 0.17, 3, false, ESprockets::TopBottom, 0.0, 0.8, 0.04, 0.1, 2, kNeutral, EEdge::None, kNeutral, false},
    {0.03, 0.17, 3, false, ESprockets::TopBottom, 0.5, 0.8, 0.12, 0.15, 5, kWarm, EEdge::None, kNeutral, false},
    {0.07, 0.1, 8, false, ESprockets::None, 0.0, 1.5, 0.02, 0.2, 0, kNeutral, EEdge::None, kNeutral, false},
    {0.06, 0.08, 0, false, ESprockets::None, 4.0, 1.0, 0.0, 0.1, 3, kNeutral, EEdge::None, kNeutral, false},
    {0.05, 0.05, 2, false, ESprockets::None, 1.5, 1.0, 0.03, 0.15, 2, kNeutral, EEdge::None, kNeutral, true},
    {0.12, 0.05, 16, false, ESprockets::Left, 0.5, 1.5, 0.05, 0.35, 8, kWarm, EEdge::None, kNeutral, false},
    {0.04, 0.05, 24, false, ESprockets::None, 1.0, 2.0, 0.3, 0.4, 6, kSepia, EEdge::None, kNeutral, false},
    {0.015, 0.02, 0, false, ESprockets::None, 0.0, 0.6, 0.0, 0.0, 0, kNeutral, EEdge::None, kNeutral, false},
    {0.1, 0.12, 4, false, ESprockets::None, 0.0, 6.0, 0.0, 0.25, 0, kNeutral, EEdge::None, kNeutral, false},
    {0.0, 0.13, 0, false, ESprockets::None, 0.0, 0.8, 0.0, 0.0, 0, kNeutral, EEdge::None, kNeutral, false},
    {0.05, 0.07, 2, false, ESprockets::None, 8.0, 2.0, 0.05, 0.3, 10, kNeutral, EEdge::None, kNeutral, false},
    {0.02, 0.03, 50, false, ESprockets::None, 0.0, 10.0, 0.0, 0.6, 0, kWarm, EEdge::None, kNeutral, false},
    {0.03, 0.17, 3, false, ESprockets::TopBottom, 0.0, 0.8, 0.04, 0.1, 2, kNeutral, EEdge::Left, kLeak, false},
    {0.03, 0.17, 3, false, ESprockets::TopBottom, 0.3, 0.8, 0.04, 0.1, 4, kCool, EEdge::Right, kLeak, false},
    {0.08, 0.1, 20, false, ESprockets::None, 0.0, 1.2, 0.15, 0.2, 0, kNeutral, EEdge::None, kNeutral, true},
    {0.13, 0.03, 6, false, ESprockets::LeftRight, 0.3, 1.0, 0.03, 0.3, 6, kNeutral, EEdge::None, kNeutral, false},
    {0.1, 0.1, 0, true, ESprockets::None, 0.0, 3.0, 0.12, 0.5, 3, kSepia, EEdge::None, kNeutral, false},
    {0.02, 0.03, 2, false, ESprockets::None, 0.5, 0.8, 0.02, 0.15, 24, kNeutral, EEdge::None, kNeutral, false},
    {0.04, 0.05, 4, false, ESprockets::None, 3.0, 1.5, 0.1, 0.35, 8, {1.0, 0.82, 0.6}, EEdge::None, kNeutral, false},
    {0.05, 0.06, 0, false, ESprockets::None, 6.0, 2.5, 0.05, 0.2, 2, {0.78, 0.88, 1.0}, EEdge::None, kNeutral, false},
    {0.03, 0.17, 3, false, ESprockets::TopBottom, 0.0, 0.8, 0.2, 0.1, 3, kWarm, EEdge::Bottom, {1.0, 0.5, 0.35}, false},
    {0.05, 0.06, 6, false, ESprockets::None, 5.0, 4.0, 0.08, 0.45, 5, kWarm, EEdge::All, {0.85, 0.55, 0.3}, false},
    {0.06, 0.08, 10, false, ESprockets::None, 0.0, 1.0, 0.02, 0.1, 0, kNeutral, EEdge::None, kNeutral, true},
    {0.02, 0.13, 0, false, ESprockets::None, 1.0, 1.0, 0.0, 0.5, 12, kCool, EEdge::Top, {0.6, 0.75, 1.0}, false},
};

// Distance (texels) from the window's edge, negative inside.
double windowDistance(const FrameStyle &s, double x, double y, uint32_t seed)
{
    const double hx = kFrameWidth * (0.5 - s.sides);
    const double hy = kFrameHeight * (0.5 - s.ends);
    const double cx = x - kFrameWidth * 0.5;
    const double cy = y - kFrameHeight * 0.5;
    double d = s.oval ? (std::hypot(cx / hx, cy / hy) - 1.0) * std::min(hx, hy)
                      : roundedBox(cx, cy, hx, hy, std::min(s.corner, std::min(hx, hy)));
    if (s.rough > 0.0) {
        const double u = x / kFrameWidth;
        const double v = y / kFrameHeight;
        d += s.rough * (2.0 * tileFbm(u, v, 12, 3, seed) - 1.0);
    }
    return d;
}

// Sprocket holes in the film base: light passes through them.
bool inSprocketHole(const FrameStyle &s, double x, double y)
{
    const double pitch = kFrameHeight * 0.19;
    auto holeAcross = [&](double along, double across, double centre, double length, double width) {
        const double local = std::fmod(along + pitch * 0.25, pitch) - pitch * 0.5;
        return roundedBox(local, across - centre, length * 0.5, width * 0.5, 2.0) < 0.0;
    };
    const double endBand = kFrameHeight * s.ends;
    const double sideBand = kFrameWidth * s.sides;
    switch (s.sprockets) {
    case ESprockets::TopBottom:
        return holeAcross(x, y, endBand * 0.5, pitch * 0.5, endBand * 0.45)
            || holeAcross(x, y, kFrameHeight - endBand * 0.5, pitch * 0.5, endBand * 0.45);
    case ESprockets::Left:
        return holeAcross(y, x, sideBand * 0.45, kFrameHeight * 0.12, sideBand * 0.5);
    case ESprockets::LeftRight:
        return holeAcross(y, x, sideBand * 0.5, kFrameHeight * 0.08, sideBand * 0.4)
            || holeAcross(y, x, kFrameWidth - sideBand * 0.5, kFrameHeight * 0.08, sideBand * 0.4);
    case ESprockets::None:
        break;
    }
    return false;
}

double edgeCast(const FrameStyle &s, double u, double v)
{
    double distance = 1.0;
    switch (s.castEdge) {
    case EEdge::None: return 0.0;
    case EEdge::Left: distance = u; break;
    case EEdge::Right: distance = 1.0 - u; break;
    case EEdge::Top: distance = v; break;
    case EEdge::Bottom: distance = 1.0 - v; break;
    case EEdge::All: distance = std::min(std::min(u, 1.0 - u), std::min(v, 1.0 - v)) * 2.0; break;
    }
    return 0.75 * std::exp(-distance / 0.22);
}

// Scratches run along the film; specks are small dark spots.
double damage(const FrameStyle &s, double x, double y, uint32_t seed)
{
    double keep = 1.0;
    for (int i = 0; i < s.scratches; ++i) {
        const double along = hashUnit(i, 1, seed);
        if (i % 3 == 2) { // a speck
            const double sx = hashUnit(i, 2, seed) * kFrameWidth;
            const double sy = hashUnit(i, 3, seed) * kFrameHeight;
            keep *= 1.0 - 0.6 * gauss((x - sx) * (x - sx) + (y - sy) * (y - sy), 1.0 + 1.5 * along);
            continue;
        }
        const double lineX = along * kFrameWidth + 6.0 * std::sin(y / kFrameHeight * kPi * (1.0 + 2.0 * along));
        const double top = hashUnit(i, 4, seed) * kFrameHeight * 0.5;
        const double bottom = top + (0.3 + 0.7 * hashUnit(i, 5, seed)) * kFrameHeight;
        if (y >= top && y <= bottom)
            keep *= 1.0 - 0.35 * gauss((x - lineX) * (x - lineX), 0.7);
    }
    return keep;
}

} // namespace

// A film frame, multiplied over the picture: white where the picture shows,
// the dark film base with its sprocket holes around it, and the wear of old
// film (rough edges, scratches, colour casts).
Texture makeFilmFrame(int variant)
{
    const FrameStyle &s = kFrames[variant % 24];
    const uint32_t seed = 5000u + 13u * variant;
    return paint(kFrameWidth, kFrameHeight, [&](double u, double v) {
        const double x = u * kFrameWidth;
        const double y = v * kFrameHeight;
        const double d = windowDistance(s, x, y, seed);
        const double window = 1.0 - smoothstep(-s.soft, s.soft, d);
        // The film base: dark, faintly mottled; the holes let light through.
        double base = s.frameTone * (0.8 + 0.4 * tileNoise(u, v, 24, 16, seed + 1u));
        if (inSprocketHole(s, x, y))
            base = 0.78;
        const double r = std::hypot(2.0 * u - 1.0, 2.0 * v - 1.0) / std::sqrt(2.0);
        double light = (1.0 - s.vignette * smoothstep(0.45, 1.0, r)) * damage(s, x, y, seed + 2u);
        if (s.innerLine)
            light *= 1.0 - 0.7 * gauss((d + 7.0) * (d + 7.0), 0.9);
        const Rgb picture = mixRgb(s.tint, {s.tint.r * s.cast.r, s.tint.g * s.cast.g, s.tint.b * s.cast.b},
                                   edgeCast(s, u, v))
                          * light;
        return mixRgb({base, base, base}, picture, window);
    });
}

// ---------------------------------------------------------------------------
// Vignettes
// ---------------------------------------------------------------------------

namespace {

constexpr int kVignetteSize = 128;

// Vignette variant at picture coordinates x, y (-1 .. 1 across the picture
// when the window is centred; the texture reaches to 1.33): 1 leaves the
// picture, 0 gives the full effect.
double vignette(int variant, double x, double y)
{
    const double r = std::hypot(x, y);
    switch (variant) {
    case 0: return 1.0 - 0.8 * smoothstep(0.35, 1.35, r);                     // classic
    case 1: return 1.0 - 0.6 * smoothstep(0.55, 1.6, r);                      // wide and soft
    case 2: return 1.0 - 0.95 * smoothstep(0.2, 1.1, r);                      // strong
    case 3: return 1.0 - smoothstep(0.82, 0.98, r);                           // porthole
    case 4: return 1.0 - 0.85 * smoothstep(0.6, 1.25, std::pow(std::pow(x, 4) + std::pow(y, 4), 0.25)); // rounded box
    case 5: return 1.0 - 0.75 * smoothstep(0.1, -1.3, y);                     // dark sky
    case 6: return 1.0 - 0.75 * smoothstep(-0.1, 1.3, y);                     // dark ground
    case 7: return 1.0 - 0.8 * smoothstep(0.45, 1.3, std::fabs(x));           // dark sides
    case 8: return 1.0 - 0.9 * smoothstep(0.6, 0.95, std::fabs(y));           // cinema bars
    case 9: return 1.0 - 0.8 * smoothstep(1.2, 2.6, std::hypot(x - 1.0, y - 1.0)); // dark upper left
    case 10: { // binoculars
        const double d = std::min(std::hypot((x + 0.38) * 1.5, y), std::hypot((x - 0.38) * 1.5, y));
        return 1.0 - smoothstep(0.9, 1.02, d);
    }
    case 11: { // keyhole
        const double round = std::hypot(0.7 * x, (0.7 * y + 0.3) * 1.4);
        const double slot = std::max(std::fabs(0.7 * x) * 2.8 + 0.2 * (0.7 * y - 0.2), std::fabs(0.7 * y - 0.35) * 1.6);
        return 1.0 - smoothstep(0.55, 0.62, std::min(round, slot));
    }
    case 12: return 1.0 - smoothstep(1.25, 1.4, std::max(std::hypot(x + 0.55, y * 1.6), std::hypot(x - 0.55, y * 1.6))); // cat's eye
    case 13: { // irregular
        const double a = std::atan2(y, x);
        const double wobble = 0.12 * std::sin(3.0 * a + 1.0) + 0.08 * std::sin(7.0 * a + 2.0);
        return 1.0 - 0.9 * smoothstep(0.55 + wobble, 1.2 + wobble, r);
    }
    case 14: return 1.0 - 0.85 * smoothstep(0.2, 1.2, std::hypot(x, y + 0.35)); // light in the upper third
    case 15: return 1.0 - 0.8 * smoothstep(0.4, 1.3, std::hypot(x * 0.75, y * 1.3)); // wide ellipse
    case 16: return 1.0 - 0.8 * smoothstep(0.4, 1.3, std::hypot(x * 1.3, y * 0.75)); // tall ellipse
    case 17: { // hexagon
        double g = 0.0;
        for (int k = 0; k < 6; ++k)
            g = std::max(g, x * std::cos(k * kPi / 3) + y * std::sin(k * kPi / 3));
        return 1.0 - smoothstep(0.8, 0.9, g);
    }
    case 18: { // rough frame
        const double box = std::max(std::fabs(x), std::fabs(y));
        const double n = tileFbm(x * 0.375 + 0.5, y * 0.375 + 0.5, 8, 3, 5600u);
        return 1.0 - smoothstep(0.82, 0.9, box + 0.15 * (n - 0.5));
    }
    case 19: return 1.0 - 0.9 * smoothstep(0.7, 0.85, std::max(std::fabs(x), std::fabs(y))); // window
    default: return 0.35 + 0.65 * (1.0 - smoothstep(0.25, 0.45, r));           // spot
    }
}

} // namespace

// A vignette, read in green (red and blue repeat it): the picture covers
// the middle three quarters of the texture.
Texture makeVignette(int variant)
{
    return paint(kVignetteSize, kVignetteSize, [&](double u, double v) {
        const double x = (u - 0.125) / 0.75 * 2.0 - 1.0;
        const double y = (v - 0.125) / 0.75 * 2.0 - 1.0;
        const double e = std::clamp(vignette(variant, x, y), 0.0, 1.0);
        return Rgb{e, e, e};
    });
}

// ---------------------------------------------------------------------------
// Toning colours
// ---------------------------------------------------------------------------

namespace {

constexpr int kToningSize = 128;

Rgb rgb(double r, double g, double b) { return {r, g, b}; }

// Toning variant at u, v: only hue and saturation count, so every colour
// is kept bright.
Rgb toning(int variant, double u, double v)
{
    const double noise = tileFbm(u, v, 4, 3, 5700u + variant);
    const double x = 2.0 * u - 1.0;
    const double y = 2.0 * v - 1.0;
    const double r = std::hypot(x, y) / std::sqrt(2.0);
    static const Rgb flat[8] = {rgb(0.9, 0.75, 0.55), rgb(0.78, 0.72, 0.88), rgb(0.38, 0.58, 0.95), rgb(1.0, 0.8, 0.35),
                                rgb(0.95, 0.56, 0.36), rgb(0.42, 0.86, 0.6), rgb(1.0, 0.6, 0.7), rgb(0.32, 0.8, 0.85)};
    if (variant < 8)
        return flat[variant] * (0.92 + 0.08 * noise);
    switch (variant) {
    case 8: return mixRgb(rgb(0.45, 0.65, 1.0), rgb(1.0, 0.7, 0.4), v);                 // cool sky, warm ground
    case 9: return mixRgb(rgb(1.0, 0.6, 0.3), rgb(0.25, 0.75, 0.8), 0.5 * (u + v));      // orange and teal
    case 10: return mixRgb(rgb(0.65, 0.45, 0.95), rgb(1.0, 0.9, 0.4), v);
    case 11: return mixRgb(rgb(0.95, 0.4, 0.8), rgb(0.45, 0.9, 0.45), u);
    case 12: return mixRgb(rgb(1.0, 0.4, 0.35), rgb(0.35, 0.5, 1.0), u);
    case 13: return mixRgb(rgb(1.0, 0.82, 0.35), rgb(0.6, 0.45, 0.95), 0.5 * (1.0 - u + v));
    case 14: return mixRgb(rgb(1.0, 0.78, 0.5), rgb(0.45, 0.6, 0.95), r);
    case 15: return mixRgb(rgb(0.5, 0.7, 1.0), rgb(1.0, 0.65, 0.4), r);
    case 16: return mixRgb(rgb(1.0, 0.65, 0.75), rgb(0.5, 0.85, 0.55), r);
    case 17: return mixRgb(rgb(1.0, 0.95, 0.5), rgb(0.6, 0.4, 0.9), r);
    case 18: return hsv(u, 0.55, 1.0);                                                    // rainbow
    case 19: return hsv(0.5 * (u + v), 0.55, 1.0);
    case 20: return v < 0.5 ? mixRgb(rgb(0.6, 0.4, 0.85), rgb(1.0, 0.55, 0.3), 2.0 * v)    // sunset
                            : mixRgb(rgb(1.0, 0.55, 0.3), rgb(1.0, 0.9, 0.45), 2.0 * v - 1.0);
    case 21: return mixRgb(rgb(0.35, 0.95, 0.55), rgb(0.7, 0.4, 0.95), 0.5 + 0.5 * std::sin(2 * kPi * (2.0 * u + noise))); // aurora
    case 22: return hsv(noise * 1.5, 0.35, 1.0);                                          // pastel patches
    case 23: return hsv(std::atan2(y, x) / (2 * kPi) + 1.5 * r, 0.6, 1.0);                // swirl
    case 24: return hsv(std::floor(noise * 6.0) / 6.0 + 0.05 * noise, 0.45, 1.0);        // watercolour
    case 25: return hsv(0.02 + 0.12 * noise, 0.7, 1.0);                                   // autumn
    case 26: return rgb(0.9, 0.75, 0.55) * (0.75 + 0.25 * tileNoise(u, v, 64, 64, 5800u)); // grainy sepia
    case 27: return mixRgb(rgb(0.35, 0.85, 0.75), rgb(1.0, 0.95, 0.45), smoothstep(0.3, 0.7, noise)); // cross process
    case 28: return rgb(0.8, 0.86, 0.95);                                                 // cold steel
    case 29: return mixRgb(rgb(0.78, 0.7, 1.0), rgb(1.0, 0.8, 0.68), v);                 // lavender to peach
    case 30: return mixRgb(rgb(0.45, 0.75, 0.35), rgb(0.75, 0.55, 0.3), smoothstep(0.35, 0.65, noise)); // forest
    default: return mixRgb(rgb(0.25, 0.5, 0.95), rgb(0.3, 0.9, 0.85), 0.5 + 0.5 * std::sin(2 * kPi * (3.0 * v + 0.6 * noise))); // ocean
    }
}

} // namespace

// A toning texture: the colours the toning operator gives the picture.
Texture makeToning(int variant)
{
    return paint(kToningSize, kToningSize, [&](double u, double v) { return toning(variant, u, v); });
}

// ---------------------------------------------------------------------------
// Light
// ---------------------------------------------------------------------------

namespace {

constexpr int kLightSize = 128;

// Light variant at picture coordinates x, y: 0..1 across the picture when
// the window is centred (the texture's middle half), -0.5 .. 1.5 over the
// whole texture. Black adds nothing.
Rgb light(int variant, double x, double y)
{
    const Rgb orange{1.0, 0.55, 0.15};
    const Rgb yellow{1.0, 0.85, 0.35};
    const Rgb red{1.0, 0.25, 0.1};
    const Rgb white{1.0, 0.95, 0.85};
    auto spot = [&](double cx, double cy, double radius) {
        return gauss((x - cx) * (x - cx) + (y - cy) * (y - cy), radius);
    };
    switch (variant) {
    case 0: return orange * spot(-0.05, 0.4, 0.4);
    case 1: return mixRgb(red, orange, 0.5) * spot(1.05, 0.55, 0.38);
    case 2: return yellow * spot(-0.05, -0.05, 0.45);
    case 3: return red * spot(-0.05, 0.5, 0.3) + yellow * spot(1.05, 0.35, 0.3);
    case 4: return Rgb{1.0, 0.3, 0.7} * spot(0.5, 1.1, 0.4);
    case 5: return yellow * gauss((x - 0.15) * (x - 0.15), 0.08) * (0.6 + 0.4 * y);
    case 6: return white * (spot(0.15, 0.12, 0.06) + 0.6 * spot(0.15, 0.12, 0.4));
    case 7: return white * (spot(0.85, 0.12, 0.06) + 0.6 * spot(0.85, 0.12, 0.4));
    case 8: { // sun with rays
        const double a = std::atan2(y - 0.15, x - 0.2);
        const double rays = std::pow(0.5 + 0.5 * std::cos(14.0 * a), 6.0);
        return white * (spot(0.2, 0.15, 0.07) + (0.35 + 0.4 * rays) * spot(0.2, 0.15, 0.55));
    }
    case 9: { // beams from above
        const double a = std::atan2(x - 0.5, y + 0.4);
        const double beams = std::pow(0.5 + 0.5 * std::sin(11.0 * a + 1.0), 4.0);
        return Rgb{1.0, 0.9, 0.7} * (0.7 * beams * std::exp(-std::max(0.0, y) * 1.2));
    }
    case 10: { // rainbow
        const double d = std::hypot(x - 0.5, y - 1.15);
        const double band = (d - 0.75) / 0.12;
        return band < 0.0 || band > 1.0 ? Rgb{} : hsv(0.8 * band, 1.0, 0.6 * std::sin(kPi * band));
    }
    case 11: { // prism streak
        const double across = (x - y) * 0.7 + 0.1;
        const double band = (across + 0.12) / 0.24;
        return band < 0.0 || band > 1.0 ? Rgb{} : hsv(0.8 * band, 0.9, 0.8 * std::sin(kPi * band));
    }
    case 12:
    case 13: { // out-of-focus lights
        Rgb sum;
        for (int i = 0; i < 26; ++i) {
            const double cx = hashUnit(i, 1, 5900u + variant) * 2.0 - 0.5;
            const double cy = hashUnit(i, 2, 5900u + variant) * 2.0 - 0.5;
            const double radius = 0.03 + 0.06 * hashUnit(i, 3, 5900u + variant);
            const double d = std::hypot(x - cx, y - cy) / radius;
            const double disc = 1.0 - smoothstep(0.85, 1.0, d);
            const double hue = variant == 12 ? 0.02 + 0.12 * hashUnit(i, 4, 5900u) : 0.5 + 0.15 * hashUnit(i, 4, 5910u);
            sum = sum + hsv(hue, 0.6, 0.55 * disc);
        }
        return sum;
    }
    case 14: { // window blinds
        const double stripes = smoothstep(0.2, 0.5, 0.5 + 0.5 * std::sin(2 * kPi * 9.0 * (x * 0.6 + y)));
        return white * (0.6 * stripes * spot(0.45, 0.5, 0.45));
    }
    case 15: { // lens flare along a line from the sun
        Rgb sum = white * (spot(0.1, 0.1, 0.05) + 0.4 * spot(0.1, 0.1, 0.25));
        for (int i = 1; i <= 5; ++i) {
            const double t = 0.25 * i;
            const double d = std::hypot(x - (0.1 + 0.8 * t), y - (0.1 + 0.8 * t));
            const double radius = 0.03 + 0.025 * i;
            sum = sum + hsv(0.1 * i, 0.5, 0.25 * (1.0 - smoothstep(radius * 0.8, radius, d)));
        }
        return sum;
    }
    case 16: { // warm glow round the edges
        const double edge = std::min(std::min(x, 1.0 - x), std::min(y, 1.0 - y));
        return orange * (0.7 * std::exp(-std::max(0.0, edge) / 0.12));
    }
    case 17: { // string of lights
        Rgb sum;
        for (int i = 0; i < 24; ++i) {
            const double cx = -0.1 + 1.2 * i / 23.0;
            const double cy = 0.2 + 0.18 * std::sin(kPi * (cx + 0.1) / 1.2);
            sum = sum + hsv(0.12 * (i % 5), 0.5, 0.9 * spot(cx, cy, 0.015) + 0.25 * spot(cx, cy, 0.05));
        }
        return sum;
    }
    case 18: { // neon strokes
        const double a = std::fabs(y - (0.3 + 0.15 * std::sin(5.0 * x)));
        const double b = std::fabs(y - (0.7 - 0.12 * std::sin(4.0 * x + 1.0)));
        return Rgb{1.0, 0.2, 0.8} * (0.8 * gauss(a * a, 0.03)) + Rgb{0.2, 0.9, 1.0} * (0.8 * gauss(b * b, 0.03));
    }
    case 19: return orange * (0.8 * gauss((x - 0.5) * (x - 0.5) * 0.5 + (y - 1.05) * (y - 1.05), 0.45)); // candle
    case 20: return Rgb{0.45, 0.6, 1.0} * (0.6 * smoothstep(0.8, -0.3, y));                               // moonlight
    case 21: return mixRgb(Rgb{0.6, 0.1, 0.5}, Rgb{0.1, 0.5, 0.6}, std::clamp(x, 0.0, 1.0)) * 0.6;       // colour wash
    case 22: { // glitter
        Rgb sum;
        for (int i = 0; i < 40; ++i) {
            const double cx = hashUnit(i, 1, 5950u) * 2.0 - 0.5;
            const double cy = hashUnit(i, 2, 5950u) * 2.0 - 0.5;
            const double radius = 0.012 + 0.018 * hashUnit(i, 3, 5950u);
            sum = sum + Rgb{1.0, 0.9, 0.6} * (spot(cx, cy, radius) + 0.3 * spot(cx, cy, 3.0 * radius));
        }
        return sum;
    }
    default: return white * (0.7 * spot(0.5, 0.3, 0.3)); // spotlight
    }
}

} // namespace

// A light texture, added to the picture: the picture covers the middle half
// of it when the window is centred.
Texture makeLight(int variant)
{
    return paint(kLightSize, kLightSize, [&](double u, double v) {
        const Rgb c = light(variant, (u - 0.25) / 0.5, (v - 0.25) / 0.5);
        return Rgb{std::min(c.r, 1.0), std::min(c.g, 1.0), std::min(c.b, 1.0)};
    });
}

// ---------------------------------------------------------------------------
// Second pictures for the double exposure
// ---------------------------------------------------------------------------

namespace {

constexpr int kSecondSize = 256;
constexpr int kPictureBufferSize = 512;

struct Segment
{
    double x0, y0, x1, y1, width;
};

// A tree grown from the bottom middle: every branch forks in two, thinner
// and shorter, to the seventh generation.
const std::vector<Segment> &treeSegments()
{
    static const std::vector<Segment> segments = [] {
        std::vector<Segment> list;
        Random random(6100u);
        std::function<void(double, double, double, double, double, int)> grow =
            [&](double x, double y, double angle, double length, double width, int depth) {
                const double x1 = x + length * std::cos(angle);
                const double y1 = y + length * std::sin(angle);
                list.push_back({x, y, x1, y1, width});
                if (depth == 0)
                    return;
                for (const double side : {-1.0, 1.0})
                    grow(x1, y1, angle + side * random.range(0.25, 0.6), length * random.range(0.65, 0.8),
                         width * 0.68, depth - 1);
            };
        grow(0.5, 1.0, -kPi / 2, 0.3, 0.03, 7);
        return list;
    }();
    return segments;
}

// A ridge line across the picture: height (0 top .. 1 bottom) at u.
double ridge(double u, int layer, uint32_t seed)
{
    return 0.35 + 0.12 * layer + 0.18 * (tileFbm(u, 0.5, 4 + 2 * layer, 3, seed + layer) - 0.5) * 2.0;
}

Rgb secondPicture(int variant, double u, double v)
{
    const uint32_t seed = 6000u + 31u * variant;
    const Rgb sky = mixRgb(Rgb{0.75, 0.85, 1.0}, Rgb{1.0, 0.97, 0.9}, v);
    switch (variant) {
    case 0: { // forest
        double trunk = 0.0;
        for (int i = 0; i < 14; ++i) {
            const double x = hashUnit(i, 1, seed) + 0.03 * (v - 0.5) * (hashUnit(i, 2, seed) - 0.5);
            const double width = 0.008 + 0.03 * hashUnit(i, 3, seed);
            trunk = std::max(trunk, 1.0 - smoothstep(width * 0.8, width, std::fabs(u - x)));
        }
        const double canopy = smoothstep(0.5, 0.6, tileFbm(u, v, 6, 4, seed) + 0.6 * (0.3 - v));
        return mixRgb(sky, Rgb{0.08, 0.12, 0.08}, std::max(trunk, canopy));
    }
    case 1: { // clouds
        const double cloud = smoothstep(0.45, 0.75, tileFbm(u, v, 4, 5, seed));
        return mixRgb(Rgb{0.35, 0.55, 0.9}, Rgb{1.0, 1.0, 1.0}, cloud);
    }
    case 2: { // skyline
        const int column = static_cast<int>(u * 24.0);
        const double top = 0.35 + 0.4 * hashUnit(column, 1, seed);
        if (v < top)
            return mixRgb(Rgb{0.5, 0.55, 0.8}, Rgb{0.95, 0.7, 0.5}, v / 0.75);
        const bool lit = hashUnit(static_cast<int>(u * 240.0), static_cast<int>(v * 120.0), seed) > 0.9;
        return lit ? Rgb{0.95, 0.85, 0.5} : Rgb{0.06, 0.06, 0.1};
    }
    case 3: { // mountains in haze
        Rgb c = mixRgb(Rgb{0.85, 0.88, 0.95}, Rgb{0.98, 0.9, 0.8}, v);
        for (int layer = 0; layer < 4; ++layer)
            if (v > ridge(u, layer, seed))
                c = mixRgb(Rgb{0.75, 0.78, 0.85}, Rgb{0.12, 0.14, 0.2}, (layer + 1) / 4.0);
        return c;
    }
    case 4: { // a bare tree
        double branch = 0.0;
        for (const Segment &b : treeSegments()) {
            const double dx = b.x1 - b.x0;
            const double dy = b.y1 - b.y0;
            const double t = std::clamp(((u - b.x0) * dx + (v - b.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double d = std::hypot(u - b.x0 - t * dx, v - b.y0 - t * dy);
            branch = std::max(branch, 1.0 - smoothstep(b.width * 0.7, b.width, d));
        }
        return mixRgb(sky, Rgb{0.1, 0.08, 0.06}, branch);
    }
    case 5: { // waves
        const double wave = 0.5 + 0.5 * std::sin(2 * kPi * (10.0 * v + 0.8 * tileFbm(u, v, 4, 3, seed)));
        return mixRgb(Rgb{0.1, 0.3, 0.55}, Rgb{0.85, 0.95, 1.0}, std::pow(wave, 4.0));
    }
    case 6: { // stars and the milky way
        const double band = std::exp(-std::pow((v - 0.3 - 0.4 * u) / 0.15, 2.0)) * tileFbm(u, v, 8, 4, seed);
        const double star = hashUnit(static_cast<int>(u * 256.0), static_cast<int>(v * 256.0), seed) > 0.985 ? 0.9 : 0.0;
        const double glow = 0.05 + 0.5 * band + star;
        return Rgb{glow * 0.85, glow * 0.88, glow};
    }
    case 7: { // a flower
        const double x = 2.0 * u - 1.0;
        const double y = 2.0 * v - 1.0;
        const double a = std::atan2(y, x);
        const double petal = 0.75 * std::fabs(std::cos(4.0 * a)) + 0.15;
        const double r = std::hypot(x, y);
        const double inside = 1.0 - smoothstep(petal - 0.05, petal, r);
        const Rgb bloom = mixRgb(Rgb{1.0, 0.85, 0.3}, Rgb{0.95, 0.45, 0.65}, smoothstep(0.05, 0.3, r));
        return mixRgb(Rgb{0.12, 0.3, 0.12}, bloom, inside);
    }
    case 8: { // smoke
        const double warp = tileFbm(u, v, 3, 3, seed);
        const double smoke = std::pow(tileFbm(u + 0.4 * warp, v, 5, 5, seed + 1u), 2.0);
        return Rgb{smoke, smoke, smoke * 1.05} * 1.4;
    }
    case 9: { // city lights out of focus
        Rgb sum{0.03, 0.03, 0.06};
        for (int i = 0; i < 40; ++i) {
            const double cx = hashUnit(i, 1, seed);
            const double cy = hashUnit(i, 2, seed);
            const double radius = 0.02 + 0.05 * hashUnit(i, 3, seed);
            const double disc = 1.0 - smoothstep(radius * 0.85, radius, std::hypot(u - cx, v - cy));
            sum = sum + hsv(hashUnit(i, 4, seed), 0.7, 0.7 * disc);
        }
        return sum;
    }
    default: { // birds at dusk
        double bird = 0.0;
        for (int i = 0; i < 30; ++i) {
            const double cx = 0.1 + 0.8 * hashUnit(i, 1, seed);
            const double cy = 0.15 + 0.5 * hashUnit(i, 2, seed);
            const double size = 0.012 + 0.02 * hashUnit(i, 3, seed);
            const double dx = (u - cx) / size;
            const double dy = (v - cy) / size;
            if (std::fabs(dx) < 1.0)
                bird = std::max(bird, 1.0 - smoothstep(0.1, 0.22, std::fabs(dy - 0.5 * std::fabs(dx))));
        }
        const Rgb dusk = mixRgb(Rgb{0.95, 0.6, 0.4}, Rgb{1.0, 0.85, 0.55}, v);
        return mixRgb(dusk, Rgb{0.08, 0.05, 0.05}, bird);
    }
    }
}

} // namespace

// A second picture blended into the picture by the double exposure.
Texture makeSecondPicture(int variant)
{
    return paint(kSecondSize, kSecondSize, [&](double u, double v) { return secondPicture(variant, u, v); });
}

// The double exposure's first slot holds the picture itself, resampled into
// it on every run: only its size matters.
Texture makePictureBuffer()
{
    return Texture(kPictureBufferSize, kPictureBufferSize);
}

// ---------------------------------------------------------------------------
// Projection surfaces
// ---------------------------------------------------------------------------

namespace {

constexpr int kProjectionSize = 256;

// Depth (green) and light (red) of a surface the picture is projected onto.
struct Surface
{
    double depth = 0.0;
    double light = 0.0;
};

Surface surface(int variant, double u, double v)
{
    const double x = 2.0 * u - 1.0;
    const double y = 2.0 * v - 1.0;
    const double hotspot = std::exp(-(x * x + y * y) / 0.6);
    switch (variant) {
    case 0: return {0.0, 0.05 + 0.35 * hotspot}; // a flat wall
    case 1: { // curtain
        const double phase = 2 * kPi * (9.0 * u + 0.15 * std::sin(2 * kPi * v));
        return {0.5 + 0.5 * std::sin(phase), 0.12 + 0.2 * (0.5 + 0.5 * std::cos(phase)) * hotspot};
    }
    case 2: { // a room's corner
        const double depth = 1.0 - std::fabs(x);
        return {depth, 0.08 + (x < 0.0 ? 0.25 : 0.12) * hotspot};
    }
    case 3: { // crumpled paper
        const double n = tileFbm(u, v, 6, 4, 6500u);
        const double crease = 1.0 - std::fabs(2.0 * n - 1.0);
        return {crease, 0.1 + 0.25 * crease * hotspot};
    }
    case 4: { // a dome
        const double d = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
        return {d, 0.05 + 0.35 * d};
    }
    default: { // steps
        const double steps = 6.0 * v;
        const double riser = steps - std::floor(steps);
        return {std::floor(steps) / 6.0 + riser / 6.0 * smoothstep(0.7, 1.0, riser),
                riser < 0.7 ? 0.3 * hotspot + 0.05 : 0.08};
    }
    }
}

} // namespace

// A projection surface: red the light on it, green its depth.
Texture makeProjection(int variant)
{
    return paint(kProjectionSize, kProjectionSize, [&](double u, double v) {
        const Surface s = surface(variant, u, v);
        return Rgb{s.light, s.depth, 0.0};
    });
}

} // namespace textures

// Sprites and sprite sheets: the cubes, the bubbles, the moon, the snow
// flake atlas, the dust sheets and the bokeh apertures.

#include "textures.h"

#include <array>

namespace textures {

using namespace texturekit;

// Cube sprites: one per size o = 1..8 in the band of rows 64(o-1)..64o-1,
// anchored at the band's left edge, in a window of 2t x 2t texels with
// t = 2o + 1. Channels are shading factors times 65535/1.5; red 0 marks the
// texels outside the cube.
Texture makeCubes()
{
    Texture t(512, 512);
    auto shade = [](double factor) { return static_cast<uint16_t>(std::lround(factor * 65535.0 / 1.5)); };
    for (int o = 1; o <= 8; ++o) {
        const int half = 2 * o + 1;
        const int side = 2 * half;
        const int top = 64 * (o - 1);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // An upright cube seen from above at an angle: a hexagon of
                // a lit upper face and a half-lit left and a dark right face.
                const double cx = (x + 0.5) / side;
                const double cy = (y + 0.5) / side;
                const double slant = 0.5 * std::fabs(cx - 0.5);
                if (cy < slant || cy > 1.0 - slant)
                    continue;
                double factor = 0.0;
                if (cy < 0.5 - slant)
                    factor = 1.3;
                else
                    factor = cx < 0.5 ? 1.0 : 0.7;
                if (factor <= 0.0)
                    continue;
                uint16_t *p = t.at(x, top + y);
                p[0] = p[1] = p[2] = std::max<uint16_t>(1, shade(factor));
            }
        }
    }
    return t;
}

// A soap bubble seen against black: clear inside and outside (the bubbles
// add their sprites to the picture), a bright coloured rim and a highlight
// at the upper left. Variants change the tint.
Texture makeBubble(int variant)
{
    Texture t(128, 128);
    const double hue = variant / 6.0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double dx = (x + 0.5 - 64.0) / 60.0;
            const double dy = (y + 0.5 - 64.0) / 60.0;
            const double r = std::hypot(dx, dy);
            if (r > 1.0)
                continue;
            const double rim = std::pow(r, 6.0);
            const double highlight = std::exp(-(std::pow(dx + 0.45, 2) + std::pow(dy + 0.45, 2)) / 0.02);
            const double angle = std::atan2(dy, dx) / (2 * kPi) + hue;
            uint16_t *p = t.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const double tint = 0.65 + 0.35 * std::cos(2 * kPi * (angle + c / 3.0));
                p[c] = toChannel(0.85 * rim * tint + highlight);
            }
        }
    }
    return t;
}

// ---------------------------------------------------------------------------
// Moon
// ---------------------------------------------------------------------------

namespace {

constexpr int kMoonSize = 512;

struct Mare
{
    double x, y, rx, ry;
};

// Dark plains, placed roughly as on the near side: a large one to the west,
// a chain across the north and east, smaller ones to the south.
double mareCover(double u, double v)
{
    static const Mare maria[] = {{0.27, 0.47, 0.15, 0.2},  {0.39, 0.3, 0.12, 0.1},  {0.57, 0.3, 0.07, 0.07},
                                 {0.63, 0.45, 0.09, 0.08}, {0.81, 0.36, 0.05, 0.05}, {0.76, 0.58, 0.05, 0.07},
                                 {0.42, 0.67, 0.08, 0.06}, {0.66, 0.62, 0.04, 0.04}, {0.5, 0.43, 0.06, 0.05}};
    const double wobble = 0.7 * (tileFbm(u, v, 10, 4, 3100u) - 0.5);
    double cover = 0.0;
    for (const Mare &m : maria) {
        const double d = std::hypot((u - m.x) / m.rx, (v - m.y) / m.ry) + wobble;
        cover = std::max(cover, 1.0 - smoothstep(0.55, 1.2, d));
    }
    return cover * (0.8 + 0.2 * tileFbm(u, v, 16, 2, 3101u));
}

// A crater's change to the albedo at distance t (radii) from its centre, in
// direction (nx, ny): a darker floor, a bright rim and ejecta, and walls lit
// from the upper left so that the crater reads as a hollow.
double craterProfile(double t, double nx, double ny, bool centralPeak)
{
    const double towardLight = -(0.6 * nx + 0.8 * ny);
    double a = 0.0;
    if (t < 0.85)
        a = -0.03 + 0.02 * t - 0.08 * towardLight * smoothstep(0.3, 0.85, t);
    else if (t < 1.2)
        a = (0.02 + 0.05 * towardLight) * std::sin(kPi * (t - 0.85) / 0.35);
    else if (t < 2.2)
        a = 0.012 * (1.0 - (t - 1.2));
    if (centralPeak && t < 0.15)
        a += 0.05 * (1.0 - t / 0.15);
    return a;
}

void addCraters(std::vector<double> &albedo, Random &random)
{
    const double centre = kMoonSize * 0.5;
    for (int i = 0; i < 300; ++i) {
        const double r = 1.0 + 22.0 * std::pow(random.unit(), 12.0);
        const double angle = random.range(0.0, 2 * kPi);
        const double distance = (kMoonSize * 0.47) * std::sqrt(random.unit());
        const double cx = centre + distance * std::cos(angle);
        const double cy = centre + distance * std::sin(angle);
        const int reach = static_cast<int>(std::ceil(2.3 * r));
        for (int y = std::max(0, int(cy) - reach); y <= std::min(kMoonSize - 1, int(cy) + reach); ++y) {
            for (int x = std::max(0, int(cx) - reach); x <= std::min(kMoonSize - 1, int(cx) + reach); ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                const double d = std::hypot(dx, dy);
                if (d < 1e-9)
                    continue;
                albedo[size_t(y) * kMoonSize + x] += craterProfile(d / r, dx / d, dy / d, r > 12.0);
            }
        }
    }
}

// Young craters throw bright rays far across the surface.
void addRays(std::vector<double> &albedo, Random &random)
{
    const double craters[3][3] = {{0.45, 0.84, 7.0}, {0.38, 0.5, 6.0}, {0.29, 0.49, 4.0}};
    for (const auto &c : craters) {
        const double cx = c[0] * kMoonSize;
        const double cy = c[1] * kMoonSize;
        const double r = c[2];
        double rays[18][2];
        for (auto &ray : rays) {
            ray[0] = random.range(0.0, 2 * kPi);
            ray[1] = random.range(1.0, 2.5); // width in texels near the crater
        }
        const int span = static_cast<int>(24.0 * r) + 1;
        for (int y = std::max(0, int(cy) - span); y < std::min(kMoonSize, int(cy) + span); ++y) {
            for (int x = std::max(0, int(cx) - span); x < std::min(kMoonSize, int(cx) + span); ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                const double rho = std::hypot(dx, dy) / r;
                if (rho < 1.1 || rho > 24.0)
                    continue;
                const double phi = std::atan2(dy, dx);
                double bright = 0.0;
                for (const auto &ray : rays) {
                    double diff = std::remainder(phi - ray[0], 2 * kPi);
                    const double across = diff * rho * r / (ray[1] * (1.0 + 0.08 * rho));
                    bright = std::max(bright, std::exp(-across * across));
                }
                const double halo = std::exp(-(rho - 1.1) / 1.5);
                albedo[size_t(y) * kMoonSize + x] += (0.05 * bright + 0.04 * halo) * (1.0 - rho / 24.0);
            }
        }
        const int reach = static_cast<int>(2.3 * r) + 1;
        for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
            for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - cy;
                const double d = std::max(1e-9, std::hypot(dx, dy));
                albedo[size_t(y) * kMoonSize + x] += 1.3 * craterProfile(d / r, dx / d, dy / d, true);
            }
    }
}

} // namespace

// The moon's face: bright highlands, dark plains, craters of every size and
// three young craters with rays. It is stretched over the moon's square and
// shaded there by the phase, so it holds the surface's brightness only, in a
// faintly warm grey.
Texture makeMoon()
{
    std::vector<double> albedo(size_t(kMoonSize) * kMoonSize);
    for (int y = 0; y < kMoonSize; ++y) {
        for (int x = 0; x < kMoonSize; ++x) {
            const double u = (x + 0.5) / kMoonSize;
            const double v = (y + 0.5) / kMoonSize;
            const double highland = 0.8 + 0.12 * (tileFbm(u, v, 8, 4, 3000u) - 0.5);
            const double speckle = 0.05 * (tileNoise(u, v, 96, 96, 3001u) - 0.5);
            albedo[size_t(y) * kMoonSize + x] = highland * (1.0 - 0.45 * mareCover(u, v)) + speckle;
        }
    }
    Random random(3002u);
    addCraters(albedo, random);
    addRays(albedo, random);
    Texture t(kMoonSize, kMoonSize);
    for (int y = 0; y < kMoonSize; ++y)
        for (int x = 0; x < kMoonSize; ++x) {
            // The moon is added to the picture together with its glow: a
            // darker surface keeps its plains from being lost in white.
            const double a = 0.55 * albedo[size_t(y) * kMoonSize + x];
            t.set(x, y, a, 0.985 * a, 0.95 * a);
        }
    return t;
}

// ---------------------------------------------------------------------------
// Snow flake atlas
// ---------------------------------------------------------------------------

namespace {

constexpr int kSnowCell = 64;
constexpr int kSnowPatternX = 512;

// The flake's window in a cell of size class n: columns and rows 3n up to
// (not including) 64 - 3n; its centre and half size.
double snowWindowCentre()
{
    return kSnowCell * 0.5 - 0.5;
}

double snowWindowHalf(int n)
{
    return kSnowCell * 0.5 - 3.0 * n - 0.5;
}

// Flake variant v of size class n at (x, y) in its cell: a round or slightly
// irregular blob well inside the window, full in the middle, soft at its edge.
double flakeSprite(int v, int n, double x, double y)
{
    const double half = snowWindowHalf(n);
    double radius = 0.55 * half;
    double dx = x - snowWindowCentre();
    double dy = y - snowWindowCentre();
    switch (v) {
    case 1: // elongated
        dx /= 1.25;
        dy /= 0.85;
        break;
    case 2: // off the window's middle
        dx -= 0.2 * half;
        dy += 0.15 * half;
        break;
    case 3: // small and bright
        radius *= 0.7;
        break;
    case 5: // tilted ellipse
    {
        const double rx = 0.8 * dx + 0.6 * dy;
        const double ry = -0.6 * dx + 0.8 * dy;
        dx = rx / 1.2;
        dy = ry / 0.9;
        break;
    }
    case 6: // off the other way
        dx += 0.18 * half;
        dy -= 0.2 * half;
        radius *= 0.85;
        break;
    default:
        break;
    }
    double r = std::hypot(dx, dy) / radius;
    if (v == 4 || v == 7) // ragged edge
        r *= 1.0 + 0.18 * std::sin(6.0 * std::atan2(dy, dx) + v);
    // A solid core: snow adds at most a quarter of white at the defaults,
    // so a flake shows only where the sprite is near full.
    return 1.0 - smoothstep(0.45, 1.0, r);
}

// Pattern cell q: the texture of a flake, multiplied into its sprite. The
// first six are a light mottling, the last four six-armed crystals over a
// ground, so large flakes show their structure.
double flakePattern(int q, double x, double y)
{
    const double u = x / kSnowCell;
    const double v = y / kSnowCell;
    const double mottle = 0.7 + 0.3 * tileFbm(u, v, 4 + q, 3, 3200u + q);
    if (q < 6)
        return mottle;
    const double dx = x - snowWindowCentre();
    const double dy = y - snowWindowCentre();
    const double phi = std::atan2(dy, dx) + 0.3 * q;
    const double arms = std::pow(std::fabs(std::cos(3.0 * phi)), 8.0 + 4.0 * (q - 6));
    return std::min(1.0, 0.55 * mottle + 0.6 * arms);
}

} // namespace

// The atlas of flake sprites: eight variants in nine size classes in cells
// of 64 x 64 texels (variant v, class n at x = 64 v, y = 64 n), and ten
// pattern cells in the column at x = 512. Only the green channel is read.
Texture makeSnowAtlas()
{
    Texture t(kSnowPatternX + kSnowCell, 10 * kSnowCell);
    auto setGreen = [&](int x, int y, double g) { t.at(x, y)[1] = toChannel(g); };
    for (int n = 1; n <= 9; ++n)
        for (int v = 0; v < 8; ++v)
            for (int y = 3 * n; y < kSnowCell - 3 * n; ++y)
                for (int x = 3 * n; x < kSnowCell - 3 * n; ++x)
                    setGreen(kSnowCell * v + x, kSnowCell * n + y, flakeSprite(v, n, x, y));
    for (int q = 0; q < 10; ++q)
        for (int y = 0; y < kSnowCell; ++y)
            for (int x = 0; x < kSnowCell; ++x)
                setGreen(kSnowPatternX + x, kSnowCell * q + y, flakePattern(q, x, y));
    return t;
}

// ---------------------------------------------------------------------------
// Dust sheets
// ---------------------------------------------------------------------------

namespace {

constexpr int kDustCell = 128;
constexpr int kDustMargin = 6; // background all round each cell

struct Point2
{
    double x, y;
};

// The darkness of one cell, 0 (clean) .. 1 (black); shapes are added by
// keeping the darker value.
struct DustCell
{
    std::array<float, kDustCell * kDustCell> dark{};

    void put(int x, int y, double value)
    {
        if (x < kDustMargin || y < kDustMargin || x >= kDustCell - kDustMargin || y >= kDustCell - kDustMargin)
            return;
        float &d = dark[size_t(y) * kDustCell + x];
        d = std::max(d, static_cast<float>(value));
    }
    // An anti-aliased disc of the given darkness.
    void disc(double cx, double cy, double radius, double darkness)
    {
        const int reach = static_cast<int>(std::ceil(radius + 1.0));
        for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
            for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
                const double cover = std::clamp(radius + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
                if (cover > 0.0)
                    put(x, y, darkness * cover);
            }
    }
};

// Points inside the cell, clear of its margin.
double inner(Random &random)
{
    return random.range(kDustMargin + 10.0, kDustCell - kDustMargin - 10.0);
}

// An irregular speck: a lumpy outline around a dark core.
void speck(DustCell &cell, Random &random, double cx, double cy, double radius, double darkness)
{
    double phase[3];
    for (double &p : phase)
        p = random.range(0.0, 2 * kPi);
    const int reach = static_cast<int>(std::ceil(radius * 1.5 + 1.0));
    for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
        for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double phi = std::atan2(dy, dx);
            const double outline = radius * (1.0 + 0.22 * std::sin(2 * phi + phase[0]) + 0.14 * std::sin(3 * phi + phase[1])
                                             + 0.08 * std::sin(5 * phi + phase[2]));
            const double d = std::hypot(dx, dy);
            const double cover = std::clamp((outline - d) / 1.2 + 0.5, 0.0, 1.0);
            if (cover > 0.0)
                cell.put(x, y, darkness * cover * (0.75 + 0.25 * (1.0 - d / (outline + 1.0))));
        }
}

// A hair or fibre: a curve of slowly turning direction, drawn as a chain of
// small discs, shrunk where needed and moved to fit inside the cell.
void fibre(DustCell &cell, Random &random, double length, double thickness, double curl, double darkness)
{
    std::vector<Point2> path;
    double x = 0.0;
    double y = 0.0;
    double heading = random.range(0.0, 2 * kPi);
    double turn = 0.0;
    for (double s = 0.0; s < length; s += 0.5) {
        path.push_back({x, y});
        turn = 0.98 * turn + random.range(-curl, curl);
        heading += turn * 0.5;
        x += 0.5 * std::cos(heading);
        y += 0.5 * std::sin(heading);
    }
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Point2 &p : path) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double room = kDustCell - 2.0 * (kDustMargin + thickness + 2.0);
    const double scale = std::min(1.0, room / std::max(1.0, std::max(right - left, bottom - top)));
    const double offsetX = kDustCell * 0.5 - 0.5 * (left + right) * scale + random.range(-0.5, 0.5) * (room - (right - left) * scale);
    const double offsetY = kDustCell * 0.5 - 0.5 * (top + bottom) * scale + random.range(-0.5, 0.5) * (room - (bottom - top) * scale);
    for (const Point2 &p : path)
        cell.disc(offsetX + p.x * scale, offsetY + p.y * scale, thickness, darkness);
}

// A thin straight scratch across most of the cell.
void scratch(DustCell &cell, Random &random, double darkness)
{
    const double angle = random.range(0.0, kPi);
    const double cx = kDustCell * 0.5 + random.range(-15.0, 15.0);
    const double cy = kDustCell * 0.5 + random.range(-15.0, 15.0);
    const double half = random.range(30.0, 50.0);
    const double width = random.range(0.35, 0.7);
    for (double s = -half; s <= half; s += 0.4) {
        const double fade = 1.0 - std::pow(std::fabs(s) / half, 4.0);
        cell.disc(cx + s * std::cos(angle), cy + s * std::sin(angle) + 2.0 * std::sin(s / half * kPi), width,
                  darkness * fade);
    }
}

// A dried drop: a pale stain with a darker rim.
void stain(DustCell &cell, Random &random, double radius, double darkness)
{
    const double cx = kDustCell * 0.5 + random.range(-8.0, 8.0);
    const double cy = kDustCell * 0.5 + random.range(-8.0, 8.0);
    const double phase = random.range(0.0, 2 * kPi);
    const int reach = static_cast<int>(radius * 1.3) + 2;
    for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
        for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double a = std::atan2(dy, dx);
            const double outline = radius * (1.0 + 0.06 * std::sin(2 * a + phase) + 0.05 * std::sin(3 * a + 2.0 * phase)
                                             + 0.03 * std::sin(5 * a + 3.0 * phase));
            const double t = std::hypot(dx, dy) / outline;
            if (t > 1.05)
                continue;
            const double rim = std::exp(-std::pow((t - 0.93) / 0.06, 2.0));
            cell.put(x, y, darkness * (0.25 * smoothstep(1.05, 0.95, t) + 0.75 * rim));
        }
}

enum class EDust { Speck, Specks, Hair, Scratch, Stain, Lint, Grit };

void drawDust(DustCell &cell, Random &random, EDust kind)
{
    switch (kind) {
    case EDust::Speck:
        speck(cell, random, inner(random), inner(random), random.range(3.0, 9.0), random.range(0.75, 1.0));
        break;
    case EDust::Specks:
        for (int i = 0, n = 2 + int(random.unit() * 4); i < n; ++i)
            speck(cell, random, inner(random), inner(random), random.range(1.5, 4.0), random.range(0.6, 1.0));
        break;
    case EDust::Hair:
        fibre(cell, random, random.range(70.0, 160.0), random.range(0.5, 1.3), 0.012, random.range(0.7, 0.95));
        break;
    case EDust::Scratch:
        scratch(cell, random, random.range(0.45, 0.75));
        break;
    case EDust::Stain:
        stain(cell, random, random.range(20.0, 40.0), random.range(0.35, 0.6));
        break;
    case EDust::Lint:
        for (int i = 0, n = 3 + int(random.unit() * 4); i < n; ++i)
            fibre(cell, random, random.range(15.0, 40.0), random.range(0.4, 0.8), 0.05, random.range(0.5, 0.85));
        break;
    case EDust::Grit:
        speck(cell, random, inner(random), inner(random), random.range(6.0, 16.0), random.range(0.85, 1.0));
        for (int i = 0, n = int(random.unit() * 3); i < n; ++i)
            speck(cell, random, inner(random), inner(random), random.range(2.0, 5.0), 0.9);
        break;
    }
}

// Which dust each sheet holds, cell by cell (cycled over the 16 cells).
const std::vector<EDust> &dustMix(int variant)
{
    static const std::vector<EDust> mixes[7] = {
        {EDust::Speck, EDust::Hair, EDust::Speck, EDust::Specks, EDust::Stain, EDust::Speck, EDust::Hair, EDust::Grit},
        {EDust::Specks, EDust::Speck},
        {EDust::Hair, EDust::Hair, EDust::Lint},
        {EDust::Scratch, EDust::Scratch, EDust::Specks},
        {EDust::Stain, EDust::Speck, EDust::Stain, EDust::Specks},
        {EDust::Lint, EDust::Lint, EDust::Hair},
        {EDust::Grit, EDust::Specks, EDust::Grit}};
    return mixes[variant % 7];
}

} // namespace

// A dust sprite sheet: 4 x 4 cells of 128 x 128 texels, one speck of dust
// each, on a background of 65535; the green channel carries it (65000 or
// more is background, darker is dust), red and blue repeat it.
Texture makeDustSheet(int variant)
{
    Texture t(4 * kDustCell, 4 * kDustCell);
    const std::vector<EDust> &mix = dustMix(variant);
    for (int c = 0; c < 16; ++c) {
        DustCell cell;
        Random random(4000u + 97u * variant + c);
        drawDust(cell, random, mix[size_t(c) % mix.size()]);
        const int left = (c % 4) * kDustCell;
        const int top = (c / 4) * kDustCell;
        for (int y = 0; y < kDustCell; ++y)
            for (int x = 0; x < kDustCell; ++x)
                t.setGrey(left + x, top + y, 1.0 - cell.dark[size_t(y) * kDustCell + x]);
    }
    return t;
}

// ---------------------------------------------------------------------------
// Bokeh apertures
// ---------------------------------------------------------------------------

namespace {

constexpr int kApertureSize = 96;
constexpr double kApertureRadius = 43.0; // clear of the corners a turn would cut
constexpr int kApertureSamples = 4;      // per texel and axis, for smooth edges

struct Point
{
    double x, y;
};

// The polygon gauge of a regular n-gon inscribed in the unit circle: 1 on
// its outline, below 1 inside.
double polygonGauge(double x, double y, int blades, double turn)
{
    double gauge = 0.0;
    for (int k = 0; k < blades; ++k) {
        const double a = turn + (2 * k + 1) * kPi / blades;
        gauge = std::max(gauge, x * std::cos(a) + y * std::sin(a));
    }
    return gauge / std::cos(kPi / blades);
}

bool insidePolygon(double x, double y, const std::vector<Point> &outline)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point &a = outline[i];
        const Point &b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<Point> star(int points, double innerRadius, double turn)
{
    std::vector<Point> outline;
    for (int k = 0; k < 2 * points; ++k) {
        const double r = k % 2 == 0 ? 1.0 : innerRadius;
        const double a = turn + k * kPi / points;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return outline;
}

// Transmission of aperture variant at (x, y) in units of its radius, y down.
double aperture(int variant, double x, double y)
{
    const double r = std::hypot(x, y);
    const double up = -kPi / 2; // a blade corner at the top
    if (variant < 8) {
        switch (variant) {
        case 0: // plain round
            return r <= 1.0 ? 1.0 : 0.0;
        case 1: // bright rim
            return r <= 1.0 ? 0.65 + 0.35 * smoothstep(0.8, 0.97, r) : 0.0;
        case 2: // bright middle
            return r <= 1.0 ? 1.0 - 0.45 * r * r : 0.0;
        case 3: // onion rings of an aspherical lens
            return r <= 1.0 ? 0.82 + 0.18 * std::cos(r * 9.0 * kPi) : 0.0;
        case 4: // cat's eye: cut by the lens barrel
            return r <= 1.0 && std::hypot(x - 0.45, y) <= 1.0 ? 1.0 : 0.0;
        case 5: // mirror lens ring
            return r <= 1.0 && r >= 0.5 ? 1.0 : 0.0;
        case 6: // smaller opening
            return r <= 0.7 ? 1.0 : 0.0;
        default: // soft edge
            return r <= 1.0 ? 1.0 - smoothstep(0.7, 1.0, r) * 0.85 : 0.0;
        }
    }
    if (variant < 28) {
        const int blades = 5 + (variant - 8) % 5;
        const int style = (variant - 8) / 5;
        const double turn = up + (style == 3 ? kPi / blades : 0.0);
        double gauge = polygonGauge(x, y, blades, turn);
        if (style == 1) // rounded blades
            gauge = 0.5 * (gauge + r);
        if (gauge > 1.0)
            return 0.0;
        if (style == 2) // bright rim
            return 0.65 + 0.35 * smoothstep(0.82, 0.97, gauge);
        return 1.0;
    }
    switch (variant) {
    case 28: { // heart
        const double hx = 1.4 * x;
        const double hy = -1.4 * y + 0.125;
        const double a = hx * hx + hy * hy - 1.0;
        return a * a * a - hx * hx * hy * hy * hy <= 0.0 ? 1.0 : 0.0;
    }
    case 29: { // five-pointed star
        static const std::vector<Point> outline = star(5, 0.42, up);
        return insidePolygon(x, y, outline) ? 1.0 : 0.0;
    }
    case 30: { // six-pointed star
        static const std::vector<Point> outline = star(6, 0.58, up);
        return insidePolygon(x, y, outline) ? 1.0 : 0.0;
    }
    default: // crescent
        return r <= 1.0 && std::hypot(x - 0.4, y + 0.25) > 0.85 ? 1.0 : 0.0;
    }
}

} // namespace

// A bokeh aperture: 96 x 96 texels, the transmission in green (repeated in
// red and blue), 0 outside the shape. Round, polygonal with five to nine
// blades (straight, rounded, with a bright rim, turned), and special shapes.
Texture makeAperture(int variant)
{
    Texture t(kApertureSize, kApertureSize);
    const double centre = kApertureSize * 0.5;
    for (int y = 0; y < kApertureSize; ++y)
        for (int x = 0; x < kApertureSize; ++x) {
            double sum = 0.0;
            for (int sy = 0; sy < kApertureSamples; ++sy)
                for (int sx = 0; sx < kApertureSamples; ++sx) {
                    const double px = (x + (sx + 0.5) / kApertureSamples - centre) / kApertureRadius;
                    const double py = (y + (sy + 0.5) / kApertureSamples - centre) / kApertureRadius;
                    sum += aperture(variant, px, py);
                }
            t.setGrey(x, y, sum / (kApertureSamples * kApertureSamples));
        }
    return t;
}

} // namespace textures

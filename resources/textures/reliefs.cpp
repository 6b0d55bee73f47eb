// Relief textures: the surface in all three channels, green the height
// (0..1), red and blue its slopes across and downwards, 0.5 being flat. They
// tile without seams: every pattern repeats a whole number of times across
// the picture.

#include "textures.h"

namespace textures {

using namespace texturekit;

// Rolling glass: a few crossing waves with whole periods per tile and a
// gentle noise on top.
Texture makeGlass()
{
    return makeRelief(993, 993, [](double u, double v) {
        const double waves = std::sin(2 * kPi * (3 * u + 2 * v)) + 0.7 * std::sin(2 * kPi * (-2 * u + 5 * v))
                           + 0.5 * std::sin(2 * kPi * (7 * u + 1 * v));
        return 0.5 + 0.18 * waves / 2.2 + 0.3 * (tileFbm(u, v, 4, 3, 11u) - 0.5);
    }, 0.45);
}

// Plain weave: each warp thread (along y) and weft thread (along x) is a
// rounded profile across and undulates over and under the threads it
// crosses, alternating from one thread to the next. Both profiles fall to 0
// at the thread edges, so the surface is continuous.
Texture makeFabric(int variant)
{
    const int threads = 16 + 8 * variant;
    const double roughness = 0.08 + 0.03 * variant;
    return makeRelief(512, 512, [=](double u, double v) {
        const double fx = u * threads;
        const double fy = v * threads;
        const double column = std::floor(fx);
        const double row = std::floor(fy);
        const double warp = std::sin(kPi * (fx - column)) * (0.6 + 0.4 * std::cos(kPi * (fy + column)));
        const double weft = std::sin(kPi * (fy - row)) * (0.6 - 0.4 * std::cos(kPi * (fx + row)));
        const double thread = 0.35 + 0.6 * std::max(warp, weft);
        return thread * (1.0 - roughness) + roughness * tileFbm(u, v, 32, 2, 300u + variant);
    }, 0.35);
}

// Dry ground: cells separated by deep narrow cracks.
Texture makeCrack(int variant)
{
    const int cells = 5 + 2 * variant;
    return makeRelief(512, 512, [=](double u, double v) {
        const double border = cellBorderDistance(u, v, cells, 500u + variant) * cells;
        const double crack = std::min(1.0, border / 0.12);
        return 0.15 + 0.75 * std::sqrt(crack) + 0.1 * tileFbm(u, v, 16, 3, 600u + variant);
    }, 0.4);
}

// Paper: fine fibres and a soft cloudy grain.
Texture makePaper(int variant)
{
    const int grain = 32 << (variant % 3);
    return makeRelief(512, 512, [=](double u, double v) {
        const double cloud = tileFbm(u, v, 4, 4, 700u + variant);
        const double fibres = tileNoise(u, v, grain * 4, grain / 2, 800u + variant);
        return 0.35 + 0.4 * cloud + 0.25 * fibres;
    }, 0.25);
}

// Brushed metal: long streaks along x, with a few dents for the later variants.
Texture makeMetal(int variant)
{
    const int dents = variant * 3;
    return makeRelief(512, 512, [=](double u, double v) {
        const double streaks = tileNoise(u, v, 4, 256, 900u + variant) * 0.6
                             + tileNoise(u, v, 8, 128, 950u + variant) * 0.4;
        double h = 0.4 + 0.35 * streaks;
        for (int d = 0; d < dents; ++d) {
            const double cx = hashUnit(d, 1, 990u + variant);
            const double cy = hashUnit(d, 2, 990u + variant);
            double dx = std::fabs(u - cx);
            double dy = std::fabs(v - cy);
            dx = std::min(dx, 1.0 - dx);
            dy = std::min(dy, 1.0 - dy);
            const double r = std::hypot(dx, dy) / 0.06;
            if (r < 1.0)
                h -= 0.25 * (1.0 + std::cos(kPi * r)) * 0.5;
        }
        return h;
    }, 0.12);
}

namespace {

// For every texel, how far along its row the nearest texel of another tile
// lies to the left and to the right (wrapped), up to limit + 1.
void rowRunDistances(const std::vector<int> &tile, int width, int height, int limit, std::vector<int> *distance)
{
    distance->assign(tile.size(), limit + 1);
    for (int y = 0; y < height; ++y) {
        const int *row = &tile[size_t(y) * width];
        for (int x = 0; x < width; ++x) {
            int nearest = limit + 1;
            for (int k = 1; k <= limit && k < nearest; ++k) {
                if (row[(x + width - k) % width] != row[x] || row[(x + k) % width] != row[x])
                    nearest = k;
            }
            (*distance)[size_t(y) * width + x] = nearest;
        }
    }
}

} // namespace

// Jigsaw tiles: a grid of tiles whose every shared border carries a round
// tab of one of the two tiles; grooves run along the outlines.
Texture makePuzzle(int width, int height, int variant)
{
    const int columns = std::max(2, width / 128);
    const int rows = std::max(2, height / 128);
    const double tabOffset = 0.12;
    const double tabRadius = 0.16;
    // Which tile a texel belongs to: its grid cell, unless a neighbour's tab
    // reaches into the cell there.
    auto tileAt = [&](int x, int y) {
        const double fx = (x + 0.5) / width * columns;
        const double fy = (y + 0.5) / height * rows;
        const int cx = static_cast<int>(fx);
        const int cy = static_cast<int>(fy);
        const double lx = fx - cx;
        const double ly = fy - cy;
        const int left = (cx + columns - 1) % columns;
        const int right = (cx + 1) % columns;
        const int up = (cy + rows - 1) % rows;
        const int down = (cy + 1) % rows;
        struct Border
        {
            bool intoThisCell; // the neighbour's tab bulges into this cell
            double px, py;
            int owner;
        };
        const Border borders[] = {
            {(hash(cx, cy, 1200u + variant) & 1) != 0, tabOffset, 0.5, cy * columns + left},
            {(hash(right, cy, 1200u + variant) & 1) == 0, 1.0 - tabOffset, 0.5, cy * columns + right},
            {(hash(cx, cy, 1300u + variant) & 1) != 0, 0.5, tabOffset, up * columns + cx},
            {(hash(cx, down, 1300u + variant) & 1) == 0, 0.5, 1.0 - tabOffset, down * columns + cx}};
        for (const Border &b : borders)
            if (b.intoThisCell && std::hypot(lx - b.px, ly - b.py) < tabRadius)
                return b.owner;
        return cy * columns + cx;
    };
    std::vector<int> tile(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            tile[size_t(y) * width + x] = tileAt(x, y);
    // Distance in texels to the nearest texel of another tile, up to the
    // groove width, wrapped so that the texture tiles. Row by row: in each
    // row the nearest such texel is the one nearest along the row.
    const int groove = 6;
    std::vector<int> along;
    rowRunDistances(tile, width, height, groove, &along);
    std::vector<double> depth(tile.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int own = tile[size_t(y) * width + x];
            double nearest = groove;
            for (int dy = -groove; dy <= groove; ++dy) {
                const size_t other = size_t((y + dy + height) % height) * width + x;
                const int dx = tile[other] != own ? 0 : along[other];
                if (dx <= groove)
                    nearest = std::min(nearest, std::hypot(double(dx), double(dy)));
            }
            depth[size_t(y) * width + x] = nearest / groove;
        }
    }
    return makeRelief(width, height, [&](double u, double v) {
        const int x = std::min(width - 1, static_cast<int>(u * width));
        const int y = std::min(height - 1, static_cast<int>(v * height));
        return 0.2 + 0.7 * std::sqrt(depth[size_t(y) * width + x]) + 0.1 * tileFbm(u, v, 8, 2, 1400u + variant);
    }, 0.45);
}

namespace {

// Stone surfaces, four of each kind. The overlay brightens where the height
// is above about 0.4 and darkens below, so joints and pits sit low.
enum class EStone { Cobbles, Pebbles, Flagstones, Rock, Slate, Bricks, Granite };
constexpr int kStoneSize = 256;

// Rounded stones of a cellular pattern, with joints between them: cells per
// tile, joint width (cell units), dome shape and the spread of the stones'
// heights.
double stoneCells(double u, double v, int cells, double joint, double dome, double spread, uint32_t seed)
{
    const Cellular c = cellular(u, v, cells, 0.85, seed);
    const double edge = (c.second - c.nearest) * 0.5; // distance to the joint, cell units
    const double body = smoothstep(0.0, joint, edge);
    const double top = std::pow(std::min(1.0, edge / 0.45), dome);
    const double own = (hash(c.id, 3u, seed) & 0xFFFF) / 65535.0 - 0.5;
    const double grain = tileFbm(u, v, 16, 3, seed + 17u);
    return 0.08 + body * (0.3 + 0.22 * top + spread * own) + 0.12 * (grain - 0.5) * body;
}

double brickWall(double u, double v, int courses, int bricksPerCourse, double mortar, uint32_t seed)
{
    const double fy = v * courses;
    const int course = static_cast<int>(std::floor(fy));
    const double fx = u * bricksPerCourse + (course % 2) * 0.5;
    const int brick = static_cast<int>(std::floor(fx));
    const double lx = fx - brick;
    const double ly = fy - course;
    // Mortar width in brick units across and along.
    const double edge = std::min(std::min(lx, 1.0 - lx) * 3.0, std::min(ly, 1.0 - ly));
    const double body = smoothstep(mortar * 0.5, mortar, edge);
    const uint32_t id = hash(static_cast<uint32_t>((brick % bricksPerCourse + bricksPerCourse) % bricksPerCourse),
                             static_cast<uint32_t>(course), seed);
    const double own = (id & 0xFFFF) / 65535.0 - 0.5;
    const double grain = tileFbm(u, v, 32, 2, seed + 5u);
    return 0.1 + body * (0.42 + 0.12 * own + 0.15 * (grain - 0.5)) + 0.05 * grain;
}

// Ridged noise: sharp crests where the noise crosses its middle.
double ridged(double u, double v, int cells, int octaves, uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        const double n = tileNoise(u, v, cells << o, cells << o, seed + 31u * o);
        sum += amplitude * (1.0 - std::fabs(2.0 * n - 1.0));
        total += amplitude;
        amplitude *= 0.5;
    }
    return sum / total;
}

} // namespace

Texture makeStone(int variant)
{
    const EStone kind = static_cast<EStone>(variant / 4);
    const int step = variant % 4;
    const uint32_t seed = 2000u + 37u * variant;
    HeightField field;
    switch (kind) {
    case EStone::Cobbles:
        field = [=](double u, double v) { return stoneCells(u, v, 5 + step, 0.06, 0.5, 0.12, seed); };
        break;
    case EStone::Pebbles:
        field = [=](double u, double v) { return stoneCells(u, v, 10 + 3 * step, 0.12, 0.8, 0.2, seed); };
        break;
    case EStone::Flagstones:
        field = [=](double u, double v) { return stoneCells(u, v, 3 + step, 0.02, 0.1, 0.08, seed); };
        break;
    case EStone::Rock:
        field = [=](double u, double v) { return 0.1 + 0.65 * ridged(u, v, 3 + step, 4, seed); };
        break;
    case EStone::Slate:
        field = [=](double u, double v) {
            const double bands = (4 + 2 * step) * v + 0.6 * tileFbm(u, v, 3, 3, seed);
            const double terrace = bands - std::floor(bands);
            return 0.15 + 0.45 * smoothstep(0.0, 0.15, terrace) * (0.7 + 0.3 * terrace)
                 + 0.15 * tileFbm(u, v, 8, 3, seed + 1u);
        };
        break;
    case EStone::Bricks:
        field = [=](double u, double v) { return brickWall(u, v, 8 + 2 * step, 4 + step, 0.08, seed); };
        break;
    case EStone::Granite:
        field = [=](double u, double v) {
            const double speckle = tileNoise(u, v, 96 + 32 * step, 96 + 32 * step, seed);
            const double pits = smoothstep(0.78, 0.9, tileNoise(u, v, 48, 48, seed + 3u));
            return 0.3 + 0.2 * speckle + 0.2 * tileFbm(u, v, 6, 3, seed + 7u) - 0.25 * pits;
        };
        break;
    }
    // Every stone around the same mean height, so that none brightens or
    // darkens the whole picture much.
    double sum = 0.0;
    constexpr int probes = 64;
    for (int y = 0; y < probes; ++y)
        for (int x = 0; x < probes; ++x)
            sum += field((x + 0.5) / probes, (y + 0.5) / probes);
    const double shift = 0.42 - sum / (probes * probes);
    return makeRelief(kStoneSize, kStoneSize, [&](double u, double v) { return field(u, v) + shift; }, 0.4);
}

} // namespace textures

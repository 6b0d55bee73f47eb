// Writes the program's texture files: raw RGB16 pictures (native byte order,
// no header) for the relief, structure, cube and bubble operators. Every
// picture is computed from fixed seeds, so each build writes the same bytes.
//
// Relief textures carry the surface in all three channels: green is the
// height (0..1), red and blue are its slopes across and downwards, 0.5 being
// flat, scaled per texture so that they are rarely clipped. They tile without seams: every pattern repeats a whole number of
// times across the picture.
//
// Usage: make_textures <output folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Texture
{
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels; // RGB16, rows top to bottom

    Texture(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 3, 0) {}
    uint16_t *at(int x, int y) { return &pixels[(size_t(y) * width + x) * 3]; }
};

uint16_t toChannel(double v)
{
    return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double hashUnit(uint32_t x, uint32_t y, uint32_t seed)
{
    return (hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF);
}

double smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on a lattice of cellsX x cellsY cells per tile; u, v in tile
// units (0..1), so the noise repeats exactly once per tile.
double tileNoise(double u, double v, int cellsX, int cellsY, uint32_t seed)
{
    const double fx = u * cellsX;
    const double fy = v * cellsY;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const double tx = smooth(fx - ix);
    const double ty = smooth(fy - iy);
    auto corner = [&](int cx, int cy) {
        const uint32_t wx = static_cast<uint32_t>(((cx % cellsX) + cellsX) % cellsX);
        const uint32_t wy = static_cast<uint32_t>(((cy % cellsY) + cellsY) % cellsY);
        return hashUnit(wx, wy, seed);
    };
    const double a = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * tx;
    const double b = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

// Sum of octaves, each doubling the lattice; 0..1.
double tileFbm(double u, double v, int cells, int octaves, uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * tileNoise(u, v, cells << o, cells << o, seed + 101u * o);
        total += amplitude;
        amplitude *= 0.5;
    }
    return sum / total;
}

// Distance to the nearest cell border of a wrapped cellular pattern (the gap
// between the nearest and second nearest feature point), in tile units.
double cellBorderDistance(double u, double v, int cells, uint32_t seed)
{
    const double fx = u * cells;
    const double fy = v * cells;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    double d1 = 1e9;
    double d2 = 1e9;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int cx = ix + dx;
            const int cy = iy + dy;
            const uint32_t wx = static_cast<uint32_t>(((cx % cells) + cells) % cells);
            const uint32_t wy = static_cast<uint32_t>(((cy % cells) + cells) % cells);
            const double px = cx + hashUnit(wx, wy, seed);
            const double py = cy + hashUnit(wx, wy, seed + 7u);
            const double d = std::hypot(px - fx, py - fy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    return (d2 - d1) / cells;
}

using HeightField = std::function<double(double u, double v)>;

// Fills a relief texture from a height field over tile units: green the
// height, red and blue the wrapped central slopes. The slopes are scaled so
// that all but the steepest 0.5 % stay within reach of 0.5: a kernel reads
// them as tilts and displacements, and clipped slopes would turn into flat
// plateaus of the largest tilt.
Texture makeRelief(int width, int height, const HeightField &field, double slopeReach)
{
    std::vector<double> h(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            h[size_t(y) * width + x] = std::clamp(field((x + 0.5) / width, (y + 0.5) / height), 0.0, 1.0);
    std::vector<double> sx(h.size());
    std::vector<double> sy(h.size());
    for (int y = 0; y < height; ++y) {
        const int up = (y + height - 1) % height;
        const int down = (y + 1) % height;
        for (int x = 0; x < width; ++x) {
            const int left = (x + width - 1) % width;
            const int right = (x + 1) % width;
            sx[size_t(y) * width + x] = (h[size_t(y) * width + right] - h[size_t(y) * width + left]) * 0.5;
            sy[size_t(y) * width + x] = (h[size_t(down) * width + x] - h[size_t(up) * width + x]) * 0.5;
        }
    }
    std::vector<double> steepness;
    steepness.reserve(sx.size() * 2);
    for (size_t i = 0; i < sx.size(); ++i) {
        steepness.push_back(std::fabs(sx[i]));
        steepness.push_back(std::fabs(sy[i]));
    }
    const auto percentile = steepness.begin() + static_cast<std::ptrdiff_t>(steepness.size() * 0.995);
    std::nth_element(steepness.begin(), percentile, steepness.end());
    const double gain = *percentile > 0.0 ? slopeReach / *percentile : 0.0;
    Texture t(width, height);
    for (size_t i = 0; i < h.size(); ++i) {
        uint16_t *p = &t.pixels[i * 3];
        p[0] = toChannel(0.5 + sx[i] * gain);
        p[1] = toChannel(h[i]);
        p[2] = toChannel(0.5 + sy[i] * gain);
    }
    return t;
}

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

// Jigsaw pieces: a grid of pieces whose every shared border carries a round
// tab of one of the two pieces; grooves run along the outlines.
Texture makePuzzle(int width, int height, int variant)
{
    const int columns = std::max(2, width / 128);
    const int rows = std::max(2, height / 128);
    const double tabOffset = 0.12;
    const double tabRadius = 0.16;
    // Which piece a texel belongs to: its grid cell, unless a neighbour's tab
    // reaches into the cell there.
    auto pieceAt = [&](int x, int y) {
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
    std::vector<int> piece(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            piece[size_t(y) * width + x] = pieceAt(x, y);
    // Distance in texels to the nearest texel of another piece, up to the
    // groove width, wrapped so that the texture tiles.
    const int groove = 6;
    std::vector<double> depth(piece.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int own = piece[size_t(y) * width + x];
            double nearest = groove;
            for (int dy = -groove; dy <= groove; ++dy) {
                const int yy = (y + dy + height) % height;
                for (int dx = -groove; dx <= groove; ++dx) {
                    const int xx = (x + dx + width) % width;
                    if (piece[size_t(yy) * width + xx] != own)
                        nearest = std::min(nearest, std::hypot(double(dx), double(dy)));
                }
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

// A soap bubble seen against black: dark inside and outside, a bright
// coloured rim and a highlight at the upper left. Variants change the tint.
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
                p[c] = toChannel(0.08 + 0.85 * rim * tint + highlight);
            }
        }
    }
    return t;
}

bool writeTexture(const std::string &folder, const std::string &name, const Texture &t)
{
    const std::string path = folder + "/" + name;
    const std::string temp = path + ".part";
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        return false;
    }
    const size_t count = t.pixels.size();
    const bool ok = std::fwrite(t.pixels.data(), sizeof(uint16_t), count, f) == count;
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string numbered(const char *stem, int n, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%0*d.dat", stem, digits, n);
    return buffer;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = writeTexture(folder, "2d_structure.dat", makeGlass());
    ok = ok && writeTexture(folder, "2d_cubes.dat", makeCubes());
    for (int i = 1; ok && i <= 7; ++i) {
        ok = writeTexture(folder, numbered("2d_Fabric", i, 2), makeFabric(i - 1))
          && writeTexture(folder, numbered("2d_crack", i, 2), makeCrack(i - 1))
          && writeTexture(folder, numbered("2d_paper", i, 2), makePaper(i - 1))
          && writeTexture(folder, numbered("2d_metal", i, 2), makeMetal(i - 1));
    }
    const int puzzleSizes[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                                   {1024, 768}, {768, 1024}, {512, 512}};
    for (int i = 1; ok && i <= 7; ++i)
        ok = writeTexture(folder, numbered("2d_puzzle", i, 1),
                          makePuzzle(puzzleSizes[i - 1][0], puzzleSizes[i - 1][1], i - 1));
    for (int i = 1; ok && i <= 6; ++i)
        ok = writeTexture(folder, numbered("2d_bubble", i, 1), makeBubble(i - 1));
    return ok ? 0 : 1;
}

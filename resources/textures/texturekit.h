#pragma once
// Shared helpers of the texture generator: the RGB16 picture it writes, fixed
// hashes and a small random generator (every texture comes from fixed seeds,
// so each build writes the same bytes), tiling noise and the relief builder.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace texturekit {

constexpr double kPi = 3.14159265358979323846;

struct Texture
{
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels; // RGB16, rows top to bottom

    Texture(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 3, 0) {}
    uint16_t *at(int x, int y) { return &pixels[(size_t(y) * width + x) * 3]; }
    // Sets all three channels from 0..1 values.
    void set(int x, int y, double r, double g, double b);
    void setGrey(int x, int y, double v) { set(x, y, v, v, v); }
};

uint16_t toChannel(double v);

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed);
double hashUnit(uint32_t x, uint32_t y, uint32_t seed);

// A fixed-seed generator for scattering features (splitmix64).
class Random
{
public:
    explicit Random(uint64_t seed) : m_uiState(seed) {}
    uint64_t next();
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t m_uiState;
};

double smooth(double t);
// 0 below edge0, 1 above edge1, a smooth step between.
double smoothstep(double edge0, double edge1, double x);
double mix(double a, double b, double t);

// Value noise on a lattice of cellsX x cellsY cells per tile; u, v in tile
// units (0..1), so the noise repeats exactly once per tile.
double tileNoise(double u, double v, int cellsX, int cellsY, uint32_t seed);
// Sum of octaves, each doubling the lattice; 0..1.
double tileFbm(double u, double v, int cells, int octaves, uint32_t seed);
// Distance to the nearest cell border of a wrapped cellular pattern (the gap
// between the nearest and second nearest feature point), in tile units.
double cellBorderDistance(double u, double v, int cells, uint32_t seed);

// The nearest and second nearest feature point of a wrapped cellular
// pattern of cells x cells cells, one point per cell, searched in the 3 x 3
// neighbouring cells: distances in cell units and the nearest point's id.
struct Cellular
{
    double nearest = 0.0;
    double second = 0.0;
    uint32_t id = 0;
};
Cellular cellular(double u, double v, int cells, double jitter, uint32_t seed);

using HeightField = std::function<double(double u, double v)>;

// Fills a relief texture from a height field over tile units: green the
// height, red and blue the wrapped central slopes, scaled so that all but the
// steepest 0.5 % stay within reach of 0.5.
Texture makeRelief(int width, int height, const HeightField &field, double slopeReach);

} // namespace texturekit

/*
 * Implements the generator's shared helpers: quantising 0..1 values into RGB16 pixels, integer
 * hashes that turn lattice coordinates and a seed into repeatable values, a splitmix64 step, and
 * noise built on them. The noise functions scale tile units by a cell count and wrap lattice
 * indices modulo that count before hashing, so each pattern repeats once per tile. makeRelief
 * samples a HeightField, takes wrapped central differences and packs height and scaled slopes into
 * a Texture.
 */
#include "texturekit.h"

namespace texturekit {

void Texture::set(int x, int y, double r, double g, double b)
{
    uint16_t *p = at(x, y);
    p[0] = toChannel(r);
    p[1] = toChannel(g);
    p[2] = toChannel(b);
}

uint16_t toChannel(double v)
{
    // Out-of-range input saturates at 0 or 65535; 0.5 gives lround(32767.5) = 32768, since lround
    // rounds halves away from zero.
    return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned products wrap modulo 2^32, and the xor-shift-multiply steps spread high bits into
    // the low ones.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double hashUnit(uint32_t x, uint32_t y, uint32_t seed)
{
    // Keeps the low 24 bits and divides by their maximum, so the result covers 0..1 inclusive.
    return (hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF);
}

uint64_t Random::next()
{
    // The state advances by a fixed constant on each call, so the sequence depends only on the
    // seed.
    uint64_t z = (m_uiState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double smooth(double t)
{
    // Gives 0 and 1 at the ends with zero slope there; t = 0.25 gives 0.15625.
    return t * t * (3.0 - 2.0 * t);
}

double smoothstep(double edge0, double edge1, double x)
{
    return smooth(std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0));
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

double tileNoise(double u, double v, int cellsX, int cellsY, uint32_t seed)
{
    const double fx = u * cellsX;
    const double fy = v * cellsY;
    // floor, not truncation, so negative coordinates fall into the cell below: -0.3 gives -1.
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const double tx = smooth(fx - ix);
    const double ty = smooth(fy - iy);
    auto corner = [&](int cx, int cy) {
        // Wraps negative indices into range: cx = -1 with 4 cells gives ((-1 % 4) + 4) % 4 = 3, so
        // u = 1 meets u = 0.
        const uint32_t wx = static_cast<uint32_t>(((cx % cellsX) + cellsX) % cellsX);
        const uint32_t wy = static_cast<uint32_t>(((cy % cellsY) + cellsY) % cellsY);
        return hashUnit(wx, wy, seed);
    };
    // Bilinear blend of the four corner values, weighted by the smoothed fractions.
    const double a = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * tx;
    const double b = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

double tileFbm(double u, double v, int cells, int octaves, uint32_t seed)
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Octave o uses cells·2^o cells and a distinct seed; 3 octaves weigh 1, 0.5 and 0.25, and
        // dividing by 1.75 keeps the sum in 0..1.
        sum += amplitude * tileNoise(u, v, cells << o, cells << o, seed + 101u * o);
        total += amplitude;
        amplitude *= 0.5;
    }
    return sum / total;
}

double cellBorderDistance(double u, double v, int cells, uint32_t seed)
{
    const double fx = u * cells;
    const double fy = v * cells;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    double d1 = 1e9;
    double d2 = 1e9;
    // Each point can sit anywhere in its cell, so this searches a 5 x 5 block rather than
    // cellular's 3 x 3.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int cx = ix + dx;
            const int cy = iy + dy;
            const uint32_t wx = static_cast<uint32_t>(((cx % cells) + cells) % cells);
            const uint32_t wy = static_cast<uint32_t>(((cy % cells) + cells) % cells);
            const double px = cx + hashUnit(wx, wy, seed);
            // A second seed gives the y offset, so it is not equal to the x offset.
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
    // Dividing by cells converts the gap from cell units to tile units.
    return (d2 - d1) / cells;
}

Cellular cellular(double u, double v, int cells, double jitter, uint32_t seed)
{
    const double fx = u * cells;
    const double fy = v * cells;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    double d1 = 1e9;
    double d2 = 1e9;
    uint32_t id = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx;
            const int cy = iy + dy;
            const uint32_t wx = static_cast<uint32_t>(((cx % cells) + cells) % cells);
            const uint32_t wy = static_cast<uint32_t>(((cy % cells) + cells) % cells);
            const uint32_t h = hash(wx, wy, seed);
            // The low and high 16 bits of one hash offset x and y by up to ±jitter/2 from the cell
            // centre; jitter 0 gives a regular grid.
            const double px = cx + 0.5 + jitter * (((h & 0xFFFF) / 65535.0) - 0.5);
            const double py = cy + 0.5 + jitter * (((h >> 16) / 65535.0) - 0.5);
            // Squared distances suffice for ordering; the roots are taken only on return.
            const double d = (px - fx) * (px - fx) + (py - fy) * (py - fy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                // Row-major wrapped cell index: with 4 cells, wx 1 and wy 2 give 9.
                id = wy * cells + wx;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    return {std::sqrt(d1), std::sqrt(d2), id};
}

Texture makeRelief(int width, int height, const HeightField &field, double slopeReach)
{
    std::vector<double> h(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            h[size_t(y) * width + x] = std::clamp(field((x + 0.5) / width, (y + 0.5) / height), 0.0, 1.0);
    std::vector<double> sx(h.size());
    std::vector<double> sy(h.size());
    for (int y = 0; y < height; ++y) {
        // Wrapped neighbours keep slopes continuous across the tile edge.
        const int up = (y + height - 1) % height;
        const int down = (y + 1) % height;
        for (int x = 0; x < width; ++x) {
            const int left = (x + width - 1) % width;
            const int right = (x + 1) % width;
            sx[size_t(y) * width + x] = (h[size_t(y) * width + right] - h[size_t(y) * width + left]) * 0.5;
            sy[size_t(y) * width + x] = (h[size_t(down) * width + x] - h[size_t(up) * width + x]) * 0.5;
        }
    }
    // Clipped slopes would turn into flat plateaus of the largest tilt.
    std::vector<double> steepness;
    steepness.reserve(sx.size() * 2);
    for (size_t i = 0; i < sx.size(); ++i) {
        steepness.push_back(std::fabs(sx[i]));
        steepness.push_back(std::fabs(sy[i]));
    }
    // Both slope magnitudes of every pixel are ranked; 64 x 64 gives 8192 values and index 8151.
    const auto percentile = steepness.begin() + static_cast<std::ptrdiff_t>(steepness.size() * 0.995);
    std::nth_element(steepness.begin(), percentile, steepness.end());
    // The percentile slope maps to slopeReach; a flat field gives gain 0, leaving red and blue at
    // 0.5.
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

} // namespace texturekit

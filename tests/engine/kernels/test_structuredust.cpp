// The dust generator: the random set-up, the scatter, the sprite drawing in
// integer arithmetic and the composition.

#include "tests/engine/kernels/test_geometry_support.h"

#include <gtest/gtest.h>

namespace test_structuredust {

namespace {

using namespace geometrytest;

using Dust = GeometryKernelTest;

constexpr const char *kDust = "MP_calcPixelStructureDust";

// Rows: 1 density, 2 size, 3 intensity, 4 variant, 5 position.
std::unique_ptr<MP_Params> dustRecord(float density, float size, float intensity, float variant)
{
    auto p = defaultRecord(kDust);
    p->p[1][0] = density;
    p->p[2][0] = size;
    p->p[3][0] = intensity;
    p->p[4][0] = variant;
    return p;
}

// The generator as the operator leaves it: seeded with 0x12345678, re-seeded
// by pairs of draws, then two draws per particle.
struct Scatter
{
    std::vector<std::pair<int, int>> m_Positions;
    int m_iSeedAfter = 0;
};

Scatter expectedScatter(int reseedings, int particles, int width, int height, float px, float py)
{
    Scatter s;
    MP_UI_SetRandomSeed(305419896);
    for (int i = 0; i < reseedings; ++i) {
        const int a = MP_rand();
        const int b = MP_rand();
        MP_UI_SetRandomSeed(((a & 32767) << 16) + (b & 32767));
    }
    for (int i = 0; i < particles; ++i) {
        int x = (int)((float)(MP_rand() & 32767) / 32767.0f * (float)width + px * (float)width);
        if (x >= width)
            x -= width;
        int y = (int)((float)(MP_rand() & 32767) / 32767.0f * (float)height + py * (float)height);
        if (y >= height)
            y -= height;
        s.m_Positions.emplace_back(x, y);
    }
    s.m_iSeedAfter = MP_UI_GetRandomSeed();
    return s;
}

TEST_F(Dust, SeedsAndConsumesTheGenerator)
{
    fillDustSheet(61);
    const Picture source = makeNoisePicture(37, 23, 1);
    struct Case
    {
        float m_fDensity;
        float m_fVariant;
        int m_iReseedings;
        int m_iParticles;
    };
    // The defaults: 500 re-seedings, 51 particles; presets above 1 act as 1.
    for (const Case &c : {Case{0.4f, 0.5f, 500, 51}, Case{0.0f, 0.0f, 0, 1}, Case{5.0f, 7.0f, 1000, 128},
                          Case{1.0f, 0.001f, 1, 128}}) {
        const int expected = expectedScatter(c.m_iReseedings, c.m_iParticles, 37, 23, 0.5f, 0.5f).m_iSeedAfter;
        MP_UI_SetRandomSeed(99);
        runKernel(kDust, source, *dustRecord(c.m_fDensity, 0.25f, 0.9f, c.m_fVariant));
        EXPECT_EQ(MP_UI_GetRandomSeed(), expected) << c.m_iReseedings << " re-seedings, " << c.m_iParticles;
    }
    // Equal settings give equal dust; one step of "Zufall" another scatter.
    const Picture a = runKernel(kDust, source, *dustRecord(1.0f, 0.5f, 0.9f, 0.5f), 3);
    const Picture b = runKernel(kDust, source, *dustRecord(1.0f, 0.5f, 0.9f, 0.5f), 8);
    const Picture other = runKernel(kDust, source, *dustRecord(1.0f, 0.5f, 0.9f, 0.501f), 3);
    EXPECT_EQ(comparePictures(a, b), "");
    EXPECT_NE(comparePictures(a, other), "");
    EXPECT_NE(comparePictures(a, source), "");
    // Strength 0 (intensity 0.5) changes nothing.
    EXPECT_EQ(comparePictures(runKernel(kDust, source, *dustRecord(1.0f, 0.5f, 0.5f, 0.5f)), source), "");
}

// A sheet that is dust everywhere with green g.
void fillSolidSheet(float green)
{
    fillTexture(61, 512, 512, [green](int, int, int c) { return c == 1 ? green : 0.5f; });
}

TEST_F(Dust, DrawsSpritesAtTheScatteredPlaces)
{
    // 64 x 64 at "Größe" 1: sprites of trunc(128 x 64 / 640) = 12 pixels,
    // centred on the particle (from 6 left and above it).
    const Picture source = makeNoisePicture(64, 64, 2);
    const Scatter scatter = expectedScatter(500, 1, 64, 64, 0.5f, 0.5f);
    const int px = scatter.m_Positions[0].first;
    const int py = scatter.m_Positions[0].second;
    auto inSprite = [&](int x, int y) { return x >= px - 6 && x < px + 6 && y >= py - 6 && y < py + 6; };
    // Black dust of full strength over a black sheet: factor (1024 - 1024) / 1024.
    fillSolidSheet(0.0f);
    const Picture black = runKernel(kDust, source, *dustRecord(0.0f, 1.0f, 1.0f, 0.5f), 2);
    // White dust of full strength: v + 65000 - g, limited to 65535.
    const Picture white = runKernel(kDust, source, *dustRecord(0.0f, 1.0f, 0.0f, 0.5f), 3);
    // Half-strength black dust over green 0.5: factor ((g C) >> 16) + 1024 - C.
    fillSolidSheet(0.5f);
    const Picture half = runKernel(kDust, source, *dustRecord(0.0f, 1.0f, 0.75f, 0.5f), 1);
    const int c = (int)(1024.0f * (2.0f * 0.75f - 1.0f));
    const int factor = ((32767 * c) >> 16) + 1024 - c;
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const int v = source.at(x, y)[ch];
                const bool in = inSprite(x, y);
                drawn += in;
                ASSERT_EQ(black.at(x, y)[ch], in ? 0 : v) << x << "," << y;
                ASSERT_EQ(white.at(x, y)[ch], in ? std::min(65535, v + 65000) : v) << x << "," << y;
                ASSERT_EQ(half.at(x, y)[ch], in ? (v * factor) >> 10 : v) << x << "," << y;
            }
    EXPECT_GT(drawn, 0);
}

TEST_F(Dust, LayerAndMaskComposeTheDustyCopy)
{
    fillSolidSheet(0.0f);
    const Picture source = makeNoisePicture(64, 64, 3);
    const Picture dusty = runKernel(kDust, source, *dustRecord(1.0f, 1.0f, 1.0f, 0.2f));
    auto halfOpaque = dustRecord(1.0f, 1.0f, 1.0f, 0.2f);
    setLayer(*halfOpaque, 6, 0.0f, 50.0f);
    const Picture mixed = runKernel(kDust, source, *halfOpaque, 3);
    for (size_t i = 0; i < mixed.pixels.size(); ++i) {
        const float d = (float)dusty.pixels[i] * k;
        const float s = (float)source.pixels[i] * k;
        ASSERT_NEAR(mixed.pixels[i], (int)(65535.0f * (d * 0.5f + s * 0.5f)), 1) << i;
    }
}

} // namespace

} // namespace test_structuredust

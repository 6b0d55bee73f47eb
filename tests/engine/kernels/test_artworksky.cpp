// The sky effects: where the rainbow paints and with which colour, the star
// count and the star layer's mixing into the sky, and the moon's size,
// shading, glow and placement. Thread counts, masks, the Reduced worker and
// missing buffers are checked by the artwork sweep.

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace test_artworksky {

namespace {

using colourtest::makeRecord;
using colourtest::roundTripPicture;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

constexpr const char *kRainbow = "MP_calcPixelRegenbogen";
constexpr const char *kStars = "MP_calcPixelStars";
constexpr const char *kMoon = "MP_calcPixelMoon";
const colourtest::KernelRows kRainbowRows{kRainbow, {0, 1, 2, 3, 4}, {}, {}, {5}, 6};
const colourtest::KernelRows kStarsRows{kStars, {0, 1, 2}, {}, {4}, {3}, 5};
const colourtest::KernelRows kMoonRows{kMoon, {0, 1, 2, 3, 4}, {}, {}, {5}, 6};

class SkyEffects : public colourtest::PanoramaKernelTest
{
protected:
    void TearDown() override
    {
        MP_UI_FreeTexturesData();
        colourtest::PanoramaKernelTest::TearDown();
    }
};

// ---------------------------------------------------------------------------
// Rainbow
// ---------------------------------------------------------------------------

// The catalogue's rainbow with the intensity and radius given.
std::unique_ptr<MP_Params> rainbowRecord(float intensity, float radius, float breite = 0.5f)
{
    auto p = makeRecord(kRainbowRows);
    enginetest::fillCatalogueDefaults(kRainbow, p.get());
    p->p[0][0] = intensity;
    p->p[1][0] = radius;
    p->p[2][0] = breite;
    return p;
}

TEST_F(SkyEffects, RainbowWithoutIntensityOrRadiusChangesNothing)
{
    const Picture source = makeNoisePicture(37, 23, 4);
    for (auto [intensity, radius] : {std::pair{0.0f, 0.5f}, std::pair{1.0f, 0.0f}})
        EXPECT_EQ(comparePictures(colourtest::runPicture(kRainbow, source, *rainbowRecord(intensity, radius)),
                                  roundTripPicture(source)),
                  "")
            << intensity << " " << radius;
}

// "Position" (0.5, 0.2) on 100 x 100 puts the centre at (50, 50); "Radius"
// 0.4 gives the band's middle at 40 pixels, so (50, 10) lies on it straight
// above the centre (a = 0.5): table entry 11 under the whiteness A, at full
// fade. Only pixels strictly between the radii and above the centre change.
TEST_F(SkyEffects, RainbowPaintsTheUpperRingWithTheSpectrum)
{
    const Picture black = makePicture(100, 100, 0, 0, 0);
    auto p = rainbowRecord(1.0f, 0.4f, 0.5f);
    p->p[5][0] = 0.5f;
    p->p[5][1] = 0.2f;
    const Picture out = colourtest::runPicture(kRainbow, black, *p);
    const double pi = 3.14159265358979;
    const double white = ((std::sin(7.31 * 0.5 * pi) + std::cos(5.73 * 0.5 * pi)) * 0.5 * 0.29 + 0.3);
    const double band[3] = {135.0 / 256, 254.0 / 256, 10.0 / 256};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out.at(50, 10)[i], 65535.0 * (band[i] * (1.0 - white) + 0.5 * white), 150.0) << i;
    const double wi = 1.0 - (0.01 + 0.24 * 0.5), wo = 2.0 - wi;
    int painted = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint16_t *px = out.at(x, y);
            if (px[0] == 0 && px[1] == 0 && px[2] == 0)
                continue;
            ++painted;
            const double r = std::hypot(50.0 - x, 50.0 - y) / 40.0;
            EXPECT_GT(r, wi - 1e-4) << x << ", " << y;
            EXPECT_LT(r, wo + 1e-4) << x << ", " << y;
            EXPECT_LE(y, 50) << x << ", " << y;
        }
    EXPECT_GT(painted, 100);
}

// Every pixel against the band's formulas in double precision: radii, arc
// limits with their fading ends, the S-shaped band coordinate, the fade and
// the whiteness along the arc, added to a noise picture.
TEST_F(SkyEffects, RainbowFollowsTheBandFormulaEverywhere)
{
    const Picture source = makeNoisePicture(61, 41, 12);
    auto p = rainbowRecord(0.8f, 0.45f, 0.7f);
    p->p[3][0] = 0.3f; // aL = 0.12
    p->p[4][0] = 0.2f; // aR = 0.32
    p->p[5][0] = 0.45f;
    p->p[5][1] = 0.35f;
    const Picture out = colourtest::runPicture(kRainbow, source, *p);
    const double table[3][24] = {
        {0, 135, 125, 69, 18, 8, 4, 5, 9, 27, 70, 135, 196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0, 0},
        {0, 2, 6, 21, 57, 118, 183, 229, 248, 253, 254, 254, 252, 247, 234, 209, 172, 126, 83, 49, 26, 12, 0, 0},
        {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10, 5, 4, 4, 4, 5, 11, 19, 25, 21, 12, 0, 0}};
    const double pi = 3.14159265358979, d = 61.0, radius = 0.45, intensity = 0.8;
    const double wi = 1.0 - (0.01 + 0.24 * 0.7), wo = 2.0 - wi, aL = 0.12, aR = 0.5 - (0.4 * 0.2 + 0.1);
    const double cx = 0.45 * 61.0, cy = (0.3 + 0.35) * 41.0;
    const double ri = 0.5 * d * wi * radius * 2.0, ro = 0.5 * d * wo * radius * 2.0;
    int painted = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const double dx = cx - x, dy = cy - y, q = dx * dx + dy * dy;
            const double a = std::atan2(dy, dx) / pi;
            double add[3] = {0, 0, 0};
            if (q > ri * ri && q < ro * ro && a >= aL && a <= 1.0 - aR) {
                ++painted;
                const double rr = (std::sqrt(q) / ro * wo - wi) / (wo - wi);
                const double pw = (std::sin(6.35 * a * pi) + std::cos(5.39 * a * pi)) * 0.03 + 1.0;
                const double u = rr > 0.5 ? 0.5 + 0.5 * std::pow((rr - 0.5) * 2.0, pw)
                                          : 0.5 - 0.5 * std::pow((0.5 - rr) * 2.0, pw);
                const double t = 22.0 * u;
                double fade = std::pow(std::max(0.0, 1.0 - std::fabs(t - 11.0) / 11.0), 0.85);
                const int i = std::min(22, (int)t);
                const double f = t - i;
                if (a < aL + 0.1)
                    fade *= std::pow((a - aL) * 10.0, 0.75);
                if (a > 0.9 - aR)
                    fade *= std::pow(std::max(0.0, (a - (0.9 - aR)) * -10.0 + 1.0), 0.75);
                const double white = ((std::sin(7.31 * a * pi) + std::cos(5.73 * a * pi)) * 0.5 * 0.29 + 0.3) * fade;
                for (int c = 0; c < 3; ++c) {
                    const double band = (table[c][i] * (1.0 - f) + table[c][i + 1] * f) / 256.0;
                    add[c] = (band * (1.0 - white) + 0.5 * white) * fade * intensity;
                }
            }
            for (int c = 0; c < 3; ++c) {
                const double expected = std::min(65535.0, source.at(x, y)[c] + 65535.0 * add[c]);
                ASSERT_NEAR(out.at(x, y)[c], expected, 3.0) << x << ", " << y << " channel " << c;
            }
        }
    EXPECT_GT(painted, 200);
}

// At the outer rim the band position can round up to the outer edge
// although q < ro^2: the lookup after the last colour must stay inside the
// tables and give a finite colour. The centre (0, 37) of a 37 x 37 picture
// and a radius slider found by the kernel's own single-precision steps put
// one pixel there.
TEST_F(SkyEffects, RainbowRimStaysInsideTheColourTables)
{
    const float d = 37.0f;
    const float wi = 1.0f - 0.01f; // "Breite" 0
    const float wo = (1.0f - wi) + 1.0f;
    float rimRadius = -1.0f;
    int rimX = 0, rimY = 0;
    for (int y = 0; y < 37 && rimRadius < 0.0f; ++y) {
        for (int x = 0; x < 37 && rimRadius < 0.0f; ++x) {
            const float dx = 0.0f - (float)x, dy = 37.0f - (float)y;
            const float q = dx * dx + dy * dy;
            float radius = std::sqrt(q) / (d * wo);
            for (int k = 0; k < 8; ++k)
                radius = std::nextafter(radius, 0.0f);
            for (int k = 0; k < 16 && radius <= 1.0f; ++k, radius = std::nextafter(radius, 2.0f)) {
                const float outer = radius * 2.0f * (0.5f * d * wo);
                const float inner = 0.5f * d * wi * (radius * 2.0f);
                if (!(inner * inner < q && q < outer * outer))
                    continue;
                // rr at 1 or above: the band coordinate reaches 22.
                const float rr = (std::sqrt(q * (1.0f / (outer * outer))) * wo - wi) * (1.0f / (wo - wi));
                if (rr >= 1.0f) {
                    rimRadius = radius;
                    rimX = x;
                    rimY = y;
                    break;
                }
            }
        }
    }
    ASSERT_GT(rimRadius, 0.0f) << "no pixel lies on the rim";
    auto p = rainbowRecord(1.0f, rimRadius, 0.0f);
    p->p[5][0] = 0.0f;
    p->p[5][1] = 0.7f;
    const Picture grey = makePicture(37, 37, 30000, 30000, 30000);
    const Picture out = colourtest::runPicture(kRainbow, grey, *p);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out.at(rimX, rimY)[i], 30000, 100) << "the rim is dark";
}

// ---------------------------------------------------------------------------
// Star sky
// ---------------------------------------------------------------------------

// The engine's generator seed after n draws from seed.
int seedAfter(int seed, int64_t draws)
{
    uint32_t s = (uint32_t)seed;
    for (int64_t i = 0; i < draws; ++i)
        s = s * 214013u + 2531011u;
    return (int)s;
}

std::unique_ptr<MP_Params> starsRecord(float density)
{
    auto p = makeRecord(kStarsRows);
    enginetest::fillCatalogueDefaults(kStars, p.get());
    p->p[0][0] = density;
    return p;
}

// Seven draws a star from seed 0x12345678: the seed left behind counts them.
// The bound is single precision, so 0.15 gives 225.00002 and 226 stars; a
// density above the slider's end draws the 10000 stars of 1.
TEST_F(SkyEffects, StarCountFollowsTheSquaredDensity)
{
    const Picture source = makeNoisePicture(37, 23, 6);
    const struct
    {
        float m_fDensity;
        int m_iStars;
    } cases[] = {{0.0f, 0}, {0.15f, 226}, {0.5f, 2500}, {1.0f, 10000}, {1000.0f, 10000}};
    for (const auto &c : cases) {
        colourtest::runPicture(kStars, source, *starsRecord(c.m_fDensity));
        EXPECT_EQ(MP_UI_GetRandomSeed(), seedAfter(0x12345678, 7 * (int64_t)c.m_iStars)) << c.m_fDensity;
    }
    EXPECT_EQ(comparePictures(colourtest::runPicture(kStars, source, *starsRecord(1000.0f)),
                              colourtest::runPicture(kStars, source, *starsRecord(1.0f))),
              "");
}

// No stars ("Dichte" 0): a pixel of the sky colour is pulled toward black by
// k = (1 - L^2) x (H - y) / H, nothing at or below the horizon, nothing on
// white, and nothing at all with the horizon at the top.
TEST_F(SkyEffects, StarSkyDarkensMatchingSkyAboveTheHorizon)
{
    auto p = starsRecord(0.0f);
    colourtest::setColour(*p, 4, 0.39f, 0.5f, 0.74f);
    p->p[2][0] = 0.0f; // sky-match exponent 1
    p->p[3][1] = 0.5f; // H = 4 on a picture 8 high
    const uint16_t sky[3] = {25559, 32768, 48496};
    Picture source = makePicture(3, 8, sky[0], sky[1], sky[2]);
    for (int y = 0; y < 8; ++y)
        std::fill(source.at(2, y), source.at(2, y) + 3, (uint16_t)65535);
    const Picture out = colourtest::runPicture(kStars, source, *p);
    const double l = (0.3333 * sky[0] + 0.3334 * sky[1] + 0.3333 * sky[2]) / 65535.0;
    for (int y = 0; y < 8; ++y) {
        const double k = y < 4 ? (1.0 - l * l) * (4.0 - y) / 4.0 : 0.0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out.at(0, y)[i], sky[i] * (1.0 - k), 3.0) << "row " << y;
            EXPECT_GE(out.at(2, y)[i], 65534) << "white keeps its value, row " << y;
        }
    }
    p->p[3][1] = 0.0f;
    EXPECT_EQ(comparePictures(colourtest::runPicture(kStars, source, *p), roundTripPicture(source)), "");
}

// With the sky colour everywhere and the horizon at the bottom the stars
// show through at the top: bright points on a dark sky.
TEST_F(SkyEffects, StarsShowThroughTheSky)
{
    auto p = starsRecord(0.5f);
    colourtest::setColour(*p, 4, 0.39f, 0.5f, 0.74f);
    p->p[1][0] = 0.1f;
    p->p[3][1] = 1.0f;
    const Picture source = makePicture(40, 30, 6000, 7700, 11400);
    const Picture out = colourtest::runPicture(kStars, source, *p);
    int brighter = 0;
    for (size_t i = 0; i < out.pixels.size(); ++i)
        brighter += out.pixels[i] > source.pixels[i] + 1000;
    EXPECT_GT(brighter, 10);
}

// One star ("Dichte" 0.001 gives 0.01, so j = 0 only) drawn from seed
// 0x12345678 with the seven draws, its square wider than the 40 x 30 picture
// wrapping round onto itself (brighter values winning). On black with a
// black sky and the horizon at the bottom the layer shows by (H - y) / H.
TEST_F(SkyEffects, OneStarFollowsItsDraws)
{
    auto p = starsRecord(0.001f);
    p->p[1][0] = 1.0f;
    p->p[2][0] = 0.0f;
    p->p[3][1] = 1.0f;
    colourtest::setColour(*p, 4, 0.0f, 0.0f, 0.0f);
    const int w = 40, h = 30;
    const Picture out = colourtest::runPicture(kStars, makePicture(w, h, 0, 0, 0), *p);

    uint32_t seed = 0x12345678;
    const auto draw = [&seed] {
        seed = seed * 214013u + 2531011u;
        return (int)((seed >> 16) & 0x7FFF);
    };
    const int x0 = (int)((float)draw() / 32767.0f * (float)w);
    const int y0 = (int)((float)draw() / 32767.0f * (float)h);
    const float fx = (float)draw() / 32767.0f;
    const float fy = (float)draw() / 32767.0f;
    draw();
    const float radius = (float)(draw() & 0x3FFF) / 16384.0f * 1.0f * 40.0f + 0.001f;
    const float e = (float)(draw() & 0x3FFF) / 16383.0f * 2.0f;
    const float tint = e < 1.0f ? e : 2.0f - e;
    const float k[3] = {e < 1.0f ? 0.2f : 0.5f, 0.3f, e < 1.0f ? 0.5f : 0.2f};
    std::vector<double> layer((size_t)w * h * 3, 0.0);
    const int half = (int)(radius + 1.0f);
    for (int dy = -half; dy < half; ++dy)
        for (int dx = -half; dx < half; ++dx) {
            const float ox = (float)dx + fx, oy = (float)dy + fy;
            const float d2 = ox * ox + oy * oy;
            if (!(d2 < radius * radius))
                continue;
            const float fall = 1.0f - std::sqrt(d2) / radius;
            const int x = ((x0 + dx) % w + w) % w, y = ((y0 + dy) % h + h) % h;
            for (int c = 0; c < 3; ++c) {
                const float peak = std::min(65535.0f, (k[c] * (1.0f - tint) + tint) * 131070.0f);
                double &v = layer[((size_t)y * w + x) * 3 + c];
                v = std::max(v, (double)(int)(peak * fall * fall * fall));
            }
        }
    ASSERT_GT(half, w / 2) << "the square should be wider than the picture";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out.at(x, y)[c], layer[((size_t)y * w + x) * 3 + c] * (h - y) / h, 2.0)
                    << x << ", " << y << " channel " << c;
}

// Star squares reach 41 pixels from their place: on pictures smaller than a
// square they wrap round several times and never write outside the layer.
TEST_F(SkyEffects, StarSquaresWrapOnPicturesSmallerThanASquare)
{
    auto p = starsRecord(1.0f);
    p->p[1][0] = 1.0f;
    p->previewscalingfactor = 1.0f;
    p->p[3][1] = 1.0f;
    for (auto [w, h] : {std::pair{20, 20}, std::pair{1, 1}, std::pair{3, 90}}) {
        const Picture source = makePicture(w, h, 25559, 32768, 48496);
        const colourtest::RunResult r = colourtest::run(kStars, source, *p);
        EXPECT_EQ(r.m_iResult, 0) << w << " x " << h;
    }
}

// Without the layer the stars are not even seeded.
TEST_F(SkyEffects, StarsWithoutTheScratchBufferNeitherSeedNorDraw)
{
    MP_UI_SetRandomSeed(4711);
    Picture picture = makeNoisePicture(13, 9, 4);
    const Picture source = picture;
    auto p = starsRecord(0.5f);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(kStars, 13, 9, picture.data(), picture.data(), 6, 6, p.get(), -1, 0.0f, 1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
    EXPECT_EQ(MP_UI_GetRandomSeed(), 4711);
}

// ---------------------------------------------------------------------------
// Moon
// ---------------------------------------------------------------------------

std::unique_ptr<MP_Params> moonRecord(float size, float phase, float glow)
{
    auto p = makeRecord(kMoonRows);
    enginetest::fillCatalogueDefaults(kMoon, p.get());
    p->p[0][0] = size;
    p->p[1][0] = phase;
    p->p[2][0] = 1.0f;  // Intensität
    p->p[3][0] = 0.0f;  // white tint
    p->p[4][0] = glow;
    return p;
}

// New moon lights nothing, and "Intensität" 0 adds nothing: the Reduced
// worker gives the picture back exactly.
TEST_F(SkyEffects, MoonAtNewMoonOrWithoutIntensityChangesNothing)
{
    geometrytest::fillReliefTexture(1, 31, 29);
    const Picture source = makeNoisePicture(37, 23, 8);
    for (float phase : {0.0f, 1.0f})
        EXPECT_EQ(comparePictures(colourtest::runPicture(kMoon, source, *moonRecord(0.5f, phase, 1.0f)), source),
                  "")
            << phase;
    auto dark = moonRecord(0.5f, 0.5f, 1.0f);
    dark->p[2][0] = 0.0f;
    EXPECT_EQ(comparePictures(colourtest::runPicture(kMoon, source, *dark), source), "");
}

// 1000 x 800 at "Größe" 0.2: R = 1 + 0.5 x 800 x 0.2 = 81. Full moon, no
// glow, a white texture on black: the centre row is lit from dx = -80 to 80,
// and the shade of the steep sphere sqrt(1 - d) at dx = 40 is
// nz^2 / sqrt(nx^2 + nz^2) x 0.99 + 0.01.
TEST_F(SkyEffects, MoonRadiusAndSphereShade)
{
    geometrytest::fillFlatTexture(1, 16, 16, 1.0f, 1.0f, 1.0f);
    const Picture black = makePicture(1000, 800, 0, 0, 0);
    auto p = moonRecord(0.2f, 0.5f, 0.0f);
    p->p[5][0] = 0.5f;
    p->p[5][1] = 0.2f; // centre (500, 160)
    const Picture out = colourtest::runPicture(kMoon, black, *p);
    int first = -1, last = -1;
    for (int x = 0; x < out.width; ++x)
        if (out.at(x, 160)[0] > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_EQ(first, 500 - 80);
    EXPECT_EQ(last, 500 + 80);
    EXPECT_EQ(out.at(500, 160 - 81)[0], 0);
    EXPECT_GT(out.at(500, 160 - 80)[0], 0);
    const double d = 40.0 / 81.0, nz = std::sqrt(1.0 - d);
    const double shade = nz * nz / std::sqrt(d * d + nz * nz) * 0.99 + 0.01;
    EXPECT_NEAR(out.at(540, 160)[0], 65535.0 * shade, 3.0);
}

// The radius is a share of the picture whatever the preview scale; a scale
// of 0 or above 1 counts as 1.
TEST_F(SkyEffects, MoonKeepsItsSizeAtEveryPreviewScale)
{
    geometrytest::fillReliefTexture(1, 31, 29);
    const Picture source = makeNoisePicture(61, 47, 3);
    auto p = moonRecord(0.3f, 0.4f, 0.2f);
    p->previewscalingfactor = 1.0f;
    const Picture atOne = colourtest::runPicture(kMoon, source, *p);
    EXPECT_NE(comparePictures(atOne, source), "");
    for (float scale : {0.0f, 2.0f, 1000.0f}) {
        p->previewscalingfactor = scale;
        EXPECT_EQ(comparePictures(colourtest::runPicture(kMoon, source, *p), atOne), "") << scale;
    }
}

// "Leuchten" 0 adds no glow: nothing outside the disc changes. A glow
// lights a halo around it, strongest near the disc.
TEST_F(SkyEffects, MoonGlowLightsAHalo)
{
    geometrytest::fillFlatTexture(1, 8, 8, 1.0f, 1.0f, 1.0f);
    const Picture black = makePicture(60, 60, 0, 0, 0);
    auto p = moonRecord(0.2f, 0.5f, 0.0f);
    p->p[5][0] = 0.5f;
    p->p[5][1] = 0.5f; // centre (30, 30), R = 7
    const Picture bare = colourtest::runPicture(kMoon, black, *p);
    EXPECT_EQ(bare.at(30, 30 - 10)[1], 0);
    EXPECT_GT(bare.at(30, 30)[1], 0);
    p->p[4][0] = 0.5f;
    const Picture glowing = colourtest::runPicture(kMoon, black, *p);
    EXPECT_GE(glowing.at(30, 30)[1], bare.at(30, 30)[1]);
    // Glow radius 4R = 28; at (30, 20) d = 10 / 28, lit like the sphere, by
    // (1 - d) x 1.5 (full moon) x shade of 65535 x 1.5 x 0.25.
    const double d = 10.0 / 28.0, ny = d, nz = std::sqrt(1.0 - d);
    const double shade = nz / std::sqrt(ny * ny + nz * nz) * nz * 0.99 + 0.01;
    EXPECT_NEAR(glowing.at(30, 30 - 10)[1], 65535.0 * 1.5 * 0.25 * (1.0 - d) * 1.5 * shade, 3.0);
}

// A moon at the left edge is cut there, and wraps round to the right edge
// in panorama mode; rows never wrap.
TEST_F(SkyEffects, MoonAtTheEdgeWrapsOnlyInPanoramaMode)
{
    geometrytest::fillFlatTexture(1, 8, 8, 1.0f, 1.0f, 1.0f);
    const Picture black = makePicture(50, 40, 0, 0, 0);
    auto p = moonRecord(0.4f, 0.5f, 0.0f);
    p->p[5][0] = 0.0f;
    p->p[5][1] = 0.0f;
    const Picture cut = colourtest::runPicture(kMoon, black, *p);
    MP_UI_SetPanoramaMode(1);
    const Picture wrapped = colourtest::runPicture(kMoon, black, *p);
    EXPECT_GT(cut.at(0, 0)[0], 0);
    EXPECT_EQ(cut.at(49, 0)[0], 0);
    EXPECT_GT(wrapped.at(49, 0)[0], 0);
    EXPECT_EQ(wrapped.at(0, 39)[0], 0);
}

// A glow larger than the picture, in panorama mode: columns wrap several
// times, nothing is written outside the layer.
TEST_F(SkyEffects, MoonGlowLargerThanThePicture)
{
    geometrytest::fillReliefTexture(1, 5, 3);
    MP_UI_SetPanoramaMode(1);
    for (auto [w, h] : {std::pair{3, 2}, std::pair{1, 1}, std::pair{2, 9}}) {
        const Picture source = makeNoisePicture(w, h, 1);
        EXPECT_EQ(colourtest::run(kMoon, source, *moonRecord(1.0f, 0.5f, 1.0f)).m_iResult, 0) << w << " x " << h;
    }
}

TEST_F(SkyEffects, MoonWithoutItsTextureFails)
{
    Picture picture = makeNoisePicture(13, 9, 4);
    const Picture source = picture;
    EXPECT_EQ(colourtest::run(kMoon, picture, *moonRecord(0.5f, 0.5f, 0.5f)).m_iResult, -1);
    EXPECT_EQ(comparePictures(colourtest::run(kMoon, picture, *moonRecord(0.5f, 0.5f, 0.5f)).m_Picture, source), "");
}

} // namespace

} // namespace test_artworksky

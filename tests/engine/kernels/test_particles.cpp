// The particle generators: the seeded draw sequence, the rain streaks, snow
// flakes from the atlas, the two bubble kinds from their sprites, the copy
// kept for the composition, and what happens with missing or short textures
// and without the scratch buffer.

#include "engine/kernels/particles.h"
#include "tests/engine/kernels/test_geometry_support.h"
#include "tests/engine/test_engine_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace test_particles {

namespace {

using namespace geometrytest;

using Particles = GeometryKernelTest;

constexpr const char *kRain = "MP_calcPixelRain";
constexpr const char *kSnow = "MP_calcPixelSnow";
constexpr const char *kAir = "MP_calcPixelAirBubbles";
constexpr const char *kSoap = "MP_calcPixelSoapBubbles";
constexpr int kSeed = 0x12345678;

// The seed after `draws` draws from `seed`.
int seedAfter(int seed, int64_t draws)
{
    MP_UI_SetRandomSeed(seed);
    for (int64_t i = 0; i < draws; ++i)
        MP_rand();
    return MP_UI_GetRandomSeed();
}

// Runs in place and returns the seed the run left behind.
int runAndSeed(const char *kernel, Picture *picture, const MP_Params &params, int threads = 1)
{
    MP_UI_SetRandomSeed(99);
    *picture = runKernel(kernel, *picture, params, threads);
    return MP_UI_GetRandomSeed();
}

// Rows of "Regen": 0 density, 1 length, 2 direction, 3 transparency.
std::unique_ptr<MP_Params> rainRecord(float density, float length, float direction, float transparency)
{
    auto p = defaultRecord(kRain);
    p->p[0][0] = density;
    p->p[1][0] = length;
    p->p[2][0] = direction;
    p->p[3][0] = transparency;
    return p;
}

// The rain as it is meant to fall, drawn drop by drop from the generator.
Picture expectedRain(Picture picture, float density, float length, float direction, float transparency)
{
    const int w = picture.width;
    const int h = picture.height;
    const int n = (int)((float)(w + h) * 50.0f * (0.01f + 0.99f * density));
    const float Ls = (0.01f + 0.99f * length) * powf((float)h, 0.6f);
    const float s = (direction - 0.5f) * 2.0f;
    MP_UI_SetRandomSeed(kSeed);
    auto blend = [&](int x, int y, int C) {
        uint16_t *px = picture.at(((x % w) + w) % w, y);
        for (int c = 0; c < 3; ++c)
            px[c] = (uint16_t)((C * 52428 + (16383 - C) * px[c]) >> 14);
    };
    for (int k = 0; k < n; ++k) {
        float x = (float)MP_rand() / 32768.0f * (float)w;
        const float y = (float)k / (float)n * (float)h;
        const float op = (float)MP_rand() / 32768.0f * 0.4f * (1.0f - transparency);
        const float len = std::max(1.0f, ((float)MP_rand() / 32768.0f * 0.5f + 0.5f) * Ls);
        int row = (int)y % h;
        for (int j = 0; j < (int)len; ++j) {
            const float u = (float)j / len;
            const float f = u < 0.8f ? 1.25f * u : 1.0f - 5.0f * (u - 0.8f);
            const int xi = (int)x;
            const float a = (1.0f - (x - (float)xi)) * op * f;
            blend(xi, row, (int)(a * 16383.0f));
            blend(xi + 1, row, (int)((1.0f - a) * op * f * 16383.0f));
            row = (row + 1) % h;
            x += s;
        }
    }
    return picture;
}

TEST_F(Particles, RainDrawsItsStreaksInDropOrder)
{
    struct Case
    {
        int m_iWidth;
        int m_iHeight;
        float m_fDensity, m_fLength, m_fDirection, m_fTransparency;
    };
    // Steep slopes both ways carry the streaks over the left and right
    // edges; long streaks on a low picture wrap from the bottom to the top.
    for (const Case &c : {Case{37, 23, 0.25f, 0.25f, 0.5f, 0.5f}, Case{9, 5, 1.0f, 1.0f, 1.0f, 0.0f},
                          Case{11, 4, 0.6f, 1.0f, 0.0f, 0.2f}, Case{1, 1, 0.0f, 0.0f, 0.5f, 0.0f}}) {
        const Picture source = makeNoisePicture(c.m_iWidth, c.m_iHeight, 7);
        const Picture expected = expectedRain(source, c.m_fDensity, c.m_fLength, c.m_fDirection, c.m_fTransparency);
        Picture picture = source;
        const int seed = runAndSeed(
            kRain, &picture, *rainRecord(c.m_fDensity, c.m_fLength, c.m_fDirection, c.m_fTransparency));
        EXPECT_EQ(comparePictures(picture, expected), "") << c.m_iWidth << " x " << c.m_iHeight;
        EXPECT_EQ(seed, seedAfter(kSeed, 3 * (int64_t)MP_rainDropCount(c.m_iWidth, c.m_iHeight, c.m_fDensity)));
    }
}

TEST_F(Particles, RainCountsItsDropsAndMakesThemInBatches)
{
    // "Dichte" 0 on 1000 x 1000 makes trunc(2000 x 50 x 0.01) drops; a preset
    // value above 1 makes the drops of 1.
    EXPECT_EQ(MP_rainDropCount(1000, 1000, 0.0f), 1000);
    EXPECT_EQ(MP_rainDropCount(1000, 1000, 1.0f), 100000);
    EXPECT_EQ(MP_rainDropCount(1000, 1000, 1.0e9f), 100000);

    // The drop tables keep the last batch: the same sum of width and height
    // at "Dichte" 0 gives 1000 drops spread evenly over the height.
    std::fill_n(MP_itemp_table, MP_TEMP_TABLE_ROOM, 0);
    Picture small = makeNoisePicture(1990, 10, 3);
    EXPECT_EQ(runAndSeed(kRain, &small, *rainRecord(0.0f, 0.25f, 0.5f, 0.5f)), seedAfter(kSeed, 3000));
    EXPECT_EQ(MP_itemp_table[999], 0xFFFF);
    EXPECT_EQ(MP_itemp_table[1000], 0);
    EXPECT_EQ(MP_temp2_table[500], 500.0f / 1000.0f * 10.0f);

    // 65537 drops: a full batch of 65536, then a batch of one.
    float density = 0.99979f;
    while (MP_rainDropCount(1301, 10, density) < 65537)
        density = std::nextafter(density, 2.0f);
    while (MP_rainDropCount(1301, 10, density) > 65537)
        density = std::nextafter(density, 0.0f);
    ASSERT_EQ(MP_rainDropCount(1301, 10, density), 65537);
    std::fill_n(MP_itemp_table, MP_TEMP_TABLE_ROOM, 0);
    Picture picture = makeNoisePicture(1301, 10, 4);
    EXPECT_EQ(runAndSeed(kRain, &picture, *rainRecord(density, 0.0f, 0.5f, 0.5f)), seedAfter(kSeed, 3 * 65537));
    // The second batch's one drop, beside the first batch's second.
    EXPECT_EQ(MP_temp2_table[0], 65536.0f / 65537.0f * 10.0f);
    EXPECT_EQ(MP_temp2_table[1], 1.0f / 65537.0f * 10.0f);
}

// Rows of "Schnee": 0 density, 1 size, 2 intensity.
std::unique_ptr<MP_Params> snowRecord(float density, float size, float intensity, float scale = 1.0f)
{
    auto p = defaultRecord(kSnow);
    p->p[0][0] = density;
    p->p[1][0] = size;
    p->p[2][0] = intensity;
    p->previewscalingfactor = scale;
    return p;
}

// The flakes of a run whose scale leaves one flake per wave, all of size
// class 9, drawn from the atlas in slot 32.
Picture expectedSingleFlakes(Picture picture, float intensity)
{
    const uint16_t *atlas = MP_UI_GetTexturePointer(32);
    const int stride = MP_UI_GetTextureSizeX(32);
    auto green = [&](int x, int y) { return (int)atlas[((size_t)y * stride + x) * 3 + 1]; };
    const float Q = intensity * 0.166f / 32768.0f;
    MP_UI_SetRandomSeed(kSeed);
    for (int wave = 0; wave < 10; ++wave) {
        MP_rand(); // the size class, 9 at this scale
        int u[3], q[3], W[3];
        for (int &v : u)
            v = MP_rand() & 7;
        for (int &v : q)
            v = MP_rand() % 10;
        for (int &v : W)
            v = (int)((float)MP_rand() * Q * 16384.0f);
        const int X = (int)((float)MP_rand() * ((float)picture.width / 32768.0f));
        const int Y = (int)((float)MP_rand() * ((float)picture.height / 32768.0f));
        for (int k = 27; k < 37; ++k) {
            for (int c = 27; c < 37; ++c) {
                int v = 0;
                for (int i = 0; i < 3; ++i)
                    v += ((((green(512 + c, 64 * q[i] + k) >> 1) * (green(64 * u[i] + c, 576 + k) >> 1)) >> 14) * W[i])
                         >> 14;
                uint16_t *px = picture.at((X + c) % picture.width, (Y + k) % picture.height);
                for (int ch = 0; ch < 3; ++ch)
                    px[ch] = (uint16_t)std::min(65535, px[ch] + v);
            }
        }
    }
    return picture;
}

TEST_F(Particles, SnowAddsFlakesFromTheAtlasAndNeverDarkens)
{
    fillSnowAtlas();
    // One flake per wave, the smallest window, wrapped on a picture smaller
    // than the window.
    for (const auto &[w, h] : {std::pair{37, 23}, std::pair{7, 5}}) {
        const Picture source = makeNoisePicture(w, h, 5);
        Picture picture = source;
        const int seed = runAndSeed(kSnow, &picture, *snowRecord(0.0f, 0.5f, 0.8f, 0.003f));
        EXPECT_EQ(comparePictures(picture, expectedSingleFlakes(source, 0.8f)), "") << w << " x " << h;
        EXPECT_EQ(seed, seedAfter(kSeed, 10 * 12));
    }
    // The largest flakes over a noisy and a bright picture: only brighter.
    for (const Picture &source : {makeNoisePicture(37, 23, 6), makePicture(37, 23, 65000, 60000, 65535)}) {
        const Picture snowy = runKernel(kSnow, source, *snowRecord(0.0f, 1.0f, 1.0f));
        EXPECT_NE(comparePictures(snowy, source), "");
        for (size_t i = 0; i < source.pixels.size(); ++i)
            ASSERT_GE(snowy.pixels[i], source.pixels[i]) << "value " << i;
    }
}

TEST_F(Particles, SnowWithoutAUsableAtlasDrawsNothing)
{
    const Picture source = makeNoisePicture(37, 23, 8);
    // No atlas, and atlases a column or a row short of the layout: no flake
    // and no draw after the seed, the picture as it was.
    for (const auto &[w, h] : {std::pair{0, 0}, std::pair{575, 640}, std::pair{576, 639}}) {
        MP_UI_FreeTexturesData();
        MP_UI_Init("", 1);
        if (w > 0)
            fillSnowAtlas(32, w, h);
        Picture picture = source;
        EXPECT_EQ(runAndSeed(kSnow, &picture, *snowRecord(1.0f, 1.0f, 1.0f)), kSeed) << w << " x " << h;
        EXPECT_EQ(comparePictures(picture, source), "") << w << " x " << h;
    }
    // A preview scale of 0 makes no flake; one far above 1 draws the flakes
    // of scale 1, whose size classes stay inside the atlas.
    fillSnowAtlas();
    EXPECT_EQ(comparePictures(runKernel(kSnow, source, *snowRecord(1.0f, 1.0f, 1.0f, 0.0f)), source), "");
    EXPECT_EQ(comparePictures(runKernel(kSnow, source, *snowRecord(0.0f, 1.0f, 1.0f, 40.0f)),
                              runKernel(kSnow, source, *snowRecord(0.0f, 1.0f, 1.0f, 1.0f))),
              "");
}

// Rows of both bubble kinds: 0 density, 1 size, 2 intensity, 3 emitter, 4 position.
std::unique_ptr<MP_Params> bubbleRecord(const char *kernel, float density, float size, float intensity,
                                        float emitter, float x, float y)
{
    auto p = defaultRecord(kernel);
    p->p[0][0] = density;
    p->p[1][0] = size;
    p->p[2][0] = intensity;
    p->p[3][0] = emitter;
    p->p[4][0] = x;
    p->p[4][1] = y;
    return p;
}

// Six sprites of one flat texel colour.
void fillFlatSprites(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    for (int slot = 40; slot <= 45; ++slot) {
        MP_UI_AllocTextureData(slot, w, h, 6, 1);
        uint16_t *t = MP_UI_GetTexturePointer(slot);
        for (int i = 0; i < w * h; ++i) {
            t[3 * i] = r;
            t[3 * i + 1] = g;
            t[3 * i + 2] = b;
        }
    }
}

TEST_F(Particles, AirBubblesLeaveDarkTexelsTransparent)
{
    const Picture source = makeNoisePicture(37, 23, 9);
    struct Case
    {
        uint16_t m_iTexel[3];
        bool m_bDrawn;
    };
    // Luminance (r + 2g + b) >> 2: 128 is transparent, 129 is not; channels
    // that differ count by their weights.
    for (const Case &c : {Case{{128, 128, 128}, false}, Case{{129, 129, 129}, true}, Case{{0, 257, 0}, false},
                          Case{{0, 258, 2}, true}}) {
        fillFlatSprites(16, 16, c.m_iTexel[0], c.m_iTexel[1], c.m_iTexel[2]);
        Picture picture = source;
        // Full intensity adds (lum x 16383) >> 14, one step less than lum.
        const int seed = runAndSeed(kAir, &picture, *bubbleRecord(kAir, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f));
        EXPECT_EQ(comparePictures(picture, source) != "", c.m_bDrawn) << c.m_iTexel[1];
        EXPECT_EQ(seed, seedAfter(kSeed, 7 * 505));
        // Each bubble over a pixel adds (129 x 16383) >> 14 = 128 to all three
        // channels, short of the cap.
        for (int i = 0; i < 37 * 23; ++i) {
            const uint16_t *s = &source.pixels[3 * (size_t)i];
            const uint16_t *d = &picture.pixels[3 * (size_t)i];
            if (std::max({d[0], d[1], d[2]}) == 65535)
                continue;
            ASSERT_EQ((d[0] - s[0]) % 128, 0) << "pixel " << i;
            ASSERT_EQ(d[1] - s[1], d[0] - s[0]) << "pixel " << i;
            ASSERT_EQ(d[2] - s[2], d[0] - s[0]) << "pixel " << i;
        }
    }
}

TEST_F(Particles, BubblesTakeEverySixthSlotOrNone)
{
    const Picture source = makeNoisePicture(37, 23, 10);
    for (const char *kernel : {kAir, kSoap}) {
        const int seed = kernel == kAir ? kSeed : (int)0x86315279u;
        const auto record = bubbleRecord(kernel, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f);
        fillFlatSprites(16, 16, 9000, 8000, 7000);
        Picture drawn = source;
        runAndSeed(kernel, &drawn, *record);
        EXPECT_NE(comparePictures(drawn, source), "") << kernel;
        // An empty slot, or one smaller than the first sprite that every
        // sprite is read as: no bubble and no draw.
        for (int slot = 40; slot <= 45; ++slot) {
            for (const auto &[w, h] : {std::pair{0, 0}, std::pair{15, 16}, std::pair{16, 15}}) {
                if (slot == 40 && w > 0)
                    continue; // the first sprite sets the size
                fillFlatSprites(16, 16, 9000, 8000, 7000);
                if (w == 0)
                    MP_UI_AllocTextureData(slot, 0, 0, 6, 1);
                else
                    fillFlatTexture(slot, w, h, 0.1f, 0.1f, 0.1f);
                Picture picture = source;
                EXPECT_EQ(runAndSeed(kernel, &picture, *record), seed) << kernel << " slot " << slot;
                EXPECT_EQ(comparePictures(picture, source), "") << kernel << " slot " << slot;
            }
        }
        // Larger sprites in the later slots are read at the first one's size.
        fillFlatSprites(16, 16, 9000, 8000, 7000);
        for (int slot = 41; slot <= 45; ++slot)
            fillFlatTexture(slot, 40, 30, 9000.0f / 65535.0f, 8000.0f / 65535.0f, 7000.0f / 65535.0f);
        Picture larger = source;
        runAndSeed(kernel, &larger, *record);
        EXPECT_NE(comparePictures(larger, source), "") << kernel;
    }
}

// Sprites bright in their rows above size / 2 - 1 only, dark below: the
// centre rows of either orientation stay dark.
void fillUpperHalfSprites(int size)
{
    for (int slot = 40; slot <= 45; ++slot)
        fillTexture(slot, size, size, [size](int, int y, int) { return y < size / 2 - 1 ? 0.5f : 0.0f; });
}

TEST_F(Particles, SoapBubblesHangUpsideDownAndAirBubblesUpright)
{
    // Emitter 0 puts every bubble's centre on the emitter (row 11 of 23).
    fillUpperHalfSprites(32);
    const Picture source = makePicture(37, 23, 1000, 2000, 3000);
    struct Case
    {
        const char *m_pKernel;
        int m_iDraws;
        bool m_bUpperLit;
    };
    for (const Case &c : {Case{kSoap, 4, false}, Case{kAir, 7, true}}) {
        Picture picture = source;
        const auto record = bubbleRecord(c.m_pKernel, 0.0f, 0.6f, 1.0f, 0.0f, 0.5f, 0.5f);
        const int seed = runAndSeed(c.m_pKernel, &picture, *record);
        EXPECT_EQ(seed, seedAfter(c.m_pKernel == kSoap ? (int)0x86315279u : kSeed, 10 * c.m_iDraws));
        bool upper = false;
        bool lower = false;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                if (y != 11)
                    (y < 11 ? upper : lower) |= picture.at(x, y)[0] != 1000;
        EXPECT_EQ(upper, c.m_bUpperLit) << c.m_pKernel;
        EXPECT_EQ(lower, !c.m_bUpperLit) << c.m_pKernel;
    }
}

TEST_F(Particles, BubblesAtTheLeftEdgeWrapOnlyInPanoramaMode)
{
    fillFlatSprites(32, 32, 20000, 20000, 20000);
    const Picture source = makePicture(37, 23, 1000, 2000, 3000);
    for (const char *kernel : {kAir, kSoap}) {
        // Radii up to 13 pixels around column 0: only a wrap reaches column 36.
        const auto record = bubbleRecord(kernel, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.5f);
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            const Picture picture = runKernel(kernel, source, *record);
            EXPECT_NE(picture.at(0, 11)[0], 1000) << kernel;
            EXPECT_EQ(picture.at(36, 11)[0] != 1000, panorama == 1) << kernel << " panorama " << panorama;
        }
    }
}

// The six operators that draw into the picture and compose it with the kept
// copy, each with controls that draw plenty on a small picture.
struct DrawnCase
{
    const char *m_pKernel;
    std::vector<std::pair<int, float>> m_Sliders; // row, value
    float m_fScale = 1.0f;                        // preview scale
};

const DrawnCase kDrawn[] = {
    {kRain, {{0, 1.0f}, {1, 0.5f}, {2, 0.8f}, {3, 0.0f}}},
    {kSnow, {{0, 0.0f}, {1, 1.0f}, {2, 1.0f}}, 0.5f}, // 200 flakes a wave, size classes 5 to 9
    {kAir, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}}},
    {kSoap, {{0, 1.0f}, {1, 0.5f}, {2, 1.0f}, {3, 1.0f}}},
    {"MP_calcPixelPolarLight", {{0, 1.0f}, {1, 0.8f}, {2, 0.7f}, {3, 0.3f}}},
    {"MP_calcPixelLensFlare", {{0, 1.0f}, {1, 0.6f}}},
};

std::unique_ptr<MP_Params> drawnRecord(const DrawnCase &c, float sliderScale = 1.0f)
{
    auto p = defaultRecord(c.m_pKernel);
    for (const auto &[row, value] : c.m_Sliders)
        p->p[row][0] = value * sliderScale;
    p->previewscalingfactor = c.m_fScale;
    return p;
}

class DrawnPictures : public Particles
{
protected:
    void SetUp() override
    {
        Particles::SetUp();
        fillSnowAtlas();
        for (int slot = 40; slot <= 45; ++slot)
            fillBubbleSprite(slot, 24, 24);
    }
};

TEST_F(DrawnPictures, SameBytesForEveryThreadCountAndPictureSize)
{
    for (const DrawnCase &c : kDrawn)
        for (const auto &[w, h] : {std::pair{37, 23}, std::pair{5, 300}})
            colourtest::expectSameBytesForEveryThreadCount(c.m_pKernel, makeNoisePicture(w, h, 12), *drawnRecord(c),
                                                           c.m_pKernel);
}

TEST_F(DrawnPictures, TheCompositionLaysTheDrawingOverTheKeptCopy)
{
    const Picture source = makeNoisePicture(37, 23, 13);
    for (const DrawnCase &c : kDrawn) {
        const int layerRow = MP_kernelRow(c.m_pKernel).layerRow;
        const int geometryRow = MP_kernelRow(c.m_pKernel).geometryRow;
        const Picture drawn = runKernel(c.m_pKernel, source, *drawnRecord(c));
        EXPECT_NE(comparePictures(drawn, source), "") << c.m_pKernel;
        // A mask of opacity 1 everywhere runs the composition: the drawing
        // through the conversion, as normal mode at 100 % gives it.
        auto full = drawnRecord(c);
        forceFullWorker(*full, geometryRow);
        EXPECT_EQ(comparePictures(runKernel(c.m_pKernel, source, *full), roundTripPicture(drawn)), "") << c.m_pKernel;
        // Opacity 0 or every pixel masked out: the kept copy.
        auto clear = drawnRecord(c);
        setLayer(*clear, layerRow, 0.0f, 0.0f);
        EXPECT_EQ(comparePictures(runKernel(c.m_pKernel, source, *clear), roundTripPicture(source)), "") << c.m_pKernel;
        auto masked = drawnRecord(c);
        maskEverythingOut(*masked, geometryRow);
        EXPECT_EQ(comparePictures(runKernel(c.m_pKernel, source, *masked), roundTripPicture(source)), "")
            << c.m_pKernel;
        // Half opacity lies between the two.
        auto half = drawnRecord(c);
        setLayer(*half, layerRow, 0.0f, 50.0f);
        const Picture mixed = runKernel(c.m_pKernel, source, *half);
        for (size_t i = 0; i < source.pixels.size(); ++i) {
            const int lo = std::min(source.pixels[i], drawn.pixels[i]);
            const int hi = std::max(source.pixels[i], drawn.pixels[i]);
            ASSERT_GE(mixed.pixels[i] + 1, lo) << c.m_pKernel << " value " << i;
            ASSERT_LE(mixed.pixels[i], hi) << c.m_pKernel << " value " << i;
        }
    }
}

TEST_F(DrawnPictures, WithoutTheScratchBufferNothingIsDrawn)
{
    const Picture source = makeNoisePicture(37, 23, 14);
    for (const DrawnCase &c : kDrawn) {
        // Opacity 0 would hide a drawing made anyway; the run must fail before it.
        auto record = drawnRecord(c);
        setLayer(*record, MP_kernelRow(c.m_pKernel).layerRow, 0.0f, 0.0f);
        MP_SetScratchBufferUnavailable(true);
        MP_UI_SetRandomSeed(99);
        int result = 0;
        const Picture picture = runKernel(c.m_pKernel, source, *record, 1, &result);
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(result, -1) << c.m_pKernel;
        EXPECT_EQ(comparePictures(picture, source), "") << c.m_pKernel;
        EXPECT_EQ(MP_UI_GetRandomSeed(), 99) << c.m_pKernel << " seeded the generator";
    }
}

TEST_F(DrawnPictures, DistinctBuffersLeaveTheSourceAndFillTheDestination)
{
    const Picture source = makeNoisePicture(37, 23, 15);
    for (const DrawnCase &c : kDrawn) {
        for (float opacity : {100.0f, 60.0f}) {
            auto record = drawnRecord(c);
            setLayer(*record, MP_kernelRow(c.m_pKernel).layerRow, 3.0f, opacity);
            const Picture inPlace = runKernel(c.m_pKernel, source, *record);
            Picture input = source;
            Picture output = makePicture(37, 23, 7, 7, 7);
            auto copy = copyRecord(*record);
            EXPECT_EQ(MP_UI_executeKernel(c.m_pKernel, 37, 23, input.data(), output.data(), 6, 6, copy.get(), -1,
                                          0.0f, 1.0f),
                      0);
            EXPECT_EQ(comparePictures(input, source), "") << c.m_pKernel << " wrote its source";
            EXPECT_EQ(comparePictures(output, inPlace), "") << c.m_pKernel << " at " << opacity << " %";
        }
    }
}

TEST_F(DrawnPictures, ProgressFollowsTheDrawing)
{
    struct Case
    {
        const char *m_pKernel;
        float m_fDensity;
        float m_fOpacity;
        std::vector<float> m_Reports;
    };
    // Rain after each batch (and after the composition's first block), snow
    // after each of its ten waves, the bubbles every 256th or 128th bubble,
    // the flare after the first block of its flare pass, the aurora never.
    const Case cases[] = {
        {kRain, 0.0f, 100.0f, {0.0f}},
        {kRain, 0.0f, 60.0f, {0.0f, 1.0f}},
        {kSnow, 0.0f, 100.0f, {0.0f, 1.0f / 9.0f, 2.0f / 9.0f, 3.0f / 9.0f, 4.0f / 9.0f, 5.0f / 9.0f, 6.0f / 9.0f,
                               7.0f / 9.0f, 8.0f / 9.0f, 1.0f}},
        {kSnow, 0.0f, 60.0f, {0.0f, 1.0f / 9.0f, 2.0f / 9.0f, 3.0f / 9.0f, 4.0f / 9.0f, 5.0f / 9.0f, 6.0f / 9.0f,
                              7.0f / 9.0f, 8.0f / 9.0f, 1.0f}},
        {kAir, 1.0f, 100.0f, {0.0f, 0.256f, 0.512f, 0.768f}},
        {kSoap, 1.0f, 60.0f, {0.0f, 0.128f, 0.256f, 0.384f, 0.512f, 0.64f, 0.768f, 0.896f}},
        {"MP_calcPixelLensFlare", 1.0f, 60.0f, {1.0f}},
        {"MP_calcPixelPolarLight", 1.0f, 60.0f, {}},
    };
    const Picture source = makeNoisePicture(37, 23, 17);
    for (const Case &c : cases) {
        const DrawnCase *drawn = nullptr;
        for (const DrawnCase &d : kDrawn)
            if (std::string(d.m_pKernel) == c.m_pKernel)
                drawn = &d;
        ASSERT_TRUE(drawn);
        auto record = drawnRecord(*drawn);
        record->p[0][0] = c.m_fDensity;
        setLayer(*record, MP_kernelRow(c.m_pKernel).layerRow, 0.0f, c.m_fOpacity);
        enginetest::ProgressRecorder progress;
        EXPECT_EQ(colourtest::run(c.m_pKernel, source, *record, 1, 2).m_iResult, 0);
        ASSERT_EQ(progress.reports().size(), c.m_Reports.size()) << c.m_pKernel << " at " << c.m_fOpacity << " %";
        for (size_t i = 0; i < c.m_Reports.size(); ++i)
            EXPECT_FLOAT_EQ(progress.reports()[i], c.m_Reports[i]) << c.m_pKernel << " report " << i;
    }
}

TEST_F(DrawnPictures, SlidersAbovePresetRangeActAsOne)
{
    // Counts far above 1 would overflow or run for hours; they draw what 1 draws.
    const Picture source = makeNoisePicture(37, 23, 16);
    for (const DrawnCase &c : kDrawn) {
        DrawnCase top = c;
        for (auto &slider : top.m_Sliders)
            slider.second = 1.0f;
        if (c.m_pKernel == kSnow)
            top.m_fScale = 0.02f; // 800 flakes a wave keep the run short
        EXPECT_EQ(comparePictures(runKernel(c.m_pKernel, source, *drawnRecord(top, 1.0e6f)),
                                  runKernel(c.m_pKernel, source, *drawnRecord(top))),
                  "")
            << c.m_pKernel;
    }
}

} // namespace

} // namespace test_particles

#include "engine/MP_calc.h"
#include "engine/analysis/deghost.h"
#include "engine/kernelthreads.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace test_deghost {

namespace {

using testsupport::Picture;

constexpr int kW = 128;
constexpr int kH = 128;

void setGrey(Picture &p, int x, int y, uint16_t v)
{
    uint16_t *px = p.at(x, y);
    px[0] = px[1] = px[2] = v;
}

// Columns by x mod 10: 40 % dark (bin 2000), 10 % each at bins 6000 and
// 10000, 40 % bright (bin 14000). The 45 % point falls below bin 6000 and the
// 55 % point below 10000, so the classes are 0, 2, 1, 1.
Picture stripes()
{
    Picture p = testsupport::makePicture(kW, kH, 0, 0, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int c = x % 10;
            setGrey(p, x, y, (uint16_t)(4 * (c < 4 ? 2000 : (c == 4 ? 6000 : (c == 5 ? 10000 : 14000)))));
        }
    return p;
}

std::vector<uint8_t> globalBitmap(const Picture &p, float *f45 = nullptr, float *f55 = nullptr)
{
    std::vector<uint8_t> b((size_t)p.width * p.height, 0xEE);
    MP_convertToDeGhostMTB(p.data(), b.data(), p.width, p.height, f45, f55);
    return b;
}

uint8_t swapped(uint8_t v)
{
    return v == 0 ? 1 : (v == 1 ? 0 : v);
}

// The stroke value at a stroke's centre: d = r^2 for the paraboloid.
int centreValue(float radius, float strength)
{
    const int r = (int)radius;
    return (int)((float)(r * r) * (strength / (radius * radius)) * 32767.0f);
}

// Global mode, no panorama, preview factor 1, brush type 0 afterwards.
class DeGhost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetDeGhostLocalMode(0);
        MP_UI_SetPreviewScalingFactor(1.0f);
    }
    void TearDown() override
    {
        MP_UI_SetDeGhostLocalMode(1);
        MP_UI_SetPainterPanoramaMode(0);
        MP_UI_SetPreviewScalingFactor(1.0f);
        MP_UI_SetBrushTypeMode(0);
    }
};

TEST_F(DeGhost, GlobalBitmapCrossings)
{
    float f45 = -1, f55 = -1;
    const std::vector<uint8_t> b = globalBitmap(stripes(), &f45, &f55);
    EXPECT_EQ(f45, 5999.0f / 16383.0f);
    EXPECT_EQ(f55, 9999.0f / 16383.0f);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[5], 1);
    EXPECT_EQ(b[9], 1);

    // Uniform grey: both crossings at the bin before, so every pixel is 1.
    Picture grey = testsupport::makePicture(37, 23, 32768, 32768, 32768);
    const std::vector<uint8_t> g = globalBitmap(grey, &f45, &f55);
    EXPECT_EQ(f45, 8191.0f / 16383.0f);
    EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](uint8_t v) { return v == 1; }));

    // Black: no crossing (0 and 1), degenerate, nothing painted.
    Picture black = testsupport::makePicture(kW, kH, 0, 0, 0);
    globalBitmap(black, &f45, &f55);
    EXPECT_EQ(f45, 0.0f);
    EXPECT_EQ(f55, 1.0f);
    std::vector<int16_t> map((size_t)kW * kH, 0);
    const std::vector<uint8_t> reference(map.size(), 0);
    EXPECT_EQ(MP_CalcDeGhost(kW, kH, kW, kH, black.data(), reference.data(), 1.0f, map.data(), map.data()), 0);
    EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(DeGhost, LocalBitmapNeverCallsNearBlackDarkOrNearWhiteBright)
{
    // A centre pixel among level-100 neighbours (local level = grey >> 8).
    const struct { uint16_t centre; uint8_t expected; } cases[] = {
        {5 * 256 + 100, 2},  // level 5: too dark to be called dark
        {20 * 256, 0},
        {200 * 256, 1},
        {250 * 256, 2},      // level 250: too bright to be called bright
        {100 * 256, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.centre);
        Picture p = testsupport::makePicture(15, 15, 100 * 256, 100 * 256, 100 * 256);
        setGrey(p, 7, 7, c.centre);
        std::vector<uint8_t> b(15 * 15);
        float f45 = -1, f55 = -1, g45 = -2, g55 = -2;
        MP_convertToDeGhostMTBlocal(p.data(), b.data(), 15, 15, &f45, &f55);
        EXPECT_EQ(b[7 * 15 + 7], c.expected);
        globalBitmap(p, &g45, &g55);
        EXPECT_EQ(f45, g45);
        EXPECT_EQ(f55, g55);
    }
    // Odd sizes: every pixel classed, no read outside.
    Picture noise = testsupport::makeNoisePicture(37, 23, 6);
    std::vector<uint8_t> b(37 * 23, 0xEE);
    MP_convertToDeGhostMTBlocal(noise.data(), b.data(), 37, 23, nullptr, nullptr);
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](uint8_t v) { return v <= 2; }));
}

TEST_F(DeGhost, DisagreeingBlocksArePaintedIntoBothMaps)
{
    const Picture p = stripes();
    const std::vector<uint8_t> own = globalBitmap(p);
    std::vector<int16_t> map((size_t)kW * kH, 0);
    std::vector<int16_t> other((size_t)4 * kW * 4 * kH, 0);
    EXPECT_EQ(MP_CalcDeGhost(kW, kH, 4 * kW, 4 * kH, p.data(), own.data(), 1.0f, map.data(), other.data()), 0);
    EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](int16_t v) { return v == 0; }));

    struct Case
    {
        int x0, y0, size;     // region of the reference with classes swapped
        int swaps;            // how many of its decided pixels, in scan order
        int cx, cy;           // stroke centre
        float radius;
        float share;          // mismatches / block pixels
    };
    const Case cases[] = {
        {32, 48, 16, 41, 40, 56, 36.0f, 41.0f / 256.0f},              // 16 % of a 16 x 16 block
        {6, 4, 2, 4, 6, 6, std::pow(0.25f, 0.8f) * 36.0f, 0.25f},     // only a 4 x 4 block sees it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> reference = own;
        int done = 0;
        for (int y = c.y0; y < c.y0 + c.size && done < c.swaps; ++y)
            for (int x = c.x0; x < c.x0 + c.size && done < c.swaps; ++x) {
                uint8_t &v = reference[(size_t)y * kW + x];
                if (v != 2) {
                    v = swapped(v);
                    ++done;
                }
            }
        ASSERT_EQ(done, c.swaps);
        std::fill(map.begin(), map.end(), 0);
        std::fill(other.begin(), other.end(), 0);
        MP_UI_SetBrushTypeMode(3); // the strokes are paraboloids whatever the setting
        MP_UI_SetPreviewScalingFactor(0.25f);
        EXPECT_EQ(MP_CalcDeGhost(kW, kH, 4 * kW, 4 * kH, p.data(), reference.data(), 1.0f, map.data(), other.data()), 1);
        EXPECT_EQ(MP_UI_GetBrushTypeMode(), 3);
        const float strength = -std::sqrt(std::sqrt(c.share));
        EXPECT_EQ(map[(size_t)c.cy * kW + c.cx], centreValue(c.radius, strength));
        EXPECT_EQ(other[(size_t)(4 * c.cy) * 4 * kW + 4 * c.cx], centreValue(c.radius / 0.25f, strength));
        const int r = (int)c.radius;
        EXPECT_LT(map[(size_t)c.cy * kW + c.cx + r - 1], 0);
        EXPECT_EQ(map[(size_t)c.cy * kW + std::min(kW - 1, c.cx + r + 1)], 0);
        EXPECT_EQ(map[(size_t)(kH - 1) * kW + kW - 1], 0);
    }
    EXPECT_NEAR(-std::sqrt(std::sqrt(0.16f)), -0.632f, 0.001f);
}

TEST_F(DeGhost, MostlyIgnoredBlocksAreNeverMarked)
{
    const Picture p = stripes();
    const std::vector<uint8_t> own = globalBitmap(p);
    // In every 2 x 2 tile of the reference, `undecided` pixels become 2 and
    // the rest change class: a share of 3/4 undecided is never marked, 2/4 is.
    for (int undecided : {3, 2}) {
        SCOPED_TRACE(undecided);
        std::vector<uint8_t> reference = own;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint8_t &v = reference[(size_t)y * kW + x];
                const int k = (y % 2) * 2 + x % 2;
                if (v == 2)
                    v = 0;
                else
                    v = k < undecided ? 2 : swapped(v);
            }
        std::vector<int16_t> map((size_t)kW * kH, 0);
        EXPECT_EQ(MP_CalcDeGhost(kW, kH, kW, kH, p.data(), reference.data(), 1.0f, map.data(), nullptr),
                  undecided == 3 ? 0 : 1);
    }
}

TEST_F(DeGhost, PanoramaStrokesWrapAcrossTheSeam)
{
    const Picture p = stripes();
    std::vector<uint8_t> reference = globalBitmap(p);
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            reference[(size_t)y * kW + x] = swapped(reference[(size_t)y * kW + x]);
    for (int panorama : {0, 1}) {
        SCOPED_TRACE(panorama);
        MP_UI_SetPainterPanoramaMode(panorama);
        std::vector<int16_t> map((size_t)kW * kH, 0);
        ASSERT_EQ(MP_CalcDeGhost(kW, kH, kW, kH, p.data(), reference.data(), 1.0f, map.data(), nullptr), 1);
        // The copy one width to the right (centre 8 + 128) reaches column 127.
        const int16_t seam = map[(size_t)24 * kW + kW - 1];
        if (panorama)
            EXPECT_LT(seam, 0);
        else
            EXPECT_EQ(seam, 0);
    }
}

TEST_F(DeGhost, ParallelJobsMatchTheSerialOne)
{
    const Picture p = stripes();
    std::vector<uint8_t> reference = globalBitmap(p);
    for (int i = 0; i < kW * kH; i += 7)
        reference[(size_t)i] = swapped(reference[(size_t)i]);
    MP_UI_SetDeGhostLocalMode(1);
    MP_UI_SetPreviewScalingFactor(0.5f);
    std::vector<int16_t> serial((size_t)kW * kH, 0), serialOther((size_t)4 * kW * kH, 0);
    MP_CalcDeGhost(kW, kH, 2 * kW, 2 * kH, p.data(), reference.data(), 0.7f, serial.data(), serialOther.data());
    std::vector<std::vector<int16_t>> maps(4, std::vector<int16_t>((size_t)kW * kH, 0));
    std::vector<std::vector<int16_t>> others(4, std::vector<int16_t>((size_t)4 * kW * kH, 0));
    // Standard threads: their joins are visible to the thread checker.
    std::vector<std::thread> jobs;
    for (int i = 0; i < 4; ++i)
        jobs.emplace_back([&, i] {
            MP_CalcDeGhost(kW, kH, 2 * kW, 2 * kH, p.data(), reference.data(), 0.7f, maps[i].data(),
                           others[i].data());
        });
    for (int i = 0; i < 4; ++i) {
        jobs[i].join();
        EXPECT_EQ(maps[i], serial);
        EXPECT_EQ(others[i], serialOther);
    }
}

TEST_F(DeGhost, UnusedTasks)
{
    // Sum: largest non-negative value against half the negative ones.
    const int16_t a[4] = {100, -300, 0, -32767};
    const int16_t b[4] = {50, -100, 20, -32767};
    const int16_t *maps[2] = {a, b};
    int16_t out[4] = {7, 7, 7, 7};
    MP_DeGhostSumArgs sum;
    sum.m_iWidth = 4;
    sum.m_pMaps = maps;
    sum.m_iMapCount = 2;
    sum.m_pOutput = out;
    TaskFuncParams tp;
    tp.shared = &sum;
    tp.y0 = 0;
    tp.y1 = 1;
    MP_task_CalcDeGhostSumManualWeights(tp);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 32766);
    sum.m_iMapCount = 0;
    MP_task_CalcDeGhostSumManualWeights(tp);
    EXPECT_EQ(out[1], 0);

    // Balance: map 16383 takes the reference's channel sum; a negative
    // factor (negative map, brighter reference) gives 0.
    uint16_t picture[6] = {1000, 2000, 3000, 6000, 6000, 6000};
    const uint16_t ref[6] = {2000, 4000, 6000, 60000, 60000, 60000};
    const int16_t map[2] = {16383, -32767};
    MP_DeGhostBalanceArgs balance;
    balance.m_iWidth = 2;
    balance.m_pPicture = picture;
    balance.m_pReference = ref;
    balance.m_pMap = map;
    tp.shared = &balance;
    MP_task_CalcDeGhostLuminanceBalnce(tp);
    EXPECT_EQ(picture[0], 2000);
    EXPECT_EQ(picture[2], 6000);
    EXPECT_EQ(picture[3], 0);
    EXPECT_EQ(MP_CalcDeGhostLuminanceBalance(), 0);
}

} // namespace

} // namespace test_deghost

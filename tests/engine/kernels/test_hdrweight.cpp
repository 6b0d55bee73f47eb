// Weight maps: the encoding, the average weight kernel that every merge runs,
// and the radius rule and neighbourhood walk shared by the weight kernels.

#include "engine/MP_calc.h"
#include "engine/kernels/hdrweight.h"
#include "engine/MP_kernelframe.h"
#include "engine/openclmanager.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

class WeightMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_Init("/tmp/textures/", 4);
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(4);
        MP_UI_SetShowExexcuteKernelOutput(1);
    }
};

// Runs the average kernel into a weight map with guard values behind it.
std::vector<uint16_t> runAverage(int width, int height, float weight, testsupport::Picture &source)
{
    std::vector<uint16_t> map((size_t)width * height + 8, 4242);
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[2][0] = weight;
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelHDRaverage", width, height, source.data(),
                                                          map.data(), 6, 2, &p, -1, 0, 1, false, false),
              0);
    return map;
}

} // namespace

TEST_F(WeightMap, EncodingNeverStoresZero)
{
    const std::pair<float, uint16_t> cases[] = {
        {0.25f, 16384}, // 16384.5 truncated
        {1.0f, 65535},  {0.0f, 1},     {0.5f, 32768}, {2.0f, 65535},
        {-1.0f, 1},     {std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const auto &[v, stored] : cases)
        EXPECT_EQ(MP_encodeWeight(v), stored) << v;
}

TEST_F(WeightMap, AverageFillsEveryPixelWithOneValue)
{
    testsupport::Picture source = testsupport::makeNoisePicture(37, 23, 2);
    const testsupport::Picture untouched = source;
    for (const auto &[v, stored] : {std::pair<float, uint16_t>{0.25f, 16384}, {1.0f, 65535}, {0.0f, 1}, {7.0f, 65535}}) {
        for (int threads : {1, 2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            const std::vector<uint16_t> map = runAverage(37, 23, v, source);
            for (int i = 0; i < 37 * 23; ++i)
                ASSERT_EQ(map[i], stored) << "pixel " << i << " weight " << v << " threads " << threads;
            for (size_t i = 37 * 23; i < map.size(); ++i)
                ASSERT_EQ(map[i], 4242) << "written beyond the map";
        }
    }
    EXPECT_EQ(testsupport::comparePictures(source, untouched), "") << "the picture was written";
}

TEST_F(WeightMap, AverageWithoutRowsWritesNothing)
{
    testsupport::Picture source = testsupport::makePicture(5, 1, 1, 2, 3);
    const std::vector<uint16_t> map = runAverage(5, 0, 0.5f, source);
    for (uint16_t v : map)
        EXPECT_EQ(v, 4242);
}

TEST_F(WeightMap, RadiusRule)
{
    MP_Params p{};
    p.loopstep = 1;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 14.0f;
    // Radius row 0: r = 1 and scale 1.
    MP_HDRWeightRadius r = MP_calcHDRWeightRadius(&p);
    EXPECT_EQ(r.m_iRadius, 1);
    EXPECT_EQ(r.m_fScale, 1.0f);
    // Loop step 3 and a raw radius of 10: cut to 9, scale 1/81.
    p.loopstep = 3;
    p.p[0][0] = 0.2f;
    r = MP_calcHDRWeightRadius(&p);
    EXPECT_EQ(r.m_iLoopstep, 3);
    EXPECT_EQ(r.m_iRadius, 9);
    EXPECT_EQ(r.m_fScale, 1.0f / 81.0f);
}

TEST_F(WeightMap, WalkStartsAtTheClippedBound)
{
    // Radius 2, loop step 2 at row 1: rows -1 and 1, the pixel's own row is
    // skipped; columns likewise from max(-l, -x).
    MP_Params p{};
    for (int dy = -2; dy <= 2; ++dy)
        p.lx[500 + dy] = 2;
    MP_HDRWeightRadius r;
    r.m_iRadius = 2;
    r.m_iLoopstep = 2;
    std::vector<std::pair<int, int>> seen;
    MP_walkHDRNeighbourhood(5, 4, r, &p, 1, 1, [&](int dy, int dx, int64_t index) {
        seen.emplace_back(dy, dx);
        EXPECT_EQ(index, (1 + dy) * 5 + 1 + dx);
    });
    const std::vector<std::pair<int, int>> expected = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    EXPECT_EQ(seen, expected);
}

TEST_F(WeightMap, FlatWeightTableReachesTheFootprint)
{
    // Index (dx^2 + dy^2) / r^2, not scaled by 65535: the window is flat.
    MP_Params p{};
    p.lx[499] = 1;
    p.lx[500] = 3; // wider than r in the middle row
    p.lx[501] = 1;
    MP_HDRWeightRadius r;
    r.m_iRadius = 1;
    r.m_fScale = 1.0f;
    localexp[500][503] = -1.0f;
    MP_fillHDRWeightTable(r, &p);
    EXPECT_EQ(localexp[500][500], 1.0f);
    EXPECT_EQ(localexp[501][501], MP_exp_table[2]);
    EXPECT_EQ(localexp[500][503], MP_exp_table[9]);
    EXPECT_EQ(localexp[500][497], MP_exp_table[9]);
    EXPECT_GT(localexp[500][503], 0.9998f);
}

namespace {

int s_iProgressMessages = 0;

void countProgress(int, float)
{
    ++s_iProgressMessages;
}

} // namespace

TEST_F(WeightMap, AverageReportsNoProgress)
{
    // Many blocks (600 rows on 2 threads) and a progress category: the
    // weight kernels report nothing after their blocks.
    const C_MessageSink previous = C_GetMessageSink();
    C_SetMessageSink(countProgress);
    MP_UI_SetIdealThreadCount(2);
    s_iProgressMessages = 0;
    testsupport::Picture source = testsupport::makePicture(3, 600, 1, 2, 3);
    std::vector<uint16_t> map(3 * 600, 0);
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[2][0] = 0.5f;
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelHDRaverage", 3, 600, source.data(), map.data(),
                                                          6, 2, &p, 4, 0.0f, 1.0f, false, false),
              0);
    C_SetMessageSink(previous);
    EXPECT_EQ(s_iProgressMessages, 0);
    EXPECT_EQ(map[3 * 600 - 1], 32768);
}

// ---------------------------------------------------------------------------
// Linear blur of a weight map
// ---------------------------------------------------------------------------

namespace {

// ((s >> 8) x (65536 div 2r)) >> 8
int64_t blurMean(int64_t sum, int r)
{
    return ((sum >> 8) * (65536 / (2 * r))) >> 8;
}

// One pass written straight from the window definition: output x averages
// the source columns x - r + 1 .. x + r (clamped, or wrapped across in
// panorama mode), then the same down the columns, always clamped.
std::vector<uint16_t> referenceBlurPass(const std::vector<uint16_t> &src, int w, int h, int r, bool wrap)
{
    auto across = [&](int i) { return wrap ? ((i % w) + w) % w : std::clamp(i, 0, w - 1); };
    std::vector<uint16_t> tmp(src.size()), out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int i = x - r + 1; i <= x + r; ++i)
                s += src[(size_t)y * w + across(i)];
            tmp[(size_t)y * w + x] = (uint16_t)blurMean(s, r);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int j = y - r + 1; j <= y + r; ++j)
                s += tmp[(size_t)std::clamp(j, 0, h - 1) * w + x];
            out[(size_t)y * w + x] = (uint16_t)blurMean(s, r);
        }
    return out;
}

std::vector<uint16_t> noiseMap(int w, int h, uint32_t seed)
{
    const testsupport::Picture noise = testsupport::makeNoisePicture(w, h, seed);
    return std::vector<uint16_t>(noise.pixels.begin(), noise.pixels.begin() + (size_t)w * h);
}

// Runs the blur by name through the execution manager.
int32_t runLinBlur(std::vector<uint16_t> &src, std::vector<uint16_t> &dst, int w, int h, float radius,
                   float passes)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = radius;
    p.p[1][0] = passes;
    return OpenCLManager::getInstance()->executeKernel("MP_calcPixelHDRlinBlurHorVer", w, h, src.data(), dst.data(),
                                                       2, 2, &p, -1, 0, 1, false, false);
}

class LinearBlur : public WeightMap
{
protected:
    void TearDown() override
    {
        MP_UI_SetPanoramaMode(0);
        WeightMap::TearDown();
    }
};

} // namespace

TEST_F(LinearBlur, WorkedValuesOfTheWindowMean)
{
    // r = 1: k = 32768; 2000 >> 8 = 7, x 32768 >> 8 = 896.
    std::vector<uint16_t> map(37 * 23, 1000), out(map.size(), 7);
    EXPECT_EQ(runLinBlur(map, out, 37, 23, 1.0f, 1.0f), 0);
    EXPECT_EQ(out, std::vector<uint16_t>(map.size(), 896));

    // A map of 1s with 2r below 256 comes out as 0: not a weight map any more.
    std::vector<uint16_t> ones(37 * 23, 1), zeros(ones.size(), 7);
    EXPECT_EQ(runLinBlur(ones, zeros, 37, 23, 60.0f, 2.0f), 0);
    EXPECT_EQ(zeros, std::vector<uint16_t>(ones.size(), 0));
}

TEST_F(LinearBlur, MatchesTheWindowDefinitionForEveryRadiusRule)
{
    struct Case
    {
        int w, h;
        float radius, passes;
        int r; // the per-pass radius actually used
    };
    const Case cases[] = {
        {37, 23, 3.0f, 1.0f, 3},
        {37, 23, 7.9f, 1.0f, 7},  // truncated
        {10, 23, 30.0f, 1.0f, 9}, // cut to w - 1
        {37, 5, 12.0f, 1.0f, 12}, // windows far longer than the columns
    };
    for (const Case &c : cases) {
        std::vector<uint16_t> map = noiseMap(c.w, c.h, 77), out(map.size(), 0);
        ASSERT_EQ(runLinBlur(map, out, c.w, c.h, c.radius, c.passes), 0);
        EXPECT_EQ(out, referenceBlurPass(map, c.w, c.h, c.r, false)) << c.w << " x " << c.h << " R " << c.radius;
    }
}

TEST_F(LinearBlur, PassesCompoundOnlyInPlace)
{
    // R = 4, N = 2: two passes of radius 2.
    std::vector<uint16_t> map = noiseMap(37, 23, 5), out(map.size(), 0);
    ASSERT_EQ(runLinBlur(map, out, 37, 23, 4.0f, 2.0f), 0);
    const std::vector<uint16_t> once = referenceBlurPass(map, 37, 23, 2, false);
    EXPECT_EQ(out, once);

    std::vector<uint16_t> inPlace = map;
    ASSERT_EQ(runLinBlur(inPlace, inPlace, 37, 23, 4.0f, 2.0f), 0);
    EXPECT_EQ(inPlace, referenceBlurPass(once, 37, 23, 2, false));
}

TEST_F(LinearBlur, PanoramaJoinsTheSideEdgesButNotTopAndBottom)
{
    MP_UI_SetPanoramaMode(1);
    std::vector<uint16_t> map = noiseMap(37, 23, 9), out(map.size(), 0);
    ASSERT_EQ(runLinBlur(map, out, 37, 23, 3.0f, 1.0f), 0);
    EXPECT_EQ(out, referenceBlurPass(map, 37, 23, 3, true));

    // A bright first column reaches the last column, and only in panorama mode.
    std::vector<uint16_t> edge(20 * 6, 0);
    for (int y = 0; y < 6; ++y)
        edge[(size_t)y * 20] = 60000;
    std::vector<uint16_t> wrapped(edge.size(), 0), clamped(edge.size(), 0);
    ASSERT_EQ(runLinBlur(edge, wrapped, 20, 6, 2.0f, 1.0f), 0);
    MP_UI_SetPanoramaMode(0);
    ASSERT_EQ(runLinBlur(edge, clamped, 20, 6, 2.0f, 1.0f), 0);
    EXPECT_GT(wrapped[19], 0);
    EXPECT_EQ(clamped[19], 0);
}

TEST_F(LinearBlur, NothingToFilterLeavesTheMapUntouched)
{
    struct Case
    {
        int w;
        float radius, passes;
    };
    const Case cases[] = {
        {1, 5.0f, 1.0f},  // one pixel wide: the radius would be cut to 0
        {8, 0.9f, 1.0f},  // radius truncates to 0
        {8, 5.0f, 0.5f},  // pass count truncates to 0
        {8, 1.0f, 2.0f},  // per-pass radius 0.5
        {8, std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Case &c : cases) {
        std::vector<uint16_t> map = noiseMap(c.w, 5, 3), out(map.size(), 4242);
        EXPECT_EQ(runLinBlur(map, out, c.w, 5, c.radius, c.passes), 0) << c.w << " " << c.radius;
        EXPECT_EQ(out, std::vector<uint16_t>(map.size(), 4242)) << c.w << " " << c.radius;
    }
}

#include "engine/MP_calc.h"
#include "engine/analysis/stencil.h"
#include "engine/imaging/draw.h"
#include "engine/imaging/stats.h"
#include "engine/kernels/neighbourhood.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using testsupport::Picture;

TEST(StencilCopy, WeightsOfATenPixelCircle)
{
    // 50 x 50 with radius 0.2: R = 10 pixels about (25, 25).
    const Picture source = testsupport::makePicture(50, 50, 65535, 65535, 65535);
    Picture dest = testsupport::makePicture(50, 50, 0, 0, 0);
    ASSERT_EQ(MP_UI_StencilCopy(50, 50, dest.data(), source.data(), 0.5f, 0.5f, 0.2f, 0.5f, 0.5f), 0);
    const struct { int dx; int dy; int weight; } cases[] = {
        {0, 0, 4096}, {5, 0, 4032}, {0, -8, 3022}, {9, 4, 357}, {6, 8, 0}, {-10, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(dest.at(25 + c.dx, 25 + c.dy)[1], (65535 * c.weight) >> 12) << c.dx << "," << c.dy;

    // A source near the edge copies only the offsets inside on both sides.
    Picture edge = testsupport::makePicture(50, 50, 0, 0, 0);
    MP_UI_StencilCopy(50, 50, edge.data(), source.data(), 0.5f, 0.5f, 0.2f, 0.04f, 0.5f);
    EXPECT_EQ(edge.at(25 - 3, 25)[0], 0);
    EXPECT_GT(edge.at(25 - 2, 25)[0], 0);
    EXPECT_EQ(edge.at(25 + 5, 25)[0], (65535 * 4032) >> 12);

    EXPECT_EQ(MP_UI_StencilCopy(50, 50, nullptr, source.data(), 0.5f, 0.5f, 0.2f, 0.5f, 0.5f), -2);
}

TEST(StencilCopy, CopyAllSkipsStencilsOutsideThePicture)
{
    const Picture source = testsupport::makeGradientPicture(40, 30);
    Picture dest = testsupport::makePicture(40, 30, 100, 200, 300);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float dx[3] = {1.2f, nan, 0.25f};
    const float dy[3] = {0.5f, 0.5f, 0.5f};
    const float r[3] = {0.2f, 0.2f, 0.1f};
    const float sx[3] = {0.5f, 0.5f, 0.75f};
    const float sy[3] = {0.5f, 0.5f, 0.5f};
    MP_UI_StencilCopyAll(3, dx, dy, r, sx, sy, 40, 30, dest.data(), source.data());
    EXPECT_EQ(dest.at(10, 15)[0], source.at(30, 15)[0]); // the third, at its centre
    EXPECT_EQ(dest.at(38, 15)[0], 100);                   // the first would reach here
    Picture untouched = testsupport::makePicture(40, 30, 100, 200, 300);
    Picture again = untouched;
    MP_UI_StencilCopyAll(3, dx, dy, nullptr, sx, sy, 40, 30, again.data(), source.data());
    MP_UI_StencilCopyAll(0, dx, dy, r, sx, sy, 40, 30, again.data(), source.data());
    EXPECT_EQ(testsupport::comparePictures(untouched, again), "");
}

// Overlapping stencils copied in row bands: each pixel meets the blends in the
// order of one pass, at every thread count and when a cancel request makes
// the calling thread do the bands the pool dropped.
class StencilCopyBands : public enginetest::ThreadsRestoredTest
{
};

TEST_F(StencilCopyBands, BandsGiveTheBytesOfOnePass)
{
    const Picture source = testsupport::makeNoisePicture(61, 47, 3);
    const Picture start = testsupport::makeNoisePicture(61, 47, 4);
    const float dx[4] = {0.3f, 0.4f, 0.35f, 0.9f}, dy[4] = {0.4f, 0.5f, 0.45f, 0.1f};
    const float r[4] = {0.3f, 0.25f, 0.4f, 0.2f};
    const float sx[4] = {0.6f, 0.7f, 0.2f, 0.1f}, sy[4] = {0.6f, 0.3f, 0.8f, 0.9f};
    Picture reference = start;
    for (int i = 0; i < 4; ++i)
        MP_UI_StencilCopy(61, 47, reference.data(), source.data(), dx[i], dy[i], r[i], sx[i], sy[i]);
    ASSERT_NE(testsupport::comparePictures(reference, start), "");
    for (const int cancel : {0, 1}) {
        MP_UI_SetIsCalculatingCancelRequest(cancel);
        for (const int threads : {1, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            Picture banded = start;
            MP_UI_StencilCopyAll(4, dx, dy, r, sx, sy, 61, 47, banded.data(), source.data());
            EXPECT_EQ(testsupport::comparePictures(banded, reference), "") << threads << " cancel " << cancel;
        }
    }
}

TEST(StencilForbidden, MarksTheOpenDisc)
{
    std::vector<uint8_t> map(50 * 50, 0);
    ASSERT_EQ(MP_StencilSetForbidden(50, 50, map.data(), 0.5f, 0.5f, 0.1f), 0); // R = 5
    int marked = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            marked += dx * dx < 25 - dy * dy ? 1 : 0;
    EXPECT_EQ(std::count(map.begin(), map.end(), 1), marked);
    EXPECT_EQ(map[25 * 50 + 25], 1);
    EXPECT_EQ(map[25 * 50 + 30], 0);
    EXPECT_EQ(MP_StencilSetForbidden(50, 50, nullptr, 0.5f, 0.5f, 0.1f), -2);
    // Clipped at the corner.
    std::vector<uint8_t> corner(50 * 50, 0);
    MP_StencilSetForbidden(50, 50, corner.data(), 0.0f, 0.0f, 0.1f);
    EXPECT_EQ(corner[0], 1);
}

class StencilSearch : public enginetest::ThreadsRestoredTest {};

// Noise with an exact copy of the surroundings of (50, 50) around (140, 120).
Picture searchPicture()
{
    Picture p = testsupport::makeNoisePicture(200, 200, 77);
    for (int dy = -15; dy <= 15; ++dy)
        for (int dx = -15; dx <= 15; ++dx)
            std::copy_n(p.at(50 + dx, 50 + dy), 3, p.at(140 + dx, 120 + dy));
    return p;
}

TEST_F(StencilSearch, FindsTheCopyForEveryThreadCount)
{
    const Picture p = searchPicture();
    const float x[2] = {0.25f, 0.9f};
    const float y[2] = {0.25f, 0.9f};
    const float r[2] = {0.05f, 0.02f};
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(threads);
        MP_UI_SetIdealThreadCount(threads);
        float ox = 0, oy = 0;
        testsupport::LogCapture log;
        ASSERT_EQ(MP_MT_StencilFindBestMatch(2, 0, x, y, r, 200, 1.0f, 200, p.data(), &ox, &oy), 0);
        EXPECT_EQ(ox, 140.0f / 200.0f);
        EXPECT_EQ(oy, 120.0f / 200.0f);
        EXPECT_TRUE(log.contains("MP_StencilFindBestMatch - ME: 0.000000"));
    }
    // A reduced search works on a smaller copy and still lands near the copy.
    float ox = 0, oy = 0;
    ASSERT_EQ(MP_MT_StencilFindBestMatch(2, 0, x, y, r, 200, 0.5f, 200, p.data(), &ox, &oy), 0);
    EXPECT_GE(ox, 0.0f);
    EXPECT_GE(oy, 0.0f);
}

TEST_F(StencilSearch, RefusalsAndTies)
{
    const Picture flat = testsupport::makePicture(200, 200, 20000, 30000, 40000);
    float ox = 5, oy = 5;
    const float bad[1] = {1.2f};
    const float half[1] = {0.5f};
    const float r[1] = {0.05f};
    EXPECT_EQ(MP_MT_StencilFindBestMatch(1, 0, bad, half, r, 200, 1.0f, 200, flat.data(), &ox, &oy), -3);
    EXPECT_EQ(ox, -1.0f);
    EXPECT_EQ(oy, -1.0f);
    ox = 5;
    EXPECT_EQ(MP_MT_StencilFindBestMatch(1, 0, half, half, nullptr, 200, 1.0f, 200, flat.data(), &ox, &oy), -2);
    EXPECT_EQ(ox, 5.0f);
    // Forbidden everywhere: nothing found.
    const float huge[1] = {0.5f};
    EXPECT_EQ(MP_MT_StencilFindBestMatch(1, 0, half, half, huge, 200, 1.0f, 200, flat.data(), &ox, &oy), -3);
    EXPECT_LT(ox, 0.0f);

    // A uniform picture matches everywhere. With radius 11 the first column
    // is 11: task 1 finds it, task 0 finds column 12 on the same line; the
    // equal errors go to the lower task.
    const float r11[1] = {0.055f};
    MP_UI_SetIdealThreadCount(2);
    ASSERT_EQ(MP_MT_StencilFindBestMatch(1, 0, half, half, r11, 200, 1.0f, 200, flat.data(), &ox, &oy), 0);
    EXPECT_EQ(ox, 12.0f / 200.0f);
    EXPECT_EQ(oy, 11.0f / 200.0f);
    MP_UI_SetIdealThreadCount(1);
    ASSERT_EQ(MP_MT_StencilFindBestMatch(1, 0, half, half, r11, 200, 1.0f, 200, flat.data(), &ox, &oy), 0);
    EXPECT_EQ(ox, 11.0f / 200.0f);
}

TEST_F(StencilSearch, VariationViewIsTheSameForEveryThreadCount)
{
    const Picture noise = testsupport::makeNoisePicture(37, 23, 12);
    for (float amount : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(amount);
        MP_UI_SetIdealThreadCount(1);
        Picture one = noise;
        MP_UI_StencilCalcVariationToBuffer(37, 23, one.data(), one.data(), amount);
        EXPECT_NE(testsupport::comparePictures(one, noise), "");
        for (int threads : {2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            Picture other = noise;
            MP_UI_StencilCalcVariationToBuffer(37, 23, other.data(), other.data(), amount);
            EXPECT_EQ(testsupport::comparePictures(one, other), "");
        }
    }
    // A uniform picture has no variation anywhere: it stays uniform.
    Picture flat = testsupport::makePicture(37, 23, 20000, 30000, 40000);
    MP_UI_StencilCalcVariationToBuffer(37, 23, flat.data(), flat.data(), 1.0f);
    for (int i = 1; i < 37 * 23; ++i)
        ASSERT_EQ(flat.pixels[(size_t)i * 3], flat.pixels[0]);
    // Without a source nothing changes.
    Picture kept = noise;
    MP_UI_StencilCalcVariationToBuffer(37, 23, nullptr, kept.data(), 0.5f);
    EXPECT_EQ(testsupport::comparePictures(kept, noise), "");
}

// 64-bit FNV-1a of a picture's values.
uint64_t stencilVariationHash(const Picture &picture)
{
    uint64_t hash = 14695981039346656037ull;
    for (const uint16_t v : picture.pixels)
        for (const int shift : {0, 8}) {
            hash ^= (v >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    return hash;
}

// The variation sums of neighbouring pixels are formed several at once and
// the mix after all table lookups of a row: the maps keep the bits of the
// pixel-by-pixel loop, edges and a width that leaves a tail included.
// The engine's start values of the settings the automatic black/white point
// reads, put back as they were after the test.
class StencilVariationSettings : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        MP_UI_GetLuminanzConvRGB(&m_fWeights[0], &m_fWeights[1], &m_fWeights[2]);
        m_fExponent = MP_UI_GetKernelExponent();
        m_iLoopstep = MP_UI_GetLoopstep();
        m_fQuality = MP_UI_GetCalculationQuality();
        MP_UI_SetLuminanzConv(1);
        MP_UI_SetKernelExponent(4.0f);
        MP_UI_SetLoopstep(1);
        MP_UI_SetCalculationQuality(0.5f);
    }
    void TearDown() override
    {
        MP_UI_SetLuminanzConvRGB(m_fWeights[0], m_fWeights[1], m_fWeights[2]);
        MP_UI_SetKernelExponent(m_fExponent);
        MP_UI_SetLoopstep(m_iLoopstep);
        MP_UI_SetCalculationQuality(m_fQuality);
        MP_SetWidestVectorSet(MP_VectorSet::Avx512);
        ThreadsRestoredTest::TearDown();
    }

private:
    float m_fWeights[3] = {};
    float m_fExponent = 0.0f;
    int m_iLoopstep = 0;
    float m_fQuality = 0.0f;
};

TEST_F(StencilVariationSettings, VariationViewKeepsItsBits)
{
    const Picture noise = testsupport::makeNoisePicture(53, 31, 13);
    const std::pair<float, uint64_t> cases[] = {{0.0f, 4464460197570912567ull},
                                                 {0.5f, 9307614683190111521ull},
                                                 {1.0f, 5784832710735303490ull}};
    MP_UI_SetIdealThreadCount(3);
    for (const auto &[amount, hash] : cases) {
        Picture map = noise;
        MP_UI_StencilCalcVariationToBuffer(53, 31, map.data(), map.data(), amount);
        EXPECT_EQ(stencilVariationHash(map), hash) << amount;
    }
}

// The map's interior pixels go sixteen at a time in the widest instruction
// set allowed: every set keeps the bits of the pixel-by-pixel loop.
TEST_F(StencilVariationSettings, EveryVectorBuildKeepsTheBits)
{
    const Picture noise = testsupport::makeNoisePicture(53, 31, 13);
    MP_UI_SetIdealThreadCount(3);
    for (const MP_VectorSet set : {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512}) {
        MP_SetWidestVectorSet(set);
        Picture map = noise;
        MP_UI_StencilCalcVariationToBuffer(53, 31, map.data(), map.data(), 0.5f);
        EXPECT_EQ(stencilVariationHash(map), 9307614683190111521ull) << static_cast<int>(set);
    }
}

TEST(StencilOverlay, LinesCirclesAndArrows)
{
    Picture b = testsupport::makePicture(20, 10, 0, 0, 0);
    ASSERT_EQ(MP_lineToBuffer(b.data(), 20, 10, 1000, 2000, 3000, 2.2f, 5.5f, 7.2f, 5.5f), 0);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(b.at(x, 5)[1], x >= 2 && x <= 6 ? 2000 : 0) << x;
    MP_lineToBuffer(b.data(), 20, 10, 7, 7, 7, 3.9f, 1.2f, 3.9f, 1.2f); // one point
    EXPECT_EQ(b.at(3, 1)[0], 7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Picture clean = testsupport::makePicture(20, 10, 0, 0, 0);
    MP_lineToBuffer(clean.data(), 20, 10, 7, 7, 7, nan, 1.0f, 3.0f, 1.0f);
    MP_lineToBuffer(clean.data(), 20, 10, 7, 7, 7, -1.0e30f, 1.0f, 1.0e30f, 1.0f);
    MP_lineToBuffer(clean.data(), 20, 10, 7, 7, 7, -50.0f, -50.0f, -40.0f, -45.0f);
    EXPECT_EQ(testsupport::comparePictures(clean, testsupport::makePicture(20, 10, 0, 0, 0)), "");
    EXPECT_EQ(MP_lineToBuffer(nullptr, 20, 10, 7, 7, 7, 0, 0, 1, 1), -2);

    // Circle of radius 0.2 on 100 x 100: 10 pixels, 63 points from the bottom.
    Picture c = testsupport::makePicture(100, 100, 0, 0, 0);
    MP_paintCircle(1, 100, 100, c.data(), 255, 128, 1, 0.5f, 0.5f, 0.2f);
    EXPECT_EQ(c.at(50, 60)[0], 65280);
    EXPECT_EQ(c.at(50, 60)[1], 32768);
    EXPECT_EQ(c.at(50, 60)[2], 256);
    EXPECT_EQ(c.at(50, 40)[0], 65280);
    EXPECT_EQ(c.at(50, 50)[0], 0);
    // Dash 9: points 5..8 of every 9 are left out.
    Picture dashed = testsupport::makePicture(100, 100, 0, 0, 0);
    MP_paintCircle(9, 100, 100, dashed.data(), 255, 255, 255, 0.5f, 0.5f, 0.2f);
    const float n = 6.2831855f * 0.2f * 100.0f * 0.5f + 1.0f;
    auto pointAt = [&](int i) {
        const float t = (float)i / n * 6.2831855f;
        return dashed.at((int)(std::sin(t) * 10.0f + 50.0f), (int)(std::cos(t) * 10.0f + 50.0f))[0];
    };
    EXPECT_EQ(pointAt(4), 65280);
    EXPECT_EQ(pointAt(6), 0);

    // The overlay of one stencil.
    Picture o = testsupport::makePicture(100, 100, 1000, 1000, 1000);
    const float dx[1] = {0.3f}, dy[1] = {0.5f}, r[1] = {0.2f}, sx[1] = {0.7f}, sy[1] = {0.5f};
    MP_UI_StencilPaint2BufferAll(1, dx, dy, r, sx, sy, 100, 100, o.data());
    EXPECT_EQ(o.at(50, 50)[0], 65535); // the red line between the circles
    EXPECT_EQ(o.at(50, 50)[1], 0);
    EXPECT_EQ(o.at(30, 60)[0], 65280); // the destination circle in white
    EXPECT_EQ(o.at(30, 60)[1], 65280);
    EXPECT_EQ(o.at(70, 60)[1], 65280); // the source circle in green
    EXPECT_EQ(o.at(70, 60)[0], 0);
    EXPECT_EQ(o.at(31, 61)[0], 0);     // the black shadow, one pixel right and down
    EXPECT_EQ(o.at(10, 10)[0], 1000);
    MP_UI_StencilPaint2BufferAll(1, dx, dy, nullptr, sx, sy, 100, 100, o.data());
}

} // namespace

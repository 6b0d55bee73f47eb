// Sequence player views: the blend's cut and weights in every mode, the film
// strip's thumbnails and perforation, its failures, and the same bytes for
// every thread count.

#include "engine/MP_calc.h"
#include "engine/imaging/sequenceview.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_sequenceview {

namespace {

using testsupport::Picture;

// Every output buffer is prefilled with this word, so any pixel a view leaves unwritten still
// equals it.
constexpr uint32_t kUntouched = 0x12345678u;
// The film strip's background word, expected wherever neither a thumbnail nor a perforation hole
// shows.
constexpr uint32_t kStrip = 0xFF2E2E2Eu;

uint32_t word(int r, int g, int b)
{
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Drops each 16-bit channel to its top byte, the form the views use when no mixing applies.
uint32_t highBytes(const uint16_t *p)
{
    return word(p[0] >> 8, p[1] >> 8, p[2] >> 8);
}

class SequenceBlend : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        // TheWeightsShapeTheViewByMode changes the global background colour, so it is saved here
        // and restored in TearDown.
        m_iBackground = MP_UI_GetBackgroundColor();
        m_First = testsupport::makePicture(kW, kH, 50000, 30000, 10000);
        m_Second = testsupport::makePicture(kW, kH, 9000, 21000, 41000);
        // Default weights 40000 and 20000 with no manual part; tests needing others call
        // setWeights again.
        setWeights(40000, 0, 20000, 0);
    }
    void TearDown() override
    {
        MP_UI_SetBackgroundColor(m_iBackground);
        ThreadsRestoredTest::TearDown();
    }
    // Gives every pixel the same weights, so every output word can be predicted from one
    // calculation.
    void setWeights(uint16_t auto1, int16_t manual1, uint16_t auto2, int16_t manual2)
    {
        const size_t n = static_cast<size_t>(kW) * kH;
        m_Auto1.assign(n, auto1);
        m_Manual1.assign(n, manual1);
        m_Auto2.assign(n, auto2);
        m_Manual2.assign(n, manual2);
    }
    std::vector<uint32_t> render(float t, float opacity, int mode, int smooth, int *result = nullptr)
    {
        // The 37 × 23 pictures are scaled to 29 × 19, so the view must resample; result receives
        // the return code when asked.
        std::vector<uint32_t> out(static_cast<size_t>(kOutW) * kOutH, kUntouched);
        const int r = MP_UI_previewSequenceBlend(kW, kH, m_First.data(), m_Auto1.data(), m_Manual1.data(),
                                                 m_Second.data(), t, opacity, m_Auto2.data(), m_Manual2.data(),
                                                 kOutW, kOutH, out.data(), mode, smooth);
        if (result)
            *result = r;
        return out;
    }
    // The blended picture's high bytes for blend amount b.
    uint32_t plain(int b) const
    {
        // The pictures are flat, so their first pixel stands for all; b runs from 0 (first
        // picture) to 256 (second).
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = ((m_Second.pixels[k] * b + m_First.pixels[k] * (256 - b)) >> 8) >> 8;
        return word(c[0], c[1], c[2]);
    }

    static constexpr int kW = 37;
    static constexpr int kH = 23;
    static constexpr int kOutW = 29;
    static constexpr int kOutH = 19;
    int m_iBackground = 0;
    Picture m_First, m_Second;
    std::vector<uint16_t> m_Auto1, m_Auto2;
    std::vector<int16_t> m_Manual1, m_Manual2;
};

} // namespace

// Smoothing off and opacity 0: t below 0.5 shows the first picture alone, t of 0.5 or more the
// second, in every mode.
TEST_F(SequenceBlend, WithoutSmoothingTheCutFallsAtOneHalf)
{
    for (int mode : {0, 1, 2}) {
        for (const auto &[t, b] : {std::pair{0.4999f, 0}, std::pair{0.5f, 256}, std::pair{1.0f, 256}}) {
            const std::vector<uint32_t> out = render(t, 0.0f, mode, 0);
            EXPECT_EQ(out.front(), plain(b)) << "mode " << mode << " t " << t;
            EXPECT_EQ(out.back(), plain(b)) << "mode " << mode << " t " << t;
        }
    }
}

TEST_F(SequenceBlend, OpacityZeroShowsThePlainBlendInEveryMode)
{
    for (int mode : {0, 1, 2}) {
        // With smoothing the blend amount is (int)(0.3 × 256) = 76 everywhere, and opacity 0 hides
        // the weights in every mode.
        const std::vector<uint32_t> out = render(0.3f, 0.0f, mode, 1);
        for (uint32_t w : out)
            ASSERT_EQ(w, plain(76)) << "mode " << mode; // (int)(0.3 x 256)
    }
}

TEST_F(SequenceBlend, TheWeightsShapeTheViewByMode)
{
    MP_UI_SetBackgroundColor(0x818283);
    // b = 128: w = (20000 x 128 + 40000 x 128) >> 16 = 117; o = 255.
    const int w = 117, o = 255, b = 128;
    // The two pictures mixed half and half, kept at 16 bits per channel.
    int p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = (m_Second.pixels[k] * b + m_First.pixels[k] * (256 - b)) >> 8;
    const int light[3] = {0x80 * 256, 0x82 * 256, 0x82 * 256};
    // A square is the light value or half of it; it mixes with the picture by w, that result mixes
    // with the picture by o, and >> 16 leaves 8 bits.
    auto checker = [&](bool isLight) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            const int square = isLight ? light[k] : light[k] / 2;
            c[k] = ((((square * (256 - w) + p[k] * w) >> 8) * o) + p[k] * (256 - o)) >> 16;
        }
        return word(c[0], c[1], c[2]);
    };
    int bright[3];
    for (int k = 0; k < 3; ++k)
        bright[k] = std::min(255, ((((3 * w) >> 1) * p[k] >> 8) * o + p[k] * (256 - o)) >> 16);
    const uint32_t brightWord = word(bright[0], bright[1], bright[2]);

    const std::vector<uint32_t> checkerView = render(0.5f, 1.0f, 0, 1);
    // Squares are 8 pixels on a side: (0, 0) and (8, 8) light, (8, 0) dark.
    EXPECT_EQ(checkerView[0], checker(true));                 // (0, 0): light
    EXPECT_EQ(checkerView[8], checker(false));                // (8, 0): dark
    EXPECT_EQ(checkerView[8 * kOutW + 8], checker(true));     // (8, 8): light
    EXPECT_EQ(render(0.5f, 1.0f, 1, 1)[kOutW + 3], brightWord);
    const std::vector<uint32_t> both = render(0.5f, 1.0f, 2, 1);
    EXPECT_EQ(both[13], checker(false)); // 13 < 29 / 2: checkerboard
    EXPECT_EQ(both[14], brightWord);     // from half the width on: brightness
    // Mode 3 is outside the three views and must leave every word untouched.
    EXPECT_EQ(render(0.5f, 1.0f, 3, 1), std::vector<uint32_t>(static_cast<size_t>(kOutW) * kOutH, kUntouched));
}

TEST_F(SequenceBlend, WeightsAboveSixteenBitsCoverThePictureFully)
{
    // Both combined weights 65535 + 2 x 32767: unclamped w would be 511 and
    // push the checkerboard's share below zero.
    setWeights(65535, 32767, 65535, 32767);
    // Clamped to full cover, the view equals the plain blend at t = 0.25, b = 64, in every pixel.
    const std::vector<uint32_t> out = render(0.25f, 1.0f, 0, 1);
    for (uint32_t w : out)
        ASSERT_EQ(w, plain(64));
    // Manual weights pushing the sum below zero count as 0: the checkerboard alone at full opacity.
    setWeights(100, -20000, 100, -20000);
    MP_UI_SetBackgroundColor(0xFFFFFF);
    EXPECT_EQ(render(0.25f, 1.0f, 0, 1)[0], word(0xFD, 0xFD, 0xFD)); // (0xFE00 x 255) >> 16
}

TEST_F(SequenceBlend, AMissingBufferDrawsNothing)
{
    std::vector<uint32_t> out(static_cast<size_t>(kOutW) * kOutH, kUntouched);
    // Either missing manual weights or a missing picture returns -2 without drawing.
    EXPECT_EQ(MP_UI_previewSequenceBlend(kW, kH, m_First.data(), m_Auto1.data(), m_Manual1.data(), m_Second.data(),
                                         0.5f, 0.5f, m_Auto2.data(), nullptr, kOutW, kOutH, out.data(), 1, 1),
              -2);
    EXPECT_EQ(MP_UI_previewSequenceBlend(kW, kH, nullptr, m_Auto1.data(), m_Manual1.data(), m_Second.data(), 0.5f,
                                         0.5f, m_Auto2.data(), m_Manual2.data(), kOutW, kOutH, out.data(), 1, 1),
              -2);
    // A zero source width returns 0 and also draws nothing.
    EXPECT_EQ(MP_UI_previewSequenceBlend(0, kH, m_First.data(), m_Auto1.data(), m_Manual1.data(), m_Second.data(),
                                         0.5f, 0.5f, m_Auto2.data(), m_Manual2.data(), kOutW, kOutH, out.data(), 1, 1),
              0);
    for (uint32_t w : out)
        ASSERT_EQ(w, kUntouched);
}

TEST_F(SequenceBlend, SameBytesForEveryThreadCount)
{
    m_First = testsupport::makeNoisePicture(kW, kH, 3);
    m_Second = testsupport::makeNoisePicture(kW, kH, 4);
    for (size_t i = 0; i < m_Auto1.size(); ++i) {
        m_Auto1[i] = static_cast<uint16_t>(i * 977);
        // The int16 cast wraps large products, giving negative and positive manual weights across
        // the picture.
        m_Manual1[i] = static_cast<int16_t>(i * 331 - 5000);
        m_Auto2[i] = static_cast<uint16_t>(i * 1231);
    }
    // Mode 2 with smoothing and partial opacity covers both half views; the output for 2, 3 and 8
    // threads must match one thread byte for byte.
    MP_UI_SetIdealThreadCount(1);
    const std::vector<uint32_t> single = render(0.37f, 0.8f, 2, 1);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(render(0.37f, 0.8f, 2, 1), single) << threads;
    }
}

namespace {

class SequenceTimeline : public enginetest::ThreadsRestoredTest
{
protected:
    void TearDown() override
    {
        // Clears the simulated allocation failure so that NoMemoryDrawsNothing cannot affect later
        // tests.
        MP_SetScratchBufferUnavailable(false);
        ThreadsRestoredTest::TearDown();
    }
    std::vector<uint32_t> strip(int sw, int sh, int w, int h, const std::vector<const uint16_t *> &frames, int smooth,
                                int *result = nullptr)
    {
        // Recorded so that at() can index rows of this strip.
        m_iWidth = w;
        std::vector<uint32_t> out(static_cast<size_t>(w) * h, kUntouched);
        const int r = MP_UI_previewSequenceTimeline(sw, sh, w, h, static_cast<int>(frames.size()), frames.data(),
                                                    out.data(), smooth);
        if (result)
            *result = r;
        return out;
    }
    uint32_t at(const std::vector<uint32_t> &v, int x, int y) const { return v[static_cast<size_t>(y) * m_iWidth + x]; }
    int m_iWidth = 0;
};

} // namespace

TEST_F(SequenceTimeline, EachThumbnailShowsTheFrameAtItsPlace)
{
    // 20 x 10 frames on a 20-pixel strip: thumbnails 40 wide at 0, 40 and 80 of 120.
    const Picture f0 = testsupport::makePicture(20, 10, 60000, 1000, 2000);
    const Picture f1 = testsupport::makePicture(20, 10, 3000, 50000, 4000);
    const Picture f2 = testsupport::makePicture(20, 10, 5000, 6000, 40000);
    const std::vector<uint32_t> out = strip(20, 10, 120, 20, {f0.data(), f1.data(), f2.data()}, 0);
    EXPECT_EQ(at(out, 20, 10), highBytes(f0.data()));
    EXPECT_EQ(at(out, 60, 10), highBytes(f1.data()));
    EXPECT_EQ(at(out, 100, 10), highBytes(f2.data()));
    // Smoothing: the thumbnail at 40 sits at pos = 40 x 2 / 120 = 0.667 between frames 0 and 1.
    const std::vector<uint32_t> smooth = strip(20, 10, 120, 20, {f0.data(), f1.data(), f2.data()}, 1);
    // pos = 0.667 gives a = (int)(0.667 × 256) = 170, so frame 1 gets 170/256 and frame 0 the
    // rest.
    const int a = static_cast<int>((40.0f * 2.0f / 120.0f) * 256.0f);
    int c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = ((f0.pixels[k] * (256 - a) + f1.pixels[k] * a) >> 8) >> 8;
    EXPECT_EQ(at(smooth, 60, 10), word(c[0], c[1], c[2]));
}

TEST_F(SequenceTimeline, ThePerforationLeavesHolesOverThePicture)
{
    const Picture f = testsupport::makePicture(20, 10, 60000, 30000, 2000);
    const std::vector<uint32_t> out = strip(20, 10, 40, 20, {f.data()}, 0);
    const uint32_t picture = highBytes(f.data());
    for (int x = 0; x < 16; ++x) {
        // Holes repeat every 8 columns, open at x % 8 from 2 to 5, and show the picture through
        // the strip.
        const bool hole = x % 8 >= 2 && x % 8 <= 5;
        // The perforation rows, 3 to 5 at the top and 14 to 16 at the bottom.
        for (int y : {3, 4, 5, 16, 15, 14})
            EXPECT_EQ(at(out, x, y), hole ? picture : kStrip) << x << ", " << y;
        // Rows that stay strip colour at every column, holes or not.
        for (int y : {0, 2, 6, 13, 17, 19})
            EXPECT_EQ(at(out, x, y), kStrip) << x << ", " << y;
        // Rows 7 and 12 lie inside the thumbnail between the perforations and always show the
        // picture.
        EXPECT_EQ(at(out, x, 7), picture);
        EXPECT_EQ(at(out, x, 12), picture);
    }
}

TEST_F(SequenceTimeline, OddShapesAndSeries)
{
    const Picture wide = testsupport::makePicture(100, 10, 60000, 30000, 2000);
    // A thumbnail wider than the strip: one, at column 0, cut at the right edge.
    std::vector<uint32_t> out = strip(100, 10, 37, 20, {wide.data()}, 0);
    for (int x = 0; x < 37; ++x)
        ASSERT_EQ(at(out, x, 10), highBytes(wide.data())) << x;
    // One frame with smoothing shows that frame in every thumbnail.
    const Picture one = testsupport::makePicture(20, 10, 10000, 40000, 20000);
    // One frame leaves nothing to mix, so every thumbnail must equal that frame.
    out = strip(20, 10, 120, 20, {one.data()}, 1);
    for (int x = 0; x < 120; ++x)
        ASSERT_EQ(at(out, x, 10), highBytes(one.data())) << x;
}

TEST_F(SequenceTimeline, APictureFarTallerThanWideGivesAPlainStrip)
{
    // 10 x 2000 on a 40-pixel strip: the thumbnail would be 0 pixels wide.
    const Picture tall = testsupport::makePicture(10, 2000, 60000, 30000, 2000);
    int result = -9;
    // 10 × 40 / 2000 rounds the thumbnail width to 0; the call still succeeds, returning 0, and
    // draws only the strip.
    const std::vector<uint32_t> out = strip(10, 2000, 50, 40, {tall.data()}, 1, &result);
    EXPECT_EQ(result, 0);
    for (uint32_t w : out)
        ASSERT_EQ(w, kStrip);
}

TEST_F(SequenceTimeline, NoMemoryDrawsNothing)
{
    const Picture f = testsupport::makePicture(20, 10, 60000, 30000, 2000);
    // Simulates a failed scratch allocation: the call returns -1 and every word stays untouched.
    MP_SetScratchBufferUnavailable(true);
    int result = 0;
    const std::vector<uint32_t> out = strip(20, 10, 40, 20, {f.data()}, 0, &result);
    EXPECT_EQ(result, -1);
    for (uint32_t w : out)
        ASSERT_EQ(w, kUntouched);
}

TEST_F(SequenceTimeline, SameBytesForEveryThreadCount)
{
    const Picture f0 = testsupport::makeNoisePicture(37, 23, 5);
    const Picture f1 = testsupport::makeNoisePicture(37, 23, 6);
    const Picture f2 = testsupport::makeNoisePicture(37, 23, 7);
    MP_UI_SetIdealThreadCount(1);
    // Three smoothed noise frames on odd sizes; every thread count must reproduce the
    // single-thread bytes.
    const std::vector<uint32_t> single = strip(37, 23, 101, 17, {f0.data(), f1.data(), f2.data()}, 1);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(strip(37, 23, 101, 17, {f0.data(), f1.data(), f2.data()}, 1), single) << threads;
    }
}

} // namespace test_sequenceview

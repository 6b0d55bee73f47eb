// Compare renderers: the fit, the split at the divider, the band hatch and
// gamma, the luminance bar, the same bytes for every thread count, and
// nothing drawn (nothing leaked) on every early return.

#include "engine/MP_calc.h"
#include "engine/imaging/compareview.h"
#include "engine/imaging/previews.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testsupport::Picture;

// Every view is filled with this word before rendering, so any pixel the renderer leaves unwritten
// still reads as this value in a comparison.
constexpr uint32_t kUntouched = 0x12345678u;

// The view word expected for an unmodified 16-bit colour: alpha 0xFF and the high byte of each
// channel. For example, 50000, 30000, 10000 gives 195, 117, 39, which is 0xFFC37527.
uint32_t highBytes(uint16_t r, uint16_t g, uint16_t b)
{
    return 0xFF000000u | static_cast<uint32_t>(r >> 8) << 16 | static_cast<uint32_t>(g >> 8) << 8 | (b >> 8);
}

// A marked pixel is expected to show its colour bits flipped with alpha kept opaque, so black
// 0xFF000000 becomes 0xFFFFFFFF.
uint32_t inverted(uint32_t word)
{
    return 0xFF000000u | (~word & 0xFFFFFFu);
}

// The hatch the band tests expect: two diagonal families of period 4. (0, 0) lies on the first and
// (1, 1) on the second, since (1 + 1) & 3 == 2.
bool hatched(int x, int y)
{
    return ((x - y) & 3) == 0 || ((x + y) & 3) == 2;
}

// The picture's frame inside the view, as fractions of the view's width and height.
struct SFrame
{
    float left, top, right, bottom;
};

// Every case in the fit tables must report 1, including sizes below 1, which leave the empty
// frame.
SFrame fit(int vw, int vh, int w, int h)
{
    SFrame f{};
    EXPECT_EQ(MP_UI_previewCompareViewCalcValues(vw, vh, w, h, &f.left, &f.top, &f.right, &f.bottom), 1);
    return f;
}

// Each test starts from two flat kW x kH pictures and a view of the same size. A test may change
// m_iViewW, m_iViewH or the pictures before calling render.
class CompareView : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        m_First = testsupport::makePicture(kW, kH, 50000, 30000, 10000);
        m_Second = testsupport::makePicture(kW, kH, 9000, 21000, 41000);
    }
    // Restores the scratch-buffer switch and an HDR gamma of 2.2 before the base teardown, so a
    // test that changes them does not affect the next one.
    void TearDown() override
    {
        MP_SetScratchBufferUnavailable(false);
        MP_UI_SetHDRGammaValue(2.2f);
        ThreadsRestoredTest::TearDown();
    }
    // The view of both pictures split by the divider (x1, y1)-(x2, y2).
    std::vector<uint32_t> render(float x1, float y1, float x2, float y2, int mode = 0, float lum0 = 0.0f,
                                 float lum1 = 1.0f, int flip = 0, int gamma1 = 0, int gamma2 = 0, int *result = nullptr)
    {
        std::vector<uint32_t> view(static_cast<size_t>(m_iViewW) * m_iViewH, kUntouched);
        // Argument order: the band bounds lum0 and lum1 come before the second picture, and the
        // gamma flags, flip and mode come after it.
        const int r = MP_UI_previewCompareViewLumMode(m_iViewW, m_iViewH, view.data(), kW, kH, m_First.data(), x1, y1,
                                                      x2, y2, lum0, lum1, m_Second.data(), gamma1, gamma2, flip, mode);
        if (result)
            *result = r;
        return view;
    }
    uint32_t at(const std::vector<uint32_t> &v, int x, int y) const { return v[static_cast<size_t>(y) * m_iViewW + x]; }
    // The words of the two flat pictures with no gamma applied, as drawn wherever the divider
    // hands a pixel to that picture.
    uint32_t first() const { return highBytes(50000, 30000, 10000); }
    uint32_t second() const { return highBytes(9000, 21000, 41000); }

    static constexpr int kW = 37;
    static constexpr int kH = 23;
    int m_iViewW = 37;
    int m_iViewH = 23;
    Picture m_First;
    Picture m_Second;
};

} // namespace

TEST(CompareFit, PicturesAreFittedAndCentredInTheView)
{
    const struct
    {
        int vw, vh, w, h;
        SFrame expected;
    } cases[] = {
        {74, 46, 37, 23, {0.0f, 0.0f, 1.0f, 1.0f}},           // the same aspect fills the view
        {312, 312, 4000, 3000, {0.0f, 0.125f, 1.0f, 0.875f}}, // wider: bands above and below
        {312, 312, 3000, 4000, {0.125f, 0.0f, 0.875f, 1.0f}}, // taller: bands left and right
        {100, 50, 1, 100000, {0.5f, 0.0f, 0.5f, 1.0f}},       // far too tall: no width left
        {0, 50, 37, 23, {0.0f, 0.0f, 0.0f, 0.0f}},            // sizes below 1: the empty frame
        {50, 50, 37, 0, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto &c : cases) {
        const SFrame f = fit(c.vw, c.vh, c.w, c.h);
        EXPECT_FLOAT_EQ(f.left, c.expected.left) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(f.top, c.expected.top) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(f.right, c.expected.right) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(f.bottom, c.expected.bottom) << c.w << " x " << c.h;
    }
    // The out-pointers may be null one by one; only top is asked for here and it must still be
    // written.
    float top = -1.0f;
    EXPECT_EQ(MP_UI_previewCompareViewCalcValues(312, 312, 4000, 3000, nullptr, &top, nullptr, nullptr), 1);
    EXPECT_FLOAT_EQ(top, 0.125f);
}

TEST_F(CompareView, AVerticalDividerSplitsEveryRowAndTheBackgroundSurroundsTheFrame)
{
    m_iViewW = 50;
    m_iViewH = 40;
    // 37 x 23 in 50 x 40: f = 64 > 50, so h = 31 rows from 4 to 34.
    const std::vector<uint32_t> view = render(0.5f, 0.0f, 0.505f, 1.0f);
    // The background is the low 24 bits of the configured colour with an opaque alpha. Rows 3 and
    // 35 lie just outside the 31 picture rows 4..34.
    const uint32_t background = (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu) | 0xFF000000u;
    EXPECT_EQ(at(view, 10, 3), background);
    EXPECT_EQ(at(view, 10, 35), background);
    // px1 = (int)(49 x 0.5) = 24 in every row, near-vertical as the line is.
    for (int y : {4, 20, 34}) {
        EXPECT_EQ(at(view, 23, y), first()) << y;
        EXPECT_EQ(at(view, 24, y), second()) << y;
    }
}

TEST_F(CompareView, AHorizontalDividerPutsTheFirstPictureAboveItExceptInTheLastColumn)
{
    // The frame is the view; py1 = (int)(22 x 0.5) = 11.
    const std::vector<uint32_t> view = render(0.0f, 0.5f, 1.0f, 0.505f);
    for (int y = 0; y < kH; ++y) {
        EXPECT_EQ(at(view, 0, y), y < 11 ? first() : second()) << y;
        // Column 35 is the last one split at row 11; column 36 must show the second picture in
        // every row.
        EXPECT_EQ(at(view, 35, y), y < 11 ? first() : second()) << y;
        EXPECT_EQ(at(view, 36, y), second()) << y;
    }
}

TEST_F(CompareView, ADiagonalFollowsTheLineThroughBothEnds)
{
    m_iViewW = 23;
    m_iViewH = 23;
    m_First = testsupport::makePicture(23, 23, 50000, 30000, 10000);
    m_Second = testsupport::makePicture(23, 23, 9000, 21000, 41000);
    std::vector<uint32_t> view(23 * 23, kUntouched);
    // From the top-right to the bottom-left corner, given bottom end first.
    ASSERT_EQ(MP_UI_previewCompareViewLumMode(23, 23, view.data(), 23, 23, m_First.data(), 0.0f, 1.0f, 1.0f, 0.0f,
                                              0.0f, 1.0f, m_Second.data(), 0, 0, 0, 0),
              1);
    // px1 = 22, py1 = 0, px2 = 0, py2 = 22: row y splits at (int)((1 - y / 21) x 22).
    for (int y : {0, 7, 21, 22}) {
        // Row y = 7 gives s = 1/3 and split (int)(14.67) = 14, so pixel 13 shows the first picture
        // and pixel 14 the second. Row 22 gives s > 1 and a negative split, clamped to 0, so only
        // the second picture is checked there.
        const float s = static_cast<float>(y) * (1.0f / 21.0f);
        const int split = std::max(static_cast<int>((1.0f - s) * 22.0f), 0);
        SCOPED_TRACE(y);
        if (split > 0) {
            EXPECT_EQ(view[static_cast<size_t>(y) * 23 + split - 1], first());
        }
        EXPECT_EQ(view[static_cast<size_t>(y) * 23 + split], second());
    }
}

TEST_F(CompareView, TheBandIsHatchedByItsMode)
{
    // Luminance index (R + 2G + B) >> 2: 0 on the left half, 65535 right,
    // 30000 in the middle column.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Writing the same value to all three channels makes the luminance index equal to that
            // value.
            const uint16_t v = x < 18 ? 0 : (x == 18 ? 30000 : 65535);
            uint16_t *p = m_First.at(x, y);
            p[0] = p[1] = p[2] = v;
        }
    // The expected 8-bit grey: 30000 >> 8 = 117 in the middle column.
    const auto grey = [](int x) { return x < 18 ? 0u : (x == 18 ? 30000u >> 8 : 255u); };
    struct
    {
        int mode;
        float lum0, lum1;
        bool left, middle, right; // marked
    } const cases[] = {
        {0, 0.0f, 1.0f, false, false, false},
        {2, 0.0f, 1.0f, true, true, true},    // the whole range
        {3, 0.0f, 1.0f, true, false, true},   // only 0 and 65535
        {1, 0.0f, 1.0f, true, false, true},   // 0 +- 0.05 and 1 +- 0.05
        {1, 0.45f, 0.9f, false, true, false}, // 30000 lies within 0.45 +- 0.05
        {7, 0.0f, 1.0f, false, false, false}, // no such mode: no band
    };
    for (const auto &c : cases) {
        // The second picture lies beyond the frame: the divider at the right edge.
        const std::vector<uint32_t> view = render(1.0f, 0.0f, 1.0f, 1.0f, c.mode, c.lum0, c.lum1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW - 1; ++x) {
                const bool marked = x < 18 ? c.left : (x == 18 ? c.middle : c.right);
                const uint32_t plain = 0xFF000000u | grey(x) * 0x010101u;
                // Only pixels that are both in the band and on the hatch are inverted; all others
                // keep their plain grey.
                ASSERT_EQ(at(view, x, y), marked && hatched(x, y) ? inverted(plain) : plain)
                    << "mode " << c.mode << " at " << x << ", " << y;
            }
    }
}

TEST_F(CompareView, GammaAndFlipFollowTheirPicture)
{
    MP_UI_SetHDRGammaValue(2.2f);
    // This is the table the renderer is expected to apply for gamma 2.2. Each 16-bit channel value
    // indexes it, and the high byte of the result goes into the word.
    std::vector<int32_t> table(MP_TABLE_SIZE);
    MP_buildDisplayGammaTable(table.data());
    const auto gammaWord = [&](uint16_t r, uint16_t g, uint16_t b) {
        return highBytes(static_cast<uint16_t>(table[r]), static_cast<uint16_t>(table[g]),
                         static_cast<uint16_t>(table[b]));
    };
    const uint32_t firstGamma = gammaWord(50000, 30000, 10000);
    const uint32_t secondGamma = gammaWord(9000, 21000, 41000);
    // px1 = (int)(36 x 0.5) = 18, so column 17 belongs to the left picture and column 18 to the
    // right one.
    const float x = 0.5f; // px1 = 18
    struct
    {
        int flip, gamma1, gamma2;
        uint32_t left, right;
    } const cases[] = {
        {0, 1, 0, firstGamma, second()},
        {0, 0, 1, first(), secondGamma},
        {1, 0, 0, second(), first()},
        {1, 1, 0, second(), firstGamma}, // the flag goes with its picture
    };
    for (const auto &c : cases) {
        const std::vector<uint32_t> view = render(x, 0.0f, x, 1.0f, 0, 0.0f, 1.0f, c.flip, c.gamma1, c.gamma2);
        EXPECT_EQ(at(view, 17, 5), c.left) << c.flip << c.gamma1 << c.gamma2;
        EXPECT_EQ(at(view, 18, 5), c.right) << c.flip << c.gamma1 << c.gamma2;
    }
    // Another HDR gamma is taken up at the next view.
    MP_UI_SetHDRGammaValue(1.5f);
    MP_buildDisplayGammaTable(table.data());
    // After the table is rebuilt for 1.5, the next render must use the new gamma rather than the
    // earlier one.
    EXPECT_EQ(at(render(x, 0.0f, x, 1.0f, 0, 0.0f, 1.0f, 0, 1, 0), 17, 5), gammaWord(50000, 30000, 10000));
}

TEST_F(CompareView, SameBytesForEveryThreadCount)
{
    // Noise and a gradient in a larger 61 x 47 view exercise scaling, the background, a slanted
    // divider, the band and gamma. The one-thread result is the reference.
    m_First = testsupport::makeNoisePicture(kW, kH, 7);
    m_Second = testsupport::makeGradientPicture(kW, kH);
    m_iViewW = 61;
    m_iViewH = 47;
    MP_UI_SetIdealThreadCount(1);
    const std::vector<uint32_t> single = render(0.2f, 0.0f, 0.8f, 1.0f, 2, 0.3f, 0.7f, 0, 1, 0);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(render(0.2f, 0.0f, 0.8f, 1.0f, 2, 0.3f, 0.7f, 0, 1, 0), single) << threads;
    }
}

TEST_F(CompareView, MissingBuffersOrRowTableDrawNothing)
{
    // Each call below lacks a buffer or a height and must return 0 with the view left as it was.
    std::vector<uint32_t> view(static_cast<size_t>(kW) * kH, kUntouched);
    const std::vector<uint32_t> untouched = view;
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kW, kH, nullptr, kW, kH, m_First.data(), 0, 0, 1, 1, 0, 1,
                                              m_Second.data(), 0, 0, 0, 0),
              0);
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kW, kH, view.data(), kW, kH, nullptr, 0, 0, 1, 1, 0, 1,
                                              m_Second.data(), 0, 0, 0, 0),
              0);
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kW, kH, view.data(), kW, kH, m_First.data(), 0, 0, 1, 1, 0, 1,
                                              nullptr, 0, 0, 0, 0),
              0);
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kW, 0, view.data(), kW, kH, m_First.data(), 0, 0, 1, 1, 0, 1,
                                              m_Second.data(), 0, 0, 0, 0),
              0);
    EXPECT_EQ(view, untouched);
    // No memory for the row table.
    MP_SetScratchBufferUnavailable(true);
    int result = -1;
    EXPECT_EQ(render(0.5f, 0.0f, 0.5f, 1.0f, 0, 0.0f, 1.0f, 0, 0, 0, &result), untouched);
    EXPECT_EQ(result, 0);
}

// In this variant, the band count and a bit mask choose the marked bands. Bit 1 marks the first of
// 2 bands (the dark half) and bit 2 the second (the bright half).
TEST_F(CompareView, TheBandMaskVariantMarksItsBands)
{
    // Luminance 0 left, 65535 right: in 2 bands, the first and the second.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint16_t *p = m_First.at(x, y);
            p[0] = p[1] = p[2] = x < 18 ? 0 : 65535;
        }
    for (uint32_t mask : {1u, 2u}) {
        std::vector<uint32_t> view(static_cast<size_t>(kW) * kH, kUntouched);
        ASSERT_EQ(MP_UI_previewCompareView(kW, kH, view.data(), kW, kH, m_First.data(), 1, 0, 1, 1, m_Second.data(),
                                           0, 0, 0, 2, mask),
                  1);
        const uint32_t black = 0xFF000000u;
        const uint32_t white = 0xFFFFFFFFu;
        EXPECT_EQ(view[0], mask == 1u ? inverted(black) : black) << mask; // (0, 0) lies on the hatch
        // Pixel (20, 0) is also on the hatch, since (20 - 0) & 3 == 0, so an inverted white reads
        // 0xFF000000.
        EXPECT_EQ(view[20], mask == 2u ? inverted(white) : white) << mask;
    }
    // No bands: nothing marked.
    std::vector<uint32_t> view(static_cast<size_t>(kW) * kH, kUntouched);
    // A negative band count marks nothing, even with every mask bit set.
    ASSERT_EQ(MP_UI_previewCompareView(kW, kH, view.data(), kW, kH, m_First.data(), 1, 0, 1, 1, m_Second.data(), 0,
                                       0, 0, -3, 0xFFFFFFFFu),
              1);
    EXPECT_EQ(view[0], 0xFF000000u);
}

TEST(CompareBar, ModeZeroIsTheDimmedRampWithoutHatch)
{
    const int w = 256;
    std::vector<uint32_t> bar(w * 3, kUntouched);
    ASSERT_EQ(MP_UI_previewCompareViewBarLumMode(w, 3, bar.data(), 0, 2, 0.0f, 1.0f), 1);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < w; ++i) {
            // Mode 0 is the ramp e = i x 255 / w dimmed to (e >> 2) + 63: i = 0 gives 63, and i =
            // 255 gives e = 254 and 126.
            const uint32_t g = static_cast<uint32_t>(((i * 255 / w) >> 2) + 63);
            ASSERT_EQ(bar[static_cast<size_t>(j) * w + i], 0xFF000000u | g * 0x010101u) << i << ", " << j;
        }
    EXPECT_EQ(bar[0] & 0xFFu, 63u);
    EXPECT_EQ(bar[w - 1] & 0xFFu, 126u);
}

TEST(CompareBar, TheBandIsHatchedWithPeriodSix)
{
    const int w = 256;
    const int h = 6;
    std::vector<uint32_t> bar(static_cast<size_t>(w) * h, kUntouched);
    // Mode 2 from (int)(0.25 x 255) = 63, exclusive, to (int)(0.5 x 255) = 127.
    ASSERT_EQ(MP_UI_previewCompareViewBarLumMode(w, h, bar.data(), 2, 2, 0.25f, 0.5f), 1);
    // These columns straddle both band ends. Column 63 has e = 62 and column 64 has e = 63, both
    // outside; columns 127 and 128 have e = 126 and 127, both inside.
    for (int i : {63, 64, 100, 127, 128})
        for (int j = 0; j < h; ++j) {
            const int e = i * 255 / w;
            const bool inBand = e > 63 && e <= 127;
            const int t = (2 + j) % 6;
            const bool onHatch = t == i % 6 || t == 5 - (i + 1) % 6;
            uint32_t expected = 0xFF000000u | static_cast<uint32_t>(e) * 0x010101u;
            if (inBand && onHatch) {
                // A marked pixel blends its grey towards 176 from 80. For example, e = 99 gives
                // (17424 + 12480) >> 8 = 116.
                const uint32_t c = static_cast<uint32_t>((e * 176 + (255 - e) * 80) >> 8);
                expected = 0xFF000000u | c * 0x010101u;
            }
            ASSERT_EQ(bar[static_cast<size_t>(j) * w + i], expected) << i << ", " << j;
        }
    // A missing bar buffer or a zero width returns 0.
    EXPECT_EQ(MP_UI_previewCompareViewBarLumMode(w, h, nullptr, 2, 2, 0.0f, 1.0f), 0);
    EXPECT_EQ(MP_UI_previewCompareViewBarLumMode(0, h, bar.data(), 2, 2, 0.0f, 1.0f), 0);
}

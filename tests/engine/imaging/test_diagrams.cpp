#include "engine/imaging/diagrams.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int W = 350;
constexpr int H = 150;
constexpr uint32_t CORE = 0xFFE5E5E5u;
constexpr uint32_t RING = 0xFF191919u;

// A field buffer with guard words before and after it.
struct SGuardedField
{
    static constexpr int GUARD = 4 * W + 8;
    static constexpr int WORD = 0x7A5A5A5A;
    std::vector<int> words = std::vector<int>(static_cast<size_t>(GUARD + W * H + GUARD), WORD);

    int *field() { return words.data() + GUARD; }
    uint32_t at(int x, int y) const { return static_cast<uint32_t>(words[GUARD + y * W + x]); }
    bool guardsIntact() const
    {
        for (int i = 0; i < GUARD; ++i)
            if (words[i] != WORD || words[words.size() - 1 - i] != WORD)
                return false;
        return true;
    }
};

uint32_t Pixel(int r, int g, int b)
{
    return 0xFF000000u | static_cast<uint32_t>(r << 16 | g << 8 | b);
}

} // namespace

// The field's formula at hand-computed points: the hue stops across the top
// row, the fade towards grey 0.4 at the bottom, and the bright variant.
TEST(StyleColorField, PixelsFollowTheHueStopsAndTheFade)
{
    SGuardedField dark;
    SGuardedField bright;
    // A marker far outside leaves the whole field visible.
    EXPECT_EQ(MP_UI_paintStyleColorSelect(dark.field(), W, H, W, 0, 5.0f, 5.0f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(bright.field(), W, H, W, 1, 5.0f, 5.0f), 0x5F5F5F);
    // Column 0: stop 0 (100, 54, 54)/256. 100/256*255 = 99.6, 54/256*255 = 53.8.
    EXPECT_EQ(dark.at(0, 0), Pixel(99, 53, 53));
    // Bright: times 1.9: 189.3 and 102.2.
    EXPECT_EQ(bright.at(0, 0), Pixel(189, 102, 102));
    // Column 175: u = 3, the cyan stop (54, 100, 100).
    EXPECT_EQ(dark.at(175, 0), Pixel(53, 99, 99));
    // Row 75: half way to grey 0.4 (= 0.2 + half the stop).
    // red 0.2 + 0.5 * 100/256 = 0.3953 -> 100; green 0.2 + 0.5 * 54/256 = 0.3055 -> 77.
    EXPECT_EQ(dark.at(0, 75), Pixel(100, 77, 77));
    // Last row: t = 1/150, grey 0.4 * 149/150.
    EXPECT_EQ(dark.at(0, 149), Pixel(101, 101, 101));
    EXPECT_TRUE(dark.guardsIntact());
    EXPECT_TRUE(bright.guardsIntact());
}

// The marker is clipped to the field: corners and the far edges write
// nothing outside it, and inside it only the marker's own cells change.
TEST(StyleColorField, MarkerNearTheEdgesStaysInsideTheBuffer)
{
    SGuardedField reference;
    MP_UI_paintStyleColorSelect(reference.field(), W, H, W, 0, 5.0f, 5.0f);

    struct
    {
        float x, y;
        int mx, my; // the picked cell
    } const cases[] = {
        {0.001f, 0.001f, 0, 0},
        {0.999f, 0.999f, 349, 149},
        {0.0f, 0.0f, 0, 0},
        {0.9975f, 0.99f, 349, 148},
        {1.0f, 1.0f, 350, 150}, // outside: only the marker's corner shows
        {0.0f, 0.999f, 0, 149},
        {0.999f, 0.5f, 349, 75},
    };
    for (const auto &c : cases) {
        SGuardedField marked;
        const int picked = MP_UI_paintStyleColorSelect(marked.field(), W, H, W, 0, c.x, c.y);
        EXPECT_TRUE(marked.guardsIntact()) << c.x << ", " << c.y;
        const bool inside = c.mx < W && c.my < H;
        EXPECT_EQ(picked, inside ? static_cast<int>(reference.at(c.mx, c.my) & 0xFFFFFF) : 0x5F5F5F);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const int dx = std::abs(x - c.mx);
                const int dy = std::abs(y - c.my);
                uint32_t expected = reference.at(x, y);
                if (dx <= 3 && dy <= 3)
                    expected = (dx <= 2 && dy <= 2) ? CORE : RING;
                ASSERT_EQ(marked.at(x, y), expected) << "marker " << c.x << ", " << c.y << " at " << x << ", " << y;
            }
        }
    }
}

// The worked values of the design dialog: the start point found for a colour
// and the colour painted there.
TEST(StyleColorField, SearchFindsTheStartPointsOfTheDesignDialog)
{
    struct
    {
        int color;
        int bright;
        float x, y;
        int painted;
    } const cases[] = {
        {0x5F5F5F, 0, 0.0f, 0.85f, 0x655E5E},
        {0xBFBFBF, 1, 0.3275f, 0.96f, 0xBEC1BE},
    };
    std::vector<int> buffer(static_cast<size_t>(W) * H);
    for (const auto &c : cases) {
        float x = -1.0f;
        float y = -1.0f;
        MP_UI_getStyleColorSelectPos(400, 100, c.color, c.bright, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_EQ(MP_UI_paintStyleColorSelect(buffer.data(), W, H, W, c.bright, x, y), c.painted);
    }
}

// Round trip: a colour of the field is found again, close to itself.
TEST(StyleColorField, SearchThenPaintComesBackCloseToTheColour)
{
    std::vector<int> field(static_cast<size_t>(W) * H);
    MP_UI_paintStyleColorSelect(field.data(), W, H, W, 0, 5.0f, 5.0f);
    std::vector<int> buffer(field.size());
    for (const auto &cell : {std::pair{10, 10}, std::pair{120, 40}, std::pair{300, 100}, std::pair{200, 140}}) {
        const int color = field[static_cast<size_t>(cell.second) * W + cell.first] & 0xFFFFFF;
        float x = 0.0f;
        float y = 0.0f;
        MP_UI_getStyleColorSelectPos(400, 100, color, 0, &x, &y);
        const int found = MP_UI_paintStyleColorSelect(buffer.data(), W, H, W, 0, x, y);
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(((found >> shift) & 0xFF) - ((color >> shift) & 0xFF)), 3) << std::hex << color;
    }
}

TEST(StyleColorField, MissingBufferOrEmptyGridHasDefinedResults)
{
    std::vector<int> buffer(16, 7);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(nullptr, W, H, W, 0, 0.5f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buffer.data(), 4, 0, 4, 0, 0.5f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buffer.data(), 4, -2, 4, 0, 0.5f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buffer.data(), 0, 4, 4, 0, 0.5f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buffer.data(), 4, 4, 3, 0, 0.5f, 0.5f), 0x5F5F5F); // pitch below width
    EXPECT_EQ(buffer, std::vector<int>(16, 7)) << "nothing is painted for sizes without a field";
    // A marker position that is not a number picks nothing; the field is painted.
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buffer.data(), 4, 4, 4, 0, NAN, 0.5f), 0x5F5F5F);
    EXPECT_EQ(static_cast<uint32_t>(buffer[0]), Pixel(99, 53, 53));

    float x = -1.0f;
    float y = -1.0f;
    MP_UI_getStyleColorSelectPos(400, 0, 0x808080, 0, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    x = y = -1.0f;
    MP_UI_getStyleColorSelectPos(0, 100, 0x808080, 0, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    x = -1.0f;
    MP_UI_getStyleColorSelectPos(400, 100, 0x808080, 0, &x, nullptr);
    EXPECT_EQ(x, -1.0f);
}

// ---------------------------------------------------------------------------
// Histogram
// ---------------------------------------------------------------------------

namespace {

constexpr uint32_t BACKGROUND = 0xFF202020u;
constexpr uint32_t GRID = 0xFF606060u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;

uint32_t Grey(int g)
{
    return 0xFF000000u + static_cast<uint32_t>(g) * 0x010101u;
}

// A histogram output with its own size and guard words behind it.
struct SHistogram
{
    int bins;
    int rows;
    std::vector<uint32_t> words;

    SHistogram(int n, int h) : bins(n), rows(h), words(static_cast<size_t>(n) * h + 16, 0x5A5A5A5Au) {}
    uint32_t at(int x, int y) const { return words[static_cast<size_t>(y) * bins + x]; }
    bool guardsIntact() const
    {
        for (size_t i = static_cast<size_t>(bins) * rows; i < words.size(); ++i)
            if (words[i] != 0x5A5A5A5Au)
                return false;
        return true;
    }
    int draw(const testsupport::Picture &p, bool lum, bool red, bool green, bool blue, bool cumulative)
    {
        return MP_UI_calcHistogram(p.data(), words.data(), bins, p.width, p.height, bins, rows, lum, red, green, blue,
                                   cumulative);
    }
};

class Histogram : public ::testing::Test
{
protected:
    // Luminance weights in quarters: ilr 64, ilg 128, ilb 64.
    void SetUp() override
    {
        MP_UI_GetLuminanzConvRGB(&m_fR, &m_fG, &m_fB);
        MP_UI_SetLuminanzConvRGB(0.25f, 0.5f, 0.25f);
    }
    void TearDown() override { MP_UI_SetLuminanzConvRGB(m_fR, m_fG, m_fB); }

    float m_fR = 0.0f, m_fG = 0.0f, m_fB = 0.0f;
};

} // namespace

// 37 x 23 pure red: 10 x 6 samples; red in bin 39, green and blue in bin 0,
// luminance 16383 in bin 9. Below 50 bins nothing is smoothed; the maximum
// (60) comes from bins 1..38, i.e. from the luminance.
TEST_F(Histogram, BarsCurvesAndGridOfAPureColour)
{
    const testsupport::Picture red = testsupport::makePicture(37, 23, 65535, 0, 0);
    SHistogram h(40, 28);
    ASSERT_EQ(h.draw(red, true, true, true, true, false), 0);
    EXPECT_TRUE(h.guardsIntact());
    // Column 39: the red bar tints background rows below its top by 248.
    EXPECT_EQ(h.at(39, 0), BACKGROUND);
    for (int y = 1; y < 28; ++y)
        ASSERT_EQ(h.at(39, y), 0xFFFF2020u) << y;
    // Column 9: the luminance area in its ramp grey, under the white curve
    // coming down from row 1.
    EXPECT_EQ(h.at(9, 0), Grey(57));
    for (int y = 1; y < 28; ++y)
        ASSERT_EQ(h.at(9, y), WHITE) << y;
    // Column 0: green and blue tint by grey 0 (nothing); their curves rise in
    // column 0, blue drawn after green.
    EXPECT_EQ(h.at(0, 0), GRID);
    for (int y = 1; y < 28; ++y)
        ASSERT_EQ(h.at(0, y), 0xFF0000FFu) << y;
    // Dotted grid every fifth: rows 27, 22, ... on even columns, columns 0,
    // 8, ... on even rows.
    EXPECT_EQ(h.at(6, 22), GRID);
    EXPECT_EQ(h.at(7, 22), BACKGROUND);
    EXPECT_EQ(h.at(16, 4), GRID);
    EXPECT_EQ(h.at(16, 5), BACKGROUND);
    for (int y = 0; y < 28; ++y)
        ASSERT_EQ(h.at(5, y), BACKGROUND) << y;
}

TEST_F(Histogram, SamplesEveryWidthOver150thPixel)
{
    // 1200 x 8: every 8th pixel of every 4th row. Only the sampled pixels are
    // black, so luminance bin 39 must stay empty.
    testsupport::Picture p = testsupport::makePicture(1200, 8, 65535, 65535, 65535);
    for (int y = 0; y < 8; y += 4)
        for (int x = 0; x < 1200; x += 8)
            std::fill_n(p.at(x, y), 3, 0);
    SHistogram h(40, 28);
    ASSERT_EQ(h.draw(p, true, false, false, false, false), 0);
    for (int y = 0; y < 28; ++y) {
        ASSERT_EQ(h.at(39, y), BACKGROUND) << y;
        // 300 samples in bin 0 against a maximum of 1: the bar fills the column.
        ASSERT_EQ(h.at(0, y), Grey(0)) << y;
    }
}

TEST_F(Histogram, SmoothingSpreadsOneBinOverTheRadius)
{
    // 300 bins: r = 2. Mid grey falls into bin 150, spread over 148..152.
    const testsupport::Picture grey = testsupport::makePicture(37, 23, 32768, 32768, 32768);
    SHistogram h(300, 28);
    ASSERT_EQ(h.draw(grey, true, false, false, false, false), 0);
    EXPECT_EQ(h.at(148, 0), Grey(125));
    EXPECT_EQ(h.at(150, 0), Grey(127));
    EXPECT_EQ(h.at(150, 1), WHITE); // the flat top of the curve
    for (int y = 2; y < 28; ++y)
        ASSERT_EQ(h.at(150, y), Grey(127)) << y;
    for (int y = 1; y < 28; ++y) {
        ASSERT_EQ(h.at(147, y), WHITE) << y; // rising edge
        ASSERT_EQ(h.at(152, y), WHITE) << y; // falling edge
    }
    EXPECT_EQ(h.at(146, 27), GRID);
    EXPECT_EQ(h.at(153, 26), BACKGROUND);
}

TEST_F(Histogram, CumulativeBarsRiseToTheTop)
{
    const testsupport::Picture grey = testsupport::makePicture(37, 23, 32768, 32768, 32768);
    SHistogram h(40, 28);
    ASSERT_EQ(h.draw(grey, true, true, true, true, true), 0);
    // Every bin from 20 on holds all 60 samples: full columns of ramp grey
    // under the curves along row 1.
    EXPECT_EQ(h.at(30, 0), Grey(191));
    EXPECT_EQ(h.at(30, 1), WHITE);
    EXPECT_EQ(h.at(30, 27), Grey(191));
    EXPECT_EQ(h.at(39, 27), Grey(248));
    EXPECT_EQ(h.at(10, 27), GRID);
    EXPECT_EQ(h.at(11, 27), BACKGROUND);
}

// Below 5 rows or bins a fifth is 0: the grid keeps its first line and the
// drawing ends instead of looping for ever.
TEST_F(Histogram, NarrowAndFlatOutputsDrawTheirFirstGridLine)
{
    const testsupport::Picture grey = testsupport::makePicture(37, 23, 32768, 32768, 32768);
    SHistogram narrow(3, 28);
    ASSERT_EQ(narrow.draw(grey, true, false, false, false, false), 0);
    EXPECT_TRUE(narrow.guardsIntact());
    EXPECT_EQ(narrow.at(1, 0), Grey(85));  // the bar of bin 1
    EXPECT_EQ(narrow.at(1, 5), WHITE);     // its curve
    EXPECT_EQ(narrow.at(2, 27), GRID);     // the bottom grid row
    EXPECT_EQ(narrow.at(2, 26), BACKGROUND);
    EXPECT_EQ(narrow.at(0, 0), GRID);      // the only grid column

    SHistogram flat(40, 4);
    ASSERT_EQ(flat.draw(grey, true, false, false, false, false), 0);
    EXPECT_TRUE(flat.guardsIntact());
    EXPECT_EQ(flat.at(4, 3), GRID); // the only grid row
    EXPECT_EQ(flat.at(5, 3), BACKGROUND);
    EXPECT_EQ(flat.at(4, 2), BACKGROUND);
    EXPECT_EQ(flat.at(8, 2), GRID);
    EXPECT_EQ(flat.at(20, 0), Grey(127));
    EXPECT_EQ(flat.at(20, 3), WHITE);
}

TEST_F(Histogram, MissingBuffersAndEmptyOutputs)
{
    const testsupport::Picture grey = testsupport::makePicture(5, 5, 1, 2, 3);
    std::vector<uint32_t> out(16, 7);
    EXPECT_EQ(MP_UI_calcHistogram(nullptr, out.data(), 4, 5, 5, 4, 4, true, true, true, true, false), -2);
    EXPECT_EQ(MP_UI_calcHistogram(grey.data(), nullptr, 4, 5, 5, 4, 4, true, true, true, true, false), -2);
    EXPECT_EQ(MP_UI_calcHistogram(grey.data(), out.data(), 4, 5, 5, 0, 4, true, true, true, true, false), 0);
    EXPECT_EQ(MP_UI_calcHistogram(grey.data(), out.data(), 4, 5, 5, 4, 0, true, true, true, true, false), 0);
    EXPECT_EQ(out, std::vector<uint32_t>(16, 7));
    // A picture without pixels draws an empty diagram.
    EXPECT_EQ(MP_UI_calcHistogram(grey.data(), out.data(), 4, 0, 0, 4, 4, true, true, true, true, false), 0);
    EXPECT_EQ(out[5], BACKGROUND);
}

TEST(HistogramLine, PointsAreCappedAtTheHeightAndClipped)
{
    std::vector<uint32_t> out(10 * 3, 0);
    // Length 0: one point.
    EXPECT_EQ(MP_lineToArgbPitchBuffer(out.data(), 10, 10, 3, 1, 2, 3, 4.0f, 1.0f, 4.0f, 1.0f), 0);
    EXPECT_EQ(out[1 * 10 + 4], 0xFF010203u);
    // Length 9 along row 0, but no more points than the height (3).
    EXPECT_EQ(MP_lineToArgbPitchBuffer(out.data(), 10, 10, 3, 255, 0, 0, 0.0f, 0.0f, 9.0f, 0.0f), 0);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(out[x], x < 3 ? 0xFFFF0000u : 0u) << x;
    // Points outside are skipped.
    std::vector<uint32_t> before = out;
    EXPECT_EQ(MP_lineToArgbPitchBuffer(out.data(), 10, 10, 3, 0, 255, 0, -20.0f, -5.0f, -20.0f, 50.0f), 0);
    EXPECT_EQ(out, before);
    EXPECT_EQ(MP_lineToArgbPitchBuffer(nullptr, 10, 10, 3, 0, 255, 0, 0, 0, 1, 1), -2);
}

// Bins far above the maximum (the end zones) scale beyond any int: their bars
// fill the column and their curves stay outside.
TEST_F(Histogram, BinsFarAboveTheMaximumStayDefined)
{
    const testsupport::Picture black = testsupport::makePicture(600, 600, 0, 0, 0);
    SHistogram h(400, 3000);
    ASSERT_EQ(h.draw(black, true, true, true, true, false), 0);
    EXPECT_TRUE(h.guardsIntact());
    for (int y = 0; y < 3000; y += 97)
        ASSERT_EQ(h.at(0, y), Grey(0)) << y;
}

// ---- Curves, shapes and colour scales -----------------------------------------

namespace {

constexpr uint32_t DARK = 0xFF2E2E2Eu;
constexpr uint32_t SENTINEL = 0x5A5A5A5Au;

// An ARGB or RGB16 output of w x h with guard words behind it.
template <typename T> struct SGuarded
{
    int w;
    int h;
    int channels;
    std::vector<T> words;

    SGuarded(int width, int height, int ch = 1, T fill = static_cast<T>(SENTINEL))
        : w(width), h(height), channels(ch), words(static_cast<size_t>(width) * height * ch + 16, fill)
    {
    }
    T *data() { return words.data(); }
    T at(int x, int y, int c = 0) const { return words[(static_cast<size_t>(y) * w + x) * channels + c]; }
    bool guardsIntact(T fill = static_cast<T>(SENTINEL)) const
    {
        for (size_t i = static_cast<size_t>(w) * h * channels; i < words.size(); ++i)
            if (words[i] != fill)
                return false;
        return true;
    }
};

using SArgb = SGuarded<uint32_t>;
using SRgb16 = SGuarded<uint16_t>;

class Curves : public ::testing::Test
{
protected:
    void SetUp() override { m_iBackground = MP_UI_GetBackgroundColor(); }
    void TearDown() override { MP_UI_SetBackgroundColor(m_iBackground); }
    int m_iBackground = 0;
};

} // namespace

// The dock's 255 x 150 curve: column 0 is the curve's low end (nothing
// filled), the last column its high end (filled to the top), the middle
// filled from (int)((v - lo) / (hi - lo) x 150) rows up.
TEST_F(Curves, SigmoidFillsBelowTheCurveOverTheBackground)
{
    MP_UI_SetBackgroundColor(0x102030);
    SArgb out(255, 150);
    ASSERT_EQ(MP_UI_argb_paintHDRsigmoidCurve(out.data(), 255, 150, 255, 0.5f), 0);
    EXPECT_TRUE(out.guardsIntact());
    EXPECT_EQ(out.at(1, 1), 0xFF102030u);
    // Grid rows 149, 111, 74, 37, 0 on even pixels, columns 0, 63, 127, 190, 254 on even rows.
    EXPECT_EQ(out.at(2, 0), 0xFF808080u);
    EXPECT_EQ(out.at(3, 0), 0xFF102030u);
    EXPECT_EQ(out.at(63, 2), 0xFF808080u);
    EXPECT_EQ(out.at(63, 3), 0xFF102030u);
    EXPECT_EQ(out.at(0, 149), 0xFF808080u); // column 0: nothing filled
    for (int y = 0; y < 150; ++y)
        ASSERT_EQ(out.at(254, y), Grey(static_cast<int>(254.0f / 255.0f * 255.0f))) << y;
    // x = 0.5: k = 0.1, m = 0.871; at t = 0 the curve is 50.8 % up: 76 rows.
    EXPECT_EQ(out.at(127, 150 - 77), 0xFF102030u);
    for (int y = 150 - 76; y < 150; ++y)
        ASSERT_EQ(out.at(127, y), Grey(127)) << y;
}

// One column shows the curve's middle instead of dividing by zero.
TEST_F(Curves, SigmoidOfOneColumnAndBadSizes)
{
    MP_UI_SetBackgroundColor(0x2E2E2E);
    SArgb out(1, 10);
    ASSERT_EQ(MP_UI_argb_paintHDRsigmoidCurve(out.data(), 1, 10, 1, 0.5f), 0);
    EXPECT_TRUE(out.guardsIntact());
    EXPECT_EQ(out.at(0, 1), DARK);
    EXPECT_EQ(out.at(0, 4), 0xFF808080u);
    for (int y = 5; y < 10; ++y)
        EXPECT_EQ(out.at(0, y), Grey(0)) << y;

    SArgb untouched(4, 4);
    EXPECT_EQ(MP_UI_argb_paintHDRsigmoidCurve(nullptr, 4, 4, 4, 0.5f), -2);
    EXPECT_EQ(MP_UI_argb_paintHDRsigmoidCurve(untouched.data(), 0, 4, 4, 0.5f), 0);
    EXPECT_EQ(MP_UI_argb_paintHDRsigmoidCurve(untouched.data(), 4, -1, 4, 0.5f), 0);
    EXPECT_EQ(MP_UI_argb_paintHDRsigmoidCurve(untouched.data(), 4, 4, 3, 0.5f), 0);
    EXPECT_EQ(MP_UI_argb_paintHDRsigmoidCurve(untouched.data(), 4, 4, 4, NAN), 0);
    EXPECT_TRUE(untouched.guardsIntact());
}

// Exponent 1 on 4 x 4: the columns rise 0, 1, 2, 3 rows in the grey ramp.
TEST_F(Curves, LatitudeCurveInBothBufferKinds)
{
    SArgb argb(4, 4);
    ASSERT_EQ(MP_UI_argb_paintOptimizeLatitudeExponent(argb.data(), 4, 4, 4, 1.0f), 0);
    SRgb16 rgb(4, 4, 3, 7);
    ASSERT_EQ(MP_UI_paintOptimizeLatitudeExponent(rgb.data(), 4, 4, 4, 1.0f), 0);
    const int greys[4] = {0, 63, 127, 191};
    const uint16_t levels[4] = {0, 16383, 32767, 49151};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const bool filled = y >= 4 - x;
            EXPECT_EQ(argb.at(x, y), filled ? Grey(greys[x]) : DARK) << x << "," << y;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(rgb.at(x, y, c), filled ? levels[x] : 7) << x << "," << y; // no background
        }
    }
    EXPECT_TRUE(argb.guardsIntact());
    EXPECT_TRUE(rgb.guardsIntact(7));
    EXPECT_EQ(MP_UI_paintOptimizeLatitudeExponent(nullptr, 4, 4, 4, 1.0f), -2);
    EXPECT_EQ(MP_UI_argb_paintOptimizeLatitudeExponent(nullptr, 4, 4, 4, 1.0f), -2);
    // Hostile exponents draw something defined.
    for (float e : {-3.0f, 0.0f, NAN, 1e30f})
        EXPECT_EQ(MP_UI_argb_paintOptimizeLatitudeExponent(argb.data(), 4, 4, 4, e), 0);
    EXPECT_TRUE(argb.guardsIntact());
}

// Exponent 2 is the diamond |x| + |y| <= 1; exponent 0 the full rectangle.
TEST_F(Curves, SuperquadricShapeWithItsAxes)
{
    SArgb argb(8, 8);
    ASSERT_EQ(MP_UI_argb_paintSuperquadricKernel(argb.data(), 8, 8, 8, 2.0f), 0);
    // Row 2: u = 0.5, half width (int)(0.5 x 0.5 x 8) = 2: columns 2..5.
    EXPECT_EQ(argb.at(1, 2), DARK);
    EXPECT_EQ(argb.at(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(argb.at(5, 2), 0xFFFFFFFFu);
    EXPECT_EQ(argb.at(6, 2), DARK);
    // Row 0: no shape, but the vertical axis; row 4: the horizontal axis up
    // to column 6, and the full shape anyway.
    EXPECT_EQ(argb.at(3, 0), DARK);
    EXPECT_EQ(argb.at(4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(argb.at(7, 4), 0xFFFFFFFFu);
    EXPECT_TRUE(argb.guardsIntact());

    SRgb16 rgb(8, 8, 3, 7);
    ASSERT_EQ(MP_UI_paintSuperquadricKernel(rgb.data(), 8, 8, 8, 2.0f), 0);
    EXPECT_EQ(rgb.at(2, 2, 1), 65535);
    EXPECT_EQ(rgb.at(1, 2, 1), 7);
    EXPECT_EQ(rgb.at(4, 0, 1), 7); // no axes
    EXPECT_TRUE(rgb.guardsIntact(7));

    SArgb full(6, 4);
    ASSERT_EQ(MP_UI_argb_paintSuperquadricKernel(full.data(), 6, 4, 6, 0.0f), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(full.at(x, y), 0xFFFFFFFFu) << x << "," << y;
    for (float e : {-1.0f, NAN, 1e30f}) {
        EXPECT_EQ(MP_UI_argb_paintSuperquadricKernel(full.data(), 6, 4, 6, e), 0);
        EXPECT_EQ(MP_UI_paintSuperquadricKernel(rgb.data(), 8, 8, 8, e), 0);
    }
    EXPECT_TRUE(full.guardsIntact());
    EXPECT_TRUE(rgb.guardsIntact(7));
    EXPECT_EQ(MP_UI_argb_paintSuperquadricKernel(nullptr, 6, 4, 6, 0.0f), -2);
    EXPECT_EQ(MP_UI_paintSuperquadricKernel(nullptr, 6, 4, 6, 0.0f), -2);
}

// The disc is white in its centre and black outside; the grey disc weighs
// each disc colour, limited to white.
TEST_F(Curves, ColourDiscsFromThePositionColours)
{
    SArgb colour(64, 64);
    ASSERT_EQ(MP_UI_argb_paintColorCircle(colour.data(), 64, 64, 64), 0);
    EXPECT_EQ(colour.at(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(colour.at(0, 0), 0xFF000000u);
    float r = 0, g = 0, b = 0;
    MP_UI_PostoRGB(&r, &g, &b, 40.0f / 64.0f, 20.0f / 64.0f);
    EXPECT_EQ(colour.at(40, 20), 0xFF000000u + static_cast<uint32_t>(static_cast<int>(255 * r) * 65536 +
                                                                      static_cast<int>(255 * g) * 256 +
                                                                      static_cast<int>(255 * b)));
    EXPECT_TRUE(colour.guardsIntact());

    SArgb grey(64, 64);
    ASSERT_EQ(MP_UI_argb_paintColorCircleGreyscale(grey.data(), 64, 64, 64, 0.25f, 0.5f, 0.25f), 0);
    EXPECT_EQ(grey.at(32, 32), Grey(255));
    EXPECT_EQ(grey.at(40, 20), Grey(static_cast<int>((0.25f * r + 0.5f * g + 0.25f * b) * 255.0f)));
    ASSERT_EQ(MP_UI_argb_paintColorCircleGreyscale(grey.data(), 64, 64, 64, 2.0f, 2.0f, 2.0f), 0);
    EXPECT_EQ(grey.at(32, 32), Grey(255));
    EXPECT_TRUE(grey.guardsIntact());
    EXPECT_EQ(MP_UI_argb_paintColorCircle(nullptr, 4, 4, 4), -2);
    EXPECT_EQ(MP_UI_argb_paintColorCircleGreyscale(nullptr, 4, 4, 4, 1, 1, 1), -2);
}

namespace {

uint32_t TemperaturePixel(float kelvin, float (*edge)(float))
{
    float c[3];
    MP_UI_GetRGBFromTemperatur(&c[0], &c[1], &c[2], kelvin);
    for (float &v : c)
        v = edge(v);
    return 0xFF000000u | static_cast<uint32_t>(static_cast<int>(255 * c[0]) << 16 |
                                               static_cast<int>(255 * c[1]) << 8 | static_cast<int>(255 * c[2]));
}

float Plain(float v) { return v; }
float Inverse(float v) { return 1.0f - v; }
float Light(float v) { return (v + 0.7f) * 0.5f; }
float Dark(float v) { return (v + 0.3f) * 0.5f; }

float ScaleKelvin(int x) { return static_cast<float>(x) / 100.0f * 15500.0f + 1000.0f; }

} // namespace

// The RAW window's 100 x 30 scale from 1000 K to 16500 K: the marker line in
// the inverse colour between its edges, all rows alike; at 1.0 it sits in
// the last column and its right edges fall outside.
TEST_F(Curves, TemperatureScaleMarksThePosition)
{
    SArgb out(100, 30);
    EXPECT_FLOAT_EQ(MP_UI_paintColorTemperatur(out.data(), 100, 30, 100, 1000.0f, 16500.0f, 0.5f), 8750.0f);
    EXPECT_EQ(out.at(10, 0), TemperaturePixel(ScaleKelvin(10), Plain));
    EXPECT_EQ(out.at(48, 0), TemperaturePixel(ScaleKelvin(48), Light));
    EXPECT_EQ(out.at(49, 0), TemperaturePixel(ScaleKelvin(49), Light));
    EXPECT_EQ(out.at(50, 0), TemperaturePixel(ScaleKelvin(50), Inverse));
    EXPECT_EQ(out.at(51, 0), TemperaturePixel(ScaleKelvin(51), Dark));
    EXPECT_EQ(out.at(52, 0), TemperaturePixel(ScaleKelvin(52), Dark));
    EXPECT_EQ(out.at(53, 0), TemperaturePixel(ScaleKelvin(53), Plain));
    for (int y = 1; y < 30; ++y)
        ASSERT_EQ(out.at(50, y), out.at(50, 0)) << y;

    EXPECT_FLOAT_EQ(MP_UI_paintColorTemperatur(out.data(), 100, 30, 100, 1000.0f, 16500.0f, 1.0f), 16500.0f);
    EXPECT_EQ(out.at(99, 29), TemperaturePixel(ScaleKelvin(99), Inverse));
    EXPECT_EQ(out.at(98, 29), TemperaturePixel(ScaleKelvin(98), Light));
    EXPECT_EQ(out.at(96, 29), TemperaturePixel(ScaleKelvin(96), Plain));
    EXPECT_TRUE(out.guardsIntact());

    // Far outside and NaN positions draw a defined scale.
    for (float p : {-5.0f, 7.0f, NAN})
        MP_UI_paintColorTemperatur(out.data(), 100, 30, 100, 1000.0f, 16500.0f, p);
    EXPECT_TRUE(out.guardsIntact());
    EXPECT_EQ(MP_UI_paintColorTemperatur(nullptr, 100, 30, 100, 1000.0f, 16500.0f, 0.5f), -2.0f);
    SArgb untouched(4, 4);
    MP_UI_paintColorTemperatur(untouched.data(), 0, 4, 4, 1000.0f, 16500.0f, 0.5f);
    MP_UI_paintColorTemperatur(untouched.data(), 4, 4, 2, 1000.0f, 16500.0f, 0.5f);
    EXPECT_TRUE(untouched.guardsIntact());
    EXPECT_EQ(untouched.at(0, 0), SENTINEL);
}

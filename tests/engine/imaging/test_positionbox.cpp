#include "engine/imaging/positionbox.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace test_positionbox {

namespace {

uint32_t Grey(int v)
{
    return 0xFF000000u | static_cast<uint32_t>(v << 16 | v << 8 | v);
}

constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t GRID = 0xFFBFBFBFu;
constexpr uint32_t RING = 0xFF3F3F3Fu;

// A box with guard words after it, and the picker's 256 values.
struct SBoxRun
{
    int w, h;
    std::vector<uint32_t> words;
    std::vector<float> values = std::vector<float>(256, 0.0f);

    SBoxRun(int width, int height)
        : w(width), h(height), words(static_cast<size_t>(width * height + 64), 0x12345678u)
    {
    }
    uint32_t at(int x, int y) const { return words[static_cast<size_t>(y * w + x)]; }
    bool guardsIntact() const
    {
        for (size_t i = static_cast<size_t>(w * h); i < words.size(); ++i)
            if (words[i] != 0x12345678u)
                return false;
        return true;
    }
    enum Mode { Position, Line, Three, Spline, Colour };
    int draw(Mode mode, unsigned type = 0, bool fill = false, int fillGrey = 0)
    {
        return MP_UI_positionBox(0, 0, nullptr, w, h, words.data(), values.data(), fillGrey, fillGrey, fillGrey,
                                 fill, false, mode == Position, mode == Line, mode == Three, mode == Spline,
                                 mode == Colour, type);
    }
    int count(uint32_t word) const
    {
        int n = 0;
        for (int i = 0; i < w * h; ++i)
            n += words[static_cast<size_t>(i)] == word;
        return n;
    }
};

class PositionBox : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("/tmp/textures/", 2); }
    void SetUp() override { MP_UI_SetLuminanzConvRGB(0.25f, 0.5f, 0.25f); }
};

} // namespace

// A hue that rounds up to exactly 360 takes the colour at 0 (red side), not
// a colour past the last sextant.
TEST(ColourDisc, HueRoundingToFullTurnIsTheColourAtZero)
{
    // A hair left of the vertical axis near the top: the hue is a tiny
    // negative angle that wraps to exactly 360.
    float r = 0, g = 0, b = 0;
    MP_UI_PostoRGB(&r, &g, &b, 0.499999911f, 1.0f / 4000.0f);
    // Hue 0: (v, t, p) with t = p, a dark red; past the last sextant blue
    // would equal red instead.
    EXPECT_EQ(g, b);
    EXPECT_GT(r, 100.0f * b);
}

// The inverse mapping finds disc points back, and black gives the first
// point outside the disc that it scans.
TEST(ColourDisc, InverseMappingFindsThePoint)
{
    float x = -1, y = -1;
    MP_UI_RGBtoPos(&x, &y, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    MP_UI_RGBtoPos(&x, &y, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    float r = 0, g = 0, b = 0;
    MP_UI_PostoRGB(&r, &g, &b, 70.0f / 256.0f, 150.0f / 256.0f);
    MP_UI_RGBtoPos(&x, &y, r, g, b);
    EXPECT_NEAR(x, 70.0f / 256.0f, 1.5f / 256.0f);
    EXPECT_NEAR(y, 150.0f / 256.0f, 1.5f / 256.0f);
    MP_UI_RGBtoPos(&x, &y, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
    EXPECT_EQ(x, 0.5f); // nothing beats the start value
}

TEST_F(PositionBox, MissingOutputIsRefused)
{
    SBoxRun box(8, 8);
    EXPECT_EQ(MP_UI_positionBox(0, 0, nullptr, 8, 8, nullptr, box.values.data(), 0, 0, 0, false, false, true,
                                false, false, false, false, 0),
              -2);
    EXPECT_EQ(MP_UI_paintGradationsSpline(nullptr, 8, 8, 8, box.values.data()), -2);
}

// Position mode: grid, cross and mark; the mark stays one pixel inside at
// the border.
TEST_F(PositionBox, PositionCrossAndMark)
{
    SBoxRun box(41, 33);
    box.values[0] = 0.5f;
    box.values[1] = 0.5f;
    ASSERT_EQ(box.draw(SBoxRun::Position, 0), 0);
    EXPECT_EQ(box.at(20, 16), WHITE);  // mark centre
    EXPECT_EQ(box.at(16, 12), RING);   // mark corner
    EXPECT_EQ(box.at(20, 10), WHITE);  // cross arm
    EXPECT_EQ(box.at(0, 32), GRID);    // bottom grid row, left column
    EXPECT_EQ(box.at(1, 1), BLACK);
    EXPECT_TRUE(box.guardsIntact());

    box.values[0] = 0.0f;
    box.values[1] = 1.0f;
    ASSERT_EQ(box.draw(SBoxRun::Position, 0), 0);
    EXPECT_EQ(box.at(1, 31), WHITE);
    EXPECT_EQ(box.at(5, 27), RING);
    EXPECT_TRUE(box.guardsIntact());
}

// Type 1 draws the light-source symbol only; unknown types draw no cross.
TEST_F(PositionBox, PositionTypesLightSourceAndUnknown)
{
    SBoxRun box(41, 41);
    box.values[0] = 0.5f;
    box.values[1] = 0.5f;
    ASSERT_EQ(box.draw(SBoxRun::Position, 1), 0);
    EXPECT_EQ(box.count(WHITE), 0);
    EXPECT_GT(box.count(0xFFFFFF00u), 10);
    ASSERT_EQ(box.draw(SBoxRun::Position, 7), 0);
    EXPECT_EQ(box.count(WHITE), 0);
    EXPECT_EQ(box.count(0xFFFFFF00u), 0);
    ASSERT_EQ(box.draw(SBoxRun::Position, 3), 0);
    EXPECT_EQ(box.at(0, 20), Grey(0xCB));   // horizon across the whole box
    EXPECT_EQ(box.at(40, 21), Grey(0xCB));
    EXPECT_TRUE(box.guardsIntact());
}

// Two coincident line points draw their marks and no line; NaN positions and
// tiny boxes write nothing outside the buffer.
TEST_F(PositionBox, LineCoincidentPointsAndBadValues)
{
    SBoxRun box(40, 30);
    box.values[0] = box.values[2] = 0.5f;
    box.values[1] = box.values[3] = 0.5f;
    ASSERT_EQ(box.draw(SBoxRun::Line), 0);
    EXPECT_EQ(box.count(Grey(0xCB)), 0);
    EXPECT_EQ(box.at(20, 15), WHITE);
    box.values[2] = 0.7f;
    ASSERT_EQ(box.draw(SBoxRun::Line), 0);
    EXPECT_EQ(box.at(0, 15), Grey(0xCB)); // run past both ends
    EXPECT_EQ(box.at(37, 15), Grey(0xCB));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float &v : box.values)
        v = nan;
    for (auto mode : {SBoxRun::Position, SBoxRun::Line, SBoxRun::Three, SBoxRun::Spline, SBoxRun::Colour})
        EXPECT_EQ(box.draw(mode, 3), 0);
    EXPECT_TRUE(box.guardsIntact());
    SBoxRun tiny(1, 1);
    for (auto mode : {SBoxRun::Position, SBoxRun::Line, SBoxRun::Three, SBoxRun::Spline, SBoxRun::Colour})
        EXPECT_EQ(tiny.draw(mode, 0), 0);
    EXPECT_TRUE(tiny.guardsIntact());
}

// With a plain fill and an identity curve the spline mode shows the fill's
// luminance at half brightness; values below 0 and above 1 are drawn in
// blue at the bottom and red-orange at the top.
TEST_F(PositionBox, SplineGreyAndOutOfRangeCurve)
{
    SBoxRun box(50, 40);
    for (int k = 0; k < 6; ++k) {
        box.values[2 * k] = static_cast<float>(k) / 5.0f;
        box.values[2 * k + 1] = static_cast<float>(k) / 5.0f;
    }
    ASSERT_EQ(box.draw(SBoxRun::Spline, 0, true, 0x8000), 0);
    // index (16384 * 0x8000) >> 22 = 128; curve 128/255; grey (int)(0.50196 * 32767) = 16448 -> 0x40.
    EXPECT_EQ(box.at(25, 3), Grey(0x40));

    for (int k = 0; k < 6; ++k)
        box.values[2 * k + 1] = -0.5f;
    ASSERT_EQ(box.draw(SBoxRun::Spline), 0);
    EXPECT_EQ(box.at(25, 39), 0xFF3E3ECBu);
    for (int k = 0; k < 6; ++k)
        box.values[2 * k + 1] = 1.5f;
    ASSERT_EQ(box.draw(SBoxRun::Spline), 0);
    EXPECT_EQ(box.at(25, 0), 0xFFCB553Eu);
}

// Colour mode: the disc, the swatch triangles in the corners and the cross.
TEST_F(PositionBox, ColourDiscAndSwatches)
{
    SBoxRun box(80, 80);
    box.values[0] = 0.25f;
    box.values[1] = 0.5f;
    box.values[2] = 1.0f;
    box.values[3] = 0.0f;
    box.values[4] = 0.5f;
    ASSERT_EQ(box.draw(SBoxRun::Colour), 0);
    const uint32_t swatch = 0xFFFF007Fu;
    EXPECT_EQ(box.at(0, 0), swatch);
    EXPECT_EQ(box.at(79, 79), swatch);
    EXPECT_EQ(box.at(15, 15), swatch);
    EXPECT_NE(box.at(16, 15), swatch);
    EXPECT_EQ(box.at(40, 40), WHITE); // disc centre
    EXPECT_EQ(box.at(20, 40), WHITE); // mark
    EXPECT_TRUE(box.guardsIntact());
}

// The grid stays inside the buffer for any cell count.
TEST(BoxGrid, CellCountsAtTheEdges)
{
    std::vector<uint16_t> buffer(10 * 6 * 3 + 30, 7);
    for (int n : {-3, 0, 1, 4, 100})
        MP_UI_paintGrid(buffer.data(), 10, 6, 10, n);
    for (size_t i = 10 * 6 * 3; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 7);
    EXPECT_EQ(buffer[(5 * 10 + 0) * 3], MP_BOX_GRID);
}

} // namespace test_positionbox

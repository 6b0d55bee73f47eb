#include "engine/MP_calc.h"
#include "engine/analysis/brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kSize = 41;
constexpr int kCentre = 20;

struct Mask
{
    int w = kSize;
    int h = kSize;
    std::vector<int16_t> v;
    explicit Mask(int16_t fill = 0, int width = kSize, int height = kSize)
        : w(width), h(height), v((size_t)width * height, fill) {}
    int16_t &at(int x, int y) { return v[(size_t)y * w + x]; }
};

// Brush type and painter panorama mode back to their start values.
class Brush : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MP_UI_SetBrushTypeMode(0);
        MP_UI_SetPainterPanoramaMode(0);
        MP_BrushFreeCursor();
    }
};

TEST_F(Brush, ParaboloidStrokeWorkedValues)
{
    Mask m;
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), kCentre + 0.7f, kCentre + 0.2f, 10.0f, 1.0f);
    EXPECT_EQ(m.at(kCentre, kCentre), 32767);
    EXPECT_EQ(m.at(kCentre + 5, kCentre), 24575);
    EXPECT_EQ(m.at(kCentre - 7, kCentre + 7), 655);
    EXPECT_EQ(m.at(kCentre + 10, kCentre), 0);
    EXPECT_EQ(m.at(kCentre, kCentre - 10), 0);
    EXPECT_EQ(m.at(kCentre + 8, kCentre + 7), 0); // outside the disc

    // Saturation at +-32767, never -32768.
    Mask high(30000);
    MP_UI_BrushPaint(high.w, high.h, high.v.data(), kCentre, kCentre, 10.0f, 1.0f);
    EXPECT_EQ(high.at(kCentre, kCentre), 32767);
    Mask low(-30000);
    MP_UI_BrushPaint(low.w, low.h, low.v.data(), kCentre, kCentre, 10.0f, -1.0f);
    EXPECT_EQ(low.at(kCentre, kCentre), -32767);
    Mask lowered;
    MP_UI_BrushPaint(lowered.w, lowered.h, lowered.v.data(), kCentre, kCentre, 10.0f, -1.0f);
    EXPECT_EQ(lowered.at(kCentre, kCentre), -32767);

    // A radius below 1 covers the centre only, where the paraboloid is 0.
    Mask tiny;
    MP_UI_BrushPaint(tiny.w, tiny.h, tiny.v.data(), kCentre, kCentre, 0.6f, 1.0f);
    EXPECT_EQ(tiny.v, Mask().v);
    MP_UI_SetBrushTypeMode(2);
    MP_UI_BrushPaint(tiny.w, tiny.h, tiny.v.data(), kCentre, kCentre, 0.6f, 1.0f);
    EXPECT_EQ(tiny.at(kCentre, kCentre), 8191);
    EXPECT_EQ(tiny.at(kCentre + 1, kCentre), 0);
}

TEST_F(Brush, ProfilesOfTheGradedTypes)
{
    const struct { int type; int dx; int dy; int expected; } cases[] = {
        {1, 4, 0, 16383},  // (1 - 4/8) x 32767
        {1, 4, -8, 0},     // the square's rim
        {3, 4, 3, 2047},   // (1 - 7/8) x 0.5 x 32767
        {3, 4, 4, 0},      // outside the diamond
        {4, 0, 2, 16383},  // max(|dx|, 2|dy|) = 4
        {4, 0, 5, 0},      // beyond r / 2
        {5, 2, 0, 16383},
        {8, 0, 1, 0},      // 8 |dy| = 8: the end of the bar's profile
        {9, 0, 4, 16383},
        {6, 0, -4, 8191},  // apex of the upward triangle
        {7, 0, -4, 8191},
        {7, 0, 4, 0},      // the lines end before yi + q
        {10, 0, 0, 0},     // unknown type
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.dx << "," << c.dy);
        MP_UI_SetBrushTypeMode(c.type);
        Mask m;
        MP_UI_BrushPaint(m.w, m.h, m.v.data(), kCentre, kCentre, 8.0f, 1.0f);
        EXPECT_EQ(m.at(kCentre + c.dx, kCentre + c.dy), c.expected);
    }
}

TEST_F(Brush, ShapesReset)
{
    int disc = 0;
    for (int dy = -8; dy <= 8; ++dy)
        disc += 2 * (int)std::sqrt((float)(64 - dy * dy)) + 1;
    // Pixels a reset of radius 8 clears: the diamond leaves out its last line
    // and column (which lie outside it anyway), the others are inclusive.
    const int expected[] = {disc, 289, 289, 113, 153, 153, 64, 80, 51, 51, 0};
    for (int type = 0; type <= 10; ++type) {
        SCOPED_TRACE(type);
        MP_UI_SetBrushTypeMode(type);
        Mask m(1000);
        MP_UI_BrushFlat(m.w, m.h, m.v.data(), kCentre, kCentre, 8.0f);
        int cleared = 0;
        for (int16_t v : m.v)
            cleared += v == 0 ? 1 : 0;
        EXPECT_EQ(cleared, expected[type]);
    }
    // Clipped at the mask's corner.
    MP_UI_SetBrushTypeMode(2);
    Mask m(1000);
    MP_UI_BrushFlat(m.w, m.h, m.v.data(), 1.0f, 1.0f, 3.0f);
    EXPECT_EQ(m.at(0, 0), 0);
    EXPECT_EQ(m.at(4, 4), 0);
    EXPECT_EQ(m.at(5, 0), 1000);
}

TEST_F(Brush, SmoothingBlendsTowardTheBlurredMask)
{
    // A constant mask stays as it is, but for the blur's rounding down.
    Mask flat(12000);
    MP_UI_BrushSmooth(flat.w, flat.h, flat.v.data(), kCentre, kCentre, 10.0f);
    for (int16_t v : flat.v)
        ASSERT_TRUE(v >= 11990 && v <= 12000) << v;
    EXPECT_EQ(flat.at(kCentre + 11, kCentre), 12000);

    // A step between -20000 and 20000 at the centre column: the centre takes
    // the blurred value (F = 1 for the paraboloid), near 0.
    Mask step(20000);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kCentre; ++x)
            step.at(x, y) = -20000;
    Mask s = step;
    MP_UI_BrushSmooth(s.w, s.h, s.v.data(), kCentre, kCentre, 10.0f);
    EXPECT_GT(s.at(kCentre, kCentre), 0);
    EXPECT_LT(s.at(kCentre, kCentre), 2000);

    // The flat square (F = 0.5) leaves its last line and column out.
    MP_UI_SetBrushTypeMode(2);
    s = step;
    MP_UI_BrushSmooth(s.w, s.h, s.v.data(), kCentre, kCentre, 4.0f);
    EXPECT_LT(s.at(kCentre + 3, kCentre), 20000);
    EXPECT_EQ(s.at(kCentre + 4, kCentre), 20000);
    EXPECT_EQ(s.at(kCentre, kCentre + 4), 20000);
    EXPECT_GT(s.at(kCentre - 4, kCentre - 4), -20000);

    // The patch wraps across the sides only in the painter's panorama mode.
    Mask seam(0, 100, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 80; x < 100; ++x)
            seam.at(x, y) = 30000;
    Mask clamped = seam;
    MP_UI_BrushSmooth(clamped.w, clamped.h, clamped.v.data(), 2.0f, 15.0f, 4.0f);
    EXPECT_EQ(clamped.at(0, 15), 0);
    MP_UI_SetPainterPanoramaMode(1);
    Mask wrapped = seam;
    MP_UI_BrushSmooth(wrapped.w, wrapped.h, wrapped.v.data(), 2.0f, 15.0f, 4.0f);
    EXPECT_GT(wrapped.at(0, 15), 0);
}

TEST_F(Brush, BadStrokesChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mask m(500);
    const std::vector<int16_t> before = m.v;
    MP_UI_BrushPaint(m.w, m.h, nullptr, 5, 5, 3, 1);
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), nan, 5, 3, 1);
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), 5, 5, nan, 1);
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), 5, 5, 3, nan);
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), 5, 5, 1.0e30f, 1);
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), 1.0e30f, 5, 3, 1);
    MP_UI_BrushPaint(m.w, m.h, m.v.data(), 500, 500, 10, 1); // wholly outside
    MP_UI_BrushSmooth(m.w, m.h, m.v.data(), 5, nan, 3);
    MP_UI_BrushSmooth(m.w, m.h, nullptr, 5, 5, 3);
    MP_UI_BrushFlat(m.w, m.h, m.v.data(), 5, 5, -4);
    EXPECT_EQ(m.v, before);
}

TEST_F(Brush, CursorOfTheParaboloidAndThePyramid)
{
    const uint32_t colour = 0x00204060;
    MP_UI_BrushGenerateToBuffer(129, 129, 0x20, 0x40, 0x60);
    ASSERT_NE(MP_Brush_buffer, nullptr);
    auto alpha = [](int k, int i) { return MP_Brush_buffer[i * 129 + k] >> 24; };
    EXPECT_EQ(alpha(64, 64), 31u);
    EXPECT_EQ(alpha(32, 32), 15u);
    EXPECT_EQ(alpha(1, 64), 1u);
    EXPECT_EQ(MP_Brush_buffer[64 * 129 + 64] & 0xFFFFFF, colour);
    EXPECT_EQ(MP_Brush_buffer[64 * 129 + 0], 0u);
    EXPECT_EQ(MP_Brush_buffer[0], 0u);
    EXPECT_EQ(MP_Brush_buffer[129 * 129 - 1], 0u);

    // Same key: the bitmap is left as it is.
    uint32_t *kept = MP_Brush_buffer;
    MP_Brush_buffer[5] = 0x12345678;
    MP_UI_BrushGenerateToBuffer(129, 129, 0x20, 0x40, 0x60);
    EXPECT_EQ(MP_Brush_buffer, kept);
    EXPECT_EQ(MP_Brush_buffer[5], 0x12345678u);

    MP_UI_SetBrushTypeMode(1);
    MP_UI_BrushGenerateToBuffer(129, 129, 0x20, 0x40, 0x60);
    EXPECT_EQ(MP_Brush_type, 1);
    EXPECT_EQ(alpha(64, 64), 32u);
    EXPECT_EQ(alpha(32, 64), 16u);
    EXPECT_EQ(MP_Brush_buffer[64 * 129 + 0], colour); // alpha 0 at the border

    // A cursor not square keeps the pyramid's alpha at 0 beyond its half width.
    MP_UI_BrushGenerateToBuffer(9, 31, 1, 2, 3);
    ASSERT_NE(MP_Brush_buffer, nullptr);
    EXPECT_EQ(MP_Brush_buffer[0] >> 24, 0u);

    // Below 2 pixels no cursor is drawn.
    MP_UI_BrushGenerateToBuffer(1, 129, 1, 2, 3);
    EXPECT_EQ(MP_Brush_buffer, nullptr);

    // The engine release frees the cursor.
    MP_UI_BrushGenerateToBuffer(16, 16, 1, 2, 3);
    ASSERT_NE(MP_Brush_buffer, nullptr);
    MP_UI_Release();
    EXPECT_EQ(MP_Brush_buffer, nullptr);
}

} // namespace

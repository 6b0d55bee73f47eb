#include "engine/imaging/diagrams.h"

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

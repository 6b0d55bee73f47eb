// Texture thumbnails: the texture fitted into the thumbnail between margins
// of the background colour, drawn by type in row bands on the task pool.

#include "engine/imaging/previews.h"

#include "engine/MP_calc.h"
#include "tests/engine/test_engine_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace test_textureview {

namespace {

constexpr uint32_t GUARD = 0x12345678u;
constexpr int SLOT = 200;
constexpr uint32_t BACKGROUND = 0xFF2E3F4Au;

uint32_t grey(uint32_t g)
{
    return 0xFF000000u | g << 16 | g << 8 | g;
}

// Thread counts restored; the texture table and background colour as found.
class TextureView : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        enginetest::ThreadsRestoredTest::SetUp();
        m_iBackground = MP_UI_GetBackgroundColor();
        MP_UI_SetBackgroundColor(0x2E3F4A);
    }
    void TearDown() override
    {
        MP_UI_SetBackgroundColor(m_iBackground);
        MP_UI_AllocTextureData(SLOT, 0, 0, 6, 0); // empties the slot
        enginetest::ThreadsRestoredTest::TearDown();
    }
    // A texture of w x h in SLOT whose pixel (x, y) is pixel(x, y).
    static void makeTexture(int w, int h, int type, const std::function<void(int, int, uint16_t *)> &pixel)
    {
        MP_UI_AllocTextureData(SLOT, w, h, 6, type);
        uint16_t *p = MP_UI_GetTexturePointer(SLOT);
        ASSERT_NE(p, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixel(x, y, p + (static_cast<size_t>(y) * w + x) * 3);
    }
    static void constant(int w, int h, int type, uint16_t r, uint16_t g, uint16_t b)
    {
        makeTexture(w, h, type, [=](int, int, uint16_t *p) {
            p[0] = r;
            p[1] = g;
            p[2] = b;
        });
    }

private:
    int m_iBackground = 0;
};

} // namespace

// A wide texture fills the width between background bands above and below;
// a tall one fills the height between background columns.
TEST_F(TextureView, FitsInItsProportionsBetweenBackgroundMargins)
{
    struct Case
    {
        int tw, th;
        int left, right, top, bottom;
    };
    // 40 x 10 into 20 x 20: fw = 80 > 20, fh = 5, top (20 - 5) / 2 = 7.
    // 10 x 40: fw = 5, left 7. 21 x 21: the whole square.
    const Case cases[] = {{40, 10, 0, 20, 7, 12}, {10, 40, 7, 12, 0, 20}, {21, 21, 0, 20, 0, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tw << " x " << c.th);
        constant(c.tw, c.th, 3, 0x8000, 0x8000, 0);
        std::vector<uint32_t> out(20 * 20, GUARD);
        ASSERT_EQ(MP_UI_previewTextureView(20, 20, out.data(), SLOT), 1);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(out[y * 20 + x], inside ? grey(0x80) : BACKGROUND) << x << ", " << y;
            }
    }
}

// The word of each type; a type outside 0..3 leaves the inner rectangle as
// the buffer held it and still draws the margins.
TEST_F(TextureView, TypesMapTheirChannels)
{
    struct Case
    {
        int type;
        uint16_t r, g, b;
        uint32_t word;
    };
    const Case cases[] = {
        {0, 0x1111, 0x1234, 0x9999, grey(0x12)},       // bilinear green
        {1, 0x1234, 0x5678, 0x9ABC, 0xFF12569Au},      // nearest colour
        {2, 0, 65535, 0, 0xFF3FBF3Fu},                 // 0 -> 63, 65535 -> 191
        {2, 32768, 1, 65534, 0xFF7F40BFu},             // (c + 32767) >> 9
        {3, 0x6000, 0x4000, 0xFFFF, grey(0x50)},       // (R + G) >> 9
        {7, 0xFFFF, 0xFFFF, 0xFFFF, GUARD},            // kept
        {-1, 0xFFFF, 0xFFFF, 0xFFFF, GUARD},           // kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        constant(8, 4, c.type, c.r, c.g, c.b);
        std::vector<uint32_t> out(16 * 16, GUARD);
        ASSERT_EQ(MP_UI_previewTextureView(16, 16, out.data(), SLOT), 1);
        EXPECT_EQ(out[8 * 16 + 5], c.word);
        EXPECT_EQ(out[0], BACKGROUND); // rows 0..3 are margin: 8 x 4 fits as 16 x 8
        EXPECT_EQ(out[15 * 16 + 15], BACKGROUND);
    }
}

// The key colour of an overlay texture shows as a checkerboard of 8-pixel
// squares counted from the thumbnail's origin; other colours stay.
TEST_F(TextureView, KeyColourBecomesACheckerboard)
{
    makeTexture(32, 32, 1, [](int x, int, uint16_t *p) {
        const bool key = x < 16;
        p[0] = key ? 65280 : 65279;
        p[1] = 0;
        p[2] = 65535;
    });
    std::vector<uint32_t> out(32 * 32, GUARD);
    ASSERT_EQ(MP_UI_previewTextureView(32, 32, out.data(), SLOT), 1);
    EXPECT_EQ(out[0 * 32 + 0], grey(0x2F));
    EXPECT_EQ(out[0 * 32 + 8], grey(0x4F));
    EXPECT_EQ(out[8 * 32 + 0], grey(0x4F));
    EXPECT_EQ(out[9 * 32 + 9], grey(0x2F));
    EXPECT_EQ(out[3 * 32 + 20], 0xFFFE00FFu); // R 65279 is no key colour
}

// Nothing is drawn without an output, without a texture in the slot, for a
// slot outside the table or for an empty size.
TEST_F(TextureView, MissingTextureOrOutputDrawsNothing)
{
    MP_UI_AllocTextureData(SLOT, 0, 0, 6, 0);
    std::vector<uint32_t> out(9, GUARD);
    EXPECT_EQ(MP_UI_previewTextureView(3, 3, out.data(), SLOT), 0);
    EXPECT_EQ(MP_UI_previewTextureView(3, 3, out.data(), -1), 0);
    EXPECT_EQ(MP_UI_previewTextureView(3, 3, out.data(), 100000), 0);
    constant(4, 4, 0, 1, 2, 3);
    EXPECT_EQ(MP_UI_previewTextureView(3, 3, nullptr, SLOT), 0);
    EXPECT_EQ(MP_UI_previewTextureView(0, 3, out.data(), SLOT), 0);
    EXPECT_EQ(MP_UI_previewTextureView(3, -2, out.data(), SLOT), 0);
    EXPECT_EQ(out, std::vector<uint32_t>(9, GUARD));
}

// The bands give the same bytes for every thread count.
TEST_F(TextureView, SameBytesForEveryThreadCount)
{
    for (int type = 0; type <= 3; ++type) {
        makeTexture(53, 29, type, [](int x, int y, uint16_t *p) {
            p[0] = static_cast<uint16_t>(x * 1237 + y * 17);
            p[1] = static_cast<uint16_t>(y * 2111 + x * 7);
            p[2] = static_cast<uint16_t>((x * y * 331) & 0xFFFF);
        });
        std::vector<uint32_t> reference;
        for (int threads : {1, 2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            std::vector<uint32_t> out(37 * 23, GUARD);
            ASSERT_EQ(MP_UI_previewTextureView(37, 23, out.data(), SLOT), 1);
            if (reference.empty())
                reference = out;
            EXPECT_EQ(out, reference) << "type " << type << ", " << threads << " threads";
        }
        for (uint32_t word : reference)
            ASSERT_NE(word, GUARD);
    }
}

} // namespace test_textureview

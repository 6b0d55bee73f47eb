// The geometry painter's view and the radar's split comparison: the fit and
// the background, the picture plain, darkened or under the mask's veil, the
// same bytes for every thread count, a set count beyond the row, and what
// the radar renderers refuse.

#include "engine/MP_calc.h"
#include "engine/imaging/compareview.h"
#include "engine/imaging/geometryview.h"
#include "engine/imaging/radarview.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_geometryview {

namespace {

constexpr uint32_t kUntouched = 0x12345678u;
constexpr uint16_t kR = 50000;
constexpr uint16_t kG = 30000;
constexpr uint16_t kB = 10000;

uint32_t word(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Every channel of the uniform picture through f.
template <class F>
uint32_t each(F f)
{
    return word(f(kR), f(kG), f(kB));
}

class GeometryView : public enginetest::ThreadsRestoredTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetBackgroundColor(0x2E2E2E);
        ThreadsRestoredTest::TearDown();
    }
    std::vector<uint32_t> Render(int vw, int vh, const testsupport::Picture &picture, const float *sets, int count,
                                 float intensity = 0.5f, int *result = nullptr)
    {
        std::vector<uint32_t> view(static_cast<size_t>(vw) * vh, kUntouched);
        const int r = MP_UI_previewGeometryViewGeometries(vw, vh, view.data(), picture.width, picture.height,
                                                          picture.data(), intensity, sets, count);
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, 1);
        return view;
    }
    // One additive set of intensity 1 and sharpness 1 in the middle, half
    // sizes a quarter of the picture.
    static std::vector<float> OneAdditiveSet()
    {
        std::vector<float> sets(256, 0.0f);
        const float set[8] = {1.0f, 0.25f, 0.25f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};
        std::copy(set, set + 8, sets.begin());
        return sets;
    }
    testsupport::Picture m_Uniform = testsupport::makePicture(24, 16, kR, kG, kB);
};

} // namespace

TEST_F(GeometryView, ThePictureIsFittedWithTheBackgroundAround)
{
    MP_UI_SetBackgroundColor(0x123456);
    // The view's aspect: the picture fills it.
    const std::vector<uint32_t> filled = Render(48, 32, m_Uniform, nullptr, 0);
    for (uint32_t v : filled)
        ASSERT_EQ(v, each([](uint32_t c) { return c >> 8; }));
    // Relatively wider: full width, centred with (40 - 16) / 2 background rows above.
    const std::vector<uint32_t> wide = Render(24, 40, m_Uniform, nullptr, 0);
    EXPECT_EQ(wide[11 * 24], 0xFF123456u);
    EXPECT_EQ(wide[12 * 24], each([](uint32_t c) { return c >> 8; }));
    EXPECT_EQ(wide[27 * 24 + 23], each([](uint32_t c) { return c >> 8; }));
    EXPECT_EQ(wide[28 * 24], 0xFF123456u);
}

TEST_F(GeometryView, SetsDarkenThePictureAndLiftItWhereTheOperatorActs)
{
    const std::vector<float> zeros(256, 0.0f);
    const uint32_t quarter = each([](uint32_t c) { return c >> 10; });
    const struct
    {
        const char *name;
        const float *sets;
        int count;
        uint32_t expected;
    } cases[] = {
        {"no sets, count 256", nullptr, 256, each([](uint32_t c) { return c >> 8; })},
        {"all-zero sets", zeros.data(), 256, quarter},
        {"sets with count 0", zeros.data(), 0, quarter},
    };
    for (const auto &c : cases) {
        const std::vector<uint32_t> view = Render(48, 32, m_Uniform, c.sets, c.count);
        for (uint32_t v : view)
            ASSERT_EQ(v, c.expected) << c.name;
    }

    // The veil: (opacity x 65535 + c) / 1024 inside the set, c / 1024 outside.
    const std::vector<float> one = OneAdditiveSet();
    const std::vector<uint32_t> view = Render(48, 32, m_Uniform, one.data(), 256);
    EXPECT_EQ(view[16 * 48 + 24], each([](uint32_t c) { return (65535 + c) >> 10; }));
    EXPECT_EQ(view[0], quarter);
    EXPECT_EQ(view[31 * 48 + 47], quarter);
    // Never brighter than half white while the mask is shown.
    for (uint32_t v : view)
        for (int shift : {0, 8, 16})
            ASSERT_LE((v >> shift) & 0xFFu, 127u);
    // Intensity 0 shows the picture at half its brightness and no veil.
    const std::vector<uint32_t> bare = Render(48, 32, m_Uniform, one.data(), 256, 0.0f);
    EXPECT_EQ(bare[16 * 48 + 24], each([](uint32_t c) { return c >> 9; }));
}

TEST_F(GeometryView, ASubtractiveSetCutsTheVeilAndTheCountStopsAtTheRow)
{
    // A row of 256 floats announced as 1000: reading past it is a fault the
    // address checker reports.
    std::vector<float> block(256, 0.0f);
    const float set[8] = {2.0f, 0.25f, 0.25f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};
    std::copy(set, set + 8, block.begin());
    const std::vector<uint32_t> counted = Render(48, 32, m_Uniform, block.data(), 1000);
    const std::vector<uint32_t> row = Render(48, 32, m_Uniform, block.data(), 256);
    EXPECT_EQ(counted, row);
    // Only subtractive sets: the operator acts everywhere but inside the shape.
    EXPECT_EQ(row[0], each([](uint32_t c) { return (65535 + c) >> 10; }));
    EXPECT_EQ(row[16 * 48 + 24], each([](uint32_t c) { return c >> 10; }));
}

TEST_F(GeometryView, EveryThreadCountGivesTheSameBytes)
{
    const testsupport::Picture picture = testsupport::makeGradientPicture(37, 23);
    std::vector<float> sets = OneAdditiveSet();
    const float second[8] = {2.0f, 0.1f, 0.3f, 0.2f, 0.9f, 0.7f, 0.3f, 0.6f};
    std::copy(second, second + 8, sets.begin() + 8);
    std::vector<uint32_t> first;
    for (int threads : {1, 2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        const std::vector<uint32_t> view = Render(53, 41, picture, sets.data(), 256);
        if (first.empty())
            first = view;
        else
            EXPECT_EQ(view, first) << threads << " threads";
    }
}

TEST_F(GeometryView, MissingBuffersDrawNothing)
{
    std::vector<uint32_t> view(48 * 32, kUntouched);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(48, 32, nullptr, 24, 16, m_Uniform.data(), 0.5f, nullptr, 0), 0);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(48, 32, view.data(), 24, 16, nullptr, 0.5f, nullptr, 0), 0);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(48, 32, view.data(), 0, 16, m_Uniform.data(), 0.5f, nullptr, 0), 0);
    for (uint32_t v : view)
        ASSERT_EQ(v, kUntouched);
}

TEST_F(GeometryView, TheFloatFitMatchesTheWholePixelFit)
{
    const struct
    {
        int vw, vh, w, h;
    } cases[] = {{48, 32, 24, 16}, {24, 40, 24, 16}, {300, 100, 37, 23}, {37, 200, 500, 7}};
    for (const auto &c : cases) {
        float l = 0, t = 0, r = 0, b = 0, il = 0, it = 0, ir = 0, ib = 0;
        EXPECT_EQ(MP_UI_previewGeometryViewCalcValues(c.vw, c.vh, c.w, c.h, &l, &t, &r, &b), 1);
        MP_UI_previewCompareViewCalcValues(c.vw, c.vh, c.w, c.h, &il, &it, &ir, &ib);
        EXPECT_NEAR(l, il, 1.0f / c.vw) << c.vw << "x" << c.vh;
        EXPECT_NEAR(r, ir, 1.0f / c.vw);
        EXPECT_NEAR(t, it, 1.0f / c.vh);
        EXPECT_NEAR(b, ib, 1.0f / c.vh);
    }
    float top = -1.0f;
    EXPECT_EQ(MP_UI_previewGeometryViewCalcValues(24, 40, 24, 16, nullptr, &top, nullptr, nullptr), 1);
    EXPECT_FLOAT_EQ(top, 0.3f);
    EXPECT_EQ(MP_UI_previewGeometryViewCalcValues(0, 40, 24, 16, nullptr, &top, nullptr, nullptr), 1);
    EXPECT_EQ(top, 0.0f);
}

// ---- the radar's comparison -------------------------------------------------------------------

TEST(RadarCompare, ClearFillsTheBackgroundWithTheDivider)
{
    MP_UI_SetBackgroundColor(0x204060);
    MP_UI_SetLineColor(0x80C0E0);
    std::vector<uint32_t> view(9 * 4 + 3, kUntouched); // stride 9 for a width of 7
    EXPECT_EQ(MP_UI_argb_clearRadarCompare(nullptr, 7, 4, 9), -2);
    EXPECT_EQ(MP_UI_argb_clearRadarCompare(view.data(), 7, 4, 9), 0);
    const uint32_t line = static_cast<uint32_t>(MP_UI_GetLineColor(2));
    const uint32_t divider = 0xFF000000u | (((0x204060u & 0xFEFEFEu) >> 1) + ((line & 0xFEFEFEu) >> 1));
    EXPECT_EQ(view[0], 0xFF204060u);
    EXPECT_EQ(view[3], divider);
    EXPECT_EQ(view[9 + 6], 0xFF204060u);
    EXPECT_EQ(view[7], kUntouched) << "beyond the width";
    MP_UI_SetBackgroundColor(0x2E2E2E);
}

TEST(RadarCompare, PaintSplitsOneWindowAndRefusesSmallPictures)
{
    testsupport::Picture first = testsupport::makePicture(20, 10, 40000, 20000, 8000);
    testsupport::Picture second = testsupport::makePicture(20, 10, 10000, 20000, 60000);
    // A marker at the picture's last column, inside the window that the
    // clamped centre shows.
    second.at(19, 5)[0] = 65535;
    std::vector<uint32_t> view(8 * 6, kUntouched);
    EXPECT_EQ(MP_UI_argb_paintRadarCompare(nullptr, 8, 6, 8, 20, 10, 0.5f, 0.5f, first.data(), second.data(), 0), -2);
    EXPECT_EQ(MP_UI_argb_paintRadarCompare(view.data(), 8, 6, 8, 20, 10, 0.5f, 0.5f, nullptr, second.data(), 0), -2);
    EXPECT_EQ(MP_UI_argb_paintRadarCompare(view.data(), 8, 6, 8, 7, 10, 0.5f, 0.5f, first.data(), second.data(), 0),
              -3);
    for (uint32_t v : view)
        ASSERT_EQ(v, kUntouched);

    // Centre x 2 lies far right: the window ends at the picture's last column.
    EXPECT_EQ(MP_UI_argb_paintRadarCompare(view.data(), 8, 6, 8, 20, 10, 2.0f, 0.5f, first.data(), second.data(), 0),
              0);
    const uint32_t a = word(40000 >> 8, 20000 >> 8, 8000 >> 8);
    const uint32_t b = word(10000 >> 8, 20000 >> 8, 60000 >> 8);
    const auto half = [](uint32_t v) { return 0xFF000000u | ((v & 0xFEFEFEu) >> 1); };
    EXPECT_EQ(view[1 * 8 + 1], a);
    EXPECT_EQ(view[1 * 8 + 5], b);
    EXPECT_EQ(view[0], half(half(a))) << "a corner darkened twice";
    EXPECT_EQ(view[3 * 8 + 7], half(word(255, 20000 >> 8, 60000 >> 8))) << "the marker in the last column";
    // Mode 1: 128 + (second - first) / 256 per channel, kept to 0..255.
    EXPECT_EQ(MP_UI_argb_paintRadarCompare(view.data(), 8, 6, 8, 20, 10, 0.5f, 0.5f, first.data(), second.data(), 1),
              0);
    EXPECT_EQ(view[1 * 8 + 5], word(128 + ((10000 - 40000) >> 8), 128, 255));
    EXPECT_EQ(view[1 * 8 + 2], a);
}

} // namespace test_geometryview

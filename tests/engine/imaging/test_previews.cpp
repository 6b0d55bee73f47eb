// Views of a picture and of weight maps by nearest sample into ARGB words.

#include "engine/imaging/previews.h"

#include "engine/MP_calc.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using testsupport::Picture;

namespace {

constexpr uint32_t GUARD = 0x12345678u;

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

uint32_t grey(uint32_t g)
{
    return rgb(g, g, g);
}

class Previews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetLimitPixelMode(0);
        MP_UI_SetHDRGammaValue(2.2f);
    }
    void TearDown() override
    {
        MP_UI_SetLimitPixelMode(0);
        MP_UI_SetHDRGammaValue(2.2f);
    }
};

// A picture whose pixel (x, y) is (x * 1000 + 300, y * 1000 + 500, x + y * 256).
Picture indexPicture(int w, int h)
{
    Picture p = testsupport::makePicture(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t *px = p.at(x, y);
            px[0] = (uint16_t)(x * 1000 + 300);
            px[1] = (uint16_t)(y * 1000 + 500);
            px[2] = (uint16_t)(x + y * 256);
        }
    return p;
}

uint32_t highBytes(const uint16_t *px)
{
    return rgb(px[0] >> 8, px[1] >> 8, px[2] >> 8);
}

} // namespace

TEST_F(Previews, ColorViewSamplesNearestInFixedPoint)
{
    // 8 x 5 into 3 x 2: column step (int)(8 / 3 x 16384) = 43690 gives the
    // columns 0, 2 and 5; the rows are (int)(i x 5 / 2): 0 and 2.
    const Picture source = indexPicture(8, 5);
    std::vector<uint32_t> out(3 * 2, GUARD);
    MP_UI_previewColor(source.data(), out.data(), 0, 3, 2, 3, 8, 5, 0, 0, 8, 5);
    const int columns[] = {0, 2, 5};
    const int rows[] = {0, 2};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(out[i * 3 + j], highBytes(source.at(columns[j], rows[i]))) << i << "," << j;

    // At its own size every pixel is its high bytes; the pitch keeps the
    // words between the rows.
    const Picture noise = testsupport::makeNoisePicture(37, 23, 4);
    std::vector<uint32_t> same(40 * 23, GUARD);
    MP_UI_previewColor(noise.data(), same.data(), 0, 37, 23, 40, 37, 23, 0, 0, 37, 23);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(same[y * 40 + x], highBytes(noise.at(x, y))) << x << "," << y;
        EXPECT_EQ(same[y * 40 + 37], GUARD);
    }
}

TEST_F(Previews, LimitColoursWarnAtBothEnds)
{
    // white, just above the highlight threshold, just at it, mid grey, the
    // shadow threshold, black.
    const uint16_t pixels[][3] = {{65535, 65535, 65535}, {57344, 57344, 57344}, {57343, 57343, 57343},
                                  {32768, 32768, 32768}, {8191, 8191, 8191},    {0, 0, 0}};
    const uint32_t expected[] = {
        rgb(255, 0, 0),     // s >> 7 = 2047
        rgb(255, 255, 0),   // yellow at the threshold
        grey(223),          // 229372 >> 10
        grey(128),          //
        rgb(255, 0, 255),   // magenta at the shadow threshold
        rgb(0, 0, 255),     // blue at black
    };
    std::vector<uint16_t> picture;
    for (const auto &px : pixels)
        picture.insert(picture.end(), px, px + 3);
    MP_UI_SetLimitPixelMode(1);
    for (int gamma : {0, 1}) {
        std::vector<uint32_t> out(6, GUARD);
        MP_UI_previewColor(picture.data(), out.data(), gamma, 6, 1, 6, 6, 1, 0, 0, 6, 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out[i], expected[i]) << i << " gamma " << gamma;
    }
}

TEST_F(Previews, GammaViewReadsTheGammaTable)
{
    MP_UI_SetHDRGammaValue(2.0f);
    // (32768 / 65535)^2 x 65535 = 16384.5 -> 16384 -> 64.
    const uint16_t picture[] = {32768, 65535, 0};
    std::vector<uint32_t> out(1, GUARD);
    MP_UI_previewColor(picture, out.data(), 1, 1, 1, 1, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(out[0], rgb(64, 255, 0));
    MP_UI_previewColor(picture, out.data(), 0, 1, 1, 1, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(out[0], rgb(128, 255, 0));

    std::vector<int32_t> table(65536);
    MP_buildDisplayGammaTable(table.data());
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[65535], 65535);
    EXPECT_EQ(table[32768], 16384);
}

TEST_F(Previews, WeightViewCombinesAutomaticAndTwiceManual)
{
    const uint16_t automatic[] = {65535, 100, 65535, 1000, 0};
    const int16_t manual[] = {0, -32767, 100, 500, 127};
    std::vector<uint32_t> out(5, GUARD);
    MP_UI_previewWeightmap(automatic, manual, out.data(), 5, 1, 5, 5, 1, 0, 0, 5, 1);
    EXPECT_EQ(out[0], grey(255));
    EXPECT_EQ(out[1], 0xFF000000u); // below 0: black
    EXPECT_EQ(out[2], 0xFFFFFFFFu); // above 255: white
    EXPECT_EQ(out[3], grey(7));     // 2000 >> 8
    EXPECT_EQ(out[4], grey(0));     // 254 >> 8

    // Both maps are required.
    std::vector<uint32_t> untouched(5, GUARD);
    MP_UI_previewWeightmap(automatic, nullptr, untouched.data(), 5, 1, 5, 5, 1, 0, 0, 5, 1);
    MP_UI_previewWeightmap(nullptr, manual, untouched.data(), 5, 1, 5, 5, 1, 0, 0, 5, 1);
    EXPECT_EQ(untouched, std::vector<uint32_t>(5, GUARD));
}

TEST_F(Previews, FusionViewMixesWeightsIntoTheChannels)
{
    const Picture picture = indexPicture(4, 3);
    std::vector<uint16_t> a1(12, 40000), a2(12, 20000), a3(12, 65535);
    std::vector<int16_t> m2(12, -30000), m3(12, 1000);

    // Factor 0: the plain colour view.
    std::vector<uint32_t> plain(12, GUARD), fused(12, GUARD);
    MP_UI_previewColor(picture.data(), plain.data(), 0, 4, 3, 4, 4, 3, 0, 0, 4, 3);
    MP_UI_previewWeightmapFusion(4, 3, 4, 4, 3, picture.data(), 0, 0, 4, 3, 0.0f, a1.data(), a2.data(), a3.data(),
                                 nullptr, m2.data(), m3.data(), fused.data(), 0);
    EXPECT_EQ(fused, plain);

    // Factor 1: only the weights, each as its high byte; a combined weight
    // below 0 counts 0 and one above 65535 counts 65535.
    MP_UI_previewWeightmapFusion(4, 3, 4, 4, 3, picture.data(), 0, 0, 4, 3, 1.0f, a1.data(), a2.data(), a3.data(),
                                 nullptr, m2.data(), m3.data(), fused.data(), 0);
    EXPECT_EQ(fused, std::vector<uint32_t>(12, rgb(156, 0, 255)));

    // Factor 0.5: (weight + channel) >> 9; missing maps count nothing.
    MP_UI_previewWeightmapFusion(4, 3, 4, 4, 3, picture.data(), 0, 0, 4, 3, 0.5f, a1.data(), nullptr, nullptr,
                                 nullptr, nullptr, nullptr, fused.data(), 0);
    const uint16_t *px = picture.at(3, 2);
    EXPECT_EQ(fused[11], rgb((40000u + px[0]) >> 9, px[1] >> 9, px[2] >> 9));

    // Limit mode at factor 0.5 mixes the limit colour x 256 instead.
    MP_UI_SetLimitPixelMode(1);
    const uint16_t white[] = {65535, 65535, 65535};
    std::vector<uint32_t> one(1, GUARD);
    MP_UI_previewWeightmapFusion(1, 1, 1, 1, 1, white, 0, 0, 1, 1, 0.5f, a1.data(), nullptr, nullptr, nullptr,
                                 nullptr, nullptr, one.data(), 1);
    EXPECT_EQ(one[0], rgb((40000u * 8192 + 255u * 256 * 8192) >> 22, 0, 0));

    // The picture is required.
    std::vector<uint32_t> untouched(12, GUARD);
    MP_UI_previewWeightmapFusion(4, 3, 4, 4, 3, nullptr, 0, 0, 4, 3, 0.5f, a1.data(), a2.data(), a3.data(), nullptr,
                                 nullptr, nullptr, untouched.data(), 0);
    EXPECT_EQ(untouched, std::vector<uint32_t>(12, GUARD));
}

TEST_F(Previews, FusionViewSamplesInFloatingPoint)
{
    // 8 x 5 into 3 x 2: columns (int)(j x 8 / 3): 0, 2, 5; rows 0 and 2.
    const Picture source = indexPicture(8, 5);
    std::vector<uint32_t> out(6, GUARD);
    MP_UI_previewWeightmapFusion(3, 2, 3, 8, 5, source.data(), 0, 0, 8, 5, 0.0f, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, out.data(), 0);
    const int columns[] = {0, 2, 5};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(out[i * 3 + j], highBytes(source.at(columns[j], i * 2)));
}

TEST_F(Previews, BadSizesAndRectanglesNeverReadOutsideThePicture)
{
    const Picture source = indexPicture(8, 5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Nothing drawn for empty sizes, a short pitch or a missing buffer.
    struct Sizes
    {
        float w, h, pitch, sw, sh;
    };
    const Sizes refused[] = {{0, 2, 3, 8, 5}, {3, 0, 3, 8, 5}, {3, 2, 2, 8, 5},
                             {3, 2, 3, 0, 5}, {3, 2, 3, 8, -1}, {nan, 2, 3, 8, 5}};
    for (const Sizes &s : refused) {
        std::vector<uint32_t> out(6, GUARD);
        MP_UI_previewColor(source.data(), out.data(), 0, s.w, s.h, s.pitch, s.sw, s.sh, 0, 0, 8, 5);
        EXPECT_EQ(out, std::vector<uint32_t>(6, GUARD)) << s.w << " " << s.h << " " << s.pitch;
    }
    std::vector<uint32_t> out(6, GUARD);
    MP_UI_previewColor(nullptr, out.data(), 0, 3, 2, 3, 8, 5, 0, 0, 8, 5);
    EXPECT_EQ(out, std::vector<uint32_t>(6, GUARD));

    // Rectangles beyond the picture are taken within it (the sanitizer
    // watches the reads).
    const float rects[][4] = {{-50, -50, 1e6f, 1e6f}, {8, 5, 8, 5}, {7.9f, 4.9f, 100, 100}, {nan, nan, nan, nan}};
    std::vector<uint16_t> automatic(40, 300);
    std::vector<int16_t> manual(40, 0);
    for (const auto &r : rects) {
        MP_UI_previewColor(source.data(), out.data(), 0, 3, 2, 3, 8, 5, r[0], r[1], r[2], r[3]);
        MP_UI_previewWeightmap(automatic.data(), manual.data(), out.data(), 3, 2, 3, 8, 5, r[0], r[1], r[2], r[3]);
        EXPECT_EQ(out[0], grey(1));
        MP_UI_previewWeightmapFusion(3, 2, 3, 8, 5, source.data(), r[0], r[1], r[2], r[3], 0.5f, automatic.data(),
                                     nullptr, nullptr, manual.data(), nullptr, nullptr, out.data(), 0);
    }
    // The whole picture squeezed to one column and row reads its first pixel.
    MP_UI_previewColor(source.data(), out.data(), 0, 1, 1, 1, 8, 5, -50, -50, 1e6f, 1e6f);
    EXPECT_EQ(out[0], highBytes(source.at(0, 0)));
}

// The benchmark's view: the high bytes in 14-bit column steps, with no
// warning colours even in limit mode.
TEST_F(Previews, SimpleViewShowsTheHighBytesOnly)
{
    const Picture source = indexPicture(8, 5);
    std::vector<uint32_t> plain(6, GUARD), simple(6, GUARD);
    MP_UI_previewColor(source.data(), plain.data(), 0, 3, 2, 3, 8, 5, 0, 0, 8, 5);
    MP_UI_SetLimitPixelMode(1);
    MP_UI_previewColorSimple(source.data(), simple.data(), 3, 2, 3, 8, 5, 0, 0, 8, 5);
    EXPECT_EQ(simple, plain);
    EXPECT_EQ(simple[2], highBytes(source.at(5, 0)));

    std::vector<uint32_t> untouched(6, GUARD);
    MP_UI_previewColorSimple(nullptr, untouched.data(), 3, 2, 3, 8, 5, 0, 0, 8, 5);
    MP_UI_previewColorSimple(source.data(), untouched.data(), 0, 2, 3, 8, 5, 0, 0, 8, 5);
    MP_UI_previewColorSimple(source.data(), untouched.data(), 3, 2, 2, 8, 5, 0, 0, 8, 5);
    EXPECT_EQ(untouched, std::vector<uint32_t>(6, GUARD));
}

// The light effects: the aurora's variants, direction and columns, and the
// lens flare's elements and shapes. The composition, the thread counts, the
// missing scratch buffer and distinct buffers are tested with the particle
// generators, which share them.

#include "tests/engine/kernels/test_geometry_support.h"

#include <gtest/gtest.h>

namespace test_lightfx {

namespace {

using namespace geometrytest;

using LightEffects = GeometryKernelTest;

constexpr const char *kPolar = "MP_calcPixelPolarLight";
constexpr const char *kFlare = "MP_calcPixelLensFlare";

// Rows of "Polarlicht": 0 intensity, 1 height, 2 fluctuation, 3 variant, 4
// line, 5 colour.
std::unique_ptr<MP_Params> polarRecord(float variant, float x1, float y1, float x2, float y2, float r = 0.2f,
                                       float g = 1.0f, float b = 0.5f)
{
    auto p = defaultRecord(kPolar);
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.8f;
    p->p[2][0] = 0.7f;
    p->p[3][0] = variant;
    p->p[4][0] = x1;
    p->p[4][1] = y1;
    p->p[4][2] = x2;
    p->p[4][3] = y2;
    colourtest::setColour(*p, 5, r, g, b);
    return p;
}

// The seed after the variant's reseeds and the nine frequency draws.
int seedAfterVariant(int reseeds)
{
    MP_UI_SetRandomSeed(0x12345678);
    for (int k = 0; k < reseeds; ++k) {
        const int lo = MP_rand();
        const int hi = MP_rand();
        MP_UI_SetRandomSeed(hi * 32768 + lo);
    }
    for (int i = 0; i < 9; ++i)
        MP_rand();
    return MP_UI_GetRandomSeed();
}

TEST_F(LightEffects, AuroraVariantsFollowTheirReseedCount)
{
    const Picture source = makeNoisePicture(61, 41, 21);
    struct Case
    {
        float m_fVariant;
        int m_iReseeds;
    };
    // 0.3 x 100 lies just above 30 in single precision: 31 reseeds, as for
    // 0.301 and 0.305.
    for (const Case &c : {Case{0.0f, 0}, Case{0.3f, 31}, Case{0.301f, 31}, Case{0.305f, 31}, Case{0.5f, 50},
                          Case{1.0f, 100}, Case{7.0f, 100}}) {
        MP_UI_SetRandomSeed(99);
        runKernel(kPolar, source, *polarRecord(c.m_fVariant, 0.1f, 0.3f, 0.9f, 0.3f));
        EXPECT_EQ(MP_UI_GetRandomSeed(), seedAfterVariant(c.m_iReseeds)) << c.m_fVariant;
    }
    const Picture a = runKernel(kPolar, source, *polarRecord(0.3f, 0.1f, 0.3f, 0.9f, 0.3f));
    EXPECT_NE(comparePictures(a, source), "");
    EXPECT_EQ(comparePictures(runKernel(kPolar, source, *polarRecord(0.301f, 0.1f, 0.3f, 0.9f, 0.3f)), a), "");
    EXPECT_EQ(comparePictures(runKernel(kPolar, source, *polarRecord(0.305f, 0.1f, 0.3f, 0.9f, 0.3f)), a), "");
    EXPECT_NE(comparePictures(runKernel(kPolar, source, *polarRecord(0.32f, 0.1f, 0.3f, 0.9f, 0.3f)), a), "");
    // The waves start at the first point: the reversed line is another curtain.
    EXPECT_NE(comparePictures(runKernel(kPolar, source, *polarRecord(0.3f, 0.9f, 0.3f, 0.1f, 0.3f)), a), "");
}

TEST_F(LightEffects, AuroraOnlyAddsItsColourInsideThePicture)
{
    const Picture source = makeNoisePicture(61, 41, 22);
    // No green in the colour: green stays; the rest only brightens, and
    // column 0 never receives light, even from a line that starts left of it.
    const Picture lit = runKernel(kPolar, source, *polarRecord(0.3f, -0.2f, 0.4f, 0.8f, 0.2f, 0.7f, 0.0f, 1.0f));
    EXPECT_NE(comparePictures(lit, source), "");
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 61; ++x) {
            const uint16_t *s = source.at(x, y);
            const uint16_t *l = lit.at(x, y);
            ASSERT_EQ(l[1], s[1]) << x << ", " << y;
            ASSERT_GE(l[0], s[0]) << x << ", " << y;
            ASSERT_GE(l[2], s[2]) << x << ", " << y;
            if (x == 0)
                ASSERT_EQ(comparePictures(makePicture(1, 1, l[0], l[1], l[2]), makePicture(1, 1, s[0], s[1], s[2])), "")
                    << "column 0, row " << y;
        }
    }
    // A vertical line hangs all its columns at X1 and X1 + 1 (x = 30.5 here);
    // a line of zero length draws nothing.
    const Picture vertical = runKernel(kPolar, source, *polarRecord(0.3f, 0.5f, 0.1f, 0.5f, 0.9f));
    bool between = false;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 61; ++x) {
            const bool changed = vertical.at(x, y)[0] != source.at(x, y)[0];
            ASSERT_TRUE(!changed || x == 30 || x == 31) << x << ", " << y;
            between |= changed;
        }
    EXPECT_TRUE(between);
    EXPECT_EQ(comparePictures(runKernel(kPolar, source, *polarRecord(0.3f, 0.4f, 0.4f, 0.4f, 0.4f)), source), "");
}

TEST_F(LightEffects, AuroraCurtainIsShorterLowerDown)
{
    // The same line high and low on a black picture: the lit rows of the
    // lower curtain are fewer.
    const Picture black = makePicture(81, 101, 0, 0, 0);
    auto litRows = [&](float y) {
        const Picture p = runKernel(kPolar, black, *polarRecord(0.0f, 0.2f, y, 0.8f, y));
        int rows = 0;
        for (int row = 0; row < 101; ++row)
            for (int x = 0; x < 81; ++x)
                if (p.at(x, row)[1] != 0) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const int high = litRows(0.3f);
    const int low = litRows(0.95f);
    EXPECT_GT(high, 0);
    EXPECT_GT(low, 0);
    EXPECT_LT(2 * low, high);
}

// Rows of "Linsenreflexion": 0 intensity, 1 size, 2 light source.
std::unique_ptr<MP_Params> flareRecord(float intensity, float size, float x, float y)
{
    auto p = defaultRecord(kFlare);
    p->p[0][0] = intensity;
    p->p[1][0] = size;
    p->p[2][0] = x;
    p->p[2][1] = y;
    return p;
}

TEST_F(LightEffects, FlareLitFromTheCentreIsConcentric)
{
    // 40 x 40: the centre is pixel (20, 20); pixel x mirrors to 40 - x.
    const Picture grey = makePicture(40, 40, 9000, 11000, 13000);
    const Picture flare = runKernel(kFlare, grey, *flareRecord(0.7f, 0.8f, 0.5f, 0.5f));
    EXPECT_NE(comparePictures(flare, grey), "");
    for (int y = 1; y < 40; ++y) {
        for (int x = 1; x < 40; ++x) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(flare.at(x, y)[c], flare.at(40 - x, y)[c]) << x << ", " << y;
                ASSERT_EQ(flare.at(x, y)[c], flare.at(x, 40 - y)[c]) << x << ", " << y;
                ASSERT_EQ(flare.at(x, y)[c], flare.at(y, x)[c]) << x << ", " << y;
            }
        }
    }
    // At the centre only the glows light (rings are dark there): the glow
    // colours of the element table, times the intensity, in table order.
    const Picture black = makePicture(40, 40, 0, 0, 0);
    const Picture centre = runKernel(kFlare, black, *flareRecord(0.5f, 0.3f, 0.5f, 0.5f));
    const float glows[5][3] = {{0.12f, 0.28f, 0.16f},
                               {0.40f, 0.40f, 0.40f},
                               {0.10f, 0.30f, 0.10f},
                               {0.10f, 0.20f, 0.10f},
                               {0.06f, 0.08f, 0.16f}};
    for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        for (const auto &glow : glows)
            sum += glow[c] * 0.5f;
        EXPECT_EQ(centre.at(20, 20)[c], (uint16_t)(int)(65535.0f * sum)) << "channel " << c;
    }
}

TEST_F(LightEffects, FlareAddsNothingWithoutIntensityOrSizeAndNeverWraps)
{
    const Picture source = makeNoisePicture(37, 23, 23);
    // Only the read and write conversion is left.
    const Picture converted = roundTripPicture(source);
    EXPECT_EQ(comparePictures(runKernel(kFlare, source, *flareRecord(0.0f, 0.8f, 0.3f, 0.3f)), converted), "");
    EXPECT_EQ(comparePictures(runKernel(kFlare, source, *flareRecord(1.0f, 0.0f, 0.3f, 0.3f)), converted), "");
    // A white picture stays white under the strongest flare.
    const Picture white = makePicture(37, 23, 65535, 65535, 65535);
    EXPECT_EQ(comparePictures(runKernel(kFlare, white, *flareRecord(1.0f, 1.0f, 0.2f, 0.7f)), white), "");
    // A light source far outside the picture puts every element outside it.
    EXPECT_EQ(comparePictures(runKernel(kFlare, source, *flareRecord(1.0f, 0.05f, 40.0f, -30.0f)), converted), "");
}

} // namespace

} // namespace test_lightfx

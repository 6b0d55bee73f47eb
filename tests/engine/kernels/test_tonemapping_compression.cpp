// The tone-compression functions of the tone-mapping workers and the
// light-compression table they read.

#include "engine/MP_calc.h"
#include "engine/kernels/tonemapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace test_tonemapping_compression {

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const MP_float3 kLum{0.2125f, 0.7154f, 0.0721f};

class ToneCompression : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_Init("/tmp/textures/", 3); }
};

void expectSame(MP_float3 a, MP_float3 b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void expectNear(MP_float3 a, MP_float3 b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(ToneCompression, LightCompressionTableRunsFromNearlyLinearToSquare)
{
    MP_Pre_calcPixelLItable(0.0f);
    EXPECT_EQ(MP_litemp_table[0], 0.0f);
    EXPECT_EQ(MP_litemp_table[65535], 1.0f);
    // q = 1.001: very nearly x itself.
    EXPECT_NEAR(MP_litemp_table[32768], 32768.0f / 65535.0f, 0.0004f);
    EXPECT_EQ(MP_litemp_table[32768], std::pow(32768.0f * MP_INV65535, 1.001f));

    MP_Pre_calcPixelLItable(1.0f); // q = 2.0 exactly
    for (int i : {1, 257, 32767, 50000, 65534})
        EXPECT_EQ(MP_litemp_table[i], std::pow((float)i * MP_INV65535, 2.0f)) << i;
}

TEST_F(ToneCompression, FromTableCompressesOnlyBrightPixels)
{
    MP_Pre_calcPixelLItable(1.0f);
    // lum0 = 1 and light compression 1: u = 1, each channel becomes ch^2 of the table.
    const MP_float3 c{0.5f, 0.25f, 1.0f};
    const MP_float3 white = MP_calcTMtonecompressionfromtable(c, 1.0f, 1.0f);
    EXPECT_EQ(white.x, MP_litemp_table[32767]);
    EXPECT_EQ(white.y, MP_litemp_table[16383]);
    EXPECT_EQ(white.z, 1.0f);

    MP_Pre_calcPixelLItable(0.25f);
    // Threshold 1 - 0.2575 = 0.7425: below and at it the colour is unchanged,
    // as it is for a luminance that is not a number.
    expectSame(MP_calcTMtonecompressionfromtable(c, 0.5f, 0.25f), c);
    expectSame(MP_calcTMtonecompressionfromtable(c, 0.74f, 0.25f), c);
    expectSame(MP_calcTMtonecompressionfromtable(c, kNaN, 0.25f), c);
    // Above it the colour moves towards ch^1.25.
    const MP_float3 bright = MP_calcTMtonecompressionfromtable(c, 0.9f, 0.25f);
    EXPECT_LT(bright.x, c.x);
    EXPECT_GT(bright.x, std::pow(c.x, 1.25f));
}

TEST_F(ToneCompression, TableAndPowerVersionsAgree)
{
    MP_Pre_calcPixelLItable(0.6f);
    for (float lum : {0.2f, 0.5f, 0.8f, 0.95f, 1.0f}) {
        const MP_float3 c{lum, lum * 0.7f, lum * 0.3f};
        expectNear(MP_calcTMtonecompressionfromtable(c, lum, 0.6f), MP_calcTMtonecompression(c, lum, 0.6f),
                   1.0e-4f);
    }
}

TEST_F(ToneCompression, DampDetDarkReturnsTheBaseAtBlackAndWhite)
{
    const MP_float3 c0{0.3f, 0.4f, 0.5f};
    const MP_float3 ce{0.9f, 0.1f, 0.6f};
    for (float lum0 : {0.0f, 1.0f}) {
        expectSame(MP_calcTMdampdetdark(c0, ce, kLum, 0.8f, 0.7f, 0.5f, 0.3f, lum0), c0);
        expectSame(MP_calcTMdarkcompression(c0, ce, lum0), c0);
    }
    expectSame(MP_calcTMdarkcompression(c0, ce, 0.5f), ce);
}

TEST_F(ToneCompression, DetailSettingsThatSwitchTermsOff)
{
    const MP_float3 c0{0.3f, 0.4f, 0.5f};
    const MP_float3 ce{0.6f, 0.5f, 0.2f};
    // Detail weight 0: the detail value has no effect.
    expectSame(MP_calcTMdampdetdark(c0, ce, kLum, 0.8f, 0.9f, 0.0f, 0.5f, 0.4f),
               MP_calcTMdampdetdark(c0, ce, kLum, 0.8f, -0.4f, 0.0f, 0.5f, 0.4f));
    // Micro detail 0: the colour's length has no effect; the gain is the
    // macro term 1 + 1.3 x 0.3 alone.
    const MP_float3 d1 = MP_calcTMdetail(ce, 0.3f, 1.0f, 0.0f);
    expectNear(d1, {ce.x * 1.39f, ce.y * 1.39f, ce.z * 1.39f}, 1.0e-6f);
    // A negative detail value darkens (macro) and shortens (micro).
    const MP_float3 macro = MP_calcTMdetail(ce, -0.2f, 1.0f, 0.0f);
    const MP_float3 micro = MP_calcTMdetail(ce, -0.02f, 1.0f, 1.0f);
    EXPECT_LT(macro.x, ce.x);
    EXPECT_LT(micro.x, ce.x);
}

TEST_F(ToneCompression, BlackResultGivesNoNonNumber)
{
    // The micro term of a colour of length 0 counts as 0.
    const MP_float3 c0{0.2f, 0.3f, 0.4f};
    const MP_float3 black{0.0f, 0.0f, 0.0f};
    for (float micro : {0.0f, 0.5f, 1.0f}) {
        const MP_float3 r = MP_calcTMdampdetdark(c0, black, kLum, 0.8f, 0.5f, 0.5f, micro, 0.3f);
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) << micro;
        const MP_float3 d = MP_calcTMdetail(black, 0.5f, 0.5f, micro);
        EXPECT_EQ(d.x, 0.0f);
    }
}

TEST_F(ToneCompression, CombinedStageEqualsItsParts)
{
    // Without micro detail the combined stage is damping, then detail on the
    // damped colour, then the fall-back near black and white.
    const MP_float3 c0{0.35f, 0.3f, 0.25f};
    const MP_float3 ce{0.7f, 0.5f, 0.45f};
    for (float lum0 : {0.1f, 0.3f, 0.5f, 0.8f}) {
        const MP_float3 parts = MP_calcTMdarkcompression(
            c0, MP_calcTMdetail(MP_calcTMdampbrightness(c0, ce, kLum, 0.8f), 0.2f, 0.6f, 0.0f), lum0);
        expectNear(MP_calcTMdampdetdark(c0, ce, kLum, 0.8f, 0.2f, 0.6f, 0.0f, lum0), parts, 2.0e-6f);
    }
    // Brightness damping: l = 0 keeps ce, a white ce with l = 1 gives c0.
    expectSame(MP_calcTMdampbrightness(c0, ce, kLum, 0.0f), ce);
    expectNear(MP_calcTMdampbrightness(c0, {1.0f, 1.0f, 1.0f}, kLum, 1.0f), c0, 1.0e-6f);
}

} // namespace test_tonemapping_compression

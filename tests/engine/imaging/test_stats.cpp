// Luminance weights, picture statistics, white values and border colour.

#include "engine/imaging/stats.h"
#include "engine/MP_calc.h"
#include "engine/MP_hdrdata.h"

#include "engine/kernelthreads.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

namespace {

// Every test starts from type 1 weights and leaves the weights as it found them.
class StatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memcpy(m_saved, MP_LuminanzConv, sizeof(m_saved));
        MP_UI_SetLuminanzConv(1);
    }
    void TearDown() override { std::memcpy(MP_LuminanzConv, m_saved, sizeof(m_saved)); }

    static float side(const Picture &p, bool height = false)
    {
        return static_cast<float>(height ? p.height : p.width);
    }

private:
    float m_saved[3];
};

// 14-bit luminance of white with type 1 weights: 65535 * 16382 / (65535 * 16384).
const float kWhite14 = static_cast<float>(65535.0 * 16382 / 1073725440.0);
const float kEmptyMin = static_cast<float>(2147483647 / 1073725440.0);

} // namespace

TEST_F(StatsTest, WeightTypesAndTheirSetters)
{
    struct Case
    {
        int type;
        float r, g, b;
    };
    const Case cases[] = {{1, 0.3333f, 0.3334f, 0.3333f},
                          {2, 0.2125f, 0.7154f, 0.0721f},
                          {3, 0.299f, 0.587f, 0.114f}};
    for (const Case &c : cases) {
        float r = -1, g = -1, b = -1;
        MP_UI_GetLuminanzConvFromType(c.type, &r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        MP_UI_SetLuminanzConv(c.type);
        MP_UI_GetLuminanzConvRGB(&r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }

    // Unknown types change and write nothing.
    MP_UI_SetLuminanzConv(3);
    MP_UI_SetLuminanzConv(7);
    float r = -1, g = -1, b = -1;
    MP_UI_GetLuminanzConvFromType(0, &r, &g, &b);
    EXPECT_EQ(r, -1.0f);
    MP_UI_GetLuminanzConvRGB(&r, nullptr, &b);
    EXPECT_EQ(r, 0.299f);
    EXPECT_EQ(b, 0.114f);

    MP_UI_SetLuminanzConvRGB(2, 2, 4);
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(g, 0.25f);
    EXPECT_EQ(b, 0.5f);
    MP_UI_SetLuminanzConvRGB(0, 0, 0);
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
}

TEST_F(StatsTest, WhitePictureInTheThreeNumberForms)
{
    const Picture white = makePicture(8, 8, 65535, 65535, 65535);
    // 8-bit form: (85 + 85 + 85) * 65535 >> 8 = 65279 per sample.
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(white.data(), 8, 8), 65279.0f / 65536.0f);
    // Float form: the weights sum to 1.
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(white.data(), 8, 8), 1.0f, 1e-6f);
    // 14-bit form: 5460 + 5462 + 5460 = 16382.
    float lo = -1, hi = -1;
    MP_UI_GetMinMaxLuminance(white.data(), &lo, &hi, 8, 8);
    EXPECT_FLOAT_EQ(lo, kWhite14);
    EXPECT_FLOAT_EQ(hi, kWhite14);
    EXPECT_NEAR(hi, 0.99988f, 1e-5f);
}

TEST_F(StatsTest, SampledAverageDividesByTheQuarterGrid)
{
    // 5 x 5 has samples at columns and rows 0 and 4, but (5 div 4)^2 = 1 cell:
    // four samples of 16320 / 65536 add up instead of averaging.
    const Picture p = makePicture(5, 5, 16384, 16384, 16384);
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(p.data(), 5, 5), 4.0f * 16320.0f / 65536.0f);
    // Only sampled pixels count: a bright pixel off the grid changes nothing.
    Picture q = makePicture(8, 8, 0, 0, 0);
    q.at(1, 1)[0] = q.at(1, 1)[1] = q.at(1, 1)[2] = 65535;
    EXPECT_EQ(MP_UI_GetAverageLuminance(q.data(), 8, 8), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminanceDistance(q.data(), 8, 8, 0.0f), 0.0f);
}

TEST_F(StatsTest, TinyAndEmptyPicturesGiveDefinedResults)
{
    struct Case
    {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{3, 1}, Case{1, 0}, Case{0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Picture p = makePicture(std::max(c.w, 1), std::max(c.h, 1), 32768, 32768, 32768);
        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        const bool empty = c.w == 0 || c.h == 0;
        const float avg = MP_UI_GetAverageLuminance(p.data(), w, h);
        const float full = MP_UI_GetAverageLuminanceFull(p.data(), w, h);
        const float dist = MP_UI_GetAverageLuminanceDistance(p.data(), w, h, 1.0f);
        float r = -1, g = -1, b = -1;
        MP_GetWhiteValueFromPicture(p.data(), &r, &g, &b, w, h);
        for (float v : {avg, full, dist, r, g, b})
            EXPECT_TRUE(std::isfinite(v));
        if (empty) {
            EXPECT_EQ(avg, 0.0f);
            EXPECT_EQ(full, 0.0f);
            EXPECT_EQ(dist, 0.0f);
            EXPECT_EQ(r, 1.0f); // neutral white without samples
        } else {
            // Under 4 pixels the samples are averaged.
            EXPECT_FLOAT_EQ(avg, 32640.0f / 65536.0f); // 255 * 32768 >> 8
            EXPECT_NEAR(full, 0.5f, 1e-4f);
            EXPECT_NEAR(dist, 0.5f, 1e-4f);
            EXPECT_FLOAT_EQ(r, 32768.0f * 1.5259022e-05f);
        }
    }
    // Null pictures.
    EXPECT_EQ(MP_UI_GetAverageLuminance(nullptr, 8, 8), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminanceFull(nullptr, 8, 8), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminanceDistance(nullptr, 8, 8, 0.5f), 0.0f);
    // Hostile sizes are no pictures.
    const Picture p = makePicture(2, 2, 1, 1, 1);
    EXPECT_EQ(MP_UI_GetAverageLuminanceFull(p.data(), NAN, 2), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(p.data(), -5, 2), 0.0f);
}

TEST_F(StatsTest, ExtremesOfTheFourMinMaxMeasures)
{
    MP_UI_SetLuminanzConvRGB(1, 0, 0); // 14-bit weights 16384, 0, 0
    Picture p = makePicture(4, 1, 0, 0, 0);
    const uint16_t reds[4] = {0, 32767, 32768, 65535};
    for (int x = 0; x < 4; ++x) {
        p.at(x, 0)[0] = reds[x];
        p.at(x, 0)[1] = static_cast<uint16_t>(100 * x);
    }
    auto scaled = [](int red) { return static_cast<float>(red * 16384.0 / 1073725440.0); };

    float lo = -1, hi = -1;
    MP_UI_GetMinMaxLuminance(p.data(), &lo, &hi, 4, 1);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, scaled(65535));
    MP_UI_GetMinMaxLuminanceNoBlack(p.data(), &lo, &hi, 4, 1);
    EXPECT_EQ(lo, scaled(32767));
    EXPECT_EQ(hi, scaled(65535));
    // a = 0 is the plain measure; a = 0.5 keeps only the exact middle, so the
    // minimum comes from above it and the maximum from below.
    MP_UI_GetMinMaxLuminancePercent(p.data(), &lo, &hi, 0.0f, 4, 1);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, scaled(65535));
    MP_UI_GetMinMaxLuminancePercent(p.data(), &lo, &hi, 0.5f, 4, 1);
    EXPECT_EQ(lo, scaled(32768));
    EXPECT_EQ(hi, scaled(32767));
    // Unweighted sums over 196605.
    MP_UI_EstimateMinMaxLuminance(p.data(), &lo, &hi, 4, 1);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, static_cast<float>((65535 + 300) / 196605.0));

    // No pixels or no picture: the starting values.
    for (float h : {0.0f, 1.0f}) {
        const uint16_t *pic = h > 0 ? nullptr : p.data();
        MP_UI_GetMinMaxLuminance(pic, &lo, &hi, 4, h);
        EXPECT_EQ(lo, kEmptyMin);
        EXPECT_EQ(hi, 0.0f);
        MP_UI_EstimateMinMaxLuminance(pic, &lo, &hi, 4, h);
        EXPECT_EQ(lo, static_cast<float>(2147483647 / 196605.0));
        EXPECT_EQ(hi, 0.0f);
    }
    // Outputs only through non-null pointers.
    MP_UI_GetMinMaxLuminance(p.data(), nullptr, &hi, 4, 1);
    MP_UI_GetMinMaxLuminancePercent(p.data(), &lo, nullptr, NAN, 4, 1);
}

TEST_F(StatsTest, PercentZeroMatchesThePlainExtremesOnNoise)
{
    const Picture p = makeNoisePicture(37, 23, 7);
    float lo1, hi1, lo2, hi2;
    MP_UI_GetMinMaxLuminance(p.data(), &lo1, &hi1, 37, 23);
    MP_UI_GetMinMaxLuminancePercent(p.data(), &lo2, &hi2, 0.0f, 37, 23);
    EXPECT_EQ(lo1, lo2);
    EXPECT_EQ(hi1, hi2);
    EXPECT_LT(lo1, hi1);
}

TEST_F(StatsTest, FloatPictureExtremes)
{
    const std::vector<float> px = {0.5f, 0.5f, 0.5f, 3.0f, 3.0f, 3.0f, 0.25f, 0.25f, 0.25f};
    EXPECT_NEAR(MP_GetMinLuminance(px.data(), 3, 1), 0.25f, 1e-6f);
    EXPECT_NEAR(MP_GetMaxLuminance(px.data(), 3, 1), 3.0f, 1e-6f);
    EXPECT_EQ(MP_GetMinLuminance(nullptr, 3, 1), 100000000.0f);
    EXPECT_EQ(MP_GetMaxLuminance(px.data(), 3, 0), 0.0f);
}

TEST_F(StatsTest, ColourTemperatureFactors)
{
    struct Case
    {
        float kelvin, r, g, b;
    };
    const Case cases[] = {{2000, 1.0f, 0.2878f, 0.0115f},
                          {5000, 1.0f, 0.8027f, 0.648f},
                          {6500, 1.0f, 0.9977f, 1.0f},
                          {10000, 0.6406f, 0.7389f, 1.0f},
                          {0, 0.0f, 0.0f, 0.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kelvin);
        float r = -1, g = -1, b = -1;
        MP_UI_GetRGBFromTemperatur(&r, &g, &b, c.kelvin);
        EXPECT_NEAR(r, c.r, 6e-5f);
        EXPECT_NEAR(g, c.g, 6e-5f);
        EXPECT_NEAR(b, c.b, 6e-5f);
        // A temperature of 0 or more takes the formula, whatever the picture.
        float wr = -1, wg = -1, wb = -1;
        MP_UI_GetWhiteValue(nullptr, &wr, &wg, &wb, c.kelvin, 0, 0);
        EXPECT_EQ(wr, r);
        EXPECT_EQ(wg, g);
        EXPECT_EQ(wb, b);
    }
    float r = -1;
    MP_UI_GetRGBFromTemperatur(&r, nullptr, nullptr, NAN);
    EXPECT_TRUE(std::isfinite(r));
}

TEST_F(StatsTest, WhiteValueOfAPictureIsTheSquaredSampledMean)
{
    // Samples at columns 0 and 4 of rows 0 and 4; other pixels do not count.
    Picture p = makePicture(6, 6, 65535, 65535, 65535);
    for (int y = 0; y < 6; y += 4) {
        p.at(0, y)[0] = 32768;
        p.at(4, y)[0] = 0;
        p.at(0, y)[1] = 16384;
        p.at(4, y)[1] = 16384;
    }
    float r, g, b;
    MP_GetWhiteValueFromPicture(p.data(), &r, &g, &b, 6, 6);
    EXPECT_FLOAT_EQ(r, 2.0f * 32768.0f * 1.5259022e-05f / 4.0f);
    EXPECT_FLOAT_EQ(g, 4.0f * 16384.0f * 1.5259022e-05f / 4.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    float sr, sg, sb;
    MP_UI_GetWhiteValue(p.data(), &sr, &sg, &sb, -1.0f, 6, 6);
    EXPECT_EQ(sr, static_cast<float>(static_cast<double>(r) * r));
    EXPECT_EQ(sg, static_cast<float>(static_cast<double>(g) * g));
    EXPECT_EQ(sb, 1.0f);
}

TEST_F(StatsTest, HdrDynamicsWithTheMergeRunsExposureValues)
{
    const float saved[3] = {EVmin, EVmax, EVmin2};
    EVmin = 1e10f;
    EVmin2 = 1e10f;
    EVmax = 1e-08f;
    uint16_t picture[3] = {};
    uint16_t weights[1] = {};
    int16_t manual[1] = {};
    MP_HDR_DATA data;
    std::memset(&data, 0, sizeof(data));
    data.exposure[0] = picture;
    data.weightmap[0] = weights;
    data.manualweightmap[0] = manual;

    float low = -1, high = -1;
    EXPECT_EQ(MP_UI_calcHDRDynamik(&data, &low, &high), 1.0);
    EXPECT_EQ(low, 0.0f);
    EXPECT_NEAR(high, 21.24f, 0.01f); // two members counted: picture and maps present
    data.manualweightmap[0] = nullptr;
    EXPECT_EQ(MP_UI_calcHDRDynamik(&data, &low, &high), 1.0);
    EXPECT_NEAR(high, 4.575f, 0.001f);
    EXPECT_EQ(MP_UI_calcHDRDynamik(nullptr, nullptr, &high), 1.0);
    EXPECT_NEAR(high, 4.575f, 0.001f);
    EVmin = saved[0];
    EVmax = saved[1];
    EVmin2 = saved[2];
}

TEST_F(StatsTest, BorderColourSamplesTheBorderBands)
{
    // 100 x 50: bands of 4 columns and 2 rows. Visited: top and bottom rows at
    // columns 0, 4, ..., 96 (4 x 25), left and right columns at rows 0, 4, ...,
    // 48 (4 x 13): 204 samples, corners counted twice.
    const int w = 100, h = 50;
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h, 0xFF000000u);
    auto set = [&](int x, int y, uint32_t v) { argb[static_cast<size_t>(y) * w + x] = v; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y < 2 || y >= h - 2 || x < 4 || x >= w - 4)
                set(x, y, 0x00C81E0Au); // alpha ignored
            else
                set(x, y, 0xFFFFFFFFu);
    uint8_t r = 1, g = 1, b = 1;
    MP_UI_GetBorderColorFromBuffer(w, h, argb.data(), &r, &g, &b);
    EXPECT_EQ(r, 0xC8);
    EXPECT_EQ(g, 0x1E);
    EXPECT_EQ(b, 0x0A);

    // Column 0 is visited 2 + 2 times by the row bands and 13 times by its own.
    std::fill(argb.begin(), argb.end(), 0u);
    for (int y = 0; y < h; ++y)
        set(0, y, 0x00FF0000u);
    MP_UI_GetBorderColorFromBuffer(w, h, argb.data(), &r, &g, &b);
    EXPECT_EQ(r, 17 * 255 / 204);
    // The right band of a landscape picture samples like the left one.
    std::fill(argb.begin(), argb.end(), 0u);
    for (int y = 0; y < h; ++y)
        set(w - 1, y, 0x00FF0000u);
    MP_UI_GetBorderColorFromBuffer(w, h, argb.data(), &r, &g, &b);
    EXPECT_EQ(r, 13 * 255 / 204);

    // No band at all (both sides below 25) or no picture: black.
    std::vector<uint32_t> small(24 * 24, 0xFFFFFFFFu);
    r = g = b = 7;
    MP_UI_GetBorderColorFromBuffer(24, 24, small.data(), &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    MP_UI_GetBorderColorFromBuffer(100, 50, nullptr, &r, nullptr, &b);
    EXPECT_EQ(r, 0);
}

// The extremes in bands on the pool are those of the single pass, the lowest
// and the highest luminance lying in the last rows, also when a cancel request
// makes the calling thread do the bands the pool dropped.
class StatsBands : public enginetest::ThreadsRestoredTest
{
};

TEST_F(StatsBands, BandedExtremesAreThoseOfTheSinglePass)
{
    Picture p = makeNoisePicture(37, 23, 5);
    for (int c = 0; c < 3; ++c) {
        p.at(36, 22)[c] = 65535;
        p.at(0, 21)[c] = 0;
    }
    float lo = -1.0f;
    float hi = -1.0f;
    MP_UI_GetMinMaxLuminance(p.data(), &lo, &hi, 37, 23);
    for (const int cancel : {0, 1}) {
        MP_UI_SetIsCalculatingCancelRequest(cancel);
        for (const int threads : {1, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            float bandLo = -1.0f;
            float bandHi = -1.0f;
            MP_MT_GetMinMaxLuminance(p.data(), &bandLo, &bandHi, 37, 23);
            EXPECT_EQ(bandLo, lo) << threads << " cancel " << cancel;
            EXPECT_EQ(bandHi, hi) << threads << " cancel " << cancel;
        }
    }
    float emptyLo = -1.0f;
    MP_MT_GetMinMaxLuminance(nullptr, &emptyLo, nullptr, 37, 23);
    float plainLo = -1.0f;
    MP_UI_GetMinMaxLuminance(nullptr, &plainLo, nullptr, 37, 23);
    EXPECT_EQ(emptyLo, plainLo);
}

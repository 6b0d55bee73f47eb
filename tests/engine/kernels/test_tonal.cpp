// Black and white points, the percentile curve, histogram equalisation and the
// gradation curve: worked values, record side effects and the cases that used
// to go wrong (percentile thresholds beyond 2^24 pixels, flat pictures in the weighed
// black/white point and the equalisation).

#include "tests/engine/kernels/test_tonal_support.h"

#include "engine/MP_calccl.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernels/tonal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test_tonal {

namespace {

using namespace tonaltest;
using colourtest::copyRecord;
using colourtest::Rgb;
using colourtest::run;
using colourtest::runPixelDirect;

using TonalPoints = TonalKernelTest;

// Runs the kernel by name on the picture in place with the record itself, so
// that what the entry writes into the record can be checked.
int runWithRecord(const char *name, Picture &picture, MP_Params &params)
{
    // Returns the entry's own result code. The tests below expect 0 when the entry ran and -1 when
    // it declined.
    return MP_UI_executeKernel(name, picture.width, picture.height, picture.data(), picture.data(), 6,
                               6, &params, -1, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------
// Stretch
// ---------------------------------------------------------------------------

struct StretchCase
{
    // m_fMin and m_fMax go into the record's lummin and lummax. m_uValue is written to red and
    // green with blue 0, and m_iExpected is the red output.
    float m_fMin;
    float m_fMax;
    uint16_t m_uValue;
    int m_iExpected;
};

TEST_F(TonalPoints, StretchMapsTheLuminanceRangeOntoTheFullRange)
{
    // Worked case: 24576 is 0.375 of the range; (0.375 - 0.25) / 0.5 = 0.25, and 0.25 x 65535
    // gives 16384 within the tolerance of 1. A value of 16000 lies below lummin and is held at 0.
    // With the range reversed, 65535 becomes (1 - 0.25) x 65535 = 49151.
    const StretchCase cases[] = {
        {0.0f, 1.0f, 0, 0},           {0.0f, 1.0f, 65535, 65535},   {0.0f, 1.0f, 257, 257},
        {0.0f, 1.0f, 32768, 32768},   {0.25f, 0.75f, 16000, 0},     {0.25f, 0.75f, 60000, 65535},
        {0.25f, 0.75f, 32768, 32768}, {0.25f, 0.75f, 24576, 16384},
        // lummax below lummin: scale 1, the table is i/65535 - lummin.
        {0.25f, 0.1f, 65535, 49151},  {0.25f, 0.1f, 10000, 0},
    };
    // Both entries must give the same stretch for the same lummin and lummax, so they share one
    // table of expectations.
    for (const char *name : {"MP_calcPixelbwpoint", "MP_calcPixelautomaticbwpoint"}) {
        // Each case runs twice, once on the default path and once with forceFullWorker on row 1.
        // Both runs are held to the same numbers.
        for (bool full : {false, true}) {
            for (const StretchCase &c : cases) {
                auto p = makeRecord(kAutomaticBW);
                p->lummin = c.m_fMin;
                p->lummax = c.m_fMax;
                if (full)
                    colourtest::forceFullWorker(*p, 1);
                // Red and green carry the test value and blue is 0, so one call checks the stretch
                // twice and also shows that 0 stays 0.
                const Rgb out = runPixelDirect(name, c.m_uValue, c.m_uValue, 0, *p);
                // The table may lie one unit below the exact stretch.
                EXPECT_NEAR(out.r, c.m_iExpected, 1) << name << " " << c.m_fMin << ".." << c.m_fMax
                                                     << " of " << c.m_uValue << (full ? " full" : "");
                EXPECT_EQ(out.r, out.g);
                EXPECT_EQ(out.b, 0);
            }
        }
    }
}

TEST_F(TonalPoints, AutomaticStretchBlendsByLayerAndMask)
{
    auto p = makeRecord(kAutomaticBW);
    p->lummin = 0.25f;
    p->lummax = 0.75f;
    // Opacity 50 in layer row 0. 60000 stretched over 0.25..0.75 lies above 1 and turns white;
    // blending half way back to 0.9155 gives about 0.958, or 62767.
    setLayer(*p, 0, 0.0f, 50.0f);
    // Stretched to white, then half way back to the source.
    const Rgb half = runPixelDirect("MP_calcPixelautomaticbwpoint", 60000, 60000, 60000, *p);
    const int expected = (int)((0.5f * 1.0f + 0.5f * (60000.0f * k)) * 65535.0f);
    EXPECT_NEAR(half.r, expected, 1);

    // Full opacity alone would stretch the picture. Masking out everything in row 1 must then
    // leave only the read-and-write conversion.
    setLayer(*p, 0, 0.0f, 100.0f);
    colourtest::maskEverythingOut(*p, 1);
    const Picture source = makeNoisePicture(9, 7, 3);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelautomaticbwpoint", source, *p),
                              roundTripPicture(source)),
              "");
}

TEST_F(TonalPoints, ManualStretchWritesItsRangeIntoTheRecord)
{
    // Row 0 holds the black point and row 1 the white point. At 0 and 1 the operator is neutral.
    auto p = makeRecord(kManualBW);
    p->p[0][0] = 0.0f;
    p->p[1][0] = 1.0f;
    const Picture source = makeNoisePicture(11, 5, 9);
    // Neutral: skipped by the execution manager, the picture stays as it is.
    EXPECT_EQ(comparePictures(runPicture(kManualBW.m_pName, source, *p), source), "");
    // Run directly: the identity within one unit.
    Picture direct = source;
    auto record = copyRecord(*p);
    EXPECT_EQ(runWithRecord(kManualBW.m_pName, direct, *record), 0);
    EXPECT_EQ(comparePictures(direct, source, 1), "");
    EXPECT_EQ(record->lummin, 0.0f);
    // The expected value is written as the float sum 0.499f + 0.501f because EXPECT_EQ compares
    // exactly. With the white point at 0 below, lummax is 0.501 alone.
    EXPECT_EQ(record->lummax, 0.499f + 0.501f);

    // White point at 0: everything above half luminance turns white.
    p->p[1][0] = 0.0f;
    record = copyRecord(*p);
    // Pixel 0 at 39321 (about 0.6) lies above lummax 0.501 and turns white. Pixel 1 at 16384
    // (0.25) is divided by 0.501, giving about 0.499, or 32702.
    Picture two = makePicture(2, 1, 39321, 39321, 39321);
    std::fill(two.at(1, 0), two.at(1, 0) + 3, (uint16_t)16384);
    EXPECT_EQ(runWithRecord(kManualBW.m_pName, two, *record), 0);
    EXPECT_EQ(record->lummax, 0.501f);
    EXPECT_EQ(two.at(0, 0)[0], 65535);
    EXPECT_NEAR(two.at(1, 0)[0], (int)(16384.0f * k / 0.501f * 65535.0f), 1);
}

// ---------------------------------------------------------------------------
// Percentile curve
// ---------------------------------------------------------------------------

float binOf(uint16_t grey, const MP_Params &p)
{
    // The three luminance weights are summed. The shift by 14 treats them as fractions of 16384,
    // so the bin position is the weighted grey divided by 65536, in 0..1.
    const int64_t w = MP_luminanceWeight16383(p.lumr) + MP_luminanceWeight16383(p.lumg)
                      + MP_luminanceWeight16383(p.lumb);
    return (float)(((int64_t)grey * w) >> 14) / 65536.0f;
}

TEST_F(TonalPoints, PercentilePointsAtTheDefaults)
{
    // One grey per pixel, so each sits in its own histogram bin, and the thresholds count whole
    // pixels.
    const uint16_t greys[5] = {1000, 5000, 20000, 40000, 60000};
    Picture picture = makePicture(5, 1, 0, 0, 0);
    for (int x = 0; x < 5; ++x)
        std::fill(picture.at(x, 0), picture.at(x, 0) + 3, greys[x]);
    auto p = makeRecord(kPercentBW);
    ASSERT_TRUE(enginetest::copyCatalogueRows(kPercentBW.m_pName, {0, 1, 2}, p.get()));
    MP_PercentilePoints points;
    ASSERT_TRUE(MP_calcPercentilePoints(picture.data(), 5, 1, p->p[0][0], p->p[1][0], p->p[2][0], p.get(),
                                        &points));
    EXPECT_EQ(points.m_fShadow, 0.0f);            // threshold 0 is reached at once
    EXPECT_EQ(points.m_fMid, binOf(5000, *p));    // 2 of 5 pixels
    EXPECT_EQ(points.m_fLight, binOf(60000, *p)); // the brightest occupied bin
}

TEST_F(TonalPoints, PercentileShadowsBelowTheShadowPointTurnBlack)
{
    Picture picture = makePicture(10, 1, 0, 0, 0);
    for (int x = 0; x < 10; ++x) {
        // The channels differ, but all three rise with x, so luminance, and with it the bin, rises
        // from left to right.
        picture.at(x, 0)[0] = (uint16_t)(1000 * (x + 1));
        picture.at(x, 0)[1] = (uint16_t)(900 * (x + 1));
        picture.at(x, 0)[2] = (uint16_t)(1100 * (x + 1));
    }
    auto p = makeRecord(kPercentBW);
    p->p[0][0] = 1.0f; // shadow threshold 0.33 x 10 = 3 pixels
    p->p[1][0] = 0.5f;
    p->p[2][0] = 1.0f;
    const Picture out = runPicture(kPercentBW.m_pName, picture, *p);
    // The first two pixels fall below the three-pixel shadow threshold. Only they are held to pure
    // black.
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(out.at(x, 0)[0] + out.at(x, 0)[1] + out.at(x, 0)[2], 0) << x;
    EXPECT_GT(out.at(9, 0)[0], picture.at(9, 0)[0]);
}

TEST_F(TonalPoints, PercentileThresholdsNeverExceedThePixelCount)
{
    const int64_t count = 3919LL * 4281LL; // 16,777,239: as a float 16,777,240
    // This precondition proves that the float conversion of the count rounds up. Without it the
    // test below could not tell a correct threshold from a rounded one.
    ASSERT_GT((int64_t)(float)count, count);
    const MP_PercentileThresholds t = MP_calcPercentileThresholds(0.0f, 0.5f, 1.0f, count);
    // The light threshold must equal the exact integer count, not the rounded 16,777,240, or the
    // search would never reach it.
    EXPECT_EQ(t.m_iLight, count);
    EXPECT_EQ(t.m_iShadow, 0);
    EXPECT_LE(t.m_iMid, count);
}

// Beyond 2^24 pixels the light threshold must still reach the brightest bin:
// otherwise every pixel takes the light branch and a flat grey turns almost
// white.
TEST_F(TonalPoints, PercentileOnMoreThan2To24PixelsFindsTheBrightestBin)
{
    const uint16_t grey = 30000;
    // 3919 x 4281 is the count from the test above, now as a real picture of one flat grey, so all
    // its pixels share one bin.
    Picture big = makePicture(3919, 4281, grey, grey, grey);
    auto p = makeRecord(kPercentBW);
    p->p[0][0] = 0.0f;
    p->p[1][0] = 0.5f;
    p->p[2][0] = 1.0f;
    MP_PercentilePoints points;
    ASSERT_TRUE(MP_calcPercentilePoints(big.data(), big.width, big.height, 0.0f, 0.5f, 1.0f, p.get(),
                                        &points));
    // With a single occupied bin, the light point must be that bin itself.
    EXPECT_EQ(points.m_fLight, binOf(grey, *p));

    // Eight threads, so the pass that applies the points runs split over the rows.
    MP_UI_SetIdealThreadCount(8);
    ASSERT_EQ(runWithRecord(kPercentBW.m_pName, big, *p), 0);
    // The expected value rebuilds the light branch: d is the distance of the light point from the
    // pixel's luminance, v = (1 - d²) / 2 + 1/2, and each channel is scaled by v / (lum + 0.001).
    const float lum = 0.3333f * (grey * k) + 0.3334f * (grey * k) + 0.3333f * (grey * k);
    const float d = points.m_fLight - lum;
    const float v = (1.0f - d * d) * 0.5f + 0.5f;
    const int expected = (int)(grey * k * v / (lum + 0.001f) * 65535.0f);
    // The first and last pixels, at opposite ends of the picture, must both match.
    EXPECT_NEAR(big.pixels[0], expected, 1);
    EXPECT_NEAR(big.pixels[big.pixels.size() - 1], expected, 1);
}

// ---------------------------------------------------------------------------
// Weighed black/white point
// ---------------------------------------------------------------------------

TEST_F(TonalPoints, WeighedStretchLeavesAnAllWhitePictureWhite)
{
    Picture white = makePicture(60, 50, 65535, 65535, 65535);
    auto p = makeRecord(kWeighedBW);
    p->p[0][0] = 1.0f;
    ASSERT_EQ(runWithRecord(kWeighedBW.m_pName, white, *p), 0);
    // An all-white picture still ends with the full range 0..1 in the record, so the stretch
    // leaves it as it is.
    EXPECT_EQ(p->lummin, 0.0f);
    EXPECT_EQ(p->lummax, 1.0f);
    EXPECT_EQ(comparePictures(white, makePicture(60, 50, 65535, 65535, 65535)), "");
}

TEST_F(TonalPoints, WeighedStretchWithoutAMeasurableScaleKeepsTheFullRange)
{
    // Less than 10 pixels wide: no scale reaches 2 pixels.
    const Picture source = makeNoisePicture(9, 40, 5);
    Picture out = source;
    auto p = makeRecord(kWeighedBW);
    // These preset values must be overwritten with 0 and 1. The stretch then leaves the picture
    // within one unit.
    p->lummin = 0.3f;
    p->lummax = 0.4f;
    ASSERT_EQ(runWithRecord(kWeighedBW.m_pName, out, *p), 0);
    EXPECT_EQ(p->lummin, 0.0f);
    EXPECT_EQ(p->lummax, 1.0f);
    EXPECT_EQ(comparePictures(out, source, 1), "");
}

TEST_F(TonalPoints, WeighedStretchSpreadsAMidtonePicture)
{
    Picture picture = makePicture(80, 60, 0, 0, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            std::fill(picture.at(x, y), picture.at(x, y) + 3, (uint16_t)(16384 + 410 * x));
    auto p = makeRecord(kWeighedBW);
    p->p[0][0] = 0.0f;
    Picture out = picture;
    ASSERT_EQ(runWithRecord(kWeighedBW.m_pName, out, *p), 0);
    // The box averages of the smaller scales pull the extremes inwards.
    EXPECT_GT(p->lummin, 0.25f);
    EXPECT_LT(p->lummin, 0.3f);
    EXPECT_GT(p->lummax, 0.6f);
    EXPECT_LT(p->lummax, 0.75f);
    // The measured range lies inside the real one, so both end columns are pushed past it and
    // clipped to 0 and 65535.
    EXPECT_EQ(out.at(0, 30)[0], 0);
    EXPECT_EQ(out.at(79, 30)[0], 65535);

    // The layer at opacity 0 gives the source back.
    setLayer(*p, 1, 0.0f, 0.0f);
    EXPECT_EQ(comparePictures(runPicture(kWeighedBW.m_pName, picture, *p), roundTripPicture(picture)), "");
}

// ---------------------------------------------------------------------------
// Histogram equalisation
// ---------------------------------------------------------------------------

TEST_F(TonalPoints, EqualizeLeavesAllBlackAndAllWhitePicturesAlone)
{
    for (uint16_t v : {(uint16_t)0, (uint16_t)65535}) {
        // All-black and all-white pictures give no distribution to equalise. The memcmp below
        // shows the entry writes nothing into the record either.
        Picture picture = makePicture(13, 11, v, v, v);
        auto p = makeRecord(kEqualize);
        p->p[0][0] = 1.0f;
        auto before = copyRecord(*p);
        EXPECT_EQ(runWithRecord(kEqualize.m_pName, picture, *p), 0);
        EXPECT_EQ(comparePictures(picture, makePicture(13, 11, v, v, v)), "");
        EXPECT_EQ(std::memcmp(p.get(), before.get(), sizeof(MP_Params)), 0) << v;
    }
}

TEST_F(TonalPoints, EqualizeWritesTheCurveOfTheDistribution)
{
    // Every sampled pixel in one bin at about 0.3: F is 0 at 0.2 and 1 above.
    Picture picture = makePicture(13, 11, 19661, 19661, 19661);
    auto p = makeRecord(kEqualize);
    p->p[0][0] = 1.0f;
    // The value 2.7 in p[1][0] comes back as 2.0, while p[1][1] keeps its 50.
    p->p[1][0] = 2.7f;
    p->p[1][1] = 50.0f;
    ASSERT_EQ(runWithRecord(kEqualize.m_pName, picture, *p), 0);
    // The pairs are x, y knots in row 0, with the ends fixed at (0,0) and (1,1). Inner knots move
    // towards F by 0.35 at 0.2 and 0.8 and by 0.7 at 0.4 and 0.6: 0.2 becomes 0.13, 0.4 becomes
    // 0.82, 0.6 becomes 0.88 and 0.8 becomes 0.87.
    const float expected[12] = {0.0f, 0.0f,
                                0.2f, 0.2f + 0.2f * -0.35f,
                                0.4f, 0.4f + (0.4f - 1.0f) * -0.7f,
                                0.6f, 0.6f + (0.6f - 1.0f) * -0.7f,
                                0.8f, 0.8f + (0.8f - 1.0f) * -0.35f,
                                1.0f, 1.0f};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(p->p[0][i], expected[i]) << i;
    EXPECT_EQ(p->p[1][0], 2.0f);
    EXPECT_FLOAT_EQ(p->p[1][1], 50.0f);
}

TEST_F(TonalPoints, EqualizeAtStrengthZeroRunsTheDiagonalCurve)
{
    const Picture source = makeNoisePicture(31, 17, 4);
    auto p = makeRecord(kEqualize);
    p->p[0][0] = 0.0f;
    const Picture equalized = runPicture(kEqualize.m_pName, source, *p);
    auto g = makeRecord(kGradation);
    // At strength 0 the equalisation must give exactly the gradation entry with a diagonal curve,
    // run directly so that the execution manager does not skip it.
    setDiagonal(*g, 0);
    EXPECT_EQ(comparePictures(equalized, runDirect(kGradation.m_pName, source, *g)), "");
}

// ---------------------------------------------------------------------------
// Gradation curve
// ---------------------------------------------------------------------------

struct GradationCase
{
    // The six y values of the curve; m_iTolerance is in 16-bit units and m_pWhat labels the trace.
    float m_fCurve[6];
    Rgb m_Source;
    Rgb m_Expected;
    int m_iTolerance;
    const char *m_pWhat;
};

TEST_F(TonalPoints, GradationScalesTheColourToTheCurve)
{
    // In the "ratios kept" case all three channels grow by the same factor of about 1.9275 (57826
    // / 30000, 28913 / 15000, 11565 / 6000), so the gain is applied to the colour as a whole.
    const GradationCase cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {10000, 10000, 10000}, {32767, 32767, 32767}, 8, "flat grey"},
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         {30000, 15000, 6000},
         {57826, 28913, 11565},
         12,
         "ratios kept"},
        {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0}, {0, 0, 0}, 0, "black"},
        {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {2, 0, 0}, {0, 0, 0}, 0, "index 0 gets gain 0"},
        {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {1000, 0, 0}, {65535, 0, 0}, 0, "limited to white"},
    };
    for (const GradationCase &c : cases) {
        for (bool full : {false, true}) {
            auto p = makeRecord(kGradation);
            setSpline(*p, 0, c.m_fCurve);
            if (full)
                colourtest::forceFullWorker(*p, 2);
            SCOPED_TRACE(std::string(c.m_pWhat) + (full ? " full" : ""));
            const Rgb out = runPixelDirect(kGradation.m_pName, c.m_Source.r, c.m_Source.g, c.m_Source.b, *p);
            EXPECT_RGB(out, c.m_Expected.r, c.m_Expected.g, c.m_Expected.b, c.m_iTolerance);
        }
    }
}

TEST_F(TonalPoints, GradationDiagonalIsNearlyButNotExactlyTheIdentity)
{
    const Picture source = makeGradientPicture(37, 23);
    auto p = makeRecord(kGradation);
    setDiagonal(*p, 0);
    // Skipped by the execution manager.
    EXPECT_EQ(comparePictures(runPicture(kGradation.m_pName, source, *p), source), "");
    // Run directly, the end knots at -0.01 and 1.01 bend the curve, most of
    // all near black.
    const Picture direct = runDirect(kGradation.m_pName, source, *p);
    EXPECT_FALSE(comparePictures(direct, source).empty());
    const colourtest::Rgb mid = runPixelDirect(kGradation.m_pName, 32768, 32768, 32768, *p);
    // Near mid-grey the bend from the end knots stays within 300 units.
    EXPECT_NEAR(mid.r, 32768, 300);
}

TEST_F(TonalPoints, GradationIgnoresTheOuterXValues)
{
    const Picture source = makeNoisePicture(19, 13, 8);
    auto p = makeRecord(kGradation);
    setSpline(*p, 0, {0.1f, 0.3f, 0.5f, 0.6f, 0.7f, 0.9f});
    const Picture a = runDirect(kGradation.m_pName, source, *p);
    // The first and last x values are moved inwards. Identical output shows the entry uses its own
    // end positions and ignores these.
    p->p[0][0] = 0.15f;
    p->p[0][10] = 0.85f;
    EXPECT_EQ(comparePictures(runDirect(kGradation.m_pName, source, *p), a), "");
}

} // namespace

} // namespace test_tonal

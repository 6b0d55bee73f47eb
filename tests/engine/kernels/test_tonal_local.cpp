// The local contrast operators (worked values, neutral settings, the radius
// limit, panorama wrap) and the checks every tonal operator gets: identical
// bytes for every thread count and no crash on hostile rows.

#include "tests/engine/kernels/test_tonal_support.h"

#include "engine/MP_calccl.h"
#include "engine/kernelthreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace test_tonal_local {

namespace {

using namespace tonaltest;

using TonalLocal = TonalKernelTest;

// Row 0 carries the radius and row 1 the strength. Everything else keeps the catalogue defaults.
std::unique_ptr<MP_Params> localRecord(const KernelRows &rows, float radius, float strength)
{
    auto p = makeRecord(rows);
    p->p[0][0] = radius;
    p->p[1][0] = strength;
    return p;
}

TEST_F(TonalLocal, NeutralStrengthsLeaveThePictureAsItWas)
{
    const Picture source = makeNoisePicture(37, 23, 21);
    // Local contour at 0.5 and veiling glare at 0: the effect is the pixel
    // itself, so only the read-and-write conversion remains.
    EXPECT_EQ(comparePictures(runDirect(kLocalContour.m_pName, source, *localRecord(kLocalContour, 0.1f, 0.5f)),
                              roundTripPicture(source)),
              "");
    // Veiling glare at strength 0 is run through the execution manager, yet only the conversion
    // remains, so the manager does not skip it.
    EXPECT_EQ(comparePictures(runPicture(kVeilingGlare.m_pName, source, *localRecord(kVeilingGlare, 0.1f, 0.0f)),
                              roundTripPicture(source)),
              "");
    // Local contrast at 0.25 (s = 0) is skipped by the execution manager.
    EXPECT_EQ(comparePictures(runPicture(kLocalContrast.m_pName, source, *localRecord(kLocalContrast, 0.1f, 0.25f)),
                              source),
              "");
}

TEST_F(TonalLocal, LocalContrastAtZeroStrengthOnlyDarkensSlightly)
{
    // Run directly: c x L / (L + 0.001).
    const uint16_t grey = 3000;
    const Picture source = makePicture(7, 5, grey, grey, grey);
    const Picture out = runDirect(kLocalContrast.m_pName, source, *localRecord(kLocalContrast, 0.1f, 0.25f));
    const float c = grey * k;
    const float lum = 0.3333f * c + 0.3334f * c + 0.3333f * c;
    // Worked value: grey 3000 is c = 0.04578. The weights sum to 1, so lum = c, and c x c / (c +
    // 0.001) gives about 2935.
    const int expected = (int)(c * (lum / (lum + 0.001f)) * 65535.0f);
    EXPECT_NEAR(out.pixels[0], expected, 1);
    EXPECT_LT(out.pixels[0], grey);
}

TEST_F(TonalLocal, StrengthPushesAwayFromOrTowardsTheMean)
{
    const Picture source = makeNoisePicture(37, 23, 5);
    const double before = luminanceSpread(source);
    // Slider 0: s = -1.25, the chain's pre-smoothing.
    EXPECT_LT(luminanceSpread(runPicture(kLocalContrast.m_pName, source, *localRecord(kLocalContrast, 0.02f, 0.0f))),
              before);
    EXPECT_GT(luminanceSpread(runPicture(kLocalContrast.m_pName, source, *localRecord(kLocalContrast, 0.02f, 0.5f))),
              before);
    EXPECT_GT(luminanceSpread(runPicture(kLocalContour.m_pName, source, *localRecord(kLocalContour, 0.02f, 1.0f))),
              before);
}

TEST_F(TonalLocal, VeilingGlarePushesEachChannelAwayFromTheMeanColour)
{
    // One bright pixel in a dark field: its mean lies below it, so it rises by
    // the square root of the difference (far more than the difference); the
    // dark neighbours' mean lies above them, so they sink.
    Picture picture = makePicture(5, 5, 6554, 6554, 6554);
    std::fill(picture.at(2, 2), picture.at(2, 2) + 3, (uint16_t)39321);
    const Picture out = runPicture(kVeilingGlare.m_pName, picture, *localRecord(kVeilingGlare, 0.02f, 1.0f));
    // Channels of equal value go through the same arithmetic, so the bright pixel stays grey.
    EXPECT_GT(out.at(2, 2)[0], 39321 + 6554);
    EXPECT_LT(out.at(1, 2)[0], 6554);
    EXPECT_EQ(out.at(2, 2)[0], out.at(2, 2)[2]);
}

TEST_F(TonalLocal, ZeroMaskCurveLeavesPixelsUnchanged)
{
    const Picture source = makeNoisePicture(23, 19, 2);
    for (const KernelRows &rows : {kLocalContrast, kLocalContour, kVeilingGlare}) {
        auto p = localRecord(rows, 0.05f, 0.9f);
        // A flat mask curve of 0 in row 2 blends nothing of the effect back in, for every local
        // operator.
        colourtest::setFlatSpline(*p, 2, 0.0f);
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *p), roundTripPicture(source)), "")
            << rows.m_pName;
    }
}

// The mean, the similarity weights and the push curves, pixel by pixel, for a
// radius of 5 and a footprint that narrows away from the centre row (loop
// step 1, no panorama): every stored byte as the operators' formulas give it.
TEST_F(TonalLocal, EveryPixelFollowsTheSimilarityWeightedMean)
{
    const Picture source = makeNoisePicture(17, 13, 5);
    const int r = 5; // trunc(500 x 0.01)
    // 65535 / (2 x 25) = 1310.7. The footprint's farthest point, at distance² 50, lands on the
    // last entry of the exponential table.
    const float scale = 65535.0f / (float)(2 * r * r);
    // The weights in units of 1/16384 are 5460, 5462 and 5460. Their sum is 16382, so the integer
    // plane lies slightly below the float luminance.
    const int wr = (int)(0.3333f * 16384.0f), wg = (int)(0.3334f * 16384.0f), wb = (int)(0.3333f * 16384.0f);
    auto plane = [&](int x, int y) {
        const uint16_t *q = source.at(x, y);
        return (q[0] * wr + q[1] * wg + q[2] * wb) >> 14;
    };
    // The difference is quantised to 16 bits, as the operators store it, before the power is
    // taken. The exponent may depend on the quantised value.
    auto curve = [](float d, auto exponentOf) {
        const float x = (float)((int)(d * 65535.0f) & 0xFFFF) * k;
        return powf(x, exponentOf(x));
    };
    const struct
    {
        const KernelRows *m_pRows;
        float m_fStrength;
    } cases[] = {{&kLocalContrast, 0.7f}, {&kLocalContrast, 0.0f}, {&kLocalContour, 0.9f}, {&kVeilingGlare, 0.6f}};
    for (const auto &c : cases) {
        auto p = localRecord(*c.m_pRows, 0.01f, c.m_fStrength);
        colourtest::setFlatSpline(*p, 2, 0.9f);
        p->unit_kernel_multiplier = 1.0f;
        p->cpu_loopstep_mulitplier = 14.0f;
        for (int dy = -r; dy <= r; ++dy)
            p->lx[500 + dy] = (int16_t)(r - std::abs(dy) / 2);
        const Picture out = runDirect(c.m_pRows->m_pName, source, *p, 3);
        const float mask = MP_temp2_table[0]; // the flat curve
        int mismatches = 0;
        for (int y = 0; y < source.height; ++y) {
            for (int x = 0; x < source.width; ++x) {
                const uint16_t *px = source.at(x, y);
                const float col[3] = {px[0] * k, px[1] * k, px[2] * k};
                const float lum = 0.3333f * col[0] + 0.3334f * col[1] + 0.3333f * col[2];
                const int li = (int)(lum * 65535.0f);
                float sumW = 0.0f, sumV = 0.0f, sumC[3] = {0.0f, 0.0f, 0.0f};
                for (int dy = -r; dy <= r; ++dy) {
                    for (int dx = -p->lx[500 + dy]; dx <= p->lx[500 + dy]; ++dx) {
                        // Without panorama mode, neighbours outside the picture are dropped rather
                        // than wrapped. Border pixels therefore average over fewer samples.
                        if (y + dy < 0 || y + dy >= source.height || x + dx < 0 || x + dx >= source.width)
                            continue;
                        const int v = plane(x + dx, y + dy);
                        // Weight = spatial falloff from the exponential table × similarity 1 /
                        // (|li - v| × k + 0.010000001). A neighbour of equal luminance gets about
                        // 100; one 0.1 away gets about 9.
                        const float w = MP_exp_table[std::min(65535, (int)((float)(dy * dy + dx * dx) * scale))]
                                        * (1.0f / ((float)std::abs(li - v) * k + 0.010000001f));
                        sumV += (float)v * w;
                        for (int i = 0; i < 3; ++i)
                            sumC[i] += (float)source.at(x + dx, y + dy)[i] * w;
                        sumW += w;
                    }
                }
                float changed[3];
                if (c.m_pRows == &kLocalContrast) {
                    // Strength 0.7 gives s = 2.25 and strength 0 gives s = -1.25.
                    const float s = (c.m_fStrength - 0.25f) * 5.0f;
                    const float d = lum - sumV * k / sumW;
                    auto grow = [](float x) { return 1.0f + 4.0f * x; };
                    // The exponent 1 + 4x flattens small differences: x = 0.1 is raised to 1.4.
                    const float moved = d < 0.0f ? lum - s * curve(-d, grow) : lum + s * curve(d, grow);
                    for (int i = 0; i < 3; ++i)
                        changed[i] = std::clamp(col[i] * (moved / (lum + 0.001f)), 0.0f, 1.0f);
                } else if (c.m_pRows == &kLocalContour) {
                    // Strength 0.9 gives 20 × 1.2 = 24 times the luminance difference from the
                    // mean. Strength 0.5 gives t = 0, the neutral contour.
                    const float t = 20.0f * ((c.m_fStrength - 0.5f) * 3.0f) * std::fabs(lum - sumV * k / sumW);
                    for (int i = 0; i < 3; ++i)
                        changed[i] = std::clamp(col[i] + t * (col[i] * col[i]), 0.0f, 1.0f);
                } else {
                    const float s = c.m_fStrength;
                    // A fixed exponent: strength 0.6 gives 0.7, which enlarges differences below
                    // 1.
                    auto fixed = [s](float) { return 1.0f - 0.5f * s; };
                    for (int i = 0; i < 3; ++i) {
                        const float mean = sumC[i] * k / sumW;
                        const float pushed = mean > col[i] ? col[i] - curve(mean - col[i], fixed)
                                                           : col[i] + curve(col[i] - mean, fixed);
                        changed[i] = std::clamp(s * pushed + (1.0f - s) * col[i], 0.0f, 1.0f);
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    // Mask 0.9 from the flat curve: 10 % source, 90 % effect.
                    const float o = col[i] * (1.0f - mask) + changed[i] * mask;
                    // Storing truncates values inside 0..1 and pins values at or beyond the ends
                    // to 0 or 65535.
                    const int expected = o > 0.0f ? (o < 1.0f ? (int)(65535.0f * o) : 65535) : 0;
                    // Only the first three mismatches per case are reported, so one systematic
                    // error does not flood the output.
                    if (out.at(x, y)[i] != expected && ++mismatches <= 3)
                        ADD_FAILURE() << c.m_pRows->m_pName << " " << c.m_fStrength << " at " << x << ", " << y
                                      << " channel " << i << ": " << out.at(x, y)[i] << " instead of " << expected;
                }
            }
        }
    }
}

// Preset files may hold slider values far above 1; the radius stays that of 1.
TEST_F(TonalLocal, RadiusAboveOneActsAsOne)
{
    const Picture source = makeNoisePicture(37, 23, 13);
    for (const KernelRows &rows : {kLocalContrast, kLocalContour, kVeilingGlare}) {
        const Picture one = runPicture(rows.m_pName, source, *localRecord(rows, 1.0f, 0.9f));
        // Radius 4 must give the same bytes as radius 1.
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *localRecord(rows, 4.0f, 0.9f)), one), "")
            << rows.m_pName;
    }
}

// In panorama mode columns wrap, so shifting the picture round shifts the
// result the same way; without it the borders see only their own side.
TEST_F(TonalLocal, PanoramaModeWrapsAtTheLeftAndRightBorders)
{
    const Picture source = makeNoisePicture(37, 23, 17);
    const int shift = 11;
    for (const KernelRows &rows : {kLocalContrast, kLocalContour, kVeilingGlare}) {
        auto p = localRecord(rows, 0.03f, 0.9f);
        MP_UI_SetPanoramaMode(1);
        const Picture wrapped = runPicture(rows.m_pName, source, *p);
        // Shifting the source by 11 columns must shift the result by exactly 11, which holds only
        // if columns wrap.
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, rollColumns(source, shift), *p),
                                  rollColumns(wrapped, shift)),
                  "")
            << rows.m_pName;
        MP_UI_SetPanoramaMode(0);
        const Picture flat = runPicture(rows.m_pName, source, *p);
        // The top-left pixel sees across the left border only in panorama mode, so the two runs
        // must differ there.
        EXPECT_NE(testsupport::compareBuffers(flat.at(0, 0), wrapped.at(0, 0), 3), "") << rows.m_pName;
        EXPECT_NE(comparePictures(flat, wrapped), "") << rows.m_pName;
    }
}

// ---------------------------------------------------------------------------
// Every tonal operator
// ---------------------------------------------------------------------------

class TonalSweep : public TonalKernelTest, public ::testing::WithParamInterface<KernelRows>
{
};

std::string kernelName(const ::testing::TestParamInfo<KernelRows> &info)
{
    // A name such as "MP_calcPixelbwpoint" yields "bwpoint" as the test suffix.
    return std::string(info.param.m_pName).substr(12); // after "MP_calcPixel"
}

// Settings that change the picture, with or without the full worker.
std::unique_ptr<MP_Params> changingRecord(const KernelRows &rows, bool full)
{
    auto p = makeRecord(rows);
    // Local operators are recognised by at least two sliders and a spline. They get a small radius
    // and a strong setting.
    if (rows.m_Sliders.size() >= 2 && !rows.m_Splines.empty()) { // local operators
        p->p[0][0] = 0.04f;
        p->p[1][0] = 0.8f;
    }
    // lummin and lummax are set so that the stretching entries also change the picture.
    p->lummin = 0.1f;
    p->lummax = 0.8f;
    if (!rows.m_Splines.empty() && rows.m_Splines[0] == 0)
        setSpline(*p, 0, {0.0f, 0.3f, 0.5f, 0.7f, 0.85f, 1.0f});
    if (full) {
        // The full variant adds a layer at 70 % and a mask, so the thread checks also cover the
        // blended path.
        setLayer(*p, rows.m_iLayerRow, 3.0f, 70.0f);
        colourtest::addMask(*p, rows.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    return p;
}

TEST_P(TonalSweep, ThreadCountsGiveIdenticalBytes)
{
    const KernelRows &rows = GetParam();
    // A wide noise picture and a narrow, tall gradient of 300 rows, so that each thread count
    // splits the rows differently.
    const Picture pictures[] = {makeNoisePicture(37, 23, 7), makeGradientPicture(5, 300)};
    for (const Picture &picture : pictures) {
        for (bool full : {false, true}) {
            auto record = changingRecord(rows, full);
            const Picture one = runPicture(rows.m_pName, picture, *record, 1);
            // This guards against an operator that changes nothing, which would match every thread
            // count trivially.
            EXPECT_NE(comparePictures(one, picture), "") << "nothing changed";
            for (int threads : {2, 3, 8})
                EXPECT_EQ(comparePictures(runPicture(rows.m_pName, picture, *record, threads), one), "")
                    << threads << " threads, " << picture.width << " x " << picture.height
                    << (full ? ", full worker" : "");
        }
    }
}

TEST_P(TonalSweep, MaskedOutPixelsKeepTheSource)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(21, 17, 3);
    auto p = changingRecord(rows, false);
    colourtest::maskEverythingOut(*p, rows.geometryRow());
    EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *p), roundTripPicture(source)), "");
}

TEST_P(TonalSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const KernelRows &rows = GetParam();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 4294967.0f, nan};
    const Picture pictures[] = {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2),
                                makeNoisePicture(37, 23, 3)};
    for (float v : values) {
        for (const Picture &picture : pictures) {
            auto p = makeRecord(rows);
            // Every row up to the layer row gets the same hostile value. lummax = -v also reverses
            // the range, and NaN is included.
            for (int row = 0; row <= rows.m_iLayerRow; ++row)
                for (int i = 0; i < 12; ++i)
                    p->p[row][i] = v;
            p->lummin = v;
            p->lummax = -v;
            p->lumr = v;
            const colourtest::RunResult r = colourtest::run(rows.m_pName, picture, *p, 3);
            // Declining with -1 is accepted as well as 0; only a crash or another code fails.
            EXPECT_TRUE(r.m_iResult == 0 || r.m_iResult == -1) << rows.m_pName << " " << v;
        }
    }
}

// The tables and planes live in the scratch buffer. Without it the stretch,
// the curve and the neighbourhood operators fail and leave the picture; the
// automatic and manual stretches quietly do nothing (and the manual one
// writes nothing into the record either).
TEST_F(TonalLocal, WithoutTheScratchBufferThePictureStaysAsItWas)
{
    const Picture source = makeNoisePicture(13, 9, 4);
    const struct
    {
        const char *m_pName;
        KernelRows m_Rows;
        int m_iResult;
    } cases[] = {
        {"MP_calcPixelbwpoint", kAutomaticBW, -1},
        {kAutomaticBW.m_pName, kAutomaticBW, -1},
        {kManualBW.m_pName, kManualBW, -1},
        {kWeighedBW.m_pName, kWeighedBW, -1},
        {kEqualize.m_pName, kEqualize, -1},
        {kGradation.m_pName, kGradation, -1},
        {kLocalContrast.m_pName, kLocalContrast, -1},
        {kLocalContour.m_pName, kLocalContour, -1},
        {kVeilingGlare.m_pName, kVeilingGlare, -1},
    };
    for (const auto &c : cases) {
        auto record = changingRecord(c.m_Rows, false);
        Picture picture = source;
        // The buffer is made available again right after the call, so later cases and tests run
        // normally.
        MP_SetScratchBufferUnavailable(true);
        const int result = MP_UI_executeKernel(c.m_pName, picture.width, picture.height, picture.data(),
                                               picture.data(), 6, 6, record.get(), -1, 0.0f, 1.0f);
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(result, c.m_iResult) << c.m_pName;
        EXPECT_EQ(comparePictures(picture, source), "") << c.m_pName;
        // The manual stretch must leave the 0.1 and 0.8 from changingRecord in the record.
        if (c.m_Rows.m_pName == kManualBW.m_pName) {
            EXPECT_EQ(record->lummin, 0.1f);
            EXPECT_EQ(record->lummax, 0.8f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tonal, TonalSweep, ::testing::ValuesIn(allTonalKernels()), kernelName);

TEST_F(TonalLocal, PlainStretchGivesIdenticalBytesForEveryThreadCount)
{
    const Picture source = makeNoisePicture(37, 23, 19);
    auto p = makeRecord(kAutomaticBW);
    p->lummin = 0.2f;
    p->lummax = 0.7f;
    // The plain stretch is run directly, outside the sweep, since it is not among the swept
    // kernels.
    const Picture one = runDirect("MP_calcPixelbwpoint", source, *p, 1);
    for (int threads : {2, 3, 8})
        EXPECT_EQ(comparePictures(runDirect("MP_calcPixelbwpoint", source, *p, threads), one), "");
}

// ---------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------

std::vector<float> s_Progress;

// The first argument is ignored; only the progress values are recorded in order.
void collectProgress(int, float progress)
{
    s_Progress.push_back(progress);
}

class TonalProgress : public TonalKernelTest
{
protected:
    void SetUp() override
    {
        TonalKernelTest::SetUp();
        s_Progress.clear();
        // Each test starts with an empty list and this sink installed.
        C_SetMessageSink(collectProgress);
    }
    void TearDown() override
    {
        // The sink is removed before the base teardown, so nothing later appends to s_Progress.
        C_SetMessageSink(nullptr);
        TonalKernelTest::TearDown();
    }
};

TEST_F(TonalProgress, EachEntryReportsAsItsPassesDo)
{
    // One thread and 576 rows: nine blocks of 64 rows.
    const Picture source = makeNoisePicture(3, 576, 29);
    const struct
    {
        KernelRows m_Rows;
        size_t m_uReports;
        float m_fFirst;
        float m_fLast;
    } cases[] = {
        {kLocalContrast, 9, 64.0f / 576.0f, 1.0f}, // after every block
        {kGradation, 2, 64.0f / 576.0f, 1.0f},     // after blocks 0 and 8
        {kEqualize, 2, 64.0f / 576.0f, 1.0f},      // through the gradation curve
        {kAutomaticBW, 0, 0.0f, 0.0f},             // single passes report nothing
        {kPercentBW, 0, 0.0f, 0.0f},
        {kWeighedBW, 10, 0.0f, 0.9f},              // one report per scale step
    };
    for (const auto &c : cases) {
        s_Progress.clear();
        auto record = changingRecord(c.m_Rows, false);
        EXPECT_EQ(colourtest::run(c.m_Rows.m_pName, source, *record, 1, 5).m_iResult, 0);
        EXPECT_EQ(s_Progress.size(), c.m_uReports) << c.m_Rows.m_pName;
        // First and last values are only compared when the count matched, so front() is never read
        // on an empty list.
        if (c.m_uReports > 0 && s_Progress.size() == c.m_uReports) {
            EXPECT_FLOAT_EQ(s_Progress.front(), c.m_fFirst) << c.m_Rows.m_pName;
            EXPECT_FLOAT_EQ(s_Progress.back(), c.m_fLast) << c.m_Rows.m_pName;
        }
    }
}

} // namespace

} // namespace test_tonal_local

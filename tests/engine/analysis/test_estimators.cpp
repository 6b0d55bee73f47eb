#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/estimators.h"
#include "engine/imaging/stats.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::Picture;

// A black picture with one pixel of channel sum 3 x value at (x, y).
Picture singlePixel(int w, int h, int x, int y, uint16_t value)
{
    Picture p = testsupport::makePicture(w, h, 0, 0, 0);
    uint16_t *px = p.at(x, y);
    px[0] = px[1] = px[2] = value;
    return p;
}

float meanResponse(double sum, int a, int b)
{
    return (float)sum * 0.33333f * 1.5259022e-05f * 1.2533141f / (float)(a * b);
}

TEST(Estimators, WorkedValuesOfTheSinglePictureEstimates)
{
    // Brightness: every second pixel of every second row, divided by
    // ((w/2) h)/2, with the factor 0.33333 (not 1/3).
    Picture grey = testsupport::makePicture(4, 4, 30000, 30000, 30000);
    EXPECT_FLOAT_EQ(MP_UI_CalcOptimizeGammaValue(4, 4, grey.data()),
                    (float)(4 * 90000) * 0.33333f * 1.5259022e-05f / 4.0f);

    // One bright pixel inside an 11 x 11 picture: as centre it gives 4 P, as
    // edge middle 2 P in four windows and as corner P in four: 16 P in all.
    Picture spot = singlePixel(11, 11, 5, 5, 1000);
    EXPECT_FLOAT_EQ(MP_UI_CalcOptimizeDeNoiseValue(11, 11, spot.data(), 1),
                    meanResponse(16.0 * 3000, 6 * 9 - 12, 9 - 2) * 10.0f);
    // The Laplacian: 8 P as centre and P in each of the eight neighbours'
    // windows; its divisor counts step-3 windows whatever the step.
    EXPECT_FLOAT_EQ(MP_UI_CalcOptimizeSharpenValue(11, 11, 1, spot.data()),
                    meanResponse(16.0 * 3000, 9 / 3 - 2, 9 / 3 * 6 - 12));

    // Colourfulness of a pure red pixel grid: m = R/3, spread 4/3 R.
    Picture red = testsupport::makePicture(3, 3, 30000, 0, 0);
    const float m = 30000.0f * 0.33333f;
    const int mi = (int)m;
    const float term = (float)((30000 - mi) + 2 * mi) * (1.0f / (m + 0.001f));
    EXPECT_FLOAT_EQ(MP_UI_CalcOptimizeColorValue(3, 3, red.data()), 0.33333f * term);

    // A uniform picture has neither noise, detail nor contrast.
    Picture flat = testsupport::makePicture(37, 23, 20000, 30000, 40000);
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(37, 23, flat.data(), 2), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeSharpenValue(37, 23, 1, flat.data()), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeContrastValue(37, 23, flat.data()), 0.0f);
    EXPECT_EQ(MP_UI_CalcDetailValue(37, 23, flat.data(), 1), 0.0f);
}

TEST(Estimators, TinyAndMissingPicturesGiveZero)
{
    Picture noise = testsupport::makeNoisePicture(7, 7, 3);
    for (int size : {1, 2, 3, 5, 7}) {
        SCOPED_TRACE(size);
        EXPECT_GE(MP_UI_CalcOptimizeGammaValue(size, size, noise.data()), 0.0f);
        EXPECT_GE(MP_UI_CalcOptimizeColorValue(size, size, noise.data()), 0.0f);
        EXPECT_EQ(MP_UI_CalcOptimizeSharpenValue(size, size, 1, noise.data()), 0.0f);
        EXPECT_EQ(MP_MT_CalcOptimizeDeNoiseValue(size, size, noise.data(), 1, 7), 0.0f);
        if (size < 5)
            EXPECT_EQ(MP_UI_CalcOptimizeContrastValue(size, size, noise.data()), 0.0f);
        EXPECT_GE(MP_UI_CalcDetailValue(size, size, noise.data(), 1), 0.0f);
    }
    EXPECT_EQ(MP_CalcOptimizeDeNoiseValuePattern3x3(0, 5, 0, 5, 5, 5, 1, noise.data()), 0.0f);
    // One pixel wide: divisors that would be negative on both sides give 0,
    // not a positive product.
    EXPECT_EQ(MP_UI_CalcOptimizeGammaValue(1, 7, noise.data()), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(3, 3, noise.data(), 1), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeGammaValue(4, 4, nullptr), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeColorValue(4, 4, nullptr), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(4, 4, nullptr, 2), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeContrastValue(4, 4, nullptr), 0.0f);
    EXPECT_EQ(MP_MT_CalcOptimizeDeNoiseValue(4, 4, nullptr, 1, 3), 0.0f);
}

TEST(Estimators, ContrastWithoutScratchBufferIsOneHundredth)
{
    Picture noise = testsupport::makeNoisePicture(37, 23, 5);
    MP_SetScratchBufferUnavailable(true);
    const float value = MP_UI_CalcOptimizeContrastValue(37, 23, noise.data());
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(value, 0.01f);
    EXPECT_GT(MP_UI_CalcOptimizeContrastValue(37, 23, noise.data()), 0.0f);
}

TEST(Estimators, TimingLinesAreSilentInAnimationMode)
{
    Picture p = testsupport::makeNoisePicture(37, 23, 9);
    {
        testsupport::LogCapture log;
        MP_UI_CalcOptimizeDeNoiseValue(37, 23, p.data(), 2);
        MP_UI_CalcOptimizeGammaValue(37, 23, p.data());
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_NE(log.lines()[0].find(" ms Estimate DeNoise - "), std::string::npos);
        EXPECT_NE(log.lines()[1].find(" ms Estimate Gamma - "), std::string::npos);
    }
    MP_UI_SetAnimMode(1);
    testsupport::LogCapture log;
    MP_UI_CalcOptimizeDeNoiseValue(37, 23, p.data(), 2);
    MP_UI_CalcOptimizeColorValue(37, 23, p.data());
    MP_UI_CalcOptimizeContrastValue(37, 23, p.data());
    // The noise-grid family prints always.
    MP_MT_CalcOptimizeDeNoiseValue(37, 23, p.data(), 1, 3);
    MP_UI_CalcDetailValue(37, 23, p.data(), 1);
    MP_UI_SetAnimMode(0);
    ASSERT_EQ(log.lines().size(), 2u) << log.text();
    EXPECT_NE(log.lines()[0].find(" ms Estimate DeNoise (3x3) - "), std::string::npos);
    EXPECT_NE(log.lines()[1].find(" ms MP_UI_CalcDetailValue - "), std::string::npos);
}

// ---------------------------------------------------------------------------
// Multi-threaded noise estimate
// ---------------------------------------------------------------------------

class NoiseThreads : public enginetest::ThreadsRestoredTest {};

TEST_F(NoiseThreads, MaskSumsOfOneBrightPixel)
{
    // Every window over the pixel adds |coefficient| x P: the sums of the
    // absolute mask entries are 16, 48 and 112, scaled by 1, 0.6 and 0.32.
    Picture spot = singlePixel(21, 21, 10, 10, 1000);
    MP_UI_SetIdealThreadCount(3);
    const struct { int size; float scaled; } cases[] = {{3, 16.0f * 3000}, {5, 48.0f * 3000 * 0.6f},
                                                        {7, 112.0f * 3000 * 0.32f}, {4, 16.0f * 3000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const float result = MP_MT_CalcOptimizeDeNoiseValue(21, 21, spot.data(), 1, c.size);
        EXPECT_FLOAT_EQ(VarianceSum, c.scaled);
        EXPECT_FLOAT_EQ(result, meanResponse(c.scaled, (21 - 6) * 6 - 12, 21 - 6 - 2) * 10.0f);
    }
}

TEST_F(NoiseThreads, SameResultForEveryThreadCount)
{
    Picture noise = testsupport::makeNoisePicture(37, 23, 21);
    for (int size : {3, 5, 7}) {
        for (int step : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << size << "x" << size << " step " << step);
            MP_UI_SetIdealThreadCount(1);
            const float one = MP_MT_CalcOptimizeDeNoiseValue(37, 23, noise.data(), step, size);
            const float sumOne = VarianceSum;
            EXPECT_GT(one, 0.0f);
            for (int threads : {2, 3, 8}) {
                MP_UI_SetIdealThreadCount(threads);
                EXPECT_EQ(MP_MT_CalcOptimizeDeNoiseValue(37, 23, noise.data(), step, size), one);
                EXPECT_EQ(VarianceSum, sumOne);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Re-exposure and optimiser
// ---------------------------------------------------------------------------

TEST(ReExpose, ExponentsOfTheWorkedParameters)
{
    const struct { float parameter; float exponent; } cases[] = {
        {0.5f, 1.0f}, {0.0f, 1.69402f}, {1.0f, 0.406126f}, {0.25f, 1.33654f}, {0.75f, 0.687986f}};
    const uint16_t values[] = {0, 1, 257, 20000, 32768, 50000, 65534, 65535};
    Picture p = testsupport::makePicture(8, 1, 0, 0, 0);
    for (int i = 0; i < 8; ++i)
        p.at(i, 0)[0] = p.at(i, 0)[1] = p.at(i, 0)[2] = values[i];
    auto params = enginetest::runRecord(0.3f, 0.4f, 0.3f, 1.0f);
    params->p[0][0] = 0.5f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameter);
        Picture out = testsupport::makePicture(8, 1, 1, 1, 1);
        params->p[1][0] = c.parameter;
        ASSERT_EQ(MP_calcOptimizeReExposePicture(8, 1, p.data(), out.data(), 6, 6, params.get()), 0);
        for (int i = 0; i < 8; ++i) {
            const int expected = (int)(std::pow((float)values[i] * 1.5259022e-05f, c.exponent) * 65535.0f);
            EXPECT_NEAR(out.at(i, 0)[1], expected, 1) << values[i];
        }
        EXPECT_EQ(out.at(0, 0)[0], 0);
        EXPECT_EQ(out.at(7, 0)[2], 65535);
    }
    params->p[1][0] = 0.0f;
    Picture mid = testsupport::makePicture(1, 1, 32768, 32768, 32768);
    ASSERT_EQ(MP_calcOptimizeReExposePicture(1, 1, mid.data(), mid.data(), 6, 6, params.get()), 0);
    EXPECT_EQ(mid.at(0, 0)[0], 20255);
    params->p[1][0] = 0.5f;
    Picture noise = testsupport::makeNoisePicture(37, 23, 2);
    Picture same = noise;
    ASSERT_EQ(MP_calcOptimizeReExposePicture(37, 23, same.data(), same.data(), 6, 6, params.get()), 0);
    EXPECT_EQ(testsupport::comparePictures(noise, same), "");
}

TEST(ReExpose, BadArgumentsChangeNothing)
{
    auto params = enginetest::runRecord(0.3f, 0.4f, 0.3f, 1.0f);
    params->p[0][0] = 0.5f;
    params->p[1][0] = 2.0f; // (1.5 - 2)^1.3 is not a number
    Picture p = testsupport::makeNoisePicture(5, 3, 8);
    Picture before = p;
    EXPECT_EQ(MP_calcOptimizeReExposePicture(5, 3, p.data(), p.data(), 6, 6, params.get()), 0);
    EXPECT_EQ(testsupport::comparePictures(before, p), "");
    params->p[1][0] = 0.2f;
    EXPECT_EQ(MP_calcOptimizeReExposePicture(5, 3, nullptr, p.data(), 6, 6, params.get()), -2);
    EXPECT_EQ(MP_calcOptimizeReExposePicture(5, 3, p.data(), p.data(), 6, 6, nullptr), -2);
    EXPECT_EQ(MP_calcOptimizeReExposePicture(5, 3, p.data(), p.data(), 8, 8, params.get()), -2);
    EXPECT_EQ(testsupport::comparePictures(before, p), "");
}

TEST(OptimizeExpose, MovesTheMeanLuminanceToTheTarget)
{
    // Uniform, so that the quarter-size copy the search measures has the
    // preview's mean.
    Picture full = testsupport::makePicture(64, 48, 30000, 36000, 24000);
    Picture preview = testsupport::makePicture(32, 24, 30000, 36000, 24000);
    const float current = MP_UI_GetAverageLuminanceFull(preview.data(), 32, 24);
    Picture before = full;

    // Equal luminances: no trial, nothing changed.
    EXPECT_EQ(MP_UI_OptimizeSingleExpose(64, 48, 32, 24, full.data(), current, current, preview.data()), 0);
    EXPECT_EQ(testsupport::comparePictures(before, full), "");

    for (float target : {current - 0.15f, current + 0.15f}) {
        SCOPED_TRACE(target);
        Picture f = full;
        Picture pv = preview;
        ASSERT_EQ(MP_UI_OptimizeSingleExpose(64, 48, 32, 24, f.data(), current, target, pv.data()), 0);
        const float after = MP_UI_GetAverageLuminanceFull(pv.data(), 32, 24);
        EXPECT_LT(std::fabs(after - target), 0.01f);
        // The full picture went through the same table.
        EXPECT_EQ(f.at(5, 5)[0], pv.at(3, 3)[0]);
        EXPECT_EQ(f.at(5, 5)[2], pv.at(3, 3)[2]);
    }
    EXPECT_EQ(MP_UI_OptimizeSingleExpose(64, 48, 32, 24, nullptr, 0.6f, 0.4f, preview.data()), -2);
}

TEST(OptimizeExpose, SevenHalvingStepsTowardAnUnreachableTarget)
{
    // Every trial stays on the current side of the target, so pos grows by
    // 64, 32, ..., 1 to 127 and the last trial is the best.
    for (float target : {0.0f, 1.0f}) {
        SCOPED_TRACE(target);
        Picture full = testsupport::makePicture(8, 8, 40000, 40000, 40000);
        Picture preview = testsupport::makePicture(8, 8, 40000, 40000, 40000);
        const float current = MP_UI_GetAverageLuminanceFull(preview.data(), 8, 8);
        ASSERT_EQ(MP_UI_OptimizeSingleExpose(8, 8, 8, 8, full.data(), current, target, preview.data()), 0);
        const float parameter = target > current ? 0.5f + 127.0f / 128.0f : 0.5f - 127.0f / 128.0f;
        const float e = std::pow(1.5f - parameter, 1.3f) / std::pow(1.0f, 1.3f);
        const int expected = (int)(std::pow(40000.0f * 1.5259022e-05f, e) * 65535.0f);
        EXPECT_EQ(full.at(3, 3)[0], expected);
        EXPECT_EQ(preview.at(7, 7)[2], expected);
    }
}

// ---------------------------------------------------------------------------
// Noise grid
// ---------------------------------------------------------------------------

// Mid-grey with a little texture everywhere, so every cell gets a level.
Picture texturedGrey(int w, int h, int amplitude)
{
    Picture p = testsupport::makePicture(w, h, 30000, 30000, 30000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y)[1] = (uint16_t)(30000 + ((x * 7 + y * 13) % 5) * amplitude);
    return p;
}

TEST(NoiseGrid, CellsLevelsAndSummary)
{
    testsupport::LogCapture log;
    // Differences below 6400 give level 1 to every cell of a 25 x 25 grid.
    Picture p = texturedGrey(100, 100, 1000);
    MP_UI_FindBestDeNoiseRectangles(100, 100, p.data());
    EXPECT_EQ(NoiseGridam, 625);
    EXPECT_EQ(NoiseGridkmin, 1);
    EXPECT_EQ(NoiseGridkspread, 0);
    EXPECT_EQ(NoiseGridk[0], 1);
    EXPECT_FLOAT_EQ(NoiseGridx1[1], 0.04f);
    EXPECT_FLOAT_EQ(NoiseGridx2[1], 0.08f);
    EXPECT_TRUE(log.contains("Best Rectangle - Found: 625 - best Category: 1"));

    // Every 3 x 3 square holds all five texture steps, so the centre differs
    // by at least 2 steps (6600, above the 6400 of level 1) and at most 4
    // (13200): level 2 is the best.
    Picture coarse = texturedGrey(100, 100, 3300);
    MP_UI_FindBestDeNoiseRectangles(100, 100, coarse.data());
    EXPECT_EQ(NoiseGridkmin, 2);
    Picture flat = testsupport::makePicture(100, 100, 30000, 30000, 30000);
    MP_UI_FindBestDeNoiseRectangles(100, 100, flat.data());
    EXPECT_EQ(NoiseGridam, 0);
    EXPECT_EQ(NoiseGridkmin, 7);
    EXPECT_EQ(NoiseGridkspread, 1);
    // Too dark a centre (below 3200) gets no level.
    Picture dark = texturedGrey(100, 100, 100);
    for (uint16_t &v : dark.pixels)
        v = (uint16_t)(v / 10);
    MP_UI_FindBestDeNoiseRectangles(100, 100, dark.data());
    EXPECT_EQ(NoiseGridam, 0);
    // Cells under one pixel: an empty grid.
    MP_UI_FindBestDeNoiseRectangles(20, 20, p.data());
    EXPECT_EQ(NoiseGridam, 0);
}

TEST(NoiseGrid, OddCellsNeverReadPastTheEdge)
{
    // 125 x 124: cells of 5 pixels with offset 2, so the last row of centres
    // would lie on row 124, one past the picture. Under the address sanitizer
    // the exactly sized buffer shows any read there.
    Picture p = texturedGrey(125, 124, 1000);
    MP_UI_FindBestDeNoiseRectangles(125, 124, p.data());
    EXPECT_EQ(NoiseGridam, 25 * 24);
    MP_UI_ShowDeNoiseRectangles(125, 124, p.data());
}

class NoiseGridThreads : public enginetest::ThreadsRestoredTest {};

TEST_F(NoiseGridThreads, GridNoiseAndMarking)
{
    // Cells of 16 pixels, large enough for the rectangle estimate.
    Picture p = texturedGrey(400, 400, 1000);
    MP_UI_FindBestDeNoiseRectangles(400, 400, p.data());
    MP_UI_SetIdealThreadCount(1);
    const float one = MP_MT_GetOptimizeDeNoiseValue(400, 400, p.data(), 1);
    EXPECT_GT(one, 0.0f);
    EXPECT_LE(one, 0.999f);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(MP_MT_GetOptimizeDeNoiseValue(400, 400, p.data(), 1), one);
    }
    // Without a grid the whole picture is measured.
    MP_UI_FindBestDeNoiseRectangles(20, 20, p.data());
    EXPECT_GT(MP_MT_GetOptimizeDeNoiseValue(400, 400, p.data(), 1), 0.0f);

    // Marking: inside the chosen rectangles the picture stays, outside it fades.
    Picture dark = texturedGrey(100, 100, 1000);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x)
            dark.at(x, y)[0] = dark.at(x, y)[1] = dark.at(x, y)[2] = 1000;
    MP_UI_FindBestDeNoiseRectangles(100, 100, dark.data());
    Picture shown = dark;
    MP_UI_ShowDeNoiseRectangles(100, 100, shown.data());
    EXPECT_EQ(shown.at(20, 50)[0], dark.at(20, 50)[0]);
    EXPECT_EQ(shown.at(90, 50)[0], (uint16_t)(int)(((1000.0f / 65535.0f - 0.5f) * 0.125f + 0.125f) * 65535.0f));
    bool outlined = false;
    for (int x = 40; x < 60; ++x)
        outlined = outlined || shown.at(x, 50)[1] == 53739;
    EXPECT_TRUE(outlined);
}

} // namespace

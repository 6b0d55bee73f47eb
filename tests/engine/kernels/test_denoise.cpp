// The 3 x 3 denoise operators: median with its partial networks at edges and
// corners, min/max, average and the integer box step, and their progress; the
// iterative denoiser's schedule, blend and progress.

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/denoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test_denoise {

namespace {

using namespace filtertest;

using Denoise = FilterKernelTest;

// The median operator at full strength, mask 1, normal at 100 %.
std::unique_ptr<MP_Params> medianRecord()
{
    auto p = catalogueRecord("MP_calcPixelDeNoiseMedian");
    p->p[0][0] = 1.0f;
    return p;
}

} // namespace

TEST_F(Denoise, MedianOfTheCornerIsWhatTheFourValueNetworkLeaves)
{
    // 30000 at the corner, 40000 right, 10000 below, 20000 below right: the
    // partial network leaves 40000, not a median.
    Picture p = makeNoisePicture(6, 5, 1);
    p.at(0, 0)[1] = 30000;
    p.at(1, 0)[1] = 40000;
    p.at(0, 1)[1] = 10000;
    p.at(1, 1)[1] = 20000;
    const Picture out = runDirect("MP_calcPixelDeNoiseMedian", p, *medianRecord());
    EXPECT_EQ(out.at(0, 0)[1], roundTrip(40000));

    // An edge pixel with 60000 10000 50000 above 20000 40000 30000 (the
    // pixel is the 10000): the six-value sequence leaves 60000.
    const uint16_t top[3] = {60000, 10000, 50000};
    const uint16_t second[3] = {20000, 40000, 30000};
    for (int x = 0; x < 3; ++x) {
        p.at(x, 0)[2] = top[x];
        p.at(x, 1)[2] = second[x];
    }
    EXPECT_EQ(runDirect("MP_calcPixelDeNoiseMedian", p, *medianRecord()).at(1, 0)[2], roundTrip(60000));
}

TEST_F(Denoise, MedianInsideThePictureIsTheExactMedian)
{
    const Picture input = makeNoisePicture(37, 23, 808);
    const Picture out = runDirect("MP_calcPixelDeNoiseMedian", input, *medianRecord(), 3);
    for (int y = 1; y < 22; ++y) {
        for (int x = 1; x < 36; ++x) {
            for (int c = 0; c < 3; ++c) {
                std::vector<uint16_t> v;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        v.push_back(input.at(x + dx, y + dy)[c]);
                std::nth_element(v.begin(), v.begin() + 4, v.end());
                ASSERT_EQ(out.at(x, y)[c], roundTrip(v[4])) << x << ", " << y;
            }
        }
    }
    // Strength 0 keeps the pixel (through the conversion).
    auto keep = medianRecord();
    keep->p[0][0] = 0.0f;
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelDeNoiseMedian", input, *keep), roundTripPicture(input)), "");
}

TEST_F(Denoise, MinMaxLeavesFlatAreasAndBlackMapValuesAlone)
{
    auto p = catalogueRecord("MP_calcPixelDeNoiseMinMax");
    p->p[0][0] = 1.0f;
    // The Reduced worker computes on the 16-bit values: a flat area comes
    // back exactly.
    const Picture flat = makePicture(7, 6, 1234, 50000, 777);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelDeNoiseMinMax", flat, *p), flat), "");
    // (2, 0, 3) has map luminance 0 among bright neighbours: unchanged.
    Picture dark = makeNoisePicture(7, 6, 3);
    uint16_t *px = dark.at(3, 3);
    px[0] = 2;
    px[1] = 0;
    px[2] = 3;
    const Picture out = runDirect("MP_calcPixelDeNoiseMinMax", dark, *p);
    EXPECT_EQ(out.at(3, 3)[0], 2);
    EXPECT_EQ(out.at(3, 3)[2], 3);
    // A slightly noisy area is pulled towards its mean.
    Picture noisy = makePicture(7, 6, 30000, 30000, 30000);
    noisy.at(3, 3)[1] = 30600;
    EXPECT_LT(runDirect("MP_calcPixelDeNoiseMinMax", noisy, *p).at(3, 3)[1], 30550);
}

TEST_F(Denoise, AverageLeavesUniformAreasAndKeepsOutstandingPixels)
{
    auto p = catalogueRecord("MP_calcPixelDeNoiseAverage");
    const Picture flat = makePicture(8, 5, 20000, 40000, 60000);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelDeNoiseAverage", flat, *p), flat, 1), "");
    // A flat area with fine noise takes its mean; a bright dot keeps most of
    // its value.
    Picture dots = makePicture(8, 5, 20000, 20000, 20000);
    dots.at(2, 2)[0] = 20040;
    dots.at(5, 2)[0] = dots.at(5, 2)[1] = dots.at(5, 2)[2] = 60000;
    const Picture out = runDirect("MP_calcPixelDeNoiseAverage", dots, *p);
    EXPECT_LT(out.at(2, 2)[0], 20030);
    EXPECT_GT(out.at(5, 2)[1], 50000);
}

TEST_F(Denoise, BoxStepAtIntensityZeroReturnsThePicture)
{
    const Picture input = makeNoisePicture(15, 9, 21);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSubDeNoiseAverage", input, *stepRecord(0.0f, 0.7f)), input), "");
    // A flat picture stays flat whatever the intensity.
    const Picture flat = makePicture(6, 4, 65535, 30000, 0);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSubDeNoiseAverage", flat, *stepRecord(1.0f, 1.0f)), flat, 1), "");
    // Full intensity and scale smooth: the pixel moves towards its block.
    Picture bump = makePicture(6, 4, 30000, 30000, 30000);
    bump.at(2, 2)[1] = 33000;
    const uint16_t smoothed = runDirect("MP_calcPixelSubDeNoiseAverage", bump, *stepRecord(1.0f, 1.0f)).at(2, 2)[1];
    EXPECT_LT(smoothed, 33000);
    EXPECT_GT(smoothed, 30000);
    // Pixels the masks leave out are copied exactly.
    auto masked = stepRecord(1.0f, 1.0f);
    colourtest::maskEverythingOut(*masked, 2);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelSubDeNoiseAverage", input, *masked), input), "");
}

// The box step's block at the edges: normally the rows beyond the top and
// bottom are replicated and the columns beyond the sides left out; in
// panorama mode the columns wrap and the rows beyond are left out. Each case
// names the samples it takes (N of them); intensity 0.8, scale 0.6.
TEST_F(Denoise, BoxStepReplicatesOrLeavesOutTheNeighboursBeyondTheEdges)
{
    Picture input = makePicture(4, 3, 0, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint16_t *px = input.at(x, y);
            px[0] = (uint16_t)(10000 + 3000 * x + 7000 * y + 500 * x * x);
            px[1] = (uint16_t)(40000 - 5000 * x + 2000 * y);
            px[2] = (uint16_t)(5000 + 6000 * x + 3000 * y + 800 * y * y);
        }
    struct Case
    {
        int panorama, x, y;
        uint16_t expected[3];
    };
    const Case cases[] = {
        {0, 0, 0, {11830, 39178, 6912}},  // rows 0, 0, 1 x columns 0, 1: N 6
        {0, 2, 0, {19229, 30307, 17583}}, // rows 0, 0, 1 x columns 1..3: N 9
        {0, 0, 1, {17778, 40887, 10372}}, // rows 0..2 x columns 0, 1: N 6
        {0, 3, 2, {35220, 29822, 30047}}, // rows 1, 2, 2 x columns 2, 3: N 6
        {1, 0, 0, {14108, 37460, 9437}},  // rows 0, 1 x columns 3, 0, 1: N 6
        {1, 2, 0, {19737, 30453, 17861}}, // rows 0, 1 x columns 1..3: N 6
        {1, 0, 1, {19578, 38966, 12682}}, // rows 0..2 x columns 3, 0, 1: N 9
        {1, 3, 2, {33089, 31541, 27400}}, // rows 1, 2 x columns 2, 3, 0: N 6
        {0, 1, 1, {20652, 37000, 15043}}, // inside: the same in both modes
        {1, 1, 1, {20652, 37000, 15043}},
    };
    for (const Case &c : cases) {
        MP_UI_SetPanoramaMode(c.panorama);
        const Picture out = runDirect("MP_calcPixelSubDeNoiseAverage", input, *stepRecord(0.8f, 0.6f));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out.at(c.x, c.y)[i], c.expected[i], 1)
                << "panorama " << c.panorama << " at " << c.x << ", " << c.y << " channel " << i;
    }
}

TEST_F(Denoise, ProgressAfterEveryEighthOrFourthChunk)
{
    const ProgressCapture capture;
    // 1100 rows on one thread: 17 chunks of 64 rows.
    const Picture input = makeNoisePicture(3, 1100, 2);
    struct Case
    {
        const char *m_pName;
        std::unique_ptr<MP_Params> m_pRecord;
        size_t m_iReports;
    };
    Case cases[] = {{"MP_calcPixelDeNoiseMedian", medianRecord(), 3},
                    {"MP_calcPixelDeNoiseMinMax", catalogueRecord("MP_calcPixelDeNoiseMinMax"), 3},
                    {"MP_calcPixelDeNoiseAverage", catalogueRecord("MP_calcPixelDeNoiseAverage"), 5},
                    {"MP_calcPixelSubDeNoiseAverage", stepRecord(0.5f, 0.5f), 3}};
    for (Case &c : cases) {
        SCOPED_TRACE(c.m_pName);
        capture.values().clear();
        Picture picture = input;
        MP_UI_SetIdealThreadCount(1);
        EXPECT_EQ(MP_UI_executeKernel(c.m_pName, 3, 1100, picture.data(), picture.data(), 6, 6, c.m_pRecord.get(),
                                      2, 0.0f, 1.0f),
                  0);
        EXPECT_EQ(capture.values().size(), c.m_iReports);
        if (!capture.values().empty()) {
            EXPECT_FLOAT_EQ(capture.values().front(), 64.0f / 1100.0f);
        }
        // Without a category nothing is reported.
        capture.values().clear();
        MP_UI_executeKernel(c.m_pName, 3, 1100, picture.data(), picture.data(), 6, 6, c.m_pRecord.get(), -1, 0.0f,
                            1.0f);
        EXPECT_TRUE(capture.values().empty());
    }
}

TEST_F(Denoise, IterativeScheduleOfIterationsAndStrengths)
{
    EXPECT_EQ(MP_deNoiseIterations(0.0f), 1);
    EXPECT_EQ(MP_deNoiseIterations(0.334f), 4);
    EXPECT_EQ(MP_deNoiseIterations(1.0f), 10);
    // "Schärfe" 0.25: S = 0.2475, falling by S / 4.
    const float S = 0.99f * 0.25f;
    const float expected[] = {0.2475f, 0.185625f, 0.12375f, 0.061875f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(MP_deNoiseIterativeStrength(S, i, 4), expected[i]) << i;
}

TEST_F(Denoise, IterativeAtOpacityZeroWritesTheSourceBack)
{
    const Picture input = mixedNoisePicture(23, 17, 65);
    auto p = catalogueRecord("MP_calcPixelDeNoiseIterative");
    EXPECT_NE(comparePictures(runDirect("MP_calcPixelDeNoiseIterative", input, *p), roundTripPicture(input)), "");
    colourtest::setLayer(*p, 4, 0.0f, 0.0f);
    EXPECT_EQ(comparePictures(runDirect("MP_calcPixelDeNoiseIterative", input, *p), roundTripPicture(input)), "");
}

TEST_F(Denoise, IterativeProgressFillsTheHalvesInTurn)
{
    // The bilateral pass reports over the first half after each of its two
    // chunks of 70 rows, the four iterations a quarter of the second half
    // each.
    const ProgressCapture capture;
    Picture picture = mixedNoisePicture(5, 140, 4);
    auto p = catalogueRecord("MP_calcPixelDeNoiseIterative");
    MP_UI_SetIdealThreadCount(1);
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseIterative", 5, 140, picture.data(), picture.data(), 6, 6,
                                  p.get(), 2, 0.2f, 0.8f),
              0);
    const std::vector<float> expected = {0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    ASSERT_EQ(capture.values().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(capture.values()[i], expected[i], 1e-6f) << i;
}

} // namespace test_denoise

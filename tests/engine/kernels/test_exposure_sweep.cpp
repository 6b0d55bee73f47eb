// The checks every exposure operator gets: identical bytes for every thread
// count, masked-out pixels, the Reduced worker against the full one, sliders
// beyond their range, hostile rows and tiny pictures, and the progress
// cadence of each entry.

#include "tests/engine/kernels/test_exposure_support.h"

#include "engine/MP_calccl.h"
#include "engine/kernelthreads.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace exposuretest;

class ExposureSweep : public ExposureKernelTest, public ::testing::WithParamInterface<KernelRows>
{
};

std::string kernelName(const ::testing::TestParamInfo<KernelRows> &info)
{
    return std::string(info.param.m_pName).substr(12); // after "MP_calcPixel"
}

TEST_P(ExposureSweep, ThreadCountsGiveIdenticalBytes)
{
    const KernelRows &rows = GetParam();
    const Picture pictures[] = {makeNoisePicture(37, 23, 7), makeGradientPicture(5, 300)};
    for (const Picture &picture : pictures) {
        for (bool full : {false, true}) {
            for (int panorama : {0, 1}) {
                MP_UI_SetPanoramaMode(panorama);
                auto record = changingRecord(rows, full);
                const Picture one = runPicture(rows.m_pName, picture, *record, 1);
                EXPECT_NE(comparePictures(one, picture), "") << "nothing changed";
                for (int threads : {2, 3, 8})
                    EXPECT_EQ(comparePictures(runPicture(rows.m_pName, picture, *record, threads), one), "")
                        << threads << " threads, " << picture.width << " x " << picture.height
                        << (full ? ", full worker" : "") << ", panorama " << panorama;
            }
        }
    }
}

TEST_P(ExposureSweep, MaskedOutPixelsKeepTheSource)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(21, 17, 3);
    auto p = changingRecord(rows, false);
    colourtest::maskEverythingOut(*p, rows.geometryRow());
    EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *p), tonaltest::roundTripPicture(source)), "");
}

// At the normal layer, full opacity and no mask the Reduced worker gives the
// full worker's picture. Where the Reduced worker computes on the stored
// values the two may part by one step; the bleach bypass forms its curve index
// from the stored values, one index off now and then, where its gain curve is
// steep.
TEST_P(ExposureSweep, ReducedWorkerMatchesTheFullWorker)
{
    const KernelRows &rows = GetParam();
    const std::string name = rows.m_pName;
    int tolerance = 0;
    if (name == kGreyscale.m_pName || name == kAddGrain.m_pName || name == kLightTuner.m_pName)
        tolerance = 1;
    if (name == kBleachBypass.m_pName)
        tolerance = 4;
    const Picture source = makeNoisePicture(37, 23, 11);
    auto reduced = changingRecord(rows, false);
    auto full = copyRecord(*reduced);
    colourtest::forceFullWorker(*full, rows.geometryRow());
    const Picture a = runPicture(rows.m_pName, source, *reduced);
    const Picture b = runPicture(rows.m_pName, source, *full);
    EXPECT_EQ(comparePictures(a, b, tolerance), "");
}

// Preset files can hold slider values far outside 0..1: they act as the
// nearest end.
TEST_P(ExposureSweep, SlidersBeyondTheirRangeActAsTheirEnds)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(37, 23, 5);
    for (const auto &[beyond, end] : {std::pair{4.0f, 1.0f}, std::pair{4294967.0f, 1.0f}, std::pair{-3.0f, 0.0f}}) {
        auto outside = changingRecord(rows, false);
        auto atEnd = changingRecord(rows, false);
        for (int row : rows.m_Sliders) {
            outside->p[row][0] = beyond;
            atEnd->p[row][0] = end;
        }
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *outside, 3),
                                  runPicture(rows.m_pName, source, *atEnd, 3)),
                  "")
            << beyond;
    }
}

TEST_P(ExposureSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const KernelRows &rows = GetParam();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 4294967.0f, nan, inf};
    const Picture pictures[] = {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2),
                                makeNoisePicture(37, 23, 3)};
    for (float v : values) {
        for (const Picture &picture : pictures) {
            for (int panorama : {0, 1}) {
                MP_UI_SetPanoramaMode(panorama);
                auto p = makeRecord(rows);
                for (int row = 0; row <= rows.m_iLayerRow; ++row)
                    for (int i = 0; i < 12; ++i)
                        p->p[row][i] = v;
                p->lumr = v;
                p->previewscalingfactor = v;
                const RunResult r = run(rows.m_pName, picture, *p, 3);
                EXPECT_EQ(r.m_iResult, 0) << rows.m_pName << " " << v;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Exposure, ExposureSweep, ::testing::ValuesIn(allExposureKernels()), kernelName);

// ---------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------

std::vector<float> s_Progress;

void collectProgress(int, float progress)
{
    s_Progress.push_back(progress);
}

class ExposureProgress : public ExposureKernelTest
{
protected:
    void SetUp() override
    {
        ExposureKernelTest::SetUp();
        s_Progress.clear();
        C_SetMessageSink(collectProgress);
    }
    void TearDown() override
    {
        C_SetMessageSink(nullptr);
        ExposureKernelTest::TearDown();
    }
};

TEST_F(ExposureProgress, EachEntryReportsAfterItsBlocks)
{
    // One thread and 576 rows: nine blocks of 64 rows.
    const Picture source = makeNoisePicture(3, 576, 29);
    const struct
    {
        KernelRows m_Rows;
        std::vector<float> m_Reports; // rows done at each report
    } cases[] = {
        {kBasicTools, {64, 576}},  // after blocks 0 and 8
        {kLightShadow, {64, 576}},
        {kSoftContrast, {64, 576}},
        {kAddGrain, {64, 576}},
        {kGreyscale, {64, 320, 576}}, // after blocks 0, 4 and 8
        {kBlackWhite, {64, 320, 576}},
        {kBleachBypass, {64, 320, 576}},
        {kVignette, {64, 320, 576}},
        {kCenterLight, {64, 320, 576}},
        {kLightTuner, {64, 128, 192, 256, 320, 384, 448, 512, 576}}, // after every block
    };
    for (const auto &c : cases) {
        s_Progress.clear();
        auto record = changingRecord(c.m_Rows, false);
        EXPECT_EQ(run(c.m_Rows.m_pName, source, *record, 1, 5).m_iResult, 0);
        ASSERT_EQ(s_Progress.size(), c.m_Reports.size()) << c.m_Rows.m_pName;
        for (size_t i = 0; i < s_Progress.size(); ++i)
            EXPECT_FLOAT_EQ(s_Progress[i], c.m_Reports[i] / 576.0f) << c.m_Rows.m_pName;
    }
}

} // namespace

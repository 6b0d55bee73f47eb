// The checks every exposure operator gets: identical bytes for every thread
// count, masked-out pixels, the Reduced worker against the full one, sliders
// beyond their range, hostile rows and tiny pictures, and the progress
// cadence of each entry.

#include "tests/engine/kernels/test_exposure_support.h"

#include "engine/MP_calccl.h"
#include "engine/kernelthreads.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <string>
#include <vector>

namespace test_exposure_sweep {

namespace {

using namespace exposuretest;

// One test per check, each over every operator (a process per operator and
// check would cost more than the checks).
using ExposureSweep = ExposureKernelTest;

// Every thread count gives the bytes of one thread: with the Reduced and the
// full worker, panorama mode off and on, on an odd size and a tall strip.
void expectSameBytesForEveryThreadCount(const KernelRows &rows, const Picture &picture)
{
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

TEST_F(ExposureSweep, ThreadCountsGiveIdenticalBytes)
{
    const Picture pictures[] = {makeNoisePicture(37, 23, 7), makeGradientPicture(5, 300)};
    for (const KernelRows &rows : allExposureKernels()) {
        SCOPED_TRACE(rows.m_pName);
        for (const Picture &picture : pictures)
            expectSameBytesForEveryThreadCount(rows, picture);
    }
}

TEST_F(ExposureSweep, MaskedOutPixelsKeepTheSource)
{
    const Picture source = makeNoisePicture(21, 17, 3);
    for (const KernelRows &rows : allExposureKernels()) {
        auto p = changingRecord(rows, false);
        colourtest::maskEverythingOut(*p, rows.geometryRow());
        const Picture out = runPicture(rows.m_pName, source, *p);
        EXPECT_EQ(comparePictures(out, tonaltest::roundTripPicture(source)), "") << rows.m_pName;
    }
}

// At the normal layer, full opacity and no mask the Reduced worker gives the
// full worker's picture. Where the Reduced worker computes on the stored
// values the two may part by one step; the bleach bypass forms its curve
// index from the stored values, now and then one index off where its gain
// curve is steep.
int reducedTolerance(const std::string &name)
{
    if (name == kGreyscale.m_pName || name == kAddGrain.m_pName || name == kLightTuner.m_pName)
        return 1;
    return name == kBleachBypass.m_pName ? 4 : 0;
}

TEST_F(ExposureSweep, ReducedWorkerMatchesTheFullWorker)
{
    const Picture source = makeNoisePicture(37, 23, 11);
    for (const KernelRows &rows : allExposureKernels()) {
        auto reduced = changingRecord(rows, false);
        auto full = copyRecord(*reduced);
        colourtest::forceFullWorker(*full, rows.geometryRow());
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *reduced),
                                  runPicture(rows.m_pName, source, *full), reducedTolerance(rows.m_pName)),
                  "")
            << rows.m_pName;
    }
}

// Preset files can hold slider values far outside 0..1: they act as the
// nearest end.
TEST_F(ExposureSweep, SlidersBeyondTheirRangeActAsTheirEnds)
{
    const Picture source = makeNoisePicture(37, 23, 5);
    const std::pair<float, float> cases[] = {{4.0f, 1.0f}, {4294967.0f, 1.0f}, {-3.0f, 0.0f}};
    for (const KernelRows &rows : allExposureKernels()) {
        for (const auto &[beyond, end] : cases) {
            auto outside = changingRecord(rows, false);
            auto atEnd = changingRecord(rows, false);
            for (int row : rows.m_Sliders) {
                outside->p[row][0] = beyond;
                atEnd->p[row][0] = end;
            }
            EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *outside, 3),
                                      runPicture(rows.m_pName, source, *atEnd, 3)),
                      "")
                << rows.m_pName << " " << beyond;
        }
    }
}

// Every row of the operator, the luminance weights and the preview scale at
// one hostile value; runs complete with result 0 (and the sanitizers see no
// undefined conversion).
void expectHostileRunsComplete(const KernelRows &rows, float v, const Picture &picture)
{
    for (int panorama : {0, 1}) {
        MP_UI_SetPanoramaMode(panorama);
        auto p = makeRecord(rows);
        for (int row = 0; row <= rows.m_iLayerRow; ++row)
            for (int i = 0; i < 12; ++i)
                p->p[row][i] = v;
        p->lumr = v;
        p->previewscalingfactor = v;
        EXPECT_EQ(run(rows.m_pName, picture, *p, 3).m_iResult, 0) << rows.m_pName << " " << v;
    }
}

TEST_F(ExposureSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 4294967.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    const Picture pictures[] = {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2),
                                makeNoisePicture(37, 23, 3)};
    for (const KernelRows &rows : allExposureKernels())
        for (float v : values)
            for (const Picture &picture : pictures)
                expectHostileRunsComplete(rows, v, picture);
}

// ---------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------

using ExposureProgress = ExposureKernelTest;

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
    enginetest::ProgressRecorder progress;
    for (const auto &c : cases) {
        progress.clear();
        auto record = changingRecord(c.m_Rows, false);
        EXPECT_EQ(run(c.m_Rows.m_pName, source, *record, 1, 5).m_iResult, 0);
        const std::vector<float> &reports = progress.reports();
        ASSERT_EQ(reports.size(), c.m_Reports.size()) << c.m_Rows.m_pName;
        for (size_t i = 0; i < reports.size(); ++i)
            EXPECT_FLOAT_EQ(reports[i], c.m_Reports[i] / 576.0f) << c.m_Rows.m_pName;
    }
}

} // namespace

} // namespace test_exposure_sweep

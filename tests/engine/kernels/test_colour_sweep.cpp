// Checks every colour operator and the fractal generator gets: identical bytes
// for every thread count, masked-out pixels left as they were, the full and
// the Reduced worker agreeing, progress as each entry reports it, and hostile
// rows from hand-edited presets handled without a crash.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calccl.h"
#include "engine/kernels/colour.h"
#include "engine/kernelthreads.h"

#include <gtest/gtest.h>

#include <mutex>

namespace test_colour_sweep {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;

class ColourSweep : public ColourKernelTest, public ::testing::WithParamInterface<KernelRows>
{
};

std::string kernelName(const ::testing::TestParamInfo<KernelRows> &info)
{
    return std::string(info.param.m_pName).substr(12); // after "MP_calcPixel"
}

// A partial, soft mask and a layer mode with reduced opacity: every step of
// the full worker is exercised.
std::unique_ptr<MP_Params> fullWorkerRecord(const KernelRows &k)
{
    auto p = makeRecord(k);
    setLayer(*p, k.m_iLayerRow, 3.0f, 70.0f);
    addMask(*p, k.geometryRow(), 0.4f, 0.5f, 0.35f);
    return p;
}

TEST_P(ColourSweep, ThreadCountsGiveIdenticalBytes)
{
    const KernelRows &k = GetParam();
    const testsupport::Picture pictures[] = {makeNoisePicture(37, 23, 7), makeGradientPicture(5, 300)};
    const std::unique_ptr<MP_Params> records[] = {makeRecord(k), fullWorkerRecord(k)};
    for (const auto &picture : pictures) {
        for (const auto &record : records) {
            const testsupport::Picture one = runPicture(k.m_pName, picture, *record, 1);
            EXPECT_FALSE(comparePictures(one, picture).empty()) << "the operator changed nothing";
            for (int threads : {2, 3, 8})
                EXPECT_EQ(comparePictures(runPicture(k.m_pName, picture, *record, threads), one), "")
                    << threads << " threads, " << picture.width << " x " << picture.height;
        }
    }
}

TEST_P(ColourSweep, MaskOpacityZeroReturnsTheSource)
{
    const KernelRows &k = GetParam();
    const testsupport::Picture source = makeNoisePicture(37, 23, 11);
    auto record = makeRecord(k);
    maskEverythingOut(*record, k.geometryRow());
    // Through the read and write conversion only, as every untouched pixel.
    EXPECT_EQ(comparePictures(runPicture(k.m_pName, source, *record, 3), roundTripPicture(source)), "");
}

// A subtractive mask far away leaves every pixel at opacity 1 but makes the
// full worker run: it must give what the Reduced worker gives, up to the
// float conversion of the Reduced workers that work on 16-bit values.
TEST_P(ColourSweep, FullWorkerAtFullOpacityMatchesReducedWorker)
{
    const KernelRows &k = GetParam();
    const testsupport::Picture source = makeNoisePicture(37, 23, 13);
    auto reduced = makeRecord(k);
    auto full = makeRecord(k);
    forceFullWorker(*full, k.geometryRow());
    EXPECT_EQ(comparePictures(runPicture(k.m_pName, source, *full), runPicture(k.m_pName, source, *reduced), 2),
              "");
}

// Preset files hold any slider value; each is read as if limited to 0..1.
TEST_P(ColourSweep, SlidersOutsideTheRangeActAsTheirLimit)
{
    const KernelRows &k = GetParam();
    if (k.m_Sliders.empty())
        return; // nothing a preset could push out of range
    const testsupport::Picture source = makeNoisePicture(9, 7, 17);
    const struct
    {
        float m_fHostile;
        float m_fLimit;
    } cases[] = {{1.5f, 1.0f}, {5000.0f, 1.0f}, {4294967.0f, 1.0f}, {-3.0f, 0.0f}};
    for (const auto &c : cases) {
        auto hostile = makeRecord(k);
        auto limit = makeRecord(k);
        for (int row : k.m_Sliders) {
            hostile->p[row][0] = c.m_fHostile;
            limit->p[row][0] = c.m_fLimit;
        }
        EXPECT_EQ(comparePictures(runPicture(k.m_pName, source, *hostile), runPicture(k.m_pName, source, *limit)),
                  "")
            << "slider value " << c.m_fHostile;
    }
}

// Not-a-number and huge values in every row neither crash nor read outside a
// table (the sanitizer build checks the latter).
TEST_P(ColourSweep, HostileRowsDoNotCrash)
{
    const KernelRows &k = GetParam();
    const float values[] = {kNaN, -1.0f, 2.0f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity()};
    const testsupport::Picture source = makeNoisePicture(7, 5, 19);
    for (float v : values) {
        for (int layerVariant = 0; layerVariant < 2; ++layerVariant) {
            auto record = makeRecord(k);
            for (int row : k.m_Sliders)
                record->p[row][0] = v;
            for (int row : k.m_Splines)
                setFlatSpline(*record, row, v);
            for (int row : k.m_Colours)
                setColour(*record, row, v, -v, v);
            for (int row : k.m_Lines)
                for (int i = 0; i < 4; ++i)
                    record->p[row][i] = i % 2 ? v : -v;
            if (layerVariant == 1)
                setLayer(*record, k.m_iLayerRow, v, v);
            const RunResult r = run(k.m_pName, source, *record, 3);
            EXPECT_EQ(r.m_iResult, 0) << "value " << v;
        }
    }
}

TEST_P(ColourSweep, TinyPicturesRun)
{
    const KernelRows &k = GetParam();
    for (auto size : {std::pair{1, 1}, std::pair{2, 3}, std::pair{1, 64}}) {
        const testsupport::Picture source = makeNoisePicture(size.first, size.second, 23);
        auto record = makeRecord(k);
        for (int threads : {1, 8})
            EXPECT_EQ(run(k.m_pName, source, *record, threads).m_iResult, 0);
    }
    auto record = makeRecord(k);
    uint16_t pixel[3] = {1, 2, 3};
    EXPECT_EQ(MP_UI_executeKernel(k.m_pName, 4, 0, pixel, pixel, 6, 6, record.get(), -1, 0.0f, 1.0f), 0);
    EXPECT_EQ(pixel[0], 1);
}

// The Reduced workers with lanes run eight lanes on a processor with AVX2 and
// four with the base instruction set; both must give the same bytes, also for
// the values a scalar effect treats apart (black, grey, full channels, ties
// between channels) and for hostile rows. 45 columns leave a tail of five
// pixels after the eight-lane and of one after the four-lane groups.
TEST_P(ColourSweep, BaseAndWideLanesGiveTheSameBytes)
{
    const KernelRows &k = GetParam();
    testsupport::Picture source = makeNoisePicture(45, 9, 31);
    const uint16_t special[][3] = {{0, 0, 0},         {65535, 65535, 65535}, {300, 300, 300}, {65535, 0, 0},
                                   {0, 65535, 65535}, {1000, 1000, 20},      {20, 1000, 1000}, {1, 0, 1},
                                   {65535, 65534, 0}, {32768, 32767, 32768}, {257, 514, 771}, {0, 0, 1}};
    for (size_t i = 0; i < sizeof special / sizeof special[0]; ++i)
        for (int c = 0; c < 3; ++c)
            source.pixels[3 * (5 * i + 2) + c] = special[i][c];
    std::vector<std::unique_ptr<MP_Params>> records;
    records.push_back(makeRecord(k));
    for (float v : {0.15f, 0.93f, kNaN, 1.0e30f, -1.0f}) {
        auto record = makeRecord(k);
        for (int row : k.m_Sliders)
            record->p[row][0] = v;
        for (int row : k.m_Splines)
            setFlatSpline(*record, row, v > 1.0f ? v : 0.6f);
        for (int row : k.m_Colours)
            setColour(*record, row, v, 1.0f - v, 0.5f * v);
        records.push_back(std::move(record));
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const testsupport::Picture wide = runPicture(k.m_pName, source, *records[i], 3);
        MP_SetWidePointLanesAllowed(false);
        const testsupport::Picture base = runPicture(k.m_pName, source, *records[i], 3);
        MP_SetWidePointLanesAllowed(true);
        EXPECT_EQ(comparePictures(base, wide), "") << "record " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllOperators, ColourSweep, ::testing::ValuesIn(allKernels()), kernelName);

// ---------------------------------------------------------------------------
// Progress: after blocks 0, 8, 16 for most, 0, 4, 8 for the palette, every
// block for the fractal, never for the manual RGB point.
// ---------------------------------------------------------------------------

std::mutex s_ProgressMutex;
std::vector<float> s_Progress;

void collectProgress(int category, float progress)
{
    std::lock_guard<std::mutex> lock(s_ProgressMutex);
    EXPECT_EQ(category, 5);
    s_Progress.push_back(progress);
}

class ColourProgress : public ColourKernelTest
{
protected:
    void SetUp() override
    {
        ColourKernelTest::SetUp();
        s_Progress.clear();
        C_SetMessageSink(collectProgress);
    }
    void TearDown() override
    {
        C_SetMessageSink(nullptr);
        ColourKernelTest::TearDown();
    }
};

TEST_F(ColourProgress, EachEntryReportsAfterItsBlocks)
{
    // One thread and 576 rows: nine blocks of 64 rows.
    const testsupport::Picture source = makeNoisePicture(3, 576, 29);
    const struct
    {
        const char *m_pName;
        size_t m_uReports;
    } cases[] = {
        {"MP_calcPixelSepia", 2},          {"MP_calcPixelColorTemperature", 2},
        {"MP_calcPixelHueShift", 2},       {"MP_calcPixelColorPalette", 3},
        {"MP_calcPixelMandelbrot", 9},     {"MP_calcPixelManualRGBpoint", 0},
    };
    for (const auto &c : cases) {
        s_Progress.clear();
        auto record = makeRecord(c.m_pName);
        EXPECT_EQ(run(c.m_pName, source, *record, 1, 5).m_iResult, 0);
        EXPECT_EQ(s_Progress.size(), c.m_uReports) << c.m_pName;
        if (c.m_uReports > 0) {
            EXPECT_FLOAT_EQ(s_Progress.front(), 64.0f / 576.0f) << c.m_pName;
            EXPECT_FLOAT_EQ(s_Progress.back(), 1.0f) << c.m_pName;
        }
    }
}

TEST_F(ColourProgress, PreviewRunsReportNothing)
{
    const testsupport::Picture source = makeNoisePicture(3, 300, 31);
    auto record = makeRecord("MP_calcPixelMandelbrot");
    EXPECT_EQ(run("MP_calcPixelMandelbrot", source, *record, 2, -1).m_iResult, 0);
    EXPECT_TRUE(s_Progress.empty());
}

} // namespace

} // namespace test_colour_sweep

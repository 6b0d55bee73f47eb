// Kernel dispatcher and property tables: exact name matching, the progress
// values, the skip rules at their thresholds, kernel sizes, device-call pixel
// counts and the per-kernel rows and flags.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test_dispatcher {

namespace {

// A quiet NaN is fed into skip rules, kernel sizes, the kernel exponent and the sweep rows, to pin
// down what each rule does with a value that fails every comparison.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds a full kernel name from the part after the common prefix, so "Sepia" becomes
// "MP_calcPixelSepia"; the tables below list only that part.
std::string kernel(const char *op)
{
    return std::string("MP_calcPixel") + op;
}

// What recordingKernel saw: m_iCalls counts every call, and each other field holds the argument
// from the latest call, so a test resets it before counting.
struct RecordedCall
{
    int m_iCalls = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    int32_t m_iInBPP = 0;
    int32_t m_iOutBPP = 0;
    MP_Params *m_pParams = nullptr;
};
// The kernel entry signature carries no context pointer, so the recorder can only report through
// globals; SetUp clears them before each test.
RecordedCall s_Recorded;
// The value recordingKernel returns, so a test can check that the dispatcher hands back the
// kernel's own result, negative ones included.
int32_t s_iRecorderResult = 0;

// Has the entry signature the dispatcher calls, and only stores its arguments and returns
// s_iRecorderResult, so a test can see exactly what a dispatch passed in.
int32_t recordingKernel(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t inBPP,
                        int32_t outBPP, MP_Params *params)
{
    ++s_Recorded.m_iCalls;
    s_Recorded.m_iWidth = width;
    s_Recorded.m_iHeight = height;
    s_Recorded.m_pSource = source;
    s_Recorded.m_pDest = dest;
    s_Recorded.m_iInBPP = inBPP;
    s_Recorded.m_iOutBPP = outBPP;
    s_Recorded.m_pParams = params;
    return s_iRecorderResult;
}

// Every test starts with a cleared recorder and a pixel pack of 8192. TearDown drops any
// registered test kernel, so its name cannot leak into the unknown-name checks of a later test.
class Dispatcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Recorded = RecordedCall();
        s_iRecorderResult = 0;
        // PixelsPerDeviceCall relies on this value: its first check expects 200 * 8192, because
        // the pack multiplies the per-call base count.
        MP_UI_SetPixelPerKernelPack(8192);
    }
    void TearDown() override { MP_setTestKernel(nullptr, nullptr); }
};

} // namespace

// ---------------------------------------------------------------------------
// Registry and name matching
// ---------------------------------------------------------------------------

TEST_F(Dispatcher, RegistryHoldsEachCatalogueNameOnce)
{
    size_t count = 0;
    const MP_KernelInfo *table = MP_kernelInfoTable(&count);
    // Only the first 169 rows can be dispatched. The rows after them are catalogue kernels with no
    // CPU entry, which is why the table count must be strictly larger.
    ASSERT_EQ(MP_dispatchableKernelCount(), 169u);
    ASSERT_GT(count, 169u);
    std::set<std::string> names;
    std::map<int, int> perFamily;
    // For each row this checks that its name is unique, that every lookup returns this same row
    // object rather than a copy, and that the row indices stay within -1 to MP_MAX_PARAMETER - 1.
    for (size_t i = 0; i < count; ++i) {
        const MP_KernelInfo &info = table[i];
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_EQ(MP_findKernelInfo(info.name), &info) << info.name;
        // Position decides dispatchability: a row below the dispatchable count must lack the
        // no-CPU-entry flag, and a row above it must have the flag and a null entry.
        const bool dispatchable = i < MP_dispatchableKernelCount();
        EXPECT_EQ((info.flags & MP_KERNEL_NO_CPU_ENTRY) == 0, dispatchable) << info.name;
        if (dispatchable)
            ++perFamily[info.family];
        else
            EXPECT_EQ(info.entry, nullptr) << info.name;
        EXPECT_GE(info.geometryRow, -1);
        EXPECT_LT(info.geometryRow, MP_MAX_PARAMETER);
        EXPECT_GE(info.splineRow, -1);
        EXPECT_LT(info.splineRow, MP_MAX_PARAMETER);
        // The layer row is the row before the geometry row.
        EXPECT_EQ(info.layerRow, info.geometryRow > 0 ? info.geometryRow - 1 : -1) << info.name;
        // A family finds its row by its entry; no entry stands in two rows.
        if (info.entry)
            EXPECT_EQ(&MP_kernelRowOfEntry(info.entry), &info) << info.name;
        // For a known name, MP_kernelRow returns the registered row. Only unmatched names fall
        // back to the shared unknown row checked in the next test.
        EXPECT_EQ(&MP_kernelRow(info.name), &info) << info.name;
    }
    // The five family counts add up to the 169 dispatchable rows (26 + 30 + 44 + 36 + 33); rows
    // without an entry are left out of the tally.
    EXPECT_EQ(perFamily, (std::map<int, int>{{3, 26}, {5, 30}, {9, 44}, {10, 36}, {11, 33}}));
}

TEST_F(Dispatcher, IncompleteNamesMatchNothing)
{
    // Source and destination are the same buffer in each call below, so any write would show up as
    // a difference from the saved copy.
    testsupport::Picture picture = testsupport::makeNoisePicture(7, 5, 3);
    const testsupport::Picture before = picture;
    MP_Params params{};
    // Each name is a prefix, a truncation, an extension, a case change or a trailing-space variant
    // of a real name; none may match, which shows that lookup is exact.
    for (const char *name : {"", "MP_calcPixel", "MP_calcPixelHDR", "MP_calcPixelTM", "MP_calcPixelSepi",
                             "MP_calcPixelSepiaX", "mp_calcpixelsepia", "MP_calcPixelSepia "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MP_findKernelInfo(name), nullptr);
        // Running an unmatched name reports 0 and changes nothing, so callers cannot tell it apart
        // from a kernel that ran successfully.
        EXPECT_EQ(MP_UI_executeKernel(name, 7, 5, picture.data(), picture.data(), 6, 6, &params, -1, 0, 1), 0);
        EXPECT_EQ(testsupport::comparePictures(picture, before), "");
        // The answers of an unknown kernel.
        EXPECT_EQ(MP_UI_getKernelSize(name, &params), 500);
        EXPECT_EQ(MP_UI_getKernelGeometryIndex(name), -1);
        EXPECT_EQ(MP_UI_getKernelSplineIndex(name), -1);
        EXPECT_EQ(MP_UI_checkKernelIsTonemapping(name), 0);
        EXPECT_EQ(MP_UI_checkKernelIsFocusStacking(name), 0);
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(name), 0);
        EXPECT_EQ(MP_UI_checkKernelNeedFullSize(name), 0);
        EXPECT_EQ(MP_UI_checkKernelAllowsScaling(name), 1);
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(name, &params), 1);
    }
    EXPECT_EQ(MP_findKernelInfo(nullptr), nullptr);
    EXPECT_EQ(MP_UI_getKernelSize(nullptr, &params), 500);
    // A run of such a name works from the unknown kernel's row.
    const MP_KernelInfo &unknown = MP_kernelRow("MP_calcPixelSepi");
    EXPECT_EQ(unknown.entry, nullptr);
    EXPECT_EQ(MP_kernelSize(unknown, &params), 500);
    EXPECT_EQ(&MP_kernelRow(nullptr), &unknown);
    EXPECT_EQ(&MP_kernelRowOfEntry(recordingKernel), &unknown);
}

TEST_F(Dispatcher, KernelsWithoutEntryRunNothing)
{
    // These are the rows with a null entry; dispatching any of them must return 0 and leave the
    // shared picture untouched.
    testsupport::Picture picture = testsupport::makeNoisePicture(4, 3, 9);
    const testsupport::Picture before = picture;
    MP_Params params{};
    size_t count = 0;
    const MP_KernelInfo *table = MP_kernelInfoTable(&count);
    int checked = 0;
    for (size_t i = 0; i < count; ++i) {
        if (table[i].entry)
            continue;
        ++checked;
        EXPECT_EQ(MP_UI_executeKernel(table[i].name, 4, 3, picture.data(), picture.data(), 6, 6, &params,
                                      -1, 0, 1),
                  0)
            << table[i].name;
    }
    EXPECT_EQ(testsupport::comparePictures(picture, before), "");
    // The catalogue kernels without a CPU entry are among them.
    EXPECT_GE(checked, 12);
    EXPECT_EQ(MP_findKernelInfo("MP_calcPixelSuperquadric")->entry, nullptr);
    EXPECT_EQ(MP_findKernelInfo("MP_calcPixel3ddof")->entry, nullptr);
}

TEST_F(Dispatcher, StoresProgressValuesAndRefusesNullBuffers)
{
    // Registering a non-catalogue name binds recordingKernel to it until TearDown removes it.
    ASSERT_TRUE(MP_setTestKernel("dispatcher test kernel", recordingKernel));
    uint16_t pixel[3] = {1, 2, 3};
    MP_Params params{};
    struct Case
    {
        uint16_t *m_pSource;
        uint16_t *m_pDest;
    };
    // Each case has a null source, a null destination, or both, and the dispatcher must refuse all
    // three with -2 without calling the kernel.
    for (Case c : {Case{nullptr, pixel}, Case{pixel, nullptr}, Case{nullptr, nullptr}}) {
        // A value no call would pass, so the check below proves this call wrote the category
        // itself even though it refused the buffers.
        _category = 99;
        EXPECT_EQ(MP_UI_executeKernel("dispatcher test kernel", 1, 1, c.m_pSource, c.m_pDest, 6, 6, &params, 4,
                                      0.25f, 0.5f),
                  -2);
        // The progress values are stored before the null check, so a refused call still updates
        // the category, start and delta globals.
        EXPECT_EQ(_category, 4);
        EXPECT_EQ(_progressstart, 0.25f);
        EXPECT_EQ(_progressdelta, 0.5f);
    }
    EXPECT_EQ(s_Recorded.m_iCalls, 0);
}

TEST_F(Dispatcher, RunsTheKernelOnceWithItsArgumentsAndPassesItsResult)
{
    ASSERT_TRUE(MP_setTestKernel("dispatcher test kernel", recordingKernel));
    uint16_t source[6 * 6] = {};
    uint16_t dest[2 * 6] = {};
    MP_Params params{};
    // Three results, zero, a negative value and an arbitrary positive one, all passed through
    // unchanged; each round reports exactly one call with the caller's own pointers and
    // bytes-per-pixel values.
    for (int32_t result : {0, -1, 7}) {
        s_Recorded = RecordedCall();
        s_iRecorderResult = result;
        EXPECT_EQ(MP_UI_executeKernel("dispatcher test kernel", 3, 2, source, dest, 6, 2, &params, -1, 0, 1),
                  result);
        EXPECT_EQ(s_Recorded.m_iCalls, 1);
        EXPECT_EQ(s_Recorded.m_iWidth, 3);
        EXPECT_EQ(s_Recorded.m_iHeight, 2);
        EXPECT_EQ(s_Recorded.m_pSource, source);
        EXPECT_EQ(s_Recorded.m_pDest, dest);
        EXPECT_EQ(s_Recorded.m_iInBPP, 6);
        EXPECT_EQ(s_Recorded.m_iOutBPP, 2);
        EXPECT_EQ(s_Recorded.m_pParams, &params);
    }
    // Only the complete name reaches it.
    s_Recorded = RecordedCall();
    // "dispatcher test" is a prefix of the registered test name, so nothing runs and the
    // unknown-name answer 0 comes back.
    EXPECT_EQ(MP_UI_executeKernel("dispatcher test", 3, 2, source, dest, 6, 2, &params, -1, 0, 1), 0);
    EXPECT_EQ(s_Recorded.m_iCalls, 0);
}

namespace {

// Shared state between the two dispatching threads is atomic, because the main thread spins on
// these flags while the kernel runs on another thread.
std::atomic<int> s_iBlockingCalls{0};
std::atomic<bool> s_bBlockingEntered{false};
std::atomic<bool> s_bBlockingRelease{false};
// -5 marks a slot no kernel call has filled yet.
int32_t s_iCategorySeen[2] = {-5, -5};

// The first call waits inside the kernel until released. Each call records the
// progress category its progress reports would use.
int32_t blockingKernel(int32_t, int32_t, uint16_t *, uint16_t *, int32_t, int32_t, MP_Params *)
{
    // fetch_add hands each call its own index, so only the first call parks in the loop while any
    // later call passes straight through.
    const int call = s_iBlockingCalls.fetch_add(1);
    if (call == 0) {
        s_bBlockingEntered = true;
        while (!s_bBlockingRelease)
            std::this_thread::yield();
    }
    // The first call reads _category only after it is released. If the second dispatch had stored
    // its values before waiting, slot 0 would show 9 instead of 5.
    if (call < 2)
        s_iCategorySeen[call] = _category;
    return 0;
}

} // namespace

TEST_F(Dispatcher, ASecondDispatchLeavesTheRunningKernelsProgressValues)
{
    s_iBlockingCalls = 0;
    s_bBlockingEntered = false;
    s_bBlockingRelease = false;
    ASSERT_TRUE(MP_setTestKernel("dispatcher blocking kernel", blockingKernel));
    uint16_t pixel[3] = {};
    MP_Params params{};
    auto dispatch = [&](int32_t category) {
        MP_UI_executeKernel("dispatcher blocking kernel", 1, 1, pixel, pixel, 6, 6, &params, category, 0.0f,
                            1.0f);
    };
    // The first thread dispatches category 5 and is known to sit inside the kernel before the
    // second thread, with category 9, is started.
    std::thread first(dispatch, 5);
    while (!s_bBlockingEntered)
        std::this_thread::yield();
    std::thread second(dispatch, 9);
    // Time for the second caller to reach the dispatcher while the first kernel
    // still runs; it must wait before it stores anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Release happens after the pause; both joins must finish, so a dispatcher that never serves
    // the second caller would hang this test.
    s_bBlockingRelease = true;
    first.join();
    second.join();
    EXPECT_EQ(s_iCategorySeen[0], 5);
    EXPECT_EQ(s_iCategorySeen[1], 9);
}

// Catalogue names, the empty name and null are all refused, and a refused registration must leave
// Sepia's real entry in place.
TEST_F(Dispatcher, TestKernelCannotTakeACatalogueName)
{
    EXPECT_FALSE(MP_setTestKernel("MP_calcPixelSepia", recordingKernel));
    EXPECT_FALSE(MP_setTestKernel("", recordingKernel));
    EXPECT_FALSE(MP_setTestKernel(nullptr, recordingKernel));
    EXPECT_NE(MP_findKernelInfo("MP_calcPixelSepia")->entry, recordingKernel);
}

// ---------------------------------------------------------------------------
// Skip rules
// ---------------------------------------------------------------------------

namespace {

// One parameter cell, given by row and column, with the value a skip case writes into it.
struct Cell
{
    int m_iRow;
    int m_iColumn;
    float m_fValue;
};

struct SkipCase
{
    const char *m_pOp;
    std::vector<Cell> m_Cells; // on top of a cleared record
    int m_iNeeded;
};

// Cells are written in list order onto a zeroed record, so a later cell for the same position
// overwrites an earlier one.
MP_Params recordWith(const std::vector<Cell> &cells)
{
    MP_Params params{};
    for (const Cell &cell : cells)
        params.p[cell.m_iRow][cell.m_iColumn] = cell.m_fValue;
    return params;
}

} // namespace

TEST_F(Dispatcher, SkipRulesAtTheirThresholds)
{
    // Every row at 0.5 is ColorBalance's neutral setting; the cases that use `with` below move a
    // single cell away from it.
    const std::vector<Cell> colorBalanceMid = {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}};
    // Takes the cell list by value, so appending the extra cell leaves the shared baselines
    // unchanged. The extra cell comes last, so it overrides a baseline cell at the same position,
    // as with LightShadow's row 0, where 0.9989 replaces 1.0.
    auto with = [](std::vector<Cell> cells, Cell extra) {
        cells.push_back(extra);
        return cells;
    };
    const std::vector<Cell> lightShadowNeutral = {{0, 0, 1.0f}, {1, 0, 0.0f}, {2, 0, 0.5f}, {3, 0, 0.5f}};
    // Pairs of cases bracket each threshold. Sharpen at 0.001 is skipped but 0.0011 runs.
    // ColorBalance tolerates 0.499 to 0.501 but runs at 0.5011 or 0.4989. Whitebalance runs once
    // its three row-0 cells differ by 0.002. A NaN always makes the kernel run, and Sepia and
    // TMfattal run even with an all-zero record.
    const std::vector<SkipCase> cases = {
        {"Sharpen", {}, 0},
        {"Sharpen", {{0, 0, 0.001f}, {2, 0, 0.001f}}, 0},
        {"Sharpen", {{0, 0, 0.0011f}}, 1},
        {"Sharpen", {{2, 0, 1.0f}}, 1},
        {"Sharpen", {{0, 0, kNaN}}, 1},
        {"DeNoiseAverage", {}, 0},
        {"DeNoiseMedian", {{2, 0, 0.002f}}, 1},
        {"DeNoiseMinMax", {}, 0},
        {"DeNoiseVariance", {}, 1},
        {"AddGrain", {{2, 0, 0.7f}}, 0},
        {"AddGrain", {{3, 0, 2.0f}}, 1},
        {"LightShadow", lightShadowNeutral, 0},
        {"LightShadow", with(lightShadowNeutral, {0, 0, 0.9989f}), 1},
        {"LightShadow", with(lightShadowNeutral, {0, 0, 0.999f}), 0},
        {"LightShadow", with(lightShadowNeutral, {3, 0, 0.4989f}), 1},
        {"LightShadow", with(lightShadowNeutral, {4, 0, 1.0f}), 1},
        {"manualbwpoint", {{1, 0, 1.0f}}, 0},
        {"manualbwpoint", {{1, 0, 0.99f}}, 1},
        {"ColorTint", {}, 0},
        {"RedEyes", {{1, 0, 0.5f}}, 1},
        {"RedEyes", {{2, 0, 0.5f}}, 0},
        {"LocalWhitebalance", {{0, 0, 0.9f}}, 0},
        {"LocalWhitebalance", {{1, 0, 0.01f}}, 1},
        {"ColorBalance", colorBalanceMid, 0},
        {"ColorBalance", with(colorBalanceMid, {0, 0, 0.499f}), 0},
        {"ColorBalance", with(colorBalanceMid, {0, 0, 0.501f}), 0},
        {"ColorBalance", with(colorBalanceMid, {0, 0, 0.5011f}), 1},
        {"ColorBalance", with(colorBalanceMid, {0, 0, 0.4989f}), 1},
        {"ColorBalance", with(colorBalanceMid, {3, 0, 0.5f}), 1},
        {"ColorIntensity", {{0, 0, 0.5f}}, 0},
        {"ColorIntensity", {{0, 0, 0.6f}}, 1},
        {"ColorMix", {}, 0},
        {"ColorMix", {{0, 0, 0.0005f}}, 1},
        {"ColorMix", {{0, 0, -0.1f}}, 0},
        {"ColorPalette", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}, {3, 0, .5f}, {4, 0, .5f}, {5, 0, .5f}, {6, 0, .5f}, {7, 0, .5f}}, 0},
        {"ColorPalette", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}, {3, 0, .5f}, {4, 0, .5f}, {5, 0, .5f}, {6, 0, .5f}}, 1},
        {"HSL", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}, {3, 0, .9f}}, 0},
        {"HSL", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}, {4, 0, .9f}}, 1},
        {"HueShift", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}, {3, 0, .5f}, {4, 0, .5f}, {5, 0, .5f}}, 0},
        {"HueExpose", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}, {3, 0, .5f}, {4, 0, .5f}}, 1},
        {"ColorLightShadow", {{0, 0, .5f}, {1, 0, .5f}}, 0},
        {"Whitebalance", {{0, 2, 0.3f}, {0, 3, 0.301f}, {0, 4, 0.3005f}}, 0},
        {"Whitebalance", {{0, 2, 0.3f}, {0, 3, 0.3f}, {0, 4, 0.302f}}, 1},
        {"Whitebalance", {{0, 2, kNaN}, {0, 3, 0.3f}, {0, 4, 0.3f}}, 1},
        {"ImageBloom", {{0, 0, 0.7f}}, 0},
        {"ImageBloom", {{1, 0, 0.7f}}, 1},
        {"RadialBlur", {{1, 0, 0.5f}}, 0},
        {"RadialBlur", {{1, 0, 0.0f}}, 1},
        {"BasicTools", {{0, 0, .5f}, {1, 0, .5f}, {2, 0, .5f}}, 0},
        {"ColorTemperature", {{0, 0, 0.35385185f}}, 0},
        {"ColorTemperature", {{0, 0, 0.3551f}}, 1},
        {"ImageSmooth", {{0, 0, 0.9f}}, 0},
        {"GradationLagrange", {{0, 0, .0f}, {0, 1, .0f}, {0, 2, .2f}, {0, 3, .2005f}, {0, 4, .4f}, {0, 5, .4f},
                               {0, 6, .6f}, {0, 7, .6f}, {0, 8, .8f}, {0, 9, .8f}, {0, 10, 1.f}, {0, 11, 1.f}}, 0},
        {"GradationLagrange", {{0, 0, .0f}, {0, 1, .0f}, {0, 2, .2f}, {0, 3, .3f}}, 1},
        {"SoftContrast", {{1, 0, 0.5f}}, 0},
        {"SoftContrast", {{1, 0, 0.25f}}, 1},
        {"SoftRGBContrast", {}, 0},
        {"LocalContrast", {{1, 0, 0.25f}}, 0},
        {"LocalContrast", {{1, 0, 0.5f}}, 1},
        {"LocalContour", {{1, 0, 0.5f}}, 0},
        {"ColorContrast", {{1, 0, 0.25f}, {0, 0, 0.8f}}, 0},
        {"ColorContrast", {{1, 0, 0.25f}, {3, 0, 0.8f}}, 1},
        {"Sepia", {}, 1},
        {"TMfattal", {}, 1},
    };
    // Only the parameter rows vary; every other field of the record stays zero for these rules.
    for (const SkipCase &c : cases) {
        const MP_Params params = recordWith(c.m_Cells);
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(kernel(c.m_pOp).c_str(), &params), c.m_iNeeded)
            << c.m_pOp << " with " << c.m_Cells.size() << " cells set";
    }
}

TEST_F(Dispatcher, NeutralKernelIsSkippedEvenWithGeometrySets)
{
    // The mask row plays no part in the skip rules.
    MP_Params params{};
    // Row 3 is Sharpen's geometry row, which matches the table in GeometryAndSplineRows.
    params.p[3][0] = 1.0f; // an additive geometry set in Sharpen's geometry row
    params.p[3][5] = 1.0f;
    // Even with the flag that asks for geometry, the all-zero slider rows decide, and the kernel
    // is skipped.
    params.geometry_needed = 1;
    EXPECT_EQ(MP_UI_isKernelExecutionNeeded("MP_calcPixelSharpen", &params), 0);
}

// ---------------------------------------------------------------------------
// Kernel sizes and pixels per device call
// ---------------------------------------------------------------------------

TEST_F(Dispatcher, KernelSizes)
{
    struct Case
    {
        const char *m_pName;
        float m_fP0;
        float m_fPsf;
        int m_iSize;
    };
    // Only p[0][0] and the preview scaling factor change between cases. The pairs show the scale
    // factor multiplying the size: LocalContrast gives 500 at 1.0 and 250 at 0.5. A huge
    // RadialBlur slider stops at 200, while NaN or a negative slider gives 0 and an unknown name
    // gives 500.
    const std::vector<Case> cases = {
        {"MP_calcPixelRadialBlur", 0.5f, 1.0f, 100},
        {"MP_calcPixelTMfattal", 0.5f, 0.5f, 125},
        {"MP_calcPixelEnhance", 1.0f, 1.0f, 500},
        {"MP_calcPixelBlackWhite", 0.1f, 1.0f, 50},
        {"MP_calcPixelDeNoiseVariance", 0.3f, 1.0f, 15},
        {"MP_calcPixelHDRfocusstackpyramidmce", 1.0f, 0.5f, 25},
        {"MP_calcPixelDirBlur", 0.9f, 0.5f, 250},
        {"MP_calcPixelAddReflector", 0.9f, 0.5f, 25},
        {"MP_calcPixelPencilPaint", 0.0f, 1.0f, 25},
        {"MP_calcPixelHDRlinBlurHorVer", 7.0f, 0.1f, 7},
        {"MP_calcPixelBokehBlur", 0.3f, 0.1f, 256},
        {"MP_calcPixelHDLumSharpen", 0.3f, 0.1f, 80},
        {"MP_calcPixelDoppler", 0.3f, 0.1f, 10},
        {"MP_calcPixelSubDeNoiseAverage", 0.3f, 0.1f, 2},
        {"MP_calcPixelSubSharpen", 0.3f, 0.1f, 1},
        {"MP_calcPixelSepia", 0.9f, 1.0f, 0},
        {"MP_calcPixelFastHDRabsdist", 0.9f, 1.0f, 0},
        {"MP_calcPixelSuperquadric", 0.9f, 1.0f, 0},
        {"MP_calcPixel3dstructure", 0.1f, 1.0f, 500},
        {"MP_calcPixelUnknownKernel", 0.1f, 1.0f, 500},
        // Preset sliders above 1 are read as 1, so lx stays within its 500.
        {"MP_calcPixelLocalContrast", 4.0f, 1.0f, 500},
        {"MP_calcPixelLocalContrast", 4.0f, 0.5f, 250},
        {"MP_calcPixelRadialBlur", 4294967.0f, 1.0f, 200},
        {"MP_calcPixelTMmeanlog", kNaN, 1.0f, 0},
        {"MP_calcPixelTMmeanlog", -1.0f, 1.0f, 0},
        {"MP_calcPixelDirBlur", 0.0f, 1000.0f, 500},
        {"MP_calcPixelHDRlinBlurHorVer", 1.0e9f, 1.0f, 500},
        {"MP_calcPixelHDRlinBlurHorVer", kNaN, 1.0f, 0},
    };
    // Each case starts from a fresh zeroed record, so no field set by an earlier case carries
    // over.
    for (const Case &c : cases) {
        MP_Params params{};
        params.p[0][0] = c.m_fP0;
        params.previewscalingfactor = c.m_fPsf;
        EXPECT_EQ(MP_UI_getKernelSize(c.m_pName, &params), c.m_iSize) << c.m_pName << " p0 " << c.m_fP0;
    }
}

TEST_F(Dispatcher, PixelsPerDeviceCall)
{
    MP_Params params{};
    params.p[0][0] = 0.5f;
    params.previewscalingfactor = 1.0f;
    params.unit_kernel_multiplier = 0.5f;
    params.kernel_exponent = 4.0f;
    // Size 100 -> k 50 -> 80 -> 80 x 2.5 = 200.
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelRadialBlur", &params), 200 * 8192);

    // The base count by k, with the exponent factor 1: k from the raw size of
    // HDRlinBlurHorVer at multiplier 1.
    struct Case
    {
        float m_fK;
        int m_iBase;
    };
    // The base count steps down as k grows, and each boundary belongs to the lower band; for
    // example k 2 gives 128 but k 3 gives 112, and k 10 gives 112 but k 11 gives 96.
    const std::vector<Case> steps = {{0, 128},   {2, 128},   {3, 112},   {10, 112}, {11, 96},  {20, 96},
                                     {21, 88},   {30, 88},   {31, 80},   {50, 80},  {51, 72},  {70, 72},
                                     {71, 64},   {110, 64},  {111, 56},  {150, 56}, {151, 48}, {250, 48},
                                     {251, 40},  {350, 40},  {351, 36},  {450, 36}, {451, 32}, {500, 32}};
    // With a multiplier of 1 and an exponent of 1, k equals the raw size, which for
    // HDRlinBlurHorVer follows p[0][0] (see KernelSizes, where 7 gives 7).
    params.unit_kernel_multiplier = 1.0f;
    params.kernel_exponent = 1.0f;
    // A pack of 1 makes the returned value the base count itself. The last line of the test puts
    // back the fixture's 8192.
    MP_UI_SetPixelPerKernelPack(1);
    for (const Case &c : steps) {
        params.p[0][0] = c.m_fK;
        EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &params), c.m_iBase) << c.m_fK;
    }
    // k <= 2 ignores the exponent; a large exponent is lowered to 256; a tiny
    // one raised to 2; the slow kernels always get 4.
    params.kernel_exponent = 999.0f;
    params.p[0][0] = 2.0f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &params), 128);
    params.p[0][0] = 3.0f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &params), 256);
    params.kernel_exponent = -0.99f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &params), 2);
    params.kernel_exponent = kNaN;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &params), 2);
    params.kernel_exponent = 1.0f;
    // p[0][0] is still 3 here, and the four slow kernels give 4 whatever their size works out to.
    for (const char *slow : {"DeNoiseHD", "DeNoiseLumHD", "HDSharpen", "HDLumSharpen"})
        EXPECT_EQ(MP_UI_getMaxPixelPerKernel(kernel(slow).c_str(), &params), 4) << slow;
    // Sepia has size 0: k 0 -> 128 whatever the exponent.
    params.kernel_exponent = 50.0f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelSepia", &params), 128);
    MP_UI_SetPixelPerKernelPack(8192);
}

// ---------------------------------------------------------------------------
// Rows and flags
// ---------------------------------------------------------------------------

TEST_F(Dispatcher, GeometryAndSplineRows)
{
    struct Case
    {
        const char *m_pOp;
        int m_iGeometry;
        int m_iSpline;
    };
    // A -1 means the kernel has no such row. Wherever a geometry row exists, the layer row is the
    // one before it, as the registry test checks.
    const std::vector<Case> cases = {
        // image analysis and HDR merge
        {"CombinedPrePass", -1, -1}, {"HDRfocusstackmse", -1, -1}, {"ColorSpaceConversion", -1, -1},
        // tone mapping and enhancement
        {"TMfattal", 7, 5}, {"TMintense", 7, 5}, {"Enhance", 5, 3}, {"Sharpen", 3, 1}, {"DeNoiseHD", 4, 2},
        {"DeNoiseIterative", 5, 3}, {"SubSharpen", -1, -1}, {"Erode", 4, 2},
        // geometry and exposure
        {"automaticbwpoint", 1, -1}, {"GradationLagrange", 2, 0}, {"LocalContrast", 4, 2},
        {"StructureTone", 9, 7}, {"StructureLight", 7, 5}, {"BasicTools", 5, 3}, {"XFlip", -1, -1},
        // colour and smoothing
        {"Negative", 1, -1}, {"Sepia", 3, 0}, {"ColorPalette", 9, -1}, {"Warp", 5, 3}, {"ImageSmooth", 4, 2},
        {"ColorTemperature", 3, 1},
        // artistic
        {"Oilpaint", 2, -1}, {"WaveDistort", 7, 5}, {"Psycho", 5, 3}, {"Mandelbrot", 6, -1},
        {"StructureFilmframe", 3, -1}, {"Cubify", 5, -1},
        // catalogue kernels without a CPU entry
        {"3dshowz", 2, -1}, {"3draytrace", 9, -1}, {"Superquadric", 7, -1}, {"3dsmooth", 3, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MP_UI_getKernelGeometryIndex(kernel(c.m_pOp).c_str()), c.m_iGeometry) << c.m_pOp;
        EXPECT_EQ(MP_UI_getKernelSplineIndex(kernel(c.m_pOp).c_str()), c.m_iSpline) << c.m_pOp;
    }
}

TEST_F(Dispatcher, KernelFlags)
{
    size_t count = 0;
    const MP_KernelInfo *table = MP_kernelInfoTable(&count);
    int tonemapping = 0, focus = 0, slow = 0, fullSize = 0, noScaling = 0, alwaysCpu = 0, calibrated = 0;
    for (size_t i = 0; i < count; ++i) {
        const char *name = table[i].name;
        // The tonemapping flag must match the name exactly: a kernel counts only if its name
        // starts with the 14-character prefix "MP_calcPixelTM".
        const bool isTM = std::strncmp(name, "MP_calcPixelTM", 14) == 0;
        EXPECT_EQ(MP_UI_checkKernelIsTonemapping(name), isTM ? 1 : 0) << name;
        tonemapping += MP_UI_checkKernelIsTonemapping(name);
        focus += MP_UI_checkKernelIsFocusStacking(name);
        slow += MP_UI_checkKernelForcesSlowGPUExecution(name);
        fullSize += MP_UI_checkKernelNeedFullSize(name);
        // The scaling check answers 1 or 0, so 1 minus it counts the kernels that refuse scaling.
        noScaling += 1 - MP_UI_checkKernelAllowsScaling(name);
        alwaysCpu += MP_UI_checkKernelForcesCPU(name);
        // Counts the rows whose CPU choice comes from a stored flag, which this count sees as the
        // row's forceCpu field.
        calibrated += table[i].forceCpu ? 1 : 0;
        // Every registered name, including those without an entry, gets the multiplier 1.
        EXPECT_EQ(MP_UI_getSpecificKernelMultiplier(name), 1.0f);
    }
    EXPECT_EQ(tonemapping, 10);
    EXPECT_EQ(focus, 8);
    EXPECT_EQ(slow, 4);
    EXPECT_EQ(fullSize, 27);
    EXPECT_EQ(noScaling, 16);
    EXPECT_EQ(alwaysCpu, 54); // the stored flags all start at 0
    EXPECT_EQ(calibrated, 48);

    EXPECT_EQ(MP_UI_checkKernelIsFocusStacking("MP_calcPixelHDRfocusstackpyramidmce"), 1);
    EXPECT_EQ(MP_UI_checkKernelIsFocusStacking("MP_calcPixelHDRdetail"), 0);
    EXPECT_EQ(MP_UI_checkKernelNeedFullSize("MP_calcPixelYFlip"), 1);
    EXPECT_EQ(MP_UI_checkKernelNeedFullSize("MP_calcPixelXFlip"), 0);
    EXPECT_EQ(MP_UI_checkKernelAllowsScaling("MP_calcPixelSuperquadric"), 0);
    EXPECT_EQ(MP_UI_checkKernelAllowsScaling("MP_calcPixelSepia"), 1);
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelHDRfocusstackpyramidmse"), 1);
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelHDRfocusstackmse"), 0);
}

TEST_F(Dispatcher, StoredCpuFlagsDecideForCalibratedKernels)
{
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelSepia"), 0);
    // These stored flags are globals that outlive the test, so the test sets them back to 0 at its
    // end.
    forceCPU_MP_calcPixelSepia = 1;
    // The global spells the name with "WhiteBalance" while the kernel is "LocalWhitebalance"; the
    // check below shows that this global still controls that kernel.
    forceCPU_MP_calcPixelLocalWhiteBalance = 1;
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelSepia"), 1);
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelLocalWhitebalance"), 1);
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelNegative"), 0);
    forceCPU_MP_calcPixelSepia = 0;
    forceCPU_MP_calcPixelLocalWhiteBalance = 0;
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelSepia"), 0);
}

// ---------------------------------------------------------------------------
// Sweep over every registered kernel
// ---------------------------------------------------------------------------

namespace {

// A record as the execution manager completes it, with every parameter cell
// set to value (the geometry row too, unless clearGeometry).
std::unique_ptr<MP_Params> sweepRecord(const MP_KernelInfo &info, float value, bool clearGeometry)
{
    // The record starts from enginetest::runRecord and then has every parameter cell overwritten.
    auto params = enginetest::runRecord(0.299f, 0.587f, 0.114f, 2.0f);
    for (auto &row : params->p)
        for (float &cell : row)
            cell = value;
    // Clearing the geometry row keeps the masks out of the comparison. The layer row before it
    // gets 0 and 100, the same pair Sepia's catalogue layer row holds by default.
    if (clearGeometry && info.geometryRow >= 0) {
        for (float &cell : params->p[info.geometryRow])
            cell = 0.0f;
        if (info.geometryRow > 0) {
            params->p[info.geometryRow - 1][0] = 0.0f;
            params->p[info.geometryRow - 1][1] = 100.0f;
        }
    }
    params->lummin = 0.0f;
    params->lummax = 1.0f;
    // Both loop-step multipliers are set alike, so the record does not favour one execution path.
    params->gpu_loopstep_mulitplier = 14.0f;
    params->cpu_loopstep_mulitplier = 14.0f;
    params->unit_kernel_multiplier = 0.5f;
    const int size = MP_UI_getKernelSize(info.name, params.get());
    // The half-width is the kernel size times 0.5, held between 1 and 500; size 500 gives 250,
    // while size 0 or a NaN-derived 0 gives 1.
    const int half = std::min(500, std::max(1, (int)((float)size * params->unit_kernel_multiplier)));
    for (int16_t &width : params->lx)
        width = (int16_t)half;
    return params;
}

using enginetest::registeredKernels;

} // namespace

TEST_F(Dispatcher, EveryRegisteredKernelSurvivesTinyPicturesAndHostileRows)
{
    // The old thread count is restored after the loops. The loops use only EXPECT checks, so the
    // restore is always reached.
    const int oldThreads = MP_idealThreadCount;
    MP_UI_SetIdealThreadCount(3);
    // Each value fills every parameter cell, including the geometry row, and the values cover
    // zero, the unit bounds, a negative, a very large number and NaN.
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 4294967.0f, kNaN};
    // The sizes include a single pixel and a picture smaller than three rows, to catch kernels
    // that assume space for a neighbourhood or a row split for each thread.
    const int sizes[][2] = {{1, 1}, {2, 3}, {37, 23}};
    for (const MP_KernelInfo *info : registeredKernels()) {
        for (float value : values) {
            for (const auto &size : sizes) {
                SCOPED_TRACE(::testing::Message() << info->name << " value " << value << " size "
                                                  << size[0] << "x" << size[1]);
                testsupport::Picture picture = testsupport::makeNoisePicture(size[0], size[1], 5);
                auto params = sweepRecord(*info, value, false);
                // The kernel works in place, with source and destination the same picture, at 6
                // bytes per pixel in and out.
                const int32_t result = MP_UI_executeKernel(info->name, size[0], size[1], picture.data(),
                                                           picture.data(), 6, 6, params.get(), -1, 0, 1);
                // Only 0 and -1 are accepted, so any other code, or a crash, fails the sweep.
                EXPECT_TRUE(result == 0 || result == -1) << result;
            }
        }
    }
    MP_UI_SetIdealThreadCount(oldThreads);
}

TEST_F(Dispatcher, EveryRegisteredKernelGivesTheSameBytesForAnyThreadCount)
{
    const int oldThreads = MP_idealThreadCount;
    const testsupport::Picture input = testsupport::makeNoisePicture(37, 23, 21);
    for (const MP_KernelInfo *info : registeredKernels()) {
        testsupport::Picture reference;
        // The one-thread run comes first and sets the reference bytes that the 2-, 3- and 8-thread
        // runs must match exactly.
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(::testing::Message() << info->name << " threads " << threads);
            MP_UI_SetIdealThreadCount(threads);
            testsupport::Picture picture = input;
            // Every run uses the same mid-range record with the geometry cleared, so only the
            // thread count differs between runs.
            auto params = sweepRecord(*info, 0.5f, true);
            const int32_t result = MP_UI_executeKernel(info->name, 37, 23, picture.data(), picture.data(),
                                                       6, 6, params.get(), -1, 0, 1);
            EXPECT_TRUE(result == 0 || result == -1) << result;
            if (threads == 1) {
                reference = picture;
            } else {
                EXPECT_EQ(testsupport::comparePictures(picture, reference), "");
            }
        }
    }
    MP_UI_SetIdealThreadCount(oldThreads);
}

} // namespace test_dispatcher

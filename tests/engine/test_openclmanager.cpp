// Kernel execution manager: a run end to end through the dispatcher, the skip
// rules, the record fields it completes, the window table, the mode choice on
// the CPU path and the timing line.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/kernelthreads.h"
#include "engine/openclmanager.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using testsupport::LogCapture;
using testsupport::Picture;

namespace {

// Name under which the test kernel is registered with MP_setTestKernel; the dispatcher finds the
// kernel by this string, and every expected timing line starts with it.
const char *const kTestKernel = "MP_calcPixelTestExecutionManager";

// What the test kernel saw and what it answers.
struct KernelProbe
{
    // Counts kernel calls, so a test can tell whether a skip rule kept the kernel from running.
    int m_iCalls = 0;
    // Returned by testKernel; executeKernel hands it back unchanged, and it shows after "Err:" in
    // the timing line.
    int32_t m_iResult = 0;
    // Copy of the record as the kernel received it, so tests can check which fields the manager
    // completed before the call.
    MP_Params m_Seen{};
    int m_iWidth = 0;
    int m_iHeight = 0;
};
// Shared by testKernel and the tests; SetUp resets it so each test starts from zero calls and
// result 0.
KernelProbe s_probe;

// Inverts the green channel, so a run is visible in the picture.
int32_t testKernel(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                   int32_t, MP_Params *params)
{
    ++s_probe.m_iCalls;
    s_probe.m_Seen = *params;
    s_probe.m_iWidth = width;
    s_probe.m_iHeight = height;
    // Pixels are three interleaved uint16 channels, so index i * 3 + 1 is the green of pixel i.
    // The product is taken in int64_t so a large width times height cannot overflow int.
    for (int64_t i = 0; i < int64_t(width) * height; ++i)
        dest[i * 3 + 1] = static_cast<uint16_t>(65535 - source[i * 3 + 1]);
    return s_probe.m_iResult;
}

// Engine settings are process-wide, so SetUp saves them before changing them and TearDown puts
// them back. Without this, later tests would inherit the forced mode and the zero memory limits.
class ExecutionManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fQuality = MP_UI_GetCalculationQuality();
        m_fSampleRate = MP_UI_GetKernelSampleRate();
        m_iShow = MP_UI_GetShowExexcuteKernelOutput();
        m_iForce = MP_UI_GetCalcForceMode();
        m_iPanorama = MP_UI_GetPanoramaMode();
        m_fAnim = MP_UI_GetAnimCount();
        for (int mode = 0; mode < 4; ++mode)
            m_fMem[mode] = MP_UI_GetMaxMemAllocSize(mode);

        // The state start-up leaves: no device memory, CPU forced.
        MP_UI_SetCalculationQuality(0.5f);
        MP_UI_SetKernelSampleRate(0.8f);
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetCalcForceMode(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAnimCount(0.0f);
        // Forced mode 1 with zero limits for modes 2 and 3 leaves no usable device mode, so every
        // run takes the CPU path that the expected "/CPU/" lines name.
        MP_UI_SetMaxMemAllocSize(2, 0.0);
        MP_UI_SetMaxMemAllocSize(3, 0.0);
        // A leftover cancel request would make executeKernel skip every run, as
        // CancelRequestSkipsEverything shows.
        MP_UI_SetIsCalculatingCancelRequest(0);
        // ASSERT stops SetUp if registration fails, so no test runs against an unregistered name.
        ASSERT_TRUE(MP_setTestKernel(kTestKernel, testKernel));
        s_probe = KernelProbe{};

        m_params = std::make_unique<MP_Params>();
        // The exponent 4 shape is the one the window checks expect. Filling lx with 0x7777 makes
        // any entry the run does not write easy to spot.
        m_params->kernel_exponent = 4.0f;
        m_params->previewscalingfactor = 1.0f;
        for (int16_t &v : m_params->lx)
            v = 0x7777;
        // 37 by 23 pixels: odd sizes that no window or stripe size divides evenly.
        m_picture = testsupport::makeNoisePicture(37, 23, 11);
    }

    void TearDown() override
    {
        // Registering nullptr takes the test kernel out again, so a later test cannot reach
        // testKernel by this name.
        MP_setTestKernel(kTestKernel, nullptr);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP_UI_SetCalculationQuality(m_fQuality);
        MP_UI_SetKernelSampleRate(m_fSampleRate);
        MP_UI_SetShowExexcuteKernelOutput(m_iShow);
        MP_UI_SetCalcForceMode(m_iForce);
        MP_UI_SetPanoramaMode(m_iPanorama);
        MP_UI_SetAnimCount(m_fAnim);
        for (int mode = 0; mode < 4; ++mode)
            MP_UI_SetMaxMemAllocSize(mode, m_fMem[mode]);
    }

    // Fixed arguments: 6 and 6, category -1, progress start 0, progress delta 1, and both
    // writeInput and readOutput true. CallObserverSeesTheCallAndMayStopIt shows how these last
    // five reach the observer.
    int32_t run(const char *name, uint16_t *source, uint16_t *dest)
    {
        return OpenCLManager::getInstance()->executeKernel(name, m_picture.width, m_picture.height,
                                                           source, dest, 6, 6, m_params.get(), -1,
                                                           0.0f, 1.0f, true, true);
    }
    // Runs in place: the source and the destination are the same picture buffer.
    int32_t run(const char *name) { return run(name, m_picture.data(), m_picture.data()); }

    // Record handed to every run; a run writes fields such as width, height and lx into it.
    std::unique_ptr<MP_Params> m_params;
    Picture m_picture;

private:
    float m_fQuality = 0.5f;
    float m_fSampleRate = 0.8f;
    int m_iShow = 1;
    int m_iForce = 1;
    int m_iPanorama = 0;
    float m_fAnim = 0.0f;
    // Memory limits for modes 0 to 3, saved and restored one by one.
    double m_fMem[4] = {};
};

// The one line of a run: the time right-aligned in 11 characters.
void expectTimingLine(const LogCapture &log, const std::string &tail)
{
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.text();
    const std::string &line = lines[0];
    ASSERT_GT(line.size(), 11u);
    // The first 11 characters hold the time with exactly four decimals, padded on the left, as in
    // "    12.3456". The expected tail is then appended after " ms ".
    EXPECT_TRUE(std::regex_match(line.substr(0, 11), std::regex(" *[0-9]+\\.[0-9]{4}"))) << line;
    EXPECT_EQ(line.substr(11), " ms " + tail);
}

TEST_F(ExecutionManager, RunsAKernelEndToEnd)
{
    // Panorama mode and anim count get values other than their defaults, so the test can see them
    // copied into the record.
    MP_UI_SetPanoramaMode(1);
    MP_UI_SetAnimCount(3.5f);
    const Picture before = m_picture;
    LogCapture log;
    EXPECT_EQ(run(kTestKernel), 0);
    EXPECT_EQ(s_probe.m_iCalls, 1);
    EXPECT_EQ(s_probe.m_iWidth, 37);
    EXPECT_EQ(s_probe.m_iHeight, 23);
    // Green is inverted and red is untouched: the kernel wrote the picture, and the in-place run
    // kept the other channels.
    EXPECT_EQ(m_picture.at(5, 7)[1], 65535 - before.at(5, 7)[1]);
    EXPECT_EQ(m_picture.at(5, 7)[0], before.at(5, 7)[0]);
    // An unknown kernel's size is 500; at quality 0.5 the window is 250 wide.
    expectTimingLine(log, std::string(kTestKernel) + "/CPU/komplett(250,500),Err:0");

    // The record was complete before the kernel ran, and keeps the values.
    const MP_Params *const records[] = {&s_probe.m_Seen, m_params.get()};
    // Checks both the probe's copy, taken inside the kernel, and the caller's record after the
    // run.
    for (const MP_Params *p : records) {
        EXPECT_EQ(p->width, 37);
        EXPECT_EQ(p->height, 23);
        EXPECT_EQ(p->y_offset, 0);
        EXPECT_EQ(p->panoramamode, 1);
        EXPECT_EQ(p->anim_count, 3.5f);
        // Equals the quality setting of 0.5.
        EXPECT_EQ(p->unit_kernel_multiplier, 0.5f);
        EXPECT_EQ(p->gpu_loopstep_mulitplier, 14.0f);
        EXPECT_EQ(p->cpu_loopstep_mulitplier, 14.0f);
        // Half width 250 gives a centre entry of 251, that is n + 1, and entries of 1 at both
        // ends, lx[250] and lx[750]. Entries just outside, 249 and 751, keep the 0x7777 fill.
        EXPECT_EQ(p->lx[500], 251);
        EXPECT_EQ(p->lx[250], 1);
        EXPECT_EQ(p->lx[750], 1);
        EXPECT_EQ(p->lx[249], 0x7777);
        EXPECT_EQ(p->lx[751], 0x7777);
    }
}

TEST_F(ExecutionManager, KernelResultsPassThrough)
{
    // One negative and one positive result, so neither sign is changed or hidden on its way back.
    for (int32_t result : {-1, 3}) {
        s_probe.m_iResult = result;
        LogCapture log;
        EXPECT_EQ(run(kTestKernel), result);
        expectTimingLine(log, std::string(kTestKernel) + "/CPU/komplett(250,500),Err:" +
                                  std::to_string(result));
    }
}

TEST_F(ExecutionManager, CancelRequestSkipsEverything)
{
    const Picture before = m_picture;
    const MP_Params record = *m_params;
    const int mode = MP_UI_GetCalcMode();
    // Set before the run, so the check happens on entry. It is cleared right after, so the later
    // checks are not made with a pending cancel request.
    MP_UI_SetIsCalculatingCancelRequest(1);
    LogCapture log;
    EXPECT_EQ(run(kTestKernel), 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(s_probe.m_iCalls, 0);
    // Compares the whole record byte for byte: a cancelled run writes no field at all, not even
    // width.
    EXPECT_EQ(std::memcmp(&record, m_params.get(), sizeof record), 0);
    EXPECT_EQ(testsupport::comparePictures(before, m_picture), "");
    // The calculation mode stays as it was, so a cancelled run does not take part in choosing a
    // mode.
    EXPECT_EQ(MP_UI_GetCalcMode(), mode);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(ExecutionManager, NeutralParametersSkipTheRun)
{
    // Sharpen with strength 0 and layer mode 0 changes nothing.
    const Picture before = m_picture;
    const MP_Params record = *m_params;
    LogCapture log;
    // Called with the fixture's record, whose parameters are otherwise zero. The run is skipped
    // before any field is written and before the timing line is logged.
    EXPECT_EQ(run("MP_calcPixelSharpen"), 0);
    EXPECT_EQ(std::memcmp(&record, m_params.get(), sizeof record), 0);
    EXPECT_EQ(testsupport::comparePictures(before, m_picture), "");
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(ExecutionManager, NullBufferEndsInErrorTwo)
{
    LogCapture log;
    // A null source ends in -2 without calling the kernel. The window numbers and the timing line
    // are still produced.
    EXPECT_EQ(run(kTestKernel, nullptr, m_picture.data()), -2);
    EXPECT_EQ(s_probe.m_iCalls, 0);
    expectTimingLine(log, std::string(kTestKernel) + "/CPU/komplett(250,500),Err:-2");
}

TEST_F(ExecutionManager, UnknownNamesRunNothingButReport)
{
    const Picture before = m_picture;
    // Three names that are not registered: an unknown name, the bare prefix and the empty string.
    // Each one returns 0, changes no pixel and still logs a line.
    for (const char *name : {"MP_calcPixelNoSuchKernel", "MP_calcPixel", ""}) {
        LogCapture log;
        EXPECT_EQ(run(name), 0) << name;
        expectTimingLine(log, std::string(name) + "/CPU/komplett(250,500),Err:0");
    }
    EXPECT_EQ(testsupport::comparePictures(before, m_picture), "");
    EXPECT_EQ(s_probe.m_iCalls, 0);
}

TEST_F(ExecutionManager, OutputSwitchSilencesTheLine)
{
    // With the output switch at 0 the kernel still runs; only the timing line is suppressed.
    MP_UI_SetShowExexcuteKernelOutput(0);
    LogCapture log;
    EXPECT_EQ(run(kTestKernel), 0);
    EXPECT_EQ(s_probe.m_iCalls, 1);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(ExecutionManager, ScaledKernelSizeInTheLine)
{
    // (50 x 0.3) x 1.0 = 15 pixels, 7 at quality 0.5.
    m_params->p[0][0] = 0.3f;
    LogCapture log;
    // The result is ignored; only the window size reported in the line is checked.
    run("MP_calcPixelDeNoiseVariance");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("MP_calcPixelDeNoiseVariance/CPU/komplett(7,500),Err:"),
              std::string::npos)
        << log.text();
}

TEST_F(ExecutionManager, SizeZeroCountsAsOneAndSplineRowIsUsed)
{
    // Sepia: kernel size 0, spline in row 0.
    const float row[12] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 0.9f};
    // Copies all 12 values into row 0 of p, the row the spline fields are filled from.
    std::memcpy(m_params->p[0], row, sizeof row);
    LogCapture log;
    run("MP_calcPixelSepia");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("MP_calcPixelSepia/CPU/komplett(1,500),Err:"),
              std::string::npos)
        << log.text();
    // Size 0 counts as a half width of 1, and the n = 1 table writes only lx[499] to lx[501].
    // lx[502] keeps its fill.
    EXPECT_EQ(m_params->lx[499], 1);
    EXPECT_EQ(m_params->lx[500], 1);
    EXPECT_EQ(m_params->lx[501], 1);
    EXPECT_EQ(m_params->lx[502], 0x7777);
    EXPECT_EQ(m_params->xp[0], -0.02f);
    EXPECT_EQ(m_params->xp[2], 0.2f);
    EXPECT_EQ(m_params->a[6], 0.9f);
}

TEST_F(ExecutionManager, ForcedDeviceModeFallsBackToTheCPU)
{
    // Each forced device mode is tried with no memory and with a large limit. In every case the
    // kernel runs once on the CPU and the mode ends as CPU.
    struct Case
    {
        int forced;
        double memory; // limit given to the forced mode
    } cases[] = {{2, 0.0}, {3, 0.0}, {2, 1e12}, {3, 1e12}};
    for (const Case &c : cases) {
        MP_UI_SetCalcForceMode(c.forced);
        MP_UI_SetMaxMemAllocSize(c.forced, c.memory);
        s_probe.m_iCalls = 0;
        LogCapture log;
        EXPECT_EQ(run(kTestKernel), 0);
        EXPECT_EQ(s_probe.m_iCalls, 1);
        expectTimingLine(log, std::string(kTestKernel) + "/CPU/komplett(250,500),Err:0");
        EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
        // Puts the limit back to 0, so the next case starts with no device memory.
        MP_UI_SetMaxMemAllocSize(c.forced, 0.0);
    }
}

TEST_F(ExecutionManager, HugeStripesTakeTheCPURunToo)
{
    // A picture taller than the window plus a stripe, with no memory limit on
    // the CPU mode: the stripe branch, which on the CPU is the CPU run.
    MP_UI_SetMaxMemAllocSize(1, 0.0);
    // 800 rows against a window of 250, with only 3 columns.
    m_picture = testsupport::makeNoisePicture(3, 800, 2);
    LogCapture log;
    EXPECT_EQ(run(kTestKernel), 0);
    EXPECT_EQ(s_probe.m_iCalls, 1);
    expectTimingLine(log, std::string(kTestKernel) + "/CPU/komplett(250,500),Err:0");
}

namespace {

// Shared between the test thread and the kernel threads, so they are atomic.
std::atomic<bool> s_bHeldEntered{false};
std::atomic<bool> s_bHeldRelease{false};

// The first call waits inside the kernel until released.
int32_t heldKernel(int32_t, int32_t, uint16_t *, uint16_t *, int32_t, int32_t, MP_Params *)
{
    // exchange lets only the first caller wait. Every later call returns at once, so the second
    // run cannot block itself.
    if (!s_bHeldEntered.exchange(true)) {
        while (!s_bHeldRelease)
            std::this_thread::yield();
    }
    return 0;
}

} // namespace

TEST_F(ExecutionManager, ASecondRunWaitsUntilTheFirstHasFinished)
{
    // Namespace-level flags keep their values between tests, so they are reset here.
    s_bHeldEntered = false;
    s_bHeldRelease = false;
    ASSERT_TRUE(MP_setTestKernel(kTestKernel, heldKernel));
    MP_UI_SetShowExexcuteKernelOutput(0);
    auto other = std::make_unique<MP_Params>();
    other->kernel_exponent = 4.0f;
    std::thread first([&] { run(kTestKernel); });
    // Waits until the first run is inside the kernel before the second run starts.
    while (!s_bHeldEntered)
        std::this_thread::yield();
    std::thread second([&] {
        // 5 by 4 with its own record, so the width it receives tells which run wrote it.
        OpenCLManager::getInstance()->executeKernel(kTestKernel, 5, 4, m_picture.data(), m_picture.data(), 6,
                                                    6, other.get(), -1, 0.0f, 1.0f, true, true);
    });
    // Time for the second run to start; it must not complete its record (nor
    // restart the engine clock or change the mode) while the first one runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Read while the first run still holds the kernel. A value of 0 means the second run has not
    // yet completed its record.
    const int32_t widthWhileHeld = other->width;
    s_bHeldRelease = true;
    first.join();
    second.join();
    EXPECT_EQ(widthWhileHeld, 0);
    EXPECT_EQ(other->width, 5);
    EXPECT_EQ(other->height, 4);
}

TEST_F(ExecutionManager, CallObserverSeesTheCallAndMayStopIt)
{
    std::vector<MP_KernelCall> calls;
    bool letRun = false;
    // The observer records each call and returns letRun; false stops the run before the kernel.
    OpenCLManager::setKernelCallObserver([&](const MP_KernelCall &call) {
        calls.push_back(call);
        return letRun;
    });
    m_params->p[2][7] = 0.25f;
    const Picture before = m_picture;
    // Non-default arguments (category 4, progress 0.25 and 0.5, writeInput false) so the recorded
    // call shows each one passed through.
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(kTestKernel, 37, 23, m_picture.data(),
                                                          m_picture.data(), 6, 6, m_params.get(),
                                                          4, 0.25f, 0.5f, false, true),
              0);
    EXPECT_EQ(s_probe.m_iCalls, 0);
    EXPECT_EQ(testsupport::comparePictures(before, m_picture), "");
    letRun = true;
    EXPECT_EQ(run(kTestKernel), 0);
    EXPECT_EQ(s_probe.m_iCalls, 1);
    // With no observer the run at the next line goes ahead and is not recorded. This leaves calls
    // at two entries: the stopped call and the allowed one.
    OpenCLManager::setKernelCallObserver(nullptr);
    EXPECT_EQ(run(kTestKernel), 0);

    // A stopped run may answer as a failing kernel would.
    OpenCLManager::setKernelCallObserver([](const MP_KernelCall &) { return false; }, -1);
    EXPECT_EQ(run(kTestKernel), -1);
    // Still 2: one run was allowed by the first observer, the other ran with no observer, and this
    // one was stopped.
    EXPECT_EQ(s_probe.m_iCalls, 2);
    OpenCLManager::setKernelCallObserver(nullptr);

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, kTestKernel);
    EXPECT_EQ(calls[0].width, 37u);
    EXPECT_EQ(calls[0].height, 23u);
    EXPECT_EQ(calls[0].params.p[2][7], 0.25f);
    EXPECT_EQ(calls[0].params.width, 0); // seen before the run completes the record
    EXPECT_EQ(calls[0].category, 4);
    EXPECT_EQ(calls[0].progressstart, 0.25f);
    EXPECT_EQ(calls[0].progressdelta, 0.5f);
    EXPECT_FALSE(calls[0].writeInput);
    EXPECT_TRUE(calls[0].readOutput);
    EXPECT_EQ(calls[1].category, -1);
}

// One row of the window table check: half width n, kernel exponent, and the expected entries from
// the centre outward.
struct WindowCase
{
    int n;
    float exponent;
    std::vector<int> expected; // lx[500 + i] for i = 0, 1, ...
};

// Even values are raised to the next odd number. With n = 10 the centre entry is n + 1 = 11, and
// the shape narrows to 1 well before index 10.
TEST(SuperquadricTable, HalfWidthsAreOddAndMirrored)
{
    const WindowCase cases[] = {
        {10, 4.0f, {11, 5, 3, 3, 1, 1, 1, 1, 1, 1, 1}},
        {4, 2.0f, {5, 3, 3, 1, 1}},     // diamond: 4, 3, 2, 1, 0 made odd
        {1, 4.0f, {1, 1}},
        {0, 4.0f, {1}},
    };
    OpenCLManager *manager = OpenCLManager::getInstance();
    for (const WindowCase &c : cases) {
        auto params = std::make_unique<MP_Params>();
        params->kernel_exponent = c.exponent;
        for (int16_t &v : params->lx)
            v = -7;
        // Each case starts from a table filled with -7, so untouched entries remain visible.
        manager->setKernelSuperquadricTable(c.n, params.get());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(params->lx[500 + i], c.expected[i]) << "n " << c.n << " i " << i;
            EXPECT_EQ(params->lx[500 - i], c.expected[i]) << "n " << c.n << " i " << i;
        }
        // Only the 2n + 1 entries from 500 - n to 500 + n are written.
        EXPECT_EQ(params->lx[500 + c.n + 1], -7);
        EXPECT_EQ(params->lx[500 - c.n - 1], -7);
    }
}

// A thread keeps the last shape it built; a changed size or exponent must
// still give what a thread without a kept shape computes.
TEST(SuperquadricTable, AKeptShapeIsRebuiltWhenSizeOrExponentChanges)
{
    // Changes the size and the exponent in turn, including NaN and a return to earlier pairs. A
    // result kept from the previous step would therefore show up as a mismatch.
    const std::pair<int, float> sequence[] = {{10, 4.0f}, {10, 2.0f}, {10, 4.0f}, {12, 2.0f}, {10, 2.0f},
                                              {10, std::numeric_limits<float>::quiet_NaN()}, {10, 2.0f}};
    const auto table = [](int n, float e) {
        auto params = std::make_unique<MP_Params>();
        params->kernel_exponent = e;
        OpenCLManager::getInstance()->setKernelSuperquadricTable(n, params.get());
        return std::vector<int16_t>(std::begin(params->lx), std::end(params->lx));
    };
    for (const auto &[n, e] : sequence) {
        std::vector<int16_t> fresh;
        // A new thread has no kept shape, so its table is the reference for the same size and
        // exponent.
        std::thread([&] { fresh = table(n, e); }).join();
        EXPECT_EQ(table(n, e), fresh) << "n " << n << " exponent " << e;
    }
}

TEST(SuperquadricTable, OutOfRangeSizesLeaveTheTable)
{
    auto params = std::make_unique<MP_Params>();
    params->kernel_exponent = 4.0f;
    for (int16_t &v : params->lx)
        v = -7;
    // 501 is above the largest window and -1 is below zero; neither call writes any entry.
    OpenCLManager::getInstance()->setKernelSuperquadricTable(501, params.get());
    OpenCLManager::getInstance()->setKernelSuperquadricTable(-1, params.get());
    for (int16_t v : params->lx)
        ASSERT_EQ(v, -7);
    // The largest window fills every entry.
    OpenCLManager::getInstance()->setKernelSuperquadricTable(500, params.get());
    EXPECT_EQ(params->lx[0], 1);
    EXPECT_EQ(params->lx[1000], 1);
    EXPECT_EQ(params->lx[500], 501);
}

TEST(SuperquadricTable, HostileExponentsStayInsideTheWindow)
{
    // NaN, negative, zero, tiny and huge exponents. For n = 20 every entry from 480 to 520 must
    // still be odd and at most n + 1 = 21.
    for (float e : {std::numeric_limits<float>::quiet_NaN(), -3.0f, 0.0f, 1e-30f, 1e30f}) {
        auto params = std::make_unique<MP_Params>();
        params->kernel_exponent = e;
        OpenCLManager::getInstance()->setKernelSuperquadricTable(20, params.get());
        for (int i = 480; i <= 520; ++i) {
            EXPECT_EQ(params->lx[i] % 2, 1) << e;
            EXPECT_LE(params->lx[i], 21) << e;
        }
    }
}

TEST(ExecutionManagerInstance, SingletonLifecycleAndHelpers)
{
    // getInstance keeps returning the one instance, and getInstancePtr returns the same pointer
    // without creating one.
    OpenCLManager *first = OpenCLManager::getInstance();
    EXPECT_EQ(OpenCLManager::getInstance(), first);
    EXPECT_EQ(OpenCLManager::getInstancePtr(), first);
    EXPECT_TRUE(OpenCLManager::LoadOpenCL_DLL());
    // The multiplier for this kernel equals the current quality setting.
    EXPECT_EQ(first->getKernelMultiplier("MP_calcPixelSepia"), MP_UI_GetCalculationQuality());
    EXPECT_EQ(first->getWriteEventList(), nullptr);
    EXPECT_EQ(first->getKernelEventListSize(), 0);
    {
        LogCapture log;
        EXPECT_TRUE(first->checkErr(0, "clFinish"));
        // checkErr answers true for 0 and false otherwise; only the failure logs a line, in the
        // format checked below.
        EXPECT_FALSE(first->checkErr(-5, "clEnqueueReadBuffer"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "ERROR checkErr: clEnqueueReadBuffer (-5)");
    }
    EXPECT_STREQ(OpenCLManager::calcModeName(0), "none");
    EXPECT_STREQ(OpenCLManager::calcModeName(3), "OCL_GPU");
    // destroy clears the stored pointer, and a later getInstance builds a new instance.
    OpenCLManager::destroy();
    EXPECT_EQ(OpenCLManager::getInstancePtr(), nullptr);
    EXPECT_NE(OpenCLManager::getInstance(), nullptr);
}

} // namespace

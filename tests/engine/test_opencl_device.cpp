// The execution manager's device path on pocl: the memory limit and the
// program build with their trace lines, the record's layout on the device,
// the launches and stripes the runs cut, the kept buffers of a chain, and the
// CPU fallback of every failure.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"
#include "tests/engine/test_engine_support.h"
#include "tests/engine/test_opencl_support.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace test_opencl_device {

using opencltest::DeviceTest;
using opencltest::forceMode;
using opencltest::kDeviceMode;
using opencltest::runKernel;
using testsupport::LogCapture;

namespace {

// The seed fixes the pixels, so the same seed gives the same picture.
std::vector<uint16_t> noise(int width, int height, uint32_t seed)
{
    return testsupport::makeNoisePicture(width, height, seed).pixels;
}

// Normal blend at full opacity in rows 0 and 1 (the layer rows of the
// negative and of posterize and the red-eye correction).
MP_Params baseRecord()
{
    // Full opacity (100) in rows 0 and 1. The other parameters come from runRecord as they are.
    MP_Params record = *enginetest::runRecord(0.299f, 0.587f, 0.114f, 4.0f);
    record.p[0][1] = 100.0f;
    record.p[1][1] = 100.0f;
    return record;
}

// A line of the log that starts with text.
bool hasLineStartingWith(const LogCapture &log, const std::string &text)
{
    // rfind at position 0 only matches at the start of the line, so this is a prefix test.
    for (const std::string &line : log.lines())
        if (line.rfind(text, 0) == 0)
            return true;
    return false;
}

// A line of the log that ends with text after a whole number.
bool hasLineEndingWith(const LogCapture &log, const std::string &text)
{
    // The line must be longer than text, so the number before it has at least one character. For
    // example, "12 ms - OpenCL Init" matches " ms - OpenCL Init". "1.5 ms …" or "-2 ms …" does not
    // match, because only digits may precede the text.
    for (const std::string &line : log.lines()) {
        if (line.size() <= text.size() || line.compare(line.size() - text.size(), text.size(), text) != 0)
            continue;
        const std::string number = line.substr(0, line.size() - text.size());
        if (number.find_first_not_of("0123456789") == std::string::npos)
            return true;
    }
    return false;
}

// The line after the first one that starts with text ("" when none).
std::string lineAfter(const LogCapture &log, const std::string &text)
{
    // Only the first matching line counts. A match on the last line gives "".
    const auto lines = log.lines();
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind(text, 0) == 0)
            return lines[i + 1];
    return {};
}

// The answer a device query hook gives for one parameter.
struct SQueryAnswer
{
    // A status other than CL_SUCCESS makes the hook report that failure without writing any bytes.
    cl_device_info m_Param;
    cl_int m_iStatus;
    std::vector<unsigned char> m_Bytes;
};

template <typename T>
SQueryAnswer answer(cl_device_info param, const T &value, cl_int status = CL_SUCCESS)
{
    // sizeof(T) covers a whole array, so a size_t[3] passed as value becomes 24 bytes on a 64-bit
    // build.
    SQueryAnswer a{param, status, std::vector<unsigned char>(sizeof(T))};
    std::memcpy(a.m_Bytes.data(), &value, sizeof(T));
    return a;
}

SQueryAnswer textAnswer(cl_device_info param, const char *text)
{
    // The terminating NUL is part of the bytes, so the copied text ends like a real string query.
    SQueryAnswer a{param, CL_SUCCESS, std::vector<unsigned char>(text, text + std::strlen(text) + 1)};
    return a;
}

void answerQueries(std::vector<SQueryAnswer> answers)
{
    // The answers are captured by value, so the list outlives this call. Each call replaces the
    // previous hook. The first answer with a matching parameter wins. Its bytes are copied only on
    // success into a non-null buffer, cut to the caller's size. The hook returns false for a
    // parameter not in the list.
    OpenCLManager::setDeviceQueryHook([answers](cl_device_info param, void *value, size_t size, cl_int *status) {
        for (const SQueryAnswer &a : answers) {
            if (a.m_Param != param)
                continue;
            *status = a.m_iStatus;
            if (a.m_iStatus == CL_SUCCESS && value)
                std::memcpy(value, a.m_Bytes.data(), std::min(size, a.m_Bytes.size()));
            return true;
        }
        return false;
    });
}

// The launches of the device runs while it lives.
struct LaunchRecorder
{
    // Launches and stripes are appended in the order the device run reports them. The observer
    // lambdas capture this, so the recorder must stay where it was made.
    LaunchRecorder()
    {
        MP_DeviceRunObserver observer;
        observer.launch = [this](const MP_KernelLaunch &l) { m_Launches.push_back(l); };
        observer.stripe = [this](const MP_DeviceStripe &s) { m_Stripes.push_back(s); };
        OpenCLManager::setDeviceRunObserver(observer);
    }
    // Restores an empty observer, so later runs record nothing.
    ~LaunchRecorder() { OpenCLManager::setDeviceRunObserver({}); }
    std::vector<MP_KernelLaunch> m_Launches;
    std::vector<MP_DeviceStripe> m_Stripes;
};

// The CPU's result of a run on a copy of picture.
std::vector<uint16_t> cpuResult(const char *name, int width, int height, const std::vector<uint16_t> &picture,
                                const MP_Params &record)
{
    // The run works on a copy in forced mode 1, and the device mode is forced again afterwards. A
    // failing run still records its expectation.
    std::vector<uint16_t> copy = picture;
    forceMode(1);
    EXPECT_EQ(runKernel(name, width, height, copy, record), 0);
    forceMode(kDeviceMode);
    return copy;
}

} // namespace

// First the real pocl device: its largest allocation less 131072 bytes. Then each faked answer: 1
// GiB gives 1073741824 − 131072 = 1073610752. A 1.0 version or a failed query returns −1. An
// unavailable device or one without a compiler returns 0. All four of these leave a limit of 0,
// and every case logs a line starting with the function name.
TEST_F(DeviceTest, MemoryLimitIsTheLargestAllocationLessTheReserveAndOldDevicesGetNone)
{
    OpenCLManager *manager = OpenCLManager::getInstance();
    cl_platform_id platform = nullptr;
    ASSERT_EQ(clGetPlatformIDs(1, &platform, nullptr), CL_SUCCESS);
    cl_device_id device = nullptr;
    ASSERT_EQ(clGetDeviceIDs(platform, CL_DEVICE_TYPE_CPU, 1, &device, nullptr), CL_SUCCESS);
    cl_ulong largest = 0;
    ASSERT_EQ(clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof largest, &largest, nullptr), CL_SUCCESS);
    EXPECT_EQ(manager->setMaxMemAllocSize(kDeviceMode), 0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(kDeviceMode), static_cast<double>(largest) - 131072.0);

    const struct
    {
        const char *m_pCase;
        std::vector<SQueryAnswer> m_Answers;
        int32_t m_iResult;
        double m_fLimit;
    } cases[] = {
        {"1 GiB", {answer(CL_DEVICE_MAX_MEM_ALLOC_SIZE, cl_ulong(1073741824))}, 0, 1073741824.0 - 131072.0},
        {"OpenCL 1.0", {textAnswer(CL_DEVICE_VERSION, "OpenCL 1.0 pocl")}, -1, 0.0},
        {"not available", {answer(CL_DEVICE_AVAILABLE, cl_bool(CL_FALSE))}, 0, 0.0},
        {"no compiler", {answer(CL_DEVICE_COMPILER_AVAILABLE, cl_bool(CL_FALSE))}, 0, 0.0},
        {"failed query", {answer(CL_DEVICE_MAX_MEM_ALLOC_SIZE, cl_ulong(0), CL_INVALID_VALUE)}, -1, 0.0},
    };
    for (const auto &c : cases) {
        answerQueries(c.m_Answers);
        LogCapture log;
        EXPECT_EQ(manager->setMaxMemAllocSize(kDeviceMode), c.m_iResult) << c.m_pCase;
        EXPECT_EQ(MP_UI_GetMaxMemAllocSize(kDeviceMode), c.m_fLimit) << c.m_pCase;
        EXPECT_TRUE(hasLineStartingWith(log, "OpenCLManager::setMaxMemAllocSize")) << c.m_pCase;
    }
    // The real queries come back before the CPU result is taken.
    OpenCLManager::setDeviceQueryHook(nullptr);
    // An old device leaves the runs on the CPU: its mode has no limit.
    std::vector<uint16_t> picture = noise(37, 23, 3);
    // The reference is taken before the fake version answer, while the picture is still untouched.
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 37, 23, picture, baseRecord());
    // A 1.0 version answer leaves the device mode with a limit of 0, so the run below falls back
    // and reports calc mode 1.
    answerQueries({textAnswer(CL_DEVICE_VERSION, "OpenCL 1.0 pocl")});
    manager->setMaxMemAllocSize(kDeviceMode);
    MP_UI_SetCalcForceMode(kDeviceMode);
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, picture, baseRecord()), 0);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    EXPECT_EQ(picture, expected);
}

TEST_F(DeviceTest, InitBuildsTheProgramWithItsTraceLines)
{
    // A fresh manager, so init has to build the program and write all its trace lines.
    OpenCLManager::destroy();
    OpenCLManager *manager = OpenCLManager::getInstance();
    opencltest::DeviceWorkLock lock;
    // init needs the memory limit to be set first, as the next test shows.
    ASSERT_EQ(manager->setMaxMemAllocSize(kDeviceMode), 0);
    LogCapture log;
    EXPECT_EQ(manager->init(kDeviceMode), 0);
    EXPECT_EQ(lineAfter(log, "OpenCLManager::init"), "Initializing OpenCL: CPU");
    EXPECT_TRUE(hasLineStartingWith(log, "Compute units: "));
    EXPECT_TRUE(hasLineStartingWith(log, "Max. workitem sizes: "));
    EXPECT_TRUE(hasLineStartingWith(log, "Device: "));
    EXPECT_EQ(lineAfter(log, "Creating program from source"),
              "call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)");
    // A whole number of milliseconds before the suffix.
    EXPECT_TRUE(hasLineEndingWith(log, " ms - OpenCL Init"));
    EXPECT_FALSE(log.contains("ERROR")) << log.text();
    EXPECT_NE(manager->deviceProgram(kDeviceMode), nullptr);
}

TEST_F(DeviceTest, InitWithoutAMemoryLimitOnlyQueries)
{
    OpenCLManager::destroy();
    // With a limit of 0, init queries the device IDs but never creates a context.
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 0.0);
    LogCapture log;
    EXPECT_EQ(OpenCLManager::getInstance()->init(kDeviceMode), -1);
    EXPECT_TRUE(log.contains("call clGetDeviceIDs(platforms[0]"));
    EXPECT_FALSE(log.contains("clCreateContext"));
    EXPECT_EQ(OpenCLManager::getInstance()->deviceProgram(kDeviceMode), nullptr);
    // Mode 3 fails as well.
    EXPECT_EQ(OpenCLManager::getInstance()->init(3), -1);
}

TEST(OpenCLProgram, TextStartsWithTheTwoDefineLinesThenTheCommentedHdrSwitch)
{
    const QByteArray text = OpenCLManager::programText();
    // The two define lines end in CR LF, and the commented switch line ends in LF only.
    EXPECT_TRUE(text.startsWith("#define FEATURE_FILTERLIST_GEOMETRY \r\n"
                                "#define FEATURE_FILTERLIST_LAYEREFFECT \r\n"
                                "//#define CL_COMPILE_ALG_HDR\n"))
        << text.left(120).toStdString();
}

TEST_F(DeviceTest, ABrokenSourceReportsItsBuildLogAndEveryRunStaysOnTheCpu)
{
    // The CPU references are taken before the broken source is installed, while the normal program
    // is still in use.
    std::vector<uint16_t> picture = noise(37, 23, 5);
    MP_Params record = baseRecord();
    record.p[0][0] = 0.6f;
    const char *kernels[] = {"MP_calcPixelNegative", "MP_calcPixelPosterize", "MP_calcPixelXFlip"};
    std::vector<std::vector<uint16_t>> expected;
    for (const char *k : kernels)
        expected.push_back(cpuResult(k, 37, 23, picture, record));

    OpenCLManager::destroy();
    // A syntax error makes clBuildProgram fail. None of the three kernels is then available on the
    // device.
    OpenCLManager::setKernelSourceOverride(QByteArray("__kernel void MP_calcPixelNegative(int broken {}\n"));
    OpenCLManager *manager = OpenCLManager::getInstance();
    ASSERT_EQ(manager->setMaxMemAllocSize(kDeviceMode), 0);
    {
        LogCapture log;
        EXPECT_EQ(manager->init(kDeviceMode), -1);
        EXPECT_TRUE(hasLineStartingWith(log, "ERROR checkBuildErr: clBuildProgram ("));
        // The build log follows the error line.
        EXPECT_FALSE(lineAfter(log, "ERROR checkBuildErr: clBuildProgram (").empty()) << "no build log";
    }
    // Each of the three kernels still returns 0 and matches its CPU reference.
    for (size_t i = 0; i < std::size(kernels); ++i) {
        std::vector<uint16_t> copy = picture;
        EXPECT_EQ(runKernel(kernels[i], 37, 23, copy, record), 0) << kernels[i];
        EXPECT_EQ(copy, expected[i]) << kernels[i];
    }
    // A fresh manager is made for later tests.
    OpenCLManager::destroy();
}

TEST_F(DeviceTest, AnUnreadableSourceIsReportedAndTheRunsFallBack)
{
    OpenCLManager::destroy();
    // init still returns 0 with only an error line. The failure shows up when the run calls
    // clCreateKernel, and the run then falls back to the CPU.
    OpenCLManager::setKernelSourceUnreadable(true);
    OpenCLManager *manager = OpenCLManager::getInstance();
    ASSERT_EQ(manager->setMaxMemAllocSize(kDeviceMode), 0);
    LogCapture log;
    EXPECT_EQ(manager->init(kDeviceMode), 0);
    EXPECT_TRUE(log.contains("ERROR checkErr: MP_calc.cl (-1)"));
    std::vector<uint16_t> picture = noise(37, 23, 6);
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 37, 23, picture, baseRecord());
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, picture, baseRecord()), 0);
    EXPECT_EQ(picture, expected);
    EXPECT_TRUE(log.contains("ERROR checkErr: clCreateKernel ("));
    OpenCLManager::destroy();
}

TEST_F(DeviceTest, TheDeviceRecordHasTheEnginesLayout)
{
    OpenCLManager *manager = OpenCLManager::getInstance();
    cl_int error = CL_SUCCESS;
    // A device kernel writes the record's size followed by 33 field offsets, which are compared
    // with the host's offsetof values.
    cl_kernel kernel = clCreateKernel(manager->deviceProgram(kDeviceMode), "MP_reportParamsLayout", &error);
    ASSERT_EQ(error, CL_SUCCESS);
    const cl_context context = manager->deviceContext(kDeviceMode);
    const cl_command_queue queue = manager->deviceQueue(kDeviceMode);
    MP_Params record{};
    // A zeroed record is enough, since only its layout is inspected.
    cl_mem params = clCreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof record, &record, &error);
    ASSERT_EQ(error, CL_SUCCESS);
    constexpr size_t kFields = 34;
    cl_mem offsets = clCreateBuffer(context, CL_MEM_WRITE_ONLY, kFields * sizeof(cl_uint), nullptr, &error);
    ASSERT_EQ(error, CL_SUCCESS);
    clSetKernelArg(kernel, 0, sizeof params, &params);
    clSetKernelArg(kernel, 1, sizeof offsets, &offsets);
    const size_t one = 1;
    // A single work item writes all 34 values.
    ASSERT_EQ(clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &one, &one, 0, nullptr, nullptr), CL_SUCCESS);
    cl_uint found[kFields] = {};
    ASSERT_EQ(clEnqueueReadBuffer(queue, offsets, CL_TRUE, 0, sizeof found, found, 0, nullptr, nullptr), CL_SUCCESS);
    clReleaseMemObject(offsets);
    clReleaseMemObject(params);
    clReleaseKernel(kernel);

    const size_t expected[kFields] = {
        sizeof(MP_Params), offsetof(MP_Params, loopstep), offsetof(MP_Params, lumr), offsetof(MP_Params, lumg),
        offsetof(MP_Params, lumb), offsetof(MP_Params, lummin), offsetof(MP_Params, lummax),
        offsetof(MP_Params, previewscalingfactor), offsetof(MP_Params, kernel_exponent),
        offsetof(MP_Params, anim_count), offsetof(MP_Params, gpu_loopstep_mulitplier),
        offsetof(MP_Params, cpu_loopstep_mulitplier), offsetof(MP_Params, unit_kernel_multiplier),
        offsetof(MP_Params, panoramamode), offsetof(MP_Params, geometry_needed),
        offsetof(MP_Params, geometry_addidx), offsetof(MP_Params, geometry_addam),
        offsetof(MP_Params, geometry_subidx), offsetof(MP_Params, geometry_subam), offsetof(MP_Params, width),
        offsetof(MP_Params, height), offsetof(MP_Params, y_offset), offsetof(MP_Params, a), offsetof(MP_Params, b),
        offsetof(MP_Params, c), offsetof(MP_Params, d), offsetof(MP_Params, xp), offsetof(MP_Params, p),
        offsetof(MP_Params, lx), offsetof(MP_Params, lx_padding), offsetof(MP_Params, depthmapwidth),
        offsetof(MP_Params, depthmapheight), offsetof(MP_Params, depthmap_padding), offsetof(MP_Params, depthmap)};
    // Fixes the total size independently of the host compiler: 12736 bytes.
    EXPECT_EQ(found[0], 12736u);
    for (size_t i = 0; i < kFields; ++i)
        EXPECT_EQ(found[i], expected[i]) << "field " << i;
}

// A 1000 column picture: groups of 256 over 768 columns, a strip of 232 with
// a group of its own; a quota of 32768 pixels gives 42-row chunks.
TEST_F(DeviceTest, LinesAreCutIntoChunksByTheQuotaAndTheGroupWidth)
{
    const int width = 1000;
    const int height = 100;
    std::vector<uint16_t> picture = noise(width, height, 9);
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", width, height, picture, baseRecord());
    // The quota is restored before any assertion can leave the test early.
    const int pack = MP_UI_GetPixelPerKernelPack();
    MP_UI_SetPixelPerKernelPack(256); // 128 x 256 = 32768 pixels a launch
    LaunchRecorder recorder;
    EXPECT_EQ(runKernel("MP_calcPixelNegative", width, height, picture, baseRecord()), 0);
    MP_UI_SetPixelPerKernelPack(pack);
    EXPECT_EQ(picture, expected);

    const struct
    {
        size_t x, y, columns, rows, group;
    } launches[] = {{0, 0, 768, 42, 256}, {0, 42, 768, 42, 256}, {0, 84, 768, 16, 256}, {768, 0, 232, 100, 232}};
    ASSERT_EQ(recorder.m_Launches.size(), std::size(launches));
    for (size_t i = 0; i < std::size(launches); ++i) {
        const MP_KernelLaunch &l = recorder.m_Launches[i];
        EXPECT_EQ(l.offset[0], launches[i].x) << i;
        EXPECT_EQ(l.offset[1], launches[i].y) << i;
        EXPECT_EQ(l.global[0], launches[i].columns) << i;
        EXPECT_EQ(l.global[1], launches[i].rows) << i;
        EXPECT_EQ(l.local[0], launches[i].group) << i;
        EXPECT_EQ(l.local[1], 1u) << i;
    }
}

// A quota below one row of the main region still launches a row a chunk
// instead of a chunk of no rows, which no device runs.
TEST_F(DeviceTest, AQuotaBelowOneRowLaunchesOneRowAChunk)
{
    std::vector<uint16_t> picture = noise(37, 23, 10);
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 37, 23, picture, baseRecord());
    const int pack = MP_UI_GetPixelPerKernelPack();
    // A quota of 0 must still give chunks of at least one row.
    MP_UI_SetPixelPerKernelPack(0);
    LaunchRecorder recorder;
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, picture, baseRecord()), 0);
    MP_UI_SetPixelPerKernelPack(pack);
    EXPECT_EQ(picture, expected);
    // 23 rows give exactly 23 launches, so the picture has no separate strip launch.
    ASSERT_EQ(recorder.m_Launches.size(), 23u);
    EXPECT_EQ(recorder.m_Launches.back().global[1], 1u);
}

TEST_F(DeviceTest, LocalSizesAndTilesFollowTheDeviceLimits)
{
    OpenCLManager *manager = OpenCLManager::getInstance();
    const size_t sizes[3] = {1024, 1024, 64};
    // A group size of 256 with these item limits gives 128 × 2 for a 640 × 480 picture.
    answerQueries({answer(CL_DEVICE_MAX_WORK_ITEM_SIZES, sizes), answer(CL_DEVICE_MAX_WORK_GROUP_SIZE, size_t(256))});
    size_t lx = 0, ly = 0;
    manager->generateKernelLocalSize(640, 480, &lx, &ly);
    EXPECT_EQ(lx, 128u);
    EXPECT_EQ(ly, 2u);

    // Tiles of 96 rows (the largest multiple of 2 below 100 that divides 480).
    cl_int error = CL_SUCCESS;
    // 64000 pixels / 640 columns = 100 rows. The largest multiple of ly = 2 at or below 100 that
    // divides 480 is 96, so 480 / 96 = 5 tiles.
    cl_kernel kernel = clCreateKernel(manager->deviceProgram(kDeviceMode), "MP_calcPixelHDRaverage", &error);
    ASSERT_EQ(error, CL_SUCCESS);
    const cl_context context = manager->deviceContext(kDeviceMode);
    MP_Params record = baseRecord();
    record.width = 640;
    record.height = 480;
    cl_mem params = clCreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof record, &record, &error);
    // One buffer of 640 × 480 × 2 bytes serves as both arguments 2 and 3.
    cl_mem map = clCreateBuffer(context, CL_MEM_WRITE_ONLY, 640 * 480 * 2, nullptr, &error);
    const cl_uint w = 640, h = 480;
    clSetKernelArg(kernel, 0, sizeof w, &w);
    clSetKernelArg(kernel, 1, sizeof h, &h);
    clSetKernelArg(kernel, 2, sizeof map, &map);
    clSetKernelArg(kernel, 3, sizeof map, &map);
    clSetKernelArg(kernel, 4, sizeof params, &params);
    {
        LaunchRecorder recorder;
        manager->partitionTileKernel(kernel, 640, 480, 64000, manager->deviceQueue(kDeviceMode));
        EXPECT_EQ(clFinish(manager->deviceQueue(kDeviceMode)), CL_SUCCESS);
        ASSERT_EQ(recorder.m_Launches.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(recorder.m_Launches[i].offset[1], 96 * i);
            EXPECT_EQ(recorder.m_Launches[i].global[0], 640u);
            EXPECT_EQ(recorder.m_Launches[i].global[1], 96u);
            EXPECT_EQ(recorder.m_Launches[i].local[0], 128u);
            EXPECT_EQ(recorder.m_Launches[i].local[1], 2u);
        }
    }
    // A failed query of the limits: no launch, and the run goes to the CPU.
    answerQueries({answer(CL_DEVICE_MAX_WORK_GROUP_SIZE, size_t(0), CL_INVALID_VALUE)});
    // With the group size query failing, partitionLineKernel returns −6 before it launches
    // anything.
    LaunchRecorder recorder;
    EXPECT_EQ(manager->partitionLineKernel(kernel, 0, 640, 480, 1 << 20, manager->deviceQueue(kDeviceMode), -1, 0, 0),
              -6);
    EXPECT_TRUE(recorder.m_Launches.empty());
    clReleaseMemObject(map);
    clReleaseMemObject(params);
    clReleaseKernel(kernel);

    // The failing group size answer is still in place for this run, which matches the CPU
    // reference.
    std::vector<uint16_t> picture = noise(37, 23, 12);
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 37, 23, picture, baseRecord());
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, picture, baseRecord()), 0);
    EXPECT_EQ(picture, expected);
}

// 1200 rows with a half size of 10: stripes at 0, 500 and 1000 uploading rows
// 0-509, 490-1009 and 990-1199; progress after each stripe.
TEST_F(DeviceTest, StripesUploadTheirHaloRowsAndReportProgress)
{
    const int width = 7;
    const int height = 1200;
    std::vector<uint16_t> picture = noise(width, height, 14);
    MP_Params record = baseRecord();
    record.p[0][0] = 0.04f; // radius 20, half size 10 at the default quality
    record.p[1][0] = 0.5f;
    record.p[2][1] = 100.0f;
    // The reference run on the whole picture happens before the limit is lowered.
    std::vector<uint16_t> whole = picture;
    EXPECT_EQ(runKernel("MP_calcPixelLocalWhitebalance", width, height, whole, record), 0);

    // Room for a stripe (12 bytes x 7 x 540) but not the whole picture.
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 60000.0);
    LaunchRecorder recorder;
    enginetest::ProgressRecorder progress;
    MP_Params params = record;
    // The progress reports show 0.25 as the start and 0.5 as the span.
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelLocalWhitebalance", width, height,
                                                          picture.data(), picture.data(), 6, 6, &params, 4, 0.25f,
                                                          0.5f, true, true),
              0);
    const struct
    {
        uint32_t first, uploadFirst, uploadRows, halo, computed;
    } stripes[] = {{0, 0, 510, 0, 500}, {500, 490, 520, 10, 500}, {1000, 990, 210, 10, 200}};
    ASSERT_EQ(recorder.m_Stripes.size(), std::size(stripes));
    for (size_t i = 0; i < std::size(stripes); ++i) {
        const MP_DeviceStripe &s = recorder.m_Stripes[i];
        EXPECT_EQ(s.first, stripes[i].first) << i;
        EXPECT_EQ(s.uploadFirst, stripes[i].uploadFirst) << i;
        EXPECT_EQ(s.uploadRows, stripes[i].uploadRows) << i;
        EXPECT_EQ(s.halo, stripes[i].halo) << i;
        EXPECT_EQ(s.computedRows, stripes[i].computed) << i;
    }
    // Progress after each stripe is 0.25 + rows done × 0.5 / 1200. The last value reaches 0.875
    // for 1500 rows.
    const std::vector<float> expectedProgress = {0.25f + 500.0f * 0.5f / 1200.0f, 0.25f + 1000.0f * 0.5f / 1200.0f,
                                                 0.25f + 1500.0f * 0.5f / 1200.0f};
    EXPECT_EQ(progress.reports(), expectedProgress);
    // The record ends with the upload start of the last stripe.
    EXPECT_EQ(params.y_offset, 990);
    EXPECT_EQ(picture, whole) << "the stripes differ from the whole-picture run";
}

TEST_F(DeviceTest, ACancelledStripeRunLeavesThePictureAsItWas)
{
    // With the 60000-byte limit, this picture needs stripes.
    std::vector<uint16_t> picture = noise(7, 1200, 15);
    const std::vector<uint16_t> before = picture;
    MP_Params record = baseRecord();
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 60000.0);
    MP_DeviceRunObserver observer;
    // The cancel request is set when the second stripe begins.
    observer.stripe = [](const MP_DeviceStripe &s) {
        if (s.first == 500)
            MP_UI_SetIsCalculatingCancelRequest(1);
    };
    OpenCLManager::setDeviceRunObserver(observer);
    // The run still returns 0 after the cancel, and the picture keeps its old pixels.
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 7, 1200, picture, record), 0);
    EXPECT_EQ(picture, before);
}

// Without the scratch picture the stripes collect in, the run takes the CPU.
TEST_F(DeviceTest, AStripeRunWithoutItsScratchPictureRunsOnTheCpu)
{
    std::vector<uint16_t> picture = noise(7, 1200, 24);
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 7, 1200, picture, baseRecord());
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 60000.0);
    // Only when the scratch picture is unavailable does a striped run go to the CPU, with no
    // launch at all.
    MP_ClearBuffer();
    MP_SetScratchBufferUnavailable(true);
    LaunchRecorder recorder;
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 7, 1200, picture, baseRecord()), 0);
    // The scratch picture is made available again before the assertions.
    MP_SetScratchBufferUnavailable(false);
    EXPECT_TRUE(recorder.m_Launches.empty());
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    EXPECT_EQ(picture, expected);
}

// A kernel whose half size exceeds the 500 rows of the window table runs on
// the CPU when the whole picture does not fit the device.
TEST_F(DeviceTest, AHalfSizeAbove500NeverRunsInStripes)
{
    // Quality 1.5 turns a radius of 450 into a half size of 675.
    MP_UI_SetCalculationQuality(1.5f);
    std::vector<uint16_t> picture = noise(5, 1300, 16); // taller than 500 + 675
    MP_Params record = baseRecord();
    record.p[0][0] = 0.9f; // radius 450, half size 675
    record.p[1][0] = 0.5f;
    record.p[2][1] = 100.0f;
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelLocalWhitebalance", 5, 1300, picture, record);
    // The whole picture does not fit this limit, and stripes are ruled out, so the run records no
    // stripe and reports calc mode 1.
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 60000.0);
    LaunchRecorder recorder;
    EXPECT_EQ(runKernel("MP_calcPixelLocalWhitebalance", 5, 1300, picture, record), 0);
    // The quality is restored before the assertions.
    MP_UI_SetCalculationQuality(0.5f);
    EXPECT_TRUE(recorder.m_Stripes.empty());
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    EXPECT_EQ(picture, expected);
}

TEST_F(DeviceTest, KeptBuffersCarryAChainAndTheirRolesSwap)
{
    OpenCLManager *manager = OpenCLManager::getInstance();
    const std::vector<uint16_t> start = noise(37, 23, 17);
    MP_Params record = baseRecord();
    record.p[0][0] = 0.55f;
    const char *chain[] = {"MP_calcPixelPosterize", "MP_calcPixelNegative", "MP_calcPixelXFlip"};

    // The reference chain reads each result back to the host between kernels.
    std::vector<uint16_t> separate = start;
    for (const char *k : chain)
        ASSERT_EQ(runKernel(k, 37, 23, separate, record), 0);

    std::vector<uint16_t> kept = start;
    const int32_t in = manager->keptInputIndex();
    // An upload with no read back: the result stays on the device and the buffer indices swap, so
    // the output buffer becomes the next input.
    ASSERT_EQ(runKernel(chain[0], 37, 23, kept, record, true, false), 0);
    EXPECT_EQ(manager->keptInputIndex(), 1 - in);
    EXPECT_EQ(manager->keptOutputIndex(), in);
    EXPECT_EQ(kept, start) << "the first result stays on the device";
    // A second run with neither upload nor read back swaps the indices back.
    ASSERT_EQ(runKernel(chain[1], 37, 23, kept, record, false, false), 0);
    EXPECT_EQ(manager->keptInputIndex(), in);
    // Only the last run reads back. After it, no result is kept on the device and the picture
    // equals the separate chain.
    ASSERT_EQ(runKernel(chain[2], 37, 23, kept, record, false, true), 0);
    EXPECT_FALSE(manager->keepsResultOnDevice());
    EXPECT_EQ(kept, separate);
}

// A kernel without a device form in the middle of a chain runs on the CPU on
// the picture the device holds; the next kernel uploads the CPU's result.
TEST_F(DeviceTest, AChainThroughAKernelWithoutDeviceFormTakesThePictureBack)
{
    const std::vector<uint16_t> start = noise(37, 23, 18);
    MP_Params record = baseRecord();
    record.p[0][0] = 0.55f;
    record.p[1][0] = 0.7f;
    const char *chain[] = {"MP_calcPixelNegative", "MP_calcPixelRedEyes", "MP_calcPixelXFlip"};
    std::vector<uint16_t> expected = start;
    // The whole reference chain runs on the CPU, since RedEyes has no device form.
    forceMode(1);
    for (const char *k : chain)
        ASSERT_EQ(runKernel(k, 37, 23, expected, record), 0);
    forceMode(kDeviceMode);

    std::vector<uint16_t> kept = start;
    ASSERT_EQ(runKernel(chain[0], 37, 23, kept, record, true, false), 0);
    // RedEyes works on the picture held by the device and leaves its result on the host. XFlip
    // then uploads that result even though it is told not to upload.
    ASSERT_EQ(runKernel(chain[1], 37, 23, kept, record, false, false), 0);
    ASSERT_EQ(runKernel(chain[2], 37, 23, kept, record, false, true), 0);
    EXPECT_EQ(kept, expected);
}

// A run of another size never reads the kept buffers of the last one.
TEST_F(DeviceTest, KeptBuffersOfAnotherSizeAreMadeAgain)
{
    OpenCLManager *manager = OpenCLManager::getInstance();
    std::vector<uint16_t> small = noise(37, 23, 19);
    ASSERT_EQ(runKernel("MP_calcPixelNegative", 37, 23, small, baseRecord(), true, false), 0);
    ASSERT_TRUE(manager->keepsResultOnDevice());
    // The count of buffer creations before the run at the new size.
    const int64_t made = manager->keptBuffersMade();
    std::vector<uint16_t> larger = noise(41, 29, 20);
    const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 41, 29, larger, baseRecord());
    // No upload is asked for, yet the larger run reads its own picture and makes two new buffers,
    // an input and an output.
    ASSERT_EQ(runKernel("MP_calcPixelNegative", 41, 29, larger, baseRecord(), false, true), 0);
    EXPECT_EQ(larger, expected);
    EXPECT_EQ(manager->keptBuffersMade(), made + 2);
}

// Runs that read their result back keep the two buffers for the next run of
// the same size, and each such run uploads its own picture.
TEST_F(DeviceTest, ReadBackRunsReuseTheKeptBuffersAndUploadTheirPicture)
{
    OpenCLManager *manager = OpenCLManager::getInstance();
    std::vector<uint16_t> first = noise(37, 23, 23);
    // Upload and read back: the buffers are made once here and then reused by the three runs
    // below.
    ASSERT_EQ(runKernel("MP_calcPixelNegative", 37, 23, first, baseRecord(), true, true), 0);
    const int64_t made = manager->keptBuffersMade();
    EXPECT_FALSE(manager->keepsResultOnDevice());
    const struct
    {
        bool writeInput;
        uint32_t seed;
    } runs[] = {{true, 24}, {false, 25}, {true, 26}};
    for (const auto &run : runs) {
        std::vector<uint16_t> picture = noise(37, 23, run.seed);
        const std::vector<uint16_t> expected = cpuResult("MP_calcPixelNegative", 37, 23, picture, baseRecord());
        // Even without an upload flag, each run after a read back uploads its own picture.
        ASSERT_EQ(runKernel("MP_calcPixelNegative", 37, 23, picture, baseRecord(), run.writeInput, true), 0);
        EXPECT_EQ(picture, expected) << "seed " << run.seed;
        EXPECT_FALSE(manager->keepsResultOnDevice());
    }
    EXPECT_EQ(manager->keptBuffersMade(), made);
}

// Buffers beyond 2^31 bytes stay off the device: a trace line, then the CPU.
TEST_F(DeviceTest, APictureAbove2GiBRunsOnTheCpu)
{
    std::vector<uint16_t> tiny = noise(1, 1, 21);
    const std::vector<uint16_t> before = tiny;
    LogCapture log;
    // No kernel of this name: the CPU run leaves the (tiny) buffer alone.
    MP_Params record = baseRecord();
    // The declared 30000 × 12000 size, not the one-pixel buffer, is what trips the size check. No
    // kernel of this name exists, so the CPU run leaves the buffer as it was.
    EXPECT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelNoSuchKernel", 30000, 12000, tiny.data(),
                                                          tiny.data(), 6, 6, &record, -1, 0.0f, 1.0f, true, true),
              0);
    EXPECT_TRUE(log.contains("is too large for the device"));
    EXPECT_EQ(tiny, before);
}

// The child half of the test below: run only when it sets the marker.
TEST(OpenCLWithoutPlatform, Child)
{
    // Skipped in a normal run, so it only counts when started by the parent with the marker set.
    if (qEnvironmentVariable("VARNELO_OPENCL_CHILD") != QStringLiteral("1"))
        GTEST_SKIP() << "runs only as the child of WithNoPlatformEverythingStaysOnTheCpu";
    MP_UI_Init("", 2);
    OpenCLManager *manager = OpenCLManager::getInstance();
    // With no platform, every device call returns −1 and the limit stays 0.
    EXPECT_EQ(manager->setMaxMemAllocSize(kDeviceMode), -1);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(kDeviceMode), 0.0);
    EXPECT_EQ(manager->init(kDeviceMode), -1);
    EXPECT_EQ(manager->startDeviceMode(kDeviceMode), -1);
    std::vector<uint16_t> picture = noise(37, 23, 22);
    std::vector<uint16_t> expected = picture;
    MP_UI_SetCalcForceMode(1);
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, expected, baseRecord()), 0);
    MP_UI_SetCalcForceMode(kDeviceMode);
    // The run in device mode still matches the CPU result.
    EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, picture, baseRecord()), 0);
    EXPECT_EQ(picture, expected);
    // The CPU mode is put back before the process ends.
    MP_UI_SetCalcForceMode(1);
}

TEST(OpenCLWithoutPlatform, EverythingStaysOnTheCpu)
{
    // An empty folder, removed when the test ends.
    QTemporaryDir vendors;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The OpenCL ICD loader looks for vendor files in this folder. An empty folder gives the child
    // no platform.
    environment.insert(QStringLiteral("OCL_ICD_VENDORS"), vendors.path());
    environment.insert(QStringLiteral("VARNELO_OPENCL_CHILD"), QStringLiteral("1"));
    // The child runs its one test whatever the parent was told to run or
    // leave out: a shard of the parent's tests would hold no test for it.
    for (const char *name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_FILTER",
                             "VARNELO_GTEST_EXCLUDE"})
        environment.remove(QString::fromLatin1(name));
    // The child's output and errors are read as one stream.
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The same test binary, limited to the child test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=OpenCLWithoutPlatform.Child")});
    // Allows the child 120 seconds.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The child must report one passed test: if it had been skipped, it would pass no test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// A device run in one thread beside a CPU run in another: the engine lock
// takes them one after the other, and each gives its own result.
TEST_F(DeviceTest, ADeviceRunBesideACpuRunInAnotherThread)
{
    // Both references are computed before the threads start.
    const std::vector<uint16_t> start = noise(37, 23, 23);
    MP_Params grain = baseRecord();
    grain.p[0][0] = 0.4f;
    grain.p[1][0] = 0.3f;
    grain.p[3][1] = 100.0f;
    std::vector<uint16_t> negative = start;
    const std::vector<uint16_t> expectedNegative = cpuResult("MP_calcPixelNegative", 37, 23, negative, baseRecord());
    std::vector<uint16_t> grained = start;
    const std::vector<uint16_t> expectedGrain = cpuResult("MP_calcPixelAddGrain", 37, 23, grained, grain);
    // The device thread runs the negative four times in the forced device mode, each on its own
    // copy of the start picture.
    std::thread device([&] {
        for (int i = 0; i < 4; ++i) {
            std::vector<uint16_t> p = start;
            EXPECT_EQ(runKernel("MP_calcPixelNegative", 37, 23, p, baseRecord()), 0);
            EXPECT_EQ(p, expectedNegative);
        }
    });
    // At the same time this thread runs grain four times. Each result must match its own
    // reference.
    for (int i = 0; i < 4; ++i) {
        std::vector<uint16_t> p = start;
        // Grain always runs on the CPU, whatever the forced mode.
        EXPECT_EQ(runKernel("MP_calcPixelAddGrain", 37, 23, p, grain), 0);
        EXPECT_EQ(p, expectedGrain);
    }
    // Join before the pictures and references go out of scope.
    device.join();
}

} // namespace test_opencl_device

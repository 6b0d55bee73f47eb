// Every device twin on pocl against its CPU kernel on a 24-megapixel picture:
// BM_DeviceTwin/<kernel>/whole runs it on the whole picture, .../stripes in
// stripes of 500 rows (kernels that may run so). Each iteration times the
// CPU run and the device run of the same picture and record; the counter
// "x CPU" is the device's time as a multiple of the CPU's (below 1: the
// device wins). The kernels run with the rows of the device tests at normal
// blend; the device is brought up once, its program built with every group
// switch on (HDR weighting, focus stacking, tone mapping), and each kernel
// compiled in an untimed first run.

#include "bench_support.h"

#include "engine/MP_calccl.h"
#include "tests/engine/opencl_twin_rows.h"

#include <QByteArray>
#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

constexpr int kDeviceMode = 2;

// pocl keeps what it compiles beside the build trees (build/pocl-cache).
const bool s_bCacheFolderSet = [] {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path folder = exe.parent_path().parent_path().parent_path().parent_path() / "pocl-cache";
        std::filesystem::create_directories(folder, error);
        setenv("POCL_CACHE_DIR", folder.c_str(), 0);
    }
    return true;
}();

// The device limit of mode 2, 0 without a device.
double deviceLimit()
{
    static const double s_fLimit = [] {
        (void)s_bCacheFolderSet;
        QFile resource(QStringLiteral(":/kernels/MP_calc.cl"));
        if (!resource.open(QIODevice::ReadOnly))
            return 0.0;
        QByteArray source;
        for (const char *name : opencltest::kTwinSwitches)
            source += QByteArray("#define ") + name + "\n";
        OpenCLManager::setKernelSourceOverride(source + resource.readAll());
        const bool up = OpenCLManager::getInstance()->startDeviceMode(kDeviceMode, false) == 0;
        return up ? MP_UI_GetMaxMemAllocSize(kDeviceMode) : 0.0;
    }();
    return s_fLimit;
}

using opencltest::kTwinRows;
using opencltest::STwinRows;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({17, 0.2f, 0.6f, 0.2f, 0.003f, 0.1f});
    return picture;
}

MP_Params twinRecord(const STwinRows &twin)
{
    MP_Params record = chainRecord();
    opencltest::fillTwinRows(twin, &record);
    // Normal blend at full opacity: the Reduced workers.
    const MP_KernelInfo &row = MP_kernelRow(twin.m_pKernel);
    if (row.layerRow >= 0)
        record.p[row.layerRow][1] = 100.0f;
    return record;
}

// One run in the given mode with the given device memory limit; seconds.
double timedRun(const STwinRows &twin, const MP_Params &record, std::vector<uint16_t> &picture,
                std::vector<uint16_t> &out, int mode, double limit)
{
    MP_UI_SetCalcForceMode(mode);
    MP_UI_SetMaxMemAllocSize(kDeviceMode, limit);
    std::memcpy(picture.data(), sourcePicture().data(), picture.size() * sizeof(uint16_t));
    MP_Params params = record;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const int32_t result = OpenCLManager::getInstance()->executeKernel(
        twin.m_pKernel, kWidth, kHeight, picture.data(), out.data(), 6, (uint32_t)twin.m_iOutBytes, &params, -1,
        0.0f, 1.0f, true, true);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(out.data());
    return result == 0 ? seconds : -1.0;
}

void BM_DeviceTwin(benchmark::State &state, const STwinRows *twin, bool stripes)
{
    startEngine(0.5f);
    if (deviceLimit() <= 0.0) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    // The twins of the always-CPU kernels are measured too.
    OpenCLManager::setAlwaysCpuKernelsOnDevice(true);
    const MP_Params record = twinRecord(*twin);
    std::vector<uint16_t> picture(sourcePicture().size());
    std::vector<uint16_t> out(kPixels * (size_t)twin->m_iOutBytes / 2);
    // A limit of exactly the whole picture's bytes leaves only the stripes.
    const double limit = stripes ? (6.0 + twin->m_iOutBytes) * (double)kPixels : deviceLimit();
    // The first device run compiles the kernel for its launch shapes.
    timedRun(*twin, record, picture, out, kDeviceMode, limit);
    double cpuSeconds = 0.0;
    double deviceSeconds = 0.0;
    for (auto _ : state) {
        const double cpu = timedRun(*twin, record, picture, out, 1, 0.0);
        const double device = timedRun(*twin, record, picture, out, kDeviceMode, limit);
        if (cpu < 0.0 || device < 0.0 || MP_UI_GetCalcMode() != kDeviceMode) {
            state.SkipWithError("the device run failed or fell back to the CPU");
            break;
        }
        cpuSeconds += cpu;
        deviceSeconds += device;
        state.SetIterationTime(device);
    }
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 0.0);
    OpenCLManager::setAlwaysCpuKernelsOnDevice(false);
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.counters["x CPU"] = cpuSeconds > 0.0 ? deviceSeconds / cpuSeconds : 0.0;
    state.counters["CPU ms"] = state.iterations() > 0 ? 1000.0 * cpuSeconds / (double)state.iterations() : 0.0;
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}

const bool s_bRegistered = [] {
    for (const STwinRows &twin : kTwinRows) {
        const std::string name = std::string("BM_DeviceTwin/") + (twin.m_pKernel + std::strlen("MP_calcPixel"));
        benchmark::RegisterBenchmark((name + "/whole").c_str(), BM_DeviceTwin, &twin, false)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        if (!MP_kernelHasFlag(MP_kernelRow(twin.m_pKernel), MP_KERNEL_FULL_SIZE))
            benchmark::RegisterBenchmark((name + "/stripes").c_str(), BM_DeviceTwin, &twin, true)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

#include "tests/engine/test_opencl_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace opencltest {

namespace {

// pocl keeps what it compiles in build/pocl-cache beside the trees (the test
// binary lives in build/<tree>/Contents/tests), so that a run reuses only
// what this clone's builds compiled, and the ThreadSanitizer tree reuses what
// the sanitizer tree compiled. Set before the first OpenCL call of the
// process.
std::filesystem::path cacheFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::temp_directory_path() / "varnelo-pocl-cache";
    return exe.parent_path().parent_path().parent_path().parent_path() / "pocl-cache";
}

const bool s_bCacheFolderSet = [] {
    const std::filesystem::path folder = cacheFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    setenv("POCL_CACHE_DIR", folder.c_str(), 0);
    // One compiled form per kernel and work-group size instead of one per
    // launch shape: the tests measure no speed, and every form compiles for
    // about a second under the sanitizers.
    setenv("POCL_WORK_GROUP_SPECIALIZATION", "0", 0);
    return true;
}();

double s_fLimit = -1.0;

// The device objects go before the process ends, while the OpenCL runtime
// is still whole.
class ReleaseDevice : public ::testing::Environment
{
public:
    void TearDown() override { OpenCLManager::destroy(); }
};
::testing::Environment *const s_pReleaseDevice = ::testing::AddGlobalTestEnvironment(new ReleaseDevice);

} // namespace

bool deviceReady()
{
    (void)s_bCacheFolderSet;
    OpenCLManager *manager = OpenCLManager::getInstance();
    if (s_fLimit == 0.0)
        return false;
    if (manager->deviceProgram(kDeviceMode) != nullptr)
        return true;
    DeviceWorkLock lock;
    if (manager->startDeviceMode(kDeviceMode, false) != 0) {
        s_fLimit = 0.0;
        return false;
    }
    s_fLimit = MP_UI_GetMaxMemAllocSize(kDeviceMode);
    return true;
}

double deviceLimit()
{
    return s_fLimit > 0.0 ? s_fLimit : 0.0;
}

DeviceWorkLock::DeviceWorkLock()
{
    const std::filesystem::path file = cacheFolder() / ".device-work.lock";
    m_iFile = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);
    if (m_iFile >= 0)
        ::flock(m_iFile, LOCK_EX);
}

DeviceWorkLock::~DeviceWorkLock()
{
    if (m_iFile >= 0) {
        ::flock(m_iFile, LOCK_UN);
        ::close(m_iFile);
    }
}

void forceMode(int mode)
{
    MP_UI_SetMaxMemAllocSize(kDeviceMode, mode == kDeviceMode ? deviceLimit() : 0.0);
    MP_UI_SetCalcForceMode(mode);
}

int32_t runKernel(const char *name, int width, int height, std::vector<uint16_t> &picture, const MP_Params &record,
                  bool writeInput, bool readOutput, std::vector<uint16_t> *destination, int outBytesPerPixel)
{
    MP_Params params = record;
    uint16_t *out = destination ? destination->data() : picture.data();
    return OpenCLManager::getInstance()->executeKernel(name, static_cast<uint32_t>(width),
                                                       static_cast<uint32_t>(height), picture.data(), out, 6,
                                                       static_cast<uint32_t>(outBytesPerPixel), &params, -1, 0.0f,
                                                       1.0f, writeInput, readOutput);
}

void DeviceTest::SetUp()
{
    MP_UI_Init("", 2);
    if (!deviceReady())
        GTEST_SKIP() << "no OpenCL platform with a CPU device: the device tests are skipped";
    MP_UI_SetShowExexcuteKernelOutput(0);
    forceMode(kDeviceMode);
}

void clearStoredFlags()
{
    size_t count = 0;
    const MP_KernelInfo *table = MP_kernelInfoTable(&count);
    for (size_t i = 0; i < count; ++i)
        if (table[i].forceCpu)
            *table[i].forceCpu = 0;
    forceCPU_MP_loaded = 0;
}

void DeviceTest::TearDown()
{
    clearStoredFlags();
    OpenCLManager::setDeviceQueryHook(nullptr);
    OpenCLManager::setDeviceRunObserver({});
    OpenCLManager::setAlwaysCpuKernelsOnDevice(false);
    OpenCLManager::setKernelSourceOverride(std::nullopt);
    OpenCLManager::setKernelSourceUnreadable(false);
    MP_UI_SetIsCalculatingCancelRequest(0);
    MP_UI_SetMaxMemAllocSize(kDeviceMode, 0.0);
    MP_UI_SetMaxMemAllocSize(3, 0.0);
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetShowExexcuteKernelOutput(1);
    // The manager as start-up leaves it: no device objects, so that the
    // tests of the CPU path that follow in this process find none.
    OpenCLManager::destroy();
}

} // namespace opencltest

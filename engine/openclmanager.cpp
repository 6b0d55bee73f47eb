// The kernel execution manager: skip rules, record completion, mode choice,
// the CPU run through the dispatcher and the timing line of every run.
#include "engine/openclmanager.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/imaging/spline.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>

std::atomic<OpenCLManager *> OpenCLManager::m_pInstance{nullptr};

namespace {

// Serialises the creation and destruction of the instance.
std::mutex s_InstanceMutex;

MP_KernelCallObserver s_kernelCallObserver;
int32_t s_iStoppedRunResult = 0;
bool s_bAlwaysCpuKernelsOnDevice = false;

const char *const kRunWhole = "komplett";
const char *const kRunStripes = "zerlegt";

// Bytes of one picture area: width x rows x (in + out) bytes per pixel.
double areaBytes(uint32_t width, double rows, uint32_t inBytesPerPixel, uint32_t outBytesPerPixel)
{
    return (static_cast<double>(inBytesPerPixel) + outBytesPerPixel) * width * rows;
}

// The spline coefficients of the record from the kernel's spline row.
void fillSplineCoefficients(const MP_KernelInfo &row, MP_Params *params)
{
    if (row.splineRow >= 0 && row.splineRow < MP_MAX_PARAMETER)
        MP_cubicSplineCoefficientsRow(params, params->p[row.splineRow]);
}

bool observeCall(const char *name, uint32_t width, uint32_t height, const MP_Params *params,
                 int32_t category, float progressstart, float progressdelta, bool writeInput,
                 bool readOutput)
{
    MP_KernelCall call;
    call.name = name ? name : "";
    call.width = width;
    call.height = height;
    if (params)
        call.params = *params;
    call.category = category;
    call.progressstart = progressstart;
    call.progressdelta = progressdelta;
    call.writeInput = writeInput;
    call.readOutput = readOutput;
    return s_kernelCallObserver(call);
}

// Whether the mode choice keeps the kernel on the CPU: the always-CPU list
// (unless a test lets those kernels onto the device) or its stored flag.
bool keptOnCPU(const MP_KernelInfo &row)
{
    if (s_bAlwaysCpuKernelsOnDevice && MP_kernelHasFlag(row, MP_KERNEL_ALWAYS_CPU))
        return row.forceCpu && *row.forceCpu != 0;
    return MP_kernelForcesCPU(row);
}

} // namespace

void OpenCLManager::setAlwaysCpuKernelsOnDevice(bool onDevice)
{
    MP_EngineLock lock;
    s_bAlwaysCpuKernelsOnDevice = onDevice;
}

void OpenCLManager::setKernelCallObserver(MP_KernelCallObserver observer, int32_t stoppedResult)
{
    MP_EngineLock lock;
    s_kernelCallObserver = std::move(observer);
    s_iStoppedRunResult = stoppedResult;
}

OpenCLManager::OpenCLManager()
{
    m_kernelEventList.reserve(1024);
}

OpenCLManager::~OpenCLManager()
{
    // The kept buffers belong to a context: they go before it.
    releaseKeptBuffers();
    releaseDeviceObjects(cpu_context, cpu_queue, cpu_program, "clReleaseContext");
    releaseDeviceObjects(gpu_context, gpu_queue, gpu_program, "clReleaseContext2");
}

OpenCLManager *OpenCLManager::getInstance()
{
    // Two first calls from different threads must agree on one instance.
    OpenCLManager *instance = m_pInstance.load(std::memory_order_acquire);
    if (instance != nullptr)
        return instance;
    std::lock_guard<std::mutex> guard(s_InstanceMutex);
    instance = m_pInstance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        instance = new OpenCLManager();
        m_pInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

OpenCLManager *OpenCLManager::getInstancePtr()
{
    return m_pInstance.load(std::memory_order_acquire);
}

void OpenCLManager::destroy()
{
    std::lock_guard<std::mutex> guard(s_InstanceMutex);
    delete m_pInstance.exchange(nullptr, std::memory_order_acq_rel);
}

bool OpenCLManager::LoadOpenCL_DLL()
{
    return true;
}

const char *OpenCLManager::calcModeName(int mode)
{
    static const char *const names[] = {"none", "CPU", "OCL_CPU", "OCL_GPU"};
    return mode >= 0 && mode <= 3 ? names[mode] : "?";
}

bool OpenCLManager::checkErr(int32_t status, const char *text) const
{
    if (status == 0)
        return true;
    PL_Log("ERROR checkErr: %s (%d)", text, status);
    return false;
}

float OpenCLManager::getKernelMultiplier(const char *name) const
{
    (void)name;
    return MP_UI_GetCalculationQuality();
}

int32_t OpenCLManager::scaledKernelSize(int32_t kernelSize, float multiplier)
{
    const float scaled = static_cast<float>(kernelSize) * multiplier;
    // Not-a-number and below 1 become 1; the cap only keeps the conversion
    // defined, sizes above 500 are left alone by the window table anyway.
    if (!(scaled >= 1.0f))
        return 1;
    if (scaled >= 2147483520.0f)
        return INT32_MAX;
    return static_cast<int32_t>(scaled);
}

namespace {

// The half widths of the last window shape this thread built. A run builds the
// table twice (whole run and CPU run) and a chain rebuilds the same shape for
// every stripe and preview, at two powf per row: up to a thousand of them for
// the largest windows, which used to be most of a small run's cost.
struct SSuperquadricWidths
{
    int32_t m_iHalfSize = -1;
    uint32_t m_uExponentBits = 0;
    std::array<int16_t, MP_KERNELSTRIPE_HEIGHT + 1> m_Widths{};
};

void MP_buildSuperquadricWidths(SSuperquadricWidths &table, int32_t n, float e)
{
    const float r = 1.0f / static_cast<float>(n);
    const float inner = static_cast<float>(2.0 / static_cast<double>(e));
    const float outer = e * 0.5f;
    for (int i = 0; i <= n; ++i) {
        const float t = std::pow(static_cast<float>(i) * r, inner);
        const float v = std::pow(1.0f - t, outer);
        const float width = v * static_cast<float>(n);
        // A window never reaches beyond its half size; a not-a-number (from a
        // hostile exponent) counts as 0.
        int k = 0;
        if (width >= static_cast<float>(n))
            k = n;
        else if (width > 0.0f)
            k = static_cast<int>(width);
        if ((k & 1) == 0)
            ++k;
        table.m_Widths[i] = static_cast<int16_t>(k);
    }
    table.m_iHalfSize = n;
}

} // namespace

void OpenCLManager::setKernelSuperquadricTable(int32_t halfSize, MP_Params *params) const
{
    if (params == nullptr || halfSize > MP_KERNELSTRIPE_HEIGHT || halfSize < 0)
        return;
    thread_local SSuperquadricWidths s_LastShape;
    const float e = params->kernel_exponent;
    // Compared by bits, so a not-a-number exponent is recognised as well.
    const uint32_t bits = std::bit_cast<uint32_t>(e);
    if (s_LastShape.m_iHalfSize != halfSize || s_LastShape.m_uExponentBits != bits) {
        MP_buildSuperquadricWidths(s_LastShape, halfSize, e);
        s_LastShape.m_uExponentBits = bits;
    }
    for (int i = 0; i <= halfSize; ++i) {
        params->lx[MP_MAX_KERNEL_HEIGHT + i] = s_LastShape.m_Widths[i];
        params->lx[MP_MAX_KERNEL_HEIGHT - i] = s_LastShape.m_Widths[i];
    }
}

void OpenCLManager::chooseCalcMode(const MP_KernelInfo &row, uint32_t width, uint32_t height,
                                   double byteCount) const
{
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    const bool forcesCPU = keptOnCPU(row);
    if (static_cast<double>(width) * static_cast<double>(height) <= MP_MAX_MODECHOICE_PIXELS
        && !forcesCPU) {
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > byteCount)
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) > byteCount)
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
    }
    const int forced = MP_UI_GetCalcForceMode();
    if (forced != 0 && !forcesCPU)
        MP_UI_SetCalcMode(forced);
}

int32_t OpenCLManager::runCPU(const MP_KernelInfo &row, const char *name, uint32_t width,
                              uint32_t height, uint16_t *source, uint16_t *destination,
                              uint32_t inBytesPerPixel, uint32_t outBytesPerPixel,
                              MP_Params *params, int32_t category, float progressstart,
                              float progressdelta)
{
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    params->unit_kernel_multiplier = getKernelMultiplier(name);
    const int32_t halfSize = scaledKernelSize(MP_kernelSize(row, params), params->unit_kernel_multiplier);
    setKernelSuperquadricTable(halfSize, params);
    return MP_executeKernelRow(row, static_cast<int32_t>(width), static_cast<int32_t>(height), source,
                               destination, static_cast<int32_t>(inBytesPerPixel),
                               static_cast<int32_t>(outBytesPerPixel), params, category,
                               progressstart, progressdelta);
}

int32_t OpenCLManager::executeKernel(const char *name, uint32_t width, uint32_t height,
                                     uint16_t *source, uint16_t *destination,
                                     uint32_t inBytesPerPixel, uint32_t outBytesPerPixel,
                                     MP_Params *params, int32_t category, float progressstart,
                                     float progressdelta, bool writeInput, bool readOutput)
{
    // The clock, the calculation mode and the dispatcher's state are
    // process-wide: one run at a time, from its first step to its timing line.
    MP_EngineLock lock;
    MP_clearUpperVectorState();
    if (s_kernelCallObserver && !observeCall(name, width, height, params, category, progressstart,
                                             progressdelta, writeInput, readOutput))
        return s_iStoppedRunResult;
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
        return 0;
    MP_UI_SetTime();
    // The run works on the caller's name as given; the dispatcher and every
    // table receive it unchanged.
    if (name == nullptr)
        name = "";
    if (params == nullptr)
        return -2;
    // The one lookup of the run: every step below works from the row.
    const MP_KernelInfo &row = MP_kernelRow(name);
    // A call that breaks the kernel's contract is refused even where the
    // values would skip the run, so a caller learns of it at once.
    if (row.entry && !MP_kernelCallKeepsContract(row, static_cast<int32_t>(inBytesPerPixel),
                                                 static_cast<int32_t>(outBytesPerPixel)))
        return -2;
    if (MP_kernelIsNeutral(row, params))
        return 0;

    fillSplineCoefficients(row, params);
    params->panoramamode = MP_UI_GetPanoramaMode();
    params->width = static_cast<int32_t>(width);
    params->height = static_cast<int32_t>(height);
    params->y_offset = 0;

    int32_t kernelSize = MP_kernelSize(row, params);
    if (kernelSize < 1)
        kernelSize = 1;
    const double stripeRows = 2.0 * kernelSize + MP_KERNELSTRIPE_HEIGHT;
    chooseCalcMode(row, width, height, areaBytes(width, stripeRows, inBytesPerPixel, outBytesPerPixel));

    params->unit_kernel_multiplier = getKernelMultiplier(name);
    params->anim_count = MP_UI_GetAnimCount();
    const float loopstep = MP_UI_getSpecificKernelMultiplier(name) * MP_UI_GetKernelSampleRate()
                         * MP_LOOPSTEP_SAMPLE_FACTOR;
    params->gpu_loopstep_mulitplier = loopstep;
    params->cpu_loopstep_mulitplier = loopstep;

    const int32_t halfSize = scaledKernelSize(kernelSize, params->unit_kernel_multiplier);
    setKernelSuperquadricTable(halfSize, params);

    int32_t result = 0;
    const char *runWord = kRunWhole;
    const bool wholePicture =
        static_cast<int64_t>(height) < static_cast<int64_t>(halfSize) + MP_KERNELSTRIPE_HEIGHT
        || MP_kernelHasFlag(row, MP_KERNEL_FULL_SIZE)
        || MP_UI_GetMaxMemAllocSize(MP_UI_GetCalcMode())
               > areaBytes(width, height, inBytesPerPixel, outBytesPerPixel);
    if (wholePicture) {
        result = runWholePicture(row, name, width, height, source, destination, inBytesPerPixel,
                                 outBytesPerPixel, params, category, progressstart, progressdelta,
                                 writeInput, readOutput);
    } else {
        const int mode = MP_UI_GetCalcMode();
        int32_t deviceStatus = -6;
        // The halo of a stripe is the window's half size: beyond the 500 rows
        // of the window table the stripes are not defined, so such a kernel
        // runs on the CPU when the whole picture does not fit the device.
        // A focus-stacking member weighs the gradient of every pixel of its
        // window, which reads one row further.
        const int32_t halo = MP_kernelHasFlag(row, MP_KERNEL_FOCUSSTACKING) ? halfSize + 1 : halfSize;
        if ((mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU)
            && halo <= MP_KERNELSTRIPE_HEIGHT)
            deviceStatus = runDeviceStripes(name, width, height, source, destination,
                                            inBytesPerPixel, outBytesPerPixel, params, halo,
                                            category, progressstart, progressdelta);
        if (deviceStatus == 0) {
            runWord = kRunStripes;
        } else {
            result = runCPU(row, name, width, height, source, destination, inBytesPerPixel,
                            outBytesPerPixel, params, category, progressstart, progressdelta);
        }
    }

    if (MP_UI_GetShowExexcuteKernelOutput() != 0) {
        PL_Log("%11.4f ms %s/%s/%s(%d,%d),Err:%d", MP_UI_GetTimeDifference(), name,
               calcModeName(MP_UI_GetCalcMode()), runWord, halfSize, MP_KERNELSTRIPE_HEIGHT,
               result);
    }
    return result;
}

int32_t OpenCLManager::executeKernelFull(const char *name, uint32_t width, uint32_t height,
                                         uint16_t *source, uint16_t *destination,
                                         uint32_t inBytesPerPixel, uint32_t outBytesPerPixel,
                                         MP_Params *params, int32_t category,
                                         float progressstart, float progressdelta,
                                         bool writeInput, bool readOutput)
{
    MP_EngineLock lock;
    if (name == nullptr)
        name = "";
    return runWholePicture(MP_kernelRow(name), name, width, height, source, destination,
                           inBytesPerPixel, outBytesPerPixel, params, category, progressstart,
                           progressdelta, writeInput, readOutput);
}

int32_t OpenCLManager::runWholePicture(const MP_KernelInfo &row, const char *name, uint32_t width,
                                       uint32_t height, uint16_t *source, uint16_t *destination,
                                       uint32_t inBytesPerPixel, uint32_t outBytesPerPixel,
                                       MP_Params *params, int32_t category, float progressstart,
                                       float progressdelta, bool writeInput, bool readOutput)
{
    if (params == nullptr)
        return -2;
    chooseCalcMode(row, width, height, areaBytes(width, height, inBytesPerPixel, outBytesPerPixel));
    params->unit_kernel_multiplier = getKernelMultiplier(name);
    const int mode = MP_UI_GetCalcMode();
    if (mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU) {
        if (runDeviceFull(name, width, height, source, destination, inBytesPerPixel,
                          outBytesPerPixel, params, category, progressstart, progressdelta,
                          writeInput, readOutput)
            == 0)
            return 0;
        // The input of a run without upload is the result an earlier run left
        // on the device: the CPU works on it, and the next run uploads afresh.
        if (!writeInput)
            takeBackKeptResult(source, width, height, inBytesPerPixel);
    }
    return runCPU(row, name, width, height, source, destination, inBytesPerPixel, outBytesPerPixel,
                  params, category, progressstart, progressdelta);
}

// Device set-up of the execution manager: the memory limit of a device mode,
// the context, queue and program of the mode with the build of the kernel
// source, and the diagnostics beside checkErr.
#include "engine/openclmanager.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <QFile>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Finds the first device of the platform's device type for a CPU or GPU calculation mode, records
// a memory limit for the mode from it, and builds the mode's context, command queue and program
// from the define lines plus the kernel source. setMaxMemAllocSize records that limit, and init
// returns -1 unless the limit read back for the mode is above zero. Device queries pass through
// queryDevice and the kernel source through kernelSourceText, so tests can replace device answers
// and the source through setters guarded by one mutex. Each init of the CPU or GPU mode first
// releases that mode's member context, queue and program, then creates new ones.
const char *const kRule = "_____________________________________________________________";
// The two lines put in front of the kernel source, each ending in a blank,
// a carriage return and a line feed.
const char *const kProgramDefines = "#define FEATURE_FILTERLIST_GEOMETRY \r\n"
                                    "#define FEATURE_FILTERLIST_LAYEREFFECT \r\n";
// Passed to clBuildProgram; the GPU trace line in init spells out the same text, so both must
// change together.
const char *const kBuildOptions = "-cl-mad-enable";
// A device reporting this version gets no memory limit.
const char *const kUnsupportedVersion = "OpenCL 1.0";
// Size of a text query; the version and name arrays get one byte more and start zeroed, so a
// full-length answer still ends in a zero.
constexpr size_t kInfoTextSize = 512;

// The seams, set by tests only; read under the engine lock.
std::mutex s_SeamMutex;
// Empty unless a test sets one; queryDevice asks it before the driver.
MP_DeviceQueryHook s_queryHook;
// When set, replaces the kernel file as the program text.
std::optional<QByteArray> s_sourceOverride;
// Checked before the override: when true the source counts as unopenable even if an override is
// set.
bool s_bSourceUnreadable = false;

// The kernel source, or nullopt when it cannot be opened.
std::optional<QByteArray> kernelSourceText()
{
    {
        // The lock covers only the seam reads; the file is read outside it.
        std::lock_guard<std::mutex> guard(s_SeamMutex);
        if (s_bSourceUnreadable)
            return std::nullopt;
        if (s_sourceOverride)
            return s_sourceOverride;
    }
    // A failed open gives nullopt, which init reports under the label MP_calc.cl.
    QFile file(QString::fromLatin1(MP_KERNEL_SOURCE_RESOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whole milliseconds since t0.
int elapsedMs(double t0)
{
    // The cast truncates, so 12.9 ms since t0 logs as 12.
    return static_cast<int>(MP_UI_GetActualTime() - t0);
}

} // namespace

void OpenCLManager::setDeviceQueryHook(MP_DeviceQueryHook hook)
{
    // The engine lock is taken before the seam mutex, so swapping the hook waits while
    // setMaxMemAllocSize or init, which hold the engine lock, are querying.
    MP_EngineLock lock;
    std::lock_guard<std::mutex> guard(s_SeamMutex);
    s_queryHook = std::move(hook);
}

void OpenCLManager::setKernelSourceOverride(std::optional<QByteArray> source)
{
    std::lock_guard<std::mutex> guard(s_SeamMutex);
    s_sourceOverride = std::move(source);
}

void OpenCLManager::setKernelSourceUnreadable(bool unreadable)
{
    std::lock_guard<std::mutex> guard(s_SeamMutex);
    s_bSourceUnreadable = unreadable;
}

cl_int OpenCLManager::queryDevice(cl_device_id device, cl_device_info param, size_t size, void *value,
                                  size_t *sizeRet)
{
    // The hook is copied under the mutex and called outside it, so a hook can call the seam
    // setters without blocking on that mutex.
    MP_DeviceQueryHook hook;
    {
        std::lock_guard<std::mutex> guard(s_SeamMutex);
        hook = s_queryHook;
    }
    cl_int status = CL_SUCCESS;
    // A hook returning true answers the query itself and its status stands; returning false falls
    // through to clGetDeviceInfo, so a hook can fake just some parameters. sizeRet is not given to
    // the hook and stays untouched when the hook answers.
    if (hook && hook(param, value, size, &status))
        return status;
    return clGetDeviceInfo(device, param, size, value, sizeRet);
}

cl_device_type OpenCLManager::deviceTypeOf(int32_t mode)
{
    // Every mode other than the GPU one, unknown values included, maps to the CPU device type.
    return mode == MP_CALCMODE_OPENCL_GPU ? CL_DEVICE_TYPE_GPU : CL_DEVICE_TYPE_CPU;
}

QByteArray OpenCLManager::programText()
{
    // A missing source gives just the two define lines, and nothing is logged here, unlike in
    // init.
    return QByteArray(kProgramDefines) + kernelSourceText().value_or(QByteArray());
}

// Same rule as deviceTypeOf: anything but the GPU mode gets the CPU members, which are null if
// that mode was never initialised.
OpenCLManager::SDeviceObjects OpenCLManager::deviceObjects(int32_t mode) const
{
    if (mode == MP_CALCMODE_OPENCL_GPU)
        return {gpu_context, gpu_queue, gpu_program};
    return {cpu_context, cpu_queue, cpu_program};
}

cl_context OpenCLManager::deviceContext(int32_t mode) const
{
    return deviceObjects(mode).context;
}

cl_command_queue OpenCLManager::deviceQueue(int32_t mode) const
{
    return deviceObjects(mode).queue;
}

cl_program OpenCLManager::deviceProgram(int32_t mode) const
{
    return deviceObjects(mode).program;
}

// Releases program, queue and context in that order, each only when non-null, and nulls the
// handle, so a second call releases nothing; m_iError keeps the status of the last release done.
// contextText lets the CPU and GPU context releases log under different labels.
void OpenCLManager::releaseDeviceObjects(cl_context &context, cl_command_queue &queue,
                                         cl_program &program, const char *contextText)
{
    if (program != nullptr) {
        m_iError = clReleaseProgram(program);
        checkErr(m_iError, "clReleaseProgram");
        program = nullptr;
    }
    if (queue != nullptr) {
        m_iError = clReleaseCommandQueue(queue);
        checkErr(m_iError, "clReleaseCommandQueue");
        queue = nullptr;
    }
    if (context != nullptr) {
        m_iError = clReleaseContext(context);
        checkErr(m_iError, contextText);
        context = nullptr;
    }
}

// On failure, the build log length is asked for first, then read into a zero-filled buffer one
// byte longer, so the logged text ends in a zero even for an empty log.
bool OpenCLManager::checkBuildErr(int32_t status, const char *text, cl_device_id device,
                                  cl_program program)
{
    if (status == CL_SUCCESS)
        return true;
    PL_Log("ERROR checkBuildErr: %s (%d)", text, status);
    size_t logSize = 0;
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &logSize);
    std::vector<char> log(logSize + 1, '\0');
    if (logSize > 0)
        clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, logSize, log.data(), nullptr);
    PL_LogLine(log.data());
    return false;
}

bool OpenCLManager::checkFuncPtr(const void *pointer, const char *text) const
{
    PL_Log("%scheckFuncPtr: %s %p", pointer ? "SUCCESS " : "ERROR ", text, pointer);
    return pointer != nullptr;
}

// Returns -1 when a platform, device or info query fails or the version check matches, and 0
// otherwise, also when the device is unavailable or has no compiler; only the last path records a
// non-zero limit.
int32_t OpenCLManager::setMaxMemAllocSize(int32_t mode)
{
    MP_EngineLock lock;
    // Every query writes its status on a line of its own and through checkErr.
    const auto reported = [this](cl_int status, const char *text) {
        m_iError = status;
        PL_Log("%d", status);
        return checkErr(status, text);
    };
    PL_LogLine(kRule);
    PL_LogLine("OpenCLManager::setMaxMemAllocSize");
    // Clearing the limit first means every early return below leaves the mode at zero, which makes
    // init refuse it.
    MP_UI_SetMaxMemAllocSize(mode, 0.0);
    const cl_device_type type = deviceTypeOf(mode);
    PL_Log("Device Type: %d", static_cast<int>(type));

    PL_LogLine("call clGetPlatformIDs(0, NULL, &num_platforms)");
    cl_uint platformCount = 0;
    // The first call only counts platforms for the log; the second fills at most two handles, and
    // only platforms[0] is used.
    m_iError = clGetPlatformIDs(0, nullptr, &platformCount);
    PL_Log("%d - num_platforms:%u", m_iError, platformCount);
    if (!checkErr(m_iError, "clGetPlatformIDs"))
        return -1;

    PL_LogLine("call clGetPlatformIDs(num_entries, platforms, &num_platforms)");
    cl_platform_id platforms[2] = {nullptr, nullptr};
    if (!reported(clGetPlatformIDs(2, platforms, &platformCount), "clGetPlatformIDs"))
        return -1;

    PL_LogLine("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)");
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint deviceCount = 0;
    // A missing device of this type is not passed to checkErr: only its status is logged before
    // returning -1.
    m_iError = clGetDeviceIDs(platforms[0], type, 2, devices, &deviceCount);
    PL_Log("%d", m_iError);
    if (m_iError != CL_SUCCESS)
        return -1;

    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE , sizeof(available), &available, NULL)");
    cl_bool available = CL_FALSE;
    if (!reported(queryDevice(devices[0], CL_DEVICE_AVAILABLE, sizeof available, &available, nullptr),
                  "clGetDeviceInfo:CL_DEVICE_AVAILABLE"))
        return -1;
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE  , sizeof(compileravailable), "
               "&compileravailable, NULL)");
    cl_bool compilerAvailable = CL_FALSE;
    if (!reported(queryDevice(devices[0], CL_DEVICE_COMPILER_AVAILABLE, sizeof compilerAvailable,
                              &compilerAvailable, nullptr),
                  "clGetDeviceInfo:CL_DEVICE_COMPILER_AVAILABLE "))
        return -1;
    // Not an error: returns 0 with the limit still zero, so init later refuses the mode.
    if (!available || !compilerAvailable)
        return 0;

    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
               "&max_mem_alloc_size, NULL)");
    cl_ulong maxAlloc = 131072;
    if (!reported(queryDevice(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof maxAlloc, &maxAlloc, nullptr),
                  "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE"))
        return -1;
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(device_version), device_version, "
               "&device_version_size_ret)");
    char version[kInfoTextSize + 1] = {};
    size_t versionSize = 0;
    if (!reported(queryDevice(devices[0], CL_DEVICE_VERSION, kInfoTextSize, version, &versionSize),
                  "clGetDeviceInfo:CL_DEVICE_VERSION"))
        return -1;
    // A prefix match: every version text beginning with the characters of kUnsupportedVersion
    // counts.
    if (std::strncmp(version, kUnsupportedVersion, std::strlen(kUnsupportedVersion)) == 0) {
        MP_UI_SetMaxMemAllocSize(mode, 0.0);
        return -1;
    }
    // The limit is the reported maximum allocation minus MP_DEVICE_ALLOC_RESERVE; a reserve equal
    // to or above the maximum gives zero or less, which init refuses.
    MP_UI_SetMaxMemAllocSize(mode, static_cast<double>(maxAlloc) - MP_DEVICE_ALLOC_RESERVE);
    return 0;
}

// Returns -1 only when no device of the type is found, the mode's limit is not above zero, or the
// build fails; other query and creation errors are logged and init goes on, returning 0.
int32_t OpenCLManager::init(int32_t mode)
{
    MP_EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    // Each step writes its trace line, stores its status and reports it.
    const auto reported = [this](cl_int status, const char *text) {
        m_iError = status;
        checkErr(status, text);
    };
    PL_LogLine(kRule);
    PL_LogLine("OpenCLManager::init");
    if (mode == MP_CALCMODE_OPENCL_CPU)
        PL_LogLine("Initializing OpenCL: CPU");
    else if (mode == MP_CALCMODE_OPENCL_GPU)
        PL_LogLine("Initializing OpenCL: GPU");
    const cl_device_type type = deviceTypeOf(mode);

    PL_LogLine("call clGetPlatformIDs(num_entries, platforms, &num_platforms)");
    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint platformCount = 0;
    reported(clGetPlatformIDs(2, platforms, &platformCount), "clGetPlatformIDs");
    // Reads five platform texts, CL_PLATFORM_PROFILE plus 0 to 4; only their statuses are
    // reported, the texts are discarded.
    for (cl_platform_info i = 0; i < 5; ++i) {
        PL_LogLine("call clGetPlatformInfo(platforms[0], 0x0900+i, sizeof(param_value), param_value, "
                   "&param_value_size_ret)");
        char text[kInfoTextSize] = {};
        size_t textSize = 0;
        reported(clGetPlatformInfo(platforms[0], CL_PLATFORM_PROFILE + i, sizeof text, text, &textSize),
                 "clGetPlatformInfo");
    }
    PL_LogLine("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)");
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint deviceCount = 0;
    m_iError = clGetDeviceIDs(platforms[0], type, 2, devices, &deviceCount);
    // The gate: a device of the type and a memory limit for the mode.
    if (m_iError != CL_SUCCESS || !(MP_UI_GetMaxMemAllocSize(mode) > 0.0)) {
        PL_Log("%d ms - OpenCL Init", elapsedMs(t0));
        return -1;
    }
    const cl_device_id device = devices[0];

    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(max_compute_units), "
               "&max_compute_units, NULL)");
    cl_uint computeUnits = 0;
    reported(queryDevice(device, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof computeUnits, &computeUnits, nullptr),
             "clGetDeviceInfo:CL_DEVICE_MAX_COMPUTE_UNITS");
    PL_Log("Compute units: %u", computeUnits);
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, "
               "sizeof(max_work_item_dimensions), &max_work_item_dimensions, NULL)");
    cl_uint dimensions = 0;
    reported(queryDevice(device, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof dimensions, &dimensions, nullptr),
             "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS");
    PL_Log("Max. workitem dimensions: %u", dimensions);
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, "
               "max_work_item_dimensions*sizeof(size_t), max_work_item_sizes, NULL)");
    // A device reporting more dimensions than anyone uses gets the first few.
    std::vector<size_t> itemSizes(dimensions < 3 ? 3 : dimensions, 0);
    // The vector has at least three entries, so a device reporting fewer dimensions, or a failed
    // query that leaves dimensions at zero, still gets a valid target.
    reported(queryDevice(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, itemSizes.size() * sizeof(size_t),
                         itemSizes.data(), nullptr),
             "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_SIZES");
    std::string sizes;
    // Only the reported dimensions are printed, joined by slashes, such as 1024/1024/64.
    for (cl_uint i = 0; i < dimensions && i < itemSizes.size(); ++i)
        sizes += (i > 0 ? "/" : "") + std::to_string(itemSizes[i]);
    PL_Log("Max. workitem sizes: %s", sizes.c_str());
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(max_work_group_size), "
               "&max_work_group_size, NULL)");
    size_t groupSize = 1;
    reported(queryDevice(device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof groupSize, &groupSize, nullptr),
             "clGetDeviceInfo:CL_DEVICE_MAX_WORK_GROUP_SIZE");
    PL_Log("Max. workgroup size: %zu", groupSize);
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
               "&max_mem_alloc_size, NULL)");
    cl_ulong maxAlloc = 0;
    reported(queryDevice(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof maxAlloc, &maxAlloc, nullptr),
             "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE");
    // Multiplying by 2 to the power -20 gives mebibytes: 268435456 bytes logs as 256.
    PL_Log("Max. memory allocsize: %g MB", static_cast<double>(static_cast<float>(maxAlloc) * 0x1p-20f));
    const struct
    {
        cl_device_info param;
        const char *trace;
        const char *text;
    } memoryQueries[] = {
        {CL_DEVICE_GLOBAL_MEM_SIZE,
         "call clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(global_mem_size), &global_mem_size, "
         "NULL)",
         "clGetDeviceInfo:CL_DEVICE_GLOBAL_MEM_SIZE"},
        {CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE,
         "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(max_constant_buffer_size), "
         "&max_constant_buffer_size, NULL)",
         "clGetDeviceInfo:CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE"},
        {CL_DEVICE_LOCAL_MEM_SIZE,
         "call clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(local_mem_size), &local_mem_size, NULL)",
         "clGetDeviceInfo:CL_DEVICE_LOCAL_MEM_SIZE"},
    };
    // These sizes are queried for their status only; the values are neither logged nor kept.
    for (const auto &query : memoryQueries) {
        PL_LogLine(query.trace);
        cl_ulong bytes = 0;
        reported(queryDevice(device, query.param, sizeof bytes, &bytes, nullptr), query.text);
    }
    PL_LogLine("call clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(device_name), device_name, "
               "&device_name_size_ret)");
    char name[kInfoTextSize + 1] = {};
    size_t nameSize = 0;
    reported(queryDevice(device, CL_DEVICE_NAME, kInfoTextSize, name, &nameSize), "clGetDeviceInfo:CL_DEVICE_NAME");
    PL_Log("Device: %s", name);

    // A second set-up of a mode replaces its objects instead of leaking them.
    if (mode == MP_CALCMODE_OPENCL_CPU)
        releaseDeviceObjects(cpu_context, cpu_queue, cpu_program, "clReleaseContext");
    else if (mode == MP_CALCMODE_OPENCL_GPU)
        releaseDeviceObjects(gpu_context, gpu_queue, gpu_program, "clReleaseContext2");
    // Kept whole-picture buffers are released here as well, whichever mode made them.
    releaseKeptBuffers();

    PL_LogLine("call clCreateContext(context_properties, 1, devices, NULL, NULL, &err)");
    const cl_context_properties properties[] = {CL_CONTEXT_PLATFORM,
                                                reinterpret_cast<cl_context_properties>(platforms[0]), 0};
    // Each pointer picks the member of the mode; an unknown mode leaves all three null, so no
    // context, queue or program is made.
    cl_context *context = mode == MP_CALCMODE_OPENCL_GPU ? &gpu_context
                          : mode == MP_CALCMODE_OPENCL_CPU ? &cpu_context
                                                           : nullptr;
    cl_command_queue *queue = mode == MP_CALCMODE_OPENCL_GPU ? &gpu_queue
                              : mode == MP_CALCMODE_OPENCL_CPU ? &cpu_queue
                                                               : nullptr;
    cl_program *program = mode == MP_CALCMODE_OPENCL_GPU ? &gpu_program
                          : mode == MP_CALCMODE_OPENCL_CPU ? &cpu_program
                                                           : nullptr;
    if (context) {
        *context = clCreateContext(properties, 1, &device, nullptr, nullptr, &m_iError);
        checkErr(m_iError, "clCreateContext");
        PL_LogLine(mode == MP_CALCMODE_OPENCL_GPU
                       ? "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)"
                       : "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)");
        *queue = clCreateCommandQueue(*context, device, 0, &m_iError);
    } else {
        checkErr(m_iError, "clCreateContext");
    }
    // Reports the queue status, or for an unknown mode whatever status the earlier steps left in
    // m_iError.
    checkErr(m_iError, "clCreateCommandQueue");

    // The program from the two define lines and the kernel source, taken as
    // 8-bit characters; its length counts the terminating zero.
    const std::optional<QByteArray> source = kernelSourceText();
    // An unopenable source is logged as error -1, but the program is still made from the define
    // lines alone.
    if (!source) {
        m_iError = -1;
        checkErr(m_iError, "MP_calc.cl");
    }
    // Made the same way as programText, but from the single read above.
    const QByteArray text = QByteArray(kProgramDefines) + source.value_or(QByteArray());
    PL_LogLine("Creating program from source");
    PL_LogLine("call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)");
    if (program) {
        const char *strings[] = {text.constData()};
        // QByteArray keeps a zero after its data, so size() + 1 bytes from constData() can be
        // read.
        const size_t lengths[] = {static_cast<size_t>(text.size()) + 1};
        *program = clCreateProgramWithSource(*context, 1, strings, lengths, &m_iError);
        checkErr(m_iError, "clCreateProgramWithSource");
    }
    // Times are measured from the start of init, so each logged value is cumulative.
    PL_Log("%d ms - clCreateProgramWithSource", elapsedMs(t0));

    int32_t result = 0;
    if (program) {
        if (mode == MP_CALCMODE_OPENCL_GPU)
            PL_LogLine("call clBuildProgram(gpu_program, 1, devices, \"-cl-mad-enable\", NULL, NULL )");
        // The trace line is logged only for the GPU mode, but the build runs for both.
        m_iError = clBuildProgram(*program, 1, &device, kBuildOptions, nullptr, nullptr);
        // checkBuildErr logs the device's build log before init returns -1.
        if (!checkBuildErr(m_iError, "clBuildProgram", device, *program))
            result = -1;
    }
    PL_Log("%d ms - OpenCL Init", elapsedMs(t0));
    return result;
}

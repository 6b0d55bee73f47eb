#pragma once
// The one front end through which every kernel run of the program passes. It
// skips runs that would change nothing, completes the run-dependent fields of
// the record, chooses the calculation mode, runs the kernel (on the CPU through
// the dispatcher, or on an OpenCL device with a CPU fallback) and prints a
// timing line per run.
//
// Start-up leaves every OpenCL mode without a memory limit and forces the CPU
// mode, so every run takes the CPU path. A device mode (2: an OpenCL CPU
// device, 3: a GPU) is brought up by setMaxMemAllocSize and init
// (openclmanager_device.cpp), or by startDeviceMode, which also loads or
// measures the kernel speeds (openclmanager_calibration.cpp). Device runs, in
// stripes or on the whole picture, live in openclmanager_partition.cpp; any
// device failure sends the run to the CPU.

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>

#include <QVarLengthArray>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/MP_params.h"

struct MP_KernelInfo;

// How often the stored kernel speeds were loaded since their measurement
// (0..19); the 20th load asks for a new one.
extern int32_t forceCPU_MP_loaded;

// Rows of one device stripe; also the largest half size of the window table lx.
constexpr int MP_KERNELSTRIPE_HEIGHT = 500;
// The largest pixel count for which the memory-based mode choice runs.
constexpr double MP_MAX_MODECHOICE_PIXELS = 715827882.0;
// From the kernel sample rate to the loop-step multipliers.
constexpr float MP_LOOPSTEP_SAMPLE_FACTOR = 17.5f;
// Bytes kept free below a device's largest single allocation.
constexpr double MP_DEVICE_ALLOC_RESERVE = 131072.0;
// Widest work group of a device launch.
constexpr size_t MP_MAX_LAUNCH_GROUP = 256;
// Largest device buffer of one picture: beyond it a run stays on the CPU.
constexpr double MP_MAX_DEVICE_PICTURE_BYTES = 2147483648.0;
// Resource of the kernel source and its two define lines put in front.
constexpr const char *MP_KERNEL_SOURCE_RESOURCE = ":/kernels/MP_calc.cl";

// One executeKernel call as its caller made it (the record before the run
// completes it).
struct MP_KernelCall
{
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    MP_Params params{};
    int32_t category = -1;
    float progressstart = 0.0f;
    float progressdelta = 0.0f;
    bool writeInput = false;
    bool readOutput = false;
};
// Sees every call first; returns whether the run goes ahead (false: result 0,
// nothing touched).
using MP_KernelCallObserver = std::function<bool(const MP_KernelCall &)>;

// Test seam: answers a device query (clGetDeviceInfo) in place of the device.
// Returns true when it answered, with the value written (at most size bytes)
// and *status set; false lets the device answer.
using MP_DeviceQueryHook =
    std::function<bool(cl_device_info param, void *value, size_t size, cl_int *status)>;

// One launch of a kernel as a partition enqueues it (offsets and sizes in x, y).
struct MP_KernelLaunch
{
    size_t offset[2] = {0, 0};
    size_t global[2] = {0, 0};
    size_t local[2] = {0, 0};
};
// One stripe of a stripe run: its first picture row, the rows uploaded from
// uploadFirst, the halo above and the rows computed and read back.
struct MP_DeviceStripe
{
    uint32_t first = 0;
    uint32_t uploadFirst = 0;
    uint32_t uploadRows = 0;
    uint32_t halo = 0;
    uint32_t computedRows = 0;
};
// Test seam: sees every launch and stripe of the device runs.
struct MP_DeviceRunObserver
{
    std::function<void(const MP_KernelLaunch &)> launch;
    std::function<void(const MP_DeviceStripe &)> stripe;
};

// Test seam of the speed calibration: gives the milliseconds a timed run took
// in place of the engine clock.
using MP_CalibrationClock = std::function<double()>;

class OpenCLManager
{
public:
    // Creates the instance on the first call; safe from several threads.
    static OpenCLManager *getInstance();
    // The instance or null; never creates one.
    static OpenCLManager *getInstancePtr();
    static void destroy();
    // The OpenCL library is linked, so there is nothing to load.
    static bool LoadOpenCL_DLL();

    // Runs kernel name over width x height pixels from source to destination
    // (the callers pass one buffer for both). category -1 reports no progress;
    // progress runs from progressstart to progressstart + progressdelta.
    // writeInput and readOutput concern only a whole-picture device run.
    // Result: 0 done or skipped (cancel request, neutral parameters, unknown
    // name), -1 a working buffer was missing, -2 a null buffer, else the
    // kernel's own result.
    int32_t executeKernel(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                          uint16_t *destination, uint32_t inBytesPerPixel,
                          uint32_t outBytesPerPixel, MP_Params *params, int32_t category,
                          float progressstart, float progressdelta, bool writeInput,
                          bool readOutput);
    // Test seam: recipes of the model are checked by recording their runs. A
    // run the observer stops returns stoppedResult (a failing kernel's -1, for
    // instance). Null removes the observer.
    static void setKernelCallObserver(MP_KernelCallObserver observer, int32_t stoppedResult = 0);

    // The whole-picture run of a name (executeKernel runs it from its row).
    int32_t executeKernelFull(const char *name, uint32_t width, uint32_t height,
                              uint16_t *source, uint16_t *destination, uint32_t inBytesPerPixel,
                              uint32_t outBytesPerPixel, MP_Params *params, int32_t category,
                              float progressstart, float progressdelta, bool writeInput,
                              bool readOutput);

    // The calculation quality, for every kernel.
    float getKernelMultiplier(const char *name) const;
    // Fills lx[500 +- i] for i = 0..halfSize with the odd half widths of the
    // superquadric window of params->kernel_exponent; does nothing outside
    // 0..500.
    void setKernelSuperquadricTable(int32_t halfSize, MP_Params *params) const;
    // True for status 0; otherwise prints "ERROR checkErr: <text> (<status>)".
    bool checkErr(int32_t status, const char *text) const;

    // ------------------------------------------------------------------
    // Device set-up (openclmanager_device.cpp)
    // ------------------------------------------------------------------

    // Gives mode 2 or 3 the memory limit of its device: the largest single
    // allocation less MP_DEVICE_ALLOC_RESERVE. 0, or -1 when a query fails or
    // the device speaks OpenCL 1.0 (the limit stays 0). An unavailable device
    // or one without a compiler keeps the limit 0 and returns 0.
    int32_t setMaxMemAllocSize(int32_t mode);
    // Creates the context, queue and program of mode 2 or 3 and builds the
    // kernel source. 0 when a device was found, the mode has a memory limit
    // and the program was built; -1 otherwise.
    int32_t init(int32_t mode);
    // True for status 0; otherwise prints the status and the build log.
    bool checkBuildErr(int32_t status, const char *text, cl_device_id device, cl_program program);
    // Prints whether pointer is set; true when it is.
    bool checkFuncPtr(const void *pointer, const char *text) const;
    // The text init builds: the two define lines, then the kernel source.
    static QByteArray programText();

    // ------------------------------------------------------------------
    // Device runs and launches (openclmanager_partition.cpp)
    // ------------------------------------------------------------------

    // Enqueues kernel over rows [firstRow, firstRow + rows) of width columns in
    // chunks of at most maxPixel pixels (at least one row each), work groups
    // one row high; a right-edge strip takes the columns beyond the last whole
    // group. 0, or -6 for a failed query, launch or finish.
    int32_t partitionLineKernel(cl_kernel kernel, uint32_t firstRow, uint32_t width, uint32_t rows,
                                int32_t maxPixel, cl_command_queue queue, int32_t category,
                                float progressstart, float progressdelta);
    // The two-dimensional work group with the most items that divides the
    // picture, within the device's limits.
    void generateKernelLocalSize(uint32_t width, uint32_t height, size_t *localX, size_t *localY);
    // One launch over the rows with generateKernelLocalSize's group.
    void partitionNoneKernel(cl_kernel kernel, uint32_t firstRow, uint32_t width, uint32_t rows,
                             cl_command_queue queue);
    // Full-width tiles within the pixel quota; no finish follows.
    void partitionTileKernel(cl_kernel kernel, uint32_t width, uint32_t height, int32_t maxPixel,
                             cl_command_queue queue);
    // Sets the engine's pixels per kernel pack to 8192.
    void calcPixelPerKernelPack();

    // ------------------------------------------------------------------
    // Kernel speed calibration and kernel.ini (openclmanager_calibration.cpp)
    // ------------------------------------------------------------------

    // Times 43 kernels on the CPU and in automatic mode and sets 46 of the 48
    // stored CPU flags (not those of the two mirrors). Leaves the forced mode
    // at 0 and the timing line on.
    void compareKernelSpeeds();
    // One kernel timed forced onto the CPU and in automatic mode: true when it
    // is to stay on the CPU ((tCPU + copyTime) / tDevice below 0.98).
    bool checkKernelSpeed(const char *name, int32_t width, int32_t height, uint16_t *source,
                          uint16_t *destination, uint32_t inBytesPerPixel,
                          uint32_t outBytesPerPixel, MP_Params *params, bool writeInput,
                          bool readOutput, double copyTime);
    // Loads the load counter and 38 flags from kernel.ini; false when there is
    // no file or a new measurement is due (the 20th load).
    bool kernelSpeedFromSettings();
    // Writes the counter and all 48 flags to kernel.ini (through a temporary
    // file); a failed write is logged.
    void kernelSpeedToSettings();
    // Brings mode 2 or 3 up: memory limit, device objects and program, then the
    // stored kernel speeds or a new measurement, which is saved. 0 when the
    // mode is ready; -1 leaves it without a memory limit (never chosen).
    // Without calibrate the stored CPU flags stay as they are (benchmarks).
    int32_t startDeviceMode(int32_t mode, bool calibrate = true);
    // The path of kernel.ini in the user data folder.
    static QString kernelSpeedFilePath();

    // ------------------------------------------------------------------
    // Test seams and what tests read
    // ------------------------------------------------------------------

    static void setDeviceQueryHook(MP_DeviceQueryHook hook);
    // While set, the mode choice lets the kernels of the always-CPU list onto
    // a device (their stored flags still count), so that tests and benchmarks
    // can check those kernels' device twins. Off in the program.
    static void setAlwaysCpuKernelsOnDevice(bool onDevice);
    static void setDeviceRunObserver(MP_DeviceRunObserver observer);
    // The kernel source init builds in place of the resource (nullopt: the
    // resource again).
    static void setKernelSourceOverride(std::optional<QByteArray> source);
    // While set, the kernel source cannot be opened.
    static void setKernelSourceUnreadable(bool unreadable);
    static void setCalibrationClock(MP_CalibrationClock clock);
    // The calibration's test picture: side of the square picture and of the
    // two HD denoise tests (1730 and 500 unless set).
    static void setCalibrationPictureSides(int side, int hdSide);
    // The device objects of mode 2 or 3 (null before init).
    cl_context deviceContext(int32_t mode) const;
    cl_command_queue deviceQueue(int32_t mode) const;
    cl_program deviceProgram(int32_t mode) const;
    // The kept buffers' roles: which entry holds the next input and output.
    int32_t keptInputIndex() const { return m_iBufferIn; }
    int32_t keptOutputIndex() const { return m_iBufferOut; }
    // Whether the kept buffers hold a result the host has not read back.
    bool keepsResultOnDevice() const { return m_bKeptResult; }
    // How many kept buffers the whole-picture runs have made so far.
    int64_t keptBuffersMade() const { return m_iKeptBuffersMade; }

    // Event lists: nothing fills them.
    cl_event *getWriteEventList() { return nullptr; }
    int getWriteEventListSize() const { return 0; }
    cl_event *getKernelEventList() { return nullptr; }
    int getKernelEventListSize() const { return 0; }

    // Name of a calculation mode in the timing line ("none", "CPU", "OCL_CPU",
    // "OCL_GPU"; "?" for anything else).
    static const char *calcModeName(int mode);

private:
    OpenCLManager();
    ~OpenCLManager();
    OpenCLManager(const OpenCLManager &) = delete;
    OpenCLManager &operator=(const OpenCLManager &) = delete;

    // Sets the engine's calculation mode for a run that needs byteCount bytes
    // per device allocation: memory first, then the forced mode; a kernel that
    // must run on the CPU stays in mode 1.
    void chooseCalcMode(const MP_KernelInfo &row, uint32_t width, uint32_t height,
                        double byteCount) const;
    // The whole-picture run of a resolved row: mode choice, device, CPU.
    int32_t runWholePicture(const MP_KernelInfo &row, const char *name, uint32_t width,
                            uint32_t height, uint16_t *source, uint16_t *destination,
                            uint32_t inBytesPerPixel, uint32_t outBytesPerPixel, MP_Params *params,
                            int32_t category, float progressstart, float progressdelta,
                            bool writeInput, bool readOutput);
    // Sets the multiplier and the window table for the kernel, then runs it on
    // the CPU through the dispatcher.
    int32_t runCPU(const MP_KernelInfo &row, const char *name, uint32_t width, uint32_t height,
                   uint16_t *source, uint16_t *destination, uint32_t inBytesPerPixel,
                   uint32_t outBytesPerPixel, MP_Params *params, int32_t category,
                   float progressstart, float progressdelta);
    // trunc(kernel size x multiplier), at least 1.
    static int32_t scaledKernelSize(int32_t kernelSize, float multiplier);

    // The device runs: the whole picture (the kept buffers may hold it for the
    // next kernel) and stripes of MP_KERNELSTRIPE_HEIGHT rows with halfSize
    // halo rows. 0 on success, -1 or -6 on failure; every failure sends the
    // run to the CPU.
    int32_t runDeviceFull(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                          uint16_t *destination, uint32_t inBytesPerPixel,
                          uint32_t outBytesPerPixel, MP_Params *params, int32_t category,
                          float progressstart, float progressdelta, bool writeInput,
                          bool readOutput);
    int32_t runDeviceStripes(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                             uint16_t *destination, uint32_t inBytesPerPixel,
                             uint32_t outBytesPerPixel, MP_Params *params, int32_t halfSize,
                             int32_t category, float progressstart, float progressdelta);
    // A result left on the device by an earlier run is read back into the
    // picture before the host works on it (same size only), then the kept
    // buffers are released (a failed device run gave them up).
    void takeBackKeptResult(uint16_t *picture, uint32_t width, uint32_t height,
                            uint32_t bytesPerPixel);
    void releaseKeptBuffers();

    // clGetDeviceInfo through the test seam.
    static cl_int queryDevice(cl_device_id device, cl_device_info param, size_t size, void *value,
                              size_t *sizeRet);
    // GPU for mode 3, else CPU.
    static cl_device_type deviceTypeOf(int32_t mode);
    // Releases the context, queue and program of one mode, each when set.
    void releaseDeviceObjects(cl_context &context, cl_command_queue &queue, cl_program &program,
                              const char *contextText);

    // The context, queue and program of mode 2 or 3 (the CPU device's for any
    // other mode).
    struct SDeviceObjects
    {
        cl_context context = nullptr;
        cl_command_queue queue = nullptr;
        cl_program program = nullptr;
    };
    SDeviceObjects deviceObjects(int32_t mode) const;
    // The device limits of a launch, queried afresh.
    struct SLaunchLimits
    {
        bool ok = false;
        size_t itemSizes[3] = {0, 0, 0};
        size_t groupSize = 1;
    };
    SLaunchLimits queryLaunchLimits(bool report);
    // One launch through the observer seam; its status in m_iError.
    cl_int enqueueLaunch(cl_kernel kernel, cl_command_queue queue, const MP_KernelLaunch &launch);
    // Creates a buffer; -1 status for an allocation failure, -6 for others.
    cl_mem createBuffer(cl_context context, cl_mem_flags flags, size_t bytes, int32_t *status);
    // The timing of one calibration run in milliseconds.
    double calibrationTime() const;

    // Published only once built; creation and destruction hold a mutex.
    static std::atomic<OpenCLManager *> m_pInstance;

    int32_t m_iError = 0;
    cl_context cpu_context = nullptr;
    cl_command_queue cpu_queue = nullptr;
    cl_program cpu_program = nullptr;
    cl_context gpu_context = nullptr;
    cl_command_queue gpu_queue = nullptr;
    cl_program gpu_program = nullptr;
    cl_mem m_pBuffer[2] = {nullptr, nullptr};
    int32_t m_iBufferIn = 0;
    int32_t m_iBufferOut = 1;
    // Bytes of each kept buffer, so that a run of another size recreates it.
    size_t m_iBufferBytes[2] = {0, 0};
    // Picture size of the kept buffers' content and the mode they live in.
    uint32_t m_iKeptWidth = 0;
    uint32_t m_iKeptHeight = 0;
    int32_t m_iKeptMode = 0;
    // The kept input buffer holds the last run's result, not read back yet.
    bool m_bKeptResult = false;
    int64_t m_iKeptBuffersMade = 0;
    QVarLengthArray<cl_event, 256> m_writeEventList;
    QVarLengthArray<cl_event, 256> m_kernelEventList;
};

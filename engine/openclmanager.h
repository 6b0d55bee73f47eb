#pragma once
// The one front end through which every kernel run of the program passes. It
// skips runs that would change nothing, completes the run-dependent fields of
// the record, chooses the calculation mode, runs the kernel (on the CPU through
// the dispatcher, or on an OpenCL device with a CPU fallback) and prints a
// timing line per run.
//
// Start-up leaves every OpenCL mode without a memory limit and forces the CPU
// mode, so every run takes the CPU path. The device paths are seams
// (runDeviceFull, runDeviceStripes) that fail until a device has been set up,
// which sends the run to the CPU.

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>

#include <QVarLengthArray>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/MP_params.h"

struct MP_KernelInfo;

// Rows of one device stripe; also the largest half size of the window table lx.
constexpr int MP_KERNELSTRIPE_HEIGHT = 500;
// The largest pixel count for which the memory-based mode choice runs.
constexpr double MP_MAX_MODECHOICE_PIXELS = 715827882.0;
// From the kernel sample rate to the loop-step multipliers.
constexpr float MP_LOOPSTEP_SAMPLE_FACTOR = 17.5f;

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

    // Device seams: the whole-picture run (which may keep its buffers in
    // m_pBuffer for the next kernel) and the run in stripes of
    // MP_KERNELSTRIPE_HEIGHT rows (y_offset set per upload). 0 on success, -1
    // or -6 on failure; every failure sends the run to the CPU. Without a
    // device set up they fail.
    int32_t runDeviceFull(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                          uint16_t *destination, uint32_t inBytesPerPixel,
                          uint32_t outBytesPerPixel, MP_Params *params, bool writeInput,
                          bool readOutput);
    int32_t runDeviceStripes(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                             uint16_t *destination, uint32_t inBytesPerPixel,
                             uint32_t outBytesPerPixel, MP_Params *params);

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
    QVarLengthArray<cl_event, 256> m_writeEventList;
    QVarLengthArray<cl_event, 256> m_kernelEventList;
};

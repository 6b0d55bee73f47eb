#pragma once
// Helpers the OpenCL device tests share: the device mode brought up once per
// process (tests skip with a message where no platform is found), a fixture
// that runs kernels in a chosen mode and puts the start-up state back, and a
// lock that lets only one test process at a time compile for the device.

#include "engine/MP_params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace opencltest {

// The OpenCL CPU device mode.
constexpr int kDeviceMode = 2;

// Brings mode 2 up (memory limit, context, queue and program) once per
// process, or again after the manager was destroyed; true when it is up.
bool deviceReady();
// The memory limit pocl gave mode 2 (0 without a device).
double deviceLimit();

// While held, no other test process compiles for the device: the program
// build and the kernels' first launches then fill the shared cache once.
class DeviceWorkLock
{
public:
    DeviceWorkLock();
    ~DeviceWorkLock();
    DeviceWorkLock(const DeviceWorkLock &) = delete;
    DeviceWorkLock &operator=(const DeviceWorkLock &) = delete;

private:
    int m_iFile = -1;
};

// Puts the 48 stored CPU flags and the load counter back to 0.
void clearStoredFlags();

// Sets the calculation mode a run takes: 1 the CPU, 2 the device (the whole
// picture while it fits the limit).
void forceMode(int mode);

// Runs kernel name over a copy of the record; the picture is worked in place
// unless a destination is given.
int32_t runKernel(const char *name, int width, int height, std::vector<uint16_t> &picture, const MP_Params &record,
                  bool writeInput = true, bool readOutput = true, std::vector<uint16_t> *destination = nullptr,
                  int outBytesPerPixel = 6);

// The engine's start state with mode 2 up and forced; everything set back
// afterwards (no memory limit, CPU forced, no seam).
class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace opencltest

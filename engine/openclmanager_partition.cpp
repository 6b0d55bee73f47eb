// Device runs of the execution manager: the run in stripes of 500 rows with
// halo rows, the whole-picture run on the two kept buffers, and the launches
// that both cut into chunks by the pixel quota and the device's work-group
// limits.
#include "engine/openclmanager.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Runs a named kernel from the current mode's program over a picture of 16-bit words, either in
// stripes of MP_KERNELSTRIPE_HEIGHT rows, each uploaded with up to that many halo rows above and
// below (runDeviceStripes), or on the whole picture in two device buffers kept between runs so
// that kernels can chain without a copy to the host (runDeviceFull). Both set five kernel
// arguments (width, rows, input, output, parameter record) and hand the launch to
// partitionLineKernel, which cuts it into row chunks within a pixel quota and the device's
// work-group limits and waits after each chunk. The kept-buffer state, which slot is input, the
// byte sizes, mode, size and whether a result sits on the device, is shared by runDeviceFull,
// takeBackKeptResult and releaseKeptBuffers. A test observer can watch each stripe and each
// launch.
std::mutex s_ObserverMutex;
MP_DeviceRunObserver s_runObserver;

// Returns a copy, so callers invoke the observer without holding the mutex.
MP_DeviceRunObserver runObserver()
{
    std::lock_guard<std::mutex> guard(s_ObserverMutex);
    return s_runObserver;
}

bool cancelRequested()
{
    // Polled between chunks and stripes; commands already queued still run to their finish.
    return MP_UI_GetIsCalculatingCancelRequest() != 0;
}

// Progress reports of a launch sequence come at most every 100 ms.
constexpr double kProgressInterval = 100.0;

// A picture buffer of more bytes than this is never put on a device: the
// kernels index it in 32-bit steps.
bool fitsDevice(uint32_t width, uint32_t rows, uint32_t bytesPerPixel)
{
    // The product is taken in double, so it cannot wrap before the comparison.
    return static_cast<double>(width) * rows * bytesPerPixel <= MP_MAX_DEVICE_PICTURE_BYTES;
}

size_t pictureBytes(uint32_t width, uint32_t rows, uint32_t bytesPerPixel)
{
    // Widened to size_t before multiplying: 4000 x 500 x 8 gives 16000000.
    return static_cast<size_t>(width) * rows * bytesPerPixel;
}

} // namespace

void OpenCLManager::setDeviceRunObserver(MP_DeviceRunObserver observer)
{
    // Same lock order as setDeviceQueryHook: engine lock, then the observer mutex.
    MP_EngineLock lock;
    std::lock_guard<std::mutex> guard(s_ObserverMutex);
    s_runObserver = std::move(observer);
}

// An allocation failure always sets status to -1, overriding earlier values; any other error sets
// -6 only while status is still 0. The handle is returned as clCreateBuffer gave it, also on
// failure.
cl_mem OpenCLManager::createBuffer(cl_context context, cl_mem_flags flags, size_t bytes, int32_t *status)
{
    cl_mem buffer = clCreateBuffer(context, flags, bytes, nullptr, &m_iError);
    checkErr(m_iError, "clCreateBuffer");
    if (m_iError == CL_MEM_OBJECT_ALLOCATION_FAILURE)
        *status = -1;
    else if (m_iError != CL_SUCCESS && *status == 0)
        *status = -6;
    return buffer;
}

void OpenCLManager::releaseKeptBuffers()
{
    // Both slots are cleared whether or not they held a buffer; m_iBufferIn and m_iBufferOut keep
    // their current roles.
    for (int i = 0; i < 2; ++i) {
        if (m_pBuffer[i] != nullptr) {
            m_iError = clReleaseMemObject(m_pBuffer[i]);
            checkErr(m_iError, "clReleaseMemObject");
            m_pBuffer[i] = nullptr;
        }
        m_iBufferBytes[i] = 0;
    }
    m_iKeptWidth = 0;
    m_iKeptHeight = 0;
    m_bKeptResult = false;
}

// Copies a picture left on the device by a chained runDeviceFull into picture, only when the kept
// width, height and byte count match; otherwise the result is dropped with a log line. The kept
// buffers are released on every path.
void OpenCLManager::takeBackKeptResult(uint16_t *picture, uint32_t width, uint32_t height,
                                       uint32_t bytesPerPixel)
{
    cl_mem kept = m_pBuffer[m_iBufferIn];
    if (kept == nullptr || !m_bKeptResult) {
        releaseKeptBuffers();
        return;
    }
    const size_t bytes = pictureBytes(width, height, bytesPerPixel);
    // Uses the queue of the mode that made the buffers, not of the current mode.
    const cl_command_queue queue = deviceObjects(m_iKeptMode).queue;
    if (picture && width == m_iKeptWidth && height == m_iKeptHeight && bytes == m_iBufferBytes[m_iBufferIn]) {
        // A blocking read, so picture holds the data when the call returns.
        m_iError = clEnqueueReadBuffer(queue, kept, CL_TRUE, 0, bytes, picture, 0, nullptr, nullptr);
        checkErr(m_iError, "clEnqueueReadBuffer");
    } else {
        PL_Log("OpenCLManager: a device result of %u x %u pixels is dropped", m_iKeptWidth, m_iKeptHeight);
    }
    releaseKeptBuffers();
}

// Asks the first device of the current mode for its work-item and work-group limits. Every query
// runs even after an earlier failure, and ok ends false if any failed; report decides whether
// failures go through checkErr.
OpenCLManager::SLaunchLimits OpenCLManager::queryLaunchLimits(bool report)
{
    SLaunchLimits limits;
    const int mode = MP_UI_GetCalcMode();
    const auto stored = [this, report](cl_int status, const char *text) {
        m_iError = status;
        if (report)
            checkErr(status, text);
        return status == CL_SUCCESS;
    };
    bool ok = true;
    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint platformCount = 0;
    ok = stored(clGetPlatformIDs(2, platforms, &platformCount), "clGetPlatformIDs, num_entries") && ok;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint deviceCount = 0;
    ok = stored(clGetDeviceIDs(platforms[0], deviceTypeOf(mode), 2, devices, &deviceCount),
                "clGetDeviceIDs, platforms")
         && ok;
    cl_uint dimensions = 0;
    ok = stored(queryDevice(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof dimensions, &dimensions,
                            nullptr),
                "max_work_item_dimensions")
         && ok;
    // At least three entries, so copying the first three below stays in range.
    std::vector<size_t> sizes(std::max<cl_uint>(dimensions, 3), 0);
    ok = stored(queryDevice(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, sizes.size() * sizeof(size_t),
                            sizes.data(), nullptr),
                "max_work_item_sizes")
         && ok;
    std::copy(sizes.begin(), sizes.begin() + 3, limits.itemSizes);
    size_t groupSize = 1;
    if (!stored(queryDevice(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof groupSize, &groupSize, nullptr),
                "max_work_group_size")) {
        // An unreadable group size falls back to MP_MAX_LAUNCH_GROUP on the GPU and 1 on the CPU.
        groupSize = mode == MP_CALCMODE_OPENCL_GPU ? MP_MAX_LAUNCH_GROUP : 1;
        ok = false;
    }
    limits.groupSize = groupSize;
    limits.ok = ok;
    return limits;
}

cl_int OpenCLManager::enqueueLaunch(cl_kernel kernel, cl_command_queue queue, const MP_KernelLaunch &launch)
{
    // The observer sees the launch before it is enqueued, even when the enqueue then fails.
    if (const MP_DeviceRunObserver observer = runObserver(); observer.launch)
        observer.launch(launch);
    m_iError = clEnqueueNDRangeKernel(queue, kernel, 2, launch.offset, launch.global, launch.local, 0, nullptr,
                                      nullptr);
    return m_iError;
}

// Returns 0 when cancelled before starting or for an empty region, -6 when the limits cannot be
// read or a launch or finish fails, and 0 after a complete or cancelled run. Columns are split
// into a main part of whole groups and a remainder launched with one group as wide as itself.
int32_t OpenCLManager::partitionLineKernel(cl_kernel kernel, uint32_t firstRow, uint32_t width, uint32_t rows,
                                           int32_t maxPixel, cl_command_queue queue, int32_t category,
                                           float progressstart, float progressdelta)
{
    if (cancelRequested())
        return 0;
    double t0 = MP_UI_GetActualTime();
    const SLaunchLimits limits = queryLaunchLimits(true);
    if (!limits.ok)
        return -6;
    if (width == 0 || rows == 0)
        return 0;
    // Never above MP_MAX_LAUNCH_GROUP, whatever the device reports.
    const size_t groupSize = std::min(limits.groupSize, MP_MAX_LAUNCH_GROUP);
    // Never wider than the picture: 20 columns give groups of 20 and no remainder.
    const size_t lx = std::min({limits.itemSizes[0], groupSize, static_cast<size_t>(width)});
    if (lx == 0)
        return -6;
    // Example: width 1000 with lx 64 gives mainWidth 960 and a remainder region of 40 columns with
    // groups of 40.
    const size_t mainWidth = width / lx * lx;
    // A maxPixel of zero or below becomes 0, which launchRegion turns into chunks of one row.
    const size_t quota = maxPixel > 0 ? static_cast<size_t>(maxPixel) : 0;
    float done = 0.0f;
    const float total = static_cast<float>(rows) * static_cast<float>(width);
    int32_t status = 0;

    const auto report = [&] {
        // A negative category turns progress off; runDeviceStripes passes -1 because it reports
        // once per stripe.
        if (category < 0 || MP_UI_GetActualTime() - t0 < kProgressInterval)
            return;
        t0 = MP_UI_GetActualTime();
        C_AddMessage(category, progressstart + done * progressdelta / total);
    };
    // One launch of the columns [x0, x0 + columns) with groups of groupWidth,
    // rows [y, y + count) of the region, followed by its finish.
    const auto launchRows = [&](size_t x0, size_t columns, size_t groupWidth, size_t y, size_t count) {
        MP_KernelLaunch launch;
        launch.offset[0] = x0;
        // firstRow shifts every row, so runDeviceStripes passes its halo here and the halo rows at
        // the top of the buffer are read but not computed.
        launch.offset[1] = firstRow + y;
        launch.global[0] = columns;
        launch.global[1] = count;
        launch.local[0] = groupWidth;
        // Groups are one row high, so any row count can be launched.
        launch.local[1] = 1;
        if (!checkErr(enqueueLaunch(kernel, queue, launch), "clEnqueueNDRangeKernel"))
            status = -6;
        done += static_cast<float>(columns * count);
        report();
        // Waiting after each chunk leaves at most one chunk queued, so a cancel takes effect after
        // the current one.
        m_iError = clFinish(queue);
        if (!checkErr(m_iError, "clFinish"))
            status = -6;
    };
    // A region of the given columns in chunks of whole rows within the quota;
    // a chunk always has one row, so a quota below a row's pixels still runs.
    const auto launchRegion = [&](size_t x0, size_t columns, size_t groupWidth) {
        // Example: quota 8192 and 960 columns give chunks of 8 rows; 500 rows then run as 62
        // chunks covering 496 rows and a last launch of 4. columns is never 0 here, because
        // mainWidth is at least lx and the remainder is launched only when positive.
        const size_t chunk = std::clamp<size_t>(quota / columns, 1, rows);
        size_t y = 0;
        // The loop and the tail stop on a cancel or on the first error.
        while (!cancelRequested() && status == 0 && y + chunk <= rows) {
            launchRows(x0, columns, groupWidth, y, chunk);
            y += chunk;
        }
        if (!cancelRequested() && y < rows && status == 0)
            launchRows(x0, columns, groupWidth, y, rows - y);
    };
    // The remainder region runs only after the main region left status at 0.
    launchRegion(0, mainWidth, lx);
    if (mainWidth < width && status == 0)
        launchRegion(mainWidth, width - mainWidth, width - mainWidth);
    return status;
}

// Picks the local size with the largest product i*j where i divides height and j divides width,
// within the item-size limits and the group size; a tie keeps the first found, the smallest i.
// Example: 1000 x 600 with group size 256 gives 250 x 1. Zero limits from failed queries give 1 x
// 1.
void OpenCLManager::generateKernelLocalSize(uint32_t width, uint32_t height, size_t *localX, size_t *localY)
{
    const SLaunchLimits limits = queryLaunchLimits(false);
    size_t bestX = 1;
    size_t bestY = 1;
    const size_t groupSize = limits.groupSize;
    if (limits.itemSizes[1] != 0 && groupSize != 0) {
        size_t best = 0;
        for (size_t i = 1; i <= limits.itemSizes[1] && i <= groupSize; ++i) {
            if (height % i != 0)
                continue;
            for (size_t j = 1; j <= limits.itemSizes[0] && i * j <= groupSize; ++j) {
                if (width % j == 0 && i * j > best) {
                    best = i * j;
                    bestX = j;
                    bestY = i;
                }
            }
        }
    }
    // Either output may be null and is then skipped.
    if (localX)
        *localX = bestX;
    if (localY)
        *localY = bestY;
}

// One launch over the whole region with a local size that divides it; nothing waits here, so the
// caller must finish the queue.
void OpenCLManager::partitionNoneKernel(cl_kernel kernel, uint32_t firstRow, uint32_t width, uint32_t rows,
                                        cl_command_queue queue)
{
    MP_KernelLaunch launch;
    generateKernelLocalSize(width, rows, &launch.local[0], &launch.local[1]);
    launch.offset[1] = firstRow;
    launch.global[0] = width;
    launch.global[1] = rows;
    checkErr(enqueueLaunch(kernel, queue, launch), "clEnqueueNDRangeKernel");
}

// The tile height is the largest multiple of ly below maxRows that divides height, else ly; ly
// divides height, so the tiles cover it exactly. Example: width 1000, maxPixel 8192 and ly 1 give
// maxRows 8 and tiles of 6 rows for height 600, as 8 itself is skipped. Launches are enqueued
// without waiting.
void OpenCLManager::partitionTileKernel(cl_kernel kernel, uint32_t width, uint32_t height, int32_t maxPixel,
                                        cl_command_queue queue)
{
    MP_KernelLaunch launch;
    generateKernelLocalSize(width, height, &launch.local[0], &launch.local[1]);
    const size_t ly = launch.local[1];
    const size_t maxRows = width > 0 && maxPixel > 0 ? static_cast<size_t>(maxPixel) / width : 0;
    size_t tile = ly;
    for (size_t rows = maxRows / ly * ly; rows > ly; rows -= ly) {
        if (rows < maxRows && height % rows == 0) {
            tile = rows;
            break;
        }
    }
    launch.global[0] = width;
    launch.global[1] = tile;
    for (size_t t = 0; t < height; t += tile) {
        launch.offset[1] = t;
        checkErr(enqueueLaunch(kernel, queue, launch), "clEnqueueNDRangeKernel");
    }
}

// Sets a fixed pack size without asking any device, and logs the value read back.
void OpenCLManager::calcPixelPerKernelPack()
{
    const char *const rule = "_____________________________________________________________";
    PL_LogLine(rule);
    PL_LogLine("Calculating PixelPerKernelPack");
    MP_UI_SetPixelPerKernelPack(8192);
    PL_Log("MaxPixelPerKernelPack: %d", MP_UI_GetPixelPerKernelPack());
    PL_LogLine(rule);
}

// Returns -6 when stripes do not fit the device, no program exists, the kernel is missing or a
// device call fails, and -1 when no scratch buffer can be had. Results collect in scratch and
// reach destination only after every stripe succeeded, so destination can be the same memory as
// source.
int32_t OpenCLManager::runDeviceStripes(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                                        uint16_t *destination, uint32_t inBytesPerPixel,
                                        uint32_t outBytesPerPixel, MP_Params *params, int32_t halfSize,
                                        int32_t category, float progressstart, float progressdelta)
{
    // Example: halfSize 3 with stripes of 500 rows gives bufferRows 506.
    const uint32_t hw = static_cast<uint32_t>(std::clamp(halfSize, 0, MP_KERNELSTRIPE_HEIGHT));
    const uint32_t bufferRows = 2 * hw + MP_KERNELSTRIPE_HEIGHT;
    // Only the buffer rows are checked, with the larger of the two pixel sizes.
    if (!fitsDevice(width, bufferRows, std::max(inBytesPerPixel, outBytesPerPixel))) {
        PL_Log("OpenCLManager: stripes of %u pixels a row are too large for the device", width);
        return -6;
    }
    const SDeviceObjects device = deviceObjects(MP_UI_GetCalcMode());
    // A mode that was never set up has nothing to run on.
    if (device.program == nullptr)
        return -6;
    int32_t status = 0;
    auto *scratch = static_cast<uint8_t *>(
        MP_UpdateBuffer(static_cast<int64_t>(pictureBytes(width, height, outBytesPerPixel))));
    if (scratch == nullptr)
        return -1;
    // The kernel first: a program without it sends the run to the CPU before
    // any buffer is made.
    cl_kernel kernel = clCreateKernel(device.program, name, &m_iError);
    if (!checkErr(m_iError, "clCreateKernel"))
        return -6;
    // A failed buffer makes status non-zero, so the stripe loop never starts and destination stays
    // untouched.
    cl_mem input = createBuffer(device.context, CL_MEM_READ_ONLY, pictureBytes(width, bufferRows, inBytesPerPixel),
                                &status);
    cl_mem output = createBuffer(device.context, CL_MEM_WRITE_ONLY,
                                 pictureBytes(width, bufferRows, outBytesPerPixel), &status);
    cl_mem record = createBuffer(device.context, CL_MEM_READ_ONLY, sizeof(MP_Params), &status);
    const MP_DeviceRunObserver observer = runObserver();
    const auto failed = [this, &status](cl_int error, const char *text) {
        m_iError = error;
        if (!checkErr(error, text))
            status = -6;
    };
    for (uint32_t y = 0; y < height && status == 0; y += MP_KERNELSTRIPE_HEIGHT) {
        MP_DeviceStripe stripe;
        stripe.first = y;
        const bool inside = y >= hw;
        // Example for height 1200, hw 3, stripes of 500: y 0 uploads rows 0 to 502 with no halo; y
        // 500 uploads 506 rows from 497; y 1000 uploads the last 203 rows from 997, halo 3,
        // computing 200.
        stripe.uploadFirst = inside ? y - hw : 0;
        stripe.halo = inside ? hw : 0;
        stripe.uploadRows = inside ? bufferRows : hw + MP_KERNELSTRIPE_HEIGHT;
        if (height < y + MP_KERNELSTRIPE_HEIGHT + hw)
            stripe.uploadRows = height - stripe.uploadFirst;
        stripe.computedRows = std::min<uint32_t>(MP_KERNELSTRIPE_HEIGHT, height - y);
        if (observer.stripe)
            observer.stripe(stripe);

        // The record is written again for every stripe so that it carries the stripe's uploadFirst
        // as y_offset.
        params->y_offset = static_cast<int32_t>(stripe.uploadFirst);
        const auto *sourceBytes = reinterpret_cast<const uint8_t *>(source);
        failed(clEnqueueWriteBuffer(device.queue, input, CL_FALSE, 0,
                                    pictureBytes(width, stripe.uploadRows, inBytesPerPixel),
                                    sourceBytes + pictureBytes(width, stripe.uploadFirst, inBytesPerPixel), 0,
                                    nullptr, nullptr),
               "clEnqueueWriteBuffer");
        failed(clEnqueueWriteBuffer(device.queue, record, CL_FALSE, 0, sizeof(MP_Params), params, 0, nullptr,
                                    nullptr),
               "clEnqueueWriteBuffer");
        const cl_uint sizeX = width;
        // The kernel sees the uploaded rows as its height, halo rows included.
        const cl_uint sizeY = stripe.uploadRows;
        failed(clSetKernelArg(kernel, 0, sizeof sizeX, &sizeX), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 1, sizeof sizeY, &sizeY), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 2, sizeof input, &input), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 3, sizeof output, &output), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 4, sizeof record, &record), "clSetKernelArg");
        // firstRow is the halo, so computing starts below the upper halo rows.
        if (status == 0)
            status = partitionLineKernel(kernel, stripe.halo, width, stripe.computedRows,
                                         MP_UI_getMaxPixelPerKernel(name, params), device.queue, -1, 0.0f, 0.0f);
        // Reads only the computed rows, skipping the upper halo, into scratch at picture row y.
        if (!cancelRequested() && status == 0)
            failed(clEnqueueReadBuffer(device.queue, output, CL_FALSE,
                                       pictureBytes(width, stripe.halo, outBytesPerPixel),
                                       pictureBytes(width, stripe.computedRows, outBytesPerPixel),
                                       scratch + pictureBytes(width, y, outBytesPerPixel), 0, nullptr, nullptr),
                   "clEnqueueReadBuffer");
        failed(clFlush(device.queue), "clFlush");
        // The writes are non-blocking from host memory, so finishing each stripe is needed before
        // params and the input buffer are changed for the next one.
        failed(clFinish(device.queue), "clFinish");
        if (category >= 0)
            C_AddMessage(category, progressstart
                                       + static_cast<float>(y + MP_KERNELSTRIPE_HEIGHT) * progressdelta
                                             / static_cast<float>(height));
    }
    // A cancelled run keeps the picture as it was, like a cancelled CPU run.
    if (status == 0 && !cancelRequested())
        std::memcpy(destination, scratch, pictureBytes(width, height, outBytesPerPixel));

    m_iError = clReleaseKernel(kernel);
    checkErr(m_iError, "clReleaseKernel");
    // The two release statuses are combined with bitwise or and checked once.
    cl_int released = CL_SUCCESS;
    if (input != nullptr)
        released |= clReleaseMemObject(input);
    if (output != nullptr)
        released |= clReleaseMemObject(output);
    m_iError = released;
    checkErr(m_iError, "clReleaseMemObject");
    if (record != nullptr) {
        m_iError = clReleaseMemObject(record);
        checkErr(m_iError, "clReleaseMemObject");
    }
    return status;
}

// With writeInput false and a result kept on the device, that result is the input and nothing is
// uploaded; with readOutput false the output stays on the device and the buffers swap roles for
// the next run. Returns -6 for a picture too large, no program, a missing kernel or a failed
// device call, and -1 when a buffer cannot be allocated.
int32_t OpenCLManager::runDeviceFull(const char *name, uint32_t width, uint32_t height, uint16_t *source,
                                     uint16_t *destination, uint32_t inBytesPerPixel, uint32_t outBytesPerPixel,
                                     MP_Params *params, int32_t category, float progressstart,
                                     float progressdelta, bool writeInput, bool readOutput)
{
    if (!fitsDevice(width, height, inBytesPerPixel) || !fitsDevice(width, height, outBytesPerPixel)) {
        PL_Log("OpenCLManager: a picture of %u x %u pixels is too large for the device", width, height);
        return -6;
    }
    const int mode = MP_UI_GetCalcMode();
    const SDeviceObjects device = deviceObjects(mode);
    // A mode that was never set up has nothing to run on.
    if (device.program == nullptr)
        return -6;
    // The kernel first: a program without it leaves the kept buffers as they
    // are, so that the CPU run can take their picture back.
    cl_kernel kernel = clCreateKernel(device.program, name, &m_iError);
    if (!checkErr(m_iError, "clCreateKernel"))
        return -6;
    int32_t status = 0;
    const size_t inBytes = pictureBytes(width, height, inBytesPerPixel);
    const size_t outBytes = pictureBytes(width, height, outBytesPerPixel);
    // Kept buffers of another size or mode hold nothing this run can use.
    if ((m_pBuffer[m_iBufferIn] && (m_iBufferBytes[m_iBufferIn] != inBytes || m_iKeptMode != mode))
        || (m_pBuffer[m_iBufferOut] && (m_iBufferBytes[m_iBufferOut] != outBytes || m_iKeptMode != mode)))
        releaseKeptBuffers();
    // The input is written unless it is the result the last run left on the
    // device; a buffer made now holds nothing either.
    bool upload = writeInput || !m_bKeptResult;
    // Only missing buffers are created, and a new input buffer forces an upload;
    // m_iKeptBuffersMade counts every attempt, failed ones included.
    for (const int32_t role : {m_iBufferIn, m_iBufferOut}) {
        if (m_pBuffer[role] != nullptr)
            continue;
        const size_t bytes = role == m_iBufferIn ? inBytes : outBytes;
        m_pBuffer[role] = createBuffer(device.context, CL_MEM_READ_WRITE, bytes, &status);
        // A failed buffer records 0 bytes and stays null, so the size check above skips it next
        // time.
        m_iBufferBytes[role] = m_pBuffer[role] ? bytes : 0;
        ++m_iKeptBuffersMade;
        upload = upload || role == m_iBufferIn;
    }
    // Mode and size are recorded even when a buffer could not be made.
    m_iKeptMode = mode;
    m_iKeptWidth = width;
    m_iKeptHeight = height;
    cl_mem record = createBuffer(device.context, CL_MEM_READ_ONLY, sizeof(MP_Params), &status);
    const auto failed = [this, &status](cl_int error, const char *text) {
        m_iError = error;
        if (!checkErr(error, text))
            status = -6;
    };
    // Any failed buffer skips all device work; the kernel and record are still released below.
    if (status == 0) {
        if (upload)
            failed(clEnqueueWriteBuffer(device.queue, m_pBuffer[m_iBufferIn], CL_FALSE, 0, inBytes, source, 0,
                                        nullptr, nullptr),
                   "clEnqueueWriteBuffer");
        failed(clEnqueueWriteBuffer(device.queue, record, CL_FALSE, 0, sizeof(MP_Params), params, 0, nullptr,
                                    nullptr),
               "clEnqueueWriteBuffer");
        const cl_uint sizeX = width;
        const cl_uint sizeY = height;
        failed(clSetKernelArg(kernel, 0, sizeof sizeX, &sizeX), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 1, sizeof sizeY, &sizeY), "clSetKernelArg");
        // clSetKernelArg copies the handle value, so the later swap of slot indices does not
        // change this launch.
        failed(clSetKernelArg(kernel, 2, sizeof(cl_mem), &m_pBuffer[m_iBufferIn]), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 3, sizeof(cl_mem), &m_pBuffer[m_iBufferOut]), "clSetKernelArg");
        failed(clSetKernelArg(kernel, 4, sizeof record, &record), "clSetKernelArg");
        // The whole picture from row 0, with the caller's progress passed through.
        if (status == 0)
            status = partitionLineKernel(kernel, 0, width, height, MP_UI_getMaxPixelPerKernel(name, params),
                                         device.queue, category, progressstart, progressdelta);
        if (!cancelRequested() && status == 0 && readOutput)
            failed(clEnqueueReadBuffer(device.queue, m_pBuffer[m_iBufferOut], CL_FALSE, 0, outBytes, destination, 0,
                                       nullptr, nullptr),
                   "clEnqueueReadBuffer");
        failed(clFlush(device.queue), "clFlush");
        failed(clFinish(device.queue), "clFinish");
    }
    m_iError = clReleaseKernel(kernel);
    checkErr(m_iError, "clReleaseKernel");
    if (status == 0 && !readOutput && !cancelRequested()) {
        // The output becomes the next kernel's input; the old input is reused
        // as the next output.
        m_iBufferIn = (m_iBufferIn + 1) % 2;
        m_iBufferOut = (m_iBufferOut + 1) % 2;
        m_bKeptResult = true;
    } else if (status == 0) {
        // Read back, or cancelled (the output is no picture): the buffers stay
        // for the next run of this size, which uploads its input.
        m_bKeptResult = false;
    } else if (writeInput || !m_bKeptResult) {
        // Failed with the picture on the host: the next run starts afresh.
        releaseKeptBuffers();
    }
    // Otherwise the run failed on a picture that lives on the device: the
    // kept input stays for the CPU run to take back.
    if (record != nullptr) {
        m_iError = clReleaseMemObject(record);
        checkErr(m_iError, "clReleaseMemObject");
    }
    return status;
}

// Engine store: texture table, scratch buffer, random numbers, timing, memory
// and disk queries, display and preview sizes, splines and scalar helpers.

#include "engine/MP_calc.h"

#include "engine/imaging/stats.h"
#include "engine/kernelthreads.h"

#include "platform/memory.h"
#include "platform/sysinfo.h"

#include <QStorageInfo>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

// Holds the engine's process-wide state and the small services its kernels call. Texture slots
// keep a 16-bit block with its size, type and needed flag, and an empty slot is filled on first
// read through an optional loader callback. A shared scratch buffer grows on demand and can have
// its pages pre-faulted in parallel bands. Further sections cover a seeded random generator,
// timing marks, memory and disk figures, a thread estimate, display and preview size fitting, two
// spline interpolators and scalar and vector helpers. Texture allocation, release and loading, and
// scratch buffer release, run under the engine lock, and large requests are checked against
// installed memory first.
uint16_t *MP_texturePointer[MP_TEXTURE_SLOTS] = {};
int32_t MP_textureSizeX[MP_TEXTURE_SLOTS] = {};
int32_t MP_textureSizeY[MP_TEXTURE_SLOTS] = {};
int32_t MP_textureTyp[MP_TEXTURE_SLOTS] = {};
int32_t MP_textureNeeded[MP_TEXTURE_SLOTS] = {};

// Shared scratch block managed by MP_UpdateBuffer, MP_ReserveBuffer and MP_ClearBuffer;
// MP_buffer_size is its usable byte count and is 0 while MP_buffer is null.
void *MP_buffer = nullptr;
int64_t MP_buffer_size = 0;

// Mark set by MP_UI_SetTime and subtracted from the current time by MP_UI_GetTimeDifference.
double g_time = 0.0;

namespace {

// State of the generator behind MP_rand; MP_randXY mixes it in without advancing it, so setting
// the same seed again repeats both sequences.
uint32_t MP_randomseed = 0x7F3DCB49u;

bool isSlot(int slot)
{
    // Every public texture accessor checks this first, so an out-of-range slot reads as empty
    // (null pointer, sizes and type -1, needed 0) and writes to it are dropped.
    return slot >= 0 && slot < MP_TEXTURE_SLOTS;
}

// Atomic so MP_UI_SetTextureLoader may store it while a getter reads it; a null loader turns
// first-use loading off.
std::atomic<MP_TextureLoader> s_pTextureLoader{nullptr};
// Slots the loader was asked for since they were last freed.
bool s_bTextureAsked[MP_TEXTURE_SLOTS] = {};

void forgetTextureRequests()
{
    // Clearing every mark lets each empty slot go to the loader once more.
    std::fill(std::begin(s_bTextureAsked), std::end(s_bTextureAsked), false);
}

// An empty slot goes to the loader once. The mark comes first: a loader that
// reads the slot back through a getter is not asked again.
void loadOnFirstUse(int slot)
{
    // The acquire load pairs with the release store in MP_UI_SetTextureLoader; the unlocked check
    // lets reads of a filled slot skip the lock entirely.
    const MP_TextureLoader loader = s_pTextureLoader.load(std::memory_order_acquire);
    if (!loader || MP_texturePointer[slot])
        return;
    MP_EngineLock lock;
    // Checked again under the lock, because another thread may have filled the slot or asked the
    // loader while this one waited.
    if (MP_texturePointer[slot] || s_bTextureAsked[slot])
        return;
    s_bTextureAsked[slot] = true;
    // The loader runs with the engine lock held; if it leaves the slot empty, the mark keeps later
    // reads from calling it again until the next free or init.
    loader(slot);
}

// Linux hands out any size and fails later on first touch; a request beyond
// the installed memory can never be served, so it fails here.
bool exceedsPhysicalMemory(uint64_t bytes)
{
    const uint64_t physical = PL_PhysicalMemoryBytes();
    // A reading of 0 means the installed size is unknown, and then no request is turned down here.
    return physical != 0 && bytes > physical;
}

void *allocateBytes(uint64_t bytes)
{
    // A zero-byte request also yields null, so a caller sees it exactly like a failed allocation.
    if (bytes == 0 || exceedsPhysicalMemory(bytes))
        return nullptr;
    return PL_AllocateBlock(static_cast<size_t>(bytes));
}

} // namespace

// ---------------------------------------------------------------------------
// Texture table
// ---------------------------------------------------------------------------

void MP_UI_InitTexturesData()
{
    // A texture stored between a release and the next start-up is still
    // owned here: free it instead of losing it.
    MP_EngineLock lock;
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i) {
        std::free(MP_texturePointer[i]);
        MP_texturePointer[i] = nullptr;
        // The needed flags are reset here as well, which MP_UI_FreeTexturesData does not do.
        MP_textureNeeded[i] = 0;
        MP_textureSizeX[i] = -1;
        MP_textureSizeY[i] = -1;
    }
    forgetTextureRequests();
}

void MP_UI_FreeTexturesData()
{
    MP_EngineLock lock;
    // Needed flags stay as they were, so a slot marked needed keeps that mark across a free.
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i) {
        std::free(MP_texturePointer[i]);
        MP_texturePointer[i] = nullptr;
        MP_textureSizeX[i] = -1;
        MP_textureSizeY[i] = -1;
    }
    // A freed slot is loaded again when a kernel next needs it.
    forgetTextureRequests();
}

void MP_UI_AllocTextureData(int slot, int width, int height, int bytesPerPixel, int type)
{
    if (!isSlot(slot))
        return;
    // The texture table is process-wide: start-up, release and kernels use it.
    MP_EngineLock lock;
    // Any old block goes first, even when the new size is invalid: such a call leaves the slot
    // empty with sizes and type at -1.
    if (MP_texturePointer[slot]) {
        std::free(MP_texturePointer[slot]);
        MP_texturePointer[slot] = nullptr;
        MP_textureSizeX[slot] = -1;
        MP_textureSizeY[slot] = -1;
        MP_textureTyp[slot] = -1;
    }
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return;
    // Worked in 64 bits: 20000 x 20000 x 6 gives 2,400,000,000 bytes, beyond a 32-bit int, which
    // is still computed exactly and then checked against installed memory.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(bytesPerPixel);
    void *data = allocateBytes(bytes);
    if (!data) {
        MP_textureSizeX[slot] = -1;
        MP_textureSizeY[slot] = -1;
        MP_textureTyp[slot] = -1;
        return;
    }
    // Stored as 16-bit words whatever bytesPerPixel was; the block holds
    // width*height*bytesPerPixel bytes.
    MP_texturePointer[slot] = static_cast<uint16_t *>(data);
    MP_textureSizeX[slot] = width;
    MP_textureSizeY[slot] = height;
    MP_textureTyp[slot] = type;
}

void MP_UI_SetTextureNeeded(int slot, int flag)
{
    if (isSlot(slot))
        MP_textureNeeded[slot] = flag;
}

int MP_UI_GetTextureNeeded(int slot) { return isSlot(slot) ? MP_textureNeeded[slot] : 0; }

uint16_t *MP_UI_GetTexturePointer(int slot)
{
    if (!isSlot(slot))
        return nullptr;
    // The loader may fill the slot before the pointer is read, so the first read of an empty slot
    // can call into the loader under the engine lock.
    loadOnFirstUse(slot);
    return MP_texturePointer[slot];
}

int MP_UI_GetTextureSizeX(int slot)
{
    if (!isSlot(slot))
        return -1;
    loadOnFirstUse(slot);
    // The size and type getters trigger the loader too, so asking the width of an unloaded slot is
    // enough to load it.
    return MP_textureSizeX[slot];
}

int MP_UI_GetTextureSizeY(int slot)
{
    if (!isSlot(slot))
        return -1;
    loadOnFirstUse(slot);
    return MP_textureSizeY[slot];
}

int MP_UI_GetTextureTyp(int slot)
{
    if (!isSlot(slot))
        return -1;
    loadOnFirstUse(slot);
    return MP_textureTyp[slot];
}

void MP_UI_SetTextureLoader(MP_TextureLoader loader)
{
    // The asked marks are not cleared: slots already put to an earlier loader are not put to the
    // new one until the table is freed or reinitialised.
    s_pTextureLoader.store(loader, std::memory_order_release);
}

double MP_UI_GetTextureMemory()
{
    double total = 0.0;
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i) {
        // Counts 6 bytes per pixel for each occupied slot whatever it was allocated with; the
        // product is formed in 64 bits, so a 1000 x 500 slot adds 3,000,000.
        if (MP_texturePointer[i])
            total += static_cast<double>(static_cast<int64_t>(MP_textureSizeX[i]) * MP_textureSizeY[i] * 6);
    }
    return total;
}

// ---------------------------------------------------------------------------
// Scratch buffer
// ---------------------------------------------------------------------------

static bool s_bScratchBufferUnavailable = false;

// While set, MP_UpdateBuffer, MP_ReserveBuffer and MP_AllocKernelBuffer all return null; an
// existing buffer is kept, not freed.
void MP_SetScratchBufferUnavailable(bool unavailable)
{
    s_bScratchBufferUnavailable = unavailable;
}

void *MP_UpdateBuffer(int64_t size)
{
    if (s_bScratchBufferUnavailable)
        return nullptr;
    // A large enough buffer is reused with its contents: after a 2000-byte request an 800-byte one
    // returns the same block. A size of 0 or less returns the current pointer, which may be null.
    if (MP_buffer_size >= size)
        return MP_buffer;
    // Growth never keeps old contents: the old block is freed before the new one is requested, so
    // a failed growth leaves no buffer at all.
    std::free(MP_buffer);
    MP_buffer = allocateBytes(static_cast<uint64_t>(size));
    // A failed request records nothing, so the next one tries again.
    MP_buffer_size = MP_buffer ? size : 0;
    return MP_buffer;
}

namespace {

// The stride between touched bytes; one write per 4096 bytes.
constexpr int64_t kTouchedPageBytes = 4096;

struct PagesToTouch
{
    // Volatile so the writes stay in although nothing reads them back.
    volatile uint8_t *m_pBlock;
    int64_t m_iBytes;
};

// One byte of every page of the band's pages: the page is the system's from
// then on, and its fault is paid here instead of in the first kernel.
void touchPagesBand(TaskFuncParams task)
{
    const PagesToTouch &t = *static_cast<const PagesToTouch *>(task.shared);
    // MP_RunBands hands each task a range y0..y1 of page indices; the task writes one zero at the
    // start of each of those pages.
    for (int64_t page = task.y0; page < task.y1; ++page)
        t.m_pBlock[page * kTouchedPageBytes] = 0;
}

} // namespace

void MP_TouchPages(void *block, int64_t bytes)
{
    if (!block || bytes <= 0)
        return;
    // Rounded up so a partial last page is touched too: 10000 bytes gives 3 pages, written at
    // offsets 0, 4096 and 8192.
    const int64_t pages = (bytes + kTouchedPageBytes - 1) / kTouchedPageBytes;
    // The page count goes to MP_RunBands as an int, so a larger block is left untouched rather
    // than split on a wrapped count.
    if (pages > INT32_MAX)
        return;
    PagesToTouch touch{static_cast<volatile uint8_t *>(block), bytes};
    TaskFuncParams params;
    params.shared = &touch;
    // At least one thread, even when the ideal count comes back as 0 or less.
    MP_RunBands(touchPagesBand, params, static_cast<int>(pages), std::max(1, MP_UI_GetIdealThreadCount()));
}

void *MP_ReserveBuffer(int64_t size)
{
    const void *before = MP_buffer;
    const int64_t sizeBefore = MP_buffer_size;
    void *buffer = MP_UpdateBuffer(size);
    // Pages are touched only when the pointer or size changed; a reused buffer is returned without
    // a second pass.
    if (buffer && (buffer != before || MP_buffer_size != sizeBefore))
        MP_TouchPages(buffer, MP_buffer_size);
    return buffer;
}

void *MP_AllocKernelBuffer(int64_t size)
{
    if (s_bScratchBufferUnavailable || size < 0)
        return nullptr;
    // A separate block on each call, not the shared scratch buffer; a size of 0 is raised to 1
    // byte so success always yields a non-null pointer.
    return allocateBytes(static_cast<uint64_t>(std::max<int64_t>(size, 1)));
}

void MP_ClearBuffer()
{
    // Waits for a running engine operation: its kernel may still use the buffer.
    MP_EngineLock lock;
    std::free(MP_buffer);
    MP_buffer = nullptr;
    MP_buffer_size = 0;
}

// ---------------------------------------------------------------------------
// Random numbers (32-bit wrap-around, done unsigned to stay defined)
// ---------------------------------------------------------------------------

void MP_UI_SetRandomSeed(int seed) { MP_randomseed = static_cast<uint32_t>(seed); }
// The state is returned bit for bit, so passing it back to MP_UI_SetRandomSeed restores the
// sequence.
int MP_UI_GetRandomSeed() { return static_cast<int>(MP_randomseed); }

int MP_rand()
{
    // The multiply and add wrap modulo 2^32 because the state is unsigned.
    MP_randomseed = MP_randomseed * 214013u + 2531011u;
    // Bits 16 to 30 of the new state, so results lie in 0..32767.
    return static_cast<int>((MP_randomseed >> 16) & 0x7FFFu);
}

void MP_UI_SetNewRandomSeed()
{
    // The new seed is one draw of MP_rand, so it lies in 0..32767 whatever the old seed was.
    MP_randomseed = static_cast<uint32_t>(MP_rand());
}

int MP_randXY(int x, int y)
{
    // A hash of the position and the seed: the same x, y and seed give the same value, and since
    // the seed is not advanced, the order of calls does not change the results.
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(y);
    const uint32_t a = (uy + 17u) * (ux + 7u) + 117u;
    const uint32_t b = (uy + 11u) * (ux * 51379u + 667927u) + 5292037u;
    const uint32_t sum = a * b + MP_randomseed * 2134756169u;
    // The mask keeps 15 bits, so results lie in 0..32767 like MP_rand.
    return (static_cast<int32_t>(sum) >> 16) & 0x7FFF;
}

// ---------------------------------------------------------------------------
// Time
// ---------------------------------------------------------------------------

double MP_UI_GetActualTime() { return PL_TimeOfDayMs(); }
// Time elapsed since t0, in the units PL_TimeOfDayMs returns.
double MP_UI_CalcTimeDifference(double t0) { return MP_UI_GetActualTime() - t0; }
void MP_UI_SetTime() { g_time = PL_TimeOfDayMs(); }
// Time since the last MP_UI_SetTime; before any call it is measured from 0.
double MP_UI_GetTimeDifference() { return PL_TimeOfDayMs() - g_time; }

// ---------------------------------------------------------------------------
// Memory and disk
// ---------------------------------------------------------------------------

void MP_UI_GetDiskSpaceInformationInGB(const char *path, double *total, double *free)
{
    // -1 is the answer for both whenever the path is null, empty, unknown to the system or not
    // ready.
    double totalGB = -1.0;
    double freeGB = -1.0;
    const QStorageInfo storage(QString::fromUtf8(path ? path : ""));
    if (path && *path && storage.isValid() && storage.isReady()) {
        // Bytes divided by 1024 and by 1048576 give GiB: 536,870,912,000 bytes reads as 500.0. The
        // total comes from QStorageInfo, the free space from the platform call.
        totalGB = static_cast<double>(storage.bytesTotal()) / 1024.0 / 1048576.0;
        freeGB = static_cast<double>(PL_FreeDiskBytes(path)) / 1024.0 / 1048576.0;
    }
    if (total)
        *total = totalGB;
    if (free)
        *free = freeGB;
}

int MP_UI_GetMemoryInformation(float *totalMB, float *usableMB)
{
    // The defaults are written before the query, so they stand when physical memory is unknown and
    // -1 is returned.
    if (totalMB)
        *totalMB = 4095.0f;
    if (usableMB)
        *usableMB = 2047.0f;
    const uint64_t bytes = PL_PhysicalMemoryBytes();
    if (bytes == 0)
        return -1;
    const float total = static_cast<float>(static_cast<double>(bytes) / 1048576.0);
    // The share grows with total MB: 16384 MB uses 0.75 for 12288 usable; 4096 MB uses 0.5 for
    // 2048; 1536 MB gives 768, which is raised to the 1024 floor.
    float share = 0.5f;
    if (total >= 65536.0f)
        share = 0.92f;
    else if (total >= 32768.0f)
        share = 0.85f;
    else if (total >= 16384.0f)
        share = 0.75f;
    else if (total >= 8192.0f)
        share = 0.65f;
    if (totalMB)
        *totalMB = total;
    // usableMB gets the computed value only when totalMB is given too; otherwise it keeps the
    // default 2047.
    if (totalMB && usableMB) {
        const float usable = total * share;
        *usableMB = usable < 1024.0f ? 1024.0f : usable;
    }
    return 0;
}

int MP_UI_getPossibleThreadsFromMemorySize(int width, int height, int bytesPerPixel)
{
    // From the memory that is available now; probing malloc tells nothing on
    // Linux, which hands out any size.
    const double available = static_cast<double>(PL_AvailableMemoryBytes());
    // Non-positive dimensions count as 0, so such a picture needs only the 64 KiB overhead and the
    // loop can reach 32.
    const double picture = static_cast<double>(width > 0 ? width : 0) * static_cast<double>(height > 0 ? height : 0)
                           * static_cast<double>(bytesPerPixel > 0 ? bytesPerPixel : 0);
    int threads = 1;
    for (int i = 2; i <= 32; ++i) {
        // i threads need i pictures plus 64 KiB: a 6000 x 4000 x 6 picture is 144,000,000 bytes;
        // with 1,000,000,000 available, 6 threads need 864,065,536 and fit, 7 need 1,008,065,536
        // and do not, so 6 is returned.
        const double needed = 2.0 * picture + 65536.0 + static_cast<double>(i - 2) * picture;
        if (needed > available)
            break;
        threads = i;
    }
    // Between 1 and 32; 1 even when not even two pictures fit.
    return threads;
}

// ---------------------------------------------------------------------------
// Display and preview sizes
// ---------------------------------------------------------------------------

namespace {

void fitDisplaySize(int width, int height, int *outWidth, int *outHeight)
{
    // Only pictures with a side of 500 or more touch the image size mode: it restarts at 1 and
    // doubles with each halving.
    const bool counted = width >= 500 || height >= 500;
    if (counted)
        MP_UI_SetImageSizeMode(1);
    // Both sides are halved until each is at most 16383 and the area is at most 536870911: 40000 x
    // 30000 halves twice to 10000 x 7500, leaving the mode at 4.
    while (width > 16383 || height > 16383 || static_cast<double>(width) * static_cast<double>(height) > 536870911.0) {
        width /= 2;
        height /= 2;
        if (counted)
            MP_UI_SetImageSizeMode(MP_UI_GetImageSizeMode() * 2);
    }
    *outWidth = width;
    *outHeight = height;
}

} // namespace

void MP_UI_CalcImageSize(int width, int height, unsigned int *outWidth, unsigned int *outHeight)
{
    int w = 0, h = 0;
    fitDisplaySize(width, height, &w, &h);
    if (outWidth)
        *outWidth = static_cast<unsigned int>(w);
    if (outHeight)
        *outHeight = static_cast<unsigned int>(h);
}

void MP_UI_CalcImageSizeSigned(int width, int height, int *outWidth, int *outHeight)
{
    int w = 0, h = 0;
    fitDisplaySize(width, height, &w, &h);
    if (outWidth)
        *outWidth = w;
    if (outHeight)
        *outHeight = h;
}

float MP_UI_GetPreviewScalingFactorFromResolution(float w1, float h1, float w2, float h2)
{
    // Ratio of the longer sides: a 1500 x 1000 preview of a 6000 x 4000 picture gives 0.25.
    return MP_max(w2, h2) / MP_max(w1, h1);
}

void MP_UI_calcPreviewResolution(float *outWidth, float *outHeight, float *outFactor, float width, float height,
                                 float megapixels)
{
    const float budget = megapixels * 1000000.0f;
    float w = width;
    float h = height;
    // Shrinks by 0.001 steps from 0.999 until the area fits: 6000 x 4000 with a 2 megapixel budget
    // stops near 0.288, about 1728 x 1152. After 980 steps the loop ends at factor 0.020 whether
    // or not that fits.
    if (width * height > budget) {
        float f = 0.999f;
        for (int step = 0; step < 980; ++step) {
            w = width * f;
            h = height * f;
            if (w * h <= budget)
                break;
            f = f - 0.001f;
        }
    }
    // Only the reported sizes are truncated; the factor below uses the untruncated width.
    if (outWidth)
        *outWidth = std::trunc(w);
    if (outHeight)
        *outHeight = std::trunc(h);
    // A picture without width keeps its full size.
    const float factor = width > 0.0f ? w / width : 1.0f;
    if (outFactor)
        *outFactor = factor;
    // The factor is stored in the engine as well as returned.
    MP_UI_SetPreviewScalingFactor(factor);
}

// ---------------------------------------------------------------------------
// Splines
// ---------------------------------------------------------------------------

namespace {

float nonZero(float value)
{
    // Keeps repeated positions from dividing by zero: a zero step acts as a step of 0.001.
    return value == 0.0f ? 0.001f : value;
}

// Index of the segment for t: the last position at or below t, at most the
// last segment, the first segment for t below the first position.
int splineSegment(int n, const float *positions, float t)
{
    // Expects ascending positions and picks the last of the first n-1 not above t: for positions
    // 0, 1, 2, t = 1.5 gives 1, and t = 5 also gives 1, so values past the end extend the last
    // cubic.
    int segment = 0;
    for (int i = 0; i < n - 1; ++i) {
        if (positions[i] <= t)
            segment = i;
    }
    return segment;
}

} // namespace

float MP_CubicNPtSpline(int n, const float *positions, const float *values, float t)
{
    if (n <= 0 || !positions || !values)
        return 0.0f;
    if (n == 1)
        return values[0];
    // Natural cubic spline: the tridiagonal system in l, mu and z is solved backwards into c; the
    // end curvature c[n-1] is 0, and c[0] comes out 0 as well because mu[0] and z[0] are 0.
    std::vector<float> h(n), alpha(n), l(n), mu(n), z(n), b(n), c(n), d(n);
    for (int i = 0; i < n - 1; ++i)
        h[i] = nonZero(positions[i + 1] - positions[i]);
    for (int i = 1; i < n - 1; ++i)
        alpha[i] = 3.0f / h[i] * (values[i + 1] - values[i]) - 3.0f / h[i - 1] * (values[i] - values[i - 1]);
    l[0] = 1.0f;
    mu[0] = 0.0f;
    z[0] = 0.0f;
    for (int i = 1; i < n - 1; ++i) {
        l[i] = nonZero(2.0f * (h[i - 1] + h[i]) - h[i - 1] * mu[i - 1]);
        mu[i] = h[i] / l[i];
        z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
    }
    c[n - 1] = 0.0f;
    for (int j = n - 2; j >= 0; --j) {
        c[j] = z[j] - mu[j] * c[j + 1];
        b[j] = (values[j + 1] - values[j]) / h[j] - h[j] * (c[j + 1] + 2.0f * c[j]) / 3.0f;
        d[j] = (c[j + 1] - c[j]) / (3.0f * h[j]);
    }
    const int j = splineSegment(n, positions, t);
    const float dt = t - positions[j];
    // The segment's cubic is evaluated in the offset from its start position.
    return values[j] + b[j] * dt + c[j] * dt * dt + d[j] * dt * dt * dt;
}

float MP_LagrangeNPtSpline(int n, const float *positions, const float *values, float t)
{
    if (n <= 0 || !positions || !values)
        return 0.0f;
    // The polynomial through all n points; positions must differ pairwise, as each basis divides
    // by their differences. For points (0, 2) and (1, 4), t = 0.5 gives 2*0.5 + 4*0.5 = 3.
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        float basis = 1.0f;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            basis = basis * (t - positions[j]);
            basis = basis / (positions[i] - positions[j]);
        }
        sum += values[i] * basis;
    }
    return sum;
}

// ---------------------------------------------------------------------------
// Scalar and vector helpers
// ---------------------------------------------------------------------------

float MP_fabs(float x) { return std::fabs(x); }
// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3, 0.49 gives 0.
int MP_f2int(float x) { return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f); }
void MP_swapf(float *a, float *b)
{
    const float keep = *a;
    *a = *b;
    *b = keep;
}
float MP_min(float a, float b) { return a < b ? a : b; }
float MP_max(float a, float b) { return a > b ? a : b; }
int MP_imin(int a, int b) { return a < b ? a : b; }
int MP_imax(int a, int b) { return a > b ? a : b; }
float MP_sign(float x)
{
    if (x == 0.0f)
        return 0.0f;
    return x > 0.0f ? 1.0f : -1.0f;
}
// lo is tested first, so it wins whenever x is below it, even if lo exceeds hi.
float MP_clamp(float x, float lo, float hi) { return x < lo ? lo : MP_min(x, hi); }
int MP_iclamp(int x, int lo, int hi) { return x < lo ? lo : MP_imin(x, hi); }
float MP_dotLum(MP_float3 rgb)
{
    float wr = 0.0f, wg = 0.0f, wb = 0.0f;
    // The weights are read from the engine's luminance setting on each call.
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    return rgb.x * wr + rgb.y * wg + rgb.z * wb;
}
float MP_dot(MP_float3 a, MP_float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float MP_length(MP_float3 v) { return MP_sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
MP_float3 MP_normalize(MP_float3 v)
{
    const float length = MP_length(v);
    if (length > 0.0f) {
        const float inv = 1.0f / length;
        return {v.x * inv, v.y * inv, v.z * inv};
    }
    // A zero-length vector gets three equal components of total length about 1 instead of a
    // division by zero.
    return {0.57735f, 0.57735f, 0.57735f};
}

namespace {

// Column or row index truncated and held inside 0..size-1 (NaN reads index 0).
int clampedIndex(float position, float size)
{
    // With size 100 the last index is 99: position 42.9 gives 42, 150.7 gives 99, -3 gives 0, and
    // any size below 2 gives 0.
    const float last = std::trunc(size) - 1.0f;
    if (!(position > 0.0f) || !(last > 0.0f))
        return 0;
    const float index = std::trunc(position);
    return index >= last ? static_cast<int>(last) : static_cast<int>(index);
}

} // namespace

MP_float3 MP_tex2D(const float *picture, float x, float y, float w, float h)
{
    // Three interleaved floats per pixel in rows trunc(w) wide: x 2.7, y 1.2, w 10 reads floats 36
    // to 38.
    const size_t offset = (static_cast<size_t>(clampedIndex(y, h)) * static_cast<size_t>(std::trunc(w)) + clampedIndex(x, w)) * 3;
    return {picture[offset], picture[offset + 1], picture[offset + 2]};
}

float MP_val2D(const float *plane, float x, float y, float w, float h)
{
    // One float per pixel, with the same row stride and index clamping as MP_tex2D.
    return plane[static_cast<size_t>(clampedIndex(y, h)) * static_cast<size_t>(std::trunc(w)) + clampedIndex(x, w)];
}

float MP_sqrt(float x) { return std::sqrt(x); }
float MP_pow(float x, float y) { return powf(x, y); }
float MP_exp(float x) { return expf(x); }
float MP_log(float x) { return logf(x); }
float MP_log10(float x) { return log10f(x); }
float MP_floor(float x) { return floorf(x); }
float MP_ceil(float x) { return ceilf(x); }
float MP_sin(float x) { return sinf(x); }
float MP_cos(float x) { return cosf(x); }
float MP_tan(float x) { return tanf(x); }
float MP_atan(float x) { return atanf(x); }
float MP_asin(float x) { return asinf(x); }
float MP_acos(float x) { return acosf(x); }
float MP_sinh(float x) { return sinhf(x); }
float MP_cosh(float x) { return coshf(x); }
float MP_tanh(float x) { return tanhf(x); }
// Both logarithms use the natural log, so the base b must be positive and not 1.
float MP_log2(float x) { return MP_log(x) / MP_log(2.0f); }
float MP_logb(float a, float b) { return MP_log(a) / MP_log(b); }

#include "engine/MP_kernelframe.h"

#include "engine/MP_calccl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

float localexp[MP_LOCALEXP_SIZE][MP_LOCALEXP_SIZE];

namespace {

// Argument block of the frame's own Gaussian weight pass.
struct GaussWeightArgs
{
    int m_iRadius;
    float m_fScale;
    MP_WeightColumns m_eColumns;
    const MP_Params *m_pParams;
};

float gaussWeight(int dx, int dy, float scale)
{
    const float index = (float)(dx * dx + dy * dy) * scale;
    if (!(index < (float)(MP_TABLE_SIZE - 1)))
        return MP_exp_table[index >= 0.0f ? MP_TABLE_SIZE - 1 : 0];
    return MP_exp_table[index > 0.0f ? (int)index : 0];
}

// Half width of the window footprint in row dy, limited to the table.
int footprintHalfWidth(const MP_Params *params, int dy)
{
    if (!params)
        return 0;
    return std::clamp<int>(params->lx[MP_LOCALEXP_CENTER + dy], 0, MP_LOCALEXP_CENTER);
}

void MP_TaskPre3_fillGaussWeights(TaskFuncParams task)
{
    const GaussWeightArgs *args = static_cast<const GaussWeightArgs *>(task.shared);
    const int r = args->m_iRadius;
    for (int dy = task.y0; dy <= task.y1; ++dy) {
        float *row = localexp[MP_LOCALEXP_CENTER + dy] + MP_LOCALEXP_CENTER;
        int reach = r;
        if (args->m_eColumns != MP_WeightColumns::Radius)
            reach = std::max(r, footprintHalfWidth(args->m_pParams, dy));
        for (int dx = -reach; dx <= reach; ++dx) {
            const bool beyond = dx < -r || dx > r;
            row[dx] = beyond && args->m_eColumns == MP_WeightColumns::FootprintZero
                          ? 0.0f
                          : gaussWeight(dx, dy, args->m_fScale);
        }
    }
}

bool progressDue(MP_ProgressEvery every, int block)
{
    switch (every) {
    case MP_ProgressEvery::Block:
        return true;
    case MP_ProgressEvery::FourthBlock:
        return block % 4 == 0;
    case MP_ProgressEvery::EighthBlock:
        return block % 8 == 0;
    case MP_ProgressEvery::Never:
        return false;
    }
    return false;
}

// A float row bound truncated and limited to 0..limit.
int truncBound(float value, int limit)
{
    if (!(value > 0.0f))
        return 0;
    if (!(value < (float)limit))
        return limit;
    return std::min(limit, (int)value);
}

// Queues task on the bands [band.y0, endOf(k)) for k = 1..threads, skipping
// empty ones unless told to queue them; band.y0 ends past the last queued
// band. Returns the last end.
// A pass of a single band (a picture of a few rows, a single pixel) runs in
// the calling thread: handing it to the pool and waiting for it would cost
// more than the band, and one band has nothing to share. The cancel rule of
// the pool's tasks holds here too.
template <typename EndOf>
int queueBands(TaskFunc task, TaskFuncParams &band, int threads, EndOf endOf,
               MP_EmptyBands empty = MP_EmptyBands::Skip)
{
    int end = 0;
    if (empty == MP_EmptyBands::Skip && task) {
        int bands = 0;
        int only = 0;
        int start = band.y0;
        for (int k = 1; k <= threads; ++k) {
            end = endOf(k);
            if (end > start) {
                ++bands;
                only = k;
                start = end;
            }
        }
        if (bands == 1) {
            band.y1 = endOf(only);
            band.index = only - 1;
            if (MP_UI_GetIsCalculatingCancelRequest() == 0)
                task(band);
            band.y0 = band.y1;
            return end;
        }
        end = 0;
    }
    for (int k = 1; k <= threads; ++k) {
        end = endOf(k);
        if (end > band.y0 || (empty == MP_EmptyBands::Queue && end == band.y0)) {
            band.y1 = end;
            band.index = k - 1;
            C_AddTask(task, band);
            band.y0 = end;
        }
    }
    return end;
}

// One pass of even bands over rows 0..rows, waited for.
void runEvenBands(TaskFunc task, TaskFuncParams band, int threads, int rows,
                  MP_EmptyBands empty = MP_EmptyBands::Skip)
{
    band.y0 = 0;
    queueBands(task, band, threads, [threads, rows](int k) { return MP_BandEnd(k, threads, rows); },
               empty);
    C_WaitTasks();
}

} // namespace

// ---------------------------------------------------------------------------
// Parameter rows
// ---------------------------------------------------------------------------

float MP_getSliderValue(const MP_Params *params, int row)
{
    if (!params || row < 0 || row >= MP_MAX_PARAMETER)
        return 0.0f;
    const float v = params->p[row][0];
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

MP_LayerSettings MP_getLayerSettings(const MP_Params *params, int layerRow)
{
    MP_LayerSettings layer;
    if (!params || layerRow < 0 || layerRow >= MP_MAX_PARAMETER)
        return layer;
    // Modes from 32 up act as mode 0; the bounds only keep the conversion
    // defined and the mode a valid one (NaN and negatives blend normally).
    const float mode = params->p[layerRow][0];
    layer.m_iMode = mode > 0.0f ? (int)std::min(mode, 1000.0f) : 0;
    layer.m_fOpacity = params->p[layerRow][1] * 0.01f;
    return layer;
}

bool MP_needsFullWorker(const MP_LayerSettings &layer, const MP_Params *params)
{
    return (float)layer.m_iMode > 0.0f || layer.m_fOpacity < 1.0f
           || (params && params->geometry_needed != 0);
}

TaskFunc MP_chooseWorker(TaskFunc full, TaskFunc reduced, const MP_LayerSettings &layer,
                         const MP_Params *params)
{
    if (!reduced || MP_needsFullWorker(layer, params))
        return full;
    return reduced;
}

// ---------------------------------------------------------------------------
// Radius and loop step
// ---------------------------------------------------------------------------

int MP_calcLoopstep(int loopstep, int kernelsize, const MP_Params *params)
{
    const float multiplier = params ? params->cpu_loopstep_mulitplier : 1.0f;
    // A divisor below 1 (or NaN) would divide by zero; quality settings give 14.
    const int divisor = multiplier >= 1.0f ? (int)std::min(multiplier, 1.0e6f) : 1;
    const int64_t step = (int64_t)loopstep + std::max(kernelsize, 0) / divisor;
    return (int)std::clamp<int64_t>(step, 1, 1 << 20);
}

int MP_calcRawKernelRadius(int maxSize, const MP_Params *params)
{
    if (!params)
        return 0;
    // Slider clamped to 0..1 and the result to the 500 half size of localexp
    // and lx: preset files can hold sliders far above 1.
    const float slider = MP_getSliderValue(params, 0);
    const float size = (((float)maxSize * slider) * params->previewscalingfactor)
                       * params->unit_kernel_multiplier;
    return truncBound(size, MP_MAX_KERNEL_HEIGHT);
}

MP_KernelRadius MP_calcKernelRadius(int maxSize, const MP_Params *params)
{
    MP_KernelRadius radius;
    radius.m_iRawRadius = MP_calcRawKernelRadius(maxSize, params);
    radius.m_iLoopstep = MP_calcLoopstep(params ? params->loopstep : 1, radius.m_iRawRadius, params);
    radius.m_iRadius = radius.m_iRawRadius - radius.m_iRawRadius % radius.m_iLoopstep;
    if (radius.m_iRadius < 1)
        radius.m_iRadius = 1;
    radius.m_fWeightScale = 65535.0f / (float)(2 * radius.m_iRadius * radius.m_iRadius);
    return radius;
}

// ---------------------------------------------------------------------------
// Band splits
// ---------------------------------------------------------------------------

int MP_mainPassBlockCount(int height, int threads, int rowsPerThread)
{
    threads = std::max(threads, 1);
    rowsPerThread = std::max(rowsPerThread, 1);
    const float blocks = (float)height / ((float)threads * (float)rowsPerThread);
    return std::max(1, truncBound(blocks, height > 0 ? height : 1));
}

int MP_mainPassBandEnd(int height, int threads, int blocks, int block, int band)
{
    if (height <= 0)
        return 0;
    threads = std::max(threads, 1);
    blocks = std::max(blocks, 1);
    // The last band of the last block closes the picture even where the
    // single-precision sum falls a row short.
    if (block == blocks - 1 && band >= threads)
        return height;
    const float fHeight = (float)height;
    const float fBlocks = (float)blocks;
    const float fBands = (float)threads * fBlocks;
    const float base = fHeight * ((float)block / fBlocks);
    return truncBound((float)band * fHeight / fBands + base, height);
}

int MP_columnBlockStart(int width, int blocks, int block)
{
    if (width <= 0)
        return 0;
    blocks = std::max(blocks, 1);
    if (block >= blocks)
        return width;
    return truncBound((float)width * ((float)block / (float)blocks), width);
}

int MP_weightBandEnd(int radius, int threads, int band)
{
    threads = std::max(threads, 1);
    const float end = (float)band * (float)(2 * radius + 1) / (float)threads;
    return std::min(radius, (int)end - radius);
}

MP_ProgressRange MP_dispatchedProgress()
{
    return {_category, _progressstart, _progressdelta};
}

void MP_reportKernelProgress(const MP_ProgressRange &progress, int end, int height)
{
    if (progress.m_iCategory < 0 || height <= 0)
        return;
    C_AddMessage(progress.m_iCategory, progress.at((float)end / (float)height));
}

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------

CKernelFrame::CKernelFrame(int width, int height, MP_Params *params, void *shared,
                           MP_ProgressRange progress)
    : m_iWidth(std::max(width, 0))
    , m_iHeight(std::max(height, 0))
    , m_iThreads(std::max(MP_idealThreadCount, 1))
    , m_Progress(progress)
{
    m_Template.params = params;
    m_Template.shared = shared;
    m_Template.count = m_iThreads;
}

void CKernelFrame::runTablePass(TaskFunc task) const
{
    runEvenBands(task, m_Template, m_iThreads, MP_TABLE_SIZE);
}

void CKernelFrame::runPlanePass(TaskFunc task, MP_EmptyBands empty) const
{
    runEvenBands(task, m_Template, m_iThreads, m_iHeight, empty);
}

void CKernelFrame::runWeightPass(TaskFunc task, int radius) const
{
    radius = std::clamp(radius, 0, MP_LOCALEXP_CENTER);
    TaskFuncParams band = m_Template;
    band.y0 = -radius;
    queueBands(task, band, m_iThreads, [this, radius](int k) { return MP_weightBandEnd(radius, m_iThreads, k); });
    // A radius of 0 has the single row 0, which the split above never queues.
    if (radius == 0) {
        band.y0 = 0;
        band.y1 = 0;
        C_AddTask(task, band);
    }
    C_WaitTasks();
}

void CKernelFrame::fillGaussWeights(int radius, float scale, MP_WeightColumns columns) const
{
    GaussWeightArgs args{std::clamp(radius, 0, MP_LOCALEXP_CENTER), scale, columns, m_Template.params};
    const CKernelFrame weights(m_iWidth, m_iHeight, m_Template.params, &args, MP_ProgressRange{});
    weights.runWeightPass(MP_TaskPre3_fillGaussWeights, args.m_iRadius);
}

int CKernelFrame::runMainPass(TaskFunc worker, MP_ProgressEvery every, int rowsPerThread) const
{
    if (m_iHeight <= 0)
        return 0;
    const int blocks = MP_mainPassBlockCount(m_iHeight, m_iThreads, rowsPerThread);
    TaskFuncParams band = m_Template;
    band.y0 = 0;
    for (int block = 0; block < blocks; ++block) {
        const int end = queueBands(worker, band, m_iThreads, [this, blocks, block](int k) {
            return MP_mainPassBandEnd(m_iHeight, m_iThreads, blocks, block, k);
        });
        C_WaitTasks();
        if (progressDue(every, block))
            reportProgress(end);
    }
    return blocks;
}

int CKernelFrame::runInterleavedColumnPass(TaskFunc worker, int columnsPerThread) const
{
    if (m_iHeight <= 0 || m_iWidth <= 0)
        return 0;
    const int blocks = MP_mainPassBlockCount(m_iWidth, m_iThreads, columnsPerThread);
    TaskFuncParams task = m_Template;
    task.y0 = 0;
    task.y1 = m_iHeight;
    task.count = m_iThreads;
    for (int block = 0; block < blocks; ++block) {
        const int start = MP_columnBlockStart(m_iWidth, blocks, block);
        const int end = MP_columnBlockStart(m_iWidth, blocks, block + 1);
        if (start < end) {
            task.x1 = end;
            for (int j = 0; j < m_iThreads; ++j) {
                task.x0 = start + j;
                task.index = j;
                C_AddTask(worker, task);
            }
        }
        C_WaitTasks();
        MP_reportKernelProgress(m_Progress, block + 1, blocks);
    }
    return blocks;
}

void CKernelFrame::reportProgress(int end) const
{
    MP_reportKernelProgress(m_Progress, end, m_iHeight);
}

void CKernelFrame::runSerial(TaskFunc worker) const
{
    if (m_iHeight <= 0)
        return;
    TaskFuncParams band = m_Template;
    band.y0 = 0;
    band.y1 = m_iHeight;
    band.index = 0;
    band.count = 1;
    worker(band);
}

// ---------------------------------------------------------------------------
// Scratch buffer patterns
// ---------------------------------------------------------------------------

int64_t MP_pictureBytes(int width, int height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return 0;
    const int64_t pixels = (int64_t)width * (int64_t)height;
    // Saturates instead of overflowing: such a request simply fails.
    if (pixels > INT64_MAX / bytesPerPixel)
        return INT64_MAX;
    return pixels * bytesPerPixel;
}

uint16_t *MP_getScratchPicture(int width, int height, int bytesPerPixel)
{
    // An empty picture still gets a (tiny) buffer, so it is not a failure.
    const int64_t bytes = std::max<int64_t>(MP_pictureBytes(width, height, bytesPerPixel), 1);
    return static_cast<uint16_t *>(MP_UpdateBuffer(bytes));
}

namespace {

// A picture copy of at least this size goes in bands on the pool: one core
// copies a few gigabytes a second, and the bands touch fresh pages side by
// side. A preview (about 6 MB) is above it: its kernels copy their scratch
// picture back on every slider move, and on one core each copy would cost
// several times the bands' hand-over.
constexpr int64_t kMinBandedCopyBytes = int64_t(1) << 20;

struct PictureCopy
{
    uint8_t *m_pDest;
    const uint8_t *m_pSource;
    int64_t m_iRowBytes;
};

void copyPictureBand(TaskFuncParams task)
{
    const PictureCopy &c = *static_cast<const PictureCopy *>(task.shared);
    const int64_t first = (int64_t)task.y0 * c.m_iRowBytes;
    std::memcpy(c.m_pDest + first, c.m_pSource + first, (size_t)((int64_t)(task.y1 - task.y0) * c.m_iRowBytes));
}

// The whole picture, in the calling thread while a cancel request would drop
// the bands.
void copyPicture(uint16_t *dest, const uint16_t *source, int width, int height, int bytesPerPixel)
{
    const int64_t bytes = MP_pictureBytes(width, height, bytesPerPixel);
    if (bytes < kMinBandedCopyBytes || MP_UI_GetIsCalculatingCancelRequest() != 0) {
        std::memcpy(dest, source, (size_t)bytes);
        return;
    }
    PictureCopy copy{reinterpret_cast<uint8_t *>(dest), reinterpret_cast<const uint8_t *>(source),
                     (int64_t)width * bytesPerPixel};
    TaskFuncParams params;
    params.shared = &copy;
    MP_RunBands(copyPictureBand, params, height, MP_idealThreadCount);
}

} // namespace

void MP_copyScratchToDest(uint16_t *dest, const uint16_t *scratch, int width, int height,
                          int bytesPerPixel)
{
    const int64_t bytes = MP_pictureBytes(width, height, bytesPerPixel);
    if (!dest || !scratch || bytes == 0 || dest == scratch)
        return;
    copyPicture(dest, scratch, width, height, bytesPerPixel);
}

uint16_t *MP_copyPictureToScratch(const uint16_t *source, int width, int height, int bytesPerPixel)
{
    uint16_t *scratch = MP_getScratchPicture(width, height, bytesPerPixel);
    const int64_t bytes = MP_pictureBytes(width, height, bytesPerPixel);
    if (scratch && source && bytes > 0)
        copyPicture(scratch, source, width, height, bytesPerPixel);
    return scratch;
}

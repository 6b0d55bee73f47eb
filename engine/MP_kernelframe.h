#pragma once
// The one frame of every kernel entry: radius and loop-step rule, the
// preparation passes, the main pass in row blocks with progress, the choice of
// the full or the Reduced worker, and the scratch-buffer patterns. An operator
// family writes only its workers and preparation tasks and hands them to this
// with its argument block, which lives in the entry's own stack frame (one
// kernel call, one block; nothing of a run stays behind in the family file).
//
// Typical entry (point operator; engine/kernels/colour.h holds its steps):
//
//   int32_t MP_calcPixelSepia(int32_t w, int32_t h, uint16_t *src, uint16_t *dst,
//                             int32_t, int32_t, MP_Params *params)
//   {
//       const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelSepia>(); // its registry row
//       if (MP_calcPrepareGeometry(w, h, row.geometryRow, params) != 0)  // masks first
//           return -1;
//       SepiaArgs a{};                                  // the run's argument block
//       ...                                             // fill it
//       CKernelFrame frame(w, h, params, &a);
//       frame.runTablePass(MP_TaskPre1_calcPixelSepia);
//       MP_LayerSettings layer = MP_getLayerSettings(params, row.layerRow);
//       frame.runMainPass(MP_chooseWorker(MP_Task_calcPixelSepia,
//                                         MP_Task_calcPixelSepiaReduced, layer, params));
//       return 0;
//   }
//
// A worker finds the block through MP_argsOf<SepiaArgs>(task). A
// neighbourhood operator that cannot work in place takes its output picture
// from MP_getScratchPicture (returning -1 at once on null), renders into it
// and ends with MP_copyScratchToDest.

#include "engine/MP_params.h"
#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <cstdint>

// Family limits of the neighbourhood half size (radius slider at 1.0).
constexpr int MP_MAX_TM_KERNELSIZE = 500;   // tone mapping
constexpr int MP_MAX_EH_KERNELSIZE = 500;   // enhancement
constexpr int MP_MAX_BL_KERNELSIZE = 500;   // bloom and smoothing
constexpr int MP_MAX_LC_KERNELSIZE = 500;   // local contrast
constexpr int MP_MAX_WH_KERNELSIZE = 500;   // white balance
constexpr int MP_MAX_WARP_KERNELSIZE = 500;
constexpr int MP_MAX_RB_KERNELSIZE = 200;   // radial blur
constexpr int MP_MAX_HDR_KERNELSIZE = 50;
constexpr int MP_MAX_DN_KERNELSIZE = 50;    // denoising
constexpr int MP_MAX_LT_KERNELSIZE = 50;
constexpr int MP_MAX_PA_KERNELSIZE = 50;    // painting
constexpr int MP_MAX_CA_KERNELSIZE = 50;    // chromatic aberration

// Rows of the main pass per thread and block (and columns of a column pass).
constexpr int MP_BLOCK_ROWS_PER_THREAD = 64;

// The neighbourhood weight table: weight of offset (dy, dx) at
// localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx].
constexpr int MP_LOCALEXP_CENTER = MP_MAX_KERNEL_HEIGHT;
constexpr int MP_LOCALEXP_SIZE = 2 * MP_LOCALEXP_CENTER + 1;
extern float localexp[MP_LOCALEXP_SIZE][MP_LOCALEXP_SIZE];

// ---------------------------------------------------------------------------
// Pixel values
// ---------------------------------------------------------------------------

// An RGB16 channel as a float 0..1.
inline float MP_readChannel(uint16_t v)
{
    return (float)v * MP_INV65535;
}

// A float written back as trunc(65535 x c). Values the full worker writes are
// already in 0..1; above 1 gives 65535 and below 0 (or NaN) gives 0, the clamp
// of the Reduced workers. Reading and writing back loses one step for 512 of
// the 65536 values (257 becomes 256); masked-out pixels keep that loss.
inline uint16_t MP_writeChannel(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 1.0f)
        return 65535;
    return (uint16_t)(int)(65535.0f * c);
}

// The three channels of an effect written back to one RGB16 pixel.
inline void MP_writePixel(uint16_t *d, const float e[3])
{
    for (int i = 0; i < 3; ++i)
        d[i] = MP_writeChannel(e[i]);
}

// ---------------------------------------------------------------------------
// Parameter rows
// ---------------------------------------------------------------------------

// A slider value p[row][0], limited to 0..1 (NaN reads as 0). Preset files can
// hold far larger values; every kernel reads its sliders through this.
float MP_getSliderValue(const MP_Params *params, int row);

// Blend mode (truncated p[row][0]) and opacity fraction (0.01 x p[row][1]) of
// the layer row.
struct MP_LayerSettings
{
    int m_iMode = 0;
    float m_fOpacity = 1.0f;
};
MP_LayerSettings MP_getLayerSettings(const MP_Params *params, int layerRow);

// True when the full worker has to run: a blend mode above 0, an opacity
// below 1 (NaN is not below 1) or an active geometry set.
bool MP_needsFullWorker(const MP_LayerSettings &layer, const MP_Params *params);
// The full worker when needed or when the kernel has no Reduced worker (null).
TaskFunc MP_chooseWorker(TaskFunc full, TaskFunc reduced, const MP_LayerSettings &layer,
                         const MP_Params *params);

// ---------------------------------------------------------------------------
// Radius and loop step
// ---------------------------------------------------------------------------

// loopstep + kernelsize / (int)cpu_loopstep_mulitplier, never below 1 (a
// divisor below 1 counts as 1).
int MP_calcLoopstep(int loopstep, int kernelsize, const MP_Params *params);

struct MP_KernelRadius
{
    int m_iRawRadius = 0;        // trunc(((max x slider) x psf) x unit multiplier), 0..500
    int m_iLoopstep = 1;         // step of the neighbourhood loops
    int m_iRadius = 1;           // raw radius cut to a multiple of the step, at least 1
    float m_fWeightScale = 0.0f; // 65535 / (2 r^2): localexp gives exp(-(dx^2+dy^2) / (2 r^2))
};
// The radius rule for a radius slider in row 0 and the family's limit.
MP_KernelRadius MP_calcKernelRadius(int maxSize, const MP_Params *params);
// The raw radius alone (slider clamped, result limited to 0..500).
int MP_calcRawKernelRadius(int maxSize, const MP_Params *params);

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------

// Which blocks of the main pass report progress.
enum class MP_ProgressEvery
{
    Block,       // after every block
    FourthBlock, // after blocks 0, 4, 8, ...
    EighthBlock, // after blocks 0, 8, 16, ...
    Never,
};

// Whether a pass of even bands queues the bands that hold no row.
enum class MP_EmptyBands
{
    Skip,
    Queue,
};

// Columns of the Gaussian weight table for each row offset dy.
enum class MP_WeightColumns
{
    Radius,           // -r..r only
    FootprintFormula, // widened to +-lx[500 + dy] where wider, same formula
    FootprintZero,    // -r..r by the formula, further out to +-lx[500 + dy] weight 0
};

// Where a kernel's progress goes: the category (below 0: report nothing), the
// start of the run's share and its size.
struct MP_ProgressRange
{
    int32_t m_iCategory = -1;
    float m_fStart = 0.0f;
    float m_fDelta = 0.0f;
    // The progress value of a finished fraction of the run.
    float at(float fraction) const { return fraction * m_fDelta + m_fStart; }
};

// The range the dispatcher stored for the kernel it runs (_category,
// _progressstart, _progressdelta).
MP_ProgressRange MP_dispatchedProgress();

// The argument block behind a task's shared pointer.
template <typename Args>
inline const Args &MP_argsOf(const TaskFuncParams &task)
{
    return *static_cast<const Args *>(task.shared);
}

// Runs the passes of one kernel call. Every pass queues its bands through
// C_AddTask with a copy of the task template (params and shared block set,
// y0/y1 per band) and ends with C_WaitTasks. Empty bands are never queued.
class CKernelFrame
{
public:
    // shared: the entry's argument block, handed to every task. progress: the
    // range of the main pass's reports; a kernel entry keeps the one the
    // dispatcher stored, other callers pass their own (or none).
    CKernelFrame(int width, int height, MP_Params *params, void *shared,
                 MP_ProgressRange progress = MP_dispatchedProgress());

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    // T: the engine's band count, at least 1.
    int threadCount() const { return m_iThreads; }
    TaskFuncParams taskTemplate() const { return m_Template; }

    // Table pass (Pre1): indices 0..65535 in T parts.
    void runTablePass(TaskFunc task) const;
    // Per-pixel plane pass (Pre2), or a whole single pass: the rows in T bands,
    // one wait, no progress. Empty bands (fewer rows than bands) are skipped
    // unless empty says Queue.
    void runPlanePass(TaskFunc task, MP_EmptyBands empty = MP_EmptyBands::Skip) const;
    // Weight pass (Pre3): table rows -radius..radius in T bands; y0 and y1 are
    // the first and the last row offset of the band, both inclusive (a border
    // row may belong to two bands). radius is limited to 0..500.
    void runWeightPass(TaskFunc task, int radius) const;
    // Fills localexp for the radius with MP_exp_table[min(65535, trunc((dx^2 +
    // dy^2) x scale))] through a weight pass.
    void fillGaussWeights(int radius, float scale, MP_WeightColumns columns) const;
    // Main pass: blocks of about T x rowsPerThread rows, each split into T
    // bands, a wait and (by every) a progress report after each block. Returns
    // the number of blocks.
    int runMainPass(TaskFunc worker, MP_ProgressEvery every = MP_ProgressEvery::Block,
                    int rowsPerThread = MP_BLOCK_ROWS_PER_THREAD) const;
    // Column pass: the columns in blocks of about T x columnsPerThread. A
    // block that holds columns is worked by T tasks over all rows (y0 0, y1
    // the height), task j taking the columns x0 = block start + j, x0 + T, ...
    // below x1 (the block end); count holds T, the step. A task of a block
    // narrower than T has no column. A wait and a progress report of the
    // fraction of blocks done after each block, an empty one too. Returns the
    // number of blocks.
    int runInterleavedColumnPass(TaskFunc worker,
                                 int columnsPerThread = MP_BLOCK_ROWS_PER_THREAD) const;
    // A worker run in the calling thread over all rows (serial entries).
    void runSerial(TaskFunc worker) const;
    // Reports the fraction end/height of the run (nothing below category 0).
    void reportProgress(int end) const;

private:
    int m_iWidth;
    int m_iHeight;
    int m_iThreads;
    TaskFuncParams m_Template;
    MP_ProgressRange m_Progress;
};

// Band split of the main pass: the number of blocks for the rows and threads,
// and the end row of band k (1..threads) of block j (0..blocks-1); the last
// band of the last block always ends at the height.
int MP_mainPassBlockCount(int height, int threads, int rowsPerThread = MP_BLOCK_ROWS_PER_THREAD);
int MP_mainPassBandEnd(int height, int threads, int blocks, int block, int band);
// First column of block k (0..blocks) of a column pass: trunc(width x (k /
// blocks)); block k ends where block k + 1 starts.
int MP_columnBlockStart(int width, int blocks, int block);
// End of band k (1..threads) of a weight pass over -radius..radius.
int MP_weightBandEnd(int radius, int threads, int band);

// Reports the fraction end/height through C_AddMessage when the range's
// category is 0 or more.
void MP_reportKernelProgress(const MP_ProgressRange &progress, int end, int height);

// ---------------------------------------------------------------------------
// Scratch buffer patterns
// ---------------------------------------------------------------------------

// width x height x bytesPerPixel, 0 for non-positive sizes (saturating).
int64_t MP_pictureBytes(int width, int height, int bytesPerPixel);
// The shared scratch buffer sized for one picture, or null (the entry then
// returns -1 before writing anything).
uint16_t *MP_getScratchPicture(int width, int height, int bytesPerPixel);
// Scratch-then-copy: the rendered scratch picture into the destination.
void MP_copyScratchToDest(uint16_t *dest, const uint16_t *scratch, int width, int height,
                          int bytesPerPixel);
// Copy-then-draw: the scratch buffer with a copy of the picture, or null.
uint16_t *MP_copyPictureToScratch(const uint16_t *source, int width, int height, int bytesPerPixel);

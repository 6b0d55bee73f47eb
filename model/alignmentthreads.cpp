// The worker jobs of the series and their scheduler.

#include "model/alignmentthreads.h"

#include "model/documenthooks.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/modelmemory.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/analysis/alignsearch.h"
#include "engine/analysis/brush.h"
#include "engine/analysis/deghost.h"
#include "engine/analysis/estimators.h"
#include "engine/analysis/meshalign.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/compress.h"
#include "engine/imaging/fusion.h"
#include "engine/imaging/zoom.h"

#include "platform/log.h"

#include <cstring>

namespace {

// A hook shared by every job and called first in each run, on that job's worker thread; it stays
// empty until SetRunObserver sets it.
CAlignmentThread::RunObserver s_RunObserver;

// Bytes per pixel of a picture buffer: three 16-bit values, matching the uint16_t pictures handled
// below.
constexpr size_t RGB16_BYTES = 6;
constexpr size_t MAP_BYTES = 2;

// Any nonzero engine compression mode counts as on. LoadData turns a file back only when this is
// on at load, so the setting must be the same as when the file was saved.
bool compressionOn()
{
    return MP_UI_GetBufferCompressionMode() != 0;
}

} // namespace

// ---- Job ------------------------------------------------------------------------

const CAlignmentThread::Work CAlignmentThread::s_Work[eAT_KIND_COUNT] = {
    nullptr,                                    // eAT_NONE
    &CAlignmentThread::AlignScroll,             // eAT_ALIGN_SCROLL
    &CAlignmentThread::AlignDetail,             // eAT_ALIGN_DETAIL
    &CAlignmentThread::AlignMicroDetail,        // eAT_ALIGN_MICRODETAIL
    &CAlignmentThread::ResizePicture,           // eAT_RESIZE
    &CAlignmentThread::RebuildPreview,          // eAT_PREVIEW
    &CAlignmentThread::BlurWeightmap,           // eAT_BLUR_WEIGHTMAP
    &CAlignmentThread::Fusion,                  // eAT_FUSION
    &CAlignmentThread::NormalizeWeightmaps,     // eAT_NORMALIZE_WEIGHTMAPS
    &CAlignmentThread::BlurMask,                // eAT_BLUR_MASK
    &CAlignmentThread::DeGhost,                 // eAT_DEGHOST
    &CAlignmentThread::OptimizeExpose,          // eAT_OPTIMIZE_EXPOSE
    &CAlignmentThread::BrushSmooth,             // eAT_BRUSH_SMOOTH
    &CAlignmentThread::BrushPaint,              // eAT_BRUSH_PAINT
    &CAlignmentThread::RebuildPreviewWeightmap, // eAT_PREVIEW_WEIGHTMAP
    &CAlignmentThread::SaveData,                // eAT_SAVE_DATA
    &CAlignmentThread::LoadData,                // eAT_LOAD_DATA
    &CAlignmentThread::RebuildPreview,          // eAT_PREVIEW_LOADED
    &CAlignmentThread::RotateLeft,              // eAT_ROTATE_LEFT
    &CAlignmentThread::RotateRight,             // eAT_ROTATE_RIGHT
    &CAlignmentThread::Mirror,                  // eAT_MIRROR
    &CAlignmentThread::Flip,                    // eAT_FLIP
    &CAlignmentThread::LuminanceMap,            // eAT_LUMINANCE_MAP
    &CAlignmentThread::AlignRotate,             // eAT_ALIGN_ROTATE
    &CAlignmentThread::AlignZoom,               // eAT_ALIGN_ZOOM
    &CAlignmentThread::DepthMap,                // eAT_DEPTHMAP
};

CAlignmentThread::CAlignmentThread() = default;

CAlignmentThread::~CAlignmentThread() = default;

// The hook is static, so replacing it affects every job, including jobs already queued; an empty
// function switches it off.
void CAlignmentThread::SetRunObserver(RunObserver observer)
{
    s_RunObserver = std::move(observer);
}

// A job can start only once: not after it was given up, not while it is running and not once it
// has finished. A job whose thread could not be created is none of these, so it stays startable
// and the scheduler retries it in a later round.
bool CAlignmentThread::Startable() const
{
    return !m_bGivenUp && !isRunning() && !isFinished();
}

// Given-up jobs count as done, so the scheduler's loop ends even when a thread can never be
// created.
bool CAlignmentThread::Done() const
{
    return m_bGivenUp || isFinished();
}

void CAlignmentThread::StartJob()
{
    start(QThread::InheritPriority);
    // A thread that could not be created is neither running nor finished.
    if (isRunning() || isFinished())
        return;
    // Each failed start is counted. The one that reaches MAX_START_ATTEMPTS gives the job up with
    // result -1, so its work never runs.
    if (++m_iStartAttempts >= MAX_START_ATTEMPTS) {
        m_bGivenUp = true;
        m_iResult = -1;
    }
}

// The hook runs first, then the work method found by indexing s_Work with the job's kind, then
// PublishEnd, whatever the kind did. eAT_NONE's null entry does nothing, and both preview kinds
// share RebuildPreview.
void CAlignmentThread::run()
{
    if (s_RunObserver)
        s_RunObserver(*this);
    // Kinds beyond the table do nothing.
    if (m_eType >= 0 && m_eType < eAT_KIND_COUNT && s_Work[m_eType])
        (this->*s_Work[m_eType])();
    PublishEnd();
}

// Sets the crop to the whole picture before a search that reports its crop through pointers. For
// example, width 4000 and height 3000 give left 0, top 0, right 4000, bottom 3000.
void CAlignmentThread::ResetCropRectangle()
{
    m_iLeft = 0;
    m_iTop = 0;
    m_iRight = m_iWidth;
    m_iBottom = m_iHeight;
}

// Painter panorama mode 1 repeats the stroke one picture width to each side, so a brush near one
// edge also lands on the opposite edge. For example, width 1000 and x 990 give strokes at 990, -10
// and 1990, in that order.
void CAlignmentThread::RepeatAcrossPanorama(const std::function<void(float x)> &stroke) const
{
    stroke(m_fBrushX);
    if (MP_UI_GetPainterPanoramaMode() == 1) {
        stroke(m_fBrushX - static_cast<float>(m_iWidth));
        stroke(m_fBrushX + static_cast<float>(m_iWidth));
    }
}

// ---- Alignment searches ---------------------------------------------------------------

void CAlignmentThread::AlignScroll()
{
    ResetCropRectangle();
    // Besides the result code, the search writes the congruence before and after and the crop
    // edges into the job's fields, to be read once the scheduler's Process returns.
    m_iResult = MP_UI_buildAlignmentScroll(m_pucScratch, m_pusSource, m_pusTarget, m_iWidth, m_iHeight,
                                           &m_fCongruenceBefore, m_fAccuracy, m_fRadius, &m_fCongruenceAfter,
                                           &m_iLeft, &m_iTop, &m_iRight, &m_iBottom, m_pucReference);
}

void CAlignmentThread::AlignDetail()
{
    // The detail searches take no crop edges, so the crop rectangle keeps whatever the caller set.
    m_iResult = MP_UI_buildAlignmentDetail(m_pucScratch, m_pusSource, m_pusTarget, m_iWidth, m_iHeight,
                                           m_iInterpolation, m_fAccuracy, m_fRadius, m_fSearchFactor, m_iCellSize,
                                           &m_fCongruenceBefore, &m_fCongruenceAfter, m_pucReference);
}

void CAlignmentThread::AlignMicroDetail()
{
    m_iResult = MP_UI_buildAlignmentMicroDetail(m_pucScratch, m_pusSource, m_pusTarget, m_iWidth, m_iHeight,
                                                m_iInterpolation, &m_fCongruenceBefore, &m_fCongruenceAfter,
                                                m_pucReference);
}

// The rotation and scale searches read no radius; their second float is a
// fixed 0.1.
constexpr float ROTATE_ZOOM_SECOND_FACTOR = 0.1f;

void CAlignmentThread::AlignRotate()
{
    ResetCropRectangle();
    m_iResult = MP_UI_buildAlignmentRotate(m_iPass, m_pucScratch, m_pusSource, m_pusTarget, m_iWidth, m_iHeight,
                                           m_fAccuracy, ROTATE_ZOOM_SECOND_FACTOR, m_fSearchFactor, m_iInterpolation,
                                           &m_fCongruenceBefore, &m_fCongruenceAfter, &m_iLeft, &m_iTop, &m_iRight,
                                           &m_iBottom, m_pucReference);
}

void CAlignmentThread::AlignZoom()
{
    ResetCropRectangle();
    m_iResult = MP_UI_buildAlignmentZoom(m_iPass, m_pucScratch, m_pusSource, m_pusTarget, m_iWidth, m_iHeight,
                                         m_fAccuracy, ROTATE_ZOOM_SECOND_FACTOR, m_fSearchFactor, m_iInterpolation,
                                         &m_fCongruenceBefore, &m_fCongruenceAfter, &m_iLeft, &m_iTop, &m_iRight,
                                         &m_iBottom, m_pucReference);
}

// ---- De-ghosting, exposure and brushes --------------------------------------------------

void CAlignmentThread::DeGhost()
{
    m_iResult = MP_CalcDeGhost(m_iPreviewWidth, m_iPreviewHeight, m_iWidth, m_iHeight, m_pusTarget, m_pucReference,
                               m_fStrength, m_psPreviewMask, m_psMask);
}

void CAlignmentThread::OptimizeExpose()
{
    m_iResult = MP_UI_OptimizeSingleExpose(m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight, m_pusSource,
                                           m_fLuminance, m_fTargetLuminance, m_pusPreviewSource);
}

void CAlignmentThread::BrushSmooth()
{
    // Smoothing reads the radius but not the strength. Each repeated stroke gets the same mask, y
    // and radius; only x differs.
    RepeatAcrossPanorama(
        [this](float x) { MP_UI_BrushSmooth(m_iWidth, m_iHeight, m_psMask, x, m_fBrushY, m_fBrushRadius); });
}

void CAlignmentThread::BrushPaint()
{
    RepeatAcrossPanorama([this](float x) {
        MP_UI_BrushPaint(m_iWidth, m_iHeight, m_psMask, x, m_fBrushY, m_fBrushRadius, m_fBrushStrength);
    });
}

// ---- Pictures ---------------------------------------------------------------------

void CAlignmentThread::ResizePicture()
{
    // Without an exposure the job does nothing and its result stays as it was; the rotations,
    // mirror and flip below guard the same way.
    if (m_pExposure)
        m_pExposure->Resize(m_iLeft, m_iTop, m_iRight, m_iBottom);
}

void CAlignmentThread::RebuildPreview()
{
    CExposure *e = m_pExposure;
    if (!e)
        return;
    // Scales the whole picture into the preview buffer. It passes the target size, the target
    // width once more, the full source size, and a source window from 0,0 spanning the whole
    // picture.
    MP_UI_zoomPreviewPicture(e->m_pusBuffer, e->m_pusPreviewBuffer, static_cast<float>(e->m_iPreviewWidth),
                             static_cast<float>(e->m_iPreviewHeight), static_cast<float>(e->m_iPreviewWidth),
                             static_cast<float>(e->m_iWidth), static_cast<float>(e->m_iHeight), 0.0f, 0.0f,
                             static_cast<float>(e->m_iWidth), static_cast<float>(e->m_iHeight));
    // The weight map's preview is rebuilt in the same step, so the picture and map previews are
    // refreshed together.
    RebuildPreviewWeightmap();
}

void CAlignmentThread::RebuildPreviewWeightmap()
{
    CExposure *e = m_pExposure;
    if (!e)
        return;
    // The map's values are signed; the scaling reads them so.
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(
        reinterpret_cast<const uint16_t *>(e->m_psManualWeightMap),
        reinterpret_cast<uint16_t *>(e->m_psPreviewManualWeightMap), static_cast<float>(e->m_iPreviewWidth),
        static_cast<float>(e->m_iPreviewHeight), static_cast<float>(e->m_iPreviewWidth),
        static_cast<float>(e->m_iWidth), static_cast<float>(e->m_iHeight), 0.0f, 0.0f,
        static_cast<float>(e->m_iWidth), static_cast<float>(e->m_iHeight));
}

void CAlignmentThread::RotateLeft()
{
    if (m_pExposure)
        m_pExposure->RotateLeft();
}

void CAlignmentThread::RotateRight()
{
    if (m_pExposure)
        m_pExposure->RotateRight();
}

void CAlignmentThread::Mirror()
{
    if (m_pExposure)
        m_pExposure->Mirror();
}

void CAlignmentThread::Flip()
{
    if (m_pExposure)
        m_pExposure->Flip();
}

// ---- Maps ---------------------------------------------------------------------------

void CAlignmentThread::BlurWeightmap()
{
    // Reads the source and writes the target; the fixed 2, 2 pair is the same one BlurMask passes.
    m_iResult = MP_calcPixelHDRlinBlurHorVer(m_iWidth, m_iHeight, m_pusSource, m_pusTarget, 2, 2, m_pParams);
}

void CAlignmentThread::BlurMask()
{
    // Source and destination are the same mask, so the blur writes over its own input.
    MP_BlurSignedShortBuffer(m_iWidth, m_iHeight, m_psMask, m_psMask, 2, 2, m_pParams);
}

// ---- Bands of a merge ---------------------------------------------------------------

void CAlignmentThread::Fusion()
{
    // Works only on the rows from m_iLineStart to m_iLineEnd of the shared merge data, so one
    // merge can be split into bands run as separate jobs. The band edges come from the caller, as
    // they do for the three band jobs below.
    MP_UI_calcHDRfusion(m_pHDRData, m_iLineStart, m_iLineEnd);
}

void CAlignmentThread::NormalizeWeightmaps()
{
    MP_UI_normalizeWeightmaps(m_pHDRData, m_iLineStart, m_iLineEnd, m_iInvert);
}

void CAlignmentThread::LuminanceMap()
{
    MP_UI_calcHDRLuminanceMap(m_pHDRData, m_iLineStart, m_iLineEnd);
}

void CAlignmentThread::DepthMap()
{
    MP_UI_calcDepthMapFusion(m_pHDRData, m_iLineStart, m_iLineEnd, m_iInvert);
}

// ---- Data files ---------------------------------------------------------------------

namespace {

// The picture's transformed form written from a copy, so that the picture in
// memory stays as it is and every save stores the same bytes. Only without
// memory for the copy is the picture transformed in place and back (one
// generation of the transform's loss). True on failure.
bool savePictureTransformed(uint16_t *picture, int width, int height, int saveMode, const QString &path)
{
    // Size of the whole picture. For example, 4000×3000 at 6 bytes per pixel is 72,000,000 bytes,
    // and the copy needs as much again.
    const size_t bytes = CModelMemory::PixelBytes(width, height, RGB16_BYTES);
    auto *copy = static_cast<uint16_t *>(CModelMemory::Allocate(bytes));
    // With a copy, a failed transform or a failed write is returned, and the copy is released in
    // both cases.
    if (copy) {
        std::memcpy(copy, picture, bytes);
        bool bFailed = MP_UI_ConvertToCompress(copy, width, height, saveMode) != 0;
        if (!bFailed)
            bFailed = CExposureSeries::SaveDataBuffer(reinterpret_cast<const char *>(copy),
                                                      static_cast<qsizetype>(bytes), path);
        CModelMemory::Release(copy);
        return bFailed;
    }
    // A transform that could not run must not be stored as if it had.
    if (MP_UI_ConvertToCompress(picture, width, height, saveMode) != 0)
        return true;
    const bool bFailed =
        CExposureSeries::SaveDataBuffer(reinterpret_cast<const char *>(picture), static_cast<qsizetype>(bytes), path);
    // Turned back even after a failed write, so the picture in memory returns to its untransformed
    // form.
    MP_UI_ConvertFromCompress(picture, width, height, saveMode);
    return bFailed;
}

} // namespace

void CAlignmentThread::SaveData()
{
    CExposure *e = m_pExposure;
    if (!e)
        return;
    const int w = e->m_iWidth;
    const int h = e->m_iHeight;
    // A synthetic picture writes no picture file, but its weight map is still saved below.
    if (!e->m_bSynthetic) {
        // A missing buffer counts as failure. With compression on, the picture is transformed with
        // the document's save mode; otherwise its raw bytes are written.
        const bool bFailed =
            !e->m_pusBuffer
            || (compressionOn()
                    ? savePictureTransformed(e->m_pusBuffer, w, h, IDocumentHooks::Current().GetSaveMode(),
                                             m_strPictureFile)
                    : CExposureSeries::SaveDataBuffer(reinterpret_cast<const char *>(e->m_pusBuffer),
                                                      static_cast<qsizetype>(CModelMemory::PixelBytes(w, h, RGB16_BYTES)),
                                                      m_strPictureFile));
        // Failures are ORed in, so a success never clears an earlier nonzero result, and either
        // file failing sets bit 0.
        m_iResult |= bFailed ? 1 : 0;
    }
    // Saved whatever happened to the picture; a missing map also counts as failure.
    const bool bMapFailed = !e->m_psManualWeightMap
                            || CExposureSeries::SaveDataBuffer(
                                reinterpret_cast<const char *>(e->m_psManualWeightMap),
                                static_cast<qsizetype>(CModelMemory::PixelBytes(w, h, MAP_BYTES)), m_strWeightMapFile);
    m_iResult |= bMapFailed ? 1 : 0;
}

void CAlignmentThread::LoadData()
{
    CExposure *e = m_pExposure;
    if (!e)
        return;
    const int w = e->m_iWidth;
    const int h = e->m_iHeight;
    // Starts true, so a synthetic picture, which reads no picture file, is judged by its weight
    // map alone.
    bool bRead = true;
    // A synthetic picture has no picture file: the series rebuilds it.
    if (!e->m_bSynthetic) {
        bRead = e->m_pusBuffer
                && CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(e->m_pusBuffer),
                                                   static_cast<qsizetype>(CModelMemory::PixelBytes(w, h, RGB16_BYTES)),
                                                   m_strPictureFile);
        // The transform is undone whenever the buffer exists and compression is on, even after a
        // failed read. It uses the document's current save mode, which must match the mode at save
        // time; a failed undo marks the load as failed.
        if (e->m_pusBuffer && compressionOn()
            && MP_UI_ConvertFromCompress(e->m_pusBuffer, w, h, IDocumentHooks::Current().GetSaveMode()) != 0)
            bRead = false;
    }
    const bool bMapRead = e->m_psManualWeightMap
                          && CExposureSeries::LoadDataBuffer(
                              reinterpret_cast<char *>(e->m_psManualWeightMap),
                              static_cast<qsizetype>(CModelMemory::PixelBytes(w, h, MAP_BYTES)), m_strWeightMapFile);
    // Unlike the OR in SaveData, a failed load sets the result to exactly 1; a full success leaves
    // the result unchanged.
    if (!bRead || !bMapRead)
        m_iResult = 1;
}

// ---- Scheduler ----------------------------------------------------------------------

CAlignmentScheduler::CAlignmentScheduler(int /*threadEstimate*/)
    : m_iMaxThreads(MP_UI_GetUseMultithreadingMode() == 0 ? 1 : MAX_WAVE)
{
}

// Process waits for every started thread before it returns, so once it has returned the jobs can
// be deleted here.
CAlignmentScheduler::~CAlignmentScheduler()
{
    DestroyThreads();
}

// Only logs the number it is given. The wave limit comes from the constructor: 1 when the engine's
// multithreading mode is 0, otherwise MAX_WAVE.
void CAlignmentScheduler::ReportThreads(int threadEstimate)
{
    PL_Log("Using up to %d threads at 32BIT", threadEstimate);
}

// The scheduler owns the new job and deletes it in DestroyThreads. The caller fills in the job's
// inputs through the returned pointer before Process starts it.
CAlignmentThread *CAlignmentScheduler::Enqueue(EAlignmentType type)
{
    auto *job = new CAlignmentThread();
    job->m_eType = type;
    m_vThreads.append(job);
    return job;
}

// Runs the queue in waves. Each round starts up to m_iMaxThreads startable jobs in list order and
// waits for every running one, repeating until all jobs have finished or been given up; an empty
// queue returns at once.
void CAlignmentScheduler::Process()
{
    while (!AllFinished()) {
        int started = 0;
        for (CAlignmentThread *job : m_vThreads) {
            if (!job->Startable())
                continue;
            job->StartJob();
            // A failed start still counts toward the wave. With a limit of 4 and one failed start,
            // only 3 jobs run that round, and the failed job is retried in a later round.
            if (++started >= m_iMaxThreads)
                break;
        }
        for (CAlignmentThread *job : m_vThreads)
            if (job->isRunning())
                job->wait();
    }
    // The jobs' results are read from here on.
    for (const CAlignmentThread *job : m_vThreads)
        job->AcquireEnd();
}

// An empty list counts as all finished.
bool CAlignmentScheduler::AllFinished() const
{
    for (const CAlignmentThread *job : m_vThreads)
        if (!job->Done())
            return false;
    return true;
}

void CAlignmentScheduler::DestroyThreads()
{
    // The list is emptied after deleting, so a second call, such as from the destructor after an
    // explicit call, deletes nothing again.
    qDeleteAll(m_vThreads);
    m_vThreads.clear();
}

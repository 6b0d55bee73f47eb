#pragma once
// Worker jobs of the series: per-picture and per-band work (alignment
// searches, de-ghosting, exposure optimisation, preview rebuilds, geometry,
// the project data files, the bands of the fusion and of the heat map), each
// on a thread of its own. A caller builds a CAlignmentScheduler, creates jobs
// with Enqueue and fills their members, calls Process (which blocks until
// every job has finished), reads the results and lets the scheduler go.
//
// Jobs call only engine functions that allocate their own working memory;
// they never use the task pool, the dispatcher or the engine's shared
// scratch buffer, so the jobs of one wave may run side by side. Each job
// writes only its own picture, band or members; everything it points to
// belongs to the caller and must outlive Process.

#include "model/publishedthread.h"
#include <QString>
#include <QThread>
#include <QVector>

#include <cstdint>
#include <functional>

class CExposure;
struct MP_Params;
struct MP_HDR_DATA;

enum EAlignmentType
{
    eAT_NONE = 0,
    eAT_ALIGN_SCROLL = 1,
    eAT_ALIGN_DETAIL = 2,
    eAT_ALIGN_MICRODETAIL = 3,
    eAT_RESIZE = 4,
    eAT_PREVIEW = 5,
    eAT_BLUR_WEIGHTMAP = 6,
    eAT_FUSION = 7,
    eAT_NORMALIZE_WEIGHTMAPS = 8,
    eAT_BLUR_MASK = 9,
    eAT_DEGHOST = 10,
    eAT_OPTIMIZE_EXPOSE = 11,
    eAT_BRUSH_SMOOTH = 12,
    eAT_BRUSH_PAINT = 13,
    eAT_PREVIEW_WEIGHTMAP = 14,
    eAT_SAVE_DATA = 15,
    eAT_LOAD_DATA = 16,
    eAT_PREVIEW_LOADED = 17,
    eAT_ROTATE_LEFT = 18,
    eAT_ROTATE_RIGHT = 19,
    eAT_MIRROR = 20,
    eAT_FLIP = 21,
    eAT_LUMINANCE_MAP = 22,
    eAT_ALIGN_ROTATE = 23,
    eAT_ALIGN_ZOOM = 24,
    eAT_DEPTHMAP = 25,
    eAT_KIND_COUNT = 26
};

class CAlignmentThread : public CPublishedThread
{
public:
    CAlignmentThread();
    ~CAlignmentThread() override;

    // How often Process tries to start a job whose thread cannot be created
    // before it gives the job up with the result -1.
    static constexpr int MAX_START_ATTEMPTS = 3;

    // Test seam: called in the job's thread before its work, with the job.
    // Set it while no job runs.
    using RunObserver = std::function<void(const CAlignmentThread &)>;
    static void SetRunObserver(RunObserver observer);

    // Neither started nor given up: the scheduler may start it.
    bool Startable() const;
    // Finished, or given up after its thread could not be started.
    bool Done() const;
    // Starts the thread; a failed start counts an attempt and, at the last,
    // gives the job up.
    void StartJob();

    EAlignmentType m_eType = eAT_NONE;
    int m_iResult = 0;
    CExposure *m_pExposure = nullptr;
    uint16_t *m_pusSource = nullptr;
    uint16_t *m_pusTarget = nullptr;
    uint16_t *m_pusPreviewSource = nullptr;
    uint16_t *m_pusPreviewTarget = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iPreviewWidth = 0;
    int m_iPreviewHeight = 0;
    float m_fAccuracy = 0.0f;
    float m_fRadius = 0.0f;
    int m_iCellSize = 0;
    float m_fSearchFactor = 0.0f;
    float m_fCongruenceBefore = 0.0f;
    float m_fCongruenceAfter = 1.0f;
    int m_iLeft = 0;
    int m_iTop = 0;
    int m_iRight = 0;
    int m_iBottom = 0;
    uint8_t *m_pucReference = nullptr;
    int m_iIndex = -1;
    MP_Params *m_pParams = nullptr;
    MP_HDR_DATA *m_pHDRData = nullptr;
    int m_iLineStart = 0;
    int m_iLineEnd = 0;
    int16_t *m_psMask = nullptr;
    int16_t *m_psPreviewMask = nullptr;
    float m_fStrength = 0.5f;
    float m_fLuminance = 0.5f;
    float m_fTargetLuminance = 0.5f;
    float m_fBrushRadius = 1.0f;
    float m_fBrushX = 0.0f;
    float m_fBrushY = 0.0f;
    QString m_strPictureFile;
    QString m_strWeightMapFile;
    float m_fBrushStrength = 0.0f;
    int m_iInvert = 0;
    uint8_t *m_pucScratch = nullptr;
    int m_iInterpolation = 0;
    int m_iPass = 0;

protected:
    void run() override;

private:
    using Work = void (CAlignmentThread::*)();
    // The work of each kind, indexed by its value.
    static const Work s_Work[eAT_KIND_COUNT];

    void AlignScroll();
    void AlignDetail();
    void AlignMicroDetail();
    void AlignRotate();
    void AlignZoom();
    void ResizePicture();
    void RebuildPreview();
    void RebuildPreviewWeightmap();
    void BlurWeightmap();
    void Fusion();
    void NormalizeWeightmaps();
    void BlurMask();
    void DeGhost();
    void OptimizeExpose();
    void BrushSmooth();
    void BrushPaint();
    void SaveData();
    void LoadData();
    void RotateLeft();
    void RotateRight();
    void Mirror();
    void Flip();
    void LuminanceMap();
    void DepthMap();

    // The crop rectangle of a search: the whole picture until it succeeds.
    void ResetCropRectangle();
    // Calls stroke at the brush centre and, in panorama painter mode, one
    // picture width to the left and to the right.
    void RepeatAcrossPanorama(const std::function<void(float x)> &stroke) const;

    int m_iStartAttempts = 0;
    bool m_bGivenUp = false;
};

class CAlignmentScheduler
{
public:
    // Waves of up to 32 jobs, or one job at a time while the engine's
    // multithreading mode is off. threadEstimate is the callers' estimate of
    // what fits into memory; the limit does not depend on it.
    explicit CAlignmentScheduler(int threadEstimate);
    ~CAlignmentScheduler();
    CAlignmentScheduler(const CAlignmentScheduler &) = delete;
    CAlignmentScheduler &operator=(const CAlignmentScheduler &) = delete;

    static constexpr int MAX_WAVE = 32;

    // "Using up to N threads at 32BIT", the line callers print before a wave.
    static void ReportThreads(int threadEstimate);

    // A new job of the kind with default members, appended; it starts with
    // the next Process.
    CAlignmentThread *Enqueue(EAlignmentType type);
    // Starts the jobs that have not run yet, in list order and in waves, and
    // returns when all have finished.
    void Process();
    bool AllFinished() const;
    void DestroyThreads();

    int m_iMaxThreads;
    QVector<CAlignmentThread *> m_vThreads;
};

// Alignment of the series' pictures with the master, their congruence with
// the series, de-ghosting weights, the exposure-latitude optimisation and the
// loading parameters that switch them.

#include "model/exposureseries.h"

#include "model/alignmentthreads.h"
#include "model/importsettings.h"
#include "model/modelmemory.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/align.h"
#include "engine/analysis/deghost.h"
#include "engine/analysis/mtb.h"
#include "engine/imaging/stats.h"

#include "platform/log.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The translation context of this file's texts, the same one the QT_TRANSLATE_NOOP tables below
// name.
constexpr const char *kContext = "CExposureSeries";
// A separator line written to the log before each alignment and latitude run.
constexpr const char *kUnderscores = "_____________________________________________________________";
// The progress-report categories of the alignment, the latitude optimisation and the de-ghosting.
constexpr unsigned kAlignCategory = 6;
constexpr unsigned kLatitudeCategory = 7;
constexpr unsigned kDeGhostCategory = 8;
// The scratch table lends one buffer per job of a wave.
constexpr int kMaxScratch = 32;
// An automatic crop keeps at least this many pixels per side.
constexpr int kMinCropSide = 500;
// Each growth step widens a short side by up to two pixels, so 1000 steps add at most 2000.
constexpr int kMaxCropGrowth = 1000;

// Texts held in tables. A literal text names its context where it is used
// wherever lupdate would take another class for it.
QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

void openProgress(unsigned category, const char *title)
{
    CProgressReport::OpenCategory(category, false);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", title));
}

// The last picture in series order with its master flag set.
CExposure *flaggedMaster(const QVector<CExposure *> &exposures)
{
    CExposure *master = nullptr;
    for (CExposure *exposure : exposures)
        if (exposure->m_bMaster)
            master = exposure;
    return master;
}

// One byte per pixel; callers check for null before use.
uint8_t *allocateBytes(int width, int height)
{
    return CModelMemory::AllocatePixels<uint8_t>(width, height, 1);
}

// ---- One alignment call ----------------------------------------------------------------

struct SCropRectangle
{
    // right and bottom are exclusive, as Resize takes them.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The five searches in their order of running.
enum ESearch
{
    // The values index kSearches, SArguments::bSearch and the per-search arrays of
    // CSeriesAlignment, so kSearches must list its entries in this order.
    eRotate,
    eShift,
    eZoom,
    eDetail,
    eMicro,
    eSearchCount
};

struct SSearchKind
{
    // The job type handed to the scheduler, the progress heading, and the printf format of the
    // timing log, which receives milliseconds as a double.
    EAlignmentType type;
    const char *heading;
    const char *timing;
};

const SSearchKind kSearches[eSearchCount] = {
    {eAT_ALIGN_ROTATE, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Rotate-Bildausrichtung"),
     "%11.4f ms AlignRotate Gesamt"},
    {eAT_ALIGN_SCROLL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Verschiebungs-Bildausrichtung"),
     "%11.4f ms AlignScroll Gesamt"},
    {eAT_ALIGN_ZOOM, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Zoom-Bildausrichtung"),
     "%11.4f ms AlignZoom Gesamt"},
    {eAT_ALIGN_DETAIL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Detail-Bildausrichtung"),
     "%11.4f ms AlignDetail Gesamt"},
    {eAT_ALIGN_MICRODETAIL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Mikrodetail-Bildausrichtung"),
     "%11.4f ms AlignMikro Gesamt"},
};

struct SResultText
{
    int code;
    const char *text;
    unsigned level;
};

// Maps a job's m_iResult to its progress text and level; a code not listed posts nothing.
const SResultText kResultTexts[] = {
    {0, QT_TRANSLATE_NOOP("CExposureSeries", "wurde erfolgreich ausgerichtet"), 0},
    {-5, QT_TRANSLATE_NOOP("CExposureSeries", "erreichte keine Verbesserung"), 1},
    {-4, QT_TRANSLATE_NOOP("CExposureSeries", "benötigt keine Ausrichtung"), 1},
    {-3, QT_TRANSLATE_NOOP("CExposureSeries", "enthält zu wenig Information"), 1},
    {-2, QT_TRANSLATE_NOOP("CExposureSeries", "enthält einen Leerzeiger"), 2},
    {-1, QT_TRANSLATE_NOOP("CExposureSeries", "nicht genug freier Speicher verfügbar"), 2},
};

// Carries one Align call through its passes. The master is temporarily re-exposed and a one-byte
// reference bitmap is made from it each pass. Every enabled search then runs as scheduler jobs
// over the pictures to align, and the crop is narrowed and applied. Finish undoes the re-exposures
// and rebuilds the previews. The destructor releases what an early return in Run leaves.
class CSeriesAlignment
{
public:
    struct SArguments
    {
        // Mesh searches (detail and micro-detail) run only from this pass number on.
        int detailFromPass;
        bool bSearch[eSearchCount];
        float radius;
        float accuracy;
        bool bAutoCrop;
        int interpolation;
        bool bMultiPass;
        // Null aligns every picture but the master and the synthetic ones.
        CExposure *only;
    };

    CSeriesAlignment(CExposureSeries &series, const SArguments &args) : m_Series(series), m_Args(args) {}
    ~CSeriesAlignment()
    {
        for (uint8_t *&scratch : m_vecScratch)
            CModelMemory::Release(scratch);
        CModelMemory::Release(m_pucReference);
        CModelMemory::Release(m_pucSmoothing);
    }

    void Run();

private:
    // Master and synthetic pictures are never moved; with only set, just that one picture is.
    bool ToAlign(const CExposure *exposure) const
    {
        return !exposure->m_bMaster && !exposure->m_bSynthetic && (!m_Args.only || exposure == m_Args.only);
    }
    int Count() const { return m_Series.GetCount(); }
    void Post(const QString &text, unsigned level) const
    {
        // Posted with the progress reached so far.
        CProgressReport::AddMessage(kAlignCategory, text, level, m_fProgress);
    }
    void PostAbout(const CExposure *exposure, const char *text, unsigned level) const
    {
        Post(exposure->m_strFileName + QStringLiteral(" ") + tr(text), level);
    }
    void ReExposeDarkAndBright();
    void AllocateScratch();
    bool NextPass(int searchCount);
    void RunPass();
    float RunSearch(ESearch search);
    void Crop();
    void Finish(bool bAnySearch);

    CExposureSeries &m_Series;
    SArguments m_Args;
    int m_iWidth = 0;
    int m_iHeight = 0;
    CExposure *m_pMaster = nullptr;
    float m_fMasterLuminance = 0.0f;
    uint8_t *m_pucReference = nullptr;
    uint8_t *m_pucSmoothing = nullptr;
    std::vector<uint8_t *> m_vecScratch;
    // Per series index: the factor a dark or bright picture was re-exposed to, or -1 when it was
    // not, so Finish can undo it.
    std::vector<float> m_vecFactor;
    // Per series index: 1 once a picture is left out of further searches and passes.
    std::vector<int> m_vecSkip;
    // Per series index: 1 when some search improved the picture in the current pass.
    std::vector<int> m_vecChanged;
    int m_iToAlign = 0;
    int m_iPass = 0;
    int m_iMaxPasses = 1;
    int m_iMinPasses = 1;
    float m_fImprovement[eSearchCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // The sum of every pass's improvements, logged at the end.
    float m_fOverall = 0.0f;
    // Where the areas that the global searches report in one pass overlap.
    SCropRectangle m_Crop;
    // A mesh search whose last run improved no picture is not run again.
    bool m_bStalled[eSearchCount] = {};
    float m_fProgress = 0.0f;
    float m_fSearchProgressStep = 0.0f;
    float m_fCropProgressStep = 0.0f;
};

// The master is re-exposed before any reference bitmap is made from it, and every way out after
// that re-exposure undoes it.
void CSeriesAlignment::Run()
{
    const double start = MP_UI_GetActualTime();
    openProgress(kAlignCategory, "Bildausrichtung");
    MP_UI_SetAlignQualityValues(static_cast<unsigned>(IImportSettings::Current().GetAlignQualityByCheckdState()));
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_CalcZoomTable(m_Args.interpolation);
    m_iWidth = m_Series.m_iWidth;
    m_iHeight = m_Series.m_iHeight;
    MP_C1C9_CLEAR();
    m_pMaster = flaggedMaster(m_Series.m_vecExposures);
    PL_Log("%s", kUnderscores);
    PL_Log("Alignment -> Radius: %g Quality: %g", static_cast<double>(m_Args.radius),
           static_cast<double>(m_Args.accuracy));
    Post(QCoreApplication::translate("CExposureSeries", "Berechne Bildausrichtung"), 0);

    const int searchCount = static_cast<int>(std::count(std::begin(m_Args.bSearch), std::end(m_Args.bSearch), true));
    // The searches share 0.85 of the progress when a shift search runs, else 0.95, and each pass
    // takes its part. For example, three searches with shift over two passes advance 0.85 / 3 / 2,
    // about 0.142, per search. The crops share 0.1.
    const float searchStep = (m_Args.bSearch[eShift] ? 0.85f : 0.95f) / static_cast<float>(std::max(searchCount, 1));
    MP_ClearBuffer();
    // Without a master that has a full-size buffer, only the kernel output is switched back on and
    // nothing is changed.
    if (!m_pMaster || !m_pMaster->m_pusBuffer) {
        MP_UI_SetShowExexcuteKernelOutput(1);
        return;
    }

    Post(QCoreApplication::translate("CExposureSeries", "Masterbild wird temporär umbelichtet"), 0);
    // The master goes from 0.5 to 1 - L, L being its average luminance, and later back the reverse
    // way: L = 0.3 re-exposes it from 0.5 to 0.7.
    m_fMasterLuminance = MP_UI_GetAverageLuminance(m_pMaster->m_pusBuffer, static_cast<float>(m_iWidth),
                                                   static_cast<float>(m_iHeight));
    CExposureSeries::ReExposeFull(m_pMaster->m_pusBuffer, m_iWidth, m_iHeight, 0.5f, 1.0f - m_fMasterLuminance);

    m_pucReference = allocateBytes(m_iWidth, m_iHeight);
    m_pucSmoothing = allocateBytes(m_iWidth, m_iHeight);
    // Without the smoothing scratch the reference bitmap would have no
    // content: end as without the bitmap.
    if (!m_pucReference || !m_pucSmoothing) {
        CExposureSeries::ReExposeFull(m_pMaster->m_pusBuffer, m_iWidth, m_iHeight, 1.0f - m_fMasterLuminance,
                                      0.5f);
        MP_UI_SetShowExexcuteKernelOutput(1);
        return;
    }

    // Counted once: every search's average improvement divides by it, skipped pictures included.
    m_iToAlign = static_cast<int>(std::count_if(m_Series.m_vecExposures.cbegin(), m_Series.m_vecExposures.cend(),
                                                [this](const CExposure *e) { return ToAlign(e); }));
    PL_Log("%d Pictures found for alignment", m_iToAlign);
    const bool bAnySearch = searchCount > 0 && m_iToAlign > 0;
    m_vecFactor.assign(static_cast<size_t>(Count()), -1.0f);
    m_vecSkip.assign(static_cast<size_t>(Count()), 0);
    m_vecChanged.assign(static_cast<size_t>(Count()), 0);
    // Only when some search will run; Finish undoes these under the same condition.
    if (bAnySearch)
        ReExposeDarkAndBright();

    MP_UI_SetAlignMultiPassMode(m_Args.bMultiPass ? 1 : 0);
    const bool bMulti = MP_UI_GetAlignMultiPassMode() != 0;
    // Multi-pass mode runs at least two passes and up to the engine's pass limit, never fewer than
    // two; otherwise a single pass runs.
    m_iMaxPasses = bMulti ? std::max(MP_align_mulitpass_maxpasses, 2) : 1;
    m_iMinPasses = bMulti ? 2 : 1;
    AllocateScratch();
    m_fSearchProgressStep = searchStep / static_cast<float>(m_iMaxPasses);
    m_fCropProgressStep = 0.1f / static_cast<float>(m_iMaxPasses);

    while (NextPass(searchCount))
        RunPass();
    PL_Log("Overall Improvement: %7.5f", static_cast<double>(m_fOverall));
    Finish(bAnySearch);
    PL_Log("%11.4f ms Alignment Full", MP_UI_GetActualTime() - start);
}

// A picture to align counts as dark or bright when its average luminance L is at most 0.02 or at
// least 0.98. It is then re-exposed from 0.5 to (1 - L)^2: L = 0.99 gives 0.0001, L = 0.01 gives
// 0.9801. The factor is kept for Finish.
void CSeriesAlignment::ReExposeDarkAndBright()
{
    const double start = MP_UI_GetActualTime();
    for (int i = 0; i < Count(); ++i) {
        CExposure *exposure = m_Series.m_vecExposures[i];
        if (!ToAlign(exposure) || !exposure->m_pusBuffer)
            continue;
        const float l = MP_UI_GetAverageLuminance(exposure->m_pusBuffer, static_cast<float>(m_iWidth),
                                                  static_cast<float>(m_iHeight));
        if (l > 0.02f && l < 0.98f)
            continue;
        const float factor = (1.0f - l) * (1.0f - l);
        m_vecFactor[static_cast<size_t>(i)] = factor;
        PostAbout(exposure, "wird temporär umbelichtet", 0);
        PL_Log("Umbelichtung von %g auf %g", static_cast<double>(l), static_cast<double>(factor));
        CExposureSeries::ReExposeFull(exposure->m_pusBuffer, m_iWidth, m_iHeight, 0.5f, factor);
    }
    PL_Log("%11.4f ms Umbelichtung", MP_UI_GetActualTime() - start);
}

// The count ignores only, so aligning one picture still allocates for every loaded non-master
// picture: up to kMaxScratch buffers of eight bytes per pixel.
void CSeriesAlignment::AllocateScratch()
{
    const int count = static_cast<int>(std::count_if(m_Series.m_vecExposures.cbegin(),
                                                     m_Series.m_vecExposures.cend(), [](const CExposure *e) {
                                                         return !e->m_bMaster && !e->m_bSynthetic;
                                                     }));
    // A failed entry stays null: a search given none allocates its own.
    for (int i = 0; i < std::min(count, kMaxScratch); ++i)
        m_vecScratch.push_back(CModelMemory::AllocatePixels<uint8_t>(m_iWidth, m_iHeight, 8));
}

// The first m_iMinPasses passes always run. Later ones run only below m_iMaxPasses and while the
// last pass's improvements add up to more than the engine's minimum. The argument is not used.
bool CSeriesAlignment::NextPass(int)
{
    if (m_iPass >= m_iMinPasses) {
        if (m_iPass >= m_iMaxPasses)
            return false;
        float sum = 0.0f;
        for (float improvement : m_fImprovement)
            sum += improvement;
        // Not a number (searches without pictures) is not above it either.
        if (!(sum > MP_align_multipass_minimumimprove))
            return false;
    }
    ++m_iPass;
    return true;
}

void CSeriesAlignment::RunPass()
{
    // The reference is made from the master anew each pass, since a crop in the previous pass
    // changes the sizes.
    MP_convertToMTB(m_pMaster->m_pusBuffer, m_pucReference, m_iWidth, m_iHeight, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, m_iWidth, m_iHeight, m_pucReference, m_pucSmoothing);
    // Each pass starts with no picture marked changed and the crop set to the whole picture.
    std::fill(m_vecChanged.begin(), m_vecChanged.end(), 0);
    m_Crop = {0, 0, m_iWidth, m_iHeight};

    for (int s = 0; s < eSearchCount; ++s) {
        const auto search = static_cast<ESearch>(s);
        const bool bMesh = search == eDetail || search == eMicro;
        // A disabled search counts 0 improvement. A mesh search also waits for detailFromPass and
        // stops once stalled.
        const bool bRuns = m_Args.bSearch[s] && (!bMesh || (!m_bStalled[s] && m_iPass >= m_Args.detailFromPass));
        m_fImprovement[s] = bRuns ? RunSearch(search) : 0.0f;
    }
    // In this engine mode, a picture that no search improved in a pass is left out of later
    // passes.
    if (MP_align_skip_on_no_change == 1)
        for (size_t i = 0; i < m_vecChanged.size(); ++i)
            if (!m_vecChanged[i])
                m_vecSkip[i] = 1;
    // Only when the global searches left a smaller area.
    if (m_Args.bAutoCrop
        && (m_Crop.left > 0 || m_Crop.top > 0 || m_Crop.right < m_iWidth || m_Crop.bottom < m_iHeight))
        Crop();
    PL_Log("Alignment Pass %d - avg.Improvement S:%6.4f R:%6.4f Z:%6.4f D:%6.4f M:%6.4f", m_iPass,
           static_cast<double>(m_fImprovement[eShift]), static_cast<double>(m_fImprovement[eRotate]),
           static_cast<double>(m_fImprovement[eZoom]), static_cast<double>(m_fImprovement[eDetail]),
           static_cast<double>(m_fImprovement[eMicro]));
    for (float improvement : m_fImprovement)
        m_fOverall += improvement;
}

// Queues one job per picture to align that is not skipped, runs them, then reads each result.
// Success adds the congruence gain and marks the picture changed. Code -3, and -4 for mesh
// searches, skips the picture from then on. Global searches narrow the crop. Returns the gain
// averaged over every picture to align.
float CSeriesAlignment::RunSearch(ESearch search)
{
    const double start = MP_UI_GetActualTime();
    const SSearchKind &kind = kSearches[search];
    const bool bMesh = search == eDetail || search == eMicro;
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(m_iWidth, m_iHeight, 6);
    CAlignmentScheduler scheduler(threads);
    Post(tr(kind.heading), 0);
    int j = 0;
    for (int i = 0; i < Count(); ++i) {
        CExposure *exposure = m_Series.m_vecExposures[i];
        if (!ToAlign(exposure) || m_vecSkip[static_cast<size_t>(i)])
            continue;
        CAlignmentThread *job = scheduler.Enqueue(kind.type);
        job->m_pExposure = exposure;
        job->m_pusSource = m_pMaster->m_pusBuffer;
        job->m_pusTarget = exposure->m_pusBuffer;
        job->m_iWidth = m_iWidth;
        job->m_iHeight = m_iHeight;
        job->m_pucReference = m_pucReference;
        job->m_iIndex = i;
        job->m_iInterpolation = m_Args.interpolation;
        job->m_iPass = m_iPass;
        // Scratch buffers are lent round-robin in job order; with none allocated the job gets
        // null.
        job->m_pucScratch = m_vecScratch.empty() ? nullptr : m_vecScratch[static_cast<size_t>(j) % m_vecScratch.size()];
        // The micro-detail search keeps the job's own accuracy and radius.
        if (search != eMicro) {
            job->m_fAccuracy = m_Args.accuracy;
            job->m_fRadius = m_Args.radius;
        }
        if (search == eRotate || search == eZoom || search == eDetail)
            job->m_fSearchFactor = 0.9f;
        if (search == eDetail)
            job->m_iCellSize = 64;
        ++j;
    }
    CAlignmentScheduler::ReportThreads(threads);
    scheduler.Process();
    // Marked stalled before the results are read; any successful job clears the mark again.
    if (bMesh)
        m_bStalled[search] = true;

    // With four pictures to align, gains of 0.02 and 0.04 from two successful jobs give 0.06 / 4 =
    // 0.015.
    float sum = 0.0f;
    for (const CAlignmentThread *job : scheduler.m_vThreads) {
        const int code = job->m_iResult;
        PL_Log("%d to Master - from %g to %g - Error:%d", job->m_iIndex, static_cast<double>(job->m_fCongruenceBefore),
               static_cast<double>(job->m_fCongruenceAfter), code);
        for (const SResultText &result : kResultTexts)
            if (result.code == code)
                PostAbout(job->m_pExposure, result.text, result.level);
        const auto index = static_cast<size_t>(job->m_iIndex);
        if (code == 0) {
            sum += job->m_fCongruenceAfter - job->m_fCongruenceBefore;
            m_vecChanged[index] = 1;
            if (bMesh)
                m_bStalled[search] = false;
        }
        if (code == -3 || (bMesh && code == -4))
            m_vecSkip[index] = 1;
        // Only the global searches bound the crop, which shrinks to where every reported area
        // overlaps.
        if (!bMesh) {
            m_Crop.left = std::max(m_Crop.left, job->m_iLeft);
            m_Crop.top = std::max(m_Crop.top, job->m_iTop);
            m_Crop.right = std::min(m_Crop.right, job->m_iRight);
            m_Crop.bottom = std::min(m_Crop.bottom, job->m_iBottom);
        }
    }
    m_fProgress += m_fSearchProgressStep;
    CProgressReport::AddMessage(kAlignCategory, m_fProgress);
    PL_Log(kind.timing, MP_UI_GetActualTime() - start);
    // Without pictures to align the average is not a number, which stops
    // the passes at their minimum.
    return m_iToAlign > 0 ? sum / static_cast<float>(m_iToAlign) : std::numeric_limits<float>::quiet_NaN();
}

// Grows the planned crop to at least 500 pixels each way, crops the whole series to it, and takes
// the new sizes and master from the series.
void CSeriesAlignment::Crop()
{
    const double start = MP_UI_GetActualTime();
    Post(QCoreApplication::translate("CExposureSeries", "Unnötige Bereiche werden entfernt"), 0);
    SCropRectangle &c = m_Crop;
    PL_Log("Cropping Images");
    PL_Log("Old size: %d,%d", m_iWidth, m_iHeight);
    PL_Log("Planned Size: %d,%d,%d,%d", c.left, c.top, c.right, c.bottom);
    const int count = CExposureSeries::GrowAlignmentCrop(c.left, c.top, c.right, c.bottom, m_iWidth, m_iHeight);
    PL_Log("Count: %d Cropped Size: %d,%d,%d,%d", count, c.left, c.top, c.right, c.bottom);
    m_Series.Resize(c.left, c.top, c.right, c.bottom);
    m_iWidth = m_Series.m_iWidth;
    m_iHeight = m_Series.m_iHeight;
    m_pMaster = flaggedMaster(m_Series.m_vecExposures);
    PL_Log("New size: %d,%d", m_iWidth, m_iHeight);
    m_fProgress += m_fCropProgressStep;
    CProgressReport::AddMessage(kAlignCategory, m_fProgress);
    PL_Log("%11.4f ms Alignment Rescale", MP_UI_GetActualTime() - start);
}

// The scratch is freed first. The dark and bright pictures are then re-exposed from their factor
// back to 0.5 and the master from 1 - L to 0.5, at the sizes after any crop. The previews are
// rebuilt from the full-size pictures last.
void CSeriesAlignment::Finish(bool bAnySearch)
{
    const double start = MP_UI_GetActualTime();
    for (uint8_t *&scratch : m_vecScratch)
        CModelMemory::Release(scratch);
    m_vecScratch.clear();
    if (bAnySearch)
        for (int i = 0; i < Count(); ++i) {
            const float factor = m_vecFactor[static_cast<size_t>(i)];
            CExposure *exposure = m_Series.m_vecExposures[i];
            if (factor >= 0.0f && exposure->m_pusBuffer)
                CExposureSeries::ReExposeFull(exposure->m_pusBuffer, m_iWidth, m_iHeight, factor, 0.5f);
        }
    m_pMaster = flaggedMaster(m_Series.m_vecExposures);
    if (m_pMaster && m_pMaster->m_pusBuffer) {
        Post(QCoreApplication::translate("CExposureSeries", "Masterbild wird wieder hergestellt"), 0);
        CExposureSeries::ReExposeFull(m_pMaster->m_pusBuffer, m_iWidth, m_iHeight, 1.0f - m_fMasterLuminance, 0.5f);
    }
    PL_Log("%11.4f ms Zurückbelichtung", MP_UI_GetActualTime() - start);
    Post(QCoreApplication::translate("CExposureSeries", "Erstelle Preview Belichtungsreihe"), 0);
    m_Series.RebuildPreviews();
    CModelMemory::Release(m_pucReference);
    CModelMemory::Release(m_pucSmoothing);
    CProgressReport::AddMessage(kAlignCategory, 1.0f);
    MP_C1C9_PRINT();
    MP_UI_SetShowExexcuteKernelOutput(1);
}

// The capture-time factor of a picture taken at g seconds: 1 within the
// series' time span, falling to 0 twenty minutes outside it.
float timeFactor(int g, const QVector<CExposure *> &exposures)
{
    // A negative time, or a series of at most two pictures, gives 1. Pictures with a negative time
    // do not set the span.
    if (g < 0 || exposures.size() <= 2)
        return 1.0f;
    int tmin = INT_MAX;
    int tmax = 0;
    for (const CExposure *exposure : exposures)
        if (exposure->m_iDateTime >= 0) {
            tmin = std::min(tmin, exposure->m_iDateTime);
            tmax = std::max(tmax, exposure->m_iDateTime);
        }
    // With a span of 1000..1600, g = 700 gives 1 - 300 / 1200 = 0.75, and g = 2800 gives 0.
    float t = 1.0f;
    if (g < tmin)
        t = tmax < g ? 1.0f - static_cast<float>(g - tmax) / 1200.0f : 1.0f - static_cast<float>(tmin - g) / 1200.0f;
    else if (g > tmax)
        t = 1.0f - static_cast<float>(g - tmax) / 1200.0f;
    return std::max(t, 0.0f);
}

// The text after the last "." (the whole name without one).
QString fileType(const QString &name)
{
    // A name without a dot is compared whole; the comparison is case-sensitive.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

} // namespace

// Both axes grow together, one pixel per side and step, clamped to the picture: a crop 300 wide
// with room on both sides grows for 100 steps. A picture under 500 on a side ends at its edges
// after all 1000 steps.
int CExposureSeries::GrowAlignmentCrop(int &left, int &top, int &right, int &bottom, int width, int height)
{
    int count = 0;
    while (count < kMaxCropGrowth && (right - left < kMinCropSide || bottom - top < kMinCropSide)) {
        if (right - left < kMinCropSide) {
            --left;
            ++right;
        }
        if (bottom - top < kMinCropSide) {
            --top;
            ++bottom;
        }
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width);
        bottom = std::min(bottom, height);
        ++count;
    }
    return count;
}

void CExposureSeries::Align(int detailFromPass, bool bShift, bool bRotate, bool bZoom, bool bDetail,
                            bool bMicroDetail, float radius, float accuracy, bool bAutoCrop, int interpolation,
                            bool bMultiPass, CExposure *only)
{
    // The flags go into bSearch by ESearch, not by argument order.
    CSeriesAlignment::SArguments args{};
    args.detailFromPass = detailFromPass;
    args.bSearch[eRotate] = bRotate;
    args.bSearch[eShift] = bShift;
    args.bSearch[eZoom] = bZoom;
    args.bSearch[eDetail] = bDetail;
    args.bSearch[eMicro] = bMicroDetail;
    args.radius = radius;
    args.accuracy = accuracy;
    args.bAutoCrop = bAutoCrop;
    args.interpolation = interpolation;
    args.bMultiPass = bMultiPass;
    args.only = only;
    CSeriesAlignment(*this, args).Run();
}

// ---- Congruence ---------------------------------------------------------------------------

float CExposureSeries::CalcCongruence(CExposure *exposure)
{
    // Zero for null, another size or an empty series; the extension check below gives zero too.
    if (!exposure || exposure->m_iWidth != m_iWidth || exposure->m_iHeight != m_iHeight || m_vecExposures.isEmpty())
        return 0.0f;
    if (fileType(exposure->m_strFileName) != fileType(m_vecExposures.first()->m_strFileName))
        return 0.0f;
    // The result is scaled by the square root of this factor: t = 0.25 halves it.
    const float t = timeFactor(exposure->m_iDateTime, m_vecExposures);
    const int pw = m_iPreviewWidth;
    const int ph = m_iPreviewHeight;
    // A preview of another size would be read past its end.
    if (!exposure->m_pusPreviewBuffer || exposure->m_iPreviewWidth != pw || exposure->m_iPreviewHeight != ph)
        return 0.0f;
    uint8_t *bitmap = allocateBytes(pw, ph);
    uint8_t *scratch = allocateBytes(pw, ph);
    uint8_t *out = allocateBytes(pw, ph);
    float result = 0.0f;
    // All three buffers must be had; otherwise the result stays 0.
    if (bitmap && scratch && out) {
        MP_convertToMTB(exposure->m_pusPreviewBuffer, bitmap, pw, ph, nullptr, nullptr, nullptr);
        MP_smoothMTB(2, pw, ph, bitmap, scratch);
        const int n = GetCount();
        // Every step-th exposure of the series is compared, the picture itself included when it
        // belongs. Below 40 pictures all are compared; with 45, every second one.
        const int step = std::max(n / 20, 1);
        float sum = 0.0f;
        for (int i = 0; i < n; i += step)
            sum += MP_UI_CalcImageCongruenceConstantSrc(bitmap, scratch, out, m_vecExposures[i]->m_pusPreviewBuffer,
                                                        pw, ph);
        result = std::sqrt(t) * sum / (static_cast<float>(n) / static_cast<float>(step));
    }
    CModelMemory::Release(bitmap);
    CModelMemory::Release(scratch);
    CModelMemory::Release(out);
    return result;
}

// ---- De-ghosting ------------------------------------------------------------------------------

float CExposureSeries::DeGhostBlurRadius(int width, int height, float strength)
{
    // Stronger de-ghosting gives a smaller radius. A longer side of 6000 with strength 0.5 gives
    // 6000 * 0.26 * 0.48 - 1 = 747.8; strength 1 gives 56.6.
    return static_cast<float>(std::max(width, height)) * (0.5f - 0.48f * strength) * 0.48f - 1.0f;
}

namespace {

// Blurs the manual maps (full size or preview) of the pictures marked in
// painted.
void blurPaintedMaps(const QVector<CExposure *> &exposures, const std::vector<int> &painted, bool bPreview,
                     int width, int height, float strength)
{
    // The parameters outlive Process and are shared by every job.
    auto params = std::make_unique<MP_Params>();
    params->p[1][0] = 2.0f;
    params->p[0][0] = CExposureSeries::DeGhostBlurRadius(width, height, strength);
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(width, height, 2);
    CAlignmentScheduler scheduler(threads);
    for (qsizetype i = 0; i < exposures.size(); ++i) {
        // Only maps whose de-ghosting job returned 1 are blurred.
        if (painted[static_cast<size_t>(i)] != 1)
            continue;
        CAlignmentThread *job = scheduler.Enqueue(eAT_BLUR_MASK);
        job->m_psMask = bPreview ? exposures[i]->m_psPreviewManualWeightMap : exposures[i]->m_psManualWeightMap;
        job->m_iWidth = width;
        job->m_iHeight = height;
        job->m_pParams = params.get();
    }
    CAlignmentScheduler::ReportThreads(threads);
    scheduler.Process();
}

} // namespace

// The master's preview becomes the reference. Every other loaded picture is compared with it at
// preview size in one job, which is handed its full-size and preview manual maps. The painted maps
// are then blurred at both sizes. Without a flagged master, the first picture serves.
void CExposureSeries::CalcDeGhostWeights(float strength)
{
    openProgress(kDeGhostCategory, "Geisterbildkorrektur");
    CProgressReport::AddMessage(kDeGhostCategory, tr("Ermittle Geisterbilder"), 0, 0.0f);
    MP_ClearBuffer();
    PL_Log("Automatic De-Ghosting");
    MP_UI_SetDeGhostLocalMode(IImportSettings::Current().IsBoxChecked(EImportBox::LocalMTB) ? 1 : 0);
    const int w = m_iWidth;
    const int h = m_iHeight;
    const int pw = m_iPreviewWidth;
    const int ph = m_iPreviewHeight;
    uint8_t *reference = allocateBytes(pw, ph);
    uint8_t *scratch = allocateBytes(pw, ph);
    CExposure *master = flaggedMaster(m_vecExposures);
    if (!master && !m_vecExposures.isEmpty())
        master = m_vecExposures.first();
    // Nothing is painted without both buffers and a master preview; the progress still ends at 1.
    if (reference && scratch && master && master->m_pusPreviewBuffer) {
        PL_Log("Find best exposure:");
        PL_Log("Best Exposure is %d: 0", static_cast<int>(m_vecExposures.indexOf(master)));
        // The local-mode flag, set above from the LocalMTB box, picks the reference conversion.
        if (MP_UI_GetDeGhostLocalMode() == 1)
            MP_convertToDeGhostMTBlocal(master->m_pusPreviewBuffer, reference, pw, ph, nullptr, nullptr);
        else
            MP_convertToDeGhostMTB(master->m_pusPreviewBuffer, reference, pw, ph, nullptr, nullptr);
        CModelMemory::Release(scratch);

        double start = MP_UI_GetActualTime();
        std::vector<int> painted(static_cast<size_t>(GetCount()), 0);
        {
            const int threads = MP_UI_getPossibleThreadsFromMemorySize(pw, ph, 6);
            CAlignmentScheduler scheduler(threads);
            for (int i = 0; i < GetCount(); ++i) {
                CExposure *exposure = m_vecExposures[i];
                // Synthetic pictures and the master get no job and stay unpainted.
                if (exposure->m_bSynthetic || exposure == master)
                    continue;
                CAlignmentThread *job = scheduler.Enqueue(eAT_DEGHOST);
                job->m_iWidth = w;
                job->m_iHeight = h;
                job->m_iPreviewWidth = pw;
                job->m_iPreviewHeight = ph;
                job->m_pusTarget = exposure->m_pusPreviewBuffer;
                job->m_pucReference = reference;
                job->m_psPreviewMask = exposure->m_psPreviewManualWeightMap;
                job->m_psMask = exposure->m_psManualWeightMap;
                job->m_fStrength = strength;
                job->m_iIndex = i;
            }
            CAlignmentScheduler::ReportThreads(threads);
            scheduler.Process();
            // painted is indexed by series index, from each job's result.
            for (const CAlignmentThread *job : scheduler.m_vThreads)
                painted[static_cast<size_t>(job->m_iIndex)] = job->m_iResult;
        }
        PL_Log("%11.4f ms CalcDeGhostWeights()", MP_UI_GetActualTime() - start);
        CProgressReport::AddMessage(kDeGhostCategory, tr("Glätte Geisterbildbereiche"), 0, 0.7f);
        start = MP_UI_GetActualTime();
        blurPaintedMaps(m_vecExposures, painted, false, w, h, strength);
        PL_Log("%11.4f ms CalcDeGhostBlur()-Fullsize", MP_UI_GetActualTime() - start);
        start = MP_UI_GetActualTime();
        blurPaintedMaps(m_vecExposures, painted, true, pw, ph, strength);
        PL_Log("%11.4f ms CalcDeGhostBlur()-Preview", MP_UI_GetActualTime() - start);
    }
    CProgressReport::AddMessage(kDeGhostCategory, 1.0f);
    CModelMemory::Release(reference);
    CModelMemory::Release(scratch);
}

// ---- Dialog and exposure latitude ------------------------------------------------------------

float CExposureSeries::DialogSliderValue(float value)
{
    // Values below 0.5 map onto 0.2..0.5, for example 0 to 0.2 and 0.25 to 0.35. From 0.5 on the
    // value passes unchanged, so both parts meet at 0.5.
    return value < 0.5f ? value * 0.6f + 0.2f : value;
}

// With exposure set, only that picture is aligned and no de-ghosting runs. Alignment needs its
// group and at least one search box. The synthetics are rebuilt after an alignment, or whenever
// the optimisation group is checked, even with its box off.
void CExposureSeries::AlignAndOptimizeFromDialog(CExposure *exposure)
{
    const IImportSettings &s = IImportSettings::Current();
    const bool bShift = s.IsBoxChecked(EImportBox::AlignShift);
    const bool bRotate = s.IsBoxChecked(EImportBox::AlignCameraRotation);
    const bool bZoom = s.IsBoxChecked(EImportBox::AlignCameraZoom);
    const bool bDetail = s.IsBoxChecked(EImportBox::AlignMotionShearRotation);
    const bool bMicro = s.IsBoxChecked(EImportBox::AlignMicroDetails);
    const bool bAlign = s.IsGroupChecked(EImportGroup::Alignment) && (bShift || bRotate || bZoom || bDetail || bMicro);
    if (bAlign)
        Align(2, bShift, bRotate, bZoom, bDetail, bMicro,
              DialogSliderValue(s.GetSliderValueF(EImportSlider::AlignSearchRadius)),
              DialogSliderValue(s.GetSliderValueF(EImportSlider::AlignAccuracy)),
              s.IsBoxChecked(EImportBox::AlignAutoCrop), s.GetInterpolationIndex(),
              s.IsBoxChecked(EImportBox::AlignGenetic), exposure);
    const bool bOptimizeGroup = s.IsGroupChecked(EImportGroup::OptimizeExposure);
    if (bOptimizeGroup && s.IsBoxChecked(EImportBox::OptimizeExposure))
        OptimizeLatitudeExpose();
    if (bAlign || bOptimizeGroup)
        UpdateSynthetics();
    if (s.IsGroupChecked(EImportGroup::DeGhosting) && !exposure)
        CalcDeGhostWeights(s.GetSliderValueF(EImportSlider::DeGhostStrength));
}

void CExposureSeries::WidenLatitude(float &min, float &max)
{
    // Example: 0.4..0.45 becomes about 0.217..0.619. For luminances between 0 and 1, both ends
    // move apart.
    if (max - min >= 0.1f)
        return;
    min = static_cast<float>(std::pow(static_cast<double>(min), 5.0 / 3.0));
    max = static_cast<float>(std::pow(static_cast<double>(max), 0.6));
}

float CExposureSeries::LatitudeTarget(float min, float max, int k, int m, float exponent)
{
    // k runs 0..m - 1: min 0.2, max 0.8, m = 3 and exponent 1 give 0.2, 0.5 and 0.8. m must be
    // above 1.
    return min + (max - min) * std::pow(static_cast<float>(k) / static_cast<float>(m - 1), exponent);
}

// Measures the preview luminance of every loaded picture that has a preview and widens a range
// narrower than 0.1. Each measured picture then gets a target in series order, spread between min
// and max and bent by the engine's exponent. Its job is given the full and preview buffers as both
// source and target.
void CExposureSeries::OptimizeLatitudeExpose()
{
    MP_UI_SetShowExexcuteKernelOutput(0);
    const double start = MP_UI_GetActualTime();
    openProgress(kLatitudeCategory, "Belichtungsoptimierung");
    const float exponent = MP_UI_GetLatitudeOptimizeExponent();
    PL_Log("%s", kUnderscores);
    PL_Log("OptimizeLatitude -> Exponent: %g", static_cast<double>(exponent));
    CProgressReport::AddMessage(kLatitudeCategory, tr("Berechne Belichtungsreihen Optimierung"), 0, 0.0f);
    CProgressReport::AddMessage(kLatitudeCategory, tr("Belichtungen werden ermittelt"), 0);

    const int n = GetCount();
    const auto measured = [](const CExposure *e) { return !e->m_bSynthetic && e->m_pusPreviewBuffer; };
    const auto luminance = [this](const CExposure *e) {
        return MP_UI_GetAverageLuminanceFull(e->m_pusPreviewBuffer, static_cast<float>(m_iPreviewWidth),
                                             static_cast<float>(m_iPreviewHeight));
    };
    float min = 1.0f;
    float max = 0.0f;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (measured(m_vecExposures[i])) {
            const float l = luminance(m_vecExposures[i]);
            min = std::min(min, l);
            max = std::max(max, l);
            ++m;
        }
        // Measuring fills the first tenth of the progress, queuing goes up to 0.8, and the end
        // posts 1.
        CProgressReport::AddMessage(kLatitudeCategory, 0.1f * static_cast<float>(i + 1) / static_cast<float>(n));
    }
    PL_Log("Bilder:%d Min: %g Max:%g", m, static_cast<double>(min), static_cast<double>(max));
    if (max - min < 0.1f) {
        WidenLatitude(min, max);
        PL_Log("Belichtungsdistanz vergrößern Min: %g Max:%g", static_cast<double>(min), static_cast<double>(max));
    }

    const bool bBuffer = MP_UpdateBuffer(static_cast<int64_t>(CModelMemory::PixelBytes(m_iPreviewWidth,
                                                                                      m_iPreviewHeight, 6)))
                         != nullptr;
    // Needs more than two measured pictures and the engine buffer of six bytes per preview pixel.
    if (m > 2 && bBuffer) {
        CAlignmentScheduler scheduler(MP_UI_getPossibleThreadsFromMemorySize(m_iWidth, m_iHeight, 6));
        int k = 0;
        for (int i = 0; i < n; ++i) {
            CExposure *e = m_vecExposures[i];
            if (measured(e)) {
                const float l = luminance(e);
                if (l >= min && l <= max) {
                    const float target = LatitudeTarget(min, max, k, m, exponent);
                    PL_Log("%s: %6.4f dlum: %6.4f", e->m_strFileName.toUtf8().constData(), static_cast<double>(l),
                           static_cast<double>(target));
                    CAlignmentThread *job = scheduler.Enqueue(eAT_OPTIMIZE_EXPOSE);
                    job->m_iWidth = m_iWidth;
                    job->m_iHeight = m_iHeight;
                    job->m_iPreviewWidth = m_iPreviewWidth;
                    job->m_iPreviewHeight = m_iPreviewHeight;
                    job->m_pusSource = job->m_pusTarget = e->m_pusBuffer;
                    job->m_pusPreviewSource = job->m_pusPreviewTarget = e->m_pusPreviewBuffer;
                    job->m_fLuminance = l;
                    job->m_fTargetLuminance = target;
                }
                // k advances for every measured picture, so the targets follow series order.
                ++k;
            }
            CProgressReport::AddMessage(kLatitudeCategory,
                                        0.1f + 0.7f * static_cast<float>(i + 1) / static_cast<float>(n));
        }
        scheduler.Process();
    }
    CProgressReport::AddMessage(kLatitudeCategory, tr("Belichtungsreihen Optimierung abgeschlossen"), 0, 1.0f);
    PL_Log("%6.2f ms OptimizeLatitude Full", MP_UI_GetActualTime() - start);
    MP_UI_SetShowExexcuteKernelOutput(1);
}

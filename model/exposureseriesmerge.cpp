// The merge run of the series and its global weight rules.

#include "model/exposureseries.h"

#include "model/alignmentthreads.h"
#include "model/documenthooks.h"
#include "model/modelmemory.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/analysis/mtb.h"
#include "engine/imaging/stats.h"
#include "engine/openclmanager.h"

#include "platform/log.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr const char *kContext = "CExposureSeries";
// The progress category that receives the merge messages and the kernels' progress.
constexpr unsigned kMergeCategory = 3;
constexpr const char *kUnderscores = "_____________________________________________________________";

QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// Decides whether diagnostic lines are logged and whether the closing message carries the last
// one.
bool showKernelOutput()
{
    return MP_UI_GetShowExexcuteKernelOutput() != 0;
}

// Formats one diagnostic line, logs it when diagnostics are on and keeps it:
// the closing message repeats the last line a pass formatted.
class CMergeDiagnostics
{
public:
    // snprintf truncates a line longer than 255 characters instead of overrunning text.
    template <typename... Args> void Line(const char *format, Args... args)
    {
        char text[256];
        std::snprintf(text, sizeof text, format, args...);
        m_strLast = text;
        if (showKernelOutput())
            PL_LogLine(m_strLast);
    }
    // Empty when diagnostics are off, so the closing message then carries only its own text.
    QString Last() const { return showKernelOutput() ? QString::fromStdString(m_strLast) : QString(); }

private:
    std::string m_strLast;
};

// The engine's panorama and calculating modes and COptions' preview mode,
// put back on every way out of a run.
class CMergeModes
{
public:
    // Reads both modes before changing either, so the destructor restores the values from before
    // the run, not the panorama mode 1 set here.
    CMergeModes() : m_iPanorama(MP_UI_GetPanoramaMode()), m_bPreview(COptions::getInstance()->m_bPreviewMode)
    {
        if (MP_UI_GetPainterPanoramaMode() == 1)
            MP_UI_SetPanoramaMode(1);
    }
    ~CMergeModes()
    {
        COptions::getInstance()->m_bPreviewMode = m_bPreview;
        MP_UI_SetPanoramaMode(m_iPanorama);
        // Only a run that reached SetCalculating clears calculating mode; an early return for an
        // unchanged state leaves that mode as it was.
        if (m_bCalculating)
            MP_UI_SetIsCalculatingMode(0);
    }
    void SetCalculating()
    {
        MP_UI_SetIsCalculatingMode(1);
        m_bCalculating = true;
    }
    bool PreviewBefore() const { return m_bPreview; }

private:
    int m_iPanorama;
    bool m_bPreview;
    bool m_bCalculating = false;
};

// Only the last pass reports, so a preview pass followed by a full-size pass shows a single run of
// messages.
void mergeMessage(bool bLast, const QString &text, float progress)
{
    if (bLast)
        CProgressReport::AddMessage(kMergeCategory, text, 0, progress);
}

// Runs one band job per fusion band of the record.
void runBandJobs(EAlignmentType kind, MP_HDR_DATA *data)
{
    // Each band starts where the previous one ended, so the bands cover the rows from 0 up to the
    // last band's end without gaps or overlap.
    CAlignmentScheduler scheduler(CExposureSeries::FUSION_BANDS);
    int first = 0;
    for (int k = 1; k <= CExposureSeries::FUSION_BANDS; ++k) {
        const int end = CExposureSeries::FusionBandEnd(k, data->height);
        CAlignmentThread *job = scheduler.Enqueue(kind);
        job->m_pHDRData = data;
        job->m_iLineStart = first;
        job->m_iLineEnd = end;
        first = end;
    }
    scheduler.Process();
}

// The sharpen after a focus-stacking operator: strength 0.5, a flat mask
// curve at 1, normal blend at full opacity.
void sharpenFocusStack(uint16_t *output, int width, int height, MP_Params *params)
{
    // Every parameter set is cleared first, so values the weight pass left in the shared params,
    // such as p[2][0] and p[5][0], do not reach the sharpen kernel.
    std::fill(&params->p[0][0], &params->p[0][0] + MP_MAX_PARAMETER * MP_MAX_PARAMETERSETS, 0.0f);
    params->p[0][0] = 0.5f;
    for (int i = 0; i < 6; ++i) {
        // Six curve points at x = 0, 0.2, … 1.0, each with value 1.
        params->p[1][2 * i] = 0.2f * static_cast<float>(i);
        params->p[1][2 * i + 1] = 1.0f;
    }
    params->p[2][0] = 0.0f;
    params->p[2][1] = 100.0f;
    OpenCLManager::getInstance()->executeKernel("MP_calcPixelSharpen", static_cast<uint32_t>(width),
                                                static_cast<uint32_t>(height), output, output, 6, 6, params, -1,
                                                0.0f, 0.0f, true, true);
}

} // namespace

// Band k ends at floor(k × height / 32); a height of 1000 gives ends 31, 62 and 93. The min keeps
// an end from passing the height.
int CExposureSeries::FusionBandEnd(int k, int height)
{
    // Single precision, as the bands have always been cut.
    return std::min(height,
                    static_cast<int>(std::floor(static_cast<float>(k) * static_cast<float>(height) * 0.03125f)));
}

// The second argument is unused. modes is created before the state check, so the panorama change
// in its constructor is undone on the early return as well.
bool CExposureSeries::HDR(bool bForce, bool)
{
    CMergeModes modes;
    if (!bForce && !HasStateChanged(true))
        return false;

    modes.SetCalculating();
    IDocumentHooks &hooks = IDocumentHooks::Current();
    hooks.EnableSaveProjectAction();
    if (hooks.IncrementChangeCounter() > 2)
        hooks.SetAllUndoPointsUnselected();
    hooks.UpdateWindowTitle();

    CProgressReport::OpenCategory(kMergeCategory, false);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildvorbereitung"));
    RecalcPreviewSeries();

    // If preview mode was on, one preview pass runs; otherwise a preview pass runs and then a
    // full-size pass, and only the last pass reports progress.
    const int passes = modes.PreviewBefore() ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        COptions::getInstance()->m_bPreviewMode = pass == 0;
        // A failed pass ends the run, and the destructor of modes then puts the preview mode back.
        if (!MergePass(pass == passes - 1))
            return false;
    }
    // Restored here as well as in the destructor, so the buffer reservation and window hooks below
    // already see the mode from before the run.
    COptions::getInstance()->m_bPreviewMode = modes.PreviewBefore();
    // The chain's first preview after this merge then meets no fresh pages.
    if (modes.PreviewBefore())
        CPostProcessing::ReservePreviewBuffers(QSize(m_iPreviewWidth, m_iPreviewHeight));
    if (!hooks.IsPostProcessingDockVisible())
        hooks.UpdateCompareWindow();
    return true;
}

bool CExposureSeries::MergePass(bool bLast)
{
    // Initialised on the first call only, so the first logged time since the last pass is about
    // zero.
    static double s_dLastPass = MP_UI_GetActualTime();
    const double start = MP_UI_GetActualTime();
    const bool bPreview = COptions::getInstance()->m_bPreviewMode;
    CMergeDiagnostics diagnostics;

    mergeMessage(bLast, tr("Berechne HDR-Bild"), 0.0f);
    if (showKernelOutput()) {
        PL_Log("%s", kUnderscores);
        PL_Log("%11.4f ms Time since last HDR - MP_buffer_size: %lld", start - s_dLastPass,
               static_cast<long long>(MP_buffer_size));
    }
    s_dLastPass = start;
    // Without a master a rebuild would reload the picture from its file
    // instead.
    for (CExposure *exposure : m_vecExposures)
        if (exposure->m_bSynthetic && exposure->m_bBuiltInPreviewMode != bPreview && m_pMaster)
            exposure->Synthetic(m_pMaster, exposure->m_fExposureValue);

    auto data = std::make_unique<MP_HDR_DATA>();
    auto params = std::make_unique<MP_Params>();
    MP_HDR_DATA &d = *data;
    d.width = CurrentWidth();
    d.height = CurrentHeight();
    // Full-size passes use a scaling factor of 1.
    d.previewscalingfactor = bPreview ? MP_UI_GetPreviewScalingFactor() : 1.0f;
    d.sigmoid = IDocumentHooks::Current().GetCompressionValue();
    int n = 0;
    for (CExposure *exposure : m_vecExposures) {
        // Inactive pictures and any beyond MP_MAX_EXPOSURES are skipped; n counts only the
        // pictures actually entered into the record.
        if (!exposure->m_bActive || n >= MP_MAX_EXPOSURES)
            continue;
        uint16_t *picture = exposure->CurrentBuffer();
        uint16_t *weights = bPreview ? exposure->m_pusPreviewWeightMap : exposure->m_pusWeightMap;
        int16_t *manual = bPreview ? exposure->m_psPreviewManualWeightMap : exposure->m_psManualWeightMap;
        // A picture without its buffers at this size cannot take part.
        if (!picture || !weights || !manual)
            continue;
        d.exposure[n] = picture;
        d.weightmap[n] = weights;
        d.manualweightmap[n] = manual;
        d.synthetic[n] = exposure->m_bSynthetic ? 1 : 0;
        d.globalweight[n] = exposure->m_fGlobalWeight;
        d.luminance[n] = exposure->m_fAverageLuminance;
        if (exposure == m_pMaster)
            d.master = picture;
        ++n;
    }
    // Without a taking part picture there is nothing to fuse, and the
    // fusion would divide by a zero weight sum.
    if (n == 0)
        return false;
    // With no master taking part, the last taking-part picture with average luminance below 0.5
    // becomes d.master. If there is none, the middle one is used, for example index 2 of five.
    if (!d.master) {
        for (int k = 0; k < n; ++k)
            if (d.luminance[k] < 0.5f)
                d.master = d.exposure[k];
        if (!d.master)
            d.master = d.exposure[n / 2];
    }

    // Neither result buffer yet, or the one of this pass freed (the batch
    // window frees the full size): the checked allocation makes both anew.
    if (!CurrentBuffer()) {
        if (!CreateBuffer()) {
            IDocumentHooks::Current().FatalOutOfMemory(
                QCoreApplication::translate("IExposure", "Kritischer Fehler"),
                QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung."));
            return false;
        }
    }
    d.output = CurrentBuffer();

    d.p[0][0] = m_fHDRParameters[0][0];
    d.p[1][0] = m_fHDRParameters[1][0];
    d.p[3][0] = m_fHDRParameters[3][0];
    MP_Params &p = *params;
    p.previewscalingfactor = d.previewscalingfactor;
    p.loopstep = MP_UI_GetLoopstep();
    p.kernel_exponent = MP_UI_GetKernelExponent();
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    // Carries the rows set above into p.p, which the weight and sharpen kernels read alongside the
    // per-picture values set in the loop below.
    std::copy(&d.p[0][0], &d.p[0][0] + MP_HDR_PARAM_ROWS * MP_HDR_PARAM_COLUMNS, &p.p[0][0]);
    if (showKernelOutput())
        PL_Log("Resolution (%d,%d) - Megapixel: %g - Preview scaling: %g", d.width, d.height,
               static_cast<double>(d.width) * d.height / 1000000.0, static_cast<double>(d.previewscalingfactor));

    // Weight pass.
    mergeMessage(bLast, tr("Erzeuge Gewichtungsmaps"), 0.01f);
    // Without a master, g is 1.
    const float g = m_pMaster ? m_pMaster->m_fAverageLuminance : 1.0f;
    // The weight pass spans half the progress range: with four pictures, progress goes 0.01,
    // 0.135, 0.26, 0.385, 0.51.
    const float step = 0.5f / static_cast<float>(n);
    float progress = 0.01f;
    for (int k = 0; k < n; ++k) {
        // Maps a global weight of 0..1 onto 0.25..1, so 0.5 gives 0.625 and even a zero-weighted
        // picture keeps a quarter.
        p.p[2][0] = 0.75f * d.globalweight[k] + 0.25f;
        const float l = d.luminance[k];
        // With g = 0.5 and l = 0.5 this gives 0.5 × (0.5 / 0.501 + 1) ≈ 1.0. The 0.001 keeps a
        // black picture from dividing by zero.
        p.p[5][0] = 0.5f * (g / (l + 0.001f) + (g + 1.0f - l) * (g + 1.0f - l));
        OpenCLManager::getInstance()->executeKernel("MP_calcPixelHDRaverage", static_cast<uint32_t>(d.width),
                                                    static_cast<uint32_t>(d.height), d.exposure[k], d.weightmap[k], 6,
                                                    2, &p, static_cast<int32_t>(kMergeCategory), progress, step, true,
                                                    true);
        progress += step;
        if (bLast)
            CProgressReport::AddMessage(kMergeCategory, progress);
    }

    // Fusion.
    mergeMessage(bLast, tr("Fusioniere Belichtungsreihe"), 0.8f);
    MP_ClearBuffer();
    EVmin = 1e10f;
    EVmin2 = 1e10f;
    EVmax = 1e-8f;
    const double fusionStart = MP_UI_GetActualTime();
    runBandJobs(eAT_FUSION, &d);
    float low = 1.0f;
    float high = 1.0f;
    m_fHDRDynamik = static_cast<float>(MP_UI_calcHDRDynamik(&d, &low, &high));
    diagnostics.Line("%11.4f ms HDR fusion", MP_UI_GetActualTime() - fusionStart);

    // A focus-stacking kernel's fused output is sharpened in place.
    if (MP_UI_checkKernelIsFocusStacking(m_strHDRKernelName.toLatin1().constData()) != 0)
        sharpenFocusStack(d.output, d.width, d.height, &p);

    const double elapsed = MP_UI_GetActualTime() - start;
    diagnostics.Line("%11.4f ms HDR calculation time - MP_buffer_size: %lld", elapsed,
                     static_cast<long long>(MP_buffer_size));
    // elapsed is in milliseconds, so pixels per millisecond divided by 1000 gives megapixels per
    // second: 24 million pixels in 2000 ms log 12. The max guards against dividing by zero.
    diagnostics.Line(" (%5.2f Megapixel/s)",
                     static_cast<double>(d.width) * d.height / std::max(elapsed, 1e-6) / 1000.0);

    // The luminance map runs over the same bands, and only when heatmap mode is on.
    if (MP_UI_GetHeatmapMode() != 0) {
        mergeMessage(bLast, tr("Erzeuge Luminanz-Karte"), 0.94f);
        const double mapStart = MP_UI_GetActualTime();
        runBandJobs(eAT_LUMINANCE_MAP, &d);
        diagnostics.Line("%11.4f ms Luminance Map", MP_UI_GetActualTime() - mapStart);
    }
    // When diagnostics are on, the closing message ends with the last line formatted, the
    // megapixel rate.
    mergeMessage(bLast, tr("HDR-Berechnung abgeschlossen") + diagnostics.Last(), 1.0f);
    return true;
}

// ---- Global weights ------------------------------------------------------------------

void CExposureSeries::CalcGlobalHDRWeights(int rule)
{
    // Rules 1 to 7 each choose a weighting; any other value leaves every global weight unchanged.
    switch (rule) {
    case 1: CalcGlobalHDRWeightsEqual(); break;
    case 2: CalcGlobalHDRWeightsLuminance(); break;
    case 3: CalcGlobalHDRWeightsCongruence(); break;
    case 4: CalcGlobalHDRWeightsLuminanceCongruence(); break;
    case 5: CalcGlobalHDRWeightsMasterDominant(); break;
    case 6: CalcGlobalHDRWeightsLightDominant(); break;
    case 7: CalcGlobalHDRWeightsDarkDominant(); break;
    default: break;
    }
}

namespace {

// Measures the average luminance of the picture's preview at the series' preview size, the value
// the rules below compare.
float previewLuminance(const CExposure *exposure, int width, int height)
{
    return MP_UI_GetAverageLuminance(exposure->m_pusPreviewBuffer, static_cast<float>(width),
                                     static_cast<float>(height));
}

} // namespace

float CExposureSeries::LuminanceRuleWeight(float luminance)
{
    // Peaks at luminance 0.4, where it gives √1.2 ≈ 1.10; 0.9 gives √0.2 ≈ 0.45, and 1.0 gives 0.
    return std::pow(2.0f * (0.6f - std::fabs(0.4f - luminance)), 0.5f);
}

void CExposureSeries::CalcGlobalHDRWeightsEqual()
{
    // The merge's weight pass turns 0.5 into 0.625 for every picture, so each picture counts the
    // same.
    for (CExposure *exposure : m_vecExposures)
        exposure->m_fGlobalWeight = 0.5f;
}

void CExposureSeries::CalcGlobalHDRWeightsLuminance()
{
    const double start = MP_UI_GetActualTime();
    PL_Log("Global Luminance HDR Weights");
    for (int i = 0; i < GetCount(); ++i) {
        CExposure *exposure = m_vecExposures[i];
        exposure->m_fGlobalWeight =
            LuminanceRuleWeight(previewLuminance(exposure, m_iPreviewWidth, m_iPreviewHeight));
        PL_Log("GlobalWeight of Pic %d is %g", i, static_cast<double>(exposure->m_fGlobalWeight));
    }
    PL_Log("%11.4f ms CalcGlobalHDRWeightsLuminance()", MP_UI_GetActualTime() - start);
}

void CExposureSeries::CalcGlobalHDRWeightsCongruence()
{
    CongruenceWeights(false);
}

void CExposureSeries::CalcGlobalHDRWeightsLuminanceCongruence()
{
    CongruenceWeights(true);
}

void CExposureSeries::CongruenceWeights(bool bWithLuminance)
{
    const double start = MP_UI_GetActualTime();
    PL_Log("Global HDR Weights");
    const int pw = m_iPreviewWidth;
    const int ph = m_iPreviewHeight;
    // Three one-byte-per-pixel buffers at preview size: the master's bitmap, the current picture's
    // bitmap and a scratch buffer for smoothing.
    auto *reference = CModelMemory::AllocatePixels<uint8_t>(pw, ph, 1);
    auto *bitmap = CModelMemory::AllocatePixels<uint8_t>(pw, ph, 1);
    auto *scratch = CModelMemory::AllocatePixels<uint8_t>(pw, ph, 1);
    // If any of the three cannot be had, no global weight changes.
    if (reference && bitmap && scratch) {
        // Without a master there is no reference: every picture counts as
        // fully congruent.
        const bool bReference = m_pMaster && m_pMaster->m_pusPreviewBuffer;
        if (bReference) {
            MP_convertToMTB(m_pMaster->m_pusPreviewBuffer, reference, pw, ph, nullptr, nullptr, nullptr);
            // The reference is converted and smoothed once, then compared with each picture.
            MP_smoothMTB(2, pw, ph, reference, scratch);
        }
        for (int i = 0; i < GetCount(); ++i) {
            CExposure *exposure = m_vecExposures[i];
            float c = 1.0f;
            float lumFactor = 1.0f;
            // The master and synthetic pictures keep c = 1 and a factor of 1, so their weight is
            // 1.
            if (!exposure->m_bSynthetic && exposure != m_pMaster) {
                if (bReference && exposure->m_pusPreviewBuffer) {
                    MP_convertToMTB(exposure->m_pusPreviewBuffer, bitmap, pw, ph, nullptr, nullptr, nullptr);
                    MP_smoothMTB(2, pw, ph, bitmap, scratch);
                    c = MP_calcMTBcongruence(reference, bitmap, pw, ph);
                }
                const float l = previewLuminance(exposure, pw, ph);
                // Favours pictures far from mid-grey: l = 0.5 gives 0.5, l = 0.25 gives about
                // 0.92, and l = 0 or 1 gives 1.
                lumFactor = 0.5f + 0.5f * std::pow(2.0f * std::fabs(0.5f - l), 0.25f);
            }
            // Squaring widens the spread: a congruence of 0.9 gives 0.81, and 0.5 gives 0.25.
            const float congruence = c * c;
            if (bWithLuminance) {
                exposure->m_fGlobalWeight = congruence * lumFactor;
                PL_Log("GlobalWeight of Pic %d is %g * %g = %g", i, static_cast<double>(congruence),
                       static_cast<double>(lumFactor), static_cast<double>(exposure->m_fGlobalWeight));
            } else {
                exposure->m_fGlobalWeight = congruence;
                PL_Log("GlobalWeight of Pic %d is %g", i, static_cast<double>(congruence));
            }
        }
    }
    CModelMemory::Release(reference);
    CModelMemory::Release(bitmap);
    CModelMemory::Release(scratch);
    PL_Log(bWithLuminance ? "%11.4f ms CalcGlobalHDRWeights()" : "%11.4f ms CalcGlobalHDRWeightsCongruence()",
           MP_UI_GetActualTime() - start);
}

void CExposureSeries::CalcGlobalHDRWeightsMasterDominant()
{
    const int count = GetCount();
    // The master gets 1 and each other picture gets 1/(count − 1); with four pictures, the others
    // get 1/3 each.
    for (CExposure *exposure : m_vecExposures)
        exposure->m_fGlobalWeight = exposure == m_pMaster ? 1.0f : 1.0f / static_cast<float>(count - 1);
}

void CExposureSeries::CalcGlobalHDRWeightsLightDominant()
{
    for (CExposure *exposure : m_vecExposures)
        exposure->m_fGlobalWeight = std::sqrt(previewLuminance(exposure, m_iPreviewWidth, m_iPreviewHeight));
}

void CExposureSeries::CalcGlobalHDRWeightsDarkDominant()
{
    // A luminance of 0.75 gives 0.5, so darker pictures weigh more.
    for (CExposure *exposure : m_vecExposures)
        exposure->m_fGlobalWeight =
            std::sqrt(1.0f - previewLuminance(exposure, m_iPreviewWidth, m_iPreviewHeight));
}

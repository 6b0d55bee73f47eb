// The chain run: the active operators in place on the output picture of the
// mode, each with its pre-smoothing, its kernel (tone-mapping kernels with
// their repetitions and 3-D rounds), black/white point and gradation, the
// film-type pass before or after the chain, progress, the bookkeeping of a
// full-size run and the cancel picture.

#include "model/postprocessing.h"

#include "model/documenthooks.h"
#include "model/exposureseries.h"
#include "model/kernelrecord.h"
#include "model/postprocessingsettings.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/stats.h"
#include "engine/kernelthreads.h"
#include "engine/openclmanager.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// Runs the operator chain in place on the mode's working picture. Process resets the failure
// count; for a full-size run it also sets the calculating mode and marks the document changed.
// RunPasses then holds the engine lock while it runs the film-type pass before or after the chain
// and each active operator through RunOperator. EndFullSizeRun follows outside the lock. An
// operator's kernels run in the order pre-smoothing, main or tone mapping, bw point, then
// gradation. Their upload flag follows whether the kernel before forces the CPU, and their
// download flag whether the one after does. SRun carries the per-run state: sizes, picture,
// progress counters, the shared record R and the snapshot S of the current operator's rows.
constexpr unsigned int kChainCategory = 5;
// Pictures narrower or lower than this run without the panorama mode.
constexpr int kPanoramaSmallestSide = 500;
// Share of an operator's progress taken by its pre-smoothing pass.
constexpr float kPreSmoothingShare = 0.5f;
// Progress steps of a tone-mapping operator besides its 3-D rounds.
constexpr int kToneMappingSteps = 20;
// The dark grey of a cancelled picture, in every byte.
constexpr int kCancelGrey = 0x2E;
// Text band of the cancel picture: height and its offset below the centre.
constexpr int kCancelTextHeight = 100;
constexpr int kCancelTextOffset = 14;
// The stop sign stands this far above the centre.
constexpr int kCancelIconLift = 64;

const char *const kLocalContrast = "MP_calcPixelLocalContrast";
const char *const kBWPoint = "MP_calcPixelbwpoint";
const char *const kGradation = "MP_calcPixelGradationLagrange";
const char *const kSubSharpen = "MP_calcPixelSubSharpen";
const char *const kSubDeNoise = "MP_calcPixelSubDeNoiseAverage";

const kernelrecord::Curve kPreSmoothingCurve{1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 1.0f};
const kernelrecord::Curve kGradationCurve{0.0f, 0.15f, 0.4f, 0.6f, 0.8f, 1.0f};

// The depth map of a chain without a series: one black pixel.
uint16_t s_usBlackPixel[3] = {0, 0, 0};

// The main window's change state after a full-size run.
void MarkDocumentChanged()
{
    IDocumentHooks &hooks = IDocumentHooks::Current();
    hooks.EnableSaveProjectAction();
    // The undo points are unselected only once the change counter passes 2.
    if (hooks.IncrementChangeCounter() > 2)
        hooks.SetAllUndoPointsUnselected();
    hooks.UpdateWindowTitle();
}

// The engine answers 1 for kernels that must run on the CPU.
bool forcesCPU(const char *name)
{
    return MP_UI_checkKernelForcesCPU(name) == 1;
}

bool forcesCPU(const QString &name)
{
    return forcesCPU(name.toLatin1().constData());
}

// Log lines that only a full-size run writes, and not in animation mode.
void logFullSize(bool preview, const char *line)
{
    if (!preview && MP_UI_GetAnimMode() != 1)
        PL_LogLine(line);
}

} // namespace

// Allocated once per RunPasses and shared by every operator of that run.
struct CPostProcessing::SRun
{
    unsigned int fullWidth = 0;
    unsigned int fullHeight = 0;
    bool preview = true;
    unsigned short *picture = nullptr;
    QSize size;
    float N = 1.0f;  // active operators, at least 1
    float k = 0.0f;  // active operators finished
    float a = 0.0f;  // pre-smoothing share of the current operator
    // The one record every kernel of the run receives; each helper rewrites the rows it needs.
    MP_Params R{};
    // The current operator's parameter rows, kept aside because the pre-smoothing and the
    // tone-mapping rounds overwrite R.
    float S[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS] = {};

    // No progress in a preview run.
    SProgress progress(float start, float span) const
    {
        if (preview)
            return {};
        return {static_cast<int>(kChainCategory), start, span};
    }
};

// The picture is both source and target. A negative result counts in m_iFailedKernels, which only
// EndFullSizeRun reports.
int32_t CPostProcessing::RunKernel(const char *name, const QSize &size, unsigned short *picture,
                                   MP_Params *record, SProgress progress, bool upload, bool download)
{
    const int32_t result = OpenCLManager::getInstance()->executeKernel(
        name, static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height()), picture, picture, 6, 6,
        record, progress.category, progress.start, progress.span, upload, download);
    if (result < 0)
        ++m_iFailedKernels;
    return result;
}

// Without a dock the film settings keep their previous values.
void CPostProcessing::SetProcessData()
{
    const IPostProcessingSettings &dock = IPostProcessingSettings::Current();
    if (!dock.HasDock())
        return;
    SetFilmTyp(dock.GetFilmTypeIndex());
    m_fFilmIntensity = dock.GetFilmIntensity();
    m_fFilmGrain = dock.GetFilmGrain();
}

// The engine decides on a fresh record holding only the operator's own rows, capped at
// MP_MAX_PARAMETER.
bool CPostProcessing::IsMainKernelNeeded(const SOperator &op) const
{
    auto record = kernelrecord::makeRecord();
    const int count = std::min<int>(static_cast<int>(op.m_vecParameters.size()), MP_MAX_PARAMETER);
    for (int j = 0; j < count; ++j)
        kernelrecord::copyRow(record->p[j], op.m_vecParameters[j].m_pfValues);
    return MP_UI_isKernelExecutionNeeded(op.m_strKernel.toLatin1().constData(), record.get()) != 0;
}

// Finds the first kernel the next active operator will run, in execution order. An operator
// needing none of its kernels is passed over, and past the end the answer is true.
bool CPostProcessing::IsNextKernelCPU(unsigned int index) const
{
    for (qsizetype i = static_cast<qsizetype>(index) + 1; i < m_vecOperators.size(); ++i) {
        const SOperator &op = m_vecOperators[i];
        if (!op.m_bActive)
            continue;
        if (op.m_iPrecalcSmooth >= 1)
            return forcesCPU(kLocalContrast);
        if (IsMainKernelNeeded(op))
            return forcesCPU(op.m_strKernel);
        if (op.m_bCalcBW)
            return forcesCPU(kBWPoint);
        if (op.m_bCalcGradation)
            return forcesCPU(kGradation);
    }
    return true;
}

// Scans the earlier operators in reverse execution order. Index 0, or no kernel before, gives
// true.
bool CPostProcessing::IsLastKernelCPU(unsigned int index) const
{
    for (qsizetype i = std::min<qsizetype>(index, m_vecOperators.size()) - 1; i >= 0; --i) {
        const SOperator &op = m_vecOperators[i];
        if (!op.m_bActive)
            continue;
        if (op.m_bCalcGradation)
            return forcesCPU(kGradation);
        if (op.m_bCalcBW)
            return forcesCPU(kBWPoint);
        if (IsMainKernelNeeded(op))
            return forcesCPU(op.m_strKernel);
        if (op.m_iPrecalcSmooth >= 1)
            return forcesCPU(kLocalContrast);
    }
    return true;
}

void CPostProcessing::Process(unsigned int width, unsigned int height, bool preview)
{
    // Preview runs also count failures, but only a full-size run reports them.
    m_iFailedKernels = 0;
    if (!preview) {
        logFullSize(preview, "BEGIN");
        MP_UI_SetIsCalculatingMode(1);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MarkDocumentChanged();
    }
    SetProcessData();
    // The hooks may wait for the GUI thread, so they are called outside the
    // engine lock.
    const double t = RunPasses(width, height, preview);
    PL_Log("%11.4f ms Process()", t);
    IDocumentHooks::Current().HandleStatisticValue(QStringLiteral("m_iHighestPPCalcTime"), static_cast<int>(t));
    if (!preview)
        EndFullSizeRun();
}

double CPostProcessing::RunPasses(unsigned int width, unsigned int height, bool preview)
{
    // The passes of a chain are one engine operation.
    MP_EngineLock lock;
    const int panoramaMode = MP_UI_GetPanoramaMode();
    auto run = std::make_unique<SRun>();
    run->fullWidth = width;
    run->fullHeight = height;
    run->preview = preview;
    run->picture = preview ? _s_pusPreviewBuffer : _s_pusBuffer;
    run->size = preview ? _s_PreviewSize : _s_Size;
    // Nothing to work on before the first InitBuffer of the mode.
    const bool bPicture = run->picture && !run->size.isEmpty();
    // Panorama mode is turned off when either side is under 500 and restored at the end.
    if (run->size.width() < kPanoramaSmallestSide || run->size.height() < kPanoramaSmallestSide)
        MP_UI_SetPanoramaMode(0);
    const double start = MP_UI_GetActualTime();

    if (bPicture && MP_UI_GetFilmTypeAfterPPMode() == 0) {
        logFullSize(preview, "Prcoess Filmtype (Pre) --------------------------------------------");
        ProcessFilmType(width, height, preview, run->picture, run->size);
    }
    logFullSize(preview, "Post-Processing ---------------------------------------------------");
    if (bPicture && !m_vecOperators.isEmpty()) {
        const auto active = std::count_if(m_vecOperators.cbegin(), m_vecOperators.cend(),
                                          [](const SOperator &op) { return op.m_bActive; });
        // Example: three active operators make each one worth 1/3 of the chain's progress.
        run->N = static_cast<float>(std::max<qsizetype>(active, 1));
        for (int i = 0; i < m_vecOperators.size(); ++i) {
            if (m_vecOperators[i].m_bActive)
                RunOperator(*run, i);
        }
    }
    if (!preview)
        CProgressReport::AddMessage(kChainCategory, 1.0f);
    if (bPicture && MP_UI_GetFilmTypeAfterPPMode() != 0) {
        logFullSize(preview, "Prcoess Filmtype (Post) -------------------------------------------");
        ProcessFilmType(width, height, preview, run->picture, run->size);
    }
    // Only a full-size run clears the changed flag.
    if (!preview)
        m_bChanged = false;
    MP_UI_SetPanoramaMode(panoramaMode);
    logFullSize(preview, "END");
    return MP_UI_CalcTimeDifference(start);
}

void CPostProcessing::EndFullSizeRun()
{
    unsigned short *picture = _s_pusBuffer;
    const QSize size = _s_Size;
    // A kernel without its working memory left its effect out of the result.
    if (m_iFailedKernels > 0) {
        CProgressReport::AddMessage(
            kChainCategory,
            QCoreApplication::translate("IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung."), 1);
    }
    MP_UI_SetIsCalculatingMode(0);
    // On cancel, the engine buffer is cleared under its own lock, then the picture is filled with
    // grey and given the cancel overlay.
    if (MP_UI_GetIsCalculatingCancelRequest() == 1) {
        {
            MP_EngineLock lock;
            MP_ClearBuffer();
        }
        if (picture && !size.isEmpty()) {
            // Six bytes per pixel cover three 16-bit channels, each becoming 0x2E2E.
            std::memset(picture, kCancelGrey,
                        static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 6);
            AddCancelRequestToBuffer(picture, size.width(), size.height());
        }
        IDocumentHooks::Current().EnablePreviewRefresh();
    }
    // The cancel request is reset whether or not it was acted on.
    MP_UI_SetIsCalculatingCancelRequest(0);
}

void CPostProcessing::RunOperator(SRun &run, int index)
{
    const SOperator &op = m_vecOperators[index];
    const QByteArray kernel = op.m_strKernel.toLatin1();
    const int count = std::min<int>(static_cast<int>(op.m_vecParameters.size()), MP_MAX_PARAMETER);
    // Rows past the operator's count are reset so values from an earlier operator do not remain.
    for (auto &row : run.S)
        kernelrecord::clearRow(row);
    for (int j = 0; j < count; ++j)
        kernelrecord::copyRow(run.S[j], op.m_vecParameters[j].m_pfValues);
    // The geometry index g says which snapshot row holds the operator's mask geometry; the
    // pre-smoothing and gradation copy it.
    const int g = MP_UI_getKernelGeometryIndex(kernel.constData());

    MP_ClearParams(&run.R);
    kernelrecord::setHeader(run.R, kernelrecord::scalingFactor(run.fullWidth, run.fullHeight, run.size));
    if (op.m_bReadBWPoint)
        MP_UI_GetMinMaxLuminance(run.picture, &run.R.lummin, &run.R.lummax, static_cast<float>(run.size.width()),
                                 static_cast<float>(run.size.height()));

    const bool bPreSmoothing = op.m_iPrecalcSmooth >= 1;
    run.a = 0.0f;
    // The pre-smoothing fills R with its own rows, so the operator's rows are copied into R only
    // after it.
    if (bPreSmoothing) {
        RunPreSmoothing(run, index, g);
        run.a = kPreSmoothingShare;
    }
    for (int j = 0; j < count; ++j)
        kernelrecord::copyRow(run.R.p[j], run.S[j]);
    if (!run.preview)
        CProgressReport::AddMessage(kChainCategory, op.m_strName, 0, (run.k + run.a) / run.N);

    // Without an exposure series the record points at a 1×1 black depth map.
    run.R.depthmapwidth = 1;
    run.R.depthmapheight = 1;
    run.R.depthmap = s_usBlackPixel;
    if (const CExposureSeries *series = m_pAccordingExposureSeries) {
        run.R.depthmapwidth = series->m_iDepthMapWidth;
        run.R.depthmapheight = series->m_iDepthMapHeight;
        run.R.depthmap = series->m_pusDepthMap;
    }

    // With pre-smoothing, the kernel before the main one is the local-contrast pass.
    const bool upload = bPreSmoothing ? forcesCPU(kLocalContrast) : IsLastKernelCPU(index);
    // The next kernel is this operator's bw point or gradation if set, otherwise the next
    // operator's first.
    const bool download = op.m_bCalcBW            ? forcesCPU(kBWPoint)
                          : op.m_bCalcGradation ? forcesCPU(kGradation)
                                                  : IsNextKernelCPU(index);
    if (MP_UI_checkKernelIsTonemapping(kernel.constData()) == 0)
        RunKernel(kernel.constData(), run.size, run.picture, &run.R,
                  run.progress((run.k + run.a) / run.N, (1.0f - run.a) / run.N), upload, download);
    else
        RunToneMapping(run, op, upload, download);

    RunBWPointAndGradation(run, index, g);
    run.k += 1.0f;
    if (!run.preview)
        CProgressReport::AddMessage(kChainCategory, run.k / run.N);
}

// Rows 0 to 2 hold fixed smoothing values and row 3 the layer. For g > 0, row 4 gets the
// operator's geometry row and row 3 takes the opacity from the row before it. g = 0 copies row 0.
// A negative g leaves row 4 cleared.
void CPostProcessing::RunPreSmoothing(SRun &run, int index, int g)
{
    const SOperator &op = m_vecOperators[index];
    MP_Params &R = run.R;
    kernelrecord::clearRows(R);
    R.p[0][0] = 0.4f;
    R.p[1][0] = 0.0f;
    kernelrecord::setCurve(R.p[2], kPreSmoothingCurve);
    kernelrecord::setLayer(R.p[3]);
    if (g > 0 && g < MP_MAX_PARAMETER) {
        R.p[3][1] = run.S[g - 1][1]; // the operator's own opacity
        kernelrecord::copyRow(R.p[4], run.S[g]);
    } else if (g == 0) {
        kernelrecord::copyRow(R.p[4], run.S[0]);
    }
    // The kernel after the smoothing is the main one if needed, else the bw point, the gradation
    // or the next operator.
    const bool download = IsMainKernelNeeded(op) ? forcesCPU(op.m_strKernel)
                          : op.m_bCalcBW          ? forcesCPU(kBWPoint)
                          : op.m_bCalcGradation   ? forcesCPU(kGradation)
                                                  : IsNextKernelCPU(static_cast<unsigned int>(index));
    RunKernel(kLocalContrast, run.size, run.picture, &R, run.progress(run.k / run.N, kPreSmoothingShare / run.N),
              IsLastKernelCPU(static_cast<unsigned int>(index)), download);
}

void CPostProcessing::RunToneMapping(SRun &run, const SOperator &op, bool upload, bool download)
{
    const QByteArray kernel = op.m_strKernel.toLatin1();
    MP_Params &R = run.R;
    const int M = MP_UI_GetTonemappingMultipleMode();
    const int T = MP_UI_GetTM3dIterations();
    // D is taken before the repetitions zero rows 3 and 4, so the 3-D rounds still get the
    // operator's larger value.
    const float D = MP_max(R.p[3][0], R.p[4][0]);
    // The operator's share is cut into n steps of q.
    const float s0 = (run.k + run.a) / run.N;
    // The share is split into n = 2T + 21 steps: 20 − M for the main run, one per repetition, two
    // per 3-D round and one for the final sub-sharpen. Example: T = 2, M = 1, N = 1 and a = 0 give
    // n = 25 and q = 0.04, so the rounds start at 0.8.
    const int n = 2 * T + kToneMappingSteps + 1;
    const float q = (1.0f - run.a) / run.N / static_cast<float>(n);
    const auto step = [&](int first, int steps) {
        return run.progress(s0 + static_cast<float>(first) * q, static_cast<float>(steps) * q);
    };

    if (M > 0) {
        const float x = R.p[1][0];
        // Example: x = 0.5 becomes 0.25 + 0.5·0.5^2.71 ≈ 0.327.
        R.p[1][0] = x * (1.0f - x) + x * std::pow(x, 2.71f);
    }
    RunKernel(kernel.constData(), run.size, run.picture, &R, step(0, kToneMappingSteps - M), upload,
              (M > 0 || T > 0) ? false : download);
    for (int r = 0; r < M; ++r) {
        R.p[0][0] = 0.0f;
        // Each repetition moves row 1 halfway toward 0.5: 0.327 becomes about 0.413.
        R.p[1][0] = 0.5f * R.p[1][0] + 0.25f;
        R.p[3][0] = 0.0f;
        R.p[4][0] = 0.0f;
        kernelrecord::copyRow(R.p[7], run.S[7]);
        RunKernel(kernel.constData(), run.size, run.picture, &R, step(kToneMappingSteps - M + r, 1), false,
                  r == M - 1 && T == 0);
    }
    if (T <= 0)
        return;
    const float fT = static_cast<float>(T);
    // Example: T = 2 gives f = 3.4, so the rounds use 0.294 and 0.588; T = 1 gives f ≈ 1.756.
    const float f = fT * ((fT - 2.0f) / -18.0f + 1.7f);
    for (int j = 1; j <= T; ++j) {
        R.p[0][0] = D;
        R.p[1][0] = static_cast<float>(j) / f;
        // Row 2 is copied from snapshot row 7 again before each kernel, so every round starts from
        // the operator's values.
        kernelrecord::copyRow(R.p[2], run.S[7]);
        RunKernel(kSubSharpen, run.size, run.picture, &R, step(kToneMappingSteps + 2 * (j - 1), 1), false, false);
        kernelrecord::copyRow(R.p[2], run.S[7]);
        RunKernel(kSubDeNoise, run.size, run.picture, &R, step(kToneMappingSteps + 1 + 2 * (j - 1), 1), false,
                  false);
    }
    kernelrecord::copyRow(R.p[2], run.S[7]);
    // Only this last sub-sharpen carries the operator's download flag.
    RunKernel(kSubSharpen, run.size, run.picture, &R, step(kToneMappingSteps + 2 * T, 1), false, download);
}

void CPostProcessing::RunBWPointAndGradation(SRun &run, int index, int g)
{
    const SOperator &op = m_vecOperators[index];
    const auto i = static_cast<unsigned int>(index);
    const bool bMainNeeded = IsMainKernelNeeded(op);
    const bool bPreSmoothing = op.m_iPrecalcSmooth >= 1;
    // Returns the CPU answer for the kernel that ran just before the bw point: the main kernel,
    // the pre-smoothing, or an earlier operator's last.
    const auto lastOfOperator = [&] {
        return bMainNeeded ? forcesCPU(op.m_strKernel) : bPreSmoothing ? forcesCPU(kLocalContrast) : IsLastKernelCPU(i);
    };
    MP_Params &R = run.R;
    if (op.m_bCalcBW) {
        kernelrecord::clearRows(R);
        // The luminance range is measured again on the picture as the main kernel left it.
        MP_UI_GetMinMaxLuminance(run.picture, &R.lummin, &R.lummax, static_cast<float>(run.size.width()),
                                 static_cast<float>(run.size.height()));
        // These kernels take no share of the progress.
        RunKernel(kBWPoint, run.size, run.picture, &R, {}, lastOfOperator(),
                  op.m_bCalcGradation ? forcesCPU(kGradation) : IsNextKernelCPU(i));
    }
    if (op.m_bCalcGradation) {
        kernelrecord::clearRows(R);
        kernelrecord::setCurve(R.p[0], kGradationCurve);
        kernelrecord::setLayer(R.p[1]);
        if (g >= 0 && g < MP_MAX_PARAMETER)
            kernelrecord::copyRow(R.p[2], run.S[g]);
        // When a bw point ran, it is the kernel before the gradation.
        RunKernel(kGradation, run.size, run.picture, &R, {}, op.m_bCalcBW ? forcesCPU(kBWPoint) : lastOfOperator(),
                  IsNextKernelCPU(i));
    }
}

// The picture holds three 16-bit channels per pixel. The stop icon is centred horizontally and
// lifted 64 rows; pure-black icon pixels and pixels outside the picture are skipped.
void CPostProcessing::AddCancelRequestToBuffer(unsigned short *picture, int w, int h)
{
    if (!picture || w < 1 || h < 1)
        return;
    const QImage icon = QImage(QStringLiteral(":/images/Stop-256.png")).convertToFormat(QImage::Format_RGB32);
    if (!icon.isNull()) {
        for (int r = 0; r < icon.height(); ++r) {
            const int y = h / 2 - kCancelIconLift - icon.height() / 2 + r;
            for (int c = 0; c < icon.width(); ++c) {
                const int x = w / 2 + c - icon.width() / 2;
                const QRgb v = icon.pixel(c, r);
                if (x < 0 || x >= w || y < 0 || y >= h || (v & 0xFFFFFFu) == 0)
                    continue;
                unsigned short *px = picture + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3;
                const int rgb[3] = {qRed(v), qGreen(v), qBlue(v)};
                // Each channel averages the pixel with the icon's 8-bit value scaled by 256.
                // Example: 0x2E2E (11822) and red 255 give (11822 + 65280) / 2 = 38551.
                for (int ch = 0; ch < 3; ++ch)
                    px[ch] = static_cast<unsigned short>((px[ch] + 256 * rgb[ch]) / 2);
            }
        }
    }

    QImage text(w, kCancelTextHeight, QImage::Format_RGB32);
    // An opaque black background marks every pixel the text does not touch, and those are skipped
    // below.
    text.fill(0xFF000000u);
    {
        QPainter painter(&text);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Source composition makes drawn text replace the background instead of blending with it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setFont(QFont(QStringLiteral("Arial"), 28));
        painter.setPen(Qt::white);
        painter.drawText(text.rect(), Qt::AlignCenter,
                         QCoreApplication::translate("postprocessing", "Berechnung abgebrochen"));
    }
    for (int r = 0; r < kCancelTextHeight; ++r) {
        const int y = h / 2 + kCancelTextOffset + r;
        if (y < 0 || y >= h)
            continue;
        for (int x = 0; x < w; ++x) {
            const QRgb v = text.pixel(x, r);
            if ((v & 0xFFFFFFu) == 0)
                continue;
            unsigned short *px = picture + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3;
            const unsigned int rgb[3] = {static_cast<unsigned int>(qRed(v)), static_cast<unsigned int>(qGreen(v)),
                                         static_cast<unsigned int>(qBlue(v))};
            for (int ch = 0; ch < 3; ++ch)
                px[ch] = static_cast<unsigned short>(((256u - rgb[ch]) * px[ch] + rgb[ch] * 256u * rgb[ch]) >> 8);
        }
    }
}

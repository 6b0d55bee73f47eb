// The post-processing dock's assistants applied to a picture: the optimiser's
// noise pass, its tone, contrast, colour and sharpness pass, and the mood
// pass. Each fills one record per operation; rows a kernel does not name keep
// what the kernel before it left, and each kernel's masks are cleared.

#include "model/postprocessing.h"

#include "model/kernelrecord.h"
#include "model/postprocessingsettings.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/analysis/estimators.h"
#include "engine/imaging/stats.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

using kernelrecord::Curve;

// Builds one parameter record per assistant pass and sends it, kernel by kernel, through a runner
// lambda to RunKernel, which works on the picture in place. CAssistantRecord owns that record and
// writes first-column values, curves and (x, y) points into its rows. On each run it sets the
// kernel's layer row from the catalogue, clears its geometry row and calls the runner. The record
// is reused for every kernel of a pass, so rows and columns a call does not write keep the
// previous kernel's values. ProcessOptimizerPass1 runs one noise kernel. ProcessOptimizerPass2
// runs up to four kernels whose progress spans are their weights divided by the total checked
// weight. ProcessEmotion walks seven axes that are neutral at 0.5 and reports its own progress in
// sixths.
constexpr unsigned int kOptimizerNoiseCategory = 12;
// Progress category shared by all four kernels of the second optimiser pass; each kernel gets its
// own start and span within it.
constexpr unsigned int kOptimizerCategory = 13;
// The mood pass reports to this category itself, through CProgressReport. Its kernels run with
// category -1.
constexpr unsigned int kMoodCategory = 20;
// Quality row of the HD kernels the optimiser runs.
constexpr float kOptimizerQuality = 0.334f;
// The neutral colour temperature of the mood pass.
constexpr float kMoodTemperature = 0.35385185f;

// Six-value curves written into a row by kernelrecord::setCurve. kBand08 is kBand with its fifth
// value lowered to 0.8.
const Curve kBand{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
const Curve kBand08{0.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.0f};
const Curve kRise{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const Curve kFall{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
const Curve kMid{0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
const Curve kFading{1.0f, 1.0f, 0.9f, 0.8f, 0.3f, 0.0f};

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Assistant log lines appear only in a full-size run, and not in animation mode 1.
bool logsAssistant(bool preview)
{
    return !preview && MP_UI_GetAnimMode() != 1;
}

// One operation's record with the rows the assistants write.
class CAssistantRecord
{
public:
    using Runner = std::function<void(const char *, MP_Params *, int, float, float)>;

    // The header gets the scaling factor between width/height and the working size. The runner
    // decides what a run does with the record; the mood pass's runner skips kernels when there is
    // no picture.
    CAssistantRecord(unsigned int width, unsigned int height, const QSize &size, Runner runner)
        : m_pRecord(kernelrecord::makeRecord()), m_Runner(std::move(runner))
    {
        kernelrecord::setHeader(*m_pRecord, kernelrecord::scalingFactor(width, height, size));
    }

    // Direct access for what the chained setters cannot reach, such as lummin/lummax or columns
    // past the first two.
    MP_Params &R() { return *m_pRecord; }
    // p[0][0], p[1][0], … in order.
    CAssistantRecord &values(std::initializer_list<float> firsts)
    {
        int row = 0;
        for (float v : firsts)
            m_pRecord->p[row++][0] = v;
        return *this;
    }
    CAssistantRecord &curve(int row, const Curve &y)
    {
        kernelrecord::setCurve(m_pRecord->p[row], y);
        return *this;
    }
    // x goes into column 0 and y into column 1 of the row; other columns are left alone.
    CAssistantRecord &point(int row, float x, float y)
    {
        m_pRecord->p[row][0] = x;
        m_pRecord->p[row][1] = y;
        return *this;
    }
    // The catalogue's layer row of the kernel at opacity, no masks; then the run.
    void run(const char *name, float opacity = 100.0f, int category = -1, float start = 0.0f, float span = 0.0f)
    {
        const MP_KernelInfo &row = MP_kernelRow(name);
        if (row.layerRow >= 0)
            kernelrecord::setLayer(m_pRecord->p[row.layerRow], opacity);
        if (row.geometryRow >= 0)
            kernelrecord::clearRow(m_pRecord->p[row.geometryRow]);
        // The runner only gets a pointer. The record stays owned here and is what the next run
        // starts from.
        m_Runner(name, m_pRecord.get(), category, start, span);
    }

private:
    std::unique_ptr<MP_Params> m_pRecord;
    Runner m_Runner;
};

// A six-point curve through (0, 0) and (1, 1) with the inner y values.
void lagrangePoints(float *row, float y1, float y2, float y3, float y4)
{
    const float points[12] = {0.0f, 0.0f, 0.2f, y1, 0.4f, y2, 0.6f, y3, 0.8f, y4, 1.0f, 1.0f};
    std::copy(std::begin(points), std::end(points), row);
}

} // namespace

// Returns at once in animation mode 1, when the DeNoise row is unchecked, or when there is no
// picture or size. The measured noise n, weighted by the preview scaling factor, gives the optimum
// o. The kernel gets o plus the dock's trend, clamped to [0, 1].
void CPostProcessing::ProcessOptimizerPass1(unsigned int width, unsigned int height, bool preview,
                                            unsigned short *picture, QSize size)
{
    IPostProcessingSettings &dock = IPostProcessingSettings::Current();
    if (MP_UI_GetAnimMode() == 1 || !dock.IsOptimizeChecked(EOptimizeRow::DeNoise) || !picture || size.isEmpty())
        return;
    if (logsAssistant(preview))
        PL_LogLine("Optimizer DeNoise -------------------------------------------------");
    CAssistantRecord record(width, height, size, [&](const char *name, MP_Params *R, int c, float s, float d) {
        RunKernel(name, size, picture, R, {c, s, d});
    });
    const float n = MP_UI_CalcOptimizeDeNoiseValue(size.width(), size.height(), picture, 2);
    // Example: scaling factor 4 and n = 0.04 give sqrt(4)·sqrt(0.04) = 0.4. With a trend of 0.1
    // the kernel's strength is 0.5.
    const float o = clamp01(std::sqrt(record.R().previewscalingfactor) * std::sqrt(n));
    // Outside batch mode the slider shows the measured optimum, not the trended value the kernel
    // gets.
    if (MP_UI_GetIsBatchMode() == 0)
        dock.SetOptimizeDenoiseSliderValueF(o);
    // Row 0 is the strength, row 1 the HD quality and row 2 a flat curve. Start 0 and span 1 give
    // this single kernel the whole progress range of its category.
    record.values({clamp01(o + dock.GetOptimizeTrend(EOptimizeRow::DeNoise)), kOptimizerQuality})
        .curve(2, kernelrecord::FLAT)
        .run("MP_calcPixelDeNoiseLumHD", 100.0f, kOptimizerNoiseCategory, 0.0f, 1.0f);
}

void CPostProcessing::ProcessOptimizerPass2(unsigned int width, unsigned int height, bool preview,
                                            unsigned short *picture, QSize size)
{
    IPostProcessingSettings &dock = IPostProcessingSettings::Current();
    if (!picture || size.isEmpty())
        return;
    const bool bTone = dock.IsOptimizeChecked(EOptimizeRow::Gamma);
    const bool bContrast = dock.IsOptimizeChecked(EOptimizeRow::Contrast);
    const bool bColor = dock.IsOptimizeChecked(EOptimizeRow::Color);
    const bool bSharpen = dock.IsOptimizeChecked(EOptimizeRow::Sharpen);
    // Each checked row adds its weight, and each kernel's progress span is its weight over W, so
    // the checked kernels fill the range. Example: tone and sharpen checked give W = 0.7, so tone
    // spans 0.143 and sharpen starts there and spans 0.857. With nothing checked W is 0, but then
    // no span is computed.
    const float W = (bTone ? 0.1f : 0.0f) + (bContrast ? 0.2f : 0.0f) + (bColor ? 0.1f : 0.0f)
                    + (bSharpen ? 0.6f : 0.0f);
    float P = 0.0f;
    const bool bShowSliders = MP_UI_GetIsBatchMode() == 0;
    const bool bLog = logsAssistant(preview);
    const int w = size.width();
    const int h = size.height();
    CAssistantRecord record(width, height, size, [&](const char *name, MP_Params *R, int c, float s, float d) {
        RunKernel(name, size, picture, R, {c, s, d});
    });
    MP_Params &R = record.R();
    // The measured optimum plus the user's trend for that row, clamped to [0, 1].
    const auto trended = [&](float optimum, EOptimizeRow row) { return clamp01(optimum + dock.GetOptimizeTrend(row)); };

    if (bTone) {
        if (bLog)
            PL_LogLine("Optimizer Gamma ---------------------------------------------------");
        // The bw-point kernel reads the luminance range from the record's header fields, so they
        // are measured first.
        MP_UI_GetMinMaxLuminance(picture, &R.lummin, &R.lummax, static_cast<float>(w), static_cast<float>(h));
        // Row 0 gets (0, 100). This kernel runs with category -1 and takes no share of the pass's
        // progress.
        record.point(0, 0.0f, 100.0f).run("MP_calcPixelautomaticbwpoint");
        const float g = clamp01(1.0f - MP_UI_CalcOptimizeGammaValue(w, h, picture));
        if (bShowSliders)
            dock.SetOptimizeGammaSliderValueF(g);
        // The trended gamma is mapped into [0.3, 0.7]; g = 0.5 with no trend gives 0.5.
        record.values({0.5f, 0.5f, trended(g, EOptimizeRow::Gamma) * 0.4f + 0.3f})
            .curve(3, kMid)
            .run("MP_calcPixelBasicTools", 100.0f, kOptimizerCategory, P, 0.1f / W);
        P += 0.1f / W;
    }
    if (bContrast) {
        if (bLog)
            PL_LogLine("Optimizer Contrast ------------------------------------------------");
        // Example: a measured contrast of 0.025 becomes 0.25, whose square root is 0.5, so c =
        // 0.5. Any measurement of 0.1 or more gives c = 0.
        const float c = 1.0f - std::sqrt(clamp01(10.0f * MP_UI_CalcOptimizeContrastValue(w, h, picture)));
        if (bShowSliders)
            dock.SetOptimizeContrastSliderValueF(c);
        const double scaling = R.previewscalingfactor;
        // r is the working pixel count over the squared scaling factor, in millions, divided by 18
        // and capped at 1. Example: 3000×2000 at factor 1 gives 6/18 ≈ 0.333, so row 0 becomes
        // 0.8·0.333 + 0.2 ≈ 0.467.
        const auto r = static_cast<float>(
            std::min(static_cast<double>(w) * static_cast<double>(h) / (scaling * scaling) / 1000000.0 / 18.0, 1.0));
        record.values({0.8f * r + 0.2f, trended(c, EOptimizeRow::Contrast)})
            .curve(2, kMid)
            .run("MP_calcPixelLocalContrast", 100.0f, kOptimizerCategory, P, 0.2f / W);
        P += 0.2f / W;
    }
    if (bColor) {
        if (bLog)
            PL_LogLine("Optimizer Color ---------------------------------------------------");
        // Clamping to [0.01, 0.99] keeps k between about 0.0035 and 0.80. Example: a measurement
        // of 0.5 gives 1 − 0.5^0.35 ≈ 0.215.
        const float k
            = 1.0f - std::pow(std::clamp(MP_UI_CalcOptimizeColorValue(w, h, picture), 0.01f, 0.99f), 0.35f);
        if (bShowSliders)
            dock.SetOptimizeColorSliderValueF(k);
        // The trended colour value is mapped into [0.2, 0.8].
        record.values({trended(k, EOptimizeRow::Color) * 0.6f + 0.2f})
            .curve(1, kernelrecord::FLAT)
            .run("MP_calcPixelColorIntensity", 100.0f, kOptimizerCategory, P, 0.1f / W);
        P += 0.1f / W;
    }
    // Animation mode 1 skips sharpening even when its row is checked.
    if (bSharpen && MP_UI_GetAnimMode() != 1) {
        if (bLog)
            PL_LogLine("Optimizer Sharpen -------------------------------------------------");
        // Example: a measurement of 0.02 gives 1 − 0.5 = 0.5; anything at or above 0.04 gives 0.
        const float s = clamp01(1.0f - MP_UI_CalcOptimizeSharpenValue(w, h, 3, picture) / 0.04f);
        if (bShowSliders)
            dock.SetOptimizeSharpenSliderValueF(s);
        record.values({trended(s, EOptimizeRow::Sharpen), kOptimizerQuality})
            .curve(2, kernelrecord::FLAT)
            .run("MP_calcPixelHDLumSharpen", 100.0f, kOptimizerCategory, P, 0.6f / W);
    }
}

// Each axis value e1 to e7 is neutral at 0.5 and picks the left or right group of kernels by its
// side. Exactly 0.5 runs nothing on that axis. Kernels use the default layer at opacity 100 unless
// an opacity is given. A missing picture makes the runner skip the kernels, but the record is
// still filled and progress is still reported.
void CPostProcessing::ProcessEmotion(unsigned int width, unsigned int height, bool preview,
                                     unsigned short *picture, QSize size, float e1, float e2, float e3, float e4,
                                     float e5, float e6, float e7)
{
    if (logsAssistant(preview))
        PL_LogLine("Ermotions ------- -------------------------------------------------");
    CAssistantRecord K(width, height, size, [&](const char *name, MP_Params *R, int c, float s, float d) {
        if (picture && !size.isEmpty())
            RunKernel(name, size, picture, R, {c, s, d});
    });
    MP_Params &R = K.R();
    // The left side's strength u and the right side's t of an axis value.
    const auto left = [](float e) { return 2.0f * (0.5f - e); };
    const auto right = [](float e) { return 2.0f * (e - 0.5f); };
    const auto report = [](float f) { CProgressReport::AddMessage(kMoodCategory, f); };

    // Axis 1: winter / summer.
    if (e1 > 0.5f) {
        // Only the summer side sets the eight palette rows, each around 0.5 by t times its entry;
        // t = 1 gives row 0 = 0.7.
        const float t = right(e1);
        const float palette[8] = {0.2f, 0.3f, 0.13f, -0.09f, -0.23f, -0.3f, -0.27f, -0.16f};
        for (int i = 0; i < 8; ++i)
            R.p[i][0] = 0.5f + t * palette[i];
        K.run("MP_calcPixelColorPalette");
    }
    // The temperature runs on either side once e1 is more than 0.001 from neutral. e1 = 0 gives
    // about 0.187 and e1 = 1 gives about 0.520.
    if (std::fabs(e1 - 0.5f) > 0.001f)
        K.values({kMoodTemperature + 0.333f * (e1 - 0.5f)}).curve(1, kernelrecord::FLAT).run("MP_calcPixelColorTemperature");
    report(1.0f / 6.0f);

    // Axis 2: dreamy / dramatic.
    if (e2 < 0.5f) {
        const float u = left(e2);
        // These three kernels run in sequence on the same record, so each later call overwrites
        // only the rows it names.
        K.values({0.2f, 0.25f - 0.25f * u}).curve(2, kBand).run("MP_calcPixelLocalContrast");
        K.values({1.0f, 0.5f * u}).curve(2, kBand08).run("MP_calcPixelSoftRGBContrast");
        // At u = 1 the rows are 0.8, 0.2 and 0.8, with (0.5, 0.5) in row 3.
        K.values({0.5f + 0.3f * u, 0.5f - 0.3f * u, 0.8f}).point(3, 0.5f, 0.5f).run("MP_calcPixelCenterLight");
    } else if (e2 > 0.5f) {
        const float t = right(e2);
        // t = 1 gives a contrast strength of 0.25 + 0.75 = 1.0.
        K.values({1.0f, 0.25f + 0.75f * t}).curve(2, kBand).run("MP_calcPixelLocalContrast");
        K.values({0.3f * t, 0.5f * t}).curve(2, kernelrecord::FLAT).run("MP_calcPixelBleachBypass");
    }
    report(1.0f / 3.0f);

    // Axis 3: cool / heated.
    if (e3 < 0.5f) {
        const float u = left(e3);
        K.values({0.2f, 0.25f - 0.25f * u}).curve(2, kBand).run("MP_calcPixelLocalContrast");
        K.values({0.5f - 0.22f * u, 0.5f + 0.1f * u, 0.5f + 0.2f * u}).run("MP_calcPixelColorBalance");
    } else if (e3 > 0.5f) {
        const float t = right(e3);
        // Only row 0's twelve columns receive the points. At t = 1 the inner y values are 0.08,
        // 0.34, 0.66 and 0.92, so the segment between x = 0.4 and 0.6 has slope 1.6.
        lagrangePoints(R.p[0], 0.2f - 0.12f * t, 0.4f - 0.06f * t, 0.6f + 0.06f * t, 0.8f + 0.12f * t);
        K.run("MP_calcPixelGradationLagrange");
        K.values({0.65f, 0.25f + 0.5f * t}).curve(2, kBand).run("MP_calcPixelLocalContrast");
        K.values({0.5f + 0.25f * t, 0.5f - 0.07f * t, 0.5f - 0.05f * t}).run("MP_calcPixelColorBalance");
    }

    // Axis 4: sad / glamour.
    if (e4 < 0.5f) {
        const float u = left(e4);
        K.values({0.1f * u, 0.7f * u}).curve(2, kernelrecord::FLAT).run("MP_calcPixelBleachBypass");
        // This is the mirror of the heated curve. At u = 1 the inner values are 0.32, 0.46, 0.54
        // and 0.68, so the middle slope is 0.4.
        lagrangePoints(R.p[0], 0.2f + 0.12f * u, 0.4f + 0.06f * u, 0.6f - 0.06f * u, 0.8f - 0.12f * u);
        K.run("MP_calcPixelGradationLagrange");
    } else if (e4 > 0.5f) {
        const float t = right(e4);
        K.values({0.5f + 0.08f * t}).curve(1, kernelrecord::FLAT).run("MP_calcPixelColorIntensity");
        // Only row 0 is written, so every other row keeps what the colour-intensity run left.
        K.values({0.5f * t}).run("MP_calcPixelHistogramEqualize");
        K.values({1.0f, 0.25f * t}).curve(2, kBand08).run("MP_calcPixelSoftRGBContrast");
    }
    // This report covers axes 3 and 4; axis 3 sends none of its own.
    report(0.5f);

    // Axis 5: mysterious / gentle.
    if (e5 < 0.5f) {
        const float u = left(e5);
        K.values({0.5f, 0.25f + 0.5f * u}).curve(2, kFall).run("MP_calcPixelLocalContrast");
        K.values({0.5f, 0.5f, 0.5f - 0.2f * u}).curve(3, kRise).run("MP_calcPixelBasicTools");
        K.values({0.5f - 0.3f * u}).curve(1, kFading).run("MP_calcPixelColorIntensity");
        K.values({0.5f - 0.05f * u, 0.5f - 0.05f * u, 0.5f + 0.05f * u}).run("MP_calcPixelColorBalance");
    } else if (e5 > 0.5f) {
        const float t = right(e5);
        K.values({0.15f, 0.25f - 0.25f * t}).curve(2, kFall).run("MP_calcPixelLocalContrast");
        K.values({0.5f, 0.5f, 0.5f + 0.15f * t}).curve(3, kRise).run("MP_calcPixelBasicTools");
        K.values({0.5f + 0.1f * t, 0.5f, 0.5f - 0.1f * t}).run("MP_calcPixelColorBalance");
        // The bloom's third row is the neutral mood temperature. Row 3 gets the falling curve.
        K.values({0.15f, 0.4f * t, kMoodTemperature}).curve(3, kFall).run("MP_calcPixelImageBloom");
    }
    report(2.0f / 3.0f);

    // Axis 6: wandering / focused.
    if (e6 < 0.5f) {
        const float u = left(e6);
        // The smoothing strength goes through opacity: u = 0.5 runs it at 50.
        K.values({0.35f, 1.0f}).curve(2, kernelrecord::FLAT).run("MP_calcPixelImageSmooth", 100.0f * u);
        K.values({1.0f, 0.5f - 0.3f * u}).curve(2, kBand).run("MP_calcPixelSoftContrast");
        K.values({0.5f - 0.1f * u, 0.5f + 0.15f * u, 0.8f}).point(3, 0.5f, 0.5f).run("MP_calcPixelCenterLight");
    } else if (e6 > 0.5f) {
        const float t = right(e6);
        K.values({0.2f, 0.8f}).point(2, 0.5f, 0.5f).run("MP_calcPixelFocus", 100.0f * t);
        // The vignette takes three steps because row 4 columns 2 to 4 lie beyond what values() and
        // point() write.
        K.values({0.43f, 0.3f, 0.8f}).point(3, 0.5f, 0.5f);
        R.p[4][2] = R.p[4][3] = R.p[4][4] = 1.0f;
        K.run("MP_calcPixelVignette", 100.0f * t);
        K.values({0.5f * t}).run("MP_calcPixelHistogramEqualize");
    }
    report(5.0f / 6.0f);

    // Axis 7: old / modern.
    if (e7 < 0.5f) {
        const float u = left(e7);
        // Row 0 holds the mix strength, and row 1 columns 2 to 4 a fixed colour given as 8-bit
        // values over 255.
        K.values({0.9f * u});
        R.p[1][2] = 229.0f / 255.0f;
        R.p[1][3] = 178.0f / 255.0f;
        R.p[1][4] = 108.0f / 255.0f;
        K.run("MP_calcPixelColorMix");
        K.values({0.5f, 0.5f - 0.25f * u, 0.8f}).point(3, 0.5f, 0.5f).run("MP_calcPixelCenterLight");
    } else if (e7 > 0.5f) {
        const float t = right(e7);
        K.values({1.0f, 0.5f - 0.2f * t}).curve(2, kernelrecord::FLAT).run("MP_calcPixelSoftContrast");
        K.values({0.05f, 0.25f - 0.25f * t}).curve(2, kBand).run("MP_calcPixelLocalContrast");
        K.values({0.5f, 0.25f + 0.4f * t}).curve(2, kBand).run("MP_calcPixelLocalContrast");
        K.values({kMoodTemperature - 0.03f * t}).curve(1, kernelrecord::FLAT).run("MP_calcPixelColorTemperature");
    }
    report(1.0f);
    report(1.0f);
}

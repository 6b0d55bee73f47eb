// Fixed preparations of a loaded picture by recipes of catalogue kernels, in
// place on the full-size picture: by picture type, by darkening the lights,
// and by stretching the black and white points. One record per operation;
// between kernels only the rows a step names change.

#include "model/exposure.h"

#include "model/kernelrecord.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/kernelthreads.h"

#include "platform/log.h"

#include <QString>

#include <vector>

namespace {

using kernelrecord::Curve;

// The recipes run from type 1 to this value; a type above it has no recipe in imageTypes().
constexpr int kLastImageType = 9;
// Held only while a picture-type preparation runs; the exponent is raised to this lowest value but
// never lowered.
constexpr float kImageTypeSampleRate = 0.5f;
constexpr float kImageTypeLowestExponent = 3.5f;

// Curve row of the denoise step: unlike the other curves it starts at 1.0 and reaches 0 by its
// fourth point.
const Curve kDarkOnly{1.0f, 0.6f, 0.1f, 0.0f, 0.0f, 0.0f};
// Gradation curves of types 3, 5, 6 and 8 and 9; each rises from 0 to 1 over six points and
// differs only in the middle ones.
const Curve kCurveA{0.0f, 0.23f, 0.42f, 0.6f, 0.8f, 1.0f};
const Curve kCurveB{0.0f, 0.23f, 0.42f, 0.61f, 0.8f, 1.0f};
const Curve kCurveC{0.0f, 0.16f, 0.36f, 0.55f, 0.75f, 1.0f};
const Curve kCurveD{0.0f, 0.22f, 0.41f, 0.6f, 0.8f, 1.0f};

// One kernel of a recipe: its leading values p[i][0], then (when it has
// one) a curve row, the normal layer and an empty mask row.
struct SPrepareStep
{
    const char *kernel;
    std::vector<float> values;
    // Null leaves out the curve row, so the layer row follows the values directly.
    const Curve *curve = nullptr;
};

// With no leading values the curve goes into row 0, the layer into row 1 and the mask into row 2.
SPrepareStep gradation(const Curve &curve)
{
    return {"MP_calcPixelGradationLagrange", {}, &curve};
}
SPrepareStep histogramEqualize(float strength)
{
    return {"MP_calcPixelHistogramEqualize", {strength}};
}
SPrepareStep localContrast(float radius, float strength)
{
    return {"MP_calcPixelLocalContrast", {radius, strength}, &kernelrecord::FLAT};
}
SPrepareStep colorContrast(float radius, float strength)
{
    return {"MP_calcPixelColorContrast", {radius, strength}, &kernelrecord::FLAT};
}
SPrepareStep sharpen(float strength)
{
    return {"MP_calcPixelSharpen", {strength}, &kernelrecord::FLAT};
}
SPrepareStep deNoiseVariance(float radius, float smoothing)
{
    return {"MP_calcPixelDeNoiseVariance", {radius, smoothing}, &kDarkOnly};
}

struct SImageType
{
    const char *text;
    std::vector<SPrepareStep> steps;
};

// Index type - 1 picks a recipe; the list is built once, on the first call, and shared by every
// preparation.
const std::vector<SImageType> &imageTypes()
{
    static const std::vector<SImageType> s_Types = {
        {"ImageType=1 - Landschaft", {colorContrast(1.0f, 0.5f)}},
        {"ImageType=2 - Architektur", {histogramEqualize(0.25f), localContrast(1.0f, 0.5f), sharpen(0.25f)}},
        {"ImageType=3 - Nachtaufnahme", {gradation(kCurveA), deNoiseVariance(0.25f, 0.5f)}},
        {"ImageType=4 - Portrait", {localContrast(1.0f, 0.1f)}},
        {"ImageType=5 - Alte Gewölbe", {gradation(kCurveB), localContrast(1.0f, 0.75f)}},
        {"ImageType=6 - Innenaufnahmen", {gradation(kCurveC), colorContrast(0.5f, 0.4f)}},
        {"ImageType=7 - Botanik", {colorContrast(1.0f, 0.6f), localContrast(0.25f, 0.1f), sharpen(0.3f)}},
        {"ImageType=8 - Gewaesser", {gradation(kCurveD), colorContrast(1.0f, 0.4f)}},
        {"ImageType=9 - Makroaufnahme", {gradation(kCurveD), colorContrast(1.0f, 0.3f), sharpen(0.5f)}},
    };
    return s_Types;
}

// The engine settings a picture-type preparation changes, put back on
// every way out.
class CImageTypeSettings
{
public:
    // Reads all four settings before changing any, so the destructor puts back the values from
    // before, including an exponent it left alone.
    CImageTypeSettings()
        : m_iPanorama(MP_UI_GetPanoramaMode()), m_iTM3d(MP_UI_GetTM3dIterations()),
          m_fSampleRate(MP_UI_GetKernelSampleRate()), m_fExponent(MP_UI_GetKernelExponent())
    {
        MP_UI_SetKernelSampleRate(kImageTypeSampleRate);
        if (m_fExponent < kImageTypeLowestExponent)
            MP_UI_SetKernelExponent(kImageTypeLowestExponent);
        MP_UI_SetPanoramaMode(1);
        MP_UI_SetTM3dIterations(0);
    }
    ~CImageTypeSettings()
    {
        MP_UI_SetPanoramaMode(m_iPanorama);
        MP_UI_SetTM3dIterations(m_iTM3d);
        MP_UI_SetKernelSampleRate(m_fSampleRate);
        MP_UI_SetKernelExponent(m_fExponent);
    }
    CImageTypeSettings(const CImageTypeSettings &) = delete;
    CImageTypeSettings &operator=(const CImageTypeSettings &) = delete;

private:
    int m_iPanorama;
    int m_iTM3d;
    float m_fSampleRate;
    float m_fExponent;
};

std::unique_ptr<MP_Params> prepareRecord()
{
    auto record = kernelrecord::makeRecord();
    kernelrecord::setHeader(*record, 1.0f);
    return record;
}

// Rows are filled in order: localContrast(1.0, 0.5) gives p[0][0] = 1.0 and p[1][0] = 0.5, the
// curve in p[2] and the layer in p[3], and clears p[4]. Other columns of the value rows, and rows
// past the mask, keep what earlier steps wrote.
void setStepRows(MP_Params &R, const SPrepareStep &step)
{
    int row = 0;
    for (float v : step.values)
        R.p[row++][0] = v;
    if (step.curve)
        kernelrecord::setCurve(R.p[row++], *step.curve);
    kernelrecord::setLayer(R.p[row++]);
    kernelrecord::clearRow(R.p[row]);
}

} // namespace

// Types below 1 return before the lock is taken; a type above 9 takes the lock and sets and
// restores the settings, but runs no kernel.
void CExposure::PrepareByImageType(int type)
{
    if (type < 1)
        return;
    MP_EngineLock lock;
    // Declared after the lock, so the settings are restored before the lock is released.
    CImageTypeSettings settings;
    auto record = prepareRecord();
    if (type > kLastImageType)
        return;
    const SImageType &recipe = imageTypes()[static_cast<size_t>(type - 1)];
    PL_LogLine(recipe.text);
    // The black and white points are stretched before the first step of the recipe, using the same
    // record.
    PrepareAutomaticBW(*record);
    for (const SPrepareStep &step : recipe.steps) {
        setStepRows(*record, step);
        // Source and destination are the same buffer, so each step works on the result of the one
        // before.
        RunKernel(step.kernel, m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, record.get());
    }
}

void CExposure::PrepareOptimizeLights()
{
    MP_EngineLock lock;
    auto record = prepareRecord();
    MP_Params &R = *record;
    PrepareAutomaticBW(R);
    // The luminance is measured again before the second pass, so that pass darkens by what the
    // first left. At L = 0.8 the third value is 0.1 and at L = 0.2 it is 0.4; without a buffer L
    // is 0.
    for (int pass = 0; pass < 2; ++pass) {
        const float L = m_pusBuffer ? MP_UI_GetAverageLuminanceFull(m_pusBuffer, static_cast<float>(m_iWidth),
                                                                    static_cast<float>(m_iHeight))
                                    : 0.0f;
        // The brighter the picture, the more its lights are darkened; 0.5 is neutral.
        setStepRows(R, {"MP_calcPixelLightShadow", {1.0f, 0.0f, 0.5f - 0.5f * L, 0.5f}});
        RunKernel("MP_calcPixelLightShadow", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, &R);
    }
    // The points are stretched again after the lights are darkened.
    PrepareAutomaticBW(R);
}

// Takes the lock and a fresh record; the other preparations call the overload below while they
// hold their own lock.
void CExposure::PrepareAutomaticBW()
{
    MP_EngineLock lock;
    PrepareAutomaticBW(*prepareRecord());
}

void CExposure::PrepareAutomaticBW(MP_Params &record)
{
    // Without a buffer, lummin and lummax keep whatever the record held before.
    if (m_pusBuffer)
        MP_UI_GetMinMaxLuminance(m_pusBuffer, &record.lummin, &record.lummax, static_cast<float>(m_iWidth),
                                 static_cast<float>(m_iHeight));
    RunKernel("MP_calcPixelbwpoint", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, &record);
}

// The film-type pass: one row of the film-type table rendered into a picture
// by up to eight kernels. The intensity a blends the film's values with the
// neutral ones: 0.5 for palette, brightness, contrast and saturation, 0.36
// for temperature, 0 for gradation, noise/sharpness and infrared.

#include "model/postprocessing.h"

#include "model/kernelrecord.h"
#include "model/postprocessingsettings.h"

#include "engine/MP_calc.h"

#include <cmath>

namespace {

// Renders one film-type row into the picture in place, using one record shared by all its kernels.
// The local run lambda writes the layer row just after a kernel's value rows, runs the kernel and
// clears every row for the next one. Each kernel runs only when its value, blended by the
// intensity a, moves at least kNeutralEpsilon from neutral. The order is fixed: infrared hue,
// palette, gradation, brightness/contrast, denoise or sharpen, saturation, temperature, grain. The
// grain depends only on m_fFilmGrain, not on a.
constexpr float kInfraredThreshold = 0.005f;
constexpr float kNeutralEpsilon = 0.001f;
constexpr float kNeutralTemperature = 0.36f;
// Less grain in the lights.
const kernelrecord::Curve kGrainCurve{1.0f, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f};

bool differs(float value, float neutral)
{
    return std::fabs(value - neutral) >= kNeutralEpsilon;
}

} // namespace

void CPostProcessing::ProcessFilmType(unsigned int width, unsigned int height, bool, unsigned short *picture,
                                      QSize size)
{
    using namespace kernelrecord;
    SFilmType F;
    if (m_iFilmTyp < 1 || !picture || size.isEmpty()
        || !IPostProcessingSettings::Current().GetFilmType(m_iFilmTyp, F))
        return;
    const float a = m_fFilmIntensity;
    // For a value v, a·v + h is the blend a·v + (1 − a)·0.5. Example: a = 0.6 and v = 0.8 give
    // 0.48 + 0.2 = 0.68.
    const float h = 0.5f * (1.0f - a);
    auto record = makeRecord();
    MP_Params &R = *record;
    setHeader(R, scalingFactor(width, height, size));
    // Each pass: its value rows, then layer and empty masks after them.
    const auto run = [&](const char *name, int layerRow) {
        setLayer(R.p[layerRow]);
        RunKernel(name, size, picture, &R);
        clearRows(R);
    };

    const float X = a * F.m_fInfrared;
    if (X > kInfraredThreshold) {
        // The hue rows use the same blend around 0.5, with X as the intensity.
        const float hx = 0.5f * (1.0f - X);
        const float hue[6] = {hx, hx + 0.4f * X, hx + X, hx + 0.1f * X, hx, hx};
        for (int i = 0; i < 6; ++i)
            R.p[i][0] = hue[i];
        run("MP_calcPixelHueExpose", 6);
    }

    bool bPalette = false;
    for (size_t i = 0; i < F.m_fPalette.size(); ++i) {
        const float v = a * F.m_fPalette[i] + h - 0.5f;
        // The deviation from neutral keeps its sign but is raised to 0.75. Example: v = 0.16 gives
        // 0.5 + 0.253 = 0.753.
        const float c = 0.5f + MP_sign(v) * std::pow(std::fabs(v), 0.75f);
        R.p[i][0] = c;
        bPalette = bPalette || differs(c, 0.5f);
    }
    if (bPalette)
        run("MP_calcPixelColorPalette", 8);
    // The palette rows are written even when the palette is not run, so they are cleared before
    // the gradation uses row 0.
    clearRows(R);

    const float G = a * F.m_fGradation;
    if (std::fabs(G) >= kNeutralEpsilon) {
        const float points[12] = {0.0f, 0.0f, 0.2f, 0.2f - G, 0.4f, 0.4f - 0.5f * G,
                                  0.6f, 0.6f + 0.5f * G, 0.8f, 0.8f + G, 1.0f, 1.0f};
        std::copy(std::begin(points), std::end(points), R.p[0]);
        run("MP_calcPixelGradationLagrange", 1);
    }

    const float B = a * F.m_fBrightness + h;
    const float C = a * F.m_fContrast + h;
    if (differs(B, 0.5f) || differs(C, 0.5f)) {
        R.p[0][0] = B;
        R.p[1][0] = C;
        R.p[2][0] = 0.5f;
        setCurve(R.p[3], FLAT);
        run("MP_calcPixelBasicTools", 4);
    }

    const float D = a * F.m_fDenoiseSharp;
    if (std::fabs(D) >= kNeutralEpsilon) {
        R.p[0][0] = std::fabs(D);
        setCurve(R.p[1], FLAT);
        // The sign picks the kernel and the magnitude is its strength, so one film value covers
        // both denoising and sharpening.
        run(D < 0.0f ? "MP_calcPixelDeNoiseAverage" : "MP_calcPixelSharpen", 2);
    }

    const float S = a * F.m_fSaturation + h;
    if (differs(S, 0.5f)) {
        R.p[0][0] = S;
        setCurve(R.p[1], FLAT);
        run("MP_calcPixelColorIntensity", 2);
    }

    // The temperature blends toward 0.36 instead of 0.5: a = 0.5 and a film value of 0.5 give
    // 0.43.
    const float T = a * F.m_fTemperature + kNeutralTemperature * (1.0f - a);
    if (differs(T, kNeutralTemperature)) {
        R.p[0][0] = T;
        setCurve(R.p[1], FLAT);
        run("MP_calcPixelColorTemperature", 2);
    }

    if (std::fabs(m_fFilmGrain) >= kNeutralEpsilon) {
        R.p[0][0] = m_fFilmGrain;
        R.p[1][0] = F.m_fGrainSize;
        setCurve(R.p[2], kGrainCurve);
        run("MP_calcPixelAddGrain", 3);
    }
}

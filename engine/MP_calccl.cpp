#include "engine/MP_calccl.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int32_t _category = -1;
float _progressstart = 0.0f;
float _progressdelta = 0.0f;

int32_t forceCPU_MP_calcPixelDeNoiseMedian = 0;
int32_t forceCPU_MP_calcPixelReExposePicture = 0;
int32_t forceCPU_MP_calcPixelSyntheticExposePicture = 0;
int32_t forceCPU_MP_calcPixelmanualbwpoint = 0;
int32_t forceCPU_MP_calcPixelBasicTools = 0;
int32_t forceCPU_MP_calcPixelColorTint = 0;
int32_t forceCPU_MP_calcPixelNegative = 0;
int32_t forceCPU_MP_calcPixelGreyscale = 0;
int32_t forceCPU_MP_calcPixelColorSolarize = 0;
int32_t forceCPU_MP_calcPixelGammaColor = 0;
int32_t forceCPU_MP_calcPixelColorIntensity = 0;
int32_t forceCPU_MP_calcPixelColorTemperature = 0;
int32_t forceCPU_MP_calcPixelColorBalance = 0;
int32_t forceCPU_MP_calcPixelWhitebalance = 0;
int32_t forceCPU_MP_calcPixelGradationLagrange = 0;
int32_t forceCPU_MP_calcPixelXFlip = 0;
int32_t forceCPU_MP_calcPixelYFlip = 0;
int32_t forceCPU_MP_calcPixelUnderWater = 0;
int32_t forceCPU_MP_calcPixelDeNoiseAverage = 0;
int32_t forceCPU_MP_calcPixelSepia = 0;
int32_t forceCPU_MP_calcPixelPosterize = 0;
int32_t forceCPU_MP_calcPixelSharpen = 0;
int32_t forceCPU_MP_calcPixelLocalWhiteBalance = 0;
int32_t forceCPU_MP_calcPixelLightShadow = 0;
int32_t forceCPU_MP_calcPixelColorLightShadow = 0;
int32_t forceCPU_MP_calcPixelHSL = 0;
int32_t forceCPU_MP_calcPixelVignette = 0;
int32_t forceCPU_MP_calcPixelLensCorrection = 0;
int32_t forceCPU_MP_calcPixelAirbag = 0;
int32_t forceCPU_MP_calcPixelWaveDistort = 0;
int32_t forceCPU_MP_calcPixelColorPalette = 0;
int32_t forceCPU_MP_calcPixelBleachBypass = 0;
int32_t forceCPU_MP_calcPixelColorSpaceConversion = 0;
int32_t forceCPU_MP_calcPixelDeNoiseHD = 0;
int32_t forceCPU_MP_calcPixelDeNoiseLumHD = 0;
int32_t forceCPU_MP_calcPixelHDSharpen = 0;
int32_t forceCPU_MP_calcPixelHDLumSharpen = 0;
int32_t forceCPU_MP_calcPixelHDRaverage = 0;
int32_t forceCPU_MP_calcPixelFastHDRentropy = 0;
int32_t forceCPU_MP_calcPixelFastHDRrgrbgb = 0;
int32_t forceCPU_MP_calcPixelFastHDRdistance = 0;
int32_t forceCPU_MP_calcPixelHDRlumentropy = 0;
int32_t forceCPU_MP_calcPixelHDRlumrgb = 0;
int32_t forceCPU_MP_calcPixelHDRlinear = 0;
int32_t forceCPU_MP_calcPixelHDRloglinear = 0;
int32_t forceCPU_MP_calcPixelHDRquadriclinear = 0;
int32_t forceCPU_MP_calcPixelHDRsatlig = 0;
int32_t forceCPU_MP_calcPixelFastHDRabsdist = 0;
namespace {

// ---------------------------------------------------------------------------
// Skip rules: true when the parameters make the kernel a no-op. A comparison
// with NaN never holds, so a NaN keeps the kernel running. The mask row plays
// no part: neutral values skip the kernel even when it has geometry sets.
// ---------------------------------------------------------------------------

constexpr float kOff = 0.001f;  // a slider at its low end, blend mode 0
constexpr float kFull = 0.999f; // a slider at its high end

float p0(const MP_Params *params, int row)
{
    return params->p[row][0];
}

bool isLow(const MP_Params *params, int row)
{
    return p0(params, row) <= kOff;
}

bool isHigh(const MP_Params *params, int row)
{
    return p0(params, row) >= kFull;
}

// The neutral centre of a two-sided slider.
bool isMid(const MP_Params *params, int row)
{
    const float v = p0(params, row);
    return v >= 0.499f && v <= 0.501f;
}

bool isNear(float v, float centre)
{
    return v >= centre - kOff && v <= centre + kOff;
}

bool areMid(const MP_Params *params, int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row)
        if (!isMid(params, row))
            return false;
    return true;
}

bool lowWithLayer(const MP_Params *params, int row, int layerRow)
{
    return isLow(params, row) && isLow(params, layerRow);
}

bool MP_SharpenNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 2); }
bool MP_DeNoiseNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 2); }
bool MP_AddGrainNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 3); }
bool MP_ColorTintNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 2); }
bool MP_RedEyesNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 1); }
bool MP_LocalWhitebalanceNeutral(const MP_Params *params) { return lowWithLayer(params, 1, 2); }
bool MP_ImageBloomNeutral(const MP_Params *params) { return lowWithLayer(params, 1, 4); }
bool MP_ImageSmoothNeutral(const MP_Params *params) { return lowWithLayer(params, 1, 3); }

bool MP_LightShadowNeutral(const MP_Params *params)
{
    return isHigh(params, 0) && isLow(params, 1) && areMid(params, 2, 3) && isLow(params, 4);
}

bool MP_ManualBwPointNeutral(const MP_Params *params)
{
    return isLow(params, 0) && isHigh(params, 1) && isLow(params, 2);
}

bool MP_ColorBalanceNeutral(const MP_Params *params) { return areMid(params, 0, 2) && isLow(params, 3); }
bool MP_ColorIntensityNeutral(const MP_Params *params) { return isMid(params, 0) && isLow(params, 2); }
bool MP_ColorPaletteNeutral(const MP_Params *params) { return areMid(params, 0, 7) && isLow(params, 8); }
bool MP_HslNeutral(const MP_Params *params) { return areMid(params, 0, 2) && isLow(params, 4); }
bool MP_HueNeutral(const MP_Params *params) { return areMid(params, 0, 5) && isLow(params, 6); }
bool MP_ColorLightShadowNeutral(const MP_Params *params) { return areMid(params, 0, 1) && isLow(params, 2); }
bool MP_BasicToolsNeutral(const MP_Params *params) { return areMid(params, 0, 2) && isLow(params, 4); }

// Colour mix is neutral only at exactly zero strength.
bool MP_ColorMixNeutral(const MP_Params *params)
{
    return p0(params, 0) <= 0.0f && isLow(params, 2);
}

bool MP_RadialBlurNeutral(const MP_Params *params)
{
    return isLow(params, 0) && isMid(params, 1) && isLow(params, 2);
}

// The slider's default temperature.
constexpr float kDefaultTemperature = 0.35385185f;

bool MP_ColorTemperatureNeutral(const MP_Params *params)
{
    return isNear(p0(params, 0), kDefaultTemperature) && isLow(params, 2);
}

// The colour of row 0 (columns 2, 3, 4) is grey.
bool MP_WhitebalanceNeutral(const MP_Params *params)
{
    const float r = params->p[0][2];
    const float g = params->p[0][3];
    const float b = params->p[0][4];
    return std::fabs(r - g) <= kOff && std::fabs(g - b) <= kOff && std::fabs(r - b) <= kOff
           && isLow(params, 1);
}

// The six points of the curve in row 0 lie on the identity.
bool MP_GradationNeutral(const MP_Params *params)
{
    for (int k = 0; k < 6; ++k)
        if (!(std::fabs(params->p[0][2 * k] - params->p[0][2 * k + 1]) <= kOff))
            return false;
    return isLow(params, 1);
}

bool strengthAt(const MP_Params *params, float neutral)
{
    return isNear(p0(params, 1), neutral) && isLow(params, 3);
}

bool MP_SoftContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.5f); }
bool MP_SoftRGBContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.0f); }
bool MP_LocalContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.25f); }
bool MP_LocalContourNeutral(const MP_Params *params) { return strengthAt(params, 0.5f); }
bool MP_ColorContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.25f); }

// ---------------------------------------------------------------------------
// The registry. One row per kernel name:
//   name, entry, family (subsystem), skip rule, size rule, size value,
//   geometry row, spline row, flags, stored CPU flag.
// Registering a kernel means filling in its entry cell (the second column,
// nullptr until the family builds the kernel); a row with a null entry runs
// nothing, exactly like an unknown name. The first 169 rows are the
// dispatchable kernels; the rows marked MP_KERNEL_NO_CPU_ENTRY are catalogue
// kernels that only have table answers and never get an entry.
// ---------------------------------------------------------------------------

const MP_KernelInfo s_KernelTable[] = {
    {"MP_calcPixelCombinedPrePass", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 2.0f, -1, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelYFlip", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     MP_KERNEL_FULL_SIZE, &forceCPU_MP_calcPixelYFlip},
    {"MP_calcPixelXFlip", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelXFlip},
    {"MP_calcPixelEnhance", nullptr, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 5, 3,
     0, nullptr},
    {"MP_calcPixelColorEnhance", nullptr, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 5, -1,
     0, nullptr},
    {"MP_calcPixelArtworkEnhance", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 3, -1,
     0, nullptr},
    {"MP_calcPixelOilpaint", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 2, -1,
     0, nullptr},
    {"MP_calcPixelTMmeandiff", MP_calcPixelTMmeandiff, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMmeanlog", MP_calcPixelTMmeanlog, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMmeanlin", MP_calcPixelTMmeanlin, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMmeanexp", MP_calcPixelTMmeanexp, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMfattal", MP_calcPixelTMfattal, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMgradlum", MP_calcPixelTMgradlum, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMconstgradlum", MP_calcPixelTMconstgradlum, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMsigmoid", MP_calcPixelTMsigmoid, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMlummeangrad", MP_calcPixelTMlummeangrad, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelTMintense", MP_calcPixelTMintense, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 7, 5,
     MP_KERNEL_TONEMAPPING, nullptr},
    {"MP_calcPixelDeNoiseAverage", nullptr, 5, MP_DeNoiseNeutral, MP_KernelSizeRule::Fixed, 2.0f, 3, 1,
     MP_KERNEL_NO_SCALING, &forceCPU_MP_calcPixelDeNoiseAverage},
    {"MP_calcPixelSubDeNoiseAverage", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 2.0f, -1, -1,
     MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelDeNoiseMedian", nullptr, 5, MP_DeNoiseNeutral, MP_KernelSizeRule::Fixed, 1.0f, 3, 1,
     MP_KERNEL_NO_SCALING, &forceCPU_MP_calcPixelDeNoiseMedian},
    {"MP_calcPixelDeNoiseVariance", nullptr, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelDeNoiseMinMax", nullptr, 5, MP_DeNoiseNeutral, MP_KernelSizeRule::Fixed, 1.0f, 3, 1,
     MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelDeNoiseIterative", nullptr, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 5, 3,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelDeNoiseHD", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 80.0f, 4, 2,
     MP_KERNEL_SLOW_GPU, &forceCPU_MP_calcPixelDeNoiseHD},
    {"MP_calcPixelDeNoiseLumHD", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 80.0f, 4, 2,
     MP_KERNEL_SLOW_GPU, &forceCPU_MP_calcPixelDeNoiseLumHD},
    {"MP_calcPixelSyntheticExposePicture", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelSyntheticExposePicture},
    {"MP_calcPixelReExposePicture", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelReExposePicture},
    {"MP_calcPixelLocalWhitebalance", nullptr, 10, MP_LocalWhitebalanceNeutral, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 3, -1,
     0, &forceCPU_MP_calcPixelLocalWhiteBalance},
    {"MP_calcPixelColorIntensity", MP_calcPixelColorIntensity, 10, MP_ColorIntensityNeutral, MP_KernelSizeRule::Fixed, 0.0f, 3, 1,
     0, &forceCPU_MP_calcPixelColorIntensity},
    {"MP_calcPixelColorMix", MP_calcPixelColorMix, 10, MP_ColorMixNeutral, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     0, nullptr},
    {"MP_calcPixelColorTemperature", MP_calcPixelColorTemperature, 10, MP_ColorTemperatureNeutral, MP_KernelSizeRule::Fixed, 0.0f, 3, 1,
     0, &forceCPU_MP_calcPixelColorTemperature},
    {"MP_calcPixelDaytime", MP_calcPixelDaytime, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, 1,
     0, nullptr},
    {"MP_calcPixelYeartime", nullptr, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelPolfilter", nullptr, 10, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelWeighedBW", MP_calcPixelWeighedBW, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelColorTint", MP_calcPixelColorTint, 10, MP_ColorTintNeutral, MP_KernelSizeRule::Fixed, 0.0f, 3, 1,
     0, &forceCPU_MP_calcPixelColorTint},
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelmanualbwpoint", MP_calcPixelmanualbwpoint, 9, MP_ManualBwPointNeutral, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     0, &forceCPU_MP_calcPixelmanualbwpoint},
    {"MP_calcPixelautomaticbwpoint", MP_calcPixelautomaticbwpoint, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 1, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelManualRGBpoint", MP_calcPixelManualRGBpoint, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelLightShadow", nullptr, 9, MP_LightShadowNeutral, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     0, &forceCPU_MP_calcPixelLightShadow},
    {"MP_calcPixelColorLightShadow", MP_calcPixelColorLightShadow, 10, MP_ColorLightShadowNeutral, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     0, &forceCPU_MP_calcPixelColorLightShadow},
    {"MP_calcPixelChromaticAberration", nullptr, 10, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 3, -1,
     0, nullptr},
    {"MP_calcPixelComicPaint", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 6, -1,
     0, nullptr},
    {"MP_calcPixelPencilPaint", nullptr, 11, nullptr, MP_KernelSizeRule::FixedTimesPsf, 25.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelChannelSmooth", nullptr, 10, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 5, -1,
     0, nullptr},
    {"MP_calcPixelImageSmooth", nullptr, 10, MP_ImageSmoothNeutral, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelVeilingGlare", MP_calcPixelVeilingGlare, 9, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelLocalContrast", MP_calcPixelLocalContrast, 9, MP_LocalContrastNeutral, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelLocalContour", MP_calcPixelLocalContour, 9, MP_LocalContourNeutral, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelColorContrast", nullptr, 10, MP_ColorContrastNeutral, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, 2,
     0, nullptr},
    {"MP_calcPixelColorSmooth", nullptr, 10, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, -1,
     0, nullptr},
    {"MP_calcPixelSkySmooth", nullptr, 5, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, -1,
     0, nullptr},
    {"MP_calcPixelImageBloom", nullptr, 10, MP_ImageBloomNeutral, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 5, 3,
     0, nullptr},
    {"MP_calcPixelNeonLight", nullptr, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelSharpen", nullptr, 5, MP_SharpenNeutral, MP_KernelSizeRule::Fixed, 1.0f, 3, 1,
     0, &forceCPU_MP_calcPixelSharpen},
    {"MP_calcPixelHDSharpen", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 80.0f, 4, 2,
     MP_KERNEL_SLOW_GPU, &forceCPU_MP_calcPixelHDSharpen},
    {"MP_calcPixelHDLumSharpen", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 80.0f, 4, 2,
     MP_KERNEL_SLOW_GPU, &forceCPU_MP_calcPixelHDLumSharpen},
    {"MP_calcPixelSubSharpen", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 1.0f, -1, -1,
     0, nullptr},
    {"MP_calcPixelBasicTools", nullptr, 9, MP_BasicToolsNeutral, MP_KernelSizeRule::Fixed, 0.0f, 5, 3,
     0, &forceCPU_MP_calcPixelBasicTools},
    {"MP_calcPixelAddGrain", nullptr, 9, MP_AddGrainNeutral, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelHSL", MP_calcPixelHSL, 10, MP_HslNeutral, MP_KernelSizeRule::Fixed, 0.0f, 5, 3,
     0, &forceCPU_MP_calcPixelHSL},
    {"MP_calcPixelHueShift", MP_calcPixelHueShift, 10, MP_HueNeutral, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     0, nullptr},
    {"MP_calcPixelHueExpose", MP_calcPixelHueExpose, 10, MP_HueNeutral, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     0, nullptr},
    {"MP_calcPixelVignette", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_FULL_SIZE, &forceCPU_MP_calcPixelVignette},
    {"MP_calcPixelCenterLight", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelLensCorrection", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     MP_KERNEL_FULL_SIZE, &forceCPU_MP_calcPixelLensCorrection},
    {"MP_calcPixelChromaticMove", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelFocus", nullptr, 10, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelBokehBlur", nullptr, 10, nullptr, MP_KernelSizeRule::Fixed, 256.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelTiltShift", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 5, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelTiltFog", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelTiltColor", MP_calcPixelTiltColor, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelHistogramEqualize", MP_calcPixelHistogramEqualize, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelWhitebalance", MP_calcPixelWhitebalance, 10, MP_WhitebalanceNeutral, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     0, &forceCPU_MP_calcPixelWhitebalance},
    {"MP_calcPixelGradationLagrange", MP_calcPixelGradationLagrange, 9, MP_GradationNeutral, MP_KernelSizeRule::Fixed, 0.0f, 2, 0,
     0, &forceCPU_MP_calcPixelGradationLagrange},
    {"MP_calcPixelBleachBypass", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, 2,
     0, &forceCPU_MP_calcPixelBleachBypass},
    {"MP_calcPixelPosterize", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     0, &forceCPU_MP_calcPixelPosterize},
    {"MP_calcPixelLightTuner", nullptr, 9, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 4, -1,
     0, nullptr},
    {"MP_calcPixelWaxPaint", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 4, -1,
     0, nullptr},
    {"MP_calcPixelSoftRelief", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelOelbild", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 5, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelPlastics", nullptr, 11, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, 4, -1,
     0, nullptr},
    {"MP_calcPixelAddReflector", nullptr, 10, nullptr, MP_KernelSizeRule::FixedTimesPsf, 50.0f, 3, -1,
     0, nullptr},
    {"MP_calcPixelUnderWater", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     MP_KERNEL_FULL_SIZE, &forceCPU_MP_calcPixelUnderWater},
    {"MP_calcPixelColorSolarize", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     0, &forceCPU_MP_calcPixelColorSolarize},
    {"MP_calcPixelGreyscale", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     0, &forceCPU_MP_calcPixelGreyscale},
    {"MP_calcPixelNegative", MP_calcPixelNegative, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 1, -1,
     0, &forceCPU_MP_calcPixelNegative},
    {"MP_calcPixelGammaColor", MP_calcPixelGammaColor, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     0, &forceCPU_MP_calcPixelGammaColor},
    {"MP_calcPixelSepia", MP_calcPixelSepia, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, 0,
     0, &forceCPU_MP_calcPixelSepia},
    {"MP_calcPixelColorBalance", MP_calcPixelColorBalance, 10, MP_ColorBalanceNeutral, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     0, &forceCPU_MP_calcPixelColorBalance},
    {"MP_calcPixelColorPalette", MP_calcPixelColorPalette, 10, MP_ColorPaletteNeutral, MP_KernelSizeRule::Fixed, 0.0f, 9, -1,
     0, &forceCPU_MP_calcPixelColorPalette},
    {"MP_calcPixelMandelbrot", MP_calcPixelMandelbrot, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelC64", nullptr, 10, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelPainting", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelBubble", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelAirbag", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, &forceCPU_MP_calcPixelAirbag},
    {"MP_calcPixelRotate", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelAddFrame", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelPerspective", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelHorizon", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelTwirl", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelMagnet", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelWarp", nullptr, 10, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 5, 3,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelDirBlur", nullptr, 10, nullptr, MP_KernelSizeRule::FixedTimesPsf, 500.0f, 4, 2,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelDirSharpen", nullptr, 5, nullptr, MP_KernelSizeRule::FixedTimesPsf, 500.0f, 4, 2,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelRadialBlur", nullptr, 10, MP_RadialBlurNeutral, MP_KernelSizeRule::SliderTimesPsf, 200.0f, 3, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, nullptr},
    {"MP_calcPixelWaveDistort", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, 5,
     MP_KERNEL_FULL_SIZE, &forceCPU_MP_calcPixelWaveDistort},
    {"MP_calcPixelBorder", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelColorSpaceConversion", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelColorSpaceConversion},
    {"MP_calcPixelSinCity", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     0, nullptr},
    {"MP_calcPixelInvSinCity", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     0, nullptr},
    {"MP_calcPixelStars", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelMoon", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelGlasStruct", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelCubify", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureTone", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 9, 7,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureDust", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureLight", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, 5,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureDouble", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, 5,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureFilmframe", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 3, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureProjection", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureVignette", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureCloth", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureCrack", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureStone", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructurePaper", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructureMetal", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelStructurePuzzle", nullptr, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelBlackWhite", nullptr, 9, nullptr, MP_KernelSizeRule::SliderTimesPsf, 500.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelLensFlare", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelRain", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelSnow", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelAirBubbles", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelSoapBubbles", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelRegenbogen", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelPolarLight", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelPopart", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 6, -1,
     MP_KERNEL_FULL_SIZE, nullptr},
    {"MP_calcPixelPsycho", nullptr, 11, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 5, 3,
     0, nullptr},
    {"MP_calcPixelSoftContrast", nullptr, 9, MP_SoftContrastNeutral, MP_KernelSizeRule::Fixed, 0.0f, 4, 2,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelSoftRGBContrast", nullptr, 10, MP_SoftRGBContrastNeutral, MP_KernelSizeRule::Fixed, 0.0f, 4, 2,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelRemoveArtifacts", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelpercentbwpoint", MP_calcPixelpercentbwpoint, 9, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 4, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelErode", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 10.0f, 4, 2,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelDilate", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 10.0f, 4, 2,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelDoppler", nullptr, 5, nullptr, MP_KernelSizeRule::Fixed, 10.0f, 4, 2,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelRedEyes", MP_calcPixelRedEyes, 10, MP_RedEyesNeutral, MP_KernelSizeRule::Fixed, 0.0f, 2, -1,
     0, nullptr},
    {"MP_calcPixelHDRaverage", MP_calcPixelHDRaverage, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRaverage},
    {"MP_calcPixelFastHDRentropy", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelFastHDRentropy},
    {"MP_calcPixelFastHDRdistance", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelFastHDRdistance},
    {"MP_calcPixelFastHDRrgrbgb", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelFastHDRrgrbgb},
    {"MP_calcPixelHDRlumentropy", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRlumentropy},
    {"MP_calcPixelHDRlumrgb", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRlumrgb},
    {"MP_calcPixelHDRlinear", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRlinear},
    {"MP_calcPixelHDRloglinear", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRloglinear},
    {"MP_calcPixelHDRquadriclinear", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRquadriclinear},
    {"MP_calcPixelHDRsatlig", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     0, &forceCPU_MP_calcPixelHDRsatlig},
    {"MP_calcPixelFastHDRabsdist", nullptr, 3, nullptr, MP_KernelSizeRule::Fixed, 0.0f, -1, -1,
     0, &forceCPU_MP_calcPixelFastHDRabsdist},
    {"MP_calcPixelHDRdetail", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelHDRrgbdetail", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelHDRfocusstacklin", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING, nullptr},
    {"MP_calcPixelHDRfocusstacklum", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING, nullptr},
    {"MP_calcPixelHDRfocusstackrgb", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING, nullptr},
    {"MP_calcPixelHDRfocusstackvar", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING, nullptr},
    {"MP_calcPixelHDRfocusstackmse", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING, nullptr},
    {"MP_calcPixelHDRfocusstackmce", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING, nullptr},
    {"MP_calcPixelHDRfocusstackpyramidmse", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING | MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelHDRfocusstackpyramidmce", nullptr, 3, nullptr, MP_KernelSizeRule::SliderTimesPsf, 50.0f, -1, -1,
     MP_KERNEL_FOCUSSTACKING | MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelHDRlinBlurHorVer", nullptr, 3, nullptr, MP_KernelSizeRule::RawSlider, 0.0f, -1, -1,
     MP_KERNEL_ALWAYS_CPU, nullptr},
    {"MP_calcPixelSuperquadric", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 0.0f, 7, -1,
     MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING | MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3ddepthfog", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 4, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3ddof", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 4, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dfocallength", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 4, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dlight", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 6, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3draytrace", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 9, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3drotation", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 9, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dshowz", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 2, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dsmooth", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 3, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dsnowcover", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 6, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dstereo", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 3, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
    {"MP_calcPixel3dstructure", nullptr, 0, nullptr, MP_KernelSizeRule::Fixed, 500.0f, 7, -1,
     MP_KERNEL_NO_CPU_ENTRY, nullptr},
};

constexpr size_t kTableSize = sizeof(s_KernelTable) / sizeof(s_KernelTable[0]);
constexpr size_t kDispatchableCount = 169;

// Answers for a name without a row.
constexpr int kUnknownKernelSize = 500;

// The extra kernel a test may register under a non-catalogue name.
char s_TestKernelName[128] = {0};
MP_KernelEntry s_pTestKernelEntry = nullptr;

bool hasFlag(const char *name, uint16_t flag)
{
    const MP_KernelInfo *info = MP_findKernelInfo(name);
    return info && (info->m_uFlags & flag) != 0;
}

// A float size truncated to 0..limit; NaN gives 0.
int truncToRange(float value, int limit)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= (float)limit)
        return limit;
    return (int)value;
}

// Base pixel count of a device call by the kernel size in pixels.
int basePixelCount(int k)
{
    struct Step
    {
        int m_iUpTo;
        int m_iCount;
    };
    static const Step steps[] = {{2, 128},   {10, 112},  {20, 96},   {30, 88},
                                 {50, 80},   {70, 72},   {110, 64},  {150, 56},
                                 {250, 48},  {350, 40},  {450, 36}};
    for (const Step &step : steps)
        if (k <= step.m_iUpTo)
            return step.m_iCount;
    return 32;
}

} // namespace

const MP_KernelInfo *MP_findKernelInfo(const char *name)
{
    if (!name)
        return nullptr;
    for (const MP_KernelInfo &info : s_KernelTable)
        if (std::strcmp(info.m_pName, name) == 0)
            return &info;
    return nullptr;
}

const MP_KernelInfo *MP_kernelInfoTable(size_t *count)
{
    if (count)
        *count = kTableSize;
    return s_KernelTable;
}

size_t MP_dispatchableKernelCount()
{
    return kDispatchableCount;
}

bool MP_setTestKernel(const char *name, MP_KernelEntry entry)
{
    if (!entry) {
        s_TestKernelName[0] = 0;
        s_pTestKernelEntry = nullptr;
        return true;
    }
    if (!name || !name[0] || MP_findKernelInfo(name) || std::strlen(name) >= sizeof(s_TestKernelName))
        return false;
    std::strcpy(s_TestKernelName, name);
    s_pTestKernelEntry = entry;
    return true;
}

int32_t MP_UI_executeKernel(const char *name, int32_t width, int32_t height, uint16_t *source,
                            uint16_t *dest, int32_t inBPP, int32_t outBPP, MP_Params *params,
                            int32_t category, float progressStart, float progressRange)
{
    // Kernels share the engine's task record, tables, scratch buffer and the
    // progress values below: a second caller waits before it stores anything.
    MP_EngineLock lock;
    _category = category;
    _progressstart = progressStart;
    _progressdelta = progressRange;
    if (!source || !dest)
        return -2;
    MP_KernelEntry entry = nullptr;
    if (const MP_KernelInfo *info = MP_findKernelInfo(name))
        entry = info->m_pEntry;
    else if (name && s_pTestKernelEntry && std::strcmp(name, s_TestKernelName) == 0)
        entry = s_pTestKernelEntry;
    if (!entry || !params)
        return 0;
    return entry(width, height, source, dest, inBPP, outBPP, params);
}

int32_t MP_UI_isKernelExecutionNeeded(const char *name, const MP_Params *params)
{
    const MP_KernelInfo *info = MP_findKernelInfo(name);
    if (!info || !info->m_pIsNeutral || !params)
        return 1;
    return info->m_pIsNeutral(params) ? 0 : 1;
}

int32_t MP_UI_getKernelGeometryIndex(const char *name)
{
    const MP_KernelInfo *info = MP_findKernelInfo(name);
    return info ? info->m_iGeometryRow : -1;
}

int32_t MP_UI_getKernelSplineIndex(const char *name)
{
    const MP_KernelInfo *info = MP_findKernelInfo(name);
    return info ? info->m_iSplineRow : -1;
}

int32_t MP_UI_getKernelSize(const char *name, const MP_Params *params)
{
    const MP_KernelInfo *info = MP_findKernelInfo(name);
    if (!info)
        return kUnknownKernelSize;
    const int limit = MP_MAX_KERNEL_HEIGHT;
    const float psf = params ? params->previewscalingfactor : 0.0f;
    switch (info->m_eSizeRule) {
    case MP_KernelSizeRule::Fixed:
        return (int32_t)info->m_fSize;
    case MP_KernelSizeRule::SliderTimesPsf: {
        // The slider read clamped like the kernels read it, so the window
        // table is built for the radius the kernel really uses.
        float slider = params ? params->p[0][0] : 0.0f;
        slider = slider > 0.0f ? std::min(slider, 1.0f) : 0.0f;
        return truncToRange((info->m_fSize * slider) * psf, limit);
    }
    case MP_KernelSizeRule::FixedTimesPsf:
        return truncToRange(info->m_fSize * psf, limit);
    case MP_KernelSizeRule::RawSlider:
        return truncToRange(params ? params->p[0][0] : 0.0f, limit);
    }
    return kUnknownKernelSize;
}

int32_t MP_UI_getMaxPixelPerKernel(const char *name, const MP_Params *params)
{
    const float multiplier = params ? params->unit_kernel_multiplier : 0.0f;
    const float exponent = params ? params->kernel_exponent : 0.0f;
    const int k = truncToRange((float)MP_UI_getKernelSize(name, params) * multiplier, 1 << 24);
    int count = basePixelCount(k);
    if (k > 2)
        count = truncToRange((float)count * ((1.0f + exponent) * 0.5f), 1 << 24);
    if (MP_UI_checkKernelForcesSlowGPUExecution(name))
        count = 4;
    else
        count = std::clamp(count, 2, 256);
    const int64_t pixels = (int64_t)count * (int64_t)MP_UI_GetPixelPerKernelPack();
    return (int32_t)std::clamp<int64_t>(pixels, 0, INT32_MAX);
}

int32_t MP_UI_checkKernelAllowsScaling(const char *name)
{
    return hasFlag(name, MP_KERNEL_NO_SCALING) ? 0 : 1;
}

int32_t MP_UI_checkKernelIsFocusStacking(const char *name)
{
    return hasFlag(name, MP_KERNEL_FOCUSSTACKING) ? 1 : 0;
}

int32_t MP_UI_checkKernelIsTonemapping(const char *name)
{
    return hasFlag(name, MP_KERNEL_TONEMAPPING) ? 1 : 0;
}

int32_t MP_UI_checkKernelForcesCPU(const char *name)
{
    const MP_KernelInfo *info = MP_findKernelInfo(name);
    if (!info)
        return 0;
    if (info->m_uFlags & MP_KERNEL_ALWAYS_CPU)
        return 1;
    return info->m_pForceCPU ? *info->m_pForceCPU : 0;
}

int32_t MP_UI_checkKernelForcesSlowGPUExecution(const char *name)
{
    return hasFlag(name, MP_KERNEL_SLOW_GPU) ? 1 : 0;
}

int32_t MP_UI_checkKernelNeedFullSize(const char *name)
{
    return hasFlag(name, MP_KERNEL_FULL_SIZE) ? 1 : 0;
}

float MP_UI_getSpecificKernelMultiplier(const char *)
{
    return 1.0f;
}

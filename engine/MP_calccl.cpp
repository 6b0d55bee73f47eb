/*
 * Keeps one registry row per kernel name, giving its entry function and its properties, and
 * answers the engine's questions from it. MP_kernelRow resolves a name through a hash index over
 * the table, then the optional test kernel row, then a shared unknown row, so every lookup yields
 * a row. MP_UI_executeKernel and MP_executeKernelRow hold the engine lock, record category and
 * progress, check buffers and pixel sizes against the row and call its entry. Neutral predicates
 * let callers skip kernels whose parameters change nothing, and the size and pixels-per-call
 * queries are derived from each row's size rule, size, preview scaling and flags. The forceCPU
 * globals switch single kernels to the CPU path when set non-zero.
 */
#include "engine/MP_calccl.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

// Set by MP_executeKernelRow under the engine lock before every dispatch, including one that then
// returns early, so they always describe the last call made.
int32_t _category = -1;
float _progressstart = 0.0f;
float _progressdelta = 0.0f;

// Each flag is pointed at by the forceCpu field of its kernel's table row; any non-zero value
// makes MP_kernelForcesCPU report true for that kernel. All start at 0.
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
// Values at or above 0.999 count as the slider's top.
constexpr float kFull = 0.999f; // a slider at its high end

float p0(const MP_Params *params, int row)
{
    // Column 0 of a row is the value every predicate reads, except the white balance and gradation
    // ones, which read other columns of row 0.
    return params->p[row][0];
}

bool isLow(const MP_Params *params, int row)
{
    // Negative values count as low too.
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
    // Inclusive window: 0.499 and 0.501 still count as centred, 0.502 does not.
    return v >= 0.499f && v <= 0.501f;
}

bool isNear(float v, float centre)
{
    // An inclusive window of 0.001 on each side: around 0.25, values 0.249 to 0.251 pass.
    return v >= centre - kOff && v <= centre + kOff;
}

bool areMid(const MP_Params *params, int firstRow, int lastRow)
{
    // Both ends inclusive; a range with firstRow above lastRow reads as centred.
    for (int row = firstRow; row <= lastRow; ++row)
        if (!isMid(params, row))
            return false;
    return true;
}

bool lowWithLayer(const MP_Params *params, int row, int layerRow)
{
    // In every predicate here the last check reads the row the table lists as layerRow for the
    // kernels that use it, so a low layer value is part of each neutral state.
    return isLow(params, row) && isLow(params, layerRow);
}

// Used by sharpen and by the de-noise rows: row 0 off and layer row 2 low; the two predicates test
// the same rows.
bool MP_SharpenNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 2); }
bool MP_DeNoiseNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 2); }
// Grain is neutral with row 0 off and layer row 3 low.
bool MP_AddGrainNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 3); }
bool MP_ColorTintNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 2); }
// Row 0 off and layer row 1 low.
bool MP_RedEyesNeutral(const MP_Params *params) { return lowWithLayer(params, 0, 1); }
// These three read row 1, not row 0, for their strength, with the layer row given second.
bool MP_LocalWhitebalanceNeutral(const MP_Params *params) { return lowWithLayer(params, 1, 2); }
bool MP_ImageBloomNeutral(const MP_Params *params) { return lowWithLayer(params, 1, 4); }
bool MP_ImageSmoothNeutral(const MP_Params *params) { return lowWithLayer(params, 1, 3); }

bool MP_LightShadowNeutral(const MP_Params *params)
{
    // Row 0 at its top, row 1 off, rows 2 and 3 centred and layer row 4 low; all five must hold.
    return isHigh(params, 0) && isLow(params, 1) && areMid(params, 2, 3) && isLow(params, 4);
}

bool MP_ManualBwPointNeutral(const MP_Params *params)
{
    // Row 0 at its low end, row 1 at its top and layer row 2 low.
    return isLow(params, 0) && isHigh(params, 1) && isLow(params, 2);
}

// Rows 0 to 2 centred and layer row 3 low.
bool MP_ColorBalanceNeutral(const MP_Params *params) { return areMid(params, 0, 2) && isLow(params, 3); }
bool MP_ColorIntensityNeutral(const MP_Params *params) { return isMid(params, 0) && isLow(params, 2); }
// All eight rows 0 to 7 centred and layer row 8 low.
bool MP_ColorPaletteNeutral(const MP_Params *params) { return areMid(params, 0, 7) && isLow(params, 8); }
// Rows 0 to 2 centred and layer row 4 low; row 3, the table's splineRow for HSL and for basic
// tools, is not read.
bool MP_HslNeutral(const MP_Params *params) { return areMid(params, 0, 2) && isLow(params, 4); }
// Shared by the hue shift and hue expose rows: six centred rows and layer row 6.
bool MP_HueNeutral(const MP_Params *params) { return areMid(params, 0, 5) && isLow(params, 6); }
bool MP_ColorLightShadowNeutral(const MP_Params *params) { return areMid(params, 0, 1) && isLow(params, 2); }
bool MP_BasicToolsNeutral(const MP_Params *params) { return areMid(params, 0, 2) && isLow(params, 4); }

// Colour mix is neutral only at exactly zero strength.
bool MP_ColorMixNeutral(const MP_Params *params)
{
    // No tolerance here: a strength of 0.0005, which isLow would accept, still counts as a change.
    return p0(params, 0) <= 0.0f && isLow(params, 2);
}

bool MP_RadialBlurNeutral(const MP_Params *params)
{
    // Row 0 off, row 1 centred and layer row 2 low.
    return isLow(params, 0) && isMid(params, 1) && isLow(params, 2);
}

// The slider's default temperature.
constexpr float kDefaultTemperature = 0.35385185f;

bool MP_ColorTemperatureNeutral(const MP_Params *params)
{
    // Row 0 within 0.001 of the default, about 0.3529 to 0.3549, and layer row 2 low.
    return isNear(p0(params, 0), kDefaultTemperature) && isLow(params, 2);
}

// The colour of row 0 (columns 2, 3, 4) is grey.
bool MP_WhitebalanceNeutral(const MP_Params *params)
{
    // Columns 2, 3 and 4 pairwise within 0.001: 0.5, 0.5005, 0.5 is grey; 0.5, 0.502, 0.5 is not.
    const float r = params->p[0][2];
    const float g = params->p[0][3];
    const float b = params->p[0][4];
    return std::fabs(r - g) <= kOff && std::fabs(g - b) <= kOff && std::fabs(r - b) <= kOff
           && isLow(params, 1);
}

// The six points of the curve in row 0 lie on the identity.
bool MP_GradationNeutral(const MP_Params *params)
{
    // Six pairs in row 0, columns 0 and 1 through 10 and 11, each pair equal within 0.001; the
    // test is negated so that a NaN in any pair makes the curve count as changed.
    for (int k = 0; k < 6; ++k)
        if (!(std::fabs(params->p[0][2 * k] - params->p[0][2 * k + 1]) <= kOff))
            return false;
    return isLow(params, 1);
}

bool strengthAt(const MP_Params *params, float neutral)
{
    // Row 1 within 0.001 of the given centre and layer row 3 low; row 0 is not read.
    return isNear(p0(params, 1), neutral) && isLow(params, 3);
}

// SoftContrast and LocalContour centre on 0.5, LocalContrast and ColorContrast on 0.25,
// SoftRGBContrast on 0.0, where the window runs from -0.001 to 0.001.
bool MP_SoftContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.5f); }
bool MP_SoftRGBContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.0f); }
bool MP_LocalContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.25f); }
bool MP_LocalContourNeutral(const MP_Params *params) { return strengthAt(params, 0.5f); }
bool MP_ColorContrastNeutral(const MP_Params *params) { return strengthAt(params, 0.25f); }

// ---------------------------------------------------------------------------
// The registry. One row per kernel name, in the catalogue's order: the first
// 169 rows are the dispatchable kernels, the rows marked
// MP_KERNEL_NO_CPU_ENTRY are catalogue kernels that only have table answers
// and never get an entry. A row with .entry = nullptr runs nothing, exactly
// like an unknown name; building a kernel means writing its .entry here.
// The layer row is the row before the geometry row in every catalogue
// operator (the catalogue test checks both against PPOperators.xml).
// ---------------------------------------------------------------------------

using enum MP_KernelSizeRule;

// Rows are found by exact name through nameIndex and by entry through MP_kernelRowOfEntry, both
// taking the first match in this order. sizeRule and size feed MP_kernelSize, flags feed the
// property queries, forceCpu points at a flag above, isNeutral is the skip predicate, and inBytes
// and outBytes are the least pixel sizes MP_kernelCallKeepsContract accepts. Omitted fields take
// the type's defaults. Rows flagged MP_KERNEL_NO_CPU_ENTRY have no entry: they answer size, row
// and flag queries, and given buffers and params, a dispatch of one returns 0.
const MP_KernelInfo s_KernelTable[] = {
    {.name = "MP_calcPixelCombinedPrePass", .entry = MP_calcPixelCombinedPrePass, .family = 3,
     .size = 2, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelYFlip", .entry = MP_calcPixelYFlip, .family = 9,
     .flags = MP_KERNEL_FULL_SIZE, .forceCpu = &forceCPU_MP_calcPixelYFlip},
    {.name = "MP_calcPixelXFlip", .entry = MP_calcPixelXFlip, .family = 9,
     .forceCpu = &forceCPU_MP_calcPixelXFlip},
    {.name = "MP_calcPixelEnhance", .entry = MP_calcPixelEnhance, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 5, .splineRow = 3, .layerRow = 4},
    {.name = "MP_calcPixelColorEnhance", .entry = MP_calcPixelColorEnhance, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 5, .layerRow = 4},
    {.name = "MP_calcPixelArtworkEnhance", .entry = MP_calcPixelArtworkEnhance, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 3, .layerRow = 2},
    {.name = "MP_calcPixelOilpaint", .entry = MP_calcPixelOilpaint, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 2, .layerRow = 1},
    {.name = "MP_calcPixelTMmeandiff", .entry = MP_calcPixelTMmeandiff, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMmeanlog", .entry = MP_calcPixelTMmeanlog, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMmeanlin", .entry = MP_calcPixelTMmeanlin, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMmeanexp", .entry = MP_calcPixelTMmeanexp, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMfattal", .entry = MP_calcPixelTMfattal, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMgradlum", .entry = MP_calcPixelTMgradlum, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMconstgradlum", .entry = MP_calcPixelTMconstgradlum, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMsigmoid", .entry = MP_calcPixelTMsigmoid, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMlummeangrad", .entry = MP_calcPixelTMlummeangrad, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelTMintense", .entry = MP_calcPixelTMintense, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 7, .splineRow = 5, .layerRow = 6,
     .flags = MP_KERNEL_TONEMAPPING},
    {.name = "MP_calcPixelDeNoiseAverage", .entry = MP_calcPixelDeNoiseAverage, .family = 5,
     .size = 2, .geometryRow = 3, .splineRow = 1, .layerRow = 2, .flags = MP_KERNEL_NO_SCALING,
     .forceCpu = &forceCPU_MP_calcPixelDeNoiseAverage, .isNeutral = MP_DeNoiseNeutral},
    {.name = "MP_calcPixelSubDeNoiseAverage", .entry = MP_calcPixelSubDeNoiseAverage, .family = 5,
     .size = 2, .flags = MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelDeNoiseMedian", .entry = MP_calcPixelDeNoiseMedian, .family = 5,
     .size = 1, .geometryRow = 3, .splineRow = 1, .layerRow = 2, .flags = MP_KERNEL_NO_SCALING,
     .forceCpu = &forceCPU_MP_calcPixelDeNoiseMedian, .isNeutral = MP_DeNoiseNeutral},
    {.name = "MP_calcPixelDeNoiseVariance", .entry = MP_calcPixelDeNoiseVariance, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 4, .splineRow = 2, .layerRow = 3},
    {.name = "MP_calcPixelDeNoiseMinMax", .entry = MP_calcPixelDeNoiseMinMax, .family = 5,
     .size = 1, .geometryRow = 3, .splineRow = 1, .layerRow = 2, .flags = MP_KERNEL_NO_SCALING,
     .isNeutral = MP_DeNoiseNeutral},
    {.name = "MP_calcPixelDeNoiseIterative", .entry = MP_calcPixelDeNoiseIterative, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 5, .splineRow = 3, .layerRow = 4,
     .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelDeNoiseHD", .entry = MP_calcPixelDeNoiseHD, .family = 5,
     .size = 80, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_SLOW_GPU,
     .forceCpu = &forceCPU_MP_calcPixelDeNoiseHD},
    {.name = "MP_calcPixelDeNoiseLumHD", .entry = MP_calcPixelDeNoiseLumHD, .family = 5,
     .size = 80, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_SLOW_GPU,
     .forceCpu = &forceCPU_MP_calcPixelDeNoiseLumHD},
    {.name = "MP_calcPixelSyntheticExposePicture", .entry = MP_calcPixelSyntheticExposePicture, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelSyntheticExposePicture},
    {.name = "MP_calcPixelReExposePicture", .entry = MP_calcPixelReExposePicture, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelReExposePicture},
    {.name = "MP_calcPixelLocalWhitebalance", .entry = MP_calcPixelLocalWhitebalance, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 3, .layerRow = 2,
     .forceCpu = &forceCPU_MP_calcPixelLocalWhiteBalance, .isNeutral = MP_LocalWhitebalanceNeutral},
    {.name = "MP_calcPixelColorIntensity", .entry = MP_calcPixelColorIntensity, .family = 10,
     .geometryRow = 3, .splineRow = 1, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelColorIntensity,
     .isNeutral = MP_ColorIntensityNeutral},
    {.name = "MP_calcPixelColorMix", .entry = MP_calcPixelColorMix, .family = 10,
     .geometryRow = 3, .layerRow = 2, .isNeutral = MP_ColorMixNeutral},
    {.name = "MP_calcPixelColorTemperature", .entry = MP_calcPixelColorTemperature, .family = 10,
     .geometryRow = 3, .splineRow = 1, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelColorTemperature,
     .isNeutral = MP_ColorTemperatureNeutral},
    {.name = "MP_calcPixelDaytime", .entry = MP_calcPixelDaytime, .family = 10,
     .geometryRow = 3, .splineRow = 1, .layerRow = 2},
    {.name = "MP_calcPixelYeartime", .entry = MP_calcPixelYeartime, .family = 10,
     .geometryRow = 2, .layerRow = 1, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelPolfilter", .entry = MP_calcPixelPolfilter, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .layerRow = 3,
     .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelWeighedBW", .entry = MP_calcPixelWeighedBW, .family = 9,
     .geometryRow = 2, .layerRow = 1, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelColorTint", .entry = MP_calcPixelColorTint, .family = 10,
     .geometryRow = 3, .splineRow = 1, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelColorTint,
     .isNeutral = MP_ColorTintNeutral},
    {.name = "MP_calcPixelbwpoint", .entry = MP_calcPixelbwpoint, .family = 9,
     .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelmanualbwpoint", .entry = MP_calcPixelmanualbwpoint, .family = 9,
     .geometryRow = 3, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelmanualbwpoint,
     .isNeutral = MP_ManualBwPointNeutral},
    {.name = "MP_calcPixelautomaticbwpoint", .entry = MP_calcPixelautomaticbwpoint, .family = 9,
     .geometryRow = 1, .layerRow = 0, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelManualRGBpoint", .entry = MP_calcPixelManualRGBpoint, .family = 10,
     .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelLightShadow", .entry = MP_calcPixelLightShadow, .family = 9,
     .geometryRow = 5, .layerRow = 4, .forceCpu = &forceCPU_MP_calcPixelLightShadow,
     .isNeutral = MP_LightShadowNeutral},
    {.name = "MP_calcPixelColorLightShadow", .entry = MP_calcPixelColorLightShadow, .family = 10,
     .geometryRow = 3, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelColorLightShadow,
     .isNeutral = MP_ColorLightShadowNeutral},
    {.name = "MP_calcPixelChromaticAberration", .entry = MP_calcPixelChromaticAberration, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 3, .layerRow = 2},
    {.name = "MP_calcPixelComicPaint", .entry = MP_calcPixelComicPaint, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 6, .layerRow = 5},
    {.name = "MP_calcPixelPencilPaint", .entry = MP_calcPixelPencilPaint, .family = 11,
     .sizeRule = FixedTimesPsf, .size = 25, .geometryRow = 4, .splineRow = 2, .layerRow = 3},
    {.name = "MP_calcPixelChannelSmooth", .entry = MP_calcPixelChannelSmooth, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 5, .layerRow = 4},
    {.name = "MP_calcPixelImageSmooth", .entry = MP_calcPixelImageSmooth, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3,
     .isNeutral = MP_ImageSmoothNeutral},
    {.name = "MP_calcPixelVeilingGlare", .entry = MP_calcPixelVeilingGlare, .family = 9,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3},
    {.name = "MP_calcPixelLocalContrast", .entry = MP_calcPixelLocalContrast, .family = 9,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3,
     .isNeutral = MP_LocalContrastNeutral},
    {.name = "MP_calcPixelLocalContour", .entry = MP_calcPixelLocalContour, .family = 9,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3,
     .isNeutral = MP_LocalContourNeutral},
    {.name = "MP_calcPixelColorContrast", .entry = MP_calcPixelColorContrast, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3,
     .isNeutral = MP_ColorContrastNeutral},
    {.name = "MP_calcPixelColorSmooth", .entry = MP_calcPixelColorSmooth, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .layerRow = 3},
    {.name = "MP_calcPixelSkySmooth", .entry = MP_calcPixelSkySmooth, .family = 5,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .layerRow = 3},
    {.name = "MP_calcPixelImageBloom", .entry = MP_calcPixelImageBloom, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 5, .splineRow = 3, .layerRow = 4,
     .isNeutral = MP_ImageBloomNeutral},
    {.name = "MP_calcPixelNeonLight", .entry = MP_calcPixelNeonLight, .family = 10,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelSharpen", .entry = MP_calcPixelSharpen, .family = 5,
     .size = 1, .geometryRow = 3, .splineRow = 1, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelSharpen,
     .isNeutral = MP_SharpenNeutral},
    {.name = "MP_calcPixelHDSharpen", .entry = MP_calcPixelHDSharpen, .family = 5,
     .size = 80, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_SLOW_GPU,
     .forceCpu = &forceCPU_MP_calcPixelHDSharpen},
    {.name = "MP_calcPixelHDLumSharpen", .entry = MP_calcPixelHDLumSharpen, .family = 5,
     .size = 80, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_SLOW_GPU,
     .forceCpu = &forceCPU_MP_calcPixelHDLumSharpen},
    {.name = "MP_calcPixelSubSharpen", .entry = MP_calcPixelSubSharpen, .family = 5,
     .size = 1},
    {.name = "MP_calcPixelBasicTools", .entry = MP_calcPixelBasicTools, .family = 9,
     .geometryRow = 5, .splineRow = 3, .layerRow = 4, .forceCpu = &forceCPU_MP_calcPixelBasicTools,
     .isNeutral = MP_BasicToolsNeutral},
    {.name = "MP_calcPixelAddGrain", .entry = MP_calcPixelAddGrain, .family = 9,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU, .isNeutral = MP_AddGrainNeutral},
    {.name = "MP_calcPixelHSL", .entry = MP_calcPixelHSL, .family = 10,
     .geometryRow = 5, .splineRow = 3, .layerRow = 4, .forceCpu = &forceCPU_MP_calcPixelHSL,
     .isNeutral = MP_HslNeutral},
    {.name = "MP_calcPixelHueShift", .entry = MP_calcPixelHueShift, .family = 10,
     .geometryRow = 7, .layerRow = 6, .isNeutral = MP_HueNeutral},
    {.name = "MP_calcPixelHueExpose", .entry = MP_calcPixelHueExpose, .family = 10,
     .geometryRow = 7, .layerRow = 6, .isNeutral = MP_HueNeutral},
    {.name = "MP_calcPixelVignette", .entry = MP_calcPixelVignette, .family = 9,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_FULL_SIZE,
     .forceCpu = &forceCPU_MP_calcPixelVignette},
    {.name = "MP_calcPixelCenterLight", .entry = MP_calcPixelCenterLight, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelLensCorrection", .entry = MP_calcPixelLensCorrection, .family = 9,
     .geometryRow = 3, .layerRow = 2, .flags = MP_KERNEL_FULL_SIZE,
     .forceCpu = &forceCPU_MP_calcPixelLensCorrection},
    {.name = "MP_calcPixelChromaticMove", .entry = MP_calcPixelChromaticMove, .family = 9,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelFocus", .entry = MP_calcPixelFocus, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .layerRow = 3,
     .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelBokehBlur", .entry = MP_calcPixelBokehBlur, .family = 10,
     .size = 256, .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelTiltShift", .entry = MP_calcPixelTiltShift, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 5, .layerRow = 4,
     .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelTiltFog", .entry = MP_calcPixelTiltFog, .family = 11,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelTiltColor", .entry = MP_calcPixelTiltColor, .family = 10,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelHistogramEqualize", .entry = MP_calcPixelHistogramEqualize, .family = 9,
     .geometryRow = 2, .layerRow = 1, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelWhitebalance", .entry = MP_calcPixelWhitebalance, .family = 10,
     .geometryRow = 2, .layerRow = 1, .forceCpu = &forceCPU_MP_calcPixelWhitebalance,
     .isNeutral = MP_WhitebalanceNeutral},
    {.name = "MP_calcPixelGradationLagrange", .entry = MP_calcPixelGradationLagrange, .family = 9,
     .geometryRow = 2, .splineRow = 0, .layerRow = 1, .forceCpu = &forceCPU_MP_calcPixelGradationLagrange,
     .isNeutral = MP_GradationNeutral},
    {.name = "MP_calcPixelBleachBypass", .entry = MP_calcPixelBleachBypass, .family = 9,
     .geometryRow = 4, .splineRow = 2, .layerRow = 3, .forceCpu = &forceCPU_MP_calcPixelBleachBypass},
    {.name = "MP_calcPixelPosterize", .entry = MP_calcPixelPosterize, .family = 11,
     .geometryRow = 2, .layerRow = 1, .forceCpu = &forceCPU_MP_calcPixelPosterize},
    {.name = "MP_calcPixelLightTuner", .entry = MP_calcPixelLightTuner, .family = 9,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 4, .layerRow = 3},
    {.name = "MP_calcPixelWaxPaint", .entry = MP_calcPixelWaxPaint, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 4, .layerRow = 3},
    {.name = "MP_calcPixelSoftRelief", .entry = MP_calcPixelSoftRelief, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 7, .layerRow = 6,
     .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelOelbild", .entry = MP_calcPixelOelbild, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 5, .layerRow = 4,
     .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelPlastics", .entry = MP_calcPixelPlastics, .family = 11,
     .sizeRule = SliderTimesPsf, .size = 50, .geometryRow = 4, .layerRow = 3},
    {.name = "MP_calcPixelAddReflector", .entry = MP_calcPixelAddReflector, .family = 10,
     .sizeRule = FixedTimesPsf, .size = 50, .geometryRow = 3, .layerRow = 2},
    {.name = "MP_calcPixelUnderWater", .entry = MP_calcPixelUnderWater, .family = 11,
     .geometryRow = 2, .layerRow = 1, .flags = MP_KERNEL_FULL_SIZE,
     .forceCpu = &forceCPU_MP_calcPixelUnderWater},
    {.name = "MP_calcPixelColorSolarize", .entry = MP_calcPixelColorSolarize, .family = 11,
     .geometryRow = 2, .layerRow = 1, .forceCpu = &forceCPU_MP_calcPixelColorSolarize},
    {.name = "MP_calcPixelGreyscale", .entry = MP_calcPixelGreyscale, .family = 9,
     .geometryRow = 7, .layerRow = 6, .forceCpu = &forceCPU_MP_calcPixelGreyscale},
    {.name = "MP_calcPixelNegative", .entry = MP_calcPixelNegative, .family = 10,
     .geometryRow = 1, .layerRow = 0, .forceCpu = &forceCPU_MP_calcPixelNegative},
    {.name = "MP_calcPixelGammaColor", .entry = MP_calcPixelGammaColor, .family = 10,
     .geometryRow = 4, .layerRow = 3, .forceCpu = &forceCPU_MP_calcPixelGammaColor},
    {.name = "MP_calcPixelSepia", .entry = MP_calcPixelSepia, .family = 10,
     .geometryRow = 3, .splineRow = 0, .layerRow = 2, .forceCpu = &forceCPU_MP_calcPixelSepia},
    {.name = "MP_calcPixelColorBalance", .entry = MP_calcPixelColorBalance, .family = 10,
     .geometryRow = 4, .layerRow = 3, .forceCpu = &forceCPU_MP_calcPixelColorBalance,
     .isNeutral = MP_ColorBalanceNeutral},
    {.name = "MP_calcPixelColorPalette", .entry = MP_calcPixelColorPalette, .family = 10,
     .geometryRow = 9, .layerRow = 8, .forceCpu = &forceCPU_MP_calcPixelColorPalette,
     .isNeutral = MP_ColorPaletteNeutral},
    {.name = "MP_calcPixelMandelbrot", .entry = MP_calcPixelMandelbrot, .family = 11,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelC64", .entry = MP_calcPixelC64, .family = 10,
     .geometryRow = 2, .layerRow = 1, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelPainting", .entry = MP_calcPixelPainting, .family = 11,
     .geometryRow = 3, .layerRow = 2, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelBubble", .entry = MP_calcPixelBubble, .family = 11,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelAirbag", .entry = MP_calcPixelAirbag, .family = 9,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING,
     .forceCpu = &forceCPU_MP_calcPixelAirbag},
    {.name = "MP_calcPixelRotate", .entry = MP_calcPixelRotate, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelAddFrame", .entry = MP_calcPixelAddFrame, .family = 9,
     .geometryRow = 3, .layerRow = 2, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelPerspective", .entry = MP_calcPixelPerspective, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelHorizon", .entry = MP_calcPixelHorizon, .family = 9,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelTwirl", .entry = MP_calcPixelTwirl, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelMagnet", .entry = MP_calcPixelMagnet, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelWarp", .entry = MP_calcPixelWarp, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 5, .splineRow = 3, .layerRow = 4,
     .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelDirBlur", .entry = MP_calcPixelDirBlur, .family = 10,
     .sizeRule = FixedTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3,
     .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelDirSharpen", .entry = MP_calcPixelDirSharpen, .family = 5,
     .sizeRule = FixedTimesPsf, .size = 500, .geometryRow = 4, .splineRow = 2, .layerRow = 3,
     .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING},
    {.name = "MP_calcPixelRadialBlur", .entry = MP_calcPixelRadialBlur, .family = 10,
     .sizeRule = SliderTimesPsf, .size = 200, .geometryRow = 3, .layerRow = 2,
     .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING, .isNeutral = MP_RadialBlurNeutral},
    {.name = "MP_calcPixelWaveDistort", .entry = MP_calcPixelWaveDistort, .family = 11,
     .geometryRow = 7, .splineRow = 5, .layerRow = 6, .flags = MP_KERNEL_FULL_SIZE,
     .forceCpu = &forceCPU_MP_calcPixelWaveDistort},
    {.name = "MP_calcPixelBorder", .entry = MP_calcPixelBorder, .family = 11,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelColorSpaceConversion", .entry = MP_calcPixelColorSpaceConversion, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelColorSpaceConversion},
    {.name = "MP_calcPixelSinCity", .entry = MP_calcPixelSinCity, .family = 11,
     .geometryRow = 3, .splineRow = 0, .layerRow = 2},
    {.name = "MP_calcPixelInvSinCity", .entry = MP_calcPixelInvSinCity, .family = 11,
     .geometryRow = 3, .splineRow = 0, .layerRow = 2},
    {.name = "MP_calcPixelStars", .entry = MP_calcPixelStars, .family = 11,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelMoon", .entry = MP_calcPixelMoon, .family = 11,
     .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelGlasStruct", .entry = MP_calcPixelGlasStruct, .family = 9,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelCubify", .entry = MP_calcPixelCubify, .family = 11,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureTone", .entry = MP_calcPixelStructureTone, .family = 9,
     .geometryRow = 9, .splineRow = 7, .layerRow = 8, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureDust", .entry = MP_calcPixelStructureDust, .family = 9,
     .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureLight", .entry = MP_calcPixelStructureLight, .family = 9,
     .geometryRow = 7, .splineRow = 5, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureDouble", .entry = MP_calcPixelStructureDouble, .family = 9,
     .geometryRow = 7, .splineRow = 5, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureFilmframe", .entry = MP_calcPixelStructureFilmframe, .family = 11,
     .geometryRow = 3, .layerRow = 2, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureProjection", .entry = MP_calcPixelStructureProjection, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureVignette", .entry = MP_calcPixelStructureVignette, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureCloth", .entry = MP_calcPixelStructureCloth, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureCrack", .entry = MP_calcPixelStructureCrack, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureStone", .entry = MP_calcPixelStructureStone, .family = 9,
     .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructurePaper", .entry = MP_calcPixelStructurePaper, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructureMetal", .entry = MP_calcPixelStructureMetal, .family = 9,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelStructurePuzzle", .entry = MP_calcPixelStructurePuzzle, .family = 9,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelBlackWhite", .entry = MP_calcPixelBlackWhite, .family = 9,
     .sizeRule = SliderTimesPsf, .size = 500, .geometryRow = 4, .layerRow = 3,
     .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelLensFlare", .entry = MP_calcPixelLensFlare, .family = 11,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelRain", .entry = MP_calcPixelRain, .family = 11,
     .geometryRow = 5, .layerRow = 4, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelSnow", .entry = MP_calcPixelSnow, .family = 11,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelAirBubbles", .entry = MP_calcPixelAirBubbles, .family = 11,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelSoapBubbles", .entry = MP_calcPixelSoapBubbles, .family = 11,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelRegenbogen", .entry = MP_calcPixelRegenbogen, .family = 11,
     .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelPolarLight", .entry = MP_calcPixelPolarLight, .family = 11,
     .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelPopart", .entry = MP_calcPixelPopart, .family = 11,
     .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_FULL_SIZE},
    {.name = "MP_calcPixelPsycho", .entry = MP_calcPixelPsycho, .family = 11,
     .geometryRow = 5, .splineRow = 3, .layerRow = 4},
    {.name = "MP_calcPixelSoftContrast", .entry = MP_calcPixelSoftContrast, .family = 9,
     .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU,
     .isNeutral = MP_SoftContrastNeutral},
    {.name = "MP_calcPixelSoftRGBContrast", .entry = MP_calcPixelSoftRGBContrast, .family = 10,
     .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU,
     .isNeutral = MP_SoftRGBContrastNeutral},
    {.name = "MP_calcPixelRemoveArtifacts", .entry = MP_calcPixelRemoveArtifacts, .family = 5,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelpercentbwpoint", .entry = MP_calcPixelpercentbwpoint, .family = 9,
     .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelErode", .entry = MP_calcPixelErode, .family = 5,
     .size = 10, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelDilate", .entry = MP_calcPixelDilate, .family = 5,
     .size = 10, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelDoppler", .entry = MP_calcPixelDoppler, .family = 5,
     .size = 10, .geometryRow = 4, .splineRow = 2, .layerRow = 3, .flags = MP_KERNEL_ALWAYS_CPU},
    {.name = "MP_calcPixelRedEyes", .entry = MP_calcPixelRedEyes, .family = 10,
     .geometryRow = 2, .layerRow = 1, .isNeutral = MP_RedEyesNeutral},
    {.name = "MP_calcPixelHDRaverage", .entry = MP_calcPixelHDRaverage, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelHDRaverage, .inBytes = 0, .outBytes = 2},
    {.name = "MP_calcPixelFastHDRentropy", .entry = MP_calcPixelFastHDRentropy, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelFastHDRentropy, .outBytes = 2},
    {.name = "MP_calcPixelFastHDRdistance", .entry = MP_calcPixelFastHDRdistance, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelFastHDRdistance, .outBytes = 2},
    {.name = "MP_calcPixelFastHDRrgrbgb", .entry = MP_calcPixelFastHDRrgrbgb, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelFastHDRrgrbgb, .outBytes = 2},
    {.name = "MP_calcPixelHDRlumentropy", .entry = MP_calcPixelHDRlumentropy, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .forceCpu = &forceCPU_MP_calcPixelHDRlumentropy, .outBytes = 2},
    {.name = "MP_calcPixelHDRlumrgb", .entry = MP_calcPixelHDRlumrgb, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .forceCpu = &forceCPU_MP_calcPixelHDRlumrgb, .outBytes = 2},
    {.name = "MP_calcPixelHDRlinear", .entry = MP_calcPixelHDRlinear, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .forceCpu = &forceCPU_MP_calcPixelHDRlinear, .outBytes = 2},
    {.name = "MP_calcPixelHDRloglinear", .entry = MP_calcPixelHDRloglinear, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .forceCpu = &forceCPU_MP_calcPixelHDRloglinear, .outBytes = 2},
    {.name = "MP_calcPixelHDRquadriclinear", .entry = MP_calcPixelHDRquadriclinear, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .forceCpu = &forceCPU_MP_calcPixelHDRquadriclinear, .outBytes = 2},
    {.name = "MP_calcPixelHDRsatlig", .entry = MP_calcPixelHDRsatlig, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .forceCpu = &forceCPU_MP_calcPixelHDRsatlig, .outBytes = 2},
    {.name = "MP_calcPixelFastHDRabsdist", .entry = MP_calcPixelFastHDRabsdist, .family = 3,
     .forceCpu = &forceCPU_MP_calcPixelFastHDRabsdist, .outBytes = 2},
    {.name = "MP_calcPixelHDRdetail", .entry = MP_calcPixelHDRdetail, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_ALWAYS_CPU, .outBytes = 2},
    {.name = "MP_calcPixelHDRrgbdetail", .entry = MP_calcPixelHDRrgbdetail, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_ALWAYS_CPU, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstacklin", .entry = MP_calcPixelHDRfocusstacklin, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstacklum", .entry = MP_calcPixelHDRfocusstacklum, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstackrgb", .entry = MP_calcPixelHDRfocusstackrgb, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstackvar", .entry = MP_calcPixelHDRfocusstackvar, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstackmse", .entry = MP_calcPixelHDRfocusstackmse, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstackmce", .entry = MP_calcPixelHDRfocusstackmce, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstackpyramidmse", .entry = MP_calcPixelHDRfocusstackpyramidmse, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING | MP_KERNEL_ALWAYS_CPU, .outBytes = 2},
    {.name = "MP_calcPixelHDRfocusstackpyramidmce", .entry = MP_calcPixelHDRfocusstackpyramidmce, .family = 3,
     .sizeRule = SliderTimesPsf, .size = 50, .flags = MP_KERNEL_FOCUSSTACKING | MP_KERNEL_ALWAYS_CPU, .outBytes = 2},
    {.name = "MP_calcPixelHDRlinBlurHorVer", .entry = MP_calcPixelHDRlinBlurHorVer, .family = 3,
     .sizeRule = RawSlider, .flags = MP_KERNEL_ALWAYS_CPU, .inBytes = 2, .outBytes = 2},
    {.name = "MP_calcPixelSuperquadric", .family = 0,
     .geometryRow = 7, .layerRow = 6,
     .flags = MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING | MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3ddepthfog", .family = 0,
     .size = 500, .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3ddof", .family = 0,
     .size = 500, .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dfocallength", .family = 0,
     .size = 500, .geometryRow = 4, .layerRow = 3, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dlight", .family = 0,
     .size = 500, .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3draytrace", .family = 0,
     .size = 500, .geometryRow = 9, .layerRow = 8, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3drotation", .family = 0,
     .size = 500, .geometryRow = 9, .layerRow = 8, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dshowz", .family = 0,
     .size = 500, .geometryRow = 2, .layerRow = 1, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dsmooth", .family = 0,
     .size = 500, .geometryRow = 3, .layerRow = 2, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dsnowcover", .family = 0,
     .size = 500, .geometryRow = 6, .layerRow = 5, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dstereo", .family = 0,
     .size = 500, .geometryRow = 3, .layerRow = 2, .flags = MP_KERNEL_NO_CPU_ENTRY},
    {.name = "MP_calcPixel3dstructure", .family = 0,
     .size = 500, .geometryRow = 7, .layerRow = 6, .flags = MP_KERNEL_NO_CPU_ENTRY},
};

// Counts every row, including those without an entry; MP_kernelInfoTable reports it.
constexpr size_t kTableSize = sizeof(s_KernelTable) / sizeof(s_KernelTable[0]);
// Returned as is by MP_dispatchableKernelCount; it is a literal, not counted from the rows, so
// adding or removing dispatchable rows means updating it by hand.
constexpr size_t kDispatchableCount = 169;

// The row of a name without a registry row: nothing to run, size 500, no rows
// and no flags.
constexpr MP_KernelInfo kUnknownKernel{.size = 500.0f};

// The extra kernel a test may register under a non-catalogue name; it answers
// like an unknown name.
char s_TestKernelName[128] = {0};
// A copy of the unknown row until MP_setTestKernel fills it; MP_kernelRow returns it only while
// its entry is set and the name matches.
MP_KernelInfo s_TestKernelRow = kUnknownKernel;

// Exact-name lookup, built once on first use (thread-safe initialisation).
const std::unordered_map<std::string_view, const MP_KernelInfo *> &nameIndex()
{
    // A function-local static, built once on the first lookup; C++ guarantees a single
    // initialisation even with concurrent first callers. The keys view the table's names, which
    // live as long as the static table.
    static const auto s_Index = [] {
        std::unordered_map<std::string_view, const MP_KernelInfo *> index;
        index.reserve(kTableSize);
        for (const MP_KernelInfo &row : s_KernelTable)
            index.emplace(row.name, &row);
        return index;
    }();
    return s_Index;
}

// A float size truncated to 0..limit; NaN gives 0.
int truncToRange(float value, int limit)
{
    // Zero, negative and NaN all give 0.
    if (!(value > 0.0f))
        return 0;
    if (value >= (float)limit)
        return limit;
    // Truncated toward zero: 37.9 gives 37.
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
    // Steps are checked in order and the first bound at or above k wins: k 25 gives 88, k 2 or
    // less gives 128, and k above 450 falls through to 32.
    for (const Step &step : steps)
        if (k <= step.m_iUpTo)
            return step.m_iCount;
    return 32;
}

} // namespace

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

const MP_KernelInfo *MP_findKernelInfo(const char *name)
{
    if (!name)
        return nullptr;
    const auto &index = nameIndex();
    const auto found = index.find(std::string_view(name));
    // Only registry rows are searched; the test kernel and unknown names give null here.
    return found == index.end() ? nullptr : found->second;
}

const MP_KernelInfo &MP_kernelRow(const char *name)
{
    // Registry rows come first, so a test kernel can never shadow a catalogue name.
    if (const MP_KernelInfo *row = MP_findKernelInfo(name))
        return *row;
    if (name && s_TestKernelRow.entry && std::strcmp(name, s_TestKernelName) == 0)
        return s_TestKernelRow;
    // Never null: unknown and null names share this static row, so property queries on them answer
    // with its values.
    return kUnknownKernel;
}

const MP_KernelInfo &MP_kernelRowOfEntry(MP_KernelEntry entry)
{
    // Linear scan in table order; a null entry never matches, even against rows without an entry.
    // The test kernel row is not searched, so its entry maps to the unknown row.
    for (const MP_KernelInfo &row : s_KernelTable)
        if (entry && row.entry == entry)
            return row;
    return kUnknownKernel;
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
    // Not while a kernel runs: the dispatcher may be reading the test row.
    MP_EngineLock lock;
    // A null entry removes any test kernel and always succeeds, whatever name is passed.
    if (!entry) {
        s_TestKernelName[0] = 0;
        s_TestKernelRow = kUnknownKernel;
        return true;
    }
    // Refuses null or empty names, registry names and names of 128 characters or more, which would
    // not fit with their terminator; on refusal the previous test kernel stays in place.
    if (!name || !name[0] || MP_findKernelInfo(name) || std::strlen(name) >= sizeof(s_TestKernelName))
        return false;
    std::strcpy(s_TestKernelName, name);
    // Starting from the unknown row, every property other than name, entry and pixel sizes matches
    // that of an unknown name; the name points into the static buffer above.
    s_TestKernelRow = kUnknownKernel;
    s_TestKernelRow.name = s_TestKernelName;
    s_TestKernelRow.entry = entry;
    // A test kernel takes whatever pixel sizes its test hands it.
    s_TestKernelRow.inBytes = 0;
    s_TestKernelRow.outBytes = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Dispatcher
// ---------------------------------------------------------------------------

int32_t MP_UI_executeKernel(const char *name, int32_t width, int32_t height, uint16_t *source,
                            uint16_t *dest, int32_t inBPP, int32_t outBPP, MP_Params *params,
                            int32_t category, float progressStart, float progressRange)
{
    // The engine lock first: a test kernel set from another thread is not
    // looked up half-written.
    MP_EngineLock lock;
    // The row is resolved while the lock is held and passed on by reference.
    return MP_executeKernelRow(MP_kernelRow(name), width, height, source, dest, inBPP, outBPP, params,
                               category, progressStart, progressRange);
}

int32_t MP_executeKernelRow(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                            uint16_t *dest, int32_t inBPP, int32_t outBPP, MP_Params *params,
                            int32_t category, float progressStart, float progressRange)
{
    // Kernels share the engine's task record, tables, scratch buffer and the
    // progress values below: a second caller waits before it stores anything.
    MP_EngineLock lock;
    // Stored before any check, so even a rejected call leaves its category and progress values
    // behind.
    _category = category;
    _progressstart = progressStart;
    _progressdelta = progressRange;
    // Buffers are checked before the entry: an unknown name with a null buffer gives -2, with both
    // buffers given it gives 0.
    if (!source || !dest)
        return -2;
    if (!row.entry || !params)
        return 0;
    // For example an HDR row with outBytes 2 called with outBPP 1 returns -2 without running.
    if (!MP_kernelCallKeepsContract(row, inBPP, outBPP))
        return -2;
    // The entry's own result is returned unchanged.
    return row.entry(width, height, source, dest, inBPP, outBPP, params);
}

bool MP_kernelCallKeepsContract(const MP_KernelInfo &row, int32_t inBPP, int32_t outBPP)
{
    // Entries read and write whole RGB16 pixels (or 2-byte weights) whatever
    // the caller's sizes say: a narrower buffer would be run past its end.
    return inBPP >= row.inBytes && outBPP >= row.outBytes;
}

// ---------------------------------------------------------------------------
// Property tables
// ---------------------------------------------------------------------------

bool MP_kernelIsNeutral(const MP_KernelInfo &row, const MP_Params *params)
{
    // No predicate or no params means false, so the kernel runs.
    return row.isNeutral && params && row.isNeutral(params);
}

int32_t MP_kernelSize(const MP_KernelInfo &row, const MP_Params *params)
{
    const int limit = MP_MAX_KERNEL_HEIGHT;
    // Without params the preview scaling factor is 0, so the scaled rules give 0.
    const float psf = params ? params->previewscalingfactor : 0.0f;
    switch (row.sizeRule) {
    case MP_KernelSizeRule::Fixed:
        // The row's size is returned as is, without the range clamp the other rules apply.
        return (int32_t)row.size;
    case MP_KernelSizeRule::SliderTimesPsf: {
        // The slider read clamped like the kernels read it, so the window
        // table is built for the radius the kernel really uses.
        float slider = params ? params->p[0][0] : 0.0f;
        // Enhance (size 500) with slider 0.4 and psf 0.5 gives 100; slider 1.7 reads as 1 and
        // gives 250; a negative or NaN slider reads as 0.
        slider = slider > 0.0f ? std::min(slider, 1.0f) : 0.0f;
        return truncToRange((row.size * slider) * psf, limit);
    }
    case MP_KernelSizeRule::FixedTimesPsf:
        // The slider is ignored: PencilPaint's 25 with psf 2 gives 50.
        return truncToRange(row.size * psf, limit);
    case MP_KernelSizeRule::RawSlider:
        // The slider itself is the size in pixels, truncated: 12.8 gives 12, clamped to the kernel
        // height limit.
        return truncToRange(params ? params->p[0][0] : 0.0f, limit);
    }
    // Reached only for a sizeRule value outside the four cases above.
    return (int32_t)kUnknownKernel.size;
}

int32_t MP_kernelMaxPixelPerKernel(const MP_KernelInfo &row, const MP_Params *params)
{
    const float multiplier = params ? params->unit_kernel_multiplier : 0.0f;
    const float exponent = params ? params->kernel_exponent : 0.0f;
    // With size 100 and multiplier 1, k is 100; without params the multiplier is 0 and k is 0.
    const int k = truncToRange((float)MP_kernelSize(row, params) * multiplier, 1 << 24);
    int count = basePixelCount(k);
    if (k > 2)
        count = truncToRange((float)count * ((1.0f + exponent) * 0.5f), 1 << 24);
    // Slow GPU rows always use 4, whatever size and exponent say.
    if (MP_kernelHasFlag(row, MP_KERNEL_SLOW_GPU))
        count = 4;
    else
        count = std::clamp(count, 2, 256);
    // Formed in 64 bits from the engine's per-pack pixel count, then clamped to the int32 range.
    const int64_t pixels = (int64_t)count * (int64_t)MP_UI_GetPixelPerKernelPack();
    return (int32_t)std::clamp<int64_t>(pixels, 0, INT32_MAX);
}

bool MP_kernelForcesCPU(const MP_KernelInfo &row)
{
    if (MP_kernelHasFlag(row, MP_KERNEL_ALWAYS_CPU))
        return true;
    // A null pointer or a zero flag leaves the choice to the caller.
    return row.forceCpu && *row.forceCpu != 0;
}

int32_t MP_UI_isKernelExecutionNeeded(const char *name, const MP_Params *params)
{
    // Unknown names, test kernels and rows without a predicate always answer 1.
    return MP_kernelIsNeutral(MP_kernelRow(name), params) ? 0 : 1;
}

int32_t MP_UI_getKernelGeometryIndex(const char *name)
{
    // An unknown name answers with the unknown row's value.
    return MP_kernelRow(name).geometryRow;
}

int32_t MP_UI_getKernelSplineIndex(const char *name)
{
    return MP_kernelRow(name).splineRow;
}

int32_t MP_UI_getKernelSize(const char *name, const MP_Params *params)
{
    return MP_kernelSize(MP_kernelRow(name), params);
}

int32_t MP_UI_getMaxPixelPerKernel(const char *name, const MP_Params *params)
{
    return MP_kernelMaxPixelPerKernel(MP_kernelRow(name), params);
}

int32_t MP_UI_checkKernelAllowsScaling(const char *name)
{
    // Inverted flag: 1 unless the row carries MP_KERNEL_NO_SCALING, so unknown names allow
    // scaling.
    return MP_kernelHasFlag(MP_kernelRow(name), MP_KERNEL_NO_SCALING) ? 0 : 1;
}

int32_t MP_UI_checkKernelIsFocusStacking(const char *name)
{
    return MP_kernelHasFlag(MP_kernelRow(name), MP_KERNEL_FOCUSSTACKING) ? 1 : 0;
}

int32_t MP_UI_checkKernelIsTonemapping(const char *name)
{
    return MP_kernelHasFlag(MP_kernelRow(name), MP_KERNEL_TONEMAPPING) ? 1 : 0;
}

int32_t MP_UI_checkKernelForcesCPU(const char *name)
{
    return MP_kernelForcesCPU(MP_kernelRow(name)) ? 1 : 0;
}

int32_t MP_UI_checkKernelForcesSlowGPUExecution(const char *name)
{
    return MP_kernelHasFlag(MP_kernelRow(name), MP_KERNEL_SLOW_GPU) ? 1 : 0;
}

int32_t MP_UI_checkKernelNeedFullSize(const char *name)
{
    return MP_kernelHasFlag(MP_kernelRow(name), MP_KERNEL_FULL_SIZE) ? 1 : 0;
}

float MP_UI_getSpecificKernelMultiplier(const char *)
{
    // Every name, known or not, gets 1; the argument is not read.
    return 1.0f;
}

/*
 * Holds the record values that the device-twin tests and benchmarks run each kernel with. Each
 * STwinRows entry names a kernel and lists cells, each a row, a column and a value, to write into
 * an MP_Params record. An entry can also carry a curve row, the bytes per output pixel, the
 * compile switch of its group and a luminance range. fillTwinRows applies one entry to a record
 * whose other fields the caller has already set. It overwrites only the listed cells, the curve
 * row and, when a range is given, lummin and lummax, so the caller must fill the record before
 * calling it. kTwinSwitches holds the same three switch pointers that the entries store in
 * m_pSwitch.
 */
#pragma once
// The rows the device twins run with in the tests and the benchmarks: for
// each calibrated kernel slider, colour and matrix values that make it change
// the picture (the catalogue defaults leave some of them neutral), and a
// curve that is no identity in its curve row.

#include "engine/MP_params.h"

#include <algorithm>
#include <initializer_list>

namespace opencltest {

// One record value, written to p[m_iRow][m_iColumn]. fillTwinRows checks no bounds, so the row and
// column must lie inside the record's p array.
struct STwinCell
{
    int m_iRow;
    int m_iColumn;
    // Stored exactly as given, with no clamping. DirSharpen writes 5.0 and the colour-space matrix
    // has negative entries, so values outside 0 to 1 are allowed.
    float m_fValue;
};

// The entries are braced aggregates, so the fields bind by position: kernel, cells, curve row,
// output bytes, then switch. The defaults let an entry stop early. The two bw-point entries use
// designated initializers to jump to the luminance range.
struct STwinRows
{
    // The kernel this entry belongs to. fillTwinRows never reads it, so callers pick the entry by
    // this name themselves.
    const char *m_pKernel;
    // Refers to the braced cells of the entry, whose backing array lives as long as kTwinRows. An
    // empty list, as for Negative and the flips, writes no cells.
    std::initializer_list<STwinCell> m_Cells;
    // -1 means no curve. Otherwise this row receives the 12 curve floats, for example row 3 for
    // BasicTools and row 5 for every tone mapper.
    int m_iCurveRow = -1;
    // 6 matches three 16-bit channels per pixel. Every HDR weighting and focus-stacking entry sets
    // 2, and the tone mappers set 6 explicitly because they must fill this field to reach
    // m_pSwitch.
    int m_iOutBytes = 6; // 2: a weight map
    // The compile switch of the twin's group (CL_COMPILE_ALG_HDR, _FOCUS or
    // _TONEMAPPING); null for a twin the program holds as the switches stand.
    const char *m_pSwitch = nullptr;
    // The luminance range the black/white-point stretches read from the
    // record; both 0 leave the record's range as it is.
    float m_fLumMin = 0.0f;
    // Both 0 is the "leave as is" sentinel, so a range of exactly 0 to 0 cannot be requested. If
    // only one end is nonzero, both are written, and the other end becomes 0.
    float m_fLumMax = 0.0f;
};

// The entries store these pointers themselves, so a switch name can be matched against
// kTwinSwitches by pointer as well as by text.
constexpr const char *kHdr = "CL_COMPILE_ALG_HDR";
constexpr const char *kFocus = "CL_COMPILE_ALG_FOCUS";
constexpr const char *kToneMapping = "CL_COMPILE_ALG_TONEMAPPING";

// The switches that leave groups of twins out of the program.
inline const char *const kTwinSwitches[] = {kHdr, kFocus, kToneMapping};

// The HDR weighting kernels' rows: radius, edge, exposure, day/night and the
// merge's gamma.
#define OPENCLTEST_WEIGHT_ROWS {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}
// The focus-stacking kernels' rows: radius, sharpness, exposure and the
// threshold's scale.
#define OPENCLTEST_FOCUS_ROWS {{0, 0, 0.1f}, {2, 0, 0.6f}, {3, 0, 0.2f}}
// The tone mappers' rows: a small radius, strength, light compression, macro
// and micro detail; the curve in row 5.
#define OPENCLTEST_TM_ROWS {{0, 0, 0.02f}, {1, 0, 0.6f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {4, 0, 0.3f}}

// Entries that give no switch, including the HDRaverage weight map, leave m_pSwitch null and stay
// in the program whatever the switches are set to. The HDR, focus and tone-mapping entries share
// their cell lists through the macros above, so changing a macro changes every entry that uses it.
inline const STwinRows kTwinRows[] = {
    {"MP_calcPixelReExposePicture", {{0, 0, 0.3f}, {1, 0, 0.7f}}},
    {"MP_calcPixelSyntheticExposePicture", {{0, 0, 0.35f}}},
    {"MP_calcPixelmanualbwpoint", {{0, 0, 0.2f}, {1, 0, 0.7f}}},
    {"MP_calcPixelBasicTools", {{0, 0, 0.6f}, {1, 0, 0.7f}, {2, 0, 0.35f}}, 3},
    {"MP_calcPixelColorTint", {{0, 0, 0.4f}}, 1},
    {"MP_calcPixelNegative", {}},
    {"MP_calcPixelGreyscale", {{0, 0, 0.2f}, {1, 0, 0.4f}, {2, 0, 0.6f}, {3, 0, 0.8f}, {4, 0, 0.3f}, {5, 0, 0.9f}}},
    {"MP_calcPixelColorSolarize", {{0, 0, 0.45f}}},
    {"MP_calcPixelGammaColor", {{0, 0, 0.3f}, {1, 0, 0.55f}, {2, 0, 0.8f}}},
    {"MP_calcPixelColorBalance", {{0, 0, 0.35f}, {1, 0, 0.6f}, {2, 0, 0.7f}}},
    {"MP_calcPixelColorIntensity", {{0, 0, 0.7f}}, 1},
    {"MP_calcPixelColorTemperature", {{0, 0, 0.6f}}, 1},
    {"MP_calcPixelWhitebalance", {{0, 2, 0.3f}, {0, 3, 0.5f}, {0, 4, 0.8f}}},
    {"MP_calcPixelGradationLagrange", {}, 0},
    {"MP_calcPixelBleachBypass", {{0, 0, 0.3f}, {1, 0, 0.6f}}, 2},
    {"MP_calcPixelXFlip", {}},
    {"MP_calcPixelYFlip", {}},
    {"MP_calcPixelUnderWater", {{0, 0, 0.4f}}},
    {"MP_calcPixelDeNoiseMedian", {{0, 0, 0.7f}}, 1},
    {"MP_calcPixelDeNoiseAverage", {{0, 0, 0.6f}}, 1},
    {"MP_calcPixelSepia", {{1, 2, 0.9f}, {1, 3, 0.6f}, {1, 4, 0.2f}}, 0},
    {"MP_calcPixelPosterize", {{0, 0, 0.55f}}},
    {"MP_calcPixelSharpen", {{0, 0, 0.8f}}, 1},
    {"MP_calcPixelLocalWhitebalance", {{0, 0, 0.04f}, {1, 0, 0.7f}}},
    {"MP_calcPixelLightShadow", {{0, 0, 0.3f}, {1, 0, 0.2f}, {2, 0, 0.7f}, {3, 0, 0.6f}}},
    {"MP_calcPixelColorLightShadow", {{0, 0, 0.7f}, {1, 0, 0.3f}}},
    {"MP_calcPixelHSL", {{0, 0, 0.4f}, {1, 0, 0.6f}, {2, 0, 0.55f}}, 3},
    {"MP_calcPixelVignette",
     {{0, 0, 0.3f}, {1, 0, 0.4f}, {2, 0, 0.6f}, {3, 0, 0.45f}, {3, 1, 0.55f}, {4, 2, 0.9f}, {4, 3, 0.7f},
      {4, 4, 0.4f}}},
    {"MP_calcPixelLensCorrection", {{0, 0, 0.7f}, {1, 0, 0.45f}, {1, 1, 0.55f}}},
    {"MP_calcPixelAirbag", {{0, 0, 0.6f}, {1, 0, 0.3f}, {2, 0, 0.45f}, {2, 1, 0.5f}}},
    {"MP_calcPixelWaveDistort", {{0, 0, 0.4f}, {1, 0, 0.6f}, {2, 0, 0.3f}, {3, 0, 0.5f}, {4, 0, 0.2f}}, 5},
    {"MP_calcPixelColorPalette",
     {{0, 0, 0.2f}, {1, 0, 0.7f}, {2, 0, 0.4f}, {3, 0, 0.9f}, {4, 0, 0.6f}, {5, 0, 0.1f}, {6, 0, 0.5f},
      {7, 0, 0.8f}}},
    {"MP_calcPixelColorSpaceConversion",
     {{3, 0, 0.41f}, {3, 1, 0.36f}, {3, 2, 0.18f}, {3, 3, 0.21f}, {3, 4, 0.72f}, {3, 5, 0.07f}, {3, 6, 0.02f},
      {3, 7, 0.12f}, {3, 8, 0.95f}, {4, 0, 3.24f}, {4, 1, -1.54f}, {4, 2, -0.5f}, {4, 3, -0.97f}, {4, 4, 1.88f},
      {4, 5, 0.04f}, {4, 6, 0.06f}, {4, 7, -0.2f}, {4, 8, 1.06f}}},
    {"MP_calcPixelDeNoiseHD", {{0, 0, 0.6f}, {1, 0, 0.445f}}, 2},
    {"MP_calcPixelDeNoiseLumHD", {{0, 0, 0.6f}, {1, 0, 0.445f}}, 2},
    {"MP_calcPixelHDSharpen", {{0, 0, 0.6f}, {1, 0, 0.3f}}, 2},
    {"MP_calcPixelHDLumSharpen", {{0, 0, 0.6f}, {1, 0, 0.3f}}, 2},
    {"MP_calcPixelHueShift",
     {{0, 0, 0.6f}, {1, 0, 0.4f}, {2, 0, 0.7f}, {3, 0, 0.3f}, {4, 0, 0.65f}, {5, 0, 0.45f}}},
    {"MP_calcPixelHueExpose",
     {{0, 0, 0.8f}, {1, 0, 0.3f}, {2, 0, 0.65f}, {3, 0, 0.2f}, {4, 0, 0.9f}, {5, 0, 0.4f}}},
    {"MP_calcPixelColorMix", {{0, 0, 0.4f}, {1, 2, 0.8f}, {1, 3, 0.3f}, {1, 4, 0.1f}}},
    {"MP_calcPixelImageSmooth", {{0, 0, 0.02f}, {1, 0, 0.5f}}, 2},
    {"MP_calcPixelColorSmooth", {{0, 0, 0.02f}, {1, 0, 0.5f}, {2, 2, 0.8f}, {2, 3, 0.4f}, {2, 4, 0.2f}}},
    {"MP_calcPixelChannelSmooth", {{0, 0, 0.02f}, {1, 0, 0.7f}, {2, 0, 0.4f}, {3, 0, 0.9f}}},
    {"MP_calcPixelFocus", {{0, 0, 0.02f}, {1, 0, 0.6f}, {2, 0, 0.4f}, {2, 1, 0.55f}}},
    {"MP_calcPixelColorContrast", {{0, 0, 0.02f}, {1, 0, 0.6f}}, 2},
    {"MP_calcPixelSinCity", {{1, 2, 0.9f}, {1, 3, 0.2f}, {1, 4, 0.1f}}, 0},
    {"MP_calcPixelInvSinCity", {{1, 2, 0.2f}, {1, 3, 0.7f}, {1, 4, 0.3f}}, 0},
    {"MP_calcPixelPsycho", {{0, 0, 0.7f}, {1, 0, 0.6f}, {2, 0, 0.3f}}, 3},
    {"MP_calcPixelDaytime", {{0, 0, 0.3f}}, 1},
    {"MP_calcPixelMagnet", {{0, 0, 0.9f}, {1, 0, 0.8f}, {2, 0, 0.2f}, {3, 0, 0.4f}, {3, 1, 0.55f}}},
    {"MP_calcPixelAddFrame", {{0, 0, 0.6f}, {1, 0, 0.45f}, {1, 1, 0.5f}}},
    {"MP_calcPixelCenterLight", {{0, 0, 0.8f}, {1, 0, 0.3f}, {2, 0, 0.4f}, {3, 0, 0.45f}, {3, 1, 0.6f}}},
    {"MP_calcPixelTiltColor",
     {{0, 0, 0.6f}, {1, 0, 0.7f}, {2, 0, 0.2f}, {2, 1, 0.3f}, {2, 2, 0.8f}, {2, 3, 0.6f}, {3, 2, 0.9f},
      {3, 3, 0.5f}, {3, 4, 0.1f}}},
    {"MP_calcPixelChromaticMove", {{0, 0, 0.7f}, {1, 0, 0.9f}, {2, 0, 0.2f}, {3, 0, 0.6f}, {4, 0, 0.4f}, {4, 1, 0.6f}}},
    {"MP_calcPixelDeNoiseMinMax", {{0, 0, 0.6f}}, 1},
    {"MP_calcPixelLocalContrast", {{0, 0, 0.02f}, {1, 0, 0.6f}}, 2},
    {"MP_calcPixelLocalContour", {{0, 0, 0.02f}, {1, 0, 0.8f}}, 2},
    {"MP_calcPixelVeilingGlare", {{0, 0, 0.02f}, {1, 0, 0.6f}}, 2},
    {"MP_calcPixelRotate", {{0, 0, 0.4f}, {1, 0, 0.6f}, {2, 0, 0.2f}, {3, 0, 0.45f}, {3, 1, 0.55f}}},
    {"MP_calcPixelHorizon", {{0, 0, 0.7f}, {1, 0, 0.1f}, {2, 0, 0.5f}, {2, 1, 0.45f}}},
    {"MP_calcPixelTwirl", {{0, 0, 0.8f}, {1, 0, 0.2f}, {2, 0, 0.1f}, {3, 0, 0.5f}, {3, 1, 0.4f}}},
    {"MP_calcPixelPerspective", {{0, 0, 0.3f}, {1, 0, 0.7f}, {2, 0, 0.1f}, {3, 0, 0.5f}, {3, 1, 0.5f}}},
    {"MP_calcPixelTiltFog",
     {{0, 0, 0.6f}, {1, 0, 0.7f}, {2, 0, 0.3f}, {3, 0, 0.1f}, {3, 1, 0.2f}, {3, 2, 0.9f}, {3, 3, 0.7f},
      {4, 2, 0.8f}, {4, 3, 0.85f}, {4, 4, 0.9f}}},
    // A frame narrow enough for the tall test picture to keep an inside.
    {"MP_calcPixelBorder", {{0, 0, 0.5f}, {1, 0, 0.0f}, {2, 2, 0.1f}, {2, 3, 0.3f}, {2, 4, 0.6f}}},
    {"MP_calcPixelPopart", {{0, 0, 0.2f}, {1, 0, 0.6f}, {2, 0, 0.7f}, {3, 0, 0.3f}, {4, 0, 0.4f}}},
    {"MP_calcPixelMandelbrot",
     {{0, 0, 0.02f}, {1, 0, 0.0f}, {2, 0, 0.3f}, {3, 0, 0.5f}, {3, 1, 0.5f}, {4, 2, 0.9f}, {4, 3, 0.5f},
      {4, 4, 0.2f}}},
    {"MP_calcPixelEnhance", {{0, 0, 0.02f}, {1, 0, 0.6f}, {2, 0, 0.4f}}, 3},
    {"MP_calcPixelColorEnhance",
     {{0, 0, 0.02f}, {1, 0, 0.5f}, {2, 0, 0.6f}, {3, 2, 0.9f}, {3, 3, 0.4f}, {3, 4, 0.1f}}},
    {"MP_calcPixelDeNoiseVariance", {{0, 0, 0.2f}, {1, 0, 0.5f}}, 2},
    {"MP_calcPixelSkySmooth", {{0, 0, 0.02f}, {1, 0, 0.4f}, {2, 2, 0.3f}, {2, 3, 0.5f}, {2, 4, 0.9f}}},
    {"MP_calcPixelImageBloom", {{0, 0, 0.02f}, {1, 0, 0.7f}, {2, 0, 0.3f}}, 3},
    {"MP_calcPixelChromaticAberration", {{0, 0, 0.1f}, {1, 0, 0.5f}}},
    {"MP_calcPixelWarp", {{0, 0, 0.1f}, {1, 0, 0.5f}, {2, 0, 0.3f}, {2, 1, 0.6f}}, 3},
    {"MP_calcPixelTiltShift",
     {{0, 0, 0.02f}, {1, 0, 0.3f}, {2, 0, 0.7f}, {3, 0, 0.1f}, {3, 1, 0.3f}, {3, 2, 0.8f}, {3, 3, 0.6f}}},
    {"MP_calcPixelSubSharpen", {{0, 0, 0.7f}, {1, 0, 0.4f}}},
    {"MP_calcPixelSubDeNoiseAverage", {{0, 0, 0.6f}, {1, 0, 0.5f}}},
    {"MP_calcPixelDirBlur", {{0, 0, 0.4f}, {1, 0, 0.1f}, {1, 1, 0.05f}, {1, 2, 0.8f}, {1, 3, 0.95f}}, 2},
    // A line far beyond the picture: more than 1000 pixels a quarter, so
    // every second position is sampled.
    {"MP_calcPixelDirSharpen", {{0, 0, 0.7f}, {1, 0, 0.2f}, {1, 1, 0.05f}, {1, 2, 0.9f}, {1, 3, 5.0f}}, 2},
    {"MP_calcPixelLightTuner", {{0, 0, 0.1f}, {1, 0, 0.6f}, {2, 0, 0.2f}, {2, 1, 0.7f}}},
    {"MP_calcPixelWaxPaint", {{0, 0, 0.1f}, {1, 0, 0.5f}, {2, 0, 0.3f}, {2, 1, 0.6f}}},
    {"MP_calcPixelPlastics", {{0, 0, 0.14f}, {1, 0, 0.7f}, {2, 0, 0.7f}, {2, 1, 0.2f}}},
    {"MP_calcPixelAddReflector", {{0, 0, 0.3f}, {0, 1, 0.6f}, {1, 2, 0.9f}, {1, 3, 0.5f}, {1, 4, 0.2f}}},
    {"MP_calcPixelOilpaint", {{0, 0, 0.01f}}},
    {"MP_calcPixelArtworkEnhance", {{0, 0, 0.01f}, {1, 0, 0.4f}}},
    {"MP_calcPixelPencilPaint", {{0, 0, 0.7f}, {1, 0, 0.4f}}, 2},
    // A radius of 5 and a dark blue line colour.
    {"MP_calcPixelComicPaint",
     {{0, 0, 0.2f}, {1, 0, 0.6f}, {2, 0, 0.4f}, {3, 0, 0.7f}, {4, 2, 0.1f}, {4, 3, 0.2f}, {4, 4, 0.6f}}},
    // Kept on the CPU by the manager; their twins are checked all the same.
    {.m_pKernel = "MP_calcPixelbwpoint", .m_Cells = {}, .m_fLumMin = 0.12f, .m_fLumMax = 0.83f},
    {.m_pKernel = "MP_calcPixelautomaticbwpoint", .m_Cells = {}, .m_fLumMin = 0.2f, .m_fLumMax = 0.65f},
    {"MP_calcPixelManualRGBpoint",
     {{0, 0, 0.2f}, {1, 0, 0.7f}, {2, 0, 0.05f}, {3, 0, 0.35f}, {4, 0, 0.4f}, {5, 0, 0.9f}}},
    // "Qualität" 0.5: radius 5, as far as the stripes' halo reaches at the
    // default calculation quality (10 x 0.5).
    {"MP_calcPixelErode", {{0, 0, 0.5f}, {1, 0, 0.6f}}, 2},
    {"MP_calcPixelDilate", {{0, 0, 0.5f}, {1, 0, 0.3f}}, 2},
    {"MP_calcPixelDoppler", {{0, 0, 0.5f}, {1, 0, 0.9f}}, 2},
    {"MP_calcPixelHDRaverage", {{2, 0, 0.3f}}, -1, 2},
    {"MP_calcPixelFastHDRentropy", {{2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, 2, kHdr},
    {"MP_calcPixelFastHDRrgrbgb", {{1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, 2, kHdr},
    {"MP_calcPixelFastHDRdistance", {{1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, 2, kHdr},
    {"MP_calcPixelHDRlumentropy", OPENCLTEST_WEIGHT_ROWS, -1, 2, kHdr},
    {"MP_calcPixelHDRlumrgb", OPENCLTEST_WEIGHT_ROWS, -1, 2, kHdr},
    {"MP_calcPixelHDRlinear", OPENCLTEST_WEIGHT_ROWS, -1, 2, kHdr},
    {"MP_calcPixelHDRloglinear", OPENCLTEST_WEIGHT_ROWS, -1, 2, kHdr},
    {"MP_calcPixelHDRquadriclinear", OPENCLTEST_WEIGHT_ROWS, -1, 2, kHdr},
    {"MP_calcPixelHDRsatlig", OPENCLTEST_WEIGHT_ROWS, -1, 2, kHdr},
    {"MP_calcPixelFastHDRabsdist", {{2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, 2, kHdr},
    {"MP_calcPixelHDRfocusstacklin", OPENCLTEST_FOCUS_ROWS, -1, 2, kFocus},
    {"MP_calcPixelHDRfocusstacklum", OPENCLTEST_FOCUS_ROWS, -1, 2, kFocus},
    {"MP_calcPixelHDRfocusstackrgb", OPENCLTEST_FOCUS_ROWS, -1, 2, kFocus},
    {"MP_calcPixelHDRfocusstackvar", OPENCLTEST_FOCUS_ROWS, -1, 2, kFocus},
    {"MP_calcPixelHDRfocusstackmse", OPENCLTEST_FOCUS_ROWS, -1, 2, kFocus},
    {"MP_calcPixelHDRfocusstackmce", OPENCLTEST_FOCUS_ROWS, -1, 2, kFocus},
    {"MP_calcPixelTMmeandiff", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMmeanlog", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMmeanlin", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMmeanexp", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMfattal", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMintense", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMgradlum", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMconstgradlum", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMsigmoid", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
    {"MP_calcPixelTMlummeangrad", OPENCLTEST_TM_ROWS, 5, 6, kToneMapping},
};

#undef OPENCLTEST_WEIGHT_ROWS
#undef OPENCLTEST_FOCUS_ROWS
#undef OPENCLTEST_TM_ROWS

// The twin's rows written into a record whose other fields are set.
inline void fillTwinRows(const STwinRows &twin, MP_Params *params)
{
    // Cells are written in list order. A cell listed twice keeps its last value, and an entry with
    // no cells leaves the record untouched here.
    for (const STwinCell &c : twin.m_Cells)
        params->p[c.m_iRow][c.m_iColumn] = c.m_fValue;
    // A negative curve row, the default -1, skips the curve entirely.
    if (twin.m_iCurveRow >= 0) {
        // Read as pairs, the even entries climb from 0 to 1 in steps of 0.2. The odd entries go
        // 0.1, 0.5, 0.3, 0.8, 0.6, 0.9, rising and falling, so they never equal their even
        // partners as an identity line would.
        const float points[12] = {0.0f, 0.1f, 0.2f, 0.5f, 0.4f, 0.3f, 0.6f, 0.8f, 0.8f, 0.6f, 1.0f, 0.9f};
        // Copies exactly 12 floats to the start of the row, so the row must hold at least 12. Any
        // later values in the row keep what the caller set.
        std::copy(points, points + 12, params->p[twin.m_iCurveRow]);
    }
    // A nonzero value at either end triggers the write, for example 0.12 to 0.83 for
    // MP_calcPixelbwpoint. For every other entry the range is left as the caller set it.
    if (twin.m_fLumMin != 0.0f || twin.m_fLumMax != 0.0f) {
        params->lummin = twin.m_fLumMin;
        params->lummax = twin.m_fLumMax;
    }
}

} // namespace opencltest

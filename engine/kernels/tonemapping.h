#pragma once
// Local tone mapping: the ten operators that compare every pixel with a
// bilateral statistic of its neighbourhood, and the two single-threaded
// tone mappers. The walk and the luminance map they sample through are the
// neighbourhood operators' (neighbourhood.h), the colour shaping the
// tone-compression functions (tonecompression.h).

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernels/tonecompression.h"

#include <cstdint>

// Slider rows of every tone-mapping operator (the curve, layer and geometry
// rows come from each kernel's registry row).
constexpr int MP_TM_ROW_RADIUS = 0;
constexpr int MP_TM_ROW_STRENGTH = 1;
constexpr int MP_TM_ROW_LIGHTCOMPRESSION = 2;
constexpr int MP_TM_ROW_MACRO = 3;
constexpr int MP_TM_ROW_MICRO = 4;

// ---------------------------------------------------------------------------
// Workers of the tone-mapping entries (registered in MP_calccl.cpp)
// ---------------------------------------------------------------------------

void MP_Task_calcPixelTMfattal(TaskFuncParams task);
void MP_Task_calcPixelTMintense(TaskFuncParams task);
void MP_Task_calcPixelTMconstgradlum(TaskFuncParams task);
void MP_Task_calcPixelTMgradlum(TaskFuncParams task);
void MP_Task_calcPixelTMlummeangrad(TaskFuncParams task);
void MP_Task_calcPixelTMmeanexp(TaskFuncParams task);
void MP_Task_calcPixelTMmeanlin(TaskFuncParams task);
void MP_Task_calcPixelTMmeanlog(TaskFuncParams task);
void MP_Task_calcPixelTMmeanlogReduced(TaskFuncParams task);
void MP_Task_calcPixelTMmeandiff(TaskFuncParams task);
void MP_Task_calcPixelTMsigmoid(TaskFuncParams task);

// Test seam: false makes the workers above sum every pixel's neighbourhood
// on its own instead of several neighbouring pixels at once, so the lane
// sums can be compared with the single walk; true (the default) allows the
// lanes.
void MP_SetToneMappingLanesAllowed(bool allowed);

// The kinds of neighbourhood sums the workers take (S weighted luminance,
// A absolute and D signed difference, T detail; Colour adds the weighted
// colours of TMmeandiff).
enum class MP_TMSumKind
{
    SAT,
    SDT,
    ST,
    DT,
    T,
    STColour,
};

// Test seam: the workers' sums of the pixels x .. x + count - 1 of row y of
// a luminance plane (and, for STColour, the RGB16 source of the same size),
// L their luminance indices, with the spatial weights in localexp: in lane
// groups of group pixels (8, or 16 with AVX-512) of the widest allowed
// build, or with group 1 pixel by pixel through the single walk. Fills the
// range-factor and detail tables first. out gets W S A D T r g b for each
// pixel; false when the pixels cannot be summed that way.
bool MP_ToneMappingSums(MP_TMSumKind kind, const MP_NeighbourhoodWalk &walk, const uint16_t *plane,
                        const uint16_t *source, int x, int y, const int *L, int count, int group, double *out);

// ---------------------------------------------------------------------------
// Single-threaded local tone mappers (no kernel name; called directly)
// ---------------------------------------------------------------------------

// Chiu's local mean, row by row in the caller's thread into the scratch
// picture, then over dest. 0, -1 without scratch, -2 without picture or record.
int32_t MP_calcPixelTMchiu(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t inBPP,
                           int32_t outBPP, MP_Params *params);
// Gradient and luminance power from a luminance map, in place. Same results.
int32_t MP_calcPixelTMgradpowlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);

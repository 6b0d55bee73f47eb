#pragma once
// HDR fusion of a weighted series and the maps derived from a merge record:
// the fused RGB16 result (band by band, in fixed point), the floating-point
// result for saving, the false-colour brightness map, the depth map and the
// coefficients of the HDR sigmoid curve.
//
// Line ranges are half-open (first .. end - 1) and are limited to the
// record's rows. The band functions of one record may run concurrently: each
// writes only its own lines and keeps its scratch memory to itself.

#include "engine/MP_hdrdata.h"

#include <cstdint>

// One exposure that takes part in a fusion.
struct MP_FusionMember
{
    const uint16_t *picture;         // RGB16
    const uint16_t *weightmap;       // automatic weights 1..65535
    const int16_t *manualweightmap;  // painted weights -32767..32767
};

// Pixel weight A + 2 B; 31 or less (negative ones too) counts as 32.
inline int32_t MP_fusionWeight(uint16_t automatic, int16_t manual)
{
    const int32_t w = static_cast<int32_t>(automatic) + 2 * static_cast<int32_t>(manual);
    return w < 32 ? 32 : w;
}

// Share of one member in 1/8192 units, from the reciprocal 2^30 / weight sum.
// Both factors are halved before the product; that order fixes the result.
inline int32_t MP_fusionShare(int32_t reciprocal, int32_t weight)
{
    return ((reciprocal >> 1) * (weight >> 1)) >> 15;
}

// ---------------------------------------------------------------------------
// Band functions over a merge record
// ---------------------------------------------------------------------------

// Fused RGB16 result into data->output. Without members the lines turn black.
void MP_UI_calcHDRfusion(MP_HDR_DATA *data, int first, int end);
// Fused result as floats 0..1 (normalised over the band, raised to the HDR
// gamma) into the FIT_RGBF data->floatbitmap; progress goes to category.
void MP_UI_calcHDRfusionf32toFiBitmap(MP_HDR_DATA *data, int first, int end, int category);
// As above, with float accumulation that fades later members.
void MP_UI_calcHDRfusionf32toLightmap(MP_HDR_DATA *data, int first, int end, int category);
// False-colour map of the exposures' mean brightness into data->output.
void MP_UI_calcHDRLuminanceMap(MP_HDR_DATA *data, int first, int end);
// Depth map lines: 0, or 65535 with invert set.
void MP_UI_calcDepthMapFusion(MP_HDR_DATA *data, int first, int end, int invert);
// Kept for the worker job that would call it; does nothing.
void MP_UI_normalizeWeightmaps(MP_HDR_DATA *data, int first, int end, int flag);

// Coefficients of s(t) = (1 / (b e^(-a (10t - 5)) + 1) - c) / (d - c).
void MP_calcHDRSigmoidCoefficients(float *a, float *b, float *c, float *d, float x);

// ---------------------------------------------------------------------------
// The same fusions over any number of members (the record holds at most
// MP_MAX_EXPOSURES of them)
// ---------------------------------------------------------------------------

// Returns 0, or -1 when the scratch rows cannot be allocated (nothing written).
int MP_fuseMembers(const MP_FusionMember *members, int count, int width, int first, int end,
                   uint16_t *output);
// Float fusion into scan lines height - 1 - i of a FIT_RGBF bitmap;
// lightmap 0 for the plain fusion, non-zero for the light-map twin.
void MP_fuseMembersToFloat(const MP_FusionMember *members, int count, int width, int height,
                           int first, int end, FIBITMAP *bitmap, int category, int lightmap);

// The 256 RGB16 colours of the heat map, magenta through blue, cyan, green and
// yellow to red.
void MP_buildHeatmapPalette(uint16_t palette[256 * 3]);

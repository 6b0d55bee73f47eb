#pragma once
// The patch-similarity (HD) filter behind the HD denoisers and sharpeners:
// every pixel is compared with the pixels of a diamond-shaped search window,
// each weighted by how closely the diamond-shaped patch around it matches the
// pixel's own, and the weighted mean either replaces the pixel (denoise) or is
// subtracted from it (sharpen). The distance is measured per channel or on the
// luminance. The four entries (denoise.cpp, sharpen.cpp) hand their run to
// MP_runHDFilter with their operator.

#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/kernelthreads.h"

#include <cstdint>

// What sets the four operators apart.
struct MP_HDOperator
{
    bool m_bLuminance;      // distance on the luminance, 4 floats per pixel, column blocks
    bool m_bSharpen;        // output (c + c) - N, else N
    float m_fFilterFactor;  // of the filter width h: 0.27 per channel, 0.09 on luminance
    TaskFunc m_pTables;     // similarity and mask tables
    TaskFunc m_pCopy;       // the float copy
    TaskFunc m_pFull;
    TaskFunc m_pReduced;
};

extern const MP_HDOperator MP_HD_DENOISE;
extern const MP_HDOperator MP_HD_LUM_DENOISE;
extern const MP_HDOperator MP_HD_SHARPEN;
extern const MP_HDOperator MP_HD_LUM_SHARPEN;

// The quality slider's index q = trunc(slider x 9 + 0.1), the slider read
// within 0..1, so q lies in 0..9 whatever a preset holds; the patch radius K
// and the search radius L of that index.
struct MP_HDQuality
{
    int m_iIndex = 0;
    int m_iPatchRadius = 1;
    int m_iSearchRadius = 1;
};
MP_HDQuality MP_hdQuality(const MP_Params *params);

// The filter width h = (1 - (1 - psf)^0.5) x factor x f^2 + 0.000001 (the
// sharpeners multiply in the order factor x f^2 x (1 - ...)); f and the
// preview scaling factor are read within 0..1.
float MP_hdFilterWidth(const MP_HDOperator &op, const MP_Params *params);

// One run of an HD operator: 0; -1 when the float copy or the mask tables
// cannot be had (picture untouched); -2 for a missing buffer or record.
int32_t MP_runHDFilter(const MP_HDOperator &op, const MP_KernelInfo &row, int32_t width,
                       int32_t height, uint16_t *source, uint16_t *dest, MP_Params *params);

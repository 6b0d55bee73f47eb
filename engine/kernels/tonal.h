#pragma once
// Tonal operators: black and white points, the percentile curve, histogram
// equalisation, the gradation curve and the local contrast operators. The
// kernel entries themselves are declared with the registry (MP_calccl.h);
// this holds what other code and the tests use beyond them.

#include "engine/MP_params.h"

#include <cstdint>

// The three points of the percentile curve: the shadow, midtone and light
// points are i / 65536 for the first luminance bin i whose running pixel count
// reaches the threshold of the slider values s, m and l; -1/65536 when none
// does. The thresholds never exceed the true pixel count, so the brightest
// occupied bin is always reached at l = 1 (even where the count as a float
// rounds above the true count).
struct MP_PercentilePoints
{
    float m_fShadow = 0.0f;
    float m_fMid = 0.0f;
    float m_fLight = 0.0f;
};
// False (points untouched) when the histogram memory could not be had.
bool MP_calcPercentilePoints(const uint16_t *picture, int width, int height, float s, float m,
                             float l, const MP_Params *params, MP_PercentilePoints *points);

// Thresholds of one slider set for a picture of pixelCount pixels, each
// limited to pixelCount.
struct MP_PercentileThresholds
{
    int64_t m_iShadow = 0;
    int64_t m_iMid = 0;
    int64_t m_iLight = 0;
};
MP_PercentileThresholds MP_calcPercentileThresholds(float s, float m, float l, int64_t pixelCount);

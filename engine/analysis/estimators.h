#pragma once
// Estimators that measure a whole RGB16 picture and return one number.

#include <cstdint>

// Ten times the noise estimate of the picture, from the Immerkaer mask over
// 3 x 3 windows placed every step pixels (step taken as at least 1).
float MP_UI_CalcOptimizeDeNoiseValue(int w, int h, uint16_t *picture, int step);

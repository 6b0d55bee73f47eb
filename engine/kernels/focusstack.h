#pragma once
// Focus-stacking weight kernels: the weight grows with the local sharpness of
// the picture around each pixel, scaled by the exposure gain and lowered by a
// noise threshold that falls with the picture's size and the radius.

#include <cstdint>

// The threshold of a focus-stacking kernel: the base c' divided by the
// megapixel count raised to exponent (above one megapixel only), then scaled
// by the sharpness d: 3.625 c' at d 0, c' at d 0.75, 0.55 c' at d 1.
float CalcThresholdByResolution(int width, int height, float base, float exponent, float sharpness);

// Width or height of a pyramid level (factor 1, 0.5 or 0.25): trunc(factor x
// size), at least 1.
int MP_focusPyramidLevelSize(float factor, int size);

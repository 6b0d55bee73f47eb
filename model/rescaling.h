#pragma once
// The size rules of a loaded bitmap's rescaling.

#include <FreeImage.h>

// The smallest side a loaded picture keeps, and its largest pixel count in
// megapixels (about 2^32 / 6 pixels, the largest RGB16 buffer whose byte
// count fits in 32 bits).
constexpr float MP_RESCALE_MIN_SIDE = 500.25f;
constexpr float MP_RESCALE_MAX_MEGAPIXELS = 715.827882f;

// The longest side a picture may have, as a multiple of its shortest. No
// camera comes near it (sensors are at most about 3:1) and neither do
// panoramas: a full turn with only 3.6 degrees of view upright is 100:1,
// stitched strips rarely pass 30:1. Beyond it, judged at the sides as
// loaded, a picture with a side below 500, which the rescaling would enlarge
// to the smallest side, is refused before the enlargement, which would
// otherwise grow without bound (64 x 65536 becomes 500 x 512256). A picture
// whose sides are both 500 or more loads whatever its sides: only a
// percentage above 100 in the loading parameters enlarges it, within the
// largest pixel count (a side of exactly 500 is raised to the smallest side,
// which stretches the other by a twentieth of a percent: 500 x 50000 becomes
// 500 x 50025).
constexpr unsigned int MP_RESCALE_MAX_SIDE_RATIO = 100;

struct SRescaleTarget
{
    float width = 0.0f;
    float height = 0.0f;
};

// The target of a source of width x height at the linear factor: the factor
// taken in whole percent, sides below 1 raised to 1, the smaller side brought
// up to the smallest side (aspect kept), then both sides reduced in steps of
// 0.995 while the picture is too large.
SRescaleTarget MP_CalcRescaleTarget(unsigned int width, unsigned int height, float factor);
// False when the target keeps a side below the smallest side (a picture of
// such an extreme aspect that its enlargement to the smallest side would
// exceed the largest pixel count): the loading refuses it as too small, so it
// is not worth rescaling.
bool MP_RescaleTargetKeepsMinimum(const SRescaleTarget &target);
// Whether a source of width x height has a side below the smallest side a
// rescaled picture keeps, which the rescaling enlarges to it.
bool MP_RescaleRaisesToMinimum(unsigned int width, unsigned int height);
// Whether the longer side is at most MP_RESCALE_MAX_SIDE_RATIO times the
// shorter (false for a side of 0).
bool MP_RescaleSidesInRatio(unsigned int width, unsigned int height);
// The FreeImage filter of a scaling method index; bilinear outside 0..5.
FREE_IMAGE_FILTER MP_RescaleFilter(int method);

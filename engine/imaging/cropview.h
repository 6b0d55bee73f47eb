#pragma once
// Renderers of the crop and caption feature over RGB16 buffers.

#include <cstdint>

struct TaskFuncParams;

// Shadow radius of a caption: every pixel looks at its 11 x 11 neighbourhood.
constexpr int MP_CROP_SHADOW_RADIUS = 5;

extern "C" {

// Darkens the picture around a caption in place. The mask (maskWidth x
// maskHeight RGB16, a pixel is text when its red channel is not 0) covers the
// picture's rectangle (maskLeft, maskTop)..(maskRight, maskBottom); the text
// box is given in picture coordinates with inclusive edges. A non-text pixel
// within the radius of the box keeps the share of non-text pixels of its
// window (cut at the mask's border); text pixels stay as they are. Rows are
// split over the task pool under the engine lock.
void MP_UI_calcCropViewShadowedText(uint16_t *picture, const uint16_t *mask, int pictureWidth, int maskWidth,
                                    int maskHeight, int textLeft, int textRight, int textTop, int textBottom,
                                    int maskLeft, int maskRight, int maskTop, int maskBottom);

// Band task of the shadow.
void MP_task_calcCropViewShadowedText(TaskFuncParams params);
}

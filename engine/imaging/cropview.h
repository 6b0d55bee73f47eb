#pragma once
// Renderers of the crop and caption feature over RGB16 buffers.

#include <cstdint>

struct TaskFuncParams;

// Shadow radius of a caption: every pixel looks at its 11 x 11 neighbourhood.
constexpr int MP_CROP_SHADOW_RADIUS = 5;

extern "C" {

// The crop window's view (viewWidth x viewHeight ARGB words): the picture
// fitted into the view as MP_fitPictureInView does, the view background
// around it, the selection (left, top, right, bottom relative to the
// picture) in colour and the rest as a grey of half the luminance lifted by
// 16. The view is painted only when frameLeft, frameTop or frameRight is
// null; each given output receives the picture's frame relative to the view.
// Returns 1; 0 for a null view or picture or a size below 1, every given
// output then -1. Rows are split over the task pool under the engine lock.
int MP_UI_previewCropView(int viewWidth, int viewHeight, uint32_t *view, int width, int height,
                          const uint16_t *picture, float left, float top, float right, float bottom,
                          float *frameLeft, float *frameTop, float *frameRight, float *frameBottom);

// Band task of the crop view.
void MP_task_previewCropView(TaskFuncParams params);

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

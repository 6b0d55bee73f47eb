#pragma once
// Where a picture lies when a view shows it whole: fitted at the largest size
// that keeps its aspect ratio and centred, the rest of the view painted in
// the view background colour. Shared by the compare, crop and texture views.

#include <cstdint>

// A picture's rectangle in view pixels, right and bottom one past the last
// column and row.
struct MP_ViewFrame
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The frame of a width x height picture in a viewWidth x viewHeight view:
// f = (int)(width x viewHeight / height) in single precision; when f exceeds
// the view's width the picture fills the width and is centred vertically,
// otherwise it fills the height and is centred horizontally (halves by
// integer division). Each edge is clamped into the view. A size below 1
// gives the empty frame (0, 0, 0, 0).
MP_ViewFrame MP_fitPictureInView(int viewWidth, int viewHeight, int width, int height);

// The opaque view background: (MP_UI_GetBackgroundColor() & 0xFFFFFF) | 0xFF000000.
uint32_t MP_viewBackgroundWord();

// Paints every pixel of the view (rows viewWidth words apart) outside the
// frame in the view background; the frame's pixels stay as they are.
void MP_paintAroundFrame(uint32_t *view, int viewWidth, int viewHeight, const MP_ViewFrame &frame);

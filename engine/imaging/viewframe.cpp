// Fitting a picture into a view and the background around it.

#include "engine/imaging/viewframe.h"

#include "engine/MP_calc.h"

#include <algorithm>
#include <cstddef>

namespace {

// (int)v for the products of the fit; beyond the int range (a picture far
// taller than wide in a wide view) the value only has to exceed any view.
int truncated(float v)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    return v < kLimit ? static_cast<int>(v) : static_cast<int>(kLimit);
}

} // namespace

MP_ViewFrame MP_fitPictureInView(int viewWidth, int viewHeight, int width, int height)
{
    MP_ViewFrame f;
    if (viewWidth < 1 || viewHeight < 1 || width < 1 || height < 1)
        return f;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const int fitWidth = truncated(w * static_cast<float>(viewHeight) / h);
    if (fitWidth > viewWidth) {
        const int fitHeight = truncated(h * static_cast<float>(viewWidth) / w);
        const int offset = (viewHeight - fitHeight) / 2;
        f.left = 0;
        f.right = viewWidth;
        f.top = std::max(offset, 0);
        f.bottom = offset + fitHeight;
    } else {
        f.left = (viewWidth - fitWidth) / 2;
        f.right = f.left + fitWidth;
        f.top = 0;
        f.bottom = viewHeight;
    }
    f.left = std::min(f.left, viewWidth);
    f.top = std::min(f.top, viewHeight);
    f.right = std::clamp(f.right, 0, viewWidth);
    f.bottom = std::clamp(f.bottom, 0, viewHeight);
    return f;
}

uint32_t MP_viewBackgroundWord()
{
    return (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu) | 0xFF000000u;
}

void MP_paintAroundFrame(uint32_t *view, int viewWidth, int viewHeight, const MP_ViewFrame &frame)
{
    if (!view || viewWidth < 1 || viewHeight < 1)
        return;
    const uint32_t background = MP_viewBackgroundWord();
    const int left = std::clamp(frame.left, 0, viewWidth);
    const int right = std::clamp(frame.right, left, viewWidth);
    for (int y = 0; y < viewHeight; ++y) {
        uint32_t *row = view + static_cast<size_t>(y) * static_cast<size_t>(viewWidth);
        if (y < frame.top || y >= frame.bottom) {
            std::fill(row, row + viewWidth, background);
        } else {
            std::fill(row, row + left, background);
            std::fill(row + right, row + viewWidth, background);
        }
    }
}

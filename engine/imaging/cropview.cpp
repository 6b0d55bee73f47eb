// Caption shadow of the crop feature.

#include "engine/imaging/cropview.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <algorithm>

namespace {

struct ShadowArgs
{
    int x0 = 0; // area columns x0..x1 - 1, picture coordinates
    int x1 = 0;
    int maskLeft = 0;
    int maskTop = 0;
    int pictureWidth = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    uint16_t *picture = nullptr;
    const uint16_t *mask = nullptr;
};

bool isText(const ShadowArgs &a, int u, int v)
{
    return a.mask[(static_cast<int64_t>(v) * a.maskWidth + u) * 3] != 0;
}

// Share of non-text pixels in the window around mask pixel (u, v), in 1/256.
int shadowFactor(const ShadowArgs &a, int u, int v)
{
    const int u0 = std::max(u - MP_CROP_SHADOW_RADIUS, 0);
    const int u1 = std::min(u + MP_CROP_SHADOW_RADIUS, a.maskWidth - 1);
    const int v0 = std::max(v - MP_CROP_SHADOW_RADIUS, 0);
    const int v1 = std::min(v + MP_CROP_SHADOW_RADIUS, a.maskHeight - 1);
    const int area = (u1 - u0 + 1) * (v1 - v0 + 1);
    if (area <= 0)
        return 256;
    int text = 0;
    for (int j = v0; j <= v1; ++j)
        for (int i = u0; i <= u1; ++i)
            text += isText(a, i, j) ? 1 : 0;
    return static_cast<int>(static_cast<float>(area - text) / static_cast<float>(area) * 256.0f);
}

} // namespace

extern "C" {

void MP_task_calcCropViewShadowedText(TaskFuncParams params)
{
    const ShadowArgs &a = *static_cast<const ShadowArgs *>(params.shared);
    for (int y = params.y0; y < params.y1; ++y) {
        const int v = y - a.maskTop;
        if (v < 0 || v >= a.maskHeight)
            continue;
        uint16_t *row = a.picture + static_cast<int64_t>(y) * a.pictureWidth * 3;
        for (int x = a.x0; x < a.x1; ++x) {
            const int u = x - a.maskLeft;
            if (u < 0 || u >= a.maskWidth || isText(a, u, v))
                continue;
            const int f = shadowFactor(a, u, v);
            uint16_t *p = row + static_cast<int64_t>(x) * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint16_t>((static_cast<int>(p[c]) * f) >> 8);
        }
    }
}

void MP_UI_calcCropViewShadowedText(uint16_t *picture, const uint16_t *mask, int pictureWidth, int maskWidth,
                                    int maskHeight, int textLeft, int textRight, int textTop, int textBottom,
                                    int maskLeft, int maskRight, int maskTop, int maskBottom)
{
    if (!picture || !mask || pictureWidth <= 0 || maskWidth <= 0 || maskHeight <= 0)
        return;
    const int r = MP_CROP_SHADOW_RADIUS;
    ShadowArgs a;
    a.x0 = std::min(std::max(textLeft - r, maskLeft), maskRight);
    a.x1 = std::min(std::max(textRight + r, maskLeft), maskRight);
    const int y0 = std::min(std::max(textTop - r, maskTop), maskBottom);
    const int y1 = std::min(std::max(textBottom + r, maskTop), maskBottom);
    // The area must stay inside the picture's rows of the mask.
    a.x0 = std::max(a.x0, 0);
    a.x1 = std::min(a.x1, pictureWidth);
    if (a.x1 <= a.x0 || y1 <= y0)
        return;
    a.maskLeft = maskLeft;
    a.maskTop = maskTop;
    a.pictureWidth = pictureWidth;
    a.maskWidth = maskWidth;
    a.maskHeight = maskHeight;
    a.picture = picture;
    a.mask = mask;

    MP_EngineLock lock;
    TaskFuncParams params;
    params.shared = &a;
    MP_QueueBands(MP_task_calcCropViewShadowedText, params, y0, y1, MP_idealThreadCount);
    C_WaitTasks();
}

} // extern "C"

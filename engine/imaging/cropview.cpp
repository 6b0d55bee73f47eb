// The crop window's view and the caption shadow of the crop feature.

#include "engine/imaging/cropview.h"

#include "engine/MP_calc.h"
#include "engine/imaging/viewframe.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cstddef>

namespace {

// Everything a crop-view band reads, filled once by MP_UI_previewCropView on its stack and shared
// read-only by all bands through params.shared.
struct CropViewArgs
{
    MP_ViewFrame frame;
    // The selection in view pixels; pixels strictly inside keep their colour.
    int selLeft = 0;
    int selTop = 0;
    int selRight = 0;
    int selBottom = 0;
    // width and height are the picture's size in pixels; viewWidth is the view's row stride in
    // words.
    int width = 0;
    int height = 0;
    int viewWidth = 0;
    const uint16_t *picture = nullptr;
    uint32_t *view = nullptr;
};

// A selection edge in view pixels: start + round((extent - 1) x v), moved by
// shift. A value far outside 0..1 (or NaN) from a hand-made call only has to
// lie beyond the frame.
int selectionEdge(int start, int extent, float v, int shift)
{
    // NaN fails the comparison and becomes -1. Example: start 10, extent 201, v 0.25 and shift 0
    // give 10 + round(200 x 0.25) = 60.
    const float clamped = v > -1.0f ? std::min(v, 2.0f) : -1.0f;
    return start + MP_f2int(static_cast<float>(extent - 1) * clamped) + shift;
}

// Stores edge / size, e.g. a frame left of 40 in a 400-wide view as 0.1; a null output is skipped.
void writeFrame(float *out, int edge, int size)
{
    if (out)
        *out = static_cast<float>(edge) / static_cast<float>(size);
}

void writeMissing(float *out)
{
    if (out)
        *out = -1.0f;
}

// Shared read-only by the shadow's bands; only picture pixels are written. maskLeft and maskTop
// place the mask's first pixel in picture coordinates, so mask column u is picture column x -
// maskLeft.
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

// The offset is built in 64 bits so a large mask cannot overflow int; only the red value of each
// RGB16 triple is tested.
bool isText(const ShadowArgs &a, int u, int v)
{
    return a.mask[(static_cast<int64_t>(v) * a.maskWidth + u) * 3] != 0;
}

// Share of non-text pixels in the window around mask pixel (u, v), in 1/256.
int shadowFactor(const ShadowArgs &a, int u, int v)
{
    // The window is clipped to the mask, so at a corner it covers 6 x 6 pixels instead of 11 x 11.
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
    // Example: 30 text pixels in a full window of 121 give (91 / 121) x 256 = 192.5, truncated to
    // 192.
    return static_cast<int>(static_cast<float>(area - text) / static_cast<float>(area) * 256.0f);
}

} // namespace

extern "C" {

// Each band covers view rows params.y0..params.y1 of the frame and writes only the frame's columns
// of them.
void MP_task_previewCropView(TaskFuncParams params)
{
    const CropViewArgs &a = *static_cast<const CropViewArgs *>(params.shared);
    const MP_ViewFrame &f = a.frame;
    const float fw = static_cast<float>(f.Width());
    const float fh = static_cast<float>(f.Height());
    for (int y = params.y0; y < params.y1; ++y) {
        // The view row maps to a picture row by proportion; the min guards float rounding at the
        // last row. Example: frame height 200, picture height 1000 and y - top 199 give 995.
        const int sy = std::min(static_cast<int>(static_cast<float>(y - f.top) / fh * static_cast<float>(a.height)),
                                a.height - 1);
        const uint16_t *source = a.picture + static_cast<size_t>(sy) * static_cast<size_t>(a.width) * 3;
        uint32_t *out = a.view + static_cast<size_t>(y) * static_cast<size_t>(a.viewWidth);
        const bool rowInside = a.selTop < y && y < a.selBottom;
        for (int x = f.left; x < f.right; ++x) {
            const int sx =
                std::min(static_cast<int>(static_cast<float>(x - f.left) / fw * static_cast<float>(a.width)),
                         a.width - 1);
            const uint16_t *p = source + static_cast<size_t>(sx) * 3;
            uint32_t r = p[0] >> 8;
            uint32_t g = p[1] >> 8;
            uint32_t b = p[2] >> 8;
            // The comparisons are strict, so the selection edges are greyed too. Example outside:
            // r = g = b = 200 gives (200 + 32) >> 1 = 116.
            if (!(rowInside && a.selLeft < x && x < a.selRight)) {
                // Half the luminance, lifted by 16.
                r = g = b = (((r + 2 * g + b) >> 2) + 32) >> 1;
            }
            out[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

int MP_UI_previewCropView(int viewWidth, int viewHeight, uint32_t *view, int width, int height,
                          const uint16_t *picture, float left, float top, float right, float bottom,
                          float *frameLeft, float *frameTop, float *frameRight, float *frameBottom)
{
    // Invalid input leaves the view untouched, marks each given output with -1 and returns 0.
    if (!view || !picture || viewWidth < 1 || viewHeight < 1 || width < 1 || height < 1) {
        for (float *out : {frameLeft, frameTop, frameRight, frameBottom})
            writeMissing(out);
        return 0;
    }
    // frameBottom takes no part in this choice: with the first three outputs given, only the frame
    // is reported.
    const bool paint = !frameLeft || !frameTop || !frameRight;
    CropViewArgs a;
    a.frame = MP_fitPictureInView(viewWidth, viewHeight, width, height);
    const MP_ViewFrame &f = a.frame;
    if (paint) {
        // An edge at or past the middle moves one pixel outward, widening the strictly-inside
        // selection on that side. Example: frame width 200 and left 0.75 give start + round(199 x
        // 0.75) - 1 = start + 148.
        a.selLeft = selectionEdge(f.left, f.Width(), left, left >= 0.5f ? -1 : 0);
        a.selTop = selectionEdge(f.top, f.Height(), top, top >= 0.5f ? -1 : 0);
        a.selRight = selectionEdge(f.left, f.Width(), right, right <= 0.5f ? 1 : 0);
        a.selBottom = selectionEdge(f.top, f.Height(), bottom, bottom <= 0.5f ? 1 : 0);
        a.width = width;
        a.height = height;
        a.viewWidth = viewWidth;
        a.picture = picture;
        a.view = view;
        // The lock is held from painting through C_WaitTasks and released at the end of this
        // block.
        MP_EngineLock lock;
        // The background is painted here because the bands write only inside the frame.
        MP_paintAroundFrame(view, viewWidth, viewHeight, f);
        TaskFuncParams params;
        params.shared = &a;
        MP_QueueBands(MP_task_previewCropView, params, f.top, f.bottom, MP_idealThreadCount);
        // The wait must come before a leaves scope, since every task reads it through
        // params.shared.
        C_WaitTasks();
    }
    writeFrame(frameLeft, f.left, viewWidth);
    writeFrame(frameTop, f.top, viewHeight);
    writeFrame(frameRight, f.right, viewWidth);
    writeFrame(frameBottom, f.bottom, viewHeight);
    return 1;
}

// Bands run over picture rows; rows outside the mask are skipped, so only pixels the mask covers
// can change.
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
    // The text box is widened by the radius and clamped into the mask's rectangle; x1 and y1 are
    // exclusive ends. Example: textLeft 100, textRight 200 and mask 0..400 give columns 95..204.
    a.x0 = std::min(std::max(textLeft - r, maskLeft), maskRight);
    a.x1 = std::min(std::max(textRight + r, maskLeft), maskRight);
    const int y0 = std::min(std::max(textTop - r, maskTop), maskBottom);
    const int y1 = std::min(std::max(textBottom + r, maskTop), maskBottom);
    // The area must stay inside the picture's rows of the mask.
    a.x0 = std::max(a.x0, 0);
    a.x1 = std::min(a.x1, pictureWidth);
    // An empty area returns before the lock is taken.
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
    // Bands split rows y0..y1; the wait below keeps a alive for the tasks.
    MP_QueueBands(MP_task_calcCropViewShadowedText, params, y0, y1, MP_idealThreadCount);
    C_WaitTasks();
}

} // extern "C"

// The geometry painter's view: the fitted picture with the operator's mask.

#include "engine/imaging/geometryview.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/viewframe.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The veil's weight at intensity 1: the channel then is the mask alone.
constexpr float kVeilScale = 256.0f;

// Everything a band task needs, read by all bands at once; it and the record it points to live on
// the caller's stack, so the caller must wait for the tasks before it returns.
struct SGeometryViewArgs
{
    // The picture's rectangle within the view; the bands cover its rows top..bottom - 1 and its
    // columns left..right - 1.
    MP_ViewFrame frame;
    int width = 0;
    int height = 0;
    int viewWidth = 0;
    int veil = 0; // 0..256
    // Without sets no mask is computed and the picture is shown at full brightness.
    bool hasSets = false;
    const uint16_t *picture = nullptr;
    uint32_t *view = nullptr;
    const MP_Params *record = nullptr;
};

// One channel 0..65535 of the view: plain, under the veil, or darkened only.
inline uint32_t viewChannel(const SGeometryViewArgs &a, int c, int mask)
{
    // The high byte is shown as it is: 65535 gives 255.
    if (!a.hasSets)
        return static_cast<uint32_t>(c) >> 8;
    // Two 16-bit values weighted to 256 in all are shifted by 17, one bit more than the scale, so
    // the result is at most 127, half brightness. Veil 128, mask 65535 and c 0 give 65535 * 128 >>
    // 17 = 63, the same as mask 0 and c 65535.
    return static_cast<uint32_t>((mask * a.veil + (256 - a.veil) * c) >> 17);
}

} // namespace

void MP_task_previewGeometryView(TaskFuncParams params)
{
    const SGeometryViewArgs &a = *static_cast<const SGeometryViewArgs *>(params.shared);
    const MP_ViewFrame &f = a.frame;
    const int pw = f.Width();
    const int ph = f.Height();
    // Sets without a used geometry leave the mask at 0, so the picture is only darkened.
    const bool masked = a.hasSets && a.record->geometry_needed > 0;
    for (int y = params.y0; y < params.y1; ++y) {
        const int row = y - f.top;
        // A frame row is mapped onto the picture in steps of height / (ph + 1), so the last frame
        // row samples short of the picture's bottom edge.
        const float sy = static_cast<float>(row) / static_cast<float>(ph + 1) * static_cast<float>(a.height);
        uint32_t *out = a.view + static_cast<size_t>(y) * static_cast<size_t>(a.viewWidth);
        for (int x = f.left; x < f.right; ++x) {
            const int col = x - f.left;
            const float sx = static_cast<float>(col) * static_cast<float>(a.width) / static_cast<float>(pw + 1);
            int r = 0;
            int g = 0;
            int b = 0;
            MP_tex2D16intBilinearToInt(a.width, a.height, a.picture, &r, &g, &b, sx, sy);
            // The opacity is asked on the frame's own grid (col and row within pw x ph), the grid
            // the caller prepared the tables for.
            const int mask =
                masked ? static_cast<int>(MP_calcGeometryMethodOpacity(col, row, pw, ph, 0, a.record) * 65535.0f) : 0;
            out[x] = 0xFF000000u | viewChannel(a, r, mask) << 16 | viewChannel(a, g, mask) << 8 | viewChannel(a, b, mask);
        }
    }
}

int MP_UI_previewGeometryViewGeometries(int viewWidth, int viewHeight, unsigned int *view, int width, int height,
                                        const unsigned short *picture, float intensity, const float *sets, int count)
{
    // Rejected calls return before the view is touched.
    if (!view || !picture || viewWidth < 1 || viewHeight < 1 || width < 1 || height < 1)
        return 0;
    SGeometryViewArgs a;
    a.frame = MP_fitPictureInView(viewWidth, viewHeight, width, height);
    a.width = width;
    a.height = height;
    a.viewWidth = viewWidth;
    // A NaN intensity counts as 0.
    a.veil = static_cast<int>((intensity > 0.0f ? std::min(intensity, 1.0f) : 0.0f) * kVeilScale);
    a.hasSets = sets != nullptr;
    a.picture = picture;
    a.view = view;

    // The sets are prepared as a kernel prepares its geometry row, on the
    // frame's pixel grid; a row holds 256 floats, so a larger count reads no more.
    MP_Params record;
    MP_ClearParams(&record);
    record.panoramamode = MP_UI_GetPanoramaMode();
    // A negative count copies nothing and leaves the record as cleared.
    const int floats = std::clamp(count, 0, MP_MAX_PARAMETERSETS);
    if (sets && floats > 0)
        std::copy(sets, sets + floats, record.p[0]);
    a.record = &record;

    // Held from preparing the tables until every band is done, because the bands read the
    // process-wide tables.
    MP_EngineLock lock;
    // A failed preparation returns before anything is painted or queued, so the view stays
    // untouched.
    if (MP_calcPrepareGeometry(a.frame.Width(), a.frame.Height(), 0, &record) != 0)
        return -1;
    // Only the area outside the frame is painted here; the bands fill the frame.
    MP_paintAroundFrame(view, viewWidth, viewHeight, a.frame);
    TaskFuncParams params;
    params.shared = &a;
    MP_QueueBands(MP_task_previewGeometryView, params, a.frame.top, a.frame.bottom, MP_idealThreadCount);
    // The bands read a and record on this stack frame, so the wait must come before the return.
    C_WaitTasks();
    return 1;
}

int MP_UI_previewGeometryViewCalcValues(int viewWidth, int viewHeight, int width, int height, float *left,
                                        float *top, float *right, float *bottom)
{
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    if (viewWidth >= 1 && viewHeight >= 1 && width >= 1 && height >= 1) {
        const float vw = static_cast<float>(viewWidth);
        const float vh = static_cast<float>(viewHeight);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // The picture's width when scaled to the view's height; if it is wider than the view, the
        // picture fills the width with bands above and below. View 200 x 100, picture 400 x 100:
        // fitWidth 400 > 200, fitHeight 50, top 0.25, bottom 0.75, left 0, right 1.
        const float fitWidth = w * vh / h;
        if (fitWidth > vw) {
            const float fitHeight = h * vw / w;
            r = 1.0f;
            t = (vh - fitHeight) * 0.5f / vh;
            b = t + fitHeight / vh;
        } else {
            l = (vw - fitWidth) * 0.5f / vw;
            r = l + fitWidth / vw;
            b = 1.0f;
        }
    }
    // The outputs are written even for rejected sizes, then as zeros.
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = r;
    if (bottom)
        *bottom = b;
    return 1;
}

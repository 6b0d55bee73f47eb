// Weight brushes: paint, smooth and reset a manual weight map, and the cursor.
#include "engine/analysis/brush.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/analysis_common.h"
#include "engine/imaging/blur.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

// The cache check reads these key fields only while the buffer is non-null, and they are written
// only after an allocation succeeds, so a failed or freed cursor forces a redraw.
uint32_t *MP_Brush_buffer = nullptr;
int MP_Brush_type = -1;
int MP_Brush_sx = 0;
int MP_Brush_sy = 0;
int MP_Brush_red = 0;
int MP_Brush_grn = 0;
int MP_Brush_blu = 0;

namespace {

// This bound is used for both signs, so painting and smoothing keep every mask value within
// -32767..32767 and never produce -32768.
constexpr int kMaskLimit = 32767;
// Half size of the blur around the smoothing patch.
constexpr int kSmoothMargin = 35;

// The integer fields drive the pixel loops and are truncated toward zero, while the float radius
// feeds the falloff: x 10.7, y -2.3 and radius 4.9 give centre (10, -2) and radius 4.
struct BrushSpot
{
    int m_iX;       // truncated centre
    int m_iY;
    int m_iRadius;  // truncated radius
    float m_fRadius;
};

// False for a centre or radius the brush cannot place.
bool makeSpot(float x, float y, float radius, BrushSpot *spot)
{
    // The 1e9 bound keeps the int casts of the centre defined. The comparisons are negated so that
    // NaN, for which every comparison is false, is rejected too.
    constexpr float kFar = 1.0e9f;
    if (!(std::fabs(x) < kFar) || !(std::fabs(y) < kFar) || !(radius < 32768.0f) || !(radius > -32768.0f))
        return false;
    *spot = BrushSpot{static_cast<int>(x), static_cast<int>(y), static_cast<int>(radius), radius};
    return true;
}

// Visits every pixel of the shape as visit(x, y, d) with d the type's profile
// value (0 where the type has none). openEnd leaves out the last line and the
// last column of the clipped square (type 0: of each line's span).
template <typename Visit>
void forEachShapePixel(int type, const BrushSpot &s, int width, int height, bool openEnd, Visit visit)
{
    const int r = s.m_iRadius;
    const int xi = s.m_iX;
    const int yi = s.m_iY;
    // openEnd shortens each range by one: radius 2 at column 5 then covers columns 3..6 instead of
    // 3..7. A negative radius leaves every range empty.
    const int close = openEnd ? 1 : 0;
    const int yFirst = std::max(0, yi - r);
    const int yLast = std::min(height - 1, yi + r) - close;
    const int xFirst = std::max(0, xi - r);
    const int xLast = std::min(width - 1, xi + r) - close;
    // The triangles use lines yi - q to yi + q - 1 and change width by one column per line.
    const int q = r >> 1;
    for (int y = yFirst; y <= yLast; ++y) {
        const int dy = y - yi;
        const int ady = std::abs(dy);
        if (type == 0) {
            // This is the half width of the disc on this line: radius 5 and dy 3 give sqrt(16) =
            // 4, so x runs from xi - 4 to xi + 4. d is r² minus the squared distance, which is r²
            // at the centre and 0 on the rim.
            const int span = static_cast<int>(std::sqrt(static_cast<float>(r * r - dy * dy)));
            const int last = std::min(width - 1, xi + span) - close;
            for (int x = std::max(0, xi - span); x <= last; ++x)
                visit(x, y, r * r - dy * dy - (x - xi) * (x - xi));
            continue;
        }
        for (int x = xFirst; x <= xLast; ++x) {
            const int adx = std::abs(x - xi);
            switch (type) {
            case 1: visit(x, y, std::max(adx, ady)); break;
            case 2: visit(x, y, 0); break;
            case 3:
                if (adx + ady < r)
                    visit(x, y, adx + ady);
                break;
            case 4:
                if (ady <= r / 2)
                    visit(x, y, std::max(adx, 2 * ady));
                break;
            case 5:
                if (adx <= r / 2)
                    visit(x, y, std::max(2 * adx, ady));
                break;
            case 6:
                if (y >= yi - q && y < yi + q && adx <= y - (yi - q))
                    visit(x, y, 0);
                break;
            case 7:
                if (y >= yi - q && y < yi + q && adx <= (yi + q) - y)
                    visit(x, y, 0);
                break;
            case 8:
                if (ady <= r / 8)
                    visit(x, y, std::max(adx, 8 * ady));
                break;
            case 9:
                if (adx <= r / 8)
                    visit(x, y, std::max(8 * adx, ady));
                break;
            default: return;
            }
        }
    }
}

bool isKnownType(int type)
{
    return type >= 0 && type <= 9;
}

bool isGraded(int type)
{
    return type == 1 || type == 4 || type == 5 || type == 8 || type == 9;
}

// Truncation of a stroke value; values past the mask's range saturate anyway
// and a value that is not a number adds nothing.
int truncStroke(float v)
{
    if (!(v == v))
        return 0;
    // Clamping to twice the limit keeps the int cast defined and still saturates once the value is
    // added to any in-range mask value: 32767 + 65534 clamps to 32767.
    return static_cast<int>(std::clamp(v, -2.0f * kMaskLimit, 2.0f * kMaskLimit));
}

int16_t saturate(int v)
{
    return static_cast<int16_t>(std::clamp(v, -kMaskLimit, kMaskLimit));
}

// The smoothing weight of a shape pixel, 0 where it is not a number.
float smoothWeight(int type, int d, const BrushSpot &s)
{
    // Types 2, 6 and 7 blend halfway everywhere. The disc weight d / r² is 1 at the centre, where
    // it replaces the value by the blurred one. Graded and diamond types start at 0.5. A radius of
    // 0 makes 0 / 0 and yields NaN.
    float f = 0.5f;
    if (type == 0)
        f = static_cast<float>(d) * (1.0f / (s.m_fRadius * s.m_fRadius));
    else if (isGraded(type))
        f = (1.0f - static_cast<float>(d) / s.m_fRadius) * 0.5f;
    else if (type == 3)
        f = (1.0f - static_cast<float>(d) / static_cast<float>(s.m_iRadius)) * 0.5f;
    return f == f ? f : 0.0f;
}

// The size x size patch around the brush, lines clamped; columns wrapped in
// the painter's panorama mode, else clamped.
void copyPatch(int width, int height, const int16_t *mask, int left, int top, int size, int16_t *patch)
{
    // A patch that lies wholly inside the mask is copied line by line with memcpy. Otherwise each
    // column is clamped or wrapped on its own.
    const bool inside = left >= 0 && top >= 0 && left + size <= width && top + size <= height;
    const bool wrap = MP_UI_GetPainterPanoramaMode() == 1;
    for (int py = 0; py < size; ++py) {
        const int y = MP_clampInt(top + py, 0, height - 1);
        const int16_t *row = mask + static_cast<int64_t>(y) * width;
        int16_t *out = patch + static_cast<int64_t>(py) * size;
        if (inside) {
            std::memcpy(out, row + left, static_cast<size_t>(size) * sizeof(int16_t));
            continue;
        }
        for (int px = 0; px < size; ++px) {
            int x = left + px;
            // The double modulo keeps wrapped columns non-negative: x -3 with width 100 gives 97.
            x = wrap ? ((x % width) + width) % width : MP_clampInt(x, 0, width - 1);
            out[px] = row[x];
        }
    }
}

// ---------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------

// Beyond m (a cursor that is not square) the alpha stays 0.
int gradedAlpha(int distance, float m)
{
    // The alpha is 32 at the centre and falls linearly to 0 at distance m: distance 5 with m 10
    // gives 16.
    return std::max(0, static_cast<int>((1.0f - static_cast<float>(distance) / m) * 32.0f));
}

int discAlpha(int sx, int sy, int k, int i)
{
    const float r = 0.5f * static_cast<float>(std::max(sx, sy));
    const float r2 = r * r;
    const float ax = 0.5f * static_cast<float>(sx) - static_cast<float>(k);
    const float ay = 0.5f * static_cast<float>(sy) - static_cast<float>(i);
    const float d2 = ax * ax + ay * ay;
    if (d2 >= r2)
        return -1; // the whole pixel stays 0
    // The alpha is 31 at the centre and falls toward the rim, with a floor of 1 so that every
    // pixel inside the disc shows: r² 100 and d² 75 give 255 - 191 = 64, which shifts to 8.
    const int a = (255 - static_cast<int>((1.0f - (r2 - d2) / r2) * 255.0f)) >> 3;
    return a > 0 ? a : 1;
}

// Alpha of cursor pixel (k, i); -1 for a pixel that stays 0 altogether.
int cursorAlpha(int type, int sx, int sy, int k, int i)
{
    // e and f are the cursor's centre column and line. m = e scales the graded falloff to half the
    // width.
    const int e = sx >> 1;
    const int f = sy >> 1;
    const float m = static_cast<float>(e);
    const int adx = std::abs(k - e);
    const int ady = std::abs(i - f);
    const int lineQ1 = sy >> 2;
    const int lineQ3 = (3 * sy) >> 2;
    switch (type) {
    case 0: return discAlpha(sx, sy, k, i);
    case 1: return gradedAlpha(std::max(adx, ady), m);
    case 2: return 8;
    case 3: return adx + ady < e ? gradedAlpha(adx + ady, m) : 0;
    case 4: return i >= lineQ1 && i <= lineQ3 ? gradedAlpha(std::max(adx, 2 * ady), m) : 0;
    case 5: return k >= sx / 4 && k <= 3 * sx / 4 ? gradedAlpha(std::max(2 * adx, ady), m) : 0;
    case 6: return i >= lineQ1 && i < lineQ3 && adx <= i - lineQ1 ? 8 : 0;
    case 7: return i >= lineQ1 && i < lineQ3 && adx <= lineQ3 - i ? 8 : 0;
    case 8:
        return i >= ((7 * sy) >> 4) && i <= ((9 * sy) >> 4) ? gradedAlpha(std::max(adx, 8 * ady), m) : 0;
    case 9:
        return k >= 7 * sx / 16 && k <= 9 * sx / 16 ? gradedAlpha(std::max(8 * adx, ady), m) : 0;
    default: return 0;
    }
}

} // namespace

void MP_BrushPaintWithType(int type, int width, int height, int16_t *mask, float x, float y,
                           float radius, float strength)
{
    BrushSpot s;
    if (mask == nullptr || width <= 0 || height <= 0 || !isKnownType(type) || !makeSpot(x, y, radius, &s))
        return;
    // For the disc, d is r² at the centre, so k = strength / r² gives strength x 32767 there,
    // falling to 0 at the rim. With radius 0, d is 0 too, so the stroke adds nothing.
    const float k = s.m_fRadius > 0.0f ? strength / (s.m_fRadius * s.m_fRadius) : strength;
    forEachShapePixel(type, s, width, height, false, [&](int px, int py, int d) {
        // Types without a profile (2, 6, 7) add a quarter of full strength. A graded type with
        // radius 10 and d 5 adds (1 - 0.5) x 32767, which truncates to 16383.
        float v = strength * 0.25f * 32767.0f;
        if (type == 0)
            v = static_cast<float>(d) * k * 32767.0f;
        else if (isGraded(type))
            v = (1.0f - static_cast<float>(d) / s.m_fRadius) * strength * 32767.0f;
        else if (type == 3)
            v = (1.0f - static_cast<float>(d) / static_cast<float>(s.m_iRadius)) * strength * 0.5f * 32767.0f;
        int16_t &m = mask[MP_pixelIndex(width, px, py)];
        // The sum is formed in int before saturating, so it cannot wrap at 16 bits.
        m = saturate(m + truncStroke(v));
    });
}

void MP_UI_BrushPaint(int width, int height, int16_t *mask, float x, float y, float radius,
                      float strength)
{
    MP_BrushPaintWithType(MP_UI_GetBrushTypeMode(), width, height, mask, x, y, radius, strength);
}

void MP_UI_BrushSmooth(int width, int height, int16_t *mask, float x, float y, float radius)
{
    const int type = MP_UI_GetBrushTypeMode();
    BrushSpot s;
    if (mask == nullptr || width <= 0 || height <= 0 || !isKnownType(type) || !makeSpot(x, y, radius, &s))
        return;
    const int r = std::max(0, s.m_iRadius);
    // The patch reaches 35 pixels past the brush on each side, so the blur sees real surroundings:
    // radius 10 at (100, 50) gives a 90 x 90 patch starting at (55, 5).
    const int size = 2 * r + 2 * kSmoothMargin;
    const int left = s.m_iX - r - kSmoothMargin;
    const int top = s.m_iY - r - kSmoothMargin;
    MP_HeapArray<int16_t> patch = MP_analysisArray<int16_t>(static_cast<int64_t>(size) * size);
    auto params = std::make_unique<MP_Params>();
    if (!patch)
        return;
    copyPatch(width, height, mask, left, top, size, patch.get());
    params->p[0][0] = static_cast<float>(kSmoothMargin);
    params->p[1][0] = 1.0f;
    // The blur works in place on the patch; a nonzero result leaves the mask untouched.
    if (MP_BlurSignedShortBuffer(size, size, patch.get(), patch.get(), 2, 2, params.get()) != 0)
        return;
    forEachShapePixel(type, s, width, height, type <= 3, [&](int px, int py, int d) {
        const float f = smoothWeight(type, d, s);
        // Shape pixels lie within r of the centre, and the patch extends r + 35 to the left and
        // top and r + 34 to the right and bottom, so these indices stay inside it.
        const float b = patch[MP_pixelIndex(size, px - left, py - top)];
        int16_t &m = mask[MP_pixelIndex(width, px, py)];
        // This is a linear blend: mask 1000, blurred value 200 and weight 0.5 give 600.
        m = saturate(static_cast<int>(static_cast<float>(m) * (1.0f - f) + b * f));
    });
}

void MP_UI_BrushFlat(int width, int height, int16_t *mask, float x, float y, float radius)
{
    const int type = MP_UI_GetBrushTypeMode();
    BrushSpot s;
    if (mask == nullptr || width <= 0 || height <= 0 || !isKnownType(type) || !makeSpot(x, y, radius, &s))
        return;
    // Only the diamond leaves out the last line and column here, while the smoothing brush does so
    // for types 0 to 3.
    forEachShapePixel(type, s, width, height, type == 3,
                      [&](int px, int py, int) { mask[MP_pixelIndex(width, px, py)] = 0; });
}

void MP_UI_BrushGenerateToBuffer(int sx, int sy, int red, int green, int blue)
{
    const int type = MP_UI_GetBrushTypeMode();
    if (MP_Brush_buffer != nullptr && sx == MP_Brush_sx && sy == MP_Brush_sy && type == MP_Brush_type &&
        red == MP_Brush_red && green == MP_Brush_grn && blue == MP_Brush_blu)
        return;
    // Any change frees the old cursor first, so a size below 2 or a failed allocation leaves no
    // stale cursor behind.
    MP_BrushFreeCursor();
    if (sx < 2 || sy < 2)
        return;
    MP_Brush_buffer = MP_analysisAlloc<uint32_t>(static_cast<int64_t>(sx) * sy);
    if (MP_Brush_buffer == nullptr)
        return;
    MP_Brush_sx = sx;
    MP_Brush_sy = sy;
    MP_Brush_type = type;
    MP_Brush_red = red;
    MP_Brush_grn = green;
    MP_Brush_blu = blue;
    const uint32_t colour = (static_cast<uint32_t>(red) << 16) + (static_cast<uint32_t>(green) << 8) +
                            static_cast<uint32_t>(blue);
    for (int i = 0; i < sy; ++i) {
        for (int k = 0; k < sx; ++k) {
            const int alpha = cursorAlpha(type, sx, sy, k, i);
            // An alpha of -1 gives a fully transparent zero word. The shapes give alphas of at
            // most 32, so the 255 clamp never changes them.
            MP_Brush_buffer[MP_pixelIndex(sx, k, i)] =
                alpha < 0 ? 0u : (static_cast<uint32_t>(std::min(alpha, 255)) << 24) + colour;
        }
    }
}

void MP_BrushFreeCursor()
{
    std::free(MP_Brush_buffer);
    MP_Brush_buffer = nullptr;
}

// The panorama viewer's perspective view.

#include "engine/imaging/panoramaview.h"

#include "engine/MP_calc.h"
#include "engine/imaging/samplers.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Side of a block and height of a strip in output pixels.
constexpr int kBlock = 16;
// Blocks wholly within this share of the height at the top or bottom are computed exactly.
constexpr float kPolarShare = 0.05f;
// The image plane's distance and half sizes at zoom 1.
constexpr float kPlaneDepth = 0.7f;
constexpr float kPlaneHalfWidth = 1.0f;
constexpr float kPlaneHalfHeight = 0.5f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

struct SVec
{
    float x, y, z;
};

// f 0 gives p and f 1 gives q; values beyond 0..1 extrapolate, which texturePosition relies on for
// a right edge past the output width.
SVec lerp(SVec p, SVec q, float f)
{
    return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f};
}

struct STexPos
{
    float u, v;
};

// Read by every worker; only nextStrip changes while they run.
struct SPanoramaArgs
{
    int outputWidth = 0;
    int outputHeight = 0;
    int outputPitch = 0;
    int width = 0;
    int height = 0;
    // RGB16 triplets; pixel (u, v) starts at (v * width + u) * 3.
    const uint16_t *panorama = nullptr;
    SVec corner[4]; // rotated: top-left, top-right, bottom-left, bottom-right
    uint32_t *output = nullptr;
    int strips = 0; // whole strips of 16 rows in the output
    // The next strip a worker takes: strips cost very different amounts (the
    // rows looking down or up read far more of the panorama), so fixed bands
    // would leave most workers waiting for the heaviest one.
    std::atomic<int> nextStrip{0};
};

// At yaw 0 and pitch 0 this gives (x, -y, z), so the plane's top edge (negative y) turns into an
// upward direction with positive y.
SVec rotate(SVec p, float yaw, float pitch)
{
    const float sy = std::sin(yaw), cy = std::cos(yaw);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    return {cy * p.x + sp * sy * p.y - cp * sy * p.z, -cp * p.y - sp * p.z,
            sy * p.x - sp * cy * p.y + cp * cy * p.z};
}

// The texture position the output pixel (x, y) looks at.
STexPos texturePosition(const SPanoramaArgs &a, float x, float y)
{
    // The direction is blended between the four turned corners, so y = outputHeight reaches the
    // bottom corners. At yaw 0 and pitch 0 the view centre looks along (0, 0, 0.7): atan2 gives pi
    // / 2, so u = width / 4, and asin(0) gives v = height / 2.
    const float fy = y / static_cast<float>(a.outputHeight);
    const SVec left = lerp(a.corner[0], a.corner[2], fy);
    const SVec right = lerp(a.corner[1], a.corner[3], fy);
    const SVec d = lerp(left, right, x / static_cast<float>(a.outputWidth));
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Rounding can push the sine just past 1, where asin would give NaN; a zero direction looks at
    // the horizon.
    const float b = length > 0.0f ? std::clamp(d.y / length, -1.0f, 1.0f) : 0.0f;
    const float w = static_cast<float>(a.width), h = static_cast<float>(a.height);
    return {w * (0.5f - std::atan2(d.z, d.x) / kTwoPi), h * (0.5f - std::asin(b) / kPi)};
}

uint32_t argbOf(const uint16_t *p)
{
    // Only the high byte of each channel is kept: 0xABCD shows as 0xAB.
    return 0xFF000000u | static_cast<uint32_t>(p[0] >> 8) << 16 | static_cast<uint32_t>(p[1] >> 8) << 8 |
           static_cast<uint32_t>(p[2] >> 8);
}

// A truncated coordinate wrapped once, then kept inside for positions far outside.
int wrapOnce(int i, int size)
{
    // Size 100: -3 becomes 97, 105 becomes 5, and 250, still outside after one wrap, is kept at
    // 99.
    if (i < 0)
        i += size;
    else if (i >= size)
        i -= size;
    return std::clamp(i, 0, size - 1);
}

// Position from a float that may lie beyond int range or be NaN.
int truncated(float v)
{
    return static_cast<int>(MP_samplerSafeCoord(v));
}

void exactBlock(const SPanoramaArgs &a, int x0, int y0, int columns)
{
    for (int j = 0; j < kBlock; ++j) {
        // Every block draws 16 rows; the strips cover whole 16-row bands up to the last multiple
        // of 16, so these rows lie inside the output.
        uint32_t *out = a.output + static_cast<int64_t>(y0 + j) * a.outputPitch + x0;
        for (int i = 0; i < columns; ++i) {
            const STexPos t = texturePosition(a, static_cast<float>(x0 + i), static_cast<float>(y0 + j));
            const MP_float3 c = MP_tex2D16intSeemless(a.width, a.height, a.panorama, t.u, t.v);
            // The sampler's channels are scaled back to 16 bits so that exact and interpolated
            // blocks share argbOf.
            const uint16_t p[3] = {static_cast<uint16_t>(static_cast<int>(c.x * 65535.0f)),
                                   static_cast<uint16_t>(static_cast<int>(c.y * 65535.0f)),
                                   static_cast<uint16_t>(static_cast<int>(c.z * 65535.0f))};
            out[i] = argbOf(p);
        }
    }
}

bool inside(float v, int size)
{
    // Half-open: a position equal to size is outside, since truncating it would index one past the
    // end.
    return v >= 0.0f && v < static_cast<float>(size);
}

// Corners: top-left, top-right, bottom-left, bottom-right.
void interpolatedBlock(const SPanoramaArgs &a, int x0, int y0, int columns, const STexPos c[4])
{
    for (int j = 0; j < kBlock; ++j) {
        // j runs 0..15, so f never reaches 1: the bottom corners belong to the next strip's first
        // row.
        const float f = static_cast<float>(j) / kBlock;
        const float uL = c[0].u + (c[2].u - c[0].u) * f, vL = c[0].v + (c[2].v - c[0].v) * f;
        const float uR = c[1].u + (c[3].u - c[1].u) * f, vR = c[1].v + (c[3].v - c[1].v) * f;
        const float du = (uR - uL) / kBlock, dv = (vR - vL) / kBlock;
        // When both ends of a row lie inside the picture, every position between them does too, so
        // no wrap is needed; the min only catches a position that drifts past the end as du is
        // added again and again.
        const bool direct = inside(uL, a.width) && inside(uR, a.width) && inside(vL, a.height) &&
                            inside(vR, a.height);
        uint32_t *out = a.output + static_cast<int64_t>(y0 + j) * a.outputPitch + x0;
        float u = uL, v = vL;
        for (int i = 0; i < columns; ++i, u += du, v += dv) {
            int iu = truncated(u), iv = truncated(v);
            if (direct) {
                iu = std::min(iu, a.width - 1);
                iv = std::min(iv, a.height - 1);
            } else {
                iu = wrapOnce(iu, a.width);
                iv = wrapOnce(iv, a.height);
            }
            out[i] = argbOf(a.panorama + (static_cast<int64_t>(iv) * a.width + iu) * 3);
        }
    }
}

bool needsExactBlock(const SPanoramaArgs &a, const STexPos c[4])
{
    float uMin = c[0].u, uMax = c[0].u, vMin = c[0].v, vMax = c[0].v;
    for (int k = 1; k < 4; ++k) {
        uMin = std::min(uMin, c[k].u);
        uMax = std::max(uMax, c[k].u);
        vMin = std::min(vMin, c[k].v);
        vMax = std::max(vMax, c[k].v);
    }
    const float h = static_cast<float>(a.height);
    // A u spread of half the width or more means the corners lie on both sides of the left/right
    // seam, where interpolation would sweep across the whole panorama. With height 1000, blocks
    // whose corners all have v <= 50, or all v >= 950, go to the exact path.
    return uMax - uMin >= static_cast<float>(a.width / 2) || vMax <= kPolarShare * h ||
           vMin >= (1.0f - kPolarShare) * h;
}

// A strip of 16 rows, blocks left to right, each taking over its left corners
// from the previous block's right ones.
void drawStrip(const SPanoramaArgs &a, int y0)
{
    // Only the first block computes its left corners; each later block computes two corners
    // instead of four.
    const float top = static_cast<float>(y0), bottom = static_cast<float>(y0 + kBlock);
    STexPos c[4];
    c[0] = texturePosition(a, 0.0f, top);
    c[2] = texturePosition(a, 0.0f, bottom);
    for (int x0 = 0; x0 < a.outputWidth; x0 += kBlock) {
        const float right = static_cast<float>(x0 + kBlock);
        c[1] = texturePosition(a, right, top);
        c[3] = texturePosition(a, right, bottom);
        // The last block may be narrower, but its right corners were taken 16 pixels on, so its
        // interpolation step stays that of a full block.
        const int columns = std::min(kBlock, a.outputWidth - x0);
        if (needsExactBlock(a, c))
            exactBlock(a, x0, y0, columns);
        else
            interpolatedBlock(a, x0, y0, columns, c);
        c[0] = c[1];
        c[2] = c[3];
    }
}

} // namespace

void MP_task_CalcPanoramaView(TaskFuncParams params)
{
    auto &a = *static_cast<SPanoramaArgs *>(params.shared);
    if (!a.output || !a.panorama || a.outputWidth <= 0 || a.outputHeight <= 0 || a.width <= 0 ||
        a.height <= 0)
        return;
    // fetch_add hands each strip index to one worker only; once the counter passes strips, every
    // worker leaves.
    for (int strip = a.nextStrip.fetch_add(1); strip < a.strips; strip = a.nextStrip.fetch_add(1)) {
        // Checked before each strip, so a strip once begun is drawn to its end.
        if (MP_UI_GetIsCalculatingCancelRequest() != 0)
            return;
        drawStrip(a, strip * kBlock);
    }
}

void MP_MT_CalcPanoramaView(int outputWidth, int outputHeight, int outputPitch, int width,
                            int height, const uint16_t *panorama, float yaw, float pitch,
                            float zoom, uint32_t *output)
{
    // !(zoom > 0) also rejects a NaN zoom.
    if (!output || !panorama || outputWidth <= 0 || outputHeight <= 0 || width <= 0 || height <= 0 ||
        !(zoom > 0.0f) || !std::isfinite(yaw) || !std::isfinite(pitch) || !std::isfinite(zoom))
        return;
    SPanoramaArgs a;
    a.outputWidth = outputWidth;
    a.outputHeight = outputHeight;
    // A pitch below the width is raised to the width so that rows cannot overlap.
    a.outputPitch = std::max(outputPitch, outputWidth);
    a.width = width;
    a.height = height;
    a.panorama = panorama;
    a.output = output;
    // Zoom 2 halves the plane to 0.5 x 0.25 at the same depth, so the view covers a narrower
    // angle.
    const float hw = kPlaneHalfWidth / zoom, hh = kPlaneHalfHeight / zoom;
    const SVec plane[4] = {{-hw, -hh, kPlaneDepth}, {hw, -hh, kPlaneDepth}, {-hw, hh, kPlaneDepth},
                           {hw, hh, kPlaneDepth}};
    for (int k = 0; k < 4; ++k)
        a.corner[k] = rotate(plane[k], yaw, pitch);
    // Output height 100 gives 6 strips; rows 96..99 keep their old contents.
    a.strips = outputHeight / kBlock;
    MP_EngineLock lock;
    TaskFuncParams params;
    params.shared = &a;
    params.y1 = a.strips * kBlock;
    // At least one worker is started even with no strip, and never more workers than strips.
    const int workers = std::clamp(MP_idealThreadCount, 1, std::max(a.strips, 1));
    for (int k = 0; k < workers; ++k)
        C_AddTask(MP_task_CalcPanoramaView, params);
    // The workers read a on this stack frame, so the wait must come before it goes out of scope.
    C_WaitTasks();
}

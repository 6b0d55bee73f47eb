// Geometry warps: rotation, horizon levelling and the shrinking frame; the
// radial warps (twirl, magnet, airbag, lens correction, chromatic shift); the
// perspective correction and the two mirrors.
//
// Every warp reads source pixels anywhere in the picture, so its workers render
// into the scratch picture, which replaces the destination at the end. A warp
// is a mapping from a destination pixel to a source position; the warp pixel
// rule (engine/imaging/warpmap.h) turns the position into a colour. Layout:
// argument blocks and mappings, workers, entries.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/warpmap.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int RGB16_BYTES = 6;

// Rows shared by several warps.
constexpr int ROTATE_ANGLE_ROW = 0;
constexpr int ROTATE_TWIST_ROW = 1;
constexpr int ROTATE_ZOOM_ROW = 2;
constexpr int ROTATE_CENTRE_ROW = 3;
constexpr int HORIZON_ANGLE_ROW = 0;
constexpr int HORIZON_ZOOM_ROW = 1;
constexpr int HORIZON_CENTRE_ROW = 2;
constexpr int FRAME_ZOOM_ROW = 0;
constexpr int FRAME_CENTRE_ROW = 1;

// A position row's x and y, the fractions of the picture it holds.
struct Fraction
{
    float m_fX;
    float m_fY;
};

Fraction positionOf(const MP_Params *params, int row)
{
    return {params->p[row][0], params->p[row][1]};
}

// The centre of a position row in pixels.
MP_WarpPoint centreOf(const MP_Params *params, int row, int width, int height)
{
    const Fraction f = positionOf(params, row);
    return {(float)width * f.m_fX, (float)height * f.m_fY};
}

// ---------------------------------------------------------------------------
// Workers of the warp pixel rule
// ---------------------------------------------------------------------------

// A mapping: the source position of destination pixel (x, y).
template <typename Args>
using WarpMapping = MP_WarpPoint (*)(const Args &args, int x, int y);

inline MP_float3 warpSampleOf(const MP_PointKernelArgs &base, MP_WarpPoint p)
{
    return MP_warpSample(base.m_iWidth, base.m_iHeight, base.m_pSource, p);
}

// Full worker: the sample goes through the layer and the mask blend.
template <typename Args, WarpMapping<Args> Map>
void MP_Task_warpFull(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *, float *e) {
        const MP_float3 s = warpSampleOf(a.m_Base, Map(a, x, y));
        e[0] = s.x;
        e[1] = s.y;
        e[2] = s.z;
    });
}

// Reduced worker: the sample itself, trunc(65535 x value).
template <typename Args, WarpMapping<Args> Map>
void MP_Task_warpReduced(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, uint16_t *d) {
        const MP_float3 s = warpSampleOf(a.m_Base, Map(a, x, y));
        d[0] = MP_writeChannel(s.x);
        d[1] = MP_writeChannel(s.y);
        d[2] = MP_writeChannel(s.z);
    });
}

// The entry of every warp: scratch picture, masks, the operator's values
// (fill), its table passes and workers, the copy.
template <typename Args, typename Fill>
int32_t runWarp(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                uint16_t *dest, int32_t outBPP, MP_Params *params, Fill &&fill,
                std::initializer_list<TaskFunc> tablePasses, TaskFunc full, TaskFunc reduced)
{
    return MP_runScratchKernel<Args>(row, width, height, source, dest, outBPP, params, [] { return true; }, fill,
                                     tablePasses, full, reduced, MP_ProgressEvery::EighthBlock);
}

// ---------------------------------------------------------------------------
// "Drehung", "Horizont ausrichten"
// ---------------------------------------------------------------------------

struct RotateArgs
{
    MP_PointKernelArgs m_Base;
    MP_RotationMap m_Map;
};

MP_WarpPoint rotateSource(const RotateArgs &a, int x, int y)
{
    return MP_rotationSource(a.m_Map, x, y);
}

// Rotate and Horizon share the sine table pass and their workers.
constexpr TaskFunc MP_TaskPre1_calcPixelRotate = MP_TaskPre1_sineTable;
constexpr TaskFunc MP_TaskPre1_calcPixelHorizon = MP_TaskPre1_sineTable;
constexpr TaskFunc MP_Task_calcPixelRotate = MP_Task_warpFull<RotateArgs, rotateSource>;
constexpr TaskFunc MP_Task_calcPixelRotateReduced = MP_Task_warpReduced<RotateArgs, rotateSource>;
constexpr TaskFunc MP_Task_calcPixelHorizon = MP_Task_calcPixelRotate;
constexpr TaskFunc MP_Task_calcPixelHorizonReduced = MP_Task_calcPixelRotateReduced;

// The turn about the centre of a position row.
MP_RotationMap rotationAbout(const MP_Params *params, int centreRow, int width, int height, float turn,
                             float twist, float zoom)
{
    const MP_WarpPoint c = centreOf(params, centreRow, width, height);
    return MP_makeRotationMap(c.m_fX, c.m_fY, turn, twist, zoom);
}

// The turn of the horizon slider: (p - 0.5) x 20 degrees at most.
float horizonTurnArgument(float p)
{
    return (((p - 0.5f) / -18.0f) + 1.0f) + 0.5f;
}

// ---------------------------------------------------------------------------
// "Motiv verkleinern"
// ---------------------------------------------------------------------------

struct FrameArgs
{
    MP_PointKernelArgs m_Base;
    MP_WarpPoint m_Centre;
    float m_fScale = 0.0f;
};

MP_WarpPoint frameSource(const FrameArgs &a, int x, int y)
{
    return {((float)x - a.m_Centre.m_fX) * a.m_fScale + a.m_Centre.m_fX,
            ((float)y - a.m_Centre.m_fY) * a.m_fScale + a.m_Centre.m_fY};
}

constexpr TaskFunc MP_Task_calcPixelAddFrame = MP_Task_warpFull<FrameArgs, frameSource>;

// The integer sample stored directly (0 outside).
void MP_Task_calcPixelAddFrameReduced(TaskFuncParams task)
{
    const FrameArgs &a = MP_argsOf<FrameArgs>(task);
    const MP_PointKernelArgs &b = a.m_Base;
    MP_runPointReducedWorker(task, b, [&](int x, int y, const uint16_t *, uint16_t *d) {
        const MP_WarpPoint p = frameSource(a, x, y);
        int rgb[3] = {0, 0, 0};
        if (MP_warpInside(b.m_iWidth, b.m_iHeight, p))
            MP_tex2D16intBilinearToInt(b.m_iWidth, b.m_iHeight, b.m_pSource, &rgb[0], &rgb[1], &rgb[2],
                                       p.m_fX, p.m_fY);
        for (int i = 0; i < 3; ++i)
            d[i] = (uint16_t)std::clamp(rgb[i], 0, 65535);
    });
}

// ---------------------------------------------------------------------------
// "Verwirbeln"
// ---------------------------------------------------------------------------

constexpr float QUARTER_TURN = 1.5707964f;

struct TwirlArgs
{
    MP_PointKernelArgs m_Base;
    MP_WarpPoint m_Centre;
    float m_fRadius = 0.0f; // R
    float m_fTwist = 0.0f;  // t, radians per pixel
    float m_fScale = 0.0f;  // F
};

// Inside the circle of radius R the content turns by t r (1 - r/R)^2.
MP_WarpPoint twirlSource(const TwirlArgs &a, int x, int y)
{
    const float dx = (float)x - a.m_Centre.m_fX;
    const float dy = (float)y - a.m_Centre.m_fY;
    const float r = std::sqrt(dx * dx + dy * dy);
    float theta = std::atan2(dy, dx) - QUARTER_TURN;
    if (a.m_fRadius > r) {
        const float rest = 1.0f - r / a.m_fRadius;
        theta = theta + a.m_fTwist * r * rest * rest;
    }
    const MP_SineCosine sc = MP_sineTableLookup(theta);
    return {(-sc.m_fSin) * r * a.m_fScale + a.m_Centre.m_fX, sc.m_fCos * r * a.m_fScale + a.m_Centre.m_fY};
}

constexpr TaskFunc MP_TaskPre1_calcPixelTwirl = MP_TaskPre1_sineTable;
constexpr TaskFunc MP_Task_calcPixelTwirl = MP_Task_warpFull<TwirlArgs, twirlSource>;
constexpr TaskFunc MP_Task_calcPixelTwirlReduced = MP_Task_warpReduced<TwirlArgs, twirlSource>;

// ---------------------------------------------------------------------------
// "Magnet"
// ---------------------------------------------------------------------------

struct MagnetArgs
{
    MP_PointKernelArgs m_Base;
    MP_WarpPoint m_Centre;
    float m_fAmplitude = 0.0f;   // A, pixels
    float m_fSizeSquared = 0.0f; // S^2
    float m_fInvSize = 0.0f;     // 1 / S
    float m_fInvZoom = 1.0f;     // 1 / z
};

// Displacement towards the centre, A at S/2 and 0 at the centre and at S.
MP_WarpPoint magnetSource(const MagnetArgs &a, int x, int y)
{
    const float j = (float)x;
    const float i = (float)y;
    const float ex = a.m_Centre.m_fX - j;
    const float ey = a.m_Centre.m_fY - i;
    const float d2 = ex * ex + ey * ey;
    float X = j;
    float Y = i;
    if (d2 <= a.m_fSizeSquared) {
        const float d = std::sqrt(d2);
        if (d > 0.0f) {
            const float q = std::fabs((d * a.m_fInvSize - 0.5f) * 2.0f);
            const float q2 = q * q;
            const float q4 = q2 * q2;
            const float f = (1.0f - q4 * q4) * a.m_fAmplitude;
            X = j + ex / d * f;
            Y = i + ey / d * f;
        }
    }
    return {(X - a.m_Centre.m_fX) * a.m_fInvZoom + a.m_Centre.m_fX,
            (Y - a.m_Centre.m_fY) * a.m_fInvZoom + a.m_Centre.m_fY};
}

constexpr TaskFunc MP_Task_calcPixelMagnet = MP_Task_warpFull<MagnetArgs, magnetSource>;
constexpr TaskFunc MP_Task_calcPixelMagnetReduced = MP_Task_warpReduced<MagnetArgs, magnetSource>;

// ---------------------------------------------------------------------------
// "Airbag"
// ---------------------------------------------------------------------------

struct AirbagArgs
{
    MP_PointKernelArgs m_Base;
    Fraction m_Centre;
    float m_fExponent = 1.0f;
    float m_fInvZoom = 1.0f;
};

// Entry n: (2n / 65535)^e, about (n / 32767.5)^e.
void MP_TaskPre1_calcPixelAirbag(TaskFuncParams task)
{
    const float e = MP_argsOf<AirbagArgs>(task).m_fExponent;
    for (int n = task.y0; n < task.y1; ++n)
        MP_temp_table[n] = powf((float)(n + n) * MP_INV65535, e);
}

// Each pixel samples along its own ray at the radius rho^e / z, rho measured
// in the picture's own width and height.
MP_WarpPoint airbagSource(const AirbagArgs &a, int x, int y)
{
    const float w = (float)a.m_Base.m_iWidth;
    const float h = (float)a.m_Base.m_iHeight;
    const float cx = a.m_Centre.m_fX * w;
    const float cy = a.m_Centre.m_fY * h;
    const float nx = ((float)x - cx) * (1.0f / w);
    const float ny = ((float)y - cy) * (1.0f / h);
    const float rho = std::sqrt(nx * nx + ny * ny);
    const float f = a.m_fInvZoom * MP_temp_table[MP_wrapTableIndex(32767.0f * rho)] / (rho + 0.0001f);
    return {nx * f * w + cx, f * ny * h + cy};
}

constexpr TaskFunc MP_Task_calcPixelAirbag = MP_Task_warpFull<AirbagArgs, airbagSource>;
constexpr TaskFunc MP_Task_calcPixelAirbagReduced = MP_Task_warpReduced<AirbagArgs, airbagSource>;

// ---------------------------------------------------------------------------
// "Linsenkorrektur", "Chromatische Verschiebung"
// ---------------------------------------------------------------------------

// Both magnify about the middle of the picture by the cosine kappa of the ray
// from an eye above "Position" to the pixel, in units of the shorter side.
struct LensArgs
{
    MP_PointKernelArgs m_Base;
    Fraction m_Centre;
    float m_fEyeHeight = 10.0f;     // LensCorrection: D
    float m_fChannelEye[3] = {};    // ChromaticMove: D per channel
};

// The ray's ground offsets u and v of pixel (x, y).
struct LensRay
{
    float m_fU;
    float m_fV;
};

LensRay lensRay(const LensArgs &a, int x, int y)
{
    const float w = (float)a.m_Base.m_iWidth;
    const float h = (float)a.m_Base.m_iHeight;
    const float mn = MP_min(w, h);
    return {((1.0f / w) * (float)x - a.m_Centre.m_fX) * (w / mn),
            ((1.0f / h) * (float)y - a.m_Centre.m_fY) * (h / mn)};
}

// (x, y) moved about the middle of the picture by kappa.
MP_WarpPoint lensPosition(const LensArgs &a, int x, int y, float kappa)
{
    const float w = (float)a.m_Base.m_iWidth;
    const float h = (float)a.m_Base.m_iHeight;
    return {((float)x - 0.5f * w) * kappa + 0.5f * w, ((float)y - 0.5f * h) * kappa + 0.5f * h};
}

// The sampling of the lens warps: inside when trunc(x) and trunc(y) lie in the
// picture (-1 < x < width), then the clamping sampler's bilinear cell there.
bool lensCell(const MP_PointKernelArgs &b, MP_WarpPoint p, MP_SamplerCell *cell)
{
    if (!(p.m_fX > -1.0f && p.m_fX < (float)b.m_iWidth && p.m_fY > -1.0f && p.m_fY < (float)b.m_iHeight))
        return false;
    *cell = MP_samplerClampCell(b.m_iWidth, b.m_iHeight, b.m_pSource, p.m_fX, p.m_fY);
    return true;
}

// Channel c of the lens sample at p, an integer 0..65535 (0 outside).
int lensChannel(const MP_PointKernelArgs &b, MP_WarpPoint p, int c)
{
    MP_SamplerCell cell;
    if (!lensCell(b, p, &cell))
        return 0;
    return std::clamp(MP_samplerCellChannel(cell, c), 0, 65535);
}

MP_WarpPoint lensCorrectionSource(const LensArgs &a, int x, int y)
{
    const LensRay ray = lensRay(a, x, y);
    const float d = a.m_fEyeHeight;
    const float kappa = d / std::sqrt(ray.m_fU * ray.m_fU + (ray.m_fV * ray.m_fV + d * d));
    return lensPosition(a, x, y, kappa);
}

// The three channels of the lens correction at (x, y) as integers.
void lensCorrectionPixel(const LensArgs &a, int x, int y, int *rgb)
{
    MP_SamplerCell cell;
    if (!lensCell(a.m_Base, lensCorrectionSource(a, x, y), &cell)) {
        rgb[0] = rgb[1] = rgb[2] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c)
        rgb[c] = std::clamp(MP_samplerCellChannel(cell, c), 0, 65535);
}

// Channel c of the chromatic shift at (x, y), each channel from its own
// position.
void chromaticPixel(const LensArgs &a, int x, int y, int *rgb)
{
    const LensRay ray = lensRay(a, x, y);
    const float ground = ray.m_fU * ray.m_fU + ray.m_fV * ray.m_fV;
    for (int c = 0; c < 3; ++c) {
        const float d = a.m_fChannelEye[c];
        const float kappa = d / std::sqrt(d * d + ground);
        rgb[c] = lensChannel(a.m_Base, lensPosition(a, x, y, kappa), c);
    }
}

using LensPixel = void (*)(const LensArgs &a, int x, int y, int *rgb);

template <LensPixel Pixel>
void MP_Task_lensFull(TaskFuncParams task)
{
    const LensArgs &a = MP_argsOf<LensArgs>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *, float *e) {
        int rgb[3];
        Pixel(a, x, y, rgb);
        for (int c = 0; c < 3; ++c)
            e[c] = (float)rgb[c] * MP_INV65535;
    });
}

template <LensPixel Pixel>
void MP_Task_lensReduced(TaskFuncParams task)
{
    const LensArgs &a = MP_argsOf<LensArgs>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, uint16_t *d) {
        int rgb[3];
        Pixel(a, x, y, rgb);
        for (int c = 0; c < 3; ++c)
            d[c] = (uint16_t)rgb[c];
    });
}

constexpr TaskFunc MP_Task_calcPixelLensCorrection = MP_Task_lensFull<lensCorrectionPixel>;
constexpr TaskFunc MP_Task_calcPixelLensCorrectionReduced = MP_Task_lensReduced<lensCorrectionPixel>;
constexpr TaskFunc MP_Task_calcPixelChromaticMove = MP_Task_lensFull<chromaticPixel>;
constexpr TaskFunc MP_Task_calcPixelChromaticMoveReduced = MP_Task_lensReduced<chromaticPixel>;

// ---------------------------------------------------------------------------
// "Perspektive korrigieren"
// ---------------------------------------------------------------------------

struct PerspectiveArgs
{
    MP_PointKernelArgs m_Base;
    MP_WarpPoint m_Centre;
    float m_fVertical = 0.0f;   // V
    float m_fHorizontal = 0.0f; // H
    float m_fZoom = 1.0f;       // z
};

// Zoom about the centre, then the logarithmic keystone down and across.
MP_WarpPoint perspectiveSource(const PerspectiveArgs &a, int x, int y)
{
    const float w = (float)a.m_Base.m_iWidth;
    const float h = (float)a.m_Base.m_iHeight;
    const float cx = a.m_Centre.m_fX;
    const float cy = a.m_Centre.m_fY;
    const float y0 = ((float)y - cy) * a.m_fZoom + cy;
    const float x0 = ((float)x - cx) * a.m_fZoom + cx;
    const float e = std::log(1.0f + ((y0 - cy) / h) * a.m_fVertical);
    const float x1 = x0 - (x0 - cx) * e;
    const float g = std::log(((x1 - cx) / w) * a.m_fHorizontal + 1.0f);
    const float x2 = x1 - (x1 - cx) * g;
    const float y1 = y0 - e * (y0 - cy);
    const float y2 = y1 - (y1 - cy) * g;
    return {x2, y2};
}

constexpr TaskFunc MP_Task_calcPixelPerspective = MP_Task_warpFull<PerspectiveArgs, perspectiveSource>;
constexpr TaskFunc MP_Task_calcPixelPerspectiveReduced
    = MP_Task_warpReduced<PerspectiveArgs, perspectiveSource>;

// ---------------------------------------------------------------------------
// "Spiegelung horizontal", "Spiegelung vertikal"
// ---------------------------------------------------------------------------

// The mirrors move the stored 16-bit values; they read no parameter row.
struct MirrorArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pScratch = nullptr;
};

void MP_Task_calcPixelXFlip(TaskFuncParams task)
{
    const MirrorArgs &a = MP_argsOf<MirrorArgs>(task);
    const size_t w = (size_t)a.m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_pSource + MP_pixelOffset(0, y, a.m_iWidth);
        uint16_t *d = a.m_pScratch + MP_pixelOffset(0, y, a.m_iWidth) + 3 * w;
        for (size_t x = 0; x < w; ++x, s += 3) {
            d -= 3;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

void MP_Task_calcPixelYFlip(TaskFuncParams task)
{
    const MirrorArgs &a = MP_argsOf<MirrorArgs>(task);
    const size_t rowBytes = (size_t)a.m_iWidth * RGB16_BYTES;
    for (int y = task.y0; y < task.y1; ++y)
        std::memcpy(a.m_pScratch + MP_pixelOffset(0, y, a.m_iWidth),
                    a.m_pSource + MP_pixelOffset(0, a.m_iHeight - 1 - y, a.m_iWidth), rowBytes);
}

int32_t runMirror(TaskFunc worker, int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                  int32_t outBPP)
{
    if (!source || !dest)
        return -2;
    uint16_t *scratch = MP_getScratchPicture(width, height, RGB16_BYTES);
    if (!scratch)
        return -1;
    MirrorArgs a{std::max(width, 0), std::max(height, 0), source, scratch};
    const CKernelFrame frame(a.m_iWidth, a.m_iHeight, nullptr, &a);
    frame.runMainPass(worker, MP_ProgressEvery::EighthBlock);
    MP_copyScratchToDest(dest, scratch, a.m_iWidth, a.m_iHeight, std::clamp(outBPP, 0, RGB16_BYTES));
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelRotate(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t outBPP, MP_Params *params)
{
    // The twist is divided by the preview scale, so that a preview shows the
    // full picture's spiral (a scale of 0 gives no defined turn: index 0).
    return runWarp<RotateArgs>(
        MP_kernelRowOf<MP_calcPixelRotate>(), width, height, source, dest, outBPP, params,
        [&](RotateArgs &a) {
            a.m_Map = rotationAbout(params, ROTATE_CENTRE_ROW, width, height,
                                    1.0f - MP_getSliderValue(params, ROTATE_ANGLE_ROW),
                                    MP_rotationTwist(MP_getSliderValue(params, ROTATE_TWIST_ROW))
                                        / params->previewscalingfactor,
                                    MP_getSliderValue(params, ROTATE_ZOOM_ROW));
        },
        {MP_TaskPre1_calcPixelRotate}, MP_Task_calcPixelRotate, MP_Task_calcPixelRotateReduced);
}

int32_t MP_calcPixelHorizon(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                            int32_t outBPP, MP_Params *params)
{
    return runWarp<RotateArgs>(
        MP_kernelRowOf<MP_calcPixelHorizon>(), width, height, source, dest, outBPP, params,
        [&](RotateArgs &a) {
            a.m_Map = rotationAbout(params, HORIZON_CENTRE_ROW, width, height,
                                    horizonTurnArgument(MP_getSliderValue(params, HORIZON_ANGLE_ROW)), 0.0f,
                                    MP_getSliderValue(params, HORIZON_ZOOM_ROW));
        },
        {MP_TaskPre1_calcPixelHorizon}, MP_Task_calcPixelHorizon, MP_Task_calcPixelHorizonReduced);
}

int32_t MP_calcPixelAddFrame(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                             int32_t outBPP, MP_Params *params)
{
    return runWarp<FrameArgs>(
        MP_kernelRowOf<MP_calcPixelAddFrame>(), width, height, source, dest, outBPP, params,
        [&](FrameArgs &a) {
            a.m_Centre = centreOf(params, FRAME_CENTRE_ROW, width, height);
            const float zoom = 0.5f + 0.5f * MP_getSliderValue(params, FRAME_ZOOM_ROW);
            a.m_fScale = (1.0f / zoom) * MP_RESAMPLE_FACTOR;
        },
        {}, MP_Task_calcPixelAddFrame, MP_Task_calcPixelAddFrameReduced);
}

int32_t MP_calcPixelTwirl(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                          int32_t outBPP, MP_Params *params)
{
    return runWarp<TwirlArgs>(
        MP_kernelRowOf<MP_calcPixelTwirl>(), width, height, source, dest, outBPP, params,
        [&](TwirlArgs &a) {
            const float mn = MP_min((float)width, (float)height);
            a.m_Centre = centreOf(params, 3, width, height);
            a.m_fRadius = mn * (MP_getSliderValue(params, 0) + 0.001f) * 0.5f;
            a.m_fTwist = MP_rotationTwist(MP_getSliderValue(params, 1)) / params->previewscalingfactor;
            a.m_fScale = MP_rotationScale(MP_getSliderValue(params, 2));
        },
        {MP_TaskPre1_calcPixelTwirl}, MP_Task_calcPixelTwirl, MP_Task_calcPixelTwirlReduced);
}

int32_t MP_calcPixelMagnet(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t outBPP, MP_Params *params)
{
    return runWarp<MagnetArgs>(
        MP_kernelRowOf<MP_calcPixelMagnet>(), width, height, source, dest, outBPP, params,
        [&](MagnetArgs &a) {
            const float strength = (2.0f * MP_getSliderValue(params, 0) - 1.0f) * 0.05f;
            const float size = MP_min((float)width, (float)height) * MP_getSliderValue(params, 1);
            a.m_Centre = centreOf(params, 3, width, height);
            a.m_fAmplitude = size * strength;
            a.m_fSizeSquared = size * size;
            a.m_fInvSize = 1.0f / size;
            a.m_fInvZoom = 1.0f / (1.0f + MP_getSliderValue(params, 2));
        },
        {}, MP_Task_calcPixelMagnet, MP_Task_calcPixelMagnetReduced);
}

int32_t MP_calcPixelAirbag(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t outBPP, MP_Params *params)
{
    return runWarp<AirbagArgs>(
        MP_kernelRowOf<MP_calcPixelAirbag>(), width, height, source, dest, outBPP, params,
        [&](AirbagArgs &a) {
            a.m_fExponent = 1.0f + 0.5f * MP_getSliderValue(params, 0);
            a.m_fInvZoom = 1.0f / (1.0f + MP_getSliderValue(params, 1));
            a.m_Centre = positionOf(params, 2);
        },
        {MP_TaskPre1_calcPixelAirbag}, MP_Task_calcPixelAirbag, MP_Task_calcPixelAirbagReduced);
}

int32_t MP_calcPixelLensCorrection(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t, int32_t outBPP, MP_Params *params)
{
    return runWarp<LensArgs>(
        MP_kernelRowOf<MP_calcPixelLensCorrection>(), width, height, source, dest, outBPP, params,
        [&](LensArgs &a) {
            const float strength = powf(MP_getSliderValue(params, 0), 0.125f) * 9.9f;
            a.m_fEyeHeight = std::max(10.0f - strength, 0.1f);
            a.m_Centre = positionOf(params, 1);
        },
        {}, MP_Task_calcPixelLensCorrection, MP_Task_calcPixelLensCorrectionReduced);
}

int32_t MP_calcPixelChromaticMove(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t, int32_t outBPP, MP_Params *params)
{
    return runWarp<LensArgs>(
        MP_kernelRowOf<MP_calcPixelChromaticMove>(), width, height, source, dest, outBPP, params,
        [&](LensArgs &a) {
            const float s = powf(MP_getSliderValue(params, 0) + 0.001f, 0.125f) * 8.0f;
            // A larger offset lengthens the channel's ray: it is magnified less.
            const float offsets[3] = {(MP_getSliderValue(params, 1) * 0.25f) / (s * 0.125f),
                                      (MP_getSliderValue(params, 2) * 0.25f) / (s * 0.125f),
                                      (0.25f * MP_getSliderValue(params, 3)) / (s * 0.125f)};
            for (int c = 0; c < 3; ++c)
                a.m_fChannelEye[c] = (offsets[c] + 10.0f) - s;
            a.m_Centre = positionOf(params, 4);
        },
        {}, MP_Task_calcPixelChromaticMove, MP_Task_calcPixelChromaticMoveReduced);
}

int32_t MP_calcPixelPerspective(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t, int32_t outBPP, MP_Params *params)
{
    return runWarp<PerspectiveArgs>(
        MP_kernelRowOf<MP_calcPixelPerspective>(), width, height, source, dest, outBPP, params,
        [&](PerspectiveArgs &a) {
            a.m_fVertical = -(MP_getSliderValue(params, 0) - 0.5f);
            a.m_fHorizontal = -(MP_getSliderValue(params, 1) - 0.5f);
            a.m_fZoom = 1.0f / (MP_getSliderValue(params, 2) + 1.0f);
            a.m_Centre = centreOf(params, 3, width, height);
        },
        {}, MP_Task_calcPixelPerspective, MP_Task_calcPixelPerspectiveReduced);
}

int32_t MP_calcPixelXFlip(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                          int32_t outBPP, MP_Params *)
{
    return runMirror(MP_Task_calcPixelXFlip, width, height, source, dest, outBPP);
}

int32_t MP_calcPixelYFlip(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                          int32_t outBPP, MP_Params *)
{
    return runMirror(MP_Task_calcPixelYFlip, width, height, source, dest, outBPP);
}

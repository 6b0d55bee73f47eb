// "Artefakte reduzieren": removes blocking and banding in two phases. A
// parallel phase smooths every pixel with a multi-scale box mean where its
// neighbourhood is quiet and records how quiet it is (the diffusion map). A
// serial phase quantises the smoothed picture and spreads each pixel's
// residue to its unvisited neighbours with the Floyd-Steinberg shares, scaled
// by the diffusion map, so dithering lands in quiet areas and not on edges.
// The diffusion depends on the scan order, so that phase runs in one thread.

#include "engine/kernels/artifacts.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/smallfilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int ROW_CORRECTION = 0;
constexpr int ROW_SPREAD = 1;
constexpr int ROW_DITHER = 2;

constexpr int MAX_SCALES = 9;
// Share of the run's progress that the parallel phase reports.
constexpr float PARALLEL_SHARE = 0.7f;
constexpr int SERIAL_PROGRESS_ROWS = 1024;
// Residues are counted in steps of 1/128 and shared out in 16ths of the
// diffusion map's 65536ths: (e k m) >> 11.
constexpr float RESIDUE_STEPS = 128.0f;
constexpr int SHARE_SHIFT = 11;

struct ArtifactsArgs
{
    MP_PointKernelArgs m_Base; // source: the input picture
    int m_iScales = 1;         // n: boxes of half size 0, 1, 3, ..., 2^n - 1
    float m_fBoxWeight[MAX_SCALES + 1] = {};
    uint16_t *m_pCopy = nullptr;      // the working copy
    uint16_t *m_pDiffusion = nullptr; // int((1 - msd) x 65535)
};

// Grid step of a box of half size D: 1 up to 3, then (D + 1) / 4.
inline int boxStep(int D)
{
    return D <= 3 ? 1 : std::min((D + 1) / 4, 256);
}

// One pixel of the parallel phase.
void smoothPixel(const ArtifactsArgs &a, int x, int y)
{
    const MP_PointKernelArgs &b = a.m_Base;
    const uint16_t *centre = b.m_pSource + MP_pixelOffset(x, y, b.m_iWidth);
    const float m0 = (float)(centre[0] + centre[1] + centre[2]) / (3.0f * 65535.0f);
    double weights = 0.0, t = 0.0;
    int64_t samples = 0;
    double mean[3] = {0.0, 0.0, 0.0};
    for (int k = 0, D = 0; k <= a.m_iScales && D < b.m_iWidth; ++k, D = 2 * D + 1) {
        const int F = boxStep(D);
        const int H = 2 * D / F + 1;
        int64_t box[3] = {0, 0, 0};
        for (int dy = -D; dy <= D; dy += F) {
            const int row = std::clamp(y + dy, 0, b.m_iHeight - 1);
            for (int dx = -D; dx <= D; dx += F) {
                const int column = std::clamp(x + dx, 0, b.m_iWidth - 1);
                const uint16_t *px = b.m_pSource + MP_pixelOffset(column, row, b.m_iWidth);
                box[0] += px[0];
                box[1] += px[1];
                box[2] += px[2];
                const float d = (float)(px[0] + px[1] + px[2]) / (3.0f * 65535.0f) - m0;
                t += d * d;
            }
        }
        const double share = a.m_fBoxWeight[k] / (double)(H * H);
        for (int i = 0; i < 3; ++i)
            mean[i] += share * (double)box[i];
        weights += a.m_fBoxWeight[k];
        samples += (int64_t)H * H;
    }
    const float msd = (float)(t / (double)samples);
    const size_t index = (size_t)y * b.m_iWidth + x;
    a.m_pDiffusion[index] = (uint16_t)MP_clampTableIndex((1.0f - msd) * 65535.0f);
    const float s = std::min(1.5f * std::sqrt(msd), 1.0f);
    uint16_t *out = a.m_pCopy + 3 * index;
    for (int i = 0; i < 3; ++i) {
        const float cbar = weights > 0.0 ? (float)(mean[i] / weights) : (float)centre[i];
        out[i] = (uint16_t)MP_clampTableIndex((float)centre[i] * s + cbar * (1.0f - s));
    }
}

void MP_TaskLayer_calcPixelRemoveArtifacts(TaskFuncParams task)
{
    const ArtifactsArgs &a = MP_argsOf<ArtifactsArgs>(task);
    for (int y = task.y0; y < task.y1; ++y)
        for (int x = 0; x < a.m_Base.m_iWidth; ++x)
            smoothPixel(a, x, y);
}

// Adds the share k of residue e (per channel) to the copy's pixel at index.
inline void diffuse(const ArtifactsArgs &a, size_t index, const int *e, int k)
{
    const int m = a.m_pDiffusion[index];
    uint16_t *px = a.m_pCopy + 3 * index;
    for (int i = 0; i < 3; ++i)
        px[i] = (uint16_t)std::min(px[i] + ((e[i] * k * m) >> SHARE_SHIFT), 65535);
}

// Quantisation to the levels, residue diffusion in scan order and the final
// blend into dest.
void quantiseAndDiffuse(const ArtifactsArgs &a, const MP_Params *params, float levels, uint16_t *dest,
                        const MP_ProgressRange &progress)
{
    const MP_PointKernelArgs &b = a.m_Base;
    const int w = b.m_iWidth;
    const int h = b.m_iHeight;
    const bool masked = params->geometry_needed != 0;
    for (int y = 0; y < h; ++y) {
        if (y % SERIAL_PROGRESS_ROWS == 0 && progress.m_iCategory >= 0)
            C_AddMessage(progress.m_iCategory,
                         progress.at(PARALLEL_SHARE + (1.0f - PARALLEL_SHARE) * (float)y / (float)h));
        for (int x = 0; x < w; ++x) {
            const size_t index = (size_t)y * w + x;
            uint16_t *d = dest + 3 * index;
            const float c0[3] = {MP_readChannel(d[0]), MP_readChannel(d[1]), MP_readChannel(d[2])};
            float out[3] = {c0[0], c0[1], c0[2]};
            const float P = masked ? MP_calcGeometryMethodOpacity(x, y, w, h, b.m_iGeometryRow, params) : 1.0f;
            if (P > 0.0f) {
                const uint16_t *px = a.m_pCopy + 3 * index;
                float qc[3];
                int e[3];
                for (int i = 0; i < 3; ++i) {
                    const float c = (float)px[i] / 65535.0f;
                    qc[i] = (float)(int)(levels * c) / levels;
                    e[i] = (int)((c - qc[i]) * RESIDUE_STEPS);
                }
                if (x < w - 1)
                    diffuse(a, index + 1, e, 7);
                if (y < h - 1) {
                    if (x >= 1)
                        diffuse(a, index + w - 1, e, 3);
                    diffuse(a, index + w, e, 5);
                    if (x < w - 1)
                        diffuse(a, index + w + 1, e, 1);
                }
                MP_calcLayerMethodOpacity(b.m_Layer.m_iMode, c0, qc, b.m_Layer.m_fOpacity, out);
                MP_calcGeometryMethodBlend(c0, out, P, out);
            }
            d[0] = MP_writeChannel(out[0]);
            d[1] = MP_writeChannel(out[1]);
            d[2] = MP_writeChannel(out[2]);
        }
    }
}

} // namespace

int MP_removeArtifactsScales(float spread)
{
    return std::min((int)(1.0f + 8.0f * spread), MAX_SCALES);
}

int32_t MP_calcPixelRemoveArtifacts(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                    int32_t, MP_Params *params)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    const int64_t pixels = (int64_t)width * height;
    MP_KernelArray<uint16_t> copy = MP_allocKernelArray<uint16_t>(3 * pixels);
    MP_KernelArray<uint16_t> diffusion = MP_allocKernelArray<uint16_t>(pixels);
    if (!copy || !diffusion)
        return -1;
    // Every caller passes the picture as source and destination; the run
    // reads it from the destination, which it rewrites last.
    ArtifactsArgs a;
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelRemoveArtifacts>(), width, height, dest,
                             dest, params))
        return -1;
    a.m_iScales = MP_removeArtifactsScales(MP_getSliderValue(params, ROW_SPREAD));
    const float exponent = 1.0f + 8.0f * (1.0f - MP_getSliderValue(params, ROW_CORRECTION));
    for (int k = 0; k <= a.m_iScales; ++k)
        a.m_fBoxWeight[k] = powf(1.0f - (float)k / (float)(2 * a.m_iScales + 1), exponent);
    a.m_pCopy = copy.get();
    a.m_pDiffusion = diffusion.get();

    const MP_ProgressRange progress = MP_dispatchedProgress();
    MP_ProgressRange parallel = progress;
    parallel.m_fDelta = progress.m_fDelta * PARALLEL_SHARE;
    const CKernelFrame frame(width, height, params, &a, parallel);
    frame.runMainPass(MP_TaskLayer_calcPixelRemoveArtifacts);
    // Dropped bands leave the working copy undefined: the picture stays.
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
        return 0;
    const float dither = MP_getSliderValue(params, ROW_DITHER);
    const float levels = (1.0f - powf(dither, 0.001f)) * 65521.0f + 14.0f;
    quantiseAndDiffuse(a, params, levels, dest, progress);
    return 0;
}

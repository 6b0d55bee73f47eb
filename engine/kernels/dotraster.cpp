// Dot raster ("Bubble-Tea"): the picture cut into square cells, each drawn as
// one shaded round dot on black, larger for brighter cells. Dots may overlap;
// a coverage plane keeps, per pixel, the profile height of the dot that
// painted it, and a later dot takes the pixel only where it stands higher.
// Ties go to the earlier dot, so the cells run in raster order on the entry's
// own thread.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct DotRaster
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pOutput = nullptr;
    float *m_pCoverage = nullptr;
    int m_iCell = 3;        // c
    float m_fCellSize = 3;  // cs
    float m_fStructure = 0; // S
    float m_Light[3] = {0.0f, 0.0f, 1.0f};
    float m_fLight2 = 1.0f; // |L|^2
    bool m_bFull = false;
    MP_LayerSettings m_Layer;
    int m_iGeometryRow = 0;
    const MP_Params *m_pParams = nullptr;
    MP_ProgressRange m_Progress;
};

// Mean colour 0..1 of the cell [x0, x1) x [y0, y1): integer sums per row,
// added as floats; 0 for an empty cell.
void cellMean(const DotRaster &r, int x0, int x1, int y0, int y1, float *mean)
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int y = y0; y < y1; ++y) {
        int64_t row[3] = {0, 0, 0};
        const uint16_t *px = r.m_pSource + MP_pixelOffset(x0, y, r.m_iWidth);
        for (int x = x0; x < x1; ++x, px += 3)
            for (int c = 0; c < 3; ++c)
                row[c] += px[c];
        for (int c = 0; c < 3; ++c)
            sum[c] += (float)row[c];
    }
    const int64_t count = (int64_t)(x1 - x0) * (y1 - y0);
    for (int c = 0; c < 3; ++c)
        mean[c] = count > 0 ? sum[c] / 65535.0f / (float)count : 0.0f;
}

// One pixel of a dot: the full path composes it with the layer and the mask
// (a masked-out pixel keeps the source and leaves the coverage alone).
void paintDotPixel(const DotRaster &r, int x, int y, float k, int dx, float ny, const float *mean)
{
    const size_t offset = MP_pixelOffset(x, y, r.m_iWidth);
    const uint16_t *s = r.m_pSource + offset;
    uint16_t *d = r.m_pOutput + offset;
    float opacity = 1.0f;
    if (r.m_bFull && r.m_pParams->geometry_needed != 0) {
        opacity = MP_calcGeometryMethodOpacity(x, y, r.m_iWidth, r.m_iHeight, r.m_iGeometryRow, r.m_pParams);
        if (!(opacity > 0.0f)) {
            std::memcpy(d, s, 3 * sizeof(uint16_t));
            return;
        }
    }
    r.m_pCoverage[(size_t)y * r.m_iWidth + x] = k;
    const float nz = std::sqrt(k);
    const float nx = (float)dx / (float)r.m_iCell;
    // The light enters through its squared length.
    const float dot = (r.m_Light[0] * nx + r.m_Light[1] * ny + r.m_Light[2] * nz)
                      / (std::sqrt(nx * nx + ny * ny + nz * nz) * r.m_fLight2);
    const float d2 = dot * dot;
    const float d4 = d2 * d2;
    const float d8 = d4 * d4;
    const float shine = d8 * d8 + nz;
    const float c0[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
    float e[3];
    for (int c = 0; c < 3; ++c)
        e[c] = (c0[c] * r.m_fStructure + mean[c] * (1.0f - r.m_fStructure)) * shine;
    if (!r.m_bFull) {
        for (int c = 0; c < 3; ++c)
            d[c] = MP_writeChannel(e[c]);
        return;
    }
    float out[3];
    MP_calcLayerMethodOpacity(r.m_Layer.m_iMode, c0, e, r.m_Layer.m_fOpacity, out);
    if (opacity < 1.0f)
        MP_calcGeometryMethodBlend(c0, out, opacity, out);
    for (int c = 0; c < 3; ++c)
        d[c] = MP_writeChannel(out[c]);
}

// The dot of one cell over its box.
void paintDot(const DotRaster &r, int x0, int y0)
{
    const int w = r.m_iWidth;
    const int h = r.m_iHeight;
    const int c = r.m_iCell;
    const int x1 = std::min(w, x0 + c);
    const int y1 = std::min(h, y0 + c);
    const int cx = (x0 + x1) >> 1;
    const int cy = (y0 + y1) >> 1;
    float mean[3];
    cellMean(r, x0, x1, y0, y1, mean);
    const float rad = (mean[0] + mean[1] + mean[2] + 0.5f) * 0.3333f * r.m_fCellSize;
    const float rad2 = rad * rad;
    const float hr = rad / r.m_fCellSize * 0.5f;
    const int left = std::max(0, x0 - (int)((float)c * hr));
    const int right = std::min(w, x0 + (int)((float)c * (hr + 1.0f)));
    const int top = std::max(0, y0 - (int)(hr * (float)c));
    const int bottom = std::min(h, y0 + (int)((hr + 1.0f) * (float)c));
    for (int y = top; y < bottom; ++y) {
        const int dy = y - cy;
        const float span = rad2 - (float)(dy * dy);
        if (span <= 0.0f)
            continue;
        const float ny = (float)dy / (float)c;
        const float *coverage = r.m_pCoverage + (size_t)y * w;
        for (int x = left; x < right; ++x) {
            const int dx = x - cx;
            if (!((float)(dx * dx) < span))
                continue;
            const float k = 1.0f - std::sqrt((float)(dx * dx + dy * dy)) / (rad + 0.001f);
            if (k > coverage[x])
                paintDotPixel(r, x, y, k, dx, ny, mean);
        }
    }
}

// Cells in raster order, progress after every eighth cell row.
void paintCells(const DotRaster &r)
{
    const int step = std::max(1, r.m_iCell);
    for (int y0 = 0; y0 < r.m_iHeight; y0 += step) {
        for (int x0 = 0; x0 < r.m_iWidth; x0 += step)
            paintDot(r, x0, y0);
        if ((y0 / step) % 8 == 0)
            MP_reportKernelProgress(r.m_Progress, y0, r.m_iHeight);
    }
}

// Full path: the pixels no dot reached are composed against black.
void fillGaps(const DotRaster &r)
{
    const float black[3] = {0.0f, 0.0f, 0.0f};
    const bool masked = r.m_pParams->geometry_needed != 0;
    for (int y = 0; y < r.m_iHeight; ++y) {
        for (int x = 0; x < r.m_iWidth; ++x) {
            if (r.m_pCoverage[(size_t)y * r.m_iWidth + x] != 0.0f)
                continue;
            const size_t offset = MP_pixelOffset(x, y, r.m_iWidth);
            const uint16_t *s = r.m_pSource + offset;
            uint16_t *d = r.m_pOutput + offset;
            const float t = masked ? MP_calcGeometryMethodOpacity(x, y, r.m_iWidth, r.m_iHeight, r.m_iGeometryRow,
                                                                  r.m_pParams)
                                   : 1.0f;
            if (!(t > 0.0f)) {
                std::memcpy(d, s, 3 * sizeof(uint16_t));
                continue;
            }
            const float c0[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float out[3];
            MP_calcLayerMethodOpacity(r.m_Layer.m_iMode, c0, black, r.m_Layer.m_fOpacity, out);
            MP_calcGeometryMethodBlend(c0, out, t, out);
            for (int c = 0; c < 3; ++c)
                d[c] = MP_writeChannel(out[c]);
        }
    }
}

// The full worker: dots composed with the layer and the masks, then the
// gaps against black.
void MP_Task_calcPixelBubble(DotRaster r)
{
    r.m_bFull = true;
    paintCells(r);
    fillGaps(r);
}

// The Reduced worker: the dots alone; the gaps stay black.
void MP_Task_calcPixelBubbleReduced(DotRaster r)
{
    r.m_bFull = false;
    paintCells(r);
}

} // namespace

int32_t MP_calcPixelBubble(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                           int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelBubble>();
    uint16_t *output = MP_getScratchPicture(width, height, 6);
    if (!output)
        return -1;
    const int64_t pixels = MP_pictureBytes(width, height, 1);
    std::unique_ptr<float, decltype(&std::free)> coverage(
        static_cast<float *>(MP_AllocKernelBuffer(pixels * (int64_t)sizeof(float))), &std::free);
    if (!coverage)
        return -1;
    if (MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return -1;

    DotRaster r;
    r.m_iWidth = width;
    r.m_iHeight = height;
    r.m_pSource = source;
    r.m_pOutput = output;
    r.m_pCoverage = coverage.get();
    r.m_fCellSize = MP_getSliderValue(params, 0) * (float)std::min(width, height) * 0.05f + 3.0f;
    r.m_iCell = (int)(r.m_fCellSize + 0.05f);
    r.m_fStructure = MP_getSliderValue(params, 1);
    // A light position outside the picture only tilts the light further;
    // one that is not a number points straight at the picture.
    const float lx = params->p[2][0] - 0.5f;
    const float ly = params->p[2][1] - 0.5f;
    r.m_Light[0] = std::isfinite(lx) ? std::clamp(lx, -1e6f, 1e6f) : 0.0f;
    r.m_Light[1] = std::isfinite(ly) ? std::clamp(ly, -1e6f, 1e6f) : 0.0f;
    r.m_Light[2] = 1.0f;
    r.m_fLight2 = r.m_Light[0] * r.m_Light[0] + r.m_Light[1] * r.m_Light[1] + 1.0f;
    r.m_Layer = MP_getLayerSettings(params, row.layerRow);
    r.m_iGeometryRow = row.geometryRow;
    r.m_pParams = params;
    r.m_Progress = MP_dispatchedProgress();

    std::memset(output, 0, (size_t)MP_pictureBytes(width, height, 6));
    std::memset(coverage.get(), 0, (size_t)pixels * sizeof(float));
    if (MP_needsFullWorker(r.m_Layer, params))
        MP_Task_calcPixelBubble(r);
    else
        MP_Task_calcPixelBubbleReduced(r);
    const int bytes = outBPP < 0 ? 0 : (outBPP > 6 ? 6 : outBPP);
    MP_copyScratchToDest(dest, output, width, height, bytes);
    return 0;
}

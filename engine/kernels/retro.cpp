// "C64 Farben": a mosaic of cells, each filled with the entry of a fixed
// sixteen-colour palette nearest to the cell's mean colour.
//
// The entry works in the calling thread alone, one row of cells at a time:
// the means of a cell row are taken before any of its pixels is written and
// cells never overlap, so a call in place gives the result of a copy.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int RASTER_ROW = 0;
constexpr int PALETTE_SIZE = 16;
// Cell rows whose end row is a multiple of this report progress.
constexpr int PROGRESS_ROWS = 1024;

// Red, green, blue 0..255, searched in this order.
constexpr int PALETTE[PALETTE_SIZE][3] = {
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178}, {111, 61, 134},  {88, 141, 67},
    {53, 40, 121},   {184, 199, 111}, {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
};

struct C64Args
{
    MP_PointKernelArgs m_Base;
    int m_iCellWidth = 2;
    // Palette entry of each cell of the cell row being written.
    const int *m_pCellEntries = nullptr;
    // The palette as colour values that write back as exactly v x 256.
    float m_Palette[PALETTE_SIZE][3] = {};
};

void c64Effect(const C64Args &a, const MP_Params *, int x, int, const uint16_t *, const float *, float *e)
{
    const float *entry = a.m_Palette[a.m_pCellEntries[x / a.m_iCellWidth]];
    e[0] = entry[0];
    e[1] = entry[1];
    e[2] = entry[2];
}

constexpr TaskFunc MP_Task_calcPixelC64 = MP_Task_pointFull<C64Args, c64Effect>;
constexpr TaskFunc MP_Task_calcPixelC64Reduced = MP_Task_pointReduced<C64Args, c64Effect, MP_writeChannel>;

// The palette entry nearest to a mean colour (0..65535 per channel); the
// lowest index wins a tie.
int nearestPaletteEntry(const int64_t *mean)
{
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int j = 0; j < PALETTE_SIZE; ++j) {
        int64_t distance = 0;
        for (int c = 0; c < 3; ++c) {
            const int64_t d = (mean[c] >> 8) - PALETTE[j][c];
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = j;
        }
    }
    return best;
}

// The palette entry of the cell [x0, x1) x [y0, y1) of the source.
int cellEntry(const uint16_t *source, int width, int x0, int x1, int y0, int y1)
{
    int64_t sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        const uint16_t *s = source + MP_pixelOffset(x0, y, width);
        for (int x = x0; x < x1; ++x, s += 3)
            for (int c = 0; c < 3; ++c)
                sum[c] += s[c];
    }
    const int64_t count = (int64_t)(x1 - x0) * (y1 - y0);
    const int64_t mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    return nearestPaletteEntry(mean);
}

// The cell height R for the "Raster" slider: 1 at 0, 3 at 0.2222, 10 at 1.
int cellHeightOf(const MP_Params *params)
{
    return (int)(9.0f * MP_getSliderValue(params, RASTER_ROW) + 1.0f + 0.05f);
}

} // namespace

int32_t MP_calcPixelC64(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                        int32_t, MP_Params *params)
{
    C64Args a{};
    const int32_t started
        = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelC64>(), width, height, source, dest, params);
    if (started != 0)
        return started;
    const int w = a.m_Base.m_iWidth;
    const int h = a.m_Base.m_iHeight;
    const int cellHeight = cellHeightOf(params);
    a.m_iCellWidth = 2 * cellHeight;
    for (int j = 0; j < PALETTE_SIZE; ++j)
        for (int c = 0; c < 3; ++c)
            a.m_Palette[j][c] = (float)(PALETTE[j][c] * 256) * MP_INV65535;
    const TaskFunc worker = MP_chooseWorker(MP_Task_calcPixelC64, MP_Task_calcPixelC64Reduced, a.m_Base.m_Layer,
                                            params);
    const MP_ProgressRange progress = MP_dispatchedProgress();
    std::vector<int> entries((size_t)(w + a.m_iCellWidth - 1) / (size_t)a.m_iCellWidth + 1, 0);
    a.m_pCellEntries = entries.data();

    TaskFuncParams cellRow{};
    cellRow.params = params;
    cellRow.shared = &a;
    for (int y0 = 0; y0 < h; y0 += cellHeight) {
        const int y1 = std::min(y0 + cellHeight, h);
        for (int x0 = 0, i = 0; x0 < w; x0 += a.m_iCellWidth, ++i)
            entries[(size_t)i] = cellEntry(source, w, x0, std::min(x0 + a.m_iCellWidth, w), y0, y1);
        cellRow.y0 = y0;
        cellRow.y1 = y1;
        worker(cellRow);
        if (y1 % PROGRESS_ROWS == 0)
            MP_reportKernelProgress(progress, y1, h);
    }
    return 0;
}

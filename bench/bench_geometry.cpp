// Warps, a mirror and a texture overlay on a 24-megapixel picture, run by name
// through the execution manager as the chain runs them: the free rotation
// with twist and zoom, the chromatic shift (three interpolations per pixel),
// "Struktur (Stein)" with a 512 x 512 texture, and the horizontal mirror.
// Every iteration also copies the picture once (which puts the source back
// for the kernel); the counter "x copy" is the kernel's time over that copy's.
// An untimed run before the iterations grows the engine's scratch picture.

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>
#include <string>

namespace {

using namespace benchsupport;

struct Cell
{
    int m_iRow;
    int m_iColumn;
    float m_fValue;
};

struct GeometryCase
{
    const char *m_pLabel;
    const char *m_pKernel;
    int m_iLayerRow; // -1: no layer row
    std::vector<Cell> m_Cells;
};

const GeometryCase s_Cases[] = {
    {"Rotate", "MP_calcPixelRotate", 4, {{0, 0, 0.56f}, {1, 0, 0.52f}, {2, 0, 0.1f}, {3, 0, 0.5f}, {3, 1, 0.5f}}},
    {"ChromaticMove", "MP_calcPixelChromaticMove", 5,
     {{0, 0, 0.3f}, {1, 0, 1.0f}, {2, 0, 0.0f}, {3, 0, 0.0f}, {4, 0, 0.5f}, {4, 1, 0.5f}}},
    {"StructureStone", "MP_calcPixelStructureStone", 6,
     {{0, 0, 0.0f}, {1, 0, 0.25f}, {2, 0, 0.5f}, {3, 0, 0.25f}, {4, 0, 0.3f}, {5, 0, 0.5f}, {5, 1, 0.5f}}},
    {"XFlip", "MP_calcPixelXFlip", -1, {}},
};

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({23, 0.15f, 0.5f, 0.2f, 0.003f, 0.1f});
    return picture;
}

// A tileable 512 x 512 relief in the first stone slot: height in green,
// slopes around 0.5 in red and blue.
void fillStoneTexture()
{
    constexpr int size = 512;
    MP_UI_AllocTextureData(200, size, size, 6, 1);
    uint16_t *t = MP_UI_GetTexturePointer(200);
    if (!t)
        return;
    const float step = 6.2831853f / (float)size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = step * (float)(3 * x);
            const float v = step * (float)(5 * y);
            uint16_t *p = t + ((size_t)y * size + x) * 3;
            p[0] = (uint16_t)(65535.0f * (0.5f + 0.2f * std::cos(u)));
            p[1] = (uint16_t)(65535.0f * (0.5f + 0.25f * std::sin(u) + 0.2f * std::sin(v)));
            p[2] = (uint16_t)(65535.0f * (0.5f + 0.2f * std::cos(v)));
        }
    }
}

void BM_Geometry(benchmark::State &state, const GeometryCase *c)
{
    startEngine(0.5f);
    fillStoneTexture();
    MP_Params record = chainRecord();
    for (const Cell &cell : c->m_Cells)
        record.p[cell.m_iRow][cell.m_iColumn] = cell.m_fValue;
    if (c->m_iLayerRow >= 0)
        record.p[c->m_iLayerRow][1] = 100.0f;
    runKernelAgainstCopy(state, c->m_pKernel, sourcePicture(), record);
}

const bool s_Registered = [] {
    for (const GeometryCase &c : s_Cases)
        benchmark::RegisterBenchmark((std::string("BM_Geometry/") + c.m_pLabel).c_str(), BM_Geometry, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->UseManualTime();
    return true;
}();

} // namespace

// The heaviest entry of each colour family and the fractal generator on a
// 24-megapixel picture, run through the execution manager as the chain runs
// them: colour mixing (tints), colour intensity (channel curves), the colour
// palette (hue sectors), the colour gradient (temperature tints) and the
// Mandelbrot set at the position picker's view.

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;

struct ColourBenchCase
{
    const char *m_pName;
    int m_iLayerRow;
    void (*m_pFill)(MP_Params &);
};

struct Cell
{
    int m_iRow;
    int m_iColumn;
    float m_fValue;
};

void setCells(MP_Params &p, std::initializer_list<Cell> cells)
{
    for (const Cell &c : cells)
        p.p[c.m_iRow][c.m_iColumn] = c.m_fValue;
}

void fillColorMix(MP_Params &p)
{
    setCells(p, {{0, 0, 0.6f}, {1, 2, 0.9f}, {1, 3, 0.7f}, {1, 4, 0.3f}});
}

void fillFlatCurve(MP_Params &p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * (float)i;
        p.p[row][2 * i + 1] = 1.0f;
    }
}

void fillColorIntensity(MP_Params &p)
{
    p.p[0][0] = 0.625f;
    fillFlatCurve(p, 1);
}

void fillColorPalette(MP_Params &p)
{
    for (int row = 0; row < 8; ++row)
        p.p[row][0] = 0.3f + 0.05f * (float)row;
}

void fillTiltColor(MP_Params &p)
{
    setCells(p, {{0, 0, 0.4f}, {1, 0, 0.7f}, {2, 0, 0.1f}, {2, 1, 0.2f}, {2, 2, 0.9f}, {2, 3, 0.7f},
                 {3, 2, 0.2f}, {3, 3, 0.4f}, {3, 4, 0.9f}});
}

void fillMandelbrot(MP_Params &p)
{
    setCells(p, {{0, 0, 0.0241f}, {2, 0, 0.25f}, {3, 0, 0.5f}, {3, 1, 0.5f}, {4, 2, 0.5f}, {4, 3, 0.7f},
                 {4, 4, 0.7f}});
}

const ColourBenchCase s_Cases[] = {
    {"MP_calcPixelColorMix", 2, fillColorMix},
    {"MP_calcPixelColorIntensity", 2, fillColorIntensity},
    {"MP_calcPixelColorPalette", 8, fillColorPalette},
    {"MP_calcPixelTiltColor", 4, fillTiltColor},
    {"MP_calcPixelMandelbrot", 5, fillMandelbrot},
};

std::vector<uint16_t> makeBenchPicture()
{
    std::vector<uint16_t> picture(kPixels * 3);
    uint32_t seed = 12345;
    for (uint16_t &v : picture) {
        seed = seed * 1664525u + 1013904223u;
        v = (uint16_t)(seed >> 16);
    }
    return picture;
}

// The case's record with fixed engine fields and its layer at 100 %.
std::unique_ptr<MP_Params> caseRecord(const ColourBenchCase &c)
{
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->loopstep = 1;
    params->lumr = 0.2125f;
    params->lumg = 0.7154f;
    params->lumb = 0.0721f;
    params->previewscalingfactor = 1.0f;
    params->kernel_exponent = 4.0f;
    c.m_pFill(*params);
    params->p[c.m_iLayerRow][1] = 100.0f;
    return params;
}

void BM_ColourKernel(benchmark::State &state)
{
    const ColourBenchCase &c = s_Cases[state.range(0)];
    state.SetLabel(c.m_pName);
    MP_UI_Init("", QThread::idealThreadCount());
    std::vector<uint16_t> picture = makeBenchPicture();
    const std::unique_ptr<MP_Params> record = caseRecord(c);
    auto params = std::make_unique<MP_Params>();
    for (auto _ : state) {
        state.PauseTiming();
        *params = *record;
        state.ResumeTiming();
        OpenCLManager::getInstance()->executeKernel(c.m_pName, kWidth, kHeight, picture.data(), picture.data(), 6, 6,
                                                    params.get(), -1, 0.0f, 1.0f, true, true);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}
BENCHMARK(BM_ColourKernel)
    ->DenseRange(0, (int)(sizeof s_Cases / sizeof s_Cases[0]) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

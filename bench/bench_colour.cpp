// The heaviest entry of each colour family and the fractal generator on a
// 24-megapixel picture, run through the execution manager as the chain runs
// them: colour mixing (tints), colour intensity (channel curves), the colour
// palette (hue sectors), the colour gradient (temperature tints) and the
// Mandelbrot set at the position picker's view.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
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

// The point operators of the colour family with every slider and colour moved
// off its catalogue default (the layer normal at 100 %), beside their floor:
// a single-threaded copy of the same buffer in the same run. The Small cases
// run one thread on a small picture for an instruction-count profile.
const char *const kPointOperators[] = {
    "MP_calcPixelNegative", "MP_calcPixelGammaColor", "MP_calcPixelColorTint", "MP_calcPixelSepia",
    "MP_calcPixelColorIntensity", "MP_calcPixelHSL", "MP_calcPixelColorMix",
};

std::unique_ptr<MP_Params> pointRecord(const char *kernel)
{
    auto params = std::make_unique<MP_Params>(benchsupport::chainRecord());
    enginetest::fillCatalogueDefaults(kernel, params.get());
    const enginetest::CatalogueDefaults *defaults = enginetest::catalogueDefaults(kernel);
    for (int row = 0; defaults && row < MP_MAX_PARAMETER; ++row) {
        float *p = params->p[row];
        const auto moved = [](float v, int column) {
            const float w = 0.73f * v + 0.29f + 0.11f * (float)column;
            return w - std::floor(w);
        };
        if (defaults->m_Kinds[row] == enginetest::CatalogueRow::Slider)
            p[0] = moved(p[0], 0);
        else if (defaults->m_Kinds[row] == enginetest::CatalogueRow::Colour)
            for (int c = 2; c < 5; ++c)
                p[c] = moved(p[c], c);
    }
    return params;
}

const std::vector<uint16_t> &pointPicture()
{
    static const std::vector<uint16_t> picture = benchsupport::makePhotoPicture({11, 0.1f, 0.7f, 0.2f, 0.002f, 0.15f});
    return picture;
}

void BM_PointCopyFloor(benchmark::State &state)
{
    const std::vector<uint16_t> &source = pointPicture();
    std::vector<uint16_t> copy(source.size());
    // One untimed copy first: the fresh buffer's pages are mapped on their
    // first write, which would otherwise land in the first timed copy.
    std::memcpy(copy.data(), source.data(), source.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)(source.size() * sizeof(uint16_t)));
}
BENCHMARK(BM_PointCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PointOperator(benchmark::State &state, const char *kernel, bool small)
{
    benchsupport::startEngine(0.5f);
    if (small)
        MP_UI_SetIdealThreadCount(1);
    const std::unique_ptr<MP_Params> record = pointRecord(kernel);
    if (small) {
        constexpr int w = 1920, h = 80;
        std::vector<uint16_t> picture(pointPicture().begin(), pointPicture().begin() + (size_t)w * h * 3);
        benchsupport::runKernelByName(state, kernel, picture, *record, w, h);
    } else {
        benchsupport::runKernelByName(state, kernel, pointPicture(), *record);
    }
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

const bool s_bPointRegistered = [] {
    for (const char *kernel : kPointOperators) {
        for (bool small : {false, true}) {
            const std::string name
                = std::string(small ? "BM_PointOperatorSmall/" : "BM_PointOperator/") + (kernel + 12);
            benchmark::RegisterBenchmark(name.c_str(), BM_PointOperator, kernel, small)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(small ? 1 : 3)
                ->UseRealTime();
        }
    }
    return true;
}();

} // namespace

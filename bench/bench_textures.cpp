// Operators whose texture the program reads the first time they run ("Mond"
// its moon picture, "Bokeh" its aperture), at the catalogue defaults on a
// 24-megapixel picture: each iteration empties the texture store, then times
// the first run (the texture read on the way) and a second run right after
// it. The counter "x second" is the first run's time over the second's,
// "read ms" the difference per run.

#include "bench_support.h"

#include "model/texturefiles.h"
#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace benchsupport;

struct FirstUseCase
{
    const char *m_pLabel;
    const char *m_pKernel;
};

const FirstUseCase s_Cases[] = {
    {"Moon", "MP_calcPixelMoon"},
    {"Bokeh", "MP_calcPixelBokehBlur"},
};

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({43, 0.15f, 0.5f, 0.2f, 0.002f, 0.1f});
    return picture;
}

// Seconds of one run of kernel on a fresh copy of the picture.
double timedRun(const char *kernel, const MP_Params &record, std::vector<uint16_t> &work, benchmark::State &state)
{
    const std::vector<uint16_t> &source = sourcePicture();
    std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
    MP_Params params = record;
    const auto t0 = std::chrono::steady_clock::now();
    const int32_t result = OpenCLManager::getInstance()->executeKernel(kernel, kWidth, kHeight, work.data(),
                                                                       work.data(), 6, 6, &params, -1, 0.0f, 1.0f,
                                                                       false, false);
    benchmark::DoNotOptimize(work.data());
    const auto t1 = std::chrono::steady_clock::now();
    if (result != 0)
        state.SkipWithError("kernel failed");
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_TextureFirstUse(benchmark::State &state, const FirstUseCase *c)
{
    startEngine(0.5f);
    CTextureFiles::RegisterLoader();
    MP_Params record = chainRecord();
    enginetest::fillCatalogueDefaults(c->m_pKernel, &record);
    std::vector<uint16_t> work(sourcePicture().size());
    timedRun(c->m_pKernel, record, work, state); // grows the scratch picture
    double first = 0.0;
    double second = 0.0;
    for (auto _ : state) {
        MP_UI_FreeTexturesData();
        const double once = timedRun(c->m_pKernel, record, work, state);
        first += once;
        second += timedRun(c->m_pKernel, record, work, state);
        state.SetIterationTime(once);
    }
    MP_UI_SetTextureLoader(nullptr);
    MP_UI_FreeTexturesData();
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    const double runs = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["x second"] = second > 0.0 ? first / second : 0.0;
    state.counters["read ms"] = 1000.0 * (first - second) / runs;
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}

const bool s_Registered = [] {
    for (const FirstUseCase &c : s_Cases)
        benchmark::RegisterBenchmark((std::string("BM_TextureFirstUse/") + c.m_pLabel).c_str(), BM_TextureFirstUse,
                                     &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseManualTime();
    return true;
}();

} // namespace

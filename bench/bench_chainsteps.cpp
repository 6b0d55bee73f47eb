// The steps a chain runs around its operators on a 24-megapixel picture:
// the 3-D rounds after a tone mapper (sharpen and box steps as the chain
// fills their records at the engine's start values, two rounds and the
// closing sharpen), each step alone, and the chain's first copy
// (CPostProcessing::InitBuffer at full size) beside a copy of the same
// buffer in as many bands as the engine has threads, into a fresh and into a
// kept picture.

#include "bench_support.h"

#include "model/postprocessing.h"

#include "tests/engine/catalogue_defaults.h"

#include <QSize>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace benchsupport;
using Clock = std::chrono::steady_clock;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({17, 0.12f, 0.5f, 0.2f, 0.004f, 0.1f});
    return picture;
}

// The record of a 3-D step as the chain fills it after a tone mapper at its
// catalogue defaults: intensity D (the larger detail), scale j / f.
MP_Params stepRecord(float scale)
{
    MP_Params tm = chainRecord();
    enginetest::fillCatalogueDefaults("MP_calcPixelTMmeanlin", &tm);
    MP_Params p = chainRecord();
    p.p[0][0] = std::max(tm.p[3][0], tm.p[4][0]);
    p.p[1][0] = scale;
    return p;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool runStep(const char *kernel, std::vector<uint16_t> &picture, float scale)
{
    MP_Params p = stepRecord(scale);
    return OpenCLManager::getInstance()->executeKernel(kernel, kWidth, kHeight, picture.data(), picture.data(), 6, 6,
                                                       &p, -1, 0.0f, 1.0f, false, false)
           == 0;
}

// The rounds of MP_UI_GetTM3dIterations() (2 at the start) and the closing
// sharpen, on a fresh copy of the picture per iteration (not timed).
void BM_ThreeDRounds(benchmark::State &state)
{
    startEngine(0.5f);
    const int T = MP_UI_GetTM3dIterations();
    const float fT = static_cast<float>(T);
    const float f = fT * ((fT - 2.0f) / -18.0f + 1.7f);
    std::vector<uint16_t> work(sourcePicture().size());
    double sharpenMs = 0.0, boxMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), sourcePicture().data(), work.size() * sizeof(uint16_t));
        state.ResumeTiming();
        bool ok = true;
        for (int j = 1; j <= T; ++j) {
            auto t = Clock::now();
            ok &= runStep("MP_calcPixelSubSharpen", work, static_cast<float>(j) / f);
            sharpenMs += msSince(t);
            t = Clock::now();
            ok &= runStep("MP_calcPixelSubDeNoiseAverage", work, static_cast<float>(j) / f);
            boxMs += msSince(t);
        }
        const auto t = Clock::now();
        ok &= runStep("MP_calcPixelSubSharpen", work, fT / f);
        sharpenMs += msSince(t);
        if (!ok)
            state.SkipWithError("step failed");
        benchmark::DoNotOptimize(work.data());
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["sharpen ms"] = sharpenMs / n;
    state.counters["box ms"] = boxMs / n;
    state.counters["rounds"] = T;
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_ThreeDRounds)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ChainStep(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    runKernelAgainstCopy(state, kernel, sourcePicture(), stepRecord(0.3f));
}

// A copy in bands of rows on as many threads as the engine has.
void parallelCopy(uint16_t *target, const uint16_t *source, size_t values)
{
    const unsigned threads = std::max(1, MP_UI_GetIdealThreadCount());
    std::vector<std::thread> bands;
    const size_t step = (values + threads - 1) / threads;
    for (unsigned i = 0; i < threads; ++i) {
        const size_t first = std::min(values, step * i);
        const size_t count = std::min(values, first + step) - first;
        bands.emplace_back([=] { std::memcpy(target + first, source + first, count * sizeof(uint16_t)); });
    }
    for (std::thread &band : bands)
        band.join();
}

// InitBuffer at full size and the parallel copy beside it, both into a fresh
// picture (fresh: the output picture deleted first, the copy into a new
// block) or into a kept one; the counters give both in ms and their ratio.
void BM_FirstCopy(benchmark::State &state, bool fresh)
{
    startEngine(0.5f);
    std::vector<uint16_t> source = sourcePicture();
    const QSize size(kWidth, kHeight);
    const size_t values = source.size();
    uint16_t *kept = static_cast<uint16_t *>(std::malloc(values * sizeof(uint16_t)));
    parallelCopy(kept, source.data(), values);
    CPostProcessing::InitBuffer(source.data(), size, size, false);
    double initMs = 0.0, copyMs = 0.0;
    for (auto _ : state) {
        if (fresh)
            CPostProcessing::DeleteBuffer();
        auto t = Clock::now();
        CPostProcessing::InitBuffer(source.data(), size, size, false);
        initMs += msSince(t);
        uint16_t *target = kept;
        if (fresh)
            target = static_cast<uint16_t *>(std::malloc(values * sizeof(uint16_t)));
        t = Clock::now();
        parallelCopy(target, source.data(), values);
        copyMs += msSince(t);
        benchmark::DoNotOptimize(target);
        if (fresh)
            std::free(target);
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["init ms"] = initMs / n;
    state.counters["par copy ms"] = copyMs / n;
    state.counters["x par copy"] = copyMs > 0.0 ? initMs / copyMs : 0.0;
    std::free(kept);
    CPostProcessing::DeleteBuffer();
    MP_UI_SetShowExexcuteKernelOutput(1);
}

const bool s_bRegistered = [] {
    for (const char *kernel : {"MP_calcPixelSubSharpen", "MP_calcPixelSubDeNoiseAverage"})
        benchmark::RegisterBenchmark((std::string("BM_ChainStep/") + (kernel + 12)).c_str(), BM_ChainStep, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseManualTime();
    benchmark::RegisterBenchmark("BM_FirstCopy/fresh", BM_FirstCopy, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_FirstCopy/kept", BM_FirstCopy, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    return true;
}();

} // namespace

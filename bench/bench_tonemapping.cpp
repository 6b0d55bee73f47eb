// The tone-mapping operators with their catalogue defaults on a 24-megapixel
// picture, at calculation quality 0.5 (the start value) and 1.0, run by name
// through the execution manager as the processing chain runs them; the same
// at quality 0.5 on one and on all threads (thread scaling), and on a small
// picture on one thread (short enough for an instruction-count profile under
// callgrind: --benchmark_filter=BM_ToneMappingSmall/TMfattal).

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace benchsupport;

// TMintense has no catalogue entry; it runs with TMfattal's defaults.
const char *const kOperators[] = {
    "MP_calcPixelTMfattal",   "MP_calcPixelTMintense", "MP_calcPixelTMconstgradlum", "MP_calcPixelTMgradlum",
    "MP_calcPixelTMlummeangrad", "MP_calcPixelTMmeanexp", "MP_calcPixelTMmeanlin", "MP_calcPixelTMmeanlog",
    "MP_calcPixelTMmeandiff", "MP_calcPixelTMsigmoid",
};

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({7, 0.15f, 0.6f, 0.3f, 0.003f, 0.2f});
    return picture;
}

MP_Params makeRecord(const char *kernel)
{
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    return p;
}

void BM_ToneMapping(benchmark::State &state, const char *kernel, float quality)
{
    startEngine(quality);
    runKernelByName(state, kernel, sourcePicture(), makeRecord(kernel));
}

void BM_ToneMappingThreads(benchmark::State &state, const char *kernel, int threads)
{
    startEngine(0.5f);
    MP_UI_SetIdealThreadCount(threads);
    runKernelByName(state, kernel, sourcePicture(), makeRecord(kernel));
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

void BM_ToneMappingSmall(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    MP_UI_SetIdealThreadCount(1);
    static const std::vector<uint16_t> small = smallCrop(sourcePicture());
    runKernelByName(state, kernel, small, makeRecord(kernel), kSmallWidth, kSmallHeight);
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

const bool s_bRegistered = [] {
    for (const char *kernel : kOperators) {
        for (float quality : {0.5f, 1.0f}) {
            const std::string name = std::string("BM_ToneMapping/") + (kernel + 12) + "/quality:"
                                     + (quality < 1.0f ? "0.5" : "1.0");
            benchmark::RegisterBenchmark(name.c_str(), BM_ToneMapping, kernel, quality)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    }
    for (const char *kernel : kOperators) {
        for (int threads : {1, 8}) {
            const std::string name = std::string("BM_ToneMappingThreads/") + (kernel + 12) + "/threads:"
                                     + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(), BM_ToneMappingThreads, kernel, threads)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
        const std::string name = std::string("BM_ToneMappingSmall/") + (kernel + 12);
        benchmark::RegisterBenchmark(name.c_str(), BM_ToneMappingSmall, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

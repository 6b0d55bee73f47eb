// The catalogue's slowest kernels on a 24-megapixel picture at their
// catalogue defaults, run by name through the execution manager as the chain
// runs them, on all the engine's threads and on one: the second tells how
// much of the work the pool shares out. The floor is a copy of the same
// buffer in the same run.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({23, 0.15f, 0.5f, 0.25f, 0.003f, 0.1f});
    return picture;
}

void BM_SlowKernel(benchmark::State &state, const char *kernel, int threads)
{
    startEngine(0.5f);
    MP_UI_SetIdealThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    runKernelAgainstCopy(state, kernel, sourcePicture(), p);
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

const bool s_bRegistered = [] {
    for (const char *kernel : {"MP_calcPixelArtworkEnhance", "MP_calcPixelDirBlur", "MP_calcPixelDirSharpen"}) {
        for (const int threads : {0, 1}) {
            const std::string name
                = std::string("BM_SlowKernel/") + (kernel + 12) + (threads == 1 ? "/threads:1" : "/threads:all");
            benchmark::RegisterBenchmark(name.c_str(), BM_SlowKernel, kernel, threads)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
        }
    }
    return true;
}();

} // namespace

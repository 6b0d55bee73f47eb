// The single-scale and the pyramid MSE focus-stacking weight kernels with
// their catalogue defaults on a 24-megapixel picture, run by name as a merge
// would run them (the picture in, a weight map of its own out). The pyramid
// should stay within 1.5 x the single scale: its coarse levels cost about a
// quarter and a sixteenth of the full one. BM_FilterCopyFloor measures the
// copy of a picture of this size beside them.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({11, 0.2f, 0.5f, 0.25f, 0.004f, 0.15f});
    return picture;
}

void BM_FocusStackWeights(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    MP_Params record = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &record);
    record.p[5][0] = 1.0f;
    std::vector<uint16_t> source = sourcePicture();
    std::vector<uint16_t> map(kPixels);
    for (auto _ : state) {
        MP_Params params = record;
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            kernel, kWidth, kHeight, source.data(), map.data(), 6, 2, &params, -1, 0.0f, 1.0f, false, false);
        if (result != 0)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(map.data());
    }
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}

BENCHMARK_CAPTURE(BM_FocusStackWeights, MSE, "MP_calcPixelHDRfocusstackmse")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FocusStackWeights, PyramidMSE, "MP_calcPixelHDRfocusstackpyramidmse")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace

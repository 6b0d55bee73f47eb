// What a kernel run costs besides its pixels: a 1 x 1 picture run by name
// through the execution manager (name lookup, skip rule, record completion,
// window table, dispatch, masks and one band), a run its neutral values skip,
// a name without a kernel, and the property tables asked by name. The empty
// band pass of bench_taskpool is the floor of the pool's share.

#include "bench_support.h"

#include "engine/MP_calccl.h"
#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

namespace {

using namespace benchsupport;

void BM_DispatchOnePixel(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    MP_Params params = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &params);
    uint16_t pixel[3] = {1000, 20000, 40000};
    // The record is reused: a run fills the same fields from the same values.
    for (auto _ : state) {
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            kernel, 1, 1, pixel, pixel, 6, 6, &params, -1, 0.0f, 1.0f, false, false);
        if (result != 0)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(pixel);
    }
    MP_UI_SetShowExexcuteKernelOutput(1);
}
// A point kernel without tables, a kernel its catalogue defaults make a no-op,
// and a name the registry does not hold.
BENCHMARK_CAPTURE(BM_DispatchOnePixel, Negative, "MP_calcPixelNegative");
BENCHMARK_CAPTURE(BM_DispatchOnePixel, NeutralColorBalance, "MP_calcPixelColorBalance");
BENCHMARK_CAPTURE(BM_DispatchOnePixel, UnknownName, "MP_calcPixelSepi");

// Every property table by name for one of the last rows of the registry.
void BM_PropertyTablesByName(benchmark::State &state)
{
    const char *kernel = "MP_calcPixelHDRlinBlurHorVer";
    MP_Params params{};
    params.p[0][0] = 3.0f;
    for (auto _ : state) {
        int32_t sum = MP_UI_isKernelExecutionNeeded(kernel, &params) + MP_UI_getKernelGeometryIndex(kernel)
                      + MP_UI_getKernelSplineIndex(kernel) + MP_UI_getKernelSize(kernel, &params)
                      + MP_UI_checkKernelAllowsScaling(kernel) + MP_UI_checkKernelIsFocusStacking(kernel)
                      + MP_UI_checkKernelIsTonemapping(kernel) + MP_UI_checkKernelForcesCPU(kernel)
                      + MP_UI_checkKernelNeedFullSize(kernel);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PropertyTablesByName);

} // namespace

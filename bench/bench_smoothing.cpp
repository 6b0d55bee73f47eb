// Smoothing and glow operators on a 24-megapixel picture, run by name through
// the execution manager at calculation quality 0.5 (the start value):
// edge-preserving smoothing and local colour contrast (at 100 %) at "Radius"
// 1.0 beside local contrast at 1.0 (their yardstick), the bloom at its
// defaults, and the neon light and the intense glow at their smallest and
// largest blur radius.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({23, 0.15f, 0.5f, 0.2f, 0.003f, 0.2f});
    return picture;
}

// The catalogue defaults with row `row` moved to `value` (row -1: none) and,
// where the default strength is neutral (the run would be skipped), row 1 at
// `strength`.
MP_Params record(const char *kernel, int row, float value, float strength)
{
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    if (row >= 0)
        p.p[row][0] = value;
    if (strength >= 0.0f)
        p.p[1][0] = strength;
    return p;
}

void BM_Smoothing(benchmark::State &state, const char *kernel, int row, float value, float strength)
{
    startEngine(0.5f);
    runKernelByName(state, kernel, sourcePicture(), record(kernel, row, value, strength));
}

void registerRun(const std::string &label, const char *kernel, int row, float value, int iterations,
                 float strength = -1.0f)
{
    const std::string name = "BM_Smoothing/" + label;
    benchmark::RegisterBenchmark(name.c_str(), BM_Smoothing, kernel, row, value, strength)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
}

const bool s_bRegistered = [] {
    registerRun("LocalContrast/radius:1.0", "MP_calcPixelLocalContrast", 0, 1.0f, 1);
    registerRun("ImageSmooth/radius:1.0", "MP_calcPixelImageSmooth", 0, 1.0f, 1);
    registerRun("ColorContrast/radius:1.0", "MP_calcPixelColorContrast", 0, 1.0f, 1, 0.5f);
    registerRun("ImageBloom/defaults", "MP_calcPixelImageBloom", -1, 0.0f, 1);
    registerRun("NeonLight/softness:0", "MP_calcPixelNeonLight", 1, 0.0f, 3);
    registerRun("NeonLight/softness:1", "MP_calcPixelNeonLight", 1, 1.0f, 3);
    registerRun("SoftRGBContrast/smoothing:0", "MP_calcPixelSoftRGBContrast", 0, 0.0f, 3);
    registerRun("SoftRGBContrast/smoothing:1", "MP_calcPixelSoftRGBContrast", 0, 1.0f, 3);
    return true;
}();

} // namespace

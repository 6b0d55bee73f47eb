// The HDR weight kernels with their catalogue defaults on a 24-megapixel
// picture, run by name as a merge with that operator would run them (the
// picture in, a weight map of its own out), at calculation quality 0.5; the
// same on a small picture on one thread, short enough for an
// instruction-count profile under callgrind
// (--benchmark_filter=BM_HDRWeightsSmall/HDRquadriclinear).
// BM_HDRWeightsFloorCopy copies the picture beside them.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

const char *const kMembers[] = {
    "MP_calcPixelHDRlinear",   "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRloglinear",
    "MP_calcPixelHDRlumentropy", "MP_calcPixelHDRlumrgb",       "MP_calcPixelHDRsatlig",
    "MP_calcPixelHDRdetail",   "MP_calcPixelFastHDRrgrbgb",
};

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({13, 0.2f, 0.55f, 0.25f, 0.004f, 0.12f});
    return picture;
}

const std::vector<uint16_t> &smallPicture()
{
    static const std::vector<uint16_t> picture = smallCrop(sourcePicture());
    return picture;
}

// A weight run with the row 5 exponent a merge gives a mid exposure.
void runWeights(benchmark::State &state, const char *kernel, const std::vector<uint16_t> &source, int width,
                int height)
{
    MP_Params record = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &record);
    record.p[2][0] = 0.6f;
    record.p[5][0] = 1.2f;
    std::vector<uint16_t> picture = source;
    std::vector<uint16_t> map((size_t)width * height);
    for (auto _ : state) {
        MP_Params params = record;
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            kernel, width, height, picture.data(), map.data(), 6, 2, &params, -1, 0.0f, 1.0f, false, false);
        if (result != 0)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(map.data());
    }
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * (int64_t)width * height);
}

void BM_HDRWeights(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    runWeights(state, kernel, sourcePicture(), kWidth, kHeight);
}

void BM_HDRWeightsSmall(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    MP_UI_SetIdealThreadCount(1);
    runWeights(state, kernel, smallPicture(), kSmallWidth, kSmallHeight);
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

void BM_HDRWeightsFloorCopy(benchmark::State &state)
{
    const std::vector<uint16_t> &source = sourcePicture();
    std::vector<uint16_t> copy(source.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}
BENCHMARK(BM_HDRWeightsFloorCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

const bool s_bRegistered = [] {
    for (const char *kernel : kMembers) {
        std::string name = std::string("BM_HDRWeights/") + (kernel + 12);
        benchmark::RegisterBenchmark(name.c_str(), BM_HDRWeights, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
        name = std::string("BM_HDRWeightsSmall/") + (kernel + 12);
        benchmark::RegisterBenchmark(name.c_str(), BM_HDRWeightsSmall, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

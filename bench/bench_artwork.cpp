// Artistic point operators on a 24-megapixel picture at their catalogue
// defaults, run by name through the execution manager: the tone steps, the
// solarise fold and the colour-key grey beside colour intensity (their
// yardstick, a point operator with two tables), and the tiled hue art.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({31, 0.2f, 0.5f, 0.2f, 0.004f, 0.15f});
    return picture;
}

void BM_Artwork(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    runKernelByName(state, kernel, sourcePicture(), p);
}

const bool s_bRegistered = [] {
    for (const char *kernel : {"MP_calcPixelColorIntensity", "MP_calcPixelPosterize", "MP_calcPixelColorSolarize",
                               "MP_calcPixelSinCity", "MP_calcPixelPopart"}) {
        const std::string name = std::string("BM_Artwork/") + (kernel + 12); // after "MP_calcPixel"
        benchmark::RegisterBenchmark(name.c_str(), BM_Artwork, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

// ---------------------------------------------------------------------------
// Region, neighbourhood and drawing operators at their catalogue defaults,
// beside a copy of the same picture (their floor)
// ---------------------------------------------------------------------------

namespace {

void BM_ArtworkPaintCopyFloor(benchmark::State &state)
{
    const std::vector<uint16_t> &source = sourcePicture();
    std::vector<uint16_t> work(source.size());
    for (auto _ : state) {
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPixels);
}
BENCHMARK(BM_ArtworkPaintCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

const bool s_bPaintRegistered = [] {
    for (const char *kernel : {"MP_calcPixelPainting", "MP_calcPixelOelbild", "MP_calcPixelArtworkEnhance",
                               "MP_calcPixelOilpaint", "MP_calcPixelPencilPaint", "MP_calcPixelComicPaint"}) {
        const std::string name = std::string("BM_ArtworkPaint/") + (kernel + 12); // after "MP_calcPixel"
        benchmark::RegisterBenchmark(name.c_str(), BM_Artwork, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

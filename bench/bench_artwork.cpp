// Artistic operators on a 24-megapixel picture at their catalogue defaults,
// run by name through the execution manager: the tone steps, the solarise
// fold and the colour-key grey beside colour intensity (their yardstick, a
// point operator with two tables), and the tiled hue art; the cube mosaic and
// the relief operators (the soft relief at "Radius" 1.0, its default, like
// the wax picture's) beside a copy of the picture, their floor.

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

// The cube sprites of slot 3 when no sheet was loaded: each size's sprite
// fills the 2t x 2t window of its band.
void ensureCubeSheet()
{
    if (MP_UI_GetTexturePointer(3))
        return;
    MP_UI_AllocTextureData(3, 512, 512, 6, 1);
    uint16_t *sheet = MP_UI_GetTexturePointer(3);
    if (!sheet)
        return;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int side = 2 * (2 * (y / 64 + 1) + 1);
            const uint16_t v = x < side && y % 64 < side ? (uint16_t)(20000 + 300 * (x + y % 64)) : 0;
            uint16_t *t = sheet + ((size_t)y * 512 + x) * 3;
            t[0] = t[1] = t[2] = v;
        }
}

void BM_ArtworkNeighbourhood(benchmark::State &state, const char *kernel)
{
    startEngine(0.5f);
    ensureCubeSheet();
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    if (std::strcmp(kernel, "MP_calcPixelWaxPaint") == 0 || std::strcmp(kernel, "MP_calcPixelSoftRelief") == 0)
        p.p[0][0] = 1.0f;
    runKernelByName(state, kernel, sourcePicture(), p);
}

void BM_ArtworkCopyFloor(benchmark::State &state)
{
    runCopyFloor(state, sourcePicture());
}
BENCHMARK(BM_ArtworkCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

const bool s_bRegistered = [] {
    for (const char *kernel : {"MP_calcPixelColorIntensity", "MP_calcPixelPosterize", "MP_calcPixelColorSolarize",
                               "MP_calcPixelSinCity", "MP_calcPixelPopart"}) {
        const std::string name = std::string("BM_Artwork/") + (kernel + 12); // after "MP_calcPixel"
        benchmark::RegisterBenchmark(name.c_str(), BM_Artwork, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    }
    for (const char *kernel : {"MP_calcPixelCubify", "MP_calcPixelWaxPaint", "MP_calcPixelSoftRelief",
                               "MP_calcPixelAddReflector"}) {
        const std::string name = std::string("BM_ArtworkNeighbourhood/") + (kernel + 12);
        benchmark::RegisterBenchmark(name.c_str(), BM_ArtworkNeighbourhood, kernel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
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
    runCopyFloor(state, sourcePicture());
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

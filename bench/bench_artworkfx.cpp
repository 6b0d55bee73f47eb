// Painting artwork operators on a 24-megapixel picture, run by name through
// the execution manager at their catalogue defaults: tilt-shift at "Radius"
// 1.0 beside edge-preserving smoothing at 1.0 (its yardstick), the wave
// distortion, the rainbow beside colour intensity (a point operator with two
// tables), the star sky, the dot raster and the moon with a texture put into
// its slot.

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({37, 0.2f, 0.5f, 0.2f, 0.004f, 0.15f});
    return picture;
}

// The moon picture: a 512 x 512 disc of soft grey patches.
void fillMoonTexture()
{
    if (MP_UI_GetTexturePointer(1))
        return;
    constexpr int size = 512;
    MP_UI_AllocTextureData(1, size, size, 6, 1);
    uint16_t *t = MP_UI_GetTexturePointer(1);
    if (!t)
        return;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint16_t v = (uint16_t)(40000 + ((x * 7 + y * 13) % 97) * 200);
            for (int c = 0; c < 3; ++c)
                t[((size_t)y * size + x) * 3 + c] = v;
        }
}

void BM_ArtworkFx(benchmark::State &state, const char *kernel, int row, float value)
{
    startEngine(0.5f);
    fillMoonTexture();
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    if (row >= 0)
        p.p[row][0] = value;
    runKernelByName(state, kernel, sourcePicture(), p);
}

void registerRun(const std::string &label, const char *kernel, int row = -1, float value = 0.0f,
                 int iterations = 3)
{
    const std::string name = "BM_ArtworkFx/" + label;
    benchmark::RegisterBenchmark(name.c_str(), BM_ArtworkFx, kernel, row, value)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
}

const bool s_bRegistered = [] {
    registerRun("ImageSmooth/radius:1.0", "MP_calcPixelImageSmooth", 0, 1.0f, 1);
    registerRun("TiltShift/radius:1.0", "MP_calcPixelTiltShift", 0, 1.0f, 1);
    registerRun("WaveDistort/defaults", "MP_calcPixelWaveDistort");
    registerRun("ColorIntensity/defaults", "MP_calcPixelColorIntensity");
    registerRun("Regenbogen/defaults", "MP_calcPixelRegenbogen");
    registerRun("Stars/defaults", "MP_calcPixelStars");
    registerRun("Bubble/defaults", "MP_calcPixelBubble");
    registerRun("Moon/defaults", "MP_calcPixelMoon");
    return true;
}();

} // namespace

// Path blurs, sixteen-colour cells, the polarising look and the bokeh blur on
// a 24-megapixel picture, run by name through the execution manager as the
// processing chain runs them, at their catalogue defaults. The bokeh blur runs
// at "Unschärfe" 1 with a 128-pixel round aperture in its first slot (the
// program loads no aperture texture).

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({23, 0.15f, 0.6f, 0.2f, 0.003f, 0.12f});
    return picture;
}

MP_Params defaultRecord(const char *kernel)
{
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(kernel, &p);
    return p;
}

constexpr int kApertureSlot = 68;
constexpr int kApertureSize = 128;

// A disc of transmission 1 in green, as an aperture texture.
void injectAperture()
{
    MP_UI_AllocTextureData(kApertureSlot, kApertureSize, kApertureSize, 6, 1);
    uint16_t *t = MP_UI_GetTexturePointer(kApertureSlot);
    if (!t)
        return;
    for (int y = 0; y < kApertureSize; ++y) {
        for (int x = 0; x < kApertureSize; ++x) {
            const float dx = ((float)x + 0.5f) / kApertureSize - 0.5f;
            const float dy = ((float)y + 0.5f) / kApertureSize - 0.5f;
            uint16_t *px = t + ((size_t)y * kApertureSize + x) * 3;
            px[0] = px[2] = 0;
            px[1] = dx * dx + dy * dy < 0.2f ? 65535 : 0;
        }
    }
}

void BM_Looks(benchmark::State &state, const char *kernel, float blur)
{
    startEngine(0.5f);
    MP_Params record = defaultRecord(kernel);
    if (blur >= 0.0f) {
        injectAperture();
        record.p[0][0] = 0.0f;
        record.p[1][0] = blur;
    }
    runKernelByName(state, kernel, sourcePicture(), record);
}

void registerLook(const char *label, const char *kernel, float blur = -1.0f)
{
    const std::string name = std::string("BM_Looks/") + label;
    benchmark::RegisterBenchmark(name.c_str(), BM_Looks, kernel, blur)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
}

const bool s_bRegistered = [] {
    registerLook("RadialBlur", "MP_calcPixelRadialBlur");
    registerLook("Warp", "MP_calcPixelWarp");
    registerLook("DirBlur", "MP_calcPixelDirBlur");
    registerLook("C64", "MP_calcPixelC64");
    registerLook("Polfilter", "MP_calcPixelPolfilter");
    registerLook("ChromaticAberration", "MP_calcPixelChromaticAberration");
    registerLook("BokehBlur/blur:1/aperture:128", "MP_calcPixelBokehBlur", 1.0f);
    return true;
}();

} // namespace

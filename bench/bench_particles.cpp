// The drawing operators on a 24-megapixel picture, run by name through the
// execution manager as the chain runs them: the lens flare, rain and snow at
// "Dichte" 1 (snow with the flake atlas the program ships, read during the
// untimed first run) and the polar light, each at the catalogue defaults
// otherwise. Every iteration also copies the picture once (which puts the
// source back for the kernel); the counter "x copy" is the kernel's time over
// that copy's. An untimed run before the iterations grows the engine's
// scratch picture.

#include "bench_support.h"

#include "model/texturefiles.h"
#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace benchsupport;

struct DrawCase
{
    const char *m_pLabel;
    const char *m_pKernel;
    float m_fDensity; // row 0, below 0: the catalogue default
};

const DrawCase s_Cases[] = {
    {"LensFlare", "MP_calcPixelLensFlare", -1.0f},
    {"Rain", "MP_calcPixelRain", 1.0f},
    {"Snow", "MP_calcPixelSnow", 1.0f},
    {"PolarLight", "MP_calcPixelPolarLight", -1.0f},
};

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({41, 0.1f, 0.4f, 0.2f, 0.003f, 0.1f});
    return picture;
}

void BM_Drawing(benchmark::State &state, const DrawCase *c)
{
    startEngine(0.5f);
    CTextureFiles::RegisterLoader();
    MP_Params record = chainRecord();
    enginetest::fillCatalogueDefaults(c->m_pKernel, &record);
    if (c->m_fDensity >= 0.0f)
        record.p[0][0] = c->m_fDensity;
    runKernelAgainstCopy(state, c->m_pKernel, sourcePicture(), record);
    MP_UI_SetTextureLoader(nullptr);
}

const bool s_Registered = [] {
    for (const DrawCase &c : s_Cases)
        benchmark::RegisterBenchmark((std::string("BM_Drawing/") + c.m_pLabel).c_str(), BM_Drawing, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseManualTime();
    return true;
}();

} // namespace

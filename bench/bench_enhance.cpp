// Enhance, colour enhance, sky smoothing, the bilateral denoiser at radius
// 1.0, artefact removal and erosion at "Qualität" 1 on a 24-megapixel
// picture with their catalogue defaults, run by name through the execution
// manager. Colour enhance reads its neighbours' colours besides the map and
// should stay within 1.5 times Enhance. BM_EnhanceSmall runs the first four on
// a small picture on one thread, short enough for an instruction-count
// profile under callgrind (--benchmark_filter=BM_EnhanceSmall/Enhance$).

#include "bench_support.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({13, 0.15f, 0.6f, 0.3f, 0.003f, 0.2f});
    return picture;
}

struct Case
{
    const char *m_pKernel;
    int m_iRow;      // a slider set away from its default, or -1
    float m_fValue;
};

const Case kCases[] = {
    {"MP_calcPixelEnhance", -1, 0.0f},
    {"MP_calcPixelColorEnhance", -1, 0.0f},
    {"MP_calcPixelSkySmooth", -1, 0.0f},
    {"MP_calcPixelDeNoiseVariance", 0, 1.0f},
    {"MP_calcPixelRemoveArtifacts", -1, 0.0f},
    {"MP_calcPixelErode", 0, 1.0f},
};

void BM_Enhance(benchmark::State &state, Case c)
{
    startEngine(0.5f);
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(c.m_pKernel, &p);
    if (c.m_iRow >= 0)
        p.p[c.m_iRow][0] = c.m_fValue;
    runKernelByName(state, c.m_pKernel, sourcePicture(), p);
}

void BM_EnhanceSmall(benchmark::State &state, Case c)
{
    startEngine(0.5f);
    MP_UI_SetIdealThreadCount(1);
    static const std::vector<uint16_t> small = smallCrop(sourcePicture());
    MP_Params p = chainRecord();
    enginetest::fillCatalogueDefaults(c.m_pKernel, &p);
    if (c.m_iRow >= 0)
        p.p[c.m_iRow][0] = c.m_fValue;
    runKernelByName(state, c.m_pKernel, small, p, kSmallWidth, kSmallHeight);
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

const bool s_bRegistered = [] {
    for (int k = 0; k < 4; ++k) {
        const std::string name = std::string("BM_EnhanceSmall/") + (kCases[k].m_pKernel + 12);
        benchmark::RegisterBenchmark(name.c_str(), BM_EnhanceSmall, kCases[k])
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    for (const Case &c : kCases) {
        std::string name = std::string("BM_Enhance/") + (c.m_pKernel + 12);
        if (c.m_iRow >= 0)
            name += "/p" + std::to_string(c.m_iRow) + ":" + std::to_string(c.m_fValue).substr(0, 3);
        benchmark::RegisterBenchmark(name.c_str(), BM_Enhance, c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

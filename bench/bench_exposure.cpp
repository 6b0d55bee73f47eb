// Exposure operators on a 24-megapixel picture, run by name through the
// execution manager as the processing chain runs them, at calculation quality
// 0.5 (the start value):
// - the black-and-white threshold at "Radius" 1.0 beside local contrast at
//   "Radius" 1.0, the neighbourhood operator it is measured against;
// - the light tuner at "Radius" 1.0;
// - soft contrast and the grain at "Glättung" 0.1 and 1.0, whose blur uses
//   running sums and so should not slow down with the radius.

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({23, 0.15f, 0.5f, 0.2f, 0.003f, 0.1f});
    return picture;
}

void setFlatCurve(MP_Params &p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * (float)i;
        p.p[row][2 * i + 1] = 1.0f;
    }
}

// Two sliders, a mask curve in row 2 and the layer row 3 at 100 %: the
// layout of all four neighbourhood and plane operators measured here.
MP_Params twoSliderRecord(float first, float second)
{
    MP_Params p = chainRecord();
    p.p[0][0] = first;
    p.p[1][0] = second;
    setFlatCurve(p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

MP_Params lightTunerRecord()
{
    MP_Params p = chainRecord();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.4f;
    p.p[2][1] = 0.4f;
    p.p[3][1] = 100.0f;
    return p;
}

void BM_Exposure(benchmark::State &state, const char *kernel, MP_Params record)
{
    startEngine(0.5f);
    runKernelByName(state, kernel, sourcePicture(), record);
}

void registerExposure(const std::string &label, const char *kernel, const MP_Params &record, int iterations)
{
    benchmark::RegisterBenchmark(("BM_Exposure/" + label).c_str(), BM_Exposure, kernel, record)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
}

const bool s_bRegistered = [] {
    registerExposure("LocalContrast/Radius:1.0", "MP_calcPixelLocalContrast", twoSliderRecord(1.0f, 0.5f), 1);
    registerExposure("BlackWhite/Radius:1.0", "MP_calcPixelBlackWhite", twoSliderRecord(1.0f, 0.5f), 1);
    registerExposure("LightTuner/Radius:1.0", "MP_calcPixelLightTuner", lightTunerRecord(), 1);
    for (float smoothing : {0.1f, 1.0f}) {
        const std::string s = smoothing < 1.0f ? "0.1" : "1.0";
        registerExposure("SoftContrast/Glaettung:" + s, "MP_calcPixelSoftContrast",
                         twoSliderRecord(smoothing, 0.3f), 3);
        registerExposure("AddGrain/Glaettung:" + s, "MP_calcPixelAddGrain", twoSliderRecord(0.5f, smoothing),
                         3);
    }
    return true;
}();

} // namespace

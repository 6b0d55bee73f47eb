// Tonal operators on a 24-megapixel picture, run by name through the execution
// manager as the processing chain runs them: local contrast at its catalogue
// defaults (radius 0.5, strength 0.5) at calculation quality 0.5 (the start
// value), the automatic black/white point with the picture's own
// luminance range, and the percentile curve at its defaults.
// BM_TonalSmall runs local contrast on a small cut of the picture on one
// thread, short enough for an instruction profile under callgrind
// (--benchmark_filter=BM_TonalSmall/LocalContrast).

#include "bench_support.h"

#include "engine/imaging/stats.h"
#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({11, 0.1f, 0.55f, 0.25f, 0.002f, 0.15f});
    return picture;
}

// The kernel's catalogue defaults over the full luminance range.
MP_Params defaultRecord(const char *kernel)
{
    MP_Params p = chainRecord();
    p.lummin = 0.0f;
    p.lummax = 1.0f;
    enginetest::fillCatalogueDefaults(kernel, &p);
    return p;
}

using RecordMaker = MP_Params (*)();

MP_Params localContrastRecord()
{
    return defaultRecord("MP_calcPixelLocalContrast");
}

// The chain hands the picture's luminance range to the automatic stretch.
MP_Params automaticBWRecord()
{
    MP_Params p = defaultRecord("MP_calcPixelautomaticbwpoint");
    const std::vector<uint16_t> &source = sourcePicture();
    MP_UI_GetMinMaxLuminance(source.data(), &p.lummin, &p.lummax, (float)kWidth, (float)kHeight);
    return p;
}

MP_Params percentBWRecord()
{
    return defaultRecord("MP_calcPixelpercentbwpoint");
}

void BM_Tonal(benchmark::State &state, const char *kernel, RecordMaker makeRecord, float quality)
{
    startEngine(quality);
    runKernelByName(state, kernel, sourcePicture(), makeRecord());
}

void BM_TonalSmall(benchmark::State &state, const char *kernel, RecordMaker makeRecord)
{
    startEngine(0.5f);
    MP_UI_SetIdealThreadCount(1);
    static const std::vector<uint16_t> small = smallCrop(sourcePicture());
    runKernelByName(state, kernel, small, makeRecord(), kSmallWidth, kSmallHeight);
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

void registerTonal(const char *label, const char *kernel, RecordMaker makeRecord, float quality,
                   int iterations)
{
    const std::string name = std::string("BM_Tonal/") + label + "/quality:" + (quality < 1.0f ? "0.5" : "1.0");
    benchmark::RegisterBenchmark(name.c_str(), BM_Tonal, kernel, makeRecord, quality)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
}

const bool s_bRegistered = [] {
    registerTonal("LocalContrast", "MP_calcPixelLocalContrast", localContrastRecord, 0.5f, 1);
    benchmark::RegisterBenchmark("BM_TonalSmall/LocalContrast", BM_TonalSmall, "MP_calcPixelLocalContrast",
                                 localContrastRecord)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
    registerTonal("automaticbwpoint", "MP_calcPixelautomaticbwpoint", automaticBWRecord, 0.5f, 5);
    registerTonal("percentbwpoint", "MP_calcPixelpercentbwpoint", percentBWRecord, 0.5f, 3);
    return true;
}();

} // namespace

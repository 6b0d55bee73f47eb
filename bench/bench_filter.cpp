// Denoise and sharpen kernels on a 24-megapixel picture, run by name through
// the execution manager: the luminance HD denoiser at the import's two
// qualities (0.334 and 0.667), the chrominance HD sharpener at its catalogue
// default quality 0.223, "Schärfen" at its defaults and the median as the
// import runs it against hot pixels. The floor is a copy of the same buffer.

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({29, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f});
    return picture;
}

// A mask curve of 1 everywhere in row, normal blend at 100 % in the next.
void setOperatorRows(MP_Params &p, int curveRow)
{
    for (int i = 0; i < 6; ++i) {
        p.p[curveRow][2 * i] = 0.2f * (float)i;
        p.p[curveRow][2 * i + 1] = 1.0f;
    }
    p.p[curveRow + 1][1] = 100.0f;
}

MP_Params filterRecord(float first, float quality, int curveRow)
{
    MP_Params p = chainRecord();
    p.p[0][0] = first;
    if (curveRow == 2)
        p.p[1][0] = quality;
    setOperatorRows(p, curveRow);
    return p;
}

void BM_FilterCopyFloor(benchmark::State &state)
{
    runCopyFloor(state, sourcePicture());
}
BENCHMARK(BM_FilterCopyFloor)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_Filter(benchmark::State &state, const char *kernel, MP_Params record)
{
    startEngine(0.5f);
    runKernelByName(state, kernel, sourcePicture(), record);
}

void registerFilter(const std::string &label, const char *kernel, const MP_Params &record, int iterations)
{
    benchmark::RegisterBenchmark(("BM_Filter/" + label).c_str(), BM_Filter, kernel, record)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
}

const bool s_bRegistered = [] {
    registerFilter("DeNoiseLumHD/quality:0.334", "MP_calcPixelDeNoiseLumHD", filterRecord(0.5f, 0.334f, 2), 1);
    registerFilter("DeNoiseLumHD/quality:0.667", "MP_calcPixelDeNoiseLumHD", filterRecord(0.5f, 0.667f, 2), 1);
    registerFilter("HDSharpen/quality:0.223", "MP_calcPixelHDSharpen", filterRecord(0.5f, 0.223f, 2), 1);
    registerFilter("Sharpen", "MP_calcPixelSharpen", filterRecord(0.5f, 0.0f, 1), 5);
    registerFilter("DeNoiseMedian", "MP_calcPixelDeNoiseMedian", filterRecord(1.0f, 0.0f, 1), 3);
    return true;
}();

} // namespace

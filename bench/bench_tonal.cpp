// Tonal operators on a 24-megapixel picture, run by name through the execution
// manager as the processing chain runs them: local contrast at its catalogue
// defaults (radius 0.5, strength 0.5) at calculation quality 0.5 (the start
// value), the automatic black/white point with the picture's own
// luminance range, and the percentile curve at its defaults.

#include "MP_calc.h"
#include "MP_calc_stats.h"
#include "MP_params.h"
#include "openclmanager.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photo-like picture: smooth light fall-off, a bright band and fine texture.
const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = [] {
        std::vector<uint16_t> p((size_t)kWidth * kHeight * 3);
        uint32_t state = 11;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const float base = 0.1f + 0.55f * (float)x / kWidth + 0.25f * std::sin((float)y * 0.002f);
                const float texture = (float)(state >> 20) / 4096.0f * 0.05f;
                uint16_t *px = p.data() + ((size_t)y * kWidth + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    const float v = std::fmin(1.0f, std::fmax(0.0f, base * (1.0f - 0.15f * c) + texture));
                    px[c] = (uint16_t)(v * 65535.0f);
                }
            }
        }
        return p;
    }();
    return picture;
}

void startEngine(float quality)
{
    static bool s_bStarted = false;
    if (!s_bStarted) {
        MP_UI_Init("/tmp/textures/", QThread::idealThreadCount());
        s_bStarted = true;
    }
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_SetCalculationQuality(quality);
}

MP_Params baseRecord()
{
    MP_Params p{};
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.lummin = 0.0f;
    p.lummax = 1.0f;
    return p;
}

using RecordMaker = MP_Params (*)();

MP_Params localContrastRecord()
{
    MP_Params p = baseRecord();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * (float)i;
        p.p[2][2 * i + 1] = 1.0f;
    }
    p.p[3][1] = 100.0f;
    return p;
}

// The chain hands the picture's luminance range to the automatic stretch.
MP_Params automaticBWRecord()
{
    MP_Params p = baseRecord();
    const std::vector<uint16_t> &source = sourcePicture();
    MP_UI_GetMinMaxLuminance(source.data(), &p.lummin, &p.lummax, (float)kWidth, (float)kHeight);
    p.p[0][1] = 100.0f;
    return p;
}

MP_Params percentBWRecord()
{
    MP_Params p = baseRecord();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    p.p[3][1] = 100.0f;
    return p;
}

void BM_Tonal(benchmark::State &state, const char *kernel, RecordMaker makeRecord, float quality)
{
    startEngine(quality);
    const std::vector<uint16_t> &source = sourcePicture();
    const MP_Params record = makeRecord();
    std::vector<uint16_t> work(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        MP_Params params = record;
        state.ResumeTiming();
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            kernel, kWidth, kHeight, work.data(), work.data(), 6, 6, &params, -1, 0.0f, 1.0f, false, false);
        if (result != 0)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(work.data());
    }
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * (int64_t)kWidth * kHeight);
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
    registerTonal("automaticbwpoint", "MP_calcPixelautomaticbwpoint", automaticBWRecord, 0.5f, 5);
    registerTonal("percentbwpoint", "MP_calcPixelpercentbwpoint", percentBWRecord, 0.5f, 3);
    return true;
}();

} // namespace

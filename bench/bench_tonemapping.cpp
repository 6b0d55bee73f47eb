// The tone-mapping operators with their catalogue defaults on a 24-megapixel
// picture, at calculation quality 0.5 (the start value) and 1.0, run by name
// through the execution manager as the processing chain runs them.

#include "MP_calc.h"
#include "MP_calc_stats.h"
#include "MP_params.h"
#include "openclmanager.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Operator
{
    const char *m_pName;
    float m_fStrength;
    float m_fMacro;
    float m_fMicro;
};

// TMintense has no catalogue entry; it runs with TMfattal's values.
const Operator kOperators[] = {
    {"MP_calcPixelTMfattal", 0.65f, 0.5f, 0.0f},        {"MP_calcPixelTMintense", 0.65f, 0.5f, 0.0f},
    {"MP_calcPixelTMconstgradlum", 0.601f, 0.5f, 0.0f}, {"MP_calcPixelTMgradlum", 0.601f, 0.5f, 0.0f},
    {"MP_calcPixelTMlummeangrad", 0.401f, 0.5f, 0.0f},  {"MP_calcPixelTMmeanexp", 0.701f, 0.5f, 0.0f},
    {"MP_calcPixelTMmeanlin", 0.701f, 0.25f, 0.0f},     {"MP_calcPixelTMmeanlog", 0.701f, 0.5f, 0.0f},
    {"MP_calcPixelTMmeandiff", 0.701f, 0.6f, 0.10f},    {"MP_calcPixelTMsigmoid", 0.701f, 0.4f, 0.0f},
};

// A photo-like picture: smooth light fall-off, a bright band and fine texture.
const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = [] {
        std::vector<uint16_t> p((size_t)kWidth * kHeight * 3);
        uint32_t state = 7;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const float base = 0.15f + 0.6f * (float)x / kWidth + 0.3f * std::sin((float)y * 0.003f);
                const float texture = (float)(state >> 20) / 4096.0f * 0.05f;
                uint16_t *px = p.data() + ((size_t)y * kWidth + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    const float v = std::fmin(1.0f, std::fmax(0.0f, base * (1.0f - 0.2f * c) + texture));
                    px[c] = (uint16_t)(v * 65535.0f);
                }
            }
        }
        return p;
    }();
    return picture;
}

MP_Params makeRecord(const Operator &op)
{
    MP_Params p{};
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.p[0][0] = 0.5f;
    p.p[1][0] = op.m_fStrength;
    p.p[2][0] = 0.25f;
    p.p[3][0] = op.m_fMacro;
    p.p[4][0] = op.m_fMicro;
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = 0.2f * (float)i;
        p.p[5][2 * i + 1] = 1.0f;
    }
    p.p[6][1] = 100.0f;
    return p;
}

void BM_ToneMapping(benchmark::State &state, const Operator op, float quality)
{
    static bool s_bStarted = false;
    if (!s_bStarted) {
        MP_UI_Init("/tmp/textures/", QThread::idealThreadCount());
        s_bStarted = true;
    }
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_SetCalculationQuality(quality);
    const std::vector<uint16_t> &source = sourcePicture();
    std::vector<uint16_t> work(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        MP_Params params = makeRecord(op);
        state.ResumeTiming();
        const int32_t result = OpenCLManager::getInstance()->executeKernel(
            op.m_pName, kWidth, kHeight, work.data(), work.data(), 6, 6, &params, -1, 0.0f, 1.0f, false, false);
        if (result != 0)
            state.SkipWithError("kernel failed");
        benchmark::DoNotOptimize(work.data());
    }
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * (int64_t)kWidth * kHeight);
}

const bool s_bRegistered = [] {
    for (const Operator &op : kOperators) {
        for (float quality : {0.5f, 1.0f}) {
            const std::string name = std::string("BM_ToneMapping/") + (op.m_pName + 12) + "/quality:"
                                     + (quality < 1.0f ? "0.5" : "1.0");
            benchmark::RegisterBenchmark(name.c_str(), BM_ToneMapping, op, quality)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    }
    return true;
}();

} // namespace

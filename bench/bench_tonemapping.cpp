// The tone-mapping operators with their catalogue defaults on a 24-megapixel
// picture, at calculation quality 0.5 (the start value) and 1.0, run by name
// through the execution manager as the processing chain runs them.

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace benchsupport;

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

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({7, 0.15f, 0.6f, 0.3f, 0.003f, 0.2f});
    return picture;
}

MP_Params makeRecord(const Operator &op)
{
    MP_Params p = chainRecord();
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
    startEngine(quality);
    runKernelByName(state, op.m_pName, sourcePicture(), makeRecord(op));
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

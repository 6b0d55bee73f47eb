// Per-pixel kernel helpers on a 24-megapixel picture: geometry preparation
// plus mask lookup with 32 sets, and the layer blend for a few modes.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/layer.h"
#include "engine/MP_params.h"
#include "engine/kernelthreads.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;
constexpr int kGeometryRow = 4;

// 32 sets spread over the picture, every fourth one subtractive.
void fillGeometryRow(MP_Params *params, float shift)
{
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        float *s = params->p[kGeometryRow] + i * MP_GEOMETRY_SET_FLOATS;
        s[0] = (i % 4 == 3) ? 2.0f : 1.0f;
        s[1] = 0.05f + (i % 5) * 0.04f;
        s[2] = 0.05f + (i % 7) * 0.03f;
        s[3] = (i % 3) * 0.4f;
        s[4] = (i % 6) * 0.2f;
        s[5] = 0.5f + (i % 5) * 0.1f;
        s[6] = ((i * 37) % 100) * 0.01f + shift;
        s[7] = ((i * 61) % 100) * 0.01f;
    }
}

struct MaskJob
{
    const MP_Params *m_pParams;
    std::atomic<double> m_fSum{0.0};
};

// What a full worker does per pixel: look up the opacity of its position.
void maskRows(TaskFuncParams tp)
{
    auto *job = static_cast<MaskJob *>(tp.shared);
    double sum = 0.0;
    for (int y = tp.y0; y < tp.y1; ++y)
        for (int x = 0; x < kWidth; ++x)
            sum += MP_calcGeometryMethodOpacity(x, y, kWidth, kHeight, kGeometryRow, job->m_pParams);
    job->m_fSum.fetch_add(sum);
}

void BM_GeometryPrepareAndMask(benchmark::State &state)
{
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    auto params = std::make_unique<MP_Params>();
    float shift = 0.0f;
    for (auto _ : state) {
        // The editor drags a set: a fresh row every run, profiles stay cached.
        fillGeometryRow(params.get(), shift);
        shift = shift == 0.0f ? 0.01f : 0.0f;
        MP_calcPrepareGeometry(kWidth, kHeight, kGeometryRow, params.get());
        MaskJob job;
        job.m_pParams = params.get();
        TaskFuncParams tp;
        tp.shared = &job;
        MP_RunBands(maskRows, tp, kHeight, MP_idealThreadCount);
        benchmark::DoNotOptimize(job.m_fSum.load());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
    MP_geometryFreeBuffers();
}
BENCHMARK(BM_GeometryPrepareAndMask)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Preparation alone, with every profile rebuilt (a new shape each run).
void BM_GeometryPrepareNewShapes(benchmark::State &state)
{
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    auto params = std::make_unique<MP_Params>();
    float intensity = 0.5f;
    for (auto _ : state) {
        fillGeometryRow(params.get(), 0.0f);
        for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
            params->p[kGeometryRow][i * MP_GEOMETRY_SET_FLOATS + 5] = intensity;
        intensity = intensity == 0.5f ? 0.6f : 0.5f;
        MP_calcPrepareGeometry(kWidth, kHeight, kGeometryRow, params.get());
    }
    MP_geometryFreeBuffers();
}
BENCHMARK(BM_GeometryPrepareNewShapes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

struct BlendJob
{
    uint16_t *m_pPicture;
    int m_iMode;
};

// Input colour from the picture, the inverted colour as the effect, blended
// at opacity 0.7 and written back.
void blendRows(TaskFuncParams tp)
{
    auto *job = static_cast<BlendJob *>(tp.shared);
    for (int y = tp.y0; y < tp.y1; ++y) {
        uint16_t *p = job->m_pPicture + static_cast<size_t>(y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x, p += 3) {
            float c0[3], ce[3], r[3];
            for (int c = 0; c < 3; ++c) {
                c0[c] = static_cast<float>(p[c]) * MP_INV65535;
                ce[c] = 1.0f - c0[c];
            }
            MP_calcLayerMethodOpacity(job->m_iMode, c0, ce, 0.7f, r);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint16_t>(static_cast<int>(r[c] * 65535.0f));
        }
    }
}

void BM_LayerBlend(benchmark::State &state)
{
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    std::vector<uint16_t> picture(kPixels * 3);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    BlendJob job{picture.data(), static_cast<int>(state.range(0))};
    TaskFuncParams tp;
    tp.shared = &job;
    for (auto _ : state) {
        MP_RunBands(blendRows, tp, kHeight, MP_idealThreadCount);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_LayerBlend)
    ->Arg(0)
    ->Arg(3)
    ->Arg(12)
    ->Arg(19)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace

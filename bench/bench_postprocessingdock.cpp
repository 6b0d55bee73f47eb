// The post-processing dock's drawing and construction: the position box in
// its curve mode at the largest size it is drawn (262 x 349, over a picture
// of 24 megapixels scaled onto it), and building the dock with its whole
// catalogue of pages.

#include "bench_support.h"

#include "engine/imaging/positionbox.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBoxWidth = 262;
constexpr int kBoxHeight = 349;

void BM_PositionBoxSpline(benchmark::State &state)
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({31, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f});
    std::vector<uint32_t> box(static_cast<size_t>(kBoxWidth) * kBoxHeight);
    std::vector<float> values(256, 0.0f);
    for (int k = 0; k < 6; ++k) {
        values[2 * k] = static_cast<float>(k) / 5.0f;
        values[2 * k + 1] = static_cast<float>(k * k) / 25.0f;
    }
    for (auto _ : state) {
        MP_UI_positionBox(benchsupport::kWidth, benchsupport::kHeight, picture.data(), kBoxWidth, kBoxHeight,
                          box.data(), values.data(), 0x2E00, 0x2E00, 0x2E00, true, true, false, false, false, true,
                          false, 0);
        benchmark::DoNotOptimize(box.data());
    }
}
BENCHMARK(BM_PositionBoxSpline)->Unit(benchmark::kMillisecond);

void BM_DockConstruction(benchmark::State &state)
{
    for (auto _ : state) {
        HDRPostProcessingDockWidget dock("Expertenmodus", nullptr);
        benchmark::DoNotOptimize(&dock);
    }
}
BENCHMARK(BM_DockConstruction)->Unit(benchmark::kMillisecond);

} // namespace

// The panorama viewer's and the sequence player's views of a 24-megapixel
// picture. The panorama frame (1152 x 576, the view of a 1440 x 900 screen)
// with 8 threads against 1, and beside the zoom of the whole picture to the
// same output size, the work of the plain preview. The sequence blend at
// 960 x 540 beside a copy of its output buffer, its floor.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/panoramaview.h"
#include "engine/imaging/sequenceview.h"
#include "engine/imaging/zoom.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;
constexpr int kPanoramaWidth = 1152;
constexpr int kPanoramaHeight = 576;
constexpr int kBlendWidth = 960;
constexpr int kBlendHeight = 540;

const std::vector<uint16_t> &First()
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({47, 0.2f, 0.55f, 0.15f, 0.003f, 0.08f});
    return picture;
}

const std::vector<uint16_t> &Second()
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({53, 0.3f, 0.4f, 0.12f, 0.002f, 0.05f});
    return picture;
}

const std::vector<uint16_t> &AutoWeights()
{
    static const std::vector<uint16_t> weights = [] {
        std::vector<uint16_t> w(kPixels);
        for (size_t i = 0; i < kPixels; ++i)
            w[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        return w;
    }();
    return weights;
}

const std::vector<int16_t> &ManualWeights()
{
    static const std::vector<int16_t> weights(kPixels, 0);
    return weights;
}

// Threads from the benchmark's argument; the yaw turns a little each frame as
// the tour does, over the same 32 views whatever the number of frames, so
// that every thread count draws the same frames (a yaw growing without end
// would bring the seam, drawn per pixel, only into the longer runs).
void BM_PanoramaFrame(benchmark::State &state)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<uint32_t> view(static_cast<size_t>(kPanoramaWidth) * kPanoramaHeight);
    constexpr int kViews = 32;
    int frame = 0;
    benchmark::DoNotOptimize(First().data()); // made before the clock runs
    // The processor time of every thread: against one thread's, what the
    // split itself costs, whatever share of the machine the run gets.
    const std::clock_t work0 = std::clock();
    for (auto _ : state) {
        const float yaw = 0.01f * static_cast<float>(frame++ % kViews);
        MP_MT_CalcPanoramaView(kPanoramaWidth, kPanoramaHeight, kPanoramaWidth, kWidth, kHeight, First().data(), yaw,
                               0.3f, 1.0f, view.data());
        benchmark::DoNotOptimize(view.data());
    }
    state.counters["all threads ms"] = benchmark::Counter(
        1000.0 * static_cast<double>(std::clock() - work0) / CLOCKS_PER_SEC / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PanoramaFrame)->ArgName("threads")->Arg(1)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanoramaZoomFloor(benchmark::State &state)
{
    MP_UI_SetIdealThreadCount(8);
    std::vector<uint16_t> view(static_cast<size_t>(kPanoramaWidth) * kPanoramaHeight * 3);
    benchmark::DoNotOptimize(First().data());
    for (auto _ : state) {
        MP_MT_zoomPreviewPicture(First().data(), view.data(), kPanoramaWidth, kPanoramaHeight, kPanoramaWidth,
                                 kWidth, kHeight, 0.0f, 0.0f, kWidth, kHeight);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_PanoramaZoomFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SequenceBlend(benchmark::State &state)
{
    MP_UI_SetIdealThreadCount(8);
    std::vector<uint32_t> view(static_cast<size_t>(kBlendWidth) * kBlendHeight);
    benchmark::DoNotOptimize(First().data());
    benchmark::DoNotOptimize(Second().data());
    benchmark::DoNotOptimize(AutoWeights().data());
    benchmark::DoNotOptimize(ManualWeights().data());
    for (auto _ : state) {
        MP_UI_previewSequenceBlend(kWidth, kHeight, First().data(), AutoWeights().data(), ManualWeights().data(),
                                   Second().data(), 0.4f, 0.75f, AutoWeights().data(), ManualWeights().data(),
                                   kBlendWidth, kBlendHeight, view.data(), 1, 1);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_SequenceBlend)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SequenceBlendCopyFloor(benchmark::State &state)
{
    const std::vector<uint32_t> source(static_cast<size_t>(kBlendWidth) * kBlendHeight, 0xFF808080u);
    std::vector<uint32_t> view(source.size());
    for (auto _ : state) {
        std::memcpy(view.data(), source.data(), source.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_SequenceBlendCopyFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

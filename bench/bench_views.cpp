// The picture views and the histogram of the interface on a 24-megapixel
// picture: the colour view into a 1920 x 1280 window, plain and through the
// display gamma table (rebuilt by every call), and the histogram at 270 bins.
// The ratio gamma / plain is the price of the gamma view.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/diagrams.h"
#include "engine/imaging/previews.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kWidth;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1280;
constexpr int kHistogramBins = 270;
constexpr int kHistogramRows = 150;

const std::vector<uint16_t> &Picture()
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({31, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f});
    return picture;
}

void BM_PreviewColor(benchmark::State &state)
{
    const int gamma = static_cast<int>(state.range(0));
    const std::vector<uint16_t> &picture = Picture();
    std::vector<uint32_t> view(static_cast<size_t>(kViewWidth) * kViewHeight);
    MP_UI_SetLimitPixelMode(0);
    for (auto _ : state) {
        MP_UI_previewColor(picture.data(), view.data(), gamma, kViewWidth, kViewHeight, kViewWidth, kWidth, kHeight,
                           0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(view.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kViewWidth) * kViewHeight);
}
BENCHMARK(BM_PreviewColor)->ArgName("gamma")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Histogram(benchmark::State &state)
{
    const std::vector<uint16_t> &picture = Picture();
    std::vector<uint32_t> diagram(static_cast<size_t>(kHistogramBins) * kHistogramRows);
    for (auto _ : state) {
        MP_UI_calcHistogram(picture.data(), diagram.data(), kHistogramBins, kWidth, kHeight, kHistogramBins,
                            kHistogramRows, true, true, true, true, false);
        benchmark::DoNotOptimize(diagram.data());
    }
}
BENCHMARK(BM_Histogram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

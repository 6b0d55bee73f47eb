// Compression transform of a stored 24-megapixel buffer (paid on every project
// and undo-point save), the zoom of a 24-megapixel picture to a 1-megapixel
// preview, and a box blur of radius 50.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/compress.h"
#include "engine/imaging/zoom.h"
#include "engine/MP_params.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;
// 1225 x 816 gives 999,600 preview pixels.
constexpr int kPreviewWidth = 1225; // about 1 megapixel at 3:2
constexpr int kPreviewHeight = 816;

// Each channel is a ramp (red in x, green in y, blue in x + y) with a small repeating ripple from
// the low bits; the cast to uint16_t wraps large values, so the ramps repeat. Example: at x = 3, y
// = 40, red is 30 + 8 = 38, green is 640 + 3 = 643 and blue is 215.
std::vector<uint16_t> smoothPicture()
{
    std::vector<uint16_t> p(kPixels * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint16_t *px = p.data() + (static_cast<size_t>(y) * kWidth + x) * 3;
            px[0] = static_cast<uint16_t>(x * 10 + (y & 31));
            px[1] = static_cast<uint16_t>(y * 16 + (x & 15));
            px[2] = static_cast<uint16_t>((x + y) * 5);
        }
    return p;
}

// Flags 8 (what is written now) and 3 (older projects, still read).
void BM_CompressTransform(benchmark::State &state)
{
    const int flags = static_cast<int>(state.range(0));
    const std::vector<uint16_t> picture = smoothPicture();
    std::vector<uint16_t> buffer(picture.size());
    for (auto _ : state) {
        // The conversion works in place, so each round is refilled outside the timing and starts
        // from the same smooth input.
        state.PauseTiming();
        std::memcpy(buffer.data(), picture.data(), picture.size() * sizeof(uint16_t));
        state.ResumeTiming();
        // Both directions are timed, so one round costs what a save and a later read of the buffer
        // cost.
        MP_UI_ConvertToCompress(buffer.data(), kWidth, kHeight, flags);
        MP_UI_ConvertFromCompress(buffer.data(), kWidth, kHeight, flags);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_CompressTransform)->Arg(8)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ZoomToPreview(benchmark::State &state)
{
    const bool multiThreaded = state.range(0) != 0;
    // The thread count is set before either variant runs, so both rows use the same engine
    // setting.
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    const std::vector<uint16_t> picture = smoothPicture();
    std::vector<uint16_t> preview(static_cast<size_t>(kPreviewWidth) * kPreviewHeight * 3);
    // Argument 1 picks the multi-threaded function and 0 the single-threaded one; both take the
    // same arguments.
    auto zoom = multiThreaded ? MP_MT_zoomPreviewPicture : MP_UI_zoomPreviewPicture;
    for (auto _ : state) {
        zoom(picture.data(), preview.data(), kPreviewWidth, kPreviewHeight, kPreviewWidth, kWidth,
             kHeight, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(preview.data());
    }
    // Items are counted as source pixels, not preview pixels.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_ZoomToPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A 24-megapixel plane blurred in place, two passes of half size 25.
void BM_BlurRadius50(benchmark::State &state)
{
    std::vector<int16_t> plane(kPixels);
    // The filler comes from multiplying the index, shifting and keeping the low 16 bits. Example:
    // i = 1 gives 2654435761 >> 20 = 2531.
    for (size_t i = 0; i < kPixels; ++i)
        plane[i] = static_cast<int16_t>((i * 2654435761u) >> 20);
    MP_Params record{};
    record.p[0][0] = 50.0f;
    record.p[1][0] = 2.0f;
    for (auto _ : state) {
        // The plane is blurred in place, so every round after the first blurs an already smoothed
        // plane.
        MP_BlurSignedShortBuffer(kWidth, kHeight, plane.data(), plane.data(), 2, 2, &record);
        benchmark::DoNotOptimize(plane.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_BlurRadius50)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

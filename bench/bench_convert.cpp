// Picture conversion and HDR fusion on a 24-megapixel picture.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/convert.h"
#include "engine/imaging/fusion.h"

#include <FreeImage.h>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;

// Fills a 24-bit FreeImage bitmap once, outside the timer, then times only
// MP_own_FreeImage_frombitmap writing it into a buffer of three uint16_t per pixel.
void BM_FromBitmap8(benchmark::State &state)
{
    // Resets the engine's thread count to Qt's hardware count, because other benchmarks in this
    // program set it to 1 and restore it.
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
    FIBITMAP *bmp = FreeImage_Allocate(kWidth, kHeight, 24);
    BYTE *bits = FreeImage_GetBits(bmp);
    // Pitch times height also covers any padding FreeImage adds at the end of each row, so every
    // byte the conversion may read is filled.
    const size_t bytes = static_cast<size_t>(FreeImage_GetPitch(bmp)) * kHeight;
    // 31 is odd, so i * 31 cut to a byte takes each of the 256 values once in every 256
    // consecutive bytes.
    for (size_t i = 0; i < bytes; ++i)
        bits[i] = static_cast<BYTE>(i * 31);
    std::vector<uint16_t> buffer(kPixels * 3);
    for (auto _ : state) {
        MP_own_FreeImage_frombitmap(kWidth, kHeight, bmp, FreeImage_GetPitch(bmp), buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    FreeImage_Unload(bmp);
    // One item per pixel, so the report gives pixels per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_FromBitmap8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One exposure in slot 0 of an MP_HDR_DATA record: the vectors own the buffers and data holds raw
// pointers into them, so a copy of FusionInput would still point at the original's buffers.
struct FusionInput
{
    std::vector<uint16_t> picture = std::vector<uint16_t>(kPixels * 3);
    std::vector<uint16_t> weights = std::vector<uint16_t>(kPixels);
    std::vector<int16_t> manual = std::vector<int16_t>(kPixels);
    std::vector<uint16_t> output = std::vector<uint16_t>(kPixels * 3);
    MP_HDR_DATA data;

    FusionInput()
    {
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        for (size_t i = 0; i < kPixels; ++i) {
            // The | 1 keeps every weight odd, so no pixel has a weight of 0.
            weights[i] = static_cast<uint16_t>((i * 40503u) | 1);
            manual[i] = static_cast<int16_t>(i % 64);
        }
        // Zeroing first leaves every field not set below at 0, including all slots other than 0.
        std::memset(&data, 0, sizeof(data));
        data.width = kWidth;
        data.height = kHeight;
        data.exposure[0] = picture.data();
        data.weightmap[0] = weights.data();
        data.manualweightmap[0] = manual.data();
        data.output = output.data();
    }
};

// The merge run's 32 band jobs, here on plain threads.
void BM_FusionBands(benchmark::State &state)
{
    FusionInput input;
    for (auto _ : state) {
        // Threads are created and joined inside the timed loop, so their start-up cost counts with
        // the fusion.
        std::vector<std::thread> jobs;
        int first = 0;
        for (int k = 1; k <= 32; ++k) {
            // 0.03125f is 1 / 32, so band k ends at k * kHeight / 32, capped at kHeight; with a
            // height of 4000, band 1 covers rows 0 to 125 and band 32 ends at 4000.
            const int end = std::min(kHeight, static_cast<int>(k * kHeight * 0.03125f));
            // first and end are captured by value because the loop changes them, while input is
            // shared by reference by all 32 jobs.
            jobs.emplace_back([&input, first, end] { MP_UI_calcHDRfusion(&input.data, first, end); });
            first = end;
        }
        // Every job is joined before the output is marked as used, so each iteration measures the
        // complete fusion.
        for (auto &j : jobs)
            j.join();
        benchmark::DoNotOptimize(input.output.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_FusionBands)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FusionOneThread(benchmark::State &state)
{
    FusionInput input;
    for (auto _ : state) {
        // The same fusion over all rows in one call on the calling thread, the baseline for the
        // 32-band version.
        MP_UI_calcHDRfusion(&input.data, 0, kHeight);
        benchmark::DoNotOptimize(input.output.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_FusionOneThread)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

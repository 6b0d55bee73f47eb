// The post-processing dock's drawing and construction: the position box in
// its curve mode at the largest size it is drawn (262 x 349, over a picture
// of 24 megapixels scaled onto it), and building the dock with its whole
// catalogue of pages; the texture selector's fifty thumbnails of 1024 x 1024
// textures against filling the same thumbnails.

#include "bench_support.h"

#include "engine/imaging/positionbox.h"
#include "engine/imaging/previews.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// The largest grid's thumbnails on a 1920 x 1080 screen: half the width over
// ten columns, less the frames.
constexpr int kThumbnail = 86;
constexpr int kThumbnails = 50;
constexpr int kFirstSlot = 400;

void makeTextures()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    for (int i = 0; i < kThumbnails; ++i) {
        MP_UI_AllocTextureData(kFirstSlot + i, 1024, 1024, 6, 0);
        uint16_t *p = MP_UI_GetTexturePointer(kFirstSlot + i);
        for (size_t k = 0; p && k < static_cast<size_t>(1024) * 1024 * 3; ++k)
            p[k] = static_cast<uint16_t>(k * 2654435761u >> 16);
    }
}

void BM_TextureThumbnails(benchmark::State &state)
{
    benchsupport::startEngine(1.0f);
    makeTextures();
    std::vector<uint32_t> thumbnail(static_cast<size_t>(kThumbnail) * kThumbnail);
    for (auto _ : state) {
        for (int i = 0; i < kThumbnails; ++i)
            MP_UI_previewTextureView(kThumbnail, kThumbnail, thumbnail.data(), kFirstSlot + i);
        benchmark::DoNotOptimize(thumbnail.data());
    }
}
BENCHMARK(BM_TextureThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same fifty thumbnails filled with one word.
void BM_TextureThumbnailsFill(benchmark::State &state)
{
    std::vector<uint32_t> thumbnail(static_cast<size_t>(kThumbnail) * kThumbnail);
    uint32_t word = 0xFF000000u;
    for (auto _ : state) {
        for (int i = 0; i < kThumbnails; ++i)
            std::fill(thumbnail.begin(), thumbnail.end(), word + static_cast<uint32_t>(i));
        benchmark::DoNotOptimize(thumbnail.data());
    }
}
BENCHMARK(BM_TextureThumbnailsFill)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

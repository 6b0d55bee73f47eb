// Analysis functions on the sizes they meet: the import's noise estimate on a
// 24-megapixel picture, the translation search and the detail mesh on a
// 3000 x 2000 pair, local de-ghosting on a 1-megapixel preview. Each has a
// copy of the same picture as its floor.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/analysis/align.h"
#include "engine/analysis/alignsearch.h"
#include "engine/analysis/deghost.h"
#include "engine/analysis/estimators.h"
#include "engine/analysis/meshalign.h"
#include "engine/analysis/mtb.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace benchsupport;

// The pair's size, used for both pictures, their bitmap and the search workspace.
constexpr int kPairWidth = 3000;
constexpr int kPairHeight = 2000;
// The preview is square, 1000 on each side.
constexpr int kPreviewSide = 1000;

// A scene with features at several scales and a fine texture, seen through a
// shift and, inside the block (bx0, by0)-(bx1, by1), with an object moved.
std::vector<uint16_t> scene(int w, int h, float shiftX, float shiftY, int bx0 = 0, int by0 = 0, int bx1 = 0,
                            int by1 = 0)
{
    // Interleaved 16-bit RGB, three values per pixel.
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Subtracting the shift makes the picture show the scene moved by (shiftX, shiftY), so
            // the second picture of the pair is offset by (5, -3).
            float sx = static_cast<float>(x) - shiftX;
            float sy = static_cast<float>(y) - shiftY;
            // Inside the block, the scene is sampled 40 pixels further right. With the default
            // corners the block is empty, so nothing moves.
            if (x >= bx0 && x < bx1 && y >= by0 && y < by1)
                sx += 40.0f;
            // Hashing the whole-pixel coordinates gives a fixed texture value for each scene
            // point, so the fine texture moves with the shift.
            uint32_t hash = static_cast<uint32_t>(static_cast<int>(sx) * 73856093) ^
                            static_cast<uint32_t>(static_cast<int>(sy) * 19349663);
            hash ^= hash >> 13;
            // A texture value from 0 to 0.04 is added on top of the smooth waves.
            const float texture = static_cast<float>(hash & 1023) / 1023.0f * 0.04f;
            const float v = 0.45f + 0.2f * std::sin(sx * 0.013f + 2.0f * std::sin(sy * 0.007f)) +
                            0.15f * std::cos(sy * 0.021f - sx * 0.004f) + 0.1f * std::sin(sx * 0.11f) * std::sin(sy * 0.09f) +
                            texture;
            uint16_t *px = p.data() + (static_cast<size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint16_t>(std::fmin(1.0f, std::fmax(0.0f, v * (1.0f - 0.1f * c))) * 65535.0f);
        }
    }
    return p;
}

std::vector<uint8_t> smoothedBitmap(const std::vector<uint16_t> &picture, int w, int h)
{
    // One byte per pixel for the bitmap, and a scratch buffer of the same size for the smoothing.
    std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h), scratch(bitmap.size());
    MP_convertToMTB(picture.data(), bitmap.data(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, bitmap.data(), scratch.data());
    return bitmap;
}

struct Pair
{
    // Only the reference gets a bitmap; both search benchmarks pass it next to the moved copy.
    std::vector<uint16_t> reference = scene(kPairWidth, kPairHeight, 0.0f, 0.0f);
    std::vector<uint16_t> moved = scene(kPairWidth, kPairHeight, 5.0f, -3.0f);
    std::vector<uint8_t> bitmap = smoothedBitmap(reference, kPairWidth, kPairHeight);
};

const Pair &pair()
{
    // Built once, on first use. Each caller reaches it before its timing loop begins, so building
    // it is never timed.
    static const Pair s_pair;
    return s_pair;
}

void copyFloor(benchmark::State &state, const std::vector<uint16_t> &source)
{
    // Allocated before the loop, so only the memcpy falls inside the timing.
    std::vector<uint16_t> work(source.size());
    for (auto _ : state) {
        std::memcpy(work.data(), source.data(), source.size() * sizeof(uint16_t));
        // Keeps the copy from being optimised away, so the floor measures real memory traffic.
        benchmark::DoNotOptimize(work.data());
    }
}

// ---------------------------------------------------------------------------
// Noise estimate of the import
// ---------------------------------------------------------------------------

const std::vector<uint16_t> &photo()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({23, 0.15f, 0.5f, 0.2f, 0.003f, 0.12f});
    return picture;
}

void BM_Analysis_CopyFloor24MP(benchmark::State &state)
{
    copyFloor(state, photo());
}
BENCHMARK(BM_Analysis_CopyFloor24MP)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_Analysis_DeNoiseEstimate24MP(benchmark::State &state)
{
    startEngine(0.5f);
    MP_UI_SetAnimMode(1); // no timing line per call
    float value = 0.0f;
    for (auto _ : state) {
        value = MP_UI_CalcOptimizeDeNoiseValue(kWidth, kHeight, photo().data(), 2);
        benchmark::DoNotOptimize(value);
    }
    // Puts the mode back so that the benchmarks after this one run with it at 0.
    MP_UI_SetAnimMode(0);
    // Reports the last estimate, which shows whether the call worked on the picture.
    state.counters["estimate"] = value;
}
BENCHMARK(BM_Analysis_DeNoiseEstimate24MP)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// ---------------------------------------------------------------------------
// Alignment of a 3000 x 2000 pair
// ---------------------------------------------------------------------------

void BM_Analysis_CopyFloorPair(benchmark::State &state)
{
    copyFloor(state, pair().moved);
}
BENCHMARK(BM_Analysis_CopyFloorPair)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// Runs search on a fresh copy of the moved picture per iteration (the copy is
// not timed) with one workspace, as a job does.
template <typename Search>
void runSearch(benchmark::State &state, Search search)
{
    startEngine(0.5f);
    MP_UI_SetAlignQualityValues(1);
    const Pair &p = pair();
    std::vector<uint16_t> work(p.moved.size());
    // Eight bytes per pixel, 48,000,000 bytes for the pair, allocated once and reused as a single
    // job would reuse it.
    std::vector<uint8_t> workspace(static_cast<size_t>(kPairWidth) * kPairHeight * 8);
    int result = 0;
    for (auto _ : state) {
        // The search writes into the moved picture, so each iteration restores it from the
        // pristine copy outside the timing.
        state.PauseTiming();
        std::memcpy(work.data(), p.moved.data(), p.moved.size() * sizeof(uint16_t));
        state.ResumeTiming();
        result = search(p, work.data(), workspace.data());
        benchmark::DoNotOptimize(work.data());
    }
    // Only the last iteration's return value is checked; anything other than 0 marks the run as
    // failed.
    if (result != 0)
        state.SkipWithError("the search found nothing");
}

void BM_Analysis_TranslationSearch(benchmark::State &state)
{
    runSearch(state, [](const Pair &p, uint16_t *picture, uint8_t *workspace) {
        float before = 0, after = 0;
        int l = 0, t = 0, r = 0, b = 0;
        // The four edges and the two values are outputs, and they are thrown away.
        return MP_UI_buildAlignmentScroll(workspace, p.reference.data(), picture, kPairWidth, kPairHeight, &before,
                                          0.0f, 1.0f, &after, &l, &t, &r, &b, p.bitmap.data());
    });
}
BENCHMARK(BM_Analysis_TranslationSearch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Analysis_DetailMesh(benchmark::State &state)
{
    runSearch(state, [](const Pair &p, uint16_t *picture, uint8_t *workspace) {
        float before = 0, after = 0;
        return MP_UI_buildAlignmentDetail(workspace, p.reference.data(), picture, kPairWidth, kPairHeight, 1, 0.5f,
                                          1.0f, 0.9f, 64, &before, &after, p.bitmap.data());
    });
}
BENCHMARK(BM_Analysis_DetailMesh)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---------------------------------------------------------------------------
// Local de-ghosting of a preview
// ---------------------------------------------------------------------------

struct Preview
{
    std::vector<uint16_t> reference = scene(kPreviewSide, kPreviewSide, 0.0f, 0.0f);
    // A block of 200 x 160 pixels, from (300, 400) to (500, 560), shows the scene displaced by 40
    // pixels, which gives the de-ghosting something to mark.
    std::vector<uint16_t> picture = scene(kPreviewSide, kPreviewSide, 0.0f, 0.0f, 300, 400, 500, 560);
    std::vector<uint8_t> bitmap = std::vector<uint8_t>(static_cast<size_t>(kPreviewSide) * kPreviewSide);
    Preview()
    {
        // Runs after the members above are initialised, because a constructor body runs after its
        // member initialisers, so the reference is ready to convert.
        MP_convertToDeGhostMTBlocal(reference.data(), bitmap.data(), kPreviewSide, kPreviewSide, nullptr, nullptr);
    }
};

const Preview &preview()
{
    static const Preview s_preview;
    return s_preview;
}

void BM_Analysis_CopyFloor1MP(benchmark::State &state)
{
    copyFloor(state, preview().picture);
}
BENCHMARK(BM_Analysis_CopyFloor1MP)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void BM_Analysis_LocalDeGhost1MP(benchmark::State &state)
{
    startEngine(0.5f);
    MP_UI_SetDeGhostLocalMode(1);
    MP_UI_SetPreviewScalingFactor(0.5f);
    const Preview &p = preview();
    // One value per preview pixel for the marking map.
    std::vector<int16_t> map(static_cast<size_t>(kPreviewSide) * kPreviewSide);
    // The full-size buffer is twice the preview on each side, 2000 x 2000, to match the full
    // dimensions passed to MP_CalcDeGhost.
    std::vector<int16_t> full(static_cast<size_t>(4) * kPreviewSide * kPreviewSide);
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Both buffers are cleared outside the timing, so every iteration starts from empty maps.
        std::fill(map.begin(), map.end(), 0);
        std::fill(full.begin(), full.end(), 0);
        state.ResumeTiming();
        result = MP_CalcDeGhost(kPreviewSide, kPreviewSide, 2 * kPreviewSide, 2 * kPreviewSide, p.picture.data(),
                                p.bitmap.data(), 1.0f, map.data(), full.data());
        benchmark::DoNotOptimize(map.data());
    }
    // Restores the default scaling factor so that later benchmarks do not inherit 0.5.
    MP_UI_SetPreviewScalingFactor(1.0f);
    // A result of 1 is expected when the moved block was marked; any other value fails the run.
    if (result != 1)
        state.SkipWithError("nothing was marked");
}
BENCHMARK(BM_Analysis_LocalDeGhost1MP)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

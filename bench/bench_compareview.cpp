// The compare and crop windows' views of a 24-megapixel picture, each beside
// its floor: the conversion of a view-sized RGB16 buffer to ARGB, the least
// any view of that size costs. The compare view runs on every mouse move over
// the window, at the docked size 312 x 312 and floating at 1600 x 900, with and
// without the display gamma (whose table it builds on every call); the crop
// view at 60 % of a 1920 x 1080 screen. The caption shadow of a large caption
// on a whole-picture crop is measured beside a copy of the crop.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/compareview.h"
#include "engine/imaging/cropview.h"
#include "engine/imaging/zoom.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;
constexpr int kCropViewWidth = 1152; // 60 % of 1920 x 1080
constexpr int kCropViewHeight = 648;

const std::vector<uint16_t> &Before()
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({41, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f});
    return picture;
}

const std::vector<uint16_t> &After()
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({43, 0.25f, 0.5f, 0.1f, 0.002f, 0.05f});
    return picture;
}

void UseAllThreads()
{
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

// The least a view of w x h costs: a view-sized RGB16 buffer converted to ARGB.
void ArgbFloor(benchmark::State &state, int w, int h)
{
    UseAllThreads();
    const std::vector<uint16_t> source(Before().begin(), Before().begin() + static_cast<size_t>(w) * h * 3);
    std::vector<uint32_t> view(static_cast<size_t>(w) * h);
    for (auto _ : state) {
        MP_UI_ConvertRGB48toARGB8888(w, h, source.data(), view.data());
        benchmark::DoNotOptimize(view.data());
    }
}

void BM_CompareViewFloor(benchmark::State &state)
{
    ArgbFloor(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_CompareViewFloor)->ArgNames({"w", "h"})->Args({312, 312})->Args({1600, 900})->UseRealTime();

// A diagonal divider and the band between 0.3 and 0.7.
void BM_CompareView(benchmark::State &state)
{
    UseAllThreads();
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const int gamma = static_cast<int>(state.range(2));
    std::vector<uint32_t> view(static_cast<size_t>(w) * h);
    const uint16_t *before = Before().data();
    const uint16_t *after = After().data();
    for (auto _ : state) {
        MP_UI_previewCompareViewLumMode(w, h, view.data(), kWidth, kHeight, before, 1.0f, 0.0f, 0.0f, 1.0f, 0.3f,
                                        0.7f, after, gamma, 0, 0, 2);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_CompareView)
    ->ArgNames({"w", "h", "gamma"})
    ->Args({312, 312, 0})
    ->Args({312, 312, 1})
    ->Args({1600, 900, 0})
    ->Args({1600, 900, 1})
    ->UseRealTime();

void BM_CropViewFloor(benchmark::State &state)
{
    ArgbFloor(state, kCropViewWidth, kCropViewHeight);
}
BENCHMARK(BM_CropViewFloor)->UseRealTime();

void BM_CropView(benchmark::State &state)
{
    UseAllThreads();
    std::vector<uint32_t> view(static_cast<size_t>(kCropViewWidth) * kCropViewHeight);
    for (auto _ : state) {
        MP_UI_previewCropView(kCropViewWidth, kCropViewHeight, view.data(), kWidth, kHeight, After().data(), 0.2f,
                              0.1f, 0.9f, 0.8f, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_CropView)->UseRealTime();

// A large caption (a fifth of the picture's height) at the bottom of a
// whole-picture crop, white on black as the result writer renders it, and
// its box.
struct SCaption
{
    std::vector<uint16_t> mask;
    int x0 = kWidth;
    int x1 = 0;
    int y0 = kHeight;
    int y1 = 0;
};

const SCaption &Caption()
{
    static const SCaption caption = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(kHeight / 20.0);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, kHeight / 20, kWidth, kHeight - kHeight / 10), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Abendlicht über dem Moor"));
        painter.end();
        SCaption c;
        c.mask.assign(kPixels * 3, 0);
        for (int y = 0; y < kHeight; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < kWidth; ++x)
                if (line[x] & 0xFFFFFFu) {
                    std::fill_n(c.mask.data() + (static_cast<size_t>(y) * kWidth + x) * 3, 3, uint16_t(65535));
                    c.x0 = std::min(c.x0, x);
                    c.x1 = std::max(c.x1, x);
                    c.y0 = std::min(c.y0, y);
                    c.y1 = std::max(c.y1, y);
                }
        }
        return c;
    }();
    return caption;
}

void BM_CaptionShadowFloor(benchmark::State &state)
{
    std::vector<uint16_t> crop(kPixels * 3);
    for (auto _ : state) {
        std::memcpy(crop.data(), After().data(), kPixels * 3 * sizeof(uint16_t));
        benchmark::DoNotOptimize(crop.data());
    }
}
BENCHMARK(BM_CaptionShadowFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptionShadow(benchmark::State &state)
{
    UseAllThreads();
    const SCaption &c = Caption();
    std::vector<uint16_t> picture(After());
    for (auto _ : state) {
        MP_UI_calcCropViewShadowedText(picture.data(), c.mask.data(), kWidth, kWidth, kHeight, c.x0, c.x1, c.y0, c.y1,
                                       0, kWidth, 0, kHeight);
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["text_box_megapixels"] =
        static_cast<double>(c.x1 - c.x0 + 1) * static_cast<double>(c.y1 - c.y0 + 1) / 1.0e6;
}
BENCHMARK(BM_CaptionShadow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The presets dock's thumbnails: every factory preset of the bundle run as a
// tile renders it, on a small picture fitted into the 230 x 160 thumbnail
// (resampling, the chain in preview mode with a 24-megapixel reference size,
// the pixmap). The floor is a copy of the thumbnail-size picture.

#include "bench_support.h"

#include "model/postprocessing.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace benchsupport;

constexpr int kSourceWidth = 900;
constexpr int kSourceHeight = 600;
const QSize kThumbnail(230, 160);

const std::vector<uint16_t> &smallPicture()
{
    static const std::vector<uint16_t> picture = [] {
        std::vector<uint16_t> p(static_cast<size_t>(kSourceWidth) * kSourceHeight * 3);
        for (int y = 0; y < kSourceHeight; ++y)
            for (int x = 0; x < kSourceWidth; ++x) {
                uint16_t *px = &p[(static_cast<size_t>(y) * kSourceWidth + x) * 3];
                px[0] = static_cast<uint16_t>(x * 72 % 65536);
                px[1] = static_cast<uint16_t>(y * 109 % 65536);
                px[2] = static_cast<uint16_t>((x + y) * 43 % 65536);
            }
        return p;
    }();
    return picture;
}

QStringList factoryPresets()
{
    const QDir folder(PL_ContentsFolder() + QStringLiteral("/settings"));
    QStringList paths;
    for (const QString &name : folder.entryList({QStringLiteral("varnelopp_v2_*.ini")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

void BM_PresetThumbnailCopyFloor(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(kThumbnail.width()) * kThumbnail.height() * 3;
    std::vector<uint16_t> work(n);
    for (auto _ : state) {
        std::memcpy(work.data(), smallPicture().data(), n * sizeof(uint16_t));
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_PresetThumbnailCopyFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// All factory presets one after another, as the preview timer renders them.
void BM_PresetThumbnailsAllFactory(benchmark::State &state)
{
    startEngine(0.5f);
    std::vector<std::unique_ptr<CPostProcessing>> presets;
    for (const QString &path : factoryPresets()) {
        presets.push_back(std::make_unique<CPostProcessing>());
        presets.back()->SetSettingsPath(path);
        presets.back()->FromSettings();
    }
    for (auto _ : state) {
        for (auto &preset : presets) {
            CPostProcessing::InitBuffer(const_cast<uint16_t *>(smallPicture().data()),
                                        QSize(kSourceWidth, kSourceHeight), kThumbnail, true);
            preset->Process(kWidth, kHeight, true);
            benchmark::DoNotOptimize(CPostProcessing::CreatePixmap(false, true));
        }
    }
    state.counters["presets"] = static_cast<double>(presets.size());
    CPostProcessing::DeleteBuffer();
}
BENCHMARK(BM_PresetThumbnailsAllFactory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each factory preset alone.
void BM_PresetThumbnail(benchmark::State &state)
{
    startEngine(0.5f);
    const QStringList paths = factoryPresets();
    if (state.range(0) >= paths.size()) {
        state.SkipWithError("no such factory preset");
        return;
    }
    CPostProcessing preset;
    preset.SetSettingsPath(paths[static_cast<int>(state.range(0))]);
    preset.FromSettings();
    state.SetLabel(QFileInfo(preset.m_strSettingsPath).fileName().toStdString());
    for (auto _ : state) {
        CPostProcessing::InitBuffer(const_cast<uint16_t *>(smallPicture().data()), QSize(kSourceWidth, kSourceHeight),
                                    kThumbnail, true);
        preset.Process(kWidth, kHeight, true);
        benchmark::DoNotOptimize(CPostProcessing::CreatePixmap(false, true));
    }
    CPostProcessing::DeleteBuffer();
}
BENCHMARK(BM_PresetThumbnail)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

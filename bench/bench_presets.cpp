// The presets dock's thumbnails: every factory preset of the bundle run as a
// tile renders it, on a small picture fitted into the 230 x 160 thumbnail
// (resampling, the chain in preview mode with a 24-megapixel reference size,
// the pixmap). The floor is a copy of the thumbnail-size picture.
// And the road of a user's picture: a 24-megapixel 16-bit TIFF opened,
// merged, finished with the first factory preset and saved, stage by stage,
// against loading and saving the same file with FreeImage.

#include "bench_support.h"

#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/resultwriter.h"
#include "platform/paths.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <chrono>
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

namespace {

QString photoTiff16()
{
    return savedPhoto("varnelo_bench_24mp_16.tif", FIT_RGB16, FIF_TIFF, TIFF_NONE);
}

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Floor of the whole road: FreeImage_Load and FreeImage_Save of the same file.
void BM_PresetRoadFloor(benchmark::State &state)
{
    const QByteArray in = QFile::encodeName(photoTiff16());
    const QByteArray out = QFile::encodeName(QDir::temp().filePath(QStringLiteral("varnelo_bench_road_floor.tiff")));
    for (auto _ : state) {
        FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, in.constData(), 0);
        FreeImage_Save(FIF_TIFF, bitmap, out.constData(), TIFF_NONE);
        FreeImage_Unload(bitmap);
    }
    QFile::remove(QString::fromLocal8Bit(out));
}
BENCHMARK(BM_PresetRoadFloor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// A 24-megapixel 16-bit TIFF opened, merged at full size, run through the
// first factory preset at full size and saved as a 16-bit TIFF; each stage's
// time is a counter (milliseconds, averaged over the iterations).
void BM_PresetRoad(benchmark::State &state)
{
    startEngine(0.5f);
    const QString in = photoTiff16();
    const QString out = QDir::temp().filePath(QStringLiteral("varnelo_bench_road.tiff"));
    const QStringList presets = factoryPresets();
    if (presets.isEmpty()) {
        state.SkipWithError("no factory preset");
        return;
    }
    CPostProcessing preset;
    preset.SetSettingsPath(presets.first());
    preset.FromSettings();
    double load = 0, merge = 0, chain = 0, save = 0;
    COptions::getInstance()->m_bPreviewMode = false;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        CExposureSeries series(false);
        QVector<SExposure> entries{SExposure{in, nullptr, -1.0f}};
        series.AddSeries(entries);
        load += elapsedMs(t);
        if (series.GetCount() != 1) {
            state.SkipWithError("nothing loaded");
            break;
        }
        t = std::chrono::steady_clock::now();
        series.HasStateChanged(true);
        series.HDR(false, true);
        merge += elapsedMs(t);
        t = std::chrono::steady_clock::now();
        preset.SetAccordingExposureSeries(&series);
        const QSize size(series.m_iWidth, series.m_iHeight);
        CPostProcessing::InitBuffer(series.m_pusBuffer, size, size, false);
        preset.Process(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()), false);
        chain += elapsedMs(t);
        t = std::chrono::steady_clock::now();
        if (!CResultWriter::SaveImageFile(out, CPostProcessing::GetBuffer(), 100, false, size.width(), size.height(),
                                          in, nullptr))
            state.SkipWithError("save failed");
        save += elapsedMs(t);
    }
    COptions::getInstance()->m_bPreviewMode = true;
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["load_ms"] = load / n;
    state.counters["merge_ms"] = merge / n;
    state.counters["chain_ms"] = chain / n;
    state.counters["save_ms"] = save / n;
    CPostProcessing::DeleteBuffer();
    QFile::remove(out);
}
BENCHMARK(BM_PresetRoad)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

// The series' merge run and the road of a loaded JPEG on a 24-megapixel
// picture. Floors: a copy of the same buffer for the merge (its weight pass
// and fusion bands write the weight map and the result once each), and
// FreeImage_Load of the same JPEG for AddSeries.

#include "bench_support.h"

#include "model/exposureseries.h"
#include "model/options.h"

#include <FreeImage.h>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &mergePhoto()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({7, 0.25f, 0.45f, 0.15f, 0.004f, 0.08f});
    return picture;
}

constexpr size_t kMergeBytes = kPixels * 6;

// Preview mode for the run; on again afterwards (the program's start).
struct PreviewMode
{
    explicit PreviewMode(bool bOn) { COptions::getInstance()->m_bPreviewMode = bOn; }
    ~PreviewMode() { COptions::getInstance()->m_bPreviewMode = true; }
};

// A series of one 24-megapixel master with the engine's preview size.
std::unique_ptr<CExposureSeries> photoSeries()
{
    auto series = std::make_unique<CExposureSeries>(false);
    auto *e = new CExposure();
    e->m_iWidth = kWidth;
    e->m_iHeight = kHeight;
    float fw = 0;
    float fh = 0;
    MP_UI_calcPreviewResolution(&fw, &fh, nullptr, kWidth, kHeight, MP_UI_GetPreviewSize());
    e->m_iPreviewWidth = static_cast<int>(fw);
    e->m_iPreviewHeight = static_cast<int>(fh);
    e->CreateBuffer();
    std::memcpy(e->m_pusBuffer, mergePhoto().data(), kMergeBytes);
    e->m_fAverageLuminance = 0.4f;
    series->AddExposure(e);
    series->UpdateMaster();
    return series;
}

void BM_MergeFloorCopy(benchmark::State &state)
{
    std::vector<uint16_t> copy(kPixels * 3);
    for (auto _ : state) {
        std::memcpy(copy.data(), mergePhoto().data(), kMergeBytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_MergeFloorCopy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The merge with preview mode off: preview pass, then the full-size weight
// pass and 32 fusion bands.
void BM_MergeFullSize(benchmark::State &state)
{
    startEngine(0.5f);
    auto series = photoSeries();
    PreviewMode mode(false);
    series->HDR(true, true); // result buffers made outside the measure
    for (auto _ : state)
        if (!series->HDR(true, true))
            state.SkipWithError("merge failed");
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_MergeFullSize)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

QString photoJpeg()
{
    return savedPhoto("varnelo_bench_24mp.jpg", FIT_BITMAP, FIF_JPEG, JPEG_QUALITYGOOD);
}

void BM_AddSeriesFloorLoad(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(photoJpeg());
    for (auto _ : state) {
        FIBITMAP *bitmap = FreeImage_Load(FIF_JPEG, path.constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_AddSeriesFloorLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The road of an opened picture with the default loading parameters:
// decoder process, conversion and import treatment, master, merge.
void BM_AddSeriesJpeg(benchmark::State &state)
{
    startEngine(0.5f);
    const QString path = photoJpeg();
    for (auto _ : state) {
        CExposureSeries series(false);
        QVector<SExposure> entries{SExposure{path, nullptr, -1.0f}};
        series.AddSeries(entries);
        if (series.GetCount() != 1)
            state.SkipWithError("nothing loaded");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_AddSeriesJpeg)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

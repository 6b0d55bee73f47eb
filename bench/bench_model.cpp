// Picture import on a 24-megapixel JPEG: the loader's decode and the
// conversion, and the preparation with the loading parameters' start state
// and with denoising of "Qualität hoch". The floor is FreeImage_Load of the
// same file with the same flags.

#include "bench_support.h"

#include "model/exposure.h"
#include "model/imageloader.h"
#include "model/importsettings.h"
#include "model/options.h"
#include "model/picturefile.h"

#include <FreeImage.h>
#include <QFile>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace benchsupport;

// A photo-like picture saved once per process as a JPEG in the temporary
// folder.
QString jpegPath()
{
    return savedPhoto("varnelo_bench_24mp.jpg", FIT_BITMAP, FIF_JPEG, JPEG_QUALITYGOOD);
}

void BM_JpegLoadFloor(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(jpegPath());
    for (auto _ : state) {
        FIBITMAP *bitmap = FreeImage_Load(FIF_JPEG, path.constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_JpegLoadFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_JpegLoadAndConvert(benchmark::State &state)
{
    startEngine(0.5f);
    std::vector<uint16_t> buffer(kPixels * 3);
    for (auto _ : state) {
        CImageLoader loader;
        loader.Enqueue(jpegPath(), true);
        loader.Load();
        FIBITMAP *bitmap = loader.m_vecBitmaps.first();
        if (!bitmap || !CExposure::own_FreeImage_ConvertToRGB16(bitmap, buffer.data(), true))
            state.SkipWithError("load failed");
        CPictureFile::Unload(bitmap);
        benchmark::DoNotOptimize(buffer.data());
    }
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_JpegLoadAndConvert)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The start state with the denoise group checked at "Qualität hoch".
class CDenoiseHighSettings : public CDefaultImportSettings
{
public:
    bool IsGroupChecked(EImportGroup group) const override { return group == EImportGroup::DeNoise; }
    int GetDenoiseQualityByCheckdState() const override { return 1; }
};

// Prepare of a decoded copy of the JPEG (the copy is not timed).
void runPrepare(benchmark::State &state, const IImportSettings *settings)
{
    startEngine(0.5f);
    COptions::getInstance()->m_bPreviewMode = true;
    IImportSettings::SetCurrent(settings);
    FIBITMAP *decoded = FreeImage_Load(FIF_JPEG, QFile::encodeName(jpegPath()).constData(), JPEG_ACCURATE);
    for (auto _ : state) {
        state.PauseTiming();
        FIBITMAP *copy = FreeImage_Clone(decoded);
        CExposure *exposure = new CExposure;
        exposure->Load(jpegPath(), copy);
        state.ResumeTiming();
        if (!exposure->Prepare(copy, -1.0f))
            state.SkipWithError("prepare failed");
        state.PauseTiming();
        delete exposure;
        state.ResumeTiming();
    }
    FreeImage_Unload(decoded);
    IImportSettings::SetCurrent(nullptr);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void BM_PrepareDefaultSettings(benchmark::State &state)
{
    runPrepare(state, nullptr);
}
BENCHMARK(BM_PrepareDefaultSettings)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PrepareDenoiseHigh(benchmark::State &state)
{
    static const CDenoiseHighSettings settings;
    runPrepare(state, &settings);
}
BENCHMARK(BM_PrepareDenoiseHigh)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

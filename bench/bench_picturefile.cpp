// Picture files read through the decoder process against FreeImage reading
// them in-process: a 24-megapixel JPEG (accurate, turned by its Exif
// orientation, as the loader reads it) and a 24-megapixel 16-bit TIFF, LZW
// compressed (FreeImage's default) and uncompressed. Both sides identify the
// file first, as the loader does.

#include "bench_support.h"

#include "model/picturefile.h"

#include <FreeImage.h>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace benchsupport;

constexpr int kJpegFlags = JPEG_ACCURATE | JPEG_EXIFROTATE;

QString jpegFile()
{
    return savedPhoto("varnelo_bench_24mp.jpg", FIT_BITMAP, FIF_JPEG, JPEG_QUALITYGOOD);
}

QString tiffFile()
{
    return savedPhoto("varnelo_bench_24mp_16bit.tif", FIT_RGB16, FIF_TIFF, TIFF_DEFAULT);
}

QString plainTiffFile()
{
    return savedPhoto("varnelo_bench_24mp_16bit_plain.tif", FIT_RGB16, FIF_TIFF, TIFF_NONE);
}

void loadInProcess(benchmark::State &state, const QString &file, int flags)
{
    const QByteArray path = QFile::encodeName(file);
    for (auto _ : state) {
        const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.constData(), 0);
        FIBITMAP *bitmap = FreeImage_Load(format, path.constData(), flags);
        if (!bitmap)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void loadFenced(benchmark::State &state, const QString &file, int flags)
{
    for (auto _ : state) {
        const FREE_IMAGE_FORMAT format = CPictureFile::Identify(file);
        FIBITMAP *bitmap = CPictureFile::Decode(file, format, flags);
        if (!bitmap)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void BM_PictureJpegFloor(benchmark::State &state)
{
    loadInProcess(state, jpegFile(), kJpegFlags);
}
BENCHMARK(BM_PictureJpegFloor)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_PictureJpegFenced(benchmark::State &state)
{
    loadFenced(state, jpegFile(), kJpegFlags);
}
BENCHMARK(BM_PictureJpegFenced)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_PictureTiff16Floor(benchmark::State &state)
{
    loadInProcess(state, tiffFile(), 0);
}
BENCHMARK(BM_PictureTiff16Floor)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_PictureTiff16Fenced(benchmark::State &state)
{
    loadFenced(state, tiffFile(), 0);
}
BENCHMARK(BM_PictureTiff16Fenced)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_PictureTiff16PlainFloor(benchmark::State &state)
{
    loadInProcess(state, plainTiffFile(), 0);
}
BENCHMARK(BM_PictureTiff16PlainFloor)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_PictureTiff16PlainFenced(benchmark::State &state)
{
    loadFenced(state, plainTiffFile(), 0);
}
BENCHMARK(BM_PictureTiff16PlainFenced)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

} // namespace

// Picture files read through the decoder process against FreeImage_Load of
// the same file in-process: a 24-megapixel JPEG (accurate, turned by its
// Exif orientation, as the loader reads it) and a 24-megapixel 16-bit TIFF,
// LZW compressed (FreeImage's default) and uncompressed, and a 24-megapixel
// float EXR (FreeImage's default compression). The loader's whole path
// (identify, then decode) is measured beside the decode alone.

#include "bench_support.h"

#include "model/picturefile.h"

#include <FreeImage.h>
#include <QFile>
#include <benchmark/benchmark.h>

#include <string>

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

QString exrFile()
{
    return savedPhoto("varnelo_bench_24mp_float.exr", FIT_RGBF, FIF_EXR, EXR_DEFAULT);
}

using FileMaker = QString (*)();

void BM_PictureFloor(benchmark::State &state, FileMaker file, int flags)
{
    const QByteArray path = QFile::encodeName(file());
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.constData(), 0);
    for (auto _ : state) {
        FIBITMAP *bitmap = FreeImage_Load(format, path.constData(), flags);
        if (!bitmap)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void runFenced(benchmark::State &state, const QString &file, int flags, bool identify)
{
    const FREE_IMAGE_FORMAT known = FreeImage_GetFileType(QFile::encodeName(file).constData(), 0);
    for (auto _ : state) {
        const FREE_IMAGE_FORMAT format = identify ? CPictureFile::Identify(file) : known;
        FIBITMAP *bitmap = CPictureFile::Decode(file, format, flags);
        if (!bitmap)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void BM_PictureFenced(benchmark::State &state, FileMaker file, int flags)
{
    runFenced(state, file(), flags, false);
}

void BM_PictureFencedWithIdentify(benchmark::State &state, FileMaker file, int flags)
{
    runFenced(state, file(), flags, true);
}

// Each file with its floor, its decode through the fence and the loader's
// whole path, side by side in one run.
const bool s_bRegistered = [] {
    const struct
    {
        const char *name;
        FileMaker file;
        int flags;
    } files[] = {{"Jpeg", jpegFile, kJpegFlags}, {"Tiff16", tiffFile, 0}, {"Tiff16Plain", plainTiffFile, 0},
                   {"ExrFloat", exrFile, 0}};
    const struct
    {
        const char *name;
        void (*run)(benchmark::State &, FileMaker, int);
    } kinds[] = {{"BM_PictureFloor/", BM_PictureFloor},
                 {"BM_PictureFenced/", BM_PictureFenced},
                 {"BM_PictureFencedWithIdentify/", BM_PictureFencedWithIdentify}};
    for (const auto &f : files) {
        for (const auto &k : kinds) {
            benchmark::RegisterBenchmark((std::string(k.name) + f.name).c_str(), k.run, f.file, f.flags)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(8)
                ->UseRealTime();
        }
    }
    return true;
}();

} // namespace

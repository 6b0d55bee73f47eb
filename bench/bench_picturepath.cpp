// The whole road of one 24-megapixel picture: opened as the main window opens
// it (the loader's check pass, then the series' load through the decoder
// process, conversion, import treatment and merge, preview mode off), one
// tone mapper and black/white point, local contrast and colour intensity run
// through the execution manager as the chain runs them, and the result saved
// by the result writer with the picture's own metadata (the save command's
// quality). The counters split each run into its parts, in milliseconds;
// the decode, the opening and the save also run alone. Floor: FreeImage_Load
// of the same file plus a copy of the picture.

#include "bench_support.h"

#include "model/exposureseries.h"
#include "model/imageloader.h"
#include "model/options.h"
#include "model/picturefile.h"
#include "model/resultwriter.h"

#include "tests/engine/catalogue_defaults.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;
using Clock = std::chrono::steady_clock;

// The road's own picture files, written once (never over the other
// benchmarks' files): a 16-bit TIFF (LZW), a float EXR and a JPEG.
QString pathPicture(const char *name, FREE_IMAGE_TYPE type, FREE_IMAGE_FORMAT format, int flags)
{
    const QString file = QDir::temp().filePath(QString::fromLatin1(name));
    if (QFileInfo(file).size() > 0)
        return file;
    const std::vector<uint16_t> picture = makePhotoPicture({9, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f});
    FIBITMAP *bitmap = type == FIT_BITMAP ? FreeImage_Allocate(kWidth, kHeight, 24)
                                          : FreeImage_AllocateT(type, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        BYTE *line = FreeImage_GetScanLine(bitmap, kHeight - 1 - y);
        const uint16_t *px = picture.data() + size_t(y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x, px += 3) {
            if (type == FIT_RGBF) {
                // Some light above 1, as a merged HDR picture has.
                reinterpret_cast<FIRGBF *>(line)[x] =
                    FIRGBF{px[0] / 16384.0f, px[1] / 16384.0f, px[2] / 16384.0f};
            } else if (type == FIT_RGB16) {
                reinterpret_cast<FIRGB16 *>(line)[x] = FIRGB16{px[0], px[1], px[2]};
            } else {
                line[x * 3 + FI_RGBA_RED] = BYTE(px[0] >> 8);
                line[x * 3 + FI_RGBA_GREEN] = BYTE(px[1] >> 8);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(px[2] >> 8);
            }
        }
    }
    FreeImage_Save(format, bitmap, QFile::encodeName(file).constData(), flags);
    FreeImage_Unload(bitmap);
    return file;
}

QString tiffPicture()
{
    return pathPicture("varnelo_bench_path_24mp_16bit.tif", FIT_RGB16, FIF_TIFF, TIFF_DEFAULT);
}

QString exrPicture()
{
    return pathPicture("varnelo_bench_path_24mp_float.exr", FIT_RGBF, FIF_EXR, EXR_DEFAULT);
}

QString jpegPicture()
{
    return pathPicture("varnelo_bench_path_24mp.jpg", FIT_BITMAP, FIF_JPEG, JPEG_QUALITYGOOD);
}

using PictureMaker = QString (*)();

// Preview mode off for the run (the result is computed at full size); on
// again afterwards, the program's start.
struct FullSize
{
    FullSize() { COptions::getInstance()->m_bPreviewMode = false; }
    ~FullSize() { COptions::getInstance()->m_bPreviewMode = true; }
};

// Slider rows moved off a neutral default (the manual black and white point
// start at 0 and 1, which the chain skips).
struct SOperator
{
    const char *m_pKernel;
    float m_fRow0;
    float m_fRow1;
};

constexpr SOperator kOperators[] = {
    {"MP_calcPixelTMmeanlin", -1.0f, -1.0f},
    {"MP_calcPixelmanualbwpoint", 0.04f, 0.93f},
    {"MP_calcPixelLocalContrast", -1.0f, -1.0f},
    {"MP_calcPixelColorIntensity", -1.0f, -1.0f},
};

MP_Params operatorRecord(const SOperator &op)
{
    MP_Params params = chainRecord();
    enginetest::fillCatalogueDefaults(op.m_pKernel, &params);
    if (op.m_fRow0 >= 0.0f)
        params.p[0][0] = op.m_fRow0;
    if (op.m_fRow1 >= 0.0f)
        params.p[1][0] = op.m_fRow1;
    return params;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The loader's check pass (the format), then the series' load.
bool openPicture(CExposureSeries &series, const QString &file)
{
    {
        CImageLoader check;
        check.Enqueue(file, false);
        check.Load();
        if (check.m_vecBitmaps.value(0) != CImageLoader::CHECK_MARKER)
            return false;
    }
    QVector<SExposure> entries{SExposure{file, nullptr, -1.0f}};
    series.AddSeries(entries);
    return series.GetCount() == 1 && series.CurrentBuffer() && series.CurrentWidth() == kWidth
           && series.CurrentHeight() == kHeight;
}

void BM_PicturePath(benchmark::State &state, PictureMaker picture, const char *target)
{
    startEngine(0.5f);
    const FullSize fullSize;
    const QString file = picture();
    const QString result = QDir::temp().filePath(QString::fromLatin1(target));
    std::vector<MP_Params> records;
    for (const SOperator &op : kOperators)
        records.push_back(operatorRecord(op));
    std::vector<uint16_t> output(kPixels * 3);
    double loadMs = 0.0, handMs = 0.0, operatorMs = 0.0, saveMs = 0.0;
    for (auto _ : state) {
        auto t = Clock::now();
        CExposureSeries series(false);
        if (!openPicture(series, file)) {
            state.SkipWithError("not loaded");
            break;
        }
        loadMs += msSince(t);
        // The chain's output picture starts as a copy of the merged result.
        t = Clock::now();
        std::memcpy(output.data(), series.CurrentBuffer(), output.size() * sizeof(uint16_t));
        handMs += msSince(t);
        t = Clock::now();
        for (const MP_Params &record : records) {
            MP_Params params = record;
            const char *kernel = kOperators[&record - records.data()].m_pKernel;
            if (OpenCLManager::getInstance()->executeKernel(kernel, kWidth, kHeight, output.data(), output.data(), 6,
                                                            6, &params, -1, 0.0f, 1.0f, true, true)
                != 0)
                state.SkipWithError(kernel);
        }
        operatorMs += msSince(t);
        t = Clock::now();
        if (!CResultWriter::SaveImageFile(result, output.data(), 100, false, kWidth, kHeight, file, nullptr))
            state.SkipWithError("not saved");
        saveMs += msSince(t);
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["load ms"] = loadMs / n;
    state.counters["hand ms"] = handMs / n;
    state.counters["ops ms"] = operatorMs / n;
    state.counters["save ms"] = saveMs / n;
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    QFile::remove(result);
}

// The road's parts alone: the decode through the decoder process (its
// bitmap handed over), the whole opening as above, and the save with the
// file's metadata.
void BM_PictureDecode(benchmark::State &state, PictureMaker picture)
{
    const QString file = picture();
    const FREE_IMAGE_FORMAT format = CPictureFile::Identify(file);
    for (auto _ : state) {
        FIBITMAP *bitmap = CPictureFile::Decode(file, format, format == FIF_JPEG ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0);
        if (!bitmap)
            state.SkipWithError("not decoded");
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void BM_PictureOpen(benchmark::State &state, PictureMaker picture)
{
    startEngine(0.5f);
    const FullSize fullSize;
    const QString file = picture();
    for (auto _ : state) {
        CExposureSeries series(false);
        if (!openPicture(series, file))
            state.SkipWithError("not loaded");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void BM_PictureSave(benchmark::State &state, PictureMaker picture, const char *target)
{
    startEngine(0.5f);
    const QString file = picture();
    const QString result = QDir::temp().filePath(QString::fromLatin1(target));
    std::vector<uint16_t> output = makePhotoPicture({3, 0.2f, 0.5f, 0.2f, 0.002f, 0.1f});
    for (auto _ : state) {
        if (!CResultWriter::SaveImageFile(result, output.data(), 100, false, kWidth, kHeight, file, nullptr))
            state.SkipWithError("not saved");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    QFile::remove(result);
}

// FreeImage reading the file in-process and a copy of the picture: what no
// road can go below.
void BM_PicturePathFloor(benchmark::State &state, PictureMaker picture)
{
    const QByteArray path = QFile::encodeName(picture());
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.constData(), 0);
    std::vector<uint16_t> copy(kPixels * 3);
    std::vector<uint16_t> source(kPixels * 3, 1);
    for (auto _ : state) {
        FIBITMAP *bitmap = FreeImage_Load(format, path.constData(), 0);
        if (!bitmap)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
        std::memcpy(copy.data(), source.data(), copy.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

const bool s_bRegistered = [] {
    const struct
    {
        const char *name;
        PictureMaker picture;
        const char *target;
    } roads[] = {
        {"Tiff16ToTiff16", tiffPicture, "varnelo_bench_path_result.tiff"},
        {"ExrToTiff16", exrPicture, "varnelo_bench_path_result_exr.tiff"},
        {"JpegToJpeg", jpegPicture, "varnelo_bench_path_result.jpg"},
    };
    for (const auto &road : roads) {
        benchmark::RegisterBenchmark((std::string("BM_PicturePathFloor/") + road.name).c_str(), BM_PicturePathFloor,
                                     road.picture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_PicturePath/") + road.name).c_str(), BM_PicturePath,
                                     road.picture, road.target)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_PictureDecode/") + road.name).c_str(), BM_PictureDecode,
                                     road.picture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_PictureOpen/") + road.name).c_str(), BM_PictureOpen,
                                     road.picture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_PictureSave/") + road.name).c_str(), BM_PictureSave,
                                     road.picture, road.target)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

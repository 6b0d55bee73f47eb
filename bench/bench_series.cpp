// The series' data files, its project save and load, and the in-place
// rotation on a 24-megapixel picture.
// Floors: writing and reading the same bytes with a plain QFile, and
// FreeImage_Save / FreeImage_Load of the same picture as a 48-bit TIFF; for
// the rotation, a copy of the same buffer (into a kept and into a fresh block).

#include "bench_support.h"

#include "model/alignmentthreads.h"
#include "model/documenthooks.h"
#include "model/exposure.h"
#include "model/exposureseries.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &photo()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({11, 0.2f, 0.5f, 0.15f, 0.004f, 0.08f});
    return picture;
}

const char *photoBytes()
{
    return reinterpret_cast<const char *>(photo().data());
}

constexpr qsizetype kBytes = static_cast<qsizetype>(kPixels * 6);

QString benchFile(const char *name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

// Compression on or off for the run; the start value afterwards.
struct CompressionMode
{
    explicit CompressionMode(int mode) { MP_UI_SetBufferCompressionMode(mode); }
    ~CompressionMode() { MP_UI_SetBufferCompressionMode(1); }
};

void BM_DataFileWriteFloor(benchmark::State &state)
{
    const QString path = benchFile("varnelo_bench_floor.dat");
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(file.write(photoBytes(), kBytes));
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DataFileWriteFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Arg 0 raw, 1 compressed at the start level.
void BM_DataFileSave(benchmark::State &state)
{
    CompressionMode mode(static_cast<int>(state.range(0)));
    const QString path = benchFile("varnelo_bench_cmap.dat");
    for (auto _ : state)
        if (CExposureSeries::SaveDataBuffer(photoBytes(), kBytes, path))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DataFileSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DataFileReadFloor(benchmark::State &state)
{
    const QString path = benchFile("varnelo_bench_floor.dat");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(photoBytes(), kBytes);
    }
    std::vector<uint16_t> back(kPixels * 3);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.read(reinterpret_cast<char *>(back.data()), kBytes));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DataFileReadFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DataFileLoad(benchmark::State &state)
{
    CompressionMode mode(static_cast<int>(state.range(0)));
    const QString path = benchFile("varnelo_bench_cmap.dat");
    CExposureSeries::SaveDataBuffer(photoBytes(), kBytes, path);
    std::vector<uint16_t> back(kPixels * 3);
    for (auto _ : state)
        if (!CExposureSeries::LoadDataBuffer(reinterpret_cast<char *>(back.data()), kBytes, path))
            state.SkipWithError("load failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DataFileLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same picture as a 48-bit TIFF through FreeImage.
FIBITMAP *photoBitmap()
{
    FIBITMAP *bitmap = FreeImage_AllocateT(FIT_RGB16, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap, kHeight - 1 - y), photo().data() + size_t(y) * kWidth * 3,
                    size_t(kWidth) * 6);
    return bitmap;
}

void BM_TiffSaveFloor(benchmark::State &state)
{
    FIBITMAP *bitmap = photoBitmap();
    const QByteArray path = QFile::encodeName(benchFile("varnelo_bench_floor.tif"));
    for (auto _ : state)
        benchmark::DoNotOptimize(FreeImage_Save(FIF_TIFF, bitmap, path.constData(), TIFF_DEFAULT));
    FreeImage_Unload(bitmap);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_TiffSaveFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_TiffLoadFloor(benchmark::State &state)
{
    FIBITMAP *bitmap = photoBitmap();
    const QByteArray path = QFile::encodeName(benchFile("varnelo_bench_floor.tif"));
    FreeImage_Save(FIF_TIFF, bitmap, path.constData(), TIFF_DEFAULT);
    FreeImage_Unload(bitmap);
    for (auto _ : state) {
        FIBITMAP *loaded = FreeImage_Load(FIF_TIFF, path.constData(), 0);
        benchmark::DoNotOptimize(loaded);
        FreeImage_Unload(loaded);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_TiffLoadFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A 24-megapixel picture with its manual maps and a 1-megapixel preview.
std::unique_ptr<CExposure> photoExposure()
{
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = kWidth;
    e->m_iHeight = kHeight;
    e->m_iPreviewWidth = 1224;
    e->m_iPreviewHeight = 816;
    e->CreateBuffer();
    std::memcpy(e->m_pusBuffer, photo().data(), size_t(kBytes));
    return e;
}

// The saving job of a project: copy, block transform (save mode 8),
// compression, the weight map.
void BM_SaveDataJob(benchmark::State &state)
{
    startEngine(0.5f);
    auto e = photoExposure();
    for (auto _ : state) {
        CAlignmentScheduler scheduler(1);
        CAlignmentThread *job = scheduler.Enqueue(eAT_SAVE_DATA);
        job->m_pExposure = e.get();
        job->m_strPictureFile = benchFile("varnelo_bench_cmap.dat");
        job->m_strWeightMapFile = benchFile("varnelo_bench_mwmap.dat");
        scheduler.Process();
        if (job->m_iResult != 0)
            state.SkipWithError("save job failed");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_SaveDataJob)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The picture as the one exposure of a series, its master.
std::unique_ptr<CExposureSeries> photoSeries()
{
    auto series = std::make_unique<CExposureSeries>(false);
    CExposure *e = photoExposure().release();
    e->m_bMaster = true;
    series->AddExposure(e);
    series->m_pMaster = e;
    return series;
}

QString projectFolder()
{
    const QString folder = benchFile("varnelo_bench_project");
    QDir().mkpath(folder);
    return folder;
}

// The series' part of a project save: keys, then the data-file job (save
// mode 8, compressed). Floor: BM_TiffSaveFloor.
void BM_ProjectSave(benchmark::State &state)
{
    startEngine(0.5f);
    auto series = photoSeries();
    const QString folder = projectFolder();
    for (auto _ : state) {
        QSettings settings(folder + ".ini", QSettings::IniFormat);
        series->SaveProject(settings, folder);
    }
    if (!QFile::exists(folder + "/CMap0000.dat"))
        state.SkipWithError("no picture file written");
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Opening that project into a new series: buffers, the data-file job, the
// preview rebuild. Floor: BM_TiffLoadFloor.
void BM_ProjectLoad(benchmark::State &state)
{
    startEngine(0.5f);
    const QString folder = projectFolder();
    {
        auto series = photoSeries();
        QSettings settings(folder + ".ini", QSettings::IniFormat);
        series->SaveProject(settings, folder);
    }
    for (auto _ : state) {
        CExposureSeries series(false);
        QSettings settings(folder + ".ini", QSettings::IniFormat);
        series.LoadProject(settings, folder);
        if (series.GetCount() != 1)
            state.SkipWithError("project not loaded");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Arg 0: into a buffer kept across iterations; 1: into a fresh block each
// time, as the geometry's temporary copy is.
void BM_RotateFloorCopy(benchmark::State &state)
{
    std::vector<uint16_t> kept(kPixels * 3);
    for (auto _ : state) {
        uint16_t *copy = state.range(0) ? static_cast<uint16_t *>(std::malloc(size_t(kBytes))) : kept.data();
        std::memcpy(copy, photo().data(), size_t(kBytes));
        benchmark::DoNotOptimize(copy);
        if (state.range(0))
            std::free(copy);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_RotateFloorCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Both sizes, pictures and manual maps.
void BM_RotateRight(benchmark::State &state)
{
    auto e = photoExposure();
    for (auto _ : state)
        e->RotateRight();
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_RotateRight)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

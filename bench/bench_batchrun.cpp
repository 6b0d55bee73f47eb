// The batch window's road, beside the bare road of one picture in the same
// run (alternating, so the machine's load falls on both alike):
// - the batch run per series (ten 24-megapixel JPEGs, each loaded at full
//   size, merged, post-processed with the first factory preset and saved as
//   the run does it: newest first, free name, messages and estimate) against
//   load, merge, preset and save of one of those pictures by hand;
// - the folder scan and load per file (listing, the load thread decoding
//   through the picture decoder in JPEG's fast mode, the picture converted to
//   its preview) against FreeImage_Load with JPEG_FAST in this process.

#include "bench_support.h"

#include "gui/windows/hdrbatchloadthread.h"
#include "model/batchrun.h"
#include "model/batchscan.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/resultwriter.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace benchsupport;
using Clock = std::chrono::steady_clock;

constexpr int kBatchPictures = 10;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ten different 24-megapixel JPEGs in a folder of their own, written once.
QString batchFolder()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("varnelo_bench_batch"));
    QDir().mkpath(folder);
    for (int i = 0; i < kBatchPictures; ++i) {
        const QString file = folder + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        if (QFileInfo(file).size() > 0)
            continue;
        FIBITMAP *bitmap = makePhotoBitmap({uint32_t(11 + i), 0.15f + 0.02f * i, 0.6f, 0.2f, 0.003f, 0.1f}, FIT_BITMAP);
        FreeImage_Save(FIF_JPEG, bitmap, QFile::encodeName(file).constData(), JPEG_QUALITYGOOD);
        FreeImage_Unload(bitmap);
    }
    return folder;
}

std::unique_ptr<CPostProcessing> firstPreset()
{
    auto chain = std::make_unique<CPostProcessing>();
    const QDir settings(PL_ContentsFolder() + QStringLiteral("/settings"));
    const QStringList presets = settings.entryList({QStringLiteral("varnelopp_v2_*.ini")}, QDir::Files, QDir::Name);
    if (!presets.isEmpty()) {
        chain->SetSettingsPath(settings.filePath(presets.first()));
        chain->FromSettings();
    }
    return chain;
}

// Full size while measured; the program's preview mode afterwards.
struct FullSize
{
    FullSize() { COptions::getInstance()->m_bPreviewMode = false; }
    ~FullSize() { COptions::getInstance()->m_bPreviewMode = true; }
};

// One picture's result as a series widget computes it in the run: a private
// series rebuilt from the file at full size, merged, the preset on it.
uint16_t *computeResult(std::unique_ptr<CExposureSeries> &series, CPostProcessing &chain, const QString &file,
                        int &width, int &height)
{
    chain.SetAccordingExposureSeries(nullptr);
    series = std::make_unique<CExposureSeries>(false);
    QVector<SExposure> entries{SExposure{file, nullptr, -1.0f}};
    series->AddSeries(entries);
    if (series->GetCount() == 0)
        return nullptr;
    width = series->m_iWidth;
    height = series->m_iHeight;
    const QSize size(width, height);
    chain.SetAccordingExposureSeries(series.get());
    CPostProcessing::InitBuffer(series->m_pusBuffer, size, size, false);
    chain.Process(unsigned(width), unsigned(height), false);
    return CPostProcessing::GetBuffer();
}

class CBenchSeries : public IBatchRunSeries
{
public:
    CBenchSeries(const QStringList &files, CPostProcessing &chain) : m_Files(files), m_Chain(chain) {}
    int SeriesCount() const override { return int(m_Files.size()); }
    bool IsChecked(int) const override { return true; }
    QString Title(int i) const override { return QFileInfo(m_Files[i]).completeBaseName() + QStringLiteral("_JPG"); }
    uint16_t *CalculateResult(int i, int &width, int &height, QString &master) override
    {
        master = m_Files[i];
        return computeResult(m_pSeries, m_Chain, m_Files[i], width, height);
    }
    void SeriesHandled(int) override { m_pSeries.reset(); }

private:
    QStringList m_Files;
    CPostProcessing &m_Chain;
    std::unique_ptr<CExposureSeries> m_pSeries;
};

void BM_BatchRunPerSeries(benchmark::State &state)
{
    startEngine(0.5f);
    const QStringList files = CBatchScan::Scan(batchFolder(), false);
    const std::unique_ptr<CPostProcessing> chain = firstPreset();
    if (files.size() != kBatchPictures || chain->m_vecOperators.isEmpty()) {
        state.SkipWithError("no pictures or no preset");
        return;
    }
    PL_SetLogSink([](const std::string &) {});
    const FullSize fullSize;
    double runMs = 0.0, floorMs = 0.0;
    for (auto _ : state) {
        QTemporaryDir target;
        CBenchSeries series(files, *chain);
        std::atomic<bool> cancel{false};
        auto t = Clock::now();
        CBatchRun::Run(series, target.path(), QStringLiteral(".jpg"), cancel);
        runMs += msSince(t) / kBatchPictures;
        // The same work for one picture by hand.
        t = Clock::now();
        std::unique_ptr<CExposureSeries> single;
        int width = 0, height = 0;
        uint16_t *result = computeResult(single, *chain, files.first(), width, height);
        if (!result || !CResultWriter::SaveImageFile(target.path() + QStringLiteral("/hand.jpg"), result, 100, false,
                                                     width, height, files.first(), nullptr))
            state.SkipWithError("not saved");
        floorMs += msSince(t);
        chain->SetAccordingExposureSeries(nullptr);
        COptions::getInstance()->m_bPreviewMode = false;
    }
    PL_SetLogSink(nullptr);
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["run ms/series"] = runMs / n;
    state.counters["floor ms"] = floorMs / n;
    state.counters["x floor"] = floorMs > 0.0 ? runMs / floorMs : 0.0;
    CPostProcessing::DeleteBuffer();
}
BENCHMARK(BM_BatchRunPerSeries)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_BatchScanAndLoadPerFile(benchmark::State &state)
{
    startEngine(0.5f);
    const QString folder = batchFolder();
    COptions::getInstance()->m_bPreviewMode = true;
    double scanMs = 0.0, floorMs = 0.0, decodeMs = 0.0, prepareMs = 0.0;
    PL_SetLogSink([](const std::string &) {});
    for (auto _ : state) {
        // As the window does it: list, then one load thread at a time, each
        // picture converted to its preview.
        auto t = Clock::now();
        const QStringList files = CBatchScan::Scan(folder, false);
        for (const QString &file : files) {
            auto step = Clock::now();
            HDRBatchLoadThread thread(file);
            thread.start(QThread::LowestPriority);
            thread.WaitForEnd();
            decodeMs += msSince(step) / double(files.size());
            step = Clock::now();
            CExposureBatch picture;
            if (!thread.m_pBitmap || !picture.Load(file, thread.m_pBitmap)
                || !picture.Prepare(thread.m_pBitmap, thread.m_fPreviewLuminance))
                state.SkipWithError("not loaded");
            prepareMs += msSince(step) / double(files.size());
        }
        scanMs += msSince(t) / double(files.size());
        t = Clock::now();
        for (const QString &file : files) {
            FIBITMAP *bitmap = FreeImage_Load(FIF_JPEG, QFile::encodeName(file).constData(), JPEG_FAST);
            benchmark::DoNotOptimize(bitmap);
            FreeImage_Unload(bitmap);
        }
        floorMs += msSince(t) / double(files.size());
    }
    PL_SetLogSink(nullptr);
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["scan+load ms/file"] = scanMs / n;
    state.counters["FreeImage_Load ms/file"] = floorMs / n;
    state.counters["decode ms/file"] = decodeMs / n;
    state.counters["preview ms/file"] = prepareMs / n;
    state.counters["x floor"] = floorMs > 0.0 ? scanMs / floorMs : 0.0;
}
BENCHMARK(BM_BatchScanAndLoadPerFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

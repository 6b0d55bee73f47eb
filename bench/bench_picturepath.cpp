// The whole road of one 24-megapixel picture as the program goes it, in one
// process: opened as the main window opens it (the loader's check pass, then
// the series' load through the decoder process, conversion, preparation and
// merge, preview mode off), the chain's output picture made by
// CPostProcessing::InitBuffer, the chain run by CPostProcessing::Process at
// the engine's start values (3-D rounds and gradation passes included) and
// the result saved by the result writer with the picture's own metadata.
// Two chains: the first factory preset, and a tone-mapping chain of the
// catalogue (tone mapper, black/white point, local contrast, colour
// intensity). The counters split each run into its parts, in milliseconds:
// open (merge inside it), the first copy beside a parallel copy of the same
// buffer, the chain and each kernel in it (from the execution manager's
// timing lines), the save; for the open, the copy, the chain and the save
// also the CPU time of all threads (the ended decoder processes' included)
// and the minor page faults, which compare on a loaded machine too. The
// decode, the opening and the save also run alone, beside their floors
// (libtiff decoding a TIFF alone; FreeImage loading the file and saving it
// in the result's format), and every factory preset's chain and the
// tone-mapping chain in preview mode on the preview of a 24-megapixel picture
// (what a slider move or a tile click costs), with the CPU time and minor page
// faults of its copy and of its chain, the first run after the opening apart
// from the later ones.

#include "bench_support.h"

#include "engine/kernels/neighbourhood.h"

#include "model/exposureseries.h"
#include "model/imageloader.h"
#include "model/options.h"
#include "model/picturefile.h"
#include "model/postprocessing.h"
#include "model/resultwriter.h"
#include "platform/log.h"
#include "platform/paths.h"

#include "tests/engine/catalogue_defaults.h"

#include <FreeImage.h>
#include <tiffio.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace benchsupport;
using Clock = std::chrono::steady_clock;

// The road's own picture files, written once (never over the other
// benchmarks' files): a 16-bit TIFF (LZW), an uncompressed one, a float EXR
// and a JPEG.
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

QString plainTiffPicture()
{
    return pathPicture("varnelo_bench_path_24mp_16bit_none.tif", FIT_RGB16, FIF_TIFF, TIFF_NONE);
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

// ---- Chains -----------------------------------------------------------------

QStringList factoryPresets()
{
    const QDir folder(PL_ContentsFolder() + QStringLiteral("/settings"));
    QStringList paths;
    for (const QString &name : folder.entryList({QStringLiteral("varnelopp_v2_*.ini")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

// The catalogue entry's switches of an operator, as the dock takes them over.
void readCatalogueSwitches(const char *kernel, SOperator *op)
{
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("operator"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value(QLatin1String("kernel")) != QLatin1String(kernel))
            continue;
        op->m_iPrecalcSmooth = a.value(QLatin1String("precalcSmooth")).toInt();
        op->m_bReadBWPoint = a.value(QLatin1String("readBWpoint")) == QLatin1String("1");
        op->m_bCalcBW = a.value(QLatin1String("calcBW")) == QLatin1String("1");
        op->m_bCalcGradation = a.value(QLatin1String("calcGradation")) == QLatin1String("1");
        return;
    }
}

// An operator as the dock makes it from the catalogue, two sliders moved
// (below 0: the default kept).
SOperator catalogueOperator(const char *kernel, float row0, float row1)
{
    SOperator op;
    op.SetKernel(QString::fromLatin1(kernel));
    op.m_strName = QString::fromLatin1(kernel);
    readCatalogueSwitches(kernel, &op);
    const enginetest::CatalogueDefaults *defaults = enginetest::catalogueDefaults(kernel);
    for (int j = 0; defaults && j < MP_MAX_PARAMETER && defaults->m_Kinds[size_t(j)] != enginetest::CatalogueRow::None;
         ++j) {
        SParameter parameter;
        std::memcpy(parameter.m_pfValues, defaults->m_Rows[size_t(j)].data(), sizeof parameter.m_pfValues);
        op.m_vecParameters.push_back(parameter);
    }
    if (row0 >= 0.0f && !op.m_vecParameters.isEmpty())
        op.m_vecParameters[0].m_pfValues[0] = row0;
    if (row1 >= 0.0f && op.m_vecParameters.size() > 1)
        op.m_vecParameters[1].m_pfValues[0] = row1;
    return op;
}

using ChainMaker = std::unique_ptr<CPostProcessing> (*)();

std::unique_ptr<CPostProcessing> firstFactoryPreset()
{
    auto chain = std::make_unique<CPostProcessing>();
    const QStringList presets = factoryPresets();
    if (!presets.isEmpty()) {
        chain->SetSettingsPath(presets.first());
        chain->FromSettings();
    }
    return chain;
}

// One tone mapper, black/white point, local contrast and colour intensity
// (the manual black and white point start at 0 and 1, which the chain skips).
std::unique_ptr<CPostProcessing> toneMappingChain()
{
    auto chain = std::make_unique<CPostProcessing>();
    chain->m_vecOperators = {catalogueOperator("MP_calcPixelTMmeanlin", -1.0f, -1.0f),
                             catalogueOperator("MP_calcPixelmanualbwpoint", 0.04f, 0.93f),
                             catalogueOperator("MP_calcPixelLocalContrast", -1.0f, -1.0f),
                             catalogueOperator("MP_calcPixelColorIntensity", -1.0f, -1.0f)};
    return chain;
}

// ---- Timing lines -----------------------------------------------------------

// The engine's start values of what the benchmarks' start changes, with the
// diagnostic lines caught instead of printed: the execution manager's line
// after every kernel ("<ms> ms <kernel>/<mode>/...") and the merge's total.
class CTimingLines
{
public:
    CTimingLines()
    {
        MP_UI_SetCalculationQuality(0.5f);
        MP_UI_SetShowExexcuteKernelOutput(1);
        PL_SetLogSink([this](const std::string &line) { Take(line); });
    }
    ~CTimingLines()
    {
        PL_SetLogSink(nullptr);
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    CTimingLines(const CTimingLines &) = delete;
    CTimingLines &operator=(const CTimingLines &) = delete;

    std::map<std::string, double> m_Kernels;
    double m_dMergeMs = 0.0;

private:
    void Take(const std::string &line)
    {
        char *end = nullptr;
        const double ms = std::strtod(line.c_str(), &end);
        if (end == line.c_str() || std::strncmp(end, " ms ", 4) != 0)
            return;
        const std::string what(end + 4);
        if (what.rfind("HDR calculation time", 0) == 0)
            m_dMergeMs += ms;
        else if (what.rfind("MP_calcPixel", 0) == 0)
            m_Kernels[what.substr(12, what.find('/') - 12)] += ms;
    }
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A copy of bytes in as many bands as the engine has threads: the floor of
// the chain's first copy.
void parallelCopy(uint16_t *target, const uint16_t *source, size_t values)
{
    const unsigned threads = std::max(1, MP_UI_GetIdealThreadCount());
    std::vector<std::thread> bands;
    const size_t step = (values + threads - 1) / threads;
    for (unsigned i = 0; i < threads; ++i) {
        const size_t first = std::min(values, step * i);
        const size_t count = std::min(values, first + step) - first;
        bands.emplace_back([=] { std::memcpy(target + first, source + first, count * sizeof(uint16_t)); });
    }
    for (std::thread &band : bands)
        band.join();
}

// The loader's check pass (the file read in full, kept for the load), then
// the series' load, as the main window opens a file.
bool openPicture(CExposureSeries &series, const QString &file)
{
    const CCheckedOpenings checkedOpenings;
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

// Resident memory of the process by stage, in bytes per pixel above what
// the process held before the first picture (the engine, the floor's copy):
// the peak within each stage over the rounds (the high-water mark is set back
// at its start through clear_refs), what stays resident at its end, and the
// first round's peak apart. Blocks the platform pool keeps for the next
// picture count from the second round on: they stay resident.
class CStageMemory
{
public:
    CStageMemory() : m_iBase(Read("VmRSS:")) {}
    void Start() { ResetPeak(); }
    // Takes stage's peak since Start (or the last End) and what is resident now.
    void End(const std::string &stage)
    {
        const int64_t peak = Read("VmHWM:");
        const int64_t now = Read("VmRSS:");
        // The first picture meets no blocks kept from an earlier one.
        if (m_Peaks.count(stage) == 0)
            m_iFirstPeak = std::max(m_iFirstPeak, peak - m_iBase);
        m_Peaks[stage] = std::max(m_Peaks[stage], peak - m_iBase);
        m_Resident[stage] = now - m_iBase;
        ResetPeak();
    }
    void Report(benchmark::State &state) const
    {
        int64_t peak = 0;
        for (const auto &stage : m_Peaks) {
            state.counters[stage.first + " peak B/px"] = double(stage.second) / double(kPixels);
            state.counters[stage.first + " end B/px"] = double(m_Resident.at(stage.first)) / double(kPixels);
            peak = std::max(peak, stage.second);
        }
        state.counters["path peak B/px"] = double(peak) / double(kPixels);
        state.counters["first path peak B/px"] = double(m_iFirstPeak) / double(kPixels);
        state.counters["base MB"] = double(m_iBase) / 1048576.0;
    }

private:
    // A field of /proc/self/status in bytes (0 where there is none).
    static int64_t Read(const char *field)
    {
        FILE *file = std::fopen("/proc/self/status", "r");
        if (!file)
            return 0;
        char line[256];
        long long kilobytes = 0;
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, file)) {
            if (std::strncmp(line, field, length) == 0) {
                kilobytes = std::atoll(line + length);
                break;
            }
        }
        std::fclose(file);
        return int64_t(kilobytes) * 1024;
    }
    static void ResetPeak()
    {
        if (FILE *file = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", file);
            std::fclose(file);
        }
    }

    int64_t m_iBase;
    int64_t m_iFirstPeak = 0;
    std::map<std::string, int64_t> m_Peaks;
    std::map<std::string, int64_t> m_Resident;
};

void BM_PicturePath(benchmark::State &state, PictureMaker picture, ChainMaker makeChain, const char *target)
{
    startEngine(0.5f);
    const FullSize fullSize;
    const QString file = picture();
    const QString result = QDir::temp().filePath(QString::fromLatin1(target));
    const std::unique_ptr<CPostProcessing> chain = makeChain();
    if (chain->m_vecOperators.isEmpty()) {
        state.SkipWithError("no chain");
        return;
    }
    std::vector<uint16_t> floorCopy(kPixels * 3, 1);
    double openMs = 0.0, copyMs = 0.0, floorMs = 0.0, chainMs = 0.0, saveMs = 0.0, mergeMs = 0.0;
    std::map<std::string, double> kernelMs;
    StageUsage usage;
    CStageMemory memory;
    for (auto _ : state) {
        CTimingLines lines;
        auto t = Clock::now();
        usage.Start();
        memory.Start();
        CExposureSeries series(false);
        if (!openPicture(series, file)) {
            state.SkipWithError("not loaded");
            break;
        }
        openMs += msSince(t);
        usage.End("open");
        memory.End("open");
        mergeMs += lines.m_dMergeMs;
        lines.m_Kernels.clear();
        const QSize size(series.m_iWidth, series.m_iHeight);
        t = Clock::now();
        parallelCopy(floorCopy.data(), series.m_pusBuffer, floorCopy.size());
        floorMs += msSince(t);
        t = Clock::now();
        usage.Start();
        memory.Start();
        chain->SetAccordingExposureSeries(&series);
        CPostProcessing::InitBuffer(series.m_pusBuffer, size, size, false);
        copyMs += msSince(t);
        usage.End("copy");
        memory.End("copy");
        t = Clock::now();
        chain->Process(unsigned(size.width()), unsigned(size.height()), false);
        chainMs += msSince(t);
        usage.End("chain");
        memory.End("chain");
        for (const auto &kernel : lines.m_Kernels)
            kernelMs[kernel.first] += kernel.second;
        t = Clock::now();
        usage.Start();
        memory.Start();
        if (!CResultWriter::SaveImageFile(result, CPostProcessing::GetBuffer(), 100, false, size.width(),
                                          size.height(), file, nullptr))
            state.SkipWithError("not saved");
        saveMs += msSince(t);
        usage.End("save");
        memory.End("save");
        chain->SetAccordingExposureSeries(nullptr);
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["open ms"] = openMs / n;
    state.counters["merge ms"] = mergeMs / n;
    state.counters["copy ms"] = copyMs / n;
    state.counters["par copy ms"] = floorMs / n;
    state.counters["chain ms"] = chainMs / n;
    for (const auto &kernel : kernelMs)
        state.counters["k " + kernel.first] = kernel.second / n;
    state.counters["save ms"] = saveMs / n;
    usage.Report(state);
    memory.Report(state);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    CPostProcessing::DeleteBuffer();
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

// libtiff decoding the file alone, strip after strip on one thread into a
// block kept across the rounds: the floor of the opening of a TIFF.
void BM_PictureOpenFloor(benchmark::State &state, PictureMaker picture)
{
    const QByteArray path = QFile::encodeName(picture());
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        TIFF *tiff = TIFFOpen(path.constData(), "r");
        if (!tiff) {
            state.SkipWithError("not a TIFF");
            break;
        }
        const tmsize_t stripBytes = TIFFStripSize(tiff);
        const uint32_t strips = TIFFNumberOfStrips(tiff);
        pixels.resize(size_t(stripBytes) * strips);
        for (uint32_t s = 0; s < strips; ++s) {
            if (TIFFReadEncodedStrip(tiff, s, pixels.data() + size_t(s) * size_t(stripBytes), stripBytes) < 0)
                state.SkipWithError("strip not decoded");
        }
        TIFFClose(tiff);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

// FreeImage loading the file and saving the bitmap in the result's format
// (JPEG at the writer's quality), in this process: the floor of the whole
// road.
void BM_PicturePathFreeImage(benchmark::State &state, PictureMaker picture, const char *target)
{
    const QByteArray path = QFile::encodeName(picture());
    const QByteArray result = QFile::encodeName(QDir::temp().filePath(QString::fromLatin1(target)));
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.constData(), 0);
    const FREE_IMAGE_FORMAT targetFormat = FreeImage_GetFIFFromFilename(result.constData());
    for (auto _ : state) {
        FIBITMAP *bitmap = FreeImage_Load(format, path.constData(), format == FIF_JPEG ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0);
        if (!bitmap || !FreeImage_Save(targetFormat, bitmap, result.constData(),
                                       targetFormat == FIF_JPEG ? JPEG_QUALITYSUPERB : 0))
            state.SkipWithError("not loaded or saved");
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    QFile::remove(QFile::decodeName(result));
}

// ---- Preview mode -------------------------------------------------------------

// The 24-megapixel TIFF opened in preview mode, as the program opens it;
// null when it did not load.
std::unique_ptr<CExposureSeries> openPreviewSeries()
{
    startEngine(0.5f);
    auto series = std::make_unique<CExposureSeries>(false);
    COptions::getInstance()->m_bPreviewMode = true;
    QVector<SExposure> entries{SExposure{tiffPicture(), nullptr, -1.0f}};
    series->AddSeries(entries);
    if (series->GetCount() != 1 || !series->m_pusPreviewBuffer || series->m_iWidth != kWidth)
        series.reset();
    return series;
}

// The chain of a row of BM_PreviewChain: the factory presets in their
// order, then the tone-mapping chain; null past the last.
std::unique_ptr<CPostProcessing> previewRowChain(int row)
{
    const QStringList presets = factoryPresets();
    if (row < presets.size()) {
        auto chain = std::make_unique<CPostProcessing>();
        chain->SetSettingsPath(presets[row]);
        chain->FromSettings();
        return chain;
    }
    return row == presets.size() ? toneMappingChain() : nullptr;
}

// One slider move: the preview output picture made from the series'
// preview, the chain run on it.
void runPreviewChain(CPostProcessing &chain, const CExposureSeries &series, StageUsage &usage)
{
    const QSize size(series.m_iPreviewWidth, series.m_iPreviewHeight);
    usage.Start();
    CPostProcessing::InitBuffer(series.m_pusPreviewBuffer, size, size, true);
    usage.End("copy");
    chain.Process(unsigned(series.m_iWidth), unsigned(series.m_iHeight), true);
    usage.End("chain");
    benchmark::DoNotOptimize(CPostProcessing::_s_pusPreviewBuffer);
}

// What a slider move or a tile click costs: every factory preset's chain and
// the tone-mapping chain in preview mode on the preview of a 24-megapixel
// picture. Each row opens the picture afresh (outside the timing) and takes
// the chain's first run after the opening apart ("first ..."), as the
// program's first preview after opening a picture; the timed iterations are
// the later runs, and "first x later" the ratio of their CPU times.
void BM_PreviewChain(benchmark::State &state)
{
    std::unique_ptr<CPostProcessing> chain = previewRowChain(int(state.range(0)));
    if (!chain || chain->m_vecOperators.isEmpty()) {
        state.SkipWithError("no such chain");
        return;
    }
    CPostProcessing::DeleteBuffer();
    MP_ClearBuffer();
    const std::unique_ptr<CExposureSeries> series = openPreviewSeries();
    if (!series) {
        state.SkipWithError("not loaded");
        return;
    }
    chain->SetAccordingExposureSeries(series.get());
    state.SetLabel(chain->m_strSettingsPath.isEmpty() ? std::string("tone-mapping chain")
                                                      : QFileInfo(chain->m_strSettingsPath).fileName().toStdString());
    StageUsage first;
    {
        CTimingLines lines;
        runPreviewChain(*chain, *series, first);
    }
    std::map<std::string, double> kernelMs;
    StageUsage usage;
    for (auto _ : state) {
        CTimingLines lines;
        runPreviewChain(*chain, *series, usage);
        for (const auto &kernel : lines.m_Kernels)
            kernelMs[kernel.first] += kernel.second;
    }
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    for (const auto &kernel : kernelMs)
        state.counters["k " + kernel.first] = kernel.second / n;
    usage.Report(state);
    const double later = usage.CpuMs("copy") + usage.CpuMs("chain");
    const double firstMs = first.CpuMs("copy") + first.CpuMs("chain");
    state.counters["first cpu ms"] = firstMs;
    state.counters["first minflt"] = first.MinorFaults("copy") + first.MinorFaults("chain");
    state.counters["first x later"] = later > 0.0 ? firstMs / (later / n) : 0.0;
    state.counters["preview w"] = series->m_iPreviewWidth;
    state.counters["preview h"] = series->m_iPreviewHeight;
    chain->SetAccordingExposureSeries(nullptr);
    MP_UI_SetShowExexcuteKernelOutput(1);
}
BENCHMARK(BM_PreviewChain)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows with the AVX2 build of the lanes, as a processor without
// AVX-512 runs them.
void BM_PreviewChainAvx2(benchmark::State &state)
{
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("no AVX2");
        return;
    }
    MP_SetWidestVectorSet(MP_VectorSet::Avx2);
    BM_PreviewChain(state);
    MP_SetWidestVectorSet(MP_VectorSet::Avx512);
}
BENCHMARK(BM_PreviewChainAvx2)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool s_bRegistered = [] {
    const struct
    {
        const char *name;
        PictureMaker picture;
        const char *target;
        bool chains;
    } roads[] = {
        {"Tiff16ToTiff16", tiffPicture, "varnelo_bench_path_result.tiff", true},
        {"PlainTiff16ToTiff16", plainTiffPicture, "varnelo_bench_path_result_plain.tiff", false},
        {"ExrToTiff16", exrPicture, "varnelo_bench_path_result_exr.tiff", false},
        {"JpegToJpeg", jpegPicture, "varnelo_bench_path_result.jpg", true},
    };
    const struct
    {
        const char *name;
        ChainMaker chain;
    } chains[] = {{"FirstPreset", firstFactoryPreset}, {"ToneMapping", toneMappingChain}};
    for (const auto &road : roads) {
        benchmark::RegisterBenchmark((std::string("BM_PicturePathFloor/") + road.name).c_str(), BM_PicturePathFloor,
                                     road.picture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2)
            ->UseRealTime();
        if (road.chains)
            benchmark::RegisterBenchmark((std::string("BM_PicturePathFreeImage/") + road.name).c_str(),
                                         BM_PicturePathFreeImage, road.picture, road.target)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2)
                ->UseRealTime();
        for (const auto &chain : chains) {
            if (!road.chains)
                break;
            benchmark::RegisterBenchmark((std::string("BM_PicturePath/") + road.name + "/" + chain.name).c_str(),
                                         BM_PicturePath, road.picture, chain.chain, road.target)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark((std::string("BM_PictureDecode/") + road.name).c_str(), BM_PictureDecode,
                                     road.picture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        if (std::strstr(road.name, "Tiff16To"))
            benchmark::RegisterBenchmark((std::string("BM_PictureOpenFloor/") + road.name).c_str(),
                                         BM_PictureOpenFloor, road.picture)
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

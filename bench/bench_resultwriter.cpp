// The result file writer on a 24-megapixel picture against FreeImage_Save of
// a bitmap already in the file's form, synced as the writer's file is: the
// 16-bit TIFF (conversion, write through a temporary file), the JPEG of the
// save command and the OpenEXR (conversion to floats with the HDR gamma on the
// task pool, then the encoder). And the save command's JPEG of a crop with a
// caption on its box: the whole picture cut as a selection, the caption laid
// out as the crop window lays it (a point size of the smaller side / 30, at
// the bottom, without antialiasing), read back, shadowed, boxed and copied.

#include "bench_support.h"

#include "model/cropdata.h"
#include "model/resultwriter.h"

#include "engine/imaging/convert.h"

#include "platform/log.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &photo()
{
    static const std::vector<uint16_t> s_Picture = makePhotoPicture({5, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f});
    return s_Picture;
}

QString target(const char *name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

void BM_ResultWriter(benchmark::State &state, const char *name)
{
    startEngine(1.0f);
    std::vector<uint16_t> picture = photo();
    const QString path = target(name);
    for (auto _ : state) {
        if (!CResultWriter::SaveImageFile(path, picture.data(), 100, false, kWidth, kHeight, QString(), nullptr))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    QFile::remove(path);
}

constexpr const char *kCaptionSteps[] = {"Paint subtitle to QImage", "Paint Text Shadows", "Paint Text Background",
                                          "Copy Text to Image"};

// White text at the bottom of the device, as the crop window draws it.
class BottomCaption : public ICaptionPainter
{
public:
    void DrawText(QPainter &painter, const SCropData &crop) const override
    {
        const int width = painter.device()->width();
        const int height = painter.device()->height();
        QFont font(crop.m_strFont);
        font.setPointSizeF(std::min(width, height) / 30.0);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(QColor(255, 255, 255));
        const int margin = std::max(1, height / 20);
        painter.drawText(QRect(0, margin, width, height - 2 * margin), Qt::AlignHCenter | Qt::AlignBottom,
                         crop.m_strText);
    }
};

void BM_ResultWriterCaption(benchmark::State &state, const char *name)
{
    startEngine(1.0f);
    std::vector<uint16_t> picture = photo();
    const QString path = target(name);
    SCropData crop;
    crop.m_bHasSelection = true;
    crop.m_bCaptionBackground = true;
    crop.m_strText = QStringLiteral("Abendlicht über dem Hafen, 2026");
    const BottomCaption painter;
    // The writer's own timing lines of the caption's steps, summed.
    std::map<std::string, double> stepMs;
    PL_SetLogSink([&stepMs](const std::string &line) {
        for (const char *step : kCaptionSteps) {
            const size_t at = line.find(std::string(" ms - ") + step);
            if (at != std::string::npos && at + 6 + std::strlen(step) == line.size())
                stepMs[step] += std::atof(line.c_str());
        }
    });
    // The steps' sum of each save: the first one also maps the fresh pages
    // of its full-size blocks, which the later ones take from the pool.
    const auto stepsSum = [&stepMs] {
        double sum = 0.0;
        for (const auto &[step, ms] : stepMs)
            sum += ms;
        return sum;
    };
    double firstMs = -1.0;
    for (auto _ : state) {
        if (!CResultWriter::SaveImageFile(path, picture.data(), 100, false, kWidth, kHeight, QString(), &crop,
                                          &painter))
            state.SkipWithError("save failed");
        if (firstMs < 0.0)
            firstMs = stepsSum();
    }
    PL_SetLogSink(nullptr);
    const double n = std::max<double>(1.0, double(state.iterations()));
    double captionMs = 0.0;
    for (const auto &[step, ms] : stepMs) {
        state.counters[step + " ms"] = ms / n;
        captionMs += ms / n;
    }
    state.counters["caption ms"] = captionMs;
    state.counters["caption first ms"] = std::max(0.0, firstMs);
    if (n > 1.0)
        state.counters["caption later ms"] = (captionMs * n - firstMs) / (n - 1.0);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    QFile::remove(path);
}

// The file's bytes committed to the disk with one fdatasync, as the writer's
// commit does.
bool syncFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fdatasync(fd) == 0;
    ::close(fd);
    return synced;
}

// The bitmap as the writer hands it to FreeImage, saved straight to the file
// and synced.
void BM_ResultWriterFloor(benchmark::State &state, const char *name, FREE_IMAGE_FORMAT format, int flags)
{
    startEngine(1.0f);
    std::vector<uint16_t> picture = photo();
    FIBITMAP *bitmap = nullptr;
    if (format == FIF_EXR) {
        bitmap = FreeImage_AllocateT(FIT_RGBF, kWidth, kHeight);
        MP_own_FreeImage_torgbf(kWidth, kHeight, bitmap, picture.data());
    } else if (format == FIF_JPEG) {
        FIBITMAP *wide = makePhotoBitmap({5, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f}, FIT_RGB16);
        bitmap = FreeImage_ConvertTo24Bits(wide);
        FreeImage_Unload(wide);
    } else {
        bitmap = makePhotoBitmap({5, 0.15f, 0.6f, 0.2f, 0.003f, 0.1f}, FIT_RGB16);
    }
    const QByteArray path = QFile::encodeName(target(name));
    for (auto _ : state) {
        if (!FreeImage_Save(format, bitmap, path.constData(), flags) || !syncFile(path))
            state.SkipWithError("save failed");
    }
    FreeImage_Unload(bitmap);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
    QFile::remove(QString::fromLocal8Bit(path));
}

const bool s_bRegistered = [] {
    benchmark::RegisterBenchmark("BM_ResultWriterFloor/Tiff16", BM_ResultWriterFloor,
                                 "varnelo_bench_floor.tiff", FIF_TIFF, TIFF_NONE)
        ->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ResultWriter/Tiff16", BM_ResultWriter, "varnelo_bench_result.tiff")
        ->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ResultWriterFloor/Exr", BM_ResultWriterFloor, "varnelo_bench_floor.exr",
                                 FIF_EXR, EXR_NONE)
        ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ResultWriter/Exr", BM_ResultWriter, "varnelo_bench_result.exr")
        ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    // The save command's JPEG: quality 100, superb and optimised.
    benchmark::RegisterBenchmark("BM_ResultWriterFloor/Jpeg", BM_ResultWriterFloor, "varnelo_bench_floor.jpg",
                                 FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_OPTIMIZE)
        ->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ResultWriter/Jpeg", BM_ResultWriter, "varnelo_bench_result.jpg")
        ->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ResultWriter/JpegCaption", BM_ResultWriterCaption,
                                 "varnelo_bench_result_caption.jpg")
        ->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
    return true;
}();

} // namespace

// The pixmap hand-over of a 24-megapixel ARGB picture: a worker thread's
// hand-over through the main window against QPixmap::fromImage in the GUI
// thread, the floor it cannot beat.

#include "bench_support.h"
#include "bench_window.h"

#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchsupport::kHeight;
using benchsupport::kWidth;

QImage &Picture()
{
    static QImage s_Picture = [] {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        return image;
    }();
    return s_Picture;
}

void BM_PixmapFromImageInGuiThread(benchmark::State &state)
{
    QImage &picture = Picture();
    for (auto _ : state) {
        QPixmap pixmap = QPixmap::fromImage(picture);
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(benchsupport::kPixels));
}
BENCHMARK(BM_PixmapFromImageInGuiThread)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PixmapHandOverFromWorker(benchmark::State &state)
{
    benchMainWindow();
    QImage &picture = Picture();
    for (auto _ : state) {
        // The GUI thread keeps its event loop turning while the worker waits.
        QPixmap handedOver;
        std::unique_ptr<QThread> worker(QThread::create([&]() {
            HDRPixmapCreator creator(&picture);
            handedOver = creator.pixmap;
        }));
        worker->start();
        while (!worker->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        worker->wait();
        benchmark::DoNotOptimize(handedOver.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(benchsupport::kPixels));
}
BENCHMARK(BM_PixmapHandOverFromWorker)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

HDRMainWindow &benchMainWindow()
{
    // Built once and kept to the end of the process (widgets may not outlive
    // the application object).
    static HDRMainWindow *s_pWindow = [] {
        benchsupport::startEngine(0.5f);
        return new HDRMainWindow(-1, QString());
    }();
    return *s_pWindow;
}

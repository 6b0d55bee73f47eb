// The main window's document road on a 24-megapixel 16-bit TIFF: loaded to
// the post-processing view against FreeImage_Load of the same file, and its
// project saved and reopened against FreeImage_Save / FreeImage_Load of the
// picture as a TIFF. An undo point is measured against the project save it
// makes, with the same engine modes.

#include "bench_support.h"
#include "bench_window.h"

#include "engine/MP_calc.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "model/exposureseries.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace benchsupport;

QString tiffFile()
{
    return savedPhoto("varnelo_bench_24mp_16bit.tif", FIT_RGB16, FIF_TIFF, TIFF_DEFAULT);
}

QString projectPath()
{
    return QDir::temp().filePath(QStringLiteral("varnelo_bench_document.varneloProject"));
}

// The window with the TIFF loaded; the documents replace each other without
// the save question.
HDRMainWindow &loadedWindow()
{
    HDRMainWindow &window = benchMainWindow();
    MP_UI_SetAskForSaveProjectMode(0);
    // The TIFF is loaded only when the window holds no exposure series yet, so later benchmarks
    // reuse the document already open instead of reloading it.
    if (!window.m_pExposureSeries)
        window.loadImage(tiffFile());
    return window;
}

void BM_DocumentLoadFloor(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(tiffFile());
    for (auto _ : state) {
        // The floor is FreeImage's decode alone with no flags; unloading inside the loop keeps
        // each iteration to one bitmap in memory.
        FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, path.constData(), 0);
        benchmark::DoNotOptimize(bitmap);
        FreeImage_Unload(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_DocumentLoadFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Each iteration loads the same file again into the shared window, replacing the previous
// document.
void BM_DocumentLoadToPostProcessingView(benchmark::State &state)
{
    HDRMainWindow &window = benchMainWindow();
    MP_UI_SetAskForSaveProjectMode(0);
    const QString file = tiffFile();
    for (auto _ : state) {
        window.loadImage(file);
        // An iteration counts only if the load produced an exposure series and switched the window
        // to the post-processing view; otherwise the benchmark is marked with an error.
        if (!window.m_pExposureSeries || !window.postProcessingAct->isChecked())
            state.SkipWithError("not loaded");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_DocumentLoadToPostProcessingView)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DocumentSaveFloor(benchmark::State &state)
{
    // The decode happens once outside the loop, so only FreeImage_Save of the 16-bit picture is
    // timed, each save overwriting the same temporary TIFF.
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(tiffFile()).constData(), 0);
    const QByteArray path = QFile::encodeName(QDir::temp().filePath(QStringLiteral("varnelo_bench_floor.tif")));
    for (auto _ : state)
        benchmark::DoNotOptimize(FreeImage_Save(FIF_TIFF, bitmap, path.constData(), TIFF_DEFAULT));
    FreeImage_Unload(bitmap);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_DocumentSaveFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DocumentSaveProject(benchmark::State &state)
{
    HDRMainWindow &window = loadedWindow();
    for (auto _ : state) {
        // The path is set before every save so each one writes the same temporary project file
        // that the open benchmark reads back.
        window.m_sProjectPath = projectPath();
        window.saveProjectFile();
        // A save action that is still enabled after saving is taken as a save that did not finish.
        if (window.saveProjectAct->isEnabled())
            state.SkipWithError("not saved");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_DocumentSaveProject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DocumentOpenProject(benchmark::State &state)
{
    HDRMainWindow &window = loadedWindow();
    window.m_sProjectPath = projectPath();
    // One untimed save first makes sure the project file exists before the timed opens read it.
    window.saveProjectFile();
    for (auto _ : state) {
        window.openProject(projectPath());
        if (!window.m_pExposureSeries)
            state.SkipWithError("not opened");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_DocumentOpenProject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UndoPointFloor(benchmark::State &state)
{
    HDRMainWindow &window = loadedWindow();
    // The current compression and multithreading modes are read first so they can be restored
    // after the loop and later benchmarks run with the modes they had before.
    const int compression = MP_UI_GetBufferCompressionMode();
    const int multithreading = MP_UI_GetUseMultithreadingMode();
    MP_UI_SetBufferCompressionMode(1);
    MP_UI_SetUseMultithreadingMode(1);
    for (auto _ : state) {
        window.m_sProjectPath = projectPath();
        window.saveProject();
    }
    MP_UI_SetBufferCompressionMode(compression);
    MP_UI_SetUseMultithreadingMode(multithreading);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_UndoPointFloor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UndoPoint(benchmark::State &state)
{
    HDRMainWindow &window = loadedWindow();
    for (auto _ : state) {
        // Only SaveUndo is timed; the check and the deletion run with timing paused.
        window.SaveUndo();
        state.PauseTiming();
        if (window.m_pTimelineDock->RowCount() != 1)
            state.SkipWithError("no undo point");
        // Deleting the new entry empties the timeline again, so the next iteration can expect
        // exactly one row.
        window.m_pTimelineDock->DeleteItem(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}
BENCHMARK(BM_UndoPoint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

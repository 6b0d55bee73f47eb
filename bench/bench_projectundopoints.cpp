// Opening a project that carries undo points, through the main window: the
// open copies the points into the user data folder and rebuilds the
// timeline, one row with its thumbnail a point. The project holds a small
// picture and 1,000 or 10,000 tiny points (a date and a short thumbnail file
// each, a thumbnail that falls back to the background); 0 points gives the
// open itself. Reported: the time of the open, the memory its peak adds
// (peak_MB) and the rows the timeline shows afterwards.

#include "bench_window.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <malloc.h>

namespace {

// "beliebig" in the options' list of largest numbers of points.
constexpr int UNLIMITED_UNDO_POINTS = 5;
constexpr double ROOMY_DISK_GB = 1000.0;

QString benchFolder(int points)
{
    return QDir::temp().filePath(QStringLiteral("varnelo_bench_undopoints/%1").arg(points));
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unreadable.
long statusKB(const char *key)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            std::sscanf(line + keyLength + 1, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// The peak resident size starts again from the present one, after the
// memory an earlier run freed went back to the system (else the open would
// reuse it unseen).
void resetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A small picture saved as a project by the window, its data folder given
// `points` undo folders temp0 ... and the "timeline.ini" that names them.
// Made once a run.
QString projectWithPoints(HDRMainWindow &window, int points)
{
    const QString folder = benchFolder(points);
    const QString project = folder + QStringLiteral("/points.varneloProject");
    if (QFileInfo::exists(project))
        return project;
    HDRMainWindow::removeDir(folder);
    QDir().mkpath(folder);
    QImage image(800, 600, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QString picture = folder + QStringLiteral("/picture.png");
    image.save(picture, "PNG");
    window.loadImage(picture);
    window.m_sProjectPath = project;
    window.saveProjectFile();
    const QString data = HDRMainWindow::ProjectDataFolder(project);
    for (int i = 0; i < points; ++i) {
        const QString point = data + QStringLiteral("/temp%1/").arg(i);
        QDir().mkpath(point);
        QFile thumbnail(point + QStringLiteral("undo.dat"));
        if (thumbnail.open(QIODevice::WriteOnly))
            thumbnail.write(QByteArray(64, '\x40'));
        QFile date(point + QStringLiteral("datetime.ini"));
        if (date.open(QIODevice::WriteOnly))
            date.write(QStringLiteral("[General]\ndatetime=point %1\n").arg(i).toUtf8());
    }
    QSettings(data + QStringLiteral("/timeline.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("undolevel"), points - 1);
    return project;
}

void BM_OpenProjectWithUndoPoints(benchmark::State &state)
{
    const int points = static_cast<int>(state.range(0));
    HDRMainWindow &window = benchMainWindow();
    MP_UI_SetAskForSaveProjectMode(0);
    // Every point may come back as far as the options and the disk go; a
    // message about points left out is answered at once.
    HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return ROOMY_DISK_GB; };
    HDRDialogSeams::s_Exec = [](QDialog *) { return 0; };
    window.m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED_UNDO_POINTS);
    const QString project = projectWithPoints(window, points);
    // The rows are laid out as the user would see them.
    window.show();
    window.m_pTimelineDock->show();
    double peakMB = 0.0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.newProject();
        window.clearUndo();
        resetPeakMemory();
        const long before = statusKB("VmRSS");
        state.ResumeTiming();
        window.openProject(project);
        state.PauseTiming();
        peakMB = static_cast<double>(statusKB("VmHWM") - before) / 1024.0;
        rows = window.m_pTimelineDock->RowCount();
        if (!window.m_pExposureSeries)
            state.SkipWithError("not opened");
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["rows"] = rows;
    window.newProject();
    window.clearUndo();
    window.m_pTimelineDock->hide();
    window.hide();
    HDRDialogSeams::s_Exec = nullptr;
    HDRTimelineDockWidget::s_FreeSpaceGB = nullptr;
}
BENCHMARK(BM_OpenProjectWithUndoPoints)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

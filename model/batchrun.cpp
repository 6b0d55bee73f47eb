// The batch run: naming, estimate and the loop over the series.

#include "model/batchrun.h"

#include "model/progressreport.h"
#include "model/resultwriter.h"

#include "engine/MP_calc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace {

// Looks the text up in the "HDRBatchProcessThread" translation context, so every message of the
// run is translated from that one context.
QString Tr(const char *text)
{
    return QCoreApplication::translate("HDRBatchProcessThread", text);
}

// s_Clock is read and replaced only while this mutex is held, so a test may call SetClock while
// another thread is inside Now.
QMutex s_ClockMutex;
CBatchRun::Clock s_Clock;

} // namespace

void CBatchRun::SetClock(Clock clock)
{
    QMutexLocker lock(&s_ClockMutex);
    s_Clock = std::move(clock);
}

double CBatchRun::Now()
{
    {
        QMutexLocker lock(&s_ClockMutex);
        // The test clock is called with the mutex still held. An empty function falls through to
        // the engine's time.
        if (s_Clock)
            return s_Clock();
    }
    return MP_UI_GetActualTime();
}

// Example: with title "IMG" and ext ".jpg", if IMG.jpg is taken the loop tries IMG_0.jpg, then
// IMG_1.jpg, and so on. Names are never checked against one another, only against the disk.
QString CBatchRun::ResultPath(const QString &folder, const QString &title, const QString &ext)
{
    const QString prefix = folder + QLatin1Char('/');
    const auto taken = [](const QString &path) {
        const QFileInfo info(path);
        // exists() follows links and is false for a dangling link. isSymLink still reports that
        // link, so its name is not reused.
        return info.exists() || info.isSymLink();
    };
    QString path = prefix + title + ext;
    for (qint64 k = 0; taken(path); ++k)
        path = prefix + QStringLiteral("%1_%2%3").arg(title).arg(k).arg(ext);
    return path;
}

QString CBatchRun::ProgressText(int done, int total, double elapsedMs)
{
    QString text = QStringLiteral("%1/%2 ").arg(done).arg(total) + Tr("abgeschlossen");
    // With no series done there is no mean time to divide by, so only the count is returned.
    if (done <= 0)
        return text;
    // The mean time per series times the series left. Example: done 2, total 5, elapsed 90000
    // gives 135000 ms, so 2 minutes and 135 % 60 = 15 seconds.
    const double remaining = elapsedMs * (total - done) / done;
    const long long minutes = static_cast<long long>(remaining / 60000.0);
    const long long seconds = static_cast<long long>(remaining / 1000.0) % 60;
    // Under a second left (for instance when done equals total) gives no estimate.
    if (minutes <= 0 && seconds <= 0)
        return text;
    text += QStringLiteral(" - ") + Tr("geschätze Restzeit") + QStringLiteral(": ");
    if (minutes > 1)
        text += QStringLiteral("%1 ").arg(minutes) + Tr("Minuten") + QLatin1Char(' ');
    else if (minutes == 1)
        text += QStringLiteral("1 ") + Tr("Minute") + QLatin1Char(' ');
    if (seconds > 1)
        text += QStringLiteral("%1 ").arg(seconds) + Tr("Sekunden");
    else if (seconds == 1)
        text += QStringLiteral("1 ") + Tr("Sekunde");
    return text;
}

bool CBatchRun::SaveSeries(IBatchRunSeries &series, int index, const QString &targetFolder, const QString &ext)
{
    int width = 0;
    int height = 0;
    QString master;
    uint16_t *result = series.CalculateResult(index, width, height, master);
    // A series none of whose files load gives no message here. Run still counts it as done.
    if (!result)
        return false;
    const QString path = ResultPath(targetFolder, series.Title(index), ext);
    CProgressReport::AddMessage(PROGRESS_CATEGORY, Tr("Speichere") + QLatin1Char(' ') + QFileInfo(path).fileName(), 0);
    const bool written =
        CResultWriter::SaveImageFile(path, result, SAVE_QUALITY, false, width, height, master, nullptr);
    // The writer reports in its own category, which the run's window does
    // not show.
    if (!written)
        CProgressReport::AddMessage(PROGRESS_CATEGORY, CResultWriter::FileErrorText(path), 2);
    return written;
}

void CBatchRun::Run(IBatchRunSeries &series, const QString &targetFolder, const QString &ext,
                    const std::atomic<bool> &cancel)
{
    const int count = series.SeriesCount();
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += series.IsChecked(i) ? 1 : 0;
    // The anim count is reset before the early return, so an empty or cancelled run also leaves it
    // at zero. It then rises by one for each checked series.
    MP_UI_SetAnimCount(0.0f);
    if (count == 0 || cancel.load())
        return;
    int done = 0;
    double elapsed = 0.0;
    // Walks from the last slot to the first, the newest series first.
    for (int i = count - 1; i >= 0; --i) {
        if (series.IsChecked(i)) {
            MP_UI_SetNewRandomSeed();
            MP_UI_SetAnimCount(MP_UI_GetAnimCount() + 1.0f);
            const double start = Now();
            SaveSeries(series, i, targetFolder, ext);
            // A series that did not load counts as done too.
            ++done;
            elapsed += Now() - start;
            CProgressReport::AddMessage(PROGRESS_CATEGORY, ProgressText(done, total, elapsed), 1);
        }
        // Every slot is reported, checked or not, before the progress bar moves.
        series.SeriesHandled(i);
        // The bar's fraction grows as i falls. Example: with count 4, i = 3 gives 0.25 and i = 0
        // gives 1.0.
        CProgressReport::AddMessage(PROGRESS_CATEGORY, 1.0f - static_cast<float>(i) / static_cast<float>(count));
        // Cancel is read only after a slot, so a series that has started is always finished and
        // saved.
        if (cancel.load())
            break;
    }
}

void CBatchRun::ResortSeries(const QString &targetFolder, const QString &title, const QStringList &files)
{
    QString folder = targetFolder + QLatin1Char('/') + title + QLatin1Char('/');
    // Backslashes become slashes, so the folder path is joined like the source paths below. mkdir
    // simply fails when the folder exists already.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkdir(folder);
    for (const QString &source : files) {
        // The file name is what follows the last '/'. A source without one is copied under its
        // whole path string.
        const QString destination = folder + source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
        if (!QFile::copy(source, destination))
            continue;
        // The source is removed only when the copy is a different file on disk, so copying onto
        // itself never deletes the only copy.
        if (QFileInfo(destination).canonicalFilePath() != QFileInfo(source).canonicalFilePath())
            QFile::remove(source);
    }
}

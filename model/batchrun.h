#pragma once
// The batch run without its windows: every checked series, newest first, is
// computed at full size and saved into the target folder under a name that
// takes no existing file, with category-11 messages that count the series
// and estimate the time left. The series come through IBatchRunSeries, so
// the run can be driven by the batch window or by a test.

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

class IBatchRunSeries
{
public:
    virtual ~IBatchRunSeries() = default;
    // Series slots, checked or not (removed slots count too).
    virtual int SeriesCount() const = 0;
    virtual bool IsChecked(int index) const = 0;
    // The name results of the series take ("IMG_0815_JPG").
    virtual QString Title(int index) const = 0;
    // The full-size result of the series (width x height RGB16, held by the
    // model until the next result) and the path of its master picture, whose
    // metadata the file receives; null when none of its files loads.
    virtual uint16_t *CalculateResult(int index, int &width, int &height, QString &masterPath) = 0;
    // Called for every slot once the run has passed it, checked or not.
    virtual void SeriesHandled(int index) = 0;
};

class CBatchRun
{
public:
    // Milliseconds from some fixed start; tests set their own clock, an empty
    // function restores the engine's.
    using Clock = std::function<double()>;
    static void SetClock(Clock clock);
    static double Now();

    // folder/title + ext, or the first of folder/title_0 + ext, title_1 + ext,
    // ... that names no file (nor a dangling link).
    static QString ResultPath(const QString &folder, const QString &title, const QString &ext);
    // "done/total abgeschlossen", with " - geschätze Restzeit: " and the
    // minutes and seconds left when the mean time per series so far
    // (elapsedMs / done) leaves any; translated.
    static QString ProgressText(int done, int total, double elapsedMs);

    // Re-sort mode for one series: targetFolder/title/ is made (or used as it
    // is) and every file copied into it; a source is deleted only after its
    // copy to another path succeeded, so a failed copy (the name exists there
    // already) leaves it where it was.
    static void ResortSeries(const QString &targetFolder, const QString &title, const QStringList &files);

    // The whole run in the calling thread. cancel is read after each series.
    static void Run(IBatchRunSeries &series, const QString &targetFolder, const QString &ext,
                    const std::atomic<bool> &cancel);

    // The progress category of the run.
    static constexpr unsigned int PROGRESS_CATEGORY = 11;
    // The quality handed to the writer: its best JPEG setting.
    static constexpr int SAVE_QUALITY = 100;

private:
    static bool SaveSeries(IBatchRunSeries &series, int index, const QString &targetFolder, const QString &ext);
};

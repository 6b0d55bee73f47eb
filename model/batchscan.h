#pragma once
// What the batch window lists of a source folder and how its pictures are
// sorted into series: the picture file types, the listing in either order,
// the wave size of the load threads and the grouping rules. Pure logic on
// paths and numbers, so the window only applies the answers.

#include <QString>
#include <QStringList>
#include <QVector>

class CBatchScan
{
public:
    // The picture endings the batch accepts, lower case, in their fixed order.
    static const QStringList &Extensions();
    // True when the path ends with one of them, compared without regard to case.
    static bool HasPictureExtension(const QString &path);

    // True for a folder the scan may list: not empty, absolute and existing.
    static bool IsUsableFolder(const QString &folder);
    // The folder's files. Recursive: every non-hidden file of the folder and
    // its subfolders by full path, sorted by caseInsensitiveLessThan.
    // Otherwise the folder's non-hidden files whose names hold a dot, in
    // name order (case-sensitive), as folder + "/" + name. Empty for a folder
    // IsUsableFolder refuses.
    static QStringList ListFiles(const QString &folder, bool recursive);
    // The files with a picture ending, in list order.
    static QStringList FilterPictures(const QStringList &files);
    // Lists and filters, writing "LoadPath: ", "Batchfiles before Extension
    // Filter: " and "Batchfiles after Extension Filter: " lines to the log.
    static QStringList Scan(const QString &folder, bool recursive);
    // The picture files the listing above leaves out because their names'
    // bytes are no UTF-8 (Qt lists no such name, and no path the program
    // hands on would reach the file): the same walk over the file system's
    // bytes, each path with replacement characters for the bytes it cannot
    // show, in the listing's order.
    static QStringList UnusableNames(const QString &folder, bool recursive);

    // Lower-cased, plain code-unit order.
    static bool caseInsensitiveLessThan(const QString &a, const QString &b);

    // Load threads started at once: the grouping mode, or the machine's
    // thread count in automatic mode (0).
    static int WaveSize(int matchMode);

    // A series as the grouping sees it.
    struct SSeriesShape
    {
        bool m_bLive = false; // a widget that still owns a series
        int m_iCount = 0;     // pictures in it
        int m_iWidth = 0;     // full size of the series
        int m_iHeight = 0;
    };
    // Fixed grouping (matchMode 1..9): the index of the newest live series
    // that holds fewer than matchMode pictures and has the picture's full
    // size; -1 for a new series.
    static int ChooseFixedSeries(const QVector<SSeriesShape> &series, int matchMode, int width, int height);

    // Automatic grouping: a picture whose mean luminance is below 0.01, at
    // least 0.95 or not a number takes part in no series.
    static bool IsGroupableLuminance(float luminance);
    // The congruence a series must pass to take the picture: 0.5, lowered
    // for pictures far from the middle grey (0.31 .. 0.5).
    static float AcceptanceFloor(float luminance);
    // The congruence of the picture with each series (negative for a series
    // that holds no picture), by index; the walk goes from the newest. The
    // first one of at least 0.99 wins at once, else the best above the floor
    // (the newer on a tie); -1 for a new series.
    static int ChooseAutomaticSeries(const QVector<float> &matches, float floor);
};

// The batch folder scan and its grouping rules.

#include "model/batchscan.h"

#include "platform/log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

#include <dirent.h>
#include <sys/stat.h>

const QStringList &CBatchScan::Extensions()
{
    // Built once, on the first call. The initialisation of a function-local static is thread-safe
    // in C++11 and later.
    static const QStringList s_Extensions = {
        QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".jif"),  QStringLiteral(".tif"),
        QStringLiteral(".tiff"), QStringLiteral(".tif32"), QStringLiteral(".png"), QStringLiteral(".jp2"),
        QStringLiteral(".bmp"), QStringLiteral(".psd"),  QStringLiteral(".pcx"),  QStringLiteral(".tga"),
        QStringLiteral(".pcd"), QStringLiteral(".ppm"),  QStringLiteral(".koa"),  QStringLiteral(".iff"),
        QStringLiteral(".lbm"), QStringLiteral(".pict"), QStringLiteral(".pct"),  QStringLiteral(".pic"),
        QStringLiteral(".sgi"), QStringLiteral(".exr"),  QStringLiteral(".hdr"),  QStringLiteral(".pfm"),
        QStringLiteral(".dng"), QStringLiteral(".cr2"),  QStringLiteral(".crw"),  QStringLiteral(".raf"),
        QStringLiteral(".fff"), QStringLiteral(".3fr"),  QStringLiteral(".kdc"),  QStringLiteral(".dcr"),
        QStringLiteral(".mrw"), QStringLiteral(".nef"),  QStringLiteral(".nrw"),  QStringLiteral(".nrf"),
        QStringLiteral(".orf"), QStringLiteral(".rw2"),  QStringLiteral(".raw"),  QStringLiteral(".rwl"),
        QStringLiteral(".pef"), QStringLiteral(".srw"),  QStringLiteral(".sr2"),  QStringLiteral(".srf"),
        QStringLiteral(".arw"),
    };
    return s_Extensions;
}

bool CBatchScan::HasPictureExtension(const QString &path)
{
    const QStringList &extensions = Extensions();
    // The endings include the dot, so "photo.JPG" matches ".jpg" but a name that is only "jpg"
    // does not.
    return std::any_of(extensions.begin(), extensions.end(),
                       [&path](const QString &ext) { return path.endsWith(ext, Qt::CaseInsensitive); });
}

bool CBatchScan::IsUsableFolder(const QString &folder)
{
    // Relative and empty paths are refused before the file system is asked, so the answer never
    // depends on the working directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    return QFileInfo(folder).isDir();
}

bool CBatchScan::caseInsensitiveLessThan(const QString &a, const QString &b)
{
    return a.toLower() < b.toLower();
}

QStringList CBatchScan::ListFiles(const QString &folder, bool recursive)
{
    QStringList files;
    if (!IsUsableFolder(folder))
        return files;
    if (recursive) {
        // Without QDir::Hidden, hidden files are skipped. The absolute root makes every listed
        // path absolute.
        QDirIterator it(QDir(folder).absolutePath(), QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator yields files in the file system's order, so the list is sorted afterwards
        // to be reproducible.
        std::sort(files.begin(), files.end(), caseInsensitiveLessThan);
        return files;
    }
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.*")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        files << folder + QLatin1Char('/') + name;
    return files;
}

QStringList CBatchScan::FilterPictures(const QStringList &files)
{
    QStringList pictures;
    for (const QString &file : files) {
        if (HasPictureExtension(file))
            pictures << file;
    }
    return pictures;
}

QStringList CBatchScan::Scan(const QString &folder, bool recursive)
{
    // encodeName gives the local 8-bit bytes, which is what %s in the log expects.
    PL_Log("LoadPath: %s", QFile::encodeName(folder).constData());
    const QStringList files = ListFiles(folder, recursive);
    PL_Log("Batchfiles before Extension Filter: %d", static_cast<int>(files.size()));
    QStringList pictures = FilterPictures(files);
    PL_Log("Batchfiles after Extension Filter: %d", static_cast<int>(pictures.size()));
    return pictures;
}

namespace {

// Paths whose bytes a QString does not give back exactly.
bool IsUsableName(const QByteArray &path)
{
    // Decoding and encoding again gives back the same bytes only for names Qt can represent. Any
    // other name changes on the round trip.
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

// The walk of ListFiles over the bytes of the names: non-hidden files (a
// link counts as what it points to), subfolders when recursive but never
// through a link, and without recursion only names that hold a dot.
void CollectUnusableNames(const QByteArray &folder, bool recursive, QStringList &names)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // A leading dot skips ".", ".." and hidden entries, as QDir's default filter does on Unix.
        if (name.startsWith('.'))
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat target {};
        // stat follows links, so a link is judged by its target. A dangling link fails here and is
        // skipped.
        if (::stat(path.constData(), &target) != 0)
            continue;
        if (S_ISDIR(target.st_mode)) {
            struct stat own {};
            // lstat looks at the entry itself, so a link to a folder is never descended into. This
            // also keeps link loops from recursing forever.
            if (recursive && ::lstat(path.constData(), &own) == 0 && S_ISDIR(own.st_mode))
                CollectUnusableNames(path, recursive, names);
            continue;
        }
        // Skips anything but regular files, names that Qt already lists, and, without recursion,
        // dotless names, the same names "*.*" drops.
        if (!S_ISREG(target.st_mode) || IsUsableName(path) || (!recursive && !name.contains('.')))
            continue;
        // fromUtf8 puts U+FFFD where bytes are not UTF-8, so the shown path can still be tested
        // for an ending.
        const QString shown = QString::fromUtf8(path);
        if (CBatchScan::HasPictureExtension(shown))
            names << shown;
    }
    ::closedir(dir);
}

} // namespace

QStringList CBatchScan::UnusableNames(const QString &folder, bool recursive)
{
    QStringList names;
    if (!IsUsableFolder(folder))
        return names;
    // The recursive walk starts from the absolute path, so its paths match the form of ListFiles'
    // recursive output.
    CollectUnusableNames(QFile::encodeName(recursive ? QDir(folder).absolutePath() : folder), recursive, names);
    if (recursive)
        std::sort(names.begin(), names.end(), caseInsensitiveLessThan);
    else
        names.sort();
    return names;
}

int CBatchScan::WaveSize(int matchMode)
{
    if (matchMode != 0)
        return std::max(1, matchMode);
    // idealThreadCount may return a value below 1 when the count is unknown, so at least one
    // thread is started.
    return std::max(1, QThread::idealThreadCount());
}

int CBatchScan::ChooseFixedSeries(const QVector<SSeriesShape> &series, int matchMode, int width, int height)
{
    // Walks from the newest series. Example: with matchMode 3, a live series of 2 pictures and the
    // same size is taken, while one of 3 is full.
    for (qsizetype i = series.size() - 1; i >= 0; --i) {
        const SSeriesShape &s = series[i];
        if (s.m_bLive && s.m_iCount < matchMode && s.m_iWidth == width && s.m_iHeight == height)
            return static_cast<int>(i);
    }
    return -1;
}

bool CBatchScan::IsGroupableLuminance(float luminance)
{
    // Accepts only [0.01, 0.95). The explicit NaN test states outright what the comparisons would
    // also reject.
    return !std::isnan(luminance) && luminance >= 0.01f && luminance < 0.95f;
}

// 0.5 between 0.2 and 0.8, lowered by the distance beyond either bound. Examples: 0.9 gives 0.4,
// 0.1 gives 0.4, 0.01 gives 0.31.
float CBatchScan::AcceptanceFloor(float luminance)
{
    float floor = 0.5f;
    if (luminance >= 0.8f)
        floor = 0.5f - (luminance - 0.8f);
    if (luminance <= 0.2f)
        floor -= 0.2f - luminance;
    return floor;
}

// Example: floor 0.5 and matches {0.7, -1, 0.6, 0.7}. Index 3 sets best 3 and raises the floor to
// 0.7, index 1 is skipped, and index 0 is not above 0.7, so 3 is returned.
int CBatchScan::ChooseAutomaticSeries(const QVector<float> &matches, float floor)
{
    int best = -1;
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const float m = matches[i];
        if (m < 0.0f)
            continue;
        if (m >= 0.99f)
            return static_cast<int>(i);
        if (m > floor) {
            // Raising the floor to each new best means only a strictly higher match further back
            // can replace it, so the newer series keeps a tie.
            floor = m;
            best = static_cast<int>(i);
        }
    }
    return best;
}

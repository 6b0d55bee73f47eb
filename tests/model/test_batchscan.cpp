// The batch folder scan: which files are listed, in which order, the log
// lines, and how the grouping rules sort pictures into series.

#include "model/batchscan.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

QStringList Names(const QStringList &paths, const QString &folder)
{
    QStringList names;
    for (const QString &p : paths)
        names << p.mid(folder.size() + 1);
    return names;
}

} // namespace

TEST(BatchScan, TheExtensionTestComparesTheEndWithoutRegardToCase)
{
    EXPECT_EQ(CBatchScan::Extensions().size(), 45);
    const struct
    {
        const char *path;
        bool picture;
    } cases[] = {
        {"/a/IMG.JPG", true},    {"/a/b.Tif", true},       {"/a/c.tif32", true}, {"/a/d.ARW", true},
        {"/a/e.3fr", true},      {"/a/f.jpg.bak", false},  {"/a/jpg", false},    {"/a/g.jpe", false},
        {"/a/h.webp", false},    {"/a/.jpeg", true},       {"/a/i.TIFF", true},  {"/a/j.hdr", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CBatchScan::HasPictureExtension(QString::fromUtf8(c.path)), c.picture) << c.path;
}

TEST(BatchScan, TheTwoOrdersAndWhatEachLists)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/Bilder ä");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub")));
    for (const char *name : {"B.jpg", "a.jpg", "scan", "c.JPG", ".hidden.jpg", "notes.txt", "sub/d.tif"})
        Touch(root + QLatin1Char('/') + QString::fromUtf8(name));

    // Without subfolders: names with a dot, case-sensitive name order, not re-sorted.
    EXPECT_EQ(Names(CBatchScan::ListFiles(root, false), root),
              (QStringList{"B.jpg", "a.jpg", "c.JPG", "notes.txt"}));
    // With subfolders: every visible file, sorted without regard to case.
    EXPECT_EQ(Names(CBatchScan::ListFiles(root, true), root),
              (QStringList{"a.jpg", "B.jpg", "c.JPG", "notes.txt", "scan", "sub/d.tif"}));

    std::vector<std::string> lines;
    PL_SetLogSink([&lines](const std::string &line) { lines.push_back(line); });
    const QStringList pictures = CBatchScan::Scan(root, true);
    PL_SetLogSink(nullptr);
    EXPECT_EQ(Names(pictures, root), (QStringList{"a.jpg", "B.jpg", "c.JPG", "sub/d.tif"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"LoadPath: " + root.toStdString(),
                                               "Batchfiles before Extension Filter: 6",
                                               "Batchfiles after Extension Filter: 4"}));
}

TEST(BatchScan, FoldersTheScanDoesNotList)
{
    QTemporaryDir dir;
    Touch(dir.path() + QStringLiteral("/a.jpg"));
    for (const QString &folder : {QString(), QStringLiteral("relative/folder"), QStringLiteral("."),
                                  dir.path() + QStringLiteral("/missing"), dir.path() + QStringLiteral("/a.jpg")}) {
        EXPECT_FALSE(CBatchScan::IsUsableFolder(folder)) << folder.toStdString();
        EXPECT_TRUE(CBatchScan::ListFiles(folder, true).isEmpty());
        EXPECT_TRUE(CBatchScan::ListFiles(folder, false).isEmpty());
    }
    // Non-pictures only: listed, but nothing passes the filter.
    QTemporaryDir other;
    Touch(other.path() + QStringLiteral("/readme.txt"));
    EXPECT_EQ(CBatchScan::ListFiles(other.path(), false).size(), 1);
    EXPECT_TRUE(CBatchScan::Scan(other.path(), false).isEmpty());
}

// Names whose bytes are no UTF-8 never reach Qt's listing; the scan's own
// walk over the bytes finds the pictures among them, shown with
// replacement characters, in both of the listing's modes.
TEST(BatchScan, PictureNamesThatAreNoUtf8AreFoundByTheirBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const char *const names[] = {"/gut.jpg", "/\xff\xfe.jpg", "/bad\xc3(.jpg", "/\xff.txt", "/.\xff.jpg", "/sub\xff/x.jpg"};
    // Qt cannot name these entries to remove them: the folder would stay.
    const auto removeByBytes = qScopeGuard([&root, &names] {
        for (const char *name : names)
            ::unlink((root + name).constData());
        ::rmdir((root + "/sub\xff").constData());
    });
    ASSERT_EQ(::mkdir((root + "/sub\xff").constData(), 0700), 0);
    for (const char *name : names) {
        const int fd = ::open((root + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    const QString folder = dir.path();
    const QString ff = QString(QChar::ReplacementCharacter);
    EXPECT_EQ(Names(CBatchScan::Scan(folder, false), folder), QStringList{"gut.jpg"});
    EXPECT_EQ(Names(CBatchScan::Scan(folder, true), folder), QStringList{"gut.jpg"});
    const QString bad = QStringLiteral("bad") + ff + QStringLiteral("(.jpg");
    const QString both = ff + ff + QStringLiteral(".jpg");
    EXPECT_EQ(Names(CBatchScan::UnusableNames(folder, false), folder), (QStringList{bad, both}));
    EXPECT_EQ(Names(CBatchScan::UnusableNames(folder, true), folder),
              (QStringList{bad, QStringLiteral("sub") + ff + QStringLiteral("/x.jpg"), both}));
    EXPECT_TRUE(CBatchScan::UnusableNames(folder + QStringLiteral("/missing"), true).isEmpty());
}

// The pictures' sizes in arrival order, grouped as the window does: the
// chosen series takes a picture while it holds fewer than three.
std::vector<int> GroupFixed(int matchMode, const std::vector<std::pair<int, int>> &sizes)
{
    QVector<CBatchScan::SSeriesShape> series;
    std::vector<int> counts;
    for (const auto &[w, h] : sizes) {
        const int i = CBatchScan::ChooseFixedSeries(series, matchMode, w, h);
        if (i < 0)
            series.append({true, 1, w, h});
        else if (series[i].m_iCount < 3)
            ++series[i].m_iCount;
    }
    for (const auto &s : series)
        counts.push_back(s.m_iCount);
    return counts;
}

TEST(BatchScan, FixedGroupingFillsTheNewestSeriesOfTheSameSize)
{
    // One picture per series: three pictures, three series in list order.
    EXPECT_EQ(GroupFixed(1, {{600, 500}, {600, 500}, {600, 500}}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(GroupFixed(2, {{600, 500}, {600, 500}, {600, 500}, {600, 500}}), (std::vector<int>{2, 2}));
    // Another size opens a series of its own; the next picture of the first
    // size still finds the older series.
    EXPECT_EQ(GroupFixed(2, {{600, 500}, {500, 600}, {600, 500}}), (std::vector<int>{2, 1}));
    // A series takes at most three pictures: the next two are dropped.
    EXPECT_EQ(GroupFixed(4, {{600, 500}, {600, 500}, {600, 500}, {600, 500}, {600, 500}}), (std::vector<int>{3}));
    // Removed series (no widget or no series) are never chosen.
    QVector<CBatchScan::SSeriesShape> series{{false, 0, 600, 500}, {true, 1, 600, 500}};
    EXPECT_EQ(CBatchScan::ChooseFixedSeries(series, 2, 600, 500), 1);
    series[1].m_bLive = false;
    EXPECT_EQ(CBatchScan::ChooseFixedSeries(series, 2, 600, 500), -1);
}

TEST(BatchScan, AutomaticGroupingFloorsAndChoice)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float luminance;
        bool groupable;
        float floor;
    } cases[] = {
        {0.005f, false, 0.305f}, {0.01f, true, 0.31f},  {0.2f, true, 0.5f},  {0.5f, true, 0.5f},
        {0.8f, true, 0.5f},      {0.9f, true, 0.4f},    {0.949f, true, 0.351f}, {0.95f, false, 0.35f},
        {0.97f, false, 0.33f},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CBatchScan::IsGroupableLuminance(c.luminance), c.groupable) << c.luminance;
        EXPECT_NEAR(CBatchScan::AcceptanceFloor(c.luminance), c.floor, 1e-6f) << c.luminance;
    }
    EXPECT_FALSE(CBatchScan::IsGroupableLuminance(nan));

    // Walked from the newest: 0.99 wins at once, else the best above the
    // floor, the newer on a tie; series without pictures (-1) are skipped.
    EXPECT_EQ(CBatchScan::ChooseAutomaticSeries({0.995f, 0.6f, 0.99f}, 0.5f), 2);
    EXPECT_EQ(CBatchScan::ChooseAutomaticSeries({0.995f, 0.6f, 0.7f}, 0.5f), 0);
    EXPECT_EQ(CBatchScan::ChooseAutomaticSeries({0.7f, 0.7f, -1.0f}, 0.5f), 1);
    EXPECT_EQ(CBatchScan::ChooseAutomaticSeries({0.5f, 0.4f}, 0.5f), -1);
    EXPECT_EQ(CBatchScan::ChooseAutomaticSeries({}, 0.5f), -1);
    EXPECT_EQ(CBatchScan::WaveSize(1), 1);
    EXPECT_EQ(CBatchScan::WaveSize(3), 3);
    EXPECT_GE(CBatchScan::WaveSize(0), 1);
}

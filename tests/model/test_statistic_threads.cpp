// The usage statistics counted from two threads at once, as the GUI thread
// and the batch worker do: no count is lost, in memory or in the file.
// Also built on its own under ThreadSanitizer (scripts/tsan.sh).
#include "model/statistic.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts m_iImagesSaved from this thread and a second one at once.
void CountFromTwoThreads(HDRStatistic &store, int counts)
{
    const auto count = [&store, counts] {
        for (int i = 0; i < counts; ++i)
            store.HandleValue(QStringLiteral("m_iImagesSaved"), 1);
    };
    std::thread worker(count);
    count();
    worker.join();
}

bool ReportShows(HDRStatistic &store, int total)
{
    return store.CreateText().contains(QStringLiteral("Ergebnisbilder gespeichert: %1<br/>").arg(total));
}

} // namespace

// Every count tries its write; into a folder that cannot be made (below a
// file of the test's own) the writes fail at once, so many counts meet in
// the update.
TEST(StatisticThreads, TwoThreadsCountingOneKeyLoseNoCount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    HDRStatistic store(file.fileName() + QStringLiteral("/statistic/"));
    CountFromTwoThreads(store, 10000);
    EXPECT_TRUE(ReportShows(store, 20000));
}

// Writes of the same file from two threads: the last one holds the total.
TEST(StatisticThreads, TwoThreadsWritingTheFileLeaveTheTotal)
{
    // In memory where the system offers it: each count syncs the file.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + QStringLiteral("/statistic-XXXXXX") : QString());
    ASSERT_TRUE(dir.isValid());
    HDRStatistic store(dir.path() + QLatin1Char('/'));
    CountFromTwoThreads(store, 300);
    EXPECT_TRUE(ReportShows(store, 600));
    EXPECT_EQ(QSettings(store.IniFile(), QSettings::IniFormat).value("m_iImagesSaved").toInt(), 600);
}

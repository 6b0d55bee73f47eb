// The tests' release of readers that wait on a named pipe: it frees and names
// only a reader that waits on a pipe, and leaves every other entry as it is.

#include "tests/support/piperelease.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_piperelease {

bool MakePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Opens the pipe for reading, which waits for a writer, and reads to its end;
// the bytes read, or -1 when the open failed.
long ReadToEnd(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    long total = 0;
    char buffer[64];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        total += n;
    ::close(fd);
    return total;
}

bool IsPipe(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace test_piperelease

TEST(PipeRelease, OnlyAReaderWaitingOnAPipeIsFreedAndNamed)
{
    using namespace test_piperelease;
    QTemporaryDir dir;
    const QString waiting = dir.filePath("waiting");
    const QString unread = dir.filePath("unread");
    // A pipe the code under test rightly replaced by a regular file.
    const QString replaced = dir.filePath("replaced");
    const QString missing = dir.filePath("missing");
    ASSERT_TRUE(MakePipe(waiting));
    ASSERT_TRUE(MakePipe(unread));
    {
        QFile file(replaced);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    std::future<long> reader = std::async(std::launch::async, ReadToEnd, waiting);
    // The waiting pipe comes last: by the time its reader is free, every
    // other name has been tried at least once.
    testsupport::CPipeRelease release({unread, replaced, missing, waiting}, std::chrono::milliseconds(0));
    // A release that never comes fails here instead of hanging the suite.
    if (reader.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader was never freed";
        ::close(::open(QFile::encodeName(waiting).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
    EXPECT_EQ(reader.get(), 0);
    release.Stop();

    EXPECT_TRUE(release.Released());
    EXPECT_EQ(release.ReleasedPipes().join(QLatin1Char('|')).toStdString(), waiting.toStdString());
    EXPECT_TRUE(IsPipe(unread));
    EXPECT_FALSE(QFileInfo::exists(missing));
    QFile file(replaced);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

/*
 * Checks that the downloader fetches a local file URL by itself after construction. It signals
 * downloaded both on success, with the file's bytes, and on failure, with empty data.
 */
#include "gui/base/FileDownloader.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(FileDownloader, FetchesAFileAndSignalsAFailureWithoutData)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/welcome.html");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>Willkommen</p>");
    }
    FileDownloader found(QUrl::fromLocalFile(path), nullptr);
    EXPECT_TRUE(found.downloadedData().isEmpty()) << "nothing before downloaded()";
    QSignalSpy done(&found, &FileDownloader::downloaded);
    // The signal comes from the event loop, so this waits up to 10 seconds and reads the data only
    // after it arrives.
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(found.downloadedData(), QByteArray("<p>Willkommen</p>"));

    FileDownloader missing(QUrl::fromLocalFile(home.path() + QStringLiteral("/fehlt.html")), nullptr);
    QSignalSpy failed(&missing, &FileDownloader::downloaded);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_TRUE(missing.downloadedData().isEmpty());
}

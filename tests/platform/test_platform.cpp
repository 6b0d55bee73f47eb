/*
 * Tests of the platform layer's folders, system figures, log output and product identity, each a
 * separate gtest case with no shared state. The folder tests rely on TempHome: while one lives the
 * user folders follow its home, and a nested one takes over only until it goes. The contents
 * folder is the parent of the application folder unless set, with a trailing slash dropped and an
 * empty text taking the setting back. System figures are checked only within wide bounds, and the
 * log case reads lines back through LogCapture.
 */
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/productinfo.h"
#include "platform/sysinfo.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testsupport;

TEST(PlatformPaths, UserFoldersFollowHome)
{
    TempHome home;
    EXPECT_EQ(PL_HomeFolder(), QDir::cleanPath(home.path()));
    EXPECT_EQ(PL_UserDataFolder(), QDir::cleanPath(home.path()) + "/Varnelo Orvanta");
    EXPECT_EQ(PL_FamilyFolder(), QDir::cleanPath(home.path()) + "/Quendra Series");
    {
        TempHome other;
        EXPECT_EQ(PL_UserDataFolder(), QDir::cleanPath(other.path()) + "/Varnelo Orvanta");
    }
    // Once the inner TempHome has gone, the folders follow the outer home again.
    EXPECT_EQ(PL_UserDataFolder(), QDir::cleanPath(home.path()) + "/Varnelo Orvanta");
}

TEST(PlatformPaths, ContentsIsParentOfApplicationFolder)
{
    EXPECT_EQ(PL_ContentsFolder(), QDir::cleanPath(PL_ApplicationFolder() + "/.."));
    PL_SetContentsFolder("/some/where/Contents/");
    EXPECT_EQ(PL_ContentsFolder(), QString("/some/where/Contents"));
    // An empty text takes back the earlier setting, so the parent of the application folder is
    // expected again.
    PL_SetContentsFolder(QString());
    EXPECT_EQ(PL_ContentsFolder(), QDir::cleanPath(PL_ApplicationFolder() + "/.."));
}

TEST(PlatformPaths, TempFolderExists)
{
    EXPECT_TRUE(QDir(PL_TempFolder()).exists());
}

TEST(PlatformSysinfo, MemoryFiguresAreSane)
{
    const uint64_t physical = PL_PhysicalMemoryBytes();
    // More than 256 MiB and less than 2^50 bytes.
    EXPECT_GT(physical, 256ull << 20);
    EXPECT_LT(physical, 1ull << 50);
    const uint64_t available = PL_AvailableMemoryBytes();
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, physical);
}

TEST(PlatformSysinfo, FreeDiskSpace)
{
    TempHome home;
    EXPECT_GT(PL_FreeDiskBytes(home.path().toLocal8Bit().constData()), 0u);
    // A folder that does not exist, a null pointer and an empty path each give 0 instead of
    // failing.
    EXPECT_EQ(PL_FreeDiskBytes("/no/such/folder/anywhere"), 0u);
    EXPECT_EQ(PL_FreeDiskBytes(nullptr), 0u);
    EXPECT_EQ(PL_FreeDiskBytes(""), 0u);
}

TEST(PlatformSysinfo, DiskBlockSize)
{
    TempHome home;
    const uint64_t block = PL_DiskBlockBytes(QFile::encodeName(home.path()).constData());
    EXPECT_GE(block, 512u);
    // block & (block - 1) is zero only for a power of two: 4096 & 4095 is 0, while 1536 & 1535 is
    // 1024.
    EXPECT_EQ(block & (block - 1), 0u) << block;
    EXPECT_EQ(PL_DiskBlockBytes("/no/such/folder/anywhere"), 0u);
    EXPECT_EQ(PL_DiskBlockBytes(nullptr), 0u);
    EXPECT_EQ(PL_DiskBlockBytes(""), 0u);
}

TEST(PlatformSysinfo, TimeOfDayAdvances)
{
    // Read between two readings of the system clock: milliseconds since the
    // epoch, however long a busy machine takes over the sleep.
    const auto systemMs = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const double before = systemMs();
    const double a = PL_TimeOfDayMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double b = PL_TimeOfDayMs();
    const double after = systemMs();
    EXPECT_GT(a, 1.5e12); // after 2017
    // The millisecond of slack on each side lets the two clocks differ slightly in rounding.
    EXPECT_GE(a, before - 1.0);
    // The sleep lasts at least 5 ms; asking for 4 leaves a millisecond of slack between the
    // readings.
    EXPECT_GE(b - a, 4.0);
    EXPECT_LE(b, after + 1.0);
}

TEST(PlatformLog, LinesReachTheSinkWithoutNewline)
{
    LogCapture capture;
    PL_Log("%11.4f ms %s", 1.5, "kernel");
    PL_LogLine("plain line\n");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    // "%11.4f" pads 1.5 to width 11 with four decimals: "1.5000" has six characters, so five
    // spaces lead.
    EXPECT_EQ(lines[0], "     1.5000 ms kernel");
    // The line feed given to PL_LogLine does not reach the sink.
    EXPECT_EQ(lines[1], "plain line");
}

TEST(PlatformProductInfo, Identity)
{
    EXPECT_STREQ(PL_PRODUCT_DISPLAY_NAME, "Varnelo Orvanta");
    EXPECT_EQ(PL_PRODUCT_VERSION_FAMILY, 1);
    EXPECT_EQ(PL_PRODUCT_VERSION_VERSION, 2);
}

// A home folder named in any script: the timeline's free space (its title
// and its clean-up) and the options window's disk range come from the real
// disk query (not the dock's seam), and the manual's path is logged as it
// is named.

#include "engine/MP_calc.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "model/options.h"
#include "platform/paths.h"
#include "tests/gui/main/mainwindowtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/urlcatcher.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace test_userfolders {

constexpr double BYTES_PER_GB = 1073741824.0;

// Latin-1 letters (whose Latin-1 bytes are no file name here) and scripts
// that Latin-1 cannot hold at all.
const char *const FOLDER_NAMES[] = {"jürgen", "renée", "юрий", "写真"};

// The disk as statvfs tells it for a folder.
struct SDisk
{
    bool m_bKnown = false;
    double m_dTotalGB = 0.0;
    double m_dFreeGB = 0.0;
};

SDisk DiskOf(const QString &folder)
{
    struct statvfs st = {};
    SDisk disk;
    if (statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return disk;
    disk.m_bKnown = true;
    disk.m_dTotalGB = static_cast<double>(st.f_blocks) * static_cast<double>(st.f_frsize) / BYTES_PER_GB;
    disk.m_dFreeGB = static_cast<double>(st.f_bavail) * static_cast<double>(st.f_frsize) / BYTES_PER_GB;
    return disk;
}

// HOME points at a folder of that name, with the user data folder in it.
class CNamedHome
{
public:
    explicit CNamedHome(const char *name)
        : m_strHome(m_Dir.path() + QLatin1Char('/') + QString::fromUtf8(name))
        , m_Home("HOME", QFile::encodeName(m_strHome))
    {
        QDir().mkpath(PL_UserDataFolder());
    }
    QString Home() const { return m_strHome; }

private:
    QTemporaryDir m_Dir;
    QString m_strHome;
    testsupport::ScopedEnvironment m_Home;
};

// An undo point with a few real bytes in its folder, and its row.
void AddUndoPoint(HDRTimelineDockWidget &dock)
{
    const int level = dock.RowCount();
    const QString folder = HDRMainWindow::UndoFolderPath(level);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile picture(folder + QStringLiteral("/undo.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    ASSERT_EQ(picture.write(QByteArray(4096, 'u')), 4096);
    picture.close();
    std::vector<uint16_t> thumbnail(HDRTimelineDockWidget::THUMBNAIL_WIDTH * HDRTimelineDockWidget::THUMBNAIL_HEIGHT * 3,
                                    1000);
    dock.AddItem(thumbnail.data(), HDRTimelineDockWidget::THUMBNAIL_WIDTH, HDRTimelineDockWidget::THUMBNAIL_HEIGHT,
                 level, QStringLiteral("Punkt"), true);
}

class UserFolders : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(HDRTimelineDockWidget::s_FreeSpaceGB) << "the real disk query is under test"; }
    void TearDown() override
    {
        // The options window hands its settings to the engine.
        MP_UI_SetPreviewSize(1.0f);
        MP_UI_SetPreviewScaleMode(0);
        MP_UI_SetCompressionLevel(1);
        MP_UI_SetHDRGammaValue(2.2f);
        COptions::destroy();
    }
};

TEST_F(UserFolders, TheTimelineTellsAndKeepsTheFreeSpaceOfTheRealDisk)
{
    const QString prefix = QStringLiteral("Timeline Window - 1 Undo-Eintrag - 0.00 GB (");
    const QString suffix = QStringLiteral(" GB verfügbar)");
    for (const char *name : FOLDER_NAMES) {
        SCOPED_TRACE(name);
        CNamedHome home(name);
        ASSERT_TRUE(PL_UserDataFolder().startsWith(home.Home()));
        HDRTimelineDockWidget dock(QStringLiteral("Timeline Window"), nullptr);

        // Other programs write to the disk meanwhile: the answer lies
        // between what statvfs says before and after.
        const SDisk before = DiskOf(PL_UserDataFolder());
        ASSERT_TRUE(before.m_bKnown);
        AddUndoPoint(dock);
        const double free = HDRTimelineDockWidget::FreeSpaceGB();
        const SDisk after = DiskOf(PL_UserDataFolder());
        const double low = std::min(before.m_dFreeGB, after.m_dFreeGB) - 0.01;
        const double high = std::max(before.m_dFreeGB, after.m_dFreeGB) + 0.01;
        EXPECT_GE(free, 0.0);
        EXPECT_GE(free, low);
        EXPECT_LE(free, high);

        const QString title = dock.windowTitle();
        const bool framed = title.startsWith(prefix) && title.endsWith(suffix);
        EXPECT_TRUE(framed) << title.toStdString();
        if (framed) {
            bool number = false;
            const qsizetype length = title.size() - prefix.size() - suffix.size();
            const double shown = title.mid(prefix.size(), length).toDouble(&number);
            EXPECT_TRUE(number) << title.toStdString();
            EXPECT_GE(shown, low);
            EXPECT_LE(shown, high);
        }

        // A gigabyte more than is free asks for space: the older point goes.
        AddUndoPoint(dock);
        const double minimumGB = after.m_dFreeGB + 1.0;
        const int amount = dock.GetAutoDeleteAmount(1000, minimumGB);
        EXPECT_GT(amount, 0);
        dock.AutoDeleteCheck(1000, minimumGB, amount);
        EXPECT_EQ(dock.RowCount(), 1);
        EXPECT_FALSE(QFileInfo::exists(HDRMainWindow::UndoFolderPath(1)));
    }
}

TEST_F(UserFolders, TheOptionsWindowSizesTheMinimalFreeSpaceByTheRealDisk)
{
    for (const char *name : FOLDER_NAMES) {
        SCOPED_TRACE(name);
        CNamedHome home(name);
        const SDisk disk = DiskOf(PL_UserDataFolder());
        ASSERT_TRUE(disk.m_bKnown);
        ASSERT_GE(disk.m_dTotalGB, 2.0) << "a disk this small cannot show a range";

        const auto window = std::make_unique<HDROptionsWindow>(nullptr);
        EXPECT_EQ(window->m_pUndoSafetyMem->minimum(), 1.0);
        EXPECT_EQ(window->m_pUndoSafetyMem->maximum(), std::trunc(disk.m_dTotalGB));
        // The first start's default is a tenth of the disk.
        EXPECT_EQ(window->m_pUndoSafetyMem->value(), std::trunc(disk.m_dTotalGB / 10.0));
        EXPECT_TRUE(QFile::exists(HDROptionsWindow::SettingsPath()));
        COptions::destroy();
    }
}

TEST_F(MainWindowTest, TheManualsPathIsLoggedAsItIsNamed)
{
    testsupport::CUrlCatcher catcher({QStringLiteral("file")});
    COptions::getInstance()->m_sLocale = QStringLiteral("de_DE");
    QTemporaryDir dir;
    for (const char *name : FOLDER_NAMES) {
        SCOPED_TRACE(name);
        const QString contents = dir.path() + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral("/Contents");
        PL_SetContentsFolder(contents);
        testsupport::LogCapture log;
        W().help();
        const QString manual = contents + QStringLiteral("/help/varnelohelp2_de_DE.pdf");
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Öffne: " + manual.toStdString()});
        ASSERT_FALSE(catcher.m_Urls.isEmpty());
        EXPECT_EQ(catcher.m_Urls.last(), QUrl::fromLocalFile(manual));
    }
}

} // namespace test_userfolders

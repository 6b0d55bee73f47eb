// The start-up steps one by one: the family version file, the installer
// switch, the log, the browser page of the first starts and the FreeImage
// message handler.
#include "app/startup.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "tests/support/childrun.h"
#include "tests/support/lockentry.h"
#include "tests/support/piperelease.h"
#include "tests/support/testsupport.h"
#include "tests/support/urlcatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace test_startup {

namespace {

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString LanguageIni()
{
    return PL_UserDataFolder() + QStringLiteral("/language.ini");
}

QString LocaleStored()
{
    return QSettings(LanguageIni(), QSettings::IniFormat).value(QStringLiteral("locale")).toString();
}

// A Contents folder whose link file names a browser page, while it lives.
class CBrowserPage
{
public:
    explicit CBrowserPage(const QString &page)
    {
        QDir().mkpath(m_Dir.path() + "/settings");
        QSettings link(m_Dir.path() + "/settings/link_varnelo.ini", QSettings::IniFormat);
        link.setValue(QStringLiteral("openbrowserpage"), page);
        link.sync();
        // The presets dock needs a factory preset, or the program ends.
        QFile::copy(QCoreApplication::applicationDirPath() + "/../settings/varnelopp_v2_01_natural.ini",
                    m_Dir.path() + "/settings/varnelopp_v2_01_natural.ini");
        PL_SetContentsFolder(m_Dir.path());
    }
    ~CBrowserPage() { PL_SetContentsFolder(QString()); }
    QString Path() const { return m_Dir.path(); }

private:
    QTemporaryDir m_Dir;
};

// A child's step: the start's browser page with the Contents folder given;
// the number of pages it opened.
int OpenTheBrowserPageOf(const QString &contents)
{
    PL_SetContentsFolder(contents);
    testsupport::CUrlCatcher catcher({QStringLiteral("https")});
    OpenBrowserPageOnFirstStarts();
    return static_cast<int>(catcher.m_Urls.size());
}
const testsupport::SChildStep s_OpenTheBrowserPage("open the browser page", OpenTheBrowserPageOf);

// What the process writes to its standard output file while f runs.
std::string CapturedStdout(const std::function<void()> &f)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/out.txt").toLocal8Bit();
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    FILE *file = std::fopen(path.constData(), "w");
    dup2(fileno(file), fileno(stdout));
    f();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::fclose(file);
    return ReadText(QString::fromLocal8Bit(path)).toStdString();
}

} // namespace

TEST(Startup, VersionIniKeepsItsKeysInOrder)
{
    testsupport::TempHome home;
    EXPECT_EQ(InstanceIdentifier(), QStringLiteral("VARNELO_1_2_C935FDA1"));
    ASSERT_TRUE(WriteVersionIni());
    EXPECT_EQ(VersionIniPath(), home.path() + QStringLiteral("/Quendra Series/Varnelo Orvanta.ini"));
    const QString text = ReadText(VersionIniPath());
    const QStringList keys = {"Path=",
                              "Display_Name=",
                              "Application=",
                              "Version_Family=1\n",
                              "Version_Version=2\n",
                              "Version_Major=1\n",
                              "Version_Minor=14\n",
                              "Version_Build=2132\n"};
    int at = 0;
    for (const QString &key : keys) {
        const int found = text.indexOf(key, at);
        EXPECT_GE(found, at) << key.toStdString() << " in\n" << text.toStdString();
        at = found < 0 ? at : found;
    }
    const QSettings ini(VersionIniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Path").toString(), PL_ApplicationFolder());
    EXPECT_EQ(ini.value("Display_Name").toString(), QStringLiteral("Varnelo Orvanta"));
    EXPECT_EQ(ini.value("Application").toString(), QStringLiteral("com.quendra.varnelo-orvanta"));
    EXPECT_EQ(ini.value("Version_Build").toInt(), 2132);
    // Every start writes it anew.
    ASSERT_TRUE(WriteVersionIni());
    EXPECT_EQ(ReadText(VersionIniPath()), text);

    // Values the INI format must quote or escape come back unchanged.
    QTemporaryDir dir;
    const QString path = dir.path() + "/values.ini";
    const QStringList values = {"/a,b/c",      "x;y",      "@at",    " lead",     "trail ", "quo\"te",
                                "back\\slash", "Ümlaut ß", "eq=ual", "tab\tline", "",       "plain/path with spaces"};
    QByteArray written = "[General]\n";
    for (int i = 0; i < values.size(); ++i)
        written += "k" + QByteArray::number(i) + '=' + IniStringValue(values.at(i)) + '\n';
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written);
    out.close();
    const QSettings read(path, QSettings::IniFormat);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(read.value(QStringLiteral("k%1").arg(i)).toString(), values.at(i)) << values.at(i).toStdString();
}

TEST(Startup, AnUnwritableFamilyFolderLosesOnlyThatFile)
{
    testsupport::TempHome home;
    QFile blocker(home.path() + QStringLiteral("/Quendra Series"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WriteVersionIni());
}

TEST(Startup, InstallerSwitchStoresAKnownLanguageOnly)
{
    struct
    {
        QStringList arguments;
        bool exits;
        const char *locale; // null: no language.ini
    } const cases[] = {
        {{"varnelo", "-InitializeAndExit", "-Lang_EN"}, true, "en_GB"},
        {{"varnelo", "-InitializeAndExit", "-Lang_DE"}, true, "de_DE"},
        {{"varnelo", "-InitializeAndExit", "-Lang_FR"}, true, "fr_FR"},
        {{"varnelo", "-InitializeAndExit"}, true, nullptr},
        {{"varnelo", "-InitializeAndExit", "-Lang_IT"}, true, nullptr},
        {{"varnelo", "-InitializeAndExit", "-lang_en"}, true, nullptr},
        {{"varnelo", "-Lang_EN", "-InitializeAndExit"}, false, nullptr},
        {{"varnelo", "/pictures/a.jpg"}, false, nullptr},
        {{"varnelo"}, false, nullptr},
    };
    for (const auto &c : cases) {
        testsupport::TempHome home;
        EXPECT_EQ(HandleInstallerSwitch(c.arguments), c.exits) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(QFile::exists(LanguageIni()), c.locale != nullptr) << c.arguments.join(' ').toStdString();
        if (c.locale) {
            EXPECT_EQ(LocaleStored(), QLatin1String(c.locale));
        }
    }
}

TEST(Startup, LogReceivesStandardOutputWhileOn)
{
    testsupport::TempHome home;
    // Without the user data folder there is no log for this start.
    StartLogging();
    PL_Log("lost line");
    StopLogging();
    EXPECT_FALSE(QFile::exists(StartupLogPath()));

    QDir().mkpath(PL_UserDataFolder());
    StartLogging();
    PL_Log("Programm-ID: %s", "VARNELO_1_2_C935FDA1");
    StopLogging();
    const std::string console = CapturedStdout([]() { PL_Log("Startup-Time: 12 ms"); });
    EXPECT_NE(console.find("Startup-Time: 12 ms"), std::string::npos);
    EXPECT_EQ(ReadText(StartupLogPath()), QStringLiteral("Programm-ID: VARNELO_1_2_C935FDA1\n"));

    // Rewritten at every start.
    StartLogging();
    PL_Log("second start");
    StopLogging();
    EXPECT_EQ(ReadText(StartupLogPath()), QStringLiteral("second start\n"));
}

TEST(Startup, BrowserPageOpensOnTheFirstTwoStartsAndTheCountGoesOn)
{
    testsupport::TempHome home;
    testsupport::CUrlCatcher catcher({QStringLiteral("https")});
    const QString oem = PL_UserDataFolder() + QStringLiteral("/oem.ini");
    {
        // No link file: no page, no count.
        OpenBrowserPageOnFirstStarts();
        CBrowserPage empty{QString()};
        OpenBrowserPageOnFirstStarts();
        EXPECT_FALSE(QFile::exists(oem));
    }
    CBrowserPage page(QStringLiteral("https://varnelo.example.org/welcome"));
    for (unsigned start = 1; start <= 4; ++start) {
        OpenBrowserPageOnFirstStarts();
        EXPECT_EQ(QSettings(oem, QSettings::IniFormat).value(QStringLiteral("loaded")).toUInt(), start);
        EXPECT_EQ(catcher.m_Urls.size(), static_cast<int>(std::min(start, 2u)));
    }
    EXPECT_EQ(catcher.m_Urls.value(0), QUrl(QStringLiteral("https://varnelo.example.org/welcome")));
}

// A pipe or a folder at the lock of "oem.ini", where QSettings' lock would
// wait for good: the count is written past a pipe or an empty folder, which
// are taken away; a folder that holds a file stays and the count is lost.
// Either way the step ends and opens the page. Run in a child process, so
// that a step that waits fails the test instead of hanging it.
TEST(Startup, TheBrowserPageCountGetsPastAPipeOrAFolderAtItsLock)
{
    for (const auto &form : testsupport::LOCK_ENTRY_FORMS) {
        SCOPED_TRACE(form.m_pszName);
        testsupport::TempHome home;
        CBrowserPage page(QStringLiteral("https://varnelo.example.org/welcome"));
        const QString oem = PL_UserDataFolder() + QStringLiteral("/oem.ini");
        const QString lock = oem + QStringLiteral(".lock");
        ASSERT_TRUE(QDir().mkpath(PL_UserDataFolder()));
        ASSERT_TRUE(testsupport::MakeLockEntry(lock, form.m_eEntry));
        testsupport::CPipeRelease release(form.m_eEntry == testsupport::ELockEntry::Pipe ? QStringList{lock} : QStringList(),
                                          std::chrono::seconds(20));
        const testsupport::SChildRun run =
            testsupport::RunInChild("open the browser page", page.Path(), std::chrono::seconds(60));
        release.Stop();
        if (!run.m_bEnded) {
            ADD_FAILURE() << "the step did not end";
            continue;
        }
        EXPECT_EQ(release.ReleasedPipes(), QStringList()) << "the step waited on the pipe";
        EXPECT_EQ(run.m_iExitCode, 1) << "the page was not opened";
        const bool removable = testsupport::RemovableLockEntry(form.m_eEntry);
        const std::string logged =
            (removable ? "Settings file replaced: " : "Settings file not replaced: ") + lock.toStdString();
        EXPECT_NE(std::find(run.m_Log.begin(), run.m_Log.end(), logged), run.m_Log.end());
        EXPECT_EQ(QFileInfo::exists(lock), !removable);
        if (removable) {
            EXPECT_EQ(QSettings(oem, QSettings::IniFormat).value(QStringLiteral("loaded")).toUInt(), 1u);
        } else {
            EXPECT_FALSE(QFileInfo::exists(oem));
        }
    }
}

TEST(Startup, FreeImageMessagesGoToTheProcessOutput)
{
    const std::string known = CapturedStdout([]() { FreeImageErrorHandler(FIF_JPEG, "broken marker"); });
    EXPECT_EQ(known, "\n*** JPEG Format\nbroken marker\n ***\n");
    const std::string unknown = CapturedStdout([]() { FreeImageErrorHandler(FIF_UNKNOWN, "no type"); });
    EXPECT_EQ(unknown, "\n*** no type\n ***\n");
}

} // namespace test_startup

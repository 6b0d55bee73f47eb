// Every settings file the program reads or writes outside its Contents, in
// three forms: one byte over its limit (that byte a hole), a pipe, and a file
// of exactly its limit. The start and every step that meets such a file end
// without waiting on the pipe. The first two forms count as absent, with a
// log line naming the file, and a later write leaves a regular file in their
// place; the third is read.

#include "tests/gui/main/documenttest.h"

#include "app/startup.h"
#include "engine/openclmanager.h"
#include "gui/base/hdrcollapsible.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/windows/hdraboutwindow.h"
#include "gui/windows/hdrpanoramaview.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/project.h"
#include "platform/opener.h"
#include "platform/settingsfile.h"
#include "tests/support/piperelease.h"
#include "tests/support/urlcatcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QToolButton>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace test_settingsfiles {

// The forms a row's file is planted in; each test runs once per form through the suites
// instantiated at the end.
enum class EForm
{
    // One byte longer than the row's limit.
    OverLimit,
    Pipe,
    // Exactly the row's limit: the largest size that must still be read.
    AtLimit
};

enum class EUse
{
    // Read before anything writes it: what it holds changes what the program does.
    Read,
    // Written before anything reads it, whatever stood there.
    WriteFirst
};

// One settings file under test: where it lives, what is planted there, its size limit, and how the
// test sees whether the program used it.
struct SRow
{
    const char *m_pszName;
    QString m_strPath;
    // What the planted file holds before the comment that fills it to its limit.
    QByteArray m_Contents;
    // The size in bytes the planted file is filled to; the OverLimit form adds one byte to it.
    qint64 m_iLimit;
    EUse m_eUse;
    // Whether the start meets the file; otherwise m_Meet does, after it.
    bool m_bAtStart;
    // Whether the contents (Read) or the write (WriteFirst) took effect; a
    // row the start meets only looks, the others meet the file first.
    std::function<bool()> m_Meet;
    // Whether the program has written the file by the end of the test.
    bool m_bWritten;
};

// How long a CPipeRelease lets the program wait on a planted pipe before freeing it; a freed pipe
// counts as a wait, and ExpectOutcome fails on it.
const std::chrono::seconds PIPE_WAIT(20);

// Log prefixes that each mark a path counted as absent; LoggedRefusal looks for any prefix
// followed directly by the path.
const char *const REFUSALS[] = {"Settings file not read: ", "Settings file replaced: ", "Undo point: left out "};

// A value of an INI file that is a regular file; never opens anything else.
QVariant Stored(const QString &path, const char *key)
{
    // The check comes first because opening a pipe to read waits for a writer; a pipe, a folder or
    // a missing path all give an invalid QVariant.
    if (!QFileInfo(path).isFile())
        return QVariant();
    return QSettings(path, QSettings::IniFormat).value(QLatin1String(key));
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Removing first makes the open create a new regular file; opening an existing pipe to write
    // would wait for a reader.
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The row's file in the form: its contents and a comment line up to the
// limit, then one byte of hole beyond it; or a pipe.
void Plant(const SRow &row, EForm form)
{
    QDir().mkpath(QFileInfo(row.m_strPath).absolutePath());
    QFile::remove(row.m_strPath);
    const QByteArray path = QFile::encodeName(row.m_strPath);
    if (form == EForm::Pipe) {
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << row.m_pszName;
        return;
    }
    // The contents must end in a newline, so the filling comment starts a line of its own and does
    // not lengthen the last value.
    ASSERT_TRUE(row.m_Contents.endsWith('\n')) << row.m_pszName;
    // Two bytes go to the ';' that opens the comment and to its closing newline, so the file is
    // exactly the limit: with a limit of 100 and 24 bytes of contents, 74 x's give 24 + 1 + 74 + 1
    // = 100.
    const qint64 fill = row.m_iLimit - row.m_Contents.size() - 2;
    ASSERT_GE(fill, 0) << row.m_pszName;
    WriteBytes(row.m_strPath, row.m_Contents + ';' + QByteArray(fill, 'x') + '\n');
    ASSERT_EQ(QFileInfo(row.m_strPath).size(), row.m_iLimit) << row.m_pszName;
    if (form == EForm::OverLimit) {
        // truncate to one more than the limit adds a single zero byte that is never written, so
        // only the size says the file is too long.
        ASSERT_EQ(::truncate(path.constData(), row.m_iLimit + 1), 0) << row.m_pszName;
    }
}

// The program's own start before its window: the browser page count of a
// bundle with a page, and the interface language.
class CEarlyStart
{
public:
    // Writes a link settings file with a browser page into a temporary contents folder, points the
    // contents folder there only for the first-start call and clears it again; the https catcher
    // of the fixture takes the page instead of a browser.
    explicit CEarlyStart(const QString &contents)
    {
        QDir().mkpath(contents + "/settings");
        QSettings link(contents + "/settings/link_varnelo.ini", QSettings::IniFormat);
        link.setValue(QStringLiteral("openbrowserpage"), QStringLiteral("https://varnelo.example.org/welcome"));
        link.sync();
        PL_SetContentsFolder(contents);
        OpenBrowserPageOnFirstStarts();
        PL_SetContentsFolder(QString());
        // A German system locale makes the en_GB that the language.ini row plants tell apart from
        // what the program would choose by itself.
        COptions::OverrideSystemLocale(QStringLiteral("de_DE"));
        COptions::getInstance()->init();
    }
};

// Base fixture: SetUp plants every row before the document fixture's own start, then records at
// once whether the start took the rows it meets; derived fixtures give their rows through Rows.
class SettingsFileTest : public DocumentTest, public ::testing::WithParamInterface<EForm>
{
protected:
    // Both XDG variables point into the test folder, so a desktop-entry lookup sees only the
    // planted data folder and a folder no code here creates.
    SettingsFileTest()
        : m_DataHome("XDG_DATA_HOME", QFile::encodeName(m_Dir.path() + "/data"))
        , m_DataDirs("XDG_DATA_DIRS", QFile::encodeName(m_Dir.path() + "/nodata"))
    {
    }

    void SetUp() override
    {
        // The sink is set before anything is planted, so refusals logged during the early start
        // and DocumentTest::SetUp are kept; the lock guards the list against lines logged from
        // other threads.
        PL_SetLogSink([this](const std::string &line) {
            const std::lock_guard<std::mutex> lock(m_LogMutex);
            m_EarlyLogged << QString::fromStdString(line);
        });
        PlantNeighbours();
        // Rows is called here and not in the constructor: a virtual call there would reach only
        // the base's empty list.
        m_Rows = Rows();
        QStringList pipes;
        for (const SRow &row : m_Rows) {
            Plant(row, GetParam());
            pipes << row.m_strPath;
        }
        // Only the Pipe form hands the planted paths to the release, so no start can hang on any
        // of them; the other forms give it none.
        m_pRelease = std::make_unique<testsupport::CPipeRelease>(GetParam() == EForm::Pipe ? pipes : QStringList(),
                                                                 PIPE_WAIT);
        // The early start runs before DocumentTest::SetUp, as the program's own start does before
        // its window, so the rows it meets are read at the same point.
        CEarlyStart early(m_Dir.path() + "/contents");
        DocumentTest::SetUp();
        // Rows met by the start are checked right after it, before a later step can write them;
        // the && leaves m_Meet uncalled for the others, which get false until the test body meets
        // them.
        for (const SRow &row : m_Rows)
            m_Took.push_back(row.m_bAtStart && row.m_Meet());
    }
    void TearDown() override
    {
        // The release goes first, so its waiting on the pipes has ended before the document
        // fixture tears down.
        m_pRelease.reset();
        DocumentTest::TearDown();
        // The locale override and the global style scheme, which a read stylecode.ini changes, go
        // back to their defaults for the tests that follow.
        COptions::OverrideSystemLocale(QString());
        CStyleSheetEngine::Global().SetScheme(CStyleSheetEngine::DEFAULT_STYLE_CODE,
                                              CStyleSheetEngine::DEFAULT_STYLE_COLOR,
                                              CStyleSheetEngine::DEFAULT_STYLE_BORDER);
    }

    // The files planted before the start.
    virtual std::vector<SRow> Rows() { return {}; }

    QString User() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/"); }
    QString Family() const { return m_Home.path() + QStringLiteral("/Quendra Series/"); }
    QString Apps() const { return m_Dir.path() + QStringLiteral("/apps"); }
    QString Viewer() const { return m_Dir.path() + QStringLiteral("/viewer"); }

    // A family version file whose Path names the given folder and whose Display_Name is the given
    // name.
    static QByteArray FamilyFile(const QString &folder, const char *name)
    {
        return "[General]\nPath=" + QFile::encodeName(folder) + "\nDisplay_Name=" + name +
               "\nApplication=varied\nVersion_Family=3\nVersion_Version=2\n";
    }
    // A minimal preset file; its DisplayName is what the rows check tiles, copies and exports
    // against.
    static QByteArray PresetFile(const char *name, const char *category, unsigned stamp)
    {
        return QByteArray("[General]\nCategory=") + category + "\nDisplayName=" + name +
               "\nTimeStamp=" + QByteArray::number(stamp) + '\n';
    }

    // Sound files beside the planted ones: two family applications to
    // choose from, a user preset for a project's copy, a program for the
    // desktop entry.
    void PlantNeighbours()
    {
        // A file of each name sits in Apps(), the folder the family files give as Path.
        for (const char *name : {"Other A", "Other B", "Varied App"})
            WriteBytes(Apps() + '/' + name, "x");
        WriteBytes(Family() + "Other A.ini", FamilyFile(Apps(), "Other A"));
        WriteBytes(Family() + "Other B.ini", FamilyFile(Apps(), "Other B"));
        // The user preset with stamp 777 is the one the copy and export rows use, and whose copy
        // the project rows plant.
        WriteBytes(User() + "varnelopp_vu_000001.ini", PresetFile("Mine", "user", 777));
        // An executable script that only exits, so the desktop entry's Exec names a runnable
        // program.
        WriteBytes(Viewer(), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(Viewer(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Matches on the settings path's file name alone and returns the first such tile in the dock,
    // or null if there is none.
    HDRPresetGroupBox *Tile(const QString &fileName)
    {
        for (HDRPresetGroupBox *tile : W().m_pPresetsDockWidget->m_vecPresetGroupBoxes)
            if (QFileInfo(tile->m_pPostProcessing->m_strSettingsPath).fileName() == fileName)
                return tile;
        return nullptr;
    }
    int TileCount() { return static_cast<int>(W().m_pPresetsDockWidget->m_vecPresetGroupBoxes.size()); }

    // The log named the path as a file counted as absent.
    bool LoggedRefusal(const QString &path) const
    {
        // Takes the same lock as the sink and searches both the early lines and the fixture's own,
        // since a refusal may be logged before or after DocumentTest::SetUp.
        const std::lock_guard<std::mutex> lock(m_LogMutex);
        for (const char *refusal : REFUSALS)
            if (m_EarlyLogged.contains(refusal + path) || m_Logged.contains(refusal + path))
                return true;
        return false;
    }

    // Checks what the program did with the row's file.
    void ExpectOutcome(const SRow &row, bool took, const QStringList &released)
    {
        SCOPED_TRACE(row.m_pszName);
        // Both OverLimit and Pipe must be counted as absent; only AtLimit is read.
        const bool refused = GetParam() != EForm::AtLimit;
        EXPECT_FALSE(released.contains(row.m_strPath)) << "the program waited on the pipe";
        // A WriteFirst row must succeed in every form, since the write replaces what stood there;
        // a Read row must take its contents only at the limit: Pipe with a Read row expects false
        // and a logged refusal.
        EXPECT_EQ(took, row.m_eUse == EUse::WriteFirst || !refused);
        EXPECT_EQ(LoggedRefusal(row.m_strPath), refused);
        // A written file must now be regular and under the limit, so the pipe or oversized file
        // was replaced and not written through.
        if (row.m_bWritten) {
            const QFileInfo written(row.m_strPath);
            EXPECT_TRUE(written.isFile());
            EXPECT_LT(written.size(), row.m_iLimit);
        }
    }

    testsupport::ScopedEnvironment m_DataHome;
    testsupport::ScopedEnvironment m_DataDirs;
    // Catches opens of https addresses, such as the browser page of the early start; the oem.ini
    // row takes an empty catcher as proof that its count was read.
    testsupport::CUrlCatcher m_Urls{{QStringLiteral("https")}};
    std::unique_ptr<testsupport::CPipeRelease> m_pRelease;
    std::vector<SRow> m_Rows;
    std::vector<bool> m_Took;
    QStringList m_EarlyLogged;
};

// The files of the user folder and the others the program meets outside a
// project, planted before the start.
class SettingsFiles : public SettingsFileTest
{
protected:
    // A home of its own for the installer row, so the switch writes its language.ini apart from
    // the user folder the running window uses.
    QString SwitchHome() const { return m_Dir.path() + QStringLiteral("/switchhome"); }

    std::vector<SRow> Rows() override
    {
        const QString user = User();
        const qint64 small = PL_SETTINGS_FILE_LIMIT;
        const qint64 preset = CPostProcessing::PRESET_FILE_LIMIT;
        const QString exported = m_Dir.path() + "/export/varied.ini";
        const QString switchLanguage = SwitchHome() + "/Varnelo Orvanta/language.ini";
        return {
            // ---- met by the start
            {"language.ini", user + "language.ini", "[General]\nlocale=en_GB\n", small, EUse::Read, true,
             [] { return COptions::getInstance()->m_sLocale == QLatin1String("en_GB"); }, true},
            {"oem.ini", user + "oem.ini", "[General]\nloaded=5\n", small, EUse::Read, true,
             [this] { return m_Urls.m_Urls.isEmpty(); }, true},
            {"options.ini", user + "options.ini", "[gamma]\nvalue=1.7\n", HDROptionsWindow::SETTINGS_FILE_LIMIT,
             EUse::Read, true, [this] { return std::abs(W().m_pOptionsWindow->m_pGammaSpinBox->value() - 1.7) < 1e-6; },
             true},
            {"rawdevshowagain.ini", user + "rawdevshowagain.ini", "[General]\nKept=1\nrawdevshowagain=false\n", small,
             EUse::Read, true, [user] { return Stored(user + "rawdevshowagain.ini", "Kept").isValid(); }, true},
            {"selectedexternal.ini", user + "selectedexternal.ini", "[General]\nSelected=Other B\n", small, EUse::Read,
             true, [this] { return W().m_pQuendraComboBox->currentText() == QLatin1String("Other B"); }, false},
            {"statistic.ini", user + "statistic.ini", "[General]\nm_iProjectsLoaded=41\n", small, EUse::Read, true,
             [user] { return Stored(user + "statistic.ini", "m_iProjectsLoaded").toInt() == 41; }, true},
            {"stylecode.ini", user + "stylecode.ini", "[General]\nstylecode=4\n", small, EUse::Read, true,
             [] { return CStyleSheetEngine::Global().StyleCode() == 4; }, false},
            {"window.ini", user + "window.ini", "[imagepreview]\nadditional\\checked=true\n", small, EUse::Read, true,
             [this] { return W().m_pImagePreview->ExtraFunctionsButton()->isChecked(); }, true},
            {"collapsibles.ini", user + "collapsibles.ini", "[PostProcessingDock]\nPostProcess=false\n", small,
             EUse::Read, true, [this] { return !W().m_pPostProcessingDockWidget->PostProcessSection()->IsOpened(); },
             true},
            {"family version file", Family() + "Varied.ini", FamilyFile(Apps(), "Varied App"), small, EUse::Read, true,
             [this] { return W().m_lQuendraDisplayNames.contains(QStringLiteral("Varied App")); }, false},
            {"user preset", user + "varnelopp_vu_000007.ini", PresetFile("Varied preset", "user", 7), preset,
             EUse::Read, true, [this] { return Tile(QStringLiteral("varnelopp_vu_000007.ini")) != nullptr; }, false},
            // ---- met by a step after the start
            {"lastsaveformat.ini", user + "lastsaveformat.ini", "[General]\nlastDialogPath=/varied/folder\n", small,
             EUse::Read, false,
             [this] {
                 // The read comes first, so a refusal is seen; the write that follows makes the
                 // program leave a regular file in the planted one's place.
                 const QString read = W().pathfromFolderSettings(QStringLiteral("lastDialogPath"));
                 W().pathToFolderSettings(QStringLiteral("/pictures/a.jpg"), QStringLiteral("lastDialogPath"), true);
                 return read == QLatin1String("/varied/folder");
             },
             true},
            {"panorama.ini", user + "panorama.ini", "[General]\nmousevertikalinvert=true\n", small, EUse::Read, false,
             [this] {
                 // Read, then write back, so the row both checks the read and leaves a written
                 // file.
                 W().m_pPanoramaView->MouseInvertFromSettings();
                 const bool read = W().m_pPanoramaView->m_bMouseVertikalInvert;
                 W().m_pPanoramaView->MouseInvertToSettings();
                 return read;
             },
             true},
            {"welcome.ini", user + "welcome.ini", "[General]\nShowAlways=false\n", small, EUse::Read, false,
             [user] {
                 // The welcome window reads welcome.ini from the user folder while it is built;
                 // its checkbox then shows whether the planted false was taken.
                 HDRWelcomeWindow welcome(QString(), user, true, nullptr);
                 const bool read = !welcome.m_pShowAlwaysCheck->isChecked();
                 welcome.ShowAlwaysToSettings();
                 return read;
             },
             true},
            {"kernel.ini", user + "kernel.ini", "[General]\nforceCPU_MP_loaded=3\n", small, EUse::Read, false,
             [] {
                 // Read, then write back; the row counts the result of the read as the file taken.
                 const bool read = OpenCLManager::getInstance()->kernelSpeedFromSettings();
                 OpenCLManager::getInstance()->kernelSpeedToSettings();
                 return read;
             },
             true},
            {"preset to import", m_Dir.path() + "/import/varied.ini", PresetFile("Imported", "user", 555), preset,
             EUse::Read, false,
             [this] {
                 // IMPORT_OK counts as read; a refused file must give another answer.
                 return W().m_pPresetsDockWidget->CheckSettingsImportable(m_Dir.path() + "/import/varied.ini") ==
                        HDRPresetsDockWidget::IMPORT_OK;
             },
             false},
            {"desktop entry", m_Dir.path() + "/data/applications/varied-viewer.desktop",
             "[Desktop Entry]\nName=Varied Viewer\nExec=" + QFile::encodeName(Viewer()) + " %f\n", small, EUse::Read,
             false,
             [this] {
                 // A non-empty command list means the planted entry was read and its Exec used.
                 return !PL_OpenerCommands(QStringLiteral("varied-viewer"), {m_Dir.path() + "/picture.tif"}).isEmpty();
             },
             false},
            {"combine window's file", user + "_tempA.ini", PresetFile("Planted", "user", 1), preset, EUse::WriteFirst,
             false,
             [this, user] {
                 // Showing the combine window writes its file; the planted preset has no
                 // VersionBuild, so 2132 there proves the program's write replaced it.
                 W().m_pPresetCombineWindow->show();
                 const bool written = Stored(user + "_tempA.ini", "VersionBuild").toInt() == 2132;
                 W().m_pPresetCombineWindow->close();
                 return written;
             },
             false},
            {"preset copy's file", user + "temp.ini", PresetFile("Planted", "user", 1), preset, EUse::WriteFirst,
             false,
             [this] {
                 // A successful copy adds exactly one tile, so the count is taken before the copy.
                 const int tiles = TileCount();
                 W().m_pPresetsDockWidget->copyPresetClicked(Tile(QStringLiteral("varnelopp_vu_000001.ini")),
                                                             QStringLiteral("Copied"));
                 return TileCount() == tiles + 1;
             },
             false},
            {"exported preset", exported, PresetFile("Planted", "user", 1), preset, EUse::WriteFirst, false,
             [this, exported] {
                 // The export must succeed and leave the user preset's display name, not the
                 // planted one.
                 return Tile(QStringLiteral("varnelopp_vu_000001.ini"))->m_pPostProcessing->ToSettings(exported) &&
                        Stored(exported, "DisplayName").toString() == QLatin1String("Mine");
             },
             true},
            {"installer's language.ini", switchLanguage, "[General]\nlocale=de_DE\n", small, EUse::WriteFirst, false,
             [this, switchLanguage] {
                 // HOME is changed only for this call and restored when the scoped object ends;
                 // the switch must store fr_FR over the planted de_DE.
                 const testsupport::ScopedEnvironment home("HOME", QFile::encodeName(SwitchHome()));
                 HandleInstallerSwitch({QStringLiteral("varnelo"), QStringLiteral("-InitializeAndExit"),
                                        QStringLiteral("-Lang_FR")});
                 return Stored(switchLanguage, "locale").toString() == QLatin1String("fr_FR");
             },
             true},
        };
    }
};

// The project's own files and its preset copies, each met by opening the
// project anew.
class ProjectSettingsFiles : public SettingsFileTest
{
protected:
    void LoadPicture()
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("scene.png")));
        ASSERT_NE(Series(), nullptr);
    }
    QString Project() const { return m_Dir.path() + QStringLiteral("/proj.varneloProject"); }
    QString Data() const { return m_Dir.path() + QStringLiteral("/proj.varnelodata/"); }

    // A row and the sound files it needs beside it.
    struct SProjectRow
    {
        SRow m_Row;
        std::vector<std::pair<QString, QByteArray>> m_Neighbours;
    };

    // The saved project's bytes are the project row's contents; each row comes with the neighbour
    // files that must stand beside it for its file to be met.
    std::vector<SProjectRow> ProjectRows(const QByteArray &project)
    {
        const qint64 small = IProject::SETTINGS_FILE_LIMIT;
        const qint64 preset = CPostProcessing::PRESET_FILE_LIMIT;
        const QByteArray level = "[General]\nundolevel=0\n";
        const auto opened = [this] { return Series() != nullptr; };
        return {
            {{"project file", Project(), project, small, EUse::Read, false, opened, false}, {}},
            {{"timeline.ini", Data() + "timeline.ini", level, small, EUse::Read, false,
              [this] { return Series() != nullptr && W().m_iUndoLevel == 0; }, false},
             {{Data() + "temp0/undo.dat", QByteArray(115200, '\0')}}},
            {{"undo point's datetime.ini", Data() + "temp0/datetime.ini", "[General]\ndatetime=Varied date\n", small,
              EUse::Read, false,
              [this] {
                  // Exactly one timeline entry, whose tooltip shows the planted datetime, proves
                  // the undo point's file was read.
                  return W().m_pTimelineDock->RowCount() == 1 &&
                         W().m_pTimelineDock->m_lThumbnails[0]->toolTip().contains(QStringLiteral("Varied date"));
              },
              false},
             {{Data() + "timeline.ini", level}}},
            {{"factory preset's copy", Data() + "varnelopp_v2_01_natural.ini", PresetFile("Varied copy", "natural", 1),
              preset, EUse::Read, false,
              [this] {
                  // The copy in the data folder must win over the factory preset of the same name.
                  return Tile(QStringLiteral("varnelopp_v2_01_natural.ini"))->m_pPostProcessing->m_strDisplayName ==
                         QLatin1String("Varied copy");
              },
              false},
             {}},
            {{"user preset's copy", Data() + "varnelopp_vu_000001.ini", PresetFile("Varied user copy", "user", 777),
              preset, EUse::Read, false,
              [this] {
                  return Tile(QStringLiteral("varnelopp_vu_000001.ini"))->m_pPostProcessing->m_strDisplayName ==
                         QLatin1String("Varied user copy");
              },
              false},
             {}},
        };
    }

    // Back to the saved project: its file, and nothing planted in its data folder.
    void Restore(const QByteArray &project)
    {
        // Undoes what the previous row planted; QDir::System is in the filter because Files alone
        // does not list pipes.
        WriteBytes(Project(), project);
        ASSERT_TRUE(HDRMainWindow::removeDir(Data() + "temp0"));
        for (const QString &name : QDir(Data()).entryList({QStringLiteral("timeline.ini"),
                                                           QStringLiteral("varnelopp_*.ini")},
                                                          QDir::Files | QDir::System))
            ASSERT_TRUE(QFile::remove(Data() + name));
    }
};

TEST_P(SettingsFiles, TheStartAndEveryStepCountAFileOverItsLimitOrAPipeAsAbsent)
{
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        if (m_Rows[i].m_bAtStart)
            continue;
        SCOPED_TRACE(m_Rows[i].m_pszName);
        // Rows not met by the start are met here, in the order of the list, while the window is
        // still open.
        m_Took[i] = m_Rows[i].m_Meet();
    }
    {
        CDialogAnswerer answerer;
        // The window closes before the release stops, so a write made on closing counts, and a
        // pipe it waited on shows up in the released list.
        EXPECT_TRUE(W().close());
    }
    m_pRelease->Stop();
    const QStringList released = m_pRelease->ReleasedPipes();
    for (size_t i = 0; i < m_Rows.size(); ++i)
        ExpectOutcome(m_Rows[i], m_Took[i], released);
}

TEST_P(ProjectSettingsFiles, OpeningTheProjectCountsAFileOverItsLimitOrAPipeAsAbsent)
{
    LoadPicture();
    // The path is set first so the save writes the project where the rows then plant it.
    W().m_sProjectPath = Project();
    {
        CDialogAnswerer answerer;
        ASSERT_TRUE(W().saveProjectFile());
    }
    // The saved bytes are kept so every row starts from the same project.
    QByteArray project;
    {
        QFile file(Project());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        project = file.readAll();
    }
    for (const SProjectRow &entry : ProjectRows(project)) {
        const SRow &row = entry.m_Row;
        SCOPED_TRACE(row.m_pszName);
        Restore(project);
        for (const auto &[path, bytes] : entry.m_Neighbours)
            WriteBytes(path, bytes);
        Plant(row, GetParam());
        bool took = false;
        QStringList released;
        {
            testsupport::CPipeRelease release(GetParam() == EForm::Pipe ? QStringList{row.m_strPath}
                                                                                           : QStringList(),
                                              PIPE_WAIT);
            CDialogAnswerer answerer;
            // newProject drops the loaded project, so openProject reads every file of it anew.
            W().newProject();
            W().openProject(Project());
            // The release stops before m_Meet, so the released list holds only waits of the
            // opening itself.
            release.Stop();
            released = release.ReleasedPipes();
            took = row.m_Meet();
        }
        ExpectOutcome(row, took, released);
    }
}

// Gives each instantiated test its form as a suffix; the empty name is reached only for a value
// outside the enum.
std::string FormName(const ::testing::TestParamInfo<EForm> &info)
{
    switch (info.param) {
    case EForm::OverLimit: return "OverLimit";
    case EForm::Pipe: return "Pipe";
    case EForm::AtLimit: return "AtLimit";
    }
    return "";
}

// Each suite runs once per form, three times in all.
INSTANTIATE_TEST_SUITE_P(Forms, SettingsFiles, ::testing::Values(EForm::OverLimit, EForm::Pipe, EForm::AtLimit),
                         FormName);
INSTANTIATE_TEST_SUITE_P(Forms, ProjectSettingsFiles,
                         ::testing::Values(EForm::OverLimit, EForm::Pipe, EForm::AtLimit), FormName);

} // namespace test_settingsfiles

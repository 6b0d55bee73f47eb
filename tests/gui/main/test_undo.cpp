// Undo points in the real main window: what a point writes, how the stack
// pushes and pops, the limits, a point whose files vanished, a point that
// cannot be written, closing the window, which removes only the undo
// folders, and a second running copy of the program, which keeps its own.

#include "tests/gui/main/documenttest.h"

#include "engine/MP_calc.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "platform/paths.h"
#include "tests/support/childrun.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/lockrefusal.h"

#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <chrono>
#include <map>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

class Undo : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Enough free disk: only the count limit applies.
        HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return 1000.0; };
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
        ASSERT_NE(Series(), nullptr);
    }
    void TearDown() override
    {
        HDRTimelineDockWidget::s_FreeSpaceGB = nullptr;
        DocumentTest::TearDown();
    }
    QString User() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/"); }
    HDRTimelineDockWidget &Timeline() { return *W().m_pTimelineDock; }
    QString UndoIcon() { return W().getUndoAct->icon().name(); }
    static void Mark(const QString &folder)
    {
        QFile marker(folder + QStringLiteral("/mark"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    // Beside the undo folders, entries whose names start like theirs: the
    // folders "temp3backup", "temp12.old", "temporary", and a file "temp4".
    void AddLookAlikes()
    {
        for (const char *name : kLookAlikeFolders) {
            ASSERT_TRUE(QDir().mkpath(User() + name));
            Mark(User() + name);
        }
        QFile file(User() + kLookAlikeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a point");
    }
    void ExpectLookAlikesWhole()
    {
        for (const char *name : kLookAlikeFolders)
            EXPECT_TRUE(QFileInfo(User() + name + "/mark").isFile()) << name;
        QFile file(User() + kLookAlikeFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kLookAlikeFile;
        EXPECT_EQ(file.readAll(), QByteArray("not a point"));
    }

    static constexpr const char *kLookAlikeFolders[] = {"temp3backup", "temp12.old", "temporary"};
    static constexpr const char *kLookAlikeFile = "temp4";
};

} // namespace

TEST_F(Undo, APointHoldsItsFilesAndTheIconCountsThePoints)
{
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    const QString title = W().windowTitle();
    {
        CDialogAnswerer answerer;
        W().setUndo();
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty()) << qPrintable(answerer.m_ProgressLogs.join('\n'));
    }
    const QString folder = User() + QStringLiteral("temp0/");
    EXPECT_TRUE(QFileInfo(folder + "undo.varneloProject").isFile());
    EXPECT_TRUE(QFileInfo(folder + "undo.varnelodata/CMap0000.dat").isFile());
    EXPECT_EQ(QFileInfo(folder + "undo.dat").size(), 115200);
    const QString date = QSettings(folder + "datetime.ini", QSettings::IniFormat).value("datetime").toString();
    EXPECT_TRUE(date.contains(" - ")) << qPrintable(date);

    // The result letterboxed on the view background, a third of the screen wide.
    int canvasWidth = 0;
    int canvasHeight = 0;
    W().GetTimeLineImageSize(&canvasWidth, &canvasHeight);
    EXPECT_EQ(canvasWidth, QGuiApplication::primaryScreen()->geometry().width() / 3);
    EXPECT_EQ(canvasHeight, canvasWidth * 3 / 4);
    const QImage jpeg(folder + "undo.jpg");
    ASSERT_EQ(jpeg.size(), QSize(canvasWidth, canvasHeight));
    const QRect place = HDRMainWindow::UndoPictureRect(37, 23, canvasWidth, canvasHeight);
    EXPECT_EQ(place.size(), QSize(37, 23));
    const QColor background{QRgb(MP_UI_GetBackgroundColor())};
    const QColor corner = jpeg.pixelColor(2, 2);
    EXPECT_NEAR(corner.red(), background.red(), 3);
    EXPECT_NEAR(corner.blue(), background.blue(), 3);
    EXPECT_GT(qAbs(jpeg.pixelColor(place.center()).blue() - background.blue()), 40);

    ASSERT_EQ(Timeline().RowCount(), 1);
    EXPECT_EQ(Timeline().m_lRowBoxes[0]->title(), date);
    EXPECT_EQ(W().m_iUndoLevel, 0);
    EXPECT_EQ(UndoIcon(), "UndoLaden01");
    EXPECT_TRUE(W().getUndoAct->isEnabled());
    EXPECT_EQ(W().m_iChangeCounter, 2);
    // The user's document is still unsaved and has no project.
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    EXPECT_TRUE(W().m_sProjectPath.isEmpty());
    EXPECT_EQ(W().windowTitle(), title);
    EXPECT_EQ(MP_UI_GetSaveTimeLineMode(), 0);

    // The icon counts the points up to ten, then shows ten and more.
    const struct
    {
        int level;
        const char *icon;
        bool enabled;
    } cases[] = {{-1, "UndoLaden", false},  {-7, "UndoLaden", false},  {0, "UndoLaden01", true},
                 {1, "UndoLaden02", true},  {8, "UndoLaden09", true},  {9, "UndoLaden10", true},
                 {10, "UndoLaden10p", true}, {99, "UndoLaden10p", true}};
    for (const auto &c : cases) {
        W().setUndoLevel(c.level);
        EXPECT_EQ(UndoIcon(), c.icon) << c.level;
        EXPECT_EQ(W().getUndoAct->isEnabled(), c.enabled) << c.level;
        EXPECT_EQ(W().m_iUndoLevel, std::max(c.level, -1));
    }
}

TEST_F(Undo, GetUndoRestoresTheNewestPointAndRemovesIt)
{
    CDialogAnswerer answerer;
    W().setUndo();
    W().setUndo();
    ASSERT_EQ(Timeline().RowCount(), 2);
    const QString project = m_Dir.path() + QStringLiteral("/mine.varneloProject");
    W().m_sProjectPath = project;
    // By identity, not address: the restored series may be given the freed
    // one's address.
    ASSERT_EQ(Series()->GetCount(), 1);
    const uint64_t before = Series()->m_vecExposures[0]->GetIdentity();

    W().getUndo();
    ASSERT_NE(Series(), nullptr);
    ASSERT_EQ(Series()->GetCount(), 1);
    EXPECT_NE(Series()->m_vecExposures[0]->GetIdentity(), before);
    EXPECT_EQ(LoadedName(), "motiv.png");
    EXPECT_EQ(W().m_iUndoLevel, 0);
    EXPECT_EQ(Timeline().RowCount(), 1);
    EXPECT_EQ(Timeline().m_iCurrentLevel, 0);
    EXPECT_FALSE(QFileInfo::exists(User() + "temp1"));
    EXPECT_TRUE(QFileInfo::exists(User() + "temp0/undo.varneloProject"));
    // Still the user's project, still unsaved.
    EXPECT_EQ(W().m_sProjectPath, project);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    EXPECT_TRUE(W().getUndoAct->isEnabled());

    W().getUndo();
    EXPECT_EQ(W().m_iUndoLevel, -1);
    EXPECT_FALSE(W().getUndoAct->isEnabled());
    EXPECT_EQ(UndoIcon(), "UndoLaden");
    EXPECT_EQ(Timeline().RowCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(User() + "temp0"));
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty()) << qPrintable(answerer.m_DialogTexts.join('\n'));
}

TEST_F(Undo, AVanishedPointIsNotRestoredAndTheDocumentStays)
{
    {
        CDialogAnswerer answerer;
        W().setUndo();
    }
    W().MarkDocumentChanged();
    const QString project = m_Dir.path() + QStringLiteral("/mine.varneloProject");
    W().m_sProjectPath = project;
    W().updateWindowTitle();
    const QString title = W().windowTitle();
    CExposureSeries *series = Series();
    const uint64_t picture = series->m_vecExposures[0]->GetIdentity();
    // Another instance removed the undo folders when it closed.
    HDRMainWindow::removeDir(User() + "temp0");

    CDialogAnswerer answerer;
    W().getUndo();
    EXPECT_EQ(answerer.m_DialogTexts, QStringList("Projektdateien unvollständig."));
    ASSERT_EQ(Series(), series);
    EXPECT_EQ(series->m_vecExposures[0]->GetIdentity(), picture);
    EXPECT_EQ(W().m_sProjectPath, project);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    EXPECT_EQ(W().windowTitle(), title);
    EXPECT_FALSE(Timeline().m_bRestore);
    EXPECT_EQ(Timeline().RowCount(), 0);
}

TEST_F(Undo, WithAMaximumOfOneTheNewestPointStaysInTemp0)
{
    {
        CDialogAnswerer answerer;
        W().setUndo();
        W().setUndo();
    }
    ASSERT_EQ(Timeline().RowCount(), 2);
    // A lower limit applies once the options are confirmed.
    W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(0);
    {
        CDialogAnswerer ok([](QWidget *dialog) { CDialogAnswerer::PressButton(dialog, QStringLiteral("OK")); });
        W().properties();
    }
    EXPECT_EQ(Timeline().RowCount(), 1);
    EXPECT_EQ(W().m_iUndoLevel, 0);
    Mark(User() + "temp0");

    CDialogAnswerer answerer;
    W().setUndo();
    EXPECT_EQ(Timeline().RowCount(), 1);
    EXPECT_EQ(W().m_iUndoLevel, 0);
    EXPECT_TRUE(QFileInfo::exists(User() + "temp0/undo.varneloProject"));
    EXPECT_FALSE(QFileInfo::exists(User() + "temp0/mark"));
    EXPECT_FALSE(QFileInfo::exists(User() + "temp1"));
}

TEST_F(Undo, WithoutAPictureOnScreenOnlyTheProjectIsWritten)
{
    // The post-processing view before any preset was shown.
    W().m_pCurrentPostProcessing = nullptr;
    CDialogAnswerer answerer;
    W().SaveUndo();
    EXPECT_TRUE(QFileInfo::exists(User() + "temp0/undo.varneloProject"));
    for (const char *file : {"undo.jpg", "undo.dat", "datetime.ini"})
        EXPECT_FALSE(QFileInfo::exists(User() + "temp0/" + file)) << file;
    EXPECT_EQ(Timeline().RowCount(), 0);
    EXPECT_EQ(W().m_iUndoLevel, 0);
}

TEST_F(Undo, APointThatCannotBeWrittenIsReportedOnceAndLeavesNoTrace)
{
    // A file where the undo folder must go.
    QFile blocker(User() + "temp0");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    W().m_iChangeCounter = 7;
    const QString title = W().windowTitle();
    CDialogAnswerer answerer;
    W().setUndo();
    ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains("Dateifehler")) << qPrintable(answerer.m_ProgressLogs.first());
    EXPECT_EQ(W().m_iUndoLevel, -1);
    EXPECT_FALSE(W().getUndoAct->isEnabled());
    EXPECT_EQ(Timeline().RowCount(), 0);
    EXPECT_EQ(W().m_iChangeCounter, 7);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    EXPECT_TRUE(W().m_sProjectPath.isEmpty());
    EXPECT_EQ(W().windowTitle(), title);
}

TEST_F(Undo, LoadingARowOfAMuchChangedDocumentKeepsThePresentStateFirst)
{
    CDialogAnswerer answerer;
    W().setUndo();
    W().setUndo();
    W().m_iChangeCounter = 4;
    Timeline().m_lLoadButtons[0]->click();
    ASSERT_EQ(Timeline().RowCount(), 3);
    EXPECT_EQ(W().m_iUndoLevel, 2);
    EXPECT_EQ(Timeline().m_iCurrentLevel, 2);
    EXPECT_TRUE(Timeline().m_lThumbnails[0]->m_bChecked);
    EXPECT_FALSE(Timeline().m_lThumbnails[2]->m_bChecked);
    // Restoring an older point removes none.
    EXPECT_TRUE(QFileInfo::exists(User() + "temp2/undo.varneloProject"));
    EXPECT_NE(Series(), nullptr);
    Timeline().show();
    Screenshot(&Timeline(), "timeline_dock.png");
}

TEST_F(Undo, ClosingRemovesTheUndoFoldersAndNothingElse)
{
    {
        CDialogAnswerer answerer;
        W().setUndo();
    }
    for (const char *name : {"temp12", "templates", "my temple.varnelodata", "attempt3"}) {
        QDir().mkpath(User() + name);
        Mark(User() + name);
    }
    AddLookAlikes();
    W().saveProjectAct->setEnabled(false);
    CDialogAnswerer answerer;
    EXPECT_TRUE(W().close());
    EXPECT_FALSE(QFileInfo::exists(User() + "temp0"));
    EXPECT_FALSE(QFileInfo::exists(User() + "temp12"));
    for (const char *name : {"templates", "my temple.varnelodata", "attempt3"})
        EXPECT_TRUE(QFileInfo::exists(User() + name + "/mark")) << name;
    ExpectLookAlikesWhole();
    EXPECT_EQ(Timeline().RowCount(), 0);
}

// Deleting a point renumbers the folders after it; clearing removes them all.
// Neither touches what only looks like an undo folder.
TEST_F(Undo, DeletingAndClearingPointsLeaveLookAlikesAlone)
{
    CDialogAnswerer answerer([](QWidget *modal) { CDialogAnswerer::PressButton(modal, QStringLiteral("Ja")); });
    for (int i = 0; i < 3; ++i)
        W().setUndo();
    ASSERT_EQ(Timeline().RowCount(), 3);
    AddLookAlikes();

    Timeline().m_lDeleteButtons[0]->click();
    EXPECT_EQ(Timeline().RowCount(), 2);
    EXPECT_TRUE(QFileInfo(User() + "temp1/undo.varneloProject").isFile());
    EXPECT_FALSE(QFileInfo::exists(User() + "temp2"));
    ExpectLookAlikesWhole();

    W().clearUndo();
    EXPECT_EQ(Timeline().RowCount(), 0);
    for (const char *name : {"temp0", "temp1"})
        EXPECT_FALSE(QFileInfo::exists(User() + name)) << name;
    ExpectLookAlikesWhole();
}

namespace test_undo_copies {

constexpr int ENDED_WITHOUT_A_WORD = 42;

// Every entry below the folder with its size and modification time.
std::map<QString, std::pair<qint64, qint64>> EntriesWithTimes(const QString &folder)
{
    std::map<QString, std::pair<qint64, qint64>> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries[info.filePath()] = {info.isDir() ? 0 : info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
    return entries;
}

QStringList Names(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A second copy of the program on the same home, started while the test's
// window runs: its window opens the picture "close:<path>" or "kill:<path>"
// names and sets an undo point, then closes as a user closes it ("Nein" to
// saving), or ends without a word as a killed copy does. Its exit code
// tells what it found: 0 all as it should be.
int SecondCopy(const QString &argument)
{
    const QString how = argument.section(QLatin1Char(':'), 0, 0);
    const QString picture = argument.section(QLatin1Char(':'), 1);
    MP_UI_Init(QFile::encodeName(PL_ContentsFolder() + QStringLiteral("/textures/")).constData(), 2);
    HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return 1000.0; };
    auto window = std::make_unique<HDRMainWindow>(-1, QString());
    window->show();
    int code = 0;
    const QString own = HDRMainWindow::UndoFolder();
    // Its own folder, and nothing left in it by a copy that was killed.
    if (own != PL_UserDataFolder() + QStringLiteral("/undo-copy2") || !Names(own).isEmpty())
        code = 2;
    {
        CDialogAnswerer answerer;
        window->loadImage(picture);
        window->setUndo();
    }
    if (!QFileInfo(own + QStringLiteral("/temp0/undo.varneloProject")).isFile())
        code = 3;
    if (how == QStringLiteral("kill"))
        ::_exit(ENDED_WITHOUT_A_WORD);
    {
        CDialogAnswerer answerer;
        if (!window->close())
            code = 4;
    }
    window.reset();
    MP_UI_SetTextureLoader(nullptr);
    COptions::destroy();
    MP_UI_Release();
    return code;
}
const testsupport::SChildStep s_SecondCopy("a second copy of the program", SecondCopy);

} // namespace test_undo_copies

// Two copies of the program at once on one home, as a picture opened from a
// file manager starts a second copy: the second keeps its undo points in a
// folder of its own, so the first copy's point keeps its files and brings
// back its own picture; closing the second removes only its folder, and a
// killed second copy's folder goes at a later start. A copy alone writes
// the undo points where they always were.
TEST_F(Undo, TwoRunningCopiesKeepTheirOwnUndoPoints)
{
    using namespace test_undo_copies;
    const QStringList before = Names(User());
    const int width = Series()->m_iWidth;
    {
        CDialogAnswerer answerer;
        W().setUndo();
    }
    QStringList withPoint = before + QStringList{QStringLiteral("temp0")};
    withPoint.sort();
    EXPECT_EQ(Names(User()), withPoint);
    EXPECT_EQ(Names(User() + "temp0"),
              (QStringList{"datetime.ini", "undo.dat", "undo.jpg", "undo.varneloProject", "undo.varnelodata"}));
    const auto point = EntriesWithTimes(User() + "temp0");
    const QString other = Png(QStringLiteral("anderes.png"), 41, 29);

    const testsupport::SChildRun killed =
        testsupport::RunInChild("a second copy of the program", "kill:" + other, std::chrono::seconds(120));
    ASSERT_TRUE(killed.m_bEnded);
    EXPECT_EQ(killed.m_iExitCode, ENDED_WITHOUT_A_WORD);
    EXPECT_TRUE(QFileInfo(User() + "undo-copy2/temp0/undo.varneloProject").isFile());
    EXPECT_TRUE(EntriesWithTimes(User() + "temp0") == point);

    const testsupport::SChildRun closed =
        testsupport::RunInChild("a second copy of the program", "close:" + other, std::chrono::seconds(120));
    ASSERT_TRUE(closed.m_bEnded);
    EXPECT_EQ(closed.m_iExitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(User() + "undo-copy2"));
    EXPECT_TRUE(EntriesWithTimes(User() + "temp0") == point);

    // The first copy's point brings back its own picture.
    CDialogAnswerer answerer;
    W().getUndo();
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty()) << qPrintable(answerer.m_DialogTexts.join('\n'));
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(LoadedName(), QStringLiteral("motiv.png"));
    EXPECT_EQ(Series()->m_iWidth, width);
}

namespace test_undo_copies {

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Started as the program starts, for a child copy.
std::unique_ptr<HDRMainWindow> StartCopy()
{
    MP_UI_Init(QFile::encodeName(PL_ContentsFolder() + QStringLiteral("/textures/")).constData(), 2);
    HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return 1000.0; };
    CDialogAnswerer answerer;
    auto window = std::make_unique<HDRMainWindow>(-1, QString());
    window->show();
    return window;
}

// Closed as a user closes it ("Nein" to saving); 0 when it closed.
int CloseCopy(std::unique_ptr<HDRMainWindow> window)
{
    int code = 0;
    {
        CDialogAnswerer answerer;
        if (!window->close())
            code = 9;
    }
    window.reset();
    MP_UI_SetTextureLoader(nullptr);
    COptions::destroy();
    MP_UI_Release();
    return code;
}

// A second copy that starts on a disk with no room (its place cannot be
// made), then, for "room:<picture>", sets a point once there is room, and
// for "full:<picture>" sets one while there still is none: that point is not
// set and the file error is shown, as for any point that cannot be written.
int SecondCopyWithoutRoomAtItsStart(const QString &argument)
{
    const QString how = argument.section(QLatin1Char(':'), 0, 0);
    const QString picture = argument.section(QLatin1Char(':'), 1);
    std::unique_ptr<HDRMainWindow> window;
    {
        const testsupport::CFileSizeLimit disk(0);
        window = StartCopy();
    }
    int code = HDRMainWindow::UndoFolder().isEmpty() ? 0 : 2;
    {
        CDialogAnswerer answerer;
        window->loadImage(picture);
        answerer.m_ProgressLogs.clear();
        if (how == QStringLiteral("full")) {
            const testsupport::CFileSizeLimit disk(0);
            window->setUndo();
            if (window->m_iUndoLevel != -1 || answerer.m_ProgressLogs.size() != 1 ||
                !answerer.m_ProgressLogs.first().contains(QStringLiteral("Dateifehler")))
                code = 3;
        } else {
            window->setUndo();
            const QString own = PL_UserDataFolder() + QStringLiteral("/undo-copy2");
            if (window->m_iUndoLevel != 0 || HDRMainWindow::UndoFolder() != own ||
                !QFileInfo(own + QStringLiteral("/temp0/undo.varneloProject")).isFile())
                code = 4;
        }
    }
    const int closed = CloseCopy(std::move(window));
    return code != 0 ? code : closed;
}
const testsupport::SChildStep s_SecondCopyWithoutRoom("a second copy without room at its start",
                                                      SecondCopyWithoutRoomAtItsStart);

// A second copy that sets a point, saves the project "<picture>|<project>"
// names with its points, and opens it again: the points saved are its own,
// and they come back into its own folder.
int SecondCopySavesAndOpensAProject(const QString &argument)
{
    const QString picture = argument.section(QLatin1Char('|'), 0, 0);
    const QString project = argument.section(QLatin1Char('|'), 1);
    std::unique_ptr<HDRMainWindow> window = StartCopy();
    const QString own = HDRMainWindow::UndoFolder();
    int code = own == PL_UserDataFolder() + QStringLiteral("/undo-copy2") ? 0 : 2;
    {
        CDialogAnswerer answerer;
        window->loadImage(picture);
        window->setUndo();
    }
    const QByteArray thumbnail = Contents(own + QStringLiteral("/temp0/undo.dat"));
    MP_UI_SetSaveTimeLineMode(1);
    window->m_sProjectPath = project;
    {
        CDialogAnswerer answerer;
        if (thumbnail.isEmpty() || !window->saveProjectFile())
            code = 3;
    }
    if (Contents(HDRMainWindow::ProjectDataFolder(project) + QStringLiteral("/temp0/undo.dat")) != thumbnail)
        code = 4;
    HDRMainWindow::removeDir(own + QStringLiteral("/temp0"));
    {
        CDialogAnswerer answerer;
        window->openProject(project);
    }
    MP_UI_SetSaveTimeLineMode(0);
    if (window->m_iUndoLevel != 0 || Contents(own + QStringLiteral("/temp0/undo.dat")) != thumbnail)
        code = 5;
    const int closed = CloseCopy(std::move(window));
    return code != 0 ? code : closed;
}
const testsupport::SChildStep s_SecondCopyProject("a second copy saves and opens a project",
                                                  SecondCopySavesAndOpensAProject);

} // namespace test_undo_copies

// A second copy that holds no place of its own (the disk was full at its
// start) never uses the first copy's: it claims again when it sets a point,
// and where it still cannot, no point is set and it says so. On a home
// that refuses kernel locks (a network home) the copies still keep their
// own places. In every case the first copy's point keeps its files and
// times, and each second copy's close leaves them.
TEST_F(Undo, ACopyWithoutAPlaceOfItsOwnNeverTouchesAnothersPoints)
{
    using namespace test_undo_copies;
    {
        CDialogAnswerer answerer;
        W().setUndo();
    }
    const auto point = EntriesWithTimes(User() + "temp0");
    ASSERT_FALSE(point.empty());
    const QString other = Png(QStringLiteral("anderes.png"), 41, 29);
    const struct
    {
        const char *what;
        const char *step;
        QString argument;
        testsupport::ELockRefusal refusal;
    } rows[] = {
        {"no room at its start, room later", "a second copy without room at its start", "room:" + other,
         testsupport::ELockRefusal::None},
        {"no room at its start nor at its point", "a second copy without room at its start", "full:" + other,
         testsupport::ELockRefusal::None},
        {"locks refused on descriptors not open for writing", "a second copy of the program", "close:" + other,
         testsupport::ELockRefusal::NotOpenForWriting},
        {"no locks at all", "a second copy of the program", "close:" + other, testsupport::ELockRefusal::NoLocks},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const testsupport::CLockRefusal refusal(row.refusal);
        const testsupport::SChildRun copy = testsupport::RunInChild(row.step, row.argument, std::chrono::seconds(120));
        ASSERT_TRUE(copy.m_bEnded);
        EXPECT_EQ(copy.m_iExitCode, 0);
        EXPECT_TRUE(EntriesWithTimes(User() + "temp0") == point);
        EXPECT_EQ(Names(User()).filter(QStringLiteral("undo-copy")), QStringList());
    }
    // The first copy's point still brings back its own picture.
    CDialogAnswerer answerer;
    W().getUndo();
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty()) << qPrintable(answerer.m_DialogTexts.join('\n'));
    EXPECT_EQ(LoadedName(), QStringLiteral("motiv.png"));
}

// A second copy saves a project with its undo points and opens it again:
// the project holds the second copy's points, which come back into its own
// folder, and the first copy's point keeps its files and times.
TEST_F(Undo, ASecondCopySavesAndOpensAProjectWithItsOwnPoints)
{
    using namespace test_undo_copies;
    {
        CDialogAnswerer answerer;
        W().setUndo();
    }
    const auto point = EntriesWithTimes(User() + "temp0");
    const QString project = m_Dir.path() + QStringLiteral("/zweite.varneloProject");
    const testsupport::SChildRun copy =
        testsupport::RunInChild("a second copy saves and opens a project",
                                Png(QStringLiteral("anderes.png"), 41, 29) + "|" + project, std::chrono::seconds(120));
    ASSERT_TRUE(copy.m_bEnded);
    EXPECT_EQ(copy.m_iExitCode, 0);
    EXPECT_TRUE(EntriesWithTimes(User() + "temp0") == point);
    EXPECT_NE(Contents(HDRMainWindow::ProjectDataFolder(project) + "/temp0/undo.dat"),
              Contents(User() + "temp0/undo.dat"));
    EXPECT_FALSE(QFileInfo::exists(User() + "undo-copy2"));
}

// The project file and the project commands: what a save writes, what an
// open restores, the refusals, the folder operations, and the question about
// unsaved work when the window closes.

#include "tests/gui/main/documenttest.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "model/postprocessing.h"
#include "model/projectsave.h"
#include "tests/support/fulldisk.h"
#include "tests/support/piperelease.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

class Project : public DocumentTest
{
protected:
    void LoadPicture()
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("scene.png")));
        ASSERT_NE(Series(), nullptr);
    }
    QString Path(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }
    // The picture loaded and saved as proj.varneloProject.
    QString SavedProject()
    {
        LoadPicture();
        W().m_sProjectPath = Path(QStringLiteral("proj.varneloProject"));
        CDialogAnswerer answerer;
        W().saveProjectFile();
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty()) << qPrintable(answerer.m_ProgressLogs.join('\n'));
        return W().m_sProjectPath;
    }
    static QByteArray Contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
};

std::vector<uint16_t> FullPicture(const CExposureSeries &series)
{
    const CExposure *e = series.m_vecExposures.first();
    return std::vector<uint16_t>(e->m_pusBuffer, e->m_pusBuffer + size_t(e->m_iWidth) * e->m_iHeight * 3);
}

} // namespace

TEST_F(Project, ASavedProjectHoldsItsKeysAndDataFolder)
{
    const QString path = SavedProject();
    const QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value("Version").toInt(), 200);
    EXPECT_TRUE(file.value("PostProcessing").toBool());
    EXPECT_EQ(file.value("SaveMode").toInt(), 8);
    EXPECT_TRUE(file.contains("ExposureSeries/Size"));
    EXPECT_TRUE(QFileInfo(Path("proj.varnelodata")).isDir());
    EXPECT_TRUE(QFileInfo::exists(Path("proj.varnelodata/CMap0000.dat")));
    EXPECT_FALSE(W().saveProjectAct->isEnabled());
    EXPECT_TRUE(W().windowTitle().endsWith(" - " + path));
}

TEST_F(Project, ReopeningRestoresThePicture)
{
    const QString path = SavedProject();
    const std::vector<uint16_t> before = FullPicture(*Series());
    const int width = Series()->m_iWidth;
    CDialogAnswerer answerer;
    ASSERT_TRUE(W().newProject());
    ASSERT_EQ(Series(), nullptr);
    W().openProject(path);
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(Series()->m_iWidth, width);
    const std::vector<uint16_t> after = FullPicture(*Series());
    ASSERT_EQ(after.size(), before.size());
    int worst = 0;
    for (size_t i = 0; i < before.size(); ++i)
        worst = std::max(worst, std::abs(int(before[i]) - int(after[i])));
    // The data files' block transform quantises its coefficients in steps of 64.
    EXPECT_LE(worst, 64) << worst;
    EXPECT_EQ(W().m_sProjectPath, path);
    EXPECT_FALSE(W().saveProjectAct->isEnabled());
    EXPECT_TRUE(W().postProcessingAct->isChecked());
    EXPECT_TRUE(Logged("Loading with Mode: 8"));
    EXPECT_TRUE(answerer.m_DialogTexts.isEmpty());
}

TEST_F(Project, AProjectStoredInTheHDRViewReopensThere)
{
    LoadPicture();
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    W().m_sProjectPath = Path("hdr.varneloProject");
    CDialogAnswerer answerer;
    W().saveProjectFile();
    EXPECT_FALSE(QSettings(W().m_sProjectPath, QSettings::IniFormat).value("PostProcessing").toBool());
    W().openProject(Path("hdr.varneloProject"));
    ASSERT_NE(Series(), nullptr);
    EXPECT_TRUE(W().IsHDRView());
}

TEST_F(Project, AProjectWithoutSaveModeOpensWithModeThree)
{
    const QString path = SavedProject();
    {
        QSettings file(path, QSettings::IniFormat);
        file.remove("SaveMode");
    }
    CDialogAnswerer answerer;
    W().newProject();
    W().openProject(path);
    EXPECT_TRUE(Logged("Loading with Mode: 3"));
}

TEST_F(Project, RefusedProjectsLeaveTheStartScreen)
{
    struct SCase
    {
        const char *what;
        std::function<void(const QString &)> damage;
        const char *message;
    };
    const SCase cases[] = {
        {"version 100",
         [](const QString &p) { QSettings(p, QSettings::IniFormat).setValue("Version", 100); },
         "Projektdateien sind nicht kompatibel."},
        {"no version", [](const QString &p) { QSettings(p, QSettings::IniFormat).remove("Version"); },
         "Projektdateien sind nicht kompatibel."},
        {"no data folder",
         [this](const QString &) { QDir(Path("proj.varnelodata")).removeRecursively(); },
         "Projektdateien unvollständig."},
        {"no project file", [](const QString &p) { QFile::remove(p); }, "Projektdateien unvollständig."},
    };
    for (const SCase &c : cases) {
        const QString path = SavedProject();
        c.damage(path);
        CDialogAnswerer answerer;
        W().newProject();
        W().openProject(path);
        EXPECT_EQ(Series(), nullptr) << c.what;
        EXPECT_TRUE(W().m_sProjectPath.isEmpty()) << c.what;
        ASSERT_EQ(answerer.m_DialogTexts.size(), 1) << c.what;
        EXPECT_EQ(answerer.m_DialogTexts.first(), QString::fromUtf8(c.message)) << c.what;
        W().newProject();
        QDir(Path("proj.varnelodata")).removeRecursively();
    }
}

TEST_F(Project, AFailedSaveIsReportedAndKeepsTheOldProject)
{
    const QString path = SavedProject();
    const QByteArray old = Contents(path);
    ASSERT_FALSE(old.isEmpty());
    QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                            QFile::ReadGroup | QFile::ExeGroup);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(m_Home.path(), QFile::permissions(m_Home.path()) | QFile::ExeOther | QFile::ReadOther);
    W().UpdateHDRForced();
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    CDialogAnswerer answerer;
    // Permissions do not stop the super-user: save as an ordinary one.
    const uid_t user = geteuid();
    if (user == 0)
        ASSERT_EQ(seteuid(65534), 0);
    W().saveProjectFile();
    if (user == 0)
        ASSERT_EQ(seteuid(0), 0);
    QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains("Dateifehler: " + path + " konnte nicht erstellt werden"));
    EXPECT_EQ(Contents(path), old);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
}

// A save whose files could not be read back is refused: a changed preset too
// large for its copy, or a picture path that takes the project file past its
// limit (a path read from a project can be of any length). The save names
// the limit, fails and keeps the old project; an undo point is refused alike.
TEST_F(Project, ASaveThatCouldNotBeReadBackIsRefusedAndKeepsTheOldProject)
{
    // Each growth hands back how to take it back.
    using Undo = std::function<void()>;
    const struct
    {
        const char *what;
        std::function<Undo(HDRMainWindow &, CExposureSeries &)> grow;
        QString message;
        qint64 limit;
    } cases[] = {
        {"a preset too large for its copy",
         [](HDRMainWindow &w, CExposureSeries &) -> Undo {
             HDRPresetGroupBox *tile = w.m_pPresetsDockWidget->m_vecPresetGroupBoxes.first();
             SOperator op;
             op.SetKernel(QString(int(CPostProcessing::PRESET_FILE_LIMIT), QLatin1Char('k')));
             tile->m_pPostProcessing->m_vecOperators.append(op);
             tile->m_pReloadButton->setEnabled(true);
             return [tile] {
                 tile->m_pPostProcessing->m_vecOperators.removeLast();
                 tile->m_pReloadButton->setEnabled(false);
             };
         },
         QStringLiteral("ist zu groß und wird nicht gespeichert"), CPostProcessing::PRESET_FILE_LIMIT},
        {"a picture path past the project file's limit",
         [](HDRMainWindow &, CExposureSeries &series) -> Undo {
             QString &path = series.m_vecExposures.first()->m_strFilePath;
             const QString kept = std::exchange(path, QString(int(IProject::SETTINGS_FILE_LIMIT), QLatin1Char('p')));
             return [&path, kept] { path = kept; };
         },
         QStringLiteral("Die Projektdatei hätte"), IProject::SETTINGS_FILE_LIMIT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = SavedProject();
        const QByteArray old = Contents(path);
        const QStringList data = QDir(Path("proj.varnelodata")).entryList(QDir::Files, QDir::Name);
        const Undo takeBack = c.grow(W(), *Series());
        W().UpdateHDRForced();
        {
            CDialogAnswerer answerer;
            EXPECT_FALSE(W().saveProjectFile());
            ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
            const QString log = answerer.m_ProgressLogs.first();
            EXPECT_TRUE(log.contains(c.message)) << qPrintable(log);
            // Written as the interface language, German here, writes numbers.
            EXPECT_TRUE(log.contains(QLocale(QLocale::German).toString(c.limit))) << qPrintable(log);
            EXPECT_TRUE(log.contains("Dateifehler: " + path + " konnte nicht erstellt werden")) << qPrintable(log);
        }
        EXPECT_EQ(Contents(path), old);
        EXPECT_EQ(QDir(Path("proj.varnelodata")).entryList(QDir::Files, QDir::Name), data);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
        {
            CDialogAnswerer answerer;
            W().setUndo();
            ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
            EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(c.message));
        }
        EXPECT_EQ(W().m_iUndoLevel, -1);
        EXPECT_EQ(W().m_sProjectPath, path);
        takeBack();
        CDialogAnswerer answerer;
        EXPECT_TRUE(W().saveProjectFile());
        W().newProject();
    }
}

// A full disk while a project is saved over an old one: the save is
// reported, the old project keeps every byte and opens with its picture bit
// for bit, and the document stays marked changed; a "Ja" to saving before a
// new project, or a "save as", that fails keeps the document as it was.
TEST_F(Project, AFullDiskKeepsTheOldProjectAndTheDocumentChanged)
{
    testsupport::CFullDisk disk;
    const QString path = disk.Folder() + QStringLiteral("/full.varneloProject");
    const QString data = disk.Folder() + QStringLiteral("/full.varnelodata");
    LoadPicture();
    W().m_sProjectPath = path;
    {
        CDialogAnswerer answerer;
        ASSERT_TRUE(W().saveProjectFile());
        W().newProject();
        W().openProject(path);
    }
    ASSERT_NE(Series(), nullptr);
    const std::vector<uint16_t> picture = FullPicture(*Series());
    const QStringList names = QDir(data).entryList(QDir::Files, QDir::Name);
    QList<QByteArray> old{Contents(path)};
    for (const QString &name : names)
        old << Contents(data + QLatin1Char('/') + name);

    W().UpdateHDRForced();
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    disk.Leave(100);
    {
        CDialogAnswerer answerer;
        EXPECT_FALSE(W().saveProjectFile());
        disk.Unlimited();
        ASSERT_FALSE(answerer.m_ProgressLogs.isEmpty());
        EXPECT_TRUE(answerer.m_ProgressLogs.last().contains("Dateifehler: " + path + " konnte nicht erstellt werden"));
    }
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    EXPECT_TRUE(W().windowTitle().contains(" - *" + path));
    QList<QByteArray> now{Contents(path)};
    for (const QString &name : names)
        now << Contents(data + QLatin1Char('/') + name);
    EXPECT_TRUE(now == old);
    EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"full.varnelodata", "full.varneloProject"}));

    // "Ja" to the question of a new project: the save fails again, and the
    // document stays.
    disk.Leave(100);
    {
        CDialogAnswerer answerer([](QWidget *dialog) { CDialogAnswerer::PressButton(dialog, "Ja"); });
        EXPECT_FALSE(W().newProject());
    }
    disk.Unlimited();
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_sProjectPath, path);

    // "Save as" to a place that cannot take it keeps the project it had.
    const QString elsewhere = disk.Folder() + QStringLiteral("/elsewhere.varneloProject");
    disk.Leave(0);
    {
        CDialogAnswerer answerer([elsewhere](QWidget *dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                files->selectFile(elsewhere);
                QMetaObject::invokeMethod(files, "accept");
            } else if (!CDialogAnswerer::PressButton(dialog, "Ok")) {
                qobject_cast<QDialog *>(dialog)->reject();
            }
        });
        EXPECT_FALSE(W().saveProjectAs());
    }
    disk.Unlimited();
    EXPECT_EQ(W().m_sProjectPath, path);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(elsewhere));

    // The old project opens with its picture, bit for bit.
    CDialogAnswerer answerer;
    W().newProject();
    W().openProject(path);
    ASSERT_NE(Series(), nullptr);
    EXPECT_TRUE(FullPicture(*Series()) == picture);
}

TEST_F(Project, SaveDialogNamesGetTheExtension)
{
    const struct
    {
        const char *chosen, *path;
    } cases[] = {{"/p/x", "/p/x.varneloProject"},
                 {"/p/x.varneloProject", "/p/x.varneloProject"},
                 {"/p/x.VARNELOPROJECT", "/p/x.VARNELOPROJECT.varneloProject"}};
    for (const auto &c : cases) {
        W().SetProjectPathFromDialog(c.chosen);
        EXPECT_EQ(W().m_sProjectPath, c.path);
    }
    EXPECT_EQ(HDRMainWindow::ProjectBaseName("/a/b.c.varneloProject"), "b.c");
    EXPECT_EQ(HDRMainWindow::ProjectBaseName("/a/noext"), "noext");
    EXPECT_EQ(HDRMainWindow::ProjectDataFolder("/a/b.c.varneloProject"), "/a/b.c.varnelodata");
}

namespace test_project_replace {

ino_t InodeOf(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
}

// A project as the disk holds it: its file's bytes and inode, and every
// entry of its data folder with its size and time.
struct SStoredProject
{
    QByteArray m_Bytes;
    ino_t m_Inode = 0;
    QStringList m_Data;
    bool operator==(const SStoredProject &) const = default;
};

SStoredProject StoredProject(const QString &project)
{
    SStoredProject stored;
    QFile file(project);
    if (file.open(QIODevice::ReadOnly))
        stored.m_Bytes = file.readAll();
    stored.m_Inode = InodeOf(project);
    QDirIterator it(HDRMainWindow::ProjectDataFolder(project), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        stored.m_Data << QStringLiteral("%1 %2 %3")
                             .arg(info.filePath())
                             .arg(info.size())
                             .arg(info.lastModified().toMSecsSinceEpoch());
    }
    stored.m_Data.sort();
    return stored;
}

// The project dialog returns the names in turn ("" cancels it); the save
// question is answered "Ja", the replace question with replaceAnswer (null:
// the box is closed). Both are seen through the seams.
class CReplaceSeams
{
public:
    CReplaceSeams(QStringList names, const char *replaceAnswer)
        : m_Names(std::move(names))
    {
        HDRDialogSeams::s_SaveFileName = [this](QWidget *, const QString &caption, const QString &start,
                                                 const QString &, QString *) {
            m_Dialogs << caption;
            m_Starts << start;
            return m_Names.isEmpty() ? QString() : m_Names.takeFirst();
        };
        HDRDialogSeams::s_Exec = [this, replaceAnswer](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return static_cast<int>(QDialog::Rejected);
            const bool saveQuestion = !box->informativeText().isEmpty();
            m_Questions << (saveQuestion ? box->informativeText() : box->text());
            const char *answer = saveQuestion ? "Ja" : replaceAnswer;
            for (QAbstractButton *choice : box->buttons())
                if (answer && choice->text() == QString::fromUtf8(answer))
                    choice->click();
            return static_cast<int>(QDialog::Rejected);
        };
    }
    ~CReplaceSeams()
    {
        HDRDialogSeams::s_SaveFileName = nullptr;
        HDRDialogSeams::s_Exec = nullptr;
    }
    CReplaceSeams(const CReplaceSeams &) = delete;
    CReplaceSeams &operator=(const CReplaceSeams &) = delete;

    QStringList m_Names;
    QStringList m_Dialogs;
    QStringList m_Starts;
    QStringList m_Questions;
};

} // namespace test_project_replace

// The project dialog proposes the picture's name without its ending; the
// program adds ".varneloProject" and asks itself before a project there is
// replaced. "Nein" (or the box closed) brings the dialog back with the final
// name, and cancelling it keeps both the project on disk and the document;
// "Ja" replaces it; a name typed with its ending is asked about once; a new
// name is saved without a question. The same for "Projekt speichern unter",
// Ctrl+S and "Ja" to the save question of "Startseite".
TEST_F(Project, ASaveNeverReplacesAProjectUnasked)
{
    using namespace test_project_replace;
    const QString picture = Png(QStringLiteral("IMG_1.png"), 37, 23);
    const QString project = Path(QStringLiteral("IMG_1.varneloProject"));
    {
        CDialogAnswerer answerer;
        W().loadImage(picture);
        W().m_sProjectPath = project;
        ASSERT_TRUE(W().saveProjectFile());
    }
    const QString question = QStringLiteral("„IMG_1.varneloProject“ ist bereits vorhanden. Ersetzen?");
    const QString saveQuestion = QStringLiteral("Projekt nicht gespeichert. Speichern?");
    const auto saveAs = [](HDRMainWindow &w) { w.saveProjectAs(); };
    const auto save = [](HDRMainWindow &w) { w.saveProjectAct->trigger(); };
    const auto home = [](HDRMainWindow &w) { w.newProjectAct->trigger(); };
    const struct
    {
        const char *what;
        std::function<void(HDRMainWindow &)> command;
        QStringList names;
        const char *answer;
        QStringList questions;
        // The project the document is saved as; "" when it stays unsaved.
        const char *savedAs;
    } rows[] = {
        {"save as, Nein", saveAs, {Path("IMG_1"), ""}, "Nein", {question}, ""},
        {"save as, box closed", saveAs, {Path("IMG_1"), ""}, nullptr, {question}, ""},
        {"save as, with the ending, Nein", saveAs, {project, ""}, "Nein", {question}, ""},
        {"Startseite, Ja to saving, Nein", home, {Path("IMG_1"), ""}, "Nein", {saveQuestion, question}, ""},
        {"Ctrl+S, Ja", save, {Path("IMG_1")}, "Ja", {question}, "IMG_1.varneloProject"},
        {"save as, with the ending, Ja", saveAs, {project}, "Ja", {question}, "IMG_1.varneloProject"},
        {"save as, a new name", saveAs, {Path("neu")}, "Ja", {}, "neu.varneloProject"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The picture loaded again and edited, with no project.
        if (!W().m_sProjectPath.isEmpty()) {
            CDialogAnswerer answerer;
            ASSERT_TRUE(W().newProject());
            W().loadImage(picture);
        }
        W().MarkDocumentChanged();
        ASSERT_TRUE(W().m_sProjectPath.isEmpty());
        CExposureSeries *series = Series();
        const QString title = W().windowTitle();
        const SStoredProject before = StoredProject(project);
        ASSERT_FALSE(before.m_Data.isEmpty());

        CReplaceSeams seams(row.names, row.answer);
        CDialogAnswerer others;
        row.command(W());

        EXPECT_TRUE(others.m_DialogTexts.isEmpty()) << qPrintable(others.m_DialogTexts.join('\n'));
        EXPECT_EQ(seams.m_Questions, row.questions);
        EXPECT_EQ(seams.m_Dialogs, QStringList(row.names.size(), QStringLiteral("Projekt speichern")));
        ASSERT_EQ(seams.m_Starts.size(), row.names.size());
        EXPECT_TRUE(seams.m_Starts.first().endsWith(QStringLiteral("/IMG_1"))) << qPrintable(seams.m_Starts.first());
        // Back to the dialog with the name that was refused, ending and all.
        if (seams.m_Starts.size() > 1) {
            EXPECT_EQ(seams.m_Starts[1], project);
        }
        EXPECT_EQ(Series(), series);
        if (QString::fromUtf8(row.savedAs).isEmpty()) {
            EXPECT_TRUE(StoredProject(project) == before);
            EXPECT_TRUE(W().saveProjectAct->isEnabled());
            EXPECT_TRUE(W().m_sProjectPath.isEmpty());
            EXPECT_EQ(W().windowTitle(), title);
            continue;
        }
        const QString saved = Path(QString::fromUtf8(row.savedAs));
        EXPECT_EQ(W().m_sProjectPath, saved);
        EXPECT_FALSE(W().saveProjectAct->isEnabled());
        if (saved == project) {
            EXPECT_NE(InodeOf(project), before.m_Inode);
        } else {
            EXPECT_TRUE(StoredProject(project) == before);
        }
    }
}

TEST_F(Project, RemoveDirNeverFollowsLinks)
{
    const QString outsideFile = Path("outside/keep.txt");
    Touch(outsideFile);
    Touch(Path("tree/sub/.hidden"));
    ASSERT_TRUE(QFile::link(Path("outside"), Path("tree/link")));
    ASSERT_TRUE(QFile::link(Path("outside"), Path("alias")));
    EXPECT_TRUE(HDRMainWindow::removeDir(Path("tree")));
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
    EXPECT_TRUE(HDRMainWindow::removeDir(Path("alias")));
    EXPECT_FALSE(QFileInfo(Path("alias")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_TRUE(HDRMainWindow::removeDir(Path("never-there")));
}

TEST_F(Project, CopyDirCreatesTheDestination)
{
    Touch(Path("src/a.dat"));
    Touch(Path("src/deeper/.b"));
    EXPECT_TRUE(HDRMainWindow::copyDir(Path("src"), Path("new/dest"), true));
    EXPECT_TRUE(QFileInfo::exists(Path("new/dest/a.dat")));
    EXPECT_TRUE(QFileInfo::exists(Path("new/dest/deeper/.b")));
    EXPECT_TRUE(HDRMainWindow::copyDir(Path("src"), Path("new/dest"), true));
    EXPECT_FALSE(HDRMainWindow::copyDir(Path("missing"), Path("other"), true));
}

TEST_F(Project, TheUndoLevelIsCappedByTheUndoFoldersThatExist)
{
    const QString path = SavedProject();
    for (int i = 0; i < 3; ++i)
        Touch(Path(QStringLiteral("proj.varnelodata/temp%1/undo.dat").arg(i)));
    Touch(Path("proj.varnelodata/temp4/undo.dat")); // after a gap: not an undo point of this project
    QSettings(Path("proj.varnelodata/timeline.ini"), QSettings::IniFormat).setValue("undolevel", 1000000);
    CDialogAnswerer answerer;
    W().newProject();
    W().openProject(path);
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 2);
    // One timeline row per point, each with its picture though "undo.dat" is empty.
    ASSERT_EQ(W().m_pTimelineDock->RowCount(), 3);
    EXPECT_EQ(W().m_pTimelineDock->m_iCurrentLevel, 2);
    const QImage thumbnail = W().m_pTimelineDock->m_lThumbnails[0]->pixmap().toImage();
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.pixel(80, 60) & 0xFFFFFF, QRgb(MP_UI_GetBackgroundColor()) & 0xFFFFFF);
    const QString user = m_Home.path() + QStringLiteral("/Varnelo Orvanta/");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("temp%1/undo.dat").arg(i))) << i;
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("temp3")));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("temp4")));
}

TEST_F(Project, SaveTimelineModeCopiesTheUndoFoldersAndDropsStaleOnes)
{
    LoadPicture();
    const QString user = m_Home.path() + QStringLiteral("/Varnelo Orvanta/");
    for (int i = 0; i < 3; ++i)
        Touch(user + QStringLiteral("temp%1/undo.dat").arg(i));
    Touch(Path("proj.varnelodata/temp3/undo.dat"));
    MP_UI_SetSaveTimeLineMode(1);
    W().setUndoLevel(2);
    W().m_sProjectPath = Path("proj.varneloProject");
    CDialogAnswerer answerer;
    W().saveProjectFile();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("proj.varnelodata/temp%1/undo.dat").arg(i)))) << i;
    EXPECT_FALSE(QFileInfo::exists(Path("proj.varnelodata/temp3")));
    EXPECT_EQ(QSettings(Path("proj.varnelodata/timeline.ini"), QSettings::IniFormat).value("undolevel").toInt(), 2);
}

namespace {

// Every entry below folder that is not a real folder, as relative paths.
QStringList EntriesBelow(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isDir() || info.isSymLink())
            names << QDir(folder).relativeFilePath(info.filePath());
    }
    names.sort();
    return names;
}

// The disk blocks that folder's tree takes, links not followed.
qint64 AllocatedBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(it.next()).constData(), &info) == 0)
            bytes += qint64(info.st_blocks) * 512;
    }
    return bytes;
}

} // namespace

TEST_F(Project, AProjectsUndoFoldersBringOnlyTheFilesAnUndoPointHolds)
{
    const QString path = SavedProject();
    const auto write = [](const QString &file, qint64 bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'v'));
    };
    const QString outside = Path("outside/");
    write(outside + "secret.jpg", 5000);
    write(outside + "deep/CMap0000.dat", 7000);

    // Point 0: what a point holds, and beside it what no point holds.
    const QString point = Path("proj.varnelodata/temp0/");
    const struct
    {
        const char *name;
        qint64 bytes;
    } legitimate[] = {
        {"undo.varneloProject", 300}, {"undo.varnelodata/CMap0000.dat", 3000},
        {"undo.varnelodata/varnelopp_vu_mine.ini", 200}, {"undo.dat", 115200}, {"datetime.ini", 40},
    };
    qint64 legitimateBytes = 0;
    for (const auto &file : legitimate) {
        write(point + file.name, file.bytes);
        legitimateBytes += (file.bytes + 4095) / 4096 * 4096;
    }
    ASSERT_TRUE(QFile::link(outside + "secret.jpg", point + "undo.jpg"));
    ASSERT_TRUE(QFile::link(outside + "deep", point + "pictures"));
    ASSERT_TRUE(QFile::link(outside + "secret.jpg", point + "undo.varnelodata/MWMap0000.dat"));
    write(point + "notes.txt", 10);
    write(point + "undo.varnelodata/deeper/CMap0001.dat", 10);
    write(point + "undo.varnelodata/CMap00001.dat", 10);
    // A pipe under a picture's name would block a reader for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(point + "undo.varnelodata/CMap0002.dat").constData(), 0600), 0);
    // Point 1: a sparse thumbnail of 4 GB, no disk blocks until copied.
    const QString sparse = Path("proj.varnelodata/temp1/undo.dat");
    write(Path("proj.varnelodata/temp1/datetime.ini"), 40);
    write(sparse, 0);
    ASSERT_EQ(::truncate(QFile::encodeName(sparse).constData(), qint64(4) << 30), 0);
    legitimateBytes += 4096;
    // "temp2": a link to a folder elsewhere.
    ASSERT_TRUE(QFile::link(outside, Path("proj.varnelodata/temp2")));
    QSettings(Path("proj.varnelodata/timeline.ini"), QSettings::IniFormat).setValue("undolevel", 2);

    CDialogAnswerer answerer;
    W().newProject();
    const QString user = m_Home.path() + QStringLiteral("/Varnelo Orvanta/");
    const qint64 before = AllocatedBytes(user);
    W().openProject(path);

    // The open goes on with the points that are whole.
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 1);
    EXPECT_EQ(W().m_pTimelineDock->RowCount(), 2);
    EXPECT_EQ(EntriesBelow(user + "temp0").join(' ').toStdString(),
              "datetime.ini undo.dat undo.varneloProject undo.varnelodata/CMap0000.dat "
              "undo.varnelodata/varnelopp_vu_mine.ini");
    EXPECT_EQ(EntriesBelow(user + "temp1").join(' ').toStdString(), "datetime.ini");
    EXPECT_FALSE(QFileInfo::exists(user + "temp2"));
    // Directory blocks of the three new folders besides the files.
    EXPECT_LE(AllocatedBytes(user) - before, legitimateBytes + 3 * 4096);
    EXPECT_TRUE(Logged("Undo point: left out " + sparse));
    EXPECT_TRUE(Logged("Undo point: left out " + point + "undo.jpg"));
    EXPECT_EQ(EntriesBelow(outside).join(' ').toStdString(), "deep/CMap0000.dat secret.jpg");
}

// ---- unsaved work when the window closes ------------------------------------------

namespace {

// Presses the button of that text in the question; rejects any other dialog.
std::function<void(QWidget *)> Answer(const char *button)
{
    return [button](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal))
            CDialogAnswerer::PressButton(modal, QString::fromUtf8(button));
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

const char *const QUESTION = "Warnung Projekt nicht gespeichert. Speichern?";

using UnsavedWork = DocumentTest;

} // namespace

TEST_F(UnsavedWork, ClosingAnEditedDocumentAsksAndClosesOnlyOnNoOrASavedProject)
{
    {
        CDialogAnswerer loading;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    ASSERT_NE(Series(), nullptr);
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    CExposureSeries *series = Series();
    // "Abbrechen" by the close button and by "Beenden"; "Ja" without a
    // project path, whose project dialog is cancelled: nothing was saved.
    const struct
    {
        const char *answer;
        QAction *action; // null: the window's close button
        int dialogs;
    } kept[] = {{"Abbrechen", nullptr, 1}, {"Abbrechen", W().exitAct, 1}, {"Ja", nullptr, 2}};
    for (const auto &c : kept) {
        SCOPED_TRACE(c.answer);
        CDialogAnswerer answerer(Answer(c.answer));
        if (c.action)
            c.action->trigger();
        else
            EXPECT_FALSE(W().close());
        ASSERT_EQ(answerer.m_DialogTexts.size(), c.dialogs);
        EXPECT_EQ(answerer.m_DialogTexts.first(), QString::fromUtf8(QUESTION));
        EXPECT_TRUE(W().isVisible());
        EXPECT_EQ(Series(), series);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
    }

    // "Ja" with a project path writes the project, then the window closes.
    const QString project = m_Dir.path() + QStringLiteral("/arbeit.varneloProject");
    W().m_sProjectPath = project;
    {
        CDialogAnswerer answerer(Answer("Ja"));
        EXPECT_TRUE(W().close());
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
    }
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(QFileInfo(project).isFile());
    EXPECT_TRUE(QFileInfo(m_Dir.path() + QStringLiteral("/arbeit.varnelodata")).isDir());

    // The saved document closes without a question.
    W().show();
    {
        CDialogAnswerer answerer(Answer("Abbrechen"));
        EXPECT_TRUE(W().close());
        EXPECT_TRUE(answerer.m_DialogTexts.isEmpty());
    }
    // Changed again, "Nein" closes without saving.
    W().show();
    W().MarkDocumentChanged();
    const QDateTime saved = QFileInfo(project).lastModified();
    {
        CDialogAnswerer answerer(Answer("Nein"));
        EXPECT_TRUE(W().close());
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
    }
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(QFileInfo(project).lastModified(), saved);
}

// Escape answers the question as "Abbrechen" does: the document stays.
TEST_F(UnsavedWork, EscapeKeepsTheDocument)
{
    {
        CDialogAnswerer loading;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    CExposureSeries *series = Series();
    ASSERT_NE(series, nullptr);
    // A question that Escape left open is seen again and answered "Abbrechen".
    int escapes = 0;
    CDialogAnswerer answerer([&escapes](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal) && escapes++ == 0)
            QTest::keyClick(modal, Qt::Key_Escape);
        else if (qobject_cast<QMessageBox *>(modal))
            CDialogAnswerer::PressButton(modal, QStringLiteral("Abbrechen"));
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    EXPECT_FALSE(W().close());
    EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(Series(), series);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
}

namespace test_project_unsaved {

// Every entry below the folders with its size and modification time: what a
// command wrote, replaced or removed shows as a difference.
std::map<QString, std::pair<qint64, qint64>> EntriesWithTimes(const QStringList &folders)
{
    std::map<QString, std::pair<qint64, qint64>> entries;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            entries[info.filePath()] = {info.isDir() ? 0 : info.size(),
                                        info.lastModified().toMSecsSinceEpoch()};
        }
    }
    return entries;
}

// Answers the save question through the seams with a button and cancels the
// "Projekt speichern" dialog; counts both. Gone with the object.
class CSeamAnswers
{
public:
    explicit CSeamAnswers(const char *button)
    {
        HDRDialogSeams::s_Exec = [this, button](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return static_cast<int>(QDialog::Rejected);
            m_Questions << box->text() + QLatin1Char(' ') + box->informativeText();
            // The box is not shown: its buttons are pressed as they are.
            for (QAbstractButton *choice : box->buttons())
                if (choice->text() == QString::fromUtf8(button))
                    choice->click();
            return 0;
        };
        HDRDialogSeams::s_SaveFileName = [this](QWidget *, const QString &caption, const QString &, const QString &,
                                                 QString *) {
            m_SaveDialogs << caption;
            return QString();
        };
    }
    ~CSeamAnswers()
    {
        HDRDialogSeams::s_Exec = nullptr;
        HDRDialogSeams::s_SaveFileName = nullptr;
    }
    CSeamAnswers(const CSeamAnswers &) = delete;
    CSeamAnswers &operator=(const CSeamAnswers &) = delete;

    QStringList m_Questions;
    QStringList m_SaveDialogs;
};

} // namespace test_project_unsaved

// "Ja" to the save question whose "Projekt speichern" dialog is cancelled
// answers as "Abbrechen" for every command that asks before the document
// goes: the picture, its edit, the title and the undo point stay, the
// command does nothing more and nothing is written. "Nein" lets it go.
TEST_F(UnsavedWork, ACancelledSaveAfterJaKeepsTheDocumentForEveryCommandThatAsks)
{
    using namespace test_project_unsaved;
    HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return 1000.0; };
    const auto freeSpace = qScopeGuard([] { HDRTimelineDockWidget::s_FreeSpaceGB = nullptr; });
    // A saved project to open, and a second picture to load.
    const QString project = m_Dir.path() + QStringLiteral("/gespeichert.varneloProject");
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("gespeichert.png"), 41, 29));
        W().m_sProjectPath = project;
        ASSERT_TRUE(W().saveProjectFile());
        ASSERT_TRUE(W().newProject());
    }
    const QString other = Png(QStringLiteral("anderes.png"), 39, 27);

    const struct
    {
        const char *command;
        std::function<void(HDRMainWindow &)> run;
        // The picture after "Nein"; null: no "Nein" row, as a window of the
        // command's own would follow (the close has its own test).
        const char *afterNo;
    } commands[] = {
        {"Startseite", [](HDRMainWindow &w) { w.newProjectAct->trigger(); }, ""},
        {"Bild laden", [&other](HDRMainWindow &w) { w.loadImage(other); }, "anderes.png"},
        {"Projekt öffnen", [&project](HDRMainWindow &w) { w.openProject(project); }, "gespeichert.png"},
        {"Bilddaten-Browser", [](HDRMainWindow &w) { w.batchBrowserAct->trigger(); }, nullptr},
        {"Stapelverarbeitung", [](HDRMainWindow &w) { w.batchProcessingAct->trigger(); }, nullptr},
        {"Fenster schließen", [](HDRMainWindow &w) { w.close(); }, nullptr},
    };
    const struct
    {
        const char *answer;
        int saveDialogs;
        bool kept;
    } answers[] = {{"Ja", 1, true}, {"Abbrechen", 0, true}, {"Nein", 0, false}};
    const QStringList folders{m_Home.path(), m_Dir.path()};
    for (const auto &command : commands)
        for (const auto &answer : answers) {
            if (!answer.kept && !command.afterNo)
                continue;
            SCOPED_TRACE(std::string(command.command) + " / " + answer.answer);
            // An edited picture without a project, with one undo point; a
            // kept one is asked about again.
            if (LoadedName() != QStringLiteral("motiv.png")) {
                CDialogAnswerer answerer;
                if (Series())
                    ASSERT_TRUE(W().newProject());
                W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
                ASSERT_NE(Series(), nullptr);
                W().setUndo();
            }
            W().MarkDocumentChanged();
            W().show();
            ASSERT_TRUE(W().saveProjectAct->isEnabled());
            ASSERT_EQ(W().m_iUndoLevel, 0);
            CExposureSeries *series = Series();
            const QString title = W().windowTitle();
            const auto before = EntriesWithTimes(folders);

            CSeamAnswers seams(answer.answer);
            CDialogAnswerer others; // any other modal dialog is seen here
            command.run(W());

            EXPECT_EQ(seams.m_Questions, QStringList{QString::fromUtf8(QUESTION)});
            ASSERT_EQ(seams.m_SaveDialogs.size(), answer.saveDialogs);
            if (answer.saveDialogs > 0)
                EXPECT_EQ(seams.m_SaveDialogs.first(), QStringLiteral("Projekt speichern"));
            if (answer.kept) {
                EXPECT_TRUE(others.m_DialogTexts.isEmpty()) << qPrintable(others.m_DialogTexts.join('\n'));
                EXPECT_TRUE(W().isVisible());
                EXPECT_EQ(Series(), series);
                EXPECT_EQ(LoadedName(), QStringLiteral("motiv.png"));
                EXPECT_TRUE(W().saveProjectAct->isEnabled());
                EXPECT_TRUE(W().m_sProjectPath.isEmpty());
                EXPECT_EQ(W().windowTitle(), title);
                EXPECT_EQ(W().m_iUndoLevel, 0);
                EXPECT_TRUE(W().getUndoAct->isEnabled());
                EXPECT_TRUE(EntriesWithTimes(folders) == before);
            } else {
                EXPECT_EQ(LoadedName(), QString::fromUtf8(command.afterNo));
                EXPECT_EQ(W().m_iUndoLevel, -1);
            }
        }
}

namespace {

// The INI files below a folder, the project files among them.
QStringList IniFilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.ini"), QStringLiteral("*.varneloProject")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Every number the program writes into the project and its INI files is the
// shortest decimal of its float; a project stored with widened floats reads
// back to the same values and is written shorter.
TEST_F(Project, NumbersAreStoredAsTheirShortestDecimals)
{
    const QString path = SavedProject();
    W().persistentWindowState(true);
    QStringList files = IniFilesBelow(m_Home.path()) + IniFilesBelow(m_Dir.path());
    EXPECT_TRUE(files.contains(path));
    for (const QString &file : files)
        EXPECT_TRUE(testsupport::widenedFloatLines(file).isEmpty())
            << file.toStdString() << ":\n" << testsupport::widenedFloatLines(file).join(QLatin1Char('\n')).toStdString();

    // The same project as an older save wrote it: every fraction widened to double.
    const QSettings saved(path, QSettings::IniFormat);
    QStringList fractions;
    for (const QString &key : saved.allKeys()) {
        bool number = false;
        saved.value(key).toString().toFloat(&number);
        if (number && saved.value(key).toString().contains(QLatin1Char('.')))
            fractions << key;
    }
    QByteArray widened;
    for (const QString &line : QString::fromUtf8(Contents(path)).split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        bool number = false;
        const float f = value.toFloat(&number);
        if (number && value.contains(QLatin1Char('.')))
            widened += (line.section(QLatin1Char('='), 0, 0) + '=' + QString::number(static_cast<double>(f), 'g', 17))
                           .toUtf8() +
                       '\n';
        else
            widened += line.toUtf8() + '\n';
    }
    ASSERT_FALSE(fractions.isEmpty());
    widened.chop(1);
    const QString old = Path(QStringLiteral("old.varneloProject"));
    ASSERT_TRUE(QFile::copy(path, old));
    ASSERT_TRUE(QDir().rename(Path(QStringLiteral("proj.varnelodata")), Path(QStringLiteral("old.varnelodata"))));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(widened);
    }
    EXPECT_FALSE(testsupport::widenedFloatLines(old).isEmpty());
    CDialogAnswerer answerer;
    ASSERT_TRUE(W().newProject());
    W().openProject(old);
    ASSERT_NE(Series(), nullptr);
    W().m_sProjectPath = Path(QStringLiteral("again.varneloProject"));
    ASSERT_TRUE(W().saveProjectFile());
    const QSettings again(W().m_sProjectPath, QSettings::IniFormat);
    for (const QString &key : fractions)
        EXPECT_EQ(again.value(key).toString(), saved.value(key).toString()) << key.toStdString();
}

// ---- crafted projects: what their undo points and INI files may cost ------------------

namespace test_project {

// Whether a progress window shows.
bool AProgressWindowShows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
        return qobject_cast<HDRProgressWindow *>(window) && window->isVisible();
    });
}

class CraftedProject : public Project
{
protected:
    void SetUp() override
    {
        Project::SetUp();
        // Enough free disk: no point goes for want of space.
        HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return 1000.0; };
    }
    void TearDown() override
    {
        HDRTimelineDockWidget::s_FreeSpaceGB = nullptr;
        Project::TearDown();
    }
    QString User() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/"); }
    QString Point(int level) const { return Path(QStringLiteral("proj.varnelodata/temp%1/").arg(level)); }
    qint64 PicturePixels() { return qint64(Series()->m_iWidth) * Series()->m_iHeight; }
    static void Write(const QString &file, qint64 bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(QByteArray(bytes, 'v')), bytes);
    }
    // A file of that size without disk blocks until someone writes them.
    static void Sparse(const QString &file, qint64 bytes)
    {
        Write(file, 0);
        ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), bytes), 0);
    }
    static void Level(const QString &project, int level)
    {
        QSettings(ProjectDataFolder(project) + QStringLiteral("/timeline.ini"), QSettings::IniFormat)
            .setValue("undolevel", level);
    }
    static QString ProjectDataFolder(const QString &project) { return HDRMainWindow::ProjectDataFolder(project); }
    // The project opened from the start screen; answer: as CDialogAnswerer's.
    void Open(const QString &project, std::function<void(QWidget *)> answer = {})
    {
        CDialogAnswerer answerer(std::move(answer));
        W().newProject();
        W().openProject(project);
        m_DialogTexts = answerer.m_DialogTexts;
    }
    // The project opened, each message it shows closed; true when a progress
    // window was visible under one of them.
    bool OpenSeeingProgressUnderAMessage(const QString &project)
    {
        bool progressUnderMessage = false;
        Open(project, [&](QWidget *dialog) {
            progressUnderMessage = progressUnderMessage || test_project::AProgressWindowShows();
            if (auto *box = qobject_cast<QDialog *>(dialog))
                box->reject();
        });
        return progressUnderMessage;
    }
    int LoggedCount(const QString &start) const
    {
        const std::lock_guard<std::mutex> lock(m_LogMutex);
        return static_cast<int>(std::count_if(m_Logged.begin(), m_Logged.end(),
                                              [&](const QString &line) { return line.startsWith(start); }));
    }

    QStringList m_DialogTexts;
};

} // namespace test_project

namespace test_project {

// The disk a copy of a point takes: the blocks of its files and its folder's
// own, at least a block, which a file system may count as none.
qint64 DiskBytesOfPoint(const QString &folder)
{
    struct statvfs disk = {};
    struct stat info = {};
    EXPECT_EQ(::statvfs(QFile::encodeName(folder).constData(), &disk), 0);
    EXPECT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    return AllocatedBytes(folder) + std::max(qint64(info.st_blocks) * 512, qint64(disk.f_frsize));
}

// The undo folders temp0, temp1, ... in folder, as long as they follow each other.
int UndoFoldersIn(const QString &folder)
{
    int count = 0;
    while (QFileInfo(folder + QStringLiteral("temp%1").arg(count)).isDir())
        ++count;
    return count;
}

// The blocks the undo folders in folder take, in bytes.
qint64 UndoFolderBlocks(const QString &folder)
{
    qint64 bytes = 0;
    for (int i = 0, count = UndoFoldersIn(folder); i < count; ++i) {
        const QString point = folder + QStringLiteral("temp%1").arg(i);
        struct stat info = {};
        if (::lstat(QFile::encodeName(point).constData(), &info) == 0)
            bytes += qint64(info.st_blocks) * 512;
        bytes += AllocatedBytes(point);
    }
    return bytes;
}

QByteArray DateFile(int point)
{
    return QStringLiteral("[General]\ndatetime=point %1\n").arg(point).toUtf8();
}

// A point of two tiny files in folder: a thumbnail of 16 bytes and its date.
void WriteTinyPoint(const QString &folder, int point)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile thumbnail(folder + "undo.dat");
    ASSERT_TRUE(thumbnail.open(QIODevice::WriteOnly));
    ASSERT_EQ(thumbnail.write(QByteArray(16, 'v')), 16);
    QFile date(folder + "datetime.ini");
    ASSERT_TRUE(date.open(QIODevice::WriteOnly));
    date.write(DateFile(point));
}

} // namespace test_project

using test_project::CraftedProject;
using testsupport::CPipeRelease;

TEST_F(CraftedProject, PicturesAndMapsOfAPointAreBoundByTheProjectsPictureSize)
{
    const QString path = SavedProject();
    const qint64 pixels = PicturePixels();
    // Point 0 with files of a point of this picture, maps at their raw sizes.
    const struct
    {
        const char *name;
        qint64 bytes;
    } legitimate[] = {
        {"undo.varneloProject", 300}, {"undo.varnelodata/CMap0000.dat", pixels * 6},
        {"undo.varnelodata/MWMap0000.dat", pixels * 2}, {"undo.jpg", 20000}, {"undo.dat", 115200},
        {"datetime.ini", 40},
    };
    qint64 legitimateBytes = 0;
    for (const auto &file : legitimate) {
        Write(Point(0) + file.name, file.bytes);
        legitimateBytes += (file.bytes + 4095) / 4096 * 4096;
    }
    // Point 1: sparse giants far beyond this picture, within the largest picture's size.
    Write(Point(1) + "datetime.ini", 40);
    legitimateBytes += 4096;
    const QString giants[] = {Point(1) + "undo.jpg", Point(1) + "undo.varnelodata/CMap0000.dat",
                              Point(1) + "undo.varnelodata/MWMap0000.dat"};
    Sparse(giants[0], qint64(4) << 30);
    Sparse(giants[1], qint64(1) << 30);
    // A weight map of a picture map's size: two bytes a pixel, not six.
    Write(giants[2], pixels * 6);
    Level(path, 1);

    const qint64 before = AllocatedBytes(User());
    Open(path);

    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 1);
    EXPECT_EQ(W().m_pTimelineDock->RowCount(), 2);
    EXPECT_EQ(EntriesBelow(User() + "temp0").join(' ').toStdString(),
              "datetime.ini undo.dat undo.jpg undo.varneloProject undo.varnelodata/CMap0000.dat "
              "undo.varnelodata/MWMap0000.dat");
    EXPECT_EQ(EntriesBelow(User() + "temp1").join(' ').toStdString(), "datetime.ini");
    // Directory blocks of the four new folders besides the files.
    EXPECT_LE(AllocatedBytes(User()) - before, legitimateBytes + 4 * 4096);
    for (const QString &giant : giants)
        EXPECT_TRUE(Logged("Undo point: left out " + giant)) << giant.toStdString();
}

// Under "beliebig" every point comes back; a finite limit keeps the newest,
// renumbered from 0; a disk that would fall below the minimal free space
// takes the newest that fit, and a message names how many stayed out.
TEST_F(CraftedProject, UndoPointsComeBackWithinTheOptionsLimitAndTheFreeSpace)
{
    const QString path = SavedProject();
    constexpr int POINTS = 60;
    for (int i = 0; i < POINTS; ++i) {
        Write(Point(i) + "undo.dat", HDRTimelineDockWidget::THUMBNAIL_BYTES);
        QSettings(Point(i) + "datetime.ini", QSettings::IniFormat)
            .setValue("datetime", QStringLiteral("point %1").arg(i));
    }
    Level(path, POINTS - 1);
    const qint64 pointBytes = test_project::DiskBytesOfPoint(Point(0));
    constexpr double GB = 1073741824.0;
    constexpr int BELIEBIG = 5;

    const struct
    {
        const char *name;
        int limitIndex;
        // Room beside the minimal free space of 1 GB, in points.
        double roomInPoints;
        int kept;
        // The options' limit left out older points.
        bool limited;
        const char *message;
    } cases[] = {
        {"beliebig", BELIEBIG, 1000, POINTS, false, nullptr},
        {"limit 20", 3, 1000, 20, true, nullptr},
        {"limit 50", 4, 1000, 50, true, nullptr},
        {"room for 25 points", BELIEBIG, 25.5, 25, false,
         "Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: 35"},
        {"room for 25 points, limit 20", 3, 25.5, 20, true, nullptr},
        {"room for 10 points, limit 20", 3, 10.5, 10, true,
         "Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: 10"},
        {"no room", BELIEBIG, 0.5, 0, false,
         "Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: 60"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(c.limitIndex);
        W().m_pOptionsWindow->m_pUndoSafetyMem->setValue(1.0);
        const double freeGB = 1.0 + c.roomInPoints * static_cast<double>(pointBytes) / GB;
        HDRTimelineDockWidget::s_FreeSpaceGB = [freeGB](const QString &) { return freeGB; };
        W().clearUndo();
        {
            const std::lock_guard<std::mutex> lock(m_LogMutex);
            m_Logged.clear();
        }

        Open(path);

        ASSERT_NE(Series(), nullptr);
        EXPECT_EQ(W().m_iUndoLevel, c.kept - 1);
        ASSERT_EQ(W().m_pTimelineDock->RowCount(), c.kept);
        // The newest points, oldest first, in folders numbered from 0.
        const int first = POINTS - c.kept;
        for (int k = 0; k < c.kept; ++k) {
            EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[k]->title(), QStringLiteral("point %1").arg(first + k)) << k;
            EXPECT_EQ(QSettings(User() + QStringLiteral("temp%1/datetime.ini").arg(k), QSettings::IniFormat)
                          .value("datetime")
                          .toString(),
                      QStringLiteral("point %1").arg(first + k));
        }
        EXPECT_FALSE(QFileInfo::exists(User() + QStringLiteral("temp%1").arg(c.kept)));
        const QStringList messages = m_DialogTexts.filter(QStringLiteral("Speicherplatz"));
        if (c.message) {
            EXPECT_EQ(messages, QStringList(QString::fromUtf8(c.message)));
            EXPECT_EQ(LoggedCount(QStringLiteral("Undo recovery: too little free disk space")), 1);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            EXPECT_EQ(LoggedCount(QStringLiteral("Undo recovery: too little free disk space")), 0);
        }
        EXPECT_EQ(LoggedCount(QStringLiteral("Undo recovery: the options keep")), c.limited ? 1 : 0);
    }
}

namespace test_project {

// Every file below folder with its bytes, by relative path.
std::map<QString, QByteArray> FilesBelow(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

// Noise needs no enlargement and leaves the maps as large compressed as raw.
QString NoisePicture(const QString &path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    quint32 state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(int(state >> 24), int((state >> 16) & 0xFF), int((state >> 8) & 0xFF)));
        }
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace test_project

// Points set in the window, saved into the project and opened again: every
// file of every point comes back as it was written, the maps of the picture
// at its full size included.
TEST_F(CraftedProject, UndoPointsSavedIntoAProjectComeBackWhole)
{
    {
        CDialogAnswerer answerer;
        W().loadImage(test_project::NoisePicture(Path("noise.png"), 640, 480));
    }
    ASSERT_NE(Series(), nullptr);
    const int width = Series()->m_iWidth;
    // An edited preset: each point holds its copy.
    W().m_pCurrentPostProcessing->m_bChanged = true;
    W().updateCurrentPostProcessing();
    std::map<int, std::map<QString, QByteArray>> points;
    {
        CDialogAnswerer answerer;
        for (int i = 0; i < 3; ++i) {
            W().setUndo();
            points[i] = test_project::FilesBelow(User() + QStringLiteral("temp%1").arg(i));
        }
    }
    // Larger than a file's header alone: a bound that forgot the picture's
    // pixels would leave it out.
    ASSERT_GT(points[2]["undo.varnelodata/CMap0000.dat"].size(), 64 * 1024);
    const CPostProcessing *edited = W().m_pPresetsDockWidget->m_vecPresetGroupBoxes[0]->m_pPostProcessing;
    const QString copy = QStringLiteral("undo.varnelodata/") + QFileInfo(edited->m_strSettingsPath).fileName();
    ASSERT_TRUE(points[0].count(copy)) << qPrintable(copy);
    MP_UI_SetSaveTimeLineMode(1);
    W().m_sProjectPath = Path("proj.varneloProject");
    {
        CDialogAnswerer answerer;
        ASSERT_TRUE(W().saveProjectFile());
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty()) << qPrintable(answerer.m_ProgressLogs.join('\n'));
    }
    MP_UI_SetSaveTimeLineMode(0);
    const QString path = W().m_sProjectPath;
    W().clearUndo();

    Open(path);

    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 2);
    EXPECT_EQ(W().m_pTimelineDock->RowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::map<QString, QByteArray> back = test_project::FilesBelow(User() + QStringLiteral("temp%1").arg(i));
        ASSERT_EQ(back.size(), points[i].size());
        for (const auto &[name, bytes] : points[i]) {
            ASSERT_TRUE(back.count(name)) << qPrintable(name);
            EXPECT_TRUE(back.at(name) == bytes) << qPrintable(name);
        }
    }
    // The newest point restores the picture.
    CDialogAnswerer answerer;
    W().getUndo();
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(Series()->m_iWidth, width);
    EXPECT_EQ(W().m_iUndoLevel, 1);
}

// A point holds the maps of the series' pictures and at most one copy of
// each preset of the presets dock: a crafted point's hundreds of maps and
// preset files stay where they are.
TEST_F(CraftedProject, APointBringsNoMoreFilesThanAPointOfThisProjectHolds)
{
    const QString path = SavedProject();
    const qint64 pixels = PicturePixels();
    const qint64 mapBound = pixels * 6 * 1025 / 1024 + 64 * 1024;
    const qint64 weightBound = pixels * 2 * 1025 / 1024 + 64 * 1024;
    const int presets = static_cast<int>(W().m_pPresetsDockWidget->m_vecPresetGroupBoxes.size());
    ASSERT_GT(presets, 0);
    Write(Point(0) + "undo.varneloProject", 300);
    Write(Point(0) + "datetime.ini", 40);
    const QString data = Point(0) + "undo.varnelodata/";
    for (int i = 0; i < 40; ++i) {
        Sparse(data + QString::asprintf("CMap%04d.dat", i), mapBound);
        Sparse(data + QString::asprintf("MWMap%04d.dat", i), weightBound);
    }
    constexpr int PRESET_FILES = 200;
    for (int i = 0; i < PRESET_FILES; ++i)
        Sparse(data + QString::asprintf("varnelopp_vu_%04d.ini", i), CPostProcessing::PRESET_FILE_LIMIT);
    Level(path, 0);

    const qint64 before = AllocatedBytes(User());
    Open(path);

    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 0);
    const QStringList copied = QDir(User() + "temp0/undo.varnelodata").entryList(QDir::Files, QDir::Name);
    QStringList expected{"CMap0000.dat", "MWMap0000.dat"};
    for (int i = 0; i < presets; ++i)
        expected << QString::asprintf("varnelopp_vu_%04d.ini", i);
    EXPECT_EQ(copied, expected);
    // The files chosen, the point's own two and the folders' blocks.
    const qint64 legitimate = mapBound + weightBound + presets * CPostProcessing::PRESET_FILE_LIMIT + 2 * 4096;
    EXPECT_LE(AllocatedBytes(User()) - before, legitimate + 8 * 4096);
    EXPECT_TRUE(Logged("Undo point: left out " + data + "CMap0001.dat"));
    EXPECT_TRUE(Logged("Undo point: left out " + data + "MWMap0039.dat"));
    EXPECT_TRUE(Logged("Undo point: left out " + data + QString::asprintf("varnelopp_vu_%04d.ini", presets)));
    EXPECT_EQ(LoggedCount("Undo point: left out " + data), 2 * 39 + PRESET_FILES - presets);
}

// A data folder that is a link holds another folder's files: the project is
// incomplete, and a save there makes a data folder of its own.
TEST_F(CraftedProject, ALinkedDataFolderIsNoDataFolder)
{
    const QString path = SavedProject();
    const QByteArray projectBytes = Contents(path);
    const QString elsewhere = Path("elsewhere");
    ASSERT_TRUE(QDir().rename(ProjectDataFolder(path), elsewhere));
    Write(elsewhere + "/unrelated.txt", 10);
    Write(elsewhere + "/photos/holiday.jpg", 10);
    ASSERT_TRUE(QFile::link(elsewhere, ProjectDataFolder(path)));
    const QStringList elsewhereEntries = EntriesBelow(elsewhere);

    Open(path);

    EXPECT_TRUE(m_DialogTexts.contains(QString::fromUtf8("Projektdateien unvollständig.")))
        << m_DialogTexts.join('|').toStdString();
    EXPECT_EQ(Series(), nullptr);
    EXPECT_TRUE(W().m_sProjectPath.isEmpty());
    EXPECT_EQ(Contents(path), projectBytes);

    // Saved again under that name: the link steps aside, nothing of the
    // other folder comes into the project, and that folder stays whole.
    LoadPicture();
    W().m_sProjectPath = path;
    {
        CDialogAnswerer answerer;
        ASSERT_TRUE(W().saveProjectFile());
    }
    const QFileInfo data(ProjectDataFolder(path));
    EXPECT_TRUE(data.isDir());
    EXPECT_FALSE(data.isSymLink());
    EXPECT_FALSE(QFileInfo::exists(data.filePath() + "/unrelated.txt"));
    EXPECT_FALSE(QFileInfo::exists(data.filePath() + "/photos"));
    EXPECT_EQ(EntriesBelow(elsewhere), elsewhereEntries);
    Open(path);
    EXPECT_NE(Series(), nullptr);
}

// A crafted project whose own file, maps, preset copy and timeline are links
// to files elsewhere (relative and absolute links): a change and "Projekt
// speichern" replace each link as a name. Every file elsewhere keeps its
// bytes and its inode, and the project opens again from its own files.
TEST_F(CraftedProject, ASaveReplacesLinksAsNamesAndNeverWritesThroughThem)
{
    // An edited preset, so that the data folder holds a preset copy.
    LoadPicture();
    W().m_pCurrentPostProcessing->m_bChanged = true;
    W().updateCurrentPostProcessing();
    const QString path = Path("proj.varneloProject");
    W().m_sProjectPath = path;
    {
        CDialogAnswerer answerer;
        ASSERT_TRUE(W().saveProjectFile());
    }
    const QString data = ProjectDataFolder(path);
    const QStringList copies = QDir(data).entryList({"varnelopp_*.ini"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    Level(path, 0);
    // Each file moved elsewhere, with a link in its place.
    const QString outside = Path("outside");
    ASSERT_TRUE(QDir().mkdir(outside));
    const struct
    {
        QString name;
        QString linkText; // empty: the absolute path
    } linked[] = {
        {"proj.varneloProject", QString()},
        {"proj.varnelodata/CMap0000.dat", "../outside/CMap0000.dat"},
        {"proj.varnelodata/MWMap0000.dat", QString()},
        {"proj.varnelodata/" + copies.first(), "../outside/" + copies.first()},
        {"proj.varnelodata/timeline.ini", "../outside/timeline.ini"},
    };
    const auto inodeOf = [](const QString &file) {
        struct stat info = {};
        return ::lstat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    std::map<QString, std::pair<QByteArray, ino_t>> elsewhere;
    for (const auto &link : linked) {
        const QString moved = outside + QLatin1Char('/') + QFileInfo(link.name).fileName();
        ASSERT_TRUE(QFile::rename(Path(link.name), moved));
        ASSERT_TRUE(QFile::link(link.linkText.isEmpty() ? moved : link.linkText, Path(link.name)));
        elsewhere[moved] = {Contents(moved), inodeOf(moved)};
    }

    Open(path);
    ASSERT_NE(Series(), nullptr);
    EXPECT_TRUE(m_DialogTexts.isEmpty()) << m_DialogTexts.join('|').toStdString();
    const std::vector<uint16_t> picture = FullPicture(*Series());
    // A new merge makes the document changed.
    W().UpdateHDRForced();
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    MP_UI_SetSaveTimeLineMode(1);
    {
        CDialogAnswerer answerer;
        W().saveProjectAct->trigger();
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty()) << qPrintable(answerer.m_ProgressLogs.join('\n'));
    }
    MP_UI_SetSaveTimeLineMode(0);
    EXPECT_FALSE(W().saveProjectAct->isEnabled());

    for (const auto &[file, before] : elsewhere) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(Contents(file) == before.first);
        EXPECT_EQ(inodeOf(file), before.second);
    }
    EXPECT_EQ(EntriesBelow(outside).size(), std::size(linked));
    for (const auto &link : linked) {
        struct stat info = {};
        ASSERT_EQ(::lstat(QFile::encodeName(Path(link.name)).constData(), &info), 0) << link.name.toStdString();
        EXPECT_TRUE(S_ISREG(info.st_mode)) << link.name.toStdString();
    }
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), -1);

    // It opens again with the maps the save wrote.
    Open(path);
    ASSERT_NE(Series(), nullptr);
    EXPECT_TRUE(m_DialogTexts.isEmpty()) << m_DialogTexts.join('|').toStdString();
    const std::vector<uint16_t> again = FullPicture(*Series());
    ASSERT_EQ(again.size(), picture.size());
    int worst = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        worst = std::max(worst, std::abs(int(picture[i]) - int(again[i])));
    // The data files' block transform quantises its coefficients in steps of 64.
    EXPECT_LE(worst, 64) << worst;
}

// A save's recovery renames only what a save made: a real commit folder
// beside the data folder, a regular pending file inside the project's own
// data folder.
TEST_F(CraftedProject, RecoveryRenamesOnlyWhatASaveMade)
{
    const QString path = SavedProject();
    const QByteArray projectBytes = Contents(path);
    const QString data = ProjectDataFolder(path);
    const QStringList dataEntries = EntriesBelow(data);
    // Another project whose save was killed after its commit.
    const QString other = Path("other/other.varnelodata");
    Write(other + "/.varneloProject.pending", 20);
    Write(other + "/CMap0000.dat", 30);
    Write(Path("outside/unrelated.txt"), 10);
    const QString commit = Path(".proj.varnelodata.commit");
    const QString pending = data + "/.varneloProject.pending";

    const struct
    {
        const char *name;
        std::function<void()> plant;
        bool opens;
    } cases[] = {
        {"a linked commit folder", [&] { ASSERT_TRUE(QFile::link(Path("outside"), commit)); }, true},
        {"a linked pending file", [&] { ASSERT_TRUE(QFile::link(other + "/.varneloProject.pending", pending)); },
         true},
        {"another project's pending file through a linked data folder",
         [&] {
             ASSERT_TRUE(QDir().rename(data, Path("aside")));
             ASSERT_TRUE(QFile::link(other, data));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        Open(path);
        EXPECT_EQ(Series() != nullptr, c.opens);
        // The project file is its own, and nothing outside the project moved.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(Contents(path), projectBytes);
        EXPECT_EQ(EntriesBelow(Path("other")).join(' ').toStdString(),
                  "other.varnelodata/.varneloProject.pending other.varnelodata/CMap0000.dat");
        EXPECT_EQ(EntriesBelow(Path("outside")).join(' ').toStdString(), "unrelated.txt");
        if (c.opens) {
            EXPECT_FALSE(QFileInfo(data).isSymLink());
            EXPECT_EQ(EntriesBelow(data), dataEntries);
            EXPECT_FALSE(QFileInfo(commit).isSymLink());
            EXPECT_FALSE(QFileInfo(pending).isSymLink());
        } else {
            ASSERT_TRUE(QFile::remove(data));
            ASSERT_TRUE(QDir().rename(Path("aside"), data));
        }
    }
}

TEST_F(CraftedProject, APipeOrAHugeFileAsAProjectsIniFileEndsTheOpenWithTheWarning)
{
    const QString path = SavedProject();
    Write(Point(0) + "undo.dat", 115200);
    Write(Point(0) + "datetime.ini", 40);
    Level(path, 0);
    const QString timeline = ProjectDataFolder(path) + QStringLiteral("/timeline.ini");
    const QByteArray projectBytes = Contents(path);
    const QByteArray timelineBytes = Contents(timeline);
    ASSERT_FALSE(projectBytes.isEmpty());
    ASSERT_FALSE(timelineBytes.isEmpty());

    const struct
    {
        const char *name;
        QString file;
        bool pipe;
    } cases[] = {
        {"timeline pipe", timeline, true},
        {"huge timeline", timeline, false},
        {"huge project file", path, false},
        {"project file pipe", path, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The user's own undo point, which a refused project must leave alone.
        ASSERT_TRUE(HDRMainWindow::removeDir(User() + "temp0"));
        Write(User() + "temp0/mine.txt", 4);
        ASSERT_TRUE(QFile::remove(c.file));
        if (c.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.file).constData(), 0600), 0);
        else
            Sparse(c.file, qint64(5) << 29);
        bool released = false;
        {
            CPipeRelease release(c.pipe ? QStringList{c.file} : QStringList(), std::chrono::seconds(20));
            Open(path);
            release.Stop();
            released = release.Released();
        }
        EXPECT_FALSE(released) << "the open waited on the pipe";
        EXPECT_TRUE(m_DialogTexts.contains(QString::fromUtf8("Projektdateien unvollständig.")))
            << m_DialogTexts.join('|').toStdString();
        EXPECT_EQ(Series(), nullptr);
        EXPECT_TRUE(W().m_sProjectPath.isEmpty());
        // Nothing is lost: the user's point and the project stay as they were.
        EXPECT_EQ(EntriesBelow(User() + "temp0").join(' ').toStdString(), "mine.txt");
        const QFileInfo planted(c.file);
        EXPECT_EQ(planted.isFile(), !c.pipe);
        EXPECT_EQ(EntriesBelow(Point(0)).join(' ').toStdString(), "datetime.ini undo.dat");

        ASSERT_TRUE(QFile::remove(c.file));
        QFile restored(c.file);
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(c.file == path ? projectBytes : timelineBytes);
    }
    // The same project whole opens with its point.
    Open(path);
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 0);
}

TEST_F(CraftedProject, AnUndoPointsLinkedDataFolderIsNotFollowed)
{
    const QString path = SavedProject();
    const QString outside = Path("outside/");
    Write(outside + "CMap0000.dat", 600);
    Write(Point(0) + "undo.varneloProject", 300);
    Write(Point(0) + "datetime.ini", 40);
    ASSERT_TRUE(QFile::link(Path("outside"), Point(0) + "undo.varnelodata"));
    Level(path, 0);

    Open(path);

    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(EntriesBelow(User() + "temp0").join(' ').toStdString(), "datetime.ini undo.varneloProject");
    EXPECT_FALSE(QFileInfo::exists(User() + "temp0/undo.varnelodata"));
    EXPECT_FALSE(QFileInfo(User() + "temp0/undo.varnelodata").isSymLink());
    EXPECT_TRUE(Logged("Undo point: left out " + Point(0) + "undo.varnelodata"));
    EXPECT_EQ(EntriesBelow(outside).join(' ').toStdString(), "CMap0000.dat");
}

// A thumbnail is 160 x 120 pixels of three 16-bit channels: 115,200 bytes, no more.
TEST_F(CraftedProject, AThumbnailIsCopiedUpToExactlyItsSize)
{
    const QString path = SavedProject();
    const qint64 sizes[] = {115200, 115201};
    for (int i = 0; i < 2; ++i) {
        Write(Point(i) + "undo.dat", sizes[i]);
        Write(Point(i) + "datetime.ini", 40);
    }
    Level(path, 1);

    Open(path);

    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, 1);
    EXPECT_EQ(QFileInfo(User() + "temp0/undo.dat").size(), 115200);
    EXPECT_FALSE(QFileInfo::exists(User() + "temp1/undo.dat"));
    EXPECT_TRUE(QFileInfo::exists(User() + "temp1/datetime.ini"));
    EXPECT_TRUE(Logged("Undo point: left out " + Point(1) + "undo.dat"));
}

// A project with ten thousand points, empty folders but for the dates of a
// few, opens at once with the newest the timeline holds; one message, with
// no progress window over it, names how many stayed out.
TEST_F(CraftedProject, TenThousandPointsOpenWithTheNewestTheTimelineHolds)
{
    const QString path = SavedProject();
    constexpr int POINTS = 10000;
    constexpr int UNLIMITED = 5;
    const int bound = HDRMainWindow::MAX_RESTORED_UNDO_POINTS;
    ASSERT_LT(bound, POINTS);
    for (int i = 0; i < POINTS; ++i)
        ASSERT_TRUE(QDir().mkpath(Point(i)));
    for (const int i : {POINTS - bound - 1, POINTS - bound, POINTS - 1}) {
        QFile date(Point(i) + "datetime.ini");
        ASSERT_TRUE(date.open(QIODevice::WriteOnly));
        date.write(test_project::DateFile(i));
    }
    Level(path, POINTS - 1);
    W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED);

    const bool progressUnderMessage = OpenSeeingProgressUnderAMessage(path);

    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(W().m_iUndoLevel, bound - 1);
    ASSERT_EQ(W().m_pTimelineDock->RowCount(), bound);
    EXPECT_EQ(test_project::UndoFoldersIn(User()), bound);
    EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[0]->title(), QStringLiteral("point %1").arg(POINTS - bound));
    EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[bound - 1]->title(), QStringLiteral("point %1").arg(POINTS - 1));
    EXPECT_EQ(m_DialogTexts, QStringList(QStringLiteral("Die Zeitleiste lädt höchstens %1 Undopunkte eines "
                                                        "Projekts. Nicht geladene ältere Undopunkte: %2")
                                             .arg(bound)
                                             .arg(POINTS - bound)));
    EXPECT_FALSE(progressUnderMessage);
    EXPECT_TRUE(Logged(QStringLiteral("Undo recovery: an open brings back at most %1 undo points, left out %2 to %3")
                           .arg(bound)
                           .arg(Point(0).chopped(1), Point(POINTS - bound - 1).chopped(1))));
}

// At the bound's edge: as many points as the timeline holds all come back,
// with no message; one more leaves out the oldest alone and names it.
TEST_F(CraftedProject, ThePointsTheTimelineHoldsComeBackWholeAndOneMoreLeavesOutTheOldest)
{
    const QString path = SavedProject();
    constexpr int UNLIMITED = 5;
    const int bound = HDRMainWindow::MAX_RESTORED_UNDO_POINTS;
    for (int i = 0; i <= bound; ++i) {
        ASSERT_TRUE(QDir().mkpath(Point(i)));
        QFile date(Point(i) + "datetime.ini");
        ASSERT_TRUE(date.open(QIODevice::WriteOnly));
        date.write(test_project::DateFile(i));
    }
    const struct
    {
        int points;
        QStringList dialogs;
    } cases[] = {
        {bound, {}},
        {bound + 1, {QStringLiteral("Die Zeitleiste lädt höchstens %1 Undopunkte eines Projekts. Nicht geladene "
                                    "ältere Undopunkte: 1")
                         .arg(bound)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED);
        W().clearUndo();
        Level(path, c.points - 1);
        Open(path);
        ASSERT_NE(Series(), nullptr);
        EXPECT_EQ(m_DialogTexts, c.dialogs);
        ASSERT_EQ(W().m_pTimelineDock->RowCount(), bound);
        EXPECT_EQ(test_project::UndoFoldersIn(User()), bound);
        EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[0]->title(), QStringLiteral("point %1").arg(c.points - bound));
        EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[bound - 1]->title(),
                  QStringLiteral("point %1").arg(c.points - 1));
    }
}

// Ten thousand points of two tiny files each: the open brings back the
// newest the timeline holds, and a clean-up down to the options' five keeps
// the five newest, in the folders from 0.
TEST_F(CraftedProject, TenThousandTinyPointsOpenAndTheCleanUpKeepsTheNewestFive)
{
    const QString path = SavedProject();
    constexpr int POINTS = 10000;
    constexpr int UNLIMITED = 5;
    constexpr int FIVE = 1;
    const int bound = HDRMainWindow::MAX_RESTORED_UNDO_POINTS;
    for (int i = 0; i < POINTS; ++i) {
        QDir().mkpath(Point(i));
        QFile date(Point(i) + "datetime.ini");
        ASSERT_TRUE(date.open(QIODevice::WriteOnly));
        date.write(test_project::DateFile(i));
        QFile thumbnail(Point(i) + "undo.dat");
        ASSERT_TRUE(thumbnail.open(QIODevice::WriteOnly));
        thumbnail.write("tiny");
    }
    Level(path, POINTS - 1);
    W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED);
    Open(path);
    ASSERT_EQ(W().m_pTimelineDock->RowCount(), bound);

    W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(FIVE);
    {
        CDialogAnswerer answerer;
        W().AutoDeleteTimeline();
    }
    EXPECT_EQ(W().m_iUndoLevel, 4);
    ASSERT_EQ(W().m_pTimelineDock->RowCount(), 5);
    EXPECT_EQ(test_project::UndoFoldersIn(User()), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[k]->title(), QStringLiteral("point %1").arg(POINTS - 5 + k));
        QFile date(User() + QStringLiteral("temp%1/datetime.ini").arg(k));
        ASSERT_TRUE(date.open(QIODevice::ReadOnly));
        EXPECT_EQ(date.readAll(), test_project::DateFile(POINTS - 5 + k)) << k;
    }
}

// Points of two tiny files each take a block a file and a folder, far more
// than their lengths: the open counts the blocks, so the disk keeps the
// minimal free space, the clean-up after it has nothing to delete, and the
// message, shown with no progress window over it, counts exactly the points
// that are not on disk.
TEST_F(CraftedProject, TinyPointsCountInDiskBlocksAndTheMessageCountsWhatIsNotOnDisk)
{
    const QString path = SavedProject();
    constexpr int POINTS = 200;
    constexpr int UNLIMITED = 5;
    constexpr double GB = 1073741824.0;
    for (int i = 0; i < POINTS; ++i)
        test_project::WriteTinyPoint(Point(i), i);
    Level(path, POINTS - 1);
    const qint64 pointBlocks = test_project::DiskBytesOfPoint(Point(0));
    const qint64 pointLengths = 16 + test_project::DateFile(0).size();
    // By their lengths every point would fit in the room for half of them.
    ASSERT_GT(POINTS / 2 * pointBlocks, POINTS * (pointLengths + 4));

    const struct
    {
        const char *name;
        // Room beside the minimal free space of 1 GB, in points' blocks.
        double roomInPoints;
        int kept;
    } cases[] = {
        {"room for half", POINTS / 2 + 0.5, POINTS / 2},
        {"no room", 0.5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED);
        W().m_pOptionsWindow->m_pUndoSafetyMem->setValue(1.0);
        W().clearUndo();
        // The disk's free space falls with what the undo folders take.
        const double roomGB = 1.0 + c.roomInPoints * static_cast<double>(pointBlocks) / GB;
        const QString user = User();
        HDRTimelineDockWidget::s_FreeSpaceGB = [roomGB, user](const QString &) {
            return roomGB - static_cast<double>(test_project::UndoFolderBlocks(user)) / GB;
        };

        const bool progressUnderMessage = OpenSeeingProgressUnderAMessage(path);

        ASSERT_NE(Series(), nullptr);
        const int onDisk = test_project::UndoFoldersIn(User());
        EXPECT_EQ(onDisk, c.kept);
        EXPECT_EQ(W().m_pTimelineDock->RowCount(), onDisk);
        EXPECT_EQ(W().m_iUndoLevel, onDisk - 1);
        EXPECT_EQ(m_DialogTexts,
                  QStringList(QStringLiteral("Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: %1")
                                  .arg(POINTS - onDisk)));
        EXPECT_FALSE(progressUnderMessage);
        EXPECT_GE(HDRTimelineDockWidget::FreeSpaceGB(), 1.0);
        if (onDisk > 0) {
            EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[0]->title(), QStringLiteral("point %1").arg(POINTS - onDisk));
            EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[onDisk - 1]->title(),
                      QStringLiteral("point %1").arg(POINTS - 1));
        }
    }
}

namespace test_project {

// The undo folders in folder, numbered in a row or not.
QStringList EveryUndoFolderIn(const QString &folder)
{
    static const QRegularExpression undoFolder(QStringLiteral("\\Atemp[0-9]+\\z"));
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(undoFolder);
}

// The blocks the undo folders in folder take, in bytes, also while the
// clean-up has left gaps in their numbers.
qint64 BlocksOfEveryUndoFolder(const QString &folder)
{
    qint64 bytes = 0;
    for (const QString &name : EveryUndoFolderIn(folder)) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(folder + name).constData(), &info) == 0)
            bytes += qint64(info.st_blocks) * 512;
        bytes += AllocatedBytes(folder + name);
    }
    return bytes;
}

} // namespace test_project

// Another program fills the disk by a few points once the copies are made:
// the clean-up right after the restore deletes the oldest until the minimal
// free space is back, before the message shows, and the message and its log
// line count those too, so they name exactly the points that are not on disk.
TEST_F(CraftedProject, TheMessageCountsWhatTheCleanUpDeletesRightAfterTheRestore)
{
    const QString path = SavedProject();
    constexpr int POINTS = 20;
    constexpr int UNLIMITED = 5;
    constexpr double GB = 1073741824.0;
    for (int i = 0; i < POINTS; ++i)
        test_project::WriteTinyPoint(Point(i), i);
    Level(path, POINTS - 1);
    const qint64 pointBlocks = test_project::DiskBytesOfPoint(Point(0));

    const struct
    {
        const char *name;
        // Room beside the minimal free space of 1 GB, in points' blocks.
        double roomInPoints;
        // The points the open copies, before the disk fills.
        int copied;
        // What the other program writes, in points' blocks.
        int filledInPoints;
        int kept;
    } cases[] = {
        {"room for all, three points filled", POINTS + 0.5, POINTS, 3, POINTS - 3},
        {"room for twelve, three points filled", 12.5, 12, 3, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED);
        W().m_pOptionsWindow->m_pUndoSafetyMem->setValue(1.0);
        W().clearUndo();
        {
            const std::lock_guard<std::mutex> lock(m_LogMutex);
            m_Logged.clear();
        }
        const double roomGB = 1.0 + c.roomInPoints * static_cast<double>(pointBlocks) / GB;
        const double filledGB = c.filledInPoints * static_cast<double>(pointBlocks) / GB;
        const QString user = User();
        const int copied = c.copied;
        auto filled = std::make_shared<bool>(false);
        // The free space falls with what the undo folders take, and by the
        // other program's files from the moment all copies are on disk.
        HDRTimelineDockWidget::s_FreeSpaceGB = [=](const QString &) {
            *filled = *filled || test_project::UndoFoldersIn(user) == copied;
            return roomGB - static_cast<double>(test_project::BlocksOfEveryUndoFolder(user)) / GB -
                   (*filled ? filledGB : 0.0);
        };

        Open(path);

        ASSERT_NE(Series(), nullptr);
        EXPECT_TRUE(*filled) << "the copies were never all on disk";
        const int onDisk = test_project::UndoFoldersIn(User());
        EXPECT_EQ(onDisk, c.kept);
        EXPECT_EQ(static_cast<int>(test_project::EveryUndoFolderIn(User()).size()), onDisk);
        EXPECT_EQ(W().m_pTimelineDock->RowCount(), onDisk);
        EXPECT_EQ(W().m_iUndoLevel, onDisk - 1);
        EXPECT_GE(HDRTimelineDockWidget::FreeSpaceGB(), 1.0);
        EXPECT_EQ(m_DialogTexts.join('|').toStdString(),
                  QStringLiteral("Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: %1")
                      .arg(POINTS - onDisk)
                      .toStdString());
        const QString leftOut = QStringLiteral("Undo recovery: too little free disk space, left out %1 to %2")
                                    .arg(Point(0).chopped(1), Point(POINTS - onDisk - 1).chopped(1));
        EXPECT_TRUE(Logged(leftOut)) << leftOut.toStdString();
        // The newest points stayed, oldest first, in the folders from 0.
        for (int k = 0; k < onDisk; ++k) {
            EXPECT_EQ(W().m_pTimelineDock->m_lRowBoxes[k]->title().toStdString(),
                      QStringLiteral("point %1").arg(POINTS - onDisk + k).toStdString());
            QFile date(User() + QStringLiteral("temp%1/datetime.ini").arg(k));
            ASSERT_TRUE(date.open(QIODevice::ReadOnly));
            EXPECT_EQ(date.readAll(), test_project::DateFile(POINTS - onDisk + k)) << k;
        }
    }
}

// A sparse picture map of the picture's size is a file a point may hold, and
// the copy writes all of it: it takes its length on disk, not the blocks it
// has in the project. With room for its blocks but not its length the newest
// point does not fit, so no older one comes back behind it either; with room
// for its length every point comes back.
TEST_F(CraftedProject, ASparseFileAPointMayHoldCountsByItsLength)
{
    const QString path = SavedProject();
    constexpr int POINTS = 3;
    constexpr int UNLIMITED = 5;
    constexpr double GB = 1073741824.0;
    for (int i = 0; i < POINTS; ++i)
        test_project::WriteTinyPoint(Point(i), i);
    const QString map = Point(POINTS - 1) + "undo.varnelodata/CMap0000.dat";
    // The raw map of the picture, which its size bound allows.
    const qint64 mapLength = PicturePixels() * 6;
    Sparse(map, mapLength);
    struct stat info = {};
    ASSERT_EQ(::lstat(QFile::encodeName(map).constData(), &info), 0);
    if (qint64(info.st_blocks) * 512 > mapLength / 4)
        GTEST_SKIP() << "this file system keeps no sparse files";
    Level(path, POINTS - 1);
    qint64 pointsBlocks = 0;
    for (int i = 0; i < POINTS; ++i)
        pointsBlocks += test_project::DiskBytesOfPoint(Point(i));
    // Half the map's length is far more than the blocks of every point.
    ASSERT_GT(mapLength / 2, 4 * pointsBlocks);

    const struct
    {
        const char *name;
        // Room beside the minimal free space of 1 GB, beside the points' blocks.
        qint64 roomBytes;
        int kept;
    } cases[] = {
        {"room for the map's blocks", mapLength / 2, 0},
        // Some blocks to spare for the copies' own, which may lie out differently.
        {"room for the map's length", mapLength + 16 * 4096, POINTS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        W().m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(UNLIMITED);
        W().m_pOptionsWindow->m_pUndoSafetyMem->setValue(1.0);
        W().clearUndo();
        {
            const std::lock_guard<std::mutex> lock(m_LogMutex);
            m_Logged.clear();
        }
        const double roomGB = 1.0 + static_cast<double>(pointsBlocks + c.roomBytes) / GB;
        const QString user = User();
        HDRTimelineDockWidget::s_FreeSpaceGB = [roomGB, user](const QString &) {
            return roomGB - static_cast<double>(test_project::BlocksOfEveryUndoFolder(user)) / GB;
        };

        Open(path);

        ASSERT_NE(Series(), nullptr);
        const int onDisk = test_project::UndoFoldersIn(User());
        EXPECT_EQ(onDisk, c.kept);
        EXPECT_EQ(static_cast<int>(test_project::EveryUndoFolderIn(User()).size()), onDisk);
        EXPECT_EQ(W().m_pTimelineDock->RowCount(), onDisk);
        EXPECT_GE(HDRTimelineDockWidget::FreeSpaceGB(), 1.0);
        EXPECT_FALSE(Logged("Undo point: left out " + map));
        if (onDisk == POINTS) {
            EXPECT_EQ(m_DialogTexts.join('|').toStdString(), "");
            EXPECT_EQ(QFileInfo(User() + QStringLiteral("temp%1/undo.varnelodata/CMap0000.dat").arg(POINTS - 1)).size(),
                      mapLength);
        } else {
            EXPECT_EQ(m_DialogTexts.join('|').toStdString(),
                      QStringLiteral("Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: %1")
                          .arg(POINTS - onDisk)
                          .toStdString());
        }
    }
}

// A save whose staging folder changes under it, or one of whose settings
// files cannot be written, fails and says so: another program makes the
// pending project file a link to a file of the user's between the save's
// writes and its commit, or a folder stands where the save writes
// "timeline.ini". The title keeps the project unsaved, the linked file keeps
// its bytes and the project opens as it was before the save.
TEST_F(Project, ASaveWhoseStagingFolderChangesFailsAndSaysSo)
{
    const QString path = SavedProject();
    const QByteArray old = Contents(path);
    // The picture as the project holds it.
    const auto reopened = [&] {
        CDialogAnswerer answerer;
        W().newProject();
        W().openProject(path);
        return Series() ? FullPicture(*Series()) : std::vector<uint16_t>();
    };
    const std::vector<uint16_t> picture = reopened();
    ASSERT_FALSE(picture.empty());
    const QString thesis = Path("thesis.txt");
    Touch(thesis);
    struct stat before = {};
    ASSERT_EQ(::lstat(QFile::encodeName(thesis).constData(), &before), 0);
    const struct
    {
        const char *what;
        CProjectSave::EStep step;
        std::function<void(const QString &folder)> change;
        // Whether the save writes the timeline.
        bool timeline;
    } changes[] = {
        {"the pending project file made a link at the commit", CProjectSave::EStep::Committing,
         [&](const QString &folder) {
             const QString pending = folder + "/.varneloProject.pending";
             if (QFile::remove(pending))
                 QFile::link(thesis, pending);
         },
         false},
        {"a folder holding a file where the timeline is written", CProjectSave::EStep::Begun,
         [](const QString &folder) {
             const QString timeline = folder + "/timeline.ini";
             QFile::remove(timeline);
             QDir().mkpath(timeline);
             Touch(timeline + "/held");
         },
         true},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        W().UpdateHDRForced();
        ASSERT_TRUE(W().saveProjectAct->isEnabled());
        ASSERT_TRUE(W().windowTitle().endsWith(" - *" + path));

        CProjectSave::SetStepSeam([&](CProjectSave::EStep step, const QString &folder) {
            if (step == change.step)
                change.change(folder);
        });
        const auto noSeam = qScopeGuard([] {
            CProjectSave::SetStepSeam(nullptr);
            MP_UI_SetSaveTimeLineMode(0);
        });
        MP_UI_SetSaveTimeLineMode(change.timeline ? 1 : 0);
        {
            CDialogAnswerer answerer;
            W().saveProjectAct->trigger();
            ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
            EXPECT_TRUE(
                answerer.m_ProgressLogs.first().contains("Dateifehler: " + path + " konnte nicht erstellt werden"))
                << qPrintable(answerer.m_ProgressLogs.first());
        }
        CProjectSave::SetStepSeam(nullptr);
        MP_UI_SetSaveTimeLineMode(0);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
        EXPECT_TRUE(W().windowTitle().endsWith(" - *" + path));
        EXPECT_EQ(Contents(path), old);
        EXPECT_EQ(Contents(thesis), QByteArray("x"));
        struct stat after = {};
        ASSERT_EQ(::lstat(QFile::encodeName(thesis).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        QStringList entries = QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.sort();
        EXPECT_EQ(entries.join(' ').toStdString(), "proj.varneloProject proj.varnelodata scene.png thesis.txt");
        EXPECT_TRUE(reopened() == picture);
    }
}

namespace test_project_closes {

// A close delivered to the window at each pass of the event loop while a
// command runs (the progress windows' events deliver it as they deliver the
// window manager's), also under a progress window, but not while a question
// is open; what is still queued when the command returns is dropped.
class CClosesDuringTheCommand
{
public:
    explicit CClosesDuringTheCommand(QWidget &window)
        : m_Window(window)
    {
        m_Timer.setInterval(0);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (m_iDelivered >= MAX_CLOSES || (modal && !qobject_cast<HDRProgressWindow *>(modal)))
                return;
            ++m_iDelivered;
            QCoreApplication::postEvent(m_Window.windowHandle(), new QCloseEvent);
        });
        m_Timer.start();
    }
    void Stop()
    {
        m_Timer.stop();
        QCoreApplication::removePostedEvents(m_Window.windowHandle(), QEvent::Close);
    }

    int m_iDelivered = 0;

private:
    static constexpr int MAX_CLOSES = 200;
    QWidget &m_Window;
    QTimer m_Timer;
};

} // namespace test_project_closes

// A close that arrives while an undo point, a project or a result is being
// written asks nothing and closes nothing meanwhile: it comes again once the
// write has ended and then asks as always. "Abbrechen" keeps the document,
// its "*" and its undo point; a document the write saved closes at once.
TEST_F(UnsavedWork, ACloseDuringAWriteAsksOnlyAfterTheWrite)
{
    using namespace test_project_closes;
    HDRTimelineDockWidget::s_FreeSpaceGB = [](const QString &) { return 1000.0; };
    const auto freeSpace = qScopeGuard([] { HDRTimelineDockWidget::s_FreeSpaceGB = nullptr; });
    const QString project = m_Dir.path() + QStringLiteral("/arbeit.varneloProject");
    const QString result = m_Dir.path() + QStringLiteral("/ergebnis.tiff");
    const QString point = m_Home.path() + QStringLiteral("/Varnelo Orvanta/temp0/undo.varneloProject");
    {
        CDialogAnswerer loading;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    ASSERT_NE(Series(), nullptr);
    CExposureSeries *series = Series();
    W().m_sProjectPath = project;
    const struct
    {
        const char *what;
        std::function<void(HDRMainWindow &)> command;
        QString written;
        // After the write: the question, answered "Abbrechen"; or none, and
        // the window closes.
        bool asks;
    } rows[] = {
        {"Undopunkt setzen", [](HDRMainWindow &w) { w.setUndoAct->trigger(); }, point, true},
        {"Ergebnisbild speichern", [&result](HDRMainWindow &w) { w.saveResultImage(result, false); }, result, true},
        {"Projekt speichern", [](HDRMainWindow &w) { w.saveProjectAct->trigger(); }, project, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        W().MarkDocumentChanged();
        const QString title = W().windowTitle();
        ASSERT_TRUE(title.contains(QStringLiteral("*") + project)) << qPrintable(title);
        const int level = W().m_iUndoLevel;

        CDialogAnswerer answerer(Answer("Abbrechen"));
        CClosesDuringTheCommand closes(W());
        row.command(W());
        closes.Stop();
        const QStringList asked = answerer.m_DialogTexts;
        EXPECT_GT(closes.m_iDelivered, 0);
        EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join('\n'));
        EXPECT_TRUE(QFileInfo(row.written).isFile());

        if (!row.asks) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !W().isVisible(); }, 5000));
            EXPECT_TRUE(answerer.m_DialogTexts.isEmpty()) << qPrintable(answerer.m_DialogTexts.join('\n'));
            EXPECT_FALSE(W().saveProjectAct->isEnabled());
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&answerer] { return !answerer.m_DialogTexts.isEmpty(); }, 5000));
        QTest::qWait(50);
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
        EXPECT_TRUE(W().isVisible());
        EXPECT_EQ(Series(), series);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
        EXPECT_EQ(W().windowTitle(), title);
        EXPECT_EQ(W().m_iUndoLevel, row.written == point ? level + 1 : level);
        EXPECT_TRUE(QFileInfo(point).isFile());
    }
}

// What stands at the final name decides before anything is written: a
// folder there is named and the dialog comes back, and the data folder
// beside it is left as it was; a link there, to a folder or to nothing, is
// asked about as a file is, and "Ja" replaces the link as a name.
TEST_F(Project, AFolderOrALinkAtTheProjectsFinalNameDecidesFirst)
{
    using namespace test_project_replace;
    LoadPicture();
    const QString folderName = QString::fromUtf8("„x.varneloProject“ ist ein Ordner. Bitte einen anderen Namen wählen.");
    const auto replaceQuestion = [](const char *name) {
        return QString::fromUtf8("„%1.varneloProject“ ist bereits vorhanden. Ersetzen?").arg(QLatin1String(name));
    };
    // A folder at x's project name, beside x's data folder.
    Touch(Path(QStringLiteral("x.varneloProject/inside.txt")));
    Touch(Path(QStringLiteral("x.varnelodata/CMap0000.dat")));
    // Links at y's and z's project names: to nothing, and to a folder.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("nowhere")), Path(QStringLiteral("y.varneloProject"))));
    Touch(Path(QStringLiteral("elsewhere/keep.txt")));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("elsewhere")), Path(QStringLiteral("z.varneloProject"))));
    // The dialog comes back with the final name; where a folder stands
    // there (behind a link too), which the dialog would open, with the name
    // as typed.
    const struct
    {
        const char *name;
        const char *answer;
        QString question;
        bool saved;
        bool folderThere;
    } rows[] = {
        {"x", "Ja", folderName, false, true},
        {"y", "Nein", replaceQuestion("y"), false, false},
        {"z", "Nein", replaceQuestion("z"), false, true},
        {"y", "Ja", replaceQuestion("y"), true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.answer);
        W().MarkDocumentChanged();
        W().m_sProjectPath.clear();
        const QString final = Path(QString::fromUtf8(row.name) + QStringLiteral(".varneloProject"));
        const QStringList before = QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                 QDir::NoDotAndDotDot, QDir::Name);
        const SStoredProject data = StoredProject(final);
        CReplaceSeams seams({Path(QString::fromUtf8(row.name)), QString()}, row.answer);
        CDialogAnswerer others;
        W().saveProjectAs();
        EXPECT_TRUE(others.m_DialogTexts.isEmpty()) << qPrintable(others.m_DialogTexts.join('\n'));
        EXPECT_EQ(seams.m_Questions, QStringList{row.question});
        if (row.saved) {
            EXPECT_EQ(seams.m_Starts.size(), 1);
            EXPECT_EQ(W().m_sProjectPath, final);
            EXPECT_TRUE(QFileInfo(final).isFile());
            EXPECT_FALSE(QFileInfo(final).isSymLink());
            EXPECT_FALSE(W().saveProjectAct->isEnabled());
            continue;
        }
        // Back to the dialog with the final name, then cancelled: nothing
        // was written, nothing was hidden or replaced.
        ASSERT_EQ(seams.m_Starts.size(), 2);
        EXPECT_EQ(seams.m_Starts[1], row.folderThere ? Path(QString::fromUtf8(row.name)) : final);
        EXPECT_TRUE(others.m_ProgressLogs.isEmpty()) << qPrintable(others.m_ProgressLogs.join('\n'));
        EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name),
                  before);
        EXPECT_TRUE(StoredProject(final) == data);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
        EXPECT_TRUE(W().m_sProjectPath.isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("x.varneloProject/inside.txt"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("elsewhere/keep.txt"))));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("z.varneloProject"))).isSymLink());
}

// A close that reaches the window while its close question is open (the
// close box clicked again after "Beenden") is no answer to the question:
// the window stays under it, and "Abbrechen" keeps the window and the work.
TEST_F(UnsavedWork, AnotherCloseWhileTheQuestionIsOpenKeepsTheWindow)
{
    {
        CDialogAnswerer loading;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    CExposureSeries *series = Series();
    ASSERT_NE(series, nullptr);
    ASSERT_NE(W().windowHandle(), nullptr);
    for (QAction *command : {W().exitAct, static_cast<QAction *>(nullptr)}) {
        SCOPED_TRACE(command ? "Beenden" : "close box");
        int closes = 0;
        CDialogAnswerer answerer([this, &closes](QWidget *modal) {
            if (!qobject_cast<QMessageBox *>(modal)) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                return;
            }
            // Delivered under the open question, as the window system delivers it.
            QCloseEvent close;
            QCoreApplication::sendEvent(W().windowHandle(), &close);
            ++closes;
            CDialogAnswerer::PressButton(modal, QStringLiteral("Abbrechen"));
        });
        if (command)
            command->trigger();
        else
            QCoreApplication::postEvent(W().windowHandle(), new QCloseEvent);
        EXPECT_TRUE(QTest::qWaitFor([&closes] { return closes > 0; }, 5000));
        QTest::qWait(50);
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8(QUESTION)});
        EXPECT_TRUE(W().isVisible());
        ASSERT_NE(W().windowHandle(), nullptr);
        EXPECT_NE(W().windowHandle()->handle(), nullptr);
        EXPECT_EQ(Series(), series);
        EXPECT_TRUE(W().saveProjectAct->isEnabled());
    }
}

// The preset files the presets dock manages: import with its test and
// summary, export, new file names and copies, rename, reset, delete, moves,
// and the dock's keys and preset copies in projects.

#include "tests/gui/postprocessing/presetstestsupport.h"

#include "gui/view/hdrexposurelabel.h"
#include "model/options.h"
#include "tests/support/filesizelimit.h"

#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

#include <unistd.h>

namespace {

using PresetFiles = PresetsDockTest;

QString Text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A preset file written by hand, with exactly the given lines.
void WriteLines(const QString &path, const QString &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.toUtf8());
}

} // namespace

TEST_F(PresetFiles, CheckSettingsImportableByKeysAndVersion)
{
    StandardFactory();
    const QString head = QStringLiteral("[General]\nTimeStamp=77\nDisplayName=Neu\nCategory=user\n");
    const auto version = [](int family, int major, int minor, int build) {
        return QStringLiteral("VersionFamily=%1\nVersionMajor=%2\nVersionMinor=%3\nVersionBuild=%4\n")
            .arg(family)
            .arg(major)
            .arg(minor)
            .arg(build);
    };
    const struct
    {
        const char *what;
        QString text;
        int code;
    } cases[] = {
        {"1.14.2132", head + version(1, 1, 14, 2132), 0},
        {"1.14.2133", head + version(1, 1, 14, 2133), 4},
        {"1.15.0", head + version(1, 1, 15, 0), 4},
        {"1.14.200000", head + version(1, 1, 14, 200000), 4},
        {"0.99.99999", head + version(1, 0, 99, 99999), 0},
        // 300 x 10^7 wraps to a negative number in 32 bits.
        {"300.0.0", head + version(1, 300, 0, 0), 4},
        {"215.0.0", head + version(1, 215, 0, 0), 4},
        {"family 2", head + version(2, 1, 14, 2132), 4},
        {"no version keys", head, 0},
        {"no build", head + "VersionFamily=1\nVersionMajor=9\nVersionMinor=0\n", 0},
        {"no time stamp and category", "[General]\nDisplayName=Neu\n", 3},
        {"no time stamp", "[General]\nDisplayName=Neu\nCategory=user\n", 1},
        {"no name, family 2", "[General]\nTimeStamp=1\nCategory=user\n" + version(2, 1, 14, 2132), 4},
        {"no name", "[General]\nTimeStamp=1\nCategory=user\n", 2},
        {"not an ini file", QStringLiteral("\x01\x02 binary \xff garbage"), 3},
        {"present (other operators)", "[General]\nTimeStamp=13\nDisplayName=Traum\nCategory=surreal\n", 5},
        {"differs in name", "[General]\nTimeStamp=13\nDisplayName=Traum2\nCategory=surreal\n", 0},
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m_Home.path() + QStringLiteral("/import%1.ini").arg(i++);
        WriteLines(path, c.text);
        EXPECT_EQ(Dock().CheckSettingsImportable(path), c.code);
    }
    EXPECT_EQ(Dock().CheckSettingsImportable(m_Home.path() + "/missing.ini"), 3);
}

TEST_F(PresetFiles, ImportCopiesGoodFilesAsNewUserPresetsAndSummarises)
{
    StandardFactory();
    const QString a = m_Home.path() + QStringLiteral("/in/a.ini");
    const QString b = m_Home.path() + QStringLiteral("/in/b.ini");
    const QString bad = m_Home.path() + QStringLiteral("/in/kaputt.ini");
    QDir().mkpath(m_Home.path() + "/in");
    WritePreset(a, QStringLiteral("Herbst"), QStringLiteral("natural"), 100);
    WritePreset(b, QStringLiteral("Winter"), QStringLiteral("user"), 101);
    WriteLines(bad, QStringLiteral("[General]\nDisplayName=x\n"));
    QString caption;
    HDRDialogSeams::s_OpenFileNames = [&](QWidget *, const QString &title, const QString &, const QString &filter,
                                          QString *selected) {
        caption = title;
        EXPECT_EQ(filter, QStringLiteral("ini (*.ini)"));
        EXPECT_EQ(*selected, QStringLiteral("ini (*.ini)"));
        return QStringList{a, b, bad};
    };
    AnswerYes();
    const int before = static_cast<int>(Tiles().size());
    Dock().m_aFilterButtons[2]->click(); // "Natürlich": new presets switch to "Benutzer"
    Dock().importButtonClicked();
    EXPECT_EQ(caption, QStringLiteral("Presets importieren"));
    EXPECT_EQ(m_Asked.last(),
              QStringLiteral("Importierte Presets: a.ini  b.ini  \r\n\r\nFehlerhafte Presets: kaputt.ini  "));
    ASSERT_EQ(Tiles().size(), before + 2);
    EXPECT_EQ(Tiles()[before]->m_pPostProcessing->m_strSettingsPath, User("varnelopp_vu_000000.ini"));
    EXPECT_EQ(Tiles()[before + 1]->m_pPostProcessing->m_strSettingsPath, User("varnelopp_vu_000001.ini"));
    // An imported preset keeps its category and time stamp.
    EXPECT_EQ(Tiles()[before]->title(), QStringLiteral("natural Herbst"));
    EXPECT_EQ(Key(User("varnelopp_vu_000000.ini"), "TimeStamp"), QStringLiteral("100"));
    EXPECT_TRUE(Dock().IsFilterButtonChecked(1));
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles()[before + 1]);

    // The same files again are present, and a second copy of one is too.
    m_Asked.clear();
    HDRDialogSeams::s_OpenFileNames = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        return QStringList{a, a};
    };
    Dock().importButtonClicked();
    EXPECT_EQ(m_Asked.last(), QStringLiteral("Bereits vorhandene Presets: a.ini  a.ini  "));
    EXPECT_EQ(Tiles().size(), before + 2);
}

TEST_F(PresetFiles, AnImportThatCannotBeCopiedListsTheFileAsFaultyAndMakesNoTile)
{
    StandardFactory();
    const QString a = m_Home.path() + QStringLiteral("/a.ini");
    WritePreset(a, QStringLiteral("Herbst"), QStringLiteral("user"), 100);
    Dock();
    // A user data folder that cannot take files (a file in its place; a
    // read-only folder is writable for root).
    QDir(UserFolder()).removeRecursively();
    WriteLines(m_Home.path() + QStringLiteral("/Varnelo Orvanta"), QStringLiteral("no folder"));
    HDRDialogSeams::s_OpenFileNames = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        return QStringList{a};
    };
    AnswerYes();
    const int before = static_cast<int>(Tiles().size());
    Dock().importButtonClicked();
    EXPECT_EQ(Tiles().size(), before);
    EXPECT_EQ(m_Asked.last(), QStringLiteral("Fehlerhafte Presets: a.ini  "));
}

TEST_F(PresetFiles, ExportWritesTheSelectedPresetAndWarnsWhenItCannot)
{
    StandardFactory();
    int dialogs = 0;
    QString proposed;
    QString answer = m_Home.path() + QStringLiteral("/export.ini");
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &path, const QString &, QString *) {
        ++dialogs;
        proposed = path;
        return answer;
    };
    AnswerYes();
    Dock().exportButtonClicked();
    EXPECT_EQ(dialogs, 0); // nothing selected
    Tiles()[2]->SetLabelHighlight(true);
    Dock().exportButtonClicked();
    EXPECT_EQ(proposed, QStringLiteral("/surreal Traum"));
    EXPECT_EQ(Key(answer, "DisplayName"), QStringLiteral("Traum"));
    EXPECT_EQ(Dock().CheckSettingsImportable(answer), 5);
    EXPECT_TRUE(m_Asked.isEmpty());
    // A folder in the file's place cannot be written, also not by root.
    answer = m_Home.path() + QStringLiteral("/ordner.ini");
    QDir().mkpath(answer + QStringLiteral("/inhalt"));
    Dock().exportButtonClicked();
    ASSERT_EQ(m_Asked.size(), 1);
    EXPECT_TRUE(m_Asked.first().contains(answer));
}

// "Preset exportieren" over a preset file there, where the disk runs out
// (a file-size limit just below the exported file, or none at all): the
// warning of a failed export, and the file there keeps its bytes with
// nothing left beside it, also through an import of it once a little room
// is back.
TEST_F(PresetFiles, AnExportOverAPresetWhereTheDiskRunsOutWarnsAndKeepsItsBytes)
{
    StandardFactory();
    const QString folder = m_Home.path() + QStringLiteral("/Meine Presets");
    const QString answer = folder + QStringLiteral("/Traum.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        return answer;
    };
    AnswerYes();
    Tiles()[2]->SetLabelHighlight(true);
    Dock().exportButtonClicked();
    ASSERT_TRUE(m_Asked.isEmpty());
    const qint64 size = QFileInfo(answer).size();
    ASSERT_GT(size, 0);
    WritePreset(answer, QStringLiteral("Alt"), QStringLiteral("user"), 3,
                {QStringLiteral("MP_calcPixelColorSolarize"), QStringLiteral("MP_calcPixelColorSolarize")});
    QFile old(answer);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();
    {
        testsupport::CFileSizeLimit disk(size - 1);
        ASSERT_TRUE(disk.IsSet());
        Dock().exportButtonClicked();
    }
    ASSERT_EQ(m_Asked.size(), 1);
    EXPECT_EQ(m_Asked.first(), QStringLiteral("Das Preset konnte nicht gespeichert werden: ") + answer);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldBytes);
    old.close();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Traum.ini"});

    // An export that fails at its start, then "Presets importieren" of that
    // file with a little room back: the import reads the preset the file
    // holds, not the export that failed, and the file keeps its bytes.
    m_Asked.clear();
    {
        testsupport::CFileSizeLimit disk(0);
        ASSERT_TRUE(disk.IsSet());
        Dock().exportButtonClicked();
    }
    ASSERT_EQ(m_Asked.size(), 1);
    EXPECT_EQ(m_Asked.first(), QStringLiteral("Das Preset konnte nicht gespeichert werden: ") + answer);
    HDRDialogSeams::s_OpenFileNames = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        return QStringList{answer};
    };
    {
        testsupport::CFileSizeLimit disk(4096);
        ASSERT_TRUE(disk.IsSet());
        Dock().importButtonClicked();
    }
    EXPECT_EQ(m_Asked.last(), QStringLiteral("Importierte Presets: Traum.ini  "));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldBytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Traum.ini"});
}

// A user tile's save or rename where the disk runs out (no room at all, or a
// file-size limit just below the file): the warning of a failed write, once;
// the tile keeps its edit with both buttons enabled, and the file keeps its
// bytes. With room back the save button stores the edit and the tile looks saved.
TEST_F(PresetFiles, ATileWhoseSaveFailsWarnsAndStaysUnsaved)
{
    StandardFactory();
    const QString path = User("varnelopp_vu_000000.ini");
    WritePreset(path, QStringLiteral("Herbst"), QStringLiteral("user"), 1);
    HDRPresetGroupBox *herbst = Tiles().last();
    ASSERT_EQ(herbst->m_pPostProcessing->m_strSettingsPath, path);
    // An edit as the main window marks it.
    herbst->m_pPostProcessing->m_vecOperators[0].m_vecParameters[0].m_pfValues[0] = 0.25f;
    herbst->m_pReloadButton->setEnabled(true);
    herbst->m_pSaveButton->setEnabled(true);
    const QMap<QString, QByteArray> before = FilesOf(UserFolder());
    const qint64 size = herbst->m_pPostProcessing->SettingsFileSize();
    ASSERT_EQ(size, before.value(QStringLiteral("varnelopp_vu_000000.ini")).size());
    AnswerYes();
    for (const qint64 limit : {qint64(0), size - 1}) {
        SCOPED_TRACE(limit);
        m_Asked.clear();
        {
            testsupport::CFileSizeLimit disk(limit);
            ASSERT_TRUE(disk.IsSet());
            herbst->m_pSaveButton->click();
        }
        EXPECT_EQ(m_Asked, QStringList{QStringLiteral("Das Preset konnte nicht gespeichert werden: ") + path});
        EXPECT_TRUE(herbst->m_pSaveButton->isEnabled());
        EXPECT_TRUE(herbst->m_pReloadButton->isEnabled());
        EXPECT_EQ(herbst->m_pPostProcessing->m_vecOperators[0].m_vecParameters[0].m_pfValues[0], 0.25f);
        EXPECT_TRUE(FilesOf(UserFolder()) == before);
    }
    // A rename ends with the same save: the same warning once, and the tile
    // still looks unsaved.
    const QString warning = QStringLiteral("Das Preset konnte nicht gespeichert werden: ") + path;
    AnswerYes(QStringLiteral("Herbst neu"));
    for (const qint64 limit : {qint64(0), size - 1}) {
        SCOPED_TRACE(limit);
        m_Asked.clear();
        {
            testsupport::CFileSizeLimit disk(limit);
            ASSERT_TRUE(disk.IsSet());
            herbst->m_pRenameButton->click();
        }
        EXPECT_EQ(m_Asked.filter(QStringLiteral("Das Preset")), QStringList{warning});
        EXPECT_TRUE(herbst->m_pSaveButton->isEnabled());
        EXPECT_TRUE(herbst->m_pReloadButton->isEnabled());
        EXPECT_TRUE(FilesOf(UserFolder()) == before);
    }

    m_Asked.clear();
    herbst->m_pSaveButton->click();
    EXPECT_TRUE(m_Asked.isEmpty());
    EXPECT_FALSE(herbst->m_pSaveButton->isEnabled());
    EXPECT_FALSE(herbst->m_pReloadButton->isEnabled());
    CPostProcessing stored;
    stored.SetSettingsPath(path);
    stored.FromSettings();
    ASSERT_EQ(stored.m_vecOperators.size(), 1);
    EXPECT_EQ(stored.m_vecOperators[0].m_vecParameters[0].m_pfValues[0], 0.25f);
    EXPECT_EQ(FilesOf(UserFolder()).keys(), before.keys());
}

TEST_F(PresetFiles, NewFileNamesFollowTheLastNumberAndNeverNameAnExistingFile)
{
    StandardFactory();
    EXPECT_EQ(Dock().createNewPresetFilePath(), User("varnelopp_vu_000000.ini"));
    WritePreset(User("varnelopp_vu_000003.ini"), "Drei", "user", 3);
    WritePreset(User("varnelopp_vu_000041.ini"), "Vierzig", "user", 41);
    EXPECT_EQ(Dock().createNewPresetFilePath(), User("varnelopp_vu_000042.ini"));
    // A name outside the numbering sorts last and reads as 0.
    QFile::remove(User("varnelopp_vu_000003.ini"));
    QFile::remove(User("varnelopp_vu_000041.ini"));
    WritePreset(User("varnelopp_vu_000000.ini"), "Null", "user", 5);
    WritePreset(User("varnelopp_vu_000001.ini"), "Eins", "user", 6);
    WritePreset(User("varnelopp_vu_mine.ini"), "Meins", "user", 7);
    EXPECT_EQ(Dock().createNewPresetFilePath(), User("varnelopp_vu_000002.ini"));
}

TEST_F(PresetFiles, ACopyOutsideTheNumberingTakesAFreeNameAndLeavesTheOthers)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), "Null", "user", 5);
    WritePreset(User("varnelopp_vu_000001.ini"), "Eins", "user", 6);
    WritePreset(User("varnelopp_vu_mine.ini"), "Meins", "user", 7);
    const QString before = Text(User("varnelopp_vu_000001.ini"));
    AnswerYes(QStringLiteral("Kopie"));
    Tiles()[0]->m_pCopyButton->click();
    EXPECT_EQ(Text(User("varnelopp_vu_000001.ini")), before);
    EXPECT_EQ(Key(User("varnelopp_vu_000002.ini"), "DisplayName"), QStringLiteral("Kopie"));
    EXPECT_EQ(Tiles().last()->m_pPostProcessing->m_strSettingsPath, User("varnelopp_vu_000002.ini"));
}

TEST_F(PresetFiles, ACopyIsANewUserPresetWithItsOwnTimeStamp)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000004.ini"), QStringLiteral("Herbst"), QStringLiteral("user"), 44);
    HDRPresetGroupBox *source = Tiles().last();
    // An edit not saved goes with the copy.
    source->m_pPostProcessing->m_vecOperators.append(source->m_pPostProcessing->m_vecOperators.first());
    source->m_pReloadButton->setEnabled(true);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    AnswerYes(QStringLiteral("Herbst neu"));
    Dock().m_aFilterButtons[2]->click();
    source->m_pCopyButton->click();
    EXPECT_EQ(m_Asked.first(), QStringLiteral("Herbst (Kopie)"));
    const QString copy = User("varnelopp_vu_000005.ini");
    EXPECT_EQ(Key(copy, "DisplayName"), QStringLiteral("Herbst neu"));
    EXPECT_EQ(Key(copy, "Category"), QStringLiteral("user"));
    EXPECT_GE(Key(copy, "TimeStamp").toLongLong(), now);
    EXPECT_FALSE(QFileInfo::exists(User("temp.ini")));
    HDRPresetGroupBox *tile = Tiles().last();
    EXPECT_EQ(tile->m_pPostProcessing->m_vecOperators.size(), 2);
    EXPECT_TRUE(tile->m_bUserPreset);
    EXPECT_TRUE(tile->IsLabelHighlighted());
    EXPECT_TRUE(Dock().IsFilterButtonChecked(1));
    // The source keeps its identity and its unsaved edit.
    EXPECT_EQ(source->m_pPostProcessing->m_uiTimeStamp, 44u);
    EXPECT_EQ(source->m_pPostProcessing->m_strSettingsPath, User("varnelopp_vu_000004.ini"));
    EXPECT_TRUE(source->m_pReloadButton->isEnabled());
}

TEST_F(PresetFiles, RenameResetAndDeleteAskFirstAndChangeNothingOnNo)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Herbst"), QStringLiteral("user"), 1);
    WritePreset(User("varnelopp_vu_000001.ini"), QStringLiteral("Winter"), QStringLiteral("user"), 2);
    HDRPresetGroupBox *herbst = Tiles()[Tiles().size() - 2];
    // "Nein" everywhere: nothing happens.
    HDRDialogSeams::s_Exec = [this](QDialog *dialog) {
        if (auto *box = qobject_cast<HDRMessageBox *>(dialog)) {
            m_Asked << box->text();
            box->NoButton()->click();
        }
        return 0;
    };
    herbst->m_pPostProcessing->m_vecOperators.clear();
    herbst->m_pReloadButton->setEnabled(true);
    herbst->m_pReloadButton->click();
    herbst->m_pDeleteButton->click();
    herbst->m_pRenameButton->click();
    EXPECT_EQ(m_Asked, (QStringList{"Soll die Voreinstellung \"Herbst\" wirklich zurückgesetzt werden?",
                                    "Soll die Voreinstellung \"Herbst\" wirklich gelöscht werden?"}));
    EXPECT_TRUE(herbst->m_pPostProcessing->m_vecOperators.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(User("varnelopp_vu_000000.ini")));
    EXPECT_EQ(herbst->title(), QStringLiteral("user Herbst"));

    // Yes: reset reads the file again and applies it; rename writes the name.
    AnswerYes(QString());
    herbst->m_pReloadButton->click();
    EXPECT_EQ(herbst->m_pPostProcessing->m_vecOperators.size(), 1);
    EXPECT_FALSE(herbst->m_pReloadButton->isEnabled());
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), herbst);
    AnswerYes(QString(""));
    herbst->m_pRenameButton->click();
    EXPECT_EQ(herbst->title(), QStringLiteral("user "));
    EXPECT_EQ(Key(User("varnelopp_vu_000000.ini"), "DisplayName"), QString());
    // Delete the selected one: the first visible tile is applied.
    AnswerYes();
    herbst->m_pDeleteButton->click();
    EXPECT_FALSE(QFileInfo::exists(User("varnelopp_vu_000000.ini")));
    EXPECT_FALSE(Tiles().contains(herbst));
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles().first());
}

TEST_F(PresetFiles, DeletingTheLastUserPresetUnderBenutzerSwitchesToAlle)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Herbst"), QStringLiteral("user"), 1);
    Dock().m_aFilterButtons[1]->click();
    AnswerYes();
    Tiles().last()->m_pDeleteButton->click();
    EXPECT_TRUE(Dock().IsFilterButtonChecked(0));
    EXPECT_FALSE(Dock().m_aFilterButtons[1]->isEnabled());
    EXPECT_EQ(VisibleTitles().size(), Tiles().size());
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles().first());
}

TEST_F(PresetFiles, AFileThatCannotBeDeletedKeepsItsTileAndWarns)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Herbst"), QStringLiteral("user"), 1);
    HDRPresetGroupBox *tile = Tiles().last();
    tile->SetLabelHighlight(true);
    // A folder in place of the file: no removal takes it away, also not root's.
    QFile::remove(User("varnelopp_vu_000000.ini"));
    QDir().mkpath(User("varnelopp_vu_000000.ini/inhalt"));
    AnswerYes();
    tile->m_pDeleteButton->click();
    EXPECT_TRUE(Tiles().contains(tile));
    EXPECT_TRUE(QFileInfo::exists(User("varnelopp_vu_000000.ini")));
    EXPECT_TRUE(tile->IsLabelHighlighted());
    ASSERT_EQ(m_Asked.size(), 2);
    EXPECT_TRUE(m_Asked[1].contains(QStringLiteral("varnelopp_vu_000000.ini")));
}

TEST_F(PresetFiles, MovesExchangeNeighboursWithinOneFolderOnly)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Eins"), QStringLiteral("natural"), 1);
    WritePreset(User("varnelopp_vu_000001.ini"), QStringLiteral("Zwei"), QStringLiteral("user"), 2);
    WritePreset(User("varnelopp_vu_000002.ini"), QStringLiteral("Drei"), QStringLiteral("user"), 3);
    const QStringList start = Titles();
    const QString factoryA = Text(Factory("varnelopp_v2_a.ini"));
    // The first tile has no earlier tile; the first user tile's neighbour is a factory file.
    Dock().movePresetUpClicked(Tiles()[0]);
    Dock().movePresetUpClicked(Tiles()[6]);
    Dock().movePresetDownClicked(Tiles()[5]); // "artistic Bunt": no later artistic tile
    EXPECT_EQ(Titles(), start);
    EXPECT_EQ(Text(Factory("varnelopp_v2_a.ini")), factoryA);
    // "user Drei" up: exchanged with "user Zwei", files too.
    Dock().movePresetUpClicked(Tiles()[8]);
    EXPECT_EQ(Titles().mid(6), (QStringList{"natural Eins", "user Drei", "user Zwei"}));
    EXPECT_EQ(Key(User("varnelopp_vu_000001.ini"), "DisplayName"), QStringLiteral("Drei"));
    EXPECT_EQ(Key(User("varnelopp_vu_000002.ini"), "DisplayName"), QStringLiteral("Zwei"));
    // "user Drei" up again: no earlier tile of its category, nothing moves.
    Dock().movePresetUpClicked(Tiles()[7]);
    EXPECT_EQ(Titles().mid(6), (QStringList{"natural Eins", "user Drei", "user Zwei"}));
    // "natural Eins" up: its neighbour's file lies in the bundle, nothing moves.
    Dock().movePresetUpClicked(Tiles()[6]);
    EXPECT_EQ(Titles().mid(5, 2), (QStringList{"artistic Bunt", "natural Eins"}));
    // Within the bundle: "natural Mild" up exchanges with "natural Klar".
    Dock().movePresetUpClicked(Tiles()[1]);
    EXPECT_EQ(Titles().mid(0, 2), (QStringList{"natural Mild", "natural Klar"}));
    EXPECT_EQ(Key(Factory("varnelopp_v2_a.ini"), "DisplayName"), QStringLiteral("Mild"));
}

// Every way the dock and its tiles write a preset refuses a chain whose file
// would pass the limit (edits not saved yet): a warning names the limit, no
// file is asked for, and no preset file changes.
TEST_F(PresetFiles, EveryPresetWriteRefusesAChainPastTheLimitAndChangesNoFile)
{
    const struct
    {
        const char *what;
        std::function<void(HDRPresetsDockWidget &, HDRPresetGroupBox *)> write;
        const char *name; // as the warning names the preset
    } writes[] = {
        {"save", [](HDRPresetsDockWidget &, HDRPresetGroupBox *tile) { tile->m_pSaveButton->click(); }, "Herbst"},
        {"rename", [](HDRPresetsDockWidget &, HDRPresetGroupBox *tile) { tile->m_pRenameButton->click(); },
         "Herbst neu"},
        {"copy", [](HDRPresetsDockWidget &, HDRPresetGroupBox *tile) { tile->m_pCopyButton->click(); },
         "Herbst neu"},
        {"export",
         [](HDRPresetsDockWidget &dock, HDRPresetGroupBox *tile) {
             tile->SetLabelHighlight(true);
             dock.exportButtonClicked();
         },
         "Herbst"},
        {"move", [](HDRPresetsDockWidget &dock, HDRPresetGroupBox *tile) { dock.movePresetDownClicked(tile); },
         "Herbst"},
    };
    const QString exported = m_Home.path() + QStringLiteral("/export.ini");
    int dialogs = 0;
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        ++dialogs;
        return exported;
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.what);
        m_pDock.reset();
        StandardFactory();
        WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Herbst"), QStringLiteral("user"), 1);
        WritePreset(User("varnelopp_vu_000001.ini"), QStringLiteral("Winter"), QStringLiteral("user"), 2);
        HDRPresetGroupBox *herbst = Tiles()[Tiles().size() - 2];
        herbst->m_pPostProcessing->m_vecOperators.append(OversizedOperator());
        herbst->m_pReloadButton->setEnabled(true);
        herbst->m_pSaveButton->setEnabled(true);
        const QMap<QString, QByteArray> before = FilesOf(UserFolder());
        const QStringList titles = Titles();
        m_Asked.clear();
        AnswerYes(QStringLiteral("Herbst neu"));
        write.write(Dock(), herbst);
        ASSERT_FALSE(m_Asked.isEmpty());
        const QString warning = m_Asked.last();
        EXPECT_TRUE(warning.startsWith(QStringLiteral("Die Voreinstellung \"%1\" ist zu gro").arg(write.name)))
            << warning.toStdString();
        EXPECT_TRUE(warning.contains(QLocale().toString(CPostProcessing::PRESET_FILE_LIMIT))) << warning.toStdString();
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(QFileInfo::exists(exported));
        EXPECT_TRUE(FilesOf(UserFolder()) == before);
        EXPECT_EQ(Titles(), titles);
        // The preset keeps its name and its edits, still to be saved.
        EXPECT_EQ(herbst->m_pPostProcessing->m_strDisplayName, QStringLiteral("Herbst"));
        EXPECT_EQ(herbst->m_pPostProcessing->m_uiTimeStamp, 1u);
        EXPECT_EQ(herbst->m_pPostProcessing->m_strSettingsPath, User("varnelopp_vu_000000.ini"));
        EXPECT_TRUE(herbst->m_pSaveButton->isEnabled());
    }
}

// The warning writes its byte counts as the interface language writes
// numbers, whatever the system's locale is.
TEST_F(PresetFiles, TheTooLargeWarningWritesItsNumbersAsTheInterfaceLanguageDoes)
{
    COptions *options = COptions::getInstance();
    const QString language = options->m_sLocale;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const struct
    {
        const char *language;
        const char *size;
        const char *limit;
    } cases[] = {{"de_DE", "6.078.723", "4.194.304"}, {"en_GB", "6,078,723", "4,194,304"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        options->m_sLocale = QString::fromLatin1(c.language);
        const QString text = HDRPresetGroupBox::TooLargeText(QStringLiteral("Riesig"), 6078723);
        EXPECT_EQ(text, QString::fromUtf8("Die Voreinstellung \"Riesig\" ist zu groß und wird nicht gespeichert: ihre "
                                          "Datei hätte %1 Bytes, eine Voreinstellungsdatei darf höchstens %2 Bytes "
                                          "(4 MiB) haben.")
                            .arg(QLatin1String(c.size), QLatin1String(c.limit)));
    }
    options->m_sLocale = language;
    QLocale::setDefault(QLocale::system());
}

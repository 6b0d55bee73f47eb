// The presets dock in projects: its view keys, the copies of the changed
// presets in the project data folder and their way back onto the tiles.

#include "tests/gui/postprocessing/presetstestsupport.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

class PresetsProject : public PresetsDockTest
{
protected:
    QString ProjectFile() const { return m_Home.path() + QStringLiteral("/p.varneloProject"); }
    QString DataFolder() const { return m_Home.path() + QStringLiteral("/p.varnelodata"); }
    void Save()
    {
        QDir().mkpath(DataFolder());
        QSettings settings(ProjectFile(), QSettings::IniFormat);
        Dock().SaveProject(settings, DataFolder());
        settings.sync();
    }
    void Load()
    {
        QSettings settings(ProjectFile(), QSettings::IniFormat);
        Dock().LoadProject(settings, DataFolder());
    }
    QStringList Copies() const
    {
        return QDir(DataFolder()).entryList({QStringLiteral("varnelopp_*.ini")}, QDir::Files, QDir::Name);
    }
    // An edit as the main window marks it: an operator less, reset enabled.
    void Edit(HDRPresetGroupBox *tile)
    {
        tile->m_pPostProcessing->m_vecOperators.clear();
        tile->m_pReloadButton->setEnabled(true);
        tile->m_pSaveButton->setEnabled(true);
    }
};

} // namespace

TEST_F(PresetsProject, SavingWritesTheViewKeysAndCopiesOfTheChangedPresetsOnly)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Eigen"), QStringLiteral("user"), 9);
    Dock().m_aFilterButtons[2]->click();
    Tiles()[1]->SetLabelHighlight(true);
    Edit(Tiles()[1]);
    Edit(Tiles()[6]);
    QDir().mkpath(DataFolder());
    WritePreset(DataFolder() + QStringLiteral("/varnelopp_vu_000077.ini"), QStringLiteral("alt"), "user", 1);
    Save();
    const QSettings project(ProjectFile(), QSettings::IniFormat);
    EXPECT_EQ(project.value("PresetsDock/Selected").toInt(), 1);
    EXPECT_EQ(project.value("PresetsDock/ScrollVerPos").toInt(), Dock().m_pTileArea->verticalScrollBar()->value());
    EXPECT_TRUE(project.contains("PresetsDock/ScrollHorPos"));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(project.value(QStringLiteral("Filter/Button%1").arg(i)).toBool(), i == 2) << i;
    EXPECT_EQ(Copies(), (QStringList{"varnelopp_v2_b.ini", "varnelopp_vu_000000.ini"}));
    // The copy holds the preset as it is in memory; the tile keeps its path.
    CPostProcessing copy;
    copy.SetSettingsPath(DataFolder() + QStringLiteral("/varnelopp_v2_b.ini"));
    copy.FromSettings();
    EXPECT_TRUE(copy.m_vecOperators.isEmpty());
    EXPECT_EQ(copy.m_uiTimeStamp, 12u);
    EXPECT_EQ(Tiles()[1]->m_pPostProcessing->m_strSettingsPath, Factory("varnelopp_v2_b.ini"));
    // A second save keeps the copies of the presets changed now.
    Tiles()[1]->saveClicked();
    Tiles()[6]->m_pReloadButton->setEnabled(false);
    Dock().resetLabelHighlights();
    Save();
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_EQ(QSettings(ProjectFile(), QSettings::IniFormat).value("PresetsDock/Selected").toInt(), -1);
}

TEST_F(PresetsProject, OpeningPutsTheCopiesOnTheirTilesAndRestoresTheView)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Eigen"), QStringLiteral("user"), 9);
    Dock().m_aFilterButtons[3]->click();
    Tiles()[2]->SetLabelHighlight(true);
    Edit(Tiles()[0]);
    Edit(Tiles()[6]);
    Save();
    Dock().ResetAllPresets();
    Dock().m_aFilterButtons[0]->click();
    ASSERT_EQ(Tiles()[0]->m_pPostProcessing->m_vecOperators.size(), 1);
    Load();
    EXPECT_TRUE(Tiles()[0]->m_pPostProcessing->m_vecOperators.isEmpty());
    EXPECT_TRUE(Tiles()[6]->m_pPostProcessing->m_vecOperators.isEmpty());
    EXPECT_EQ(Tiles()[1]->m_pPostProcessing->m_vecOperators.size(), 1);
    for (int i : {0, 6}) {
        EXPECT_TRUE(Tiles()[i]->m_pReloadButton->isEnabled());
        EXPECT_TRUE(Tiles()[i]->m_pSaveButton->isEnabled());
        EXPECT_EQ(Tiles()[i]->m_pPostProcessing->m_strSettingsPath.startsWith(DataFolder()), false);
    }
    for (int i = 0; i < Tiles().size(); ++i) {
        EXPECT_EQ(Tiles()[i]->m_bCurrent, i == 2);
        EXPECT_FALSE(Tiles()[i]->IsLabelHighlighted());
    }
    EXPECT_TRUE(Dock().IsFilterButtonChecked(3));
    EXPECT_EQ(VisibleTitles(), QStringList{"surreal Traum"});
    EXPECT_GE(Dock().m_iPendingScrollVer, 0);
    EXPECT_GE(Dock().m_iPendingScrollHor, 0);
    // The installed files stayed as they were.
    CPostProcessing installed;
    installed.SetSettingsPath(Factory("varnelopp_v2_a.ini"));
    installed.FromSettings();
    EXPECT_EQ(installed.m_vecOperators.size(), 1);
}

TEST_F(PresetsProject, UserCopiesGoToTheTileWithTheirTimeStampAndFileName)
{
    StandardFactory();
    // Combined presets all carry the time stamp 0.
    WritePreset(User("varnelopp_vu_000003.ini"), QStringLiteral("Drei"), QStringLiteral("user"), 0);
    WritePreset(User("varnelopp_vu_000005.ini"), QStringLiteral("Fuenf"), QStringLiteral("user"), 0);
    HDRPresetGroupBox *drei = Tiles()[6];
    HDRPresetGroupBox *fuenf = Tiles()[7];
    Edit(fuenf);
    Save();
    Dock().ResetAllPresets();
    Load();
    EXPECT_TRUE(fuenf->m_pPostProcessing->m_vecOperators.isEmpty());
    EXPECT_EQ(drei->m_pPostProcessing->m_vecOperators.size(), 1);
    EXPECT_FALSE(drei->m_pReloadButton->isEnabled());
    EXPECT_EQ(drei->m_pPostProcessing->m_strDisplayName, QStringLiteral("Drei"));

    // A preset deleted and imported again (new number, same time stamp)
    // still receives its copy.
    WritePreset(User("varnelopp_vu_000004.ini"), QStringLiteral("Vier"), QStringLiteral("user"), 4);
    Dock().createNewPresetFromFilePath(User("varnelopp_vu_000004.ini"));
    Edit(Tiles().last());
    Save();
    QFile::rename(User("varnelopp_vu_000004.ini"), User("varnelopp_vu_000009.ini"));
    Dock().m_vecPresetGroupBoxes.last()->SetSettingsPath(User("varnelopp_vu_000009.ini"));
    Load();
    EXPECT_TRUE(Tiles().last()->m_pPostProcessing->m_vecOperators.isEmpty());
}

TEST_F(PresetsProject, MissingKeysAndAVanishedUserFilter)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Eigen"), QStringLiteral("user"), 9);
    Dock().m_aFilterButtons[1]->click();
    Save();
    // Every user preset deleted since: "Alle" is shown.
    QFile::remove(User("varnelopp_vu_000000.ini"));
    Dock().m_vecPresetGroupBoxes.removeLast();
    Load();
    EXPECT_TRUE(Dock().IsFilterButtonChecked(0));
    EXPECT_FALSE(Dock().IsFilterButtonChecked(1));
    EXPECT_EQ(VisibleTitles().size(), Tiles().size());
    // A project without the dock's keys: the first tile current, no filter.
    QFile::remove(ProjectFile());
    Load();
    EXPECT_TRUE(Tiles()[0]->m_bCurrent);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(Dock().IsFilterButtonChecked(i));
    EXPECT_TRUE(VisibleTitles().isEmpty());
}

// A changed preset whose copy would pass the preset file limit fails the save
// before any copy is written: the project would open without its edits.
TEST_F(PresetsProject, ACopyPastTheLimitFailsTheSaveBeforeAnyCopyIsWritten)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Eigen"), QStringLiteral("user"), 9);
    Edit(Tiles()[1]);
    Edit(Tiles()[6]);
    Tiles()[6]->m_pPostProcessing->m_vecOperators.append(OversizedOperator());
    QDir().mkpath(DataFolder());
    WritePreset(DataFolder() + QStringLiteral("/varnelopp_vu_000077.ini"), QStringLiteral("alt"), "user", 1);
    const QMap<QString, QByteArray> before = FilesOf(DataFolder() + QLatin1Char('/'));
    QSettings settings(ProjectFile(), QSettings::IniFormat);
    EXPECT_FALSE(Dock().SaveProject(settings, DataFolder()));
    EXPECT_TRUE(FilesOf(DataFolder() + QLatin1Char('/')) == before);
    // Within the limit, the same presets are saved.
    Tiles()[6]->m_pPostProcessing->m_vecOperators.removeLast();
    EXPECT_TRUE(Dock().SaveProject(settings, DataFolder()));
    EXPECT_EQ(Copies(), (QStringList{"varnelopp_v2_b.ini", "varnelopp_vu_000000.ini"}));
}

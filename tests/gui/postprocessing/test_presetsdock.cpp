// The presets dock: its tiles, filters, layout, thumbnails, and the preset
// files it manages (import, export, copies, deleting, moving, projects).

#include "tests/gui/postprocessing/presetstestsupport.h"

#include "gui/view/hdrexposurelabel.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using PresetsDock = PresetsDockTest;

// The two requests of the dock to the main window, in order.
struct SRequests
{
    // Both overloads of updatePostProcessing are connected: the two-argument one logs "apply:" and
    // the three-argument one logs "thumbnail:" or "show:" according to its bool. qOverload picks
    // each one, because a plain member pointer to an overloaded signal is ambiguous.
    void Connect(HDRPresetsDockWidget &dock)
    {
        QObject::connect(&dock, qOverload<CPostProcessing *, HDRPresetGroupBox *>(&HDRPresetsDockWidget::updatePostProcessing),
                         [this](CPostProcessing *, HDRPresetGroupBox *tile) { m_Log << "apply:" + tile->title(); });
        QObject::connect(&dock,
                         qOverload<CPostProcessing *, HDRPresetGroupBox *, bool>(&HDRPresetsDockWidget::updatePostProcessing),
                         [this](CPostProcessing *, HDRPresetGroupBox *tile, bool preview) {
                             m_Log << QString(preview ? "thumbnail:" : "show:") + tile->title();
                         });
    }
    // Each emitted request adds one entry with the tile's title, in emission order, so tests can
    // compare the whole sequence.
    QStringList m_Log;
};

// The slot is invoked by name with a direct connection, so one preview step runs synchronously
// inside this call and its effects can be checked at once, without waiting for m_PreviewTimer.
void Tick(HDRPresetsDockWidget &dock)
{
    QMetaObject::invokeMethod(&dock, "createOnePreview", Qt::DirectConnection);
}

// Counts the tiles whose m_bPreviewDone flag is set; with no tiles the result is 0.
int DoneCount(HDRPresetsDockWidget &dock)
{
    int n = 0;
    for (HDRPresetGroupBox *tile : dock.m_vecPresetGroupBoxes)
        n += tile->m_bPreviewDone ? 1 : 0;
    return n;
}

} // namespace

// The expected titles put "user Eins" before "user Zwei" although Zwei was written first, and the
// v1 factory file written last gets no tile, so only the six standard factory presets precede the
// user ones.
TEST_F(PresetsDock, ListsFactoryThenUserPresetsInNameOrderWithTheirButtons)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000002.ini"), QStringLiteral("Zwei"), QStringLiteral("user"), 2);
    WritePreset(User("varnelopp_vu_000001.ini"), QStringLiteral("Eins"), QStringLiteral("user"), 1);
    // Neither a factory nor a user name: not listed.
    WritePreset(User("varnelopp_v2_x.ini"), QStringLiteral("Fremd"), QStringLiteral("user"), 3);
    WritePreset(Factory("varnelopp_v1_alt.ini"), QStringLiteral("Alt"), QStringLiteral("natural"), 4);
    EXPECT_EQ(Titles(), (QStringList{"natural Klar", "natural Mild", "surreal Traum", "landscape Berge",
                                     "architecture Haus", "artistic Bunt", "user Eins", "user Zwei"}));
    // The dock is shown first because isVisible is only true for widgets on a shown window.
    Dock().show();
    for (HDRPresetGroupBox *tile : Tiles()) {
        SCOPED_TRACE(tile->title().toStdString());
        EXPECT_TRUE(tile->m_pCopyButton->isVisible());
        EXPECT_TRUE(tile->m_pReloadButton->isVisible());
        // Reset stays disabled on every tile until its preset is edited.
        EXPECT_FALSE(tile->m_pReloadButton->isEnabled());
        // Save, rename and delete appear only on user presets; factory tiles offer copy and reset
        // alone.
        EXPECT_EQ(tile->m_pSaveButton->isVisible(), tile->m_bUserPreset);
        EXPECT_EQ(tile->m_pRenameButton->isVisible(), tile->m_bUserPreset);
        EXPECT_EQ(tile->m_pDeleteButton->isVisible(), tile->m_bUserPreset);
        EXPECT_FALSE(tile->m_pUpButton->isVisible());
        EXPECT_FALSE(tile->m_pDownButton->isVisible());
        EXPECT_FALSE(tile->IsLabelHighlighted());
    }
    // Building the dock sets the global pointer to it.
    EXPECT_EQ(g_pHDRPresetsDockWidget, &Dock());
    // The combine window's opener.
    EXPECT_EQ(Dock().m_pCombineButton->text(), QStringLiteral("Presets kombinieren"));
    QString help;
    // GetInfoText fills its argument instead of returning the text; the expected value is two help
    // entries joined, the second ending in a break tag.
    Dock().GetInfoText(help);
    EXPECT_EQ(help, QStringLiteral("HDRPresetsDockWidget varnelo" "HDRPresetsDockWidget PresetImportExport</br>"));
}

TEST_F(PresetsDock, AUserPresetIsMarkedByItsPathAnywhere)
{
    StandardFactory();
    // The "_vu_" marker counts even when it is in a folder name rather than the file name.
    HDRPresetGroupBox *tile = Dock().CreateHDRPresetGroupBox(m_Home.path() + "/ordner_vu_x/preset.ini");
    EXPECT_TRUE(tile->m_bUserPreset);
    // "_vU_" differs only in letter case and is not taken as a user preset, so the match is case
    // sensitive.
    tile = Dock().CreateHDRPresetGroupBox(m_Home.path() + "/preset_vU_.ini");
    EXPECT_FALSE(tile->m_bUserPreset);
}

TEST_F(PresetsDock, WithoutFactoryPresetsTheProgramEndsWithACriticalBox)
{
    WritePreset(User("varnelopp_vu_000001.ini"), QStringLiteral("Eins"), QStringLiteral("user"), 1);
    AnswerYes();
    int code = 0;
    // The exit seam records the code in place of ending the process, so the test survives to check
    // the code, the message and the empty tile list.
    HDRDialogSeams::s_Exit = [&code](int c) { code = c; };
    Dock();
    EXPECT_EQ(code, -1);
    EXPECT_EQ(m_Asked, QStringList{"No post-processing presets found! Please reinstall..."});
    EXPECT_TRUE(Tiles().isEmpty());
}

TEST_F(PresetsDock, FiltersShowOneCategoryAndDisableAbsentOnes)
{
    StandardFactory();
    WritePreset(User("varnelopp_vu_000000.ini"), QStringLiteral("Eigen"), QStringLiteral("user"), 1);
    Dock().show();
    const QStringList captions{"Alle", "Benutzer", "Natürlich", "Surreal", "Landschaft", "Architektur", "Portrait",
                               "Künstlerisch"};
    // Captions run from index 0, "Alle", to 7; index 8 is past the end and yields an empty string.
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(Dock().GetCategoryName(i), captions[i]);
    EXPECT_EQ(Dock().GetCategoryName(8), QString());
    // No portrait preset: its button is off, all others on.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Dock().m_aFilterButtons[i]->isEnabled(), i != 6) << i;
    // Each case clicks one filter button, then expects exactly that button checked and the listed
    // titles visible, in tile order.
    const struct
    {
        int button;
        QStringList visible;
    } cases[] = {
        {2, {"natural Klar", "natural Mild"}},
        {2, {"natural Klar", "natural Mild"}}, // a second click keeps it checked
        {1, {"user Eigen"}},
        {7, {"artistic Bunt"}},
        {0, {"natural Klar", "natural Mild", "surreal Traum", "landscape Berge", "architecture Haus", "artistic Bunt",
             "user Eigen"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        Dock().m_aFilterButtons[c.button]->click();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Dock().IsFilterButtonChecked(i), i == c.button);
        EXPECT_EQ(VisibleTitles(), c.visible);
        for (HDRPresetGroupBox *tile : Tiles())
            EXPECT_EQ(tile->isVisible(), tile->m_bVisible);
    }
    EXPECT_FALSE(Dock().IsFilterButtonChecked(-1));
    EXPECT_FALSE(Dock().IsFilterButtonChecked(8));
}

// When a filter hides the selected tile, the first tile still visible is applied and becomes the
// selection; a filter that keeps it visible emits nothing.
TEST_F(PresetsDock, FilteringThatHidesTheSelectionAppliesTheFirstVisibleTile)
{
    StandardFactory();
    SRequests requests;
    requests.Connect(Dock());
    Dock().show();
    Tiles()[4]->m_pLabel->SetChecked(true); // "architecture Haus" selected
    Dock().m_aFilterButtons[5]->click();    // architecture: stays visible, nothing applied
    EXPECT_TRUE(requests.m_Log.isEmpty());
    Dock().m_aFilterButtons[3]->click(); // surreal hides it
    EXPECT_EQ(requests.m_Log, QStringList{"apply:surreal Traum"});
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles()[2]);
    // Only project loading can leave no button checked: then nothing is visible.
    for (_QPushButton *button : Dock().m_aFilterButtons)
        button->setChecked(false);
    // setChecked emits no clicked signal, so the slot is called directly to refilter.
    Dock().filterButtonClicked();
    EXPECT_TRUE(VisibleTitles().isEmpty());
}

TEST_F(PresetsDock, AFloatingDockLaysTilesOutInAsManyColumnsAsFit)
{
    StandardFactory();
    Dock().show();
    Dock().setFloating(true);
    const int w = Tiles().first()->width();
    // Finds the highest used grid column plus one; tiles missing from the grid are skipped.
    const auto columns = [this]() {
        int most = 0;
        for (HDRPresetGroupBox *tile : Tiles()) {
            int row, column, rowSpan, columnSpan;
            const int index = Dock().m_pTileGrid->indexOf(tile);
            if (index < 0)
                continue;
            Dock().m_pTileGrid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            most = std::max(most, column + 1);
        }
        return most;
    };
    const struct
    {
        int width;
        int columns;
    } cases[] = {{2 * (w + 8), 2}, {2 * (w + 8) - 1, 1}, {3 * (w + 8), 3}, {w / 2, 1}, {1, 1}};
    int exact = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        Dock().setMinimumWidth(0);
        Dock().resize(c.width, 600);
        Dock().ReLayout();
        // The window system may refuse a size: the rule is checked on the one it took.
        EXPECT_EQ(columns(), std::max(1, Dock().width() / (w + 8)));
        if (Dock().width() == c.width) {
            EXPECT_EQ(columns(), c.columns);
            ++exact;
        }
    }
    // The two widths of the rule and one narrower than a tile were taken as asked.
    EXPECT_GE(exact, 3);
    // Docked again, the dock uses a single column whatever its width.
    Dock().setFloating(false);
    Dock().ReLayout();
    EXPECT_EQ(columns(), 1);
}

TEST_F(PresetsDock, PreviewTicksRenderTwoPendingTilesWhileVisible)
{
    // Ten factory presets; only those at indexes 4 and 8 are surreal.
    for (int i = 0; i < 10; ++i)
        WritePreset(FactoryFolder() + QString::asprintf("varnelopp_v2_%02d.ini", i), QString::number(i),
                    i == 4 || i == 8 ? QStringLiteral("surreal") : QStringLiteral("natural"), i);
    // Hidden: a tick renders nothing.
    Tick(Dock());
    EXPECT_EQ(DoneCount(Dock()), 0);
    Dock().show();
    // With every tile visible, each tick renders the next two pending tiles in list order, so
    // after tick t tiles 0 to 2t-1 are done.
    for (int tick = 1; tick <= 5; ++tick) {
        Tick(Dock());
        EXPECT_EQ(DoneCount(Dock()), 2 * tick);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Tiles()[i]->m_bPreviewDone, i < 2 * tick);
    }
    EXPECT_TRUE(Dock().m_PreviewTimer.isActive());
    EXPECT_EQ(Dock().m_PreviewTimer.interval(), 20);
    // Under "Surreal": the first pending surreal tile, then the first pending one.
    for (HDRPresetGroupBox *tile : Tiles())
        tile->m_bPreviewDone = false;
    // Under the surreal filter a tick still renders the hidden natural tile 0 next to surreal tile
    // 4.
    Dock().m_aFilterButtons[3]->click();
    Tick(Dock());
    QVector<int> done;
    for (int i = 0; i < 10; ++i)
        if (Tiles()[i]->m_bPreviewDone)
            done << i;
    EXPECT_EQ(done, (QVector<int>{0, 4}));
    // This tick takes surreal tile 8 and natural tile 1; the next one renders tile 2 alone.
    Tick(Dock());
    Tick(Dock()); // no surreal tile pending: one tile a tick
    done.clear();
    for (int i = 0; i < 10; ++i)
        if (Tiles()[i]->m_bPreviewDone)
            done << i;
    EXPECT_EQ(done, (QVector<int>{0, 1, 2, 4, 8}));
    // m_iBusy is back to zero once the ticks have returned.
    EXPECT_EQ(Dock().m_iBusy, 0);
}

TEST_F(PresetsDock, APreviewRestartRendersAndAppliesTheCurrentTileThenStartsTheTimer)
{
    StandardFactory();
    SRequests requests;
    requests.Connect(Dock());
    // A pending scroll position is set so the restart can be seen to use it up, leaving -1.
    Dock().m_iPendingScrollVer = 0;
    // With no current tile the first tile is chosen: its thumbnail is rendered, then it is shown,
    // highlighted, counted as the one done tile, and the timer starts.
    Dock().CreateAllPreviews(true);
    EXPECT_EQ(requests.m_Log, (QStringList{"thumbnail:natural Klar", "show:natural Klar"}));
    EXPECT_TRUE(Tiles()[0]->IsLabelHighlighted());
    EXPECT_EQ(DoneCount(Dock()), 1);
    EXPECT_TRUE(Dock().m_PreviewTimer.isActive());
    EXPECT_EQ(Dock().m_iPendingScrollVer, -1);
    // A current tile is kept as the chosen one.
    requests.m_Log.clear();
    Dock().resetLabelHighlights();
    // Marking tile 3 current makes the restart render and show it instead of the first tile.
    Tiles()[3]->m_bCurrent = true;
    Dock().CreateAllPreviews(true);
    EXPECT_EQ(requests.m_Log, (QStringList{"thumbnail:landscape Berge", "show:landscape Berge"}));
    // Emptied thumbnails stay done until the next restart.
    Dock().ClearAllPreviews();
    EXPECT_FALSE(Dock().m_PreviewTimer.isActive());
    EXPECT_EQ(DoneCount(Dock()), 1);
    Dock().SetAllPresetsCalculated();
    EXPECT_EQ(DoneCount(Dock()), Tiles().size());
}

TEST_F(PresetsDock, TimerPausesNestAndRestartOnceAtTheOutermostEnd)
{
    StandardFactory();
    // The dock is built first so the helpers have a timer to pause.
    Dock();
    {
        // Each helper raises a shared reference count and stops the timer; the timer restarts only
        // when the last helper ends and the count is back to zero, never when an inner one ends.
        const HDRPresetTimerStopHelper outer;
        EXPECT_FALSE(Dock().m_PreviewTimer.isActive());
        {
            const HDRPresetTimerStopHelper inner;
            EXPECT_EQ(HDRPresetTimerStopHelper::m_uiRefCnt, 2u);
        }
        EXPECT_FALSE(Dock().m_PreviewTimer.isActive());
    }
    EXPECT_TRUE(Dock().m_PreviewTimer.isActive());
    EXPECT_EQ(HDRPresetTimerStopHelper::m_uiRefCnt, 0u);
}

TEST_F(PresetsDock, AClickAppliesThePresetAndLeavesOnlyItsThumbnailHighlighted)
{
    StandardFactory();
    SRequests requests;
    requests.Connect(Dock());
    Dock().show();
    // A highlight set beforehand on another tile shows that the click clears it.
    Tiles()[0]->SetLabelHighlight(true);
    // Clicking the same tile twice applies it each time, so two requests are logged and the
    // highlight stays on it alone.
    for (int pass = 0; pass < 2; ++pass) {
        QTest::mouseClick(Tiles()[2]->m_pLabel, Qt::LeftButton);
        EXPECT_EQ(requests.m_Log.last(), QStringLiteral("apply:surreal Traum"));
        EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles()[2]);
        for (int i = 0; i < Tiles().size(); ++i)
            EXPECT_EQ(Tiles()[i]->IsLabelHighlighted(), i == 2);
    }
    EXPECT_EQ(requests.m_Log.size(), 2);
}

TEST_F(PresetsDock, UnreadablePresetFilesStillGetATile)
{
    StandardFactory();
    QFile garbage(User("varnelopp_vu_000000.ini"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Bytes that are not INI text still produce a tile, whose preset simply has no operators.
    garbage.write("\x01\x02\xff not an ini file [[[");
    garbage.close();
    QDir().mkpath(User("varnelopp_vu_000001.ini")); // a folder: not listed
    // Six factory tiles plus the garbage file; the folder named like a preset is skipped.
    ASSERT_EQ(Tiles().size(), 7);
    HDRPresetGroupBox *tile = Tiles().last();
    EXPECT_TRUE(tile->m_bUserPreset);
    EXPECT_TRUE(tile->m_pPostProcessing->m_vecOperators.isEmpty());
    // Rendering its thumbnail without a picture leaves it empty.
    Dock().show();
    // Four ticks of two tiles cover all seven tiles, so the garbage tile is rendered; with no
    // picture loaded its label gets no pixmap.
    for (int i = 0; i < 4; ++i)
        Tick(Dock());
    EXPECT_TRUE(tile->m_bPreviewDone);
    EXPECT_TRUE(tile->m_pLabel->pixmap().isNull());
}

TEST_F(PresetsDock, StoppingThePreviewsFromInsideATickEndsByItsLimit)
{
    StandardFactory();
    Dock().m_PreviewTimer.start(20);
    // As if reached from within a running tick: the wait is bounded.
    Dock().m_iBusy = 1;
    Dock().StopAllPreviews();
    EXPECT_FALSE(Dock().m_PreviewTimer.isActive());
    // The counter is restored so teardown does not see a tick still running.
    Dock().m_iBusy = 0;
}

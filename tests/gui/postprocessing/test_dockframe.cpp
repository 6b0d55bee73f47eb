// The dock's frame: the catalogue's type and panorama filters reached through
// the filter list's menu, the sections with "collapsibles.ini", the panorama
// and radius-display switches, and the stack buttons behind the chain list's
// menu.
#include "tests/gui/postprocessing/docktestsupport.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrcollapsible.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include <memory>

namespace {

int shownFilterItems(HDRPostProcessingDockWidget &dock)
{
    int shown = 0;
    for (int i = 0; i < dock.FilterList()->count(); ++i)
        shown += !dock.FilterList()->item(i)->isHidden();
    return shown;
}

// Chooses the entry with that text in the list's context menu, as the user does.
template <typename List>
void chooseEntry(List *list, QListWidgetItem *hit, const QString &text)
{
    std::unique_ptr<QMenu> menu(list->BuildContextMenu(hit));
    for (QAction *action : menu->actions())
        if (action->text() == text) {
            action->trigger();
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

class DockFrame : public DockTest
{
protected:
    void TearDown() override
    {
        DockTest::TearDown();
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetRadiusDisplayMode(0);
    }
    void filter(const char *entry) { chooseEntry(dock().FilterList(), nullptr, QString::fromUtf8(entry)); }
    // The menu offers no panorama entry; its signal still clicks the button.
    void panorama() { emit dock().FilterList()->contextFilterPanorama(); }
};

} // namespace

// Each type entry of the filter menu alone: the shipped catalogue's count of
// that type stays; with the panorama filter on, only its panorama operators.
TEST_F(DockFrame, TypeAndPanoramaFiltersOnTheShippedCatalogue)
{
    EXPECT_EQ(shownFilterItems(dock()), 61);
    EXPECT_EQ(dock().PostProcessSection()->CaptionLabel()->text(), "Post-Processing Filter (61/61)");
    filter("m_pFilterNoneAct");
    EXPECT_EQ(shownFilterItems(dock()), 0);
    EXPECT_EQ(dock().PostProcessSection()->CaptionLabel()->text(), "Post-Processing Filter (0/61)");

    const struct
    {
        const char *entry;
        int type;
        int count;
        int panorama;
    } cases[] = {{"m_pFilterEnhanceAct", 1, 7, 6},   {"m_pFilterGeometryAct", 2, 7, 0},
                 {"m_pFilterExposureAct", 3, 19, 11}, {"m_pFilterColorizeAct", 4, 15, 13},
                 {"m_pFilterSmoothAct", 5, 3, 3},     {"m_pFilterArtisticAct", 6, 10, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        filter(c.entry);
        EXPECT_TRUE(dock().FilterButton(c.type)->isChecked());
        EXPECT_EQ(shownFilterItems(dock()), c.count);
        panorama();
        EXPECT_EQ(shownFilterItems(dock()), c.panorama);
        panorama();
        filter(c.entry); // off again
        EXPECT_EQ(shownFilterItems(dock()), 0);
    }

    // The panorama filter hides the 23 operators without panorama use, and
    // neither "all" nor the new-project reset switches it off.
    panorama();
    filter("m_pFilterAllAct");
    EXPECT_EQ(shownFilterItems(dock()), 38);
    dock().ResetAllFilterButtons();
    EXPECT_TRUE(dock().FilterButton(HDRPostProcessingDockWidget::FILTER_PANORAMA)->isChecked());
    EXPECT_EQ(shownFilterItems(dock()), 38);
    panorama();
    EXPECT_EQ(shownFilterItems(dock()), 61);
    // The tone-mapping list is never filtered.
    EXPECT_EQ(dock().TonemappingSection()->CaptionLabel()->text(), "Tonemapping (9)");
}

// The frame's controls that the menus stand in for are built hidden.
TEST_F(DockFrame, MenuDrivenControlsAreBuiltHidden)
{
    EXPECT_TRUE(dock().TonemappingSection()->isHidden());
    EXPECT_FALSE(dock().PostProcessSection()->isHidden());
    for (int i = 0; i < HDRPostProcessingDockWidget::FILTER_BUTTONS; ++i)
        EXPECT_TRUE(dock().FilterButton(i)->isHidden()) << i;
    for (int i = 0; i < HDRPostProcessingDockWidget::STACK_BUTTONS; ++i)
        EXPECT_TRUE(dock().StackButton(i)->isHidden()) << i;
    EXPECT_TRUE(dock().PanoramaModeCheckBox()->isHidden());
    EXPECT_TRUE(dock().RadiusDisplayButton()->isHidden());
    EXPECT_FALSE(dock().RadiusDisplayButton()->isChecked());
    // The two mode buttons act as a radio pair.
    EXPECT_TRUE(dock().ModeButton(0)->isChecked());
    dock().ModeButton(1)->click();
    EXPECT_FALSE(dock().ModeButton(0)->isChecked());
    EXPECT_TRUE(dock().ModeButton(1)->isChecked());
    dock().ModeButton(1)->click();
    EXPECT_TRUE(dock().ModeButton(1)->isChecked());
}

// Both switches set their engine mode and recalculate the chain although no
// chain entry changed.
TEST_F(DockFrame, PanoramaAndRadiusSwitchesRecalculate)
{
    const struct
    {
        const char *name;
        std::function<QAbstractButton *(HDRPostProcessingDockWidget &)> control;
        int (*mode)();
    } cases[] = {
        {"panorama", [](HDRPostProcessingDockWidget &d) -> QAbstractButton * { return d.PanoramaModeCheckBox(); },
         MP_UI_GetPanoramaMode},
        {"radius", [](HDRPostProcessingDockWidget &d) -> QAbstractButton * { return d.RadiusDisplayButton(); },
         MP_UI_GetRadiusDisplayMode}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        m_Chain.m_bChanged = false;
        m_Chain.m_bGlobalChange = false;
        c.control(dock())->click();
        EXPECT_EQ(c.mode(), 1);
        EXPECT_TRUE(m_Chain.m_bChanged);
        EXPECT_TRUE(m_Chain.m_bGlobalChange);
        EXPECT_EQ(spy.count(), 1);
        c.control(dock())->click();
        EXPECT_EQ(c.mode(), 0);
        EXPECT_EQ(spy.count(), 2);
    }
}

// The four stack entries of the chain list's menu, each on rows 0..3 with
// row 2 selected (or none): the ticks, the active flags and one recalculation.
TEST_F(DockFrame, StackMenuEntriesSwitchRows)
{
    for (const char *kernel : {"MP_calcPixelBasicTools", "MP_calcPixelVignette", "MP_calcPixelSharpen",
                               "MP_calcPixelNegative"})
        addByKernel(kernel);
    const struct
    {
        const char *entry;
        int selected; // -1: no selection
        bool start;
        bool expected[4];
    } cases[] = {{"m_pFilterAllDeactivateAct", 2, true, {false, false, false, false}},
                 {"m_pFilterAllActivateAct", 2, false, {true, true, true, true}},
                 {"m_pFilterAllToggleAct", 2, false, {true, true, true, false}},
                 {"m_pFilterAllToggleAct", -1, false, {true, false, false, false}},
                 {"m_pFilterAllSingleAct", 2, true, {false, false, true, false}}};
    _QListWidget *list = dock().ChainList();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.selected));
        for (int r = 0; r < 4; ++r)
            list->item(r)->setCheckState(c.start ? Qt::Checked : Qt::Unchecked);
        list->setCurrentRow(2);
        if (c.selected < 0)
            list->clearSelection();
        m_Chain.m_bChanged = false;
        QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
        QSignalSpy changes(list, &QListWidget::itemChanged);
        chooseEntry(list, list->item(2), QString::fromUtf8(c.entry));
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(list->item(r)->checkState() == Qt::Checked, c.expected[r]) << r;
            EXPECT_EQ(m_Chain.m_vecOperators[r].m_bActive, c.expected[r]) << r;
        }
        EXPECT_EQ(changes.count(), 0); // written with the list's signals blocked
        EXPECT_EQ(spy.count(), 1);
        EXPECT_TRUE(m_Chain.m_bChanged);
    }
    EXPECT_EQ(static_cast<QGroupBox *>(list->parentWidget())->title(), "gewählte Filter (1/4)");
}

// The catalogue section's open state: clicks on its header, the filter row's
// margins, and "collapsibles.ini" with sound and hostile contents.
TEST_F(DockFrame, CatalogueSectionAndCollapsiblesIni)
{
    HDRCollapsible *section = dock().PostProcessSection();
    emit section->Header()->clicked();
    EXPECT_FALSE(section->IsOpened());
    EXPECT_TRUE(dock().FilterList()->isHidden());
    emit section->Header()->clicked();
    EXPECT_TRUE(section->IsOpened());
    EXPECT_FALSE(dock().FilterList()->isHidden());

    QTemporaryDir dir;
    dock().SetInitialUserPath(dir.path() + "/");
    const QString ini = dir.path() + "/collapsibles.ini";
    section->Collapse(false);
    dock().CollapsiblesToSettings();
    EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).value("PostProcessingDock/PostProcess", true).toBool());
    section->Collapse(true);
    dock().CollapsiblesFromSettings();
    EXPECT_FALSE(section->IsOpened());

    const struct
    {
        const char *contents;
        bool before;
        bool after;
    } cases[] = {{"[PostProcessingDock]\nPostProcess=true\n", false, true},
                 {"[PostProcessingDock]\nPostProcess=false\n", true, false},
                 {"[PostProcessingDock]\nPostProcess=0\n", true, false},
                 {"[PostProcessingDock]\nPostProcess=\n", true, false},
                 {"[PostProcessingDock]\nPostProcess=banana\n", false, true},
                 {"[PostProcessingDock]\nOther=false\n", false, false}, // no key: unchanged
                 {"[PostProcessingDock\nPostProcess=false", true, false}, // Qt reads the unclosed header
                 {"\xff\xfe\x00\x01garbage\n=\n[[[\n", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contents);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contents);
        f.close();
        section->Collapse(c.before);
        dock().CollapsiblesFromSettings();
        EXPECT_EQ(section->IsOpened(), c.after);
    }

    // A folder where the file should be: nothing read, nothing lost.
    QFile::remove(ini);
    ASSERT_TRUE(QDir(dir.path()).mkdir("collapsibles.ini"));
    section->Collapse(false);
    dock().CollapsiblesFromSettings();
    dock().CollapsiblesToSettings();
    EXPECT_FALSE(section->IsOpened());
}

// A project saved with the smooth filter off restores it off and hides the
// smooth operators; hostile values read as booleans and break nothing.
TEST_F(DockFrame, ProjectFilterKeys)
{
    QTemporaryDir dir;
    {
        QSettings saved(dir.path() + "/p.ini", QSettings::IniFormat);
        chooseEntry(dock().FilterList(), nullptr, "m_pFilterSmoothAct");
        dock().PanoramaModeCheckBox()->click();
        dock().SaveProject(saved, QString());
        saved.sync();
        dock().ResetAllFilterButtons();
        dock().PanoramaModeCheckBox()->setChecked(false);
        dock().LoadProject(saved, QString());
    }
    EXPECT_FALSE(dock().FilterButton(5)->isChecked());
    EXPECT_EQ(shownFilterItems(dock()), 61 - 3);
    EXPECT_TRUE(dock().PanoramaModeCheckBox()->isChecked());
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);

    QFile f(dir.path() + "/hostile.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PostProcessingDock]\nToneMapping=@Variant(garbage)\nPostProcess=2\nEnhanceButton=\nGeometryButton=no\n"
            "ExposureButton=1e999\nColorizeButton=-1\nSmoothButton=false\nArtisticButton=@ByteArray(\\0)\n"
            "PanoramaButton=@Invalid()\nParnoramaMode=nan\nRadiusDisplay=\"\"\n");
    f.close();
    dock().ResetAllFilterButtons();
    QSettings hostile(dir.path() + "/hostile.ini", QSettings::IniFormat);
    dock().LoadProject(hostile, QString());
    // Empty, "false" and invalid read as off, any other text as on.
    EXPECT_FALSE(dock().FilterButton(1)->isChecked());
    EXPECT_TRUE(dock().FilterButton(2)->isChecked());
    EXPECT_TRUE(dock().FilterButton(3)->isChecked());
    EXPECT_TRUE(dock().FilterButton(4)->isChecked());
    EXPECT_FALSE(dock().FilterButton(5)->isChecked());
    EXPECT_FALSE(dock().FilterButton(HDRPostProcessingDockWidget::FILTER_PANORAMA)->isChecked());
    EXPECT_TRUE(dock().PostProcessSection()->IsOpened());
    const int perType[7] = {0, 7, 7, 19, 15, 3, 10};
    int shown = 0;
    for (int t = 1; t <= 6; ++t)
        shown += dock().FilterButton(t)->isChecked() ? perType[t] : 0;
    EXPECT_EQ(shownFilterItems(dock()), shown);
}

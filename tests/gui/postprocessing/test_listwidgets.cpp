/*
 * Checks the context menus and row moves of the list widgets, comparing menus by their entry
 * texts. Entries turns a menu into its texts, with "-" for separators, and Fill appends checked
 * rows named by number. BuildContextMenu gets the row under the click, or nullptr for empty space,
 * and the tests own and delete the returned menu. _QListWidget::MoveRow reports the previous
 * position of each row through the static OldIndexList and the orderChanged signal.
 */
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList Entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QString("-") : a->text());
    return texts;
}

// Appends without clearing: after Fill(list, 1) and then Fill(list, 2) the rows read "0", "0",
// "1".
void Fill(QListWidget &list, int rows)
{
    for (int i = 0; i < rows; ++i) {
        auto *item = new QListWidgetItem(QString::number(i));
        item->setCheckState(Qt::Checked);
        list.addItem(item);
    }
}

} // namespace

TEST(StackMenu, EntriesFollowTheHitRow)
{
    _QListWidget list;
    Fill(list, 1);
    // Empty space offers only the actions for the whole list.
    std::unique_ptr<QMenu> empty(list.BuildContextMenu(nullptr));
    EXPECT_EQ(Entries(empty.get()), QStringList({"m_pFilterAllActivateAct", "m_pFilterAllDeactivateAct", "-",
                                                 "alle entfernen"}));
    std::unique_ptr<QMenu> only(list.BuildContextMenu(list.item(0)));
    EXPECT_EQ(Entries(only.get()),
              QStringList({"deaktivieren", "-", "m_pFilterAllActivateAct", "m_pFilterAllToggleAct",
                           "m_pFilterAllSingleAct", "m_pFilterAllDeactivateAct", "-", "kopieren", "zurücksetzen", "-",
                           "entfernen", "alle entfernen"}));
    Fill(list, 2);
    // An unchecked row offers "aktivieren" in place of "deaktivieren", and the first row has no
    // move to the top.
    list.item(0)->setCheckState(Qt::Unchecked);
    std::unique_ptr<QMenu> first(list.BuildContextMenu(list.item(0)));
    EXPECT_EQ(Entries(first.get())[0], "aktivieren");
    EXPECT_FALSE(Entries(first.get()).contains("zum Listenanfang"));
    EXPECT_TRUE(Entries(first.get()).contains("zum Listenende"));
    // Choosing "aktivieren" ticks the row.
    for (QAction *a : first->actions())
        if (a->text() == "aktivieren")
            a->trigger();
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    // Item 2 is the last of three rows, so moving it to the end is not offered.
    std::unique_ptr<QMenu> last(list.BuildContextMenu(list.item(2)));
    EXPECT_FALSE(Entries(last.get()).contains("zum Listenende"));
}

TEST(StackMenu, MovesReportTheOldRows)
{
    _QListWidget list;
    Fill(list, 4);
    QSignalSpy spy(&list, &_QListWidget::orderChanged);
    // Moves row 2 to the top. Entry i of OldIndexList is the old row of the item now at row i,
    // giving {2, 0, 1, 3}, and the current row follows the moved item.
    list.MoveRow(list.item(2), true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(QList<unsigned int>(_QListWidget::OldIndexList.begin(), _QListWidget::OldIndexList.end()),
              QList<unsigned int>({2, 0, 1, 3}));
    EXPECT_EQ(list.currentRow(), 0);
    // The rows now read "2", "0", "1", "3". Item 2, which is "1", goes to the end, giving {0, 1,
    // 3, 2} against the order before this move.
    list.MoveRow(list.item(2), false); // item "1" to the end
    EXPECT_EQ(QList<unsigned int>(_QListWidget::OldIndexList.begin(), _QListWidget::OldIndexList.end()),
              QList<unsigned int>({0, 1, 3, 2}));
    // A move that changes nothing sends no signal but still resets OldIndexList to the identity.
    list.MoveRow(list.item(0), true); // already on top
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(QList<unsigned int>(_QListWidget::OldIndexList.begin(), _QListWidget::OldIndexList.end()),
              QList<unsigned int>({0, 1, 2, 3}));
}

TEST(CatalogueMenus, AddOnlyOnARow)
{
    HDRTonemappingListWidget tm;
    Fill(tm, 1);
    // The tonemapping list returns no menu for empty space. On a row, its first action emits
    // contextItemAdd.
    EXPECT_EQ(tm.BuildContextMenu(nullptr), nullptr);
    std::unique_ptr<QMenu> menu(tm.BuildContextMenu(tm.item(0)));
    QSignalSpy spy(&tm, &HDRTonemappingListWidget::contextItemAdd);
    menu->actions()[0]->trigger();
    ASSERT_EQ(spy.count(), 1);

    HDRPostProcessListWidget pp;
    Fill(pp, 1);
    // The post-processing list offers filter actions on empty space, and its menu on a row starts
    // with "hinzufügen".
    std::unique_ptr<QMenu> empty(pp.BuildContextMenu(nullptr));
    EXPECT_EQ(Entries(empty.get()),
              QStringList({"m_pFilterAllAct", "m_pFilterNoneAct", "-", "m_pFilterEnhanceAct", "m_pFilterGeometryAct",
                           "m_pFilterExposureAct", "m_pFilterColorizeAct", "m_pFilterSmoothAct",
                           "m_pFilterArtisticAct"}));
    std::unique_ptr<QMenu> hit(pp.BuildContextMenu(pp.item(0)));
    EXPECT_EQ(Entries(hit.get())[0], "hinzufügen");
}

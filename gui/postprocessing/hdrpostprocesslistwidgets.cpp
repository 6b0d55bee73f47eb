/*
 * Provides three list widgets that hold no operator data and turn context-menu choices and
 * reorderings into signals. In each one, BuildContextMenu records the item under the cursor in
 * m_pHitItem, and contextClick reads it when an action fires, so a menu must be built before its
 * actions act on an item. The operator stack can also reorder itself, from its own menu or by drag
 * and drop. Each reorder fills the shared OldIndexList with the earlier row of every item before
 * it emits orderChanged. The post-processing catalogue extends the tone-mapping catalogue with
 * category filter entries whose icons follow the dock's filter state.
 */
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"

#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>

// Shared by every instance and overwritten by each recorded reorder; up to 256 entries stay in
// inline storage.
QVarLengthArray<unsigned int, 256> _QListWidget::OldIndexList;

namespace {

// Falls back to an empty icon when the theme lacks the name; the action is parented to owner and
// is deleted with it.
QAction *makeAction(QObject *owner, const char *icon, const QString &text)
{
    return new QAction(QIcon::fromTheme(QString::fromLatin1(icon), QIcon()), text, owner);
}

} // namespace

// All twelve actions are created once and reused by every menu; they share one slot that branches
// on sender().
_QListWidget::_QListWidget(QWidget *parent)
    : QListWidget(parent)
{
    m_pActivateAct = makeAction(this, "KontextMenuInactive", tr("aktivieren"));
    m_pDeactivateAct = makeAction(this, "KontextMenuActive", tr("deaktivieren"));
    m_pFilterAllActivateAct = makeAction(this, "StacklistAllActive", tr("m_pFilterAllActivateAct"));
    m_pFilterAllToggleAct = makeAction(this, "StacklistUptothis", tr("m_pFilterAllToggleAct"));
    m_pFilterAllSingleAct = makeAction(this, "StacklistOnlythis", tr("m_pFilterAllSingleAct"));
    m_pFilterAllDeactivateAct = makeAction(this, "StacklistAllInActive", tr("m_pFilterAllDeactivateAct"));
    m_pCopyAct = makeAction(this, "KontextMenuDuplicate", tr("kopieren"));
    m_pResetAct = makeAction(this, "KontextMenuToDefault", tr("zurücksetzen"));
    m_pTopAct = makeAction(this, "KontextMenuTop", tr("zum Listenanfang"));
    m_pBottomAct = makeAction(this, "KontextMenuBottom", tr("zum Listenende"));
    m_pRemoveAct = makeAction(this, "KontextMenuDelete", tr("entfernen"));
    m_pRemoveAllAct = makeAction(this, "KontextMenuDeleteAll", tr("alle entfernen"));
    for (QAction *a : {m_pActivateAct, m_pDeactivateAct, m_pFilterAllActivateAct, m_pFilterAllToggleAct,
                       m_pFilterAllSingleAct, m_pFilterAllDeactivateAct, m_pCopyAct, m_pResetAct, m_pTopAct,
                       m_pBottomAct, m_pRemoveAct, m_pRemoveAllAct})
        connect(a, &QAction::triggered, this, &_QListWidget::contextClick);
}

// The caller owns the returned menu. Empty space gives only the activate-all, deactivate-all and
// remove-all entries. An item adds an activate or deactivate entry that follows its check state,
// plus toggle, single, copy, reset, move and remove entries. Example: with three rows and row 2
// hit, only the "zum Listenanfang" move entry appears; with a single row, neither move entry nor
// their separator appears.
QMenu *_QListWidget::BuildContextMenu(QListWidgetItem *hit)
{
    // Kept after the menu closes and read by contextClick.
    m_pHitItem = hit;
    auto *menu = new QMenu(this);
    if (hit) {
        const bool checked = hit->data(Qt::CheckStateRole).toInt() == Qt::Checked;
        menu->addAction(checked ? m_pDeactivateAct : m_pActivateAct);
        menu->addSeparator();
    }
    menu->addAction(m_pFilterAllActivateAct);
    if (hit) {
        menu->addAction(m_pFilterAllToggleAct);
        menu->addAction(m_pFilterAllSingleAct);
    }
    menu->addAction(m_pFilterAllDeactivateAct);
    if (!hit) {
        menu->addSeparator();
        menu->addAction(m_pRemoveAllAct);
        return menu;
    }
    menu->addSeparator();
    menu->addAction(m_pCopyAct);
    menu->addAction(m_pResetAct);
    menu->addSeparator();
    const int r = row(hit);
    // top and bottom mean that moving the item that way would change its row.
    const bool top = r != 0;
    const bool bottom = r != count() - 1;
    if (top)
        menu->addAction(m_pTopAct);
    if (bottom)
        menu->addAction(m_pBottomAct);
    if (top || bottom)
        menu->addSeparator();
    menu->addAction(m_pRemoveAct);
    menu->addAction(m_pRemoveAllAct);
    return menu;
}

// exec blocks, and a chosen action's contextClick runs while the menu still exists; the menu is
// deleted only afterwards.
void _QListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = BuildContextMenu(itemAt(event->pos()));
    menu->exec(event->globalPos());
    delete menu;
    QListWidget::contextMenuEvent(event);
}

QList<QListWidgetItem *> _QListWidget::currentOrder() const
{
    QList<QListWidgetItem *> order;
    for (int i = 0; i < count(); ++i)
        order.append(item(i));
    return order;
}

// Example: before A,B,C and after C,A,B gives OldIndexList 2,0,1 and returns true. An item that
// was absent before keeps its own new row. A change in size alone also counts as a change.
bool _QListWidget::recordOrder(const QList<QListWidgetItem *> &before)
{
    const QList<QListWidgetItem *> after = currentOrder();
    OldIndexList.clear();
    bool changed = after.size() != before.size();
    for (int i = 0; i < after.size(); ++i) {
        const int old = static_cast<int>(before.indexOf(after[i]));
        OldIndexList.append(static_cast<unsigned int>(old < 0 ? i : old));
        changed = changed || old != i;
    }
    return changed;
}

// The take and the insert run with signals blocked, so only the final orderChanged is reported.
// The target row is computed after takeItem, so count() is the new end. Example: moving A in A,B,C
// to the bottom gives B,C,A and OldIndexList 1,2,0. Moving the top item to the top changes nothing
// and emits nothing.
void _QListWidget::MoveRow(QListWidgetItem *moved, bool toTop)
{
    const int from = row(moved);
    if (from < 0)
        return;
    const QList<QListWidgetItem *> before = currentOrder();
    {
        const QSignalBlocker blocker(this);
        takeItem(from);
        const int to = toTop ? 0 : count();
        insertItem(to, moved);
        setCurrentRow(to);
    }
    if (recordOrder(before))
        emit orderChanged();
}

// The order is captured before the base class carries out the drop, so recordOrder can compare it
// with the order after the drop.
void _QListWidget::dropEvent(QDropEvent *event)
{
    const QList<QListWidgetItem *> before = currentOrder();
    QListWidget::dropEvent(event);
    if (recordOrder(before))
        emit orderChanged();
}

// Actions that need an item do nothing when no item was hit. Activate and deactivate change the
// check state directly, and the move entries reorder in place; the other entries are handed on as
// signals.
void _QListWidget::contextClick()
{
    const QObject *action = sender();
    QListWidgetItem *hit = m_pHitItem;
    if (action == m_pActivateAct && hit)
        hit->setData(Qt::CheckStateRole, Qt::Checked);
    else if (action == m_pDeactivateAct && hit)
        hit->setData(Qt::CheckStateRole, Qt::Unchecked);
    else if (action == m_pFilterAllActivateAct)
        emit contextFilterAllActivate();
    else if (action == m_pFilterAllToggleAct)
        emit contextFilterAllToggle();
    else if (action == m_pFilterAllSingleAct)
        emit contextFilterAllSingle();
    else if (action == m_pFilterAllDeactivateAct)
        emit contextFilterAllDeactivate();
    else if (action == m_pCopyAct && hit)
        emit itemContextCopyClicked(hit);
    else if (action == m_pResetAct && hit)
        emit itemContextResetClicked(hit);
    else if (action == m_pTopAct && hit)
        MoveRow(hit, true);
    else if (action == m_pBottomAct && hit)
        MoveRow(hit, false);
    else if (action == m_pRemoveAct && hit)
        emit itemContextRemoveClicked(hit);
    else if (action == m_pRemoveAllAct)
        emit itemContextRemoveAllClicked();
}

HDRTonemappingListWidget::HDRTonemappingListWidget(QWidget *parent)
    : QListWidget(parent)
{
    m_pAddAct = makeAction(this, "KontextMenuTMadd", tr("hinzufügen"));
    connect(m_pAddAct, &QAction::triggered, this, &HDRTonemappingListWidget::contextClick);
}

// Returns null on empty space, so contextMenuEvent shows no menu there.
QMenu *HDRTonemappingListWidget::BuildContextMenu(QListWidgetItem *hit)
{
    m_pHitItem = hit;
    if (!hit)
        return nullptr;
    auto *menu = new QMenu(this);
    menu->addAction(m_pAddAct);
    return menu;
}

void HDRTonemappingListWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = BuildContextMenu(itemAt(event->pos()));
    if (menu) {
        menu->exec(event->globalPos());
        delete menu;
    }
    QListWidget::contextMenuEvent(event);
}

void HDRTonemappingListWidget::contextClick()
{
    if (sender() == m_pAddAct && m_pHitItem)
        emit contextItemAdd(m_pHitItem);
}

// m_pDock is the parent widget. It is cast to the dock only when a menu is built, so any other
// parent shows every category icon as active.
HDRPostProcessListWidget::HDRPostProcessListWidget(QWidget *parent)
    : HDRTonemappingListWidget(parent), m_pDock(parent)
{
    m_pFilterAllAct = makeAction(this, "FilterListAllActive", tr("m_pFilterAllAct"));
    // The category actions get no icon here; BuildContextMenu sets the active or inactive icon
    // each time the menu opens.
    m_pFilterEnhanceAct = new QAction(tr("m_pFilterEnhanceAct"), this);
    m_pFilterGeometryAct = new QAction(tr("m_pFilterGeometryAct"), this);
    m_pFilterExposureAct = new QAction(tr("m_pFilterExposureAct"), this);
    m_pFilterColorizeAct = new QAction(tr("m_pFilterColorizeAct"), this);
    m_pFilterSmoothAct = new QAction(tr("m_pFilterSmoothAct"), this);
    m_pFilterArtisticAct = new QAction(tr("m_pFilterArtisticAct"), this);
    m_pFilterPanoramaAct = new QAction(tr("m_pFilterPanoramaAct"), this);
    m_pFilterNoneAct = makeAction(this, "FilterListAllInActive", tr("m_pFilterNoneAct"));
    for (QAction *a : {m_pFilterAllAct, m_pFilterEnhanceAct, m_pFilterGeometryAct, m_pFilterExposureAct,
                       m_pFilterColorizeAct, m_pFilterSmoothAct, m_pFilterArtisticAct, m_pFilterPanoramaAct,
                       m_pFilterNoneAct})
        connect(a, &QAction::triggered, this, &HDRPostProcessListWidget::contextClick);
}

QMenu *HDRPostProcessListWidget::BuildContextMenu(QListWidgetItem *hit)
{
    m_pHitItem = hit;
    auto *menu = new QMenu(this);
    if (hit) {
        menu->addAction(m_pAddAct);
        menu->addSeparator();
    }
    menu->addAction(m_pFilterAllAct);
    menu->addAction(m_pFilterNoneAct);
    menu->addSeparator();
    static const char *const icons[6] = {"FilterListEnhance", "FilterListGeometry", "FilterListLuminance",
                                         "FilterListColor",   "FilterListSmooth",   "FilterListArtistic"};
    QAction *const entries[6] = {m_pFilterEnhanceAct,  m_pFilterGeometryAct, m_pFilterExposureAct,
                                 m_pFilterColorizeAct, m_pFilterSmoothAct,   m_pFilterArtisticAct};
    // Example: with category 4 switched off, the fourth entry gets the icon
    // "FilterListColorInActive".
    auto *dock = qobject_cast<HDRPostProcessingDockWidget *>(m_pDock);
    for (int i = 0; i < 6; ++i) {
        // Types 1..6 follow the tone-mapping type 0.
        const bool on = dock == nullptr || dock->IsTypeFilterOn(i + 1);
        const QString name = QString::fromLatin1(icons[i]) + (on ? "Active" : "InActive");
        entries[i]->setIcon(QIcon::fromTheme(name, QIcon()));
        menu->addAction(entries[i]);
    }
    return menu;
}

// Only the add action depends on the hit item; every filter action emits its signal whether or not
// an item was hit.
void HDRPostProcessListWidget::contextClick()
{
    const QObject *action = sender();
    if (action == m_pAddAct && m_pHitItem)
        emit contextItemAdd(m_pHitItem);
    else if (action == m_pFilterAllAct)
        emit contextFilterAll();
    else if (action == m_pFilterEnhanceAct)
        emit contextFilterEnhance();
    else if (action == m_pFilterGeometryAct)
        emit contextFilterGeometry();
    else if (action == m_pFilterExposureAct)
        emit contextFilterExposure();
    else if (action == m_pFilterColorizeAct)
        emit contextFilterColorize();
    else if (action == m_pFilterSmoothAct)
        emit contextFilterSmooth();
    else if (action == m_pFilterArtisticAct)
        emit contextFilterArtistic();
    else if (action == m_pFilterPanoramaAct)
        emit contextFilterPanorama();
    else if (action == m_pFilterNoneAct)
        emit contextFilterNone();
}

/*
 * Shows the undo points as a horizontal strip of group boxes in a scroll area, each with a
 * thumbnail label and load and delete buttons. Five parallel lists (thumbnails, load buttons,
 * delete buttons, boxes, folder bytes) are kept in step, so a row's index is its undo folder's
 * number. Adding a row measures its folder once and adds that to a running byte total, which the
 * title and the automatic-deletion rules read. Deleting renames the later folders one number down
 * and lowers the main window's undo level together with m_iCurrentLevel. The button slots find
 * their row by looking up the sender in the button lists.
 */
#include "gui/main/hdrtimelinedockwidget.h"

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/view/hdrexposurelabel.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

// Empty until a test assigns a query, so FreeSpaceGB asks the disk by default.
HDRTimelineDockWidget::FreeSpaceQuery HDRTimelineDockWidget::s_FreeSpaceGB;

namespace {

// Capacity for the per-row lists, so the first hundred rows append without reallocating.
constexpr int RESERVED_ROWS = 100;
// 2^30 bytes, so the sizes in the title are binary gigabytes.
constexpr double BYTES_PER_GB = 1073741824.0;

} // namespace

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
    , m_sBaseTitle(title)
{
    for (auto *list : {&m_lLoadButtons, &m_lDeleteButtons})
        list->reserve(RESERVED_ROWS);
    m_lThumbnails.reserve(RESERVED_ROWS);
    m_lRowBoxes.reserve(RESERVED_ROWS);
    m_lRowBytes.reserve(RESERVED_ROWS);

    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(MIN_WIDTH);
    setFixedHeight(FIXED_HEIGHT);

    // Created without a parent; setWidget on the scroll area below gives it one.
    m_pInnerWidget = new QWidget();
    auto *column = new QVBoxLayout(m_pInnerWidget);
    column->setSpacing(0);
    m_pRowLayout = new QHBoxLayout();
    m_pRowLayout->setSpacing(4);
    m_pRowLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(m_pRowLayout);

    m_pScrollArea = new QScrollArea(this);
    // Only horizontal scrolling: rows grow to the right, and the dock's height is fixed.
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setWidget(m_pInnerWidget);
    setWidget(m_pScrollArea);

    m_iCurrentLevel = -1;
    SetTitle();
    m_bRestore = false;
}

void HDRTimelineDockWidget::closeEvent(QCloseEvent *event)
{
    // SigClosed is emitted on every close event, before the base class handles it.
    emit SigClosed();
    QDockWidget::closeEvent(event);
}

void HDRTimelineDockWidget::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
}

QPushButton *HDRTimelineDockWidget::CreateButton(QWidget *parent, const char *iconName, const char *toolTipKey)
{
    auto *button = new QPushButton(QIcon::fromTheme(QLatin1String(iconName)), QString(), parent);
    button->setFixedSize(BUTTON_SIZE, BUTTON_SIZE);
    button->setCheckable(false);
    button->setToolTip(HDRToolTipText(tr(toolTipKey)));
    return button;
}

QString HDRTimelineDockWidget::RowToolTip(int row) const
{
    // The folder path is built into the HTML, so it goes stale when folders are renumbered and
    // must be rebuilt through RefreshToolTips.
    const QString picture = HDRMainWindow::UndoFolderPath(row) + QStringLiteral("/undo.jpg");
    return QStringLiteral("<H3>") + m_lRowBoxes[row]->title() + QStringLiteral("<br/>") + QStringLiteral("</H3>") +
           QStringLiteral("<img src = '") + picture + QStringLiteral("'") + QStringLiteral(">");
}

// ---- rows -------------------------------------------------------------------------------

void HDRTimelineDockWidget::AddItem(unsigned short *thumbnail, int width, int height, int level, QString date,
                                    bool updateTitle)
{
    auto *box = new QGroupBox(date, m_pInnerWidget);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    boxLayout->setSpacing(4);
    m_pRowLayout->addWidget(box);
    m_lRowBoxes.append(box);

    auto *label = new HDRExposureLabel(box);
    label->SetFixedSize(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
    label->SetChecked(false);
    label->m_iBorderWidth = 2;
    label->m_bStayChecked = true;
    label->m_bIgnoreClicks = true;
    // A non-positive width or height gives 0 pixels. With 0 pixels, a null thumbnail or a failed
    // nothrow allocation, argb stays null and the row shows an empty label without a tooltip.
    // Example: 160 x 120 is 19200 pixels, or 76800 bytes of ARGB.
    const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    std::unique_ptr<uint32_t[]> argb(pixels && thumbnail ? new (std::nothrow) uint32_t[pixels] : nullptr);
    if (argb) {
        MP_UI_ConvertRGB48toARGB8888(width, height, thumbnail, argb.get());
        // The QImage wraps argb's memory at 4 bytes per pixel per line and does not copy it. The
        // pixmap is made while argb is still alive, within this block.
        QImage picture(reinterpret_cast<const uchar *>(argb.get()), width, height, width * 4, QImage::Format_ARGB32);
        const HDRPixmapCreator creator(&picture);
        label->setPixmap(creator.pixmap);
        label->setScaledContents(true);
    }
    boxLayout->addWidget(label);
    m_lThumbnails.append(label);
    // Only rows with a picture get a tooltip. RefreshToolTips skips rows whose tooltip is empty.
    if (argb)
        label->setToolTip(RowToolTip(static_cast<int>(m_lRowBoxes.size()) - 1));

    auto *buttons = new QVBoxLayout();
    QPushButton *load = CreateButton(box, "TimelineLoad", "tooltip Timeline-Punkt einladen");
    QPushButton *remove = CreateButton(box, "TimelineDelete", "tooltip Timeline-Punkt löschen");
    buttons->addWidget(load, 0, Qt::AlignTop | Qt::AlignHCenter);
    buttons->addWidget(remove, 0, Qt::AlignBottom | Qt::AlignHCenter);
    boxLayout->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, &HDRTimelineDockWidget::loadButtonClicked);
    connect(remove, &QPushButton::clicked, this, &HDRTimelineDockWidget::deleteButtonClicked);
    m_lLoadButtons.append(load);
    m_lDeleteButtons.append(remove);
    // The folder is measured by level, not by row index. The two agree while a row's index is its
    // folder's number.
    m_lRowBytes.append(FolderBytes(HDRMainWindow::UndoFolderPath(level)));
    m_iUsedBytes += m_lRowBytes.last();

    // Afterwards only the new row is selected.
    SetAllUnselected();
    label->SetChecked(true);

    m_iCurrentLevel = level;
    // A rebuilt timeline lays its rows out once, at its end: laid out row by
    // row, a long timeline took time in the square of its rows.
    if (updateTitle)
        ShowNewestRow();
}

void HDRTimelineDockWidget::ShowNewestRow()
{
    // adjustSize grows the inner widget to hold all rows. processEvents lets the layout and scroll
    // bar take that size, so maximum is the new end before the scroll.
    m_pInnerWidget->adjustSize();
    QApplication::processEvents();
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());
    SetTitle();
}

void HDRTimelineDockWidget::BeginRebuild()
{
    // While hidden, the rows added during a rebuild are not laid out one by one.
    m_pInnerWidget->hide();
}

void HDRTimelineDockWidget::EndRebuild()
{
    m_pInnerWidget->show();
    // With no rows nothing is laid out, and the title is not updated here.
    if (RowCount() > 0)
        ShowNewestRow();
}

void HDRTimelineDockWidget::RemoveRow(int row)
{
    // takeAt at the same index in every list keeps the lists aligned. The box goes last, after its
    // children; deleting it first would delete them and leave the list pointers dangling.
    delete m_lThumbnails.takeAt(row);
    delete m_lLoadButtons.takeAt(row);
    delete m_lDeleteButtons.takeAt(row);
    delete m_lRowBoxes.takeAt(row);
    // The row's recorded bytes leave the total; nothing is measured again.
    m_iUsedBytes -= m_lRowBytes.takeAt(row);
}

void HDRTimelineDockWidget::RefreshToolTips(int fromRow)
{
    // Rows from fromRow on have moved down one index onto renamed folders, so their tooltip paths
    // are rebuilt.
    for (int row = fromRow; row < RowCount(); ++row)
        if (!m_lThumbnails[row]->toolTip().isEmpty())
            m_lThumbnails[row]->setToolTip(RowToolTip(row));
}

void HDRTimelineDockWidget::DeleteItem(int index)
{
    if (index < 0 || index >= RowCount())
        return;
    HDRMainWindow::removeDir(HDRMainWindow::UndoFolderPath(index));
    // The folders stay numbered without gaps. A failure is not reported: the
    // row and the levels go all the same, which ends the automatic deletion.
    for (int f = index; f < m_iCurrentLevel; ++f) {
        // Example: deleting index 1 with m_iCurrentLevel 3 renames folder 2 to 1, then 3 to 2.
        // Going upward, each target has just been freed.
        QDir().rename(HDRMainWindow::UndoFolderPath(f + 1), HDRMainWindow::UndoFolderPath(f));
    }
    RemoveRow(index);
    RefreshToolTips(index);

    // Without a main window, only the dock's own level falls.
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->setUndoLevel(g_pHDRMainWindow->m_iUndoLevel - 1);
    --m_iCurrentLevel;
    SetTitle();
}

void HDRTimelineDockWidget::Reset()
{
    // During a restore the rows are kept. The flag is cleared and the level set to -1 either way,
    // so the flag covers a single Reset.
    if (!m_bRestore)
        while (RowCount() > 0)
            RemoveRow(RowCount() - 1);
    m_iCurrentLevel = -1;
    m_bRestore = false;
    SetTitle();
}

void HDRTimelineDockWidget::SetAllUnselected()
{
    // Only the selected ones: restyling every row at every new row took a
    // long timeline time in the square of its rows.
    for (HDRExposureLabel *label : m_lThumbnails)
        if (label->m_bChecked)
            label->SetChecked(false);
}

void HDRTimelineDockWidget::SetSelectedByIndex(int index)
{
    // An out-of-range index is ignored. Nothing is unselected here, so callers call
    // SetAllUnselected first.
    if (index >= 0 && index < RowCount())
        m_lThumbnails[index]->SetChecked(true);
}

// ---- the buttons ------------------------------------------------------------------------

void HDRTimelineDockWidget::loadButtonClicked()
{
    // The sender's position in m_lLoadButtons is its row; a sender not in the list gives -1.
    const int index = static_cast<int>(m_lLoadButtons.indexOf(qobject_cast<QPushButton *>(sender())));
    HDRMainWindow *window = g_pHDRMainWindow;
    if (!window)
        return;
    // A document changed well beyond its last point is kept as a point first.
    if (window->m_iChangeCounter > 3)
        window->SaveUndo();
    // The point above may be saved even when the index turns out invalid.
    if (index < 0)
        return;
    // Set before the restore starts, so a Reset during it keeps the rows.
    m_bRestore = true;
    window->RestoreTimeline(index);
    SetAllUnselected();
    SetSelectedByIndex(index);
}

void HDRTimelineDockWidget::deleteButtonClicked()
{
    const int index = static_cast<int>(m_lDeleteButtons.indexOf(qobject_cast<QPushButton *>(sender())));
    if (index < 0)
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Undo-Punktes"),
                      tr("Soll dieser Undo-Punkt wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    HDRDialogSeams::Exec(box);
    if (box.YesClicked())
        DeleteItem(index);
}

// ---- title and disk space ---------------------------------------------------------------

double HDRTimelineDockWidget::FreeSpaceGB()
{
    const QString folder = PL_UserDataFolder();
    if (s_FreeSpaceGB)
        return s_FreeSpaceGB(folder);
    // Preset to -1, so the "unknown" answer comes back if the call does not fill in free.
    double total = -1.0;
    double free = -1.0;
    MP_UI_GetDiskSpaceInformationInGB(QFile::encodeName(folder).constData(), &total, &free);
    return free;
}

void HDRTimelineDockWidget::SetTitle()
{
    QString title = m_sBaseTitle;
    const int count = RowCount();
    if (count > 0) {
        // Example, with the texts untranslated: base "Timeline", 3 rows, 0.5 GB used and 12.34 GB
        // free give "Timeline - 3 Undo-Einträge - 0.50 GB (12.34 GB verfügbar)".
        title += QString::asprintf(" - %d ", count) + (count == 1 ? tr("Undo-Eintrag") : tr("Undo-Einträge"));
        const double used = GetUsedHDDMemoryInGB();
        // A zero used size is left out of the title, as is an unknown free space.
        if (used > 0.0)
            title += QString::asprintf(" - %.2f GB ", used);
        const double free = FreeSpaceGB();
        if (free >= 0.0)
            title += QString::asprintf("(%.2f GB ", free) + tr("verfügbar") + QStringLiteral(")");
    }
    setWindowTitle(title);
}

qint64 HDRTimelineDockWidget::FolderBytes(const QString &folder)
{
    qint64 bytes = 0;
    // Links are not followed: only what the undo folder holds counts.
    QDirIterator files(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

double HDRTimelineDockWidget::GetUsedHDDMemoryInGB() const
{
    // Returns -1 when there are no points, so the callers that need used > 0 treat an empty
    // timeline as nothing to delete.
    if (m_iCurrentLevel < 0)
        return -1.0;
    return static_cast<double>(m_iUsedBytes) / BYTES_PER_GB;
}

int HDRTimelineDockWidget::GetAutoDeleteAmount(int maximum, double minimumGB) const
{
    const double used = GetUsedHDDMemoryInGB();
    const double free = FreeSpaceGB();
    const int level = m_iCurrentLevel;
    // An unknown or zero size disables both rules.
    if (used <= 0.0 || free <= 0.0)
        return -1;
    // Both rules are met: nothing to delete.
    if (free >= minimumGB && level < maximum)
        return -1;
    // Level 0 is a single point, which is never deleted.
    if (level <= 0)
        return -1;
    // Example: maximum 10 and level 12 (13 points) give byCount 3. With minimumGB 2.5, 2 GB free
    // and 2.6 GB used (0.2 GB per point), bySpace is 0.5 / 0.2 = 2.5, truncated to 2. The result
    // is max(3, 2) = 3.
    const int byCount = level >= maximum ? level - maximum + 1 : 0;
    const int bySpace = free < minimumGB ? static_cast<int>((minimumGB - free) / (used / (level + 1))) : 0;
    return std::max(byCount, bySpace);
}

void HDRTimelineDockWidget::AutoDeleteCheck(int maximum, double minimumGB, int amount)
{
    // Covers the -1 and 0 that GetAutoDeleteAmount returns for none.
    if (amount < 1)
        return;
    // The oldest folders go one at a time, the rules checked against the
    // disk after each; the folders left are renumbered once at the end.
    // Deleting row 0 and renaming every later folder at each step took a
    // long timeline time in the square of its points.
    int deleted = 0;
    for (;;) {
        // used is the running total, which falls as each deleted row's bytes are zeroed. The disk
        // is asked for free space again on each pass.
        const double used = GetUsedHDDMemoryInGB();
        const double free = FreeSpaceGB();
        // The level m_iCurrentLevel will have once the deleted rows are gone.
        const int level = m_iCurrentLevel - deleted;
        if (used <= 0.0 || free <= 0.0)
            break;
        const bool tooLittleSpace = free < minimumGB;
        // With too little space, deleting goes on down to a single point. Otherwise it goes on
        // only while there are more points than maximum.
        if (tooLittleSpace ? level <= 0 : !(level >= maximum && level > 0))
            break;
        // Without a row to delete nothing changes, and the loop would not end.
        if (deleted >= RowCount())
            break;
        // A folder that cannot be deleted still counts as gone, as its row goes.
        HDRMainWindow::removeDir(HDRMainWindow::UndoFolderPath(deleted));
        // The bytes are zeroed rather than removed, so RemoveOldestRows later subtracts 0 for this
        // row and the total is not lowered twice.
        m_iUsedBytes -= std::exchange(m_lRowBytes[deleted], 0);
        ++deleted;
        HDRProgressThread::AddMessage(CLEANUP_CATEGORY, static_cast<float>(deleted) / static_cast<float>(amount));
    }
    if (deleted > 0)
        RemoveOldestRows(deleted);
    // The final 1.0 is sent even when nothing was deleted.
    HDRProgressThread::AddMessage(CLEANUP_CATEGORY, 1.0f);
}

void HDRTimelineDockWidget::RemoveOldestRows(int count)
{
    // Example: count 2 with m_iCurrentLevel 5 renames folders 2, 3, 4, 5 to 0, 1, 2, 3. Going from
    // low to high, each target is already deleted or already moved.
    for (int f = 0; f + count <= m_iCurrentLevel; ++f)
        QDir().rename(HDRMainWindow::UndoFolderPath(f + count), HDRMainWindow::UndoFolderPath(f));
    // From the oldest on: each row box leaves the front of the row layout,
    // where the layout finds it at once.
    for (int row = 0; row < count; ++row) {
        // As in RemoveRow, the box is deleted after its children.
        delete m_lThumbnails[row];
        delete m_lLoadButtons[row];
        delete m_lDeleteButtons[row];
        delete m_lRowBoxes[row];
        // Subtracts 0 for the rows whose bytes AutoDeleteCheck has already taken off.
        m_iUsedBytes -= m_lRowBytes[row];
    }
    // Each list drops its front entries with one remove, not count separate takeAt(0) calls.
    m_lThumbnails.remove(0, count);
    m_lLoadButtons.remove(0, count);
    m_lDeleteButtons.remove(0, count);
    m_lRowBoxes.remove(0, count);
    m_lRowBytes.remove(0, count);
    // Every remaining row has moved, so every tooltip is rebuilt.
    RefreshToolTips(0);

    if (g_pHDRMainWindow)
        g_pHDRMainWindow->setUndoLevel(g_pHDRMainWindow->m_iUndoLevel - count);
    m_iCurrentLevel -= count;
    SetTitle();
}

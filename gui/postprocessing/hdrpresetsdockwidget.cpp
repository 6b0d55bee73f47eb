/*
 * Holds all preset tiles in a scrollable grid below a title area of category filter buttons and
 * the import, export and combine buttons. At construction it loads every factory preset file, then
 * every user preset file, into tiles in that order, and ends the process when no factory preset is
 * found. The filter buttons set each tile's m_bVisible, and ReLayout places only visible tiles:
 * one column when docked, as many as fit when floating. A thumbnail click emits
 * updatePostProcessing to the parent, while a timer renders the remaining thumbnails, favouring
 * the checked category. HDRPresetTimerStopHelper pauses that timer for as long as any instance
 * lives.
 */
#include "gui/postprocessing/hdrpresetsdockwidget.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "model/postprocessing.h"
#include "platform/paths.h"
#include "platform/settingsfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

// Read by HDRPresetTimerStopHelper; while it is null the helpers only count.
HDRPresetsDockWidget *g_pHDRPresetsDockWidget = nullptr;
// Number of live HDRPresetTimerStopHelper objects: the first stops the preview timer, and it
// restarts when the count returns to zero.
unsigned int HDRPresetTimerStopHelper::m_uiRefCnt = 0;

namespace {

// With version 2 only factory files matching "varnelopp_v2_*.ini" are listed.
constexpr int FACTORY_PRESET_VERSION = 2;
// Space around a tile in a floating dock's grid.
constexpr int TILE_GAP = 8;
// Longest time in milliseconds StopAllPreviews waits for a running tick.
constexpr int STOP_WAIT_MS = 2000;

// A filter button's caption, marked for translation but stored untranslated, and the category it
// matches. CreateTitleWidget reads FILTERS[i + 1] without a check, two per row, so the table must
// keep an even count.
struct SFilter
{
    const char *m_pszCaption;
    const char *m_pszCategory;
};

// Order matters: index 0 is the show-all button and index 1 the user filter, and both indices are
// used directly elsewhere in this file.
const SFilter FILTERS[] = {
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Alle"), ""},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Benutzer"), "user"},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Natürlich"), "natural"},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Surreal"), "surreal"},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Landschaft"), "landscape"},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Architektur"), "architecture"},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Portrait"), "portrait"},
    {QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Künstlerisch"), "artistic"},
};

void Count(const char *key)
{
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->HandleStatisticValue(QLatin1String(key), 1);
}

QStringList ListFiles(const QString &folder, const QString &pattern)
{
    // Factory and user listings both pass through here, so both get the same preset file limit.
    return PL_ListSettingsFiles(folder, {pattern}, CPostProcessing::PRESET_FILE_LIMIT);
}

} // namespace

// ---- construction and the filter -------------------------------------------------------

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_PreviewTimer.setInterval(PREVIEW_TIMER_MS);
    ContentLayout()->setSizeConstraint(QLayout::SetFixedSize);
    ContentLayout()->setContentsMargins(5, 11, 5, 11);
    ScrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollArea()->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(
        QStringLiteral("QScrollArea { background-color: transparent; border: 0px solid #STYLE_MAINCOLOR-2; }")));
    setMinimumHeight(300);

    m_pTitleWidget = CreateTitleWidget();
    ContentLayout()->addWidget(m_pTitleWidget);

    m_pTileArea = new QScrollArea(this);
    ContentLayout()->addWidget(m_pTileArea);
    m_pTileArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTileArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTileArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTileArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto *tiles = new QWidget(this);
    m_pTileGrid = new QGridLayout(tiles);
    m_pTileGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTileGrid->setSizeConstraint(QLayout::SetFixedSize);
    m_pTileGrid->setContentsMargins(2, 2, 2, 2);
    m_pTileGrid->setSpacing(5);
    m_pTileArea->setWidget(tiles);

    // Factory tiles come first, then user tiles; indices into m_vecPresetGroupBoxes, and the
    // combine window's combo boxes built from it, follow that order.
    const QStringList factory = FactoryPresetFiles();
    if (factory.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, tr("Critical error"),
                        tr("No post-processing presets found! Please reinstall..."), QMessageBox::Ok);
        HDRDialogSeams::Exec(box);
        HDRDialogSeams::ExitProcess(-1);
        return;
    }
    for (const QString &name : factory)
        CreateHDRPresetGroupBox(FactoryPresetFolder() + name);
    for (const QString &name : UserPresetFiles())
        CreateHDRPresetGroupBox(UserPresetFolder() + name);

    if (parent) {
        // String-based connections reach the parent's two updatePostProcessing slots by signature,
        // and DirectConnection makes each emit apply the chain before it returns; without a parent
        // the signals reach no one.
        connect(this, SIGNAL(updatePostProcessing(CPostProcessing *, HDRPresetGroupBox *)), parent,
                SLOT(updatePostProcessing(CPostProcessing *, HDRPresetGroupBox *)), Qt::DirectConnection);
        connect(this, SIGNAL(updatePostProcessing(CPostProcessing *, HDRPresetGroupBox *, bool)), parent,
                SLOT(updatePostProcessing(CPostProcessing *, HDRPresetGroupBox *, bool)), Qt::DirectConnection);
    }
    connect(&m_PreviewTimer, &QTimer::timeout, this, &HDRPresetsDockWidget::createOnePreview);

    // With no sender, filterButtonClicked only sets visibility and lays out; it selects nothing.
    resetLabelHighlights();
    EnableFilterButtons();
    filterButtonClicked();
}

HDRPresetsDockWidget::~HDRPresetsDockWidget()
{
    m_PreviewTimer.stop();
    // Frees the buffer the tiles fill through InitBuffer.
    CPostProcessing::DeleteBuffer();
}

QString HDRPresetsDockWidget::FactoryPresetFolder()
{
    return PL_ContentsFolder() + QStringLiteral("/settings/");
}

QString HDRPresetsDockWidget::UserPresetFolder()
{
    return PL_UserDataFolder() + QLatin1Char('/');
}

QStringList HDRPresetsDockWidget::FactoryPresetFiles()
{
    return ListFiles(FactoryPresetFolder(), QStringLiteral("varnelopp_v%1_*.ini").arg(FACTORY_PRESET_VERSION));
}

QStringList HDRPresetsDockWidget::UserPresetFiles()
{
    return ListFiles(UserPresetFolder(), QStringLiteral("varnelopp_vu_*.ini"));
}

QWidget *HDRPresetsDockWidget::CreateTitleWidget()
{
    auto *widget = new QWidget(this);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const auto row = [layout]() {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        layout->addLayout(h);
        return h;
    };
    for (int i = 0; i < static_cast<int>(std::size(FILTERS)); i += 2) {
        QHBoxLayout *h = row();
        for (int j = i; j < i + 2; ++j)
            h->addWidget(CreateCategoryButton(widget, tr(FILTERS[j].m_pszCaption),
                                              QLatin1String(FILTERS[j].m_pszCategory)));
    }
    auto *separator = new QWidget(widget);
    separator->setFixedHeight(2);
    separator->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    layout->addWidget(separator);

    QHBoxLayout *buttons = row();
    buttons->setAlignment(Qt::AlignLeft);
    // The filter buttons exist by now, so width is their fixed width; FILTER_BUTTON_WIDTH applies
    // only if there were none.
    const int width = m_aFilterButtons.isEmpty() ? FILTER_BUTTON_WIDTH : m_aFilterButtons[0]->width();
    const auto add = [&](const QString &text, const char *tooltip) {
        auto *button = new QPushButton(text, widget);
        button->setToolTip(HDRToolTipText(tr(tooltip)));
        // The height follows the font and the style's padding, as the
        // filter buttons' does.
        button->setFixedWidth(width);
        buttons->addWidget(button);
        return button;
    };
    m_pImportButton = add(tr("Preset Import"), "Tooltip Preset Import");
    m_pExportButton = add(tr("Preset Export"), "Tooltip Preset Export");
    connect(m_pImportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::importButtonClicked);
    connect(m_pExportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::exportButtonClicked);

    // The combine window's opener, below import and export.
    QHBoxLayout *combine = row();
    combine->setAlignment(Qt::AlignLeft);
    m_pCombineButton = add(tr("Presets kombinieren"), "Tooltip Presets kombinieren");
    m_pCombineButton->setIcon(QIcon::fromTheme(QStringLiteral("PresetCombine"), QIcon()));
    // add put the combine button in the import row; it is taken out and put alone in its own row.
    // With filter width w it is 2w + 16, the two buttons above plus their 16-pixel spacing.
    m_pCombineButton->setFixedWidth(2 * width + 16);
    buttons->removeWidget(m_pCombineButton);
    combine->addWidget(m_pCombineButton);
    connect(m_pCombineButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::combineButtonClicked);
    return widget;
}

_QPushButton *HDRPresetsDockWidget::CreateCategoryButton(QWidget *parent, const QString &caption,
                                                         const QString &category)
{
    auto *button = new _QPushButton(caption, parent);
    button->m_sCategory = category;
    button->m_sCaption = caption;
    button->setFixedWidth(FILTER_BUTTON_WIDTH);
    button->setCheckable(true);
    // The first button created, show-all, starts checked; buttons are appended in FILTERS order,
    // so index 0 is show-all.
    button->setChecked(m_aFilterButtons.isEmpty());
    connect(button, &QPushButton::clicked, this, &HDRPresetsDockWidget::filterButtonClicked);
    m_aFilterButtons.append(button);
    return button;
}

void HDRPresetsDockWidget::EnableFilterButtons()
{
    // Starts at 1 so show-all stays enabled; a category button is disabled while no tile has that
    // category and enabled again once one does, as after a new user preset.
    for (int i = 1; i < m_aFilterButtons.size(); ++i) {
        const QString &category = m_aFilterButtons[i]->m_sCategory;
        const bool any = std::any_of(m_vecPresetGroupBoxes.begin(), m_vecPresetGroupBoxes.end(),
                                     [&category](const HDRPresetGroupBox *tile) {
                                         return tile->m_pPostProcessing->m_strCategory == category;
                                     });
        m_aFilterButtons[i]->setEnabled(any);
    }
}

void HDRPresetsDockWidget::filterButtonClicked()
{
    // Every tile is hidden first; ReLayout shows only those left visible.
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        tile->hide();
    QObject *clicked = sender();
    // Only a filter button's click counts as one (the timer or another
    // sender never reaches here through a connection of its own).
    const bool byClick =
        clicked && std::find(m_aFilterButtons.begin(), m_aFilterButtons.end(), clicked) != m_aFilterButtons.end();
    if (byClick)
        for (_QPushButton *button : m_aFilterButtons)
            button->setChecked(button == clicked);
    // With show-all checked every tile is visible; otherwise a tile is visible when its category
    // equals a checked button's, which after a click is only the clicked one.
    const bool all = !m_aFilterButtons.isEmpty() && m_aFilterButtons[0]->isChecked();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes) {
        bool visible = all;
        for (int i = 1; !all && i < m_aFilterButtons.size(); ++i)
            if (m_aFilterButtons[i]->isChecked() &&
                m_aFilterButtons[i]->m_sCategory == tile->m_pPostProcessing->m_strCategory)
                visible = true;
        tile->m_bVisible = visible;
    }
    ReLayout();
    if (!byClick)
        return;
    const auto highlighted = std::find_if(m_vecPresetGroupBoxes.begin(), m_vecPresetGroupBoxes.end(),
                                          [](const HDRPresetGroupBox *tile) { return tile->IsLabelHighlighted(); });
    // If no tile is highlighted, or the highlighted one is now filtered out, the first visible
    // tile is selected; otherwise the view scrolls to the highlighted one.
    if (highlighted == m_vecPresetGroupBoxes.end() || !(*highlighted)->m_bVisible)
        SelectFirstVisiblePreset();
    else
        ScrollToActivePreset();
}

void HDRPresetsDockWidget::SelectFilterButton(int i)
{
    // click() emits clicked, so sender() in filterButtonClicked is the button and the selection
    // follows; an index out of range does nothing.
    if (i >= 0 && i < m_aFilterButtons.size())
        m_aFilterButtons[i]->click();
}

bool HDRPresetsDockWidget::IsFilterButtonChecked(int i) const
{
    return i >= 0 && i < m_aFilterButtons.size() && m_aFilterButtons[i]->isChecked();
}

QString HDRPresetsDockWidget::GetCategoryName(int i) const
{
    return i >= 0 && i < m_aFilterButtons.size() ? m_aFilterButtons[i]->m_sCaption : QString();
}

void HDRPresetsDockWidget::ReLayout()
{
    if (m_vecPresetGroupBoxes.isEmpty())
        return;
    const int dockWidth = width();
    // All tiles share the first one's size, since CreateHDRPresetGroupBox fixes each later tile to
    // it.
    const int tileWidth = m_vecPresetGroupBoxes.first()->width();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        m_pTileGrid->removeWidget(tile);
    QVector<HDRPresetGroupBox *> visible;
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->m_bVisible)
            visible.append(tile);
    if (isFloating()) {
        // A dock narrower than one tile still shows one column.
        const int columns = std::max(1, dockWidth / (tileWidth + TILE_GAP));
        for (int j = 0; j < visible.size(); ++j) {
            m_pTileGrid->addWidget(visible[j], j / columns, j % columns);
            visible[j]->show();
        }
    } else {
        for (int j = 0; j < visible.size(); ++j) {
            m_pTileGrid->addWidget(visible[j], j, 0);
            visible[j]->show();
        }
    }
    m_pTileGrid->setVerticalSpacing(20);
    // The area is 12 pixels narrower than the dock; a dock 800 high with a 200-pixel title gives
    // 545 docked and 570 floating. A result of zero or less keeps the previous size.
    if (dockWidth - 12 > 0)
        m_pTileArea->setFixedWidth(dockWidth - 12);
    const int areaHeight = height() - m_pTitleWidget->height() - 55 + (isFloating() ? 25 : 0);
    if (areaHeight > 0)
        m_pTileArea->setFixedHeight(areaHeight);
    UpdateAllMoveButtons();
}

void HDRPresetsDockWidget::UpdateAllMoveButtons()
{
    // A tile can move up when another tile of its category comes before it in the list and down
    // when one comes after it, whatever the filter. For categories user, natural, user: tile 0
    // only down, tile 2 only up, tile 1 neither.
    const int n = static_cast<int>(m_vecPresetGroupBoxes.size());
    for (int i = 0; i < n; ++i) {
        const QString &category = m_vecPresetGroupBoxes[i]->m_pPostProcessing->m_strCategory;
        bool up = false;
        bool down = false;
        for (int j = 0; j < n; ++j)
            if (j != i && m_vecPresetGroupBoxes[j]->m_pPostProcessing->m_strCategory == category)
                (j < i ? up : down) = true;
        m_vecPresetGroupBoxes[i]->UpdateMoveButtons(up, down);
    }
}

void HDRPresetsDockWidget::ScrollToStart()
{
    m_pTileArea->horizontalScrollBar()->setValue(0);
    m_pTileArea->verticalScrollBar()->setValue(0);
}

void HDRPresetsDockWidget::ScrollToEnd()
{
    m_pTileArea->horizontalScrollBar()->setValue(m_pTileArea->horizontalScrollBar()->maximum());
    m_pTileArea->verticalScrollBar()->setValue(m_pTileArea->verticalScrollBar()->maximum());
}

void HDRPresetsDockWidget::ScrollToActivePreset()
{
    if (m_vecPresetGroupBoxes.isEmpty())
        return;
    // Falls back to the first tile, even a hidden one, when no visible tile is highlighted; the
    // 50-pixel margins keep some neighbours in view.
    HDRPresetGroupBox *target = m_vecPresetGroupBoxes.first();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->m_bVisible && tile->IsLabelHighlighted()) {
            target = tile;
            break;
        }
    m_pTileArea->ensureWidgetVisible(target, 50, 50);
}

void HDRPresetsDockWidget::SelectFirstVisiblePreset()
{
    // createNewPresetFromFilePath clears m_bAutoSelect while it switches filter, so the new tile,
    // not the first visible one, ends up selected.
    if (!m_bAutoSelect)
        return;
    resetCalculatedStates();
    resetLabelHighlights();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->m_bVisible) {
            // The highlight is set before labelClicked emits, and labelClicked leaves highlights
            // alone, so it stays.
            tile->SetLabelHighlight(true);
            labelClicked(tile);
            break;
        }
    ScrollToStart();
}

HDRPresetGroupBox *HDRPresetsDockWidget::GetSelectedPresetGroupBox() const
{
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            return tile;
    return nullptr;
}

HDRPresetGroupBox *HDRPresetsDockWidget::GetPresetGroupBox(unsigned int i) const
{
    // No bounds check: i must be below the tile count.
    return m_vecPresetGroupBoxes[static_cast<int>(i)];
}

HDRPresetGroupBox *HDRPresetsDockWidget::GetPresetGroupBoxByTitle(const QString &title) const
{
    // Titles carry category and name, so both must match; the first match in list order wins.
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->title() == title)
            return tile;
    return nullptr;
}

HDRPresetGroupBox *HDRPresetsDockWidget::CreateHDRPresetGroupBox(const QString &path)
{
    // Tiles are children of the scroll area's inner widget, the one holding the grid.
    auto *tile = new HDRPresetGroupBox(m_pTileArea->widget());
    tile->setToolTip(HDRToolTipText(tr("tooltip Preset Groupbox")));
    tile->SetSettingsPath(path);
    connect(tile, qOverload<HDRPresetGroupBox *>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::labelClicked);
    // In connection order a thumbnail click first applies the chain, then clears every highlight;
    // a tile that emits must highlight itself afterwards, as reloadClicked does.
    connect(tile, qOverload<HDRPresetGroupBox *>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::resetLabelHighlights);
    connect(tile, &HDRPresetGroupBox::copyPresetClicked, this, &HDRPresetsDockWidget::copyPresetClicked);
    connect(tile, &HDRPresetGroupBox::deletePresetClicked, this, &HDRPresetsDockWidget::deletePresetClicked);
    connect(tile, &HDRPresetGroupBox::movePresetUpClicked, this, &HDRPresetsDockWidget::movePresetUpClicked);
    connect(tile, &HDRPresetGroupBox::movePresetDownClicked, this, &HDRPresetsDockWidget::movePresetDownClicked);
    if (!m_vecPresetGroupBoxes.isEmpty())
        tile->setFixedSize(m_vecPresetGroupBoxes.first()->size());
    m_vecPresetGroupBoxes.append(tile);
    return tile;
}

void HDRPresetsDockWidget::createNewPresetFromFilePath(const QString &path)
{
    HDRPresetGroupBox *tile = CreateHDRPresetGroupBox(path);
    EnableFilterButtons();
    // With show-all or the user filter checked, the new tile is visible after ReLayout. Otherwise
    // the user filter is clicked with auto-select off, and the new tile's reloadClicked selects
    // and applies it without asking.
    if (IsFilterButtonChecked(0) || IsFilterButtonChecked(1)) {
        ReLayout();
    } else {
        m_bAutoSelect = false;
        m_aFilterButtons[1]->click();
        m_bAutoSelect = true;
    }
    tile->reloadClicked(true, false);
    // The new tile is last in the list, so the end of the scroll range shows it.
    ScrollToEnd();
}

void HDRPresetsDockWidget::combineButtonClicked()
{
    Count("m_iPresetCombinerOpened");
    emit combineClicked();
}

void HDRPresetsDockWidget::GetInfoText(QString &text)
{
    // m_sInfoText is rebuilt on each call and text receives a copy.
    m_sInfoText = tr("HDRPresetsDockWidget varnelo");
    m_sInfoText += tr("HDRPresetsDockWidget PresetImportExport") + QStringLiteral("</br>");
    text = m_sInfoText;
}

void HDRPresetsDockWidget::resizeEvent(QResizeEvent *event)
{
    HDRDockWidget::resizeEvent(event);
    // The column count and area size depend on the dock's size, so tiles are placed again on every
    // resize.
    ReLayout();
}

void HDRPresetsDockWidget::showEvent(QShowEvent *event)
{
    if (isVisible()) {
        // Floating, DOCK_WIDTH is only a minimum, so a wider dock gets more columns from ReLayout;
        // docked, the width is fixed to it.
        if (isFloating()) {
            setMinimumWidth(DOCK_WIDTH);
            setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            setFixedWidth(DOCK_WIDTH);
        }
    }
    ContentWidget()->adjustSize();
    QWidget::showEvent(event);
}

// ---- thumbnails and application --------------------------------------------------------

void HDRPresetsDockWidget::labelClicked(HDRPresetGroupBox *tile)
{
    // Applies the chain through the two-argument signal; highlighting is left to the caller.
    emit updatePostProcessing(tile->m_pPostProcessing, tile);
}

// Unlike labelClicked, clears every highlight first and highlights the tile after its chain is
// applied.
void HDRPresetsDockWidget::LabelClicked(HDRPresetGroupBox *tile)
{
    resetLabelHighlights();
    emit updatePostProcessing(tile->m_pPostProcessing, tile);
    tile->SetLabelHighlight(true);
}

void HDRPresetsDockWidget::resetLabelHighlights()
{
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        tile->SetLabelHighlight(false);
}

void HDRPresetsDockWidget::resetCalculatedStates()
{
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        tile->m_bCurrent = false;
}

void HDRPresetsDockWidget::CreateAllPreviews(bool)
{
    StopAllPreviews();
    if (m_vecPresetGroupBoxes.isEmpty())
        return;
    bool anyCurrent = false;
    // Every tile flagged m_bCurrent is highlighted; only when none is does the first visible tile
    // get the highlight.
    for (auto it = m_vecPresetGroupBoxes.rbegin(); it != m_vecPresetGroupBoxes.rend(); ++it)
        if ((*it)->m_bCurrent) {
            (*it)->SetLabelHighlight(true);
            anyCurrent = true;
        }
    if (!anyCurrent)
        for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
            if (tile->m_bVisible) {
                tile->SetLabelHighlight(true);
                break;
            }
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        tile->m_bPreviewDone = false;
    // The last highlighted tile in list order is rendered first, by the three-argument signal with
    // true, then marked done and applied again with false; all others are left for the timer.
    HDRPresetGroupBox *chosen = m_vecPresetGroupBoxes.first();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            chosen = tile;
    emit updatePostProcessing(chosen->m_pPostProcessing, chosen, true);
    chosen->m_bPreviewDone = true;
    emit updatePostProcessing(chosen->m_pPostProcessing, chosen, false);
    m_PreviewTimer.start(PREVIEW_TIMER_MS);
    // Saved scroll positions are restored once each; -1 means none pending.
    if (m_iPendingScrollVer >= 0) {
        m_pTileArea->verticalScrollBar()->setValue(m_iPendingScrollVer);
        m_iPendingScrollVer = -1;
    }
    if (m_iPendingScrollHor >= 0) {
        m_pTileArea->horizontalScrollBar()->setValue(m_iPendingScrollHor);
        m_iPendingScrollHor = -1;
    }
}

void HDRPresetsDockWidget::StopAllPreviews()
{
    const double start = MP_UI_GetActualTime();
    m_PreviewTimer.stop();
    // Within the GUI thread a tick can only be running when this is reached
    // from inside it; the wait then ends by its limit.
    while (m_iBusy > 0 && MP_UI_CalcTimeDifference(start) < STOP_WAIT_MS) {
    }
}

void HDRPresetsDockWidget::ClearAllPreviews()
{
    // Thumbnails are emptied but m_bPreviewDone stays as it was, so the timer does not render them
    // again until CreateAllPreviews clears the flags.
    m_PreviewTimer.stop();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        tile->ClearLabel();
}

void HDRPresetsDockWidget::SetAllPresetsCalculated()
{
    // With every tile marked done, createOnePreview finds nothing left to render.
    m_PreviewTimer.stop();
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        tile->m_bPreviewDone = true;
}

void HDRPresetsDockWidget::ResetAllPresets()
{
    // Rereads each tile's file, discarding unsaved edits, and disables its reset button; no
    // thumbnail is rendered here.
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes) {
        tile->m_pPostProcessing->FromSettings();
        tile->SetReloadButtonEnabledState(false);
    }
}

void HDRPresetsDockWidget::SetAllStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag,
                                               int c0, int c1, int c2, int c3)
{
    // Gives every tile's chain the same values, last tile first; nothing is saved or rendered
    // here.
    for (auto it = m_vecPresetGroupBoxes.rbegin(); it != m_vecPresetGroupBoxes.rend(); ++it)
        (*it)->m_pPostProcessing->SetStructureData(type, v0, v1, v2, v3, v4, flag, c0, c1, c2, c3);
}

void HDRPresetsDockWidget::SetAllFilmTypes(int row)
{
    for (auto it = m_vecPresetGroupBoxes.rbegin(); it != m_vecPresetGroupBoxes.rend(); ++it)
        (*it)->m_pPostProcessing->SetFilmTyp(row);
}

void HDRPresetsDockWidget::SetAllGreyScale(float hue, float intensity)
{
    for (auto it = m_vecPresetGroupBoxes.rbegin(); it != m_vecPresetGroupBoxes.rend(); ++it) {
        (*it)->m_pPostProcessing->SetGreyScaleColor(hue);
        (*it)->m_pPostProcessing->SetGreyScaleSaturation(intensity);
    }
}

void HDRPresetsDockWidget::createOnePreview()
{
    // m_iBusy counts running ticks for StopAllPreviews, and each return path lowers it again.
    ++m_iBusy;
    // A hidden dock renders nothing and leaves every flag unchanged.
    if (!isVisible()) {
        --m_iBusy;
        return;
    }
    QString category;
    for (int i = 1; i < m_aFilterButtons.size(); ++i)
        if (m_aFilterButtons[i]->isChecked()) {
            category = m_aFilterButtons[i]->m_sCategory;
            break;
        }
    // Each pass renders at most one undone tile and restarts the interval. The first pass looks
    // only in the first checked category; when show-all is checked, category is empty and both
    // passes take any tile, so two can render in one tick. Visibility is not checked, so
    // filtered-out tiles are rendered too.
    for (const QString &pass : {category, QString()}) {
        for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes) {
            if (tile->m_bPreviewDone)
                continue;
            if (!pass.isEmpty() && tile->m_pPostProcessing->m_strCategory != pass)
                continue;
            tile->UpdatePostProcessingInternal();
            tile->m_bPreviewDone = true;
            m_PreviewTimer.start(PREVIEW_TIMER_MS);
            break;
        }
    }
    --m_iBusy;
}

// ---- the pause of the timer ------------------------------------------------------------

HDRPresetTimerStopHelper::HDRPresetTimerStopHelper()
{
    // Only the first helper stops the timer; nested ones just count.
    if (m_uiRefCnt == 0 && g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->m_PreviewTimer.stop();
    ++m_uiRefCnt;
}

HDRPresetTimerStopHelper::~HDRPresetTimerStopHelper()
{
    // The count never drops below zero, and the timer restarts only when the last helper ends
    // while the dock exists, even if it was stopped before the first helper.
    if (m_uiRefCnt > 0)
        --m_uiRefCnt;
    if (m_uiRefCnt == 0 && g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->m_PreviewTimer.start(HDRPresetsDockWidget::PREVIEW_TIMER_MS);
}

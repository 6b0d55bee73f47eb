// The frame of the post-processing dock: its sections, the catalogue's type
// filters, the stack buttons, the panorama and radius-display switches.
// Most of these controls are built hidden; the lists' context menus click
// them.
#include "engine/MP_calc.h"
#include "gui/base/hdrcollapsible.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"
#include "model/exposureseries.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Uses the same wrapping as the other panels' tooltips: the text as an H3 paragraph followed by an
// empty paragraph.
QString wrapTooltip(const QString &text)
{
    return "<H3><p>" + text + "</p></H3><p></p>";
}

// Every button made here is 18 by 18 and starts hidden. A null icon leaves the button without one,
// which the type filters use to show a colour instead.
QPushButton *smallButton(QWidget *parent, const char *icon, const QString &tooltip, bool checkable)
{
    auto *button = new QPushButton(parent);
    if (icon)
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolTip(wrapTooltip(tooltip));
    button->setFixedSize(18, 18);
    button->setCheckable(checkable);
    button->hide();
    return button;
}

} // namespace

// sender is cast to QAbstractButton without a check, so only buttons may be passed; each call adds
// one more connection.
void HDRPostProcessingDockWidget::ConnectToHighlight(QObject *sender, void (QAbstractButton::*signal)(bool))
{
    // The main window brings the dock forward on every click of its lists
    // and buttons; without a main window (tests) there is nothing to raise.
    if (auto *window = qobject_cast<HDRMainWindow *>(parentWidget()))
        connect(static_cast<QAbstractButton *>(sender), signal, window,
                &HDRMainWindow::highlightPostProcessingDockWidget);
}

// Builds the dock from top to bottom: mode buttons, tone-mapping section, filter section with its
// type buttons, the eight panels, the chain group with stack buttons above its content and the
// panorama row below, then the page stack. The three lists and the chain group box must already
// exist, because they are reparented or read here.
void HDRPostProcessingDockWidget::BuildFrame()
{
    QVBoxLayout *main = ContentLayout();
    main->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // SetFixedSize makes the content widget take its layout's size hint, so showing or hiding
    // panels changes its size (see Resize).
    main->setSizeConstraint(QLayout::SetFixedSize);
    main->setSpacing(19);
    main->setContentsMargins(9, 11, 7, 11);

    // Two mode buttons that behave as a radio pair; nothing else reads them.
    auto *modeRow = new QHBoxLayout();
    const char *const modeTexts[2] = {"Finalisieren", "Experte"};
    for (int i = 0; i < 2; ++i) {
        m_apModeButtons[i] = new QPushButton(tr(modeTexts[i]), ContentWidget());
        m_apModeButtons[i]->setCheckable(true);
        m_apModeButtons[i]->setChecked(i == 0);
        m_apModeButtons[i]->hide();
        connect(m_apModeButtons[i], &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
        modeRow->addWidget(m_apModeButtons[i]);
    }
    main->addLayout(modeRow);

    m_pTonemappingSection = new HDRCollapsible(ContentWidget());
    m_pTonemappingSection->setMaximumWidth(290);
    m_pTonemappingSection->setStyleSheet("padding-top: 0px;");
    m_pTonemappingSection->setToolTip(wrapTooltip(tr("tooltip Tonemapping groupBox")));
    // Moves the already existing list into the section before it is added there.
    m_pTonemappingList->setParent(m_pTonemappingSection);
    m_pTonemappingList->setFixedWidth(256);
    m_pTonemappingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTonemappingList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTonemappingSection->AddWidget(m_pTonemappingList, true, true);
    m_pTonemappingSection->hide();
    main->addWidget(m_pTonemappingSection);

    m_pPostProcessSection = new HDRCollapsible(ContentWidget());
    m_pPostProcessSection->setMaximumWidth(290);
    m_pPostProcessSection->setStyleSheet("padding-top: 0px;");
    m_pPostProcessSection->setToolTip(wrapTooltip(tr("tooltip Post-Processing Filter groupBox")));
    m_pFilterList->setParent(m_pPostProcessSection);
    m_pFilterList->setFixedSize(256, 207);
    m_pFilterList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFilterList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPostProcessSection->AddWidget(m_pFilterList, true, true);
    connect(m_pPostProcessSection, &HDRCollapsible::collapse, this,
            &HDRPostProcessingDockWidget::removeFilterButtonMargins);
    BuildFilterButtons();
    main->addWidget(m_pPostProcessSection);

    // Each panel adds itself to the content layout, so this call order fixes their order in the
    // dock.
    BuildGreyScalePanel();
    BuildFilmTypPanel();
    BuildLightEffectPanel();
    BuildStructurePanel();
    BuildEmotionPanel();
    BuildOptimizerPanel();
    BuildStencilPanel();
    BuildWebAnimPanel();

    // The layout is cast to QVBoxLayout without a check, so the chain group box must carry a
    // vertical box layout.
    auto *chainLayout = static_cast<QVBoxLayout *>(m_pChainGroupBox->layout());
    BuildStackButtons(chainLayout);
    BuildPanoramaRow(chainLayout);
    main->addWidget(m_pChainGroupBox);

    // The negative spacing pulls the page stack 14 pixels closer to the chain group.
    main->addSpacing(-14);
    main->addWidget(m_pPageStack);

    // A click on an item of any of the three lists raises the dock, just as the buttons do through
    // ConnectToHighlight.
    if (auto *window = qobject_cast<HDRMainWindow *>(parentWidget()))
        for (QListWidget *list : {static_cast<QListWidget *>(m_pTonemappingList),
                                  static_cast<QListWidget *>(m_pFilterList), static_cast<QListWidget *>(m_pChainList)})
            connect(list, &QListWidget::itemClicked, window, &HDRMainWindow::highlightPostProcessingDockWidget);
}

void HDRPostProcessingDockWidget::BuildFilterButtons()
{
    struct SFilterButton
    {
        const char *icon;
        const char *tooltip;
        bool checkable;
    };
    // Types 1..6 and the panorama filter show their colour instead of an icon.
    const SFilterButton buttons[FILTER_BUTTONS] = {
        {"FilterListAllActive", "alle aktivieren", false}, {nullptr, "Kantenfilter", true},
        {nullptr, "Geometriefilter", true},                {nullptr, "Belichtungsfilter", true},
        {nullptr, "Farbfilter", true},                     {nullptr, "Glättungsfilter", true},
        {nullptr, "künstlerische Filter", true},           {nullptr, "360-Grad-Panorama-Filter", true},
        {"FilterListAllInActive", "alle deaktivieren", false}};
    m_pFilterButtonRow = new QHBoxLayout();
    for (int i = 0; i < FILTER_BUTTONS; ++i) {
        QPushButton *button = smallButton(m_pPostProcessSection, buttons[i].icon, tr(buttons[i].tooltip),
                                          buttons[i].checkable);
        if (!buttons[i].icon) {
            const QColor &c = s_PPOperatorColors[i];
            // For example, button 3 gets the red, green, blue and alpha of s_PPOperatorColors[3]
            // as an rgba background.
            button->setStyleSheet(QString::asprintf("QPushButton { background: rgba(%i,%i,%i,%i); }", c.red(),
                                                    c.green(), c.blue(), c.alpha()));
        }
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filterButtonClicked);
        ConnectToHighlight(button, &QAbstractButton::clicked);
        m_apFilterButtons[i] = button;
        m_pFilterButtonRow->addWidget(button);
    }
    m_pPostProcessSection->InsertLayout(m_pFilterButtonRow, true);

    // The filter list's menu entries click the buttons.
    HDRPostProcessListWidget *list = m_pFilterList;
    // Each list menu signal is wired to click() on a button, so a menu entry runs exactly what a
    // click runs, including filterButtonClicked and the highlight. The literal indexes 1 to 6 must
    // follow the order of the type buttons above.
    const std::pair<void (HDRPostProcessListWidget::*)(), int> links[FILTER_BUTTONS] = {
        {&HDRPostProcessListWidget::contextFilterAll, FILTER_ALL},
        {&HDRPostProcessListWidget::contextFilterEnhance, 1},
        {&HDRPostProcessListWidget::contextFilterGeometry, 2},
        {&HDRPostProcessListWidget::contextFilterExposure, 3},
        {&HDRPostProcessListWidget::contextFilterColorize, 4},
        {&HDRPostProcessListWidget::contextFilterSmooth, 5},
        {&HDRPostProcessListWidget::contextFilterArtistic, 6},
        {&HDRPostProcessListWidget::contextFilterPanorama, FILTER_PANORAMA},
        {&HDRPostProcessListWidget::contextFilterNone, FILTER_NONE}};
    for (const auto &link : links)
        connect(list, link.first, m_apFilterButtons[link.second], &QPushButton::click);
}

void HDRPostProcessingDockWidget::BuildStackButtons(QVBoxLayout *chainLayout)
{
    struct SStackButton
    {
        const char *icon;
        const char *tooltip;
        void (_QListWidget::*signal)();
    };
    // Each stack button also answers a chain-list menu signal through click(), so menu and button
    // both reach choosenFilterButtonClicked.
    const SStackButton buttons[STACK_BUTTONS] = {
        {"StacklistAllActive", "alle gewählten Filter aktivieren", &_QListWidget::contextFilterAllActivate},
        {"StacklistUptothis", "alle bis zum selektierten Filter einschalten", &_QListWidget::contextFilterAllToggle},
        {"StacklistOnlythis", "nur selektierten Filter einschalten", &_QListWidget::contextFilterAllSingle},
        {"StacklistAllInActive", "alle gewählten Filter deaktivieren", &_QListWidget::contextFilterAllDeactivate}};
    auto *row = new QHBoxLayout();
    row->setSpacing(3);
    for (int i = 0; i < STACK_BUTTONS; ++i) {
        QPushButton *button = smallButton(m_pChainGroupBox, buttons[i].icon, tr(buttons[i].tooltip), false);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::choosenFilterButtonClicked);
        ConnectToHighlight(button, &QAbstractButton::clicked);
        connect(m_pChainList, buttons[i].signal, button, &QPushButton::click);
        m_apStackButtons[i] = button;
        row->addWidget(button);
    }
    // Inserting at index 0 puts the row above whatever the chain layout already holds.
    chainLayout->insertLayout(0, row);
}

void HDRPostProcessingDockWidget::BuildPanoramaRow(QVBoxLayout *chainLayout)
{
    auto *row = new QHBoxLayout();
    m_pPanoramaModeCheckBox = new QCheckBox(tr("360 Grad Panorama mode"), m_pChainGroupBox);
    m_pPanoramaModeCheckBox->setToolTip(wrapTooltip(tr("tooltip 360 Grad Panorama mode")));
    m_pPanoramaModeCheckBox->hide();
    connect(m_pPanoramaModeCheckBox, &QCheckBox::clicked, this, &HDRPostProcessingDockWidget::panoramaModeClicked);
    m_pRadiusDisplayButton = smallButton(m_pChainGroupBox, "RadiusDisplay", tr("Tooltip Radiusanzeige ein/aus"), true);
    m_pRadiusDisplayButton->setChecked(false);
    connect(m_pRadiusDisplayButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::radiusDisplayClicked);
    row->addWidget(m_pPanoramaModeCheckBox);
    row->addWidget(m_pRadiusDisplayButton);
    chainLayout->addLayout(row);
}

// ---- Filters ---------------------------------------------------------------------------

bool HDRPostProcessingDockWidget::IsTypeFilterOn(int type) const
{
    // Types 1 to 7 read the checked state of the button at that index; any other type reports
    // false.
    if (type == 0)
        return true; // the tone-mapping list is not filtered
    return type > 0 && type < 8 && m_apFilterButtons[type] && m_apFilterButtons[type]->isChecked();
}

void HDRPostProcessingDockWidget::filterButtonClicked()
{
    const QObject *button = sender();
    // All and None set only type buttons 1 to 6; the panorama button keeps its state.
    if (button == m_apFilterButtons[FILTER_ALL] || button == m_apFilterButtons[FILTER_NONE]) {
        const bool on = button == m_apFilterButtons[FILTER_ALL];
        for (int t = 1; t <= 6; ++t)
            m_apFilterButtons[t]->setChecked(on);
    }
    updateFilterList();
}

void HDRPostProcessingDockWidget::updateFilterList()
{
    // Rebuilds the visibility of every item in the filter list, then refreshes the header counts.
    for (int i = 0; i < m_pFilterList->count(); ++i) {
        QListWidgetItem *item = m_pFilterList->item(i);
        const int k = FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt());
        // The item's colour is its type tag.
        const QColor colour = item->background().color();
        // An item is matched to its type only by comparing its background colour with the table.
        // An item whose colour matches none of types 1 to 6 keeps its hidden state, apart from the
        // panorama rule.
        for (int t = 1; t <= 6; ++t)
            if (colour == s_PPOperatorColors[t])
                item->setHidden(!m_apFilterButtons[t]->isChecked());
        // The panorama filter only hides. It runs after the type loop, so an item of an enabled
        // type without m_bPano still ends up hidden.
        if (m_apFilterButtons[FILTER_PANORAMA]->isChecked() && k < m_vecCatalogue.size() && !m_vecCatalogue[k].m_bPano)
            item->setHidden(true);
    }
    updateListHeader();
}

void HDRPostProcessingDockWidget::ResetAllFilterButtons()
{
    // click() emits clicked, so this goes through filterButtonClicked and turns type buttons 1 to
    // 6 on.
    m_apFilterButtons[FILTER_ALL]->click();
}

void HDRPostProcessingDockWidget::removeFilterButtonMargins()
{
    // Runs on every collapse of the filter section and zeroes the button row's spacing and
    // margins.
    m_pFilterButtonRow->setSpacing(0);
    m_pFilterButtonRow->setContentsMargins(0, 0, 0, 0);
}

bool HDRPostProcessingDockWidget::IsPostProcessSectionOpen() const
{
    return m_pPostProcessSection->IsOpened();
}

void HDRPostProcessingDockWidget::SetPostProcessSectionOpen(bool open)
{
    m_pPostProcessSection->Collapse(open);
}

// ---- Switches ----------------------------------------------------------------------------

void HDRPostProcessingDockWidget::panoramaModeClicked()
{
    // Stores the mode and reruns the HDR step of the exposure series when one exists. It then
    // marks the chain changed and announces it directly, without the painter check that
    // MarkChainChanged makes.
    MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
    if (g_pExposureSeries)
        g_pExposureSeries->HDR(false, true);
    if (m_pCurrentPostProcessing) {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bGlobalChange = true;
    }
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::radiusDisplayClicked()
{
    // Stores 1 for on and 0 for off, then marks the chain and announces it even when no chain is
    // current.
    MP_UI_SetRadiusDisplayMode(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    if (m_pCurrentPostProcessing) {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bGlobalChange = true;
    }
    emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::modeButtonClicked()
{
    // Radio behaviour by hand: a click on the already checked button toggles it off, and this sets
    // it on again.
    const bool first = sender() == m_apModeButtons[0];
    m_apModeButtons[0]->setChecked(first);
    m_apModeButtons[1]->setChecked(!first);
}

// ---- Stack buttons -----------------------------------------------------------------------

void HDRPostProcessingDockWidget::choosenFilterButtonClicked()
{
    const QObject *button = sender();
    // Finds which stack button sent the signal; a sender outside the array yields STACK_BUTTONS
    // and nothing happens.
    const int which = static_cast<int>(std::find(m_apStackButtons, m_apStackButtons + STACK_BUTTONS, button) -
                                       m_apStackButtons);
    if (which == STACK_BUTTONS)
        return;
    const int rows = m_pChainList->count();
    // Holds the last selected row; with no selection it stays 0, so "up to selected" then checks
    // row 0 alone.
    int lastSelected = 0;
    for (int r = 0; r < rows; ++r)
        if (m_pChainList->item(r)->isSelected())
            lastSelected = r;
    {
        // Blocks the list's signals while every row's check state is rewritten, so the per-row
        // changes emit nothing and the chain is updated once afterwards.
        const QSignalBlocker blocker(m_pChainList);
        for (int r = 0; r < rows; ++r) {
            QListWidgetItem *item = m_pChainList->item(r);
            // Take five rows with row 2 selected last: all-on checks rows 0 to 4, up-to-selected
            // checks rows 0 to 2, and only-selected checks just the selected rows. Any button that
            // matches none of the three constants unchecks every row.
            const bool on = which == STACK_ALL_ON || (which == STACK_UP_TO_SELECTED && r <= lastSelected) ||
                            (which == STACK_ONLY_SELECTED && item->isSelected());
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    RememberCheckStates();
    if (m_pCurrentPostProcessing)
        for (int r = 0; r < rows && r < m_pCurrentPostProcessing->m_vecOperators.size(); ++r)
            m_pCurrentPostProcessing->m_vecOperators[r].m_bActive = m_aCheckStates[r];
    ChainChanged();
    updateListHeader();
}

// ---- Help text, size, painting ---------------------------------------------------------

void HDRPostProcessingDockWidget::GetInfoText(QString &text)
{
    // The text is kept in m_sInfoText as well as returned through text.
    m_sInfoText = tr("HDRPostProcessingDockWidget varnelo VERSION_NORMAL") +
                  tr("HDRPostProcessingDockWidget RealtimeAnimMode") + "</br>";
    text = m_sInfoText;
}

void HDRPostProcessingDockWidget::Resize()
{
    // With the fixed-size constraint from BuildFrame, this resizes the content to its size hint
    // after panels are shown or hidden.
    ContentWidget()->adjustSize();
}

// Re-applies the stored header strings to both sections and the structure panel's separator
// styles.
void HDRPostProcessingDockWidget::SetDynamicStyleSheets()
{
    // The section captions follow the colour scheme through their own style
    // sheets; the list headers carry the counts.
    m_pTonemappingSection->SetHeader(m_sTonemappingHeader);
    m_pPostProcessSection->SetHeader(m_sFilterHeader);
    SetStructureSeparatorStyles();
}

void HDRPostProcessingDockWidget::paintEvent(QPaintEvent *event)
{
    // Only delegates to the base class.
    HDRDockWidget::paintEvent(event);
}

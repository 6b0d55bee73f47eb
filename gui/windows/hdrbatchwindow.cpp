// The batch window's form, its two modes, showing, closing and ending, the
// series list and the commands of the form and of the series' context menus.
#include "gui/windows/hdrbatchwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/base/mainwindowhost.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/windows/hdrbatchexposurewidget.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The preset index is written by presetSelected under m_Mutex.
unsigned int HDRBatchWindow::s_uiCurrentPPPresetIdx = 0;
// Created by the constructor and reset to null by the destructor of the window that parents it.
QLabel *HDRBatchWindow::s_pPreviewLabel = nullptr;
HDRExposureLabel *HDRBatchWindow::s_pCurrentExposureLabel = nullptr;
bool HDRBatchWindow::s_bContextMenuOpen = false;
// The cut series and its cut label are set and cleared together; a null series means nothing is
// cut.
HDRBatchExposureWidget *HDRBatchWindow::s_pCurrentlyCutBatchExposure = nullptr;
HDRExposureLabel *HDRBatchWindow::s_pCurrentlyCutExposureLabel = nullptr;

// A replaceable function rather than a fixed call; ListHeight treats an empty function and a
// result of 0 (no main window host) alike, as width 0, which gives the mode's minimum list height.
std::function<int()> HDRBatchWindow::s_MainWindowWidth = [] {
    return g_pMainWindowHost ? g_pMainWindowHost->MainWindowGeometry().width() : 0;
};
// 0 when there is no primary screen, which ListHeight reads as no screen limit.
std::function<int()> HDRBatchWindow::s_ScreenHeight = [] {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
};
// Empty by default, and ScreenArea then falls back to the window's own screen.
std::function<QRect()> HDRBatchWindow::s_ScreenArea;

namespace {

constexpr int COLUMN_SPACING = 8;
constexpr int GROUP_SPACING = 10;
constexpr int PRESET_ROW_SPACING = 18;
constexpr int BUTTON_ROW_SPACING = 12;
// The list's height before the first opening sets it from the main window.
constexpr int WIDE_SCREEN = 899;
constexpr int WIDE_SCREEN_LIST_HEIGHT = 405;
// The match combo gets item 0 (automatic), item 1 (single pictures) and groupings 2 to 9, so ten
// items whose data equals their index; for example, item 4 carries 4.
constexpr int GROUPING_COUNT = 10;
// The open-as-project command closes the window from the event loop after this many milliseconds
// rather than inside the context menu's signal.
constexpr int OPEN_AS_PROJECT_DELAY_MS = 5;
// Narrower, the column of files left out would show only a few letters.
constexpr int LEFT_OUT_MIN_WIDTH = 120;

// The caption is only marked for translation here; BuildOutputGroup passes it through tr() when
// filling the combo, and the extension becomes the item's data.
struct STargetFormat
{
    const char *m_pszCaption;
    const char *m_pszExtension;
};

// The array order is the combo's index order, so DEFAULT_TARGET_FORMAT indexes into it; index 2,
// for example, carries ".tiff".
const STargetFormat TARGET_FORMATS[] = {{QT_TRANSLATE_NOOP("HDRBatchWindow", "TIF 8-Bit (*.tif)"), ".tif"},
                                        {QT_TRANSLATE_NOOP("HDRBatchWindow", "Jpeg 8-Bit (*.jpg)"), ".jpg"},
                                        {QT_TRANSLATE_NOOP("HDRBatchWindow", "TIFF 16-Bit (*.tiff)"), ".tiff"},
                                        {QT_TRANSLATE_NOOP("HDRBatchWindow", "PNG 16-Bit (*.png)"), ".png"},
                                        {QT_TRANSLATE_NOOP("HDRBatchWindow", "Jpeg 16-Bit (*.jp2)"), ".jp2"}};

// A row of a group: a caption label of the caption width, then the controls.
QHBoxLayout *CaptionRow(QWidget *parent, const QString &caption, QLabel **label = nullptr)
{
    // The caption label can be handed back through label so that the caller can hide it along with
    // the row's controls, as the match mode and resort rows do.
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft);
    auto *captionLabel = new QLabel(caption, parent);
    captionLabel->setFixedWidth(HDRBatchWindow::CAPTION_WIDTH);
    row->addWidget(captionLabel);
    if (label)
        *label = captionLabel;
    return row;
}

QPushButton *PathButton(QWidget *parent, const QString &toolTip)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedSize(HDRBatchWindow::PATH_BUTTON_WIDTH, HDRBatchWindow::PATH_BUTTON_HEIGHT);
    button->setToolTip(HDRToolTipText(toolTip));
    return button;
}

QPushButton *RowButton(QWidget *parent, const QString &text, const QString &toolTip)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(HDRBatchWindow::BUTTON_WIDTH, HDRBatchWindow::BUTTON_HEIGHT);
    button->setToolTip(HDRToolTipText(toolTip));
    return button;
}

} // namespace

// ---- The form -------------------------------------------------------------------------------

HDRBatchWindow::HDRBatchWindow(QWidget *parent, HDROperatorDockWidget *operators, HDRPresetsDockWidget *presets)
    : HDRInfoDialog(parent)
    , m_pOperatorDock(operators)
    , m_pPresetsDock(presets)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("batch")));
    setWindowTitle(tr("Stapelverarbeitung"));
    setMouseTracking(true);

    // Groups, list, status, progress and buttons are stacked in one column inside MainLayout; the
    // info area is built beside it further down.
    auto *column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    column->setSpacing(COLUMN_SPACING);
    MainLayout()->addLayout(column);

    auto *groups = new QHBoxLayout;
    BuildSourceGroup(groups);
    BuildOutputGroup(groups);
    column->addLayout(groups);
    column->addSpacing(GROUP_SPACING);
    BuildProcessingGroup(column);
    column->addSpacing(GROUP_SPACING);
    BuildImagesGroup(column);
    column->addSpacing(COLUMN_SPACING);
    m_pStatusLabel = new QLabel(this);
    column->addWidget(m_pStatusLabel);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setEnabled(false);
    column->addWidget(m_pProgressBar);
    BuildButtonRow(column);

    // Connected only when the RAW development window already exists at construction.
    if (g_pRAWDevelopment)
        connect(g_pRAWDevelopment, &HDRRAWDevelopmentWindow::closed, this, &HDRBatchWindow::rawDevelopmentClosed);
    // Typing marks the source field as modified, and pathChanged then restarts this timer instead
    // of scanning. Only a pause of TYPED_PATH_DELAY_MS fires the timeout, which clears the
    // modified flag first; otherwise the call to pathChanged would just restart the timer again.
    m_TypedPathTimer.setSingleShot(true);
    m_TypedPathTimer.setInterval(TYPED_PATH_DELAY_MS);
    connect(&m_TypedPathTimer, &QTimer::timeout, this, [this] {
        m_pSourcePathEdit->setModified(false);
        pathChanged(m_pSourcePathEdit->text());
    });

    // The preview label starts empty at 1×1 pixels, the size clearPreviewLabel returns it to. It
    // is static so that code without a window pointer can reach it.
    s_pPreviewLabel = new QLabel(this);
    s_pPreviewLabel->setFixedSize(1, 1);
    s_pPreviewLabel->show();
    // CreateInfoArea must run before InfoLayout is used.
    CreateInfoArea();
    InfoLayout()->addWidget(s_pPreviewLabel);
    // A folder can leave out hundreds of files: the lines scroll within the
    // window's height rather than stretch the window past the screen.
    m_pLeftOutArea = new QScrollArea(this);
    m_pLeftOutArea->setFrameShape(QFrame::NoFrame);
    // A name wider than the column scrolls sideways rather than being cut off.
    m_pLeftOutArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pLeftOutArea->setWidgetResizable(true);
    m_pLeftOutArea->setFixedWidth(INFO_BROWSER_WIDTH);
    m_pLeftOutLabel = new QLabel(m_pLeftOutArea);
    m_pLeftOutLabel->setTextFormat(Qt::PlainText);
    m_pLeftOutLabel->setWordWrap(true);
    m_pLeftOutLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLeftOutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pLeftOutArea->setWidget(m_pLeftOutLabel);
    // Both stay hidden until there are left-out files to list. The stretch factor 1 gives the
    // scroll area the info column's spare height.
    m_pLeftOutLabel->hide();
    m_pLeftOutArea->hide();
    InfoLayout()->addWidget(m_pLeftOutArea, 1);
}

HDRBatchWindow::~HDRBatchWindow()
{
    // The main window's end deletes the window without ending it first.
    StopThreads();
    // Only this window's own child label is forgotten; a label parented by another window stays
    // registered.
    if (s_pPreviewLabel && s_pPreviewLabel->parent() == this)
        s_pPreviewLabel = nullptr;
    // These pointers name children that are being deleted with the window, so they are cleared to
    // avoid stale pointers.
    s_pCurrentExposureLabel = nullptr;
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
}

void HDRBatchWindow::BuildSourceGroup(QLayout *row)
{
    auto *group = new QGroupBox(tr("Quelldaten"), this);
    auto *layout = new QVBoxLayout(group);

    QHBoxLayout *source = CaptionRow(group, tr("Quellordner:"));
    m_pSourcePathEdit = new QLineEdit(group);
    m_pSourcePathEdit->setFixedWidth(FIELD_WIDTH);
    source->addWidget(m_pSourcePathEdit);
    // Both path fields feed pathChanged, but it only reads the source field, so a target edit
    // mainly serves as a re-check.
    connect(m_pSourcePathEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    m_pSourceButton = PathButton(group, tr("Tooltip Quellpfad auswählen"));
    source->addWidget(m_pSourceButton);
    connect(m_pSourceButton, &QPushButton::clicked, this, &HDRBatchWindow::selectSource);
    layout->addLayout(source);

    // The caption pointer is taken so that the row's caption can be hidden together with the combo
    // below; the hidden combo still triggers ReloadSequence through matchModeSelected when its
    // index changes.
    QHBoxLayout *grouping = CaptionRow(group, tr("Zuordnung:"), &m_pMatchModeCaption);
    m_pMatchModeCombo = new QComboBox(group);
    m_pMatchModeCombo->setFixedWidth(FIELD_WIDTH);
    m_pMatchModeCombo->setToolTip(HDRToolTipText(tr("Zuordnungsverfahren wählen")));
    m_pMatchModeCombo->addItem(tr("Automatische Zuordnung"), 0);
    m_pMatchModeCombo->addItem(tr("Einzelbilder"), 1);
    for (int n = 2; n < GROUPING_COUNT; ++n)
        m_pMatchModeCombo->addItem(tr("%1-Bilder Gruppierung").arg(n), n);
    grouping->addWidget(m_pMatchModeCombo);
    connect(m_pMatchModeCombo, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::matchModeSelected);
    layout->addLayout(grouping);
    m_pMatchModeCaption->hide();
    m_pMatchModeCombo->hide();

    QHBoxLayout *recursive = CaptionRow(group, QStringLiteral(" "));
    m_pRecursiveCheck = new QCheckBox(tr("Unterverzeichnisse einbeziehen"), group);
    m_pRecursiveCheck->setToolTip(HDRToolTipText(tr("Checkbox rekursiv")));
    // Unchecked at construction, but defaultClicked checks it on every showing.
    m_pRecursiveCheck->setChecked(false);
    recursive->addWidget(m_pRecursiveCheck);
    connect(m_pRecursiveCheck, &QCheckBox::clicked, this, &HDRBatchWindow::recursiveClicked);
    layout->addLayout(recursive);
    row->addWidget(group);
}

void HDRBatchWindow::BuildOutputGroup(QLayout *row)
{
    m_pOutputGroup = new QGroupBox(tr("Ausgabedaten"), this);
    auto *layout = new QVBoxLayout(m_pOutputGroup);

    QHBoxLayout *target = CaptionRow(m_pOutputGroup, tr("Zielordner:"));
    m_pTargetPathEdit = new QLineEdit(m_pOutputGroup);
    m_pTargetPathEdit->setFixedWidth(FIELD_WIDTH);
    target->addWidget(m_pTargetPathEdit);
    connect(m_pTargetPathEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    m_pTargetButton = PathButton(m_pOutputGroup, tr("Tooltip Ausgabepfad auswählen"));
    target->addWidget(m_pTargetButton);
    connect(m_pTargetButton, &QPushButton::clicked, this, &HDRBatchWindow::selectTarget);
    layout->addLayout(target);

    QHBoxLayout *format = CaptionRow(m_pOutputGroup, tr("Zielformat:"));
    m_pTargetFormatCombo = new QComboBox(m_pOutputGroup);
    m_pTargetFormatCombo->setFixedWidth(FIELD_WIDTH);
    m_pTargetFormatCombo->setToolTip(HDRToolTipText(tr("Speicherformat wählen")));
    for (const STargetFormat &entry : TARGET_FORMATS)
        m_pTargetFormatCombo->addItem(tr(entry.m_pszCaption), QString::fromLatin1(entry.m_pszExtension));
    format->addWidget(m_pTargetFormatCombo);
    layout->addLayout(format);

    // Filled in by CaptionRow; the caption is hidden at the end of the function together with the
    // checkbox.
    QLabel *resortCaption = nullptr;
    QHBoxLayout *resort = CaptionRow(m_pOutputGroup, QStringLiteral(" "), &resortCaption);
    m_pResortCheck = new QCheckBox(tr("Dateien auf Festplatte umsortieren"), m_pOutputGroup);
    m_pResortCheck->setToolTip(HDRToolTipText(tr("tooltip Dateien auf Festplatte umsortieren")));
    m_pResortCheck->setChecked(false);
    resort->addWidget(m_pResortCheck);
    connect(m_pResortCheck, &QCheckBox::clicked, this, &HDRBatchWindow::resortOnlyClicked);
    layout->addLayout(resort);
    resortCaption->hide();
    m_pResortCheck->hide();
    row->addWidget(m_pOutputGroup);
}

void HDRBatchWindow::BuildProcessingGroup(QLayout *column)
{
    m_pProcessingGroup = new QGroupBox(tr("Verarbeitung"), this);
    auto *layout = new QVBoxLayout(m_pProcessingGroup);

    auto *first = new QHBoxLayout;
    first->setAlignment(Qt::AlignLeft);
    m_pHDRPresetCombo = new QComboBox(m_pProcessingGroup);
    m_pHDRPresetCombo->setFixedWidth(FIELD_WIDTH);
    m_pHDRPresetCombo->setToolTip(HDRToolTipText(tr("Batch HDR Preset")));
    m_pHDRPresetCombo->setMaxVisibleItems(PRESET_VISIBLE_ITEMS);
    // The HDR preset names are copied once, here; entries added to the operator dock later do not
    // appear in this combo.
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetComboBox)
        for (int i = 0; i < m_pOperatorDock->m_pPresetComboBox->count(); ++i)
            m_pHDRPresetCombo->addItem(m_pOperatorDock->m_pPresetComboBox->itemText(i));
    first->addWidget(m_pHDRPresetCombo);
    connect(m_pHDRPresetCombo, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::operatorSelected);
    m_pPanoramaCheck = new QCheckBox(tr("360 Grad Panorama mode"), m_pProcessingGroup);
    m_pPanoramaCheck->setToolTip(HDRToolTipText(tr("tooltip 360 Grad Panorama mode")));
    first->addWidget(m_pPanoramaCheck);
    connect(m_pPanoramaCheck, &QCheckBox::clicked, this, &HDRBatchWindow::panoramaModeClicked);
    m_pHDRPresetCombo->hide();
    m_pPanoramaCheck->hide();
    first->addSpacing(PRESET_ROW_SPACING);
    auto *presetCaption = new QLabel(tr("PP Voreinstellung Varnelo/Brasko:"), m_pProcessingGroup);
    // At least the captions' width, and wide enough for the German text.
    presetCaption->setMinimumWidth(CAPTION_WIDTH);
    presetCaption->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    first->addWidget(presetCaption);
    // Stays empty until showEvent fills it from the preset tiles each time the window is shown.
    m_pPresetCombo = new QComboBox(m_pProcessingGroup);
    m_pPresetCombo->setFixedWidth(FIELD_WIDTH);
    m_pPresetCombo->setToolTip(HDRToolTipText(tr("Batch PostProcessing Preset")));
    m_pPresetCombo->setMaxVisibleItems(PRESET_VISIBLE_ITEMS);
    first->addWidget(m_pPresetCombo);
    connect(m_pPresetCombo, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::presetSelected);
    layout->addLayout(first);

    auto *second = new QHBoxLayout;
    m_pOptimizerCheck = new QCheckBox(tr("automatische Bildoptimierung"), m_pProcessingGroup);
    m_pOptimizerCheck->setToolTip(HDRToolTipText(tr("tooltip automatische Bildoptimierung")));
    m_pOptimizerCheck->setChecked(false);
    second->addWidget(m_pOptimizerCheck);
    connect(m_pOptimizerCheck, &QCheckBox::clicked, this, &HDRBatchWindow::optimizerModeClicked);
    m_pOptimizerCheck->hide();
    layout->addLayout(second);
    layout->addSpacing(COLUMN_SPACING);
    column->addWidget(m_pProcessingGroup);
}

void HDRBatchWindow::BuildImagesGroup(QLayout *column)
{
    m_sImagesTitle = tr("Bilder");
    m_pImagesGroup = new QGroupBox(m_sImagesTitle, this);
    m_pImagesGroup->setToolTip(HDRToolTipText(tr("Batch Einzelbildbereich")));
    auto *layout = new QVBoxLayout(m_pImagesGroup);
    m_pScrollArea = new QScrollArea(m_pImagesGroup);
    m_pScrollArea->setAlignment(Qt::AlignTop);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setMinimumWidth(LIST_MIN_WIDTH);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The list gets WIDE_SCREEN_LIST_HEIGHT only when the primary screen is wider than WIDE_SCREEN
    // pixels; otherwise, or without a screen, it gets BATCH_LIST_MIN_HEIGHT. setWindowMode later
    // replaces this height with ListHeight.
    const bool wide = screen && screen->geometry().width() > WIDE_SCREEN;
    m_pScrollArea->setFixedHeight(wide ? WIDE_SCREEN_LIST_HEIGHT : BATCH_LIST_MIN_HEIGHT);

    m_pSeriesContainer = new QWidget;
    m_pSeriesContainer->setContentsMargins(-6, 5, 11, 5);
    m_pSeriesLayout = new QVBoxLayout(m_pSeriesContainer);
    m_pSeriesLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // With SetFixedSize the container takes exactly its content's size, so the scroll area scrolls
    // it rather than squeezing the rows.
    m_pSeriesLayout->setSizeConstraint(QLayout::SetFixedSize);
    // The series added last stands at the top.
    m_pSeriesLayout->setDirection(QBoxLayout::BottomToTop);
    m_pScrollArea->setWidget(m_pSeriesContainer);
    layout->addWidget(m_pScrollArea);
    column->addWidget(m_pImagesGroup);
}

void HDRBatchWindow::BuildButtonRow(QLayout *column)
{
    auto *row = new QHBoxLayout;
    m_pDefaultButton = new QPushButton(QIcon::fromTheme(QStringLiteral("SetDefault")), QString(), this);
    m_pDefaultButton->setFixedSize(BUTTON_HEIGHT, BUTTON_HEIGHT);
    m_pDefaultButton->setToolTip(HDRToolTipText(tr("Stapelverarbeitung auf Standardwerte zurücksetzen")));
    row->addWidget(m_pDefaultButton);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::defaultClicked);
    m_pCancelButton = RowButton(this, tr("Abbrechen"), tr("Stapelverarbeitung Abbrechen"));
    row->addWidget(m_pCancelButton);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    row->addSpacing(BUTTON_ROW_SPACING);
    // The start button's text is set by defaultClicked.
    m_pStartButton = RowButton(this, QString(), tr("Stapelverarbeitung starten"));
    row->addWidget(m_pStartButton);
    connect(m_pStartButton, &QPushButton::clicked, this, &HDRBatchWindow::startClicked);
    m_pCloseBrowserButton = RowButton(this, tr("Batchbutton Beenden"), tr("Browser beenden"));
    row->addWidget(m_pCloseBrowserButton);
    // The browser mode's close button shares the cancel slot, which simply closes the window.
    connect(m_pCloseBrowserButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    m_pCloseBrowserButton->hide();
    column->addItem(row);
}

// ---- Modes, showing, closing, ending --------------------------------------------------------

int HDRBatchWindow::ListHeight() const
{
    // The list height follows the main window's width minus the mode's margin, but never falls
    // below the mode's minimum.
    const int width = s_MainWindowWidth ? s_MainWindowWidth() : 0;
    const bool batch = m_iWindowMode == 0;
    const int minimum = batch ? BATCH_LIST_MIN_HEIGHT : BROWSER_LIST_MIN_HEIGHT;
    int height = std::max(width - (batch ? BATCH_LIST_MARGIN : BROWSER_LIST_MARGIN), minimum);
    // A wide main window would push the buttons off the screen.
    const int screen = s_ScreenHeight ? s_ScreenHeight() : 0;
    if (screen > 0) {
        // rest is the window's height without the list: the size hint, minus the list's maximum
        // (its fixed height), plus the title bar allowance. For example, with a screen of 1000 and
        // a rest of 600, the list gets at most 400, or the minimum if that is larger, even if the
        // window then overflows the screen.
        const int rest = sizeHint().height() - m_pScrollArea->maximumHeight() + TITLE_BAR_ALLOWANCE;
        height = std::max(std::min(height, screen - rest), minimum);
    }
    return height;
}

QRect HDRBatchWindow::ScreenArea() const
{
    // The replaceable s_ScreenArea takes precedence; without it and without a screen, the result
    // is an empty QRect, on which FitLeftOutColumn stops.
    if (s_ScreenArea)
        return s_ScreenArea();
    const QScreen *own = screen();
    return own ? own->availableGeometry() : QRect();
}

void HDRBatchWindow::FitLeftOutColumn()
{
    // Reset to the full width first, so that a column narrowed on a small screen grows back once
    // there is room.
    m_pLeftOutArea->setFixedWidth(INFO_BROWSER_WIDTH);
    const QRect area = ScreenArea();
    if (!isVisible() || area.isEmpty())
        return;
    // The column widens the window to the right of where it opened; on a
    // screen too narrow for that it gives up what the window lacks.
    layout()->activate();
    // Layouts are activated so that frameGeometry includes the column's current width. For
    // example, a frame 1500 wide on a 1400-wide area gives an excess of 100 and a column of
    // INFO_BROWSER_WIDTH minus 100, but never narrower than LEFT_OUT_MIN_WIDTH.
    const int excess = frameGeometry().width() - area.width();
    if (excess > 0) {
        m_pLeftOutArea->setFixedWidth(std::max(INFO_BROWSER_WIDTH - excess, LEFT_OUT_MIN_WIDTH));
        layout()->activate();
    }
    KeepWithin(area);
}

void HDRBatchWindow::KeepWithin(const QRect &area)
{
    // Right before left and bottom before top, so that for an oversized frame the left and top
    // clamps win. Example: area 0–1919, frame left 100 and right 2299; moveRight puts left at
    // -280, then moveLeft brings it to 0.
    QRect frame = frameGeometry();
    // A window wider or taller than the screen keeps its left and top edges
    // on it: the title bar, the form's start and the buttons stand there.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveTop(std::max(frame.top(), area.top()));
    // move is called only when the position actually changed.
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}

void HDRBatchWindow::setWindowMode(int mode)
{
    // Mode 0 is the batch form; any other value is the browser, which hides the processing,
    // output, status and run controls and shows the close button instead.
    m_iWindowMode = mode;
    const bool batch = mode == 0;
    setWindowTitle(batch ? tr("Stapelverarbeitung") : tr("Bilddaten-Browser"));
    m_pSourcePathEdit->setFixedWidth(batch ? FIELD_WIDTH : BROWSER_SOURCE_WIDTH);
    for (QWidget *widget : {static_cast<QWidget *>(m_pProcessingGroup), static_cast<QWidget *>(m_pOutputGroup),
                            static_cast<QWidget *>(m_pStatusLabel), static_cast<QWidget *>(m_pDefaultButton),
                            static_cast<QWidget *>(m_pCancelButton), static_cast<QWidget *>(m_pStartButton)})
        widget->setVisible(batch);
    m_pCloseBrowserButton->setVisible(!batch);
    // The window's height without the list is measured with the mode's controls.
    for (QLayout *layout : findChildren<QLayout *>())
        layout->invalidate();
    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->updateGeometry();
    // ListHeight runs after the invalidation so that sizeHint reflects only the controls that
    // remain visible.
    m_pScrollArea->setFixedHeight(ListHeight());
    m_pSeriesLayout->setSpacing(batch ? BATCH_LIST_SPACING : BROWSER_LIST_SPACING);
}

void HDRBatchWindow::showEvent(QShowEvent *event)
{
    // Each engine and dock setting is saved before the batch value is forced. m_bSettingsSaved is
    // set only at the end, which arms RestoreSavedSettings to put them back exactly once.
    MP_UI_SetIsBatchMode(1);
    if (g_pHDRPostProcessingDockWidget) {
        m_iSavedStructureType = g_pHDRPostProcessingDockWidget->getStructureType();
        g_pHDRPostProcessingDockWidget->setStructureType(0);
    }
    m_iSavedKernelOutput = MP_UI_GetShowExexcuteKernelOutput();
    MP_UI_SetShowExexcuteKernelOutput(0);
    m_iSavedTonemappingMultipleMode = MP_UI_GetTonemappingMultipleMode();
    MP_UI_SetTonemappingMultipleMode(0);
    if (g_pHDRPostProcessingDockWidget) {
        g_pHDRPostProcessingDockWidget->RememberOptimizerForBatchProcessing();
        // The current optimizer buttons are remembered before the batch check's state is applied
        // to them.
        if (m_pOptimizerCheck->isChecked())
            g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsActive();
        else
            g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsInActive();
    }
    const CStyleSheetEngine &styles = CStyleSheetEngine::Global();
    // The #STYLE_ codes are replaced with the active style's colours before the sheets are
    // applied.
    setStyleSheet(styles.ReplaceStyleSheetCodes(QStringLiteral(".QScrollArea { background-color: #STYLE_BACKGROUND; }")));
    s_pPreviewLabel->setStyleSheet(styles.ReplaceStyleSheetCodes(
        QStringLiteral(".QLabel { border: 2px outset; border-color: #STYLE_MAINCOLOR-2; border-radius: 0px; }")));
    if (g_pInfoDockWidget) {
        // The info dock's text is kept as its saved text; done restores it from there.
        g_pInfoDockWidget->SetSavedText(g_pInfoDockWidget->CurrentText());
        g_pInfoDockWidget->UpdateText(m_iWindowMode == 0 ? tr("HDRBatchWindow Infotext varnelo")
                                                         : tr("HDRBatchWindowBrowser Infotext varnelo"));
    }

    // Refilled on every showing from the presets dock's tiles, in tile order, so index n
    // corresponds to tile n.
    m_pPresetCombo->clear();
    if (m_pPresetsDock)
        for (const HDRPresetGroupBox *tile : std::as_const(m_pPresetsDock->m_vecPresetGroupBoxes))
            m_pPresetCombo->addItem(tile->title());
    // Resets the form and empties the source field before a start folder is put in.
    defaultClicked();

    QString startFolder;
    // Precedence for the start folder: a dropped folder, then in browser mode the configured
    // series path, then the last dialog path. In batch mode only a dropped folder fills the field.
    if (m_iWindowMode != 0) {
        // The browser starts where the file dialogs were last, unless a
        // folder for exposure series is configured.
        if (g_pHDRMainWindow)
            startFolder = g_pHDRMainWindow->pathfromFolderSettings(QStringLiteral("lastDialogPath"));
        if (g_pOptionsWindow) {
            const QString configured = g_pOptionsWindow->GetPath(HDROptionsWindow::PATH_SERIES);
            if (!configured.isEmpty())
                startFolder = configured;
        }
    }
    // A dropped folder is used for one showing only.
    if (!m_sDragDropFolder.isEmpty()) {
        startFolder = m_sDragDropFolder;
        m_sDragDropFolder.clear();
    }
    if (!startFolder.isEmpty())
        m_pSourcePathEdit->setText(startFolder);
    // Open requests left from an earlier showing are dropped.
    m_vOpenExposures.clear();
    m_slFilesToOpen.clear();

    // The panorama mode is saved and switched off for the duration of the batch showing.
    m_iSavedPanoramaMode = MP_UI_GetPanoramaMode();
    m_pPanoramaCheck->setChecked(false);
    MP_UI_SetPanoramaMode(0);
    m_bSettingsSaved = true;
    HDRInfoDialog::showEvent(event);
}

void HDRBatchWindow::RestoreSavedSettings()
{
    // Guarded so that closeEvent followed by done, or done without a prior showing, restores
    // nothing twice.
    if (!m_bSettingsSaved)
        return;
    m_bSettingsSaved = false;
    MP_UI_SetShowExexcuteKernelOutput(m_iSavedKernelOutput);
    MP_UI_SetPanoramaMode(m_iSavedPanoramaMode);
    if (g_pHDRPostProcessingDockWidget)
        g_pHDRPostProcessingDockWidget->setStructureType(m_iSavedStructureType);
    MP_UI_SetTonemappingMultipleMode(m_iSavedTonemappingMultipleMode);
    if (g_pHDRPostProcessingDockWidget)
        g_pHDRPostProcessingDockWidget->RecoverOptimizerForBatchProcessing();
    // Batch mode is cleared last, after every saved value has been put back.
    MP_UI_SetIsBatchMode(0);
}

void HDRBatchWindow::closeEvent(QCloseEvent *event)
{
    RestoreSavedSettings();
    HDRInfoDialog::closeEvent(event);
}

void HDRBatchWindow::done(int result)
{
    // Escape ends the dialog without a close event; the settings come back all the same.
    RestoreSavedSettings();
    // Close, Escape and the open-as-project command all end here; emptying
    // the source field stops the threads only when it held a folder.
    StopThreads();
    // Puts back the text saved in showEvent.
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(g_pInfoDockWidget->SavedText());
    // Emptying the source field runs pathChanged, which clears the list.
    defaultClicked();
    // A run's end kept them; the next showing starts without them.
    ClearLeftOutFiles();
    // The animation count is reset to 0 on every ending.
    MP_UI_SetAnimCount(0);
    HDRInfoDialog::done(result);
}

QVector<SExposure> HDRBatchWindow::TakeSeriesToOpen()
{
    // Swapping leaves the member empty, so each request is handed out only once.
    QVector<SExposure> records;
    records.swap(m_vOpenExposures);
    return records;
}

QList<QString> HDRBatchWindow::TakeFilesToOpen()
{
    QList<QString> files;
    files.swap(m_slFilesToOpen);
    return files;
}

void HDRBatchWindow::prepare()
{
    // The info dock's saved text is captured before the RAW development window appears;
    // rawDevelopmentClosed writes it back.
    if (g_pInfoDockWidget)
        m_sSavedInfoText = g_pInfoDockWidget->SavedText();
    if (g_pRAWDevelopment)
        g_pRAWDevelopment->show();
}

void HDRBatchWindow::rawDevelopmentClosed()
{
    // Ignored while the batch window is hidden.
    if (!isVisible())
        return;
    if (g_pInfoDockWidget) {
        g_pInfoDockWidget->SetSavedText(m_sSavedInfoText);
        g_pInfoDockWidget->hide();
    }
    QAction *showInfo = g_pMainWindowHost ? g_pMainWindowHost->ShowInfoAction() : nullptr;
    // Only acts when the main window's show-info action and this window's info button disagree;
    // the button and browser are then made to follow the action, and the window is resized.
    if (!showInfo || !InfoButton() || InfoButton()->isChecked() == showInfo->isChecked())
        return;
    InfoButton()->setChecked(showInfo->isChecked());
    InfoBrowser()->setVisible(showInfo->isChecked());
    Resize(false);
}

// ---- The series list ---------------------------------------------------------------------

HDRBatchExposureWidget *HDRBatchWindow::addBatchExposureSeries(CExposureBatch *picture)
{
    // The new widget's index is its position in m_aSeriesWidgets. Removed slots stay as null
    // entries, so an index is never reused until clearBatchExposures empties the list.
    auto *widget = new HDRBatchExposureWidget(m_iWindowMode);
    m_pSeriesLayout->addWidget(widget);
    m_aSeriesWidgets.append(widget);
    appendToBatchExposureSeries(static_cast<int>(m_aSeriesWidgets.size()) - 1, picture);
    m_pSeriesContainer->adjustSize();
    // Shown at once, so that the count is right however fast series follow.
    widget->show();
    // The title counts visible series, so hidden ones are left out.
    UpdateImagesTitle(getNumVisibleBatchExposures());
    connect(widget, &HDRBatchExposureWidget::openSeriesAsProject, this,
            &HDRBatchWindow::contextMenuOpenSeriesAsProject);
    connect(widget, &HDRBatchExposureWidget::removeSeries, this, &HDRBatchWindow::contextMenuRemoveSeries);
    connect(widget, &HDRBatchExposureWidget::createNewSeries, this, &HDRBatchWindow::contextCreateNewSeries);
    connect(widget, &HDRBatchExposureWidget::cutExposure, this, &HDRBatchWindow::contextMenuCutExposure);
    connect(widget, &HDRBatchExposureWidget::pasteExposure, this, &HDRBatchWindow::contextMenuPasteExposure);
    connect(widget, &HDRBatchExposureWidget::removeExposure, this, &HDRBatchWindow::contextMenuRemoveExposure);
    clearPreviewLabel();
    return widget;
}

bool HDRBatchWindow::appendToBatchExposureSeries(int index, CExposureBatch *picture)
{
    // Rejects negative and past-the-end indices as well as removed (null) slots; otherwise it
    // passes on the widget's own result, which is false, for example, when the series is full.
    if (index < 0 || index >= m_aSeriesWidgets.size() || !m_aSeriesWidgets[index])
        return false;
    return m_aSeriesWidgets[index]->AddExposureBatch(picture);
}

void HDRBatchWindow::clearBatchExposures()
{
    // A fresh list also drops any earlier cancel request.
    m_bCancelRequested = false;
    // Deleted from the back to the front, skipping null slots left by removeBatchExposure.
    for (qsizetype i = m_aSeriesWidgets.size() - 1; i >= 0; --i) {
        if (HDRBatchExposureWidget *widget = m_aSeriesWidgets[i]) {
            m_pSeriesLayout->removeWidget(widget);
            delete widget;
        }
    }
    // Indices start again at 0 for the next series to be added.
    m_aSeriesWidgets.clear();
    ClearLeftOutFiles();
    m_pImagesGroup->setTitle(m_sImagesTitle);
    // The cut exposure belonged to a deleted widget, so it is forgotten.
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
    clearPreviewLabel();
}

void HDRBatchWindow::refreshBatchExposures()
{
    for (HDRBatchExposureWidget *widget : std::as_const(m_aSeriesWidgets))
        if (widget)
            widget->RefreshExposureSeries(true);
}

unsigned int HDRBatchWindow::getNumVisibleBatchExposures() const
{
    unsigned int count = 0;
    // Disabled series are hidden and removed ones are null; neither is counted. For example, five
    // slots with one null and one hidden give a count of 3.
    for (const HDRBatchExposureWidget *widget : m_aSeriesWidgets)
        if (widget && !widget->isHidden())
            ++count;
    return count;
}

void HDRBatchWindow::clearPreviewLabel()
{
    if (s_pPreviewLabel) {
        s_pPreviewLabel->clear();
        s_pPreviewLabel->setFixedSize(1, 1);
    }
    s_pCurrentExposureLabel = nullptr;
}

void HDRBatchWindow::UpdateImagesTitle(unsigned int count)
{
    m_pImagesGroup->setTitle(m_sImagesTitle + QStringLiteral(": %1").arg(count));
}

HDRBatchExposureWidget *HDRBatchWindow::SeriesAt(quint32 index) const
{
    // Being unsigned, the index cannot be negative; an index past the end, or a removed slot,
    // gives null.
    return index < static_cast<quint32>(m_aSeriesWidgets.size()) ? m_aSeriesWidgets[index] : nullptr;
}

int HDRBatchWindow::IndexOf(const HDRBatchExposureWidget *widget) const
{
    if (!widget)
        return -1;
    for (qsizetype i = 0; i < m_aSeriesWidgets.size(); ++i)
        if (m_aSeriesWidgets[i] == widget)
            return static_cast<int>(i);
    return -1;
}

int HDRBatchWindow::SenderIndex() const
{
    // sender() is set only while a signal is being delivered; a direct call, or a sender that is
    // not a series widget, gives -1.
    return IndexOf(qobject_cast<const HDRBatchExposureWidget *>(sender()));
}

void HDRBatchWindow::ForgetCutFrom(const HDRBatchExposureWidget *widget)
{
    // The cut state is cleared only when it points into the given widget.
    if (s_pCurrentlyCutBatchExposure != widget)
        return;
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
}

// Disabling keeps the widget and its slot: it is unchecked, hidden and its series deleted, so the
// indices of all other series stay valid.
void HDRBatchWindow::disableBatchExposure(quint32 index)
{
    HDRBatchExposureWidget *widget = SeriesAt(index);
    if (!widget)
        return;
    ForgetCutFrom(widget);
    clearPreviewLabel();
    widget->setChecked(false);
    widget->hide();
    widget->DeleteExposureSeries();
    UpdateImagesTitle(getNumVisibleBatchExposures());
}

// Unlike disableBatchExposure, the widget is deleted, but its slot stays as null so that later
// indices do not shift.
void HDRBatchWindow::removeBatchExposure(quint32 index)
{
    HDRBatchExposureWidget *widget = SeriesAt(index);
    if (!widget)
        return;
    ForgetCutFrom(widget);
    clearPreviewLabel();
    m_pSeriesLayout->removeWidget(widget);
    delete widget;
    m_aSeriesWidgets[index] = nullptr;
    UpdateImagesTitle(getNumVisibleBatchExposures());
}

void HDRBatchWindow::cancelClicked()
{
    // Closing runs closeEvent, which restores the saved settings.
    close();
}

// ---- Commands of the form --------------------------------------------------------------------

void HDRBatchWindow::ReloadSequence()
{
    // Loading and preview calculation are stopped before the widgets are deleted, then loading
    // starts again for the current form state.
    stopImageLoading();
    stopPreviewCalculation();
    clearBatchExposures();
    startImageLoading();
}

void HDRBatchWindow::SelectByText(QComboBox *combo, const QString &text)
{
    // When the text is not found, findText returns -1, and the combo is left with no selection.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString HDRBatchWindow::ChooseFolder(QLineEdit *field, const QString &caption, int kind)
{
    // The start folder is the field's text; when the field is empty, it is the configured path, or
    // else the last dialog path. Example: with an empty field and no configured path, the last
    // dialog path is used.
    const auto pathKind = static_cast<HDROptionsWindow::EPaths>(kind);
    const QString configured = g_pOptionsWindow ? g_pOptionsWindow->GetPath(pathKind) : QString();
    QString start = field->text();
    if (start.isEmpty()) {
        if (g_pHDRMainWindow)
            start = g_pHDRMainWindow->pathfromFolderSettings(QStringLiteral("lastDialogPath"));
        if (!configured.isEmpty())
            start = configured;
    }
    const QString folder = HDRDialogSeams::GetExistingDirectory(this, caption, start);
    // A cancelled dialog returns an empty string and leaves the field as it was.
    if (folder.isEmpty())
        return folder;
    // The last dialog path is remembered only when no fixed folder is configured for this kind of
    // path.
    if (configured.isEmpty() && g_pHDRMainWindow)
        g_pHDRMainWindow->pathToFolderSettings(folder, QStringLiteral("lastDialogPath"), false);
    // Emptied first, so that choosing the folder shown scans it anew.
    field->setText(QString());
    field->setText(folder);
    return folder;
}

void HDRBatchWindow::selectSource()
{
    ChooseFolder(m_pSourcePathEdit, tr("Quellpfad auswählen"), HDROptionsWindow::PATH_SERIES);
}

void HDRBatchWindow::selectTarget()
{
    ChooseFolder(m_pTargetPathEdit, tr("Zielpfad auswählen"), HDROptionsWindow::PATH_RESULTS);
}

void HDRBatchWindow::pathChanged(const QString &)
{
    // The list stays as the run found it; the run's end empties the fields.
    if (IsRunning())
        return;
    // A modified flag means the user is typing; the scan waits for the timer.
    if (m_pSourcePathEdit->isModified()) {
        m_TypedPathTimer.start();
        return;
    }
    m_TypedPathTimer.stop();
    const QString text = m_pSourcePathEdit->text();
    const QFileInfo info(text);
    // An empty, relative or non-directory path clears m_sSourceFolder as well, so the same folder
    // chosen again later is treated as new.
    if (text.isEmpty() || info.isRelative() || !info.isDir()) {
        stopImageLoading();
        stopPreviewCalculation();
        m_sSourceFolder.clear();
        clearBatchExposures();
        m_pStatusLabel->setText(tr("Bitte gültigen Quell & Zielordner wählen..."));
        return;
    }
    // Re-entering the folder already scanned does not reload it.
    if (text == m_sSourceFolder)
        return;
    // A typed folder arrives without the emptied texts on the way to it:
    // the new folder replaces what the list holds, however it was entered.
    m_sSourceFolder = text;
    ReloadSequence();
}

void HDRBatchWindow::defaultClicked()
{
    m_pSourcePathEdit->setText(QString());
    // These setters can emit their signals: the path fields run pathChanged, and a changed match
    // mode runs ReloadSequence.
    m_pRecursiveCheck->setChecked(true);
    m_pMatchModeCombo->setCurrentIndex(SINGLE_PICTURE_GROUPING);
    m_pTargetPathEdit->setText(QString());
    m_pTargetFormatCombo->setCurrentIndex(DEFAULT_TARGET_FORMAT);
    // The batch combo first takes the operator dock's current preset, then the dock's combo is set
    // to whatever the batch combo now shows, which keeps the two in line even if the first lookup
    // found nothing.
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetComboBox) {
        SelectByText(m_pHDRPresetCombo, m_pOperatorDock->m_pPresetComboBox->currentText());
        const QSignalBlocker blocker(m_pOperatorDock);
        SelectByText(m_pOperatorDock->m_pPresetComboBox, m_pHDRPresetCombo->currentText());
    }
    m_pPresetCombo->setCurrentIndex(0);
    m_pPanoramaCheck->setChecked(false);
    m_pStatusLabel->setText(tr("Bitte gültigen Quell & Zielordner wählen..."));
    m_pResortCheck->setChecked(false);
    m_pStartButton->setText(tr("Starten"));
    m_pStartButton->setEnabled(true);
    clearPreviewLabel();
    // Clears any start request left from the previous run.
    m_bStartRequested = false;
}

void HDRBatchWindow::presetSelected(int)
{
    QMutexLocker locker(&m_Mutex);
    // -1 (no tile) stays out of range: the previews then show the merged picture.
    s_uiCurrentPPPresetIdx = static_cast<unsigned int>(m_pPresetCombo->currentIndex());
    startPreviewCalculation(-1, -1, false);
}

void HDRBatchWindow::operatorSelected(int)
{
    // The lock is held through startPreviewCalculation.
    QMutexLocker locker(&m_Mutex);
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetComboBox) {
        const QSignalBlocker blocker(m_pOperatorDock);
        SelectByText(m_pOperatorDock->m_pPresetComboBox, m_pHDRPresetCombo->currentText());
    }
    startPreviewCalculation(-1, -1, true);
}

void HDRBatchWindow::matchModeSelected(int)
{
    ReloadSequence();
}

void HDRBatchWindow::recursiveClicked()
{
    ReloadSequence();
}

void HDRBatchWindow::reloadClicked()
{
    ReloadSequence();
}

void HDRBatchWindow::extensionSelected(int)
{
    ReloadSequence();
}

void HDRBatchWindow::filterTextChanged()
{
    ReloadSequence();
}

void HDRBatchWindow::resetFilterClicked()
{
    // The form builds no filter field; the scan applies no filter text.
    filterTextChanged();
}

void HDRBatchWindow::panoramaModeClicked()
{
    // The engine's panorama mode follows the check directly; RestoreSavedSettings puts the saved
    // value back.
    MP_UI_SetPanoramaMode(m_pPanoramaCheck->isChecked() ? 1 : 0);
}

void HDRBatchWindow::optimizerModeClicked()
{
    if (!g_pHDRPostProcessingDockWidget)
        return;
    if (m_pOptimizerCheck->isChecked())
        g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsActive();
    else
        g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsInActive();
}

void HDRBatchWindow::resortOnlyClicked()
{
    // The warning appears only when the box is switched on.
    if (!m_pResortCheck->isChecked())
        return;
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Batch Dateisortierung wurde aktiviert."),
                      QString(), tr("Ok"));
    HDRDialogSeams::Exec(box);
}

void HDRBatchWindow::allActiveClicked()
{
    // Disabled widgets keep their state.
    for (HDRBatchExposureWidget *widget : std::as_const(m_aSeriesWidgets))
        if (widget && widget->isEnabled())
            widget->setChecked(true);
}

void HDRBatchWindow::allInactiveClicked()
{
    for (HDRBatchExposureWidget *widget : std::as_const(m_aSeriesWidgets))
        if (widget && widget->isEnabled())
            widget->setChecked(false);
}

void HDRBatchWindow::onepicSeriesClicked()
{
    // Series holding exactly one picture are disabled, not removed, so the loop's indices stay
    // valid throughout.
    for (qsizetype i = 0; i < m_aSeriesWidgets.size(); ++i) {
        HDRBatchExposureWidget *widget = m_aSeriesWidgets[i];
        if (widget && widget->isEnabled() && widget->m_pExposureSeries &&
            widget->m_pExposureSeries->GetCount() == 1)
            disableBatchExposure(static_cast<quint32>(i));
    }
}

void HDRBatchWindow::loadSelectedClicked()
{
}

// ---- Commands of the series' context menus ---------------------------------------------------

void HDRBatchWindow::contextMenuOpenSeriesAsProject()
{
    // An unknown sender sets no series, but the window still closes. The records stay in
    // m_vOpenExposures for TakeSeriesToOpen.
    const int index = SenderIndex();
    if (index >= 0) {
        HDRBatchExposureWidget *widget = m_aSeriesWidgets[index];
        widget->RememberFilePaths();
        m_vOpenExposures = widget->m_vFilePaths;
    }
    QTimer::singleShot(OPEN_AS_PROJECT_DELAY_MS, this, &QWidget::close);
}

void HDRBatchWindow::contextMenuRemoveSeries()
{
    const int index = SenderIndex();
    if (index >= 0)
        disableBatchExposure(static_cast<quint32>(index));
}

void HDRBatchWindow::contextCreateNewSeries(HDRExposureLabel *pExposureLabel)
{
    const int index = SenderIndex();
    if (index < 0)
        return;
    HDRBatchExposureWidget *widget = m_aSeriesWidgets[index];
    // The label is re-enabled in case it was greyed out as the cut one; if it was cut, the cut
    // state is dropped too.
    if (pExposureLabel)
        pExposureLabel->setEnabled(true);
    if (pExposureLabel && pExposureLabel == s_pCurrentlyCutExposureLabel) {
        s_pCurrentlyCutBatchExposure = nullptr;
        s_pCurrentlyCutExposureLabel = nullptr;
    }
    CExposure *picture = widget->RemoveExposureBatch(pExposureLabel, false);
    // When nothing is removed, the list stays unchanged.
    if (!picture)
        return;
    widget->RefreshExposureSeries(false);
    // The picture becomes a series of its own at the top of the list; scrolling to 0 shows it, and
    // its preview is computed from its new last index.
    HDRBatchExposureWidget *created = addBatchExposureSeries(static_cast<CExposureBatch *>(picture));
    created->m_bLoadingDone = true;
    m_pScrollArea->verticalScrollBar()->setValue(0);
    startPreviewCalculation(static_cast<int>(m_aSeriesWidgets.size()) - 1, -1, true);
}

void HDRBatchWindow::contextMenuCutExposure(HDRExposureLabel *pExposureLabel)
{
    const int index = SenderIndex();
    if (index < 0)
        return;
    // Only one exposure can be cut at a time: the one cut before is enabled again, and the new one
    // is greyed out until it is pasted or the cut is dropped.
    if (s_pCurrentlyCutExposureLabel)
        s_pCurrentlyCutExposureLabel->setEnabled(true);
    if (pExposureLabel)
        pExposureLabel->setEnabled(false);
    s_pCurrentlyCutBatchExposure = m_aSeriesWidgets[index];
    s_pCurrentlyCutExposureLabel = pExposureLabel;
}

void HDRBatchWindow::contextMenuPasteExposure()
{
    const int target = SenderIndex();
    if (target < 0 || !s_pCurrentlyCutBatchExposure)
        return;
    HDRBatchExposureWidget *widget = m_aSeriesWidgets[target];
    HDRBatchExposureWidget *source = s_pCurrentlyCutBatchExposure;
    HDRExposureLabel *label = s_pCurrentlyCutExposureLabel;
    // The cut state is cleared before anything else, so a failing paste leaves nothing cut.
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
    if (label)
        label->setEnabled(true);
    CExposure *picture = source->RemoveExposureBatch(label, false);
    if (!picture)
        return;
    // A full series refuses it; it then goes back where it came from.
    if (!widget->AddExposureBatch(static_cast<CExposureBatch *>(picture)) &&
        !source->AddExposureBatch(static_cast<CExposureBatch *>(picture)))
        delete picture;
    widget->RefreshExposureSeries(false);
    // A series emptied by the paste is disabled rather than refreshed; previews are then
    // recomputed for both the source and the target.
    const int sourceIndex = IndexOf(source);
    if (source->m_pExposureSeries && source->m_pExposureSeries->GetCount() > 0)
        source->RefreshExposureSeries(false);
    else if (sourceIndex >= 0)
        disableBatchExposure(static_cast<quint32>(sourceIndex));
    startPreviewCalculation(sourceIndex, target, true);
}

void HDRBatchWindow::contextMenuRemoveExposure(HDRExposureLabel *pExposureLabel)
{
    const int index = SenderIndex();
    if (index < 0)
        return;
    HDRBatchExposureWidget *widget = m_aSeriesWidgets[index];
    // Removing the exposure that is currently cut also drops the cut state.
    if (widget == s_pCurrentlyCutBatchExposure && pExposureLabel == s_pCurrentlyCutExposureLabel) {
        s_pCurrentlyCutBatchExposure = nullptr;
        s_pCurrentlyCutExposureLabel = nullptr;
    }
    widget->RemoveExposureBatch(pExposureLabel, true);
    // A series left empty is disabled instead of being refreshed.
    if (!widget->m_pExposureSeries || widget->m_pExposureSeries->GetCount() == 0) {
        disableBatchExposure(static_cast<quint32>(index));
        return;
    }
    widget->RefreshExposureSeries(false);
    startPreviewCalculation(index, -1, true);
}

/*
 * Builds the options dialog's program page and button row, and moves each option between its
 * control, options.ini in the user data folder and the engine's setters. FromSettings fills the
 * controls from the file, and for most keys a missing key leaves the control as it is. Apply
 * clears the file, writes every control back, passes the values to the engine and returns the
 * files that could not be written. The constructor sets defaults, then reads and applies, so a
 * missing or partial file comes out complete. Edits only enable the Apply button: OK applies and
 * closes, Cancel rereads the file and closes, and the information dock's text is saved on show and
 * restored on close.
 */
#include "gui/main/hdroptionswindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "model/options.h"
#include "platform/inivalue.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// This file only starts the global pointer at null.
HDROptionsWindow *g_pOptionsWindow = nullptr;

namespace {

// Indexed like m_pPathEdits: entry i is the key of path edit i, both in Apply and in FromSettings.
const char *const PATH_KEYS[HDROptionsWindow::PATH_COUNT] = {"paths/projects", "paths/series", "paths/single",
                                                             "paths/results"};
const char *const EXTERNAL_KEYS[HDROptionsWindow::EXTERNAL_COUNT] = {"external/editor", "external/editor_cs6",
                                                                     "external/editor_lr4", "external/editor_ele11"};
// The texts that defaultClickedSelective puts into the editor edits; the free editor's default is
// empty.
const char *const EXTERNAL_DEFAULTS[HDROptionsWindow::EXTERNAL_COUNT] = {"", "com.adobe.photoshop",
                                                                         "com.adobe.lightroom4",
                                                                         "com.adobe.photoshopelements"};
// Display names of the supported locales, in the list's order.
const char *const LANGUAGE_NAMES[][2] = {
    {"de_DE", QT_TRANSLATE_NOOP("HDROptionsWindow", "Deutsch")},
    {"en_GB", QT_TRANSLATE_NOOP("HDROptionsWindow", "English GB")},
    {"en_US", QT_TRANSLATE_NOOP("HDROptionsWindow", "English US")},
    {"fr_FR", QT_TRANSLATE_NOOP("HDROptionsWindow", "French")},
    {"it_IT", QT_TRANSLATE_NOOP("HDROptionsWindow", "Italian")},
    {"es_ES", QT_TRANSLATE_NOOP("HDROptionsWindow", "Espanol")},
};

// Values that defaultClickedSelective gives the program page.
constexpr double DEFAULT_GAMMA = 2.2;
constexpr float DEFAULT_COMPRESSION = 0.2f;
constexpr int COMPRESSION_STEPS = 5;
// The sixth entry of the undo combo, "beliebig", at index 5.
constexpr int UNDO_UNLIMITED_INDEX = 5;
constexpr double DEFAULT_PREVIEW_SIZE = 1.0;

// Total size in GB of the file system holding the user data folder; -1 when unknown.
double UserDiskSizeGB()
{
    // Both start at -1, so a query that does not fill them leaves the caller with -1.
    double total = -1.0;
    double available = -1.0;
    // The folder is passed in the local 8-bit file-system encoding that QFile::encodeName
    // produces.
    MP_UI_GetDiskSpaceInformationInGB(QFile::encodeName(PL_UserDataFolder()).constData(), &total, &available);
    return total;
}

QString Key(const char *key)
{
    // Turns a plain key into a QString, for the key tables and the lambdas in FromSettings.
    return QLatin1String(key);
}

// The program page's measures.
constexpr int PAGE_WIDTH = 798;
// The page's fixed sizes in pixels: every group gets PAGE_WIDTH and the edits share FIELD_WIDTH,
// so the columns line up across groups.
constexpr int GROUP_SPACING = 20;
constexpr int NAME_WIDTH = 194;
constexpr int EXTERNAL_NAME_WIDTH = 204;
constexpr int LABEL_WIDTH = 157;
constexpr int FIELD_WIDTH = 400;
constexpr int FIELD_HEIGHT = 24;
constexpr int TRAILING_SPACE = 107;
constexpr int BUTTON_WIDTH = 106;
constexpr int BUTTON_HEIGHT = 34;

QLabel *FixedLabel(const QString &text, int width, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(width);
    return label;
}

QLineEdit *PathEdit(QWidget *parent, const QString &toolTip)
{
    auto *edit = new QLineEdit(parent);
    edit->setFixedSize(FIELD_WIDTH, FIELD_HEIGHT);
    // No context menu, so a path is changed only by typing or through the browse button.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // An empty tooltip leaves the edit without one, as the hidden editor rows have.
    if (!toolTip.isEmpty())
        edit->setToolTip(HDRToolTipText(toolTip));
    return edit;
}

QPushButton *BrowseButton(QWidget *parent, const QString &toolTip)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setFixedSize(64, 32);
    button->setToolTip(HDRToolTipText(toolTip));
    return button;
}

// Index of the sender among the widgets; 0 when it is none of them.
template <typename Widgets>
int SenderIndex(const QObject *sender, const Widgets &widgets)
{
    for (int i = 0; i < static_cast<int>(widgets.size()); ++i)
        if (widgets[i] == sender)
            return i;
    // Used by slots that share a handler: a call not made by one of these widgets acts on entry 0.
    return 0;
}

} // namespace

HDROptionsWindow::HDROptionsWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    createControls();

    // Program defaults first, then calculation defaults, so every control holds a value before the
    // file is read; keys missing from the file keep these values.
    defaultClickedSelective(true, false);
    defaultClickedSelective(false, true);
    // At the start a file that cannot be written is only logged.
    if (!QFileInfo::exists(SettingsPath()))
        Apply();
    // Reads the file over the defaults; the Apply after it passes the read values to the engine
    // and rewrites the file with every key.
    FromSettings();
    Apply();
    CreateInfoArea();
}

HDROptionsWindow::~HDROptionsWindow()
{
    // The calculation page has no parent.
    delete m_pCalcPage;
}

QString HDROptionsWindow::SettingsPath()
{
    return PL_UserDataFolder() + QStringLiteral("/options.ini");
}

void HDROptionsWindow::createControls()
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("properties")));
    setWindowTitle(tr("Einstellungen"));
    auto *column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    MainLayout()->addLayout(column);

    // The program page is the only tab; the calculation page is built here too and freed in the
    // destructor.
    m_pProgramPage = createProgramPage();
    createCalcPage();
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("options_programm_tab"));
    m_pTabWidget->addTab(m_pProgramPage, tr("Programm"));
    // Each tab change refreshes the information text through tabChanged.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDROptionsWindow::tabChanged);
    column->addWidget(m_pTabWidget);
    column->addLayout(createButtonRow());
}

QWidget *HDROptionsWindow::createProgramPage()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("properties_program"));
    page->setFixedWidth(PAGE_WIDTH);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(GROUP_SPACING);
    // The groups are stacked in this order; the hidden ones still hold values that Apply writes
    // and passes to the engine.
    for (QGroupBox *group : {createPathGroup(page), createExternalGroup(page), createGammaGroup(page),
                             createLanguageGroup(page), createOpenCLGroup(page), createToolTipGroup(page),
                             createProjectGroup(page), createUndoGroup(page), createPreviewGroup(page)}) {
        group->setFixedWidth(PAGE_WIDTH);
        layout->addWidget(group);
    }
    return page;
}

QGroupBox *HDROptionsWindow::createPathGroup(QWidget *page)
{
    // Kept untranslated here and passed through tr() when the labels are made, so the table can be
    // static.
    static const char *const names[PATH_COUNT] = {QT_TR_NOOP("Projekte"), QT_TR_NOOP("Belichtungsreihen"),
                                                  QT_TR_NOOP("Einzelbilder"), QT_TR_NOOP("Ergebnisbilder")};
    static const char *const tips[PATH_COUNT] = {"PATH_PROJECTS", "PATH_SERIES", "PATH_SINGLE", "PATH_RESULTS"};
    auto *group = new QGroupBox(tr("Standardpfade"), page);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < PATH_COUNT; ++i) {
        QLabel *label = FixedLabel(tr(names[i]), NAME_WIDTH, group);
        // The tooltip keys are passed through tr(), which yields the tooltip text.
        m_pPathEdits[i] = PathEdit(group, tr(tips[i]));
        m_pPathButtons[i] = BrowseButton(group, tr("Pfad auswählen"));
        grid->addWidget(label, i, 0);
        grid->addWidget(m_pPathEdits[i], i, 1);
        grid->addWidget(m_pPathButtons[i], i, 2);
        connect(m_pPathEdits[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        connect(m_pPathButtons[i], &QPushButton::clicked, this, &HDROptionsWindow::selectPathClicked);
        // The series share the single pictures' folder.
        for (QWidget *widget : {static_cast<QWidget *>(label), static_cast<QWidget *>(m_pPathEdits[i]),
                                static_cast<QWidget *>(m_pPathButtons[i])})
            widget->setVisible(i != PATH_SERIES);
    }
    // The empty fourth column takes the extra width, keeping the three used columns at their size
    // on the left.
    grid->setColumnStretch(3, 1);
    return group;
}

QGroupBox *HDROptionsWindow::createExternalGroup(QWidget *page)
{
    static const char *const names[EXTERNAL_COUNT] = {
        QT_TR_NOOP("Bildbearbeiter"), QT_TR_NOOP("Bildbearbeiter CS6"), QT_TR_NOOP("Bildbearbeiter LR4"),
        QT_TR_NOOP("Bildbearbeiter ELE11")};
    auto *group = new QGroupBox(tr("Externe Programme"), page);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < EXTERNAL_COUNT; ++i) {
        m_pExternalCheckBoxes[i] = new QCheckBox(tr(names[i]), group);
        m_pExternalCheckBoxes[i]->setFixedWidth(EXTERNAL_NAME_WIDTH);
        // Only the free editor row gets a tooltip; the others pass an empty text, and PathEdit
        // sets none.
        m_pExternalEdits[i] = PathEdit(group, i == EXTERNAL_FREE ? tr("EXTERNAL_EDITOR") : QString());
        m_pExternalButtons[i] = BrowseButton(group, tr("Programm auswählen"));
        grid->addWidget(m_pExternalCheckBoxes[i], i, 0);
        grid->addWidget(m_pExternalEdits[i], i, 1);
        grid->addWidget(m_pExternalButtons[i], i, 2);
        connect(m_pExternalEdits[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        connect(m_pExternalCheckBoxes[i], &QCheckBox::clicked, this,
                &HDROptionsWindow::selectExternalCheckboxClicked);
        connect(m_pExternalButtons[i], &QPushButton::clicked, this, &HDROptionsWindow::selectExternalClicked);
        // Only the free editor is offered.
        for (QWidget *widget : {static_cast<QWidget *>(m_pExternalCheckBoxes[i]),
                                static_cast<QWidget *>(m_pExternalEdits[i]),
                                static_cast<QWidget *>(m_pExternalButtons[i])})
            widget->setVisible(i == EXTERNAL_FREE);
    }
    grid->setColumnStretch(3, 1);
    return group;
}

QGroupBox *HDROptionsWindow::createGammaGroup(QWidget *page)
{
    m_pGammaGroup = new QGroupBox(tr("Gamma Optionen"), page);
    auto *row = new QHBoxLayout(m_pGammaGroup);
    row->addWidget(FixedLabel(tr("HDR Gamma-Wert"), LABEL_WIDTH, m_pGammaGroup));
    m_pGammaSpinBox = new QDoubleSpinBox(m_pGammaGroup);
    m_pGammaSpinBox->setFixedSize(50, FIELD_HEIGHT);
    // One decimal between 0.1 and 9.9; a value read from the file is clamped into this range by
    // the spin box.
    m_pGammaSpinBox->setRange(0.1, 9.9);
    m_pGammaSpinBox->setDecimals(1);
    m_pGammaSpinBox->setSingleStep(0.1);
    m_pGammaSpinBox->setAccelerated(true);
    m_pGammaSpinBox->setToolTip(HDRToolTipText(tr("Tooltip HDR Gamma Wert")));
    row->addWidget(m_pGammaSpinBox);
    row->addSpacing(TRAILING_SPACE);
    row->addWidget(new QLabel(tr("Wird nur bei Fließkomma-Bildformaten genutzt."), m_pGammaGroup));
    m_pGammaViewCheckBox = new QCheckBox(tr("HDR-Gamma in der Bildanzeige"), m_pGammaGroup);
    m_pGammaViewCheckBox->setToolTip(HDRToolTipText(tr("Tooltip HDR Gamma View")));
    // Built and connected, but never shown; its state is still read and written.
    m_pGammaViewCheckBox->hide();
    row->addWidget(m_pGammaViewCheckBox);
    row->addStretch(1);
    connect(m_pGammaSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pGammaViewCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    m_pGammaGroup->hide();
    return m_pGammaGroup;
}

QGroupBox *HDROptionsWindow::createLanguageGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Sprache"), page);
    auto *row = new QHBoxLayout(group);
    row->addWidget(FixedLabel(tr("Anzeigesprache"), 160, group));
    m_pLanguageComboBox = new QComboBox(group);
    m_pLanguageComboBox->setFixedWidth(150);
    COptions *options = COptions::getInstance();
    // Only locales that the options report as available are offered, in the table's order.
    for (const auto &language : LANGUAGE_NAMES)
        if (options->IsLocaleAvailable(QLatin1String(language[0])))
            m_pLanguageComboBox->addItem(tr(language[1]), QLatin1String(language[0]));
    if (m_pLanguageComboBox->count() == 0)
        m_pLanguageComboBox->addItem(tr("English GB"), QStringLiteral("en_GB"));
    // The combo is set before its signal is connected, so building the page does not show the
    // restart warning.
    FromLocale();
    connect(m_pLanguageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    row->addWidget(m_pLanguageComboBox);
    row->addSpacing(10);
    row->addWidget(new QLabel(tr("Erfordert einen Neustart des Programms."), group));
    row->addStretch(1);
    return group;
}

QGroupBox *HDROptionsWindow::createOpenCLGroup(QWidget *page)
{
    m_pOpenCLGroup = new QGroupBox(tr("GPU Beschleunigung"), page);
    auto *row = new QHBoxLayout(m_pOpenCLGroup);
    m_pOpenCLCheckBox = new QCheckBox(tr("OpenCL verwenden"), m_pOpenCLGroup);
    m_pOpenCLCheckBox->setToolTip(HDRToolTipText(tr("OpenCL aktivieren/deaktivieren")));
    // The box can be used only when the engine's calculation mode is 0; otherwise the group title
    // says that OpenCL is not available.
    m_pOpenCLCheckBox->setEnabled(MP_UI_GetCalcForceMode() == 0);
    if (!m_pOpenCLCheckBox->isEnabled())
        m_pOpenCLGroup->setTitle(m_pOpenCLGroup->title() + QStringLiteral(" (") + tr("OpenCL nicht verfügbar") +
                                 QStringLiteral(")"));
    connect(m_pOpenCLCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    row->addWidget(m_pOpenCLCheckBox);
    m_pOpenCLGroup->hide();
    return m_pOpenCLGroup;
}

QGroupBox *HDROptionsWindow::createToolTipGroup(QWidget *page)
{
    m_pToolTipGroup = new QGroupBox(tr("Groupbox ToolTips"), page);
    auto *row = new QHBoxLayout(m_pToolTipGroup);
    m_pToolTipCheckBox = new QCheckBox(tr("ToolTips Aktivieren"), m_pToolTipGroup);
    m_pToolTipCheckBox->setToolTip(HDRToolTipText(tr("ToolTips aktivieren/deaktivieren")));
    m_pToolTipCheckBox->setChecked(true);
    connect(m_pToolTipCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    row->addWidget(m_pToolTipCheckBox);
    m_pToolTipGroup->hide();
    return m_pToolTipGroup;
}

QGroupBox *HDROptionsWindow::createProjectGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Projekte"), page);
    auto *row = new QHBoxLayout(group);
    row->addWidget(FixedLabel(tr("Kompression"), LABEL_WIDTH, group));
    // Steps 0 to COMPRESSION_STEPS, with step 2 as the centre.
    m_pCompressionSlider = new HDRSlider(group, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0,
                                         COMPRESSION_STEPS, 1, 1, true,
                                         QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"), false);
    m_pCompressionSlider->SetCenterValueInt(2);
    m_pCompressionSlider->setFixedWidth(220);
    m_pCompressionSlider->setToolTip(HDRToolTipText(tr("Tooltip Projektkompression")));
    connect(m_pCompressionSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::CompressionLevelChanged);
    row->addWidget(m_pCompressionSlider);
    row->addSpacing(TRAILING_SPACE);
    row->addStretch(1);
    return group;
}

QGroupBox *HDROptionsWindow::createUndoGroup(QWidget *page)
{
    m_pUndoGroup = new QGroupBox(tr("Undo"), page);
    auto *rows = new QVBoxLayout(m_pUndoGroup);
    auto *first = new QHBoxLayout();
    first->addWidget(FixedLabel(tr("Undo-Speicherung"), LABEL_WIDTH, m_pUndoGroup));
    m_pUndoSaveCheckBox = new QCheckBox(tr("Undo Stufen in Projekten speichern"), m_pUndoGroup);
    m_pUndoSaveCheckBox->setToolTip(HDRToolTipText(tr("Tooltip Undo in Projekten speichern")));
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    first->addWidget(m_pUndoSaveCheckBox);
    first->addSpacing(TRAILING_SPACE);
    first->addStretch(1);
    rows->addLayout(first);

    auto *second = new QHBoxLayout();
    second->addWidget(FixedLabel(QString(), LABEL_WIDTH, m_pUndoGroup));
    second->addWidget(FixedLabel(tr("maximale Undo-Stufen"), 152, m_pUndoGroup));
    m_pUndoMaxAmount = new QComboBox(m_pUndoGroup);
    m_pUndoMaxAmount->setFixedWidth(115);
    // Six entries; index 5 is the unlimited one that the defaults pick.
    m_pUndoMaxAmount->addItems({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"),
                                QStringLiteral("50"), tr("beliebig")});
    m_pUndoMaxAmount->setToolTip(HDRToolTipText(tr("tooltip m_pUndoMaxAmount")));
    second->addWidget(m_pUndoMaxAmount);
    second->addWidget(FixedLabel(QString(), 20, m_pUndoGroup));
    second->addWidget(FixedLabel(tr("minimal freier Speicherplatz"), 197, m_pUndoGroup));
    m_pUndoSafetyMem = new QDoubleSpinBox(m_pUndoGroup);
    m_pUndoSafetyMem->setFixedSize(70, FIELD_HEIGHT);
    m_pUndoSafetyMem->setDecimals(0);
    m_pUndoSafetyMem->setSingleStep(1.0);
    m_pUndoSafetyMem->setAccelerated(true);
    m_pUndoSafetyMem->setSuffix(tr(" GB"));
    m_pUndoSafetyMem->setToolTip(HDRToolTipText(tr("Tooltip UndoSafetySpeicherplatz")));
    // A failed query collapses the range to 1 GB.
    m_pUndoSafetyMem->setRange(1.0, std::max(1.0, std::trunc(UserDiskSizeGB())));
    second->addWidget(m_pUndoSafetyMem);
    second->addStretch(1);
    rows->addLayout(second);
    connect(m_pUndoMaxAmount, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pUndoSafetyMem, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    m_pUndoGroup->hide();
    return m_pUndoGroup;
}

QGroupBox *HDROptionsWindow::createPreviewGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Groupbox Previewgröße"), page);
    auto *row = new QHBoxLayout(group);
    row->addWidget(FixedLabel(tr("Previewgröße"), LABEL_WIDTH, group));
    // Both preview buttons are checkable and work as a pair through previewSizeClicked.
    const auto button = [group](const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, group);
        b->setCheckable(true);
        // At least 18 high, more where the style's text needs it.
        b->setFixedWidth(120);
        b->setMinimumHeight(18);
        b->setToolTip(HDRToolTipText(tip));
        return b;
    };
    m_pPreviewOneToOneButton = button(tr("1:1 Pixel"), tr("Tooltip 1:1 Pixel"));
    m_pPreviewFastButton = button(tr("schnell"), tr("Tooltip Schnell"));
    row->addWidget(m_pPreviewOneToOneButton);
    row->addWidget(m_pPreviewFastButton);
    row->addSpacing(30);
    row->addWidget(new QLabel(group));
    m_pPreviewSizeSpinBox = new QDoubleSpinBox(group);
    m_pPreviewSizeSpinBox->setFixedSize(150, FIELD_HEIGHT);
    m_pPreviewSizeSpinBox->setDecimals(2);
    // Between 0.3 and 2.5 megapixels, with two decimals; it is used only when neither preview
    // button is checked.
    m_pPreviewSizeSpinBox->setRange(0.3, 2.5);
    m_pPreviewSizeSpinBox->setSingleStep(0.1);
    m_pPreviewSizeSpinBox->setAccelerated(true);
    m_pPreviewSizeSpinBox->setSuffix(QStringLiteral(" ") + tr("Megapixel"));
    m_pPreviewSizeSpinBox->setToolTip(HDRToolTipText(tr("Tooltip HDR Preview Size")));
    row->addWidget(m_pPreviewSizeSpinBox);
    row->addStretch(1);
    connect(m_pPreviewSizeSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pPreviewOneToOneButton, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
    connect(m_pPreviewFastButton, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
    return group;
}

QLayout *HDROptionsWindow::createButtonRow()
{
    auto *row = new QHBoxLayout();
    m_pDefaultButton = new QPushButton(QIcon::fromTheme(QStringLiteral("SetDefault")), QString(), this);
    m_pDefaultButton->setFixedSize(BUTTON_HEIGHT, BUTTON_HEIGHT);
    m_pDefaultButton->setToolTip(HDRToolTipText(tr("Einstellungen auf Standardwerte zurücksetzen")));
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    row->addStretch(1);
    // Each button is added to the row as it is made, so the row reads OK, Cancel, Apply.
    const auto button = [this, row](const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        b->setToolTip(HDRToolTipText(tip));
        row->addWidget(b);
        return b;
    };
    m_pOkButton = button(tr("OK"), tr("Einstellungen Bestätigen"));
    m_pCancelButton = button(tr("Abbrechen"), tr("Einstellungen Abbrechen"));
    m_pApplyButton = button(tr("Übernehmen"), tr("Einstellungen Übernehmen"));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDROptionsWindow::defaultClicked);
    connect(m_pOkButton, &QPushButton::clicked, this, &HDROptionsWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDROptionsWindow::cancelClicked);
    connect(m_pApplyButton, &QPushButton::clicked, this, &HDROptionsWindow::applyClicked);
    return row;
}

QString HDROptionsWindow::GetPath(EPaths kind) const
{
    const QString text = m_pPathEdits[kind]->text();
    // A path that names no existing folder gives the working directory instead.
    return QDir(text).exists() ? text : QDir::currentPath();
}

QString HDROptionsWindow::GetExternal(EExternals index) const
{
    return m_pExternalEdits[index]->text();
}

void HDROptionsWindow::FromLocale()
{
    // A locale not in the list leaves the combo on its current entry.
    const QString locale = COptions::getInstance()->m_sLocale;
    for (int i = 0; i < m_pLanguageComboBox->count(); ++i) {
        if (m_pLanguageComboBox->itemData(i).toString() == locale) {
            m_pLanguageComboBox->setCurrentIndex(i);
            return;
        }
    }
}

void HDROptionsWindow::SelectExternal(int index)
{
    // The boxes act as one choice: only the box at index stays checked, and the index is what
    // Apply stores under "external/index".
    m_iExternalIndex = index;
    for (int i = 0; i < EXTERNAL_COUNT; ++i)
        m_pExternalCheckBoxes[i]->setChecked(i == index);
}

int HDROptionsWindow::PreviewMode() const
{
    // Fast wins if both buttons are checked: 2 for fast, 1 for one-to-one, else 0.
    if (m_pPreviewFastButton->isChecked())
        return 2;
    return m_pPreviewOneToOneButton->isChecked() ? 1 : 0;
}

void HDROptionsWindow::SetPreviewMode(int mode)
{
    m_pPreviewOneToOneButton->setChecked(mode == 1);
    m_pPreviewFastButton->setChecked(mode == 2);
    // Any mode other than 1 or 2 unchecks both buttons and lets the size be entered.
    m_pPreviewSizeSpinBox->setEnabled(mode != 1 && mode != 2);
}

void HDROptionsWindow::applyClicked()
{
    // Apply returns the files it could not write; an empty list means everything was stored.
    const QStringList unwritten = Apply();
    // The session keeps the values; the button stays, also when the window
    // opens again, until they are stored.
    m_bValuesUnwritten = !unwritten.isEmpty();
    if (unwritten.isEmpty())
        return;
    // Apply has disabled the button, so it is enabled again to let the user retry.
    m_pApplyButton->setEnabled(true);
    // One file a line: a path is not broken where it would wrap.
    HDRMessageBox box(this, QMessageBox::Warning, tr("Einstellungen"),
                      tr("Die Einstellungen konnten nicht gespeichert werden:") + QLatin1Char('\n') +
                          unwritten.join(QLatin1Char('\n')),
                      QString(), tr("Ok"));
    HDRDialogSeams::Exec(box);
}

QStringList HDROptionsWindow::Apply()
{
    QStringList unwritten;
    m_bApplied = true;
    // Creates the user data folder first, so the file can be written on a first start.
    QDir().mkpath(PL_UserDataFolder());
    const std::unique_ptr<CSettingsFile> file = PL_WriteSettingsFile(SettingsPath(), SETTINGS_FILE_LIMIT);
    CSettingsFile &settings = *file;
    // Clearing first leaves the file holding exactly the keys written below; any other key is
    // dropped.
    settings.clear();
    for (int i = 0; i < PATH_COUNT; ++i)
        settings.setValue(Key(PATH_KEYS[i]), m_pPathEdits[i]->text());
    for (int i = 0; i < EXTERNAL_COUNT; ++i)
        settings.setValue(Key(EXTERNAL_KEYS[i]), m_pExternalEdits[i]->text());
    settings.setValue(QStringLiteral("external/index"), m_iExternalIndex);

    const double gamma = m_pGammaSpinBox->value();
    settings.setValue(QStringLiteral("gamma/value"), PL_IniFloat(static_cast<float>(gamma)));
    // The engine receives each value at once, whether or not the file is written later.
    MP_UI_SetHDRGammaValue(static_cast<float>(gamma));
    settings.setValue(QStringLiteral("gamma/view"), m_pGammaViewCheckBox->isChecked());

    // A locale that cannot be stored adds the language file to the list; the other values are
    // still written.
    if (!COptions::getInstance()->SetLocale(m_pLanguageComboBox->currentData().toString()))
        unwritten << COptions::LanguageIniPath();

    MP_UI_SetCalcForceMode(m_pOpenCLCheckBox->isChecked() ? 0 : 1);
    // Stored as the check state, 0 or 2; FromSettings reads it with toBool, so any nonzero value
    // counts as checked.
    settings.setValue(QStringLiteral("OpenCL/activated"), static_cast<int>(m_pOpenCLCheckBox->checkState()));

    const float level = m_pCompressionSlider->GetValueF();
    // The value is scaled by the step count and truncated: 0.4 gives engine level 2.
    MP_UI_SetCompressionLevel(static_cast<int>(level * static_cast<float>(COMPRESSION_STEPS)));
    // The position's decimal (0.2), not the slider's single-precision value.
    settings.setValue(QStringLiteral("compression/level"),
                      PL_IniFloat(static_cast<float>(m_pCompressionSlider->GetValueInt()) / COMPRESSION_STEPS));

    settings.setValue(QStringLiteral("compression/undosave"), m_pUndoSaveCheckBox->isChecked());
    // Passes the undo setting to the engine; its call to anythingChanged re-enables the Apply
    // button, which is why the button is disabled only further down.
    UndoSaveChanged();
    settings.setValue(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    settings.setValue(QStringLiteral("compression/undosafetymem"), m_pUndoSafetyMem->value());

    const double previewSize = m_pPreviewSizeSpinBox->value();
    settings.setValue(QStringLiteral("previewsize/value"), PL_IniFloat(static_cast<float>(previewSize)));
    MP_UI_SetPreviewSize(static_cast<float>(previewSize));
    const int mode = PreviewMode();
    settings.setValue(QStringLiteral("previewsize/mode"), mode);
    MP_UI_SetPreviewScaleMode(mode);

    // Disabled after every step that calls anythingChanged, so a completed apply leaves the button
    // off.
    m_pApplyButton->setEnabled(false);
    // The INI writer replaces the file through a temporary copy: a failed
    // write leaves the last good file.
    if (settings.Sync() != QSettings::NoError) {
        PL_Log("options.ini could not be written: %s", qPrintable(SettingsPath()));
        // Prepended, so the options file comes before the language file in the warning.
        unwritten.prepend(SettingsPath());
    }
    return unwritten;
}

void HDROptionsWindow::FromSettings()
{
    // A file that is not read leaves the controls as a missing one does.
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(SettingsPath(), SETTINGS_FILE_LIMIT);
    // Without a readable file, has() is false for every key and value() gives an empty QVariant,
    // which reads as an empty text, 0 or false.
    const auto has = [&settings](const char *key) { return settings && settings->contains(Key(key)); };
    const auto value = [&settings](const char *key) { return settings ? settings->value(Key(key)) : QVariant(); };

    for (int i = 0; i < PATH_COUNT; ++i)
        m_pPathEdits[i]->setText(value(PATH_KEYS[i]).toString());
    m_pExternalEdits[EXTERNAL_FREE]->setText(value(EXTERNAL_KEYS[EXTERNAL_FREE]).toString());
    for (int i = EXTERNAL_CS6; i < EXTERNAL_COUNT; ++i)
        if (has(EXTERNAL_KEYS[i]))
            m_pExternalEdits[i]->setText(value(EXTERNAL_KEYS[i]).toString());
    // Only the free editor can be chosen, whatever the file says.
    SelectExternal(EXTERNAL_FREE);

    if (has("gamma/value"))
        m_pGammaSpinBox->setValue(static_cast<float>(value("gamma/value").toDouble()));
    m_pGammaViewCheckBox->setChecked(has("gamma/view") && value("gamma/view").toBool());

    FromLocale();

    // A disabled box stays unchecked, whatever the file holds.
    m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled() && value("OpenCL/activated").toBool());
    // When the engine reports mode 0, the box ends checked whatever the file holds.
    if (MP_UI_GetCalcForceMode() == 0)
        m_pOpenCLCheckBox->setChecked(true);

    if (has("compression/level")) {
        m_pCompressionSlider->SetValueF(value("compression/level").toFloat());
        // The read level is passed to the engine straight away, as the slider's own signal would
        // pass it.
        CompressionLevelChanged();
    }
    if (has("compression/undosave")) {
        m_pUndoSaveCheckBox->setChecked(value("compression/undosave").toBool());
        UndoSaveChanged();
    }
    if (has("compression/undoamountindex")) {
        // An index outside the list keeps the current entry.
        const int index = value("compression/undoamountindex").toInt();
        if (index >= 0 && index < m_pUndoMaxAmount->count())
            m_pUndoMaxAmount->setCurrentIndex(index);
    }
    if (has("compression/undosafetymem"))
        m_pUndoSafetyMem->setValue(value("compression/undosafetymem").toDouble());
    if (has("previewsize/value"))
        m_pPreviewSizeSpinBox->setValue(static_cast<float>(value("previewsize/value").toDouble()));
    if (has("previewsize/mode")) {
        const int mode = value("previewsize/mode").toInt();
        // A mode other than 1 or 2 unchecks both buttons, and the engine then receives 0.
        SetPreviewMode(mode);
        // The engine takes only the modes it knows.
        MP_UI_SetPreviewScaleMode(mode == 1 || mode == 2 ? mode : 0);
    }
}

void HDROptionsWindow::defaultClickedSelective(bool program, bool calculation)
{
    // The two parts are independent: the constructor runs them one after the other, and the
    // default button runs whichever page is visible.
    if (calculation)
        defaultCalculation();
    if (!program)
        return;
    for (QLineEdit *edit : m_pPathEdits)
        edit->clear();
    for (int i = 0; i < EXTERNAL_COUNT; ++i)
        m_pExternalEdits[i]->setText(QLatin1String(EXTERNAL_DEFAULTS[i]));
    SelectExternal(EXTERNAL_FREE);
    // Checked only where OpenCL can be used.
    m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled());
    m_pGammaSpinBox->setValue(DEFAULT_GAMMA);
    m_pGammaViewCheckBox->setChecked(false);
    m_pCompressionSlider->SetValueF(DEFAULT_COMPRESSION);
    m_pUndoSaveCheckBox->setChecked(true);
    const double total = UserDiskSizeGB();
    if (total > 0)
        m_pUndoSafetyMem->setValue(std::trunc(total / 10.0));
    m_pUndoMaxAmount->setCurrentIndex(UNDO_UNLIMITED_INDEX);
    m_pPreviewSizeSpinBox->setValue(DEFAULT_PREVIEW_SIZE);
    SetPreviewMode(0);
}

void HDROptionsWindow::CompressionLevelChanged()
{
    // The same scaling and truncation as in Apply, so the engine's level follows the slider at
    // once, before any apply.
    MP_UI_SetCompressionLevel(
        static_cast<int>(m_pCompressionSlider->GetValueF() * static_cast<float>(COMPRESSION_STEPS)));
    anythingChanged();
}

void HDROptionsWindow::UndoSaveChanged()
{
    MP_UI_SetSaveTimeLineMode(0);
    anythingChanged();
}

void HDROptionsWindow::anythingChanged()
{
    // The restart warning appears only for the language combo's own signal; other callers reach
    // this method from their own slots, whose sender is another widget.
    if (sender() && sender() == m_pLanguageComboBox) {
        HDRMessageBox box(this, QMessageBox::Warning, QString(), tr("Erfordert einen Neustart des Programms."),
                          QString(), tr("Ok"));
        HDRDialogSeams::Exec(box);
    }
    // Any edit enables Apply; nothing is written until the button is used.
    m_pApplyButton->setEnabled(true);
}

// ---- the handlers ---------------------------------------------------------------------

void HDROptionsWindow::selectPathClicked()
{
    QLineEdit *edit = m_pPathEdits[SenderIndex(sender(), m_pPathButtons)];
    // An empty result means the dialog was cancelled, so the edit keeps its text.
    const QString folder = HDRDialogSeams::GetExistingDirectory(this, tr("Pfad auswählen"), edit->text());
    if (!folder.isEmpty())
        edit->setText(folder);
}

void HDROptionsWindow::selectExternalCheckboxClicked()
{
    const int index = SenderIndex(sender(), m_pExternalCheckBoxes);
    // The state is read before SelectExternal rewrites all the boxes.
    const bool ticked = m_pExternalCheckBoxes[index]->isChecked();
    SelectExternal(index);
    // A box cannot be cleared: the first editor is chosen then.
    if (!ticked)
        SelectExternal(EXTERNAL_FREE);
    anythingChanged();
}

void HDROptionsWindow::selectExternalClicked()
{
    QLineEdit *edit = m_pExternalEdits[SenderIndex(sender(), m_pExternalButtons)];
    const QString program =
        HDRDialogSeams::GetOpenFileName(this, tr("Programm auswählen"), edit->text(), QString(), nullptr);
    if (program.isEmpty())
        return;
    // The editor is started directly: only a program file will do.
    const QFileInfo file(program);
    // The choice must be an existing, executable file; anything else gives a warning and keeps the
    // old text.
    if (!file.isFile() || !file.isExecutable()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("BundleIndentifier nicht gefuneden"),
                          QString(), tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }
    // Stored as an absolute path.
    edit->setText(file.absoluteFilePath());
}

void HDROptionsWindow::previewSizeClicked()
{
    // Checking one button unchecks the other; clicking a checked button unchecks it, leaving both
    // off and the size spin box usable.
    if (sender() == m_pPreviewOneToOneButton)
        m_pPreviewFastButton->setChecked(false);
    else if (sender() == m_pPreviewFastButton)
        m_pPreviewOneToOneButton->setChecked(false);
    m_pPreviewSizeSpinBox->setEnabled(!m_pPreviewOneToOneButton->isChecked() && !m_pPreviewFastButton->isChecked());
    anythingChanged();
}

void HDROptionsWindow::defaultClicked()
{
    // Only the page on show is reset; the defaults reach the file and the engine only when they
    // are applied.
    if (m_pProgramPage->isVisible())
        defaultClickedSelective(true, false);
    if (m_pCalcPage->isVisible())
        defaultClickedSelective(false, true);
}

void HDROptionsWindow::confirmClicked()
{
    // A failed write shows its warning first; the window still closes, and the Apply button comes
    // back enabled the next time it opens.
    applyClicked();
    close();
}

void HDROptionsWindow::cancelClicked()
{
    // Rereading the file puts back the stored values in place of any unapplied edits; nothing is
    // written.
    FromSettings();
    close();
}

void HDROptionsWindow::tabChanged(int index)
{
    QString text;
    // Tab 0 joins three texts, tab 1 has one, and any other index leaves the dock's text as it is.
    if (index == 0)
        text = tr("HDROptionsWindow Programm varnelo") + tr("HDROptionsWindow Compression") +
               tr("HDROptionsWindow Previewsize");
    else if (index == 1)
        text = tr("HDROptionsWindow Berechnung varnelo");
    if (!g_pInfoDockWidget)
        return;
    if (!text.isEmpty())
        g_pInfoDockWidget->UpdateText(text);
    // The dialog's own browser shows a copy of whatever the dock now shows.
    if (InfoBrowser())
        InfoBrowser()->setHtml(g_pInfoDockWidget->TextBrowser()->document()->toHtml());
}

void HDROptionsWindow::showEvent(QShowEvent *event)
{
    m_bApplied = false;
    // Keeps the dock's current text, which done() puts back when the dialog ends.
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->SetSavedText(g_pInfoDockWidget->CurrentText());
    // Selecting the tab that is already current emits no currentChanged, so tabChanged is called
    // directly in that case.
    if (m_pTabWidget->currentIndex() == 0)
        tabChanged(0);
    else
        m_pTabWidget->setCurrentIndex(0);
    // Apply starts enabled only if the last apply left values unwritten.
    m_pApplyButton->setEnabled(m_bValuesUnwritten);
    HDRInfoDialog::showEvent(event);
}

void HDROptionsWindow::done(int result)
{
    // The information dock shows again what it showed before.
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(g_pInfoDockWidget->SavedText());
    HDRInfoDialog::done(result);
}

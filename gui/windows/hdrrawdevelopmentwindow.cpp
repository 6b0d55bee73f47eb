// The loading-parameters window: its form, its reset and the buttons that
// keep one choice of a row.
#include "gui/windows/hdrrawdevelopmentwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The window's m_GlobalPointer member is constructed with this variable and the window itself.
// Code that reaches the window from outside goes through this pointer and must check it for null.
HDRRAWDevelopmentWindow *g_pRAWDevelopment = nullptr;

namespace {

// Fixed pixel sizes for the form's buttons, fields and gaps. SPACER_SIZE is both the width and the
// height of each gap.
constexpr int IMAGE_TYPE_BUTTON_WIDTH = 50;
constexpr int IMAGE_TYPE_BUTTON_HEIGHT = 34;
constexpr int QUALITY_BUTTON_HEIGHT = 22;
constexpr int BOTTOM_BUTTON_SIZE = 34;
constexpr int SCALING_PERCENT_WIDTH = 80;
constexpr int SCALING_METHOD_WIDTH = 195;
constexpr int SCALING_HEIGHT = 24;
constexpr int COLOR_SPACE_WIDTH = 300;
constexpr int SPACER_SIZE = 5;

// Start values that defaultClicked and its Reset helpers put back into the controls.
constexpr double DEFAULT_SCALING_PERCENT = 100.0;
// Index into SCALING_METHODS, so that list must keep its order for this index to keep naming the
// same entry.
constexpr int DEFAULT_SCALING_METHOD = 4; // "O-Spline"
// Index into COLOR_SPACES, so it selects the second entry of that list.
constexpr int DEFAULT_COLOR_SPACE = 1;    // "Colorspace Adobe RGB"
// Used twice: as the denoise slider's centre when the slider is built, and as the value
// ResetDeNoise sets.
constexpr int DEFAULT_DENOISE_STRENGTH = 25;
// Indexes into the quality rows of buttons. The reset checks only the button at this index: the
// first denoise button and the second alignment button.
constexpr int NORMAL_DENOISE_QUALITY = 0;
constexpr int NORMAL_ALIGN_QUALITY = 1;

// One picture-type button: a theme icon name, a tooltip key passed through tr, and whether
// HideUnofferedControls leaves the button visible.
struct SImageType
{
    const char *m_pszIcon;
    const char *m_pszToolTip;
    bool m_bShown;
};

// Sized by IMAGE_TYPE_COUNT, so an extra initializer fails to compile. Entry i is reported by
// getImageTypeIndex as i + 1; for example, the fourth entry checked gives 4. Hidden entries still
// keep their positions.
const SImageType IMAGE_TYPES[HDRRAWDevelopmentWindow::IMAGE_TYPE_COUNT] = {
    {"ImageType_01_Landschaft", "Tooltip ImageType Landschaft", true},
    {"ImageType_02_Architektur", "Tooltip ImageType Architektur", true},
    {"ImageType_03_Nachtaufnahme", "Tooltip ImageType Nachtaufnahme", false},
    {"ImageType_04_Portrait", "Tooltip ImageType Portrait", true},
    {"ImageType_05_Gewoelbe", "Tooltip ImageType alteGewölbe", true},
    {"ImageType_06_Innenraum", "Tooltip ImageType Innenaufnahmen", true},
    {"ImageType_07_Botanik", "Tooltip ImageType Botanik", false},
    {"ImageType_08_Gewaesser", "Tooltip ImageType Gewaesser", false},
    {"ImageType_09_Makroaufnahme", "Tooltip ImageType Makroaufnahme", true},
};

// The order here is the combo index. DEFAULT_SCALING_METHOD 4 selects the fifth entry.
const char *const SCALING_METHODS[] = {"1st order BSpline", "bilinear", "cubic bspline",
                                       "cubic",             "O-Spline", "sinc filter"};

// Nine entries, added in this order to m_pColorSpace. The combo index is the position in this
// list.
const char *const COLOR_SPACES[] = {
    "Colorspace sRGB",           "Colorspace Adobe RGB",      "Colorspace ProPhoto RGB",
    "Colorspace Apple RGB",      "Colorspace Best RGB",       "Colorspace Wide Gamut RGB",
    "Colorspace Colormatch RGB", "Colorspace NTSC RGB",       "Colorspace PAL/SECAM RGB"};

// The entries of the interpolation combo. ResetAlignment selects index 0.
const char *const INTERPOLATIONS[] = {"Interpolation keine",         "Interpolation linear",
                                      "Interpolation quadratisch",   "Interpolation kubisch",
                                      "Interpolation S-Kurve",       "Interpolation S-Kurve quadratisch",
                                      "Interpolation S-Kurve kubisch"};

// A caption plus a tooltip; both are translation keys that are looked up with tr.
struct SCaption
{
    const char *m_pszText;
    const char *m_pszToolTip;
};

// Sized by the header's counts. Index i labels button i of its row.
const SCaption DENOISE_QUALITIES[HDRRAWDevelopmentWindow::DENOISE_QUALITY_COUNT] = {
    {"Qualität normal", "Tooltip DeNoise Quality normal"},
    {"Qualität hoch", "Tooltip DeNoise Quality hoch"},
    {"Qualität ultra", "Tooltip DeNoise Quality ultra"}};

const SCaption ALIGN_QUALITIES[HDRRAWDevelopmentWindow::ALIGN_QUALITY_COUNT] = {
    {"Qualität schnell", "Tooltip Align Quality low"},
    {"Qualität normal", "Tooltip Align Quality normal"},
    {"Qualität hoch", "Tooltip Align Quality high"},
    {"Qualität ultra", "Tooltip Align Quality Ultra"}};

// Indexed by EAlignPass, so the order must match the enum: PASS_SHIFT is first and
// PASS_MICRO_DETAILS is last.
const SCaption ALIGN_PASSES[HDRRAWDevelopmentWindow::ALIGN_PASS_COUNT] = {
    {"Verschiebung korrigieren", "RAW Align Verschiebung"},
    {"Kamerarotation korrigieren", "RAW Align Rotate"},
    {"Kamerazoom korrigieren", "RAW Align Rotate"},
    {"Bewegung/ Scherung/ Drehung korrigieren", "RAW Align Ghosting/Details"},
    {"Mikrodetails korrigieren", "RAW Align Mikrodetails"}};

// A transparent 5 x 5 gap between rows of a group.
QWidget *Spacer(QWidget *parent)
{
    // The spacer is parented to the group, so Qt deletes it together with the group.
    auto *spacer = new QWidget(parent);
    spacer->setFixedSize(SPACER_SIZE, SPACER_SIZE);
    // The ".QWidget" selector matches plain QWidget instances only, not subclasses, so the rule
    // does not spread to other controls in the group.
    spacer->setStyleSheet(QStringLiteral(".QWidget { background-color: transparent; }"));
    return spacer;
}

// The one checked button of a row; the index of the first checked in the
// given order of preference, else fallback.
template <size_t N>
int CheckedIndex(const std::array<QPushButton *, N> &buttons, std::initializer_list<int> order, int fallback)
{
    // The order sets the preference when several buttons are checked. For example, with order {2,
    // 1, 0} and buttons 0 and 2 both checked, the result is 2. Indexes must be below N, because
    // std::array's operator[] does not check them.
    for (int index : order)
        if (buttons[index]->isChecked())
            return index;
    // Returned when no button named in the order is checked.
    return fallback;
}

void HideAll(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets)
        widget->hide();
}

// The comparison is on QObject pointers, so sender() can be passed in directly. A pointer that
// matches no button unchecks the whole row.
template <size_t N> void CheckOnly(const std::array<QPushButton *, N> &buttons, const QObject *chosen)
{
    for (QPushButton *button : buttons)
        button->setChecked(button == chosen);
}

} // namespace

// ---- construction ---------------------------------------------------------------------

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    m_fWhiteBalanceTemperature = -1.0f;
    setWindowIcon(QIcon::fromTheme(QStringLiteral("rawdevelopment")));
    setWindowTitle(tr("RAW-Entwicklung varnelo"));

    // The image-type row goes on top, two columns of groups go below it, and the bottom row comes
    // last.
    auto *form = new QVBoxLayout;
    form->addWidget(CreateImageTypeGroup(), 0, Qt::AlignLeft);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->setAlignment(Qt::AlignTop);
    left->addWidget(CreateScalingGroup());
    left->addWidget(CreateColorSpaceGroup());
    left->addWidget(CreateWhiteBalanceGroup());
    auto *right = new QVBoxLayout;
    right->setAlignment(Qt::AlignTop);
    right->addWidget(CreateDeNoiseGroup());
    right->addWidget(CreateOptimizeGroup());
    right->addWidget(CreateAlignmentGroup());
    right->addWidget(CreateDeGhostGroup());
    columns->addLayout(left);
    columns->addLayout(right);
    form->addLayout(columns);
    // Runs only after every group is built, because it dereferences each control pointer, which is
    // still null before its group exists.
    HideUnofferedControls();
    form->addLayout(CreateBottomRow());
    MainLayout()->addLayout(form);

    // Read before the box is connected, so that the read writes nothing back.
    ShowAgainResetToSettings();
    ShowAgainFromSettings();
    // QAbstractButton::clicked fires on user clicks, not on setChecked. The settings reads above
    // therefore never trigger showAgainClicked.
    connect(m_pShowAgain, &QCheckBox::clicked, this, &HDRRAWDevelopmentWindow::showAgainClicked);

    ConnectWhiteBalance();

    // Gives every control its start value. Through ResetAlignment this also disables the genetic
    // box, because every pass is off.
    defaultClicked();
    Resize(false);
    // The confirm button holds the keyboard focus when the window first appears.
    m_pConfirmButton->setFocus();
    CreateInfoArea();
    // From here on the model reads the loading parameters from this window.
    IImportSettings::SetCurrent(this);
}

HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow()
{
    // The current settings are cleared only if they still point at this window. Another object
    // registered later stays registered.
    if (&IImportSettings::Current() == this)
        IImportSettings::SetCurrent(nullptr);
}

// The title and tooltip are translation keys looked up with tr at run time. Every group gets the
// same fixed width, GROUP_WIDTH. A checkable group shows a check box in its title.
QGroupBox *HDRRAWDevelopmentWindow::CreateGroupBox(const char *title, const char *tooltip, bool checkable)
{
    auto *group = new QGroupBox(tr(title), this);
    group->setFixedWidth(GROUP_WIDTH);
    group->setToolTip(HDRToolTipText(tr(tooltip)));
    group->setCheckable(checkable);
    return group;
}

QWidget *HDRRAWDevelopmentWindow::CreateImageTypeGroup()
{
    m_pImageTypeGroupBox = CreateGroupBox("ImageType", "Tooltip Groupbox ImageType", false);
    auto *row = new QHBoxLayout(m_pImageTypeGroupBox);
    // Button i is stored at index i, so m_pImageTypeButtons lines up with IMAGE_TYPES and with
    // getImageTypeIndex.
    for (int i = 0; i < IMAGE_TYPE_COUNT; ++i) {
        auto *button = new QPushButton(m_pImageTypeGroupBox);
        button->setIcon(QIcon::fromTheme(QLatin1String(IMAGE_TYPES[i].m_pszIcon)));
        button->setFixedSize(IMAGE_TYPE_BUTTON_WIDTH, IMAGE_TYPE_BUTTON_HEIGHT);
        button->setCheckable(true);
        button->setToolTip(HDRToolTipText(tr(IMAGE_TYPES[i].m_pszToolTip)));
        // All nine buttons share one slot, which tells them apart through sender().
        connect(button, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::imageTypeClicked);
        row->addWidget(button);
        m_pImageTypeButtons[i] = button;
    }
    return m_pImageTypeGroupBox;
}

QWidget *HDRRAWDevelopmentWindow::CreateScalingGroup()
{
    m_pScalingGroupBox = CreateGroupBox("Skalierung", "RAW Skalierung Groupbox", false);
    auto *row = new QHBoxLayout(m_pScalingGroupBox);

    m_pScalingPercent = new QDoubleSpinBox(m_pScalingGroupBox);
    m_pScalingPercent->setFixedSize(SCALING_PERCENT_WIDTH, SCALING_HEIGHT);
    m_pScalingPercent->setDecimals(0);
    // The field accepts 10 to 400 percent in whole numbers, with steps of 10.
    // DEFAULT_SCALING_PERCENT, 100, lies inside this range.
    m_pScalingPercent->setRange(10.0, 400.0);
    m_pScalingPercent->setSingleStep(10.0);
    // Holding an arrow key or arrow button speeds up the stepping.
    m_pScalingPercent->setAccelerated(true);
    m_pScalingPercent->setPrefix(QStringLiteral(" "));
    m_pScalingPercent->setSuffix(QStringLiteral(" %"));
    m_pScalingPercent->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScalingPercent->setToolTip(HDRToolTipText(tr("RAW Skalierung Spinbox")));
    row->addWidget(m_pScalingPercent);

    m_pScalingMethod = new QComboBox(m_pScalingGroupBox);
    m_pScalingMethod->setFixedSize(SCALING_METHOD_WIDTH, SCALING_HEIGHT);
    // Six visible rows are enough to show every scaling method without scrolling.
    m_pScalingMethod->setMaxVisibleItems(6);
    for (const char *method : SCALING_METHODS)
        m_pScalingMethod->addItem(tr(method));
    m_pScalingMethod->setToolTip(HDRToolTipText(tr("RAW Skalierung Methode")));
    row->addWidget(m_pScalingMethod);
    return m_pScalingGroupBox;
}

QWidget *HDRRAWDevelopmentWindow::CreateColorSpaceGroup()
{
    m_pColorSpaceGroupBox = CreateGroupBox("Farbraum", "RAW Farbraum Groupbox", true);
    auto *column = new QVBoxLayout(m_pColorSpaceGroupBox);
    m_pColorSpace = new QComboBox(m_pColorSpaceGroupBox);
    m_pColorSpace->setFixedWidth(COLOR_SPACE_WIDTH);
    // Sixteen rows exceed the nine colour spaces, so the list opens without a scroll bar.
    m_pColorSpace->setMaxVisibleItems(16);
    for (const char *space : COLOR_SPACES)
        m_pColorSpace->addItem(tr(space));
    m_pColorSpace->setToolTip(HDRToolTipText(tr("RAW Farbraum")));
    column->addWidget(m_pColorSpace);
    return m_pColorSpaceGroupBox;
}

QWidget *HDRRAWDevelopmentWindow::CreateDeNoiseGroup()
{
    m_pDeNoiseGroupBox = CreateGroupBox("Entrauschen", "RAW DeNoise Groupbox", true);
    auto *column = new QVBoxLayout(m_pDeNoiseGroupBox);
    auto *qualities = new QHBoxLayout;
    for (int i = 0; i < DENOISE_QUALITY_COUNT; ++i) {
        auto *button = new QPushButton(tr(DENOISE_QUALITIES[i].m_pszText), m_pDeNoiseGroupBox);
        button->setFixedHeight(QUALITY_BUTTON_HEIGHT);
        button->setCheckable(true);
        button->setToolTip(HDRToolTipText(tr(DENOISE_QUALITIES[i].m_pszToolTip)));
        // Each button of the row reaches the same slot, which keeps only the clicked button
        // checked.
        connect(button, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::denoiseQualityClicked);
        qualities->addWidget(button);
        m_pDeNoiseQuality[i] = button;
    }
    column->addLayout(qualities);

    m_pDeNoiseStrength = new HDRSlider(m_pDeNoiseGroupBox, tr("Schärfe"), tr("scharf"), tr("weich"),
                                       QStringLiteral("%"), 1, 100, HDRSlider::AUTOMATIC_STEP, 1, false, QString(),
                                       false);
    m_pDeNoiseStrength->SetCenterValueInt(DEFAULT_DENOISE_STRENGTH);
    m_pDeNoiseStrength->setToolTip(HDRToolTipText(tr("RAW DeNoise Slider Schärfe")));
    column->addWidget(m_pDeNoiseStrength);

    m_pDeNoiseDarkPictures = new QCheckBox(tr("dunkle Bilder stärker entrauschen"), m_pDeNoiseGroupBox);
    m_pDeNoiseDarkPictures->setToolTip(HDRToolTipText(tr("RAW DeNoise dunklere Bilder")));
    column->addWidget(m_pDeNoiseDarkPictures);
    m_pDeNoiseHotPixels = new QCheckBox(tr("Hotpixel korrigieren"), m_pDeNoiseGroupBox);
    m_pDeNoiseHotPixels->setToolTip(HDRToolTipText(tr("RAW DeNoise HotPixel")));
    column->addWidget(m_pDeNoiseHotPixels);
    return m_pDeNoiseGroupBox;
}

QWidget *HDRRAWDevelopmentWindow::CreateOptimizeGroup()
{
    m_pOptimizeGroupBox = CreateGroupBox("Optimierung der Belichtung", "RAW Optimize Groupbox", true);
    auto *column = new QVBoxLayout(m_pOptimizeGroupBox);
    // The lambda captures column and this by reference. It is used only within this call, so both
    // stay valid.
    const auto box = [&](const char *caption, const char *tooltip) {
        auto *checkBox = new QCheckBox(tr(caption), m_pOptimizeGroupBox);
        checkBox->setToolTip(HDRToolTipText(tr(tooltip)));
        column->addWidget(checkBox);
        return checkBox;
    };
    m_pOptimizeExposure = box("Belichtung optimieren", "RAW Optimize Belichtung optimieren");
    m_pOptimizeDarkAreas = box("dunkle Bereiche farblich optimieren", "RAW Optimize Darkgrey");
    m_pOptimizeLights = box("Details in Lichtern extrahieren", "RAW Optimize Lights");
    m_pOptimizeSensorData = box("original Sensordaten verwenden (RAW)", "RAW Optimize SensorData");
    return m_pOptimizeGroupBox;
}

QWidget *HDRRAWDevelopmentWindow::CreateAlignmentGroup()
{
    m_pAlignmentGroupBox = CreateGroupBox("Ausrichtung", "RAW Alignment Groupbox", true);
    auto *column = new QVBoxLayout(m_pAlignmentGroupBox);
    auto *qualities = new QHBoxLayout;
    for (int i = 0; i < ALIGN_QUALITY_COUNT; ++i) {
        auto *button = new QPushButton(tr(ALIGN_QUALITIES[i].m_pszText), m_pAlignmentGroupBox);
        button->setFixedHeight(QUALITY_BUTTON_HEIGHT);
        button->setCheckable(true);
        button->setToolTip(HDRToolTipText(tr(ALIGN_QUALITIES[i].m_pszToolTip)));
        connect(button, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::alignQualityClicked);
        qualities->addWidget(button);
        m_pAlignQuality[i] = button;
    }
    column->addLayout(qualities);

    m_pAlignAutoCrop = new QCheckBox(tr("automatischer Beschnitt ausgerichteter Bilder"), m_pAlignmentGroupBox);
    m_pAlignAutoCrop->setToolTip(HDRToolTipText(tr("RAW automatischer Beschnitt")));
    column->addWidget(m_pAlignAutoCrop);
    column->addWidget(Spacer(m_pAlignmentGroupBox));
    for (int i = 0; i < ALIGN_PASS_COUNT; ++i) {
        auto *pass = new QCheckBox(tr(ALIGN_PASSES[i].m_pszText), m_pAlignmentGroupBox);
        pass->setToolTip(HDRToolTipText(tr(ALIGN_PASSES[i].m_pszToolTip)));
        // Connected to toggled rather than clicked, so programmatic changes also refresh the
        // genetic box. A box that is already off emits nothing when it is set off again.
        connect(pass, &QCheckBox::toggled, this, &HDRRAWDevelopmentWindow::alignmentAlgorithmSelected);
        column->addWidget(pass);
        m_pAlignPasses[i] = pass;
    }

    m_pAlignAccuracy = new HDRSlider(m_pAlignmentGroupBox, tr("Genauigkeit"), tr("gering"), tr("hoch"),
                                     QStringLiteral("%"), 1, 100, HDRSlider::AUTOMATIC_STEP, 1, false, QString(),
                                     false);
    m_pAlignAccuracy->SetCenterValueF(0.5f);
    m_pAlignAccuracy->setToolTip(HDRToolTipText(tr("RAW Align Genauigkeit Slider")));
    column->addWidget(m_pAlignAccuracy);
    m_pAlignSearchRadius = new HDRSlider(m_pAlignmentGroupBox, tr("Suchradius"), tr("gering"), tr("hoch"),
                                         QStringLiteral("px"), 0, 100, HDRSlider::AUTOMATIC_STEP, 1, false,
                                         QString(), false);
    // The accuracy slider runs from 1 to 100 percent and the search radius from 0 to 100 px. Both
    // are centred with the same 0.5, and the reset returns them to that centre.
    m_pAlignSearchRadius->SetCenterValueF(0.5f);
    m_pAlignSearchRadius->setToolTip(HDRToolTipText(tr("RAW Align Suchradius Slider")));
    column->addWidget(m_pAlignSearchRadius);
    column->addWidget(Spacer(m_pAlignmentGroupBox));

    m_pAlignGenetic = new QCheckBox(tr("genetischen Algorithmus verwenden"), m_pAlignmentGroupBox);
    m_pAlignGenetic->setToolTip(HDRToolTipText(tr("RAW genetischer Algorithmus")));
    column->addWidget(m_pAlignGenetic);

    // Offered by no layout: the artefact interpolation keeps its entry only.
    m_pAlignInterpolation = new QComboBox(m_pAlignmentGroupBox);
    for (const char *interpolation : INTERPOLATIONS)
        m_pAlignInterpolation->addItem(tr(interpolation));
    m_pAlignInterpolation->setToolTip(HDRToolTipText(tr("RAW tooltip Ausrichtungsartefakte reduzieren")));
    return m_pAlignmentGroupBox;
}

QWidget *HDRRAWDevelopmentWindow::CreateDeGhostGroup()
{
    m_pDeGhostGroupBox = CreateGroupBox("Geisterbildkorrektur", "RAW DeGhost Groupbox", true);
    auto *column = new QVBoxLayout(m_pDeGhostGroupBox);
    m_pDeGhostLocalMTB = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalMTB->setToolTip(HDRToolTipText(tr("tooltip use local MTB")));
    column->addWidget(m_pDeGhostLocalMTB);
    m_pDeGhostStrength = new HDRSlider(m_pDeGhostGroupBox, tr("Schärfe"), tr("schwach"), tr("stark"),
                                       QStringLiteral("%"), 1, 100, HDRSlider::AUTOMATIC_STEP, 1, false, QString(),
                                       false);
    m_pDeGhostStrength->SetCenterValueF(0.5f);
    m_pDeGhostStrength->setToolTip(HDRToolTipText(tr("RAW DeGhost Slider Schärfe")));
    column->addWidget(m_pDeGhostStrength);
    // This box is refreshed from the model's panorama mode at each showing, and written back only
    // in confirmClicked.
    m_pPanorama = new QCheckBox(tr("panorama checkbox"), m_pDeGhostGroupBox);
    m_pPanorama->setToolTip(HDRToolTipText(tr("tooltip panorama checkbox")));
    column->addWidget(m_pPanorama);
    return m_pDeGhostGroupBox;
}

QLayout *HDRRAWDevelopmentWindow::CreateBottomRow()
{
    auto *row = new QHBoxLayout;
    // Icon-only button with empty text. The confirm button is built the same way.
    m_pDefaultButton = new QPushButton(QIcon::fromTheme(QStringLiteral("SetDefault")), QString(), this);
    m_pDefaultButton->setFixedSize(BOTTOM_BUTTON_SIZE, BOTTOM_BUTTON_SIZE);
    m_pDefaultButton->setToolTip(HDRToolTipText(tr("RAW auf Standardwerte zurücksetzen")));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::defaultClicked);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);

    m_pShowAgain = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAgain->setToolTip(HDRToolTipText(tr("Tooltip Fenster immer anzeigen")));
    row->addWidget(m_pShowAgain, 0, Qt::AlignHCenter);

    m_pConfirmButton = new QPushButton(QIcon::fromTheme(QStringLiteral("Continue")), QString(), this);
    m_pConfirmButton->setFixedSize(BOTTOM_BUTTON_SIZE, BOTTOM_BUTTON_SIZE);
    m_pConfirmButton->setToolTip(HDRToolTipText(tr("RAW Bestätigen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::confirmClicked);
    row->addWidget(m_pConfirmButton, 0, Qt::AlignRight);
    return row;
}

// Only the colour-space and white-balance groups stay visible. Hidden controls still exist and
// keep their values, so the model's reads still see the reset values. Children hidden explicitly
// stay hidden even if their group is shown later; m_pOptimizeDarkAreas is not among them.
void HDRRAWDevelopmentWindow::HideUnofferedControls()
{
    // Removes the three types marked as not shown. Their buttons remain in the array and keep
    // their indexes.
    for (int i = 0; i < IMAGE_TYPE_COUNT; ++i)
        if (!IMAGE_TYPES[i].m_bShown)
            m_pImageTypeButtons[i]->hide();
    HideAll({m_pImageTypeGroupBox, m_pScalingGroupBox});
    HideAll({m_pDeNoiseQuality[0], m_pDeNoiseQuality[1], m_pDeNoiseQuality[2], m_pDeNoiseStrength,
             m_pDeNoiseDarkPictures, m_pDeNoiseHotPixels, m_pDeNoiseGroupBox});
    HideAll({m_pOptimizeSensorData, m_pOptimizeGroupBox, m_pOptimizeExposure, m_pOptimizeLights});
    HideAll({m_pAlignQuality[0], m_pAlignQuality[1], m_pAlignQuality[2], m_pAlignQuality[3], m_pAlignInterpolation,
             m_pAlignPasses[PASS_CAMERA_ROTATION], m_pAlignPasses[PASS_CAMERA_ZOOM], m_pAlignPasses[PASS_SHIFT],
             m_pAlignAutoCrop, m_pAlignPasses[PASS_MOTION_SHEAR_ROTATION], m_pAlignPasses[PASS_MICRO_DETAILS],
             m_pAlignAccuracy, m_pAlignSearchRadius, m_pAlignGenetic, m_pAlignmentGroupBox});
    HideAll({m_pDeGhostLocalMTB, m_pDeGhostStrength, m_pPanorama, m_pDeGhostGroupBox});
}

// ---- the reset ------------------------------------------------------------------------

void HDRRAWDevelopmentWindow::defaultClicked()
{
    m_pScalingPercent->setValue(DEFAULT_SCALING_PERCENT);
    m_pScalingMethod->setCurrentIndex(DEFAULT_SCALING_METHOD);
    // With no type checked, getImageTypeIndex returns 0.
    for (QPushButton *button : m_pImageTypeButtons)
        button->setChecked(false);
    // The group starts unchecked, while its combo still preselects DEFAULT_COLOR_SPACE.
    m_pColorSpaceGroupBox->setChecked(false);
    m_pColorSpace->setCurrentIndex(DEFAULT_COLOR_SPACE);
    ResetWhiteBalance();
    ResetDeNoise();
    ResetOptimize();
    ResetAlignment();
    ResetDeGhost();
}

void HDRRAWDevelopmentWindow::ResetDeNoise()
{
    // Checks only the first ("normal") denoise button.
    CheckOnly(m_pDeNoiseQuality, m_pDeNoiseQuality[NORMAL_DENOISE_QUALITY]);
    m_pDeNoiseGroupBox->setChecked(false);
    m_pDeNoiseStrength->SetValueInt(DEFAULT_DENOISE_STRENGTH);
    m_pDeNoiseDarkPictures->setChecked(true);
    m_pDeNoiseHotPixels->setChecked(false);
}

void HDRRAWDevelopmentWindow::ResetOptimize()
{
    m_pOptimizeGroupBox->setChecked(false);
    m_pOptimizeExposure->setChecked(true);
    m_pOptimizeDarkAreas->setChecked(false);
    m_pOptimizeLights->setChecked(false);
    m_pOptimizeSensorData->setChecked(true);
}

void HDRRAWDevelopmentWindow::ResetAlignment()
{
    m_pAlignmentGroupBox->setChecked(false);
    CheckOnly(m_pAlignQuality, m_pAlignQuality[NORMAL_ALIGN_QUALITY]);
    // Only the passes that were on emit toggled here.
    for (QCheckBox *pass : m_pAlignPasses)
        pass->setChecked(false);
    // A pass box that was already off announces nothing.
    alignmentAlgorithmSelected();
    // Returns each slider to the centre it was given when it was built.
    m_pAlignAccuracy->SetToCenterValue();
    m_pAlignSearchRadius->SetToCenterValue();
    m_pAlignGenetic->setChecked(false);
    m_pAlignAutoCrop->setChecked(false);
    m_pAlignInterpolation->setCurrentIndex(0);
}

void HDRRAWDevelopmentWindow::ResetDeGhost()
{
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalMTB->setChecked(true);
    m_pDeGhostStrength->SetToCenterValue();
}

// ---- rows of buttons with one choice --------------------------------------------------------

int HDRRAWDevelopmentWindow::getImageTypeIndex() const
{
    // Returns the first checked button; adding 1 leaves 0 free to mean that none is checked.
    for (int i = 0; i < IMAGE_TYPE_COUNT; ++i)
        if (m_pImageTypeButtons[i]->isChecked())
            return i + 1;
    return 0;
}

// A checkable button toggles before clicked is emitted. An unchecked button therefore becomes
// checked, and the loop clears the others, so at most one stays checked.
void HDRRAWDevelopmentWindow::imageTypeClicked()
{
    // The sender keeps what its own click gave it: a second click clears the choice.
    for (QPushButton *button : m_pImageTypeButtons)
        if (button != sender())
            button->setChecked(false);
}

// CheckOnly checks the sender again even when its click unchecked it, so the row always keeps
// exactly one button checked. For example, clicking the checked "hoch" button toggles it off, and
// this call turns it back on.
void HDRRAWDevelopmentWindow::denoiseQualityClicked()
{
    CheckOnly(m_pDeNoiseQuality, sender());
}

void HDRRAWDevelopmentWindow::alignQualityClicked()
{
    CheckOnly(m_pAlignQuality, sender());
}

int HDRRAWDevelopmentWindow::GetDenoiseQualityByCheckdState() const
{
    // Prefers the highest checked quality. With no button checked the result is 1, even though the
    // reset checks index 0.
    return CheckedIndex(m_pDeNoiseQuality, {2, 1, 0}, 1);
}

int HDRRAWDevelopmentWindow::GetAlignQualityByCheckdState() const
{
    // Prefers the highest checked quality. With no button checked the result is 1, the "normal"
    // button that the reset checks.
    return CheckedIndex(m_pAlignQuality, {3, 2, 1, 0}, 1);
}

// The genetic box is enabled only while at least one pass is checked. Disabling it leaves its
// check state unchanged.
void HDRRAWDevelopmentWindow::alignmentAlgorithmSelected()
{
    bool anyPass = false;
    for (const QCheckBox *pass : m_pAlignPasses)
        anyPass = anyPass || pass->isChecked();
    m_pAlignGenetic->setEnabled(anyPass);
}

// ---- opening and closing --------------------------------------------------------------------

void HDRRAWDevelopmentWindow::showEvent(QShowEvent *event)
{
    // The dock's current text is saved, then replaced by this window's topic and version text;
    // done puts the saved text back.
    if (g_pInfoDockWidget) {
        g_pInfoDockWidget->SetSavedText(g_pInfoDockWidget->CurrentText());
        g_pInfoDockWidget->UpdateText(tr("HDRRAWDevelopmentWindow varnelo Topic") +
                                      tr("HDRRAWDevelopmentWindow varnelo VERSION_NORMAL"));
    }
    // Mode 1 means panorama on, and any other value unchecks the box. Re-reading it at each
    // showing discards edits that were never confirmed.
    m_pPanorama->setChecked(MP_UI_GetPainterPanoramaMode() == 1);
    // The base class's showEvent runs after the window's own setup.
    HDRInfoDialog::showEvent(event);
}

void HDRRAWDevelopmentWindow::done(int r)
{
    // Puts back the text saved in showEvent. done runs however the dialog ends.
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(g_pInfoDockWidget->SavedText());
    HDRInfoDialog::done(r);
    // Emitted after the base done, so listeners see the dialog already finished.
    emit closed();
}

void HDRRAWDevelopmentWindow::confirmClicked()
{
    // Only confirming writes the panorama mode. Closing the window any other way leaves the mode
    // as it was.
    MP_UI_SetPainterPanoramaMode(m_pPanorama->isChecked() ? 1 : 0);
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->SetPaintPanoramaActionByMode();
    // QDialog handles a close by rejecting, so done still runs here. It restores the dock text and
    // emits closed.
    close();
}

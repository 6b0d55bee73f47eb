/*
 * A modal dialog for editing the geometry sets of an HDRPositionPicker over the picture on screen.
 * Show loads the picker's sets into the CGeometryLabel and runs the dialog. The three sliders edit
 * the selected shape, the icon buttons add, invert, duplicate or delete shapes, and the display
 * buttons choose how the mask is shown. Each finished change writes all shapes back into the
 * picker through WriteBack. Update then renders the view again and enables only the controls that
 * fit the current selection. A timer drives the shapes' pulse and runs only while the dialog is
 * shown.
 */
#include "gui/view/hdrgeometrypainter.h"

#include "engine/MP_calc.h"
#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/view/hdrgeometrylabel.h"
#include "gui/view/hdrgeometryshape.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Control sizes in pixels; kSliderValueWidth is scaled through _gui::AdjustWidth before use.
constexpr int kSliderWidth = 200;
constexpr int kSliderValueWidth = 28;
constexpr int kMinSliderSpacing = 20;
constexpr int kCommandWidth = 106;
constexpr int kCommandHeight = 34;
constexpr int kIconButtonSide = 34;
const char *const kSliderGroove = "stop:0 #3f3f3f, stop:1 #dfdfdf";

// The untranslated texts of one slider, passed through tr when the slider is created.
struct SSliderText
{
    const char *m_pszName;
    const char *m_pszLeft;
    const char *m_pszRight;
    const char *m_pszTooltip;
};

// Roundness (the shape's exponent), edge sharpness and strength (intensity).
constexpr SSliderText kSliders[3] = {
    {QT_TRANSLATE_NOOP("CGeometryPainter", "Rundung"), QT_TRANSLATE_NOOP("CGeometryPainter", "Raute"),
     QT_TRANSLATE_NOOP("CGeometryPainter", "Rechteck"),
     QT_TRANSLATE_NOOP("CGeometryPainter", "tooltip Geometry Window Exponent")},
    {QT_TRANSLATE_NOOP("CGeometryPainter", "Schärfe"), QT_TRANSLATE_NOOP("CGeometryPainter", "Weich"),
     QT_TRANSLATE_NOOP("CGeometryPainter", "Scharf"),
     QT_TRANSLATE_NOOP("CGeometryPainter", "tooltip Geometry Window Sharpness")},
    {QT_TRANSLATE_NOOP("CGeometryPainter", "Stärke"), QT_TRANSLATE_NOOP("CGeometryPainter", "Gering"),
     QT_TRANSLATE_NOOP("CGeometryPainter", "Hoch"),
     QT_TRANSLATE_NOOP("CGeometryPainter", "tooltip Geometry Window Intensity")},
};

// A theme icon name and its untranslated tool-tip key.
struct SIconButton
{
    const char *m_pszIcon;
    const char *m_pszTooltip;
};

// The index becomes the button's id in the display group. It is then used directly as the display
// mode, so the order must follow DISPLAY_NONE, DISPLAY_SINGLE and DISPLAY_ALL.
constexpr SIconButton kDisplayButtons[3] = {
    {"GeometryShowNone", QT_TRANSLATE_NOOP("CGeometryPainter", "tooltip Geometry Window Display Geometries None")},
    {"GeometryShowSingle", QT_TRANSLATE_NOOP("CGeometryPainter", "tooltip Geometry Window Display Geometries Single")},
    {"GeometryShowAll", QT_TRANSLATE_NOOP("CGeometryPainter", "tooltip Geometry Window Display Geometries All")},
};

// When set, this replaces the main window's result buffer as the picture source.
CGeometryPainter::PictureSource s_pPictureSource = nullptr;

QRect defaultScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the rect is empty, which gives a picture label of 0 by 0.
    return screen ? screen->geometry() : QRect();
}

float sliderValue(const HDRSlider *slider)
{
    // Slider values are clamped to 0..1 before they reach the shape data.
    return _hlp::MathClamp(slider->GetValueF(), 0.0f, 1.0f);
}

} // namespace

const unsigned short *CGeometryPainter::PictureOnScreen(int *width, int *height)
{
    *width = 0;
    *height = 0;
    // The sizes are zeroed first, so callers see 0 by 0 unless the source fills them; a set source
    // takes precedence over the main window.
    if (s_pPictureSource)
        return s_pPictureSource(width, height);
    return g_pHDRMainWindow ? g_pHDRMainWindow->GetActualResultBuffer(width, height) : nullptr;
}

void CGeometryPainter::SetPictureSource(PictureSource source)
{
    // Passing null makes the main window the source again.
    s_pPictureSource = source;
}

// ---- construction -------------------------------------------------------------------------

CGeometryPainter::CGeometryPainter(QWidget *parent)
    : QDialog(parent)
{
    const QRect screen = defaultScreen();
    // The picture label takes fWINDOW_SCALE of the primary screen in each direction, and the
    // slider spacing is derived from that width.
    m_iLabelWidth = static_cast<int>(screen.width() * fWINDOW_SCALE);
    m_iLabelHeight = static_cast<int>(screen.height() * fWINDOW_SCALE);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    setWindowTitle(tr("Geometry Painter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint
                   | Qt::CustomizeWindowHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowOpacity(1.0);
    auto *layout = new QVBoxLayout(this);
    _gui::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // SetFixedSize keeps the dialog at its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_pTimer = new QTimer(this);
    // The timer is started only in showEvent and stopped in hideEvent.
    m_pTimer->setInterval(TIMER_INTERVAL_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CGeometryPainter::OnTimer);

    CreateTitleRow();
    CreateSliderRow();
    CreatePictureRow();
    CreateButtonRow();
    // The rows are created in display order, each appended to the vertical layout. The controls
    // then start at centre values with no mask shown.
    ResetsDialogControls();
}

void CGeometryPainter::CreateTitleRow()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    m_pTitle = new QLabel(this);
    QFont font = m_pTitle->font();
    // The title uses twice the point size, underlined, and is followed by spacing equal to that
    // point size.
    font.setPointSizeF(font.pointSizeF() * 2.0);
    font.setUnderline(true);
    m_pTitle->setFont(font);
    m_pTitle->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_pTitle, 0, Qt::AlignHCenter);
    layout->addSpacing(static_cast<int>(font.pointSizeF()));
}

void CGeometryPainter::CreateSliderRow()
{
    auto *row = new QHBoxLayout();
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    // The spacing between sliders scales with the label width, but is never under 20 pixels.
    const int spacing = std::max(_hlp::MathRound(fSLIDER_SPACER_SCALE * static_cast<float>(m_iLabelWidth)),
                                 kMinSliderSpacing);
    row->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            row->addSpacing(spacing);
        // The view follows a slider while it is dragged: its values are
        // reported during the drag. The name sits centred between the
        // captions: the right-aligned name of 90 pixels leaves no room for
        // the value box in 200 pixels.
        auto *slider = new HDRSlider(this, tr(kSliders[i].m_pszName), tr(kSliders[i].m_pszLeft),
                                     tr(kSliders[i].m_pszRight), QStringLiteral("%"), 0, 100,
                                     HDRSlider::AUTOMATIC_STEP, 1u, true, QLatin1String(kSliderGroove), true);
        // The value box follows the text size, so that "100" fits, and the
        // slider grows beyond its 200 pixels where the name, the value and
        // both captions need more in the interface's font and language.
        slider->SetValueWidth(_gui::AdjustWidth(kSliderValueWidth));
        // Polishing first applies style and font, so minimumSizeHint reflects the real text sizes.
        slider->ensurePolished();
        slider->setFixedWidth(std::max(kSliderWidth, slider->minimumSizeHint().width()));
        slider->SetCenterValueF(0.5f);
        slider->setToolTip(HDRToolTipText(tr(kSliders[i].m_pszTooltip)));
        // controlUpdated moves the view along during a drag; controlFinished also writes back to
        // the picker.
        connect(slider, &HDRSlider::controlUpdated, this, &CGeometryPainter::OnSliderControlUpdated);
        connect(slider, &HDRSlider::controlFinished, this, &CGeometryPainter::OnSliderControlFinished);
        row->addWidget(slider);
        m_apSliders[i] = slider;
    }
    row->addStretch(1);
}

void CGeometryPainter::CreatePictureRow()
{
    m_pLabel = new CGeometryLabel(this);
    m_pLabel->setFixedSize(m_iLabelWidth, m_iLabelHeight);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_pLabel);
    // SigUpdate from mouse input renders the view again. Each shape's changes are written back,
    // and its selection changes load the sliders.
    connect(m_pLabel, &CGeometryLabel::SigUpdate, this, &CGeometryPainter::OnUpdate);
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        connect(m_pLabel->Geometry(i), &CGeometry::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);
        connect(m_pLabel->Geometry(i), &CGeometry::SigSelectionChanged, this, &CGeometryPainter::OnSelectionChanged);
    }
}

QPushButton *CGeometryPainter::IconButton(const char *icon, const char *tooltip)
{
    auto *button = new QPushButton(this);
    button->setFixedSize(kIconButtonSide, kIconButtonSide);
    // Theme lookup falls back to an empty icon.
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), QIcon()));
    button->setToolTip(HDRToolTipText(tr(tooltip)));
    return button;
}

void CGeometryPainter::CreateButtonRow()
{
    auto *row = new QHBoxLayout();
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    row->addSpacing(_gui::AdjustWidth(12));
    m_pResetButton = new QPushButton(tr("Reset"), this);
    m_pResetButton->setFixedSize(kCommandWidth, kCommandHeight);
    m_pResetButton->setToolTip(HDRToolTipText(tr("tooltip Geometry Window Reset")));
    row->addWidget(m_pResetButton, 1, Qt::AlignLeft);

    auto *icons = new QHBoxLayout();
    row->addLayout(icons);
    m_pAddPositiveButton = IconButton("GeometryAddPositive", QT_TR_NOOP("tooltip Geometry Window Add Positive"));
    m_pAddNegativeButton = IconButton("GeometryAddNegative", QT_TR_NOOP("tooltip Geometry Window Add Negative"));
    m_pInvertButton = IconButton("GeometryInvert", QT_TR_NOOP("tooltip Geometry Window Invert Selected"));
    m_pDuplicateButton = IconButton("GeometryDuplicate", QT_TR_NOOP("tooltip Geometry Window Duplicate Selected"));
    m_pDeleteButton = IconButton("GeometrySingleDelete", QT_TR_NOOP("tooltip Geometry Window Delete Selected"));
    icons->addWidget(m_pAddPositiveButton);
    icons->addWidget(m_pAddNegativeButton);
    icons->addSpacing(_gui::AdjustWidth(10));
    icons->addWidget(m_pInvertButton);
    icons->addWidget(m_pDuplicateButton);
    icons->addWidget(m_pDeleteButton);
    icons->addSpacing(_gui::AdjustWidth(50));
    m_pDisplayGroup = new QButtonGroup(this);
    // Exclusive, so exactly one display button stays checked.
    m_pDisplayGroup->setExclusive(true);
    for (int id = 0; id < 3; ++id) {
        m_apDisplayButtons[id] = IconButton(kDisplayButtons[id].m_pszIcon, kDisplayButtons[id].m_pszTooltip);
        m_apDisplayButtons[id]->setCheckable(true);
        m_pDisplayGroup->addButton(m_apDisplayButtons[id], id);
        icons->addWidget(m_apDisplayButtons[id]);
    }

    m_pFinishButton = new QPushButton(tr("Beenden"), this);
    m_pFinishButton->setFixedSize(kCommandWidth, kCommandHeight);
    m_pFinishButton->setToolTip(HDRToolTipText(tr("tooltip Geometry Window Beenden")));
    row->addWidget(m_pFinishButton, 1, Qt::AlignRight);
    row->addSpacing(_gui::AdjustWidth(12));

    connect(m_pResetButton, &QPushButton::clicked, this, &CGeometryPainter::OnReset);
    connect(m_pAddPositiveButton, &QPushButton::clicked, this, &CGeometryPainter::OnAddPos);
    connect(m_pAddNegativeButton, &QPushButton::clicked, this, &CGeometryPainter::OnAddNeg);
    connect(m_pInvertButton, &QPushButton::clicked, this, &CGeometryPainter::OnInvertSelected);
    connect(m_pDuplicateButton, &QPushButton::clicked, this, &CGeometryPainter::OnDuplicateSelected);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CGeometryPainter::OnDeleteSelected);
    connect(m_pFinishButton, &QPushButton::clicked, this, &CGeometryPainter::OnFinish);
    // idPressed passes the id set when the button was added.
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CGeometryPainter::OnDisplayGeometriesChanged);
}

void CGeometryPainter::ResetsDialogControls()
{
    for (HDRSlider *slider : m_apSliders)
        slider->SetValueF(0.5f);
    m_uDisplayMode = DISPLAY_NONE;
    // setChecked raises no press, so the mode is set directly as well.
    m_apDisplayButtons[DISPLAY_NONE]->setChecked(true);
}

// ---- opening and refreshing ----------------------------------------------------------------

void CGeometryPainter::Show(HDRPositionPicker *picker, const QString &title)
{
    int width = 0;
    int height = 0;
    // Without a picker or a picture nothing opens, and m_pPicker keeps its previous value.
    if (!picker || !PictureOnScreen(&width, &height) || width < 1 || height < 1)
        return;
    m_pPicker = picker;
    m_pTitle->setText(title);
    // The shapes are loaded from the picker before the dialog runs.
    m_pLabel->SetGeometries(picker);
    HDRDialogSeams::Exec(*this);
}

bool CGeometryPainter::Refresh()
{
    // A hidden dialog is not refreshed, and false tells the caller so.
    if (!isVisible())
        return false;
    Update();
    return true;
}

void CGeometryPainter::Update()
{
    m_pLabel->Update();
    // Sliders, invert and delete need a selection, the add buttons a free set, duplicate both, and
    // reset any set in use.
    const bool selected = m_pLabel->IsGeometrySelected();
    const bool unused = m_pLabel->IsGeometryUnused();
    for (HDRSlider *slider : m_apSliders)
        slider->SetEnabled(selected);
    m_pResetButton->setEnabled(m_pLabel->IsGeometryInUse());
    m_pAddPositiveButton->setEnabled(unused);
    m_pAddNegativeButton->setEnabled(unused);
    m_pInvertButton->setEnabled(selected);
    m_pDeleteButton->setEnabled(selected);
    m_pDuplicateButton->setEnabled(selected && unused);
    // repaint paints at once instead of queuing a paint event.
    repaint();
}

void CGeometryPainter::OnUpdate()
{
    Update();
}

// ---- write-back and sliders ----------------------------------------------------------------

void CGeometryPainter::WriteBack()
{
    if (!m_pPicker)
        return;
    // A call that arrives while a write-back is running only marks it pending. The running loop
    // then writes again, so the picker ends with the latest shapes and no write-back nests inside
    // another.
    if (m_bWritingBack) {
        m_bWriteBackPending = true;
        return;
    }
    m_bWritingBack = true;
    do {
        m_bWriteBackPending = false;
        m_pLabel->GetGeometries(m_pPicker);
        m_pPicker->ForceValueUpdate();
    } while (m_bWriteBackPending);
    m_bWritingBack = false;
}

void CGeometryPainter::OnUpdateGeometry()
{
    WriteBack();
}

void CGeometryPainter::SyncSliderControls(bool toSliders)
{
    // Without a selection neither the sliders nor the shapes change.
    if (!m_pLabel->IsGeometrySelected())
        return;
    SGeometryData data = m_pLabel->GetSelectedData();
    if (toSliders) {
        // Slider 0 is the exponent, 1 the sharpness and 2 the intensity, in both directions.
        m_apSliders[0]->SetValueF(data.exponent);
        m_apSliders[1]->SetValueF(data.sharpness);
        m_apSliders[2]->SetValueF(data.intensity);
        return;
    }
    // The set is read from the selected shape first, so its other fields stay as they were.
    data.exponent = sliderValue(m_apSliders[0]);
    data.sharpness = sliderValue(m_apSliders[1]);
    data.intensity = sliderValue(m_apSliders[2]);
    m_pLabel->SetSelectedData(data);
}

void CGeometryPainter::OnSelectionChanged()
{
    SyncSliderControls(true);
}

void CGeometryPainter::OnSliderControlUpdated()
{
    // During a drag only the shape and the view change; the picker is written once controlFinished
    // arrives.
    SyncSliderControls(false);
    Update();
}

void CGeometryPainter::OnSliderControlFinished()
{
    SyncSliderControls(false);
    WriteBack();
    Update();
}

// ---- commands ------------------------------------------------------------------------------

void CGeometryPainter::Command(const std::function<void()> &command)
{
    // Without a picker the commands do nothing; after each one, the picker gets all shapes and the
    // view is rendered again.
    if (!m_pPicker)
        return;
    command();
    WriteBack();
    Update();
}

void CGeometryPainter::OnAddPos()
{
    Command([this] { m_pLabel->AddGeometry(true); });
}

void CGeometryPainter::OnAddNeg()
{
    Command([this] { m_pLabel->AddGeometry(false); });
}

void CGeometryPainter::OnInvertSelected()
{
    Command([this] { m_pLabel->InvertSelectedGeometry(); });
}

void CGeometryPainter::OnDuplicateSelected()
{
    Command([this] { m_pLabel->DuplicateSelectedGeometry(); });
}

void CGeometryPainter::OnDeleteSelected()
{
    Command([this] { m_pLabel->DeleteSelectedGeometry(); });
}

void CGeometryPainter::OnReset()
{
    if (!m_pPicker)
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Alle Geometrien löschen"),
                      tr("Sollen alle Geometrien wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
    HDRDialogSeams::Exec(box);
    // Only a Yes answer clears the sets.
    if (!box.YesClicked())
        return;
    Command([this] {
        // The picker is reset to its defaults and the shapes are reloaded from it; Command then
        // writes them back.
        m_pPicker->ResetToDefaultValues();
        m_pLabel->SetGeometries(m_pPicker);
    });
}

void CGeometryPainter::OnFinish()
{
    // Each finished change is already in the picker when the dialog closes.
    accept();
}

void CGeometryPainter::OnDisplayGeometriesChanged(int iButtonId)
{
    // Any id other than single or all falls back to no display.
    const bool shown = iButtonId == DISPLAY_SINGLE || iButtonId == DISPLAY_ALL;
    m_uDisplayMode = shown ? static_cast<unsigned int>(iButtonId) : static_cast<unsigned int>(DISPLAY_NONE);
    Update();
}

// ---- shapes shown while the cursor is over the window, and their pulse ----------------------

void CGeometryPainter::enterEvent(QEnterEvent *event)
{
    // The shapes are shown while the pointer is over the dialog.
    m_bShowGeometries = true;
    Update();
    QDialog::enterEvent(event);
}

void CGeometryPainter::leaveEvent(QEvent *event)
{
    // Leaving into a child widget leaves the shapes shown.
    if (!geometry().contains(QCursor::pos())) {
        // QCursor::pos is global and a top-level dialog's geometry is in screen coordinates, so
        // the shapes hide only when the pointer is really outside.
        m_bShowGeometries = false;
        Update();
    }
    QDialog::leaveEvent(event);
}

void CGeometryPainter::showEvent(QShowEvent *event)
{
    // Restarting the tick base on show keeps the hidden time out of the first pulse step.
    m_dLastTick = MP_UI_GetActualTime();
    m_pTimer->start(TIMER_INTERVAL_MS);
    Update();
    QDialog::showEvent(event);
}

void CGeometryPainter::hideEvent(QHideEvent *event)
{
    m_pTimer->stop();
    QDialog::hideEvent(event);
}

void CGeometryPainter::OnTimer()
{
    if (!m_pPicker || !isVisible())
        return;
    // The elapsed time is measured from the previous tick before the tick is taken again, and the
    // label wraps it into its pulse.
    const double elapsed = MP_UI_CalcTimeDifference(m_dLastTick);
    m_dLastTick = MP_UI_GetActualTime();
    m_pLabel->OnTimer(elapsed);
    repaint();
}

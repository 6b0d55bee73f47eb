/*
 * Builds a labelled horizontal slider whose QAbstractSlider base holds the value, with an inner
 * _QSlider for dragging and, above it, captions and an optional name, value box and unit.
 * SetValueInt is the one path that stores a value: it snaps to the grating step and writes the
 * base, the box and the inner slider with their signals blocked, so no copy echoes back. User
 * input arrives through the inner slider's valueChanged, sliderReleased and sliderPressed and the
 * box's valueChanged, and leaves as valueUpdated, controlUpdated and controlFinished, with
 * m_iLastReportedValue suppressing repeat reports. Float setters map 0..1 onto the integer range,
 * and radius mode rescales the maximum from the calculation quality on each paint.
 */
#include "gui/base/hdrslider.h"

#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/base/mainwindowhost.h"

#include "engine/MP_calc.h"
#include "platform/log.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdint>

namespace {

const char *const VALUE_BOX_STYLE =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";
constexpr double DOUBLE_PRESS_MS = 200.0;
constexpr int VALUE_BOX_WIDTH = 40;
constexpr int SLIDER_HEIGHT = 14;
constexpr int SPACER_WIDTH = 4;

double (*s_pClock)() = nullptr;

// The step that suits the range: about twenty steps from end to end.
int AutomaticStep(int minimum, int maximum)
{
    // n counts range units per step for about twenty steps: 0..100 gives trunc(5.1) = 5, which
    // lands in the up-to-7 row and yields step 5, while 0..1000 gives 50 and step 50.
    const int n = static_cast<int>(static_cast<float>(maximum - minimum) / 20.0f + 0.1f);
    struct
    {
        int upTo;
        int step;
    } const steps[] = {{1, 1}, {2, 2}, {7, 5}, {15, 10}, {36, 25}, {74, 50}, {174, 100}, {374, 250}, {749, 500}};
    // Rows are checked in ascending order, so the first bound at or above n wins; n above 749
    // falls through to 1000.
    for (const auto &s : steps)
        if (n <= s.upTo)
            return s.step;
    return 1000;
}

// x clamped to 0..1, NaN as 0.
float UnitInterval(float x)
{
    return x > 0.0f ? _hlp::MathMin(x, 1.0f) : 0.0f;
}

QLabel *MakeLabel(const QString &text, Qt::Alignment alignment, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

QHBoxLayout *TightRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

// ---- _QSlider ---------------------------------------------------------------

_QSlider::_QSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void _QSlider::mousePressEvent(QMouseEvent *event)
{
    QSlider::mousePressEvent(event);
}

void _QSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // A press on the groove (page step 0) moved nothing: jump on release.
    if (!isSliderDown() && width() > 0) {
        const float share = static_cast<float>(event->position().x()) / static_cast<float>(width());
        // The pointer's share of the width is spread over minimum-1..maximum+1: on 0..100 with
        // width 200, x = 100 gives -1 + 102 * 0.5 = 50.
        const float target = static_cast<float>(minimum() - 1) + static_cast<float>(maximum() - minimum() + 2) * share;
        // The float clamp keeps the conversion to int defined for any pointer position; setValue
        // then clamps to the slider's own range.
        setValue(static_cast<int>(_hlp::MathClamp(target, -2147483520.0f, 2147483520.0f)));
    }
    QSlider::mouseReleaseEvent(event);
}

void _QSlider::keyPressEvent(QKeyEvent *event)
{
    const double now = HDRSlider::CurrentTime();
    // Presses arriving within m_dKeyRepeatInterval of the last handled one are accepted and
    // dropped, so they neither move the slider nor reach the parent; the time comes from
    // HDRSlider::CurrentTime, which SetClock can replace.
    if (now - m_dLastKeyTime < m_dKeyRepeatInterval) {
        event->accept();
        return;
    }
    m_dLastKeyTime = now;
    QSlider::keyPressEvent(event);
}

// ---- _QSpinBox --------------------------------------------------------------

_QSpinBox::_QSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

void _QSpinBox::wheelEvent(QWheelEvent *event)
{
    // Without focus the wheel is ignored, so the event goes on to the parent widget instead of
    // changing the value while scrolling past.
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();
}

// ---- HDRSlider: construction --------------------------------------------------

HDRSlider::HDRSlider(QWidget *parent, const QString &leftCaption, const QString &rightCaption, int minimum,
                     int maximum)
    : QAbstractSlider(parent)
{
    // This form shows no mid area, so the placeholder name and unit stay hidden.
    Construct(QStringLiteral("UNDEFINED"), leftCaption, rightCaption, QStringLiteral("XXX"), minimum, maximum,
              AUTOMATIC_STEP, 1, QString(), false, false);
}

HDRSlider::HDRSlider(QWidget *parent, const QString &leftCaption, const QString &rightCaption)
    : HDRSlider(parent, leftCaption, rightCaption, 0, 100)
{
}

HDRSlider::HDRSlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption,
                     bool centred)
    : QAbstractSlider(parent)
{
    Construct(name, leftCaption, rightCaption, tr("%"), 0, 100, AUTOMATIC_STEP, 1, QString(), true, centred);
}

HDRSlider::HDRSlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption,
                     const QString &unit, int minimum, int maximum, bool centred)
    : QAbstractSlider(parent)
{
    Construct(name, leftCaption, rightCaption, unit, minimum, maximum, AUTOMATIC_STEP, 1, QString(), true, centred);
}

HDRSlider::HDRSlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption,
                     const QString &unit, int minimum, int maximum, int singleStep, unsigned int gratingStep,
                     bool liveUpdate, const QString &gradientStops, bool centred)
    : QAbstractSlider(parent), m_bLiveUpdate(liveUpdate)
{
    Construct(name, leftCaption, rightCaption, unit, minimum, maximum, singleStep, gratingStep, gradientStops, true,
              centred);
}

void HDRSlider::Construct(const QString &name, const QString &leftCaption, const QString &rightCaption,
                          const QString &unit, int minimum, int maximum, int singleStep, unsigned int gratingStep,
                          const QString &gradientStops, bool midAreaVisible, bool centred)
{
    // Construct reads minimum() and maximum() back after setRange, as QAbstractSlider adjusts a
    // reversed range; the stored initial bounds are what radius mode rescales from.
    setRange(minimum, maximum);
    // Keys go to the inner slider and the value box, never to the model alone.
    setFocusPolicy(Qt::NoFocus);
    m_dLastPressTime = 0.0;
    // With no value reported yet, the first EmitValueUpdated compares against the sentinel instead
    // of a real value.
    m_iLastReportedValue = NOT_REPORTED;
    m_iInitialMinimum = this->minimum();
    m_iInitialMaximum = this->maximum();
    m_bRadiusMode = false;
    m_sName = name;
    m_sUnit = unit;

    setSingleStep(singleStep == AUTOMATIC_STEP ? AutomaticStep(this->minimum(), this->maximum()) : singleStep);
    // Page step 0 makes a groove press move nothing; _QSlider::mouseReleaseEvent then jumps to the
    // pointer.
    setPageStep(0);
    // The centre starts at the middle unit: 0..100 gives trunc(0.5 * 100) = 50.
    SetCenterValueF(0.5f);
    // A grating step of 0 is raised to 1, as SetValueInt divides by it.
    m_uGratingStep = gratingStep == 0 ? 1 : gratingStep;

    auto *column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    setLayout(column);

    QHBoxLayout *captions = TightRow();
    captions->addWidget(MakeLabel(leftCaption, Qt::AlignLeft | Qt::AlignBottom, "font: 9px;", this));
    if (centred)
        CreateMidAreaCentered(captions);
    else
        CreateMidArea(captions);
    captions->addWidget(MakeLabel(rightCaption, Qt::AlignRight | Qt::AlignBottom, "font: 9px;", this));
    column->addLayout(captions);
    // Called only after the mid area exists, since it toggles the widgets just created.
    SetMidAreaVisible(midAreaVisible);

    QHBoxLayout *sliderRow = TightRow();
    m_pSlider = new _QSlider(this);
    m_pSlider->setFixedHeight(SLIDER_HEIGHT);
    m_pSlider->setRange(this->minimum(), this->maximum());
    m_pSlider->setSingleStep(this->singleStep());
    m_pSlider->setPageStep(pageStep());
    m_pSlider->setTracking(true);
    // Gradient stops shorter than two characters leave the default look.
    SetStyleSheet(gradientStops);
    sliderRow->addWidget(m_pSlider);
    column->addLayout(sliderRow);

    // The box follows every move, while sliderUpdated decides whether to commit and report;
    // release reaches sliderUpdated again so a drag without live update is committed, and press
    // feeds the double-press reset.
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::updateSpinBoxValue);
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderReleased, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderPressed, this, &HDRSlider::sliderClicked);
}

void HDRSlider::CreateValueBox()
{
    m_pSpinBox = new _QSpinBox(this);
    m_pSpinBox->setFocusPolicy(Qt::StrongFocus);
    // The usual width, or more when the range's longest value needs it: the
    // box's size hint follows its range, font and style.
    m_pSpinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pSpinBox->setMinimumWidth(VALUE_BOX_WIDTH);
    m_pSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pSpinBox->setRange(minimum(), maximum());
    m_pSpinBox->setStyleSheet(QString::fromLatin1(VALUE_BOX_STYLE));
    m_pSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    // Without keyboard tracking the box emits valueChanged only when editing finishes, not on each
    // typed digit, so spinboxUpdated commits whole entries.
    m_pSpinBox->setKeyboardTracking(false);
    connect(m_pSpinBox, &QSpinBox::valueChanged, this, &HDRSlider::spinboxUpdated);
}

void HDRSlider::CreateMidArea(QLayout *row)
{
    // The caller passes the caption row built by TightRow, which is a QHBoxLayout.
    auto *box = static_cast<QHBoxLayout *>(row);
    m_pNameLabel = MakeLabel(m_sName, Qt::AlignRight | Qt::AlignVCenter, "font: 10px;", this);
    m_pNameLabel->setMinimumWidth(90);
    box->addWidget(m_pNameLabel);
    box->addSpacing(2);
    CreateValueBox();
    box->addWidget(m_pSpinBox);
    box->addSpacing(2);
    m_pUnitLabel = MakeLabel(m_sUnit, Qt::AlignLeft | Qt::AlignVCenter, "font: 11px;", this);
    box->addWidget(m_pUnitLabel);
}

void HDRSlider::CreateMidAreaCentered(QLayout *row)
{
    QHBoxLayout *mid = TightRow();
    // Equal stretches on both sides keep the name, value and unit grouped in the middle of the
    // row.
    mid->addStretch(8);
    m_pNameLabel = MakeLabel(m_sName, Qt::AlignVCenter, "font: 10px;", this);
    mid->addWidget(m_pNameLabel);
    // The spacers are kept so SetValueVisible can shrink them to zero.
    m_pSpacer1 = new QSpacerItem(SPACER_WIDTH, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    mid->addSpacerItem(m_pSpacer1);
    CreateValueBox();
    m_pSpinBox->setAlignment(Qt::AlignVCenter);
    mid->addWidget(m_pSpinBox);
    m_pSpacer2 = new QSpacerItem(SPACER_WIDTH, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    mid->addSpacerItem(m_pSpacer2);
    m_pUnitLabel = MakeLabel(m_sUnit, Qt::AlignVCenter, "font: 11px;", this);
    mid->addWidget(m_pUnitLabel);
    mid->addStretch(8);
    static_cast<QHBoxLayout *>(row)->addLayout(mid);
}

// ---- HDRSlider: values --------------------------------------------------------

void HDRSlider::SetValueInt(int value)
{
    const int64_t step = m_uGratingStep;
    // Rounds to the nearest multiple of the grating step in 64 bits: step 5 turns 12 into 14 - 4 =
    // 10 and 13 into 15 - 0 = 15; the clamp keeps the sum inside int near the ends.
    const int64_t shifted = static_cast<int64_t>(value) + step / 2;
    const int64_t snapped = _hlp::MathClamp<int64_t>(shifted - shifted % step, INT32_MIN, INT32_MAX);
    const int v = static_cast<int>(snapped);
    {
        // Each copy is written with its signals blocked so no connected slot runs again; the base
        // and the inner slider each clamp the value to their own range.
        const QSignalBlocker block(this);
        setValue(v);
    }
    if (m_pSpinBox) {
        const QSignalBlocker block(m_pSpinBox);
        m_pSpinBox->setValue(v);
    }
    if (m_pSlider) {
        const QSignalBlocker block(m_pSlider);
        m_pSlider->setValue(v);
    }
}

int HDRSlider::GetValueInt() const
{
    return value();
}

// minimum + trunc(x * (range + extra)) for x in 0..1.
int HDRSlider::RelativeToUnits(float x, int extra) const
{
    // The span is 64-bit so range plus extra cannot overflow.
    const int64_t span = static_cast<int64_t>(maximum()) - minimum() + extra;
    const int64_t units = minimum() + static_cast<int64_t>(UnitInterval(x) * static_cast<float>(span));
    return static_cast<int>(_hlp::MathClamp<int64_t>(units, INT32_MIN, INT32_MAX));
}

// minimum + round(x * range) for x in 0..1.
int HDRSlider::RelativeToUnitsRounded(float x) const
{
    const float range = static_cast<float>(maximum() - minimum());
    return _hlp::MathClamp(minimum() + _hlp::MathRound(UnitInterval(x) * range), minimum(), maximum());
}

// (units - minimum) / range, unclamped; 0 for an empty range.
float HDRSlider::UnitsToRelative(int units) const
{
    const int range = maximum() - minimum();
    if (range == 0)
        return 0.0f;
    return static_cast<float>(units - minimum()) / static_cast<float>(range);
}

float HDRSlider::UnitsToRelativeClamped(int units) const
{
    if (maximum() - minimum() <= 0)
        return 0.0f;
    return _hlp::MathClamp(UnitsToRelative(units), 0.0f, 1.0f);
}

// On 0..100, 0.5 gives trunc(0.5 * 101) = 50 and 1.0 gives 101, which setValue clamps to 100;
// GetValueF maps 50 back to 0.5.
void HDRSlider::SetValueF(float x)
{
    // The factor is the range plus one, as the stored presets expect.
    SetValueInt(RelativeToUnits(x, 1));
}

float HDRSlider::GetValueF() const
{
    return UnitsToRelative(value());
}

void HDRSlider::SetValueFloat(float x)
{
    // Rounds instead of truncating: on 0..10, 0.33 gives round(3.3) = 3, clamped into the range
    // before snapping.
    SetValueInt(RelativeToUnitsRounded(x));
}

float HDRSlider::GetValueFloat() const
{
    // Unlike GetValueF this stays within 0..1 and gives 0 for an empty or reversed range.
    return UnitsToRelativeClamped(value());
}

// Marks the value just set as already reported, so EmitValueUpdated stays quiet until the slider
// moves to another value.
void HDRSlider::SetResetToValueF(float x)
{
    SetValueF(x);
    if (m_pSlider)
        m_iLastReportedValue = m_pSlider->value();
}

void HDRSlider::SetCenterValueInt(int value)
{
    // Clamped into the current range; radius mode rescales the centre when the range changes.
    m_iCenterValue = _hlp::MathClamp(value, minimum(), maximum());
}

int HDRSlider::GetCenterValueInt() const
{
    return m_iCenterValue;
}

void HDRSlider::SetCenterValueF(float x)
{
    SetCenterValueInt(RelativeToUnits(x, 0));
}

float HDRSlider::GetCenterValueF() const
{
    return UnitsToRelative(m_iCenterValue);
}

void HDRSlider::SetCenterValueFloat(float x)
{
    SetCenterValueInt(RelativeToUnitsRounded(x));
}

float HDRSlider::GetCenterValueFloat() const
{
    return UnitsToRelativeClamped(m_iCenterValue);
}

void HDRSlider::SetToCenterValue()
{
    SetValueInt(m_iCenterValue);
    // Forgetting the last report makes the next EmitValueUpdated emit even if the centre equals
    // the value reported before.
    m_iLastReportedValue = NOT_REPORTED;
}

// ---- HDRSlider: look ----------------------------------------------------------

void HDRSlider::SetName(const QString &name)
{
    m_sName = name;
    if (m_pNameLabel)
        m_pNameLabel->setText(name);
}

void HDRSlider::SetValueWidth(int width)
{
    if (m_pSpinBox)
        m_pSpinBox->setMinimumWidth(width);
}

void HDRSlider::SetValueVisible(bool visible)
{
    if (m_pSpinBox && m_pUnitLabel) {
        m_pSpinBox->setVisible(visible);
        m_pUnitLabel->setVisible(visible);
    }
    // Spacers exist only in the centred layout; shrinking them to zero and invalidating the layout
    // lets the hidden group take no room.
    if (m_pSpacer1 && m_pSpacer2) {
        const int w = visible ? SPACER_WIDTH : 0;
        m_pSpacer1->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pSpacer2->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (layout())
            layout()->invalidate();
    }
}

void HDRSlider::SetMidAreaVisible(bool visible)
{
    if (m_pNameLabel)
        m_pNameLabel->setVisible(visible);
    SetValueVisible(visible);
}

void HDRSlider::SetEnabled(bool enabled)
{
    {
        const QSignalBlocker block(this);
        setEnabled(enabled);
    }
    // Recomputed after enabling because the value colour depends on isEnabled().
    SetValueFontStyle();
}

void HDRSlider::SetValueFontStyle()
{
    if (!m_pSpinBox)
        return;
    QString style = QString::fromLatin1(VALUE_BOX_STYLE);
    // When disabled, the number is drawn in the box's own background colour so it cannot be seen;
    // the base style is included each time because setStyleSheet replaces the whole sheet.
    if (!isEnabled()) {
        const QColor background = m_pSpinBox->palette().color(m_pSpinBox->backgroundRole());
        style += QStringLiteral(" ") + QString::asprintf("QSpinBox { color : rgba( %i, %i, %i, %i ); }", background.red(),
                                                         background.green(), background.blue(), background.alpha());
    }
    m_pSpinBox->setStyleSheet(style);
}

void HDRSlider::SetStyleSheet(const QString &stops)
{
    if (m_pSlider && stops.size() > 1)
        m_pSlider->setStyleSheet(_gui::GradientGrooveStyle(stops));
}

void HDRSlider::TriggerAction(QAbstractSlider::SliderAction action)
{
    // The inner slider's valueChanged() reports the step like a user's.
    if (!isEnabled() || !m_pSlider)
        return;
    m_pSlider->triggerAction(action);
}

// ---- HDRSlider: reports -------------------------------------------------------

void HDRSlider::EmitValueUpdated()
{
    // sliderUpdated runs on both valueChanged and sliderReleased, so comparing with the last
    // reported value keeps one move from emitting twice.
    if (!m_pSlider || m_pSlider->value() == m_iLastReportedValue)
        return;
    m_iLastReportedValue = m_pSlider->value();
    emit valueUpdated();
}

void HDRSlider::updateSpinBoxValue(int value)
{
    if (!m_pSpinBox)
        return;
    // Blocking keeps the box from raising spinboxUpdated for a value that came from the slider.
    const QSignalBlocker block(m_pSpinBox);
    m_pSpinBox->setValue(value);
}

void HDRSlider::sliderUpdated()
{
    // While the handle is held, the value is committed only with live update and controlUpdated
    // marks each step; otherwise the box follows the drag and the commit waits for release. Any
    // change with the handle up, from keys, a groove jump or release, commits and emits
    // controlFinished.
    const bool held = m_pSlider->isSliderDown();
    if (!held || m_bLiveUpdate) {
        SetValueInt(m_pSlider->value());
        EmitValueUpdated();
    }
    if (!held)
        emit controlFinished();
    else if (m_bLiveUpdate)
        emit controlUpdated();
}

void HDRSlider::spinboxUpdated()
{
    SetValueInt(m_pSpinBox->value());
    // The box stays blocked while valueUpdated is emitted, so a receiver that changes it raises no
    // further spinboxUpdated; controlFinished follows even when the value did not change.
    const QSignalBlocker block(m_pSpinBox);
    EmitValueUpdated();
    emit controlFinished();
}

void HDRSlider::sliderClicked()
{
    // The reset is announced on release: SetToCenterValue forgets the last report.
    const double now = CurrentTime();
    // A second press within DOUBLE_PRESS_MS of the previous one, measured by CurrentTime, returns
    // to the centre only when m_bDoublePressReset is set.
    if (m_bDoublePressReset && now - m_dLastPressTime <= DOUBLE_PRESS_MS)
        SetToCenterValue();
    m_dLastPressTime = now;
}

double HDRSlider::CurrentTime()
{
    // A clock set by SetClock takes precedence over the engine's time; SetClock(nullptr) restores
    // the engine clock.
    return s_pClock ? s_pClock() : MP_UI_GetActualTime();
}

void HDRSlider::SetClock(double (*clock)())
{
    s_pClock = clock;
}

// ---- HDRSlider: radius mode ---------------------------------------------------

void HDRSlider::FollowCalculationQuality()
{
    const int oldMaximum = maximum();
    // The new maximum is the initial maximum times twice the quality, rounded: initial 50 at
    // quality 1 gives 100.5, so 100; NaN becomes 0.
    const float scaled = static_cast<float>(m_iInitialMaximum) * MP_UI_GetCalculationQuality() * 2.0f + 0.5f;
    const int newMaximum = static_cast<int>(_hlp::MathClamp(scaled == scaled ? scaled : 0.0f, -2147483520.0f, 2147483520.0f));
    if (newMaximum == oldMaximum)
        return;
    PL_Log("SliderMax from %d to %d", oldMaximum, newMaximum);
    const QSignalBlocker blockModel(this);
    const QSignalBlocker blockSlider(m_pSlider);
    const QSignalBlocker blockBox(m_pSpinBox);
    // The fraction and old bounds are read before setRange, which would clamp the value; all three
    // widgets are blocked so the rescale reports nothing.
    const float relative = GetValueF();
    const int centre = m_iCenterValue;
    const int oldMinimum = minimum();
    setRange(m_iInitialMinimum, newMaximum);
    if (oldMaximum > 0) {
        const float scale = static_cast<float>(newMaximum) / static_cast<float>(oldMaximum);
        // The centre keeps its relative place: centre 25 on 0..50 rescaled to 0..100 gives 25 * 2
        // + 0 + 0.5, so 50. With a non-positive old maximum the centre is left as it was.
        m_iCenterValue = static_cast<int>(static_cast<float>(centre - oldMinimum) * scale +
                                          static_cast<float>(m_iInitialMinimum) + 0.5f);
    }
    if (m_pSlider)
        m_pSlider->setRange(minimum(), maximum());
    if (m_pSpinBox)
        m_pSpinBox->setRange(minimum(), maximum());
    // Restoring the fraction maps 0.5 on the new 0..100 to trunc(0.5 * 101) = 50.
    SetValueF(relative);
}

void HDRSlider::paintEvent(QPaintEvent *event)
{
    // In radius mode each paint updates the range, sends the name to the main window host when
    // there is one, and passes the value as a float radius: 40 on 0..100 gives 0 + 0.4 * 100 = 40.
    if (m_bRadiusMode) {
        FollowCalculationQuality();
        if (g_pMainWindowHost)
            g_pMainWindowHost->SetRadiusText(m_sName);
        MP_UI_SetActualRadiusSize(static_cast<float>(minimum()) +
                                  GetValueF() * static_cast<float>(maximum() - minimum()));
    }
    QAbstractSlider::paintEvent(event);
}

void HDRSlider::wheelEvent(QWheelEvent *event)
{
    // Wheel events that reach the base are ignored and go on to the parent, so they never change
    // the value here.
    event->ignore();
}

/*
 * A point picker: a box the user drags points in, in one of several modes (one position, the two
 * ends of a line, three points, a six-point curve with preset lists, a colour on a disc, or a
 * geometry of many points), with a row of spin boxes or curve lists above it. Values are kept as
 * x, y pairs in m_afValues, and in colour mode the three 0..1 channels follow the position;
 * m_afDefaults has the same layout. SetPos only stores a value, while setPos first passes it
 * through ClampMinDist and then repaints with UpdateDisplay. The box label's mouse signals arrive
 * as mouseMove, which finds the grabbed point, then mousePress, mouseDrag and mouseRelease, and
 * the release emits valueUpdated. In colour mode a pipette, switched through CGlobalState, takes a
 * colour from the preview image in eventFilter.
 */
#include "gui/postprocessing/hdrpositionpicker.h"

#include "engine/MP_calc.h"
#include "engine/imaging/positionbox.h"
#include "gui/base/hdrcursor.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrpreviewlabel.h"
#include "model/exposureseries.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

// Six points each; the rest of the 128 points stay (0, 0).
const float HDRPositionPicker::s_ppppfSplineDefaults[2][SPLINE_PRESETS][POINTS][2] = {
    {
        {{0, 0}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.6f}, {0.8f, 0.8f}, {1, 1}},
        {{0, 0}, {0.2f, 0.27f}, {0.4f, 0.52f}, {0.6f, 0.74f}, {0.8f, 0.9f}, {1, 1}},
        {{0, 0}, {0.2f, 0.08f}, {0.4f, 0.2f}, {0.6f, 0.39f}, {0.8f, 0.7f}, {1, 1}},
        {{0, 0}, {0.2f, 0.26f}, {0.4f, 0.45f}, {0.6f, 0.55f}, {0.8f, 0.75f}, {1, 1}},
        {{0, 0}, {0.2f, 0.1f}, {0.4f, 0.35f}, {0.6f, 0.65f}, {0.8f, 0.9f}, {1, 1}},
        {{0, 0}, {0.2f, 0.4f}, {0.4f, 0.49f}, {0.6f, 0.51f}, {0.8f, 0.6f}, {1, 1}},
        {{0, 0.2f}, {0.2f, 0}, {0.4f, 0.3f}, {0.6f, 0.7f}, {0.8f, 1}, {1, 0.8f}},
        {{0, 0}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.65f}, {0.8f, 0.88f}, {1, 1}},
        {{0, 0}, {0.2f, 0.12f}, {0.4f, 0.35f}, {0.6f, 0.6f}, {0.8f, 0.8f}, {1, 1}},
        {{0, 0}, {0.2f, 0.16f}, {0.27f, 0.33f}, {0.73f, 0.67f}, {0.8f, 0.84f}, {1, 1}},
    },
    {
        {{0, 1}, {0.2f, 1}, {0.4f, 1}, {0.6f, 1}, {0.8f, 1}, {1, 1}},
        {{0, 0}, {0.2f, 0.02f}, {0.4f, 0.04f}, {0.6f, 0.2f}, {0.8f, 0.8f}, {1, 1}},
        {{0, 0}, {0.2f, 0.15f}, {0.4f, 0.85f}, {0.6f, 0.85f}, {0.8f, 0.15f}, {1, 0}},
        {{0, 1}, {0.2f, 0.8f}, {0.4f, 0.2f}, {0.6f, 0.04f}, {0.8f, 0.02f}, {1, 0}},
        {{0, 1}, {0.15f, 0.8f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.85f, 0.8f}, {1, 1}},
        {{0, 0}, {0.2f, 0.1f}, {0.4f, 0.35f}, {0.6f, 0.65f}, {0.8f, 0.9f}, {1, 1}},
        {{0, 1}, {0.2f, 0.9f}, {0.4f, 0.65f}, {0.6f, 0.35f}, {0.8f, 0.1f}, {1, 0}},
        {{0, 1}, {0.2f, 1}, {0.4f, 1}, {0.6f, 1}, {0.8f, 0.8f}, {1, 0}},
        {{0, 0}, {0.2f, 0.8f}, {0.4f, 1}, {0.6f, 1}, {0.8f, 1}, {1, 1}},
        {{0, 0}, {0.2f, 0.8f}, {0.4f, 1}, {0.6f, 1}, {0.8f, 0.8f}, {1, 0}},
    },
};

namespace {

// The control stack's usual width; wider when a curve name needs it.
constexpr int CONTROL_STACK_WIDTH = 160;

// Entry 0 is the user's own curve; entry n loads preset n - 1 of the first table of
// s_ppppfSplineDefaults. NewCurveBox translates each text with tr.
const char *const GRADATION_TEXTS[11] = {
    "eSplGradation custom",         "eSplGradation linear",  "eSplGradation over exposed",
    "eSplGradation under exposed",  "eSplGradation compress", "eSplGradation expand",
    "eSplGradation compress intense", "eSplGradation overexpand", "eSplGradation bright light",
    "eSplGradation deep shadow",    "eSplGradation Artwork"};
// The effect list: entry n loads preset n - 1 of the second table, and entry 0 again loads
// nothing.
const char *const EFFECT_TEXTS[11] = {
    "eSplEffect custom",    "eSplEffect flat",          "eSplEffect lights",        "eSplEffect midtones",
    "eSplEffect shadows",   "eSplEffect extremes",      "eSplEffect constant low",  "eSplEffect cut extremes",
    "eSplEffect protect light", "eSplEffect protect shadow", "eSplEffect protect light&shadow"};

// Shrinks both spin box buttons to nothing, together with NoButtons, so only the number shows.
const char *const ARROWLESS = "QSpinBox::up-button { width: 0px; height: 0px; } "
                              "QSpinBox::down-button { width: 0px; height: 0px; }";
// One border per channel, red, green and blue for spin boxes 0, 1 and 2; SetMode puts ARROWLESS
// after each.
const char *const COLOUR_BORDERS[3] = {
    "QSpinBox { border-style: solid; border-width: 2px; border-color: red; }",
    "QSpinBox { border-style: solid; border-width: 2px; border-color: green; }",
    "QSpinBox { border-style: solid; border-width: 2px; border-color: blue; }"};

// Points closer than this on a line or triangle do not move; curve points
// keep this distance from their neighbours.
constexpr float MIN_DISTANCE = 0.05f;
// Half the side of the square around a point that grabs it, in box pixels.
constexpr float GRAB_PIXELS = 6.0f;
// The plain background of the box.
constexpr int BOX_FILL = 0x2E00;

// Truncation toward zero that stays defined for NaN and huge values:
// positions come from presets and may hold anything.
int truncInt(float v)
{
    // NaN is the only value that is unequal to itself.
    if (!(v == v))
        return 0;
    // Limits below the int maximum of about 2.147e9 keep the cast defined. Otherwise the cast cuts
    // toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (v >= 2.0e9f)
        return 2000000000;
    if (v <= -2.0e9f)
        return -2000000000;
    return static_cast<int>(v);
}

// For example, 300 gives 255 and -5 gives 0.
int channel255(int v)
{
    return std::clamp(v, 0, 255);
}

// A 0..255 colour as the three 0..1 floats after a colour position.
void storeChannels(float *values, int r, int g, int b)
{
    // 255 becomes 1.0 and 128 becomes about 0.502.
    values[0] = static_cast<float>(r) / 255.0f;
    values[1] = static_cast<float>(g) / 255.0f;
    values[2] = static_cast<float>(b) / 255.0f;
}

// A stand-in page with the size hints of the curve boxes.
class CRoomWidget : public QWidget
{
public:
    // Returns fixed hints so the stack reserves the curve boxes' size without holding them.
    CRoomWidget(QSize hint, QSize minimumHint) : m_Hint(hint), m_MinimumHint(minimumHint) {}
    QSize sizeHint() const override { return m_Hint; }
    QSize minimumSizeHint() const override { return m_MinimumHint; }

private:
    QSize m_Hint;
    QSize m_MinimumHint;
};

} // namespace

// The box has no parent until a caller adds it to the control stack, which reparents it. Eleven
// visible items show the whole list without scrolling.
QComboBox *HDRPositionPicker::NewCurveBox(const char *const (&texts)[11])
{
    auto *box = new QComboBox();
    for (const char *text : texts)
        box->addItem(tr(text));
    box->setMaxVisibleItems(11);
    return box;
}

// The static map is shared by every picker. A returned reference stays valid, because std::map
// never moves its elements when others are inserted.
const HDRPositionPicker::SCurveBoxRoom &HDRPositionPicker::CurveBoxRoom()
{
    // Measured on a pair of real boxes among this picker's children, once for
    // each style context: the style sheets of the ancestors and the font.
    QString context = font().key();
    for (const QWidget *w = this; w; w = w->parentWidget())
        context += QLatin1Char('\n') + w->styleSheet();
    static std::map<QString, SCurveBoxRoom> s_Rooms;
    const auto found = s_Rooms.find(context);
    if (found != s_Rooms.end())
        return found->second;
    // Putting the boxes into the stack gives them this picker's font and inherited style sheets
    // before they are measured. Deleting them takes them out again.
    QComboBox *gradation = NewCurveBox(GRADATION_TEXTS);
    QComboBox *effect = NewCurveBox(EFFECT_TEXTS);
    m_pControlStack->addWidget(gradation);
    m_pControlStack->addWidget(effect);
    gradation->ensurePolished();
    effect->ensurePolished();
    // expandedTo keeps the larger width and the larger height of the two boxes.
    const SCurveBoxRoom room{gradation->sizeHint().expandedTo(effect->sizeHint()),
                             gradation->minimumSizeHint().expandedTo(effect->minimumSizeHint())};
    delete gradation;
    delete effect;
    // emplace returns the stored element, so the reference points into the cache and not to the
    // local copy.
    return s_Rooms.emplace(context, room).first->second;
}

// Builds a row with the title and the control stack above the box. Page 0 holds the spin box row,
// page 1 holds the gradation list or a room widget, and in spline mode page 2 holds the effect
// list. SetMode then chooses what shows.
HDRPositionPicker::HDRPositionPicker(EMode mode, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    std::fill(std::begin(m_afValues), std::end(m_afValues), 0.0f);
    std::fill(std::begin(m_afDefaults), std::end(m_afDefaults), 0.0f);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With SetFixedSize the picker takes exactly its size hint, so a change in the box's height
    // resizes the whole picker.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto *top = new QHBoxLayout();
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSizeConstraint(QLayout::SetFixedSize);
    m_pTitle = new QLabel(title, this);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitle->setStyleSheet("font-size: 11px;");
    m_pControlStack = new QStackedWidget(this);
    top->addWidget(m_pTitle, 1);
    top->addWidget(m_pControlStack, 2);
    mainLayout->insertLayout(0, top);

    m_pFirstPage = new QWidget();
    auto *pageLayout = new QHBoxLayout(m_pFirstPage);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->setAlignment(Qt::AlignRight);
    m_pPipetteButton = new QPushButton(m_pFirstPage);
    m_pPipetteButton->setCheckable(true);
    m_pPipetteButton->setIcon(QIcon::fromTheme("Pipette"));
    m_pPipetteButton->setToolTip(HDRToolTipText(tr("Pipette")));
    m_pPipetteButton->hide();
    m_pPipetteButton->setFixedSize(22, 22);
    connect(m_pPipetteButton, &QPushButton::clicked, this, &HDRPositionPicker::pipetteButtonClicked);
    pageLayout->addWidget(m_pPipetteButton);
    // Three label and spin box pairs. Labels read "#:" until SetMode renames them, and the 0..255
    // range holds until UpdateExposureSeries sets picture sizes.
    for (int i = 0; i < 3; ++i) {
        m_apLabel[i] = new QLabel("#:", m_pFirstPage);
        m_apLabel[i]->setFixedWidth(20);
        m_apLabel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_apLabel[i]->setStyleSheet("font-size: 11px;");
        m_apSpinBox[i] = new QSpinBox(m_pFirstPage);
        m_apSpinBox[i]->setFixedWidth(45);
        m_apSpinBox[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_apSpinBox[i]->setStyleSheet(ARROWLESS);
        m_apSpinBox[i]->setRange(0, 255);
        m_apSpinBox[i]->setContextMenuPolicy(Qt::NoContextMenu);
        // With keyboard tracking off, valueChanged fires only on Enter or when focus leaves, so a
        // half-typed number does not move the point.
        m_apSpinBox[i]->setKeyboardTracking(false);
        connect(m_apSpinBox[i], &QSpinBox::valueChanged, this, &HDRPositionPicker::spinboxEditingFinished);
        pageLayout->addWidget(m_apLabel[i]);
        pageLayout->addWidget(m_apSpinBox[i]);
    }
    // Page 0, the index that SetMode chooses for position and colour.
    m_pControlStack->addWidget(m_pFirstPage);

    int stackWidth = CONTROL_STACK_WIDTH;
    // The gradation list becomes page 1 and the effect list page 2, the indexes that SetSplineMode
    // switches between.
    if (mode == eSpline) {
        m_pGradationBox = NewCurveBox(GRADATION_TEXTS);
        m_pEffectBox = NewCurveBox(EFFECT_TEXTS);
        for (QComboBox *box : {m_pGradationBox, m_pEffectBox}) {
            connect(box, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
            m_pControlStack->addWidget(box);
            // Room for the longest curve name in this font and style.
            box->ensurePolished();
            stackWidth = std::max(stackWidth, box->sizeHint().width());
        }
    } else {
        // The dock holds hundreds of pickers and only curve pickers show the
        // curve boxes: the others keep the room the boxes would take, so
        // every picker lays out alike, without building two boxes each.
        const SCurveBoxRoom &room = CurveBoxRoom();
        // Outside spline mode, page 1 is this room widget and there is no page 2.
        m_pControlStack->addWidget(new CRoomWidget(room.m_Hint, room.m_MinimumHint));
        stackWidth = std::max(stackWidth, room.m_Hint.width());
    }
    m_pControlStack->setMaximumWidth(stackWidth);

    // Mouse tracking makes moves without a pressed button reach mouseMove, so hovering chooses the
    // point a drag will take.
    m_pBox = new HDRPositionPickerLabel(this);
    m_pBox->setMouseTracking(true);
    m_pBox->setFixedSize(BOX_SIZE, BOX_SIZE);
    m_pBox->setScaledContents(false);
    mainLayout->addWidget(m_pBox);
    connect(m_pBox, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::mouseMove);
    connect(m_pBox, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::mouseDrag);
    connect(m_pBox, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::mousePress);
    connect(m_pBox, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::mouseRelease);

    // SetMode works on the widgets built above, so it has to come after them.
    SetMode(mode);
    adjustSize();
}

HDRPositionPicker::~HDRPositionPicker()
{
    // A picker that goes while its pipette is on takes the pipette with it,
    // so the router never calls a destroyed receiver.
    CGlobalState *router = CGlobalState::Instance();
    if (router && router->Receiver() == this) {
        const bool active = m_pPipetteButton->isChecked();
        // The override cursor from eventActivate is restored here only while the button is still
        // checked, which means the pipette was still running.
        CGlobalState::DeleteInstance();
        if (active)
            QApplication::restoreOverrideCursor();
    }
}

// Only changes which controls show and what the labels say. Line and three-point modes hide the
// whole stack, and geometry mode keeps page 0 as it was built.
void HDRPositionPicker::SetMode(EMode mode)
{
    switch (mode) {
    case ePosition:
        m_pControlStack->setCurrentIndex(0);
        m_apLabel[0]->setText(" X:");
        m_apLabel[1]->setText(" Y:");
        m_apLabel[2]->hide();
        m_apSpinBox[2]->hide();
        break;
    case eLine:
    case eThreePoints:
        m_pControlStack->hide();
        break;
    case eSpline:
        // Gradation page; SetSplineMode may switch to the effect page later.
        m_pControlStack->setCurrentIndex(1);
        break;
    case eColor:
        m_pControlStack->setCurrentIndex(0);
        // Makes room for the pipette and three spin boxes, whose labels are hidden or blank.
        m_pFirstPage->setMinimumWidth(180);
        m_pPipetteButton->show();
        m_apLabel[1]->hide();
        m_apLabel[2]->hide();
        m_apLabel[0]->setText(" ");
        for (int i = 0; i < 3; ++i)
            m_apSpinBox[i]->setStyleSheet(QString(COLOUR_BORDERS[i]) + " " + ARROWLESS);
        // The colour row is wider than the stack's usual 160 pixels; a
        // narrower stack would cut the blue box off.
        m_pControlStack->setMaximumWidth(std::max(180, m_pFirstPage->sizeHint().width()));
        break;
    case eGeometry:
        break;
    }
    m_eMode = mode;
}

// How many points the mouse can grab and ResetToDefaultValues restores. Colour mode counts its
// single disc position as one point.
int HDRPositionPicker::GrabbablePoints() const
{
    switch (m_eMode) {
    case ePosition:
    case eColor:
        return 1;
    case eLine:
        return 2;
    case eThreePoints:
        return 3;
    case eSpline:
        return 6;
    case eGeometry:
        return POINTS;
    }
    // Only reached with a value outside the listed modes.
    return 0;
}

// ---- Values -----------------------------------------------------------------------

void HDRPositionPicker::SetDefaultValue(float x, float y, unsigned i)
{
    // An index at or past POINTS is ignored. Point i uses floats 2i and 2i + 1.
    if (i >= static_cast<unsigned>(POINTS))
        return;
    m_afDefaults[2 * i] = x;
    m_afDefaults[2 * i + 1] = y;
}

// The position found for the colour goes to defaults 0..1, and the clamped channels to defaults
// 2..4.
void HDRPositionPicker::SetDefaultValue(int r, int g, int b)
{
    if (m_eMode != eColor)
        return;
    r = channel255(r);
    g = channel255(g);
    b = channel255(b);
    ColorToPos(r, g, b, m_afDefaults[0], m_afDefaults[1]);
    storeChannels(m_afDefaults + 2, r, g, b);
}

void HDRPositionPicker::SetDefaultValue(float r, float g, float b)
{
    // Scaled to 0..255 by truncation, so 0.5 gives 127, not 128.
    SetDefaultValue(truncInt(255.0f * r), truncInt(255.0f * g), truncInt(255.0f * b));
}

void HDRPositionPicker::SetSpinBoxValue(QSpinBox *box, int value)
{
    // Blocking valueChanged keeps a programmatic write from running spinboxEditingFinished and
    // setting the point again.
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

void HDRPositionPicker::StoreColor(int r, int g, int b)
{
    storeChannels(m_afValues + 2, r, g, b);
    SetSpinBoxValue(m_apSpinBox[0], r);
    SetSpinBoxValue(m_apSpinBox[1], g);
    SetSpinBoxValue(m_apSpinBox[2], b);
}

// Stores a value without clamping or repainting. In colour mode the index is ignored and the
// channels are read back from the disc at the new position.
void HDRPositionPicker::SetPos(float x, float y, unsigned i)
{
    if (m_eMode == eColor) {
        m_afValues[0] = x;
        m_afValues[1] = y;
        int r = 0, g = 0, b = 0;
        PosToColor(x, y, r, g, b);
        StoreColor(r, g, b);
        return;
    }
    if (i >= static_cast<unsigned>(POINTS))
        return;
    m_afValues[2 * i] = x;
    m_afValues[2 * i + 1] = y;
    // Written with maximum + 1, so x = 1 asks for one past the range and the
    // box shows its maximum.
    SetSpinBoxValue(m_apSpinBox[0], truncInt(static_cast<float>(m_apSpinBox[0]->maximum() + 1) * x));
    // Example: a 4000-pixel-wide picture gives a maximum of 4000. x = 0.5 gives 2000, and x = 1
    // asks for 4001, which QSpinBox clamps to 4000.
    SetSpinBoxValue(m_apSpinBox[1], truncInt(static_cast<float>(m_apSpinBox[1]->maximum() + 1) * y));
}

// The path for user input: clamp, store, repaint. It does not emit valueUpdated; callers do that.
void HDRPositionPicker::setPos(float x, float y, unsigned i)
{
    ClampMinDist(x, y, i);
    SetPos(x, y, i);
    UpdateDisplay();
}

// Finds the disc position for the colour and keeps the given channels.
void HDRPositionPicker::SetColor(int r, int g, int b)
{
    if (m_eMode != eColor)
        return;
    r = channel255(r);
    g = channel255(g);
    b = channel255(b);
    ColorToPos(r, g, b, m_afValues[0], m_afValues[1]);
    // The given colour, not the disc's colour at the point found.
    StoreColor(r, g, b);
}

void HDRPositionPicker::SetColor(float r, float g, float b)
{
    SetColor(truncInt(255.0f * r), truncInt(255.0f * g), truncInt(255.0f * b));
}

// Like SetColor, but repaints, and only in colour mode.
void HDRPositionPicker::setColor(int r, int g, int b)
{
    if (m_eMode != eColor)
        return;
    SetColor(r, g, b);
    UpdateDisplay();
}

// A refused move leaves the point where it was. In spline mode only x is refused, so y always
// follows the mouse.
void HDRPositionPicker::ClampMinDist(float &x, float &y, unsigned i) const
{
    const auto refusedNear = [&](unsigned other) {
        const float dx = x - m_afValues[2 * other];
        const float dy = y - m_afValues[2 * other + 1];
        return std::sqrt(dx * dx + dy * dy) <= MIN_DISTANCE;
    };
    const auto refuse = [&] {
        x = m_afValues[2 * i];
        y = m_afValues[2 * i + 1];
    };
    switch (m_eMode) {
    case eLine:
        // A line has points 0 and 1, so the other end is 1 - i.
        if (i < 2 && refusedNear(1 - i))
            refuse();
        break;
    case eThreePoints:
        if (i < 3)
            for (unsigned j = 0; j < 3; ++j)
                if (j != i && refusedNear(j)) {
                    refuse();
                    break;
                }
        break;
    case eSpline:
        if (i >= 6)
            break;
        // x must stay at least MIN_DISTANCE from both neighbours. With neighbours at 0.2 and 0.6,
        // a move of point 2 to x = 0.22 falls below 0.25 and keeps the old x.
        if (i >= 1 && x < m_afValues[2 * (i - 1)] + MIN_DISTANCE)
            x = m_afValues[2 * i];
        if (i <= 4 && x > m_afValues[2 * (i + 1)] - MIN_DISTANCE)
            x = m_afValues[2 * i];
        // The curve's ends stay at x = 0 and x = 1, whatever the neighbour checks did.
        if (i == 0)
            x = 0.0f;
        if (i == 5)
            x = 1.0f;
        break;
    case eColor: {
        const float dx = x - 0.5f;
        const float dy = y - 0.5f;
        // A point outside the disc of radius 0.5 around (0.5, 0.5) goes to the rim along its
        // direction: (1.5, 0.5) has d = 1 and becomes (1, 0.5).
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.5f) {
            x = 0.5f + 0.5f * dx / d;
            y = 0.5f + 0.5f * dy / d;
        }
        break;
    }
    default:
        break;
    }
}

// The engine's 0..1 channels are scaled, cut toward zero and clamped to 0..255.
void HDRPositionPicker::PosToColor(float x, float y, int &r, int &g, int &b) const
{
    float fr = 0.0f, fg = 0.0f, fb = 0.0f;
    MP_UI_PostoRGB(&fr, &fg, &fb, x, y);
    r = channel255(truncInt(255.0f * fr));
    g = channel255(truncInt(255.0f * fg));
    b = channel255(truncInt(255.0f * fb));
}

void HDRPositionPicker::ColorToPos(int r, int g, int b, float &x, float &y) const
{
    MP_UI_RGBtoPos(&x, &y, static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                   static_cast<float>(b) / 255.0f);
}

// Copies the whole array, so dst must hold as many floats as m_afValues does.
void HDRPositionPicker::GetValues(float *dst) const
{
    std::memcpy(dst, m_afValues, sizeof(m_afValues));
}

void HDRPositionPicker::GetDefaultValues(float *dst) const
{
    std::memcpy(dst, m_afDefaults, sizeof(m_afDefaults));
}

// Set s reads floats 8s to 8s + 7. A null target skips its value.
void HDRPositionPicker::GetGeometry(float *p0, float *p1, float *p2, float *p3, float *p4, float *p5, float *p6,
                                    float *p7, unsigned set) const
{
    if (set >= static_cast<unsigned>(GEOMETRY_SETS))
        return;
    float *const targets[8] = {p0, p1, p2, p3, p4, p5, p6, p7};
    for (int j = 0; j < 8; ++j)
        if (targets[j])
            *targets[j] = m_afValues[8 * set + j];
}

void HDRPositionPicker::SetGeometry(float g0, float g1, float g2, float g3, float g4, float g5, float g6, float g7,
                                    unsigned set)
{
    if (set >= static_cast<unsigned>(GEOMETRY_SETS))
        return;
    const float g[8] = {g0, g1, g2, g3, g4, g5, g6, g7};
    // The four points 4s to 4s + 3 cover the same floats 8s to 8s + 7 that GetGeometry reads.
    // SetPos does not clamp or repaint.
    for (unsigned j = 0; j < 4; ++j)
        SetPos(g[2 * j], g[2 * j + 1], 4 * set + j);
}

// ---- Curve presets -------------------------------------------------------------------

void HDRPositionPicker::SetSplineMode(ESplineMode mode, unsigned preset)
{
    if (m_eMode == eSpline) {
        QComboBox *shown = mode == eSplGradation ? m_pGradationBox : m_pEffectBox;
        QComboBox *other = mode == eSplGradation ? m_pEffectBox : m_pGradationBox;
        // Loads the preset through the combo box when its entry changes.
        shown->setCurrentIndex(static_cast<int>(std::min(preset, static_cast<unsigned>(SPLINE_PRESETS))));
        other->hide();
        other->setEnabled(false);
        // Page 1 for gradation and page 2 for effect, as the constructor added them.
        m_pControlStack->setCurrentIndex(mode == eSplGradation ? 1 : 2);
    }
    m_eSplineMode = mode;
    m_uiSplinePreset = preset;
    // The defaults become whatever curve is current after the list change.
    std::memcpy(m_afDefaults, m_afValues, sizeof(m_afValues));
}

// Selects the first preset in which each of the POINTS points, the trailing (0, 0) ones included,
// lies within MIN_DISTANCE on both axes. If none matches, entry 0 is selected.
void HDRPositionPicker::RefreshComboBox()
{
    if (m_eMode != eSpline)
        return;
    const int mode = m_eSplineMode == eSplEffect ? 1 : 0;
    int index = 0;
    for (int p = 0; p < SPLINE_PRESETS && index == 0; ++p) {
        bool match = true;
        for (int j = 0; j < POINTS && match; ++j)
            match = std::fabs(m_afValues[2 * j] - s_ppppfSplineDefaults[mode][p][j][0]) <= MIN_DISTANCE
                    && std::fabs(m_afValues[2 * j + 1] - s_ppppfSplineDefaults[mode][p][j][1]) <= MIN_DISTANCE;
        if (match)
            index = p + 1;
    }
    QComboBox *box = mode == 0 ? m_pGradationBox : m_pEffectBox;
    // Blocking signals keeps the new entry from loading its preset over the current values.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

void HDRPositionPicker::comboBoxIndexChanged(int index)
{
    if (m_eMode != eSpline)
        return;
    const QObject *from = sender();
    if (from == m_pGradationBox || from == m_pEffectBox) {
        // Entry 0 stands for the user's own curve and loads nothing.
        if (index < 1 || index > SPLINE_PRESETS)
            return;
        const int mode = from == m_pGradationBox ? 0 : 1;
        // Loads all POINTS points, so the points after the sixth go back to (0, 0).
        for (unsigned j = 0; j < static_cast<unsigned>(POINTS); ++j)
            SetPos(s_ppppfSplineDefaults[mode][index - 1][j][0], s_ppppfSplineDefaults[mode][index - 1][j][1], j);
    }
    // Reached after a preset loads, or when the sender is not one of the two lists.
    UpdateDisplay();
    emit valueUpdated();
}

void HDRPositionPicker::ResetToDefaultValues()
{
    switch (m_eMode) {
    case eSpline:
        // A curve is reset by choosing its mode and preset again through SetSplineMode.
        SetSplineMode(m_eSplineMode, m_uiSplinePreset);
        return;
    case eColor:
        // The colour is derived again from the default position, not taken from the stored default
        // channels.
        SetPos(m_afDefaults[0], m_afDefaults[1], 0);
        break;
    default:
        for (int i = 0; i < GrabbablePoints(); ++i)
            SetPos(m_afDefaults[2 * i], m_afDefaults[2 * i + 1], static_cast<unsigned>(i));
        break;
    }
    UpdateDisplay();
}

// ---- Picture and display ---------------------------------------------------------------

void HDRPositionPicker::UpdateExposureSeries()
{
    const CExposureSeries *series = g_pExposureSeries;
    if (!series || series->m_iWidth < 1 || series->m_iHeight < 1)
        return;
    {
        const QSignalBlocker x(m_apSpinBox[0]);
        const QSignalBlocker y(m_apSpinBox[1]);
        // The ranges become the picture's pixel counts. The blocked signals keep the clamping of a
        // value from setting the point.
        m_apSpinBox[0]->setRange(0, series->m_iWidth);
        m_apSpinBox[1]->setRange(0, series->m_iHeight);
    }
    // Pictures from 4:3 landscape to 3:4 portrait in their own proportions.
    const double h = std::floor(262.0 * series->m_iHeight / series->m_iWidth);
    // A 4000 × 3000 picture gives floor(196.5) = 196, which the clamp raises to 196.5 and the cast
    // makes 196. A 3000 × 4000 picture gives 349, just under the upper limit.
    m_pBox->setFixedHeight(static_cast<int>(std::clamp(h, 196.5, 349.333)));
}

// Paints into a buffer of w × h ARGB words that starts plain, hands the current values and mode
// flags to the engine's renderer, and shows the result in the box.
void HDRPositionPicker::UpdateDisplay()
{
    const int w = m_pBox->width();
    const int h = m_pBox->height();
    if (w < 1 || h < 1)
        return;
    const CExposureSeries *series = g_pExposureSeries;
    // The picture is drawn only for modes that the enum orders up to eSpline, and only when the
    // series has a preview buffer with a size.
    const bool withPicture = m_eMode <= eSpline && series && series->m_pusPreviewBuffer
                             && series->m_iPreviewWidth > 0 && series->m_iPreviewHeight > 0;
    // Without scratch memory the renderer writes nothing: the box stays plain.
    const uint32_t plain = 0xFF000000u | 0x2E2E2Eu;
    std::vector<uint32_t> words(static_cast<size_t>(w) * static_cast<size_t>(h), plain);
    MP_UI_positionBox(withPicture ? series->m_iPreviewWidth : 0, withPicture ? series->m_iPreviewHeight : 0,
                      withPicture ? series->m_pusPreviewBuffer : nullptr, w, h, words.data(), m_afValues, BOX_FILL,
                      BOX_FILL, BOX_FILL, !withPicture, withPicture, m_eMode == ePosition, m_eMode == eLine,
                      m_eMode == eThreePoints, m_eMode == eSpline, m_eMode == eColor, m_uiPositionType);
    // The image wraps the buffer without copying it, with 4 × w bytes per row. The pixmap is taken
    // while words still exists.
    QImage image(reinterpret_cast<uchar *>(words.data()), w, h, 4 * w, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    m_pBox->setPixmap(creator.pixmap);
}

void HDRPositionPicker::showEvent(QShowEvent *event)
{
    // The style codes are replaced each time the picker is shown, and the result applies to page 0
    // only.
    m_pFirstPage->setStyleSheet(
        CStyleSheetEngine::Global().ReplaceStyleSheetCodes(".QWidget { background-color: #STYLE_BOXCOLOR+1; }"));
    QWidget::showEvent(event);
}

// ---- Spin boxes ----------------------------------------------------------------------------

void HDRPositionPicker::spinboxEditingFinished()
{
    // Position mode sets the coordinate whose box sent the signal and keeps the other.
    const QObject *from = sender();
    if (m_eMode == ePosition) {
        const auto relative = [](const QSpinBox *box) {
            // Converts back to 0..1: 2000 of 4000 gives 0.5. A maximum of 0 gives 0 rather than
            // dividing by zero.
            return box->maximum() > 0 ? static_cast<float>(box->value()) / static_cast<float>(box->maximum()) : 0.0f;
        };
        if (from == m_apSpinBox[0])
            setPos(relative(m_apSpinBox[0]), m_afValues[1], 0);
        else if (from == m_apSpinBox[1])
            setPos(m_afValues[0], relative(m_apSpinBox[1]), 0);
        else
            return;
        emit valueUpdated();
    } else if (m_eMode == eColor) {
        // Colour mode reads all three boxes, whichever one changed.
        setColor(m_apSpinBox[0]->value(), m_apSpinBox[1]->value(), m_apSpinBox[2]->value());
        emit valueUpdated();
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

void HDRPositionPicker::mouseMove(f32 fx, f32 fy)
{
    // The grab square of ±6 pixels is turned into a fraction of the box: a 262-pixel-wide box
    // gives dx ≈ 0.023. The first point inside wins.
    m_iActivePoint = -1;
    const float dx = GRAB_PIXELS / static_cast<float>(std::max(m_pBox->width(), 1));
    const float dy = GRAB_PIXELS / static_cast<float>(std::max(m_pBox->height(), 1));
    for (int i = 0; i < GrabbablePoints(); ++i) {
        const float px = m_afValues[2 * i];
        // A curve's y is stored upward, and the box's y grows downward.
        const float py = m_eMode == eSpline ? 1.0f - m_afValues[2 * i + 1] : m_afValues[2 * i + 1];
        if (px - dx < fx && fx < px + dx && py - dy < fy && fy < py + dy) {
            m_iActivePoint = i;
            m_pBox->unsetCursor();
            return;
        }
    }
    m_pBox->setCursor(HDRCursor::Cross);
}

// Only position and colour jump to the press. Other modes need a point grabbed by hovering.
void HDRPositionPicker::mousePress(f32 fx, f32 fy)
{
    if (m_eMode != ePosition && m_eMode != eColor)
        return;
    setPos(fx, fy, 0);
    mouseMove(fx, fy);
    // A press outside the disc put the point on the rim: dragging goes on
    // from there.
    if (m_eMode == eColor)
        m_iActivePoint = 0;
}

// Moves the point chosen by the last mouseMove. With none, a drag does nothing.
void HDRPositionPicker::mouseDrag(f32 fx, f32 fy)
{
    if (m_iActivePoint < 0)
        return;
    const unsigned i = static_cast<unsigned>(m_iActivePoint);
    if (m_eMode == eSpline)
        fy = 1.0f - fy;
    const float oldX = m_afValues[2 * i];
    const float oldY = m_afValues[2 * i + 1];
    setPos(fx, fy, i);
    // Compares the unclamped mouse value with the old value, so a refused move still counts as a
    // change.
    if (m_eMode == eSpline && (fx != oldX || fy != oldY)) {
        // The curve is the user's own now.
        m_pGradationBox->setCurrentIndex(0);
        m_pEffectBox->setCurrentIndex(0);
    }
}

// Emits only if a point was grabbed, so a drag outside every point reports nothing.
void HDRPositionPicker::mouseRelease(f32, f32)
{
    if (m_iActivePoint >= 0)
        emit valueUpdated();
}

// ---- Pipette ----------------------------------------------------------------------------------

void HDRPositionPicker::pipetteButtonClicked()
{
    // eventDeactivate set m_bButtonFlag when the pipette ended with the pointer on the button.
    if (m_bButtonFlag) {
        // The press on the button ended the pipette; this click only
        // completes it.
        m_bButtonFlag = false;
        m_pPipetteButton->setChecked(false);
        return;
    }
    // Starting the pipette depends on the button being checked after the click.
    if (m_pPipetteButton->isChecked())
        CGlobalState::Activate(this);
}

void HDRPositionPicker::eventActivate()
{
    // No press on the preview has been handled yet.
    m_bReleaseFlag = false;
    QApplication::setOverrideCursor(HDRCursor::Pipette);
}

void HDRPositionPicker::eventDeactivate()
{
    // Records whether the pointer is over the button, so pipetteButtonClicked swallows the click
    // that follows.
    m_bButtonFlag = m_pPipetteButton->underMouse();
    m_pPipetteButton->setChecked(false);
    QApplication::restoreOverrideCursor();
}

// Returning true stops every event that is not handled here from reaching its object.
bool HDRPositionPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && g_pPreviewImage && watched == g_pPreviewImage) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            m_bReleaseFlag = true;
            const QPixmap pixmap = g_pPreviewImage->pixmap();
            const int labelWidth = g_pPreviewImage->width();
            if (!pixmap.isNull() && labelWidth > 0) {
                // One scale, from label to pixmap pixels, serves both axes. A 1000-wide pixmap in
                // a 500-wide label gives s = 2, so a press at (100, 50) picks pixel (200, 100).
                const float s = static_cast<float>(pixmap.width()) / static_cast<float>(labelWidth);
                const QPointF p = mouse->position();
                const int x = truncInt(s * static_cast<float>(p.x()));
                const int y = truncInt(s * static_cast<float>(p.y()));
                // A press beside the picture picks nothing.
                if (x >= 0 && y >= 0 && x < pixmap.width() && y < pixmap.height()) {
                    const QColor colour = pixmap.toImage().pixelColor(x, y);
                    setColor(colour.red(), colour.green(), colour.blue());
                    emit valueUpdated();
                }
            }
            // Returning false lets the preview also get the left-button press.
            return false;
        }
    }
    // The release that belongs to a handled press passes on once, and the flag is cleared.
    if (event->type() == QEvent::MouseButtonRelease && m_bReleaseFlag) {
        m_bReleaseFlag = false;
        return false;
    }
    return true;
}

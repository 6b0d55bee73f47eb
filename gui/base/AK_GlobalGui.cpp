/*
 * Implements the labels, sliders and buttons that paint through the style with the painter's
 * opacity set to m_fOpacity, plus free drawing and sizing helpers. COpacitySlider maps a 0..1
 * value onto integer steps 0..100, tracks whether the pointer hovers its handle so the style can
 * highlight it, and jumps to a centre value on a double click on the handle. HDROpacitySlider puts
 * three opacity captions above such a slider, forwards its setters to it and turns the slider's
 * changes into value and control signals. Several drawing helpers first draw a darker, wider copy
 * as a shadow and then the shape itself.
 */
#include "gui/base/AK_GlobalGui.h"

#include "gui/base/AK_Global.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLine>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

namespace _gui {

namespace {

// Pen colour used for every shadow copy drawn by DrawWithShadow.
const QColor SHADOW_COLOR(46, 46, 46);

// Draws a shape twice: offset in the shadow pen, then in place in the
// painter's own pen.
template <typename Draw>
void DrawWithShadow(QPainter &painter, int shadowWidth, const QPoint &offset, Draw draw)
{
    // save and restore return the caller's pen afterwards; the shadow goes first so the shape lies
    // on top of it.
    painter.save();
    const QPen pen = painter.pen();
    QPen shadow = pen;
    shadow.setWidth(shadowWidth);
    shadow.setColor(SHADOW_COLOR);
    painter.setPen(shadow);
    draw(offset);
    painter.setPen(pen);
    draw(QPoint(0, 0));
    painter.restore();
}

} // namespace

// ---- CBaseLabel -------------------------------------------------------------

CBaseLabel::CBaseLabel(QWidget *parent)
    : QLabel(parent), m_pParent(parent)
{
}

// ---- COpacitySlider ---------------------------------------------------------

COpacitySlider::COpacitySlider(QWidget *parent)
    : COpacityBase<QSlider>(Qt::Horizontal, parent)
{
    setRange(0, 100);
    setSingleStep(5);
    // With a page step of 0, page actions leave the value where it is; only single steps of 5 move
    // it.
    setPageStep(0);
}

int COpacitySlider::RelToValue(float x)
{
    // 0.347 becomes 34.7 and rounds to 35; inputs outside 0..1 clamp, e.g. 1.2 gives 100.
    return _hlp::MathClamp(_hlp::MathRound(x * 100.0f), 0, 100);
}

float COpacitySlider::ValueToRel(int value)
{
    return _hlp::MathClamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f);
}

void COpacitySlider::SetValueF(float x)
{
    setValue(RelToValue(x));
}

float COpacitySlider::GetValueF() const
{
    return ValueToRel(value());
}

void COpacitySlider::SetCenterValueF(float x)
{
    // Stored in slider steps and applied by a double click on the handle.
    m_iCenterValue = RelToValue(x);
}

bool COpacitySlider::IsOnHandle(const QPoint &pos) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(pos);
}

void COpacitySlider::UpdateActiveSubconstrols(const QPoint &pos)
{
    // The hovered part is either the handle or 0; repainting only on a change keeps pointer moves
    // inside the handle from repainting.
    const int part = IsOnHandle(pos) ? static_cast<int>(QStyle::SC_SliderHandle) : 0;
    if (part == m_iHoveredPart)
        return;
    m_iHoveredPart = part;
    repaint();
}

bool COpacitySlider::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // Hover events only update the hovered part here; every event still reaches the base
        // class.
        UpdateActiveSubconstrols(static_cast<QHoverEvent *>(event)->position().toPoint());
        break;
    default:
        break;
    }
    return COpacityBase<QSlider>::event(event);
}

void COpacitySlider::mousePressEvent(QMouseEvent *event)
{
    // The press Qt sends along with a double click must not move the handle
    // away from the centre it was just reset to.
    if (m_bSwallowPress) {
        event->ignore();
        return;
    }
    COpacityBase<QSlider>::mousePressEvent(event);
}

void COpacitySlider::mouseReleaseEvent(QMouseEvent *event)
{
    // A release ends the swallowing, so the next single click acts normally again.
    m_bSwallowPress = false;
    COpacityBase<QSlider>::mouseReleaseEvent(event);
}

void COpacitySlider::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Only a double click on the handle resets it; elsewhere the base class alone handles it.
    if (IsOnHandle(pos)) {
        setValue(m_iCenterValue);
        UpdateActiveSubconstrols(pos);
        m_bSwallowPress = true;
    }
    COpacityBase<QSlider>::mouseDoubleClickEvent(event);
}

void COpacitySlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Only groove and handle are drawn, no tick marks; the hovered part becomes the active one the
    // style highlights.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.activeSubControls = static_cast<QStyle::SubControl>(m_iHoveredPart);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

// ---- COpacityLabel, COpacityGroupBox, COpacityPushButton ---------------------

COpacityLabel::COpacityLabel(const QString &text, QWidget *parent)
    : COpacityBase<QLabel>(text, parent)
{
}

void COpacityLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    // A default QTextOption lays the text out left-aligned, whatever alignment the label itself
    // has.
    painter.drawText(QRectF(contentsRect()), text(), QTextOption());
}

COpacityGroupBox::COpacityGroupBox(QWidget *parent)
    : COpacityBase<QGroupBox>(parent)
{
}

void COpacityGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The style draws into a painter with reduced opacity, so the whole control fades together.
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

COpacityPushButton::COpacityPushButton(QWidget *parent)
    : COpacityBase<QPushButton>(parent)
{
}

void COpacityPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

// ---- HDROpacitySlider -------------------------------------------------------

HDROpacitySlider::HDROpacitySlider(QWidget *parent, const QString &name, const QString &leftCaption,
                                   const QString &rightCaption)
    : QWidget(parent)
{
    // A column without spacing or margins: the caption row on top, the slider row below.
    auto *column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    setLayout(column);

    auto *captions = new QHBoxLayout;
    captions->setSpacing(0);
    captions->setContentsMargins(0, 0, 0, 0);
    m_pLeftLabel = new COpacityLabel(leftCaption, this);
    m_pNameLabel = new COpacityLabel(name, this);
    m_pRightLabel = new COpacityLabel(rightCaption, this);
    // Left caption at the left edge, name centred, right caption at the right edge.
    captions->addWidget(m_pLeftLabel, 0, Qt::AlignLeft);
    captions->addWidget(m_pNameLabel, 0, Qt::AlignHCenter);
    captions->addWidget(m_pRightLabel, 0, Qt::AlignRight);
    column->addLayout(captions);

    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(0);
    sliderRow->setContentsMargins(0, 0, 0, 0);
    m_pSlider = new COpacitySlider(this);
    sliderRow->addWidget(m_pSlider);
    column->addLayout(sliderRow);

    connect(m_pSlider, &QSlider::valueChanged, this, &HDROpacitySlider::SliderUpdated);
    // Release is connected too, so that a drag that emitted nothing while held reports its final
    // value.
    connect(m_pSlider, &QSlider::sliderReleased, this, &HDROpacitySlider::SliderUpdated);
    // Starts fully opaque, captions and slider alike.
    SetOpacity(1.0f);
}

void HDROpacitySlider::SetValueF(float x)
{
    m_pSlider->SetValueF(x);
}

float HDROpacitySlider::GetValueF() const
{
    return m_pSlider->GetValueF();
}

void HDROpacitySlider::SetCenterValueF(float x)
{
    m_pSlider->SetCenterValueF(x);
}

void HDROpacitySlider::SetEnabled(bool on)
{
    m_pSlider->setEnabled(on);
}

void HDROpacitySlider::TriggerAction(QAbstractSlider::SliderAction action)
{
    m_pSlider->triggerAction(action);
}

void HDROpacitySlider::SetOpacity(float opacity)
{
    m_pSlider->SetOpacity(opacity);
    m_pLeftLabel->SetOpacity(opacity);
    m_pNameLabel->SetOpacity(opacity);
    m_pRightLabel->SetOpacity(opacity);
}

void HDROpacitySlider::SetStyleSheet(const QString &stops)
{
    // A string of 0 or 1 characters leaves the current style sheet in place instead of clearing
    // it.
    if (stops.size() > 1)
        m_pSlider->setStyleSheet(GradientGrooveStyle(stops));
}

void HDROpacitySlider::SliderUpdated()
{
    // Not held: SigValueUpdated and SigControlFinished. Held with m_bSmoothUpdate: SigValueUpdated
    // and SigControlUpdated. Held without it: nothing until release.
    const bool held = m_pSlider->isSliderDown();
    if (!held || m_bSmoothUpdate)
        emit SigValueUpdated();
    if (!held)
        emit SigControlFinished();
    else if (m_bSmoothUpdate)
        emit SigControlUpdated();
}

// ---- CContextMenuPushButton -------------------------------------------------

CContextMenuPushButton::CContextMenuPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

void CContextMenuPushButton::contextMenuEvent(QContextMenuEvent *event)
{
    // Emitted only when enabled, an id other than -1 is set, and either any state is allowed or
    // the button is checked; the base handler still runs afterwards.
    if (isEnabled() && m_iContextMenuId != -1 && (!m_bCheckedOnly || isChecked()))
        emit SigContextMenu(m_iContextMenuId, event->globalPos());
    QPushButton::contextMenuEvent(event);
}

// ---- Free functions ---------------------------------------------------------

QString GradientGrooveStyle(const QString &stops)
{
    if (stops.size() <= 1)
        return QString();
    // The stops are spliced into a left-to-right qlineargradient, e.g. "stop:0 black, stop:1
    // white".
    return QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, ") + stops +
           QStringLiteral("); }");
}

bool IsActionButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton;
}

bool IsContextButton(Qt::MouseButton button)
{
    return button == Qt::RightButton;
}

bool IsActionButtonPressed(Qt::MouseButtons buttons)
{
    return buttons.testFlag(Qt::LeftButton);
}

bool IsContextButtonPressed(Qt::MouseButtons buttons)
{
    return buttons.testFlag(Qt::RightButton);
}

int AdjustHeight(int h)
{
    // 20 becomes 26.
    return _hlp::MathRound(static_cast<float>(h) * 1.3f);
}

int AdjustWidth(int w)
{
    // 20 becomes 26 + 6 = 32.
    return _hlp::MathRound(static_cast<float>(w) * 1.3f) + 6;
}

void AdjustLayout(QGridLayout *layout)
{
    // Grids and rows get 20 pixels between items, columns only 4.
    layout->setSpacing(20);
}

void AdjustLayout(QHBoxLayout *layout)
{
    layout->setSpacing(20);
}

void AdjustLayout(QVBoxLayout *layout)
{
    layout->setSpacing(4);
}

bool IsPixmapValid(const QPixmap *pixmap)
{
    return pixmap && !pixmap->isNull();
}

void DrawEllipse(QPainter &painter, const QPoint &centre, int radius)
{
    // A radius below 1 draws nothing; the corners centre ± radius make the ellipse 2 * radius + 1
    // pixels across.
    if (radius < 1)
        return;
    painter.drawEllipse(QRect(QPoint(centre.x() - radius, centre.y() - radius),
                              QPoint(centre.x() + radius, centre.y() + radius)));
}

void DrawArc(QPainter &painter, const QPoint &centre, int radius, int startDegrees, int spanDegrees)
{
    if (radius <= 0 || spanDegrees <= 0)
        return;
    // Qt takes angles in sixteenths of a degree, so 90 degrees becomes 1440; the rectangle matches
    // DrawEllipse's extent.
    painter.drawArc(QRect(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1),
                    startDegrees * 16, spanDegrees * 16);
}

void DrawCross(QPainter &painter, const QPointF &centre, float size)
{
    // The centre is rounded to whole pixels so both diagonals cross on a pixel; each reaches size
    // / 2 in every direction, e.g. ±3 for size 6.
    const float x = static_cast<float>(_hlp::MathRound(static_cast<float>(centre.x())));
    const float y = static_cast<float>(_hlp::MathRound(static_cast<float>(centre.y())));
    const float half = size / 2.0f;
    painter.drawLine(QPointF(x - half, y - half), QPointF(x + half, y + half));
    painter.drawLine(QPointF(x + half, y - half), QPointF(x - half, y + half));
}

void DrawPolygon(QPainter &painter, const QPoint *points, unsigned int count)
{
    if (!points || count == 0)
        return;
    QPolygon outline(static_cast<int>(count));
    for (unsigned int i = 0; i < count; ++i)
        outline[static_cast<int>(i)] = points[i];
    // The fill is shifted by one pixel into the shape so that it does not
    // cover the outline's lower and right edges.
    QPolygon fill = outline.translated(1, 1);
    for (int i = 0; i < fill.size(); ++i) {
        // Shifted vertices outside the outline go back to their place, e.g. square
        // (0,0),(10,0),(10,10),(0,10) gives fill (1,1),(10,0),(10,10),(0,10).
        if (!outline.containsPoint(fill[i], Qt::OddEvenFill))
            fill[i] = outline[i];
    }
    painter.save();
    // Fill with the caller's brush and no pen, then outline with the caller's pen and no brush;
    // each save and restore returns the caller's pen and brush.
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(fill, Qt::OddEvenFill);
    painter.restore();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline, Qt::OddEvenFill);
    painter.restore();
}

void DrawShadowedEllipse(QPainter &painter, const QPoint &centre, int radius)
{
    // A 2-pixel shadow one pixel down and right.
    DrawWithShadow(painter, 2, QPoint(1, 1), [&](const QPoint &d) { DrawEllipse(painter, centre + d, radius); });
}

void DrawShadowedArc(QPainter &painter, const QPoint &centre, int radius, int startDegrees, int spanDegrees)
{
    DrawWithShadow(painter, 2, QPoint(1, 1),
                   [&](const QPoint &d) { DrawArc(painter, centre + d, radius, startDegrees, spanDegrees); });
}

void DrawShadowedLine(QPainter &painter, const QLine &line)
{
    DrawWithShadow(painter, 2, QPoint(1, 1), [&](const QPoint &d) { painter.drawLine(line.translated(d)); });
}

void DrawShadowedCross(QPainter &painter, const QPointF &centre, float size)
{
    // No offset: the shadow lies exactly under the cross and shows only where its 2-pixel pen is
    // wider than the caller's.
    DrawWithShadow(painter, 2, QPoint(0, 0), [&](const QPoint &) { DrawCross(painter, centre, size); });
}

void DrawShadowedText(QPainter &painter, int x, int y, const QString &text)
{
    // Text gets a 1-pixel shadow pen, one pixel down and right.
    DrawWithShadow(painter, 1, QPoint(1, 1), [&](const QPoint &d) { painter.drawText(x + d.x(), y + d.y(), text); });
}

} // namespace _gui

/*
 * Keeps a comparison divider as an orientation plus a relative position on a rail across a picture
 * frame, and turns them into the line's end points, both in label pixels and relative to the
 * frame. GetDividerPoints is the hub. It shifts a base line (the frame's centre line or a
 * corner-to-corner diagonal) along its perpendicular by the position times the rail length, then
 * clips the result into the frame. The distance, hit tests, centre and painting all read that
 * line. The mouse handlers share the hover, drag and grab-offset state: a press on the line or a
 * click elsewhere in the frame starts a drag, moves shift the position, and a release or leaving
 * ends it. Without an orientation the base line is null and the rail is zero, so drags and clicks
 * change nothing.
 */
#include "gui/view/hdrcomparedivider.h"

#include "engine/MP_calc.h"
#include "gui/base/AK_GlobalGui.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <cfloat>
#include <cmath>

namespace {

// A frame needs more than this many pixels on each side for a comparison.
constexpr int kMinFrameSide = 9;
// How near the pointer must come to the line to grab it.
constexpr int kHitDistance = 12;
// The divider stops this far from a rail's end; a rail up to the threshold
// keeps it centred. Diagonals take twice both.
constexpr float kStraightMargin = 10.0f;
constexpr float kStraightThreshold = 20.0f;
constexpr float kDiagonalMargin = 20.0f;
constexpr float kDiagonalThreshold = 40.0f;

bool isDiagonal(CCompareDivider::EOrientation o)
{
    return o == CCompareDivider::ORIENTATION_DIAGONAL1 || o == CCompareDivider::ORIENTATION_DIAGONAL2;
}

// QColor built from a QRgb ignores the alpha, so every line colour here is opaque.
QColor lineColour(int mode)
{
    return QColor(static_cast<QRgb>(MP_UI_GetLineColor(mode)));
}

QPen solidPen(const QColor &colour, int width)
{
    // Flat caps end each stroke exactly at the end points, so the 3-pixel divider does not reach
    // half its width past them.
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap);
    return pen;
}

} // namespace

void CCompareDivider::SetImageFrame(const _hlp::SRangedRect<int> &rect)
{
    // The frame is emptied first so that a rectangle too small for a comparison leaves IsAvailable
    // false; for example, a 9x200 rect returns early with the empty frame.
    m_ImageFrame.Clr();
    m_ImageFrame.SetRange(_hlp::SRange<int>(0, 0), _hlp::SRange<int>(0, 0));
    if (rect.Width() <= kMinFrameSide || rect.Height() <= kMinFrameSide)
        return;
    m_ImageFrame = rect;
    // Right and bottom arrive one past the picture, and pulling them in by one makes them its last
    // pixels. The hit test, the clipping and the outlines all treat them as inclusive.
    m_ImageFrame.SetRight(rect.Right() - 1);
    m_ImageFrame.SetBottom(rect.Bottom() - 1);
    m_ImageFrame.InheritRange();
}

void CCompareDivider::SetOrientation(EOrientation orientation)
{
    m_eOrientation = orientation;
    // Every call starts the divider at the middle of the rail, even when the orientation is
    // unchanged.
    m_Position = 0.5f;
}

void CCompareDivider::ClearMouseState()
{
    m_bHover = false;
    m_bDrag = false;
    m_GrabOffset = QPoint();
}

void CCompareDivider::Reset()
{
    ClearMouseState();
    m_eOrientation = ORIENTATION_NONE;
    m_Position = 0.0f;
    m_ImageFrame.Clr();
    m_ImageFrame.SetRange(_hlp::SRange<int>(0, 0), _hlp::SRange<int>(0, 0));
}

bool CCompareDivider::IsAvailable() const
{
    return !m_ImageFrame.IsEmpty();
}

float CCompareDivider::GetDividerRailLen() const
{
    if (!IsAvailable())
        return 0.0f;
    const float w = static_cast<float>(m_ImageFrame.Width());
    const float h = static_cast<float>(m_ImageFrame.Height());
    // The rail runs across the line: a vertical line slides along the width and a horizontal one
    // along the height.
    switch (m_eOrientation) {
    case ORIENTATION_VERTICAL:
        return w;
    case ORIENTATION_HORIZONTAL:
        return h;
    // For a 300x400 frame the diagonal rail is 2*300*400/500 = 480. That is twice a corner's
    // distance from the diagonal, so the line can sweep from one off-diagonal corner to the other.
    case ORIENTATION_DIAGONAL1:
    case ORIENTATION_DIAGONAL2:
        // The frame's extent across its diagonal.
        return w > 0.0f && h > 0.0f ? 2.0f * w * h / std::sqrt(w * w + h * h) : 0.0f;
    default:
        return 0.0f;
    }
}

QLineF CCompareDivider::GetDividerBase() const
{
    const qreal l = m_ImageFrame.Left();
    const qreal t = m_ImageFrame.Top();
    const qreal r = m_ImageFrame.Right();
    const qreal b = m_ImageFrame.Bottom();
    const qreal w = m_ImageFrame.Width();
    const qreal h = m_ImageFrame.Height();
    switch (m_eOrientation) {
    case ORIENTATION_VERTICAL:
        // Straight bases cut through the frame's middle and diagonals join two corners, so every
        // base starts centred and position 0.5 leaves it in place.
        return QLineF(l + 0.5 * w, t, l + 0.5 * w, b);
    case ORIENTATION_HORIZONTAL:
        return QLineF(l, t + 0.5 * h, r, t + 0.5 * h);
    case ORIENTATION_DIAGONAL1:
        return QLineF(r, t, l, b);
    case ORIENTATION_DIAGONAL2:
        return QLineF(l, t, r, b);
    default:
        return QLineF();
    }
}

QLine CCompareDivider::GetDividerPoints() const
{
    if (!IsAvailable())
        return QLine();
    const QLineF base = GetDividerBase();
    const QPointF mid = (base.p1() + base.p2()) / 2.0;
    const QPointF d = base.p2() - base.p1();
    const qreal length = std::sqrt(d.x() * d.x() + d.y() * d.y());
    // Across the base line: the rail.
    const QPointF n = length > 0.0 ? QPointF(d.y(), -d.x()) / length : QPointF();
    const float rail = GetDividerRailLen();
    const bool diagonal = isDiagonal(m_eOrientation);
    const float margin = diagonal ? kDiagonalMargin : kStraightMargin;
    const float threshold = diagonal ? kDiagonalThreshold : kStraightThreshold;
    // For a vertical base n is (1, 0), so centre = mid - rail/2 + c, which puts position 0 at the
    // left and 1 at the right. For a horizontal base n is (0, -1), which puts 0 at the bottom.
    // Example: with width 200 and position 0.02, c = 4 is clamped up to the 10-pixel margin.
    QPointF centre = mid;
    // A rail no longer than the threshold keeps the line at mid whatever the position. The inner
    // max keeps the clamp's upper bound from falling below its lower one.
    if (rail > threshold) {
        const float c = _hlp::MathClamp(m_Position.Get() * rail, margin, _hlp::MathMax(rail - margin, margin));
        centre = mid - n * (rail / 2.0f) + n * c;
    }
    const QPointF shift = centre - mid;
    const auto round = [](const QPointF &p) {
        return QPoint(_hlp::MathRound(static_cast<float>(p.x())), _hlp::MathRound(static_cast<float>(p.y())));
    };
    // Shifted diagonals run beyond the frame, so their end points are slid back along the line
    // onto its edges.
    return ClipToRect(QLine(round(base.p1() + shift), round(base.p2() + shift)), m_ImageFrame);
}

CCompareDivider::SPointsRel CCompareDivider::GetDividerPointsRel() const
{
    SPointsRel rel;
    if (!IsAvailable())
        return rel;
    const QLine line = GetDividerPoints();
    const float w = static_cast<float>(m_ImageFrame.Width());
    const float h = static_cast<float>(m_ImageFrame.Height());
    const auto relative = [&](const QPoint &p) {
        // Offsets from the top-left corner are divided by the frame's width and height, giving
        // fractions of the frame.
        return _hlp::SRangedPointRel(static_cast<float>(p.x() - m_ImageFrame.Left()) / w,
                                     static_cast<float>(p.y() - m_ImageFrame.Top()) / h);
    };
    rel.p1 = relative(line.p1());
    rel.p2 = relative(line.p2());
    return rel;
}

QPoint CCompareDivider::GetDividerCenterPos() const
{
    const QLine line = GetDividerPoints();
    return QPoint(_hlp::MathRound(static_cast<float>((line.x1() + line.x2()) / 2.0)),
                  _hlp::MathRound(static_cast<float>((line.y1() + line.y2()) / 2.0)));
}

QLine CCompareDivider::ClipToRect(const QLine &line, const _hlp::SRangedRect<int> &rect)
{
    const int dx = line.dx();
    const int dy = line.dy();
    // e and f are the slopes dx/dy and dy/dx. A zero denominator gives 0, so an end of a vertical
    // or horizontal line is only snapped to the edge, never slid along it.
    const float e = dy != 0 ? static_cast<float>(dx) / static_cast<float>(dy) : 0.0f;
    const float f = dx != 0 ? static_cast<float>(dy) / static_cast<float>(dx) : 0.0f;
    const auto clip = [&](QPoint p) {
        int x = p.x();
        int y = p.y();
        // Each end point is tested against the left, top, right and bottom edges in that order and
        // slid along the line to the crossed edge, so a point beyond a corner can move twice.
        // Example: for (0,0)-(100,50) and left 10, h = -10 and y -= -10*0.5, giving (10,5). The
        // products are truncated toward zero.
        if (const int h = x - rect.Left(); h < 0) {
            y -= static_cast<int>(static_cast<float>(h) * f);
            x = rect.Left();
        }
        if (const int v = y - rect.Top(); v < 0) {
            y = rect.Top();
            x -= static_cast<int>(static_cast<float>(v) * e);
        }
        if (const int h = x - rect.Right(); h > 0) {
            y -= static_cast<int>(static_cast<float>(h) * f);
            x = rect.Right();
        }
        if (const int v = y - rect.Bottom(); v > 0) {
            y = rect.Bottom();
            x -= static_cast<int>(static_cast<float>(v) * e);
        }
        return QPoint(x, y);
    };
    return QLine(clip(line.p1()), clip(line.p2()));
}

float CCompareDivider::GetDistance(const QPoint &p) const
{
    const QLine line = GetDividerPoints();
    const float x1 = static_cast<float>(line.x1());
    const float y1 = static_cast<float>(line.y1());
    const float x2 = static_cast<float>(line.x2());
    const float y2 = static_cast<float>(line.y2());
    const float length = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    if (length == 0.0f)
        return FLT_MAX;
    const float px = static_cast<float>(p.x());
    const float py = static_cast<float>(p.y());
    // The cross product of p1-p2 and p1-p, divided by the length, is the perpendicular distance.
    // For a top-to-bottom vertical line it reduces to x1 - px, which is positive when p lies left
    // of the line.
    return ((y1 - py) * (x1 - x2) - (y1 - y2) * (x1 - px)) / length;
}

bool CCompareDivider::IsHittingDivider(const QPoint &p) const
{
    // |(int)distance| <= 12, without converting the largest float.
    return std::fabs(GetDistance(p)) < static_cast<float>(kHitDistance + 1);
}

bool CCompareDivider::IsHittingFrame(const QPoint &p) const
{
    return IsAvailable() && m_ImageFrame.Left() <= p.x() && p.x() <= m_ImageFrame.Right()
           && m_ImageFrame.Top() <= p.y() && p.y() <= m_ImageFrame.Bottom();
}

bool CCompareDivider::Activate(const QPoint &p)
{
    if (m_bHover && !m_bDrag) {
        // The grab offset keeps the spot where the line was grabbed under the pointer, so starting
        // a drag does not make the line jump.
        m_GrabOffset = p - GetDividerCenterPos();
        m_bDrag = true;
        return true;
    }
    return m_bDrag;
}

void CCompareDivider::OnMouseMove(const QPoint &p, bool hoverCheck)
{
    const float rail = GetDividerRailLen();
    // Subtracting the signed distance over the rail moves the line onto the pointer. With a
    // 200-pixel rail and the pointer 20 pixels left of a vertical line, the position drops by 0.1
    // and the line moves 20 pixels left. Hover is recomputed only when this drag branch is not
    // taken.
    if (m_bDrag && rail > 0.0f) {
        // The line follows the pointer step by step.
        m_Position = m_Position.Get() - GetDistance(p - m_GrabOffset) / rail;
    } else if (hoverCheck) {
        m_bHover = IsHittingFrame(p) && IsHittingDivider(p);
    }
}

void CCompareDivider::OnMousePressEvent(const QMouseEvent &event)
{
    const QPoint p = event.position().toPoint();
    // Presses with other buttons, outside the frame or without a comparison are ignored.
    if (!IsAvailable() || !_gui::IsActionButton(event.button()) || !IsHittingFrame(p))
        return;
    // A press while hovering starts a drag; a press during a running drag also returns here.
    if (Activate(p))
        return;
    const float rail = GetDividerRailLen();
    if (rail > 0.0f) {
        // The divider jumps to the click and is dragged from there.
        m_Position = m_Position.Get() - GetDistance(p) / rail;
        // m_bDrag is false here, so this move recomputes hover at p. The line now lies on p unless
        // the margin clamp or a short rail kept it away. Activate then starts the drag with a
        // near-zero grab offset; if hover stays false, no drag begins.
        OnMouseMove(p, true);
        Activate(p);
    }
}

void CCompareDivider::OnMouseMoveEvent(const QMouseEvent &event)
{
    if (IsAvailable())
        OnMouseMove(event.position().toPoint(), event.buttons() == Qt::NoButton);
}

void CCompareDivider::OnMouseReleaseEvent(const QMouseEvent &event)
{
    if (!IsAvailable() || !_gui::IsActionButton(event.button()))
        return;
    // Clearing first ends the drag, so the following move takes the hover branch and sets hover
    // for the release point.
    ClearMouseState();
    OnMouseMove(event.position().toPoint(), true);
}

void CCompareDivider::OnLeaveEvent(const QEvent &)
{
    if (IsAvailable())
        ClearMouseState();
}

void CCompareDivider::OnPaint(QPainter &painter) const
{
    painter.save();
    if (IsAvailable()) {
        const int l = m_ImageFrame.Left();
        const int t = m_ImageFrame.Top();
        const int r = m_ImageFrame.Right();
        const int b = m_ImageFrame.Bottom();
        // The clip spans the inclusive frame, so the 3-pixel divider never paints outside it.
        painter.setClipRect(QRect(QPoint(l, t), QPoint(r, b)));
        DrawDivider(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        // A stroked QRect covers its size plus the pen width. So r - 1 and b - 1 put the outer
        // outline on the frame's last pixels, and r - 2 and b - 2 put the inner one just inside.
        // Both are drawn after the divider, over its ends.
        painter.setPen(solidPen(lineColour(0), 1));
        painter.drawRect(QRect(QPoint(l + 1, t + 1), QPoint(r - 2, b - 2)));
        painter.setPen(solidPen(lineColour(1), 1));
        painter.drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
    }
    painter.restore();
}

void CCompareDivider::DrawDivider(QPainter &painter) const
{
    painter.save();
    if (IsAvailable()) {
        const QLine line = GetDividerPoints();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A 3-pixel band carries a 1-pixel line on top; hovering moves both to the next line
        // colour mode.
        painter.setPen(solidPen(lineColour(m_bHover ? 1 : 0), 3));
        painter.drawLine(line);
        painter.setPen(solidPen(lineColour(m_bHover ? 2 : 1), 1));
        painter.drawLine(line);
    }
    painter.restore();
}

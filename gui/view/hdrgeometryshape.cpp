/*
 * Implements the on-screen shapes of the geometry-mask editor. Each CGeometry holds one mask set
 * in fractions of the picture and converts it to pixels against its label's image frame, so the
 * same set fits any view size. Mouse events walk each shape through a small state machine of idle,
 * hovered, selected, moving and resizing. A resize goes to a CSizeControl, which passes every
 * event to all its CSizeHandle objects, and the grabbed handle rewrites the shape's radius. A
 * finished drag emits SigUpdateGeometry, a new selection emits SigSelectionChanged, and each shape
 * reads and writes its set in the picker by its own index.
 */
#include "gui/view/hdrgeometryshape.h"

#include "gui/base/AK_GlobalGui.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/view/hdrgeometrylabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// Edge flags of each handle. The first four values combine two bits (corners) and the last four
// are single bits (sides), so a handle's position and drawn form follow from which of LEFT, RIGHT,
// TOP and BOTTOM it carries.
constexpr unsigned int kHandleFlags[CSizeControl::HANDLES] = {3, 6, 12, 9, 1, 2, 4, 8};

// The L of a corner handle, pointing along the two edges into the shape.
constexpr int kCornerX[11] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
// The offsets are for a handle whose flags hold LEFT and TOP; DrawCorner negates x or y for the
// other corners so the L always points inward.
constexpr int kCornerY[11] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
// The horizontal bars of the top and bottom handles and the vertical ones
// of the left and right handles.
constexpr int kBarX[2][8] = {{-9, -7, 7, 9, 9, 7, -7, -9}, {-3, -1, 1, 3, 3, 1, -1, -3}};
// Row 0 spans 18 pixels across and 6 down, row 1 the reverse; DrawSide picks row 1 for handles
// with LEFT or RIGHT.
constexpr int kBarY[2][8] = {{-1, -3, -3, -1, 1, 3, 3, 1}, {-7, -9, -9, -7, 7, 9, 9, 7}};

const QColor kHandleHovered(255, 255, 255);
const QColor kHandleIdle(160, 160, 160);
const QColor kHandleOutline(32, 32, 32);
const QColor kPositiveColour(128, 255, 128);
const QColor kNegativeColour(255, 128, 128);
const QColor kDimmedDot(64, 64, 64);
const QColor kRingGrey(128, 128, 128);
// Factor for QColor::lighter: 120 gives the innermost dot a colour 20% brighter than its body.
constexpr int kInnerDotLighter = 120;

// Only a crossed rectangle counts; equal edges, a zero-width or zero-height box, are not inverted.
bool isInverted(const _hlp::SRangedRect<int> &r)
{
    return r.Right() < r.Left() || r.Bottom() < r.Top();
}

double distance(const QPoint &a, const QPoint &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// ---- CSizeHandle --------------------------------------------------------------------------

CSizeHandle::CSizeHandle(CSizeControl *control, unsigned int flags)
    : m_pControl(control), m_uFlags(flags)
{
}

// Returns the handle to hidden, unhovered and ungrabbed, as after construction.
void CSizeHandle::Reset()
{
    m_bVisible = false;
    m_bHovered = false;
    m_bActive = false;
    m_Pos = QPoint();
    m_GrabOffset = QPoint();
}

void CSizeHandle::Update()
{
    // Hidden first, so either early return leaves the handle invisible.
    m_bVisible = false;
    const CGeometry &shape = m_pControl->Shape();
    const _hlp::SRangedRect<int> dimension = shape.GetDimension();
    if (isInverted(dimension) || isInverted(shape.Label().GetImageFrame()))
        return;
    const QPoint centre = shape.GetCenter();
    const int x = (m_uFlags & LEFT) ? dimension.Left() : ((m_uFlags & RIGHT) ? dimension.Right() : centre.x());
    const int y = (m_uFlags & TOP) ? dimension.Top() : ((m_uFlags & BOTTOM) ? dimension.Bottom() : centre.y());
    m_Pos = QPoint(x, y);
    // A handle is hidden along an axis it sits on once that edge comes within HIDE_DISTANCE of the
    // centre: a narrow shape loses its left, right and corner handles but keeps top and bottom.
    const bool horizontal = !(m_uFlags & (LEFT | RIGHT)) || std::abs(x - centre.x()) > HIDE_DISTANCE;
    const bool vertical = !(m_uFlags & (TOP | BOTTOM)) || std::abs(y - centre.y()) > HIDE_DISTANCE;
    m_bVisible = horizontal && vertical;
}

bool CSizeHandle::IsHitting(const QPoint &p) const
{
    return distance(p, m_Pos) <= HIT_DISTANCE;
}

void CSizeHandle::OnMousePress(const QPoint &p)
{
    // Only a visible handle already under the pointer can be grabbed, and hover is set only by a
    // button-free move.
    if (!m_bVisible || !m_bHovered)
        return;
    // Keeps the pointer's offset from the handle so the edge does not jump to the pointer on the
    // first move.
    m_GrabOffset = p - m_Pos;
    m_bActive = true;
}

void CSizeHandle::OnMouseMove(const QPoint &p, Qt::MouseButtons buttons)
{
    CGeometry &shape = m_pControl->Shape();
    if (!m_bVisible || isInverted(shape.Label().GetImageFrame()))
        return;
    // Removing the grab offset puts q where the handle itself should be; when not grabbed the
    // offset is zero and q equals p.
    const QPoint q = p - m_GrabOffset;
    if (m_bActive) {
        // The centre stays: the shape grows or shrinks on both sides.
        const QPoint centre = shape.GetCenter();
        QPoint radius = shape.GetRadius();
        // A radius is the distance from the centre to the dragged edge, never below MIN_RADIUS, so
        // dragging past the centre stops at the minimum instead of flipping. Example: centre x
        // 100, left handle at 70 gives radius 30.
        if (m_uFlags & LEFT)
            radius.setX(std::max(centre.x() - q.x(), MIN_RADIUS));
        else if (m_uFlags & RIGHT)
            radius.setX(std::max(q.x() - centre.x(), MIN_RADIUS));
        if (m_uFlags & TOP)
            radius.setY(std::max(centre.y() - q.y(), MIN_RADIUS));
        else if (m_uFlags & BOTTOM)
            radius.setY(std::max(q.y() - centre.y(), MIN_RADIUS));
        shape.SetRadius(radius);
    } else if (buttons == Qt::NoButton) {
        // Hover changes only while no button is held, so a drag begun elsewhere does not light
        // handles it crosses.
        m_bHovered = IsHitting(q);
    }
}

void CSizeHandle::OnMouseRelease(Qt::MouseButton button)
{
    // Only an action button ends the grab; hover is cleared as well and comes back on the next
    // button-free move.
    if (!m_bVisible || !_gui::IsActionButton(button))
        return;
    m_bHovered = false;
    m_bActive = false;
    m_GrabOffset = QPoint();
}

void CSizeHandle::OnPaint(QPainter &painter) const
{
    if (!m_bVisible)
        return;
    painter.setBrush(QBrush(m_bHovered ? kHandleHovered : kHandleIdle, Qt::SolidPattern));
    painter.setPen(QPen(QBrush(kHandleOutline), 1, Qt::SolidLine));
    // Carrying a horizontal and a vertical flag makes the handle a corner.
    const bool corner = (m_uFlags & (LEFT | RIGHT)) && (m_uFlags & (TOP | BOTTOM));
    if (corner)
        DrawCorner(painter);
    else
        DrawSide(painter);
}

void CSizeHandle::DrawCorner(QPainter &painter) const
{
    // Sign flips mirror the corner table onto the handle's corner.
    const int sx = (m_uFlags & LEFT) ? 1 : -1;
    const int sy = (m_uFlags & TOP) ? 1 : -1;
    QPoint points[11];
    for (int j = 0; j < 11; ++j)
        points[j] = m_Pos + QPoint(sx * kCornerX[j], sy * kCornerY[j]);
    _gui::DrawPolygon(painter, points, 11);
}

void CSizeHandle::DrawSide(QPainter &painter) const
{
    // Left and right handles draw the vertical bar, top and bottom ones the horizontal bar.
    const int bar = (m_uFlags & (LEFT | RIGHT)) ? 1 : 0;
    QPoint points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = m_Pos + QPoint(kBarX[bar][i], kBarY[bar][i]);
    _gui::DrawPolygon(painter, points, 8);
}

// ---- CSizeControl --------------------------------------------------------------------------

CSizeControl::CSizeControl(CGeometry *shape)
    : m_pShape(shape)
{
    // One handle per entry of kHandleFlags, each knowing its control so it can reach the shape.
    for (int i = 0; i < HANDLES; ++i)
        m_apHandles[static_cast<size_t>(i)] = std::make_unique<CSizeHandle>(this, kHandleFlags[i]);
}

void CSizeControl::Reset()
{
    for (auto &handle : m_apHandles)
        handle->Reset();
}

void CSizeControl::Update()
{
    for (auto &handle : m_apHandles)
        handle->Update();
}

void CSizeControl::OnMousePress(const QPoint &p)
{
    // Every handle receives every event and decides for itself whether it applies.
    for (auto &handle : m_apHandles)
        handle->OnMousePress(p);
}

void CSizeControl::OnMouseMove(const QPoint &p, Qt::MouseButtons buttons)
{
    for (auto &handle : m_apHandles)
        handle->OnMouseMove(p, buttons);
}

void CSizeControl::OnMouseRelease(Qt::MouseButton button)
{
    for (auto &handle : m_apHandles)
        handle->OnMouseRelease(button);
}

void CSizeControl::OnPaint(QPainter &painter) const
{
    for (const auto &handle : m_apHandles)
        handle->OnPaint(painter);
}

bool CSizeControl::IsActive() const
{
    // A grabbed handle that has since been hidden does not count as active.
    for (const auto &handle : m_apHandles)
        if (handle->IsVisible() && handle->IsActive())
            return true;
    return false;
}

// ---- CGeometry -------------------------------------------------------------------------

CGeometry::CGeometry(unsigned int index, CGeometryLabel *label)
    : m_uIndex(index), m_pLabel(label), m_pSizeControl(std::make_unique<CSizeControl>(this))
{
}

// Defined here so the owning pointer to CSizeControl can be destroyed with its full type.
CGeometry::~CGeometry() = default;

void CGeometry::SetDefaults(bool positive)
{
    m_Data.SetDefaults(positive);
}

void CGeometry::SetDefaultPosition()
{
    m_Data.SetDefaultPosition();
}

void CGeometry::Reset()
{
    m_Data.Reset();
    m_uState = IDLE;
    m_GrabOffset = QPoint();
    m_pSizeControl->Reset();
}

void CGeometry::CopyData(const CGeometry &other)
{
    // Resetting first leaves the copy idle with its own handles; only the mask data is taken over,
    // and the index stays this shape's own.
    Reset();
    m_Data = other.m_Data;
}

void CGeometry::SetData(const HDRPositionPicker *picker)
{
    // With no picker the shape stays in its reset state.
    Reset();
    if (!picker)
        return;
    float set[GEOMETRY_SET_FLOATS] = {};
    // Reads the set whose slot is this shape's index into a zeroed buffer, then unpacks it.
    picker->GetGeometry(&set[0], &set[1], &set[2], &set[3], &set[4], &set[5], &set[6], &set[7], m_uIndex);
    m_Data = SGeometryData::FromFlat(set);
}

void CGeometry::GetData(HDRPositionPicker *picker) const
{
    if (!picker)
        return;
    float set[GEOMETRY_SET_FLOATS];
    m_Data.ToFlat(set);
    picker->SetGeometry(set[0], set[1], set[2], set[3], set[4], set[5], set[6], set[7], m_uIndex);
}

void CGeometry::GetData(float *sets) const
{
    // An idle shape adds its set only in display mode 2; otherwise only a hovered, selected,
    // moving or resizing shape is written, and other entries keep what the caller put there.
    // Example: index 3 fills from 3 * GEOMETRY_SET_FLOATS.
    if (!sets || (m_pLabel->DisplayGeometriesMode() != 2 && m_uState == IDLE))
        return;
    m_Data.ToFlat(sets + m_uIndex * GEOMETRY_SET_FLOATS);
}

void CGeometry::Select(bool on)
{
    // Turning selection off does not emit a signal.
    if (!on) {
        m_uState = IDLE;
        return;
    }
    m_uState = SELECTED;
    // Emitted on every selection, even of a shape already selected.
    emit SigSelectionChanged();
}

void CGeometry::Select()
{
    // Selects only from idle; a hovered shape is left as it is.
    if (m_uState == IDLE)
        Select(true);
}

void CGeometry::Deselect()
{
    m_uState = IDLE;
}

// ---- CGeometry: mouse ---------------------------------------------------------------------

void CGeometry::OnMousePressEvent(const QMouseEvent &event)
{
    if (!IsInUse() || !_gui::IsActionButton(event.button()))
        return;
    const QPoint p = event.position().toPoint();
    // A click on a hovered shape first asks the label to deselect the shapes, then selects this
    // one and goes straight on to grab it in the same press.
    if (m_uState == HOVERED) {
        m_pLabel->DeselectGeometries();
        Select(true);
    }
    if (m_uState == SELECTED)
        PressSelected(p);
}

void CGeometry::PressSelected(const QPoint &p)
{
    // A press outside the shape's margin asks the label to deselect the shapes.
    if (!IsHitting(p)) {
        m_pLabel->DeselectGeometries();
        return;
    }
    // Handles are tried first; only when none takes the grab does a press inside the box move the
    // whole shape.
    m_pSizeControl->OnMousePress(p);
    if (m_pSizeControl->IsActive()) {
        m_uState = RESIZING;
        return;
    }
    m_uState = MOVING;
    // Stores the pointer's offset from the centre so the centre keeps its distance to the pointer
    // while moving.
    m_GrabOffset = p - GetCenter();
}

void CGeometry::OnMouseMoveEvent(const QMouseEvent &event)
{
    if (IsInUse())
        MoveTo(event.position().toPoint(), event.buttons());
}

void CGeometry::MoveTo(const QPoint &p, Qt::MouseButtons buttons)
{
    switch (m_uState) {
    case IDLE:
    case HOVERED:
        // Hover means the pointer is within CENTER_HIT_DISTANCE of the centre dot, and it is
        // tested only while no button is held.
        if (buttons == Qt::NoButton)
            m_uState = IsHittingCenter(p) ? HOVERED : IDLE;
        break;
    case SELECTED:
    case RESIZING:
        // While selected the handles track hover; while resizing the grabbed handle rewrites the
        // radius.
        m_pSizeControl->OnMouseMove(p, buttons);
        break;
    case MOVING:
        SetPos(p - m_GrabOffset);
        break;
    default:
        break;
    }
}

void CGeometry::OnMouseReleaseEvent(const QMouseEvent &event)
{
    if (!IsInUse())
        return;
    const QPoint p = event.position().toPoint();
    const bool action = _gui::IsActionButton(event.button());
    // Handles release before the state changes so none stays grabbed.
    m_pSizeControl->OnMouseRelease(event.button());
    const bool ending = action && (m_uState == MOVING || m_uState == RESIZING);
    if (ending) {
        m_uState = SELECTED;
        m_GrabOffset = QPoint();
    }
    // After the drag ends, hover is re-evaluated with the buttons still held.
    MoveTo(p, event.buttons());
    if (ending)
        emit SigUpdateGeometry();
}

void CGeometry::Update()
{
    if (IsInUse())
        m_pSizeControl->Update();
}

// ---- CGeometry: pixels ---------------------------------------------------------------------

QPoint CGeometry::GetCenter() const
{
    const _hlp::SRangedRect<int> &f = m_pLabel->GetImageFrame();
    // Without an image frame every pixel value is zero.
    if (f.IsEmpty())
        return QPoint();
    // Scales the fraction by the frame and clamps into it. Example: left 10, width 200, centerx
    // 0.25 gives x 60; a centre stored outside the frame is drawn on its edge.
    const int x = _hlp::MathRound(m_Data.centerx * static_cast<float>(f.Width())) + f.Left();
    const int y = _hlp::MathRound(m_Data.centery * static_cast<float>(f.Height())) + f.Top();
    return QPoint(_hlp::MathClamp(x, f.Left(), f.Right()), _hlp::MathClamp(y, f.Top(), f.Bottom()));
}

QPoint CGeometry::GetRadius() const
{
    const _hlp::SRangedRect<int> &f = m_pLabel->GetImageFrame();
    if (f.IsEmpty())
        return QPoint();
    // Each radius is clamped to 0 through the frame's full size. Example: sizeh 0.1 on width 200
    // gives 20 pixels.
    return QPoint(_hlp::MathClamp(_hlp::MathRound(m_Data.sizeh * static_cast<float>(f.Width())), 0, f.Width()),
                  _hlp::MathClamp(_hlp::MathRound(m_Data.sizev * static_cast<float>(f.Height())), 0, f.Height()));
}

_hlp::SRangedRect<int> CGeometry::GetDimension() const
{
    const _hlp::SRangedRect<int> &f = m_pLabel->GetImageFrame();
    _hlp::SRangedRect<int> d;
    if (f.IsEmpty())
        return d;
    d.CopyRange(f);
    const QPoint c = GetCenter();
    const QPoint r = GetRadius();
    // The box is centre plus or minus radius and can reach beyond the image frame.
    d.Set(c.x() - r.x(), c.y() - r.y(), c.x() + r.x(), c.y() + r.y());
    return d;
}

_hlp::SRangedRect<int> CGeometry::GetSafeBoundery() const
{
    const _hlp::SRangedRect<int> &outer = m_pLabel->GetFrame();
    const _hlp::SRangedRect<int> d = GetDimension();
    _hlp::SRangedRect<int> s;
    if (outer.IsEmpty() || d.IsEmpty())
        return s;
    s.CopyRange(outer);
    // Grows the box by SAFE_MARGIN on every side within the label's outer frame, so handles drawn
    // just past the edges still count as hits.
    s.Set(d.Left() - SAFE_MARGIN, d.Top() - SAFE_MARGIN, d.Right() + SAFE_MARGIN, d.Bottom() + SAFE_MARGIN);
    return s;
}

bool CGeometry::IsHittingCenter(const QPoint &p) const
{
    return distance(p, GetCenter()) <= CENTER_HIT_DISTANCE;
}

bool CGeometry::IsHitting(const QPoint &p) const
{
    const _hlp::SRangedRect<int> s = GetSafeBoundery();
    // Edges are inclusive; an empty boundary hits nothing.
    return !s.IsEmpty() && p.x() >= s.Left() && p.x() <= s.Right() && p.y() >= s.Top() && p.y() <= s.Bottom();
}

void CGeometry::SetPos(const QPoint &p)
{
    const _hlp::SRangedRect<int> &f = m_pLabel->GetImageFrame();
    if (f.IsEmpty())
        return;
    // Inverse of GetCenter, without rounding or clamping: a point left of the frame gives a
    // negative fraction. Example: x 60, left 10, width 200 gives 0.25.
    m_Data.centerx = static_cast<float>(p.x() - f.Left()) / static_cast<float>(f.Width());
    m_Data.centery = static_cast<float>(p.y() - f.Top()) / static_cast<float>(f.Height());
}

void CGeometry::SetRadius(const QPoint &r)
{
    const _hlp::SRangedRect<int> &f = m_pLabel->GetImageFrame();
    if (f.IsEmpty())
        return;
    // Inverse of GetRadius, as fractions of the frame's width and height.
    m_Data.sizeh = static_cast<float>(r.x()) / static_cast<float>(f.Width());
    m_Data.sizev = static_cast<float>(r.y()) / static_cast<float>(f.Height());
}

// ---- CGeometry: drawing ---------------------------------------------------------------------

void CGeometry::OnPaint(QPainter &painter) const
{
    if (!IsInUse() || !m_pLabel->ShowGeometries())
        return;
    // Parts are drawn outline, cross lines, centre dot, handles, each later one on top; save and
    // restore keep this shape's settings from leaking into the next.
    painter.save();
    DrawBoundery(painter);
    DrawDimension(painter);
    DrawCenter(painter);
    DrawSizeControls(painter);
    painter.restore();
}

void CGeometry::DrawBoundery(QPainter &painter) const
{
    // Only a hovered or selected shape shows its outline; a selected one
    // inverts what lies under it, so the line shows on any picture.
    if (m_uState == IDLE)
        return;
    const _hlp::SRangedRect<int> d = GetDimension();
    if (isInverted(d))
        return;
    painter.save();
    if (m_uState >= SELECTED)
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setBrush(Qt::NoBrush);
    // Every edge shows the same number of dashes.
    const auto edge = [&painter](const QPoint &from, const QPoint &to, int length) {
        QPen pen(QColor(255, 255, 255));
        pen.setWidth(1);
        // Dash and gap scale with the edge, about 21 pairs per edge. Example: 640 pixels gives
        // dashes of 10 and gaps of 20; very short edges fall to 1 and 1.
        pen.setDashPattern({std::max(length / 64.0, 1.0), std::max(length / 32.0, 1.0)});
        painter.setPen(pen);
        painter.drawLine(from, to);
    };
    const int w = d.Right() - d.Left();
    const int h = d.Bottom() - d.Top();
    edge(QPoint(d.Left(), d.Top()), QPoint(d.Right(), d.Top()), w);
    edge(QPoint(d.Right(), d.Bottom()), QPoint(d.Left(), d.Bottom()), w);
    edge(QPoint(d.Left(), d.Top()), QPoint(d.Left(), d.Bottom()), h);
    edge(QPoint(d.Right(), d.Bottom()), QPoint(d.Right(), d.Top()), h);
    painter.restore();
}

void CGeometry::DrawDimension(QPainter &painter) const
{
    // Dotted lines from the centre to the middle of each edge; nothing is drawn for an idle shape
    // or without an image frame.
    if (m_uState == IDLE || m_pLabel->GetImageFrame().IsEmpty())
        return;
    const _hlp::SRangedRect<int> d = GetDimension();
    const QPoint c = GetCenter();
    painter.save();
    // Every state ordered at or after SELECTED draws inverted, as the outline does; a hovered
    // shape draws plain white.
    if (m_uState >= SELECTED)
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(QPen(QBrush(QColor(255, 255, 255)), 1, Qt::DotLine));
    painter.drawLine(c, QPoint(d.Left(), c.y()));
    painter.drawLine(c, QPoint(d.Right(), c.y()));
    painter.drawLine(c, QPoint(c.x(), d.Top()));
    painter.drawLine(c, QPoint(c.x(), d.Bottom()));
    painter.restore();
}

void CGeometry::DrawCenter(QPainter &painter) const
{
    // Positive shapes are green, negative ones red.
    const QColor type = m_Data.type == SGeometryData::POSITIVE ? kPositiveColour : kNegativeColour;
    QColor inner = type;
    QColor outer(0, 0, 0);
    if (m_uState == IDLE) {
        // Idle dots pulse: the inner dot glows in its colour while the ring darkens.
        const float phase = m_pLabel->FlashTime() / CGeometryLabel::fFLASH_TIME;
        // The ring runs half a cycle behind the inner dot. Example: phase 0.2 gives ring 0.7,
        // phase 0.7 gives 0.2.
        const float ring = phase + 0.5f - std::floor(phase + 0.5f);
        inner = _hlp::MathCycle(kDimmedDot, type, phase);
        outer = _hlp::MathCycle(QColor(0, 0, 0), kRingGrey, ring);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QPoint c = GetCenter();
    // Discs of size 5, 4 and 2, largest first, so each smaller one sits on the one before: ring,
    // body, brighter core.
    painter.setBrush(outer);
    _gui::DrawEllipse(painter, c, 5);
    painter.setBrush(inner);
    _gui::DrawEllipse(painter, c, 4);
    painter.setBrush(inner.lighter(kInnerDotLighter));
    _gui::DrawEllipse(painter, c, 2);
    painter.restore();
}

void CGeometry::DrawSizeControls(QPainter &painter) const
{
    // Not while moving: the handles would only jump along.
    if (m_uState != SELECTED && m_uState != RESIZING)
        return;
    painter.save();
    m_pSizeControl->OnPaint(painter);
    painter.restore();
}

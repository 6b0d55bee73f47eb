/*
 * Implements the crop selection: a rectangle inside the picture's frame with nine handles, namely
 * four corners, four sides and a move handle that covers the inside. Each handle tracks its own
 * hover and drag state. The selection forwards press, release and leave events to all of them.
 * Move events go to every handle for hovering; once a handle is active, they move or resize the
 * rectangle and Update places the handles again. SetFrame accepts a frame only while the frame is
 * empty, so Reset must come first. A positive aspect keeps the width-to-height ratio through
 * AdjustAspect and disables the corners.
 */
#include "gui/view/hdrcropselection.h"

#include "engine/MP_calc.h"
#include "gui/base/AK_GlobalGui.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace {

// How near the pointer must come to a corner or side handle.
constexpr int kHandleHitDistance = 9;
// The handles in index order: the corners, the sides, the move handle.
constexpr unsigned int kAlignments[CCropSelection::HANDLES] = {
    CCropHandle::ALIGN_LEFT | CCropHandle::ALIGN_TOP,     CCropHandle::ALIGN_TOP | CCropHandle::ALIGN_RIGHT,
    CCropHandle::ALIGN_RIGHT | CCropHandle::ALIGN_BOTTOM, CCropHandle::ALIGN_LEFT | CCropHandle::ALIGN_BOTTOM,
    CCropHandle::ALIGN_TOP,                               CCropHandle::ALIGN_BOTTOM,
    CCropHandle::ALIGN_LEFT,                              CCropHandle::ALIGN_RIGHT,
    CCropHandle::ALIGN_MOVE};
// The order in which ResizeSelection moves a corner's edges: the horizontal bit (left or right)
// before the vertical one.
constexpr CCropHandle::EAlignment kEdges[] = {CCropHandle::ALIGN_LEFT, CCropHandle::ALIGN_TOP,
                                              CCropHandle::ALIGN_RIGHT, CCropHandle::ALIGN_BOTTOM};
// The corner bracket and the side bars, around the handle's position.
constexpr int kCornerX[] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
// With kCornerX, the 11 points of the bracket for a top-left corner; DrawCorner mirrors them by
// sign for the other corners.
constexpr int kCornerY[] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
constexpr int kBarAcross[] = {-3, -1, 1, 3, 3, 1, -1, -3};
// With kBarAcross, the 8 points of a side bar: 3 pixels to each side across the edge and 9 along
// it.
constexpr int kBarAlong[] = {-7, -9, -9, -7, 7, 9, 9, 7};
// The smallest half extent the aspect keeps.
constexpr int kMinHalfSide = CCropSelection::MIN_SIZE / 2;

bool isCorner(unsigned int alignment)
{
    // x & (x - 1) clears the lowest set bit, so it is non-zero only when two edge bits are set.
    // The move handle is excluded by value.
    return alignment != CCropHandle::ALIGN_MOVE && (alignment & (alignment - 1)) != 0;
}

bool isUprightSide(unsigned int alignment)
{
    // Left and right handles sit on vertical edges, so they are drawn upright and change the
    // width.
    return alignment == CCropHandle::ALIGN_LEFT || alignment == CCropHandle::ALIGN_RIGHT;
}

// One edge of r to v, the others kept.
void setEdge(QRect &r, CCropHandle::EAlignment bit, int v)
{
    // Any bit other than left, top or right sets the bottom edge.
    switch (bit) {
    case CCropHandle::ALIGN_LEFT:
        r.setLeft(v);
        break;
    case CCropHandle::ALIGN_TOP:
        r.setTop(v);
        break;
    case CCropHandle::ALIGN_RIGHT:
        r.setRight(v);
        break;
    default:
        r.setBottom(v);
        break;
    }
}

} // namespace

// ---- CCropHandle -----------------------------------------------------------------

bool CCropHandle::IsHitting(const QPoint &p) const
{
    // Squared distance against the 9-pixel radius. An offset of (6, 6) gives 72 <= 81 and hits;
    // (7, 7) gives 98 and misses. A disabled handle never hits.
    const QPoint d = p - m_Position;
    return m_bEnabled && d.x() * d.x() + d.y() * d.y() <= kHandleHitDistance * kHandleHitDistance;
}

void CCropHandle::ClearMouseState()
{
    m_bHover = false;
    m_bActive = false;
    m_Offset = QPoint();
}

void CCropHandle::UpdateHover(const QPoint &p)
{
    // An active handle keeps its hover flag for the whole drag.
    if (!m_bEnabled || m_bActive)
        return;
    // The move handle covers the whole inside of the selection.
    m_bHover = m_uiAlignment == ALIGN_MOVE ? m_pOwner && m_pOwner->IsHitting(p) : IsHitting(p);
}

void CCropHandle::OnMousePressEvent(const QMouseEvent &event)
{
    // Several handles can hover at once, for example a corner and the move handle near that
    // corner, so more than one may become active.
    if (!m_bEnabled || !m_bHover || !_gui::IsActionButton(event.button()))
        return;
    // The grab offset keeps the handle from jumping to the pointer when the drag starts.
    m_Offset = event.position().toPoint() - m_Position;
    m_bActive = true;
}

void CCropHandle::OnMouseMoveEvent(const QMouseEvent &event)
{
    // Hovering is re-evaluated only with no button held, so a drag cannot change it.
    if (event.buttons() == Qt::NoButton)
        UpdateHover(event.position().toPoint());
}

void CCropHandle::OnMouseReleaseEvent(const QMouseEvent &event)
{
    if (!m_bEnabled || !_gui::IsActionButton(event.button()))
        return;
    // After clearing, hovering is judged again at the release point, so a handle still under the
    // pointer stays highlighted.
    ClearMouseState();
    OnMouseMoveEvent(event);
}

void CCropHandle::OnLeaveEvent(const QEvent &)
{
    if (m_bEnabled)
        ClearMouseState();
}

void CCropHandle::Reset()
{
    ClearMouseState();
    // Stays disabled until the selection's Update positions and enables it.
    m_bEnabled = false;
    m_Position = QPoint();
}

void CCropHandle::OnPaint(QPainter &painter) const
{
    // The move handle has no drawing of its own. A hovered handle is drawn lighter.
    if (!m_bEnabled || m_uiAlignment == ALIGN_MOVE)
        return;
    painter.save();
    painter.setPen(QPen(m_bHover ? QColor(64, 64, 64) : QColor(32, 32, 32), 1, Qt::SolidLine));
    painter.setBrush(m_bHover ? QColor(255, 255, 255) : QColor(160, 160, 160));
    if (isCorner(m_uiAlignment)) {
        // The bracket opens into the selection.
        const int sx = (m_uiAlignment & ALIGN_RIGHT) ? -1 : 1;
        const int sy = (m_uiAlignment & ALIGN_BOTTOM) ? -1 : 1;
        DrawCorner(painter, sx, sy);
    } else {
        DrawSide(painter, isUprightSide(m_uiAlignment));
    }
    painter.restore();
}

void CCropHandle::DrawCorner(QPainter &painter, int sx, int sy) const
{
    constexpr unsigned int count = sizeof(kCornerX) / sizeof(kCornerX[0]);
    QPoint points[count];
    for (unsigned int i = 0; i < count; ++i)
        points[i] = m_Position + QPoint(sx * kCornerX[i], sy * kCornerY[i]);
    _gui::DrawPolygon(painter, points, count);
}

// Upright bars take the across offsets on x and the along offsets on y; horizontal bars swap them.
void CCropHandle::DrawSide(QPainter &painter, bool upright) const
{
    constexpr unsigned int count = sizeof(kBarAcross) / sizeof(kBarAcross[0]);
    QPoint points[count];
    for (unsigned int i = 0; i < count; ++i)
        points[i] = m_Position
                    + (upright ? QPoint(kBarAcross[i], kBarAlong[i]) : QPoint(kBarAlong[i], kBarAcross[i]));
    _gui::DrawPolygon(painter, points, count);
}

// ---- CCropSelection -----------------------------------------------------------

CCropSelection::CCropSelection()
{
    // Handles are indexed in the order of kAlignments, which Update's positions follow. The last
    // index is the move handle used by MoveSelection. The owner lets the move handle hit-test the
    // whole selection.
    for (int i = 0; i < HANDLES; ++i) {
        m_aHandles[static_cast<size_t>(i)].SetOwner(this);
        m_aHandles[static_cast<size_t>(i)].SetAlignment(kAlignments[i]);
    }
    Reset();
}

void CCropSelection::Reset()
{
    // A negative aspect means a free ratio. The empty frame turns every event and paint into a
    // no-op until SetFrame.
    m_fAspect = -1.0f;
    m_Frame.SetRange(_hlp::SRange<int>(0, 0), _hlp::SRange<int>(0, 0));
    m_Frame.Clr();
    m_Selection.SetRange(_hlp::SRange<int>(0, 0), _hlp::SRange<int>(0, 0));
    m_Selection.Clr();
    for (CCropHandle &handle : m_aHandles)
        handle.Reset();
}

void CCropSelection::SetFrame(const _hlp::SRangedRect<int> &rect, float aspect)
{
    // A frame that is already set is kept, together with its aspect, until Reset.
    if (!m_Frame.IsEmpty())
        return;
    m_fAspect = aspect;
    m_Frame = rect;
    // Right and bottom are pulled in by one pixel before the frame is kept. The clamps, hit tests
    // and outline all use these edges.
    m_Frame.SetRight(rect.Right() - 1);
    m_Frame.SetBottom(rect.Bottom() - 1);
    m_Frame.InheritRange();
    m_Selection = GetDefaultSelection(m_Frame);
}

// The largest centred rectangle of the aspect. In a 300 x 200 frame, aspect 1 (<= 1.5) gives a 200
// x 200 selection, 50 in from the left. Aspect 2 gives 300 x 150, 25 down. A free aspect or an
// empty frame gives the whole frame.
_hlp::SRangedRect<int> CCropSelection::GetDefaultSelection(const _hlp::SRangedRect<int> &frame) const
{
    const int w = frame.Width();
    const int h = frame.Height();
    if (!(m_fAspect > 0.0f) || w <= 0 || h <= 0)
        return frame;
    int selWidth = w;
    int selHeight = h;
    if (m_fAspect <= static_cast<float>(w) / static_cast<float>(h))
        selWidth = _hlp::MathRound(static_cast<float>(h) * m_fAspect);
    else
        selHeight = _hlp::MathRound(static_cast<float>(w) / m_fAspect);
    const int left = frame.Left() + _hlp::MathMax((w - selWidth) / 2, 0);
    const int top = frame.Top() + _hlp::MathMax((h - selHeight) / 2, 0);
    _hlp::SRangedRect<int> selection;
    selection.CopyRange(frame);
    selection.Set(left, top, left + selWidth, top + selHeight);
    return selection;
}

QPoint CCropSelection::Centre() const
{
    // Integer halves, truncating toward zero.
    return QPoint((m_Selection.Left() + m_Selection.Right()) / 2, (m_Selection.Top() + m_Selection.Bottom()) / 2);
}

void CCropSelection::Update()
{
    if (m_Frame.IsEmpty())
        return;
    const int l = m_Selection.Left();
    const int t = m_Selection.Top();
    const int r = m_Selection.Right();
    const int b = m_Selection.Bottom();
    const QPoint c = Centre();
    const QPoint positions[HANDLES] = {{l, t}, {r, t}, {r, b}, {l, b}, {c.x(), t}, {c.x(), b}, {l, c.y()}, {r, c.y()}, c};
    // Side handles need at least MIN_SIZE across their own direction. Corners need it in both
    // directions and a free aspect. The move handle is always enabled.
    const bool wide = m_Selection.Width() >= MIN_SIZE;
    const bool high = m_Selection.Height() >= MIN_SIZE;
    const bool freeAspect = !(m_fAspect > 0.0f);
    for (int i = 0; i < HANDLES; ++i) {
        CCropHandle &handle = m_aHandles[static_cast<size_t>(i)];
        const unsigned int a = handle.GetAlignment();
        handle.SetPos(positions[i]);
        if (a == CCropHandle::ALIGN_MOVE)
            handle.SetEnable(true);
        else if (isCorner(a))
            handle.SetEnable(wide && high && freeAspect);
        else
            handle.SetEnable(isUprightSide(a) ? wide : high);
    }
}

bool CCropSelection::HasSelection() const
{
    // Selecting the whole frame counts as no selection.
    return !m_Frame.IsEmpty() && m_Selection != m_Frame;
}

// Edges relative to the frame. With the frame at left 10 and width 200, a selection from 60 to 160
// gives 0.25 to 0.75. The full 0..1 is returned when nothing is selected.
_hlp::SRangedRectRel CCropSelection::GetRel() const
{
    _hlp::SRangedRectRel rel;
    rel.Set(0.0f, 0.0f, 1.0f, 1.0f);
    const float w = static_cast<float>(m_Frame.Width());
    const float h = static_cast<float>(m_Frame.Height());
    if (!HasSelection() || w <= 0.0f || h <= 0.0f)
        return rel;
    const auto along = [](int edge, int start, float extent) {
        return static_cast<float>(_hlp::MathMax(edge - start, 0)) / extent;
    };
    rel.Set(along(m_Selection.Left(), m_Frame.Left(), w), along(m_Selection.Top(), m_Frame.Top(), h),
            along(m_Selection.Right(), m_Frame.Left(), w), along(m_Selection.Bottom(), m_Frame.Top(), h));
    return rel;
}

bool CCropSelection::IsHitting(const QPoint &p) const
{
    // Edges are inclusive.
    return !m_Frame.IsEmpty() && m_Selection.Left() <= p.x() && p.x() <= m_Selection.Right()
           && m_Selection.Top() <= p.y() && p.y() <= m_Selection.Bottom();
}

bool CCropSelection::IsKeepAspectPossible() const
{
    // The frame must be at least twice MIN_SIZE in each direction.
    return !m_Frame.IsEmpty() && m_Frame.Width() >= 2 * MIN_SIZE && m_Frame.Height() >= 2 * MIN_SIZE;
}

unsigned int CCropSelection::GetActiveHandle() const
{
    // The lowest active index is returned, so a corner wins over a side and a side over the move
    // handle.
    for (int i = 0; i < HANDLES; ++i)
        if (m_aHandles[static_cast<size_t>(i)].IsActive())
            return static_cast<unsigned int>(i);
    return NO_HANDLE;
}

bool CCropSelection::IsHandleActive() const
{
    return GetActiveHandle() != NO_HANDLE;
}

// After one side moves, the other extent is rebuilt symmetrically about the old centre. Its half
// size is clamped between MIN_SIZE / 2 and the distance to the nearer frame edge, then the moved
// side is placed again. Example with aspect 2 and a new width of 201: g = round(201 / 4) = 50, the
// height is 101, and the width becomes 202, so x1 = x2 - 202.
void CCropSelection::AdjustAspect(CCropHandle::EAlignment bit, const QPoint &centre, QRect &r) const
{
    if (!(m_fAspect > 0.0f))
        return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    r.getCoords(&x1, &y1, &x2, &y2);
    if (bit == CCropHandle::ALIGN_LEFT || bit == CCropHandle::ALIGN_RIGHT) {
        const int limit = _hlp::MathMin(centre.y() - m_Frame.Top(), m_Frame.Bottom() - centre.y());
        const int g = _hlp::MathClamp(_hlp::MathRound(static_cast<float>(x2 - x1 + 1) / (2.0f * m_fAspect)),
                                      kMinHalfSide, limit);
        y1 = centre.y() - g;
        y2 = centre.y() + g;
        const int w = _hlp::MathRound(static_cast<float>(y2 - y1 + 1) * m_fAspect);
        if (bit == CCropHandle::ALIGN_LEFT)
            x1 = x2 - w;
        else
            x2 = x1 + w;
    } else if (bit == CCropHandle::ALIGN_TOP || bit == CCropHandle::ALIGN_BOTTOM) {
        const int limit = _hlp::MathMin(centre.x() - m_Frame.Left(), m_Frame.Right() - centre.x());
        const int g = _hlp::MathClamp(_hlp::MathRound(static_cast<float>(y2 - y1 + 1) * 0.5f * m_fAspect),
                                      kMinHalfSide, limit);
        x1 = centre.x() - g;
        x2 = centre.x() + g;
        const int h = _hlp::MathRound(static_cast<float>(x2 - x1 + 1) / m_fAspect);
        if (bit == CCropHandle::ALIGN_TOP)
            y1 = y2 - h;
        else
            y2 = y1 + h;
    }
    r.setCoords(x1, y1, x2, y2);
}

void CCropSelection::MoveSelection(const QPoint &p)
{
    // p is where the move handle, at the centre, should go; the selection shifts by its distance
    // from the handle.
    const QPoint handle = m_aHandles[HANDLES - 1].GetPos();
    const int w = m_Selection.Width();
    const int h = m_Selection.Height();
    int left = m_Selection.Left() + p.x() - handle.x();
    int top = m_Selection.Top() + p.y() - handle.y();
    // Against the left and top edges first, then the right and bottom ones.
    left = _hlp::MathMax(left, m_Frame.Left());
    top = _hlp::MathMax(top, m_Frame.Top());
    // Example: with the frame's right edge at 293 and a width of 100, a requested left of 250
    // becomes 193.
    if (left + w > m_Frame.Right())
        left = m_Frame.Right() - w;
    if (top + h > m_Frame.Bottom())
        top = m_Frame.Bottom() - h;
    m_Selection.Set(left, top, left + w, top + h);
}

void CCropSelection::ResizeSelection(unsigned int alignment, const QPoint &p)
{
    const _hlp::SRangedRect<int> &f = m_Frame;
    // Limits from the selection before the move: at least MIN_SIZE, collapsing
    // onto the frame's edges for a smaller frame.
    const int maxLeft = _hlp::MathClamp(m_Selection.Right() - MIN_SIZE, f.Left(), f.Right());
    const int maxTop = _hlp::MathClamp(m_Selection.Bottom() - MIN_SIZE, f.Top(), f.Bottom());
    const int minRight = _hlp::MathClamp(m_Selection.Left() + MIN_SIZE, f.Left(), f.Right());
    const int minBottom = _hlp::MathClamp(m_Selection.Top() + MIN_SIZE, f.Top(), f.Bottom());
    const auto edge = [&](CCropHandle::EAlignment bit, const QPoint &q) {
        switch (bit) {
        case CCropHandle::ALIGN_LEFT:
            // Each moved edge stays inside the frame and at least MIN_SIZE from the opposite edge,
            // as it was before this move.
            return _hlp::MathClamp(q.x(), f.Left(), maxLeft);
        case CCropHandle::ALIGN_TOP:
            return _hlp::MathClamp(q.y(), f.Top(), maxTop);
        case CCropHandle::ALIGN_RIGHT:
            return _hlp::MathClamp(q.x(), minRight, f.Right());
        default:
            return _hlp::MathClamp(q.y(), minBottom, f.Bottom());
        }
    };
    QRect r;
    r.setCoords(m_Selection.Left(), m_Selection.Top(), m_Selection.Right(), m_Selection.Bottom());
    const QPoint centre = Centre();
    const bool keepAspect = m_fAspect > 0.0f;
    for (CCropHandle::EAlignment bit : kEdges) {
        if (!(alignment & bit))
            continue;
        setEdge(r, bit, edge(bit, p));
        if (keepAspect)
            AdjustAspect(bit, centre, r);
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    r.getCoords(&x1, &y1, &x2, &y2);
    // The final clamp holds all four edges to the same limits, since AdjustAspect may have moved
    // edges that the pointer did not.
    m_Selection.Set(_hlp::MathClamp(x1, f.Left(), maxLeft), _hlp::MathClamp(y1, f.Top(), maxTop),
                    _hlp::MathClamp(x2, minRight, f.Right()), _hlp::MathClamp(y2, minBottom, f.Bottom()));
}

void CCropSelection::OnMousePressEvent(const QMouseEvent &event)
{
    if (m_Frame.IsEmpty())
        return;
    // Every handle sees the press; hovered ones become active.
    for (CCropHandle &handle : m_aHandles)
        handle.OnMousePressEvent(event);
}

void CCropSelection::OnMouseReleaseEvent(const QMouseEvent &event)
{
    if (m_Frame.IsEmpty())
        return;
    for (CCropHandle &handle : m_aHandles)
        handle.OnMouseReleaseEvent(event);
}

void CCropSelection::OnMouseMoveEvent(const QMouseEvent &event)
{
    if (m_Frame.IsEmpty())
        return;
    const unsigned int active = GetActiveHandle();
    if (active == NO_HANDLE) {
        for (CCropHandle &handle : m_aHandles)
            handle.OnMouseMoveEvent(event);
        return;
    }
    // The lowest index wins: corners before sides before moving.
    const CCropHandle &handle = m_aHandles[active];
    // The pointer minus the grab offset is where the handle should be, clamped to the frame.
    const QPoint e = event.position().toPoint() - handle.GetOffset();
    const QPoint p(_hlp::MathClamp(e.x(), m_Frame.Left(), m_Frame.Right()),
                   _hlp::MathClamp(e.y(), m_Frame.Top(), m_Frame.Bottom()));
    if (handle.GetAlignment() == CCropHandle::ALIGN_MOVE)
        MoveSelection(p);
    else
        ResizeSelection(handle.GetAlignment(), p);
    // The handles follow the selection at once, not only at the window's next update.
    Update();
}

void CCropSelection::OnLeaveEvent(const QEvent &event)
{
    if (m_Frame.IsEmpty())
        return;
    for (CCropHandle &handle : m_aHandles)
        handle.OnLeaveEvent(event);
}

// Dash-dot outline in the engine's line colour, then the handles unless a drag is running.
void CCropSelection::OnPaint(QPainter &painter) const
{
    if (m_Frame.IsEmpty())
        return;
    painter.save();
    painter.setPen(QPen(QColor(static_cast<QRgb>(MP_UI_GetLineColor(1))), 1, Qt::DashDotLine));
    const QPoint tl(m_Selection.Left(), m_Selection.Top());
    const QPoint tr(m_Selection.Right(), m_Selection.Top());
    const QPoint br(m_Selection.Right(), m_Selection.Bottom());
    const QPoint bl(m_Selection.Left(), m_Selection.Bottom());
    painter.drawLine(tl, tr);
    painter.drawLine(tr, br);
    painter.drawLine(br, bl);
    painter.drawLine(bl, tl);
    painter.restore();
    // During a drag the handles are hidden.
    if (!IsHandleActive())
        for (const CCropHandle &handle : m_aHandles)
            handle.OnPaint(painter);
}

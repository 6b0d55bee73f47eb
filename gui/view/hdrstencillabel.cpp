/*
 * Draws the corrected picture fitted into the label's content rectangle, zoomed about a relative
 * centre and panned, and overlays the clone stencils and the new-stencil cursor. CalcParam turns
 * zoom and centre into m_RectImageAera, the picture's rectangle in label pixels. Every mapping,
 * the zoom rectangle handed to the radar and the painting read that rectangle. ClearGeometry
 * empties it whenever no layout is possible, and each reader then returns early or a neutral
 * value. Mouse handlers record the pointer relative to the contents and to the picture, then pan,
 * pass the event to the stencil collection or change the new-stencil mode, and end by emitting
 * SigUpdate so the host recomputes the geometry and repaints.
 */
#include "gui/view/hdrstencillabel.h"

#include "engine/MP_calc.h"
#include "gui/base/AK_Global.h"

#include <QLine>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kIdle(0xA0A0A0);
const QColor kMouseOver(0xE0E064);
const QColor kSelected(0xFFFFFF);
const QColor kNew(0xFFFFFF);
// Used for every stencil element while editing is off, whatever the element's radius.
constexpr float kCrossSize = 6.0f;
// The dashed source circle: eight arcs of 22 degrees, one every 45 degrees.
constexpr int kSourceArcs = 8;
// The first dash starts 11 degrees before zero, so each 22-degree dash is centred on a multiple of
// 45 degrees.
constexpr int kSourceArcStart = -11;
constexpr int kSourceArcStep = 45;
constexpr int kSourceArcSpan = 22;

QPoint rounded(const QPointF &p)
{
    // Both coordinates are narrowed to float and go through the program's own rounding, so stencil
    // lines, circles and the new-stencil cursor snap to pixels the same way.
    return QPoint(_hlp::MathRound(static_cast<float>(p.x())), _hlp::MathRound(static_cast<float>(p.y())));
}

// The stencil's colour: selected before hovered, both only while editing.
QColor stencilColour(const CStencil &stencil, bool editing)
{
    // When editing is off, every stencil gets the idle colour, even a selected or hovered one.
    if (editing && stencil.IsSelected())
        return kSelected;
    if (editing && stencil.IsMouseOver())
        return kMouseOver;
    return kIdle;
}

void drawElement(QPainter &painter, const CStencil &stencil, const CStencilElement &element, bool editing)
{
    const QPointF centre = element.Pos();
    // Without editing, source and destination both become the same fixed-size cross, because the
    // stencils are then too small on screen to edit.
    if (!editing) {
        _gui::DrawShadowedCross(painter, centre, kCrossSize);
        return;
    }
    const QPoint c = rounded(centre);
    // The circle's radius is truncated toward zero, while the corner ticks below use the unrounded
    // radius.
    const int r = static_cast<int>(element.Radius());
    if (element.Type() == CStencilElement::eDestination) {
        _gui::DrawShadowedEllipse(painter, c, r);
        return;
    }
    for (int k = 0; k < kSourceArcs; ++k)
        _gui::DrawShadowedArc(painter, c, r, kSourceArcStart + k * kSourceArcStep, kSourceArcSpan);
    // A source found by the automatic search gets only the dashed circle.
    if (stencil.GetData().m_bBestMatch)
        return;
    // A source placed by hand: a tick from each corner of its square halfway in.
    const double fr = element.Radius();
    // For radius 10 around (50,50) the top-left tick runs from (40,40) to (45,45); the four ticks
    // together mark the circle's bounding square.
    for (const QPointF corner : {QPointF(-fr, -fr), QPointF(fr, -fr), QPointF(fr, fr), QPointF(-fr, fr)})
        _gui::DrawShadowedLine(painter, QLine(rounded(centre + corner), rounded(centre + corner * 0.5)));
}

// The line from the source circle to the destination circle (centre to
// centre while editing is off), then the source, then the destination.
void drawStencil(QPainter &painter, const CStencil &stencil, const IStencilView &view)
{
    const bool editing = view.IsStencilEditEnabled();
    // save and restore keep this stencil's render hint, brush and pen from reaching the next
    // stencil or the cursor.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(stencilColour(stencil, editing)), 1, Qt::SolidLine));
    // The connecting line and the source are drawn only when sources are shown or this stencil is
    // hovered or selected; the destination is always drawn.
    if (view.ShowSources() || stencil.IsMouseOver() || stencil.IsSelected()) {
        QPointF from = stencil.SrcPos();
        QPointF to = stencil.DstPos();
        if (editing) {
            const QPointF d = to - from;
            const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
            const double r = stencil.Radius();
            if (length > 0.0) {
                const QPointF unit = d / length;
                // While editing, the line is trimmed to run between the two rims: source (0,0),
                // destination (100,0) and radius 10 give a line from (10,0) to (90,0). Centres
                // closer than two radii shrink it to one point on the source rim. Coincident
                // centres skip the trimming, which avoids dividing by zero.
                from += unit * r;
                to = from + unit * std::max(length - 2.0 * r, 0.0);
            }
        }
        _gui::DrawShadowedLine(painter, QLine(rounded(from), rounded(to)));
        drawElement(painter, stencil, stencil.Source(), editing);
    }
    drawElement(painter, stencil, stencil.Destination(), editing);
    painter.restore();
}

} // namespace

CStencilLabel::CStencilLabel(QWidget *parent, IStencilPainterHost *host)
    : _gui::CBaseLabel(parent), m_pHost(host), m_Stencils(this)
{
    // Mouse tracking delivers move events with no button pressed, which keeps the recorded
    // positions, the stencils' hover state and the new-stencil cursor current.
    setMouseTracking(true);
}

// ---- geometry ---------------------------------------------------------------------------------

void CStencilLabel::ClearGeometry()
{
    // Empty rectangles mark the geometry as unusable; GetZoomRect, the mappings and paintEvent all
    // test for this.
    m_RectContent = QRectF();
    m_ImageSize = QRectF();
    m_RectImageAera = QRectF();
}

void CStencilLabel::Reset()
{
    m_fZoom = 1.0f;
    m_bPanning = false;
    m_bMouseInside = false;
    m_Center = QPointF(0.5, 0.5);
    m_AspectTransform = QPointF(1.0, 1.0);
    m_MousePosRel = QPointF();
    m_LastMousePosRel = QPointF();
    m_XLimit = QPointF(0.5, 0.5);
    m_YLimit = QPointF(0.5, 0.5);
    m_ImagePosRel.Reset();
    ClearGeometry();
}

void CStencilLabel::CalcParam()
{
    // Cleared first so that every early return below leaves the empty geometry that readers treat
    // as nothing to show.
    ClearGeometry();
    const QRect contents = contentsRect();
    const SImageMetric &picture = ImageMetric();
    // The negated comparison also rejects a zoom that is NaN.
    if (contents.isEmpty() || !picture.IsValid() || !(m_fZoom > 0.0f))
        return;
    const int w = contents.width();
    const int h = contents.height();
    if (w <= SMALLEST_CONTENT || h <= SMALLEST_CONTENT)
        return;
    // The border is taken off every side, so a contents rectangle 606 pixels wide leaves 600 for
    // the picture.
    m_RectContent = QRectF(contents.left() + fBORDER_SIZE, contents.top() + fBORDER_SIZE, w - 2 * fBORDER_SIZE,
                           h - 2 * fBORDER_SIZE);
    const double cw = m_RectContent.width();
    const double ch = m_RectContent.height();
    m_ImageSize = QRectF(0.0, 0.0, picture.m_uWidth, picture.m_uHeight);
    const QSizeF fitted = _hlp::MathAdjustAspect(QSizeF(cw, ch), m_ImageSize.size());
    // Per axis, the content size over the fitted size; panning uses it to turn a move measured in
    // content fractions into a move in picture fractions.
    m_AspectTransform = QPointF(cw / fitted.width(), ch / fitted.height());
    const double aw = fitted.width() * m_fZoom;
    const double ah = fitted.height() * m_fZoom;
    // A picture that fits stays centred; a larger one never shows an edge
    // inside the content.
    const auto limits = [](double content, double area) {
        // The centre's range along one axis. With content 600 and a zoomed width of 1200 the
        // centre may run from 0.25 to 0.75, so the picture always covers the content. A picture no
        // larger than the content is pinned at 0.5.
        return area <= content ? QPointF(0.5, 0.5) : QPointF(0.5 * content / area, 1.0 - 0.5 * content / area);
    };
    m_XLimit = limits(cw, aw);
    m_YLimit = limits(ch, ah);
    // This clamp also corrects centres that panning or the radar stored unchecked, the next time
    // CalcParam runs.
    m_Center = QPointF(std::clamp(m_Center.x(), m_XLimit.x(), m_XLimit.y()),
                       std::clamp(m_Center.y(), m_YLimit.x(), m_YLimit.y()));
    // The picture point at m_Center lands in the middle of the content. In the example above,
    // centre 0.5 puts the picture's left edge 300 pixels before the content's left edge.
    m_RectImageAera = QRectF(m_RectContent.x() + 0.5 * cw - aw * m_Center.x(),
                             m_RectContent.y() + 0.5 * ch - ah * m_Center.y(), aw, ah);
}

void CStencilLabel::Update()
{
    CalcParam();
    m_Stencils.UpdateAll();
    update();
}

void CStencilLabel::Zoom(float factor)
{
    if (m_RectContent.isEmpty() || m_ImageSize.isEmpty())
        return;
    // The upper bound is the larger of the picture-to-content ratio times fZOOM_MAX over both
    // axes, and never below 1: a picture 3000 pixels wide in 600 content pixels allows a zoom of
    // up to 50.
    const float largest = std::max(std::max(static_cast<float>(m_ImageSize.width() / m_RectContent.width()) * fZOOM_MAX, 1.0f),
                                   std::max(static_cast<float>(m_ImageSize.height() / m_RectContent.height()) * fZOOM_MAX, 1.0f));
    m_fZoom = std::clamp(m_fZoom * factor, 1.0f, largest);
    // The geometry is recomputed at once, so the centre is clamped to the new zoom's limits.
    CalcParam();
}

QRectF CStencilLabel::GetZoomRect() const
{
    if (m_RectContent.isEmpty() || m_RectImageAera.isEmpty())
        return QRectF();
    // dx and dy are how far right of and below the content's corner the picture starts; a negative
    // value means the picture is cut off on that side.
    const double dx = m_RectImageAera.x() - m_RectContent.x();
    const double dy = m_RectImageAera.y() - m_RectContent.y();
    const double aw = m_RectImageAera.width();
    const double ah = m_RectImageAera.height();
    // Each axis gives the visible share of the picture. With the picture starting 300 pixels left
    // of the content, width 1200 and content 600, x is 0.25 and the width 0.5. A centred picture
    // smaller than the content starts at 0, and its width works out to the whole picture, 1.
    return QRectF(dx >= 0.0 ? 0.0 : -dx / aw, dy >= 0.0 ? 0.0 : -dy / ah,
                  (m_RectContent.width() - 2.0 * std::max(dx, 0.0)) / aw,
                  (m_RectContent.height() - 2.0 * std::max(dy, 0.0)) / ah);
}

// ---- mappings ---------------------------------------------------------------------------------

QPointF CStencilLabel::GetMousePosRel(const QPoint &p) const
{
    const QRect contents = contentsRect();
    if (contents.isEmpty())
        return QPointF();
    // The point is divided by the contents size without subtracting the contents' offset; in this
    // code only differences of these values are used, for panning.
    return QPointF(static_cast<double>(p.x()) / contents.width(), static_cast<double>(p.y()) / contents.height());
}

QPointF CStencilLabel::GetImagePosRel(const QPoint &p) const
{
    // (-1, -1) lies outside the 0 to 1 range of positions on the picture.
    if (m_RectContent.isEmpty() || m_RectImageAera.isEmpty())
        return QPointF(-1.0, -1.0);
    // The point is first clamped to the whole widget, so a drag past the edge maps to the picture
    // position at the widget's border; points on the picture give values from 0 to 1.
    const double x = std::clamp(p.x(), 0, width());
    const double y = std::clamp(p.y(), 0, height());
    return QPointF((x - m_RectImageAera.x()) / m_RectImageAera.width(),
                   (y - m_RectImageAera.y()) / m_RectImageAera.height());
}

QPointF CStencilLabel::GetImagePos(const QPointF &rel) const
{
    if (m_RectImageAera.isEmpty())
        return QPointF();
    // The inverse of GetImagePosRel: a relative picture position back to label pixels.
    return QPointF(static_cast<float>(m_RectImageAera.x() + rel.x() * m_RectImageAera.width()),
                   static_cast<float>(m_RectImageAera.y() + rel.y() * m_RectImageAera.height()));
}

float CStencilLabel::RadiusRelToRadius(float radius) const
{
    if (m_RectImageAera.isEmpty())
        return 0.0f;
    // Relative radii are measured against the shorter side of the displayed picture, so radius 0.1
    // on a 1200 by 800 area is 80 pixels.
    return radius * static_cast<float>(std::min(m_RectImageAera.width(), m_RectImageAera.height()));
}

bool CStencilLabel::IsStencilEditEnabled() const
{
    // Because this depends on the displayed size, zooming in can switch editing on and zooming out
    // can switch it off.
    return RadiusRelToRadius(SStencilData::fRADIUS_REL_MIN) >= fRADIUS_MIN;
}

bool CStencilLabel::ShowSources() const
{
    // Without a host, sources are hidden.
    return m_pHost && m_pHost->ShowSources();
}

const SImageMetric &CStencilLabel::ImageMetric() const
{
    // A function-local default gives callers a reference to return even when there is no host.
    static const SImageMetric s_None;
    return m_pHost ? m_pHost->ImageMetric() : s_None;
}

SStencilData CStencilLabel::NewStencilData() const
{
    return m_pHost ? m_pHost->NewStencilData() : SStencilData();
}

void CStencilLabel::StencilsChanged()
{
    // Only signals the host; its direct slot marks the corrected pixmap stale, and the repaint
    // follows from a later SigUpdate.
    emit SigCreatePixmap();
}

// ---- input ------------------------------------------------------------------------------------

void CStencilLabel::RecordMouse(const QPoint &p)
{
    // Both positions are taken from the same point, so panning and the stencil handling work from
    // one pointer position.
    m_MousePosRel = GetMousePosRel(p);
    m_ImagePosRel = GetImagePosRel(p);
}

void CStencilLabel::OnSetZoomCenter(QPointF rfPosRel)
{
    // Stored unclamped; the CalcParam that follows SigUpdate pulls the centre into the allowed
    // range.
    m_Center = rfPosRel;
    emit SigUpdate();
}

void CStencilLabel::OnWheel(int iDelta, QPoint rPos)
{
    // Non-negative deltas zoom in by 1.1 and negative ones zoom out by its reciprocal, so one step
    // in and one out return to the same zoom unless a limit was hit. A delta of zero also zooms
    // in.
    Zoom(iDelta >= 0 ? 1.0f + fZOOM_SPEED : 1.0f / (1.0f + fZOOM_SPEED));
    RecordMouse(rPos);
    // If zooming out made stencils too small to edit, new-stencil mode is switched off.
    if (!IsStencilEditEnabled())
        emit SigSetNewStencil(false);
    emit SigUpdate();
}

void CStencilLabel::wheelEvent(QWheelEvent *event)
{
    // OnWheel is also the slot the radar's wheel signal reaches, so turning the wheel over either
    // widget zooms the same way.
    OnWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void CStencilLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const bool action = _gui::IsActionButton(event->button());
    RecordMouse(p);
    // Every press clears the selection first, including presses that then pan or land outside the
    // picture.
    m_Stencils.Deselect();
    if (m_ImagePosRel.IsHittingImage()) {
        if (m_pHost && m_pHost->IsNewStencilMode()) {
            // New-stencil mode lasts for one press: the direct connection turns it off in the host
            // before this press is handled further.
            emit SigSetNewStencil(false);
            if (IsStencilEditEnabled() && action) {
                // The new stencil's destination is grabbed at its centre.
                const unsigned int slot = m_Stencils.AddStencil(m_ImagePosRel);
                // A slot of MAX_STENCILS or more is not used; only a real slot receives the move
                // and the press.
                if (slot < MAX_STENCILS) {
                    // The move is sent before the press, with the button reported as held, as if a
                    // drag had already begun.
                    m_Stencils.OnMouseMove(p, m_ImagePosRel, true);
                    m_Stencils.OnMousePress(slot, m_ImagePosRel, true);
                }
            }
        } else if (m_Stencils.IsMouseOver() && IsStencilEditEnabled()) {
            // The button state is passed on, so the collection also gets presses of other buttons
            // on a hovered stencil.
            m_Stencils.OnMousePress(m_Stencils.MouseOverIdx(), m_ImagePosRel, action);
        } else if (action) {
            // Panning starts only on the picture, with the action button, and only when no stencil
            // is hovered or editing is off.
            m_bPanning = true;
            m_LastMousePosRel = m_MousePosRel;
        }
    }
    emit SigUpdate();
}

void CStencilLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    RecordMouse(p);
    if (m_bPanning) {
        // The move in content fractions, times m_AspectTransform and divided by the zoom, is the
        // move in picture fractions; it is subtracted so the picture follows the pointer. At zoom
        // 2 with a transform of 1, moving a tenth of the contents shifts the centre by 0.05.
        m_Center -= QPointF((m_MousePosRel.x() - m_LastMousePosRel.x()) * m_AspectTransform.x() / m_fZoom,
                            (m_MousePosRel.y() - m_LastMousePosRel.y()) * m_AspectTransform.y() / m_fZoom);
        m_LastMousePosRel = m_MousePosRel;
    } else if (IsStencilEditEnabled()) {
        // Hovering and dragging reach the collection only while editing is possible.
        m_Stencils.OnMouseMove(p, m_ImagePosRel, _gui::IsActionButtonPressed(event->buttons()));
    }
    emit SigUpdate();
}

void CStencilLabel::mouseReleaseEvent(QMouseEvent *)
{
    // A release that ends a stencil press or a plain click refreshes the selected stencil's data
    // and marks the pixmap stale; a release that ends a pan does neither.
    if (!m_bPanning) {
        const unsigned int selected = m_Stencils.SelectedIdx();
        if (selected < MAX_STENCILS)
            m_Stencils.UpdateStencilData(selected, false);
        emit SigCreatePixmap();
    }
    m_bPanning = false;
    m_LastMousePosRel = QPointF();
    emit SigUpdate();
}

void CStencilLabel::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double click on a hovered stencil never changes the zoom: on its source it toggles the
    // automatic search, elsewhere on the stencil it does nothing.
    if (IsStencilEditEnabled() && m_Stencils.IsMouseOver()) {
        if (m_Stencils.Slot(m_Stencils.MouseOverIdx()).MouseOverElement() == CStencilElement::eSource)
            emit SigToggleBestMatch();
        return;
    }
    // Only the zoom is reset; the centre stays where it was until the next CalcParam clamps it.
    m_fZoom = 1.0f;
    emit SigUpdate();
}

void CStencilLabel::enterEvent(QEnterEvent *)
{
    m_bMouseInside = true;
    emit SigUpdate();
}

void CStencilLabel::leaveEvent(QEvent *)
{
    m_bMouseInside = false;
    emit SigUpdate();
}

// ---- drawing ----------------------------------------------------------------------------------

void CStencilLabel::paintEvent(QPaintEvent *)
{
    // Index 0 is the corrected picture; the host may rebuild it before returning it if it was
    // marked stale.
    QPixmap *corrected = m_pHost ? m_pHost->GetPixmap(0) : nullptr;
    if (!_gui::IsPixmapValid(corrected) || m_RectContent.isEmpty() || m_RectImageAera.isEmpty()
        || m_ImageSize.isEmpty())
        return;
    QPainter painter(this);
    // Source mode copies the border and picture pixels without blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(painter);
    painter.setClipRect(m_RectContent);
    painter.drawPixmap(m_RectImageAera, *corrected, m_ImageSize);
    // The overlays follow the host's mouse-inside state, not this label's m_bMouseInside, so they
    // stay while the pointer is over the dialog's other controls.
    if (!m_pHost->IsMouseInside())
        return;
    // The overlays are clipped to the visible part of the picture, so they never cover the border.
    painter.setClipRect(m_RectContent.intersected(m_RectImageAera));
    // Antialiased edges blend over the picture.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawStencils(painter);
    DrawNewStencilCursor(painter);
}

void CStencilLabel::DrawBorder(QPainter &painter) const
{
    const QRect c = contentsRect();
    // The bottom and right edges use line colour 0, the top and left edges line colour 1.
    painter.setPen(QPen(QColor(static_cast<QRgb>(MP_UI_GetLineColor(0))), 1));
    painter.drawLine(c.bottomLeft(), c.bottomRight());
    painter.drawLine(c.topRight(), c.bottomRight());
    painter.setPen(QPen(QColor(static_cast<QRgb>(MP_UI_GetLineColor(1))), 1));
    painter.drawLine(c.topLeft(), c.topRight());
    painter.drawLine(c.topLeft(), c.bottomLeft());
}

void CStencilLabel::DrawStencils(QPainter &painter) const
{
    // Highlighted stencils on top; within a pass the larger ones first.
    for (int pass = 0; pass < 3; ++pass)
        for (unsigned int i = 0; i < MAX_STENCILS; ++i) {
            const CStencil &stencil = m_Stencils.Slot(i);
            if (!stencil.IsValid())
                continue;
            // Pass 0 draws plain stencils, pass 1 hovered ones and pass 2 selected ones, so a
            // selected stencil ends up on top of all others.
            const int kind = stencil.IsSelected() ? 2 : (stencil.IsMouseOver() ? 1 : 0);
            if (kind == pass)
                drawStencil(painter, stencil, *this);
        }
}

void CStencilLabel::DrawNewStencilCursor(QPainter &painter) const
{
    // The cursor shows only in new-stencil mode, while the pointer is inside this label and over
    // the picture.
    if (!m_pHost || !m_pHost->IsNewStencilMode() || !m_bMouseInside || !m_ImagePosRel.IsHittingImage())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(kNew), 1, Qt::SolidLine));
    // A circle of the size a new stencil gets, at the pointer's picture position mapped back to
    // label pixels.
    _gui::DrawShadowedEllipse(painter, rounded(GetImagePos(m_ImagePosRel)),
                              static_cast<int>(RadiusRelToRadius(NewStencilData().m_fRadius)));
    painter.restore();
}

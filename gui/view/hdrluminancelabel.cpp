/*
 * Draws a luminance bar with two draggable threshold handles. Update has the engine render the bar
 * into m_Bar and shows it as the label's pixmap. Each handle keeps a relative position that the
 * label's GetPos turns into an x pixel on the gradient. Mouse and leave events reach the handles
 * only once a pixmap exists, and each of them emits SigUpdate. Dragging goes through MoveHandle,
 * which keeps the two handles at least MIN_GAP apart. paintEvent draws the pixmap, the two fixed
 * marker lines, the frame and then the handles.
 */
#include "gui/view/hdrluminancelabel.h"

#include "engine/MP_calc.h"
#include "engine/imaging/compareview.h"
#include "gui/main/hdrpixmapcreator.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>
#include <utility>

namespace {

// How near the pointer must come to a handle to grab it.
constexpr int kHandleHitDistance = 8;
// The bar's hatch starts at this phase.
constexpr int kBarPhase = 2;
// Half width and height of a handle's grip under the gradient.
constexpr int kGripHalfWidth = 4;
constexpr int kGripHeight = 8;
// Colour of the fixed marker line at MIN_GAP; kUpperMarker colours the one at 1 - MIN_GAP, and the
// last two colour a handle's line with and without hover.
const QColor kLowerMarker(192, 0, 255);
const QColor kUpperMarker(255, 192, 0);
const QColor kHandleHover(255, 0, 0);
const QColor kHandle(192, 0, 0);

QColor lineColour(int mode)
{
    // Turns the engine's line colour for this index into a QColor; the grip and the frame use
    // indices 0 to 2.
    return QColor(static_cast<QRgb>(MP_UI_GetLineColor(mode)));
}

} // namespace

// ---- CLuminanceHandle ----------------------------------------------------------------

CLuminanceHandle::CLuminanceHandle(CLuminanceLabel *owner)
    : m_pOwner(owner)
{
}

int CLuminanceHandle::GetPos() const
{
    // The owner maps the relative position to a pixel, so the handle follows any resize of the
    // label.
    return m_pOwner->GetPos(m_Position);
}

bool CLuminanceHandle::IsHitting(int x) const
{
    // Inclusive on both sides: a handle at x = 50 is hit from 42 to 58.
    return std::abs(x - GetPos()) <= kHandleHitDistance;
}

void CLuminanceHandle::OnMouseMove(int x, bool hoverCheck)
{
    // A handle being dragged keeps its hover state, so its highlight stays on while the pointer
    // runs ahead of it.
    if (!m_bActive && hoverCheck)
        m_bHover = IsHitting(x);
}

void CLuminanceHandle::OnMousePressEvent(const QMouseEvent &event)
{
    // Only a handle already under the pointer starts a drag; its hover state comes from earlier
    // moves with no button held.
    if (!_gui::IsActionButton(event.button()) || !m_bHover)
        return;
    // The grab offset keeps the handle at the same distance from the pointer during the drag;
    // mouseMoveEvent adds it back to each pointer x.
    m_iOffsetX = GetPos() - event.position().toPoint().x();
    m_bActive = true;
}

void CLuminanceHandle::OnMouseMoveEvent(const QMouseEvent &event)
{
    // Hover is only recomputed while no button is held, so a press that missed both handles cannot
    // pick one up as the pointer passes over it.
    OnMouseMove(event.position().toPoint().x(), event.buttons() == Qt::NoButton);
}

void CLuminanceHandle::OnMouseReleaseEvent(const QMouseEvent &event)
{
    if (!_gui::IsActionButton(event.button()))
        return;
    // After the drag ends, hover is found again at the release point, so the grip under the
    // pointer lights up at once.
    Reset();
    OnMouseMove(event.position().toPoint().x(), true);
}

void CLuminanceHandle::OnLeaveEvent(const QEvent &)
{
    Reset();
}

void CLuminanceHandle::Reset()
{
    m_bHover = false;
    m_bActive = false;
    m_iOffsetX = 0;
}

void CLuminanceHandle::OnPaint(QPainter &painter) const
{
    const QRect gradient = m_pOwner->GetGradientRect();
    const int x = GetPos();
    painter.save();
    // Antialiasing is off so the one-pixel threshold line stays crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(m_bHover ? kHandleHover : kHandle, 1));
    painter.drawLine(x, gradient.top(), x, gradient.bottom());
    painter.restore();
    // The grip's tip touches the gradient's bottom edge and its base lies kGripHeight pixels below
    // it, inside the label's lower margin.
    DrawGrip(painter, QPoint(x, gradient.bottom()));
}

void CLuminanceHandle::DrawGrip(QPainter &painter, const QPoint &tip) const
{
    const QPoint left(tip.x() - kGripHalfWidth, tip.y() + kGripHeight);
    const QPoint right(tip.x() + kGripHalfWidth, tip.y() + kGripHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The fill uses the line colour one index above the pen's, and hover raises both indices by
    // one.
    painter.setPen(QPen(lineColour(m_bHover ? 1 : 0), 1, Qt::SolidLine));
    painter.setBrush(lineColour(m_bHover ? 2 : 1));
    painter.drawPolygon(QPolygon({tip, left, right}));
    // The edges again over the fill's soft rim.
    painter.drawLine(tip, left);
    painter.drawLine(left, right);
    painter.drawLine(right, tip);
    painter.restore();
}

// ---- CLuminanceLabel -----------------------------------------------------------------

CLuminanceLabel::CLuminanceLabel(QWidget *parent)
    : _gui::CBaseLabel(parent)
    , m_apHandles{new CLuminanceHandle(this), new CLuminanceHandle(this)}
{
    // Mouse tracking delivers moves with no button held; hover detection needs them.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Puts handle 0 at 0 and handle 1 at 1 before anything is shown.
    Reset();
}

CLuminanceLabel::~CLuminanceLabel()
{
    // The label owns both handles.
    delete m_apHandles[0];
    delete m_apHandles[1];
}

void CLuminanceLabel::Reset()
{
    for (CLuminanceHandle *handle : m_apHandles)
        handle->Reset();
    m_apHandles[0]->SetPosRel(_hlp::SRangedValueRel(0.0f));
    m_apHandles[1]->SetPosRel(_hlp::SRangedValueRel(1.0f));
}

float CLuminanceLabel::GetPosRel(unsigned int index) const
{
    // The engine takes these two values as the thresholds in Update.
    return index < 2 ? m_apHandles[index]->GetPosRel() : 0.0f;
}

QRect CLuminanceLabel::GetGradientRect() const
{
    // The gradient leaves 4 pixels on each side and 12 below for the grips; a label 100 wide gives
    // x from 4 to 95.
    return QRect(QPoint(4, 1), QPoint(width() - 5, height() - 12));
}

int CLuminanceLabel::GetPos(const _hlp::SRangedValueRel &rel) const
{
    const QRect g = GetGradientRect();
    const int x1 = g.left();
    const int x2 = g.right();
    // The span counts both end pixels: for x from 4 to 95 it is 92, so 0.5 maps to 4 + 46 = 50.
    // 1.0 gives 96, which the clamp pulls back to 95.
    return _hlp::MathClamp(_hlp::MathRound(static_cast<float>(x1) + static_cast<float>(x2 - x1 + 1) * rel.Get()),
                           x1, x2);
}

float CLuminanceLabel::GetXPosRel(int x) const
{
    const QRect g = GetGradientRect();
    const int width = g.right() - g.left() + 1;
    if (width <= 0)
        return 0.0f;
    // Inverse of GetPos: x = 50 gives (50 - 4) / 92 = 0.5. A pointer beyond the gradient is
    // clamped first, so the result stays within 0..1.
    return static_cast<float>(_hlp::MathClamp(x, g.left(), g.right()) - g.left()) / static_cast<float>(width);
}

unsigned int CLuminanceLabel::GetActiveHandle() const
{
    // Handle 0 is asked first, so it wins if both were grabbed from overlapping hover zones.
    for (unsigned int i = 0; i < 2; ++i)
        if (m_apHandles[i]->IsActive())
            return i;
    return NO_HANDLE;
}

QColor CLuminanceLabel::AdjustColor(const QColor &colour) const
{
    // darker(255) divides the brightness by 2.55.
    return isEnabled() ? colour : colour.darker(255);
}

void CLuminanceLabel::Update(unsigned int mode)
{
    const QRect g = GetGradientRect();
    // Too small for a gradient: the old bar stays.
    if (g.width() <= 0 || g.height() <= 0)
        return;
    // One 32-bit word per gradient pixel.
    unsigned int *bar = m_Bar.Create(static_cast<unsigned int>(g.width() * g.height()));
    // If the buffer is missing or the engine reports failure, the old pixmap stays on screen.
    if (!bar
        || MP_UI_previewCompareViewBarLumMode(g.width(), g.height(), bar, static_cast<int>(mode), kBarPhase,
                                              GetPosRel(0), GetPosRel(1))
               == 0)
        return;
    // The image uses m_Bar in place with a stride of 4 bytes per pixel, so the buffer must stay
    // alive while HDRPixmapCreator builds the pixmap from it.
    QImage image(reinterpret_cast<uchar *>(bar), g.width(), g.height(), g.width() * 4, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    setPixmap(creator.pixmap);
}

bool CLuminanceLabel::HoldsPixmap() const
{
    return !pixmap().isNull();
}

void CLuminanceLabel::MoveHandle(unsigned int index, float v)
{
    CLuminanceHandle &lower = *m_apHandles[0];
    CLuminanceHandle &upper = *m_apHandles[1];
    if (index == 0) {
        // The lower handle can go no higher than 0.95 and pushes the upper one ahead of it. With
        // the upper handle at 0.5, v = 0.6 leaves the lower one at 0.6 and moves the upper one to
        // 0.65. With v = 0.98, the lower handle stops at 0.95 and the upper one is held at 1.0.
        const float v0 = _hlp::MathClamp(v, 0.0f, 1.0f - MIN_GAP);
        lower.SetPosRel(_hlp::SRangedValueRel(v0));
        upper.SetPosRel(_hlp::SRangedValueRel(_hlp::MathClamp(upper.GetPosRel(), v0 + MIN_GAP, 1.0f)));
    } else {
        // The mirror case: the upper handle stays at or above MIN_GAP and pushes the lower one
        // down.
        const float v1 = _hlp::MathClamp(v, MIN_GAP, 1.0f);
        upper.SetPosRel(_hlp::SRangedValueRel(v1));
        lower.SetPosRel(_hlp::SRangedValueRel(_hlp::MathClamp(lower.GetPosRel(), 0.0f, v1 - MIN_GAP)));
    }
}

void CLuminanceLabel::mousePressEvent(QMouseEvent *event)
{
    // Without a pixmap, nothing is drawn, so handle input is ignored.
    if (HoldsPixmap()) {
        for (CLuminanceHandle *handle : m_apHandles)
            handle->OnMousePressEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mousePressEvent(event);
}

void CLuminanceLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        for (CLuminanceHandle *handle : m_apHandles)
            handle->OnMouseReleaseEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseReleaseEvent(event);
}

void CLuminanceLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        const unsigned int active = GetActiveHandle();
        if (active != NO_HANDLE) {
            const int x = event->position().toPoint().x();
            // Handles that are not dragged get no event while a drag is running, so their hover
            // state stays frozen.
            MoveHandle(active, GetXPosRel(m_apHandles[active]->GetOffsetX() + x));
        } else {
            for (CLuminanceHandle *handle : m_apHandles)
                handle->OnMouseMoveEvent(*event);
        }
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseMoveEvent(event);
}

void CLuminanceLabel::leaveEvent(QEvent *event)
{
    if (HoldsPixmap()) {
        for (CLuminanceHandle *handle : m_apHandles)
            handle->OnLeaveEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::leaveEvent(event);
}

void CLuminanceLabel::paintEvent(QPaintEvent *)
{
    if (!HoldsPixmap())
        return;
    const QRect g = GetGradientRect();
    QPainter painter(this);
    // Source mode copies the bar's pixels, alpha included, instead of blending them over what was
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(g, pixmap());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (isEnabled()) {
        // Fixed marker lines at the handles' limits, MIN_GAP and 1 - MIN_GAP.
        for (const auto &[rel, colour] : {std::pair{MIN_GAP, kLowerMarker}, std::pair{1.0f - MIN_GAP, kUpperMarker}}) {
            const int x = GetPos(_hlp::SRangedValueRel(rel));
            painter.setPen(QPen(colour, 1));
            painter.drawLine(x, g.top(), x, g.bottom());
        }
    }
    painter.setPen(QPen(AdjustColor(lineColour(1)), 1));
    painter.setBrush(Qt::NoBrush);
    // A stroked rectangle spans one pixel more than its size with a one-pixel pen, so shrinking it
    // by 1 puts the frame on the gradient's last column and row.
    painter.drawRect(QRect(QPoint(g.left(), g.top()), QPoint(g.right() - 1, g.bottom() - 1)));
    // A disabled bar shows no handles and no marker lines.
    if (isEnabled())
        for (const CLuminanceHandle *handle : m_apHandles)
            handle->OnPaint(painter);
}

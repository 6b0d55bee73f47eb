/*
 * Hosts the crop selection on the rendered view and previews the caption inside it. The window
 * gives the picture's frame relative to the view pixmap. SetImageFrameRel maps that frame onto the
 * area inside VIEW_MARGIN and passes it with the aspect to the selection, which takes them only
 * after a reset. Mouse events reach the selection while a pixmap is shown, and each emits
 * SigUpdate. paintEvent draws the pixmap inset by the margin, then the caption from the parent
 * crop window's data inside the selected rectangle, and last the selection's outline and handles.
 * CaptionLayout is static and takes a device size, so the sizing does not depend on this label.
 */
#include "gui/view/hdrcroplabel.h"

#include "gui/view/hdrcropwindow.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The caption's point size is the crop's smaller side divided by these.
constexpr float kSizeDivisors[] = {40.0f, 30.0f, 20.0f};
constexpr float kMinPointSize = 0.01f;
// The margin above and below the caption is this share of the height.
constexpr int kMarginDivisor = 20;
// How far the preview's box reaches beyond the text, in points.
constexpr float kBoxLeft = 0.35f;
constexpr float kBoxRight = 0.25f;
constexpr float kBoxTop = 0.2f;
constexpr float kBoxBottom = 0.15f;
// Dark grey at half alpha; the box is blended over the view with SourceOver.
const QColor kBoxColour(64, 64, 64, 128);

} // namespace

CCropLabel::CCropLabel(QWidget *parent)
    : _gui::CBaseLabel(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);
}

// The area runs from VIEW_MARGIN to the size minus VIEW_MARGIN. For example, a 300-pixel-wide
// label gives 6..294, and the relative frame is mapped inside it.
void CCropLabel::SetImageFrameRel(const _hlp::SRangedRectRel &frame, float aspect)
{
    _hlp::SRangedRect<int> area;
    area.SetRange(_hlp::SRange<int>(VIEW_MARGIN, width() - VIEW_MARGIN),
                  _hlp::SRange<int>(VIEW_MARGIN, height() - VIEW_MARGIN));
    area.Maximise();
    m_ImageFrame = _hlp::CombineRects<int>(area, frame);
    m_Selection.SetFrame(m_ImageFrame, aspect);
}

void CCropLabel::Update()
{
    m_Selection.Update();
}

// Empties the frame as well, so the next SetImageFrameRel reaches the selection.
void CCropLabel::Reset()
{
    m_Selection.Reset();
    m_ImageFrame.SetRange(_hlp::SRange<int>(0, 0), _hlp::SRange<int>(0, 0));
    m_ImageFrame.Clr();
}

bool CCropLabel::HasSelection() const
{
    return m_Selection.HasSelection();
}

_hlp::SRangedRectRel CCropLabel::GetSelectionRel() const
{
    return m_Selection.GetRel();
}

// Example: a 400 x 300 rectangle with caption size 1 gives 300 / 30 = 10 points and a margin of
// 300 / 20 = 15. The text box starts 15 below the top and is min(400, device width) wide and
// min(270, device height) high. Only the box's size is limited by the device, not its position.
CCropLabel::SCaptionLayout CCropLabel::CaptionLayout(const _hlp::SRangedRect<int> &rect, const SCropData &data,
                                                     const QSize &device)
{
    SCaptionLayout layout;
    const int w = rect.Right() - rect.Left();
    const int h = rect.Bottom() - rect.Top();
    if (w <= 0 || h <= 0 || data.m_iCaptionSize < 0 || data.m_iCaptionSize > 2)
        return layout;
    layout.m_bValid = true;
    layout.m_fPointSize =
        _hlp::MathMax(static_cast<float>(_hlp::MathMin(w, h)) / kSizeDivisors[data.m_iCaptionSize], kMinPointSize);
    // Integer division, so a 10-pixel-high rectangle gives 0, which is raised to 1.
    layout.m_iMargin = _hlp::MathMax(h / kMarginDivisor, 1);
    layout.m_TextBox = QRect(rect.Left(), rect.Top() + layout.m_iMargin, _hlp::MathMin(w, device.width()),
                             _hlp::MathMin(h - 2 * layout.m_iMargin, device.height()));
    layout.m_iFlags = Qt::AlignHCenter | (data.m_bCaptionAtBottom ? Qt::AlignBottom : Qt::AlignTop);
    return layout;
}

void CCropLabel::DrawText(QPainter &painter, const _hlp::SRangedRect<int> &rect, const SCropData &data,
                          bool preview) const
{
    // Without a device there is no size to lay out against, so nothing is drawn.
    const QPaintDevice *device = painter.device();
    if (!device)
        return;
    const SCaptionLayout layout = CaptionLayout(rect, data, QSize(device->width(), device->height()));
    if (!layout.m_bValid)
        return;
    // Saving here keeps the font, pen, brush and composition mode from leaking into the selection
    // painted after the caption.
    painter.save();
    QFont font(data.m_strFont);
    font.setPointSizeF(layout.m_fPointSize);
    // The saved caption is a mask of its pixels: the preview shows the same crisp glyphs.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The box is the text's bounding rectangle grown by fractions of the point size and clamped to
    // rect. At 20 points it grows 7 to the left, 5 to the right, 4 up and 3 down.
    if (preview && !data.m_strText.isEmpty() && data.m_bCaptionBackground) {
        const QRect text = painter.fontMetrics().boundingRect(layout.m_TextBox, layout.m_iFlags, data.m_strText);
        const float pt = layout.m_fPointSize;
        const QPoint topLeft(_hlp::MathMax(text.left() - _hlp::MathRound(kBoxLeft * pt), rect.Left()),
                             _hlp::MathMax(text.top() - _hlp::MathRound(kBoxTop * pt), rect.Top()));
        const QPoint bottomRight(_hlp::MathMin(text.right() + _hlp::MathRound(kBoxRight * pt), rect.Right()),
                                 _hlp::MathMin(text.bottom() + _hlp::MathRound(kBoxBottom * pt), rect.Bottom()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBoxColour);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawRect(QRect(topLeft, bottomRight));
    }
    painter.setPen(QColor(255, 255, 255));
    // Source mode makes the glyph pixels opaque white even where they cover the translucent box.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawText(layout.m_TextBox, layout.m_iFlags, data.m_strText);
    painter.restore();
}

bool CCropLabel::HoldsPixmap() const
{
    return !pixmap().isNull();
}

// IsMouseInRange accepts every event, so only the pixmap decides whether the selection sees these.
void CCropLabel::mousePressEvent(QMouseEvent *event)
{
    if (HoldsPixmap() && IsMouseInRange(event)) {
        m_Selection.OnMousePressEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mousePressEvent(event);
}

void CCropLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (HoldsPixmap() && IsMouseInRange(event)) {
        m_Selection.OnMouseReleaseEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseReleaseEvent(event);
}

void CCropLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (HoldsPixmap() && IsMouseInRange(event)) {
        m_Selection.OnMouseMoveEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseMoveEvent(event);
}

void CCropLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click inside the selection selects the whole picture again.
    if (HoldsPixmap() && m_Selection.IsHitting(event->position().toPoint())) {
        m_Selection.Reset();
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseDoubleClickEvent(event);
}

void CCropLabel::leaveEvent(QEvent *event)
{
    if (HoldsPixmap()) {
        m_Selection.OnLeaveEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::leaveEvent(event);
}

// The target rectangle is 12 pixels narrower and lower than the pixmap and placed 6 pixels in, so
// the pixmap is scaled into it.
void CCropLabel::paintEvent(QPaintEvent *)
{
    if (!HoldsPixmap())
        return;
    const QPixmap view = pixmap();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(VIEW_MARGIN, VIEW_MARGIN, view.width() - 2 * VIEW_MARGIN, view.height() - 2 * VIEW_MARGIN),
                       view);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The caption preview is drawn only when the base parent is a crop window. It lies in the
    // frame region the selection's relative rectangle maps to.
    if (const auto *window = qobject_cast<const CCropWindow *>(BaseParent()))
        DrawText(painter, _hlp::CombineRects<int>(m_ImageFrame, m_Selection.GetRel()), window->GetCropData(), true);
    m_Selection.OnPaint(painter);
}

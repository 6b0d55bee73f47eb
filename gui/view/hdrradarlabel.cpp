/*
 * Shows the host's whole picture fitted into the label with the host's zoom rectangle on top, and
 * turns clicks and drags into zoom-centre requests. CalcParam, run through Update, derives three
 * rectangles from the host's image metric and the label's size. Each paint and each mapping relies
 * on them, so Update must follow any resize or new picture. Until then the rectangles are empty,
 * paint draws nothing and the mapping functions return their fallbacks. Positions go out through
 * SigSetZoomCenter relative to the picture, 0..1 on each axis.
 */
#include "gui/view/hdrradarlabel.h"

#include "engine/MP_calc.h"
#include "gui/base/AK_Global.h"
#include "gui/view/hdrstencillabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

CRadarLabel::CRadarLabel(QWidget *parent, IStencilPainterHost *host)
    : _gui::CBaseLabel(parent), m_pHost(host)
{
    setMouseTracking(true);
}

void CRadarLabel::CalcParam()
{
    // All three rectangles are cleared first, so an invalid host or an empty label leaves them
    // empty and disables painting.
    m_RectContent = QRectF();
    m_ImageSize = QRectF();
    m_RectImageAera = QRectF();
    const QRect contents = contentsRect();
    if (contents.isEmpty() || !m_pHost || !m_pHost->ImageMetric().IsValid())
        return;
    const SImageMetric &picture = m_pHost->ImageMetric();
    m_RectContent = QRectF(contents);
    m_ImageSize = QRectF(0.0, 0.0, picture.m_uWidth, picture.m_uHeight);
    const double w = contents.width();
    const double h = contents.height();
    // The picture is fitted into the contents minus fBORDER on each side, then centred in the full
    // contents size.
    const QSizeF fitted = _hlp::MathAdjustAspect(QSizeF(w - 2 * fBORDER, h - 2 * fBORDER), m_ImageSize.size());
    m_RectImageAera = QRectF(std::max(w - fitted.width(), 0.0) / 2.0, std::max(h - fitted.height(), 0.0) / 2.0,
                             fitted.width(), fitted.height());
}

void CRadarLabel::Update()
{
    CalcParam();
    update();
}

QPointF CRadarLabel::MapToImageAera(const QPointF &rel) const
{
    if (m_RectImageAera.isEmpty())
        return QPointF();
    // Relative 0..1 coordinates become label pixels: an area of (10, 20, 200, 100) maps (0.5, 0.5)
    // to (110, 70).
    return QPointF(m_RectImageAera.x() + rel.x() * m_RectImageAera.width(),
                   m_RectImageAera.y() + rel.y() * m_RectImageAera.height());
}

QRectF CRadarLabel::MapToImageAera(const QRectF &rel) const
{
    return QRectF(MapToImageAera(rel.topLeft()), MapToImageAera(rel.bottomRight()));
}

QPointF CRadarLabel::GetImagePosRel(const QPoint &p) const
{
    if (m_RectImageAera.isEmpty())
        return QPointF(-1.0, -1.0);
    // The point is clamped to the label, but a point in the border still maps below 0 or above 1.
    // (-1, -1) means no picture area.
    const double x = std::clamp(p.x(), 0, width());
    const double y = std::clamp(p.y(), 0, height());
    return QPointF((x - m_RectImageAera.x()) / m_RectImageAera.width(),
                   (y - m_RectImageAera.y()) / m_RectImageAera.height());
}

void CRadarLabel::mousePressEvent(QMouseEvent *event)
{
    // Any button starts a drag, and the first position is sent at once.
    m_bDragging = true;
    emit SigSetZoomCenter(GetImagePosRel(event->position().toPoint()));
}

void CRadarLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bDragging)
        emit SigSetZoomCenter(GetImagePosRel(event->position().toPoint()));
}

void CRadarLabel::mouseReleaseEvent(QMouseEvent *)
{
    m_bDragging = false;
}

void CRadarLabel::wheelEvent(QWheelEvent *event)
{
    emit SigWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void CRadarLabel::paintEvent(QPaintEvent *)
{
    QPixmap *picture = m_pHost ? m_pHost->GetPixmap(1) : nullptr;
    if (!_gui::IsPixmapValid(picture) || m_ImageSize.isEmpty() || m_RectImageAera.isEmpty())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(m_RectContent, QColor(static_cast<QRgb>(MP_UI_GetBackgroundColor())));
    painter.drawPixmap(m_RectImageAera, *picture, m_ImageSize);
    painter.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const QRectF r = MapToImageAera(m_pHost->GetZoomRect());
    // The rectangle is drawn one pixel smaller because a stroked rectangle spans one pixel more. A
    // zoom rectangle smaller than fZOOM_RECT_MIN_SIZE is shown as a cross at its centre.
    if (r.width() - 1.0 >= fZOOM_RECT_MIN_SIZE && r.height() - 1.0 >= fZOOM_RECT_MIN_SIZE)
        painter.drawRect(QRectF(r.x(), r.y(), r.width() - 1.0, r.height() - 1.0));
    else
        _gui::DrawCross(painter, r.center(), fCROSS_SIZE);
}

#pragma once
// The stencil painter's overview: the whole picture as it came, with the
// rectangle the stencil view shows (a cross while that is tiny). A press or
// a drag moves the view's zoom centre there; the wheel zooms the view.

#include "gui/base/AK_GlobalGui.h"

#include <QPointF>
#include <QRectF>

class IStencilPainterHost;

class CRadarLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    static constexpr int fBORDER = 3;
    // Smaller visible parts are shown as a cross of this size.
    static constexpr float fZOOM_RECT_MIN_SIZE = 5.0f;
    static constexpr float fCROSS_SIZE = 6.0f;

    CRadarLabel(QWidget *parent, IStencilPainterHost *host);

    void Update();
    void CalcParam();
    // Relative picture positions into radar pixels, and back.
    QPointF MapToImageAera(const QPointF &rel) const;
    QRectF MapToImageAera(const QRectF &rel) const;
    QPointF GetImagePosRel(const QPoint &p) const;
    const QRectF &RectImageAera() const { return m_RectImageAera; }
    bool IsDragging() const { return m_bDragging; }

signals:
    void SigSetZoomCenter(QPointF rfPosRel);
    void SigWheel(int iDelta, QPoint rPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    IStencilPainterHost *m_pHost;
    bool m_bDragging = false;
    QRectF m_RectContent;
    QRectF m_ImageSize;
    QRectF m_RectImageAera;
};

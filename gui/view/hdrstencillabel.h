#pragma once
// The stencil painter's view: the corrected picture fitted into the view,
// zoomed (up to 10 view pixels a picture pixel) and panned, with the clone
// stencils drawn over it. The mouse places, grabs and drags stencils by the
// rules of the stencil collection, pans the picture and zooms it with the
// wheel; a double click resets the zoom or toggles a source's automatic search.

#include "gui/base/AK_GlobalGui.h"
#include "model/stencils.h"

#include <QPointF>
#include <QRectF>

class QPainter;
class QPixmap;

// What the view and the radar need of their painter.
class IStencilPainterHost
{
public:
    virtual ~IStencilPainterHost() = default;
    virtual const SImageMetric &ImageMetric() const = 0;
    // 0 the corrected picture, 1 the picture as it came; null without a picture.
    virtual QPixmap *GetPixmap(unsigned int index) = 0;
    virtual bool ShowSources() const = 0;
    virtual bool IsNewStencilMode() const = 0;
    // Stencils are drawn only while the mouse is over the painter.
    virtual bool IsMouseInside() const = 0;
    virtual SStencilData NewStencilData() const = 0;
    // The part of the picture the view shows, relative to the picture.
    virtual QRectF GetZoomRect() const = 0;
};

class CStencilLabel : public _gui::CBaseLabel, public IStencilView
{
    Q_OBJECT

public:
    static constexpr float fZOOM_SPEED = 0.1f;
    // At the largest zoom one picture pixel covers this many view pixels.
    static constexpr float fZOOM_MAX = 10.0f;
    static constexpr int fBORDER_SIZE = 3;
    // The smallest stencil must be at least this large on screen to be edited.
    static constexpr float fRADIUS_MIN = 6.0f;
    // Below this size the view shows nothing.
    static constexpr int SMALLEST_CONTENT = 6;

    CStencilLabel(QWidget *parent, IStencilPainterHost *host);

    CStencilCollection &Stencils() { return m_Stencils; }
    const CStencilCollection &Stencils() const { return m_Stencils; }

    // The geometry, every stencil kept in its bounds, a repaint.
    void Update();
    // Zoom 1, centred; the stencils stay.
    void Reset();
    void CalcParam();
    // Multiplies the zoom, kept to 1 .. the largest.
    void Zoom(float factor);
    QRectF GetZoomRect() const;
    float ZoomFactor() const { return m_fZoom; }
    QPointF Center() const { return m_Center; }
    const QRectF &RectContent() const { return m_RectContent; }
    const QRectF &RectImageAera() const { return m_RectImageAera; }
    const CImagePosRel &ImagePosRel() const { return m_ImagePosRel; }
    bool IsPanning() const { return m_bPanning; }

    QPointF GetMousePosRel(const QPoint &p) const;
    QPointF GetImagePosRel(const QPoint &p) const;

    // IStencilView
    float RadiusRelToRadius(float radius) const override;
    QPointF GetImagePos(const QPointF &rel) const override;
    bool IsStencilEditEnabled() const override;
    bool ShowSources() const override;
    const SImageMetric &ImageMetric() const override;
    SStencilData NewStencilData() const override;
    void StencilsChanged() override;

signals:
    void SigSetNewStencil(bool bState);
    void SigToggleBestMatch();
    void SigCreatePixmap();

public slots:
    void OnSetZoomCenter(QPointF rfPosRel);
    void OnWheel(int iDelta, QPoint rPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void RecordMouse(const QPoint &p);
    void ClearGeometry();
    void DrawBorder(QPainter &painter) const;
    void DrawStencils(QPainter &painter) const;
    void DrawNewStencilCursor(QPainter &painter) const;

    IStencilPainterHost *m_pHost;
    CStencilCollection m_Stencils;
    float m_fZoom = 1.0f;
    bool m_bPanning = false;
    bool m_bMouseInside = false;
    QPointF m_Center{0.5, 0.5};
    QPointF m_AspectTransform{1.0, 1.0};
    QPointF m_MousePosRel;
    QPointF m_LastMousePosRel;
    QRectF m_RectContent;
    QRectF m_ImageSize;
    QRectF m_RectImageAera;
    QPointF m_XLimit{0.5, 0.5}; // allowed zoom centres, minimum and maximum
    QPointF m_YLimit{0.5, 0.5};
    CImagePosRel m_ImagePosRel;
};

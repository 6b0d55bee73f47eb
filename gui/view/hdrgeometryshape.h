#pragma once
// One geometry set of the geometry painter as a shape on its view: its
// relative values turned into view pixels, hover and selection by the centre
// dot, moving by a drag inside it, resizing by eight handles, and its
// drawing. Coordinates are pixels of the painter's view label; the label
// gives the picture's frame F and the outer frame (F grown by 12 pixels).

#include "gui/base/AK_Global.h"
#include "model/geometrydata.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <memory>

class CGeometry;
class CGeometryLabel;
class HDRPositionPicker;
class QMouseEvent;
class QPainter;

class CSizeControl;

// One of the eight handles; side flags 1 left, 2 top, 4 right, 8 bottom.
class CSizeHandle
{
public:
    enum { LEFT = 1, TOP = 2, RIGHT = 4, BOTTOM = 8 };
    static constexpr int HIT_DISTANCE = 9;
    // Handles of an axis vanish while the shape reaches no further from its centre.
    static constexpr int HIDE_DISTANCE = 20;
    // Resizing keeps at least this pixel radius on the dragged axis.
    static constexpr int MIN_RADIUS = 22;

    CSizeHandle(CSizeControl *control, unsigned int flags);

    void Reset();
    // Hides the handle and places it on the shape's outline, visible while
    // the shape reaches far enough on its axes.
    void Update();
    bool IsHitting(const QPoint &p) const;
    void OnMousePress(const QPoint &p);
    void OnMouseMove(const QPoint &p, Qt::MouseButtons buttons);
    void OnMouseRelease(Qt::MouseButton button);
    void OnPaint(QPainter &painter) const;

    unsigned int Flags() const { return m_uFlags; }
    bool IsVisible() const { return m_bVisible; }
    bool IsHovered() const { return m_bHovered; }
    bool IsActive() const { return m_bActive; }
    QPoint Pos() const { return m_Pos; }

private:
    void DrawCorner(QPainter &painter) const;
    void DrawSide(QPainter &painter) const;

    CSizeControl *m_pControl;
    unsigned int m_uFlags;
    bool m_bVisible = false;
    bool m_bHovered = false;
    bool m_bActive = false;
    QPoint m_Pos;
    QPoint m_GrabOffset;
};

// The eight handles of a shape: corners 3, 6, 12, 9, then sides 1, 2, 4, 8.
class CSizeControl
{
public:
    static constexpr int HANDLES = 8;

    explicit CSizeControl(CGeometry *shape);

    CGeometry &Shape() const { return *m_pShape; }
    void Reset();
    void Update();
    void OnMousePress(const QPoint &p);
    void OnMouseMove(const QPoint &p, Qt::MouseButtons buttons);
    void OnMouseRelease(Qt::MouseButton button);
    void OnPaint(QPainter &painter) const;
    // A visible handle is being dragged.
    bool IsActive() const;
    const CSizeHandle &Handle(int i) const { return *m_apHandles[static_cast<size_t>(i)]; }

private:
    CGeometry *m_pShape;
    std::array<std::unique_ptr<CSizeHandle>, HANDLES> m_apHandles;
};

class CGeometry : public QObject
{
    Q_OBJECT

public:
    enum EState { IDLE = 0, HOVERED = 1, SELECTED = 2, MOVING = 3, RESIZING = 4 };
    static constexpr int CENTER_HIT_DISTANCE = 12;
    // The shape is grabbed up to this far outside its outline.
    static constexpr int SAFE_MARGIN = 8;

    CGeometry(unsigned int index, CGeometryLabel *label);
    ~CGeometry() override;

    unsigned int Index() const { return m_uIndex; }
    CGeometryLabel &Label() const { return *m_pLabel; }
    unsigned int State() const { return m_uState; }
    bool IsInUse() const { return m_Data.type != SGeometryData::UNUSED; }
    // Selected, moving or resizing.
    bool IsSelected() const { return m_uState >= SELECTED; }

    void SetDefaults(bool positive);
    void SetDefaultPosition();
    // Idle, unused, nothing grabbed.
    void Reset();
    void CopyData(const CGeometry &other);
    void SetData(const SGeometryData &data) { m_Data = data; }
    const SGeometryData &GetData() const { return m_Data; }
    // Loads or stores this shape's set of the picker.
    void SetData(const HDRPositionPicker *picker);
    void GetData(HDRPositionPicker *picker) const;
    // The flat set at index x 8 of a 256-float array, in display mode 2 or
    // while hovered or selected.
    void GetData(float *sets) const;

    // true selects (and announces it), false makes the shape idle.
    void Select(bool on);
    // Selects an idle shape only.
    void Select();
    void Deselect();

    void OnMousePressEvent(const QMouseEvent &event);
    void OnMouseMoveEvent(const QMouseEvent &event);
    void OnMouseReleaseEvent(const QMouseEvent &event);
    void OnPaint(QPainter &painter) const;
    // Places the handles.
    void Update();

    QPoint GetCenter() const;
    QPoint GetRadius() const;
    _hlp::SRangedRect<int> GetDimension() const;
    _hlp::SRangedRect<int> GetSafeBoundery() const;
    bool IsHittingCenter(const QPoint &p) const;
    bool IsHitting(const QPoint &p) const;
    void SetPos(const QPoint &p);
    void SetRadius(const QPoint &r);

    const CSizeControl &SizeControl() const { return *m_pSizeControl; }

signals:
    void SigUpdateGeometry();
    void SigSelectionChanged();

private:
    void PressSelected(const QPoint &p);
    void MoveTo(const QPoint &p, Qt::MouseButtons buttons);
    void DrawBoundery(QPainter &painter) const;
    void DrawDimension(QPainter &painter) const;
    void DrawCenter(QPainter &painter) const;
    void DrawSizeControls(QPainter &painter) const;

    unsigned int m_uIndex;
    CGeometryLabel *m_pLabel;
    unsigned int m_uState = IDLE;
    QPoint m_GrabOffset;
    std::unique_ptr<CSizeControl> m_pSizeControl;
    SGeometryData m_Data;
};

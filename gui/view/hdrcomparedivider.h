#pragma once
// The line that splits the compare view into its two pictures. It knows the
// picture's frame inside the compare label and turns its orientation and its
// position on a rail across the frame into the two end points of a line; the
// compare renderer receives them relative to the frame. The user drags it, or
// clicks into the picture to move it there. It draws itself and the frame's
// outline over the view.

#include "gui/base/AK_Global.h"

#include <QLine>
#include <QLineF>
#include <QPoint>

class QEvent;
class QMouseEvent;
class QPainter;

class CCompareDivider
{
public:
    enum EOrientation
    {
        ORIENTATION_NONE = 0,
        ORIENTATION_VERTICAL = 1,
        ORIENTATION_HORIZONTAL = 2,
        ORIENTATION_DIAGONAL1 = 3, // along the frame's diagonal from its top-right to its bottom-left corner
        ORIENTATION_DIAGONAL2 = 4  // from its top-left to its bottom-right corner
    };

    // The end points relative to the frame.
    struct SPointsRel
    {
        _hlp::SRangedPointRel p1;
        _hlp::SRangedPointRel p2;
    };

    // The picture's rectangle in label pixels, right and bottom one past the
    // picture; 9 pixels or less on a side leave the frame empty (no comparison).
    void SetImageFrame(const _hlp::SRangedRect<int> &rect);
    // Stores the orientation and centres the divider, also for the current one.
    void SetOrientation(EOrientation orientation);
    // No orientation, position 0, no frame, neither hover nor drag.
    void Reset();

    bool IsAvailable() const;
    float GetDividerRailLen() const;
    QLineF GetDividerBase() const;
    // In label pixels, clipped into the frame; null points without a comparison.
    QLine GetDividerPoints() const;
    // Both (0, 0) without a comparison.
    SPointsRel GetDividerPointsRel() const;
    QPoint GetDividerCenterPos() const;
    // The line's end points moved onto the rectangle's edges along the line.
    static QLine ClipToRect(const QLine &line, const _hlp::SRangedRect<int> &rect);
    // Signed distance from the line through the end points; the largest float
    // when they coincide.
    float GetDistance(const QPoint &p) const;
    bool IsHittingDivider(const QPoint &p) const;
    bool IsHittingFrame(const QPoint &p) const;
    // Starts a drag at p when hovering; whether a drag is on.
    bool Activate(const QPoint &p);
    void OnMouseMove(const QPoint &p, bool hoverCheck);

    void OnMousePressEvent(const QMouseEvent &event);
    void OnMouseMoveEvent(const QMouseEvent &event);
    void OnMouseReleaseEvent(const QMouseEvent &event);
    void OnLeaveEvent(const QEvent &event);

    // The divider and the frame's two outlines, clipped to the frame.
    void OnPaint(QPainter &painter) const;
    void DrawDivider(QPainter &painter) const;

    EOrientation Orientation() const { return m_eOrientation; }
    float Position() const { return m_Position; }
    bool IsHover() const { return m_bHover; }
    bool IsDragging() const { return m_bDrag; }
    const _hlp::SRangedRect<int> &ImageFrame() const { return m_ImageFrame; }

private:
    void ClearMouseState();

    bool m_bHover = false;
    bool m_bDrag = false;
    EOrientation m_eOrientation = ORIENTATION_NONE;
    QPoint m_GrabOffset;
    _hlp::SRangedValueRel m_Position;
    _hlp::SRangedRect<int> m_ImageFrame;
};

#pragma once
// The part of the picture the crop window keeps: a rectangle inside the
// picture's frame in label pixels, changed with nine handles (four corners,
// four sides and a move handle over the inside). It is at least 40 pixels
// wide and high and can keep an aspect ratio, in which case the corners are
// disabled and the sides resize it about its centre.

#include "gui/base/AK_Global.h"

#include <QPoint>
#include <QRect>

#include <array>

class CCropSelection;
class QEvent;
class QMouseEvent;
class QPainter;

class CCropHandle
{
public:
    // Bits of the edges a handle moves.
    enum EAlignment : unsigned int
    {
        ALIGN_LEFT = 1,
        ALIGN_TOP = 2,
        ALIGN_RIGHT = 4,
        ALIGN_BOTTOM = 8,
        ALIGN_MOVE = 16
    };

    CCropHandle() = default;
    void SetOwner(CCropSelection *owner) { m_pOwner = owner; }

    void SetEnable(bool enable) { m_bEnabled = enable; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetAlignment(unsigned int alignment) { m_uiAlignment = alignment; }
    unsigned int GetAlignment() const { return m_uiAlignment; }
    void SetPos(const QPoint &position) { m_Position = position; }
    QPoint GetPos() const { return m_Position; }
    QPoint GetOffset() const { return m_Offset; }
    bool IsHover() const { return m_bHover; }
    // Enabled and dragged.
    bool IsActive() const { return m_bEnabled && m_bActive; }
    // Enabled and within 9 pixels of p.
    bool IsHitting(const QPoint &p) const;

    void OnMousePressEvent(const QMouseEvent &event);
    void OnMouseMoveEvent(const QMouseEvent &event);
    void OnMouseReleaseEvent(const QMouseEvent &event);
    void OnLeaveEvent(const QEvent &event);

    // Corners as brackets, sides as bars; the move handle draws nothing.
    void OnPaint(QPainter &painter) const;
    void DrawCorner(QPainter &painter, int sx, int sy) const;
    void DrawSide(QPainter &painter, bool upright) const;
    // Disabled, neither hover nor drag, position and offset zero.
    void Reset();

private:
    void ClearMouseState();
    void UpdateHover(const QPoint &p);

    CCropSelection *m_pOwner = nullptr;
    bool m_bEnabled = false;
    bool m_bHover = false;
    bool m_bActive = false;
    unsigned int m_uiAlignment = 0;
    QPoint m_Position;
    QPoint m_Offset;
};

class CCropSelection
{
public:
    static constexpr int HANDLES = 9;
    static constexpr unsigned int NO_HANDLE = 0xFFFFFFFFu;
    // The least width and height a drag leaves.
    static constexpr int MIN_SIZE = 40;

    CCropSelection();
    CCropSelection(const CCropSelection &) = delete;
    CCropSelection &operator=(const CCropSelection &) = delete;

    // Only while the frame is empty (after a reset): takes the picture's
    // rectangle (right and bottom one past it) and the aspect, and selects
    // the default selection. Later calls keep the user's selection.
    void SetFrame(const _hlp::SRangedRect<int> &rect, float aspect);
    // The largest centred rectangle of the aspect within the frame; the frame
    // itself with a free aspect.
    _hlp::SRangedRect<int> GetDefaultSelection(const _hlp::SRangedRect<int> &frame) const;
    // Places and enables the handles.
    void Update();
    void Reset();
    // The frame is not empty and the selection differs from it.
    bool HasSelection() const;
    // Relative to the frame; (0, 0, 1, 1) without a selection.
    _hlp::SRangedRectRel GetRel() const;
    bool IsHitting(const QPoint &p) const;
    bool IsKeepAspectPossible() const;
    unsigned int GetActiveHandle() const;
    bool IsHandleActive() const;
    // Fits R to the aspect about the centre c after the edge bit moved.
    void AdjustAspect(CCropHandle::EAlignment bit, const QPoint &centre, QRect &r) const;

    void OnMousePressEvent(const QMouseEvent &event);
    void OnMouseMoveEvent(const QMouseEvent &event);
    void OnMouseReleaseEvent(const QMouseEvent &event);
    void OnLeaveEvent(const QEvent &event);
    void OnPaint(QPainter &painter) const;

    float Aspect() const { return m_fAspect; }
    const _hlp::SRangedRect<int> &Frame() const { return m_Frame; }
    const _hlp::SRangedRect<int> &Selection() const { return m_Selection; }
    const CCropHandle &Handle(int index) const { return m_aHandles[static_cast<size_t>(index)]; }

private:
    // The dragged handle's edges to p (or the selection moved), in frame
    // pixels after the grab offset.
    void MoveSelection(const QPoint &p);
    void ResizeSelection(unsigned int alignment, const QPoint &p);
    QPoint Centre() const;

    float m_fAspect = -1.0f;
    _hlp::SRangedRect<int> m_Frame;
    _hlp::SRangedRect<int> m_Selection;
    std::array<CCropHandle, HANDLES> m_aHandles;
};

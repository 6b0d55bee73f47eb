#pragma once
// The luminance bar under the compare view: a grey ramp from black to white
// with two threshold handles, handle 0 the lower and handle 1 the upper
// threshold (relative luminances 0..1, at least 0.05 apart). The bar shows the
// band the compare view hatches.

#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"

#include <QColor>
#include <QRect>

class CLuminanceLabel;
class QEvent;
class QMouseEvent;
class QPainter;

class CLuminanceHandle
{
public:
    explicit CLuminanceHandle(CLuminanceLabel *owner);

    // The x pixel of the handle on the owner's gradient.
    int GetPos() const;
    float GetPosRel() const { return m_Position; }
    void SetPosRel(const _hlp::SRangedValueRel &position) { m_Position = position; }
    int GetOffsetX() const { return m_iOffsetX; }
    bool IsActive() const { return m_bActive; }
    bool IsHover() const { return m_bHover; }
    bool IsHitting(int x) const;
    void OnMouseMove(int x, bool hoverCheck);

    void OnMousePressEvent(const QMouseEvent &event);
    void OnMouseMoveEvent(const QMouseEvent &event);
    void OnMouseReleaseEvent(const QMouseEvent &event);
    void OnLeaveEvent(const QEvent &event);

    // The threshold line over the gradient and the grip under it.
    void OnPaint(QPainter &painter) const;
    void DrawGrip(QPainter &painter, const QPoint &tip) const;
    // Neither hover nor drag; the position stays.
    void Reset();

private:
    CLuminanceLabel *m_pOwner;
    _hlp::SRangedValueRel m_Position;
    bool m_bHover = false;
    bool m_bActive = false;
    int m_iOffsetX = 0;
};

class CLuminanceLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    // Handles never come nearer than this, nor the lower one nearer to 1 or
    // the upper one nearer to 0.
    static constexpr float MIN_GAP = 0.05f;
    static constexpr unsigned int NO_HANDLE = 0xFFFFFFFFu;

    explicit CLuminanceLabel(QWidget *parent);
    ~CLuminanceLabel() override;

    // Renders the bar with the effective band mode (0 none, 1..3).
    void Update(unsigned int mode);
    // Handle 0 at 0, handle 1 at 1, neither hovering nor dragged.
    void Reset();
    // 0 for an index of 2 or more.
    float GetPosRel(unsigned int index) const;
    int GetPos(const _hlp::SRangedValueRel &rel) const;
    float GetXPosRel(int x) const;
    // (4, 1) to (width - 5, height - 12).
    QRect GetGradientRect() const;
    // 0 or 1, NO_HANDLE when no handle is dragged (handle 0 asked first).
    unsigned int GetActiveHandle() const;
    // The colour itself while enabled, darkened while disabled.
    QColor AdjustColor(const QColor &colour) const;

    CLuminanceHandle *Handle(unsigned int index) const { return index < 2 ? m_apHandles[index] : nullptr; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool HoldsPixmap() const;
    // The dragged handle to v, the other pushed to keep the gap.
    void MoveHandle(unsigned int index, float v);

    CLuminanceHandle *m_apHandles[2];
    _hlp::CGrowingBuffer<unsigned int> m_Bar;
};

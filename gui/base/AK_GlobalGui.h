#pragma once
// Widget bases and drawing functions of the editor windows: the picture label
// base, widgets that paint themselves with an adjustable opacity (the
// clone-stencil editor dims its controls while stencil editing is off), a
// captioned opacity slider, a push button with a numbered context menu, and
// shapes drawn with a dark one-pixel shadow.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

class QGridLayout;
class QHBoxLayout;
class QLine;
class QPainter;
class QPixmap;
class QVBoxLayout;

namespace _gui {

// Base of the editors' picture labels; remembers the window it belongs to.
class CBaseLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CBaseLabel(QWidget *parent);

    QWidget *BaseParent() { return m_pParent; }
    const QWidget *BaseParent() const { return m_pParent; }

signals:
    // The label's picture must be recomputed.
    void SigUpdate();

private:
    QWidget *m_pParent;
};

// Turns a Qt widget class into one that paints itself with an opacity of 0..1.
template <typename T>
class COpacityBase : public T
{
public:
    using T::T;

    // Repaints at once when the opacity changes; the same value repaints nothing.
    void SetOpacity(float opacity)
    {
        if (opacity == m_fOpacity)
            return;
        m_fOpacity = opacity;
        this->repaint();
    }
    float Opacity() const { return m_fOpacity; }

protected:
    float m_fOpacity = 1.0f;
};

// A 0..100 slider; a double click on the handle returns it to its centre value.
class COpacitySlider : public COpacityBase<QSlider>
{
public:
    explicit COpacitySlider(QWidget *parent);

    static int RelToValue(float x);
    static float ValueToRel(int value);

    void SetValueF(float x);
    float GetValueF() const;
    void SetCenterValueF(float x);
    int CenterValue() const { return m_iCenterValue; }

    bool IsOnHandle(const QPoint &pos) const;
    void UpdateActiveSubconstrols(const QPoint &pos);
    int HoveredPart() const { return m_iHoveredPart; }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_iCenterValue = 50;
    bool m_bSwallowPress = false;
    int m_iHoveredPart = 0; // QStyle slider sub-control: 0 none, 2 the handle
};

class COpacityLabel : public COpacityBase<QLabel>
{
public:
    COpacityLabel(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class COpacityGroupBox : public COpacityBase<QGroupBox>
{
public:
    explicit COpacityGroupBox(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class COpacityPushButton : public COpacityBase<QPushButton>
{
public:
    explicit COpacityPushButton(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An opacity slider under a row of left caption, name and right caption.
class HDROpacitySlider : public QWidget
{
    Q_OBJECT

public:
    HDROpacitySlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption);

    void SetValueF(float x);
    float GetValueF() const;
    void SetCenterValueF(float x);
    // With smooth update on, SigValueUpdated() is also emitted during a drag.
    void SetSmoothUpdate(bool on) { m_bSmoothUpdate = on; }
    // The slider only; the captions stay as they are.
    void SetEnabled(bool on);
    void TriggerAction(QAbstractSlider::SliderAction action);
    void SetOpacity(float opacity);
    // A horizontal gradient groove from the given stops.
    void SetStyleSheet(const QString &stops);

    COpacitySlider *Slider() const { return m_pSlider; }

signals:
    void SigValueUpdated();
    void SigControlUpdated();
    void SigControlFinished();

public slots:
    void SliderUpdated();

private:
    bool m_bSmoothUpdate = false;
    COpacitySlider *m_pSlider;
    COpacityLabel *m_pLeftLabel;
    COpacityLabel *m_pNameLabel;
    COpacityLabel *m_pRightLabel;
};

// Reports a right click as SigContextMenu(id, global position) while enabled,
// with an id other than -1, and (with checked-only set) while checked.
class CContextMenuPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CContextMenuPushButton(QWidget *parent);

    void SetContextMenuId(int id) { m_iContextMenuId = id; }
    void SetCheckedOnly(bool on) { m_bCheckedOnly = on; }

signals:
    void SigContextMenu(int id, QPoint globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_iContextMenuId = -1;
    bool m_bCheckedOnly = false;
};

// The slider style with a horizontal gradient groove; empty for stops of one
// character or less.
QString GradientGrooveStyle(const QString &stops);

bool IsActionButton(Qt::MouseButton button);
bool IsContextButton(Qt::MouseButton button);
bool IsActionButtonPressed(Qt::MouseButtons buttons);
bool IsContextButtonPressed(Qt::MouseButtons buttons);

// Sizes that follow the text size.
int AdjustHeight(int h);
int AdjustWidth(int w);
// Standard spacing: 20 for grids and rows, 4 for columns.
void AdjustLayout(QGridLayout *layout);
void AdjustLayout(QHBoxLayout *layout);
void AdjustLayout(QVBoxLayout *layout);

bool IsPixmapValid(const QPixmap *pixmap);

void DrawEllipse(QPainter &painter, const QPoint &centre, int radius);
void DrawArc(QPainter &painter, const QPoint &centre, int radius, int startDegrees, int spanDegrees);
void DrawCross(QPainter &painter, const QPointF &centre, float size);
// A filled polygon with a crisp outline.
void DrawPolygon(QPainter &painter, const QPoint *points, unsigned int count);

// The shape in a dark shadow one pixel down and right, then in the pen.
void DrawShadowedEllipse(QPainter &painter, const QPoint &centre, int radius);
void DrawShadowedArc(QPainter &painter, const QPoint &centre, int radius, int startDegrees, int spanDegrees);
void DrawShadowedLine(QPainter &painter, const QLine &line);
// The shadow lies under the cross itself and gives it a dark rim.
void DrawShadowedCross(QPainter &painter, const QPointF &centre, float size);
void DrawShadowedText(QPainter &painter, int x, int y, const QString &text);

} // namespace _gui

#pragma once
// The box of the position picker: reports mouse events as positions
// relative to its size, each kept to 0..1.

#include <QLabel>

typedef float f32;

class HDRPositionPickerLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HDRPositionPickerLabel(QWidget *parent = nullptr)
        : QLabel(parent)
    {
    }

signals:
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void relative(const QMouseEvent *event, f32 *fx, f32 *fy) const;
};

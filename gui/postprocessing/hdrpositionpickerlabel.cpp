/*
 * Turns the box's mouse presses, releases and moves into signals that carry the position as a
 * fraction of the label's width and height, each clamped to 0..1. Every handler first passes the
 * event on to QLabel. A move with the left button held is reported as a drag, any other move as a
 * plain move.
 */
#include "gui/postprocessing/hdrpositionpickerlabel.h"

#include <QMouseEvent>

namespace {

f32 clamp01(f32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

void HDRPositionPickerLabel::relative(const QMouseEvent *event, f32 *fx, f32 *fy) const
{
    // On a label 262 wide, x 131 gives 0.5, and a drag out to x 300 is held at 1.
    const QPoint p = event->position().toPoint();
    // A label without size reports 0 rather than a division by zero.
    *fx = width() > 0 ? clamp01(static_cast<f32>(p.x()) / static_cast<f32>(width())) : 0.0f;
    *fy = height() > 0 ? clamp01(static_cast<f32>(p.y()) / static_cast<f32>(height())) : 0.0f;
}

void HDRPositionPickerLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    f32 fx = 0, fy = 0;
    relative(event, &fx, &fy);
    emit mousePress(fx, fy);
}

void HDRPositionPickerLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    f32 fx = 0, fy = 0;
    relative(event, &fx, &fy);
    emit mouseRelease(fx, fy);
}

void HDRPositionPickerLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    f32 fx = 0, fy = 0;
    relative(event, &fx, &fy);
    if (event->buttons() & Qt::LeftButton)
        emit mouseDrag(fx, fy);
    else
        emit mouseMove(fx, fy);
}

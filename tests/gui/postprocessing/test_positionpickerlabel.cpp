/*
 * Checks that the picker label reports mouse positions as fractions of its own size and sorts
 * events into press, release, move and drag signals. A drag is a move with the left button held.
 * Drag positions are kept to the 0..1 range.
 */
#include "gui/postprocessing/hdrpositionpickerlabel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads the first two arguments of the spy's latest emission. It needs at least one recorded
// emission, which is why the first use is preceded by a count check.
QPair<float, float> Args(const QSignalSpy &spy)
{
    const QList<QVariant> args = spy.last();
    return {args[0].toFloat(), args[1].toFloat()};
}

} // namespace

TEST(PositionPickerLabel, PositionsRelativeToTheLabel)
{
    HDRPositionPickerLabel label;
    label.setFixedSize(262, 262);
    label.setMouseTracking(true);
    QSignalSpy press(&label, &HDRPositionPickerLabel::mousePress);
    QSignalSpy release(&label, &HDRPositionPickerLabel::mouseRelease);
    QSignalSpy move(&label, &HDRPositionPickerLabel::mouseMove);
    QSignalSpy drag(&label, &HDRPositionPickerLabel::mouseDrag);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(131, 131));
    ASSERT_EQ(press.count(), 1);
    EXPECT_EQ(Args(press), qMakePair(0.5f, 0.5f));
    QTest::mousePress(&label, Qt::RightButton, {}, QPoint(261, 261));
    // The fraction is pixel over size, not over size minus one, so the last pixel reports 261 /
    // 262 rather than 1.
    EXPECT_EQ(Args(press), qMakePair(261.0f / 262.0f, 261.0f / 262.0f));
    // (0, 0) is sent by hand: the test helper reads a null point as the centre.
    QMouseEvent corner(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &corner);
    EXPECT_EQ(Args(release), qMakePair(0.0f, 0.0f));

    // The pointer is left of and below the label, and it comes back as (0, 1), kept to the box.
    QMouseEvent leftDrag(QEvent::MouseMove, QPointF(-20, 400), QPointF(-20, 400), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &leftDrag);
    ASSERT_EQ(drag.count(), 1);
    EXPECT_EQ(Args(drag), qMakePair(0.0f, 1.0f));
    // With only the right button held, the event is reported as a plain move. The drag count stays
    // at the single left-button event.
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::RightButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &rightMove);
    EXPECT_EQ(move.count(), 1);
    EXPECT_EQ(drag.count(), 1);
}

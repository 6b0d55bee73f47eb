#include "gui/base/hdrcursor.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

const QCursor *const s_Cursors[] = {
    &HDRCursor::Arrow,      &HDRCursor::Pipette,     &HDRCursor::ClosedHand, &HDRCursor::OpenHand, &HDRCursor::Cross,
    &HDRCursor::Paint,      &HDRCursor::PaintStamp,  &HDRCursor::Smooth,     &HDRCursor::SmoothStamp,
    &HDRCursor::DeGhost,    &HDRCursor::Clear,       &HDRCursor::ClearStamp, &HDRCursor::DragDirection,
};

} // namespace

// Runs in its own process (ctest), so Init has not run yet.
TEST(Cursors, ArrowsBeforeInit)
{
    for (const QCursor *cursor : s_Cursors)
        EXPECT_EQ(cursor->shape(), Qt::ArrowCursor);
}

TEST(Cursors, InitGivesEveryCursorItsPictureAndHotSpot)
{
    HDRCursor::Init();
    for (const QCursor *cursor : s_Cursors) {
        EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor->pixmap().isNull());
    }
    EXPECT_EQ(HDRCursor::Pipette.hotSpot(), QPoint(0, 31));
    const QSize cross = HDRCursor::Cross.pixmap().size();
    EXPECT_EQ(HDRCursor::Cross.hotSpot(), QPoint(cross.width() / 2, cross.height() / 2));
    EXPECT_EQ(HDRCursor::OpenHand.hotSpot(), QPoint(8, 8));
    EXPECT_EQ(HDRCursor::ClosedHand.hotSpot(), QPoint(8, 8));
    EXPECT_EQ(HDRCursor::DragDirection.hotSpot(), QPoint(8, 8));
    EXPECT_EQ(HDRCursor::Paint.hotSpot(), QPoint(0, 0));
    EXPECT_EQ(HDRCursor::Arrow.hotSpot(), QPoint(0, 0));
}

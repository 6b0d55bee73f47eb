/*
 * Checks the program's shared cursors: before Init each has the plain arrow shape, and after Init
 * each is a bitmap cursor with a picture and its own hot spot.
 */
#include "gui/base/hdrcursor.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture restores by index, so each entry pairs with the copy taken at the same position; an
// entry added here is saved and restored with the rest.
QCursor *const s_Cursors[] = {
    &HDRCursor::Arrow,      &HDRCursor::Pipette,     &HDRCursor::ClosedHand, &HDRCursor::OpenHand, &HDRCursor::Cross,
    &HDRCursor::Paint,      &HDRCursor::PaintStamp,  &HDRCursor::Smooth,     &HDRCursor::SmoothStamp,
    &HDRCursor::DeGhost,    &HDRCursor::Clear,       &HDRCursor::ClearStamp, &HDRCursor::DragDirection,
};

// Init changes the program's cursors for good: each test finds and leaves
// them as before Init, whatever ran earlier in the process.
class Cursors : public ::testing::Test
{
protected:
    Cursors()
    {
        for (const QCursor *cursor : s_Cursors)
            m_vecPlain.push_back(*cursor);
    }
    ~Cursors() override
    {
        for (size_t i = 0; i < m_vecPlain.size(); ++i)
            *s_Cursors[i] = m_vecPlain[i];
    }

private:
    std::vector<QCursor> m_vecPlain;
};

} // namespace

TEST_F(Cursors, ArrowsBeforeInit)
{
    for (const QCursor *cursor : s_Cursors)
        EXPECT_EQ(cursor->shape(), Qt::ArrowCursor);
}

TEST_F(Cursors, InitGivesEveryCursorItsPictureAndHotSpot)
{
    HDRCursor::Init();
    for (const QCursor *cursor : s_Cursors) {
        EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor->pixmap().isNull());
    }
    EXPECT_EQ(HDRCursor::Pipette.hotSpot(), QPoint(0, 31));
    const QSize cross = HDRCursor::Cross.pixmap().size();
    // The cross's hot spot is its picture's centre in integer halves, so an odd width or height
    // rounds down.
    EXPECT_EQ(HDRCursor::Cross.hotSpot(), QPoint(cross.width() / 2, cross.height() / 2));
    EXPECT_EQ(HDRCursor::OpenHand.hotSpot(), QPoint(8, 8));
    EXPECT_EQ(HDRCursor::ClosedHand.hotSpot(), QPoint(8, 8));
    EXPECT_EQ(HDRCursor::DragDirection.hotSpot(), QPoint(8, 8));
    EXPECT_EQ(HDRCursor::Paint.hotSpot(), QPoint(0, 0));
    EXPECT_EQ(HDRCursor::Arrow.hotSpot(), QPoint(0, 0));
}

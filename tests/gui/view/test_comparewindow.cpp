// The compare window's parts: the divider's rail, margins, clipping and
// mouse, the luminance handles' gap, and the dock's controls and refresh
// rule without a main window (no pictures to compare).

#include "gui/base/hdricontheme.h"
#include "gui/view/hdrcomparedivider.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrcomparelabel.h"
#include "gui/view/hdrluminancelabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Sets the horizontal range left..right and the vertical range top..bottom, then calls Maximise()
// before returning; the tests read Rect(0, 0, 101, 61) as a frame whose last column is 100 and
// last row 60.
_hlp::SRangedRect<int> Rect(int left, int top, int right, int bottom)
{
    _hlp::SRangedRect<int> r;
    r.SetRange(_hlp::SRange<int>(left, right), _hlp::SRange<int>(top, bottom));
    r.Maximise();
    return r;
}

// The local and scene positions both get p, so a handler reading either sees the same point; no
// modifiers are held.
QMouseEvent Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, QPointF(p), QPointF(p), button, buttons, Qt::NoModifier);
}

// Calls the divider's handler directly instead of dispatching through Qt, so no widget or event
// loop is needed; the left button is both the cause and held.
void Press(CCompareDivider &d, QPoint p)
{
    d.OnMousePressEvent(Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton));
}

// No button changes but the left one is held, which is how a move after Press reads as a drag.
void Drag(CCompareDivider &d, QPoint p)
{
    d.OnMouseMoveEvent(Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton));
}

// A divider over a frame of 101 x 61 label pixels (W = 100, H = 60), grabbed
// at its centre and dragged to far, when given.
CCompareDivider Divider(CCompareDivider::EOrientation o, const QPoint *far = nullptr)
{
    CCompareDivider d;
    // The frame is set before the orientation; setting the orientation centres the divider (see
    // the last mouse test), here on the 100 x 60 frame.
    d.SetImageFrame(Rect(0, 0, 101, 61));
    d.SetOrientation(o);
    if (far) {
        // Pressing on the centre lands on the line, so the drag starts without first jumping the
        // line elsewhere.
        Press(d, d.GetDividerCenterPos());
        Drag(d, *far);
    }
    return d;
}

} // namespace

// A vertical divider runs on x 0..100 and stops 10 pixels from either end (10 and 90); a
// horizontal one runs on y 0..60, so far below stops at 50. Undragged diagonals run corner to
// corner, DIAGONAL2 from top-left and DIAGONAL1 from top-right.
TEST(CompareDivider, EndPointsFollowOrientationAndStopAtTheMargins)
{
    using D = CCompareDivider;
    // Far beyond either end of the rail.
    const QPoint left(-1000, 30), right(1000, 30), below(50, 1000), belowLeft(-1000, 1000);
    // Each case gives an orientation, an optional point to drag to, and the expected end points
    // after clipping to the frame.
    struct
    {
        D::EOrientation o;
        const QPoint *far;
        QLine expected;
    } const cases[] = {
        {D::ORIENTATION_VERTICAL, nullptr, QLine(50, 0, 50, 60)},
        {D::ORIENTATION_VERTICAL, &left, QLine(10, 0, 10, 60)},   // 10 pixels from the rail's start
        {D::ORIENTATION_VERTICAL, &right, QLine(90, 0, 90, 60)},  // and from its end
        {D::ORIENTATION_HORIZONTAL, nullptr, QLine(0, 30, 100, 30)},
        {D::ORIENTATION_HORIZONTAL, &below, QLine(0, 50, 100, 50)},
        {D::ORIENTATION_DIAGONAL2, nullptr, QLine(0, 0, 100, 60)},
        {D::ORIENTATION_DIAGONAL1, nullptr, QLine(100, 0, 0, 60)},
    };
    for (const auto &c : cases) {
        const D d = Divider(c.o, c.far);
        // The orientation is streamed so that a failure names its case.
        EXPECT_EQ(d.GetDividerPoints(), c.expected) << c.o << (c.far ? " dragged" : "");
    }
    // Diagonals stop 20 pixels from the rail's ends: the line passes 20
    // pixels from the frame's corner.
    const D diagonal = Divider(D::ORIENTATION_DIAGONAL2, &belowLeft);
    // Dragged far below-left, the diagonal's position is 0, yet its line still passes about 20
    // pixels from the corner (0, 60), so position 0 is the margin and not the corner. The distance
    // is signed, hence fabs, and 1.5 allows for integer end points.
    EXPECT_FLOAT_EQ(diagonal.Position(), 0.0f);
    EXPECT_NEAR(std::fabs(diagonal.GetDistance(QPoint(0, 60))), 20.0f, 1.5f);
    // Relative points divide by the frame size: the centred line (50, 0)-(50, 60) gives x 0.5 and
    // y from 0 to 1.
    const CCompareDivider::SPointsRel rel = Divider(D::ORIENTATION_VERTICAL).GetDividerPointsRel();
    EXPECT_FLOAT_EQ(rel.p1.X(), 0.5f);
    EXPECT_FLOAT_EQ(rel.p1.Y(), 0.0f);
    EXPECT_FLOAT_EQ(rel.p2.Y(), 1.0f);
}

TEST(CompareDivider, ShortRailsKeepItCentredAndSmallFramesGiveNoComparison)
{
    CCompareDivider d;
    // With 10-pixel margins at both ends, a vertical rail of 20 leaves no room to move, so the
    // press at x 3 keeps the line at x 10.
    d.SetImageFrame(Rect(0, 0, 21, 41)); // W = 20, H = 40
    d.SetOrientation(CCompareDivider::ORIENTATION_VERTICAL);
    Press(d, QPoint(3, 20));
    EXPECT_EQ(d.GetDividerPoints(), QLine(10, 0, 10, 40)) << "a rail of 20 keeps the middle";
    d.SetOrientation(CCompareDivider::ORIENTATION_DIAGONAL2); // rail 2 x 20 x 40 / 44.7 = 35.8
    // Diagonal margins of 20 at each end need 40, more than the 35.8 rail, so a press near the
    // corner leaves the centre at (10, 20).
    Press(d, QPoint(2, 38));
    EXPECT_EQ(d.GetDividerCenterPos(), QPoint(10, 20));
    // Leaving clears the hover before the frame changes.
    d.OnLeaveEvent(QEvent(QEvent::Leave));

    d.SetImageFrame(Rect(0, 0, 9, 61)); // 9 wide: no comparison
    // A frame whose right bound is 9 makes the divider unavailable: no line, a rail of 0, and a
    // press that starts no drag.
    EXPECT_FALSE(d.IsAvailable());
    EXPECT_EQ(d.GetDividerPoints(), QLine());
    EXPECT_FLOAT_EQ(d.GetDividerRailLen(), 0.0f);
    Press(d, QPoint(5, 30));
    EXPECT_FALSE(d.IsDragging());
    // Rect(0, 0, 10, 10) is enough again, so the width cutoff lies between these two bounds.
    d.SetImageFrame(Rect(0, 0, 10, 10));
    EXPECT_TRUE(d.IsAvailable());
}

// A press at (80, 30), away from the centred line, moves the divider there at once (80 / 100 =
// 0.8) and starts dragging.
TEST(CompareDivider, APressAwayFromTheLineMovesItThereAndDrags)
{
    CCompareDivider d = Divider(CCompareDivider::ORIENTATION_VERTICAL);
    Press(d, QPoint(80, 30));
    EXPECT_TRUE(d.IsDragging());
    EXPECT_FLOAT_EQ(d.Position(), 0.8f);
    // A vertical divider follows only x; y 45 plays no part.
    Drag(d, QPoint(20, 45));
    EXPECT_EQ(d.GetDividerPoints(), QLine(20, 0, 20, 60));
    // Releasing ends the drag, but the pointer is still on the line at x 20, so hover stays set.
    d.OnMouseReleaseEvent(Mouse(QEvent::MouseButtonRelease, QPoint(20, 45), Qt::LeftButton, Qt::NoButton));
    EXPECT_FALSE(d.IsDragging());
    EXPECT_TRUE(d.IsHover());
    // A press outside the frame does nothing; leaving clears the hover.
    Press(d, QPoint(150, 30));
    // x 150 lies past the frame's last column, 100.
    EXPECT_FALSE(d.IsDragging());
    d.OnLeaveEvent(QEvent(QEvent::Leave));
    EXPECT_FALSE(d.IsHover());
    // Setting the orientation again centres it.
    d.SetOrientation(CCompareDivider::ORIENTATION_VERTICAL);
    EXPECT_EQ(d.GetDividerPoints(), QLine(50, 0, 50, 60));
}

TEST(CompareDivider, ClippingAndDistance)
{
    const _hlp::SRangedRect<int> frame = Rect(0, 0, 100, 60);
    // The line from (-10, 0) to (10, 20) has slope 1, so cutting at x 0 gives y 10; the second
    // line is cut at the corner (100, 60), and the vertical one at y 0 and 60.
    EXPECT_EQ(CCompareDivider::ClipToRect(QLine(-10, 0, 10, 20), frame), QLine(0, 10, 10, 20));
    EXPECT_EQ(CCompareDivider::ClipToRect(QLine(90, 50, 110, 70), frame), QLine(90, 50, 100, 60));
    EXPECT_EQ(CCompareDivider::ClipToRect(QLine(50, -5, 50, 65), frame), QLine(50, 0, 50, 60));
    const CCompareDivider d = Divider(CCompareDivider::ORIENTATION_VERTICAL);
    // The point lies 12 pixels right of the line at x 50 and the distance comes out as -12, so
    // that side is negative; a hit accepts 12 pixels but not 13.
    EXPECT_FLOAT_EQ(d.GetDistance(QPoint(62, 10)), -12.0f);
    EXPECT_TRUE(d.IsHittingDivider(QPoint(62, 10)));
    EXPECT_FALSE(d.IsHittingDivider(QPoint(63, 10)));
    // A default divider with no frame reports FLT_MAX as its distance and is never hit.
    CCompareDivider none;
    EXPECT_EQ(none.GetDistance(QPoint(1, 1)), FLT_MAX);
    EXPECT_FALSE(none.IsHittingDivider(QPoint(0, 0)));
}

TEST(LuminanceLabel, HandlesKeepTheirGapAndStayInTheirRanges)
{
    CLuminanceLabel label(nullptr);
    // The gradient spans columns 4..203, so a pixel x maps to (x - 4) / 200; handle 0 is the lower
    // one and handle 1 the upper one.
    label.resize(208, 29); // gradient columns 4..203
    label.Update(0);
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.GetGradientRect(), QRect(QPoint(4, 1), QPoint(203, 17)));
    EXPECT_EQ(label.GetPos(_hlp::SRangedValueRel(0.0f)), 4);
    EXPECT_EQ(label.GetPos(_hlp::SRangedValueRel(1.0f)), 203);
    // Index 2 is past both handles and reads 0.
    EXPECT_EQ(label.GetPosRel(2), 0.0f);
    QSignalSpy updates(&label, &CLuminanceLabel::SigUpdate);

    // sendEvent runs the label's own mouse handlers; y 10 lies inside the gradient rows 1..17.
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e = Mouse(type, QPoint(x, 10), button, buttons);
        QApplication::sendEvent(&label, &e);
    };
    const auto drag = [&](int from, int to) {
        // The hover move comes first so the label can find the handle under the pointer before the
        // press.
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    // The upper handle dragged down to 0 stops at 0.05 and pushes nothing below 0.
    drag(203, 4);
    // 0.05 is the least gap between the handles; with the lower handle at 0 and unable to go below
    // it, the upper stops at 0.05.
    EXPECT_FLOAT_EQ(label.GetPosRel(1), 0.05f);
    EXPECT_FLOAT_EQ(label.GetPosRel(0), 0.0f);
    // The lower handle, now beside it, pushed up ahead of the other to 0.95.
    label.Reset();
    drag(4, 120); // (120 - 4) / 200 = 0.58
    EXPECT_FLOAT_EQ(label.GetPosRel(0), 0.58f);
    drag(120, 203);
    // Dragged to the top, the lower handle stops 0.05 short of the upper, which is already at 1.0
    // and cannot be pushed further.
    EXPECT_FLOAT_EQ(label.GetPosRel(0), 0.95f);
    EXPECT_FLOAT_EQ(label.GetPosRel(1), 1.0f);
    // The lower handle pushes the upper one ahead of it, 0.05 apart.
    label.Reset();
    drag(203, 100); // 0.48
    drag(4, 144);   // 0.7
    EXPECT_FLOAT_EQ(label.GetPosRel(0), 0.7f);
    // From 0.48, the upper handle is pushed to 0.75 by the lower handle at 0.7.
    EXPECT_NEAR(label.GetPosRel(1) - label.GetPosRel(0), 0.05f, 1e-6f);
    EXPECT_GT(updates.count(), 0);
    // After the release no handle stays active.
    EXPECT_EQ(label.GetActiveHandle(), CLuminanceLabel::NO_HANDLE);
}

TEST(LuminanceLabel, TooSmallForAGradientKeepsTheOldBar)
{
    CLuminanceLabel label(nullptr);
    label.resize(100, 29);
    label.Update(0);
    const QImage before = label.pixmap().toImage();
    // An 8-pixel width or a 12-pixel height is too small to draw, so Update(2) leaves the bar
    // drawn at 100 x 29 in place.
    for (QSize size : {QSize(8, 29), QSize(100, 12)}) {
        label.resize(size);
        label.Update(2);
        EXPECT_EQ(label.pixmap().toImage(), before) << size.width() << " x " << size.height();
    }
}

namespace {

class CompareWindow : public ::testing::Test
{
protected:
    // The icon theme is installed once, before any dock is built, since the tests read icon names.
    static void SetUpTestSuite() { HDRIconTheme::Install(); }

    // Each test gets a fresh dock with no parent and no main window, so nothing is loaded to
    // compare.
    CCompareDockWidget m_Dock{QStringLiteral("Compare"), nullptr};
};

} // namespace

TEST_F(CompareWindow, TheBandModeCyclesAndNeedsTheBandSwitchedOn)
{
    m_Dock.show();
    // With the band switched off, the mode button and the luminance label are disabled and the
    // effective mode is 0.
    EXPECT_FALSE(m_Dock.LuminanceModeButton()->isEnabled());
    EXPECT_FALSE(m_Dock.LuminanceLabel()->isEnabled());
    EXPECT_TRUE(m_Dock.LuminanceToggleButton()->isEnabled());
    EXPECT_EQ(m_Dock.EffectiveMode(), 0u);

    m_Dock.LuminanceToggleButton()->click();
    EXPECT_TRUE(m_Dock.LuminanceModeButton()->isEnabled());
    EXPECT_TRUE(m_Dock.LuminanceLabel()->isEnabled());
    std::vector<unsigned int> modes{m_Dock.LuminanceMode()};
    // Three clicks cycle the mode from 0 through 1 and 2 back to 0.
    for (int i = 0; i < 3; ++i) {
        m_Dock.LuminanceModeButton()->click();
        modes.push_back(m_Dock.LuminanceMode());
    }
    EXPECT_EQ(modes, (std::vector<unsigned int>{0, 1, 2, 0}));
    // A fourth click sets mode 1; with the band on, the effective mode is one more than the mode,
    // 2, and the icon name carries that number.
    m_Dock.LuminanceModeButton()->click();
    EXPECT_EQ(m_Dock.EffectiveMode(), 2u);
    EXPECT_EQ(m_Dock.LuminanceModeButton()->icon().name(), QStringLiteral("CompareLuminanceSelect2"));

    // Switching the band off drops the effective mode to 0 whatever mode is stored.
    m_Dock.LuminanceToggleButton()->click();
    EXPECT_EQ(m_Dock.EffectiveMode(), 0u);
    EXPECT_FALSE(m_Dock.LuminanceModeButton()->isEnabled());
    // Without pictures there is nothing to compare.
    EXPECT_FALSE(m_Dock.OrientationButton(0)->isEnabled());
    EXPECT_FALSE(m_Dock.FlipButton()->isEnabled());
}

TEST_F(CompareWindow, FlipTurnsTheOrientationIconsAndResetPutsEverythingBack)
{
    // Flipped, button 2's icon takes the flipped name.
    m_Dock.OnFlipSide(true);
    EXPECT_TRUE(m_Dock.IsFlipped());
    EXPECT_EQ(m_Dock.OrientationButton(2)->icon().name(), QStringLiteral("CompareDiagonal1Flipped"));
    // Checking button 3 and calling the slot by hand does what a click would; it selects
    // DIAGONAL2.
    m_Dock.OrientationButton(3)->setChecked(true);
    m_Dock.OnOrientationChanged(3);
    EXPECT_EQ(m_Dock.CompareLabel()->Divider().Orientation(), CCompareDivider::ORIENTATION_DIAGONAL2);
    // setChecked does not run the slot here, so OnLuminanceMode is called to pick up the new
    // state.
    m_Dock.LuminanceToggleButton()->setChecked(true);
    m_Dock.OnLuminanceMode();

    // Reset undoes all of it: flip, band, mode, orientation button 0 with a vertical divider at
    // 0.5, both icons, and the upper luminance handle at 1.0.
    m_Dock.Reset();
    EXPECT_FALSE(m_Dock.IsFlipped());
    EXPECT_FALSE(m_Dock.FlipButton()->isChecked());
    EXPECT_FALSE(m_Dock.IsLuminanceSelected());
    EXPECT_FALSE(m_Dock.LuminanceToggleButton()->isChecked());
    EXPECT_EQ(m_Dock.LuminanceMode(), 0u);
    EXPECT_TRUE(m_Dock.OrientationButton(0)->isChecked());
    EXPECT_EQ(m_Dock.CompareLabel()->Divider().Orientation(), CCompareDivider::ORIENTATION_VERTICAL);
    EXPECT_FLOAT_EQ(m_Dock.CompareLabel()->Divider().Position(), 0.5f);
    EXPECT_EQ(m_Dock.OrientationButton(0)->icon().name(), QStringLiteral("CompareVertikal"));
    EXPECT_EQ(m_Dock.LuminanceModeButton()->icon().name(), QStringLiteral("CompareLuminanceSelect1"));
    EXPECT_FLOAT_EQ(m_Dock.LuminanceLabel()->GetPosRel(1), 1.0f);
}

TEST_F(CompareWindow, RefreshRendersOnlyWhileVisible)
{
    // While hidden, Refresh returns false and the luminance bar gets no pixmap.
    EXPECT_FALSE(m_Dock.Refresh());
    EXPECT_TRUE(m_Dock.LuminanceLabel()->pixmap().isNull());
    m_Dock.show();
    // Pending show and layout events are handled before Refresh is asked.
    QApplication::processEvents();
    // Visible, it renders the bar; without pictures the view stays empty.
    EXPECT_TRUE(m_Dock.Refresh());
    EXPECT_FALSE(m_Dock.LuminanceLabel()->pixmap().isNull());
    EXPECT_TRUE(m_Dock.CompareLabel()->pixmap().isNull());
    // The shown dock is a DEFAULT_SIDE square.
    EXPECT_EQ(m_Dock.size(), QSize(CCompareDockWidget::DEFAULT_SIDE, CCompareDockWidget::DEFAULT_SIDE));
    QSignalSpy closed(&m_Dock, &CCompareDockWidget::SigClosed);
    // Closing emits SigClosed once, and Refresh goes back to returning false.
    m_Dock.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_Dock.Refresh());
}

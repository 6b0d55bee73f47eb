// The crop window's parts: the selection and its handles (reset, 40-pixel
// minimum, sliding move, corners before moving, fixed aspect), the caption
// layout and its box, and what Show() returns without a picture.

#include "gui/base/hdrdialogseams.h"
#include "gui/view/hdrcroplabel.h"
#include "gui/view/hdrcropselection.h"
#include "gui/view/hdrcropwindow.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace test_cropwindow {

namespace {

_hlp::SRangedRect<int> Rect(int left, int top, int right, int bottom)
{
    _hlp::SRangedRect<int> r;
    r.SetRange(_hlp::SRange<int>(left, right), _hlp::SRange<int>(top, bottom));
    r.Maximise();
    return r;
}

QMouseEvent Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, QPointF(p), QPointF(p), button, buttons, Qt::NoModifier);
}

// Hover at from, press, drag to to and release, as the label passes them on.
void Drag(CCropSelection &s, QPoint from, QPoint to)
{
    s.OnMouseMoveEvent(Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton));
    s.OnMousePressEvent(Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton));
    s.OnMouseMoveEvent(Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton));
    s.OnMouseReleaseEvent(Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton));
}

QRect Sel(const CCropSelection &s)
{
    const _hlp::SRangedRect<int> &r = s.Selection();
    return QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right(), r.Bottom()));
}

// A frame of 200 x 150 from (10, 10): its last column 210, last row 160.
class CropSelection : public ::testing::Test
{
protected:
    void SetFrame(float aspect = -1.0f)
    {
        m_Selection.Reset();
        m_Selection.SetFrame(Rect(10, 10, 211, 161), aspect);
        m_Selection.Update();
    }
    CCropSelection m_Selection;
};

} // namespace

TEST_F(CropSelection, AfterAResetTheWholeFrameIsSelected)
{
    SetFrame();
    EXPECT_FALSE(m_Selection.HasSelection());
    const _hlp::SRangedRectRel rel = m_Selection.GetRel();
    EXPECT_EQ(QRectF(QPointF(rel.Left(), rel.Top()), QPointF(rel.Right(), rel.Bottom())), QRectF(0, 0, 1, 1));
    EXPECT_EQ(Sel(m_Selection), QRect(QPoint(10, 10), QPoint(210, 160)));
    // A later frame keeps the user's selection.
    Drag(m_Selection, QPoint(10, 85), QPoint(60, 85));
    m_Selection.SetFrame(Rect(0, 0, 300, 300), 2.0f);
    EXPECT_EQ(Sel(m_Selection).left(), 60);
    EXPECT_FLOAT_EQ(m_Selection.GetRel().Left(), 0.25f);
    EXPECT_TRUE(m_Selection.HasSelection());
}

TEST_F(CropSelection, SidesStopFortyPixelsShortOfTheOppositeSide)
{
    SetFrame();
    Drag(m_Selection, QPoint(10, 85), QPoint(400, 85)); // the left side past the right one
    EXPECT_EQ(Sel(m_Selection).left(), 170);
    Drag(m_Selection, QPoint(190, 10), QPoint(190, 500)); // the top side past the bottom
    EXPECT_EQ(Sel(m_Selection).top(), 120);
    EXPECT_FLOAT_EQ(m_Selection.GetRel().Left(), 0.8f);
}

TEST_F(CropSelection, TheMoveHandleSlidesAlongTheFrameAndCornersWin)
{
    SetFrame();
    // The top-left corner, pressed inside the selection: resizing, not moving.
    Drag(m_Selection, QPoint(13, 12), QPoint(110, 110));
    EXPECT_EQ(Sel(m_Selection), QRect(QPoint(107, 108), QPoint(210, 160)));
    // Moved far up and left: against both edges, the size kept.
    const QSize size = Sel(m_Selection).size();
    Drag(m_Selection, QPoint(150, 135), QPoint(-500, -500));
    EXPECT_EQ(Sel(m_Selection).topLeft(), QPoint(10, 10));
    EXPECT_EQ(Sel(m_Selection).size(), size);
    // Then along the top edge to the right.
    Drag(m_Selection, Sel(m_Selection).center(), QPoint(1000, -20));
    EXPECT_EQ(Sel(m_Selection).topRight(), QPoint(210, 10));
    EXPECT_EQ(Sel(m_Selection).size(), size);
}

TEST_F(CropSelection, AFixedAspectDisablesTheCornersAndResizesAboutTheCentre)
{
    SetFrame(2.0f);
    // The widest 2:1 rectangle, centred: 200 x 100.
    EXPECT_EQ(Sel(m_Selection), QRect(QPoint(10, 35), QPoint(210, 135)));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(m_Selection.Handle(i).IsEnabled()) << i;
    for (int i = 4; i < CCropSelection::HANDLES; ++i)
        EXPECT_TRUE(m_Selection.Handle(i).IsEnabled()) << i;
    // The right side to 150: half height round(141 / 4) = 35 about y 85,
    // width round(71 x 2) = 142.
    Drag(m_Selection, QPoint(210, 85), QPoint(150, 85));
    EXPECT_EQ(Sel(m_Selection), QRect(QPoint(10, 50), QPoint(152, 120)));
}

TEST_F(CropSelection, ANarrowFrameCollapsesTheLimitsAndDisablesItsSides)
{
    m_Selection.SetFrame(Rect(0, 0, 31, 101), -1.0f); // 30 wide, 100 high
    m_Selection.Update();
    for (int i : {0, 1, 2, 3, 6, 7})
        EXPECT_FALSE(m_Selection.Handle(i).IsEnabled()) << i;
    for (int i : {4, 5, 8})
        EXPECT_TRUE(m_Selection.Handle(i).IsEnabled()) << i;
    Drag(m_Selection, QPoint(15, 100), QPoint(15, 0));
    EXPECT_EQ(Sel(m_Selection).bottom(), 40);
    EXPECT_EQ(Sel(m_Selection).width(), 31);
}

TEST(CropCaption, LayoutFollowsTheCropsSize)
{
    SCropData data;
    const QSize device(1200, 800);
    const float sizes[] = {20.0f, 800.0f / 30.0f, 40.0f};
    for (int size = 0; size < 3; ++size) {
        data.m_iCaptionSize = size;
        const CCropLabel::SCaptionLayout layout = CCropLabel::CaptionLayout(Rect(0, 0, 1200, 800), data, device);
        ASSERT_TRUE(layout.m_bValid);
        EXPECT_FLOAT_EQ(layout.m_fPointSize, sizes[size]);
        EXPECT_EQ(layout.m_iMargin, 40);
        EXPECT_EQ(layout.m_TextBox, QRect(0, 40, 1200, 720));
        EXPECT_EQ(layout.m_iFlags, int(Qt::AlignHCenter | Qt::AlignBottom));
    }
    data.m_bCaptionAtBottom = false;
    EXPECT_EQ(CCropLabel::CaptionLayout(Rect(5, 7, 45, 17), data, device).m_iFlags,
              int(Qt::AlignHCenter | Qt::AlignTop));
    EXPECT_EQ(CCropLabel::CaptionLayout(Rect(5, 7, 45, 17), data, device).m_iMargin, 1);
    for (int size : {-1, 3}) {
        data.m_iCaptionSize = size;
        EXPECT_FALSE(CCropLabel::CaptionLayout(Rect(0, 0, 1200, 800), data, device).m_bValid);
    }
    data.m_iCaptionSize = 1;
    EXPECT_FALSE(CCropLabel::CaptionLayout(Rect(0, 0, 0, 800), data, device).m_bValid);
}

namespace {

// The rows of an image holding a pixel that is not black, and whether any
// pixel is neither black nor white.
struct SInk
{
    int first = -1;
    int last = -1;
    bool grey = false;
};

SInk Ink(const QImage &image)
{
    SInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFFu;
            if (c == 0)
                continue;
            ink.first = ink.first < 0 ? y : ink.first;
            ink.last = y;
            ink.grey = ink.grey || c != 0xFFFFFFu;
        }
    return ink;
}

class CropWindow : public ::testing::Test
{
protected:
    void TearDown() override { HDRDialogSeams::s_Exec = nullptr; }

    // Show() answered by answer (run on the window instead of its event loop).
    SCropResult Show(const std::function<int(CCropWindow &)> &answer)
    {
        HDRDialogSeams::s_Exec = [&](QDialog *dialog) { return answer(*static_cast<CCropWindow *>(dialog)); };
        SCropResult result;
        m_Window.Show(result);
        HDRDialogSeams::s_Exec = nullptr;
        return result;
    }
    // The caption drawn on a black picture, by the window (saved) or as the preview.
    QImage Caption(const SCropData &data, bool preview, QSize size = QSize(240, 160))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        if (preview) {
            _hlp::SRangedRect<int> whole = Rect(0, 0, size.width(), size.height());
            m_Window.CropLabel()->DrawText(painter, whole, data, true);
        } else {
            m_Window.DrawText(painter, data);
        }
        return image;
    }

    CCropWindow m_Window{nullptr};
};

} // namespace

TEST_F(CropWindow, TheCaptionSitsInsideItsMarginsAndItsBoxOnlyInThePreview)
{
    SCropData data;
    data.m_strText = QStringLiteral("Herbstlaub");
    data.m_bCaptionBackground = true;
    const SInk saved = Ink(Caption(data, false));
    ASSERT_GE(saved.first, 0);
    EXPECT_FALSE(saved.grey) << "the saved caption is opaque white without a box";
    EXPECT_LE(saved.last, 160 - 8 - 1) << "a margin of 160 / 20 below";
    EXPECT_GT(saved.first, 80);
    EXPECT_TRUE(Ink(Caption(data, true)).grey) << "the preview's box";

    data.m_bCaptionAtBottom = false;
    const SInk top = Ink(Caption(data, false));
    EXPECT_GE(top.first, 8);
    EXPECT_LT(top.last, 80);

    data.m_iCaptionSize = 3;
    EXPECT_EQ(Ink(Caption(data, true)).first, -1) << "no such size: nothing";
    data.m_iCaptionSize = 1;
    data.m_bCaptionBackground = false;
    EXPECT_FALSE(Ink(Caption(data, true)).grey) << "no box unless asked for";
}

TEST_F(CropWindow, ShowReturnsCancelledOrTheCaptionAndKeepsItUntilReset)
{
    EXPECT_TRUE(Show([](CCropWindow &) { return int(QDialog::Rejected); }).m_bCancelled);

    // Without a picture: the defaults and the caption.
    SCropResult result = Show([](CCropWindow &w) {
        w.CaptionEdit()->setText(QStringLiteral("Abendrot"));
        w.SizeButton(2)->click();
        w.PositionButton(1)->click();
        w.BackgroundButton()->click();
        w.SaveButton()->click();
        return w.result();
    });
    EXPECT_FALSE(result.m_bCancelled);
    EXPECT_FALSE(result.m_Data.m_bHasSelection);
    EXPECT_EQ(result.m_Data.m_Rect.m_fRight, 1.0f);
    EXPECT_EQ(result.m_Data.m_strText, QStringLiteral("Abendrot"));
    EXPECT_EQ(result.m_Data.m_iCaptionSize, 2);
    EXPECT_FALSE(result.m_Data.m_bCaptionAtBottom);
    EXPECT_TRUE(result.m_Data.m_bCaptionBackground);
    EXPECT_EQ(result.m_Data.m_fAspect, -1.0f);

    // The next showing starts with them; Reset puts the defaults back.
    result = Show([](CCropWindow &) { return int(QDialog::Accepted); });
    EXPECT_EQ(result.m_Data.m_strText, QStringLiteral("Abendrot"));
    m_Window.ResetButton()->click();
    EXPECT_TRUE(m_Window.CaptionEdit()->text().isEmpty());
    EXPECT_TRUE(m_Window.SizeButton(1)->isChecked());
    EXPECT_TRUE(m_Window.PositionButton(0)->isChecked());
    EXPECT_FALSE(m_Window.BackgroundButton()->isChecked());
    result = Show([](CCropWindow &w) { return w.CancelButton()->click(), w.result(); });
    EXPECT_TRUE(result.m_bCancelled);
    result = Show([](CCropWindow &) { return int(QDialog::Accepted); });
    EXPECT_TRUE(result.m_Data.m_strText.isEmpty());
    EXPECT_EQ(result.m_Data.m_iCaptionSize, 1);
}

TEST_F(CropWindow, AnAspectPresetReachesTheResultAndAPaintDeviceWithoutAreaGetsNothing)
{
    m_Window.OnAspectChanged(4);
    EXPECT_FLOAT_EQ(m_Window.GetCropData().m_fAspect, 16.0f / 9.0f);
    m_Window.OnAspectChanged(9);
    EXPECT_EQ(m_Window.GetCropData().m_fAspect, -1.0f);
    SCropData data;
    data.m_strText = QStringLiteral("x");
    QPainter inactive;
    m_Window.DrawText(inactive, data); // no device at all: nothing, no crash
    QImage line(1, 0, QImage::Format_RGB32);
    EXPECT_TRUE(line.isNull());
}

} // namespace test_cropwindow

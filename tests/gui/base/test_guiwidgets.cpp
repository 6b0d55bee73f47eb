/*
 * Checks the small GUI helpers and widgets: size adjustment, opacity value conversion and
 * mouse-button tests. It also covers the opacity slider's double-click reset, widgets that paint
 * dimmer at lower opacity, and the captioned slider's signals and parts. Further tests cover when
 * the context-menu button reports, and drawing helpers that add a dark shadow below what they
 * draw. Pixel checks paint on a white 40 x 40 canvas and compare it against a blank one.
 */
#include "gui/base/AK_GlobalGui.h"

#include "tests/gui/base/guitestsupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace _gui;

namespace {

QImage Canvas()
{
    // An opaque white fill in ARGB32, so pixelColor gives exact colours to compare with.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(GuiHelpers, SizesSpacingAndMouseButtons)
{
    // Widths grow more than heights: 100 becomes 136 while 20 becomes 26.
    EXPECT_EQ(AdjustWidth(100), 136);
    EXPECT_EQ(AdjustHeight(20), 26);
    // RelToValue maps 0..1 to 0..100 and clamps outside that range, so 0.555 gives 56, 1.2 gives
    // 100 and -0.3 gives 0. ValueToRel divides by 100 and clamps, so 140 gives 1.
    EXPECT_EQ(COpacitySlider::RelToValue(0.555f), 56);
    EXPECT_EQ(COpacitySlider::RelToValue(1.2f), 100);
    EXPECT_EQ(COpacitySlider::RelToValue(-0.3f), 0);
    EXPECT_EQ(COpacitySlider::ValueToRel(50), 0.5f);
    EXPECT_EQ(COpacitySlider::ValueToRel(140), 1.0f);
    EXPECT_TRUE(IsActionButton(Qt::LeftButton));
    EXPECT_FALSE(IsActionButton(Qt::RightButton));
    EXPECT_TRUE(IsContextButton(Qt::RightButton));
    // The Pressed forms test a button mask and are true when the mask holds such a button, even
    // alongside others.
    EXPECT_TRUE(IsActionButtonPressed(Qt::LeftButton | Qt::RightButton));
    EXPECT_FALSE(IsContextButtonPressed(Qt::LeftButton));
    const QPixmap empty;
    const QPixmap filled(2, 2);
    // A null pointer and an empty pixmap both count as invalid.
    EXPECT_FALSE(IsPixmapValid(nullptr));
    EXPECT_FALSE(IsPixmapValid(&empty));
    EXPECT_TRUE(IsPixmapValid(&filled));

    QWidget parent;
    CBaseLabel label(&parent);
    EXPECT_EQ(label.BaseParent(), &parent);
}

// A double click on the handle returns the slider to its centre; the press
// delivered with it is ignored until the next release.
TEST(OpacitySlider, DoubleClickOnHandleResetsToCentre)
{
    COpacitySlider slider(nullptr);
    slider.resize(200, 24);
    slider.show();
    // The centre of 0.3 is where a double click on the handle returns the slider, that is value
    // 30.
    slider.SetCenterValueF(0.3f);
    slider.SetValueF(0.8f);
    EXPECT_EQ(slider.value(), 80);
    EXPECT_FLOAT_EQ(slider.GetValueF(), 0.8f);
    QSignalSpy changed(&slider, &QSlider::valueChanged);

    // Qt delivers press, release, double click, release.
    const QPoint handle = SliderHandleCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseDClick(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(slider.value(), 30);
    EXPECT_GE(changed.count(), 1) << "the reset is announced";
    EXPECT_FALSE(slider.isSliderDown()) << "the press that comes with the double click is ignored";
    // The handle moved with the reset, so its centre is looked up again.
    const QPoint handleNow = SliderHandleCentre(slider);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handleNow);
    EXPECT_FALSE(slider.isSliderDown()) << "presses stay ignored until the release";
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handleNow);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handleNow);
    EXPECT_TRUE(slider.isSliderDown()) << "the release re-enables presses";
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handleNow);
    EXPECT_EQ(slider.value(), 30);

    // A double click beside the handle resets nothing.
    slider.SetValueF(0.9f);
    // Point (2, 12) lies near the left end, away from the handle that sits near the right end at
    // value 90.
    QTest::mouseDClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(2, 12));
    EXPECT_NE(slider.value(), 30);
}

TEST(OpacityWidgets, SetOpacityRepaintsOnlyOnChangeAndPaintsDimmer)
{
    COpacityLabel label(QStringLiteral("XXXXXXXX"), nullptr);
    QFont font = label.font();
    font.setPixelSize(20);
    label.setFont(font);
    label.resize(120, 30);
    label.show();
    QApplication::processEvents();
    // The counter is installed after the first paints have been processed, so it counts only
    // paints caused by SetOpacity.
    CPaintCounter counter;
    label.installEventFilter(&counter);
    // 1.0 equals the opacity the label already has.
    label.SetOpacity(1.0f);
    EXPECT_EQ(counter.m_iPaints, 0) << "the stored value repaints nothing";
    const QImage full = label.grab().toImage();
    label.SetOpacity(0.0f);
    // The count is checked without processEvents, so a change must paint synchronously rather than
    // only schedule an update.
    EXPECT_GE(counter.m_iPaints, 1) << "a change repaints at once";
    const QImage none = label.grab().toImage();
    EXPECT_NE(full, none);

    COpacityPushButton button(nullptr);
    button.setText(QStringLiteral("Knopf"));
    button.resize(80, 30);
    // grab renders the button off screen without showing it, so images before and after SetOpacity
    // can be compared.
    const QImage opaque = button.grab().toImage();
    button.SetOpacity(0.25f);
    EXPECT_EQ(button.Opacity(), 0.25f);
    EXPECT_NE(button.grab().toImage(), opaque);
    COpacityGroupBox group(nullptr);
    group.setTitle(QStringLiteral("Gruppe"));
    group.resize(80, 60);
    group.SetOpacity(0.5f);
    EXPECT_FALSE(group.grab().isNull());
}

TEST(OpacitySlider, CaptionedSliderReportsAndDimsAllParts)
{
    HDROpacitySlider slider(nullptr, QStringLiteral("Name"), QStringLiteral("links"), QStringLiteral("rechts"));
    QSignalSpy value(&slider, &HDROpacitySlider::SigValueUpdated);
    QSignalSpy updated(&slider, &HDROpacitySlider::SigControlUpdated);
    QSignalSpy finished(&slider, &HDROpacitySlider::SigControlFinished);
    // A set from code emits value-updated and finished once each, but no control-updated.
    slider.SetValueF(0.4f);
    EXPECT_EQ(value.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_FLOAT_EQ(slider.GetValueF(), 0.4f);

    slider.SetOpacity(0.25f);
    EXPECT_EQ(slider.Slider()->Opacity(), 0.25f);
    // Every COpacityLabel child takes the same opacity as the inner slider.
    for (auto *label : slider.findChildren<COpacityLabel *>())
        EXPECT_EQ(label->Opacity(), 0.25f);

    // SetEnabled acts on the inner slider only; the composite widget stays enabled.
    slider.SetEnabled(false);
    EXPECT_FALSE(slider.Slider()->isEnabled());
    EXPECT_TRUE(slider.isEnabled());
    slider.SetEnabled(true);
    // One single step from 40 gives 45, so the step is 5.
    slider.TriggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider.Slider()->value(), 45);

    // The text "x" is rejected and leaves the sheet empty, while gradient stops are wrapped into a
    // horizontal groove gradient.
    slider.SetStyleSheet(QStringLiteral("x"));
    EXPECT_TRUE(slider.Slider()->styleSheet().isEmpty());
    slider.SetStyleSheet(QStringLiteral("stop:0 #000, stop:1 #fff"));
    EXPECT_EQ(slider.Slider()->styleSheet(),
              QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                             "stop:0 #000, stop:1 #fff); }"));
}

TEST(ContextMenuButton, ReportsOnlyWhenAllowed)
{
    CContextMenuPushButton button(nullptr);
    button.setCheckable(true);
    QSignalSpy spy(&button, &CContextMenuPushButton::SigContextMenu);
    auto request = [&] {
        // (3, 4) is the local position and (103, 204) the global one; the signal carries the
        // global one.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(103, 204));
        QApplication::sendEvent(&button, &event);
    };
    request();
    EXPECT_EQ(spy.count(), 0) << "id -1";
    button.SetContextMenuId(7);
    button.SetCheckedOnly(true);
    request();
    EXPECT_EQ(spy.count(), 0) << "checked-only while unchecked";
    button.setChecked(true);
    button.setEnabled(false);
    request();
    EXPECT_EQ(spy.count(), 0) << "disabled";
    button.setEnabled(true);
    request();
    ASSERT_EQ(spy.count(), 1);
    // It reports only with an id set, checked while checked-only is on, and enabled; it sends the
    // id and the global position.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 7);
    EXPECT_EQ(spy.at(0).at(1).toPoint(), QPoint(103, 204));
}

TEST(ShadowedDrawing, ShapesAndTheirShadows)
{
    const QImage blank = Canvas();
    {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setPen(Qt::red);
        // A zero radius and span, a zero ellipse radius and a null polygon with no points each
        // leave the canvas unchanged.
        DrawArc(painter, QPoint(20, 20), 10, 0, 0);
        DrawEllipse(painter, QPoint(20, 20), 0);
        DrawPolygon(painter, nullptr, 0);
        painter.end();
        EXPECT_EQ(image, blank) << "empty shapes draw nothing";
    }
    {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setPen(Qt::white);
        DrawShadowedLine(painter, QLine(2, 5, 30, 5));
        painter.end();
        EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
        // The line keeps the pen colour, and its shadow below it is the dark grey 46, 46, 46.
        EXPECT_EQ(image.pixelColor(10, 6), QColor(46, 46, 46)) << "the shadow lies one pixel lower";
    }
    {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setPen(Qt::red);
        painter.setBrush(Qt::blue);
        const QPoint square[] = {{5, 5}, {25, 5}, {25, 25}, {5, 25}};
        DrawPolygon(painter, square, 4);
        painter.end();
        EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::red)) << "top edge";
        EXPECT_EQ(image.pixelColor(25, 15), QColor(Qt::red)) << "right edge stays the outline";
        EXPECT_EQ(image.pixelColor(15, 25), QColor(Qt::red)) << "bottom edge stays the outline";
        EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::blue));
        // Outside the square and beyond its shadow, the canvas stays white.
        EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
    }
    {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setPen(Qt::yellow);
        DrawShadowedEllipse(painter, QPoint(20, 20), 8);
        DrawShadowedCross(painter, QPointF(20.4, 20.4), 6.0f);
        DrawShadowedText(painter, 2, 38, QStringLiteral("A"));
        DrawShadowedArc(painter, QPoint(20, 20), 12, 0, 90);
        painter.end();
        EXPECT_NE(image, blank);
        EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::yellow)) << "the cross sits on the rounded centre";
    }
}

/*
 * Tests HDRStyleSelectWindow. It takes a colour and a border flag through SetData, and on showing
 * it finds the field point and the bright or dark variant for that colour. It keeps the colour
 * picked on its 350 by 150 field as NewColor, with a swatch that shows it. Only the confirm button
 * copies NewColor and the border flag into Color and Border; discarding or closing keeps the
 * values given to SetData. The field's colours come from MP_UI_paintStyleColorSelect, which
 * FieldColourAt calls directly to get the colour at a relative point.
 */
#include "gui/base/hdricontheme.h"
#include "gui/base/hdrstyleselectwindow.h"

#include "engine/imaging/diagrams.h"
#include "tests/gui/base/fakemainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

QRgb SwatchColour(const HDRStyleSelectWindow &dialog)
{
    // Reads the pixel in the middle of the 150 by 150 swatch.
    return dialog.ColorLabel()->pixmap().toImage().pixel(75, 75);
}

int FieldColourAt(float x, float y, bool bright)
{
    // Paints the whole field into a buffer with the dialog's width and height and a row stride of
    // 350. The return value is the colour at the relative point (x, y).
    std::vector<int> buffer(350 * 150);
    return MP_UI_paintStyleColorSelect(buffer.data(), 350, 150, 350, bright ? 1 : 0, x, y);
}

class StyleSelectTest : public ::testing::Test
{
protected:
    void SetUp() override { HDRIconTheme::Install(); }
};

} // namespace

TEST_F(StyleSelectTest, OpeningFindsTheStartPointOfTheColour)
{
    HDRStyleSelectWindow dialog(nullptr);
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowFlags(0xA001103), Qt::WindowFlags(0xA001103));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Interface Stil anpassen"));
    EXPECT_EQ(dialog.windowIcon().name(), QStringLiteral("ProgrammSymbol"));
    EXPECT_EQ(dialog.ColorSelectLabel()->size(), QSize(350, 150));
    EXPECT_EQ(dialog.ColorLabel()->size(), QSize(150, 150));
    EXPECT_EQ(dialog.ConfirmButton()->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(dialog.ConfirmButton()->toolTip(), QStringLiteral("<H3><p>tooltip Übernehmen</p></H3><p></p>"));
    EXPECT_EQ(dialog.DiscardButton()->size(), QSize(106, 34));

    struct
    {
        int color;
        bool border;
        bool bright;
        float x, y;
        int picked;
    } const cases[] = {
        {0x5F5F5F, true, false, 0.0f, 0.85f, 0x655E5E},
        {0xBFBFBF, false, true, 0.3275f, 0.96f, 0xBEC1BE},
    };
    for (const auto &c : cases) {
        dialog.SetData(c.color, c.border);
        dialog.show();
        EXPECT_EQ(dialog.BrightCheckBox()->isChecked(), c.bright);
        EXPECT_EQ(dialog.BorderCheckBox()->isChecked(), c.border);
        EXPECT_FLOAT_EQ(dialog.PosX(), c.x);
        EXPECT_FLOAT_EQ(dialog.PosY(), c.y);
        EXPECT_EQ(dialog.NewColor(), c.picked);
        EXPECT_EQ(SwatchColour(dialog), 0xFF000000u | static_cast<QRgb>(c.picked));
        EXPECT_EQ(dialog.Color(), c.color) << "nothing is confirmed yet";
        // Confirming at once hands back the field colour at the start point.
        dialog.ConfirmButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Color(), c.picked);
        EXPECT_EQ(dialog.Border(), c.border);
    }

    // A channel sum of exactly 383 is still dark.
    dialog.SetData(0x80807F, true);
    dialog.show();
    EXPECT_FALSE(dialog.BrightCheckBox()->isChecked());
    dialog.close();
}

TEST_F(StyleSelectTest, PickingTogglingAndDiscarding)
{
    CFakeMainWindow host;
    HDRStyleSelectWindow dialog(nullptr);
    dialog.SetData(0x5F5F5F, true);
    dialog.show();
    QApplication::processEvents();

    // Edges give 0.001 and 0.999, never 0 or 1.
    QSignalSpy picked(dialog.ColorSelectLabel(), &HDRStyleColorLabel::valueSelected);
    // Sent directly: QTest takes the point (0, 0) for the widget's centre.
    QMouseEvent corner(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(dialog.ColorSelectLabel(), &corner);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_FLOAT_EQ(picked.at(0).at(0).toFloat(), 0.001f);
    EXPECT_FLOAT_EQ(picked.at(0).at(1).toFloat(), 0.001f);
    EXPECT_FLOAT_EQ(dialog.PosX(), 0.001f);
    // A move to a point far outside the widget with the left button held clamps to the upper
    // edges.
    QMouseEvent drag(QEvent::MouseMove, QPointF(600, 400), QPointF(600, 400), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(dialog.ColorSelectLabel(), &drag);
    ASSERT_EQ(picked.count(), 2) << "dragging moves the pick";
    EXPECT_FLOAT_EQ(picked.at(1).at(0).toFloat(), 0.999f);
    EXPECT_FLOAT_EQ(picked.at(1).at(1).toFloat(), 0.999f);

    // Picks a point directly. Toggling bright then recomputes the other variant at the same point,
    // and the swatch follows.
    dialog.styleColorSelected(0.5f, 0.25f);
    EXPECT_EQ(dialog.NewColor(), FieldColourAt(0.5f, 0.25f, false));
    dialog.BrightCheckBox()->click();
    EXPECT_EQ(dialog.NewColor(), FieldColourAt(0.5f, 0.25f, true)) << "the other variant at the same point";
    EXPECT_EQ(SwatchColour(dialog), 0xFF000000u | static_cast<QRgb>(dialog.NewColor()));

    const int before = dialog.NewColor();
    QTest::mouseClick(dialog.ColorLabel(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(dialog.NewColor(), before) << "the swatch takes no clicks";

    // A border toggle made before discarding is dropped together with the pick.
    dialog.BorderCheckBox()->click();
    dialog.DiscardButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Color(), 0x5F5F5F);
    EXPECT_TRUE(dialog.Border());
    EXPECT_EQ(host.m_iSetShowInfoCalls, 0) << "the dialog has no help area to hand back";

    // The window's close button discards too.
    dialog.SetData(0x5F5F5F, true);
    dialog.show();
    dialog.styleColorSelected(0.9f, 0.1f);
    dialog.close();
    EXPECT_EQ(dialog.Color(), 0x5F5F5F);
}

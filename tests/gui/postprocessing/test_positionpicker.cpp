// The position picker: values against spin boxes and box coordinates, the
// minimum-distance rules, curve presets, the colour disc, geometry sets and
// the pipette.

#include "gui/postprocessing/hdrpositionpicker.h"

#include "engine/MP_calc.h"
#include "engine/imaging/positionbox.h"
#include "gui/base/globalstate.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrpreviewlabel.h"
#include "model/exposureseries.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Picker = HDRPositionPicker;

std::unique_ptr<Picker> makePicker(Picker::EMode mode)
{
    return std::make_unique<Picker>(mode, "Zentrum", nullptr);
}

float value(const Picker &p, int i)
{
    return p.Values()[i];
}

// A user drag of point-grabbing modes: hover over (fx, fy), drag to (tx, ty)
// and release there. The box's y runs downwards, also for curves.
void drag(Picker &p, float fx, float fy, float tx, float ty)
{
    p.mouseMove(fx, fy);
    p.mouseDrag(tx, ty);
    p.mouseRelease(tx, ty);
}

} // namespace

// Each mode shows its own controls above a 262-pixel box.
TEST(PositionPicker, ModesChooseTheirControls)
{
    struct Case
    {
        Picker::EMode mode;
        bool stackShown;
        int page;
    };
    const Case cases[] = {{Picker::ePosition, true, 0}, {Picker::eLine, false, 0}, {Picker::eThreePoints, false, 0},
                          {Picker::eSpline, true, 1},   {Picker::eColor, true, 0}, {Picker::eGeometry, true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto p = makePicker(c.mode);
        EXPECT_EQ(p->Mode(), c.mode);
        EXPECT_EQ(p->ControlStack()->isVisibleTo(p.get()), c.stackShown);
        EXPECT_EQ(p->ControlStack()->currentIndex(), c.page);
        EXPECT_EQ(p->Box()->size(), QSize(262, 262));
        EXPECT_EQ(p->PipetteButton()->isVisibleTo(p.get()), c.mode == Picker::eColor);
        EXPECT_EQ(p->SpinBox(0)->maximum(), 255); // before the picture is known
    }
    auto position = makePicker(Picker::ePosition);
    EXPECT_EQ(position->CoordinateLabel(0)->text(), " X:");
    EXPECT_EQ(position->CoordinateLabel(1)->text(), " Y:");
    EXPECT_FALSE(position->SpinBox(2)->isVisibleTo(position.get()));

    // The colour row (pipette, label, three boxes) is wider than the other
    // modes' rows: every box is shown whole, the blue one too.
    auto colour = makePicker(Picker::eColor);
    colour->show();
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        const QRect box(colour->SpinBox(i)->mapTo(colour.get(), QPoint(0, 0)), colour->SpinBox(i)->size());
        const QRect stack(colour->ControlStack()->mapTo(colour.get(), QPoint(0, 0)), colour->ControlStack()->size());
        EXPECT_TRUE(stack.contains(box)) << "box " << i;
    }
}

// Positions go to the spin boxes times maximum + 1 and come back divided by
// the maximum; the picture sets the ranges and the box height.
TEST(PositionPicker, PositionAndSpinBoxesBothWays)
{
    auto p = makePicker(Picker::ePosition);
    QSignalSpy updated(p.get(), &Picker::valueUpdated);
    p->SetPos(0.5f, 0.25f, 0);
    EXPECT_EQ(p->SpinBox(0)->value(), 128);
    EXPECT_EQ(p->SpinBox(1)->value(), 64);
    p->SetPos(1.0f, 0.0f, 0);
    EXPECT_EQ(p->SpinBox(0)->value(), 255); // 256 asked, the box keeps its maximum
    EXPECT_EQ(updated.count(), 0);          // programmatic setters are quiet

    p->SpinBox(0)->setValue(51);
    EXPECT_FLOAT_EQ(value(*p, 0), 0.2f);
    EXPECT_EQ(value(*p, 1), 0.0f);
    EXPECT_EQ(updated.count(), 1);
    p->SpinBox(1)->setValue(255);
    EXPECT_EQ(value(*p, 1), 1.0f);
    EXPECT_EQ(updated.count(), 2);

    struct Case
    {
        int width, height, boxHeight;
    };
    // 4:3 and 3:4 in their proportions; anything flatter or taller is held.
    const Case cases[] = {{400, 300, 196}, {300, 400, 349}, {1000, 100, 196}, {100, 1000, 349}, {500, 500, 262}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CExposureSeries series;
        series.m_iWidth = c.width;
        series.m_iHeight = c.height;
        p->UpdateExposureSeries();
        EXPECT_EQ(p->Box()->height(), c.boxHeight);
        EXPECT_EQ(p->Box()->width(), 262);
        EXPECT_EQ(p->SpinBox(0)->maximum(), c.width);
        EXPECT_EQ(p->SpinBox(1)->maximum(), c.height);
    }
    EXPECT_EQ(updated.count(), 2); // new ranges are no edits
    p->SetPos(1.0f, 0.5f, 0);
    EXPECT_EQ(p->SpinBox(0)->value(), 500);
    // Without a series nothing changes.
    p->UpdateExposureSeries();
    EXPECT_EQ(p->SpinBox(0)->maximum(), 500);
}

// Presses place a position at once; drags move only a grabbed point, and a
// release after a grab reports once.
TEST(PositionPicker, MouseGrabsWithinSixPixels)
{
    auto p = makePicker(Picker::ePosition);
    QSignalSpy updated(p.get(), &Picker::valueUpdated);
    p->mousePress(0.25f, 0.75f);
    EXPECT_EQ(value(*p, 0), 0.25f);
    EXPECT_EQ(value(*p, 1), 0.75f);
    EXPECT_EQ(p->ActivePoint(), 0);
    p->mouseDrag(0.3f, 0.7f);
    p->mouseRelease(0.3f, 0.7f);
    EXPECT_EQ(value(*p, 0), 0.3f);
    EXPECT_EQ(updated.count(), 1);

    auto line = makePicker(Picker::eLine);
    line->SetPos(0.2f, 0.2f, 0);
    line->SetPos(0.8f, 0.8f, 1);
    QSignalSpy lineUpdated(line.get(), &Picker::valueUpdated);
    line->mousePress(0.5f, 0.5f); // a press moves nothing outside position and colour
    EXPECT_EQ(value(*line, 0), 0.2f);
    line->mouseMove(0.2f + 7.0f / 262.0f, 0.2f); // just outside the grab square
    EXPECT_EQ(line->ActivePoint(), -1);
    line->mouseDrag(0.4f, 0.4f);
    line->mouseRelease(0.4f, 0.4f);
    EXPECT_EQ(value(*line, 0), 0.2f);
    EXPECT_EQ(lineUpdated.count(), 0);
    drag(*line, 0.8f + 5.0f / 262.0f, 0.8f, 0.6f, 0.7f);
    EXPECT_EQ(value(*line, 2), 0.6f);
    EXPECT_EQ(value(*line, 3), 0.7f);
    EXPECT_EQ(lineUpdated.count(), 1);
}

// Lines and triangles refuse a point at 0.05 or less from another; curve
// points keep 0.05 from their neighbours in x only, with the ends at 0 and 1.
TEST(PositionPicker, MinimumDistanceRules)
{
    struct Case
    {
        const char *what;
        Picker::EMode mode;
        int point;
        float tx, ty;   // where the point is dragged (box coordinates)
        float ex, ey;   // where it ends (stored values)
    };
    const Case cases[] = {
        {"line: 0.05 away is refused", Picker::eLine, 1, 0.2f, 0.25f, 0.8f, 0.8f},
        {"line: 0.06 away moves", Picker::eLine, 1, 0.2f, 0.26f, 0.2f, 0.26f},
        {"triangle: near the third point", Picker::eThreePoints, 0, 0.52f, 0.21f, 0.2f, 0.2f},
        {"triangle: free place", Picker::eThreePoints, 0, 0.3f, 0.6f, 0.3f, 0.6f},
        {"curve: past the right neighbour keeps x, takes y", Picker::eSpline, 2, 0.7f, 0.1f, 0.4f, 0.9f},
        {"curve: within 0.05 of the left neighbour", Picker::eSpline, 2, 0.24f, 0.5f, 0.4f, 0.5f},
        {"curve: between its neighbours", Picker::eSpline, 2, 0.45f, 0.5f, 0.45f, 0.5f},
        {"curve: the first point stays at 0", Picker::eSpline, 0, 0.1f, 0.3f, 0.0f, 0.7f},
        {"curve: the last point stays at 1", Picker::eSpline, 5, 0.9f, 0.3f, 1.0f, 0.7f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto p = makePicker(c.mode);
        if (c.mode == Picker::eSpline) {
            p->SetSplineMode(Picker::eSplGradation, 1); // (0, 0) (0.2, 0.2) .. (1, 1)
        } else {
            p->SetPos(0.2f, 0.2f, 0);
            p->SetPos(c.mode == Picker::eLine ? 0.8f : 0.5f, c.mode == Picker::eLine ? 0.8f : 0.2f, 1);
            p->SetPos(0.5f, 0.5f, 2);
        }
        const float px = value(*p, 2 * c.point);
        const float py = value(*p, 2 * c.point + 1);
        drag(*p, px, c.mode == Picker::eSpline ? 1.0f - py : py, c.tx, c.ty);
        EXPECT_FLOAT_EQ(value(*p, 2 * c.point), c.ex);
        EXPECT_FLOAT_EQ(value(*p, 2 * c.point + 1), c.ey);
    }
}

// A press outside the colour disc lands on its rim, on the ray from the
// centre, and the drag goes on from there.
TEST(PositionPicker, ColourPointStaysInTheDisc)
{
    auto p = makePicker(Picker::eColor);
    QSignalSpy updated(p.get(), &Picker::valueUpdated);
    p->mousePress(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(value(*p, 0), 1.0f);
    EXPECT_FLOAT_EQ(value(*p, 1), 0.5f);
    p->mousePress(1.0f, 1.0f);
    const float rim = 0.5f + 0.5f / std::sqrt(2.0f);
    EXPECT_NEAR(value(*p, 0), rim, 1e-6);
    EXPECT_NEAR(value(*p, 1), rim, 1e-6);
    EXPECT_EQ(p->ActivePoint(), 0);
    p->mouseDrag(0.5f, 0.25f);
    p->mouseRelease(0.5f, 0.25f);
    EXPECT_EQ(updated.count(), 1);
    float r = 0, g = 0, b = 0;
    MP_UI_PostoRGB(&r, &g, &b, 0.5f, 0.25f);
    EXPECT_EQ(value(*p, 2), static_cast<float>(static_cast<int>(255 * r)) / 255.0f);
    EXPECT_EQ(p->SpinBox(0)->value(), static_cast<int>(255 * r));
    EXPECT_EQ(p->SpinBox(1)->value(), static_cast<int>(255 * g));
    EXPECT_EQ(p->SpinBox(2)->value(), static_cast<int>(255 * b));
}

// A colour becomes its nearest disc point; the point shows nearly that
// colour; the stored colour is the one given, in 1/255 steps.
TEST(PositionPicker, ColourRoundTripThroughTheDisc)
{
    auto p = makePicker(Picker::eColor);
    const float points[][2] = {{0.5f, 0.1f}, {0.8f, 0.5f}, {0.3f, 0.7f}, {0.62f, 0.41f}, {0.5f, 0.5f}};
    for (const auto &pt : points) {
        SCOPED_TRACE(testing::Message() << pt[0] << ", " << pt[1]);
        float r = 0, g = 0, b = 0;
        MP_UI_PostoRGB(&r, &g, &b, pt[0], pt[1]);
        const int ir = static_cast<int>(255 * r), ig = static_cast<int>(255 * g), ib = static_cast<int>(255 * b);
        p->SetColor(ir, ig, ib);
        EXPECT_EQ(value(*p, 2), ir / 255.0f);
        EXPECT_EQ(value(*p, 3), ig / 255.0f);
        EXPECT_EQ(value(*p, 4), ib / 255.0f);
        EXPECT_EQ(p->SpinBox(0)->value(), ir);
        float fx = 0, fy = 0;
        MP_UI_RGBtoPos(&fx, &fy, ir / 255.0f, ig / 255.0f, ib / 255.0f);
        EXPECT_EQ(value(*p, 0), fx);
        EXPECT_EQ(value(*p, 1), fy);
        EXPECT_NEAR(fx, pt[0], 3.0f / 256.0f);
        EXPECT_NEAR(fy, pt[1], 3.0f / 256.0f);
        float br = 0, bg = 0, bb = 0;
        MP_UI_PostoRGB(&br, &bg, &bb, fx, fy);
        EXPECT_NEAR(br, r, 0.03f);
        EXPECT_NEAR(bg, g, 0.03f);
        EXPECT_NEAR(bb, b, 0.03f);
    }
    // Black is the first point scanned outside the disc.
    p->SetColor(0, 0, 0);
    EXPECT_EQ(value(*p, 0), 0.0f);
    EXPECT_EQ(value(*p, 1), 0.0f);
    // Components beyond 0..255 are kept to it; float colours truncate.
    p->SetColor(300, -4, 128);
    EXPECT_EQ(value(*p, 2), 1.0f);
    EXPECT_EQ(value(*p, 3), 0.0f);
    p->SetColor(0.5f, 0.999f, 1.0f);
    EXPECT_EQ(p->SpinBox(0)->value(), 127);
    EXPECT_EQ(p->SpinBox(1)->value(), 254);

    // A typed component is an edit; the reset colour is the disc's own at
    // the default point.
    QSignalSpy updated(p.get(), &Picker::valueUpdated);
    p->SpinBox(2)->setValue(7);
    EXPECT_EQ(value(*p, 4), 7.0f / 255.0f);
    EXPECT_EQ(updated.count(), 1);
    p->SetDefaultValue(1.0f, 0.0f, 0.0f);
    p->ResetToDefaultValues();
    float dx = 0, dy = 0;
    MP_UI_RGBtoPos(&dx, &dy, 1.0f, 0.0f, 0.0f);
    float r = 0, g = 0, b = 0;
    MP_UI_PostoRGB(&r, &g, &b, dx, dy);
    EXPECT_EQ(value(*p, 0), dx);
    EXPECT_EQ(value(*p, 2), static_cast<int>(255 * r) / 255.0f);
    EXPECT_EQ(value(*p, 3), static_cast<int>(255 * g) / 255.0f);
    EXPECT_EQ(updated.count(), 1);
}

// Presets load through the combo box and become the defaults; entry 0 does
// nothing; a curve near two presets shows the lower one; dragging makes the
// curve the user's own.
TEST(PositionPicker, CurvePresets)
{
    auto p = makePicker(Picker::eSpline);
    QSignalSpy updated(p.get(), &Picker::valueUpdated);
    p->SetSplineMode(Picker::eSplGradation, 3);
    EXPECT_EQ(p->GradationComboBox()->currentIndex(), 3);
    const float under[12] = {0, 0, 0.2f, 0.08f, 0.4f, 0.2f, 0.6f, 0.39f, 0.8f, 0.7f, 1, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(value(*p, i), under[i]) << i;
    for (int i = 12; i < 256; ++i)
        ASSERT_EQ(value(*p, i), 0.0f) << i;
    float defaults[256];
    p->GetDefaultValues(defaults);
    EXPECT_EQ(defaults[3], 0.08f);
    EXPECT_EQ(updated.count(), 1);

    // The effect box: "protect light&shadow"; the gradation box is put away.
    auto effect = makePicker(Picker::eSpline);
    effect->SetSplineMode(Picker::eSplEffect, 10);
    EXPECT_EQ(effect->ControlStack()->currentIndex(), 2);
    EXPECT_FALSE(effect->GradationComboBox()->isEnabled());
    EXPECT_EQ(value(*effect, 3), 0.8f);
    EXPECT_EQ(value(*effect, 11), 0.0f);

    p->GradationComboBox()->setCurrentIndex(0);
    EXPECT_EQ(value(*p, 3), 0.08f);
    EXPECT_EQ(updated.count(), 1);
    p->GradationComboBox()->setCurrentIndex(7); // "overexpand"
    EXPECT_EQ(value(*p, 1), 0.2f);
    EXPECT_EQ(updated.count(), 2);

    // Within 0.05 of "linear" (1) and "bright light" (8).
    const float between[12] = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.625f, 0.8f, 0.84f, 1, 1};
    for (unsigned i = 0; i < 6; ++i)
        p->SetPos(between[2 * i], between[2 * i + 1], i);
    p->RefreshComboBox();
    EXPECT_EQ(p->GradationComboBox()->currentIndex(), 1);
    EXPECT_EQ(updated.count(), 2);
    p->SetPos(0.6f, 0.3f, 3);
    p->RefreshComboBox();
    EXPECT_EQ(p->GradationComboBox()->currentIndex(), 0);

    // A refused drag still makes the curve the user's own once the pointer
    // differs from the point.
    p->GradationComboBox()->setCurrentIndex(1); // loads "linear" again
    {
        const QSignalBlocker quiet(p->EffectComboBox());
        p->EffectComboBox()->setCurrentIndex(4);
    }
    drag(*p, 0.4f, 0.6f, 0.9f, 0.6f);
    EXPECT_EQ(value(*p, 4), 0.4f);
    EXPECT_EQ(p->GradationComboBox()->currentIndex(), 0);
    EXPECT_EQ(p->EffectComboBox()->currentIndex(), 0);
}

// Geometry sets go in and out as four points each; sets from 32 and points
// from 128 are ignored, and nothing is clamped.
TEST(PositionPicker, GeometrySetsAndIndexLimits)
{
    auto p = makePicker(Picker::eGeometry);
    p->SetGeometry(2.0f, 0.25f, 0.3f, 0.5f, 0.6f, 1.0f, 1.3f, -0.2f, 31);
    p->SetGeometry(1.0f, 1, 1, 1, 1, 1, 1, 1, 32);
    float g[8] = {};
    p->GetGeometry(&g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], 31);
    const float expected[8] = {2.0f, 0.25f, 0.3f, 0.5f, 0.6f, 1.0f, 1.3f, -0.2f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(g[i], expected[i]);
        EXPECT_EQ(value(*p, 248 + i), expected[i]);
    }
    float untouched = 42.0f;
    p->GetGeometry(&untouched, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 32);
    EXPECT_EQ(untouched, 42.0f);
    p->GetGeometry(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &untouched, nullptr, 31);
    EXPECT_EQ(untouched, 1.3f);
    for (unsigned i : {128u, 200u, 0xFFFFFFFFu}) {
        p->SetPos(5.0f, 5.0f, i);
        p->SetDefaultValue(5.0f, 5.0f, i);
    }
    for (int i = 0; i < 248; ++i)
        ASSERT_EQ(value(*p, i), 0.0f);
    p->ResetToDefaultValues();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(value(*p, i), 0.0f);
}

// Positions that are not numbers, and points placed on each other, draw
// and show without trouble.
TEST(PositionPicker, OddValuesDrawSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Picker::EMode mode : {Picker::ePosition, Picker::eLine, Picker::eSpline, Picker::eColor}) {
        SCOPED_TRACE(mode);
        auto p = makePicker(mode);
        p->SetPos(nan, nan, 0);
        p->SetPos(nan, 1e30f, 1);
        p->UpdateDisplay();
        EXPECT_FALSE(p->Box()->pixmap().isNull());
        EXPECT_EQ(p->SpinBox(0)->value(), 0);
        p->mouseMove(0.5f, 0.5f);
        p->mouseDrag(nan, nan);
    }
    auto line = makePicker(Picker::eLine);
    line->SetPos(0.5f, 0.5f, 0);
    line->SetPos(0.5f, 0.5f, 1);
    line->UpdateDisplay();
    const QImage box = line->Box()->pixmap().toImage();
    EXPECT_EQ(box.size(), QSize(262, 262));
    // Both marks at the centre, no line through them.
    EXPECT_EQ(box.pixel(131, 131), 0xFFFFFFFFu);
    EXPECT_EQ(box.pixel(131, 40) & 0xFFFFFFu, 0x2E2E2Eu);
}

namespace {

// The central preview's picture label with a 40 x 20 picture shown at twice
// its size, and a plain widget beside it.
class Pipette : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pArea = std::make_unique<_QScrollArea>();
        m_pLabel = new _QPreviewLabel(m_pArea.get());
        QImage picture(40, 20, QImage::Format_ARGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                picture.setPixel(x, y, qRgb(x * 6, y * 12, 77));
        m_pLabel->setPixmap(QPixmap::fromImage(picture));
        m_pLabel->setFixedSize(80, 40);
        g_pPreviewImage = m_pLabel;
        m_pPicker = makePicker(Picker::eColor);
    }
    void TearDown() override
    {
        m_pPicker.reset();
        CGlobalState::DeleteInstance();
        g_pPreviewImage = nullptr;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    void startPipette()
    {
        m_pPicker->PipetteButton()->setChecked(true);
        m_pPicker->pipetteButtonClicked();
    }
    static void send(QObject *target, QEvent::Type type, Qt::MouseButton button, QPointF at)
    {
        QMouseEvent event(type, at, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    bool pipetteOn() const
    {
        return CGlobalState::Instance() && m_pPicker->PipetteButton()->isChecked() && QApplication::overrideCursor();
    }

    std::unique_ptr<_QScrollArea> m_pArea;
    _QPreviewLabel *m_pLabel = nullptr;
    std::unique_ptr<Picker> m_pPicker;
};

// A widget that counts the mouse presses and keys that reach it.
class Target : public QWidget
{
public:
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

} // namespace

// Each left press on the preview picks the pixel under it (label scaled to
// the pixmap) until another routed event ends the pipette, which then
// reaches its target.
TEST_F(Pipette, PicksUntilAnotherEventEndsIt)
{
    QSignalSpy updated(m_pPicker.get(), &Picker::valueUpdated);
    startPipette();
    ASSERT_TRUE(pipetteOn());
    send(m_pLabel, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(20, 10)); // pixel (10, 5)
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(m_pPicker->SpinBox(0)->value(), 60);
    EXPECT_EQ(m_pPicker->SpinBox(1)->value(), 60);
    EXPECT_EQ(m_pPicker->SpinBox(2)->value(), 77);
    EXPECT_EQ(value(*m_pPicker, 2), 60.0f / 255.0f);
    send(m_pLabel, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(20, 10));
    EXPECT_TRUE(pipetteOn()); // the release of a pick is swallowed
    send(m_pLabel, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(79, 39)); // pixel (39, 19)
    EXPECT_EQ(updated.count(), 2);
    EXPECT_EQ(m_pPicker->SpinBox(0)->value(), 234);
    EXPECT_EQ(m_pPicker->SpinBox(1)->value(), 228);
    send(m_pLabel, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(79, 39));

    Target target;
    send(&target, QEvent::MouseButtonPress, Qt::RightButton, QPointF(1, 1));
    EXPECT_EQ(target.presses, 1);
    EXPECT_FALSE(m_pPicker->PipetteButton()->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    send(m_pLabel, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(2, 2));
    EXPECT_EQ(updated.count(), 2);
}

TEST_F(Pipette, KeyOrDoubleClickEndsItWithoutAColour)
{
    QSignalSpy updated(m_pPicker.get(), &Picker::valueUpdated);
    Target target;
    startPipette();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &key);
    EXPECT_EQ(target.keys, 1);
    EXPECT_FALSE(pipetteOn());

    startPipette();
    ASSERT_TRUE(pipetteOn());
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &twice);
    EXPECT_FALSE(pipetteOn());
    EXPECT_EQ(updated.count(), 0);

    // A picker that goes while its pipette is on leaves no router behind.
    startPipette();
    m_pPicker.reset();
    EXPECT_EQ(CGlobalState::Instance(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QCoreApplication::sendEvent(&target, &key);
    EXPECT_EQ(target.keys, 2);
}

// The box shows the current picture's preview behind positions, lines and
// curves, and the plain background without a picture.
TEST(PositionPicker, BoxShowsThePictureBehindPoints)
{
    auto position = makePicker(Picker::ePosition);
    position->SetPos(0.25f, 0.25f, 0);
    position->UpdateDisplay();
    EXPECT_EQ(position->Box()->pixmap().toImage().pixel(200, 200), 0xFF2E2E2Eu);

    CExposureSeries series;
    series.m_iWidth = 40;
    series.m_iHeight = 40;
    series.m_iPreviewWidth = 20;
    series.m_iPreviewHeight = 20;
    ASSERT_TRUE(series.CreateBuffer());
    for (int i = 0; i < 20 * 20; ++i) {
        series.m_pusPreviewBuffer[3 * i] = 0xC000;
        series.m_pusPreviewBuffer[3 * i + 1] = 0x4000;
        series.m_pusPreviewBuffer[3 * i + 2] = 0x2000;
    }
    position->UpdateDisplay();
    EXPECT_EQ(position->Box()->pixmap().toImage().pixel(200, 200), 0xFFC04020u);

    auto colour = makePicker(Picker::eColor);
    colour->SetColor(0, 0, 255);
    colour->UpdateDisplay();
    const QImage disc = colour->Box()->pixmap().toImage();
    EXPECT_EQ(disc.pixel(0, 0), 0xFF0000FFu); // the swatch in the corner
    EXPECT_NE(disc.pixel(200, 200), 0xFFC04020u);
}

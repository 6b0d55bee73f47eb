/*
 * Drives HDRSlider through its value scales, step and grating snapping, and its mouse, key,
 * value-box and wheel input, and checks the signals each path emits. A fake clock stands in for
 * time so double presses and key repeats can be timed exactly. The fixture installs FakeClock
 * through HDRSlider::SetClock, and tests move time by adding milliseconds to s_dNow. SSpies
 * records valueUpdated, controlUpdated and controlFinished so a test can count what one action
 * announced. The fixture also saves and restores the global calculation quality, which the radius
 * test changes and which a radius slider reads when it paints.
 */
#include "gui/base/hdrslider.h"

#include "engine/MP_calc.h"
#include "tests/gui/base/fakemainwindow.h"
#include "tests/gui/base/guitestsupport.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Current fake time in milliseconds. FakeClock returns it unchanged, and tests advance it by
// adding to it between inputs.
double s_dNow = 0.0;
double FakeClock()
{
    return s_dNow;
}

// A shown slider with the clock in the test's hand.
class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts from the same clock value, so the gaps between inputs depend only on
        // what the test adds.
        s_dNow = 10000.0;
        HDRSlider::SetClock(&FakeClock);
        m_fQuality = MP_UI_GetCalculationQuality();
    }
    void TearDown() override
    {
        // Unsets the fake clock and puts back the quality saved in SetUp, because
        // MP_UI_SetCalculationQuality changes global state that later tests see.
        HDRSlider::SetClock(nullptr);
        MP_UI_SetCalculationQuality(m_fQuality);
    }

    // Builds a shown slider over the given range with AUTOMATIC_STEP and grating 1. live selects
    // whether drags report while the handle moves.
    static std::unique_ptr<HDRSlider> Make(int minimum, int maximum, bool live = false)
    {
        auto slider = std::make_unique<HDRSlider>(nullptr, QStringLiteral("Radius"), QStringLiteral("klein"),
                                                  QStringLiteral("gross"), QStringLiteral("px"), minimum, maximum,
                                                  HDRSlider::AUTOMATIC_STEP, 1u, live, QString(), false);
        // The size and the processed show events give the inner slider real geometry, which
        // SliderHandleCentre and the groove-click arithmetic depend on.
        slider->resize(320, 40);
        slider->show();
        QApplication::processEvents();
        return slider;
    }

    // Holds one spy per slider signal. Create it after any setup input so that only the action
    // under test is counted.
    struct SSpies
    {
        explicit SSpies(HDRSlider *s)
            : value(s, &HDRSlider::valueUpdated), updated(s, &HDRSlider::controlUpdated),
              finished(s, &HDRSlider::controlFinished)
        {
        }
        // Sum of all three spies, used to prove that an action emitted nothing at all.
        int total() const { return value.count() + updated.count() + finished.count(); }
        QSignalSpy value;
        QSignalSpy updated;
        QSignalSpy finished;
    };

    float m_fQuality = 0.5f;
};

} // namespace

// Each row gives a range and the step the constructor should pick for it; for example, 0..40 gives
// 2 and 0..360 gives 25. The inner slider mirrors the step and has page step 0 in every row, so
// groove clicks do not page.
TEST_F(SliderTest, AutomaticStepFollowsTheRange)
{
    struct
    {
        int minimum, maximum, step;
    } const cases[] = {
        {0, 5, 1}, {0, 20, 1}, {0, 40, 2}, {0, 100, 5}, {0, 200, 10}, {0, 360, 25}, {0, 15000, 1000}, {1, 500, 25},
        {0, 150, 5}, {0, 160, 10}, {0, 740, 50}, {0, 1500, 100}, {0, 3500, 250}, {0, 7500, 500},
    };
    for (const auto &c : cases) {
        HDRSlider slider(nullptr, QStringLiteral("a"), QStringLiteral("b"), c.minimum, c.maximum);
        EXPECT_EQ(slider.singleStep(), c.step) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(slider.InnerSlider()->singleStep(), c.step);
        EXPECT_EQ(slider.InnerSlider()->pageStep(), 0);
    }
    // Step 7 and grating 0 are passed explicitly through the long constructor.
    HDRSlider given(nullptr, QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("u"), 0,
                    100, 7, 0u, false, QString(), true);
    EXPECT_EQ(given.singleStep(), 7) << "a step other than 5 is taken as given";
    EXPECT_EQ(given.GratingStep(), 1u) << "grating 0 becomes 1";
}

TEST_F(SliderTest, ValueScalesAndSnapping)
{
    auto s = Make(0, 100);
    // SetValueF scales by range + 1 and then bounds the result. For example, 1.0 * 101 = 101 is
    // cut to 100, and 0.5 * 101 = 50.5 gives 50. Out-of-range or NaN input ends at a bound.
    s->SetValueF(1.0f);
    EXPECT_EQ(s->GetValueInt(), 100) << "101 is bounded";
    s->SetValueF(0.5f);
    EXPECT_EQ(s->GetValueInt(), 50);
    s->SetValueF(1.5f);
    EXPECT_EQ(s->GetValueInt(), 100);
    s->SetValueF(-0.2f);
    EXPECT_EQ(s->GetValueInt(), 0);
    s->SetValueF(NAN);
    EXPECT_EQ(s->GetValueInt(), 0);
    // SetValueFloat scales by the range and rounds: 0.004 * 100 = 0.4 gives 0, and 0.006 * 100 =
    // 0.6 gives 1. The value box and the inner slider follow the new value.
    s->SetValueFloat(0.004f);
    EXPECT_EQ(s->GetValueInt(), 0);
    s->SetValueFloat(0.006f);
    EXPECT_EQ(s->GetValueInt(), 1) << "the float scale rounds";
    EXPECT_EQ(s->ValueBox()->value(), 1);
    EXPECT_EQ(s->InnerSlider()->value(), 1);

    // Keep: SetValueF scales by range + 1, SetCenterValueF by the range.
    auto nine = Make(0, 9);
    // For 0..9, SetValueF gives 0.5 * 10 = 5, while the centre gets 0.5 * 9 = 4.5, truncated to 4.
    nine->SetValueF(0.5f);
    EXPECT_EQ(nine->GetValueInt(), 5);
    nine->SetCenterValueF(0.5f);
    EXPECT_EQ(nine->GetCenterValueInt(), 4);
    auto wide = Make(1, 500);
    // For 1..500, 1 + 0.5 * 499 = 250.5 truncates to 250, and a centre above the maximum is
    // clamped to 500. The float setter rounds 250.5 up to 251, which reads back as (251 - 1) /
    // 499.
    wide->SetCenterValueF(0.5f);
    EXPECT_EQ(wide->GetCenterValueInt(), 250);
    wide->SetCenterValueInt(9000);
    EXPECT_EQ(wide->GetCenterValueInt(), 500);
    wide->SetCenterValueFloat(0.5f);
    EXPECT_EQ(wide->GetCenterValueInt(), 251);
    EXPECT_FLOAT_EQ(wide->GetCenterValueFloat(), 250.0f / 499.0f);

    // Reading and writing back the truncated scale keeps every slider value.
    auto big = Make(0, 4096);
    // v / 4097 multiplied back by 4097 must not truncate below v anywhere in the range, so all
    // 4097 values are checked.
    for (int v = 0; v <= 4096; ++v) {
        big->SetValueInt(v);
        big->SetValueF(big->GetValueF());
        ASSERT_EQ(big->GetValueInt(), v);
    }

    // A range of zero width; each relative getter gives 0 instead of dividing by the empty range.
    HDRSlider empty(nullptr, QStringLiteral("a"), QStringLiteral("b"), 5, 5);
    EXPECT_EQ(empty.GetValueFloat(), 0.0f);
    EXPECT_EQ(empty.GetValueF(), 0.0f);
    EXPECT_EQ(empty.GetCenterValueFloat(), 0.0f);

    HDRSlider five(nullptr, QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("u"), 0, 100,
                   5, 5u, false, QString(), false);
    // Grating 5 snaps to the nearest multiple, so 2 goes down to 0 and 3 goes up to 5. With
    // grating 90, 45 lies halfway and goes up to 90.
    five.SetValueInt(2);
    EXPECT_EQ(five.GetValueInt(), 0);
    five.SetValueInt(3);
    EXPECT_EQ(five.GetValueInt(), 5);
    HDRSlider ninety(nullptr, QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("u"), 0,
                     360, 5, 90u, false, QString(), false);
    ninety.SetValueInt(45);
    EXPECT_EQ(ninety.GetValueInt(), 90);
}

TEST_F(SliderTest, SettingInCodeIsSilent)
{
    auto s = Make(0, 100);
    SSpies spies(s.get());
    // Programmatic setters, including the centre setters, the reset value and enabling, must leave
    // all three signals silent.
    s->SetValueInt(30);
    s->SetValueF(0.7f);
    s->SetValueFloat(0.2f);
    s->SetCenterValueInt(10);
    s->SetCenterValueF(0.9f);
    s->SetToCenterValue();
    s->SetResetToValueF(0.1f);
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_EQ(spies.total(), 0);
}

// Two presses on the handle within 200 ms return to the centre, announced on
// release; 250 ms apart they do not.
TEST_F(SliderTest, DoublePressResetsToCentre)
{
    for (double gap : {150.0, 250.0}) {
        // The first press and release only record a press time. The spies start after them, so
        // only the second press is judged.
        auto s = Make(0, 100);
        s->SetCenterValueInt(20);
        s->SetValueInt(70);
        _QSlider *inner = s->InnerSlider();
        QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, SliderHandleCentre(*inner));
        QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, SliderHandleCentre(*inner));
        SSpies spies(s.get());
        // A gap of 150 ms lies inside the 200 ms window and resets to the centre 20; a gap of 250
        // ms lies outside it and leaves 70.
        s_dNow += gap;
        QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, SliderHandleCentre(*inner));
        const bool reset = gap < 200.0;
        EXPECT_EQ(s->GetValueInt(), reset ? 20 : 70) << gap;
        EXPECT_EQ(spies.value.count(), 0) << "nothing before the release";
        QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, SliderHandleCentre(*inner));
        EXPECT_EQ(s->GetValueInt(), reset ? 20 : 70);
        EXPECT_EQ(spies.value.count(), reset ? 1 : 0) << gap;
        EXPECT_EQ(spies.finished.count(), 1);
        // Moves the clock well past the window before the next round.
        s_dNow += 1000.0;
    }
}

TEST_F(SliderTest, DragReportsOnReleaseOrLive)
{
    for (bool live : {false, true}) {
        // Without live, the drag is announced only on release. With live, the first move already
        // emits valueUpdated and controlUpdated once, and the release adds no second valueUpdated
        // for the same value.
        auto s = Make(0, 100, live);
        s->SetValueInt(50);
        _QSlider *inner = s->InnerSlider();
        SSpies spies(s.get());
        const QPoint start = SliderHandleCentre(*inner);
        QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, start);
        // Drags 60 px to the right of the handle centre.
        QTest::mouseMove(inner, start + QPoint(60, 0));
        EXPECT_GT(inner->value(), 50);
        EXPECT_EQ(spies.value.count(), live ? 1 : 0);
        EXPECT_EQ(spies.updated.count(), live ? 1 : 0);
        EXPECT_EQ(spies.finished.count(), 0);
        EXPECT_EQ(s->ValueBox()->value(), inner->value()) << "the value box follows the drag";
        QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
        EXPECT_EQ(spies.value.count(), 1) << "the release announces a value not yet announced";
        EXPECT_EQ(spies.finished.count(), 1);
        EXPECT_EQ(s->GetValueInt(), inner->value());
    }
}

TEST_F(SliderTest, GrooveClickJumpsOnRelease)
{
    auto s = Make(0, 100);
    s->SetValueInt(10);
    _QSlider *inner = s->InnerSlider();
    SSpies spies(s.get());
    // A press in the middle of the groove, away from the handle at 10.
    const QPoint middle(inner->width() / 2, inner->height() / 2);
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(inner->value(), 10) << "page step 0: the press moves nothing";
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, middle);
    // The expected jump maps the click position over the inner width onto 102 slots starting at
    // -1. For example, a 200 px wide slider clicked at x = 100 gives -1 + 102 * 0.5 = 50.
    const int expected = static_cast<int>(-1.0f + 102.0f * (static_cast<float>(middle.x()) / inner->width()));
    EXPECT_EQ(s->GetValueInt(), expected);
    EXPECT_EQ(spies.value.count(), 1);
    EXPECT_GE(spies.finished.count(), 1);
}

TEST_F(SliderTest, HeldKeyIsThrottledAndStepsAreReported)
{
    auto s = Make(0, 100);
    s->SetValueInt(50);
    _QSlider *inner = s->InnerSlider();
    SSpies spies(s.get());
    // The automatic step for 0..100 is 5. A key less than 100 ms after the last accepted one is
    // swallowed, so the press at +50 ms is dropped and the one at +100 ms is taken.
    QTest::keyClick(inner, Qt::Key_Right);
    EXPECT_EQ(inner->value(), 55);
    s_dNow += 50.0;
    QTest::keyClick(inner, Qt::Key_Right);
    EXPECT_EQ(inner->value(), 55) << "within 100 ms the key is swallowed";
    s_dNow += 50.0;
    QTest::keyClick(inner, Qt::Key_Right);
    EXPECT_EQ(inner->value(), 60);
    EXPECT_EQ(spies.value.count(), 2);
    EXPECT_EQ(s->GetValueInt(), 60);

    SSpies steps(s.get());
    // A triggered single-step action moves by the step and announces both the value and the end of
    // the change. A disabled slider ignores it.
    s->TriggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(s->GetValueInt(), 55);
    EXPECT_EQ(steps.value.count(), 1);
    EXPECT_EQ(steps.finished.count(), 1);
    s->SetEnabled(false);
    s->TriggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(s->GetValueInt(), 55) << "a disabled slider takes no step";
}

TEST_F(SliderTest, ValueBoxEditsWheelAndDisabledLook)
{
    auto s = Make(0, 100);
    SSpies spies(s.get());
    // Editing the value box moves both the slider and the inner slider, and emits one value and
    // one finish.
    s->ValueBox()->setValue(42);
    EXPECT_EQ(s->GetValueInt(), 42);
    EXPECT_EQ(s->InnerSlider()->value(), 42);
    EXPECT_EQ(spies.value.count(), 1);
    EXPECT_EQ(spies.finished.count(), 1);

    // An unfocused value box leaves the wheel to the panel around it.
    s->ValueBox()->clearFocus();
    ASSERT_FALSE(s->ValueBox()->hasFocus());
    // One vertical wheel notch (120) at a point inside the box.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(s->ValueBox(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(s->GetValueInt(), 42);

    // Disabling appends a rule that paints the box text in the box's own background colour, so the
    // number disappears. Enabling restores the saved sheet exactly.
    const QString base = s->ValueBox()->styleSheet();
    s->SetEnabled(false);
    const QColor background = s->ValueBox()->palette().color(s->ValueBox()->backgroundRole());
    EXPECT_EQ(s->ValueBox()->styleSheet(),
              base + QString::asprintf(" QSpinBox { color : rgba( %i, %i, %i, %i ); }", background.red(),
                                       background.green(), background.blue(), background.alpha()));
    s->SetEnabled(true);
    EXPECT_EQ(s->ValueBox()->styleSheet(), base);
}

TEST_F(SliderTest, MidAreaFormsAndVisibility)
{
    // The two-caption constructor gives range 0..100, the name UNDEFINED and a hidden mid area.
    HDRSlider plain(nullptr, QStringLiteral("links"), QStringLiteral("rechts"));
    plain.show();
    EXPECT_EQ(plain.minimum(), 0);
    EXPECT_EQ(plain.maximum(), 100);
    EXPECT_FALSE(plain.NameLabel()->isVisible()) << "the caption-only forms hide the mid area";
    EXPECT_FALSE(plain.ValueBox()->isVisible());
    EXPECT_EQ(plain.NameLabel()->text(), QStringLiteral("UNDEFINED"));

    // Passing true to the name constructor shows the value box with unit %. SetValueVisible hides
    // the box and the unit but not the name; SetMidAreaVisible hides the name as well.
    HDRSlider centred(nullptr, QStringLiteral("Stärke"), QStringLiteral("links"), QStringLiteral("rechts"), true);
    centred.show();
    EXPECT_TRUE(centred.ValueBox()->isVisible());
    EXPECT_EQ(centred.UnitLabel()->text(), QStringLiteral("%"));
    centred.SetValueVisible(false);
    EXPECT_FALSE(centred.ValueBox()->isVisible());
    EXPECT_FALSE(centred.UnitLabel()->isVisible());
    EXPECT_TRUE(centred.NameLabel()->isVisible());
    centred.SetMidAreaVisible(false);
    EXPECT_FALSE(centred.NameLabel()->isVisible());
    centred.SetName(QStringLiteral("Neu"));
    EXPECT_EQ(centred.NameLabel()->text(), QStringLiteral("Neu"));
    centred.SetValueWidth(55);
    EXPECT_EQ(centred.ValueBox()->width(), 55);

    // Only gradient stops are passed, and SetStyleSheet places them into a rule that starts with
    // the horizontal groove selector.
    centred.SetStyleSheet(QStringLiteral("stop:0 #000, stop:1 #fff"));
    EXPECT_TRUE(centred.InnerSlider()->styleSheet().startsWith(QStringLiteral("QSlider::groove:horizontal")));
}

// A radius slider's maximum follows the calculation quality when it paints,
// keeping its relative position, and reports its radius.
TEST_F(SliderTest, RadiusSliderFollowsCalculationQuality)
{
    testsupport::LogCapture log;
    auto s = Make(1, 500);
    // In radius mode the maximum follows the quality when the slider paints, and grab forces a
    // paint.
    s->SetRadiusMode(true);
    s->SetValueInt(250);
    const float relative = s->GetValueF();
    {
        // The fake main window collects the radius texts the slider reports. It exists only inside
        // this block.
        CFakeMainWindow host;
        MP_UI_SetCalculationQuality(1.0f);
        s->grab();
        EXPECT_TRUE(log.contains("SliderMax from 500 to 1000"));
        EXPECT_EQ(s->maximum(), 1000);
        EXPECT_EQ(s->minimum(), 1);
        EXPECT_EQ(s->InnerSlider()->maximum(), 1000);
        EXPECT_EQ(s->ValueBox()->maximum(), 1000);
        // The relative position must survive to within one slider step of the new range.
        EXPECT_NEAR(s->GetValueF(), relative, 1.0f / 999.0f);
        // The centre is scaled by the factor 2 between the two maxima and rounded: (250 - 1) * 2 +
        // 1 + 0.5 = 499.5 gives 499.
        EXPECT_EQ(s->GetCenterValueInt(), static_cast<int>((250 - 1) * 2.0f + 1 + 0.5f));
        ASSERT_FALSE(host.m_RadiusTexts.isEmpty());
        EXPECT_EQ(host.m_RadiusTexts.last(), QStringLiteral("Radius"));
        // The reported radius maps the relative value onto 1..1000.
        EXPECT_FLOAT_EQ(MP_UI_GetActualRadiusSize(), 1.0f + s->GetValueF() * 999.0f);
    }
    // Without a main window the slider still paints and follows the quality.
    MP_UI_SetCalculationQuality(0.5f);
    s->grab();
    EXPECT_TRUE(log.contains("SliderMax from 1000 to 500"));
    EXPECT_EQ(s->maximum(), 500);
    // A second paint at the same quality must add no log line.
    const size_t lines = log.lines().size();
    s->grab();
    EXPECT_EQ(log.lines().size(), lines) << "an unchanged maximum logs nothing";
}

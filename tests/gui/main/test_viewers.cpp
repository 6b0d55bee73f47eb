// The panorama viewer: its size from the screen, wheel and drag, the tour
// stopped by either, the pitch bound, one timer per showing, the invert
// settings; and through the real main window, opening it counts itself and
// renders the picture on screen.

#include "tests/gui/main/documenttest.h"

#include "gui/windows/hdraboutwindow.h"
#include "gui/windows/hdrbenchmarkwindow.h"
#include "gui/windows/hdrpanoramaview.h"
#include "gui/windows/hdrviewerseams.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>
#include <QWindow>

namespace {

// A fixed screen and a clock that advances only when told.
class ViewerSeams
{
public:
    // The default screen is 1440 x 900, which the size test below expects to give a 1152 x 576
    // view.
    ViewerSeams(QRect screen = QRect(0, 0, 1440, 900))
    {
        HDRViewerSeams::s_Screen = [screen] { return screen; };
        // The clock lambda captures this object, so tests move time by writing m_dNow, and the
        // object must outlive every view that reads the clock.
        HDRViewerSeams::s_Clock = [this] { return m_dNow; };
    }
    ~ViewerSeams()
    {
        // Clearing both hooks on destruction leaves no hook pointing at a screen rectangle or
        // clock that no longer exists.
        HDRViewerSeams::s_Screen = nullptr;
        HDRViewerSeams::s_Clock = nullptr;
    }
    double m_dNow = 1000.0;
};

// One wheel notch (or delta) on a widget, with the buttons the application
// holds at that moment.
void Wheel(QWidget *target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // The event carries the buttons the application holds at this moment, so a wheel turned during
    // a drag reaches the view with the left button still down.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), QApplication::mouseButtons(),
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

class PanoramaViewer : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the seams (a 320 x 200 screen and the fixed
    // clock) and the temporary home are in place before m_View is constructed, and the view is
    // destroyed before them.
    ViewerSeams m_Seams{QRect(0, 0, 320, 200)};
    testsupport::TempHome m_Home;
    HDRPanoramaView m_View{nullptr};
};

} // namespace

// Height is half the width in every case; for 1440 and 1920 wide screens the width is 0.8 of the
// screen width.
TEST(PanoramaViewerSize, TheViewFollowsTheScreen)
{
    const struct
    {
        QRect screen;
        QSize view;
    } cases[] = {
        {QRect(0, 0, 1440, 900), QSize(1152, 576)},
        {QRect(0, 0, 1920, 1080), QSize(1536, 768)},
        // Wide and low: c falls from 0.8 by 0.05 until 0.5 x c x 3000 < 700.
        {QRect(0, 0, 3000, 700), QSize(1344, 672)},
        // Nothing fits: the fifteenth try (c = 0.1) stands.
        {QRect(0, 0, 3000, 10), QSize(288, 144)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HDRPanoramaView::ViewSizeForScreen(c.screen), c.view) << c.screen.width() << " x " << c.screen.height();
    // The seams must exist before the view is built, because the constructor reads the screen to
    // size the view and its scroll area.
    const ViewerSeams seams;
    const HDRPanoramaView view(nullptr);
    EXPECT_EQ(view.m_iViewWidth, 1152);
    EXPECT_EQ(view.m_iViewHeight, 576);
    EXPECT_EQ(view.m_pScrollArea->size(), QSize(1152, 576));
}

TEST_F(PanoramaViewer, WheelAndDragSetZoomTargetAndSpeedsAndStopTheTour)
{
    // A new view starts at zoom 1.3; setting it to 1.0 makes the wheel results below easy to
    // check.
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 1.3f);
    m_View.m_fZoom = 1.0f;
    m_View.wheelZoom(120);
    // One notch up and one notch down move the target by the same 0.48, and extreme deltas are
    // clamped at both ends, down to a third and up to 10.
    EXPECT_FLOAT_EQ(m_View.m_fZoomTarget, 1.48f);
    m_View.wheelZoom(-120);
    EXPECT_FLOAT_EQ(m_View.m_fZoomTarget, 0.52f);
    m_View.wheelZoom(-250);
    EXPECT_FLOAT_EQ(m_View.m_fZoomTarget, 0.33333334f);
    m_View.wheelZoom(100000);
    EXPECT_FLOAT_EQ(m_View.m_fZoomTarget, 10.0f);

    // A drag 150 pixels right of the press point (delta -150) at zoom 1.
    m_View.m_pAutomaticButton->click();
    ASSERT_TRUE(m_View.m_bAutomatic);
    // The delta is the press point minus the cursor; dragging also turns off the tour and unchecks
    // its button.
    m_View.cursorDrag(-150, 0);
    EXPECT_FLOAT_EQ(m_View.m_fYawSpeed, -0.02f);
    EXPECT_FALSE(m_View.m_bAutomatic);
    EXPECT_FALSE(m_View.m_pAutomaticButton->isChecked());
    m_View.m_pMouseHorizontalInvertButton->click();
    // With horizontal invert on, the yaw sign flips; a vertical delta of 75 gives the same 0.02
    // that a horizontal delta of 150 gives, with the sign opposite to the delta.
    m_View.cursorDrag(-150, 75);
    EXPECT_FLOAT_EQ(m_View.m_fYawSpeed, 0.02f);
    EXPECT_FLOAT_EQ(m_View.m_fPitchSpeed, -0.02f);
    // Zoom 4 has square root 2, so the 150 pixel drag gives half of 0.02.
    m_View.m_fZoom = 4.0f; // speeds fall with the square root of the zoom
    m_View.cursorDrag(-150, 0);
    EXPECT_FLOAT_EQ(m_View.m_fYawSpeed, 0.01f);
}

// Mouse and wheel through the window system onto the view area: the press
// point is the joystick's centre, the release keeps the speeds, and while the
// left button is held the wheel does nothing.
TEST_F(PanoramaViewer, TheMouseOnTheViewDragsAndTheWheelZoomsUnlessTheLeftButtonIsHeld)
{
    m_View.show();
    // With the timer stopped, calcView never runs between the events, so the speeds read are
    // exactly those set by the mouse.
    m_View.m_pTimer->stop(); // no damping between the steps
    QWindow *window = m_View.windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget *viewport = m_View.m_pScrollArea->viewport();
    // The mouse events go to the top-level window, so viewport points are mapped into the view's
    // coordinates first.
    const auto at = [&](int x, int y) { return viewport->mapTo(&m_View, QPoint(x, y)); };
    m_View.m_fZoom = 1.0f;
    m_View.m_pAutomaticButton->click();

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(100, 60));
    // The press point is stored in viewport coordinates, which is why it equals the unmapped
    // point.
    EXPECT_EQ(m_View.m_pScrollArea->m_ptPress, QPoint(100, 60));
    QTest::mouseMove(window, at(250, 60));
    EXPECT_FLOAT_EQ(m_View.m_fYawSpeed, -0.02f); // 150 pixels right of the press point
    EXPECT_FLOAT_EQ(m_View.m_fPitchSpeed, 0.0f);
    EXPECT_FALSE(m_View.m_bAutomatic);
    QTest::mouseMove(window, at(250, 135));
    // The cursor is 75 pixels below the press point, a delta of -75, so the pitch speed is +0.02,
    // opposite in sign to cursorDrag(-150, 75) above.
    EXPECT_FLOAT_EQ(m_View.m_fPitchSpeed, 0.02f); // below the press point: looks down

    // This checks the precondition of the next step: the wheel event must carry the held left
    // button for the view to ignore it.
    ASSERT_TRUE(QApplication::mouseButtons() & Qt::LeftButton);
    const float target = m_View.m_fZoomTarget;
    Wheel(viewport, 120);
    EXPECT_EQ(m_View.m_fZoomTarget, target);

    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(250, 135));
    // Releasing the button leaves the last drag speeds in place instead of resetting them.
    EXPECT_FLOAT_EQ(m_View.m_fYawSpeed, -0.02f);
    EXPECT_FLOAT_EQ(m_View.m_fPitchSpeed, 0.02f);
    Wheel(viewport, 120);
    EXPECT_FLOAT_EQ(m_View.m_fZoomTarget, 1.48f);
    Wheel(viewport, -250);
    // From the 1.48 target, a -250 delta falls below the lower bound and stops at ZOOM_MIN.
    EXPECT_FLOAT_EQ(m_View.m_fZoomTarget, HDRPanoramaView::ZOOM_MIN);
    m_View.done(0);
}

TEST_F(PanoramaViewer, TicksMoveDampAndStopAtThePoles)
{
    // A frame time of 30 makes one tick count as one unit step, so each speed is damped by the
    // factor 0.95 exactly once.
    m_View.m_fFrameTime = 30.0f; // one unit step per tick
    m_View.calcView();
    EXPECT_FLOAT_EQ(m_View.m_fYaw, -1.567f);
    EXPECT_FLOAT_EQ(m_View.m_fYawSpeed, 0.003f * 0.95f);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 1.27f);
    EXPECT_FALSE(m_View.m_bForceRedraw);

    m_View.m_fPitch = 1.5f;
    m_View.m_fPitchSpeed = 0.2f;
    // 1.5 plus 0.2 would pass the pole, so the pitch is held at PITCH_LIMIT and its speed is set
    // to zero.
    m_View.calcView();
    EXPECT_FLOAT_EQ(m_View.m_fPitch, HDRPanoramaView::PITCH_LIMIT);
    EXPECT_EQ(m_View.m_fPitchSpeed, 0.0f);

    // An idle view changes nothing and measures nothing.
    m_View.m_fYawSpeed = 0.0f;
    // Yaw speed is zero and zoom has reached its target; the pitch speed is still zero from the
    // pole clamp, so nothing moves.
    m_View.m_fZoom = m_View.m_fZoomTarget;
    m_View.m_pViewLabel->m_fRenderTime = 77.0f;
    const float yaw = m_View.m_fYaw;
    m_View.calcView();
    EXPECT_EQ(m_View.m_fYaw, yaw);
    // The render time keeps its preset value, which shows that no redraw was measured.
    EXPECT_EQ(m_View.m_pViewLabel->m_fRenderTime, 77.0f);

    // The tour sets the angles outright and goes on from where it stopped.
    m_View.m_pAutomaticButton->click();
    m_View.calcView();
    // Turning the tour off and on again keeps the counter, so the next tick continues from 4 to 8
    // instead of starting over.
    EXPECT_EQ(m_View.m_iAutomaticCounter, 4);
    m_View.m_pAutomaticButton->click();
    m_View.m_pAutomaticButton->click();
    m_View.calcView();
    EXPECT_EQ(m_View.m_iAutomaticCounter, 8);
    EXPECT_LT(std::fabs(m_View.m_fPitch), 0.25f);
}

TEST_F(PanoramaViewer, EachShowingHasOneTimerAtTheMeasuredInterval)
{
    // Each clock reading is 4 ms later than the last, so every measured render takes 4 ms.
    HDRViewerSeams::s_Clock = [n = 0.0]() mutable { return n += 4.0; }; // every render takes 4 ms
    m_View.show();
    ASSERT_NE(m_View.m_pTimer, nullptr);
    EXPECT_FLOAT_EQ(m_View.m_fFrameTime, 7.0f);
    // The timer's interval is the measured frame time as a whole number of milliseconds.
    EXPECT_EQ(m_View.m_pTimer->interval(), 7);
    EXPECT_TRUE(m_View.m_pTimer->isActive());
    m_View.done(0);
    EXPECT_EQ(m_View.m_pTimer, nullptr);
    m_View.show();
    m_View.hide();
    m_View.show();
    // Showing again after a hide adds no second timer; only done(0) deletes the timer and nulls
    // m_pTimer.
    EXPECT_EQ(m_View.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    m_View.done(0);
    EXPECT_TRUE(m_View.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(PanoramaViewer, InvertSettingsRoundTripThroughTheFile)
{
    const QString ini = PL_UserDataFolder() + QStringLiteral("/panorama.ini");
    // With no panorama.ini present, reading leaves the flags unchanged and creates no file.
    m_View.MouseInvertFromSettings(); // no file: the flags stay
    EXPECT_FALSE(m_View.m_bMouseVertikalInvert);
    EXPECT_FALSE(QFile::exists(ini));
    m_View.m_pMouseVertikalInvertButton->click();
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("mousevertikalinvert")).toBool());
    // The default of true in this read shows that clicking one button also writes the other flag,
    // as false.
    EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("mousehorizontalinvert"), true).toBool());

    HDRPanoramaView other(nullptr);
    // A second view reads the same file, which is how settings pass between views.
    other.MouseInvertFromSettings();
    EXPECT_TRUE(other.m_bMouseVertikalInvert);
    EXPECT_TRUE(other.m_pMouseVertikalInvertButton->isChecked());
    EXPECT_FALSE(other.m_bMouseHorizontalInvert);
    other.m_pMouseHorizontalInvertButton->click();
    other.m_pMouseVertikalInvertButton->click();
    m_View.MouseInvertFromSettings();
    EXPECT_FALSE(m_View.m_bMouseVertikalInvert);
    EXPECT_TRUE(m_View.m_bMouseHorizontalInvert);
    EXPECT_TRUE(m_View.m_pMouseHorizontalInvertButton->isChecked());
}

namespace {

class ViewersInWindow : public DocumentTest
{
protected:
    QString Stored(const char *key) const
    {
        // The open counters are stored in statistic.ini inside the test's home folder.
        return QSettings(m_Home.path() + QStringLiteral("/Varnelo Orvanta/statistic.ini"), QSettings::IniFormat)
            .value(QLatin1String(key))
            .toString();
    }
};

} // namespace

TEST_F(ViewersInWindow, OpeningThePanoramaViewerAboutAndBenchmarkCountsThem)
{
    const ViewerSeams seams;
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("panorama.png"), 96, 48));
        ASSERT_NE(Series(), nullptr);
    }
    HDRPanoramaView *view = W().m_pPanoramaView;
    bool rendered = false;
    // The single shot is queued before the action is triggered and runs while the action is still
    // open, so the action runs its own event loop, and the check after trigger sees what the
    // callback set.
    QTimer::singleShot(0, view, [&] {
        rendered = !view->m_pViewLabel->pixmap().isNull();
        Screenshot(view, "panorama_viewer.png");
        view->m_pExitButton->click();
    });
    ASSERT_TRUE(W().panoramaViewerAct->isEnabled());
    W().panoramaViewerAct->trigger();
    EXPECT_TRUE(rendered);
    EXPECT_EQ(Stored("m_iPanoramaViewerOpened"), QStringLiteral("1"));
    // Leaving through the exit button deletes the view's timer.
    EXPECT_EQ(view->m_pTimer, nullptr);

    HDRAboutWindow *about = W().m_pAboutWindow;
    QString shown;
    QTimer::singleShot(0, about, [&] {
        shown = about->m_pVersionBrowser->toPlainText();
        Screenshot(about, "about_window.png");
        about->m_pOKButton->click();
    });
    W().aboutAct->trigger();
    EXPECT_EQ(Stored("m_iAboutOpened"), QStringLiteral("1"));
    EXPECT_TRUE(shown.contains(QStringLiteral("V1.14.02132"))) << shown.toStdString();
    EXPECT_FALSE(about->isVisible());

    // The benchmark's first tick runs the real first phase on the panel.
    HDRViewerSeams::s_Clock = [n = 0.0]() mutable { return n += 50.0; };
    HDRBenchmarkWindow *benchmark = W().m_pBenchmarkWindow;
    float kernelTime = -1.0f;
    QTimer::singleShot(0, benchmark, [&] {
        kernelTime = benchmark->m_pViewLabel->m_fRenderTime;
        benchmark->m_pExitButton->click();
    });
    W().benchmarkAct->trigger();
    EXPECT_EQ(Stored("m_iBenchmarkOpened"), QStringLiteral("1"));
    EXPECT_GT(benchmark->m_Run.PhaseTally(1).m_fTicks, 0.0f);
    EXPECT_EQ(kernelTime, 50.0f);
    EXPECT_EQ(benchmark->m_pTimer, nullptr);
}

TEST(AboutWindow, TheVersionLineAndTheHomepageInAnyLetterCase)
{
    // Both placeholders differ in letter case from each other, yet both are replaced by the URL.
    const QString text = HDRAboutWindow::VersionText(
        QStringLiteral("<a href=\"code_HomePageURL\">CODE_homepageurl</a>"), QStringLiteral("https://example.org"));
    EXPECT_EQ(text, QStringLiteral("<H4>") + QCoreApplication::translate("Program", "VERSION_NAME VARNELO") +
                        QLatin1Char(' ') + QCoreApplication::translate("Program", "VARNELO VERSION_NORMAL") +
                        QStringLiteral(" - V1.14.02132 - <a href=\"https://example.org\">https://example.org</a>"));
}

TEST(WelcomeWindow, TheShowAlwaysBoxLivesInWelcomeIni)
{
    const testsupport::TempHome home;
    const QString folder = home.path() + QLatin1Char('/');
    const QString ini = folder + QStringLiteral("welcome.ini");
    {
        HDRWelcomeWindow welcome(QStringLiteral("<p>Hallo</p>"), folder, true, nullptr);
        EXPECT_TRUE(welcome.m_pShowAlwaysCheck->isChecked()); // no file: checked
        EXPECT_FALSE(QFile::exists(ini));
        welcome.m_pShowAlwaysCheck->click();
        EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("ShowAlways")).toBool());
        welcome.AppendText(QStringLiteral("<p>Welt</p>"));
        EXPECT_EQ(welcome.m_sText, QStringLiteral("<p>Hallo</p><p>Welt</p>"));
        EXPECT_TRUE(welcome.m_pTextBrowser->toPlainText().contains(QStringLiteral("Welt")));
    }
    {
        // Hidden, the box still reads the file.
        HDRWelcomeWindow welcome(QString(), folder, false, nullptr);
        EXPECT_TRUE(welcome.m_pShowAlwaysCheck->isHidden());
        EXPECT_FALSE(welcome.m_pShowAlwaysCheck->isChecked());
        welcome.Reset();
        EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("ShowAlways")).toBool());
    }
}

// ---- benchmark ------------------------------------------------------------------

TEST(BenchmarkGauge, NeedleAnglesAndColours)
{
    const struct
    {
        float tick, angle;
    } cases[] = {{1000.0f, -96.9f}, {100.0f, -40.0f}, {10.0f, 34.0f}, {1.0f, 110.0f}};
    for (const auto &c : cases)
        EXPECT_NEAR(benchmarkQLabel::NeedleTarget(c.tick), c.angle, 0.5f) << c.tick;
    // Angles of -120 and below are pure red, 0 is yellow, 120 is green, and -60, halfway between
    // -120 and 0, is the orange in between.
    EXPECT_EQ(benchmarkQLabel::NeedleColor(-120.0f), QColor(255, 0, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(-200.0f), QColor(255, 0, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(0.0f), QColor(255, 255, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(120.0f), QColor(0, 255, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(-60.0f), QColor(255, 127, 0));
}

TEST(BenchmarkWindow, TicksRecordPhasesRatesAndMarksAndLeaveTimingOutputOn)
{
    std::vector<std::string> kernels;
    // The runner hook records each kernel's name instead of running it, so kernels lists the order
    // of the calls.
    CBenchmarkRun::s_Runner = [&](const char *name, uint16_t *, MP_Params &, bool, bool) { kernels.push_back(name); };
    // Every clock reading advances 50 ms: a tick's kernels take 50 ms.
    HDRViewerSeams::s_Clock = [n = 0.0]() mutable { return n += 50.0; };
    // The output switch is turned off first, so the later check proves that showing the window
    // turned it back on.
    MP_UI_SetShowExexcuteKernelOutput(0);
    HDRBenchmarkWindow window(nullptr);
    ASSERT_EQ(window.m_imgBenchmark.size(), QSize(2560, 512));
    ASSERT_EQ(window.m_pViewLabel->m_imgTacho.size(), QSize(63, 63));
    window.show();
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1); // kept: every tick leaves it on
    window.m_pTimer->stop();
    // Three more ticks in phase 1, then a jump past the five phases.
    for (int i = 0; i < 3; ++i)
        window.calcView();
    EXPECT_EQ(kernels.front(), "MP_calcPixelPlastics");
    EXPECT_NEAR(CBenchmarkRun::Rate(window.m_Run.PhaseTally(1)), 10.49f, 0.01f);
    EXPECT_TRUE(window.m_sText.contains(QStringLiteral("#7f1f00")));
    EXPECT_FALSE(window.m_sText.contains(QStringLiteral("Ihr Ergebnis")));
    // The clock restarts past the end of the five phases, so the next tick writes the result and
    // uses the last kernel.
    HDRViewerSeams::s_Clock = [n = 60000.0]() mutable { return n += 50.0; };
    window.calcView();
    EXPECT_TRUE(window.m_sText.contains(QStringLiteral("Ihr Ergebnis")));
    EXPECT_TRUE(window.m_sText.contains(QString::asprintf("%6.0f ", static_cast<double>(window.m_Run.Marks()))));
    EXPECT_EQ(kernels.back(), "MP_calcPixelWarp");
    window.m_pViewLabel->m_fNeedleAngle = 50.0f;
    window.m_pExitButton->click();
    // The exit button resets the needle to -120 and deletes the timer.
    EXPECT_EQ(window.m_pViewLabel->m_fNeedleAngle, -120.0f);
    EXPECT_EQ(window.m_pTimer, nullptr);
    HDRViewerSeams::s_Clock = nullptr;
    CBenchmarkRun::s_Runner = nullptr;
}

// In either language, with every phase and the score shown, the results need
// no scrolling and the button's caption is whole.
TEST(BenchmarkWindow, EveryTextFitsInBothLanguages)
{
    const testsupport::TempHome home;
    HDRViewerSeams::s_Clock = [n = 0.0]() mutable { return n += 50.0; };
    const struct
    {
        const char *language;
        const char *screenshot;
    } languages[] = {{"de_DE", "benchmark_window_de.png"}, {"en_GB", "benchmark_window.png"}};
    for (const auto &l : languages) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrquendra_") + QLatin1String(l.language),
                                    PL_ContentsFolder() + QStringLiteral("/translations/")));
        QCoreApplication::installTranslator(&translator);
        {
            HDRBenchmarkWindow window(nullptr);
            window.show(); // one real tick of the first phase
            window.m_pTimer->stop();
            for (int phase = 1; phase <= CBenchmarkRun::PHASES; ++phase)
                window.m_Run.Tally(CBenchmarkRun::PHASE_MS * phase - 5000.0, 50.0f);
            // An elapsed time just past all phases makes SetText include the final score.
            window.m_dElapsed = CBenchmarkRun::PHASES * CBenchmarkRun::PHASE_MS + 100.0;
            window.SetText();
            QApplication::processEvents();
            const QTextBrowser *browser = window.m_pTextBrowser;
            EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("VERSION_"))) << l.language;
            // The laid-out document must be no taller than the viewport, which together with the
            // hidden scroll bar means no scrolling.
            EXPECT_LE(browser->document()->size().height(), browser->viewport()->height()) << l.language;
            EXPECT_FALSE(browser->verticalScrollBar()->isVisible()) << l.language;
            const QPushButton *exit = window.m_pExitButton;
            QStyleOptionButton option;
            option.initFrom(exit);
            option.text = exit->text();
            // The style reports the width the button needs for its translated caption, including
            // the mnemonic, and the check requires the real width to be at least that.
            const QSize needed = exit->style()->sizeFromContents(
                QStyle::CT_PushButton, &option, exit->fontMetrics().size(Qt::TextShowMnemonic, exit->text()), exit);
            EXPECT_LE(needed.width(), exit->width()) << l.language << " " << exit->text().toStdString();
            Screenshot(&window, l.screenshot);
            window.done(0);
        }
        QCoreApplication::removeTranslator(&translator);
    }
    HDRViewerSeams::s_Clock = nullptr;
}

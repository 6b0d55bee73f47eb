/*
 * Tests for HDRProgressThread and its HDRProgressWindow. The one current instance receives the
 * static calls and the engine's C_AddMessage and CProgressReport reports, from any thread, and
 * turns them into a bar value, coloured log lines and a window that appears after a delay.
 * Instances nest, and when an inner instance ends, the instance it replaced becomes current again.
 * An error level makes the end of the operation wait in the event loop for the continue button,
 * which ContinuePresser clicks from a timer. The ProgressService fixture requires that no instance
 * is current before and after each test, and it restores the message sink, the reporter and the
 * style sheet engine.
 */
#include "gui/base/hdrprogresswindow.h"
#include "gui/base/hdrstylesheet.h"

#include "engine/kernelthreads.h"

#include "model/progressreport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr unsigned NEVER = 4294967295u; // the callers' -1: not shown before the end

// Processes events until the condition holds; the bound only stops a hang,
// however slowly a busy machine gets there.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Both steps are needed: queued reports from worker threads reach the window only through
        // the event loop, and the sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Unlike WaitUntil, this has no condition to end early and always processes events for the whole
// time.
void ProcessFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

QStringList LogLines(const HDRProgressWindow *window)
{
    const QString text = window->MessageLog()->toPlainText();
    // An empty log gives an empty list rather than the single empty string that QString::split
    // returns.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

int BarValue(const HDRProgressThread &progress)
{
    return progress.Window()->ProgressBar()->value();
}

// Presses "continue" as soon as it shows; counts the presses.
class ContinuePresser
{
public:
    // The timer runs on the thread that owns it, so it can press only while that thread processes
    // events, such as inside the waiting end of an operation.
    explicit ContinuePresser(HDRProgressWindow *window)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, window] {
            // The window's visibility is checked too, since a shown button in a hidden window must
            // not be pressed.
            if (window->ContinueButton()->isVisible() && window->isVisible()) {
                ++m_iPresses;
                // Stopping after the first press means Presses counts at most one, and a second
                // wait in the same test is not answered.
                m_timer.stop();
                window->ContinueButton()->click();
            }
        });
        m_timer.start();
    }
    int Presses() const { return m_iPresses; }

private:
    QTimer m_timer;
    int m_iPresses = 0;
};

class ProgressService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(HDRProgressThread::Current(), nullptr);
        m_previousSink = C_GetMessageSink();
        m_pPreviousReporter = CProgressReport::Reporter();
        // Reset brings the engine back to its start scheme, which the -1 case of
        // WindowShowsTheSchemeColours relies on.
        CStyleSheetEngine::Global().Reset();
    }
    void TearDown() override
    {
        EXPECT_EQ(HDRProgressThread::Current(), nullptr);
        C_SetMessageSink(m_previousSink);
        CProgressReport::SetReporter(m_pPreviousReporter);
        CStyleSheetEngine::Global().Reset();
    }

    C_MessageSink m_previousSink = nullptr;
    IProgressReporter *m_pPreviousReporter = nullptr;
};

} // namespace

TEST_F(ProgressService, WithoutInstanceEveryCallDoesNothing)
{
    bool bDelivered = false;
    // Queued so that the test can tell whether any of the calls below processes events.
    QMetaObject::invokeMethod(qApp, [&] { bDelivered = true; }, Qt::QueuedConnection);
    HDRProgressThread::OpenCategory(3, true);
    HDRProgressThread::AddMessage(3, "text", 2, 0.5f);
    HDRProgressThread::AddMessage(3, "text", 1);
    HDRProgressThread::AddMessage(3, 0.5f);
    HDRProgressThread::SetTitle("title");
    HDRProgressThread::ForcedQuit();
    C_AddMessage(3, 0.5f);
    // Not even events are processed.
    EXPECT_FALSE(bDelivered);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bDelivered);
}

TEST_F(ProgressService, ReportsProcessPendingEventsOfTheGuiThread)
{
    HDRProgressThread progress(1, NEVER);
    bool bDelivered = false;
    QMetaObject::invokeMethod(qApp, [&] { bDelivered = true; }, Qt::QueuedConnection);
    // With an instance current, a report processes pending events, so the queued lambda has
    // already run at the next line.
    HDRProgressThread::AddMessage(0, 0.1f);
    EXPECT_TRUE(bDelivered);
}

TEST_F(ProgressService, DelayZeroShowsAtOnce)
{
    // A delay of 0 shows the window from within the constructor, with the default title.
    HDRProgressThread progress(1, 0);
    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_EQ(progress.Window()->windowTitle(), "Fortschritt");
    EXPECT_FALSE(progress.Window()->MessageLog()->isVisible());
    EXPECT_FALSE(progress.Window()->ContinueButton()->isVisible());
    EXPECT_FALSE(progress.Window()->CancelButton()->isVisible());
    EXPECT_TRUE(progress.Window()->WaitingIcon()->isVisible());
}

TEST_F(ProgressService, WindowIsBuiltAsLaidOut)
{
    // This constructor takes the title between the category count and the delay.
    HDRProgressThread progress(2, "Speichern", NEVER);
    const HDRProgressWindow *window = progress.Window();
    EXPECT_EQ(window->windowTitle(), "Speichern");
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = window->windowFlags();
    // The custom hints keep a title bar but drop the close, minimise and maximise buttons.
    for (Qt::WindowType flag : {Qt::CustomizeWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowTitleHint})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    for (Qt::WindowType flag : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(flag)) << flag;
    // The size is fixed once built.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QMargins margins = window->layout()->contentsMargins();
    EXPECT_EQ(margins, QMargins(10, 5, 10, 5));

    const QTextEdit *log = window->MessageLog();
    EXPECT_TRUE(log->isReadOnly());
    EXPECT_EQ(log->minimumHeight(), 200);
    EXPECT_EQ(log->maximumHeight(), 200);
    // The window itself is still hidden, so only isHidden, the widget's own flag, can show that
    // the log starts hidden.
    EXPECT_TRUE(log->isHidden());

    const QProgressBar *bar = window->ProgressBar();
    EXPECT_EQ(bar->minimumWidth(), 400);
    EXPECT_EQ(bar->maximumWidth(), 400);
    EXPECT_TRUE(bar->isTextVisible());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);

    const QSize iconSize(34, 34);
    EXPECT_EQ(window->WaitingIcon()->minimumSize(), iconSize);
    EXPECT_EQ(window->WaitingIcon()->maximumSize(), iconSize);
    struct Button
    {
        const QPushButton *m_pButton;
        const char *m_pToolTip;
        bool m_bEnabled;
    };
    // Continue starts enabled and cancel disabled; both stay hidden until they are needed.
    const Button buttons[] = {
        {window->ContinueButton(), "<H3><p>Fortfahren</p></H3><p></p>", true},
        {window->CancelButton(), "<H3><p>Abbrechen</p></H3><p></p>", false},
    };
    for (const Button &button : buttons) {
        SCOPED_TRACE(button.m_pToolTip);
        EXPECT_EQ(button.m_pButton->toolTip(), button.m_pToolTip);
        EXPECT_EQ(button.m_pButton->minimumSize(), iconSize);
        EXPECT_EQ(button.m_pButton->maximumSize(), iconSize);
        EXPECT_TRUE(button.m_pButton->isHidden());
        EXPECT_EQ(button.m_pButton->isEnabled(), button.m_bEnabled);
    }

    // SetTitle adds its text after the construction title, separated by a space, and takes effect
    // once events are processed.
    HDRProgressThread::SetTitle("Bild 2");
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), "Speichern Bild 2");
}

TEST_F(ProgressService, WindowAppearsOnlyAfterItsDelay)
{
    constexpr unsigned DELAY_MS = 2500;
    QElapsedTimer clock;
    clock.start();
    HDRProgressThread progress(1, DELAY_MS);
    EXPECT_FALSE(progress.Window()->isVisible());
    ProcessFor(100);
    // Shown by now only where a busy machine took the whole delay to get here.
    EXPECT_TRUE(!progress.Window()->isVisible() || clock.elapsed() >= DELAY_MS);
    // WaitUntil's long bound lets the window appear however late a busy machine gets there.
    EXPECT_TRUE(WaitUntil([&] { return progress.Window()->isVisible(); }));
}

TEST_F(ProgressService, OperationEndingBeforeItsDelayShowsNoWindow)
{
    // Both an unreachable delay and a 2 s delay that this short operation should end before.
    for (unsigned delay : {NEVER, 2000u}) {
        std::atomic<int> shows{0};
        QElapsedTimer clock;
        clock.start();
        {
            HDRProgressThread progress(1, delay);
            // Emissions of showWindow are counted because the window can no longer be looked at
            // once the instance is destroyed.
            QObject::connect(&progress, &HDRProgressThread::showWindow, [&] { ++shows; });
            HDRProgressThread::OpenCategory(1, false);
            // A level-1 warning does not make the end wait, so leaving the scope returns at once.
            HDRProgressThread::AddMessage(1, "warning", 1, 0.5f);
            HDRProgressThread::AddMessage(1, 1.0f);
            EXPECT_TRUE(!progress.Window()->isVisible() || clock.elapsed() >= delay) << delay;
        }
        // Shown only where a busy machine took the whole delay for the operation.
        EXPECT_TRUE(shows.load() == 0 || clock.elapsed() >= delay) << delay;
    }
}

TEST_F(ProgressService, CategoryAndOverallProgress)
{
    struct Report
    {
        unsigned category;
        float progress;
    };
    struct Case
    {
        const char *name;
        unsigned declared;
        std::vector<unsigned> opened;
        std::vector<Report> reports;
        int bar;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bar is 100 times the sum of the category values divided by the declared count, truncated
    // and clamped. One full category of two gives 50. One of three gives 33. Two full of one are
    // clamped to 100. Categories 5, 6 and 7 at 0.75, 0.25 and 1.0 give 2.0 / 4 = 50. A category's
    // value only grows, so 0.3, -1 and NaN after 0.6 keep 60. Reports to an unopened category are
    // dropped. With none declared, one category at 0.5 still gives 50.
    const std::vector<Case> cases = {
        {"two declared, one opened", 2, {5}, {{5, 1.0f}}, 50},
        {"clamped to one", 1, {5, 6}, {{5, 1.0f}, {6, 1.0f}}, 100},
        {"truncated", 3, {5}, {{5, 1.0f}}, 33},
        {"only grows", 1, {5}, {{5, 0.6f}, {5, 0.3f}, {5, -1.0f}, {5, nan}}, 60},
        {"sum of categories", 4, {5, 6, 7}, {{5, 0.5f}, {6, 0.25f}, {7, 1.0f}, {5, 0.75f}}, 50},
        {"unopened category stores nothing", 1, {5}, {{5, 0.2f}, {9, 0.9f}}, 20},
        {"reporting never opens", 1, {}, {{5, 0.9f}}, 0},
        {"opening twice keeps the value", 1, {5, 5}, {{5, 0.4f}}, 40},
        {"no declared categories", 0, {5}, {{5, 0.5f}}, 50},
        {"huge values", 2, {5}, {{5, std::numeric_limits<float>::infinity()}}, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HDRProgressThread progress(c.declared, NEVER);
        for (unsigned id : c.opened)
            HDRProgressThread::OpenCategory(id, false);
        for (const Report &r : c.reports)
            HDRProgressThread::AddMessage(r.category, r.progress);
        EXPECT_EQ(BarValue(progress), c.bar);
        // Reports that carry only a progress value add no log line.
        EXPECT_TRUE(LogLines(progress.Window()).isEmpty());
    }
}

TEST_F(ProgressService, TextOnlyMessageStillSetsTheBar)
{
    HDRProgressThread progress(2, NEVER);
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, 0.8f);
    // The bar is set to 3 by hand, so the 40 below shows that a text message recomputes the bar
    // from the stored 0.8 of two declared categories.
    progress.Window()->ProgressBar()->setValue(3);
    HDRProgressThread::AddMessage(5, "loading", 0);
    EXPECT_EQ(BarValue(progress), 40);
    EXPECT_EQ(LogLines(progress.Window()), QStringList{"loading"});
}

TEST_F(ProgressService, LogLinesAreColouredByLevel)
{
    HDRProgressThread progress(1, NEVER);
    ContinuePresser presser(progress.Window()); // level 7 counts as an error at the end
    HDRProgressThread::AddMessage(0, "info", 0);
    // An empty text at level 2.
    HDRProgressThread::AddMessage(0, "", 2);
    HDRProgressThread::AddMessage(0, "warn", 1);
    HDRProgressThread::AddMessage(0, "odd", 7);
    EXPECT_EQ(LogLines(progress.Window()), (QStringList{"info", "warn", "odd"}));
    // The empty error text adds no line, but its level counts.
    EXPECT_EQ(progress.Window()->HighestLevel(), 7u);

    // The lines at levels 0 and 7 share a colour, and the level-1 line has its own. The cursor
    // moves one character in because a cursor's char format is that of the character before it.
    const QColor expected[] = {QColor(128, 255, 128), QColor(255, 255, 128), QColor(128, 255, 128)};
    QTextBlock block = progress.Window()->MessageLog()->document()->begin();
    for (const QColor &colour : expected) {
        ASSERT_TRUE(block.isValid());
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(cursor.charFormat().foreground().color(), colour) << block.text().toStdString();
        block = block.next();
    }
    // With a level above 1 recorded, Quit waits for continue, so the presser must still exist to
    // press it.
    progress.Quit(); // while the presser still lives
    EXPECT_EQ(presser.Presses(), 1);
}

TEST_F(ProgressService, LockedListTakesOnlyItsCategories)
{
    HDRProgressThread progress(1, NEVER);
    // Passing true locks the category list. Later OpenCategory calls are then ignored, and
    // messages to any other category, 0 included, add no line, set no bar value and raise no
    // level.
    HDRProgressThread::OpenCategory(11, true);
    HDRProgressThread::OpenCategory(5, false); // ignored: the list is locked
    HDRProgressThread::AddMessage(11, "batch", 0, 0.5f);
    HDRProgressThread::AddMessage(5, "inner step", 0, 1.0f);
    HDRProgressThread::AddMessage(0, "general", 1);
    EXPECT_EQ(LogLines(progress.Window()), QStringList{"batch"});
    EXPECT_EQ(BarValue(progress), 50);
    // The level-1 message to category 0 was dropped, so the highest level stays 0.
    EXPECT_EQ(progress.Window()->HighestLevel(), 0u);
}

TEST_F(ProgressService, WarningsEndWithoutWaiting)
{
    auto progress = std::make_unique<HDRProgressThread>(1, NEVER);
    ContinuePresser presser(progress->Window());
    HDRProgressThread::AddMessage(0, "warning", 1);
    // Destroying the instance ends the operation; with only a warning the end does not wait, so
    // the presser never fires.
    progress.reset();
    EXPECT_EQ(presser.Presses(), 0);
}

TEST_F(ProgressService, ErrorWaitsForContinue)
{
    auto progress = std::make_unique<HDRProgressThread>(1, NEVER);
    HDRProgressWindow *window = progress->Window();
    HDRProgressThread::AddMessage(3, "broken", 2);
    // An error does not show the window at once; it is shown when the operation ends, with the log
    // opened and a closing line appended.
    EXPECT_FALSE(window->isVisible());

    bool bSeen = false;
    ContinuePresser presser(window);
    // Looks at the window while the end of the operation waits.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!window->isVisible())
            return;
        bSeen = true;
        EXPECT_TRUE(window->MessageLog()->isVisible());
        EXPECT_FALSE(window->WaitingIcon()->isVisible());
        // The window must be tall enough for the log's fixed 200 px.
        EXPECT_GE(window->height(), 200);
        EXPECT_EQ(LogLines(window),
                  (QStringList{"broken", "Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"}));
        watcher.stop();
    });
    watcher.start(5);
    progress.reset(); // returns only after the press
    EXPECT_EQ(presser.Presses(), 1);
    EXPECT_TRUE(bSeen);
}

TEST_F(ProgressService, ForcedQuitEndsTheCurrentOperationOnce)
{
    auto progress = std::make_unique<HDRProgressThread>(1, NEVER);
    ContinuePresser presser(progress->Window());
    HDRProgressThread::AddMessage(0, "broken", 2);
    // ForcedQuit runs the current instance's waiting end at once, and the presser's single press
    // lets it return.
    HDRProgressThread::ForcedQuit();
    EXPECT_EQ(presser.Presses(), 1);
    EXPECT_TRUE(progress->isFinished());
    // The instance stays current until it is destroyed; its end does not wait again.
    EXPECT_EQ(HDRProgressThread::Current(), progress.get());
    progress.reset();
    // The later destruction does not wait again, so no second press is needed.
    EXPECT_EQ(presser.Presses(), 1);
}

TEST_F(ProgressService, EngineReportsFromWorkerThreadsReachTheWindow)
{
    HDRProgressThread progress(2, NEVER);
    HDRProgressThread::OpenCategory(3, false);
    HDRProgressThread::OpenCategory(4, false);
    std::vector<std::thread> workers;
    // Four threads report through the engine's C entry point, two to each category. The reports
    // cross to the GUI thread, so the bar is waited for rather than checked at once.
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i <= 100; ++i)
                C_AddMessage(t % 2 == 0 ? 3 : 4, static_cast<float>(i) / 100.0f);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    // Both categories end at 1.0, so (1 + 1) / 2 gives 100.
    EXPECT_TRUE(WaitUntil([&] { return BarValue(progress) == 100; }));
    EXPECT_TRUE(LogLines(progress.Window()).isEmpty());
}

TEST_F(ProgressService, AWorkerSeesANewInstanceOnlyOnceItIsBuilt)
{
    // The worker reports as soon as it finds an instance: the report must
    // reach that instance's window, and it must find every field already set.
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> reported{false};
        std::thread worker([&] {
            // Spins until the constructor, which runs on the test thread, publishes the new
            // instance.
            while (!HDRProgressThread::Current())
                std::this_thread::yield();
            HDRProgressThread::AddMessage(0, "early", 0);
            reported = true;
        });
        HDRProgressThread progress(2, NEVER);
        // The test thread waits for the report before processing any events, so the line can reach
        // the log only through the event loop afterwards.
        while (!reported)
            std::this_thread::yield();
        worker.join();
        EXPECT_TRUE(WaitUntil([&] { return LogLines(progress.Window()) == QStringList{"early"}; }))
            << LogLines(progress.Window()).join('|').toStdString();
    }
}

TEST_F(ProgressService, NestedInstancesRestoreTheOuterOne)
{
    HDRProgressThread outer(1, NEVER);
    HDRProgressThread::OpenCategory(1, false);
    {
        HDRProgressThread inner(1, NEVER);
        // A new instance becomes current in place of the outer one, and its messages go to its own
        // window.
        EXPECT_EQ(HDRProgressThread::Current(), &inner);
        HDRProgressThread::AddMessage(1, "inner", 0);
        EXPECT_EQ(LogLines(inner.Window()), QStringList{"inner"});
    }
    // Leaving the inner scope makes the outer instance current again; its category 1, opened
    // earlier, still takes values.
    EXPECT_EQ(HDRProgressThread::Current(), &outer);
    HDRProgressThread::AddMessage(1, "outer", 0, 0.5f);
    EXPECT_EQ(LogLines(outer.Window()), QStringList{"outer"});
    EXPECT_EQ(BarValue(outer), 50);

    // An error after the inner operation still makes the outer one wait.
    HDRProgressThread::AddMessage(1, "late error", 2);
    // The late error raises the outer window's highest level, so the Quit below waits for
    // continue.
    EXPECT_EQ(outer.Window()->HighestLevel(), 2u);
    ContinuePresser presser(outer.Window());
    outer.Quit();
    EXPECT_EQ(presser.Presses(), 1);
}

TEST_F(ProgressService, DestroyingAnOuterInstanceNeverReinstatesIt)
{
    auto outer = std::make_unique<HDRProgressThread>(1, NEVER);
    auto inner = std::make_unique<HDRProgressThread>(1, NEVER);
    // Destroying the outer instance first leaves the inner one current.
    outer.reset();
    EXPECT_EQ(HDRProgressThread::Current(), inner.get());
    auto third = std::make_unique<HDRProgressThread>(1, NEVER);
    // A third instance, created and destroyed, hands the current slot back to the inner instance
    // it replaced.
    third.reset();
    EXPECT_EQ(HDRProgressThread::Current(), inner.get());
    inner.reset();
    // Once the last instance is gone, no instance is current.
    EXPECT_EQ(HDRProgressThread::Current(), nullptr);
}

TEST_F(ProgressService, ModelReportsFromWorkerThreadsReachTheWindow)
{
    // The reporter is cleared before the instance is built; the fixture's TearDown restores the
    // previous one.
    CProgressReport::SetReporter(nullptr);
    HDRProgressThread progress(1, "Laden", NEVER);
    CProgressReport::OpenCategory(1, false);
    CProgressReport::SetTitle("Bilder laden");
    // The model-side reports come from another thread. Both text lines arrive in order, and the
    // final 0.5 gives 50 for one declared category.
    std::thread worker([] {
        CProgressReport::AddMessage(1, "a.jpg: Datei ist kein Bild", 1);
        CProgressReport::AddMessage(1, "Lade Bild: b.jpg", 0, 0.25f);
        CProgressReport::AddMessage(1, 0.5f);
    });
    worker.join();
    EXPECT_TRUE(WaitUntil([&] { return BarValue(progress) == 50; }));
    EXPECT_EQ(LogLines(progress.Window()), QStringList({"a.jpg: Datei ist kein Bild", "Lade Bild: b.jpg"}));
    // The title set through CProgressReport is added after the construction title, as with
    // SetTitle.
    EXPECT_EQ(progress.Window()->windowTitle(), "Laden Bilder laden");
}

TEST_F(ProgressService, TitleAndClosing)
{
    HDRProgressThread progress(1, "Laden", 0);
    HDRProgressThread::SetTitle("Bild 3");
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.Window()->windowTitle(), "Laden Bild 3");
    HDRProgressThread::SetTitle("Bild 4");
    QCoreApplication::processEvents();
    EXPECT_EQ(progress.Window()->windowTitle(), "Laden Bild 4");
    // The user cannot close the window.
    EXPECT_FALSE(progress.Window()->close());
    EXPECT_TRUE(progress.Window()->isVisible());
}

TEST_F(ProgressService, CancelButtonMakesRoomForTheLog)
{
    HDRProgressThread progress(1, 0);
    HDRProgressWindow *window = progress.Window();
    const int heightBefore = window->height();
    // EnableCancelButton returns the cancel button and shows it, enabled, in place of the waiting
    // icon. It also shows the log and grows the window by at least the log's 200 px, while the
    // size stays fixed.
    QPushButton *cancel = window->EnableCancelButton(true);
    ASSERT_EQ(cancel, window->CancelButton());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(window->WaitingIcon()->isVisible());
    EXPECT_FALSE(window->ContinueButton()->isVisible());
    EXPECT_TRUE(window->MessageLog()->isVisible());
    EXPECT_GE(window->height(), heightBefore + 200);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

// ---- The window's look -----------------------------------------------------

namespace {

// Compares each channel of the pixel with the 0xRRGGBB integer, within the tolerance; alpha is
// ignored.
bool Near(QRgb pixel, int expected, int tolerance)
{
    return std::abs(qRed(pixel) - ((expected >> 16) & 0xFF)) <= tolerance &&
           std::abs(qGreen(pixel) - ((expected >> 8) & 0xFF)) <= tolerance &&
           std::abs(qBlue(pixel) - (expected & 0xFF)) <= tolerance;
}

} // namespace

TEST_F(ProgressService, WindowShowsTheSchemeColours)
{
    struct Case
    {
        int scheme; // -1: the start scheme
        int background;
        int border;
        int barMiddle;
    };
    const Case cases[] = {
        {-1, 0x0e0e09, 0x171711, 0x1e1e19},
        {0, 0x2e2e2e, 0x0f0f0f, 0x3e3e3e},
        {3, 0x8e8e8e, 0x4f4f4f, 0x9e9e9e},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scheme);
        if (c.scheme >= 0)
            CStyleSheetEngine::Global().SetScheme(c.scheme, 0, true);
        HDRProgressThread progress(1, 0);
        HDRProgressWindow *window = progress.Window();
        // grab renders the window into a pixmap whose pixels are then compared with the scheme's
        // colours.
        const QImage image = window->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The margin around the bar shows the window background.
        EXPECT_TRUE(Near(image.pixel(3, 2), c.background, 0)) << std::hex << image.pixel(3, 2);

        const QRect bar = window->ProgressBar()->geometry();
        const int middle = bar.top() + bar.height() / 2;
        // Left edge of the bar: its border; one pixel in at the middle: the
        // middle stop of its gradient (the chunk is empty at 0 %).
        EXPECT_TRUE(Near(image.pixel(bar.left(), middle), c.border, 0)) << std::hex << image.pixel(bar.left(), middle);
        // The tolerance of 3 allows for rounding in the gradient; the background and the border
        // must match exactly.
        EXPECT_TRUE(Near(image.pixel(bar.left() + 40, middle), c.barMiddle, 3))
            << std::hex << image.pixel(bar.left() + 40, middle);
    }
}

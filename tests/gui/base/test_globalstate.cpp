/*
 * Checks the global input router. Activate installs a receiver and tells it. Mouse presses and
 * releases and key presses and releases then go to the receiver's filter instead of their widget,
 * while moves and wheel turns are left alone. A receiver that declines an event ends the mode and
 * is told so, and that event reaches its widget. TearDown deletes the router, so each test starts
 * with none.
 */
#include "gui/base/globalstate.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class CRecordingReceiver : public IGlobalStateReceiver
{
public:
    void eventActivate() override { ++m_iActivated; }
    void eventDeactivate() override { ++m_iDeactivated; }
    // Records every routed type before running the hook, then returns m_bDecline: false keeps the
    // event from its widget, and true declines it and ends the mode.
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_Seen.push_back(event->type());
        if (m_OnEvent)
            m_OnEvent();
        return m_bDecline;
    }

    int m_iActivated = 0;
    int m_iDeactivated = 0;
    bool m_bDecline = false;
    std::vector<QEvent::Type> m_Seen;
    std::function<void()> m_OnEvent;
};

class GlobalStateTest : public ::testing::Test
{
protected:
    void TearDown() override { CGlobalState::DeleteInstance(); }
};

} // namespace

TEST_F(GlobalStateTest, TakenClicksNeverArriveDeclinedOnesEndTheMode)
{
    QPushButton button(QStringLiteral("Werkzeug"));
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    CRecordingReceiver pipette;
    CGlobalState::Activate(&pipette);
    EXPECT_EQ(pipette.m_iActivated, 1);

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0) << "a taken press never reaches its widget";
    EXPECT_EQ(pipette.m_Seen, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));

    // Moves and the wheel are never routed.
    QTest::mouseMove(&button, QPoint(5, 5));
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&button, &wheel);
    EXPECT_EQ(pipette.m_Seen.size(), 2u);

    QTest::keyClick(&button, Qt::Key_A);
    EXPECT_EQ(pipette.m_Seen.size(), 4u) << "key press and release are routed";

    pipette.m_bDecline = true;
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pipette.m_iDeactivated, 1);
    EXPECT_EQ(clicked.count(), 1) << "the declined press, and its release, reach the button";
    // Only the declined press was seen, four earlier events plus one; its release went straight to
    // the button.
    EXPECT_EQ(pipette.m_Seen.size(), 5u) << "after the mode ends nothing more is routed";
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_NE(CGlobalState::Instance(), nullptr) << "the router stays current until replaced";
}

TEST_F(GlobalStateTest, ReplacingAndEndingTellOnlyWhomTheySay)
{
    CGlobalState::Deactivate(); // no router: nothing happens
    CRecordingReceiver first;
    CRecordingReceiver second;
    CGlobalState::Activate(&first);
    CGlobalState::Activate(&second);
    EXPECT_EQ(first.m_iDeactivated, 0) << "a replaced receiver is not told";
    EXPECT_EQ(second.m_iActivated, 1);
    EXPECT_EQ(CGlobalState::Instance()->Receiver(), &second);

    QPushButton button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(first.m_Seen.empty());
    EXPECT_EQ(second.m_Seen.size(), 2u);

    CGlobalState::Deactivate();
    EXPECT_EQ(second.m_iDeactivated, 1);
    CGlobalState::DeleteInstance();
    EXPECT_EQ(CGlobalState::Instance(), nullptr);
    EXPECT_EQ(second.m_iDeactivated, 1) << "deleting tells nobody";

    // A receiver that hands over to another tool from inside its filter.
    CRecordingReceiver handing;
    CRecordingReceiver next;
    handing.m_bDecline = true;
    // The hook activates next while the router is still inside handing's filter, and handing then
    // declines; that decline must not end next's newly started mode.
    handing.m_OnEvent = [&] { CGlobalState::Activate(&next); };
    CGlobalState::Activate(&handing);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(CGlobalState::Instance()->Receiver(), &next);
    EXPECT_EQ(next.m_iDeactivated, 0) << "the new mode goes on";
    QTest::mouseRelease(&button, Qt::LeftButton);
    // The release goes to the new receiver and is the first event it sees.
    EXPECT_EQ(next.m_Seen.size(), 1u);
}

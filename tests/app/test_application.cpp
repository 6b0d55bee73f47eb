// The application object: file-open events before and after the main window
// exists, and the input filter of the slider animation.
#include "app/hdrapplication.h"

#include "engine/MP_calc.h"
#include "gui/main/hdrmainwindow.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

HDRApplication &App()
{
    return *static_cast<HDRApplication *>(QCoreApplication::instance());
}

void SendFileOpen(const QString &path)
{
    QFileOpenEvent event(path);
    QCoreApplication::sendEvent(&App(), &event);
}

// Animation mode on for the object's lifetime; the key flag is put back too.
class CAnimation
{
public:
    CAnimation() { MP_UI_SetAnimMode(1); }
    ~CAnimation()
    {
        MP_UI_SetAnimMode(0);
        MP_UI_SetKeyPressedMode(0);
    }
};

} // namespace

TEST(Application, KeepsTheLastFileOpenedBeforeTheMainWindow)
{
    ASSERT_EQ(g_pHDRMainWindow, nullptr);
    SendFileOpen(QStringLiteral("/pictures/first.jpg"));
    SendFileOpen(QStringLiteral("/pictures/second.tif"));
    EXPECT_EQ(App().PendingMessage(), QStringLiteral("/pictures/second.tif"));

    // Paths of the command line arrive the same way, made absolute; switches do not.
    App().PostFileOpenEvents({QStringLiteral("-rawdevelopment"), QStringLiteral("relative/third.png")});
    QCoreApplication::processEvents();
    EXPECT_EQ(App().PendingMessage(), QDir::current().absoluteFilePath(QStringLiteral("relative/third.png")));

    // Once the main window exists the events go to it and the pending one stays.
    {
        MP_UI_Init("", 1);
        HDRMainWindow window(-1, QString());
        // A path that names no picture: the window opens nothing, so no dialog waits.
        SendFileOpen(QStringLiteral("/pictures/fourth.xyz"));
        EXPECT_EQ(App().PendingMessage(), QDir::current().absoluteFilePath(QStringLiteral("relative/third.png")));
    }
    MP_UI_Release();

    EXPECT_FALSE(App().isRunning());
    EXPECT_FALSE(App().sendMessage(QStringLiteral("/pictures/a.jpg")));
}

TEST(Application, TheAnimationLetsOnlyPaintingAndKeysThrough)
{
    QLineEdit edit;
    QPushButton button;
    edit.show();
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);

    CAnimation animation;
    // Typing still reaches the widgets.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&edit, &letter);
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    EXPECT_EQ(MP_UI_GetKeyPressedMode(), 0);

    // A click is lost.
    const QPointF centre = QPointF(button.rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, centre, button.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button.mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    QCoreApplication::sendEvent(&button, &release);
    EXPECT_EQ(clicks.count(), 0);

    // A queued call is lost, not delayed.
    bool called = false;
    QMetaObject::invokeMethod(
        &edit, [&called]() { called = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();

    // Escape ends the animation and goes no further.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(App().eventFilter(&edit, &escape));
    EXPECT_EQ(MP_UI_GetKeyPressedMode(), 1);

    // Painting, resizing and closing pass.
    QEvent paint(QEvent::Paint);
    QEvent close(QEvent::Close);
    QEvent update(QEvent::UpdateRequest);
    QEvent resize(QEvent::Resize);
    for (QEvent *passing : {&paint, &close, &update, &resize})
        EXPECT_FALSE(App().eventFilter(&edit, passing)) << passing->type();
    QEvent focus(QEvent::FocusIn);
    EXPECT_TRUE(App().eventFilter(&edit, &focus));

    MP_UI_SetAnimMode(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    // Without the animation everything passes again.
    QCoreApplication::sendEvent(&button, &press);
    QCoreApplication::sendEvent(&button, &release);
    EXPECT_EQ(clicks.count(), 1);
}

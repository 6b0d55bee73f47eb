// The document hooks: start state without a main window, registration, and
// the pixmap hand-over of the default in and outside the GUI thread.

#include "model/documenthooks.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

// The two overridden answers differ from the default's (false and 8), so the test can tell which
// hooks Current() returns.
class FakeHooks : public CDefaultDocumentHooks
{
public:
    bool IsGammaViewChecked() const override { return true; }
    int GetSaveMode() const override { return 3; }
};

TEST(DocumentHooks, DefaultsRegistrationAndPixmapThread)
{
    // With no hooks registered, Current() falls back to a default object.
    IDocumentHooks::SetCurrent(nullptr);
    EXPECT_FALSE(IDocumentHooks::Current().IsGammaViewChecked());
    EXPECT_EQ(IDocumentHooks::Current().GetSaveMode(), 8);

    FakeHooks fake;
    IDocumentHooks::SetCurrent(&fake);
    EXPECT_EQ(&IDocumentHooks::Current(), &fake);
    EXPECT_TRUE(IDocumentHooks::Current().IsGammaViewChecked());
    EXPECT_EQ(IDocumentHooks::Current().GetSaveMode(), 3);
    IDocumentHooks::SetCurrent(nullptr);
    EXPECT_NE(&IDocumentHooks::Current(), &fake);

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(0xFF102030u);
    const QPixmap inGui = IDocumentHooks::Current().CreatePixmap(image);
    ASSERT_FALSE(inGui.isNull());
    EXPECT_EQ(inGui.toImage().pixel(2, 1), 0xFF102030u);

    bool bNullInWorker = false;
    // Outside the GUI thread, the default's CreatePixmap must give a null pixmap; the flag is read
    // only after wait(), so the worker's write is complete by then.
    QThread *worker = QThread::create([&] { bNullInWorker = IDocumentHooks::Current().CreatePixmap(image).isNull(); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(bNullInWorker);
}

} // namespace

// Pixmaps from pictures rendered in any thread, made in the GUI thread.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/main/hdrpixmapcreator.h"

#include <QImage>
#include <QPixmap>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A small picture that tells its index apart from every other.
QImage IndexedPicture(int index)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(index & 0xFF, (index >> 8) & 0xFF, 0x5A));
    image.setPixel(6, 4, qRgb(1, 2, 3));
    return image;
}

bool SamePicture(const QPixmap &pixmap, const QImage &image)
{
    return !pixmap.isNull() && pixmap.toImage().convertToFormat(QImage::Format_ARGB32) == image;
}

// Runs work in a thread while the GUI thread keeps its event loop turning,
// until the work is done (told through an atomic, which thread checkers see).
void RunWhileTurning(const std::function<void()> &work)
{
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> thread(QThread::create([&]() {
        work();
        done = true;
    }));
    thread->start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread->wait();
}

} // namespace

TEST_F(MainWindowTest, TheGuiThreadConvertsAtOnce)
{
    QImage image = IndexedPicture(3);
    HDRPixmapCreator creator(&image);
    EXPECT_TRUE(SamePicture(creator.pixmap, image));
    EXPECT_EQ(creator.image, &image);

    HDRPixmapCreator empty;
    EXPECT_TRUE(empty.pixmap.isNull());
    EXPECT_EQ(empty.image, nullptr);
    empty.Create(&image);
    EXPECT_TRUE(SamePicture(empty.pixmap, image));
    empty.Create(nullptr);
    EXPECT_TRUE(empty.pixmap.isNull());
}

TEST_F(MainWindowTest, AWorkerGetsTheGuiThreadsConversion)
{
    QImage image = IndexedPicture(11);
    QPixmap handedOver;
    RunWhileTurning([&]() {
        HDRPixmapCreator creator(&image);
        handedOver = creator.pixmap;
    });
    EXPECT_TRUE(SamePicture(handedOver, image));
    EXPECT_EQ(handedOver.toImage(), QPixmap::fromImage(image).toImage());
}

TEST_F(MainWindowTest, AGuiThreadConversionLeavesAWaitingWorkersHandOverAlone)
{
    // The worker's request is queued while the GUI thread converts its own
    // picture; the worker still gets its own picture.
    QImage workerImage = IndexedPicture(21);
    QImage guiImage = IndexedPicture(22);
    QPixmap handedOver;
    // Set in the worker as it asks for its conversion, which then waits
    // until the GUI thread turns its event loop.
    std::atomic<bool> requested{false};
    std::atomic<bool> done{false};
    const QMetaObject::Connection asking = QObject::connect(
        &W(), &HDRMainWindow::CreatePixmapThreadSafeSignal, &W(), [&requested] { requested = true; },
        Qt::DirectConnection);
    std::unique_ptr<QThread> thread(QThread::create([&]() {
        HDRPixmapCreator creator(&workerImage);
        handedOver = creator.pixmap;
        done = true;
    }));
    thread->start();
    while (!requested)
        QThread::yieldCurrentThread();
    QObject::disconnect(asking);
    HDRPixmapCreator own(&guiImage);
    EXPECT_TRUE(SamePicture(own.pixmap, guiImage));
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread->wait();
    EXPECT_TRUE(SamePicture(handedOver, workerImage));
}

TEST_F(MainWindowTest, TwoWorkersHandOverOneAtATimeWhileTheGuiThreadConvertsItsOwn)
{
    constexpr int PICTURES = 200;
    std::vector<QImage> images;
    for (int i = 0; i < 2 * PICTURES + 1; ++i)
        images.push_back(IndexedPicture(i));
    std::vector<QPixmap> results(2 * PICTURES);
    std::atomic<int> finished{0};
    auto worker = [&](int first) {
        return [&, first]() {
            for (int i = first; i < first + PICTURES; ++i) {
                HDRPixmapCreator creator(&images[i]);
                results[i] = creator.pixmap;
            }
            ++finished;
        };
    };
    std::unique_ptr<QThread> a(QThread::create(worker(0)));
    std::unique_ptr<QThread> b(QThread::create(worker(PICTURES)));
    a->start();
    b->start();
    int guiConversions = 0;
    bool guiCorrect = true;
    while (finished < 2) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        HDRPixmapCreator own(&images.back());
        guiCorrect = guiCorrect && SamePicture(own.pixmap, images.back());
        ++guiConversions;
    }
    a->wait();
    b->wait();
    EXPECT_TRUE(guiCorrect);
    EXPECT_GT(guiConversions, 0);
    for (int i = 0; i < 2 * PICTURES; ++i)
        EXPECT_TRUE(SamePicture(results[i], images[i])) << "picture " << i;
}

TEST(PixmapCreator, WithoutAMainWindowOnlyTheGuiThreadConverts)
{
    ASSERT_EQ(g_pHDRMainWindow, nullptr);
    QImage image = IndexedPicture(5);
    HDRPixmapCreator inGui(&image);
    EXPECT_TRUE(SamePicture(inGui.pixmap, image));
    std::atomic<bool> workerNull{false};
    std::unique_ptr<QThread> thread(QThread::create([&]() {
        HDRPixmapCreator inWorker(&image);
        workerNull = inWorker.pixmap.isNull();
    }));
    thread->start();
    thread->wait();
    EXPECT_TRUE(workerNull);
}

// The batch window's threads on their own: load threads decoding through the
// picture decoder, a preview pass stopped from the GUI thread, and a run
// cancelled from the GUI thread while its worker computes through the model.
// Also built on its own under ThreadSanitizer (scripts/tsan.sh).

#include "gui/windows/hdrbatchloadthread.h"
#include "gui/windows/hdrbatchpreviewsthread.h"
#include "gui/windows/hdrbatchprocessthread.h"

#include "model/batchrun.h"
#include "model/postprocessing.h"

#include "tests/model/test_postprocessing_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSemaphore>

#include <memory>

using namespace modeltest;

namespace {

// A JPEG or TIFF whose channels differ at every pixel.
QString WritePicture(const QString &path, int width, int height, FREE_IMAGE_FORMAT format)
{
    Bitmap bitmap = makePatternBitmap(width, height);
    FreeImage_Save(format, bitmap.get(), QFile::encodeName(path).constData(), format == FIF_JPEG ? 90 : 0);
    return path;
}

// Each series one picture file, computed at full size as the batch run does:
// a series of its own that registers nowhere, merged, then the chain.
class ModelSeries : public IBatchRunSeries
{
public:
    ModelSeries(const QStringList &files, CPostProcessing *chain) : m_Files(files), m_pChain(chain) {}
    ~ModelSeries() override
    {
        if (m_pChain)
            m_pChain->SetAccordingExposureSeries(nullptr);
    }

    int SeriesCount() const override { return static_cast<int>(m_Files.size()); }
    bool IsChecked(int) const override { return true; }
    QString Title(int i) const override { return QFileInfo(m_Files[i]).completeBaseName(); }
    uint16_t *CalculateResult(int i, int &width, int &height, QString &master) override
    {
        if (m_OnCompute)
            m_OnCompute(i);
        m_pChain->SetAccordingExposureSeries(nullptr);
        m_pSeries = std::make_unique<CExposureSeries>(false);
        QVector<SExposure> entries{SExposure{m_Files[i], nullptr, -1.0f}};
        m_pSeries->AddSeries(entries);
        if (m_pSeries->GetCount() == 0)
            return nullptr;
        width = m_pSeries->m_iWidth;
        height = m_pSeries->m_iHeight;
        master = m_Files[i];
        const QSize size(width, height);
        m_pChain->SetAccordingExposureSeries(m_pSeries.get());
        CPostProcessing::InitBuffer(m_pSeries->m_pusBuffer, size, size, false);
        m_pChain->Process(static_cast<unsigned>(width), static_cast<unsigned>(height), false);
        return CPostProcessing::GetBuffer();
    }
    void SeriesHandled(int) override {}

    std::function<void(int)> m_OnCompute;

private:
    QStringList m_Files;
    CPostProcessing *m_pChain;
    std::unique_ptr<CExposureSeries> m_pSeries;
};

class BatchThreads : public ChainTest
{
protected:
    QString Path(const char *name) const { return m_Dir.path() + QLatin1Char('/') + QString::fromUtf8(name); }
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(BatchThreads, LoadThreadsDecodeAWaveAndDropWhatIsNoWholePicture)
{
    EXPECT_EQ(HDRBatchLoadThread::LoadFlags(FIF_RAW), RAW_PREVIEW);
    EXPECT_EQ(HDRBatchLoadThread::LoadFlags(FIF_JPEG), JPEG_FAST);
    EXPECT_EQ(HDRBatchLoadThread::LoadFlags(FIF_TIFF), 0);

    const QString jpeg = WritePicture(Path("Grün 1.jpg"), 521, 500, FIF_JPEG);
    const QString tiff = WritePicture(Path("b.tif"), 37, 23, FIF_TIFF);
    QFile whole(jpeg);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile truncated(Path("cut.jpg"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(bytes.left(bytes.size() / 2));
    truncated.close();
    QFile text(Path("text.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    const struct
    {
        QString path;
        int width; // 0: no bitmap
    } cases[] = {{jpeg, 521}, {tiff, 37}, {Path("cut.jpg"), 0}, {Path("text.jpg"), 0}, {Path("gone.jpg"), 0}};
    std::vector<std::unique_ptr<HDRBatchLoadThread>> threads;
    for (const auto &c : cases)
        threads.push_back(std::make_unique<HDRBatchLoadThread>(c.path));
    // The window's priority: at IdlePriority (SCHED_IDLE, inherited by the
    // decoder process) nothing moves while other programs keep the cores busy.
    for (auto &thread : threads)
        thread->start(QThread::LowestPriority);
    for (size_t i = 0; i < threads.size(); ++i) {
        ASSERT_TRUE(threads[i]->WaitForEnd(QDeadlineTimer(60000)));
        SCOPED_TRACE(cases[i].path.toStdString());
        FIBITMAP *bitmap = threads[i]->m_pBitmap;
        EXPECT_EQ(bitmap ? static_cast<int>(FreeImage_GetWidth(bitmap)) : 0, cases[i].width);
        EXPECT_EQ(threads[i]->m_fPreviewLuminance, -1.0f);
    }
    // The window takes the bitmap and releases it; a thread deleted with one
    // releases it itself.
    threads[0]->ReleaseBitmap();
    EXPECT_EQ(threads[0]->m_pBitmap, nullptr);
}

// A scan of a large folder stopped from the GUI thread, as closing the batch
// window stops it: loads run one after another, each started when the last
// one's end has been handled; the stop waits for the load under way and
// gives back every bitmap, and the threads go only once they have ended.
TEST_F(BatchThreads, AScanStoppedFromTheGuiThreadWaitsForItsLoadAndGivesBackTheBitmaps)
{
    QVector<QThread *> threads;
    QVector<QPointer<HDRBatchLoadThread>> watched;
    QObject owner;
    for (int i = 0; i < 12; ++i) {
        auto *thread = new HDRBatchLoadThread(WritePicture(Path(qPrintable(QStringLiteral("bild%1.jpg").arg(i))),
                                                           520, 500, FIF_JPEG));
        thread->setParent(&owner);
        threads.append(thread);
        watched.append(thread);
    }
    int handled = 0;
    for (QThread *thread : threads) {
        QObject::connect(thread, &QThread::finished, &owner, [&threads, &handled, thread] {
            const qsizetype index = threads.indexOf(thread);
            if (index < 0)
                return;
            ++handled;
            if (index + 1 < threads.size())
                threads[index + 1]->start(QThread::LowestPriority);
        });
    }
    threads.first()->start(QThread::LowestPriority);
    QDeadlineTimer deadline(120000);
    while (handled < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    ASSERT_GE(handled, 3);

    HDRBatchLoadThread::StopAll(threads);
    EXPECT_TRUE(threads.isEmpty());
    for (const QPointer<HDRBatchLoadThread> &thread : watched) {
        ASSERT_FALSE(thread.isNull());
        EXPECT_FALSE(thread->isRunning());
        EXPECT_EQ(thread->m_pBitmap, nullptr);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<HDRBatchLoadThread> &thread : watched)
        EXPECT_TRUE(thread.isNull());
}

TEST_F(BatchThreads, APreviewPassWalksEveryIndexAndAStopFromTheGuiThreadEndsIt)
{
    QObject receiver;
    std::vector<quint32> received;
    {
        HDRBatchPreviewsThread pass(4);
        QObject::connect(&pass, &HDRBatchPreviewsThread::calculatePreview, &receiver,
                         [&received](quint32 i) { received.push_back(i); });
        pass.start(QThread::LowestPriority);
        ASSERT_TRUE(pass.WaitForEnd(QDeadlineTimer(60000)));
        QCoreApplication::processEvents();
    }
    // The requests arrive queued, in index order.
    EXPECT_EQ(received, (std::vector<quint32>{0, 1, 2, 3}));

    QSemaphore atThird;
    QSemaphore goOn;
    HDRBatchPreviewsThread pass(100);
    std::vector<quint32> walked;
    QObject::connect(
        &pass, &HDRBatchPreviewsThread::calculatePreview, &pass,
        [&](quint32 i) {
            walked.push_back(i);
            if (i == 2) {
                atThird.release();
                goOn.acquire();
            }
        },
        Qt::DirectConnection);
    pass.start(QThread::LowestPriority);
    atThird.acquire();
    pass.m_bStop = true;
    goOn.release();
    ASSERT_TRUE(pass.WaitForEnd(QDeadlineTimer(60000)));
    EXPECT_EQ(walked, (std::vector<quint32>{0, 1, 2}));
}

TEST_F(BatchThreads, ARunCancelledFromTheGuiThreadDuringTheThirdOfFiveSavesThreeAndStops)
{
    QStringList files;
    for (const char *name : {"s0.jpg", "s1.jpg", "s2.jpg", "s3.jpg", "s4.jpg"})
        files << WritePicture(Path(name), 500, 501, FIF_JPEG);
    const QString target = Path("out");
    ASSERT_TRUE(QDir().mkpath(target));
    CPostProcessing chain;
    chain.m_vecOperators = {makeOperator("MP_calcPixelLocalContrast",
                                         {parameter(0, {0.5f}), parameter(0, {0.6f}),
                                          parameter(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f,
                                                        1.0f, 1.0f}),
                                          parameter(5, {0.0f, 100.0f}), parameter(6, {1.0f, 0.3f, 0.3f})})};
    COptions::getInstance()->m_bPreviewMode = false;
    ModelSeries series(files, &chain);
    QSemaphore atThird;
    QSemaphore goOn;
    series.m_OnCompute = [&](int i) {
        if (i == 2) {
            atThird.release();
            goOn.acquire();
        }
    };
    std::atomic<bool> cancel{false};
    std::vector<quint32> handled;
    QObject receiver;
    {
        HDRBatchProcessThread run(&series, target, QStringLiteral(".tiff"), &cancel);
        QObject::connect(&run, &HDRBatchProcessThread::removeBatchExposure, &receiver,
                         [&handled](quint32 i) { handled.push_back(i); });
        run.start(QThread::InheritPriority);
        atThird.acquire();
        cancel = true;
        goOn.release();
        ASSERT_TRUE(run.WaitForEnd(QDeadlineTimer(120000)));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(handled, (std::vector<quint32>{4, 3, 2}));
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name),
              (QStringList{"s2.tiff", "s3.tiff", "s4.tiff"}));
    EXPECT_EQ(g_pExposureSeries, nullptr);
}

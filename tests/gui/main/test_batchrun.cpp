// The batch run as a user runs it: the batch command of the main window, a
// folder of pictures scanned and previewed, a target folder, the start, and
// the result files compared with the model's own run of each picture. Also
// the scan's answers to folders it cannot use and to files that are no
// whole picture, and a start without a preset.

#include "tests/gui/main/documenttest.h"

#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/windows/hdrbatchexposurewidget.h"
#include "gui/windows/hdrbatchwindow.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"
#include "model/batchrun.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <FreeImage.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

class BatchRunInWindow : public DocumentTest
{
protected:
    HDRBatchWindow &B() { return *W().m_pBatchWindow; }

    // Delivers events until done() holds or five minutes have passed.
    static bool RunUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(300000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }
    // A picture at least 500 pixels a side whose channels differ per pixel.
    QString Picture(const QString &folder, const QString &name, int w, int h, int seed)
    {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb((x * 3 + seed * 40) & 255, (y * 5 + seed * 7) & 255, (x + y + seed) & 255));
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QStringList SeriesTitles()
    {
        QStringList titles;
        for (HDRBatchExposureWidget *widget : B().m_aSeriesWidgets)
            titles << (widget ? widget->title() : QStringLiteral("-"));
        return titles;
    }
    // Scans folder in the window as the source field does, to the end of the
    // preview pass.
    bool Scan(const QString &folder)
    {
        B().m_pSourcePathEdit->setText(folder);
        // A folder without pictures starts no thread and no preview pass.
        return RunUntil(
            [this] { return !B().m_bLoading && (B().m_bPreviewsDone || B().m_vLoadThreads.isEmpty()); });
    }
};

// The RGB16 pixels of a 16-bit TIFF, top row first.
std::vector<uint16_t> ReadTiff16(const QString &path, int &width, int &height)
{
    std::vector<uint16_t> pixels;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bitmap)
        return pixels;
    width = static_cast<int>(FreeImage_GetWidth(bitmap));
    height = static_cast<int>(FreeImage_GetHeight(bitmap));
    if (FreeImage_GetImageType(bitmap) == FIT_RGB16) {
        for (int y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, height - 1 - y));
            for (int x = 0; x < width; ++x)
                pixels.insert(pixels.end(), {row[x].red, row[x].green, row[x].blue});
        }
    }
    FreeImage_Unload(bitmap);
    return pixels;
}

} // namespace

TEST_F(BatchRunInWindow, TheBatchCommandSavesEachPictureAsTheModelsOwnRunMakesIt)
{
    const QString source = m_Dir.path() + QStringLiteral("/Quelle ü");
    const QString target = m_Dir.path() + QStringLiteral("/Ziel");
    QDir().mkpath(target);
    const QStringList pictures = {Picture(source, QStringLiteral("a.png"), 503, 500, 1),
                                  Picture(source, QStringLiteral("B.png"), 500, 507, 2),
                                  Picture(source, QStringLiteral("c.png"), 511, 502, 3)};
    TextFile(QStringLiteral("Quelle ü/liesmich.txt"));

    int stage = 0;
    QStringList titles;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *raw = qobject_cast<HDRRAWDevelopmentWindow *>(modal)) {
            raw->reject();
            return;
        }
        if (modal != &B())
            return;
        if (stage == 0) {
            stage = 1;
            B().m_pSourcePathEdit->setText(source);
        } else if (stage == 1 && B().m_aSeriesWidgets.size() == 3 && !B().m_bLoading && B().m_bPreviewsDone) {
            stage = 2;
            titles = SeriesTitles();
            B().m_pTargetPathEdit->setText(target);
            B().m_pTargetFormatCombo->setCurrentIndex(B().m_pTargetFormatCombo->findData(QStringLiteral(".tiff")));
            B().m_pStartButton->click();
        } else if (stage == 2 && !B().m_pProcessThread && !B().m_pProgressThread) {
            stage = 3;
            B().close();
        }
    });
    driver.start();
    W().batchProcessingAct->trigger();
    driver.stop();
    ASSERT_EQ(stage, 3);

    // One series per picture, in the listing's order (with subfolders, as
    // the form's defaults have it: without regard to case).
    EXPECT_EQ(titles, (QStringList{"a_png", "B_png", "c_png"}));
    EXPECT_TRUE(Logged(QStringLiteral("Batchfiles before Extension Filter: 4")));
    EXPECT_TRUE(Logged(QStringLiteral("Batchfiles after Extension Filter: 3")));
    // The batch's series never became the document.
    EXPECT_EQ(g_pExposureSeries, nullptr);

    // The model's own run of each picture: a series of its own at full size,
    // merged with the dock's operator, the first preset on it.
    CPostProcessing *chain = W().m_pPresetsDockWidget->GetPresetGroupBox(0)->m_pPostProcessing;
    ASSERT_NE(chain, nullptr);
    COptions::getInstance()->m_bPreviewMode = false;
    for (const QString &picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        CExposureSeries series(false);
        series.m_strHDRKernelName = W().m_pHDROperatorDock->GetKernelName();
        W().m_pHDROperatorDock->GetParameterValues(&series.m_fHDRParameters[0][0]);
        QVector<SExposure> entries{SExposure{picture, nullptr, -1.0f}};
        series.AddSeries(entries);
        ASSERT_EQ(series.GetCount(), 1);
        const QSize size(series.m_iWidth, series.m_iHeight);
        chain->SetAccordingExposureSeries(&series);
        CPostProcessing::InitBuffer(series.m_pusBuffer, size, size, false);
        chain->Process(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()), false);
        const uint16_t *expected = CPostProcessing::GetBuffer();
        chain->SetAccordingExposureSeries(nullptr);
        int width = 0, height = 0;
        const QString file = target + QLatin1Char('/') + QFileInfo(picture).completeBaseName() + QStringLiteral("_png.tiff");
        const std::vector<uint16_t> written = ReadTiff16(file, width, height);
        ASSERT_EQ(QSize(width, height), size);
        ASSERT_EQ(written.size(), static_cast<size_t>(width) * height * 3);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), expected));
    }
    COptions::getInstance()->m_bPreviewMode = true;
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 3);
}

TEST_F(BatchRunInWindow, WhatTheScanDropsAStartWithoutPresetAndAReadOnlyTarget)
{
    // One picture per series, as the form's defaults have it.
    B().m_pMatchModeCombo->setCurrentIndex(HDRBatchWindow::SINGLE_PICTURE_GROUPING);
    // Non-pictures only.
    QDir().mkpath(m_Dir.path() + QStringLiteral("/nur text"));
    TextFile(QStringLiteral("nur text/notiz.txt"));
    ASSERT_TRUE(Scan(m_Dir.path() + QStringLiteral("/nur text")));
    EXPECT_EQ(B().m_pStatusLabel->text(), QStringLiteral("Der Quellordner enthält keine Bilddateien."));
    EXPECT_TRUE(B().m_aSeriesWidgets.isEmpty());

    // Damaged, vanished-by-name, too small and not-a-picture files are
    // dropped; the scan goes on with the rest.
    const QString folder = m_Dir.path() + QStringLiteral("/gemischt");
    Picture(folder, QStringLiteral("gut.png"), 500, 500, 4);
    Picture(folder, QStringLiteral("klein.png"), 400, 300, 5);
    const QString whole = Picture(folder, QStringLiteral("ganz.jpg"), 520, 500, 6);
    QFile full(whole);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    full.close();
    QFile cut(folder + QStringLiteral("/halb.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    TextFile(QStringLiteral("gemischt/falsch.tif"));
    ASSERT_TRUE(Scan(folder));
    EXPECT_EQ(SeriesTitles(), (QStringList{"ganz_jpg", "gut_png"}));
    EXPECT_EQ(B().m_pStatusLabel->text(),
              QStringLiteral("Bilder anpassen oder Berechnung starten - Ausgelassene Dateien: 3"));

    // Without a preset a start is refused with a message; nothing runs.
    const QString target = m_Dir.path() + QStringLiteral("/ziel");
    QDir().mkpath(target);
    B().m_pTargetPathEdit->setText(target);
    B().m_pPresetCombo->setCurrentIndex(-1);
    B().startClicked();
    EXPECT_EQ(B().m_pStatusLabel->text(), QStringLiteral("Bitte eine Voreinstellung für die Nachbearbeitung wählen."));
    EXPECT_EQ(B().m_pProcessThread, nullptr);
    EXPECT_FALSE(B().m_bStartRequested);

    // Stop twice, late signals of stopped threads, a relative folder.
    B().stopClicked();
    B().stopClicked();
    B().stopPreviewCalculation();
    B().stopPreviewCalculation();
    QCoreApplication::processEvents();
    B().m_pSourcePathEdit->setText(QStringLiteral("relativ/ordner"));
    EXPECT_EQ(B().m_pStatusLabel->text(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty());

    // A read-only target: the file error of each series, nothing written,
    // and the progress window waits for "continue".
    const QString source = m_Dir.path() + QStringLiteral("/quelle");
    Picture(source, QStringLiteral("eins.png"), 500, 500, 7);
    Picture(source, QStringLiteral("zwei.png"), 500, 500, 8);
    const QString locked = m_Dir.path() + QStringLiteral("/gesperrt");
    QDir().mkpath(locked);
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool bypass = testsupport::setPermissionBypass(false);
    // Presses the progress window's "continue"; the batch window stays open.
    CDialogAnswerer answerer([this](QWidget *modal) {
        if (modal != &B())
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
    });
    B().setWindowMode(0);
    B().show();
    ASSERT_TRUE(Scan(source));
    ASSERT_EQ(B().m_aSeriesWidgets.size(), 2);
    B().m_pTargetPathEdit->setText(locked);
    B().m_pStartButton->click();
    ASSERT_TRUE(RunUntil([this] { return !B().m_pProcessThread && !B().m_pProgressThread; }));
    B().close();
    testsupport::setPermissionBypass(bypass);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
    const QString log = answerer.m_ProgressLogs.first();
    EXPECT_TRUE(log.contains(locked + QStringLiteral("/eins_png.jpg"))) << log.toStdString();
    EXPECT_TRUE(log.contains(locked + QStringLiteral("/zwei_png.jpg"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("2/2 abgeschlossen"))) << log.toStdString();

    // Re-sort mode (no control shows it) moves each checked series' files
    // into a folder named after the series and computes nothing; the files
    // of an unchecked series stay where they are.
    const QString sorted = m_Dir.path() + QStringLiteral("/sortiert");
    QDir().mkpath(sorted);
    Picture(source, QStringLiteral("drei.png"), 500, 500, 9);
    B().show();
    ASSERT_TRUE(Scan(source));
    ASSERT_EQ(SeriesTitles().size(), 3);
    for (HDRBatchExposureWidget *widget : B().m_aSeriesWidgets)
        if (widget->title() == QStringLiteral("drei_png"))
            widget->setChecked(false);
    B().m_pTargetPathEdit->setText(sorted);
    B().m_pResortCheck->setChecked(true);
    B().m_pStartButton->click();
    ASSERT_TRUE(RunUntil([this] { return !B().m_pProgressThread && B().m_pSourcePathEdit->text().isEmpty(); }));
    B().close();
    EXPECT_EQ(QDir(source).entryList(QDir::Files), QStringList{"drei.png"});
    EXPECT_TRUE(QFileInfo::exists(sorted + QStringLiteral("/eins_png/eins.png")));
    EXPECT_TRUE(QFileInfo::exists(sorted + QStringLiteral("/zwei_png/zwei.png")));
    EXPECT_EQ(QDir(sorted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"eins_png", "zwei_png"}));
}

// The progress window's cancel pressed once a series has started, in three
// runs one after another in one opening of the window: the series being
// worked on is finished and saved, no further one starts, and the run
// ends as a whole run does. In the last run another source folder was typed
// just before the start: the field takes a typed folder only once typing
// pauses, that is, during the run, which must neither scan it nor start a
// second run.
TEST_F(BatchRunInWindow, ACancelSavesTheSeriesBeingWorkedOnAndStartsNoOther)
{
    const QString source = m_Dir.path() + QStringLiteral("/fuenf");
    for (int i = 0; i < 5; ++i)
        Picture(source, QStringLiteral("s%1.png").arg(i), 1000, 800, i);
    const QString other = m_Dir.path() + QStringLiteral("/andere");
    for (int i = 0; i < 2; ++i)
        Picture(other, QStringLiteral("t%1.png").arg(i), 1000, 800, i);
    const struct
    {
        int cancelDuring; // the series, counted from 1, being worked on when cancel is pressed
        bool typeOtherSource;
        QStringList written;
    } runs[] = {{2, false, {"s3_png.jpg", "s4_png.jpg"}},
                {1, false, {"s4_png.jpg"}},
                {2, true, {"s3_png.jpg", "s4_png.jpg"}}};
    const int runCount = static_cast<int>(std::size(runs));

    int run = 0;
    int stage = 0;
    // The run's messages, from whichever thread reports them.
    std::mutex logMutex;
    QStringList logs[std::size(runs)];
    bool listening = false;
    QDeadlineTimer deadline(std::chrono::minutes(15));
    // The worker waits at the start of the series to be cancelled until the
    // cancel has been pressed: the press falls into that series however a
    // busy machine paces the worker and the GUI thread. The run reads its
    // clock as each series starts and as it ends.
    std::atomic<int> clockReads{0};
    std::atomic<int> holdAtRead{-1};
    std::atomic<bool> held{false};
    std::atomic<bool> pressed{false};
    QElapsedTimer runClock;
    runClock.start();
    CBatchRun::SetClock([&] {
        if (clockReads++ == holdAtRead) {
            held = true;
            while (!pressed && !deadline.hasExpired())
                QThread::msleep(5);
        }
        return double(runClock.elapsed());
    });
    QTimer driver;
    driver.setInterval(5);
    const auto target = [this](int r) { return m_Dir.path() + QStringLiteral("/ziel%1").arg(r); };
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *raw = qobject_cast<HDRRAWDevelopmentWindow *>(modal)) {
            raw->reject();
            return;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "run " << run << " stuck in stage " << stage;
            pressed = true;
            run = runCount;
            B().done(0);
            return;
        }
        HDRProgressThread *progress = HDRProgressThread::Current();
        if (stage == 2 && progress && !listening) {
            listening = true;
            QObject::connect(
                progress, &HDRProgressThread::sendMessage, progress,
                [&, run](const SMessage &message, f32) {
                    std::lock_guard<std::mutex> lock(logMutex);
                    logs[run] << message.m_sText;
                },
                Qt::DirectConnection);
        }
        if (stage == 0 && (modal == &B() || run > 0)) {
            stage = 1;
            B().m_pSourcePathEdit->setText(source);
        } else if (stage == 1 && B().m_aSeriesWidgets.size() == 5 && !B().m_bLoading && B().m_bPreviewsDone) {
            stage = 2;
            clockReads = 0;
            holdAtRead = 2 * (runs[run].cancelDuring - 1);
            held = false;
            pressed = false;
            QDir().mkpath(target(run));
            B().m_pTargetPathEdit->setText(target(run));
            if (runs[run].typeOtherSource) {
                B().m_pSourcePathEdit->selectAll();
                QTest::keyClicks(B().m_pSourcePathEdit, other);
            }
            B().m_pStartButton->click();
        } else if (stage == 2 && held) {
            stage = 3;
            QPushButton *cancel = progress->Window()->CancelButton();
            EXPECT_TRUE(cancel->isVisible() && cancel->isEnabled());
            QTest::mouseClick(cancel, Qt::LeftButton);
            pressed = true;
        } else if (stage == 3 && !B().m_pProcessThread && !B().m_pProgressThread) {
            stage = 0;
            listening = false;
            if (++run == runCount)
                B().close();
        }
    });
    driver.start();
    W().batchProcessingAct->trigger();
    driver.stop();
    CBatchRun::SetClock({});
    ASSERT_EQ(run, runCount);

    for (int r = 0; r < runCount; ++r) {
        SCOPED_TRACE(r);
        std::lock_guard<std::mutex> lock(logMutex);
        const QString log = logs[r].join(QLatin1Char('\n'));
        EXPECT_EQ(QDir(target(r)).entryList(QDir::Files, QDir::Name), runs[r].written) << log.toStdString();
        const int done = static_cast<int>(runs[r].written.size());
        EXPECT_TRUE(log.contains(QStringLiteral("Wird abgebrochen"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("%1/5 abgeschlossen").arg(done))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("%1/5 abgeschlossen").arg(done + 1))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("s%1_png").arg(4 - done))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("t0_png"))) << log.toStdString();
    }
}

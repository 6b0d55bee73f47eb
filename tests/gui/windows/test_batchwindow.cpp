// The batch window and its series on their own, without the main window and
// its docks: the list's height for the main window's width and the two
// modes, the images count, the series' titles, context menus and hover
// preview, the form's reset, an invalid source, the re-sort warning, and the
// merged picture as preview when no preset tile is chosen.

#include "gui/windows/hdrbatchwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/windows/hdrbatchexposurewidget.h"
#include "gui/windows/hdrbatchprocessthread.h"
#include "model/batchrun.h"
#include "model/postprocessing.h"
#include "platform/paths.h"
#include "tests/model/test_model_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <atomic>
#include <climits>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The texts of a menu's entries, "-" for a separator.
QStringList EntryTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

using namespace modeltest;

class BatchWindowAlone : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_pWindow = std::make_unique<HDRBatchWindow>(nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        m_pWindow.reset();
        // The temporary folder's removal goes by decoded names and misses these.
        for (const QByteArray &path : std::as_const(m_RawNamedFiles))
            ::unlink(path.constData());
        HDRBatchWindow::s_MainWindowWidth = m_DefaultWidth;
        HDRBatchWindow::s_ScreenHeight = m_DefaultScreen;
        HDRBatchWindow::s_ScreenArea = nullptr;
        HDRBatchWindow::s_uiCurrentPPPresetIdx = 0;
        HDRDialogSeams::s_ExistingDirectory = nullptr;
        HDRDialogSeams::s_Exec = nullptr;
        MP_UI_SetIsBatchMode(0);
        ModelTest::TearDown();
    }

    HDRBatchWindow &B() { return *m_pWindow; }

    // A batch picture of a file name, its three channels different in every pixel.
    static CExposureBatch *Picture(const QString &path, int w = 503, int h = 500)
    {
        Bitmap bitmap = makePatternBitmap(w, h);
        auto *picture = new CExposureBatch;
        EXPECT_TRUE(picture->Load(path, bitmap.get()));
        EXPECT_TRUE(picture->Prepare(bitmap.get(), -1.0f));
        return picture;
    }

    HDRBatchExposureWidget *AddSeries(const QString &name)
    {
        HDRBatchExposureWidget *widget = B().addBatchExposureSeries(Picture(m_Dir.path() + QLatin1Char('/') + name));
        QApplication::processEvents();
        return widget;
    }

    QString Png(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(40 + x % 200, 90 + y % 150, 200 - (x + y) % 180));
        const QString path = m_Dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The entries of the context menu a right click on the widget opens,
    // "-" for a separator; "none" when no menu opens.
    static QStringList MenuOf(HDRBatchExposureWidget *widget)
    {
        QStringList entries{QStringLiteral("none")};
        QTimer::singleShot(0, [&entries] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                entries = EntryTexts(menu->actions());
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
        return entries;
    }

    // A folder of count pictures, each its own series: a scan that takes a while.
    QString LargeFolder(int count)
    {
        QDir().mkpath(m_Dir.path() + QStringLiteral("/viele"));
        for (int i = 0; i < count; ++i)
            Png(QStringLiteral("viele/bild%1.png").arg(i, 3, 10, QLatin1Char('0')), 500, 500);
        return m_Dir.path() + QStringLiteral("/viele");
    }
    // Delivers events until done() holds or a minute has passed.
    static bool WaitUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    int RunningThreads()
    {
        int running = 0;
        for (const QThread *thread : B().findChildren<QThread *>())
            running += thread->isRunning() ? 1 : 0;
        return running;
    }
    // The window's scan of folder, until its first series is listed and more loads are under way.
    bool ScanUnderWay(const QString &folder)
    {
        B().setWindowMode(0);
        B().show();
        B().m_pSourcePathEdit->setText(folder);
        return WaitUntil([this] { return B().getNumVisibleBatchExposures() >= 1 && B().m_bLoading; });
    }

    // A folder under the test's own of pictures given as name, width, height.
    QString PictureFolder(const QString &name, const QList<std::tuple<QString, int, int>> &pictures)
    {
        EXPECT_TRUE(QDir().mkpath(m_Dir.path() + QLatin1Char('/') + name));
        for (const auto &[file, w, h] : pictures)
            Png(name + QLatin1Char('/') + file, w, h);
        return m_Dir.path() + QLatin1Char('/') + name;
    }
    // The window's scan of folder as the source field starts it, to the end of its preview pass.
    bool ScanToEnd(const QString &folder)
    {
        B().m_pSourcePathEdit->setText(folder);
        return WaitUntil([this] { return !B().m_bLoading && B().m_bPreviewsDone; });
    }

    // An empty file of a name that need not be UTF-8, in folder.
    void RawNamedFile(const QString &folder, const QByteArray &name)
    {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << path.toStdString();
        ::close(fd);
        m_RawNamedFiles.append(path);
    }
    // A folder of count empty files whose names are no UTF-8, which the scan
    // leaves out unread; every longEvery-th name (none for 0) is 200 letters longer.
    QString UnreadableNamesFolder(int count, int longEvery)
    {
        const QString folder = m_Dir.path() + QStringLiteral("/viele");
        EXPECT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < count; ++i) {
            QByteArray name = QByteArray("\xff") + QByteArray::number(i);
            if (longEvery > 0 && i % longEvery == longEvery - 1)
                name += QByteArray(200, 'w');
            RawNamedFile(folder, name + ".jpg");
        }
        return folder;
    }
    // Where a widget stands on the screen.
    static QRect OnScreen(const QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
    static std::string Text(const QRect &rect)
    {
        return QStringLiteral("%1,%2 to %3,%4")
            .arg(rect.left())
            .arg(rect.top())
            .arg(rect.right())
            .arg(rect.bottom())
            .toStdString();
    }

    std::unique_ptr<HDRBatchWindow> m_pWindow;
    QTemporaryDir m_Dir;
    std::function<int()> m_DefaultWidth = HDRBatchWindow::s_MainWindowWidth;
    std::function<int()> m_DefaultScreen = HDRBatchWindow::s_ScreenHeight;
    QList<QByteArray> m_RawNamedFiles;
};

// The window with a presets dock of one preset, so that a run can start,
// and the run's clock as the place where its worker is held at the start of
// its first series.
class BatchWindowRun : public BatchWindowAlone
{
protected:
    void SetUp() override
    {
        BatchWindowAlone::SetUp();
        PL_SetContentsFolder(m_Bundle.path());
        ASSERT_TRUE(QDir().mkpath(m_Bundle.path() + QStringLiteral("/settings")));
        CPostProcessing preset;
        preset.m_strDisplayName = QStringLiteral("Klar");
        preset.m_strCategory = QStringLiteral("natural");
        preset.m_uiTimeStamp = 1;
        SOperator solarize;
        solarize.SetKernel(QStringLiteral("MP_calcPixelColorSolarize"));
        SParameter slider;
        slider.m_pfValues[0] = 0.5f;
        solarize.m_vecParameters.append(slider);
        preset.m_vecOperators.append(solarize);
        ASSERT_TRUE(preset.ToSettings(m_Bundle.path() + QStringLiteral("/settings/varnelopp_v2_klar.ini")));
        m_pPresets = std::make_unique<HDRPresetsDockWidget>(QStringLiteral("Voreinstellungen"), nullptr);
        ASSERT_FALSE(m_pPresets->m_vecPresetGroupBoxes.isEmpty());
        m_pWindow = std::make_unique<HDRBatchWindow>(nullptr, nullptr, m_pPresets.get());
    }
    void TearDown() override
    {
        // A worker still held (a failed test) goes on.
        m_bRelease = true;
        m_pWindow.reset();
        m_pPresets.reset();
        CBatchRun::SetClock({});
        HDRPresetTimerStopHelper::m_uiRefCnt = 0;
        PL_SetContentsFolder(QString());
        BatchWindowAlone::TearDown();
    }

    // The next run's worker waits at the start of its first series until
    // release() holds, twenty seconds at most; m_AtFirst tells it is there.
    void HoldFirstSeries(std::function<bool()> release)
    {
        auto first = std::make_shared<std::atomic<bool>>(true);
        CBatchRun::SetClock([this, release, first] {
            if (first->exchange(false)) {
                m_AtFirst.release();
                QDeadlineTimer deadline(20000);
                while (!release() && !deadline.hasExpired())
                    QThread::msleep(5);
            }
            return 0.0;
        });
    }
    // Scans folder, takes target and starts the run; true once its worker waits at the first series.
    bool StartHeld(const QString &folder, const QString &target)
    {
        if (!ScanToEnd(folder))
            return false;
        B().m_pTargetPathEdit->setText(target);
        B().m_pStartButton->click();
        bool held = false;
        return B().IsRunning() && WaitUntil([this, &held] { return held = held || m_AtFirst.tryAcquire(); });
    }
    // a.png, b.png and c.png, each a series of its own; c is run first.
    QString ThreeSeriesFolder()
    {
        QList<std::tuple<QString, int, int>> pictures;
        for (const char *name : {"a.png", "b.png", "c.png"})
            pictures.append({QString::fromLatin1(name), 500, 500});
        return PictureFolder(QStringLiteral("drei"), pictures);
    }
    // The names of the files left out, as text that a failure prints readably.
    std::string LeftOut() { return B().m_slLeftOutFiles.join(QStringLiteral(" | ")).toStdString(); }
    // The files in target, in name order, as text.
    static std::string Results(const QString &target)
    {
        return QDir(target).entryList(QDir::Files, QDir::Name).join(QStringLiteral(", ")).toStdString();
    }

    QTemporaryDir m_Bundle;
    std::unique_ptr<HDRPresetsDockWidget> m_pPresets;
    QSemaphore m_AtFirst;
    std::atomic<bool> m_bRelease{false};
};

} // namespace

TEST_F(BatchWindowAlone, TheListHeightFollowsTheMainWindowWidthAndTheModeSwitchesTheForm)
{
    struct SCase
    {
        int width;
        int mode;
        int height;
    };
    HDRBatchWindow::s_ScreenHeight = [] { return 0; };
    for (const SCase c : {SCase{1000, 0, 460}, SCase{1000, 1, 600}, SCase{800, 0, 315}, SCase{800, 1, 415}}) {
        HDRBatchWindow::s_MainWindowWidth = [c] { return c.width; };
        B().setWindowMode(c.mode);
        EXPECT_EQ(B().m_pScrollArea->maximumHeight(), c.height) << c.width << " " << c.mode;
        EXPECT_EQ(B().m_pScrollArea->minimumHeight(), c.height);
    }
    // Browser: a wide source field and only the close button in the row.
    EXPECT_EQ(B().windowTitle(), QStringLiteral("Bilddaten-Browser"));
    EXPECT_EQ(B().m_pSourcePathEdit->maximumWidth(), HDRBatchWindow::BROWSER_SOURCE_WIDTH);
    EXPECT_TRUE(B().m_pOutputGroup->isHidden());
    EXPECT_TRUE(B().m_pStartButton->isHidden());
    EXPECT_FALSE(B().m_pCloseBrowserButton->isHidden());
    B().setWindowMode(0);
    EXPECT_EQ(B().windowTitle(), QStringLiteral("Stapelverarbeitung"));
    EXPECT_EQ(B().m_pSourcePathEdit->maximumWidth(), HDRBatchWindow::FIELD_WIDTH);
    for (QWidget *shown : {static_cast<QWidget *>(B().m_pProcessingGroup), static_cast<QWidget *>(B().m_pOutputGroup),
                           static_cast<QWidget *>(B().m_pStatusLabel), static_cast<QWidget *>(B().m_pDefaultButton),
                           static_cast<QWidget *>(B().m_pCancelButton), static_cast<QWidget *>(B().m_pStartButton)})
        EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(B().m_pCloseBrowserButton->isHidden());
    // Controls the window does not offer stay hidden in both modes.
    EXPECT_TRUE(B().m_pMatchModeCombo->isHidden());
    EXPECT_TRUE(B().m_pResortCheck->isHidden());
    EXPECT_TRUE(B().m_pHDRPresetCombo->isHidden());
    EXPECT_TRUE(B().m_pPanoramaCheck->isHidden());
    EXPECT_TRUE(B().m_pOptimizerCheck->isHidden());
}

// The form's captions show their whole text, the German ones included.
TEST_F(BatchWindowAlone, EveryCaptionOfTheFormShowsItsWholeText)
{
    B().setWindowMode(0);
    B().show();
    QApplication::processEvents();
    for (const QGroupBox *group : B().findChildren<QGroupBox *>()) {
        if (group->isHidden())
            continue;
        for (const QLabel *label : group->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->isHidden() || label->text().isEmpty() || label->wordWrap())
                continue;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        }
    }
}

TEST_F(BatchWindowAlone, TheListStopsWhereTheWindowWouldLeaveTheScreen)
{
    // A main window 1920 wide on a 1080 high screen: 1380 and 1520 would
    // push the buttons off the screen.
    HDRBatchWindow::s_MainWindowWidth = [] { return 1920; };
    HDRBatchWindow::s_ScreenHeight = [] { return 1080; };
    for (int mode : {0, 1}) {
        B().setWindowMode(mode);
        const int list = B().m_pScrollArea->maximumHeight();
        EXPECT_LT(list, 1920 - 540) << mode;
        EXPECT_GE(list, mode == 0 ? 315 : 415);
        EXPECT_LE(B().sizeHint().height() + HDRBatchWindow::TITLE_BAR_ALLOWANCE, 1080) << mode;
    }
    // A small screen keeps the minimum.
    HDRBatchWindow::s_ScreenHeight = [] { return 500; };
    B().setWindowMode(0);
    EXPECT_EQ(B().m_pScrollArea->maximumHeight(), 315);
}

TEST_F(BatchWindowAlone, TheImagesTitleCountsTheShownSeries)
{
    B().setWindowMode(0);
    B().show();
    HDRBatchExposureWidget *first = AddSeries(QStringLiteral("a.jpg"));
    AddSeries(QStringLiteral("b.jpg"));
    AddSeries(QStringLiteral("c.jpg"));
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 3"));
    // Removing a series through its menu hides it; the others keep their indices.
    first->m_pActionRemoveSeries->trigger();
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 2"));
    EXPECT_EQ(B().m_aSeriesWidgets[0], first);
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(first->m_pExposureSeries, nullptr);
    EXPECT_EQ(B().getNumVisibleBatchExposures(), 2u);
    B().removeBatchExposure(1);
    EXPECT_EQ(B().m_aSeriesWidgets.size(), 3);
    EXPECT_EQ(B().m_aSeriesWidgets[1], nullptr);
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 1"));
    B().clearBatchExposures();
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder"));
    EXPECT_TRUE(B().m_aSeriesWidgets.isEmpty());
}

TEST_F(BatchWindowAlone, ASeriesIsNamedAfterItsFirstPicture)
{
    const std::pair<const char *, const char *> cases[] = {
        {"IMG_0815.JPG", "IMG_0815_JPG"}, {"scan", "scan_scan"}, {"archive.tar.gz", "archive.tar_gz"},
        {"Grüße.tif", "Grüße_tif"}};
    for (const auto &[file, title] : cases) {
        HDRBatchExposureWidget widget(0);
        ASSERT_TRUE(widget.AddExposureBatch(Picture(m_Dir.path() + QLatin1Char('/') + QString::fromUtf8(file))));
        EXPECT_EQ(widget.title(), QString::fromUtf8(title));
        // One thumbnail filled, the merged picture in the result thumbnail.
        EXPECT_FALSE(widget.m_aExposureLabels[0]->pixmap().isNull()) << file;
        EXPECT_FALSE(widget.m_pResultLabel->pixmap().isNull()) << file;
        EXPECT_TRUE(widget.m_aExposureLabels[2]->isHidden());
    }
}

TEST_F(BatchWindowAlone, TheContextMenuOffersWhatTheModeAndTheLoadingAllow)
{
    struct SCase
    {
        int mode;
        bool loaded;
        QStringList entries;
    };
    const QString open = QStringLiteral("Als Projekt öffnen");
    const QString deactivate = QStringLiteral("Bild deaktivieren");
    const QString remove = QStringLiteral("Bild entfernen");
    const SCase cases[] = {{0, false, {deactivate}},
                           {1, false, {QStringLiteral("none")}},
                           {0, true, {open, QStringLiteral("-"), deactivate, remove}},
                           {1, true, {open, QStringLiteral("-")}}};
    for (const SCase &c : cases) {
        B().setWindowMode(c.mode);
        B().show();
        HDRBatchExposureWidget *widget = AddSeries(QStringLiteral("IMG_0815.JPG"));
        widget->m_bLoadingDone = c.loaded;
        if (c.mode == 0)
            widget->setChecked(false);
        EXPECT_EQ(MenuOf(widget), c.entries) << c.mode << " " << c.loaded;
        // A right click takes a deactivated series back into the run.
        EXPECT_EQ(widget->isChecked(), c.mode == 0);
        EXPECT_FALSE(HDRBatchWindow::s_bContextMenuOpen);
        B().reject();
    }
}

TEST_F(BatchWindowAlone, TheHoverPreviewShowsAFilledThumbnailOnlyAfterLoading)
{
    B().setWindowMode(0);
    B().show();
    HDRBatchExposureWidget *widget = AddSeries(QStringLiteral("a.jpg"));
    HDRExposureLabel *thumbnail = widget->m_aExposureLabels[0];
    emit thumbnail->entered();
    EXPECT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, nullptr);
    EXPECT_EQ(HDRBatchWindow::s_pPreviewLabel->size(), QSize(1, 1));

    widget->m_bLoadingDone = true;
    emit widget->m_aExposureLabels[5]->entered(); // beyond the series' pictures
    EXPECT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, nullptr);
    emit thumbnail->entered();
    EXPECT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, thumbnail);
    EXPECT_EQ(HDRBatchWindow::s_pPreviewLabel->size(), thumbnail->pixmap().size());
    EXPECT_GT(HDRBatchWindow::s_pPreviewLabel->width(), HDRBatchExposureWidget::THUMBNAIL_WIDTH);
    emit widget->m_pResultLabel->left(); // not the one shown
    EXPECT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, thumbnail);
    emit thumbnail->left();
    EXPECT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, nullptr);
    EXPECT_EQ(HDRBatchWindow::s_pPreviewLabel->size(), QSize(1, 1));
}

TEST_F(BatchWindowAlone, TheResetPutsTheFormBackAndAnInvalidSourceEmptiesTheList)
{
    B().setWindowMode(0);
    B().show();
    EXPECT_TRUE(B().m_pRecursiveCheck->isChecked());
    B().m_pRecursiveCheck->setChecked(false);
    B().m_pTargetFormatCombo->setCurrentIndex(3);
    B().m_pTargetPathEdit->setText(m_Dir.path());
    B().m_pStartButton->setEnabled(false);
    B().defaultClicked();
    EXPECT_TRUE(B().m_pRecursiveCheck->isChecked());
    EXPECT_EQ(B().m_pMatchModeCombo->currentData().toInt(), 1);
    EXPECT_EQ(B().m_pTargetFormatCombo->currentText(), QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_EQ(B().m_pTargetFormatCombo->currentData().toString(), QStringLiteral(".jpg"));
    EXPECT_TRUE(B().m_pSourcePathEdit->text().isEmpty());
    EXPECT_TRUE(B().m_pTargetPathEdit->text().isEmpty());
    EXPECT_EQ(B().m_pStartButton->text(), QStringLiteral("Starten"));
    EXPECT_TRUE(B().m_pStartButton->isEnabled());

    // A target chosen while a source is listed neither empties nor rescans.
    B().m_sSourceFolder = m_Dir.path();
    B().m_pSourcePathEdit->setText(m_Dir.path());
    AddSeries(QStringLiteral("a.jpg"));
    HDRDialogSeams::s_ExistingDirectory = [this](QWidget *, const QString &caption, const QString &) {
        EXPECT_EQ(caption, QStringLiteral("Zielpfad auswählen"));
        return m_Dir.path();
    };
    B().selectTarget();
    EXPECT_EQ(B().m_pTargetPathEdit->text(), m_Dir.path());
    EXPECT_EQ(B().getNumVisibleBatchExposures(), 1u);
    // A relative source empties the list and asks for valid folders.
    for (const QString &invalid : {QStringLiteral("relative/folder"), m_Dir.path() + QStringLiteral("/missing")}) {
        AddSeries(QStringLiteral("b.jpg"));
        B().m_pSourcePathEdit->setText(invalid);
        EXPECT_EQ(B().getNumVisibleBatchExposures(), 0u) << invalid.toStdString();
        EXPECT_TRUE(B().m_sSourceFolder.isEmpty());
        EXPECT_EQ(B().m_pStatusLabel->text(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
    }
    // A cancelled folder dialog changes nothing.
    HDRDialogSeams::s_ExistingDirectory = [](QWidget *, const QString &, const QString &) { return QString(); };
    B().selectSource();
    EXPECT_EQ(B().m_pSourcePathEdit->text(), m_Dir.path() + QStringLiteral("/missing"));
}

TEST_F(BatchWindowAlone, TheResortBoxWarnsWhenCheckedOnly)
{
    QStringList shown;
    HDRDialogSeams::s_Exec = [&shown](QDialog *dialog) {
        shown << static_cast<QMessageBox *>(dialog)->text();
        return 0;
    };
    B().m_pResortCheck->click();
    B().m_pResortCheck->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Batch Dateisortierung wurde aktiviert.")});
}

TEST_F(BatchWindowAlone, WithoutAPresetTileThePreviewShowsTheMergedPicture)
{
    B().setWindowMode(0);
    B().show();
    HDRBatchExposureWidget *widget = AddSeries(QStringLiteral("a.jpg"));
    for (unsigned int index : {UINT_MAX, 100000u}) {
        HDRBatchWindow::s_uiCurrentPPPresetIdx = index;
        widget->m_pResultLabel->clear();
        widget->CalculatePreview(true);
        EXPECT_FALSE(widget->m_pResultLabel->pixmap().isNull()) << index;
    }
    // A hidden series is not previewed.
    widget->hide();
    widget->m_pResultLabel->clear();
    widget->CalculatePreview(false);
    EXPECT_TRUE(widget->m_pResultLabel->pixmap().isNull());
}

TEST_F(BatchWindowAlone, TheFullSizeResultLeavesPreviewModeOnAndAnUnloadableSeriesGivesNone)
{
    COptions::getInstance()->m_bPreviewMode = false;
    HDRBatchExposureWidget widget(0);
    ASSERT_TRUE(widget.AddExposureBatch(Picture(Png(QStringLiteral("a.png"), 503, 500))));
    widget.RememberFilePaths();
    widget.DeleteExposureSeries();
    m_Reporter.clear();
    EXPECT_NE(widget.CalculateResult(), nullptr);
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    const std::vector<std::string> texts = m_Reporter.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "11/0 Bildvorbereitung: a_png"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "11/0 Post Processing: a_png"), texts.end());
    EXPECT_EQ(widget.m_pExposureSeries->m_iWidth, 503);
    EXPECT_EQ(CPostProcessing::GetBufferSize(), QSize(503, 500));

    COptions::getInstance()->m_bPreviewMode = false;
    QFile::remove(m_Dir.path() + QStringLiteral("/a.png"));
    m_Reporter.clear();
    EXPECT_EQ(widget.CalculateResult(), nullptr);
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    const std::vector<std::string> failed = m_Reporter.texts();
    EXPECT_NE(std::find(failed.begin(), failed.end(), "11/1 Belichtungsreihe konnte nicht geladen werden."),
              failed.end());
    // Its paths stay for another attempt.
    EXPECT_EQ(widget.m_vFilePaths.size(), 1);
}


TEST_F(BatchWindowAlone, PicturesMoveBetweenSeriesByTheCommandsNoMenuOffers)
{
    B().show();
    HDRBatchExposureWidget *a = AddSeries(QStringLiteral("a.jpg"));
    HDRBatchExposureWidget *b = AddSeries(QStringLiteral("b.jpg"));
    HDRExposureLabel *cut = a->m_aExposureLabels[0];
    emit a->cutExposure(cut);
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutBatchExposure, a);
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutExposureLabel, cut);
    EXPECT_FALSE(cut->isEnabled());
    // b is full (a series holds one picture): the picture stays in a.
    emit b->pasteExposure();
    EXPECT_EQ(a->m_pExposureSeries->GetCount(), 1);
    EXPECT_EQ(b->m_pExposureSeries->GetCount(), 1);
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutBatchExposure, nullptr);
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutExposureLabel, nullptr);
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 2"));
    // Nothing cut: a paste changes nothing.
    emit b->pasteExposure();
    EXPECT_EQ(a->m_pExposureSeries->GetCount(), 1);

    // b's picture moves into a series of its own, at the top of the list.
    emit b->createNewSeries(b->m_aExposureLabels[0]);
    ASSERT_EQ(B().m_aSeriesWidgets.size(), 3);
    HDRBatchExposureWidget *c = B().m_aSeriesWidgets[2];
    EXPECT_EQ(c->m_pExposureSeries->GetCount(), 1);
    EXPECT_EQ(c->title(), QStringLiteral("b_jpg"));
    EXPECT_TRUE(c->m_bLoadingDone);
    EXPECT_EQ(b->m_pExposureSeries->GetCount(), 0);
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 3"));

    // A thumbnail of another series, or beyond the pictures, removes nothing.
    emit a->removeExposure(c->m_aExposureLabels[0]);
    emit a->removeExposure(a->m_aExposureLabels[4]);
    EXPECT_EQ(a->m_pExposureSeries->GetCount(), 1);
    // Removing the only picture takes the series out of the list.
    emit c->removeExposure(c->m_aExposureLabels[0]);
    EXPECT_TRUE(c->isHidden());
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 2"));

    // The dormant list commands: all off, all on, one-picture series out.
    B().allInactiveClicked();
    EXPECT_FALSE(a->isChecked());
    B().allActiveClicked();
    EXPECT_TRUE(a->isChecked());
    B().onepicSeriesClicked();
    EXPECT_TRUE(a->isHidden());
    EXPECT_FALSE(b->isHidden()); // it holds no picture
}

TEST_F(BatchWindowAlone, ATypedSourceFolderIsTakenWhenTypingPauses)
{
    B().show();
    B().m_pSourcePathEdit->setFocus();
    // "/" on the way to the folder is not scanned.
    QTest::keyClicks(B().m_pSourcePathEdit, m_Dir.path());
    EXPECT_TRUE(B().m_sSourceFolder.isEmpty());
    QDeadlineTimer deadline(10000);
    while (B().m_sSourceFolder.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(B().m_sSourceFolder, m_Dir.path());
    // A folder set by the program (the dialog, a dropped folder) is taken at once.
    B().m_pSourcePathEdit->setText(QString());
    EXPECT_TRUE(B().m_sSourceFolder.isEmpty());
    B().m_pSourcePathEdit->setText(m_Dir.path());
    EXPECT_EQ(B().m_sSourceFolder, m_Dir.path());
}

TEST_F(BatchWindowAlone, EveryWayTheWindowEndsStopsTheScanAndWaitsForItsThreads)
{
    const QString folder = LargeFolder(24);
    const std::pair<const char *, std::function<void()>> ends[] = {
        {"close", [this] { B().close(); }},
        {"Escape", [this] { QTest::keyClick(&B(), Qt::Key_Escape); }},
        {"open as project", [this] { emit B().m_aSeriesWidgets[0]->openSeriesAsProject(); }},
    };
    for (const auto &[way, end] : ends) {
        ASSERT_TRUE(ScanUnderWay(folder)) << way;
        end();
        ASSERT_TRUE(WaitUntil([this] { return !B().isVisible(); })) << way;
        EXPECT_EQ(RunningThreads(), 0) << way;
        EXPECT_FALSE(B().m_bLoading) << way;
        EXPECT_TRUE(B().m_vLoadThreads.isEmpty()) << way;
        EXPECT_EQ(B().m_pPreviewsThread, nullptr) << way;
        // Nothing goes on behind the ended window.
        QTest::qWait(200);
        EXPECT_TRUE(B().m_aSeriesWidgets.isEmpty()) << way;
        EXPECT_EQ(RunningThreads(), 0) << way;
    }
    B().TakeSeriesToOpen();

    // The main window's end deletes the window while a file is being decoded.
    ASSERT_TRUE(ScanUnderWay(folder));
    ASSERT_TRUE(WaitUntil([this] {
        return std::any_of(B().m_vLoadThreads.begin(), B().m_vLoadThreads.end(),
                           [](const QThread *thread) { return thread->isRunning(); });
    }));
    m_pWindow.reset();
}

// A folder of one good picture, four damaged files and two pictures whose
// names are no UTF-8: the list holds the picture, and each file left out is
// named once, with why, names shown with replacement characters.
TEST_F(BatchWindowAlone, EveryFileTheScanLeavesOutIsNamedAndCounted)
{
    const QString folder = m_Dir.path() + QStringLiteral("/gemischt");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto save = [&folder](const char *name, FREE_IMAGE_FORMAT format) {
        Bitmap bitmap = makePatternBitmap(600, 500);
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
        EXPECT_TRUE(FreeImage_Save(format, bitmap.get(), QFile::encodeName(path).constData(), 0));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const auto write = [&folder](const char *name, const QByteArray &bytes) {
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    save("gut.jpg", FIF_JPEG);
    const QByteArray jpeg = save("halb.jpg", FIF_JPEG);
    write("halb.jpg", jpeg.left(jpeg.size() / 2));
    const QByteArray tiff = save("kopf.tif", FIF_TIFF);
    write("kopf.tif", tiff.left(64));
    save("streifen.tif", FIF_TIFF);
    write("streifen.tif", tiff.left(tiff.size() / 3));
    write("text.jpg", "kein Bild, nur Text");
    for (const char *name : {"\xff\xfe.jpg", "bad\xc3(.jpg"})
        RawNamedFile(folder, name);

    B().setWindowMode(0);
    B().show();
    B().m_pSourcePathEdit->setText(folder);
    ASSERT_TRUE(WaitUntil([this] { return !B().m_bLoading && B().m_bPreviewsDone; }));

    // What the list holds is unchanged: the one good picture.
    EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 1"));
    const QStringList lines = B().m_slLeftOutFiles;
    EXPECT_EQ(lines.size(), 6) << lines.join(QLatin1Char('\n')).toStdString();
    for (const char *name : {"halb.jpg", "kopf.tif", "streifen.tif", "text.jpg"})
        EXPECT_EQ(lines.filter(QString::fromUtf8(name)).size(), 1) << name;
    EXPECT_TRUE(lines.contains(QStringLiteral("Beschädigte Datei ausgelassen: halb.jpg")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Nicht lesbare Datei ausgelassen: text.jpg")));
    const QString unusable = QStringLiteral("Datei mit unlesbarem Namen ausgelassen: ");
    const QChar ff = QChar::ReplacementCharacter;
    EXPECT_TRUE(lines.contains(unusable + ff + ff + QStringLiteral(".jpg")));
    EXPECT_TRUE(lines.contains(unusable + QStringLiteral("bad") + ff + QStringLiteral("(.jpg")));
    EXPECT_EQ(B().m_pLeftOutLabel->text(), lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(B().m_pLeftOutLabel->isHidden());
    EXPECT_EQ(B().m_pStatusLabel->text(),
              QStringLiteral("Bilder anpassen oder Berechnung starten - Ausgelassene Dateien: 6"));

    // An emptied source empties the names with the list.
    B().m_pSourcePathEdit->setText(QString());
    EXPECT_TRUE(B().m_slLeftOutFiles.isEmpty());
    EXPECT_TRUE(B().m_pLeftOutLabel->isHidden());
}

// Hundreds of files left out scroll beside the list: the window keeps its
// height, so its buttons stay on the screen.
TEST_F(BatchWindowAlone, HundredsOfLeftOutFilesScrollWithinTheWindow)
{
    constexpr int FILES = 200;
    const QString folder = UnreadableNamesFolder(FILES, 0);
    B().setWindowMode(0);
    B().show();
    QApplication::processEvents();
    const int height = B().height();

    B().m_pSourcePathEdit->setText(folder);
    ASSERT_TRUE(WaitUntil([this] { return !B().m_bLoading; }));
    QApplication::processEvents();

    ASSERT_EQ(B().m_slLeftOutFiles.size(), FILES);
    EXPECT_LE(B().minimumSizeHint().height(), height);
    EXPECT_EQ(B().height(), height);
    EXPECT_FALSE(B().m_pLeftOutLabel->isHidden());
    EXPECT_GT(B().m_pLeftOutArea->verticalScrollBar()->maximum(), 0);
}

// Two hundred files left out, some with names far wider than their column:
// wherever the window stands when the lines appear, it moves to stay on the
// screen with the column's scroll bars and the buttons, and the list and the
// buttons keep their size. On a screen narrower than the window (the
// offscreen one, 800 wide) its left edge and the buttons stay on it.
TEST_F(BatchWindowAlone, TheLeftOutLinesKeepTheWindowOnTheScreen)
{
    struct SCase
    {
        const char *where;
        QRect screen; // the screen's available area; empty: the offscreen screen
        QPointF start; // the top left corner's start, as shares of the room beside and below the window
        bool wide; // the window with its column, narrowed or not, fits on the screen
    };
    const QRect laptop(0, 0, 1366, 728);
    const QRect secondLaptop(1920, 0, 1366, 728);
    const QString folder = UnreadableNamesFolder(200, 25);
    B().setWindowMode(0);
    B().show();
    for (const SCase &c : {SCase{"centred on 1366 x 768", laptop, {0.5, 0.0}, true},
                           SCase{"at the right edge", laptop, {1.0, 0.0}, true},
                           SCase{"at the left edge", laptop, {0.0, 0.0}, true},
                           SCase{"over the bottom right corner", laptop, {1.1, 1.5}, true},
                           SCase{"at the right edge of a second screen", secondLaptop, {1.0, 0.0}, true},
                           // Room for the window, not for the whole column: the column narrows.
                           SCase{"centred on 1024 x 768", QRect(0, 0, 1024, 728), {0.5, 0.0}, true},
                           SCase{"centred on a narrower screen", QRect(), {0.5, 0.0}, false}}) {
        HDRBatchWindow::s_ScreenArea = c.screen.isEmpty() ? std::function<QRect()>() : [c] { return c.screen; };
        const QRect area = c.screen.isEmpty() ? B().screen()->availableGeometry() : c.screen;
        HDRBatchWindow::s_ScreenHeight = [area] { return area.height(); };
        // No lines: the window as it opens.
        B().m_pSourcePathEdit->setText(QString());
        QApplication::processEvents();
        const QSize list = B().m_pScrollArea->size();
        const QSize start = B().m_pStartButton->size();
        const QSize cancel = B().m_pCancelButton->size();
        const QSize room = area.size() - B().frameGeometry().size();
        B().move(area.topLeft() + QPoint(static_cast<int>(room.width() * c.start.x()),
                                         static_cast<int>(room.height() * c.start.y())));
        QApplication::processEvents();

        B().m_pSourcePathEdit->setText(folder);
        ASSERT_TRUE(WaitUntil([this] { return !B().m_bLoading; }));
        QApplication::processEvents();

        ASSERT_EQ(B().m_slLeftOutFiles.size(), 200) << c.where;
        const QRect frame = B().frameGeometry();
        EXPECT_GE(frame.left(), area.left()) << c.where << ": the frame is " << Text(frame);
        EXPECT_GE(frame.top(), area.top()) << c.where << ": the frame is " << Text(frame);
        for (const QPushButton *button : {B().m_pStartButton, B().m_pCancelButton})
            EXPECT_TRUE(area.contains(OnScreen(button)))
                << c.where << ": " << button->text().toStdString() << " at " << Text(OnScreen(button));
        EXPECT_EQ(B().m_pScrollArea->size(), list) << c.where;
        EXPECT_EQ(B().m_pStartButton->size(), start) << c.where;
        EXPECT_EQ(B().m_pCancelButton->size(), cancel) << c.where;
        if (!c.wide)
            continue;
        EXPECT_TRUE(area.contains(frame)) << c.where << ": the frame is " << Text(frame) << " on " << Text(area);
        // Both scroll bars of the column on the screen: down the lines, and
        // sideways along the long names.
        const QScrollArea *column = B().m_pLeftOutArea;
        for (const QScrollBar *bar : {column->verticalScrollBar(), column->horizontalScrollBar()}) {
            EXPECT_TRUE(bar->isVisible()) << c.where << " " << bar->orientation();
            EXPECT_GT(bar->maximum(), 0) << c.where << " " << bar->orientation();
            EXPECT_TRUE(area.contains(OnScreen(bar))) << c.where << ": a scroll bar at " << Text(OnScreen(bar));
        }
    }
}

TEST_F(BatchWindowAlone, APictureUnder500PixelsOnOneSideIsNamedAsTooSmall)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        bool listed;
    } cases[] = {{"flach.png", 800, 499, false}, {"gerade.png", 500, 500, true}, {"schmal.png", 499, 800, false}};
    QList<std::tuple<QString, int, int>> pictures;
    for (const auto &c : cases)
        pictures.append({QString::fromLatin1(c.name), c.width, c.height});
    const QString folder = PictureFolder(QStringLiteral("seiten"), pictures);
    B().setWindowMode(0);
    B().show();
    ASSERT_TRUE(ScanToEnd(folder));

    QStringList listed;
    for (const HDRBatchExposureWidget *widget : B().m_aSeriesWidgets)
        listed << widget->title();
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString line = QStringLiteral("Bild kleiner als 500 Pixel ausgelassen: ") + name;
        EXPECT_EQ(B().m_slLeftOutFiles.contains(line), !c.listed) << c.name;
        EXPECT_EQ(B().m_slLeftOutFiles.filter(name).size(), c.listed ? 0 : 1) << c.name;
        EXPECT_EQ(listed.contains(QString(name).replace(QLatin1Char('.'), QLatin1Char('_'))), c.listed) << c.name;
    }
    EXPECT_EQ(B().m_pStatusLabel->text(),
              QStringLiteral("Bilder anpassen oder Berechnung starten - Ausgelassene Dateien: 2"));
}

// The names of the files a scan left out are still shown, with their count,
// once the run has ended and emptied the list; the next folder's scan shows
// only its own, and the window's end forgets them.
TEST_F(BatchWindowRun, TheFilesLeftOutStayNamedPastTheRunUntilTheNextScan)
{
    const QString first = PictureFolder(QStringLiteral("erste"), {{QStringLiteral("gut.png"), 500, 500},
                                                                  {QStringLiteral("klein.png"), 499, 800}});
    const QString second = PictureFolder(QStringLiteral("zweite"), {{QStringLiteral("auch.png"), 500, 500},
                                                                    {QStringLiteral("flach.png"), 800, 499}});
    const QString target = m_Dir.path() + QStringLiteral("/ziel");
    ASSERT_TRUE(QDir().mkpath(target));
    const QString small = QStringLiteral("Bild kleiner als 500 Pixel ausgelassen: ");
    const QString ended = QStringLiteral("Bitte gültigen Quell & Zielordner wählen... - Ausgelassene Dateien: 1");
    B().setWindowMode(0);
    B().show();

    const struct
    {
        QString folder;
        QString leftOut;
        std::string results;
    } runs[] = {{first, small + QStringLiteral("klein.png"), "gut_png.jpg"},
                {second, small + QStringLiteral("flach.png"), "auch_png.jpg, gut_png.jpg"}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.folder.toStdString());
        ASSERT_TRUE(ScanToEnd(run.folder));
        EXPECT_EQ(LeftOut(), run.leftOut.toStdString());
        B().m_pTargetPathEdit->setText(target);
        B().m_pStartButton->click();
        ASSERT_TRUE(WaitUntil([this] { return !B().IsRunning(); }));
        EXPECT_EQ(Results(target), run.results);
        EXPECT_TRUE(B().m_aSeriesWidgets.isEmpty());
        EXPECT_TRUE(B().m_pSourcePathEdit->text().isEmpty());
        EXPECT_EQ(LeftOut(), run.leftOut.toStdString());
        EXPECT_EQ(B().m_pLeftOutLabel->text().toStdString(), run.leftOut.toStdString());
        EXPECT_FALSE(B().m_pLeftOutLabel->isHidden());
        EXPECT_EQ(B().m_pStatusLabel->text().toStdString(), ended.toStdString());
    }

    B().close();
    EXPECT_EQ(LeftOut(), "");
    EXPECT_TRUE(B().m_pLeftOutLabel->isHidden());
}

TEST_F(BatchWindowRun, ASecondStartDuringARunIsRefused)
{
    const QString folder = ThreeSeriesFolder();
    const QString target = m_Dir.path() + QStringLiteral("/ziel");
    ASSERT_TRUE(QDir().mkpath(target));
    HoldFirstSeries([this] { return m_bRelease.load(); });
    B().setWindowMode(0);
    B().show();
    ASSERT_TRUE(StartHeld(folder, target));
    const HDRBatchProcessThread *worker = B().m_pProcessThread;
    const HDRProgressThread *progress = B().m_pProgressThread;

    B().m_pStartButton->click();
    EXPECT_EQ(B().m_pProcessThread, worker);
    EXPECT_EQ(B().m_pProgressThread, progress);
    EXPECT_EQ(B().findChildren<HDRBatchProcessThread *>().size(), 1);

    m_bRelease = true;
    ASSERT_TRUE(WaitUntil([this] { return !B().IsRunning() && RunningThreads() == 0; }));
    // Every series once, none a second time under a numbered name.
    EXPECT_EQ(Results(target), "a_png.jpg, b_png.jpg, c_png.jpg");
}

TEST_F(BatchWindowRun, EndingTheWindowDuringARunSavesTheSeriesUnderWayAndNoOther)
{
    const QString folder = ThreeSeriesFolder();
    const std::pair<const char *, std::function<void()>> ends[] = {
        {"close", [this] { B().close(); }},
        {"Escape", [this] { QTest::keyClick(&B(), Qt::Key_Escape); }},
        {"Abbrechen", [this] { B().m_pCancelButton->click(); }},
    };
    int n = 0;
    for (const auto &[way, end] : ends) {
        SCOPED_TRACE(way);
        const QString target = m_Dir.path() + QStringLiteral("/ziel%1").arg(n++);
        ASSERT_TRUE(QDir().mkpath(target));
        // The worker goes on with its first series once the window asked it to stop.
        HoldFirstSeries([window = &B()] { return window->m_bCancelRequested.load(); });
        B().setWindowMode(0);
        B().show();
        ASSERT_TRUE(StartHeld(folder, target));
        end();
        EXPECT_FALSE(B().isVisible());
        EXPECT_FALSE(B().IsRunning());
        EXPECT_EQ(RunningThreads(), 0);
        // The newest series was under way; the two after it were not started.
        EXPECT_EQ(Results(target), "c_png.jpg");
        QTest::qWait(100);
        EXPECT_EQ(Results(target), "c_png.jpg");
    }
}

// A new source folder replaces what the list holds, however it is entered:
// chosen with "...", set as a dropped folder is, or typed (taken once typing
// pauses, the texts on the way skipped). Typed again, the same folder is not
// scanned again. The run takes only the folder typed last.
TEST_F(BatchWindowRun, ANewSourceFolderReplacesTheListHoweverItIsEntered)
{
    const QString first = ThreeSeriesFolder();
    Png(QStringLiteral("drei/klein.png"), 499, 800);
    const QString second = PictureFolder(QStringLiteral("zwei"), {{QStringLiteral("d.png"), 500, 500},
                                                                 {QStringLiteral("e.png"), 500, 500},
                                                                 {QStringLiteral("flach.png"), 800, 499}});
    using Enter = std::function<void(const QString &)>;
    const Enter chosen = [this](const QString &folder) {
        HDRDialogSeams::s_ExistingDirectory = [folder](QWidget *, const QString &, const QString &) { return folder; };
        B().m_pSourceButton->click();
    };
    const Enter set = [this](const QString &folder) { B().m_pSourcePathEdit->setText(folder); };
    const Enter typed = [this](const QString &folder) {
        B().m_pSourcePathEdit->setFocus();
        QTest::keyClick(B().m_pSourcePathEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(B().m_pSourcePathEdit, folder);
    };
    const std::string small = "Bild kleiner als 500 Pixel ausgelassen: ";
    const struct
    {
        const char *way;
        const Enter &enter;
        QString folder;
        std::string images;
        std::string listed;
        std::string leftOut;
        bool kept; // the series widgets listed before
    } steps[] = {
        {"chosen", chosen, first, "Bilder: 3", "a_png, b_png, c_png", small + "klein.png", false},
        {"set", set, second, "Bilder: 2", "d_png, e_png", small + "flach.png", false},
        {"typed", typed, first, "Bilder: 3", "a_png, b_png, c_png", small + "klein.png", false},
        {"typed", typed, second, "Bilder: 2", "d_png, e_png", small + "flach.png", false},
        {"typed again", typed, second, "Bilder: 2", "d_png, e_png", small + "flach.png", true},
    };
    const auto listed = [this] {
        QStringList titles;
        for (const HDRBatchExposureWidget *widget : B().m_aSeriesWidgets)
            titles << (widget ? widget->title() : QStringLiteral("-"));
        titles.sort();
        return titles.join(QStringLiteral(", ")).toStdString();
    };
    B().setWindowMode(0);
    B().show();
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.way) + " " + step.folder.toStdString());
        // A scan deletes the series widgets listed before.
        QList<QPointer<HDRBatchExposureWidget>> before;
        for (HDRBatchExposureWidget *widget : B().m_aSeriesWidgets)
            before << widget;
        step.enter(step.folder);
        ASSERT_TRUE(WaitUntil([this, &step] {
            return B().m_sSourceFolder == step.folder && !B().m_TypedPathTimer.isActive() && !B().m_bLoading
                   && B().m_bPreviewsDone;
        }));
        EXPECT_EQ(B().m_pImagesGroup->title().toStdString(), step.images);
        EXPECT_EQ(listed(), step.listed);
        EXPECT_EQ(LeftOut(), step.leftOut);
        const bool kept = !before.isEmpty()
                          && std::none_of(before.begin(), before.end(), [](const auto &widget) { return widget.isNull(); });
        EXPECT_EQ(kept, step.kept);
    }

    const QString target = m_Dir.path() + QStringLiteral("/ziel");
    ASSERT_TRUE(QDir().mkpath(target));
    B().m_pTargetPathEdit->setText(target);
    B().m_pStartButton->click();
    ASSERT_TRUE(WaitUntil([this] { return !B().IsRunning(); }));
    EXPECT_EQ(Results(target), "d_png.jpg, e_png.jpg");
}

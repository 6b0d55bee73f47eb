// The batch window in the real main window: the engine and dock settings it
// takes while shown and gives back however it ends, the presets it offers,
// the hand-over of a series opened as project, and screenshots of both modes.

#include "tests/gui/main/documenttest.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/windows/hdrbatchexposurewidget.h"
#include "gui/windows/hdrbatchwindow.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QScrollArea>

#include <FreeImage.h>

#include <climits>
#include <cstring>

namespace {

// One shown main window for the whole suite: building it is what takes the
// time. Each test leaves the batch window closed and empty.
class BatchWindowTest : public ::testing::Test
{
protected:
    // Setup runs once for the suite: the engine's UI state is initialised with the textures
    // folder, a temporary home is made, and only then is the main window built and shown.
    // TearDownTestSuite undoes these steps, deleting the window before the engine state is reset
    // and released.
    static void SetUpTestSuite()
    {
        // The encoded path is held in a named QByteArray so the pointer handed to MP_UI_Init stays
        // valid for the call.
        const QByteArray textures = (PL_ContentsFolder() + QStringLiteral("/textures/")).toLocal8Bit();
        MP_UI_Init(textures.constData(), 2);
        s_pHome = new testsupport::TempHome;
        QDir().mkpath(s_pHome->path() + QStringLiteral("/Varnelo Orvanta"));
        s_pWindow = new HDRMainWindow(-1, QString());
        s_pWindow->show();
    }
    // The window goes first, then the engine modes a test may have left set are zeroed, and the
    // temporary home is deleted last.
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        MP_UI_SetAnimMode(0);
        MP_UI_SetIsCalculatingMode(0);
        MP_UI_SetPreviewSize(1.0f);
        COptions::destroy();
        PL_SetContentsFolder(QString());
        IImportSettings::SetCurrent(nullptr);
        MP_UI_Release();
        delete s_pHome;
        s_pHome = nullptr;
    }
    // The main window is shared by every test, so anything a test changes in the batch window, its
    // static hooks or the options is put back here: a visible window is rejected, its series are
    // cleared, and the dialog seams are emptied.
    void TearDown() override
    {
        if (B().isVisible())
            B().reject();
        B().clearBatchExposures();
        // The two hooks get back the functions captured in m_DefaultWidth and m_DefaultScreen when
        // this fixture was built, since a test may replace them, as the folder test does with a
        // width of 1000.
        HDRBatchWindow::s_MainWindowWidth = m_DefaultWidth;
        HDRBatchWindow::s_ScreenHeight = m_DefaultScreen;
        HDRBatchWindow::s_uiCurrentPPPresetIdx = 0;
        HDRDialogSeams::s_ExistingDirectory = nullptr;
        HDRDialogSeams::s_Exec = nullptr;
        COptions::getInstance()->m_bPreviewMode = true;
    }

    static HDRMainWindow &W() { return *s_pWindow; }
    HDRBatchWindow &B() { return *W().m_pBatchWindow; }

    // A batch picture of a file name, its three channels different in every pixel.
    static CExposureBatch *Picture(const QString &path, int w = 503, int h = 500)
    {
        // The channels are written through the FI_RGBA offsets so each lands in the right byte on
        // any platform. For pixel x 10, y 20 this gives red 50, green 110 and blue 170; red stays
        // within 40 to 239, green within 90 to 239 and blue within 21 to 200.
        FIBITMAP *bitmap = FreeImage_Allocate(w, h, 24);
        for (int y = 0; y < h; ++y) {
            BYTE *row = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < w; ++x) {
                row[3 * x + FI_RGBA_RED] = static_cast<BYTE>(40 + x % 200);
                row[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(90 + y % 150);
                row[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(200 - (x + y) % 180);
            }
        }
        // The bitmap is freed once Load and Prepare have both run; the returned picture goes to
        // the caller, here to addBatchExposureSeries.
        auto *picture = new CExposureBatch;
        EXPECT_TRUE(picture->Load(path, bitmap));
        EXPECT_TRUE(picture->Prepare(bitmap, -1.0f));
        FreeImage_Unload(bitmap);
        return picture;
    }

    HDRBatchExposureWidget *AddSeries(const QString &name)
    {
        HDRBatchExposureWidget *widget = B().addBatchExposureSeries(Picture(m_Dir.path() + QLatin1Char('/') + name));
        // Lets the window handle the events the add posted before the test looks at the widget.
        QApplication::processEvents();
        return widget;
    }

    // A picture file whose three channels differ in every pixel, saved by Qt.
    QString Png(const QString &name, int w = 48, int h = 32)
    {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(40 + x % 200, 90 + y % 150, 200 - (x + y) % 180));
        const QString path = m_Dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString LoadedName() const
    {
        // An empty string when the main window holds no series.
        return W().m_pExposureSeries ? W().m_pExposureSeries->GetFileName(0) : QString();
    }

    static testsupport::TempHome *s_pHome;
    static HDRMainWindow *s_pWindow;
    QTemporaryDir m_Dir;
    // Both are initialised from the hooks in force when the fixture is built, so TearDown can
    // restore them.
    std::function<int()> m_DefaultWidth = HDRBatchWindow::s_MainWindowWidth;
    std::function<int()> m_DefaultScreen = HDRBatchWindow::s_ScreenHeight;
};

testsupport::TempHome *BatchWindowTest::s_pHome = nullptr;
HDRMainWindow *BatchWindowTest::s_pWindow = nullptr;

} // namespace

TEST_F(BatchWindowTest, TheSettingsTakenWhileShownComeBackHoweverTheWindowEnds)
{
    HDRPostProcessingDockWidget *dock = W().m_pPostProcessingDockWidget;
    const std::vector<std::pair<const char *, std::function<void()>>> endings = {
        {"Abbrechen", [this] { B().m_pCancelButton->click(); }},
        {"close button", [this] { B().close(); }},
        {"Escape", [this] { QTest::keyClick(&B(), Qt::Key_Escape); }},
    };
    // Each way of ending the window starts from the same non-zero engine and dock settings, so
    // every ending must give back exactly these values.
    for (const auto &[name, end] : endings) {
        MP_UI_SetPanoramaMode(1);
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetTonemappingMultipleMode(2);
        dock->setStructureType(7);
        // Set to 5 before showing, and expected to be 0 once the window shows, because showing
        // picks the first preset.
        HDRBatchWindow::s_uiCurrentPPPresetIdx = 5;
        B().setWindowMode(0);
        B().show();
        EXPECT_EQ(MP_UI_GetIsBatchMode(), 1) << name;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 0) << name;
        EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 0) << name;
        EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0) << name;
        EXPECT_EQ(dock->getStructureType(), 0) << name;
        // The presets dock's tiles, the first one chosen.
        EXPECT_EQ(B().m_pPresetCombo->count(), W().m_pPresetsDockWidget->m_vecPresetGroupBoxes.size());
        EXPECT_EQ(B().m_pPresetCombo->currentIndex(), 0);
        EXPECT_EQ(HDRBatchWindow::s_uiCurrentPPPresetIdx, 0u);
        // The hidden panorama box switches the engine while shown.
        B().m_pPanoramaCheck->click();
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 1) << name;
        end();
        // Lets a close that is delivered through the event loop take effect before visibility is
        // checked.
        QApplication::processEvents();
        EXPECT_FALSE(B().isVisible()) << name;
        EXPECT_EQ(MP_UI_GetIsBatchMode(), 0) << name;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 1) << name;
        EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1) << name;
        EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 2) << name;
        EXPECT_EQ(dock->getStructureType(), 7) << name;
    }
    // The engine state is shared with later tests, so the modes are zeroed again.
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_SetTonemappingMultipleMode(0);
}

TEST_F(BatchWindowTest, ASeriesOpenedAsProjectBecomesTheDocument)
{
    const QString path = Png(QStringLiteral("series.png"));
    // Any modal other than the batch window gets "Nein". Inside the batch window a series is added
    // from memory, marked loaded without a scan pass, and opened as project.
    CDialogAnswerer answerer([this, path](QWidget *modal) {
        if (modal != &B()) {
            CDialogAnswerer::PressButton(modal, QStringLiteral("Nein"));
            return;
        }
        HDRBatchExposureWidget *widget = B().addBatchExposureSeries(Picture(path));
        widget->m_bLoadingDone = true;
        widget->m_pActionOpenAsProject->trigger();
    });
    W().exposureSeriesBrowse();
    EXPECT_FALSE(B().isVisible());
    EXPECT_EQ(LoadedName(), QStringLiteral("series.png"));
    // A new project empties the document again, and nothing is left waiting to be opened.
    EXPECT_TRUE(W().newProject());
    EXPECT_EQ(W().m_pExposureSeries, nullptr);
    EXPECT_TRUE(B().TakeSeriesToOpen().isEmpty());
}

TEST_F(BatchWindowTest, ChoosingAFolderScansItAndScreenshotsOfBothModes)
{
    // All three files are saved as PNG whatever their extension. Each is over 500 pixels wide, for
    // example 640 plus 12 gives 652 for IMG_0815.JPG.
    for (const char *name : {"IMG_0815.JPG", "IMG_0816.JPG", "scan.tif"})
        Png(QString::fromLatin1(name), 640 + static_cast<int>(std::strlen(name)), 512);
    Png(QStringLiteral("small.png")); // below 500 pixels: left out
    int scans = 0;
    // selectSource gets the temporary folder from this seam without any dialog showing.
    HDRDialogSeams::s_ExistingDirectory = [this](QWidget *, const QString &, const QString &) { return m_Dir.path(); };
    // Only non-empty texts are counted. The wait for loading and previews gives up after two
    // minutes, after which the assertions below report what was found.
    const auto scanned = [this, &scans] {
        const QMetaObject::Connection counting =
            QObject::connect(B().m_pSourcePathEdit, &QLineEdit::textChanged, [&scans](const QString &text) {
            scans += text.isEmpty() ? 0 : 1;
        });
        B().selectSource();
        QDeadlineTimer deadline(120000);
        while ((B().m_bLoading || !B().m_bPreviewsDone) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QObject::disconnect(counting);
    };
    for (int mode : {0, 1}) {
        // Fixed at 1000 for both modes; TearDown restores the captured hook.
        HDRBatchWindow::s_MainWindowWidth = [] { return 1000; };
        B().setWindowMode(mode);
        B().show();
        // The same folder chosen twice is listed anew, from an empty list.
        scanned();
        scanned();
        // The counter is not reset between modes: two choices per mode give 2 after mode 0 and 4
        // after mode 1.
        EXPECT_EQ(scans, 2 * (mode + 1));
        ASSERT_EQ(B().m_aSeriesWidgets.size(), 3);
        EXPECT_EQ(B().m_pImagesGroup->title(), QStringLiteral("Bilder: 3"));
        EXPECT_EQ(B().m_aSeriesWidgets[0]->title(), QStringLiteral("IMG_0815_JPG"));
        EXPECT_TRUE(B().m_aSeriesWidgets[2]->m_bLoadingDone);
        Screenshot(&B(), mode == 0 ? "batch_window.png" : "batch_browser.png");
        // Rejecting the window also empties its series list, so the next mode starts from nothing.
        B().reject();
        EXPECT_TRUE(B().m_aSeriesWidgets.isEmpty());
    }
}

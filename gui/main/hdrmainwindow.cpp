// Main window: construction in its fixed order, ownership, closing and the
// pixmap hand-over.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrcursor.h"
#include "gui/base/hdricontheme.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/base/hdrstylescheme.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrstyleselectwindow.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrgeometrypainter.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrstencilpainter.h"
#include "gui/view/hdrtextureselector.h"
#include "gui/windows/hdraboutwindow.h"
#include "gui/windows/hdrbatchwindow.h"
#include "gui/windows/hdrbenchmarkwindow.h"
#include "gui/windows/hdrpanoramaview.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"
#include "gui/windows/hdrsequenceplayer.h"
#include "gui/windows/hdrstatisticwindow.h"
#include "model/exposureseries.h"
#include "model/statistic.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/undofolder.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

// Global pointer to the main window; it is null at start.
HDRMainWindow *g_pHDRMainWindow = nullptr;

namespace {

// This extension goes into the project file filter built in the constructor.
const char *const PROJECT_EXTENSION = ".varneloProject";
const char *const START_PICTURE = "startup.png";
const char *const PRODUCT_PICTURE_PREFIX = "varnelo";

// An object of the window's table with its object name.
template <typename T> T *Named(T *object, const char *objectName)
{
    // QMainWindow's saveState and restoreState match docks and tool bars by object name, so each
    // name in the window's table is distinct.
    object->setObjectName(QLatin1String(objectName));
    return object;
}

// A dock of the window's table: named and hidden until its view shows it.
template <typename T> T *HiddenDock(T *dock, const char *objectName)
{
    // The dock is hidden straight after naming, so it does not appear until its view shows it.
    Named(dock, objectName)->hide();
    return dock;
}

} // namespace

// Each step uses what earlier steps made. Ini data loads before widgets, and the style sheet is
// set before children exist. The actions and tool bar come before the docks and the preview, which
// takes toolBarImage. The docks come before the windows that receive them.
HDRMainWindow::HDRMainWindow(int, const QString &startMessage)
    : QMainWindow(nullptr)
{
    // Marks the start so the log can show how many milliseconds the construction took.
    const double startTime = MP_UI_GetActualTime();
    // Registers this window as the current document hooks; the destructor removes it only if it is
    // still current.
    IDocumentHooks::SetCurrent(this);
    // The trailing slash lets later code append file names directly.
    m_sUserFolder = PL_UserDataFolder() + QLatin1Char('/');

    LoadAllQuendraIniInformation();
    LoadAllLinkIniInformation();
    HDRCursor::Init();
    // The signal is emitted from worker threads while this window lives in the GUI thread, so the
    // auto connection queues the slot onto the GUI thread.
    connect(this, &HDRMainWindow::CreatePixmapThreadSafeSignal, this, &HDRMainWindow::CreatePixmapThreadSafeSlot);

    // The statistic must exist before the first CountUsage; otherwise that count is dropped.
    createStatistic();
    CountUsage("m_iProgramStarted");
    // The undo folder claimed here is released at the end of the destructor.
    ClaimUndoFolder();

    m_pStyleScheme = new CStyleScheme(this);
    m_pStyleScheme->LoadFromFolderSettings();
    // The base sheet is set on the window before any child exists, and Qt style sheets cascade to
    // the children. If the resource cannot be read, the window keeps its sheet.
    CStyleSheetEngine::Global().setStyleSheetFromCSS(this);
    m_pStyleScheme->SetStyleSheetTarget(this);
    connect(m_pStyleScheme, &CStyleScheme::refreshInterface, this, &HDRMainWindow::refreshInterfaceStyle);
    HDRIconTheme::Install();

    createActions();
    createMenus();
    createToolBar();
    setContextMenuPolicy(Qt::NoContextMenu);

    createMainDocks();
    composeStartText();
    createInfoDocks();
    createWindows();
    createPreview();
    createShortcuts();

    // The image filter is built once here and reused by the file dialogs.
    m_sImageFilter = BuildImageFilter();
    // No space before "(*": the project dialogs use the filter as it stands.
    m_sProjectFilter = QStringLiteral(";;") + tr("Varnelo Projektdatei") + QStringLiteral("(*") +
                       QLatin1String(PROJECT_EXTENSION) + QStringLiteral(")");
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    updateWindowTitle();
    setAcceptDrops(true);

    restoreDefaultWindowState();
    // Only the user's resets count.
    CountUsage("m_iWindowsResetted", -1);
    // It is called with false here and with true only after a close is accepted.
    persistentWindowState(false);
    // Every sub-window starts hidden, so only the start screen shows.
    hideAllSubWindows();
    // Both info docks show the text composeStartText built earlier, so that step must come before
    // this one.
    m_pInfoDockWidget->UpdateText(m_sStartText);
    m_pInfoDockWidgetStart->UpdateText(m_sStartText);
    LoadAllTextures();

    PL_Log("%d ms - MainWindow Init", static_cast<int>(MP_UI_CalcTimeDifference(startTime)));
    // The start message is handled last, when every dock and window it may use exists.
    InterpretReceivedMessage(startMessage);
    // Qt 6 reads 8-bit text as UTF-8 already; nothing to switch.
}

HDRMainWindow::~HDRMainWindow()
{
    // The children hide while the base class deletes them; their signals must
    // not reach this part of the window any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    // The series is owned through a raw pointer and deleted here. It is set to null so code
    // running later during teardown sees no series.
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    // The selector lives in the tool bar only while a document shows it.
    if (m_pQuendraComboBox && !m_pQuendraComboBox->parent())
        delete m_pQuendraComboBox;
    // If another document has since registered, its registration is left in place.
    if (&IDocumentHooks::Current() == this)
        IDocumentHooks::SetCurrent(nullptr);
    ReleaseUndoFolder();
}

void HDRMainWindow::createMainDocks()
{
    // Three of the main docks report visibility changes to one slot. The Exif and histogram docks
    // report closing through their own closeClicked signals instead.
    m_pExposureSeriesDock =
        HiddenDock(new HDRExposureDockWidget(tr("Belichtungsreihe"), this), "m_pExposureSeriesDock");
    connect(m_pExposureSeriesDock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);

    m_pHDROperatorDock = HiddenDock(new HDROperatorDockWidget(tr("HDR Algorithmen"), this), "m_pHDROperatorDock");
    connect(m_pHDROperatorDock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);

    m_pExifDock = HiddenDock(new HDRExifDockwidget(tr("Exif-Informationen"), this), "m_pExifDock");
    connect(m_pExifDock, &HDRExifDockwidget::closeClicked, this, &HDRMainWindow::exifDockClosed);

    m_pHistogramDock = HiddenDock(new HDRHistogramDockWidget(tr("HDR-Histogramm"), this), "m_pHistogramDock");
    // Check-box toggles and label presses in the histogram dock reach the main window here.
    connect(m_pHistogramDock, &HDRHistogramDockWidget::updateHistogram, this, &HDRMainWindow::updateHistogram);
    connect(m_pHistogramDock, &HDRHistogramDockWidget::showHistogram, this, &HDRMainWindow::showHistogram);
    connect(m_pHistogramDock, &HDRHistogramDockWidget::closeClicked, this, &HDRMainWindow::histogramDockClosed);

    m_pPresetsDockWidget = HiddenDock(new HDRPresetsDockWidget(tr("Voreinstellungen"), this), "m_pPresetsDockWidget");
    connect(m_pPresetsDockWidget, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    connect(m_pPresetsDockWidget, &HDRPresetsDockWidget::combineClicked, this, &HDRMainWindow::presetCombineClicked);
    // The dock connects its two updatePostProcessing requests to this window itself.

    m_pPostProcessingDockWidget =
        HiddenDock(new HDRPostProcessingDockWidget(tr("Expertenmodus"), this), "m_pPostProcessingDockWidget");
    m_pPostProcessingDockWidget->SetInitialUserPath(m_sUserFolder);
    // The collapsible states come from the settings here and are written back in closeEvent once a
    // close is accepted.
    m_pPostProcessingDockWidget->CollapsiblesFromSettings();
    connect(m_pPostProcessingDockWidget, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    connect(m_pPostProcessingDockWidget, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, this,
            &HDRMainWindow::updateCurrentPostProcessing);
}

void HDRMainWindow::composeStartText()
{
    // The translation supplies the start page's HTML.
    QString text = tr("Varnelo Start");
    // Each reference to the start picture gets PRODUCT_PICTURE_PREFIX in front of its file name.
    text.replace(QLatin1String(START_PICTURE), QLatin1String(PRODUCT_PICTURE_PREFIX) + QLatin1String(START_PICTURE));
    // Picture references written with a backslash become relative to the parent folder.
    text.replace(QStringLiteral("<img src=\"images\\"), QStringLiteral("<img src=\"../images/"));
    text.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_sHomepageURL);
    m_sStartText = text;
}

void HDRMainWindow::createInfoDocks()
{
    m_pInfoDockWidget = HiddenDock(new HDRInfoDockWidget(tr("Informationen"), this), "m_pInfoDockWidget");
    connect(m_pInfoDockWidget, &HDRInfoDockWidget::closeClicked, this, &HDRMainWindow::infoDockClosed);
    // The global lets code outside this window reach the info dock.
    g_pInfoDockWidget = m_pInfoDockWidget;

    // The start-screen dock is the one dock not hidden at start.
    m_pInfoDockWidgetStart = Named(new HDRInfoDockWidget(QString(), this), "m_pInfoDockWidgetStart");
    m_pInfoDockWidgetStart->setVisible(true);
    m_pInfoDockWidgetStart->SetIsTitleScreen(true);
    // An empty title-bar widget: the start screen shows no title bar.
    m_pInfoDockWidgetStart->setTitleBarWidget(new QWidget());
    m_pInfoDockWidgetStart->EnableFixedSize(false);
}

void HDRMainWindow::createWindows()
{
    m_pRAWDevelopmentWindow = new HDRRAWDevelopmentWindow(this);
    m_pOptionsWindow = Named(new HDROptionsWindow(this), "options_window");
    m_pAboutWindow = Named(new HDRAboutWindow(this), "about_window");
    // The scheme object builds its own selection window, so it must exist first.
    m_pStyleSelectWindow = m_pStyleScheme->CreateStyleSelectWindow(this);
    m_pPanoramaView = Named(new HDRPanoramaView(this), "panorama_window");
    m_pGeometryPainter = Named(new CGeometryPainter(this), "geometry_painter_window");
    m_pStencilPainter = Named(new CStencilPainter(this), "stencil_painter_window");
    m_pSequencePlayer = Named(new CSequencePlayer(this), "sequence_player_window");

    m_pCompareDock = HiddenDock(new CCompareDockWidget(tr("Compare Window"), this), "compare_window");
    connect(m_pCompareDock, &CCompareDockWidget::SigClosed, this, &HDRMainWindow::OnCompareWindowClosed);

    m_pTimelineDock = HiddenDock(new HDRTimelineDockWidget(tr("Timeline Window"), this), "timeline_window");
    connect(m_pTimelineDock, &HDRTimelineDockWidget::SigClosed, this, &HDRMainWindow::OnTimelineWindowClosed);

    m_pTextureSelector = Named(new CTextureSelector(this), "texture_selector_window");
    m_pStatisticWindow = Named(new HDRStatisticWindow(this), "statistic_window");
    m_pBenchmarkWindow = Named(new HDRBenchmarkWindow(this), "benchmark_window");
    m_pCropWindow = Named(new CCropWindow(this), "crop_window");
    // Both windows receive docks made in createMainDocks, so createMainDocks must run before this.
    m_pBatchWindow = Named(new HDRBatchWindow(this, m_pHDROperatorDock, m_pPresetsDockWidget), "batch_window");
    m_pPresetCombineWindow = Named(new HDRPresetCombineWindow(this, m_pPresetsDockWidget), "preset_combine_window");
}

void HDRMainWindow::createPreview()
{
    // The preview takes toolBarImage from createToolBar. Both stay hidden until a document is
    // shown.
    m_pImagePreview = new HDRImagePreview(this, toolBarImage, nullptr);
    setCentralWidget(m_pImagePreview);
    m_pImagePreview->hide();
    toolBarImage->hide();
    connect(m_pImagePreview, &HDRImagePreview::showLimitsClicked, this, &HDRMainWindow::showLimitsClicked);
    connect(m_pImagePreview, &HDRImagePreview::showHeatmapClicked, this, &HDRMainWindow::showHeatmapClicked);
    connect(m_pImagePreview, &HDRImagePreview::geometryClicked, this, &HDRMainWindow::geometryClicked);
    connect(m_pImagePreview, &HDRImagePreview::alignScrollClicked, this, &HDRMainWindow::alignScrollClicked);
    connect(m_pImagePreview, &HDRImagePreview::alignRotateClicked, this, &HDRMainWindow::alignRotateClicked);
    connect(m_pImagePreview, &HDRImagePreview::alignZoomClicked, this, &HDRMainWindow::alignZoomClicked);
    connect(m_pImagePreview, &HDRImagePreview::alignDetailClicked, this, &HDRMainWindow::alignDetailClicked);
    connect(m_pImagePreview, &HDRImagePreview::alignMikroClicked, this, &HDRMainWindow::alignMikroClicked);
    // Toggling the frame-colour action hands its state straight to the preview.
    connect(frameColorAct, &QAction::toggled, m_pImagePreview, &HDRImagePreview::updateFrameColor);
}

void HDRMainWindow::CountUsage(const char *key, int value)
{
    // Without a statistic object the count is dropped silently.
    if (m_pStatistic)
        m_pStatistic->HandleValue(QLatin1String(key), value);
}

// ---- closing ---------------------------------------------------------------

HDRMainWindow::CDocumentWrite::CDocumentWrite(HDRMainWindow &window)
    : m_Window(window)
{
    // The counter allows nested writes; only the outermost write's end can trigger a deferred
    // close.
    ++m_Window.m_iDocumentWrites;
}

HDRMainWindow::CDocumentWrite::~CDocumentWrite()
{
    // For example, with two nested writes, 2 becomes 1 and the destructor returns. The next end
    // brings the count to 0 and goes on only if a close was deferred.
    if (--m_Window.m_iDocumentWrites > 0 || !m_Window.m_bCloseAfterWrite)
        return;
    // The flag is cleared first, so one deferred close produces one posted close.
    m_Window.m_bCloseAfterWrite = false;
    // After the command that wrote, to the native window, as the window
    // manager's close comes.
    HDRMainWindow *window = &m_Window;
    // The timer's context object is the window, so the lambda is dropped if the window is gone
    // first. Posting to the native window goes through eventFilter and closeEvent again, now with
    // no write running.
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible() && window->windowHandle())
            QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
    });
}

void HDRMainWindow::closeEvent(QCloseEvent *event)
{
    // A close while the document is written would find it half written, or
    // find an undo point's snapshot where the document is: it waits.
    if (m_iDocumentWrites > 0) {
        // The close is remembered, and CDocumentWrite's destructor repeats it once the last write
        // ends.
        m_bCloseAfterWrite = true;
        event->ignore();
        return;
    }
    // Refused silently while a calculation or a slider animation runs.
    if (MP_UI_GetAnimMode() == 1 || MP_UI_GetIsCalculatingMode() == 1) {
        event->ignore();
        return;
    }
    // While the question is open the native window takes no other close
    // (eventFilter).
    m_bAskingToClose = true;
    // The flag is set only around the question, so eventFilter blocks native closes for exactly
    // that time.
    const bool bMayClose = MayCloseDocument();
    m_bAskingToClose = false;
    if (!bMayClose) {
        event->ignore();
        return;
    }
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->CollapsiblesToSettings();
    // Triggering the checked checkable action unchecks it, leaving full screen before the window
    // state is stored below.
    if (showFullscreenAct->isChecked())
        showFullscreenAct->activate(QAction::Trigger);
    // The undo points are cleared and the progress thread is stopped before the close is accepted.
    clearUndo();
    HDRProgressThread::ForcedQuit();
    event->accept();
    persistentWindowState(true);
    QMainWindow::closeEvent(event);
}

void HDRMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The filter sits on the native window, because the window manager's close and the deferred
    // close from CDocumentWrite both arrive there.
    if (QWindow *native = windowHandle())
        native->installEventFilter(this);
}

bool HDRMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A close of the native window while the close question is open (its
    // close box clicked again, after "Beenden") is no answer to it: Qt would
    // take the window down under the question, and "Abbrechen" would then
    // end the program.
    if (event->type() == QEvent::Close && m_bAskingToClose && watched == windowHandle()) {
        // Returning true consumes the event, so the native window stays open under the question.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void HDRMainWindow::exit()
{
    // Goes through closeEvent with all its guards, like the window's close box.
    close();
}

void HDRMainWindow::pushToFront()
{
    activateWindow();
    raise();
}

// ---- what the base widgets need --------------------------------------------

QRect HDRMainWindow::MainWindowGeometry() const
{
    return geometry();
}

QAction *HDRMainWindow::ShowInfoAction() const
{
    return showInfoAct;
}

void HDRMainWindow::SetRadiusText(const QString &text)
{
    if (m_pImagePreview)
        m_pImagePreview->SetRadiusText(text);
}

// ---- what the model needs of the document ------------------------------------

QPixmap HDRMainWindow::CreatePixmap(const QImage &image)
{
    // A shallow copy: the creator takes a pointer and leaves the pixels alone.
    QImage picture = image;
    // The result is read from creator.pixmap right after construction.
    HDRPixmapCreator creator(&picture);
    return creator.pixmap;
}

bool HDRMainWindow::IsGammaViewChecked() const
{
    // Without an options window or its check box, gamma view counts as off.
    const QCheckBox *box = m_pOptionsWindow ? m_pOptionsWindow->m_pGammaViewCheckBox : nullptr;
    return box && box->isChecked();
}

int HDRMainWindow::GetSaveMode() const
{
    return SaveMode;
}

// ---- pixmap hand-over ------------------------------------------------------

void HDRMainWindow::CreatePixmapThreadSafe(HDRPixmapCreator *creator)
{
    // A null creator or a creator without an image returns with its pixmap untouched.
    if (!creator || !creator->image)
        return;
    // The GUI thread converts at once and leaves a worker's pending hand-over alone.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        creator->pixmap = QPixmap::fromImage(*creator->image);
        return;
    }
    // Only one worker hands over at a time, so m_pPendingCreator never has to hold two creators.
    const std::lock_guard<std::mutex> serial(m_HandOverSerialMutex);
    // The lock is released while waiting, so the slot can take it on the GUI thread.
    std::unique_lock<std::mutex> lock(m_HandOverMutex);
    m_pPendingCreator = creator;
    m_bHandOverDone = false;
    emit CreatePixmapThreadSafeSignal();
    // wait_for wakes at least every HAND_OVER_POLL_MS. The loop re-checks the flag, so neither a
    // spurious wake-up nor a timeout ends the wait before the slot sets it.
    while (!m_bHandOverDone)
        m_HandOverCondition.wait_for(lock, std::chrono::milliseconds(HAND_OVER_POLL_MS));
    // The lock is held again here, so an extra queued signal finds no creator and returns.
    m_pPendingCreator = nullptr;
}

void HDRMainWindow::CreatePixmapThreadSafeSlot()
{
    const std::lock_guard<std::mutex> lock(m_HandOverMutex);
    // A stale queued signal, arriving after the worker has finished or while a hand-over is
    // already done, does nothing.
    if (!m_pPendingCreator || m_bHandOverDone)
        return;
    // The pixmap is made on the GUI thread, as QPixmap requires.
    m_pPendingCreator->pixmap = QPixmap::fromImage(*m_pPendingCreator->image);
    // Setting the flag and notifying under the same mutex means the worker cannot miss the
    // wake-up.
    m_bHandOverDone = true;
    m_HandOverCondition.notify_all();
}

// ---- interface colour scheme -----------------------------------------------

void HDRMainWindow::refreshInterfaceStyle()
{
    // Re-applies the preview's current frame-colour mode so the frame takes the new scheme's
    // colours.
    m_pImagePreview->updateFrameColor(m_pImagePreview->FrameColorMode());
    // The exposure display is redrawn and the weight colours cleared only while the preset view is
    // hidden.
    if (!m_pPresetsDockWidget->isVisible()) {
        updateExposureDisplay(false, true, false);
        if (m_pExposureSeries)
            m_pExposureSeriesDock->ClearAllWeightColors();
    }
    if (m_pPresetsDockWidget->isVisible()) {
        HDRPresetGroupBox *tile = m_pPresetsDockWidget->GetSelectedPresetGroupBox();
        if (tile && m_pCurrentPostProcessing) {
            // Clicking the selected tile again re-applies its preset, and the highlight is set
            // again.
            tile->labelClicked();
            tile->SetLabelHighlight(true);
            tile->repaint();
        }
    }
    // The dock's dynamic sheets are rebuilt even while it is hidden, but it is repainted only when
    // visible.
    m_pPostProcessingDockWidget->SetDynamicStyleSheets();
    if (m_pPostProcessingDockWidget->isVisible())
        m_pPostProcessingDockWidget->repaint();
    // The compare window is updated last, after the docks carry the new colours.
    UpdateCompareWindow();
}

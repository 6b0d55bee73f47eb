#pragma once
// The program's single main window and the mediator of the interface: it
// builds every dock and window once, owns the current series, offers the
// commands in its menus and tool bars and turns the docks' signals into
// engine work and display.

#include "gui/base/hdrglobalpointer.h"
#include "gui/base/mainwindowhost.h"
#include "model/documenthooks.h"

#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CCompareDockWidget;
class CCropWindow;
class CExposure;
class CExposureSeries;
struct SUndoPointBounds;
class CUndoFolderClaim;
class CUndoPointCopy;
class IExposure;
class CGeometryPainter;
class CPostProcessing;
class CSequencePlayer;
class CStencilPainter;
class CStyleScheme;
class CTextureSelector;
class HDRAboutWindow;
class HDRBatchWindow;
class HDRBenchmarkWindow;
class HDRExifDockwidget;
class HDRExposureDockWidget;
class HDRHistogramDockWidget;
class HDRImagePreview;
class HDRInfoDockWidget;
class HDROperatorDockWidget;
class HDROptionsWindow;
class HDRPanoramaView;
class HDRPixmapCreator;
class HDRPostProcessingDockWidget;
class HDRPresetCombineWindow;
class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class HDRRAWDevelopmentWindow;
class HDRStatistic;
class HDRStatisticWindow;
class HDRStyleSelectWindow;
class HDRTimelineDockWidget;
class QAction;
class QComboBox;
class QMenu;
class QShortcut;
class CShortcutHelper;
class QToolBar;
struct SExposure;

class HDRMainWindow;
// The main window, set first thing in its construction.
extern HDRMainWindow *g_pHDRMainWindow;

class HDRMainWindow : public QMainWindow, public IMainWindowHost, public IDocumentHooks
{
    Q_OBJECT

public:
    // The views. The exposure dock's visibility tells the HDR view apart.
    enum EDockWidget
    {
        DW_START = 0,         // start screen
        DW_HDR = 1,           // HDR view
        DW_HDR_OPERATORS = 2, // HDR view, operator dock in front
        DW_PP_PRESETS = 3,    // post-processing view, presets in front
        DW_PP_EXPERT = 4      // post-processing view, post-processing dock in front
    };

    // Modes of the batch window.
    enum EBatchMode
    {
        BATCH_PROCESSING = 0,
        IMAGE_DATA_BROWSER = 1
    };

    // Flags of the buffer-compression transform of project data files.
    static constexpr int SAVE_MODE_DEFAULT = 8;
    // Milliseconds a worker waits for the GUI thread between looks at the done flag.
    static constexpr int HAND_OVER_POLL_MS = 5;
    // Progress windows of pictures within the preview budget show after this delay.
    static constexpr int PROGRESS_DELAY_MS = 500;
    // The largest number of undo points the options' list offers (beyond it
    // only "beliebig").
    static constexpr int MAX_LISTED_UNDO_POINTS = 50;
    // The most undo points a project holds: a save looks for stale copies up
    // to this number, and an open brings back no more.
    static constexpr int MAX_PROJECT_UNDO_POINTS = 50000;
    // The most undo points an open brings back, the newest: each is a
    // timeline row with its thumbnail (about 1.3 ms and 130 KB in a release
    // build), so a thousand open within two seconds and 150 MB.
    static constexpr int MAX_RESTORED_UNDO_POINTS = 1000;

    // The integer has no meaning (main passes -1); the start message is
    // interpreted near the end of construction.
    HDRMainWindow(int, const QString &startMessage);
    ~HDRMainWindow() override;

    // What the base widgets need of the main window.
    QRect MainWindowGeometry() const override;
    QAction *ShowInfoAction() const override;
    void SetShowInfoActChecked(bool checked) override;
    void SetRadiusText(const QString &text) override;

    // What the model needs of the open document: pixmaps through the
    // hand-over, the options' gamma view, the data files' save mode.
    QPixmap CreatePixmap(const QImage &image) override;
    bool IsGammaViewChecked() const override;
    int GetSaveMode() const override;
    // What a merge tells the main window (hdrmainwindow_documenthooks.cpp);
    // widget changes asked from another thread run later in the GUI thread.
    // A merge or chain run outside the GUI thread (the batch window's) is
    // not a change of this document: those calls do nothing there.
    void EnableSaveProjectAction() override;
    int IncrementChangeCounter() override;
    void SetAllUndoPointsUnselected() override;
    void UpdateWindowTitle() override;
    void EnablePreviewRefresh() override;
    QSize GetPreviewScrollAreaSize() const override;
    bool IsPostProcessingDockVisible() const override;
    void HandleStatisticValue(const QString &key, int value) override;
    void FatalOutOfMemory(const QString &title, const QString &text) override;

    // Pixmap hand-over: converts in the calling thread when that is the GUI
    // thread, otherwise has the GUI thread convert and waits. Hand-overs from
    // workers run one at a time.
    void CreatePixmapThreadSafe(HDRPixmapCreator *creator);

    // Views.
    void updateDockWidgets(EDockWidget view);
    void hideAllSubWindows();

    // Main tool bar: the document set (true) or the start-screen set.
    void setupToolBar(bool document);

    // Display of results.
    void updateExposureDisplay(bool showSelected, bool render, bool refreshOnly);
    // Draws the histogram of a picture into the histogram dock and onto the
    // histogram action.
    void updateHistogramDisplay(IExposure *picture, bool fromOutput, int width, int height, bool last);
    void UpdateCompareWindow() override;
    void ClearAllSelectedExposureDockStates();
    // RGB16 buffers at the working size, neither owned nor freed by the
    // caller; null and 0 x 0 when the picture does not exist.
    unsigned short *GetActualHDRBuffer(int *width, int *height);
    unsigned short *GetActualMasterBuffer(int *width, int *height);
    unsigned short *GetActualPPBuffer(int *width, int *height);
    unsigned short *GetActualResultBuffer(int *width, int *height);
    // Delay of a progress window in milliseconds.
    int getProgressThreadDelay();

    // Window title, link file.
    void LoadAllLinkIniInformation();
    void updateWindowTitle();

    // Family applications and hand-over (hdrmainwindow_handover.cpp).
    void LoadAllQuendraIniInformation();
    void LoadSelectedQuendraVersionFromIni();
    // "Selected" of "selectedexternal.ini": the combo box's current entry.
    void SaveSelectedQuendraVersionToIni();
    // Starts the program the identifier names with the files; warns when it
    // cannot be started.
    void startExternalProgram(QString bundleId, QStringList files);

    // Window state.
    void restoreDefaultWindowState();
    void persistentWindowState(bool save);

    // Undo points (hdrmainwindow_undo.cpp): each a project in "temp%d" of
    // this running copy's undo folder with a picture, a thumbnail and its
    // date. The folder is the user data folder, or one of the copy's own
    // there while another copy runs.
    void clearUndo();
    // Pushes a point: undo level + 1. A failed save leaves no point.
    void SaveUndo();
    // Replaces the document by a point; false (a warning, the document kept)
    // when the point's files are gone.
    bool RestoreTimeline(int level);
    // Deletes the oldest points beyond the options' limits.
    void AutoDeleteTimeline();
    // A third of the screen's width, and three quarters of that.
    static void GetTimeLineImageSize(int *width, int *height);
    // This copy's undo folder (without a trailing "/"), where "temp%d" lie.
    static QString UndoFolder();
    static QString UndoFolderPath(int level);
    static QString UndoProjectPath(int level);
    // Where a picture sits on the timeline canvas: shrunk until it fits,
    // never enlarged, centred.
    static QRect UndoPictureRect(int width, int height, int canvasWidth, int canvasHeight);

    // The depth map of the series into a picture file.
    void SaveDepthMap();
    // Web animation and film of the wipe between the merged picture and the
    // result: metadata flag, unused, JPEG quality, width, focal-length, light and
    // rotation flags, stereo mode, author, title.
    void CalcWebAnim(bool metadata, int unused, int quality, int width, int focalFlags, int lightFlags,
                     int rotationFlags, int stereoMode, QString author, QString title);
    void CalcVideoAnim(bool metadata, int unused, int quality, int width, int focalFlags, int lightFlags,
                       int rotationFlags, int stereoMode, QString author, QString title);
    // The relief of the depth map under the picture as a VRML world: grid
    // density, model size, height scale, base (0 shell, 1 hollow, 2 block),
    // edge fall-off, thickness. No command offers it.
    void ExportVrml(float density, float size, float heightScale, int baseMode, bool falloff, float thickness);
    // One picture of the series as a TIFF for an image editor's layers: ".tif"
    // 8 bits, ".tiff" 16 bits, with the weights as transparency unless index
    // is 0 (the first picture, opaque); failures go to the progress window.
    void ExportExposureFile(const QString &path, unsigned short *picture, unsigned short *automaticWeights,
                            short *manualWeights, int width, int height, int index, const QString &metadataSource);

    // Window state, dialog folders, shortcuts and textures (hdrmainwindow_state.cpp).
    // The value of a key of "lastsaveformat.ini"; "" without the file or key.
    QString pathfromFolderSettings(const QString &key) const;
    // Stores a path, with toFolder only its folder, under a key of "lastsaveformat.ini".
    void pathToFolderSettings(const QString &path, const QString &key, bool toFolder);
    void createShortcuts();
    void setShortcut(QAction *action, const QString &name);
    // Fills the needed texture slots from the bundle and logs their memory.
    void LoadAllTextures();
    void LoadTexture(const QString &name, int slot, int width, int height, int bytesPerPixel, int type);
    void FreeAllTextures();
    // The HDR operator dock's "Kompression" slider for the merge.
    float GetCompressionValue() const override;
    QShortcut *m_pZoomInShortcut = nullptr;
    QShortcut *m_pZoomOutShortcut = nullptr;
    QShortcut *m_pZoomActualSizeShortcut = nullptr;

    // Whether the exposure dock is visible, that is whether the HDR view is current.
    bool IsHDRView() const;

    // Marks one change of the document: "Projekt speichern" enabled, the
    // counter raised, above 2 the timeline unselected, the title updated.
    void MarkDocumentChanged();

    // ---- Loading (hdrmainwindow_loading.cpp) ------------------------------------
    void loadExposureLatitude(QStringList paths);
    void loadExposureLatitudeVecSExp(QVector<SExposure> &records);
    // Creates the series when there is none; copies the HDR operator dock's
    // operator into it.
    void prepareExposureSeries();
    // Shows a loaded or opened document: the post-processing view unless an
    // opened project was stored in the HDR view. The third flag is not used.
    void postLoad(bool fromProject, bool showPostProcessing, bool);
    // The file dialogs' picture filter.
    static QString BuildImageFilter();
    // Number of progress categories a load or an aligned synthetic needs
    // beyond the base: alignment, exposure optimisation, de-ghosting.
    static int ImportStageCount();

    // ---- Project file and commands (hdrmainwindow_project.cpp) -------------------
    // True when the project file and its data folder were replaced by the
    // document's; a failed save is reported and leaves the old project whole
    // and the document marked changed.
    bool saveProjectFile();
    // The document as a project at projectPath, its data folder beside it;
    // the document's own project, title and unsaved mark stay as they are.
    // A failure is reported in the progress window.
    bool WriteProjectFiles(const QString &projectPath);
    // The save's file error for path, in a progress window of its own.
    void ReportFileNotWritten(const QString &path);
    void openProjectFile();
    // 1 saved, 0 not saved (or closed), -1 cancelled, or "Ja" whose save
    // failed or whose project dialog was cancelled: the document is not to be
    // discarded.
    int askToSaveProject(bool withCancel);
    // Unsaved work (hdrmainwindow_unsaved.cpp). Whether closing the document
    // asks first: a document with unsaved changes while asking is on.
    bool IsDocumentChanged() const;
    // Asks about unsaved changes before the window closes; true when it may
    // close: nothing to ask, "Nein", or "Ja" and the project was saved.
    bool MayCloseDocument();
    // Copies a folder tree; true when every entry was copied. Links are
    // copied as files are, never followed into.
    static bool copyDir(const QString &source, const QString &destination, bool overwrite);
    // Removes a folder tree; true when it is gone. A link, also the path
    // itself, is removed as the link alone: nothing outside the tree goes.
    static bool removeDir(const QString &path);
    // What a point of the open document can hold, for copies of its points.
    SUndoPointBounds UndoPointBounds() const;
    // The most undo points the options keep ("beliebig": no limit in effect).
    int UndoMaximum() const;
    // The options' minimal free disk space beside the undo points.
    double UndoMinimumFreeGB() const;
    void setUndoLevel(int level);
    // The project path of a save dialog's name: ".varneloProject" appended
    // unless the name ends with it exactly.
    static QString ProjectPathFromDialog(const QString &path);
    void SetProjectPathFromDialog(const QString &path);
    // Derived names of a project path.
    static QString ProjectBaseName(const QString &projectPath);
    static QString ProjectFolder(const QString &projectPath);
    static QString ProjectDataFolder(const QString &projectPath);

    // The save dialog's filters of the result formats.
    static QString ResultFilterList();

    // ---- Folder memory and the options' fixed folders ----------------------------
    // The start folder of a file dialog of the options' folder kind.
    QString DialogStartFolder(int kind) const;
    // Stores the chosen file's folder unless the options fix the folder kind.
    void RememberDialogFolder(const QString &file, int kind);

    // Actions, in the order of creation.
    QAction *newProjectAct = nullptr;
    QAction *openProjectAct = nullptr;
    QAction *saveProjectAct = nullptr;
    QAction *saveProjectAsAct = nullptr;
    QAction *loadImageAct = nullptr;
    QAction *batchBrowserAct = nullptr;
    QAction *saveResultImageAct = nullptr;
    QAction *printResultImageAct = nullptr;
    QAction *sendResultImageToQuendraAct = nullptr;
    QAction *sendResultImageToAct = nullptr;
    QAction *setUndoAct = nullptr;
    QAction *getUndoAct = nullptr;
    QAction *timelineWindowAct = nullptr;
    QAction *sequencePlayerAct = nullptr;
    QAction *panoramaViewerAct = nullptr;
    QAction *compareWindowAct = nullptr;
    QAction *exitAct = nullptr;
    QAction *postProcessingAct = nullptr;
    QAction *rawDevelopmentAct = nullptr;
    QAction *restoreDefaultWindowStateAct = nullptr;
    QAction *propertiesAct = nullptr;
    QAction *batchProcessingAct = nullptr;
    QAction *homepageAct = nullptr;
    QAction *updatePageAct = nullptr;
    QAction *helpAct = nullptr;
    QAction *statisticAct = nullptr;
    QAction *benchmarkAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *showInfoAct = nullptr;
    QAction *showExifAct = nullptr;
    QAction *showHistogramAct = nullptr;
    QAction *showFullscreenAct = nullptr;
    QAction *showHistogramMenuAct = nullptr;
    QAction *frameColorAct = nullptr;
    // The family application selector (made without parent).
    QComboBox *m_pQuendraComboBox = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *projectMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *extrasMenu = nullptr;
    QMenu *infoMenu = nullptr;
    QToolBar *toolBar = nullptr;
    QToolBar *toolBarImage = nullptr;

    QString m_sImageFilter;
    QString m_sProjectFilter;
    QString m_sStartText;
    // From "link_varnelo.ini" and the translations, fixed for the run.
    QString m_sCaptionText;
    QString m_sBrowserPage;
    QString m_sHomepageURL;
    QString m_sUpdatepageURL;

    // Owned by the window; null on the start screen.
    CExposureSeries *m_pExposureSeries = nullptr;
    // The chain shown in the post-processing view; a presets tile owns it.
    CPostProcessing *m_pCurrentPostProcessing = nullptr;

    HDRExposureDockWidget *m_pExposureSeriesDock = nullptr;
    HDROperatorDockWidget *m_pHDROperatorDock = nullptr;
    HDRExifDockwidget *m_pExifDock = nullptr;
    HDRHistogramDockWidget *m_pHistogramDock = nullptr;
    HDRPresetsDockWidget *m_pPresetsDockWidget = nullptr;
    HDRPostProcessingDockWidget *m_pPostProcessingDockWidget = nullptr;
    HDRInfoDockWidget *m_pInfoDockWidget = nullptr;
    HDRInfoDockWidget *m_pInfoDockWidgetStart = nullptr;

    HDRRAWDevelopmentWindow *m_pRAWDevelopmentWindow = nullptr;
    HDROptionsWindow *m_pOptionsWindow = nullptr;
    HDRBatchWindow *m_pBatchWindow = nullptr;
    HDRPresetCombineWindow *m_pPresetCombineWindow = nullptr;
    HDRAboutWindow *m_pAboutWindow = nullptr;
    HDRStyleSelectWindow *m_pStyleSelectWindow = nullptr;
    HDRPanoramaView *m_pPanoramaView = nullptr;
    HDRStatisticWindow *m_pStatisticWindow = nullptr;
    HDRBenchmarkWindow *m_pBenchmarkWindow = nullptr;
    CCropWindow *m_pCropWindow = nullptr;
    CCompareDockWidget *m_pCompareDock = nullptr;
    CGeometryPainter *m_pGeometryPainter = nullptr;
    CStencilPainter *m_pStencilPainter = nullptr;
    CSequencePlayer *m_pSequencePlayer = nullptr;
    CTextureSelector *m_pTextureSelector = nullptr;
    HDRTimelineDockWidget *m_pTimelineDock = nullptr;

    // Usage statistics; never deleted. Counts are skipped while it is null.
    HDRStatistic *m_pStatistic = nullptr;

    // Installed family applications: display names and bundle identifiers.
    QList<QString> m_lQuendraDisplayNames;
    QList<QString> m_lQuendraApplications;

    // Null while the merged result is shown; the colour flag tells the
    // selected picture's colour version (true) from its weight map.
    CExposure *m_pSelectedExposure = nullptr;
    bool m_bColor = false;

    HDRImagePreview *m_pImagePreview = nullptr;
    QString m_sProjectPath;
    // The interface colour scheme and its menu.
    CStyleScheme *m_pStyleScheme = nullptr;
    int m_iUndoLevel = -1;
    int m_iHighestUndoLevel = -1;
    int m_iChangeCounter = 0;
    // While set, recalculations that change no part of the project (those of
    // a result save) do not mark the document as changed.
    bool m_bDocumentChangesIgnored = false;
    int SaveMode = SAVE_MODE_DEFAULT;
    QString m_sUserFolder;
    // This running copy's place for its undo points, held while the window lives.
    std::unique_ptr<CUndoFolderClaim> m_pUndoFolderClaim;

    // While one lives, the document is being written or replaced (a
    // project, an undo point, a result, a point brought back): a close that
    // arrives meanwhile, delivered by a progress window's events, comes
    // again once the last one has ended, and then asks as always.
    class CDocumentWrite
    {
    public:
        explicit CDocumentWrite(HDRMainWindow &window);
        ~CDocumentWrite();
        CDocumentWrite(const CDocumentWrite &) = delete;
        CDocumentWrite &operator=(const CDocumentWrite &) = delete;

    private:
        HDRMainWindow &m_Window;
    };
    int m_iDocumentWrites = 0;
    bool m_bCloseAfterWrite = false;
    // Set while the close asks about unsaved work.
    bool m_bAskingToClose = false;

public slots:
    // IMainWindowHost: the check mark only; the info dock stays as it is.
    void showInfoClickedExternal(bool bShow) override;

    void exit();
    void pushToFront();

    // Views and docks.
    void highlightPresetsDockWidget();
    void highlightPostProcessingDockWidget();
    void dockVisibilityChanged(bool visible);
    void histogramDockClosed();
    void exifDockClosed();
    void infoDockClosed();
    void OnTimelineWindowClosed();
    void OnCompareWindowClosed();
    void showInfoClicked();
    void OnCompareWindowAct();
    void showExifClicked();
    void frameColorClicked(bool bAmbient);

    // Auxiliary windows.
    void statistic();
    void rawDevelopment();
    void benchmark();
    void panoramaView();
    void sequencePlayer();
    void about();
    void presetCombineClicked();
    void properties();

    // Preview buttons.
    void showLimitsClicked();
    void geometryClicked();

    // Display of results.
    void showResultImage();
    void displayExposureColour(CExposure *exposure);
    void displayExposureWeightmap(CExposure *exposure);
    void weightSliderUpdated();

    // Help and web pages.
    void help();
    void homepage();
    void updatePage();

    // Family application selector.
    void SelectedQuendraComboBoxChanged(int index);

    // The conversion of a hand-over; GUI thread only.
    void CreatePixmapThreadSafeSlot();

    // Commands of the project, loading, undo, export, histogram and
    // window-state work.
    // False when the user cancelled the save question.
    bool newProject();
    // An empty path asks for a file.
    void openProject(QString path = QString());
    // False only when a save was tried and failed (a cancelled dialog is no
    // failure); a failed "save as" keeps the project path it had.
    bool saveProject();
    bool saveProjectAs();
    // An empty path asks for a file.
    void loadImage(QString path = QString());
    void exposureSeriesBrowse();
    void batchProcessing();
    void saveResultImage();
    // A path with sendTo true saves there without the crop window and the
    // dialog and leaves the remembered format alone. False when nothing went
    // to the writer: a cancelled dialog or a backed-out preview question.
    // beforeWrite runs once the question is answered, before the writer.
    bool saveResultImage(QString path, bool sendTo, const std::function<void()> &beforeWrite = {});
    void printResultImage();
    void sendResultImageToQuendra();
    void sendResultImageTo();
    // The series' pictures, or three, five or nine exposures made from the
    // result, as numbered TIFF files opened together in the external editor;
    // an empty name asks for one. No command offers them.
    void exportExposureSeries(QString name = QString());
    void createExposureSeries(QString name = QString());
    // The result as "<name>.tiff" into the hand-over folder, then opened with the program.
    void saveResultImageAndSendTo(QString bundleId);
    void setUndo();
    void getUndo();
    void postProcessing();
    void resetWindowState();
    void showHistogramClicked();
    void updateHistogram();
    void showHistogram();
    void updateCurrentPostProcessing();
    // The presets dock: a thumbnail (true) or the selected preset (false);
    // the user's choice of a preset.
    void updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile, bool thumbnail);
    void updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile);
    void showHeatmapClicked();
    // The HDR stage.
    void syntheticExposure(CExposure *pExposure);
    void UpdateHDRForced();
    void operatorUpdated();
    void operatorUpdatedForced();
    void editExposureLatitude();
    void editWeightMaps(bool);
    // Preview modes and refresh (the preview's buttons).
    void previewModeToggled(bool on);
    void realTimeModeToggled(bool on);
    void refreshClicked();
    // The exposure panel's picture controls.
    void activateExposure(CExposure *pExposure, bool bActive);
    void deleteExposure(CExposure *pExposure);
    void globalWeightChanged(CExposure *pExposure, float fGlobalWeight);
    void synExposureValueChanged(CExposure *pExposure, float fExposureValue);
    void InterpretReceivedMessage(QString message);
    // A message of another running instance.
    void receiveMessage(QString message);

    // Slots without effect.
    void OnTimelineWindowAct();
    void showFullscreenClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void weightDrawQuit();
    void SetPaintPanoramaActionByMode();
    void getDownloadedWelcomeText();
    void setDefaultWelcomeTextWithBackground();
    void showWelcomeWindow();
    void brushSliderUpdated();
    void paintColorSelect();
    void paintBrush();
    void paintStamp();
    void paintSoften();
    void paintFlat();
    void paintErase();
    void paintSizeSelect();
    void paintSizePlusMinus();
    void paintPanoramaClicked();
    void paintDeGhostFull();
    void paintEraseFull();
    void createActionsPaint();
    void createToolBarPaint();
    void endPaintMode();

signals:
    void CreatePixmapThreadSafeSignal();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    // The interface colour scheme changed: the widgets that keep their own
    // colours take the new scheme.
    void refreshInterfaceStyle();

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createMainDocks();
    void createInfoDocks();
    void createWindows();
    void createPreview();
    void composeStartText();
    // A command of the window: its theme icon and text, its triggered() to slot.
    QAction *createAction(const char *iconName, const QString &text, void (HDRMainWindow::*slot)());
    void SetImageActionsEnabled(bool enabled);
    // The shown result as a pixmap, made through the engine's scratch buffer;
    // null without a result or without the buffer.
    QPixmap ResultPixmapForPrint();
    // The exposure-stage picture in the histogram dock's size.
    void DrawExposureHistogram(IExposure *picture);
    // The picture of the HDR view's histogram: the selected one, else the merged result.
    IExposure *HistogramPicture() const;
    // Shows a picture of the exposure dock and makes it the selected one.
    void SelectExposure(CExposure *exposure, bool colour);
    // Counts a use in the usage statistics while they exist.
    void CountUsage(const char *key, int value = 1);
    // The usage statistics on the user data folder (hdrmainwindow_statistic.cpp).
    void createStatistic();
    // The share of the options, refresh and preview-button commands: the
    // current preset and all tile previews recalculated under the open progress.
    void RefreshPostProcessing();
    // Progress category 5 with the texts of every full chain run.
    void OpenPostProcessingProgress();
    // One run of a post-processing chain: source resampled into the output
    // picture of the mode, the chain run, then the main view (with the
    // histogram) or the tile shows it.
    void RunChain(CPostProcessing *chain, unsigned short *source, QSize sourceSize, QSize targetSize, bool preview,
                  HDRPresetGroupBox *tile);
    // The working picture of the series: preview size in preview mode.
    unsigned short *WorkingPicture(QSize *size, bool previewSize) const;
    // The batch window in a mode (1 image-data browser, 0 batch processing);
    // afterwards the series it chose, or the start screen.
    void RunBatchWindow(int mode);
    // The exposure stage after a change: merged at once in real-time mode
    // (forced or when it changed) and shown, otherwise left to the refresh
    // button.
    void MergeOrDefer(bool force, bool showSelected, bool refreshOnly);
    // The HDR operator dock's operator into the series, then merged or deferred.
    void ApplyOperatorChange(bool forced);
    // This copy's undo folder claimed in the user data folder (made when
    // missing), and given up: a folder of its own goes with it.
    void ClaimUndoFolder();
    void ReleaseUndoFolder();
    // The folder of this copy's claim, claimed anew where the user data
    // folder changed; empty while the copy holds no place.
    QString HeldUndoFolder();
    // Claims again while the copy holds no place; true when it holds one.
    bool EnsureUndoFolder();
    // An opened project's undo points ("timeline.ini" and its folders) copied
    // into this copy's undo folder.
    void RestoreProjectUndoPoints(const QString &dataFolder);
    // Of the project's points oldest to count - 1, the newest whose copies
    // leave the options' minimal free disk space, oldest first.
    std::vector<CUndoPointCopy> ChooseUndoPointsThatFit(const QString &dataFolder, int oldest, int count);
    // The chosen copies into the undo folders from 0 and their timeline rows,
    // under a progress window of their own; copies[0] is the project's point first.
    void RestoreUndoPointCopies(const QString &dataFolder, const std::vector<CUndoPointCopy> &copies, int first);
    // Says which of a project's points stayed out: the oldest beyond the
    // most an open brings back (their number), and oldest to first - 1 for
    // want of disk space; one message and a log line for each reason.
    void ReportUndoPointsLeftOut(const QString &dataFolder, int beyondBound, int oldest, int first);
    // The project's keys, the participants' files and the undo points into
    // a save's staging place; false when any of it was not written.
    bool WriteProject(const QString &projectFile, const QString &dataFolder);
    bool SaveProjectUndoPoints(const QString &dataFolder);
    // The timeline rows of the undo folders 0 to level of this copy's undo folder.
    void RebuildTimeline(int level, unsigned progressCategory);
    // The undo project of a point written; false when it was not.
    bool SaveUndoProject(int level);
    // "undo.jpg", "undo.dat", the row and "datetime.ini" of a point.
    void WriteUndoPictures(int level);

    // Hand-over state: the pending creator and its done flag, guarded by the
    // hand-over mutex; the serial mutex keeps worker hand-overs one at a time.
    // Standard types, so that thread checkers see every release and acquire.
    HDRPixmapCreator *m_pPendingCreator = nullptr;
    // Exists only while createShortcuts runs.
    CShortcutHelper *m_pShortcutHelper = nullptr;
    std::mutex m_HandOverMutex;
    std::condition_variable m_HandOverCondition;
    bool m_bHandOverDone = false;
    std::mutex m_HandOverSerialMutex;

    // Set once the members above exist, before the body of the constructor.
    CGlobalPointer<HDRMainWindow> m_GlobalPointer{g_pHDRMainWindow, this};
    CGlobalPointer<IMainWindowHost> m_HostPointer{g_pMainWindowHost, this};
};

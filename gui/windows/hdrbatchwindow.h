#pragma once
// The batch window: lists a folder's pictures as one-picture series with a
// preview of the chosen preset and processes the checked ones unattended
// (window mode 0), or browses a folder's picture data and opens one series as
// the document (window mode 1).
//
// The form, the modes, showing and closing, the series list and the user
// commands live in hdrbatchwindow.cpp; the folder scan, the preview pass and
// the batch run with their threads in hdrbatchwindow_run.cpp and the
// hdrbatch*thread files. One recursive mutex guards the pipeline state, taken
// only in the GUI thread.

#include "gui/base/hdrdialogs.h"
#include "model/exposureseries.h"

#include <QList>
#include <QRect>
#include <QRecursiveMutex>
#include <QTimer>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <functional>

class CExposureBatch;
struct FIBITMAP;
class HDRBatchExposureWidget;
class HDRBatchPreviewsThread;
class HDRBatchProcessThread;
class HDRBatchLoadThread;
class HDRExposureLabel;
class HDROperatorDockWidget;
class HDRPresetsDockWidget;
class HDRProgressThread;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QThread;
class QVBoxLayout;

class HDRBatchWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    // Sizes of the form, in pixels.
    static constexpr int CAPTION_WIDTH = 125;
    static constexpr int FIELD_WIDTH = 200;
    static constexpr int BROWSER_SOURCE_WIDTH = 627;
    static constexpr int PATH_BUTTON_WIDTH = 64;
    static constexpr int PATH_BUTTON_HEIGHT = 24;
    static constexpr int BUTTON_WIDTH = 106;
    static constexpr int BUTTON_HEIGHT = 34;
    static constexpr int LIST_MIN_WIDTH = 802;
    // The list's height is the main window's width less this, at least the minimum.
    static constexpr int BATCH_LIST_MARGIN = 540;
    static constexpr int BATCH_LIST_MIN_HEIGHT = 315;
    static constexpr int BROWSER_LIST_MARGIN = 400;
    static constexpr int BROWSER_LIST_MIN_HEIGHT = 415;
    static constexpr int BATCH_LIST_SPACING = 12;
    static constexpr int BROWSER_LIST_SPACING = 19;
    // Room left on the screen for the window's title bar.
    static constexpr int TITLE_BAR_ALLOWANCE = 40;
    static constexpr int PRESET_VISIBLE_ITEMS = 15;
    // Index of "Einzelbilder" in the grouping combo box, of "Jpeg 8-Bit" in the formats.
    static constexpr int SINGLE_PICTURE_GROUPING = 1;
    static constexpr int DEFAULT_TARGET_FORMAT = 1;

    // Parent (the main window), the HDR operator dock and the presets dock.
    HDRBatchWindow(QWidget *parent, HDROperatorDockWidget *operators, HDRPresetsDockWidget *presets);
    ~HDRBatchWindow() override;

    // 0 batch processing, 1 the image-data browser; before every opening.
    void setWindowMode(int mode);
    int WindowMode() const { return m_iWindowMode; }
    // A dropped folder, taken once as source by the next showing.
    void setDragDropFolder(const QString &folder) { m_sDragDropFolder = folder; }
    QString DragDropFolder() const { return m_sDragDropFolder; }
    // The pictures of the series the user opened as a project, handed over
    // once: empty when none was chosen.
    QVector<SExposure> TakeSeriesToOpen();
    void SetSeriesToOpen(const QVector<SExposure> &records) { m_vOpenExposures = records; }
    // Picture files to load as the document; nothing fills it.
    QList<QString> TakeFilesToOpen();

    // ---- The series list (GUI thread) ---------------------------------------
    // A new series widget at the top of the list, holding the picture.
    HDRBatchExposureWidget *addBatchExposureSeries(CExposureBatch *picture);
    // Offers the picture to the live series at index; true when it took it.
    bool appendToBatchExposureSeries(int index, CExposureBatch *picture);
    // Deletes every series widget; stops no thread (callers stop them first).
    void clearBatchExposures();
    void refreshBatchExposures();
    // Series widgets that exist and are shown.
    unsigned int getNumVisibleBatchExposures() const;
    void clearPreviewLabel();
    // "Bilder: n" with the number of visible series.
    void UpdateImagesTitle(unsigned int count);

    // ---- Folder scan, previews, run (hdrbatchwindow_run.cpp) -----------------
    void startImageLoading();
    bool startLoadThreads();
    void stopImageLoading();
    static bool caseInsensitiveLessThan(const QString &a, const QString &b);
    void startPreviewCalculation(int iSeriesA, int iSeriesB, bool bRecalcHDR);
    void stopPreviewCalculation();
    // Called with m_Mutex held.
    void startBatchProcess();
    // A run (or re-sorting) is under way: its progress window is open.
    bool IsRunning() const;

    // The main window's width, which sets the list's height, and the height
    // of the screen the window has to fit on (0: no limit); tests replace them.
    static std::function<int()> s_MainWindowWidth;
    static std::function<int()> s_ScreenHeight;
    // The room the window has on the screen (an available area); empty, as
    // it is outside tests: the available area of the screen the window is on.
    static std::function<QRect()> s_ScreenArea;
    // The list's height for the mode, from the main window's width, but no
    // taller than lets the whole window fit on the screen.
    int ListHeight() const;

public slots:
    void selectSource();
    void selectTarget();
    void pathChanged(const QString &text);
    void prepare();
    void recursiveClicked();
    void resetFilterClicked();
    void filterTextChanged();
    void extensionSelected(int index);
    void matchModeSelected(int index);
    void operatorSelected(int index);
    void presetSelected(int index);
    void calculatePreview(quint32 uiPreviewIdx);
    void allActiveClicked();
    void allInactiveClicked();
    void onepicSeriesClicked();
    void loadSelectedClicked();
    void defaultClicked();
    void resortOnlyClicked();
    void reloadClicked();
    void stopClicked();
    void cancelClicked();
    void startClicked();
    void removeBatchExposure(quint32 index);
    void disableBatchExposure(quint32 index);
    void batchProcessFinished();
    void loadThreadFinished();
    void previewsThreadFinished();
    void progressCancelRequested();
    void rawDevelopmentClosed();
    void panoramaModeClicked();
    void optimizerModeClicked();
    void contextMenuOpenSeriesAsProject();
    void contextMenuRemoveSeries();
    void contextCreateNewSeries(HDRExposureLabel *pExposureLabel);
    void contextMenuCutExposure(HDRExposureLabel *pExposureLabel);
    void contextMenuPasteExposure();
    void contextMenuRemoveExposure(HDRExposureLabel *pExposureLabel);
    void done(int result) override;

public:
    // The enlarged picture under the mouse, the thumbnail it shows, the open
    // context menu, the chosen post-processing preset and the cut picture.
    static unsigned int s_uiCurrentPPPresetIdx;
    static QLabel *s_pPreviewLabel;
    static HDRExposureLabel *s_pCurrentExposureLabel;
    static bool s_bContextMenuOpen;
    static HDRBatchExposureWidget *s_pCurrentlyCutBatchExposure;
    static HDRExposureLabel *s_pCurrentlyCutExposureLabel;

    QList<QString> m_slFilesToOpen;
    QGroupBox *m_pProcessingGroup = nullptr;
    QGroupBox *m_pOutputGroup = nullptr;
    HDROperatorDockWidget *m_pOperatorDock = nullptr;
    HDRPresetsDockWidget *m_pPresetsDock = nullptr;
    QCheckBox *m_pRecursiveCheck = nullptr;
    QLineEdit *m_pSourcePathEdit = nullptr;
    QPushButton *m_pSourceButton = nullptr;
    QString m_sSavedInfoText;
    QLabel *m_pMatchModeCaption = nullptr;
    QComboBox *m_pMatchModeCombo = nullptr;
    QComboBox *m_pTargetFormatCombo = nullptr;
    QLineEdit *m_pTargetPathEdit = nullptr;
    QPushButton *m_pTargetButton = nullptr;
    QComboBox *m_pHDRPresetCombo = nullptr;
    QComboBox *m_pPresetCombo = nullptr;
    QCheckBox *m_pPanoramaCheck = nullptr;
    QCheckBox *m_pOptimizerCheck = nullptr;
    int m_iSavedPanoramaMode = 0;
    int m_iSavedKernelOutput = 0;
    int m_iSavedStructureType = 0;
    int m_iSavedTonemappingMultipleMode = 0;
    QString m_sImagesTitle;
    QGroupBox *m_pImagesGroup = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pSeriesContainer = nullptr;
    QVBoxLayout *m_pSeriesLayout = nullptr;
    // A series' index is its place here; removed series leave a null entry.
    QVarLengthArray<HDRBatchExposureWidget *, 256> m_aSeriesWidgets;
    QLabel *m_pStatusLabel = nullptr;
    QProgressBar *m_pProgressBar = nullptr;
    HDRProgressThread *m_pProgressThread = nullptr;
    // Written by the GUI thread while the run's worker reads it.
    std::atomic<bool> m_bCancelRequested{false};
    QPushButton *m_pDefaultButton = nullptr;
    QCheckBox *m_pResortCheck = nullptr;
    QPushButton *m_pCancelButton = nullptr;
    QPushButton *m_pCloseBrowserButton = nullptr;
    QPushButton *m_pStartButton = nullptr;
    bool m_bStartRequested = false;
    QString m_sDragDropFolder;
    bool m_bLoading = false;
    QString m_sSourceFolder;
    QVector<QThread *> m_vLoadThreads;
    quint32 m_uiFinishedLoadThreads = 0;
    qint32 m_iRunningLoadThreads = 0;
    HDRBatchPreviewsThread *m_pPreviewsThread = nullptr;
    bool m_bPreviewsDone = false;
    qint32 m_iPreviewSeriesA = -1;
    qint32 m_iPreviewSeriesB = -1;
    HDRBatchProcessThread *m_pProcessThread = nullptr;
    QRecursiveMutex m_Mutex;
    QVector<SExposure> m_vOpenExposures;
    bool m_bPreviewRecalcHDR = true;
    int m_iWindowMode = 0;
    // The files the scan left out, one line each with the reason, shown in
    // the information area; emptied by a new scan, with a list the user
    // empties and when the window ends, but kept past a run's end.
    QStringList m_slLeftOutFiles;
    QLabel *m_pLeftOutLabel = nullptr;
    QScrollArea *m_pLeftOutArea = nullptr;
    // The engine and dock settings of the last showing wait to be put back.
    bool m_bSettingsSaved = false;
    // A typed source path is taken once typing pauses, so that the folders
    // on the way to it ("/" first) are not scanned.
    QTimer m_TypedPathTimer;
    static constexpr int TYPED_PATH_DELAY_MS = 800;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // ---- Scan and run helpers (hdrbatchwindow_run.cpp) -------------------------
    // The grouping's answer for a picture no series may take.
    static constexpr int DROP_PICTURE = -2;
    // The grouping mode of the combo box; 1 for a value it cannot have.
    int MatchMode() const;
    // The next wave of load threads, or the end of loading.
    void ContinueLoading();
    void SetLoadingDone();
    // The finished thread's picture into a series, or dropped.
    void GroupPicture(HDRBatchLoadThread *thread);
    int ChooseFixedSeries(int mode, int width, int height) const;
    int ChooseAutomaticSeries(CExposureBatch *picture, FIBITMAP *bitmap) const;
    // Names a file the scan left out; the reason holds %1 for its path.
    void AddLeftOutFile(const QString &reason, const QString &path);
    // The lines as the names shown, hidden when there are none.
    void ShowLeftOutFiles(const QStringList &lines);
    // The room the window has on the screen.
    QRect ScreenArea() const;
    // The column of those lines as wide as the screen leaves room for, and
    // the window, which it widens, moved onto the screen.
    void FitLeftOutColumn();
    // Moves the window as little as keeps it within area, its top left
    // corner first when it is the larger.
    void KeepWithin(const QRect &area);
    void ClearLeftOutFiles();
    // A status text of the scan's end with the number of files left out.
    QString WithLeftOutCount(const QString &status) const;
    // A preset is chosen and its tile exists.
    bool HasPresetForRun() const;
    // Re-sort mode: the checked series' files moved into target folders.
    void ResortSeries();
    // The scan, the preview pass and a run end, and the window waits for
    // their threads: called on every way the window ends.
    void StopThreads();

    void BuildSourceGroup(QLayout *row);
    void BuildOutputGroup(QLayout *row);
    void BuildProcessingGroup(QLayout *column);
    void BuildImagesGroup(QLayout *column);
    void BuildButtonRow(QLayout *column);
    // The index of the sending series widget, -1 when it is not in the list.
    int SenderIndex() const;
    int IndexOf(const HDRBatchExposureWidget *widget) const;
    // The live series widget at index, else null.
    HDRBatchExposureWidget *SeriesAt(quint32 index) const;
    // Clears the cut picture when it came from widget.
    void ForgetCutFrom(const HDRBatchExposureWidget *widget);
    // The folder dialog of a path field (kind: the options' default folder);
    // the chosen folder, "" when cancelled.
    QString ChooseFolder(QLineEdit *field, const QString &caption, int kind);
    // What showing saved and changed, back once.
    void RestoreSavedSettings();
    // The stop of the scan and the previews, an empty list, a new scan.
    void ReloadSequence();
    // Selects, in combo, the entry whose text is exactly text (-1 without one).
    static void SelectByText(QComboBox *combo, const QString &text);
};

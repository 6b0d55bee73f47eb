#pragma once
// The presets dock ("Voreinstellungen"): the factory presets of the bundle
// and the user's presets as tiles with thumbnails of the current picture,
// filtered by category. A click on a thumbnail has the main window apply the
// tile's preset; a 20 ms timer renders the pending thumbnails while the dock
// is visible. The dock manages the preset files (import, export, copies,
// deleting, moving) and takes part in projects with its view state and the
// changed presets.

#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrglobalpointer.h"
#include "model/project.h"

#include <QPushButton>
#include <QTimer>
#include <QVarLengthArray>
#include <QVector>

class CPostProcessing;
class HDRPresetGroupBox;
class QGridLayout;
class QScrollArea;

// A category filter button with its category key and caption.
class _QPushButton : public QPushButton
{
public:
    _QPushButton(const QString &text, QWidget *parent)
        : QPushButton(text, parent)
    {
    }
    ~_QPushButton() override = default;

    QString m_sCategory;
    QString m_sCaption;
};

class HDRPresetsDockWidget;
// The presets dock while it exists, else null.
extern HDRPresetsDockWidget *g_pHDRPresetsDockWidget;

class HDRPresetsDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT

public:
    static constexpr int PREVIEW_TIMER_MS = 20;
    static constexpr int FILTER_BUTTON_WIDTH = 140;
    // Import result codes of CheckSettingsImportable.
    enum EImport
    {
        IMPORT_OK = 0,
        IMPORT_NO_TIMESTAMP = 1,
        IMPORT_NO_DISPLAYNAME = 2,
        IMPORT_NO_CATEGORY = 3,
        IMPORT_INCOMPATIBLE = 4,
        IMPORT_PRESENT = 5
    };
    // The newest preset version this program reads: 1.14.2132.
    static constexpr long long HIGHEST_PRESET_VERSION = 11402132;

    HDRPresetsDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;

    // The folders of the presets, each with a trailing "/".
    static QString FactoryPresetFolder();
    static QString UserPresetFolder();
    static QStringList FactoryPresetFiles();
    static QStringList UserPresetFiles();

    QWidget *CreateTitleWidget();
    _QPushButton *CreateCategoryButton(QWidget *parent, const QString &caption, const QString &category);
    void EnableFilterButtons();
    void SelectFilterButton(int i);
    bool IsFilterButtonChecked(int i) const;
    QString GetCategoryName(int i) const;
    void ReLayout();
    void UpdateAllMoveButtons();
    void ScrollToStart();
    void ScrollToEnd();
    void ScrollToActivePreset();
    void SelectFirstVisiblePreset();
    HDRPresetGroupBox *GetSelectedPresetGroupBox() const;
    HDRPresetGroupBox *GetPresetGroupBox(unsigned int i) const;
    HDRPresetGroupBox *GetPresetGroupBoxByTitle(const QString &title) const;
    HDRPresetGroupBox *CreateHDRPresetGroupBox(const QString &path);

    // Thumbnails and application.
    void LabelClicked(HDRPresetGroupBox *tile);
    // Restarts the thumbnails: the current (or first visible) tile is
    // rendered and applied, the others follow tick by tick.
    void CreateAllPreviews(bool mainView);
    // Stops the timer and waits (at most 2000 ms) for a running tick.
    void StopAllPreviews();
    void ClearAllPreviews();
    void SetAllPresetsCalculated();
    // Every preset read again from its file.
    void ResetAllPresets();
    void SetAllStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag, int c0, int c1,
                             int c2, int c3);
    void SetAllFilmTypes(int row);
    void SetAllGreyScale(float hue, float intensity);

    // Import code of one preset file (EImport).
    int CheckSettingsImportable(const QString &path) const;

    void GetInfoText(QString &text) override;
    bool SaveProject(QSettings &settings, const QString &folder) const override;
    void LoadProject(QSettings &settings, const QString &folder) override;

    QWidget *m_pTitleWidget = nullptr;
    QVarLengthArray<_QPushButton *, 256> m_aFilterButtons;
    QPushButton *m_pImportButton = nullptr;
    QPushButton *m_pExportButton = nullptr;
    // Opens the combine window (combineButtonClicked).
    QPushButton *m_pCombineButton = nullptr;
    QScrollArea *m_pTileArea = nullptr;
    QGridLayout *m_pTileGrid = nullptr;
    QVector<HDRPresetGroupBox *> m_vecPresetGroupBoxes;
    int m_iPendingScrollVer = -1;
    int m_iPendingScrollHor = -1;
    QString m_sInfoText;
    bool m_bAutoSelect = true;
    // Renders the pending thumbnails; public, the main window pauses it.
    QTimer m_PreviewTimer;
    int m_iBusy = 0;

signals:
    void updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile);
    void updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile, bool preview);
    void combineClicked();

public slots:
    void resetLabelHighlights();
    void resetCalculatedStates();
    void labelClicked(HDRPresetGroupBox *tile);
    void copyPresetClicked(HDRPresetGroupBox *tile, QString name);
    void deletePresetClicked(HDRPresetGroupBox *tile);
    void movePresetUpClicked(HDRPresetGroupBox *tile);
    void movePresetDownClicked(HDRPresetGroupBox *tile);
    // The path of the next free user preset file.
    QString createNewPresetFilePath();
    void createNewPresetFromFilePath(const QString &path);
    void combineButtonClicked();
    void filterButtonClicked();
    void importButtonClicked();
    void exportButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void createOnePreview();

private:
    // The start folder of the import and export dialogs.
    QString DialogFolder() const;
    // The neighbour of a move: the tile at i + step when it has the same
    // category somewhere on that side and its file lies in the same folder.
    void MovePreset(HDRPresetGroupBox *tile, int step);

    CGlobalPointer<HDRPresetsDockWidget> m_GlobalPointer{g_pHDRPresetsDockWidget, this};
};

// Pauses the presets dock's preview timer for its lifetime. Pauses nest
// through one process-wide count: the first stops the timer, the last to end
// starts it again.
class HDRPresetTimerStopHelper
{
public:
    HDRPresetTimerStopHelper();
    ~HDRPresetTimerStopHelper();
    HDRPresetTimerStopHelper(const HDRPresetTimerStopHelper &) = delete;
    HDRPresetTimerStopHelper &operator=(const HDRPresetTimerStopHelper &) = delete;

    static unsigned int m_uiRefCnt;
};

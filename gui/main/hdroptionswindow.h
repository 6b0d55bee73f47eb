#pragma once
// The options window ("Einstellungen"): the program options of "options.ini".
// Its controls hold the options while the program runs; other code reads
// them through g_pOptionsWindow. The constructor loads the file, pushes it
// into the engine and writes it back, so each start leaves a complete file.

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrglobalpointer.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class HDRSlider;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

class HDROptionsWindow;
// The options window while it exists, else null.
extern HDROptionsWindow *g_pOptionsWindow;

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    enum EPaths
    {
        PATH_PROJECTS = 0,
        PATH_SERIES = 1,
        PATH_SINGLE = 2,
        PATH_RESULTS = 3,
        PATH_COUNT = 4
    };
    enum EExternals
    {
        EXTERNAL_FREE = 0,
        EXTERNAL_CS6 = 1,
        EXTERNAL_LR4 = 2,
        EXTERNAL_ELE11 = 3,
        EXTERNAL_COUNT = 4
    };

    explicit HDROptionsWindow(QWidget *parent);
    ~HDROptionsWindow() override;

    // "options.ini" in the user data folder.
    static QString SettingsPath();
    // The largest options.ini that is read: nearly twice the largest one
    // Apply writes, with all eight folder and program fields at the 32,767
    // characters a field takes, each written as a four-byte escape (just
    // over 1 MiB).
    static constexpr qint64 SETTINGS_FILE_LIMIT = qint64(2) << 20;

    // The folder field's text; the current folder when it names a folder
    // that does not exist; "" for an empty field.
    QString GetPath(EPaths kind) const;
    // The editor field's bundle identifier, or "".
    QString GetExternal(EExternals index) const;
    // Loads the file into the controls (missing keys leave most controls alone).
    void FromSettings();
    // Writes the controls to the file (and the language to "language.ini")
    // and pushes them into the engine; the files that could not be written.
    QStringList Apply();
    // Controls to their defaults; writes nothing, pushes nothing.
    void defaultClickedSelective(bool program, bool calculation);
    // Selects the current interface locale in the language list.
    void FromLocale();

    // Cleared when the window is shown, set by its apply.
    bool m_bApplied = false;
    // Set while the values of the last "Übernehmen" or "OK" are not in the
    // files: the button then stays enabled, also in the window opened again.
    bool m_bValuesUnwritten = false;
    // The chosen external editor, always EXTERNAL_FREE in practice.
    int m_iExternalIndex = EXTERNAL_FREE;
    // "HDR-Gamma in der Bildanzeige", read by the picture renderers.
    QCheckBox *m_pGammaViewCheckBox = nullptr;
    // Undo limits read by the undo clean-up: index into 1, 5, 10, 20, 50,
    // "beliebig", and the free disk space to keep in GB.
    QComboBox *m_pUndoMaxAmount = nullptr;
    QDoubleSpinBox *m_pUndoSafetyMem = nullptr;

    std::array<QLineEdit *, PATH_COUNT> m_pPathEdits{};
    std::array<QLineEdit *, EXTERNAL_COUNT> m_pExternalEdits{};
    std::array<QCheckBox *, EXTERNAL_COUNT> m_pExternalCheckBoxes{};
    QDoubleSpinBox *m_pGammaSpinBox = nullptr;
    QCheckBox *m_pOpenCLCheckBox = nullptr;
    QComboBox *m_pLanguageComboBox = nullptr;
    HDRSlider *m_pCompressionSlider = nullptr;
    QCheckBox *m_pUndoSaveCheckBox = nullptr;
    QDoubleSpinBox *m_pPreviewSizeSpinBox = nullptr;
    QPushButton *m_pPreviewOneToOneButton = nullptr;
    QPushButton *m_pPreviewFastButton = nullptr;
    QPushButton *m_pApplyButton = nullptr;

    // The program page, its groups, the tab widget and the button row.
    QWidget *m_pProgramPage = nullptr;
    std::array<QPushButton *, PATH_COUNT> m_pPathButtons{};
    std::array<QPushButton *, EXTERNAL_COUNT> m_pExternalButtons{};
    QGroupBox *m_pGammaGroup = nullptr;
    QGroupBox *m_pOpenCLGroup = nullptr;
    QGroupBox *m_pToolTipGroup = nullptr;
    QCheckBox *m_pToolTipCheckBox = nullptr;
    QGroupBox *m_pUndoGroup = nullptr;
    QTabWidget *m_pTabWidget = nullptr;
    QPushButton *m_pDefaultButton = nullptr;
    QPushButton *m_pOkButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;

    // The calculation page (hdroptionswindow_calc.cpp): built, never shown.
    // Only its iterations slider reaches the engine.
    QWidget *m_pCalcPage = nullptr;
    HDRSlider *m_pQualitySlider = nullptr;
    HDRSlider *m_pSuperquadricSlider = nullptr;
    QLabel *m_pQualityLabel = nullptr;
    std::array<QPushButton *, 4> m_pSampleRateButtons{};
    QComboBox *m_pBlurModeComboBox = nullptr;
    HDRSlider *m_pOptimizeSlider = nullptr;
    QLabel *m_pOptimizeLabel = nullptr;
    HDRSlider *m_pTM3dRSlider = nullptr;
    QComboBox *m_pLuminancePresetsComboBox = nullptr;
    HDRSlider *m_pLuminanceRSlider = nullptr;
    HDRSlider *m_pLuminanceGSlider = nullptr;
    HDRSlider *m_pLuminanceBSlider = nullptr;
    QLabel *m_pLuminanceColorLabel = nullptr;
    QLabel *m_pLuminanceGrayLabel = nullptr;

public slots:
    void selectPathClicked();
    void selectExternalCheckboxClicked();
    void selectExternalClicked();
    void defaultClicked();
    void confirmClicked();
    void cancelClicked();
    void applyClicked();
    void CompressionLevelChanged();
    void UndoSaveChanged();
    void previewSizeClicked();
    void sampleRateClicked();
    void qualityChanged();
    void optimizeChanged();
    void TM3dChanged();
    void luminancePresetSelected();
    void luminanceSliderUpdated();
    void luminanceUpdated();
    void tabChanged(int index);
    void anythingChanged();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QWidget *createProgramPage();
    QGroupBox *createPathGroup(QWidget *page);
    QGroupBox *createExternalGroup(QWidget *page);
    QGroupBox *createGammaGroup(QWidget *page);
    QGroupBox *createLanguageGroup(QWidget *page);
    QGroupBox *createOpenCLGroup(QWidget *page);
    QGroupBox *createToolTipGroup(QWidget *page);
    QGroupBox *createProjectGroup(QWidget *page);
    QGroupBox *createUndoGroup(QWidget *page);
    QGroupBox *createPreviewGroup(QWidget *page);
    QLayout *createButtonRow();
    void createCalcPage();
    QGroupBox *createQualityGroup(QWidget *page);
    QGroupBox *createHDRGroup(QWidget *page);
    QGroupBox *createToneMappingGroup(QWidget *page);
    QGroupBox *createLuminanceGroup(QWidget *page);
    // A label with the sample pictures' frame.
    QLabel *createSampleLabel(QWidget *parent, int width, int height, const char *toolTipKey);
    // Shows an ARGB buffer of the label's size on it.
    static void ShowArgb(QLabel *label, const uint32_t *argb, int width, int height);
    // The calculation defaults, in their order.
    void defaultCalculation();
    void SelectExternal(int index);
    // 2 "schnell", 1 "1:1 Pixel", else 0.
    int PreviewMode() const;
    void SetPreviewMode(int mode);

    // The colour disc of the luminance weights, painted once.
    std::vector<uint32_t> m_ColorDisc;
    CGlobalPointer<HDROptionsWindow> m_GlobalPointer{g_pOptionsWindow, this};
};

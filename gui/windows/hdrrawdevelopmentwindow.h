#pragma once
// The loading-parameters window ("RAW-Entwicklung"): how pictures are
// developed, aligned and corrected when they are loaded. It is a form and
// nothing more: the model reads its controls through IImportSettings at the
// moment it needs a value (also from the batch run's thread), so the
// controls keep their values for the whole run and nothing is stored but the
// "Fenster immer anzeigen" box.
//
// Eight groups are built, read and reset; only the colour-space and
// white-balance groups are shown.

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrglobalpointer.h"
#include "model/importsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include <array>

class HDRSlider;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The colour strip of the white balance: a press, and a drag with a button
// held, report the kelvin under the mouse, 1000 + 15500 x / width, unclamped.
class HDRWhiteBalanceLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HDRWhiteBalanceLabel(QWidget *parent);

signals:
    void valueSelected(float kelvin);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void EmitValueAt(const QMouseEvent *event);
};

// The temperature field: announces when it takes the focus, so that the
// number hidden behind "automatisch" shows before the user edits it.
class HDRWhiteBalanceSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit HDRWhiteBalanceSpinBox(QWidget *parent);

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
};

class HDRRAWDevelopmentWindow;
// The loading-parameters window while it exists, else null.
extern HDRRAWDevelopmentWindow *g_pRAWDevelopment;

class HDRRAWDevelopmentWindow : public HDRInfoDialog, public IImportSettings
{
    Q_OBJECT

public:
    static constexpr int GROUP_WIDTH = 320;
    static constexpr int IMAGE_TYPE_COUNT = 9;
    static constexpr int DENOISE_QUALITY_COUNT = 3;
    static constexpr int ALIGN_QUALITY_COUNT = 4;
    static constexpr int ALIGN_PASS_COUNT = 5;
    static constexpr int CHECKABLE_GROUP_COUNT = 6;
    static constexpr float LOWEST_KELVIN = 1000.0f;
    static constexpr float HIGHEST_KELVIN = 16500.0f;
    // The strip's own picture; the label stretches it to its size.
    static constexpr int STRIP_WIDTH = 100;
    static constexpr int STRIP_HEIGHT = 30;

    // The alignment passes in the order the alignment receives them.
    enum EAlignPass
    {
        PASS_SHIFT = 0,
        PASS_CAMERA_ROTATION = 1,
        PASS_CAMERA_ZOOM = 2,
        PASS_MOTION_SHEAR_ROTATION = 3,
        PASS_MICRO_DETAILS = 4
    };

    explicit HDRRAWDevelopmentWindow(QWidget *parent);
    ~HDRRAWDevelopmentWindow() override;

    // "rawdevshowagain.ini" in the user data folder.
    static QString ShowAgainSettingsPath();

    // 1..9 for the first checked picture type, 0 for none.
    int getImageTypeIndex() const;

    // The six checkable groups' check states, kept aside, switched off and
    // put back around loads that come without loading parameters.
    void rememberGroupboxStates();
    void disableAllGroupboxStates();
    void recoverGroupboxStates();

    void ShowAgainResetToSettings();
    void ShowAgainFromSettings();
    void ShowAgainToSettings();

    QGroupBox *GroupBox(EImportGroup group) const;
    QCheckBox *CheckBox(EImportBox box) const;
    HDRSlider *Slider(EImportSlider slider) const;

    // IImportSettings: the controls as the model reads them.
    bool IsGroupChecked(EImportGroup group) const override;
    bool IsBoxChecked(EImportBox box) const override;
    float GetSliderValueF(EImportSlider slider) const override;
    int GetColorSpaceIndex() const override;
    float GetColorTemperature() const override;
    double GetScalingPercent() const override;
    int GetScalingMethod() const override;
    int GetInterpolationIndex() const override;
    int GetDenoiseQualityByCheckdState() const override;
    int GetAlignQualityByCheckdState() const override;

    // The controls, in the order of the form; readers reach them directly.
    QGroupBox *m_pScalingGroupBox = nullptr;
    QDoubleSpinBox *m_pScalingPercent = nullptr;
    QComboBox *m_pScalingMethod = nullptr;
    QGroupBox *m_pColorSpaceGroupBox = nullptr;
    QComboBox *m_pColorSpace = nullptr;
    QGroupBox *m_pWhiteBalanceGroupBox = nullptr;
    QListWidget *m_pWhiteBalanceList = nullptr;
    QLabel *m_pWhiteBalanceLowLabel = nullptr;
    QLabel *m_pWhiteBalanceCaption = nullptr;
    HDRWhiteBalanceSpinBox *m_pWhiteBalanceSpinBox = nullptr;
    QLabel *m_pWhiteBalanceHighLabel = nullptr;
    HDRWhiteBalanceLabel *m_pWhiteBalanceColorLabel = nullptr;
    // Kelvin the loader uses; negative: the white point is measured.
    float m_fWhiteBalanceTemperature = -1.0f;
    QGroupBox *m_pDeNoiseGroupBox = nullptr;
    // "Qualität normal", "hoch", "ultra".
    std::array<QPushButton *, DENOISE_QUALITY_COUNT> m_pDeNoiseQuality{};
    HDRSlider *m_pDeNoiseStrength = nullptr;
    QCheckBox *m_pDeNoiseDarkPictures = nullptr;
    QCheckBox *m_pDeNoiseHotPixels = nullptr;
    QGroupBox *m_pOptimizeGroupBox = nullptr;
    QCheckBox *m_pOptimizeExposure = nullptr;
    QCheckBox *m_pOptimizeDarkAreas = nullptr;
    QCheckBox *m_pOptimizeLights = nullptr;
    QCheckBox *m_pOptimizeSensorData = nullptr;
    QGroupBox *m_pAlignmentGroupBox = nullptr;
    // "Qualität schnell", "normal", "hoch", "ultra".
    std::array<QPushButton *, ALIGN_QUALITY_COUNT> m_pAlignQuality{};
    std::array<QCheckBox *, ALIGN_PASS_COUNT> m_pAlignPasses{};
    HDRSlider *m_pAlignSearchRadius = nullptr;
    HDRSlider *m_pAlignAccuracy = nullptr;
    QCheckBox *m_pAlignGenetic = nullptr;
    QCheckBox *m_pAlignAutoCrop = nullptr;
    QComboBox *m_pAlignInterpolation = nullptr;
    QGroupBox *m_pDeGhostGroupBox = nullptr;
    QCheckBox *m_pDeGhostLocalMTB = nullptr;
    HDRSlider *m_pDeGhostStrength = nullptr;
    QCheckBox *m_pPanorama = nullptr;
    QPushButton *m_pConfirmButton = nullptr;
    QPushButton *m_pDefaultButton = nullptr;
    QGroupBox *m_pImageTypeGroupBox = nullptr;
    std::array<QPushButton *, IMAGE_TYPE_COUNT> m_pImageTypeButtons{};
    QCheckBox *m_pShowAgain = nullptr;

signals:
    void closed();

public slots:
    void whiteBalanceSelected(int row);
    void whiteBalanceSelected(float kelvin);
    void whiteBalanceSpinboxUpdated();
    void whiteBalanceSpinboxChanged();
    void alignmentAlgorithmSelected();
    void showAgainClicked();
    void confirmClicked();
    void defaultClicked();
    void imageTypeClicked();
    void denoiseQualityClicked();
    void alignQualityClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *CreateGroupBox(const char *title, const char *tooltip, bool checkable);
    QWidget *CreateImageTypeGroup();
    QWidget *CreateScalingGroup();
    QWidget *CreateColorSpaceGroup();
    QWidget *CreateWhiteBalanceGroup();
    QWidget *CreateWhiteBalancePanel();
    QWidget *CreateDeNoiseGroup();
    QWidget *CreateOptimizeGroup();
    QWidget *CreateAlignmentGroup();
    QWidget *CreateDeGhostGroup();
    QLayout *CreateBottomRow();
    void HideUnofferedControls();
    void ConnectWhiteBalance();
    void FillWhiteBalanceList();

    void updateWhiteBalanceColorLabel(float kelvin);
    QListWidgetItem *createListWidgetItem(const QString &text, int value);
    void SelectCustomWhiteBalanceRow();
    void SetWhiteBalanceFieldStyle(bool automatic);
    void ResetWhiteBalance();
    void ResetDeNoise();
    void ResetOptimize();
    void ResetAlignment();
    void ResetDeGhost();

    std::array<bool, CHECKABLE_GROUP_COUNT> m_bRememberedGroupStates{};
    CGlobalPointer<HDRRAWDevelopmentWindow> m_GlobalPointer{g_pRAWDevelopment, this};
};

#pragma once
// The HDR weighting-operator dock ("HDR Algorithmen"): the operator of the
// merge with its parameters, read by the series when it merges. Only the
// preset group is shown; the operator list, its slider pages and the
// smoothing and sigmoid groups keep their state hidden and feed the merge.

#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrglobalpointer.h"
#include "model/project.h"

#include <QListWidget>
#include <QString>

#include <array>
#include <vector>

class HDRSlider;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

class HDROperatorDockWidget;
// The HDR operator dock while it exists, else null.
extern HDROperatorDockWidget *g_pHDROperatorDockWidget;

// The operator list: a context menu with one entry that resets the entry
// under the mouse.
class _QListWidgetWithContextMenu : public QListWidget
{
    Q_OBJECT

public:
    explicit _QListWidgetWithContextMenu(QWidget *parent);

    QAction *m_pResetAction = nullptr;
    QListWidgetItem *m_pContextItem = nullptr;

signals:
    void itemContextResetClicked(QListWidgetItem *item);

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// One parameter of an operator catalogue entry, as the dock reads it.
struct SHDRParameter
{
    bool m_bVisible = false;
    bool m_bSlider = false;
    int m_iOrder = -1;
    QString m_sStyle, m_sTooltip, m_sName, m_sLow, m_sHigh, m_sUnit;
    int m_iMin = 0;
    int m_iMax = 0;
    float m_fDefault = 0.0f;
    int m_iGrating = 0;
};

// An operator that the dock offers, its parameters by slot.
struct SHDROperator
{
    QString m_sName;
    QString m_sKernel;
    std::vector<SHDRParameter> m_Parameters;
};

class HDROperatorDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT

public:
    // Parameter slots per operator; the merge's table has one row of
    // PARAMETER_COLUMNS floats per slot.
    static constexpr int MAX_PARAMETERS = 10;
    static constexpr int PARAMETER_COLUMNS = 256;
    static constexpr int PRESET_COUNT = 65;
    static constexpr int PRESET_COLUMNS = 6;
    // Row of the operator, then the relative values of slots 0 to 4.
    static const float HDRpresets[PRESET_COUNT][PRESET_COLUMNS];

    HDROperatorDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDROperatorDockWidget() override;

    // The offered operators of a catalogue: visible, up to version 200. A
    // catalogue that does not parse gives none; an operator with more
    // parameters than slots is left out.
    static std::vector<SHDROperator> ReadCatalogue(const QString &path);
    // The catalogue the next dock reads; empty restores the embedded one.
    static void SetCataloguePath(const QString &path);

    // Kernel name of the current list entry; "" without one.
    QString GetKernelName();
    // 10 x 256 floats: slot i's relative value at i x 256, all else 0.
    void GetParameterValues(float *values);
    // The sliders of a row to their catalogue defaults, silently.
    void ResetValues(unsigned int row);
    // Every control back to its default value.
    void ResetAllValues();

    // Presets, smoothing and the sigmoid group.
    void ResetPreset();
    bool IsChangedToPreset();
    void updateSmoothingComboBox();
    void UpdateHDRSigmoidLabel();
    // The dynamic-range label shows the last merge's contrast.
    void UpdateHDRContrastLabel();
    void optimizeSigmoidByValue(float power);
    // Relative value of the sigmoid ("Kompression") slider, read by the merge.
    float GetSigmoidValue() const;

    void GetInfoText(QString &text) override;

    // The "OperatorDock/*" keys of a project (hdroperatordockwidget_project.cpp).
    void SaveProject(QSettings &settings, const QString &folder) const override;
    // Reads them silently: no operatorUpdated() leaves the dock.
    void LoadProject(QSettings &settings, const QString &folder) override;
    // The depth-map group stays hidden whatever is asked.
    void SetDepthmapGroupboxVisible(bool visible);
    // A new document: smoothing at its centre, not inverted, silently.
    void ResetDepthmap();

    QComboBox *m_pPresetComboBox = nullptr;
    _QListWidgetWithContextMenu *m_pOperatorList = nullptr;
    QGroupBox *m_pPresetGroupBox = nullptr;
    QGroupBox *m_pSmoothingGroupBox = nullptr;
    QComboBox *m_pSmoothingComboBox = nullptr;
    QGroupBox *m_pParameterGroupBox = nullptr;
    QStackedWidget *m_pParameterStack = nullptr;
    // Row per offered operator, slot per parameter; null where no slider.
    std::vector<std::array<HDRSlider *, MAX_PARAMETERS>> m_pParameterSliders;
    QGroupBox *m_pSigmoidGroupBox = nullptr;
    HDRSlider *m_pSigmoidSlider = nullptr;
    QLabel *m_pSigmoidLabel = nullptr;
    QPushButton *m_pSigmoidHighButton = nullptr;
    QPushButton *m_pSigmoidOptimalButton = nullptr;
    QPushButton *m_pSigmoidCompressedButton = nullptr;
    QLabel *m_pDynamicLabel = nullptr;
    QGroupBox *m_pDepthmapGroupBox = nullptr;
    QPushButton *m_pDepthmapInvertButton = nullptr;
    HDRSlider *m_pDepthmapSmoothSlider = nullptr;
    QPushButton *m_pDepthmapSaveButton = nullptr;
    unsigned int m_uiOperatorCount = 0;

signals:
    void operatorUpdated();
    void operatorUpdatedForced();

public slots:
    void comboBoxIndexChanged(int index);
    void operatorSelected(int index);
    void parameterSliderValueChanged();
    void sigmoidSliderValueChanged();
    void sigmoidDarkButtonClicked();
    void sigmoidOptimalButtonClicked();
    void sigmoidBrightButtonClicked();
    void itemDoubleClicked(QListWidgetItem *item);
    void listItemEntered(QListWidgetItem *item);
    void smoothingSelected(int index);
    void depthmapInvertButtonClicked();
    void depthmapSmoothSliderValueChanged();
    void depthmapSaveButtonClicked();

private:
    void createPresetGroup();
    void createSmoothingGroup();
    void createParameterGroup(const std::vector<SHDROperator> &operators);
    void createSigmoidGroup();
    void createDepthmapGroup();
    HDRSlider *createParameterSlider(QWidget *page, const SHDRParameter &parameter);
    // A departure from the shown preset moves the combo to 0 without applying it.
    void DetachFromChangedPreset();
    void SigmoidButtonClicked(const char *statisticKey, float power);
    HDRSlider *SliderAt(int row, int slot) const;

    static QString s_sCataloguePath;
    CGlobalPointer<HDROperatorDockWidget> m_GlobalPointer{g_pHDROperatorDockWidget, this};
};

#pragma once
// The post-processing dock ("Expertenmodus"): the operator catalogue with
// one parameter page per offered operator, and the operator stack of the
// current chain. Every control change is stored in the selected chain
// operator and asks the main window to recalculate.

#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrglobalpointer.h"
#include "model/postprocessing.h"
#include "model/postprocessingsettings.h"
#include "model/project.h"

#include <QColor>
#include <QVarLengthArray>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QDomElement;
class QDoubleSpinBox;
class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class HDRCollapsible;
class HDRPositionPicker;
class HDRSlider;
class HDRTonemappingListWidget;
class HDRPostProcessListWidget;
class _QListWidget;

class HDRPostProcessingDockWidget;
// The post-processing dock while it exists, else null.
extern HDRPostProcessingDockWidget *g_pHDRPostProcessingDockWidget;

// One film type: the 17 values of a film-type file entry.
using SFilmTyp = SFilmType;

class HDRPostProcessingDockWidget : public HDRDockWidget, public IPostProcessingSettings, public IProject
{
    Q_OBJECT

public:
    static constexpr int MAX_FILM_TYPES = 512;
    // The film-type file read by every new dock; tests point it elsewhere.
    static QString s_strFilmTypeFile;

    // The controls of one parameter page, each kind in document order. The
    // record refers to the page's widgets and owns none.
    struct SParameterSet
    {
        SParameterSet() = default;
        SParameterSet(const SParameterSet &other);
        SParameterSet &operator=(const SParameterSet &other) = default;

        QVarLengthArray<QComboBox *, 256> m_aCombos;
        QVarLengthArray<QDoubleSpinBox *, 256> m_aOpacities;
        QVarLengthArray<HDRSlider *, 256> m_aSliders;
        QVarLengthArray<QPushButton *, 256> m_aSliderButtons;
        QVarLengthArray<HDRPositionPicker *, 256> m_aPositions;
        QVarLengthArray<HDRPositionPicker *, 256> m_aLines;
        QVarLengthArray<HDRPositionPicker *, 256> m_aColors;
        QVarLengthArray<HDRPositionPicker *, 256> m_aSplines;
        QVarLengthArray<HDRPositionPicker *, 256> m_aGeometries;
        QVarLengthArray<QPushButton *, 256> m_aGeometryEdit;
        QVarLengthArray<QPushButton *, 256> m_aGeometryCopy;
        QVarLengthArray<QPushButton *, 256> m_aGeometryPaste;
        QVarLengthArray<QPushButton *, 256> m_aGeometryDelete;
    };

    // Item background per operator type; 7 is the panorama filter's.
    static const QColor s_PPOperatorColors[8];
    // The catalogue read by every new dock; tests point it elsewhere.
    static QString s_strCatalogueFile;

    HDRPostProcessingDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPostProcessingDockWidget() override;

    // ---- What the chain reads of the dock ------------------------------------
    bool HasDock() const override { return true; }
    int GetFilmTypeIndex() const override;
    float GetFilmIntensity() const override;
    float GetFilmGrain() const override;
    bool GetFilmType(int row, SFilmType &filmType) const override;
    bool IsOptimizeChecked(EOptimizeRow row) const override;
    float GetOptimizeTrend(EOptimizeRow row) const override;
    void SetOptimizeDenoiseSliderValueF(float value) override;
    void SetOptimizeGammaSliderValueF(float value) override;
    void SetOptimizeContrastSliderValueF(float value) override;
    void SetOptimizeColorSliderValueF(float value) override;
    void SetOptimizeSharpenSliderValueF(float value) override;

    // ---- Projects ------------------------------------------------------------
    bool SaveProject(QSettings &settings, const QString &folder) const override;
    void LoadProject(QSettings &settings, const QString &folder) override;
    bool IsPostProcessSectionOpen() const;
    void SetPostProcessSectionOpen(bool open);

    int FilmTypeCount() const { return m_iFilmTypCount; }
    QComboBox *FilmTypCombo() const { return m_pFilmTypCombo; }
    QPushButton *FilmTypPreButton() const { return m_pFilmTypPreButton; }
    QPushButton *FilmTypPostButton() const { return m_pFilmTypPostButton; }
    HDRSlider *FilmTypIntensitySlider() const { return m_pFilmTypIntensitySlider; }
    HDRSlider *FilmTypGrainingSlider() const { return m_pFilmTypGrainingSlider; }

    static bool caseInsensitiveLessThan(const QString &a, const QString &b);

    // ---- Catalogue -------------------------------------------------------------
    int CatalogueCount() const { return static_cast<int>(m_vecCatalogue.size()); }
    const SOperator &CatalogueOperator(int index) const { return m_vecCatalogue[index]; }
    QListWidgetItem *CatalogueItem(int index) const { return m_aCatalogueItems[index]; }
    const SParameterSet &ParameterSet(int index) const { return m_aParameterSets[index]; }
    // Catalogue index of the id; an unknown id gives 0.
    int FindOperatorListItemIdx(unsigned int id) const;
    QListWidgetItem *FindOperatorListItem(unsigned int id) const;
    int FindOperatorListItemIdxByRow(int row) const;
    // Whether the chain operator at row has its own page: its id is the one
    // of the catalogue entry found for it.
    bool RowHasPage(int row) const;

    HDRTonemappingListWidget *TonemappingList() const { return m_pTonemappingList; }
    HDRPostProcessListWidget *FilterList() const { return m_pFilterList; }
    _QListWidget *ChainList() const { return m_pChainList; }
    QStackedWidget *PageStack() const { return m_pPageStack; }
    // The type filter of the catalogue: type 0..6 shown or not.
    bool IsTypeFilterOn(int type) const;

    // ---- Current chain ---------------------------------------------------------
    // The chain edited from now on; the main window calls this whenever the
    // current post-processing chain is replaced.
    void SetCurrentPostProcessing(CPostProcessing *chain);
    CPostProcessing *CurrentPostProcessing() const { return m_pCurrentPostProcessing; }

    // The user data folder, where the dock keeps "collapsibles.ini".
    void SetInitialUserPath(const QString &folder) { m_sUserPath = folder; }
    QString InitialUserPath() const { return m_sUserPath; }
    void CollapsiblesFromSettings();
    void CollapsiblesToSettings();
    void SetDynamicStyleSheets();

    void GetInfoText(QString &text) override;

    // ---- Frame -----------------------------------------------------------------
    // The catalogue filter buttons, the stack buttons and the mode buttons.
    enum EFilterButton { FILTER_ALL = 0, FILTER_PANORAMA = 7, FILTER_NONE = 8, FILTER_BUTTONS = 9 };
    enum EStackButton { STACK_ALL_ON = 0, STACK_UP_TO_SELECTED, STACK_ONLY_SELECTED, STACK_ALL_OFF, STACK_BUTTONS };
    // Every type of the catalogue shown again; the panorama filter stays.
    void ResetAllFilterButtons();
    void Resize();
    HDRCollapsible *TonemappingSection() const { return m_pTonemappingSection; }
    HDRCollapsible *PostProcessSection() const { return m_pPostProcessSection; }
    // 0 all, 1..6 the types enhance..artwork, 7 panorama, 8 none.
    QPushButton *FilterButton(int index) const { return m_apFilterButtons[index]; }
    QPushButton *StackButton(int index) const { return m_apStackButtons[index]; }
    QPushButton *ModeButton(int index) const { return m_apModeButtons[index]; }
    QCheckBox *PanoramaModeCheckBox() const { return m_pPanoramaModeCheckBox; }
    QPushButton *RadiusDisplayButton() const { return m_pRadiusDisplayButton; }

    // ---- Page buttons ------------------------------------------------------------
    // The geometry sets copied last, all zero before the first copy.
    const float *GeometryClipboard() const { return m_afGeometryClipboard; }
    // Playback frames are paced by this clock (milliseconds); tests replace it
    // (nullptr restores the engine's).
    static void SetPlaybackClock(double (*clock)());
    // Where the texture button asks for a slot; tests replace it (an empty
    // function restores the main window's texture selector).
    static std::function<int(const HDRSlider *)> s_fnChooseTexture;

    // ---- Structure assistant and optimizer, as the batch window uses them ----------
    // The checked structure type 0..10, 0 when none is checked.
    int getStructureType() const;
    // Shows a type; pushes nothing to the chains.
    void setStructureType(int type);
    // Smoothing and the four class strengths, relative 0..1, without signals.
    void setStructureSliderValues(float smooth, float v1, float v2, float v3, float v4);
    // The batch window keeps and restores the optimizer around a run; they change nothing.
    void RememberOptimizerForBatchProcessing();
    void RecoverOptimizerForBatchProcessing();
    void SetAllOptimizerButtonsActive();
    void SetAllOptimizerButtonsInActive();

signals:
    // After every change of the current chain.
    void updateCurrentPostProcessing();

public slots:
    void parameterValueChanged();
    void selectOperator(int row);
    void addNewOperator(QListWidgetItem *catalogueItem);
    QListWidgetItem *addOperator(QListWidgetItem *item, bool select = true);
    void copyOperator(QListWidgetItem *rowItem);
    void removeOperator(QListWidgetItem *rowItem);
    void removeAllOperators();
    void resetOperator(QListWidgetItem *rowItem);
    void clearOperatorList();
    void operatorItemChanged(QListWidgetItem *rowItem);
    void operatorOrderChanged();
    void updateListHeader();
    void updateAllLayerIcons();
    void setOperatorLayerIcon(QListWidgetItem *item, int state);
    void listItemEntered(QListWidgetItem *item);
    void filmTypIndexChanged();
    void filmTypPreButtonClicked();
    void filmTypPostButtonClicked();
    void SetFilmTypPrePost();
    void filmTypIntensitySliderChanged();
    void filmTypGrainingSliderChanged();
    void filterButtonClicked();
    void updateFilterList();
    void removeFilterButtonMargins();
    void panoramaModeClicked();
    void radiusDisplayClicked();
    void modeButtonClicked();
    void choosenFilterButtonClicked();
    void sliderButtonPressed();
    void textureButtonPressed();
    void geometryButtonPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void LoadCatalogue();
    void ReadOperator(const QDomElement &element, QMap<QString, QList<QListWidgetItem *>> &byType,
                      QStringList &typeOrder);
    void PlaceCatalogueItems(const QMap<QString, QList<QListWidgetItem *>> &byType, const QStringList &typeOrder);
    void BuildPage(const QDomElement &element, const QString &displayName);
    void AddLayerRow(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set);
    void AddSliderRow(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set);
    void AddGeometryRow(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set);
    // ---- Pickers (hdrpostprocessingdockwidget_pickers.cpp) ----
    HDRPositionPicker *NewPicker(QVBoxLayout *layout, int mode, const QDomElement &e, bool translatedName);
    // A line, position, spline or colour picker of the tag.
    void AddPickerRow(QVBoxLayout *layout, const char *tag, const QDomElement &e, SParameterSet &set);
    void AddGeometryPicker(QVBoxLayout *layout, const QDomElement &e, SParameterSet &set);
    // The values of parameter j of the kind in the operator; null when it has
    // no such parameter or another kind there.
    float *OperatorParameter(SOperator &op, int type, int j) const;
    bool StorePickerValue(const QObject *sender, const SParameterSet &set, SOperator &op, bool *changed);
    // Parameter p, the j-th of its kind, into the page's picker.
    void LoadPickerParameter(const SParameter &p, int j, const SParameterSet &set);
    // The current picture and chain for the pickers that draw over it.
    void UpdatePickers(CPostProcessing *chain);
    void BuildLists();
    void BuildFrame();
    void BuildFilterButtons();
    void BuildStackButtons(QVBoxLayout *chainLayout);
    void BuildPanoramaRow(QVBoxLayout *chainLayout);
    void AddGeometryButtons(QVBoxLayout *layout, SParameterSet &set);
    // The main window's geometry painter on the picker, in preview mode.
    void EditGeometries(HDRPositionPicker *picker, const QString &title);
    void ConnectToHighlight(QObject *sender, void (QAbstractButton::*signal)(bool));
    // Playback of slider j of the page of the chain operator at row; the
    // engine's sampling is put back to the values given when it ends.
    void PlaySlider(int row, int j, float sampleRate, float exponent);
    // Value 0 of slider parameter j of the chain operator at row; null when
    // the row no longer holds such a parameter.
    float *SliderParameter(int row, int j);
    // The slider beside the slider button that sent the signal, on the page
    // of chain row row, and its place j; null without one.
    HDRSlider *SliderOfSentButton(int row, int &j);
    void BuildFilmTypPanel();
    void LoadFilmTypes();
    // Stop the tile previews, mark the chain changed in mode, announce,
    // restart the previews.
    void RefreshSequence();
    // A new operator's parameters in kind order: sliders at their centre
    // value, pickers at the catalogue's defaults, layer normal at 100 %.
    static QVector<SParameter> PageDefaults(const QDomElement &element, const SParameterSet &set);

    // A new chain operator of catalogue entry k with the page's defaults.
    SOperator NewOperator(int k) const;
    SOperator CatalogueCopy(int k) const;
    // Stores the sender's value in the operator; false when the sender is
    // no control of the page or the operator has no such parameter.
    bool StoreSenderValue(const QObject *sender, const SParameterSet &set, SOperator &op, bool *changed);
    void LoadOperatorIntoPage(const SOperator &op, const SParameterSet &set);
    // Parameter index of control j of a kind on page k, by kind order.
    int ParameterIndex(int k, int type, int j) const;
    void RememberCheckStates();
    void ChainChanged();
    bool RowChecked(int row) const;
    // A yes/no question; true when "Ja" was clicked.
    bool Ask(const QString &title, const QString &text);

    QVector<SOperator> m_vecCatalogue;
    QVarLengthArray<QListWidgetItem *, 256> m_aCatalogueItems;
    QVarLengthArray<SParameterSet, 256> m_aParameterSets;
    QVector<QVector<SParameter>> m_aPageDefaults;
    QVarLengthArray<bool, 256> m_aCheckStates;

    CPostProcessing *m_pCurrentPostProcessing = nullptr;
    HDRTonemappingListWidget *m_pTonemappingList = nullptr;
    HDRPostProcessListWidget *m_pFilterList = nullptr;
    _QListWidget *m_pChainList = nullptr;
    QGroupBox *m_pChainGroupBox = nullptr;
    QStackedWidget *m_pPageStack = nullptr;
    HDRCollapsible *m_pTonemappingSection = nullptr;
    HDRCollapsible *m_pPostProcessSection = nullptr;
    QHBoxLayout *m_pFilterButtonRow = nullptr;
    QPushButton *m_apFilterButtons[FILTER_BUTTONS] = {};
    QPushButton *m_apStackButtons[STACK_BUTTONS] = {};
    QPushButton *m_apModeButtons[2] = {};
    QCheckBox *m_pPanoramaModeCheckBox = nullptr;
    QPushButton *m_pRadiusDisplayButton = nullptr;
    QString m_sInfoText;
    float m_afGeometryClipboard[256] = {};
    QString m_sTonemappingHeader;
    QString m_sFilterHeader;
    QString m_sUserPath;

    SFilmTyp m_aFilmTyp[MAX_FILM_TYPES];
    int m_iFilmTypCount = 0;
    QComboBox *m_pFilmTypCombo = nullptr;
    QPushButton *m_pFilmTypPreButton = nullptr;
    QPushButton *m_pFilmTypPostButton = nullptr;
    HDRSlider *m_pFilmTypIntensitySlider = nullptr;
    HDRSlider *m_pFilmTypGrainingSlider = nullptr;
    float m_afOptimizeSlider[5] = {};
    // The greyscale panel's hue and saturation, at their start values until
    // the panel is built.
    float m_fGreyScaleHue = 0.5f;
    float m_fGreyScaleSaturation = 0.0f;
    // The structure and optimiser panels' start values.
    int m_iStructureType = 0;
    float m_fStructureSmooth = 0.25f;
    float m_afStructureValues[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_aafStructureRecover[11][4] = {};
    bool m_abOptimizeChecked[5] = {};
    float m_afOptimizeTrend[5] = {};
    CGlobalPointer<HDRPostProcessingDockWidget> m_GlobalPointer{g_pHDRPostProcessingDockWidget, this};
};

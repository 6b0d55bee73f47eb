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
class QLineEdit;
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

    // ---- Assistant panels, built complete and hidden --------------------------------
    // Greyscale: filter buttons white, red, orange, yellow, green, cyan, blue,
    // violet; light effect: "Tageslicht", "Dämmerung", "Nacht" (engine mode 0..2).
    static constexpr int FARBFILTER_BUTTONS = 8;
    QGroupBox *GreyScaleBox() const { return m_pGreyScaleBox; }
    QPushButton *FarbfilterButton(int i) const { return m_apFarbfilterButtons[i]; }
    HDRSlider *GreyScaleHueSlider() const { return m_pGreyScaleHueSlider; }
    HDRSlider *GreyScaleIntensitySlider() const { return m_pGreyScaleIntensitySlider; }
    QGroupBox *LightEffectBox() const { return m_pLightEffectBox; }
    QPushButton *TonemappingMultipleButton(int mode) const { return m_apTonemappingMultipleButtons[mode]; }

    // Structure assistant: type buttons 0..10, the show, zero and full
    // buttons, four class sliders and the smoothing slider.
    static constexpr int STRUCTURE_TYPES = 11;
    QGroupBox *StructureBox() const { return m_pStructureBox; }
    QPushButton *StructureTypButton(int type) const { return m_apStructureTypButtons[type]; }
    QPushButton *StructureShowButton() const { return m_pStructureShowButton; }
    QPushButton *StructureZeroButton() const { return m_pStructureZeroButton; }
    QPushButton *StructureFullButton() const { return m_pStructureFullButton; }
    HDRSlider *StructureSlider(int i) const { return m_apStructureSliders[i]; }
    HDRSlider *StructureSmoothSlider() const { return m_pStructureSmoothSlider; }
    QWidget *StructureSeparator(int i) const { return m_apStructureSeparators[i]; }
    int StructureColor(int i) const { return m_aiStructureColors[i]; }
    // The class strengths remembered for a type, relative 0..1.
    float StructureRecover(int type, int i) const { return m_aafStructureRecover[type][i]; }
    // The checked structure type 0..10, 0 when none is checked.
    int getStructureType() const;
    // Shows a type; pushes nothing to the chains. A type outside 0..10
    // leaves every type unchecked.
    void setStructureType(int type);
    // Smoothing and the four class strengths, relative 0..1, without signals;
    // a value that is not a number keeps its slider.
    void setStructureSliderValues(float smooth, float v1, float v2, float v3, float v4);

    // Mood assistant: seven scales of relative values, 21 presets (item 0
    // is "Benutzer").
    static constexpr int EMOTION_SCALES = 7;
    static constexpr int EMOTION_PRESETS = 21;
    QGroupBox *EmotionBox() const { return m_pEmotionBox; }
    QComboBox *EmotionComboBox() const { return m_pEmotionComboBox; }
    QPushButton *EmotionResetButton() const { return m_pEmotionResetButton; }
    HDRSlider *EmotionSlider(int i) const { return m_apEmotionSliders[i]; }
    QPushButton *EmotionLeftButton(int i) const { return m_apEmotionLeftButtons[i]; }
    QPushButton *EmotionRightButton(int i) const { return m_apEmotionRightButtons[i]; }
    QPushButton *EmotionDecreaseButton() const { return m_pEmotionDecreaseButton; }
    QPushButton *EmotionRandomButton() const { return m_pEmotionRandomButton; }
    QPushButton *EmotionIncreaseButton() const { return m_pEmotionIncreaseButton; }
    void SetEmotionValueByDefaultIndex(int index, bool recalculate);
    void ChangeEmotionValuesByStrength(float factor);
    void SetEmotionSliderStylesheet(HDRSlider *slider);
    void SetAllEmotionSliderStylesheets();
    void SetEmotionIncreaseDecreaseButtonsEnabled();

    // Optimizer assistant: rows in the order of EOptimizeRow.
    static constexpr int OPTIMIZER_ROWS = 5;
    QGroupBox *OptimizerBox() const { return m_pOptimizerBox; }
    QPushButton *OptimizeButton(int row) const { return m_aOptimizer[row].m_pButton; }
    HDRSlider *OptimizeSlider(int row) const { return m_aOptimizer[row].m_pSlider; }
    float OptimizeOptimum(int row) const { return m_aOptimizer[row].m_fOptimum; }
    QPushButton *OptimizeAllActiveButton() const { return m_pOptimizeAllActiveButton; }
    QPushButton *OptimizeAllInActiveButton() const { return m_pOptimizeAllInActiveButton; }
    // The groove of an optimizer slider: the stretch between the optimum a
    // and the value b light grey above the optimum, darker grey below.
    static QString CalcOptimizeSliderStylesheet(float optimum, float value);
    // Kept for the settings and the batch window; they change nothing.
    void OptimizerDataToSettings();
    float GetSingleTrendFromSettings(const QString &key);
    void OptimizerAllTrendsFromSettings();
    void SetupOptimizeSlidersByButtons();
    void RememberOptimizerForBatchProcessing();
    void RecoverOptimizerForBatchProcessing();
    void SetAllOptimizerButtonsActive();
    void SetAllOptimizerButtonsInActive();

    // Corrections and web animation.
    QGroupBox *StencilBox() const { return m_pStencilBox; }
    QPushButton *StencilOpenButton() const { return m_pStencilOpenButton; }
    QPushButton *StencilActiveButton() const { return m_pStencilActiveButton; }
    QGroupBox *WebAnimBox() const { return m_pWebAnimBox; }
    QLineEdit *WebAnimTitleEdit() const { return m_pWebAnimTitleEdit; }
    QLineEdit *WebAnimAuthorEdit() const { return m_pWebAnimAuthorEdit; }
    HDRSlider *WebAnimQualitySlider() const { return m_pWebAnimQualitySlider; }
    QPushButton *WebAnimSaveButton() const { return m_pWebAnimSaveButton; }
    void SetStencilActiveModefromButton();
    // True while the correction painter is open.
    bool IsStencilPainterOpen() const { return m_bStencilPainterOpen; }
    // The ten arguments of the main window's animation writers.
    struct SAnimationRequest
    {
        bool m_bMetadata = false;
        int m_iUnused = 0;
        int m_iQuality = 0;
        int m_iWidth = 0;
        int m_iFocalFlags = 0;
        int m_iLightFlags = 0;
        int m_iRotationFlags = 0;
        int m_iStereoMode = 0;
        QString m_sAuthor;
        QString m_sTitle;
    };
    // Where the save buttons hand their request (video: the film); tests
    // replace it (an empty function restores the main window's writers).
    static std::function<void(bool video, const SAnimationRequest &)> s_fnCalcAnimation;
    // Radar and web-animation details; they do nothing.
    void SetRadarPosition(float x, float y);
    void ClearRadarLabel();
    void UpdateRadarLabel(float x, float y);
    void SetupDockWidgetByMode();
    void SetWebAnimDetailsByButtonsState();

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
    // Greyscale and light effect.
    void farbfilterButtonClicked();
    void GreyScaleChanged();
    void tonemappingMultipleButtonClicked();
    void setTonemappingMultipleModeByButtonState();
    void setTonemappingMultipleButtonStateByMode();
    // Structure assistant.
    void structureTypButtonClicked();
    void structureSliderChanged();
    void structureTypToZeroButtonClicked();
    void structureTypToFullButtonClicked();
    // Mood assistant.
    void emotionComboBoxIndexChanged(int index);
    void emotionResetButtonClicked();
    void emotionLRButtonClicked();
    void randomEmotionButtonClicked();
    void decreaseEmotionButtonClicked();
    void increaseEmotionButtonClicked();
    void emotionSliderChanged();
    // Optimizer assistant.
    void optimizeDenoiseButtonClicked();
    void optimizeGammaButtonClicked();
    void optimizeContrastButtonClicked();
    void optimizeColorButtonClicked();
    void optimizeSharpenButtonClicked();
    void optimizeDenoiseSliderChanged();
    void optimizeGammaSliderChanged();
    void optimizeContrastSliderChanged();
    void optimizeColorSliderChanged();
    void optimizeSharpenSliderChanged();
    void optimizeAllActiveButtonClicked();
    void optimizeAllInActiveButtonClicked();
    // Corrections and web animation.
    void stencilOpenButtonClicked();
    void stencilActiveButtonClicked();
    void webAnimSaveButtonClicked();
    void webAnimVideoSaveButtonClicked();
    // Kept for the radar and the web-animation details; they do nothing.
    void PPIntensityChanged();
    void radarTypIndexChanged();
    void webAnimResetButtonClicked();
    void webAnimDetailsButtonClicked();
    void webAnimAnaglyphButtonClicked();
    void webAnim3DButtonClicked();
    void webAnimLightButtonClicked();
    void webAnimFocusButtonClicked();
    void vrmlResetButtonClicked();
    void vrmlExportButtonClicked();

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
    // ---- Assistant panels (hdrpostprocessingdockwidget_<panel>.cpp) ----
    void BuildGreyScalePanel();
    void BuildLightEffectPanel();
    void BuildStructurePanel();
    void SetStructureSeparatorStyles();
    // The greyscale keys of a project into the sliders and the tiles' chains.
    void LoadGreyScale(QSettings &settings);
    void BuildEmotionPanel();
    void BuildOptimizerPanel();
    void BuildStencilPanel();
    void BuildWebAnimPanel();
    // Current type, sliders, show state and colours to every tile's chain.
    void PushStructureData(int type);
    void StoreStructureStrengths(int type);
    void LoadStructureStrengths(int type);
    // Every class slider set to x (0 or 1) unless all stand there already.
    void SetAllStructureStrengths(float x);
    QVector<float> EmotionValues() const;
    // Sets the seven sliders, their grooves and the "<<"/">>" states.
    void ApplyEmotionValues(const QVector<float> &values);
    void SetEmotionComboIndexQuietly(int index);
    void OptimizeButtonClicked(int row);
    void OptimizeSliderChanged(int row);
    void SetOptimizeOptimum(int row, float optimum);
    // Marks the current chain changed in mode and announces it, without the
    // tile previews.
    void MarkChainChanged();
    void SetChainChangedFlags();
    void CalcAnimation(bool video);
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

    QGroupBox *m_pGreyScaleBox = nullptr;
    QPushButton *m_apFarbfilterButtons[FARBFILTER_BUTTONS] = {};
    HDRSlider *m_pGreyScaleHueSlider = nullptr;
    HDRSlider *m_pGreyScaleIntensitySlider = nullptr;
    QGroupBox *m_pLightEffectBox = nullptr;
    QPushButton *m_apTonemappingMultipleButtons[3] = {};

    QGroupBox *m_pStructureBox = nullptr;
    QPushButton *m_apStructureTypButtons[STRUCTURE_TYPES] = {};
    QPushButton *m_pStructureShowButton = nullptr;
    QPushButton *m_pStructureZeroButton = nullptr;
    QPushButton *m_pStructureFullButton = nullptr;
    QWidget *m_apStructureSeparators[2] = {};
    HDRSlider *m_apStructureSliders[4] = {};
    HDRSlider *m_pStructureSmoothSlider = nullptr;
    int m_aiStructureColors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    float m_aafStructureRecover[STRUCTURE_TYPES][4] = {};

    QGroupBox *m_pEmotionBox = nullptr;
    QComboBox *m_pEmotionComboBox = nullptr;
    QPushButton *m_pEmotionResetButton = nullptr;
    HDRSlider *m_apEmotionSliders[EMOTION_SCALES] = {};
    QPushButton *m_apEmotionLeftButtons[EMOTION_SCALES] = {};
    QPushButton *m_apEmotionRightButtons[EMOTION_SCALES] = {};
    QPushButton *m_pEmotionDecreaseButton = nullptr;
    QPushButton *m_pEmotionRandomButton = nullptr;
    QPushButton *m_pEmotionIncreaseButton = nullptr;

    struct SOptimizerRow
    {
        QPushButton *m_pButton = nullptr;
        HDRSlider *m_pSlider = nullptr;
        float m_fOptimum = 0.5f;
        float m_fTrend = 0.0f;
        float m_fDefaultTrend = 0.0f;
    };
    QGroupBox *m_pOptimizerBox = nullptr;
    QPushButton *m_pOptimizeAllActiveButton = nullptr;
    QPushButton *m_pOptimizeAllInActiveButton = nullptr;
    SOptimizerRow m_aOptimizer[OPTIMIZER_ROWS];

    QGroupBox *m_pStencilBox = nullptr;
    QPushButton *m_pStencilOpenButton = nullptr;
    QPushButton *m_pStencilActiveButton = nullptr;
    bool m_bStencilPainterOpen = false;
    QGroupBox *m_pWebAnimBox = nullptr;
    QLineEdit *m_pWebAnimTitleEdit = nullptr;
    QLineEdit *m_pWebAnimAuthorEdit = nullptr;
    HDRSlider *m_pWebAnimQualitySlider = nullptr;
    QPushButton *m_pWebAnimSaveButton = nullptr;
    CGlobalPointer<HDRPostProcessingDockWidget> m_GlobalPointer{g_pHDRPostProcessingDockWidget, this};
};

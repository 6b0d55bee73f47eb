#pragma once
// The clone-stencil editor that repairs spots of a picture: the large view
// of the picture with every stencil applied (or its variation map) and the
// stencil circles over it, and a column with the radar, the view options,
// the commands for all stencils and for new and selected ones. The stencils
// stay in the painter from one opening to the next until they are deleted or
// the painter is cleared; nothing outside it reads them. Built once by the
// main window and shown modally with Show().

#include "gui/base/AK_Global.h"
#include "gui/view/hdrstencillabel.h"
#include "model/stencils.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

class CRadarLabel;
class HDRPixmapCreator;
class HDRSlider;
class QGroupBox;
class QPushButton;

namespace _gui {
class COpacityGroupBox;
class COpacityPushButton;
class HDROpacitySlider;
} // namespace _gui

class CStencilPainter : public QDialog, public IStencilPainterHost
{
    Q_OBJECT

public:
    static constexpr float fWINDOW_SCALE = 0.7f;
    static constexpr float fDEFAULT_VARIATION_INTENSITY = 0.5f;
    static constexpr int GROUP_WIDTH = 252;
    static constexpr int COLUMN_WIDTH = 226;
    // The progress category of recalculating all stencils.
    static constexpr unsigned int RECALC_CATEGORY = 19;

    explicit CStencilPainter(QWidget *parent);
    ~CStencilPainter() override;

    // Opens the window modally on a copy of the picture and returns when it
    // closes. A null picture, a zero size or a picture that does not fit in
    // memory opens nothing (the last with a message).
    void Show(const unsigned short *picture, unsigned int width, unsigned int height);
    // No stencils, default options and new-stencil record.
    void Clear();
    // Zoom 1, centred, new-stencil mode off; the stencils stay.
    void Reset();
    void Update();

    unsigned int GetNumStencils() const;
    SStencilData GetStencilData(unsigned int i) const;
    void SetStencilData(unsigned int i, const SStencilData &data);
    const SStencilRawData &GetStencilRawData();

    // IStencilPainterHost
    const SImageMetric &ImageMetric() const override { return m_ImageMetric; }
    QPixmap *GetPixmap(unsigned int index) override;
    bool ShowSources() const override { return m_bShowSources; }
    bool IsNewStencilMode() const override { return m_bNewStencil; }
    bool IsMouseInside() const override { return m_bMouseInside; }
    SStencilData NewStencilData() const override { return m_NewStencil; }
    QRectF GetZoomRect() const override;

    bool IsVariationShown() const { return m_bVariation; }
    bool AreStencilsApplied() const { return m_bStencilsActive; }
    float VariationIntensity() const { return m_fVariationIntensity; }

    CStencilLabel *View() const { return m_pView; }
    CRadarLabel *Radar() const { return m_pRadar; }
    QPushButton *VariationButton() const { return m_pVariationButton; }
    HDRSlider *IntensitySlider() const { return m_pIntensitySlider; }
    QPushButton *StencilsActiveButton() const { return m_pStencilsActiveButton; }
    QPushButton *ShowSourcesButton() const { return m_pShowSourcesButton; }
    QPushButton *RecalcAllButton() const { return m_pRecalcAllButton; }
    QPushButton *DeleteAllButton() const { return m_pDeleteAllButton; }
    _gui::COpacityGroupBox *StencilGroup() const { return m_pStencilGroup; }
    _gui::COpacityPushButton *NewStencilButton() const { return m_pNewStencilButton; }
    _gui::HDROpacitySlider *NewSizeSlider() const { return m_pNewSizeSlider; }
    _gui::HDROpacitySlider *SizeSlider() const { return m_pSizeSlider; }
    _gui::COpacityPushButton *BestMatchButton() const { return m_pBestMatchButton; }
    _gui::COpacityPushButton *DeleteButton() const { return m_pDeleteButton; }
    QPushButton *FinishButton() const { return m_pFinishButton; }

public slots:
    void OnUpdate();
    void OnSetNewStencil(bool bState);
    void OnToggleBestMatch();
    void OnCreatePixmap();
    void OnEnableVariation(bool bState);
    void OnVariationIntensityUpdated();
    void OnEnableStencils(bool bState);
    void OnShowSources(bool bState);
    void OnRecalcAll();
    void OnDeleteAll();
    void OnNewStencil(bool bState);
    void OnNewSizeUpdated();
    void OnSizeUpdated();
    void OnSizeUpdateFinished();
    void OnBestMatch();
    void OnDeleteSelected();
    void OnFinish();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *CreateRadarGroup();
    QGroupBox *CreateAllStencilsGroup();
    QGroupBox *CreateStencilGroup();
    QGroupBox *CreateFinishGroup();
    // The copy of the picture and the buffers for its size; false without memory.
    bool CreateResources(const unsigned short *picture, unsigned int width, unsigned int height);
    void FreeResources();
    void ComputePixmap(unsigned int index);
    void SetNewStencil(bool on);
    void UpdateConstrols();
    void UpdateSelectedSize(bool finish);
    void UpdateBestMatch(bool toggle);

    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fVariationIntensity = fDEFAULT_VARIATION_INTENSITY;
    bool m_bOutOfDate = true;
    bool m_bMouseInside = false;
    bool m_bNewStencil = false;
    bool m_bVariation = false;
    bool m_bStencilsActive = true;
    bool m_bShowSources = false;
    SImageMetric m_ImageMetric;
    SStencilData m_NewStencil;
    // The picture under edit: a copy, so that the window does not depend on
    // the shared result buffer, which the program may compute again meanwhile.
    _hlp::CGrowingBuffer<unsigned short> m_Picture;
    _hlp::CGrowingBuffer<unsigned short> m_WorkBuffer;
    _hlp::CGrowingBuffer<unsigned int> m_DisplayBuffer;
    std::unique_ptr<HDRPixmapCreator> m_apPixmaps[2];

    CStencilLabel *m_pView = nullptr;
    CRadarLabel *m_pRadar = nullptr;
    QPushButton *m_pVariationButton = nullptr;
    HDRSlider *m_pIntensitySlider = nullptr;
    QPushButton *m_pStencilsActiveButton = nullptr;
    QPushButton *m_pShowSourcesButton = nullptr;
    QPushButton *m_pRecalcAllButton = nullptr;
    QPushButton *m_pDeleteAllButton = nullptr;
    _gui::COpacityGroupBox *m_pStencilGroup = nullptr;
    _gui::COpacityPushButton *m_pNewStencilButton = nullptr;
    _gui::HDROpacitySlider *m_pNewSizeSlider = nullptr;
    _gui::HDROpacitySlider *m_pSizeSlider = nullptr;
    _gui::COpacityPushButton *m_pBestMatchButton = nullptr;
    _gui::COpacityPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_pFinishButton = nullptr;
};

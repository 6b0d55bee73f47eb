#pragma once
// The exposure panel's box for one picture: its name as the title, its check
// for taking part in the merge, the master mark, the delete button, the
// picture and weight-map thumbnails and the global-weight and exposure-value
// sliders. Every action is a signal to the main window's slot of the same
// name; the box computes nothing.

#include <QGroupBox>

class CExposure;
class HDRExposureLabel;
class HDRSlider;
class QCheckBox;
class QLabel;
class QToolButton;

class HDRExposureGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit HDRExposureGroupBox(QWidget *parent = nullptr);
    ~HDRExposureGroupBox() override;

    // Shows a picture (null: an empty, hidden box); with thumbnailsOnly only
    // the two thumbnails are drawn anew.
    void SetExposure(CExposure *exposure, bool thumbnailsOnly);
    void SetLabelHighlights(bool picture, bool weightMap);

    CExposure *Exposure() const { return m_pExposure; }
    bool IsSelected() const { return m_bSelected; }
    void ClearSelected() { m_bSelected = false; }
    HDRExposureLabel *PictureLabel() const { return m_pPictureLabel; }
    HDRExposureLabel *WeightLabel() const { return m_pWeightLabel; }
    HDRSlider *WeightSlider() const { return m_pWeightSlider; }
    HDRSlider *ExposureValueSlider() const { return m_pExposureValueSlider; }
    QToolButton *DeleteButton() const { return m_pDeleteButton; }
    QLabel *MasterLabel() const { return m_pMasterLabel; }

public slots:
    void activateClicked(bool checked);
    void deleteClicked();
    void labelClicked();
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();

signals:
    void activateExposure(CExposure *pExposure, bool bActive);
    void deleteExposure(CExposure *pExposure);
    void displayExposureColour(CExposure *pExposure);
    void displayExposureWeightmap(CExposure *pExposure);
    void globalWeightChanged(CExposure *pExposure, float fGlobalWeight);
    void synExposureValueChanged(CExposure *pExposure, float fExposureValue);

private:
    void CreateThumbnailRow(QLayout *layout);
    void CreateMasterRow(QLayout *layout);
    void CreateSliders(QLayout *layout);
    void RenderThumbnails();
    // The delete button and both sliders follow the box's check.
    void SetControlsEnabled(bool enabled);
    // The main window's selection states, cleared before a click is handled.
    static void ClearMainWindowSelection();

    CExposure *m_pExposure = nullptr;
    QLabel *m_pMasterLabel = nullptr;
    QCheckBox *m_pSyntheticCheckBox = nullptr;
    QToolButton *m_pDeleteButton = nullptr;
    HDRExposureLabel *m_pPictureLabel = nullptr;
    HDRExposureLabel *m_pWeightLabel = nullptr;
    HDRSlider *m_pWeightSlider = nullptr;
    HDRSlider *m_pExposureValueSlider = nullptr;
    QWidget *m_pSpacer = nullptr;
    bool m_bSelected = false;
};

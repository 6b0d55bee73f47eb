#pragma once
// The exposure panel: the HDR view's left dock showing the series' picture
// with its controls in one group box, and the weight-preset choice that
// projects store under "ExposureDock/Preset". The panel computes nothing:
// the group box's signals go to the main window.

#include "gui/base/hdrdockwidget.h"
#include "model/project.h"

class CExposureSeries;
class HDRExposureGroupBox;
class QComboBox;
class QGroupBox;

class HDRExposureDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT

public:
    static constexpr int PRESET_COUNT = 5;
    // The preset of the constructor and of a new project.
    static constexpr int DEFAULT_PRESET = 1;

    HDRExposureDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows the series' first picture (null or empty: nothing); with
    // thumbnailsOnly only its thumbnails are drawn anew.
    void UpdateDisplay(CExposureSeries *series, bool thumbnailsOnly);
    void ClearAllSelectedStates(CExposureSeries *series);
    // Kept for the colour-scheme refresh; the panel keeps no weight colours.
    void ClearAllWeightColors() {}
    void ScrollToCenter();

    void GetInfoText(QString &text) override;
    bool SaveProject(QSettings &settings, const QString &folder) const override;
    // A missing or unknown preset loads as 0 (custom); weights are not recomputed.
    void LoadProject(QSettings &settings, const QString &folder) override;

    int PresetIndex() const;
    HDRExposureGroupBox *GroupBox() const { return m_pGroupBox; }
    QComboBox *PresetComboBox() const { return m_pPresetComboBox; }
    int ShownBoxes() const { return m_iShownBoxes; }

public slots:
    // Sets the preset without announcing it.
    void ResetPresetToIndex(int index);
    void comboBoxIndexChanged(int index);
    void resetLabelHighlights();

private:
    void CreatePresetBox();
    void CreateGroupBox(QWidget *parent);

    QComboBox *m_pPresetComboBox = nullptr;
    QGroupBox *m_pPresetBox = nullptr;
    HDRExposureGroupBox *m_pGroupBox = nullptr;
    int m_iShownBoxes = 0;
};

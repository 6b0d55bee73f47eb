// The dock's project keys and the catalogue section's state across runs.
#include "engine/MP_calc.h"
#include "gui/base/hdrcollapsible.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrdockpanels.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "platform/inivalue.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>

namespace {

// Prefix for every key this dock writes, both in the project and in collapsibles.ini.
const QString G = QStringLiteral("PostProcessingDock/");

// Filter keys in write order with the type each belongs to.
const struct
{
    const char *key;
    int type;
} FILTERS[6] = {{"EnhanceButton", 1},  {"GeometryButton", 2}, {"ExposureButton", 3},
                {"ColorizeButton", 4}, {"SmoothButton", 5},   {"ArtisticButton", 6}};

// Key names for the optimizer rows, in the same order as m_aOptimizer.
const char *const OPTIMIZE_ROWS[5] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};

} // namespace

// Floats are written through PL_IniFloat. The structure recovery table of 11 by 4 is written as
// StructureDetectionRecoverTyp<d>/Value<i+1>; for example, d=3 and i=0 gives
// StructureDetectionRecoverTyp3/Value1. It returns true in every case.
bool HDRPostProcessingDockWidget::SaveProject(QSettings &settings, const QString &) const
{
    settings.setValue(G + "ToneMapping", m_pTonemappingSection->IsOpened());
    settings.setValue(G + "PostProcess", m_pPostProcessSection->IsOpened());
    for (const auto &f : FILTERS)
        settings.setValue(G + f.key, m_apFilterButtons[f.type]->isChecked());
    settings.setValue(G + "PanoramaButton", m_apFilterButtons[FILTER_PANORAMA]->isChecked());
    // LoadProject reads this exact key, so the two spellings must stay the same.
    settings.setValue(G + "ParnoramaMode", m_pPanoramaModeCheckBox->isChecked());
    settings.setValue(G + "RadiusDisplay", m_pRadiusDisplayButton->isChecked());
    settings.setValue(G + "GreyScaleColor", PL_IniFloat(m_pGreyScaleHueSlider->GetValueF()));
    settings.setValue(G + "GreyScaleSaturation", PL_IniFloat(m_pGreyScaleIntensitySlider->GetValueF()));
    settings.setValue(G + "FilmTyp", GetFilmTypeIndex());
    settings.setValue(G + "FilmTypPrePost", MP_UI_GetFilmTypeAfterPPMode());
    settings.setValue(G + "FilmTypIntensitySlider", PL_IniFloat(GetFilmIntensity()));
    settings.setValue(G + "FilmTypGrainingSlider", PL_IniFloat(GetFilmGrain()));
    settings.setValue(G + "TonemappingMultipleMode", MP_UI_GetTonemappingMultipleMode());
    settings.setValue(G + "StructureDetectionTyp", getStructureType());
    settings.setValue(G + "StructureDetectionValueSmooth", PL_IniFloat(m_pStructureSmoothSlider->GetValueF()));
    for (int i = 0; i < 4; ++i)
        settings.setValue(G + QString("StructureDetectionValue%1").arg(i + 1),
                          PL_IniFloat(m_apStructureSliders[i]->GetValueF()));
    for (int d = 0; d <= 10; ++d)
        for (int i = 0; i < 4; ++i)
            settings.setValue(G + QString("StructureDetectionRecoverTyp%1/Value%2").arg(d).arg(i + 1),
                              PL_IniFloat(m_aafStructureRecover[d][i]));
    for (int r = 0; r < 5; ++r)
        settings.setValue(G + QString("Optimizer%1Checked").arg(OPTIMIZE_ROWS[r]), m_aOptimizer[r].m_pButton->isChecked());
    for (int r = 0; r < 5; ++r)
        settings.setValue(G + QString("Optimizer%1Trend").arg(OPTIMIZE_ROWS[r]), PL_IniFloat(m_aOptimizer[r].m_fTrend));
    return true;
}

// Filters are only switched off by clicking, so their click handlers run. The panorama, radius and
// film type controls are set with signals blocked, and the engine modes are set explicitly
// afterwards. The multiple mode and structure detection get fixed starting values instead of
// stored ones.
void HDRPostProcessingDockWidget::LoadProject(QSettings &settings, const QString &)
{
    m_pTonemappingSection->Collapse(settings.value(G + "ToneMapping").toBool());
    m_pPostProcessSection->Collapse(settings.value(G + "PostProcess").toBool());
    // The filters were all switched on by the new-project step; a stored
    // "off" clicks its button. A button already off (a load without that
    // step) is left off rather than toggled back on.
    for (const auto &f : FILTERS)
        if (!settings.value(G + f.key).toBool() && m_apFilterButtons[f.type]->isChecked())
            m_apFilterButtons[f.type]->click();
    // Panorama is first unchecked without signals. A stored "on" then clicks it so its handler
    // runs; otherwise updateFilterList is called directly.
    QPushButton *panorama = m_apFilterButtons[FILTER_PANORAMA];
    {
        const QSignalBlocker blocker(panorama);
        panorama->setChecked(false);
    }
    if (settings.value(G + "PanoramaButton").toBool())
        panorama->click();
    else
        updateFilterList();
    {
        const QSignalBlocker blocker(m_pPanoramaModeCheckBox);
        m_pPanoramaModeCheckBox->setChecked(settings.value(G + "ParnoramaMode").toBool());
    }
    MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
    {
        const QSignalBlocker blocker(m_pRadiusDisplayButton);
        m_pRadiusDisplayButton->setChecked(settings.value(G + "RadiusDisplay").toBool());
    }
    MP_UI_SetRadiusDisplayMode(m_pRadiusDisplayButton->isChecked() ? 1 : 0);

    LoadGreyScale(settings);

    {
        const QSignalBlocker blocker(m_pFilmTypCombo);
        // The first film type is the fallback when the table has entries, and -1 when it is empty.
        m_pFilmTypCombo->setCurrentIndex(m_iFilmTypCount > 0 ? 0 : -1);
        bool ok = false;
        const int stored = settings.value(G + "FilmTyp").toInt(&ok);
        // Only an entry of the table is taken; a negative index reads none.
        if (ok && stored >= 0 && stored < m_iFilmTypCount)
            m_pFilmTypCombo->setCurrentIndex(stored);
    }
    // The grain slider's centre becomes the chosen type's grain strength, and the slider is set to
    // it. A stored slider value read next overrides that. Both sliders are hidden for index 0 or
    // none.
    const int k = m_pFilmTypCombo->currentIndex();
    if (k >= 0 && k < m_iFilmTypCount) {
        m_pFilmTypGrainingSlider->SetCenterValueF(m_aFilmTyp[k].m_fGrainStrength);
        m_pFilmTypGrainingSlider->SetToCenterValue();
    }
    if (settings.contains(G + "FilmTypIntensitySlider"))
        m_pFilmTypIntensitySlider->SetValueF(settings.value(G + "FilmTypIntensitySlider").toFloat());
    if (settings.contains(G + "FilmTypGrainingSlider"))
        m_pFilmTypGrainingSlider->SetValueF(settings.value(G + "FilmTypGrainingSlider").toFloat());
    m_pFilmTypIntensitySlider->setVisible(k > 0);
    m_pFilmTypGrainingSlider->setVisible(k > 0);

    MP_UI_SetTonemappingMultipleMode(0);
    setTonemappingMultipleButtonStateByMode();
    // A missing key counts as 1, and any non-zero value is treated as 1.
    const int mode = settings.contains(G + "FilmTypPrePost") ? settings.value(G + "FilmTypPrePost").toInt() : 1;
    MP_UI_SetFilmTypeAfterPPMode(mode == 0 ? 0 : 1);
    {
        const QSignalBlocker pre(m_pFilmTypPreButton);
        const QSignalBlocker post(m_pFilmTypPostButton);
        m_pFilmTypPreButton->setChecked(mode == 0);
        m_pFilmTypPostButton->setChecked(mode != 0);
    }
    setStructureType(0);
    setStructureSliderValues(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);
    updateListHeader();
}

void HDRPostProcessingDockWidget::LoadGreyScale(QSettings &settings)
{
    // A stored value that is not a number falls back like a missing one.
    const bool grey = settings.contains(G + "GreyScaleColor") && settings.contains(G + "GreyScaleSaturation");
    bool okHue = false;
    bool okIntensity = false;
    const float hue = settings.value(G + "GreyScaleColor").toFloat(&okHue);
    const float intensity = settings.value(G + "GreyScaleSaturation").toFloat(&okIntensity);
    const QSignalBlocker hueBlocker(m_pGreyScaleHueSlider);
    const QSignalBlocker intensityBlocker(m_pGreyScaleIntensitySlider);
    m_pGreyScaleHueSlider->SetValueF(grey && okHue ? dockpanels::Relative(hue, 0.5f) : 0.5f);
    m_pGreyScaleIntensitySlider->SetValueF(grey && okIntensity ? dockpanels::Relative(intensity, 0.0f) : 0.0f);
    // The presets dock receives the values as the sliders hold them after loading, when that dock
    // exists.
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->SetAllGreyScale(m_pGreyScaleHueSlider->GetValueF(),
                                                 m_pGreyScaleIntensitySlider->GetValueF());
}

void HDRPostProcessingDockWidget::CollapsiblesToSettings()
{
    // Without a user path, nothing is written. Only the post-processing section's state is kept in
    // this file.
    if (m_sUserPath.isEmpty())
        return;
    const std::unique_ptr<CSettingsFile> ini = PL_WriteSettingsFileWithRoom(m_sUserPath + "collapsibles.ini");
    ini->setValue(G + "PostProcess", m_pPostProcessSection->IsOpened());
    ini->Sync();
}

void HDRPostProcessingDockWidget::CollapsiblesFromSettings()
{
    if (m_sUserPath.isEmpty())
        return;
    // A missing file or key leaves the section as it is.
    const std::unique_ptr<QSettings> ini = PL_ReadSettingsFile(m_sUserPath + "collapsibles.ini");
    if (ini && ini->contains(G + "PostProcess"))
        m_pPostProcessSection->Collapse(ini->value(G + "PostProcess").toBool());
}

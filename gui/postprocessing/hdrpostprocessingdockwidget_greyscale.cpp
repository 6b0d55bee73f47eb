// The greyscale panel ("Grauwandlung"), whose filter hue and intensity every
// chain keeps, and the light-effect panel ("Lichtwirkung"), which chooses how
// often a tone-mapping operator runs on its own result. Both are built hidden.
#include "engine/MP_calc.h"
#include "gui/postprocessing/hdrdockpanels.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace dockpanels;

namespace {

// One colour-filter preset: icon theme name, tooltip source text, and the hue and intensity it
// loads into the two sliders.
struct SFarbfilter
{
    const char *icon;
    const char *tooltip;
    float hue;
    float intensity;
};
// Hues are fractions of a full turn: red 0, orange 1/12, yellow 1/6, green 1/3, cyan 1/2, blue
// 2/3, violet 5/6. White keeps hue 0.5 with intensity 0, and each coloured preset uses 0.333.
const SFarbfilter FARBFILTERS[HDRPostProcessingDockWidget::FARBFILTER_BUTTONS] = {
    {"Farbfilter_weiss", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter weiss"), 0.5f, 0.0f},
    {"Farbfilter_rot", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter rot"), 0.0f, 0.333f},
    {"Farbfilter_orange", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter orange"),
     1.0f / 12.0f, 0.333f},
    {"Farbfilter_gelb", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter gelb"), 1.0f / 6.0f,
     0.333f},
    {"Farbfilter_grun", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter grun"), 1.0f / 3.0f,
     0.333f},
    {"Farbfilter_cyan", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter cyan"), 0.5f, 0.333f},
    {"Farbfilter_blau", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter blau"), 2.0f / 3.0f,
     0.333f},
    {"Farbfilter_violett", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter violett"),
     5.0f / 6.0f, 0.333f}};

// QT_TRANSLATE_NOOP only marks these strings for extraction; tr() translates them where they are
// used, under the same class context.
const char *const LIGHT_TEXTS[3] = {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tageslicht"),
                                    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Dämmerung"),
                                    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Nacht")};
const char *const LIGHT_TOOLTIPS[3] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Tageslicht"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Dämmerung"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Nacht")};

} // namespace

void HDRPostProcessingDockWidget::BuildGreyScalePanel()
{
    m_pGreyScaleBox = PanelBox(ContentWidget(), tr("Grauwandlung"), QString());
    auto *layout = new QVBoxLayout(m_pGreyScaleBox);
    auto *row = new QHBoxLayout();
    for (int i = 0; i < FARBFILTER_BUTTONS; ++i) {
        m_apFarbfilterButtons[i] = IconButton(m_pGreyScaleBox, FARBFILTERS[i].icon, tr(FARBFILTERS[i].tooltip), 18, 18);
        connect(m_apFarbfilterButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::farbfilterButtonClicked);
        row->addWidget(m_apFarbfilterButtons[i]);
    }
    layout->addLayout(row);
    m_pGreyScaleHueSlider = new HDRSlider(
        m_pGreyScaleBox, tr("Farbton"), QStringLiteral("-180°"), QStringLiteral("180°"), QStringLiteral("°"), 0, 360,
        10, 1, false,
        "stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, stop:0.83 "
        "#ff00ff, stop:1.0 #ff00ff",
        false);
    m_pGreyScaleHueSlider->setToolTip(WrapTooltip(tr("tooltip Greyscale Farbton Slider")));
    // The hue starts at 0.5, the same value the white preset sets.
    m_pGreyScaleHueSlider->SetValueF(0.5f);
    m_pGreyScaleIntensitySlider =
        new HDRSlider(m_pGreyScaleBox, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 300, 10,
                      1, false, "stop:0 #7f7f7f, stop:1 #ffffff", false);
    m_pGreyScaleIntensitySlider->setToolTip(WrapTooltip(tr("tooltip Greyscale Intensity Slider")));
    // A reset brings intensity back to 0, the white preset's value.
    m_pGreyScaleIntensitySlider->SetCenterValueF(0.0f);
    m_pGreyScaleIntensitySlider->SetToCenterValue();
    // Both sliders report to GreyScaleChanged, which reads both, so moving either one pushes the
    // pair.
    for (HDRSlider *slider : {m_pGreyScaleHueSlider, m_pGreyScaleIntensitySlider}) {
        SlowKeys(slider);
        layout->addWidget(slider);
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::GreyScaleChanged);
    }
    ContentLayout()->addWidget(m_pGreyScaleBox);
}

void HDRPostProcessingDockWidget::BuildLightEffectPanel()
{
    m_pLightEffectBox = PanelBox(ContentWidget(), tr("Lichtwirkung"), tr("tooltip Lichtwirkung im Tonemapping"));
    auto *layout = new QHBoxLayout(m_pLightEffectBox);
    for (int mode = 0; mode < 3; ++mode) {
        // The light buttons are checkable, and the day button starts checked.
        auto *button = IconButton(m_pLightEffectBox, nullptr, tr(LIGHT_TOOLTIPS[mode]), 0, 20, true);
        button->setText(tr(LIGHT_TEXTS[mode]));
        button->setChecked(mode == 0);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked);
        layout->addWidget(button);
        m_apTonemappingMultipleButtons[mode] = button;
    }
    ContentLayout()->addWidget(m_pLightEffectBox);
    // Pushes the button state to the engine at build time, so the mode becomes 0 (day) whatever it
    // held before.
    setTonemappingMultipleModeByButtonState();
}

void HDRPostProcessingDockWidget::farbfilterButtonClicked()
{
    // A sender outside the array leaves the sliders as they are, but their current values are
    // still applied.
    const QObject *button = sender();
    for (int i = 0; i < FARBFILTER_BUTTONS; ++i)
        if (button == m_apFarbfilterButtons[i]) {
            m_pGreyScaleHueSlider->SetValueF(FARBFILTERS[i].hue);
            m_pGreyScaleIntensitySlider->SetValueF(FARBFILTERS[i].intensity);
            break;
        }
    GreyScaleChanged();
}

void HDRPostProcessingDockWidget::GreyScaleChanged()
{
    const float hue = m_pGreyScaleHueSlider->GetValueF();
    const float intensity = m_pGreyScaleIntensitySlider->GetValueF();
    // The pair goes to every preset and to the current chain before a single refresh.
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->SetAllGreyScale(hue, intensity);
    if (m_pCurrentPostProcessing) {
        m_pCurrentPostProcessing->SetGreyScaleColor(hue);
        m_pCurrentPostProcessing->SetGreyScaleSaturation(intensity);
    }
    RefreshSequence();
}

void HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked()
{
    // The mode is compared before and after the update, so clicking the button that is already on
    // causes no recalculation.
    const int before = MP_UI_GetTonemappingMultipleMode();
    for (QPushButton *button : m_apTonemappingMultipleButtons)
        button->setChecked(button == sender());
    setTonemappingMultipleModeByButtonState();
    if (MP_UI_GetTonemappingMultipleMode() != before)
        RefreshSequence();
}

void HDRPostProcessingDockWidget::setTonemappingMultipleModeByButtonState()
{
    // The last checked button in the order day, dusk, night wins.
    for (int mode = 0; mode < 3; ++mode)
        if (m_apTonemappingMultipleButtons[mode]->isChecked())
            MP_UI_SetTonemappingMultipleMode(mode);
}

void HDRPostProcessingDockWidget::setTonemappingMultipleButtonStateByMode()
{
    const int mode = MP_UI_GetTonemappingMultipleMode();
    // Values other than 1 and 2 fall back to day; for example, a stored 5 checks button 0.
    const int checked = mode == 1 || mode == 2 ? mode : 0;
    for (int i = 0; i < 3; ++i)
        m_apTonemappingMultipleButtons[i]->setChecked(i == checked);
}

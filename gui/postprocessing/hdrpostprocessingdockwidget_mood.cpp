// The mood assistant ("Bildstimmungs-Assistent"): seven scales between two
// opposite words, 21 mood presets, steps of a sixth, a random mood and a
// weaker or stronger whole mood. Each groove shows the stretch between the
// neutral middle and the value. Built hidden.
#include "engine/MP_calc.h"
#include "gui/postprocessing/hdrdockpanels.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace dockpanels;

#define MOOD_TR(text) QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", text)

namespace {

// SCALE_TEXTS has seven entries and every preset row lists seven values, so the tables are written
// for seven scales and any change to EMOTION_SCALES needs both tables extended to match.
constexpr int SCALES = HDRPostProcessingDockWidget::EMOTION_SCALES;

// One row of the assistant. low and high are the words at the slider's two ends, tooltip is the
// slider's tooltip, and leftIcon and rightIcon name the icons of the buttons that step the scale
// down and up.
struct SMoodScale
{
    const char *low;
    const char *high;
    const char *tooltip;
    const char *leftIcon;
    const char *rightIcon;
};

// Entry i belongs to scale i: its texts go to slider i and its icons to left and right buttons i.
// The order must match the order of the values in PRESETS.
const SMoodScale SCALE_TEXTS[SCALES] = {
    {MOOD_TR("winterlich"), MOOD_TR("sommerlich"), MOOD_TR("tooltip Season Slider"), "Emotion_1_l_winter",
     "Emotion_1_r_sommer"},
    {MOOD_TR("verträumt"), MOOD_TR("dramatisch"), MOOD_TR("tooltip Dream Slider"), "Emotion_2_l_vertraeumt",
     "Emotion_2_r_dramatisch"},
    {MOOD_TR("cool"), MOOD_TR("aufgebracht"), MOOD_TR("tooltip Cool Slider"), "Emotion_3_l_cool",
     "Emotion_3_r_aufgebracht"},
    {MOOD_TR("trist"), MOOD_TR("glamour"), MOOD_TR("tooltip Happyness Slider"), "Emotion_4_l_trist",
     "Emotion_4_r_glamour"},
    {MOOD_TR("geheimnisvoll"), MOOD_TR("sanft"), MOOD_TR("tooltip Secret Slider"), "Emotion_5_l_geheimnisvoll",
     "Emotion_5_r_sanft"},
    {MOOD_TR("abschweifend"), MOOD_TR("konzentriert"), MOOD_TR("tooltip Focus Slider"), "Emotion_6_l_abschweifend",
     "Emotion_6_r_konzentriert"},
    {MOOD_TR("alt"), MOOD_TR("modern"), MOOD_TR("tooltip Age Slider"), "Emotion_7_l_alt", "Emotion_7_r_modern"}};

// A combo entry: its text and one value per scale in 0..1, where 0.5 is the neutral middle of that
// scale.
struct SMoodPreset
{
    const char *text;
    float values[SCALES];
};

// Item 0 "Benutzer" has no values; these are items 1..21.
const SMoodPreset PRESETS[HDRPostProcessingDockWidget::EMOTION_PRESETS] = {
    {MOOD_TR("EM Preset: neutral"), {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {MOOD_TR("EM Preset: sommerlich & glamour"), {0.65f, 0.5f, 0.5f, 0.7f, 0.55f, 0.55f, 0.5f}},
    {MOOD_TR("EM Preset: geheimnisvoll & dramatisch"), {0.5f, 0.7f, 0.5f, 0.4f, 0.2f, 0.5f, 0.5f}},
    {MOOD_TR("EM Preset: verträumt & alt"), {0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 0.55f, 0.15f}},
    {MOOD_TR("EM Preset: glamour & sanft"), {0.55f, 0.5f, 0.5f, 0.75f, 0.85f, 0.4f, 0.5f}},
    {MOOD_TR("EM Preset: winterlich & dramatisch"), {0.25f, 0.8f, 0.5f, 0.4f, 0.6f, 0.5f, 0.5f}},
    {MOOD_TR("EM Preset: modern & verträumt"), {0.55f, 0.25f, 0.5f, 0.55f, 0.5f, 0.45f, 0.7f}},
    {MOOD_TR("EM Preset: alt & geheimnisvoll"), {0.65f, 0.42f, 0.5f, 0.55f, 0.3f, 0.55f, 0.2f}},
    {MOOD_TR("EM Preset: dramatisch & trist"), {0.5f, 0.8f, 0.5f, 0.15f, 0.46f, 0.45f, 0.55f}},
    {MOOD_TR("EM Preset: sanft & konzentriert"), {0.5f, 0.4f, 0.5f, 0.5f, 0.75f, 0.8f, 0.5f}},
    {MOOD_TR("EM Preset: abschweifend & geheimnisvoll"), {0.5f, 0.55f, 0.5f, 0.5f, 0.3f, 0.15f, 0.5f}},
    {MOOD_TR("EM Preset: geheimnisvoll & verträumt"), {0.48f, 0.15f, 0.5f, 0.5f, 0.3f, 0.55f, 0.5f}},
    {MOOD_TR("EM Preset: aufgebracht & dramatisch"), {0.5f, 0.7f, 0.8f, 0.5f, 0.5f, 0.54f, 0.5f}},
    {MOOD_TR("EM Preset: sommerlich & cool"), {0.9f, 0.5f, 0.25f, 0.55f, 0.5f, 0.5f, 0.5f}},
    {MOOD_TR("EM Preset: verträumt & sommerlich"), {0.65f, 0.15f, 0.5f, 0.7f, 0.5f, 0.6f, 0.5f}},
    {MOOD_TR("EM Preset: modern & trist"), {0.5f, 0.6f, 0.5f, 0.2f, 0.5f, 0.45f, 0.85f}},
    {MOOD_TR("EM Preset: trist & winterlich"), {0.15f, 0.55f, 0.45f, 0.1f, 0.4f, 0.5f, 0.6f}},
    {MOOD_TR("EM Preset: cool & glamour"), {0.5f, 0.55f, 0.2f, 0.85f, 0.6f, 0.5f, 0.5f}},
    {MOOD_TR("EM Preset: abschweifend & verträumt"), {0.5f, 0.15f, 0.5f, 0.5f, 0.42f, 0.15f, 0.63f}},
    {MOOD_TR("EM Preset: dramatisch & alt"), {0.5f, 0.9f, 0.5f, 0.35f, 0.65f, 0.5f, 0.2f}},
    {MOOD_TR("EM Preset: verträumt & abschweifend"), {0.5f, 0.15f, 0.5f, 0.6f, 0.65f, 0.2f, 0.6f}}};

// Reuses IconButton with no icon and then sets a caption. It is used for the "<<", "Random" and
// ">>" buttons.
QPushButton *textButton(QWidget *parent, const QString &text, const QString &tooltip, int width, int height)
{
    QPushButton *button = IconButton(parent, nullptr, tooltip, width, height);
    button->setText(text);
    return button;
}

} // namespace

// Combo index k shows PRESETS[k-1], because "Benutzer" is added first at index 0. The rows follow
// in SCALE_TEXTS order, then the decrease, random and increase buttons. Every slider starts at
// 0.5, which is the same as the values of the preset selected at index 1.
void HDRPostProcessingDockWidget::BuildEmotionPanel()
{
    m_pEmotionBox = PanelBox(ContentWidget(), tr("Bildstimmungs-Assistent"), tr("tooltip Emotions-Assistent"));
    m_pEmotionBox->setMinimumWidth(285);
    auto *layout = new QVBoxLayout(m_pEmotionBox);
    auto *top = new QHBoxLayout();
    m_pEmotionComboBox = new QComboBox(m_pEmotionBox);
    m_pEmotionComboBox->setToolTip(WrapTooltip(tr("Tooltip Emotion Combobox")));
    m_pEmotionComboBox->setMaxVisibleItems(30);
    m_pEmotionComboBox->addItem(tr("Benutzer"));
    for (const SMoodPreset &preset : PRESETS)
        m_pEmotionComboBox->addItem(tr(preset.text));
    // Index 1 is PRESETS[0], whose values are all 0.5, so the combo agrees with the sliders as
    // they are built.
    m_pEmotionComboBox->setCurrentIndex(1);
    m_pEmotionResetButton = IconButton(m_pEmotionBox, "EmotionReset", tr("tooltip Emotion ResetButton"), 18, 18);
    top->addWidget(m_pEmotionComboBox);
    top->addWidget(m_pEmotionResetButton);
    layout->addLayout(top);
    for (int i = 0; i < SCALES; ++i) {
        const SMoodScale &s = SCALE_TEXTS[i];
        auto *row = new QHBoxLayout();
        m_apEmotionLeftButtons[i] = IconButton(m_pEmotionBox, s.leftIcon, tr("tooltip EmotionButton"), 32, 32);
        m_apEmotionRightButtons[i] = IconButton(m_pEmotionBox, s.rightIcon, tr("tooltip EmotionButton"), 32, 32);
        // The integer range 0..100000 only sets the step resolution. The code reads and writes the
        // value as a float in 0..1 through GetValueF and SetValueF.
        auto *slider = new HDRSlider(m_pEmotionBox, tr(s.low), tr(s.high), 0, 100000);
        slider->SetStyleSheet(QStringLiteral("stop:0 #5f5f5f, stop:1 #5f5f5f"));
        slider->setToolTip(WrapTooltip(tr(s.tooltip)));
        slider->SetValueF(0.5f);
        // The centre at 0.5 is the neutral middle. The groove band and the strength changes are
        // measured from it.
        slider->SetCenterValueF(0.5f);
        SlowKeys(slider);
        m_apEmotionSliders[i] = slider;
        row->addWidget(m_apEmotionLeftButtons[i]);
        row->addWidget(slider);
        row->addWidget(m_apEmotionRightButtons[i]);
        layout->addLayout(row);
        // Both buttons of every row go to the same slot, and emotionLRButtonClicked tells them
        // apart by comparing sender() against the button arrays.
        connect(m_apEmotionLeftButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::emotionLRButtonClicked);
        connect(m_apEmotionRightButtons[i], &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::emotionLRButtonClicked);
        // A slider move lands in emotionSliderChanged, which switches the combo to "Benutzer"
        // without applying a preset.
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::emotionSliderChanged);
    }
    layout->addSpacing(8);
    auto *bottom = new QHBoxLayout();
    m_pEmotionDecreaseButton = textButton(m_pEmotionBox, QStringLiteral("<<"), tr("tooltip Emotion Decrease"), 32, 24);
    m_pEmotionRandomButton = textButton(m_pEmotionBox, QStringLiteral("Random"), tr("tooltip Emotion Random"), 96, 32);
    m_pEmotionIncreaseButton = textButton(m_pEmotionBox, QStringLiteral(">>"), tr("tooltip Emotion Increase"), 32, 24);
    bottom->addWidget(m_pEmotionDecreaseButton);
    bottom->addWidget(m_pEmotionRandomButton);
    bottom->addWidget(m_pEmotionIncreaseButton);
    layout->addLayout(bottom);
    ContentLayout()->addWidget(m_pEmotionBox);

    // Filled and set to the neutral preset before it is connected: building
    // applies no preset.
    connect(m_pEmotionComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::emotionComboBoxIndexChanged);
    connect(m_pEmotionResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::emotionResetButtonClicked);
    connect(m_pEmotionRandomButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::randomEmotionButtonClicked);
    connect(m_pEmotionDecreaseButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::decreaseEmotionButtonClicked);
    connect(m_pEmotionIncreaseButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::increaseEmotionButtonClicked);
    // With all values at 0.5, the neutral test in SetEmotionIncreaseDecreaseButtonsEnabled holds,
    // so both "<<" and ">>" start disabled.
    SetAllEmotionSliderStylesheets();
    SetEmotionIncreaseDecreaseButtonsEnabled();
}

// Values are returned as the sliders give them back, not as they were last set. Every change test
// in this file compares against this read-back.
QVector<float> HDRPostProcessingDockWidget::EmotionValues() const
{
    QVector<float> values(SCALES);
    for (int i = 0; i < SCALES; ++i)
        values[i] = m_apEmotionSliders[i]->GetValueF();
    return values;
}

// Needs at least SCALES values. It moves the sliders and refreshes the bands and the buttons. It
// neither touches the combo nor starts a recalculation; callers do that themselves.
void HDRPostProcessingDockWidget::ApplyEmotionValues(const QVector<float> &values)
{
    for (int i = 0; i < SCALES; ++i)
        m_apEmotionSliders[i]->SetValueF(values[i]);
    SetAllEmotionSliderStylesheets();
    SetEmotionIncreaseDecreaseButtonsEnabled();
}

void HDRPostProcessingDockWidget::SetEmotionComboIndexQuietly(int index)
{
    // Blocks the combo's signals so the index change does not reach emotionComboBoxIndexChanged
    // and apply a preset. The blocker unblocks them when it leaves scope.
    const QSignalBlocker blocker(m_pEmotionComboBox);
    m_pEmotionComboBox->setCurrentIndex(index);
}

// Index k in 1..EMOTION_PRESETS takes PRESETS[k-1]; for example, index 1 gives seven times 0.5.
// When the target already equals what the sliders hold, nothing is applied and no recalculation
// runs, even if recalculate is true.
void HDRPostProcessingDockWidget::SetEmotionValueByDefaultIndex(int index, bool recalculate)
{
    // An index outside the presets keeps the current values.
    const QVector<float> current = EmotionValues();
    QVector<float> target = current;
    if (index >= 1 && index <= EMOTION_PRESETS)
        target = QVector<float>(std::begin(PRESETS[index - 1].values), std::end(PRESETS[index - 1].values));
    if (target == current)
        return;
    ApplyEmotionValues(target);
    if (recalculate)
        RefreshSequence();
}

// Index 0 ("Benutzer") has no values, so choosing it leaves the sliders where they are.
void HDRPostProcessingDockWidget::emotionComboBoxIndexChanged(int index)
{
    if (index >= 1)
        SetEmotionValueByDefaultIndex(index, true);
}

// setCurrentIndex is not blocked here, so its signal already applies the neutral preset through
// emotionComboBoxIndexChanged. The direct call that follows compares against the sliders and
// returns early when they already match. When the combo is already at 1, nothing runs at all.
void HDRPostProcessingDockWidget::emotionResetButtonClicked()
{
    if (m_pEmotionComboBox->currentIndex() == 1)
        return;
    m_pEmotionComboBox->setCurrentIndex(1);
    SetEmotionValueByDefaultIndex(1, true);
}

void HDRPostProcessingDockWidget::emotionLRButtonClicked()
{
    const QObject *button = sender();
    const QVector<float> before = EmotionValues();
    QVector<float> after = before;
    for (int i = 0; i < SCALES; ++i) {
        if (button == m_apEmotionLeftButtons[i])
            after[i] = std::clamp(before[i] - 1.0f / 6.0f, 0.0f, 1.0f);
        else if (button == m_apEmotionRightButtons[i])
            after[i] = std::clamp(before[i] + 1.0f / 6.0f, 0.0f, 1.0f);
        m_apEmotionSliders[i]->SetValueF(after[i]);
    }
    // Compared as the sliders hold them: a scale at its end stays there.
    if (EmotionValues() == before)
        return;
    SetEmotionComboIndexQuietly(0);
    // The values are already on the sliders. This pass only redraws the bands and re-enables the
    // strength buttons for the new values.
    ApplyEmotionValues(EmotionValues());
    RefreshSequence();
}

// Each scale gets an independent random value. sum adds up the distances from 0.5. For example, a
// sum of 2.0 halves every distance, so 0.9 becomes 0.7 and the total distance becomes exactly 1.0.
// Moods at or below 1.0 are kept as drawn.
void HDRPostProcessingDockWidget::randomEmotionButtonClicked()
{
    QVector<float> values(SCALES);
    float sum = 0.0f;
    for (float &r : values) {
        // Masking keeps 15 bits, 0..32767, so the division yields a value from 0 to 1, both ends
        // included.
        r = static_cast<float>(MP_rand() & 0x7FFF) / 32767.0f;
        sum += std::fabs(r - 0.5f);
    }
    SetEmotionComboIndexQuietly(0);
    // A mood stronger than one full deviation in all is scaled back to it.
    if (sum > 1.0f)
        for (float &r : values)
            r = 0.5f + (r - 0.5f) / sum;
    ApplyEmotionValues(values);
    RefreshSequence();
}

// Each distance from 0.5 is multiplied by factor. If the largest distance m reaches 0.5, every
// distance is divided by 2m, so that scale lands exactly on its end and the ratios between scales
// stay the same. For example, with 0.9 and 0.4 and factor 1.25, the distances are 0.5 and -0.125;
// dividing by 1.0 gives 1.0 and 0.375. An all-neutral mood stays unchanged and triggers nothing.
void HDRPostProcessingDockWidget::ChangeEmotionValuesByStrength(float factor)
{
    const QVector<float> current = EmotionValues();
    QVector<float> d(SCALES);
    float m = 0.0f;
    for (int i = 0; i < SCALES; ++i) {
        d[i] = (current[i] - 0.5f) * factor;
        m = std::max(m, std::fabs(d[i]));
    }
    // The strongest scale reaches its end, no further.
    if (m >= 0.5f)
        for (float &x : d)
            x /= 2.0f * m;
    QVector<float> target(SCALES);
    for (int i = 0; i < SCALES; ++i)
        target[i] = 0.5f + d[i];
    if (target == current)
        return;
    ApplyEmotionValues(target);
    RefreshSequence();
}

void HDRPostProcessingDockWidget::decreaseEmotionButtonClicked()
{
    // Every distance shrinks to three quarters; for example, 0.9 becomes 0.8 and 0.3 becomes 0.35.
    ChangeEmotionValuesByStrength(0.75f);
}

void HDRPostProcessingDockWidget::increaseEmotionButtonClicked()
{
    // Every distance grows by a quarter; for example, 0.7 becomes 0.75. A scale that would pass
    // its end is brought back by the scaling in ChangeEmotionValuesByStrength.
    ChangeEmotionValuesByStrength(1.25f);
}

// A manual move makes the mood a user mood. The combo shows "Benutzer" quietly, so no preset
// overwrites the move before the recalculation.
void HDRPostProcessingDockWidget::emotionSliderChanged()
{
    SetAllEmotionSliderStylesheets();
    SetEmotionIncreaseDecreaseButtonsEnabled();
    SetEmotionComboIndexQuietly(0);
    RefreshSequence();
}

void HDRPostProcessingDockWidget::SetEmotionSliderStylesheet(HDRSlider *slider)
{
    if (!slider)
        return;
    // The value is pulled toward the middle by 0.95, so the band end stays inside the groove: 1.0
    // gives 0.975 and 0.0 gives 0.025. lo and hi put the band between the middle and that point,
    // whichever side it lies on. The last argument is false only when the value sits exactly at
    // 0.5.
    const float c = (slider->GetValueF() - 0.5f) * 0.95f + 0.5f;
    const float lo = std::min(c, 0.5f);
    const float hi = std::max(c, 0.5f);
    slider->SetStyleSheet(BandGroove(lo, hi, "bfbfbf", c != 0.5f));
}

void HDRPostProcessingDockWidget::SetAllEmotionSliderStylesheets()
{
    for (HDRSlider *slider : m_apEmotionSliders)
        SetEmotionSliderStylesheet(slider);
}

// Increase is enabled only when no scale lies within 0.01 of 0 or 1 and the mood is not neutral.
// Decrease is enabled only when some scale lies at least 0.03 from 0.5. For example, all values at
// 0.5 disable both, and one scale at 1.0 disables increase but leaves decrease enabled.
void HDRPostProcessingDockWidget::SetEmotionIncreaseDecreaseButtonsEnabled()
{
    const QVector<float> v = EmotionValues();
    const bool awayFromEnds =
        std::all_of(v.begin(), v.end(), [](float x) { return std::fabs(x) >= 0.01f && std::fabs(x - 1.0f) >= 0.01f; });
    const bool anyMoved = std::any_of(v.begin(), v.end(), [](float x) { return std::fabs(x - 0.5f) >= 0.03f; });
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const bool neutral =
        std::all_of(v.begin(), v.end(), [](float x) { return std::fabs(x - 0.5f) < 0.01f; }) && *hi - *lo < 0.01f;
    m_pEmotionIncreaseButton->setEnabled(awayFromEnds && !neutral);
    m_pEmotionDecreaseButton->setEnabled(anyMoved && !neutral);
}

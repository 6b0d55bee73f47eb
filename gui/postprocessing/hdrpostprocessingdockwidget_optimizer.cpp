// The optimizer assistant ("Optimierungs-Assistent"): five rows, each a
// switch and a slider whose centre is the optimum the chain's optimizer pass
// found; the user's shift from it (the trend) carries over to the next
// optimum. Built hidden.
#include "gui/postprocessing/hdrdockpanels.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace dockpanels;

// Marks the texts for translation under the class's context without translating them here. The
// tr() calls at build time translate them, so the context string has to stay equal to the class
// name.
#define OPTIMIZER_TR(text) QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", text)

namespace {

// Texts for one optimizer row: the button caption, icon and tooltip, the words at the slider's two
// ends, the slider's starting groove stylesheet, and the slider's tooltip.
struct SOptimizerText
{
    const char *text;
    const char *icon;
    const char *tooltip;
    const char *low;
    const char *high;
    const char *groove;
    const char *sliderTooltip;
};

// Row r here is row r of m_aOptimizer, of both slot arrays in BuildOptimizerPanel, of the
// SetOptimize*SliderValueF setters, and of OPTIMIZE_ROWS in the project file. All of them must
// keep the same order.
const SOptimizerText ROWS[HDRPostProcessingDockWidget::OPTIMIZER_ROWS] = {
    {OPTIMIZER_TR("optimale Entrauschung"), "OptimizerEntrauschen", OPTIMIZER_TR("tooltip Entrauschen Optimal"),
     OPTIMIZER_TR("schwächer"), OPTIMIZER_TR("stärker"), "stop:0 #5f5f5f, stop:1 #5f5f5f",
     OPTIMIZER_TR("tooltip Entrauschen Slider")},
    {OPTIMIZER_TR("optimaler Tonwert"), "OptimizerTonwert", OPTIMIZER_TR("tooltip Gamma Optimal"),
     OPTIMIZER_TR("dunkel"), OPTIMIZER_TR("hell"), "stop:0 #5f5f5f, stop:1 #5f5f5f",
     OPTIMIZER_TR("tooltip Gamma Slider")},
    {OPTIMIZER_TR("optimale Klarheit"), "OptimizerKlarheity", OPTIMIZER_TR("tooltip Klarheit Optimal"),
     OPTIMIZER_TR("schwach"), OPTIMIZER_TR("stark"), "stop:0 #5f5f5f, stop:1 #5f5f5f",
     OPTIMIZER_TR("tooltip Klarheit Slider")},
    {OPTIMIZER_TR("optimale Dynamik"), "OptimizerColor", OPTIMIZER_TR("tooltip Farbdynamik Optimal"),
     OPTIMIZER_TR("gering"), OPTIMIZER_TR("hoch"), "stop:0 #5f5f5f, stop:1 #5f5f5f",
     OPTIMIZER_TR("tooltip Farbdynamik Slider")},
    {OPTIMIZER_TR("optimale Schärfe"), "OptimizerScharf", OPTIMIZER_TR("tooltip Schärfen Optimal"),
     OPTIMIZER_TR("gering"), OPTIMIZER_TR("hoch"), "stop:0 #3f3f3f, stop:1 #bfbfbf",
     OPTIMIZER_TR("tooltip Schärfen Slider")}};

} // namespace

// Builds the two "Alle" buttons first, then a button and a slider per row. The sliders run from 0
// to 100, start centred at 0.5 and are hidden here. Each row's trend starts from its default.
void HDRPostProcessingDockWidget::BuildOptimizerPanel()
{
    m_pOptimizerBox = PanelBox(ContentWidget(), tr("Optimierungs-Assistent"), tr("tooltip Optimierungs-Assistent"));
    m_pOptimizerBox->setMinimumWidth(285);
    auto *layout = new QVBoxLayout(m_pOptimizerBox);
    auto *all = new QHBoxLayout();
    m_pOptimizeAllActiveButton =
        IconButton(m_pOptimizerBox, nullptr, tr("tooltip Optimize Alle aktivieren"), 0, 20);
    m_pOptimizeAllActiveButton->setText(tr("Alle aktivieren"));
    m_pOptimizeAllInActiveButton =
        IconButton(m_pOptimizerBox, nullptr, tr("tooltip Optimize Alles abschalten"), 0, 20);
    m_pOptimizeAllInActiveButton->setText(tr("Alle abschalten"));
    connect(m_pOptimizeAllActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked);
    connect(m_pOptimizeAllInActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked);
    all->addWidget(m_pOptimizeAllActiveButton);
    all->addWidget(m_pOptimizeAllInActiveButton);
    layout->addLayout(all);
    layout->addSpacing(10);

    using Slot = void (HDRPostProcessingDockWidget::*)();
    // The tables map a row number to its own parameterless slot. Each of those slots only forwards
    // its fixed row number to OptimizeButtonClicked or OptimizeSliderChanged.
    const Slot buttonSlots[OPTIMIZER_ROWS] = {
        &HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked,
        &HDRPostProcessingDockWidget::optimizeGammaButtonClicked,
        &HDRPostProcessingDockWidget::optimizeContrastButtonClicked,
        &HDRPostProcessingDockWidget::optimizeColorButtonClicked,
        &HDRPostProcessingDockWidget::optimizeSharpenButtonClicked};
    const Slot sliderSlots[OPTIMIZER_ROWS] = {
        &HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged,
        &HDRPostProcessingDockWidget::optimizeGammaSliderChanged,
        &HDRPostProcessingDockWidget::optimizeContrastSliderChanged,
        &HDRPostProcessingDockWidget::optimizeColorSliderChanged,
        &HDRPostProcessingDockWidget::optimizeSharpenSliderChanged};
    for (int r = 0; r < OPTIMIZER_ROWS; ++r) {
        SOptimizerRow &row = m_aOptimizer[r];
        row.m_pButton = IconButton(m_pOptimizerBox, ROWS[r].icon, tr(ROWS[r].tooltip), 0, 32, true);
        row.m_pButton->setText(tr(ROWS[r].text));
        row.m_pSlider = new HDRSlider(m_pOptimizerBox, tr(ROWS[r].low), tr(ROWS[r].high), 0, 100);
        row.m_pSlider->SetStyleSheet(QString::fromLatin1(ROWS[r].groove));
        row.m_pSlider->setToolTip(WrapTooltip(tr(ROWS[r].sliderTooltip)));
        row.m_pSlider->SetValueF(0.5f);
        row.m_pSlider->SetCenterValueF(0.5f);
        row.m_pSlider->hide();
        // OptimizeButtonClicked restores this same default whenever the row is switched on.
        row.m_fTrend = row.m_fDefaultTrend;
        connect(row.m_pButton, &QPushButton::clicked, this, buttonSlots[r]);
        connect(row.m_pSlider, &HDRSlider::valueUpdated, this, sliderSlots[r]);
        layout->addWidget(row.m_pButton);
        layout->addWidget(row.m_pSlider);
    }
    ContentLayout()->addWidget(m_pOptimizerBox);
}


// The band runs from the lower to the higher of the two values. It uses shade bfbfbf when the
// value lies above the optimum and 9f9f9f when it lies below, with the flag false only when the
// two are equal. For example, optimum 0.4 and value 0.6 give a band from 0.4 to 0.6 in bfbfbf.
QString HDRPostProcessingDockWidget::CalcOptimizeSliderStylesheet(float optimum, float value)
{
    if (optimum == value)
        return BandGroove(optimum, value, "bfbfbf", false);
    if (optimum < value)
        return BandGroove(optimum, value, "bfbfbf", true);
    return BandGroove(value, optimum, "9f9f9f", true);
}

// Receives a new optimum from one of the five setters. The user's trend is added on top: optimum
// 0.6 with trend 0.1 puts the slider at 0.7, while optimum 0.95 with trend 0.1 clamps it to 1.0.
// The slider's centre moves to the optimum, so the trend is measured from there.
void HDRPostProcessingDockWidget::SetOptimizeOptimum(int r, float optimum)
{
    SOptimizerRow &row = m_aOptimizer[r];
    if (!row.m_pSlider)
        return;
    // A failed estimate keeps the optimum shown before.
    row.m_fOptimum = Relative(optimum, row.m_fOptimum);
    row.m_pSlider->SetValueF(std::clamp(row.m_fOptimum + row.m_fTrend, 0.0f, 1.0f));
    row.m_pSlider->SetCenterValueF(row.m_fOptimum);
    // Both band ends are kept within 0.01..0.99, so a value at 0 or 1 still draws inside the
    // groove.
    row.m_pSlider->SetStyleSheet(CalcOptimizeSliderStylesheet(std::clamp(row.m_fOptimum, 0.01f, 0.99f),
                                                              std::clamp(row.m_pSlider->GetValueF(), 0.01f, 0.99f)));
}

// Switching a row on discards any earlier shift and returns to the default trend. Switching it off
// keeps the trend. Either way, the chain is marked for recalculation.
void HDRPostProcessingDockWidget::OptimizeButtonClicked(int r)
{
    SOptimizerRow &row = m_aOptimizer[r];
    if (row.m_pButton->isChecked())
        row.m_fTrend = row.m_fDefaultTrend;
    MarkChainChanged();
}

void HDRPostProcessingDockWidget::OptimizeSliderChanged(int r)
{
    SOptimizerRow &row = m_aOptimizer[r];
    // The trend is the shift from the current optimum; for example, slider 0.7 against optimum 0.6
    // gives 0.1. SetOptimizeOptimum adds it to the next optimum.
    row.m_fTrend = row.m_pSlider->GetValueF() - row.m_fOptimum;
    MarkChainChanged();
}

bool HDRPostProcessingDockWidget::IsOptimizeChecked(EOptimizeRow row) const
{
    const QPushButton *button = m_aOptimizer[static_cast<int>(row)].m_pButton;
    // A row whose button was never built reads as unchecked.
    return button && button->isChecked();
}

float HDRPostProcessingDockWidget::GetOptimizeTrend(EOptimizeRow row) const
{
    // There is no range check: row must be a valid EOptimizeRow.
    return m_aOptimizer[static_cast<int>(row)].m_fTrend;
}

void HDRPostProcessingDockWidget::SetOptimizeDenoiseSliderValueF(float value)
{
    // The five setters fix rows 0..4 in the order of ROWS.
    SetOptimizeOptimum(0, value);
}

void HDRPostProcessingDockWidget::SetOptimizeGammaSliderValueF(float value)
{
    SetOptimizeOptimum(1, value);
}

void HDRPostProcessingDockWidget::SetOptimizeContrastSliderValueF(float value)
{
    SetOptimizeOptimum(2, value);
}

void HDRPostProcessingDockWidget::SetOptimizeColorSliderValueF(float value)
{
    SetOptimizeOptimum(3, value);
}

void HDRPostProcessingDockWidget::SetOptimizeSharpenSliderValueF(float value)
{
    SetOptimizeOptimum(4, value);
}

void HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked()
{
    // These slots pass the same row numbers as the setters above.
    OptimizeButtonClicked(0);
}

void HDRPostProcessingDockWidget::optimizeGammaButtonClicked()
{
    OptimizeButtonClicked(1);
}

void HDRPostProcessingDockWidget::optimizeContrastButtonClicked()
{
    OptimizeButtonClicked(2);
}

void HDRPostProcessingDockWidget::optimizeColorButtonClicked()
{
    OptimizeButtonClicked(3);
}

void HDRPostProcessingDockWidget::optimizeSharpenButtonClicked()
{
    OptimizeButtonClicked(4);
}

void HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged()
{
    OptimizeSliderChanged(0);
}

void HDRPostProcessingDockWidget::optimizeGammaSliderChanged()
{
    OptimizeSliderChanged(1);
}

void HDRPostProcessingDockWidget::optimizeContrastSliderChanged()
{
    OptimizeSliderChanged(2);
}

void HDRPostProcessingDockWidget::optimizeColorSliderChanged()
{
    OptimizeSliderChanged(3);
}

void HDRPostProcessingDockWidget::optimizeSharpenSliderChanged()
{
    OptimizeSliderChanged(4);
}

// The "Alle" buttons only ask for a recalculation; they switch no row.
void HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked()
{
    MarkChainChanged();
}

void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked()
{
    MarkChainChanged();
}

void HDRPostProcessingDockWidget::OptimizerDataToSettings() {}

float HDRPostProcessingDockWidget::GetSingleTrendFromSettings(const QString &)
{
    return 0.0f;
}

void HDRPostProcessingDockWidget::OptimizerAllTrendsFromSettings() {}

void HDRPostProcessingDockWidget::SetupOptimizeSlidersByButtons() {}

void HDRPostProcessingDockWidget::RememberOptimizerForBatchProcessing() {}

void HDRPostProcessingDockWidget::RecoverOptimizerForBatchProcessing() {}

void HDRPostProcessingDockWidget::SetAllOptimizerButtonsActive() {}

void HDRPostProcessingDockWidget::SetAllOptimizerButtonsInActive() {}

/*
 * Builds the exposure dock from three parts: a hidden preset box with a combo, the exposure group
 * box and a transparent spacer. When the parent is the main window, the group box's signals are
 * forwarded to it. UpdateDisplay passes the series' first exposure to the group box and sizes the
 * content to fit. Choosing a preset recomputes the series' global weights and pushes the first
 * weight into the slider. Projects store the preset index under PRESET_KEY and load it back
 * without signals.
 */
#include "gui/view/hdrexposuredockwidget.h"

#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/view/hdrexposuregroupbox.h"
#include "model/exposureseries.h"

#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const char *const PRESET_KEY = "ExposureDock/Preset";
// The position of each text is the preset index passed to CalcGlobalHDRWeights and stored in
// projects: 0 is custom and DEFAULT_PRESET (1) is the "equal" entry.
const char *const PRESET_TEXTS[HDRExposureDockWidget::PRESET_COUNT] = {
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset custom"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset equal"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Luminance"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset Congruence"),
    QT_TRANSLATE_NOOP("HDRExposureDockWidget", "HDR WeightPreset LuminanceCongruence")};
constexpr int PRESET_BOX_HEIGHT = 60;
constexpr int PRESET_COMBO_WIDTH = 270;
// Both boxes are this many pixels narrower than the content widget.
constexpr int NARROWER = 20;
constexpr int SPACER_HEIGHT = 200;

} // namespace

HDRExposureDockWidget::HDRExposureDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    QVBoxLayout *layout = ContentLayout();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(14);
    layout->setContentsMargins(9, 11, 7, 11);
    layout->addSpacing(15);
    CreatePresetBox();
    CreateGroupBox(parent);
    auto *spacer = new QWidget(ContentWidget());
    spacer->setFixedHeight(SPACER_HEIGHT);
    spacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    layout->addWidget(spacer);
}

void HDRExposureDockWidget::CreatePresetBox()
{
    m_pPresetBox = new QGroupBox(tr("HDR WeightPresets"), ContentWidget());
    m_pPresetBox->setToolTip(HDRToolTipText(tr("tooltip HDRWeightPreset Groupbox")));
    m_pPresetBox->setFixedHeight(PRESET_BOX_HEIGHT);
    // The width is read from the content widget once, at construction, so it does not follow later
    // resizes.
    m_pPresetBox->setFixedWidth(ContentWidget()->width() - NARROWER);
    auto *layout = new QVBoxLayout(m_pPresetBox);
    layout->setContentsMargins(4, 1, 4, 5);
    m_pPresetComboBox = new QComboBox(m_pPresetBox);
    m_pPresetComboBox->setMaximumWidth(PRESET_COMBO_WIDTH);
    for (const char *text : PRESET_TEXTS)
        m_pPresetComboBox->addItem(tr(text));
    m_pPresetComboBox->setMaxVisibleItems(10);
    layout->addWidget(m_pPresetComboBox);
    // The index is set through the blocker, so building the box computes no weights.
    ResetPresetToIndex(DEFAULT_PRESET);
    connect(m_pPresetComboBox, &QComboBox::currentIndexChanged, this, &HDRExposureDockWidget::comboBoxIndexChanged);
    ContentLayout()->addWidget(m_pPresetBox);
    // Only the stored index and the main window's resets reach the combo.
    m_pPresetBox->hide();
}

void HDRExposureDockWidget::CreateGroupBox(QWidget *parent)
{
    m_pGroupBox = new HDRExposureGroupBox(ContentWidget());
    m_pGroupBox->setFixedWidth(ContentWidget()->width() - NARROWER);
    m_pGroupBox->setToolTip(HDRToolTipText(tr("tooltip Belichtungsreihenbild an/aus")));
    // When the parent is not the main window, none of these connections are made, and the group
    // box's signals reach only resetLabelHighlights below.
    if (auto *window = qobject_cast<HDRMainWindow *>(parent)) {
        connect(m_pGroupBox, &HDRExposureGroupBox::activateExposure, window, &HDRMainWindow::activateExposure);
        connect(m_pGroupBox, &HDRExposureGroupBox::deleteExposure, window, &HDRMainWindow::deleteExposure);
        connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureColour, window,
                &HDRMainWindow::displayExposureColour);
        connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureWeightmap, window,
                &HDRMainWindow::displayExposureWeightmap);
        connect(m_pGroupBox, &HDRExposureGroupBox::globalWeightChanged, window,
                &HDRMainWindow::globalWeightChanged);
        connect(m_pGroupBox, &HDRExposureGroupBox::synExposureValueChanged, window,
                &HDRMainWindow::synExposureValueChanged);
    }
    // These are connected after the main window's slots, so for direct connections the window
    // handles the display change before the highlights are cleared.
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureColour, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    connect(m_pGroupBox, &HDRExposureGroupBox::displayExposureWeightmap, this,
            &HDRExposureDockWidget::resetLabelHighlights);
    ContentLayout()->addWidget(m_pGroupBox);
}

void HDRExposureDockWidget::UpdateDisplay(CExposureSeries *series, bool thumbnailsOnly)
{
    const bool pictures = series && !series->m_vecExposures.isEmpty();
    if (thumbnailsOnly) {
        // This path leaves the title, the content height and m_iShownBoxes unchanged.
        if (pictures)
            m_pGroupBox->SetExposure(series->m_vecExposures.first(), true);
        return;
    }
    if (pictures) {
        // The height is read before SetExposure. With one box shown, a 300-pixel box gives a
        // content height of (300 + 20) * 1 = 320.
        const int height = m_pGroupBox->height();
        m_iShownBoxes = 0;
        m_pGroupBox->SetExposure(series->m_vecExposures.first(), false);
        ++m_iShownBoxes;
        // %n picks the plural form from the series' count, even though only the first picture is
        // shown.
        SetTitle(tr("Belichtungsreihe mit %n Bild(ern)", nullptr, series->GetCount()));
        ContentWidget()->setFixedHeight((height + 20) * m_iShownBoxes);
    } else {
        m_pGroupBox->SetExposure(nullptr, false);
        m_iShownBoxes = 0;
        SetTitle(tr("Belichtungsreihe"));
    }
}

void HDRExposureDockWidget::ResetPresetToIndex(int index)
{
    const QSignalBlocker block(m_pPresetComboBox);
    m_pPresetComboBox->setCurrentIndex(index);
}

int HDRExposureDockWidget::PresetIndex() const
{
    return m_pPresetComboBox->currentIndex();
}

void HDRExposureDockWidget::comboBoxIndexChanged(int index)
{
    CExposureSeries *series = g_pExposureSeries;
    // Without pictures the combo keeps the new index but no weight changes.
    if (!series || series->m_vecExposures.isEmpty())
        return;
    series->CalcGlobalHDRWeights(index);
    CExposure *first = series->m_vecExposures.first();
    // The slider takes the computed weight before it is overwritten, because afterwards the field
    // holds -1.
    m_pGroupBox->WeightSlider()->SetValueF(first->m_fGlobalWeight);
    // Marks the weight as the preset's, so that the main window keeps the choice.
    first->m_fGlobalWeight = -1.0f;
    m_pGroupBox->sliderWeightValueChanged();
    UpdateDisplay(series, false);
}

void HDRExposureDockWidget::resetLabelHighlights()
{
    m_pGroupBox->SetLabelHighlights(false, false);
}

void HDRExposureDockWidget::ClearAllSelectedStates(CExposureSeries *series)
{
    if (series && !series->m_vecExposures.isEmpty())
        m_pGroupBox->ClearSelected();
}

void HDRExposureDockWidget::ScrollToCenter()
{
    // Sets the vertical scroll bar to 0, which is its top.
    ScrollArea()->verticalScrollBar()->setValue(0);
}

void HDRExposureDockWidget::GetInfoText(QString &text)
{
    text = tr("HDRExposureDockWidget varnelo");
}

bool HDRExposureDockWidget::SaveProject(QSettings &settings, const QString &) const
{
    // Only the combo's current index is written. The folder is unused and saving always reports
    // success.
    settings.setValue(QLatin1String(PRESET_KEY), PresetIndex());
    return true;
}

void HDRExposureDockWidget::LoadProject(QSettings &settings, const QString &)
{
    bool ok = false;
    // A missing key reads as 0.
    int index = settings.value(QLatin1String(PRESET_KEY), 0).toInt(&ok);
    // An edited file may hold anything: what names no preset is custom.
    if (!ok || index < 0 || index >= PRESET_COUNT)
        index = 0;
    // Loading goes through the blocked setter, so comboBoxIndexChanged does not run.
    ResetPresetToIndex(index);
}

// The buttons beside a page's controls: realtime playback of a slider, the
// texture choice of a texture slider, and the geometry row's edit, copy,
// paste and delete with the clipboard shared by all pages.
#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/postprocessing/hdrdockcontrolindex.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"
#include "gui/view/hdrgeometrypainter.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrtextureselector.h"
#include "model/documenthooks.h"
#include "model/options.h"
#include "model/statistic.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

// Empty by default, so the texture button falls back to the main window's texture selector; a
// negative slot from either means no choice was made.
std::function<int(const HDRSlider *)> HDRPostProcessingDockWidget::s_fnChooseTexture;

namespace {

// Playback: at most 1500 frames of 1/750 of the range each, paced to 3.5 ms,
// computed with a coarser sampling.
constexpr int PLAYBACK_FRAMES = 1500;
// Each frame moves the playback position by 1/750, so 1500 frames cover 2.0. Starting at 0.3, the
// slider reaches 1 after 525 frames, 0 after 1275 frames and 0.3 again at frame 1500.
constexpr float PLAYBACK_STEP = 1.0f / 750.0f;
// When storing a frame took at least 3.5 ms, the following frames only move the slider until that
// time is used up. A debt of 8 ms skips two frames (8 → 4.5 → 1.0), and the third frame is stored
// again.
constexpr double FRAME_BUDGET_MS = 3.5;
// The coarser sampling and the minimum exponent only hold during playback; the engine's own values
// are put back on the last frame and again after PlaySlider returns.
constexpr float PLAYBACK_SAMPLE_RATE = 0.5f;
constexpr float PLAYBACK_MIN_EXPONENT = 3.5f;
// The size of a geometry parameter and of m_afGeometryClipboard; copy, paste and delete always
// move all 256 floats as one block.
constexpr int GEOMETRY_VALUES = 256;

// Null means the engine's clock is used.
double (*s_pPlaybackClock)() = nullptr;

double playbackClock()
{
    // Milliseconds, as PlaySlider's frame debt expects.
    return s_pPlaybackClock ? s_pPlaybackClock() : MP_UI_GetActualTime();
}

QString wrapTooltip(const QString &text)
{
    return "<H3><p>" + text + "</p></H3><p></p>";
}

// The shown value of a playback position: up to 1, down to 0, back up.
float playbackValue(float t)
{
    // Past 1 the value falls and past 2 it rises again: t = 1.25 gives 0.75, and t = 2.3 gives
    // 0.3.
    if (t <= 1.0f)
        return t;
    if (t <= 2.0f)
        return 2.0f - t;
    return t - 2.0f;
}

} // namespace

void HDRPostProcessingDockWidget::SetPlaybackClock(double (*clock)())
{
    s_pPlaybackClock = clock;
}

// The four buttons are appended in the same order to four arrays, so entry j of each array belongs
// to geometry row j. geometryButtonPressed finds which button sent the signal by searching these
// arrays.
void HDRPostProcessingDockWidget::AddGeometryButtons(QVBoxLayout *layout, SParameterSet &set)
{
    struct SGeometryButton
    {
        const char *tooltip;
        const char *icon;
        int width;
        Qt::Alignment alignment;
    };
    const SGeometryButton buttons[4] = {{"Tooltip GeometryButton Select", "GeometryEdit", 40, Qt::AlignLeft},
                                        {"Tooltip GeometryButtonCopy Select", "GeometryCopy", 32, Qt::AlignRight},
                                        {"Tooltip GeometryButtonPaste Select", "GeometryPaste", 32, Qt::AlignLeft},
                                        {"Tooltip GeometryButtonClear Select", "GeometryDelete", 40, Qt::AlignRight}};
    auto *row = new QHBoxLayout();
    QPushButton *made[4];
    for (int i = 0; i < 4; ++i) {
        // The buttons are parented to the page widget that holds the layout, so they live as long
        // as the page does.
        auto *button = new QPushButton(layout->parentWidget());
        button->setToolTip(wrapTooltip(tr(buttons[i].tooltip)));
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(buttons[i].icon)));
        button->setFixedSize(buttons[i].width, 32);
        button->hide();
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::geometryButtonPressed);
        row->addWidget(button, 0, buttons[i].alignment);
        made[i] = button;
    }
    // Nothing to paste before the first copy.
    made[2]->setEnabled(false);
    set.m_aGeometryEdit.append(made[0]);
    set.m_aGeometryCopy.append(made[1]);
    set.m_aGeometryPaste.append(made[2]);
    set.m_aGeometryDelete.append(made[3]);
    layout->addLayout(row);
}

// ---- Slider playback ------------------------------------------------------------------

float *HDRPostProcessingDockWidget::SliderParameter(int row, int j)
{
    if (!RowHasPage(row))
        return nullptr;
    SOperator &op = m_pCurrentPostProcessing->m_vecOperators[row];
    // ParameterIndex maps the j-th slider of the page to a parameter index by kind order. The
    // range and kind checks give null when the operator's parameters do not follow its page.
    const int index = ParameterIndex(FindOperatorListItemIdx(op.m_uiId), SParameter::SLIDER, j);
    if (index < 0 || index >= op.m_vecParameters.size() || op.m_vecParameters[index].m_eType != SParameter::SLIDER)
        return nullptr;
    // Value 0 of the parameter is the one the slider edits.
    return op.m_vecParameters[index].m_pfValues;
}

HDRSlider *HDRPostProcessingDockWidget::SliderOfSentButton(int row, int &j)
{
    if (!RowHasPage(row))
        return nullptr;
    const SParameterSet &set = m_aParameterSets[FindOperatorListItemIdxByRow(row)];
    // j is written even when null is returned, so callers must test the slider before using j.
    j = DockControlIndex(set.m_aSliderButtons, sender());
    if (j < 0 || j >= set.m_aSliders.size())
        return nullptr;
    return set.m_aSliders[j];
}

void HDRPostProcessingDockWidget::sliderButtonPressed()
{
    const int row = m_pChainList->currentRow();
    int j = -1;
    // Both the slider and the operator's parameter must exist; otherwise the button does nothing.
    if (!SliderOfSentButton(row, j) || !SliderParameter(row, j))
        return;

    // Playback runs only in preview mode: if the user declines the question, nothing happens; if
    // the user agrees, the preview mode button is toggled.
    if (!COptions::getInstance()->m_bPreviewMode) {
        if (!Ask(tr("Titel Echtzeit-Wiedergabe"), tr("Message Echtzeit-Wiedergabe nur im Preview Mode")))
            return;
        if (g_pHDRImagePreview)
            g_pHDRImagePreview->PreviewModeButton()->toggle();
    }
    if (g_pHDRMainWindow && g_pHDRMainWindow->m_pStatistic)
        g_pHDRMainWindow->m_pStatistic->HandleValue(QStringLiteral("m_iAnimModeUsed"), 1);

    // The current sampling is remembered before the coarser playback values replace it, so it can
    // be restored afterwards.
    const float sampleRate = MP_UI_GetKernelSampleRate();
    const float exponent = MP_UI_GetKernelExponent();
    MP_UI_SetKernelSampleRate(PLAYBACK_SAMPLE_RATE);
    if (exponent < PLAYBACK_MIN_EXPONENT)
        MP_UI_SetKernelExponent(PLAYBACK_MIN_EXPONENT);

    if (g_pHDRImagePreview)
        g_pHDRImagePreview->SetRefreshButtonEnabled(true);
    else
        IDocumentHooks::Current().MarkDocumentChanged();

    // Pending events, such as the preview toggle, are handled before the animation mode is
    // switched on.
    QCoreApplication::processEvents();
    // PlaySlider polls both flags every frame: a key press or the animation mode dropping back to
    // 0 ends the playback.
    MP_UI_SetAnimMode(1);
    MP_UI_SetKeyPressedMode(0);
    PlaySlider(row, j, sampleRate, exponent);
    // Restored here as well as on PlaySlider's last frame, so the engine always leaves playback
    // with its own sampling.
    MP_UI_SetKernelSampleRate(sampleRate);
    MP_UI_SetKernelExponent(exponent);
}

void HDRPostProcessingDockWidget::PlaySlider(int row, int j, float sampleRate, float exponent)
{
    // The frames go to the operator the playback started on, whatever row
    // becomes current meanwhile; a replaced chain or an operator that no
    // longer has the slider ends the playback as a key does.
    CPostProcessing *const chain = m_pCurrentPostProcessing;
    // The id lets each frame check that the row still holds the same operator.
    const unsigned int id = chain->m_vecOperators[row].m_uiId;
    HDRSlider *const slider = m_aParameterSets[FindOperatorListItemIdx(id)].m_aSliders[j];
    const float start = slider->GetValueF();
    float t = start;
    double debt = 0.0;
    for (int i = 0; i < PLAYBACK_FRAMES; ++i) {
        QCoreApplication::processEvents();
        bool last = i == PLAYBACK_FRAMES - 1;
        bool keyStop = false;
        // Checked again every frame, because processEvents can run user actions that replace the
        // chain or remove or reorder rows.
        const bool sameOperator = m_pCurrentPostProcessing == chain && row < chain->m_vecOperators.size() &&
                                  chain->m_vecOperators[row].m_uiId == id && SliderParameter(row, j);
        // A key press or a lost operator stops playback and leaves the slider where it is. A
        // normal end (animation mode off, or frame 1500) resets the slider to its start value
        // below.
        if (MP_UI_GetKeyPressedMode() || !sameOperator) {
            last = true;
            keyStop = true;
        } else if (!MP_UI_GetAnimMode()) {
            last = true;
        }
        t += PLAYBACK_STEP;
        const float shown = playbackValue(t);
        slider->SetValueF(shown);
        if (last) {
            MP_UI_SetKernelSampleRate(sampleRate);
            MP_UI_SetKernelExponent(exponent);
            MP_UI_SetAnimMode(0);
            if (!keyStop)
                slider->SetValueF(start);
            QCoreApplication::processEvents();
        } else if (debt >= FRAME_BUDGET_MS) {
            debt -= FRAME_BUDGET_MS;
            continue;
        }
        if (sameOperator) {
            float *const target = SliderParameter(row, j);
            const double t0 = playbackClock();
            *target = slider->GetValueF();
            // An unchecked operator still gets the value stored, but no recalculation is
            // requested.
            if (RowChecked(row)) {
                chain->m_bChanged = true;
                chain->m_bGlobalChange = true;
                emit updateCurrentPostProcessing();
            }
            // The debt is the time the store and the update took, and it is also reported to the
            // engine as the frame time.
            debt = playbackClock() - t0;
            MP_UI_SetAnimModeFrameTime(static_cast<float>(debt));
            if (g_pHDRImagePreview) {
                // The percentage is mapped onto the slider's range: with minimum 0, maximum 200
                // and shown 0.25, the preview shows 50.
                const int value = static_cast<int>(slider->minimum() + (slider->maximum() - slider->minimum()) * shown);
                g_pHDRImagePreview->SetDisplayText(slider->NameLabel()->text() + " " + QString::number(value) +
                                                   slider->UnitLabel()->text());
            }
        }
        // The last frame breaks only after its write, so the reset start value, or the value where
        // a key stopped playback, is stored once.
        if (last)
            break;
    }
}

// ---- Texture ------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::textureButtonPressed()
{
    int j = -1;
    // The texture button is looked up among m_aSliderButtons, the same as a playback button.
    HDRSlider *slider = SliderOfSentButton(m_pChainList->currentRow(), j);
    if (!slider)
        return;
    int slot = -1;
    if (s_fnChooseTexture)
        slot = s_fnChooseTexture(slider);
    else if (g_pHDRMainWindow && g_pHDRMainWindow->m_pTextureSelector)
        slot = g_pHDRMainWindow->m_pTextureSelector->Show(slider);
    if (slot < 0)
        return;
    slider->SetValueInt(slot);
    // The slot is announced through the slider's own signal, just like a change made by hand.
    emit slider->valueUpdated();
}

// ---- Geometry --------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::EditGeometries(HDRPositionPicker *picker, const QString &title)
{
    // The painter works on the preview-size picture; the mode the user had
    // comes back when it closes.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    if (!preview && g_pHDRImagePreview)
        g_pHDRImagePreview->PreviewModeButton()->toggle();
    if (g_pHDRMainWindow && g_pHDRMainWindow->m_pGeometryPainter)
        g_pHDRMainWindow->m_pGeometryPainter->Show(picker, title);
    // The mode is toggled back only if it differs from the remembered one, so a mode the user
    // changed inside the painter is also undone.
    if (COptions::getInstance()->m_bPreviewMode != preview && g_pHDRImagePreview)
        g_pHDRImagePreview->PreviewModeButton()->toggle();
}

void HDRPostProcessingDockWidget::geometryButtonPressed()
{
    const int row = m_pChainList->currentRow();
    if (!RowHasPage(row))
        return;
    const int k = FindOperatorListItemIdxByRow(row);
    const SParameterSet &set = m_aParameterSets[k];
    const QObject *button = sender();
    int j = -1;
    int action = -1;
    const QVarLengthArray<QPushButton *, 256> *arrays[4] = {&set.m_aGeometryEdit, &set.m_aGeometryCopy,
                                                             &set.m_aGeometryPaste, &set.m_aGeometryDelete};
    // The search stops at the first array that holds the sender; action is that array's index: 0
    // edit, 1 copy, 2 paste, 3 delete.
    for (int a = 0; a < 4 && j < 0; ++a) {
        j = DockControlIndex(*arrays[a], button);
        action = a;
    }
    if (j < 0)
        return;
    std::printf("corresponding GeometryPicker found\n");
    std::fflush(stdout);

    // The page shows the operator's geometry sets; the operator's parameter
    // is what the buttons read and write, and the page is reloaded after.
    SOperator &op = m_pCurrentPostProcessing->m_vecOperators[row];
    const int index = ParameterIndex(k, SParameter::GEOMETRY, j);
    // The parameter must exist and be of geometry kind, or the button does nothing.
    float *sets = index >= 0 && index < op.m_vecParameters.size() &&
                          op.m_vecParameters[index].m_eType == SParameter::GEOMETRY
                      ? op.m_vecParameters[index].m_pfValues
                      : nullptr;
    if (!sets)
        return;

    // All zeros unless a paste fills it, so delete writes a zero block.
    float replacement[GEOMETRY_VALUES] = {};
    switch (action) {
    case 0:
        // Edit works on the page's picker directly and skips the store-and-reload path below.
        if (j < set.m_aGeometries.size())
            EditGeometries(set.m_aGeometries[j], op.m_strName);
        updateAllLayerIcons();
        return;
    case 1:
        // The clipboard is shared, so one copy enables the paste buttons on every page.
        for (SParameterSet &page : m_aParameterSets)
            for (QPushButton *paste : page.m_aGeometryPaste)
                paste->setEnabled(true);
        std::copy(sets, sets + GEOMETRY_VALUES, m_afGeometryClipboard);
        return;
    case 2:
        if (!Ask(tr("Geometrien einfügen"), tr("Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?")))
            return;
        std::copy(m_afGeometryClipboard, m_afGeometryClipboard + GEOMETRY_VALUES, replacement);
        break;
    default:
        if (!Ask(tr("Alle Geometrien löschen"), tr("Sollen alle Geometrien für diesen Effekt entfernt werden?")))
            return;
        break;
    }
    // As the picker's value update: stored, changed when any value differs.
    const bool changed = !std::equal(replacement, replacement + GEOMETRY_VALUES, sets);
    std::copy(replacement, replacement + GEOMETRY_VALUES, sets);
    // Reloading the page makes the picker show the stored values.
    LoadOperatorIntoPage(op, set);
    if (RowChecked(row)) {
        if (changed)
            m_pCurrentPostProcessing->m_bChanged = true;
        emit updateCurrentPostProcessing();
    }
    updateAllLayerIcons();
}

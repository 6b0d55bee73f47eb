// The corrections panel ("Kratzer/Sensorverunreinigungen"), which opens the
// clone-stencil painter on the current result and switches the stencils'
// copy on or off, and the web-animation panel ("Web-Animationen"). Both are
// built hidden. Also the radar and animation-detail operations, which do
// nothing.
#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/postprocessing/hdrdockpanels.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrstencilpainter.h"
#include "model/options.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace dockpanels;

// When set, CalcAnimation hands the request to this function instead of the main window.
std::function<void(bool, const HDRPostProcessingDockWidget::SAnimationRequest &)>
    HDRPostProcessingDockWidget::s_fnCalcAnimation;

namespace {

void togglePreviewMode()
{
    // Does nothing when no preview widget exists.
    if (g_pHDRImagePreview)
        g_pHDRImagePreview->PreviewModeButton()->toggle();
}

} // namespace

void HDRPostProcessingDockWidget::BuildStencilPanel()
{
    // The stencil panel gets an open button and a checkable on/off button that starts checked.
    // Both are wired to their click slots and the panel is appended to the content layout.
    m_pStencilBox = PanelBox(ContentWidget(), tr("Kratzer/Sensorverunreinigungen"), tr("tooltip Kratzer & Sensorfehler"));
    auto *layout = new QVBoxLayout(m_pStencilBox);
    auto *row = new QHBoxLayout();
    m_pStencilOpenButton = IconButton(m_pStencilBox, nullptr, tr("tooltip Korrekturfenster Öffnen"), 0, 22);
    m_pStencilOpenButton->setText(tr("Korrekturfenster Öffnen"));
    m_pStencilActiveButton = IconButton(m_pStencilBox, "StencilView", tr("tooltip Stencil an/aus"), 22, 22, true);
    m_pStencilActiveButton->setChecked(true);
    connect(m_pStencilOpenButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::stencilOpenButtonClicked);
    connect(m_pStencilActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::stencilActiveButtonClicked);
    row->addWidget(m_pStencilOpenButton);
    row->addWidget(m_pStencilActiveButton);
    layout->addLayout(row);
    ContentLayout()->addWidget(m_pStencilBox);
}

void HDRPostProcessingDockWidget::BuildWebAnimPanel()
{
    m_pWebAnimBox = PanelBox(ContentWidget(), tr("Web-Animationen"), tr("tooltip Web-Animationen"));
    auto *layout = new QVBoxLayout(m_pWebAnimBox);
    // Adds a row with a fixed-width label and a line edit, and returns the edit.
    const auto textRow = [this, layout](const QString &caption, const QString &tooltip) {
        auto *row = new QHBoxLayout();
        auto *label = new QLabel(caption, m_pWebAnimBox);
        label->setFixedWidth(70);
        auto *edit = new QLineEdit(m_pWebAnimBox);
        edit->setToolTip(WrapTooltip(tooltip));
        edit->setFixedHeight(22);
        row->addWidget(label);
        row->addWidget(edit);
        layout->addLayout(row);
        return edit;
    };
    m_pWebAnimTitleEdit = textRow(tr("Titel:"), tr("Tooltip WebAnim Title"));
    m_pWebAnimAuthorEdit = textRow(tr("Autor:"), tr("Tooltip WebAnim Autor"));
    m_pWebAnimQualitySlider = new HDRSlider(
        m_pWebAnimBox, tr("Jpg-Qualität"), tr("gering"), tr("hoch"), QStringLiteral("%"), 10, 100, 10, 1, false,
        "stop:0 #af3f3f, stop:0.25 #af3f3f, stop:0.35 #afaf3f, stop:0.65 #afaf3f, stop:0.75 #3faf3f, stop:1 #3faf3f",
        false);
    m_pWebAnimQualitySlider->setToolTip(WrapTooltip(tr("tooltip Jpg-Qualität")));
    // A value on the 0..1 scale. CalcAnimation maps 0.778 to 0.778*90+10 = 80.02, giving quality
    // 80.
    m_pWebAnimQualitySlider->SetValueF(0.778f);
    m_pWebAnimQualitySlider->SetCenterValueF(0.778f);
    layout->addWidget(m_pWebAnimQualitySlider);
    m_pWebAnimSaveButton = IconButton(m_pWebAnimBox, "AnimWeb", tr("tooltip Web-Animation speichern"), 0, 40);
    m_pWebAnimSaveButton->setText(tr("Web-Animation speichern"));
    connect(m_pWebAnimSaveButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::webAnimSaveButtonClicked);
    layout->addWidget(m_pWebAnimSaveButton);
    ContentLayout()->addWidget(m_pWebAnimBox);
}

void HDRPostProcessingDockWidget::SetStencilActiveModefromButton()
{
    // Copy mode 1 when the button is checked and 0 when it is not.
    MP_UI_SetPPStencilCopyMode(m_pStencilActiveButton->isChecked() ? 1 : 0);
}

void HDRPostProcessingDockWidget::stencilActiveButtonClicked()
{
    SetStencilActiveModefromButton();
    // Toggling the stencil copy marks the chain, so the result is recomputed.
    MarkChainChanged();
}

void HDRPostProcessingDockWidget::stencilOpenButtonClicked()
{
    // Reached from an event delivered in the middle of an engine operation,
    // or a second time while the painter is open: the preview switches
    // below would recalculate inside that run, so nothing happens.
    if (m_bStencilPainterOpen || MP_EngineIsBusy())
        return;
    // The flag is set before processEvents below, so a click delivered during that call returns at
    // the guard.
    m_bStencilPainterOpen = true;
    COptions *options = COptions::getInstance();
    const int copyMode = MP_UI_GetPPStencilCopyMode();
    // The recalculation started here runs with copy mode 0. The previous mode is restored after
    // events are processed.
    MP_UI_SetPPStencilCopyMode(0);
    const bool preview = options->m_bPreviewMode;
    // If preview is already on, the chain is flagged and updated. Otherwise preview mode is
    // toggled here and switched back at the end.
    if (preview) {
        SetChainChangedFlags();
        emit updateCurrentPostProcessing();
    } else {
        togglePreviewMode();
    }
    // Lets pending events run before the result buffer is read.
    QCoreApplication::processEvents();
    MP_UI_SetPPStencilCopyMode(copyMode);
    int width = 0;
    int height = 0;
    const unsigned short *picture = g_pHDRMainWindow ? g_pHDRMainWindow->GetActualPPBuffer(&width, &height) : nullptr;
    // Without a result the painter does not open; the rest still runs.
    if (picture && width > 0 && height > 0 && g_pHDRMainWindow->m_pStencilPainter)
        g_pHDRMainWindow->m_pStencilPainter->Show(picture, static_cast<unsigned>(width),
                                                  static_cast<unsigned>(height));
    m_bStencilPainterOpen = false;
    // After the painter returns, the stencil copy is switched on whatever its earlier setting was.
    m_pStencilActiveButton->setChecked(true);
    SetStencilActiveModefromButton();
    SetChainChangedFlags();
    // Preview is toggled back only if the state was changed above. Otherwise the chain is
    // recalculated with the restored copy mode.
    if (options->m_bPreviewMode != preview)
        togglePreviewMode();
    else
        emit updateCurrentPostProcessing();
}

void HDRPostProcessingDockWidget::CalcAnimation(bool video)
{
    SAnimationRequest request;
    // The slider's value 10..100 as the writers take it.
    request.m_iQuality =
        static_cast<int>(std::clamp(m_pWebAnimQualitySlider->GetValueF() * 90.0f + 10.0f, 1.0f, 100.0f));
    request.m_iUnused = 1;
    request.m_sAuthor = m_pWebAnimAuthorEdit->text();
    request.m_sTitle = m_pWebAnimTitleEdit->text();
    // The hook takes precedence, and the main window is not called.
    if (s_fnCalcAnimation) {
        s_fnCalcAnimation(video, request);
        return;
    }
    if (!g_pHDRMainWindow)
        return;
    // A member pointer picks the video or web writer. Both take the same arguments, and any
    // request fields not set above keep their defaults.
    const auto writer = video ? &HDRMainWindow::CalcVideoAnim : &HDRMainWindow::CalcWebAnim;
    (g_pHDRMainWindow->*writer)(request.m_bMetadata, request.m_iUnused, request.m_iQuality, request.m_iWidth,
                                request.m_iFocalFlags, request.m_iLightFlags, request.m_iRotationFlags,
                                request.m_iStereoMode, request.m_sAuthor, request.m_sTitle);
}

void HDRPostProcessingDockWidget::webAnimSaveButtonClicked()
{
    CalcAnimation(false);
}

void HDRPostProcessingDockWidget::webAnimVideoSaveButtonClicked()
{
    CalcAnimation(true);
}

// The radar, mode setup, intensity and animation-detail handlers have empty bodies.
void HDRPostProcessingDockWidget::SetRadarPosition(float, float) {}

void HDRPostProcessingDockWidget::ClearRadarLabel() {}

void HDRPostProcessingDockWidget::UpdateRadarLabel(float, float) {}

void HDRPostProcessingDockWidget::SetupDockWidgetByMode() {}

void HDRPostProcessingDockWidget::SetWebAnimDetailsByButtonsState() {}

void HDRPostProcessingDockWidget::PPIntensityChanged() {}

void HDRPostProcessingDockWidget::radarTypIndexChanged() {}

void HDRPostProcessingDockWidget::webAnimResetButtonClicked() {}

void HDRPostProcessingDockWidget::webAnimDetailsButtonClicked() {}

void HDRPostProcessingDockWidget::webAnimAnaglyphButtonClicked() {}

void HDRPostProcessingDockWidget::webAnim3DButtonClicked() {}

void HDRPostProcessingDockWidget::webAnimLightButtonClicked() {}

void HDRPostProcessingDockWidget::webAnimFocusButtonClicked() {}

void HDRPostProcessingDockWidget::vrmlResetButtonClicked() {}

void HDRPostProcessingDockWidget::vrmlExportButtonClicked() {}

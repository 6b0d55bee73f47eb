// The geometry and stencil painters in the real main window: a page's
// geometry edit button opens the geometry painter on that page's picker in
// preview mode, a shape added there changes the result, and a preset saved
// afterwards holds the sets; the stencil painter opens on the result. Both
// leave screenshots in the build tree.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrgeometrylabel.h"
#include "gui/view/hdrgeometrypainter.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrstencilpainter.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <QEnterEvent>
#include <QToolButton>

#include <vector>

namespace {

using PaintersInWindow = DocumentTest;

// The event is delivered synchronously through sendEvent at point (5, 5) in all three coordinate
// systems, so whatever the widget does when the pointer enters is done before the next line,
// without moving the real cursor.
void Enter(QWidget *widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &enter);
}

// Copies the class-wide post-processing buffer as three values per pixel, so a 90 x 60 result
// gives 16200 values. The width is cast to size_t before multiplying so the product is not formed
// in int. With no buffer the vector is empty, and two empty results compare equal.
std::vector<uint16_t> Result()
{
    const QSize size = CPostProcessing::GetBufferSize();
    const uint16_t *p = CPostProcessing::GetBuffer();
    return p ? std::vector<uint16_t>(p, p + static_cast<size_t>(size.width()) * size.height() * 3)
             : std::vector<uint16_t>();
}

// The geometry parameter of the chain's last operator.
const float *LastGeometry(const CPostProcessing &chain)
{
    // An empty chain gives null. Otherwise the first GEOMETRY parameter of the last operator is
    // returned, or null if it has none. The last operator is the one addNewOperator appended in
    // the test below.
    if (chain.m_vecOperators.isEmpty())
        return nullptr;
    for (const SParameter &p : chain.m_vecOperators.last().m_vecParameters)
        if (p.m_eType == SParameter::GEOMETRY)
            return p.m_pfValues;
    return nullptr;
}

} // namespace

TEST_F(PaintersInWindow, TheGeometryPainterEditsAPagesMasksAndTheStencilPainterOpensOnTheResult)
{
    CDialogAnswerer answerer;
    W().resize(1200, 900);
    W().loadImage(Png(QStringLiteral("maske.png"), 90, 60));
    ASSERT_NE(Series(), nullptr);
    HDRPostProcessingDockWidget *dock = W().m_pPostProcessingDockWidget;
    // The loop looks for the catalogue index of the vignette kernel. If several entries matched,
    // the last would win. If none matches, -1 stays and the assertion stops the test.
    int vignette = -1;
    for (int i = 0; i < dock->CatalogueCount(); ++i)
        if (dock->CatalogueOperator(i).m_strKernel == QStringLiteral("MP_calcPixelVignette"))
            vignette = i;
    ASSERT_GE(vignette, 0);
    dock->addNewOperator(dock->CatalogueItem(vignette));
    // The parameter sets are looked up by the same catalogue index, so this is the vignette's
    // page, and it must offer exactly one geometry edit button.
    const HDRPostProcessingDockWidget::SParameterSet &page = dock->ParameterSet(vignette);
    ASSERT_EQ(page.m_aGeometryEdit.size(), 1);
    // Full size while not painting.
    W().m_pImagePreview->PreviewModeButton()->toggle();
    ASSERT_FALSE(COptions::getInstance()->m_bPreviewMode);

    CGeometryPainter *painter = W().m_pGeometryPainter;
    bool painted = false;
    // The seam replaces the modal exec. Any other dialog still runs its own exec. The painter is
    // shown modelessly and driven from inside, and the lambda returns whatever result the Finish
    // button leaves.
    HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
        if (dialog != painter)
            return dialog->exec();
        painted = true;
        dialog->show();
        QApplication::processEvents();
        EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
        EXPECT_EQ(painter->Picker(), page.m_aGeometries[0]);
        EXPECT_EQ(painter->TitleLabel()->text(), dock->CatalogueOperator(vignette).m_strName);
        // The result is taken before the positive shape is added, so the comparison shows the
        // shape taking effect while the painter is still open.
        const std::vector<uint16_t> before = Result();
        painter->AddPositiveButton()->click();
        EXPECT_NE(Result(), before) << "the vignette now acts only inside the shape";
        Enter(painter);
        painter->DisplayButton(CGeometryPainter::DISPLAY_ALL)->click();
        Screenshot(painter, "geometry_painter.png");
        painter->FinishButton()->click();
        return dialog->result();
    };
    page.m_aGeometryEdit[0]->click();
    // The seam is cleared at once so later dialogs in this test run normally.
    HDRDialogSeams::s_Exec = nullptr;
    ASSERT_TRUE(painted);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode) << "the user's mode is back";
    // The live chain keeps 1.0, 0.25 and 0.5 at slots 0, 1 and 6 of its geometry values.
    const float *sets = LastGeometry(*W().m_pCurrentPostProcessing);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets[0], 1.0f);
    EXPECT_EQ(sets[1], 0.25f);
    EXPECT_EQ(sets[6], 0.5f);

    // A copy of the edited preset keeps the sets.
    HDRPresetsDockWidget *presets = W().m_pPresetsDockWidget;
    HDRPresetGroupBox *current = presets->GetSelectedPresetGroupBox();
    ASSERT_NE(current, nullptr);
    const int tiles = presets->m_vecPresetGroupBoxes.size();
    // Any dialog that the copy opens is accepted without being shown.
    HDRDialogSeams::s_Exec = [](QDialog *) { return static_cast<int>(QDialog::Accepted); };
    current->m_pCopyButton->click();
    HDRDialogSeams::s_Exec = nullptr;
    ASSERT_EQ(presets->m_vecPresetGroupBoxes.size(), tiles + 1);
    CPostProcessing saved;
    // The newest tile's settings file is read into a fresh chain, so the check covers what was
    // written to disk, not the live object.
    saved.SetSettingsPath(presets->m_vecPresetGroupBoxes.last()->m_pPostProcessing->m_strSettingsPath);
    ASSERT_TRUE(saved.FromSettings());
    const float *stored = LastGeometry(saved);
    ASSERT_NE(stored, nullptr);
    // In the stored values, 0.25 and 0.5 are looked for one slot further on than in the live
    // chain, at 2 and 7, with float tolerance. Slot 8 must be zero.
    EXPECT_EQ(stored[0], 1.0f);
    EXPECT_FLOAT_EQ(stored[2], 0.25f);
    EXPECT_FLOAT_EQ(stored[7], 0.5f);
    EXPECT_EQ(stored[8], 0.0f);

    // The stencil painter on the result on screen, with a few stencils.
    int w = 0;
    int h = 0;
    // GetActualPPBuffer fills w and h alongside the pointer it returns.
    const unsigned short *result = W().GetActualPPBuffer(&w, &h);
    ASSERT_NE(result, nullptr);
    CStencilPainter *stencils = W().m_pStencilPainter;
    bool corrected = false;
    HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
        if (dialog != stencils)
            return dialog->exec();
        corrected = true;
        dialog->show();
        QApplication::processEvents();
        // Three spots in the 0..1 range. The radius shrinks per index: 0.05, 0.04, 0.03.
        const double spots[3][2] = {{0.25, 0.3}, {0.6, 0.45}, {0.8, 0.7}};
        for (unsigned i = 0; i < 3; ++i) {
            SStencilData d;
            d.m_DstPos = QPointF(spots[i][0], spots[i][1]);
            d.m_fRadius = 0.05f - 0.01f * i;
            stencils->SetStencilData(i, d);
            // Each stencil is pushed to the view right after it is set, so the screenshot and the
            // count reflect all three.
            stencils->View()->Stencils().UpdateStencilData(i, true);
        }
        stencils->ShowSourcesButton()->click();
        Enter(stencils);
        EXPECT_EQ(stencils->GetNumStencils(), 3u);
        Screenshot(stencils, "stencil_painter.png");
        stencils->FinishButton()->click();
        return dialog->result();
    };
    // Show goes through the seam above, so this call returns only after the Finish button has been
    // clicked.
    stencils->Show(result, static_cast<unsigned>(w), static_cast<unsigned>(h));
    HDRDialogSeams::s_Exec = nullptr;
    EXPECT_TRUE(corrected);
    EXPECT_EQ(stencils->GetNumStencils(), 3u);
    // Mode 0 lets newProject go ahead without asking to save.
    MP_UI_SetAskForSaveProjectMode(0);
    ASSERT_TRUE(W().newProject());
    EXPECT_EQ(stencils->GetNumStencils(), 0u) << "a new project clears the stencils";
}

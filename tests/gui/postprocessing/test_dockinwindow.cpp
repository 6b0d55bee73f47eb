// The post-processing dock inside the main window: with a loaded picture and
// a chain, and the new-project step that shows every operator type again.
#include "tests/gui/main/mainwindowtest.h"
#include "tests/gui/view/viewtestsupport.h"

#include "gui/base/hdrcollapsible.h"
#include "gui/base/hdrslider.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseries.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class DockInWindow : public MainWindowTest
{
protected:
    HDRPostProcessingDockWidget &D() { return *W().m_pPostProcessingDockWidget; }
    void addByKernel(const QString &kernel)
    {
        for (int i = 0; i < D().CatalogueCount(); ++i)
            if (D().CatalogueOperator(i).m_strKernel == kernel) {
                D().addNewOperator(D().CatalogueItem(i));
                return;
            }
        ADD_FAILURE() << kernel.toStdString();
    }
    CPostProcessing m_Chain;
};

// A 160 x 120 series whose picture runs from dark blue to bright orange, so
// the operators have something to show.
CExposureSeries *GradientSeries()
{
    CExposure *picture = viewtest::MasterPicture(160, 120, 0, 0, 0, QStringLiteral("harbour.tif"));
    const auto paint = [](uint16_t *buffer, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t *p = buffer + 3 * (static_cast<size_t>(y) * w + x);
                p[0] = static_cast<uint16_t>(65535 * x / (w - 1));
                p[1] = static_cast<uint16_t>(40000 * y / (h - 1));
                p[2] = static_cast<uint16_t>(65535 - 50000 * x / (w - 1));
            }
    };
    paint(picture->m_pusBuffer, 160, 120);
    paint(picture->m_pusPreviewBuffer, 80, 60);
    auto *series = new CExposureSeries();
    series->AddExposure(picture);
    series->m_pMaster = picture;
    EXPECT_TRUE(series->CreateBuffer());
    paint(series->m_pusBuffer, 160, 120);
    paint(series->m_pusPreviewBuffer, 80, 60);
    return series;
}

} // namespace

TEST_F(DockInWindow, ShownWithAPictureAndAChain)
{
    W().resize(1200, 950);
    W().show();
    COptions::getInstance()->m_bPreviewMode = true;
    W().restoreDefaultWindowState();
    W().m_pExposureSeries = GradientSeries();
    W().postLoad(false, true, false);
    W().updateDockWidgets(HDRMainWindow::DW_PP_EXPERT);
    W().updatePostProcessing(&m_Chain, nullptr, false);
    W().m_pImagePreview->FitToScreen();
    addByKernel("MP_calcPixelTMfattal");
    addByKernel("MP_calcPixelVignette");
    addByKernel("MP_calcPixelBasicTools");
    D().ChainList()->item(1)->setCheckState(Qt::Unchecked);
    D().selectOperator(2);
    QCoreApplication::processEvents();

    EXPECT_TRUE(D().isVisible());
    EXPECT_EQ(D().ChainList()->count(), 3);
    EXPECT_EQ(m_Chain.m_vecOperators.size(), 3);
    EXPECT_FALSE(m_Chain.m_vecOperators[1].m_bActive);
    EXPECT_TRUE(D().PageStack()->isVisible());
    EXPECT_TRUE(D().FilterList()->isVisible());
    EXPECT_FALSE(D().TonemappingSection()->isVisible());
    EXPECT_FALSE(D().FilterButton(0)->isVisible());
    W().grab().save(QStringLiteral("postprocessing_dock_with_picture.png"));
    // The whole content, also what lies below the dock's scroll area.
    D().ContentWidget()->grab().save(QStringLiteral("postprocessing_dock.png"));
    // The sections follow each other without overlapping: the chain list
    // sits in its group box above the page.
    const QWidget *box = D().ChainList()->parentWidget();
    EXPECT_TRUE(box->geometry().contains(D().ChainList()->geometry().translated(box->pos())));
    EXPECT_LT(box->geometry().bottom(), D().PageStack()->geometry().top());
    EXPECT_LT(D().PostProcessSection()->geometry().bottom(), box->geometry().top());
    // The page's rows lie one below the other: layer row, then the sliders.
    const auto &set = D().ParameterSet(D().PageStack()->currentIndex());
    const auto &sliders = set.m_aSliders;
    ASSERT_EQ(sliders.size(), 3);
    EXPECT_GT(sliders[0]->geometry().top(), set.m_aCombos[0]->geometry().bottom());
    for (int i = 0; i + 1 < sliders.size(); ++i)
        EXPECT_GT(sliders[i + 1]->geometry().top(), sliders[i]->geometry().bottom()) << i;
}

// Starting a new project shows every operator type again; the panorama
// filter stays as it was.
TEST_F(DockInWindow, NewProjectResetsTheTypeFilters)
{
    W().m_pExposureSeries = GradientSeries();
    W().saveProjectAct->setEnabled(false);
    D().FilterButton(5)->click();
    D().FilterButton(HDRPostProcessingDockWidget::FILTER_PANORAMA)->click();
    ASSERT_FALSE(D().FilterButton(5)->isChecked());
    ASSERT_TRUE(W().newProject());
    EXPECT_TRUE(D().FilterButton(5)->isChecked());
    EXPECT_TRUE(D().FilterButton(HDRPostProcessingDockWidget::FILTER_PANORAMA)->isChecked());
}

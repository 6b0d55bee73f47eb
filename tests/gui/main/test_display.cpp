// What the window shows without a picture, the buffers other windows read
// and the delay of progress windows.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseries.h"

#include <QIcon>

namespace {

using Accessor = unsigned short *(HDRMainWindow::*)(int *, int *);
const Accessor ACCESSORS[] = {&HDRMainWindow::GetActualHDRBuffer, &HDRMainWindow::GetActualMasterBuffer,
                              &HDRMainWindow::GetActualPPBuffer, &HDRMainWindow::GetActualResultBuffer};

// A series whose merged result has the given sizes and no buffers yet.
CExposureSeries *SeriesOfSize(int width, int height, int previewWidth, int previewHeight)
{
    auto *series = new CExposureSeries();
    series->m_iWidth = width;
    series->m_iHeight = height;
    series->m_iPreviewWidth = previewWidth;
    series->m_iPreviewHeight = previewHeight;
    return series;
}

} // namespace

TEST_F(MainWindowTest, WithoutASeriesNothingIsShownOrHandedOut)
{
    W().show();
    for (Accessor accessor : ACCESSORS) {
        int width = -7;
        int height = -7;
        EXPECT_EQ((W().*accessor)(&width, &height), nullptr);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
    EXPECT_EQ(W().getProgressThreadDelay(), 0);

    // A display with nothing to show clears the preview and disables the image actions.
    W().m_pImagePreview->SetPixmap(QPixmap(4, 4));
    for (QAction *action : {W().saveResultImageAct, W().postProcessingAct, W().showExifAct, W().showHistogramAct})
        action->setEnabled(true);
    W().showHistogramAct->setIcon(QIcon());
    W().updateExposureDisplay(true, true, false);
    EXPECT_TRUE(W().m_pImagePreview->Pixmap().isNull());
    for (QAction *action : {W().saveResultImageAct, W().printResultImageAct, W().sendResultImageToQuendraAct,
                            W().sendResultImageToAct, W().postProcessingAct, W().showExifAct, W().showHistogramAct,
                            W().showHistogramMenuAct, W().showFullscreenAct})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_EQ(W().showHistogramAct->icon().name(), QStringLiteral("histogramm"));

    // The display slots ignore a null picture and only select the HDR view.
    W().displayExposureColour(nullptr);
    EXPECT_TRUE(W().IsHDRView());
    EXPECT_EQ(W().m_pSelectedExposure, nullptr);
    W().updateDockWidgets(HDRMainWindow::DW_PP_PRESETS);
    W().displayExposureWeightmap(nullptr);
    EXPECT_TRUE(W().IsHDRView());
    EXPECT_EQ(W().m_pSelectedExposure, nullptr);
    W().UpdateCompareWindow();
}

TEST_F(MainWindowTest, ProgressWindowsWaitOnlyForPicturesWithinThePreviewBudget)
{
    MP_UI_SetPreviewSize(2.0f);
    struct
    {
        int width, height;
        bool previewMode;
        int delay;
    } const cases[] = {
        {6000, 4000, false, 0},   // 24 megapixels at full size
        {6000, 4000, true, 500},  // the preview picture, 1731 x 1155
        {2000, 1000, false, 500}, // exactly the budget
        {2001, 1000, false, 0},   // just above it
    };
    for (const auto &c : cases) {
        COptions::getInstance()->m_bPreviewMode = c.previewMode;
        delete W().m_pExposureSeries;
        W().m_pExposureSeries = SeriesOfSize(c.width, c.height, 1731, 1155);
        EXPECT_EQ(W().getProgressThreadDelay(), c.delay) << c.width << " x " << c.height << " " << c.previewMode;
    }
}

TEST_F(MainWindowTest, TheMergedResultIsHandedOutAtTheWorkingSize)
{
    W().show();
    COptions::getInstance()->m_bPreviewMode = true;
    W().m_pExposureSeries = SeriesOfSize(40, 30, 20, 15);
    int width = -1;
    int height = -1;
    // No buffers yet: no picture.
    EXPECT_EQ(W().GetActualHDRBuffer(&width, &height), nullptr);
    EXPECT_EQ(width, 0);

    ASSERT_TRUE(W().m_pExposureSeries->CreateBuffer());
    EXPECT_EQ(W().GetActualHDRBuffer(&width, &height), W().m_pExposureSeries->m_pusPreviewBuffer);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 15);
    COptions::getInstance()->m_bPreviewMode = false;
    EXPECT_EQ(W().GetActualHDRBuffer(&width, &height), W().m_pExposureSeries->m_pusBuffer);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);

    // The result on screen is the merged result only in the HDR view.
    EXPECT_EQ(W().GetActualResultBuffer(&width, &height), nullptr);
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    EXPECT_EQ(W().GetActualResultBuffer(&width, &height), W().m_pExposureSeries->m_pusBuffer);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
}

// The central preview inside the main window: its place, its tool bar and
// the change marking of the refresh button.

#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrexposuregroupbox.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrpreviewlabel.h"
#include "tests/gui/main/mainwindowtest.h"
#include "tests/gui/view/viewtestsupport.h"

#include "model/documenthooks.h"
#include "model/exposureseries.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

class PreviewInWindow : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_pThumbnail = new HDRExposureLabel(W().m_pTimelineDock);
        m_pThumbnail->SetChecked(true);
        W().m_pTimelineDock->m_lThumbnails.append(m_pThumbnail);
    }
    HDRExposureLabel *m_pThumbnail = nullptr;
};

} // namespace

TEST_F(PreviewInWindow, CentralWidgetWithItsControlsOnTheImageToolBar)
{
    EXPECT_EQ(g_pHDRImagePreview, W().m_pImagePreview);
    EXPECT_EQ(W().centralWidget(), W().m_pImagePreview);
    EXPECT_EQ(g_pPreviewImage, W().m_pImagePreview->PreviewLabel());
    EXPECT_EQ(W().m_pImagePreview->RefreshButton()->parentWidget(), W().toolBarImage);
    // Two spacers, three mode buttons, border pixels, 1:1, slider, fit, extra
    // functions, placeholder, four geometry buttons and three separators.
    EXPECT_EQ(W().toolBarImage->actions().size(), 18);
}

// A new project sets the counter to 0: the third deferred change unselects
// the timeline.
TEST_F(PreviewInWindow, ThirdChangeAfterANewProjectUnselectsTheTimeline)
{
    W().m_iChangeCounter = 0;
    W().saveProjectAct->setEnabled(false);
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_TRUE(m_pThumbnail->m_bChecked);
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_FALSE(m_pThumbnail->m_bChecked);
    EXPECT_EQ(W().m_iChangeCounter, 3);
}

// An undo point sets the counter to 2: the first change unselects.
TEST_F(PreviewInWindow, FirstChangeAfterAnUndoPointUnselectsTheTimeline)
{
    W().m_iChangeCounter = 2;
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_FALSE(m_pThumbnail->m_bChecked);
    // Disabling marks nothing.
    W().m_pImagePreview->SetRefreshButtonEnabled(false);
    EXPECT_EQ(W().m_iChangeCounter, 3);
}

namespace {

// A series with one 160 x 120 picture (preview 80 x 60), as loading leaves it.
CExposureSeries *LoadedSeries()
{
    CExposure *picture = viewtest::MasterPicture(160, 120, 50000, 20000, 1000, QStringLiteral("harbour.tif"));
    std::fill_n(picture->m_pusPreviewWeightMap, 80 * 60, uint16_t(40000));
    auto *series = new CExposureSeries();
    series->AddExposure(picture);
    series->m_pMaster = picture;
    EXPECT_TRUE(series->CreateBuffer());
    viewtest::Fill(series->m_pusBuffer, 160 * 120, 50000, 20000, 1000);
    viewtest::Fill(series->m_pusPreviewBuffer, 80 * 60, 50000, 20000, 1000);
    return series;
}

} // namespace

TEST_F(PreviewInWindow, ALoadedPictureIsShownFittedWithItsStatusRowAndPanel)
{
    W().resize(1000, 700);
    W().show();
    COptions::getInstance()->m_bPreviewMode = true;
    W().m_pExposureSeries = LoadedSeries();
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    W().toolBarImage->show();
    W().m_pImagePreview->show();
    W().updateExposureDisplay(false, true, false);
    W().m_pImagePreview->FitToScreen();
    QCoreApplication::processEvents();

    HDRImagePreview &preview = *W().m_pImagePreview;
    EXPECT_EQ(preview.Pixmap().size(), QSize(80, 60));
    EXPECT_TRUE(preview.FitButton()->isChecked());
    const QSize area = preview.ScrollArea()->size();
    const int fitted = area.width() * 60 >= area.height() * 80 ? area.height() * 99 / 60 : area.width() * 99 / 80;
    EXPECT_NEAR(preview.Zoom(), std::clamp(fitted, 5, 1000), 1);

    QTest::mouseMove(preview.PreviewLabel(), QPoint(2, 2));
    EXPECT_EQ(preview.StatusLabel(HDRImagePreview::STATUS_PICTURE)->text().left(27),
              QStringLiteral("harbour.tif - 160x120 Pixel"));
    EXPECT_EQ(preview.StatusLabel(HDRImagePreview::STATUS_RED)->text(), QStringLiteral("195"));

    HDRExposureGroupBox *box = W().m_pExposureSeriesDock->GroupBox();
    EXPECT_TRUE(box->isVisibleTo(W().m_pExposureSeriesDock));
    EXPECT_EQ(box->title(), QStringLiteral("harbour.tif"));
    EXPECT_FALSE(box->PictureLabel()->pixmap().isNull());
    EXPECT_EQ(W().m_pExposureSeriesDock->Title(), QStringLiteral("Belichtungsreihe mit 1 Bild(ern)"));
    W().grab().save(QStringLiteral("preview_with_picture.png"));

    // The weight-map thumbnail shows the weights in the preview.
    QTest::mouseClick(box->WeightLabel(), Qt::LeftButton);
    EXPECT_EQ(W().m_pSelectedExposure, W().m_pExposureSeries->m_pMaster);
    EXPECT_FALSE(W().m_bColor);
}

// The geometry buttons turn the series' pictures, then ask for a recalculation.
TEST_F(PreviewInWindow, GeometryButtonsTurnTheSeries)
{
    COptions::getInstance()->m_bPreviewMode = false;
    W().m_pExposureSeries = LoadedSeries();
    CExposure *picture = W().m_pExposureSeries->m_pMaster;
    picture->m_pusBuffer[0] = 7;
    QSignalSpy geometry(W().m_pImagePreview, &HDRImagePreview::geometryClicked);
    W().m_pImagePreview->ExtraFunctionsButton()->click();
    W().m_pImagePreview->MirrorButton()->click();
    EXPECT_EQ(geometry.count(), 1);
    EXPECT_EQ(picture->m_pusBuffer[159 * 3], 7);
    W().m_pImagePreview->RotateRightButton()->click();
    EXPECT_EQ(picture->m_iWidth, 120);
    EXPECT_EQ(picture->m_iHeight, 160);
    W().m_pImagePreview->RotateLeftButton()->click();
    W().m_pImagePreview->FlipButton()->click();
    EXPECT_EQ(picture->m_pusBuffer[(119 * 160 + 159) * 3], 7);
    EXPECT_EQ(geometry.count(), 4);
}

// What the model asks of the preview through the window's document hooks.
TEST_F(PreviewInWindow, DocumentHooksReachThePreview)
{
    IDocumentHooks &hooks = IDocumentHooks::Current();
    ASSERT_EQ(&hooks, static_cast<IDocumentHooks *>(&W()));
    EXPECT_EQ(hooks.GetPreviewScrollAreaSize(), W().m_pImagePreview->ScrollArea()->size());

    // A cancelled run: the button on, and the next disabling ignored once.
    W().m_pImagePreview->SetRefreshButtonEnabled(false);
    hooks.EnablePreviewRefresh();
    EXPECT_TRUE(W().m_pImagePreview->GetRefreshButtonEnabled());
    W().m_pImagePreview->SetRefreshButtonEnabled(false);
    EXPECT_TRUE(W().m_pImagePreview->GetRefreshButtonEnabled());
    W().m_pImagePreview->SetRefreshButtonEnabled(false);
    EXPECT_FALSE(W().m_pImagePreview->GetRefreshButtonEnabled());

    hooks.SetAllUndoPointsUnselected();
    EXPECT_FALSE(m_pThumbnail->m_bChecked);
}

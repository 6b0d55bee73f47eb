// What the window shows without a picture, the buffers other windows read
// and the delay of progress windows.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseries.h"

#include <QIcon>
#include <QThread>

#include <atomic>
#include <memory>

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

namespace {

void Fill(uint16_t *buffer, int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        buffer[i * 3] = r;
        buffer[i * 3 + 1] = g;
        buffer[i * 3 + 2] = b;
    }
}

// One red picture with grey weights in a series whose merged result is blue.
CExposureSeries *SeriesWithOnePicture(CExposure *&picture)
{
    picture = new CExposure();
    picture->m_iWidth = 8;
    picture->m_iHeight = 6;
    picture->m_iPreviewWidth = 4;
    picture->m_iPreviewHeight = 3;
    EXPECT_TRUE(picture->CreateBuffer());
    Fill(picture->m_pusBuffer, 8, 6, 60000, 0, 0);
    Fill(picture->m_pusPreviewBuffer, 4, 3, 60000, 0, 0);
    std::fill_n(picture->m_pusPreviewWeightMap, 12, uint16_t(30000));
    std::fill_n(picture->m_pusWeightMap, 48, uint16_t(30000));
    auto *series = new CExposureSeries();
    series->AddExposure(picture);
    series->m_pMaster = picture;
    EXPECT_TRUE(series->CreateBuffer());
    Fill(series->m_pusBuffer, 8, 6, 0, 0, 60000);
    Fill(series->m_pusPreviewBuffer, 4, 3, 0, 0, 60000);
    return series;
}

QRgb Shown(HDRMainWindow &w)
{
    return w.m_pImagePreview->Pixmap().toImage().pixel(1, 1);
}

} // namespace

TEST_F(MainWindowTest, ThePreviewShowsTheMergedResultOrTheSelectedPicture)
{
    W().show();
    COptions::getInstance()->m_bPreviewMode = true;
    CExposure *picture = nullptr;
    W().m_pExposureSeries = SeriesWithOnePicture(picture);
    const QRgb merged = W().m_pExposureSeries->CreatePixmap(-1, -1).toImage().pixel(1, 1);
    const QRgb colour = picture->CreatePixmap(-1, -1).toImage().pixel(1, 1);
    const QRgb weights = picture->CreatePixmapFromWeightmap(-1, -1).toImage().pixel(1, 1);
    ASSERT_NE(merged, colour);
    ASSERT_NE(colour, weights);

    W().updateExposureDisplay(true, true, false);
    EXPECT_EQ(Shown(W()), merged);
    EXPECT_TRUE(W().saveResultImageAct->isEnabled());
    EXPECT_TRUE(W().showHistogramMenuAct->isEnabled());

    // The same weight-map label twice: the weight map, then the merged result.
    W().displayExposureWeightmap(picture);
    EXPECT_EQ(Shown(W()), weights);
    EXPECT_EQ(W().m_pSelectedExposure, picture);
    EXPECT_FALSE(W().m_bColor);
    EXPECT_TRUE(W().IsHDRView());
    W().displayExposureWeightmap(picture);
    EXPECT_EQ(Shown(W()), merged);
    EXPECT_EQ(W().m_pSelectedExposure, nullptr);

    // The weight map, then the colour picture of the same picture.
    W().displayExposureWeightmap(picture);
    W().displayExposureColour(picture);
    EXPECT_EQ(Shown(W()), colour);
    EXPECT_TRUE(W().m_bColor);

    // A recalculation shows the same kind of picture again; without the
    // selection the merged result, and the selection is forgotten.
    W().m_pImagePreview->Clear();
    W().updateExposureDisplay(true, true, false);
    EXPECT_EQ(Shown(W()), colour);
    W().updateExposureDisplay(false, true, false);
    EXPECT_EQ(Shown(W()), merged);
    EXPECT_EQ(W().m_pSelectedExposure, nullptr);

    // The master is handed out at the series' working size.
    int width = 0;
    int height = 0;
    EXPECT_EQ(W().GetActualMasterBuffer(&width, &height), picture->m_pusPreviewBuffer);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);

    // A series without pictures shows nothing.
    W().m_pExposureSeries->Remove(picture, true, true);
    W().updateExposureDisplay(true, true, false);
    EXPECT_TRUE(W().m_pImagePreview->Pixmap().isNull());
    EXPECT_FALSE(W().saveResultImageAct->isEnabled());
    EXPECT_EQ(W().GetActualMasterBuffer(&width, &height), nullptr);
}

TEST_F(MainWindowTest, TheModelReachesTheDocumentThroughItsHooks)
{
    EXPECT_EQ(&IDocumentHooks::Current(), static_cast<IDocumentHooks *>(&W()));
    EXPECT_EQ(IDocumentHooks::Current().GetSaveMode(), 8);
    W().SaveMode = 3;
    EXPECT_EQ(IDocumentHooks::Current().GetSaveMode(), 3);
    EXPECT_FALSE(IDocumentHooks::Current().IsGammaViewChecked());

    // A render in a worker gets its pixmap from the GUI thread.
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    QPixmap fromWorker;
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        fromWorker = IDocumentHooks::Current().CreatePixmap(image);
        done = true;
    }));
    worker->start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker->wait();
    EXPECT_EQ(fromWorker.toImage().pixel(2, 2), qRgb(10, 200, 30));

    m_pWindow.reset();
    EXPECT_EQ(IDocumentHooks::Current().GetSaveMode(), CDefaultDocumentHooks::START_SAVE_MODE);
}

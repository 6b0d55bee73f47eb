// Geometry of the whole series as jobs, the preview rebuild and the preview
// size in scale mode.

#include "model/exposureseries.h"

#include "tests/model/test_model_support.h"
#include "tests/model/test_series_support.h"

#include <gtest/gtest.h>

using modeltest::ModelTest;
using seriestest::FakeDocumentHooks;
using seriestest::JobRecorder;

namespace {

// The fixture holds one 120 x 80 picture with a 60 x 40 preview. It is added to the series and
// made its master, so the series' sizes follow it.
class SeriesGeometry : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // release gives up the unique_ptr's ownership, and the raw pointer goes into the series.
        m_pPicture = modeltest::makeExposure(120, 80, 60, 40).release();
        // A marked corner pixel shows where the picture went.
        m_pPicture->m_pusBuffer[0] = 999;
        m_Series.AddExposure(m_pPicture);
        m_Series.UpdateMaster();
    }
    void TearDown() override
    {
        // The scale mode is a global engine setting. Some tests turn it on, so it is reset for the
        // tests that follow.
        MP_UI_SetPreviewScaleMode(0);
        ModelTest::TearDown();
    }

    CExposureSeries m_Series{false};
    CExposure *m_pPicture = nullptr;
};

} // namespace

// A quarter turn swaps width and height of the series, its preview and the picture, and records
// one rotate job. RotateRight returns 0 here.
TEST_F(SeriesGeometry, QuarterTurnsSwapTheSizes)
{
    JobRecorder jobs;
    EXPECT_EQ(m_Series.RotateRight(), 0);
    EXPECT_EQ(jobs.count(eAT_ROTATE_RIGHT), 1);
    EXPECT_EQ(m_Series.m_iWidth, 80);
    EXPECT_EQ(m_Series.m_iHeight, 120);
    EXPECT_EQ(m_Series.m_iPreviewWidth, 40);
    EXPECT_EQ(m_Series.m_iPreviewHeight, 60);
    EXPECT_EQ(m_pPicture->m_iWidth, 80);
    // Top left went to the top right.
    EXPECT_EQ(m_pPicture->m_pusBuffer[79 * 3], 999);
    // Left, left, right adds up to one left turn, which undoes the first right turn.
    m_Series.RotateLeft();
    m_Series.RotateLeft();
    m_Series.RotateRight();
    EXPECT_EQ(m_Series.m_iWidth, 120);
    EXPECT_EQ(m_Series.m_iPreviewHeight, 40);
    EXPECT_EQ(m_pPicture->m_pusBuffer[0], 999);
}

TEST_F(SeriesGeometry, FlipAndMirrorKeepTheSizes)
{
    JobRecorder jobs;
    m_Series.Mirror();
    // Mirroring moves (0,0) to (119,0).
    EXPECT_EQ(m_pPicture->m_pusBuffer[119 * 3], 999);
    m_Series.Flip();
    // Flipping then moves it to the bottom row, at index (79 × 120 + 119) × 3.
    EXPECT_EQ(m_pPicture->m_pusBuffer[(79 * 120 + 119) * 3], 999);
    EXPECT_EQ(jobs.count(eAT_MIRROR), 1);
    EXPECT_EQ(jobs.count(eAT_FLIP), 1);
    EXPECT_EQ(m_Series.m_iWidth, 120);
    EXPECT_EQ(m_Series.m_iHeight, 80);
}

TEST_F(SeriesGeometry, ResizeCropsEveryPictureAndTheResultBuffers)
{
    // The result buffers exist before the crop, so the test can see that they are still there
    // afterwards.
    ASSERT_TRUE(m_Series.CreateBuffer());
    // The rectangle runs from (10,20) to (110,70), which gives 100 x 50. Resize returns 0 here.
    EXPECT_EQ(m_Series.Resize(10, 20, 110, 70), 0);
    EXPECT_EQ(m_Series.m_iWidth, 100);
    EXPECT_EQ(m_Series.m_iHeight, 50);
    EXPECT_EQ(m_pPicture->m_iWidth, 100);
    EXPECT_EQ(m_pPicture->m_iHeight, 50);
    EXPECT_EQ(m_Series.m_iPreviewWidth, m_pPicture->m_iPreviewWidth);
    EXPECT_EQ(m_Series.m_iPreviewHeight, m_pPicture->m_iPreviewHeight);
    EXPECT_NE(m_Series.m_pusBuffer, nullptr);
    EXPECT_NE(m_Series.m_pusPreviewBuffer, nullptr);
}

TEST_F(SeriesGeometry, UnchangedPreviewSizeTouchesNoPicture)
{
    // The series' preview size as the engine computes it for 1 megapixel.
    m_Series.RecalcPreview();
    // Only the pointer is kept. An unchanged pointer after the call means no new preview was made.
    const uint16_t *preview = m_pPicture->m_pusPreviewBuffer;
    JobRecorder jobs;
    m_Series.RecalcPreviewSeries();
    EXPECT_EQ(m_pPicture->m_pusPreviewBuffer, preview);
    EXPECT_EQ(jobs.total(), 0u);
}

TEST_F(SeriesGeometry, ANewPreviewSizeRebuildsThePreviews)
{
    // 0.1 megapixels differs from the size the previews were made at, so one rebuild job runs.
    MP_UI_SetPreviewSize(0.1f);
    ASSERT_TRUE(m_Series.CreateBuffer());
    JobRecorder jobs;
    m_Series.RecalcPreviewSeries();
    EXPECT_EQ(jobs.count(eAT_PREVIEW), 1);
    EXPECT_EQ(m_Series.m_iPreviewWidth, m_pPicture->m_iPreviewWidth);
    EXPECT_NE(m_Series.m_pusPreviewBuffer, nullptr);
}

TEST_F(SeriesGeometry, PicturesWithoutTheirFullSizeAreLeftAlone)
{
    FakeDocumentHooks hooks;
    hooks.m_ScrollArea = QSize(800, 600);
    MP_UI_SetPreviewScaleMode(1);
    MP_UI_SetPreviewSize(0.1f);
    // Without its full-size buffer the picture has nothing to build a preview from.
    CModelMemory::Release(m_pPicture->m_pusBuffer);
    const int previewWidth = m_Series.m_iPreviewWidth;
    JobRecorder jobs;
    m_Series.RecalcPreviewSeries();
    EXPECT_EQ(m_Series.m_iPreviewWidth, previewWidth);
    // In scale mode the scroll area would set a size, but with no full-size picture the setting is
    // left untouched.
    EXPECT_EQ(MP_UI_GetPreviewSize(), 0.1f);
    EXPECT_EQ(jobs.total(), 0u);
}

TEST_F(SeriesGeometry, ScrollAreaPreviewSizes)
{
    QSize fitted;
    // A 4000 x 3000 picture fitted into a 1010 x 760 area comes out just under 1000 x 750, with
    // 749 rows. The megapixels returned are that fitted area.
    const float mp = CExposureSeries::ScrollAreaPreviewMegapixels(4000, 3000, QSize(1010, 760), 1, &fitted);
    EXPECT_LT(fitted.width(), 1000);
    EXPECT_LT(fitted.height(), 750);
    EXPECT_GE(fitted.height(), 749);
    EXPECT_NEAR(mp, fitted.width() * fitted.height() / 1e6f, 0.002f);
    // Scale mode 2 halves both sides; the size stays within 0.3..2.5.
    EXPECT_NEAR(CExposureSeries::ScrollAreaPreviewMegapixels(4000, 3000, QSize(2010, 1510), 2),
                0.75f, 0.01f);
    // A 160 x 160 area gives well under 0.3 megapixels and is raised to 0.3; the large one below
    // is cut down to 2.5.
    EXPECT_EQ(CExposureSeries::ScrollAreaPreviewMegapixels(4000, 3000, QSize(160, 160), 1), 0.3f);
    EXPECT_EQ(CExposureSeries::ScrollAreaPreviewMegapixels(8000, 6000, QSize(5000, 5000), 1), 2.5f);
}

TEST_F(SeriesGeometry, ScrollAreaSetsThePreviewSizeInScaleMode)
{
    FakeDocumentHooks hooks;
    hooks.m_ScrollArea = QSize(70, 50); // too small to count
    MP_UI_SetPreviewScaleMode(1);
    m_Series.RecalcPreviewSeries();
    // The area is ignored, and the size stays at 1.0.
    EXPECT_EQ(MP_UI_GetPreviewSize(), 1.0f);
    // 170 x 160 counts, but its fit is below 0.3 megapixels, so the lower bound applies.
    hooks.m_ScrollArea = QSize(170, 160);
    m_Series.RecalcPreviewSeries();
    EXPECT_EQ(MP_UI_GetPreviewSize(), 0.3f);
}

TEST_F(SeriesGeometry, APreviewResultThatCannotBeHadLeavesBothToTheNextMerge)
{
    ASSERT_TRUE(m_Series.CreateBuffer());
    MP_UI_SetPreviewSize(0.1f);
    float fw = 0, fh = 0;
    // This is the engine's preview size for 120 x 80 at 0.1 megapixels.
    MP_UI_calcPreviewResolution(&fw, &fh, nullptr, 120, 80, 0.1f);
    // Three channels of two bytes each make six bytes per pixel.
    const size_t previewBytes = static_cast<size_t>(fw) * static_cast<size_t>(fh) * 6;
    // The picture's new preview is the first block of that size, the
    // series' result the second.
    int seen = 0;
    // The seam fails only the second allocation of exactly that size.
    CModelMemory::SetFailureSeam([&](size_t bytes) { return bytes == previewBytes && ++seen == 2; });
    m_Series.RecalcPreview();
    // An empty seam lets every later allocation succeed.
    CModelMemory::SetFailureSeam({});
    // The picture got its new preview, but the series is left with neither result buffer.
    EXPECT_EQ(m_pPicture->m_iPreviewWidth, static_cast<int>(fw));
    EXPECT_EQ(m_Series.m_pusPreviewBuffer, nullptr);
    EXPECT_EQ(m_Series.m_pusBuffer, nullptr);
}

TEST_F(SeriesGeometry, APictureThatKeepsItsPreviewKeepsTheSeriesSize)
{
    MP_UI_SetPreviewSize(0.1f);
    const int previewWidth = m_Series.m_iPreviewWidth;
    // Every allocation fails, so the picture keeps its old preview and the series keeps its size.
    CModelMemory::SetFailureSeam([](size_t) { return true; });
    m_Series.RecalcPreview();
    CModelMemory::SetFailureSeam({});
    EXPECT_EQ(m_Series.m_iPreviewWidth, previewWidth);
    EXPECT_EQ(m_pPicture->m_iPreviewWidth, previewWidth);
}

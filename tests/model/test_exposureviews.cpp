// Views of a picture as pixmaps (offscreen): the buffer each box is drawn
// from, the border colour, the histogram's source, the weight views, the
// display gamma and the answers without a picture.

#include "model/exposure.h"

#include "tests/model/test_model_support.h"

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using modeltest::ModelTest;

namespace {

constexpr QRgb RED = 0xFFFF0000u;
constexpr QRgb GREEN = 0xFF00FF00u;

// Gamma view checked, the rest as at start.
class GammaViewHooks : public CDefaultDocumentHooks
{
public:
    bool IsGammaViewChecked() const override { return true; }
};

void fill(uint16_t *buffer, int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        buffer[i * 3] = r;
        buffer[i * 3 + 1] = g;
        buffer[i * 3 + 2] = b;
    }
}

// A picture whose full-size buffer is red and whose preview is green.
std::unique_ptr<CExposure> twoColourPicture(int w, int h, int pw, int ph)
{
    auto e = modeltest::makeExposure(w, h, pw, ph);
    fill(e->m_pusBuffer, w, h, 65535, 0, 0);
    fill(e->m_pusPreviewBuffer, pw, ph, 0, 65535, 0);
    return e;
}

class ExposureViews : public ModelTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetDisplayGammaHDRMode(0);
        ModelTest::TearDown();
    }
};

} // namespace

TEST_F(ExposureViews, NaturalSizeMeasuresTheBorderSmallBoxesUseThePreview)
{
    COptions::getInstance()->m_bPreviewMode = false;
    auto picture = twoColourPicture(800, 600, 400, 300);

    std::fill(std::begin(IExposure::sm_pbBackgroundColor), std::end(IExposure::sm_pbBackgroundColor), 7);
    const QPixmap small = picture->CreatePixmap(400, 300);
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.size(), QSize(400, 300));
    EXPECT_EQ(small.toImage().pixel(10, 10), GREEN);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 7); // left as it was

    const QPixmap natural = picture->CreatePixmap(0, 0);
    ASSERT_FALSE(natural.isNull());
    EXPECT_EQ(natural.size(), QSize(800, 600));
    EXPECT_EQ(natural.toImage().pixel(799, 599), RED);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 255);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[1], 0);

    // A box within the picture keeps its aspect: 700 x 500 becomes 666 x 500.
    EXPECT_EQ(picture->CreatePixmap(700, 500).size(), QSize(666, 500));
    // In preview mode even a large box shows the preview.
    COptions::getInstance()->m_bPreviewMode = true;
    EXPECT_EQ(picture->CreatePixmap(0, 0).toImage().pixel(0, 0), GREEN);
}

TEST_F(ExposureViews, HistogramCountsTheFullSizeOnlyForLargeBoxes)
{
    // Full size black, preview white: column 299 of a 300-bin histogram of
    // the preview is the white pixels' bar; of the full size it is background.
    COptions::getInstance()->m_bPreviewMode = false;
    IExposure picture;
    picture.m_iWidth = 4000;
    picture.m_iHeight = 3000;
    picture.m_iPreviewWidth = 400;
    picture.m_iPreviewHeight = 300;
    ASSERT_TRUE(picture.CreateBuffer());
    fill(picture.m_pusPreviewBuffer, 400, 300, 65535, 65535, 65535);

    testsupport::LogCapture log;
    const QPixmap full = picture.CreateHistogram(-1, -1, true, false, false, false, false);
    ASSERT_EQ(full.size(), QSize(4000, 3000));
    EXPECT_EQ(full.toImage().pixel(3999, 2998), 0xFF202020u);
    EXPECT_EQ(full.toImage().pixel(1, 2998), 0xFF000000u); // the black pixels' bar
    EXPECT_TRUE(log.contains("ms MP_UI_calcHistogram"));

    const QPixmap preview = picture.CreateHistogram(300, 200, true, false, false, false, false);
    ASSERT_EQ(preview.size(), QSize(300, 200));
    EXPECT_EQ(preview.toImage().pixel(299, 198), 0xFFFEFEFEu);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 46);
}

TEST_F(ExposureViews, WeightViewsShowTheMapsOfTheCurrentMode)
{
    auto picture = twoColourPicture(80, 60, 40, 30);
    std::fill_n(picture->m_pusPreviewWeightMap, 40 * 30, uint16_t(40000));
    std::fill_n(picture->m_psPreviewManualWeightMap, 40 * 30, int16_t(1000));
    const QPixmap weights = picture->CreatePixmapFromWeightmap(0, 0);
    ASSERT_EQ(weights.size(), QSize(40, 30));
    EXPECT_EQ(weights.toImage().pixel(5, 5), qRgb(164, 164, 164)); // (40000 + 2 x 1000) >> 8
    // Weighted view at blend 1: the first exposure's weights in red.
    const QPixmap weighted = picture->CreatePixmapWeighted(40, 30, 1.0f, picture.get(), nullptr, nullptr);
    ASSERT_EQ(weighted.size(), QSize(40, 30));
    EXPECT_EQ(weighted.toImage().pixel(3, 3), qRgb(42000 >> 8, 0, 0));
    // Maps of another size than the drawn buffer count as missing.
    COptions::getInstance()->m_bPreviewMode = false;
    const QPixmap mismatched = IExposure::CreatePixmapWeighted(picture->m_pusPreviewBuffer, 40, 30, 40, 30, 1.0f,
                                                               picture.get(), nullptr, nullptr);
    EXPECT_EQ(mismatched.toImage().pixel(3, 3), qRgb(0, 0, 0));
}

TEST_F(ExposureViews, GammaViewNeedsTheCheckAndTheEngineFlag)
{
    auto picture = twoColourPicture(4, 4, 4, 4);
    fill(picture->m_pusPreviewBuffer, 4, 4, 32768, 32768, 32768);
    MP_UI_SetHDRGammaValue(2.0f);
    GammaViewHooks hooks;
    IDocumentHooks::SetCurrent(&hooks);
    EXPECT_EQ(picture->CreatePixmap(4, 4).toImage().pixel(0, 0), qRgb(128, 128, 128)); // engine flag off
    MP_UI_SetDisplayGammaHDRMode(1);
    EXPECT_EQ(picture->CreatePixmap(4, 4).toImage().pixel(0, 0), qRgb(64, 64, 64));
    IDocumentHooks::SetCurrent(nullptr);
    EXPECT_EQ(picture->CreatePixmap(4, 4).toImage().pixel(0, 0), qRgb(128, 128, 128)); // box unchecked
}

TEST_F(ExposureViews, NoPictureGivesNullPixmaps)
{
    CExposure empty;
    EXPECT_TRUE(empty.CreatePixmap(100, 100).isNull());
    EXPECT_TRUE(empty.CreatePixmap(0, 0).isNull());
    EXPECT_TRUE(empty.CreateHistogram(100, 100, true, true, true, true, false).isNull());
    EXPECT_TRUE(empty.CreateHistogram(-1, -1, true, true, true, true, false).isNull());
    EXPECT_TRUE(empty.CreatePixmapFromWeightmap(50, 50).isNull());
    EXPECT_TRUE(empty.CreatePixmapWeighted(50, 50, 0.5f, nullptr, nullptr, nullptr).isNull());
    EXPECT_TRUE(IExposure::CreatePixmap(nullptr, 10, 10, 10, 10).isNull());
    EXPECT_TRUE(IExposure::CreateHistogram(nullptr, 10, 10, 10, 10, true, true, true, true, false).isNull());

    // Out of the GUI thread the default hooks give no pixmap either.
    auto picture = twoColourPicture(8, 8, 8, 8);
    bool bNull = false;
    std::unique_ptr<QThread> worker(QThread::create([&] { bNull = picture->CreatePixmap(8, 8).isNull(); }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(bNull);
}

// Picture record and buffers: size fitting, file names, buffer creation and
// clearing, the shared render buffer and the out-of-memory report.

#include "model/exposure.h"

#include "tests/model/test_model_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace modeltest;

namespace {

class Exposure : public ModelTest
{
protected:
    // A view drawn by an earlier test without a living picture leaves the
    // shared render buffer behind; every test starts without one.
    void SetUp() override
    {
        ModelTest::SetUp();
        IExposure::ReleaseRenderBuffer();
    }
    template <typename T> static void setSizes(T &e, int w, int h, int pw, int ph)
    {
        e.m_iWidth = w;
        e.m_iHeight = h;
        e.m_iPreviewWidth = pw;
        e.m_iPreviewHeight = ph;
    }
    template <typename T> static bool allZero(const T *map, int count)
    {
        return std::all_of(map, map + count, [](T v) { return v == 0; });
    }
};

const QString kOutOfMemory = QStringLiteral("Es steht nicht genügend Arbeitsspeicher zur Verfügung.");

} // namespace

TEST_F(Exposure, ScaledSizeFitsTheBoxToThePicture)
{
    struct Case
    {
        int w, h;
        bool result;
        int outW, outH;
    };
    const Case cases[] = {
        {0, 0, false, 4000, 3000},   {0, 200, true, 4000, 3000},  {800, 800, true, 800, 600},
        {800, 300, true, 400, 300},  {5000, 100, true, 4000, 3000}, {-3, -1, false, 4000, 3000},
        {800, 0, true, 4000, 3000},  {4000, 3000, true, 4000, 3000},
    };
    for (const Case &c : cases) {
        int w = c.w, h = c.h;
        EXPECT_EQ(IExposure::GetScaledSize(w, h, 4000, 3000), c.result) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
    }

    // The object's own size follows the preview mode.
    CExposure e;
    setSizes(e, 4000, 3000, 1154, 866);
    int w = 0, h = 0;
    EXPECT_FALSE(e.GetScaledSize(w, h));
    EXPECT_EQ(w, 1154);
    COptions::getInstance()->m_bPreviewMode = false;
    w = h = 0;
    e.GetScaledSize(w, h);
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 3000);
}

TEST_F(Exposure, FileNameOfEitherSeparator)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\pics\\a.jpg", "a.jpg"}, {"/Users/x/b.tif", "b.tif"}, {"plain.png", "plain.png"},
        {"/x/y\\z.png", "z.png"},     {"/x\\y/zz.png", "zz.png"},  {"", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(CExposure::ExtractFileName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;

    CExposure e;
    e.SetFilePath(QStringLiteral("/home/ü/Bild 1.jpg"));
    EXPECT_EQ(e.m_strFilePath, QStringLiteral("/home/ü/Bild 1.jpg"));
    EXPECT_EQ(e.m_strFileName, QStringLiteral("Bild 1.jpg"));
}

TEST_F(Exposure, ConstructionDefaultsAndInstanceCount)
{
    const unsigned before = IExposure::m_uiInstances;
    {
        CExposure e;
        CExposureBatch b;
        EXPECT_EQ(IExposure::m_uiInstances, before + 2);
        EXPECT_EQ(e.m_iWidth, -1);
        EXPECT_EQ(e.m_iPreviewHeight, -1);
        EXPECT_EQ(e.m_pusBuffer, nullptr);
        EXPECT_EQ(e.m_fGlobalWeight, 0.5f);
        EXPECT_EQ(e.m_iDateTime, -1);
        EXPECT_EQ(e.m_iISOSpeedRatings, -1);
        EXPECT_EQ(e.m_fExposureValue, 0.5f);
        EXPECT_TRUE(e.m_bActive);
        EXPECT_FALSE(e.m_bSynthetic);
        EXPECT_FALSE(e.m_bManualWeightsCleared);
    }
    EXPECT_EQ(IExposure::m_uiInstances, before);
}

// The manual maps hold what de-ghosting and brushes painted: a picture clears
// them once in its life, the batch variant every time.
TEST_F(Exposure, SecondClearKeepsManualWeightsOfAPictureNotOfABatchPicture)
{
    CExposure e;
    setSizes(e, 37, 23, 9, 5);
    ASSERT_TRUE(e.CreateBuffer());
    ASSERT_TRUE(e.m_pusWeightMap && e.m_psManualWeightMap && e.m_pusPreviewWeightMap && e.m_psPreviewManualWeightMap);
    EXPECT_TRUE(allZero(e.m_psManualWeightMap, 37 * 23));
    e.m_psManualWeightMap[5] = -1200;
    e.m_psPreviewManualWeightMap[44] = 32767;
    e.m_pusWeightMap[7] = 9;
    e.m_pusBuffer[0] = 1;
    e.ClearBuffer();
    EXPECT_EQ(e.m_psManualWeightMap[5], -1200);
    EXPECT_EQ(e.m_psPreviewManualWeightMap[44], 32767);
    EXPECT_EQ(e.m_pusWeightMap[7], 0);
    EXPECT_EQ(e.m_pusBuffer[0], 0);
    // A re-conversion allocates the buffers anew and keeps the manual maps.
    ASSERT_TRUE(e.CreateBuffer());
    EXPECT_EQ(e.m_psManualWeightMap[5], -1200);
    EXPECT_TRUE(allZero(e.m_pusWeightMap, 37 * 23));
    EXPECT_EQ(e.m_pusBuffer[0], 0);
    // Maps a picture holds before its first clear are cleared with it.
    CExposure held;
    setSizes(held, 37, 23, 9, 5);
    held.m_psManualWeightMap = CModelMemory::AllocatePixels<int16_t>(37, 23, 1);
    held.m_psPreviewManualWeightMap = CModelMemory::AllocatePixels<int16_t>(9, 5, 1);
    std::fill_n(held.m_psManualWeightMap, 37 * 23, int16_t(-3));
    std::fill_n(held.m_psPreviewManualWeightMap, 9 * 5, int16_t(4));
    ASSERT_TRUE(held.CreateBuffer());
    EXPECT_TRUE(allZero(held.m_psManualWeightMap, 37 * 23));
    EXPECT_TRUE(allZero(held.m_psPreviewManualWeightMap, 9 * 5));
    EXPECT_TRUE(held.m_bManualWeightsCleared);

    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview mode" : "full size");
        COptions::getInstance()->m_bPreviewMode = preview;
        CExposureBatch b;
        setSizes(b, 37, 23, 9, 5);
        ASSERT_TRUE(b.CreateBuffer());
        int16_t *manual = preview ? b.m_psPreviewManualWeightMap : b.m_psManualWeightMap;
        ASSERT_NE(manual, nullptr);
        // Only the maps of the current mode exist.
        EXPECT_EQ(preview ? b.m_psManualWeightMap : b.m_psPreviewManualWeightMap, nullptr);
        EXPECT_NE(b.m_pusBuffer, nullptr);
        EXPECT_NE(b.m_pusPreviewBuffer, nullptr);
        manual[3] = 77;
        b.ClearBuffer();
        EXPECT_EQ(manual[3], 0);
        // A new conversion clears the map it keeps.
        manual[4] = 78;
        ASSERT_TRUE(b.CreateBuffer());
        EXPECT_EQ(preview ? b.m_psPreviewManualWeightMap : b.m_psManualWeightMap, manual);
        EXPECT_EQ(manual[4], 0);
    }
}

TEST_F(Exposure, RenderBufferLivesWithThePicturesAndGrowsOnDemand)
{
    ASSERT_EQ(IExposure::m_uiInstances, 0u);
    ASSERT_EQ(IExposure::sm_pbRGBA, nullptr);
    {
        CExposure small;
        setSizes(small, 20, 10, 5, 3);
        ASSERT_TRUE(small.CreateBuffer());
        ASSERT_NE(IExposure::sm_pbRGBA, nullptr);
        EXPECT_EQ(IExposure::sm_uiRGBAPixels, 200u);
        // A larger render gets room; the buffer never shrinks.
        uint8_t *grown = IExposure::GetRenderBuffer(1000);
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(IExposure::sm_uiRGBAPixels, 1000u);
        std::fill_n(grown, 4000, uint8_t(7));
        EXPECT_EQ(IExposure::GetRenderBuffer(300), grown);
        // A failed growth keeps the old buffer.
        CModelMemory::SetFailureSeam([](size_t) { return true; });
        EXPECT_EQ(IExposure::GetRenderBuffer(5000), nullptr);
        EXPECT_EQ(IExposure::sm_pbRGBA, grown);
        CModelMemory::SetFailureSeam({});
    }
    EXPECT_EQ(IExposure::sm_pbRGBA, nullptr);
    CExposure next;
    setSizes(next, 30, 30, 6, 6);
    ASSERT_TRUE(next.CreateBuffer());
    EXPECT_EQ(IExposure::sm_uiRGBAPixels, 900u);
}

// Pictures up to the largest size the rescaling allows (715.8 megapixels)
// have byte counts beyond 32 bits.
TEST_F(Exposure, ByteCountsDoNotOverflow)
{
    EXPECT_EQ(CModelMemory::PixelBytes(40000, 17895, 6), size_t(4294800000));
    EXPECT_EQ(CModelMemory::PixelBytes(26754, 26754, 6), size_t(4294659096));
    EXPECT_EQ(CModelMemory::PixelBytes(0, 100, 6), 0u);
    EXPECT_EQ(CModelMemory::PixelBytes(-5, 100, 6), 0u);
    EXPECT_EQ(CModelMemory::Allocate(0), nullptr);
}

// Each allocation of a picture's buffers may fail: one error message, false,
// and whatever was allocated is freed with the object (LeakSanitizer).
TEST_F(Exposure, EveryFailedAllocationIsReportedOnce)
{
    for (int failing = 1; failing <= 7; ++failing) {
        SCOPED_TRACE(failing);
        m_Reporter.clear();
        int count = 0;
        CModelMemory::SetFailureSeam([&](size_t) { return ++count == failing; });
        bool result = true;
        {
            CExposure e;
            setSizes(e, 37, 23, 9, 5);
            result = e.CreateBuffer();
        }
        CModelMemory::SetFailureSeam({});
        // Seven allocations in all; the last one is the shared render buffer.
        EXPECT_FALSE(result);
        const auto texts = m_Reporter.texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "0/2 " + kOutOfMemory.toStdString());
    }
    for (bool preview : {true, false}) {
        COptions::getInstance()->m_bPreviewMode = preview;
        for (int failing = 1; failing <= 3; ++failing) {
            m_Reporter.clear();
            int count = 0;
            CModelMemory::SetFailureSeam([&](size_t) { return ++count == failing; });
            CExposureBatch b;
            setSizes(b, 37, 23, 9, 5);
            EXPECT_FALSE(b.CreateBuffer());
            CModelMemory::SetFailureSeam({});
            EXPECT_EQ(m_Reporter.texts().size(), 1u);
        }
    }
}

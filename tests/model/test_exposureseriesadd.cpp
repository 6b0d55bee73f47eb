// Loading pictures into the series: Add, AddSeries from the file to the
// merged result, and synthetic exposures.

#include "model/exposureseries.h"
#include "platform/memory.h"

#include "tests/model/test_model_support.h"
#include "tests/model/test_series_support.h"
#include "tests/support/allocationwatch.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using modeltest::Bitmap;
using modeltest::ModelTest;
using seriestest::FakeDocumentHooks;
using seriestest::JobRecorder;

namespace {

const char *const kFull = "Die maximale Anzahl ladbarer Bilddateien ist erreicht.";
const char *const kNotAll = "Es konnten nicht alle Bilder geladen werden.";
const char *const kNoMemory = "Es steht nicht genug Arbeitsspeicher zur Verfügung.";

class SeriesAdd : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        IDocumentHooks::SetCurrent(&m_Hooks);
    }
    QString Jpeg(const char *name, int w, int h)
    {
        Bitmap bitmap = modeltest::makeBitmap24(w, h, [](int x, int y) {
            return std::tuple<int, int, int>(90 + (x / 40) * 8, 100 + (y / 40) * 6, 110);
        });
        return modeltest::saveBitmap(m_Dir, name, bitmap.get(), FIF_JPEG, JPEG_QUALITYSUPERB);
    }
    bool Reported(const std::string &text) const
    {
        const auto texts = m_Reporter.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool ReportedSome(const char *part) const
    {
        const auto texts = m_Reporter.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [part](const std::string &t) { return t.find(part) != std::string::npos; });
    }
    static QVector<SExposure> Entries(const QStringList &paths)
    {
        QVector<SExposure> entries;
        for (const QString &path : paths)
            entries.append(SExposure{path, nullptr, -1.0f});
        return entries;
    }

    QTemporaryDir m_Dir;
    FakeDocumentHooks m_Hooks;
    CExposureSeries m_Series{false};
};

} // namespace

TEST_F(SeriesAdd, OneJpegBecomesTheMergedResult)
{
    auto entries = Entries({Jpeg("one.jpg", 640, 520)});
    m_Series.AddSeries(entries);
    ASSERT_EQ(m_Series.GetCount(), 1);
    CExposure *e = m_Series.m_vecExposures[0];
    EXPECT_EQ(m_Series.m_pMaster, e);
    EXPECT_EQ(m_Series.m_iWidth, 640);
    EXPECT_EQ(m_Series.m_iHeight, 520);
    EXPECT_TRUE(Reported(std::string("2/1 ") + kFull));
    EXPECT_FALSE(ReportedSome(kNotAll));
    EXPECT_EQ(m_Hooks.m_Statistics[QStringLiteral("m_iLargestImageLoaded")], 640 * 520);
    EXPECT_EQ(m_Hooks.m_iChangeCounter, 1); // one merge
    EXPECT_EQ(m_Series.m_pDummyBuffer, nullptr);
    ASSERT_NE(m_Series.m_pusPreviewBuffer, nullptr);
    EXPECT_EQ(testsupport::compareBuffers(m_Series.m_pusPreviewBuffer, e->m_pusPreviewBuffer,
                                          static_cast<size_t>(m_Series.m_iPreviewWidth) * m_Series.m_iPreviewHeight * 3,
                                          16),
              ""); // the fusion's fixed-point shares darken by up to about 1/4096
}

TEST_F(SeriesAdd, ASecondFileIsUnloadedWithAnError)
{
    auto entries = Entries({Jpeg("a.jpg", 520, 510), Jpeg("b.jpg", 520, 510)});
    m_Series.AddSeries(entries);
    EXPECT_EQ(m_Series.GetCount(), 1);
    EXPECT_TRUE(Reported(std::string("2/1 ") + kFull));
    EXPECT_TRUE(Reported(std::string("2/2 ") + kNotAll));
    EXPECT_EQ(entries[1].m_pBitmap, nullptr);
}

TEST_F(SeriesAdd, EmptyListsLoadAndMergeNothing)
{
    for (const QStringList &paths : {QStringList(), QStringList{QString(), QString()}}) {
        m_Reporter.clear();
        auto entries = Entries(paths);
        m_Series.AddSeries(entries);
        EXPECT_EQ(m_Series.GetCount(), 0);
        EXPECT_EQ(m_Hooks.m_iChangeCounter, 0);
        int opened = 0;
        for (const auto &event : m_Reporter.events())
            opened += event.kind == "open" && (event.category == 1 || event.category == 2) ? 1 : 0;
        EXPECT_GE(opened, 2);
    }
}

TEST_F(SeriesAdd, LoadingIntoAFullSeriesReplacesItsPicture)
{
    auto first = Entries({Jpeg("first.jpg", 520, 510)});
    m_Series.AddSeries(first);
    ASSERT_EQ(m_Series.GetCount(), 1);
    auto second = Entries({Jpeg("second.jpg", 560, 530)});
    m_Series.AddSeries(second);
    ASSERT_EQ(m_Series.GetCount(), 1);
    EXPECT_EQ(m_Series.GetFileName(0), QStringLiteral("second.jpg"));
    EXPECT_EQ(m_Series.m_iWidth, 560);
    EXPECT_EQ(m_Series.m_pMaster, m_Series.m_vecExposures[0]);
}

TEST_F(SeriesAdd, NoMemoryForTheReserveLoadsNothing)
{
    const QString path = Jpeg("c.jpg", 520, 510);
    CModelMemory::SetFailureSeam([](size_t bytes) { return bytes == CExposureSeries::DUMMY_BUFFER_BYTES; });
    auto entries = Entries({path});
    m_Series.AddSeries(entries);
    CModelMemory::SetFailureSeam({});
    EXPECT_EQ(m_Series.GetCount(), 0);
    EXPECT_TRUE(Reported(std::string("2/2 ") + kNoMemory));
    EXPECT_EQ(m_Series.m_iDummyBufferUses, 0);
}

TEST_F(SeriesAdd, APictureBelowFiveHundredPixelsIsRefusedByAdd)
{
    Bitmap small = modeltest::makePatternBitmap(499, 800);
    SExposure entry{QStringLiteral("/pictures/small.tif"), FreeImage_Clone(small.get()), -1.0f};
    EXPECT_FALSE(m_Series.Add(entry));
    EXPECT_EQ(m_Series.GetCount(), 0);
    EXPECT_TRUE(Reported("1/2 small.tif: Die geladene Bilddatei hat eine zu geringe Auflösung."));
    // Add does not take a bitmap it refuses.
    FreeImage_Unload(entry.m_pBitmap);
}

// Files that declare a strip (a few hundred bytes): refused as too small at
// their own size, never enlarged in the program's process, and freed.
TEST_F(SeriesAdd, StripsAreRefusedUnscaledAndFreed)
{
    for (const QSize size : {QSize(100000, 1), QSize(1, 60000)}) {
        m_Reporter.clear();
        Bitmap strip(FreeImage_Allocate(size.width(), size.height(), 8));
        const QString path = modeltest::saveBitmap(m_Dir, "strip.png", strip.get(), FIF_PNG);
        strip.reset();
        ASSERT_LT(QFileInfo(path).size(), 4096);
        auto entries = Entries({path});
        const testsupport::CAllocationWatch watch;
        m_Series.AddSeries(entries);
        EXPECT_EQ(m_Series.GetCount(), 0);
        EXPECT_TRUE(Reported("1/2 strip.png: Die geladene Bilddatei hat eine zu geringe Auflösung."));
        EXPECT_EQ(m_Hooks.m_iChangeCounter, 0);
        // Full-size blocks the pool keeps for the next picture are no leak.
        PL_ReleaseKeptBlocks();
        if (testsupport::CAllocationWatch::Available()) {
            // Beside the memory reserve, no more than a few copies of the strip.
            EXPECT_LT(watch.Peak(), CExposureSeries::DUMMY_BUFFER_BYTES + (uint64_t(8) << 20));
            EXPECT_LT(watch.Held(), 64 * 1024) << "the refused bitmap is freed";
        }
    }
}

// A tiny TIFF that declares a picture far narrower than any camera or
// panorama: refused as too small before any enlargement, holding no more
// than the reserve and two copies of its own pixels.
TEST_F(SeriesAdd, NarrowPicturesAreRefusedBeforeTheyAreEnlarged)
{
    for (const QSize size : {QSize(64, 65536), QSize(65535, 48)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        m_Reporter.clear();
        Bitmap narrow(FreeImage_Allocate(size.width(), size.height(), 24));
        const QString path = modeltest::saveBitmap(m_Dir, "narrow.tif", narrow.get(), FIF_TIFF, TIFF_DEFLATE);
        narrow.reset();
        ASSERT_LT(QFileInfo(path).size(), 64 * 1024);
        auto entries = Entries({path});
        const testsupport::CAllocationWatch watch;
        m_Series.AddSeries(entries);
        EXPECT_EQ(m_Series.GetCount(), 0);
        EXPECT_TRUE(Reported("1/2 narrow.tif: Die geladene Bilddatei hat eine zu geringe Auflösung."));
        PL_ReleaseKeptBlocks();
        if (testsupport::CAllocationWatch::Available()) {
            const uint64_t ownPixels = uint64_t(size.width()) * size.height() * 3;
            EXPECT_LT(watch.Peak(), CExposureSeries::DUMMY_BUFFER_BYTES + 2 * ownPixels + (uint64_t(1) << 20));
            EXPECT_LT(watch.Held(), 64 * 1024) << "the refused bitmap is freed";
        }
    }
}

// Narrow panoramas a camera gives still load, enlarged when a side is short.
TEST_F(SeriesAdd, OrdinaryPanoramasStillLoad)
{
    const struct
    {
        QSize file;
        QSize series;
    } cases[] = {
        {QSize(12000, 1500), QSize(12000, 1500)},
        {QSize(240, 4000), QSize(500, 8337)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.file.width()) + "x" + std::to_string(c.file.height()));
        Bitmap panorama = modeltest::makePatternBitmap(c.file.width(), c.file.height());
        const QString path = modeltest::saveBitmap(m_Dir, "panorama.tif", panorama.get(), FIF_TIFF, TIFF_DEFLATE);
        auto entries = Entries({path});
        m_Series.AddSeries(entries);
        ASSERT_EQ(m_Series.GetCount(), 1);
        EXPECT_EQ(QSize(m_Series.m_iWidth, m_Series.m_iHeight), c.series);
    }
}

// The side ratio is judged on the picture as loaded, before the enlargement
// to the smallest side stretches it a little (5 x 500 becomes 500 x 50025),
// and only where a side is below 500: a picture kept at its size, or with a
// side of 500 that the rounding stretches the same way, loads whatever its
// sides.
TEST_F(SeriesAdd, TheSideRatioIsJudgedAtTheLoadedSidesBeforeAnEnlargement)
{
    const struct
    {
        QSize file;
        QSize series; // empty when refused
    } cases[] = {
        {QSize(10, 999), QSize(500, 49974)},     // 99.9:1, enlarged
        {QSize(5, 500), QSize(500, 50025)},      // 100:1, enlarged
        {QSize(1001, 10), QSize()},              // 100.1:1, would be enlarged
        {QSize(500, 50050), QSize(500, 50075)},  // 100.1:1, a side of 500 stretched by the rounding
        {QSize(50049, 501), QSize(50049, 501)},  // 99.9:1, kept
        {QSize(501, 50100), QSize(501, 50100)},  // 100:1, kept
        {QSize(501, 50151), QSize(501, 50151)},  // 100.1:1, kept
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.file.width()) + "x" + std::to_string(c.file.height()));
        m_Reporter.clear();
        Bitmap picture(FreeImage_Allocate(c.file.width(), c.file.height(), 24));
        const QString path = modeltest::saveBitmap(m_Dir, "ratio.tif", picture.get(), FIF_TIFF, TIFF_DEFLATE);
        picture.reset();
        auto entries = Entries({path});
        m_Series.AddSeries(entries);
        if (c.series.isEmpty()) {
            EXPECT_EQ(m_Series.GetCount(), 0);
            EXPECT_TRUE(Reported("1/2 ratio.tif: Die geladene Bilddatei hat eine zu geringe Auflösung."));
            continue;
        }
        ASSERT_EQ(m_Series.GetCount(), 1);
        EXPECT_EQ(QSize(m_Series.m_iWidth, m_Series.m_iHeight), c.series);
        EXPECT_FALSE(ReportedSome("zu geringe"));
    }
}

// A picture far narrower than the ratio that the rescaling keeps or shrinks
// costs no more memory than it already holds: it loads as the loading
// parameters ask.
TEST_F(SeriesAdd, NarrowPicturesThatAreNotEnlargedLoad)
{
    const struct
    {
        QSize file;
        double percent;
        QSize series;
    } cases[] = {
        {QSize(501, 60000), 100.0, QSize(501, 60000)}, // kept
        {QSize(61200, 510), 25.0, QSize(60030, 500)},  // halved, then raised to the smallest side
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.file.width()) + "x" + std::to_string(c.file.height()));
        m_Reporter.clear();
        m_Settings.m_dPercent = c.percent;
        Bitmap picture(FreeImage_Allocate(c.file.width(), c.file.height(), 24));
        const QString path = modeltest::saveBitmap(m_Dir, "narrow.tif", picture.get(), FIF_TIFF, TIFF_DEFLATE);
        picture.reset();
        auto entries = Entries({path});
        m_Series.AddSeries(entries);
        ASSERT_EQ(m_Series.GetCount(), 1);
        EXPECT_EQ(QSize(m_Series.m_iWidth, m_Series.m_iHeight), c.series);
    }
}

TEST_F(SeriesAdd, AddSeriesFirstEnlargesASmallPicture)
{
    Bitmap small = modeltest::makePatternBitmap(499, 800);
    const QString path = modeltest::saveBitmap(m_Dir, "small.png", small.get(), FIF_PNG);
    auto entries = Entries({path});
    m_Series.AddSeries(entries);
    ASSERT_EQ(m_Series.GetCount(), 1);
    EXPECT_EQ(m_Series.m_iWidth, 500);
    EXPECT_EQ(m_Series.m_iHeight, 802);
}

TEST_F(SeriesAdd, UnconvertibleSamplesLeaveTheSeriesEmptyWithAReport)
{
    for (FREE_IMAGE_TYPE type : {FIT_UINT32, FIT_DOUBLE}) {
        m_Reporter.clear();
        Bitmap bitmap(FreeImage_AllocateT(type, 520, 510));
        const QString path = modeltest::saveBitmap(m_Dir, type == FIT_UINT32 ? "int.tif" : "double.tif",
                                                   bitmap.get(), FIF_TIFF);
        auto entries = Entries({path});
        m_Series.AddSeries(entries);
        EXPECT_EQ(m_Series.GetCount(), 0) << type;
        // The failed preparation leaves the picture's sizes with the series.
        EXPECT_EQ(m_Series.m_iWidth, 520) << type;
        EXPECT_EQ(m_Hooks.m_iChangeCounter, 0) << type;
        EXPECT_TRUE(Reported(std::string("2/2 ") + kNoMemory)) << type;
    }
}

TEST_F(SeriesAdd, SyntheticRequestsOnAFullSeries)
{
    CExposure *e = modeltest::makeExposure(520, 510, 52, 51).release();
    m_Series.AddExposure(e);
    m_Series.UpdateMaster();
    EXPECT_TRUE(m_Series.AddSynthetic(e, -1.0f, true, true));
    EXPECT_FALSE(e->m_bSynthetic);
    EXPECT_TRUE(m_Series.AddSynthetic(nullptr, 0.3f, true, true));
    EXPECT_EQ(m_Series.GetCount(), 1);
    EXPECT_EQ(m_Hooks.m_iChangeCounter, 0);
}

// Every way a loaded picture is given back returns the decoder's answer: the
// process keeps no mapping of it, whichever way the picture went.
TEST_F(SeriesAdd, EveryWayAPictureIsUnloadedGivesTheDecodersMappingBack)
{
    const auto addFiles = [this](const QStringList &paths) {
        CExposureSeries series(false);
        auto entries = Entries(paths);
        series.AddSeries(entries);
        return series.GetCount();
    };
    const auto tiff = [this](const char *name, FREE_IMAGE_TYPE type) {
        Bitmap bitmap(FreeImage_AllocateT(type, 520, 510));
        return modeltest::saveBitmap(m_Dir, name, bitmap.get(), FIF_TIFF);
    };
    const auto reload = [this](int width) {
        const QString path = Jpeg("reload.jpg", 520, 510);
        CExposureSeries series(false);
        auto entries = Entries({path});
        series.AddSeries(entries);
        if (series.GetCount() != 1)
            return -1;
        if (width != 520)
            Jpeg("reload.jpg", width, 510);
        return series.m_vecExposures[0]->Reload() ? 1 : 0;
    };
    const struct
    {
        const char *way;
        std::function<int()> act;
        int expected; // pictures in the series, or the reload's outcome
    } cases[] = {
        {"converted into the series", [&] { return addFiles({Jpeg("one.jpg", 520, 510)}); }, 1},
        {"enlarged, then converted",
         [&] {
             Bitmap small = modeltest::makePatternBitmap(499, 800);
             return addFiles({modeltest::saveBitmap(m_Dir, "small.png", small.get(), FIF_PNG)});
         },
         1},
        {"refused as too small",
         [&] {
             Bitmap strip(FreeImage_Allocate(100000, 1, 8));
             return addFiles({modeltest::saveBitmap(m_Dir, "strip.png", strip.get(), FIF_PNG)});
         },
         0},
        {"left over in a full series", [&] { return addFiles({Jpeg("a.jpg", 520, 510), Jpeg("b.jpg", 520, 510)}); },
         1},
        {"not convertible", [&] { return addFiles({tiff("int.tif", FIT_UINT32)}); }, 0},
        {"reloaded", [&] { return reload(520); }, 1},
        {"reloaded at another size", [&] { return reload(530); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        const int before = modeltest::decoderAnswerMappings();
        EXPECT_EQ(c.act(), c.expected);
        EXPECT_EQ(CPictureFile::BitmapsInPlace(), 0);
        EXPECT_EQ(modeltest::decoderAnswerMappings(), before);
    }
}

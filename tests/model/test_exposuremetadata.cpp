// Picture metadata: the Exif tables, the value tags, capture time and GPS.

#include "model/exposure.h"

#include "tests/model/test_model_support.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>

using namespace modeltest;
using testsupport::LogCapture;

namespace {

// The Exif tag id of ExposureTime, which FreeImage formats as "n/d sec".
constexpr WORD kExposureTimeId = 0x829a;

class Metadata : public ModelTest
{
protected:
    // Builds a standalone FreeImage tag from the given fields and attaches it to the bitmap under
    // key in the given metadata model. The id defaults to 0, and the description is set only when
    // one is passed.
    static void setTag(FIBITMAP *bitmap, FREE_IMAGE_MDMODEL model, const char *key, FREE_IMAGE_MDTYPE type,
                       const void *value, unsigned count, unsigned length, const char *description = nullptr,
                       WORD id = 0)
    {
        FITAG *tag = FreeImage_CreateTag();
        FreeImage_SetTagKey(tag, key);
        FreeImage_SetTagID(tag, id);
        FreeImage_SetTagType(tag, type);
        FreeImage_SetTagCount(tag, count);
        FreeImage_SetTagLength(tag, length);
        FreeImage_SetTagValue(tag, value);
        if (description)
            FreeImage_SetTagDescription(tag, description);
        FreeImage_SetMetadata(model, bitmap, key, tag);
        FreeImage_DeleteTag(tag);
    }
    static void setText(FIBITMAP *bitmap, FREE_IMAGE_MDMODEL model, const char *key, const char *text,
                        const char *description = nullptr)
    {
        // The length counts the terminating null, so "2 sec" gives 6. The same number serves as
        // both the element count and the byte length of an ASCII tag.
        const unsigned length = unsigned(std::strlen(text)) + 1;
        setTag(bitmap, model, key, FIDT_ASCII, text, length, length, description);
    }
    // QString::count is case-sensitive by default, so only upper-case <TR> openings count as rows.
    // An escaped or lower-case tr inside a value adds nothing.
    static int rowCount(const QString &table) { return table.count(QStringLiteral("<TR>")); }
};

} // namespace

TEST_F(Metadata, ExifFixtureGivesEscapedTablesAndValues)
{
    CExposure e;
    e.SetFilePath(fixture("exif.jpg"));
    LogCapture log;
    // GetExif loads the file on its first call and returns the titles and the HTML tables, both
    // keyed by FreeImage metadata model. The timed log line shows that the load really took place.
    const auto [titles, tables] = e.GetExif();
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_TRUE(log.contains(" ms LoadExif()"));

    EXPECT_EQ(titles.value(FIMD_EXIF_MAIN), QStringLiteral("Exif - main info"));
    EXPECT_EQ(titles.value(FIMD_EXIF_EXIF), QStringLiteral("Exif - advanced info"));
    EXPECT_EQ(titles.value(FIMD_EXIF_GPS), QStringLiteral("Exif GPS"));
    // The comments, raw Exif and IPTC models get no title entry for this fixture.
    EXPECT_FALSE(titles.contains(FIMD_COMMENTS));
    EXPECT_FALSE(titles.contains(FIMD_EXIF_RAW));
    EXPECT_FALSE(titles.contains(FIMD_IPTC));

    // Metadata is shown as text: markup in a tag stays literal, one row per tag.
    const QString main = tables.value(FIMD_EXIF_MAIN);
    EXPECT_TRUE(main.startsWith(QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">")));
    EXPECT_TRUE(main.endsWith(QStringLiteral("</table>")));
    // Each row has three cells: the key, the value with <, > and & escaped, and the description.
    EXPECT_TRUE(main.contains(QStringLiteral(
        "<TR><TD width=\"125\">ImageDescription</TD><TD width=\"200\">&lt;b&gt;a&lt;/b&gt;&lt;tr&gt;&amp;</TD>"
        "<TD width=\"200\">Image title</TD></TR>")));
    EXPECT_EQ(rowCount(main), 5);
    // The value's <tr> arrives escaped, so no lower-case row tag reaches the output, and the five
    // rows counted above are genuine rows.
    EXPECT_EQ(main.count(QStringLiteral("<tr>"), Qt::CaseSensitive), 0);

    // Exposure time 1/8 s is shown as the usual 1/10 s and kept as 0.125 s.
    EXPECT_TRUE(tables.value(FIMD_EXIF_EXIF).contains(QStringLiteral(">1/10 sec<")));
    // The stored time is the exact quotient 1/8, not the rounded value shown in the table.
    EXPECT_EQ(e.m_fExposureTime, 0.125f);
    EXPECT_EQ(e.m_iISOSpeedRatings, 200);
    EXPECT_EQ(e.m_strCameraModel, QStringLiteral("VT-1"));
    // The latitude keeps FreeImage's degrees:minutes:seconds text. The getters turn it into
    // decimal degrees after the reference letter: 48 + 51/60 + 29.99/3600 = 48.85833, printed with
    // six significant digits as 48.8583.
    EXPECT_EQ(e.m_strGPSLatitude, QStringLiteral("48:51:29.99"));
    EXPECT_EQ(e.GetGPSNSvalue(), QStringLiteral("N48.8583"));
    EXPECT_EQ(e.GetGPSWEvalue(), QStringLiteral("E8.85833"));

    // Read once: the next call does not go back to the file.
    QTemporaryDir dir;
    const QString moved = dir.filePath(QStringLiteral("gone.jpg"));
    QFile::copy(fixture("exif.jpg"), moved);
    CExposure f;
    f.SetFilePath(moved);
    f.GetExif();
    // With the file gone, a second load could only produce empty tables. Getting the same table
    // back with no LoadExif log line therefore shows that the first result was kept.
    QFile::remove(moved);
    LogCapture again;
    EXPECT_EQ(f.GetExif().second.value(FIMD_EXIF_MAIN), main);
    EXPECT_FALSE(again.contains("LoadExif()"));

    // The capture time comes from the bitmap.
    Bitmap bitmap(FreeImage_Load(FIF_JPEG, QFile::encodeName(fixture("exif.jpg")).constData(), 0));
    // SetDateTime reads the DateTime tag of the bitmap passed in, not the file path set on e.
    e.SetDateTime(bitmap.get());
    EXPECT_EQ(e.m_iDateTime, 961072245);
}

// The loaded bitmap's metadata is kept for the first read where it equals
// the file's header (TIFF, PNG): that read goes to no file.
TEST_F(Metadata, KeptMetadataOfTheLoadedPictureIsReadWithoutTheFile)
{
    CExposure fromFile;
    fromFile.SetFilePath(fixture("exif.jpg"));
    const auto expected = fromFile.GetExif();
    ASSERT_FALSE(expected.first.isEmpty());
    const Bitmap loaded(FreeImage_Load(FIF_JPEG, QFile::encodeName(fixture("exif.jpg")).constData(), 0));
    QTemporaryDir dir;
    // Each format is offered the loaded bitmap as kept metadata. Only TIFF and PNG use it; for
    // JPEG and RAW the read falls back to the path, which names no file, so the tables come out
    // empty and the exposure time stays 0.
    for (FREE_IMAGE_FORMAT format : {FIF_TIFF, FIF_PNG, FIF_JPEG, FIF_RAW}) {
        SCOPED_TRACE(format);
        const bool kept = format == FIF_TIFF || format == FIF_PNG;
        CExposure e;
        e.SetFilePath(dir.filePath(QStringLiteral("gone.tif")));
        e.KeepMetadata(loaded.get(), format);
        EXPECT_EQ(e.GetExif(), kept ? expected : decltype(expected){});
        EXPECT_EQ(e.m_fExposureTime, kept ? 0.125f : 0.0f);
        // The kept bitmap pointer is null after GetExif in all four cases.
        EXPECT_EQ(e.m_pMetadata, nullptr);
    }
}

TEST_F(Metadata, PictureWithoutMetadataHasEmptyTables)
{
    QTemporaryDir dir;
    const Bitmap plain = makePatternBitmap(8, 8);
    CExposure e;
    // A PNG written from a bare pattern bitmap has no tags. GetExif still marks the load as done,
    // but it yields no titles and no tables, and both GPS strings stay empty.
    e.SetFilePath(saveBitmap(dir, "plain.png", plain.get(), FIF_PNG));
    const auto [titles, tables] = e.GetExif();
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_TRUE(tables.isEmpty());
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_TRUE(e.GetGPSNSvalue().isEmpty());
    EXPECT_TRUE(e.GetGPSWEvalue().isEmpty());

    // A file that is not a picture counts as read too.
    CExposure missing;
    // This path was never written. The failed load still sets m_bExifLoaded, so a failed read is
    // not retried either.
    missing.SetFilePath(dir.filePath(QStringLiteral("none.jpg")));
    EXPECT_TRUE(missing.GetExif().first.isEmpty());
    EXPECT_TRUE(missing.m_bExifLoaded);
}

TEST_F(Metadata, ExposureTimesSnapToTheUsualShutterValues)
{
    struct Case
    {
        uint32_t numerator, denominator;
        const char *shown;
        float seconds;
    };
    // Each case pairs a rational with the expected table text and the stored seconds. 1/8 snaps to
    // 1/10, 1/1900 to 1/2000 and 1/340 to 1/350, and 5/2 shows as "2 sec" but stores 2.5. The
    // stored value is the unrounded quotient in every case.
    const Case cases[] = {
        {1, 250, "1/250 sec", 0.004f}, {1, 8, "1/10 sec", 0.125f},  {1, 1900, "1/2000 sec", 1.0f / 1900.0f},
        {5, 2, "2 sec", 2.5f},         {1, 60, "1/60 sec", 1.0f / 60.0f}, {1, 30, "1/30 sec", 1.0f / 30.0f},
        {1, 340, "1/350 sec", 1.0f / 340.0f},
    };
    for (const Case &c : cases) {
        Bitmap bitmap(FreeImage_Allocate(2, 2, 24));
        const uint32_t value[2] = {c.numerator, c.denominator};
        // A FIDT_RATIONAL tag with count 1 takes 8 bytes: the 32-bit numerator and denominator.
        // The ExposureTime id makes FreeImage format the value as a time.
        setTag(bitmap.get(), FIMD_EXIF_EXIF, "ExposureTime", FIDT_RATIONAL, value, 1, 8, "Exposure time",
               kExposureTimeId);
        CExposure e;
        // ParseMetadata handles one model under the given title, filling m_mapExifTables and
        // m_fExposureTime straight from the bitmap without any file.
        e.ParseMetadata(bitmap.get(), "Exif - advanced info", FIMD_EXIF_EXIF);
        EXPECT_TRUE(e.m_mapExifTables.value(FIMD_EXIF_EXIF).contains(QStringLiteral(">%1<").arg(c.shown)))
            << c.numerator << "/" << c.denominator << ": " << e.m_mapExifTables.value(FIMD_EXIF_EXIF).toStdString();
        EXPECT_FLOAT_EQ(e.m_fExposureTime, c.seconds);
    }

    // A whole number of seconds without a fraction stays, and counts.
    Bitmap bitmap(FreeImage_Allocate(2, 2, 24));
    // Given as text, the value "2 sec" is parsed for its number, so 2.0 is stored and the shown
    // text is left as it is.
    setText(bitmap.get(), FIMD_EXIF_EXIF, "ExposureTime", "2 sec", "Exposure time");
    CExposure e;
    e.ParseMetadata(bitmap.get(), "Exif - advanced info", FIMD_EXIF_EXIF);
    EXPECT_TRUE(e.m_mapExifTables.value(FIMD_EXIF_EXIF).contains(QStringLiteral(">2 sec<")));
    EXPECT_EQ(e.m_fExposureTime, 2.0f);

    // A row without a description shows the value as FreeImage gave it.
    Bitmap plain(FreeImage_Allocate(2, 2, 24));
    const uint32_t eighth[2] = {1, 8};
    // With no description on the tag, the third cell becomes &nbsp;. The value column shows
    // FreeImage's own "1/8 sec" with no snapping, while the stored seconds are still 0.125.
    setTag(plain.get(), FIMD_EXIF_EXIF, "ExposureTime", FIDT_RATIONAL, eighth, 1, 8, nullptr, kExposureTimeId);
    setText(plain.get(), FIMD_COMMENTS, "Comment", "<i>x & y");
    CExposure f;
    // ParseExif walks the bitmap's models, so the comment model gets its own "Comments" table next
    // to the Exif one, with its value escaped.
    f.ParseExif(plain.get());
    EXPECT_TRUE(f.m_mapExifTables.value(FIMD_EXIF_EXIF).contains(
        QStringLiteral("<TD width=\"200\">1/8 sec</TD><TD width=\"200\">&nbsp;</TD>")));
    EXPECT_EQ(f.m_fExposureTime, 0.125f);
    EXPECT_EQ(f.m_mapExifTitles.value(FIMD_COMMENTS), QStringLiteral("Comments"));
    EXPECT_TRUE(f.m_mapExifTables.value(FIMD_COMMENTS).contains(QStringLiteral(">&lt;i&gt;x &amp; y<")));
}

TEST_F(Metadata, CaptureTimeInSecondsSince1980)
{
    // Any text that falls before 1980, has a month outside 1..12, lies beyond the largest signed
    // 32-bit count (2147483647) or is not a date at all yields -1.
    const std::pair<const char *, int> cases[] = {
        {"2010:06:15 12:30:45", 961072245},
        {"1980:01:01 00:00:00", 0},
        {"2012:03:01 00:00:00", 1015027200}, // 29 February counted
        {"2012:02:29 00:00:00", 1014940800},
        {"1979:12:31 23:59:59", -1},
        {"2055:01:01 00:00:00", -1},
        {"2010:13:01 00:00:00", -1}, // no month 13
        {"2010:00:01 00:00:00", -1},
        {"2048:01:19 03:14:07", 2147483647},
        {"2048:01:19 03:14:08", -1}, // beyond a 32-bit count
        {"2054:12:31 23:59:59", -1},
        {"garbage", -1},
    };
    for (const auto &[text, seconds] : cases) {
        Bitmap bitmap(FreeImage_Allocate(2, 2, 24));
        setText(bitmap.get(), FIMD_EXIF_MAIN, "DateTime", text);
        CExposure e;
        // Presetting 12 shows that a rejected text writes -1 rather than leaving the old value in
        // place.
        e.m_iDateTime = 12;
        e.SetDateTime(bitmap.get());
        EXPECT_EQ(e.m_iDateTime, seconds) << text;
    }
    Bitmap none(FreeImage_Allocate(2, 2, 24));
    CExposure e;
    e.m_iDateTime = 12;
    // A bitmap with no DateTime tag also gives -1.
    e.SetDateTime(none.get());
    EXPECT_EQ(e.m_iDateTime, -1);
}

TEST_F(Metadata, GpsTextsAndDecimalDegrees)
{
    CExposure e;
    e.SetGPSData(QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("48:51:29.99"), QStringLiteral("8:51:29.99"));
    EXPECT_EQ(e.GetGPSNSvalue(), QStringLiteral("N48.8583"));
    EXPECT_EQ(e.GetGPSWEvalue(), QStringLiteral("E8.85833"));
    // Empty texts leave the stored ones.
    e.SetGPSData(QString(), QStringLiteral("W"), QString(), QString());
    EXPECT_EQ(e.m_strGPSLatitudeRef, QStringLiteral("N"));
    EXPECT_EQ(e.GetGPSWEvalue(), QStringLiteral("W8.85833"));
    // FreeImage writes the fields without leading zeros: one-digit minutes and
    // three-digit longitudes are read field by field.
    e.SetGPSData(QString(), QString(), QStringLiteral("8:5:9.50"), QStringLiteral("122:25:9.00"));
    EXPECT_EQ(e.GetGPSNSvalue(), QStringLiteral("N8.08597"));
    EXPECT_EQ(e.GetGPSWEvalue(), QStringLiteral("W122.419"));
}

TEST_F(Metadata, MakerNotesAreTitledByTheMake)
{
    Bitmap bitmap(FreeImage_Allocate(2, 2, 24));
    // A maker note with no Make tag present is titled plain "Makernote".
    setText(bitmap.get(), FIMD_EXIF_MAKERNOTE, "Quality", "fine");
    CExposure e;
    e.ParseExif(bitmap.get());
    EXPECT_EQ(e.m_mapExifTitles.value(FIMD_EXIF_MAKERNOTE), QStringLiteral("Makernote"));
    EXPECT_EQ(rowCount(e.m_mapExifTables.value(FIMD_EXIF_MAKERNOTE)), 1);

    // Once the main model has a Make tag, the next parse puts its text in front of the maker note
    // title. The main model keeps its usual title.
    setText(bitmap.get(), FIMD_EXIF_MAIN, "Make", "Varnelo");
    // Parsing again on the same object rebuilds the titles from the bitmap's current tags.
    e.ParseExif(bitmap.get());
    EXPECT_EQ(e.m_mapExifTitles.value(FIMD_EXIF_MAKERNOTE), QStringLiteral("Varnelo Makernote"));
    EXPECT_EQ(e.m_mapExifTitles.value(FIMD_EXIF_MAIN), QStringLiteral("Exif - main info"));
}

// Picture metadata: one HTML table per FreeImage metadata model for the Exif
// dock, the value tags kept on the picture (exposure time, ISO, camera, GPS),
// the capture time and the GPS position in decimal degrees.

#include "model/exposure.h"

#include "model/picturefile.h"

#include "engine/MP_calc.h"

#include "platform/log.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace {

struct SMetadataSection
{
    FREE_IMAGE_MDMODEL model;
    const char *title; // null: built from the camera make
};

// Read in this order.
constexpr SMetadataSection kSections[] = {
    {FIMD_COMMENTS, "Comments"},
    {FIMD_EXIF_MAIN, "Exif - main info"},
    {FIMD_EXIF_EXIF, "Exif - advanced info"},
    {FIMD_EXIF_GPS, "Exif GPS"},
    {FIMD_EXIF_INTEROP, "Exif interoperability"},
    {FIMD_EXIF_MAKERNOTE, nullptr},
    {FIMD_IPTC, "IPTC/NAA"},
    {FIMD_GEOTIFF, "GEOTIFF"},
};

// The maker-note title when the bitmap names no make.
const char *const kMakerNoteWithoutMake = "Makernote";

const char *const kTableStart = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">";
const char *const kTableEnd = "</table>";

// Metadata is text of the file: shown literally, never as markup.
QString rowWithDescription(const QString &key, const QString &value, const QString &description)
{
    return QStringLiteral("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">%3</TD></TR>")
        .arg(key.toHtmlEscaped(), value.toHtmlEscaped(), description.toHtmlEscaped());
}

QString rowWithoutDescription(const QString &key, const QString &value)
{
    return QStringLiteral("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">&nbsp;</TD></TR>")
        .arg(key.toHtmlEscaped(), value.toHtmlEscaped());
}

// The camera's usual shutter values near n: k - d <= n <= k + d snaps to k.
int snapToShutterValue(int n)
{
    struct SSnapPass
    {
        int first, last, step, tolerance;
    };
    static const SSnapPass passes[] = {
        {10, 100, 5, 2}, {100, 200, 10, 4}, {200, 500, 25, 12}, {500, 1000, 50, 24}, {1000, 10000, 500, 249},
    };
    for (const SSnapPass &pass : passes) {
        for (int k = pass.first; k <= pass.last; k += pass.step) {
            if (k - pass.tolerance <= n && n <= k + pass.tolerance)
                n = k;
        }
    }
    return n;
}

// "numerator/denominator unit" or "number unit"; rewrites the text with the
// usual shutter value and returns the exposure time in seconds.
float parseExposureTime(QString &value)
{
    const int slash = value.indexOf(QLatin1Char('/'));
    const int lastBlank = value.lastIndexOf(QLatin1Char(' '));
    const int numerator = (slash < 0 ? value : value.left(slash)).toInt();
    const int denominator = value.mid(slash + 1, lastBlank - slash - 1).toInt();
    if (numerator > 0 && denominator > 0) {
        const float t = static_cast<float>(numerator) / static_cast<float>(denominator);
        // A value without a unit keeps none.
        const QString unit = lastBlank < 0 ? QString() : QStringLiteral(" ") + value.mid(lastBlank + 1);
        if (numerator < denominator)
            value = QString::asprintf("1/%i", snapToShutterValue(static_cast<int>(1.0f / t))) + unit;
        else
            value = QString::asprintf("%i", static_cast<int>(t)) + unit;
    }
    if (numerator == 0)
        return static_cast<float>(denominator);
    if (denominator == 0)
        return 0.0f;
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

// Degrees, minutes and seconds ("48:51:29.99", as FreeImage writes them) in
// decimal degrees with 6 significant digits; empty for an empty text. The
// fields are read one by one, since FreeImage writes no leading zeros (one
// digit minutes, three-digit longitudes); a text of another form is read as
// pairs of digits.
QString decimalDegrees(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QStringList fields = text.split(QLatin1Char(':'));
    if (fields.size() == 3) {
        const float value = static_cast<float>(fields[0].toInt()) + static_cast<float>(fields[1].toInt()) / 60.0f
                            + fields[2].toFloat() / 3600.0f;
        return QStringLiteral("%1").arg(value, 0, 'g', -1);
    }
    QString digits = text;
    digits.remove(QLatin1Char(':')).remove(QLatin1Char('.'));
    if (digits.size() == 7)
        digits.prepend(QLatin1Char('0'));
    auto pair = [&digits](int at) { return static_cast<float>(digits.mid(at, 2).toInt()); };
    const float value = pair(0) + pair(2) / 60.0f + pair(4) / 3600.0f + pair(6) / 360000.0f;
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2054;

// Seconds since 1980-01-01 00:00 of "YYYY:MM:DD hh:mm:ss"; -1 for a year
// outside 1980..2054, a month outside 1..12 or a time that does not fit a
// non-negative 32-bit count.
int secondsSince1980(QString text)
{
    text.replace(QLatin1Char(' '), QLatin1Char(':'));
    int fields[5] = {}; // second, minute, hour, day, month
    for (int &field : fields) {
        const int colon = text.lastIndexOf(QLatin1Char(':'));
        field = text.mid(colon + 1).toInt();
        text = colon < 0 ? QString() : text.left(colon);
    }
    const int year = text.toInt();
    const int second = fields[0], minute = fields[1], hour = fields[2], day = fields[3], month = fields[4];
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12)
        return -1;
    int64_t days = int64_t(year - kFirstYear) * 365;
    for (int y = kFirstYear; y < year; ++y)
        days += y % 4 == 0 ? 1 : 0;
    if (year % 4 == 0 && month >= 3)
        ++days;
    for (int m = 0; m < month - 1; ++m)
        days += kMonthDays[m];
    const int64_t seconds = int64_t(minute) * 60 + second + int64_t(hour) * 3600 + (days + day - 1) * 86400;
    if (seconds < 0 || seconds > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int>(seconds);
}

QString tagValueText(FREE_IMAGE_MDMODEL model, FITAG *tag)
{
    return QString::fromLatin1(FreeImage_TagToString(model, tag, nullptr));
}

} // namespace

std::pair<CExposure::ExifMap, CExposure::ExifMap> CExposure::GetExif()
{
    if (!m_bExifLoaded)
        LoadExif();
    return {m_mapExifTitles, m_mapExifTables};
}

void CExposure::KeepMetadata(FIBITMAP *bitmap, FREE_IMAGE_FORMAT format)
{
    DropMetadata();
    if (!bitmap || (format != FIF_TIFF && format != FIF_PNG))
        return;
    m_pMetadata = FreeImage_Allocate(1, 1, 24);
    if (m_pMetadata && !FreeImage_CloneMetadata(m_pMetadata, bitmap))
        DropMetadata();
}

void CExposure::DropMetadata()
{
    if (m_pMetadata)
        FreeImage_Unload(m_pMetadata);
    m_pMetadata = nullptr;
}

void CExposure::LoadExif()
{
    const double start = MP_UI_GetActualTime();
    if (m_pMetadata) {
        ParseExif(m_pMetadata);
        DropMetadata();
        m_bExifLoaded = true;
        PL_Log("%11.4f ms LoadExif()", MP_UI_CalcTimeDifference(start));
        return;
    }
    // One decoder start finds the format and reads only the metadata:
    // FreeImage's header-only load gives the same tags without decoding the
    // picture, and a RAW file's embedded preview carries the camera's.
    const CPictureFile::SRead read = CPictureFile::ReadExif(m_strFilePath);
    if (read.m_pBitmap) {
        ParseExif(read.m_pBitmap);
        CPictureFile::Unload(read.m_pBitmap);
    }
    m_bExifLoaded = true;
    PL_Log("%11.4f ms LoadExif()", MP_UI_CalcTimeDifference(start));
}

void CExposure::ParseExif(FIBITMAP *bitmap)
{
    for (const SMetadataSection &section : kSections) {
        if (FreeImage_GetMetadataCount(section.model, bitmap) == 0)
            continue;
        QByteArray title = section.title;
        if (!section.title) {
            FITAG *make = nullptr;
            FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Make", &make);
            const char *makeText = make ? static_cast<const char *>(FreeImage_GetTagValue(make)) : nullptr;
            title = makeText ? QByteArray(makeText) + " Makernote" : QByteArray(kMakerNoteWithoutMake);
        }
        ParseMetadata(bitmap, title.constData(), section.model);
    }
}

void CExposure::ParseMetadata(FIBITMAP *bitmap, const char *title, FREE_IMAGE_MDMODEL model)
{
    QString table;
    FITAG *tag = nullptr;
    FIMETADATA *search = FreeImage_FindFirstMetadata(model, bitmap, &tag);
    if (search) {
        table = QString::fromLatin1(kTableStart);
        do {
            QString value = tagValueText(model, tag);
            const QString key = QString::fromLatin1(FreeImage_GetTagKey(tag));
            const QString original = value;
            if (key == QLatin1String("ExposureTime")) {
                SetExposureTime(parseExposureTime(value));
            } else if (key == QLatin1String("ISOSpeedRatings")) {
                SetISOSpeedRatings(value.toInt());
            } else if (key == QLatin1String("Model")) {
                SetCameraModel(value);
            } else if (key == QLatin1String("GPSLatitudeRef")) {
                SetGPSData(value, QString(), QString(), QString());
            } else if (key == QLatin1String("GPSLongitudeRef")) {
                SetGPSData(QString(), value, QString(), QString());
            } else if (key == QLatin1String("GPSLatitude")) {
                SetGPSData(QString(), QString(), value, QString());
            } else if (key == QLatin1String("GPSLongitude")) {
                SetGPSData(QString(), QString(), QString(), value);
            }
            const char *description = FreeImage_GetTagDescription(tag);
            table += description ? rowWithDescription(key, value, QString::fromLatin1(description))
                                 : rowWithoutDescription(key, original);
        } while (FreeImage_FindNextMetadata(search, &tag));
        FreeImage_FindCloseMetadata(search);
        table += QString::fromLatin1(kTableEnd);
    }
    m_mapExifTitles[static_cast<unsigned int>(model)] = table.isEmpty() ? QString() : QString::fromLatin1(title);
    m_mapExifTables[static_cast<unsigned int>(model)] = table;
}

void CExposure::SetDateTime(FIBITMAP *bitmap)
{
    FITAG *tag = nullptr;
    if (!bitmap || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "DateTime", &tag) || !tag) {
        m_iDateTime = -1;
        return;
    }
    const char *text = static_cast<const char *>(FreeImage_GetTagValue(tag));
    m_iDateTime = text ? secondsSince1980(QString::fromLatin1(text)) : -1;
}

QString CExposure::GetGPSNSvalue() const
{
    return m_strGPSLatitudeRef + decimalDegrees(m_strGPSLatitude);
}

QString CExposure::GetGPSWEvalue() const
{
    return m_strGPSLongitudeRef + decimalDegrees(m_strGPSLongitude);
}

void CExposure::SetISOSpeedRatings(int iso)
{
    m_iISOSpeedRatings = iso;
}

void CExposure::SetExposureTime(float seconds)
{
    m_fExposureTime = seconds;
}

void CExposure::SetCameraModel(const QString &model)
{
    m_strCameraModel = model;
}

void CExposure::SetGPSData(const QString &latitudeRef, const QString &longitudeRef, const QString &latitude,
                           const QString &longitude)
{
    if (!latitudeRef.isEmpty())
        m_strGPSLatitudeRef = latitudeRef;
    if (!longitudeRef.isEmpty())
        m_strGPSLongitudeRef = longitudeRef;
    if (!latitude.isEmpty())
        m_strGPSLatitude = latitude;
    if (!longitude.isEmpty())
        m_strGPSLongitude = longitude;
}

// Result file writer: the format table, every format written and read back,
// metadata with and without a source, crops with and without a caption, the
// choice between re-fusion and conversion, and files that cannot be written.

#include "model/picturefile.h"
#include "model/resultwriter.h"
#include "model/resultmetadata.h"
#include "model/tiffdirectory.h"

#include "engine/imaging/convert.h"

#include "platform/memory.h"

#include "test_model_support.h"
#include "tests/support/fulldisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <unistd.h>

namespace test_resultwriter {

namespace {

using modeltest::Bitmap;
using testsupport::Picture;

// JPEG 2000 needs 32 pixels a side for its resolution levels.
constexpr int kWidth = 41;
// Both sides are odd and above 32. At 41 x 33, JPEG 2000 has room for its levels. A 24-bit line of
// 41 x 3 = 123 bytes is padded to FreeImage's 4-byte line boundary, 124, so the padding path is
// exercised.
constexpr int kHeight = 33;

// FreeImage_GetFileType judges the file by its signature, not its suffix. A missing or
// unrecognised file gives an empty Bitmap instead of a load, and callers check that with
// ASSERT_TRUE before touching pixels.
Bitmap readBack(const QString &path)
{
    // encodeName gives the local 8-bit file name, so the non-ASCII path test can be read back
    // through FreeImage's char-based calls.
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData());
    return Bitmap(format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, name.constData()));
}

// The gradient with the two 8-bit edge values in its top-left pixel.
Picture testPicture()
{
    // The second and third channels of pixel (0,0) are overwritten so both ends of the 16-to-8-bit
    // mapping are checked: 511 >> 8 = 1 and 65535 >> 8 = 255.
    Picture p = testsupport::makeGradientPicture(kWidth, kHeight);
    p.at(0, 0)[0] = 511;
    p.at(0, 0)[1] = 65535;
    return p;
}

// A short entry of a little-endian TIFF's first directory; -1 without.
int tiffEntry(const QString &path, int entry)
{
    // Reads the raw header: bytes 4..7 hold the first directory's offset. The directory starts
    // with a 2-byte entry count, followed by 12-byte entries (tag, type, count, value). The file
    // must be little-endian, and the wanted value must be a short stored in the first two bytes of
    // the value field.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray d = f.readAll();
    // Each byte is cast through uint8_t first so a byte of 0x80 or above is not sign-extended. The
    // low byte comes first, as in an "II" TIFF.
    auto u16 = [&](qsizetype at) { return int(uint8_t(d[at])) | int(uint8_t(d[at + 1])) << 8; };
    // The two halves form the 32-bit offset. Bytes 08 00 00 00 give 8 | 0 << 16 = 8, the usual
    // place of the first directory.
    const qsizetype ifd = u16(4) | qsizetype(u16(6)) << 16;
    // For entry i, the tag sits 2 + i * 12 bytes into the directory and its inline value 8 bytes
    // further on. The first matching tag wins.
    for (int i = 0; i < u16(ifd); ++i)
        if (u16(ifd + 2 + i * 12) == entry)
            return u16(ifd + 2 + i * 12 + 8);
    return -1;
}

// Returns an empty string when the IPTC key is absent. Otherwise the tag's value is read as a
// zero-terminated UTF-8 string.
QString iptcValue(FIBITMAP *bitmap, const char *key)
{
    FITAG *tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_IPTC, bitmap, key, &tag) || !tag)
        return {};
    return QString::fromUtf8(static_cast<const char *>(FreeImage_GetTagValue(tag)));
}

// Paints the caption as a white block over the given part of the device.
class BlockCaption : public ICaptionPainter
{
public:
    // m_Part is a fraction of the paint device, not pixels. The block's place is therefore exact
    // whatever the caption's size, and no font metrics play a part.
    explicit BlockCaption(QRectF part) : m_Part(part) {}
    void DrawText(QPainter &painter, const SCropData &) const override
    {
        // Example: QRectF(8/24, 16/24, 8/24, 4/24) on a 24 x 24 device fills columns 8..15 and
        // rows 16..19. The crop data is ignored.
        const QRectF device(0, 0, painter.device()->width(), painter.device()->height());
        painter.fillRect(QRectF(m_Part.x() * device.width(), m_Part.y() * device.height(),
                                m_Part.width() * device.width(), m_Part.height() * device.height()),
                         Qt::white);
    }

private:
    QRectF m_Part;
};

// Each test gets a fresh temporary folder, and m_Reporter collects the writer's messages for the
// checks below.
class ResultWriter : public modeltest::ModelTest
{
protected:
    QString path(const char *name) const { return m_Dir.filePath(QString::fromUtf8(name)); }
    // The quality is always 100. The picture is passed as its interleaved 16-bit buffer with its
    // sizes; a source, crop and caption painter are optional.
    bool save(const QString &target, Picture &p, const QString &source = {}, const SCropData *crop = nullptr,
              const ICaptionPainter *painter = nullptr, bool isHdrResult = false)
    {
        return CResultWriter::SaveImageFile(target, p.data(), 100, isHdrResult, p.width, p.height, source, crop,
                                            painter);
    }
    // Reporter texts look like "category/level text". This keeps only category 4 at level 2, with
    // the "4/2 " prefix cut off, so tests compare bare error texts.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        // rfind starting at position 0 only matches at the start, so this is a starts-with test.
        for (const std::string &t : m_Reporter.texts())
            if (t.rfind("4/2 ", 0) == 0)
                out.push_back(t.substr(4));
        return out;
    }
    // The expected error is taken from the writer itself, so the tests do not depend on the
    // message language.
    static std::string fileError(const QString &target)
    {
        return CResultWriter::FileErrorText(target).toStdString();
    }
    // A picture file with one IPTC tag of its own, to copy metadata from.
    QString sourceWithHeadline()
    {
        // Saved as a JPEG in the test folder. A "Headline" of "from the source" in a result shows
        // that the source's IPTC data was copied.
        Bitmap b = modeltest::makePatternBitmap(8, 8);
        CResultWriter::add_tag(FIMD_IPTC, b.get(), "Headline", "from the source");
        return modeltest::saveBitmap(m_Dir, "source.jpg", b.get(), FIF_JPEG);
    }

    // Removed with the fixture, so each test's files start from an empty folder.
    QTemporaryDir m_Dir;
};

// ---- Format table ----------------------------------------------------------------

struct FormatCase
{
    const char *path;
    int quality;
    FREE_IMAGE_FORMAT format;
    EResultDepth depth;
    int flags;
    // The path the writer actually produces, which differs from the requested one for ".tif32".
    const char *written;
};

TEST_F(ResultWriter, FormatTableBySuffix)
{
    // The sum is pinned to 0x20080 so a change in either FreeImage flag shows up here and not as a
    // puzzling case failure.
    const int superb = JPEG_QUALITYSUPERB | JPEG_OPTIMIZE;
    // For the qualities tried, 100, 0 and -5 all give the superb flag, while 1 and 99 are passed
    // on as the quality with JPEG_OPTIMIZE added. ".tif32" becomes an LZW float TIFF written as
    // ".tif", and a ".TIF32" folder is renamed with it. A folder's ".tif32" is kept when the file
    // has another suffix.
    const FormatCase cases[] = {
        {"a.tif", 100, FIF_TIFF, RESULT_DEPTH_8BIT_RGBA, TIFF_NONE, "a.tif"},
        {"a.jpg", 100, FIF_JPEG, RESULT_DEPTH_8BIT_RGB, superb, "a.jpg"},
        {"a.jpg", 0, FIF_JPEG, RESULT_DEPTH_8BIT_RGB, superb, "a.jpg"},
        {"a.jpg", -5, FIF_JPEG, RESULT_DEPTH_8BIT_RGB, superb, "a.jpg"},
        {"a.jpg", 1, FIF_JPEG, RESULT_DEPTH_8BIT_RGB, 1 | JPEG_OPTIMIZE, "a.jpg"},
        {"a.jpg", 99, FIF_JPEG, RESULT_DEPTH_8BIT_RGB, 99 | JPEG_OPTIMIZE, "a.jpg"},
        {"a.tiff", 100, FIF_TIFF, RESULT_DEPTH_16BIT, TIFF_NONE, "a.tiff"},
        {"a.png", 100, FIF_PNG, RESULT_DEPTH_16BIT, PNG_Z_BEST_SPEED, "a.png"},
        {"a.jp2", 100, FIF_JP2, RESULT_DEPTH_16BIT, 0, "a.jp2"},
        {"a.hdr", 100, FIF_HDR, RESULT_DEPTH_FLOAT, 0, "a.hdr"},
        {"a.exr", 100, FIF_EXR, RESULT_DEPTH_FLOAT, EXR_NONE, "a.exr"},
        {"a.tif32", 100, FIF_TIFF, RESULT_DEPTH_FLOAT, TIFF_LZW, "a.tif"},
        {"x.TIF32/a.tif32", 100, FIF_TIFF, RESULT_DEPTH_FLOAT, TIFF_LZW, "x.tif/a.tif"},
        // Another format's path keeps a ".tif32" of its folder.
        {"x.tif32/a.png", 100, FIF_PNG, RESULT_DEPTH_16BIT, PNG_Z_BEST_SPEED, "x.tif32/a.png"},
        {"x.tif32/a.tif", 100, FIF_TIFF, RESULT_DEPTH_8BIT_RGBA, TIFF_NONE, "x.tif32/a.tif"},
        {"a.pfm", 100, FIF_PFM, RESULT_DEPTH_FLOAT, 0, "a.pfm"},
    };
    EXPECT_EQ(superb, 0x20080);
    for (const FormatCase &c : cases) {
        const auto format = CResultWriter::FormatOf(QString::fromUtf8(c.path), c.quality);
        ASSERT_TRUE(format) << c.path;
        EXPECT_EQ(format->m_eFormat, c.format) << c.path;
        EXPECT_EQ(format->m_eDepth, c.depth) << c.path;
        EXPECT_EQ(format->m_iSaveFlags, c.flags) << c.path << " " << c.quality;
        EXPECT_EQ(format->m_strFilePath.toStdString(), c.written) << c.path;
    }
    // The file suffix must match exactly: upper-case ".JPG" and ".Tiff", no suffix, GIF and a
    // trailing space all give no format.
    for (const char *none : {"a.JPG", "a.Tiff", "a", "a.gif", "a.tif "})
        EXPECT_FALSE(CResultWriter::FormatOf(QString::fromUtf8(none), 100)) << none;
}

// ---- Every format written and read back ------------------------------------------------

struct RoundTripCase
{
    const char *name;
    FREE_IMAGE_TYPE type;
    unsigned bpp;
    EResultDepth depth;
    // Example: the JPEG allows 6 of 255 steps, and JPEG 2000 allows 1500 of 65535.
    double tolerance; // absolute, in the unit of the read-back value
    // When set, pixel (0,0), the hard 511/65535 edge beside its neighbours, is skipped because
    // lossy coding smears it.
    bool lossy = false; // the hard corner pixel is smeared
};

// Maps an input value to the unit the file reads back in. The 8-bit formats keep the high byte.
// The float formats hold (v / 65535)^2.2, so 32768 gives 0.5^2.2, about 0.218.
double expected(EResultDepth depth, uint16_t v)
{
    switch (depth) {
    case RESULT_DEPTH_8BIT_RGBA:
    case RESULT_DEPTH_8BIT_RGB:
        return v >> 8;
    case RESULT_DEPTH_16BIT:
        return v;
    case RESULT_DEPTH_FLOAT:
        return std::pow(v / 65535.0, 2.2);
    }
    return 0;
}

// FreeImage scanline 0 is the bottom row, so picture row y is read from scanline kHeight - 1 - y.
// 8-bit pixels use the FI_RGBA offsets with a stride of bpp / 8, so 24 and 32 bits both work.
// 16-bit and float pixels are red-green-blue triples.
double readValue(FIBITMAP *b, const RoundTripCase &c, int x, int y, int channel)
{
    const BYTE *line = FreeImage_GetScanLine(b, kHeight - 1 - y);
    switch (c.depth) {
    case RESULT_DEPTH_8BIT_RGBA:
    case RESULT_DEPTH_8BIT_RGB: {
        static constexpr int kOffsets[3] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE};
        return line[x * (c.bpp / 8) + kOffsets[channel]];
    }
    case RESULT_DEPTH_16BIT:
        return reinterpret_cast<const uint16_t *>(line)[x * 3 + channel];
    case RESULT_DEPTH_FLOAT:
        return reinterpret_cast<const float *>(line)[x * 3 + channel];
    }
    return 0;
}

TEST_F(ResultWriter, EveryFormatReadsBackUpright)
{
    // Nine formats: 8-bit RGBA TIFF, 8-bit JPEG, 16-bit TIFF, PNG and JPEG 2000, and float HDR,
    // EXR, LZW TIFF and PFM.
    const RoundTripCase cases[] = {
        {"r.tif", FIT_BITMAP, 32, RESULT_DEPTH_8BIT_RGBA, 0},
        {"r.jpg", FIT_BITMAP, 24, RESULT_DEPTH_8BIT_RGB, 6, true},
        {"r.tiff", FIT_RGB16, 48, RESULT_DEPTH_16BIT, 0},
        {"r.png", FIT_RGB16, 48, RESULT_DEPTH_16BIT, 0},
        {"r.jp2", FIT_RGB16, 48, RESULT_DEPTH_16BIT, 1500, true}, // 16:1 by default
        {"r.hdr", FIT_RGBF, 96, RESULT_DEPTH_FLOAT, 0.01},
        {"r.exr", FIT_RGBF, 96, RESULT_DEPTH_FLOAT, 0.001},
        {"f.tif32", FIT_RGBF, 96, RESULT_DEPTH_FLOAT, 1e-6},
        {"r.pfm", FIT_RGBF, 96, RESULT_DEPTH_FLOAT, 1e-6},
    };
    Picture p = testPicture();
    for (const RoundTripCase &c : cases) {
        const QString target = path(c.name);
        ASSERT_TRUE(save(target, p)) << c.name;
        // The file is read from the path the writer reports, so "f.tif32" is read as "f.tif".
        const Bitmap b = readBack(CResultWriter::FormatOf(target, 100)->m_strFilePath);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(FreeImage_GetImageType(b.get()), c.type) << c.name;
        EXPECT_EQ(FreeImage_GetBPP(b.get()), c.bpp) << c.name;
        ASSERT_EQ(FreeImage_GetWidth(b.get()), unsigned(kWidth)) << c.name;
        ASSERT_EQ(FreeImage_GetHeight(b.get()), unsigned(kHeight)) << c.name;
        // Three corners and one inner pixel. A result flipped or mirrored in either direction
        // fails at least one of the corners.
        for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {20, 10}})
            for (int ch = 0; ch < 3 && !(c.lossy && x == 0 && y == 0); ++ch) {
                const double want = expected(c.depth, p.at(x, y)[ch]);
                EXPECT_NEAR(readValue(b.get(), c, x, y, ch), want, c.tolerance)
                    << c.name << " at " << x << "," << y << " channel " << ch;
            }
        // The first byte group of the bottom scanline is picture row kHeight - 1, whose alpha must
        // be opaque.
        if (c.depth == RESULT_DEPTH_8BIT_RGBA)
            EXPECT_EQ(FreeImage_GetScanLine(b.get(), 0)[FI_RGBA_ALPHA], 255);
    }
    // The 8-bit formats take the high byte: 511 gives 1, 65535 gives 255.
    const Bitmap tif = readBack(path("r.tif"));
    EXPECT_EQ(readValue(tif.get(), cases[0], 0, 0, 0), 1);
    EXPECT_EQ(readValue(tif.get(), cases[0], 0, 0, 1), 255);
    // Only the renamed file exists, so nothing was written under the requested name.
    EXPECT_FALSE(QFile::exists(path("f.tif32"))) << "written as .tif";
}

TEST_F(ResultWriter, Tif32IsAnLzwTiff)
{
    Picture p = testPicture();
    ASSERT_TRUE(save(path("lzw.tif32"), p));
    const Bitmap b = readBack(path("lzw.tif"));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetImageType(b.get()), FIT_RGBF);
    // Tag 0x103 is the TIFF compression field, and 5 means LZW.
    EXPECT_EQ(tiffEntry(path("lzw.tif"), 0x103), 5) << "LZW compression";
    // The messages name the path as given.
    const auto texts = m_Reporter.texts();
    // The message carries the requested ".tif32" path, not the ".tif" path that was written.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "4/0 " + path("lzw.tif32").toStdString() + " wird als 32-Bit .tif32 gespeichert."),
              texts.end());
}

// ---- Metadata -------------------------------------------------------------------------

TEST_F(ResultWriter, SourceGivesMetadataDpiAndProgramTags)
{
    const QString source = sourceWithHeadline();
    // The expected program name and version go through the "Program" translation context. Without
    // a loaded translation, translate returns the given text.
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME VARNELO");
    const QString version = QCoreApplication::translate("Program", "VARNELO VERSION_NORMAL") + QStringLiteral(" ")
                            + QCoreApplication::translate("Program", "V1.14.02132");
    Picture p = testPicture();
    for (const char *name8 : {"m.jpg", "m.tif"}) {
        ASSERT_TRUE(save(path(name8), p, source)) << name8;
        const Bitmap b = readBack(path(name8));
        ASSERT_TRUE(b);
        // 300 dpi is 300 / 0.0254 = 11811.02 dots per metre, stored as 11811.
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(b.get()), 11811u) << name8;
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(b.get()), 11811u) << name8;
        EXPECT_EQ(iptcValue(b.get(), "OriginatingProgram"), name) << name8;
        EXPECT_EQ(iptcValue(b.get(), "ProgramVersion"), version) << name8;
        EXPECT_EQ(iptcValue(b.get(), "Headline"), QStringLiteral("from the source")) << name8;

        // The same file saved without a source has neither the dpi nor the program tags nor the
        // headline. All three come only with a source.
        ASSERT_TRUE(save(path(name8), p)) << name8;
        const Bitmap bare = readBack(path(name8));
        EXPECT_NE(FreeImage_GetDotsPerMeterX(bare.get()), 11811u) << name8;
        EXPECT_TRUE(iptcValue(bare.get(), "OriginatingProgram").isEmpty()) << name8;
        EXPECT_TRUE(iptcValue(bare.get(), "Headline").isEmpty()) << name8;
    }
}

// The source's format and metadata come from one decoder start per save,
// readable or not.
TEST_F(ResultWriter, SourceMetadataTakesOneDecoderStart)
{
    const QString starts = path("starts.txt");
    const QString counting = path("counting-decoder");
    {
        QFile script(counting);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends one line to the count file on each start, then replaces itself with
        // the real decoder with all arguments. The line count therefore equals the number of
        // decoder starts.
        script.write("#!/bin/sh\necho x >> '" + QFile::encodeName(starts) + "'\nexec '"
                     + QFile::encodeName(CPictureFile::DecoderPath()) + "' \"$@\"\n");
    }
    // Only the owner may run the script, which is enough for the test process.
    QFile::setPermissions(counting, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile broken(path("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Text with no picture signature at all, as the unreadable source.
    broken.write("no picture at all");
    broken.close();
    const struct
    {
        QString source;
        bool tagged;
    } sources[] = {{sourceWithHeadline(), true}, {path("broken.jpg"), false}};
    Picture p = testPicture();
    CPictureFile::SetDecoderPath(counting);
    struct SDefaultDecoder
    {
        // The default decoder path comes back when the test leaves this scope, even when an ASSERT
        // returns early.
        ~SDefaultDecoder() { CPictureFile::SetDecoderPath(QString()); }
    } restore;
    for (const auto &s : sources) {
        // Removed before each save so the count belongs to that save alone. A missing file counts
        // as zero starts.
        QFile::remove(starts);
        const bool saved = save(path("one.jpg"), p, s.source);
        QFile lines(starts);
        const int count = lines.open(QIODevice::ReadOnly) ? int(lines.readAll().count('\n')) : 0;
        EXPECT_TRUE(saved) << s.source.toStdString();
        EXPECT_EQ(count, 1) << s.source.toStdString();
        const Bitmap b = readBack(path("one.jpg"));
        ASSERT_TRUE(b);
        // The headline arrives only from the readable source. The broken source must still save,
        // without metadata.
        EXPECT_EQ(iptcValue(b.get(), "Headline") == QStringLiteral("from the source"), s.tagged);
    }
}

// Declared ahead because the fill below uses it before SZeroedOutput and its definition.
QByteArray bytesOfBitmap(FIBITMAP *bitmap, FREE_IMAGE_FORMAT format, int flags, const QString &source);

// The file's bytes as FreeImage writes a bitmap that it allocated itself and
// that was filled line by line (the floats by the engine's conversion), into
// memory (the IPTC entry of a TIFF mended there): the writer's own
// bitmap, fill and output give the same.
QByteArray bytesWrittenLineByLine(const Picture &p, FREE_IMAGE_FORMAT format, int flags, int bpp,
                                  const QString &source)
{
    // 96-bit results are filled by the engine's own float conversion, so the expected bytes share
    // its gamma and rounding. The function takes a non-const pointer, hence the cast.
    if (bpp == 96) {
        Bitmap b(FreeImage_AllocateT(FIT_RGBF, p.width, p.height));
        MP_own_FreeImage_torgbf(p.width, p.height, b.get(), const_cast<uint16_t *>(p.data()));
        return bytesOfBitmap(b.get(), format, flags, source);
    }
    // 48 bits uses a FIT_RGB16 bitmap. 24 and 32 bits use an 8-bit FIT_BITMAP of that depth.
    Bitmap b(bpp == 48 ? FreeImage_AllocateT(FIT_RGB16, p.width, p.height)
                       : FreeImage_AllocateT(FIT_BITMAP, p.width, p.height, bpp));
    for (int y = 0; y < p.height; ++y) {
        // Picture rows run top-down and FreeImage scanlines bottom-up, so picture row 0 goes to
        // the last scanline.
        BYTE *line = FreeImage_GetScanLine(b.get(), p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            // The picture is three 16-bit values per pixel, row after row, with no padding between
            // rows.
            const uint16_t *px = p.data() + (size_t(y) * p.width + x) * 3;
            if (bpp == 48) {
                // Six bytes are the three 16-bit channels. Their red-green-blue order is the order
                // of a FIT_RGB16 pixel.
                std::memcpy(line + x * 6, px, 6);
                continue;
            }
            BYTE *out = line + x * (bpp / 8);
            // The 8-bit formats keep the high byte: 0x1FF gives 1, 0xFFFF gives 255.
            out[FI_RGBA_RED] = BYTE(px[0] >> 8);
            out[FI_RGBA_GREEN] = BYTE(px[1] >> 8);
            out[FI_RGBA_BLUE] = BYTE(px[2] >> 8);
            if (bpp == 32)
                out[FI_RGBA_ALPHA] = 255;
        }
    }
    return bytesOfBitmap(b.get(), format, flags, source);
}

// An output in memory whose gaps (a seek past the end, as the TIFF writer
// leaves before a directory to align it) read as zeros, as in a file.
struct SZeroedOutput
{
    // Bytes written so far, and the position of the next read or write.
    QByteArray m_Bytes;
    qsizetype m_iPos = 0;

    // The handle is the address of the SZeroedOutput given to FreeImage_SaveToHandle.
    static SZeroedOutput &of(fi_handle handle) { return *static_cast<SZeroedOutput *>(handle); }
    static unsigned DLL_CALLCONV read(void *buffer, unsigned size, unsigned count, fi_handle handle)
    {
        SZeroedOutput &o = of(handle);
        // Only whole items are read. With 10 bytes left, size 4 and count 5 give 2 items, 8 bytes.
        // A size of 0 reads nothing.
        const qsizetype whole = size ? std::min<qsizetype>(count, (o.m_Bytes.size() - o.m_iPos) / size) : 0;
        if (whole <= 0)
            return 0;
        std::memcpy(buffer, o.m_Bytes.constData() + o.m_iPos, size_t(whole) * size);
        o.m_iPos += whole * size;
        return unsigned(whole);
    }
    static unsigned DLL_CALLCONV write(void *buffer, unsigned size, unsigned count, fi_handle handle)
    {
        SZeroedOutput &o = of(handle);
        const qsizetype bytes = qsizetype(size) * count;
        // A write past the end first appends zeros up to the position. Example: with 100 bytes
        // held and the position at 108, a 4-byte write appends 12 zeros and fills bytes 108..111.
        if (o.m_iPos + bytes > o.m_Bytes.size())
            o.m_Bytes.append(QByteArray(o.m_iPos + bytes - o.m_Bytes.size(), '\0'));
        std::memcpy(o.m_Bytes.data() + o.m_iPos, buffer, size_t(bytes));
        o.m_iPos += bytes;
        // Every item counts as written, because the buffer grows as needed.
        return count;
    }
    static int DLL_CALLCONV seek(fi_handle handle, long offset, int origin)
    {
        SZeroedOutput &o = of(handle);
        // Any origin other than SEEK_CUR and SEEK_END counts from 0, as SEEK_SET does.
        const qsizetype base = origin == SEEK_CUR ? o.m_iPos : origin == SEEK_END ? o.m_Bytes.size() : 0;
        // Only a position before the start is refused. Seeking past the end is allowed, and a
        // later write fills the gap.
        if (base + offset < 0)
            return -1;
        o.m_iPos = base + offset;
        return 0;
    }
    static long DLL_CALLCONV tell(fi_handle handle) { return long(of(handle).m_iPos); }
};

// The bitmap, given the writer's metadata, as FreeImage writes it into an
// output of its own.
QByteArray bytesOfBitmap(FIBITMAP *b, FREE_IMAGE_FORMAT format, int flags, const QString &source)
{
    // With a source, the same metadata steps are applied here: the source's metadata cloned from
    // its JPEG load, an upright orientation, 300 dpi and the program tags. The expected bytes then
    // carry what the result file carries.
    if (!source.isEmpty()) {
        const Bitmap metadata(FreeImage_Load(FIF_JPEG, QFile::encodeName(source).constData(), 0));
        FreeImage_CloneMetadata(b, metadata.get());
        SetUprightOrientation(b);
        CResultWriter::SetFreeImageDpi(b, 300);
        CResultWriter::add_tags(b);
    }
    SZeroedOutput output;
    FreeImageIO io{SZeroedOutput::read, SZeroedOutput::write, SZeroedOutput::seek, SZeroedOutput::tell};
    // A failed save returns an empty array, which the caller rejects with
    // ASSERT_FALSE(expected.isEmpty()).
    if (!FreeImage_SaveToHandle(format, b, &io, static_cast<fi_handle>(&output), flags))
        return {};
    // The IPTC entry is mended only for a TIFF with a source, because only then does the bitmap
    // carry IPTC data.
    if (format == FIF_TIFF && !source.isEmpty())
        MendTiffIptc(output.m_Bytes, b);
    return output.m_Bytes;
}

// The keywords a TIFF file's IPTC entry holds: the data of every dataset 2:25.
QList<QByteArray> tiffKeywords(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    CTiffDirectory directory(bytes, 0);
    // 0x83bb is the TIFF tag for IPTC-NAA data. Its count is in 4-byte units here, so the data
    // ends at offset + count * 4.
    const qsizetype entry = directory.FindEntry(0x83bb);
    if (entry < 0)
        return {};
    const qsizetype end = qsizetype(directory.Read32(entry + 8)) + qsizetype(directory.Read32(entry + 4)) * 4;
    QList<QByteArray> keywords;
    // Each IPTC dataset starts with 0x1c, then record, dataset number and a two-byte big-endian
    // length. The walk stops at the first byte that is not 0x1c, at the entry's end or at the
    // file's end.
    for (qsizetype at = directory.Read32(entry + 8); at + 5 <= end && at + 5 <= bytes.size() && bytes[at] == 0x1c;) {
        // Example: 1c 02 19 00 03 "sea" is record 2, dataset 25 and length 3. It yields "sea", and
        // the next dataset starts 8 bytes later.
        const int length = int(uint8_t(bytes[at + 3])) << 8 | int(uint8_t(bytes[at + 4]));
        if (bytes[at + 1] == 2 && bytes[at + 2] == 25)
            keywords.append(bytes.mid(at + 5, length));
        at += 5 + length;
    }
    return keywords;
}

// FreeImage reads a picture's keywords joined with ';'; a TIFF result stores
// each keyword of its source as a dataset of its own, in the source's order.
TEST_F(ResultWriter, EveryKeywordOfTheSourceIsADatasetOfItsOwn)
{
    Picture p = testPicture();
    for (const char *keywords : {"sea", "sea;sky", "sea;sky;sand"}) {
        Bitmap b = modeltest::makePatternBitmap(8, 8);
        CResultWriter::add_tag(FIMD_IPTC, b.get(), "Keywords", keywords);
        const QString source = modeltest::saveBitmap(m_Dir, "keywords.jpg", b.get(), FIF_JPEG);
        // (FreeImage writes a JPEG's keywords last first.)
        const QString sourceKeywords = iptcValue(readBack(source).get(), "Keywords");
        // The source must hold as many keywords as were set, or the comparison below would compare
        // against a shortened list.
        ASSERT_EQ(sourceKeywords.split(';').size(), QByteArray(keywords).split(';').size()) << keywords;
        ASSERT_TRUE(save(path("k.tif"), p, source)) << keywords;
        // One dataset per keyword, in the source's order, rather than one dataset holding the
        // joined string.
        EXPECT_EQ(tiffKeywords(path("k.tif")), sourceKeywords.toLatin1().split(';')) << keywords;
        EXPECT_EQ(iptcValue(readBack(path("k.tif")).get(), "Keywords"), sourceKeywords) << keywords;
    }
}

TEST_F(ResultWriter, FilesHoldTheBytesOfALineByLineFill)
{
    const QString source = sourceWithHeadline();
    // Odd sizes: the 8- and 24-bit lines carry padding; the 16-bit lines of
    // an even width carry none (those files are written from the picture).
    for (const QSize size : {QSize(37, 23), QSize(kWidth, kHeight), QSize(1, 1), QSize(40, 35)}) {
        Picture p = testsupport::makeGradientPicture(size.width(), size.height());
        // The XOR scrambles the gradient so neighbouring values, channels and rows differ. Then a
        // fill with a wrong stride, order or row direction changes the bytes.
        for (int i = 0; i < p.width * p.height * 3; ++i)
            p.data()[i] = uint16_t(p.data()[i] ^ (i * 40503u));
        // A copy of the input, to show the save leaves the caller's buffer untouched.
        const std::vector<uint16_t> given = p.pixels;
        const struct
        {
            const char *name;
            FREE_IMAGE_FORMAT format;
            int flags;
            int bpp;
            // JPEG 2000 needs at least 32 pixels on the smaller side, so the 37 x 23 and 1 x 1
            // pictures skip it.
            int minSide;
        } cases[] = {{"b.tif", FIF_TIFF, TIFF_NONE, 32, 1},
                     {"b.jpg", FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_OPTIMIZE, 24, 1},
                     {"b.tiff", FIF_TIFF, TIFF_NONE, 48, 1},
                     {"b.png", FIF_PNG, PNG_Z_BEST_SPEED, 48, 1},
                     {"b.jp2", FIF_JP2, 0, 48, 32},
                     {"b.hdr", FIF_HDR, 0, 96, 1},
                     {"b.exr", FIF_EXR, EXR_NONE, 96, 1},
                     {"b.tif32", FIF_TIFF, TIFF_LZW, 96, 1},
                     {"b.pfm", FIF_PFM, 0, 96, 1}};
        for (const auto &c : cases) {
            if (std::min(size.width(), size.height()) < c.minSide)
                continue;
            for (const QString &from : {QString(), source}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()) + " source "
                             + std::to_string(!from.isEmpty()));
                ASSERT_TRUE(save(path(c.name), p, from));
                // The writer's reported path, so ".tif32" is opened as ".tif".
                QFile file(CResultWriter::FormatOf(path(c.name), 100)->m_strFilePath);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray expected = bytesWrittenLineByLine(p, c.format, c.flags, c.bpp, from);
                ASSERT_FALSE(expected.isEmpty());
                // A byte-for-byte match: the writer's fill and output must equal FreeImage's
                // output of a bitmap filled line by line.
                EXPECT_TRUE(file.readAll() == expected);
                // The caller's picture is as it was given.
                EXPECT_TRUE(p.pixels == given);
            }
        }
    }
}

// Looks into the platform's pool while the file is encoded: whether the
// block of the picture's size given back before the save is still there.
class CKeptBlockWatch : public RecordingReporter
{
public:
    // Each message of category 4 with a progress strictly between 0.5 and 1, the stretch in which
    // the file is written, takes the pool's kept block of m_uBytes and gives it back. It counts
    // how often the block was missing.
    explicit CKeptBlockWatch(size_t bytes) : m_uBytes(bytes) {}
    void AddMessage(unsigned int category, float progress) override
    {
        if (category == 4 && progress > 0.5f && progress < 1.0f) {
            void *block = PL_TakeKeptBlock(m_uBytes);
            m_iLooks += 1;
            m_iMissing += block ? 0 : 1;
            PL_GiveBackBlock(block, m_uBytes);
        }
        // Passed on so the messages are still recorded as usual.
        RecordingReporter::AddMessage(category, progress);
    }
    using RecordingReporter::AddMessage;

    const size_t m_uBytes;
    // The number of messages in the writing stretch. At least one is needed for the missing count
    // to mean anything.
    int m_iLooks = 0;
    int m_iMissing = 0;
};

// A 16-bit result of an even width takes no full-size block beside the
// picture: the pool's block of its size stays kept while the file is encoded.
TEST_F(ResultWriter, SixteenBitFilesOfAnEvenWidthTakeNoSecondPicture)
{
    // 64 pixels is an even width, so a 16-bit line of 64 x 6 bytes needs no padding.
    Picture p = testsupport::makeNoisePicture(64, 48, 5);
    const size_t bytes = size_t(p.width) * size_t(p.height) * 6;
    for (const char *name : {"own.tiff", "own.png", "own.jp2"}) {
        SCOPED_TRACE(name);
        // The pool is emptied, then given exactly one block of the picture's 16-bit size. A
        // missing block during encoding means the save took it for a copy.
        PL_ReleaseKeptBlocks();
        PL_GiveBackBlock(std::malloc(bytes), bytes);
        CKeptBlockWatch watch(bytes);
        // The watch is installed only around the save. The normal reporter is restored before the
        // ASSERT, so a failed save does not leave a local object as the reporter.
        CProgressReport::SetReporter(&watch);
        const bool saved = save(path(name), p);
        CProgressReport::SetReporter(&m_Reporter);
        ASSERT_TRUE(saved);
        EXPECT_GT(watch.m_iLooks, 0);
        EXPECT_EQ(watch.m_iMissing, 0);
    }
    // Emptied again so the block does not reach other tests.
    PL_ReleaseKeptBlocks();
}

// A JPEG source turned by its Exif orientation (6: turned right), made by a camera "Cam1".
QString turnedJpeg(const QTemporaryDir &dir)
{
    static const unsigned char kExif[] = {
        'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2a, 0, 8, 0, 0, 0, // header, directory at 8
        2, 0,                                                     // two entries
        0x0f, 0x01, 2, 0, 5, 0, 0, 0, 38, 0, 0, 0,                // Make, ASCII, 5 bytes at 38
        0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0,                 // Orientation 6
        0, 0, 0, 0,                                               // no next directory
        'C', 'a', 'm', '1', 0};
    // The raw Exif bytes are stored as an ExifRaw tag. The test below first checks that the saved
    // JPEG reads back with orientation 6.
    Bitmap b = modeltest::makePatternBitmap(8, 8);
    FITAG *tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "ExifRaw");
    FreeImage_SetTagType(tag, FIDT_BYTE);
    // Count and length are both the byte total, because an FIDT_BYTE item is one byte.
    FreeImage_SetTagCount(tag, sizeof(kExif));
    FreeImage_SetTagLength(tag, sizeof(kExif));
    FreeImage_SetTagValue(tag, kExif);
    FreeImage_SetMetadata(FIMD_EXIF_RAW, b.get(), "ExifRaw", tag);
    // The bitmap keeps the metadata after the tag is deleted, as the orientation check of the
    // saved file shows.
    FreeImage_DeleteTag(tag);
    return modeltest::saveBitmap(dir, "turned.jpg", b.get(), FIF_JPEG);
}

// Returns -1 when there is no Orientation tag. Otherwise the short value: 1 is upright, 6 is
// turned right.
int orientation(FIBITMAP *bitmap)
{
    FITAG *tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag)
        return -1;
    return *static_cast<const uint16_t *>(FreeImage_GetTagValue(tag));
}

// The loader turns JPEG pictures upright, so the copied metadata must not
// turn them again.
TEST_F(ResultWriter, JpegSourceOrientationBecomesUpright)
{
    const QString source = turnedJpeg(m_Dir);
    // The premise: the source must really read as turned, or the upright checks would prove
    // nothing.
    ASSERT_EQ(orientation(readBack(source).get()), 6);
    Picture p = testPicture();
    ASSERT_TRUE(save(path("turned_out.tif"), p, source));
    // TIFF tag 0x112 is the orientation. 1 means the rows are stored top-down and left to right.
    EXPECT_EQ(tiffEntry(path("turned_out.tif"), 0x112), 1) << "orientation";
    ASSERT_TRUE(save(path("turned_out.jpg"), p, source));
    EXPECT_EQ(orientation(readBack(path("turned_out.jpg")).get()), 1);
    // The JPEG keeps the rest of the Exif block (FreeImage's TIFF writer
    // stores no Exif tags of its own).
    const Bitmap jpeg = readBack(path("turned_out.jpg"));
    FITAG *make = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, jpeg.get(), "Make", &make));
    // The camera make survives, so the Exif block was copied and only the orientation was changed.
    EXPECT_STREQ(static_cast<const char *>(FreeImage_GetTagValue(make)), "Cam1");
}

TEST_F(ResultWriter, UnreadableSourceSavesWithoutMetadata)
{
    QFile broken(path("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first bytes are a JPEG start and APP0 marker, so the file looks like a JPEG by its
    // signature but does not decode.
    broken.write("\xff\xd8\xff\xe0 not really a jpeg");
    broken.close();
    Picture p = testPicture();
    // A broken file, a missing file and a name that is no path. Each still saves, without program
    // tags.
    for (const QString &source : {path("broken.jpg"), path("missing.jpg"), QStringLiteral("default name")}) {
        ASSERT_TRUE(save(path("u.tif"), p, source));
        const Bitmap b = readBack(path("u.tif"));
        ASSERT_TRUE(b);
        EXPECT_TRUE(iptcValue(b.get(), "OriginatingProgram").isEmpty());
    }
    // None of the three unreadable sources counts as an error of the save.
    EXPECT_TRUE(errors().empty());
}

TEST_F(ResultWriter, TagsAndDpiOnTheBitmap)
{
    Bitmap b(FreeImage_Allocate(2, 2, 24));
    CResultWriter::SetFreeImageDpi(b.get(), 300);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(b.get()), 11811u);
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(b.get()), 11811u);
    // A null bitmap is accepted and changes nothing.
    CResultWriter::SetFreeImageDpi(nullptr, 300);

    CResultWriter::add_tag(FIMD_IPTC, b.get(), "Headline", "one");
    // The second call replaces the first: one tag remains, holding "two".
    CResultWriter::add_tag(FIMD_IPTC, b.get(), "Headline", "two");
    FITAG *tag = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, b.get(), "Headline", &tag));
    EXPECT_EQ(FreeImage_GetTagType(tag), FIDT_ASCII);
    EXPECT_EQ(FreeImage_GetTagLength(tag), 4u) << "the terminating zero counts";
    EXPECT_EQ(FreeImage_GetTagCount(tag), 4u);
    EXPECT_EQ(iptcValue(b.get(), "Headline"), QStringLiteral("two"));
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_IPTC, b.get()), 1u);
}

// ---- Crops -------------------------------------------------------------------------------

TEST_F(ResultWriter, AspectNarrowsTheSelectionAroundItsCentre)
{
    struct Case
    {
        int width, height;
        SCropRect rect;
        float aspect;
        int left, top, right, bottom;
    };
    // Worked example: 400 x 300 at aspect 1 keeps the full height of 300 and centres a width of
    // 300, so left is (400 - 300) / 2 = 50. In the third case the selection is 300 x 300; at
    // aspect 2 the height shrinks to 150, so top is 75. An empty rectangle means the whole
    // picture, and a negative or zero aspect leaves the shape free.
    const Case cases[] = {
        {400, 300, {}, 1.0f, 50, 0, 350, 300},                   // square from 400 x 300
        {300, 400, {}, 1.0f, 0, 50, 300, 350},                   // square from 300 x 400
        {600, 300, {0.25f, 0.0f, 0.75f, 1.0f}, 2.0f, 150, 75, 450, 225}, // 2:1 from 300 x 300
        {600, 300, {0.0f, 0.0f, 1.0f, 1.0f}, 1.5f, 75, 0, 525, 300},  // wider than 1.5
        {400, 300, {}, -1.0f, 0, 0, 400, 300},                   // free
        {400, 300, {-0.5f, 0.1f, 2.0f, 0.9f}, 0.0f, 0, 30, 400, 270}, // clamped into the picture
    };
    for (const Case &c : cases) {
        SCropData crop;
        crop.m_Rect = c.rect;
        crop.m_fAspect = c.aspect;
        const SCropPixels p = CropPixels(crop, c.width, c.height);
        EXPECT_EQ(p.m_iLeft, c.left) << c.width << "x" << c.height << " aspect " << c.aspect;
        EXPECT_EQ(p.m_iTop, c.top) << c.width << "x" << c.height << " aspect " << c.aspect;
        EXPECT_EQ(p.m_iRight, c.right) << c.width << "x" << c.height << " aspect " << c.aspect;
        EXPECT_EQ(p.m_iBottom, c.bottom) << c.width << "x" << c.height << " aspect " << c.aspect;
    }
}

// Cut straight from the caller's picture: no copy of the whole picture is
// taken (and left in the pool) for it.
TEST_F(ResultWriter, CropWithoutCaptionIsAPlainCut)
{
    Picture p = testPicture();
    SCropData crop;
    crop.m_Rect = {0.0f, 0.0f, 1.0f, 1.0f};
    crop.m_fAspect = 1.0f;
    // The pool is emptied first, so any kept block found afterwards comes from this save.
    PL_ReleaseKeptBlocks();
    ASSERT_TRUE(save(path("crop.tiff"), p, {}, &crop));
    // Looks for a kept block the size of the whole 16-bit picture. None may be there; giving back
    // a null block is part of the same pairing.
    void *whole = PL_TakeKeptBlock(size_t(kWidth) * kHeight * 6);
    EXPECT_EQ(whole, nullptr);
    PL_GiveBackBlock(whole, size_t(kWidth) * kHeight * 6);
    const Bitmap b = readBack(path("crop.tiff"));
    ASSERT_TRUE(b);
    ASSERT_EQ(FreeImage_GetWidth(b.get()), unsigned(kHeight));
    ASSERT_EQ(FreeImage_GetHeight(b.get()), unsigned(kHeight));
    // 41 x 33 at aspect 1 gives a 33 x 33 cut centred at int(20.5 - 16.5) = 4.
    const int left = static_cast<int>(kWidth / 2.0f - kHeight / 2.0f);
    for (int y = 0; y < kHeight; ++y) {
        // The bottom-up scanline for picture row y. Each saved row must equal 33 pixels of the
        // picture from column 4.
        const uint16_t *line = reinterpret_cast<const uint16_t *>(FreeImage_GetScanLine(b.get(), kHeight - 1 - y));
        ASSERT_EQ(testsupport::compareBuffers(line, p.at(left, y), kHeight * 3), "") << "row " << y;
    }
}

TEST_F(ResultWriter, CaptionIsBurntInWithShadowAndBox)
{
    constexpr uint16_t kGrey = 40000;
    // A text pixel is 76/256 of what lies under it plus 180/256 of white: (40000 * 76 + 65535 *
    // 180) >> 8 = 57954.
    const uint16_t caption = (kGrey * 76 + 65535 * 180) >> 8;
    // The block covers columns 8..15 and rows 16..19 of a 24 x 24 crop.
    const BlockCaption block(QRectF(8.0 / 24, 16.0 / 24, 8.0 / 24, 4.0 / 24));
    SCropData crop;
    crop.m_strText = QStringLiteral("caption");
    // The middle half of 48 columns, a 24 x 24 crop from column 12.
    crop.m_Rect = {0.25f, 0.0f, 0.75f, 1.0f};
    for (bool background : {false, true}) {
        Picture p = testsupport::makePicture(48, 24, kGrey, kGrey, kGrey);
        crop.m_bCaptionBackground = background;
        ASSERT_TRUE(save(path("caption.tiff"), p, {}, &crop, &block));
        const Bitmap b = readBack(path("caption.tiff"));
        ASSERT_TRUE(b);
        ASSERT_EQ(FreeImage_GetWidth(b.get()), 24u);
        auto at = [&](int x, int y) {
            // The red channel of picture row y, found on scanline 23 - y.
            return reinterpret_cast<const uint16_t *>(FreeImage_GetScanLine(b.get(), 23 - y))[x * 3];
        };
        // Box pad 2: the text's own pixels sit under four darkening passes.
        const int under = background ? ((((kGrey * 240 >> 8) * 240 >> 8) * 240 >> 8) * 240 >> 8) : kGrey;
        EXPECT_EQ(at(10, 17), static_cast<uint16_t>((under * 76 + 65535 * 180) >> 8)) << background;
        // Without a box the text pixel is exactly the plain caption value, and with a box it
        // differs.
        EXPECT_EQ(at(10, 17) == caption, !background);
        EXPECT_LT(at(7, 17), kGrey) << "shadow beside the text";
        // Pixel (0,0) is far from the block, so it keeps the original grey.
        EXPECT_EQ(at(0, 0), kGrey) << "far from the text";
    }
}

// The crop's diagnostic lines in the order of the steps: the caption's
// picture, the crop's size, the text's rectangle found in it, then the
// shadow, the box and the copy, each with the time it took.
TEST_F(ResultWriter, CaptionedCropLogsItsStepsInOrder)
{
    // A 24 x 24 crop from column 12 with the text at its columns 8..15 and
    // rows 16..19: picture columns 20..27.
    const BlockCaption block(QRectF(8.0 / 24, 16.0 / 24, 8.0 / 24, 4.0 / 24));
    SCropData crop;
    crop.m_strText = QStringLiteral("caption");
    crop.m_Rect = {0.25f, 0.0f, 0.75f, 1.0f};
    crop.m_bCaptionBackground = true;
    Picture p = testsupport::makePicture(48, 24, 40000, 30000, 20000);
    std::vector<std::string> lines;
    {
        // Capture ends at the end of this scope, before the lines are examined.
        testsupport::LogCapture log;
        ASSERT_TRUE(save(path("logged.tiff"), p, {}, &crop, &block));
        lines = log.lines();
    }
    // Each pattern must match a whole line, so the parentheses of the rectangle are escaped and
    // times are any number of milliseconds.
    const char *const expected[] = {
        "QImage scaling Faktor: 1 - 24,24",
        "CropData.strText=caption",
        "[0-9]+ ms - Paint subtitle to QImage",
        "Crop Dimension: 48,24 to 24,24",
        "[0-9]+ ms - Find minimum rectangle of Text",
        "\\(20,16\\)-\\(27,19\\)",
        "[0-9]+ ms - Paint Text Shadows",
        "[0-9]+ ms - Paint Text Background",
        "[0-9]+ ms - Copy Text to Image",
    };
    auto line = lines.begin();
    for (const char *pattern : expected) {
        // Each search starts after the previous match. The order is enforced, while other lines
        // may sit between the expected ones.
        line = std::find_if(line, lines.end(),
                            [&](const std::string &l) { return std::regex_match(l, std::regex(pattern)); });
        ASSERT_TRUE(line != lines.end()) << "no line " << pattern << " after the lines before it in:\n"
                                     << ::testing::PrintToString(lines);
        ++line;
    }
    // Every step's line is written once.
    for (const char *step : {"Find minimum rectangle of Text", "Crop Dimension:", "Paint subtitle to QImage"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string &l) { return l.find(step) != std::string::npos; }),
                  1)
            << step;
}

// The caption's shadow and box darken a copy: the caller's picture comes
// back as it was given, whatever format the crop is written in.
TEST_F(ResultWriter, CaptionLeavesTheCallersPictureAsItWas)
{
    const BlockCaption block(QRectF(0.2, 0.6, 0.5, 0.2));
    SCropData crop;
    crop.m_strText = QStringLiteral("caption");
    crop.m_Rect = {0.1f, 0.1f, 0.9f, 0.9f};
    const Picture given = testsupport::makeNoisePicture(40, 30, 11);
    // A 16-bit TIFF, an 8-bit TIFF and a float PFM, each with and without the box.
    for (const char *name : {"kept.tiff", "kept.tif", "kept.pfm"})
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string(name) + (background ? " with box" : ""));
            crop.m_bCaptionBackground = background;
            // A fresh copy for each save, so a change by an earlier save cannot hide a change by a
            // later one.
            Picture p = given;
            ASSERT_TRUE(save(path(name), p, {}, &crop, &block));
            EXPECT_EQ(testsupport::comparePictures(p, given), "");
        }
}

// A crop wider than the caption's largest side paints the caption at half
// size; every column of the saved picture takes the text of its nearest
// column there, across the words of 64 columns the writer reads it by.
TEST_F(ResultWriter, ScaledCaptionReachesEveryColumnItCovers)
{
    // The default crop rectangle covers the whole width.
    constexpr int kWide = 16400; // caption picture 8200 x 2
    constexpr uint16_t kGrey = 40000;
    const uint16_t caption = (kGrey * 76 + 65535 * 180) >> 8;
    // Caption columns 2050..4099 of all rows: picture columns 4100..8199.
    const BlockCaption block(QRectF(0.25, 0.0, 0.25, 1.0));
    SCropData crop;
    crop.m_strText = QStringLiteral("caption");
    crop.m_bCaptionBackground = false;
    Picture p = testsupport::makePicture(kWide, 4, kGrey, kGrey, kGrey);
    ASSERT_TRUE(save(path("wide.tiff"), p, {}, &crop, &block));
    const Bitmap b = readBack(path("wide.tiff"));
    ASSERT_TRUE(b);
    ASSERT_EQ(FreeImage_GetWidth(b.get()), unsigned(kWide));
    for (int y = 0; y < 4; ++y) {
        const auto *line = reinterpret_cast<const uint16_t *>(FreeImage_GetScanLine(b.get(), 3 - y));
        // Both ends of the covered span and points inside it.
        for (int x : {4100, 4101, 4163, 4164, 6000, 8199})
            EXPECT_EQ(line[3 * x], caption) << x << "," << y;
        // Points outside the span, including 40 columns beyond each end, must keep the grey.
        for (int x : {0, 64, 4000, 4099 - 40, 8200 + 40, kWide - 1})
            EXPECT_NE(line[3 * x], caption) << x << "," << y;
    }
}

// The caption is painted into the crop's own memory: a save leaves no block
// of the caption picture's size behind in the pool.
TEST_F(ResultWriter, CaptionTakesNoPictureBlockOfItsOwn)
{
    constexpr int kW = 37;
    constexpr int kH = 23;
    // At 37 x 23 the block covers about columns 7..25 and rows 14..18, so pixel (15, 16) lies
    // under the text.
    const BlockCaption block(QRectF(0.2, 0.6, 0.5, 0.2));
    SCropData crop;
    crop.m_strText = QStringLiteral("caption");
    crop.m_bCaptionBackground = false;
    Picture p = testsupport::makePicture(kW, kH, 30000, 30000, 30000);
    // The pool is emptied so a kept block found after the save comes from it. A block of 37 x 23 x
    // 4 bytes would be a separate 32-bit caption picture.
    PL_ReleaseKeptBlocks();
    ASSERT_TRUE(save(path("own.tiff"), p, {}, &crop, &block));
    void *picture = PL_TakeKeptBlock(size_t(kW) * kH * 4);
    EXPECT_EQ(picture, nullptr);
    PL_GiveBackBlock(picture, size_t(kW) * kH * 4);
    const Bitmap b = readBack(path("own.tiff"));
    ASSERT_TRUE(b);
    const auto *line = reinterpret_cast<const uint16_t *>(FreeImage_GetScanLine(b.get(), kH - 1 - 16));
    // (30000 * 76 + 65535 * 180) >> 8 = 54985, the caption value without a box.
    EXPECT_EQ(line[3 * 15], (30000 * 76 + 65535 * 180) >> 8) << "the text is burnt in";
}

TEST_F(ResultWriter, CropNarrowerThanAPixelSavesTheWholePicture)
{
    Picture p = testPicture();
    SCropData crop;
    // Left and right are both 0.5, a zero-width selection. It is written as the uncropped picture,
    // not as an error.
    crop.m_Rect = {0.5f, 0.0f, 0.5f, 1.0f};
    ASSERT_TRUE(save(path("whole.tiff"), p, {}, &crop));
    const Bitmap b = readBack(path("whole.tiff"));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b.get()), unsigned(kWidth));
    EXPECT_TRUE(errors().empty());
}

// ---- Re-fusion of HDR results ------------------------------------------------------------

class ResultWriterRefusion : public ResultWriter
{
protected:
    void SetUp() override
    {
        ResultWriter::SetUp();
        m_pSeries = std::make_unique<CExposureSeries>();
        // An exposure of twice the size whose preview is kWidth x kHeight. The preview gets the
        // gradient, and the working width must equal kWidth.
        m_pPicture = modeltest::makeExposure(2 * kWidth, 2 * kHeight, kWidth, kHeight).release();
        const Picture g = testsupport::makeGradientPicture(kWidth, kHeight);
        std::copy(g.pixels.begin(), g.pixels.end(), m_pPicture->m_pusPreviewBuffer);
        m_pSeries->AddExposure(m_pPicture);
        ASSERT_EQ(m_pSeries->CurrentWidth(), kWidth);
    }
    void TearDown() override
    {
        m_pSeries.reset();
        ResultWriter::TearDown();
    }
    // True when the black buffer came out re-fused (anything but black).
    bool refused(Picture &black, const SCropData *crop)
    {
        EXPECT_TRUE(save(path("fused.pfm"), black, {}, crop, nullptr, true));
        const Bitmap b = readBack(path("fused.pfm"));
        EXPECT_TRUE(b);
        if (!b)
            return false;
        // Sums the three channels of the bottom scanline. The black input gives 0 when converted
        // and a positive sum when replaced by fusing the gradient.
        const float *px = reinterpret_cast<const float *>(FreeImage_GetScanLine(b.get(), 0));
        float sum = 0.0f;
        for (unsigned i = 0; i < FreeImage_GetWidth(b.get()) * 3; ++i)
            sum += px[i];
        return sum > 0.0f;
    }

    std::unique_ptr<CExposureSeries> m_pSeries;
    CExposure *m_pPicture = nullptr;
};

TEST_F(ResultWriterRefusion, OnlyAnUncroppedResultAtTheWorkingSizeIsFusedAgain)
{
    Picture black = testsupport::makePicture(kWidth, kHeight, 0, 0, 0);
    EXPECT_TRUE(refused(black, nullptr));

    // A crop record over the whole picture keeps the working size.
    const SCropData crop;
    EXPECT_FALSE(refused(black, &crop)) << "a crop is converted";

    Picture other = testsupport::makePicture(kWidth - 1, kHeight, 0, 0, 0);
    EXPECT_FALSE(refused(other, nullptr)) << "another size is converted";

    // With the only exposure inactive, nothing can be fused, so the black buffer is converted.
    m_pPicture->m_bActive = false;
    EXPECT_FALSE(refused(black, nullptr)) << "an inactive picture is not fused";
}

// ---- Faults and bad input ----------------------------------------------------------------

TEST_F(ResultWriter, UnknownSuffixReportsAFileError)
{
    Picture p = testPicture();
    // An upper-case suffix and no suffix are both unknown. No file may appear, and the only error
    // is the file error.
    for (const char *name : {"bild.JPG", "bild"}) {
        m_Reporter.clear();
        EXPECT_FALSE(save(path(name), p)) << name;
        EXPECT_FALSE(QFile::exists(path(name))) << name;
        EXPECT_EQ(errors(), std::vector<std::string>{fileError(path(name))}) << name;
    }
}

TEST_F(ResultWriter, SaveTellsWhetherItWrote)
{
    Picture p = testPicture();
    EXPECT_TRUE(save(path("ok.png"), p));
    EXPECT_TRUE(errors().empty());

    // A folder that is a file defeats every user, root included.
    QFile file(path("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString target = path("plain") + QStringLiteral("/x.png");
    EXPECT_FALSE(save(target, p));
    EXPECT_EQ(errors(), std::vector<std::string>{fileError(target)});
}

TEST_F(ResultWriter, ReadOnlyFolderKeepsTheOldFile)
{
    Picture p = testPicture();
    QDir(m_Dir.path()).mkdir(QStringLiteral("ro"));
    const QString target = path("ro/old.png");
    ASSERT_TRUE(save(target, p));
    // The old file's bytes, taken before the folder becomes read-only.
    const QByteArray before = [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    Picture other = testsupport::makePicture(kWidth, kHeight, 1, 2, 3);
    // The support's permission bypass is switched off for the failing save and back on before the
    // folder is made writable again.
    ASSERT_TRUE(testsupport::setPermissionBypass(false));
    EXPECT_FALSE(save(target, other));
    testsupport::setPermissionBypass(true);
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(errors(), std::vector<std::string>{fileError(target)});
}

TEST_F(ResultWriter, FailedEncodeKeepsTheOldFile)
{
    Picture p = testPicture();
    const QString target = path("old.jp2");
    ASSERT_TRUE(save(target, p));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // Too small for the encoder's resolution levels: the encoder fails midway.
    Picture tiny = testsupport::makePicture(8, 8, 1, 2, 3);
    EXPECT_FALSE(save(target, tiny));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(errors(), std::vector<std::string>{fileError(target)});
}

// The nine formats, each with and without a readable source (without one
// the TIFF writer once wrote straight into the file): on a full disk every
// save reports the file error and an existing file keeps every byte.
TEST_F(ResultWriter, AFullDiskKeepsTheOldFileInEveryFormat)
{
    // The folder's free room can be set. It is unlimited whenever a file must be written
    // completely.
    testsupport::CFullDisk disk;
    const QString source = sourceWithHeadline();
    Picture old = testPicture();
    Picture update = testsupport::makeNoisePicture(kWidth, kHeight, 5);
    for (const char *name : {"full.tif", "full.jpg", "full.tiff", "full.png", "full.jp2", "full.hdr", "full.exr",
                             "full.tif32", "full.pfm"}) {
        for (const QString &from : {QString(), source}) {
            SCOPED_TRACE(std::string(name) + (from.isEmpty() ? " without source" : " with source"));
            const QString target = disk.Folder() + QLatin1Char('/') + QString::fromUtf8(name);
            // The writer's own path, so the ".tif32" case reads the ".tif" file.
            const QString written = CResultWriter::FormatOf(target, 100)->m_strFilePath;
            disk.Unlimited();
            ASSERT_TRUE(save(target, old, from));
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            // No room at all, then half the old file's size, so the failure comes at the start and
            // part-way through the write.
            for (const qint64 room : {qint64(0), qint64(before.size() / 2)}) {
                m_Reporter.clear();
                disk.Leave(room);
                EXPECT_FALSE(save(target, update, from)) << room;
                disk.Unlimited();
                EXPECT_EQ(errors(), std::vector<std::string>{fileError(target)}) << room;
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_TRUE(file.readAll() == before) << room;
                file.close();
            }
            // Only the old file remains, so the writer leaves no temporary file behind after a
            // failed save.
            EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
            // Removed so the next format and source start from an empty folder.
            QFile::remove(written);
        }
    }
}

// An encoding whose output cannot be kept (no memory) fails at once in
// every format: OpenJPEG, which retries a write that stored nothing, ends
// too, and an existing file stays.
TEST_F(ResultWriter, AnEncodingThatCannotBeKeptFailsAtOnce)
{
    Picture old = testPicture();
    Picture update = testsupport::makeNoisePicture(kWidth, kHeight, 9);
    for (const char *name : {"m.tif", "m.jpg", "m.tiff", "m.png", "m.jp2", "m.hdr", "m.exr", "m.tif32", "m.pfm"}) {
        SCOPED_TRACE(name);
        const QString target = path(name);
        ASSERT_TRUE(save(target, old));
        const QString written = CResultWriter::FormatOf(target, 100)->m_strFilePath;
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        m_Reporter.clear();
        // Limits the encoder's output to 200 bytes. -1 lifts the limit right after the save,
        // before any assertion, so later saves are not limited.
        CResultWriter::SetEncodeRoom(200);
        EXPECT_FALSE(save(target, update));
        CResultWriter::SetEncodeRoom(-1);
        EXPECT_EQ(errors(), std::vector<std::string>{fileError(target)});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == before);
    }
}

// The category's progress never falls and moves while the file is written,
// with and without a crop and caption, instead of waiting for the end.
TEST_F(ResultWriter, ProgressMovesWhileTheFileIsWritten)
{
    Picture p = testsupport::makeNoisePicture(240, 160, 3);
    SCropData crop;
    crop.m_bHasSelection = true;
    crop.m_Rect = SCropRect{0.1f, 0.1f, 0.9f, 0.9f};
    crop.m_strText = QStringLiteral("caption");
    const BlockCaption painter(QRectF(0.2, 0.7, 0.5, 0.1));
    const SCropData *const cuts[] = {nullptr, &crop};
    for (const char *name : {"moves.tiff", "moves.png"}) {
        for (const SCropData *cut : cuts) {
            SCOPED_TRACE(std::string(name) + (cut ? " cropped" : ""));
            m_Reporter.clear();
            ASSERT_TRUE(save(path(name), p, {}, cut, &painter));
            std::vector<float> progress;
            // Negative progress values are left out. The rest must never fall, must end at 1.0 and
            // must include at least five values between 0.5 and 1.
            for (const auto &e : m_Reporter.events())
                if (e.category == 4 && e.progress >= 0.0f)
                    progress.push_back(e.progress);
            ASSERT_FALSE(progress.empty());
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            EXPECT_EQ(progress.back(), 1.0f);
            const auto writing = std::count_if(progress.begin(), progress.end(),
                                               [](float v) { return v > 0.5f && v < 1.0f; });
            EXPECT_GE(writing, 5);
        }
    }
}

TEST_F(ResultWriter, EmptyPictureIsReportedAndNotWritten)
{
    uint16_t pixel[3] = {1, 2, 3};
    // Zero width and height with a valid three-value buffer. Nothing is written, and the last
    // message is the memory error.
    EXPECT_FALSE(CResultWriter::SaveImageFile(path("empty.tiff"), pixel, 100, false, 0, 0, {}, nullptr));
    EXPECT_FALSE(QFile::exists(path("empty.tiff")));
    const auto events = m_Reporter.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text.toStdString(), "Nicht genug Arbeitsspeicher zum Speichern verfügbar.");
    EXPECT_EQ(events.back().level, 2u);
    EXPECT_EQ(events.back().category, 4u);
    // The final message closes the category at a progress of 1 even though nothing was saved.
    EXPECT_EQ(events.back().progress, 1.0f);
}

TEST_F(ResultWriter, NonAsciiPathIsWritten)
{
    Picture p = testPicture();
    // Non-ASCII letters and a currency sign in the file name.
    const QString target = path("Bild_äöü_€.tiff");
    ASSERT_TRUE(save(target, p));
    const Bitmap b = readBack(target);
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b.get()), unsigned(kWidth));
    const auto texts = m_Reporter.texts();
    // The last reporter text is the success message of category 4 at level 0.
    EXPECT_EQ(texts.back(), "4/0 Speichern erfolgreich");
    // Nothing beside the file: the temporary file was renamed.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace

} // namespace test_resultwriter

// Picture files read in the decoder process: hostile files never take the
// program down and leave its picture alone; sound files arrive exactly as an
// in-process FreeImage load gives them; odd paths, a missing, crashing,
// hanging or killed decoder and a cancel end cleanly.

#include "model/exposure.h"
#include "model/guiwait.h"
#include "model/imageloader.h"
#include "model/picturefile.h"

#include "tests/model/test_model_support.h"
#include "tests/support/bitmapcompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace modeltest;
using testsupport::LogCapture;

namespace {

using Bytes = QByteArray;

void be16(Bytes &b, unsigned v)
{
    b.append(char(v >> 8)).append(char(v));
}
void be32(Bytes &b, unsigned v)
{
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}
void le16(Bytes &b, unsigned v)
{
    b.append(char(v)).append(char(v >> 8));
}
void le32(Bytes &b, unsigned v)
{
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
// A NUL-terminated name as the EXR header stores it.
void cstr(Bytes &b, const char *s)
{
    b.append(s).append('\0');
}

// RGB Photoshop file whose channel count, read as a signed short, is -1:
// with RLE data FreeImage sizes its line table from it.
Bytes psdNegativeChannelCount()
{
    Bytes b("8BPS");
    be16(b, 1);
    b.append(6, '\0');
    be16(b, 0xFFFF); // channels
    be32(b, 16);     // height
    be32(b, 16);     // width
    be16(b, 8);      // depth
    be16(b, 3);      // RGB
    be32(b, 0);      // colour mode data
    be32(b, 0);      // image resources
    be32(b, 0);      // layers and masks
    be16(b, 1);      // RLE
    for (int i = 0; i < 400; ++i)
        b.append(char(i * 7));
    return b;
}

// Binary PBM declaring a width beyond 32 bits.
Bytes pbmHugeWidth()
{
    return Bytes("P4\n4000000000 3\n") + Bytes(64, char(0x55));
}

// Planar (separate) TIFF with one strip offset where four are needed:
// FreeImage's TIFF reader asserts and aborts.
Bytes tiffInconsistentStrips()
{
    Bytes b("II");
    le16(b, 42);
    le32(b, 0);
    for (int i = 0; i < 200; ++i)
        b.append(char(i * 37));
    const unsigned ifd = unsigned(b.size());
    b[4] = char(ifd);
    b[5] = char(ifd >> 8);
    const unsigned entries[][4] = {
        {256, 4, 1, 16},       {257, 4, 1, 16}, {258, 3, 2, 8 | (8u << 16)}, {259, 3, 1, 1}, {262, 3, 1, 5},
        {273, 4, 1, 8},        {277, 3, 1, 2},  {278, 4, 1, 8},              {279, 4, 1, 1000000},
        {284, 3, 1, 2},
    };
    le16(b, sizeof(entries) / sizeof(entries[0]));
    for (const auto &e : entries) {
        le16(b, e[0]);
        le16(b, e[1]);
        le32(b, e[2]);
        le32(b, e[3]);
    }
    le32(b, 0);
    return b;
}

// OpenEXR header whose data window holds 65536 x 32768 = 2^31 pixels.
Bytes exrHugeHeader()
{
    Bytes b("\x76\x2f\x31\x01\x02\x00\x00\x00", 8);
    cstr(b, "channels");
    cstr(b, "chlist");
    le32(b, 19);
    cstr(b, "R");
    le32(b, 2);
    le32(b, 0);
    le32(b, 1);
    le32(b, 1);
    b.append('\0');
    cstr(b, "compression");
    cstr(b, "compression");
    le32(b, 1);
    b.append('\0');
    for (const char *window : {"dataWindow", "displayWindow"}) {
        cstr(b, window);
        cstr(b, "box2i");
        le32(b, 16);
        le32(b, 0);
        le32(b, 0);
        le32(b, 65535);
        le32(b, 32767);
    }
    cstr(b, "lineOrder");
    cstr(b, "lineOrder");
    le32(b, 1);
    b.append('\0');
    cstr(b, "pixelAspectRatio");
    cstr(b, "float");
    le32(b, 4);
    le32(b, 0x3f800000);
    cstr(b, "screenWindowCenter");
    cstr(b, "v2f");
    le32(b, 8);
    le32(b, 0);
    le32(b, 0);
    cstr(b, "screenWindowWidth");
    cstr(b, "float");
    le32(b, 4);
    le32(b, 0x3f800000);
    b.append('\0');
    b.append(64, '\0');
    return b;
}

// 33 bytes of GIF declaring a 65535 x 65535 picture (4.3 GB as FreeImage
// holds it); GIF has no header-only load, so only the memory cap stops it.
Bytes gifHugeSize()
{
    Bytes b("GIF89a");
    le16(b, 65535);
    le16(b, 65535);
    b.append(3, '\0');
    b.append(char(0x2C));
    le16(b, 0);
    le16(b, 0);
    le16(b, 65535);
    le16(b, 65535);
    b.append('\0').append(char(2)).append(char(2)).append(char(0x44)).append(char(1)).append('\0').append(char(0x3B));
    b.append(int(33 - b.size()), '\0');
    return b;
}

class PictureFile : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Short limits keep the hostile cases quick; a sound small picture
        // still fits them many times over.
        CPictureFile::SLimits limits = CPictureFile::DefaultLimits();
        limits.m_iWallMilliseconds = 20000;
        limits.m_iCpuSeconds = 10;
        CPictureFile::SetLimits(&limits);
    }
    void TearDown() override
    {
        CPictureFile::SetLimits(nullptr);
        CPictureFile::SetDecoderPath(QString());
        MP_UI_SetIsCalculatingCancelRequest(0);
        ModelTest::TearDown();
    }
    QString write(const char *name, const Bytes &bytes)
    {
        const QString path = m_Dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    static Bytes fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : Bytes();
    }
    // A stand-in decoder: a shell script with the given body.
    QString fakeDecoder(const char *body)
    {
        const QString path = write("fake-decoder", Bytes("#!/bin/sh\n") + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    std::vector<std::string> levelTexts(unsigned level) const
    {
        std::vector<std::string> out;
        const std::string prefix = "1/" + std::to_string(level) + " ";
        for (const std::string &t : m_Reporter.texts())
            if (t.rfind(prefix, 0) == 0)
                out.push_back(t.substr(prefix.size()));
        return out;
    }
    // The real decoder behind a stand-in that counts its starts (after
    // running before, when given).
    void useCountingDecoder(const QByteArray &before = QByteArray())
    {
        CPictureFile::SetDecoderPath(QString());
        const QByteArray body = "echo x >> '" + QFile::encodeName(startsFile()) + "'; " + before + "\nexec '"
                                + QFile::encodeName(CPictureFile::DecoderPath()) + "' \"$@\"";
        CPictureFile::SetDecoderPath(fakeDecoder(body.constData()));
    }
    // The counting decoder's starts since the last call.
    int decoderStarts()
    {
        const int count = int(fileBytes(startsFile()).count('\n'));
        QFile::remove(startsFile());
        return count;
    }
    QString startsFile() const { return m_Dir.filePath(QStringLiteral("starts.txt")); }
    // One file through the loader in load mode.
    FIBITMAP *loadOne(const QString &path)
    {
        CImageLoader loader;
        loader.Enqueue(path, true);
        loader.Load();
        return loader.m_vecBitmaps.value(0);
    }

    QTemporaryDir m_Dir;
};

// A float picture of 37 x 23 whose channels differ, with runs and
// unrepeated stretches in its packed rows.
Bitmap radiancePicture()
{
    Bitmap bitmap(FreeImage_AllocateT(FIT_RGBF, 37, 23));
    for (unsigned y = 0; y < 23; ++y) {
        auto *line = reinterpret_cast<FIRGBF *>(FreeImage_GetScanLine(bitmap.get(), y));
        for (unsigned x = 0; x < 37; ++x)
            line[x] = FIRGBF{0.5f + float(x) / 37.0f, 0.25f + float(y) / 23.0f, 1.0f + float((x + y) % 5) * 0.1f};
    }
    return bitmap;
}

// A Radiance picture of 37 x 23 flat pixels (the first does not begin a
// packed row).
Bytes flatRadiancePicture()
{
    Bytes b("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 23 +X 37\n");
    for (unsigned i = 0; i < 37 * 23; ++i)
        b.append(char(100 + i % 50)).append(char(60 + i % 30)).append(char(20 + i % 70)).append(char(128));
    return b;
}

struct SPictureState
{
    int width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    std::vector<uint16_t> full, preview;
    bool operator==(const SPictureState &o) const
    {
        return width == o.width && height == o.height && previewWidth == o.previewWidth
               && previewHeight == o.previewHeight && full == o.full && preview == o.preview;
    }
};

SPictureState stateOf(const CExposure &e)
{
    SPictureState s;
    s.width = e.m_iWidth;
    s.height = e.m_iHeight;
    s.previewWidth = e.m_iPreviewWidth;
    s.previewHeight = e.m_iPreviewHeight;
    s.full.assign(e.m_pusBuffer, e.m_pusBuffer + size_t(e.m_iWidth) * e.m_iHeight * 3);
    s.preview.assign(e.m_pusPreviewBuffer, e.m_pusPreviewBuffer + size_t(e.m_iPreviewWidth) * e.m_iPreviewHeight * 3);
    return s;
}

} // namespace

// An 8-bit grey TIFF as cameras and most programs write it: the directory
// first, then the picture in strips of 8 rows.
Bytes tiffDirectoryFirst(unsigned width, unsigned height)
{
    const unsigned rows = 8, strips = (height + rows - 1) / rows, entries = 10;
    const unsigned tables = 8 + 2 + entries * 12 + 4;
    const unsigned data = tables + strips * 8;
    Bytes b("II");
    le16(b, 42);
    le32(b, 8);
    le16(b, entries);
    const auto entry = [&b](unsigned tag, unsigned type, unsigned count, unsigned value) {
        le16(b, tag);
        le16(b, type);
        le32(b, count);
        le32(b, value);
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1); // no compression
    entry(262, 3, 1, 1); // black is zero
    entry(273, 4, strips, tables);
    entry(277, 3, 1, 1);
    entry(278, 4, 1, rows);
    entry(279, 4, strips, tables + strips * 4);
    entry(284, 3, 1, 1);
    le32(b, 0);
    for (unsigned s = 0; s < strips; ++s)
        le32(b, data + s * rows * width);
    for (unsigned s = 0; s < strips; ++s)
        le32(b, std::min(rows, height - s * rows) * width);
    for (unsigned i = 0; i < width * height; ++i)
        b.append(char(i * 7));
    return b;
}

TEST_F(PictureFile, HostileFilesNeverTakeTheProgramDownNorTouchItsPicture)
{
    // The program's own picture, loaded through the loader like any other.
    const QString own = saveBitmap(m_Dir, "own.jpg", makePatternBitmap(37, 23).get(), FIF_JPEG);
    CExposure picture;
    FIBITMAP *ownBitmap = loadOne(own);
    ASSERT_NE(ownBitmap, nullptr);
    ASSERT_TRUE(picture.Load(own, ownBitmap));
    ASSERT_TRUE(picture.Prepare(ownBitmap, -1.0f));
    const SPictureState before = stateOf(picture);
    const Bytes ownBytes = fileBytes(own);

    const Bitmap small = makePatternBitmap(64, 48);
    const Bytes sound = fileBytes(saveBitmap(m_Dir, "sound.jpg", small.get(), FIF_JPEG, 90));
    const struct
    {
        const char *name;
        Bytes bytes;
        const char *cause; // in the diagnostic log
    } cases[] = {
        {"negative.psd", psdNegativeChannelCount(), "memory limit reached"},
        {"wide.pbm", pbmHugeWidth(), "refused, declared"},
        {"strips.tif", tiffInconsistentStrips(), "signal 6"},
        {"huge.exr", exrHugeHeader(), "refused, declared 65536 x 32768 pixels"},
        {"huge.gif", gifHugeSize(), "memory limit reached"},
        {"cut.jpg", sound.left(sound.size() * 6 / 10), "FreeImage: Premature end of JPEG file"},
    };
    ASSERT_EQ(cases[4].bytes.size(), 33);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.name, c.bytes);
        m_Reporter.clear();
        LogCapture log;
        FIBITMAP *bitmap = loadOne(path);
        EXPECT_TRUE(log.contains(c.cause)) << log.text();
        const bool truncated = std::string(c.name) == "cut.jpg";
        if (truncated) {
            // What is there loads; the user is warned.
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(FreeImage_GetWidth(bitmap), 64u);
            EXPECT_EQ(FreeImage_GetHeight(bitmap), 48u);
            CPictureFile::Unload(bitmap);
            // As an error, so that the progress window waits with its log.
            EXPECT_EQ(levelTexts(2), std::vector<std::string>{"Datei ist unvollständig oder beschädigt: cut.jpg"});
            EXPECT_TRUE(levelTexts(1).empty());
        } else {
            EXPECT_EQ(bitmap, nullptr);
            EXPECT_EQ(levelTexts(2), std::vector<std::string>{std::string("Datei ist kein Bild: ") + c.name});
        }
        EXPECT_TRUE(stateOf(picture) == before);

        // The picture's own file replaced by the hostile one: the reload
        // fails and keeps the picture as it was.
        write("own.jpg", c.bytes);
        m_Reporter.clear();
        EXPECT_FALSE(picture.Reload());
        EXPECT_TRUE(stateOf(picture) == before);
        write("own.jpg", ownBytes);
    }
}

// Files cut in their pixel data that FreeImage reads without a word or
// with a note of its own: what is there loads, and the user is warned.
TEST_F(PictureFile, CutFilesLoadWithTheDamageWarning)
{
    const Bitmap picture = makePatternBitmap(37, 23);
    const Bytes bmp = fileBytes(saveBitmap(m_Dir, "whole.bmp", picture.get(), FIF_BMP));
    const Bytes tif = tiffDirectoryFirst(37, 23);
    const Bytes packedHdr = fileBytes(saveBitmap(m_Dir, "whole.hdr", radiancePicture().get(), FIF_HDR));
    const Bytes flatHdr = flatRadiancePicture();
    // Radiance pictures a byte short: FreeImage reads them with one pixel changed.
    const struct
    {
        const char *name;
        Bytes bytes;
    } cases[] = {{"whole.tif", tif},
                 {"cut.bmp", bmp.left(bmp.size() * 2 / 3)},
                 {"cut.tif", tif.left(tif.size() * 2 / 3)},
                 {"whole-packed.hdr", packedHdr},
                 {"cut-packed.hdr", packedHdr.left(packedHdr.size() - 1)},
                 {"whole-flat.hdr", flatHdr},
                 {"cut-flat.hdr", flatHdr.left(flatHdr.size() - 1)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Reporter.clear();
        FIBITMAP *bitmap = loadOne(write(c.name, c.bytes));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(bitmap), 37u);
        CPictureFile::Unload(bitmap);
        const bool cut = std::string(c.name).rfind("cut", 0) == 0;
        EXPECT_EQ(levelTexts(2), cut ? std::vector<std::string>{"Datei ist unvollständig oder beschädigt: "
                                                                + std::string(c.name)}
                                     : std::vector<std::string>{});
    }
}

// Everything the loader reads comes back as FreeImage gives it in-process:
// pixels, layout, palette, transparency, background, ICC profile, metadata
// and thumbnail.
TEST_F(PictureFile, SoundFilesArriveExactlyAsAnInProcessLoad)
{
    Bitmap deep(FreeImage_AllocateT(FIT_RGB16, 37, 23));
    for (unsigned y = 0; y < 23; ++y) {
        auto *line = reinterpret_cast<FIRGB16 *>(FreeImage_GetScanLine(deep.get(), y));
        for (unsigned x = 0; x < 37; ++x)
            line[x] = FIRGB16{WORD(x * 1771 + y), WORD(y * 2857 + 3), WORD((x ^ y) * 997)};
    }
    // Many strips and a width no vector or band divides.
    Bitmap wideDeep(FreeImage_AllocateT(FIT_RGB16, 301, 97));
    for (unsigned y = 0; y < 97; ++y) {
        auto *line = reinterpret_cast<FIRGB16 *>(FreeImage_GetScanLine(wideDeep.get(), y));
        for (unsigned x = 0; x < 301; ++x)
            line[x] = FIRGB16{WORD(x * 211 + y * 7), WORD(y * 677 + x), WORD((x * y) * 13)};
    }
    Bitmap wideFloat(FreeImage_AllocateT(FIT_RGBF, 301, 97));
    Bitmap alphaFloat(FreeImage_AllocateT(FIT_RGBAF, 37, 23));
    for (unsigned y = 0; y < 97; ++y) {
        auto *line = reinterpret_cast<FIRGBF *>(FreeImage_GetScanLine(wideFloat.get(), y));
        for (unsigned x = 0; x < 301; ++x)
            line[x] = FIRGBF{x * 0.01f, y * 0.37f - 3.0f, float(x ^ y) / 64.0f};
    }
    for (unsigned y = 0; y < 23; ++y) {
        auto *line = reinterpret_cast<FIRGBAF *>(FreeImage_GetScanLine(alphaFloat.get(), y));
        for (unsigned x = 0; x < 37; ++x)
            line[x] = FIRGBAF{x * 0.25f, y * 0.5f, 1.0f / float(x + 1), float(y) / 23.0f};
    }
    // A file cut in its pixels: FreeImage fills the rest and tells of it.
    const auto truncatedCopy = [this](const QString &path) {
        const Bytes bytes = fileBytes(path);
        return write("cut-deep-short.tif", bytes.left(bytes.size() * 2 / 3));
    };
    Bitmap wide(FreeImage_AllocateT(FIT_RGBF, 37, 23));
    for (unsigned y = 0; y < 23; ++y) {
        auto *line = reinterpret_cast<FIRGBF *>(FreeImage_GetScanLine(wide.get(), y));
        for (unsigned x = 0; x < 37; ++x)
            line[x] = FIRGBF{x * 0.125f - 1.0f, y * 3.5f, (x + y) / 7.0f};
    }
    // An RGB display profile libpng accepts (D50, no tags); the tail makes
    // its compressed form long enough for libpng's reader.
    Bytes icc(400, '\0');
    const auto put = [&icc](int at, const char *four) { std::memcpy(icc.data() + at, four, 4); };
    icc[2] = char(400 >> 8);
    icc[3] = char(400 & 0xFF);
    icc[8] = 2;
    icc[9] = 0x10;
    put(12, "mntr");
    put(16, "RGB ");
    put(20, "XYZ ");
    put(36, "acsp");
    const unsigned char d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::memcpy(icc.data() + 68, d50, 12);
    for (int i = 132; i < 400; ++i)
        icc[i] = char((uint32_t(i) * 2654435761u) >> 13);
    FreeImage_CreateICCProfile(deep.get(), icc.data(), long(icc.size()));
    Bitmap profiled = makePatternBitmap(37, 23);
    FreeImage_CreateICCProfile(profiled.get(), icc.data(), long(icc.size()));
    Bitmap palette(FreeImage_Allocate(37, 23, 8));
    for (unsigned y = 0; y < 23; ++y)
        for (unsigned x = 0; x < 37; ++x)
            FreeImage_GetScanLine(palette.get(), y)[x] = BYTE(x * 5 + y);
    for (int i = 0; i < 256; ++i)
        FreeImage_GetPalette(palette.get())[i] = RGBQUAD{BYTE(i), BYTE(i * 3), BYTE(255 - i), 0};
    BYTE alpha[3] = {0, 128, 255};
    FreeImage_SetTransparencyTable(palette.get(), alpha, 3);
    RGBQUAD background{9, 99, 199, 0};
    FreeImage_SetBackgroundColor(palette.get(), &background);

    const struct
    {
        QString path;
        FREE_IMAGE_FORMAT format;
        int flags;
    } files[] = {
        {saveBitmap(m_Dir, "deep.tif", deep.get(), FIF_TIFF), FIF_TIFF, 0},
        // 16-bit RGB TIFFs in every compression FreeImage writes.
        {saveBitmap(m_Dir, "deep-plain.tif", deep.get(), FIF_TIFF, TIFF_NONE), FIF_TIFF, 0},
        {saveBitmap(m_Dir, "deep-deflate.tif", deep.get(), FIF_TIFF, TIFF_ADOBE_DEFLATE), FIF_TIFF, 0},
        {saveBitmap(m_Dir, "deep-packbits.tif", deep.get(), FIF_TIFF, TIFF_PACKBITS), FIF_TIFF, 0},
        {saveBitmap(m_Dir, "wide-deep.tif", wideDeep.get(), FIF_TIFF, TIFF_LZW), FIF_TIFF, 0},
        {saveBitmap(m_Dir, "float.exr", wide.get(), FIF_EXR), FIF_EXR, 0},
        // Float EXRs in other compressions and with an alpha channel.
        {saveBitmap(m_Dir, "float32.exr", wide.get(), FIF_EXR, EXR_FLOAT | EXR_ZIP), FIF_EXR, 0},
        {saveBitmap(m_Dir, "wide-float.exr", wideFloat.get(), FIF_EXR, EXR_PIZ), FIF_EXR, 0},
        {saveBitmap(m_Dir, "alpha-float.exr", alphaFloat.get(), FIF_EXR), FIF_EXR, 0},
        {fixture("exif.jpg"), FIF_JPEG, JPEG_ACCURATE | JPEG_EXIFROTATE},
        {fixture("exif.jpg"), FIF_JPEG, 0},
        {saveBitmap(m_Dir, "profile.png", profiled.get(), FIF_PNG), FIF_PNG, 0},
        {saveBitmap(m_Dir, "palette.png", palette.get(), FIF_PNG), FIF_PNG, 0},
        {fixture("synthetic.dng"), FIF_RAW, RAW_PREVIEW},
        // Header-only reads: the description and metadata without pixels.
        {m_Dir.filePath("deep.tif"), FIF_TIFF, FIF_LOAD_NOPIXELS},
        {m_Dir.filePath("float.exr"), FIF_EXR, FIF_LOAD_NOPIXELS},
        {fixture("exif.jpg"), FIF_JPEG, FIF_LOAD_NOPIXELS},
        {m_Dir.filePath("palette.png"), FIF_PNG, FIF_LOAD_NOPIXELS},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.path.toStdString() + " flags " + std::to_string(f.flags));
        const QByteArray name = QFile::encodeName(f.path);
        EXPECT_EQ(CPictureFile::Identify(f.path), FreeImage_GetFileType(name.constData(), 0));
        const Bitmap direct(FreeImage_Load(f.format, name.constData(), f.flags));
        ASSERT_TRUE(direct);
        const CPictureFile::SRead read = CPictureFile::DecodeFile(f.path, f.format, f.flags);
        const Bitmap fenced(read.m_pBitmap);
        EXPECT_EQ(read.m_eResult, CPictureFile::RESULT_READ);
        EXPECT_EQ(read.m_eFormat, f.format);
        EXPECT_TRUE(read.m_strDamage.isEmpty());
        EXPECT_EQ(testsupport::compareBitmaps(direct.get(), fenced.get()), "");
        // The same with the pixels shown where the decoder wrote them.
        if (!(f.flags & FIF_LOAD_NOPIXELS)) {
            const DecodedBitmap shown(CPictureFile::DecodeFileInPlace(f.path, f.format, f.flags).m_pBitmap);
            EXPECT_EQ(testsupport::compareBitmaps(direct.get(), shown.get()), "");
        }
        if (f.flags & FIF_LOAD_NOPIXELS) {
            // What the metadata readers take from it equals the whole picture's.
            const Bitmap whole(FreeImage_Load(f.format, name.constData(), 0));
            ASSERT_TRUE(fenced);
            EXPECT_FALSE(FreeImage_HasPixels(fenced.get()));
            EXPECT_EQ(testsupport::describeTags(whole.get()), testsupport::describeTags(fenced.get()));
            EXPECT_EQ(FreeImage_GetICCProfile(whole.get())->size, FreeImage_GetICCProfile(fenced.get())->size);
        }
    }

    // A 16-bit TIFF cut in its pixels ends as FreeImage's own read of it ends.
    const QString cut = truncatedCopy(saveBitmap(m_Dir, "cut-deep.tif", wideDeep.get(), FIF_TIFF, TIFF_NONE));
    const Bitmap cutDirect(FreeImage_Load(FIF_TIFF, QFile::encodeName(cut).constData(), 0));
    const CPictureFile::SRead cutRead = CPictureFile::DecodeFile(cut, FIF_TIFF, 0);
    const Bitmap cutFenced(cutRead.m_pBitmap);
    EXPECT_EQ(testsupport::compareBitmaps(cutDirect.get(), cutFenced.get()), "");
    EXPECT_EQ(cutRead.m_eResult, cutDirect ? CPictureFile::RESULT_READ : CPictureFile::RESULT_UNREADABLE);

    // The cases carry what they are meant to test.
    const Bitmap exif(FreeImage_Load(FIF_JPEG, QFile::encodeName(fixture("exif.jpg")).constData(), 0));
    EXPECT_GT(FreeImage_GetMetadataCount(FIMD_EXIF_GPS, exif.get()), 0u);
    EXPECT_GT(FreeImage_GetMetadataCount(FIMD_EXIF_EXIF, exif.get()), 0u);
    const Bitmap tiff(FreeImage_Load(FIF_TIFF, QFile::encodeName(m_Dir.filePath("deep.tif")).constData(), 0));
    EXPECT_EQ(FreeImage_GetICCProfile(tiff.get())->size, 400);
    // The PNG holds its profile (this FreeImage build does not read PNG
    // profiles back; the decoder gives the same).
    EXPECT_TRUE(fileBytes(m_Dir.filePath("profile.png")).contains("iCCPEmbedded Profile"));
    const Bitmap pal(FreeImage_Load(FIF_PNG, QFile::encodeName(m_Dir.filePath("palette.png")).constData(), 0));
    EXPECT_EQ(FreeImage_GetTransparencyCount(pal.get()), 3u);
    EXPECT_TRUE(FreeImage_HasBackgroundColor(pal.get()));

    // The metadata rows the Exif dock shows, read through the decoder,
    // equal those of the in-process bitmap.
    CExposure fencedRows, directRows;
    fencedRows.SetFilePath(fixture("exif.jpg"));
    directRows.ParseExif(exif.get());
    const auto fencedExif = fencedRows.GetExif();
    EXPECT_FALSE(fencedExif.second.isEmpty());
    EXPECT_EQ(fencedExif.first, directRows.GetExif().first);
    EXPECT_EQ(fencedExif.second, directRows.GetExif().second);
}

TEST_F(PictureFile, OddPathsEndCleanly)
{
    const QString fifo = m_Dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = m_Dir.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = m_Dir.filePath(QStringLiteral("missing.jpg"));
    const QString vanishing = saveBitmap(m_Dir, "vanishing.jpg", makePatternBitmap(12, 9).get(), FIF_JPEG);

    for (const QString &path : {fifo, folder, missing}) {
        EXPECT_EQ(CPictureFile::IdentifyFile(path).m_eResult, CPictureFile::RESULT_NOT_A_FILE);
        EXPECT_EQ(CPictureFile::Decode(path, FIF_JPEG, 0), nullptr);
    }
    CImageLoader check;
    for (const QString &path : {fifo, folder, missing, vanishing})
        check.Enqueue(path, false);
    check.Load();
    ASSERT_EQ(check.m_vecBitmaps.size(), 4);
    EXPECT_EQ(check.m_vecBitmaps[0], nullptr);
    EXPECT_EQ(check.m_vecBitmaps[1], nullptr);
    EXPECT_EQ(check.m_vecBitmaps[2], nullptr);
    EXPECT_EQ(check.m_vecBitmaps[3], CImageLoader::CHECK_MARKER);
    const std::vector<std::string> expected = {"Datei ist kein Bild: folder.jpg", "Datei ist kein Bild: missing.jpg",
                                               "Datei ist kein Bild: pipe.jpg"};
    std::vector<std::string> errors = levelTexts(2);
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, expected);

    // Gone between the check and the load.
    QFile::remove(vanishing);
    m_Reporter.clear();
    EXPECT_EQ(loadOne(vanishing), nullptr);
    EXPECT_EQ(levelTexts(2), std::vector<std::string>{"Datei ist kein Bild: vanishing.jpg"});
}

// The loader's load reads a file's format and its picture in one decoder
// start (a RAW file's preview takes a second); the check pass takes one.
TEST_F(PictureFile, LoaderStartsTheDecoderOncePerFile)
{
    Bitmap deep(FreeImage_AllocateT(FIT_RGB16, 37, 23));
    for (unsigned y = 0; y < 23; ++y) {
        auto *line = reinterpret_cast<FIRGB16 *>(FreeImage_GetScanLine(deep.get(), y));
        for (unsigned x = 0; x < 37; ++x)
            line[x] = FIRGB16{WORD(x * 1771 + y), WORD(y * 2857 + 3), WORD((x ^ y) * 997)};
    }
    const struct
    {
        QString path;
        bool load;
        bool picture;
        int starts;
    } files[] = {
        {saveBitmap(m_Dir, "Bild.jpg", makePatternBitmap(37, 23).get(), FIF_JPEG), true, true, 1},
        {saveBitmap(m_Dir, "Tief.tif", deep.get(), FIF_TIFF), true, true, 1},
        {write("text.jpg", Bytes("no picture at all")), true, false, 1},
        {fixture("synthetic.dng"), true, true, 2},
        {fixture("exif.jpg"), false, true, 1},
    };
    useCountingDecoder();
    for (const auto &f : files) {
        SCOPED_TRACE(f.path.toStdString());
        decoderStarts();
        CImageLoader loader;
        loader.Enqueue(f.path, f.load);
        loader.Load();
        FIBITMAP *result = loader.m_vecBitmaps.value(0);
        EXPECT_EQ(result != nullptr, f.picture);
        EXPECT_EQ(decoderStarts(), f.starts);
        if (f.load && result)
            CPictureFile::Unload(result);
    }
}

// A file opened as the main window opens it: the check pass and the load
// start the decoder once together, and the load gives what a load alone
// gives. A file changed between the two is read again; a damaged file is
// warned of at the load and a file the decoder dies on refused there, as
// without the kept read.
TEST_F(PictureFile, CheckedThenLoadedFileStartsTheDecoderOnce)
{
    const Bitmap picture = makePatternBitmap(37, 23);
    const Bytes bmp = fileBytes(saveBitmap(m_Dir, "whole.bmp", picture.get(), FIF_BMP));
    const QByteArray dyingOnOpen = "[ \"$1\" = open ] && kill -SEGV $$";
    const struct
    {
        QString path;
        QByteArray before;
        bool changed;
        int starts;
        unsigned width;
        std::vector<std::string> errors;
    } cases[] = {
        {saveBitmap(m_Dir, "Bild.jpg", picture.get(), FIF_JPEG), {}, false, 1, 37, {}},
        {saveBitmap(m_Dir, "Bild.tif", picture.get(), FIF_TIFF), {}, false, 1, 37, {}},
        {saveBitmap(m_Dir, "changed.jpg", picture.get(), FIF_JPEG), {}, true, 2, 41, {}},
        {write("cut.bmp", bmp.left(bmp.size() * 2 / 3)), {}, false, 1, 37,
         {"Datei ist unvollständig oder beschädigt: cut.bmp"}},
        // Open and identify in the check, nothing more in the load.
        {saveBitmap(m_Dir, "dying.jpg", picture.get(), FIF_JPEG), dyingOnOpen, false, 2, 0,
         {"Datei ist kein Bild: dying.jpg"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        useCountingDecoder(c.before);
        decoderStarts();
        m_Reporter.clear();
        FIBITMAP *bitmap = nullptr;
        {
            const CCheckedOpenings openings;
            CImageLoader check;
            check.Enqueue(c.path, false);
            check.Load();
            ASSERT_EQ(check.m_vecBitmaps.value(0), CImageLoader::CHECK_MARKER);
            EXPECT_EQ(levelTexts(2), std::vector<std::string>{});
            if (c.changed)
                saveBitmap(m_Dir, "changed.jpg", makePatternBitmap(41, 19).get(), FIF_JPEG);
            bitmap = loadOne(c.path);
        }
        EXPECT_EQ(decoderStarts(), c.starts);
        EXPECT_EQ(levelTexts(2), c.errors);
        EXPECT_EQ(bitmap ? FreeImage_GetWidth(bitmap) : 0u, c.width);
        if (!bitmap)
            continue;
        FIBITMAP *alone = loadOne(c.path);
        EXPECT_EQ(testsupport::compareBitmaps(bitmap, alone), "");
        CPictureFile::Unload(alone);
        CPictureFile::Unload(bitmap);
    }

    // A read the load does not take is given back when the keeping ends.
    CPictureFile::SetDecoderPath(QString());
    const int inPlace = CPictureFile::BitmapsInPlace();
    {
        const CCheckedOpenings openings;
        CImageLoader check;
        check.Enqueue(cases[0].path, false);
        check.Load();
        EXPECT_EQ(CPictureFile::BitmapsInPlace(), inPlace + 1);
    }
    EXPECT_EQ(CPictureFile::BitmapsInPlace(), inPlace);
}

// The Exif tables read a file's format and its metadata in one decoder
// start; a format whose tables are not shown is only identified.
TEST_F(PictureFile, ExifTablesTakeOneDecoderStart)
{
    const struct
    {
        QString path;
        bool tables;
    } files[] = {
        {fixture("exif.jpg"), true},
        {saveBitmap(m_Dir, "Bild.bmp", makePatternBitmap(37, 23).get(), FIF_BMP), false},
    };
    useCountingDecoder();
    for (const auto &f : files) {
        SCOPED_TRACE(f.path.toStdString());
        decoderStarts();
        CExposure exposure;
        exposure.SetFilePath(f.path);
        EXPECT_EQ(exposure.GetExif().second.isEmpty(), !f.tables);
        EXPECT_EQ(decoderStarts(), 1);
    }
}

TEST_F(PictureFile, MissingCrashingHangingOrKilledDecoderEndsCleanly)
{
    const QString picture = saveBitmap(m_Dir, "Bild.jpg", makePatternBitmap(12, 9).get(), FIF_JPEG);

    // Missing: one clear error when the load starts, no file blamed.
    const QString absent = m_Dir.filePath(QStringLiteral("no-such-decoder"));
    CPictureFile::SetDecoderPath(absent);
    EXPECT_FALSE(CPictureFile::DecoderAvailable());
    EXPECT_EQ(CPictureFile::DecodeFile(picture, FIF_JPEG, 0).m_eResult, CPictureFile::RESULT_NO_DECODER);
    CImageLoader loader;
    loader.Enqueue(picture, false);
    loader.Enqueue(picture, true);
    loader.Load();
    EXPECT_EQ(loader.m_vecBitmaps, (QVector<FIBITMAP *>{nullptr, nullptr}));
    EXPECT_EQ(levelTexts(2),
              std::vector<std::string>{"Das Programm zum Lesen der Bilder fehlt: " + absent.toStdString()});

    // A short wall-clock limit only where the limit is the case: on a busy
    // machine the shell may not reach its last line within it.
    constexpr int kShortWall = 300;
    constexpr int kLongWall = 20000;
    const struct
    {
        const char *body;
        CPictureFile::EResult result;
        int wallMilliseconds;
    } decoders[] = {
        {"kill -SEGV $$", CPictureFile::RESULT_CRASHED, kLongWall},
        {"kill -KILL $$", CPictureFile::RESULT_LIMIT, kLongWall}, // killed from outside
        {"exit 1", CPictureFile::RESULT_CRASHED, kLongWall},
        {"printf 'not an answer' >&3; exit 0", CPictureFile::RESULT_CRASHED, kLongWall},
        {"exit 0", CPictureFile::RESULT_CRASHED, kLongWall}, // no answer written
        {"exec sleep 30", CPictureFile::RESULT_LIMIT, kShortWall}, // the wall-clock limit
    };
    CPictureFile::SLimits limits = CPictureFile::Limits();
    for (const auto &d : decoders) {
        SCOPED_TRACE(d.body);
        limits.m_iWallMilliseconds = d.wallMilliseconds;
        CPictureFile::SetLimits(&limits);
        CPictureFile::SetDecoderPath(fakeDecoder(d.body));
        LogCapture log;
        const CPictureFile::SRead read = CPictureFile::DecodeFile(picture, FIF_JPEG, 0);
        EXPECT_EQ(read.m_eResult, d.result);
        EXPECT_EQ(read.m_pBitmap, nullptr);
        EXPECT_TRUE(read.IsFenceFailure());
        EXPECT_TRUE(log.contains("Decoder: " + picture.toStdString() + ": ")) << log.text();
        m_Reporter.clear();
        EXPECT_EQ(loadOne(picture), nullptr);
        // The identification already fails: the file is reported once.
        EXPECT_EQ(levelTexts(2), std::vector<std::string>{"Datei ist kein Bild: Bild.jpg"});
    }
    // Only the hang above is meant to meet the short limit; the decoders
    // below end by themselves, however slowly a busy machine starts them.
    limits.m_iWallMilliseconds = kLongWall;
    CPictureFile::SetLimits(&limits);

    // The decoder inherits the answer's file and nothing else, not even a
    // descriptor the program left open without close-on-exec.
    const int leaked = dup2(open("/dev/null", O_RDONLY), 47);
    ASSERT_EQ(leaked, 47);
    const struct
    {
        const char *body;
        const char *cause;
    } inherits[] = {
        {"exec ls /proc/self/fd/47", "decoder ended with status 2"}, // ls: no such file
        {"exec ls /proc/self/fd/3", "malformed answer"},              // ls found it and ended well
    };
    for (const auto &i : inherits) {
        CPictureFile::SetDecoderPath(fakeDecoder(i.body));
        LogCapture log;
        CPictureFile::DecodeFile(picture, FIF_JPEG, 0);
        EXPECT_TRUE(log.contains(i.cause)) << i.body << "\n" << log.text();
    }
    close(leaked);

    // A cancel stops the decoder at once and blames no file.
    CPictureFile::SetDecoderPath(fakeDecoder("exec sleep 30"));
    limits.m_iWallMilliseconds = 60000;
    CPictureFile::SetLimits(&limits);
    MP_UI_SetIsCalculatingCancelRequest(1);
    EXPECT_EQ(CPictureFile::DecodeFile(picture, FIF_JPEG, 0).m_eResult, CPictureFile::RESULT_CANCELLED);
    m_Reporter.clear();
    EXPECT_EQ(loadOne(picture), nullptr);
    EXPECT_TRUE(levelTexts(2).empty());
    MP_UI_SetIsCalculatingCancelRequest(0);
}

// Waiting on the GUI thread delivers queued events (the progress window's
// updates) while the decoder works.
TEST_F(PictureFile, GuiThreadKeepsDeliveringEventsWhileWaiting)
{
    ASSERT_TRUE(CGuiWait::OnGuiThread());
    const QString picture = saveBitmap(m_Dir, "Bild.jpg", makePatternBitmap(12, 9).get(), FIF_JPEG);
    CPictureFile::SetDecoderPath(fakeDecoder("sleep 0.3; exit 1"));
    bool delivered = false;
    QTimer::singleShot(0, [&delivered] { delivered = true; });
    CPictureFile::DecodeFile(picture, FIF_JPEG, 0);
    EXPECT_TRUE(delivered);

    // The loader's own wait for its load threads, too.
    delivered = false;
    QTimer::singleShot(0, [&delivered] { delivered = true; });
    EXPECT_EQ(loadOne(picture), nullptr);
    EXPECT_TRUE(delivered);
}

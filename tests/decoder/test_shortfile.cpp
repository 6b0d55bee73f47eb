// Files cut short in their pixel data, told from their headers for the
// readers that fill in the rest without a word.

#include "decoder/decoderprotocol.h"
#include "decoder/shortfile.h"

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The picture as FreeImage writes it.
QByteArray encoded(FREE_IMAGE_FORMAT format, FREE_IMAGE_TYPE type, int bpp, int flags)
{
    FIBITMAP *bitmap = type == FIT_BITMAP ? FreeImage_Allocate(37, 23, bpp) : FreeImage_AllocateT(type, 37, 23);
    if (bpp == 8) {
        RGBQUAD *palette = FreeImage_GetPalette(bitmap);
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    BYTE *bits = FreeImage_GetBits(bitmap);
    const unsigned bytes = FreeImage_GetPitch(bitmap) * 23;
    for (unsigned i = 0; i < bytes; ++i)
        bits[i] = BYTE(i * 7 ^ (i >> 4));
    if (type == FIT_RGBF)
        for (unsigned i = 0; i < bytes / 4; ++i)
            reinterpret_cast<float *>(bits)[i] = float(i % 97) / 50.0f;
    FIMEMORY *memory = FreeImage_OpenMemory();
    QByteArray file;
    BYTE *data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(format, bitmap, memory, flags) && FreeImage_AcquireMemory(memory, &data, &size))
        file = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return file;
}

void be16(QByteArray &b, unsigned v)
{
    b.append(char(v >> 8)).append(char(v));
}
void be32(QByteArray &b, unsigned v)
{
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}

// An 8-bit RGB Photoshop file, its channels raw or packed row by row
// (FreeImage's own writer leaks a little memory, so it is made here).
QByteArray photoshop(bool packed)
{
    constexpr unsigned kWidth = 37, kHeight = 23, kRows = 3 * kHeight;
    QByteArray b("8BPS");
    be16(b, 1);
    b.append(6, '\0');
    be16(b, 3); // channels
    be32(b, kHeight);
    be32(b, kWidth);
    be16(b, 8); // depth
    be16(b, 3); // RGB
    be32(b, 0); // colour mode data
    be32(b, 0); // image resources
    be32(b, 0); // layers and masks
    be16(b, packed ? 1 : 0);
    QByteArray rows;
    for (unsigned r = 0; r < kRows; ++r) {
        if (packed)
            rows.append(char(kWidth - 1)); // one literal run of the whole row
        for (unsigned x = 0; x < kWidth; ++x)
            rows.append(char(r * 5 + x * 3));
    }
    if (packed)
        for (unsigned r = 0; r < kRows; ++r)
            be16(b, kWidth + 1);
    return b + rows;
}

void le32(QByteArray &b, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
}

QByteArray pixels(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(i * 7 ^ (i >> 4));
    return b;
}

// A Sun raster file of 24-bit rows, each padded to 16 bits.
QByteArray sunRaster()
{
    constexpr unsigned kRow = 112;
    QByteArray b;
    for (const unsigned v : {0x59a66a95u, 37u, 23u, 24u, 23u * kRow, 1u, 0u, 0u})
        be32(b, v);
    return b + pixels(23 * kRow);
}

// An SGI file of three 8-bit channels stored verbatim.
QByteArray sgi()
{
    QByteArray b;
    for (const unsigned v : {474u, 0x0001u, 3u, 37u, 23u, 3u})
        be16(b, v);
    be32(b, 0);
    be32(b, 255);
    b.resize(512, '\0');
    return b + pixels(37 * 23 * 3);
}

// A DDS picture, 32-bit rows or DXT1 blocks (of a size in whole blocks, as
// FreeImage reads only those).
QByteArray dds(bool blocks)
{
    const unsigned width = blocks ? 36 : 37, height = blocks ? 20 : 23;
    QByteArray b("DDS ");
    for (const unsigned v : {124u, blocks ? 0x1007u : 0x100Fu, height, width, blocks ? 0u : width * 4, 0u, 0u})
        le32(b, v);
    b.append(44, '\0');
    for (const unsigned v : {32u, blocks ? 0x4u : 0x41u, blocks ? 0x31545844u : 0u, blocks ? 0u : 32u, 0xFF0000u,
                             0xFF00u, 0xFFu, 0xFF000000u, 0x1000u, 0u, 0u, 0u, 0u})
        le32(b, v);
    return b + pixels(blocks ? width / 4 * (height / 4) * 8 : width * height * 4);
}

// A Radiance picture of flat pixels (the first does not begin a packed row):
// what FreeImage writes below 8 pixels wide, and reads at any width.
QByteArray flatRadiance(unsigned width)
{
    return QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 23 +X ") + QByteArray::number(width) + "\n"
           + pixels(width * 23 * 4);
}

} // namespace

TEST(ShortFile, CutPixelDataIsToldFromTheHeader)
{
    const struct
    {
        const char *name;
        FREE_IMAGE_FORMAT format;
        FREE_IMAGE_TYPE type;
        int bpp;
        int flags;
    } cases[] = {
        {"rgb.bmp", FIF_BMP, FIT_BITMAP, 24, 0},     {"grey.bmp", FIF_BMP, FIT_BITMAP, 8, 0},
        {"rgb.ppm", FIF_PPMRAW, FIT_BITMAP, 24, 0},   {"grey.pgm", FIF_PGMRAW, FIT_BITMAP, 8, 0},
        {"deep.ppm", FIF_PPMRAW, FIT_RGB16, 48, 0},   {"rgb.tga", FIF_TARGA, FIT_BITMAP, 24, 0},
        {"grey.tga", FIF_TARGA, FIT_BITMAP, 8, 0},    {"raw.psd", FIF_PSD, FIT_BITMAP, 24, 0},
        {"packed.psd", FIF_PSD, FIT_BITMAP, 24, 1},   {"plain.exr", FIF_EXR, FIT_RGBF, 96, EXR_NONE},
        {"zip.exr", FIF_EXR, FIT_RGBF, 96, EXR_ZIP},  {"piz.exr", FIF_EXR, FIT_RGBF, 96, EXR_PIZ},
        {"a.wbmp", FIF_WBMP, FIT_BITMAP, 1, 0},       {"a.ras", FIF_RAS, FIT_BITMAP, 24, 0},
        {"a.sgi", FIF_SGI, FIT_BITMAP, 24, 0},        {"rgb.dds", FIF_DDS, FIT_BITMAP, 32, 0},
        {"dxt1.dds", FIF_DDS, FIT_BITMAP, 32, 1},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("cut").toStdString();
    const auto writeFile = [&](const QByteArray &bytes) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    for (const auto &c : cases) {
        // Formats FreeImage does not write are made here.
        const QByteArray whole = c.format == FIF_PSD   ? photoshop(c.flags == 1)
                                 : c.format == FIF_RAS ? sunRaster()
                                 : c.format == FIF_SGI ? sgi()
                                 : c.format == FIF_DDS ? dds(c.flags == 1)
                                                       : encoded(c.format, c.type, c.bpp, c.flags);
        ASSERT_GT(whole.size(), 100) << c.name;
        writeFile(whole);
        EXPECT_EQ(DEC_ShortFileNote(c.format, path), "") << c.name;
        for (const qsizetype length : {whole.size() * 9 / 10, whole.size() / 2}) {
            writeFile(whole.left(length));
            const std::string note = DEC_ShortFileNote(c.format, path);
            EXPECT_TRUE(DEC_IsDamageMessage(note)) << c.name << " cut to " << length << ": " << note;
        }
        // Cut within the header: told or not, never read beyond the file.
        for (const qsizetype length : {0, 3, 17, 40})
            (void)DEC_ShortFileNote(c.format, (writeFile(whole.left(length)), path));
    }
    // Compressed layouts are left to their readers.
    const QByteArray png = encoded(FIF_PNG, FIT_BITMAP, 24, 0);
    writeFile(png.left(png.size() / 2));
    EXPECT_EQ(DEC_ShortFileNote(FIF_PNG, path), "");
    EXPECT_EQ(DEC_ShortFileNote(FIF_BMP, dir.filePath("missing").toStdString()), "");
}

// Radiance pictures, flat or packed row by row (FreeImage's own writer): a
// file that ends before the last pixel's last byte is told, a whole one not.
TEST(ShortFile, RadiancePicturesAreWalkedToTheirLastByte)
{
    const struct
    {
        const char *name;
        QByteArray whole;
    } cases[] = {
        {"packed", encoded(FIF_HDR, FIT_RGBF, 96, 0)},
        {"flat", flatRadiance(37)},
        {"narrow", flatRadiance(5)},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("cut.hdr").toStdString();
    const auto writeFile = [&](const QByteArray &bytes) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.whole.size(), 300);
        EXPECT_EQ(DEC_ShortFileNote(FIF_HDR, writeFile(c.whole)), "");
        for (const qsizetype length : {c.whole.size() - 1, c.whole.size() * 9 / 10, c.whole.size() / 2}) {
            const std::string note = DEC_ShortFileNote(FIF_HDR, writeFile(c.whole.left(length)));
            EXPECT_TRUE(DEC_IsDamageMessage(note)) << "cut to " << length << ": " << note;
        }
        // Cut within the header: told or not, never read beyond the file.
        for (const qsizetype length : {0, 1, 2, 11, 40})
            (void)DEC_ShortFileNote(FIF_HDR, writeFile(c.whole.left(length)));
    }
    // A packed row of another width is FreeImage's to refuse.
    QByteArray wrongWidth = encoded(FIF_HDR, FIT_RGBF, 96, 0);
    const qsizetype firstRow = wrongWidth.indexOf("+X 37\n") + 6;
    ASSERT_EQ(wrongWidth.mid(firstRow, 4), QByteArray("\x02\x02\x00\x25", 4));
    wrongWidth[firstRow + 3] = char(36);
    EXPECT_EQ(DEC_ShortFileNote(FIF_HDR, writeFile(wrongWidth.left(wrongWidth.size() / 2))), "");
}

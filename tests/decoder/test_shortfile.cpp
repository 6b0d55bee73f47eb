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
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("cut").toStdString();
    const auto writeFile = [&](const QByteArray &bytes) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    for (const auto &c : cases) {
        const QByteArray whole =
            c.format == FIF_PSD ? photoshop(c.flags == 1) : encoded(c.format, c.type, c.bpp, c.flags);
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

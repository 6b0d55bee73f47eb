// 16-bit RGB TIFFs as other programs write them (either byte order, strips of
// any height, tiles, predictors, the compressions libtiff has, a bottom-up
// orientation, an alpha channel): the decoder process hands each over exactly
// as FreeImage reads it in-process, whichever reader it takes. libtiff
// writes the files.

#include "model/picturefile.h"

#include "tests/model/test_model_support.h"
#include "tests/support/bitmapcompare.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

namespace test_decodertiff {

using namespace modeltest;

namespace {

class DecoderTiff : public ModelTest
{
protected:
    QTemporaryDir m_Dir;
};

struct STiffShape
{
    const char *m_pName;
    const char *m_pMode;  // "w" little-endian, "wb" big-endian
    uint16_t m_uCompression;
    uint16_t m_uPredictor;
    uint32_t m_uRowsPerStrip; // 0: tiles of 16 x 16
    uint16_t m_uOrientation;
    uint16_t m_uSamples;      // 3, or 4 with an alpha channel
};

// kWidth and kHeight are not multiples of the 16-pixel tile (301 = 18 * 16 + 13, 97 = 6 * 16 + 1),
// so the last tile column holds 13 columns and the last tile row holds 1 row of picture.
constexpr uint32_t kWidth = 301;
constexpr uint32_t kHeight = 97;

// The sample at (x, y, c) depends on x, y and c, and the uint16_t cast wraps it modulo 65536; for
// example, x=1, y=0, c=0 gives 211 + 0 + (1 ^ 0) * 13 = 224.
uint16_t sampleAt(uint32_t x, uint32_t y, uint32_t c)
{
    return uint16_t((x * 211 + y * 7) * (c + 1) + c * 977 + (x ^ y) * 13);
}

// The picture's rows, top first.
std::vector<uint16_t> rowsOf(uint16_t samples)
{
    // Interleaved samples, row by row; with 3 samples this is 301 * 97 * 3 = 87591 values.
    std::vector<uint16_t> rows(size_t(kWidth) * kHeight * samples);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            for (uint32_t c = 0; c < samples; ++c)
                rows[(size_t(y) * kWidth + x) * samples + c] = sampleAt(x, y, c);
    return rows;
}

// Returns false if libtiff cannot open the file or any scanline or tile write fails; once opened,
// the file is always closed.
bool writeTiff(const QString &path, const STiffShape &shape)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), shape.m_pMode);
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, shape.m_uSamples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, shape.m_uOrientation);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, shape.m_uCompression);
    // The predictor tag is set only when a predictor is asked for.
    if (shape.m_uPredictor != PREDICTOR_NONE)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, shape.m_uPredictor);
    // A fourth sample is declared an extra sample of kind unassociated alpha.
    if (shape.m_uSamples == 4) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const std::vector<uint16_t> rows = rowsOf(shape.m_uSamples);
    // The number of samples in one picture row; row y starts at rows[y * line].
    const size_t line = size_t(kWidth) * shape.m_uSamples;
    bool ok = true;
    if (shape.m_uRowsPerStrip > 0) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, shape.m_uRowsPerStrip);
        // Rows are written in order, one scanline each, and the loop stops at the first write that
        // does not return 1. libtiff takes a non-const buffer, hence the const_cast.
        for (uint32_t y = 0; y < kHeight && ok; ++y)
            ok = TIFFWriteScanline(tiff, const_cast<uint16_t *>(rows.data() + y * line), y, 0) == 1;
    } else {
        constexpr uint32_t kTile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        std::vector<uint16_t> tile(size_t(kTile) * kTile * shape.m_uSamples);
        for (uint32_t ty = 0; ty < kHeight && ok; ty += kTile) {
            for (uint32_t tx = 0; tx < kWidth && ok; tx += kTile) {
                // The tile is zeroed every time, so the parts of edge tiles that lie outside the
                // picture (for example columns 301 to 303 of the last tile column) hold zeros
                // rather than samples left over from the previous tile.
                std::fill(tile.begin(), tile.end(), uint16_t(0));
                for (uint32_t y = ty; y < std::min(kHeight, ty + kTile); ++y)
                    for (uint32_t x = tx; x < std::min(kWidth, tx + kTile); ++x)
                        for (uint32_t c = 0; c < shape.m_uSamples; ++c)
                            tile[((y - ty) * kTile + (x - tx)) * shape.m_uSamples + c]
                                = rows[(size_t(y) * kWidth + x) * shape.m_uSamples + c];
                // TIFFWriteTile returns -1 on error, so any non-negative count counts as success.
                ok = TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    }
    TIFFClose(tiff);
    return ok;
}

TEST_F(DecoderTiff, EveryShapeArrivesAsFreeImageReadsIt)
{
    // Each entry covers one combination of byte order, compression, predictor, strip height or
    // tiling, orientation and sample count; every file is compared against FreeImage's own load of
    // the same file.
    const STiffShape shapes[] = {
        {"little-none.tif", "w", COMPRESSION_NONE, PREDICTOR_NONE, 8, ORIENTATION_TOPLEFT, 3},
        {"big-none.tif", "wb", COMPRESSION_NONE, PREDICTOR_NONE, 8, ORIENTATION_TOPLEFT, 3},
        {"little-lzw-rows1.tif", "w", COMPRESSION_LZW, PREDICTOR_NONE, 1, ORIENTATION_TOPLEFT, 3},
        {"big-lzw-predictor.tif", "wb", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 5, ORIENTATION_TOPLEFT, 3},
        {"little-deflate-all.tif", "w", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, kHeight, ORIENTATION_TOPLEFT,
         3},
        {"big-packbits.tif", "wb", COMPRESSION_PACKBITS, PREDICTOR_NONE, 13, ORIENTATION_TOPLEFT, 3},
        // Strips taller than the picture.
        {"little-zip-tall.tif", "w", COMPRESSION_DEFLATE, PREDICTOR_NONE, 4 * kHeight, ORIENTATION_TOPLEFT, 3},
        // FreeImage's reader for the rest.
        {"little-tiles.tif", "w", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 0, ORIENTATION_TOPLEFT, 3},
        {"big-tiles.tif", "wb", COMPRESSION_NONE, PREDICTOR_NONE, 0, ORIENTATION_TOPLEFT, 3},
        {"bottom-up.tif", "w", COMPRESSION_NONE, PREDICTOR_NONE, 8, ORIENTATION_BOTLEFT, 3},
        {"alpha.tif", "wb", COMPRESSION_LZW, PREDICTOR_NONE, 8, ORIENTATION_TOPLEFT, 4},
    };
    // The flag is flipped before each use, so the 1st, 3rd, 5th and further shapes go through
    // DecodeFileInPlace and the others through DecodeFile.
    bool inPlace = false;
    for (const STiffShape &shape : shapes) {
        SCOPED_TRACE(shape.m_pName);
        const QString path = m_Dir.filePath(QString::fromLatin1(shape.m_pName));
        ASSERT_TRUE(writeTiff(path, shape));
        // The in-process FreeImage load is the reference that the decoded bitmap must equal.
        const Bitmap direct(FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0));
        ASSERT_TRUE(direct);
        // Copied into a bitmap of its own, or (every other shape) shown where
        // the decoder wrote it, as the loader takes it.
        inPlace = !inPlace;
        const CPictureFile::SRead read = inPlace ? CPictureFile::DecodeFileInPlace(path, FIF_TIFF, 0)
                                                 : CPictureFile::DecodeFile(path, FIF_TIFF, 0);
        const DecodedBitmap fenced(read.m_pBitmap);
        EXPECT_EQ(read.m_eResult, CPictureFile::RESULT_READ);
        EXPECT_EQ(read.m_strDamage, QString());
        // An empty string from compareBitmaps means no difference was found; otherwise it holds
        // the description that gtest prints.
        EXPECT_EQ(testsupport::compareBitmaps(direct.get(), fenced.get()), "");
    }
}

// An 8-bit palette picture in one strip.
bool writePaletteTiff(const QString &path)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Rows per strip equal to the height puts the whole picture in one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight);
    std::vector<uint16_t> red(256), green(256), blue(256);
    for (uint32_t i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads 0..255 over 0..65535 (255 * 257 = 65535).
        red[i] = uint16_t(i * 257);
        green[i] = uint16_t((255 - i) * 257);
        // Because 97 is odd, i * 97 % 256 visits every value once; for example, i = 3 gives 291 %
        // 256 = 35, stored as 35 * 257 = 8995.
        blue[i] = uint16_t((i * 97 % 256) * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    std::vector<uint8_t> row(kWidth);
    bool ok = true;
    for (uint32_t y = 0; y < kHeight && ok; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x)
            row[x] = uint8_t(x * 3 + y);
        ok = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}

// Reads size bytes starting at at, least significant byte first, by walking from the highest byte
// down and shifting; the bytes 61 00 00 00 give 97.
uint32_t littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes.at(at + i));
    return value;
}

// Where the first directory's entry of the tag starts (a little-endian
// classic TIFF as libtiff writes it); -1 when it has none.
qsizetype entryOf(const QByteArray &bytes, uint16_t tag)
{
    // In a classic TIFF, bytes 4..7 hold the offset of the first directory, which starts with a
    // 2-byte entry count followed by 12-byte entries (tag, type, count, value or offset).
    const qsizetype directory = littleEndian(bytes, 4, 4);
    const uint32_t count = littleEndian(bytes, directory, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype entry = directory + 2 + qsizetype(i) * 12;
        if (littleEndian(bytes, entry, 2) == tag)
            return entry;
    }
    return -1;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Files whose pixel tables libtiff finds cut short: it warns and reads on,
// and what it reads comes back with the damage note; whole files without.
TEST_F(DecoderTiff, LibtiffsWarningsOfLostPixelsCountAsDamage)
{
    const QString strips = m_Dir.filePath(QStringLiteral("strips.tif"));
    // One row per strip makes 97 strips, so the StripOffsets entry's count is kHeight.
    ASSERT_TRUE(writeTiff(strips, {"strips.tif", "w", COMPRESSION_NONE, PREDICTOR_NONE, 1, ORIENTATION_TOPLEFT, 3}));
    const QString palette = m_Dir.filePath(QStringLiteral("palette.tif"));
    ASSERT_TRUE(writePaletteTiff(palette));

    // Fewer strip offsets than the picture has strips (one per row).
    QByteArray fewerStrips = fileBytes(strips);
    const qsizetype offsets = entryOf(fewerStrips, TIFFTAG_STRIPOFFSETS);
    ASSERT_GE(offsets, 0);
    ASSERT_EQ(littleEndian(fewerStrips, offsets + 4, 4), kHeight);
    // Writes 48 (97 / 2) into the entry's count field, so the directory lists offsets for only 48
    // of the 97 strips the picture needs.
    const char half[4] = {char(kHeight / 2), 0, 0, 0};
    fewerStrips.replace(offsets + 4, 4, QByteArray(half, 4));
    // The palette picture cut in the middle of its colour map, after its pixels.
    const QByteArray whole = fileBytes(palette);
    const qsizetype colourMap = entryOf(whole, TIFFTAG_COLORMAP);
    ASSERT_GE(colourMap, 0);
    // 768 colour-map values of 2 bytes do not fit in the 4-byte value field, so that field holds
    // the colour map's file offset.
    const qsizetype mapStart = littleEndian(whole, colourMap + 8, 4);
    // The colour map must be the last thing in the file, and it must lie after the directory, so
    // cutting into it leaves the directory and the pixels whole.
    ASSERT_EQ(mapStart + 3 * 256 * 2, whole.size());
    ASSERT_GT(mapStart, qsizetype(littleEndian(whole, 4, 4)));

    const struct
    {
        const char *name;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"strips.tif", fileBytes(strips), false},
        {"fewer-strips.tif", fewerStrips, true},
        {"palette.tif", whole, false},
        {"cut-colour-map.tif", whole.left(mapStart + 3 * 256), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_Dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(path, c.bytes));
        const CPictureFile::SRead read = CPictureFile::DecodeFile(path, FIF_TIFF, 0);
        const DecodedBitmap bitmap(read.m_pBitmap);
        // Damaged files must still read as RESULT_READ at full width; only the damage note tells
        // them apart from whole files.
        ASSERT_EQ(read.m_eResult, CPictureFile::RESULT_READ);
        ASSERT_TRUE(read.m_pBitmap);
        EXPECT_EQ(FreeImage_GetWidth(read.m_pBitmap), kWidth);
        EXPECT_EQ(!read.m_strDamage.isEmpty(), c.damaged) << read.m_strDamage.toStdString();
    }
}

} // namespace

} // namespace test_decodertiff

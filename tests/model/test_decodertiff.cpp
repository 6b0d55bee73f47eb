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

constexpr uint32_t kWidth = 301;
constexpr uint32_t kHeight = 97;

uint16_t sampleAt(uint32_t x, uint32_t y, uint32_t c)
{
    return uint16_t((x * 211 + y * 7) * (c + 1) + c * 977 + (x ^ y) * 13);
}

// The picture's rows, top first.
std::vector<uint16_t> rowsOf(uint16_t samples)
{
    std::vector<uint16_t> rows(size_t(kWidth) * kHeight * samples);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            for (uint32_t c = 0; c < samples; ++c)
                rows[(size_t(y) * kWidth + x) * samples + c] = sampleAt(x, y, c);
    return rows;
}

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
    if (shape.m_uPredictor != PREDICTOR_NONE)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, shape.m_uPredictor);
    if (shape.m_uSamples == 4) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const std::vector<uint16_t> rows = rowsOf(shape.m_uSamples);
    const size_t line = size_t(kWidth) * shape.m_uSamples;
    bool ok = true;
    if (shape.m_uRowsPerStrip > 0) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, shape.m_uRowsPerStrip);
        for (uint32_t y = 0; y < kHeight && ok; ++y)
            ok = TIFFWriteScanline(tiff, const_cast<uint16_t *>(rows.data() + y * line), y, 0) == 1;
    } else {
        constexpr uint32_t kTile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        std::vector<uint16_t> tile(size_t(kTile) * kTile * shape.m_uSamples);
        for (uint32_t ty = 0; ty < kHeight && ok; ty += kTile) {
            for (uint32_t tx = 0; tx < kWidth && ok; tx += kTile) {
                std::fill(tile.begin(), tile.end(), uint16_t(0));
                for (uint32_t y = ty; y < std::min(kHeight, ty + kTile); ++y)
                    for (uint32_t x = tx; x < std::min(kWidth, tx + kTile); ++x)
                        for (uint32_t c = 0; c < shape.m_uSamples; ++c)
                            tile[((y - ty) * kTile + (x - tx)) * shape.m_uSamples + c]
                                = rows[(size_t(y) * kWidth + x) * shape.m_uSamples + c];
                ok = TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    }
    TIFFClose(tiff);
    return ok;
}

TEST_F(DecoderTiff, EveryShapeArrivesAsFreeImageReadsIt)
{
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
    for (const STiffShape &shape : shapes) {
        SCOPED_TRACE(shape.m_pName);
        const QString path = m_Dir.filePath(QString::fromLatin1(shape.m_pName));
        ASSERT_TRUE(writeTiff(path, shape));
        const Bitmap direct(FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0));
        ASSERT_TRUE(direct);
        // Copied into a bitmap of its own, and shown where the decoder wrote it.
        const CPictureFile::SRead read = CPictureFile::DecodeFile(path, FIF_TIFF, 0);
        const Bitmap fenced(read.m_pBitmap);
        EXPECT_EQ(read.m_eResult, CPictureFile::RESULT_READ);
        EXPECT_EQ(testsupport::compareBitmaps(direct.get(), fenced.get()), "");
        const CPictureFile::SRead inPlace = CPictureFile::DecodeFileInPlace(path, FIF_TIFF, 0);
        const DecodedBitmap shown(inPlace.m_pBitmap);
        EXPECT_EQ(inPlace.m_eResult, CPictureFile::RESULT_READ);
        EXPECT_EQ(testsupport::compareBitmaps(direct.get(), shown.get()), "");
    }
}

} // namespace

// Bitmap to RGB16 conversion: every image type, both modes, rows top-down.

#include "model/exposure.h"

#include "tests/model/test_model_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace modeltest;
using testsupport::LogCapture;

namespace {

class Conversion : public ModelTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(3);
        ModelTest::TearDown();
    }

    // The conversion into a buffer prefilled with 4321; also returns whether
    // it wrote.
    static std::vector<uint16_t> convert(FIBITMAP *bitmap, bool multiThreaded, bool *written = nullptr)
    {
        // The buffer holds the picture's w * h * 3 samples plus three guard samples, all prefilled
        // with 4321. For 37 x 23 that is 2553 + 3 = 2556 entries.
        std::vector<uint16_t> out(size_t(FreeImage_GetWidth(bitmap)) * FreeImage_GetHeight(bitmap) * 3 + 3, 4321);
        const bool result = CExposure::own_FreeImage_ConvertToRGB16(bitmap, out.data(), multiThreaded);
        if (written)
            *written = result;
        // Only the last guard sample is checked. The three guard samples are then dropped, so
        // callers compare against exactly w * h * 3 values.
        EXPECT_EQ(out.back(), 4321) << "written past the picture";
        out.pop_back();
        out.pop_back();
        out.pop_back();
        return out;
    }

    // Both modes and several band counts give these values.
    static void expectBothModes(FIBITMAP *bitmap, const std::vector<uint16_t> &expected)
    {
        // Each band count runs the multithreaded path and must give the same vector as the single
        // call on the calling thread. The loop leaves the count at 8, which TearDown undoes.
        for (int threads : {1, 2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            EXPECT_EQ(convert(bitmap, true), expected) << threads << " bands";
        }
        EXPECT_EQ(convert(bitmap, false), expected) << "calling thread";
    }

    // byte << 8 of each channel, destination row 0 = top row of the picture.
    static std::vector<uint16_t> shiftedBytes(FIBITMAP *bitmap24)
    {
        // The divide by eight gives the pixel width in bytes: 3 for the 24-bit bitmaps this helper
        // is given.
        const unsigned w = FreeImage_GetWidth(bitmap24), h = FreeImage_GetHeight(bitmap24);
        const unsigned bpp = FreeImage_GetBPP(bitmap24) / 8;
        std::vector<uint16_t> out;
        for (unsigned row = 0; row < h; ++row) {
            // FreeImage stores scanlines bottom-up, so scanline h - 1 - row is picture row `row`
            // counted from the top.
            const BYTE *line = FreeImage_GetScanLine(bitmap24, h - 1 - row);
            for (unsigned x = 0; x < w; ++x) {
                // The FI_RGBA_* offsets follow FreeImage's byte order for the platform, so the
                // expected red, green and blue come out right on either order.
                out.push_back(uint16_t(line[x * bpp + FI_RGBA_RED] << 8));
                out.push_back(uint16_t(line[x * bpp + FI_RGBA_GREEN] << 8));
                out.push_back(uint16_t(line[x * bpp + FI_RGBA_BLUE] << 8));
            }
        }
        return out;
    }

    // Returns a pointer to pixel x of the row counted from the top. `samples` is the number of T
    // per pixel; every call here passes 1 with T as the whole pixel struct.
    template <typename T> static T *pixel(FIBITMAP *bitmap, unsigned x, unsigned rowFromTop, unsigned samples)
    {
        const unsigned h = FreeImage_GetHeight(bitmap);
        return reinterpret_cast<T *>(FreeImage_GetScanLine(bitmap, h - 1 - rowFromTop)) + x * samples;
    }
};

} // namespace

TEST_F(Conversion, StandardBitmapsShiftBytesAndDropAlpha)
{
    const Bitmap rgb = makePatternBitmap(37, 23);
    const std::vector<uint16_t> expected = shiftedBytes(rgb.get());
    // The first expected value is the top-left red byte of the pattern shifted by 8, which is 0
    // here.
    EXPECT_EQ(expected[0], uint16_t(((0 * 7 + 0) & 255) << 8));
    expectBothModes(rgb.get(), expected);

    // 32 bits with a varying alpha: the colours of the 24-bit picture.
    Bitmap rgba(FreeImage_ConvertTo32Bits(rgb.get()));
    // Alpha is set to x * 9 + y so it differs per pixel. Any alpha leaking into a colour channel
    // would break the match with the 24-bit expectation.
    for (unsigned y = 0; y < 23; ++y) {
        BYTE *line = FreeImage_GetScanLine(rgba.get(), y);
        for (unsigned x = 0; x < 37; ++x)
            line[x * 4 + FI_RGBA_ALPHA] = BYTE(x * 9 + y);
    }
    // This guards that FreeImage really reports the 32-bit bitmap as carrying alpha, so the alpha
    // case is the one exercised.
    ASSERT_EQ(FreeImage_GetColorType(rgba.get()), FIC_RGBALPHA);
    expectBothModes(rgba.get(), expected);

    // White stays 65280: 8-bit samples are widened by a shift.
    Bitmap white(FreeImage_Allocate(3, 2, 24));
    // Allocate gives zeros, and Invert turns every byte to 255. 255 << 8 = 65280 rather than
    // 65535, which tells a shift from a scale by 257.
    FreeImage_Invert(white.get());
    for (uint16_t v : convert(white.get(), false))
        EXPECT_EQ(v, 65280);
}

TEST_F(Conversion, GreyJpegGoesThroughTwentyFourBits)
{
    // QTemporaryDir deletes its files when it goes out of scope at the end of the test.
    QTemporaryDir dir;
    Bitmap grey(FreeImage_Allocate(37, 23, 8));
    for (unsigned y = 0; y < 23; ++y) {
        BYTE *line = FreeImage_GetScanLine(grey.get(), y);
        for (unsigned x = 0; x < 37; ++x)
            line[x] = BYTE(x * 6 + y * 2);
    }
    const QString path = saveBitmap(dir, "grey.jpg", grey.get(), FIF_JPEG, JPEG_QUALITYSUPERB);
    Bitmap loaded(FreeImage_Load(FIF_JPEG, path.toUtf8().constData(), 0));
    // The JPEG round trip must give back an 8-bit FIC_MINISBLACK bitmap, so the grey input case is
    // the one under test.
    ASSERT_EQ(FreeImage_GetBPP(loaded.get()), 8u);
    ASSERT_EQ(FreeImage_GetColorType(loaded.get()), FIC_MINISBLACK);
    std::vector<uint16_t> expected;
    for (unsigned row = 0; row < 23; ++row) {
        // The expected values come from the decoded bytes, since JPEG changes them. Scanline 22 -
        // row walks the picture top-down, and each grey byte fills all three channels.
        const BYTE *line = FreeImage_GetScanLine(loaded.get(), 22 - row);
        for (unsigned x = 0; x < 37; ++x)
            expected.insert(expected.end(), 3, uint16_t(line[x] << 8));
    }
    expectBothModes(loaded.get(), expected);
}

// 16-bit 555/565 pixels are 2 bytes wide; read as 3-byte pixels they would
// give wrong colours and read past each line.
TEST_F(Conversion, SixteenBitStandardBitmapEqualsItsTwentyFourBitCopy)
{
    QTemporaryDir dir;
    const Bitmap rgb = makePatternBitmap(37, 23);
    Bitmap b565(FreeImage_ConvertTo16Bits565(rgb.get()));
    Bitmap b555(FreeImage_ConvertTo16Bits555(rgb.get()));
    // The 565 bitmap goes through a BMP save and load, so it has the layout FreeImage's loader
    // produces. The 555 bitmap is used as converted.
    const QString path = saveBitmap(dir, "565.bmp", b565.get(), FIF_BMP);
    Bitmap loaded(FreeImage_Load(FIF_BMP, path.toUtf8().constData(), 0));
    for (FIBITMAP *bitmap : {loaded.get(), b555.get()}) {
        ASSERT_EQ(FreeImage_GetBPP(bitmap), 16u);
        ASSERT_EQ(FreeImage_GetColorType(bitmap), FIC_RGB);
        // The expectation is FreeImage's own widening to 24 bits, shifted by 8. The conversion
        // must therefore expand the 5- and 6-bit fields the same way FreeImage does.
        Bitmap widened(FreeImage_ConvertTo24Bits(bitmap));
        expectBothModes(bitmap, shiftedBytes(widened.get()));
    }
}

TEST_F(Conversion, SixteenBitPicturesAreCopiedUnchanged)
{
    QTemporaryDir dir;
    Bitmap rgb16(FreeImage_AllocateT(FIT_RGB16, 37, 23));
    Bitmap grey16(FreeImage_AllocateT(FIT_UINT16, 37, 23));
    Bitmap rgba16(FreeImage_AllocateT(FIT_RGBA16, 37, 23));
    std::vector<uint16_t> expectedRgb, expectedGrey;
    for (unsigned row = 0; row < 23; ++row) {
        for (unsigned x = 0; x < 37; ++x) {
            // The samples wrap at 16 bits. For example, x = 36 and row = 22 give r = 63778, g =
            // 62547 and b = 65535 - 792 = 64743.
            const uint16_t r = uint16_t(x * 1771 + row), g = uint16_t(row * 2843 + 1), b = uint16_t(65535 - x * row);
            FIRGB16 *p = pixel<FIRGB16>(rgb16.get(), x, row, 1);
            p->red = r;
            p->green = g;
            p->blue = b;
            FIRGBA16 *q = pixel<FIRGBA16>(rgba16.get(), x, row, 1);
            q->red = r;
            q->green = g;
            q->blue = b;
            // Alpha follows x and must not appear in the output, which equals the RGB16
            // expectation.
            q->alpha = uint16_t(x);
            *pixel<uint16_t>(grey16.get(), x, row, 1) = g;
            expectedRgb.insert(expectedRgb.end(), {r, g, b});
            // One 16-bit grey sample is expected in all three channels.
            expectedGrey.insert(expectedGrey.end(), {g, g, g});
        }
    }
    const QString tif = saveBitmap(dir, "rgb16.tif", rgb16.get(), FIF_TIFF);
    const QString png = saveBitmap(dir, "grey16.png", grey16.get(), FIF_PNG);
    Bitmap tifLoaded(FreeImage_Load(FIF_TIFF, tif.toUtf8().constData(), 0));
    Bitmap pngLoaded(FreeImage_Load(FIF_PNG, png.toUtf8().constData(), 0));
    // The type checks make sure TIFF and PNG load back as RGB16 and UINT16, so those input types
    // are the ones tested. The RGBA16 bitmap is used without a file round trip.
    ASSERT_EQ(FreeImage_GetImageType(tifLoaded.get()), FIT_RGB16);
    ASSERT_EQ(FreeImage_GetImageType(pngLoaded.get()), FIT_UINT16);
    expectBothModes(tifLoaded.get(), expectedRgb);
    expectBothModes(pngLoaded.get(), expectedGrey);
    expectBothModes(rgba16.get(), expectedRgb);
}

// Float pictures: range from the picture, exponent 1 / (HDR gamma + add),
// add = ln(ln(range) + 1) for a range above 1.
TEST_F(Conversion, FloatPicturesAreNormalisedFromTheirRange)
{
    // The range here is 0 to 4: ln(4) + 1 = 2.386 and ln(2.386) = 0.8697, the "add: 0.869" of the
    // log. The exponent is 1 / 3.0697, about 0.326.
    const float power = 1.0f / (2.2f + std::log(std::log(4.0f) + 1.0f));
    // The expected output maps a sample through (v / 4)^power onto 0..65535, with the minimum 0
    // and the maximum 4.
    auto expect = [&](float v) { return uint16_t(std::pow(v / 4.0f, power) * 65535.0f); };

    // RGB float from 0 to 4, one negative sample; the engine's bands.
    Bitmap rgbf(FreeImage_AllocateT(FIT_RGBF, 5, 3));
    const float values[5] = {0.0f, 1.0f, 2.5f, 4.0f, -3.0f};
    for (unsigned row = 0; row < 3; ++row)
        for (unsigned x = 0; x < 5; ++x) {
            FIRGBF *p = pixel<FIRGBF>(rgbf.get(), x, row, 1);
            p->red = values[x];
            // Green takes the values shifted by the row, and blue is a constant 1, so the red
            // channel of row 0 carries values[] in order.
            p->green = values[(x + row) % 5];
            p->blue = 1.0f;
        }
    {
        // LogCapture collects the log lines written while it is in scope, so each block sees only
        // its own call's lines.
        LogCapture log;
        const std::vector<uint16_t> out = convert(rgbf.get(), true);
        // The logged minimum is 0 although one sample is -3.
        EXPECT_TRUE(log.contains("Min: 0.000000 | Max: 4.000000 -> add: 0.869"));
        EXPECT_EQ(out[0], 0);
        EXPECT_NEAR(out[3], expect(1.0f), 1);
        EXPECT_NEAR(out[6], expect(2.5f), 1);
        EXPECT_EQ(out[9], 65535);
        // out[12] is red of pixel 4, the -3 sample, which comes out black. out[3], out[6] and
        // out[9] are red of pixels 1 to 3.
        EXPECT_EQ(out[12], 0); // the negative sample
        // After the multithreaded call, the source sample reads 0 instead of -3, so this path
        // writes into the bitmap.
        EXPECT_EQ(pixel<FIRGBF>(rgbf.get(), 4, 0, 1)->red, 0.0f);
    }

    // One float per pixel into all three channels; RGBA float ignores alpha.
    Bitmap grey(FreeImage_AllocateT(FIT_FLOAT, 5, 1));
    Bitmap rgbaf(FreeImage_AllocateT(FIT_RGBAF, 5, 1));
    for (unsigned x = 0; x < 5; ++x) {
        *pixel<float>(grey.get(), x, 0, 1) = values[x];
        FIRGBAF *p = pixel<FIRGBAF>(rgbaf.get(), x, 0, 1);
        p->red = p->green = p->blue = values[x];
        // An alpha of 1000 does not raise the logged maximum above 4, so alpha takes no part in
        // the range.
        p->alpha = 1000.0f;
    }
    for (FIBITMAP *bitmap : {grey.get(), rgbaf.get()}) {
        for (bool multiThreaded : {true, false}) {
            LogCapture log;
            const std::vector<uint16_t> out = convert(bitmap, multiThreaded);
            EXPECT_TRUE(log.contains("Min: 0.000000 | Max: 4.000000"));
            // Each pixel's value is expected in all three channels: 0, 1, 2.5, 4 and the clamped
            // -3.
            const std::vector<uint16_t> row = {0,          0,          0,     expect(1.0f), expect(1.0f),
                                               expect(1.0f), expect(2.5f), expect(2.5f), expect(2.5f), 65535,
                                               65535,      65535,      0,     0,            0};
            for (size_t i = 0; i < row.size(); ++i)
                EXPECT_NEAR(out[i], row[i], 1) << i;
        }
    }

    // A range below 1 adds nothing to the gamma.
    Bitmap small(FreeImage_AllocateT(FIT_FLOAT, 2, 1));
    *pixel<float>(small.get(), 0, 0, 1) = 0.0f;
    *pixel<float>(small.get(), 1, 0, 1) = 0.3f;
    // With samples 0 and 0.3 the range stays below 1, and the log shows no addition to the gamma.
    LogCapture log;
    convert(small.get(), false);
    EXPECT_TRUE(log.contains("-> add: 0.000000"));
}

TEST_F(Conversion, EqualFloatSamplesGiveBlack)
{
    Bitmap flat(FreeImage_AllocateT(FIT_RGBAF, 4, 3));
    for (unsigned row = 0; row < 3; ++row)
        for (unsigned x = 0; x < 4; ++x) {
            FIRGBAF *p = pixel<FIRGBAF>(flat.get(), x, row, 1);
            // Every colour sample is 0.75; only alpha varies, from 0 to 0.3.
            p->red = p->green = p->blue = 0.75f;
            p->alpha = 0.1f * x;
        }
    LogCapture log;
    for (uint16_t v : convert(flat.get(), false))
        EXPECT_EQ(v, 0);
    // For equal samples the logged maximum is 0.751, one thousandth above the minimum. Every
    // sample sits at the minimum and maps to 0.
    EXPECT_TRUE(log.contains("Min: 0.750000 | Max: 0.751000"));
}

// Without the switch a float RGB picture gets the power curve alone (the
// picture loader's threads): no range, no log line.
TEST_F(Conversion, FloatRgbInTheCallingThreadUsesThePowerCurveOnly)
{
    Bitmap rgbf(FreeImage_AllocateT(FIT_RGBF, 2, 1));
    FIRGBF *a = pixel<FIRGBF>(rgbf.get(), 0, 0, 1);
    FIRGBF *b = pixel<FIRGBF>(rgbf.get(), 1, 0, 1);
    a->red = 0.25f;
    a->green = 1.0f;
    a->blue = 3.0f;
    b->red = -1.0f;
    b->green = 0.0f;
    b->blue = 0.5f;
    LogCapture log;
    const std::vector<uint16_t> out = convert(rgbf.get(), false);
    // This path writes no log line at all, not even the range line of the banded path.
    EXPECT_TRUE(log.lines().empty());
    // With no range, 0.25 goes straight through ^(1 / 2.2). Samples of 1 and above give 65535, and
    // negative samples give 0.
    EXPECT_NEAR(out[0], uint16_t(std::pow(0.25f, 1.0f / 2.2f) * 65535.0f), 1);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 65535);
    EXPECT_EQ(out[3], 0);
    // Unlike the banded float path, the calling-thread path does not write the clamped value back
    // into the bitmap.
    EXPECT_EQ(b->red, -1.0f); // the source is left as it was
    EXPECT_NEAR(out[5], uint16_t(std::pow(0.5f, 1.0f / 2.2f) * 65535.0f), 1);
}

// Types the conversion cannot read leave the destination as it was, and
// say so.
TEST_F(Conversion, UnsupportedBitmapsAreReportedAndWriteNothing)
{
    // Each of these types is tried in both modes. The buffer must keep 4321 everywhere and the
    // call must return false.
    for (FREE_IMAGE_TYPE type : {FIT_DOUBLE, FIT_INT16, FIT_UINT32, FIT_INT32, FIT_COMPLEX}) {
        Bitmap bitmap(FreeImage_AllocateT(type, 4, 3));
        for (bool multiThreaded : {true, false}) {
            // `written` starts as true, so only a false return from the conversion makes the
            // expectation pass.
            bool written = true;
            for (uint16_t v : convert(bitmap.get(), multiThreaded, &written))
                EXPECT_EQ(v, 4321);
            EXPECT_FALSE(written) << type;
        }
    }
    // FIF_LOAD_NOPIXELS gives a bitmap with a header but no pixel data. The conversion must refuse
    // it even though its size and type are readable.
    Bitmap header(FreeImage_Load(FIF_JPEG, fixture("exif.jpg").toUtf8().constData(), FIF_LOAD_NOPIXELS));
    ASSERT_TRUE(header);
    ASSERT_FALSE(FreeImage_HasPixels(header.get()));
    bool written = true;
    convert(header.get(), true, &written);
    EXPECT_FALSE(written);
    std::vector<uint16_t> buffer(3, 4321);
    // A null bitmap is refused with a three-sample buffer, and nothing is read from it.
    EXPECT_FALSE(CExposure::own_FreeImage_ConvertToRGB16(nullptr, buffer.data(), true));
}

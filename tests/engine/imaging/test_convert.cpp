// Conversions between real FreeImage bitmaps and RGB16 buffers.

#include "engine/MP_calc.h"
#include "engine/imaging/convert.h"

#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <FreeImage.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

namespace {

using enginetest::Bitmap;

// Each test that sets the global thread count runs through these counts and must give the same
// result for each. 3 and 8 do not divide the 23 rows of the test pictures, so the last share of
// rows is shorter than the others.
const int kThreadCounts[] = {1, 2, 3, 8};

// The fixture saves the process-wide ideal thread count and HDR gamma before each test and
// restores them after it. Tests change both settings, and without the restore a later test would
// inherit whatever value the last one left.
class ConvertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The thread count and gamma are read before the gamma is changed, so TearDown restores
        // the caller's values and not the test defaults.
        m_iThreads = MP_UI_GetIdealThreadCount();
        m_fGamma = MP_UI_GetHDRGammaValue();
        // Every test starts from gamma 2.2 because the expected float results assume it. For
        // example, 0.25 in a 0..1 range reads back as 65535 * 0.25^(1/2.2), truncated to 34898.
        MP_UI_SetHDRGammaValue(2.2f);
    }
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(m_iThreads);
        MP_UI_SetHDRGammaValue(m_fGamma);
    }

private:
    // The defaults only matter if SetUp never ran; otherwise SetUp overwrites both fields.
    int m_iThreads = 1;
    float m_fGamma = 1.0f;
};

// A deterministic byte for pixel (x, y) of scan line order, channel c.
BYTE patternByte(int x, int y, int c)
{
    // The multipliers differ for x, y and c, and the x*y term breaks symmetry, so swapped
    // channels, flipped rows or shifted columns give different bytes. For example, (1, 0, 0) gives
    // 37 and (0, 1, 0) gives 101.
    return static_cast<BYTE>((x * 37 + y * 101 + c * 59 + x * y) & 0xFF);
}

// The bitmap is written through the FI_RGBA_* offsets, so the byte order follows FreeImage's
// layout on the platform. bytes is the pixel stride: 3 for 24 bpp and 4 for 32 bpp.
Bitmap makeStandardBitmap(int w, int h, int bpp)
{
    Bitmap bmp(FreeImage_Allocate(w, h, bpp));
    const int bytes = bpp / 8;
    for (int y = 0; y < h; ++y) {
        BYTE *line = FreeImage_GetScanLine(bmp.get(), y);
        for (int x = 0; x < w; ++x) {
            line[x * bytes + FI_RGBA_RED] = patternByte(x, y, 0);
            line[x * bytes + FI_RGBA_GREEN] = patternByte(x, y, 1);
            line[x * bytes + FI_RGBA_BLUE] = patternByte(x, y, 2);
            // Alpha gets values unrelated to the colours, so a reader that mixed alpha into a
            // channel would not match the expected picture.
            if (bytes == 4)
                line[x * bytes + FI_RGBA_ALPHA] = static_cast<BYTE>(x * 7 + y);
        }
    }
    return bmp;
}

// What the 8-bit reader must give: scan line y is row h - 1 - y, bytes << 8.
Picture expectedFromPattern(int w, int h)
{
    Picture p = makePicture(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p.at(x, h - 1 - y)[c] = static_cast<uint16_t>(patternByte(x, y, c) << 8);
    return p;
}

// The target is prefilled with 1, 2, 3, so a pixel the reader never writes stays visibly different
// from any expected value.
Picture fromBitmap8(FIBITMAP *bmp)
{
    const int w = FreeImage_GetWidth(bmp), h = FreeImage_GetHeight(bmp);
    Picture p = makePicture(w, h, 1, 2, 3);
    MP_own_FreeImage_frombitmap(w, h, bmp, FreeImage_GetPitch(bmp), p.data());
    return p;
}

// The float bitmap cycles through values in scan-line order, using index y * w * 3 + i modulo the
// list size. A 1 x 1 bitmap with {0, 1, 0.25} gets R 0, G 1 and B 0.25; the list {3.0} makes every
// float 3.
Bitmap makeFloatBitmap(int w, int h, const std::vector<float> &values)
{
    Bitmap bmp(FreeImage_AllocateT(FIT_RGBF, w, h));
    for (int y = 0; y < h; ++y) {
        float *line = reinterpret_cast<float *>(FreeImage_GetScanLine(bmp.get(), y));
        for (int i = 0; i < w * 3; ++i)
            line[i] = values[(static_cast<size_t>(y) * w * 3 + i) % values.size()];
    }
    return bmp;
}

// height lets a test pass a row count other than the bitmap's own, for example 0; the value -1
// means the bitmap height. The picture is prefilled with 1, 2, 3 to expose pixels that are never
// written.
Picture fromFloat(FIBITMAP *bmp, int height = -1)
{
    const int w = FreeImage_GetWidth(bmp), h = FreeImage_GetHeight(bmp);
    Picture p = makePicture(w, h, 1, 2, 3);
    MP_own_FreeImage_fromrgbf(w, height < 0 ? h : height, bmp, FreeImage_GetPitch(bmp), p.data());
    return p;
}

} // namespace

// Both pixel sizes are checked at every thread count against the same expected picture, so
// splitting the rows among threads must not change any pixel.
TEST_F(ConvertTest, EightBitBitmapsShiftEveryByteAndFlipTheRows)
{
    for (int bpp : {24, 32}) {
        const Bitmap bmp = makeStandardBitmap(37, 23, bpp);
        const Picture expected = expectedFromPattern(37, 23);
        for (int threads : kThreadCounts) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, " << threads << " threads");
            MP_UI_SetIdealThreadCount(threads);
            EXPECT_EQ(comparePictures(fromBitmap8(bmp.get()), expected), "");
        }
    }
}

// Byte 255 shifted left by 8 is 65280, not 65535: the low byte stays zero and is not filled with a
// copy of the high byte.
TEST_F(ConvertTest, EightBitWhiteIs65280)
{
    Bitmap bmp(FreeImage_Allocate(3, 2, 24));
    FreeImage_Invert(bmp.get()); // all bytes 255
    const Picture p = fromBitmap8(bmp.get());
    for (uint16_t v : p.pixels)
        EXPECT_EQ(v, 65280);
}

TEST_F(ConvertTest, SixteenBitBitmapsCopyUnchanged)
{
    const Picture source = makeNoisePicture(37, 23, 11);
    Bitmap bmp(FreeImage_AllocateT(FIT_RGB16, 37, 23));
    for (int y = 0; y < 23; ++y)
        std::memcpy(FreeImage_GetScanLine(bmp.get(), y), source.at(0, 22 - y), 37 * 6);
    for (int threads : kThreadCounts) {
        MP_UI_SetIdealThreadCount(threads);
        Picture p = makePicture(37, 23, 0, 0, 0);
        MP_own_FreeImage_fromrgb16(37, 23, bmp.get(), FreeImage_GetPitch(bmp.get()), p.data());
        EXPECT_EQ(comparePictures(p, source), "") << threads << " threads";
    }
}

TEST_F(ConvertTest, FloatWritesBufferRowZeroToTheTopScanLine)
{
    Picture source = makePicture(5, 3, 0, 0, 0);
    source.at(0, 0)[0] = source.at(0, 0)[1] = source.at(0, 0)[2] = 65535;
    for (float gamma : {0.5f, 2.2f, 9.99f}) {
        MP_UI_SetHDRGammaValue(gamma);
        Bitmap bmp(FreeImage_AllocateT(FIT_RGBF, 5, 3));
        MP_own_FreeImage_torgbf(5, 3, bmp.get(), source.data());
        const float *top = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp.get(), 2));
        const float *bottom = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp.get(), 0));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(top[c], 1.0f) << gamma;
            EXPECT_EQ(top[3 + c], 0.0f) << gamma;
            EXPECT_EQ(bottom[c], 0.0f) << gamma;
        }
    }
}

TEST_F(ConvertTest, FloatRoundTripKeepsTheValuesAtEveryThreadCount)
{
    // With 0 and 65535 present the reader's range is 0..1, so its exponent is
    // 1 / gamma and undoes the writer's gamma.
    Picture source = makeNoisePicture(37, 23, 5);
    // Forcing one 0 and one 65535 pins the range the reader finds to exactly 0..1.
    source.pixels.front() = 0;
    source.pixels.back() = 65535;
    Picture first;
    for (int threads : kThreadCounts) {
        SCOPED_TRACE(threads);
        MP_UI_SetIdealThreadCount(threads);
        Bitmap bmp(FreeImage_AllocateT(FIT_RGBF, 37, 23));
        MP_own_FreeImage_torgbf(37, 23, bmp.get(), source.data());
        const Picture back = fromFloat(bmp.get());
        // A tolerance of 2 allows for rounding through float and the gamma power. The comparison
        // against the first result demands exact agreement between thread counts.
        EXPECT_EQ(comparePictures(back, source, 2), "");
        if (first.pixels.empty())
            first = back;
        EXPECT_EQ(comparePictures(back, first), "");
    }
}

TEST_F(ConvertTest, FloatReaderRangeAndExponent)
{
    struct Case
    {
        const char *name;
        std::vector<float> values; // repeated over the picture
        float probe;               // the value whose output is checked
        int expected;
        // logged is a text fragment that the reader must write to the log for that case.
        const char *logged;
    };
    const Case cases[] = {
        // Range 0..1: exponent 1 / 2.2; 0.25 gives (int)(65535 * 0.25^(1/2.2)).
        {"unit range", {0.0f, 1.0f, 0.25f}, 0.25f, 34898, "add: 0.000000"},
        // Range 0..1000: add = ln(ln 1000 + 1) = 2.0678.
        {"wide range", {0.0f, 1000.0f, 1000.0f}, 1000.0f, 65535, "add: 2.0678"},
        // A constant picture: maximum 3.001, every value 0.
        {"constant", {3.0f}, 3.0f, 0, "Max: 3.001000"},
        // Negatives and NaN become 0.
        {"negative", {-5.0f, 2.0f, NAN}, -5.0f, 0, "Min: 0.000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        Bitmap bmp = makeFloatBitmap(1, 1, c.values);
        // One pixel carries all three values.
        const Picture p = fromFloat(bmp.get());
        // A 1 x 1 bitmap holds only three floats, so only the first three list entries reach the
        // picture. For the single-entry case only index 0 is checked.
        for (size_t i = 0; i < c.values.size() && i < 3; ++i) {
            if (c.values[i] == c.probe) {
                EXPECT_EQ(p.pixels[i], c.expected);
            }
            // The negated comparison catches both negatives and NaN, because every comparison with
            // NaN is false.
            if (!(c.values[i] >= 0.0f)) {
                EXPECT_EQ(p.pixels[i], 0);
            }
        }
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
    // The exponent of the wide range reaches the middle: 0.5^(1/4.2678).
    testsupport::LogCapture quiet;
    Bitmap wide = makeFloatBitmap(1, 1, {0.0f, 500.0f, 1000.0f});
    EXPECT_NEAR(fromFloat(wide.get()).pixels[1], 65535.0 * std::pow(0.5, 1.0 / 4.2678), 3.0);
}

TEST_F(ConvertTest, FloatReaderClearsNegativesInTheBitmap)
{
    // The four values cycle over the 18 floats of a 3 x 2 bitmap, so both scan lines contain
    // negatives that must read back as zero or more after the call.
    Bitmap bmp = makeFloatBitmap(3, 2, {-1.0f, 0.5f, 1.0f, -0.25f});
    const Picture p = fromFloat(bmp.get());
    for (int y = 0; y < 2; ++y) {
        const float *line = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp.get(), y));
        for (int i = 0; i < 9; ++i)
            EXPECT_GE(line[i], 0.0f);
    }
    EXPECT_EQ(p.at(0, 1)[0], 0); // scan line 0 is the bottom row
}

// With a height of 0 no row is scanned. The logged minimum and maximum are both 100000000.000000,
// and the prefilled pixel stays 1.
TEST_F(ConvertTest, FloatReaderWithoutRowsOnlyLogs)
{
    testsupport::LogCapture log;
    Bitmap bmp = makeFloatBitmap(2, 2, {0.5f});
    const Picture p = fromFloat(bmp.get(), 0);
    EXPECT_TRUE(log.contains("Min: 100000000.000000 | Max: 100000000.000000")) << log.text();
    EXPECT_EQ(p.pixels[0], 1); // untouched
}

// Each call below differs from a valid call in one argument. The target is an 8 x 8 picture filled
// with 7, so a write anywhere would show.
TEST_F(ConvertTest, WrongOrMissingArgumentsWriteNothing)
{
    const Bitmap rgb = makeStandardBitmap(4, 4, 24);
    const Bitmap flt = makeFloatBitmap(4, 4, {0.5f});
    Picture p = makePicture(8, 8, 7, 7, 7);
    const Picture untouched = p;
    MP_own_FreeImage_frombitmap(4, 4, nullptr, 0, p.data());
    MP_own_FreeImage_frombitmap(4, 4, rgb.get(), 0, nullptr);
    MP_own_FreeImage_frombitmap(8, 8, rgb.get(), 0, p.data()); // larger than the bitmap
    MP_own_FreeImage_frombitmap(4, 4, flt.get(), 0, p.data()); // wrong type
    // The RGB16 reader is handed a 24-bit bitmap.
    MP_own_FreeImage_fromrgb16(4, 4, rgb.get(), FreeImage_GetPitch(rgb.get()), p.data());
    MP_own_FreeImage_fromrgbf(4, 4, flt.get(), 1, p.data()); // pitch too small
    // The float writer is handed a 24-bit bitmap instead of an RGBF one.
    MP_own_FreeImage_torgbf(4, 4, rgb.get(), p.data());
    MP_own_FreeImage_torgbf(-1, 4, flt.get(), p.data());
    EXPECT_EQ(comparePictures(p, untouched), "");
}

TEST_F(ConvertTest, Bmp565LoadsLikeItsTwentyFourBitConversion)
{
    // Colours whose channels are 0 or 255 survive 5/6-bit storage exactly.
    const int w = 13, h = 7;
    // Each channel is 255 when (x + 3y + c) is divisible by 3 and 0 otherwise, so every pixel
    // mixes both extremes across its channels.
    Bitmap original(FreeImage_Allocate(w, h, 24));
    for (int y = 0; y < h; ++y) {
        BYTE *line = FreeImage_GetScanLine(original.get(), y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                line[x * 3 + c] = ((x + y * 3 + c) % 3 == 0) ? 255 : 0;
    }
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/picture565.bmp").toLocal8Bit();
    // The bitmap is packed to 565, saved and loaded through a real file, so the reader sees the
    // 16-bit bitmap that the BMP loader produces.
    Bitmap packed(FreeImage_ConvertTo16Bits565(original.get()));
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, packed.get(), path.constData()));
    Bitmap loaded(FreeImage_Load(FIF_BMP, path.constData()));
    ASSERT_TRUE(loaded);
    // These checks confirm that the loaded bitmap really is the 16 bpp FIC_RGB kind the reader
    // must refuse; otherwise the refusal below would prove nothing.
    ASSERT_EQ(FreeImage_GetBPP(loaded.get()), 16u);
    ASSERT_EQ(FreeImage_GetColorType(loaded.get()), FIC_RGB);

    // Passed on directly it is refused instead of read across pixels.
    Picture direct = makePicture(w, h, 1, 2, 3);
    const Picture untouched = direct;
    MP_own_FreeImage_frombitmap(w, h, loaded.get(), 0, direct.data());
    EXPECT_EQ(comparePictures(direct, untouched), "");

    // Through the loader's helper it gives the values of the 24-bit original.
    Bitmap widened(MP_own_FreeImage_to24bits(loaded.get()));
    ASSERT_TRUE(widened);
    EXPECT_EQ(comparePictures(fromBitmap8(widened.get()), fromBitmap8(original.get())), "");
    // 24- and 32-bit bitmaps need no conversion.
    EXPECT_EQ(MP_own_FreeImage_to24bits(original.get()), nullptr);
}

TEST_F(ConvertTest, ConcurrentLoaderThreadsAreSerialised)
{
    // Six caller threads each read the same bitmap 20 times into a separate picture, with the
    // ideal thread count set to 3. Every result must equal the single-threaded picture.
    MP_UI_SetIdealThreadCount(3);
    const Bitmap bmp = makeStandardBitmap(37, 23, 24);
    const Picture expected = expectedFromPattern(37, 23);
    std::vector<Picture> results(6, makePicture(37, 23, 0, 0, 0));
    std::vector<std::thread> threads;
    for (auto &r : results)
        threads.emplace_back([&bmp, &r] {
            for (int i = 0; i < 20; ++i)
                MP_own_FreeImage_frombitmap(37, 23, bmp.get(), 0, r.data());
        });
    for (auto &t : threads)
        t.join();
    for (const auto &r : results)
        EXPECT_EQ(comparePictures(r, expected), "");
}

namespace {

// Floats with negatives, signed zeros, a NaN, values above 1 and close floats
// that differ only in their lowest bits.
Bitmap makeFloatBitmap(FREE_IMAGE_TYPE type, int w, int h, int samples)
{
    Bitmap bmp(FreeImage_AllocateT(type, w, h));
    for (int y = 0; y < h; ++y) {
        float *line = reinterpret_cast<float *>(FreeImage_GetScanLine(bmp.get(), y));
        for (int i = 0; i < w * samples; ++i) {
            // k is the float's index across the whole bitmap, so the content depends only on
            // position and not on how rows are later split among threads.
            const int k = y * w * samples + i;
            // Every 17th index (remainder 3) gets -0.0. Indices with k % 23 == 5 get -0.5 times k
            // % 7, which is itself -0.0 when k % 7 is 0. All others get (k * 7919) % 1000 / 250,
            // which lies in 0..3.996; k = 1 gives 3.676.
            line[i] = k % 17 == 3 ? -0.0f : k % 23 == 5 ? -0.5f * float(k % 7) : float((k * 7919) % 1000) / 250.0f;
            // Close floats: values that differ only in their 13 lowest bits.
            if (i > 0 && k % 5 == 4) {
                uint32_t bits;
                std::memcpy(&bits, &line[i - 1], sizeof bits);
                // The low 13 bits of the previous float are flipped, so the new value sits close
                // to its neighbour. After -0.0 (bits 0x80000000) the result is 0x80001FFF, a tiny
                // negative denormal.
                bits ^= 0x1FFFu;
                std::memcpy(&line[i], &bits, sizeof bits);
            }
        }
    }
    // One NaN is placed at sample 1 of the middle scan line. For grey that is the second pixel;
    // for RGB and RGBA it is the green of the first pixel.
    reinterpret_cast<float *>(FreeImage_GetScanLine(bmp.get(), h / 2))[1] = std::nanf("");
    return bmp;
}

// What the conversion of a float picture gave when its range was taken in
// one pass over the scan lines in the calling thread.
Picture floatsLineByLine(FIBITMAP *bmp, int samples)
{
    const int w = int(FreeImage_GetWidth(bmp));
    const int h = int(FreeImage_GetHeight(bmp));
    const int colours = samples == 1 ? 1 : 3;
    // Grey bitmaps use one colour sample, and RGB and RGBA use three. For RGBA the fourth sample
    // is never read as a colour.
    const MP_FloatNormalisation norm =
        MP_own_FreeImage_normaliseFloat(bmp, w, h, int(FreeImage_GetPitch(bmp)), samples, colours);
    Picture p = makePicture(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        // The samples are read after normalisation, and the band test also compares its converted
        // bitmap's bytes with this reference, so the reference goes through the same
        // normalisation. Picture row y comes from scan line h - 1 - y.
        const float *src = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p.at(x, y)[c] = MP_own_FreeImage_normalisedChannel(src[x * samples + (colours == 1 ? 0 : c)], norm);
    }
    return p;
}

std::vector<uint8_t> bitmapBytes(FIBITMAP *bmp)
{
    const uint8_t *bits = FreeImage_GetBits(bmp);
    // The copy spans pitch times height, padding included, so comparisons also catch stray writes
    // into the padding.
    return {bits, bits + size_t(FreeImage_GetPitch(bmp)) * FreeImage_GetHeight(bmp)};
}

} // namespace

// The float range is taken in bands and merged in band order: the same
// range, the same clamped bitmap and the same channels as one pass, on
// every thread count, for grey, RGB and RGBA floats.
TEST_F(ConvertTest, FloatPicturesInBandsGiveTheSinglePassBytes)
{
    const struct
    {
        FREE_IMAGE_TYPE type;
        int samples;
    } kinds[] = {{FIT_FLOAT, 1}, {FIT_RGBF, 3}, {FIT_RGBAF, 4}};
    for (const auto &k : kinds) {
        // The reference is built and converted once per kind. Each thread count then converts a
        // freshly built bitmap, because the conversion rewrites the bitmap it reads.
        const Bitmap reference = makeFloatBitmap(k.type, 37, 23, k.samples);
        const Picture expected = floatsLineByLine(reference.get(), k.samples);
        for (int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(k.samples) + " samples, " + std::to_string(threads) + " threads");
            MP_UI_SetIdealThreadCount(threads);
            const Bitmap bmp = makeFloatBitmap(k.type, 37, 23, k.samples);
            Picture p = makePicture(37, 23, 0, 0, 0);
            // RGBF has its own entry point. For RGBF the general float reader with 3 samples is
            // also checked against the same expected picture.
            if (k.type == FIT_RGBF)
                MP_own_FreeImage_fromrgbf(37, 23, bmp.get(), int(FreeImage_GetPitch(bmp.get())), p.data());
            else
                MP_own_FreeImage_fromfloats(37, 23, bmp.get(), int(FreeImage_GetPitch(bmp.get())), k.samples,
                                            p.data());
            EXPECT_EQ(comparePictures(p, expected), "");
            EXPECT_EQ(bitmapBytes(bmp.get()), bitmapBytes(reference.get()));
            if (k.type == FIT_RGBF) {
                Picture general = makePicture(37, 23, 0, 0, 0);
                const Bitmap again = makeFloatBitmap(k.type, 37, 23, k.samples);
                MP_own_FreeImage_fromfloats(37, 23, again.get(), int(FreeImage_GetPitch(again.get())), 3,
                                            general.data());
                EXPECT_EQ(comparePictures(general, expected), "");
            }
        }
    }
    // A bitmap of another type or sample count is left alone.
    const Bitmap rgbf = makeFloatBitmap(FIT_RGBF, 5, 4, 3);
    Picture untouched = makePicture(5, 4, 7, 7, 7);
    // The RGBF bitmap is refused when 4 or 2 samples are claimed.
    MP_own_FreeImage_fromfloats(5, 4, rgbf.get(), int(FreeImage_GetPitch(rgbf.get())), 4, untouched.data());
    MP_own_FreeImage_fromfloats(5, 4, rgbf.get(), int(FreeImage_GetPitch(rgbf.get())), 2, untouched.data());
    EXPECT_EQ(comparePictures(untouched, makePicture(5, 4, 7, 7, 7)), "");
}

// The writer's fills, in blocks of lines on the pool: each line as the
// line-by-line fill writes it, padding cleared, on every thread count.
TEST_F(ConvertTest, PictureIntoBitmapLinesInBandsMatchesLineByLine)
{
    const Picture p = makeNoisePicture(37, 23, 99);
    for (int bpp : {24, 32, 48}) {
        // The expected bitmap is filled by hand. 48-bit pixels copy the six bytes, 8-bit channels
        // keep the high byte of each value, and 32-bit alpha is 255.
        Bitmap expected(bpp == 48 ? FreeImage_AllocateT(FIT_RGB16, 37, 23) : FreeImage_AllocateT(FIT_BITMAP, 37, 23, bpp));
        for (int y = 0; y < 23; ++y) {
            BYTE *line = FreeImage_GetScanLine(expected.get(), 22 - y);
            for (int x = 0; x < 37; ++x) {
                const uint16_t *px = p.data() + (size_t(y) * 37 + x) * 3;
                if (bpp == 48) {
                    std::memcpy(line + x * 6, px, 6);
                    continue;
                }
                BYTE *out = line + x * (bpp / 8);
                out[FI_RGBA_RED] = BYTE(px[0] >> 8);
                out[FI_RGBA_GREEN] = BYTE(px[1] >> 8);
                out[FI_RGBA_BLUE] = BYTE(px[2] >> 8);
                if (bpp == 32)
                    out[FI_RGBA_ALPHA] = 255;
            }
        }
        for (int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(bpp) + " bits, " + std::to_string(threads) + " threads");
            MP_UI_SetIdealThreadCount(threads);
            Bitmap b(bpp == 48 ? FreeImage_AllocateT(FIT_RGB16, 37, 23) : FreeImage_AllocateT(FIT_BITMAP, 37, 23, bpp));
            // Every byte starts as 0xA5, so a byte the writers skip, padding included, differs
            // from the expected bitmap.
            std::memset(FreeImage_GetBits(b.get()), 0xA5, FreeImage_GetPitch(b.get()) * 23);
            // The writers are called in row ranges of 5: 0..5, 5..10 and so on up to 20..23, where
            // the last range is 3 rows.
            for (int first = 0; first < 23; first += 5) {
                if (bpp == 48)
                    MP_own_FreeImage_torgb16(37, 23, b.get(), p.data(), first, std::min(first + 5, 23));
                else
                    MP_own_FreeImage_tobitmap(37, 23, b.get(), p.data(), first, std::min(first + 5, 23));
            }
            EXPECT_EQ(bitmapBytes(b.get()), bitmapBytes(expected.get()));
        }
    }
    // Another size, kind or an empty range writes nothing.
    Bitmap small(FreeImage_AllocateT(FIT_RGB16, 36, 23));
    std::memset(FreeImage_GetBits(small.get()), 0x11, FreeImage_GetPitch(small.get()) * 23);
    const std::vector<uint8_t> before = bitmapBytes(small.get());
    // Each call here has one mismatch: width 37 for a 36-wide bitmap, the empty range 5..5, an end
    // of 24 past 23 rows, and the 8-bit writer called on an RGB16 bitmap.
    MP_own_FreeImage_torgb16(37, 23, small.get(), p.data(), 0, 23);
    MP_own_FreeImage_torgb16(36, 23, small.get(), p.data(), 5, 5);
    MP_own_FreeImage_torgb16(36, 23, small.get(), p.data(), 0, 24);
    MP_own_FreeImage_tobitmap(36, 23, small.get(), p.data(), 0, 23);
    EXPECT_EQ(bitmapBytes(small.get()), before);
}

// Turned in parts, an even and an odd height, on any number of threads: the
// rows run bottom-up (the middle row of an odd height stays), a second turn
// gives the picture back, and pairs outside the upper half change nothing.
TEST_F(ConvertTest, TurnRgb16SwapsRowPairsInPlace)
{
    // Heights 22 and 23 cover an even and an odd row count. For 23 the middle row 11 has no
    // partner and must stay in place.
    for (const int height : {22, 23}) {
        const Picture p = makeNoisePicture(9, height, 7);
        for (int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(height) + " rows, " + std::to_string(threads) + " threads");
            MP_UI_SetIdealThreadCount(threads);
            Picture turned = p;
            // Row pairs are turned in ranges of 4 up to height / 2, which is 11 pairs for both
            // heights, so every pair is turned exactly once.
            for (int first = 0; first < height / 2; first += 4)
                MP_own_FreeImage_turnrgb16(9, height, turned.data(), first, std::min(first + 4, height / 2));
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(std::memcmp(turned.at(0, y), p.at(0, height - 1 - y), 9 * 6), 0) << "row " << y;
            MP_own_FreeImage_turnrgb16(9, height, turned.data(), 0, height / 2);
            EXPECT_TRUE(turned.pixels == p.pixels);
            // The calls with end height / 2 + 1, the empty range 3..3 and first -1 all lie outside
            // the valid pair range, and none of them may change the picture.
            MP_own_FreeImage_turnrgb16(9, height, turned.data(), 0, height / 2 + 1);
            MP_own_FreeImage_turnrgb16(9, height, turned.data(), 3, 3);
            MP_own_FreeImage_turnrgb16(9, height, turned.data(), -1, 2);
            EXPECT_TRUE(turned.pixels == p.pixels);
        }
    }
}

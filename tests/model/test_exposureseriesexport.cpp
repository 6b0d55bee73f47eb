// The exposure-series files: names, transparency, the curves of created
// exposures, and files written and read back.

#include "model/exposureseriesexport.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace test_exposureseriesexport {

namespace {

using namespace exposureexport;

// ExposureFileName puts an underscore and the index, padded to two digits, before the last dot of
// the file name and keeps the ending's case. IsExposureFileName accepts such a name only with a
// lowercase .tif or .tiff ending.
TEST(ExposureSeriesExport, FileNames)
{
    EXPECT_EQ(ExposureFileName(QStringLiteral("/pictures/church.tiff"), 1), QStringLiteral("/pictures/church_01.tiff"));
    EXPECT_EQ(ExposureFileName(QStringLiteral("/pictures/church.tif"), 12), QStringLiteral("/pictures/church_12.tif"));
    // Dots in the directory and earlier dots in the name do not count. Only the last dot gets the
    // suffix, and the upper-case TIFF ending is kept as it is.
    EXPECT_EQ(ExposureFileName(QStringLiteral("/a.b/church.x.TIFF"), 3), QStringLiteral("/a.b/church.x_03.TIFF"));
    EXPECT_TRUE(IsExposureFileName(QStringLiteral("/pictures/church_01.tif")));
    EXPECT_TRUE(IsExposureFileName(QStringLiteral("/pictures/church_01.tiff")));
    // The check is case-sensitive, so this upper-case ending, which ExposureFileName can produce,
    // is not recognised.
    EXPECT_FALSE(IsExposureFileName(QStringLiteral("/pictures/church_01.TIFF")));
    EXPECT_FALSE(IsExposureFileName(QStringLiteral("/pictures/church")));
}

// Alpha16 joins the automatic weight and the signed manual weight into one 16-bit alpha. Every
// expected value here is their sum clamped to 0..65535: 40000 + 30000 = 70000 gives 65535, and 100
// - 500 gives 0.
TEST(ExposureSeriesExport, AlphaOfTheWeights)
{
    struct
    {
        uint16_t a;
        int16_t m;
        uint16_t alpha;
    } const cases[] = {{40000, 30000, 65535}, {100, -500, 0}, {1000, 0, 1000}, {65535, 0, 65535}, {500, -500, 0},
                       {30000, -1, 29999}};
    for (const auto &c : cases)
        EXPECT_EQ(Alpha16(c.a, c.m), c.alpha) << c.a << " " << c.m;
    // The 8-bit files keep only the high byte, and 1000 >> 8 is 3, so small weights nearly vanish
    // there.
    EXPECT_EQ(Alpha16(1000, 0) >> 8, 3);
}

// StepsOf gives the count, the first exponent and the factor between neighbouring exponents.
// ExposureCurve builds a 16-bit lookup table for one exponent.
TEST(ExposureSeriesExport, CurvesOfTheChoices)
{
    const SExposureSteps three = StepsOf(EXPOSURES_THREE);
    ASSERT_EQ(three.m_iCount, 3);
    float e = three.m_fFirstExponent;
    // These fit the exponents 4, 1 and 0.25 applied to the middle grey. 0.5^4 of 65536 is 4096 and
    // 0.5^0.25 of 65535 is about 55108, so each step multiplies the exponent by 0.25.
    const uint16_t expected[] = {4096, 32768, 55108};
    for (uint16_t value : expected) {
        const std::vector<uint16_t> curve = ExposureCurve(e);
        EXPECT_EQ(curve[32768], value) << e;
        // Whatever the exponent, the ends of the table stay fixed at black and white.
        EXPECT_EQ(curve[0], 0);
        EXPECT_EQ(curve[65535], 65535);
        e *= three.m_fFactor;
    }
    // After three multiplications e is one step past the last exposure: 0.25 × 0.25 = 0.0625.
    EXPECT_FLOAT_EQ(e, 0.0625f);
    const SExposureSteps five = StepsOf(EXPOSURES_FIVE);
    EXPECT_EQ(five.m_iCount, 5);
    // The fifth exponent is the first one times the factor four times.
    EXPECT_FLOAT_EQ(five.m_fFirstExponent * five.m_fFactor * five.m_fFactor * five.m_fFactor * five.m_fFactor, 0.25f);
    const SExposureSteps nine = StepsOf(EXPOSURES_NINE);
    EXPECT_EQ(nine.m_iCount, 9);
    EXPECT_FLOAT_EQ(nine.m_fFirstExponent, 16.0f);
    std::vector<uint16_t> source = {0, 32768, 65535}, target(3);
    // ApplyCurve maps the given count of values through the table, so the middle grey brightens to
    // the same 55108 as in the third of three steps.
    ApplyCurve(source.data(), target.data(), 3, ExposureCurve(0.25f));
    EXPECT_EQ(target, (std::vector<uint16_t>{0, 55108, 65535}));
}

// A picture large enough to be mapped in bands on the pool: every value as
// one by one, for any thread count, also when a cancel request drops the
// queued bands (the calling thread then maps what they left).
TEST(ExposureSeriesExport, CurveInBandsMapsEveryValue)
{
    std::vector<uint16_t> source(3 * 70001);
    // Each value is a multiplicative hash of its index, so every band sees values spread over the
    // whole 16-bit range rather than a ramp.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint16_t(i * 2654435761u >> 16);
    const std::vector<uint16_t> curve = ExposureCurve(0.5f);
    std::vector<uint16_t> expected(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        expected[i] = curve[source[i]];
    // The global count is saved here and written back directly at the end, because the loop
    // changes it through the engine call.
    const int threads = MP_idealThreadCount;
    for (const int count : {1, 3, 8}) {
        for (const int cancel : {0, 1}) {
            MP_UI_SetIdealThreadCount(count);
            // With cancel set, the queued bands are dropped and the calling thread maps what they
            // left, so the result must still be complete.
            MP_UI_SetIsCalculatingCancelRequest(cancel);
            std::vector<uint16_t> target(source.size());
            ApplyCurve(source.data(), target.data(), target.size(), curve);
            // The request is cleared right after the call, so the next round and later tests start
            // without it.
            MP_UI_SetIsCalculatingCancelRequest(0);
            EXPECT_EQ(target, expected) << count << " " << cancel;
        }
    }
    MP_idealThreadCount = threads; // exactly as it was, also before the engine's start
}

// The options may change the thread count while an export maps its curve:
// the count is read under the engine lock (the ThreadSanitizer run sees it).
TEST(ExposureSeriesExport, CurveBesideAChangeOfTheThreadCountMapsEveryValue)
{
    std::vector<uint16_t> source(3 * 70001);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint16_t(i * 40503u);
    const std::vector<uint16_t> curve = ExposureCurve(2.0f);
    std::vector<uint16_t> expected(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        expected[i] = curve[source[i]];
    const int threads = MP_idealThreadCount;
    // This flag is set once all rounds are mapped, and it ends the loop of the second thread.
    std::atomic<bool> mapped{false};
    // This thread stands for the options dialog. It keeps setting the count to 2, 3 or 4 while the
    // main thread maps the curve four times.
    std::thread options([&mapped] {
        for (int i = 0; !mapped.load(); ++i)
            MP_UI_SetIdealThreadCount(2 + i % 3);
    });
    for (int round = 0; round < 4; ++round) {
        std::vector<uint16_t> target(source.size());
        ApplyCurve(source.data(), target.data(), target.size(), curve);
        EXPECT_EQ(target, expected) << round;
    }
    // The flag is set and the thread joined before the count is restored; otherwise the thread
    // could overwrite the restored value.
    mapped.store(true);
    options.join();
    MP_idealThreadCount = threads;
}

// A 3 x 2 picture, channels distinct; weights around the clamps.
struct SSeriesPicture
{
    // Six pixels with three channels each, the top row first.
    std::vector<uint16_t> rgb = {100, 200, 300,  1000, 2000, 3000, 40000, 50000, 60000,
                                 500, 600, 700,  7000, 8000, 9000, 65535, 0, 32768};
    // One automatic and one signed manual weight per pixel, joined by Alpha16 into the alphas
    // expected below.
    std::vector<uint16_t> automatic = {40000, 100, 1000, 65535, 0, 30000};
    std::vector<int16_t> manual = {30000, -500, 0, 0, 0, 512};
};

// Reads a TIFF back with FreeImage, with the path encoded for the local file system. The result is
// null on failure and must be unloaded by the caller.
FIBITMAP *load(const QString &path)
{
    return FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData());
}

TEST(ExposureSeriesExport, FilesReadBackUprightWithTheirAlpha)
{
    QTemporaryDir dir;
    const SSeriesPicture p;
    // Per pixel: 40000 + 30000 clamps to 65535, 100 - 500 clamps to 0, and the last pixel is 30000
    // + 512 = 30512.
    const uint16_t alphas[] = {65535, 0, 1000, 65535, 0, 30512};
    // Index 0 is written fully opaque; index 1 gets its alpha from the weights.
    for (int index : {0, 1}) {
        // The .tiff ending writes 16 bits per channel, read back as RGBA16.
        const QString path16 = dir.filePath(QStringLiteral("s_%1.tiff").arg(index));
        ASSERT_EQ(WriteExposureFile(path16, p.rgb.data(), p.automatic.data(), p.manual.data(), 3, 2, index, QString()),
                  EXPOSURE_FILE_WRITTEN);
        FIBITMAP *b = load(path16);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGBA16);
        for (int y = 0; y < 2; ++y) {
            // FreeImage stores rows bottom-up, so picture row y of this two-row picture is
            // scanline 1 - y. The match shows the file was written upright.
            const auto *row = reinterpret_cast<const FIRGBA16 *>(FreeImage_GetScanLine(b, 1 - y));
            for (int x = 0; x < 3; ++x) {
                const int i = y * 3 + x;
                EXPECT_EQ(row[x].red, p.rgb[i * 3]);
                EXPECT_EQ(row[x].green, p.rgb[i * 3 + 1]);
                EXPECT_EQ(row[x].blue, p.rgb[i * 3 + 2]);
                EXPECT_EQ(row[x].alpha, index == 0 ? 65535 : alphas[i]) << index << " " << i;
            }
        }
        FreeImage_Unload(b);

        // The .tif ending writes 8 bits per channel, each one the high byte of the 16-bit value.
        const QString path8 = dir.filePath(QStringLiteral("s_%1.tif").arg(index));
        ASSERT_EQ(WriteExposureFile(path8, p.rgb.data(), p.automatic.data(), p.manual.data(), 3, 2, index, QString()),
                  EXPOSURE_FILE_WRITTEN);
        b = load(path8);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(FreeImage_GetBPP(b), 32u);
        for (int y = 0; y < 2; ++y) {
            const BYTE *row = FreeImage_GetScanLine(b, 1 - y);
            for (int x = 0; x < 3; ++x) {
                const int i = y * 3 + x;
                // The FI_RGBA offsets give each channel's byte within the 4-byte pixel in
                // FreeImage's byte order.
                EXPECT_EQ(row[x * 4 + FI_RGBA_RED], p.rgb[i * 3] >> 8);
                EXPECT_EQ(row[x * 4 + FI_RGBA_GREEN], p.rgb[i * 3 + 1] >> 8);
                EXPECT_EQ(row[x * 4 + FI_RGBA_BLUE], p.rgb[i * 3 + 2] >> 8);
                // For example, 30512 >> 8 is 119.
                EXPECT_EQ(row[x * 4 + FI_RGBA_ALPHA], index == 0 ? 255 : alphas[i] >> 8);
            }
        }
        FreeImage_Unload(b);
    }
    // Endings are compared case-sensitively: nothing is written for these.
    for (const char *name : {"s.TIFF", "s", "s.jpg"}) {
        EXPECT_EQ(WriteExposureFile(dir.filePath(QLatin1String(name)), p.rgb.data(), p.automatic.data(),
                                    p.manual.data(), 3, 2, 1, QString()),
                  EXPOSURE_FILE_ERROR);
        // A refused name leaves no file behind.
        EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(name))));
    }
}

} // namespace

} // namespace test_exposureseriesexport

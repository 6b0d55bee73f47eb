// Rescaling of loaded bitmaps by the loading parameters.

#include "model/exposureseries.h"
#include "model/rescaling.h"

#include "tests/model/test_model_support.h"

#include <gtest/gtest.h>

#include <QSize>

#include <cstring>
#include <string>

using namespace modeltest;
using testsupport::LogCapture;

namespace {

class Rescaling : public ModelTest
{
protected:
    static Bitmap greyBitmap(int width, int height)
    {
        Bitmap bitmap(FreeImage_Allocate(width, height, 8));
        for (int y = 0; y < height; ++y) {
            BYTE *line = FreeImage_GetScanLine(bitmap.get(), y);
            for (int x = 0; x < width; ++x)
                line[x] = BYTE((x * 37) ^ (y * 11));
        }
        return bitmap;
    }

    static bool samePixels(FIBITMAP *a, FIBITMAP *b)
    {
        if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b)
            || FreeImage_GetBPP(a) != FreeImage_GetBPP(b))
            return false;
        for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
            if (std::memcmp(FreeImage_GetScanLine(a, y), FreeImage_GetScanLine(b, y), FreeImage_GetLine(a)) != 0)
                return false;
        return true;
    }
};

} // namespace

TEST_F(Rescaling, PercentOfThePixelCount)
{
    FIBITMAP *source = greyBitmap(4000, 3000).release();
    // 100 %: the same bitmap, untouched.
    m_Settings.m_dPercent = 100.0;
    EXPECT_EQ(CExposureSeries::RescaleFreeImage(source, -1.0f), source);

    // 25 % of the pixels: half of each side; the source is unloaded and its
    // metadata travels along.
    FITAG *tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "Comment");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagLength(tag, 4);
    FreeImage_SetTagCount(tag, 4);
    FreeImage_SetTagValue(tag, "abc");
    FreeImage_SetMetadata(FIMD_COMMENTS, source, "Comment", tag);
    FreeImage_DeleteTag(tag);
    m_Settings.m_dPercent = 25.0;
    LogCapture log;
    Bitmap half(CExposureSeries::RescaleFreeImage(source, -1.0f));
    ASSERT_NE(half.get(), source);
    EXPECT_EQ(FreeImage_GetWidth(half.get()), 2000u);
    EXPECT_EQ(FreeImage_GetHeight(half.get()), 1500u);
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, half.get()), 1u);
    EXPECT_TRUE(log.contains("ReScaling Image: 4000,3000 -> 2000.000000,1500.000000"));
    EXPECT_TRUE(log.contains("ReScaling finsihed - "));
    EXPECT_TRUE(log.contains("Clone Metadata"));
    EXPECT_TRUE(log.contains("Unload Source Image"));

    // A positive scale is the linear factor itself.
    Bitmap third(CExposureSeries::RescaleFreeImage(greyBitmap(1500, 1200).release(), 0.5f));
    EXPECT_EQ(FreeImage_GetWidth(third.get()), 750u);
    EXPECT_EQ(FreeImage_GetHeight(third.get()), 600u);

    EXPECT_EQ(CExposureSeries::RescaleFreeImage(nullptr, -1.0f), nullptr);
}

TEST_F(Rescaling, SmallestSideAndLargestPictureAreKept)
{
    // 600 x 400 at 25 % would be 300 x 200; the smaller side is brought to
    // 500.25, the aspect kept.
    m_Settings.m_dPercent = 25.0;
    const SRescaleTarget up = MP_CalcRescaleTarget(600, 400, 0.5f);
    EXPECT_FLOAT_EQ(up.width, 750.375f);
    EXPECT_FLOAT_EQ(up.height, 500.25f);
    Bitmap small(CExposureSeries::RescaleFreeImage(greyBitmap(600, 400).release(), -1.0f));
    EXPECT_EQ(FreeImage_GetWidth(small.get()), 750u);
    EXPECT_EQ(FreeImage_GetHeight(small.get()), 500u);

    // A picture of 500 x 500 at 100 % stays as it is (less than a pixel off).
    FIBITMAP *square = greyBitmap(500, 500).release();
    m_Settings.m_dPercent = 100.0;
    EXPECT_EQ(CExposureSeries::RescaleFreeImage(square, -1.0f), square);
    FreeImage_Unload(square);

    // Sides below 1 become 1 before the smallest side applies.
    const SRescaleTarget tiny = MP_CalcRescaleTarget(3, 1, 0.1f);
    EXPECT_FLOAT_EQ(tiny.width, 500.25f);
    EXPECT_FLOAT_EQ(tiny.height, 500.25f);

    // Above 715.827882 megapixels both sides shrink by 0.995 until it fits.
    const SRescaleTarget large = MP_CalcRescaleTarget(40000, 30000, 1.0f);
    EXPECT_LE(large.width * large.height / 1000000.0f, MP_RESCALE_MAX_MEGAPIXELS);
    EXPECT_GT(large.width * large.height / 0.995f / 0.995f / 1000000.0f, MP_RESCALE_MAX_MEGAPIXELS);
    EXPECT_NEAR(large.width / large.height, 4.0f / 3.0f, 1e-4f);
    // A factor that is not a number gives the smallest size rather than
    // undefined arithmetic.
    const SRescaleTarget nan = MP_CalcRescaleTarget(4000, 3000, std::nanf(""));
    EXPECT_FLOAT_EQ(nan.height, 500.25f);
}

// A strip whose enlargement to the smallest side would exceed the largest
// picture keeps a side below it after the shrinking steps: it is not
// rescaled (gigabytes and minutes for a picture the series refuses).
TEST_F(Rescaling, StripsTooNarrowForTheLargestPictureKeepTheirSize)
{
    m_Settings.m_dPercent = 100.0;
    for (const QSize size : {QSize(100000, 1), QSize(1, 100000), QSize(1500000, 480)}) {
        const SRescaleTarget target = MP_CalcRescaleTarget(unsigned(size.width()), unsigned(size.height()), 1.0f);
        EXPECT_FALSE(MP_RescaleTargetKeepsMinimum(target)) << size.width() << "x" << size.height();
    }
    FIBITMAP *strip = greyBitmap(100000, 1).release();
    LogCapture log;
    EXPECT_EQ(CExposureSeries::RescaleFreeImage(strip, -1.0f), strip);
    EXPECT_TRUE(log.contains("refused"));
    FreeImage_Unload(strip);
    // A strip the enlargement keeps within the largest picture is enlarged.
    EXPECT_TRUE(MP_RescaleTargetKeepsMinimum(MP_CalcRescaleTarget(3000, 200, 1.0f)));
    EXPECT_TRUE(MP_RescaleTargetKeepsMinimum(MP_CalcRescaleTarget(3, 1, 0.1f)));
}

// The side ratio no camera or panorama reaches: 100:1, either way round.
TEST_F(Rescaling, SidesFurtherApartThanAHundredToOneAreNotRescaled)
{
    const struct
    {
        unsigned width;
        unsigned height;
        bool inRatio;
    } cases[] = {
        {50000, 500, true}, {50001, 500, false}, {500, 50000, true}, {500, 50001, false}, {100, 1, true},
        {101, 1, false},    {12000, 1500, true}, {64, 65536, false}, {65535, 48, false},  {0, 10, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MP_RescaleSidesInRatio(c.width, c.height), c.inRatio) << c.width << "x" << c.height;
    // Within the largest picture, yet never enlarged: 500 x 512256 would be 1.5 GB.
    FIBITMAP *narrow = greyBitmap(64, 65536).release();
    LogCapture log;
    EXPECT_EQ(CExposureSeries::RescaleFreeImage(narrow, -1.0f), narrow);
    EXPECT_TRUE(log.contains("refused"));
    FreeImage_Unload(narrow);
}

// A side of 500 needs no enlargement. It is still raised to the smallest
// side of 500.25, which stretches the other side a little (500 x 50000
// becomes 500 x 50025); the side ratio judges only a side below 500.
TEST_F(Rescaling, OnlyASideBelowFiveHundredIsJudgedByTheSideRatio)
{
    m_Settings.m_dPercent = 100.0;
    const struct
    {
        unsigned width;
        unsigned height;
        bool tooNarrow;
        const char *result; // of a picture not refused
    } cases[] = {
        {49900, 499, false, "50025x500"}, {49901, 499, true, ""},           {499, 49901, true, ""},
        {500, 50050, false, "500x50075"}, {50001, 500, false, "50026x500"}, {501, 50100, false, "501x50100"},
        {50151, 501, false, "50151x501"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        FIBITMAP *source = FreeImage_Allocate(int(c.width), int(c.height), 8);
        ASSERT_NE(source, nullptr);
        bool tooNarrow = !c.tooNarrow;
        Bitmap result(CExposureSeries::RescaleFreeImage(source, -1.0f, &tooNarrow));
        EXPECT_EQ(tooNarrow, c.tooNarrow);
        if (c.tooNarrow) {
            EXPECT_EQ(result.get(), source);
        } else {
            EXPECT_EQ(std::to_string(FreeImage_GetWidth(result.get())) + "x"
                          + std::to_string(FreeImage_GetHeight(result.get())),
                      c.result);
        }
    }
}

TEST_F(Rescaling, MethodChoosesTheFilter)
{
    const std::pair<int, FREE_IMAGE_FILTER> cases[] = {
        {0, FILTER_BOX},        {1, FILTER_BILINEAR},   {2, FILTER_BSPLINE},  {3, FILTER_BICUBIC},
        {4, FILTER_CATMULLROM}, {5, FILTER_LANCZOS3},   {6, FILTER_BILINEAR}, {-1, FILTER_BILINEAR},
    };
    const Bitmap source = greyBitmap(1100, 900);
    m_Settings.m_dPercent = 49.0; // 0.7 per side
    for (const auto &[method, filter] : cases) {
        EXPECT_EQ(MP_RescaleFilter(method), filter) << method;
        m_Settings.m_iMethod = method;
        Bitmap expected(FreeImage_Rescale(source.get(), 770, 630, filter));
        Bitmap result(CExposureSeries::RescaleFreeImage(FreeImage_Clone(source.get()), -1.0f));
        EXPECT_TRUE(samePixels(result.get(), expected.get())) << method;
    }
    // The filters give different pictures, so the comparison tells them apart.
    Bitmap cubic(FreeImage_Rescale(source.get(), 770, 630, FILTER_BICUBIC));
    Bitmap linear(FreeImage_Rescale(source.get(), 770, 630, FILTER_BILINEAR));
    EXPECT_FALSE(samePixels(cubic.get(), linear.get()));
}

// Caption shadow: worked factors inside and at the mask's border, text and
// distant pixels untouched, the same bytes for every thread count.

#include "engine/MP_calc.h"
#include "engine/imaging/cropview.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::Picture;

constexpr int kPicture = 30;
constexpr int kMaskLeft = 2;
constexpr int kMaskTop = 3;
constexpr int kMask = 20;
constexpr uint16_t kGrey = 40000;

class CropShadow : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        m_Mask.assign(static_cast<size_t>(kMask) * kMask * 3, 0);
    }
    void setText(int u, int v)
    {
        for (int c = 0; c < 3; ++c)
            m_Mask[(static_cast<size_t>(v) * kMask + u) * 3 + c] = 65535;
    }
    // Shadows a grey picture with the text box spanning the given mask pixels.
    Picture shadow(int u0, int v0, int u1, int v1)
    {
        Picture p = testsupport::makePicture(kPicture, kPicture, kGrey, kGrey, kGrey);
        MP_UI_calcCropViewShadowedText(p.data(), m_Mask.data(), kPicture, kMask, kMask, kMaskLeft + u0,
                                       kMaskLeft + u1, kMaskTop + v0, kMaskTop + v1, kMaskLeft, kMaskLeft + kMask,
                                       kMaskTop, kMaskTop + kMask);
        return p;
    }
    static uint16_t at(const Picture &p, int u, int v) { return p.at(kMaskLeft + u, kMaskTop + v)[0]; }

    std::vector<uint16_t> m_Mask;
};

TEST_F(CropShadow, DarkensByTheShareOfTextInTheWindow)
{
    setText(10, 10);
    const Picture p = shadow(10, 10, 10, 10);
    // 1 of 121 pixels is text: f = (int)(120 / 121 * 256) = 253.
    EXPECT_EQ(at(p, 11, 10), (kGrey * 253) >> 8);
    EXPECT_EQ(at(p, 5, 5), (kGrey * 253) >> 8);
    // The area ends before text box + radius.
    EXPECT_EQ(at(p, 14, 14), (kGrey * 253) >> 8);
    EXPECT_EQ(at(p, 15, 10), kGrey);
    EXPECT_EQ(at(p, 10, 10), kGrey) << "the caption's own pixel";
    EXPECT_EQ(at(p, 16, 10), kGrey) << "no text within the radius";
    EXPECT_EQ(p.at(0, 0)[0], kGrey) << "outside the mask";
}

TEST_F(CropShadow, WindowIsCutAtTheMaskBorder)
{
    setText(1, 1);
    const Picture p = shadow(1, 1, 1, 1);
    // Window 0..5 x 0..5: 36 pixels, one of them text, f = 248.
    EXPECT_EQ(at(p, 0, 0), (kGrey * 248) >> 8);
    // The area ends at the mask: the picture's pixel left of the mask stays.
    EXPECT_EQ(p.at(kMaskLeft - 1, kMaskTop)[0], kGrey);
}

TEST_F(CropShadow, SameBytesForEveryThreadCount)
{
    for (int i = 3; i < 17; i += 2)
        setText(i, 8 + (i % 3));
    MP_UI_SetIdealThreadCount(1);
    const Picture single = shadow(3, 8, 15, 10);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(testsupport::comparePictures(single, shadow(3, 8, 15, 10)), "") << threads;
    }
}

TEST_F(CropShadow, NullBuffersChangeNothing)
{
    Picture p = testsupport::makePicture(kPicture, kPicture, kGrey, kGrey, kGrey);
    MP_UI_calcCropViewShadowedText(p.data(), nullptr, kPicture, kMask, kMask, 5, 6, 5, 6, 0, kMask, 0, kMask);
    MP_UI_calcCropViewShadowedText(nullptr, m_Mask.data(), kPicture, kMask, kMask, 5, 6, 5, 6, 0, kMask, 0, kMask);
    EXPECT_EQ(at(p, 5, 5), kGrey);
}

} // namespace

// Caption shadow: worked factors inside and at the mask's border, text and
// distant pixels untouched, the same bytes for every thread count.

#include "engine/MP_calc.h"
#include "engine/imaging/cropview.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_cropview {

namespace {

using testsupport::Picture;

// The 20 x 20 text mask sits at picture pixel (2, 3) inside a 30 x 30 picture, so mask coordinates
// stay at least two pixels away from the picture's left and top edges.
constexpr int kPicture = 30;
constexpr int kMaskLeft = 2;
constexpr int kMaskTop = 3;
constexpr int kMask = 20;
constexpr uint16_t kGrey = 40000;

// Keeps an RGB16 mask in which 0 is background and 65535 in all three channels marks caption text;
// shadow() paints the uniform grey picture against that mask.
class CropShadow : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        // Reset in every test: all mask pixels start as background.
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
        // Text box x range, then its y range, then the mask's x and y range, all shifted from mask
        // to picture pixels; the mask pointer itself is indexed from the mask's own origin.
        MP_UI_calcCropViewShadowedText(p.data(), m_Mask.data(), kPicture, kMask, kMask, kMaskLeft + u0,
                                       kMaskLeft + u1, kMaskTop + v0, kMaskTop + v1, kMaskLeft, kMaskLeft + kMask,
                                       kMaskTop, kMaskTop + kMask);
        return p;
    }
    // Reads channel 0 at a mask coordinate; the three channels are painted alike, so one suffices.
    static uint16_t at(const Picture &p, int u, int v) { return p.at(kMaskLeft + u, kMaskTop + v)[0]; }

    std::vector<uint16_t> m_Mask;
};

TEST_F(CropShadow, DarkensByTheShareOfTextInTheWindow)
{
    setText(10, 10);
    const Picture p = shadow(10, 10, 10, 10);
    // 1 of 121 pixels is text: f = (int)(120 / 121 * 256) = 253.
    EXPECT_EQ(at(p, 11, 10), (kGrey * 253) >> 8);
    // (5, 5) is five pixels from the text on both axes, so the 11 x 11 window still reaches it at
    // its corner and the factor stays 253.
    EXPECT_EQ(at(p, 5, 5), (kGrey * 253) >> 8);
    // The area ends before text box + radius.
    EXPECT_EQ(at(p, 14, 14), (kGrey * 253) >> 8);
    // Column 15 is text box 10 plus radius 5, the first column outside the shadowed area, even
    // though the text lies inside its window.
    EXPECT_EQ(at(p, 15, 10), kGrey);
    EXPECT_EQ(at(p, 10, 10), kGrey) << "the caption's own pixel";
    EXPECT_EQ(at(p, 16, 10), kGrey) << "no text within the radius";
    EXPECT_EQ(p.at(0, 0)[0], kGrey) << "outside the mask";
}

TEST_F(CropShadow, WindowIsCutAtTheMaskBorder)
{
    setText(1, 1);
    // For pixel (0, 0) the window -5..5 is cut to 0..5 on both axes: 36 pixels, 35 not text,
    // (int)(35 / 36 * 256) = (int)248.9 = 248.
    const Picture p = shadow(1, 1, 1, 1);
    // Window 0..5 x 0..5: 36 pixels, one of them text, f = 248.
    EXPECT_EQ(at(p, 0, 0), (kGrey * 248) >> 8);
    // The area ends at the mask: the picture's pixel left of the mask stays.
    EXPECT_EQ(p.at(kMaskLeft - 1, kMaskTop)[0], kGrey);
}

TEST_F(CropShadow, SameBytesForEveryThreadCount)
{
    // Text at u = 3, 5, ..., 15 with v = 8 + i % 3, so rows 8, 10, 9 repeat; every text pixel lies
    // inside the box (3, 8)-(15, 10).
    for (int i = 3; i < 17; i += 2)
        setText(i, 8 + (i % 3));
    MP_UI_SetIdealThreadCount(1);
    const Picture single = shadow(3, 8, 15, 10);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        // comparePictures reports differences as text, so an empty string means identical pixels.
        EXPECT_EQ(testsupport::comparePictures(single, shadow(3, 8, 15, 10)), "") << threads;
    }
}

TEST_F(CropShadow, NullBuffersChangeNothing)
{
    Picture p = testsupport::makePicture(kPicture, kPicture, kGrey, kGrey, kGrey);
    // A null mask or a null picture makes the call return without painting anything.
    MP_UI_calcCropViewShadowedText(p.data(), nullptr, kPicture, kMask, kMask, 5, 6, 5, 6, 0, kMask, 0, kMask);
    MP_UI_calcCropViewShadowedText(nullptr, m_Mask.data(), kPicture, kMask, kMask, 5, 6, 5, 6, 0, kMask, 0, kMask);
    EXPECT_EQ(at(p, 5, 5), kGrey);
}

} // namespace

// ---- Crop view --------------------------------------------------------------

namespace {

// Sentinel filling the view, so any pixel the call writes is detectable.
constexpr uint32_t kUntouched = 0x12345678u;
// A 50 x 50 picture in a 201 x 101 view: the frame is columns 50..150, all rows.
constexpr int kViewW = 201;
// The 50 x 50 picture fills the full view height, giving a 101 pixel wide frame centred at (201 -
// 101) / 2 = 50.
constexpr int kViewH = 101;
constexpr int kFrameLeft = 50;

class CropView : public enginetest::ThreadsRestoredTest
{
protected:
    std::vector<uint32_t> render(float left, float top, float right, float bottom)
    {
        std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, kUntouched);
        EXPECT_EQ(MP_UI_previewCropView(kViewW, kViewH, view.data(), 50, 50, m_Picture.data(), left, top, right,
                                        bottom, nullptr, nullptr, nullptr, nullptr),
                  1);
        return view;
    }
    static uint32_t at(const std::vector<uint32_t> &v, int x, int y) { return v[static_cast<size_t>(y) * kViewW + x]; }

    Picture m_Picture = testsupport::makePicture(50, 50, 50000, 30000, 10000);
    // Opaque ARGB built from the high byte of each 16-bit channel: 50000 >> 8 = 195, 117, 39.
    const uint32_t m_Colour = 0xFF000000u | (50000u >> 8) << 16 | (30000u >> 8) << 8 | (10000u >> 8);
    // (((r + 2g + b) >> 2) + 32) >> 1 of the high bytes 195, 117, 39.
    const uint32_t m_Grey = 0xFF000000u | 0x010101u * ((((195u + 2u * 117u + 39u) >> 2) + 32u) >> 1);
};

} // namespace

TEST_F(CropView, AnEmptySelectionKeepsOnlyTheMiddlePixelInColour)
{
    // A zero-size selection at the centre maps to frame column 50, row 50.
    const std::vector<uint32_t> view = render(0.5f, 0.5f, 0.5f, 0.5f);
    // cl = L + 49, cr = L + 51: only column L + 50, only row 50.
    for (int y = 0; y < kViewH; ++y)
        for (int x = kFrameLeft; x < kFrameLeft + 101; ++x)
            ASSERT_EQ(at(view, x, y), x == kFrameLeft + 50 && y == 50 ? m_Colour : m_Grey) << x << ", " << y;
    // Pixels beside the frame take the configured background, with the low 24 bits kept and alpha
    // forced to opaque.
    const uint32_t background = (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu) | 0xFF000000u;
    EXPECT_EQ(at(view, kFrameLeft - 1, 10), background);
    EXPECT_EQ(at(view, kFrameLeft + 101, 10), background);
}

TEST_F(CropView, TheWholeSelectionGreysOnlyTheFramesOutermostPixels)
{
    const std::vector<uint32_t> view = render(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(at(view, kFrameLeft, 50), m_Grey);
    EXPECT_EQ(at(view, kFrameLeft + 100, 50), m_Grey);
    EXPECT_EQ(at(view, kFrameLeft + 50, 0), m_Grey);
    EXPECT_EQ(at(view, kFrameLeft + 50, 100), m_Grey);
    EXPECT_EQ(at(view, kFrameLeft + 1, 1), m_Colour);
    EXPECT_EQ(at(view, kFrameLeft + 99, 99), m_Colour);
}

TEST_F(CropView, WithAllOutputsOnlyTheFrameIsReported)
{
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, kUntouched);
    float l = 0, t = 0, r = 0, b = 0;
    // With all four outputs given, the call only reports the frame and paints nothing; right 151 /
    // 201 is one past the last frame column 150.
    EXPECT_EQ(MP_UI_previewCropView(kViewW, kViewH, view.data(), 50, 50, m_Picture.data(), 0, 0, 1, 1, &l, &t, &r, &b),
              1);
    EXPECT_FLOAT_EQ(l, 50.0f / 201.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(r, 151.0f / 201.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(at(view, 0, 0), kUntouched);
    EXPECT_EQ(at(view, 100, 50), kUntouched);
}

TEST_F(CropView, NullArgumentsGiveMinusOneAndZero)
{
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH, kUntouched);
    float l = 0, t = 0, r = 0, b = 0;
    // A null view returns 0 and sets every given output to -1.
    EXPECT_EQ(MP_UI_previewCropView(kViewW, kViewH, nullptr, 50, 50, m_Picture.data(), 0, 0, 1, 1, &l, &t, &r, &b), 0);
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(t, -1.0f);
    EXPECT_EQ(r, -1.0f);
    EXPECT_EQ(b, -1.0f);
    l = 0;
    // A null picture also fails; only the non-null left output is written, and the view keeps its
    // sentinel.
    EXPECT_EQ(MP_UI_previewCropView(kViewW, kViewH, view.data(), 50, 50, nullptr, 0, 0, 1, 1, &l, nullptr, nullptr,
                                    nullptr),
              0);
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(at(view, 100, 50), kUntouched);
}

TEST_F(CropView, SameBytesForEveryThreadCount)
{
    // Noise makes every pixel differ, so any split between threads that shifts or repeats rows
    // would change the bytes.
    m_Picture = testsupport::makeNoisePicture(50, 50, 3);
    MP_UI_SetIdealThreadCount(1);
    const std::vector<uint32_t> single = render(0.2f, 0.3f, 0.7f, 0.9f);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(render(0.2f, 0.3f, 0.7f, 0.9f), single) << threads;
    }
}

} // namespace test_cropview

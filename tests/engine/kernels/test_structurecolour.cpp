// Colour texture operators: the HSV recolouring, the toning, the light texture
// with its automatic black and white point, and the double exposure.

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/kernels/structure.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_structurecolour {

namespace {

using namespace geometrytest;

using ColourTextures = GeometryKernelTest;

struct Rgb
{
    float r, g, b;
};

Rgb recoloured(Rgb c, float hue, float saturation)
{
    float out[3];
    MP_recolourHSV(MP_float3{c.r, c.g, c.b}, hue, saturation, out);
    return {out[0], out[1], out[2]};
}

TEST(HSVRecolouring, WorkedValues)
{
    struct Case
    {
        Rgb m_In;
        float m_fHue;
        float m_fSaturation;
        Rgb m_Out;
    };
    // Grey: hue 0, saturation 0.001 / V; a raised saturation tints it red.
    const float greyS = 0.001f / 0.5f + 0.5f;
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, 0.0f, 0.5f, {0.5f, 0.5f * (1.0f - greyS), 0.5f * (1.0f - greyS)}},
        {{0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, {0.5f, 0.5f * (1.0f - 0.002f), 0.5f * (1.0f - 0.002f)}},
        // Red turned by a third: green; by minus a quarter: 270 degrees.
        {{1.0f, 0.0f, 0.0f}, 1.0f / 3.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, -0.25f, 0.0f, {0.5f, 0.0f, 1.0f}},
        // Saturation never below 0.001; black stays black.
        {{0.8f, 0.2f, 0.2f}, 0.0f, -1.0f, {0.8f, 0.8f * 0.999f, 0.8f * 0.999f}},
        {{0.0f, 0.0f, 0.0f}, 0.3f, 0.7f, {0.0f, 0.0f, 0.0f}},
        // A value above 1 is limited to 1.
        {{1.5f, 0.0f, 0.0f}, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case &c : cases) {
        const Rgb out = recoloured(c.m_In, c.m_fHue, c.m_fSaturation);
        EXPECT_NEAR(out.r, c.m_Out.r, 1e-5f);
        EXPECT_NEAR(out.g, c.m_Out.g, 1e-5f);
        EXPECT_NEAR(out.b, c.m_Out.b, 1e-5f);
    }
}

// Toning rows: 1 intensity, 2 turn, 3 hue, 4 saturation, 5 shadows, 6 lights,
// 7 mask curve.
std::unique_ptr<MP_Params> toneRecord(float intensity, float shadows, float lights, float saturation = 0.5f)
{
    auto p = defaultRecord("MP_calcPixelStructureTone");
    p->p[1][0] = intensity;
    p->p[4][0] = saturation;
    p->p[5][0] = shadows;
    p->p[6][0] = lights;
    return p;
}

TEST_F(ColourTextures, ToningWorkedValues)
{
    const Picture dark = makePicture(13, 9, 10000, 12000, 14000);
    const Picture bright = makePicture(13, 9, 50000, 52000, 54000);
    // Intensity, shadows and lights 0: each channel becomes (c + 0.001) x 0.999.
    fillReliefTexture(140, 24, 20);
    for (const Picture *p : {&dark, &bright}) {
        const Picture out = runKernel("MP_calcPixelStructureTone", *p, *toneRecord(0.0f, 0.0f, 0.0f));
        for (size_t i = 0; i < out.pixels.size(); ++i)
            ASSERT_NEAR(out.pixels[i], (int)(65535.0f * (((float)p->pixels[i] * k + 0.001f) * 0.999f)), 1) << i;
    }
    // A black texture gives a black toned colour: the picture is pulled to
    // black by the intensity.
    fillFlatTexture(140, 24, 20, 0.0f, 0.0f, 0.0f);
    const Picture pulled = runKernel("MP_calcPixelStructureTone", dark, *toneRecord(0.7f, 0.0f, 0.0f));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(pulled.pixels[i], (int)(65535.0f * (((float)dark.pixels[i] * k * 0.3f + 0.001f) * 0.999f)), 2);
    // A grey texture with the saturation raised tones in red at the pixel's
    // own luminance.
    fillFlatTexture(140, 24, 20, 0.6f, 0.6f, 0.6f);
    const Picture red = runKernel("MP_calcPixelStructureTone", bright, *toneRecord(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_GT(red.pixels[0], 60000);
    EXPECT_LT(red.pixels[1], 1000);
    EXPECT_EQ(red.pixels[1], red.pixels[2]);
}

TEST_F(ColourTextures, ToningSeesOnlyTheMiddleOfTheTurnedTexture)
{
    // A white texture turned by 45 degrees has black corners; the window of
    // 0.525 keeps them out, so no pixel is pulled to black.
    fillFlatTexture(140, 24, 24, 1.0f, 1.0f, 1.0f);
    const Picture grey = makePicture(37, 23, 30000, 30000, 30000);
    for (float turn : {0.375f, 0.625f, 0.5f, 0.25f}) {
        auto record = toneRecord(1.0f, 0.0f, 0.0f);
        record->p[2][0] = turn;
        const Picture out = runKernel("MP_calcPixelStructureTone", grey, *record, 3);
        for (size_t i = 0; i < out.pixels.size(); ++i)
            ASSERT_NEAR(out.pixels[i], 30000, 200) << "turn " << turn << " at " << i / 3;
    }
}

TEST_F(ColourTextures, LightRewritesTheRecordAndStretchesItsResult)
{
    fillReliefTexture(110, 24, 20);
    const Picture source = makeNoisePicture(37, 23, 9);
    // A mask curve of 0: the light step leaves the picture; the stretch of its
    // luminance range still applies to the whole picture.
    auto record = defaultRecord("MP_calcPixelStructureLight");
    colourtest::setFlatSpline(*record, 5, 0.0f);
    auto used = copyRecord(*record);
    Picture out = source;
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelStructureLight", 37, 23, out.data(), out.data(), 6, 6, used.get(), -1,
                                  0.0f, 1.0f),
              0);
    const Picture lit = roundTripPicture(source);
    float lo = 0.0f;
    float hi = 0.0f;
    MP_UI_GetMinMaxLuminance(lit.data(), &lo, &hi, 37.0f, 23.0f);
    EXPECT_EQ(used->lummin, lo);
    EXPECT_EQ(used->lummax, hi);
    auto stretch = enginetest::runRecord(0.299f, 0.587f, 0.114f, 4.0f);
    stretch->p[0][1] = 100.0f;
    stretch->lummin = lo;
    stretch->lummax = hi;
    Picture expected = lit;
    ASSERT_EQ(MP_calcPixelautomaticbwpoint(37, 23, expected.data(), expected.data(), 6, 6, stretch.get()), 0);
    EXPECT_EQ(comparePictures(out, expected), "");
    EXPECT_NE(comparePictures(out, lit), "");

    // The record afterwards: the layer settings in row 0, the caller's
    // geometry sets in row 1 (prepared again by the stretch), rows 2 to 9 at 0.
    auto layered = defaultRecord("MP_calcPixelStructureLight");
    setLayer(*layered, 6, 3.0f, 70.0f);
    colourtest::addMask(*layered, 7, 0.4f, 0.5f, 0.3f);
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelStructureLight", 37, 23, out.data(), out.data(), 6, 6, layered.get(),
                                  -1, 0.0f, 1.0f),
              0);
    EXPECT_EQ(layered->p[0][0], 3.0f);
    EXPECT_NEAR(layered->p[0][1], 70.0f, 1e-4f);
    EXPECT_EQ(layered->p[1][0], 1.0f);
    EXPECT_EQ(layered->geometry_needed, 1);
    for (int row = 2; row < MP_MAX_PARAMETER; ++row)
        for (int c = 0; c < MP_MAX_PARAMETERSETS; ++c)
            ASSERT_EQ(layered->p[row][c], 0.0f) << row << "," << c;

    // An empty slot: -1, picture and record untouched.
    auto untouched = defaultRecord("MP_calcPixelStructureLight");
    untouched->p[0][0] = 0.5f;
    const auto before = copyRecord(*untouched);
    Picture same = source;
    EXPECT_EQ(MP_UI_executeKernel("MP_calcPixelStructureLight", 37, 23, same.data(), same.data(), 6, 6,
                                  untouched.get(), -1, 0.0f, 1.0f),
              -1);
    EXPECT_EQ(comparePictures(same, source), "");
    EXPECT_EQ(std::memcmp(untouched.get(), before.get(), sizeof(MP_Params)), 0);
}

TEST_F(ColourTextures, DoubleExposureWorkedValues)
{
    const Picture noise = makeNoisePicture(37, 23, 10);
    fillReliefTexture(281, 24, 20);
    auto record = defaultRecord("MP_calcPixelStructureDouble");
    // "Intensität" 0: the picture passes through the conversion only.
    auto none = copyRecord(*record);
    none->p[1][0] = 0.0f;
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelStructureDouble", noise, *none), roundTripPicture(noise)), "");
    // "Kontrast" 0 blends a flat grey: c (1 - t) + 0.5 t, t = 0.5 x 0.8.
    auto flat = copyRecord(*record);
    flat->p[1][0] = 0.8f;
    flat->p[2][0] = 0.0f;
    const Picture grey = runKernel("MP_calcPixelStructureDouble", noise, *flat, 2);
    for (size_t i = 0; i < grey.pixels.size(); ++i) {
        const float c = (float)noise.pixels[i] * k;
        ASSERT_NEAR(grey.pixels[i], (int)(65535.0f * (c * (1.0f - 0.4f) + 0.5f * 0.4f)), 1) << i;
    }
    // Strong contrast over a black texture under a half mask: the Reduced
    // worker limits the blend before the mask, the full worker after it.
    fillFlatTexture(281, 24, 20, 0.0f, 0.0f, 0.0f);
    const Picture dark = makePicture(5, 4, 6553, 6553, 6553);
    auto strong = copyRecord(*record);
    strong->p[1][0] = 1.0f;
    strong->p[2][0] = 1.0f;
    colourtest::setFlatSpline(*strong, 5, 0.5f);
    auto full = copyRecord(*strong);
    forceFullWorker(*full, 7);
    EXPECT_NEAR(runKernel("MP_calcPixelStructureDouble", dark, *strong).pixels[0], 3276, 1);
    EXPECT_EQ(runKernel("MP_calcPixelStructureDouble", dark, *full).pixels[0], 0);
}

TEST_F(ColourTextures, DoubleExposureResamplesThePictureIntoItsFirstSlot)
{
    const Picture noise = makeNoisePicture(37, 23, 11);
    auto record = defaultRecord("MP_calcPixelStructureDouble");
    record->p[0][0] = 0.0f;
    // Empty: -1, and the slot stays empty.
    int result = 0;
    runKernel("MP_calcPixelStructureDouble", noise, *record, 1, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(MP_UI_GetTexturePointer(280), nullptr);
    // A slot of 16 x 12 receives the picture at its own size and keeps it.
    fillFlatTexture(280, 16, 12, 0.0f, 0.0f, 0.0f);
    runKernel("MP_calcPixelStructureDouble", noise, *record, 3);
    std::vector<uint16_t> expected(16 * 12 * 3);
    MP_MT_zoomPreviewPicture(noise.data(), expected.data(), 16.0f, 12.0f, 16.0f, 37.0f, 23.0f, 0.0f, 0.0f, 37.0f, 23.0f);
    ASSERT_EQ(MP_UI_GetTextureSizeX(280), 16);
    ASSERT_EQ(MP_UI_GetTextureSizeY(280), 12);
    EXPECT_EQ(testsupport::compareBuffers(MP_UI_GetTexturePointer(280), expected.data(), expected.size()), "");
}

} // namespace

} // namespace test_structurecolour

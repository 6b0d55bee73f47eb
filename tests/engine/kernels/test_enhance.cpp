// The bilateral enhancers and denoisers: worked values of the detail gain,
// the hue and sky-colour masks, the cases where they leave the picture, and
// the Reduced workers against the full ones.

#include "engine/kernels/tonemapping.h"
#include "tests/engine/kernels/test_filter_support.h"

#include <gtest/gtest.h>

namespace test_enhance {

namespace {

using namespace filtertest;
using colourtest::runPicture;

using Enhance = FilterKernelTest;

// Luminance from green alone, so that red and blue can be set freely.
void greenLuminance(MP_Params &p)
{
    p.lumr = 0.0f;
    p.lumg = 1.0f;
    p.lumb = 0.0f;
}

// Noise whose channels are all scaled versions of one colour.
Picture tintedNoise(int w, int h, uint32_t seed, float r, float g, float b)
{
    Picture p = makeNoisePicture(w, h, seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float level = (float)(20000 + p.at(x, y)[0] % 40000);
            p.at(x, y)[0] = (uint16_t)(level * r);
            p.at(x, y)[1] = (uint16_t)(level * g);
            p.at(x, y)[2] = (uint16_t)(level * b);
        }
    }
    return p;
}

} // namespace

TEST_F(Enhance, ABrightPixelBetweenDarkOnesGainsByItsDetail)
{
    // Radius 1 and no footprint beyond the column: the pixel (map 65535) and
    // its two black neighbours at distance 1. t = 2 w1 / (1000 + 2 w1) with
    // w1 = exp(-32767/65535) / 1.001, so t = 0.00121039 and, macro 1 and
    // micro 0, F = 1 + 1.3 t.
    auto p = catalogueRecord("MP_calcPixelEnhance");
    greenLuminance(*p);
    p->p[1][0] = 1.0f;
    p->p[2][0] = 0.0f;
    colourtest::setFlatSpline(*p, 3, 1.0f);
    Picture input = makePicture(1, 3, 40000, 0, 10000);
    uint16_t *centre = input.at(0, 1);
    centre[1] = 65535;
    const Picture out = runDirect("MP_calcPixelEnhance", input, *p);
    EXPECT_NEAR(out.at(0, 1)[0], 40062, 1);
    EXPECT_EQ(out.at(0, 1)[1], 65535);
    EXPECT_NEAR(out.at(0, 1)[2], 10015, 1);
}

TEST_F(Enhance, MacroDetailZeroLeavesThePicture)
{
    // F = 1 whatever the detail; the picture only goes through the read and
    // write conversion.
    const Picture input = makeNoisePicture(37, 23, 71);
    auto p = catalogueRecord("MP_calcPixelEnhance");
    p->p[1][0] = 0.0f;
    p->unit_kernel_multiplier = 0.5f;
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelEnhance", input, *p), roundTripPicture(input)), "");
    // The catalogue value does change it.
    EXPECT_NE(comparePictures(runPicture("MP_calcPixelEnhance", input, *catalogueRecord("MP_calcPixelEnhance")),
                              roundTripPicture(input)),
              "");
}

TEST_F(Enhance, AFlatPictureIsScaledByOneFactor)
{
    const Picture flat = makePicture(23, 17, 257, 40000, 65000);
    const Picture out = runPicture("MP_calcPixelEnhance", flat, *catalogueRecord("MP_calcPixelEnhance"));
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out.at(x, y)[c], out.at(0, 0)[c]) << x << ", " << y;
}

TEST_F(Enhance, ColourEnhanceActsOnlyWhereTheNeighbourhoodMatchesTheHue)
{
    // White hue: grey detail is enhanced; a saturated red neighbourhood has
    // a match of about (1 - 1.577 / 3)^24, practically 0, and stays.
    auto p = catalogueRecord("MP_calcPixelColorEnhance");
    p->unit_kernel_multiplier = 0.5f;
    const Picture grey = tintedNoise(29, 19, 5, 1.0f, 1.0f, 1.0f);
    EXPECT_NE(comparePictures(runPicture("MP_calcPixelColorEnhance", grey, *p), roundTripPicture(grey)), "");
    const Picture red = tintedNoise(29, 19, 5, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelColorEnhance", red, *p), roundTripPicture(red), 1), "");
    // A red hue turns it the other way round.
    colourtest::setColour(*p, 3, 1.0f, 0.0f, 0.0f);
    EXPECT_NE(comparePictures(runPicture("MP_calcPixelColorEnhance", red, *p), roundTripPicture(red), 1), "");
}

TEST_F(Enhance, DenoiseVarianceKeepsUniformAreasAndAMaskOfZeroKeepsAll)
{
    const Picture flat = makePicture(11, 9, 257, 40000, 65535);
    auto p = catalogueRecord("MP_calcPixelDeNoiseVariance");
    p->unit_kernel_multiplier = 0.5f;
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelDeNoiseVariance", flat, *p), roundTripPicture(flat), 1), "");
    const Picture noise = makeNoisePicture(17, 13, 8);
    EXPECT_NE(comparePictures(runPicture("MP_calcPixelDeNoiseVariance", noise, *p), roundTripPicture(noise)), "");
    colourtest::setFlatSpline(*p, 2, 0.0f);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelDeNoiseVariance", noise, *p), roundTripPicture(noise)), "");
}

TEST_F(Enhance, SkySmoothKeepsColoursFarFromTheSky)
{
    // Red against a blue sky: the directions differ by about 2, the mask is
    // about (1/3)^24. Sky-coloured noise is smoothed.
    auto p = catalogueRecord("MP_calcPixelSkySmooth");
    p->unit_kernel_multiplier = 0.5f;
    p->p[0][0] = 0.02f;
    colourtest::setColour(*p, 2, 0.0f, 0.0f, 1.0f);
    const Picture red = tintedNoise(19, 15, 3, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(comparePictures(runPicture("MP_calcPixelSkySmooth", red, *p), roundTripPicture(red), 1), "");
    const Picture sky = tintedNoise(19, 15, 3, 0.0f, 0.0f, 1.0f);
    EXPECT_NE(comparePictures(runPicture("MP_calcPixelSkySmooth", sky, *p), roundTripPicture(sky), 1), "");
}

TEST_F(Enhance, ReducedWorkersEqualTheFullOnesAtNormalBlendFullOpacity)
{
    const Picture input = mixedNoisePicture(37, 23, 404);
    const struct
    {
        const char *m_pName;
        int m_iGeometryRow;
    } kernels[] = {{"MP_calcPixelEnhance", 5},         {"MP_calcPixelColorEnhance", 5},
                   {"MP_calcPixelDeNoiseVariance", 4}, {"MP_calcPixelSkySmooth", 4},
                   {"MP_calcPixelErode", 4},           {"MP_calcPixelDilate", 4},
                   {"MP_calcPixelDoppler", 4}};
    for (const auto &k : kernels) {
        SCOPED_TRACE(k.m_pName);
        auto reduced = catalogueRecord(k.m_pName);
        reduced->unit_kernel_multiplier = 0.5f;
        auto full = copyRecord(*reduced);
        colourtest::forceFullWorker(*full, k.m_iGeometryRow);
        EXPECT_EQ(comparePictures(runPicture(k.m_pName, input, *full, 3), runPicture(k.m_pName, input, *reduced, 2)),
                  "");
    }
}

TEST_F(Enhance, ReducedLanesEqualTheFullWorkerWithBaseAndWideSums)
{
    // Wide enough that most pixels take the four-pixel sums of the Reduced
    // worker, which must give the full worker's bytes with either build of
    // the sums, panorama mode off and on.
    const Picture input = mixedNoisePicture(157, 19, 405);
    const struct
    {
        const char *m_pName;
        int m_iGeometryRow;
    } kernels[] = {{"MP_calcPixelEnhance", 5},
                   {"MP_calcPixelColorEnhance", 5},
                   {"MP_calcPixelDeNoiseVariance", 4},
                   {"MP_calcPixelSkySmooth", 4}};
    for (const auto &k : kernels) {
        auto reduced = catalogueRecord(k.m_pName);
        reduced->p[0][0] = 0.3f;
        auto full = copyRecord(*reduced);
        colourtest::forceFullWorker(*full, k.m_iGeometryRow);
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            const Picture expected = runPicture(k.m_pName, input, *full, 3);
            EXPECT_NE(comparePictures(expected, input), "") << k.m_pName;
            for (bool wide : {true, false}) {
                MP_SetWideVectorsAllowed(wide);
                EXPECT_EQ(comparePictures(runPicture(k.m_pName, input, *reduced, 2), expected), "")
                    << k.m_pName << (wide ? " wide" : " base") << " panorama " << panorama;
            }
            MP_SetWideVectorsAllowed(true);
        }
        MP_UI_SetPanoramaMode(0);
    }
}

TEST_F(Enhance, NeighboursAreReadAsThePictureWasBeforeTheRun)
{
    // In place (as every caller runs them) and into a separate destination
    // give the same picture, whatever order the bands finish in.
    const char *const kernels[] = {"MP_calcPixelEnhance",   "MP_calcPixelColorEnhance", "MP_calcPixelDeNoiseVariance",
                                   "MP_calcPixelSkySmooth", "MP_calcPixelDirSharpen",   "MP_calcPixelDeNoiseIterative",
                                   "MP_calcPixelErode",     "MP_calcPixelDilate",       "MP_calcPixelDoppler"};
    const Picture input = mixedNoisePicture(31, 29, 12);
    MP_UI_SetIdealThreadCount(3);
    for (const char *name : kernels) {
        SCOPED_TRACE(name);
        const MP_KernelInfo *row = MP_findKernelInfo(name);
        ASSERT_NE(row, nullptr);
        Picture inPlace = input;
        auto first = catalogueRecord(name);
        ASSERT_EQ(row->entry(31, 29, inPlace.data(), inPlace.data(), 6, 6, first.get()), 0);
        Picture source = input;
        Picture separate = makePicture(31, 29, 1, 2, 3);
        auto second = catalogueRecord(name);
        ASSERT_EQ(row->entry(31, 29, source.data(), separate.data(), 6, 6, second.get()), 0);
        EXPECT_EQ(comparePictures(inPlace, separate), "");
        EXPECT_EQ(comparePictures(source, input), "");
    }
}

TEST_F(Enhance, MaskedOutPixelsGoThroughTheConversion)
{
    // 257 comes back as 256, once, as in every kernel.
    const struct
    {
        const char *m_pName;
        int m_iGeometryRow;
    } kernels[] = {{"MP_calcPixelEnhance", 5},          {"MP_calcPixelColorEnhance", 5},
                   {"MP_calcPixelDeNoiseVariance", 4},  {"MP_calcPixelSkySmooth", 4},
                   {"MP_calcPixelDirSharpen", 4},       {"MP_calcPixelDeNoiseIterative", 5},
                   {"MP_calcPixelErode", 4},            {"MP_calcPixelRemoveArtifacts", 4}};
    Picture input = makeNoisePicture(13, 11, 257);
    input.at(4, 4)[0] = 257;
    for (const auto &k : kernels) {
        SCOPED_TRACE(k.m_pName);
        auto p = catalogueRecord(k.m_pName);
        colourtest::maskEverythingOut(*p, k.m_iGeometryRow);
        const Picture out = runDirect(k.m_pName, input, *p, 2);
        EXPECT_EQ(comparePictures(out, roundTripPicture(input)), "");
        EXPECT_EQ(out.at(4, 4)[0], 256);
    }
}

} // namespace test_enhance

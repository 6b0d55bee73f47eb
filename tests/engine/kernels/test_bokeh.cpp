// Bokeh blur: aperture textures injected into the slots the operator reads
// (the program's own apertures are run through the chain in the model tests).

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/imaging/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace test_bokeh {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

constexpr const char *kBokeh = "MP_calcPixelBokehBlur";
const KernelRows kBokehRows{kBokeh, {0, 1, 2, 3, 4, 5}, {}, {}, {}, 6};
constexpr int kFirstSlot = 68;

// A round aperture of the given size in the slot: green 1 inside, 0 outside.
void injectDisc(int slot, int w, int h)
{
    geometrytest::fillTexture(slot, w, h, [w, h](int x, int y, int c) {
        const float dx = ((float)x + 0.5f) / (float)w - 0.5f;
        const float dy = ((float)y + 0.5f) / (float)h - 0.5f;
        return c == 1 && dx * dx + dy * dy < 0.2f ? 1.0f : 0.0f;
    });
}

// The record: first slot, a moderate blur, "Sättigung" neutral.
std::unique_ptr<MP_Params> bokehRecord(float blur)
{
    auto record = makeRecord(kBokehRows);
    record->p[0][0] = 0.0f;
    record->p[1][0] = blur;
    record->p[2][0] = 0.5f;
    record->p[3][0] = 0.5f;
    record->p[4][0] = 0.5f;
    record->p[5][0] = 0.5f;
    return record;
}

using BokehBlur = geometrytest::GeometryKernelTest;

TEST_F(BokehBlur, EmptyApertureSlotLeavesThePicture)
{
    const Picture source = makeNoisePicture(17, 11, 1);
    Picture picture = source;
    auto record = bokehRecord(0.5f);
    EXPECT_EQ(MP_UI_executeKernel(kBokeh, 17, 11, picture.data(), picture.data(), 6, 6, record.get(), -1, 0.0f, 1.0f),
              -1);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST_F(BokehBlur, NoScratchBufferLeavesThePicture)
{
    injectDisc(kFirstSlot, 16, 16);
    const Picture source = makeNoisePicture(17, 11, 2);
    Picture picture = source;
    auto record = bokehRecord(0.5f);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(kBokeh, 17, 11, picture.data(), picture.data(), 6, 6, record.get(), -1, 0.0f, 1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST_F(BokehBlur, HighlightSpreadsOverTheAperture)
{
    injectDisc(kFirstSlot, 32, 32);
    Picture source = testsupport::makePicture(64, 64, 2000, 2000, 2000);
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x)
            for (int c = 0; c < 3; ++c)
                source.at(x, y)[c] = 65535;
    auto record = bokehRecord(0.25f);
    const Picture out = runPicture(kBokeh, source, *record);
    // The bright point is spread out: its centre darkens and its
    // surroundings brighten, far pixels keep the background.
    EXPECT_LT(out.at(31, 31)[1], 65535);
    EXPECT_GT(out.at(38, 31)[1], 4000);
    EXPECT_NEAR(out.at(2, 2)[1], 2000, 2);
}

TEST_F(BokehBlur, NoBlurAndUniformPicture)
{
    // "Unschärfe" 0 and a flat picture: the reduced copy scaled back is the
    // picture itself.
    injectDisc(kFirstSlot, 16, 16);
    const Picture flat = testsupport::makePicture(21, 13, 30000, 20000, 10000);
    auto record = bokehRecord(0.0f);
    EXPECT_EQ(comparePictures(runPicture(kBokeh, flat, *record), flat, 1), "");
    // "Sättigung" 0: the grey mean.
    record->p[4][0] = 0.0f;
    const Picture grey = runPicture(kBokeh, flat, *record);
    EXPECT_NEAR(grey.at(5, 5)[0], 19998, 3);
    EXPECT_NEAR(grey.at(5, 5)[2], 19998, 3);
}

TEST_F(BokehBlur, DarkApertureKeepsEveryPixel)
{
    // Green below 9 x 256 everywhere: no aperture row, no blur.
    geometrytest::fillFlatTexture(kFirstSlot, 16, 16, 1.0f, 8.0f * 256.0f / 65535.0f, 1.0f);
    const Picture flat = testsupport::makePicture(21, 13, 30000, 20000, 10000);
    auto record = bokehRecord(1.0f);
    EXPECT_EQ(comparePictures(runPicture(kBokeh, flat, *record), flat, 1), "");
}

TEST_F(BokehBlur, MaskedOutPixelsKeepTheSource)
{
    injectDisc(kFirstSlot, 16, 16);
    const Picture source = makeNoisePicture(21, 13, 3);
    auto record = bokehRecord(0.5f);
    maskEverythingOut(*record, 7);
    EXPECT_EQ(comparePictures(runPicture(kBokeh, source, *record), roundTripPicture(source)), "");
}

// A mask's opacity M acts with its square: the blend phase mixes by M and
// blends by M once more, so a flat picture moves towards its grey mean by
// M x M; and the aperture shrinks with M x M, so at M = 0.6 an aperture of 4
// reduced pixels falls to 1.44, which blurs nothing (by M alone it would be
// 2.4).
TEST_F(BokehBlur, AMaskActsWithTheSquareOfItsOpacity)
{
    injectDisc(kFirstSlot, 16, 16);
    const auto masked = [](float blur, float saturation) {
        auto record = bokehRecord(blur);
        record->p[4][0] = saturation;
        colourtest::addMask(*record, 7, 0.5f, 0.5f, 4.0f); // over the whole picture
        record->p[7][5] = 0.6f;
        return record;
    };
    const Picture flat = testsupport::makePicture(21, 13, 30000, 20000, 10000);
    auto towardsGrey = masked(0.0f, 0.0f);
    auto probe = copyRecord(*towardsGrey);
    ASSERT_EQ(MP_calcPrepareGeometry(21, 13, 7, probe.get()), 0);
    const float m = MP_calcGeometryMethodOpacity(10, 6, 21, 13, 7, probe.get());
    ASSERT_GE(m, 0.5f);
    ASSERT_LT(m, 0.7f);
    const Picture grey = runPicture(kBokeh, flat, *towardsGrey);
    EXPECT_NEAR(grey.at(10, 6)[0], 30000.0f + m * m * (19998.0f - 30000.0f), 4.0f);

    Picture spot = testsupport::makePicture(41, 41, 2000, 2000, 2000);
    for (int y = 19; y < 22; ++y)
        for (int x = 19; x < 22; ++x)
            spot.at(x, y)[1] = 65535;
    const float blur = 0.125f; // an aperture of trunc(16 x 5 x 0.125 x 0.4) = 4 reduced pixels
    EXPECT_NE(comparePictures(runPicture(kBokeh, spot, *bokehRecord(blur)), runPicture(kBokeh, spot, *bokehRecord(0.0f))),
              "");
    EXPECT_EQ(comparePictures(runPicture(kBokeh, spot, *masked(blur, 0.5f)), runPicture(kBokeh, spot, *masked(0.0f, 0.5f))),
              "");
}

TEST_F(BokehBlur, ThreadCountsAndPlacementAgree)
{
    injectDisc(kFirstSlot, 24, 20);
    const Picture source = makeNoisePicture(37, 23, 4);
    auto record = bokehRecord(0.8f);
    addMask(*record, 7, 0.4f, 0.5f, 0.4f);
    record->p[7][3] = 0.2f;
    const Picture one = runPicture(kBokeh, source, *record, 1);
    for (int threads : {2, 3, 8})
        EXPECT_EQ(comparePictures(runPicture(kBokeh, source, *record, threads), one), "") << threads;
    Picture input = source;
    Picture out = makeNoisePicture(37, 23, 5);
    auto copy = copyRecord(*record);
    ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(kBokeh, 37, 23, input.data(), out.data(), 6, 6, copy.get(),
                                                          -1, 0.0f, 1.0f, true, true),
              0);
    EXPECT_EQ(comparePictures(out, one), "");
    EXPECT_EQ(comparePictures(input, source), "");
}

// 64-bit FNV-1a of a picture's values, as hex.
std::string bokehHash(const Picture &picture)
{
    uint64_t hash = 14695981039346656037ull;
    for (const uint16_t v : picture.pixels)
        for (const int shift : {0, 8}) {
            hash ^= (v >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)hash);
    return text;
}

// Sixteen neighbouring reduced pixels of one aperture are summed at once,
// whole windows and windows an edge cuts alike, each lane in its own pixel's
// order: the hashes are those of the pixel-by-pixel sums, with apertures
// whole inside the picture, cut at both edges and (under a mask) of
// different sizes side by side.
TEST_F(BokehBlur, SumsOfNeighbouringPixelsKeepTheirBits)
{
    struct Case
    {
        float m_fBlur;
        bool m_bMasked;
        const char *m_pHash;
    };
    const Case cases[] = {
        {0.3f, false, "e964371dba917357"},
        {1.0f, false, "b878357bff53a19c"},
        {1.0f, true, "19f9a7d800378a41"},
    };
    injectDisc(kFirstSlot, 24, 20);
    const Picture source = makeNoisePicture(401, 61, 8);
    for (const Case &c : cases) {
        auto record = bokehRecord(c.m_fBlur);
        if (c.m_bMasked) {
            addMask(*record, 7, 0.4f, 0.5f, 0.4f);
            record->p[7][3] = 0.2f;
        }
        EXPECT_EQ(bokehHash(runPicture(kBokeh, source, *record, 3)), c.m_pHash) << c.m_fBlur << " " << c.m_bMasked;
    }
}

TEST_F(BokehBlur, TinyPicturesAndWideApertures)
{
    // Pictures 1 to 3 pixels wide reduce to at least one pixel.
    injectDisc(kFirstSlot, 16, 16);
    auto record = bokehRecord(1.0f);
    for (int w : {1, 2, 3}) {
        int result = -9;
        geometrytest::runKernel(kBokeh, makeNoisePicture(w, 40, 6), *record, 1, &result);
        EXPECT_EQ(result, 0) << w;
        geometrytest::runKernel(kBokeh, makeNoisePicture(40, w, 6), *record, 1, &result);
        EXPECT_EQ(result, 0) << w;
    }
    // An aperture wider than 255 pixels keeps its row extents.
    injectDisc(kFirstSlot, 300, 12);
    int result = -9;
    const Picture wide = geometrytest::runKernel(kBokeh, makeNoisePicture(29, 17, 7), *record, 2, &result);
    EXPECT_EQ(result, 0);
}

} // namespace

} // namespace test_bokeh

// The texture overlay operators: the cube picture of "Würfel" against its
// layout written out, its curve mix, the limits of its sliders and of the
// sprite sheet; the film frame's product with the stretched texture and its
// slot choice. Thread counts, masks and the two workers are checked by the
// geometry sweep.

#include "tests/engine/kernels/test_geometry_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace test_artworktexture {

namespace {

using namespace geometrytest;

using ArtworkTexture = GeometryKernelTest;

constexpr const char *kCubify = "MP_calcPixelCubify";
constexpr const char *kFilmframe = "MP_calcPixelStructureFilmframe";

// ---------------------------------------------------------------------------
// "Würfel"
// ---------------------------------------------------------------------------

std::unique_ptr<MP_Params> cubifyRecord(float size, float transparency, float border, float curve)
{
    auto p = defaultRecord(kCubify);
    p->p[0][0] = size;
    p->p[1][0] = transparency;
    p->p[2][0] = border;
    colourtest::setFlatSpline(*p, 3, curve);
    return p;
}

// The cube picture written out from the layout: cells of 2t x 2t in rows that
// start every 2t - o pixel rows from -3t, odd rows shifted right by t; every
// cell that reaches into the picture averages the source under its cube
// texels (red not 0) and draws them, later cells over earlier ones.
Picture cubePicture(const Picture &source, int o, int t, float tr)
{
    Picture out = makePicture(source.width, source.height, 0, 0, 0);
    const uint16_t *sheet = MP_UI_GetTexturePointer(3);
    const int sheetWidth = MP_UI_GetTextureSizeX(3);
    auto texel = [&](int u, int v) { return sheet + ((size_t)(64 * (o - 1) + v) * sheetWidth + u) * 3; };
    for (int n = 0; -3 * t + n * (2 * t - o) < source.height; ++n) {
        const int top = -3 * t + n * (2 * t - o);
        for (int left = (n % 2) * t - 3 * t; left < source.width; left += 2 * t) {
            long sum[3] = {0, 0, 0};
            long count = 0;
            for (int y = std::max(top, 0); y < std::min(top + 2 * t, source.height); ++y)
                for (int x = std::max(left, 0); x < std::min(left + 2 * t, source.width); ++x)
                    if (texel(x - left, y - top)[0] != 0) {
                        for (int c = 0; c < 3; ++c)
                            sum[c] += source.at(x, y)[c];
                        ++count;
                    }
            for (int y = std::max(top, 0); y < std::min(top + 2 * t, source.height); ++y)
                for (int x = std::max(left, 0); x < std::min(left + 2 * t, source.width); ++x) {
                    const uint16_t *tx = texel(x - left, y - top);
                    if (tx[0] == 0)
                        continue;
                    for (int c = 0; c < 3; ++c) {
                        const float mean = count > 0 ? (float)(sum[c] / count) : 0.0f;
                        const float v = ((float)source.at(x, y)[c] * tr + (1.0f - tr) * mean) * (tx[c] * 1.5f / 65535.0f);
                        out.at(x, y)[c] = v > 65535.0f ? 65535 : (uint16_t)v;
                    }
                }
        }
    }
    return out;
}

// With the curve at 1 the result is the cube picture itself, black between
// the cubes: flat shaded cubes at "Transparenz" 0, the picture through the
// shading at 1, and with "Rand" the cells grow around sprites of one size.
TEST_F(ArtworkTexture, CubifyDrawsTheStaggeredCubePicture)
{
    fillCubeSheet(3);
    const struct
    {
        float m_fSize, m_fTransparency, m_fBorder;
        int m_iO, m_iT;
        int m_iWidth, m_iHeight;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 1, 3, 23, 17},   // cells of 6 x 6
        {1.0f, 0.4f, 0.0f, 8, 17, 37, 23},  // the largest sprite
        {0.5f, 1.0f, 0.3f, 4, 11, 29, 31},  // o = int(4.5), t = int(2.45) + 9
        {0.2f, 0.7f, 1.0f, 2, 13, 61, 13},  // "Rand" 1 adds 8 to t
    };
    for (const auto &c : cases) {
        const Picture source = makeNoisePicture(c.m_iWidth, c.m_iHeight, 3);
        const Picture expected = cubePicture(source, c.m_iO, c.m_iT, c.m_fTransparency);
        auto record = cubifyRecord(c.m_fSize, c.m_fTransparency, c.m_fBorder, 1.0f);
        EXPECT_EQ(comparePictures(runKernel(kCubify, source, *record, 3), roundTripPicture(expected), 1), "")
            << "o " << c.m_iO << ", t " << c.m_iT;
        auto full = copyRecord(*record);
        forceFullWorker(*full, 5);
        EXPECT_EQ(comparePictures(runKernel(kCubify, source, *full, 2), roundTripPicture(expected), 1), "")
            << "full worker, o " << c.m_iO;
    }
}

// The curve weighs the cube picture against the source by the pixel's mean
// channel: at 0 the source comes back, at 0.5 half of each.
TEST_F(ArtworkTexture, CubifyMixesBySourceBrightness)
{
    fillCubeSheet(3);
    const Picture source = makeNoisePicture(31, 19, 5);
    for (bool full : {false, true}) {
        auto none = cubifyRecord(0.6f, 0.2f, 0.1f, 0.0f);
        if (full)
            forceFullWorker(*none, 5);
        EXPECT_EQ(comparePictures(runKernel(kCubify, source, *none, 2), roundTripPicture(source)), "")
            << "curve 0, full " << full;
    }
    const Picture cubes = runKernel(kCubify, source, *cubifyRecord(0.6f, 0.2f, 0.1f, 1.0f));
    const Picture half = runKernel(kCubify, source, *cubifyRecord(0.6f, 0.2f, 0.1f, 0.5f));
    for (size_t i = 0; i < source.pixels.size(); ++i)
        EXPECT_NEAR(half.pixels[i], (source.pixels[i] + cubes.pixels[i]) / 2.0, 2) << i;
}

// "Größe" and "Rand" from a hand-edited preset would read sprite rows past
// the sheet; they act as their ends.
TEST_F(ArtworkTexture, CubifySlidersBeyondTheirEndsActAsTheEnds)
{
    fillCubeSheet(3);
    const Picture source = makeNoisePicture(37, 23, 7);
    const Picture atEnds = runKernel(kCubify, source, *cubifyRecord(1.0f, 0.3f, 1.0f, 1.0f));
    EXPECT_EQ(comparePictures(runKernel(kCubify, source, *cubifyRecord(2.0f, 0.3f, 3.0f, 1.0f)), atEnds), "");
    EXPECT_EQ(comparePictures(runKernel(kCubify, source, *cubifyRecord(-1.0f, 0.3f, -5.0f, 1.0f)),
                              runKernel(kCubify, source, *cubifyRecord(0.0f, 0.3f, 0.0f, 1.0f))),
              "");
}

// Without the sheet, or with one too small for the sprite window the
// settings ask for, the run fails and the picture stays as it was; a sheet
// just large enough works.
TEST_F(ArtworkTexture, CubifyNeedsASheetHoldingTheSpriteWindow)
{
    const Picture source = makeNoisePicture(13, 11, 9);
    const struct
    {
        int m_iSheetWidth, m_iSheetHeight; // 0: no sheet
        float m_fSize, m_fBorder;
        int m_iResult;
    } cases[] = {
        {0, 0, 0.5f, 0.0f, -1},
        {512, 481, 1.0f, 0.0f, -1}, // o = 8 needs rows up to 448 + 34
        {512, 482, 1.0f, 0.0f, 0},
        {33, 512, 1.0f, 0.0f, -1},  // and 34 columns
        {34, 512, 1.0f, 0.0f, 0},
        {34, 512, 1.0f, 1.0f, -1},  // "Rand" 1: a 50 x 50 window
        {6, 6, 0.0f, 0.0f, 0},      // o = 1, t = 3
    };
    for (const auto &c : cases) {
        MP_UI_FreeTexturesData();
        if (c.m_iSheetWidth > 0)
            fillCubeSheet(3, c.m_iSheetWidth, c.m_iSheetHeight);
        int result = 1;
        const Picture out = runKernel(kCubify, source, *cubifyRecord(c.m_fSize, 0.0f, c.m_fBorder, 1.0f), 2, &result);
        EXPECT_EQ(result, c.m_iResult) << c.m_iSheetWidth << " x " << c.m_iSheetHeight;
        if (c.m_iResult != 0)
            EXPECT_EQ(comparePictures(out, source), "") << c.m_iSheetWidth << " x " << c.m_iSheetHeight;
        else
            EXPECT_NE(comparePictures(out, source), "") << c.m_iSheetWidth << " x " << c.m_iSheetHeight;
    }
}

// ---------------------------------------------------------------------------
// "Struktur (Filmrahmen)"
// ---------------------------------------------------------------------------

std::unique_ptr<MP_Params> filmframeRecord(float type, float strength)
{
    auto p = defaultRecord(kFilmframe);
    p->p[0][0] = type;
    p->p[1][0] = strength;
    return p;
}

// "Intensität" k gives c (1 - k) + c t k: the source at 0, source x texture
// at 1. The texture is stretched over the picture: a 2 x 1 frame black on
// the left, white on the right, runs from black at column 0 to white from
// the middle of an 8-pixel row on.
TEST_F(ArtworkTexture, FilmframeMultipliesByTheStretchedTexture)
{
    const Picture source = makeNoisePicture(8, 5, 11);
    fillFlatTexture(300, 5, 4, 0.5f, 0.25f, 1.0f);
    const struct
    {
        float m_fStrength;
        float m_Factor[3];
    } flat[] = {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {0.5f, 0.25f, 1.0f}}, {0.5f, {0.75f, 0.625f, 1.0f}}};
    for (const auto &c : flat) {
        const Picture out = runKernel(kFilmframe, source, *filmframeRecord(0.0f, c.m_fStrength), 3);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x)
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(out.at(x, y)[i], (int)(source.at(x, y)[i] * c.m_Factor[i]), 1)
                        << "k " << c.m_fStrength << " at " << x << "," << y;
    }
    fillTexture(300, 2, 1, [](int x, int, int) { return (float)x; });
    const Picture out = runKernel(kFilmframe, source, *filmframeRecord(0.0f, 1.0f));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const double t = std::min(1.0, x / 4.0);
            EXPECT_NEAR(out.at(x, y)[1], source.at(x, y)[1] * t, 2) << x << "," << y;
        }
}

// "Typ" v picks slot 300 + int(23 v + 0.05); the slots hold nothing unless
// a texture is put there, and an empty one fails with the picture unchanged.
TEST_F(ArtworkTexture, FilmframeReadsTheChosenSlot)
{
    const Picture source = makeNoisePicture(9, 7, 13);
    fillFlatTexture(311, 4, 4, 0.5f, 0.5f, 0.5f);
    fillFlatTexture(323, 4, 4, 0.5f, 0.5f, 0.5f);
    const struct
    {
        float m_fType;
        int m_iResult;
    } cases[] = {{0.5f, 0}, {0.45f, -1}, {0.0f, -1}, {1.0f, 0}, {7.0f, 0}, {-2.0f, -1}};
    for (const auto &c : cases) {
        int result = 1;
        const Picture out = runKernel(kFilmframe, source, *filmframeRecord(c.m_fType, 1.0f), 2, &result);
        EXPECT_EQ(result, c.m_iResult) << "Typ " << c.m_fType;
        if (c.m_iResult != 0)
            EXPECT_EQ(comparePictures(out, source), "") << "Typ " << c.m_fType;
        else
            EXPECT_NEAR(out.at(4, 3)[0], source.at(4, 3)[0] * 0.5, 1) << "Typ " << c.m_fType;
    }
}

// ---------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------

// One thread and 576 rows make nine blocks: the cubes report after blocks 0
// and 8, the film frame after 0, 4 and 8.
TEST_F(ArtworkTexture, ProgressAfterTheirBlocks)
{
    fillCubeSheet(3);
    fillReliefTexture(300, 24, 20);
    const Picture source = makeNoisePicture(3, 576, 31);
    const struct
    {
        const char *m_pName;
        std::vector<float> m_Ends;
    } cases[] = {{kCubify, {64, 576}}, {kFilmframe, {64, 320, 576}}};
    for (const auto &c : cases) {
        enginetest::ProgressRecorder progress;
        EXPECT_EQ(colourtest::run(c.m_pName, source, *defaultRecord(c.m_pName), 1, 5).m_iResult, 0);
        ASSERT_EQ(progress.reports().size(), c.m_Ends.size()) << c.m_pName;
        for (size_t i = 0; i < c.m_Ends.size(); ++i)
            EXPECT_FLOAT_EQ(progress.reports()[i], c.m_Ends[i] / 576.0f) << c.m_pName;
    }
}

} // namespace

} // namespace test_artworktexture

// Line drawing: the pencil's neighbourhood size at full and preview scale,
// its footprint rows beyond those the execution manager fills, white paper
// on flat areas; the comic look's diagonal grid at "Radius" 0, its folded,
// posterised worked values, black staying black and the radius slider
// stopping at its end. The artwork neighbourhood sweep checks the rest.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

constexpr const char *kPencil = "MP_calcPixelPencilPaint";
constexpr const char *kComic = "MP_calcPixelComicPaint";

class Drawing : public colourtest::PanoramaKernelTest
{
};

// "Linienstärke" and "Linienhärte" at 0.5 (Hd 0.65), "Maskierung" 1: the
// pure sketch.
std::unique_ptr<MP_Params> pencilRecord(float scale)
{
    auto p = enginetest::runRecord(1.0f, 0.0f, 0.0f, 4.0f);
    p->previewscalingfactor = scale;
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    colourtest::setFlatSpline(*p, 2, 1.0f);
    colourtest::setLayer(*p, 3, 0.0f, 100.0f);
    return p;
}

std::unique_ptr<MP_Params> comicRecord(float radius, float solarise, float steps)
{
    auto p = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    p->p[0][0] = radius;
    p->p[1][0] = 0.5f;
    p->p[2][0] = solarise;
    p->p[3][0] = steps;
    colourtest::setColour(*p, 4, 0.01f, 0.01f, 0.01f);
    colourtest::setLayer(*p, 5, 0.0f, 100.0f);
    return p;
}

// The stroke 1 - C^0.65 of a pixel whose n samples hold `differing` of the
// opposite end of the range.
double pencilStroke(int differing, int n)
{
    const float c = ((float)differing / (float)n - 0.4f) * 1.66666f;
    const int index = (int)(c * 65535.0f);
    return 65535.0 * (1.0 - std::pow(index / 65535.0, 0.65));
}

// One column: a black top pixel, twelve white rows below it, black after.
// The top pixel's samples are rows 0..K, so its stroke tells K: 12 at full
// size, 2 at a preview scale of 0.1.
TEST_F(Drawing, PencilRadiusFollowsThePreviewScale)
{
    Picture source = makePicture(1, 30, 0, 0, 0);
    for (int y = 1; y <= 12; ++y)
        std::fill(source.at(0, y), source.at(0, y) + 3, (uint16_t)65535);
    const struct
    {
        float scale;
        int white, n;
    } cases[] = {{1.0f, 12, 13}, {0.1f, 2, 3}, {0.5f, 6, 7}};
    for (const auto &c : cases) {
        const Picture out = colourtest::runPicture(kPencil, source, *pencilRecord(c.scale));
        EXPECT_NEAR(out.at(0, 0)[0], pencilStroke(c.white, c.n), 3.0) << c.scale;
        EXPECT_GT(std::fabs(pencilStroke(c.white, c.n) - pencilStroke(c.white + 1, c.n + 1)), 100.0);
    }
}

// At a preview scale of 0.1 the execution manager fills the footprint rows
// -1..1 only; rows +-2 take the half width of rows +-1, whatever an earlier
// run left there.
TEST_F(Drawing, PencilRowsBeyondTheFilledOnesTakeTheOutermostWidth)
{
    const Picture source = makeNoisePicture(13, 11, 21);
    auto expected = pencilRecord(0.1f);
    const Picture reference = [&] {
        // Rows +-2 set as wide as the filled rows will be (kernel exponent 4,
        // count 1: half width 1).
        expected->lx[502] = expected->lx[498] = 1;
        return colourtest::runPicture(kPencil, source, *expected);
    }();
    for (int16_t stale : {0, 5, 9}) {
        auto p = pencilRecord(0.1f);
        p->lx[502] = p->lx[498] = stale;
        EXPECT_EQ(comparePictures(colourtest::runPicture(kPencil, source, *p), reference), "") << stale;
    }
}

// A flat neighbourhood is white paper under "Maskierung" 1 and the pixel's
// own colour under "Maskierung" 0.
TEST_F(Drawing, PencilFlatAreaIsWhitePaper)
{
    const Picture source = makePicture(15, 9, 40000, 20000, 5000);
    EXPECT_EQ(comparePictures(colourtest::runPicture(kPencil, source, *pencilRecord(1.0f)),
                              makePicture(15, 9, 65535, 65535, 65535), 1),
              "");
    auto own = pencilRecord(1.0f);
    colourtest::setFlatSpline(*own, 2, 0.0f);
    EXPECT_EQ(comparePictures(colourtest::runPicture(kPencil, source, *own), colourtest::roundTripPicture(source), 1),
              "");
}

// "Radius" 0: K = 1 on a grid of every second row and column, so a pixel
// inside the picture samples its four diagonal neighbours and nothing else.
TEST_F(Drawing, ComicRadiusZeroSamplesTheFourDiagonals)
{
    const Picture source = makeNoisePicture(7, 7, 5);
    const auto probe = [](const Picture &p) {
        const Picture out = colourtest::runPicture(kComic, p, *comicRecord(0.0f, 0.3f, 1.0f));
        return std::vector<uint16_t>(out.at(3, 3), out.at(3, 3) + 3);
    };
    const std::vector<uint16_t> base = probe(source);
    Picture cross = source;
    for (const auto &xy : {std::pair{2, 3}, std::pair{4, 3}, std::pair{3, 2}, std::pair{3, 4}, std::pair{1, 1},
                           std::pair{5, 3}})
        std::fill(cross.at(xy.first, xy.second), cross.at(xy.first, xy.second) + 3, (uint16_t)65535);
    EXPECT_EQ(probe(cross), base);
    for (const auto &xy : {std::pair{2, 2}, std::pair{4, 2}, std::pair{2, 4}, std::pair{4, 4}}) {
        Picture diagonal = source;
        std::fill(diagonal.at(xy.first, xy.second), diagonal.at(xy.first, xy.second) + 3, (uint16_t)65535);
        EXPECT_NE(probe(diagonal), base) << xy.first << ", " << xy.second;
    }
}

// Rows and columns cut by the top and left edges start at the edge itself:
// at "Radius" 0 the corner samples only itself and a top-row pixel its left
// and right neighbours, never the row below.
TEST_F(Drawing, ComicGridStartsAtTheTopAndLeftEdges)
{
    const Picture source = makeNoisePicture(7, 7, 9);
    const auto after = [](const Picture &p, int x, int y) {
        const Picture out = colourtest::runPicture(kComic, p, *comicRecord(0.0f, 0.3f, 1.0f));
        return std::vector<uint16_t>(out.at(x, y), out.at(x, y) + 3);
    };
    const auto with = [&](std::initializer_list<std::pair<int, int>> changed) {
        Picture p = source;
        for (const auto &xy : changed)
            std::fill(p.at(xy.first, xy.second), p.at(xy.first, xy.second) + 3, (uint16_t)65535);
        return p;
    };
    const std::vector<uint16_t> corner = after(source, 0, 0);
    const std::vector<uint16_t> top = after(source, 3, 0);
    EXPECT_EQ(after(with({{1, 1}, {1, 0}, {0, 1}}), 0, 0), corner);
    EXPECT_EQ(after(with({{3, 1}, {2, 1}, {4, 1}}), 3, 0), top);
    EXPECT_NE(after(with({{2, 0}}), 3, 0), top);
}

// A uniform grey of luminance 0.7 with "Abstufungen" 0 (steps of 0.302):
// no edge, so the mean brought to the folded brightness V, log2(1 + V),
// scaled down to the step at 0.604.
TEST_F(Drawing, ComicFoldsAndPosterisesAUniformGrey)
{
    const Picture source = makePicture(9, 9, 45875, 45875, 45875);
    const double lum = 45875.0 / 65535.0;
    const double steps = (lum - std::fmod(lum, 0.302)) / lum;
    const struct
    {
        float solarise;
        double folded;
    } cases[] = {{0.0f, lum}, {1.0f, 3.0 * lum - 2.0}};
    for (const auto &c : cases) {
        const Picture out = colourtest::runPicture(kComic, source, *comicRecord(0.2f, c.solarise, 0.0f));
        const double expected = 65535.0 * std::log2(1.0 + c.folded) * steps;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out.at(4, 4)[i], expected, 8.0) << c.solarise;
    }
}

TEST_F(Drawing, ComicKeepsBlackBlack)
{
    Picture source = makeNoisePicture(9, 9, 2);
    std::fill(source.at(4, 4), source.at(4, 4) + 3, (uint16_t)0);
    const Picture out = colourtest::runPicture(kComic, source, *comicRecord(0.2f, 0.5f, 0.5f));
    EXPECT_EQ(std::vector<uint16_t>(out.at(4, 4), out.at(4, 4) + 3), std::vector<uint16_t>(3, 0));
}

// "Radius" far above 1 would push the footprint past the weight table.
TEST_F(Drawing, ComicRadiusAboveOneActsAsOne)
{
    const Picture source = makeNoisePicture(37, 23, 13);
    EXPECT_EQ(MP_UI_getKernelSize(kComic, comicRecord(30.0f, 0.3f, 0.5f).get()),
              MP_UI_getKernelSize(kComic, comicRecord(1.0f, 0.3f, 0.5f).get()));
    EXPECT_EQ(comparePictures(colourtest::runPicture(kComic, source, *comicRecord(30.0f, 0.3f, 0.5f)),
                              colourtest::runPicture(kComic, source, *comicRecord(1.0f, 0.3f, 0.5f))),
              "");
}

} // namespace

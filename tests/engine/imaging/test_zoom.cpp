// Engine zoom and view conversion: method choice, the worked values of each
// method, and identical pixels from the single- and multi-threaded forms.

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernelthreads.h"

#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace test_zoom {

using testsupport::compareBuffers;
using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

namespace {

const int kThreadCounts[] = {1, 2, 3, 8};
constexpr uint16_t kUnwritten = 0xBEEF;

using ZoomFunc = void (*)(const uint16_t *, uint16_t *, float, float, float, float, float, float,
                          float, float, float);

struct Rect
{
    float x0, y0, x1, y1;
};

// Calls a zoom into a fresh target of width x height with the given stride
// (the columns beyond the width keep kUnwritten).
std::vector<uint16_t> zoomed(ZoomFunc zoom, const uint16_t *source, int sw, int sh, int tw,
                             int th, Rect r, int channels = 3, int stride = 0)
{
    if (stride < tw)
        stride = tw;
    std::vector<uint16_t> target(static_cast<size_t>(stride) * th * channels, kUnwritten);
    zoom(source, target.data(), static_cast<float>(tw), static_cast<float>(th),
         static_cast<float>(stride), static_cast<float>(sw), static_cast<float>(sh), r.x0, r.y0,
         r.x1, r.y1);
    return target;
}

Rect whole(int w, int h)
{
    return Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
}

std::vector<uint16_t> weightMap(int w, int h, uint32_t seed)
{
    const Picture noise = makeNoisePicture(w, h, seed);
    std::vector<uint16_t> map(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<uint16_t>(noise.pixels[i * 3] | 1);
    return map;
}

class Zoom : public enginetest::ThreadsRestoredTest
{
};

} // namespace

// ---------------------------------------------------------------------------
// Method choice and worked values
// ---------------------------------------------------------------------------

TEST_F(Zoom, OwnSizeCopiesExactlyWhateverTheStride)
{
    const Picture noise = makeNoisePicture(37, 23, 3);
    for (ZoomFunc zoom : {MP_UI_zoomPreviewPicture, MP_MT_zoomPreviewPicture}) {
        const std::vector<uint16_t> out = zoomed(zoom, noise.data(), 37, 23, 37, 23, whole(37, 23), 3, 41);
        for (int y = 0; y < 23; ++y) {
            ASSERT_EQ(compareBuffers(out.data() + y * 41 * 3, noise.at(0, y), 37 * 3), "") << y;
            ASSERT_EQ(out[(y * 41 + 37) * 3], kUnwritten);
        }
    }
    // A sub-rectangle of the target's size is copied from its corner.
    const std::vector<uint16_t> part = zoomed(MP_UI_zoomPreviewPicture, noise.data(), 37, 23, 10, 5,
                                              Rect{4, 6, 14, 11});
    EXPECT_EQ(compareBuffers(part.data(), noise.at(4, 6), 30), "");
    EXPECT_EQ(compareBuffers(part.data() + 4 * 30, noise.at(4, 10), 30), "");
}

// 1000 x 1000 to 400 x 400 (2.5 both ways) is a box average; to 600 x 400
// (1.67 across) it is bilinear.
TEST_F(Zoom, DispatcherChoosesByTheReduction)
{
    const Picture noise = makeNoisePicture(1000, 1000, 5);
    const Rect r = whole(1000, 1000);
    EXPECT_EQ(zoomed(MP_UI_zoomPreviewPicture, noise.data(), 1000, 1000, 400, 400, r),
              zoomed(MP_UI_zoomPreviewPictureInterpolateLowQuantize, noise.data(), 1000, 1000, 400, 400, r));
    EXPECT_EQ(zoomed(MP_UI_zoomPreviewPicture, noise.data(), 1000, 1000, 600, 400, r),
              zoomed(MP_UI_zoomPreviewPictureInterpolate, noise.data(), 1000, 1000, 600, 400, r));
    EXPECT_NE(zoomed(MP_UI_zoomPreviewPictureInterpolate, noise.data(), 1000, 1000, 400, 400, r),
              zoomed(MP_UI_zoomPreviewPictureInterpolateLowQuantize, noise.data(), 1000, 1000, 400, 400, r));
}

// Target pixel (0, 0) samples exactly (x0, y0); the right edge repeats the last
// column; the vertical blend comes first and each step is truncated.
TEST_F(Zoom, BilinearWorkedValues)
{
    Picture p = makePicture(2, 2, 0, 0, 0);
    p.at(0, 0)[0] = 0;
    p.at(1, 0)[0] = 1001;
    p.at(0, 1)[0] = 3;
    p.at(1, 1)[0] = 1000;
    const std::vector<uint16_t> out =
        zoomed(MP_UI_zoomPreviewPictureInterpolate, p.data(), 2, 2, 4, 4, whole(2, 2));
    EXPECT_EQ(out[0], 0);
    // (1/2, 1/2): left (3 x 8192) >> 14 = 1, right (1000 + 1001) / 2 = 1000,
    // across (1 + 1000) / 2 = 500.
    EXPECT_EQ(out[(1 * 4 + 1) * 3], 500);
    // (1/2, 1): the bottom row alone, (3 + 1000) / 2.
    EXPECT_EQ(out[(2 * 4 + 1) * 3], 501);
    // Columns 2 and 3 sit on and beyond the last column: both read it.
    EXPECT_EQ(out[2 * 3], 1001);
    EXPECT_EQ(out[3 * 3], 1001);

    const Picture grey = makePicture(37, 23, 12345, 0, 65535);
    for (int tw : {16, 50})
        for (int th : {9, 31}) {
            const std::vector<uint16_t> g =
                zoomed(MP_UI_zoomPreviewPictureInterpolate, grey.data(), 37, 23, tw, th, whole(37, 23));
            const Picture expected = makePicture(tw, th, 12345, 0, 65535);
            EXPECT_EQ(compareBuffers(g.data(), expected.data(), g.size()), "") << tw << "x" << th;
        }
}

TEST_F(Zoom, BoxAverageWorkedValues)
{
    // Boxes of 2 x 2 keep a constant exactly.
    const Picture grey = makePicture(40, 30, 54321, 1, 65535);
    const std::vector<uint16_t> half =
        zoomed(MP_UI_zoomPreviewPictureInterpolateLowQuantize, grey.data(), 40, 30, 20, 15, whole(40, 30));
    const Picture expected = makePicture(20, 15, 54321, 1, 65535);
    EXPECT_EQ(compareBuffers(half.data(), expected.data(), half.size()), "");

    // Boxes of 22 x 22: the float reciprocal times 484 falls just below 1.
    const Picture ones = makePicture(230, 230, 1, 1, 1);
    const std::vector<uint16_t> small =
        zoomed(MP_UI_zoomPreviewPictureInterpolateLowQuantize, ones.data(), 230, 230, 10, 10, whole(230, 230));
    EXPECT_EQ(small[(5 * 10 + 5) * 3], 0);

    // A reduction by 4 from x0 = 0: the first box holds only columns 0 and 1.
    Picture stripes = makePicture(16, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            stripes.at(x, y)[0] = static_cast<uint16_t>(x * 1000);
    const std::vector<uint16_t> quarter =
        zoomed(MP_UI_zoomPreviewPictureInterpolateLowQuantize, stripes.data(), 16, 4, 4, 1, whole(16, 4));
    EXPECT_EQ(quarter[0], 500);   // columns 0, 1
    EXPECT_EQ(quarter[3], 3500);  // columns 2..5 around 4
    EXPECT_EQ(quarter[9], 11500); // columns 10..13 around 12
}

// A rectangle that starts inside the picture: the bilinear method samples
// exactly at (x0, y0); the box centre is trunc(x0) + trunc(j x step), not
// trunc(x0 + j x step).
TEST_F(Zoom, RectanglesWithAnOffsetOrigin)
{
    Picture p = makePicture(2, 2, 0, 0, 0);
    p.at(1, 0)[0] = 1001;
    p.at(0, 1)[0] = 3;
    p.at(1, 1)[0] = 1000;
    const std::vector<uint16_t> one =
        zoomed(MP_UI_zoomPreviewPictureInterpolate, p.data(), 2, 2, 1, 1, Rect{0.5f, 0.5f, 1.5f, 1.5f});
    EXPECT_EQ(one[0], 500);

    Picture stripes = makePicture(16, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            stripes.at(x, y)[0] = static_cast<uint16_t>(x * 1000);
    // Step 11.3 / 2 = 5.65, half box 2: centres 4 + 0 and 4 + 5 (not 10).
    for (ZoomFunc zoom : {MP_UI_zoomPreviewPictureInterpolateLowQuantize,
                          MP_MT_zoomPreviewPictureInterpolateLowQuantize}) {
        const std::vector<uint16_t> two = zoomed(zoom, stripes.data(), 16, 4, 2, 1, Rect{4.7f, 0, 16, 4});
        EXPECT_EQ(two[0], 3500); // columns 2..5
        EXPECT_EQ(two[3], 8500); // columns 7..10
    }
}

TEST_F(Zoom, WeightMapBoxIncludesBothEnds)
{
    const uint16_t map[4] = {30000, 40000, 30000, 40000};
    uint16_t out = 0;
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(map, &out, 1, 1, 1, 2, 2, 0, 0, 2, 2);
    EXPECT_EQ(out, 35000);
    // Values above 32767 are weights, not negative numbers.
    const std::vector<uint16_t> high(36, 60000);
    const std::vector<uint16_t> reduced =
        zoomed(MP_UI_zoomPreviewWeightmapInterpolateLowQuantize, high.data(), 6, 6, 2, 2, whole(6, 6), 1);
    EXPECT_EQ(reduced, std::vector<uint16_t>(4, 60000));
}

TEST_F(Zoom, ArgbConversionTakesTheHighBytes)
{
    const uint16_t pixels[6] = {0x1234, 0xABCD, 0xFFFF, 0x00FF, 0x0100, 0x8000};
    uint32_t out[2] = {0, 0};
    MP_UI_ConvertRGB48toARGB8888(2, 1, pixels, out);
    EXPECT_EQ(out[0], 0xFF12ABFFu);
    EXPECT_EQ(out[1], 0xFF000180u);
}

TEST_F(Zoom, MagnifierGrid)
{
    std::vector<uint32_t> cells(49);
    for (int i = 0; i < 49; ++i)
        cells[i] = 0x00010203u * static_cast<uint32_t>(i + 1);
    std::vector<uint32_t> out(105 * 105, 0);
    MP_UI_previewPixelGrid(105, 105, 7, 7, cells.data(), out.data());
    auto at = [&](int x, int y) { return out[y * 105 + x]; };
    EXPECT_EQ(at(7, 7), cells[0] | 0xFF000000u);
    EXPECT_EQ(at(0, 50), 0xFFFFFFFFu);
    EXPECT_EQ(at(14, 7), 0xFF2E2E2Eu);
    EXPECT_EQ(at(45, 50), 0xFFFFFFFFu);  // ring of the centre cell
    EXPECT_EQ(at(52, 52), cells[24] | 0xFF000000u);
    EXPECT_EQ(at(16, 16), cells[8] | 0xFF000000u);
    EXPECT_EQ(at(15, 20), 0xFF2E2E2Eu);  // neighbouring cells two pixels apart
    // Pixels beyond the last whole cell stay as they were.
    std::vector<uint32_t> wide(108 * 105, 7);
    MP_UI_previewPixelGrid(108, 105, 7, 7, cells.data(), wide.data());
    EXPECT_EQ(wide[50 * 108 + 107], 7u);
    EXPECT_EQ(wide[50 * 108 + 104], 0xFF2E2E2Eu);
}

// ---------------------------------------------------------------------------
// Both forms give the same pixels
// ---------------------------------------------------------------------------

TEST_F(Zoom, SingleAndMultiThreadedFormsAgree)
{
    const Picture noise = makeNoisePicture(37, 23, 9);
    struct Case
    {
        int tw, th;
        Rect r;
        int stride;
    };
    const Case cases[] = {
        {11, 7, whole(37, 23), 11},           // box average
        {5, 3, whole(37, 23), 8},             // coarse box average, wider stride
        {20, 20, whole(37, 23), 20},          // bilinear, reduced across
        {81, 53, whole(37, 23), 83},          // enlargement
        {1, 1, whole(37, 23), 1},
        {13, 9, Rect{1.1f, 0.7f, 35.2f, 21.9f}, 13},      // animation frame rectangle
        {29, 40, Rect{3.0f, 2.0f, 20.0f, 21.5f}, 29},     // enlarged sub-rectangle
        {4, 3, Rect{8.0f, 4.0f, 30.0f, 20.0f}, 4},        // reduced sub-rectangle
    };
    struct Pair
    {
        ZoomFunc ui;
        ZoomFunc mt;
    };
    const Pair pairs[] = {
        {MP_UI_zoomPreviewPicture, MP_MT_zoomPreviewPicture},
        {MP_UI_zoomPreviewPictureInterpolate, MP_MT_zoomPreviewPictureInterpolate},
        {MP_UI_zoomPreviewPictureInterpolateLowQuantize, MP_MT_zoomPreviewPictureInterpolateLowQuantize},
    };
    for (const Case &c : cases) {
        for (const Pair &pair : pairs) {
            const std::vector<uint16_t> reference =
                zoomed(pair.ui, noise.data(), 37, 23, c.tw, c.th, c.r, 3, c.stride);
            for (int threads : kThreadCounts) {
                MP_UI_SetIdealThreadCount(threads);
                EXPECT_EQ(zoomed(pair.mt, noise.data(), 37, 23, c.tw, c.th, c.r, 3, c.stride), reference)
                    << c.tw << "x" << c.th << " threads " << threads;
            }
        }
    }
}

// The weight map's bilinear zoom has only the multi-threaded form; it must
// give the picture's bilinear values on one channel.
TEST_F(Zoom, WeightBilinearMatchesThePictureMethod)
{
    const std::vector<uint16_t> map = weightMap(37, 23, 4);
    Picture asPicture = makePicture(37, 23, 0, 0, 0);
    for (size_t i = 0; i < map.size(); ++i)
        asPicture.pixels[i * 3 + 1] = map[i];
    for (auto [tw, th] : {std::pair{50, 31}, std::pair{18, 12}, std::pair{7, 5}}) {
        const std::vector<uint16_t> picture = zoomed(MP_UI_zoomPreviewPictureInterpolate, asPicture.data(),
                                                     37, 23, tw, th, whole(37, 23));
        for (int threads : kThreadCounts) {
            MP_UI_SetIdealThreadCount(threads);
            const std::vector<uint16_t> weights = zoomed(MP_MT_zoomWeightBufferInterpolate, map.data(),
                                                         37, 23, tw, th, whole(37, 23), 1);
            for (int i = 0; i < tw * th; ++i)
                ASSERT_EQ(weights[i], picture[i * 3 + 1]) << tw << "x" << th << " at " << i;
        }
    }
}

TEST_F(Zoom, ArgbConversionIdenticalAtEveryThreadCount)
{
    const Picture noise = makeNoisePicture(37, 23, 12);
    std::vector<uint32_t> reference(37 * 23);
    for (int i = 0; i < 37 * 23; ++i) {
        const uint16_t *p = noise.data() + i * 3;
        reference[i] = 0xFF000000u | (p[0] >> 8) << 16 | (p[1] >> 8) << 8 | (p[2] >> 8);
    }
    for (int threads : kThreadCounts) {
        MP_UI_SetIdealThreadCount(threads);
        std::vector<uint32_t> out(37 * 23, 0);
        MP_UI_ConvertRGB48toARGB8888(37, 23, noise.data(), out.data());
        EXPECT_EQ(out, reference) << threads;
    }
}

// Sixteen pixels at a time in the widest instruction set allowed, the rest of
// a band one by one: every build gives each pixel's own word.
TEST_F(Zoom, ArgbConversionIdenticalInEveryVectorBuild)
{
    const Picture noise = makeNoisePicture(37, 23, 15);
    std::vector<uint32_t> reference(37 * 23);
    for (int i = 0; i < 37 * 23; ++i) {
        const uint16_t *p = noise.data() + i * 3;
        reference[i] = 0xFF000000u | (p[0] >> 8) << 16 | (p[1] >> 8) << 8 | (p[2] >> 8);
    }
    MP_UI_SetIdealThreadCount(3);
    for (const MP_VectorSet set : {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512}) {
        MP_SetWidestVectorSet(set);
        std::vector<uint32_t> out(37 * 23, 0);
        MP_UI_ConvertRGB48toARGB8888(37, 23, noise.data(), out.data());
        EXPECT_EQ(out, reference) << static_cast<int>(set);
    }
    MP_SetWidestVectorSet(MP_VectorSet::Avx512);
}

// Every row is copied at every thread count, also when a cancel request
// makes the calling thread copy the bands the pool dropped.
TEST_F(Zoom, BandedCopyCopiesEveryRow)
{
    const Picture noise = makeNoisePicture(37, 23, 14);
    for (const int cancel : {0, 1}) {
        MP_UI_SetIsCalculatingCancelRequest(cancel);
        for (int threads : kThreadCounts) {
            MP_UI_SetIdealThreadCount(threads);
            Picture copy = makePicture(37, 23, 1, 2, 3);
            MP_UI_CopyRGB48(37, 23, noise.data(), copy.data());
            EXPECT_EQ(comparePictures(copy, noise), "") << threads << " cancel " << cancel;
        }
    }
    Picture kept = makePicture(37, 23, 1, 2, 3);
    MP_UI_CopyRGB48(37, 23, nullptr, kept.data());
    MP_UI_CopyRGB48(0, 23, noise.data(), kept.data());
    EXPECT_EQ(comparePictures(kept, makePicture(37, 23, 1, 2, 3)), "");
}

// ---------------------------------------------------------------------------
// Failure handling
// ---------------------------------------------------------------------------

TEST_F(Zoom, NothingIsWrittenWithoutBuffersOrTargetSize)
{
    const Picture noise = makeNoisePicture(9, 7, 1);
    const ZoomFunc all[] = {MP_UI_zoomPreviewPicture, MP_MT_zoomPreviewPicture,
                            MP_UI_zoomPreviewPictureSimple, MP_UI_zoomPreviewPictureInterpolate,
                            MP_MT_zoomPreviewPictureInterpolate,
                            MP_UI_zoomPreviewPictureInterpolateLowQuantize,
                            MP_MT_zoomPreviewPictureInterpolateLowQuantize,
                            MP_UI_zoomPreviewWeightmapInterpolateLowQuantize,
                            MP_MT_zoomWeightBufferInterpolate};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (ZoomFunc zoom : all) {
        std::vector<uint16_t> target(30, kUnwritten);
        zoom(nullptr, target.data(), 3, 3, 3, 9, 7, 0, 0, 9, 7);
        zoom(noise.data(), target.data(), 0, 3, 3, 9, 7, 0, 0, 9, 7);
        zoom(noise.data(), target.data(), 3, -2, 3, 9, 7, 0, 0, 9, 7);
        zoom(noise.data(), target.data(), nan, 3, 3, 9, 7, 0, 0, 9, 7);
        zoom(noise.data(), nullptr, 3, 3, 3, 9, 7, 0, 0, 9, 7);
        EXPECT_EQ(target, std::vector<uint16_t>(30, kUnwritten));
    }
    uint32_t argb = 5;
    MP_UI_ConvertRGB48toARGB8888(0, 1, noise.data(), &argb);
    MP_UI_ConvertRGB48toARGB8888(1, 1, nullptr, &argb);
    MP_UI_previewPixelGrid(10, 10, 0, 7, &argb, &argb);
    EXPECT_EQ(argb, 5u);
}

// Rectangles reaching outside the source, and hostile numbers, read only
// inside the source.
TEST_F(Zoom, HostileRectanglesStayInsideTheSource)
{
    const Picture noise = makeNoisePicture(9, 7, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect rects[] = {{-20, -20, 40, 30}, {5, 5, 200, 100}, {-3, -2, 6, 5},
                          {nan, 0, 9, 7},     {0, 0, nan, nan}, {1e30f, -1e30f, 3e30f, 1e30f},
                          {8, 6, 1, 1},       {20, 20, 29, 27}};
    const ZoomFunc all[] = {MP_UI_zoomPreviewPicture, MP_MT_zoomPreviewPicture,
                            MP_UI_zoomPreviewPictureSimple, MP_UI_zoomPreviewPictureInterpolate,
                            MP_UI_zoomPreviewPictureInterpolateLowQuantize};
    for (const Rect &r : rects) {
        for (ZoomFunc zoom : all) {
            zoomed(zoom, noise.data(), 9, 7, 6, 5, r);
            zoomed(zoom, noise.data(), 9, 7, 30, 20, r);
        }
        const std::vector<uint16_t> map = weightMap(9, 7, 2);
        zoomed(MP_UI_zoomPreviewWeightmapInterpolateLowQuantize, map.data(), 9, 7, 3, 2, r, 1);
        zoomed(MP_MT_zoomWeightBufferInterpolate, map.data(), 9, 7, 30, 20, r, 1);
    }
    // Left of the picture the bilinear method reads the border column.
    const std::vector<uint16_t> left = zoomed(MP_UI_zoomPreviewPictureInterpolate, noise.data(), 9, 7,
                                              4, 7, Rect{-2, 0, 2, 7});
    EXPECT_EQ(left[0], noise.at(0, 0)[0]);
    EXPECT_EQ(left[3], noise.at(0, 0)[0]);
}

TEST_F(Zoom, CancelledMultiThreadedZoomLeavesTheTarget)
{
    const Picture noise = makeNoisePicture(37, 23, 2);
    MP_UI_SetIsCalculatingCancelRequest(1);
    for (ZoomFunc zoom : {MP_MT_zoomPreviewPicture, MP_MT_zoomPreviewPictureInterpolate}) {
        const std::vector<uint16_t> out = zoomed(zoom, noise.data(), 37, 23, 50, 30, whole(37, 23));
        EXPECT_EQ(out, std::vector<uint16_t>(out.size(), kUnwritten));
    }
    MP_UI_SetIsCalculatingCancelRequest(0);
}

} // namespace test_zoom

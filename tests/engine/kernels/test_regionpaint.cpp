// Region painting: the labels and pictures of "Pinselzeichnung" and "Barock
// Gemälde" against a plain nested-visit growth written from the rules (seed
// rings from the centre, visit order, per-path counter, tolerance, depth and
// reference), the depth cap and its slider limit, the relief record, the
// 64-bit array sizes and progress. Thread counts, masks, the workers and a
// missing buffer are checked by the artwork neighbourhood sweep.

#include "tests/engine/kernels/test_colour_support.h"
#include "tests/engine/test_engine_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/regionpaint.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace test_regionpaint {

namespace {

using testsupport::comparePictures;
using testsupport::makePicture;
using testsupport::Picture;

constexpr const char *kPainting = "MP_calcPixelPainting";
constexpr const char *kOelbild = "MP_calcPixelOelbild";

class RegionPaint : public colourtest::PanoramaKernelTest
{
};

// Blocks of five brightness levels with a little noise, every channel apart:
// regions stop at the block edges and, inside, where the tolerance says.
Picture blockPicture(int w, int h, uint32_t seed)
{
    Picture p = makePicture(w, h, 0, 0, 0);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int level = ((x / 3 + y / 2) % 5) * 12000;
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                p.at(x, y)[c] = (uint16_t)(level + 700 * c + (s >> 16) % 1500);
            }
        }
    }
    return p;
}

// A gentle ramp in both directions under noise: wide regions whose reach
// depends on the paths (the cap, the shrinking tolerance), so the visit order
// shows in the labels.
Picture rampPicture(int w, int h, uint32_t seed)
{
    Picture p = makePicture(w, h, 0, 0, 0);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                p.at(x, y)[c] = (uint16_t)(15000 + 400 * x + 250 * y + 500 * c + (s >> 16) % 2500);
            }
        }
    }
    return p;
}

// One luminance (R + 2 G + B) / 4 everywhere, red and blue traded by noise:
// every set of neighbours ties, so their order shows in the region means.
Picture evenLuminancePicture(int w, int h, uint32_t seed)
{
    Picture p = makePicture(w, h, 0, 30000, 0);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            const uint16_t t = (uint16_t)((s >> 16) % 8000);
            p.at(x, y)[0] = (uint16_t)(20000 + t);
            p.at(x, y)[2] = (uint16_t)(40000 - t);
        }
    }
    return p;
}

enum class Kind
{
    Blocks,
    Ramp,
    EvenLuminance,
};

Picture testPicture(Kind kind, int w, int h, uint32_t seed)
{
    switch (kind) {
    case Kind::Ramp:
        return rampPicture(w, h, seed);
    case Kind::EvenLuminance:
        return evenLuminancePicture(w, h, seed);
    default:
        return blockPicture(w, h, seed);
    }
}

// ---------------------------------------------------------------------------
// The growth as nested visits, written from the rules
// ---------------------------------------------------------------------------

struct Reference
{
    int w = 0, h = 0;
    bool panorama = false;
    std::vector<int32_t> labels;
    int32_t count = 0;

    size_t at(int x, int y) const { return (size_t)y * w + x; }

    // Every pixel offered as a seed in square rings from (w >> 1, h >> 1),
    // row order within a ring.
    template <typename Grow>
    void seed(Grow &&grow)
    {
        labels.assign((size_t)w * h, -1);
        const int cx = w >> 1, cy = h >> 1, rings = std::max(w, h) >> 1;
        for (int j = 0; j <= rings; ++j)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) == j && labels[at(x, y)] == -1)
                        grow(x, y, count++);
    }

    // The Reduced write of the region means.
    Picture means(const Picture &source) const
    {
        std::vector<float> sums((size_t)count * 3, 0.0f);
        std::vector<int> counts(count, 0);
        for (size_t i = 0; i < labels.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                sums[3 * labels[i] + c] += source.pixels[3 * i + c] * MP_INV65535;
            ++counts[labels[i]];
        }
        Picture out = source;
        for (size_t i = 0; i < labels.size(); ++i)
            for (int c = 0; c < 3; ++c)
                out.pixels[3 * i + c] = MP_writeChannel(sums[3 * labels[i] + c] * (1.0f / counts[labels[i]]));
        return out;
    }
};

Reference paintingReference(const Picture &p, int cap, float tolerance, bool panorama)
{
    Reference r{p.width, p.height, panorama};
    const uint16_t *seed = nullptr;
    int32_t label = 0;
    std::function<void(int, int, int, float)> visit = [&](int x, int y, int n, float tol) {
        if (n >= cap || r.labels[r.at(x, y)] != -1)
            return;
        const int e = (int)tol;
        const uint16_t *px = p.at(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs((int)seed[c] - (int)px[c]) > e)
                return;
        r.labels[r.at(x, y)] = label;
        ++n;
        tol *= 0.998f;
        if (y > 0)
            visit(x, y - 1, n, tol);
        if (x > 0)
            visit(x - 1, y, n, tol);
        else if (panorama)
            visit(r.w - 1, y, n, tol);
        if (x + 1 < r.w)
            visit(x + 1, y, n, tol);
        else if (panorama)
            visit(0, y, n, tol);
        if (y + 1 < r.h)
            visit(x, y + 1, n, tol);
    };
    r.seed([&](int x, int y, int32_t l) {
        seed = p.at(x, y);
        label = l;
        visit(x, y, 0, tolerance);
    });
    return r;
}

Reference oelbildReference(const Picture &p, int cap, int sharpness, bool panorama)
{
    Reference r{p.width, p.height, panorama};
    std::vector<int> lum((size_t)p.width * p.height);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = (p.pixels[3 * i] + 2 * p.pixels[3 * i + 1] + p.pixels[3 * i + 2]) >> 2;
    int32_t label = 0;
    std::function<void(int, int, int, int)> visit = [&](int x, int y, int a, int ref) {
        if (panorama)
            x = x == -1 ? r.w - 1 : (x == r.w ? 0 : x);
        if (x < 0 || x >= r.w || y < 0 || y >= r.h || a >= cap || r.labels[r.at(x, y)] != -1)
            return;
        const int c = lum[r.at(x, y)];
        if (std::abs(ref - c) > sharpness - a)
            return;
        r.labels[r.at(x, y)] = label;
        struct N
        {
            int x, y, l;
        };
        std::vector<N> next;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx;
                const int ny = y + dy;
                if ((dx == 0 && dy == 0) || ny < 0 || ny >= r.h)
                    continue;
                if (panorama)
                    nx = nx == -1 ? r.w - 1 : (nx == r.w ? 0 : nx);
                if (nx < 0 || nx >= r.w || r.labels[r.at(nx, ny)] != -1)
                    continue;
                next.push_back({nx, ny, lum[r.at(nx, ny)]});
            }
        }
        std::stable_sort(next.begin(), next.end(), [](const N &a, const N &b) { return a.l < b.l; });
        for (const N &n : next)
            visit(n.x, n.y, a + 1, c);
    };
    r.seed([&](int x, int y, int32_t l) {
        label = l;
        visit(x, y, 0, lum[r.at(x, y)]);
    });
    return r;
}

std::unique_ptr<MP_Params> paintingRecord(float brush, float sharpness)
{
    auto p = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    p->p[0][0] = brush;
    p->p[1][0] = sharpness;
    colourtest::setLayer(*p, 2, 0.0f, 100.0f);
    return p;
}

std::unique_ptr<MP_Params> oelbildRecord(float brush, float sharpness)
{
    auto p = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    p->unit_kernel_multiplier = 0.5f;
    p->cpu_loopstep_mulitplier = 14.0f;
    p->p[0][0] = 0.2f;
    p->p[1][0] = brush;
    p->p[2][0] = sharpness;
    p->p[3][0] = 0.2f;
    p->p[3][1] = 0.7f;
    colourtest::setLayer(*p, 4, 0.0f, 100.0f);
    OpenCLManager::getInstance()->setKernelSuperquadricTable(5, p.get());
    return p;
}

// Through the dispatcher, in place.
Picture runKernel(const char *name, const Picture &source, const MP_Params &params, int category = -1)
{
    Picture out = source;
    auto record = colourtest::copyRecord(params);
    EXPECT_EQ(MP_UI_executeKernel(name, out.width, out.height, out.data(), out.data(), 6, 6, record.get(),
                                  category, 0.2f, 0.5f),
              0);
    return out;
}

// The labels the last region painting left in the scratch buffer.
std::vector<int32_t> lastLabels(int w, int h)
{
    const int32_t *labels = static_cast<const int32_t *>(MP_buffer);
    return std::vector<int32_t>(labels, labels + (size_t)w * h);
}

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

TEST_F(RegionPaint, DepthCapFollowsBrushAndPreviewScale)
{
    const struct
    {
        float brush, scale;
        int cap;
    } cases[] = {{0.0f, 1.0f, 1},  {0.5f, 0.0f, 1},   {1.0f, 1.0f, 1001}, {0.5f, 1.0f, 436},
                 {0.1f, 1.0f, 64}, {1.0f, 0.5f, 251}, {100.0f, 1.0f, 1001}, {1.0f, 3.0f, 1001}};
    for (const auto &c : cases)
        EXPECT_EQ(MP_paintingDepthCap(c.brush, c.scale), c.cap) << c.brush << " at " << c.scale;
}

// The labels and the picture of the explicit-stack growth equal those of the
// nested visits, panorama off and on.
TEST_F(RegionPaint, PaintingGrowsRegionsInTheVisitOrder)
{
    const struct
    {
        int w, h;
        float brush, sharpness;
        Kind kind;
    } cases[] = {{23, 17, 0.1f, 0.1f, Kind::Blocks},  {23, 17, 0.3f, 0.2f, Kind::Blocks},
                 {30, 9, 0.2f, 0.05f, Kind::Blocks},  {1, 21, 0.2f, 0.3f, Kind::Blocks},
                 {19, 1, 0.2f, 0.3f, Kind::Blocks},   {16, 12, 0.2f, 0.0f, Kind::Blocks},
                 {23, 17, 0.02f, 0.3f, Kind::Ramp},   {23, 17, 0.1f, 0.04f, Kind::Ramp},
                 {40, 30, 0.05f, 0.1f, Kind::Ramp}};
    for (const auto &c : cases) {
        const uint32_t seed = (uint32_t)(c.w * 31 + c.h);
        const Picture source = testPicture(c.kind, c.w, c.h, seed);
        for (bool panorama : {false, true}) {
            MP_UI_SetPanoramaMode(panorama ? 1 : 0);
            const Picture out = runKernel(kPainting, source, *paintingRecord(c.brush, c.sharpness));
            const std::vector<int32_t> labels = lastLabels(c.w, c.h);
            const Reference ref = paintingReference(
                source, MP_paintingDepthCap(c.brush, 1.0f), (0.6f * c.sharpness) * 65535.0f, panorama);
            EXPECT_EQ(labels, ref.labels) << c.w << " x " << c.h << " brush " << c.brush << " panorama "
                                          << panorama;
            EXPECT_EQ(comparePictures(out, ref.means(source)), "") << c.w << " x " << c.h;
            EXPECT_GT(ref.count, 1);
            if (c.sharpness > 0.0f)
                EXPECT_LT(ref.count, c.w * c.h * 3 / 4) << "regions too small to tell orders apart";
        }
    }
}

// The centre pixel starts region 0; across the panorama seam one region runs
// over the left and right edges, which stay apart without panorama.
TEST_F(RegionPaint, PaintingStartsAtTheCentreAndJoinsThePanoramaSeam)
{
    Picture source = makePicture(11, 5, 40000, 20000, 10000);
    for (int y = 0; y < 5; ++y)
        for (int x = 2; x < 9; ++x)
            std::fill(source.at(x, y), source.at(x, y) + 3, (uint16_t)5000);
    for (bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        runKernel(kPainting, source, *paintingRecord(0.5f, 0.5f));
        const std::vector<int32_t> labels = lastLabels(11, 5);
        EXPECT_EQ(labels[2 * 11 + 5], 0);
        EXPECT_EQ(labels[0] == labels[10], panorama);
        EXPECT_NE(labels[2 * 11 + 1], labels[2 * 11 + 5]);
    }
}

// A single pixel per region: the picture comes back up to the conversion.
TEST_F(RegionPaint, BrushZeroReturnsThePicture)
{
    const Picture source = blockPicture(13, 7, 3);
    const Picture expected = colourtest::roundTripPicture(source);
    EXPECT_EQ(comparePictures(runKernel(kPainting, source, *paintingRecord(0.0f, 0.5f)), expected), "");
    auto scaled = paintingRecord(0.8f, 0.5f);
    scaled->previewscalingfactor = 0.0f;
    EXPECT_EQ(comparePictures(runKernel(kPainting, source, *scaled), expected), "");
    EXPECT_EQ(comparePictures(runKernel(kPainting, colourtest::onePixel(1234, 40000, 65535),
                                        *paintingRecord(0.5f, 0.5f)),
                              colourtest::onePixel(colourtest::roundTrip(1234), colourtest::roundTrip(40000), 65535)),
              "");
}

// A uniform picture larger than one path reaches is cut into several
// regions, all of its colour.
TEST_F(RegionPaint, UniformPictureStaysUniform)
{
    const Picture source = makePicture(40, 30, 30000, 20000, 10000);
    const Picture out = runKernel(kPainting, source, *paintingRecord(0.05f, 0.5f));
    const std::vector<int32_t> labels = lastLabels(40, 30);
    EXPECT_GT(*std::max_element(labels.begin(), labels.end()), 0);
    EXPECT_EQ(comparePictures(out, source, 1), "");
}

// "Pinsel" far above 1 would lift the cap past 1001 and, grown by nested
// calls, overflow the thread's stack.
TEST_F(RegionPaint, BrushAboveOneActsAsOne)
{
    const Picture source = makePicture(600, 600, 30000, 20000, 10000);
    const Picture one = runKernel(kPainting, source, *paintingRecord(1.0f, 0.5f));
    const std::vector<int32_t> labelsAtOne = lastLabels(600, 600);
    EXPECT_EQ(comparePictures(runKernel(kPainting, source, *paintingRecord(100.0f, 0.5f)), one), "");
    EXPECT_EQ(lastLabels(600, 600), labelsAtOne);
}

// The region sums hold 12 bytes per pixel: sized in 64 bits they stay right
// for pictures of hundreds of megapixels.
TEST_F(RegionPaint, RegionSumsAreSizedIn64Bits)
{
    EXPECT_EQ(MP_pictureBytes(30000, 20000, 12), 7200000000LL);
    EXPECT_EQ(MP_pictureBytes(30000, 20000, 8), 4800000000LL);
}

// Progress during the labelling: after ring 0 (and every 511th), from the
// start of the range.
TEST_F(RegionPaint, PaintingReportsProgressAfterTheFirstRing)
{
    enginetest::ProgressRecorder progress;
    runKernel(kPainting, blockPicture(9, 9, 1), *paintingRecord(0.3f, 0.3f), 0);
    ASSERT_EQ(progress.reports().size(), 1u);
    EXPECT_FLOAT_EQ(progress.reports()[0], 0.2f);
}

TEST_F(RegionPaint, ReliefRecordCarriesLightLayerAndMask)
{
    auto caller = oelbildRecord(0.5f, 0.3f);
    caller->p[0][0] = 0.37f;
    caller->p[3][0] = 0.2f;
    caller->p[3][1] = 0.9f;
    colourtest::setLayer(*caller, 4, 3.7f, 40.0f);
    colourtest::addMask(*caller, 5, 0.3f, 0.6f, 0.2f);
    MP_Params relief{};
    MP_makeOelbildReliefRecord(*caller, &relief);
    EXPECT_FLOAT_EQ(relief.p[0][0], 0.37f);
    EXPECT_FLOAT_EQ(relief.p[1][0], 0.5f);
    EXPECT_FLOAT_EQ(relief.p[2][0], 0.3f * 0.2f + 0.35f);
    EXPECT_FLOAT_EQ(relief.p[2][1], 0.3f * 0.9f + 0.35f);
    EXPECT_FLOAT_EQ(relief.p[3][0], 3.0f);
    EXPECT_FLOAT_EQ(relief.p[3][1], 40.0f);
    EXPECT_EQ(std::memcmp(relief.p[4], caller->p[5], sizeof relief.p[4]), 0);
    EXPECT_EQ(std::memcmp(relief.lx, caller->lx, sizeof relief.lx), 0);
    EXPECT_EQ(relief.unit_kernel_multiplier, caller->unit_kernel_multiplier);
}

// "Barock Gemälde": the painted picture of the nested visits, then the
// relief (when the engine has it) on that picture with the relief record.
TEST_F(RegionPaint, OelbildPaintsInTheVisitOrderThenAddsTheRelief)
{
    const MP_KernelInfo *wax = MP_findKernelInfo("MP_calcPixelWaxPaint");
    ASSERT_NE(wax, nullptr);
    const struct
    {
        int w, h;
        float brush, sharpness;
        Kind kind;
    } cases[] = {{23, 17, 0.2f, 0.3f, Kind::Blocks},  {30, 9, 0.3f, 0.1f, Kind::Blocks},
                 {17, 1, 0.2f, 0.3f, Kind::Blocks},   {12, 10, 0.5f, 0.0f, Kind::Blocks},
                 {23, 17, 0.03f, 0.05f, Kind::Ramp},  {40, 30, 0.1f, 0.03f, Kind::Ramp},
                 {30, 9, 0.02f, 0.3f, Kind::Ramp},    {21, 13, 0.02f, 0.3f, Kind::EvenLuminance}};
    for (const auto &c : cases) {
        const uint32_t seed = (uint32_t)(c.w + 7 * c.h);
        const Picture source = testPicture(c.kind, c.w, c.h, seed);
        for (bool panorama : {false, true}) {
            MP_UI_SetPanoramaMode(panorama ? 1 : 0);
            auto record = oelbildRecord(c.brush, c.sharpness);
            const Picture out = runKernel(kOelbild, source, *record);
            const int sharpness = (int)(((0.04f * c.sharpness) * 3.0f) * 65535.0f);
            const Reference ref
                = oelbildReference(source, MP_paintingDepthCap(c.brush, 1.0f), sharpness, panorama);
            if (c.sharpness == 0.0f)
                EXPECT_EQ(ref.count, c.w * c.h);
            else
                EXPECT_LT(ref.count, c.w * c.h * 3 / 4);
            Picture expected = ref.means(source);
            if (wax->entry) {
                MP_Params relief{};
                MP_makeOelbildReliefRecord(*record, &relief);
                ASSERT_EQ(wax->entry(c.w, c.h, expected.data(), expected.data(), 6, 6, &relief), 0);
            }
            EXPECT_EQ(comparePictures(out, expected), "") << c.w << " x " << c.h << " panorama " << panorama;
        }
    }
}

} // namespace

} // namespace test_regionpaint

// Box blur of 16-bit planes and the rotation of RGB16 pictures.

#include "engine/MP_calc.h"
#include "engine/imaging/blur.h"
#include "engine/MP_params.h"
#include "engine/imaging/samplers.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernelthreads.h"

#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

namespace {

MP_Params blurRecord(float radius, float passes)
{
    MP_Params record{};
    record.p[0][0] = radius;
    record.p[1][0] = passes;
    return record;
}

template <typename T>
std::vector<T> plane(int w, int h, T value)
{
    return std::vector<T>(static_cast<size_t>(w) * h, value);
}

// ((sum >> 8) x (65536 div 2n)) >> 8 of a constant v over a window of 2n.
int constantStep(int v, int n)
{
    return ((2 * n * v >> 8) * (65536 / (2 * n))) >> 8;
}

// One pass of the box blur as written down: the window x - n + 1 .. x + n of
// every row, then of every column, ends read through border.
template <typename Border>
std::vector<int16_t> blurByDefinition(const std::vector<int16_t> &in, int w, int h, int n, Border border)
{
    const int64_t scale = 65536 / (2 * n);
    const auto mean = [&](int64_t sum) { return static_cast<int16_t>(((sum >> 8) * scale) >> 8); };
    std::vector<int16_t> across(in.size());
    std::vector<int16_t> out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t sum = 0;
            for (int i = x - n + 1; i <= x + n; ++i)
                sum += in[static_cast<size_t>(y) * w + border(i, w)];
            across[static_cast<size_t>(y) * w + x] = mean(sum);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t sum = 0;
            for (int i = y - n + 1; i <= y + n; ++i)
                sum += across[static_cast<size_t>(border(i, h)) * w + x];
            out[static_cast<size_t>(y) * w + x] = mean(sum);
        }
    return out;
}

int blurTestClamp(int i, int size)
{
    return std::clamp(i, 0, size - 1);
}

int blurTestWrap(int i, int size)
{
    return ((i % size) + size) % size;
}

class BlurBuilds : public enginetest::ThreadsRestoredTest
{
protected:
    void TearDown() override
    {
        MP_SetWidestVectorSet(MP_VectorSet::Avx512);
        ThreadsRestoredTest::TearDown();
    }
};

class Rotation : public enginetest::ThreadsRestoredTest
{
protected:
    static Picture rotated(const Picture &source, int seamless, float angle, float twist,
                           float zoom)
    {
        Picture out = makePicture(source.width, source.height, 1, 2, 3);
        Picture in = source;
        EXPECT_EQ(MP_UI_RotateBuffer(in.width, in.height, in.data(), out.data(), seamless, angle,
                                     twist, zoom, 0.5f, 0.5f),
                  0);
        return out;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Blur
// ---------------------------------------------------------------------------

TEST(BoxBlur, ConstantPlaneLosesALittleInEveryPass)
{
    EXPECT_EQ(constantStep(1000, 5), 998);
    EXPECT_EQ(constantStep(998, 5), 972);
    struct Case
    {
        float radius;
        float passes;
        bool inPlace;
        int expected;
    };
    const Case cases[] = {
        {5, 1, false, 972},
        {10, 2, true, constantStep(constantStep(972, 5), 5)}, // passes compound in place
        {10, 2, false, 972},                                  // and repeat otherwise
        {5.9f, 1, false, 972},                                // the half size is truncated
    };
    for (const Case &c : cases) {
        const MP_Params record = blurRecord(c.radius, c.passes);
        std::vector<int16_t> src = plane<int16_t>(23, 17, 1000);
        std::vector<int16_t> dst = plane<int16_t>(23, 17, 0);
        int16_t *out = c.inPlace ? src.data() : dst.data();
        ASSERT_EQ(MP_BlurSignedShortBuffer(23, 17, src.data(), out, 2, 2,
                                           const_cast<MP_Params *>(&record)),
                  0);
        for (int i = 0; i < 23 * 17; ++i)
            ASSERT_EQ(out[i], c.expected) << c.radius << "/" << c.passes << " at " << i;
    }
}

// The unsigned variant reads values above 32767 as they are; the signed one
// shifts negative sums arithmetically.
TEST(BoxBlur, SignedAndUnsignedReadings)
{
    MP_Params record = blurRecord(5, 1);
    std::vector<uint16_t> bright = plane<uint16_t>(13, 9, 60000);
    ASSERT_EQ(MP_BlurUnsignedShortBuffer(13, 9, bright.data(), bright.data(), 2, 2, &record), 0);
    EXPECT_EQ(bright[40], constantStep(constantStep(60000, 5), 5));

    std::vector<int16_t> dark = plane<int16_t>(13, 9, -1000);
    ASSERT_EQ(MP_BlurSignedShortBuffer(13, 9, dark.data(), dark.data(), 2, 2, &record), 0);
    const int across = ((-10000 >> 8) * 6553) >> 8;
    EXPECT_EQ(across, -1024);
    EXPECT_EQ(dark[40], (((10 * across) >> 8) * 6553) >> 8);
}

// Output x averages the 2n samples x - n + 1 .. x + n.
TEST(BoxBlur, WindowReachesOneFurtherToTheRight)
{
    MP_Params record = blurRecord(2, 1);
    std::vector<int16_t> row = plane<int16_t>(20, 1, 0);
    row[10] = 25600;
    ASSERT_EQ(MP_BlurSignedShortBuffer(20, 1, row.data(), row.data(), 2, 2, &record), 0);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(row[x], x >= 8 && x <= 11 ? 6400 : 0) << x;
}

TEST(BoxBlur, HalfSizeIsLimitedByTheWidth)
{
    MP_Params wide = blurRecord(10, 1);
    MP_Params fitting = blurRecord(2, 1);
    const Picture noise = makeNoisePicture(3, 11, 2);
    std::vector<uint16_t> a(noise.pixels.begin(), noise.pixels.begin() + 33);
    std::vector<uint16_t> b = a;
    ASSERT_EQ(MP_BlurUnsignedShortBuffer(3, 11, a.data(), a.data(), 2, 2, &wide), 0);
    ASSERT_EQ(MP_BlurUnsignedShortBuffer(3, 11, b.data(), b.data(), 2, 2, &fitting), 0);
    EXPECT_EQ(a, b);
}

// A plane one pixel wide leaves no window; it used to divide by zero.
TEST(BoxBlur, OnePixelWidePlaneIsLeftUnchanged)
{
    MP_Params record = blurRecord(10, 2);
    for (int h : {1, 9}) {
        std::vector<int16_t> p = plane<int16_t>(1, h, 0);
        for (int y = 0; y < h; ++y)
            p[y] = static_cast<int16_t>(y * 100 - 300);
        const std::vector<int16_t> before = p;
        EXPECT_EQ(MP_BlurSignedShortBuffer(1, h, p.data(), p.data(), 2, 2, &record), 0);
        EXPECT_EQ(MP_BlurSignedShortBufferNoClip(1, h, p.data(), p.data(), 2, 2, &record), 0);
        std::vector<uint16_t> u(static_cast<size_t>(h), 7);
        EXPECT_EQ(MP_BlurUnsignedShortBuffer(1, h, u.data(), u.data(), 2, 2, &record), 0);
        EXPECT_EQ(p, before);
        EXPECT_EQ(u, std::vector<uint16_t>(static_cast<size_t>(h), 7));
    }
}

TEST(BoxBlur, NothingIsWrittenWithoutAWindowOrAPass)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float records[][2] = {{1, 2}, {5, 0}, {0, 1}, {-4, 1}, {5, 0.5f}, {nan, 1}, {5, nan}};
    std::vector<int16_t> src = plane<int16_t>(9, 9, 1000);
    for (const auto &r : records) {
        MP_Params record = blurRecord(r[0], r[1]);
        std::vector<int16_t> dst = plane<int16_t>(9, 9, -5);
        EXPECT_EQ(MP_BlurSignedShortBuffer(9, 9, src.data(), dst.data(), 2, 2, &record), 0);
        EXPECT_EQ(MP_BlurSignedShortBufferNoClip(9, 9, src.data(), dst.data(), 2, 2, &record), 0);
        EXPECT_EQ(dst, plane<int16_t>(9, 9, -5)) << r[0] << "/" << r[1];
    }
    MP_Params record = blurRecord(4, 1);
    EXPECT_EQ(MP_BlurSignedShortBuffer(9, 9, src.data(), src.data(), 2, 2, nullptr), -2);
    EXPECT_EQ(MP_BlurUnsignedShortBuffer(9, 9, nullptr, nullptr, 2, 2, &record), -2);
    EXPECT_EQ(MP_BlurSignedShortBuffer(0, 9, src.data(), src.data(), 2, 2, &record), 0);
    // A working plane of 2^41 bytes cannot be had: -1 before anything is read.
    EXPECT_EQ(MP_BlurSignedShortBuffer(1 << 20, 1 << 20, src.data(), src.data(), 2, 2, &record), -1);
    EXPECT_EQ(src, plane<int16_t>(9, 9, 1000));
}

// Left half 0, right half 1000: wrapping carries the right edge into the left
// edge (and back); clamping keeps the left edge dark.
TEST(BoxBlur, NoClipWrapsAroundTheEdges)
{
    const int w = 20;
    const int h = 4;
    std::vector<int16_t> halves = plane<int16_t>(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            halves[y * w + x] = 1000;
    MP_Params record = blurRecord(3, 1);
    std::vector<int16_t> clamped = halves;
    std::vector<int16_t> wrapped = halves;
    ASSERT_EQ(MP_BlurSignedShortBuffer(w, h, clamped.data(), clamped.data(), 2, 2, &record), 0);
    ASSERT_EQ(MP_BlurSignedShortBufferNoClip(w, h, wrapped.data(), wrapped.data(), 2, 2, &record), 0);
    EXPECT_EQ(clamped[0], 0);
    EXPECT_GT(wrapped[0], 250);
    EXPECT_LT(wrapped[w - 1], clamped[w - 1]);
    // Far from the edges both read the same samples.
    EXPECT_EQ(wrapped[w / 2], clamped[w / 2]);
    // Rows are alike, so the vertical wrap changes nothing here.
    for (int y = 1; y < h; ++y)
        EXPECT_EQ(wrapped[y * w], wrapped[0]);
}

// The half size is limited by the width only: down a plane of 3 rows a window
// of 16 reads the edge rows again (clamped) or the plane over and over
// (wrapped). Rows 0, 0, 2560; the horizontal pass keeps constant rows.
TEST(BoxBlur, VerticalWindowLongerThanThePlane)
{
    struct Case
    {
        bool wrap;
        int16_t rows[3];
    };
    // Clamped, row 0: rows -7..8 hold row 2 seven times: ((17920 >> 8) x 4096) >> 8.
    // Wrapped, row 0: rows -7..8 meet row 2 six times, rows 1 and 2 five times.
    const Case cases[] = {{false, {1120, 1280, 1440}}, {true, {960, 800, 800}}};
    MP_Params record = blurRecord(8, 1);
    for (const Case &c : cases) {
        std::vector<int16_t> p = plane<int16_t>(20, 3, 0);
        std::fill(p.begin() + 40, p.end(), 2560);
        auto blur = c.wrap ? MP_BlurSignedShortBufferNoClip : MP_BlurSignedShortBuffer;
        ASSERT_EQ(blur(20, 3, p.data(), p.data(), 2, 2, &record), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(p[y * 20 + x], c.rows[y]) << (c.wrap ? "wrapped" : "clamped") << " " << x << "," << y;
    }
}

// Top half 0, bottom half 1000 in a plane narrower than the window's reach
// across: only the wrapped blur carries the bottom edge into the top row.
TEST(BoxBlur, NoClipWrapsTopAndBottom)
{
    const int w = 4;
    const int h = 20;
    std::vector<int16_t> halves = plane<int16_t>(w, h, 0);
    std::fill(halves.begin() + w * h / 2, halves.end(), 1000);
    MP_Params record = blurRecord(3, 1);
    std::vector<int16_t> clamped = halves;
    std::vector<int16_t> wrapped = halves;
    ASSERT_EQ(MP_BlurSignedShortBuffer(w, h, clamped.data(), clamped.data(), 2, 2, &record), 0);
    ASSERT_EQ(MP_BlurSignedShortBufferNoClip(w, h, wrapped.data(), wrapped.data(), 2, 2, &record), 0);
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(clamped[x], 0) << x;
        EXPECT_GT(wrapped[x], 250) << x;
        EXPECT_LT(wrapped[(h - 1) * w + x], clamped[(h - 1) * w + x]) << x;
    }
}

// The columns go sixteen at a time with 32-bit sums in every instruction set,
// the rest and the rows one by one: a plane of values near both ends of the
// range, a width that leaves a rest of columns, in bands and in one thread,
// clamped and wrapped, gives the values of the blur as written down.
TEST_F(BlurBuilds, EveryBuildGivesTheValuesOfTheDefinition)
{
    const int w = 53;
    const int h = 19;
    std::vector<int16_t> source(static_cast<size_t>(w) * h);
    uint32_t state = 7;
    for (int16_t &v : source) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<int16_t>(state >> 16);
    }
    const MP_VectorSet sets[] = {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512};
    for (const int n : {1, 3, 20}) {
        MP_Params record = blurRecord(static_cast<float>(n), 1);
        const std::vector<int16_t> clamped = blurByDefinition(source, w, h, n, blurTestClamp);
        const std::vector<int16_t> wrapped = blurByDefinition(source, w, h, n, blurTestWrap);
        for (const MP_VectorSet set : sets) {
            MP_SetWidestVectorSet(set);
            for (const int threads : {1, 3}) {
                MP_UI_SetIdealThreadCount(threads);
                std::vector<int16_t> c = source;
                std::vector<int16_t> wr = source;
                ASSERT_EQ(MP_MT_BlurSignedShortBuffer(w, h, c.data(), &record), 0);
                ASSERT_EQ(MP_MT_BlurSignedShortBufferNoClip(w, h, wr.data(), &record), 0);
                EXPECT_EQ(c, clamped) << "n " << n << " set " << static_cast<int>(set) << " threads " << threads;
                EXPECT_EQ(wr, wrapped) << "n " << n << " set " << static_cast<int>(set) << " threads " << threads;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

// Angle 0.5, twist 0.5, zoom 0: the picture stays, up to the 1 / 0.9995
// magnification and the bilinear sampling.
TEST_F(Rotation, NeutralArgumentsKeepThePicture)
{
    const Picture gradient = makeGradientPicture(37, 23);
    EXPECT_EQ(comparePictures(rotated(gradient, 0, 0.5f, 0.5f, 0.0f), gradient, 64), "");
    EXPECT_EQ(comparePictures(rotated(gradient, 1, 0.5f, 0.5f, 0.0f), gradient, 64), "");
}

// Angle 0.75: destination offset (dx, dy) takes the source at (-dy, dx).
TEST_F(Rotation, QuarterTurn)
{
    const Picture source = makeGradientPicture(31, 31);
    const Picture out = rotated(source, 0, 0.75f, 0.5f, 0.0f);
    int checked = 0;
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            const float dx = static_cast<float>(x) - 15.5f;
            const float dy = static_cast<float>(y) - 15.5f;
            const float sx = 15.5f - 0.9995f * dy;
            const float sy = 15.5f + 0.9995f * dx;
            if (sx < 0.05f || sy < 0.05f || sx > 30.95f || sy > 30.95f)
                continue;
            int r, g, b;
            MP_tex2D16intBilinearToInt(31, 31, source.data(), &r, &g, &b, sx, sy);
            ASSERT_NEAR(out.at(x, y)[0], r, 64) << x << "," << y;
            ASSERT_NEAR(out.at(x, y)[1], g, 64) << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 800);
    // The sine table stays behind for the kernels that know it.
    EXPECT_NEAR(MP_temp_table[16384], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(MP_temp_table[0], 0.0f);
}

// Zoomed out, the corners map outside the source: black when clipped, filled
// from the opposite side when seamless.
TEST_F(Rotation, OutsideIsBlackOrWrapped)
{
    const Picture grey = makePicture(40, 24, 30000, 20000, 10000);
    const Picture clipped = rotated(grey, 0, 0.5f, 0.5f, -0.5f);
    const Picture wrapped = rotated(grey, 1, 0.5f, 0.5f, -0.5f);
    EXPECT_EQ(clipped.at(0, 0)[0], 0);
    EXPECT_EQ(clipped.at(39, 23)[2], 0);
    EXPECT_NEAR(clipped.at(20, 12)[0], 30000, 1);
    EXPECT_EQ(comparePictures(wrapped, grey, 1), "");
}

// The extra twist angle grows with the distance from the centre.
TEST_F(Rotation, TwistTurnsTheOutsideMore)
{
    const Picture source = makeGradientPicture(61, 61);
    const Picture plain = rotated(source, 1, 0.5f, 0.5f, 0.0f);
    const Picture twisted = rotated(source, 1, 0.5f, 0.0f, 0.0f);
    auto difference = [&](int x, int y) {
        return std::abs(plain.at(x, y)[1] - twisted.at(x, y)[1]);
    };
    EXPECT_LE(difference(31, 30), 64);
    EXPECT_GT(difference(60, 30), 1000);
}

// Every pixel exactly as the turn is defined: the angle from a 65536-entry sine
// table at trunc((theta + A + B r) x 65536 / 2 pi) mod 65536, the source at
// centre - sin x r, centre + cos x r, sampled bilinearly and truncated.
TEST_F(Rotation, PixelsFollowTheSineTableTurn)
{
    std::vector<float> sine(65536);
    for (int j = 0; j < 65536; ++j)
        sine[j] = sinf(static_cast<float>(j) * 1.5259022e-05f * 2.0f * 3.1415927f);
    const int w = 37, h = 23;
    const Picture source = makeNoisePicture(w, h, 9);
    struct Case
    {
        int seamless;
        float angle, twist, zoom, centreX, centreY;
    };
    const Case cases[] = {{0, 0.61f, 0.3f, 0.4f, 0.3f, 0.6f}, {1, 0.1f, 0.7f, -0.3f, 0.5f, 0.5f},
                          {0, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f}};
    for (const Case &c : cases) {
        Picture in = source;
        Picture out = makePicture(w, h, 1, 2, 3);
        ASSERT_EQ(MP_UI_RotateBuffer(w, h, in.data(), out.data(), c.seamless, c.angle, c.twist,
                                     c.zoom, c.centreX, c.centreY),
                  0);
        const float a = (c.angle - 0.75f) * 2.0f * 3.1415927f;
        const float b = (1.0f - c.twist - 0.5f) * 0.01f;
        const float z = (1.0f / (1.0f + c.zoom)) * 0.9995f;
        const float cx = static_cast<float>(w) * c.centreX;
        const float cy = static_cast<float>(h) * c.centreY;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = static_cast<float>(x) - cx;
                const float dy = static_cast<float>(y) - cy;
                const float r = std::sqrt(dx * dx + dy * dy) * z;
                const int k = static_cast<int>((std::atan2(dy, dx) + a + b * r) * 10430.378f) & 0xFFFF;
                const float sx = cx - sine[k] * r;
                const float sy = cy + sine[(k + 16384) & 0xFFFF] * r;
                MP_float3 v{0.0f, 0.0f, 0.0f};
                if (c.seamless)
                    v = MP_tex2D16intBilinearSeemless(w, h, source.data(), sx, sy);
                else if (sx >= 0.0f && sx < static_cast<float>(w) && sy >= 0.0f && sy < static_cast<float>(h))
                    v = MP_tex2D16intBilinear(w, h, source.data(), sx, sy);
                const float expected[3] = {v.x, v.y, v.z};
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(out.at(x, y)[ch], static_cast<uint16_t>(static_cast<int>(65535.0f * expected[ch])))
                        << c.angle << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Rotation, InPlaceAndThreadCountsGiveIdenticalBytes)
{
    const Picture noise = makeNoisePicture(37, 150, 17);
    MP_UI_SetIdealThreadCount(1);
    const Picture reference = rotated(noise, 0, 0.61f, 0.4f, 0.3f);
    const Picture referenceSeamless = rotated(noise, 1, 0.61f, 0.4f, 0.3f);
    for (int threads : {1, 2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(comparePictures(rotated(noise, 0, 0.61f, 0.4f, 0.3f), reference), "") << threads;
        EXPECT_EQ(comparePictures(rotated(noise, 1, 0.61f, 0.4f, 0.3f), referenceSeamless), "")
            << threads;
        Picture inPlace = noise;
        ASSERT_EQ(MP_UI_RotateBuffer(37, 150, inPlace.data(), inPlace.data(), 0, 0.61f, 0.4f, 0.3f,
                                     0.5f, 0.5f),
                  0);
        EXPECT_EQ(comparePictures(inPlace, reference), "") << threads;
    }
}

TEST_F(Rotation, HostileArgumentsAndMissingBuffers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[][5] = {{nan, 0.5f, 0, 0.5f, 0.5f}, {0.5f, nan, 0, 0.5f, 0.5f},
                              {0.5f, 0.5f, -1, 0.5f, 0.5f}, {0.5f, 0.5f, nan, nan, 0.5f},
                              {1e30f, -1e30f, 1e30f, inf, -inf}};
    Picture p = makeNoisePicture(5, 4, 1);
    for (const auto &c : cases)
        for (int seamless : {0, 1})
            EXPECT_EQ(MP_UI_RotateBuffer(5, 4, p.data(), p.data(), seamless, c[0], c[1], c[2], c[3],
                                         c[4]),
                      0);
    Picture one = makePicture(1, 1, 100, 200, 300);
    EXPECT_EQ(MP_UI_RotateBuffer(1, 1, one.data(), one.data(), 0, 0.3f, 0.5f, 0, 0.5f, 0.5f), 0);
    EXPECT_EQ(MP_UI_RotateBuffer(5, 4, nullptr, p.data(), 0, 0.5f, 0.5f, 0, 0.5f, 0.5f), -2);
    EXPECT_EQ(MP_UI_RotateBuffer(0, 4, p.data(), p.data(), 0, 0.5f, 0.5f, 0, 0.5f, 0.5f), 0);
    // Without its temporary picture the rotation writes nothing.
    const Picture before = one;
    EXPECT_EQ(MP_UI_RotateBuffer(1 << 20, 1 << 20, one.data(), one.data(), 0, 0.3f, 0.5f, 0, 0.5f,
                                 0.5f),
              -1);
    EXPECT_EQ(comparePictures(one, before), "");
}

TEST_F(Rotation, CancelledRowsComeOutBlack)
{
    const Picture grey = makePicture(9, 7, 30000, 30000, 30000);
    MP_UI_SetIsCalculatingCancelRequest(1);
    const Picture out = rotated(grey, 1, 0.5f, 0.5f, 0.0f);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(comparePictures(out, makePicture(9, 7, 0, 0, 0)), "");
}

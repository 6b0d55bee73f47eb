// Wave distortion worked values: no amplitude and no zoom sample each pixel
// itself, "Zoom" 1 enlarges twofold about the centre, the glints brighten by
// 1.001 to 1.501 where the curve allows, large amplitudes push the border
// black, and the animation counter moves the waves.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_kernelframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace test_artworkwave {

namespace {

using colourtest::makeRecord;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::Picture;

constexpr const char *kWave = "MP_calcPixelWaveDistort";
const colourtest::KernelRows kWaveRows{kWave, {0, 1, 2, 3, 4}, {5}, {}, {}, 6};

class WaveDistort : public colourtest::ColourKernelTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetAnimCount(0.0f);
        colourtest::ColourKernelTest::TearDown();
    }
};

// The execution manager hands the engine's animation counter to the kernel.
// Frequencies 0.7, the amplitudes and zoom given, the glint curve flat at
// the given height.
std::unique_ptr<MP_Params> waveRecord(float amplitude, float zoom, float glint)
{
    auto p = makeRecord(kWaveRows);
    p->p[2][0] = amplitude;
    p->p[3][0] = amplitude;
    p->p[4][0] = zoom;
    colourtest::setFlatSpline(*p, 5, glint);
    return p;
}

// The sampler at a place that is a whole number up to rounding reads the
// pixel there, or mixes in at most 1/16384 of a neighbour on each axis (4
// steps each), before the write-back's step.
constexpr int kSamplerTolerance = 9;

TEST_F(WaveDistort, WithoutAmplitudeAndZoomEveryPixelSamplesItself)
{
    const Picture source = makeNoisePicture(37, 23, 17);
    const Picture out = colourtest::runPicture(kWave, source, *waveRecord(0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < out.pixels.size(); ++i)
        ASSERT_NEAR(out.pixels[i], source.pixels[i], kSamplerTolerance) << i;
    // With the curve at 1 only the glint gain 1.001 .. 1.501 acts.
    const Picture glints = colourtest::runPicture(kWave, source, *waveRecord(0.0f, 0.0f, 1.0f));
    double lowest = 2.0, highest = 0.0;
    for (size_t i = 0; i < glints.pixels.size(); ++i) {
        if (source.pixels[i] < 4000 || glints.pixels[i] == 65535)
            continue;
        const double gain = (double)glints.pixels[i] / source.pixels[i];
        lowest = std::min(lowest, gain);
        highest = std::max(highest, gain);
    }
    EXPECT_GE(lowest, 1.0);
    EXPECT_LE(highest, 1.502);
    EXPECT_GT(highest, lowest + 0.1) << "the glints vary over the picture";
}

// zf = 0.5: destination (x, y) samples (x / 2 + w / 4, y / 2 + h / 4).
TEST_F(WaveDistort, ZoomOneEnlargesTwofoldAboutTheCentre)
{
    const Picture source = makeNoisePicture(40, 24, 9);
    const Picture out = colourtest::runPicture(kWave, source, *waveRecord(0.0f, 1.0f, 0.0f));
    for (int y = 0; y < source.height; y += 2)
        for (int x = 0; x < source.width; x += 2)
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(out.at(x, y)[i], source.at(x / 2 + 10, y / 2 + 6)[i], kSamplerTolerance)
                    << x << ", " << y;
}

// Amplitude 1 displaces by up to a tenth of the picture: places outside it
// give black, and nothing is read outside the buffer.
TEST_F(WaveDistort, LargeAmplitudesBlackenTheBorder)
{
    const Picture source = testsupport::makePicture(41, 29, 30000, 40000, 50000);
    const Picture out = colourtest::runPicture(kWave, source, *waveRecord(1.0f, 0.0f, 0.0f));
    int black = 0, inside = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint16_t *px = out.at(x, y);
            if (px[0] == 0 && px[1] == 0 && px[2] == 0) {
                ++black;
                const int edge = std::min({x, y, out.width - 1 - x, out.height - 1 - y});
                EXPECT_LE(edge, 5) << x << ", " << y << " is no border pixel";
            } else {
                ++inside;
            }
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(inside, black);
}

// Every pixel against the wave formulas in double precision on a smooth
// picture (float phases may take the neighbouring table entry, a few steps):
// displaced place, zoom, black outside, and the glint gain over the
// luminance-shifted pattern, at time 0.37.
TEST_F(WaveDistort, FollowsTheWaveFormulasEverywhere)
{
    const int w = 41, h = 29;
    const Picture source = testsupport::makeGradientPicture(w, h);
    auto p = waveRecord(0.5f, 0.3f, 0.8f);
    p->p[0][0] = 0.7f;
    p->p[1][0] = 0.4f;
    MP_UI_SetAnimCount(0.37f);
    const Picture out = colourtest::runPicture(kWave, source, *p);
    const double pi = 3.14159265358979, t = 0.37f;
    const double wx = 3 * 0.7 * 2 * pi, wy = 3 * 0.4 * 2 * pi, ax = w * 0.05, ay = h * 0.05, zf = 1 / 1.3;
    const auto zx = [&](double u) { return ((u / w - 0.5) * zf + 0.5) * w; };
    const auto zy = [&](double u) { return ((u / h - 0.5) * zf + 0.5) * h; };
    // The periodic lookups: one period over 65535 entries, indices wrapping
    // at 65536 (so far-off phases drift by one entry per wrap).
    const auto phase = [&](double a, double omega, int size) {
        const long long i = (long long)(a * (omega / size / (2 * pi) * 65535.0));
        return 2 * pi * (double)(i & 0xFFFF) / 65535.0;
    };
    const auto tsin = [&](double a, double omega, int size) { return std::sin(phase(a, omega, size)); };
    const auto tcos = [&](double a, double omega, int size) { return std::cos(phase(a, omega, size)); };
    const auto sample = [&](double x, double y, int c) {
        const int ix = (int)x, iy = (int)y;
        const double fx = x - ix, fy = y - iy;
        const auto at = [&](int px, int py) { return (double)source.at(std::min(px, w - 1), std::min(py, h - 1))[c]; };
        return ((at(ix, iy) * (1 - fy) + at(ix, iy + 1) * fy) * (1 - fx)
                + (at(ix + 1, iy) * (1 - fy) + at(ix + 1, iy + 1) * fy) * fx) / 65535.0;
    };
    int inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double c1 = tcos((y - x) - 6.7 * t, wy, h);
            const double s1 = tsin((x + y) + 5.0 * t, wx, w);
            const double xs = zx(ax * s1 + x), ys = zy(ay * c1 + y);
            const double margin = 0.01;
            if (std::fabs(xs) < margin || std::fabs(ys) < margin || std::fabs(xs - w) < margin
                || std::fabs(ys - h) < margin)
                continue;
            double expected[3] = {0, 0, 0};
            if (xs >= 0 && xs < w && ys >= 0 && ys < h) {
                ++inside;
                double rgb[3];
                for (int c = 0; c < 3; ++c)
                    rgb[c] = sample(xs, ys, c);
                const double l = 0.3333 * rgb[0] + 0.3334 * rgb[1] + 0.3333 * rgb[2];
                const double pp = w * l * 0.1 + x, qq = h * l * -0.1 + y;
                const double s2 = tsin(pp + qq + 2.1 * t, 3 * wx, w);
                const double x2 = zx(ax * s2 * 1.5 + pp);
                const double c2 = tcos((qq - pp) - 2.5 * t, 3 * wy, h);
                const double y2 = zy(ay * c2 * 1.5 + qq);
                const double s3 = tsin(x2 + y2 - 1.3 * t, 1.7 * wx, w);
                const double c3 = tcos((y2 - x2) + 1.9 * t, 2.1 * wy, h);
                const double gv = 1 - 0.5 * std::fabs(s3 + c3);
                const double gain = gv * gv * gv * gv * 0.5 + 0.001 + 1;
                for (int c = 0; c < 3; ++c)
                    expected[c] = std::min(1.0, rgb[c] * 0.2 + rgb[c] * gain * 0.8);
            }
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out.at(x, y)[c], 65535.0 * expected[c], 16.0) << x << ", " << y << " channel " << c;
        }
    EXPECT_GT(inside, w * h / 2);
}

TEST_F(WaveDistort, TheAnimationCounterMovesTheWaves)
{
    const Picture source = makeNoisePicture(37, 23, 2);
    auto record = waveRecord(0.5f, 0.0f, 0.5f);
    const Picture t0 = colourtest::runPicture(kWave, source, *record);
    EXPECT_EQ(comparePictures(colourtest::runPicture(kWave, source, *record), t0), "");
    MP_UI_SetAnimCount(1.0f);
    EXPECT_NE(comparePictures(colourtest::runPicture(kWave, source, *record), t0), "");
}

} // namespace

} // namespace test_artworkwave

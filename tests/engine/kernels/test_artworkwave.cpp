// Wave distortion worked values: no amplitude and no zoom sample each pixel
// itself, "Zoom" 1 enlarges twofold about the centre, the glints brighten by
// 1.001 to 1.501 where the curve allows, large amplitudes push the border
// black, and the animation counter moves the waves.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_kernelframe.h"

#include <gtest/gtest.h>

#include <cmath>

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

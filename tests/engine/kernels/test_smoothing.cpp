// The neighbourhood-mean operators: the radius rule, worked values, pixels
// without samples, the slider clamp, thread counts, full against Reduced
// worker, in place against out of place, and a missing scratch buffer.

#include "tests/engine/kernels/test_colour_support.h"
#include "tests/engine/kernels/test_neighbourhood_support.h"

#include "engine/MP_kernelframe.h"
#include "engine/kernels/tonemapping.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace test_smoothing {

namespace {

using colourtest::KernelRows;
using colourtest::makeRecord;
using colourtest::roundTrip;
using colourtest::roundTripPicture;
using colourtest::runDirect;
using colourtest::runPicture;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

const KernelRows kImageSmooth{"MP_calcPixelImageSmooth", {0, 1}, {2}, {}, {}, 3};
const KernelRows kColorSmooth{"MP_calcPixelColorSmooth", {0, 1}, {}, {2}, {}, 3};
const KernelRows kChannelSmooth{"MP_calcPixelChannelSmooth", {0, 1, 2, 3}, {}, {}, {}, 4};
const KernelRows kFocus{"MP_calcPixelFocus", {0, 1}, {}, {}, {2}, 3};
const KernelRows kColorContrast{"MP_calcPixelColorContrast", {0, 1}, {2}, {}, {}, 3};
const KernelRows kLocalWhitebalance{"MP_calcPixelLocalWhitebalance", {0, 1}, {}, {}, {}, 2};
const KernelRows kTiltShift{"MP_calcPixelTiltShift", {0, 1, 2}, {}, {}, {3}, 4};

const KernelRows kImageBloom{"MP_calcPixelImageBloom", {0, 1, 2}, {3}, {}, {}, 4};
const KernelRows kNeonLight{"MP_calcPixelNeonLight", {0, 1, 2}, {}, {3}, {}, 4};
const KernelRows kSoftRGBContrast{"MP_calcPixelSoftRGBContrast", {0, 1}, {2}, {}, {}, 3};

// The operators whose mean comes from the neighbourhood walk.
const std::vector<KernelRows> &smoothingKernels()
{
    static const std::vector<KernelRows> kernels = {kImageSmooth,   kColorSmooth,       kChannelSmooth, kFocus,
                                                    kColorContrast, kLocalWhitebalance, kTiltShift};
    return kernels;
}

// Those and the glow operators: the checks every one of them gets.
const std::vector<KernelRows> &allKernels()
{
    static const std::vector<KernelRows> kernels = {kImageSmooth,   kColorSmooth,       kChannelSmooth,
                                                    kFocus,         kColorContrast,     kLocalWhitebalance,
                                                    kImageBloom,    kNeonLight,         kSoftRGBContrast,
                                                    kTiltShift};
    return kernels;
}

class Smoothing : public colourtest::PanoramaKernelTest
{
};

std::unique_ptr<MP_Params> smoothRecord(const KernelRows &rows, float radius)
{
    auto p = makeRecord(rows);
    p->p[0][0] = radius;
    return p;
}

// The engine's defaults as the execution manager sets them for these kernels.
std::unique_ptr<MP_Params> engineDefaults(float radius)
{
    auto p = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    p->unit_kernel_multiplier = 0.5f;
    p->cpu_loopstep_mulitplier = 14.0f;
    p->p[0][0] = radius;
    return p;
}

TEST_F(Smoothing, RadiusSliderGivesRadiusStepAndCutRadius)
{
    const struct
    {
        float m_fSlider;
        int m_iRaw, m_iStep, m_iRadius;
    } cases[] = {{1.0f, 250, 18, 234}, {0.5f, 125, 9, 117}, {0.1f, 25, 2, 24}, {0.02f, 5, 1, 5},
                 {0.0f, 0, 1, 1},      {3.0f, 250, 18, 234}};
    for (const auto &c : cases) {
        const MP_KernelRadius r = MP_calcKernelRadius(MP_MAX_BL_KERNELSIZE, engineDefaults(c.m_fSlider).get());
        EXPECT_EQ(r.m_iRawRadius, c.m_iRaw) << c.m_fSlider;
        EXPECT_EQ(r.m_iLoopstep, c.m_iStep) << c.m_fSlider;
        EXPECT_EQ(r.m_iRadius, c.m_iRadius) << c.m_fSlider;
    }
}

// A preset's radius far above 1 must neither leave the weight table nor make
// the execution manager build the footprint for a larger radius.
TEST_F(Smoothing, RadiusAboveOneActsAsOne)
{
    for (const KernelRows &rows : {kImageSmooth, kTiltShift})
        EXPECT_EQ(MP_UI_getKernelSize(rows.m_pName, smoothRecord(rows, 3.0f).get()),
                  MP_UI_getKernelSize(rows.m_pName, smoothRecord(rows, 1.0f).get()))
            << rows.m_pName;
    const Picture source = makeNoisePicture(37, 23, 13);
    for (const KernelRows &rows : allKernels()) {
        const Picture one = runPicture(rows.m_pName, source, *smoothRecord(rows, 1.0f));
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *smoothRecord(rows, 3.0f)), one), "")
            << rows.m_pName;
    }
}

// A pixel whose neighbourhood has one luminance and colour takes the mean: a
// uniform picture stays as it was under every smoothing operator.
TEST_F(Smoothing, UniformPictureKeepsItsColour)
{
    const Picture source = makePicture(19, 11, 30000, 20000, 10000);
    for (const KernelRows &rows : {kImageSmooth, kChannelSmooth, kFocus}) {
        const Picture out = runPicture(rows.m_pName, source, *smoothRecord(rows, 0.05f));
        for (size_t i = 0; i < out.pixels.size(); ++i)
            ASSERT_NEAR(out.pixels[i], source.pixels[i], 1) << rows.m_pName << " at " << i;
    }
}

TEST_F(Smoothing, SmoothingLowersTheNoise)
{
    const Picture source = makeNoisePicture(31, 17, 3);
    auto spread = [](const Picture &p) {
        double s = 0.0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 1; x < p.width; ++x)
                s += std::abs((int)p.at(x, y)[0] - (int)p.at(x - 1, y)[0]);
        return s;
    };
    for (const KernelRows &rows : {kImageSmooth, kColorSmooth, kChannelSmooth, kFocus}) {
        auto p = smoothRecord(rows, 0.02f);
        if (rows.m_pName == kColorSmooth.m_pName)
            colourtest::setColour(*p, 2, 1.0f, 1.0f, 1.0f);
        if (rows.m_pName == kFocus.m_pName)
            p->p[1][0] = 0.0f; // t = 0.01: everything off the centre is blurred
        EXPECT_LT(spread(runPicture(rows.m_pName, source, *p)), 0.8 * spread(source)) << rows.m_pName;
    }
}

// "Color Contrast" at 100 %: a channel of 0.6 whose neighbours hold 0.4, all
// at luminance 0.5, becomes about 0.697.
TEST_F(Smoothing, ColorContrastWorkedValue)
{
    // Neighbours (0.4, 0.55, 0.55) and the centre (0.6, 0.45, 0.45): both of
    // luminance 0.5, so every sample weighs by its distance alone.
    Picture picture = makePicture(11, 11, 26214, 36044, 36044);
    uint16_t *centre = picture.at(5, 5);
    centre[0] = 39321;
    centre[1] = 29491;
    centre[2] = 29491;
    auto p = smoothRecord(kColorContrast, 0.02f);
    p->p[1][0] = 0.5f;
    const Picture out = runPicture(kColorContrast.m_pName, picture, *p);
    EXPECT_NEAR(out.at(5, 5)[0] * MP_INV65535, 0.697f, 0.0015f);
}

// Under a neighbourhood mean of (1, 0.5, 0.5), "Stärke" 1 multiplies red by
// about 0.6625 and green and blue by about 1.2531.
TEST_F(Smoothing, LocalWhitebalanceWorkedValue)
{
    const Picture picture = makePicture(9, 7, 65535, 32768, 32768);
    auto p = smoothRecord(kLocalWhitebalance, 0.02f);
    p->p[1][0] = 1.0f;
    const Picture out = runPicture(kLocalWhitebalance.m_pName, picture, *p);
    EXPECT_NEAR(out.at(4, 3)[0], 65535.0 * 0.6625, 8.0);
    EXPECT_NEAR(out.at(4, 3)[1], 32768.0 * 1.2531, 8.0);
    EXPECT_NEAR(out.at(4, 3)[2], 32768.0 * 1.2531, 8.0);
}

// "Radius" 0.5 gives t = 0.41688: the sharp share (t^2 / (rho^2 + t^2))^2 is
// 1 at the centre, 0.894 at rho = 0.1, 0.541 at 0.25 and 0.168 at 0.5.
TEST_F(Smoothing, FocusKeepsTheCentreAndBlursOutwards)
{
    // A 3 x 3 window ("Weichzeichnung" 0) of neighbours n around each probe
    // c, all of one luminance: mean = (c + (4 e^-0.5 + 4 e^-1) n) / W.
    const uint16_t n[3] = {26214, 39321, 32768};
    const uint16_t c[3] = {39321, 26214, 32768};
    Picture picture = makePicture(40, 40, n[0], n[1], n[2]);
    const int probes[] = {0, 4, 10, 20};
    const float shares[] = {1.0f, 0.894f, 0.541f, 0.168f};
    for (int x : probes)
        std::copy(c, c + 3, picture.at(x, 10));
    auto p = smoothRecord(kFocus, 0.0f);
    p->p[1][0] = 0.5f;
    p->p[2][0] = 0.0f;   // centre at column 0 ...
    p->p[2][1] = 0.25f;  // ... and row 10
    const Picture out = runPicture(kFocus.m_pName, picture, *p);
    const float side = MP_exp_table[32767];
    const float corner = MP_exp_table[65535];
    const float neighbours = 4.0f * side + 4.0f * corner;
    const float cr = c[0] * MP_INV65535;
    const float mean = (cr + neighbours * n[0] * MP_INV65535) / (1.0f + neighbours);
    EXPECT_EQ(out.at(0, 10)[0], roundTrip(c[0]));
    for (int i = 1; i < 4; ++i) {
        const float share = (out.at(probes[i], 10)[0] * MP_INV65535 - mean) / (cr - mean);
        EXPECT_NEAR(share, shares[i], 0.003f) << probes[i];
    }
}

// The sharp zones of the focus blur and the tilt-shift lie at a place of the
// picture, so their windows stop at the left and right edges even in
// panorama mode; the other smoothers sample across the seam there.
TEST_F(Smoothing, OnlyThePositionedBlursIgnorePanoramaMode)
{
    const Picture source = makeNoisePicture(31, 17, 11);
    for (const KernelRows &rows : {kFocus, kTiltShift, kImageSmooth}) {
        auto p = smoothRecord(rows, 0.03f);
        const Picture flat = runPicture(rows.m_pName, source, *p);
        MP_UI_SetPanoramaMode(1);
        const Picture wrapped = runPicture(rows.m_pName, source, *p);
        MP_UI_SetPanoramaMode(0);
        EXPECT_EQ(comparePictures(flat, wrapped) == "", rows.m_pName != kImageSmooth.m_pName) << rows.m_pName;
    }
}

// On a picture narrower than the loop step the sample grid can miss every
// column: such pixels keep their colour, and nothing is undefined.
TEST_F(Smoothing, PixelsWithoutSamplesKeepTheirColour)
{
    const colourtest::SparseSampleGrid grid;
    int without = 0;
    for (const KernelRows &rows : smoothingKernels()) {
        auto p = smoothRecord(rows, 1.0f);
        p->kernel_exponent = 2.0f;
        const Picture out = runPicture(rows.m_pName, grid.m_Source, *p);
        // The contrast and white balance compare the pixel with itself
        // there, which need not give the pixel back.
        if (rows.m_pName == kColorContrast.m_pName || rows.m_pName == kLocalWhitebalance.m_pName)
            continue;
        colourtest::expectUnsampledPixelsKeepTheSource(rows.m_pName, grid, out, &without);
    }
    EXPECT_GT(without, 0);
}

// Settings that change the picture, with or without the full worker.
std::unique_ptr<MP_Params> changingRecord(const KernelRows &rows, bool full)
{
    auto p = smoothRecord(rows, 0.04f);
    p->p[1][0] = rows.m_pName == kColorContrast.m_pName ? 0.8f : 0.6f;
    if (rows.m_pName == kColorSmooth.m_pName)
        colourtest::setColour(*p, 2, 0.6f, 0.5f, 0.4f);
    if (full) {
        colourtest::setLayer(*p, rows.m_iLayerRow, 3.0f, 70.0f);
        colourtest::addMask(*p, rows.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    return p;
}

class SmoothingSweep : public Smoothing, public ::testing::WithParamInterface<KernelRows>
{
};

TEST_P(SmoothingSweep, ThreadCountsGiveIdenticalBytes)
{
    const KernelRows &rows = GetParam();
    colourtest::expectSameBytesForEveryThreadCountAndPanorama(
        rows.m_pName, {makeNoisePicture(37, 23, 7), testsupport::makeGradientPicture(5, 300)},
        [&](bool full) { return changingRecord(rows, full); });
}

// At mode 0, 100 % and no mask the full worker gives the Reduced one's bytes.
TEST_P(SmoothingSweep, FullWorkerEqualsReducedAtNormalFullOpacity)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(29, 19, 5);
    auto reduced = changingRecord(rows, false);
    auto full = changingRecord(rows, false);
    colourtest::forceFullWorker(*full, rows.geometryRow());
    EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *full), runPicture(rows.m_pName, source, *reduced)),
              "");
}

TEST_P(SmoothingSweep, MaskedOutPixelsKeepTheSource)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(21, 17, 3);
    auto p = changingRecord(rows, false);
    colourtest::maskEverythingOut(*p, rows.geometryRow());
    EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *p), roundTripPicture(source)), "");
}

// The workers read neighbours from the source and write the scratch picture,
// so a call in place gives the bytes of a call into another buffer.
TEST_P(SmoothingSweep, InPlaceEqualsOutOfPlace)
{
    const KernelRows &rows = GetParam();
    colourtest::expectInPlaceEqualsOutOfPlace(rows.m_pName, makeNoisePicture(23, 13, 9), *changingRecord(rows, false));
}

// Without the scratch buffer an operator fails before it writes anything;
// the intense glow takes its planes from the heap and runs all the same.
TEST_P(SmoothingSweep, WithoutTheScratchBufferThePictureStaysAsItWas)
{
    const KernelRows &rows = GetParam();
    const bool needsScratch = rows.m_pName != kSoftRGBContrast.m_pName;
    colourtest::expectWithoutScratchBuffer(rows.m_pName, makeNoisePicture(13, 9, 4), *changingRecord(rows, false),
                                           needsScratch);
}

TEST_P(SmoothingSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const KernelRows &rows = GetParam();
    colourtest::runHostileRows(
        rows, {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2), makeNoisePicture(3, 19, 3)},
        [](MP_Params &, float) {},
        [&](int result, float v) { EXPECT_TRUE(result == 0 || result == -1) << rows.m_pName << " " << v; });
}

INSTANTIATE_TEST_SUITE_P(Smoothing, SmoothingSweep, ::testing::ValuesIn(allKernels()),
                         colourtest::sweepCaseName);

} // namespace

} // namespace test_smoothing

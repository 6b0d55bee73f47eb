// The weight kernels that rate a pixel by its neighbourhood, its luminance or
// its detail: worked values, flat pictures, the exposure gain and the
// day/night term, thread counts, missing memory, tiny pictures and the serial
// kernels that no operator names.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/kernels/hdrweight.h"
#include "engine/kernels/tonemapping.h"
#include "engine/kernelthreads.h"
#include "engine/openclmanager.h"
#include "tests/engine/kernels/test_weight_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace test_hdrweight_members {

namespace {

using weighttest::allEqual;
using weighttest::kGuard;
using WeightMembers = weighttest::WeightKernelTest;

// The twelve registered members of this file.
const char *const kMembers[] = {
    "MP_calcPixelHDRlinear",      "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRloglinear",
    "MP_calcPixelHDRlumentropy",  "MP_calcPixelHDRlumrgb",        "MP_calcPixelHDRsatlig",
    "MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRabsdist",   "MP_calcPixelFastHDRdistance",
    "MP_calcPixelFastHDRrgrbgb",  "MP_calcPixelHDRdetail",        "MP_calcPixelHDRrgbdetail",
};

// Rows: edge softness, exposure weight, day/night, luminance exponent.
std::unique_ptr<MP_Params> weightRecord(float softness, float exposure, float dayNight, float gamma)
{
    auto p = weighttest::greyExactRecord();
    p->p[1][0] = softness;
    p->p[2][0] = exposure;
    p->p[3][0] = dayNight;
    p->p[5][0] = gamma;
    return p;
}

std::vector<uint16_t> runWeight(const char *kernel, const testsupport::Picture &picture, const MP_Params &record,
                                int32_t expected = 0)
{
    return weighttest::runWeightKernel(kernel, picture, record, expected);
}

} // namespace

TEST_F(WeightMembers, FlatGreyStoresOneExceptLumentropy)
{
    // Every difference is 0, so the mean is 0 and the weight 0 (stored as 1);
    // lumentropy's entropy term is not 0 on grey.
    const testsupport::Picture grey = testsupport::makePicture(37, 23, 30000, 30000, 30000);
    auto record = weightRecord(0.5f, 1.0f, 0.5f, 1.0f);
    for (const char *kernel : {"MP_calcPixelHDRlinear", "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRloglinear",
                               "MP_calcPixelHDRlumrgb", "MP_calcPixelHDRsatlig", "MP_calcPixelFastHDRrgrbgb",
                               "MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail"})
        EXPECT_TRUE(allEqual(runWeight(kernel, grey, *record), 1)) << kernel;
    const std::vector<uint16_t> entropy = runWeight("MP_calcPixelHDRlumentropy", grey, *record);
    EXPECT_TRUE(allEqual(entropy, entropy[0]));
    EXPECT_GT(entropy[0], 1000);
}

TEST_F(WeightMembers, WorkedValues)
{
    struct Case
    {
        const char *m_pKernel;
        testsupport::Picture m_Picture;
        float m_fExposure;
        int m_iPixel;
        int m_iStored;
    };
    // Black and white side by side: |delta| 65535 weighted 1/1.001 against
    // the centre's 1/0.001, mean 0.000998, times 0.5 x 150, eighth root.
    testsupport::Picture blackWhite = testsupport::makePicture(2, 1, 0, 0, 0);
    std::fill(blackWhite.at(1, 0), blackWhite.at(1, 0) + 3, 65535);
    // One coloured pixel in black: rgbdetail energy 4 x 60000 at the centre
    // and 60000 at each edge neighbour; sqrt(480000) / 65535 / 9 x 0.9914 x 8.
    testsupport::Picture spot = testsupport::makePicture(5, 5, 0, 0, 0);
    spot.at(2, 2)[0] = 60000;
    spot.at(2, 2)[1] = 30000;
    spot.at(2, 2)[2] = 10000;
    const Case cases[] = {
        // Grey 24109 has the 16383-based luminance 24104; l = 0.36744 gives
        // the entropy 0.53074, times (1 - |0.5 - 0.53074|).
        {"MP_calcPixelFastHDRentropy", testsupport::makePicture(3, 2, 24109, 24109, 24109), 0.5f, 4, 33713},
        {"MP_calcPixelHDRquadriclinear", blackWhite, 0.5f, 0, 47396},
        {"MP_calcPixelHDRquadriclinear", blackWhite, 0.5f, 1, 47397},
        {"MP_calcPixelHDRrgbdetail", spot, 1.0f, 12, 611},
    };
    for (const Case &c : cases) {
        auto record = weightRecord(0.5f, c.m_fExposure, 0.5f, 1.0f);
        const std::vector<uint16_t> map = runWeight(c.m_pKernel, c.m_Picture, *record);
        EXPECT_NEAR(map[c.m_iPixel], c.m_iStored, 2) << c.m_pKernel << " pixel " << c.m_iPixel;
    }
}

TEST_F(WeightMembers, WorkedValuesOfTwoPixels)
{
    // Two pixels side by side, each seeing itself and the other (radius 1);
    // b = 0.996, d = 0.5, gamma 1. The values follow each member's formula
    // step by step in single precision.
    testsupport::Picture blackWhite = testsupport::makePicture(2, 1, 0, 0, 0);
    std::fill(blackWhite.at(1, 0), blackWhite.at(1, 0) + 3, 65535);
    testsupport::Picture colours = testsupport::makePicture(2, 1, 60000, 20000, 10000);
    colours.at(1, 0)[0] = 10000;
    colours.at(1, 0)[1] = 30000;
    colours.at(1, 0)[2] = 50000;
    struct Case
    {
        const char *m_pKernel;
        const testsupport::Picture *m_pPicture;
        float m_fExposure;
        int m_iStored[2];
    };
    const Case cases[] = {
        // Plain mean of the gamma-luminance steps: (0 + 65521) / 2 / 65535 x 0.5.
        {"MP_calcPixelHDRlinear", &blackWhite, 0.5f, {16381, 16387}},
        // Squared log2 steps of about 10, weighted 1/1.001 against 1/0.001,
        // times W = 0.008 and 150, fourth root.
        {"MP_calcPixelHDRloglinear", &blackWhite, 0.1f, {32217, 32217}},
        // Entropy terms of black and white are 0; the step term 1^0.1 stays.
        {"MP_calcPixelHDRlumentropy", &blackWhite, 0.5f, {33, 33}},
        // Chroma deviations 14375 and 10000 relative to the centre's luminance.
        {"MP_calcPixelHDRlumrgb", &colours, 0.1f, {996, 675}},
        // Red-green value and ratio steps, times 10, square root.
        {"MP_calcPixelHDRsatlig", &colours, 0.5f, {15614, 16010}},
        // The pixel's own channel differences.
        {"MP_calcPixelFastHDRrgrbgb", &colours, 0.5f, {34563, 28823}},
    };
    for (const Case &c : cases) {
        const std::vector<uint16_t> map = runWeight(c.m_pKernel, *c.m_pPicture, *weightRecord(0.5f, c.m_fExposure, 0.5f, 1.0f));
        EXPECT_NEAR(map[0], c.m_iStored[0], 2) << c.m_pKernel;
        EXPECT_NEAR(map[1], c.m_iStored[1], 2) << c.m_pKernel;
    }
    // Absolute distance with the scale e = 1: |q - l| / q with q = 1.25.
    const std::vector<uint16_t> absdist = runWeight("MP_calcPixelFastHDRabsdist", colours, *weightRecord(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(absdist[0], 40036, 2);
    EXPECT_NEAR(absdist[1], 39782, 2);
}

TEST_F(WeightMembers, LuminanceDistancePeaksAtMidGrey)
{
    // gamma 1, d 1: v = log2(2 - 2 |0.5 - l|)^b is 1 at mid grey, 0 at black.
    testsupport::Picture ramp = testsupport::makePicture(256, 1, 0, 0, 0);
    for (int x = 0; x < 256; ++x)
        std::fill(ramp.at(x, 0), ramp.at(x, 0) + 3, (uint16_t)(x * 257));
    auto record = weightRecord(0.5f, 0.5f, 1.0f, 1.0f);
    const std::vector<uint16_t> map = runWeight("MP_calcPixelFastHDRdistance", ramp, *record);
    EXPECT_EQ(std::max_element(map.begin(), map.end()) - map.begin(), 128);
    EXPECT_GE(map[128], 65000);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[255], 1);
    EXPECT_LT(map[64], map[100]);
}

TEST_F(WeightMembers, AbsoluteDistanceWithoutScaleIsOneEverywhere)
{
    auto record = weightRecord(0.5f, 1.0f, 0.3f, 0.0f);
    EXPECT_TRUE(allEqual(runWeight("MP_calcPixelFastHDRabsdist", testsupport::makeNoisePicture(37, 23, 4), *record), 1));
    record->p[5][0] = 1.0f;
    EXPECT_FALSE(allEqual(runWeight("MP_calcPixelFastHDRabsdist", testsupport::makeNoisePicture(37, 23, 4), *record), 1));
}

TEST_F(WeightMembers, LumentropyDayNightAtAWhitePixel)
{
    // A centre of gamma luminance 65535: d = 0 gives the factor 0, d = 1 the factor 1.
    testsupport::Picture picture = testsupport::makeNoisePicture(9, 7, 12);
    std::fill(picture.at(4, 3), picture.at(4, 3) + 3, 65535);
    const int white = 3 * 9 + 4;
    EXPECT_EQ(runWeight("MP_calcPixelHDRlumentropy", picture, *weightRecord(0.5f, 0.5f, 0.0f, 1.0f))[white], 1);
    EXPECT_GT(runWeight("MP_calcPixelHDRlumentropy", picture, *weightRecord(0.5f, 0.5f, 1.0f, 1.0f))[white], 1000);
}

TEST_F(WeightMembers, ExposureWeightZeroGivesOneAndOneSaturates)
{
    const testsupport::Picture noise = testsupport::makeNoisePicture(37, 23, 8);
    for (const char *kernel : kMembers)
        EXPECT_TRUE(allEqual(runWeight(kernel, noise, *weightRecord(0.3f, 0.0f, 0.5f, 1.0f)), 1)) << kernel;
    // W = 8 times 150 pushes the quadric mean past 1 on noise (soft edges,
    // so that |delta|^(4b) is near 1).
    const std::vector<uint16_t> bright = runWeight("MP_calcPixelHDRquadriclinear", noise, *weightRecord(1.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_NE(std::find(bright.begin(), bright.end(), 65535), bright.end());
}

TEST_F(WeightMembers, SameBytesForEveryThreadCountAndInPlace)
{
    auto record = weightRecord(0.3f, 0.7f, 0.4f, 0.8f);
    record->p[0][0] = 0.3f;
    weighttest::expectSameMapForEveryThreadCount(kMembers, std::size(kMembers),
                                                 testsupport::makeNoisePicture(37, 23, 21), *record);
}

namespace {

// 64-bit FNV-1a of a map, as hex text.
std::string mapHash(const std::vector<uint16_t> &map)
{
    uint64_t h = 14695981039346656037ull;
    for (uint16_t v : map) {
        for (int shift : {0, 8}) {
            h ^= (v >> shift) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

} // namespace

TEST_F(WeightMembers, NeighbourhoodMembersKeepTheirMapsWithBaseAndWideSums)
{
    // Pictures wide enough for windows that lie wholly inside, so most pixels
    // take the lane sums; the hashes were recorded from the one-pixel walk.
    // Noise gives large steps, the gradient small ones; loop steps 1 and 2;
    // typical luminance weights. Both builds of the sums must give them.
    testsupport::Picture gradient = testsupport::makeGradientPicture(157, 19);
    const testsupport::Picture noise = testsupport::makeNoisePicture(157, 19, 5);
    for (size_t i = 0; i < gradient.pixels.size(); i += 7)
        gradient.pixels[i] = noise.pixels[i] / 4 + gradient.pixels[i] / 2;
    struct Case
    {
        const char *m_pKernel;
        float m_fExposure; // low enough that the weights do not saturate
        const char *m_pHash;
    };
    const Case cases[] = {
        {"MP_calcPixelHDRlinear", 0.6f, "a15095c1a0aa1e92"},     {"MP_calcPixelHDRquadriclinear", 0.6f, "a39f42b6c6fd42e6"},
        {"MP_calcPixelHDRloglinear", 0.12f, "3f2dbff01a1fe24c"}, {"MP_calcPixelHDRlumentropy", 0.6f, "0b8844aa811d0788"},
        {"MP_calcPixelHDRlumrgb", 0.6f, "56838cf425a5e8d8"},     {"MP_calcPixelHDRsatlig", 0.6f, "7f76431736d1ac94"},
        {"MP_calcPixelHDRdetail", 0.6f, "d623f60d8c9d7ae2"}, {"MP_calcPixelHDRrgbdetail", 0.6f, "48700e974d3df9bb"},
    };
    MP_UI_SetIdealThreadCount(3);
    for (bool wide : {true, false}) {
        MP_SetWideVectorsAllowed(wide);
        for (const Case &c : cases) {
            std::vector<uint16_t> all;
            for (const testsupport::Picture *picture : {&noise, static_cast<const testsupport::Picture *>(&gradient)}) {
                for (int loopstep : {1, 2}) {
                    auto record = weightRecord(0.35f, c.m_fExposure, 0.4f, 1.3f);
                    record->lumr = 0.299f;
                    record->lumg = 0.587f;
                    record->lumb = 0.114f;
                    record->p[0][0] = 0.3f;
                    record->loopstep = loopstep;
                    const std::vector<uint16_t> map = runWeight(c.m_pKernel, *picture, *record);
                    all.insert(all.end(), map.begin(), map.end());
                }
            }
            EXPECT_EQ(mapHash(all), c.m_pHash) << c.m_pKernel << (wide ? " wide" : " base");
        }
    }
    MP_SetWideVectorsAllowed(true);
}

TEST_F(WeightMembers, WithoutScratchTheMapIsUntouched)
{
    const testsupport::Picture noise = testsupport::makeNoisePicture(11, 7, 3);
    auto record = weightRecord(0.3f, 0.7f, 0.4f, 0.8f);
    MP_SetScratchBufferUnavailable(true);
    for (const char *kernel : kMembers) {
        // The colour mix needs no working memory.
        const bool needsScratch = std::string(kernel) != "MP_calcPixelFastHDRrgrbgb";
        const std::vector<uint16_t> map = runWeight(kernel, noise, *record, needsScratch ? -1 : 0);
        EXPECT_EQ(allEqual(map, kGuard), needsScratch) << kernel;
    }
}

TEST_F(WeightMembers, TinyAndNarrowPicturesWriteOnlyTheirMap)
{
    // Radius 1.0 makes the footprint far wider than the pictures; detail rows
    // shorter than four are summed without the run plane.
    auto record = weightRecord(0.2f, 0.9f, 0.6f, 1.3f);
    record->p[0][0] = 1.0f;
    weighttest::expectTinyPicturesWeighted(kMembers, std::size(kMembers), *record);
}

// ---------------------------------------------------------------------------
// Serial kernels without a registry row
// ---------------------------------------------------------------------------

namespace {

using SerialKernel = int32_t (*)(int32_t, int32_t, uint16_t *, uint16_t *, int32_t, int32_t, MP_Params *);

std::vector<uint16_t> runSerial(SerialKernel kernel, const testsupport::Picture &picture, MP_Params params,
                                int32_t expected = 0)
{
    testsupport::Picture source = picture;
    // 0 is never a stored weight.
    std::vector<uint16_t> map((size_t)picture.width * picture.height, 0);
    params.lx[499] = params.lx[500] = params.lx[501] = 1;
    EXPECT_EQ(kernel(picture.width, picture.height, source.data(), map.data(), 6, 2, &params), expected);
    return map;
}

int s_iProgress = 0;
void countProgress(int, float)
{
    ++s_iProgress;
}

} // namespace

TEST_F(WeightMembers, SerialKernelsOnFlatPictures)
{
    const testsupport::Picture grey = testsupport::makePicture(6, 5, 32768, 32768, 32768);
    auto record = weightRecord(0.5f, 0.5f, 0.5f, 1.0f);
    record->unit_kernel_multiplier = 0.5f;
    // No differences: gradient and colour mix give 0.
    EXPECT_TRUE(allEqual(runSerial(MP_calcPixelHDRgradient, grey, *record), 1));
    EXPECT_TRUE(allEqual(runSerial(MP_calcPixelHDRrgrbgb, grey, *record), 1));
    // Entropy of l = 0.5: -log2(0.5005) x 0.5 = 0.49928, times 1 - |0.5 - l|.
    for (uint16_t v : runSerial(MP_calcPixelHDRentropy, grey, *record))
        EXPECT_NEAR(v, 32720, 2);
    // l (1 - l)^b' with b' = 0.996 at l = 0.5: 0.2502.
    for (uint16_t v : runSerial(MP_calcPixelHDRdistance, grey, *record))
        EXPECT_NEAR(v, (int)(0.5f * std::pow(0.5f, 0.996f) * 65534.0f + 1.0f), 4);
    // A coloured flat picture has channel differences for the colour mix.
    const testsupport::Picture red = testsupport::makePicture(6, 5, 50000, 10000, 10000);
    EXPECT_GT(runSerial(MP_calcPixelHDRrgrbgb, red, *record)[0], 1);

    MP_SetScratchBufferUnavailable(true);
    EXPECT_TRUE(allEqual(runSerial(MP_calcPixelHDRentropy, grey, *record, -1), 0));
    EXPECT_TRUE(allEqual(runSerial(MP_calcPixelHDRdistance, grey, *record, -1), 0));
}

TEST_F(WeightMembers, SerialKernelsAreNotDispatched)
{
    testsupport::Picture noise = testsupport::makeNoisePicture(5, 4, 2);
    auto record = weightRecord(0.5f, 0.5f, 0.5f, 1.0f);
    for (const char *name : {"MP_calcPixelHDRdistance", "MP_calcPixelHDRrgrbgb", "MP_calcPixelHDRgradient",
                             "MP_calcPixelHDRentropy"}) {
        EXPECT_EQ(MP_findKernelInfo(name), nullptr) << name;
        std::vector<uint16_t> map(20, kGuard);
        EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(name, 5, 4, noise.data(), map.data(), 6, 2,
                                                              record.get(), -1, 0, 1, false, false),
                  0);
        EXPECT_TRUE(allEqual(map, kGuard)) << name;
    }
    EXPECT_EQ(MP_dispatchableKernelCount(), 169u);
}

TEST_F(WeightMembers, SerialKernelOfManyRowsReportsEveryRow)
{
    // trunc(100000 / (height + 1)) is 0 from 100000 rows on: the report
    // interval is then one row instead of a division by zero.
    const C_MessageSink previous = C_GetMessageSink();
    C_SetMessageSink(countProgress);
    s_iProgress = 0;
    // The serial kernels report in the last dispatched category.
    MP_Params store{};
    uint16_t pixel[3] = {1, 2, 3};
    MP_UI_executeKernel("no such kernel", 1, 1, pixel, pixel, 6, 6, &store, 3, 0.0f, 1.0f);
    const testsupport::Picture tall = testsupport::makeNoisePicture(1, 100000, 6);
    auto record = weightRecord(0.5f, 0.5f, 0.5f, 1.0f);
    const std::vector<uint16_t> map = runSerial(MP_calcPixelHDRgradient, tall, *record);
    C_SetMessageSink(previous);
    EXPECT_EQ(s_iProgress, 100000);
    EXPECT_TRUE(std::none_of(map.begin(), map.end(), [](uint16_t v) { return v == 0; }));
}

} // namespace test_hdrweight_members

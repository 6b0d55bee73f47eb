// Chromatic aberration correction: colour seams lose their colour, flat areas
// and clean edges keep it.

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/MP_kernelframe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace test_chromatic {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

constexpr const char *kChromatic = "MP_calcPixelChromaticAberration";
const KernelRows kChromaticRows{kChromatic, {0, 1}, {}, {}, {}, 2};

// Grey 30000 with a one-pixel column at x = 8 of the same luminance in a
// purple seam colour.
Picture seamPicture()
{
    Picture p = testsupport::makePicture(17, 9, 30000, 30000, 30000);
    for (int y = 0; y < 9; ++y) {
        uint16_t *px = p.at(8, y);
        px[0] = 54000;
        px[1] = 6000;
        px[2] = 30000;
    }
    return p;
}

int spread(const uint16_t *px)
{
    return std::max({px[0], px[1], px[2]}) - std::min({px[0], px[1], px[2]});
}

using ChromaticAberration = geometrytest::GeometryKernelTest;

TEST_F(ChromaticAberration, SeamTurnsGreyFlatColourStays)
{
    auto record = makeRecord(kChromaticRows);
    record->p[0][0] = 0.1f;
    record->p[1][0] = 1.0f;
    const Picture seam = runPicture(kChromatic, seamPicture(), *record);
    EXPECT_LT(spread(seam.at(8, 4)), 100);
    EXPECT_NEAR(seam.at(8, 4)[1], 30000, 100);
    // The grey around it has no colour to lose.
    EXPECT_EQ(spread(seam.at(2, 4)), 0);
    // A flat coloured area: no neighbour differs.
    const Picture flat = testsupport::makePicture(9, 9, 42000, 18000, 30000);
    EXPECT_EQ(comparePictures(runPicture(kChromatic, flat, *record), roundTripPicture(flat)), "");
}

TEST_F(ChromaticAberration, StrengthZeroKeepsThePicture)
{
    const Picture source = makeNoisePicture(23, 17, 2);
    auto record = makeRecord(kChromaticRows);
    record->p[1][0] = 0.0f;
    EXPECT_EQ(comparePictures(runPicture(kChromatic, source, *record, 3), roundTripPicture(source)), "");
}

TEST_F(ChromaticAberration, ThreadCountsPlacementAndWorkers)
{
    const Picture source = makeNoisePicture(37, 23, 3);
    auto record = makeRecord(kChromaticRows);
    record->p[0][0] = 0.1f;
    for (int panorama : {0, 1}) {
        MP_UI_SetPanoramaMode(panorama);
        const Picture one = runPicture(kChromatic, source, *record, 1);
        for (int threads : {2, 3, 8})
            EXPECT_EQ(comparePictures(runPicture(kChromatic, source, *record, threads), one), "") << threads;
        // Full worker without a mask gives the Reduced worker's bytes.
        auto full = copyRecord(*record);
        forceFullWorker(*full, 3);
        EXPECT_EQ(comparePictures(runPicture(kChromatic, source, *full), one), "");
        // Out of place: the source stays, the destination gets the result.
        Picture input = source;
        Picture out = makeNoisePicture(37, 23, 4);
        auto copy = copyRecord(*record);
        ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(kChromatic, 37, 23, input.data(), out.data(), 6, 6,
                                                              copy.get(), -1, 0.0f, 1.0f, true, true),
                  0);
        EXPECT_EQ(comparePictures(out, one), "");
        EXPECT_EQ(comparePictures(input, source), "");
    }
}

TEST_F(ChromaticAberration, NarrowPicturesAndHostileRadius)
{
    auto record = makeRecord(kChromaticRows);
    for (int w : {1, 2, 3}) {
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            runPicture(kChromatic, makeNoisePicture(w, 12, 5), *record);
        }
    }
    // A radius slider far above 1 acts as 1.
    const Picture source = makeNoisePicture(13, 11, 6);
    record->p[0][0] = 1.0f;
    const Picture atOne = runPicture(kChromatic, source, *record);
    record->p[0][0] = 30.0f;
    EXPECT_EQ(comparePictures(runPicture(kChromatic, source, *record), atOne), "");
}

TEST_F(ChromaticAberration, NoScratchBufferLeavesThePicture)
{
    const Picture source = makeNoisePicture(9, 7, 7);
    Picture picture = source;
    auto record = makeRecord(kChromaticRows);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(kChromatic, 9, 7, picture.data(), picture.data(), 6, 6, record.get(), -1, 0.0f, 1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST(ChromaticAberrationBytes, ByteCountOfAHugePictureDoesNotWrap)
{
    // Plane and result at 8 bytes per pixel, beyond 2^32 bytes.
    EXPECT_EQ(MP_pictureBytes(30000, 20000, 8), 4800000000LL);
}

} // namespace

} // namespace test_chromatic

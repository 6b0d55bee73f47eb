// What every painting artwork operator (waves, rainbow, stars, moon, dot
// raster) gets: identical bytes for 1, 2, 3 and 8 threads, the Reduced
// worker against the full one, masked-out pixels, a call into another buffer
// that leaves the source alone, a missing scratch buffer, and hostile rows
// on tiny pictures. The moon finds a texture in its slot.

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/MP_calc.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace test_artworkfx_sweep {

namespace {

using colourtest::KernelRows;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

const KernelRows kWave{"MP_calcPixelWaveDistort", {0, 1, 2, 3, 4}, {5}, {}, {}, 6};
const KernelRows kRainbow{"MP_calcPixelRegenbogen", {0, 1, 2, 3, 4}, {}, {}, {5}, 6};
const KernelRows kStars{"MP_calcPixelStars", {0, 1, 2}, {}, {4}, {3}, 5};
const KernelRows kMoon{"MP_calcPixelMoon", {0, 1, 2, 3, 4}, {}, {}, {5}, 6};
const KernelRows kBubble{"MP_calcPixelBubble", {0, 1}, {}, {}, {2}, 3};

const std::vector<KernelRows> &artworkKernels()
{
    static const std::vector<KernelRows> kernels = {kWave, kRainbow, kStars, kMoon, kBubble};
    return kernels;
}

// Settings that change a 37 x 23 picture, with or without the full worker.
std::unique_ptr<MP_Params> changingRecord(const KernelRows &rows, bool full)
{
    auto p = colourtest::makeRecord(rows);
    const std::string name = rows.m_pName;
    if (name == kRainbow.m_pName) {
        p->p[5][0] = 0.5f;
        p->p[5][1] = 0.4f;
        p->p[1][0] = 0.4f;
        p->p[3][0] = 0.0f;
    } else if (name == kStars.m_pName) {
        p->p[0][0] = 0.3f;
        p->p[1][0] = 0.1f;
        p->p[3][1] = 0.9f;
        colourtest::setColour(*p, 4, 0.4f, 0.5f, 0.7f);
        p->p[2][0] = 0.1f;
    } else if (name == kMoon.m_pName) {
        p->p[0][0] = 0.3f;
        p->p[1][0] = 0.4f;
        p->p[4][0] = 0.3f;
        p->p[5][0] = 0.5f;
        p->p[5][1] = 0.4f;
    } else if (name == kBubble.m_pName) {
        p->p[0][0] = 0.1f;
    }
    if (full) {
        colourtest::setLayer(*p, rows.m_iLayerRow, 3.0f, 70.0f);
        colourtest::addMask(*p, rows.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    return p;
}

// A sky-coloured picture with noise, so that the stars find a sky.
Picture sweepPicture(int w, int h, uint32_t seed)
{
    Picture p = makeNoisePicture(w, h, seed);
    for (size_t i = 0; i < p.pixels.size(); i += 3) {
        p.pixels[i] = (uint16_t)(p.pixels[i] / 8 + 20000);
        p.pixels[i + 1] = (uint16_t)(p.pixels[i + 1] / 8 + 26000);
        p.pixels[i + 2] = (uint16_t)(p.pixels[i + 2] / 8 + 38000);
    }
    return p;
}

class ArtworkSweep : public colourtest::PanoramaKernelTest, public ::testing::WithParamInterface<KernelRows>
{
protected:
    void SetUp() override
    {
        colourtest::PanoramaKernelTest::SetUp();
        geometrytest::fillReliefTexture(1, 31, 29);
    }
    void TearDown() override
    {
        MP_UI_FreeTexturesData();
        colourtest::PanoramaKernelTest::TearDown();
    }
};

TEST_P(ArtworkSweep, ThreadCountsGiveIdenticalBytes)
{
    const KernelRows &rows = GetParam();
    const Picture pictures[] = {sweepPicture(37, 23, 7), sweepPicture(5, 300, 3)};
    for (const Picture &picture : pictures)
        for (bool full : {false, true})
            colourtest::expectSameBytesForEveryThreadCount(rows.m_pName, picture, *changingRecord(rows, full),
                                                           full ? "full worker" : "Reduced worker");
}

// At mode 0, 100 % and no mask the full worker gives the Reduced one's
// bytes. The moon's Reduced worker adds with a 14-bit intensity in integers
// (so that it gives the picture back exactly where there is no moon), its
// full one in floats: a few steps apart on the moon.
TEST_P(ArtworkSweep, FullWorkerEqualsReducedAtNormalFullOpacity)
{
    const KernelRows &rows = GetParam();
    const Picture source = sweepPicture(29, 19, 5);
    auto reduced = changingRecord(rows, false);
    auto full = changingRecord(rows, false);
    colourtest::forceFullWorker(*full, rows.geometryRow());
    const Picture a = colourtest::runPicture(rows.m_pName, source, *full);
    const Picture b = colourtest::runPicture(rows.m_pName, source, *reduced);
    EXPECT_NE(comparePictures(b, source), "");
    const int tolerance = rows.m_pName == kMoon.m_pName ? 3 : 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        ASSERT_NEAR(a.pixels[i], b.pixels[i], tolerance) << i;
}

// Masked-out pixels keep the source (read and written back, or copied).
TEST_P(ArtworkSweep, MaskedOutPixelsKeepTheSource)
{
    const KernelRows &rows = GetParam();
    const Picture source = sweepPicture(21, 17, 3);
    auto p = changingRecord(rows, false);
    colourtest::maskEverythingOut(*p, rows.geometryRow());
    const Picture out = colourtest::runPicture(rows.m_pName, source, *p);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        ASSERT_NEAR(out.pixels[i], source.pixels[i], 1) << i;
}

// A call into another buffer gives the bytes of the call in place and
// leaves the source untouched.
TEST_P(ArtworkSweep, InPlaceEqualsOutOfPlace)
{
    const KernelRows &rows = GetParam();
    colourtest::expectInPlaceEqualsOutOfPlace(rows.m_pName, sweepPicture(23, 13, 9), *changingRecord(rows, true));
}

// Without the scratch buffer every operator but the rainbow (which needs
// none) fails before it writes anything.
TEST_P(ArtworkSweep, WithoutTheScratchBufferThePictureStaysAsItWas)
{
    const KernelRows &rows = GetParam();
    const bool needsScratch = rows.m_pName != kRainbow.m_pName;
    colourtest::expectWithoutScratchBuffer(rows.m_pName, sweepPicture(13, 9, 4), *changingRecord(rows, false),
                                           needsScratch);
}

TEST_P(ArtworkSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const KernelRows &rows = GetParam();
    colourtest::runHostileRows(
        rows, {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2), makeNoisePicture(3, 19, 3)},
        [](MP_Params &p, float v) { p.previewscalingfactor = v; },
        [&](int result, float v) { EXPECT_TRUE(result == 0 || result == -1) << rows.m_pName << " " << v; });
}

INSTANTIATE_TEST_SUITE_P(Artwork, ArtworkSweep, ::testing::ValuesIn(artworkKernels()),
                         colourtest::sweepCaseName);

} // namespace

} // namespace test_artworkfx_sweep

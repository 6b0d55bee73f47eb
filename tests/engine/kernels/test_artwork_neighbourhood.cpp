// The checks every region, neighbourhood and drawing operator of the artwork
// family gets: thread counts, the full against the Reduced worker, masked-out
// pixels, calls in place, a missing scratch buffer, hostile rows and tiny
// pictures (one pixel, one row), panorama off and on.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace test_artwork_neighbourhood {

namespace {

using colourtest::KernelRows;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

const KernelRows kPainting{"MP_calcPixelPainting", {0, 1}, {}, {}, {}, 2};
const KernelRows kOelbild{"MP_calcPixelOelbild", {0, 1, 2}, {}, {}, {3}, 4};
const KernelRows kArtworkEnhance{"MP_calcPixelArtworkEnhance", {0, 1}, {}, {}, {}, 2};
const KernelRows kOilpaint{"MP_calcPixelOilpaint", {0}, {}, {}, {}, 1};
const KernelRows kPencilPaint{"MP_calcPixelPencilPaint", {0, 1}, {2}, {}, {}, 3};
const KernelRows kComicPaint{"MP_calcPixelComicPaint", {0, 1, 2, 3}, {}, {4}, {}, 5};

const std::vector<KernelRows> &artworkKernels()
{
    static const std::vector<KernelRows> kernels
        = {kPainting, kOelbild, kArtworkEnhance, kOilpaint, kPencilPaint, kComicPaint};
    return kernels;
}

class ArtworkNeighbourhoodSweep : public colourtest::PanoramaKernelTest,
                                  public ::testing::WithParamInterface<KernelRows>
{
};

// Settings that change the picture, with or without the full worker; the
// neighbourhood radii small enough for the test pictures.
std::unique_ptr<MP_Params> changingRecord(const KernelRows &rows, bool full)
{
    auto p = colourtest::makeRecord(rows);
    if (rows.m_pName == kArtworkEnhance.m_pName || rows.m_pName == kOilpaint.m_pName)
        p->p[0][0] = 0.04f;
    if (rows.m_pName == kOelbild.m_pName)
        p->p[0][0] = 0.3f;
    if (full) {
        colourtest::setLayer(*p, rows.m_iLayerRow, 3.0f, 70.0f);
        colourtest::addMask(*p, rows.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    return p;
}

TEST_P(ArtworkNeighbourhoodSweep, ThreadCountsGiveIdenticalBytes)
{
    const KernelRows &rows = GetParam();
    colourtest::expectSameBytesForEveryThreadCountAndPanorama(
        rows.m_pName, {makeNoisePicture(37, 23, 7), testsupport::makeGradientPicture(5, 300)},
        [&](bool full) { return changingRecord(rows, full); });
}

// At mode 0, 100 % and no mask the full worker gives the Reduced one's bytes.
TEST_P(ArtworkNeighbourhoodSweep, FullWorkerEqualsReducedAtNormalFullOpacity)
{
    const KernelRows &rows = GetParam();
    const Picture source = testsupport::makeGradientPicture(29, 19);
    auto reduced = changingRecord(rows, false);
    auto full = changingRecord(rows, false);
    colourtest::forceFullWorker(*full, rows.geometryRow());
    const Picture expected = colourtest::runPicture(rows.m_pName, source, *reduced);
    EXPECT_NE(comparePictures(expected, colourtest::roundTripPicture(source)), "");
    EXPECT_EQ(comparePictures(colourtest::runPicture(rows.m_pName, source, *full), expected), "");
}

TEST_P(ArtworkNeighbourhoodSweep, MaskedOutPixelsKeepTheSource)
{
    const KernelRows &rows = GetParam();
    const Picture source = makeNoisePicture(21, 17, 3);
    auto p = changingRecord(rows, false);
    colourtest::maskEverythingOut(*p, rows.geometryRow());
    EXPECT_EQ(comparePictures(colourtest::runPicture(rows.m_pName, source, *p),
                              colourtest::roundTripPicture(source)),
              "");
}

TEST_P(ArtworkNeighbourhoodSweep, InPlaceEqualsOutOfPlace)
{
    const KernelRows &rows = GetParam();
    colourtest::expectInPlaceEqualsOutOfPlace(rows.m_pName, makeNoisePicture(23, 13, 9), *changingRecord(rows, true));
}

// No scratch, label, sums or plane buffer: -1 before anything is written.
TEST_P(ArtworkNeighbourhoodSweep, WithoutItsBuffersThePictureStaysAsItWas)
{
    const KernelRows &rows = GetParam();
    colourtest::expectWithoutScratchBuffer(rows.m_pName, makeNoisePicture(13, 9, 4), *changingRecord(rows, true), true);
}

TEST_P(ArtworkNeighbourhoodSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const KernelRows &rows = GetParam();
    colourtest::runHostileRows(
        rows,
        {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2), makeNoisePicture(3, 19, 3), makeNoisePicture(17, 1, 4)},
        [](MP_Params &, float) {}, [&](int result, float v) { EXPECT_EQ(result, 0) << rows.m_pName << " " << v; });
}

// One pixel and one row at ordinary settings: defined pictures, and the one
// pixel of a region painting is its own region.
TEST_P(ArtworkNeighbourhoodSweep, OnePixelAndOneRowPictures)
{
    const KernelRows &rows = GetParam();
    const Picture pixel = colourtest::onePixel(50000, 20000, 3000);
    const Picture row = testsupport::makeGradientPicture(31, 1);
    for (bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        auto record = changingRecord(rows, false);
        const Picture one = colourtest::runPicture(rows.m_pName, pixel, *record);
        if (rows.m_pName == kPainting.m_pName)
            EXPECT_EQ(comparePictures(one, colourtest::roundTripPicture(pixel)), "");
        colourtest::expectSameBytesForEveryThreadCount(rows.m_pName, row, *record,
                                                       panorama ? "one row, panorama" : "one row");
    }
}

INSTANTIATE_TEST_SUITE_P(Artwork, ArtworkNeighbourhoodSweep, ::testing::ValuesIn(artworkKernels()),
                         colourtest::sweepCaseName);

} // namespace

} // namespace test_artwork_neighbourhood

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

class ArtworkNeighbourhoodSweep : public colourtest::ColourKernelTest,
                                  public ::testing::WithParamInterface<KernelRows>
{
protected:
    void TearDown() override
    {
        MP_UI_SetPanoramaMode(0);
        MP_SetScratchBufferUnavailable(false);
        colourtest::ColourKernelTest::TearDown();
    }
};

std::string kernelName(const ::testing::TestParamInfo<KernelRows> &info)
{
    return std::string(info.param.m_pName).substr(12);
}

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
    const Picture pictures[] = {makeNoisePicture(37, 23, 7), testsupport::makeGradientPicture(5, 300)};
    for (bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        for (const Picture &picture : pictures)
            for (bool full : {false, true})
                colourtest::expectSameBytesForEveryThreadCount(
                    rows.m_pName, picture, *changingRecord(rows, full),
                    std::string(full ? "full worker" : "Reduced worker") + (panorama ? ", panorama" : ""));
    }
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
    const Picture source = makeNoisePicture(23, 13, 9);
    auto record = changingRecord(rows, true);
    const Picture inPlace = colourtest::runPicture(rows.m_pName, source, *record, 3);
    Picture in = source;
    Picture out = makePicture(source.width, source.height, 1, 2, 3);
    auto copy = colourtest::copyRecord(*record);
    MP_UI_SetIdealThreadCount(3);
    ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(rows.m_pName, (uint32_t)in.width, (uint32_t)in.height,
                                                          in.data(), out.data(), 6, 6, copy.get(), -1, 0.0f,
                                                          1.0f, true, true),
              0);
    EXPECT_EQ(comparePictures(in, source), "");
    EXPECT_EQ(comparePictures(out, inPlace), "");
}

// No scratch, label, sums or plane buffer: -1 before anything is written.
TEST_P(ArtworkNeighbourhoodSweep, WithoutItsBuffersThePictureStaysAsItWas)
{
    const KernelRows &rows = GetParam();
    Picture picture = makeNoisePicture(13, 9, 4);
    const Picture source = picture;
    auto record = changingRecord(rows, true);
    MP_SetScratchBufferUnavailable(true);
    const int result = MP_UI_executeKernel(rows.m_pName, picture.width, picture.height, picture.data(),
                                           picture.data(), 6, 6, record.get(), -1, 0.0f, 1.0f);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST_P(ArtworkNeighbourhoodSweep, HostileRowsAndTinyPicturesDoNotCrash)
{
    const KernelRows &rows = GetParam();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 4294967.0f, nan};
    const Picture pictures[] = {makeNoisePicture(1, 1, 1), makeNoisePicture(2, 3, 2), makeNoisePicture(3, 19, 3),
                                makeNoisePicture(17, 1, 4)};
    for (float v : values) {
        for (const Picture &picture : pictures) {
            for (bool panorama : {false, true}) {
                MP_UI_SetPanoramaMode(panorama ? 1 : 0);
                const colourtest::RunResult r
                    = colourtest::run(rows.m_pName, picture, *colourtest::hostileRecord(rows, v), 3);
                EXPECT_EQ(r.m_iResult, 0) << rows.m_pName << " " << v;
            }
        }
    }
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

INSTANTIATE_TEST_SUITE_P(Artwork, ArtworkNeighbourhoodSweep, ::testing::ValuesIn(artworkKernels()), kernelName);

} // namespace

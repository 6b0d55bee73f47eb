// Sixteen-colour cells: cell sizes, palette choice, layer and masks, progress.

#include "tests/engine/kernels/test_colour_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test_retro {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

constexpr const char *kC64 = "MP_calcPixelC64";
const KernelRows kC64Rows{kC64, {0}, {}, {}, {}, 1};

// The palette as written (each component times 256).
const int kPalette[16][3] = {{0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178},
                             {111, 61, 134},  {88, 141, 67},   {53, 40, 121},   {184, 199, 111},
                             {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
                             {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149}};

// The expected mosaic for cells of 2r x r pixels.
Picture mosaic(const Picture &source, int r)
{
    Picture out = source;
    for (int y0 = 0; y0 < source.height; y0 += r) {
        for (int x0 = 0; x0 < source.width; x0 += 2 * r) {
            const int x1 = std::min(x0 + 2 * r, source.width);
            const int y1 = std::min(y0 + r, source.height);
            int64_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += source.at(x, y)[c];
            const int64_t n = (int64_t)(x1 - x0) * (y1 - y0);
            int best = 0;
            int64_t bestDistance = INT64_MAX;
            for (int j = 0; j < 16; ++j) {
                int64_t d = 0;
                for (int c = 0; c < 3; ++c) {
                    const int64_t delta = (sum[c] / n >> 8) - kPalette[j][c];
                    d += delta * delta;
                }
                if (d < bestDistance) {
                    bestDistance = d;
                    best = j;
                }
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        out.at(x, y)[c] = (uint16_t)(kPalette[best][c] * 256);
        }
    }
    return out;
}

using SixteenColours = ColourKernelTest;

TEST_F(SixteenColours, RasterSetsTheCellSize)
{
    // Dark noise so that the cells choose among many entries.
    Picture source = makeNoisePicture(45, 23, 64);
    for (uint16_t &v : source.pixels)
        v = (uint16_t)(v / 2);
    const struct
    {
        float m_fRaster;
        int m_iCellHeight;
    } cases[] = {{0.0f, 1}, {0.2222f, 3}, {1.0f, 10}, {20.0f, 10}};
    auto record = makeRecord(kC64Rows);
    for (const auto &c : cases) {
        record->p[0][0] = c.m_fRaster;
        EXPECT_EQ(comparePictures(runPicture(kC64, source, *record), mosaic(source, c.m_iCellHeight)), "")
            << "Raster " << c.m_fRaster;
    }
}

TEST_F(SixteenColours, WorkedPaletteChoices)
{
    auto record = makeRecord(kC64Rows);
    record->p[0][0] = 0.2222f;
    // White is entry 1, written as 255 x 256.
    EXPECT_RGB(runPixel(kC64, 65535, 65535, 65535, *record), 65280, 65280, 65280, 0);
    // 88 after the shift lies 1200 from both entry 11 (68) and 12 (108); the
    // lower index wins.
    EXPECT_RGB(runPixel(kC64, 22528, 22528, 22528, *record), 17408, 17408, 17408, 0);
    // Half opacity: the mean of the pixel and its palette colour.
    setLayer(*record, 1, 0.0f, 50.0f);
    EXPECT_RGB(runPixel(kC64, 65535, 65535, 65535, *record), 65407, 65407, 65407, 1);
}

TEST_F(SixteenColours, CutCellsAndMaskedPixels)
{
    // Five columns with cells six wide: one cell per cell row, cut to five.
    const Picture source = makeNoisePicture(5, 7, 3);
    auto record = makeRecord(kC64Rows);
    record->p[0][0] = 0.2222f;
    EXPECT_EQ(comparePictures(runPicture(kC64, source, *record), mosaic(source, 3)), "");
    // Every pixel masked out keeps its colour through the conversion.
    maskEverythingOut(*record, 2);
    EXPECT_EQ(comparePictures(runPicture(kC64, source, *record), roundTripPicture(source)), "");
}

TEST_F(SixteenColours, FullPathWithoutMaskEqualsPlainPath)
{
    const Picture source = makeNoisePicture(37, 23, 5);
    auto record = makeRecord(kC64Rows);
    const Picture plain = runPicture(kC64, source, *record);
    forceFullWorker(*record, 2);
    EXPECT_EQ(comparePictures(runPicture(kC64, source, *record), plain), "");
}

TEST_F(SixteenColours, OutOfPlaceEqualsInPlace)
{
    Picture source = makeNoisePicture(37, 23, 6);
    const Picture copy = source;
    Picture out = makeNoisePicture(37, 23, 7);
    auto record = makeRecord(kC64Rows);
    ASSERT_EQ(MP_UI_executeKernel(kC64, 37, 23, source.data(), out.data(), 6, 6, record.get(), -1, 0.0f, 1.0f), 0);
    EXPECT_EQ(comparePictures(source, copy), "");
    EXPECT_EQ(comparePictures(out, runPicture(kC64, copy, *makeRecord(kC64Rows))), "");
}

TEST_F(SixteenColours, ProgressAfterCellRowsEndingAtMultiplesOf1024)
{
    const Picture source = makeNoisePicture(2, 3072, 8);
    auto record = makeRecord(kC64Rows);
    record->p[0][0] = 0.2222f;
    enginetest::ProgressRecorder progress;
    auto copy = copyRecord(*record);
    Picture out = source;
    ASSERT_EQ(MP_UI_executeKernel(kC64, 2, 3072, out.data(), out.data(), 6, 6, copy.get(), 3, 0.25f, 0.5f), 0);
    // Cells 3 rows high end at 1024 and 2048 only when those are multiples of 3.
    ASSERT_EQ(progress.reports().size(), 1u);
    EXPECT_FLOAT_EQ(progress.reports()[0], 0.75f);
}

} // namespace

} // namespace test_retro

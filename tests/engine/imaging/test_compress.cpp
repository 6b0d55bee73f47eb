// Compression transform of stored buffers: the stored layouts (a file format),
// the order of the steps, and what each flag gives back.

#include "engine/imaging/compress.h"

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

namespace {

// The zig-zag order as the file format lists it, (row, column) in the block.
const int kZigzag[64][2] = {
    {0, 0}, {0, 1}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0},
    {3, 1}, {2, 2}, {1, 3}, {0, 4}, {0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {6, 0},
    {5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}, {0, 6}, {0, 7}, {1, 6}, {2, 5}, {3, 4}, {4, 3},
    {5, 2}, {6, 1}, {7, 0}, {7, 1}, {6, 2}, {5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}, {2, 7},
    {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {4, 7},
    {5, 6}, {6, 5}, {7, 4}, {7, 5}, {6, 6}, {5, 7}, {6, 7}, {7, 6}, {7, 7}};

std::vector<uint16_t> planeOf(const Picture &p, int channel)
{
    std::vector<uint16_t> plane(static_cast<size_t>(p.width) * p.height);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = p.pixels[i * 3 + channel];
    return plane;
}

Picture encoded(Picture p, int flags)
{
    EXPECT_EQ(MP_UI_ConvertToCompress(p.data(), p.width, p.height, flags), 0);
    return p;
}

Picture decoded(Picture p, int flags)
{
    EXPECT_EQ(MP_UI_ConvertFromCompress(p.data(), p.width, p.height, flags), 0);
    return p;
}

Picture roundTrip(const Picture &p, int flags)
{
    return decoded(encoded(p, flags), flags);
}

// What delta coding gives back: the upper 15 bits of each pixel, the lowest
// bit of the first pixel of its row.
Picture withoutLowestBit(Picture p)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 1; x < p.width; ++x)
            for (int c = 0; c < 3; ++c)
                p.at(x, y)[c] = static_cast<uint16_t>((p.at(x, y)[c] & ~1) | (p.at(0, y)[c] & 1));
    return p;
}

// Orthonormal 8 x 8 DCT-II coefficient (v, u) of a block, in double precision.
double referenceCoefficient(const uint16_t *block, int stride, int v, int u)
{
    const double pi = 3.14159265358979323846;
    double sum = 0.0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            sum += block[y * stride + x] * std::cos((2 * x + 1) * u * pi / 16.0)
                   * std::cos((2 * y + 1) * v * pi / 16.0);
    const double cu = u == 0 ? std::sqrt(0.5) : 1.0;
    const double cv = v == 0 ? std::sqrt(0.5) : 1.0;
    return 0.25 * cu * cv * sum;
}

} // namespace

TEST(CompressTransform, LosslessFlagsRoundTripExactly)
{
    const Picture noise = makeNoisePicture(37, 23, 11);
    for (int flags : {0, 1}) {
        EXPECT_EQ(comparePictures(roundTrip(noise, flags), noise), "") << flags;
    }
    EXPECT_EQ(comparePictures(encoded(noise, 0), noise), "");
}

TEST(CompressTransform, DeltaCodingKeepsOnlyTheUpperBitsAfterTheFirstPixel)
{
    Picture row = makePicture(3, 1, 0, 0, 0);
    const uint16_t values[3] = {1000, 1001, 1002};
    for (int x = 0; x < 3; ++x)
        row.at(x, 0)[0] = values[x];
    const Picture codes = encoded(row, 2);
    EXPECT_EQ(codes.at(0, 0)[0], 1000);
    EXPECT_EQ(codes.at(1, 0)[0], 32768);
    EXPECT_EQ(codes.at(2, 0)[0], 32769);
    const Picture back = decoded(codes, 2);
    EXPECT_EQ(back.at(1, 0)[0], 1000);
    EXPECT_EQ(back.at(2, 0)[0], 1002);

    const Picture noise = makeNoisePicture(37, 23, 5);
    for (int flags : {2, 3})
        EXPECT_EQ(comparePictures(roundTrip(noise, flags), withoutLowestBit(noise)), "") << flags;
}

// Flags 3, the older project mode: six byte planes of the delta codes.
TEST(CompressTransform, ByteplaneLayoutOfTheOlderProjectMode)
{
    const Picture noise = makeNoisePicture(7, 5, 3);
    const Picture codes = encoded(noise, 2);
    const Picture stored = encoded(noise, 3);
    const size_t n = 7 * 5;
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(stored.data());
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            const uint16_t code = codes.pixels[i * 3 + c];
            ASSERT_EQ(bytes[c * n + i], code & 0xFF) << i << " " << c;
            ASSERT_EQ(bytes[(c + 3) * n + i], code >> 8) << i << " " << c;
        }
    }
}

TEST(CompressTransform, ConstantWhiteBlockStoresOnlyItsMean)
{
    std::vector<uint16_t> block(64, 65535);
    std::vector<uint16_t> coefficients(64, 1);
    Dct(block.data(), coefficients.data(), 8, 8);
    EXPECT_EQ(coefficients[0], 40959);
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(coefficients[i], 32767) << i;
}

// Coefficient (v, u) sits at block row v, column u: the DCT of the block
// divided by 64, plus 32767.
TEST(CompressTransform, BlockTransformIsTheScaledCosineTransform)
{
    const Picture noise = makeNoisePicture(8, 8, 9);
    const std::vector<uint16_t> block = planeOf(noise, 1);
    std::vector<uint16_t> coefficients(64, 0);
    Dct(block.data(), coefficients.data(), 8, 8);
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            const double expected = referenceCoefficient(block.data(), 8, v, u) / 64.0 + 32767.0;
            EXPECT_NEAR(coefficients[v * 8 + u], expected, 4.0) << v << "," << u;
        }
    }
    // Columns and rows are not interchangeable: a horizontal ramp has energy
    // only in row 0.
    std::vector<uint16_t> ramp(64);
    for (int i = 0; i < 64; ++i)
        ramp[i] = static_cast<uint16_t>((i % 8) * 8000);
    Dct(ramp.data(), coefficients.data(), 8, 8);
    EXPECT_GT(std::abs(coefficients[1] - 32767), 100);
    EXPECT_EQ(coefficients[8], 32767);
}

TEST(CompressTransform, BlockTransformNeedsEightRows)
{
    std::vector<uint16_t> plane(16 * 7, 500);
    std::vector<uint16_t> out(16 * 7, 7);
    Dct(plane.data(), out.data(), 16, 7);
    IDct(plane.data(), out.data(), 16, 7);
    EXPECT_EQ(out, std::vector<uint16_t>(16 * 7, 7));
}

// Flags 8 on 20 x 12: per plane 64 groups of the two blocks of the first block
// row, then the right strip of 8 rows x 4 columns, then 4 bottom rows of 20.
TEST(CompressTransform, RegroupedLayoutOfTheCurrentProjectMode)
{
    const int w = 20;
    const int h = 12;
    Picture p = makeNoisePicture(w, h, 21);
    for (int i = 0; i < w * h; ++i)
        p.pixels[static_cast<size_t>(i) * 3] = 65535; // red: every block constant white
    const Picture stored = encoded(p, 8);
    const size_t n = static_cast<size_t>(w) * h;

    for (int c = 0; c < 3; ++c) {
        const std::vector<uint16_t> plane = planeOf(p, c);
        std::vector<uint16_t> dct(plane);
        Dct(plane.data(), dct.data(), w, h);
        const uint16_t *out = stored.data() + c * n;
        size_t k = 0;
        for (int j = 0; j < 64; ++j) {
            for (int bx : {0, 8}) {
                const uint16_t expected = dct[kZigzag[j][0] * w + bx + kZigzag[j][1]];
                ASSERT_EQ(out[k++], expected) << "plane " << c << " group " << j << " block " << bx;
                if (c == 0) {
                    ASSERT_EQ(expected, j == 0 ? 40959 : 32767);
                }
            }
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 16; x < 20; ++x)
                ASSERT_EQ(out[k++], plane[y * w + x]) << "strip " << x << "," << y;
        for (int y = 8; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(out[k++], plane[y * w + x]) << "bottom " << x << "," << y;
        EXPECT_EQ(k, n);
    }
}

TEST(CompressTransform, PicturesWithoutFullBlocksAreStoredPlanar)
{
    for (auto [w, h] : {std::pair{5, 17}, std::pair{17, 5}}) {
        const Picture noise = makeNoisePicture(w, h, 4);
        const Picture stored = encoded(noise, 8);
        const size_t n = static_cast<size_t>(w) * h;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(std::memcmp(stored.data() + c * n, planeOf(noise, c).data(), n * 2), 0);
        for (int flags : {4, 8})
            EXPECT_EQ(comparePictures(roundTrip(noise, flags), noise), "") << w << "x" << h;
    }
}

// The block modes quantise each coefficient with step 64: a smooth picture
// comes back close, and the pixels outside the full blocks come back exact.
TEST(CompressTransform, BlockModesRoundTripWithinTheQuantisation)
{
    const Picture gradient = makeGradientPicture(37, 23);
    for (int flags : {4, 8}) {
        const Picture back = roundTrip(gradient, flags);
        EXPECT_EQ(comparePictures(back, gradient, 64), "") << flags;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) {
                if (x < 32 && y < 16)
                    continue;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(back.at(x, y)[c], gradient.at(x, y)[c]);
            }
        }
    }
    const Picture white = makePicture(16, 16, 65535, 0, 30000);
    EXPECT_EQ(comparePictures(roundTrip(white, 8), white, 16), "");
}

// Steps apply in the order 2, 1, 4, 8 and are undone in the order 8, 4, 1, 2.
TEST(CompressTransform, CombinedFlagsApplyTheStepsInOrder)
{
    const Picture noise = makeNoisePicture(19, 17, 8);
    for (int flags = 0; flags < 16; ++flags) {
        Picture stepwise = noise;
        for (int step : {2, 1, 4, 8})
            if (flags & step)
                stepwise = encoded(stepwise, step);
        const Picture stored = encoded(noise, flags);
        EXPECT_EQ(comparePictures(stored, stepwise), "") << flags;

        Picture undone = stored;
        for (int step : {8, 4, 1, 2})
            if (flags & step)
                undone = decoded(undone, step);
        EXPECT_EQ(comparePictures(decoded(stored, flags), undone), "") << flags;
    }
}

TEST(CompressTransform, MissingBufferEmptyPictureAndFailedAllocation)
{
    EXPECT_EQ(MP_UI_ConvertToCompress(nullptr, 4, 4, 8), -2);
    EXPECT_EQ(MP_UI_ConvertFromCompress(nullptr, 4, 4, 8), -2);
    uint16_t pixel[3] = {1, 2, 3};
    for (int flags : {1, 2, 8}) {
        EXPECT_EQ(MP_UI_ConvertToCompress(pixel, 0, 5, flags), 0);
        EXPECT_EQ(MP_UI_ConvertFromCompress(pixel, -3, 5, flags), 0);
    }
    EXPECT_EQ(pixel[0], 1);
    // A temporary of 6 x 2^40 bytes cannot be had: nothing is touched, and the
    // caller learns it must not store the buffer under that mode.
    for (int flags : {1, 4, 8, 3}) {
        EXPECT_EQ(MP_UI_ConvertToCompress(pixel, 1 << 20, 1 << 20, flags), -1);
        EXPECT_EQ(MP_UI_ConvertFromCompress(pixel, 1 << 20, 1 << 20, flags), -1);
    }
    EXPECT_EQ(pixel[2], 3);
}

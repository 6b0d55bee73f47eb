// Samplers: clamping bilinear and nearest-pixel samplers at edges and outside
// the picture, the wrapped (seamless) samplers, and the alignment samplers
// with their table weights.

#include "engine/imaging/samplers.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace test_samplers {

using testsupport::Picture;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One channel value per column on every row and channel.
Picture rowPicture(const std::vector<uint16_t> &columns, int height)
{
    Picture p = testsupport::makePicture(static_cast<int>(columns.size()), height, 0, 0, 0);
    for (int y = 0; y < height; ++y) {
        for (size_t x = 0; x < columns.size(); ++x) {
            uint16_t *px = p.at(static_cast<int>(x), y);
            px[0] = px[1] = px[2] = columns[x];
        }
    }
    return p;
}

int greenAt(const Picture &p, float x, float y)
{
    // The picture's own width and height are passed, so the sampler clamps against exactly the
    // columns that rowPicture built.
    return MP_tex2D16intBilinearGreenToInt(p.width, p.height, p.data(), x, y);
}

// An integer position has no fraction, so each channel must equal the stored value times
// MP_INV65535 exactly; EXPECT_EQ compares the floats bit for bit.
TEST(ClampingSampler, ExactPixelPositionsReadThePixel)
{
    const Picture p = testsupport::makeNoisePicture(37, 23, 5);
    for (int y : {0, 11, 22}) {
        for (int x : {0, 17, 36}) {
            const MP_float3 c = MP_tex2D16intBilinear(p.width, p.height, p.data(), x, y);
            EXPECT_EQ(c.x, p.at(x, y)[0] * MP_INV65535);
            EXPECT_EQ(c.y, p.at(x, y)[1] * MP_INV65535);
            EXPECT_EQ(c.z, p.at(x, y)[2] * MP_INV65535);
        }
    }
}

TEST(ClampingSampler, EdgesAndOutside)
{
    // Every row is the same and y = 1.0 is an exact row, so only the column weights decide each
    // result.
    const Picture p = rowPicture({1000, 3000, 5000, 9000}, 3);
    struct Case
    {
        float x;
        int expected;
    } cases[] = {
        {1.5f, 4000},  // halfway between 3000 and 5000
        {1.25f, 3500},
        {3.5f, 9000},  // width - 0.5: both cell columns are the border column
        {250.0f, 9000},
        {-0.5f, 0},    // (-8192 x 3000 + 24576 x 1000) >> 14
        {-0.25f, 500}, // extrapolated toward the inner neighbour
    };
    // For -0.25 the 14-bit weights are 20480 on column 0 and -4096 on column 1: (20480 × 1000 -
    // 4096 × 3000) >> 14 = 8192000 >> 14 = 500.
    for (const Case &c : cases)
        EXPECT_EQ(greenAt(p, c.x, 1.0f), c.expected) << "x " << c.x;
}

TEST(ClampingSampler, CornerExtrapolationDoesNotWrap)
{
    // A bright corner pixel and dark neighbours: the weighted sums need more
    // than 32 bits.
    Picture p = testsupport::makePicture(4, 4, 0, 0, 0);
    p.at(0, 0)[0] = 65535;
    p.at(0, 0)[1] = 65535;
    int r = 0, g = 0, b = 0;
    // At (-0.5, -0.5) the corner gets weight 24576 / 16384 = 1.5 on each axis, so 65535 × 2.25 =
    // 147453.75, truncated to 147453; the product 24576 × 24576 × 65535 is far above 2^32.
    MP_tex2D16intBilinearToInt(p.width, p.height, p.data(), &r, &g, &b, -0.5f, -0.5f);
    EXPECT_EQ(r, 147453);
    EXPECT_EQ(g, 147453);
    EXPECT_EQ(b, 0);
    const MP_float3 c = MP_tex2D16intBilinear(p.width, p.height, p.data(), -0.5f, -0.5f);
    EXPECT_NEAR(c.x, 2.25f, 1e-4f);
    // The red-green sampler must give exactly the first two channels of the full sampler at the
    // same extrapolated corner.
    const MP_float3 rg = MP_tex2D16intBilinearRG(p.width, p.height, p.data(), -0.5f, -0.5f);
    EXPECT_EQ(rg.x, c.x);
    EXPECT_EQ(rg.y, c.y);
}

TEST(ClampingSampler, DeviationOfTheChannelMean)
{
    Picture p = testsupport::makePicture(2, 2, 0, 0, 0);
    uint16_t *px = p.at(1, 1);
    px[0] = 65535;
    px[1] = 32768;
    px[2] = 0;
    // The expected value is the squared difference between 0.3333 times the channel sum at pixel
    // (1, 1) and 0.1; blue is 0, so it adds nothing.
    const float r = 65535 * MP_INV65535, g = 32768 * MP_INV65535;
    const float d = (r + g + 0.0f) * 0.3333f - 0.1f;
    EXPECT_FLOAT_EQ(MP_tex2D16intBilinearAddVar(2, 2, p.data(), 0.1f, 1.0f, 1.0f), d * d);
    // The integer position (5, 9) lies beyond the 2 × 2 picture and must land on the same pixel
    // (1, 1).
    EXPECT_FLOAT_EQ(MP_tex2D16intClipAddVar(5, 9, 2, 2, p.data(), 0.1f), d * d);
}

TEST(NearestSampler, CoordinatesAreClamped)
{
    const Picture p = testsupport::makeNoisePicture(37, 23, 9);
    int r = 0, g = 0, b = 0;
    // -5.7 clamps to column 0 and 100.2 to row 22, the last row of the 23.
    MP_tex2D16intToInt(p.width, p.height, p.data(), &r, &g, &b, -5.7f, 100.2f);
    EXPECT_EQ(r, p.at(0, 22)[0]);
    EXPECT_EQ(g, p.at(0, 22)[1]);
    EXPECT_EQ(b, p.at(0, 22)[2]);
    // 12.9 and 3.99 are truncated, not rounded, to pixel (12, 3).
    EXPECT_EQ(MP_tex2D16intGreenToInt(p.width, p.height, p.data(), 12.9f, 3.99f), p.at(12, 3)[1]);
    // Column 40 clamps to 36 and row -3 to 0.
    const MP_float3 c = MP_tex2D16intClip(40, -3, p.width, p.height, p.data());
    EXPECT_EQ(c.z, p.at(36, 0)[2] * MP_INV65535);
}

TEST(SeamlessSampler, WrapsBothAxes)
{
    std::vector<uint16_t> columns(100, 0);
    columns[98] = 1000;
    columns[99] = 5000;
    columns[0] = 7000;
    // Only columns 98, 99 and 0 are non-zero, so any wrong wrap reads 0 and fails.
    const Picture p = rowPicture(columns, 5);
    // -1.25 is raised to 98.75: columns 98 and 99 with fx = 12288.
    EXPECT_FLOAT_EQ(MP_tex2D16intBilinearSeemlessG(p.width, p.height, p.data(), -1.25f, 2.0f),
                    4000 * MP_INV65535);
    // Right of the last column the cell wraps to column 0.
    const MP_float3 c = MP_tex2D16intBilinearSeemless(p.width, p.height, p.data(), 99.5f, -3.0f);
    // 99.5 mixes column 99 and the wrapped column 0 half and half: (5000 + 7000) / 2 = 6000; row
    // -3 wraps within the 5 rows.
    EXPECT_FLOAT_EQ(c.x, 6000 * MP_INV65535);
    EXPECT_EQ(MP_tex2D16intSeemless(p.width, p.height, p.data(), -1.0f, 0.0f).y, 5000 * MP_INV65535);
    EXPECT_EQ(MP_tex2D16intSeemless(p.width, p.height, p.data(), 200.0f, 7.0f).y, 7000 * MP_INV65535);
    // Far-off positions still wrap (and return promptly).
    EXPECT_EQ(MP_tex2D16intSeemless(p.width, p.height, p.data(), -300.0f, 0.0f).y, 7000 * MP_INV65535);
    // -10001.25 plus 101 × 100 is 98.75, the same cell as -1.25, so the result is again 4000.
    EXPECT_FLOAT_EQ(MP_tex2D16intBilinearSeemlessG(p.width, p.height, p.data(), -10001.25f, 0.0f),
                    4000 * MP_INV65535);
}

// Linear curve weights for the alignment samplers; the table is put back.
class AlignSampler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is global; it is saved whole so that TearDown can put back whatever other code
        // stored there.
        std::memcpy(m_saved, MP_izoomtable, sizeof m_saved);
        for (int i = 0; i < MP_TABLE_SIZE; ++i)
            MP_izoomtable[i] = static_cast<int32_t>(static_cast<int64_t>(i) * 16384 / 65535);
    }
    void TearDown() override { std::memcpy(MP_izoomtable, m_saved, sizeof m_saved); }

private:
    int32_t m_saved[MP_TABLE_SIZE];
};

TEST_F(AlignSampler, PixelUsesTableWeights)
{
    const Picture p = rowPicture({1000, 3000, 5000}, 2);
    uint16_t out[3] = {};
    MP_tex2D16intAlignToUShort(p.width, p.height, p.data(), out, 0.5f, 0.0f);
    // The fraction 0.5 selects table index 32767; that weight goes to column 1 and the rest of
    // 16384 to column 0.
    const int w = MP_izoomtable[32767];
    EXPECT_EQ(out[0], (w * 3000 + (16384 - w) * 1000) >> 14);
    // Past the right edge both columns are the last one.
    MP_tex2D16intAlignToUShort(p.width, p.height, p.data(), out, 2.7f, 1.0f);
    // 2.7 lies in the last column, whose right neighbour clamps to itself, so all weight lands on
    // 5000.
    EXPECT_EQ(out[1], 5000);
    // A negative fraction picks the weight from the upper end of the table.
    Picture q = testsupport::makePicture(1, 2, 0, 0, 0);
    q.at(0, 1)[0] = 16384;
    MP_tex2D16intAlignToUShort(1, 2, q.data(), out, 0.0f, -0.5f);
    const int wy = MP_izoomtable[(-32767) & 0xFFFF];
    // Row 0 is black, so only row 1 contributes, scaled by the weight the masked index 32769
    // reads.
    EXPECT_EQ(out[0], (wy * 16384) >> 14);
}

TEST_F(AlignSampler, LineMatchesSinglePixels)
{
    const Picture p = testsupport::makeNoisePicture(37, 23, 3);
    std::vector<uint16_t> line(37 * 3);
    MP_line2D16intAlignToUShort(p.width, p.height, p.data(), line.data(), -2.3f, 0.93f, 7.4f);
    // The position is stepped in float the same way the line is expected to step, so both see
    // identical rounding.
    float x = -2.3f;
    for (int i = 0; i < 37; ++i, x += 0.93f) {
        uint16_t px[3];
        MP_tex2D16intAlignToUShort(p.width, p.height, p.data(), px, x, 7.4f);
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(line[i * 3 + c], px[c]) << i;
    }
}

TEST_F(AlignSampler, ClippingLineLeavesOutsidePixelsUntouched)
{
    const Picture p = testsupport::makeNoisePicture(10, 4, 4);
    std::vector<uint16_t> clipped(30, 0xBEEF);
    std::vector<uint16_t> plain(30, 0);
    // Start -3 with step 1 puts samples 0 to 2 left of the picture; they must keep 0xBEEF while
    // sample 3 onward matches the unclipped line.
    MP_lineclip2D16intAlignToUShort(p.width, p.height, p.data(), clipped.data(), -3.0f, 1.0f, 1.0f);
    MP_line2D16intAlignToUShort(p.width, p.height, p.data(), plain.data(), -3.0f, 1.0f, 1.0f);
    for (int i = 0; i < 10; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (i < 3)
                EXPECT_EQ(clipped[i * 3 + c], 0xBEEF) << i;
            else
                EXPECT_EQ(clipped[i * 3 + c], plain[i * 3 + c]) << i;
        }
    }
}

TEST(SamplerSafety, HostileInputReadsNothingOutside)
{
    const Picture p = testsupport::makeNoisePicture(3, 2, 1);
    const float positions[] = {kNaN, std::numeric_limits<float>::infinity(), -1e30f, 1e30f, -1.0f,
                               2.5f};
    // Results are not checked: every sampler must simply return for NaN, infinite and huge
    // coordinates in both axes.
    for (float x : positions) {
        for (float y : positions) {
            int r, g, b;
            MP_tex2D16intBilinear(p.width, p.height, p.data(), x, y);
            MP_tex2D16intBilinearToInt(p.width, p.height, p.data(), &r, &g, &b, x, y);
            MP_tex2D16intToInt(p.width, p.height, p.data(), &r, &g, &b, x, y);
            MP_tex2D16intSeemless(p.width, p.height, p.data(), x, y);
            MP_tex2D16intBilinearSeemless(p.width, p.height, p.data(), x, y);
            // Nine slots hold three pixels of three channels, the line length for a picture 3
            // wide.
            uint16_t out[9];
            MP_tex2D16intAlignToUShort(p.width, p.height, p.data(), out, x, y);
            MP_lineclip2D16intAlignToUShort(p.width, p.height, p.data(), out, x, 1.0f, y);
            MP_line2D16intAlignToUShort(p.width, p.height, p.data(), out, x, kNaN, y);
        }
    }
    // An empty picture gives 0 and reads nothing.
    int r = 1, g = 1, b = 1;
    // A zero width must set all three outputs to 0, replacing the 1s.
    MP_tex2D16intBilinearToInt(0, 5, p.data(), &r, &g, &b, 0.0f, 0.0f);
    EXPECT_EQ(r + g + b, 0);
    EXPECT_EQ(MP_tex2D16intBilinearSeemless(4, 0, p.data(), 1.0f, 1.0f).x, 0.0f);
    EXPECT_EQ(MP_tex2D16intGreenToInt(4, 4, nullptr, 1.0f, 1.0f), 0);
    EXPECT_EQ(MP_tex2D16intClip(0, 0, -1, -1, p.data()).y, 0.0f);
}

} // namespace

} // namespace test_samplers

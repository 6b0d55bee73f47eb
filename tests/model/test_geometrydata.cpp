/*
 * Checks how a geometry set moves between a flat array of eight floats and SGeometryData through
 * FromFlat and ToFlat, and how CGeometryBlock edits a block of GEOMETRY_BLOCK_FLOATS floats
 * holding up to 32 sets. The tests trace values through these round trips: rounding of the stored
 * direction, clamping of the centre, the defaults of a new set, and the block's add, delete,
 * duplicate and invert slot rules.
 */
#include "model/geometrydata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The first value is the direction and the seventh the horizontal centre; the others are fixed, so
// a round trip shows they are left untouched.
std::vector<float> FlatSet(float direction, float centerx)
{
    return {direction, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, centerx, 0.2f};
}

} // namespace

// Stored directions round to the nearest type; anything but 1 and 2 is
// unused, and the values come into the editor clamped.
TEST(GeometryData, FlatToEditorAndBack)
{
    // Worked cases: 1.4 is written as 1 and 1.5 as 2, while 2.6, 0.49, −1 and NaN are all written
    // as 0.
    const struct
    {
        float direction;
        float written;
    } cases[] = {{1.4f, 1.0f}, {2.6f, 0.0f}, {1.5f, 2.0f}, {0.49f, 0.0f}, {2.0f, 2.0f}, {-1.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto &c : cases) {
        const auto flat = FlatSet(c.direction, 0.5f);
        float out[8] = {};
        SGeometryData::FromFlat(flat.data()).ToFlat(out);
        EXPECT_EQ(out[0], c.written) << c.direction;
        EXPECT_EQ(out[1], 0.3f);
        EXPECT_EQ(out[7], 0.2f);
    }
    const auto far = FlatSet(1.0f, 1.3f);
    // A centre of 1.3 comes back as 1.0, and a NaN centre comes back as 0.
    EXPECT_EQ(static_cast<float>(SGeometryData::FromFlat(far.data()).centerx), 1.0f);
    const auto nan = FlatSet(1.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(static_cast<float>(SGeometryData::FromFlat(nan.data()).centerx), 0.0f);
}

TEST(GeometryData, DefaultsOfNewSets)
{
    SGeometryData d;
    EXPECT_EQ(d.type, 0u);
    EXPECT_EQ(static_cast<float>(d.intensity), 0.0f);
    d.SetDefaults(false);
    float out[8] = {};
    d.ToFlat(out);
    const float expected[8] = {2.0f, 0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

// A block of zeros has no set; adding takes the lowest unused index and
// stops at 32; deleting shifts the later sets down; duplicates are centred.
TEST(GeometryData, BlockEditingRules)
{
    std::vector<float> zeros(GEOMETRY_BLOCK_FLOATS, 0.0f);
    CGeometryBlock block = CGeometryBlock::FromFlat(zeros.data());
    EXPECT_EQ(block.FirstUnused(), 0);
    EXPECT_EQ(block.Add(true), 0);
    EXPECT_EQ(block.Add(false), 1);
    EXPECT_EQ(block.Add(true), 2);
    block[1].sizeh = 0.9f;
    block[2].sizeh = 0.1f;
    // Deleting slot 0 shifts the set added with false (type 2, sizeh 0.9) to 0 and the one added
    // with true (type 1, sizeh 0.1) to 1, leaving slot 2 at type 0.
    block.Delete(0);
    EXPECT_EQ(block[0].type, 2u);
    EXPECT_EQ(static_cast<float>(block[0].sizeh), 0.9f);
    EXPECT_EQ(block[1].type, 1u);
    EXPECT_EQ(static_cast<float>(block[1].sizeh), 0.1f);
    EXPECT_EQ(block[2].type, 0u);

    block[0].centerx = 0.1f;
    // The duplicate lands in the first unused slot, 2; it keeps sizeh 0.9, but its centerx is
    // reset from 0.1 to 0.5.
    EXPECT_EQ(block.Duplicate(0), 2);
    EXPECT_EQ(static_cast<float>(block[2].centerx), 0.5f);
    EXPECT_EQ(static_cast<float>(block[2].sizeh), 0.9f);
    block.Invert(2);
    EXPECT_EQ(block[2].type, 1u);

    // Add returns −1 once all 32 slots are taken, which ends the loop.
    while (block.Add(true) >= 0) {
    }
    EXPECT_EQ(block.FirstUnused(), -1);
    EXPECT_EQ(block.Duplicate(0), -1);
    // Out-of-range indices are passed in; ToFlat below still writes the block.
    block.Delete(99);
    block.Invert(-1);

    std::vector<float> flat(GEOMETRY_BLOCK_FLOATS, -1.0f);
    block.ToFlat(flat.data());
    // Index 8 × 31 is the type of the last of the 32 sets, filled by Add(true).
    EXPECT_EQ(flat[8 * 31], 1.0f);
}

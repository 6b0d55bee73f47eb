// Layer blending: every blend mode's formula, the opacity mix, the final limits
// and the combo order of the dock.

#include "engine/imaging/layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

// One row of the mode table: the mode, the input channel a, the effect channel b and the value
// MP_calcLayerMethod must give for all three channels.
struct ModeCase
{
    // Mode 99 lies past the named modes; its row expects the effect channel back unchanged.
    int mode;
    float a; // input channel
    float b; // effect channel
    float expected;
};

// Grey colours throughout, so the brightness q of modes 28..30 is 3b x factor.
const ModeCase kModeCases[] = {
    {1, 0.25f, 0.6f, 0.6f},
    {2, 0.25f, 0.6f, 0.25f},
    {3, 0.25f, 0.6f, 0.15f},
    {4, 0.25f, 0.6f, 0.425f},
    {5, 0.25f, 0.6f, 0.2524876f},
    {6, 0.25f, 0.6f, 0.95f},
    {7, 0.25f, 0.6f, 0.35f},
    {7, 0.6f, 0.25f, 0.35f},
    {8, 0.25f, 0.6f, 0.85f},
    {9, 0.25f, 0.6f, 0.7f},
    {10, 0.25f, 0.6f, 0.55f},
    {11, 0.25f, 0.6f, 0.0625f / 0.601f},
    {11, 0.6f, 0.25f, 0.0625f / 0.601f},
    {12, 0.25f, 0.6f, 0.48f},
    {12, 0.75f, 0.6f, 0.6872983f},
    {12, 0.75f, -0.2f, 0.0f},
    {13, 0.25f, 0.6f, 0.3f},
    {13, 0.75f, 0.6f, 0.8f},
    {14, 0.25f, 0.6f, 0.6f / 0.751f},
    {15, 0.25f, 0.6f, 1.0f - 0.4f / 0.251f},
    {16, 0.25f, 0.6f, 0.85f},
    {17, 0.3f, 0.4f, -0.3f},
    {18, 0.25f, 0.6f, 0.1f},
    {19, 0.25f, 0.6f, 1.0f - 0.4f / 0.501f},
    {19, 0.75f, 0.6f, 0.6f / 0.501f},
    {20, 0.25f, 0.6f, 0.5f},
    {20, 0.75f, 0.6f, 0.6f},
    {20, 0.75f, 0.2f, 0.5f},
    {21, 0.5f, 0.2f, 0.0f},
    {21, 0.75f, 0.6f, 1.0f},
    {22, 0.25f, 0.6f, 0.36f / 0.751f},
    {23, 0.25f, 0.6f, 0.0625f / 0.401f},
    {23, 0.25f, 1.5f, 0.0625f / 0.001f},
    {24, 0.25f, 0.6f, 0.65f},
    {25, 0.25f, 0.6f, 0.6f / 0.251f},
    {26, 0.25f, 0.6f, 0.4812743f},
    {27, 0.25f, 0.6f, 0.4596194f},
    {28, 0.25f, 0.6f, 0.6f - 0.5f * (1.8f * 0.333f - 0.25f)},
    {29, 0.25f, 0.6f, 0.6f + 0.5f * (1.8f * 0.333f - 0.25f)},
    {30, 0.25f, 0.6f, 0.4f},
    {30, 0.25f, 0.2f, 0.1f},
    {31, 0.25f, 0.6f, 0.49f},
    {32, 0.25f, 0.6f, 0.6f},
    {99, 0.25f, 0.6f, 0.6f},
};

// Filling all three channels alike lets each row check every channel against one expected value.
void grey(float v, float *c)
{
    c[0] = c[1] = c[2] = v;
}

TEST(LayerBlend, EveryModeFollowsItsFormula)
{
    for (const ModeCase &m : kModeCases) {
        float c0[3], ce[3], out[3];
        grey(m.a, c0);
        grey(m.b, ce);
        // MP_calcLayerMethod applies no final limits: rows such as mode 17 giving -0.3 and mode 23
        // giving 0.0625 / 0.001 = 62.5 lie outside 0..1 and still pass.
        MP_calcLayerMethod(m.mode, c0, ce, out);
        for (int c = 0; c < 3; ++c) {
            // The tolerance grows with the expected value, so large results such as 62.5 get a
            // proportionally wider band than results near 0.
            EXPECT_NEAR(out[c], m.expected, 2e-6f * std::max(1.0f, std::fabs(m.expected)))
                << "mode " << m.mode << " A " << m.a << " B " << m.b;
        }
    }
}

TEST(LayerBlend, BrightnessModesUseTheEffectColour)
{
    const float c0[3] = {0.25f, 0.5f, 0.75f};
    const float ce[3] = {0.9f, 0.3f, 0.0f};
    float out[3];
    // The brightness q comes from the effect colour only: (0.9 + 0.3 + 0.0) x 0.333 = 0.3996.
    const float q28 = (0.9f + 0.3f + 0.0f) * 0.333f;
    MP_calcLayerMethod(28, c0, ce, out);
    // Mode 28 moves each channel away from the effect by half of q minus the input: 0.9 - 0.5 x
    // (0.3996 - 0.25) = 0.8252.
    EXPECT_FLOAT_EQ(out[0], 0.9f - 0.5f * (q28 - 0.25f));
    EXPECT_FLOAT_EQ(out[2], 0.0f - 0.5f * (q28 - 0.75f));
    MP_calcLayerMethod(29, c0, ce, out);
    EXPECT_FLOAT_EQ(out[1], 0.3f + 0.5f * (q28 - 0.5f));
    // q = 1.2 x 0.33333 < 0.5: the multiply branch for every channel, whatever
    // the input channel.
    MP_calcLayerMethod(30, c0, ce, out);
    // Since q is below 0.5, each channel takes 2ab: 2 x 0.25 x 0.9 = 0.45.
    EXPECT_FLOAT_EQ(out[0], 2.0f * 0.25f * 0.9f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    const float bright[3] = {0.9f, 0.6f, 0.3f}; // q = 1.8 x 0.33333 >= 0.5
    MP_calcLayerMethod(30, c0, bright, out);
    // With q = 0.5994 the screen form 1 - 2(1 - a)(1 - b) applies, giving 1 - 2 x 0.75 x 0.1 =
    // 0.85 for red.
    EXPECT_FLOAT_EQ(out[0], 1.0f - 2.0f * 0.75f * 0.1f);
    EXPECT_FLOAT_EQ(out[1], 1.0f - 2.0f * 0.5f * 0.4f);
}

TEST(LayerBlend, NotANumberBrightnessTakesTheScreenBranch)
{
    const float c0[3] = {0.25f, 0.25f, 0.25f};
    const float ce[3] = {std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.2f};
    float out[3];
    MP_calcLayerMethod(30, c0, ce, out);
    // A NaN in the red channel makes q NaN, so the test q < 0.5 fails and even green takes the
    // screen form: 1 - 2 x 0.75 x 0.8 = -0.2, left unlimited.
    EXPECT_FLOAT_EQ(out[1], 1.0f - 2.0f * 0.75f * 0.8f);
}

struct OpacityCase
{
    int mode;
    float a;
    float b;
    float opacity;
    float expected;
};

// From the rows: the result is blend x opacity + input x (1 - opacity), with opacity held to at
// most 1, then limited to 0..1. Mode 16 with 0.7 and 0.6 adds to 1.3 and ends at 1.
TEST(LayerBlend, OpacityMixAndLimits)
{
    const OpacityCase cases[] = {
        {0, 0.3f, 1.7f, 1.0f, 1.0f},         // effect limited
        {0, 0.3f, -0.2f, 1.0f, 0.0f},
        {0, 0.3f, 0.6f, 2.0f, 0.6f},         // opacity above 1 leaves r
        {3, 0.8f, 0.5f, 0.5f, 0.6f},         // 0.4 x 0.5 + 0.8 x 0.5
        {17, 0.3f, 0.4f, 1.0f, 0.0f},        // -0.3 limited
        {21, 0.5f, 0.2f, 1.0f, 0.0f},
        {33, 0.3f, 0.6f, 0.25f, 0.6f * 0.25f + 0.3f * 0.75f},
        {99, 0.3f, 0.6f, 1.0f, 0.6f},
        {-4, 0.3f, 0.6f, 0.5f, 0.45f},       // no blend, only mix
        {1, 0.3f, 0.6f, 0.0f, 0.3f},         // opacity 0 keeps the input
        {16, 0.7f, 0.6f, 1.0f, 1.0f},
    };
    for (const OpacityCase &t : cases) {
        float c0[3], ce[3], out[3];
        grey(t.a, c0);
        grey(t.b, ce);
        MP_calcLayerMethodOpacity(t.mode, c0, ce, t.opacity, out);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], t.expected, 1e-6f) << "mode " << t.mode << " opacity " << t.opacity;
    }
}

// The comparison is exact, not near: modes 32 and above must reach the same bits as mode 0 at the
// same opacity.
TEST(LayerBlend, ModesAboveThirtyOneActAsNormal)
{
    const float c0[3] = {0.1f, 0.5f, 0.9f};
    const float ce[3] = {0.7f, 0.2f, 0.4f};
    float normal[3], other[3];
    MP_calcLayerMethodOpacity(0, c0, ce, 0.6f, normal);
    for (int mode : {32, 33, 36, 99, 1000}) {
        MP_calcLayerMethodOpacity(mode, c0, ce, 0.6f, other);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(other[c], normal[c]) << "mode " << mode;
    }
}

TEST(LayerBlend, ResultIsAlwaysWritableEvenFromNotANumber)
{
    // Square roots of negative effect channels give not-a-number; the final
    // limits turn it into 0 so the pixel can be written back.
    const float c0[3] = {0.5f, 0.5f, 0.5f};
    const float ce[3] = {-0.5f, -0.5f, -0.5f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float hostile[3] = {nan, std::numeric_limits<float>::infinity(), -1e30f};
    // The range covers -1 and the unnamed modes 32 and 33 as well as every named mode.
    for (int mode = -1; mode <= 33; ++mode) {
        float out[3];
        MP_calcLayerMethodOpacity(mode, c0, ce, 0.7f, out);
        for (float v : out)
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << "mode " << mode;
        // NaN, infinity and -1e30 serve as both the input and the effect, with a NaN opacity, and
        // every channel must still land in 0..1.
        MP_calcLayerMethodOpacity(mode, hostile, hostile, nan, out);
        for (float v : out)
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << "mode " << mode;
    }
}

TEST(LayerBlend, OutputMayAliasAnInput)
{
    const float c0[3] = {0.2f, 0.4f, 0.6f};
    float ce[3] = {0.5f, 0.5f, 0.5f};
    float expected[3];
    MP_calcLayerMethodOpacity(3, c0, ce, 0.5f, expected);
    // Here the output array is the effect array itself, and the result must match the run that
    // wrote to a separate array.
    MP_calcLayerMethodOpacity(3, c0, ce, 0.5f, ce);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(ce[c], expected[c]);
}

TEST(LayerBlend, ComboListsEveryModeOnceInTheDockOrder)
{
    // A set of size 32 whose least element is 0 and greatest is 31 means every mode from 0 to 31
    // appears in the combo order.
    std::set<int> seen(std::begin(MP_LayerModeComboOrder), std::end(MP_LayerModeComboOrder));
    EXPECT_EQ(seen.size(), 32u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 31);
    // Modes 3 and 4 swap places in the combo order; MP_LayerModeToComboIndex is the reverse lookup
    // and gives -1 for a mode such as 32 that is not listed.
    EXPECT_EQ(MP_LayerModeComboOrder[3], 4);
    EXPECT_EQ(MP_LayerModeComboOrder[4], 3);
    EXPECT_EQ(MP_LayerModeComboOrder[31], 25);
    EXPECT_EQ(MP_LayerModeToComboIndex(11), 29);
    EXPECT_EQ(MP_LayerModeToComboIndex(32), -1);
    // The labels are indexed by mode number: mode 25, the division row of the table, carries the
    // label "Blendmode Division".
    EXPECT_EQ(std::string(MP_LayerModeLabels[0]), "Blendmode Normal");
    EXPECT_EQ(std::string(MP_LayerModeLabels[30]), "Blendmode Überblenden");
    EXPECT_EQ(std::string(MP_LayerModeLabels[25]), "Blendmode Division");
}

} // namespace

// Curve helpers: the natural cubic spline through six control points (table,
// single values, record coefficients), coincident knots, and the Lagrange and
// parabola interpolants.

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/imaging/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_spline {

namespace {

// x1, y1, ..., x6, y6
using Row = std::vector<float>;

const Row kIdentity = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
const Row kCoincident = {0.0f, 0.0f, 0.4f, 0.2f, 0.4f, 0.6f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};

std::vector<float> fullTable(const Row &row)
{
    std::vector<float> table(MP_TABLE_SIZE, -5.0f);
    MP_cubicSplineTableRow(0, MP_TABLE_SIZE, table.data(), row.data());
    return table;
}

float spline(int limit, float x, const Row &r)
{
    return MP_cubicSplineRow(limit, x, r.data());
}

TEST(Spline, PassesThroughInnerPointsAndPinnedEnds)
{
    for (float x : {0.2f, 0.4f, 0.6f, 0.8f})
        EXPECT_NEAR(spline(0, x, kIdentity), x, 1e-6f);
    EXPECT_NEAR(spline(0, -0.01f, kIdentity), 0.0f, 1e-6f);
    // The last segment is the constant y6 from 1.01 on.
    EXPECT_EQ(spline(0, 1.01f, kIdentity), 1.0f);
    EXPECT_EQ(spline(0, 3.0f, kIdentity), 1.0f);
    // Stored x1 and x6 are not knots: the curve bends away from the diagonal
    // near the ends.
    EXPECT_NE(spline(0, 0.05f, kIdentity), 0.05f);
}

TEST(Spline, TableMatchesSingleValuesAndIsLimited)
{
    const Row wavy = {0.0f, 0.1f, 0.2f, 0.9f, 0.4f, 0.0f, 0.6f, 1.0f, 0.8f, 0.1f, 1.0f, 0.5f};
    const std::vector<float> table = fullTable(wavy);
    for (int i = 0; i < MP_TABLE_SIZE; i += 997) {
        const float x = static_cast<float>(i) * MP_INV65535;
        EXPECT_NEAR(table[i], spline(1, x, wavy), 2e-6f) << i;
        EXPECT_GE(table[i], 0.0f);
        EXPECT_LE(table[i], 1.0f);
    }
    // This curve overshoots: unlimited values leave 0..1, limited ones do not.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float v = spline(0, i * 0.01f, wavy);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.0f);
    EXPECT_GT(high, 1.0f);
}

TEST(Spline, TableBandsAreIndependent)
{
    const std::vector<float> whole = fullTable(kIdentity);
    std::vector<float> banded(MP_TABLE_SIZE + 4, -5.0f);
    const int ends[] = {0, 21845, 43690, MP_TABLE_SIZE};
    for (int k = 0; k < 3; ++k)
        MP_cubicSplineTableRow(ends[k], ends[k + 1], banded.data(), kIdentity.data());
    for (int i = 0; i < MP_TABLE_SIZE; ++i)
        ASSERT_EQ(banded[i], whole[i]) << i;
    EXPECT_EQ(banded[MP_TABLE_SIZE], -5.0f); // end is exclusive
}

TEST(Spline, EqualValuesGiveAConstant)
{
    const Row flat = {0.0f, 0.7f, 0.2f, 0.7f, 0.5f, 0.7f, 0.6f, 0.7f, 0.9f, 0.7f, 1.0f, 0.7f};
    EXPECT_EQ(spline(0, 0.33f, flat), 0.7f);
    EXPECT_EQ(spline(1, 5.0f, flat), 0.7f);
    // The shortcut returns y1 unlimited.
    const Row high = {0.0f, 3.0f, 0.2f, 3.0f, 0.4f, 3.0f, 0.6f, 3.0f, 0.8f, 3.0f, 1.0f, 3.0f};
    EXPECT_EQ(spline(1, 0.5f, high), 3.0f);
    for (float v : fullTable(flat))
        ASSERT_NEAR(v, 0.7f, 1e-6f);
}

TEST(Spline, CoincidentKnotsKeepTheCurve)
{
    // Two equal inner x values used to divide by zero and lose every entry.
    const std::vector<float> table = fullTable(kCoincident);
    for (int i = 0; i < MP_TABLE_SIZE; ++i) {
        ASSERT_TRUE(std::isfinite(table[i])) << i;
        ASSERT_GE(table[i], 0.0f) << i;
        ASSERT_LE(table[i], 1.0f) << i;
    }
    for (int i = 0; i <= 100; ++i)
        ASSERT_TRUE(std::isfinite(spline(0, i * 0.01f, kCoincident))) << i;
    MP_Params params{};
    MP_cubicSplineCoefficientsRow(&params, kCoincident.data());
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(std::isfinite(params.a[k]) && std::isfinite(params.b[k])
                    && std::isfinite(params.c[k]) && std::isfinite(params.d[k]))
            << k;
    }
    // The curve still meets the points around the double knot.
    EXPECT_NEAR(table[static_cast<int>(0.6f * 65535.0f + 0.5f)], 0.6f, 1e-3f);
    EXPECT_NEAR(table[static_cast<int>(0.8f * 65535.0f + 0.5f)], 0.8f, 1e-3f);
}

TEST(Spline, AllKnotsTogetherStayFinite)
{
    const Row pile = {0.5f, 0.1f, 0.5f, 0.9f, 0.5f, 0.2f, 0.5f, 0.8f, 0.5f, 0.3f, 0.5f, 0.7f};
    for (float v : fullTable(pile))
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    for (int i = 0; i <= 20; ++i)
        ASSERT_TRUE(std::isfinite(spline(0, i * 0.05f, pile)));
}

TEST(Spline, RecordCoefficientsDescribeTheSameCurve)
{
    const Row curve = {0.0f, 0.05f, 0.25f, 0.3f, 0.45f, 0.6f, 0.55f, 0.65f, 0.75f, 0.85f, 1.0f, 0.95f};
    MP_Params params{};
    MP_cubicSplineCoefficientsRow(&params, curve.data());
    EXPECT_EQ(params.a[0], 0.0f);
    EXPECT_EQ(params.b[0], 0.0f);
    EXPECT_EQ(params.c[0], 0.0f);
    EXPECT_EQ(params.d[0], 0.0f);
    EXPECT_EQ(params.xp[0], -0.02f);
    EXPECT_EQ(params.xp[1], -0.01f);
    EXPECT_EQ(params.xp[2], 0.25f);
    EXPECT_EQ(params.xp[5], 0.75f);
    EXPECT_EQ(params.xp[6], 1.01f);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(params.a[k], curve[2 * k - 1]);
    EXPECT_EQ(params.b[6], 0.0f);
    EXPECT_EQ(params.c[6], 0.0f);
    EXPECT_EQ(params.d[6], 0.0f);
    // Evaluating the record's segments gives the single values.
    for (int i = 0; i <= 50; ++i) {
        const float x = i * 0.02f;
        int k = 1;
        for (int j = 6; j >= 1; --j) {
            if (params.xp[j] <= x) {
                k = j;
                break;
            }
        }
        const float v = x - params.xp[k];
        const float y = params.a[k] + params.b[k] * v + params.c[k] * v * v + params.d[k] * v * v * v;
        EXPECT_EQ(y, spline(0, x, curve)) << x;
    }
}

TEST(Spline, LagrangeThroughSixPoints)
{
    // Six points of y = x^2: the polynomial is the parabola itself.
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    auto lagrange = [&](float x, float (*f)(float)) {
        return MP_lagrangePolynom(x, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], f(xs[0]), f(xs[1]),
                                  f(xs[2]), f(xs[3]), f(xs[4]), f(xs[5]));
    };
    auto square = [](float x) { return x * x; };
    EXPECT_NEAR(lagrange(0.5f, square), 0.25f, 1e-5f);
    EXPECT_NEAR(lagrange(0.9f, square), 0.81f, 1e-5f);
    EXPECT_EQ(lagrange(3.0f, square), 1.0f); // limited
    // Coinciding x values divide by zero; the result is still a number in 0..1.
    const float v = MP_lagrangePolynom(0.3f, 0.0f, 0.2f, 0.2f, 0.6f, 0.8f, 1.0f, 0.0f, 0.2f, 0.3f,
                                       0.6f, 0.8f, 1.0f);
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST(Spline, ParabolaBlendIsContinuousAndZeroOutside)
{
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    auto parabel = [&](float x) {
        float ys[6];
        for (int k = 0; k < 6; ++k)
            ys[k] = xs[k] * xs[k];
        return MP_parabelPolynom(x, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], ys[0], ys[1], ys[2],
                                 ys[3], ys[4], ys[5]);
    };
    // All four parabolas are y = x^2, so every blend is too.
    for (float x : {0.0f, 0.1f, 0.2f, 0.3f, 0.45f, 0.6f, 0.7f, 0.9f, 1.0f})
        EXPECT_NEAR(parabel(x), x * x, 1e-5f) << x;
    EXPECT_EQ(parabel(-0.1f), 0.0f);
    EXPECT_EQ(parabel(1.1f), 0.0f);
}

} // namespace

} // namespace test_spline

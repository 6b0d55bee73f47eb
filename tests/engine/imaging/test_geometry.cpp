// Geometry masks: conversion of the geometry row, additive and subtractive
// combination, overlapping, panorama and off-picture sets, the profile cache,
// thread counts and tables that cannot be allocated.

#include "engine/MP_calc.h"
#include "engine/imaging/geometry.h"
#include "engine/MP_params.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Index of the parameter row that holds the geometry sets in these tests.
constexpr int kRow = 4;

// The eight values of one set, in the order in which setSet stores them. The tests use direction 1
// for additive and 2 for subtractive sets, and the defaults describe a centred additive ellipse of
// half size 0.25.
struct SetValues
{
    float direction = 1.0f;
    float halfWidth = 0.25f;
    float halfHeight = 0.25f;
    float sharpness = 1.0f;
    float shape = 0.5f;
    float intensity = 1.0f;
    float centreX = 0.5f;
    float centreY = 0.5f;
};

class GeometryMask : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saves the thread count and sets 3, and frees the geometry buffers so that tables and the
        // cached profile do not carry over between tests.
        m_iThreads = MP_idealThreadCount;
        MP_UI_SetIdealThreadCount(3);
        MP_geometryFreeBuffers();
        m_params = std::make_unique<MP_Params>();
    }
    void TearDown() override
    {
        MP_geometryFreeBuffers();
        MP_UI_SetIdealThreadCount(m_iThreads);
    }

    void setSet(int i, const SetValues &v)
    {
        // Each set takes MP_GEOMETRY_SET_FLOATS floats, of which only the first eight are written
        // here.
        float *s = m_params->p[kRow] + i * MP_GEOMETRY_SET_FLOATS;
        const float values[8] = {v.direction, v.halfWidth, v.halfHeight, v.sharpness,
                                 v.shape,     v.intensity, v.centreX,    v.centreY};
        for (int k = 0; k < 8; ++k)
            s[k] = values[k];
    }

    float opacity(int x, int y, int w, int h) const
    {
        // Reads the row after MP_calcPrepareGeometry has converted it in place, so prepare must be
        // called first.
        return MP_calcGeometryMethodOpacity(x, y, w, h, kRow, m_params.get());
    }

    std::vector<float> opacityMap(int w, int h) const
    {
        std::vector<float> map;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                map.push_back(opacity(x, y, w, h));
        return map;
    }

    int m_iThreads = 1;
    std::unique_ptr<MP_Params> m_params;
};

TEST_F(GeometryMask, NoActiveSetNeedsNoMask)
{
    m_params->geometry_needed = 7;
    // All sets are zero by default, so none is active and a stale geometry_needed of 7 is reset.
    EXPECT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    EXPECT_EQ(m_params->geometry_needed, 0);
    EXPECT_EQ(m_params->geometry_addam, 0);
    EXPECT_EQ(m_params->geometry_subam, 0);
}

TEST_F(GeometryMask, RowIsConvertedInPlace)
{
    setSet(0, SetValues{});
    SetValues sub;
    sub.direction = 2.0f;
    sub.shape = 0.2f;
    sub.sharpness = 0.25f;
    sub.centreX = 0.1f;
    setSet(5, sub);
    setSet(9, sub); // a second subtractive set
    ASSERT_EQ(MP_calcPrepareGeometry(100, 50, kRow, m_params.get()), 0);
    // geometry_needed counts the three active sets; the index lists keep set order.
    EXPECT_EQ(m_params->geometry_needed, 3);
    ASSERT_EQ(m_params->geometry_addam, 1);
    EXPECT_EQ(m_params->geometry_addidx[0], 0);
    ASSERT_EQ(m_params->geometry_subam, 2);
    EXPECT_EQ(m_params->geometry_subidx[0], 5);
    EXPECT_EQ(m_params->geometry_subidx[1], 9);

    const float *s = m_params->p[kRow] + 5 * MP_GEOMETRY_SET_FLOATS;
    EXPECT_EQ(s[0], 2.0f);
    // A half width of 0.25 on 100 columns becomes 1 / (0.25075 * 100) = 0.03988, the inverse of
    // the half width in pixels.
    EXPECT_EQ(s[1], 1.0f / ((0.999f * 0.25f + 0.001f) * 100.0f));
    EXPECT_EQ(s[2], 1.0f / ((0.999f * 0.25f + 0.001f) * 50.0f));
    // Sharpness 0.25 becomes 0.75 * 1.999 + 0.001 = 1.50025, and shape 0.2 becomes 2 * 0.2008 + 1
    // = 1.4016.
    EXPECT_EQ(s[3], (1.0f - 0.25f) * 1.999f + 0.001f);
    EXPECT_EQ(s[4], 2.0f * (0.999f * 0.2f + 0.001f) + 1.0f);
    EXPECT_EQ(s[5], 1.0f);
    // Centres are turned into pixels: 0.1 * 100 = 10 and 0.5 * 50 = 25.
    EXPECT_EQ(s[6], 100.0f * 0.1f);
    EXPECT_EQ(s[7], 50.0f * 0.5f);
    const float g = 0.999f * 0.5f + 0.001f;
    // Set 0 has shape 0.5, so g = 0.5005, and its stored slot 4 is (8 * 0.0005)^2 + 2 = 2.000016.
    EXPECT_EQ(m_params->p[kRow][4], (8.0f * (g - 0.5f)) * (8.0f * (g - 0.5f)) + 2.0f);
}

TEST_F(GeometryMask, AdditiveEllipse)
{
    setSet(0, SetValues{});
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    const float centre = opacity(18, 11, 37, 23);
    EXPECT_GT(centre, 0.99f);
    EXPECT_LT(centre, 1.0f);
    EXPECT_EQ(opacity(0, 0, 37, 23), 0.0f);
    EXPECT_EQ(opacity(36, 22, 37, 23), 0.0f);
    // Half height 0.25 of 23 rows is about 5.75 rows around row 11.5, so row 0 lies outside.
    EXPECT_EQ(opacity(18, 0, 37, 23), 0.0f);
}

TEST_F(GeometryMask, SubtractiveOnlyStartsFromFullOpacity)
{
    SetValues sub;
    sub.direction = 2.0f;
    sub.sharpness = 0.0f; // soft edge
    sub.intensity = 0.8f;
    setSet(3, sub);
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    // With no additive set the opacity starts at 1 and only the subtractive set lowers it.
    EXPECT_EQ(opacity(0, 0, 37, 23), 1.0f);
    const float centre = opacity(18, 11, 37, 23);
    EXPECT_NEAR(centre, 1.0f - 0.8f, 0.05f);
    const float between = opacity(13, 11, 37, 23);
    EXPECT_GT(between, centre);
    EXPECT_LT(between, 1.0f);
}

TEST_F(GeometryMask, OverlappingSetsCombine)
{
    SetValues left;
    left.centreX = 0.35f;
    left.intensity = 0.5f;
    SetValues right = left;
    right.centreX = 0.65f;
    right.intensity = 0.9f;
    SetValues cut;
    cut.direction = 2.0f;
    cut.halfWidth = 0.05f;
    cut.halfHeight = 0.05f;
    cut.intensity = 0.3f;
    setSet(0, left);
    setSet(1, right);
    setSet(2, cut);
    ASSERT_EQ(MP_calcPrepareGeometry(101, 61, kRow, m_params.get()), 0);
    // Additive sets combine by their maximum, the subtractive value is taken off.
    const float middle = opacity(50, 30, 101, 61); // covered by all three
    // The left set spans about columns 10 to 60 and the right set 40 to 91, so column 20 is
    // covered only by the left set and column 80 only by the right set.
    const float onlyLeft = opacity(20, 30, 101, 61);
    EXPECT_NEAR(onlyLeft, 0.5f, 0.03f);
    const float onlyRight = opacity(80, 30, 101, 61);
    EXPECT_NEAR(onlyRight, 0.9f, 0.05f);

    // Without the cut the middle pixel is the larger of the two profiles; the
    // cut takes 0.3 (its centre value) off.
    m_params = std::make_unique<MP_Params>();
    setSet(0, left);
    setSet(1, right);
    ASSERT_EQ(MP_calcPrepareGeometry(101, 61, kRow, m_params.get()), 0);
    const float uncut = opacity(50, 30, 101, 61);
    EXPECT_NEAR(middle, uncut - 0.3f, 0.01f);

    // A cut stronger than the additive value stops at 0.
    m_params = std::make_unique<MP_Params>();
    cut.intensity = 1.0f;
    left.intensity = 0.2f;
    left.centreX = 0.5f;
    setSet(0, left);
    setSet(1, cut);
    ASSERT_EQ(MP_calcPrepareGeometry(101, 61, kRow, m_params.get()), 0);
    // Intensity 1 taken off 0.2 clips to 0.
    EXPECT_EQ(opacity(50, 30, 101, 61), 0.0f);
}

TEST_F(GeometryMask, PanoramaWrapsAroundTheSides)
{
    SetValues edge;
    edge.centreX = 0.98f;
    edge.halfWidth = 0.05f;
    setSet(0, edge);
    ASSERT_EQ(MP_calcPrepareGeometry(200, 40, kRow, m_params.get()), 0);
    // The set spans columns 186 to 206. Without panorama mode the part past the right edge is
    // lost, so column 2 stays 0.
    EXPECT_EQ(opacity(2, 20, 200, 40), 0.0f);
    EXPECT_GT(opacity(196, 20, 200, 40), 0.5f);

    m_params = std::make_unique<MP_Params>();
    m_params->panoramamode = 1;
    setSet(0, edge);
    ASSERT_EQ(MP_calcPrepareGeometry(200, 40, kRow, m_params.get()), 0);
    EXPECT_GT(opacity(0, 20, 200, 40), 0.0f);
    EXPECT_GT(opacity(5, 20, 200, 40), 0.0f);
    EXPECT_EQ(opacity(8, 20, 200, 40), 0.0f); // beyond 0.03 x width
    EXPECT_EQ(opacity(100, 20, 200, 40), 0.0f);
}

TEST_F(GeometryMask, OffPictureSetCoversNothing)
{
    SetValues away;
    away.centreX = 1.6f;
    away.centreY = -0.7f;
    away.halfWidth = 0.1f;
    away.halfHeight = 0.1f;
    setSet(0, away);
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    for (float v : opacityMap(37, 23))
        ASSERT_EQ(v, 0.0f);
    // A subtractive set off the picture leaves it fully open.
    m_params = std::make_unique<MP_Params>();
    away.direction = 2.0f;
    setSet(0, away);
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    for (float v : opacityMap(37, 23))
        ASSERT_EQ(v, 1.0f);
}

TEST_F(GeometryMask, OtherDirectionsCountButJoinNoList)
{
    SetValues odd;
    odd.direction = 3.0f;
    setSet(7, odd);
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    // Direction 3 counts as needed but joins neither list, so nothing is added or taken away and
    // every pixel stays at 1.
    EXPECT_EQ(m_params->geometry_needed, 1);
    EXPECT_EQ(m_params->geometry_addam, 0);
    EXPECT_EQ(m_params->geometry_subam, 0);
    for (float v : opacityMap(37, 23))
        ASSERT_EQ(v, 1.0f);
}

TEST_F(GeometryMask, EdgeTermsAreOutside)
{
    // Horizontal half width 1 makes the term factor 1 / width: the column at
    // the full width from the centre has d = 1 and counts as outside.
    SetValues wide;
    wide.halfWidth = 1.0f;
    wide.centreX = 0.0f;
    setSet(0, wide);
    ASSERT_EQ(MP_calcPrepareGeometry(64, 8, kRow, m_params.get()), 0);
    // This is the converted horizontal factor; the first of each column's two table entries is
    // checked.
    const float sh = m_params->p[kRow][1];
    const int32_t *terms = MP_geo_table[0];
    for (int x = 0; x < 64; ++x) {
        const float d = static_cast<float>(x) * sh;
        if (d < 1.0f)
            EXPECT_LE(terms[2 * x], MP_GEO_INSIDE_MAX) << x;
        else
            EXPECT_EQ(terms[2 * x], MP_GEO_OUTSIDE) << x;
    }
}

TEST_F(GeometryMask, ProfileIsRebuiltOnlyWhenItsShapeChanges)
{
    setSet(0, SetValues{});
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    // Mark the profile, then move the set: the marked profile is reused.
    MP_geo_exponent2[0] = 0.125f;
    m_params = std::make_unique<MP_Params>();
    SetValues moved;
    moved.centreX = 0.4f;
    setSet(0, moved);
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    EXPECT_EQ(MP_geo_exponent2[0], 0.125f);
    // A new intensity rebuilds it.
    m_params = std::make_unique<MP_Params>();
    moved.intensity = 0.5f;
    setSet(0, moved);
    ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    EXPECT_EQ(MP_geo_exponent2[0], 0.5f);
    // The cached parameter at index 2 holds the new intensity.
    EXPECT_EQ(MP_geo_exponent2_par[2], 0.5f);
}

TEST_F(GeometryMask, SameMapForEveryThreadCount)
{
    std::vector<float> reference;
    for (int threads : {1, 2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        // Buffers and params are rebuilt for each thread count, so nothing is reused. The maps
        // must match exactly, float for float.
        MP_geometryFreeBuffers();
        m_params = std::make_unique<MP_Params>();
        m_params->panoramamode = 1;
        // Every third set is filled; odd indices are subtractive, and the other values vary with
        // the index.
        for (int i = 0; i < MP_MAX_GEOMETRYSETS; i += 3) {
            SetValues v;
            v.direction = (i % 2) ? 2.0f : 1.0f;
            v.centreX = (i * 37 % 100) * 0.01f;
            v.centreY = (i * 53 % 100) * 0.01f;
            v.halfWidth = 0.05f + (i % 5) * 0.05f;
            v.shape = (i % 4) * 0.33f;
            v.sharpness = (i % 3) * 0.5f;
            v.intensity = 0.4f + (i % 6) * 0.1f;
            setSet(i, v);
        }
        ASSERT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
        const std::vector<float> map = opacityMap(37, 23);
        if (reference.empty())
            reference = map;
        else
            EXPECT_EQ(map, reference) << threads << " threads";
    }
}

TEST_F(GeometryMask, TablesThatCannotBeAllocatedAreReported)
{
    setSet(0, SetValues{});
    testsupport::LogCapture log;
    // A width of 1.5e9 makes the tables too large to allocate. Preparation returns -1, clears
    // geometry_needed and logs the allocation function.
    EXPECT_EQ(MP_calcPrepareGeometry(1500000000, 2, kRow, m_params.get()), -1);
    EXPECT_EQ(m_params->geometry_needed, 0);
    EXPECT_TRUE(log.contains("MP_geometryAllocBuffers"));
    EXPECT_EQ(MP_geo_table[0], nullptr);
    // Nothing is looked up in the missing tables.
    const float v = opacity(0, 0, 1500000000, 2);
    // Without tables the opacity is still only required to stay within 0..1.
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
    // The next preparation of a sane size works again.
    m_params = std::make_unique<MP_Params>();
    setSet(0, SetValues{});
    EXPECT_EQ(MP_calcPrepareGeometry(37, 23, kRow, m_params.get()), 0);
    EXPECT_GT(opacity(18, 11, 37, 23), 0.99f);
}

TEST_F(GeometryMask, HostileSetsAndSizes)
{
    const float nan = std::nanf("");
    SetValues bad;
    // 0.999 * halfWidth + 0.001 comes out as 0, so the half size is 0 pixels.
    bad.halfWidth = -0.001f / 0.999f; // half size of exactly 0 pixels
    bad.shape = nan;
    bad.sharpness = 7.0f;
    bad.centreX = 1e30f;
    setSet(0, bad);
    SetValues other;
    other.direction = nan;
    other.intensity = -4.0f;
    setSet(1, other);
    ASSERT_EQ(MP_calcPrepareGeometry(9, 7, kRow, m_params.get()), 0);
    for (float v : opacityMap(9, 7))
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    // Empty pictures and rows outside the record prepare nothing.
    EXPECT_EQ(MP_calcPrepareGeometry(0, 5, kRow, m_params.get()), 0);
    EXPECT_EQ(MP_calcPrepareGeometry(5, 5, 12, m_params.get()), 0);
    EXPECT_EQ(m_params->geometry_needed, 0);
    EXPECT_EQ(MP_calcPrepareGeometry(1, 1, -1, nullptr), 0);
}

TEST(GeometryBlend, MixesByOpacity)
{
    const float c0[3] = {0.2f, 0.4f, 0.6f};
    const float ce[3] = {1.0f, 0.0f, 0.5f};
    float out[3];
    // The result is the edited colour times the opacity plus the original colour times one minus
    // the opacity; for example 1.0 * 0.25 + 0.2 * 0.75 = 0.4.
    MP_calcGeometryMethodBlend(c0, ce, 0.25f, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f * 0.25f + 0.2f * 0.75f);
    EXPECT_FLOAT_EQ(out[1], 0.4f * 0.75f);
    EXPECT_FLOAT_EQ(out[2], 0.5f * 0.25f + 0.6f * 0.75f);
}

} // namespace

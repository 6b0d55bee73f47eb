// The tests' reading of an operator's default rows from the shipped
// catalogues: each control kind in its columns, the rows in kind order, the
// HDR weighting sliders, and the names the catalogues do not hold.

#include "tests/engine/catalogue_defaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using enginetest::CatalogueRow;

} // namespace

TEST(CatalogueDefaults, RowsFollowTheControlKinds)
{
    MP_Params p{};
    p.lumr = 0.25f;
    p.p[9][7] = 3.0f;
    // Sepia: curve, colour, layer, geometry.
    ASSERT_TRUE(enginetest::fillCatalogueDefaults("MP_calcPixelSepia", &p));
    const float flat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(std::memcmp(p.p[0], flat, sizeof flat), 0);
    EXPECT_EQ(p.p[0][12], 0.0f);
    EXPECT_EQ(p.p[1][0], 0.0f);
    EXPECT_EQ(p.p[1][2], 0.9f);
    EXPECT_EQ(p.p[1][3], 0.8f);
    EXPECT_EQ(p.p[1][4], 0.6f);
    EXPECT_EQ(p.p[2][0], 0.0f);
    EXPECT_EQ(p.p[2][1], 100.0f);
    EXPECT_EQ(p.p[9][7], 0.0f) << "every row is cleared first";
    EXPECT_EQ(p.lumr, 0.25f) << "the other fields are left alone";
    const enginetest::CatalogueDefaults *sepia = enginetest::catalogueDefaults("MP_calcPixelSepia");
    ASSERT_NE(sepia, nullptr);
    EXPECT_FALSE(sepia->m_bWeightMap);
    const CatalogueRow kinds[] = {CatalogueRow::Curve, CatalogueRow::Colour, CatalogueRow::Layer,
                                  CatalogueRow::Geometry, CatalogueRow::None};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(sepia->m_Kinds[row], kinds[row]) << row;

    // Sliders come before positions and lines whatever the file order; the
    // gradation curve starts straight.
    ASSERT_TRUE(enginetest::fillCatalogueDefaults("MP_calcPixelTiltColor", &p));
    const enginetest::CatalogueDefaults *tilt = enginetest::catalogueDefaults("MP_calcPixelTiltColor");
    EXPECT_EQ(tilt->m_Kinds[2], CatalogueRow::Line);
    EXPECT_EQ(tilt->m_Kinds[3], CatalogueRow::Colour);
    ASSERT_TRUE(enginetest::fillCatalogueDefaults("MP_calcPixelGradationLagrange", &p));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(p.p[0][2 * k], p.p[0][2 * k + 1]) << k;
    EXPECT_EQ(p.p[0][10], 1.0f);
}

TEST(CatalogueDefaults, WeightingSlidersStandInRowsZeroToFour)
{
    MP_Params p{};
    ASSERT_TRUE(enginetest::fillCatalogueDefaults("MP_calcPixelHDRaverage", &p));
    const float expected[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(p.p[row][0], expected[row]) << row;
    EXPECT_TRUE(enginetest::catalogueDefaults("MP_calcPixelHDRaverage")->m_bWeightMap);
}

TEST(CatalogueDefaults, UnknownNamesAndTheBorrowedToneMapping)
{
    MP_Params p{};
    p.p[0][0] = 7.0f;
    EXPECT_FALSE(enginetest::fillCatalogueDefaults("MP_calcPixelbwpoint", &p));
    EXPECT_EQ(p.p[0][0], 0.0f);
    EXPECT_FALSE(enginetest::fillCatalogueDefaults("MP_calcPixelSepi", &p));
    EXPECT_FALSE(enginetest::fillCatalogueDefaults(nullptr, &p));
    EXPECT_FALSE(enginetest::copyCatalogueRows("MP_calcPixelSepi", {0}, &p));
    // TMintense has no operator; it takes TMfattal's rows.
    EXPECT_EQ(enginetest::catalogueDefaults("MP_calcPixelTMintense"),
              enginetest::catalogueDefaults("MP_calcPixelTMfattal"));
    ASSERT_TRUE(enginetest::fillCatalogueDefaults("MP_calcPixelTMintense", &p));
    EXPECT_EQ(p.p[1][0], 0.65f);
    EXPECT_EQ(p.p[6][1], 100.0f);
}

// Composite looks: the polarising filter and the season, built from other
// kernels on a private record.

#include "tests/engine/kernels/test_geometry_support.h"

#include "engine/imaging/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace test_composite {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;

constexpr const char *kPolfilter = "MP_calcPixelPolfilter";
constexpr const char *kYeartime = "MP_calcPixelYeartime";
const KernelRows kPolfilterRows{kPolfilter, {0, 1, 2}, {}, {}, {}, 3};
const KernelRows kYeartimeRows{kYeartime, {0}, {}, {}, {}, 1};

// A smooth picture with every channel different (the look's inner kernels
// find structure and colour in it).
Picture lookPicture(int w = 37, int h = 23)
{
    Picture p = testsupport::makeGradientPicture(w, h);
    for (uint16_t &v : p.pixels)
        v = (uint16_t)(v / 2 + 9000);
    return p;
}

// The season's inner kernels run by name one after another on a copy.
Picture seasonByHand(const Picture &source, const float *palette, float temperature, float lights)
{
    Picture p = source;
    auto pal = makeRecord("MP_calcPixelColorPalette");
    for (int i = 0; i < 8; ++i)
        pal->p[i][0] = palette[i];
    p = runDirect("MP_calcPixelColorPalette", p, *pal);
    auto temp = makeRecord("MP_calcPixelColorTemperature");
    temp->p[0][0] = temperature;
    setFlatSpline(*temp, 1, 1.0f);
    p = runDirect("MP_calcPixelColorTemperature", p, *temp);
    auto light = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    light->p[0][0] = 1.0f;
    light->p[1][0] = 0.0f;
    light->p[2][0] = lights;
    light->p[3][0] = 0.5f;
    setLayer(*light, 4, 0.0f, 100.0f);
    return runDirect("MP_calcPixelLightShadow", p, *light);
}

using CompositeLooks = geometrytest::GeometryKernelTest;

TEST_F(CompositeLooks, SeasonInJulyAt8750Kelvin)
{
    // "Tag" 0.5 comes within 0.0002 of the July column: temperature slider
    // 0.5, that is 1000 + 15500 x 0.5 = 8750 K.
    const Picture source = lookPicture();
    auto record = makeRecord(kYeartimeRows);
    record->p[0][0] = 0.5f;
    const Picture season = runPicture(kYeartime, source, *record);
    const float july[8] = {0.5f, 0.57f, 0.62f, 0.58f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(comparePictures(season, seasonByHand(source, july, 0.5f, 0.5f), 8), "");
    // 7200 K instead is far from it.
    EXPECT_NE(comparePictures(season, seasonByHand(source, july, 0.4f, 0.5f), 8), "");
}

TEST_F(CompositeLooks, SeasonEndsOfTheYearAgreeAndDayIsClamped)
{
    const Picture source = lookPicture();
    auto record = makeRecord(kYeartimeRows);
    auto at = [&](float day) {
        record->p[0][0] = day;
        return runPicture(kYeartime, source, *record, 2);
    };
    const Picture end = at(1.0f);
    EXPECT_EQ(comparePictures(at(0.0f), end, 16), "");
    // Past the last key date the day acts as 1.
    EXPECT_EQ(comparePictures(at(2.0f), end), "");
}

TEST_F(CompositeLooks, SeasonAppliesAPartialMaskTwice)
{
    // The inner kernels weaken the look by the mask opacity m, and the final
    // blend by m again: about m^2 of the unmasked change remains.
    const Picture flat = testsupport::makePicture(41, 3, 30000, 24000, 18000);
    auto record = makeRecord(kYeartimeRows);
    record->p[0][0] = 0.9f;
    const Picture full = runPicture(kYeartime, flat, *record);
    addMask(*record, 2, 0.5f, 0.5f, 0.45f);
    record->p[2][3] = 0.0f; // the softest edge
    const Picture masked = runPicture(kYeartime, flat, *record);
    auto prepared = copyRecord(*record);
    ASSERT_EQ(MP_calcPrepareGeometry(41, 3, 2, prepared.get()), 0);
    int checked = 0;
    for (int x = 0; x < 41; ++x) {
        const float m = MP_calcGeometryMethodOpacity(x, 1, 41, 3, 2, prepared.get());
        if (m < 0.3f || m > 0.7f)
            continue;
        ++checked;
        const float delta = (float)full.at(x, 1)[2] - 18000.0f;
        const float change = (float)masked.at(x, 1)[2] - 18000.0f;
        ASSERT_GT(std::fabs(delta), 500.0f);
        EXPECT_NEAR(change / delta, m * m, 0.1f) << x << " m " << m;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(CompositeLooks, MaskedOutPixelsKeepTheSource)
{
    const Picture source = lookPicture(19, 13);
    for (const KernelRows &rows : {kPolfilterRows, kYeartimeRows}) {
        auto record = makeRecord(rows);
        maskEverythingOut(*record, rows.geometryRow());
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *record), roundTripPicture(source)), "")
            << rows.m_pName;
        // Opacity 0: the source again.
        auto clear = makeRecord(rows);
        setLayer(*clear, rows.m_iLayerRow, 0.0f, 0.0f);
        EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *clear), roundTripPicture(source)), "")
            << rows.m_pName;
    }
}

TEST_F(CompositeLooks, ThreadCountsAndPlacementAgree)
{
    const Picture source = lookPicture();
    for (const KernelRows &rows : {kPolfilterRows, kYeartimeRows}) {
        auto record = makeRecord(rows);
        addMask(*record, rows.geometryRow(), 0.5f, 0.5f, 0.3f);
        record->p[rows.geometryRow()][3] = 0.2f; // soft edge
        const Picture one = runPicture(rows.m_pName, source, *record, 1);
        EXPECT_NE(comparePictures(one, source), "") << rows.m_pName;
        for (int threads : {2, 3, 8})
            EXPECT_EQ(comparePictures(runPicture(rows.m_pName, source, *record, threads), one), "")
                << rows.m_pName << " " << threads;
        Picture input = source;
        Picture out = makeNoisePicture(37, 23, 4);
        auto copy = copyRecord(*record);
        ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(rows.m_pName, 37, 23, input.data(), out.data(), 6, 6,
                                                              copy.get(), -1, 0.0f, 1.0f, true, true),
                  0);
        EXPECT_EQ(comparePictures(out, one), "") << rows.m_pName;
        EXPECT_EQ(comparePictures(input, source), "") << rows.m_pName;
    }
}

TEST_F(CompositeLooks, PolfilterDoesNotDependOnAnEarlierWindowTable)
{
    // The chain hands on one record; rows of its window table beyond the
    // composite's own size hold whatever an earlier kernel left there.
    const Picture source = lookPicture(41, 29);
    auto record = makeRecord(kPolfilterRows);
    record->p[0][0] = 0.02f;
    auto withWindow = [&](int16_t halfWidth) {
        auto r = copyRecord(*record);
        for (int16_t &v : r->lx)
            v = halfWidth;
        Picture out = source;
        EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(kPolfilter, 41, 29, out.data(), out.data(), 6, 6,
                                                              r.get(), -1, 0.0f, 1.0f, true, true),
                  0);
        return out;
    };
    EXPECT_EQ(comparePictures(withWindow(1), withWindow(499)), "");
}

TEST_F(CompositeLooks, PolfilterWithoutScratchBufferLeavesThePicture)
{
    // The inner local contrast cannot run: no half-made look is written.
    const Picture source = lookPicture(9, 7);
    Picture picture = source;
    auto record = makeRecord(kPolfilterRows);
    MP_SetScratchBufferUnavailable(true);
    EXPECT_EQ(MP_UI_executeKernel(kPolfilter, 9, 7, picture.data(), picture.data(), 6, 6, record.get(), -1, 0.0f,
                                  1.0f),
              -1);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(comparePictures(picture, source), "");
}

TEST_F(CompositeLooks, NoIntermediatePictureLeavesThePicture)
{
    // A claimed size beyond the installed memory: the intermediate picture
    // cannot be had, and nothing is read or written.
    Picture picture = lookPicture(4, 4);
    const Picture source = picture;
    for (const KernelRows &rows : {kPolfilterRows, kYeartimeRows}) {
        auto record = makeRecord(rows);
        EXPECT_EQ(MP_UI_executeKernel(rows.m_pName, 1 << 30, 1 << 20, picture.data(), picture.data(), 6, 6,
                                      record.get(), -1, 0.0f, 1.0f),
                  -1)
            << rows.m_pName;
        EXPECT_EQ(comparePictures(picture, source), "");
    }
}

TEST_F(CompositeLooks, NarrowPicturesStayDefined)
{
    for (const KernelRows &rows : {kPolfilterRows, kYeartimeRows}) {
        auto record = makeRecord(rows);
        for (int w : {1, 2, 3})
            runPicture(rows.m_pName, lookPicture(w, 9), *record, 2);
    }
}

} // namespace

} // namespace test_composite

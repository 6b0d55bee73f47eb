// The kernels that take sixteen pixels at once (the local contrast
// operators' similarity sums, the smoothing operators' neighbourhood sums,
// the artistic edge exaggerator, the sharpen and the chain's integer sharpen
// and box steps,
// the directional blur and sharpen), the soft contrast's, the basic tools'
// and the gradation curve's point lanes and the
// tone mappers' finish of eight pixels at once: in the base, AVX2 and AVX-512
// builds of the lanes they give the bytes of their full worker, which walks
// (or finishes) one pixel at a time (a mask that covers everything sends a
// run through it), and the
// directional ones, whose full worker takes the lanes too, the same bytes in
// every build.

#include "tests/engine/kernels/test_filter_support.h"
#include "tests/engine/kernels/test_tonal_support.h"

#include "engine/kernels/colour.h"
#include "engine/kernels/linesamples.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernels/smallfilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace test_lanes {

namespace {

using namespace filtertest;

struct SLaneCase
{
    const char *m_pKernel;
    std::function<std::unique_ptr<MP_Params>()> m_Record;
    int m_iGeometryRow;
};

// Radius 7 and 20 at quality 0.1 (loop step 1 and 2): pictures 53 and 112
// wide hold lane groups inside, at the edges and a rest one pixel at a time.
std::unique_ptr<MP_Params> localRecord(const char *kernel, float radius, float strength)
{
    auto p = catalogueRecord(kernel);
    p->p[0][0] = radius;
    p->p[1][0] = strength;
    p->unit_kernel_multiplier = 1.0f;
    p->cpu_loopstep_mulitplier = 14.0f;
    for (int dy = -MP_LOCALEXP_CENTER; dy <= MP_LOCALEXP_CENTER; ++dy)
        p->lx[MP_LOCALEXP_CENTER + dy] = (int16_t)std::max(0, 20 - std::abs(dy) / 2);
    return p;
}

// A neighbourhood operator at its catalogue defaults with a small radius.
std::unique_ptr<MP_Params> smallRadius(const char *kernel, float radius)
{
    auto p = localRecord(kernel, radius, -1.0f);
    enginetest::copyCatalogueRows(kernel, {1}, p.get());
    return p;
}

// Brightness, contrast and gamma moved under a rising mask curve: contrast 1
// pushes channels beyond the gamma table at both ends.
std::unique_ptr<MP_Params> basicToolsRecord(float brightness, float contrast, float gamma)
{
    auto p = catalogueRecord("MP_calcPixelBasicTools");
    p->p[0][0] = brightness;
    p->p[1][0] = contrast;
    p->p[2][0] = gamma;
    tonaltest::setDiagonal(*p, 3);
    return p;
}

// A warm or cold white point under a rising mask curve: gains above and
// below one, clipped channels and every mix weight.
std::unique_ptr<MP_Params> temperatureRecord(float kelvin)
{
    auto p = catalogueRecord("MP_calcPixelColorTemperature");
    p->p[0][0] = kelvin;
    tonaltest::setDiagonal(*p, 1);
    return p;
}

// Luminance weights of a hostile settings file: their fixed-point sum no
// longer fits the int lanes, so the pixel worker has to take over.
std::unique_ptr<MP_Params> temperatureRecord(float kelvin, float lumr, float lumg, float lumb)
{
    auto p = temperatureRecord(kelvin);
    p->lumr = lumr;
    p->lumg = lumg;
    p->lumb = lumb;
    return p;
}

const SLaneCase kCases[] = {
    {"MP_calcPixelLocalContrast", [] { return localRecord("MP_calcPixelLocalContrast", 0.014f, 0.8f); }, 4},
    {"MP_calcPixelLocalContrast", [] { return localRecord("MP_calcPixelLocalContrast", 0.04f, 0.1f); }, 4},
    {"MP_calcPixelLocalContour", [] { return localRecord("MP_calcPixelLocalContour", 0.04f, 0.9f); }, 4},
    {"MP_calcPixelSubSharpen", [] { return stepRecord(0.8f, 0.3f); }, MP_STEP_GEOMETRY_ROW},
    {"MP_calcPixelSubSharpen", [] { return stepRecord(1.0f, 1.0f); }, MP_STEP_GEOMETRY_ROW},
    {"MP_calcPixelSubDeNoiseAverage", [] { return stepRecord(0.7f, 0.45f); }, MP_STEP_GEOMETRY_ROW},
    {"MP_calcPixelSubDeNoiseAverage", [] { return stepRecord(1.0f, 1.0f); }, MP_STEP_GEOMETRY_ROW},
    {"MP_calcPixelImageSmooth", [] { return smallRadius("MP_calcPixelImageSmooth", 0.04f); }, 4},
    // A wider radius (loop step above 1) and the sharpest edges.
    {"MP_calcPixelImageSmooth", [] { return localRecord("MP_calcPixelImageSmooth", 0.1f, 0.0f); }, 4},
    {"MP_calcPixelFocus", [] { return smallRadius("MP_calcPixelFocus", 0.014f); }, 4},
    {"MP_calcPixelColorContrast", [] { return smallRadius("MP_calcPixelColorContrast", 0.04f); }, 4},
    {"MP_calcPixelLocalWhitebalance", [] { return smallRadius("MP_calcPixelLocalWhitebalance", 0.014f); }, 3},
    {"MP_calcPixelArtworkEnhance", [] { return smallRadius("MP_calcPixelArtworkEnhance", 0.04f); }, 3},
    {"MP_calcPixelSoftContrast", [] { return catalogueRecord("MP_calcPixelSoftContrast"); }, 4},
    {"MP_calcPixelSoftContrast", [] { return localRecord("MP_calcPixelSoftContrast", 0.02f, 0.1f); }, 4},
    {"MP_calcPixelGradationLagrange", [] { return catalogueRecord("MP_calcPixelGradationLagrange"); }, 2},
    {"MP_calcPixelSharpen", [] { return catalogueRecord("MP_calcPixelSharpen"); }, 3},
    // Full strength under a rising mask curve, so that the mix is no plain copy.
    {"MP_calcPixelSharpen",
     [] {
         auto p = catalogueRecord("MP_calcPixelSharpen");
         p->p[0][0] = 1.0f;
         tonaltest::setDiagonal(*p, 1);
         return p;
     },
     3},
    {"MP_calcPixelBasicTools", [] { return basicToolsRecord(0.7f, 0.8f, 0.3f); }, 5},
    {"MP_calcPixelBasicTools", [] { return basicToolsRecord(0.2f, 1.0f, 0.9f); }, 5},
    {"MP_calcPixelTMsigmoid", [] { return localRecord("MP_calcPixelTMsigmoid", 0.04f, 0.7f); }, 7},
    {"MP_calcPixelTMmeandiff", [] { return localRecord("MP_calcPixelTMmeandiff", 0.04f, 0.8f); }, 7},
};

class Lanes : public FilterKernelTest
{
protected:
    void TearDown() override
    {
        MP_SetWidestVectorSet(MP_VectorSet::Avx512);
        MP_SetWidePointLanesAllowed(true);
        MP_UI_SetPanoramaMode(0);
        FilterKernelTest::TearDown();
    }
};

// Noise with the extremes in it: black and white runs cross the lane groups,
// so the steps meet flat blocks, channels clipped at 65535 and luminances at
// both ends of the range tables.
Picture lanePicture(int width, int height)
{
    Picture p = makeNoisePicture(width, height, 29);
    for (int x = 3; x < width; x += 7) {
        const uint16_t v = (x / 7) % 2 ? 65535 : 0;
        for (int c = 0; c < 3; ++c)
            p.at(x, height / 2)[c] = v;
    }
    return p;
}

TEST_F(Lanes, EveryBuildGivesTheBytesOfThePixelByPixelWorker)
{
    const MP_VectorSet sets[] = {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512};
    for (const SLaneCase &c : kCases) {
        for (const int width : {53, 112}) {
            for (const int panorama : {0, 1}) {
                const Picture source = lanePicture(width, 11 + width / 16);
                MP_UI_SetPanoramaMode(panorama);
                auto full = c.m_Record();
                colourtest::forceFullWorker(*full, c.m_iGeometryRow);
                const Picture single = runDirect(c.m_pKernel, source, *full, 3);
                ASSERT_NE(comparePictures(single, source), "") << c.m_pKernel;
                for (const MP_VectorSet set : sets) {
                    MP_SetWidestVectorSet(set);
                    // The point lanes' four-lane build goes with the base set.
                    MP_SetWidePointLanesAllowed(set != MP_VectorSet::Base);
                    EXPECT_EQ(comparePictures(runDirect(c.m_pKernel, source, *c.m_Record(), 3), single), "")
                        << c.m_pKernel << " width " << width << " panorama " << panorama << " set " << (int)set;
                }
                MP_SetWidestVectorSet(MP_VectorSet::Avx512);
                MP_SetWidePointLanesAllowed(true);
            }
        }
    }
}

// The fixed-point operators' point lanes: their full worker goes through
// float, so the reference is the Reduced worker's own pixel by pixel rest,
// which takes every pixel of a picture narrower than the lanes. The picture
// is run in strips of three columns and put together again.
Picture runInNarrowStrips(const char *kernel, const Picture &source, const MP_Params &record)
{
    Picture out = source;
    for (int x0 = 0; x0 < source.width; x0 += 3) {
        Picture strip = makePicture(std::min(3, source.width - x0), source.height, 0, 0, 0);
        for (int y = 0; y < source.height; ++y)
            std::copy(source.at(x0, y), source.at(x0, y) + 3 * strip.width, strip.at(0, y));
        const Picture done = runDirect(kernel, strip, record, 1);
        for (int y = 0; y < source.height; ++y)
            std::copy(done.at(0, y), done.at(0, y) + 3 * strip.width, out.at(x0, y));
    }
    return out;
}

TEST_F(Lanes, FixedPointLanesGiveTheBytesOfTheirPixelWorkerInEveryBuild)
{
    const struct
    {
        const char *m_pKernel;
        std::unique_ptr<MP_Params> m_Record;
    } cases[] = {
        {"MP_calcPixelColorTemperature", temperatureRecord(0.05f)},
        {"MP_calcPixelColorTemperature", temperatureRecord(0.8f)},
        {"MP_calcPixelColorTemperature", temperatureRecord(0.8f, 1.0f, 1.0f, 1.0f)},
        {"MP_calcPixelColorTemperature", temperatureRecord(0.3f, -0.5f, 1.2f, 0.3f)},
    };
    for (const auto &c : cases) {
        const Picture source = lanePicture(53, 14);
        const Picture single = runInNarrowStrips(c.m_pKernel, source, *c.m_Record);
        ASSERT_NE(comparePictures(single, source), "") << c.m_pKernel;
        for (const bool wide : {false, true}) {
            MP_SetWidePointLanesAllowed(wide);
            EXPECT_EQ(comparePictures(runDirect(c.m_pKernel, source, *c.m_Record, 3), single), "")
                << c.m_pKernel << " wide " << wide;
        }
        MP_SetWidePointLanesAllowed(true);
    }
}

// The luminance map of the neighbourhood operators, sixteen pixels at once
// and the row's rest one by one: each value is the pixel's own, also where
// weights above 1 in sum clip it at 65535.
TEST_F(Lanes, LuminanceMapGivesEveryPixelsValueInEveryBuild)
{
    const Picture source = lanePicture(53, 5);
    const float weights[][3] = {{0.2125f, 0.7154f, 0.0721f}, {1.0f, 1.0f, 1.0f}};
    for (const auto &w : weights) {
        auto p = baseRecord();
        p->lumr = w[0];
        p->lumg = w[1];
        p->lumb = w[2];
        const MP_LuminanceWeights14 w14 = MP_getLuminanceWeights14(p.get());
        for (const MP_VectorSet set : {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512}) {
            MP_SetWidestVectorSet(set);
            std::vector<uint16_t> map((size_t)source.width * source.height, 1);
            MP_calcLuminanceMap(source.width, source.height, source.data(), map.data(), p.get());
            for (size_t i = 0; i < map.size(); ++i)
                ASSERT_EQ(map[i], MP_luminance14(source.data() + 3 * i, w14))
                    << "pixel " << i << " set " << (int)set << " weight " << w[0];
        }
    }
}

// Lines across the picture at two slopes: sixteen neighbouring pixels
// sample side by side, or not.
TEST_F(Lanes, DirectionalLinesGiveTheSameBytesInEveryBuild)
{
    const Picture source = lanePicture(53, 29);
    const float lines[][4] = {{0.1f, 0.5f, 0.9f, 0.5f}, {0.2f, 0.9f, 0.7f, 0.05f}};
    for (const char *kernel : {"MP_calcPixelDirBlur", "MP_calcPixelDirSharpen"}) {
        for (const auto &line : lines) {
            auto p = catalogueRecord(kernel);
            for (int i = 0; i < 4; ++i)
                p->p[1][i] = line[i];
            p->p[0][0] = 0.7f;
            p->previewscalingfactor = 0.05f;
            MP_SetWidestVectorSet(MP_VectorSet::Avx512);
            const Picture widest = runDirect(kernel, source, *p, 3);
            ASSERT_NE(comparePictures(widest, source), "") << kernel;
            for (const MP_VectorSet set : {MP_VectorSet::Base, MP_VectorSet::Avx2}) {
                MP_SetWidestVectorSet(set);
                EXPECT_EQ(comparePictures(runDirect(kernel, source, *p, 3), widest), "")
                    << kernel << " line " << line[1] << " set " << (int)set;
            }
            MP_SetWidestVectorSet(MP_VectorSet::Avx512);
        }
    }
}

// A vertical line samples each pixel's own column: its lanes, its tiles of
// columns and its one-pixel walk (panorama mode, where columns could wrap)
// give the same bytes, and a column repeated across the picture gives a
// repeated result, also in the columns beyond the first tile.
TEST_F(Lanes, DirectionalLinesAgreeAcrossTilesAndWithThePixelWalk)
{
    constexpr int kWidth = MP_LINE_TILE + 44, kHeight = 21, kRepeat = 150;
    Picture source = lanePicture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = kRepeat; x < kWidth; ++x)
            std::copy(source.at(x - kRepeat, y), source.at(x - kRepeat, y) + 3, source.at(x, y));
    for (const char *kernel : {"MP_calcPixelDirBlur", "MP_calcPixelDirSharpen"}) {
        auto p = catalogueRecord(kernel);
        const float line[4] = {0.5f, 0.05f, 0.5f, 0.95f};
        std::copy(line, line + 4, p->p[1]);
        p->p[0][0] = 0.7f;
        const Picture lanes = runDirect(kernel, source, *p, 3);
        MP_UI_SetPanoramaMode(1);
        EXPECT_EQ(comparePictures(runDirect(kernel, source, *p, 3), lanes), "") << kernel;
        MP_UI_SetPanoramaMode(0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = kRepeat; x < kWidth; ++x)
                ASSERT_TRUE(std::equal(lanes.at(x, y), lanes.at(x, y) + 3, lanes.at(x - kRepeat, y)))
                    << kernel << " at " << x << ", " << y;
    }
}

} // namespace

} // namespace test_lanes

// Texture operators that lay a relief over the picture: the glass pane, the
// structure overlays, the projection and the texture vignette.

#include "tests/engine/kernels/test_geometry_support.h"

#include <gtest/gtest.h>

namespace test_structure {

namespace {

using namespace geometrytest;

using TextureOverlays = GeometryKernelTest;

// A record of the operator with some sliders set.
std::unique_ptr<MP_Params> overlayRecord(const char *name, std::initializer_list<std::pair<int, float>> sliders = {})
{
    auto p = defaultRecord(name);
    for (const auto &s : sliders)
        p->p[s.first][0] = s.second;
    return p;
}

// trunc(65535 x v k f), limited to 65535: a stored value scaled by f.
int scaled(uint16_t v, float f)
{
    const float x = (float)v * k * f;
    return x >= 1.0f ? 65535 : (int)(65535.0f * x);
}

void expectScaled(const Picture &out, const Picture &source, float f, int tolerance, const char *what)
{
    for (size_t i = 0; i < out.pixels.size(); ++i)
        ASSERT_NEAR(out.pixels[i], scaled(source.pixels[i], f), tolerance) << what << " at " << i;
}

TEST_F(TextureOverlays, EmptyOrSmallSlotsLeaveThePicture)
{
    const Picture source = makeNoisePicture(37, 23, 2);
    for (const GeometryKernel &kernel : allGeometryKernels()) {
        if (!kernel.hasTexture())
            continue;
        int result = 0;
        const Picture out = runKernel(kernel.m_pName, source, *defaultRecord(kernel.m_pName), 2, &result);
        EXPECT_EQ(result, -1) << kernel.m_pName;
        EXPECT_EQ(comparePictures(out, source), "") << kernel.m_pName;
    }
    // A sprite sheet without its complete 4 x 4 grid of 128-pixel sprites.
    fillDustSheet(61, 512, 511);
    MP_UI_SetRandomSeed(77);
    int result = 0;
    const Picture out = runKernel("MP_calcPixelStructureDust", source, *defaultRecord("MP_calcPixelStructureDust"), 1,
                                  &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(comparePictures(out, source), "");
    EXPECT_EQ(MP_UI_GetRandomSeed(), 77) << "a refused run does not touch the generator";
}

TEST_F(TextureOverlays, TurnedCopyThatCannotBeHadLeavesThePicture)
{
    // A slot that claims to be far larger than the memory: the turned copy of
    // "Struktur (Stein)" and "Struktur (Tonung)" cannot be had.
    const Picture source = makeNoisePicture(37, 23, 12);
    const std::pair<const char *, int> cases[] = {{"MP_calcPixelStructureStone", 200}, {"MP_calcPixelStructureTone", 140}};
    for (const auto &[name, slot] : cases) {
        fillFlatTexture(slot, 4, 4, 0.5f, 0.5f, 0.5f);
        MP_textureSizeX[slot] = 1 << 20;
        MP_textureSizeY[slot] = 1 << 20;
        auto record = defaultRecord(name);
        colourtest::addMask(*record, geometryKernel(name).geometryRow(), 0.5f, 0.5f, 0.3f);
        const auto before = copyRecord(*record);
        Picture out = source;
        EXPECT_EQ(MP_UI_executeKernel(name, 37, 23, out.data(), out.data(), 6, 6, record.get(), -1, 0.0f, 1.0f), -1)
            << name;
        EXPECT_EQ(comparePictures(out, source), "") << name;
        EXPECT_EQ(std::memcmp(record.get(), before.get(), sizeof(MP_Params)), 0) << name << ": record changed";
        MP_textureSizeX[slot] = 4;
        MP_textureSizeY[slot] = 4;
    }
}

TEST_F(TextureOverlays, TypePicksASlotWithinTheRange)
{
    const Picture source = makeNoisePicture(37, 23, 3);
    struct Case
    {
        float m_fType;
        int m_iResult;
    };
    // Only the last puzzle slot holds a texture; 33 + trunc(6 t + 0.05).
    fillReliefTexture(39, 24, 16);
    for (const Case &c : {Case{1.0f, 0}, Case{0.0f, -1}, Case{2.0f, 0}, Case{4294967.295f, 0}, Case{-5.0f, -1},
                          Case{0.992f, 0}, Case{0.99f, -1}}) {
        int result = 0;
        runKernel("MP_calcPixelStructurePuzzle", source, *overlayRecord("MP_calcPixelStructurePuzzle", {{0, c.m_fType}}),
                  1, &result);
        EXPECT_EQ(result, c.m_iResult) << "Typ " << c.m_fType;
    }
    fillReliefTexture(33, 24, 16);
    int result = 0;
    runKernel("MP_calcPixelStructurePuzzle", source, *overlayRecord("MP_calcPixelStructurePuzzle", {{0, 0.0f}}), 1,
              &result);
    EXPECT_EQ(result, 0);
    // Stone: slots 200 to 227.
    fillReliefTexture(227, 16, 16);
    runKernel("MP_calcPixelStructureStone", source, *overlayRecord("MP_calcPixelStructureStone", {{0, 1.0f}}), 1,
              &result);
    EXPECT_EQ(result, 0);
}

TEST_F(TextureOverlays, GlassPaneShadesByTheAngleToTheLight)
{
    const Picture grey = makePicture(37, 23, 20000, 40000, 60000);
    // Flat relief, light straight above: M = 0.5, brightened by 1 + 0.5 d^2.
    fillFlatTexture(2, 31, 29, 0.5f, 0.3f, 0.5f);
    auto above = overlayRecord("MP_calcPixelGlasStruct");
    above->p[2][0] = 0.5f;
    above->p[2][1] = 0.5f;
    expectScaled(runKernel("MP_calcPixelGlasStruct", grey, *above, 3), grey, 1.125f, 1, "light above");
    // A light against the slope (L.d <= 0): the darkest shading, M = -0.5.
    fillFlatTexture(2, 31, 29, 1.0f, 0.3f, 0.5f);
    auto against = copyRecord(*above);
    against->p[2][0] = 1.0f;
    expectScaled(runKernel("MP_calcPixelGlasStruct", grey, *against, 2), grey, 0.875f, 1, "light against");
    // "Brechung" 0: no displacement and no shading.
    fillReliefTexture(2, 31, 29);
    const Picture noise = makeNoisePicture(37, 23, 4);
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelGlasStruct", noise, *overlayRecord("MP_calcPixelGlasStruct", {{1, 0.0f}})),
                              roundTripPicture(noise)),
              "");
    // The relief moves the picture near the edges without reading outside it.
    auto strong = overlayRecord("MP_calcPixelGlasStruct", {{1, 1.0f}});
    EXPECT_NE(comparePictures(runKernel("MP_calcPixelGlasStruct", noise, *strong), roundTripPicture(noise)), "");
}

TEST_F(TextureOverlays, ReliefStrengthZero)
{
    const Picture noise = makeNoisePicture(37, 23, 5);
    fillReliefTexture(33, 24, 16);
    fillReliefTexture(25, 16, 16);
    fillReliefTexture(18, 16, 16);
    // Puzzle: the table is 1.2 throughout (0 to the power 0 is 1).
    expectScaled(runKernel("MP_calcPixelStructurePuzzle", noise, *overlayRecord("MP_calcPixelStructurePuzzle", {{2, 0.0f}})),
                 noise, 1.2f, 0, "puzzle");
    // Metal and paper: neither shading nor displacement.
    for (const char *name : {"MP_calcPixelStructureMetal", "MP_calcPixelStructurePaper"})
        EXPECT_EQ(comparePictures(runKernel(name, noise, *overlayRecord(name, {{2, 0.0f}}), 2), roundTripPicture(noise)), "")
            << name;
    // Light straight above a flat puzzle texture: the table's last entry, 1.2.
    fillFlatTexture(33, 24, 16, 0.5f, 0.5f, 0.5f);
    auto above = overlayRecord("MP_calcPixelStructurePuzzle");
    above->p[3][0] = 0.5f;
    above->p[3][1] = 0.5f;
    expectScaled(runKernel("MP_calcPixelStructurePuzzle", noise, *above), noise, 1.2f, 1, "puzzle lit from above");
}

TEST_F(TextureOverlays, HeightOverlaysShadeByTheirGreen)
{
    const Picture grey = makePicture(37, 23, 20000, 40000, 60000);
    // Green 0.5 at "Prägung" 0.5: 1.8 x 0.5 x 0.5 + 0.5 = 0.95 (fabric, cracks),
    // 2.5 x 0.5 x 0.5 + 0.5 = 1.125 (stone, whatever its turn).
    fillFlatTexture(4, 16, 16, 0.3f, 0.5f, 0.7f);
    fillFlatTexture(11, 16, 16, 0.3f, 0.5f, 0.7f);
    fillFlatTexture(200, 16, 16, 0.3f, 0.5f, 0.7f);
    expectScaled(runKernel("MP_calcPixelStructureCloth", grey, *defaultRecord("MP_calcPixelStructureCloth")), grey, 0.95f,
                 1, "cloth");
    expectScaled(runKernel("MP_calcPixelStructureStone", grey, *overlayRecord("MP_calcPixelStructureStone", {{4, 0.3f}})),
                 grey, 1.125f, 1, "stone");
    // Fabric and cracks differ only in their slots.
    fillReliefTexture(4, 16, 16);
    fillReliefTexture(11, 16, 16);
    const Picture noise = makeNoisePicture(37, 23, 6);
    const Picture cloth = runKernel("MP_calcPixelStructureCloth", noise, *defaultRecord("MP_calcPixelStructureCloth"), 2);
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelStructureCrack", noise, *defaultRecord("MP_calcPixelStructureCrack")),
                              cloth),
              "");
    EXPECT_NE(comparePictures(cloth, noise), "");
}

TEST_F(TextureOverlays, ProjectionLightsAndMirrorsThePicture)
{
    // Green 0: no pull and no shading; red 0.4 adds (1 - c) x 0.4.
    fillFlatTexture(340, 20, 12, 0.4f, 0.0f, 0.9f);
    const Picture grey = makePicture(37, 23, 20000, 40000, 60000);
    auto plain = overlayRecord("MP_calcPixelStructureProjection", {{1, 0.5f}, {3, 0.0f}});
    const Picture out = runKernel("MP_calcPixelStructureProjection", grey, *plain);
    const float c = 0.8f * 0.5f + 0.1f;
    for (int i = 0; i < 3; ++i) {
        const float v = c * ((float)grey.pixels[i] * k) + (1.0f - c) * (26214.0f * k);
        EXPECT_NEAR(out.pixels[i], (int)(65535.0f * std::fmin(1.0f, v)), 2) << i;
    }
    // The default mirror turns the picture through its centre.
    fillFlatTexture(340, 20, 12, 0.0f, 0.0f, 0.0f);
    const Picture ramp = makeGradientPicture(37, 23);
    const Picture turned = runKernel("MP_calcPixelStructureProjection", ramp,
                                     *overlayRecord("MP_calcPixelStructureProjection", {{1, 1.0f}}));
    for (int y = 1; y < 23; ++y)
        for (int x = 1; x < 37; ++x)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(turned.at(x, y)[ch], scaled(ramp.at(37 - x, 23 - y)[ch], 0.9f), 8) << x << "," << y;
}

TEST_F(TextureOverlays, TextureVignetteScalesByTheGreen)
{
    const Picture noise = makeNoisePicture(37, 23, 7);
    fillFlatTexture(240, 20, 12, 0.5f, 0.0f, 0.5f);
    // "Vignette" 0.5: c = 0 leaves the stored values as they are.
    EXPECT_EQ(comparePictures(runKernel("MP_calcPixelStructureVignette", noise,
                                        *overlayRecord("MP_calcPixelStructureVignette", {{1, 0.5f}})),
                              noise),
              "");
    // c = 2 over green 0: f = -1, black; c = -2: f = 3, limited to white.
    const Picture black = runKernel("MP_calcPixelStructureVignette", noise,
                                    *overlayRecord("MP_calcPixelStructureVignette", {{1, 1.0f}}));
    EXPECT_EQ(comparePictures(black, makePicture(37, 23, 0, 0, 0)), "");
    const Picture tripled = runKernel("MP_calcPixelStructureVignette", noise,
                                      *overlayRecord("MP_calcPixelStructureVignette", {{1, 0.0f}}), 2);
    for (size_t i = 0; i < noise.pixels.size(); ++i)
        ASSERT_EQ(tripled.pixels[i], std::min(65535, (int)((float)noise.pixels[i] * 3.0f))) << i;
    // The default c = 1 multiplies by the green: half for green 0.5 (the full
    // worker through floats).
    fillFlatTexture(240, 20, 12, 0.5f, 0.5f, 0.5f);
    auto full = defaultRecord("MP_calcPixelStructureVignette");
    forceFullWorker(*full, 5);
    expectScaled(runKernel("MP_calcPixelStructureVignette", noise, *full), noise, 32767.0f * k, 1, "vignette");
}

} // namespace

} // namespace test_structure

#pragma once
// Shared helpers of the warp and texture-operator tests: the operators with
// their texture slots, records at the catalogue defaults, textures put into
// the engine's store, and a fixture that empties the store around each test.

#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace geometrytest {

using colourtest::copyRecord;
using colourtest::forceFullWorker;
using colourtest::maskEverythingOut;
using colourtest::roundTrip;
using colourtest::roundTripPicture;
using colourtest::setLayer;
using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

constexpr float k = MP_INV65535;

// One operator: its name, the texture it reads (first slot, -1 for none, and
// the size of texture the tests give it) and its layer row (-1 for none).
struct GeometryKernel
{
    const char *m_pName;
    int m_iSlot;
    int m_iTextureWidth;
    int m_iTextureHeight;
    int m_iLayerRow;
    int geometryRow() const { return m_iLayerRow < 0 ? -1 : m_iLayerRow + 1; }
    bool hasTexture() const { return m_iSlot >= 0; }
};

inline void PrintTo(const GeometryKernel &kernel, std::ostream *os)
{
    *os << kernel.m_pName;
}

inline const std::vector<GeometryKernel> &allGeometryKernels()
{
    static const std::vector<GeometryKernel> kernels = {
        {"MP_calcPixelRotate", -1, 0, 0, 4},
        {"MP_calcPixelHorizon", -1, 0, 0, 3},
        {"MP_calcPixelAddFrame", -1, 0, 0, 2},
        {"MP_calcPixelTwirl", -1, 0, 0, 4},
        {"MP_calcPixelMagnet", -1, 0, 0, 4},
        {"MP_calcPixelAirbag", -1, 0, 0, 3},
        {"MP_calcPixelLensCorrection", -1, 0, 0, 2},
        {"MP_calcPixelChromaticMove", -1, 0, 0, 5},
        {"MP_calcPixelPerspective", -1, 0, 0, 4},
        {"MP_calcPixelXFlip", -1, 0, 0, -1},
        {"MP_calcPixelYFlip", -1, 0, 0, -1},
        {"MP_calcPixelGlasStruct", 2, 31, 29, 3},
        {"MP_calcPixelStructureCloth", 4, 16, 16, 4},
        {"MP_calcPixelStructureCrack", 11, 16, 16, 4},
        {"MP_calcPixelStructurePaper", 18, 16, 16, 4},
        {"MP_calcPixelStructureMetal", 25, 16, 16, 5},
        {"MP_calcPixelStructurePuzzle", 33, 24, 16, 4},
        {"MP_calcPixelStructureStone", 200, 16, 16, 6},
        {"MP_calcPixelStructureProjection", 340, 20, 12, 4},
        {"MP_calcPixelStructureVignette", 240, 20, 12, 4},
        {"MP_calcPixelStructureTone", 140, 24, 20, 8},
        {"MP_calcPixelStructureLight", 110, 24, 20, 6},
        {"MP_calcPixelStructureDouble", 281, 24, 20, 6},
        {"MP_calcPixelStructureDust", 61, 512, 512, 6},
        {"MP_calcPixelCubify", 3, 512, 512, 4},
        {"MP_calcPixelStructureFilmframe", 300, 24, 20, 2},
    };
    return kernels;
}

inline const GeometryKernel &geometryKernel(const std::string &name)
{
    for (const GeometryKernel &kernel : allGeometryKernels())
        if (name == kernel.m_pName)
            return kernel;
    ADD_FAILURE() << "unknown kernel " << name;
    return allGeometryKernels().front();
}

// A record as the chain fills it for a freshly chosen operator: the catalogue
// defaults, preview scale 1. Texture operators whose first slot is not the
// one the tests fill (the double exposure's slot 280 is rewritten by the
// operator itself) get the "Typ" of the filled slot.
inline std::unique_ptr<MP_Params> defaultRecord(const char *name)
{
    auto p = enginetest::runRecord(0.299f, 0.587f, 0.114f, 4.0f);
    EXPECT_TRUE(enginetest::fillCatalogueDefaults(name, p.get())) << name;
    if (std::string(name) == "MP_calcPixelStructureDouble")
        p->p[0][0] = 1.0f / 11.0f;
    return p;
}

// Every slider, position and colour of the record moved off its default into
// 0..1 (layer and geometry rows untouched).
inline void moveControls(const char *name, MP_Params &p)
{
    const enginetest::CatalogueDefaults *d = enginetest::catalogueDefaults(name);
    if (!d)
        return;
    for (int row = 0; row < MP_MAX_PARAMETER; ++row) {
        float *v = p.p[row];
        switch (d->m_Kinds[row]) {
        case enginetest::CatalogueRow::Slider:
            if (row > 0 || !geometryKernel(name).hasTexture())
                v[0] = std::fmod(v[0] + 0.37f, 1.0f);
            break;
        case enginetest::CatalogueRow::Position:
            v[0] = std::fmod(v[0] + 0.21f, 1.0f);
            v[1] = std::fmod(v[1] + 0.33f, 1.0f);
            break;
        case enginetest::CatalogueRow::Colour:
            v[2] = 0.9f;
            v[3] = 0.6f;
            v[4] = 0.3f;
            break;
        case enginetest::CatalogueRow::Curve:
            for (int i = 0; i < 6; ++i)
                v[2 * i + 1] = 0.3f + 0.1f * (float)i;
            break;
        default:
            break;
        }
    }
}

// The slot's picture, w x h RGB16, filled by value(x, y, channel) in 0..1.
inline uint16_t *fillTexture(int slot, int w, int h, const std::function<float(int, int, int)> &value)
{
    MP_UI_AllocTextureData(slot, w, h, 6, 1);
    uint16_t *t = MP_UI_GetTexturePointer(slot);
    if (!t)
        return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                t[((size_t)y * w + x) * 3 + c] = (uint16_t)(65535.0f * std::fmin(1.0f, std::fmax(0.0f, value(x, y, c))));
    return t;
}

// A tileable relief: slopes in red and blue around 0.5, height in green, every
// channel different at every texel.
inline uint16_t *fillReliefTexture(int slot, int w, int h)
{
    constexpr float twoPi = 6.2831853f;
    return fillTexture(slot, w, h, [w, h](int x, int y, int c) {
        const float u = twoPi * (float)x / (float)w;
        const float v = twoPi * (float)y / (float)h;
        switch (c) {
        case 0:
            return 0.5f + 0.3f * std::cos(u) * std::sin(2.0f * v);
        case 1:
            return 0.5f + 0.25f * std::sin(u) + 0.2f * std::sin(2.0f * v + 0.5f);
        default:
            return 0.5f + 0.35f * std::cos(2.0f * v) * std::cos(u + 1.0f);
        }
    });
}

inline uint16_t *fillFlatTexture(int slot, int w, int h, float r, float g, float b)
{
    return fillTexture(slot, w, h, [r, g, b](int, int, int c) { return c == 0 ? r : (c == 1 ? g : b); });
}

// A dust sheet of 512 x 512 with 16 sprites: a dark disc and a dark corner
// block in each cell (so that one-pixel sprites, which read the corner, draw
// too), the darkness growing with the cell number; background green 65535.
inline uint16_t *fillDustSheet(int slot, int w = 512, int h = 512)
{
    return fillTexture(slot, w, h, [](int x, int y, int) {
        const int cell = (y / 128) * 4 + (x / 128) % 4;
        const float dx = (float)(x % 128) - 64.0f;
        const float dy = (float)(y % 128) - 64.0f;
        const bool corner = x % 128 < 16 && y % 128 < 16;
        if (x >= 512 || y >= 512 || (dx * dx + dy * dy > 40.0f * 40.0f && !corner))
            return 1.0f;
        return 0.9f - 0.05f * (float)cell;
    });
}

// A cube sprite sheet: in the band of rows 64 (o - 1).. of each size o, a
// sprite anchored at the band's left edge over the 2t x 2t window of "Rand" 0
// (t = 2o + 1), with a hole along its diagonal; its channels differ texel by
// texel. Outside the sprites red is 0 while green and blue are not, so only
// red may mark the cube.
inline uint16_t *fillCubeSheet(int slot, int w = 512, int h = 512)
{
    return fillTexture(slot, w, h, [](int x, int y, int c) {
        const int size = y / 64 + 1;
        const int side = 2 * (2 * size + 1);
        const int v = y % 64;
        const bool cube = size <= 8 && x < side && v < side && x != v;
        if (!cube)
            return c == 0 ? 0.0f : 0.6f - 0.2f * (float)c;
        switch (c) {
        case 0:
            return 0.3f + 0.6f * (float)x / (float)side;
        case 1:
            return 0.5f + 0.4f * (float)v / (float)side;
        default:
            return 0.95f - 0.02f * (float)size;
        }
    });
}

// A snow atlas of 64 x 64 cells (green is read): soft discs of eight sizes by
// variant in the sprite cells, stripes of ten frequencies in the pattern
// column at x = 512.
inline uint16_t *fillSnowAtlas(int slot = 32, int w = 576, int h = 640)
{
    return fillTexture(slot, w, h, [](int x, int y, int c) {
        const int cx = x % 64;
        const int cy = y % 64;
        if (x >= 512)
            return 0.5f + 0.5f * std::sin(0.05f * (float)(y / 64 + 1) * (float)(cx + 2 * cy) + (float)c);
        const float r = std::hypot((float)cx - 31.5f, (float)cy - 31.5f);
        const float edge = 12.0f + 2.5f * (float)(x / 64);
        return c == 1 ? std::fmax(0.0f, 1.0f - r / edge) : 0.3f;
    });
}

// A bubble sprite: black outside the circle, a faint inside (luminance 100,
// below the air bubbles' threshold), a bright coloured rim.
inline uint16_t *fillBubbleSprite(int slot, int w, int h)
{
    return fillTexture(slot, w, h, [w, h](int x, int y, int c) {
        const float r = std::hypot(((float)x + 0.5f) / (float)w - 0.5f, ((float)y + 0.5f) / (float)h - 0.5f) * 2.0f;
        if (r > 1.0f)
            return 0.0f;
        if (r < 0.7f)
            return 101.0f / 65535.0f;
        return 0.5f + 0.15f * (float)c + 0.3f * r;
    });
}

// The texture the tests give an operator, in its first slot.
inline void fillKernelTexture(const GeometryKernel &kernel)
{
    if (!kernel.hasTexture())
        return;
    if (std::string(kernel.m_pName) == "MP_calcPixelStructureDust")
        fillDustSheet(kernel.m_iSlot);
    else if (std::string(kernel.m_pName) == "MP_calcPixelCubify")
        fillCubeSheet(kernel.m_iSlot);
    else
        fillReliefTexture(kernel.m_iSlot, kernel.m_iTextureWidth, kernel.m_iTextureHeight);
}

// Every slot any texture operator can choose holds its test texture (the
// double exposure's first slot, which it overwrites, included).
inline void fillEveryTextureSlot()
{
    struct Range
    {
        const char *m_pKernel;
        int m_iFirst;
        int m_iLast;
    };
    const Range ranges[] = {{"MP_calcPixelGlasStruct", 2, 2},           {"MP_calcPixelStructureCloth", 4, 10},
                            {"MP_calcPixelStructureCrack", 11, 17},     {"MP_calcPixelStructurePaper", 18, 24},
                            {"MP_calcPixelStructureMetal", 25, 31},     {"MP_calcPixelStructurePuzzle", 33, 39},
                            {"MP_calcPixelStructureStone", 200, 227},   {"MP_calcPixelStructureProjection", 340, 345},
                            {"MP_calcPixelStructureVignette", 240, 260}, {"MP_calcPixelStructureTone", 140, 171},
                            {"MP_calcPixelStructureLight", 110, 133},   {"MP_calcPixelStructureDouble", 280, 291},
                            {"MP_calcPixelStructureDust", 61, 67},      {"MP_calcPixelCubify", 3, 3},
                            {"MP_calcPixelStructureFilmframe", 300, 323}};
    for (const Range &r : ranges) {
        GeometryKernel kernel = geometryKernel(r.m_pKernel);
        for (int slot = r.m_iFirst; slot <= r.m_iLast; ++slot) {
            kernel.m_iSlot = slot;
            fillKernelTexture(kernel);
        }
    }
    // The bokeh apertures (green is the transmission), small ones of the
    // tests' own (the program reads its files only when a kernel asks).
    for (int slot = 68; slot <= 99; ++slot)
        fillReliefTexture(slot, 24, 20);
    // The moon picture.
    fillReliefTexture(1, 31, 29);
    // The snow atlas and the bubble sprites.
    fillSnowAtlas();
    for (int slot = 40; slot <= 45; ++slot)
        fillBubbleSprite(slot, 24 + slot - 40, 20 + slot - 40);
}

// Runs the kernel in place on a copy of the picture through the execution
// manager (fresh copy of the record); the result code goes to *result.
inline Picture runKernel(const char *name, const Picture &source, const MP_Params &params, int threads = 1,
                         int *result = nullptr)
{
    colourtest::RunResult r = colourtest::run(name, source, params, threads);
    if (result)
        *result = r.m_iResult;
    else
        EXPECT_EQ(r.m_iResult, 0) << name;
    return r.m_Picture;
}

// The largest difference of two pictures' channels.
inline int maxDifference(const Picture &a, const Picture &b)
{
    int most = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        most = std::max(most, std::abs((int)a.pixels[i] - (int)b.pixels[i]));
    return most;
}

// The engine at its start state with an empty texture store; the store is
// emptied again afterwards (the engine's start-up does not free it).
class GeometryKernelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_FreeTexturesData();
        MP_UI_Init("", 1);
    }
    void TearDown() override
    {
        MP_SetScratchBufferUnavailable(false);
        MP_UI_FreeTexturesData();
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetIdealThreadCount(1);
    }
};

} // namespace geometrytest

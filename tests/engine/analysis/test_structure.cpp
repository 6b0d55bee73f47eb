/*
 * Tests the structure analysis routines: the five-value structure buffer, the detectors that write
 * four int16 masks per pixel, the mask blend and display, intensity blending and hue-weighted grey
 * conversion. Masks are prefilled with 7 before each detection, so an entry the detector leaves
 * unwritten is neither 0 nor 32767 and markedMask reports it as -3. The thread tests take the
 * single-thread masks as the reference and expect every other thread count to give identical
 * vectors.
 */
#include "engine/MP_calc.h"
#include "engine/analysis/structure.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testsupport::Picture;

// Four equally sized mask buffers, passed to the detector as its first mask output and its three
// trailing mask outputs.
struct Masks
{
    std::vector<int16_t> m[4];
    explicit Masks(size_t n)
    {
        // Seven is neither the cleared value 0 nor the set value 32767, so any entry the detector
        // skips stays visible.
        for (auto &v : m)
            v.assign(n, 7);
    }
};

void detect(int type, const Picture &p, Masks &masks, float strength = 0.0f)
{
    // The second buffer is passed as null and the size comes from the picture itself.
    MP_calcStructureDetection(type, p.data(), nullptr, p.width, p.height, masks.m[0].data(), strength,
                              masks.m[1].data(), masks.m[2].data(), masks.m[3].data());
}

// Mask index set at pixel i, or -1 (or -2 when several are set).
int markedMask(const Masks &masks, size_t i)
{
    // Stays -1 until the first mask reads 32767, then becomes -2 on any further one; any value
    // other than 0 or 32767, such as the leftover 7, returns -3 at once.
    int found = -1;
    for (int k = 0; k < 4; ++k) {
        if (masks.m[k][i] == 32767)
            found = found == -1 ? k : -2;
        else if (masks.m[k][i] != 0)
            return -3;
    }
    return found;
}

// Covers columns x0 to x0 + w - 1 over every row; multiplying by 257 maps the 8-bit value 255 to
// 65535.
void fillBlock(Picture &p, int x0, int w, int r, int g, int b)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            p.at(x, y)[0] = (uint16_t)(r * 257);
            p.at(x, y)[1] = (uint16_t)(g * 257);
            p.at(x, y)[2] = (uint16_t)(b * 257);
        }
}

float edgeValue(int s)
{
    // The expected detail value for a weighted difference sum s, truncated to an integer and
    // returned as float for comparison.
    return (float)(int)(std::sqrt((float)s * 1.2715851e-06f) * 65535.0f);
}

TEST(StructureBuffer, GreyEdgeAndColourDirection)
{
    Picture p = testsupport::makePicture(9, 7, 1000, 1000, 1000);
    p.at(4, 3)[0] = p.at(4, 3)[1] = p.at(4, 3)[2] = 13000;
    p.at(8, 6)[0] = 3000; // R 3000, G 4000, B 0: direction (0.6, 0.8, 0)
    p.at(8, 6)[1] = 4000;
    p.at(8, 6)[2] = 0;
    p.at(0, 0)[0] = p.at(0, 0)[1] = p.at(0, 0)[2] = 0;
    // Five uint16 values per pixel: grey at index 0, detail at 1 and the colour direction at 2 to
    // 4.
    std::vector<uint16_t> s(9 * 7 * 5);
    MP_calcStructureBuffer(p.data(), 9, 7, s.data());
    auto at = [&](int x, int y, int v) { return s[(size_t)(y * 9 + x) * 5 + v]; };
    EXPECT_EQ(at(4, 3, 0), 13000);
    // The lone pixel differs by 12000 from all eight neighbours; the expected sums weight that
    // difference 12 at the centre, 2 at a side neighbour and 1 at a diagonal one.
    EXPECT_EQ(at(4, 3, 1), edgeValue(12 * 12000));
    EXPECT_EQ(at(5, 3, 1), edgeValue(2 * 12000));
    EXPECT_EQ(at(5, 4, 1), edgeValue(12000));
    EXPECT_EQ(at(2, 2, 1), 0);
    // Wrap-around: (8, 6) and (0, 0) are diagonal neighbours.
    const int grey86 = (3000 + 2 * 4000) >> 2;
    EXPECT_EQ(at(0, 0, 0), 0);
    // The grey of (8, 6) is (R + 2G) >> 2 = (3000 + 8000) >> 2 = 2750; the neighbourhood of (0, 0)
    // reaches across both picture edges to it.
    EXPECT_EQ(at(0, 0, 1), edgeValue(2 * 4 * 1000 + 3 * 1000 + grey86));
    EXPECT_EQ(at(7, 6, 1), edgeValue(2 * std::abs(grey86 - 1000)));
    // Each direction component is its channel divided by the colour's length, here 5000 for (3000,
    // 4000, 0), then scaled by 65535.
    EXPECT_EQ(at(8, 6, 2), (uint16_t)(int)(3000.0f / 5000.0f * 65535.0f));
    EXPECT_EQ(at(8, 6, 3), (uint16_t)(int)(4000.0f / 5000.0f * 65535.0f));
    EXPECT_EQ(at(8, 6, 4), 0);
    // 37836 is 65535 / sqrt(3) truncated: a black pixel has no length, so the equal-weight grey
    // direction is used.
    for (int v = 2; v < 5; ++v)
        EXPECT_EQ(at(0, 0, v), 37836); // black: the grey direction

    // A uniform picture has no edge anywhere.
    Picture flat = testsupport::makePicture(5, 4, 100, 20000, 300);
    std::vector<uint16_t> f(5 * 4 * 5);
    MP_calcStructureBuffer(flat.data(), 5, 4, f.data());
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(f[i * 5 + 1], 0);

    // Displays of its parts.
    Picture shown = testsupport::makePicture(9, 7, 1, 1, 1);
    // Each display writes one part of the structure buffer into the picture: luminance is checked
    // in channel 2, detail in channel 0, and the first two direction components in channels 0 and
    // 1.
    MP_showStructureLuminance(nullptr, shown.data(), 9, 7, s.data());
    EXPECT_EQ(shown.at(4, 3)[2], 13000);
    MP_showStructureDetail(nullptr, shown.data(), 9, 7, s.data());
    EXPECT_EQ(shown.at(4, 3)[0], at(4, 3, 1));
    MP_showStructureChrominance(nullptr, shown.data(), 9, 7, s.data());
    EXPECT_EQ(shown.at(8, 6)[0], at(8, 6, 2));
    EXPECT_EQ(shown.at(8, 6)[1], at(8, 6, 3));
}

TEST(StructureDetection, ScenesAndFeatures)
{
    // Vegetation, sky and grey blocks of a landscape; inside each the edge is 0.
    Picture land = testsupport::makePicture(24, 8, 0, 0, 0);
    fillBlock(land, 0, 8, 144, 190, 55);
    fillBlock(land, 8, 8, 10, 121, 222);
    fillBlock(land, 16, 8, 147, 147, 147);
    Masks masks(24 * 8);
    // The three block colours each land in their own mask; uniform blocks keep the detail at 0
    // away from their borders.
    detect(MP_STRUCTURE_LANDSCAPE, land, masks);
    EXPECT_EQ(markedMask(masks, 3 * 24 + 4), 0);
    EXPECT_EQ(markedMask(masks, 3 * 24 + 12), 1);
    EXPECT_EQ(markedMask(masks, 3 * 24 + 20), 2);
    for (size_t i = 0; i < 24 * 8; ++i)
        ASSERT_GE(markedMask(masks, i), 0) << i; // exactly one mask per pixel

    // Black in the old town: its grey class is not positive, so mask 4.
    Picture black = testsupport::makePicture(6, 6, 0, 0, 0);
    Masks old(36);
    detect(MP_STRUCTURE_ALTSTADT, black, old);
    EXPECT_EQ(markedMask(old, 14), 3);

    // Luminance: 0.75 sets mask 1, black mask 3 (m3 about 0.82).
    Picture lum = testsupport::makePicture(16, 8, 0, 0, 0);
    fillBlock(lum, 0, 8, 191, 191, 191);
    Masks byLum(16 * 8);
    // 191 * 257 = 49087, about 0.75 of full scale; the other half of the picture stays black.
    detect(MP_STRUCTURE_LUMINANCE, lum, byLum);
    EXPECT_EQ(markedMask(byLum, 3 * 16 + 4), 0);
    EXPECT_EQ(markedMask(byLum, 3 * 16 + 12), 2);

    // Types outside 1..10 leave every mask 0.
    for (int type : {0, 11, -3}) {
        Masks none(16 * 8);
        // A non-zero strength is passed too, so the masks stay 0 whatever the strength.
        detect(type, lum, none, 0.5f);
        for (const auto &m : none.m)
            EXPECT_EQ(std::count(m.begin(), m.end(), 0), 16 * 8);
    }
}

class StructureThreads : public enginetest::ThreadsRestoredTest {};

TEST_F(StructureThreads, EveryDetectorGivesTheSameMasksForEveryThreadCount)
{
    const Picture noise = testsupport::makeNoisePicture(37, 23, 31);
    // Every detector type runs at strength 1 on noise, first with one thread as the reference.
    for (int type = 1; type <= 10; ++type) {
        SCOPED_TRACE(type);
        MP_UI_SetIdealThreadCount(1);
        Masks one(37 * 23);
        detect(type, noise, one, 1.0f);
        for (int threads : {2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            Masks other(37 * 23);
            detect(type, noise, other, 1.0f);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(one.m[k], other.m[k]) << "mask " << k << ", threads " << threads;
        }
    }
    // Panorama mode blurs across the sides.
    MP_UI_SetPanoramaMode(1);
    // With panorama mode on, the blur wraps across the left and right sides, so mask 0 must differ
    // from the run with the mode off; the mode is switched off again before that run.
    Masks wrapped(37 * 23);
    detect(MP_STRUCTURE_LUMINANCE, noise, wrapped, 1.0f);
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetIdealThreadCount(1);
    Masks clipped(37 * 23);
    detect(MP_STRUCTURE_LUMINANCE, noise, clipped, 1.0f);
    EXPECT_NE(wrapped.m[0], clipped.m[0]);
}

TEST(StructureBlends, MaskBlendOverlayIntensityAndGrey)
{
    const std::vector<int16_t> full(4, 32767), empty(4, 0);
    Picture source = testsupport::makePicture(2, 2, 0, 0, 0);
    Picture target = testsupport::makePicture(2, 2, 40000, 40000, 40000);
    // A full first mask with every strength at 1 gives alpha 16383: (40000 * 16383) >> 14 = 39997.
    MP_blendStructureDetection(source.data(), target.data(), 2, 2, full.data(), empty.data(), 1.0f, 1.0f, 1.0f,
                               1.0f, empty.data(), empty.data());
    EXPECT_EQ(target.at(1, 1)[0], (40000 * 16383) >> 14); // alpha 16383

    Picture shown = testsupport::makePicture(2, 2, 5, 5, 5);
    // Colours are given as 0xRRGGBB; 0xFF8000 shows as 65535, 128 * 257 and 0 in the masked pixel.
    MP_showStructureDetection(nullptr, shown.data(), 2, 2, full.data(), empty.data(), 1.0f, 1.0f, 1.0f, 1.0f,
                              empty.data(), empty.data(), 0xFF8000, 0x00FF00, 0, 0);
    EXPECT_EQ(shown.at(0, 0)[0], 65535);
    EXPECT_EQ(shown.at(0, 0)[1], 128 * 257);
    EXPECT_EQ(shown.at(0, 0)[2], 0);

    Picture a = testsupport::makePicture(2, 1, 1000, 60000, 30000);
    Picture b = testsupport::makePicture(2, 1, 3000, 20000, 30000);
    // At 0.5 each channel of b lands midway between a and b: 3000 towards 1000 gives 2000, 20000
    // towards 60000 gives 40000.
    MP_blendBufferIntensity(a.data(), b.data(), 2, 1, 0.5f);
    EXPECT_EQ(b.at(0, 0)[0], 2000);
    EXPECT_EQ(b.at(0, 0)[1], 40000);
    MP_blendBufferIntensity(a.data(), b.data(), 2, 1, 3.0f); // saturates
    EXPECT_EQ(b.at(0, 0)[1], 0);

    const Picture rgb = testsupport::makePicture(1, 1, 30000, 12000, 60000);
    const struct { float hue; float strength; float wr, wg, wb; } cases[] = {
        {0.0f, 0.0f, 0.5f, 0.5f, 0.5f},   // (R + G + B) / 3
        {2.5f, 1.0f, 0.1f, 1.0f, 0.55f},
        {-0.5f, 1.0f, 1.0f, 0.1f, 0.55f}, // below 0: between magenta and red
        {6.0f, 1.0f, 1.0f, 0.1f, 0.1f},   // the circle closes at red
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hue);
        Picture grey = testsupport::makePicture(1, 1, 0, 0, 0);
        // The expected grey is the weighted mean of the three channels with the case's weights;
        // strength 0 gives equal weights, and the result is checked to be the same in channels 0
        // and 2.
        MP_UI_calcGreyConversion(rgb.data(), grey.data(), 1, 1, c.hue, c.strength);
        const float expected = (30000.0f * c.wr + 12000.0f * c.wg + 60000.0f * c.wb) / (c.wr + c.wg + c.wb);
        EXPECT_NEAR(grey.at(0, 0)[0], expected, 1.0f);
        EXPECT_EQ(grey.at(0, 0)[0], grey.at(0, 0)[2]);
    }
}

} // namespace

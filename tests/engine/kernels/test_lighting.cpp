// Light from a position: the light tuner (worked values, its radius limit
// and the weight 0 beyond the radius), the vignette and the centre light.

#include "tests/engine/kernels/test_exposure_support.h"

#include "engine/MP_calccl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace test_lighting {

namespace {

using namespace exposuretest;

using Lighting = ExposureKernelTest;

// ---------------------------------------------------------------------------
// "Lichttuner"
// ---------------------------------------------------------------------------

// A flat picture has the normal (0, 0, 1) everywhere; lit from the centre the
// cosine is 1 and every channel is scaled by 1 + e/2 = 1.5005, clamped.
TEST_F(Lighting, LightTunerScalesAFlatPictureLitFromTheCentre)
{
    const Picture flat = makePicture(23, 17, 20000, 30000, 50000);
    auto p = defaultRecord(kLightTuner);
    p->p[2][0] = 0.5f;
    p->p[2][1] = 0.5f;
    const float e = 2.0f * 0.5f + 0.001f;
    const float f = powf(1.0f, e) * (e * 0.5f + 1.0f);
    EXPECT_FLOAT_EQ(f, 1.5005f);
    for (bool full : {false, true}) {
        auto record = copyRecord(*p);
        if (full)
            colourtest::forceFullWorker(*record, kLightTuner.geometryRow());
        const Picture out = runPicture(kLightTuner.m_pName, flat, *record, 3);
        for (int y = 0; y < flat.height; ++y)
            for (int x = 0; x < flat.width; ++x) {
                EXPECT_NEAR(out.at(x, y)[0], (int)(20000.0f * f), full ? 1 : 0);
                EXPECT_NEAR(out.at(x, y)[1], (int)(30000.0f * f), full ? 1 : 0);
                EXPECT_EQ(out.at(x, y)[2], 65535);
            }
    }
}

// The result of one pixel written out: the derivative weights, the sweep over
// the footprint (rows -R..R, columns by the footprint, inside the picture)
// with weight 0 beyond R, and the light factor.
struct TunerModel
{
    const Picture &m_Source;
    const MP_Params &m_Params;
    int m_iRadius;

    float weight(int j) const
    {
        if (j == 0 || std::abs(j) > m_iRadius)
            return 0.0f;
        const float r2 = (float)(m_iRadius * m_iRadius);
        return (j > 0 ? 1.0f : -1.0f) / (r2 * 3.1415927f) * expf(-(float)(j * j) / r2);
    }

    float plane(int x, int y) const
    {
        const uint16_t *s = m_Source.at(x, y);
        return (float)((s[0] * 4096 + s[1] * 8192 + s[2] * 4096) >> 14) * k;
    }

    float factor(int x, int y) const
    {
        const uint16_t *s = m_Source.at(x, y);
        const float centre = 0.25f * (s[0] * k) + 0.5f * (s[1] * k) + 0.25f * (s[2] * k);
        float gx = 0.0f, gy = 0.0f, ax = 0.0f, ay = 0.0f;
        for (int dy = -m_iRadius; dy <= m_iRadius; ++dy) {
            if (y + dy < 0 || y + dy >= m_Source.height)
                continue;
            const int h = m_Params.lx[500 + dy];
            int count = 0;
            for (int dx = -h; dx <= h; ++dx) {
                if (x + dx < 0 || x + dx >= m_Source.width)
                    continue;
                const float d = centre - plane(x + dx, y + dy);
                gx += d * weight(dx);
                ax += std::fabs(weight(dx));
                gy += d * weight(dy);
                ++count;
            }
            ay += (float)count * std::fabs(weight(dy));
        }
        if (ax > 0.0f)
            gx /= ax;
        if (ay > 0.0f)
            gy /= ay;
        const float vx = (m_Params.p[2][0] - 0.5f) * 0.5f;
        const float vy = (m_Params.p[2][1] - 0.5f) * 0.5f;
        const float vz = 0.1f;
        const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
        const float c = (vx * gx + vy * gy + vz) / (std::sqrt(gy * gy + gx * gx + 1.0f) * length);
        const float e = 2.0f * m_Params.p[1][0] + 0.001f;
        const int index = std::min(65535, (int)(std::fabs(c) * 65535.0f));
        return powf((float)index * k, e) * (e * 0.5f + 1.0f);
    }
};

// The footprint here is one column wider than the radius in some rows: those
// columns weigh 0 (a run at a larger radius before leaves nothing behind).
TEST_F(Lighting, LightTunerFollowsTheLuminanceSlope)
{
    const Picture source = makeNoisePicture(19, 14, 3);
    const struct
    {
        float m_fRadius; // trunc(50 x slider)
        int m_iRadius;
        float m_fSharpness, m_fX, m_fY;
    } cases[] = {{0.1f, 5, 0.5f, 0.2f, 0.7f}, {0.0f, 1, 0.9f, 0.9f, 0.1f}, {0.06f, 3, 0.2f, 0.5f, 0.5f}};
    for (const auto &c : cases) {
        auto p = defaultRecord(kLightTuner);
        p->p[0][0] = c.m_fRadius;
        p->p[1][0] = c.m_fSharpness;
        p->p[2][0] = c.m_fX;
        p->p[2][1] = c.m_fY;
        p->unit_kernel_multiplier = 1.0f;
        for (int dy = -c.m_iRadius; dy <= c.m_iRadius; ++dy)
            p->lx[500 + dy] = (int16_t)(c.m_iRadius + 1 - std::abs(dy) / 2);
        // A run at a wider radius first fills the weights further out.
        auto wide = copyRecord(*p);
        wide->p[0][0] = 0.5f;
        runDirect(kLightTuner.m_pName, source, *wide);
        const Picture out = runDirect(kLightTuner.m_pName, source, *p, 3);
        const TunerModel model{source, *p, c.m_iRadius};
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                const float f = model.factor(x, y);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(out.at(x, y)[i], std::min(65535, (int)((float)source.at(x, y)[i] * f)), 1)
                        << c.m_fRadius << ": " << x << "," << y << " channel " << i;
            }
    }
}

// Through the execution manager at quality 0.5, "Radius" 0.5 gives R = 12
// with a centre footprint of 13; a run at 1.0 in between changes nothing.
// A preset radius of 4.0 acts as 1.0, also in the kernel size.
TEST_F(Lighting, LightTunerRadiusIsLimitedAndLeavesNothingBehind)
{
    const Picture source = makeNoisePicture(37, 23, 31);
    auto half = changingRecord(kLightTuner, false);
    half->p[0][0] = 0.5f;
    auto one = copyRecord(*half);
    one->p[0][0] = 1.0f;
    auto four = copyRecord(*half);
    four->p[0][0] = 4.0f;
    const Picture first = runPicture(kLightTuner.m_pName, source, *half);
    const Picture atOne = runPicture(kLightTuner.m_pName, source, *one);
    EXPECT_EQ(comparePictures(runPicture(kLightTuner.m_pName, source, *half), first), "");
    EXPECT_EQ(comparePictures(runPicture(kLightTuner.m_pName, source, *four), atOne), "");
    EXPECT_EQ(MP_UI_getKernelSize(kLightTuner.m_pName, four.get()), 50);
}

// ---------------------------------------------------------------------------
// "Vignettierung"
// ---------------------------------------------------------------------------

// The vignette of one pixel written out.
void expectVignette(const Picture &source, const Picture &out, const MP_Params &p, int tolerance)
{
    const float w = (float)source.width, h = (float)source.height, m = std::min(w, h);
    const float v = 3.9f * (p.p[0][0] - 0.5f);
    const float s = (1.0f + 5.0f * p.p[1][0]) * (1.0f + 5.0f * p.p[1][0]);
    const float a = p.p[2][0];
    const float dz = 2.0f - std::fabs(v);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const float dx = ((float)x / w - p.p[3][0]) * ((w / m) * (1.0f - a) + a);
            const float dy = ((float)y / h - p.p[3][1]) * ((h / m) * (1.0f - a) + a);
            const float len = std::sqrt(dx * dx + (dy * dy + dz * dz));
            const int j = len > 0.0f ? (int)(dz / len * 65535.0f) & 0xFFFF : 0;
            const float n = powf((float)j * k, 3.0f * s);
            const float o = std::clamp(2.0f * (n - 0.25f), 0.0f, 1.0f);
            const uint16_t *px = source.at(x, y);
            const float c[3] = {px[0] * k, px[1] * k, px[2] * k};
            const float q = 0.25f * c[0] + 0.5f * c[1] + 0.25f * c[2];
            for (int i = 0; i < 3; ++i) {
                float t = o * c[i] + p.p[4][2 + i] * q * (1.0f - o);
                if (v > 0.0f)
                    t = n > 0.0f ? t / n : (t > 0.0f ? 1.0f : 0.0f);
                else if (v < 0.0f)
                    t = t * n;
                EXPECT_NEAR(out.at(x, y)[i], (int)(65535.0f * std::clamp(t, 0.0f, 1.0f)), tolerance)
                    << x << "," << y << " channel " << i;
            }
        }
}

TEST_F(Lighting, VignetteDarkensBrightensAndTintsTowardTheEdges)
{
    const Picture source = makeNoisePicture(31, 17, 9);
    const float cases[][8] = {
        // Intensität, Schärfe, Seitenverhältnis, x, y, tint r, g, b
        {0.45f, 0.1f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f}, // the defaults: darker edges
        {0.8f, 0.3f, 0.0f, 0.3f, 0.6f, 0.9f, 0.4f, 0.2f},  // brighter edges, tinted
        {0.5f, 0.9f, 1.0f, 0.5f, 0.5f, 0.2f, 0.5f, 1.0f},  // v = 0: only the tint
    };
    for (const auto &c : cases) {
        auto p = defaultRecord(kVignette);
        for (int row = 0; row < 3; ++row)
            p->p[row][0] = c[row];
        p->p[3][0] = c[3];
        p->p[3][1] = c[4];
        colourtest::setColour(*p, 4, c[5], c[6], c[7]);
        expectVignette(source, runPicture(kVignette.m_pName, source, *p, 3), *p, 1);
    }
    // The centre itself keeps its colour: N = 1, O = 1.
    const Picture even = makeNoisePicture(4, 4, 2);
    auto p = defaultRecord(kVignette);
    p->p[0][0] = 0.9f;
    const Picture out = runPicture(kVignette.m_pName, even, *p);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out.at(2, 2)[i], colourtest::roundTrip(even.at(2, 2)[i]));
}

// Where the power table holds 0 a channel above 0 turns white and a channel
// of 0 stays 0, also through a layer blend that would turn a NaN into black.
TEST_F(Lighting, VignetteDividesByAVanishingNWithoutANaN)
{
    const Picture source = makePicture(40, 20, 30000, 30000, 50000);
    auto p = defaultRecord(kVignette);
    p->p[0][0] = 1.0f; // v = 1.95, dz = 0.05
    p->p[1][0] = 1.0f; // exponent 108
    colourtest::setColour(*p, 4, 0.0f, 1.0f, 1.0f);
    for (float mode : {0.0f, 9.0f}) {
        setLayer(*p, 5, mode, 100.0f);
        const Picture out = runPicture(kVignette.m_pName, source, *p);
        // Screen with an effect of 0 keeps the source channel: 30000 read back.
        EXPECT_NEAR(pixelAt(out, 0, 0).r, mode == 0.0f ? 0 : colourtest::roundTrip(30000), 1) << mode;
        EXPECT_EQ(pixelAt(out, 0, 0).g, 65535) << mode;
        EXPECT_EQ(pixelAt(out, 39, 19).b, 65535) << mode;
    }
}

// ---------------------------------------------------------------------------
// "Zentrum belichten"
// ---------------------------------------------------------------------------

TEST_F(Lighting, CenterLightRaisesCentreAndEdgesToTheirExponents)
{
    // 20 x 4 at the defaults (aspect 0.5): the horizontal unit is 3, so the
    // left edge lies at radius 1.5.
    Picture source = makePicture(20, 4, 0, 0, 0);
    for (int x = 0; x < 20; ++x) {
        const uint16_t v[3] = {(uint16_t)(3000 * x + 100), (uint16_t)(60000 - 2500 * x), 30000};
        for (int y = 0; y < 4; ++y)
            std::memcpy(source.at(x, y), v, sizeof v);
    }
    auto p = defaultRecord(kCenterLight);
    const float c = 2.0f * 0.6f - 1.0f;
    const float b = (1.0f - 0.4f) * 2.0f - 1.0f;
    const float centre = 1.0f - 1.0f * c;
    const float edge = (1.0f + 1.0f * b) * (1.0f + 1.0f * b) * (1.0f + 1.0f * b);
    EXPECT_NEAR(centre, 0.8f, 1e-6f);
    EXPECT_NEAR(edge, 1.728f, 1e-6f);
    const Picture out = runPicture(kCenterLight.m_pName, source, *p, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.at(10, 2)[i], (int)(65535.0f * powf(source.at(10, 2)[i] * k, centre))) << i;
        EXPECT_EQ(out.at(0, 2)[i], (int)(65535.0f * powf(source.at(0, 2)[i] * k, edge))) << i;
    }
    // "Mitte" 1: exponent 0 at the centre turns it white, also a channel of 0.
    // "Ränder" 1: exponent 0 from radius 1 on turns the far edges white.
    p->p[0][0] = 1.0f;
    p->p[1][0] = 1.0f;
    Picture dark = makePicture(20, 4, 0, 1000, 20000);
    const Picture white = runPicture(kCenterLight.m_pName, dark, *p);
    EXPECT_EQ(pixelAt(white, 10, 2).r, 65535);
    EXPECT_EQ(pixelAt(white, 0, 2).r, 65535);
    EXPECT_EQ(pixelAt(white, 19, 0).g, 65535);
}

// At aspect 1 the radius 0.5 runs through the midpoints of the edges, so the
// middle of the left edge keeps exponent 1; at aspect 0 it lies further out.
TEST_F(Lighting, CenterLightAspectSetsTheShape)
{
    const Picture source = makePicture(20, 4, 20000, 30000, 40000);
    auto p = defaultRecord(kCenterLight);
    p->p[2][0] = 1.0f;
    const Picture motif = runPicture(kCenterLight.m_pName, source, *p);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(motif.at(0, 2)[i], colourtest::roundTrip(source.at(0, 2)[i]));
    p->p[2][0] = 0.0f;
    EXPECT_LT(runPicture(kCenterLight.m_pName, source, *p).at(0, 2)[0], 20000 - 1000);
}

} // namespace

} // namespace test_lighting

// The basic tonal tools and the film grain: worked values, the skip of
// neutral settings, direct calls on a private record, the planes of soft
// contrast and grain, and their failure without memory.

#include "tests/engine/kernels/test_exposure_support.h"

#include "engine/MP_calccl.h"
#include "engine/imaging/spline.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace test_exposure {

namespace {

using namespace exposuretest;

using ExposureTools = ExposureKernelTest;

// trunc(65535 x v) of a value read back from a stored channel.
uint16_t stored(float v)
{
    return (uint16_t)(int)(65535.0f * v);
}

// A picture whose three channels differ in every pixel and cover dark, middle
// and light values (luminance with weights 1/4, 1/2, 1/4).
Picture toneSteps()
{
    Picture p = makePicture(4, 2, 0, 0, 0);
    const uint16_t values[8][3] = {{3000, 9000, 1500},   {12000, 20000, 30000}, {30000, 33000, 36000},
                                   {52000, 47000, 60000}, {65535, 64000, 62000}, {100, 400, 0},
                                   {40000, 25000, 10000}, {60000, 65535, 65000}};
    for (int i = 0; i < 8; ++i)
        std::memcpy(p.at(i % 4, i / 4), values[i], sizeof values[i]);
    return p;
}

// ---------------------------------------------------------------------------
// Neutral settings
// ---------------------------------------------------------------------------

// The execution manager skips the four at their neutral settings (the picture
// keeps its bytes exactly, not even the read-and-write-back loss); a value
// just outside the tolerance runs them.
TEST_F(ExposureTools, NeutralSettingsAreSkippedByTheExecutionManager)
{
    const Picture source = makeNoisePicture(37, 23, 41);
    struct Case
    {
        KernelRows m_Rows;
        std::vector<float> m_Neutral; // sliders in row order
        int m_iMovedRow;
        float m_fMoved;
    };
    const Case cases[] = {
        {kBasicTools, {0.5005f, 0.4995f, 0.501f}, 1, 0.502f},
        {kLightShadow, {0.9995f, 0.0009f, 0.4992f, 0.5008f}, 0, 0.998f},
        {kSoftContrast, {0.73f, 0.5009f}, 1, 0.5012f},
        {kAddGrain, {0.0005f, 0.6f}, 0, 0.0015f},
    };
    for (const Case &c : cases) {
        auto p = defaultRecord(c.m_Rows);
        for (size_t i = 0; i < c.m_Neutral.size(); ++i)
            p->p[c.m_Rows.m_Sliders[i]][0] = c.m_Neutral[i];
        EXPECT_EQ(comparePictures(runPicture(c.m_Rows.m_pName, source, *p), source), "") << c.m_Rows.m_pName;
        // A blend mode makes the run count.
        auto blended = copyRecord(*p);
        setLayer(*blended, c.m_Rows.m_iLayerRow, 2.0f, 100.0f);
        EXPECT_NE(comparePictures(runPicture(c.m_Rows.m_pName, source, *blended), source), "")
            << c.m_Rows.m_pName;
        p->p[c.m_iMovedRow][0] = c.m_fMoved;
        EXPECT_NE(comparePictures(runPicture(c.m_Rows.m_pName, source, *p), source), "") << c.m_Rows.m_pName;
    }
}

// ---------------------------------------------------------------------------
// "Helligkeit Kontrast Gamma"
// ---------------------------------------------------------------------------

TEST_F(ExposureTools, BasicToolsFollowsItsFormula)
{
    const Picture source = toneSteps();
    const struct
    {
        float m_fBrightness, m_fContrast, m_fGamma;
        float m_fMaskY[6];
    } cases[] = {
        {0.7f, 0.3f, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {0.2f, 0.9f, 0.1f, {0.2f, 0.6f, 1.0f, 0.5f, 0.9f, 0.3f}},
        {0.5f, 0.5f, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}, // exponent 3.980025
        {0.5f, 0.5f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}, // exponent 0.005
    };
    for (const auto &c : cases) {
        auto p = defaultRecord(kBasicTools);
        p->p[0][0] = c.m_fBrightness;
        p->p[1][0] = c.m_fContrast;
        p->p[2][0] = c.m_fGamma;
        setSpline(*p, 3, c.m_fMaskY);
        const Picture out = runPicture(kBasicTools.m_pName, source, *p, 2);
        const float b = (c.m_fBrightness - 0.5f) * 2.0f;
        const float contrast = 2.0f * c.m_fContrast;
        const float e = (1.0f - c.m_fGamma) * 1.99f + 0.005f;
        const float gamma = e >= 1.0f ? e * e : e;
        for (int y = 0; y < source.height; ++y) {
            for (int x = 0; x < source.width; ++x) {
                const uint16_t *s = source.at(x, y);
                const float col[3] = {s[0] * k, s[1] * k, s[2] * k};
                const float lum = 0.25f * col[0] + 0.5f * col[1] + 0.25f * col[2];
                const float mask = MP_cubicSplineRow(1, (float)((int)(lum * 65535.0f) & 0xFFFF) * k, p->p[3]);
                for (int i = 0; i < 3; ++i) {
                    const float d
                        = ((col[i] + b * mask - 0.5f) * contrast + 0.5f) * mask + col[i] * (1.0f - mask);
                    const int idx = d < 0.0f ? 0 : (d > 1.0f ? 65535 : (int)(d * 65535.0f));
                    const float r = col[i] * (1.0f - mask) + mask * powf((float)idx * k, gamma);
                    EXPECT_NEAR(out.at(x, y)[i], stored(r), 1) << x << "," << y << " channel " << i;
                }
            }
        }
    }
    // Gamma 1 (exponent 0.005) lifts every channel above 0 close to white
    // and leaves 0 at 0.
    auto p = defaultRecord(kBasicTools);
    p->p[2][0] = 1.0f;
    const Picture lifted = runPicture(kBasicTools.m_pName, makePicture(2, 1, 0, 100, 65535), *p);
    EXPECT_EQ(lifted.at(0, 0)[0], 0);
    EXPECT_GT(lifted.at(0, 0)[1], 62000);
    EXPECT_EQ(lifted.at(0, 0)[2], 65535);
    // A mask curve of 0 leaves the pixels as they were, up to the conversion.
    setFlatSpline(*p, 3, 0.0f);
    const Picture unmasked = runPicture(kBasicTools.m_pName, source, *p);
    EXPECT_EQ(comparePictures(unmasked, tonaltest::roundTripPicture(source)), "");
}

// ---------------------------------------------------------------------------
// "Licht/Schatten anpassen"
// ---------------------------------------------------------------------------

void expectLightShadow(const Picture &source, const Picture &out, const MP_Params &p)
{
    const float white = 0.5f * std::clamp(p.p[0][0], 0.0f, 1.0f) + 0.5f;
    const float black = 0.5f * std::clamp(p.p[1][0], 0.0f, 1.0f);
    const float gl = (1.0f - p.p[2][0]) * 1.99f + 0.01f;
    const float gs = 1.99f * (1.0f - p.p[3][0]) + 0.01f;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const uint16_t *s = source.at(x, y);
            float c[3] = {s[0] * k, s[1] * k, s[2] * k};
            const float lum = 0.25f * c[0] + 0.5f * c[1] + 0.25f * c[2];
            if (lum > white)
                for (float &v : c)
                    v *= white / lum;
            if (!(lum >= black))
                c[0] = c[1] = c[2] = 0.0f;
            const float light = (lum - 0.5f) * 2.0f;
            const float shadow = (0.5f - lum) * 2.0f;
            for (float &v : c) {
                const float t = (float)((int)(v * 65535.0f) & 0xFFFF) * k;
                if (light > 0.0f)
                    v = light * powf(t, gl) + (1.0f - light) * v;
                if (shadow > 0.0f)
                    v = shadow * powf(t + 0.001f, gs) + (1.0f - shadow) * v;
            }
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out.at(x, y)[i], stored(std::clamp(c[i], 0.0f, 1.0f)), 1)
                    << x << "," << y << " channel " << i;
        }
    }
}

TEST_F(ExposureTools, LightShadowClipsAndAdjusts)
{
    const Picture source = toneSteps();
    const float cases[][4] = {{0.6f, 0.3f, 0.2f, 0.85f}, {1.0f, 0.0f, 0.9f, 0.1f}, {0.0f, 1.0f, 0.5f, 0.5f}};
    for (const auto &c : cases) {
        auto p = defaultRecord(kLightShadow);
        for (int row = 0; row < 4; ++row)
            p->p[row][0] = c[row];
        const Picture out = runPicture(kLightShadow.m_pName, source, *p, 3);
        expectLightShadow(source, out, *p);
    }
    // "Schatten abschneiden" at its top: everything darker than 0.5 turns
    // black, which the shadow curve (0.001^1.005 at 0) lifts by a trace.
    auto p = defaultRecord(kLightShadow);
    p->p[1][0] = 1.0f;
    const Picture black = runPicture(kLightShadow.m_pName, source, *p);
    for (const auto &[x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{2, 1}}) {
        const Rgb c = pixelAt(black, x, y);
        EXPECT_LT(std::max({c.r, c.g, c.b}), 64) << x << "," << y;
        EXPECT_EQ(c.r, c.b) << x << "," << y;
    }
    EXPECT_GT(pixelAt(black, 3, 0).r, 50000);
    // "Lichter abschneiden" at its bottom: brighter pixels come down to about
    // luminance 0.5, keeping their hue.
    p = defaultRecord(kLightShadow);
    p->p[0][0] = 0.0f;
    const Picture clipped = runPicture(kLightShadow.m_pName, source, *p);
    const Rgb c = pixelAt(clipped, 3, 1);
    EXPECT_NEAR(0.25 * c.r + 0.5 * c.g + 0.25 * c.b, 32768.0, 200.0);
    EXPECT_NEAR((double)c.r / c.b, 60000.0 / 65000.0, 0.01);
}

// The by-name run skips the catalogue defaults; a direct call on a private
// record (as the colour looks make it) applies the exponents of 1.005, in
// place, and leaves the record's rows as they were.
TEST_F(ExposureTools, LightShadowAtItsDefaultsCalledDirectly)
{
    const Picture source = toneSteps();
    auto p = defaultRecord(kLightShadow);
    EXPECT_EQ(comparePictures(runPicture(kLightShadow.m_pName, source, *p), source), "");
    Picture direct = source;
    auto record = copyRecord(*p);
    ASSERT_EQ(MP_calcPixelLightShadow(direct.width, direct.height, direct.data(), direct.data(), 6, 6,
                                      record.get()),
              0);
    expectLightShadow(source, direct, *p);
    EXPECT_NE(comparePictures(direct, tonaltest::roundTripPicture(source)), "");
    EXPECT_EQ(std::memcmp(record->p, p->p, sizeof p->p), 0);
}

// ---------------------------------------------------------------------------
// "Weicher Kontrast"
// ---------------------------------------------------------------------------

// The overlay of the plane sample n on the fixed-weight luminance of c, as a
// channel gain mixed in by the mask.
void expectSoftContrast(const uint16_t *in, const uint16_t *out, float strength, float plane, float mask,
                        int tolerance)
{
    const float c[3] = {in[0] * k, in[1] * k, in[2] * k};
    const float v = (c[0] + 2.0f * c[1] + c[2]) * 0.25f;
    const float n = plane * (1.0f / 32767.0f);
    const float a = std::fabs(strength);
    const float o = v < 0.5f ? 2.0f * v * n : 1.0f - 2.0f * (1.0f - v) * (1.0f - n);
    const float f = std::max(0.0f, (1.0f - a) + a * o / (v + 0.001f));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], stored(c[i] * (1.0f - mask) + mask * std::min(1.0f, f * c[i])), tolerance);
}

TEST_F(ExposureTools, SoftContrastWithoutBlurOverlaysThePixelsOwnLuminance)
{
    // 0.125 x 0.2 x 37 is below 1: no blur, the plane holds each pixel's own
    // (R + 2G + B) >> 3, inverted for a negative strength.
    const Picture source = makeNoisePicture(37, 23, 2);
    for (float slider : {0.9f, 0.1f, 0.5f}) {
        auto p = defaultRecord(kSoftContrast);
        p->p[0][0] = 0.2f;
        p->p[1][0] = slider;
        setFlatSpline(*p, 2, 0.8f);
        const Picture out = runPicture(kSoftContrast.m_pName, source, *p, 3);
        const float s = 8.0f * slider - 4.0f;
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                const uint16_t *px = source.at(x, y);
                const int l = (px[0] + 2 * px[1] + px[2]) >> 3;
                expectSoftContrast(px, out.at(x, y), s, (float)(s < 0.0f ? 32767 - l : l), 0.8f, 1);
            }
    }
}

// The plane is blurred by 2 passes of half-width trunc(0.125 p0 M); on a
// flat picture the blur changes nothing, on a step it spreads across it.
TEST_F(ExposureTools, SoftContrastBlursThePlaneByAShareOfTheLongerSide)
{
    Picture step = makePicture(40, 3, 10000, 10000, 10000);
    for (int y = 0; y < 3; ++y)
        for (int x = 20; x < 40; ++x)
            std::fill(step.at(x, y), step.at(x, y) + 3, 50000);
    auto p = defaultRecord(kSoftContrast);
    p->p[0][0] = 0.8f; // half-width trunc(0.125 x 0.8 x 40) = 4 per pass of 2
    p->p[1][0] = 0.9f;
    const Picture out = runPicture(kSoftContrast.m_pName, step, *p);
    // Far from the step the plane keeps the pixel's own luminance, as exactly
    // as the box means of 8 samples keep a flat value (across and down, two
    // passes).
    auto flat = [](int64_t v) {
        for (int i = 0; i < 4; ++i)
            v = (((8 * v) >> 8) * 8192) >> 8;
        return (float)v;
    };
    expectSoftContrast(step.at(0, 1), out.at(0, 1), 3.2f, flat(10000 >> 1), 1.0f, 1);
    expectSoftContrast(step.at(39, 1), out.at(39, 1), 3.2f, flat(50000 >> 1), 1.0f, 1);
    // Next to it the dark side sees brighter surroundings.
    EXPECT_GT(out.at(19, 1)[0], out.at(5, 1)[0]);
    EXPECT_LT(out.at(20, 1)[0], out.at(34, 1)[0]);
}

// Soft contrast reads and writes only its destination: the source argument
// is never read nor written.
TEST_F(ExposureTools, SoftContrastWorksOnItsDestinationOnly)
{
    const Picture picture = makeNoisePicture(37, 23, 6);
    auto p = changingRecord(kSoftContrast, false);
    const Picture inPlace = runDirect(kSoftContrast.m_pName, picture, *p);
    Picture unrelated = makeNoisePicture(37, 23, 99);
    const Picture unrelatedBefore = unrelated;
    Picture dest = picture;
    auto record = copyRecord(*p);
    ASSERT_EQ(MP_calcPixelSoftContrast(37, 23, unrelated.data(), dest.data(), 6, 6, record.get()), 0);
    EXPECT_EQ(comparePictures(dest, inPlace), "");
    EXPECT_EQ(comparePictures(unrelated, unrelatedBefore), "");
    EXPECT_EQ(std::memcmp(record->p, p->p, sizeof p->p), 0);
}

// In panorama mode the blur wraps, so rolling the picture round rolls the
// result; without it the borders see only their own side.
TEST_F(ExposureTools, PanoramaBlursAcrossTheBorders)
{
    const Picture source = makeNoisePicture(37, 23, 17);
    const int shift = 11;
    for (const KernelRows &rows : {kSoftContrast, kAddGrain}) {
        const bool soft = std::string(rows.m_pName) == kSoftContrast.m_pName;
        auto p = changingRecord(rows, false);
        p->p[0][0] = soft ? 0.6f : 0.9f;
        p->p[1][0] = soft ? 0.9f : 0.8f;
        MP_UI_SetPanoramaMode(1);
        const Picture wrapped = runPicture(rows.m_pName, source, *p);
        // The grain follows the position, not the picture, so only soft
        // contrast rolls with it.
        if (soft) {
            EXPECT_EQ(comparePictures(runPicture(rows.m_pName, rollColumns(source, shift), *p),
                                      rollColumns(wrapped, shift)),
                      "");
        }
        MP_UI_SetPanoramaMode(0);
        const Picture flat = runPicture(rows.m_pName, source, *p);
        EXPECT_NE(comparePictures(flat, wrapped), "") << rows.m_pName;
    }
}

// ---------------------------------------------------------------------------
// "Körnung hinzufügen"
// ---------------------------------------------------------------------------

// The noise of pixel (x, y) before the blur: the position hashed with the
// seed, scaled to -A .. A - 1.
int grainSample(int x, int y, uint32_t seed, int amplitude)
{
    const uint32_t a = 7u * y + 236u + (uint32_t)x * (y + 17u);
    const uint32_t b = 667927u * y + 12639234u + (uint32_t)x * (51379u * y + 565169u);
    const uint32_t h = a * b + seed * 2134756169u;
    const int u = ((int32_t)h >> 16) & 32767;
    return (int)(((int64_t)u * 2 * amplitude) >> 15) - amplitude;
}

// The plane blurred by one pass of half-width 1 as the box blur computes it:
// the window x, x + 1 (edges repeated), across and then down, each mean
// formed as ((sum >> 8) x 32768) >> 8.
int blurredGrain(int x, int y, int width, int height, uint32_t seed, int amplitude)
{
    auto sample = [&](int sx, int sy) {
        return grainSample(std::min(sx, width - 1), std::min(sy, height - 1), seed, amplitude);
    };
    auto mean = [](int64_t sum) { return (int)(((sum >> 8) * 32768) >> 8); };
    auto across = [&](int sy) { return mean(sample(x, sy) + sample(x + 1, sy)); };
    return mean(across(y) + across(y + 1));
}

// "Glättung" 0 gives one blur pass of half-width 1. "Körnung" 0 gives A = 1,
// samples -1 or 0, which the blur's precision of 1/256 of its sums turns into
// 0 or -128; 0.5 gives A = 1 + 0.5 x 32766 x 9 / 4000 on this 9 x 7 picture.
TEST_F(ExposureTools, GrainIsTheSeededNoiseUnderTheMask)
{
    const Picture source = makePicture(9, 7, 30000, 20000, 40000);
    const uint32_t seed = 0x12345678u;
    MP_UI_SetRandomSeed((int)seed);
    auto p = defaultRecord(kAddGrain);
    p->p[1][0] = 0.0f;
    setFlatSpline(*p, 2, 1.0f);
    for (float grain : {0.0f, 0.5f}) {
        p->p[0][0] = grain;
        const int amplitude = (int)(grain * 32766.0f * 9.0f / 4000.0f + 1.0f);
        const Picture out = runDirect(kAddGrain.m_pName, source, *p, 3);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                const int n = blurredGrain(x, y, 9, 7, seed, amplitude);
                // The same sample moves all three channels: the grain has no colour.
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(out.at(x, y)[i], std::clamp(source.at(x, y)[i] + n, 0, 65535))
                        << grain << ": " << x << "," << y << " channel " << i;
            }
    }
}

TEST_F(ExposureTools, GrainDependsOnSeedAndSizeOnly)
{
    const Picture source = makeNoisePicture(37, 23, 8);
    auto p = changingRecord(kAddGrain, false);
    MP_UI_SetRandomSeed(77);
    const Picture first = runPicture(kAddGrain.m_pName, source, *p, 1);
    EXPECT_EQ(MP_UI_GetRandomSeed(), 77); // read, never advanced
    const Picture second = runPicture(kAddGrain.m_pName, source, *p, 8);
    EXPECT_EQ(comparePictures(first, second), "");
    MP_UI_SetRandomSeed(78);
    EXPECT_NE(comparePictures(runPicture(kAddGrain.m_pName, source, *p, 1), first), "");
}

TEST_F(ExposureTools, GrainClampsAtTheEndsAndFollowsTheMask)
{
    Picture ends = makePicture(30, 20, 0, 65535, 0);
    auto p = defaultRecord(kAddGrain);
    p->p[0][0] = 1.0f;
    const Picture out = runPicture(kAddGrain.m_pName, ends, *p);
    bool changed = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            EXPECT_GE(out.at(x, y)[0], 0);
            EXPECT_LE(out.at(x, y)[1], 65535);
            changed = changed || out.at(x, y)[0] > 0 || out.at(x, y)[1] < 65535;
        }
    EXPECT_TRUE(changed);
    // A mask curve of 0 leaves every pixel as it was.
    setFlatSpline(*p, 2, 0.0f);
    const Picture source = makeNoisePicture(30, 20, 4);
    EXPECT_EQ(comparePictures(runPicture(kAddGrain.m_pName, source, *p), source), "");
}

// The grain gives the shared scratch buffer back on every call, also one
// that fails.
TEST_F(ExposureTools, GrainReleasesTheScratchBuffer)
{
    const Picture source = makeNoisePicture(13, 9, 3);
    ASSERT_NE(MP_UpdateBuffer(4096), nullptr);
    auto p = changingRecord(kAddGrain, false);
    runPicture(kAddGrain.m_pName, source, *p);
    EXPECT_EQ(MP_buffer_size, 0);
    EXPECT_EQ(MP_buffer, nullptr);
}

// Soft contrast and grain own their planes: when one can't be had, the run
// fails before anything is written (a picture of 10^12 pixels asks for more
// than any machine has; the entry fails before it reads a pixel).
TEST_F(ExposureTools, WithoutPlaneMemoryThePictureStaysAsItWas)
{
    for (const KernelRows &rows : {kSoftContrast, kAddGrain}) {
        Picture tiny = makeNoisePicture(2, 2, 5);
        const Picture before = tiny;
        auto p = changingRecord(rows, false);
        const auto original = copyRecord(*p);
        EXPECT_EQ(MP_UI_executeKernel(rows.m_pName, 1000000, 1000000, tiny.data(), tiny.data(), 6, 6, p.get(),
                                      -1, 0.0f, 1.0f),
                  -1)
            << rows.m_pName;
        EXPECT_EQ(comparePictures(tiny, before), "") << rows.m_pName;
        EXPECT_EQ(std::memcmp(p->p, original->p, sizeof p->p), 0) << rows.m_pName;
    }
}

} // namespace

} // namespace test_exposure

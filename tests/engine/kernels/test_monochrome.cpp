// The monochrome and bleach looks: greyscale by hue sector, the
// black-and-white threshold of the neighbourhood histogram (with its radius
// limit and the quantile walk at 100 %), and the bleach bypass.

#include "tests/engine/kernels/test_exposure_support.h"

#include "engine/MP_calccl.h"
#include "engine/imaging/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace test_monochrome {

namespace {

using namespace exposuretest;

using Monochrome = ExposureKernelTest;

// ---------------------------------------------------------------------------
// "Graustufenumwandlung"
// ---------------------------------------------------------------------------

// The greyscale value of stored channels, written out from the sector table.
float expectedGrey(const float *gains, float r, float g, float b)
{
    const float mx = std::max({r, g, b});
    const float mn = std::min({r, g, b});
    float h = 0.0f;
    float s = 0.0f;
    if (mx > 0.0f) {
        float delta = mx - mn;
        // A grey pixel has no spread between channels, so delta is set to 0.001 to keep the
        // divisions finite. That makes s = 0.001 / mx, for example about 3.3e-8 at 30000, so the
        // result is practically the plain grey.
        if (!(delta > 0.0f))
            delta = 0.001f;
        s = delta / mx;
        // This is the HSV-style sector position. With red largest it is (g - b) / delta in [-1,
        // 1]; with green largest it lies in 2 ± 1; with blue largest it lies in 4 ± 1. Ties prefer
        // red, then green.
        const float sector
            = r == mx ? (g - b) / delta : (g == mx ? 2.0f + (b - r) / delta : 4.0f + (r - g) / delta);
        h = 60.0f * sector;
        // Only the red-largest branch can go below 0. For (60000, 10000, 30000), delta is 50000,
        // the sector is -0.4 and h is -24, which wraps to 336.
        if (h < 0.0f)
            h += 360.0f;
    }
    // Each of the six triangular weights peaks at 60 at its sector centre (0, 60, ... 300) and
    // reaches 0 sixty degrees away. For h = 336 the weights are w0 = 36 and w5 = 24, so the two
    // non-zero weights add up to 60.
    const float w[6] = {
        h <= 60.0f ? 60.0f - h : (h >= 300.0f ? h - 300.0f : 0.0f),
        h < 60.0f ? h : (h < 120.0f ? 120.0f - h : 0.0f),
        h >= 60.0f && h < 120.0f ? h - 60.0f : (h >= 120.0f && h < 180.0f ? 180.0f - h : 0.0f),
        h >= 120.0f && h < 180.0f ? h - 120.0f : (h >= 180.0f && h < 240.0f ? 240.0f - h : 0.0f),
        h >= 180.0f && h < 240.0f ? h - 180.0f : (h >= 240.0f && h < 300.0f ? 300.0f - h : 0.0f),
        h >= 240.0f && h < 300.0f ? h - 240.0f : (h >= 300.0f && h < 360.0f ? 360.0f - h : 0.0f),
    };
    // Dividing this weighted sum of gains by 60 (the 0.016666668 below) interpolates the gain
    // between the two nearest sector centres.
    float sum = 0.0f;
    for (int i = 0; i < 6; ++i)
        sum += w[i] * gains[i];
    s = std::clamp(s, 0.0f, 1.0f);
    // The factor 0.3333 is slightly below a third, so white gives 196605 x 0.3333 = 65528.4,
    // truncated to 65528.
    const float grey = (r + g + b) * 0.3333f;
    // Saturation blends the plain mean with the mean scaled by the hue gain, so neutral pixels
    // ignore the sliders.
    return (1.0f - s) * grey + s * grey * sum * 0.016666668f;
}

TEST_F(Monochrome, GreyscaleWeighsEachHueSector)
{
    // Hues on both sides of every sector centre, greys, white and black.
    Picture source = makePicture(12, 1, 0, 0, 0);
    // The first eight pixels lie on both sides of each sector centre. They are followed by a
    // neutral grey, white, black and a near-black pixel with a tiny delta.
    const uint16_t px[12][3] = {{60000, 30000, 10000}, {60000, 10000, 30000}, {40000, 60000, 5000},
                                {5000, 60000, 30000},  {5000, 40000, 60000},  {30000, 5000, 60000},
                                {60000, 5000, 50000},  {60000, 5000, 5000},   {30000, 30000, 30000},
                                {65535, 65535, 65535}, {0, 0, 0},             {1, 2, 3}};
    for (int i = 0; i < 12; ++i)
        std::memcpy(source.at(i, 0), px[i], sizeof px[i]);
    // The second set gives every gain 1.0. The weighted sum is then 60 and the factor 1, so every
    // pixel must come out as its plain grey.
    const float sliders[][6] = {{0.9f, 0.2f, 0.5f, 0.7f, 0.1f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
    for (const auto &slider : sliders) {
        auto p = defaultRecord(kGreyscale);
        float gains[6];
        for (int i = 0; i < 6; ++i) {
            p->p[i][0] = slider[i];
            // The gain is twice the slider value, so 0.5 is neutral and 1.0 doubles the hue's
            // grey.
            gains[i] = 2.0f * slider[i];
        }
        // Both worker paths must match the model. The full worker may be one step off; the other
        // path must match exactly.
        for (bool full : {false, true}) {
            auto record = copyRecord(*p);
            if (full)
                colourtest::forceFullWorker(*record, kGreyscale.geometryRow());
            const Picture out = runPicture(kGreyscale.m_pName, source, *record, 2);
            for (int i = 0; i < 12; ++i) {
                // Gains up to 2 can push the value past 65535, so it is clamped before truncation,
                // just as the output is.
                const float v = std::clamp(expectedGrey(gains, px[i][0], px[i][1], px[i][2]), 0.0f, 65535.0f);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(out.at(i, 0)[c], (int)v, full ? 1 : 0) << "pixel " << i << " channel " << c;
            }
        }
    }
    // White turns into 65528 (the constant 0.3333), black stays black.
    auto p = defaultRecord(kGreyscale);
    const Picture ends = runPicture(kGreyscale.m_pName, makePicture(1, 1, 65535, 65535, 65535), *p);
    EXPECT_EQ(pixelAt(ends, 0, 0).r, 65528);
    EXPECT_EQ(pixelAt(ends, 0, 0).b, 65528);
    EXPECT_EQ(pixelAt(runPicture(kGreyscale.m_pName, makePicture(1, 1, 0, 0, 0), *p), 0, 0).g, 0);
}

TEST_F(Monochrome, GreyscaleRedShareLightensRedsOnly)
{
    // Pixel 0 is a strong red and pixel 1 is a neutral 30000 grey.
    Picture source = makePicture(2, 1, 60000, 5000, 5000);
    std::fill(source.at(1, 0), source.at(1, 0) + 3, 30000);
    auto plain = defaultRecord(kGreyscale);
    auto red = copyRecord(*plain);
    // Red slider 0.9 gives a red gain of 1.8.
    red->p[0][0] = 0.9f;
    const Picture a = runPicture(kGreyscale.m_pName, source, *plain);
    const Picture b = runPicture(kGreyscale.m_pName, source, *red);
    EXPECT_GT(b.at(0, 0)[0], a.at(0, 0)[0] + 5000);
    // The grey pixel has s of about 0, so the red gain leaves it unchanged. Its value is 90000 x
    // 0.3333 = 29997.
    EXPECT_EQ(b.at(1, 0)[0], a.at(1, 0)[0]);
    EXPECT_EQ(a.at(1, 0)[0], (int)(90000.0f * 0.3333f));
}

// ---------------------------------------------------------------------------
// "Schwarz-Weiß"
// ---------------------------------------------------------------------------

// A record for the threshold with radius 5 at step 1 and a known footprint,
// run straight through the dispatcher.
std::unique_ptr<MP_Params> thresholdRecord(float quantile, float mask)
{
    auto p = defaultRecord(kBlackWhite);
    p->p[0][0] = 0.01f; // trunc(500 x 0.01) = 5
    p->p[1][0] = quantile;
    setFlatSpline(*p, 2, mask);
    p->unit_kernel_multiplier = 1.0f;
    p->cpu_loopstep_mulitplier = 14.0f;
    // Half-widths per row are 5 - |dy| / 2. Rows 0 and ±1 get 5, rows ±2 and ±3 get 4, and rows ±4
    // and ±5 get 3.
    for (int dy = -5; dy <= 5; ++dy)
        p->lx[500 + dy] = (int16_t)(5 - std::abs(dy) / 2);
    return p;
}

// The threshold of (x, y): the upper edge of the 8-bit bin in which the
// running count of the footprint exceeds trunc(n q), at most 1.
float expectedThreshold(const Picture &source, const MP_Params &p, int x, int y, float q)
{
    // The weights are 4096, 8192 and 4096 in 14-bit fixed point. The luminance is shifted right by
    // 14 and then by 8, giving a bin from 0 to 255.
    const int wr = (int)(0.25f * 16384.0f), wg = (int)(0.5f * 16384.0f), wb = (int)(0.25f * 16384.0f);
    std::vector<int> counts(256, 0);
    int n = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -p.lx[500 + dy]; dx <= p.lx[500 + dy]; ++dx) {
            const int sx = x + dx, sy = y + dy;
            // Samples outside the picture are skipped, so border pixels have a smaller n.
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height)
                continue;
            const uint16_t *s = source.at(sx, sy);
            ++counts[((s[0] * wr + s[1] * wg + s[2] * wb) >> 14) >> 8];
            ++n;
        }
    // For n = 100 and q = 0.83 the target is 83, and the walk stops in the first bin where the
    // running count reaches 84.
    const int target = (int)((float)n * q);
    int running = 0;
    int b = 0;
    // b is advanced after its bin is added, so b / 256 is the bin's upper edge. At q = 1 the
    // target equals n, no break happens, and b ends at 256, giving a threshold of 1.0.
    while (b < 256) {
        running += counts[b++];
        if (running > target)
            break;
    }
    return (float)b / 256.0f;
}

TEST_F(Monochrome, BlackWhiteThresholdsAtTheNeighbourhoodQuantile)
{
    const Picture source = makeNoisePicture(17, 13, 5);
    for (float q : {0.5f, 0.0f, 0.83f, 1.0f}) {
        auto p = thresholdRecord(q, 0.7f);
        const Picture out = runDirect(kBlackWhite.m_pName, source, *p, 3);
        // The flat mask curve's value is read from the table the run filled.
        const float mask = MP_temp2_table[0]; // the flat curve
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                const uint16_t *s = source.at(x, y);
                const float c[3] = {s[0] * k, s[1] * k, s[2] * k};
                const float lum = 0.25f * c[0] + 0.5f * c[1] + 0.25f * c[2];
                // A pixel becomes white if its float luminance reaches the threshold, then it is
                // blended with its own colour by the mask.
                const float v = lum >= expectedThreshold(source, *p, x, y, q) ? 1.0f : 0.0f;
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(out.at(x, y)[i], (int)(65535.0f * (c[i] * (1.0f - mask) + v * mask)))
                        << q << ": " << x << "," << y;
            }
    }
}

// At the white point 100 % no running sum exceeds the count: the walk stops
// at the last counter, so only full white reaches the threshold.
TEST_F(Monochrome, BlackWhiteAtFullWhitePointKeepsOnlyWhite)
{
    Picture source = makeNoisePicture(9, 7, 3);
    // One pure white pixel sits among noise. Only luminance 1.0 reaches the threshold of 1.0.
    std::fill(source.at(4, 3), source.at(4, 3) + 3, 65535);
    // Mask 1 makes the output exactly 0 or 65535.
    auto p = thresholdRecord(1.0f, 1.0f);
    const Picture out = runDirect(kBlackWhite.m_pName, source, *p, 2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(out.at(x, y)[1], x == 4 && y == 3 ? 65535 : 0) << x << "," << y;
}

TEST_F(Monochrome, BlackWhiteWithoutMaskKeepsThePicture)
{
    const Picture source = makeNoisePicture(37, 23, 9);
    auto p = changingRecord(kBlackWhite, false);
    // With a mask of 0 the output is the source after the 16-bit round trip.
    setFlatSpline(*p, 2, 0.0f);
    const Picture unmasked = runPicture(kBlackWhite.m_pName, source, *p);
    EXPECT_EQ(comparePictures(unmasked, tonaltest::roundTripPicture(source)), "");
}

// A preset radius of 4.0 acts as 1.0, in the kernel and in the kernel size
// the execution manager builds the footprint for.
TEST_F(Monochrome, BlackWhiteRadiusAboveOneActsAsOne)
{
    const Picture source = makeNoisePicture(37, 23, 13);
    auto one = changingRecord(kBlackWhite, false);
    one->p[0][0] = 1.0f;
    auto four = copyRecord(*one);
    four->p[0][0] = 4.0f;
    // The radius is clamped to 1, so the footprint built for the preset of 4 has the size that
    // radius 1 gives.
    EXPECT_EQ(MP_UI_getKernelSize(kBlackWhite.m_pName, four.get()), 500);
    EXPECT_EQ(comparePictures(runPicture(kBlackWhite.m_pName, source, *four, 3),
                              runPicture(kBlackWhite.m_pName, source, *one, 3)),
              "");
    // A preview scale of 0 gives the radius 1.
    one->previewscalingfactor = 0.0f;
    EXPECT_EQ(run(kBlackWhite.m_pName, source, *one, 2).m_iResult, 0);
}

// In panorama mode columns wrap, so rolling the picture round rolls the
// result; without it the borders see only their own side.
TEST_F(Monochrome, BlackWhiteWrapsInPanoramaMode)
{
    const Picture source = makeNoisePicture(37, 23, 17);
    const int shift = 11;
    auto p = changingRecord(kBlackWhite, false);
    // Panorama mode is global, so it is switched off again before the test ends.
    MP_UI_SetPanoramaMode(1);
    const Picture wrapped = runPicture(kBlackWhite.m_pName, source, *p);
    // Rolling the input by 11 columns must roll the output by the same amount.
    EXPECT_EQ(comparePictures(runPicture(kBlackWhite.m_pName, rollColumns(source, shift), *p),
                              rollColumns(wrapped, shift)),
              "");
    MP_UI_SetPanoramaMode(0);
    // Without wrapping, the border pixels see different neighbours, so the result must differ.
    EXPECT_NE(comparePictures(runPicture(kBlackWhite.m_pName, source, *p), wrapped), "");
}

// The plane lives in the scratch buffer, so do the light tuner's: without it
// both fail before anything is written.
TEST_F(Monochrome, WithoutTheScratchBufferThePictureStaysAsItWas)
{
    const Picture source = makeNoisePicture(13, 9, 4);
    for (const KernelRows &rows : {kBlackWhite, kLightTuner}) {
        auto p = changingRecord(rows, false);
        const auto original = copyRecord(*p);
        Picture picture = source;
        // The flag is cleared right after the call so that it cannot leak into later tests.
        MP_SetScratchBufferUnavailable(true);
        // The input and output point to the same buffer, which is why the picture itself is
        // compared afterwards.
        const int result = MP_UI_executeKernel(rows.m_pName, picture.width, picture.height, picture.data(),
                                               picture.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(result, -1) << rows.m_pName;
        EXPECT_EQ(comparePictures(picture, source), "") << rows.m_pName;
        // A failed run must also leave the parameter rows of the record untouched.
        EXPECT_EQ(std::memcmp(p->p, original->p, sizeof p->p), 0) << rows.m_pName;
    }
}

// ---------------------------------------------------------------------------
// "Bleach Bypass"
// ---------------------------------------------------------------------------

TEST_F(Monochrome, BleachBypassScalesByTheCurveGainAndDecolours)
{
    const Picture source = makeNoisePicture(19, 11, 21);
    const struct
    {
        float m_fStrength, m_fDecolour, m_fMask;
    } cases[] = {{0.25f, 0.5f, 1.0f}, {1.0f, 0.2f, 0.6f}, {0.0f, 0.0f, 1.0f}, {0.7f, 1.0f, 1.0f}};
    for (const auto &c : cases) {
        auto p = defaultRecord(kBleachBypass);
        p->p[0][0] = c.m_fStrength;
        p->p[1][0] = c.m_fDecolour;
        setFlatSpline(*p, 2, c.m_fMask);
        const Picture out = runPicture(kBleachBypass.m_pName, source, *p, 3);
        // These are the S-curve control points (0.2, a), (0.4, b), (0.6, 1 - b) and (0.8, 1 - a).
        // At strength 0, a = 0.2 and b = 0.4, so the points lie on the diagonal.
        const float a = powf(0.2f, 1.0f + c.m_fStrength);
        const float b = powf(0.4f, 1.0f + c.m_fStrength);
        const float curve[12] = {0.0f, 0.0f, 0.2f, a, 0.4f, b, 0.6f, 1.0f - b, 0.8f, 1.0f - a, 1.0f, 1.0f};
        const float mask = MP_temp2_table[0];
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                const uint16_t *s = source.at(x, y);
                const float col[3] = {s[0] * k, s[1] * k, s[2] * k};
                const int index = (int)(0.25f * s[0] + 0.5f * s[1] + 0.25f * s[2]) & 0xFFFF;
                // Clamping the index to at least 1 keeps black from dividing by 0.
                const float l = (float)std::max(index, 1) * k;
                // The channel gain is the curve value at the luminance divided by the luminance
                // itself.
                const float gain = MP_cubicSplineRow(1, (float)index * k, curve) / l;
                float boosted[3];
                for (int i = 0; i < 3; ++i)
                    boosted[i] = std::min(1.0f, col[i] * gain);
                const float d = c.m_fDecolour;
                // The decolour amount d mixes each boosted channel toward the boosted luminance.
                const float grey = (0.25f * boosted[0] + 0.5f * boosted[1] + 0.25f * boosted[2]) * d;
                for (int i = 0; i < 3; ++i) {
                    // The mask blends the original colour with the boosted, decoloured colour.
                    const float e = col[i] * (1.0f - mask) + (boosted[i] * (1.0f - d) + grey) * mask;
                    EXPECT_NEAR(out.at(x, y)[i], (int)(65535.0f * std::clamp(e, 0.0f, 1.0f)), 1)
                        << c.m_fStrength << ": " << x << "," << y << " channel " << i;
                }
                // At d = 1 only the grey term is left, so all three channels must be equal.
                if (c.m_fDecolour == 1.0f) { // every pixel grey
                    EXPECT_EQ(out.at(x, y)[0], out.at(x, y)[1]);
                    EXPECT_EQ(out.at(x, y)[1], out.at(x, y)[2]);
                }
                if (c.m_fStrength == 0.0f) { // the curve is close to the diagonal
                    for (int i = 0; i < 3; ++i)
                        EXPECT_NEAR(out.at(x, y)[i], s[i], 1200);
                }
            }
    }
}

} // namespace

} // namespace test_monochrome

// The patch-similarity (HD) denoisers and sharpeners: quality and filter
// width, a plain per-pixel reference of the filter against the workers, the
// border and interior paths, pictures that must come back unchanged, the
// output clamps, the quality index limited for preset values, and progress.

#include "tests/engine/kernels/test_filter_support.h"

#include "engine/kernels/hdfilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace test_hdfilter {

namespace {

using namespace filtertest;

const char *const kDeNoiseHD = "MP_calcPixelDeNoiseHD";
const char *const kDeNoiseLumHD = "MP_calcPixelDeNoiseLumHD";
const char *const kHDSharpen = "MP_calcPixelHDSharpen";
const char *const kHDLumSharpen = "MP_calcPixelHDLumSharpen";
const char *const kAllHD[] = {kDeNoiseHD, kDeNoiseLumHD, kHDSharpen, kHDLumSharpen};

using HDFilter = FilterKernelTest;

// The operator at full strength and the given quality, with a picture at full
// size (preview scaling 1), so the filter width is worth seeing.
std::unique_ptr<MP_Params> hdRecord(const char *kernel, float quality, float strength = 1.0f)
{
    auto p = catalogueRecord(kernel);
    p->p[0][0] = strength;
    p->p[1][0] = quality;
    return p;
}

// Light falling across the picture with noise on top: patches differ by
// degrees, so the weights are neither all 1 nor all 0.
Picture texturedPicture(int w, int h)
{
    Picture p = makeNoisePicture(w, h, 4242);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double base = 0.2 + 0.5 * (double)(x + 2 * y) / (w + 2 * h) + 0.05 * c;
                const double noise = ((double)p.at(x, y)[c] / 65535.0 - 0.5) * 0.12;
                p.at(x, y)[c] = (uint16_t)(std::clamp(base + noise, 0.0, 1.0) * 65535.0);
            }
    return p;
}

// ---------------------------------------------------------------------------
// A plain per-pixel reference of the filter
// ---------------------------------------------------------------------------

struct Reference
{
    bool m_bLum = false;
    bool m_bSharpen = false;
    bool m_bAxisThree = false; // a wrong luminance patch that keeps (0, +-3), (+-3, 0)
    int m_iK = 1;
    int m_iL = 1;
    float m_fH = 1.0f;
    int m_iW = 0;
    int m_iH = 0;
    std::vector<float> m_Copy; // 3 or 4 floats per pixel
    std::vector<float> m_S;    // similarity table

    int stride() const { return m_bLum ? 4 : 3; }
    float value(int x, int y, int c) const { return m_Copy[((size_t)y * m_iW + x) * stride() + c]; }
    bool inPatch(int dx, int dy) const
    {
        if (std::abs(dx) + std::abs(dy) > m_iK)
            return false;
        if (m_bAxisThree && (dx == 0 || dy == 0))
            return true;
        return !m_bLum || (std::abs(dx) <= 2 && std::abs(dy) <= 2);
    }
    static float t(int dx, int dy) { return expf(-(float)(dx * dx + dy * dy) / (1.0f * 1.0f)); }

    Reference(const Picture &picture, const MP_Params &p, bool lum, bool sharpen, int k, int l, float h)
        : m_bLum(lum), m_bSharpen(sharpen), m_iK(k), m_iL(l), m_fH(h), m_iW(picture.width), m_iH(picture.height)
    {
        for (size_t i = 0; i < (size_t)m_iW * m_iH; ++i) {
            float c[3];
            for (int k2 = 0; k2 < 3; ++k2) {
                c[k2] = (float)picture.pixels[3 * i + k2] * MP_INV65535;
                m_Copy.push_back(c[k2]);
            }
            if (lum)
                m_Copy.push_back(p.lumr * c[0] + p.lumg * c[1] + p.lumb * c[2]);
        }
        const float q = MP_INV65535;
        for (int i = 0; i < 65536; ++i)
            m_S.push_back(expf(-((float)i * ((float)i * q)) * q * (1.0f / (h * h))));
    }

    // The similarity mean of (x, y); border forces the border formula.
    void mean(int x, int y, bool border, float *n) const
    {
        const int K = m_iK;
        const int L = m_iL;
        const int kxs = std::max(0, x - K) - x, kxe = std::min(m_iW - 1, x + K) - x;
        const int kys = std::max(0, y - K) - y, kye = std::min(m_iH - 1, y + K) - y;
        const bool interior = !border && K >= 1 && K <= 3 && x - L - K >= 0 && x + L + K <= m_iW - 1
                              && y - L - K >= 0 && y + L + K <= m_iH - 1;
        float full = 0.0f;
        for (int dy = -K; dy <= K; ++dy)
            for (int dx = -K; dx <= K; ++dx)
                if (inPatch(dx, dy))
                    full += t(dx, dy);
        const int distances = m_bLum ? 1 : 3;
        const int first = m_bLum ? 3 : 0;
        float a[3] = {0, 0, 0};
        float z[3] = {0, 0, 0};
        for (int yc = std::max(y - L, -kys); yc <= std::min(y + L, m_iH - 1 - kye); ++yc) {
            const int r = L - std::abs(yc - y);
            for (int xc = std::max(x - r, -kxs); xc <= std::min(x + r, m_iW - 1 - kxe); ++xc) {
                float w[3];
                for (int c = 0; c < distances; ++c) {
                    float sumT = 0.0f;
                    float sumD = 0.0f;
                    for (int dy = kys; dy <= kye; ++dy) {
                        for (int dx = kxs; dx <= kxe; ++dx) {
                            if (!inPatch(dx, dy))
                                continue;
                            const float d = value(xc + dx, yc + dy, first + c) - value(x + dx, y + dy, first + c);
                            if (interior) {
                                sumD += t(dx, dy) * (65535.0f / full) * (d * d);
                            } else {
                                sumT += t(dx, dy);
                                sumD += t(dx, dy) * (d * d);
                            }
                        }
                    }
                    const float index = interior ? sumD : (65535.0f / sumT) * sumD;
                    w[c] = m_S[std::min((int)index, 65535)];
                }
                for (int c = 0; c < 3; ++c) {
                    const float wc = w[m_bLum ? 0 : c];
                    a[c] += wc * value(xc, yc, c);
                    z[c] += wc;
                }
            }
        }
        for (int c = 0; c < 3; ++c)
            n[c] = a[c] / z[c];
    }

    // The written pixel with mask 1, normal blend at 100 %, no masks.
    uint16_t output(int x, int y, int c, bool border) const
    {
        float n[3];
        mean(x, y, border, n);
        const float v = value(x, y, c);
        float r = n[c];
        if (m_bSharpen) {
            r = (v + v) - n[c];
            if (m_bLum)
                r = r + (r - v) * 0.2f;
        }
        if (!(r > 0.0f))
            return 0;
        return r >= 1.0f ? 65535 : (uint16_t)(int)(65535.0f * r);
    }
};

struct HDCase
{
    const char *m_pName;
    const MP_HDOperator *m_pOperator;
};
const HDCase kCases[] = {{kDeNoiseHD, &MP_HD_DENOISE},
                         {kDeNoiseLumHD, &MP_HD_LUM_DENOISE},
                         {kHDSharpen, &MP_HD_SHARPEN},
                         {kHDLumSharpen, &MP_HD_LUM_SHARPEN}};

} // namespace

TEST_F(HDFilter, QualityGivesPatchAndSearchRadius)
{
    struct Case
    {
        float m_fSlider;
        int m_iIndex, m_iK, m_iL;
    };
    // The ends, the catalogue default, the import's two qualities, and preset
    // values outside 0..1 (5.0 runs as 1).
    const Case cases[] = {{0.0f, 0, 1, 1},     {0.223f, 2, 2, 3},  {0.334f, 3, 2, 4}, {0.667f, 6, 3, 7},
                          {1.0f, 9, 3, 10},    {5.0f, 9, 3, 10},   {4294967.0f, 9, 3, 10},
                          {-3.0f, 0, 1, 1},    {kNaN, 0, 1, 1}};
    auto p = baseRecord();
    for (const Case &c : cases) {
        p->p[1][0] = c.m_fSlider;
        const MP_HDQuality q = MP_hdQuality(p.get());
        EXPECT_EQ(q.m_iIndex, c.m_iIndex) << c.m_fSlider;
        EXPECT_EQ(q.m_iPatchRadius, c.m_iK) << c.m_fSlider;
        EXPECT_EQ(q.m_iSearchRadius, c.m_iL) << c.m_fSlider;
    }
}

TEST_F(HDFilter, FilterWidthFromStrengthAndPreviewScale)
{
    auto p = baseRecord();
    p->p[0][0] = 0.3f;
    p->previewscalingfactor = 1.0f;
    EXPECT_FLOAT_EQ(MP_hdFilterWidth(MP_HD_DENOISE, p.get()), 0.27f * 0.09f + 0.000001f);
    EXPECT_FLOAT_EQ(MP_hdFilterWidth(MP_HD_LUM_DENOISE, p.get()), 0.09f * 0.09f + 0.000001f);
    EXPECT_FLOAT_EQ(MP_hdFilterWidth(MP_HD_SHARPEN, p.get()), 0.27f * 0.09f + 0.000001f);
    p->previewscalingfactor = 0.75f;
    EXPECT_FLOAT_EQ(MP_hdFilterWidth(MP_HD_LUM_SHARPEN, p.get()), 0.09f * 0.09f * 0.5f + 0.000001f);
    // Strength 0, preview scale 0 or one outside 0..1: the smallest width.
    for (float scale : {0.0f, -2.0f, kNaN}) {
        p->previewscalingfactor = scale;
        EXPECT_EQ(MP_hdFilterWidth(MP_HD_DENOISE, p.get()), 0.000001f) << scale;
    }
    p->previewscalingfactor = 1.0f;
    p->p[0][0] = 0.0f;
    EXPECT_EQ(MP_hdFilterWidth(MP_HD_SHARPEN, p.get()), 0.000001f);
}

TEST_F(HDFilter, WorkersMatchAPlainReferenceOfTheFilter)
{
    const Picture input = texturedPicture(33, 29);
    for (const HDCase &hd : kCases) {
        for (float quality : {0.0f, 0.223f, 0.667f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << hd.m_pName << " quality " << quality);
            auto p = hdRecord(hd.m_pName, quality);
            const MP_HDQuality q = MP_hdQuality(p.get());
            const Reference ref(input, *p, hd.m_pOperator->m_bLuminance, hd.m_pOperator->m_bSharpen,
                                q.m_iPatchRadius, q.m_iSearchRadius, MP_hdFilterWidth(*hd.m_pOperator, p.get()));
            const Picture out = runDirect(hd.m_pName, input, *p, 3);
            int changed = 0;
            for (int y = 0; y < input.height; ++y) {
                for (int x = 0; x < input.width; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        ASSERT_NEAR(out.at(x, y)[c], ref.output(x, y, c, false), 1) << x << ", " << y << " channel " << c;
                        changed += out.at(x, y)[c] != input.at(x, y)[c];
                    }
                }
            }
            EXPECT_GT(changed, input.width * input.height);
        }
    }
}

TEST_F(HDFilter, BorderAndInteriorPathsAgreeWithinRounding)
{
    // The border formula on an unclipped patch equals the interior path up to
    // rounding; the interior begins exactly K + L from every edge.
    const Picture input = texturedPicture(33, 29);
    for (const HDCase &hd : kCases) {
        auto p = hdRecord(hd.m_pName, 0.667f);
        const MP_HDQuality q = MP_hdQuality(p.get());
        const Reference ref(input, *p, hd.m_pOperator->m_bLuminance, hd.m_pOperator->m_bSharpen, q.m_iPatchRadius,
                            q.m_iSearchRadius, MP_hdFilterWidth(*hd.m_pOperator, p.get()));
        const Picture out = runDirect(hd.m_pName, input, *p);
        const int reach = q.m_iPatchRadius + q.m_iSearchRadius;
        for (int y = reach; y < input.height - reach; ++y)
            for (int x = reach; x < input.width - reach; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out.at(x, y)[c], ref.output(x, y, c, true), 2) << hd.m_pName << " " << x << ", " << y;
    }
}

TEST_F(HDFilter, LuminancePatchNeverReachesThreeAlongAnAxis)
{
    // At K = 3 the luminance patch drops (0, +-3) and (+-3, 0). Their weight
    // e^-9 is tiny, so it takes a filter width of about two distance steps
    // (h x 65535 = 2) to see them: luminance from green alone, 0 with sparse
    // white spikes, and red noise that the similarity mean averages. A patch
    // keeping those offsets gives the candidates that differ only there a
    // weight of about e^-1 instead of 1.
    Picture p = makeNoisePicture(31, 31, 606);
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            p.at(x, y)[1] = (x % 5 == 2 && y % 4 == 1) ? 65535 : 0;
    auto record = hdRecord(kDeNoiseLumHD, 0.667f, std::sqrt((2.0f / 65535.0f - 0.000001f) / 0.09f));
    record->lumr = 0.0f;
    record->lumg = 1.0f;
    record->lumb = 0.0f;
    const MP_HDQuality q = MP_hdQuality(record.get());
    ASSERT_EQ(q.m_iPatchRadius, 3);
    const Reference ref(p, *record, true, false, 3, q.m_iSearchRadius, MP_hdFilterWidth(MP_HD_LUM_DENOISE, record.get()));
    Reference wrong = ref;
    wrong.m_bAxisThree = true;
    const Picture out = runDirect(kDeNoiseLumHD, p, *record, 2);
    int differs = 0;
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            ASSERT_NEAR(out.at(x, y)[0], ref.output(x, y, 0, false), 1) << x << ", " << y;
            differs += std::abs((int)out.at(x, y)[0] - (int)wrong.output(x, y, 0, false)) > 100;
        }
    }
    EXPECT_GT(differs, 31);
}

TEST_F(HDFilter, OnePixelAndFlatPicturesComeBackUnchanged)
{
    for (const char *name : kAllHD) {
        for (float quality : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << name << " quality " << quality);
            auto p = hdRecord(name, quality);
            EXPECT_RGB(colourtest::runPixelDirect(name, 257, 30000, 65535, *p), 256, roundTrip(30000), 65535, 0);
            const Picture flat = makePicture(17, 13, 1000, 33333, 64000);
            EXPECT_EQ(comparePictures(runDirect(name, flat, *p, 3), roundTripPicture(flat), 1), "");
        }
    }
}

TEST_F(HDFilter, AtTheSmallestFilterWidthOnlyIdenticalPatchesCount)
{
    // Preview scale 0 gives h = 0.000001: a noisy picture stays as it is.
    const Picture input = makeNoisePicture(21, 17, 99);
    for (const char *name : kAllHD) {
        auto p = hdRecord(name, 0.5f);
        p->previewscalingfactor = 0.0f;
        EXPECT_EQ(comparePictures(runDirect(name, input, *p, 2), roundTripPicture(input)), "") << name;
    }
}

TEST_F(HDFilter, SharpeningAHardEdgeWritesTheEndsOfTheRange)
{
    Picture edge = makePicture(20, 12, 0, 0, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 10; x < 20; ++x)
            edge.at(x, y)[0] = edge.at(x, y)[1] = edge.at(x, y)[2] = 65535;
    for (const char *name : {kHDSharpen, kHDLumSharpen}) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(::testing::Message() << name << " full worker " << full);
            auto p = hdRecord(name, 0.223f);
            if (full)
                colourtest::forceFullWorker(*p, 4);
            // Any value outside 0..65535 would come back wrapped around.
            EXPECT_EQ(comparePictures(runDirect(name, edge, *p), edge), "");
        }
    }
    // Grey steps sharpened apart: the dark side falls, the light side rises.
    Picture steps = makePicture(20, 12, 20000, 20000, 20000);
    for (int y = 0; y < 12; ++y)
        for (int x = 10; x < 20; ++x)
            steps.at(x, y)[0] = steps.at(x, y)[1] = steps.at(x, y)[2] = 45000;
    const Picture out = runDirect(kHDSharpen, steps, *hdRecord(kHDSharpen, 0.223f));
    EXPECT_LT(out.at(9, 5)[1], 20000);
    EXPECT_GT(out.at(10, 5)[1], 45000);
}

TEST_F(HDFilter, MaskedOutPixelsAndAZeroMaskCurveOnlyPassTheFloatCopy)
{
    const Picture input = makeNoisePicture(19, 13, 5);
    for (const char *name : kAllHD) {
        SCOPED_TRACE(name);
        auto masked = hdRecord(name, 0.3f);
        colourtest::maskEverythingOut(*masked, 4);
        EXPECT_EQ(comparePictures(runDirect(name, input, *masked), roundTripPicture(input)), "");
        auto zeroCurve = hdRecord(name, 0.3f);
        colourtest::setFlatSpline(*zeroCurve, 2, 0.0f);
        EXPECT_EQ(comparePictures(runDirect(name, input, *zeroCurve), roundTripPicture(input)), "");
    }
}

TEST_F(HDFilter, PresetQualityAboveOneRunsAsQualityOne)
{
    // A preset naming "Schärfen Luminance (HD)" with quality 5.0: q 9, K 3,
    // L 10, the same bytes as quality 1; quality 8/9 (q 8, L 9) differs.
    const Picture input = texturedPicture(29, 27);
    const Picture atOne = runDirect(kHDLumSharpen, input, *hdRecord(kHDLumSharpen, 1.0f), 3);
    EXPECT_EQ(comparePictures(runDirect(kHDLumSharpen, input, *hdRecord(kHDLumSharpen, 5.0f), 3), atOne), "");
    EXPECT_NE(comparePictures(runDirect(kHDLumSharpen, input, *hdRecord(kHDLumSharpen, 0.889f), 3), atOne), "");
    for (const char *name : {kDeNoiseHD, kDeNoiseLumHD, kHDSharpen})
        EXPECT_EQ(comparePictures(runDirect(name, input, *hdRecord(name, 4294967.0f)),
                                  runDirect(name, input, *hdRecord(name, 1.0f))),
                  "")
            << name;
}

TEST_F(HDFilter, ProgressByChunkOrColumnBlock)
{
    const ProgressCapture capture;
    struct Case
    {
        const char *m_pName;
        float m_fQuality;
        int m_iWidth, m_iHeight;
        size_t m_iReports;
    };
    // One thread. Row operators: 200 rows make 12 chunks of 16 rows, reported
    // after every chunk above quality index 4, else after chunks 0, 4, 8.
    // Luminance operators: 200 columns make 3 blocks, each reported.
    const Case cases[] = {{kHDSharpen, 0.223f, 3, 200, 3}, {kDeNoiseHD, 0.334f, 3, 200, 3},
                          {kHDSharpen, 0.6f, 3, 200, 12},  {kDeNoiseHD, 5.0f, 3, 200, 12},
                          {kHDLumSharpen, 0.223f, 200, 3, 3}, {kDeNoiseLumHD, 1.0f, 200, 3, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m_pName << " quality " << c.m_fQuality);
        Picture picture = makeNoisePicture(c.m_iWidth, c.m_iHeight, 3);
        auto p = hdRecord(c.m_pName, c.m_fQuality);
        capture.values().clear();
        MP_UI_SetIdealThreadCount(1);
        EXPECT_EQ(MP_UI_executeKernel(c.m_pName, c.m_iWidth, c.m_iHeight, picture.data(), picture.data(), 6, 6,
                                      p.get(), 2, 0.25f, 0.5f),
                  0);
        ASSERT_EQ(capture.values().size(), c.m_iReports);
        // Every chunk or block reported: the last one ends the range.
        if (c.m_iReports != 3 || c.m_iWidth == 200) {
            EXPECT_FLOAT_EQ(capture.values().back(), 0.75f);
        }
    }
}

} // namespace test_hdfilter

// The ten tone-mapping kernels, run by name through the execution manager as
// the processing chain runs them: worked values on a two-pixel picture,
// uniform results on flat pictures, identical bytes for every thread count,
// in-place runs, radius limits, empty neighbourhoods, strength 0 and hostile
// rows.

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/MP_calccl.h"
#include "engine/kernels/tonemapping.h"
#include "engine/MP_kernelframe.h"
#include "engine/openclmanager.h"
#include "tests/engine/catalogue_defaults.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test_tonemapping {

using testsupport::Picture;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The ten operators; each runs with its catalogue defaults (TMintense has no
// catalogue entry and borrows TMfattal's).
struct Operator
{
    const char *m_pName;
    bool m_bGaussWeights; // exp(-d^2 / 2r^2) instead of the flat window
};

const Operator kOperators[] = {
    {"MP_calcPixelTMfattal", false},      {"MP_calcPixelTMintense", false},
    {"MP_calcPixelTMconstgradlum", false}, {"MP_calcPixelTMgradlum", false},
    {"MP_calcPixelTMlummeangrad", false}, {"MP_calcPixelTMmeanexp", true},
    {"MP_calcPixelTMmeanlin", true},      {"MP_calcPixelTMmeanlog", true},
    {"MP_calcPixelTMmeandiff", true},     {"MP_calcPixelTMsigmoid", false},
};

std::string shortName(const Operator &op)
{
    return std::string(op.m_pName).substr(12);
}

// The operator's catalogue defaults with the given radius slider.
MP_Params makeRecord(const Operator &op, float radius = 0.5f)
{
    MP_Params p{};
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    EXPECT_TRUE(enginetest::fillCatalogueDefaults(op.m_pName, &p));
    p.p[0][0] = radius;
    return p;
}

int32_t runKernel(const char *name, Picture &pic, MP_Params params)
{
    return OpenCLManager::getInstance()->executeKernel(name, pic.width, pic.height, pic.data(), pic.data(), 6,
                                                       6, &params, -1, 0.0f, 1.0f, false, false);
}

class ToneMapping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_Init("/tmp/textures/", 4);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetCalculationQuality(0.5f);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetCalculationQuality(0.5f);
        MP_UI_SetIdealThreadCount(4);
    }
};

// ---------------------------------------------------------------------------
// Worked values: a 2 x 1 picture at radius 0 (r = 1, loop step 1), where each
// pixel sees itself and its neighbour; the reference follows the formulas in
// double precision.
// ---------------------------------------------------------------------------

struct RefSample
{
    int m_iLs;
    double m_dSpatial;
    const uint16_t *m_pRgb;
};

double sq(double v)
{
    return v * v;
}

double log2Table(int i)
{
    return i == 0 ? 0.001 : std::log2(1.0 + i / 65535.0);
}

struct Ref3
{
    double v[3];
};

Ref3 dampDetDark(const Ref3 &c0, const Ref3 &ce, const double lum[3], double l, double dv, double detail,
                 double micro, double lum0)
{
    const double lume = std::clamp(ce.v[0] * lum[0] + ce.v[1] * lum[1] + ce.v[2] * lum[2], 0.0, 1.0);
    const double k = 1.0 - l * lume;
    const double n = 1.0 / std::sqrt(sq(ce.v[0]) + sq(ce.v[1]) + sq(ce.v[2]));
    const double g = micro * (1.0 + 5.0 * n * dv) + (1.0 - micro) * (1.0 + 1.3 * dv);
    const double e6 = std::pow((0.5 - lum0) * 2.0, 6.0);
    const double f = ((1.0 - detail) + detail * g) * (1.0 - e6);
    Ref3 r;
    for (int i = 0; i < 3; ++i)
        r.v[i] = c0.v[i] * ((1.0 - k) * f + e6) + ce.v[i] * (k * f);
    return r;
}

// The expected 16-bit result of one pixel.
std::vector<int> referencePixel(const Operator &op, const MP_Params &p, const uint16_t *rgb,
                                const std::vector<RefSample> &samples)
{
    const std::string name = shortName(op);
    const double lum[3] = {p.lumr, p.lumg, p.lumb};
    Ref3 c0;
    for (int i = 0; i < 3; ++i)
        c0.v[i] = rgb[i] / 65535.0;
    const float lumf = p.lumr * (rgb[0] * MP_INV65535) + p.lumg * (rgb[1] * MP_INV65535)
                       + p.lumb * (rgb[2] * MP_INV65535);
    const int L = (int)(65535.0f * lumf);
    const double lum0 = lum[0] * c0.v[0] + lum[1] * c0.v[1] + lum[2] * c0.v[2];

    double W = 0, S = 0, A = 0, D = 0, T = 0;
    double colour[3] = {0.01, 0.01, 0.01};
    for (const RefSample &s : samples) {
        const int d = L - s.m_iLs;
        const double w = s.m_dSpatial / (std::abs(d) / 65535.0 + 0.001);
        W += w;
        S += s.m_iLs * w;
        A += std::abs(d) * w;
        D += d * w;
        if (d != 0)
            T += (d > 0 ? 1.0 : -1.0) * w * std::sqrt(std::abs(d) / 65535.0);
        for (int i = 0; i < 3; ++i)
            colour[i] += s.m_pRgb[i] * w;
    }
    const double m = S / W / 65535.0, a = A / W / 65535.0, g = D / W / 65535.0, t = T / W;
    Ref3 ca;
    for (int i = 0; i < 3; ++i)
        ca.v[i] = colour[i] / W / 65535.0;

    const double lc = p.p[2][0];
    const double v = lc * 0.99 + 0.01;
    Ref3 c0b = c0;
    if (lum0 - (1.0 - v) > 0.0) {
        const double u = (lum0 - (1.0 - v)) / v;
        const double q = lc * 0.999 + 1.001;
        for (int i = 0; i < 3; ++i)
            c0b.v[i] = u * std::pow((int)(c0.v[i] * 65535.0) / 65535.0, q) + (1.0 - u) * c0.v[i];
    }
    const double s = name == "TMmeandiff" ? p.p[1][0] * 0.99 + 0.01 : p.p[1][0] + 0.001;
    const double len2 = sq(c0b.v[0]) + sq(c0b.v[1]) + sq(c0b.v[2]);
    Ref3 ce;
    for (int i = 0; i < 3; ++i) {
        const double c = c0b.v[i];
        double r = 0.0;
        if (name == "TMfattal") {
            r = c * ((s / m) * std::pow(m / s, a + 0.05) * s + 1.0 - s);
        } else if (name == "TMintense") {
            const double e = 1.5 * (0.4 * s + 0.1) / lum0;
            r = std::pow(e * c, std::max(0.001, 1.0 - 0.25 * s - t));
        } else if (name == "TMconstgradlum") {
            const double P = std::pow(a, 0.25), Q = 0.75 * (1.0 - P) / (m + 0.01);
            r = c * (1.0 - s) + (P * c + Q * c) * s;
        } else if (name == "TMgradlum") {
            const double u = 0.99 * s, Q = 1.0 / (lum0 + 0.01), vv = Q * m * a;
            r = (c * (1.0 - u) + 0.75 * c * Q * u) * (1.0 - vv) + c * vv / std::sqrt(len2 + 0.001);
        } else if (name == "TMlummeangrad") {
            const double H = 1.0 / (m + 0.01) + (g >= 0 ? std::pow(g, 1.0 - 0.5 * s) : -std::pow(-g, 1.0 - 0.5 * s));
            r = c * (1.0 - s) + c * s * H;
        } else if (name == "TMmeanexp") {
            const double u = 0.999 * s;
            r = c * std::pow((lum0 + u) * 0.5 / m, 1.5 * u);
        } else if (name == "TMmeanlin") {
            const double vv = std::clamp(m - t, 0.0, 1.0);
            r = c * (s * (lum0 + 1.0) / ((1.0 + vv) * std::sqrt(len2 + 0.001)) + (1.0 - s));
        } else if (name == "TMmeanlog") {
            const double u = 0.999 * s;
            const double B = std::pow(log2Table((int)(65535.0 * u)), u);
            r = c * B / std::pow(log2Table((int)(65535.0 * m)), 0.999 * s);
        } else if (name == "TMmeandiff") {
            const double calen = std::sqrt(sq(ca.v[0]) + sq(ca.v[1]) + sq(ca.v[2]) + 0.001);
            r = c * (1.0 - s) + ca.v[i] * (lum0 + 0.001) / (m + 0.001) * s / calen;
        } else if (name == "TMsigmoid") {
            const double f = 16.0 * D / (65535.0 * W);
            const double q = std::exp(-4.0 * (2.0 * log2Table(L) - 1.0));
            const double K = lum0 * (q * std::exp(f) + 1.0);
            const double n = 1.0 / std::sqrt(len2 + 0.001);
            r = c * (1.0 - s) + (c + c * n) * s * 0.5 * K;
        }
        ce.v[i] = r;
    }
    const double damping = name == "TMfattal" || name == "TMintense" ? 0.9 : 0.8;
    const Ref3 out = dampDetDark(c0b, ce, lum, damping, t, p.p[3][0], p.p[4][0], lum0);
    std::vector<int> result;
    for (double c : out.v)
        result.push_back((int)(65535.0 * std::clamp(c, 0.0, 1.0)));
    return result;
}

int mapLuminance(const MP_Params &p, const uint16_t *rgb)
{
    const int wr = (int)(16384.0f * p.lumr), wg = (int)(16384.0f * p.lumg), wb = (int)(16384.0f * p.lumb);
    return (wg * rgb[1] + wr * rgb[0] + wb * rgb[2]) >> 14;
}

} // namespace

TEST_F(ToneMapping, TwoPixelWorkedValues)
{
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        Picture pic = testsupport::makePicture(2, 1, 0, 0, 0);
        const uint16_t a[3] = {30000, 20000, 10000};
        const uint16_t b[3] = {50000, 60000, 40000}; // bright: light compression acts
        std::memcpy(pic.at(0, 0), a, sizeof a);
        std::memcpy(pic.at(1, 0), b, sizeof b);
        MP_Params p = makeRecord(op, 0.0f);
        ASSERT_EQ(runKernel(op.m_pName, pic, p), 0);
        const double neighbour = std::exp((op.m_bGaussWeights ? -32767.0 : -1.0) / 65535.0);
        const std::vector<RefSample> samplesA = {{mapLuminance(p, a), 1.0, a}, {mapLuminance(p, b), neighbour, b}};
        const std::vector<RefSample> samplesB = {{mapLuminance(p, a), neighbour, a}, {mapLuminance(p, b), 1.0, b}};
        const std::vector<int> expectA = referencePixel(op, p, a, samplesA);
        const std::vector<int> expectB = referencePixel(op, p, b, samplesB);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(pic.at(0, 0)[c], expectA[c], 3) << "pixel 0 channel " << c;
            EXPECT_NEAR(pic.at(1, 0)[c], expectB[c], 3) << "pixel 1 channel " << c;
        }
    }
}

TEST_F(ToneMapping, FlatPictureGivesOneUniformResult)
{
    for (const Operator &op : kOperators) {
        for (float radius : {0.0f, 0.05f, 0.5f}) {
            SCOPED_TRACE(shortName(op) + " radius " + std::to_string(radius));
            Picture pic = testsupport::makePicture(37, 23, 30000, 25000, 20000);
            ASSERT_EQ(runKernel(op.m_pName, pic, makeRecord(op, radius)), 0);
            const Picture expected = testsupport::makePicture(37, 23, pic.at(0, 0)[0], pic.at(0, 0)[1],
                                                              pic.at(0, 0)[2]);
            EXPECT_EQ(testsupport::comparePictures(pic, expected), "");
            EXPECT_NE(pic.at(0, 0)[0], 30000) << "the operator changed nothing";
        }
    }
}

TEST_F(ToneMapping, IdenticalBytesForEveryThreadCount)
{
    const Picture source = testsupport::makeNoisePicture(37, 23, 12);
    for (const Operator &op : kOperators) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(shortName(op) + " variant " + std::to_string(variant));
            // 0 plain (Reduced worker where there is one), 1 layer blend at
            // half opacity, 2 panorama mode with a small radius.
            MP_Params p = makeRecord(op, variant == 2 ? 0.05f : 0.5f);
            if (variant == 1) {
                p.p[6][0] = 3.0f;
                p.p[6][1] = 50.0f;
            }
            MP_UI_SetPanoramaMode(variant == 2 ? 1 : 0);
            Picture reference;
            for (int threads : {1, 2, 3, 8}) {
                MP_UI_SetIdealThreadCount(threads);
                Picture pic = source;
                ASSERT_EQ(runKernel(op.m_pName, pic, p), 0);
                if (threads == 1) {
                    reference = pic;
                    EXPECT_NE(testsupport::comparePictures(pic, source), "");
                } else {
                    EXPECT_EQ(testsupport::comparePictures(pic, reference), "") << threads << " threads";
                }
            }
        }
    }
}

// Rows of a block go to whichever of its tasks asks next: over several
// blocks (400 rows are 7 blocks on one thread, 4 on two, 3 on three, 1 on
// eight) every row is mapped once, whatever the thread count.
TEST_F(ToneMapping, IdenticalBytesForEveryThreadCountOverSeveralBlocks)
{
    const Picture source = testsupport::makeNoisePicture(24, 400, 5);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(shortName(op));
        const MP_Params p = makeRecord(op, 0.05f);
        Picture reference;
        for (int threads : {1, 2, 3, 8}) {
            MP_UI_SetIdealThreadCount(threads);
            Picture pic = source;
            ASSERT_EQ(runKernel(op.m_pName, pic, p), 0);
            if (threads > 1) {
                EXPECT_EQ(testsupport::comparePictures(pic, reference), "") << threads << " threads";
                continue;
            }
            reference = pic;
            for (int y = 0; y < pic.height; ++y) {
                const size_t row = (size_t)y * pic.width * 3;
                EXPECT_NE(std::memcmp(pic.data() + row, source.data() + row, (size_t)pic.width * 3 * sizeof(uint16_t)), 0)
                    << "row " << y << " was left out";
            }
        }
    }
}

// The interior sums run in an AVX2 build and a base build, chosen by the
// processor; both must give the same bytes. The picture is wide enough for
// windows that lie wholly inside it.
TEST_F(ToneMapping, BaseAndWideVectorSumsGiveTheSameBytes)
{
    const Picture source = testsupport::makeNoisePicture(112, 40, 17);
    MP_UI_SetCalculationQuality(0.1f);
    for (const Operator &op : kOperators) {
        for (float radius : {0.05f, 0.2f}) {
            SCOPED_TRACE(shortName(op) + " radius " + std::to_string(radius));
            const MP_Params p = makeRecord(op, radius);
            Picture wide = source;
            ASSERT_EQ(runKernel(op.m_pName, wide, p), 0);
            MP_SetWideVectorsAllowed(false);
            Picture base = source;
            const int32_t result = runKernel(op.m_pName, base, p);
            MP_SetWideVectorsAllowed(true);
            ASSERT_EQ(result, 0);
            EXPECT_EQ(testsupport::comparePictures(base, wide), "");
            EXPECT_NE(testsupport::comparePictures(wide, source), "");
        }
    }
}

// The widest sums are the AVX-512 build where the processor has it; its
// AVX2 build must give the same bytes (on a processor without AVX-512 both
// runs take the AVX2 build). The edge columns of the picture take the lanes
// that leave out the samples beyond the picture.
TEST_F(ToneMapping, Avx2AndAvx512VectorSumsGiveTheSameBytes)
{
    const Picture source = testsupport::makeNoisePicture(112, 40, 23);
    MP_UI_SetCalculationQuality(0.1f);
    for (const Operator &op : kOperators) {
        for (float radius : {0.05f, 0.2f}) {
            SCOPED_TRACE(shortName(op) + " radius " + std::to_string(radius));
            const MP_Params p = makeRecord(op, radius);
            Picture widest = source;
            ASSERT_EQ(runKernel(op.m_pName, widest, p), 0);
            MP_SetWidestVectorSet(MP_VectorSet::Avx2);
            Picture avx2 = source;
            const int32_t result = runKernel(op.m_pName, avx2, p);
            MP_SetWidestVectorSet(MP_VectorSet::Avx512);
            ASSERT_EQ(result, 0);
            EXPECT_EQ(testsupport::comparePictures(avx2, widest), "");
            EXPECT_NE(testsupport::comparePictures(widest, source), "");
        }
    }
}

// The lane sums (sixteen pixels at once with AVX-512, eight with AVX2 and in
// the base build) give the bytes of the single walk of every pixel, for the
// sums of every operator: also in groups cut by the left and right edges,
// whose lanes leave out their samples beyond the picture, and at widths no
// multiple of sixteen, whose rows end in smaller groups and single pixels.
TEST_F(ToneMapping, LaneSumsGiveTheBytesOfTheSingleWalkInEveryBuild)
{
    const MP_VectorSet sets[] = {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512};
    MP_UI_SetCalculationQuality(0.1f);
    for (const int width : {61, 83}) {
        const Picture source = testsupport::makeNoisePicture(width, 19, 31);
        for (const int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            for (const Operator &op : kOperators) {
                for (float radius : {0.05f, 0.2f}) {
                    SCOPED_TRACE(shortName(op) + " radius " + std::to_string(radius) + " width "
                                 + std::to_string(width) + " panorama " + std::to_string(panorama));
                    const MP_Params p = makeRecord(op, radius);
                    MP_SetToneMappingLanesAllowed(false);
                    Picture single = source;
                    const int32_t result = runKernel(op.m_pName, single, p);
                    MP_SetToneMappingLanesAllowed(true);
                    ASSERT_EQ(result, 0);
                    ASSERT_NE(testsupport::comparePictures(single, source), "");
                    for (const MP_VectorSet set : sets) {
                        MP_SetWidestVectorSet(set);
                        Picture lanes = source;
                        EXPECT_EQ(runKernel(op.m_pName, lanes, p), 0);
                        EXPECT_EQ(testsupport::comparePictures(lanes, single), "") << "set " << (int)set;
                    }
                    MP_SetWidestVectorSet(MP_VectorSet::Avx512);
                }
            }
        }
    }
}

// The sixteen-pixel groups take each pixel's colour, luminance and L at once:
// with luminance weights that push the luminance above 1, below 0 or to NaN
// (as a hostile settings file can give them) and a bright picture that takes
// the light compression, they give the single walk's bytes all the same.
TEST_F(ToneMapping, LaneGroupsOfOddLuminanceWeightsGiveTheBytesOfTheSingleWalk)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float weights[][3] = {{1.5f, 0.9f, 0.7f}, {-0.8f, 0.4f, 0.2f}, {nan, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}};
    MP_UI_SetCalculationQuality(0.1f);
    Picture source = testsupport::makeNoisePicture(67, 17, 37);
    for (size_t i = 0; i < source.pixels.size(); i += 4)
        source.pixels[i] = (uint16_t)(65535 - source.pixels[i] / 8);
    for (const Operator &op : kOperators) {
        for (const auto &w : weights) {
            SCOPED_TRACE(shortName(op) + " weights " + std::to_string(w[0]) + " " + std::to_string(w[1]) + " "
                         + std::to_string(w[2]));
            MP_Params p = makeRecord(op, 0.2f);
            p.lumr = w[0];
            p.lumg = w[1];
            p.lumb = w[2];
            MP_SetToneMappingLanesAllowed(false);
            Picture single = source;
            const int32_t result = runKernel(op.m_pName, single, p);
            MP_SetToneMappingLanesAllowed(true);
            ASSERT_EQ(result, 0);
            Picture lanes = source;
            ASSERT_EQ(runKernel(op.m_pName, lanes, p), 0);
            EXPECT_EQ(testsupport::comparePictures(lanes, single), "");
        }
    }
}

// The sums behind those bytes, bit for bit: a different order of additions
// in one lane rarely moves a 16-bit result, but it changes its double sums
// where they are not exact.
// Lane groups inside the picture and cut by its left and right edges (lanes
// that leave out samples), eight lanes in every build and sixteen with
// AVX-512, loop steps 1 and 2, every kind of sums, irregular spatial weights.
TEST_F(ToneMapping, LaneSumsEqualTheSingleWalksBitForBit)
{
    const int width = 45, height = 13, radius = 6;
    uint32_t state = 2463534242u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    std::vector<uint16_t> plane((size_t)width * height), source(3 * plane.size());
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = i % 7 == 0 ? 30000 : (uint16_t)next(); // equal luminances give d = 0
    for (uint16_t &c : source)
        c = (uint16_t)next();
    std::vector<int16_t> lx(MP_LX_SIZE, -1);
    for (int dy = -radius; dy <= radius; ++dy) {
        lx[MP_LOCALEXP_CENTER + dy] = (int16_t)(radius - std::abs(dy) / 2);
        for (int dx = -radius; dx <= radius; ++dx)
            localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx] = 1.0f / (1.0f + 0.37f * (float)(dx * dx + dy * dy));
    }
    const MP_TMSumKind kinds[] = {MP_TMSumKind::SAT, MP_TMSumKind::SDT, MP_TMSumKind::ST,
                                  MP_TMSumKind::DT,  MP_TMSumKind::T,   MP_TMSumKind::STColour};
    const MP_VectorSet sets[] = {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512};
    int groups = 0;
    for (const int step : {1, 2}) {
        MP_NeighbourhoodWalk walk;
        walk.m_iWidth = width;
        walk.m_iHeight = height;
        walk.m_iRadius = radius;
        walk.m_iLoopstep = step;
        walk.m_pLx = lx.data();
        for (const MP_VectorSet set : sets) {
            MP_SetWidestVectorSet(set);
            for (const MP_TMSumKind kind : kinds) {
                for (const int count : {8, 16}) {
                    for (const int y : {0, 5, height - 1}) {
                        for (const int x : {0, 3, 14, width - count - 1, width - count}) {
                            // Each pixel's own luminance (a sample of d = 0 and weight near
                            // 1000 next to small ones: sums that are not exact in double,
                            // whose bits then depend on the order), one lane a random one.
                            int L[16];
                            for (int j = 0; j < 16; ++j)
                                L[j] = x + j < width ? plane[(size_t)y * width + x + j] : 0;
                            L[x % 16] = (int)(next() & 0xFFFF);
                            double lanes[16 * 8], single[16 * 8];
                            if (!MP_ToneMappingSums(kind, walk, plane.data(), source.data(), x, y, L, count, count,
                                                    lanes))
                                continue;
                            ++groups;
                            ASSERT_TRUE(MP_ToneMappingSums(kind, walk, plane.data(), source.data(), x, y, L, count,
                                                           1, single));
                            for (int i = 0; i < count * 8; ++i) {
                                if (std::memcmp(&lanes[i], &single[i], sizeof(double)) != 0) {
                                    ADD_FAILURE() << "kind " << (int)kind << " set " << (int)set << " step " << step
                                                  << " count " << count << " x " << x << " y " << y << " lane "
                                                  << i / 8 << " sum " << i % 8 << ": " << lanes[i]
                                                  << " != " << single[i];
                                    break;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    MP_SetWidestVectorSet(MP_VectorSet::Avx512);
    EXPECT_GT(groups, 300);
}

// The lanes compute the range factor and the detail response instead of
// reading their tables, and must give the tables' bits for every one of the
// 65536 differences: a plane that holds every luminance once, windows of the
// pixel alone (its weight is then the sums W, its detail term T) and pixels
// of luminance 0 and 65535, for the luminance maps' detail response and
// TMmeandiff's (whose quotient by 65535 the AVX2 and AVX-512 lanes take
// without a division), in every build.
TEST_F(ToneMapping, LaneWeightsEqualTheTablesForEveryDifference)
{
    const int side = 256;
    std::vector<uint16_t> plane((size_t)side * side), source(3 * plane.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        plane[i] = (uint16_t)i;
        source[3 * i] = source[3 * i + 1] = source[3 * i + 2] = (uint16_t)i;
    }
    std::vector<int16_t> lx(MP_LX_SIZE, -1);
    lx[MP_LOCALEXP_CENTER] = 0;
    localexp[MP_LOCALEXP_CENTER][MP_LOCALEXP_CENTER] = 0.75f;
    MP_NeighbourhoodWalk walk;
    walk.m_iWidth = side;
    walk.m_iHeight = side;
    walk.m_iRadius = 0;
    walk.m_pLx = lx.data();
    const MP_VectorSet sets[] = {MP_VectorSet::Base, MP_VectorSet::Avx2, MP_VectorSet::Avx512};
    std::vector<double> lanes(8 * side), single(8 * side);
    int rows = 0;
    for (const int luminance : {0, 65535}) {
        const std::vector<int> L(side, luminance);
        for (const MP_TMSumKind kind : {MP_TMSumKind::ST, MP_TMSumKind::STColour}) {
            for (const MP_VectorSet set : sets) {
                MP_SetWidestVectorSet(set);
                for (const int group : {8, 16}) {
                    for (int y = 0; y < side; ++y) {
                        if (!MP_ToneMappingSums(kind, walk, plane.data(), source.data(), 0, y, L.data(), side, group,
                                                lanes.data()))
                            break;
                        ++rows;
                        ASSERT_TRUE(MP_ToneMappingSums(kind, walk, plane.data(), source.data(), 0, y, L.data(), side,
                                                       1, single.data()));
                        if (std::memcmp(lanes.data(), single.data(), lanes.size() * sizeof(double)) != 0) {
                            ADD_FAILURE() << "kind " << (int)kind << " set " << (int)set << " group " << group
                                          << " row " << y << " luminance " << luminance;
                            break;
                        }
                    }
                }
            }
        }
    }
    MP_SetWidestVectorSet(MP_VectorSet::Avx512);
    EXPECT_GE(rows, 2 * 2 * 3 * side);
}

TEST_F(ToneMapping, InPlaceEqualsSeparateDestination)
{
    // Neighbours come from the luminance map or, for TMmeandiff, from the
    // untouched source while the result goes to the scratch picture.
    const Picture source = testsupport::makeGradientPicture(41, 29);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        Picture inPlace = source;
        MP_Params p = makeRecord(op, 0.1f);
        ASSERT_EQ(runKernel(op.m_pName, inPlace, p), 0);
        Picture input = source;
        Picture output = testsupport::makePicture(41, 29, 1, 2, 3);
        MP_Params q = makeRecord(op, 0.1f);
        ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(op.m_pName, 41, 29, input.data(), output.data(), 6, 6,
                                                              &q, -1, 0, 1, false, false),
                  0);
        EXPECT_EQ(testsupport::comparePictures(input, source), "") << "the source was written";
        EXPECT_EQ(testsupport::comparePictures(output, inPlace), "");
    }
}

TEST_F(ToneMapping, LargestRadiusAndSlidersAboveOne)
{
    // Quality 1 and slider 1 give the raw radius 500; a stored 3.0 reads as 1.
    MP_UI_SetCalculationQuality(1.0f);
    const Picture source = testsupport::makeNoisePicture(61, 47, 5);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        Picture largest = source;
        ASSERT_EQ(runKernel(op.m_pName, largest, makeRecord(op, 1.0f)), 0);
        Picture beyond = source;
        ASSERT_EQ(runKernel(op.m_pName, beyond, makeRecord(op, 3.0f)), 0);
        EXPECT_EQ(testsupport::comparePictures(beyond, largest), "");
        EXPECT_NE(testsupport::comparePictures(largest, source), "");
    }
}

TEST_F(ToneMapping, SurrealAtRadiusThreeOnALargePicture)
{
    Picture pic = testsupport::makeGradientPicture(300, 200);
    MP_Params p = makeRecord(kOperators[8], 3.0f);
    EXPECT_EQ(runKernel("MP_calcPixelTMmeandiff", pic, p), 0);
}

TEST_F(ToneMapping, WeightTableLeftoversDoNotMatter)
{
    // The walk reaches the footprint's odd half widths beyond r (radius 0.5
    // at full size: r = 117, lx[500] = 125); those columns are filled too.
    const Picture source = testsupport::makeNoisePicture(300, 9, 21);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        std::memset(localexp, 0, sizeof localexp);
        Picture cleared = source;
        ASSERT_EQ(runKernel(op.m_pName, cleared, makeRecord(op)), 0);
        for (auto &row : localexp)
            for (float &v : row)
                v = 1.0e30f;
        Picture poisoned = source;
        ASSERT_EQ(runKernel(op.m_pName, poisoned, makeRecord(op)), 0);
        EXPECT_EQ(testsupport::comparePictures(poisoned, cleared), "");
    }
}

TEST_F(ToneMapping, EmptyNeighbourhoodKeepsTheSourceColour)
{
    // One column and a loop step of 9: the grid -125, -116, .. never hits
    // column 0, so no pixel has a sample. 257 would come back as 256 through
    // the float conversion; the source is kept exactly.
    Picture source = testsupport::makeNoisePicture(1, 15, 3);
    source.at(0, 4)[0] = 257;
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        Picture pic = source;
        ASSERT_EQ(runKernel(op.m_pName, pic, makeRecord(op)), 0);
        EXPECT_EQ(testsupport::comparePictures(pic, source), "");
    }
}

TEST_F(ToneMapping, StrengthZeroStillMapsSlightly)
{
    // s = 0.001 (0.01 for TMmeandiff): close to the source, but not equal.
    const Picture source = testsupport::makeGradientPicture(40, 30);
    for (const char *name : {"MP_calcPixelTMfattal", "MP_calcPixelTMmeandiff"}) {
        SCOPED_TRACE(name);
        MP_Params p = makeRecord(Operator{name, false}, 0.05f);
        for (int row : {1, 2, 3, 4}) // strength, light compression, macro and micro detail
            p.p[row][0] = 0.0f;
        Picture pic = source;
        ASSERT_EQ(runKernel(name, pic, p), 0);
        EXPECT_NE(testsupport::comparePictures(pic, source), "");
        EXPECT_EQ(testsupport::comparePictures(pic, source, 700), "");
    }
}

TEST_F(ToneMapping, ZeroOpacityWritesTheSourceBack)
{
    // Full worker at opacity 0: every pixel is the source through the
    // float round trip (257 becomes 256).
    Picture source = testsupport::makeNoisePicture(23, 17, 9);
    source.at(3, 3)[1] = 257;
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        MP_Params p = makeRecord(op, 0.1f);
        p.p[6][1] = 0.0f;
        Picture pic = source;
        ASSERT_EQ(runKernel(op.m_pName, pic, p), 0);
        Picture expected = source;
        for (uint16_t &v : expected.pixels)
            v = MP_writeChannel(MP_readChannel(v));
        EXPECT_EQ(testsupport::comparePictures(pic, expected), "");
        EXPECT_EQ(pic.at(3, 3)[1], 256);
    }
}

TEST_F(ToneMapping, TinyPicturesAndHostileRows)
{
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 1.0e30f, kNaN};
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        EXPECT_TRUE(MP_UI_checkKernelIsTonemapping(op.m_pName));
        // No rows: nothing to do.
        Picture none = testsupport::makePicture(4, 1, 7, 7, 7);
        MP_Params record = makeRecord(op);
        EXPECT_EQ(OpenCLManager::getInstance()->executeKernel(op.m_pName, 4, 0, none.data(), none.data(), 6, 6,
                                                              &record, -1, 0, 1, false, false),
                  0);
        EXPECT_EQ(none.at(3, 0)[2], 7);
        for (const auto &[w, h] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 1}}) {
            Picture pic = testsupport::makeNoisePicture(w, h, 4);
            EXPECT_EQ(runKernel(op.m_pName, pic, makeRecord(op)), 0) << w << " x " << h;
        }
        for (int row = 0; row < 7; ++row) {
            for (float v : values) {
                MP_Params p = makeRecord(op);
                p.p[row][0] = v;
                p.p[row][1] = v;
                Picture pic = testsupport::makeNoisePicture(37, 23, 4);
                EXPECT_EQ(runKernel(op.m_pName, pic, p), 0) << "row " << row << " value " << v;
            }
        }
    }
}

TEST_F(ToneMapping, GeometryMaskLimitsTheEffect)
{
    // An additive ellipse in the middle (half size 0.25): the corners lie
    // outside and come back through the float round trip; the centre is mapped.
    const Picture source = testsupport::makeGradientPicture(37, 23);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        MP_Params p = makeRecord(op, 0.05f);
        const float set[8] = {1.0f, 0.25f, 0.25f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};
        std::memcpy(p.p[7], set, sizeof set);
        Picture pic = source;
        ASSERT_EQ(runKernel(op.m_pName, pic, p), 0);
        Picture plain = source;
        ASSERT_EQ(runKernel(op.m_pName, plain, makeRecord(op, 0.05f)), 0);
        for (const auto &[x, y] : {std::pair{0, 0}, std::pair{36, 22}, std::pair{36, 0}})
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(pic.at(x, y)[c], MP_writeChannel(MP_readChannel(source.at(x, y)[c])));
        EXPECT_NE(pic.at(18, 11)[0], source.at(18, 11)[0]);
        EXPECT_NEAR(pic.at(18, 11)[0], plain.at(18, 11)[0], 700);
    }
}

TEST_F(ToneMapping, WithoutScratchBufferFailsAndLeavesThePicture)
{
    const Picture source = testsupport::makeNoisePicture(13, 9, 8);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        Picture pic = source;
        MP_SetScratchBufferUnavailable(true);
        const int32_t result = runKernel(op.m_pName, pic, makeRecord(op, 0.1f));
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(testsupport::comparePictures(pic, source), "");
    }
}

namespace {

std::vector<std::pair<int, float>> s_Progress;

void collectProgress(int category, float progress)
{
    s_Progress.emplace_back(category, progress);
}

} // namespace

TEST_F(ToneMapping, ProgressAfterEveryBlockOnlyWithACategory)
{
    // 300 rows on 2 threads: two blocks of 150 rows, each reported as
    // start + range x end / height.
    const C_MessageSink previous = C_GetMessageSink();
    C_SetMessageSink(collectProgress);
    MP_UI_SetIdealThreadCount(2);
    const Picture source = testsupport::makeGradientPicture(7, 300);
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        for (int category : {3, -1}) {
            s_Progress.clear();
            Picture pic = source;
            MP_Params p = makeRecord(op, 0.01f);
            ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(op.m_pName, pic.width, pic.height, pic.data(),
                                                                  pic.data(), 6, 6, &p, category, 0.2f, 0.5f,
                                                                  false, false),
                      0);
            if (category < 0) {
                EXPECT_TRUE(s_Progress.empty());
                continue;
            }
            ASSERT_EQ(s_Progress.size(), 2u);
            EXPECT_EQ(s_Progress[0].first, 3);
            EXPECT_FLOAT_EQ(s_Progress[0].second, 0.45f);
            EXPECT_FLOAT_EQ(s_Progress[1].second, 0.7f);
        }
    }
    C_SetMessageSink(previous);
}

// ---------------------------------------------------------------------------
// The neighbourhood walk shared with sky smoothing, colour enhancement and
// the single-threaded tone mappers.
// ---------------------------------------------------------------------------

namespace {

struct WalkSample
{
    int ky;
    int kx;
    int64_t index;
    bool operator==(const WalkSample &o) const { return ky == o.ky && kx == o.kx && index == o.index; }
};

std::ostream &operator<<(std::ostream &os, const WalkSample &s)
{
    return os << "(" << s.ky << ", " << s.kx << " @" << s.index << ")";
}

std::vector<WalkSample> walkOf(const MP_NeighbourhoodWalk &walk, int x, int y)
{
    std::vector<WalkSample> seen;
    MP_walkNeighbourhood(walk, x, y, [&](int ky, int kx, int64_t index) { seen.push_back({ky, kx, index}); });
    return seen;
}

struct WalkCase
{
    const char *m_pWhat;
    int m_iWidth, m_iHeight, m_iRadius, m_iStep, m_iX, m_iY;
    bool m_bPanorama;
    std::vector<WalkSample> m_Expected;
};

} // namespace

TEST(NeighbourhoodWalk, RowsAndColumnsOfTheWindow)
{
    MP_Params p{};
    for (int dy = -6; dy <= 6; ++dy)
        p.lx[500 + dy] = 6;
    const std::vector<WalkCase> cases = {
        // Top and left: the first offset on the grid -6, -3, 0 inside the
        // picture is -3 (row and column 1, not 0); the last row offset is
        // bounded by the picture's last row (9 - 4 = 5), so the grid ends at 3.
        {"grid inside the picture", 10, 10, 6, 3, 4, 4, false,
         {{-3, -3, 11}, {-3, 0, 14}, {-3, 3, 17}, {0, -3, 41}, {0, 0, 44}, {0, 3, 47},
          {3, -3, 71}, {3, 0, 74}, {3, 3, 77}}},
        // Panorama at the left edge: rows start at the picture's first row
        // itself (offsets -1 and 2, off the grid -6, -3, ..); columns -6..6
        // wrap around the width of 5 (columns 4, 2, 0, 3, 1).
        {"panorama", 5, 5, 6, 3, 0, 1, true,
         {{-1, -6, 4}, {-1, -3, 2}, {-1, 0, 0}, {-1, 3, 3}, {-1, 6, 1},
          {2, -6, 19}, {2, -3, 17}, {2, 0, 15}, {2, 3, 18}, {2, 6, 16}}},
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        MP_NeighbourhoodWalk walk;
        walk.m_iWidth = c.m_iWidth;
        walk.m_iHeight = c.m_iHeight;
        walk.m_iRadius = c.m_iRadius;
        walk.m_iLoopstep = c.m_iStep;
        walk.m_pLx = p.lx;
        walk.m_bPanorama = c.m_bPanorama;
        EXPECT_EQ(walkOf(walk, c.m_iX, c.m_iY), c.m_Expected);
    }
}

TEST(NeighbourhoodWalk, HalfWidthsOfTheFootprint)
{
    // A row with a negative half width contributes nothing; half widths
    // beyond the 500 of the weight table are limited to it.
    MP_Params p{};
    p.lx[499] = 1;
    p.lx[500] = -1;
    p.lx[501] = 1;
    MP_NeighbourhoodWalk walk;
    walk.m_iWidth = 5;
    walk.m_iHeight = 5;
    walk.m_iRadius = 1;
    walk.m_iLoopstep = 1;
    walk.m_pLx = p.lx;
    const std::vector<WalkSample> expected = {{-1, -1, 6}, {-1, 0, 7}, {-1, 1, 8}, {1, -1, 16}, {1, 0, 17}, {1, 1, 18}};
    EXPECT_EQ(walkOf(walk, 2, 2), expected);

    p.lx[500] = 700;
    walk.m_iWidth = 1201;
    walk.m_iHeight = 1;
    const std::vector<WalkSample> wide = walkOf(walk, 600, 0);
    ASSERT_EQ(wide.size(), 1001u);
    EXPECT_EQ(wide.front(), (WalkSample{0, -500, 100}));
    EXPECT_EQ(wide.back(), (WalkSample{0, 500, 1100}));
}

// The edge rule: operators tied to picture positions cut their window at the
// left and right edges even in panorama mode; the others follow the engine.
TEST(NeighbourhoodWalk, EdgeRuleDecidesThePanoramaWrap)
{
    MP_Params p{};
    for (int dy = -2; dy <= 2; ++dy)
        p.lx[500 + dy] = 2;
    MP_UI_SetPanoramaMode(1);
    const MP_NeighbourhoodWalk engine = MP_makeNeighbourhoodWalk(6, 4, 2, 1, &p);
    const MP_NeighbourhoodWalk cut = MP_makeNeighbourhoodWalk(6, 4, 2, 1, &p, MP_WalkEdges::Cut);
    MP_UI_SetPanoramaMode(0);
    const MP_NeighbourhoodWalk flat = MP_makeNeighbourhoodWalk(6, 4, 2, 1, &p);
    EXPECT_TRUE(engine.m_bPanorama);
    EXPECT_FALSE(cut.m_bPanorama);
    EXPECT_EQ(walkOf(cut, 0, 1), walkOf(flat, 0, 1));
    EXPECT_EQ(walkOf(engine, 0, 1).size(), 20u); // rows -1..2, five wrapped columns each
    EXPECT_EQ(walkOf(cut, 0, 1).size(), 12u);    // rows -1..2, columns 0..2
}

TEST_F(ToneMapping, WeightTableOfTheRun)
{
    // Radius 0.5 at full size and quality 0.5: raw radius 125, loop step 9,
    // r = 117. The flat members weigh the whole window within 0.001 of 1;
    // the others give exp(-d^2 / (2 r^2)): e^-0.5 at the middle of an edge
    // and e^-1 at the corner.
    const int r = 117;
    for (const Operator &op : kOperators) {
        SCOPED_TRACE(op.m_pName);
        for (auto &row : localexp)
            for (float &v : row)
                v = -1.0f;
        Picture pic = testsupport::makeNoisePicture(5, 3, 2);
        ASSERT_EQ(runKernel(op.m_pName, pic, makeRecord(op)), 0);
        EXPECT_EQ(localexp[500][500], 1.0f);
        if (op.m_bGaussWeights) {
            EXPECT_NEAR(localexp[500][500 + r], std::exp(-0.5f), 1.0e-4f);
            EXPECT_NEAR(localexp[500 - r][500 - r], std::exp(-1.0f), 1.0e-4f);
            continue;
        }
        float lowest = 1.0f;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                lowest = std::min(lowest, localexp[500 + dy][500 + dx]);
        EXPECT_GE(lowest, 0.999f);
        EXPECT_LT(localexp[500 + r][500 + r], 1.0f);
    }
}

// ---------------------------------------------------------------------------
// Single-threaded local tone mappers (no kernel name)
// ---------------------------------------------------------------------------

namespace {

// The tone-mapping rows with the engine fields the execution manager would
// complete: calculation quality 0.5, loop-step divisor 14 and the footprint
// of the uncut kernel size.
MP_Params serialRecord(float radius)
{
    MP_Params p = makeRecord(kOperators[0], radius);
    p.unit_kernel_multiplier = 0.5f;
    p.cpu_loopstep_mulitplier = 14.0f;
    OpenCLManager::getInstance()->setKernelSuperquadricTable((int)(500.0f * radius * 0.5f), &p);
    return p;
}

using SerialMapper = int32_t (*)(int32_t, int32_t, uint16_t *, uint16_t *, int32_t, int32_t, MP_Params *);

} // namespace

TEST_F(ToneMapping, SerialMappersHaveNoKernelName)
{
    for (const char *name : {"MP_calcPixelTMchiu", "MP_calcPixelTMgradpowlum"}) {
        EXPECT_EQ(MP_findKernelInfo(name), nullptr) << name;
        Picture pic = testsupport::makeNoisePicture(7, 5, 3);
        const Picture before = pic;
        EXPECT_EQ(runKernel(name, pic, serialRecord(0.5f)), 0);
        EXPECT_EQ(testsupport::comparePictures(pic, before), "");
    }
}

TEST_F(ToneMapping, GradPowLumIgnoresWeightTableLeftovers)
{
    // Radius 0.5 at full size: r = 117, footprint half width 125.
    const Picture source = testsupport::makeNoisePicture(260, 5, 17);
    std::memset(localexp, 0, sizeof localexp);
    Picture cleared = source;
    MP_Params p = serialRecord(0.5f);
    ASSERT_EQ(MP_calcPixelTMgradpowlum(260, 5, cleared.data(), cleared.data(), 6, 6, &p), 0);
    EXPECT_NE(testsupport::comparePictures(cleared, source), "");
    for (auto &row : localexp)
        for (float &v : row)
            v = 1.0e30f;
    Picture poisoned = source;
    p = serialRecord(0.5f);
    ASSERT_EQ(MP_calcPixelTMgradpowlum(260, 5, poisoned.data(), poisoned.data(), 6, 6, &p), 0);
    EXPECT_EQ(testsupport::comparePictures(poisoned, cleared), "");
}

TEST_F(ToneMapping, ChiuWithoutAMeanLuminanceKeepsTheCompressedColour)
{
    // Zero luminance weights: every mean is 0, so the mapped colour is the
    // light-compressed one, which is the source itself at luminance 0.
    const Picture source = testsupport::makeNoisePicture(13, 9, 5);
    Picture pic = source;
    MP_Params p = serialRecord(0.1f);
    p.lumr = p.lumg = p.lumb = 0.0f;
    ASSERT_EQ(MP_calcPixelTMchiu(13, 9, pic.data(), pic.data(), 6, 6, &p), 0);
    Picture expected = source;
    for (uint16_t &v : expected.pixels)
        v = (uint16_t)(int)(65535.0f * ((float)v * MP_INV65535));
    EXPECT_EQ(testsupport::comparePictures(pic, expected, 1), "");
}

TEST_F(ToneMapping, SerialMappersOnTinyAndVeryTallPictures)
{
    // Radius 0 runs with radius 1; 100000 rows and more report every row.
    const SerialMapper mappers[] = {MP_calcPixelTMchiu, MP_calcPixelTMgradpowlum};
    const int sizes[][2] = {{1, 1}, {2, 3}, {1, 100001}};
    const int32_t oldCategory = _category;
    _category = 5;
    for (SerialMapper mapper : mappers) {
        for (const auto &size : sizes) {
            Picture pic = testsupport::makeNoisePicture(size[0], size[1], 9);
            MP_Params p = serialRecord(0.0f);
            EXPECT_EQ(mapper(size[0], size[1], pic.data(), pic.data(), 6, 6, &p), 0);
        }
        Picture pic = testsupport::makeNoisePicture(3, 3, 9);
        MP_Params p = serialRecord(0.3f);
        EXPECT_EQ(mapper(3, 3, nullptr, pic.data(), 6, 6, &p), -2);
        MP_SetScratchBufferUnavailable(true);
        const Picture before = pic;
        EXPECT_EQ(mapper(3, 3, pic.data(), pic.data(), 6, 6, &p), -1);
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(testsupport::comparePictures(pic, before), "");
    }
    _category = oldCategory;
}

TEST_F(ToneMapping, SerialMappersKeepTheRadiusWithinTheWeightTable)
{
    // A stored radius of 3.0 at calculation quality 1: the radius stays at
    // most 500 (the sanitizer build sees any reach beyond localexp or lx).
    const SerialMapper mappers[] = {MP_calcPixelTMchiu, MP_calcPixelTMgradpowlum};
    for (SerialMapper mapper : mappers) {
        Picture pic = testsupport::makeNoisePicture(40, 9, 4);
        MP_Params p = serialRecord(0.5f);
        p.p[0][0] = 3.0f;
        p.unit_kernel_multiplier = 1.0f;
        EXPECT_EQ(mapper(40, 9, pic.data(), pic.data(), 6, 6, &p), 0);
    }
}

} // namespace test_tonemapping

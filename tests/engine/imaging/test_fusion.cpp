// HDR fusion, float fusion, heat map, depth map and sigmoid coefficients.

#include "engine/MP_calc.h"
#include "engine/imaging/fusion.h"
#include "engine/kernelthreads.h"

#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <FreeImage.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace test_fusion {

using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

namespace {

using enginetest::Bitmap;

// One exposure with its two weight maps.
struct Member
{
    Picture picture;
    std::vector<uint16_t> weights;
    std::vector<int16_t> manual;

    MP_FusionMember view() const { return {picture.data(), weights.data(), manual.data()}; }
};

Member makeMember(const Picture &picture, uint16_t automatic, int16_t manual)
{
    // Both maps hold one value per pixel, width times height, and every pixel gets the same
    // automatic and manual weight.
    const size_t n = static_cast<size_t>(picture.width) * picture.height;
    return {picture, std::vector<uint16_t>(n, automatic), std::vector<int16_t>(n, manual)};
}

// Random weights over the whole range, many of them below the floor.
Member makeRandomMember(int w, int h, uint32_t seed)
{
    Member m = makeMember(makeNoisePicture(w, h, seed), 1, 0);
    const Picture noise = makeNoisePicture(w, h, seed * 7 + 3);
    for (size_t i = 0; i < m.weights.size(); ++i) {
        // OR-ing in 1 makes every automatic weight odd and at least 1, so the floor case below 32
        // is hit often.
        m.weights[i] = static_cast<uint16_t>(noise.pixels[i * 3] | 1);
        // Shifting a 0..65535 noise value by -32768 spreads the manual weights over the whole
        // signed range, so the sum with the automatic weight is often far below the floor.
        m.manual[i] = static_cast<int16_t>(static_cast<int>(noise.pixels[i * 3 + 1]) - 32768);
        // Every fifth pixel keeps a zero manual weight, so the automatic weight alone decides
        // there.
        if (i % 5 == 0)
            m.manual[i] = 0;
    }
    return m;
}

// The fusion written out plainly, pixel by pixel, in 64-bit arithmetic.
Picture referenceFusion(const std::vector<Member> &members, int w, int h)
{
    Picture out = makePicture(w, h, 0, 0, 0);
    for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p) {
        std::vector<int64_t> weight;
        int64_t sum = 0;
        for (const Member &m : members) {
            // A member's weight is its automatic weight plus twice its manual weight, raised to 32
            // when it is 31 or less; for example 1 + 2 * -32767 = -65533 becomes 32.
            int64_t wk = int64_t(m.weights[p]) + 2 * int64_t(m.manual[p]);
            if (wk <= 31)
                wk = 32;
            weight.push_back(wk);
            sum += wk;
        }
        // Every weight is at least 32, so the sum is positive whenever there is a member; without
        // members the reciprocal is 0 and the pixel turns black.
        const int64_t reciprocal = sum > 0 ? (int64_t(1) << 30) / sum : 0;
        for (int c = 0; c < 3; ++c) {
            int64_t acc = 0;
            for (size_t k = 0; k < members.size(); ++k) {
                // Both factors are halved before the product and the result is scaled to 8192 for
                // a whole share. With one member of weight 32: 2^30 / 32 = 33554432, halved
                // 16777216, times 16 is 268435456, over 32768 gives 8192. With weight 33 the same
                // steps give 7943.
                const int64_t share = ((reciprocal / 2) * (weight[k] / 2)) / 32768;
                acc += share * members[k].picture.pixels[p * 3 + c];
            }
            // The accumulated share-weighted sum is divided by 8192 and clipped at 65535.
            const int64_t v = acc / 8192;
            out.pixels[p * 3 + c] = static_cast<uint16_t>(v > 65535 ? 65535 : v);
        }
    }
    return out;
}

MP_HDR_DATA makeRecord(const Member *member, int w, int h, uint16_t *output)
{
    MP_HDR_DATA data;
    // Zeroing leaves every other member slot and map pointer null, so only slot 0 takes part.
    std::memset(&data, 0, sizeof(data));
    data.width = w;
    data.height = h;
    if (member) {
        // The record holds non-const pointers, so the test's const data are cast for it.
        data.exposure[0] = const_cast<uint16_t *>(member->picture.data());
        data.weightmap[0] = const_cast<uint16_t *>(member->weights.data());
        data.manualweightmap[0] = const_cast<int16_t *>(member->manual.data());
    }
    data.output = output;
    return data;
}

class FusionTest : public ::testing::Test
{
protected:
    // Sets a known HDR gamma of 2.2 for each test and restores the previous value afterwards, so a
    // test that changes the gamma leaves no trace in the next one.
    void SetUp() override
    {
        m_fGamma = MP_UI_GetHDRGammaValue();
        MP_UI_SetHDRGammaValue(2.2f);
    }
    void TearDown() override { MP_UI_SetHDRGammaValue(m_fGamma); }

private:
    float m_fGamma = 1.0f;
};

// Records what the engine reports while it lives.
class ProgressCapture
{
public:
    // The sink is a lambda without captures, so it reaches this object's list only through the
    // static pointer; only one capture may be alive at a time, and the destructor puts back the
    // previous sink.
    ProgressCapture()
    {
        s_pReports = &m_reports;
        m_previous = C_GetMessageSink();
        C_SetMessageSink([](int category, float progress) {
            s_pReports->emplace_back(category, progress);
        });
    }
    ~ProgressCapture()
    {
        C_SetMessageSink(m_previous);
        s_pReports = nullptr;
    }
    const std::vector<std::pair<int, float>> &reports() const { return m_reports; }

private:
    static inline std::vector<std::pair<int, float>> *s_pReports = nullptr;
    std::vector<std::pair<int, float>> m_reports;
    C_MessageSink m_previous = nullptr;
};

std::vector<float> floatValues(FIBITMAP *bmp)
{
    std::vector<float> values;
    for (unsigned y = 0; y < FreeImage_GetHeight(bmp); ++y) {
        // FreeImage scan lines run bottom-up, so values come in scan-line order starting with the
        // bottom row; each pixel gives three floats.
        const float *line = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp, y));
        values.insert(values.end(), line, line + FreeImage_GetWidth(bmp) * 3);
    }
    return values;
}

} // namespace

TEST_F(FusionTest, WeightFloorAndShares)
{
    struct Case
    {
        uint16_t a;
        int16_t b;
        int32_t weight;
        int32_t share; // of a single member
    };
    const Case cases[] = {
        {1, -32767, 32, 8192}, {31, 0, 32, 8192},     {32, 0, 32, 8192},
        {33, 0, 33, 7943},     {1, 16, 33, 7943},     {100, 0, 100, 8191},
        {32767, 0, 32767, 8191}, {65535, 0, 65535, 8191}, {65535, 32767, 131069, 8191},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        // The weight follows the floor rule: {1, 16} gives 1 + 32 = 33, and {65535, 32767} gives
        // 65535 + 65534 = 131069.
        const int32_t w = MP_fusionWeight(c.a, c.b);
        EXPECT_EQ(w, c.weight);
        // A single member's share of its own reciprocal is 8192 at weight 32, 7943 at 33 and 8191
        // from 100 upwards.
        EXPECT_EQ(MP_fusionShare((1 << 30) / w, w), c.share);
    }
}

TEST_F(FusionTest, OneMemberIsANearCopy)
{
    // Weight 32 copies exactly; 33 darkens to 7943/8192; 100 and more to 8191/8192.
    struct Case
    {
        uint16_t a;
        int16_t b;
        uint16_t in, out;
    };
    const Case cases[] = {
        {32, 0, 65535, 65535}, {32, 0, 1000, 1000},   {33, 0, 1000, 969},
        {33, 0, 65535, 63543}, {100, 0, 65535, 65527}, {32767, 0, 32768, 32764},
        {65535, 0, 1000, 999}, {65535, 32767, 65535, 65527}, {1, -32767, 12345, 12345},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.in);
        // The output is filled with 1 first, so any pixel the fusion does not write stands out.
        const Member m = makeMember(makePicture(3, 2, c.in, c.in, c.in), c.a, c.b);
        Picture out = makePicture(3, 2, 1, 1, 1);
        MP_HDR_DATA data = makeRecord(&m, 3, 2, out.data());
        // Rows 0 up to 2 cover the whole two-row picture. Each channel becomes in * share / 8192;
        // for example 1000 * 7943 / 8192 = 969.6, truncated to 969.
        MP_UI_calcHDRfusion(&data, 0, 2);
        for (uint16_t v : out.pixels)
            EXPECT_EQ(v, c.out);
    }
}

TEST_F(FusionTest, OneAndTwoRandomMembersMatchTheFormula)
{
    const int w = 37, h = 23;
    const std::vector<Member> members = {makeRandomMember(w, h, 3), makeRandomMember(w, h, 4)};
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // The first n members are used, so n = 1 checks a single member and n = 2 checks a real
        // mix.
        const std::vector<Member> used(members.begin(), members.begin() + n);
        std::vector<MP_FusionMember> views;
        for (const Member &m : used)
            views.push_back(m.view());
        Picture out = makePicture(w, h, 1, 1, 1);
        // A return of 0 means the members were fused; a null member array gives -2, as checked
        // further down.
        EXPECT_EQ(MP_fuseMembers(views.data(), n, w, 0, h, out.data()), 0);
        EXPECT_EQ(comparePictures(out, referenceFusion(used, w, h)), "");
    }
}

TEST_F(FusionTest, ConcurrentBandsOfTheMergeRunGiveTheWholePicture)
{
    const int w = 37, h = 23;
    const Member m = makeRandomMember(w, h, 9);
    Picture out = makePicture(w, h, 1, 1, 1);
    MP_HDR_DATA data = makeRecord(&m, w, h, out.data());
    // The merge run's 32 jobs: band k ends at min(h, (int)(k * h / 32)).
    std::vector<std::thread> jobs;
    int first = 0;
    for (int k = 1; k <= 32; ++k) {
        // k * h * 0.03125f is k * h / 32 in float, truncated. With h = 23 several bands are empty
        // (k = 1 gives 0, k = 2 gives 1). The min keeps the last band at h. Each band starts where
        // the previous one ended, so the rows are covered once, with no gaps.
        const int end = std::min(h, static_cast<int>(k * h * 0.03125f));
        // All threads share one record and one output picture and write separate rows; they are
        // joined before the result is read.
        jobs.emplace_back([&data, first, end] { MP_UI_calcHDRfusion(&data, first, end); });
        first = end;
    }
    for (auto &j : jobs)
        j.join();
    EXPECT_EQ(comparePictures(out, referenceFusion({m}, w, h)), "");
}

TEST_F(FusionTest, RecordsWithoutMembersOrOutput)
{
    Member m = makeMember(makePicture(4, 3, 500, 500, 500), 100, 0);
    Picture out = makePicture(4, 3, 9, 9, 9);
    // A missing manual map leaves no member: the lines turn black.
    MP_HDR_DATA data = makeRecord(&m, 4, 3, out.data());
    // Row 1 is the only row fused. Without the manual map it is black, while rows 0 and 2 keep
    // their 9, which shows that the end row is excluded.
    data.manualweightmap[0] = nullptr;
    MP_UI_calcHDRfusion(&data, 1, 2);
    EXPECT_EQ(out.at(0, 0)[0], 9);
    EXPECT_EQ(out.at(3, 1)[2], 0);
    EXPECT_EQ(out.at(0, 2)[0], 9);
    // Lines outside the picture are ignored; no output, no record: nothing.
    data = makeRecord(&m, 4, 3, out.data());
    // A range of -5 to 50 is clipped to the picture. 500 at weight 100 becomes 500 * 8191 / 8192 =
    // 499.9, truncated to 499.
    MP_UI_calcHDRfusion(&data, -5, 50);
    EXPECT_EQ(out.at(0, 0)[0], 499);
    // These calls are only checked to return: one has no output, the other no record.
    data.output = nullptr;
    MP_UI_calcHDRfusion(&data, 0, 3);
    MP_UI_calcHDRfusion(nullptr, 0, 3);
    EXPECT_EQ(MP_fuseMembers(nullptr, 1, 4, 0, 3, out.data()), -2);
}

TEST_F(FusionTest, FloatFusionOfAUniformPictureHasNoNaN)
{
    const Member m = makeMember(makePicture(9, 5, 30000, 30000, 30000), 500, 0);
    Bitmap bmp(FreeImage_AllocateT(FIT_RGBF, 9, 5));
    MP_HDR_DATA data = makeRecord(&m, 9, 5, nullptr);
    data.floatbitmap = bmp.get();
    MP_UI_calcHDRfusionf32toFiBitmap(&data, 0, 5, 4);

    // Saved in a floating-point format and read back.
    QTemporaryDir dir;
    // The picture is saved as PFM and read back, so the test checks the floats after a real file
    // round trip.
    const QByteArray path = (dir.path() + "/uniform.pfm").toLocal8Bit();
    ASSERT_TRUE(FreeImage_Save(FIF_PFM, bmp.get(), path.constData()));
    Bitmap loaded(FreeImage_Load(FIF_PFM, path.constData()));
    ASSERT_TRUE(loaded);
    const std::vector<float> values = floatValues(loaded.get());
    ASSERT_EQ(values.size(), 9u * 5 * 3);
    for (float v : values) {
        ASSERT_TRUE(std::isfinite(v));
        // A uniform input must give one value in every channel of every pixel.
        EXPECT_EQ(v, values.front());
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_GT(values.front(), 0.0f);
}

TEST_F(FusionTest, FloatFusionStretchesTheBandToZeroAndOne)
{
    // Gamma 1.0 is set for this test only; the fixture restores the old value.
    MP_UI_SetHDRGammaValue(1.0f);
    const Member m = makeRandomMember(37, 23, 21);
    Bitmap bmp(FreeImage_AllocateT(FIT_RGBF, 37, 23));
    MP_HDR_DATA data = makeRecord(&m, 37, 23, nullptr);
    data.floatbitmap = bmp.get();
    MP_UI_calcHDRfusionf32toFiBitmap(&data, 0, 23, 4);
    const std::vector<float> values = floatValues(bmp.get());
    // The fused band is stretched so that its smallest value is exactly 0 and its largest lies
    // within 1e-6 of 1.
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    EXPECT_EQ(*lo, 0.0f);
    EXPECT_NEAR(*hi, 1.0f, 1e-6f);

    // Row order: fused row 0 lands on the top scan line, and the values follow
    // the integer fusion's order.
    Picture fused = makePicture(37, 23, 0, 0, 0);
    MP_HDR_DATA fixed = makeRecord(&m, 37, 23, fused.data());
    MP_UI_calcHDRfusion(&fixed, 0, 23);
    const float *top = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp.get(), 22));
    const float *bottom = reinterpret_cast<const float *>(FreeImage_GetScanLine(bmp.get(), 0));
    EXPECT_EQ(top[0] < bottom[0], fused.at(0, 0)[0] < fused.at(0, 22)[0]);

    // The light-map twin equals it for one member.
    Bitmap twin(FreeImage_AllocateT(FIT_RGBF, 37, 23));
    data.floatbitmap = twin.get();
    MP_UI_calcHDRfusionf32toLightmap(&data, 0, 23, 4);
    EXPECT_EQ(floatValues(twin.get()), values);
}

TEST_F(FusionTest, FloatFusionProgressSteps)
{
    const Member m = makeMember(makeNoisePicture(2, 300, 5), 100, 0);
    Bitmap bmp(FreeImage_AllocateT(FIT_RGBF, 2, 300));
    MP_HDR_DATA data = makeRecord(&m, 2, 300, nullptr);
    data.floatbitmap = bmp.get();
    const float h = 300.0f;
    // The exact floats are compared, so each expected value is built with the same float
    // arithmetic. At h = 300 the list reads as reports at rows 0, 128 and 256, scaled into 0..0.4
    // and then shifted by 0.4, with 0.25 and 0.8 also reported.
    const std::vector<std::pair<int, float>> expected = {
        {4, 0.0f},
        {4, 128.0f / h * 0.4f},
        {4, 256.0f / h * 0.4f},
        {4, 0.25f},
        {4, 0.4f},
        {4, 128.0f / h * 0.4f + 0.4f},
        {4, 256.0f / h * 0.4f + 0.4f},
        {4, 0.8f},
    };
    {
        ProgressCapture progress;
        MP_UI_calcHDRfusionf32toFiBitmap(&data, 0, 300, 4);
        EXPECT_EQ(progress.reports(), expected);
    }
    // Without a float bitmap nothing is reported.
    ProgressCapture progress;
    data.floatbitmap = nullptr;
    MP_UI_calcHDRfusionf32toFiBitmap(&data, 0, 300, 4);
    EXPECT_TRUE(progress.reports().empty());
}

TEST_F(FusionTest, HeatmapPaletteAndBrightnessMap)
{
    uint16_t palette[256 * 3];
    MP_buildHeatmapPalette(palette);
    struct Entry
    {
        int index;
        uint16_t r, g, b;
    };
    const Entry entries[] = {{0, 65535, 0, 65535},           {1, 65535 - 5 * 256, 0, 65535},
                             {52, 0, 1023, 65535},           {128, 0, 65535, 32767},
                             {204, 65535 - 4 * 256, 65535, 0}, {255, 65535, 1279, 0}};
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(palette[e.index * 3], e.r);
        EXPECT_EQ(palette[e.index * 3 + 1], e.g);
        EXPECT_EQ(palette[e.index * 3 + 2], e.b);
    }

    // Black, white and a mean of 52 * 256 in the channels.
    Picture picture = makePicture(3, 1, 0, 0, 0);
    picture.at(1, 0)[0] = picture.at(1, 0)[1] = picture.at(1, 0)[2] = 65535;
    // Red 52 * 256 * 3 with green and blue 0 gives a channel mean of 52 * 256. This maps to
    // palette entry 52, so the index is the mean divided by 256; white gives 255 and black 0.
    picture.at(2, 0)[0] = 52 * 256 * 3;
    const Member m = makeMember(picture, 100, 0);
    Picture out = makePicture(3, 1, 1, 1, 1);
    MP_HDR_DATA data = makeRecord(&m, 3, 1, out.data());
    MP_UI_calcHDRLuminanceMap(&data, 0, 1);
    for (int x = 0; x < 3; ++x) {
        const int index = x == 0 ? 0 : (x == 1 ? 255 : 52);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out.at(x, 0)[c], palette[index * 3 + c]) << x;
    }
    // No picture: every pixel takes entry 0.
    data.exposure[0] = nullptr;
    MP_UI_calcHDRLuminanceMap(&data, 0, 1);
    EXPECT_EQ(out.at(1, 0)[0], 65535);
    EXPECT_EQ(out.at(1, 0)[1], 0);
}

TEST_F(FusionTest, DepthMapAndWeightNormalisation)
{
    const Member m = makeMember(makePicture(5, 4, 1, 1, 1), 100, 0);
    Picture out = makePicture(5, 4, 0, 0, 0);
    std::vector<uint16_t> depth(20, 7);
    MP_HDR_DATA data = makeRecord(&m, 5, 4, out.data());
    data.depthmap = depth.data();
    // Rows 1 up to 3 of a 5-wide map are flat indices 5 to 14; only these become 65535.
    MP_UI_calcDepthMapFusion(&data, 1, 3, 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(depth[i], (i >= 5 && i < 15) ? 65535 : 7) << i;
    MP_UI_calcDepthMapFusion(&data, 0, 1, 0);
    EXPECT_EQ(depth[0], 0);
    // A missing input writes nothing.
    data.weightmap[0] = nullptr;
    MP_UI_calcDepthMapFusion(&data, 3, 4, 1);
    EXPECT_EQ(depth[19], 7);
    // With the weight map missing, and with a null record, these calls are only expected to
    // return.
    MP_UI_normalizeWeightmaps(&data, 0, 4, 1);
    MP_UI_normalizeWeightmaps(nullptr, 0, 4, 1);
}

TEST_F(FusionTest, SigmoidCoefficients)
{
    struct Case
    {
        float x, a, b, c, d;
    };
    const Case cases[] = {{0.5f, 0.1f, 0.871f, 0.41050f, 0.65433f},
                          {0.0f, 0.8f, 1.732f, 0.010464f, 0.96925f},
                          {1.0f, 0.8f, 0.01f, 0.64684f, 0.99982f}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.x);
        float a, b, c, d;
        MP_calcHDRSigmoidCoefficients(&a, &b, &c, &d, k.x);
        EXPECT_NEAR(a, k.a, 1e-6f);
        EXPECT_NEAR(b, k.b, 1e-5f);
        EXPECT_NEAR(c, k.c, 1e-5f);
        EXPECT_NEAR(d, k.d, 1e-5f);
        // The curve runs from 0 to 1.
        auto s = [&](float t) { return (1.0f / (b * std::exp(-a * (10 * t - 5)) + 1) - c) / (d - c); };
        EXPECT_NEAR(s(0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(s(1.0f), 1.0f, 1e-5f);
    }
}

} // namespace test_fusion

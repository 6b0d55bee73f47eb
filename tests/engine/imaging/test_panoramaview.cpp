// Panorama view: where the view looks, exact blocks at the seam and the poles,
// rows and columns outside the blocks left alone, hostile sizes, and the same
// bytes for every thread count.

#include "engine/MP_calc.h"
#include "engine/imaging/panoramaview.h"
#include "engine/imaging/samplers.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace test_panoramaview {

namespace {

using testsupport::Picture;

constexpr uint32_t kUntouched = 0x12345678u;
constexpr float kHalfPi = 1.5707963f;

// Every pixel names its own column and row in its red and green high bytes.
Picture coordinatePicture(int w, int h)
{
    Picture p = testsupport::makePicture(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t *px = p.at(x, y);
            px[0] = static_cast<uint16_t>(x << 8);
            px[1] = static_cast<uint16_t>(y << 8);
            px[2] = static_cast<uint16_t>((x ^ y) << 8);
        }
    return p;
}

class PanoramaView : public enginetest::ThreadsRestoredTest
{
protected:
    std::vector<uint32_t> render(int w, int h, int pitch, float yaw, float pitch_, float zoom)
    {
        std::vector<uint32_t> out(static_cast<size_t>(pitch) * h, kUntouched);
        MP_MT_CalcPanoramaView(w, h, pitch, m_Pano.width, m_Pano.height, m_Pano.data(), yaw, pitch_, zoom,
                               out.data());
        return out;
    }
    // The texture position (u, v) the pixel (x, y) of a w x h view looks at,
    // from the documented image plane.
    std::array<float, 2> lookedAt(int w, int h, int x, int y, float yaw, float pitch, float zoom) const
    {
        const float sy = std::sin(yaw), cy = std::cos(yaw), sp = std::sin(pitch), cp = std::cos(pitch);
        auto rot = [&](float px, float py, float pz) {
            return std::array<float, 3>{cy * px + sp * sy * py - cp * sy * pz, -cp * py - sp * pz,
                                        sy * px - sp * cy * py + cp * cy * pz};
        };
        const float hw = 1.0f / zoom, hh = 0.5f / zoom;
        const auto tl = rot(-hw, -hh, 0.7f), tr = rot(hw, -hh, 0.7f), bl = rot(-hw, hh, 0.7f), br = rot(hw, hh, 0.7f);
        const float fy = static_cast<float>(y) / h, fx = static_cast<float>(x) / w;
        float d[3];
        for (int k = 0; k < 3; ++k) {
            const float l = tl[k] + (bl[k] - tl[k]) * fy, r = tr[k] + (br[k] - tr[k]) * fy;
            d[k] = l + (r - l) * fx;
        }
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float u = m_Pano.width * (0.5f - std::atan2(d[2], d[0]) / 6.28318530718f);
        const float v = m_Pano.height * (0.5f - std::asin(std::clamp(d[1] / len, -1.0f, 1.0f)) / 3.14159265359f);
        return {u, v};
    }
    // The pixel (x, y) of a w x h view computed exactly from the documented image plane.
    uint32_t exactPixel(int w, int h, int x, int y, float yaw, float pitch, float zoom) const
    {
        const auto [u, v] = lookedAt(w, h, x, y, yaw, pitch, zoom);
        const MP_float3 c = MP_tex2D16intSeemless(m_Pano.width, m_Pano.height, m_Pano.data(), u, v);
        const auto hi = [](float ch) { return static_cast<uint32_t>(static_cast<int>(ch * 65535.0f) >> 8); };
        return 0xFF000000u | hi(c.x) << 16 | hi(c.y) << 8 | hi(c.z);
    }

    Picture m_Pano = coordinatePicture(256, 128);
};

} // namespace

TEST_F(PanoramaView, StraightAheadLooksAtAQuarterOfTheWidthAndHalfTheHeight)
{
    const std::vector<uint32_t> out = render(64, 32, 64, 0.0f, 0.0f, 1.0f);
    const uint32_t centre = out[16 * 64 + 32];
    EXPECT_EQ((centre >> 16) & 0xFF, 64u); // u = W / 4
    EXPECT_EQ((centre >> 8) & 0xFF, 64u);  // v = H / 2
    EXPECT_EQ(centre >> 24, 0xFFu);
}

TEST_F(PanoramaView, SeamAndPolarBlocksAreExact)
{
    // Looking straight up or down, zoomed so that the view stays within 9
    // degrees of the pole: every block lies in a polar zone.
    for (float pitch : {kHalfPi, -kHalfPi}) {
        const std::vector<uint32_t> out = render(48, 32, 48, 0.4f, pitch, 12.0f);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(out[y * 48 + x], exactPixel(48, 32, x, y, 0.4f, pitch, 12.0f)) << pitch << ": " << x << ", " << y;
    }
    // Yaw pi / 2 puts the seam down the centre column 28 of a 56-pixel view: block 16..31 straddles it.
    const std::vector<uint32_t> out = render(56, 32, 56, kHalfPi, 0.0f, 1.0f);
    bool bothSides = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x) {
            ASSERT_EQ(out[y * 56 + x], exactPixel(56, 32, x, y, kHalfPi, 0.0f, 1.0f)) << x << ", " << y;
            bothSides |= ((out[y * 56 + x] >> 16) & 0xFF) < 10 && ((out[y * 56 + x - 1] >> 16) & 0xFF) > 240;
        }
    EXPECT_TRUE(bothSides); // the block really shows both ends of the panorama
}

// Yaw near pi / 2 puts the seam down the middle of the view. A pixel whose
// position lies at or past the right edge shows the left edge's column
// (wrapped, not held at the last column); every other pixel shows its own
// column, up to one column of block interpolation. Checked by hand, not
// through the engine's sampler.
TEST_F(PanoramaView, AViewAcrossTheSeamShowsTheOtherEdgesColumns)
{
    constexpr int kW = 512, kH = 32;
    // At this yaw one column of the view looks exactly at the right edge.
    constexpr float kYawAtTheEdge = 1.55963624f;
    int pastTheSeam = 0;
    for (float yaw : {kHalfPi, kYawAtTheEdge})
        for (float zoom : {1.0f, 8.0f})
            for (float pitch : {0.0f, 0.4f}) {
                const std::vector<uint32_t> out = render(kW, kH, kW, yaw, pitch, zoom);
                bool nearEnd = false, nearStart = false;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const int looked = static_cast<int>(lookedAt(kW, kH, x, y, yaw, pitch, zoom)[0]);
                        pastTheSeam += looked >= m_Pano.width ? 1 : 0;
                        const int column = looked >= m_Pano.width ? looked - m_Pano.width : looked;
                        const int shown = static_cast<int>((out[y * kW + x] >> 16) & 0xFF);
                        ASSERT_LE(std::abs(shown - column), 1)
                            << yaw << ", " << zoom << ", " << pitch << ": " << x << ", " << y;
                        nearEnd |= shown == m_Pano.width - 1;
                        nearStart |= shown == 0;
                    }
                EXPECT_TRUE(nearEnd && nearStart) << yaw << ", " << zoom << ", " << pitch;
            }
    // The views really hold positions just past the seam.
    EXPECT_GT(pastTheSeam, 0);
}

TEST_F(PanoramaView, OnlyWholeBlocksWithinTheOutputAreDrawn)
{
    // 40 x 40 in rows 48 words apart: rows 32..39 below the last multiple of
    // 16 and columns 40..47 beyond the width keep their content.
    for (int threads : {1, 3}) {
        MP_UI_SetIdealThreadCount(threads);
        const std::vector<uint32_t> out = render(40, 40, 48, 0.2f, 0.1f, 1.5f);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool drawn = y < 32 && x < 40;
                ASSERT_EQ(out[y * 48 + x] == kUntouched, !drawn) << threads << ": " << x << ", " << y;
            }
    }
}

TEST_F(PanoramaView, HostileInputDrawsNothing)
{
    std::vector<uint32_t> out(64 * 64, kUntouched);
    const std::vector<uint32_t> untouched = out;
    MP_MT_CalcPanoramaView(6, 6, 6, 256, 128, m_Pano.data(), 0.0f, 0.0f, 1.0f, out.data());
    MP_MT_CalcPanoramaView(64, 64, 64, 256, 128, nullptr, 0.0f, 0.0f, 1.0f, out.data());
    MP_MT_CalcPanoramaView(64, 64, 64, 0, 128, m_Pano.data(), 0.0f, 0.0f, 1.0f, out.data());
    MP_MT_CalcPanoramaView(64, 64, 64, 256, 128, m_Pano.data(), 0.0f, 0.0f, 0.0f, out.data());
    MP_MT_CalcPanoramaView(64, 64, 64, 256, 128, m_Pano.data(), NAN, 0.0f, 1.0f, out.data());
    MP_MT_CalcPanoramaView(-16, 64, 64, 256, 128, m_Pano.data(), 0.0f, 0.0f, 1.0f, out.data());
    EXPECT_EQ(out, untouched);
    // A tiny panorama seen from every side reads only its own pixels.
    m_Pano = coordinatePicture(3, 2);
    for (float yaw : {-7.0f, 0.0f, 2.5f})
        render(64, 32, 64, yaw, 1.2f, 0.05f);
}

TEST_F(PanoramaView, SameBytesForEveryThreadCount)
{
    m_Pano = testsupport::makeNoisePicture(97, 53, 11);
    MP_UI_SetIdealThreadCount(1);
    const std::vector<uint32_t> single = render(64, 80, 64, 2.9f, 0.7f, 1.3f);
    for (int threads : {2, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        EXPECT_EQ(render(64, 80, 64, 2.9f, 0.7f, 1.3f), single) << threads;
    }
}

} // namespace test_panoramaview

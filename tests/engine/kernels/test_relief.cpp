// The relief operators: every pixel against the relief written out (plane,
// kernel, footprint, gradient, light, curve, each operator's effect), the
// worked values on flat pictures, the smoothing of "Weiches Relief" and its
// wrap, the radius limit, progress, and what every operator gets: identical
// bytes for every thread count, the two workers agreeing, masks, the missing
// scratch buffer and hostile rows on tiny pictures.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace test_relief {

namespace {

using namespace colourtest;
using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

constexpr float k = MP_INV65535;

enum class Relief
{
    Wax,
    Plastics,
    Soft,
    Reflector,
};

const char *kernelOf(Relief kind)
{
    switch (kind) {
    case Relief::Wax:
        return "MP_calcPixelWaxPaint";
    case Relief::Plastics:
        return "MP_calcPixelPlastics";
    case Relief::Soft:
        return "MP_calcPixelSoftRelief";
    default:
        return "MP_calcPixelAddReflector";
    }
}

// The rows of each operator; the position row and the layer row.
const KernelRows kWax{"MP_calcPixelWaxPaint", {0, 1}, {}, {}, {2}, 3};
const KernelRows kPlastics{"MP_calcPixelPlastics", {0, 1}, {}, {}, {2}, 3};
const KernelRows kSoft{"MP_calcPixelSoftRelief", {0, 1, 2, 3}, {}, {5}, {4}, 6};
const KernelRows kReflector{"MP_calcPixelAddReflector", {}, {}, {1}, {0}, 2};
const KernelRows *const kAll[] = {&kWax, &kPlastics, &kSoft, &kReflector};

std::unique_ptr<MP_Params> defaultRecord(const char *name)
{
    auto p = enginetest::runRecord(0.299f, 0.587f, 0.114f, 4.0f);
    EXPECT_TRUE(enginetest::fillCatalogueDefaults(name, p.get())) << name;
    return p;
}

// Defaults with a small radius that still reaches over several rows, and the
// light off the centre.
std::unique_ptr<MP_Params> changingRecord(const KernelRows &rows, bool full)
{
    auto p = defaultRecord(rows.m_pName);
    if (!rows.m_Sliders.empty())
        p->p[0][0] = 0.2f; // K = 5 at quality 0.5
    if (&rows == &kSoft)
        p->p[3][0] = 0.6f;
    if (full) {
        setLayer(*p, rows.m_iLayerRow, 3.0f, 70.0f);
        addMask(*p, rows.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    return p;
}

class ReliefTest : public PanoramaKernelTest
{
};

// ---------------------------------------------------------------------------
// The relief written out
// ---------------------------------------------------------------------------

struct ReliefCase
{
    Relief m_Kind;
    float m_fSize;   // "Radius"/"Details", or the preview scale of the reflector
    int m_iK;        // the half width that gives
    float m_fSecond; // "Schärfe"/"Transparenz"
    float m_fX, m_fY;
    float m_fToning;
    float m_Colour[3]; // tint or reflector colour
    int m_iWidth, m_iHeight;
    bool m_bPanorama;
    int m_iWideRows; // 0: half widths K + 1 - |m|/2; else this for every row
};

// One pixel as the operators compute it, from the picture and the record.
struct ReliefModel
{
    const Picture &m_Source;
    const MP_Params &m_Params;
    const ReliefCase &m_Case;

    float plane(int x, int y) const
    {
        const uint16_t *s = m_Source.at(x, y);
        const int wr = (int)(16384.0f * m_Params.lumr), wg = (int)(16384.0f * m_Params.lumg),
                  wb = (int)(16384.0f * m_Params.lumb);
        const int sum = s[0] * wr + s[1] * wg + s[2] * wb;
        // The soft relief's 15-bit plane, left unsmoothed on small pictures.
        return m_Case.m_Kind == Relief::Soft ? (float)(sum >> 15) * 0.000030517578f : (float)(sum >> 14) * k;
    }

    float weight(int j) const
    {
        const float sign = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
        const int kk = m_Case.m_iK;
        if (m_Case.m_Kind == Relief::Reflector) {
            const float t = (float)(kk * kk);
            return sign / (3.14159274f * t) * std::exp(-(float)(j * j) / t);
        }
        return sign * (float)kk / (float)(std::abs(j) + 1);
    }

    float lum(const float *c) const
    {
        return m_Params.lumr * c[0] + m_Params.lumg * c[1] + m_Params.lumb * c[2];
    }

    // dir(C + v) scaled to the luminance of v, plus M (1 - t).
    void tone(const float *v, const float *m, float *out) const
    {
        float u[3], len2 = 0.0f;
        for (int i = 0; i < 3; ++i) {
            u[i] = m_Case.m_Colour[i] + v[i];
            len2 += u[i] * u[i];
        }
        for (int i = 0; i < 3; ++i)
            u[i] = len2 > 0.0f ? u[i] / std::sqrt(len2) : 0.57734996f;
        const float a = lum(v) / (lum(u) + 0.001f) * m_Case.m_fToning;
        for (int i = 0; i < 3; ++i)
            out[i] = u[i] * a + m[i] * (1.0f - m_Case.m_fToning);
    }

    void effect(int x, int y, float *e) const
    {
        const int w = m_Source.width, h = m_Source.height, kk = m_Case.m_iK;
        const uint16_t *s = m_Source.at(x, y);
        const float c[3] = {s[0] * k, s[1] * k, s[2] * k};
        const float centre = lum(c);
        float dx = 0.0f, dy = 0.0f, s2 = 0.0f, s3 = 0.0f;
        for (int m = std::max(-kk, -y); m <= std::min(kk, h - 1 - y); ++m) {
            const int a = std::min<int>(m_Params.lx[500 + m], kk + 1);
            const int first = m_Case.m_bPanorama ? -a : std::max(-a, -x);
            const int last = m_Case.m_bPanorama ? a : std::min(a, w - 1 - x);
            int taps = 0;
            for (int q = first; q <= last; ++q, ++taps) {
                const float d = centre - plane(((x + q) % w + w) % w, y + m);
                dx += d * weight(q);
                dy += d * weight(m);
                s2 += std::fabs(weight(q));
            }
            s3 += (float)taps * std::fabs(weight(m));
        }
        const Relief kind = m_Case.m_Kind;
        const float gain = kind == Relief::Soft ? 40.0f : (kind == Relief::Reflector ? 1.0f : 10.0f);
        if (s2 > 0.0f)
            dx = gain * dx / s2;
        if (s3 > 0.0f)
            dy = gain * dy / s3;
        const float scale = kind == Relief::Soft ? 0.95f : (kind == Relief::Reflector ? 0.5f : 1.0f);
        const float lx = (m_Case.m_fX - 0.5f) * scale, ly = (m_Case.m_fY - 0.5f) * scale;
        const float lz = kind == Relief::Reflector ? 0.15f : 0.1f;
        const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
        const float nz = kind == Relief::Reflector ? 0.125f : 1.0f;
        const float cosine = (dx * lx + dy * ly + nz * lz) / (std::sqrt(dx * dx + dy * dy + nz * nz) * length);
        if (kind == Relief::Reflector) {
            const float ex = 8.001f;
            const float a = 0.95f * centre * (std::pow(std::fabs(cosine), ex) * (1.0f + ex / 2.0f)) * length;
            const float mx = std::max({m_Case.m_Colour[0], m_Case.m_Colour[1], m_Case.m_Colour[2]}) + 0.001f;
            for (int i = 0; i < 3; ++i)
                e[i] = c[i] + m_Case.m_Colour[i] / mx * a;
            return;
        }
        const float ex = kind == Relief::Soft ? 0.001f + 1.5f * m_Case.m_fSecond : 2.0f * m_Case.m_fSecond + 0.001f;
        const int index = std::min(65535, (int)(std::fabs(cosine) * 65535.0f));
        const float shade = std::pow((float)index * k, ex) * (1.0f + ex / 2.0f);
        for (int i = 0; i < 3; ++i)
            e[i] = kind == Relief::Plastics ? std::max(c[i], shade) : c[i] * shade;
        if (kind == Relief::Soft) {
            const float m[3] = {e[0], e[1], e[2]};
            float v[3];
            tone(m, m, v);
            tone(v, m, e);
        }
    }
};

std::unique_ptr<MP_Params> caseRecord(const ReliefCase &c)
{
    auto p = defaultRecord(kernelOf(c.m_Kind));
    p->unit_kernel_multiplier = 1.0f;
    switch (c.m_Kind) {
    case Relief::Reflector:
        p->previewscalingfactor = c.m_fSize;
        p->p[0][0] = c.m_fX;
        p->p[0][1] = c.m_fY;
        setColour(*p, 1, c.m_Colour[0], c.m_Colour[1], c.m_Colour[2]);
        break;
    case Relief::Soft:
        p->p[0][0] = c.m_fSize;
        p->p[1][0] = c.m_fSecond;
        p->p[3][0] = c.m_fToning;
        p->p[4][0] = c.m_fX;
        p->p[4][1] = c.m_fY;
        setColour(*p, 5, c.m_Colour[0], c.m_Colour[1], c.m_Colour[2]);
        break;
    default:
        p->p[0][0] = c.m_fSize;
        p->p[1][0] = c.m_fSecond;
        p->p[2][0] = c.m_fX;
        p->p[2][1] = c.m_fY;
    }
    for (int m = -c.m_iK; m <= c.m_iK; ++m)
        p->lx[500 + m] = (int16_t)(c.m_iWideRows > 0 ? c.m_iWideRows : c.m_iK + 1 - std::abs(m) / 2);
    return p;
}

// Footprints wider than K + 1 count as K + 1; in panorama mode the columns
// wrap as often as the footprint asks, even around a picture narrower than
// it; a one-row picture has no vertical gradient. Wider pictures take the
// eight-pixel path away from their edges.
TEST_F(ReliefTest, EveryPixelFollowsTheReliefWrittenOut)
{
    const ReliefCase cases[] = {
        {Relief::Wax, 0.061f, 3, 0.5f, 0.2f, 0.7f, 0, {}, 13, 11, false, 0},
        {Relief::Wax, 0.0f, 1, 0.9f, 0.9f, 0.1f, 0, {}, 13, 11, true, 0},
        {Relief::Wax, 0.081f, 4, 0.4f, 0.3f, 0.5f, 0, {}, 11, 1, false, 0},
        {Relief::Plastics, 0.081f, 4, 0.3f, 0.75f, 0.25f, 0, {}, 13, 11, false, 40},
        {Relief::Plastics, 0.081f, 4, 0.6f, 0.1f, 0.8f, 0, {}, 3, 9, true, 0},
        {Relief::Soft, 0.061f, 3, 0.75f, 0.4f, 0.4f, 0.5f, {0.47f, 0.33f, 0.16f}, 13, 11, false, 0},
        {Relief::Soft, 0.041f, 2, 0.5f, 0.6f, 0.2f, 0.0f, {0.47f, 0.33f, 0.16f}, 12, 10, true, 0},
        {Relief::Soft, 0.061f, 3, 1.0f, 0.3f, 0.6f, 1.0f, {0.1f, 0.5f, 0.9f}, 9, 13, false, 0},
        {Relief::Reflector, 0.101f, 5, 0, 0.25f, 0.25f, 0, {0.9f, 0.9f, 0.6f}, 13, 11, false, 0},
        {Relief::Reflector, 0.101f, 5, 0, 0.7f, 0.4f, 0, {0.2f, 0.8f, 0.5f}, 4, 7, true, 0},
        // wide enough for eight pixels at a time between the edges
        {Relief::Wax, 0.061f, 3, 0.7f, 0.35f, 0.6f, 0, {}, 43, 9, false, 0},
        {Relief::Soft, 0.041f, 2, 0.6f, 0.55f, 0.3f, 0.4f, {0.3f, 0.6f, 0.2f}, 37, 6, true, 0},
        {Relief::Reflector, 0.101f, 5, 0, 0.2f, 0.9f, 0, {0.9f, 0.5f, 0.1f}, 41, 7, true, 0},
    };
    for (const ReliefCase &c : cases) {
        const char *name = kernelOf(c.m_Kind);
        SCOPED_TRACE(std::string(name) + " K " + std::to_string(c.m_iK) + (c.m_bPanorama ? " panorama" : ""));
        MP_UI_SetPanoramaMode(c.m_bPanorama ? 1 : 0);
        const Picture source = makeNoisePicture(c.m_iWidth, c.m_iHeight, 17);
        auto p = caseRecord(c);
        const Picture out = runDirect(name, source, *p, 3);
        const ReliefModel model{source, *p, c};
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                float e[3];
                model.effect(x, y, e);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(out.at(x, y)[i], (int)(65535.0f * std::clamp(e[i], 0.0f, 1.0f)), 2)
                        << x << "," << y << " channel " << i;
            }
    }
}

// ---------------------------------------------------------------------------
// Worked values
// ---------------------------------------------------------------------------

// A flat picture has no gradient, so lit from the centre the cosine is 1:
// "Wachsbild" scales every channel by 1 + e/2 (clipped), "Folie" turns every
// pixel white and the reflector adds 0.95 (1 + e/2) |L| J of its colour.
TEST_F(ReliefTest, FlatPicturesLitFromTheCentre)
{
    const Picture flat = makePicture(23, 17, 20000, 30000, 50000);
    const float c[3] = {20000 * k, 30000 * k, 50000 * k};
    const float lum = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
    const float reflector = 0.95f * lum * (1.0f + 8.001f / 2.0f) * 0.15f;
    const float q = 1.0f / (0.9f + 0.001f);
    const struct
    {
        const KernelRows &m_Rows;
        int m_iPositionRow;
        float m_Expected[3];
    } cases[] = {
        {kWax, 2, {c[0] * 1.5005f, c[1] * 1.5005f, c[2] * 1.5005f}},
        {kPlastics, 2, {1.0f, 1.0f, 1.0f}},
        {kReflector, 0, {c[0] + 0.9f * q * reflector, c[1] + 0.9f * q * reflector, c[2] + 0.6f * q * reflector}},
    };
    for (const auto &cs : cases) {
        for (bool full : {false, true}) {
            auto p = defaultRecord(cs.m_Rows.m_pName);
            p->p[cs.m_iPositionRow][0] = 0.5f;
            p->p[cs.m_iPositionRow][1] = 0.5f;
            if (full)
                forceFullWorker(*p, cs.m_Rows.geometryRow());
            const Picture out = runPicture(cs.m_Rows.m_pName, flat, *p, 3);
            for (int i = 0; i < 3; ++i) {
                const int expected = (int)(65535.0f * std::min(1.0f, cs.m_Expected[i]));
                for (int y = 0; y < flat.height; ++y)
                    for (int x = 0; x < flat.width; ++x)
                        ASSERT_NEAR(out.at(x, y)[i], expected, 2)
                            << cs.m_Rows.m_pName << (full ? " full" : "") << " at " << x << "," << y;
            }
        }
    }
}

// Black stays black: the reflector adds light by the luminance, the soft
// relief's toning of a black pixel under a black tint takes the grey
// direction at luminance 0. A black "Farbe" leaves every picture as it was.
TEST_F(ReliefTest, BlackPixelsAndABlackReflectorChangeNothing)
{
    const Picture black = makePicture(9, 7, 0, 0, 0);
    auto soft = defaultRecord(kSoft.m_pName);
    setColour(*soft, 5, 0.0f, 0.0f, 0.0f);
    soft->p[3][0] = 1.0f;
    EXPECT_EQ(comparePictures(runPicture(kSoft.m_pName, black, *soft), black), "");
    EXPECT_EQ(comparePictures(runPicture(kReflector.m_pName, black, *defaultRecord(kReflector.m_pName)), black), "");

    const Picture source = makeNoisePicture(19, 13, 23);
    for (bool full : {false, true}) {
        auto p = defaultRecord(kReflector.m_pName);
        setColour(*p, 1, 0.0f, 0.0f, 0.0f);
        if (full)
            forceFullWorker(*p, kReflector.geometryRow());
        EXPECT_EQ(comparePictures(runPicture(kReflector.m_pName, source, *p, 2), roundTripPicture(source)), "")
            << (full ? "full" : "reduced");
    }
}

// "Glättung" smooths the luminance over r = 2 int(max(w, h) (0.001 + 0.05 g)
// / 2): nothing below 2000 pixels at 0. The smoothing wraps at every border,
// panorama or not, so a change at the first column (row) reaches the relief
// of the last, far beyond K.
TEST_F(ReliefTest, SoftReliefSmoothsWithWrapAroundTheBorders)
{
    const struct
    {
        int m_iWidth, m_iHeight;
        float m_fSmoothing;
        bool m_bSmoothed;
    } cases[] = {
        {1999, 1, 0.0f, false}, {2000, 1, 0.0f, true}, {41, 9, 0.0f, false},
        {41, 9, 1.0f, true},    {9, 41, 1.0f, true},   {9, 39, 1.0f, false},
    };
    for (const auto &c : cases) {
        auto p = defaultRecord(kSoft.m_pName);
        p->p[0][0] = 0.04f; // K = 1
        p->p[2][0] = c.m_fSmoothing;
        const Picture plain = makePicture(c.m_iWidth, c.m_iHeight, 20000, 20000, 20000);
        // The first column of a wide picture, the first row of a tall one.
        Picture changed = plain;
        const bool wide = c.m_iWidth > c.m_iHeight;
        for (int i = 0; i < (wide ? c.m_iHeight : c.m_iWidth); ++i) {
            uint16_t *px = wide ? changed.at(0, i) : changed.at(i, 0);
            px[0] = px[1] = px[2] = 60000;
        }
        const Picture a = runPicture(kSoft.m_pName, plain, *p);
        const Picture b = runPicture(kSoft.m_pName, changed, *p);
        bool lastDiffers = false;
        for (int i = 0; i < (wide ? c.m_iHeight : c.m_iWidth); ++i) {
            const uint16_t *pa = wide ? a.at(c.m_iWidth - 1, i) : a.at(i, c.m_iHeight - 1);
            const uint16_t *pb = wide ? b.at(c.m_iWidth - 1, i) : b.at(i, c.m_iHeight - 1);
            lastDiffers = lastDiffers || pa[0] != pb[0];
        }
        EXPECT_EQ(lastDiffers, c.m_bSmoothed) << c.m_iWidth << " x " << c.m_iHeight << ", Glättung "
                                              << c.m_fSmoothing;
    }
    // One pixel wide, the smoothing has no room across: it leaves the plane.
    auto p = defaultRecord(kSoft.m_pName);
    p->p[2][0] = 1.0f;
    EXPECT_EQ(run(kSoft.m_pName, makeNoisePicture(1, 41, 5), *p, 2).m_iResult, 0);
}

// A preset "Radius" far above 1 would write the kernel before localexp; it
// acts as 1, in the kernel and in the size the execution manager fills the
// half widths for.
TEST_F(ReliefTest, RadiusAboveTheEndActsAsTheEnd)
{
    const Picture source = makeNoisePicture(37, 23, 29);
    for (const KernelRows *rows : {&kWax, &kPlastics, &kSoft}) {
        auto one = changingRecord(*rows, false);
        one->p[0][0] = 1.0f;
        const Picture atOne = runPicture(rows->m_pName, source, *one, 2);
        for (float beyond : {2.5f, 4294967.0f}) {
            auto far = copyRecord(*one);
            far->p[0][0] = beyond;
            EXPECT_EQ(comparePictures(runPicture(rows->m_pName, source, *far, 2), atOne), "")
                << rows->m_pName << " " << beyond;
            EXPECT_EQ(MP_UI_getKernelSize(rows->m_pName, far.get()), 50) << rows->m_pName;
        }
    }
}

// ---------------------------------------------------------------------------
// What every relief operator gets
// ---------------------------------------------------------------------------

TEST_F(ReliefTest, ThreadCountsGiveIdenticalBytes)
{
    const Picture pictures[] = {makeNoisePicture(37, 23, 7), makeGradientPicture(5, 300)};
    for (const KernelRows *rows : kAll)
        for (bool full : {false, true})
            for (int panorama : {0, 1}) {
                MP_UI_SetPanoramaMode(panorama);
                auto record = changingRecord(*rows, full);
                for (const Picture &picture : pictures)
                    expectSameBytesForEveryThreadCount(rows->m_pName, picture, *record,
                                                       std::string(full ? "full" : "reduced") + ", panorama "
                                                           + std::to_string(panorama));
            }
}

// At the normal layer, full opacity and no mask the Reduced worker gives the
// full worker's picture; a pixel no mask reaches keeps its colour; without
// the scratch buffer nothing is written.
TEST_F(ReliefTest, WorkersMasksAndTheMissingScratchBuffer)
{
    const Picture source = makeNoisePicture(37, 23, 11);
    for (const KernelRows *rows : kAll) {
        SCOPED_TRACE(rows->m_pName);
        auto reduced = changingRecord(*rows, false);
        auto full = copyRecord(*reduced);
        forceFullWorker(*full, rows->geometryRow());
        EXPECT_EQ(comparePictures(runPicture(rows->m_pName, source, *full, 3),
                                  runPicture(rows->m_pName, source, *reduced, 3)),
                  "");

        auto masked = copyRecord(*reduced);
        maskEverythingOut(*masked, rows->geometryRow());
        EXPECT_EQ(comparePictures(runPicture(rows->m_pName, source, *masked, 2), roundTripPicture(source)), "");

        MP_SetScratchBufferUnavailable(true);
        const RunResult failed = run(rows->m_pName, source, *reduced, 2);
        MP_SetScratchBufferUnavailable(false);
        EXPECT_EQ(failed.m_iResult, -1);
        EXPECT_EQ(comparePictures(failed.m_Picture, source), "");
    }
}

// Every row, the luminance weights and the preview scale at one hostile
// value, on tiny and one-row pictures, panorama off and on: the runs end with
// 0 (the sanitizers watch every table index).
TEST_F(ReliefTest, HostileRowsAndTinyPicturesRun)
{
    const float values[] = {0.0f, -1.0f, 3.0f, 4294967.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    const Picture pictures[] = {makeNoisePicture(1, 1, 1), makeNoisePicture(9, 1, 2), makeNoisePicture(1, 9, 3),
                                makeNoisePicture(2, 3, 4)};
    for (const KernelRows *rows : kAll)
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            for (const Picture &picture : pictures) {
                EXPECT_EQ(run(rows->m_pName, picture, *changingRecord(*rows, true), 8).m_iResult, 0)
                    << rows->m_pName;
                for (float v : values) {
                    auto p = hostileRecord(*rows, v);
                    p->previewscalingfactor = v;
                    EXPECT_EQ(run(rows->m_pName, picture, *p, 3).m_iResult, 0) << rows->m_pName << " " << v;
                }
            }
        }
}

// Progress after every block: one thread and 576 rows make nine blocks.
TEST_F(ReliefTest, ProgressAfterEveryBlock)
{
    const Picture source = makeNoisePicture(3, 576, 31);
    for (const KernelRows *rows : kAll) {
        enginetest::ProgressRecorder progress;
        EXPECT_EQ(run(rows->m_pName, source, *changingRecord(*rows, false), 1, 5).m_iResult, 0);
        ASSERT_EQ(progress.reports().size(), 9u) << rows->m_pName;
        EXPECT_FLOAT_EQ(progress.reports().front(), 64.0f / 576.0f);
        EXPECT_FLOAT_EQ(progress.reports().back(), 1.0f);
    }
}

} // namespace

} // namespace test_relief

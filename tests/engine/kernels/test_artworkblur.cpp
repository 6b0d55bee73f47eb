// Tilt-shift worked values: pixels on the sharp line keep their colour under
// the colour curve alone, pixels half the picture away take the full
// neighbourhood mean, and "Farbe" 0 turns the result into the grey of its
// channel mean. Radius rule, panorama, pixels without samples, thread counts,
// masks and the scratch buffer are checked with the other smoothers.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_kernelframe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using colourtest::makeRecord;
using testsupport::makeNoisePicture;
using testsupport::Picture;

constexpr const char *kTiltShift = "MP_calcPixelTiltShift";
const colourtest::KernelRows kTiltShiftRows{kTiltShift, {0, 1, 2}, {}, {}, {3}, 4};

class TiltShift : public colourtest::ColourKernelTest
{
};

// A record with the sharp line through (x1, y1) and (x2, y2).
std::unique_ptr<MP_Params> tiltRecord(float radius, float width, float colour, float x1, float y1, float x2,
                                      float y2)
{
    auto p = makeRecord(kTiltShiftRows);
    p->p[0][0] = radius;
    p->p[1][0] = width;
    p->p[2][0] = colour;
    p->p[3][0] = x1;
    p->p[3][1] = y1;
    p->p[3][2] = x2;
    p->p[3][3] = y2;
    return p;
}

// The colour curve alone: (log2(1 + c))^e per channel, scaled back to the
// channel sum.
void curveOf(const uint16_t *px, double exponent, double *out)
{
    double c[3], n[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = px[i] / 65535.0;
        n[i] = std::pow(std::log2(1.0 + c[i]), exponent);
    }
    const double ratio = (c[0] + c[1] + c[2]) / (n[0] + n[1] + n[2]);
    for (int i = 0; i < 3; ++i)
        out[i] = 65535.0 * ratio * n[i];
}

// The channel mean of the 3 x 3 window around (x, y), cut at the edges.
double windowGrey(const Picture &p, int x, int y)
{
    double sum = 0.0;
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height)
                continue;
            for (int i = 0; i < 3; ++i)
                sum += p.at(sx, sy)[i];
            ++n;
        }
    return sum / (3.0 * n);
}

// On a 40-wide picture a vertical line through the middle passes column 20
// (b = 0); a line along the left edge passes column 0, and columns 20 and
// beyond lie half the width away (b = 1).
TEST_F(TiltShift, TheLineStaysSharpAndHalfThePictureAwayTakesTheMean)
{
    const Picture source = makeNoisePicture(40, 9, 21);
    // "Farbe" 0.5: exponent 1.25, the sharp pixel under the curve alone.
    const Picture curved
        = colourtest::runPicture(kTiltShift, source, *tiltRecord(0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f));
    for (int y = 0; y < source.height; ++y) {
        double expected[3];
        curveOf(source.at(20, y), 1.25, expected);
        for (int i = 0; i < 3; ++i)
            ASSERT_NEAR(curved.at(20, y)[i], expected[i], 2.0) << "row " << y;
    }
    // "Farbe" 0: the grey of the channel mean; "Radius" 0 is a 3 x 3 window.
    const Picture grey
        = colourtest::runPicture(kTiltShift, source, *tiltRecord(0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    for (int y = 0; y < source.height; ++y) {
        const uint16_t *own = source.at(0, y);
        const double ownGrey = (own[0] + own[1] + own[2]) / 3.0;
        for (int i = 0; i < 3; ++i) {
            ASSERT_NEAR(grey.at(0, y)[i], ownGrey, 2.0) << "row " << y;
            ASSERT_NEAR(grey.at(20, y)[i], windowGrey(source, 20, y), 2.0) << "row " << y;
            ASSERT_NEAR(grey.at(39, y)[i], windowGrey(source, 39, y), 2.0) << "row " << y;
        }
    }
}

// Between the line and half the picture the mean comes in as
// c3 = m + (c - m)(1 - b)^3 with b = (2 dist)^Wd; "Breite" 1 (Wd 3.991)
// keeps a wide band nearly sharp where "Breite" 0 blurs almost everything.
TEST_F(TiltShift, BreiteWidensTheSharpBand)
{
    const Picture source = makeNoisePicture(40, 9, 5);
    const int x = 30; // dist 0.25 from the line at 0.5
    const double b[] = {std::pow(0.5, 0.001), std::pow(0.5, 3.991)};
    const float widths[] = {0.0f, 1.0f};
    for (int k = 0; k < 2; ++k) {
        const Picture out
            = colourtest::runPicture(kTiltShift, source, *tiltRecord(0.0f, widths[k], 0.0f, 0.5f, 0.0f, 0.5f, 1.0f));
        for (int y = 0; y < source.height; ++y) {
            const uint16_t *own = source.at(x, y);
            const double c = (own[0] + own[1] + own[2]) / 3.0;
            const double m = windowGrey(source, x, y);
            const double keep = std::pow(1.0 - b[k], 3.0);
            ASSERT_NEAR(out.at(x, y)[0], m + (c - m) * keep, 2.0) << widths[k] << " row " << y;
        }
    }
}

// Two equal line points give the distance to that point instead of a
// division by zero.
TEST_F(TiltShift, EqualLinePointsMeasureFromThePoint)
{
    const Picture source = makeNoisePicture(40, 10, 3);
    const Picture out
        = colourtest::runPicture(kTiltShift, source, *tiltRecord(0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f));
    const uint16_t *own = source.at(20, 5);
    EXPECT_NEAR(out.at(20, 5)[0], (own[0] + own[1] + own[2]) / 3.0, 2.0);
    EXPECT_NEAR(out.at(0, 0)[0], windowGrey(source, 0, 0), 2.0);
}

} // namespace

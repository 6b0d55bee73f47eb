// The Mandelbrot generator, run as an operator and as the position picker's
// background picture drawn at engine start.

#include "tests/engine/kernels/test_colour_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace test_fractal {

namespace {

using namespace colourtest;

using Fractal = ColourKernelTest;

// The documented mapping, iterated plainly (no periodicity shortcut, which
// only ends points of the set early).
struct View
{
    int m_iLimit;
    float m_fZoom, m_fOffset, m_fCx, m_fCy;
    float m_fRamp[3];
};

View viewOf(const MP_Params &p)
{
    View v;
    v.m_iLimit = (int)(9984.0f * p.p[0][0] + 16.0f);
    v.m_fZoom = (9900.0f * p.p[1][0] + 100.0f) / 100.0f;
    v.m_fOffset = 2.0f * p.p[2][0];
    v.m_fCx = 3.3f * p.p[3][0] - 2.3f;
    v.m_fCy = 2.6f * p.p[3][1] - 1.3f;
    const float c[3] = {p.p[4][2] + 0.001f, p.p[4][3] + 0.001f, p.p[4][4] + 0.001f};
    const float m = std::max(c[0], std::max(c[1], c[2]));
    for (int i = 0; i < 3; ++i)
        v.m_fRamp[i] = c[i] / m;
    return v;
}

Rgb expectedPixel(const View &v, int x, int y, int width, int height)
{
    const float re0 = -1.65f / v.m_fZoom + v.m_fCx;
    const float dre = ((1.65f / v.m_fZoom + v.m_fCx) - re0) / (float)width;
    const float im0 = -1.3f / v.m_fZoom + v.m_fCy;
    const float dim = ((1.3f / v.m_fZoom + v.m_fCy) - im0) / (float)height;
    float ci = (float)y * dim + im0;
    if (std::fabs(ci) < 0.5f * dim)
        ci = 0.0f;
    const float cr = (float)x * dre + re0;
    float zr = 0.0f, zi = 0.0f;
    for (int k = 1; k < v.m_iLimit; ++k) {
        const float nextImag = 2.0f * zr * zi + ci;
        zr = zr * zr - zi * zi + cr;
        zi = nextImag;
        if (zr * zr + zi * zi >= 4.0f) {
            const float t = std::fmod((float)k / 256.0f + v.m_fOffset, 2.0f);
            const float h = 1.0f - (t <= 1.0f ? t : 2.0f - t);
            return {(int)(65535.0f * (h * v.m_fRamp[0])), (int)(65535.0f * (h * v.m_fRamp[1])),
                    (int)(65535.0f * (h * v.m_fRamp[2]))};
        }
    }
    return {0, 0, 0};
}

void expectMapping(const uint16_t *picture, int width, int height, const MP_Params &params, int x, int y)
{
    const Rgb e = expectedPixel(viewOf(params), x, y, width, height);
    const uint16_t *p = picture + ((size_t)y * width + x) * 3;
    EXPECT_NEAR(p[0], e.r, 1) << x << ", " << y;
    EXPECT_NEAR(p[1], e.g, 1) << x << ", " << y;
    EXPECT_NEAR(p[2], e.b, 1) << x << ", " << y;
}

// The record the engine start uses.
std::unique_ptr<MP_Params> startRecord()
{
    auto p = makeRecord("MP_calcPixelMandelbrot");
    p->p[0][0] = 0.0241f;
    p->p[1][0] = 0.0f;
    p->p[2][0] = 0.25f;
    p->p[3][0] = 0.5f;
    p->p[3][1] = 0.5f;
    setColour(*p, 4, 0.5f, 0.7f, 0.7f);
    return p;
}

TEST_F(Fractal, EngineStartDrawsThePositionPickerPicture)
{
    const int n = MP_MANDELBROT_SIZE;
    size_t lit = 0;
    for (size_t i = 0; i < sizeof MP_pic_mandelbrot / sizeof MP_pic_mandelbrot[0]; ++i)
        lit += MP_pic_mandelbrot[i] != 0;
    EXPECT_GT(lit, sizeof MP_pic_mandelbrot / sizeof MP_pic_mandelbrot[0] / 2) << "the picture is mostly black";
    auto record = startRecord();
    // (0, 0) escapes at once, (174, 125) lies near 0 inside the set, the rest
    // are spread over the view.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{174, 125}, std::pair{249, 125}, std::pair{100, 60},
                        std::pair{30, 200}, std::pair{60, 125}, std::pair{120, 110}})
        expectMapping(MP_pic_mandelbrot, n, n, *record, x, y);
    // The set's point at 0 is black, the corner coloured.
    EXPECT_EQ(MP_pic_mandelbrot[(125 * n + 174) * 3], 0);
    EXPECT_GT(MP_pic_mandelbrot[1], 30000);
}

TEST_F(Fractal, WholePicturesFollowTheMapping)
{
    const struct
    {
        float m_fIterations, m_fZoom, m_fOffset, m_fX, m_fY;
    } cases[] = {
        {0.0241f, 0.0f, 0.25f, 0.5f, 0.5f}, // the start view
        {0.0f, 0.0f, 0.0f, 0.5f, 0.5f},     // 16 iterations
        {0.05f, 0.002f, 0.7f, 0.3f, 0.6f},  // zoomed in off centre
    };
    for (const auto &c : cases) {
        auto record = startRecord();
        record->p[0][0] = c.m_fIterations;
        record->p[1][0] = c.m_fZoom;
        record->p[2][0] = c.m_fOffset;
        record->p[3][0] = c.m_fX;
        record->p[3][1] = c.m_fY;
        const testsupport::Picture out =
            runPicture("MP_calcPixelMandelbrot", testsupport::makeNoisePicture(41, 27, 1), *record, 3);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                expectMapping(out.data(), out.width, out.height, *record, x, y);
    }
}

TEST_F(Fractal, BlackColourGivesAGreyRamp)
{
    auto record = startRecord();
    setColour(*record, 4, 0.0f, 0.0f, 0.0f);
    const testsupport::Picture out =
        runPicture("MP_calcPixelMandelbrot", testsupport::makePicture(23, 15, 1, 2, 3), *record);
    size_t coloured = 0;
    for (size_t i = 0; i < out.pixels.size(); i += 3) {
        EXPECT_EQ(out.pixels[i], out.pixels[i + 1]);
        EXPECT_EQ(out.pixels[i], out.pixels[i + 2]);
        coloured += out.pixels[i] != 0;
    }
    EXPECT_GT(coloured, 0u);
}

TEST_F(Fractal, ThePointZeroRowLiesOnTheAxis)
{
    // 250 rows of the start view: row 125 is within half a step of 0 and is
    // drawn on the real axis, so the origin's column is black (inside).
    auto record = startRecord();
    const testsupport::Picture out =
        runPicture("MP_calcPixelMandelbrot", testsupport::makePicture(250, 250, 0, 0, 0), *record, 8);
    EXPECT_EQ(out.at(174, 125)[0], 0);
    EXPECT_EQ(testsupport::compareBuffers(out.data(), MP_pic_mandelbrot, out.pixels.size()), "");
}

} // namespace

} // namespace test_fractal

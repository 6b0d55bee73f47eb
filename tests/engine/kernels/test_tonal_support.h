#pragma once
// Shared helpers of the tonal-operator tests: the rows of each operator and a
// fixture that puts the engine's start state back.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_calc.h"

#include <gtest/gtest.h>

#include <vector>

namespace tonaltest {

using colourtest::KernelRows;
using colourtest::makeRecord;
using colourtest::roundTripPicture;
using colourtest::runDirect;
using colourtest::runPicture;
using colourtest::setLayer;
using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;

// One 16-bit step as a float.
constexpr float k = MP_INV65535;

inline const KernelRows kAutomaticBW{"MP_calcPixelautomaticbwpoint", {}, {}, {}, {}, 0};
inline const KernelRows kManualBW{"MP_calcPixelmanualbwpoint", {0, 1}, {}, {}, {}, 2};
inline const KernelRows kPercentBW{"MP_calcPixelpercentbwpoint", {0, 1, 2}, {}, {}, {}, 3};
inline const KernelRows kWeighedBW{"MP_calcPixelWeighedBW", {0}, {}, {}, {}, 1};
inline const KernelRows kEqualize{"MP_calcPixelHistogramEqualize", {0}, {}, {}, {}, 1};
inline const KernelRows kGradation{"MP_calcPixelGradationLagrange", {}, {0}, {}, {}, 1};
inline const KernelRows kLocalContrast{"MP_calcPixelLocalContrast", {0, 1}, {2}, {}, {}, 3};
inline const KernelRows kLocalContour{"MP_calcPixelLocalContour", {0, 1}, {2}, {}, {}, 3};
inline const KernelRows kVeilingGlare{"MP_calcPixelVeilingGlare", {0, 1}, {2}, {}, {}, 3};

// Every tonal operator with a catalogue record (the plain stretch has none).
inline std::vector<KernelRows> allTonalKernels()
{
    return {kAutomaticBW, kManualBW,      kPercentBW,     kWeighedBW,   kEqualize,
            kGradation,   kLocalContrast, kLocalContour,  kVeilingGlare};
}

// A spline row through (0.2k, y_k).
inline void setSpline(MP_Params &p, int row, const float (&ys)[6])
{
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * (float)k;
        p.p[row][2 * k + 1] = ys[k];
    }
}

inline void setDiagonal(MP_Params &p, int row)
{
    setSpline(p, row, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
}

// Pixel-wise luminance spread (population standard deviation of R + G + B).
inline double luminanceSpread(const Picture &p)
{
    double sum = 0.0;
    double sum2 = 0.0;
    const size_t n = (size_t)p.width * p.height;
    for (size_t i = 0; i < n; ++i) {
        const double v = (double)p.pixels[3 * i] + p.pixels[3 * i + 1] + p.pixels[3 * i + 2];
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / (double)n;
    return std::sqrt(std::max(0.0, sum2 / (double)n - mean * mean));
}

// The picture shifted right by k columns, wrapping around.
inline Picture rollColumns(const Picture &p, int k)
{
    Picture r = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c)
                r.at((x + k) % p.width, y)[c] = p.at(x, y)[c];
    return r;
}

class TonalKernelTest : public colourtest::ColourKernelTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetPanoramaMode(0);
        colourtest::ColourKernelTest::TearDown();
    }
};

} // namespace tonaltest

#pragma once
// Shared helpers of the colour-operator tests: records, runs through the
// execution manager, and the checks every operator gets (thread counts,
// masked-out pixels, hostile slider values).

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_params.h"
#include "engine/openclmanager.h"
#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace colourtest {

using testsupport::Picture;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The rows of one operator, by kind.
struct KernelRows
{
    const char *m_pName;
    std::vector<int> m_Sliders;
    std::vector<int> m_Splines;
    std::vector<int> m_Colours;
    std::vector<int> m_Lines;     // lines and positions
    int m_iLayerRow;
    int geometryRow() const { return m_iLayerRow + 1; }
};

// Parameterised tests print the kernel's name, not the record's bytes.
inline void PrintTo(const KernelRows &rows, std::ostream *os)
{
    *os << rows.m_pName;
}

// Every operator of the colour families, the fractal and the artwork
// operators whose pixel needs no neighbourhood.
inline const std::vector<KernelRows> &allKernels()
{
    static const std::vector<KernelRows> kernels = {
        {"MP_calcPixelSepia", {}, {0}, {1}, {}, 2},
        {"MP_calcPixelNegative", {}, {}, {}, {}, 0},
        {"MP_calcPixelWhitebalance", {}, {}, {0}, {}, 1},
        {"MP_calcPixelColorMix", {0}, {}, {1}, {}, 2},
        {"MP_calcPixelColorTint", {0}, {1}, {}, {}, 2},
        {"MP_calcPixelRedEyes", {0}, {}, {}, {}, 1},
        {"MP_calcPixelColorBalance", {0, 1, 2}, {}, {}, {}, 3},
        {"MP_calcPixelGammaColor", {0, 1, 2}, {}, {}, {}, 3},
        {"MP_calcPixelManualRGBpoint", {0, 1, 2, 3, 4, 5}, {}, {}, {}, 6},
        {"MP_calcPixelColorIntensity", {0}, {1}, {}, {}, 2},
        {"MP_calcPixelHSL", {0, 1, 2}, {3}, {}, {}, 4},
        {"MP_calcPixelHueShift", {0, 1, 2, 3, 4, 5}, {}, {}, {}, 6},
        {"MP_calcPixelHueExpose", {0, 1, 2, 3, 4, 5}, {}, {}, {}, 6},
        {"MP_calcPixelColorPalette", {0, 1, 2, 3, 4, 5, 6, 7}, {}, {}, {}, 8},
        {"MP_calcPixelColorTemperature", {0}, {1}, {}, {}, 2},
        {"MP_calcPixelDaytime", {0}, {1}, {}, {}, 2},
        {"MP_calcPixelColorLightShadow", {0, 1}, {}, {}, {}, 2},
        {"MP_calcPixelTiltColor", {0, 1}, {}, {3}, {2}, 4},
        {"MP_calcPixelMandelbrot", {0, 1, 2}, {}, {4}, {3}, 5},
        {"MP_calcPixelPosterize", {0}, {}, {}, {}, 1},
        {"MP_calcPixelColorSolarize", {0}, {}, {}, {}, 1},
        {"MP_calcPixelSinCity", {}, {0}, {1}, {}, 2},
        {"MP_calcPixelInvSinCity", {}, {0}, {1}, {}, 2},
        {"MP_calcPixelPsycho", {0, 1, 2}, {3}, {}, {}, 4},
        {"MP_calcPixelPopart", {0, 1, 2, 3, 4}, {}, {}, {}, 5},
        {"MP_calcPixelUnderWater", {0}, {}, {}, {}, 1},
        {"MP_calcPixelTiltFog", {0, 1, 2}, {}, {4}, {3}, 5},
        {"MP_calcPixelBorder", {0, 1}, {}, {2}, {}, 3},
    };
    return kernels;
}

inline const KernelRows &kernelRows(const std::string &name)
{
    for (const KernelRows &k : allKernels())
        if (name == k.m_pName)
            return k;
    ADD_FAILURE() << "unknown kernel " << name;
    return allKernels().front();
}

// A spline row through six points at height y.
inline void setFlatSpline(MP_Params &p, int row, float y)
{
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = xs[i];
        p.p[row][2 * i + 1] = y;
    }
}

inline void setColour(MP_Params &p, int row, float r, float g, float b)
{
    p.p[row][2] = r;
    p.p[row][3] = g;
    p.p[row][4] = b;
}

inline void setLayer(MP_Params &p, int layerRow, float mode, float opacityPercent)
{
    p.p[layerRow][0] = mode;
    p.p[layerRow][1] = opacityPercent;
}

// A record as the chain fills it: engine settings, sliders at 0.7 (not
// neutral), curves at 1, a warm colour, a diagonal line, layer mode 0 at 100 %
// and no mask.
inline std::unique_ptr<MP_Params> makeRecord(const KernelRows &k)
{
    auto p = enginetest::runRecord(0.3333f, 0.3334f, 0.3333f, 4.0f);
    for (int row : k.m_Sliders)
        p->p[row][0] = 0.7f;
    for (int row : k.m_Splines)
        setFlatSpline(*p, row, 1.0f);
    for (int row : k.m_Colours)
        setColour(*p, row, 0.9f, 0.7f, 0.3f);
    for (int row : k.m_Lines) {
        p->p[row][0] = 0.2f;
        p->p[row][1] = 0.3f;
        p->p[row][2] = 0.8f;
        p->p[row][3] = 0.6f;
    }
    setLayer(*p, k.m_iLayerRow, 0.0f, 100.0f);
    return p;
}

inline std::unique_ptr<MP_Params> makeRecord(const std::string &name)
{
    return makeRecord(kernelRows(name));
}

inline std::unique_ptr<MP_Params> copyRecord(const MP_Params &p)
{
    auto c = std::make_unique<MP_Params>();
    std::memcpy(c.get(), &p, sizeof(MP_Params));
    return c;
}

// One shaped mask: additive, a disc of the given half size at (cx, cy), hard
// edged, full intensity.
inline void addMask(MP_Params &p, int geometryRow, float cx, float cy, float halfSize)
{
    float *set = p.p[geometryRow];
    set[0] = 1.0f;
    set[1] = halfSize;
    set[2] = halfSize;
    set[3] = 0.5f;
    set[4] = 0.5f;
    set[5] = 1.0f;
    set[6] = cx;
    set[7] = cy;
}

// An additive mask far outside the picture: every pixel has opacity 0.
inline void maskEverythingOut(MP_Params &p, int geometryRow)
{
    addMask(p, geometryRow, 5.0f, 5.0f, 0.01f);
}

struct RunResult
{
    int m_iResult = 0;
    Picture m_Picture;
};

// Runs the kernel in place on a copy of the picture through the execution
// manager, with a fresh copy of the record (its geometry row is rewritten).
inline RunResult run(const char *name, const Picture &source, const MP_Params &params,
                     int threads = 1, int category = -1)
{
    RunResult r;
    r.m_Picture = source;
    auto record = copyRecord(params);
    MP_UI_SetIdealThreadCount(threads);
    r.m_iResult = OpenCLManager::getInstance()->executeKernel(
        name, (uint32_t)source.width, (uint32_t)source.height, r.m_Picture.data(),
        r.m_Picture.data(), 6, 6, record.get(), category, 0.0f, 1.0f, true, true);
    return r;
}

// The same straight through the dispatcher, past the execution manager's skip
// of neutral settings.
inline Picture runDirect(const char *name, const Picture &source, const MP_Params &params,
                         int threads = 1)
{
    Picture out = source;
    auto record = copyRecord(params);
    MP_UI_SetIdealThreadCount(threads);
    EXPECT_EQ(MP_UI_executeKernel(name, source.width, source.height, out.data(), out.data(), 6, 6,
                                  record.get(), -1, 0.0f, 1.0f),
              0)
        << name;
    return out;
}

inline Picture runPicture(const char *name, const Picture &source, const MP_Params &params,
                          int threads = 1)
{
    RunResult r = run(name, source, params, threads);
    EXPECT_EQ(r.m_iResult, 0) << name;
    return r.m_Picture;
}

// A channel read as a float and written back (257 becomes 256).
inline uint16_t roundTrip(uint16_t v)
{
    return (uint16_t)(int)(65535.0f * ((float)v * MP_INV65535));
}

inline Picture roundTripPicture(const Picture &p)
{
    Picture r = p;
    for (uint16_t &v : r.pixels)
        v = roundTrip(v);
    return r;
}

inline Picture onePixel(uint16_t r, uint16_t g, uint16_t b)
{
    return testsupport::makePicture(1, 1, r, g, b);
}

// The one pixel of a 1 x 1 run.
struct Rgb
{
    int r, g, b;
};
inline Rgb runPixel(const char *name, uint16_t r, uint16_t g, uint16_t b, const MP_Params &params)
{
    const Picture p = runPicture(name, onePixel(r, g, b), params);
    return {p.pixels[0], p.pixels[1], p.pixels[2]};
}
inline Rgb runPixelDirect(const char *name, uint16_t r, uint16_t g, uint16_t b, const MP_Params &params)
{
    const Picture p = runDirect(name, onePixel(r, g, b), params);
    return {p.pixels[0], p.pixels[1], p.pixels[2]};
}

// Every pixel at opacity 1 through the full worker: a subtractive mask that
// reaches no pixel.
inline void forceFullWorker(MP_Params &p, int geometryRow)
{
    maskEverythingOut(p, geometryRow);
    p.p[geometryRow][0] = 2.0f;
}

// The run with one thread changes the picture, and 2, 3 and 8 threads give
// its bytes; what names the case in a failure.
inline void expectSameBytesForEveryThreadCount(const char *name, const Picture &picture, const MP_Params &record,
                                               const std::string &what)
{
    const Picture one = runPicture(name, picture, record, 1);
    EXPECT_NE(testsupport::comparePictures(one, picture), "") << "nothing changed, " << what;
    for (int threads : {2, 3, 8})
        EXPECT_EQ(testsupport::comparePictures(runPicture(name, picture, record, threads), one), "")
            << threads << " threads, " << picture.width << " x " << picture.height << ", " << what;
}

// A record whose rows up to the layer row hold v in all twelve columns, with
// v as the first luminance weight too.
inline std::unique_ptr<MP_Params> hostileRecord(const KernelRows &rows, float v)
{
    auto p = makeRecord(rows);
    for (int row = 0; row <= rows.m_iLayerRow; ++row)
        for (int i = 0; i < 12; ++i)
            p->p[row][i] = v;
    p->lumr = v;
    return p;
}

// Names a parameterised case after its kernel, without the "MP_calcPixel".
inline std::string sweepCaseName(const ::testing::TestParamInfo<KernelRows> &info)
{
    return std::string(info.param.m_pName).substr(12);
}

// Every thread count gives the bytes of one thread, panorama off and on,
// for the Reduced (full false) and the full worker's record.
template <class MakeRecord>
void expectSameBytesForEveryThreadCountAndPanorama(const char *name, std::initializer_list<Picture> pictures,
                                                   MakeRecord makeRecordFor)
{
    for (bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        for (const Picture &picture : pictures)
            for (bool full : {false, true})
                expectSameBytesForEveryThreadCount(
                    name, picture, *makeRecordFor(full),
                    std::string(full ? "full worker" : "Reduced worker") + (panorama ? ", panorama" : ""));
    }
}

// A call into another buffer gives the bytes of the call in place and
// leaves the source untouched.
inline void expectInPlaceEqualsOutOfPlace(const char *name, const Picture &source, const MP_Params &record,
                                          int threads = 3)
{
    const Picture inPlace = runPicture(name, source, record, threads);
    Picture in = source;
    Picture out = testsupport::makePicture(source.width, source.height, 1, 2, 3);
    auto copy = copyRecord(record);
    MP_UI_SetIdealThreadCount(threads);
    ASSERT_EQ(OpenCLManager::getInstance()->executeKernel(name, (uint32_t)in.width, (uint32_t)in.height, in.data(),
                                                          out.data(), 6, 6, copy.get(), -1, 0.0f, 1.0f, true, true),
              0);
    EXPECT_EQ(testsupport::comparePictures(in, source), "");
    EXPECT_EQ(testsupport::comparePictures(out, inPlace), "");
}

// A call in place while the scratch buffer cannot be had: an operator that
// needs it returns -1 and leaves the picture as it was, one that does not
// runs and changes it.
inline void expectWithoutScratchBuffer(const char *name, const Picture &source, MP_Params &record, bool needsScratch)
{
    Picture picture = source;
    MP_SetScratchBufferUnavailable(true);
    const int result = MP_UI_executeKernel(name, picture.width, picture.height, picture.data(), picture.data(), 6, 6,
                                           &record, -1, 0.0f, 1.0f);
    MP_SetScratchBufferUnavailable(false);
    EXPECT_EQ(result, needsScratch ? -1 : 0) << name;
    if (needsScratch)
        EXPECT_EQ(testsupport::comparePictures(picture, source), "") << name;
    else
        EXPECT_NE(testsupport::comparePictures(picture, source), "") << name;
}

// Runs a hostile record (see hostileRecord) for every value on every
// picture, panorama off and on, with three threads; adjust may change the
// record, check gets the result and the value.
template <class Adjust, class Check>
void runHostileRows(const KernelRows &rows, std::initializer_list<Picture> pictures, Adjust adjust, Check check)
{
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 4294967.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float v : values) {
        for (const Picture &picture : pictures) {
            for (bool panorama : {false, true}) {
                MP_UI_SetPanoramaMode(panorama ? 1 : 0);
                auto p = hostileRecord(rows, v);
                adjust(*p, v);
                check(run(rows.m_pName, picture, *p, 3).m_iResult, v);
            }
        }
    }
}

#define EXPECT_RGB(actual, er, eg, eb, tol)                                                        \
    do {                                                                                           \
        const colourtest::Rgb _a = (actual);                                                       \
        EXPECT_NEAR(_a.r, (er), (tol));                                                            \
        EXPECT_NEAR(_a.g, (eg), (tol));                                                            \
        EXPECT_NEAR(_a.b, (eb), (tol));                                                            \
    } while (0)

// Puts the engine's start state back around every test.
class ColourKernelTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_Init("", 1); }
    void TearDown() override { MP_UI_SetIdealThreadCount(1); }
};

// The same, also putting panorama mode and the scratch buffer back for the
// operators whose tests switch them.
class PanoramaKernelTest : public ColourKernelTest
{
protected:
    void TearDown() override
    {
        MP_UI_SetPanoramaMode(0);
        MP_SetScratchBufferUnavailable(false);
        ColourKernelTest::TearDown();
    }
};

} // namespace colourtest

// Every device twin against its CPU kernel on pocl: the whole-picture run and
// the run in stripes give the same bytes, and both give the CPU's bytes where
// the CPU kernel computes in integers, else stay within the kernel's
// tolerance (library functions round differently on the device).

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"
#include "tests/engine/test_engine_support.h"
#include "tests/engine/test_opencl_support.h"
#include "tests/support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

using opencltest::DeviceTest;
using opencltest::forceMode;
using opencltest::kDeviceMode;
using opencltest::runKernel;

namespace {

// Odd sizes; tall enough for three stripes.
constexpr int kWidth = 37;
constexpr int kHeight = 1033;

struct SCell
{
    int m_iRow;
    int m_iColumn;
    float m_fValue;
};

// Largest difference a twin may show in a sample (of 65535) and the largest
// mean difference over the picture; {0, 0} for identical bytes.
struct STolerance
{
    int m_iMax = 0;
    double m_fMean = 0.0;
};

struct STwin
{
    const char *m_pKernel;
    std::initializer_list<SCell> m_Cells;
    int m_iCurveRow = -1;    // a curve of six points here
    STolerance m_Tolerance;  // identical bytes unless given
    int m_iOutBytes = 6;
};

// A curve that is no identity, with an inner knot above its neighbours.
void setCurve(MP_Params &p, int row)
{
    const float points[12] = {0.0f, 0.1f, 0.2f, 0.5f, 0.4f, 0.3f, 0.6f, 0.8f, 0.8f, 0.6f, 1.0f, 0.9f};
    std::copy(points, points + 12, p.p[row]);
}

// Normal blend at full opacity (the Reduced worker), or a hard light at 70 %
// with an additive and a subtractive set (the full worker).
void setLook(MP_Params &p, const MP_KernelInfo &row, bool full)
{
    if (row.layerRow < 0)
        return;
    p.p[row.layerRow][0] = full ? 13.0f : 0.0f;
    p.p[row.layerRow][1] = full ? 70.0f : 100.0f;
    if (!full || row.geometryRow < 0)
        return;
    const float sets[16] = {1.0f, 0.45f, 0.35f, 0.4f, 0.5f, 0.9f, 0.5f, 0.45f,
                            2.0f, 0.15f, 0.1f, 0.8f, 0.2f, 0.6f, 0.3f, 0.6f};
    std::copy(sets, sets + 16, p.p[row.geometryRow]);
}

MP_Params twinRecord(const STwin &twin, bool full)
{
    MP_Params p = *enginetest::runRecord(0.299f, 0.587f, 0.114f, 4.0f);
    p.previewscalingfactor = 1.0f;
    for (const SCell &c : twin.m_Cells)
        p.p[c.m_iRow][c.m_iColumn] = c.m_fValue;
    if (twin.m_iCurveRow >= 0)
        setCurve(p, twin.m_iCurveRow);
    setLook(p, MP_kernelRow(twin.m_pKernel), full);
    return p;
}

// Noise over the full range with a soft ramp under it, so that both smooth
// areas and edges occur.
std::vector<uint16_t> twinPicture()
{
    testsupport::Picture noise = testsupport::makeNoisePicture(kWidth, kHeight, 31);
    const testsupport::Picture ramp = testsupport::makeGradientPicture(kWidth, kHeight);
    for (size_t i = 0; i < noise.pixels.size(); ++i)
        noise.pixels[i] = static_cast<uint16_t>((3 * (uint32_t)ramp.pixels[i] + noise.pixels[i]) / 4);
    return noise.pixels;
}

// How far two results are apart: the largest difference of a sample and
// the mean over all samples.
struct SDifference
{
    int m_iMax = 0;
    double m_fMean = 0.0;
};

SDifference difference(const std::vector<uint16_t> &a, const std::vector<uint16_t> &b)
{
    SDifference d;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int v = std::abs((int)a[i] - (int)b[i]);
        d.m_iMax = std::max(d.m_iMax, v);
        sum += v;
    }
    d.m_fMean = a.empty() ? 0.0 : sum / (double)a.size();
    return d;
}

// The three runs of one twin and record: the CPU, the device on the whole
// picture and the device in stripes (kernels that may run in stripes).
void checkTwin(const STwin &twin, const MP_Params &record, const char *variant, STolerance tolerance)
{
    const std::string what = std::string(twin.m_pKernel) + " " + variant;
    const std::vector<uint16_t> picture = twinPicture();
    const size_t outValues = (size_t)kWidth * kHeight * twin.m_iOutBytes / 2;
    const auto run = [&](int mode, double limit) {
        forceMode(mode);
        if (mode == kDeviceMode)
            MP_UI_SetMaxMemAllocSize(kDeviceMode, limit);
        std::vector<uint16_t> source = picture;
        std::vector<uint16_t> out(outValues, 0);
        EXPECT_EQ(runKernel(twin.m_pKernel, kWidth, kHeight, source, record, true, true, &out, twin.m_iOutBytes), 0)
            << what;
        return out;
    };
    const std::vector<uint16_t> cpu = run(1, 0.0);
    const std::vector<uint16_t> whole = run(kDeviceMode, opencltest::deviceLimit());
    EXPECT_EQ(MP_UI_GetCalcMode(), kDeviceMode) << what << ": the device run fell back to the CPU";
    const SDifference d = difference(cpu, whole);
    EXPECT_LE(d.m_iMax, tolerance.m_iMax) << what << " (mean " << d.m_fMean << ")";
    EXPECT_LE(d.m_fMean, tolerance.m_fMean) << what << " (largest " << d.m_iMax << ")";
    if (!MP_kernelHasFlag(MP_kernelRow(twin.m_pKernel), MP_KERNEL_FULL_SIZE)) {
        // A limit of exactly the whole picture's bytes: no whole run.
        const double wholeBytes = (6.0 + twin.m_iOutBytes) * kWidth * kHeight;
        const std::vector<uint16_t> stripes = run(kDeviceMode, wholeBytes);
        EXPECT_TRUE(stripes == whole) << what << ": stripes and whole picture differ by up to "
                                      << difference(stripes, whole).m_iMax;
    }
}

// One step where a power, exponential, logarithm or sine decides a value:
// the device's functions round differently from the C library's in about
// one result of ten, by one unit in the last place.
constexpr STolerance kLibrary{1, 0.05};
// The masks' profile is a power of a power: with masks, one step more.
STolerance masked(STolerance t)
{
    return {std::max(t.m_iMax, 1), std::max(t.m_fMean, 0.01)};
}

// The kernels whose kernel.ini flags are read back.
const STwin kTwins[] = {
    {"MP_calcPixelReExposePicture", {{0, 0, 0.3f}, {1, 0, 0.7f}}, -1, kLibrary},
    {"MP_calcPixelSyntheticExposePicture", {{0, 0, 0.35f}}, -1, kLibrary},
    {"MP_calcPixelmanualbwpoint", {{0, 0, 0.2f}, {1, 0, 0.7f}}},
    {"MP_calcPixelBasicTools", {{0, 0, 0.6f}, {1, 0, 0.7f}, {2, 0, 0.35f}}, 3, {2, 0.01}},
    {"MP_calcPixelColorTint", {{0, 0, 0.4f}}, 1},
    {"MP_calcPixelNegative", {}},
    {"MP_calcPixelGreyscale", {{0, 0, 0.2f}, {1, 0, 0.4f}, {2, 0, 0.6f}, {3, 0, 0.8f}, {4, 0, 0.3f}, {5, 0, 0.9f}}},
    {"MP_calcPixelColorSolarize", {{0, 0, 0.45f}}},
    {"MP_calcPixelGammaColor", {{0, 0, 0.3f}, {1, 0, 0.55f}, {2, 0, 0.8f}}, -1, kLibrary},
    {"MP_calcPixelColorBalance", {{0, 0, 0.35f}, {1, 0, 0.6f}, {2, 0, 0.7f}}, -1, kLibrary},
    {"MP_calcPixelColorIntensity", {{0, 0, 0.7f}}, 1, kLibrary},
    {"MP_calcPixelColorTemperature", {{0, 0, 0.6f}}, 1, kLibrary},
    {"MP_calcPixelWhitebalance", {{0, 2, 0.3f}, {0, 3, 0.5f}, {0, 4, 0.8f}}},
    {"MP_calcPixelGradationLagrange", {}, 0},
    {"MP_calcPixelBleachBypass", {{0, 0, 0.3f}, {1, 0, 0.6f}}, 2, kLibrary},
    {"MP_calcPixelXFlip", {}},
    {"MP_calcPixelYFlip", {}},
    {"MP_calcPixelUnderWater", {{0, 0, 0.4f}}},
    {"MP_calcPixelDeNoiseMedian", {{0, 0, 0.7f}}, 1},
    {"MP_calcPixelDeNoiseAverage", {{0, 0, 0.6f}}, 1, kLibrary},
    {"MP_calcPixelSepia", {{1, 2, 0.9f}, {1, 3, 0.6f}, {1, 4, 0.2f}}, 0},
    {"MP_calcPixelPosterize", {{0, 0, 0.55f}}},
    {"MP_calcPixelSharpen", {{0, 0, 0.8f}}, 1},
    {"MP_calcPixelLocalWhitebalance", {{0, 0, 0.04f}, {1, 0, 0.7f}}, -1, kLibrary},
    {"MP_calcPixelLightShadow", {{0, 0, 0.3f}, {1, 0, 0.2f}, {2, 0, 0.7f}, {3, 0, 0.6f}}, -1, kLibrary},
    {"MP_calcPixelColorLightShadow", {{0, 0, 0.7f}, {1, 0, 0.3f}}, -1, kLibrary},
    {"MP_calcPixelHSL", {{0, 0, 0.4f}, {1, 0, 0.6f}, {2, 0, 0.55f}}, 3},
    {"MP_calcPixelVignette", {{0, 0, 0.3f}, {1, 0, 0.4f}, {2, 0, 0.6f}, {3, 0, 0.45f}, {3, 1, 0.55f},
                              {4, 2, 0.9f}, {4, 3, 0.7f}, {4, 4, 0.4f}}, -1, kLibrary},
    {"MP_calcPixelLensCorrection", {{0, 0, 0.7f}, {1, 0, 0.45f}, {1, 1, 0.55f}}, -1, kLibrary},
    // A table power one place apart moves the sample position.
    {"MP_calcPixelAirbag", {{0, 0, 0.6f}, {1, 0, 0.3f}, {2, 0, 0.45f}, {2, 1, 0.5f}}, -1, {2, 0.05}},
    // A sine one place apart moves the sample by up to a pixel where the wave
    // is steep, next to an edge of the noise.
    {"MP_calcPixelWaveDistort", {{0, 0, 0.4f}, {1, 0, 0.6f}, {2, 0, 0.3f}, {3, 0, 0.5f}, {4, 0, 0.2f}}, 5, {48, 0.05}},
    {"MP_calcPixelColorPalette", {{0, 0, 0.2f}, {1, 0, 0.7f}, {2, 0, 0.4f}, {3, 0, 0.9f}, {4, 0, 0.6f},
                                  {5, 0, 0.1f}, {6, 0, 0.5f}, {7, 0, 0.8f}}, -1, kLibrary},
    {"MP_calcPixelColorSpaceConversion", {{3, 0, 0.41f}, {3, 1, 0.36f}, {3, 2, 0.18f}, {3, 3, 0.21f}, {3, 4, 0.72f},
                                          {3, 5, 0.07f}, {3, 6, 0.02f}, {3, 7, 0.12f}, {3, 8, 0.95f}, {4, 0, 3.24f},
                                          {4, 1, -1.54f}, {4, 2, -0.5f}, {4, 3, -0.97f}, {4, 4, 1.88f},
                                          {4, 5, 0.04f}, {4, 6, 0.06f}, {4, 7, -0.2f}, {4, 8, 1.06f}}},
    {"MP_calcPixelDeNoiseHD", {{0, 0, 0.6f}, {1, 0, 0.445f}}, 2, kLibrary},
    {"MP_calcPixelDeNoiseLumHD", {{0, 0, 0.6f}, {1, 0, 0.445f}}, 2, kLibrary},
    {"MP_calcPixelHDSharpen", {{0, 0, 0.6f}, {1, 0, 0.3f}}, 2, kLibrary},
    {"MP_calcPixelHDLumSharpen", {{0, 0, 0.6f}, {1, 0, 0.3f}}, 2, kLibrary},
    {"MP_calcPixelHDRaverage", {{2, 0, 0.3f}}, -1, {}, 2},
};

// The HDR weighting kernels (compiled with CL_COMPILE_ALG_HDR).
const STwin kWeightTwins[] = {
    {"MP_calcPixelFastHDRentropy", {{2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
    {"MP_calcPixelFastHDRrgrbgb", {{1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
    {"MP_calcPixelFastHDRdistance", {{1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
    // A logarithm one place apart changes an entropy sample's table index.
    {"MP_calcPixelHDRlumentropy", {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}},
     -1, {48, 0.05}, 2},
    {"MP_calcPixelHDRlumrgb", {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
    {"MP_calcPixelHDRlinear", {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
    {"MP_calcPixelHDRloglinear", {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}},
     -1, kLibrary, 2},
    // The eighth root magnifies a difference near 0.
    {"MP_calcPixelHDRquadriclinear", {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}},
     -1, {8, 0.05}, 2},
    {"MP_calcPixelHDRsatlig", {{0, 0, 0.3f}, {1, 0, 0.3f}, {2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
    {"MP_calcPixelFastHDRabsdist", {{2, 0, 0.5f}, {3, 0, 0.4f}, {5, 0, 0.8f}}, -1, kLibrary, 2},
};

} // namespace

TEST_F(DeviceTest, EveryTwinMatchesItsCpuKernelWholeAndInStripes)
{
    opencltest::DeviceWorkLock lock;
    for (const STwin &twin : kTwins) {
        checkTwin(twin, twinRecord(twin, false), "(normal blend)", twin.m_Tolerance);
        if (MP_kernelRow(twin.m_pKernel).layerRow >= 0)
            checkTwin(twin, twinRecord(twin, true), "(hard light 70 % with masks)", masked(twin.m_Tolerance));
    }
    // The kernels whose edges wrap in panorama mode.
    MP_UI_SetPanoramaMode(1);
    for (const char *name : {"MP_calcPixelDeNoiseMedian", "MP_calcPixelDeNoiseAverage", "MP_calcPixelSharpen",
                             "MP_calcPixelLocalWhitebalance"}) {
        const STwin *twin = std::find_if(std::begin(kTwins), std::end(kTwins),
                                         [name](const STwin &t) { return std::string(t.m_pKernel) == name; });
        checkTwin(*twin, twinRecord(*twin, true), "(panorama)", masked(twin->m_Tolerance));
    }
    MP_UI_SetPanoramaMode(0);
}

TEST_F(DeviceTest, TheHdrWeightingTwinsBuildWithTheirSwitch)
{
    opencltest::DeviceWorkLock lock;
    QFile resource(QStringLiteral(":/kernels/MP_calc.cl"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    OpenCLManager::destroy();
    OpenCLManager::setKernelSourceOverride("#define CL_COMPILE_ALG_HDR\n" + resource.readAll());
    OpenCLManager *manager = OpenCLManager::getInstance();
    ASSERT_EQ(manager->setMaxMemAllocSize(kDeviceMode), 0);
    ASSERT_EQ(manager->init(kDeviceMode), 0);
    for (const STwin &twin : kWeightTwins)
        checkTwin(twin, twinRecord(twin, false), "", twin.m_Tolerance);
    OpenCLManager::destroy();
}

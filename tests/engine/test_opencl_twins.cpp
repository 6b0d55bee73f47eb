// Every device twin against its CPU kernel on pocl: the whole-picture run and
// the run in stripes give the same bytes, and both give the CPU's bytes where
// the CPU kernel computes in integers, else stay within the kernel's
// tolerance (library functions round differently on the device).

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"
#include "tests/engine/opencl_twin_rows.h"
#include "tests/engine/test_engine_support.h"
#include "tests/engine/test_opencl_support.h"
#include "tests/support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace test_opencl_twins {

using opencltest::DeviceTest;
using opencltest::forceMode;
using opencltest::kDeviceMode;
using opencltest::runKernel;

namespace {

// Odd sizes; tall enough for three stripes.
constexpr int kWidth = 37;
constexpr int kHeight = 1033;

// Largest difference a twin may show in a sample (of 65535) and the largest
// mean difference over the picture; {0, 0} for identical bytes.
struct STolerance
{
    int m_iMax = 0;
    double m_fMean = 0.0;
};

using opencltest::kTwinRows;
using opencltest::STwinRows;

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

MP_Params twinRecord(const STwinRows &twin, bool full)
{
    MP_Params p = *enginetest::runRecord(0.299f, 0.587f, 0.114f, 4.0f);
    opencltest::fillTwinRows(twin, &p);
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
// picture and, unless told otherwise, the device in stripes (kernels that may
// run in stripes).
void checkTwin(const STwinRows &twin, const MP_Params &record, const char *variant, STolerance tolerance,
               bool inStripes = true)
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
    if (inStripes && !MP_kernelHasFlag(MP_kernelRow(twin.m_pKernel), MP_KERNEL_FULL_SIZE)) {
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

// The twins that call a library function, and how far that can take them.
struct SLibraryTwin
{
    const char *m_pKernel;
    STolerance m_Tolerance;
};
const SLibraryTwin kLibraryTwins[] = {
    {"MP_calcPixelReExposePicture", kLibrary},
    // exp in the weights and pow in the shading curve: a cosine on an index
    // edge moves one entry.
    {"MP_calcPixelLightTuner", kLibrary},
    // pow in the shading curve.
    {"MP_calcPixelWaxPaint", kLibrary},
    {"MP_calcPixelPlastics", kLibrary},
    {"MP_calcPixelAddReflector", kLibrary},
    // exp in the spatial weights, pow in the compression.
    {"MP_calcPixelArtworkEnhance", kLibrary},
    // The difference powers that the CPU keeps in tables; a logarithm per
    // channel ("Comic-Stil").
    {"MP_calcPixelPencilPaint", kLibrary},
    {"MP_calcPixelComicPaint", kLibrary},
    {"MP_calcPixelSyntheticExposePicture", kLibrary},
    {"MP_calcPixelBasicTools", kLibrary},
    {"MP_calcPixelGammaColor", kLibrary},
    {"MP_calcPixelColorBalance", kLibrary},
    {"MP_calcPixelColorIntensity", kLibrary},
    {"MP_calcPixelColorTemperature", kLibrary},
    {"MP_calcPixelBleachBypass", kLibrary},
    {"MP_calcPixelDeNoiseAverage", kLibrary},
    {"MP_calcPixelLocalWhitebalance", kLibrary},
    {"MP_calcPixelLightShadow", kLibrary},
    {"MP_calcPixelColorLightShadow", kLibrary},
    {"MP_calcPixelVignette", kLibrary},
    {"MP_calcPixelLensCorrection", kLibrary},
    // A table power one place apart moves the sample position.
    {"MP_calcPixelAirbag", {2, 0.05}},
    // A sine one place apart moves the sample by up to a pixel where the
    // wave is steep, next to an edge of the noise.
    {"MP_calcPixelWaveDistort", {48, 0.05}},
    {"MP_calcPixelColorPalette", kLibrary},
    {"MP_calcPixelDeNoiseHD", kLibrary},
    {"MP_calcPixelDeNoiseLumHD", kLibrary},
    {"MP_calcPixelHDSharpen", kLibrary},
    {"MP_calcPixelHDLumSharpen", kLibrary},
    {"MP_calcPixelHueShift", kLibrary},
    {"MP_calcPixelImageSmooth", kLibrary},
    {"MP_calcPixelColorSmooth", kLibrary},
    {"MP_calcPixelChannelSmooth", kLibrary},
    {"MP_calcPixelFocus", kLibrary},
    // The contrast curve's power is scaled by a strength of up to 6.
    {"MP_calcPixelColorContrast", {2, 0.05}},
    {"MP_calcPixelSinCity", kLibrary},
    {"MP_calcPixelInvSinCity", kLibrary},
    {"MP_calcPixelDaytime", kLibrary},
    {"MP_calcPixelCenterLight", kLibrary},
    {"MP_calcPixelChromaticMove", kLibrary},
    {"MP_calcPixelDeNoiseMinMax", kLibrary},
    // A push curve's power one place apart, scaled by the strength.
    {"MP_calcPixelLocalContrast", {2, 0.05}},
    {"MP_calcPixelLocalContour", kLibrary},
    {"MP_calcPixelVeilingGlare", {2, 0.05}},
    {"MP_calcPixelRotate", kLibrary},
    // An arc tangent one place apart moves the sine-table index by one
    // where the angle lies on an entry's edge: the sample moves by up to a
    // twentieth of a pixel at the far end of the tall picture, next to an
    // edge of the noise.
    {"MP_calcPixelHorizon", {256, 0.05}},
    {"MP_calcPixelTwirl", {256, 0.05}},
    {"MP_calcPixelPerspective", kLibrary},
    {"MP_calcPixelBorder", kLibrary},
    // The spatial weights are exponentials, the responses powers.
    {"MP_calcPixelEnhance", kLibrary},
    {"MP_calcPixelColorEnhance", kLibrary},
    {"MP_calcPixelDeNoiseVariance", kLibrary},
    {"MP_calcPixelSkySmooth", kLibrary},
    {"MP_calcPixelImageBloom", kLibrary},
    {"MP_calcPixelChromaticAberration", kLibrary},
    {"MP_calcPixelWarp", kLibrary},
    // A power of a logarithm per channel, then their ratio to the sum.
    {"MP_calcPixelTiltShift", {2, 0.05}},
    // exp in the spatial weights, pow in their shape.
    {"MP_calcPixelErode", kLibrary},
    {"MP_calcPixelDilate", kLibrary},
    {"MP_calcPixelDoppler", kLibrary},
    {"MP_calcPixelFastHDRentropy", kLibrary},
    {"MP_calcPixelFastHDRrgrbgb", kLibrary},
    {"MP_calcPixelFastHDRdistance", kLibrary},
    // A logarithm one place apart changes an entropy sample's table index.
    {"MP_calcPixelHDRlumentropy", {48, 0.05}},
    {"MP_calcPixelHDRlumrgb", kLibrary},
    {"MP_calcPixelHDRlinear", kLibrary},
    {"MP_calcPixelHDRloglinear", kLibrary},
    // The eighth root magnifies a difference near 0.
    {"MP_calcPixelHDRquadriclinear", {8, 0.05}},
    {"MP_calcPixelHDRsatlig", kLibrary},
    {"MP_calcPixelFastHDRabsdist", kLibrary},
    // The gain is a power.
    {"MP_calcPixelHDRfocusstacklin", kLibrary},
    {"MP_calcPixelHDRfocusstacklum", kLibrary},
    {"MP_calcPixelHDRfocusstackrgb", kLibrary},
    {"MP_calcPixelHDRfocusstackvar", kLibrary},
    {"MP_calcPixelHDRfocusstackmse", kLibrary},
    {"MP_calcPixelHDRfocusstackmce", kLibrary},
    // The spatial weights are exponentials, the light compression a power.
    {"MP_calcPixelTMmeandiff", kLibrary},
    {"MP_calcPixelTMmeanlog", kLibrary},
    {"MP_calcPixelTMmeanlin", kLibrary},
    {"MP_calcPixelTMmeanexp", kLibrary},
    {"MP_calcPixelTMfattal", kLibrary},
    {"MP_calcPixelTMintense", kLibrary},
    {"MP_calcPixelTMgradlum", kLibrary},
    {"MP_calcPixelTMconstgradlum", kLibrary},
    {"MP_calcPixelTMsigmoid", kLibrary},
    {"MP_calcPixelTMlummeangrad", kLibrary},
};

// A twin's tolerance with normal blend: identical bytes unless it calls a
// library function.
STolerance toleranceOf(const STwinRows &twin)
{
    for (const SLibraryTwin &t : kLibraryTwins)
        if (std::string(t.m_pKernel) == twin.m_pKernel)
            return t.m_Tolerance;
    return {};
}

// The masks' profile is a power of a power: with masks, one step more.
STolerance masked(STolerance t)
{
    return {std::max(t.m_iMax, 1), std::max(t.m_fMean, 0.01)};
}

// Every twin of the table that the switches as named leave in the program
// (nullptr: the twins without a switch).
bool isInGroup(const STwinRows &twin, const char *switchName)
{
    if (!switchName)
        return twin.m_pSwitch == nullptr;
    return twin.m_pSwitch && std::strcmp(twin.m_pSwitch, switchName) == 0;
}

// The twins of one group against the CPU: normal blend, and where the kernel
// has a layer row also a hard light with masks.
void checkGroup(const char *switchName)
{
    for (const STwinRows &twin : kTwinRows) {
        if (!isInGroup(twin, switchName))
            continue;
        checkTwin(twin, twinRecord(twin, false), "(normal blend)", toleranceOf(twin));
        if (MP_kernelRow(twin.m_pKernel).layerRow >= 0)
            checkTwin(twin, twinRecord(twin, true), "(hard light 70 % with masks)", masked(toleranceOf(twin)));
    }
}

// The names of the MP_calcPixel kernels the built program holds.
std::set<std::string> builtTwins()
{
    cl_program program = OpenCLManager::getInstance()->deviceProgram(kDeviceMode);
    size_t size = 0;
    if (!program || clGetProgramInfo(program, CL_PROGRAM_KERNEL_NAMES, 0, nullptr, &size) != CL_SUCCESS)
        return {};
    std::string names(size, '\0');
    clGetProgramInfo(program, CL_PROGRAM_KERNEL_NAMES, size, names.data(), nullptr);
    std::set<std::string> twins;
    for (const QByteArray &name : QByteArray(names.c_str()).split(';'))
        if (name.startsWith("MP_calcPixel"))
            twins.insert(name.toStdString());
    return twins;
}

// The table's twins of the groups the switches leave in.
std::set<std::string> tableTwins(std::initializer_list<const char *> switches)
{
    std::set<std::string> names;
    for (const STwinRows &twin : kTwinRows)
        for (const char *name : switches)
            if (isInGroup(twin, name))
                names.insert(twin.m_pKernel);
    return names;
}

// The kernels the resource defines between "#ifdef switchName" and its
// "#endif" (the whole text outside every switch for nullptr).
std::set<std::string> sourceTwins(const char *switchName)
{
    QFile resource(QStringLiteral(":/kernels/MP_calc.cl"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    std::set<std::string> names;
    // The conditions open at a line: a switch's name, or "" for another.
    std::vector<std::string> open;
    for (const QByteArray &raw : resource.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#if"))
            open.push_back(line.startsWith("#ifdef CL_COMPILE_ALG_") ? line.mid(7).toStdString() : std::string());
        else if (line.startsWith("#endif") && !open.empty())
            open.pop_back();
        std::string inside;
        for (const std::string &condition : open)
            if (!condition.empty())
                inside = condition;
        const bool wanted = switchName ? inside == switchName : inside.empty();
        if (wanted && line.startsWith("__kernel void MP_calcPixel"))
            names.insert(line.mid(14, line.indexOf('(') - 14).toStdString());
    }
    return names;
}

} // namespace

// Each switch guards exactly its group of twins, and every kernel of the
// source is a twin of the table: so the one build with all switches on
// below shows what each switch adds.
TEST(OpenCLProgram, EachSwitchGuardsExactlyTheTwinsOfItsGroup)
{
    EXPECT_EQ(sourceTwins(nullptr), tableTwins({nullptr}));
    for (const char *name : opencltest::kTwinSwitches)
        EXPECT_EQ(sourceTwins(name), tableTwins({name})) << name;
}

TEST_F(DeviceTest, EveryTwinMatchesItsCpuKernelWholeAndInStripes)
{
    opencltest::DeviceWorkLock lock;
    // The twins of kernels the manager keeps on the CPU are checked too.
    OpenCLManager::setAlwaysCpuKernelsOnDevice(true);
    EXPECT_EQ(builtTwins(), tableTwins({nullptr}));
    checkGroup(nullptr);
    // The kernels whose edges wrap in panorama mode.
    MP_UI_SetPanoramaMode(1);
    for (const char *name : {"MP_calcPixelDeNoiseMedian", "MP_calcPixelDeNoiseAverage", "MP_calcPixelSharpen",
                             "MP_calcPixelLocalWhitebalance", "MP_calcPixelImageSmooth", "MP_calcPixelColorContrast",
                             "MP_calcPixelDeNoiseMinMax", "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelDirBlur",
                             "MP_calcPixelDirSharpen", "MP_calcPixelOilpaint", "MP_calcPixelErode"}) {
        const STwinRows *twin = std::find_if(std::begin(kTwinRows), std::end(kTwinRows),
                                             [name](const STwinRows &t) { return std::string(t.m_pKernel) == name; });
        checkTwin(*twin, twinRecord(*twin, true), "(panorama)", masked(toleranceOf(*twin)));
    }
    MP_UI_SetPanoramaMode(0);
}

// At preview scale 0.1 the pencil's radius of 2 reaches one row beyond the
// rows -1..1 the execution manager fills: rows -2 and 2 take the half width of
// rows -1 and 1 on the CPU and on the device, whatever the record held there.
// The whole picture only: the stripes' halo is the one filled row.
TEST_F(DeviceTest, PencilRowsBeyondTheFilledFootprintTakeTheOutermostWidth)
{
    opencltest::DeviceWorkLock lock;
    const STwinRows *twin = std::find_if(std::begin(kTwinRows), std::end(kTwinRows), [](const STwinRows &t) {
        return std::string(t.m_pKernel) == "MP_calcPixelPencilPaint";
    });
    ASSERT_NE(twin, std::end(kTwinRows));
    MP_Params record = twinRecord(*twin, false);
    record.previewscalingfactor = 0.1f;
    record.lx[MP_MAX_KERNEL_HEIGHT - 2] = 30;
    record.lx[MP_MAX_KERNEL_HEIGHT + 2] = 30;
    checkTwin(*twin, record, "(preview scale 0.1)", toleranceOf(*twin), false);
}

// The kernels of the always-CPU list run on the CPU in forced device mode,
// whole or in stripes, although the program holds their twins: no launch
// reaches the device.
TEST_F(DeviceTest, TwinsOfAlwaysCpuKernelsStayUnusedInForcedDeviceMode)
{
    int launches = 0;
    OpenCLManager::setDeviceRunObserver({[&launches](const MP_KernelLaunch &) { ++launches; }, {}});
    int checked = 0;
    for (const STwinRows &twin : kTwinRows) {
        if (!MP_kernelHasFlag(MP_kernelRow(twin.m_pKernel), MP_KERNEL_ALWAYS_CPU))
            continue;
        ++checked;
        const MP_Params record = twinRecord(twin, true);
        forceMode(1);
        std::vector<uint16_t> expected = twinPicture();
        ASSERT_EQ(runKernel(twin.m_pKernel, kWidth, kHeight, expected, record), 0) << twin.m_pKernel;
        // The whole picture, then a limit that leaves only stripes.
        for (const double limit : {opencltest::deviceLimit(), 12.0 * kWidth * kHeight}) {
            forceMode(kDeviceMode);
            MP_UI_SetMaxMemAllocSize(kDeviceMode, limit);
            std::vector<uint16_t> picture = twinPicture();
            ASSERT_EQ(runKernel(twin.m_pKernel, kWidth, kHeight, picture, record), 0) << twin.m_pKernel;
            EXPECT_EQ(MP_UI_GetCalcMode(), 1) << twin.m_pKernel;
            EXPECT_TRUE(picture == expected) << twin.m_pKernel;
        }
    }
    EXPECT_EQ(checked, 6);
    EXPECT_EQ(launches, 0);
}

// One build with the three switches on (each program pocl compiles afresh
// costs most of a device test): every twin of the three groups against the
// CPU, the tone mappers also with a blend mode and masks.
TEST_F(DeviceTest, TheSwitchedTwinsBuildWithTheirSwitchesOn)
{
    opencltest::DeviceWorkLock lock;
    QFile resource(QStringLiteral(":/kernels/MP_calc.cl"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QByteArray text;
    for (const char *name : opencltest::kTwinSwitches)
        text += QByteArray("#define ") + name + "\n";
    OpenCLManager::destroy();
    OpenCLManager::setKernelSourceOverride(text + resource.readAll());
    OpenCLManager *manager = OpenCLManager::getInstance();
    ASSERT_EQ(manager->setMaxMemAllocSize(kDeviceMode), 0);
    ASSERT_EQ(manager->init(kDeviceMode), 0);
    EXPECT_EQ(builtTwins(), tableTwins({nullptr, opencltest::kHdr, opencltest::kFocus, opencltest::kToneMapping}));
    for (const char *name : opencltest::kTwinSwitches)
        checkGroup(name);
    OpenCLManager::destroy();
}

} // namespace test_opencl_twins

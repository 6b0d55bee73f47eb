// Kernel speed calibration: the decision of one kernel from its two timings,
// the load counter and flags of kernel.ini (hostile files included), the
// write through a temporary file, and a whole measurement on pocl.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"
#include "tests/engine/test_engine_support.h"
#include "tests/engine/test_opencl_support.h"
#include "tests/support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using opencltest::DeviceTest;
using testsupport::LogCapture;

namespace {

// The 38 flags kernel.ini reads back and the ten it only writes.
std::vector<int32_t *> readBackFlags()
{
    // Pointer order matches the first 38 keys of iniWithFlags, so index 3 is the BasicTools flag
    // and the load tests can compare flags and keys by position.
    return {&forceCPU_MP_calcPixelReExposePicture, &forceCPU_MP_calcPixelSyntheticExposePicture,
            &forceCPU_MP_calcPixelmanualbwpoint, &forceCPU_MP_calcPixelBasicTools, &forceCPU_MP_calcPixelColorTint,
            &forceCPU_MP_calcPixelNegative, &forceCPU_MP_calcPixelGreyscale, &forceCPU_MP_calcPixelColorSolarize,
            &forceCPU_MP_calcPixelGammaColor, &forceCPU_MP_calcPixelColorBalance,
            &forceCPU_MP_calcPixelColorIntensity, &forceCPU_MP_calcPixelColorTemperature,
            &forceCPU_MP_calcPixelWhitebalance, &forceCPU_MP_calcPixelGradationLagrange,
            &forceCPU_MP_calcPixelBleachBypass, &forceCPU_MP_calcPixelXFlip, &forceCPU_MP_calcPixelYFlip,
            &forceCPU_MP_calcPixelUnderWater, &forceCPU_MP_calcPixelDeNoiseMedian,
            &forceCPU_MP_calcPixelDeNoiseAverage, &forceCPU_MP_calcPixelSepia, &forceCPU_MP_calcPixelPosterize,
            &forceCPU_MP_calcPixelSharpen, &forceCPU_MP_calcPixelLocalWhiteBalance,
            &forceCPU_MP_calcPixelLightShadow, &forceCPU_MP_calcPixelColorLightShadow, &forceCPU_MP_calcPixelHSL,
            &forceCPU_MP_calcPixelVignette, &forceCPU_MP_calcPixelLensCorrection, &forceCPU_MP_calcPixelAirbag,
            &forceCPU_MP_calcPixelWaveDistort, &forceCPU_MP_calcPixelColorPalette,
            &forceCPU_MP_calcPixelColorSpaceConversion, &forceCPU_MP_calcPixelDeNoiseHD,
            &forceCPU_MP_calcPixelDeNoiseLumHD, &forceCPU_MP_calcPixelHDSharpen, &forceCPU_MP_calcPixelHDLumSharpen,
            &forceCPU_MP_calcPixelHDRaverage};
}

std::vector<int32_t *> writtenOnlyFlags()
{
    // Ten HDR weighting flags that the save writes but the load leaves alone. They are the last
    // ten keys of iniWithFlags.
    return {&forceCPU_MP_calcPixelFastHDRentropy, &forceCPU_MP_calcPixelFastHDRrgrbgb,
            &forceCPU_MP_calcPixelFastHDRdistance, &forceCPU_MP_calcPixelHDRlumentropy,
            &forceCPU_MP_calcPixelHDRlumrgb, &forceCPU_MP_calcPixelHDRlinear, &forceCPU_MP_calcPixelHDRloglinear,
            &forceCPU_MP_calcPixelHDRquadriclinear, &forceCPU_MP_calcPixelHDRsatlig,
            &forceCPU_MP_calcPixelFastHDRabsdist};
}

// Sets all 48 globals (38 read-back plus 10 written-only) so that a following load or save starts
// from one known value.
void setAllFlags(int32_t v)
{
    for (int32_t *f : readBackFlags())
        *f = v;
    for (int32_t *f : writtenOnlyFlags())
        *f = v;
}

// A kernel.ini of the given lines in the user data folder. Qt's settings
// cache notices a file changed behind its back by its time and size, so
// every file gets a time of its own.
void writeKernelIni(const std::string &text)
{
    // The counter only grows, so each write in a run gets a modification time one second later
    // than the one before. Two files written in the same second then still differ in time, and Qt
    // rereads the second one.
    static int s_iWrites = 0;
    // Creates the user data folder on the first write, since the fixture only removes the file.
    QDir().mkpath(QFileInfo(OpenCLManager::kernelSpeedFilePath()).path());
    QFile file(OpenCLManager::kernelSpeedFilePath());
    // A failed open records a fatal failure but returns only from this helper, not from the
    // calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.c_str());
    // The time is set after the bytes are written, while the file is still open.
    file.setFileTime(QDateTime::currentDateTime().addSecs(++s_iWrites), QFileDevice::FileModificationTime);
}

// The file's 38 read-back flags and ten HDR flags all at value.
std::string iniWithFlags(const std::string &loaded, const std::string &value)
{
    // Order matters: the first 38 keys pair with readBackFlags and the last ten with
    // writtenOnlyFlags. The resulting text is also compared byte for byte with the file on disk
    // after a failed save.
    const char *keys[] = {
        "ReExposePicture", "SyntheticExposePicture", "manualbwpoint", "BasicTools", "ColorTint", "Negative",
        "Greyscale", "ColorSolarize", "GammaColor", "ColorBalance", "ColorIntensity", "ColorTemperature",
        "Whitebalance", "GradationLagrange", "BleachBypass", "XFlip", "YFlip", "UnderWater", "DeNoiseMedian",
        "DeNoiseAverage", "Sepia", "Posterize", "Sharpen", "LocalWhiteBalance", "LightShadow", "ColorLightShadow",
        "HSL", "Vignette", "LensCorrection", "Airbag", "WaveDistort", "ColorPalette", "ColorSpaceConversion",
        "DeNoiseHD", "DeNoiseLumHD", "HDSharpen", "HDLumSharpen", "HDRaverage", "FastHDRentropy",
        "FastHDRrgrbgb", "FastHDRdistance", "HDRlumentropy", "HDRlumrgb", "HDRlinear", "HDRloglinear",
        "HDRquadriclinear", "HDRsatlig", "FastHDRabsdist"};
    // Only the counter's text varies separately, so hostile counts can be tried with sane or
    // hostile flags.
    std::string text = "[General]\nforceCPU_MP_loaded=" + loaded + "\n";
    for (const char *k : keys)
        text += std::string("forceCPU_MP_calcPixel") + k + "=" + value + "\n";
    return text;
}

// A fresh QSettings reads what is on disk. A missing key or a non-number gives 0.
int storedLoadCount()
{
    return QSettings(OpenCLManager::kernelSpeedFilePath(), QSettings::IniFormat)
        .value(QStringLiteral("forceCPU_MP_loaded"))
        .toInt();
}

// Each test starts and ends without kernel.ini and with cleared flags. TearDown also drops the
// fake calibration clock and puts the force mode back to 1, because several tests change it.
class KernelSpeeds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is set up again for every test, before the file and flags are cleared.
        MP_UI_Init("", 2);
        QFile::remove(OpenCLManager::kernelSpeedFilePath());
        opencltest::clearStoredFlags();
    }
    void TearDown() override
    {
        // Drops the fake clock, whose lambda refers to a deque local to the test body.
        OpenCLManager::setCalibrationClock(nullptr);
        QFile::remove(OpenCLManager::kernelSpeedFilePath());
        opencltest::clearStoredFlags();
        MP_UI_SetCalcForceMode(1);
    }
};

} // namespace

// (tCPU + copy) / tDevice from the single-precision 0.98 up keeps a kernel on
// the device; an undefined or infinite ratio too.
TEST_F(KernelSpeeds, OneKernelStaysOnTheCpuBelowTheRatio)
{
    // Worked ratios: 90/100 = 0.9 stays on the CPU. 98/100 = 0.98 as a double is just below 0.98f,
    // so it also stays. 99/100 goes to the device. (80 + 20)/100 = 1.0 goes to the device, yet the
    // line shows CPU: 80 without the copy time. 5/0 is infinite and 0/0 is undefined, and both go
    // to the device. The logged line names the winner first.
    const struct
    {
        double m_fCpu, m_fCopy, m_fDevice;
        bool m_bStaysOnCpu;
        const char *m_pLine;
    } cases[] = {
        {90, 0, 100, true, "MP_calcPixelNegative --> CPU: 90 vs GPU: 100"},
        {98, 0, 100, true, "MP_calcPixelNegative --> CPU: 98 vs GPU: 100"},
        {99, 0, 100, false, "MP_calcPixelNegative --> GPU: 100 vs CPU: 99"},
        {80, 20, 100, false, "MP_calcPixelNegative --> GPU: 100 vs CPU: 80"},
        {5, 0, 0, false, "MP_calcPixelNegative --> GPU: 0 vs CPU: 5"},
        {0, 0, 0, false, "MP_calcPixelNegative --> GPU: 0 vs CPU: 0"},
    };
    std::vector<uint16_t> picture = testsupport::makeNoisePicture(37, 23, 4).pixels;
    std::vector<uint16_t> out(picture.size());
    for (const auto &c : cases) {
        // The fake clock hands out the CPU time first and the device time second. The empty check
        // after the call proves the clock is read exactly twice.
        std::deque<double> times = {c.m_fCpu, c.m_fDevice};
        OpenCLManager::setCalibrationClock([&times] {
            const double t = times.front();
            times.pop_front();
            return t;
        });
        // Set to 0 so the expected 1 afterwards shows that checkKernelSpeed switches the kernel
        // output back on.
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_Params record = *enginetest::runRecord(0.3f, 0.59f, 0.11f, 4.0f);
        LogCapture log;
        // The last argument is the buffer copy time, which is added to the CPU time before the
        // ratio is taken.
        EXPECT_EQ(OpenCLManager::getInstance()->checkKernelSpeed("MP_calcPixelNegative", 37, 23, picture.data(),
                                                                 out.data(), 6, 6, &record, false, false, c.m_fCopy),
                  c.m_bStaysOnCpu)
            << c.m_pLine;
        EXPECT_TRUE(log.contains(c.m_pLine)) << log.text();
        EXPECT_TRUE(times.empty());
        EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
        EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
    }
}

TEST_F(KernelSpeeds, TheFifthLoadCountsOnAndRestoresTheReadBackFlags)
{
    // The counter 5 is below the limit, so the load succeeds and counts this load.
    writeKernelIni(iniWithFlags("5", "1"));
    EXPECT_TRUE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    // The new count 6 is both kept in the global and written back to the file.
    EXPECT_EQ(forceCPU_MP_loaded, 6);
    EXPECT_EQ(storedLoadCount(), 6);
    // All 38 flags take the file's 1, while the ten HDR flags keep the 0 of clearStoredFlags.
    for (int32_t *f : readBackFlags())
        EXPECT_EQ(*f, 1);
    for (int32_t *f : writtenOnlyFlags())
        EXPECT_EQ(*f, 0) << "the HDR weighting flags are not read back";
}

TEST_F(KernelSpeeds, TheTwentiethLoadAsksForAMeasurement)
{
    // The counter 19 would reach 20 on this load, which asks for a new measurement instead.
    writeKernelIni(iniWithFlags("19", "1"));
    // A nonzero count beforehand shows that the 0 afterwards comes from the load.
    forceCPU_MP_loaded = 7;
    EXPECT_FALSE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(forceCPU_MP_loaded, 0);
    // The file keeps 19, so the request for a measurement is not saved.
    EXPECT_EQ(storedLoadCount(), 19) << "nothing is written";
    // The flags stay cleared although the file holds 1 for each of them.
    for (int32_t *f : readBackFlags())
        EXPECT_EQ(*f, 0);
    // Without a file: false, and no flag changes.
    QFile::remove(OpenCLManager::kernelSpeedFilePath());
    *readBackFlags()[3] = 1;
    // With the file gone and BasicTools set to 1, the load must fail without touching any flag and
    // without creating a file.
    EXPECT_FALSE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(*readBackFlags()[3], 1);
    EXPECT_FALSE(QFileInfo::exists(OpenCLManager::kernelSpeedFilePath()));
}

// Values nobody wrote: unreadable numbers count as 0, a count beyond 19 asks
// for a measurement, any flag other than 0 keeps its kernel on the CPU.
TEST_F(KernelSpeeds, HostileValuesReadAsCountsAndFlagsOfZeroOrOne)
{
    // Table outcomes: "abc" and "-3" load (unreadable or negative counts pass). "99999999999" and
    // "4294967295" do not load. Flag "7" reads as 1. Flags "-1", "yes" and "1e3" read as 0. An
    // empty count loads like 0. When the load fails, every flag stays at 0.
    const struct
    {
        const char *m_pLoaded;
        const char *m_pFlag;
        bool m_bLoads;
        int m_iFlag;
    } cases[] = {
        {"abc", "1", true, 1},     {"-3", "7", true, 1},    {"99999999999", "1", false, 0},
        {"4294967295", "1", false, 0}, {"2", "-1", true, 0}, {"2", "yes", true, 0},
        {"2", "0", true, 0},       {"", "1e3", true, 0},
    };
    for (const auto &c : cases) {
        // Clearing before each case means a case's flags come only from its own file.
        setAllFlags(0);
        writeKernelIni(iniWithFlags(c.m_pLoaded, c.m_pFlag));
        EXPECT_EQ(OpenCLManager::getInstance()->kernelSpeedFromSettings(), c.m_bLoads) << c.m_pLoaded;
        for (int32_t *f : readBackFlags())
            ASSERT_EQ(*f, c.m_iFlag) << c.m_pLoaded << " / " << c.m_pFlag;
    }
    // Garbage lines and no general section still read as a file of zeros.
    writeKernelIni("\x01\x02 garbage\n[[[\nforceCPU_MP_calcPixelNegative\n");
    // The garbage file loads as a count of 0, so the load raises it to 1.
    EXPECT_TRUE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(forceCPU_MP_loaded, 1);
}

TEST_F(KernelSpeeds, SavingWritesTheCounterAndAll48Flags)
{
    // HDRloglinear is then set to 0 so that one written-only flag differs, proving each is saved
    // from its own global.
    setAllFlags(1);
    forceCPU_MP_calcPixelHDRloglinear = 0;
    forceCPU_MP_loaded = 3;
    OpenCLManager::getInstance()->kernelSpeedToSettings();
    QSettings ini(OpenCLManager::kernelSpeedFilePath(), QSettings::IniFormat);
    // 49 keys: the counter plus all 48 flags.
    EXPECT_EQ(ini.allKeys().size(), 49);
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_loaded")).toInt(), 3);
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_calcPixelLocalWhiteBalance")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_calcPixelHDRloglinear")).toInt(), 0);
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_calcPixelHDRsatlig")).toInt(), 1);
}

// A user folder that cannot be written: a line says so, the old file stays.
TEST_F(KernelSpeeds, AReadOnlyUserFolderKeepsTheOldFile)
{
    // This file, with counter 4 and all flags 0, is what must survive the failed save byte for
    // byte.
    writeKernelIni(iniWithFlags("4", "0"));
    const QString folder = QFileInfo(OpenCLManager::kernelSpeedFilePath()).path();
    // Must succeed before the folder is made read-only. It is turned back on once the rights are
    // restored.
    ASSERT_TRUE(testsupport::setPermissionBypass(false));
    // The owner's write right is removed from the folder, not the file, and that is enough to make
    // the save fail.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Different values, so a save that did get through would change the bytes on disk.
    setAllFlags(1);
    {
        LogCapture log;
        OpenCLManager::getInstance()->kernelSpeedToSettings();
        EXPECT_TRUE(log.contains("kernel.ini could not be written")) << log.text();
    }
    // Rights come back before the file is read and before TearDown removes it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testsupport::setPermissionBypass(true);
    // The bytes on disk (Qt's settings cache still holds the unwritten values).
    QFile file(OpenCLManager::kernelSpeedFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exact bytes, compared with the text that writeKernelIni wrote.
    EXPECT_EQ(file.readAll().toStdString(), iniWithFlags("4", "0"));
    // The unwritten values go now, so that no later test reads them.
    QSettings(OpenCLManager::kernelSpeedFilePath(), QSettings::IniFormat).sync();
}

// A whole measurement on pocl, on small test pictures: every calibrated
// kernel timed, 48 flags and the counter written.
TEST_F(DeviceTest, AMeasurementOnTheDeviceWritesEveryFlag)
{
    // Holds the device for the whole measurement and the save.
    opencltest::DeviceWorkLock lock;
    QFile::remove(OpenCLManager::kernelSpeedFilePath());
    // All flags start at 1, and XFlip at 0. The kernels that are not measured keep these values,
    // while HDRloglinear must come out as 0.
    setAllFlags(1);
    forceCPU_MP_calcPixelXFlip = 0;
    // Small calibration pictures keep the measurement short. The sides go back to 0 before any
    // expectation can fail.
    OpenCLManager::setCalibrationPictureSides(37, 37);
    LogCapture log;
    OpenCLManager *manager = OpenCLManager::getInstance();
    manager->compareKernelSpeeds();
    manager->kernelSpeedToSettings();
    OpenCLManager::setCalibrationPictureSides(0, 0);
    EXPECT_TRUE(log.contains("Checking kernel specific execution speeds"));
    EXPECT_TRUE(log.contains("Time Buffercopy: "));
    EXPECT_TRUE(log.contains("MP_calcPixelDeNoiseLumHD --> "));
    EXPECT_EQ(forceCPU_MP_calcPixelHDRloglinear, 0);
    // The two sharpen flags take the decision measured for DeNoiseHD.
    EXPECT_EQ(forceCPU_MP_calcPixelHDLumSharpen, forceCPU_MP_calcPixelDeNoiseHD);
    EXPECT_EQ(forceCPU_MP_calcPixelHDSharpen, forceCPU_MP_calcPixelDeNoiseHD);
    EXPECT_EQ(forceCPU_MP_calcPixelXFlip, 0) << "the mirrors are not measured";
    EXPECT_EQ(forceCPU_MP_calcPixelYFlip, 1);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
    // The measurement leaves no result kept on the device.
    EXPECT_FALSE(manager->keepsResultOnDevice());
    QSettings ini(OpenCLManager::kernelSpeedFilePath(), QSettings::IniFormat);
    EXPECT_EQ(ini.allKeys().size(), 49);
    // The counter written after a measurement starts again at 0.
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_loaded")).toInt(), 0);
    QFile::remove(OpenCLManager::kernelSpeedFilePath());
}

// A stored calibration is loaded when a mode comes up; no new measurement.
TEST_F(DeviceTest, BringingAModeUpLoadsTheStoredSpeeds)
{
    // A fresh manager, so startDeviceMode has to read kernel.ini itself.
    OpenCLManager::destroy();
    writeKernelIni(iniWithFlags("5", "0"));
    LogCapture log;
    EXPECT_EQ(OpenCLManager::getInstance()->startDeviceMode(opencltest::kDeviceMode), 0);
    EXPECT_GT(MP_UI_GetMaxMemAllocSize(opencltest::kDeviceMode), 0.0);
    EXPECT_FALSE(log.contains("Checking kernel specific execution speeds"));
    // The stored count 5 became 6, and the missing "Checking" line shows no measurement ran.
    EXPECT_EQ(storedLoadCount(), 6);
    QFile::remove(OpenCLManager::kernelSpeedFilePath());
}

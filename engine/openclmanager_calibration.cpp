// Kernel speed calibration: every calibrated kernel timed forced onto the CPU
// and in automatic mode on a random picture, the stored CPU flags set where
// the CPU wins, and the flags kept in kernel.ini; and the bring-up of a device
// mode in the order the device path needs.
#include "engine/openclmanager.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/stats.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>

// Starts at 0. kernelSpeedFromSettings sets it to the stored count plus one, or back to 0 when a
// measurement is due, and kernelSpeedToSettings writes it unchanged. With a stored 18 the load
// gives 19; with a stored 19 the load gives 0 and a new measurement.
int32_t forceCPU_MP_loaded = 0;

namespace {

// A new measurement is due on the load after this many.
constexpr uint64_t kLoadsPerMeasurement = 19;
// (tCPU + copy) / tDevice from this up keeps the kernel on the device.
constexpr float kDeviceWinsRatio = 0.98f;
// One key for both reading and writing the load counter, next to the flag keys in the same file.
constexpr const char *kLoadedKey = "forceCPU_MP_loaded";

// Guards s_clock and the two picture sides. Readers copy the values under the lock and use them
// after it is released.
std::mutex s_SeamMutex;
// Empty means the engine clock times the calibration runs.
MP_CalibrationClock s_clock;
// Defaults that setCalibrationPictureSides restores for any side of 0 or below.
int s_iPictureSide = 1730;
int s_iHDPictureSide = 500;

// The stored flags in the file's order: the first 38 are read back, the last
// ten (the HDR weighting kernels) are only written.
struct SStoredFlag
{
    // Key in kernel.ini; it names the flag but is only a string.
    const char *m_pKey;
    // The engine flag that is read from or written to this key.
    int32_t *m_pFlag;
};
// Order matters: an entry's index decides whether it is read back. HDRaverage is the 38th and so
// the last one loaded, although it is timed as a weight kernel. Inserting an entry before it moves
// the read-back boundary.
const SStoredFlag s_StoredFlags[] = {
    {"forceCPU_MP_calcPixelReExposePicture", &forceCPU_MP_calcPixelReExposePicture},
    {"forceCPU_MP_calcPixelSyntheticExposePicture", &forceCPU_MP_calcPixelSyntheticExposePicture},
    {"forceCPU_MP_calcPixelmanualbwpoint", &forceCPU_MP_calcPixelmanualbwpoint},
    {"forceCPU_MP_calcPixelBasicTools", &forceCPU_MP_calcPixelBasicTools},
    {"forceCPU_MP_calcPixelColorTint", &forceCPU_MP_calcPixelColorTint},
    {"forceCPU_MP_calcPixelNegative", &forceCPU_MP_calcPixelNegative},
    {"forceCPU_MP_calcPixelGreyscale", &forceCPU_MP_calcPixelGreyscale},
    {"forceCPU_MP_calcPixelColorSolarize", &forceCPU_MP_calcPixelColorSolarize},
    {"forceCPU_MP_calcPixelGammaColor", &forceCPU_MP_calcPixelGammaColor},
    {"forceCPU_MP_calcPixelColorBalance", &forceCPU_MP_calcPixelColorBalance},
    {"forceCPU_MP_calcPixelColorIntensity", &forceCPU_MP_calcPixelColorIntensity},
    {"forceCPU_MP_calcPixelColorTemperature", &forceCPU_MP_calcPixelColorTemperature},
    {"forceCPU_MP_calcPixelWhitebalance", &forceCPU_MP_calcPixelWhitebalance},
    {"forceCPU_MP_calcPixelGradationLagrange", &forceCPU_MP_calcPixelGradationLagrange},
    {"forceCPU_MP_calcPixelBleachBypass", &forceCPU_MP_calcPixelBleachBypass},
    {"forceCPU_MP_calcPixelXFlip", &forceCPU_MP_calcPixelXFlip},
    {"forceCPU_MP_calcPixelYFlip", &forceCPU_MP_calcPixelYFlip},
    {"forceCPU_MP_calcPixelUnderWater", &forceCPU_MP_calcPixelUnderWater},
    {"forceCPU_MP_calcPixelDeNoiseMedian", &forceCPU_MP_calcPixelDeNoiseMedian},
    {"forceCPU_MP_calcPixelDeNoiseAverage", &forceCPU_MP_calcPixelDeNoiseAverage},
    {"forceCPU_MP_calcPixelSepia", &forceCPU_MP_calcPixelSepia},
    {"forceCPU_MP_calcPixelPosterize", &forceCPU_MP_calcPixelPosterize},
    {"forceCPU_MP_calcPixelSharpen", &forceCPU_MP_calcPixelSharpen},
    {"forceCPU_MP_calcPixelLocalWhiteBalance", &forceCPU_MP_calcPixelLocalWhiteBalance},
    {"forceCPU_MP_calcPixelLightShadow", &forceCPU_MP_calcPixelLightShadow},
    {"forceCPU_MP_calcPixelColorLightShadow", &forceCPU_MP_calcPixelColorLightShadow},
    {"forceCPU_MP_calcPixelHSL", &forceCPU_MP_calcPixelHSL},
    {"forceCPU_MP_calcPixelVignette", &forceCPU_MP_calcPixelVignette},
    {"forceCPU_MP_calcPixelLensCorrection", &forceCPU_MP_calcPixelLensCorrection},
    {"forceCPU_MP_calcPixelAirbag", &forceCPU_MP_calcPixelAirbag},
    {"forceCPU_MP_calcPixelWaveDistort", &forceCPU_MP_calcPixelWaveDistort},
    {"forceCPU_MP_calcPixelColorPalette", &forceCPU_MP_calcPixelColorPalette},
    {"forceCPU_MP_calcPixelColorSpaceConversion", &forceCPU_MP_calcPixelColorSpaceConversion},
    {"forceCPU_MP_calcPixelDeNoiseHD", &forceCPU_MP_calcPixelDeNoiseHD},
    {"forceCPU_MP_calcPixelDeNoiseLumHD", &forceCPU_MP_calcPixelDeNoiseLumHD},
    {"forceCPU_MP_calcPixelHDSharpen", &forceCPU_MP_calcPixelHDSharpen},
    {"forceCPU_MP_calcPixelHDLumSharpen", &forceCPU_MP_calcPixelHDLumSharpen},
    {"forceCPU_MP_calcPixelHDRaverage", &forceCPU_MP_calcPixelHDRaverage},
    {"forceCPU_MP_calcPixelFastHDRentropy", &forceCPU_MP_calcPixelFastHDRentropy},
    {"forceCPU_MP_calcPixelFastHDRrgrbgb", &forceCPU_MP_calcPixelFastHDRrgrbgb},
    {"forceCPU_MP_calcPixelFastHDRdistance", &forceCPU_MP_calcPixelFastHDRdistance},
    {"forceCPU_MP_calcPixelHDRlumentropy", &forceCPU_MP_calcPixelHDRlumentropy},
    {"forceCPU_MP_calcPixelHDRlumrgb", &forceCPU_MP_calcPixelHDRlumrgb},
    {"forceCPU_MP_calcPixelHDRlinear", &forceCPU_MP_calcPixelHDRlinear},
    {"forceCPU_MP_calcPixelHDRloglinear", &forceCPU_MP_calcPixelHDRloglinear},
    {"forceCPU_MP_calcPixelHDRquadriclinear", &forceCPU_MP_calcPixelHDRquadriclinear},
    {"forceCPU_MP_calcPixelHDRsatlig", &forceCPU_MP_calcPixelHDRsatlig},
    {"forceCPU_MP_calcPixelFastHDRabsdist", &forceCPU_MP_calcPixelFastHDRabsdist},
};
// On a load from kernel.ini, flags from this index on keep whatever value they already hold in
// memory.
constexpr size_t kReadBackFlags = 38;

// One change of the test record's rows before a test.
struct SRowWrite
{
    enum Kind
    {
        Value,  // column of the row = value
        Layer,  // columns 0 and 1 = 0 and 100: normal blend at full opacity
        Spline, // the identity through six points
        Clear,  // all 256 columns 0
    };
    // Only Value uses the column and value fields; the other kinds work on whole rows or fixed
    // columns.
    Kind m_eKind;
    int m_iRow;
    int m_iColumn = 0;
    float m_fValue = 0.0f;
};

// The parameter order (row, value, column) differs from the field order, so the braces list kind,
// row, column, value.
SRowWrite value(int row, float v, int column = 0)
{
    return {SRowWrite::Value, row, column, v};
}
// Layer, spline and clear leave column and value at their defaults, which these kinds ignore.
SRowWrite layer(int row)
{
    return {SRowWrite::Layer, row};
}
SRowWrite spline(int row)
{
    return {SRowWrite::Spline, row};
}
SRowWrite clear(int row)
{
    return {SRowWrite::Clear, row};
}

// How a test runs: the picture kernels on the test picture without copies,
// the weight kernels with upload, read-back and no copy time, the two HD
// denoisers on the small picture.
enum class ESpeedTestKind
{
    Picture,
    Weight,
    SmallPicture,
};

// One timed kernel. Its rows are written into a record shared by all tests, so values set by an
// earlier test stay unless a later write overwrites them.
struct SSpeedTest
{
    const char *m_pKernel;
    // Set to 1 when the kernel is to stay on the CPU; it is zeroed before any test runs.
    int32_t *m_pFlag;
    ESpeedTestKind m_eKind;
    // Applied in the listed order before the test's runs; a later write to the same row or column
    // wins.
    std::initializer_list<SRowWrite> m_Rows;
};

// 43 tests run in this order on one record. Moving an entry can change the parameters a kernel is
// timed with, because rows like Whitebalance's columns 2 to 4 of row 0 persist into later tests.
// XFlip, YFlip, HDSharpen, HDLumSharpen and HDRloglinear have no test here.
const SSpeedTest s_SpeedTests[] = {
    {"MP_calcPixelReExposePicture", &forceCPU_MP_calcPixelReExposePicture, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f)}},
    {"MP_calcPixelSyntheticExposePicture", &forceCPU_MP_calcPixelSyntheticExposePicture, ESpeedTestKind::Picture,
     {value(0, 0.4f)}},
    {"MP_calcPixelmanualbwpoint", &forceCPU_MP_calcPixelmanualbwpoint, ESpeedTestKind::Picture,
     {value(0, 0.1f), value(1, 0.9f), layer(2), clear(3)}},
    {"MP_calcPixelBasicTools", &forceCPU_MP_calcPixelBasicTools, ESpeedTestKind::Picture,
     {value(0, 0.4f), value(1, 0.5f), value(2, 0.6f), spline(3), layer(4), clear(5)}},
    {"MP_calcPixelColorTint", &forceCPU_MP_calcPixelColorTint, ESpeedTestKind::Picture,
     {value(0, 0.5f), spline(1), layer(2), clear(3)}},
    {"MP_calcPixelNegative", &forceCPU_MP_calcPixelNegative, ESpeedTestKind::Picture, {layer(0), clear(1)}},
    {"MP_calcPixelGreyscale", &forceCPU_MP_calcPixelGreyscale, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(4, 0.5f), value(5, 0.5f), layer(6),
      clear(7)}},
    {"MP_calcPixelColorSolarize", &forceCPU_MP_calcPixelColorSolarize, ESpeedTestKind::Picture,
     {value(0, 0.25f), layer(1), clear(2)}},
    {"MP_calcPixelGammaColor", &forceCPU_MP_calcPixelGammaColor, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f), value(2, 0.5f), layer(3), clear(4)}},
    {"MP_calcPixelColorIntensity", &forceCPU_MP_calcPixelColorIntensity, ESpeedTestKind::Picture,
     {value(0, 0.4f), spline(1), layer(2), clear(3)}},
    {"MP_calcPixelColorTemperature", &forceCPU_MP_calcPixelColorTemperature, ESpeedTestKind::Picture,
     {value(0, 0.5f), spline(1), layer(2), clear(3)}},
    {"MP_calcPixelColorBalance", &forceCPU_MP_calcPixelColorBalance, ESpeedTestKind::Picture,
     {value(0, 0.4f), value(1, 0.3f), value(2, 0.6f), layer(3), clear(4)}},
    {"MP_calcPixelWhitebalance", &forceCPU_MP_calcPixelWhitebalance, ESpeedTestKind::Picture,
     {value(0, 0.3f, 2), value(0, 0.5f, 3), value(0, 0.7f, 4), layer(1), clear(2)}},
    {"MP_calcPixelGradationLagrange", &forceCPU_MP_calcPixelGradationLagrange, ESpeedTestKind::Picture,
     {value(0, 0.0f, 0), value(0, 0.0f, 1), value(0, 0.3f, 2), value(0, 0.2f, 3), value(0, 0.4f, 4),
      value(0, 0.4f, 5), value(0, 0.6f, 6), value(0, 0.6f, 7), value(0, 0.8f, 8), value(0, 0.8f, 9),
      value(0, 1.0f, 10), value(0, 1.0f, 11), layer(1)}},
    {"MP_calcPixelUnderWater", &forceCPU_MP_calcPixelUnderWater, ESpeedTestKind::Picture,
     {value(0, 0.5f), layer(1), clear(2)}},
    {"MP_calcPixelDeNoiseMedian", &forceCPU_MP_calcPixelDeNoiseMedian, ESpeedTestKind::Picture,
     {value(0, 0.5f), spline(1), layer(2), clear(3)}},
    {"MP_calcPixelDeNoiseAverage", &forceCPU_MP_calcPixelDeNoiseAverage, ESpeedTestKind::Picture,
     {value(0, 0.5f), spline(1), layer(2), clear(3)}},
    {"MP_calcPixelSepia", &forceCPU_MP_calcPixelSepia, ESpeedTestKind::Picture,
     {spline(0), value(1, 0.5f, 0), value(1, 0.5f, 1), value(1, 0.5f, 2), layer(2), clear(3)}},
    {"MP_calcPixelPosterize", &forceCPU_MP_calcPixelPosterize, ESpeedTestKind::Picture,
     {value(0, 0.5f), layer(1), clear(2)}},
    {"MP_calcPixelSharpen", &forceCPU_MP_calcPixelSharpen, ESpeedTestKind::Picture,
     {value(0, 0.5f), spline(1), layer(2), clear(3)}},
    {"MP_calcPixelLocalWhitebalance", &forceCPU_MP_calcPixelLocalWhiteBalance, ESpeedTestKind::Picture,
     {value(0, 0.01f), value(1, 0.5f), layer(2), clear(3)}},
    {"MP_calcPixelLightShadow", &forceCPU_MP_calcPixelLightShadow, ESpeedTestKind::Picture,
     {value(0, 0.4f), value(1, 0.6f), value(2, 0.4f), value(3, 0.6f), layer(4), clear(5)}},
    {"MP_calcPixelColorLightShadow", &forceCPU_MP_calcPixelColorLightShadow, ESpeedTestKind::Picture,
     {value(0, 0.4f), value(1, 0.6f), layer(2), clear(3)}},
    {"MP_calcPixelHSL", &forceCPU_MP_calcPixelHSL, ESpeedTestKind::Picture,
     {value(0, 0.4f), value(1, 0.6f), value(2, 0.7f), spline(3), layer(4), clear(5)}},
    {"MP_calcPixelVignette", &forceCPU_MP_calcPixelVignette, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f, 0), value(3, 0.5f, 1), layer(5), clear(6)}},
    {"MP_calcPixelLensCorrection", &forceCPU_MP_calcPixelLensCorrection, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f, 0), value(1, 0.5f, 1), layer(2), clear(3)}},
    {"MP_calcPixelAirbag", &forceCPU_MP_calcPixelAirbag, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f), value(2, 0.5f, 0), value(2, 0.5f, 1), layer(3), clear(4)}},
    {"MP_calcPixelWaveDistort", &forceCPU_MP_calcPixelWaveDistort, ESpeedTestKind::Picture,
     {value(0, 0.5f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(4, 0.5f), spline(5), layer(6),
      clear(7)}},
    {"MP_calcPixelColorPalette", &forceCPU_MP_calcPixelColorPalette, ESpeedTestKind::Picture,
     {value(0, 0.4f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(4, 0.5f), value(5, 0.5f),
      value(6, 0.5f), value(7, 0.5f), layer(8), clear(9)}},
    {"MP_calcPixelBleachBypass", &forceCPU_MP_calcPixelBleachBypass, ESpeedTestKind::Picture,
     {value(0, 0.25f), value(1, 0.5f), spline(2), layer(3), clear(4)}},
    {"MP_calcPixelColorSpaceConversion", &forceCPU_MP_calcPixelColorSpaceConversion, ESpeedTestKind::Picture,
     {value(0, 0.5f, 0), value(0, 0.5f, 1), value(0, 0.5f, 2), value(0, 0.5f, 3), value(0, 0.5f, 4),
      value(0, 0.5f, 5), value(0, 0.5f, 6), value(0, 0.5f, 7), value(0, 0.5f, 8)}},
    {"MP_calcPixelHDRaverage", &forceCPU_MP_calcPixelHDRaverage, ESpeedTestKind::Weight, {value(2, 0.1f)}},
    {"MP_calcPixelFastHDRentropy", &forceCPU_MP_calcPixelFastHDRentropy, ESpeedTestKind::Weight,
     {value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelFastHDRrgrbgb", &forceCPU_MP_calcPixelFastHDRrgrbgb, ESpeedTestKind::Weight,
     {value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelFastHDRdistance", &forceCPU_MP_calcPixelFastHDRdistance, ESpeedTestKind::Weight,
     {value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelHDRlumentropy", &forceCPU_MP_calcPixelHDRlumentropy, ESpeedTestKind::Weight,
     {value(0, 0.0f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelHDRlumrgb", &forceCPU_MP_calcPixelHDRlumrgb, ESpeedTestKind::Weight,
     {value(0, 0.0f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelHDRlinear", &forceCPU_MP_calcPixelHDRlinear, ESpeedTestKind::Weight,
     {value(0, 0.0f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelHDRquadriclinear", &forceCPU_MP_calcPixelHDRquadriclinear, ESpeedTestKind::Weight,
     {value(0, 0.0f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelHDRsatlig", &forceCPU_MP_calcPixelHDRsatlig, ESpeedTestKind::Weight,
     {value(0, 0.0f), value(1, 0.5f), value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelFastHDRabsdist", &forceCPU_MP_calcPixelFastHDRabsdist, ESpeedTestKind::Weight,
     {value(2, 0.5f), value(3, 0.5f), value(5, 0.5f)}},
    {"MP_calcPixelDeNoiseHD", &forceCPU_MP_calcPixelDeNoiseHD, ESpeedTestKind::SmallPicture,
     {value(0, 0.5f), value(1, 0.445f), spline(2), layer(3), clear(4)}},
    {"MP_calcPixelDeNoiseLumHD", &forceCPU_MP_calcPixelDeNoiseLumHD, ESpeedTestKind::SmallPicture,
     {value(0, 0.5f), value(1, 0.445f), spline(2), layer(3), clear(4)}},
};

// Changes one row of the record in place. write.m_iRow must be a valid row of record.p.
void applyRowWrite(MP_Params &record, const SRowWrite &write)
{
    float *row = record.p[write.m_iRow];
    switch (write.m_eKind) {
    case SRowWrite::Value:
        row[write.m_iColumn] = write.m_fValue;
        break;
    case SRowWrite::Layer:
        row[0] = 0.0f;
        row[1] = 100.0f;
        break;
    // Writes six (x, y) pairs with x equal to y into columns 0 to 11. For example, k = 2 sets
    // columns 4 and 5 to 0.4.
    case SRowWrite::Spline: {
        const float points[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        for (int k = 0; k < 6; ++k)
            row[2 * k] = row[2 * k + 1] = points[k];
        break;
    }
    case SRowWrite::Clear:
        // The size of one row clears exactly the written row and leaves its neighbours untouched.
        std::memset(row, 0, sizeof record.p[0]);
        break;
    }
}

// A decimal in the stream's default format.
std::string decimal(double v)
{
    // The default stream format keeps six significant digits, so 1234.5678 prints as "1234.57" in
    // the log lines.
    std::ostringstream out;
    out << v;
    return out.str();
}

// A stored count or flag: the decimal integer at key, 0 when missing or
// unreadable.
uint64_t readStoredNumber(const QSettings &settings, const char *key)
{
    bool ok = false;
    // Trims the text first, so " 7 " reads as 7. Text that is not a number makes ok false, and the
    // value reads as 0.
    const uint64_t v = settings.value(QLatin1String(key)).toString().trimmed().toULongLong(&ok);
    return ok ? v : 0;
}

void reportWrite(CSettingsFile &settings)
{
    // Only logs the failure; callers carry on with the flags already set in memory.
    if (settings.Sync() != QSettings::NoError)
        PL_Log("kernel.ini could not be written: %s", qPrintable(settings.Path()));
}

// Matches the std::malloc in compareKernelSpeeds, so both test pictures are freed on every return,
// including the early one.
struct SFreeBuffer
{
    void operator()(uint16_t *p) const { std::free(p); }
};
using SPictureBuffer = std::unique_ptr<uint16_t, SFreeBuffer>;

} // namespace

// An empty function returns calibrationTime to the engine clock.
void OpenCLManager::setCalibrationClock(MP_CalibrationClock clock)
{
    std::lock_guard<std::mutex> guard(s_SeamMutex);
    s_clock = std::move(clock);
}

void OpenCLManager::setCalibrationPictureSides(int side, int hdSide)
{
    std::lock_guard<std::mutex> guard(s_SeamMutex);
    // A side of 0 or below restores its default rather than giving an empty test picture.
    s_iPictureSide = side > 0 ? side : 1730;
    s_iHDPictureSide = hdSide > 0 ? hdSide : 500;
}

// Copies the clock under the lock and calls it after the lock is released. A clock that calls a
// setter of this file therefore does not lock s_SeamMutex twice.
double OpenCLManager::calibrationTime() const
{
    MP_CalibrationClock clock;
    {
        std::lock_guard<std::mutex> guard(s_SeamMutex);
        clock = s_clock;
    }
    return clock ? clock() : MP_UI_GetTimeDifference();
}

QString OpenCLManager::kernelSpeedFilePath()
{
    return PL_UserDataFolder() + QStringLiteral("/kernel.ini");
}

bool OpenCLManager::checkKernelSpeed(const char *name, int32_t width, int32_t height, uint16_t *source,
                                     uint16_t *destination, uint32_t inBytesPerPixel, uint32_t outBytesPerPixel,
                                     MP_Params *params, bool writeInput, bool readOutput, double copyTime)
{
    MP_EngineLock lock;
    // Each run reports no progress (category -1). It returns the clock reading taken right after
    // executeKernel.
    const auto run = [&] {
        executeKernel(name, static_cast<uint32_t>(width), static_cast<uint32_t>(height), source, destination,
                      inBytesPerPixel, outBytesPerPixel, params, -1, 0.0f, 0.0f, writeInput, readOutput);
        return calibrationTime();
    };
    // Turns off the per-run timing line for both timed runs; it is switched back on at the end,
    // whatever it was before.
    MP_UI_SetShowExexcuteKernelOutput(0);
    // The first run is forced onto the CPU. The second runs with forced mode 0, where
    // chooseCalcMode may still pick the CPU, in which case both times are CPU times.
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    MP_UI_SetTime();
    const double cpuTime = run();
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetTime();
    const double deviceTime = run();
    // Example: cpuTime 100, copyTime 20 and deviceTime 150 give 0.8, so the kernel stays on the
    // CPU. cpuTime 100, copyTime 0 and deviceTime 90 give 1.11, so it goes to the device. A
    // deviceTime of 0 gives infinity or NaN.
    const double ratio = (cpuTime + copyTime) / deviceTime;
    bool staysOnCpu = false;
    // A comparison with NaN is false, so without the isnan test a 0/0 timing would keep the kernel
    // on the CPU.
    if (ratio >= static_cast<double>(kDeviceWinsRatio) || std::isnan(ratio)) {
        PL_LogLine(std::string(name) + " --> GPU: " + decimal(deviceTime) + " vs CPU: " + decimal(cpuTime));
    } else {
        PL_LogLine(std::string(name) + " --> CPU: " + decimal(cpuTime) + " vs GPU: " + decimal(deviceTime));
        staysOnCpu = true;
    }
    MP_UI_SetShowExexcuteKernelOutput(1);
    return staysOnCpu;
}

void OpenCLManager::compareKernelSpeeds()
{
    MP_EngineLock lock;
    int side = 0;
    int hdSide = 0;
    {
        std::lock_guard<std::mutex> guard(s_SeamMutex);
        side = s_iPictureSide;
        // Clamped to side because both buffers are sized from side; the small picture must fit in
        // them.
        hdSide = std::min(s_iHDPictureSide, s_iPictureSide);
    }
    PL_LogLine("_____________________________________________________________");
    PL_LogLine("Checking kernel specific execution speeds");
    // Three 16-bit channels per pixel, matching the 6 bytes per pixel passed to every run. A side
    // of 1730 gives 8,978,700 values, or 17,957,400 bytes per buffer.
    const size_t values = static_cast<size_t>(side) * static_cast<size_t>(side) * 3;
    SPictureBuffer source(static_cast<uint16_t *>(std::malloc(values * sizeof(uint16_t))));
    SPictureBuffer dest(static_cast<uint16_t *>(std::malloc(values * sizeof(uint16_t))));
    // Returns before any flag, forced mode or timing-line setting is changed.
    if (!source || !dest)
        return;
    // Values lie in 0..32766.
    for (size_t i = 0; i < values; ++i)
        source.get()[i] = static_cast<uint16_t>(std::rand() % 32767);
    std::memset(dest.get(), 0, values * sizeof(uint16_t));

    // Starts from all zeros; the tests' row writes then build on this record for the whole
    // measurement.
    MP_Params record{};
    MP_UI_GetLuminanzConvRGB(&record.lumr, &record.lumg, &record.lumb);
    record.lummin = 0.1f;
    record.lummax = 0.9f;
    record.previewscalingfactor = 1.0f;
    record.kernel_exponent = MP_UI_GetKernelExponent();
    record.loopstep = MP_UI_GetLoopstep();

    // A kernel whose flag keeps it on the CPU could not be timed on the device.
    for (const SSpeedTest &test : s_SpeedTests)
        *test.m_pFlag = 0;

    PL_LogLine("Calulating GPU buffer copy time ...");
    // Row 1 is zeroed for the Negative runs below; row 0 is still all zero from the value
    // initialisation.
    applyRowWrite(record, clear(1));
    // Times the Negative kernel on the full test picture in 6-byte pixels. upload and readBack
    // become writeInput and readOutput, which only a whole-picture device run uses.
    const auto negative = [&](bool upload, bool readBack) {
        executeKernel("MP_calcPixelNegative", side, side, source.get(), dest.get(), 6, 6, &record, -1, 0.0f, 1.0f,
                      upload, readBack);
        return calibrationTime();
    };
    // Its time is discarded. It runs under whatever forced mode is set at that moment, before the
    // automatic mode is set.
    negative(true, true);
    MP_UI_SetCalcForceMode(0);
    // Timed with both the upload and the read-back.
    const double withCopy = negative(true, true);
    // Uploads without reading back, so the result stays in the kept buffers. The next run then
    // needs no transfer at all.
    negative(true, false);
    const double withoutCopy = negative(false, false);
    // A difference of two timings, so it can be near zero or negative. For example, 50 and 35 give
    // 15. When both runs went to the CPU it measures no transfer.
    const double copyTime = withCopy - withoutCopy;
    PL_LogLine("Time with Buffercopy: " + decimal(withCopy));
    PL_LogLine("Time without Buffercopy: " + decimal(withoutCopy));
    PL_LogLine("Time Buffercopy: " + decimal(copyTime));

    // Picture tests run without transfers and charge copyTime to the CPU side of the ratio. Weight
    // tests output 2-byte pixels and upload and read back within their own runs, so they are
    // charged no copy time.
    for (const SSpeedTest &test : s_SpeedTests) {
        for (const SRowWrite &write : test.m_Rows)
            applyRowWrite(record, write);
        const bool weight = test.m_eKind == ESpeedTestKind::Weight;
        // Small-picture tests use the top-left part of the same buffers, which fits because hdSide
        // is at most side.
        const int testSide = test.m_eKind == ESpeedTestKind::SmallPicture ? hdSide : side;
        *test.m_pFlag = checkKernelSpeed(test.m_pKernel, testSide, testSide, source.get(), dest.get(), 6,
                                         weight ? 2 : 6, &record, weight, weight, weight ? 0.0 : copyTime)
                            ? 1
                            : 0;
    }
    // HDRloglinear has no test; 0 lets the mode choice consider the device for it.
    forceCPU_MP_calcPixelHDRloglinear = 0;
    // Both HD sharpen kernels take over the DeNoiseHD result instead of being timed. The mirror
    // flags are the only stored flags this measurement leaves unchanged.
    forceCPU_MP_calcPixelHDSharpen = forceCPU_MP_calcPixelDeNoiseHD;
    forceCPU_MP_calcPixelHDLumSharpen = forceCPU_MP_calcPixelDeNoiseHD;
    // The device results of the test picture are nobody's input.
    releaseKeptBuffers();
}

bool OpenCLManager::kernelSpeedFromSettings()
{
    MP_EngineLock lock;
    const QString path = kernelSpeedFilePath();
    // A file that is not read asks for a measurement, as a missing one does.
    if (!PL_IsReadableSettingsFile(path))
        return false;
    // Opened for writing because a successful load writes the raised counter back.
    const std::unique_ptr<CSettingsFile> file = PL_WriteSettingsFileWithRoom(path);
    CSettingsFile &settings = *file;
    // A missing or unreadable counter reads as 0, so the first load after a measurement gives 1.
    const uint64_t loads = readStoredNumber(settings, kLoadedKey) + 1;
    // For example, a stored 19 gives 20, which is more than 19. The counter returns to 0 and the
    // caller measures again and saves.
    if (loads > kLoadsPerMeasurement) {
        forceCPU_MP_loaded = 0;
        return false;
    }
    // The cast is safe in range, since at most 19 gets here.
    forceCPU_MP_loaded = static_cast<int32_t>(loads);
    settings.setValue(QLatin1String(kLoadedKey), forceCPU_MP_loaded);
    for (size_t i = 0; i < kReadBackFlags; ++i)
        *s_StoredFlags[i].m_pFlag = readStoredNumber(settings, s_StoredFlags[i].m_pKey) != 0 ? 1 : 0;
    // Writes back only the raised counter; the flags are read, not rewritten.
    reportWrite(settings);
    return true;
}

void OpenCLManager::kernelSpeedToSettings()
{
    MP_EngineLock lock;
    // All 48 flags are written, including the ten that loading ignores, so the file always has
    // every key.
    const std::unique_ptr<CSettingsFile> file = PL_WriteSettingsFileWithRoom(kernelSpeedFilePath());
    CSettingsFile &settings = *file;
    // After a due measurement the counter is 0, which starts a new cycle of 19 loads.
    settings.setValue(QLatin1String(kLoadedKey), forceCPU_MP_loaded);
    for (const SStoredFlag &flag : s_StoredFlags)
        settings.setValue(QLatin1String(flag.m_pKey), *flag.m_pFlag);
    reportWrite(settings);
}

int32_t OpenCLManager::startDeviceMode(int32_t mode, bool calibrate)
{
    MP_EngineLock lock;
    // Short-circuit order matters. The limit is set first; a device that reports no limit returns
    // 0 but leaves 0.0, which the second test catches. init runs only for a mode with a limit, so
    // a failed bring-up never builds the program.
    if (setMaxMemAllocSize(mode) != 0 || !(MP_UI_GetMaxMemAllocSize(mode) > 0.0) || init(mode) != 0) {
        // A mode that did not come up is never chosen.
        MP_UI_SetMaxMemAllocSize(mode, 0.0);
        return -1;
    }
    // Loading or measuring needs the device mode up, so it comes after init. Without calibrate,
    // neither the file nor the flags are touched.
    if (calibrate && !kernelSpeedFromSettings()) {
        // Reached when the file is missing or unreadable, or a measurement is due. Its result is
        // saved at once.
        compareKernelSpeeds();
        kernelSpeedToSettings();
    }
    return 0;
}

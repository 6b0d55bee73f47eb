// The exposure-series files and the curves of created exposures.

#include "model/exposureseriesexport.h"

#include "model/progressreport.h"
#include "model/resultwriter.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace exposureexport {

namespace {

constexpr unsigned kCategory = 4;

// Lets Bitmap unload the FreeImage bitmap on every return of WriteExposureFile, including a failed
// save.
struct SBitmapDeleter
{
    void operator()(FIBITMAP *bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, SBitmapDeleter>;

// The offset is built in size_t so that y × width × channels cannot overflow int on large
// pictures; in a 4000-wide RGB picture, row 2 starts at value 24000.
const uint16_t *pixelRow(const uint16_t *buffer, int width, int y, int channels)
{
    return buffer + static_cast<size_t>(y) * static_cast<size_t>(width) * static_cast<size_t>(channels);
}

// The alpha of pixel x of row y: opaque for the first picture.
uint16_t alphaAt(const uint16_t *automatic, const int16_t *manual, int width, int y, int x, bool opaque)
{
    // The weight maps hold one value per pixel, with no channels. If either map is missing, the
    // pixel is also fully opaque.
    if (opaque || !automatic || !manual)
        return 65535;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return Alpha16(automatic[at], manual[at]);
}

// Keeps the high byte of each 16-bit value, so 0x1234 becomes 0x12. The FI_RGBA_ indices place the
// channels in FreeImage's byte order.
void fill8(FIBITMAP *bitmap, const uint16_t *picture, const uint16_t *automatic, const int16_t *manual, int width,
           int height, bool opaque)
{
    for (int y = 0; y < height; ++y) {
        // FreeImage's first scan line is the picture's last row.
        BYTE *line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        const uint16_t *row = pixelRow(picture, width, y, 3);
        for (int x = 0; x < width; ++x) {
            BYTE *p = line + static_cast<size_t>(x) * 4;
            p[FI_RGBA_RED] = static_cast<BYTE>(row[x * 3] >> 8);
            p[FI_RGBA_GREEN] = static_cast<BYTE>(row[x * 3 + 1] >> 8);
            p[FI_RGBA_BLUE] = static_cast<BYTE>(row[x * 3 + 2] >> 8);
            p[FI_RGBA_ALPHA] = static_cast<BYTE>(alphaAt(automatic, manual, width, y, x, opaque) >> 8);
        }
    }
}

// Copies the 16-bit values unchanged into FIRGBA16 pixels, turned upright in the same way as
// fill8.
void fill16(FIBITMAP *bitmap, const uint16_t *picture, const uint16_t *automatic, const int16_t *manual, int width,
            int height, bool opaque)
{
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<FIRGBA16 *>(FreeImage_GetScanLine(bitmap, height - 1 - y));
        const uint16_t *row = pixelRow(picture, width, y, 3);
        for (int x = 0; x < width; ++x) {
            line[x].red = row[x * 3];
            line[x].green = row[x * 3 + 1];
            line[x].blue = row[x * 3 + 2];
            line[x].alpha = alphaAt(automatic, manual, width, y, x, opaque);
        }
    }
}

// Every value is mapped on its own, so bands of values on the engine's pool
// give the values of one pass; a 24-megapixel picture is mapped nine times
// in a row.
constexpr size_t kCurveBandValues = size_t{1} << 16;

// Shared by all band tasks of one ApplyCurve call. The curve needs 65536 entries, because any
// 16-bit source value indexes it.
struct SCurveJob
{
    const uint16_t *m_pSource;
    uint16_t *m_pTarget;
    size_t m_uCount;
    const uint16_t *m_pCurve;
    // Uses char rather than bool because std::vector<bool> packs flags into shared bytes, so tasks
    // setting neighbouring flags would write the same memory.
    std::vector<char> m_Done; // per band, written by its task alone
};

void mapCurveBand(SCurveJob &job, int band, int bands)
{
    // Integer division splits the values into contiguous bands: 100000 values in 3 bands give
    // 0–33333, 33333–66666 and 66666–100000, so each index falls in exactly one band.
    const size_t first = job.m_uCount * static_cast<size_t>(band) / static_cast<size_t>(bands);
    const size_t end = job.m_uCount * static_cast<size_t>(band + 1) / static_cast<size_t>(bands);
    // Each value is read before its own slot is written, so source and target may be the same
    // buffer.
    for (size_t i = first; i < end; ++i)
        job.m_pTarget[i] = job.m_pCurve[job.m_pSource[i]];
    // Set only after the whole band is written, so the caller's check treats only finished bands
    // as done.
    job.m_Done[static_cast<size_t>(band)] = 1;
}

// Adapts the pool's task signature: shared carries the job, and index and count select the band.
void curveBand(TaskFuncParams task)
{
    mapCurveBand(*static_cast<SCurveJob *>(task.shared), task.index, task.count);
}

} // namespace

QString ExposureFileName(const QString &chosen, int k)
{
    // Only the last dot counts, so "a.b.tiff" with k = 3 gives "a.b_03.tiff". The width of 2 is a
    // minimum, so k = 100 prints as "100".
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    const QString ending = dot < 0 ? chosen : chosen.mid(dot + 1);
    const QString base = dot < 0 ? chosen : chosen.left(dot);
    return QStringLiteral("%1_%2.%3").arg(base).arg(k, 2, 10, QLatin1Char('0')).arg(ending);
}

bool IsExposureFileName(const QString &name)
{
    return name.endsWith(QStringLiteral(".tif")) || name.endsWith(QStringLiteral(".tiff"));
}

uint16_t Alpha16(uint16_t automatic, int16_t manual)
{
    // The sum is taken in int before clamping: 65000 + 1000 gives 65535, and 100 − 300 gives 0.
    return static_cast<uint16_t>(std::clamp(int(automatic) + int(manual), 0, 65535));
}

SExposureSteps StepsOf(EExposureChoice choice)
{
    // Any value outside the enum falls through to the five-exposure steps.
    switch (choice) {
    case EXPOSURES_THREE:
        return {3, 4.0f, 0.25f};
    case EXPOSURES_NINE:
        return {9, 16.0f, 0.5f};
    case EXPOSURES_FIVE:
    default:
        return {5, 4.0f, 0.5f};
    }
}

std::vector<uint16_t> ExposureCurve(float exponent)
{
    std::vector<uint16_t> curve(65536);
    for (int v = 0; v < 65536; ++v) {
        // With exponent 2, v = 32768 gives 32768² / 65535 ≈ 16384.25, stored as 16384. For any
        // positive exponent, 0 and 65535 map to themselves.
        const float value = std::pow(static_cast<float>(v) * (1.0f / 65535.0f), exponent) * 65535.0f;
        curve[static_cast<size_t>(v)] = static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f));
    }
    return curve;
}

void ApplyCurve(const uint16_t *source, uint16_t *target, size_t count, const std::vector<uint16_t> &curve)
{
    SCurveJob job{source, target, count, curve.data(), {}};
    // The thread count is read under the engine lock, as the options write it.
    MP_EngineLock lock;
    // Fewer than 65536 values, or an ideal thread count of one or less, leave the whole job to the
    // calling thread as a single band.
    const int bands = count < kCurveBandValues ? 1 : std::max(1, MP_idealThreadCount);
    job.m_Done.assign(static_cast<size_t>(bands), 0);
    if (bands > 1) {
        TaskFuncParams task;
        task.shared = &job;
        task.count = bands;
        for (int i = 0; i < bands; ++i) {
            task.index = i;
            C_AddTask(curveBand, task);
        }
        // Waits for the queued bands before the loop below reads their flags.
        C_WaitTasks();
    }
    // A cancel request drops queued bands: the calling thread maps what is left.
    for (int i = 0; i < bands; ++i)
        if (job.m_Done[static_cast<size_t>(i)] == 0)
            mapCurveBand(job, i, bands);
}

EExposureFileResult WriteExposureFile(const QString &path, const uint16_t *picture, const uint16_t *automaticWeights,
                                      const int16_t *manualWeights, int width, int height, int index,
                                      const QString &metadataSource)
{
    // ".tiff" does not end in ".tif", so only the shorter ending selects 8 bits.
    const bool eightBit = path.endsWith(QStringLiteral(".tif"));
    if (!IsExposureFileName(path) || !picture) {
        CProgressReport::AddMessage(kCategory, CResultWriter::FileErrorText(path), 2);
        return EXPOSURE_FILE_ERROR;
    }
    // A width or height of zero or less yields no bitmap, and the call then returns the
    // out-of-memory result below.
    Bitmap bitmap(width > 0 && height > 0
                      ? (eightBit ? FreeImage_Allocate(width, height, 32)
                                  : FreeImage_AllocateT(FIT_RGBA16, width, height, 64))
                      : nullptr);
    if (!bitmap) {
        CProgressReport::AddMessage(
            kCategory,
            QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 2);
        return EXPOSURE_FILE_NO_MEMORY;
    }
    const bool opaque = index == 0;
    if (eightBit)
        fill8(bitmap.get(), picture, automaticWeights, manualWeights, width, height, opaque);
    else
        fill16(bitmap.get(), picture, automaticWeights, manualWeights, width, height, opaque);
    return CResultWriter::SaveBitmap(bitmap.get(), path, metadataSource) ? EXPOSURE_FILE_WRITTEN
                                                                        : EXPOSURE_FILE_ERROR;
}

} // namespace exposureexport

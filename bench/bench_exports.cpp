// The exports of a 24-megapixel picture against the plain writes they end in:
// the web animation's 14 frames (wipe, scaling, JPEG through the result
// writer, as the main window runs them: without effect passes a frame
// rewrites only the columns that changed and is scaled only when it did)
// against 14 FreeImage_Save of frames of that size; the VRML world at density
// 1 against one QFile::write of its bytes; nine created exposures (curve and
// 16-bit TIFF through the writer) against nine FreeImage_Save of 16-bit TIFFs.

#include "bench_support.h"

#include "engine/imaging/zoom.h"
#include "model/depthexport.h"
#include "model/exposureseriesexport.h"
#include "model/resultwriter.h"
#include "model/webanimation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace benchsupport;

// A function-local static, so the picture is built on the first call only; BM_WebAnimation first
// calls result() and merged() inside its timed loop, so when no earlier benchmark has called them,
// its first iteration also pays for building them.
const std::vector<uint16_t> &result()
{
    static const std::vector<uint16_t> s_Picture = makePhotoPicture({7, 0.2f, 0.5f, 0.2f, 0.002f, 0.1f});
    return s_Picture;
}
// The second picture, with another parameter set: the other side of the wipe and the source of the
// VRML grid.
const std::vector<uint16_t> &merged()
{
    static const std::vector<uint16_t> s_Picture = makePhotoPicture({9, 0.4f, -0.2f, 0.1f, 0.004f, 0.05f});
    return s_Picture;
}

// Converts interleaved 16-bit RGB to a new 24-bit bitmap that the caller must unload, keeping the
// high byte of each channel (40000 becomes 156).
FIBITMAP *bitmap24(const std::vector<uint16_t> &picture, int w, int h)
{
    FIBITMAP *bitmap = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE *line = FreeImage_GetScanLine(bitmap, h - 1 - y);
        // Channel c goes to byte 2 - c, so red, green and blue are stored in the reverse order
        // within each pixel.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                line[x * 3 + (2 - c)] = BYTE(picture[(size_t(y) * w + x) * 3 + c] >> 8);
    }
    return bitmap;
}

void BM_WebAnimation(benchmark::State &state)
{
    startEngine(1.0f);
    const QSize size = webanimation::WebFrameSize(kWidth, kHeight, 0);
    std::vector<uint16_t> mix(kPixels * 3);
    std::vector<uint16_t> frame(size_t(size.width()) * size.height() * 3);
    // The temporary directory and its files are removed when it goes out of scope; file names
    // depend only on i, so each iteration overwrites the previous one's files.
    QTemporaryDir dir;
    for (auto _ : state) {
        // Built inside the loop, so every iteration starts the wipe from its first frame and the
        // construction is timed.
        webanimation::CWipeFrames wipe(mix.data(), result().data(), merged().data(), kWidth, kHeight, false);
        for (int i = 0; i < webanimation::FRAME_COUNT; ++i) {
            // When Fill reports no change, frame still holds the last scaled frame, and that is
            // what is saved again.
            if (wipe.Fill(i)) {
                webanimation::RunEffectPasses({mix.data(), kWidth, kHeight, kWidth, kHeight, 0, 0, nullptr}, {}, i);
                MP_MT_zoomPreviewPicture(mix.data(), frame.data(), float(size.width()), float(size.height()),
                                         float(size.width()), float(kWidth), float(kHeight), 0, 0, float(kWidth),
                                         float(kHeight));
            }
            // JPEG quality 80 matches the floor's FreeImage_Save, so the two differ only in the
            // work before the write.
            CResultWriter::SaveImageFile(dir.filePath(QString::asprintf("%04d.jpg", i)), frame.data(), 80, false,
                                         size.width(), size.height(), QString(), nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * webanimation::FRAME_COUNT);
}

// Scales and converts one frame before the timer, then times only FRAME_COUNT JPEG saves of that
// same bitmap.
void BM_WebAnimationFloor(benchmark::State &state)
{
    startEngine(1.0f);
    const QSize size = webanimation::WebFrameSize(kWidth, kHeight, 0);
    std::vector<uint16_t> frame(size_t(size.width()) * size.height() * 3);
    MP_MT_zoomPreviewPicture(result().data(), frame.data(), float(size.width()), float(size.height()),
                             float(size.width()), float(kWidth), float(kHeight), 0, 0, float(kWidth), float(kHeight));
    FIBITMAP *bitmap = bitmap24(frame, size.width(), size.height());
    QTemporaryDir dir;
    for (auto _ : state)
        for (int i = 0; i < webanimation::FRAME_COUNT; ++i)
            FreeImage_Save(FIF_JPEG, bitmap,
                           QFile::encodeName(dir.filePath(QString::asprintf("%04d.jpg", i))).constData(), 80);
    FreeImage_Unload(bitmap);
    state.SetItemsProcessed(state.iterations() * webanimation::FRAME_COUNT);
}

// The grid of density 1 on the 24-megapixel picture.
std::vector<uint16_t> vrmlGrid(QSize *size)
{
    *size = depthexport::VrmlGridSize(1.0f, kWidth, kHeight);
    // size is written through the pointer before the grid is sized from it, so the caller gets the
    // dimensions the grid was built with.
    std::vector<uint16_t> grid(size_t(size->width()) * size->height() * 3);
    MP_MT_zoomPreviewPicture(merged().data(), grid.data(), float(size->width()), float(size->height()),
                             float(size->width()), float(kWidth), float(kHeight), 0, 0, float(kWidth), float(kHeight));
    return grid;
}

// A hollow base with falloff and the other fields at their defaults; both VRML benchmarks build
// the same shape.
depthexport::SVrmlShape vrmlShape()
{
    depthexport::SVrmlShape shape;
    shape.m_iBase = depthexport::VRML_HOLLOW;
    shape.m_bFalloff = true;
    return shape;
}

void BM_Vrml(benchmark::State &state)
{
    startEngine(1.0f);
    QSize size;
    const std::vector<uint16_t> grid = vrmlGrid(&size);
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new QFile each iteration: opening, writing and closing (when it goes out of scope) are
        // all timed.
        QFile file(dir.filePath(QStringLiteral("vrml.wrl")));
        file.open(QIODevice::WriteOnly);
        depthexport::WriteVrmlWorld(file, grid.data(), size.width(), size.height(), vrmlShape(), QStringLiteral("bench"),
                                    nullptr, nullptr);
        // The byte counter grows by the file's size each iteration, so the report gives bytes per
        // second.
        state.SetBytesProcessed(state.bytes_processed() + file.size());
    }
}

// Writes the world once into a QBuffer before the timer, so the loop times only opening the file
// and writing the same bytes.
void BM_VrmlFloor(benchmark::State &state)
{
    startEngine(1.0f);
    QSize size;
    const std::vector<uint16_t> grid = vrmlGrid(&size);
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    depthexport::WriteVrmlWorld(text, grid.data(), size.width(), size.height(), vrmlShape(), QStringLiteral("bench"),
                                nullptr, nullptr);
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile file(dir.filePath(QStringLiteral("vrml.wrl")));
        file.open(QIODevice::WriteOnly);
        file.write(text.data());
        state.SetBytesProcessed(state.bytes_processed() + text.size());
    }
}

void BM_CreatedExposures(benchmark::State &state)
{
    startEngine(1.0f);
    const exposureexport::SExposureSteps steps = exposureexport::StepsOf(exposureexport::EXPOSURES_NINE);
    std::vector<uint16_t> exposure(kPixels * 3);
    QTemporaryDir dir;
    for (auto _ : state) {
        // Each step multiplies the exponent by m_fFactor, so step k uses m_fFirstExponent *
        // m_fFactor^(k - 1); a first exponent of 0.5 with a factor of 2 gives 0.5, 1, 2 and so on.
        float exponent = steps.m_fFirstExponent;
        for (int k = 1; k <= steps.m_iCount; ++k) {
            // exposure.size() counts channel values, three per pixel, not pixels.
            exposureexport::ApplyCurve(result().data(), exposure.data(), exposure.size(),
                                       exposureexport::ExposureCurve(exponent));
            CResultWriter::SaveImageFile(exposureexport::ExposureFileName(dir.filePath(QStringLiteral("e.tiff")), k),
                                         exposure.data(), 100, false, kWidth, kHeight, QString(), nullptr);
            exponent *= steps.m_fFactor;
        }
    }
    state.SetItemsProcessed(state.iterations() * steps.m_iCount);
}

void BM_CreatedExposuresFloor(benchmark::State &state)
{
    startEngine(1.0f);
    // The same parameter set result() uses, as a 16-bit RGB bitmap built before the timer.
    FIBITMAP *bitmap = makePhotoBitmap({7, 0.2f, 0.5f, 0.2f, 0.002f, 0.1f}, FIT_RGB16);
    QTemporaryDir dir;
    // The count of 9 is fixed here, where the measured run takes steps.m_iCount.
    for (auto _ : state)
        for (int k = 1; k <= 9; ++k)
            FreeImage_Save(FIF_TIFF, bitmap,
                           QFile::encodeName(dir.filePath(QStringLiteral("f_%1.tiff").arg(k))).constData(), TIFF_NONE);
    FreeImage_Unload(bitmap);
    state.SetItemsProcessed(state.iterations() * 9);
}

// Each measurement beside its floor, alternating in one run.
const bool s_bRegistered = [] {
    // Registering both rounds puts each name twice in the output, each floor directly before its
    // measurement.
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("BM_WebAnimationFloor", BM_WebAnimationFloor)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
        benchmark::RegisterBenchmark("BM_WebAnimation", BM_WebAnimation)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
        benchmark::RegisterBenchmark("BM_VrmlFloor", BM_VrmlFloor)
            ->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
        benchmark::RegisterBenchmark("BM_Vrml", BM_Vrml)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
        benchmark::RegisterBenchmark("BM_CreatedExposuresFloor", BM_CreatedExposuresFloor)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
        benchmark::RegisterBenchmark("BM_CreatedExposures", BM_CreatedExposures)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    }
    // Returning true lets the lambda initialise a namespace-scope constant, so registration
    // happens during static initialisation, before the benchmarks run.
    return true;
}();

} // namespace

// Parallel image loader: waves, queue order, check mode, formats and bad
// files.

#include "model/exposure.h"
#include "model/imageloader.h"

#include "tests/model/test_model_support.h"
#include "tests/support/bitmapcompare.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace modeltest;
using testsupport::LogCapture;

namespace {

// Provides a temporary folder and helpers that write test files into it, condense the recorded
// progress events, and unload a loader's bitmaps.
class ImageLoader : public ModelTest
{
protected:
    QString writeJpeg(const char *name, int width, int height)
    {
        const Bitmap bitmap = makePatternBitmap(width, height);
        return saveBitmap(m_Dir, name, bitmap.get(), FIF_JPEG);
    }
    // Writes raw bytes under the given name, for files that are not valid pictures.
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = m_Dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The reports compressed to "L <name>" per started file and "P" per
    // progress fraction.
    std::vector<std::string> waveTrace() const
    {
        std::vector<std::string> out;
        // Events arrive in the order they were recorded, so the trace shows how file starts and
        // progress steps interleave.
        for (const auto &e : m_Reporter.events()) {
            if (e.kind == "progress")
                out.push_back("P");
            else if (e.kind == "text" && e.text.startsWith(QStringLiteral("Lade Bild: ")))
                out.push_back("L " + e.text.mid(11).toStdString());
        }
        return out;
    }
    static void unloadAll(CImageLoader &loader)
    {
        // Null entries are failed loads and CHECK_MARKER entries are check-mode placeholders;
        // neither owns a picture to unload.
        for (FIBITMAP *bitmap : loader.m_vecBitmaps)
            if (bitmap && bitmap != CImageLoader::CHECK_MARKER)
                CPictureFile::Unload(bitmap);
    }

    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(ImageLoader, EmptyQueueOpensProgressAndReturns)
{
    CImageLoader loader;
    // The default concurrency is the machine's ideal thread count.
    EXPECT_EQ(loader.m_iConcurrency, QThread::idealThreadCount());
    loader.Load();
    EXPECT_TRUE(loader.m_vecBitmaps.isEmpty());
    EXPECT_TRUE(loader.m_vecPreviewLuminance.isEmpty());
    const auto events = m_Reporter.events();
    // With nothing queued, the loader still opens category 1, sets its title and adds one status
    // text, and reports nothing else.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "open");
    EXPECT_EQ(events[0].category, 1u);
    EXPECT_EQ(events[1].kind, "title");
    EXPECT_EQ(events[1].text, QStringLiteral("Bilder laden"));
    EXPECT_EQ(events[2].text, QStringLiteral("Ladevorgang"));
    EXPECT_FALSE(loader.HasNext());
    EXPECT_TRUE(loader.AllFinished());
}

// Large files first, so that later threads finish before earlier ones.
TEST_F(ImageLoader, WavesOfTheConcurrencyAndResultsInQueueOrder)
{
    const int widths[5] = {900, 24, 700, 16, 40};
    CImageLoader loader;
    // Two threads per wave, so the five files run as waves of two, two and one.
    loader.m_iConcurrency = 2;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "f" + std::to_string(i) + ".jpg";
        loader.Enqueue(writeJpeg(name.c_str(), widths[i], 20 + i), true);
    }
    LogCapture log;
    loader.Load();
    EXPECT_TRUE(loader.m_vecThreads.isEmpty());
    EXPECT_FALSE(loader.HasNext());
    ASSERT_EQ(loader.m_vecBitmaps.size(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(loader.m_vecBitmaps[i], nullptr);
        EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[i]), unsigned(widths[i]));
        EXPECT_EQ(FreeImage_GetHeight(loader.m_vecBitmaps[i]), unsigned(20 + i));
        EXPECT_EQ(loader.m_vecPreviewLuminance[i], -1.0f);
    }
    // Each wave starts its files and then reports one progress step per file; the last wave starts
    // f4 alone. Results still land at their queue index, even though smaller later files finish
    // first.
    const std::vector<std::string> expected = {"L f0.jpg", "L f1.jpg", "P", "P", "L f2.jpg", "L f3.jpg",
                                               "P",        "P",        "L f4.jpg", "P"};
    EXPECT_EQ(waveTrace(), expected);
    EXPECT_EQ(m_Reporter.events().back().progress, 1.0f);
    // Each load logs its time with the file's full path.
    EXPECT_TRUE(log.contains(" ms Load: " + m_Dir.filePath(QStringLiteral("f0.jpg")).toStdString()));
    // Unloaded before the second run, because the fixture's teardown expects no bitmap left in
    // place.
    unloadAll(loader);

    // A second run appends behind the first results.
    loader.Enqueue(writeJpeg("g.jpg", 30, 10), true);
    // A second Load keeps the earlier results and appends, so g.jpg lands at index 5.
    loader.Load();
    ASSERT_EQ(loader.m_vecBitmaps.size(), 6);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[5]), 30u);
    CPictureFile::Unload(loader.m_vecBitmaps[5]);
}

// Check mode reads only what identifies the file: a damaged JPEG passes the
// check (its pixels are never decoded) and fails the load.
TEST_F(ImageLoader, CheckModeDecodesNothingAndBadFilesGiveNull)
{
    const QString text = writeFile("notes.txt", "just some words\n");
    // The file starts like a JPEG but is followed only by filler, so it has no decodable image
    // data.
    const QString damaged = writeFile("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'x'));
    const QString good = writeJpeg("good.jpg", 12, 9);

    CImageLoader check;
    // Enqueueing with false selects check mode; true loads the pixels.
    for (const QString &path : {text, damaged, good})
        check.Enqueue(path, false);
    check.Load();
    ASSERT_EQ(check.m_vecBitmaps.size(), 3);
    EXPECT_EQ(check.m_vecBitmaps[0], nullptr);
    // Files that pass the check get CHECK_MARKER instead of a bitmap; only the text file gets
    // null.
    EXPECT_EQ(check.m_vecBitmaps[1], CImageLoader::CHECK_MARKER);
    EXPECT_EQ(check.m_vecBitmaps[2], CImageLoader::CHECK_MARKER);
    const std::vector<std::string> texts = m_Reporter.texts();
    std::vector<std::string> errors;
    for (const std::string &t : texts)
        if (t.rfind("1/2 ", 0) == 0)
            errors.push_back(t);
    EXPECT_EQ(errors, std::vector<std::string>{"1/2 Datei ist kein Bild: notes.txt"});
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1/0 Prüfe Datei: good.jpg"), texts.end());

    // Cleared so the count below sees only the second loader's reports.
    m_Reporter.clear();
    CImageLoader load;
    for (const QString &path : {text, damaged, good})
        load.Enqueue(path, true);
    load.Load();
    EXPECT_EQ(load.m_vecBitmaps[0], nullptr);
    // In load mode the damaged file also ends up null.
    EXPECT_EQ(load.m_vecBitmaps[1], nullptr);
    ASSERT_NE(load.m_vecBitmaps[2], nullptr);
    EXPECT_EQ(FreeImage_GetWidth(load.m_vecBitmaps[2]), 12u);
    // Only the text file is reported; the damaged picture is the caller's.
    int errorCount = 0;
    for (const std::string &t : m_Reporter.texts())
        errorCount += t.rfind("1/2 ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(errorCount, 1);
    unloadAll(load);
}

TEST_F(ImageLoader, JpegTurnsByItsExifOrientationAndNonAsciiPathsLoad)
{
    CImageLoader loader;
    // The same fixture is loaded under its own name and as a copy whose name holds umlauts, a euro
    // sign and a space.
    loader.Enqueue(fixture("exif.jpg"), true);
    QFile::copy(fixture("exif.jpg"), m_Dir.filePath(QStringLiteral("Bild äöü €.jpg")));
    loader.Enqueue(m_Dir.filePath(QStringLiteral("Bild äöü €.jpg")), true);
    loader.Load();
    for (FIBITMAP *bitmap : loader.m_vecBitmaps) {
        ASSERT_NE(bitmap, nullptr);
        // 16 x 8 stored, orientation 6 (turned right).
        EXPECT_EQ(FreeImage_GetWidth(bitmap), 8u);
        EXPECT_EQ(FreeImage_GetHeight(bitmap), 16u);
    }
    unloadAll(loader);
}

TEST_F(ImageLoader, RawFileDevelopsAndMeasuresItsPreview)
{
    LogCapture log;
    CImageLoader loader;
    loader.Enqueue(fixture("synthetic.dng"), true);
    loader.Load();
    ASSERT_NE(loader.m_vecBitmaps[0], nullptr);
    // DecodedBitmap releases through CPictureFile::Unload, as the loader's bitmaps require.
    DecodedBitmap developed(loader.m_vecBitmaps[0]);
    EXPECT_EQ(FreeImage_GetImageType(developed.get()), FIT_RGB16);
    EXPECT_EQ(FreeImage_GetWidth(developed.get()), 32u);

    // The luminance of the preview that FreeImage gives for the file.
    Bitmap preview(FreeImage_Load(FIF_RAW, QFile::encodeName(fixture("synthetic.dng")).constData(), RAW_PREVIEW));
    ASSERT_TRUE(preview);
    const int w = int(FreeImage_GetWidth(preview.get())), h = int(FreeImage_GetHeight(preview.get()));
    std::vector<uint16_t> rgb(size_t(w) * h * 3);
    // The expected value is computed here from FreeImage's RAW_PREVIEW picture, converted to
    // 16-bit RGB and averaged with MP_UI_GetAverageLuminance; exact equality requires the loader
    // to measure the same way.
    ASSERT_TRUE(CExposure::own_FreeImage_ConvertToRGB16(preview.get(), rgb.data(), false));
    const float expected = MP_UI_GetAverageLuminance(rgb.data(), float(w), float(h));
    EXPECT_GT(expected, 0.05f);
    EXPECT_EQ(loader.m_vecPreviewLuminance[0], expected);
    EXPECT_TRUE(log.contains(" ms Load: "));

    // A preview that cannot be measured leaves -1, never a value that is not
    // a number.
    EXPECT_EQ(CLoadThread::MeasurePreviewLuminance(nullptr), -1.0f);
    Bitmap tiny(FreeImage_Allocate(2, 2, 24));
    // A 2 × 2 24-bit picture and an 8 × 8 FIT_DOUBLE picture both give −1, as null does.
    EXPECT_EQ(CLoadThread::MeasurePreviewLuminance(tiny.get()), -1.0f);
    Bitmap unsupported(FreeImage_AllocateT(FIT_DOUBLE, 8, 8));
    EXPECT_EQ(CLoadThread::MeasurePreviewLuminance(unsupported.get()), -1.0f);
}

TEST_F(ImageLoader, LoadNextRunsOneFileAtATime)
{
    CImageLoader loader;
    loader.Enqueue(writeJpeg("a.jpg", 10, 10), true);
    loader.Enqueue(writeJpeg("b.jpg", 20, 10), true);
    EXPECT_TRUE(loader.HasNext());
    // LoadNext loads a single queued file per call, without forming a wave.
    loader.LoadNext();
    ASSERT_EQ(loader.m_vecBitmaps.size(), 1);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[0]), 10u);
    // The finished file's thread slot is null, yet AllFinished stays false while a file remains
    // queued.
    EXPECT_EQ(loader.m_vecThreads[0], nullptr);
    EXPECT_TRUE(loader.HasNext());
    EXPECT_FALSE(loader.AllFinished());
    loader.LoadNext();
    EXPECT_FALSE(loader.HasNext());
    EXPECT_TRUE(loader.AllFinished());
    ASSERT_EQ(loader.m_vecBitmaps.size(), 2);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[1]), 20u);
    const auto texts = m_Reporter.texts();
    // The status text is added once across both LoadNext calls, not once per call.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1/0 Ladevorgang"), 1);
    unloadAll(loader);
}

// The loaded pictures show their pixels in blocks of the pool read from the
// decoder's answer: they outlive the loader, can be written, keep no
// mapping of the answer, and give their block back when they are unloaded.
TEST_F(ImageLoader, LoadedPicturesOutliveTheLoaderAndGiveTheirAnswerBack)
{
    // A 16-bit picture with distinct values per pixel and channel, saved as TIFF, so in-place
    // blocks are checked with wide pixels as well as 8-bit JPEG ones.
    Bitmap deep(FreeImage_AllocateT(FIT_RGB16, 37, 23));
    for (unsigned y = 0; y < 23; ++y) {
        auto *line = reinterpret_cast<FIRGB16 *>(FreeImage_GetScanLine(deep.get(), y));
        for (unsigned x = 0; x < 37; ++x)
            line[x] = FIRGB16{WORD(x * 1771 + y), WORD(y * 2857 + 3), WORD((x ^ y) * 997)};
    }
    const QString paths[] = {saveBitmap(m_Dir, "deep.tif", deep.get(), FIF_TIFF), writeJpeg("pattern.jpg", 37, 23)};
    QVector<FIBITMAP *> bitmaps;
    // Counted before loading, so the comparison afterwards shows that loading left no extra
    // decoder mapping.
    const int mappings = modeltest::decoderAnswerMappings();
    {
        CImageLoader loader;
        for (const QString &path : paths)
            loader.Enqueue(path, true);
        loader.Load();
        // The loader lives only in this block; the copied pointers must stay valid after it is
        // destroyed.
        bitmaps = loader.m_vecBitmaps;
    }
    ASSERT_EQ(bitmaps.size(), 2);
    // Both bitmaps still show their pixels in place after the loader is gone.
    EXPECT_EQ(CPictureFile::BitmapsInPlace(), 2);
    EXPECT_EQ(modeltest::decoderAnswerMappings(), mappings);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const QByteArray name = QFile::encodeName(paths[i]);
        const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
        const Bitmap direct(
            FreeImage_Load(format, name.constData(), format == FIF_JPEG ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0));
        EXPECT_EQ(testsupport::compareBitmaps(direct.get(), bitmaps[i]), "");
        ASSERT_TRUE(FreeImage_Invert(direct.get()));
        // Inverting both and comparing again shows the loaded picture can be written and stays
        // equal to the reference.
        ASSERT_TRUE(FreeImage_Invert(bitmaps[i]));
        EXPECT_EQ(testsupport::compareBitmaps(direct.get(), bitmaps[i]), "");
        CPictureFile::Unload(bitmaps[i]);
        // Each Unload gives back one in-place bitmap: 1 remains after the first, 0 after the
        // second.
        EXPECT_EQ(CPictureFile::BitmapsInPlace(), 1 - i);
    }
    EXPECT_EQ(CPictureFile::BitmapsInPlace(), 0);
}

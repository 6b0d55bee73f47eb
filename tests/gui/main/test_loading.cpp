// The loading road of the main window: from picture files to the shown
// document, and what a file that is no picture does to it.

#include "tests/gui/main/documenttest.h"

#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "model/picturefile.h"

#include <FreeImage.h>
#include <QThread>

namespace {

using Loading = DocumentTest;

// Helper: true when at least one log text contains part, and false for an empty list.
bool AnyContains(const QStringList &texts, const QString &part)
{
    return std::any_of(texts.begin(), texts.end(), [&part](const QString &t) { return t.contains(part); });
}

} // namespace

TEST_F(Loading, SmallPngBecomesOneSeriesInThePostProcessingView)
{
    CDialogAnswerer answerer;
    W().loadImage(Png(QStringLiteral("one.png")));
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(Series()->GetCount(), 1);
    EXPECT_EQ(LoadedName(), QStringLiteral("one.png"));
    EXPECT_EQ(g_pExposureSeries, Series());
    EXPECT_TRUE(W().postProcessingAct->isChecked());
    EXPECT_TRUE(W().m_pPresetsDockWidget->isVisible());
    EXPECT_FALSE(W().m_pExposureSeriesDock->isVisible());
    EXPECT_TRUE(W().saveProjectAsAct->isEnabled());
    EXPECT_TRUE(W().setUndoAct->isEnabled());
    // The first factory preset is applied, highlighted and current.
    HDRPresetGroupBox *first = W().m_pPresetsDockWidget->GetPresetGroupBox(0);
    EXPECT_EQ(W().m_pCurrentPostProcessing, first->m_pPostProcessing);
    EXPECT_TRUE(first->m_bCurrent);
    EXPECT_EQ(W().m_pPresetsDockWidget->GetSelectedPresetGroupBox(), first);
    // A single readable PNG leaves no progress log for the user.
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

// The check pass and the series' load of an opened picture take one
// decoder start together; the picture loads as before.
TEST_F(Loading, AnOpenedPictureStartsTheDecoderOnce)
{
    const QString starts = m_Dir.filePath(QStringLiteral("starts.txt"));
    const QString decoder = m_Dir.filePath(QStringLiteral("counting-decoder"));
    {
        QFile script(decoder);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends one line to starts.txt per run, then replaces itself with the real
        // decoder and the same arguments, so decoding works unchanged while each start is counted.
        script.write("#!/bin/sh\necho x >> '" + QFile::encodeName(starts) + "'\nexec '"
                     + QFile::encodeName(CPictureFile::DecoderPath()) + "' \"$@\"\n");
    }
    // Without the owner's execute bit the script could not be started as a decoder.
    QFile::setPermissions(decoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString picture = Png(QStringLiteral("one.png"));
    // The counting script is the decoder only around this one load.
    CPictureFile::SetDecoderPath(decoder);
    {
        CDialogAnswerer answerer;
        W().loadImage(picture);
    }
    CPictureFile::SetDecoderPath(QString());
    ASSERT_NE(Series(), nullptr);
    EXPECT_EQ(LoadedName(), QStringLiteral("one.png"));
    QFile counted(starts);
    ASSERT_TRUE(counted.open(QIODevice::ReadOnly));
    // One line in starts.txt means the check pass and the series load shared a single decoder
    // start.
    EXPECT_EQ(counted.readAll().count('\n'), 1);
}

TEST_F(Loading, AFileThatIsNoPictureIsNamedAndTheOthersLoadInOrder)
{
    CDialogAnswerer answerer;
    const QString first = Png(QStringLiteral("b.png"));
    const QString second = Png(QStringLiteral("a.png"));
    // The text file comes first and b.png before a.png, so the kept picture shows that the list
    // order, not the name order, decides.
    W().loadExposureLatitude({TextFile(QStringLiteral("notes.txt")), first, second});
    ASSERT_NE(Series(), nullptr);
    // The series keeps one picture: the first readable one of the list.
    EXPECT_EQ(LoadedName(), QStringLiteral("b.png"));
    ASSERT_FALSE(answerer.m_ProgressLogs.isEmpty());
    // The first log names the text file and, on the next line, must not name a.png, which is
    // readable.
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QStringLiteral("Datei ist kein Bild: notes.txt")));
    EXPECT_FALSE(answerer.m_ProgressLogs.first().contains(QStringLiteral("Datei ist kein Bild: a.png")));
    // Both readable files reached the series, which could keep only one.
    EXPECT_TRUE(AnyContains(answerer.m_ProgressLogs, QStringLiteral("Es konnten nicht alle Bilder geladen werden.")));
}

TEST_F(Loading, NoReadablePictureLeavesTheStartScreen)
{
    // The check pass refuses a file of no picture type; one that only bears
    // a picture's extension fails when the series loads it.
    const struct
    {
        const char *file, *message;
    } cases[] = {{"notes.txt", "Datei ist kein Bild: notes.txt"},
                 {"broken.jpg", "broken.jpg: Datei konnte nicht geladen werden."}};
    // Each case gets its own answerer, so its logs hold only that load's messages, and exactly one
    // is expected.
    for (const auto &c : cases) {
        CDialogAnswerer answerer;
        W().loadImage(TextFile(QLatin1String(c.file)));
        EXPECT_EQ(Series(), nullptr) << c.file;
        EXPECT_EQ(g_pExposureSeries, nullptr) << c.file;
        EXPECT_FALSE(W().postProcessingAct->isChecked()) << c.file;
        EXPECT_FALSE(W().saveProjectAsAct->isEnabled()) << c.file;
        ASSERT_EQ(answerer.m_ProgressLogs.size(), 1) << c.file;
        EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QLatin1String(c.message)))
            << qPrintable(answerer.m_ProgressLogs.first());
    }
}

TEST_F(Loading, ACancelledDialogAfterTheSaveQuestionLeavesTheStartScreen)
{
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("one.png")));
    }
    ASSERT_NE(Series(), nullptr);
    ASSERT_TRUE(W().saveProjectAct->isEnabled()); // the load's merge is a change
    CDialogAnswerer answerer;                     // "Nein", then the file dialog cancelled
    W().loadImage();
    EXPECT_EQ(Series(), nullptr);
    EXPECT_FALSE(W().postProcessingAct->isChecked());
    // Two dialogs: the save question, then the file dialog that the answerer cancels.
    ASSERT_EQ(answerer.m_DialogTexts.size(), 2);
    EXPECT_EQ(answerer.m_DialogTexts[0], QStringLiteral("Warnung Projekt nicht gespeichert. Speichern?"));
}

TEST_F(Loading, TheImageFilterOffersEveryFileFirst)
{
    const QString filter = HDRMainWindow::BuildImageFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Alle Dateien (*.*);;JPEG (*.jpeg *.jpg *.jp2 *.jif);;")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral(";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)")));
    // 25 separators mean 26 filter entries, from "Alle Dateien" to "others".
    EXPECT_EQ(filter.count(QStringLiteral(";;")), 25);
    EXPECT_EQ(W().m_sImageFilter, filter);
}

TEST_F(Loading, LoadCategoriesGrowWithTheImportStages)
{
    struct SCase
    {
        bool alignment, shift, optimize, deghost;
        int stages;
    };
    // Alignment counts only together with its shift box, optimize and deghosting one each:
    // {false,true,…} gives 0, {true,false,…} 0, {true,true,false,false} 1, all four 3, and
    // optimize plus deghosting alone 2.
    const SCase cases[] = {{false, true, false, false, 0}, {true, false, false, false, 0},
                           {true, true, false, false, 1},  {true, true, true, true, 3},
                           {false, false, true, true, 2}};
    for (const SCase &c : cases) {
        class CSettings : public CDefaultImportSettings
        {
        public:
            explicit CSettings(const SCase &c)
                : m_Case(c)
            {
            }
            // Only these three groups can be reported as checked; every other group is unchecked.
            bool IsGroupChecked(EImportGroup group) const override
            {
                return (group == EImportGroup::Alignment && m_Case.alignment) ||
                       (group == EImportGroup::OptimizeExposure && m_Case.optimize) ||
                       (group == EImportGroup::DeGhosting && m_Case.deghost);
            }
            bool IsBoxChecked(EImportBox box) const override
            {
                // AlignShift follows the case; every other box is unchecked.
                return box == EImportBox::AlignShift ? m_Case.shift : false;
            }
            SCase m_Case;
        } settings(c);
        // The settings object lives on the loop's stack, so it is unregistered with nullptr before
        // the iteration ends.
        IImportSettings::SetCurrent(&settings);
        EXPECT_EQ(HDRMainWindow::ImportStageCount(), c.stages);
        IImportSettings::SetCurrent(nullptr);
    }
}

TEST_F(Loading, AMergeOutsideTheGuiThreadNeverMarksTheWindow)
{
    const QString path = Png(QStringLiteral("batch.png"));
    ASSERT_FALSE(W().saveProjectAct->isEnabled());
    bool merged = false;
    // The worker builds its own series rather than the window's; merged is read only after wait()
    // has joined the thread.
    QThread *worker = QThread::create([&path, &merged] {
        CExposureSeries series(false);
        QVector<SExposure> entries{SExposure{path, nullptr, -1.0f}};
        series.AddSeries(entries);
        merged = series.GetCount() == 1 && series.HDR(true, true);
    });
    worker->start();
    worker->wait();
    delete worker;
    // Delivers any queued signals the worker's merge might have posted, before the window is
    // checked for marks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(merged);
    EXPECT_FALSE(W().saveProjectAct->isEnabled());
    EXPECT_EQ(W().m_iChangeCounter, 0);
    EXPECT_EQ(g_pExposureSeries, nullptr);
}

namespace {

// An uncompressed 16-bit RGB TIFF whose directory comes before its pixels,
// as many cameras and scanners write it, one row a strip: cut short, its
// upper rows remain readable.
QByteArray TiffDirectoryFirst(unsigned width, unsigned height)
{
    QByteArray b;
    const auto u16 = [&b](unsigned v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&u16](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // Layout for width 37, height 23: rowBytes 222, bits at 8+2+120+4 = 134, offsets at 140,
    // counts at 232, pixels at 324, total 5430 bytes.
    constexpr unsigned ENTRIES = 10;
    const unsigned rowBytes = width * 6;
    const unsigned bits = 8 + 2 + ENTRIES * 12 + 4;
    const unsigned offsets = bits + 3 * 2;
    const unsigned counts = offsets + 4 * height;
    const unsigned pixels = counts + 4 * height;
    const unsigned entries[ENTRIES][4] = {
        {256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 3, bits}, {259, 3, 1, 1}, {262, 3, 1, 2},
        {273, 4, height, offsets}, {277, 3, 1, 3}, {278, 4, 1, 1}, {279, 4, height, counts}, {284, 3, 1, 1},
    };
    // "II" sets little-endian order, which the byte-by-byte u16 and u32 lambdas write, followed by
    // 42 and the directory offset 8 right after the header.
    b.append("II", 2);
    u16(42);
    u32(8);
    u16(ENTRIES);
    // Each entry is written as two 16-bit and two 32-bit fields, the 12 bytes counted per entry
    // above.
    for (const auto &e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(e[2]);
        u32(e[3]);
    }
    // A zero next-directory offset ends the file's single directory.
    u32(0);
    // The three 16s fill the 6 bytes reserved at `bits`.
    for (int i = 0; i < 3; ++i)
        u16(16);
    for (unsigned y = 0; y < height; ++y)
        u32(pixels + y * rowBytes);
    for (unsigned y = 0; y < height; ++y)
        u32(rowBytes);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width * 3; ++x)
            u16(x * 900 + y * 1300);
    return b;
}

QByteArray JpegBytes()
{
    // A 64x48 24-bit gradient, saved as JPEG at quality 90 into a memory stream.
    FIBITMAP *picture = FreeImage_Allocate(64, 48, 24);
    for (unsigned y = 0; y < 48; ++y) {
        BYTE *row = FreeImage_GetScanLine(picture, y);
        for (unsigned x = 0; x < 64 * 3; ++x)
            row[x] = BYTE(x * 5 + y * 11);
    }
    FIMEMORY *memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_JPEG, picture, memory, 90);
    FreeImage_Unload(picture);
    BYTE *data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    // The bytes are copied here because the buffer belongs to the memory stream, which CloseMemory
    // releases next.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    FreeImage_CloseMemory(memory);
    return bytes;
}

} // namespace

TEST_F(Loading, ATruncatedPictureOpensAndTheUserIsToldOnceWhichFile)
{
    const QByteArray jpeg = JpegBytes();
    const QByteArray tiff = TiffDirectoryFirst(37, 23);
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *message; // nullptr: none
    } cases[] = {
        {"abgeschnitten.jpg", jpeg.left(jpeg.size() * 6 / 10),
         "Datei ist unvollständig oder beschädigt: abgeschnitten.jpg"},
        {"abgeschnitten.tif", tiff.left(tiff.size() * 6 / 10),
         "Datei ist unvollständig oder beschädigt: abgeschnitten.tif"},
        {"ganz.jpg", jpeg, nullptr},
        {"ganz.tif", tiff, nullptr},
    };
    for (const auto &c : cases) {
        // Names the case in any failure inside this iteration.
        SCOPED_TRACE(c.name);
        const QString path = m_Dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        CDialogAnswerer answerer;
        W().loadImage(path);
        // The picture opens whatever its state.
        ASSERT_NE(Series(), nullptr);
        EXPECT_EQ(LoadedName(), QLatin1String(c.name));
        if (c.message) {
            // The progress window kept its log open until "continue".
            ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
            // Counting the message in the one log shows the user is told once, not once per read
            // attempt.
            EXPECT_EQ(answerer.m_ProgressLogs.first().count(QString::fromUtf8(c.message)), 1);
        } else {
            EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
        }
        // Mode 0 is set around newProject and 1 restored afterwards, and newProject clears the
        // document so the next case loads into an empty window.
        MP_UI_SetAskForSaveProjectMode(0);
        W().newProject();
        MP_UI_SetAskForSaveProjectMode(1);
    }
}

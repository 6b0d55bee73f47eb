// Saving the result picture: the remembered format and folder in
// "lastsaveformat.ini", the dialog's start path and preselected filter, the
// name without an extension, the question before an existing file is
// replaced, and what reaches the file.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrdialogs.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrimagepreview.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <FreeImage.h>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QDateTime>
#include <QSettings>

#include <sys/stat.h>

namespace test_saveresult {

namespace {

// The save dialog answered by a test: what it was shown and what it returns.
struct SSaveDialogProbe
{
    int m_iCalls = 0;
    QString m_strStartPath;
    QString m_strFilter;
    QString m_strPreselected;
    QString m_strAnswer;
    QString m_strAnswerFilter;
};

class SaveResult : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        HDRDialogSeams::s_SaveFileName = [this](QWidget *, const QString &, const QString &path,
                                                const QString &filter, QString *selected) {
            ++m_Probe.m_iCalls;
            m_Probe.m_strStartPath = path;
            m_Probe.m_strFilter = filter;
            m_Probe.m_strPreselected = selected ? *selected : QString();
            if (selected && !m_Probe.m_strAnswerFilter.isEmpty())
                *selected = m_Probe.m_strAnswerFilter;
            return m_Probe.m_strAnswer;
        };
    }
    void TearDown() override
    {
        HDRDialogSeams::s_SaveFileName = nullptr;
        HDRDialogSeams::s_Exec = nullptr;
        DocumentTest::TearDown();
    }

    QString IniPath() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta/lastsaveformat.ini"); }
    void WriteIni(const QString &text)
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.flush();
        // Settings files are cached by size and time: each write gets its own time.
        file.setFileTime(QDateTime::currentDateTime().addSecs(++m_iWrites), QFileDevice::FileModificationTime);
    }
    // A file holding the bytes, in place of what was there.
    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QVariant StoredFormat() const
    {
        return QSettings(IniPath(), QSettings::IniFormat).value(QStringLiteral("lastSavedFormat"));
    }
    // A picture loaded and shown in the HDR view, whose merged result is the
    // picture saved.
    void LoadInHdrView(CDialogAnswerer &)
    {
        W().loadImage(Png(QStringLiteral("Herbstlaub.png"), 37, 23));
        ASSERT_NE(Series(), nullptr);
        W().updateDockWidgets(HDRMainWindow::DW_HDR);
        ASSERT_TRUE(W().IsHDRView());
    }

    // The save dialog returns the names in turn, then "" (cancelled); the
    // names it started with are kept in m_Starts.
    void AnswerInTurn(const QStringList &names)
    {
        m_Answers = names;
        m_Starts.clear();
        HDRDialogSeams::s_SaveFileName = [this](QWidget *, const QString &, const QString &start, const QString &,
                                                QString *) {
            m_Starts << start;
            return m_Answers.isEmpty() ? QString() : m_Answers.takeFirst();
        };
    }

    SSaveDialogProbe m_Probe;
    int m_iWrites = 0;
    QStringList m_Answers;
    QStringList m_Starts;
};

// The RGB16 pixels of a 16-bit TIFF, top row first.
std::vector<uint16_t> ReadTiff16(const QString &path, int *width, int *height)
{
    std::vector<uint16_t> pixels;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, path.toLocal8Bit().constData(), 0);
    if (!bitmap)
        return pixels;
    if (FreeImage_GetImageType(bitmap) == FIT_RGB16) {
        *width = static_cast<int>(FreeImage_GetWidth(bitmap));
        *height = static_cast<int>(FreeImage_GetHeight(bitmap));
        for (int y = 0; y < *height; ++y) {
            const auto *row = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, *height - 1 - y));
            for (int x = 0; x < *width; ++x) {
                pixels.push_back(row[x].red);
                pixels.push_back(row[x].green);
                pixels.push_back(row[x].blue);
            }
        }
    }
    FreeImage_Unload(bitmap);
    return pixels;
}

} // namespace

TEST_F(SaveResult, TheDialogPreselectsTheRememberedFormat)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    const struct
    {
        const char *ini; // nullptr: no file
        const char *preselected;
    } cases[] = {
        {nullptr, "Jpeg 8-Bit (*.jpg)"},
        {"[General]\nlastDialogPath=/tmp\n", "TIF 8-Bit (*.tif)"},
        {"[General]\nlastSavedFormat=7\n", "PNG 16-Bit (*.png)"},
        {"[General]\nlastSavedFormat=5\n", "TIFF 32-Bit (*.tif32 *.tif)"},
        // Values no format has preselect nothing.
        {"[General]\nlastSavedFormat=9\n", ""},
        {"[General]\nlastSavedFormat=-1\n", ""},
        {"[General]\nlastSavedFormat=abc\n", ""},
        {"[General]\nlastSavedFormat=99999999999999999999\n", ""},
        {"[General]\nlastSavedFormat=\n", ""},
        {"no ini at all \x01\x02\n", "TIF 8-Bit (*.tif)"},
    };
    for (const auto &c : cases) {
        QFile::remove(IniPath());
        if (c.ini)
            WriteIni(QString::fromLatin1(c.ini));
        m_Probe = SSaveDialogProbe();
        W().saveResultImage();
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        EXPECT_EQ(m_Probe.m_iCalls, 1);
        EXPECT_EQ(m_Probe.m_strPreselected, QString::fromLatin1(c.preselected));
        EXPECT_EQ(m_Probe.m_strFilter, QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;"
                                                      "PNG 16-Bit (*.png);;Jpeg 16-Bit (*.jp2)"));
    }
    // A cancelled dialog saved nothing and created no settings file.
    QFile::remove(IniPath());
    m_Probe = SSaveDialogProbe();
    W().saveResultImage();
    EXPECT_FALSE(QFileInfo::exists(IniPath()));
    // Without a remembered folder the dialog gets the bare name, so it opens
    // in the current folder instead of the file system's root.
    EXPECT_EQ(m_Probe.m_strStartPath, QStringLiteral("Herbstlaub"));
}

TEST_F(SaveResult, TheEndingOfTheSavedPathIsRememberedAndTheFileWritten)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    const struct
    {
        const char *name;
        int stored;
        const char *file; // the file that appears
    } cases[] = {
        {"a.png", 7, "a.png"},   {"b.tif32", 5, "b.tif"}, {"c.tiff", 2, "c.tiff"},
        {"d.jpg", 1, "d.jpg"},   {"e.tif", 0, "e.tif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Probe.m_strAnswer = m_Dir.path() + QStringLiteral("/out/") + QLatin1String(c.name);
        QDir().mkpath(m_Dir.path() + QStringLiteral("/out"));
        W().saveResultImage();
        EXPECT_EQ(StoredFormat().toInt(), c.stored);
        EXPECT_TRUE(QFileInfo::exists(m_Dir.path() + QStringLiteral("/out/") + QLatin1String(c.file)));
        // The chosen folder is the next start folder, with the series' name.
        EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")), m_Dir.path() + QStringLiteral("/out"));
    }
    m_Probe.m_strAnswer.clear();
    W().saveResultImage();
    EXPECT_EQ(m_Probe.m_strStartPath, m_Dir.path() + QStringLiteral("/out/Herbstlaub"));
}

TEST_F(SaveResult, ANameWithoutExtensionTakesTheChosenFiltersFirstSuffixAndHoldsTheResult)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    m_Probe.m_strAnswer = m_Dir.path() + QStringLiteral("/ergebnis");
    m_Probe.m_strAnswerFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    W().saveResultImage();
    const QString written = m_Dir.path() + QStringLiteral("/ergebnis.tiff");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(StoredFormat().toInt(), 2);
    int w = 0;
    int h = 0;
    const std::vector<uint16_t> pixels = ReadTiff16(written, &w, &h);
    ASSERT_EQ(w, Series()->CurrentWidth());
    ASSERT_EQ(h, Series()->CurrentHeight());
    const uint16_t *merged = Series()->CurrentBuffer();
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), merged));
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

TEST_F(SaveResult, AnUpperCaseEndingWritesNothingReportsTheFileErrorAndKeepsTheRememberedFormat)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    WriteIni(QStringLiteral("[General]\nlastSavedFormat=7\n"));
    m_Probe.m_strAnswer = m_Dir.path() + QStringLiteral("/bild.JPG");
    W().saveResultImage();
    EXPECT_FALSE(QFileInfo::exists(m_Probe.m_strAnswer));
    EXPECT_EQ(StoredFormat().toInt(), 7);
    // The progress window waited for "continue" with the file error.
    ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QStringLiteral("Dateifehler:")));
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QStringLiteral("bild.JPG")));
}

TEST_F(SaveResult, ATargetThatCannotBeReplacedIsReportedAndKept)
{
    // A folder in place of the file cannot be replaced by the written file,
    // also not by root, who writes into read-only folders: it is named and
    // the dialog comes back, before anything is written.
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    const QString target = m_Dir.path() + QStringLiteral("/ordner.tiff");
    QDir().mkpath(target);
    const QString inside = target + QStringLiteral("/inhalt.txt");
    ASSERT_NO_FATAL_FAILURE(WriteFile(inside, "kept"));
    AnswerInTurn({target});
    W().saveResultImage();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(QFileInfo::exists(inside));
    EXPECT_EQ(answerer.m_DialogTexts,
              QStringList{QString::fromUtf8("„ordner.tiff“ ist ein Ordner. Bitte einen anderen Namen wählen.")});
    // Back in the folder the refused one lies in: the dialog would open it.
    ASSERT_EQ(m_Starts.size(), 2);
    EXPECT_EQ(m_Starts[1], m_Dir.path());
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(IniPath()));
}

TEST_F(SaveResult, AnUnwritableFolderIsReportedAndTheOldFileKept)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    // The user agrees to replace the old file.
    CDialogAnswerer answerer([](QWidget *modal) { CDialogAnswerer::PressButton(modal, QStringLiteral("Ja")); });
    LoadInHdrView(answerer);
    const QString folder = m_Dir.path() + QStringLiteral("/locked");
    QDir().mkpath(folder);
    const QString old = folder + QStringLiteral("/alt.tiff");
    ASSERT_NO_FATAL_FAILURE(WriteFile(old, "old result"));
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);
    m_Probe.m_strAnswer = old;
    W().saveResultImage();
    chmod(folder.toLocal8Bit().constData(), 0755);
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old result"));
    ASSERT_EQ(answerer.m_ProgressLogs.size(), 1);
    EXPECT_TRUE(answerer.m_ProgressLogs.first().contains(QStringLiteral("alt.tiff")));
    EXPECT_EQ(answerer.m_DialogTexts, QStringList{QString::fromUtf8("„alt.tiff“ ist bereits vorhanden. Ersetzen?")});
}

TEST_F(SaveResult, AnExistingFileIsReplacedOnlyAfterTheUserAgreedAndTheOpenedPictureIsNamed)
{
    // A 16-bit TIFF opened from its folder; the dialog then proposes its
    // folder, its name and "TIF 8-Bit (*.tif)": the picture's own file.
    const QString source = m_Dir.path() + QStringLiteral("/fotos/Herbstlaub.tif");
    QDir().mkpath(QFileInfo(source).absolutePath());
    FIBITMAP *picture = FreeImage_AllocateT(FIT_RGB16, 37, 23);
    for (unsigned y = 0; y < 23; ++y) {
        auto *row = reinterpret_cast<FIRGB16 *>(FreeImage_GetScanLine(picture, y));
        for (unsigned x = 0; x < 37; ++x)
            row[x] = FIRGB16{WORD(x * 1700), WORD(y * 2800), WORD(40000 - x * y * 30)};
    }
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, picture, source.toLocal8Bit().constData(), TIFF_NONE));
    FreeImage_Unload(picture);
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray original = contents(source);
    {
        CDialogAnswerer loading;
        W().loadImage(source);
    }
    ASSERT_NE(Series(), nullptr);
    W().pathToFolderSettings(source, QStringLiteral("lastDialogPath"), true);
    // The crop window offered first in the post-processing view goes on
    // without a crop or caption; the questions run as the user sees them.
    HDRDialogSeams::s_Exec = [](QDialog *dialog) {
        return qobject_cast<CCropWindow *>(dialog) ? int(QDialog::Accepted) : dialog->exec();
    };

    // "Speichern" pressed at once; after "Nein" the dialog comes back with
    // that name and is cancelled.
    QStringList starts;
    HDRDialogSeams::s_SaveFileName = [&starts](QWidget *, const QString &, const QString &path, const QString &,
                                               QString *) {
        starts << path;
        return starts.size() == 1 ? path : QString();
    };
    const QString question = QString::fromUtf8(
        "„Herbstlaub.tif“ ist das geöffnete Bild. Durch das Ergebnis ersetzen? Das Original geht dabei verloren.");
    {
        CDialogAnswerer answerer;
        W().saveResultImage();
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{question});
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
    }
    EXPECT_EQ(starts, QStringList({m_Dir.path() + QStringLiteral("/fotos/Herbstlaub"), source}));
    EXPECT_EQ(contents(source), original);
    EXPECT_FALSE(StoredFormat().isValid());

    // Another existing file, its name typed without the ending: "Nein", and
    // the next name, a new one, is written without a question.
    const QString existing = Png(QStringLiteral("vorhanden.png"));
    const QByteArray before = contents(existing);
    const QString fresh = m_Dir.path() + QStringLiteral("/neu.png");
    starts.clear();
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &path, const QString &,
                                         QString *selected) {
        starts << path;
        *selected = QStringLiteral("PNG 16-Bit (*.png)");
        return starts.size() == 1 ? m_Dir.path() + QStringLiteral("/vorhanden") : fresh;
    };
    {
        CDialogAnswerer answerer;
        W().saveResultImage();
        EXPECT_EQ(answerer.m_DialogTexts,
                  QStringList{QString::fromUtf8("„vorhanden.png“ ist bereits vorhanden. Ersetzen?")});
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
    }
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[1], existing);
    EXPECT_EQ(contents(existing), before);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_EQ(StoredFormat().toInt(), 7);

    // Agreed: the 8-bit result takes the opened picture's place.
    starts.clear();
    HDRDialogSeams::s_SaveFileName = [&starts, &source](QWidget *, const QString &, const QString &path,
                                                        const QString &, QString *selected) {
        starts << path;
        *selected = QStringLiteral("TIF 8-Bit (*.tif)");
        return source;
    };
    {
        CDialogAnswerer answerer([](QWidget *modal) { CDialogAnswerer::PressButton(modal, QStringLiteral("Ja")); });
        W().saveResultImage();
        EXPECT_EQ(answerer.m_DialogTexts, QStringList{question});
    }
    EXPECT_EQ(starts.size(), 1);
    FIBITMAP *written = FreeImage_Load(FIF_TIFF, source.toLocal8Bit().constData(), 0);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(written), FIT_BITMAP);
    EXPECT_EQ(FreeImage_GetBPP(written), 32u);
    FreeImage_Unload(written);
    EXPECT_EQ(StoredFormat().toInt(), 0);
}

TEST_F(SaveResult, AResultFolderInTheOptionsWinsAndIsNotRemembered)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    const QString results = m_Dir.path() + QStringLiteral("/results");
    QDir().mkpath(results);
    W().m_pOptionsWindow->m_pPathEdits[HDROptionsWindow::PATH_RESULTS]->setText(results);
    W().pathToFolderSettings(m_Dir.path() + QStringLiteral("/elsewhere/x.tif"), QStringLiteral("lastDialogPath"), true);
    m_Probe.m_strAnswer = m_Dir.path() + QStringLiteral("/picked/r.png");
    QDir().mkpath(m_Dir.path() + QStringLiteral("/picked"));
    W().saveResultImage();
    EXPECT_EQ(m_Probe.m_strStartPath, results + QStringLiteral("/Herbstlaub"));
    EXPECT_EQ(W().pathfromFolderSettings(QStringLiteral("lastDialogPath")), m_Dir.path() + QStringLiteral("/elsewhere"));
    EXPECT_TRUE(QFileInfo::exists(m_Probe.m_strAnswer));
}

TEST_F(SaveResult, AGivenPathForSendToShowsNoDialogAndLeavesTheRememberedFormat)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    WriteIni(QStringLiteral("[General]\nlastSavedFormat=7\n"));
    const QString path = m_Dir.path() + QStringLiteral("/send.tiff");
    W().saveResultImage(path, true);
    EXPECT_EQ(m_Probe.m_iCalls, 0);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(StoredFormat().toInt(), 7);
}

TEST_F(SaveResult, InPreviewModeTheQuestionDecidesBetweenPreviewAndFullSize)
{
    CDialogAnswerer answerer;
    MP_UI_SetPreviewSize(0.1f);
    W().loadImage(Png(QStringLiteral("gross.png"), 520, 340));
    ASSERT_NE(Series(), nullptr);
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    ASSERT_LT(MP_UI_GetPreviewScalingFactor(), 1.0f);
    ASSERT_TRUE(COptions::getInstance()->m_bPreviewMode);
    ASSERT_LT(Series()->m_iPreviewWidth, Series()->m_iWidth);
    // A saved project: saving a result changes nothing of it.
    W().saveProjectAct->setEnabled(false);
    const int changes = W().m_iChangeCounter;
    const struct
    {
        const char *answer;
        int width;
    } cases[] = {{"Nein", Series()->m_iPreviewWidth}, {"Ja", Series()->m_iWidth}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QStringList asked;
        HDRDialogSeams::s_Exec = [&asked, &c](QDialog *dialog) {
            auto *box = qobject_cast<HDRMessageBox *>(dialog);
            if (box) {
                asked << box->text();
                (QLatin1String(c.answer) == QLatin1String("Ja") ? box->YesButton() : box->NoButton())->click();
            }
            return 0;
        };
        m_Probe.m_strAnswer = m_Dir.path() + QStringLiteral("/gross_%1.tiff").arg(QLatin1String(c.answer));
        W().saveResultImage();
        HDRDialogSeams::s_Exec = nullptr;
        EXPECT_EQ(asked, QStringList{"Preview-Modus! Neu berechnen?"});
        int w = 0;
        int h = 0;
        EXPECT_FALSE(ReadTiff16(m_Probe.m_strAnswer, &w, &h).empty());
        EXPECT_EQ(w, c.width);
        // Preview mode is on again afterwards.
        EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
        EXPECT_FALSE(W().saveProjectAct->isEnabled());
        EXPECT_EQ(W().m_iChangeCounter, changes);
        EXPECT_FALSE(W().windowTitle().contains(QLatin1Char('*')));
    }
    // At full scale there is no question.
    MP_UI_SetPreviewSize(1.0f);
    W().m_pImagePreview->PreviewModeButton()->toggle();
    W().m_pImagePreview->PreviewModeButton()->toggle();
    if (MP_UI_GetPreviewScalingFactor() >= 1.0f) {
        int questions = 0;
        HDRDialogSeams::s_Exec = [&questions](QDialog *) { return ++questions, 0; };
        m_Probe.m_strAnswer = m_Dir.path() + QStringLiteral("/voll.tiff");
        W().saveResultImage();
        HDRDialogSeams::s_Exec = nullptr;
        EXPECT_EQ(questions, 0);
    }
}

// The question names the file the writer will write, which for ".tif32" is
// another one: it asks when that file exists, for every ending the writer
// takes, and not when only the typed name exists.
TEST_F(SaveResult, TheReplaceQuestionAsksAboutTheFileTheWriterWrites)
{
    {
        CDialogAnswerer loading;
        LoadInHdrView(loading);
    }
    const struct
    {
        const char *typed;
        const char *written;
    } cases[] = {
        {"bild.tif", "bild.tif"},   {"bild.jpg", "bild.jpg"},   {"bild.tiff", "bild.tiff"},
        {"bild.png", "bild.png"},   {"bild.jp2", "bild.jp2"},   {"bild.hdr", "bild.hdr"},
        {"bild.exr", "bild.exr"},   {"bild.tif32", "bild.tif"}, {"bild.pfm", "bild.pfm"},
        {"x.tif32/bild.tif32", "x.tif/bild.tif"},
        {"x.tif32/bild.png", "x.tif32/bild.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = m_Dir.path() + QLatin1Char('/') + QLatin1String(c.typed);
        const QString written = m_Dir.path() + QLatin1Char('/') + QLatin1String(c.written);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(typed).absolutePath()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(written).absolutePath()));
        WriteFile(written, "old");
        // The typed name first; after "Nein" the dialog is cancelled.
        int calls = 0;
        HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
                                             QString *) { return ++calls == 1 ? typed : QString(); };
        {
            CDialogAnswerer answerer;
            W().saveResultImage();
            EXPECT_EQ(answerer.m_DialogTexts,
                      QStringList{QString::fromUtf8("„%1“ ist bereits vorhanden. Ersetzen?")
                                      .arg(QFileInfo(written).fileName())});
        }
        EXPECT_EQ(calls, 2);
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old"));
        file.remove();
    }

    // Only the typed ".tif32" file exists: nothing asks, the result goes to
    // the ".tif" file and the typed one keeps its bytes.
    const QString typed = m_Dir.path() + QStringLiteral("/allein.tif32");
    WriteFile(typed, "old");
    int calls = 0;
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &, const QString &, QString *) {
        return ++calls == 1 ? typed : QString();
    };
    {
        CDialogAnswerer answerer;
        W().saveResultImage();
        EXPECT_TRUE(answerer.m_DialogTexts.isEmpty()) << qPrintable(answerer.m_DialogTexts.join('\n'));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QFileInfo(m_Dir.path() + QStringLiteral("/allein.tif")).isFile());
    QFile file(typed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}
// A link at the result's final name, to nothing or to a folder, is asked
// about as a file is: "Nein" brings the dialog back with that name, and
// cancelling it leaves the link as it was.
TEST_F(SaveResult, ALinkAtTheFinalNameIsAskedAbout)
{
    CDialogAnswerer answerer;
    LoadInHdrView(answerer);
    QDir().mkpath(m_Dir.path() + QStringLiteral("/ziel"));
    const struct
    {
        const char *name;
        QString target;
    } rows[] = {{"nichts.tiff", m_Dir.path() + QStringLiteral("/fehlt.tiff")},
                {"ordner.tiff", m_Dir.path() + QStringLiteral("/ziel")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString link = m_Dir.path() + QLatin1Char('/') + QLatin1String(row.name);
        ASSERT_TRUE(QFile::link(row.target, link));
        AnswerInTurn({link});
        QStringList asked;
        HDRDialogSeams::s_Exec = [&asked](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            asked << (box ? box->text() : dialog->windowTitle());
            return static_cast<int>(QDialog::Rejected);
        };
        W().saveResultImage();
        HDRDialogSeams::s_Exec = nullptr;
        EXPECT_EQ(asked, QStringList{QString::fromUtf8("„%1“ ist bereits vorhanden. Ersetzen?").arg(row.name)});
        // A link to a folder would open it: back in the folder it lies in.
        ASSERT_EQ(m_Starts.size(), 2);
        EXPECT_EQ(m_Starts[1], QFileInfo(row.target).isDir() ? m_Dir.path() : link);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), row.target);
        EXPECT_FALSE(QFileInfo::exists(m_Dir.path() + QStringLiteral("/fehlt.tiff")));
        EXPECT_TRUE(QDir(m_Dir.path() + QStringLiteral("/ziel")).isEmpty());
        EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
    }
}

} // namespace test_saveresult

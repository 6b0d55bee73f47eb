// The exports of the current picture from the main window: the web
// animation, the film, the depth map and the VRML world; what they write,
// count and open, and that nothing happens without a picture or after a
// cancelled dialog.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrslider.h"
#include "gui/main/hdrhandoverseams.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposureseriesexport.h"
#include "tests/support/urlcatcher.h"

#include <FreeImage.h>
#include <QDirIterator>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

#include <utility>
#include <vector>

namespace {

// Fixture for the exports of the loaded picture. SetUp swaps the three dialog seams for lambdas
// that log each caption or message text into m_Asked and answer from m_strFolderAnswer,
// m_strFileAnswer and m_bCropAccepted. A step therefore picks the user's answer by setting a field
// before it calls an export, and Written() shows what landed under m_Out.
class Exports : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A subfolder of its own, so Written() lists only what the exports wrote and none of the
        // test's other files in m_Dir.
        m_Out = m_Dir.path() + QStringLiteral("/out");
        QDir().mkpath(m_Out);
        // Plays the folder chooser. An empty m_strFolderAnswer plays a cancelled chooser, as
        // ExpectCancelsWriteNothing does.
        HDRDialogSeams::s_ExistingDirectory = [this](QWidget *, const QString &caption, const QString &) {
            m_Asked << caption;
            return m_strFolderAnswer;
        };
        // Plays the save dialog and keeps its suggested start name in m_strStart, which ExpectFilm
        // and ExpectDepthMap check. The answer is m_strFileAnswer, and empty means cancelled.
        HDRDialogSeams::s_SaveFileName = [this](QWidget *, const QString &caption, const QString &start,
                                                const QString &, QString *) {
            m_Asked << caption;
            m_strStart = start;
            return m_strFileAnswer;
        };
        // The crop window is accepted or rejected as m_bCropAccepted says. A message box only has
        // its text logged, so ExpectVrml can see the warning. Every other dialog gets 0, the value
        // of QDialog::Rejected.
        HDRDialogSeams::s_Exec = [this](QDialog *dialog) {
            if (qobject_cast<CCropWindow *>(dialog))
                return m_bCropAccepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                m_Asked << box->text();
            return 0;
        };
        // By default the chooser answers m_Out, so the web animation and the VRML world land where
        // Written() looks.
        m_strFolderAnswer = m_Out;
    }
    void TearDown() override
    {
        // The seam lambdas capture this, so they are cleared before the base teardown and no later
        // caller reaches a destroyed fixture.
        HDRDialogSeams::s_ExistingDirectory = nullptr;
        HDRDialogSeams::s_SaveFileName = nullptr;
        HDRDialogSeams::s_Exec = nullptr;
        DocumentTest::TearDown();
    }

    // The default 37 x 23 is the size the grid arithmetic in ExpectVrml relies on. The ASSERT ends
    // only this helper, not its caller.
    void Load(int w = 37, int h = 23)
    {
        W().loadImage(Png(QStringLiteral("Herbstlaub.png"), w, h));
        ASSERT_NE(W().m_pExposureSeries, nullptr);
    }
    QString Stored(const char *key) const
    {
        // The counters are read as text from statistic.ini in the test home's "Varnelo Orvanta"
        // folder, so tests compare them with "0", "1" and so on.
        return QSettings(m_Home.path() + QStringLiteral("/Varnelo Orvanta/statistic.ini"), QSettings::IniFormat)
            .value(QLatin1String(key))
            .toString();
    }
    QStringList Written() const
    {
        QStringList files;
        // The walk is recursive because the web animation and the VRML world are written into a
        // subfolder of m_Out.
        QDirIterator it(m_Out, QDir::Files, QDirIterator::Subdirectories);
        // mid(m_Out.size() + 1) drops m_Out and its slash, which leaves paths such as
        // "<folder>/ImageSequence/0000.jpg".
        while (it.hasNext())
            files << it.next().mid(m_Out.size() + 1);
        // The list is sorted so tests can index by position, for example texture.jpg before
        // vrml.wrl in the same folder.
        files.sort();
        return files;
    }
    // A depth map whose three channels differ in every pixel.
    void SetDepthMap(int w, int h)
    {
        CExposureSeries *series = W().m_pExposureSeries;
        // assign may reallocate the vector, so the series' pointer below is set anew on every call
        // rather than kept from an earlier map.
        m_DepthMap.assign(size_t(w) * h * 3, 0);
        // For pixel i the channels are 100 + i, 1000 * (i + 1) and 60000 - i. On the largest map
        // used here, 9 x 7, green reaches 63000, which still fits in uint16_t. Because the
        // channels differ, a file that took the wrong one shows it.
        for (int i = 0; i < w * h; ++i) {
            m_DepthMap[size_t(i) * 3] = uint16_t(100 + i);
            m_DepthMap[size_t(i) * 3 + 1] = uint16_t(1000 * (i + 1));
            m_DepthMap[size_t(i) * 3 + 2] = uint16_t(60000 - i);
        }
        series->m_iDepthMapWidth = w;
        series->m_iDepthMapHeight = h;
        // The series gets a pointer into m_DepthMap, so the vector must outlive that use. Each
        // step that sets a map ends with ClearDepthMap.
        series->m_pusDepthMap = m_DepthMap.data();
    }
    void ClearDepthMap()
    {
        // With no series there is nothing to clear. Otherwise the pointer goes to null and the
        // size to 0, so the series no longer points into m_DepthMap.
        if (CExposureSeries *series = W().m_pExposureSeries) {
            series->m_pusDepthMap = nullptr;
            series->m_iDepthMapWidth = series->m_iDepthMapHeight = 0;
        }
    }

    // Steps of the tests, run on one loaded picture.
    void ExpectCancelsWriteNothing();
    void ExpectFilm();
    void ExpectFilmReplacedOnlyWhenAgreed();
    void ExpectDepthMap();
    void ExpectVrml();

    QString m_Out;
    QString m_strFolderAnswer;
    QString m_strFileAnswer;
    // The start name that the last save dialog suggested.
    QString m_strStart;
    bool m_bCropAccepted = true;
    // Every folder or file caption and every message-box text, in the order shown.
    QStringList m_Asked;
    std::vector<uint16_t> m_DepthMap;
    // Catches URLs with the file scheme. Tests read m_Urls.m_Urls to see which file the program
    // opened.
    testsupport::CUrlCatcher m_Urls{{QStringLiteral("file")}};
};

// The product's display name as the program's translation has it.
QString ProductName()
{
    // Export folder and file names begin with this text, so tests build their expectations from it
    // rather than from a fixed string.
    return QCoreApplication::translate("Program", "VERSION_NAME VARNELO");
}

// FreeImage detects the format from the file's content. The result is null for an unreadable file
// and must be released with FreeImage_Unload.
FIBITMAP *LoadFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    return FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
}

uint32_t U32(const QByteArray &d, qsizetype at)
{
    // Reads big-endian, with the byte at at as the most significant. The uint8_t casts stop a byte
    // such as 0x80 from sign-extending through char. For example, bytes 00 00 01 2C give 300.
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 | uint32_t(uint8_t(d[at + 2])) << 8 |
           uint32_t(uint8_t(d[at + 3]));
}

// The child atom of a type inside [begin, end): its offset, -1 without.
qsizetype FindAtom(const QByteArray &d, qsizetype begin, qsizetype end, const char *type)
{
    // Each atom starts with a 4-byte size that counts its own 8-byte header, followed by a 4-byte
    // type. The loop steps from sibling to sibling by that size until fewer than 8 bytes remain.
    while (begin + 8 <= end) {
        const qsizetype size = U32(d, begin);
        // The type is checked before the size, so a matching atom is found even when its size
        // field is below 8.
        if (d.mid(begin + 4, 4) == QByteArray(type))
            return begin;
        // A size below 8 would not carry begin past the header, so the walk gives up rather than
        // loop or step backwards.
        if (size < 8)
            return -1;
        begin += size;
    }
    return -1;
}

} // namespace

TEST_F(Exports, WithoutAPictureNothingIsAskedOrCounted)
{
    // No picture is loaded, so each export must return before it asks anything.
    W().CalcWebAnim(false, 1, 80, 0, 0, 0, 0, 0, QString(), QString());
    W().CalcVideoAnim(false, 1, 80, 0, 0, 0, 0, 0, QString(), QString());
    W().SaveDepthMap();
    W().ExportVrml(0.1f, 10.0f, 1.0f, 0, false, 0.1f);
    EXPECT_TRUE(m_Asked.isEmpty());
    EXPECT_TRUE(Written().isEmpty());
    EXPECT_EQ(Stored("m_iWebAnimCreated"), QStringLiteral("0"));
    EXPECT_EQ(Stored("m_iVideoCreated"), QStringLiteral("0"));
    EXPECT_EQ(Stored("m_iVrmlCreated"), QStringLiteral("0"));
}

TEST_F(Exports, WebAnimationAndFilmOfTheWipe)
{
    Load();
    CDialogAnswerer answerer;
    {
        SCOPED_TRACE("cancelled folder, crop window or file name");
        ExpectCancelsWriteNothing();
    }
    // Every frame must have the series' current working size.
    const QSize size(W().m_pExposureSeries->CurrentWidth(), W().m_pExposureSeries->CurrentHeight());
    W().CalcWebAnim(false, 1, 80, 0, 0, 0, 0, 0, QStringLiteral("Ina"), QString::fromUtf8("Grüße <1> & Co"));
    const QStringList files = Written();
    // 14 frames plus Web.html.
    ASSERT_EQ(files.size(), 15) << files.join(' ').toStdString();
    // Every entry sits in the one export folder, so the first path section of the first entry
    // names it.
    const QString folder = files.first().section('/', 0, 0);
    EXPECT_TRUE(folder.startsWith(ProductName() + QStringLiteral("_html_"))) << folder.toStdString();
    // Frames are numbered from 0000, four digits, in ImageSequence.
    for (int i = 0; i < 14; ++i) {
        const QString frame = folder + QString::asprintf("/ImageSequence/%04d.jpg", i);
        ASSERT_TRUE(files.contains(frame)) << i;
        FIBITMAP *bitmap = LoadFile(m_Out + '/' + frame);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(int(FreeImage_GetWidth(bitmap)), size.width());
        EXPECT_EQ(int(FreeImage_GetHeight(bitmap)), size.height());
        FreeImage_Unload(bitmap);
    }
    const QString page = m_Out + '/' + folder + QStringLiteral("/Web.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // chopped(1) drops the final newline so split yields no empty last line, which leaves 84
    // lines.
    const QStringList lines = QString::fromUtf8(file.readAll()).chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 84);
    // Index 59 holds the caption: comment, " - ", author. <, > and & are escaped for HTML, while
    // the umlauts stay as UTF-8.
    EXPECT_EQ(lines[59], QString::fromUtf8(" <font size=\"6\" color=\"#cfcfcf\"> Grüße &lt;1&gt; &amp; Co - Ina</br>"));
    ASSERT_EQ(m_Urls.m_Urls.size(), 1);
    // The page is opened exactly once, through its local file URL.
    EXPECT_EQ(m_Urls.m_Urls.first(), QUrl::fromLocalFile(page));
    EXPECT_EQ(Stored("m_iWebAnimCreated"), QStringLiteral("1"));
    // The last caption asked for was the folder chooser's.
    EXPECT_EQ(m_Asked.last(), QStringLiteral("Speicherpfad auswählen"));

    SCOPED_TRACE("film");
    // The web animation's folder and URL are removed so the film's Written() and URL checks see
    // only the film.
    m_Urls.m_Urls.clear();
    QDir(m_Out).removeRecursively();
    QDir().mkpath(m_Out);
    ExpectFilm();
    // Neither this trace nor the one above is in a block, so both stay active until the test ends.
    SCOPED_TRACE("over an existing film");
    // Works on the clip.mov that ExpectFilm left behind.
    ExpectFilmReplacedOnlyWhenAgreed();
}

// The film's name typed without ".mov" again: the program asks about the
// final name; "Nein" brings the dialog back with it and cancelling that
// leaves the film as it was; "Ja" replaces it.
void Exports::ExpectFilmReplacedOnlyWhenAgreed()
{
    const QString film = m_Out + QStringLiteral("/clip.mov");
    QFile file(film);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // A marker is appended so the old file differs from any new film. bytes plus the marker means
    // the file was kept; bytes alone means it was replaced by an identical new film.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write("the film as it was");
    file.close();
    // The fixture's answers come back when this step ends.
    const auto restore = qScopeGuard([fileName = HDRDialogSeams::s_SaveFileName, exec = HDRDialogSeams::s_Exec] {
        HDRDialogSeams::s_SaveFileName = fileName;
        HDRDialogSeams::s_Exec = exec;
    });
    // One answer per save dialog: "clip" for the first run, empty to cancel the dialog that
    // reopens after "Nein", and "clip" for the second run, where "Ja" is given.
    QStringList names{m_Out + QStringLiteral("/clip"), QString(), m_Out + QStringLiteral("/clip")};
    QStringList starts;
    HDRDialogSeams::s_SaveFileName = [&](QWidget *, const QString &, const QString &start, const QString &,
                                         QString *) {
        starts << start;
        return names.takeFirst();
    };
    const char *answer = "Nein";
    QStringList questions;
    // Only HDRMessageBox is answered, by clicking Yes or No as answer says. Returning 0 leaves
    // that click as the box's answer.
    HDRDialogSeams::s_Exec = [&](QDialog *dialog) {
        if (auto *box = qobject_cast<HDRMessageBox *>(dialog)) {
            questions << box->text();
            (QString::fromUtf8(answer) == QStringLiteral("Ja") ? box->YesButton() : box->NoButton())->click();
        }
        return 0;
    };
    const QString question = QStringLiteral("„clip.mov“ ist bereits vorhanden. Ersetzen?");
    // The first run goes: dialog, "clip", question, "Nein", the dialog again starting at clip.mov,
    // then cancelled.
    W().CalcVideoAnim(false, 1, 80, 0, 0, 0, 0, 0, QStringLiteral("B"), QStringLiteral("A"));
    EXPECT_EQ(questions, QStringList{question});
    ASSERT_EQ(starts.size(), 2);
    // The reopened dialog starts at the final name that the question was about.
    EXPECT_EQ(starts[1], film);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes + "the film as it was");
    file.close();
    // The cancelled replacement leaves the count from ExpectFilm at 1.
    EXPECT_EQ(Stored("m_iVideoCreated"), QStringLiteral("1"));

    answer = "Ja";
    W().CalcVideoAnim(false, 1, 80, 0, 0, 0, 0, 0, QStringLiteral("B"), QStringLiteral("A"));
    // Only one more question is asked, since the first dialog's answer is accepted at once.
    EXPECT_EQ(questions, (QStringList{question, question}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The marker is gone: the film was written anew and matches the first one byte for byte.
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(Stored("m_iVideoCreated"), QStringLiteral("2"));
}

void Exports::ExpectCancelsWriteNothing()
{
    // Three cancels in turn: no folder; then a folder but a rejected crop window; then no film
    // name.
    m_strFolderAnswer.clear();
    W().CalcWebAnim(false, 1, 80, 0, 0, 0, 0, 0, QString(), QString());
    m_strFolderAnswer = m_Out;
    m_bCropAccepted = false;
    W().CalcWebAnim(false, 1, 80, 0, 0, 0, 0, 0, QString(), QString());
    // Clearing it makes the film's save dialog a cancel, whatever an earlier step set.
    m_strFileAnswer.clear();
    W().CalcVideoAnim(false, 1, 80, 0, 0, 0, 0, 0, QString(), QString());
    EXPECT_TRUE(Written().isEmpty());
    EXPECT_TRUE(m_Urls.m_Urls.isEmpty());
    EXPECT_EQ(Stored("m_iWebAnimCreated"), QStringLiteral("0"));
    EXPECT_EQ(Stored("m_iVideoCreated"), QStringLiteral("0"));
    // The answers are reset so the test's later exports get a folder and an accepted crop window.
    m_strFolderAnswer = m_Out;
    m_bCropAccepted = true;
}

void Exports::ExpectFilm()
{
    // The name is given without .mov; the written name below shows the extension is added.
    m_strFileAnswer = m_Out + QStringLiteral("/clip");
    W().CalcVideoAnim(false, 1, 80, 0, 0, 0, 0, 0, QStringLiteral("B"), QStringLiteral("A"));
    // The suggested start is the product name, an underscore and today's date as yyyyMMdd.
    EXPECT_TRUE(m_strStart.section('/', -1).startsWith(ProductName() + QLatin1Char('_') +
                                                       QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))))
        << m_strStart.toStdString();
    EXPECT_EQ(Written(), QStringList{QStringLiteral("clip.mov")});
    // The frames are written as numbered JPEGs in the home's "Varnelo Orvanta" folder during the
    // run. Each must be gone afterwards, and each removal is logged once.
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(QFile::exists(m_Home.path() + QString::asprintf("/Varnelo Orvanta/%04d.jpg", i))) << i;
    EXPECT_EQ(m_Logged.filter(QStringLiteral("Removed: 1 - ")).size(), 14);
    ASSERT_EQ(m_Urls.m_Urls.size(), 1);
    EXPECT_EQ(m_Urls.m_Urls.first(), QUrl::fromLocalFile(m_Out + QStringLiteral("/clip.mov")));
    EXPECT_EQ(Stored("m_iVideoCreated"), QStringLiteral("1"));

    QFile file(m_Out + QStringLiteral("/clip.mov"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray film = file.readAll();
    // Top-level atoms are searched from the start of the file.
    const qsizetype mdat = FindAtom(film, 0, film.size(), "mdat");
    const qsizetype moov = FindAtom(film, 0, film.size(), "moov");
    // The media data sits at a fixed offset, and moov follows right after it: moov's offset is
    // mdat's offset plus mdat's size.
    ASSERT_EQ(mdat, 28);
    ASSERT_EQ(moov, 28 + qsizetype(U32(film, 28)));
    qsizetype atom = moov;
    // Each search runs inside the payload of the atom found before, skipping its 8-byte header:
    // moov, trak, mdia, minf, then stbl.
    for (const char *type : {"trak", "mdia", "minf", "stbl"}) {
        atom = FindAtom(film, atom + 8, atom + U32(film, atom), type);
        ASSERT_GE(atom, 0) << type;
    }
    const qsizetype stsz = FindAtom(film, atom + 8, atom + U32(film, atom), "stsz");
    const qsizetype stco = FindAtom(film, atom + 8, atom + U32(film, atom), "stco");
    ASSERT_GE(stsz, 0);
    ASSERT_GE(stco, 0);
    // In stsz, the header is followed by 4 bytes of version and flags, the common sample size at
    // 12, the count at 16 and the per-frame sizes from 20.
    ASSERT_EQ(U32(film, stsz + 16), 14u);
    // In stco the count is at 12 and the first chunk's offset at 16. The frames are read as one
    // run from there, so they must lie back to back.
    qsizetype offset = U32(film, stco + 16);
    for (int i = 0; i < 14; ++i) {
        const uint32_t size = U32(film, stsz + 20 + 4 * i);
        ASSERT_GT(size, 0u);
        QByteArray jpeg = film.mid(offset, size);
        // The memory stream reads jpeg's buffer, so jpeg must live until CloseMemory.
        FIMEMORY *memory = FreeImage_OpenMemory(reinterpret_cast<BYTE *>(jpeg.data()), DWORD(jpeg.size()));
        FIBITMAP *bitmap = FreeImage_LoadFromMemory(FIF_JPEG, memory);
        ASSERT_NE(bitmap, nullptr) << i;
        // Every frame is 800 x 600, whatever the 37 x 23 size of the picture.
        EXPECT_EQ(FreeImage_GetWidth(bitmap), 800u);
        EXPECT_EQ(FreeImage_GetHeight(bitmap), 600u);
        FreeImage_Unload(bitmap);
        FreeImage_CloseMemory(memory);
        offset += size;
    }
    // The last frame ends exactly where moov starts, so mdat holds the frames and nothing else.
    EXPECT_EQ(offset, moov);
}

TEST_F(Exports, DepthMapAndVrmlWorld)
{
    Load();
    CDialogAnswerer answerer;
    // Answers the save dialog for both depth map saves below.
    m_strFileAnswer = m_Out + QStringLiteral("/depth.tiff");
    // An empty map: the writer's report, no file.
    W().SaveDepthMap();
    EXPECT_TRUE(Written().isEmpty());
    // The out-of-memory text reaches the progress dialog's log.
    EXPECT_TRUE(answerer.m_ProgressLogs.join(' ').contains(QStringLiteral("Nicht genug Arbeitsspeicher")))
        << answerer.m_ProgressLogs.join(' ').toStdString();
    {
        SCOPED_TRACE("depth map");
        ExpectDepthMap();
    }
    SCOPED_TRACE("vrml");
    // The depth map file is removed so the VRML step's Written() counts only its own two files.
    QFile::remove(m_strFileAnswer);
    ExpectVrml();
}

void Exports::ExpectDepthMap()
{
    // 5 x 3 = 15 pixels, with green running from 1000 to 15000.
    SetDepthMap(5, 3);
    m_strFileAnswer = m_Out + QStringLiteral("/depth.tiff");
    W().SaveDepthMap();
    // The suggested name is the picture's base name plus "_depthmap", with no extension.
    EXPECT_TRUE(m_strStart.endsWith(QStringLiteral("/Herbstlaub_depthmap"))) << m_strStart.toStdString();
    FIBITMAP *bitmap = LoadFile(m_strFileAnswer);
    ASSERT_NE(bitmap, nullptr);
    // 16 bits for each of three channels, with no alpha.
    ASSERT_EQ(FreeImage_GetImageType(bitmap), FIT_RGB16);
    ASSERT_EQ(FreeImage_GetWidth(bitmap), 5u);
    ASSERT_EQ(FreeImage_GetHeight(bitmap), 3u);
    for (int y = 0; y < 3; ++y) {
        // FreeImage stores rows bottom up, so row y of the map is scanline 2 - y.
        const auto *row = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, 2 - y));
        for (int x = 0; x < 5; ++x) {
            // Every channel of the file holds the input's green value, found at index (y * 5 + x)
            // * 3 + 1.
            const uint16_t g = m_DepthMap[(size_t(y) * 5 + x) * 3 + 1];
            EXPECT_EQ(row[x].red, g);
            EXPECT_EQ(row[x].green, g);
            EXPECT_EQ(row[x].blue, g);
        }
    }
    FreeImage_Unload(bitmap);
    // Cleared so the series keeps no pointer into m_DepthMap past this step.
    ClearDepthMap();
}

void Exports::ExpectVrml()
{
    // A 9 x 7 map, while the picture stays 37 x 23.
    SetDepthMap(9, 7);
    // 0.004 on 37 x 23 gives the smallest grid, 5 x 5.
    W().ExportVrml(0.004f, 10.0f, 1.0f, 9, false, 0.2f);
    // texture.jpg and vrml.wrl, sorted, in one export folder.
    const QStringList files = Written();
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].startsWith(ProductName() + QStringLiteral("_vrml_")));
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("/texture.jpg")));
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("/vrml.wrl")));
    // The export's log line must appear exactly once, spelled exactly as logged.
    EXPECT_EQ(m_Logged.filter(QStringLiteral("VRML Export - 96 triganles / vertices 50")).size(), 1);
    ASSERT_EQ(m_Urls.m_Urls.size(), 1);
    // The world file is opened, not the texture.
    EXPECT_EQ(m_Urls.m_Urls.first(), QUrl::fromLocalFile(m_Out + '/' + files[1]));
    EXPECT_EQ(Stored("m_iVrmlCreated"), QStringLiteral("1"));
    ClearDepthMap();

    // Without a depth map: the warning, nothing asked, written or counted.
    m_Asked.clear();
    // ClearDepthMap has removed the map, so this call has nothing to export.
    W().ExportVrml(0.004f, 10.0f, 1.0f, 0, false, 0.2f);
    // The warning box, through s_Exec, is the only thing asked; no folder caption appears.
    EXPECT_EQ(m_Asked, QStringList{QString::fromUtf8("Zu wenig Speicher für den VRML-Export verfügbar.")});
    // Still only the two files from the first export.
    EXPECT_EQ(Written().size(), 2);
    EXPECT_EQ(Stored("m_iVrmlCreated"), QStringLiteral("1"));
}

TEST_F(Exports, ExposureSeriesForTheEditor)
{
    Load();
    CDialogAnswerer answerer;
    QList<QStringList> started;
    // Records the editor's identifier followed by the files instead of starting anything.
    // Returning true reports a successful start.
    HDRHandOverSeams::s_Opener = [&started](const QString &id, const QStringList &files) {
        started << (QStringList{id} + files);
        return true;
    };
    // The editor configured in the free slot, which the opener must receive.
    const QString editor = W().m_pOptionsWindow->GetExternal(HDROptionsWindow::EXTERNAL_FREE);
    m_strFileAnswer = m_Out + QStringLiteral("/church.tiff");

    // A name no exposure file takes: the file error, no file, no editor, no count.
    W().exportExposureSeries(m_Out + QStringLiteral("/church.TIFF"));
    // With the upper-case extension nothing is written, and the progress log names the file.
    EXPECT_TRUE(Written().isEmpty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(answerer.m_ProgressLogs.join(' ').contains(QStringLiteral("church.TIFF"))) << answerer.m_ProgressLogs.join(' ').toStdString();
    EXPECT_EQ(Stored("m_iExposureSeriesExported"), QStringLiteral("0"));

    // The one picture of the series, opaque, asked for by the dialog.
    W().exportExposureSeries();
    // The series has one picture, so there is one file, numbered _01 after the base of the chosen
    // name.
    EXPECT_EQ(Written(), QStringList{QStringLiteral("church_01.tiff")});
    ASSERT_EQ(started.size(), 1);
    // Both the editor and the file reach the opener with native separators.
    EXPECT_EQ(started[0], (QStringList{QDir::toNativeSeparators(editor), QDir::toNativeSeparators(m_Out + QStringLiteral("/church_01.tiff"))}));
    FIBITMAP *bitmap = LoadFile(m_Out + QStringLiteral("/church_01.tiff"));
    ASSERT_NE(bitmap, nullptr);
    // RGBA with 16 bits per channel, and the first pixel's alpha at 65535.
    EXPECT_EQ(FreeImage_GetImageType(bitmap), FIT_RGBA16);
    EXPECT_EQ(reinterpret_cast<const FIRGBA16 *>(FreeImage_GetScanLine(bitmap, 0))[0].alpha, 65535);
    FreeImage_Unload(bitmap);
    EXPECT_EQ(Stored("m_iExposureSeriesExported"), QStringLiteral("1"));

    // "Drei": three exposures of the result through the power curves 4, 1 and 0.25.
    QDir(m_Out).removeRecursively();
    // m_Out is emptied so the three-file listing below is exact.
    QDir().mkpath(m_Out);
    // The box is answered before it shows: its button is clicked as the user would.
    HDRDialogSeams::s_Exec = [](QDialog *dialog) {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text() == QStringLiteral("Drei (-2, 0 EV, +2)"))
                button->click();
        return 0;
    };
    int width = 0;
    int height = 0;
    // The result buffer is copied before the export, so the checks use the result the exposures
    // were made from.
    const uint16_t *result = W().GetActualResultBuffer(&width, &height);
    ASSERT_NE(result, nullptr);
    // Three uint16_t per pixel, row by row from row 0.
    const std::vector<uint16_t> picture(result, result + size_t(width) * height * 3);
    W().createExposureSeries(m_Out + QStringLiteral("/church.tiff"));
    EXPECT_EQ(Written(), (QStringList{QStringLiteral("church_01.tiff"), QStringLiteral("church_02.tiff"),
                                      QStringLiteral("church_03.tiff")}));
    // k = 1, 2 and 3 get exponents 4, 1 and 0.25, since each step multiplies by 0.25.
    float exponent = 4.0f;
    for (int k = 1; k <= 3; ++k, exponent *= 0.25f) {
        const std::vector<uint16_t> curve = exposureexport::ExposureCurve(exponent);
        FIBITMAP *file = LoadFile(m_Out + QStringLiteral("/church_0%1.tiff").arg(k));
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(int(FreeImage_GetWidth(file)), width);
        // The file's top row is scanline height - 1 and matches row 0 of the buffer, so top[x] and
        // picture[x * 3] are the same pixel.
        const auto *top = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(file, height - 1));
        // Samples the left, middle and right pixels of the top row. Each of red and blue must be
        // the curve looked up at the result's 16-bit value.
        for (int x : {0, width / 2, width - 1}) {
            EXPECT_EQ(top[x].red, curve[picture[size_t(x) * 3]]) << k << " " << x;
            EXPECT_EQ(top[x].blue, curve[picture[size_t(x) * 3 + 2]]) << k << " " << x;
        }
        FreeImage_Unload(file);
    }
    ASSERT_EQ(started.size(), 2);
    // The editor receives its identifier and all three files in one start.
    EXPECT_EQ(started[1].size(), 4);
    EXPECT_EQ(Stored("m_iExposureSeriesExported"), QStringLiteral("2"));
    // The opener captures started by reference, so it is cleared before the test ends.
    HDRHandOverSeams::s_Opener = nullptr;
}

TEST_F(Exports, CreatingAnExposureSeriesShowsItsAdvanceOnTheDynamicSlider)
{
    Load();
    CDialogAnswerer answerer;
    HDRHandOverSeams::s_Opener = [](const QString &, const QStringList &) { return true; };
    HDRSlider *slider = W().m_pHDROperatorDock->m_pSigmoidSlider;
    // The slider is moved away from where it stood so the check below shows its value was put
    // back.
    slider->SetValueInt(30);
    const float remembered = slider->GetValueF();
    const int changes = W().m_iChangeCounter;
    // Counts valueUpdated during the run; none may be emitted.
    QSignalSpy announced(slider, &HDRSlider::valueUpdated);
    // The slider's position as each file of the run is written.
    std::vector<float> shown;
    // The sink sees every log line. Only the "Exportiere " lines, one per written file, record the
    // slider.
    PL_SetLogSink([&shown, slider](const std::string &line) {
        if (QString::fromStdString(line).startsWith(QStringLiteral("Exportiere ")))
            shown.push_back(slider->GetValueF());
    });
    // The box closed without a button: five exposures.
    W().createExposureSeries(m_Out + QStringLiteral("/church.tiff"));
    // The sink and the opener capture locals, so both are cleared right after the run.
    PL_SetLogSink(nullptr);
    HDRHandOverSeams::s_Opener = nullptr;
    // Five files, with the slider stepped to i / 4 for each: 0, 0.25, 0.5, 0.75, 1.
    EXPECT_EQ(Written().size(), 5);
    ASSERT_EQ(shown.size(), 5u);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], static_cast<float>(i) / 4.0f, 0.01f) << i;
    // Its value back, and nothing merged anew on the way.
    EXPECT_EQ(slider->GetValueF(), remembered);
    EXPECT_EQ(announced.count(), 0);
    // An unchanged change counter shows that no merge ran.
    EXPECT_EQ(W().m_iChangeCounter, changes);
}

// A picture whose preview is smaller than the picture: the exposures are
// made at full size, and the dynamic slider has its value back before the
// switch back to the preview merges again.
TEST_F(Exports, CreatingAnExposureSeriesFromAReducedPreviewWritesFullSizeAndGivesTheSliderBackFirst)
{
    // Set before loading so the 520 x 340 picture opens with a smaller preview.
    MP_UI_SetPreviewSize(0.1f);
    Load(520, 340);
    CExposureSeries *series = W().m_pExposureSeries;
    ASSERT_TRUE(COptions::getInstance()->m_bPreviewMode);
    ASSERT_LT(MP_UI_GetPreviewScalingFactor(), 1.0f);
    // The condition this test is about: the preview is narrower than the picture.
    ASSERT_LT(series->m_iPreviewWidth, series->m_iWidth);
    CDialogAnswerer answerer;
    HDRHandOverSeams::s_Opener = [](const QString &, const QStringList &) { return true; };
    HDRSlider *slider = W().m_pHDROperatorDock->m_pSigmoidSlider;
    slider->SetValueInt(30);
    const float remembered = slider->GetValueF();
    // Each switch of preview mode, with the slider's value the merge then read.
    std::vector<std::pair<bool, float>> switches;
    // context owns the connection. It is destroyed before switches, so the lambda never writes
    // into a freed vector.
    QObject context;
    // Records each toggle together with the slider value at that moment.
    QObject::connect(W().m_pImagePreview->PreviewModeButton(), &QToolButton::toggled, &context,
                     [&switches, slider](bool on) { switches.emplace_back(on, slider->GetValueF()); });

    // The box closed without a button: five exposures.
    W().createExposureSeries(m_Out + QStringLiteral("/church.tiff"));
    HDRHandOverSeams::s_Opener = nullptr;

    ASSERT_EQ(Written().size(), 5);
    for (const QString &name : Written()) {
        FIBITMAP *file = LoadFile(m_Out + QLatin1Char('/') + name);
        ASSERT_NE(file, nullptr) << name.toStdString();
        // Full size, not the preview's size.
        EXPECT_EQ(int(FreeImage_GetWidth(file)), series->m_iWidth) << name.toStdString();
        EXPECT_EQ(int(FreeImage_GetHeight(file)), series->m_iHeight) << name.toStdString();
        FreeImage_Unload(file);
    }
    // Preview off, then on again, with the slider at its remembered value both times. So the value
    // was back before the switch back merged.
    const std::vector<std::pair<bool, float>> expected{{false, remembered}, {true, remembered}};
    EXPECT_EQ(switches, expected);
    EXPECT_EQ(slider->GetValueF(), remembered);
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    // The series is back at the preview width.
    EXPECT_EQ(series->CurrentWidth(), series->m_iPreviewWidth);
}

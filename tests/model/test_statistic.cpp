// The usage statistics store: statistic.ini as a start-up and every count
// leave it, the sum and max rules, hand-edited files, failed writes, and the
// report made from the counters.
#include "model/statistic.h"
#include "platform/paths.h"
#include "platform/settingsfile.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

class Statistic : public ::testing::Test
{
protected:
    // The folder path ends in a slash because HDRStatistic is given a folder with its trailing
    // separator, as the missing-folder case also shows.
    QString Folder() const { return m_Dir.path() + QLatin1Char('/'); }
    QString Ini() const { return Folder() + QStringLiteral("statistic.ini"); }

    // The file as a hand or an earlier run left it.
    void WriteIni(const QByteArray &text)
    {
        QFile file(Ini());
        // Truncate so a shorter text replaces the whole earlier file and leaves no tail of it
        // behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.flush();
        // Settings files are cached by size and time: each write gets its own time.
        file.setFileTime(QDateTime::currentDateTime().addSecs(++m_iWrites), QFileDevice::FileModificationTime);
    }
    // A new QSettings is built on every call, so each read sees the file as it is on disk at that
    // moment; a missing key reads back as an empty string.
    QString Stored(const char *key) const
    {
        return QSettings(Ini(), QSettings::IniFormat).value(QLatin1String(key)).toString();
    }
    QStringList StoredKeys() const { return QSettings(Ini(), QSettings::IniFormat).allKeys(); }
    // Constructing the store already writes statistic.ini, so a test that only calls this gets a
    // complete file.
    std::unique_ptr<HDRStatistic> Store() const { return std::make_unique<HDRStatistic>(Folder()); }

    QTemporaryDir m_Dir;
    // Counts the writes so each one is dated a second later than the one before: the first at
    // now+1s, the second at now+2s.
    int m_iWrites = 0;
};

TEST_F(Statistic, AFreshFolderGetsTheHeaderAndEveryCounterAtZero)
{
    const auto store = Store();
    ASSERT_TRUE(QFileInfo::exists(Ini()));
    const QStringList keys = StoredKeys();
    // The 72 keys are the six header keys checked below together with the counters; the counters
    // alone are checked against COUNTER_COUNT further down.
    EXPECT_EQ(keys.size(), 72);
    EXPECT_EQ(Stored("Title"), QStringLiteral("This values are generated for support and debug purposes."));
    EXPECT_EQ(Stored("VERSION_FAMILY"), QStringLiteral("Varnelo"));
    EXPECT_EQ(Stored("VERSION"), QStringLiteral("200"));
    EXPECT_EQ(Stored("VERSION_MAJOR"), QStringLiteral("1"));
    EXPECT_EQ(Stored("VERSION_MINOR"), QStringLiteral("14"));
    EXPECT_EQ(Stored("VERSION_BUILD"), QStringLiteral("2132"));
    int counters = 0;
    for (const QString &key : keys)
        if (key.startsWith(QLatin1String("m_i"))) {
            ++counters;
            // toLatin1 because Stored takes a plain C string.
            EXPECT_EQ(Stored(key.toLatin1().constData()), QStringLiteral("0")) << key.toStdString();
        }
    EXPECT_EQ(counters, HDRStatistic::COUNTER_COUNT);
    for (const char *key : {"m_iProgramStarted", "m_iRawDevMotiv9", "m_iVrmlCreated", "m_iHighestPPCalcTime"})
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
}

TEST_F(Statistic, CountsOnFromWhatAnEarlierRunLeft)
{
    // An earlier run's file that holds just one counter.
    WriteIni("[General]\nm_iProgramStarted=41\n");
    const auto store = Store();
    // The start-up write already completes the file.
    EXPECT_EQ(StoredKeys().size(), 72);
    EXPECT_EQ(Stored("m_iProgramStarted"), QStringLiteral("41"));
    // HandleValue adds to a sum counter and writes at once, so the file reads 41 + 1 = 42 straight
    // after the call.
    store->HandleValue(QStringLiteral("m_iProgramStarted"), 1);
    EXPECT_EQ(Stored("m_iProgramStarted"), QStringLiteral("42"));
    EXPECT_EQ(Stored("m_iImagesSaved"), QStringLiteral("0"));
    // A count adds no key to the file.
    EXPECT_EQ(StoredKeys().size(), 72);
}

// Sum counters add (a negative value subtracts, saturating at the ends of the
// 32-bit range); max counters keep the largest value; a key matches exactly.
TEST_F(Statistic, SumAndMaxRules)
{
    struct
    {
        const char *start;  // the file's value before the counts
        const char *key;    // the key passed
        std::vector<int> values;
        // Differs from key only where the key passed names no counter; the case then checks that
        // the real counter is unchanged.
        const char *stored; // key: value read back
        const char *expected;
    } const cases[] = {
        {"m_iLargestImageLoaded=0", "m_iLargestImageLoaded", {20, 10}, "m_iLargestImageLoaded", "20"},
        {"m_iLargestImageLoaded=0", "m_iLargestImageLoaded", {0, -5}, "m_iLargestImageLoaded", "0"},
        {"m_iSeriesHighestImageAmount=-7", "m_iSeriesHighestImageAmount", {-9, -3}, "m_iSeriesHighestImageAmount", "-3"},
        {"m_iHighestPPCalcTime=1500", "m_iHighestPPCalcTime", {83, 1501}, "m_iHighestPPCalcTime", "1501"},
        {"m_iImagesSaved=3", "m_iImagesSaved", {1, 1, 5}, "m_iImagesSaved", "10"},
        // The start-up layout restore: +1, then -1.
        {"m_iWindowsResetted=4", "m_iWindowsResetted", {1, -1}, "m_iWindowsResetted", "4"},
        {"m_iWindowsResetted=1", "m_iWindowsResetted", {-1}, "m_iWindowsResetted", "0"},
        {"m_iProgramStarted=2147483647", "m_iProgramStarted", {1}, "m_iProgramStarted", "2147483647"},
        {"m_iProgramStarted=2147483640", "m_iProgramStarted", {INT_MAX}, "m_iProgramStarted", "2147483647"},
        {"m_iUndoSaved=-2147483648", "m_iUndoSaved", {-1}, "m_iUndoSaved", "-2147483648"},
        {"m_iLargestImageLoaded=2147483647", "m_iLargestImageLoaded", {INT_MAX}, "m_iLargestImageLoaded", "2147483647"},
        {"m_iProgramStarted=5", "m_iprogramstarted", {1}, "m_iProgramStarted", "5"},
        {"m_iProgramStarted=5", "m_iSequencePlayerOpened", {1}, "m_iProgramStarted", "5"},
        {"m_iProgramStarted=5", "m_iProgramStarted ", {1}, "m_iProgramStarted", "5"},
    };
    // Each case writes its own start file and builds a fresh store, so the store starts from that
    // case's value. Traces: max 0 then 20 then 10 gives 20; max -7 with -9 then -3 gives -3; sum
    // 3+1+1+5 gives 10; 2147483640 + INT_MAX saturates at 2147483647.
    for (const auto &c : cases) {
        WriteIni("[General]\n" + QByteArray(c.start) + "\n");
        const auto store = Store();
        for (int value : c.values)
            store->HandleValue(QLatin1String(c.key), value);
        EXPECT_EQ(Stored(c.stored), QLatin1String(c.expected)) << c.start << " + " << c.key;
        // For a known key key equals stored, so this only bites for wrong-case, trailing-space or
        // unknown keys, which must not appear as new keys.
        EXPECT_FALSE(StoredKeys().contains(QLatin1String(c.key)) && QLatin1String(c.key) != QLatin1String(c.stored))
            << "an unknown key is not added: " << c.key;
    }
}

// Every count rewrites the file, also one whose key names no counter: the
// header comes back, the counters stay as in memory, foreign keys stay.
TEST_F(Statistic, EveryCountRewritesTheFile)
{
    // One store serves both rounds: it does not reread the file before a count, so the file is
    // rewritten from what it holds in memory.
    const auto store = Store();
    for (const char *key : {"m_iprogramstarted", "m_iLargestImageLoaded"}) {
        // A wrong header value, a counter the store holds as 0, and a key that is not the store's.
        WriteIni("[General]\nVERSION=999\nm_iAboutOpened=77\nmyOwnKey=keep me\n");
        // A value of 0 changes no counter, yet the file is rewritten; the first key, wrong in
        // case, names no counter at all.
        store->HandleValue(QLatin1String(key), 0);
        EXPECT_EQ(Stored("VERSION"), QStringLiteral("200")) << key;
        EXPECT_EQ(Stored("m_iAboutOpened"), QStringLiteral("0")) << key;
        EXPECT_EQ(Stored("myOwnKey"), QStringLiteral("keep me")) << key;
        // 73 is the 72 keys of the store plus myOwnKey.
        EXPECT_EQ(StoredKeys().size(), 73) << key;
    }
    // Lines the INI reader cannot read are dropped; the file is written and
    // nothing is logged.
    testsupport::LogCapture log;
    // A section header without its closing bracket and a key of control and non-ASCII bytes.
    WriteIni("[General\n\x01\xff=5\nm_iAboutOpened=3\n");
    const auto again = Store();
    EXPECT_EQ(Stored("m_iAboutOpened"), QStringLiteral("3"));
    EXPECT_EQ(Stored("VERSION"), QStringLiteral("200"));
    // At least the header and counters; whether any part of the broken lines survives as a key is
    // left open.
    EXPECT_GE(StoredKeys().size(), 72);
    EXPECT_EQ(log.text(), std::string());
}

// Values that are no 32-bit decimal integer read as 0.
TEST_F(Statistic, HandEditedValues)
{
    struct
    {
        const char *stored;
        int expected;
    } const cases[] = {
        {"17", 17},     {"-3", -3},       {"+8", 8},          {"2147483647", 2147483647},
        {"abc", 0},     {"12abc", 0},     {"0x10", 0},        {"2147483648", 0},
        {"1e3", 0},     {"3.5", 0},       {"1, 2", 0},        {"\"\"", 0},
        {"", 0},        {"-2147483648", INT_MIN},
    };
    for (const auto &c : cases) {
        // VERSION=abc checks that the start-up write puts the header back even when the file's
        // value is not a number.
        WriteIni("[General]\nm_iAboutOpened=" + QByteArray(c.stored) + "\nVERSION=abc\n");
        const auto store = Store();
        // The start-up write stores the parsed value, so the text read back is the number itself:
        // "+8" comes back as "8", "2147483648" overflows and comes back as "0", "1, 2" is not a
        // single integer and comes back as "0".
        EXPECT_EQ(Stored("m_iAboutOpened"), QString::number(c.expected)) << c.stored;
        EXPECT_EQ(Stored("VERSION"), QStringLiteral("200")) << c.stored;
    }
}

// Keys added by hand stay while the file stays readable with them; a file
// that they and the counters would take past its size limit keeps the
// counts, not them.
TEST_F(Statistic, KeysAddedByHandStayOnlyWhileTheFileStaysReadable)
{
    const struct
    {
        const char *what;
        qint64 size;
        bool kept;
    } cases[] = {
        {"one key of its own", 0, true},
        {"a hundred kilobytes of its own", 100 << 10, true},
        {"keys of its own up to the limit", PL_SETTINGS_FILE_LIMIT, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text = "[General]\nm_iProgramStarted=41\nmine=1\n";
        // Each filler line is "fillerN=", 100 bytes of 'f' and a newline; lines are added until
        // the text is within 120 bytes of the target, so size 0 adds none.
        for (int n = 0; text.size() + 120 < c.size; ++n)
            text += "filler" + QByteArray::number(n) + "=" + QByteArray(100, 'f') + "\n";
        WriteIni(text);
        // The hand-made file itself must stay within the limit, so any key dropped later is
        // dropped by the store's writes.
        ASSERT_LE(QFileInfo(Ini()).size(), PL_SETTINGS_FILE_LIMIT);
        // Every write leaves a file the next start reads: the one at the
        // start-up and the one of a count.
        const auto store = Store();
        // First the file of the start-up write (41), then after one count the file of that write
        // (42); the count at the end of each round feeds the next.
        for (const char *counts : {"41", "42"}) {
            EXPECT_LE(QFileInfo(Ini()).size(), PL_SETTINGS_FILE_LIMIT) << counts;
            const std::unique_ptr<QSettings> read = PL_ReadSettingsFile(Ini());
            // The test requires PL_ReadSettingsFile to return a non-null result for every file the
            // store writes.
            ASSERT_TRUE(read) << counts;
            EXPECT_EQ(read->value(QStringLiteral("m_iProgramStarted")).toString(), QLatin1String(counts));
            EXPECT_EQ(read->contains(QStringLiteral("mine")), c.kept) << counts;
            store->HandleValue(QStringLiteral("m_iProgramStarted"), 1);
        }
    }
}

// No folder, or one that cannot be written: counting goes on in memory, the
// file stays as it was, and the failure is logged once.
TEST_F(Statistic, AFolderThatCannotBeWrittenKeepsTheCountsInMemory)
{
    WriteIni("[General]\nm_iImagesSaved=4\n");
    // Keeps the exact bytes before the failed writes, for a byte-for-byte comparison afterwards.
    const QByteArray before = [&] {
        QFile file(Ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // With only read and execute on the folder no file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(Ini(), QFile::ReadOwner));
    // Must succeed before the test relies on the permissions set above.
    ASSERT_TRUE(testsupport::setPermissionBypass(false));
    testsupport::LogCapture log;
    {
        const auto store = Store();
        store->HandleValue(QStringLiteral("m_iImagesSaved"), 1);
        store->HandleValue(QStringLiteral("m_iImagesSaved"), 1);
        // The store read 4 from the file and counted twice, so the report shows 6 even though no
        // write got through.
        EXPECT_TRUE(store->CreateText().contains(QStringLiteral("Ergebnisbilder gespeichert: 6<br/>")));
    }
    testsupport::setPermissionBypass(true);
    // Write permission comes back so the temporary folder can be removed.
    QFile::setPermissions(m_Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(Ini());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    int failures = 0;
    for (const std::string &line : log.lines())
        failures += line.find("statistic.ini could not be written") != std::string::npos ? 1 : 0;
    // The start-up write and both counts each try to write, yet the failure appears once in the
    // log.
    EXPECT_EQ(failures, 1) << log.text();

    // A folder that is not there.
    testsupport::LogCapture missingLog;
    // A folder that does not exist: the store starts from zero, so one count of 3 reads 3.
    HDRStatistic missing(m_Dir.path() + QStringLiteral("/gone/"));
    missing.HandleValue(QStringLiteral("m_iImagesSaved"), 3);
    EXPECT_TRUE(missing.CreateText().contains(QStringLiteral("Ergebnisbilder gespeichert: 3<br/>")));
}

// ---- the report --------------------------------------------------------------

// The report's title and its 33 counter lines in order, each showing its own
// counter: every counter of the file holds a value of its own.
TEST_F(Statistic, ReportShowsEachCounterInItsRow)
{
    // The temporary store is built and destroyed at once; only its start-up write is needed.
    Store(); // writes every key
    const QStringList keys = StoredKeys().filter(QRegularExpression(QStringLiteral("^m_i")));
    ASSERT_EQ(keys.size(), HDRStatistic::COUNTER_COUNT);
    QByteArray text = "[General]\n";
    // Each counter gets its own value, 100 + i, so a row that shows another counter's value
    // differs from the expected text.
    for (int i = 0; i < keys.size(); ++i)
        text += keys[i].toLatin1() + "=" + QByteArray::number(100 + i) + "\n";
    WriteIni(text);
    const auto store = Store();
    const QString report = store->CreateText();

    // These 31 rows plus the two decimal rows checked below make the 33 counter rows.
    const struct
    {
        const char *caption;
        const char *key;
    } lines[] = {
        {"Programmstarts", "m_iProgramStarted"},
        {"Einzelbilder eingeladen", "m_iSingleImagesLoaded"},
        {"Ergebnisbilder gespeichert", "m_iImagesSaved"},
        {"Bestehende Projekte eingeladen", "m_iProjectsLoaded"},
        {"Neue Projekte angelegt", "m_iProjectsSaved"},
        {"An Externe Programme übertragene Bilddateien", "m_iImagesExported"},
        {"Gesicherte Wiederherstellungspunkte", "m_iUndoSaved"},
        {"Geladene Wiederherstellungspunkte", "m_iUndoLoaded"},
        {"Einzelbilder per Drag & Drop geladen", "m_iDragDropLoadImage"},
        {"Projekte per Drag & Drop geladen", "m_iDragDropLoadProject"},
        {"Ordner per Drag & Drop geladen", "m_iDragDropLoadFolder"},
        {"Echtzeit Animationsmodus", "m_iAnimModeUsed"},
        {"Voreinstellungen erzeugt", "m_iPresetCreated"},
        {"Voreinstellungen gelöscht", "m_iPresetDeleted"},
        {"Voreinstellungen importiert", "m_iPresetsImported"},
        {"Voreinstellungen exportiert", "m_iPresetsExported"},
        {"Voreinstellungen umbenannt", "m_iPresetRenamed"},
        {"Bilddaten-Browser geöffnet", "m_iImageBrowserOpened"},
        {"Stapelverarbeitung geöffnet", "m_iBatchProcessingOpened"},
        {"EXIF-Informationen geöffnet", "m_iExifViewed"},
        {"Grenzpixelanzeige angesehen", "m_iBorderPixelViewed"},
        {"Einstellungen geöffnet", "m_iOptionsOpened"},
        {"Hilfe geöffnet", "m_iHelpOpened"},
        {"Homepage aufgerufen", "m_iHomepageOpened"},
        {"Updatepage aufgerufen", "m_iUpdatepageOpened"},
        {"About Fenster angezeigt", "m_iAboutOpened"},
        {"Fenster zurückgesetzt", "m_iWindowsResetted"},
        {"Belichtungsreihe horizontal gespiegelt", "m_iHMirrorClicked"},
        {"Belichtungsreihe vertikal gespiegelt", "m_iVMirrorClicked"},
        {"Belichtungsreihe nach links rotiert", "m_iRotateLeftClicked"},
        {"Belichtungsreihe nach rechts rotiert", "m_iRotateRightClicked"},
    };
    qsizetype position = 0;
    for (const auto &line : lines) {
        const QString expected = QString::fromUtf8(line.caption) + QStringLiteral(": ") + Stored(line.key) +
                                 QStringLiteral("<br/>");
        const qsizetype at = report.indexOf(expected);
        // position starts at 0 and the report opens with its title, so a caption that is missing
        // (-1) or out of order fails here.
        EXPECT_GT(at, position) << line.key;
        // max keeps a missing row's -1 from pulling the position back.
        position = std::max(position, at);
    }
    // The two decimal rows are placed by neighbours: largest image between the two project rows
    // and the export row, longest calculation after the post-processing heading and before the
    // animation row.
    const qsizetype largest = report.indexOf(QStringLiteral("Größte geladene Bilddatei (in Megapixel): "));
    const qsizetype longest = report.indexOf(QStringLiteral("Aufwendigste Berechnung (in Sekunden): "));
    EXPECT_GT(largest, report.indexOf(QStringLiteral("Neue Projekte angelegt")));
    EXPECT_LT(largest, report.indexOf(QStringLiteral("An Externe Programme")));
    EXPECT_LT(longest, report.indexOf(QStringLiteral("Echtzeit Animationsmodus")));
    EXPECT_GT(longest, report.indexOf(QStringLiteral("<b>Post-Processing & Voreinstellungen</b><br/><br/>")));

    // Title, 58 rows each closed by one line break, and the four headings.
    EXPECT_TRUE(report.startsWith(QStringLiteral(
        "<center><font size=\"5\">VERSION_NAME VARNELO VARNELO VERSION_NORMAL - V1.14.02132 - Statistik<br/><br/>"
        "</font><font size=\"4\">Programmstarts: ")))
        << report.left(200).toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral("<br/></font></center>")));
    // Two breaks close the title; each of the 58 rows brings one more.
    EXPECT_EQ(report.count(QStringLiteral("<br/>")), 2 + 58);
    EXPECT_EQ(report.count(QStringLiteral("<b>")), 4);
    EXPECT_TRUE(report.contains(QStringLiteral("<br/><br/><b>Modulnutzung</b><br/><br/>Bilddaten-Browser")));
    EXPECT_TRUE(report.contains(QStringLiteral("<br/><b>Zusatzfunktionen</b><br/><br/>Belichtungsreihe horizontal")));
    EXPECT_TRUE(report.contains(QStringLiteral("Programmstarts: ") + Stored("m_iProgramStarted") +
                                QStringLiteral("<br/><br/><b>Laden & Speichern</b><br/><br/>Einzelbilder")));
}

// The two rows that show a number with decimals, and a negative counter.
TEST_F(Statistic, ReportRowsWithDecimals)
{
    // The number follows the colon right-aligned: the megapixel value is padded to six characters
    // after one space, so 0.00 gets three spaces and 2147.48 one.
    const QString largest = QStringLiteral("Größte geladene Bilddatei (in Megapixel):");
    const QString longest = QStringLiteral("Aufwendigste Berechnung (in Sekunden):");
    // Largest image shows counter / 1 000 000 with two decimals (12345678 gives 12.35); longest
    // calculation shows counter / 1000 (83 gives 0.08, -250 gives -0.25).
    struct
    {
        const char *file;
        QString row;
    } const cases[] = {
        {"", largest + QStringLiteral("   0.00<br/>")},
        {"", longest + QStringLiteral(" 0.00<br/>")},
        {"m_iLargestImageLoaded=24000000", largest + QStringLiteral("  24.00<br/>")},
        {"m_iLargestImageLoaded=12345678", largest + QStringLiteral("  12.35<br/>")},
        {"m_iLargestImageLoaded=2147483647", largest + QStringLiteral(" 2147.48<br/>")},
        {"m_iHighestPPCalcTime=1500", longest + QStringLiteral(" 1.50<br/>")},
        {"m_iHighestPPCalcTime=83", longest + QStringLiteral(" 0.08<br/>")},
        {"m_iHighestPPCalcTime=-250", longest + QStringLiteral(" -0.25<br/>")},
        {"m_iUndoSaved=-3", QStringLiteral("Gesicherte Wiederherstellungspunkte: -3<br/>")},
    };
    for (const auto &c : cases) {
        // An empty line leaves every counter at 0 after the start-up.
        WriteIni("[General]\n" + QByteArray(c.file) + "\n");
        const auto store = Store();
        EXPECT_TRUE(store->CreateText().contains(c.row)) << c.file << " " << c.row.toStdString();
    }
}

// Each report reads the counters as they are; making one changes nothing.
TEST_F(Statistic, EachReportShowsTheCountsMadeBeforeIt)
{
    const auto store = Store();
    const QString first = store->CreateText();
    // Making a report changes nothing, so a second one is identical.
    EXPECT_EQ(store->CreateText(), first);
    store->HandleValue(QStringLiteral("m_iHelpOpened"), 1);
    const QString second = store->CreateText();
    EXPECT_TRUE(first.contains(QStringLiteral("Hilfe geöffnet: 0<br/>")));
    EXPECT_TRUE(second.contains(QStringLiteral("Hilfe geöffnet: 1<br/>")));
    // The count also reached the file, not only the report.
    EXPECT_EQ(Stored("m_iHelpOpened"), QStringLiteral("1"));
}

// Both languages translate the report's title and every caption, and the
// window's texts; German keeps the captions as they are.
TEST_F(Statistic, ReportAndWindowTextsAreTranslated)
{
    const auto store = Store();
    // The untranslated report, split into its rows, is the reference for both languages.
    const QStringList german = store->CreateText().split(QStringLiteral("<br/>"));
    for (const char *locale : {"hdrquendra_en_GB", "hdrquendra_de_DE"}) {
        SCOPED_TRACE(locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QLatin1String(locale), PL_ContentsFolder() + QStringLiteral("/translations/")));
        // The translator is installed only around CreateText, so the report picks up the captions
        // when it is made.
        QCoreApplication::installTranslator(&translator);
        const QStringList rows = store->CreateText().split(QStringLiteral("<br/>"));
        QCoreApplication::removeTranslator(&translator);
        ASSERT_EQ(rows.size(), german.size());
        const bool bEnglish = QLatin1String(locale).startsWith(QLatin1String("hdrquendra_en"));
        // The title row changes in both languages, German included, which is why row 0 is left out
        // of the equality check below.
        EXPECT_TRUE(rows[0].contains(QStringLiteral("Varnelo Orvanta 1.14 - V1.14.02132 - "))) << rows[0].toStdString();
        for (int i = 0; i < rows.size(); ++i) {
            // Empty pieces between double breaks and the closing tail carry no caption, so English
            // need not change them.
            const bool bBlank = german[i].isEmpty() || german[i] == QStringLiteral("</font></center>");
            if (bEnglish && !bBlank)
                EXPECT_NE(rows[i], german[i]) << german[i].toStdString();
            else if (i > 0)
                EXPECT_EQ(rows[i], german[i]);
        }
        // The window's texts are looked up directly in the translator under the HDRStatisticWindow
        // context; each must exist and differ from its key.
        for (const char *key : {"Statistic Window Title", "Statistic Exit", "tooltip StatistikWindow verlassen"}) {
            const QString text = translator.translate("HDRStatisticWindow", key);
            EXPECT_FALSE(text.isEmpty()) << key;
            EXPECT_NE(text, QLatin1String(key));
        }
    }
}

} // namespace

// The program's settings writers where the disk runs out: every writer, over
// a file already there, is cut short by a file-size limit a little below the
// file it would write (and again at half of it). The write reports its
// failure as the program reports a failed write, the old file keeps its
// bytes (at a link's end too, where the link stays), and nothing else is
// left in the folders. With room each writer writes what it always wrote.

#include "app/startup.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/project.h"
#include "model/statistic.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace test_settingswhenthediskrunsout {

namespace {

// A settings write as the program runs it, under a file-size limit (none
// when negative); the failure it reported, in its own words, or empty.
using FWrite = std::function<QString(qint64 limit)>;

struct SWriter
{
    const char *m_pszWhat;
    // The name the program writes.
    QString (*m_Name)();
    // Whether the name is a link to a file in another folder.
    bool m_bLinked;
    // What stands there before.
    QByteArray m_Old;
    FWrite m_Write;
    // The failure the writer reports.
    const char *m_pszReport;
    // The bytes with room, when the row states them.
    QByteArray m_Expected;
};

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList Names(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

ino_t InodeOf(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// What the program logged while f ran, or nothing when it logged no failure.
QString LoggedFailure(const char *failure, const std::function<void()> &f)
{
    testsupport::LogCapture log;
    f();
    return log.contains(failure) ? QString::fromStdString(log.text()) : QString();
}

// A file-size limit around f when limit is not negative.
void Limited(qint64 limit, const std::function<void()> &f)
{
    if (limit < 0) {
        f();
        return;
    }
    testsupport::CFileSizeLimit disk(limit);
    EXPECT_TRUE(disk.IsSet());
    f();
}

QString UserFile(const char *name)
{
    return PL_UserDataFolder() + QLatin1Char('/') + QLatin1String(name);
}

// A note of many bytes, so the file is far larger than the lock its write takes.
const QByteArray NOTE = "note=" + QByteArray(1500, 'n') + '\n';

QString FactoryPreset(int index)
{
    const QDir factory(PL_ContentsFolder() + QStringLiteral("/settings"));
    return factory.filePath(factory.entryList({QStringLiteral("varnelopp_v2_*.ini")}).at(index));
}

// The user preset the presets dock writes for the factory's first preset.
QString WriteUserPreset(const QString &path, qint64 limit)
{
    CPostProcessing preset;
    preset.SetSettingsPath(FactoryPreset(0));
    preset.FromSettings();
    preset.SetSettingsPath(path);
    bool written = true;
    const QString report =
        LoggedFailure("Preset could not be written", [&] { Limited(limit, [&] { written = preset.ToSettings(); }); });
    EXPECT_EQ(written, report.isEmpty());
    return report;
}

// The project file's own keys, as a save writes them into its staging folder.
QString WriteProjectFile(const QString &path, qint64 limit)
{
    CSettingsFileWriter file(path, IProject::SETTINGS_FILE_LIMIT, EFileLink::ReplaceName);
    file.Settings().setValue(QStringLiteral("Version"), 3);
    file.Settings().setValue(QStringLiteral("PostProcessing"), true);
    file.Settings().setValue(QStringLiteral("SaveMode"), 1);
    file.Settings().setValue(QStringLiteral("Exposures/Picture0"), QStringLiteral("/Bilder/Sommer über dem See.jpg"));
    // The disk runs out after the staging copy of the old file was made.
    bool committed = false;
    Limited(limit, [&] { committed = file.Commit(); });
    return committed ? QString() : QStringLiteral("not committed");
}

QString WriteTimeline(const QString &path, qint64 limit)
{
    CSettingsFileWriter timeline(path, IProject::SETTINGS_FILE_LIMIT, EFileLink::ReplaceName);
    PL_MakeSettingsRoom(timeline.Settings(), path, IProject::SETTINGS_FILE_LIMIT);
    timeline.Settings().setValue(QStringLiteral("undolevel"), 4);
    bool committed = false;
    Limited(limit, [&] { committed = timeline.Commit(); });
    return committed ? QString() : QStringLiteral("not committed");
}

// A start with the installer switch, the program itself in a child process
// that has the limit; what it said on its error stream.
QString StartWithLanguageSwitch(qint64 limit)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    if (limit >= 0)
        program.setChildProcessModifier([limit] { testsupport::CFileSizeLimit::SetInChild(limit); });
    program.start(PL_ContentsFolder() + QStringLiteral("/bin/varnelo"),
                  {QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_DE")});
    EXPECT_TRUE(program.waitForFinished(180000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    return errors.contains(QLatin1String("language.ini could not be written")) ? errors : QString();
}

QString ProjectFolder()
{
    return QDir::homePath() + QStringLiteral("/Bilder Köln/Sommer.varnelodata");
}

// Where a save of that project stages its project file.
QString PendingProjectFile()
{
    return QDir::homePath() + QStringLiteral("/Bilder Köln/.Sommer.varnelodata.saving/.varneloProject.pending");
}

QByteArray UserPresetBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fresh.ini"));
    EXPECT_TRUE(WriteUserPreset(path, -1).isEmpty());
    return ReadBytes(path);
}

const SWriter WRITERS[] = {
    {"language.ini of the user folder, as the language choice writes it",
     [] { return UserFile("language.ini"); }, false, "[General]\nlocale=de_DE\n" + NOTE,
     [](qint64 limit) {
         return LoggedFailure("language.ini could not be written", [&] {
             Limited(limit, [] { COptions::getInstance()->SetLocale(QStringLiteral("en_GB")); });
         });
     },
     "language.ini could not be written", "[General]\nlocale=en_GB\n" + NOTE},
    {"statistic.ini of the user folder, kept as a link", [] { return UserFile("statistic.ini"); }, true,
     "[General]\nTitle=Statistik\n" + NOTE,
     [](qint64 limit) {
         return LoggedFailure("statistic.ini could not be written", [&] {
             Limited(limit, [] {
                 HDRStatistic statistic(PL_UserDataFolder() + QLatin1Char('/'));
                 statistic.ToSettings();
             });
         });
     },
     "statistic.ini could not be written", {}},
    {"a user preset, as the presets dock writes it", [] { return UserFile("varnelopp_vu_000000.ini"); }, false,
     "[General]\nTimeStamp=7\nDisplayName=Alt\nCategory=user\n" + NOTE,
     [](qint64 limit) { return WriteUserPreset(UserFile("varnelopp_vu_000000.ini"), limit); },
     "Preset could not be written", {}},
    {"a user preset kept as a link", [] { return UserFile("varnelopp_vu_000001.ini"); }, true,
     "[General]\nTimeStamp=8\nDisplayName=Alt\nCategory=user\n" + NOTE,
     [](qint64 limit) { return WriteUserPreset(UserFile("varnelopp_vu_000001.ini"), limit); },
     "Preset could not be written", {}},
    {"language.ini at a start with -InitializeAndExit -Lang_DE", [] { return UserFile("language.ini"); }, false,
     "[General]\nlocale=en_GB\n" + NOTE, StartWithLanguageSwitch, "language.ini could not be written",
     "[General]\nlocale=de_DE\n" + NOTE},
    {"a project's pending project file",
     PendingProjectFile, false, "[General]\nVersion=3\n" + NOTE,
     [](qint64 limit) { return WriteProjectFile(PendingProjectFile(), limit); },
     "not committed", {}},
    {"a project's timeline.ini", [] { return ProjectFolder() + QStringLiteral("/timeline.ini"); }, false,
     "[General]\nundolevel=2\n" + NOTE,
     [](qint64 limit) { return WriteTimeline(ProjectFolder() + QStringLiteral("/timeline.ini"), limit); },
     "not committed", "[General]\n" + NOTE + "undolevel=4\n"},
};

} // namespace

} // namespace test_settingswhenthediskrunsout

TEST(SettingsWhenTheDiskRunsOut, EveryWriterFailsAndKeepsTheOldFile)
{
    using namespace test_settingswhenthediskrunsout;
    for (const SWriter &writer : WRITERS) {
        SCOPED_TRACE(writer.m_pszWhat);
        testsupport::TempHome home;
        COptions::destroy();
        const QString name = writer.m_Name();
        const QString folder = QFileInfo(name).absolutePath();
        const QString elsewhere = home.path() + QStringLiteral("/Ablage für Jürgen");
        const QString target = writer.m_bLinked ? elsewhere + QLatin1Char('/') + QFileInfo(name).fileName() : name;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        const auto plant = [&] {
            QFile::remove(name);
            WriteBytes(target, writer.m_Old);
            if (writer.m_bLinked)
                ASSERT_TRUE(QFile::link(target, name));
        };

        // With room: the new file, with the bytes the row states.
        plant();
        EXPECT_EQ(writer.m_Write(-1), QString());
        const QByteArray whole = ReadBytes(name);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_NE(whole, writer.m_Old);
        if (!writer.m_Expected.isEmpty())
            EXPECT_EQ(whole, writer.m_Expected);
        if (QString(writer.m_pszWhat).startsWith(QLatin1String("a user preset")))
            EXPECT_EQ(whole, UserPresetBytes());
        EXPECT_EQ(QFileInfo(name).isSymLink(), writer.m_bLinked);
        const QStringList names = Names(folder);
        const QStringList elsewhereNames = Names(elsewhere);

        for (const qint64 limit : {qint64(whole.size()) - 1, qint64(whole.size()) / 2}) {
            SCOPED_TRACE(limit);
            plant();
            const ino_t inode = InodeOf(target);
            COptions::destroy();
            const QString report = writer.m_Write(limit);
            EXPECT_FALSE(report.isEmpty()) << "no failure reported";
            EXPECT_EQ(ReadBytes(target), writer.m_Old);
            EXPECT_EQ(InodeOf(target), inode);
            EXPECT_EQ(QFileInfo(name).isSymLink(), writer.m_bLinked);
            EXPECT_EQ(Names(folder), names);
            EXPECT_EQ(Names(elsewhere), elsewhereNames);
        }
        COptions::destroy();
    }
}

namespace test_settingswhenthediskrunsout {

namespace {

// Larger than the room that comes back (one 4 KB block).
const QByteArray LARGE_NOTE = "note=" + QByteArray(7800, 'n') + '\n';
constexpr qint64 ONE_BLOCK = 4096;

// A write of the program that fails at its start (no room at all), then the
// next one to use that file, with the room given (none: plenty).
struct SAfterFailure
{
    // The failure the program reported.
    QString m_strReport;
    // The value the next one read (the key the failed write changed).
    QString m_strRead;
};

struct SAfter
{
    const char *m_pszWhat;
    QString (*m_Name)();
    QByteArray m_Old;
    std::function<SAfterFailure(qint64 room)> m_Run;
    // What the next one must read: the value on the disk.
    const char *m_pszOldValue;
    // The file's bytes after the next one with plenty of room; empty when
    // it keeps the old ones.
    QByteArray m_WithRoom;
};

SAfterFailure FailedLanguageChoice()
{
    SAfterFailure after;
    after.m_strReport = LoggedFailure("language.ini could not be written", [] {
        Limited(0, [] { COptions::getInstance()->SetLocale(QStringLiteral("en_GB")); });
    });
    return after;
}

const SAfter AFTER_FAILURES[] = {
    {"a reader as PL_ReadSettingsFile after language.ini was not written",
     [] { return UserFile("language.ini"); }, "[General]\nlocale=de_DE\n" + LARGE_NOTE,
     [](qint64 room) {
         SAfterFailure after = FailedLanguageChoice();
         Limited(room, [&] {
             if (const std::unique_ptr<QSettings> reader = PL_ReadSettingsFile(UserFile("language.ini")))
                 after.m_strRead = reader->value(QStringLiteral("locale")).toString();
         });
         return after;
     },
     "de_DE", {}},
    {"a preset's reload after its save failed", [] { return UserFile("varnelopp_vu_000000.ini"); },
     "[General]\nTimeStamp=7\nDisplayName=Alt\nCategory=user\n" + LARGE_NOTE,
     [](qint64 room) {
         SAfterFailure after;
         CPostProcessing preset;
         preset.SetSettingsPath(FactoryPreset(0));
         preset.FromSettings();
         preset.SetSettingsPath(UserFile("varnelopp_vu_000000.ini"));
         after.m_strReport = LoggedFailure("Preset could not be written", [&] {
             Limited(0, [&] { EXPECT_FALSE(preset.ToSettings()); });
         });
         // The tile's reload: back to what the file holds.
         Limited(room, [&] { preset.FromSettings(); });
         after.m_strRead = preset.GetDisplayName();
         return after;
     },
     "Alt", {}},
    {"a second writer of one key after language.ini was not written", [] { return UserFile("language.ini"); },
     "[General]\nlocale=de_DE\n" + LARGE_NOTE,
     [](qint64 room) {
         SAfterFailure after = FailedLanguageChoice();
         Limited(room, [&] {
             const std::unique_ptr<CSettingsFile> writer = PL_WriteSettingsFile(UserFile("language.ini"));
             after.m_strRead = writer->value(QStringLiteral("locale")).toString();
             writer->setValue(QStringLiteral("second"), 2);
             EXPECT_EQ(writer->Sync() == QSettings::NoError, room < 0);
         });
         return after;
     },
     "de_DE", "[General]\nlocale=de_DE\n" + LARGE_NOTE + "second=2\n"},
};

} // namespace

} // namespace test_settingswhenthediskrunsout

// A settings write that fails at its start leaves no change of it in the
// program: once room comes back (one block, less than the file, or plenty),
// the next reader of that file, a preset's reload and the next writer read
// what the disk holds; readers write nothing, and the next writer writes its
// own key over the old ones or fails and keeps the old bytes.
TEST(SettingsWhenTheDiskRunsOut, AFailedWriteLeavesNoChangeForTheNextReaderOrWriter)
{
    using namespace test_settingswhenthediskrunsout;
    for (const SAfter &row : AFTER_FAILURES)
        for (const qint64 room : {ONE_BLOCK, qint64(-1)}) {
            SCOPED_TRACE(testing::Message() << row.m_pszWhat << ", room " << room);
            testsupport::TempHome home;
            COptions::destroy();
            const QString name = row.m_Name();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(name).absolutePath()));
            WriteBytes(name, row.m_Old);
            const ino_t inode = InodeOf(name);
            const QStringList names = Names(QFileInfo(name).absolutePath());
            const SAfterFailure after = row.m_Run(room);
            EXPECT_FALSE(after.m_strReport.isEmpty()) << "no failure reported";
            EXPECT_EQ(after.m_strRead, QLatin1String(row.m_pszOldValue));
            if (room >= 0 || row.m_WithRoom.isEmpty()) {
                EXPECT_EQ(ReadBytes(name), row.m_Old);
                EXPECT_EQ(InodeOf(name), inode);
            } else {
                EXPECT_EQ(ReadBytes(name), row.m_WithRoom);
            }
            EXPECT_EQ(Names(QFileInfo(name).absolutePath()), names);
            COptions::destroy();
        }
}

// Settings files judged before they are opened: what counts as readable,
// what a write does with an entry that does not, and which names a listing
// gives.

#include "platform/settingsfile.h"
#include "tests/support/childrun.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/piperelease.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

namespace test_settingsfile {

constexpr qint64 LIMIT = 64;
const std::chrono::seconds PIPE_WAIT(20);

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// An INI file of exactly size bytes holding "kept=1".
void WriteIni(const QString &path, qint64 size)
{
    const QByteArray head = "[General]\nkept=1\n;";
    WriteBytes(path, head + QByteArray(size - head.size() - 1, 'x') + '\n');
}

// A character device of the folder's own, with the numbers of /dev/null, so
// that a write through a broken guard can replace nothing outside the
// folder. Only a privileged user may make one; elsewhere a socket stands in,
// the other kind of entry that is neither a file, a folder nor a pipe.
void MakeDevice(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        return;
    ASSERT_EQ(errno, EPERM) << name.constData();
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path) << name.constData();
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socket, 0);
    const int bound = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::close(socket);
    ASSERT_EQ(bound, 0) << name.constData();
}

struct SEntry
{
    const char *m_pszName;
    std::function<void(const QString &)> m_Make;
    bool m_bReadable;
    // Whether anything is there (a missing entry is not reported).
    bool m_bPresent;
    // Whether a write can put a regular file in its place.
    bool m_bReplaceable;
};

const SEntry ENTRIES[] = {
    {"missing", [](const QString &) {}, false, false, true},
    {"a file of the limit", [](const QString &path) { WriteIni(path, LIMIT); }, true, true, true},
    {"a file one byte over the limit",
     [](const QString &path) {
         WriteIni(path, LIMIT);
         ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), LIMIT + 1), 0);
     },
     false, true, true},
    {"a pipe", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
     false, true, true},
    {"a link to a device (a socket where no device can be made)",
     [](const QString &path) {
         test_settingsfile::MakeDevice(path + ".target");
         ASSERT_TRUE(QFile::link(path + ".target", path));
     },
     false, true, true},
    {"a link to a file over the limit",
     [](const QString &path) {
         const QString target = path + ".target";
         WriteIni(target, LIMIT);
         ASSERT_EQ(::truncate(QFile::encodeName(target).constData(), qint64(5) << 29), 0);
         ASSERT_TRUE(QFile::link(target, path));
     },
     false, true, true},
    {"a link to a file of the limit",
     [](const QString &path) {
         WriteIni(path + ".target", LIMIT);
         ASSERT_TRUE(QFile::link(path + ".target", path));
     },
     true, true, true},
    {"a folder", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }, false, true, false},
};

bool Logged(const testsupport::LogCapture &log, const char *what, const QString &path)
{
    const std::string line = what + path.toStdString();
    for (const std::string &logged : log.lines())
        if (logged == line)
            return true;
    return false;
}

// ---- The lock QSettings takes beside the file it writes

// Bits of what a write in a child process found.
constexpr int WRITE_ENDED = 1;
constexpr int WRITE_SYNCED = 2;
constexpr int WRITE_KEPT = 4;
// Far beyond the wait for a held lock: only a write that hangs meets it.
const std::chrono::seconds WRITE_WAIT(60);

// A lock file as QLockFile writes it, of a process number above any the
// system hands out: a lock left by a process that has ended.
void WriteEndedLock(const QString &path)
{
    WriteBytes(path, "2000000000\nvarnelo\n\n");
}

void MakePipe(const QString &path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// What a running process does at the file after the write's settings were
// made and before they are synced.
enum class EMeanwhile
{
    Nothing,
    TakesTheLock,
    // Writes a key of its own through settings of its own, which stay open
    // until the write has ended.
    WritesAKey
};

struct SLock
{
    const char *m_pszName;
    // Makes what stands at the lock's name (given) and beside it.
    std::function<void(const QString &)> m_Make;
    // The lines the write logs: a text and the entry it names, after "settings.ini".
    std::vector<std::pair<const char *, const char *>> m_Logged;
    // Whether the write went through; otherwise it was given up.
    bool m_bWritten;
    // Whether the folder is write-protected while the write runs.
    bool m_bProtected = false;
    // Whether a running process holds the lock while the write runs.
    bool m_bHeld = false;
    EMeanwhile m_eMeanwhile = EMeanwhile::Nothing;
};

const char *const REPLACED = "Settings file replaced: ";
const char *const NOT_REPLACED = "Settings file not replaced: ";
const char *const LOCKED = "Settings file not written, locked: ";

const SLock LOCKS[] = {
    {"no lock", [](const QString &) {}, {}, true},
    {"a lock of an ended process", WriteEndedLock, {}, true},
    {"a lock a running process holds", [](const QString &) {}, {{LOCKED, ".lock"}}, false, false, true},
    // Without a line break: a lock is read a line at a time.
    {"a huge lock",
     [](const QString &lock) {
         WriteBytes(lock, "1");
         ASSERT_EQ(::truncate(QFile::encodeName(lock).constData(), qint64(5) << 29), 0);
     },
     {{REPLACED, ".lock"}}, true},
    {"a pipe", MakePipe, {{REPLACED, ".lock"}}, true},
    {"a link to a pipe",
     [](const QString &lock) {
         MakePipe(QFileInfo(lock).dir().filePath("target"));
         ASSERT_TRUE(QFile::link(QFileInfo(lock).dir().filePath("target"), lock));
     },
     {{REPLACED, ".lock"}}, true},
    {"a link to a lock of an ended process",
     [](const QString &lock) {
         WriteEndedLock(QFileInfo(lock).dir().filePath("target"));
         ASSERT_TRUE(QFile::link(QFileInfo(lock).dir().filePath("target"), lock));
     },
     {{REPLACED, ".lock"}}, true},
    {"a dangling link", [](const QString &lock) { ASSERT_TRUE(QFile::link(lock + ".gone", lock)); },
     {{REPLACED, ".lock"}}, true},
    {"an empty folder", [](const QString &lock) { ASSERT_TRUE(QDir().mkdir(lock)); }, {{REPLACED, ".lock"}}, true},
    {"a folder holding a file",
     [](const QString &lock) {
         ASSERT_TRUE(QDir().mkdir(lock));
         WriteBytes(lock + "/held", "x");
     },
     {{NOT_REPLACED, ".lock"}}, false},
    {"a lock of an ended process with a pipe at its remover's lock",
     [](const QString &lock) {
         WriteEndedLock(lock);
         MakePipe(lock + ".rmlock");
     },
     {{REPLACED, ".lock.rmlock"}}, true},
    {"a pipe in a write-protected folder", MakePipe, {{NOT_REPLACED, ".lock"}}, false, true},
    {"a lock of an ended process in a write-protected folder", WriteEndedLock, {{LOCKED, ".lock"}}, false, true},
    // Taken after the check where the settings are made: their sync waits
    // and gives up, and so does the write they try again as they go.
    {"a lock a running process takes while the settings are open", [](const QString &) {},
     {{LOCKED, ".lock"}, {LOCKED, ".lock"}}, false, false, false, EMeanwhile::TakesTheLock},
    // Its write comes between the settings' making and their sync, which
    // keeps its key.
    {"another writer that writes a key of its own while the settings are open", [](const QString &) {}, {}, true,
     false, false, EMeanwhile::WritesAKey},
};

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in the folder with their kind, links not followed, leaving out
// the settings file and the names of its lock.
QStringList Others(const QString &folder)
{
    QStringList others;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith("settings.ini"))
            continue;
        struct stat info = {};
        ::lstat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &info);
        others << name + ':' + QString::number(info.st_mode & S_IFMT);
    }
    return others;
}

QStringList Pipes(const QString &folder)
{
    QStringList pipes;
    for (const QString &name : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        struct stat info = {};
        const QString path = QDir(folder).filePath(name);
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            pipes << path;
    }
    return pipes;
}

bool Exists(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Runs in the child: what a caller of the write does, reported in bits.
int WriteAKey(const QString &path)
{
    const std::unique_ptr<QSettings> settings = PL_WriteSettingsFile(path, LIMIT);
    const bool kept = settings->value("kept").toInt() == 1;
    settings->setValue("written", 2);
    settings->sync();
    return WRITE_ENDED | (settings->status() == QSettings::NoError ? WRITE_SYNCED : 0) | (kept ? WRITE_KEPT : 0);
}
const testsupport::SChildStep s_WriteAKey("write a key", WriteAKey);

// How long the child and the parent wait for each other's sign: far below
// WRITE_WAIT, so that a child left waiting ends of itself.
const std::chrono::seconds TURN_WAIT(20);

// An empty file at path: a sign for the other process.
bool Sign(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Whether the entry at path appeared within the wait, given up early once
// over says there is nothing left to wait for.
bool Appeared(const QString &path, std::chrono::milliseconds wait, const std::function<bool()> &over = {})
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!Exists(path)) {
        if (std::chrono::steady_clock::now() >= deadline || (over && over()))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs in the child: the key WriteAKey writes, synced only after the parent
// had its turn ("<path>.made" tells it the settings are made, "<path>.go"
// that they may sync), by Sync, whose status is the write's to the name.
int WriteAKeyAfterTheParentsTurn(const QString &path)
{
    const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFile(path, LIMIT);
    const bool kept = settings->value("kept").toInt() == 1;
    settings->setValue("written", 2);
    if (!Sign(path + ".made") || !Appeared(path + ".go", TURN_WAIT))
        return 0;
    const bool synced = settings->Sync() == QSettings::NoError;
    return WRITE_ENDED | (synced ? WRITE_SYNCED : 0) | (kept ? WRITE_KEPT : 0);
}
const testsupport::SChildStep s_WriteAKeyAfterTheParentsTurn("write a key after the parent's turn",
                                                              WriteAKeyAfterTheParentsTurn);

// The row's write in a child, with what this process does meanwhile done
// between the child's settings being made and their sync.
testsupport::SChildRun WriteInChild(const SLock &row, const QString &path, QLockFile &holder)
{
    if (row.m_eMeanwhile == EMeanwhile::Nothing)
        return testsupport::RunInChild("write a key", path, WRITE_WAIT);
    auto child = std::async(std::launch::async, [&path] {
        return testsupport::RunInChild("write a key after the parent's turn", path, WRITE_WAIT);
    });
    const auto ended = [&child] { return child.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    std::unique_ptr<CSettingsFile> other;
    if (!Appeared(path + ".made", TURN_WAIT, ended)) {
        ADD_FAILURE() << "the child made no settings";
    } else if (row.m_eMeanwhile == EMeanwhile::TakesTheLock) {
        EXPECT_TRUE(holder.tryLock());
    } else {
        other = PL_WriteSettingsFile(path, LIMIT);
        other->setValue("other", 3);
        EXPECT_EQ(other->Sync(), QSettings::NoError);
    }
    EXPECT_TRUE(Sign(path + ".go"));
    return child.get();
}

} // namespace test_settingsfile

using test_settingsfile::ENTRIES;
using test_settingsfile::LIMIT;

TEST(SettingsFile, OnlyARegularFileWithinTheLimitIsReadAndEveryOtherEntryIsReported)
{
    for (const auto &entry : ENTRIES) {
        SCOPED_TRACE(entry.m_pszName);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        entry.m_Make(path);
        testsupport::CPipeRelease release({path}, test_settingsfile::PIPE_WAIT);
        testsupport::LogCapture log;
        EXPECT_EQ(PL_IsReadableSettingsFile(path, LIMIT), entry.m_bReadable);
        const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(path, LIMIT);
        release.Stop();
        EXPECT_FALSE(release.Released()) << "a reader waited on the pipe";
        EXPECT_EQ(settings != nullptr, entry.m_bReadable);
        if (settings)
            EXPECT_EQ(settings->value("kept").toInt(), 1);
        const bool reported = !entry.m_bReadable && entry.m_bPresent;
        EXPECT_EQ(log.lines().size(), reported ? 2u : 0u) << log.text();
        EXPECT_EQ(test_settingsfile::Logged(log, "Settings file not read: ", path), reported) << log.text();
    }
}

TEST(SettingsFile, AWriteReplacesAnEntryThatIsNotReadAndKeepsAReadableOnesKeys)
{
    for (const auto &entry : ENTRIES) {
        SCOPED_TRACE(entry.m_pszName);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        entry.m_Make(path);
        const QFileInfo target(path + ".target");
        const qint64 targetSize = target.exists() ? target.size() : -1;
        testsupport::CPipeRelease release({path}, test_settingsfile::PIPE_WAIT);
        testsupport::LogCapture log;
        {
            const std::unique_ptr<QSettings> settings = PL_WriteSettingsFile(path, LIMIT);
            settings->setValue("written", 2);
            settings->sync();
            EXPECT_EQ(settings->status() == QSettings::NoError, entry.m_bReplaceable);
        }
        release.Stop();
        EXPECT_FALSE(release.Released()) << "the write waited on the pipe";
        const bool refused = !entry.m_bReadable && entry.m_bPresent;
        EXPECT_EQ(test_settingsfile::Logged(log, "Settings file replaced: ", path), refused && entry.m_bReplaceable)
            << log.text();
        EXPECT_EQ(test_settingsfile::Logged(log, "Settings file not replaced: ", path),
                  refused && !entry.m_bReplaceable)
            << log.text();
        // What a refused link pointed to is left as it was.
        if (refused && targetSize >= 0)
            EXPECT_EQ(QFileInfo(path + ".target").size(), targetSize);
        if (!entry.m_bReplaceable) {
            EXPECT_TRUE(QFileInfo(path).isDir());
            continue;
        }
        EXPECT_TRUE(QFileInfo(path).isFile());
        const QSettings written(path, QSettings::IniFormat);
        EXPECT_EQ(written.value("written").toInt(), 2);
        EXPECT_EQ(written.value("kept").toInt(), entry.m_bReadable ? 1 : 0);
    }
}

TEST(SettingsFile, AListingGivesTheReadableFilesInNameOrderAndReportsTheRest)
{
    QTemporaryDir dir;
    test_settingsfile::WriteIni(dir.filePath("b.ini"), LIMIT);
    test_settingsfile::WriteIni(dir.filePath("a.ini"), LIMIT);
    test_settingsfile::WriteIni(dir.filePath("other.txt"), LIMIT);
    test_settingsfile::WriteIni(dir.filePath("huge.ini"), LIMIT + 1);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder.ini")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling.ini")));

    testsupport::LogCapture log;
    EXPECT_EQ(PL_ListSettingsFiles(dir.path(), {"*.ini"}, LIMIT), (QStringList{"a.ini", "b.ini"}));
    EXPECT_EQ(PL_ListSettingsFiles(dir.path(), {"a*", "o*"}, LIMIT), (QStringList{"a.ini", "other.txt"}));
    const QStringList expected = {"Settings file not read: " + dir.filePath("huge.ini"),
                                  "Settings file not read: " + dir.filePath("pipe.ini")};
    QStringList lines;
    for (const std::string &line : log.lines())
        lines << QString::fromStdString(line);
    EXPECT_EQ(lines, expected);
}

TEST(SettingsFile, AWriteTakesAwayALockEntryInTheWayOrGivesUpAfterABoundedWait)
{
    using namespace test_settingsfile;
    for (const SLock &row : LOCKS) {
        SCOPED_TRACE(row.m_pszName);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const QString lock = path + ".lock";
        WriteIni(path, LIMIT);
        const QByteArray before = ReadBytes(path);
        row.m_Make(lock);
        QLockFile holder(lock);
        if (row.m_bHeld) {
            ASSERT_TRUE(holder.lock());
        }
        const QStringList others = Others(dir.path());
        const QStringList pipes = Pipes(dir.path());
        if (row.m_bProtected) {
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            ASSERT_TRUE(testsupport::setPermissionBypass(false));
        }
        testsupport::CPipeRelease release(pipes, PIPE_WAIT);
        const testsupport::SChildRun run = WriteInChild(row, path, holder);
        release.Stop();
        if (row.m_bProtected) {
            testsupport::setPermissionBypass(true);
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (!run.m_bEnded) {
            ADD_FAILURE() << "the write did not end";
            continue;
        }
        EXPECT_EQ(release.ReleasedPipes(), QStringList()) << "the write waited on a pipe";
        std::vector<std::string> logged;
        for (const auto &[text, entry] : row.m_Logged)
            logged.push_back(text + path.toStdString() + entry);
        EXPECT_EQ(run.m_Log, logged);
        EXPECT_EQ(run.m_iExitCode, WRITE_ENDED | WRITE_KEPT | (row.m_bWritten ? WRITE_SYNCED : 0));
        // What a link pointed to, and anything else beside the file, stays as it was.
        EXPECT_EQ(Others(dir.path()), others);
        if (row.m_bWritten) {
            const QSettings written(path, QSettings::IniFormat);
            EXPECT_EQ(written.value("written").toInt(), 2);
            EXPECT_EQ(written.value("kept").toInt(), 1);
            EXPECT_EQ(written.value("other").toInt(), row.m_eMeanwhile == EMeanwhile::WritesAKey ? 3 : 0);
            EXPECT_FALSE(Exists(lock));
            EXPECT_FALSE(Exists(lock + ".rmlock"));
        } else {
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_TRUE(Exists(lock));
        }
    }
}

// Settings written inside a project's folders: a link at the name is
// replaced as a name and never read, also one made while the settings are
// written; a regular file's keys are kept and written back as a write in
// place writes them, byte for byte; nothing is left behind.
TEST(SettingsFile, SettingsInAProjectsFolderReplaceALinkAndKeepWhatARegularFileHolds)
{
    using namespace test_settingsfile;
    // Keys out of their sorted order: a write keeps the order of the file.
    const QByteArray unsorted = "[General]\nzebra=1\nkept=1\n\n[A]\nb=2\n";
    const struct
    {
        const char *name;
        std::function<void(const QString &path, const QString &outside)> make;
        bool kept;
    } entries[] = {
        {"missing", [](const QString &, const QString &) {}, false},
        {"a regular file", [&](const QString &path, const QString &) { WriteBytes(path, unsorted); }, true},
        {"a link to a regular file",
         [&](const QString &path, const QString &outside) {
             WriteBytes(outside, unsorted);
             ASSERT_TRUE(QFile::link(outside, path));
         },
         false},
        {"a dangling link",
         [](const QString &path, const QString &outside) { ASSERT_TRUE(QFile::link(outside, path)); }, false},
        {"a pipe", [](const QString &path, const QString &) { MakePipe(path); }, false},
        {"a file over the limit",
         [](const QString &path, const QString &) {
             WriteIni(path, LIMIT);
             ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), LIMIT + 1), 0);
         },
         false},
    };
    for (const auto &entry : entries)
        for (const bool linkedMeanwhile : {false, true}) {
            SCOPED_TRACE(std::string(entry.name) + (linkedMeanwhile ? ", a link made meanwhile" : ""));
            QTemporaryDir dir;
            const QString path = dir.filePath("timeline.ini");
            const QString outside = dir.filePath("outside.ini");
            entry.make(path, outside);
            const QByteArray outsideBefore = ReadBytes(outside);
            testsupport::CPipeRelease release({path}, PIPE_WAIT);
            {
                CSettingsFileWriter file(path, LIMIT, EFileLink::ReplaceName);
                file.Settings().setValue("written", 2);
                if (linkedMeanwhile) {
                    QFile::remove(path);
                    WriteBytes(outside, outsideBefore);
                    ASSERT_TRUE(QFile::link(outside, path));
                }
                EXPECT_TRUE(file.Commit());
            }
            release.Stop();
            EXPECT_FALSE(release.Released()) << "the write waited on the pipe";
            struct stat info = {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(ReadBytes(outside), outsideBefore);
            const QSettings written(path, QSettings::IniFormat);
            EXPECT_EQ(written.value("written").toInt(), 2);
            EXPECT_EQ(written.value("kept").toInt(), entry.kept ? 1 : 0);
            if (entry.kept) {
                // As the settings writer writes the same file in place.
                const QString inPlace = dir.filePath("inplace.ini");
                WriteBytes(inPlace, unsorted);
                {
                    const std::unique_ptr<QSettings> settings = PL_WriteSettingsFile(inPlace, LIMIT);
                    settings->setValue("written", 2);
                }
                EXPECT_EQ(ReadBytes(path), ReadBytes(inPlace));
                QFile::remove(inPlace);
            }
            QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                          QDir::NoDotAndDotDot);
            left.removeAll("outside.ini");
            EXPECT_EQ(left, QStringList{"timeline.ini"});
        }

    // Settings not committed leave the old file and nothing beside it.
    QTemporaryDir dir;
    const QString path = dir.filePath("timeline.ini");
    WriteBytes(path, unsorted);
    {
        CSettingsFileWriter file(path, LIMIT, EFileLink::ReplaceName);
        file.Settings().setValue("written", 2);
    }
    EXPECT_EQ(ReadBytes(path), unsorted);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"timeline.ini"});
}

// A settings file written by hand, as the family file is: through a link to
// a regular file, whose target gets the bytes while the link stays; an
// entry that is not read, a link to a device among them, goes as a name and
// the device keeps its node; bytes past the limit are not written.
TEST(SettingsFile, BytesWrittenByHandGoThroughALinkToAFileAndNeverReplaceADevice)
{
    using namespace test_settingsfile;
    const QByteArray bytes = "[General]\nVersion=1\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("family.ini");
    const QString outside = dir.filePath("outside.ini");
    WriteBytes(outside, "[General]\nVersion=0\n");
    ASSERT_TRUE(QFile::link(outside, path));
    EXPECT_TRUE(PL_WriteSettingsBytes(path, bytes, LIMIT));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadBytes(outside), bytes);

    const QString device = dir.filePath("device");
    MakeDevice(device);
    struct stat before = {};
    ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &before), 0);
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(device, path));
    testsupport::LogCapture log;
    EXPECT_TRUE(PL_WriteSettingsBytes(path, bytes, LIMIT));
    EXPECT_TRUE(Logged(log, "Settings file replaced: ", path)) << log.text();
    struct stat after = {};
    ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadBytes(path), bytes);

    EXPECT_FALSE(PL_WriteSettingsBytes(path, QByteArray(LIMIT + 1, 'x'), LIMIT));
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(PL_WriteSettingsBytes(path, QByteArray(LIMIT, 'x'), LIMIT));
}

// ---- A write the disk cuts short

namespace test_settingsfile {

// The old file: keys out of their sorted order, kept by every write.
const QByteArray OLD_SETTINGS = "[General]\nzebra=1\nkept=1\n\n[A]\nb=2\n";

// What stands at the name before the write.
enum class EOld
{
    File,
    // A link to a file in another folder, which the write goes through.
    Link,
    Nothing
};

struct SCutWrite
{
    const char *m_pszName;
    // The new keys: all in the writer's last flush, or one value written
    // past its buffer in one go.
    int m_iValueBytes;
};

// How pending changes reach the disk: by hand, when the settings go, or
// after the event loop had its turn (Qt would write them there unchecked).
enum class EWay
{
    Sync,
    Destructor,
    EventLoopThenSync
};

void SetNewKeys(QSettings &settings, int valueBytes)
{
    settings.setValue("written", QString(valueBytes, QLatin1Char('w')));
    settings.setValue("B/c", QStringLiteral("eine Zeile\nund ein \"Zitat\", mit Komma"));
    settings.beginGroup("B");
    settings.setValue("d", 42);
}

// The status of the write, NoError where nobody can see it (the destructor).
QSettings::Status WriteNewKeys(const QString &path, int valueBytes, EWay way)
{
    auto settings = std::make_unique<CSettingsFile>(path);
    SetNewKeys(*settings, valueBytes);
    QSettings::Status status = QSettings::NoError;
    switch (way) {
    case EWay::Sync:
        status = settings->Sync();
        break;
    case EWay::Destructor:
        settings.reset();
        return status;
    case EWay::EventLoopThenSync:
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        status = settings->Sync();
        break;
    }
    // The caller's group stays open through the check of what was written.
    EXPECT_EQ(settings->group(), QStringLiteral("B"));
    return status;
}

// The bytes QSettings itself writes for the new keys over the old file.
QByteArray AsQtWritesIt(int valueBytes, bool old)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.ini");
    if (old)
        WriteBytes(path, OLD_SETTINGS);
    {
        QSettings settings(path, QSettings::IniFormat);
        SetNewKeys(settings, valueBytes);
    }
    return ReadBytes(path);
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

} // namespace test_settingsfile

// A settings write that the disk cuts short (here a file-size limit just
// below the new file, or half of it) fails: the file at the name, or at a
// link's end, keeps its bytes and inode, a write that replaced nothing
// leaves nothing, and no temporary file stays, whether the changes are
// synced by hand, when the settings go, or after the event loop ran. With
// room the file holds the bytes QSettings writes.
TEST(SettingsFile, AWriteTheDiskCutsShortFailsAndLeavesTheOldFileWhole)
{
    using namespace test_settingsfile;
    const SCutWrite writes[] = {{"keys in the last flush", 3000}, {"a value past the buffer", 40000}};
    for (const SCutWrite &write : writes)
        for (const EOld old : {EOld::File, EOld::Link, EOld::Nothing})
            for (const EWay way : {EWay::Sync, EWay::Destructor, EWay::EventLoopThenSync}) {
                SCOPED_TRACE(testing::Message() << write.m_pszName << ", old " << int(old) << ", way " << int(way));
                QTemporaryDir dir;
                QDir().mkdir(dir.filePath("user"));
                QDir().mkdir(dir.filePath("außen"));
                const QString path = dir.filePath("user/settings.ini");
                const QString target = old == EOld::Link ? dir.filePath("außen/target.ini") : path;
                const auto plant = [&] {
                    QFile::remove(path);
                    QFile::remove(target);
                    if (old != EOld::Nothing)
                        WriteBytes(target, OLD_SETTINGS);
                    if (old == EOld::Link)
                        ASSERT_TRUE(QFile::link(target, path));
                };
                const QByteArray whole = AsQtWritesIt(write.m_iValueBytes, old != EOld::Nothing);
                // Short of the last line feed, of the whole last line, and of half the file.
                const qint64 lastLine = whole.lastIndexOf('\n', whole.size() - 2) + 1;
                for (const qint64 limit : {qint64(whole.size()) - 1, lastLine, qint64(whole.size()) / 2}) {
                    SCOPED_TRACE(limit);
                    plant();
                    const ino_t inode = InodeOf(target);
                    const QStringList user = Names(dir.filePath("user"));
                    const QStringList other = Names(dir.filePath("außen"));
                    testsupport::LogCapture log;
                    QSettings::Status status;
                    {
                        testsupport::CFileSizeLimit disk(limit);
                        ASSERT_TRUE(disk.IsSet());
                        status = WriteNewKeys(path, write.m_iValueBytes, way);
                    }
                    if (way != EWay::Destructor)
                        EXPECT_EQ(status, QSettings::AccessError);
                    EXPECT_TRUE(log.contains("Settings file not written whole")) << log.text();
                    EXPECT_EQ(Names(dir.filePath("user")), user);
                    EXPECT_EQ(Names(dir.filePath("außen")), other);
                    if (old == EOld::Nothing) {
                        EXPECT_FALSE(Exists(path));
                        continue;
                    }
                    EXPECT_EQ(ReadBytes(target), OLD_SETTINGS);
                    EXPECT_EQ(InodeOf(target), inode);
                    EXPECT_EQ(QFileInfo(path).isSymLink(), old == EOld::Link);
                }
                plant();
                EXPECT_EQ(WriteNewKeys(path, write.m_iValueBytes, way), QSettings::NoError);
                EXPECT_EQ(ReadBytes(path), whole);
                EXPECT_EQ(QFileInfo(path).isSymLink(), old == EOld::Link);
                EXPECT_EQ(Names(dir.filePath("user")), QStringList{"settings.ini"});
            }
}

// The settings writer of a project's folders (a fresh file renamed over the
// name) and the one of the user folder fail their commit when the disk cuts
// the write short, and leave the old file as it was.
TEST(SettingsFile, AWritersCommitFailsWhenTheDiskCutsTheWriteShort)
{
    using namespace test_settingsfile;
    for (const EFileLink link : {EFileLink::ReplaceName, EFileLink::WriteThrough}) {
        SCOPED_TRACE(int(link));
        QTemporaryDir dir;
        const QString path = dir.filePath("timeline.ini");
        const QByteArray whole = AsQtWritesIt(3000, true);
        for (const qint64 limit : {qint64(whole.size()) - 1, qint64(whole.size()) / 2, qint64(-1)}) {
            SCOPED_TRACE(limit);
            WriteBytes(path, OLD_SETTINGS);
            bool committed = false;
            {
                CSettingsFileWriter file(path, PL_SETTINGS_FILE_LIMIT, link);
                SetNewKeys(file.Settings(), 3000);
                file.Settings().endGroup();
                std::optional<testsupport::CFileSizeLimit> disk;
                if (limit >= 0)
                    disk.emplace(limit);
                committed = file.Commit();
            }
            EXPECT_EQ(committed, limit < 0);
            EXPECT_EQ(ReadBytes(path), limit < 0 ? whole : OLD_SETTINGS);
            EXPECT_EQ(Names(dir.path()), QStringList{"timeline.ini"});
        }
    }
}

// The settings writers of a project's folders and of the user folder keep
// the mode of the file they replace, also one that others may not read. A
// file there that could not be read when the settings were made is never
// written over, even once it can be: its keys would be lost.
TEST(SettingsFile, AWritersCommitKeepsTheFilesModeAndNeverWritesOverAFileItCouldNotRead)
{
    using namespace test_settingsfile;
    const struct
    {
        const char *name;
        mode_t mode;
        bool readable;
    } files[] = {
        {"a file only its owner reads", 0600, true},
        {"a file its group reads too", 0640, true},
        {"a file its owner may write but not read", 0200, false},
    };
    for (const EFileLink link : {EFileLink::WriteThrough, EFileLink::ReplaceName})
        for (const auto &file : files) {
            SCOPED_TRACE(testing::Message() << file.name << ", link " << int(link));
            QTemporaryDir dir;
            const QString path = dir.filePath("timeline.ini");
            const QByteArray name = QFile::encodeName(path);
            WriteBytes(path, OLD_SETTINGS);
            ASSERT_EQ(::chmod(name.constData(), file.mode), 0);
            const ino_t inode = InodeOf(path);
            testsupport::LogCapture log;
            bool committed = false;
            {
                // The settings read the file as its owner does (root reads
                // whatever the mode says); by the commit it could be read.
                ASSERT_TRUE(testsupport::setPermissionBypass(false));
                CSettingsFileWriter writer(path, PL_SETTINGS_FILE_LIMIT, link);
                testsupport::setPermissionBypass(true);
                writer.Settings().setValue("written", 2);
                committed = writer.Commit();
            }
            EXPECT_EQ(committed, file.readable);
            struct stat info = {};
            ASSERT_EQ(::lstat(name.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, file.mode) << std::oct << (info.st_mode & 07777);
            if (file.readable) {
                const QSettings written(path, QSettings::IniFormat);
                EXPECT_EQ(written.value("written").toInt(), 2);
                EXPECT_EQ(written.value("zebra").toInt(), 1);
                EXPECT_EQ(written.value("A/b").toInt(), 2);
            } else {
                EXPECT_EQ(ReadBytes(path), OLD_SETTINGS);
                EXPECT_EQ(InodeOf(path), inode);
                EXPECT_TRUE(Logged(log, "Settings file not read: ", path)) << log.text();
            }
            EXPECT_EQ(Names(dir.path()), QStringList{"timeline.ini"});
        }
}

// ---- What a failed write leaves in the program

namespace test_settingsfile {

// An old file larger than the room that comes back later (one 4 KB block).
const QByteArray LARGE_OLD = "[General]\nkept=1\nnote=" + QByteArray(7800, 'n') + "\n";
constexpr qint64 ONE_BLOCK = 4096;

QByteArray WithSecondKey(const QByteArray &old)
{
    return old + "second=2\n";
}

} // namespace test_settingsfile

// A write whose QSettings sync fails outright (no room for its lock or its
// file) leaves its changes nowhere: with a little room back, a reader of the
// name reads what the disk holds and writes nothing, and the next writer
// writes its own change over what the disk holds, or fails and keeps the
// old bytes when even that does not fit.
TEST(SettingsFile, AFailedWriteLeavesNoChangeForTheNextReaderOrWriter)
{
    using namespace test_settingsfile;
    for (const EFileLink link : {EFileLink::WriteThrough, EFileLink::ReplaceName})
        for (const qint64 room : {ONE_BLOCK, qint64(-1)}) {
            SCOPED_TRACE(testing::Message() << "link " << int(link) << ", room " << room);
            QTemporaryDir dir;
            const QString path = dir.filePath("settings.ini");
            WriteBytes(path, LARGE_OLD);
            const ino_t inode = InodeOf(path);
            {
                auto failed = std::make_unique<CSettingsFileWriter>(path, PL_SETTINGS_FILE_LIMIT, link);
                failed->Settings().setValue("kept", 0);
                failed->Settings().setValue("lost", 1);
                // The disk stays full until the writer has gone.
                testsupport::CFileSizeLimit disk(0);
                ASSERT_TRUE(disk.IsSet());
                EXPECT_FALSE(failed->Commit());
                failed.reset();
            }
            EXPECT_EQ(ReadBytes(path), LARGE_OLD);
            const auto limited = [&](const std::function<void()> &f) {
                std::optional<testsupport::CFileSizeLimit> disk;
                if (room >= 0)
                    disk.emplace(room);
                f();
            };
            limited([&] {
                const std::unique_ptr<QSettings> reader = PL_ReadSettingsFile(path);
                ASSERT_NE(reader, nullptr);
                EXPECT_EQ(reader->value("kept").toInt(), 1);
                EXPECT_FALSE(reader->contains("lost"));
            });
            EXPECT_EQ(ReadBytes(path), LARGE_OLD);
            EXPECT_EQ(InodeOf(path), inode);
            bool committed = false;
            limited([&] {
                CSettingsFileWriter next(path, PL_SETTINGS_FILE_LIMIT, link);
                EXPECT_FALSE(next.Settings().contains("lost"));
                next.Settings().setValue("second", 2);
                committed = next.Commit();
            });
            EXPECT_EQ(committed, room < 0);
            EXPECT_EQ(ReadBytes(path), room < 0 ? WithSecondKey(LARGE_OLD) : LARGE_OLD);
            EXPECT_EQ(Names(dir.path()), QStringList{"settings.ini"});
        }
}

// Where no second name of the old file can be made (here its links have run
// out, and the disk has no room for a copy), the write fails and the old
// file keeps every byte.
TEST(SettingsFile, AWriteWhereNoSecondNameOfTheOldFileCanBeMadeFailsAndKeepsIt)
{
    using namespace test_settingsfile;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath("user")));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("links")));
    const QString path = dir.filePath("user/settings.ini");
    WriteBytes(path, LARGE_OLD);
    const QByteArray name = QFile::encodeName(path);
    bool ranOut = false;
    for (int i = 0; i < 70000 && !ranOut; ++i) {
        const QByteArray link = QFile::encodeName(dir.filePath(QStringLiteral("links/%1").arg(i)));
        if (::link(name.constData(), link.constData()) != 0) {
            ASSERT_EQ(errno, EMLINK) << std::strerror(errno);
            ranOut = true;
        }
    }
    if (!ranOut)
        GTEST_SKIP() << "the links of a file do not run out on this file system";
    const ino_t inode = InodeOf(path);
    testsupport::LogCapture log;
    QSettings::Status status = QSettings::NoError;
    {
        testsupport::CFileSizeLimit disk(LARGE_OLD.size() / 2);
        ASSERT_TRUE(disk.IsSet());
        CSettingsFile settings(path);
        settings.setValue("written", QString(LARGE_OLD.size(), QLatin1Char('w')));
        status = settings.Sync();
    }
    EXPECT_EQ(status, QSettings::AccessError);
    EXPECT_EQ(ReadBytes(path), LARGE_OLD);
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(Names(dir.filePath("user")), QStringList{"settings.ini"});
}

// A reader of the name in this program sees every write, also one of the
// same size within the same tick of the file system's clock: QSettings
// takes a file of the size and modification time it read before for
// unchanged. Here the new file gets the old one's time before it replaces
// it, as two writes within one tick give it.
TEST(SettingsFile, AReaderSeesEveryWriteAlsoOfTheSameSizeInTheSameTick)
{
    using namespace test_settingsfile;
    QTemporaryDir dir;
    const QString path = dir.filePath("statistic.ini");
    WriteBytes(path, "[General]\ncount=1\n");
    struct stat old = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &old), 0);
    {
        const std::unique_ptr<QSettings> reader = PL_ReadSettingsFile(path);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->value("count").toInt(), 1);
    }
    {
        const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFile(path);
        settings->setValue("count", 2);
        // QSettings writes its fresh file; it then stands as the old one did.
        static_cast<QSettings &>(*settings).sync();
        const struct timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(settings->fileName()).constData(), times, 0), 0);
        ASSERT_EQ(settings->Sync(), QSettings::NoError);
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("[General]\ncount=2\n"));
    const std::unique_ptr<QSettings> reader = PL_ReadSettingsFile(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->value("count").toInt(), 2);
}

// The program itself, started offscreen with a private HOME: what its start
// leaves in the family folder and the start-up log, and the installer switch.
#include "platform/paths.h"
#include "tests/support/lockentry.h"
#include "tests/support/piperelease.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Generous: a sanitizer build under load starts slowly.
constexpr int START_LIMIT_MS = 180000;
// When a pipe that the program waits on is freed, so that the start can go on.
const std::chrono::seconds START_PIPE_WAIT(20);

QString Program()
{
    return PL_ContentsFolder() + QStringLiteral("/bin/varnelo");
}

// A regular file's text; nothing for anything else (a pipe would wait for a writer).
QString ReadText(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QProcessEnvironment Environment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the program to its end and returns its exit code.
int RunToEnd(const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(Program(), arguments);
    if (!process.waitForFinished(START_LIMIT_MS))
        return -1000;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1001;
}

int RunToEnd(const QString &home, const QStringList &arguments)
{
    return RunToEnd(arguments, Environment(home));
}

// An environment with no windowing platform chosen and, unless a display is
// given, no display at all.
QProcessEnvironment WithoutPlatform(const QString &home, const QString &display)
{
    QProcessEnvironment env = Environment(home);
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(variable));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// A display number no X server holds: no lock file and no socket, neither in
// the file system nor in the abstract namespace.
QString UnusedDisplay()
{
    const QString sockets = ReadText(QStringLiteral("/proc/net/unix"));
    for (int number = 97; number < 1000; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) && !QFile::exists(socket) &&
            !sockets.contains(socket + QLatin1Char('\n')))
            return QStringLiteral(":%1").arg(number);
    }
    return QString();
}

struct SStart
{
    // The program was still running when its start had ended or the limit passed.
    bool m_bRunning = false;
    QByteArray m_Output;
    QByteArray m_Errors;
    // The start-up log as it stood then.
    QString m_strLog;
};

// Starts the program and ends it once the start is over. The start time is
// the last line the start-up writes: the program is ended only once it is
// out, however slowly a busy machine got there, or once the limit has passed.
SStart StartAndEnd(const QString &home, const QStringList &arguments)
{
    SStart start;
    QProcess process;
    process.setProcessEnvironment(Environment(home));
    process.start(Program(), arguments);
    if (!process.waitForStarted())
        return start;
    QElapsedTimer clock;
    clock.start();
    while (!start.m_Output.contains("Startup-Time: ") && clock.elapsed() < START_LIMIT_MS &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        start.m_Output += process.readAllStandardOutput();
    }
    start.m_strLog = ReadText(home + QStringLiteral("/Varnelo Orvanta/startup.log"));
    start.m_bRunning = process.state() == QProcess::Running;
    // A program that has ended has no id: a kill of 0 would end the test's
    // whole process group.
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    process.waitForFinished();
    start.m_Output += process.readAllStandardOutput();
    start.m_Errors = process.readAllStandardError();
    return start;
}

// Whether every line appears, in this order.
::testing::AssertionResult InOrder(const QString &text, const QStringList &lines)
{
    int at = 0;
    for (const QString &line : lines) {
        const int found = text.indexOf(line, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "\"" << line.toStdString() << "\" missing or out of order in\n"
                                                 << text.toStdString();
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Program, StartsAndLogsItsStartUp)
{
    ASSERT_TRUE(QFile::exists(Program())) << Program().toStdString();
    testsupport::TempHome home;
    const QString userFolder = home.path() + QStringLiteral("/Varnelo Orvanta");
    ASSERT_TRUE(QDir().mkpath(userFolder));

    // Two paths: the second file-open event is the start message. Neither names
    // a picture, so the start message opens nothing and no dialog waits.
    const SStart start =
        StartAndEnd(home.path(), {QStringLiteral("/pictures/first.xyz"), QStringLiteral("/pictures/second.xyz")});
    const QString &text = start.m_strLog;
    const QByteArray &output = start.m_Output;
    ASSERT_TRUE(start.m_bRunning) << "the program ended early:\n" << start.m_Errors.toStdString();

    EXPECT_TRUE(InOrder(text, {"Programm-ID: VARNELO_1_2_C935FDA1\n", "Programm-Version: 1.14.2132\n",
                               "Selected Locale: ", " (64-Bit)\n", "Setting IdealThreadCount: ",
                               "_____________________________________________________________\n"
                               "Checking availability of calculation methods\n",
                               "CPU -> possible maximum picture size: 89.4785 Megapixel\n"
                               "OpenCLCheck.exe = 0\n"
                               "siErrorFlag: -1\n"
                               "OpenCL init failed\n"
                               "call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)\n"
                               "_____________________________________________________________\n"
                               "OpenCL initialisation finished\n",
                               "Argc: 3 Argv: /pictures/second.xyz\n", " ms - MainWindow Init\n",
                               "_____________________________________________________________\nStarting...\n"}));
    EXPECT_FALSE(text.contains(QStringLiteral("first.xyz")));
    // The start time goes to the console only.
    EXPECT_FALSE(text.contains(QStringLiteral("Startup-Time:")));
    EXPECT_TRUE(output.contains("Startup-Time: "));

    const QString family = ReadText(home.path() + QStringLiteral("/Quendra Series/Varnelo Orvanta.ini"));
    EXPECT_TRUE(InOrder(family, {"Path=" + PL_ContentsFolder() + "/bin\n", "Display_Name=Varnelo Orvanta\n",
                                 "Application=", "Version_Family=1\n", "Version_Version=2\n", "Version_Major=1\n",
                                 "Version_Minor=14\n", "Version_Build=2132\n"}));
}

// A pipe or a folder at the lock name of a settings file the start writes,
// where QSettings' lock would wait for good: the start ends all the same. A
// pipe or an empty folder is taken away and the file written; a folder that
// holds a file stays, and the file is not written.
TEST(Program, AStartEndsPastAPipeOrAFolderAtTheLockOfEverySettingsFileItWrites)
{
    for (const auto &form : testsupport::LOCK_ENTRY_FORMS) {
        SCOPED_TRACE(form.m_pszName);
        testsupport::TempHome home;
        const QString user = home.path() + QStringLiteral("/Varnelo Orvanta/");
        const QString family = home.path() + QStringLiteral("/Quendra Series/Varnelo Orvanta.ini");
        ASSERT_TRUE(QDir().mkpath(user));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(family).absolutePath()));
        QStringList files;
        for (const char *name : {"language.ini", "options.ini", "rawdevshowagain.ini", "statistic.ini"})
            files << user + QLatin1String(name);
        QStringList locks;
        // The family file too, though its writer takes no lock.
        for (const QString &file : files + QStringList{family}) {
            const QString lock = file + QStringLiteral(".lock");
            locks << lock;
            ASSERT_TRUE(testsupport::MakeLockEntry(lock, form.m_eEntry));
        }
        testsupport::CPipeRelease release(form.m_eEntry == testsupport::ELockEntry::Pipe ? locks : QStringList(),
                                          START_PIPE_WAIT);
        const SStart start = StartAndEnd(home.path(), {});
        release.Stop();
        if (!start.m_Output.contains("Startup-Time: ")) {
            ADD_FAILURE() << "the start did not end";
            continue;
        }
        EXPECT_TRUE(start.m_bRunning) << start.m_Errors.toStdString();
        EXPECT_EQ(release.ReleasedPipes(), QStringList()) << "the start waited on a pipe";
        const bool removable = testsupport::RemovableLockEntry(form.m_eEntry);
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            const QString lock = file + QStringLiteral(".lock");
            const QString logged = (removable ? "Settings file replaced: " : "Settings file not replaced: ") + lock;
            EXPECT_TRUE(start.m_strLog.contains(logged + '\n')) << start.m_strLog.toStdString();
            EXPECT_EQ(QFileInfo(lock).isDir(), !removable);
            EXPECT_EQ(QFileInfo::exists(lock), !removable);
            EXPECT_EQ(QFileInfo(file).isFile(), removable);
        }
        EXPECT_TRUE(QFileInfo(family).isFile());
    }
}

namespace test_program {

// How a reader at a pipe at the start-up log takes the log.
enum class EReader
{
    // Nothing reads the pipe.
    None,
    ToTheEnd,
    // Takes the first line and closes the pipe, as `head -n 1` does.
    OneLine,
    // Waits in its open until the program opens the pipe, then closes it.
    OpensAndCloses
};

// A reader at a pipe at the start-up log. Its end is open before the program
// starts, so that the program's open, which does not wait for a reader,
// finds one.
class CLogReader
{
public:
    CLogReader(const QString &pipe, EReader way)
        : m_Name(QFile::encodeName(pipe))
        , m_iEnd(::open(m_Name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
        , m_Thread([this, way] { Run(way); })
    {
    }
    ~CLogReader() { Stop(); }
    // Call once the start is over: a reader still waiting for the program's
    // open gets its end of file.
    void Stop()
    {
        m_bStop = true;
        const int waker = ::open(m_Name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (waker >= 0)
            ::close(waker);
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // What came, after Stop.
    const QByteArray &Text() const { return m_Text; }
    // The program opened the pipe while the reader waited in its open.
    bool Met() const { return m_bMet; }

private:
    void Run(EReader way)
    {
        if (way == EReader::OpensAndCloses) {
            // Returns once a writer has opened the pipe.
            const int fd = ::open(m_Name.constData(), O_RDONLY | O_CLOEXEC);
            m_bMet = !m_bStop;
            if (fd >= 0)
                ::close(fd);
        }
        while (way == EReader::ToTheEnd || way == EReader::OneLine) {
            pollfd ready = {m_iEnd, POLLIN, 0};
            if (m_bStop || (::poll(&ready, 1, 50) > 0 && !ReadPiece(way)))
                break;
        }
        if (m_iEnd >= 0)
            ::close(m_iEnd);
    }

    // Whether the reader goes on reading.
    bool ReadPiece(EReader way)
    {
        char buffer[4096];
        const ssize_t n = ::read(m_iEnd, buffer, way == EReader::OneLine ? 1 : sizeof buffer);
        if (n > 0)
            m_Text.append(buffer, n);
        // 0: the program closed the log.
        return n != 0 && !(way == EReader::OneLine && m_Text.endsWith('\n'));
    }

    const QByteArray m_Name;
    const int m_iEnd;
    QByteArray m_Text;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bMet{false};
    std::thread m_Thread;
};

} // namespace test_program

// A folder or a pipe at the start-up log holds no start, whether the pipe
// has no reader or one that reads it all, takes one line and closes it, or
// opens and closes it at once: a reader that goes away leaves the rest of the
// log unwritten. The log's lines never reach the console, where only the
// start time goes once the log is closed. A reader that stays gets the log.
TEST(Program, AFolderOrAPipeAtTheStartupLogHoldsNoStartAndKeepsTheLogOffTheConsole)
{
    using test_program::EReader;
    const char *const firstLine = "Programm-ID: VARNELO_1_2_C935FDA1\n";
    struct
    {
        const char *name;
        bool folder;
        EReader reader;
    } const cases[] = {
        {"a folder", true, EReader::None},
        {"a pipe without a reader", false, EReader::None},
        {"a pipe read to its end", false, EReader::ToTheEnd},
        {"a pipe whose reader takes one line", false, EReader::OneLine},
        {"a pipe whose reader opens and closes it at once", false, EReader::OpensAndCloses},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home;
        const QString log = home.path() + QStringLiteral("/Varnelo Orvanta/startup.log");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(log).absolutePath()));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(log));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        // A start that waited for a reader goes on, and says so.
        testsupport::CPipeReader late(c.folder || c.reader != EReader::None ? QStringList() : QStringList{log},
                                      START_PIPE_WAIT);
        std::optional<test_program::CLogReader> reader;
        if (c.reader != EReader::None)
            reader.emplace(log, c.reader);

        const SStart start = StartAndEnd(home.path(), {});
        late.Stop();
        if (reader)
            reader->Stop();
        EXPECT_TRUE(start.m_Output.contains("Startup-Time: ")) << "the start did not end";
        EXPECT_TRUE(start.m_bRunning) << start.m_Errors.toStdString();
        EXPECT_FALSE(start.m_Output.contains("Programm-ID:")) << start.m_Output.toStdString();
        EXPECT_FALSE(start.m_Output.contains("Starting...")) << start.m_Output.toStdString();
        EXPECT_FALSE(late.Read()) << "the start waited for a reader of its log";
        if (c.reader == EReader::ToTheEnd) {
            EXPECT_TRUE(reader->Text().startsWith(firstLine)) << reader->Text().left(200).toStdString();
            EXPECT_TRUE(reader->Text().contains("Starting...\n"));
        } else if (c.reader == EReader::OneLine) {
            EXPECT_EQ(reader->Text().toStdString(), firstLine);
        } else if (c.reader == EReader::OpensAndCloses) {
            EXPECT_TRUE(reader->Met()) << "the start never opened its log";
        }
        struct stat entry = {};
        ASSERT_EQ(::lstat(QFile::encodeName(log).constData(), &entry), 0);
        EXPECT_EQ(S_ISDIR(entry.st_mode), c.folder);
        EXPECT_EQ(S_ISFIFO(entry.st_mode), !c.folder);
    }
}

TEST(Program, InstallerSwitchExitsWithoutWindowOrLog)
{
    struct
    {
        QStringList arguments;
        const char *locale;
    } const cases[] = {
        {{"-InitializeAndExit", "-Lang_EN"}, "en_GB"},
        {{"-InitializeAndExit"}, nullptr},
        {{"-InitializeAndExit", "-Lang_XX"}, nullptr},
    };
    for (const auto &c : cases) {
        testsupport::TempHome home;
        const QString userFolder = home.path() + QStringLiteral("/Varnelo Orvanta");
        EXPECT_EQ(RunToEnd(home.path(), c.arguments), 0) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Quendra Series/Varnelo Orvanta.ini")));
        EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/startup.log")));
        const QString language = userFolder + QStringLiteral("/language.ini");
        EXPECT_EQ(QFile::exists(language), c.locale != nullptr) << c.arguments.join(' ').toStdString();
        if (c.locale) {
            EXPECT_EQ(QSettings(language, QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
                      QLatin1String(c.locale));
        }
    }
}

// An installer may have no display: the switch stores the language all the same.
TEST(Program, InstallerSwitchWithoutDisplay)
{
    testsupport::TempHome home;
    QProcessEnvironment env = Environment(home.path());
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(variable));
    EXPECT_EQ(RunToEnd({"-InitializeAndExit", "-Lang_DE"}, env), 0);
    const QString language = home.path() + QStringLiteral("/Varnelo Orvanta/language.ini");
    EXPECT_EQ(QSettings(language, QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
              QStringLiteral("de_DE"));
}

// A display that names no running server must not stop the switch either.
TEST(Program, InstallerSwitchWithUnreachableDisplay)
{
    const QString display = UnusedDisplay();
    ASSERT_FALSE(display.isEmpty());
    struct
    {
        const char *argument;
        const char *locale;
    } const cases[] = {{"-Lang_DE", "de_DE"}, {"-Lang_EN", "en_GB"}};
    for (const auto &c : cases) {
        testsupport::TempHome home;
        EXPECT_EQ(RunToEnd({"-InitializeAndExit", c.argument}, WithoutPlatform(home.path(), display)), 0)
            << c.argument << " with DISPLAY=" << display.toStdString();
        const QString language = home.path() + QStringLiteral("/Varnelo Orvanta/language.ini");
        EXPECT_EQ(QSettings(language, QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
                  QLatin1String(c.locale))
            << c.argument;
    }
}

// Without a language argument and without a display the switch still writes
// the family version file, stores no language and exits with 0.
TEST(Program, InstallerSwitchAloneWithoutDisplay)
{
    testsupport::TempHome home;
    const QString userFolder = home.path() + QStringLiteral("/Varnelo Orvanta");
    EXPECT_EQ(RunToEnd({"-InitializeAndExit"}, WithoutPlatform(home.path(), QString())), 0);
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Quendra Series/Varnelo Orvanta.ini")));
    EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/language.ini")));
    EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("/startup.log")));
}

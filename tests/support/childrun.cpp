// A test step in a fresh start of the test program, bounded in time.

#include "tests/support/childrun.h"

#include "platform/log.h"
#include "tests/support/testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include <linux/capability.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, which ChildEnvironment copies into each child's.
extern char **environ;

namespace testsupport {

namespace {

// What a child learns from its environment.
constexpr const char *STEP_VARIABLE = "VARNELO_CHILD_STEP";
constexpr const char *ARGUMENT_VARIABLE = "VARNELO_CHILD_ARGUMENT";
constexpr const char *LOG_VARIABLE = "VARNELO_CHILD_LOG";
// "1" when the parent ran with the permission checks a root user skips.
constexpr const char *CHECKS_VARIABLE = "VARNELO_CHILD_PERMISSION_CHECKS";

// A function-local static, so an SChildStep object in another file's static initialisation finds
// the map already built, whatever order the files are initialised in.
std::map<std::string, ChildStep> &Steps()
{
    static std::map<std::string, ChildStep> steps;
    return steps;
}

// Whether this process skips the file permission checks (root with its
// capabilities in effect).
bool BypassesPermissions()
{
    // Version 3 reports 64 capability bits as two 32-bit words, hence two data entries; a
    // capability's bit is in word cap / 32 at position cap % 32. A failed capget counts as no
    // bypass, so the child is told to keep the checks.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_DAC_OVERRIDE / 32].effective & (1u << (CAP_DAC_OVERRIDE % 32))) != 0;
}

bool OwnVariable(const char *entry)
{
    // Only a whole name followed by '=' matches, so a variable such as VARNELO_CHILD_STEPX is
    // kept.
    for (const char *name : {STEP_VARIABLE, ARGUMENT_VARIABLE, LOG_VARIABLE, CHECKS_VARIABLE}) {
        const size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
            return true;
    }
    return false;
}

// This process's environment with the child's own variables.
std::vector<QByteArray> ChildEnvironment(const char *name, const QString &argument, const QString &logPath)
{
    // The parent's own values for the four names are dropped first, so each name appears once and
    // carries the child's value, even when the parent is itself a child.
    std::vector<QByteArray> environment;
    for (char **entry = environ; *entry; ++entry)
        if (!OwnVariable(*entry))
            environment.emplace_back(*entry);
    environment.push_back(QByteArray(STEP_VARIABLE) + '=' + name);
    environment.push_back(QByteArray(ARGUMENT_VARIABLE) + '=' + argument.toUtf8());
    environment.push_back(QByteArray(LOG_VARIABLE) + '=' + QFile::encodeName(logPath));
    // Taken from the effective capability at this moment, so a root parent that has turned its
    // bypass off with setPermissionBypass(false) gets a child that turns it off too.
    environment.push_back(QByteArray(CHECKS_VARIABLE) + '=' + (BypassesPermissions() ? "0" : "1"));
    return environment;
}

// A log that cannot be opened gives no lines, as when the child failed before opening it. Only one
// trailing newline is cut from each line.
std::vector<std::string> ReadLog(const QString &path)
{
    std::vector<std::string> lines;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return lines;
    while (!log.atEnd()) {
        QByteArray line = log.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

} // namespace

SChildStep::SChildStep(const char *name, ChildStep step)
{
    // A later step registered under the same name replaces the earlier one.
    Steps()[name] = step;
}

SChildRun RunInChild(const char *name, const QString &argument, std::chrono::milliseconds wait)
{
    // Returned as it is when the spawn fails: not ended, code -1, no log.
    SChildRun run;
    // The folder, and the log in it, are removed when this returns, after the log has been read.
    const QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("log.txt"));
    // /proc/self/exe leads to this very program's file, so the child is the same test binary
    // started afresh.
    const QByteArray program = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    std::vector<QByteArray> environment = ChildEnvironment(name, argument, logPath);
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The only argument is the program name; the step and its argument travel in the environment.
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};
    // Flushes first, so that what the parent has printed so far comes out ahead of anything the
    // child prints on the same output.
    std::fflush(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, argv, envp.data()) != 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int status = 0;
    // Polls every 5 ms, since waitpid has no timeout. Past the deadline the child is killed and
    // reaped, so no zombie stays; a wait of 200 ms gives about 40 polls before the kill.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by SIGKILL, or by any other signal, leaves m_bEnded false and the code -1.
    run.m_bEnded = WIFEXITED(status);
    run.m_iExitCode = run.m_bEnded ? WEXITSTATUS(status) : -1;
    run.m_Log = ReadLog(logPath);
    return run;
}

bool IsChildRun()
{
    // A variable that is set counts, even when its value is empty.
    return qEnvironmentVariableIsSet(STEP_VARIABLE);
}

std::optional<int> RunChildStep()
{
    if (!IsChildRun())
        return std::nullopt;
    const auto found = Steps().find(qgetenv(STEP_VARIABLE).toStdString());
    // An unknown step name gives 127, before anything else is done.
    if (found == Steps().end())
        return 127;
    // Only "1" turns the bypass off; "0" leaves the capabilities the child started with.
    if (qgetenv(CHECKS_VARIABLE) == "1")
        setPermissionBypass(false);
    QFile log(QFile::decodeName(qgetenv(LOG_VARIABLE)));
    // Unbuffered, so each line reaches the file as it is logged and a child killed at the deadline
    // still leaves what it wrote. A log that cannot be opened gives 126 without running the step.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 126;
    // The sink holds log by reference and is cleared below, before log goes out of scope.
    PL_SetLogSink([&log](const std::string &line) { log.write((line + '\n').c_str()); });
    // runTests exits with this value, so it becomes the child's exit code.
    const int code = found->second(QString::fromUtf8(qgetenv(ARGUMENT_VARIABLE)));
    PL_SetLogSink(nullptr);
    return code;
}

} // namespace testsupport

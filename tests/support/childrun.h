#pragma once
// Runs a step in a child process for a bounded time, so that a step that
// would wait for good fails its test instead of hanging the suite.

#include "platform/log.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct SChildRun
{
    // False when the child had to be killed after the wait.
    bool m_bEnded = false;
    // What the step returned; -1 unless the child ended of itself.
    int m_iExitCode = -1;
    // The lines the step logged.
    std::vector<std::string> m_Log;
};

// The step runs in a forked child, with its log lines going to a file that
// is read once it has ended or been killed.
inline SChildRun RunInChild(const std::function<int()> &step, std::chrono::milliseconds wait)
{
    const QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("log.txt"));
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        QFile log(logPath);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            ::_exit(126);
        PL_SetLogSink([&log](const std::string &line) { log.write((line + '\n').c_str()); });
        const int code = step();
        PL_SetLogSink(nullptr);
        ::_exit(code);
    }
    SChildRun run;
    if (child < 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.m_bEnded = WIFEXITED(status);
    run.m_iExitCode = run.m_bEnded ? WEXITSTATUS(status) : -1;
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly))
        while (!log.atEnd()) {
            QByteArray line = log.readLine();
            if (line.endsWith('\n'))
                line.chop(1);
            run.m_Log.push_back(line.toStdString());
        }
    return run;
}

} // namespace testsupport

#pragma once
// Runs a step of a test in a child process for a bounded time, so that a step
// that would wait for good fails its test instead of hanging the suite. The
// child is the test program started afresh, not a forked copy: a fork of a
// test program with threads inherits the locks other threads held at that
// moment (the allocator's, say), and a child that needs one waits for good.

#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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

// A step gets the argument RunInChild was given and returns the child's exit
// code. What the parent set up in its own memory (seams, objects) is not
// there: the step sets up what it needs from its argument.
using ChildStep = int (*)(const QString &argument);

// Makes a step known under a name; a static object of a test file.
struct SChildStep
{
    SChildStep(const char *name, ChildStep step);
};

// Starts this test program again to run the named step with the argument,
// with this process's environment (its HOME too) and permission checks, and
// waits at most wait for it to end. Its log lines are collected.
SChildRun RunInChild(const char *name, const QString &argument, std::chrono::milliseconds wait);

// In a child that RunInChild started: runs its step and gives its exit code.
// Nothing in any other run of a test program.
std::optional<int> RunChildStep();

// Whether this run is such a child.
bool IsChildRun();

} // namespace testsupport

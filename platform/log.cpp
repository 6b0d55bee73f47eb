/*
 * Formats diagnostic lines and sends each, without trailing newlines, either to the installed sink
 * or to std::cout, flushed per line. One mutex guards the sink and is held while each line is
 * written.
 */
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <vector>

namespace {
std::mutex s_logMutex;
PL_LogSink s_logSink;
} // namespace

void PL_LogLine(const std::string &line)
{
    std::string text = line;
    // Trailing newlines are stripped so the single '\n' written below ends the line exactly once.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Held while the sink runs, so a sink must not log itself; std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(s_logMutex);
    if (s_logSink) {
        s_logSink(text);
        return;
    }
    // Through std::cout so that a redirected stream buffer (the start-up log)
    // receives the line as well.
    std::cout << text << '\n';
    std::cout.flush();
}

void PL_Log(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf consumes a va_list, so the size is measured on a copy. For example, "%d" with 42
    // gives 2, and the buffer holds 3 for the terminator.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An encoding error (a negative result) still logs an empty line.
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    PL_LogLine(text);
}

void PL_SetLogSink(PL_LogSink sink)
{
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_logSink = std::move(sink);
}

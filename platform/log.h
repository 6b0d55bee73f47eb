#pragma once
// The one way diagnostic lines leave the program: standard output (which the
// start-up redirects into its log), flushed after every line.

#include <functional>
#include <string>

// printf-style; a missing final newline is added.
void PL_Log(const char *format, ...) __attribute__((format(printf, 1, 2)));
void PL_LogLine(const std::string &line);

// Receives every line (without its newline) in place of standard output while
// set; tests use it to read what was logged. Pass nullptr to restore.
using PL_LogSink = std::function<void(const std::string &)>;
void PL_SetLogSink(PL_LogSink sink);

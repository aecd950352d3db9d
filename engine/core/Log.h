#pragma once
// The engine's log: printf-style lines with a level. Debug lines are hidden
// unless the level is lowered to Debug. Tests can capture lines with a sink.
// Lines on stderr start with the milliseconds since the process started and
// the director's frame number, so start-up and load times read off the log.

#include <cstdarg>
#include <functional>
#include <string>

namespace fl {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

/// Lines below this level are dropped (default Info).
void setLogLevel(LogLevel level);
LogLevel getLogLevel();
/// Parses "error", "warn", "info" or "debug"; false for anything else.
bool parseLogLevel(const std::string& text, LogLevel* out);

/// Replaces the output (stderr by default); an empty function restores stderr.
/// printf-style formatting into a string of whatever length the text needs.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

/// The frame number stamped on the lines that follow (the director sets it every frame).
void setLogFrame(unsigned long long frame);
/// Milliseconds since the process started, on the clock the log stamps its lines with.
double logClockMillis();
/// One stderr line: "[  1234 ms f56] [warn] text" with a newline added when the text has none.
std::string formatLogLine(LogLevel level, double millis, unsigned long long frame, const std::string& text);

/// The sink receives the formatted line without a trailing newline added.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace fl

/*
 * Formats printf-style messages, drops those below the current level and sends the rest to one
 * output. The public functions all pass their arguments to vlog, which hands the plain text to the
 * sink if one is set, or else writes a line stamped with time and frame to stderr. One mutex
 * covers both replacing the sink and writing, so lines from different threads don't interleave
 * here.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace fl {
namespace {

// The loader and settings-writer threads log too, so the sink is guarded.
std::mutex& logMutex() {
    // Built on first use, so logging from another file's static initialisation finds a ready
    // mutex; the sink is held the same way.
    static std::mutex m;
    return m;
}
LogLevel g_level = LogLevel::Info;
// Made during static initialisation, so the clock starts with the process.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
// Relaxed access is enough because the number is only a stamp and no other data depends on its
// order.
std::atomic<unsigned long long> g_frame{0};
LogSink& sink() {
    static LogSink s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void vlog(LogLevel level, const char* format, va_list args) {
    // Relies on the enum values rising with severity, and skips the formatting cost for dropped
    // lines.
    if (level < g_level) return;
    // Formatted before locking, so other threads don't wait for it.
    std::string line = formatStringV(format, args);
    std::lock_guard<std::mutex> lock(logMutex());
    if (sink()) {
        // Runs with the mutex held, and the mutex is not recursive: a sink must not log or call
        // setLogSink.
        sink()(level, line);
    } else {
        std::fputs(
            formatLogLine(level, logClockMillis(), g_frame.load(std::memory_order_relaxed), line).c_str(),
            stderr);
    }
}

}  // namespace

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up a va_list, so it works on a copy and leaves args for the real
    // pass. Callers must not reuse args afterwards.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // The extra byte holds the terminator, which the returned string leaves out: "abc" needs a
    // buffer of 4 and returns 3 characters.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

void setLogFrame(unsigned long long frame) {
    g_frame.store(frame, std::memory_order_relaxed);
}

double logClockMillis() {
    // A steady clock keeps the stamps from jumping when the system time is changed.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
}

std::string formatLogLine(LogLevel level, double millis, unsigned long long frame, const std::string& text) {
    const bool ended = !text.empty() && text.back() == '\n';
    return formatString("[%6.0f ms f%llu] [%s] %s%s", millis, frame, levelName(level), text.c_str(),
                        ended ? "" : "\n");
}

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel getLogLevel() { return g_level; }

// The match is exact and case-sensitive, so "Warn" fails. On failure *out keeps its value, letting
// callers preset a default.
bool parseLogLevel(const std::string& text, LogLevel* out) {
    static const struct { const char* name; LogLevel level; } kLevels[] = {
        {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warn", LogLevel::Warn}, {"error", LogLevel::Error}};
    for (const auto& l : kLevels) {
        if (text == l.name) {
            *out = l.level;
            return true;
        }
    }
    return false;
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

void logMessage(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(level, format, args);
    va_end(args);
}

// A variadic function can't forward its "..." directly, so each wrapper opens its own va_list and
// passes that to vlog.
#define FL_LOG_AT(fn, lvl)                  \
    void fn(const char* format, ...) {      \
        va_list args;                       \
        va_start(args, format);             \
        vlog(lvl, format, args);            \
        va_end(args);                       \
    }
FL_LOG_AT(logDebug, LogLevel::Debug)
FL_LOG_AT(logInfo, LogLevel::Info)
FL_LOG_AT(logWarn, LogLevel::Warn)
FL_LOG_AT(logError, LogLevel::Error)
#undef FL_LOG_AT

}  // namespace fl

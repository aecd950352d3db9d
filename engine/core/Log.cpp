#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace fl {
namespace {

// The loader and settings-writer threads log too, so the sink is guarded.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogLevel g_level = LogLevel::Info;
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
    if (level < g_level) return;
    std::string line = formatStringV(format, args);
    std::lock_guard<std::mutex> lock(logMutex());
    if (sink()) {
        sink()(level, line);
    } else {
        std::fprintf(stderr, "[%s] %s%s", levelName(level), line.c_str(),
                     (!line.empty() && line.back() == '\n') ? "" : "\n");
    }
}

}  // namespace

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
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

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel getLogLevel() { return g_level; }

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

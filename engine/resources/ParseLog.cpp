/*
 * Prefixes and logs parse problems up to a budget, counts further warnings, and reports their
 * number on destruction.
 */
#include "engine/resources/ParseLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace fl {

ParseLog::ParseLog(const char* kind, const std::string& name, int budget)
    : _prefix(std::string(kind) + " " + (name.empty() ? std::string("<memory>") : name) + ": "), _budget(budget) {}

ParseLog::~ParseLog() {
    if (_hidden > 0) logWarn("%s%d more problems not logged", _prefix.c_str(), _hidden);
}

void ParseLog::warn(const char* fmt, ...) {
    // refuse raises _written without this test, so the count can pass the budget; hence >= and not
    // ==. With a budget of 2, the sequence warn, refuse, warn hides the last one.
    if (_written >= _budget) {
        ++_hidden;
        return;
    }
    ++_written;
    va_list args;
    va_start(args, fmt);
    std::string text = formatStringV(fmt, args);
    va_end(args);
    logWarn("%s%s", _prefix.c_str(), text.c_str());
}

void ParseLog::refuse(const char* fmt, ...) {
    ++_written;
    va_list args;
    va_start(args, fmt);
    std::string text = formatStringV(fmt, args);
    va_end(args);
    logWarn("%s%s", _prefix.c_str(), text.c_str());
}

}  // namespace fl

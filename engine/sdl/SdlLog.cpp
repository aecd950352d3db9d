#include "engine/sdl/SdlLog.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <string>

namespace fl {
namespace {

void forward(void*, int category, SDL_LogPriority priority, const char* message) {
    logMessage(logLevelForSdlPriority(priority), "SDL%s: %s",
               category == SDL_LOG_CATEGORY_AUDIO ? " audio" : "", message ? message : "");
}

// ALSA, which SDL's audio opens under the mixer, prints its own errors to
// stderr unless given a handler. SDL loads it at run time, so it is reached
// the same way; without ALSA there is nothing to route.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);

__attribute__((format(printf, 5, 6))) void alsaError(const char* file, int line, const char* function,
                                                     int err, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatStringV(fmt, args);
    va_end(args);
    // The mixer reports the outcome ("audio disabled: ...") as a warning; the details are debug lines.
    logDebug("ALSA %s:%d (%s): %s%s%s", file ? file : "?", line, function ? function : "?", text.c_str(),
             err ? ": error " : "", err ? std::to_string(err).c_str() : "");
}

void routeAlsaErrors() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(alsaError);
    // Kept open: the handler must stay valid for as long as ALSA may call it.
}

}  // namespace

LogLevel logLevelForSdlPriority(int priority) {
    switch (priority) {
        case SDL_LOG_PRIORITY_VERBOSE:
        case SDL_LOG_PRIORITY_DEBUG:
            return LogLevel::Debug;
        case SDL_LOG_PRIORITY_INFO:
            return LogLevel::Info;
        case SDL_LOG_PRIORITY_WARN:
            return LogLevel::Warn;
        default:
            return priority > SDL_LOG_PRIORITY_WARN ? LogLevel::Error : LogLevel::Debug;
    }
}

void routeSdlLogThroughEngineLog() {
    static bool done = false;
    if (done) return;
    done = true;
    SDL_LogSetOutputFunction(forward, nullptr);
    routeAlsaErrors();
}

}  // namespace fl

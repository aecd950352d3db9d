#include "engine/sdl/SdlLog.h"

#include <SDL.h>

namespace fl {
namespace {

void forward(void*, int category, SDL_LogPriority priority, const char* message) {
    logMessage(logLevelForSdlPriority(priority), "SDL%s: %s",
               category == SDL_LOG_CATEGORY_AUDIO ? " audio" : "", message ? message : "");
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
}

}  // namespace fl

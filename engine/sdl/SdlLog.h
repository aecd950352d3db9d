#pragma once
// SDL's own log output (and SDL_mixer's, which logs through it) goes through
// the engine's log, with its levels, stamps and sinks, instead of reaching
// stderr in SDL's format.

#include "engine/core/Log.h"

namespace fl {

/// Installs the forwarding once; later calls do nothing.
void routeSdlLogThroughEngineLog();
/// The engine's level for an SDL_LogPriority value.
LogLevel logLevelForSdlPriority(int priority);

}  // namespace fl

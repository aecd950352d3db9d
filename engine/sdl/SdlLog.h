#pragma once
// SDL's own log output (and SDL_mixer's, which logs through it) and ALSA's
// error messages go through the engine's log, with its levels, stamps and
// sinks, instead of reaching stderr in their own formats.

#include "engine/core/Log.h"

namespace fl {

/// Installs the forwarding once; later calls do nothing.
void routeSdlLogThroughEngineLog();
/// The engine's level for an SDL_LogPriority value.
LogLevel logLevelForSdlPriority(int priority);

}  // namespace fl

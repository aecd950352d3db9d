#pragma once
// --level and --role: the selections the front end would have made, and a
// first screen that opens the level itself instead of the front end.

#include "platform/desktop/Options.h"

class GameApp;

namespace fl {

/// Stores the role and level selections of `options` (those given) and, with
/// --level, makes `app` open that level's game scene when launching finishes.
void applyLevelOptions(const DesktopOptions& options, GameApp* app);

}  // namespace fl

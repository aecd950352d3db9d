#pragma once

struct SDL_Window;

namespace fl {

/// Makes showMessageBox use SDL's system dialog, over `parent` when given.
/// On the offscreen or dummy video driver it keeps to the log.
void installSdlMessageBox(SDL_Window* parent);

}  // namespace fl

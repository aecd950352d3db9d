#pragma once
// The looping tunes: each ends where it began, so it loops without a seam.

#include "Synth.h"

namespace assetgen::sound {

Stereo menuTheme();       ///< front end: cheerful
Stereo jungleTheme();     ///< "cl": marimbas and hand drums
Stereo graveyardTheme();  ///< "md": minor organ and bells over a bouncy bass
Stereo glacierTheme();    ///< "bc": bright bells and pads
Stereo bossTheme();       ///< boss levels: tense and fast

}  // namespace assetgen::sound

#pragma once
// Set-up shared by the benchmarks that run the real game on the generated
// assets: silent log and audio, a 1280 x 800 view, atlases loaded on fixed
// frames, and `scene`:`level` selected for the vampire with the random source
// seeded by `seed`. The running scene is an empty one; the caller opens the level.

#include <string>

namespace bench {

void prepareRealGame(const std::string& scene, int level, long seed);
/// Undoes `prepareRealGame` and whatever the level built, for the next benchmark.
void tearDownRealGame();

}  // namespace bench

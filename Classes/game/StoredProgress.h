#pragma once
// Reading the progress the screens show and raise: a stored value that is out
// of its range (a damaged or hand-edited file) is read as the nearest valid
// value with a log line. Reading never writes, so a value above its range is
// not lowered on disk, and a run that only ties it never replaces it.

#include <string>

namespace StoredProgress {

/// The stored int `key` (0 when missing) clamped to [lo, hi], logged when clamped.
int readInt(const std::string& key, int lo, int hi);
/// Levels in `sceneName`: 8 in a battle scene, 12 in a story scene.
int levelCount(const std::string& sceneName);
/// The stored coins, never below 0.
int readCoins();

}  // namespace StoredProgress

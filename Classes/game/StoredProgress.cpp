/*
 * Reads stored progress and pulls values outside their range to the nearer bound, so stored coins
 * of -5 read as 0.
 */
#include "game/StoredProgress.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace StoredProgress {

int readInt(const std::string& key, int lo, int hi) {
    const int stored = fl::SettingsStore::getInstance()->getInt(key, 0);
    if (stored < lo || stored > hi) {
        const int used = stored < lo ? lo : hi;
        fl::logWarn("stored %s is %d, outside %d..%d: read as %d", key.c_str(), stored, lo, hi, used);
        return used;
    }
    return stored;
}

int levelCount(const std::string& sceneName) {
    // Any name without "battle" in it, even an empty one, gets the 12 levels.
    return sceneName.find("battle") != std::string::npos ? 8 : 12;
}

int readCoins() {
    return readInt("key_coin_num", 0, INT_MAX);
}

}  // namespace StoredProgress

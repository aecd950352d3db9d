#pragma once
// Whole-game runs: the real binary on the real generated assets, headless,
// with scripted input and a fresh data folder of its own. A run is judged by
// the "game" object of its --stats line and by the stored values afterwards.

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace scenario {

struct RunResult {
    int status = -1;
    std::string out;   // stdout
    std::string log;   // stderr
    /// The last --stats line, parsed (an object, or null when there was none).
    rapidjson::Document stats;
    bool hasStats() const { return stats.IsObject(); }
    /// stats["game"], or null.
    const rapidjson::Value* game() const;
};

/// A fresh, empty data folder under the test's temporary folder.
std::string freshDataDir(const std::string& name);

/// Writes `script` as an --input file and runs build/fuselark headless with
/// `args` plus --data-dir, --stats and --input; `frames` frames.
RunResult run(const std::string& dataDir, const std::vector<std::string>& args, const std::string& script,
              int frames);

/// The stored values of `dataDir` (from --print-settings), parsed.
rapidjson::Document storedValues(const std::string& dataDir);

/// game[key] as an int, or `fallback`.
int gameInt(const RunResult& r, const char* key, int fallback = -1);
std::string gameString(const RunResult& r, const char* key);

}  // namespace scenario

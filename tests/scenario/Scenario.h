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
    std::string out;  // stdout
    std::string log;  // stderr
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
/// `wrapper`, when given, is a command line the binary runs under (a tracer).
RunResult run(const std::string& dataDir, const std::vector<std::string>& args, const std::string& script,
              int frames, const std::vector<std::string>& wrapper = {});

/// The stored values of `dataDir` (from --print-settings), parsed.
rapidjson::Document storedValues(const std::string& dataDir);

/// A point in view coordinates: points of the window, y up from its bottom-left corner.
struct Point {
    float x = 0, y = 0;
};

/// Where the screens put a point of their 960 x 640 design frame in a window
/// of `width` x `height` points, as each screen scales and places that frame.
struct Layout {
    float width = 1280, height = 800;

    /// The welcome scene fits the whole frame into the window, centred.
    float frontEndScale() const;
    /// A point of the welcome scene's centred frame (the role buttons).
    Point frontEnd(float x, float y) const;
    /// A point of its depth layers (title, mode, stage, level and store
    /// buttons), which sit 50 design points lower in that frame.
    Point frontEndDepth(float x, float y) const;
    /// A point of the bottom bar (back, store, change role), left-aligned with the frame.
    Point bottomBar(float x, float y) const;
    /// A point of the loss panel, centred, scaled to cover the window.
    Point lossPanel(float x, float y) const;
    /// A point of the win panel, centred, scaled by the window's height.
    Point winPanel(float x, float y) const;
    /// The --size argument for this layout.
    std::string size() const;
};

/// An --input script built step by step; each step is one or two event lines.
class Script {
public:
    /// A finger down on `p` at `frame` and up again on the next frame.
    Script& tap(int frame, Point p);
    /// A key pressed at `frame` and let go on the next frame.
    Script& press(int frame, const char* key);
    /// A key held from `from` to `to`.
    Script& hold(int from, int to, const char* key);
    /// Event lines taken as they are.
    Script& raw(const std::string& lines);
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

/// On md:4 (vampire, any seed) the exit door stands open from the start. From
/// (1, 1): down to row 3, right to column 3, down to row 5, left to column 1,
/// down to row 11 and right along the bottom into the door on (15, 11), which
/// swallows the player about 500 frames after `start`. Winning a level short of
/// the highest one unlocks the next scene, whose picture shows for two and a
/// half seconds before the win panel drops in.
Script walkIntoTheDoorOfMd4(int start = 400);

/// game[key] as an int, or `fallback`.
int gameInt(const RunResult& r, const char* key, int fallback = -1);
std::string gameString(const RunResult& r, const char* key);
/// game.player[key] as an int, or `fallback` (the player is left out when the level has none).
int playerInt(const RunResult& r, const char* key, int fallback = -1);

/// stored[key] as an int (bools as 0/1), or `fallback` when it is not stored.
int storedInt(const rapidjson::Document& stored, const char* key, int fallback = -1);

/// The levels the game started, in order ("cl_1" ...), from the analytics it wrote to `dataDir`.
std::vector<std::string> levelsStarted(const std::string& dataDir);

/// The game binary's path.
std::string binaryPath();
/// `s` quoted for the shell.
std::string shellQuoted(const std::string& s);

}  // namespace scenario

#pragma once
// The command line of the desktop binary.

#include <string>

namespace fl {

struct DesktopOptions {
    std::string assets;   // "" = "assets" next to the binary
    std::string dataDir;  // "" = the user's data folder
    int width = 1280, height = 800;
    bool hasSeed = false;
    long seed = 0;
    std::string levelScene;  // --level SCENE:N: "" = open the welcome scene
    int levelNumber = 0;
    std::string role;  // --role ROLE: "" = the stored selection
    bool headless = false;
    long long frames = -1;  // -1 = no limit
    std::string screenshot;
    std::string shotsDir;
    int every = 0;
    std::string input;
    bool stats = false;
    bool printSettings = false;
    bool renderAll = false;
    std::string logLevel = "info";
    bool noPlatform = false;
    bool autoplay = false;     // --autoplay: the automated player plays --level
    bool autoplayAll = false;  // --autoplay-all: it plays every level in turn
    std::string record;        // --record FILE: "" = no replay file written
    std::string replay;        // --replay FILE: "" = a live run
    bool help = false;
};

enum class ParseResult { Ok, Help, Error };

/// Fills `out`; on Error `error` says what was wrong.
ParseResult parseOptions(int argc, const char* const* argv, DesktopOptions* out, std::string* error);
/// The --help text.
std::string optionsHelp();
/// Reads "SCENE:N" (a scene name of the game and a level it has); false with the reason in `error`.
bool parseLevelOption(const std::string& text, std::string* scene, int* level, std::string* error);
/// True when `dir` is a folder with something in it; else false with a one-line reason in `error`.
bool checkAssetFolder(const std::string& dir, std::string* error);
/// True for the four role names.
bool isRoleName(const std::string& name);

}  // namespace fl

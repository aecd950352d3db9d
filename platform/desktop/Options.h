#pragma once
// The command line of the desktop binary.

#include <string>

namespace fl {

struct DesktopOptions {
    std::string assets;        // "" = "assets" next to the binary
    std::string dataDir;       // "" = the user's data folder
    int width = 1280, height = 800;
    bool hasSeed = false;
    long seed = 0;
    std::string level, role;   // --level SCENE:N, --role ROLE
    bool headless = false;
    long long frames = -1;     // -1 = no limit
    std::string screenshot;
    std::string shotsDir;
    int every = 0;
    std::string input;
    bool stats = false;
    bool renderAll = false;
    std::string logLevel = "info";
    bool noPlatform = false;
    bool help = false;
};

enum class ParseResult { Ok, Help, Error };

/// Fills `out`; on Error `error` says what was wrong.
ParseResult parseOptions(int argc, const char* const* argv, DesktopOptions* out, std::string* error);
/// The --help text.
std::string optionsHelp();
/// Empty when every option given is available in this build, else the reason for the first that is not.
std::string unavailableOption(const DesktopOptions& options);

}  // namespace fl

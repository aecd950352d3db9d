/*
 * Turns the command line into a DesktopOptions value and checks the asset folder before use.
 * Arguments are read one at a time into a local copy, each value being checked as it is met; rules
 * that join several options run after the last argument, so the order on the command line does not
 * matter to them. The caller's options are written only when everything passed, and each failure
 * leaves a one-line reason instead. The scene and role tables decide which names are accepted,
 * while the help and error texts repeat them by hand and must change with them.
 */
#include "platform/desktop/Options.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace fl {
namespace {

// Reads a decimal number that must fill the whole text and lie within lo and hi, both included. On
// failure *out keeps its old value, so callers can pass a field that holds a default.
bool parseLong(const char* text, long long lo, long long hi, long long* out) {
    if (!text || !*text) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure here.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // The end test refuses trailing text: "12x" stops at the x. It also catches text with no
    // digits, where end stays at the start.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Splits at the first lower-case x, so "1280x800" gives 1280 and 800. In "640x480x2" the second
// part is "480x2", which parseLong refuses. Both sides are read before either is stored, so a bad
// height does not leave a new width behind.
bool parseSize(const char* text, int* w, int* h) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    std::string a(text, x), b(x + 1);
    long long wv = 0, hv = 0;
    if (!parseLong(a.c_str(), 64, 16384, &wv) || !parseLong(b.c_str(), 64, 16384, &hv)) return false;
    *w = static_cast<int>(wv);
    *h = static_cast<int>(hv);
    return true;
}

// A scene name and its highest level number; levels count from 1.
struct SceneLevels {
    const char* name;
    int levels;
};
// Twelve levels in a story scene, eight in a battle scene.
const SceneLevels kScenes[] = {{"cl", 12},       {"md", 12},       {"bc", 12},
                               {"cl_battle", 8}, {"md_battle", 8}, {"bc_battle", 8}};
// The help text and the --role error message list these names as well.
const char* const kRoles[] = {"vampire", "zombie", "smurf", "viking"};

}  // namespace

// Accepts text such as "cl:3" and writes scene and level only on success. The message is built
// first because a missing colon, an unknown scene and a bad number all report the same one.
bool parseLevelOption(const std::string& text, std::string* scene, int* level, std::string* error) {
    const std::string want =
        "--level wants SCENE:N with SCENE one of cl, md, bc, cl_battle, md_battle, bc_battle and N from 1 to "
        "12 "
        "(1 to 8 in a battle scene), got " +
        text;
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        *error = want;
        return false;
    }
    const std::string name = text.substr(0, colon);
    for (const SceneLevels& s : kScenes) {
        long long n = 0;
        if (name != s.name) continue;
        // Scene names are unique in the table, so a bad number ends the search and falls through
        // to the error. With "cl_battle:9" the scene matches, but 9 is above its 8 levels; "cl:"
        // fails too, as parseLong refuses empty text.
        if (!parseLong(text.c_str() + colon + 1, 1, s.levels, &n)) break;
        *scene = name;
        *level = static_cast<int>(n);
        return true;
    }
    *error = want;
    return false;
}

// Goes from the cheapest question to the most detailed: does the path exist, is it a folder, can
// it be opened, does it hold an entry. Each step has its own message, so the user can tell a
// mistyped path from an empty folder.
bool checkAssetFolder(const std::string& dir, std::string* error) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder is accepted as one.
    if (::stat(dir.c_str(), &st) != 0) {
        *error = "asset folder " + dir + " does not exist (see --assets)";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = "asset folder " + dir + " is a file, not a folder (see --assets)";
        return false;
    }
    // A folder that exists may still refuse to open, for example for lack of read permission, so
    // the system's own reason goes into the message.
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        *error = "asset folder " + dir + " cannot be read: " + std::strerror(errno);
        return false;
    }
    bool empty = true;
    while (dirent* e = ::readdir(d)) {
        // "." and ".." appear even in an empty folder and do not count. The first other entry
        // settles the question, so a large folder is not read to its end.
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(d);
    if (empty) {
        *error = "asset folder " + dir + " is empty (see --assets)";
        return false;
    }
    return true;
}

// The comparison is exact and case-sensitive: "viking" passes, "Viking" does not.
bool isRoleName(const std::string& name) {
    for (const char* r : kRoles) {
        if (name == r) return true;
    }
    return false;
}

// Defaults, names and ranges are typed in by hand here. The 60 levels of --autoplay-all are the
// sum of kScenes, 3 x 12 + 3 x 8, so a change to that table has to be carried over.
std::string optionsHelp() {
    return "usage: fuselark [options]\n"
           "  --assets DIR         asset root (default: assets next to the binary)\n"
           "  --data-dir DIR       writable folder for settings and record.jpg (default: the user's data "
           "folder)\n"
           "  --size WxH           frame size in points (default 1280x800)\n"
           "  --seed N             seed of the one random generator (default: the clock)\n"
           "  --level SCENE:N      start straight in that level (for example cl:3)\n"
           "  --role ROLE          with that role (vampire, zombie, smurf, viking)\n"
           "  --headless           no window, no audio device, offscreen rendering, fixed 1/60 s steps\n"
           "  --frames N           stop after N frames\n"
           "  --screenshot FILE    save the last frame as PNG\n"
           "  --shots DIR          save every K-th frame as PNG into DIR (with --every K)\n"
           "  --every K            the K of --shots\n"
           "  --input FILE         scripted input, one event a line:\n"
           "                         FRAME touch-down|touch-move|touch-up ID X Y\n"
           "                         FRAME key-down|key-up NAME   (up, w, space, enter, pad-up, pad-a...)\n"
           "                         FRAME stick X Y              (controller's left stick, -1..1, y up)\n"
           "  --print-settings     print the stored settings of the data folder as one JSON object and exit\n"
           "  --stats              print one JSON line at exit: frames, frames drawn, mean and p99 update\n"
           "                       and render microseconds per frame (render over the frames drawn),\n"
           "                       peak node count, and in a level \"game\":\n"
           "                       level, result, time, score, coins, monsters, player col/row/hp\n"
           "  --render-all         headless: draw every frame, not only the saved ones\n"
           "  --log-level LEVEL    error, warn, info (default) or debug\n"
           "  --no-platform        run with no platform bridge object\n"
           "  --autoplay           the automated player plays the --level (with --role, --seed)\n"
           "  --autoplay-all       the automated player plays all 60 levels in turn; prints a table\n"
           "                       and writes autoplay.json to the data folder\n"
           "  --record FILE        write the run as a replay: seed, level, role, stored values, every\n"
           "                       input event with its frame, and state checks every 60 frames\n"
           "  --replay FILE        play a replay back (headless or in a window) on a private temporary\n"
           "                       data folder; a run that departs from the recorded one is reported\n"
           "                       at the first frame whose state differs and exits with status 1\n"
           "  --help               this text\n"
           "in a level: arrows or W A S D walk (by key position), Space or Enter lays a bomb;\n"
           "a game controller walks with its d-pad or left stick and lays bombs with A (south);\n"
           "outside play its d-pad, A and B move through the menus\n"
           "F11 toggles fullscreen; a window runs the game on a fixed 60 steps a second\n";
}

// Works on the local o and copies it to *out at the very end, so an Error leaves the caller's
// options untouched. When an option is given twice, the later value replaces the earlier one.
ParseResult parseOptions(int argc, const char* const* argv, DesktopOptions* out, std::string* error) {
    DesktopOptions o;
    // argv[0] is the program's name, so the options start at 1.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Fetches the argument after the current option and moves i onto it, so the loop's own
        // step then lands on the next option. The argument is taken whatever it looks like, which
        // lets "--frames -5" reach the range check and be refused there with a fitting message.
        auto value = [&](const char** v) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Help does not end the loop: a mistake elsewhere on the line is still reported as an
            // Error.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--print-settings") {
            o.printSettings = true;
        } else if (arg == "--render-all") {
            o.renderAll = true;
        } else if (arg == "--no-platform") {
            o.noPlatform = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--autoplay-all") {
            o.autoplayAll = true;
        } else if (arg == "--assets") {
            if (!value(&v)) return ParseResult::Error;
            if (!*v) {
                *error = "--assets wants a folder, got an empty name";
                return ParseResult::Error;
            }
            o.assets = v;
        } else if (arg == "--data-dir") {
            if (!value(&v)) return ParseResult::Error;
            // An empty name would quietly fall back to the player's real data folder.
            if (!*v) {
                *error =
                    "--data-dir wants a folder, got an empty name (leave the option out for the default)";
                return ParseResult::Error;
            }
            o.dataDir = v;
        } else if (arg == "--size") {
            if (!value(&v)) return ParseResult::Error;
            if (!parseSize(v, &o.width, &o.height)) {
                *error = std::string("--size wants WxH between 64 and 16384, got ") + v;
                return ParseResult::Error;
            }
        } else if (arg == "--seed") {
            if (!value(&v)) return ParseResult::Error;
            // The upper limit fits a 32-bit long, so the cast below loses nothing on any platform.
            if (!parseLong(v, 0, 0x7fffffffLL, &n)) {
                *error = std::string("--seed wants a whole number from 0 to 2147483647, got ") + v;
                return ParseResult::Error;
            }
            // Zero is a valid seed, so a separate flag has to tell "--seed 0" from no seed at all.
            o.hasSeed = true;
            o.seed = static_cast<long>(n);
        } else if (arg == "--level") {
            if (!value(&v)) return ParseResult::Error;
            // parseLevelOption has already put its reason into error.
            if (!parseLevelOption(v, &o.levelScene, &o.levelNumber, error)) return ParseResult::Error;
        } else if (arg == "--role") {
            if (!value(&v)) return ParseResult::Error;
            if (!isRoleName(v)) {
                *error = std::string("--role wants vampire, zombie, smurf or viking, got ") + v;
                return ParseResult::Error;
            }
            o.role = v;
        } else if (arg == "--frames") {
            if (!value(&v)) return ParseResult::Error;
            // Zero is accepted and differs from the default of -1, which means no limit. The upper
            // limit equals the one Replay::parse sets for frame numbers.
            if (!parseLong(v, 0, 1LL << 40, &n)) {
                *error = std::string("--frames wants a whole number, got ") + v;
                return ParseResult::Error;
            }
            o.frames = n;
        } else if (arg == "--screenshot") {
            if (!value(&v)) return ParseResult::Error;
            o.screenshot = v;
        } else if (arg == "--shots") {
            if (!value(&v)) return ParseResult::Error;
            o.shotsDir = v;
        } else if (arg == "--every") {
            if (!value(&v)) return ParseResult::Error;
            // Starting at 1 keeps 0 free to mean "not given", which the --shots check after the
            // loop relies on. The upper limit of 2^30 fits an int.
            if (!parseLong(v, 1, 1LL << 30, &n)) {
                *error = std::string("--every wants a whole number above 0, got ") + v;
                return ParseResult::Error;
            }
            o.every = static_cast<int>(n);
        } else if (arg == "--input") {
            if (!value(&v)) return ParseResult::Error;
            o.input = v;
        } else if (arg == "--record") {
            if (!value(&v)) return ParseResult::Error;
            o.record = v;
        } else if (arg == "--replay") {
            if (!value(&v)) return ParseResult::Error;
            o.replay = v;
        } else if (arg == "--log-level") {
            if (!value(&v)) return ParseResult::Error;
            LogLevel level;
            // The parsed level is used only to check the word; the options carry the text itself.
            if (!parseLogLevel(v, &level)) {
                *error = std::string("--log-level wants error, warn, info or debug, got ") + v;
                return ParseResult::Error;
            }
            o.logLevel = v;
        } else {
            *error = "unknown option " + arg + " (see --help)";
            return ParseResult::Error;
        }
    }
    // These checks wait until all arguments are read, so "--every 5 --shots out" and the reverse
    // order are equal.
    if (!o.shotsDir.empty() && o.every == 0) {
        *error = "--shots needs --every K";
        return ParseResult::Error;
    }
    // --autoplay-all brings its own levels, so with it a missing --level is no error.
    if (o.autoplay && o.levelScene.empty() && !o.autoplayAll) {
        *error = "--autoplay needs --level SCENE:N (or use --autoplay-all)";
        return ParseResult::Error;
    }
    // Only an explicit "--frames 0" is caught here, since no limit is -1. A replay of zero frames
    // could not be read back, because Replay::parse refuses an end frame of 0.
    if (!o.record.empty() && o.frames == 0) {
        *error = "--record needs a run of at least one frame";
        return ParseResult::Error;
    }
    if (!o.record.empty() && o.autoplayAll) {
        *error = "--record takes one level's run, not --autoplay-all";
        return ParseResult::Error;
    }
    // The chain below names the first clash it meets, so "--role zombie --seed 5" complains about
    // --role alone. --autoplay-all is reported as --autoplay. The frame test is >= 0 because even
    // "--frames 0" was given by the user, while the default is -1.
    if (!o.replay.empty()) {
        // The replay holds the seed, level, role, stored values and input of its run.
        const char* clash = !o.levelScene.empty()         ? "--level"
                            : !o.role.empty()             ? "--role"
                            : o.hasSeed                   ? "--seed"
                            : !o.input.empty()            ? "--input"
                            : o.autoplay || o.autoplayAll ? "--autoplay"
                            : !o.record.empty()           ? "--record"
                            : !o.dataDir.empty()          ? "--data-dir"
                            : o.frames >= 0               ? "--frames"
                                                          : nullptr;
        if (clash) {
            *error = std::string("--replay plays the recorded run as it was: it takes no ") + clash;
            return ParseResult::Error;
        }
    }
    *out = o;
    // Help comes back only when the rest of the line was valid, and *out is filled then as well.
    return o.help ? ParseResult::Help : ParseResult::Ok;
}

}  // namespace fl

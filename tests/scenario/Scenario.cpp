/*
 * Drives the game binary as a child process through the shell and turns what it leaves behind into
 * values a test can compare. A script's text goes to `run`, which writes it into the data folder,
 * launches the game and parses its stats from the captured stdout; `storedValues` launches the
 * binary again to print what was saved there. The folder must exist first, so `freshDataDir` comes
 * before either. The lookup helpers return a fallback instead of failing, leaving the verdict to
 * the test. The folders made are shared state, listed under a mutex and deleted at the end.
 */
#include "scenario/Scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace scenario {
namespace {

std::string binary() {
    return binaryPath();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string& s) {
    return shellQuoted(s);
}

std::string line(int frame, const std::string& event) {
    return std::to_string(frame) + " " + event + "\n";
}

// Coordinates are rounded to whole points here, after the layout has scaled them.
std::string touch(const char* kind, Point p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s 0 %.0f %.0f", kind, p.x, p.y);
    return buf;
}

// Runs a command line, stdout and stderr to files; the exit status.
int shell(const std::string& command, const std::string& outPath, const std::string& errPath) {
    const std::string full = command + " >" + quote(outPath) + " 2>" + quote(errPath);
    const int rc = std::system(full.c_str());
    // When the shell reports a command ended by a signal, it exits with 128 plus the signal
    // number, so SIGKILL gives 137. -1 means the shell process itself did not exit normally.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The data folders the runs made: removed after a run of the tests that all
// passed, kept for a look after a failure.
std::mutex madeMutex;
// Guarded by madeMutex: the kill scenario makes folders from several threads at once.
std::vector<std::string> made;

class RemoveDataFolders : public testing::Environment {
public:
    void TearDown() override {
        const testing::UnitTest* u = testing::UnitTest::GetInstance();
        // A failure outside any test is not in the failed test count, only in the ad hoc result,
        // so both are asked.
        if (u->failed_test_count() > 0 || u->ad_hoc_test_result().Failed()) return;
        std::lock_guard<std::mutex> lock(madeMutex);
        for (const std::string& dir : made) std::system(("rm -rf " + shellQuoted(dir)).c_str());
        made.clear();
    }
};
// Registered during static initialization, before the tests run. googletest owns the object and
// deletes it.
[[maybe_unused]] testing::Environment* const removeDataFolders =
    testing::AddGlobalTestEnvironment(new RemoveDataFolders);

}  // namespace

std::string binaryPath() {
    return std::string(FL_BINARY_DIR) + "/fuselark";
}

// Single quotes stop all shell expansion. A quote inside closes the string, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'. An empty string becomes '' and so still counts as an
// argument.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

float Layout::frontEndScale() const {
    // The smaller ratio keeps the whole frame visible: 1280 x 800 gives min(1.33, 1.25) = 1.25.
    return std::min(width / 960.0f, height / 640.0f);
}

// (480, 320) is the middle of the design frame and lands on the window's middle. At 1280 x 800,
// (200, 336) becomes (640 - 280 * 1.25, 400 + 16 * 1.25) = (290, 420).
Point Layout::frontEnd(float x, float y) const {
    const float s = frontEndScale();
    return {width / 2 + (x - 480) * s, height / 2 + (y - 320) * s};
}

Point Layout::frontEndDepth(float x, float y) const {
    return frontEnd(x, y - 50);
}

Point Layout::bottomBar(float x, float y) const {
    const float s = frontEndScale();
    // Only x gets the centring margin; y counts from the window's bottom. At 1280 x 800 the margin
    // is (1280 - 1200) / 2 = 40, so x 760 lands on 990.
    return {std::max(0.0f, (width - 960 * s) / 2) + x * s, y * s};
}

// Unlike the front end's points, x and y are offsets from the panel's centre. The larger ratio
// covers the window: at 1280 x 800 it is 1.33, and (150, -230) lands near (840, 93).
Point Layout::lossPanel(float x, float y) const {
    const float s = std::max(width / 960.0f, height / 640.0f);
    return {width / 2 + x * s, height / 2 + y * s};
}

Point Layout::winPanel(float x, float y) const {
    const float s = height / 640.0f;
    return {width / 2 + x * s, height / 2 + y * s};
}

std::string Layout::size() const {
    return std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height));
}

Script& Script::tap(int frame, Point p) {
    _text += line(frame, touch("touch-down", p)) + line(frame + 1, touch("touch-up", p));
    return *this;
}

Script& Script::press(int frame, const char* key) {
    return hold(frame, frame + 1, key);
}

Script& Script::hold(int from, int to, const char* key) {
    _text += line(from, std::string("key-down ") + key) + line(to, std::string("key-up ") + key);
    return *this;
}

Script& Script::raw(const std::string& lines) {
    _text += lines;
    return *this;
}

Script walkIntoTheDoorOfMd4(int start) {
    // Shifts the whole walk: a start of 1000 gives 600, so the first key goes down at 1000 and the
    // last comes up at 1490. The two-frame gaps keep only one key down at a time.
    const int t = start - 400;
    Script s;
    s.hold(t + 400, t + 448, "down")
        .hold(t + 450, t + 498, "right")
        .hold(t + 500, t + 532, "down")
        .hold(t + 534, t + 582, "left")
        .hold(t + 584, t + 664, "down")
        .hold(t + 666, t + 890, "right");
    return s;
}

// The pointer reaches into `stats`, so it is valid only while this result lives and its stats are
// unchanged.
const rapidjson::Value* RunResult::game() const {
    if (!hasStats()) return nullptr;
    auto it = stats.FindMember("game");
    return it != stats.MemberEnd() && it->value.IsObject() ? &it->value : nullptr;
}

std::string freshDataDir(const std::string& name) {
    const std::string dir =
        testing::TempDir() + "fuselark-scenario-" + name + "-" + std::to_string(::getpid());
    std::system(("rm -rf " + quote(dir) + " && mkdir -p " + quote(dir)).c_str());
    {
        std::lock_guard<std::mutex> lock(madeMutex);
        made.push_back(dir);
    }
    return dir;
}

RunResult run(const std::string& dataDir, const std::vector<std::string>& args, const std::string& script,
              int frames, const std::vector<std::string>& wrapper) {
    const std::string input = dataDir + "/input.txt";
    {
        // The inner scope closes the file, so the script is fully written before the game opens
        // it.
        std::ofstream f(input);
        f << script;
    }
    std::string command;
    // The wrapper goes in front, making the game its argument; the redirections then catch the
    // output of both.
    for (const std::string& w : wrapper) command += quote(w) + " ";
    command += quote(binary()) + " --headless --stats --frames " + std::to_string(frames) + " --data-dir " +
               quote(dataDir) + " --input " + quote(input);
    for (const std::string& a : args) command += " " + quote(a);
    RunResult r;
    const std::string outPath = dataDir + "/stdout.txt", errPath = dataDir + "/stderr.txt";
    r.status = shell(command, outPath, errPath);
    r.out = readFile(outPath);
    r.log = readFile(errPath);
    // The stats line is the last line that is a JSON object.
    std::istringstream lines(r.out);
    std::string line, last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '{') last = line;
    }
    if (!last.empty()) r.stats.Parse(last.c_str());
    // A line cut short, as by a kill, becomes null, so `hasStats` is false and the lookups fall
    // back.
    if (r.stats.HasParseError()) r.stats.SetNull();
    return r;
}

// The exit status is not used: a failed launch that prints nothing leaves an empty file, which is
// a parse error and gives null. Callers tell this from real values with IsObject.
rapidjson::Document storedValues(const std::string& dataDir) {
    const std::string outPath = dataDir + "/settings.json", errPath = dataDir + "/settings.err";
    shell(quote(binary()) + " --print-settings --data-dir " + quote(dataDir), outPath, errPath);
    rapidjson::Document d;
    d.Parse(readFile(outPath).c_str());
    if (d.HasParseError()) d.SetNull();
    return d;
}

int gameInt(const RunResult& r, const char* key, int fallback) {
    const rapidjson::Value* g = r.game();
    if (!g) return fallback;
    auto it = g->FindMember(key);
    // Any JSON number is accepted and its fraction dropped: 4.9 gives 4.
    return it != g->MemberEnd() && it->value.IsNumber() ? static_cast<int>(it->value.GetDouble()) : fallback;
}

std::string gameString(const RunResult& r, const char* key) {
    const rapidjson::Value* g = r.game();
    if (!g) return {};
    auto it = g->FindMember(key);
    return it != g->MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

int playerInt(const RunResult& r, const char* key, int fallback) {
    const rapidjson::Value* g = r.game();
    if (!g) return fallback;
    auto player = g->FindMember("player");
    if (player == g->MemberEnd() || !player->value.IsObject()) return fallback;
    auto it = player->value.FindMember(key);
    return it != player->value.MemberEnd() && it->value.IsNumber() ? static_cast<int>(it->value.GetDouble())
                                                                   : fallback;
}

int storedInt(const rapidjson::Document& stored, const char* key, int fallback) {
    if (!stored.IsObject()) return fallback;
    auto it = stored.FindMember(key);
    if (it == stored.MemberEnd()) return fallback;
    // RapidJSON does not count bools as numbers, so they need a branch of their own.
    if (it->value.IsBool()) return it->value.GetBool() ? 1 : 0;
    return it->value.IsNumber() ? static_cast<int>(it->value.GetDouble()) : fallback;
}

std::vector<std::string> levelsStarted(const std::string& dataDir) {
    // If the file is absent, the loop reads nothing and the list is empty.
    std::ifstream in(dataDir + "/analytics.jsonl");
    std::vector<std::string> levels;
    std::string text;
    while (std::getline(in, text)) {
        // A level start is analytics key "1" with the map's name as its value.
        rapidjson::Document d;
        d.Parse(text.c_str());
        // The order matters: members may be looked up only on an object, and indexing a missing
        // one trips RapidJSON's assertion.
        if (d.HasParseError() || !d.IsObject() || !d.HasMember("key") || !d.HasMember("value")) continue;
        if (d["key"].IsString() && std::string(d["key"].GetString()) == "1" && d["value"].IsString())
            levels.push_back(d["value"].GetString());
    }
    return levels;
}

}  // namespace scenario

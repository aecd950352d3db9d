#include "scenario/Scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace scenario {
namespace {

std::string binary() { return std::string(FL_BINARY_DIR) + "/fuselark"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs a command line, stdout and stderr to files; the exit status.
int shell(const std::string& command, const std::string& outPath, const std::string& errPath) {
    const std::string full = command + " >" + quote(outPath) + " 2>" + quote(errPath);
    const int rc = std::system(full.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

const rapidjson::Value* RunResult::game() const {
    if (!hasStats()) return nullptr;
    auto it = stats.FindMember("game");
    return it != stats.MemberEnd() && it->value.IsObject() ? &it->value : nullptr;
}

std::string freshDataDir(const std::string& name) {
    const std::string dir = testing::TempDir() + "fuselark-scenario-" + name + "-" + std::to_string(::getpid());
    std::system(("rm -rf " + quote(dir) + " && mkdir -p " + quote(dir)).c_str());
    return dir;
}

RunResult run(const std::string& dataDir, const std::vector<std::string>& args, const std::string& script,
              int frames) {
    const std::string input = dataDir + "/input.txt";
    {
        std::ofstream f(input);
        f << script;
    }
    std::string command = quote(binary()) + " --headless --stats --frames " + std::to_string(frames) +
                          " --data-dir " + quote(dataDir) + " --input " + quote(input);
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
    if (r.stats.HasParseError()) r.stats.SetNull();
    return r;
}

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
    return it != g->MemberEnd() && it->value.IsNumber() ? static_cast<int>(it->value.GetDouble()) : fallback;
}

std::string gameString(const RunResult& r, const char* key) {
    const rapidjson::Value* g = r.game();
    if (!g) return {};
    auto it = g->FindMember(key);
    return it != g->MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

}  // namespace scenario

// The binary's answers to command lines a new user gets wrong: one clear line
// and exit status 2 before anything runs, or the stated reason.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 if popen fails, and is also -1 when the command didn't end by a normal exit.
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Quotes for the shell that popen starts. Inside single quotes only the quote itself is special,
// so it is written as close, escaped quote, reopen: it's becomes 'it'\''s'. An empty argument
// becomes '', which is how the case with an empty --data-dir still passes a value to the binary.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome runBinary(const std::vector<std::string>& args) {
    std::string command = quoted(std::string(FL_BINARY_DIR) + "/fuselark");
    for (const auto& a : args) command += " " + quoted(a);
    command += " 2>&1";
    Outcome o;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.output.append(buf, n);
    // pclose returns a wait status and not the exit code, so the code has to be taken out with the
    // macros before it can be compared with 2.
    const int raw = ::pclose(p);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

TEST(CommandLineScenario, BadFoldersStopAtOnceWithOneLineAndStatusTwo) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The remove_all below clears what an earlier process with the same id may have left.
    const fs::path root = fs::path(testing::TempDir()) / ("fuselark-cli-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "empty");
    std::ofstream(root / "file") << "not a folder";
    const std::string data = (root / "data").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--frames", "5", "--data-dir", data, "--assets", (root / "missing").string()},
         "does not exist"},
        {{"--headless", "--frames", "5", "--data-dir", data, "--assets", (root / "file").string()},
         "is a file, not a folder"},
        {{"--headless", "--frames", "5", "--data-dir", data, "--assets", (root / "empty").string()},
         "is empty"},
        {{"--headless", "--frames", "5", "--data-dir", ""}, "--data-dir wants a folder"},
    };
    for (const Case& c : cases) {
        Outcome o = runBinary(c.args);
        EXPECT_EQ(o.status, 2) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        // One line, not a warning for every file it could not find.
        EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
    }
    // The test itself never creates this folder, so finding it would mean that the binary got past
    // its folder checks and began to store.
    EXPECT_FALSE(fs::exists(data)) << "nothing ran, so nothing was stored";
    fs::remove_all(root);
}

TEST(CommandLineScenario, ZeroFramesStillPrintsItsStatsLineAndAFolderIsNoInputScript) {
    const fs::path root = fs::path(testing::TempDir()) / ("fuselark-cli0-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    Outcome zero = runBinary({"--headless", "--frames", "0", "--stats", "--log-level", "error", "--data-dir",
                              (root / "d").string()});
    EXPECT_EQ(zero.status, 0) << zero.output;
    EXPECT_NE(zero.output.find("{\"frames\":0,"), std::string::npos) << zero.output;

    // The input path is a folder that exists, so a check for existence alone would let it through.
    Outcome folder = runBinary({"--headless", "--frames", "2", "--log-level", "error", "--data-dir",
                                (root / "d").string(), "--input", root.string()});
    EXPECT_NE(folder.output.find("is a folder, not a file"), std::string::npos) << folder.output;
    fs::remove_all(root);
}

}  // namespace

// The real game, headless, on its generated assets, driven by the scripted
// input files beside this test: from the title screen through role, mode,
// stage and level choice into level 1 by touches and again by keys alone,
// and a store purchase that a second run reads back.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// What one run of the game left: code stays -1 if the process could not be started through the
// pipe or did not exit normally, and out holds standard output and standard error together.
struct GameRun {
    int code = -1;
    std::string out;
};

// The game runs as a separate process, so no game fixture is needed here. Runs within one test
// share the data folder, which is how a second run can see what the first stored; SetUp and
// TearDown remove it between tests.
class FrontEndRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("fuselark-front-run-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    GameRun game(const std::string& script, int frames, int seed = 1) {
        fs::path binary = fs::path(FL_BINARY_DIR) / "fuselark";
        fs::path input = fs::path(FL_SOURCE_DIR) / "tests/desktop/scripts" / script;
        // The quotes keep paths with spaces whole, and the final redirection brings standard error
        // into the pipe, so has() can search the log whichever stream it was written to.
        std::string cmd = "'" + binary.string() + "' --headless --log-level debug --seed " +
                          std::to_string(seed) + " --frames " + std::to_string(frames) + " --data-dir '" +
                          data.string() + "' --input '" + input.string() + "' 2>&1";
        GameRun r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return r;
        char buf[4096];
        // Reads to the end of the output before pclose waits for the process; a game left with a
        // full pipe would block and never exit.
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        int status = pclose(pipe);
        // A run ended by a signal has no exit status and is reported as -1, so checking for code 0
        // catches crashes too.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // The levels the game started, in order, from the analytics it writes.
    std::string levelsStarted() const {
        // If the game wrote no file, the loop does not run and the result is empty, which fails
        // the callers' comparison.
        std::ifstream in(data / "analytics.jsonl");
        std::string line, out;
        while (std::getline(in, line)) {
            // The closing quote is part of the search, so a key such as "10" would not match.
            if (line.find("\"key\":\"1\"") != std::string::npos) out += line + "\n";
        }
        return out;
    }
    static bool has(const GameRun& r, const std::string& text) {
        return r.out.find(text) != std::string::npos;
    }

    fs::path data;
};

TEST_F(FrontEndRunTest, TouchesAloneLeadFromTheTitleIntoLevelOne) {
    GameRun r = game("front_touches.txt", 800);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r, "invoke show roles")) << r.out;
    // Compared whole, so starting another level, or the same one twice, fails as well.
    EXPECT_EQ(levelsStarted(), "{\"key\":\"1\",\"value\":\"cl_1\"}\n") << r.out;
}

TEST_F(FrontEndRunTest, KeysAloneLeadFromTheTitleIntoLevelOne) {
    GameRun r = game("front_keys.txt", 800);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(levelsStarted(), "{\"key\":\"1\",\"value\":\"cl_1\"}\n") << r.out;
}

TEST_F(FrontEndRunTest, AStorePurchaseIsShownAndReadBackByTheNextRun) {
    GameRun buy = game("store_buy_bottle.txt", 460);
    ASSERT_EQ(buy.code, 0) << buy.out;
    EXPECT_TRUE(has(buy, "store balance: points 0, coins 300, health bottles 3, timer bombs 3")) << buy.out;
    // One bottle costs 100 coins: 300 becomes 200 while the bottles go from 3 to 4.
    EXPECT_TRUE(has(buy, "store balance: points 0, coins 200, health bottles 4, timer bombs 3")) << buy.out;
    EXPECT_TRUE(has(buy, "toast: 血瓶购买成功!")) << buy.out;

    // A new process with another seed on the same data folder, so the balance it shows can only
    // have come from storage.
    GameRun again = game("store_open.txt", 400, 2);
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_TRUE(has(again, "store balance: points 0, coins 200, health bottles 4, timer bombs 3"))
        << again.out;
    // The starting balance must not turn up even briefly before the stored one.
    EXPECT_FALSE(has(again, "coins 300")) << again.out;

    // Opened in the test's own process after both games have exited, to check the stored values
    // themselves and not just the log's account of them.
    fl::SettingsStore stored;
    ASSERT_TRUE(stored.open(data.string()));
    EXPECT_EQ(stored.getInt("key_coin_num"), 200);
    EXPECT_EQ(stored.getInt("hp_bottle_num"), 4);
}

}  // namespace

// The real game, headless, on its generated assets: a death on the first
// jungle level revived for 300 coins (two bombs laid and stood on, then a
// touch on the revive button), then a graveyard level won through its open
// door, and the stored stars and best score read back by a later run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// A code of -1 means there was no normal exit: the pipe could not be opened, or the process ended
// on a signal.
struct GameRun {
    int code = -1;
    std::string out;
};

class ResultRunTest : public ::testing::Test {
protected:
    // The data folder is only removed, so the first run starts with nothing stored. Later runs in
    // the same test share it, and that is how progress passes between them.
    void SetUp() override {
        data = fs::temp_directory_path() / ("fuselark-result-run-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // The command goes through the shell, with the paths in single quotes so that spaces in them
    // survive. Error output is discarded, leaving standard output to be searched for JSON members.
    GameRun game(const std::string& args) {
        fs::path binary = fs::path(FL_BINARY_DIR) / "fuselark";
        std::string cmd =
            "'" + binary.string() + "' --data-dir '" + data.string() + "' " + args + " 2>/dev/null";
        GameRun r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        // pclose waits for the game to finish and returns a wait status, from which the exit code
        // still has to be extracted.
        int status = pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    GameRun level(const char* level, const char* script, int frames, int seed) {
        const fs::path input = fs::path(FL_SOURCE_DIR) / "tests/desktop/scripts" / script;
        return game(std::string("--headless --stats --role vampire --level ") + level + " --seed " +
                    std::to_string(seed) + " --frames " + std::to_string(frames) + " --input '" +
                    input.string() + "'");
    }
    // Finds the first member of that name whose value is an integer or a lower-case word. A word
    // keeps its quotes, so a win reads "won" with the quotes included; a missing member gives an
    // empty string. The key goes into the pattern as it is and must hold no regex special
    // characters.
    static std::string member(const std::string& json, const std::string& key) {
        std::smatch m;
        if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9]+|\"[a-z]+\")"))) return "";
        return m[1];
    }

    fs::path data;
};

TEST_F(ResultRunTest, ADeathIsRevivedForCoinsAndAWinThroughTheDoorIsStoredForTheNextRun) {
    GameRun died = level("cl:1", "result_die_revive.txt", 1000, 1);
    ASSERT_EQ(died.code, 0) << died.out;
    // The run ends still playing with 100 hp, although the script has the player die: the revive
    // put the level back in play.
    EXPECT_EQ(member(died.out, "result"), "\"playing\"") << died.out;
    EXPECT_EQ(member(died.out, "coins"), "0") << "the revive took 300 of the first 300 coins";
    EXPECT_EQ(member(died.out, "hp"), "100") << died.out;

    GameRun won = level("md:4", "result_door_win.txt", 1500, 1);
    ASSERT_EQ(won.code, 0) << won.out;
    EXPECT_EQ(member(won.out, "result"), "\"won\"") << won.out;
    const std::string best = member(won.out, "best");
    EXPECT_EQ(member(won.out, "stars"), "3") << won.out;
    EXPECT_EQ(best, member(won.out, "score")) << "a first win is the best";

    GameRun stored = game("--print-settings");
    ASSERT_EQ(stored.code, 0);
    // Level md:4 stores its best score under 1204 and its stars under 1204_rate. The coins are
    // still 0 from the revive two runs earlier, as the win added none.
    EXPECT_EQ(member(stored.out, "1204"), best) << stored.out;
    EXPECT_EQ(member(stored.out, "1204_rate"), "3") << stored.out;
    EXPECT_EQ(member(stored.out, "key_coin_num"), "0") << stored.out;
}

}  // namespace

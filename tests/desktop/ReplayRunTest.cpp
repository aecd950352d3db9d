// The real game, headless, on its generated assets: an automated boss fight
// recorded, then played back from its file alone to the same state hash; the
// same replay with one event fewer comes to another state, and with its
// checks in place it says at which frame it departed; damaged files are refused.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/desktop/Replay.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string out;
};

class ReplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fuselark-replay-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static GameRun game(const std::string& args, const std::string& env = "") {
        const fs::path binary = fs::path(FL_BINARY_DIR) / "fuselark";
        const std::string cmd = env + "'" + binary.string() + "' --headless --stats " + args + " 2>&1";
        GameRun r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        const int status = pclose(pipe);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    static std::string hashOf(const GameRun& r) {
        const size_t at = r.out.rfind("\"hash\":\"");
        return at == std::string::npos ? std::string() : r.out.substr(at + 8, 16);
    }
    // The automated player fighting bc:12's boss for half a minute, recorded.
    fl::Replay recordBossFight(GameRun* run) {
        const fs::path file = dir / "boss.replay";
        *run = game("--autoplay --level bc:12 --role viking --seed 7 --frames 1800 --data-dir '" +
                    (dir / "data").string() + "' --record '" + file.string() + "'");
        fl::Replay r;
        std::string error;
        EXPECT_TRUE(fl::Replay::load(file.string(), &r, &error)) << error << run->out;
        return r;
    }
    GameRun replay(const fl::Replay& r, const std::string& name) {
        const fs::path file = dir / name;
        std::string error;
        EXPECT_TRUE(r.save(file.string(), &error)) << error;
        return game("--headless --replay '" + file.string() + "'");
    }

    fs::path dir;
};

TEST_F(ReplayRunTest, ARecordedBossFightReplaysToTheSameStateAndOneEventLessDoesNot) {
    GameRun live;
    fl::Replay recorded = recordBossFight(&live);
    ASSERT_EQ(live.code, 0) << live.out;
    const std::string hash = hashOf(live);
    ASSERT_EQ(hash.size(), 16u) << live.out;
    ASSERT_GT(recorded.events.size(), 10u);
    ASSERT_EQ(recorded.frames, 1800u);
    EXPECT_EQ(recorded.checks.size(), 30u);
    EXPECT_EQ(recorded.checks.back().hash, hash);

    GameRun again = replay(recorded, "again.replay");
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(hashOf(again), hash) << again.out;
    EXPECT_NE(again.out.find("matched all 30 state checks"), std::string::npos) << again.out;

    // The last step never taken: the player stands where the recorded run walked
    // on, and without checks the run ends somewhere else. (Taking out an earlier event, such as the first
    // bomb, can end the level early: the recorded keys then press the result panel's buttons and leave it,
    // and there is no level state left to compare.)
    fl::Replay shorter = recorded;
    size_t bomb = shorter.events.size();
    while (bomb > 0 && (shorter.events[bomb - 1].find(" key-down ") == std::string::npos ||
                        shorter.events[bomb - 1].find(" key-down space") != std::string::npos))
        --bomb;
    ASSERT_GT(bomb, 0u);
    --bomb;
    const uint64_t bombFrame = fl::Replay::eventFrame(shorter.events[bomb]);
    shorter.events.erase(shorter.events.begin() + static_cast<long>(bomb));
    fl::Replay unchecked = shorter;
    unchecked.checks.clear();
    GameRun elsewhere = replay(unchecked, "unchecked.replay");
    EXPECT_EQ(elsewhere.code, 0) << elsewhere.out;
    EXPECT_EQ(hashOf(elsewhere).size(), 16u) << elsewhere.out;
    EXPECT_NE(hashOf(elsewhere), hash);

    // With its checks it stops at the first checked frame after the missing event.
    GameRun departed = replay(shorter, "shorter.replay");
    EXPECT_EQ(departed.code, 1) << departed.out;
    const uint64_t firstAfter = (bombFrame / 60) * 60 + 59;
    EXPECT_NE(departed.out.find("departs from the recorded run at frame " + std::to_string(firstAfter)),
              std::string::npos)
        << "event at " << bombFrame << "\n"
        << departed.out;
}

TEST_F(ReplayRunTest, ALossLeavesTheRunToWatchAndWatchingItTouchesNoProgress) {
    const fs::path data = dir / "data";
    // Two bombs at the start: the second kills the player, and the loss panel comes up.
    const fs::path script = dir / "die.txt";
    {
        std::ofstream f(script);
        f << "400 key-down space\n404 key-up space\n600 key-down space\n604 key-up space\n";
    }
    GameRun died = game("--level cl:1 --role vampire --seed 1 --frames 850 --data-dir '" + data.string() +
                        "' --input '" + script.string() + "'");
    ASSERT_EQ(died.code, 0) << died.out;
    ASSERT_NE(died.out.find("\"result\":\"lost\""), std::string::npos) << died.out;
    fl::Replay last;
    std::string error;
    ASSERT_TRUE(fl::Replay::load((data / "last-run.replay").string(), &last, &error)) << error << died.out;
    EXPECT_EQ(last.events.size(), 4u) << "the two bomb presses, up to the loss";
    EXPECT_LT(last.frames, 850u);
    ASSERT_FALSE(last.checks.empty());

    // Watched with no data folder named: the player's own (here under XDG_DATA_HOME) stays as it was.
    const fs::path home = dir / "xdg";
    const GameRun watched = game("--replay '" + (data / "last-run.replay").string() + "'",
                                 "XDG_DATA_HOME='" + home.string() + "' ");
    EXPECT_EQ(watched.code, 0) << watched.out;
    EXPECT_NE(watched.out.find("\"result\":\"lost\""), std::string::npos) << watched.out;
    EXPECT_EQ(hashOf(watched), last.checks.back().hash) << watched.out;
    EXPECT_FALSE(fs::exists(home / "fuselark")) << "the replay wrote into the player's data folder";
}

TEST_F(ReplayRunTest, DamagedReplaysAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    const std::string head = "fuselark-replay 1\nseed 1\nlevel cl:1\nrole smurf\nevents\n";
    const Case cases[] = {
        {"another format version", "fuselark-replay 9\nseed 1\n", "format version 9"},
        {"cut off", head + "12 key-down up\n", "cut off"},
        {"an unknown role", "fuselark-replay 1\nseed 1\nlevel cl:1\nrole pirate\nevents\nend 5\n", "pirate"},
        {"a level the game lacks", "fuselark-replay 1\nseed 1\nlevel xx:1\nrole smurf\nevents\nend 5\n",
         "--level"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.replay";
        {
            FILE* f = std::fopen(file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.text.c_str(), f);
            std::fclose(f);
        }
        GameRun r = game("--replay '" + file.string() + "'");
        EXPECT_EQ(r.code, 2) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find("replay refused"), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << c.name << "\n" << r.out;
    }
    GameRun clash = game("--replay x.replay --seed 3");
    EXPECT_EQ(clash.code, 2) << clash.out;
    EXPECT_NE(clash.out.find("takes no --seed"), std::string::npos) << clash.out;
}

}  // namespace

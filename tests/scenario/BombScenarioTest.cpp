#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

// On cl:1 the player starts on (1, 1) with blocks on (4, 1) and (5, 1). It
// walks right until the first block stops it, lays a bomb there (Space),
// walks back out of the cross, waits for the explosion and the flames to go
// out, and walks right again: with the block destroyed it gets one cell further.
std::string script(bool layBomb) {
    std::string s = "420 key-down right\n470 key-up right\n";
    if (layBomb) s += "475 key-down space\n477 key-up space\n";
    s += "480 key-down left\n530 key-up left\n725 key-down right\n800 key-up right\n";
    return s;
}

TEST(BombScenario, ABombLaidNextToABlockDestroysItAndThePlayerWalksOnUnhurt) {
    const std::vector<std::string> args = {"--level", "cl:1", "--role", "vampire", "--seed", "3"};
    scenario::RunResult without = scenario::run(scenario::freshDataDir("no-bomb"), args, script(false), 820);
    ASSERT_EQ(0, without.status) << without.log;
    ASSERT_TRUE(without.game()) << without.out;
    const rapidjson::Value& stopped = (*without.game())["player"];
    EXPECT_EQ(3, stopped["col"].GetInt());

    scenario::RunResult with = scenario::run(scenario::freshDataDir("bomb"), args, script(true), 820);
    ASSERT_EQ(0, with.status) << with.log;
    ASSERT_TRUE(with.game()) << with.out;
    const rapidjson::Value& player = (*with.game())["player"];
    EXPECT_EQ(4, player["col"].GetInt());
    EXPECT_EQ(1, player["row"].GetInt());
    EXPECT_EQ(99, player["hp"].GetInt());
    EXPECT_EQ("playing", scenario::gameString(with, "result"));
}

}  // namespace

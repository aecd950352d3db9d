#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

// On md:4 the exit door stands open from the start. The player walks from (1, 1)
// right to the wall, down to row 3, right to column 14, down to row 11 and right
// into the door on (15, 11): the door swallows it and the level is won, with
// the monsters still about.
const char* const kWalkToTheDoor =
    "250 key-down right\n345 key-up right\n345 key-down down\n384 key-up down\n384 key-down right\n"
    "520 key-up right\n520 key-down down\n700 key-up down\n700 key-down right\n";

TEST(DoorScenario, WalkingIntoTheOpenDoorOfAShortLevelWinsIt) {
    const std::vector<std::string> args = {"--level", "md:4", "--role", "vampire", "--seed", "1"};
    scenario::RunResult r = scenario::run(scenario::freshDataDir("door"), args, kWalkToTheDoor, 900);
    ASSERT_EQ(0, r.status) << r.log;
    ASSERT_TRUE(r.game()) << r.out;
    EXPECT_EQ("won", scenario::gameString(r, "result")) << r.out;
    EXPECT_GT(scenario::gameInt(r, "monsters"), 0);
    EXPECT_NE(r.log.find("level won: the player entered the exit door at (15, 11)"), std::string::npos)
        << r.log;
}

TEST(DoorScenario, StoppingShortOfTheDoorLeavesTheLevelBeingPlayed) {
    const std::vector<std::string> args = {"--level", "md:4", "--role", "vampire", "--seed", "1"};
    scenario::RunResult r = scenario::run(scenario::freshDataDir("short"), args,
                                          std::string(kWalkToTheDoor) + "701 key-up right\n", 900);
    ASSERT_EQ(0, r.status) << r.log;
    ASSERT_TRUE(r.game()) << r.out;
    EXPECT_EQ("playing", scenario::gameString(r, "result"));
}

}  // namespace

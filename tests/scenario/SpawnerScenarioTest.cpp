#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

// On bc:4 the player walks from (1, 1) to (13, 6), right above the ice den on
// (13, 7), then back up and away to the left: the den releases a flying fish on
// each of its free cells, below and above it.
const char* const kPastTheDen =
    "250 key-down right\n345 key-up right\n345 key-down down\n384 key-up down\n384 key-down right\n"
    "446 key-up right\n446 key-down down\n500 key-up down\n500 key-down right\n544 key-up right\n"
    "544 key-down down\n620 key-up down\n620 key-down up\n640 key-up up\n640 key-down left\n680 key-up "
    "left\n";

TEST(SpawnerScenario, WalkingAwayFromADenReleasesAFishOnEachFreeCell) {
    const std::vector<std::string> args = {"--level", "bc:4", "--role", "vampire", "--seed", "1"};
    scenario::RunResult before = scenario::run(scenario::freshDataDir("den-before"), args, kPastTheDen, 630);
    ASSERT_EQ(0, before.status) << before.log;
    ASSERT_TRUE(before.game()) << before.out;
    EXPECT_EQ(4, scenario::gameInt(before, "monsters"));

    scenario::RunResult after = scenario::run(scenario::freshDataDir("den-after"), args, kPastTheDen, 700);
    ASSERT_EQ(0, after.status) << after.log;
    ASSERT_TRUE(after.game()) << after.out;
    EXPECT_EQ(6, scenario::gameInt(after, "monsters"));
}

}  // namespace

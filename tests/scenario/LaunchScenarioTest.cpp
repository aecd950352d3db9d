#include <gtest/gtest.h>

#include "scenario/Scenario.h"

// A straight start in a level: the game object is there and reads the level.
TEST(LaunchScenario, StraightIntoALevelReportsItsState) {
    const std::string dir = scenario::freshDataDir("launch");
    scenario::RunResult r =
        scenario::run(dir, {"--level", "cl:1", "--role", "vampire", "--seed", "7"}, "", 240);
    ASSERT_EQ(0, r.status) << r.log;
    ASSERT_TRUE(r.game()) << r.out;
    EXPECT_EQ("cl:1", scenario::gameString(r, "level"));
    EXPECT_EQ("playing", scenario::gameString(r, "result"));
}

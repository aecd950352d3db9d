// The result panels on the real game: a level won through its door, the win
// panel's next button into the level after; a death revived for coins, a
// second death with no coins left and a retry from the loss panel.

#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

const std::vector<std::string> kMd4 = {"--level", "md:4", "--role", "vampire", "--seed", "1"};

TEST(ResultScenario, AWinThroughTheDoorIsStoredAndTheWinPanelLeadsToTheNextLevel) {
    const scenario::Layout layout;
    struct Case {
        const char* name;
        std::string next;  // the step that presses the win panel's next button
    } cases[] = {
        {"touch", scenario::Script().tap(1200, layout.winPanel(150, -200)).text()},
        // The panel's focus starts on next.
        {"key", scenario::Script().press(1200, "enter").text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = scenario::freshDataDir(std::string("win-next-") + c.name);
        const scenario::RunResult won =
            scenario::run(dir, kMd4, scenario::walkIntoTheDoorOfMd4().text(), 1150);
        ASSERT_EQ(0, won.status) << won.log;
        ASSERT_TRUE(won.game()) << won.out;
        EXPECT_EQ("won", scenario::gameString(won, "result")) << won.out;
        EXPECT_EQ(3, scenario::gameInt(won, "stars")) << won.out;
        const int score = scenario::gameInt(won, "score");
        EXPECT_GT(score, 0);
        EXPECT_EQ(score, scenario::gameInt(won, "best")) << "a first win is the best";

        const std::string again = scenario::freshDataDir(std::string("win-next-again-") + c.name);
        const scenario::RunResult next =
            scenario::run(again, kMd4, scenario::walkIntoTheDoorOfMd4().raw(c.next).text(), 1500);
        ASSERT_EQ(0, next.status) << next.log;
        EXPECT_EQ("md:5", scenario::gameString(next, "level")) << next.out;
        EXPECT_EQ("playing", scenario::gameString(next, "result"));
        EXPECT_EQ((std::vector<std::string>{"md_4", "md_5"}), scenario::levelsStarted(again));

        // The same seed and steps give the same win, stored for the next launch.
        const rapidjson::Document stored = scenario::storedValues(again);
        EXPECT_EQ(score, scenario::storedInt(stored, "1204"));
        EXPECT_EQ(3, scenario::storedInt(stored, "1204_rate"));
        EXPECT_EQ(1, scenario::storedInt(stored, "key_bc"));
        EXPECT_EQ(-1, scenario::storedInt(stored, "1205")) << "the next level is not won yet";
    }
}

TEST(ResultScenario, ADeathIsRevivedForThreeHundredCoinsAndASecondOneIsRetried) {
    const scenario::Layout layout;
    scenario::Script s;
    // On cl:1 the player starts on (1, 1) with 99 HP and 300 coins; standing on
    // two of its own bombs (the second laid while the first burns) kills it.
    s.press(400, "space")
        .press(600, "space")
        // The loss panel is down by frame 900: its revive button spends the 300 coins.
        .tap(900, layout.lossPanel(0, 20))
        // Revived with full health on the same cell: two bombs again and a second death.
        .press(1000, "space")
        .press(1200, "space")
        // No coins are left: the revive button is refused and the panel stays.
        .tap(1500, layout.lossPanel(0, 20))
        // Restart: the level starts over.
        .tap(1560, layout.lossPanel(150, -230));
    const std::string dir = scenario::freshDataDir("die-revive-retry");
    const std::vector<std::string> args = {"--level", "cl:1", "--role", "vampire", "--seed", "1"};

    const scenario::RunResult revived = scenario::run(dir, args, s.text(), 1000);
    ASSERT_EQ(0, revived.status) << revived.log;
    EXPECT_EQ("playing", scenario::gameString(revived, "result")) << revived.out;
    EXPECT_EQ(0, scenario::gameInt(revived, "coins")) << "the revive cost the 300 coins";
    EXPECT_EQ(100, scenario::playerInt(revived, "hp")) << revived.out;
    EXPECT_EQ(0, scenario::storedInt(scenario::storedValues(dir), "key_coin_num"));

    const std::string again = scenario::freshDataDir("die-revive-retry-again");
    const scenario::RunResult lostAgain = scenario::run(again, args, s.text(), 1540);
    ASSERT_EQ(0, lostAgain.status) << lostAgain.log;
    EXPECT_EQ("lost", scenario::gameString(lostAgain, "result")) << lostAgain.out;
    EXPECT_EQ(0, scenario::gameInt(lostAgain, "coins")) << "a refused revive spends nothing";
    EXPECT_NE(lostAgain.log.find("toast: 没有足够的金币"), std::string::npos) << lostAgain.log;

    const std::string retried = scenario::freshDataDir("die-revive-retry-retried");
    const scenario::RunResult r = scenario::run(retried, args, s.text(), 1900);
    ASSERT_EQ(0, r.status) << r.log;
    ASSERT_TRUE(r.game()) << r.out;
    EXPECT_EQ("cl:1", scenario::gameString(r, "level"));
    EXPECT_EQ("playing", scenario::gameString(r, "result"));
    EXPECT_LT(scenario::gameInt(r, "time"), 5) << "the clock starts over: " << r.out;
    EXPECT_EQ(99, scenario::playerInt(r, "hp"));
    EXPECT_EQ(1, scenario::playerInt(r, "col"));
    EXPECT_EQ(1, scenario::playerInt(r, "row"));
    EXPECT_EQ(0, scenario::gameInt(r, "coins"));
    EXPECT_EQ((std::vector<std::string>{"cl_1", "cl_1"}), scenario::levelsStarted(retried))
        << "started twice";
    EXPECT_EQ(0, scenario::storedInt(scenario::storedValues(retried), "key_coin_num"));
}

}  // namespace

// Progress across launches of the real game on one data folder: a store
// purchase, then wins whose balance, stars and best score later launches read back.

#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

// The title's play button, then the store in the bottom bar once it has risen.
scenario::Script openTheStore(const scenario::Layout& l) {
    scenario::Script s;
    s.tap(130, l.frontEndDepth(480, 320))  // play, once the title has dropped in
        .tap(300, l.bottomBar(760, 50));   // the store, risen from below the screen with the roles
    return s;
}

scenario::Script buyAHealthBottle(const scenario::Layout& l) {
    return openTheStore(l).tap(400, l.frontEndDepth(200, 386));  // the bottle stands on (200, 230)
}

// The store's balance line is logged at debug level.
const std::vector<std::string> kFrontEnd = {"--seed", "1", "--log-level", "debug"};

TEST(ProgressScenario, APurchaseAndAWinAreReadBackByLaterLaunches) {
    const scenario::Layout layout;
    const std::string dir = scenario::freshDataDir("progress");
    const std::vector<std::string> md4 = {"--level", "md:4", "--role", "vampire", "--seed", "1"};

    // First launch: a health bottle for 100 of the 300 starting coins.
    const scenario::RunResult bought = scenario::run(dir, kFrontEnd, buyAHealthBottle(layout).text(), 460);
    ASSERT_EQ(0, bought.status) << bought.log;
    EXPECT_NE(bought.log.find("store balance: points 0, coins 200, health bottles 4, timer bombs 3"),
              std::string::npos)
        << bought.log;
    EXPECT_NE(bought.log.find("toast: 血瓶购买成功!"), std::string::npos) << "the purchase is shown";
    rapidjson::Document stored = scenario::storedValues(dir);
    EXPECT_EQ(200, scenario::storedInt(stored, "key_coin_num"));
    EXPECT_EQ(4, scenario::storedInt(stored, "hp_bottle_num"));
    EXPECT_EQ(3, scenario::storedInt(stored, "timer_bomb_num"));

    // Second launch: the level starts with the balance the purchase left, and is won.
    const scenario::RunResult first = scenario::run(dir, md4, scenario::walkIntoTheDoorOfMd4().text(), 1000);
    ASSERT_EQ(0, first.status) << first.log;
    EXPECT_EQ(200, scenario::gameInt(first, "coins")) << first.out;
    ASSERT_EQ("won", scenario::gameString(first, "result")) << first.out;
    const int best = scenario::gameInt(first, "best");
    EXPECT_EQ(scenario::gameInt(first, "score"), best);

    // Third launch: the same walk ten seconds later scores less (the time bonus
    // shrinks); the best score and the stars stay those of the better run.
    const scenario::RunResult slower =
        scenario::run(dir, md4, scenario::walkIntoTheDoorOfMd4(400 + 600).text(), 1600);
    ASSERT_EQ(0, slower.status) << slower.log;
    ASSERT_EQ("won", scenario::gameString(slower, "result")) << slower.out;
    EXPECT_LT(scenario::gameInt(slower, "score"), best) << slower.out;
    EXPECT_EQ(best, scenario::gameInt(slower, "best")) << "the stored best was read back: " << slower.out;

    stored = scenario::storedValues(dir);
    EXPECT_EQ(best, scenario::storedInt(stored, "1204"));
    EXPECT_EQ(3, scenario::storedInt(stored, "1204_rate"));
    EXPECT_EQ(200, scenario::storedInt(stored, "key_coin_num"));
    EXPECT_EQ(4, scenario::storedInt(stored, "hp_bottle_num"));

    // Fourth launch: the store shows the balance the first one left.
    const scenario::RunResult shop = scenario::run(dir, kFrontEnd, openTheStore(layout).text(), 400);
    ASSERT_EQ(0, shop.status) << shop.log;
    EXPECT_NE(shop.log.find("store balance: points 0, coins 200, health bottles 4, timer bombs 3"),
              std::string::npos)
        << shop.log;
}

}  // namespace

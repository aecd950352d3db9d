// A first launch on an empty data folder, from the title screen through the
// role, mode, stage and level choices into the first level: by touches placed
// from the screens' design layout (at more than one window size) and by keys.

#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

// Button places in the 960 x 640 design frame, each a point well inside the button.
struct FrontEndButtons {
    static scenario::Point play(const scenario::Layout& l) { return l.frontEndDepth(480, 320); }
    // The first role (vampire), centred on its place.
    static scenario::Point firstRole(const scenario::Layout& l) { return l.frontEnd(160, 320); }
    // Story mode hangs left of and above its corner at (950, 185).
    static scenario::Point story(const scenario::Layout& l) { return l.frontEndDepth(826, 263); }
    // The jungle stage and the first level stand on their places: touch above them.
    static scenario::Point jungle(const scenario::Layout& l) { return l.frontEndDepth(300, 130); }
    static scenario::Point levelOne(const scenario::Layout& l) { return l.frontEndDepth(350, 126); }
};

// Each choice waits for the screen before it to have come in.
std::string touchesIntoLevelOne(const scenario::Layout& l) {
    scenario::Script s;
    s.tap(130, FrontEndButtons::play(l))          // the title's play button, once the title has dropped in
        .tap(260, FrontEndButtons::firstRole(l))  // vampire, once the four roles have come down
        .tap(400, FrontEndButtons::story(l))      // story mode, once the chosen role has flown off
        .tap(480, FrontEndButtons::jungle(l))     // the jungle stage, always open
        .tap(560, FrontEndButtons::levelOne(l));  // level 1, the only open level on a first launch
    return s.text();
}

void expectFirstLevelStartedFresh(const scenario::RunResult& r, const std::string& dir) {
    ASSERT_EQ(0, r.status) << r.log;
    ASSERT_TRUE(r.game()) << "no level is running: " << r.out;
    EXPECT_EQ("cl:1", scenario::gameString(r, "level"));
    EXPECT_EQ("playing", scenario::gameString(r, "result"));
    EXPECT_EQ(1, scenario::playerInt(r, "col"));
    EXPECT_EQ(1, scenario::playerInt(r, "row"));
    EXPECT_EQ(std::vector<std::string>{"cl_1"}, scenario::levelsStarted(dir)) << "one level, started once";
    // A first launch stores the starting balance and opens only the first level of each scene.
    const rapidjson::Document stored = scenario::storedValues(dir);
    EXPECT_EQ(300, scenario::storedInt(stored, "key_coin_num"));
    EXPECT_EQ(3, scenario::storedInt(stored, "hp_bottle_num"));
    EXPECT_EQ(1, scenario::storedInt(stored, "key_cl_level"));
}

TEST(FrontEndScenario, TouchesLeadFromTheTitleIntoLevelOneAtEveryWindowSize) {
    for (const scenario::Layout layout : {scenario::Layout{1280, 800}, scenario::Layout{1024, 768}}) {
        SCOPED_TRACE(layout.size());
        const std::string dir = scenario::freshDataDir("front-touch-" + layout.size());
        const scenario::RunResult r =
            scenario::run(dir, {"--seed", "1", "--size", layout.size()}, touchesIntoLevelOne(layout), 800);
        expectFirstLevelStartedFresh(r, dir);
    }
}

TEST(FrontEndScenario, KeysAloneLeadFromTheTitleIntoLevelOne) {
    scenario::Script s;
    s.press(130, "enter")      // the title's play button has the focus
        .press(250, "right")   // the focus moves to the second role
        .press(252, "left")    // and back to the first (vampire)
        .press(260, "enter")   // choose it
        .press(420, "space")   // story mode, the only mode that takes a press
        .press(500, "enter")   // the jungle stage, where the focus starts
        .press(560, "enter");  // the newest open level: level 1
    const std::string dir = scenario::freshDataDir("front-keys");
    const scenario::RunResult r = scenario::run(dir, {"--seed", "1"}, s.text(), 800);
    expectFirstLevelStartedFresh(r, dir);
}

// The same touches one screen short leave the game on the level choice: no level runs.
TEST(FrontEndScenario, StoppingAtTheLevelChoiceRunsNoLevel) {
    const scenario::Layout layout;
    scenario::Script s;
    s.tap(130, FrontEndButtons::play(layout))
        .tap(260, FrontEndButtons::firstRole(layout))
        .tap(400, FrontEndButtons::story(layout))
        .tap(480, FrontEndButtons::jungle(layout));
    const std::string dir = scenario::freshDataDir("front-short");
    const scenario::RunResult r = scenario::run(dir, {"--seed", "1"}, s.text(), 700);
    ASSERT_EQ(0, r.status) << r.log;
    ASSERT_TRUE(r.hasStats()) << r.out;
    EXPECT_FALSE(r.game()) << r.out;
    EXPECT_TRUE(scenario::levelsStarted(dir).empty());
}

}  // namespace

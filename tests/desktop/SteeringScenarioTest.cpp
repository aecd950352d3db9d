// The real level cl:1 on the generated assets, headless with fixed steps:
// keys, a finger and the stick reach the real player through the level's own
// pad and bomb button.

#include <cmath>
#include <string>

#include "GameApp.h"
#include "components/BomberButton.h"
#include "components/DirectionButton.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/InputScript.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"
#include "platform/desktop/DesktopSteering.h"
#include "platform/desktop/GameStats.h"
#include "platform/desktop/LevelStart.h"

namespace gametest {
namespace {

using fl::KeyCode;

// Launches the real game into cl:1 and hands over once the level's pad exists. At that point the
// player is still in its entrance, so tests that need it free to walk first step past that.
class SteeringScenarioTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fl::FileUtils::getInstance()->setAssetRoot(std::string(FL_BINARY_DIR) + "/assets");
        fl::DesktopOptions options;
        options.levelScene = "cl";
        options.levelNumber = 1;
        options.role = "vampire";
        // The level choice has to be applied before the launch, which opens the first screen from
        // it.
        fl::applyLevelOptions(options, &app);
        steering = std::make_unique<DesktopSteering>(fl::Director::getInstance());
        ASSERT_TRUE(app.didFinishLaunching());
        // Loading and the level's tip come first: play begins with the pad.
        for (int i = 0; i < 600 && !steering->findPad(); ++i) step();
        // The wait above gives up after 600 steps, so a level that never gets its pad fails here
        // instead of hanging.
        ASSERT_NE(steering->findPad(), nullptr);
        player = GameManager::getInstance()->getPlayer();
        ASSERT_NE(player, nullptr);
        start = player->getPosition();
    }
    // The steering was built on the director and must go before it. The map data follows once the
    // level is gone, and the base fixture comes last.
    void TearDown() override {
        steering.reset();
        fl::Director::destroyInstance();
        MapUtil::getInstance()->dispose();
        GameTest::TearDown();
    }

    static fl::EventDispatcher* events() { return fl::Director::getInstance()->getEventDispatcher(); }
    static void key(KeyCode k, bool down) { events()->dispatchKey(k, down); }
    // Column first, then row, so (1, 3) is two rows away from (1, 1) in the same column.
    fl::Vec2 cell() const {
        return fl::Vec2(static_cast<float>(player->getCol()), static_cast<float>(player->getRow()));
    }

    GameApp app;
    std::unique_ptr<DesktopSteering> steering;
    Player* player = nullptr;
    // Where the player stood when the pad first appeared; its x serves as the middle of the
    // starting column.
    fl::Vec2 start;
};

TEST_F(SteeringScenarioTest, KeysWalkRightDownAroundATreesCornerAndBack) {
    step(80);  // past the entrance
    ASSERT_EQ(cell(), fl::Vec2(1, 1));
    key(KeyCode::Right, true);
    // Six steps carry the player more than 20 units right while it still belongs to column 1. This
    // off-centre spot is what makes the corner matter.
    step(6);
    key(KeyCode::Right, false);
    EXPECT_EQ(player->getWalkDirection(), WalkDirection::None);
    const float off = player->getPosition().x - start.x;
    EXPECT_GT(off, 20);  // past the middle of the column: the tree below-right is in the way
    key(KeyCode::S, true);
    step();
    EXPECT_EQ(player->getWalkDirection(), WalkDirection::Down);
    // The walk direction stays what the key asked for, while the smart direction is the move
    // actually made to get round the corner.
    EXPECT_EQ(player->getSmartDirection(), WalkDirection::Left);  // sliding back onto the free lane
    // With the step above this makes 60 steps of walking down. They cover both the slide back and
    // two rows, and x must end exactly on the start value, not merely near it.
    step(59);
    key(KeyCode::S, false);
    EXPECT_EQ(player->getPosition().x, start.x);
    EXPECT_EQ(cell(), fl::Vec2(1, 3));
    key(KeyCode::Up, true);
    step(55);
    key(KeyCode::Up, false);
    EXPECT_EQ(cell(), fl::Vec2(1, 1));
    key(KeyCode::D, true);
    step(60);
    EXPECT_EQ(cell(), fl::Vec2(3, 1));
    // Matches the member's literal text, so the order of its fields matters as well as the cell,
    // which must agree with the player object.
    EXPECT_NE(fl::gameStatsMember().find("\"player\":{\"col\":3,\"row\":1,\"hp\":99}"), std::string::npos)
        << fl::gameStatsMember();
}

TEST_F(SteeringScenarioTest, HeldKeyIsSentAgainWhenTheEntranceStandsThePlayer) {
    key(KeyCode::Down, true);  // held from the first frame of play, through the entrance
    step(2);
    EXPECT_EQ(player->getWalkDirection(), WalkDirection::Down);
    // The stand that ends the entrance clears the walk direction, and a key that stays down brings
    // no new event. Without the steering sending it again, the player would stop here until the
    // key was pressed anew.
    step(100);  // the entrance has ended with a stand
    EXPECT_EQ(player->getWalkDirection(), WalkDirection::Down);
    EXPECT_EQ(cell(), fl::Vec2(1, 3));
    key(KeyCode::Down, false);
    step();
    EXPECT_EQ(player->getWalkDirection(), WalkDirection::None);
}

TEST_F(SteeringScenarioTest, FingerKeyAndStickGiveThePlayerTheSameDirections) {
    step(80);
    DirectionButton* pad = steering->findPad();
    // The pad itself supplies its centre and, below, a point in a given direction, so the test
    // does not depend on where the pad lies on screen.
    const fl::Vec2 centre = pad->getTouchPoint(0, false);
    // Angles run anticlockwise from the right: 90 is up and -90 down. Each case must give one
    // direction by finger, key and stick, and return to None after each, so nothing carries over
    // to the next input.
    const struct {
        float degrees;
        KeyCode key;
        WalkDirection want;
    } cases[] = {{0, KeyCode::D, WalkDirection::Right},
                 {90, KeyCode::W, WalkDirection::Up},
                 {180, KeyCode::A, WalkDirection::Left},
                 {-90, KeyCode::S, WalkDirection::Down}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        events()->dispatchTouch(fl::TouchPhase::Began, 1, centre);
        events()->dispatchTouch(fl::TouchPhase::Moved, 1, pad->getTouchPoint(c.degrees, true));
        EXPECT_EQ(player->getWalkDirection(), c.want);
        events()->dispatchTouch(fl::TouchPhase::Ended, 1, centre);
        EXPECT_EQ(player->getWalkDirection(), WalkDirection::None);
        key(c.key, true);
        EXPECT_EQ(player->getWalkDirection(), c.want);
        key(c.key, false);
        EXPECT_EQ(player->getWalkDirection(), WalkDirection::None);
        const float a = c.degrees * 3.14159265f / 180;
        // An angle of 90 gives about (0, 1), so a positive stick y means up. The float cosine is
        // not exactly zero there, and that tiny remainder must not turn the direction.
        events()->dispatchStick(std::cos(a), std::sin(a));
        EXPECT_EQ(player->getWalkDirection(), c.want);
        events()->dispatchStick(0, 0);
        EXPECT_EQ(player->getWalkDirection(), WalkDirection::None);
    }
}

TEST_F(SteeringScenarioTest, BombKeyLaysOneBombOnReleaseAndAPauseCancelsIt) {
    step(80);
    // A reference to the live list, so each later size() sees bombs come and go.
    MapObjectVector& bombs = MapUtil::getInstance()->getBombs();
    const size_t before = bombs.size();
    key(KeyCode::Space, true);
    step();
    EXPECT_EQ(bombs.size(), before);  // the press only shows the pressed button
    key(KeyCode::Space, false);
    // No step lies between the release and this check: the bomb is laid while the key event is
    // being dispatched.
    EXPECT_EQ(bombs.size(), before + 1);
    step(240);  // the bomb goes off and is gone
    // Counted again after the explosion, so the second half compares with the list as it is then.
    const size_t after = bombs.size();
    key(KeyCode::Enter, true);
    // The pause falls between the press and the release of Enter. The release arrives after play
    // resumes, and the bomb count must not change, so a press from before the pause is no longer
    // pending.
    fl::Director::getInstance()->pause();
    key(KeyCode::Escape, true);
    fl::Director::getInstance()->resume();
    key(KeyCode::Enter, false);
    step();
    EXPECT_EQ(bombs.size(), after);
}

}  // namespace
}  // namespace gametest

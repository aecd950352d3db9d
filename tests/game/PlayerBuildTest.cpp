// The player as the level makes it: the role table read with its checks, a
// role whose pictures are missing, a level with no or two player cells, the
// level reset, the marker carried to the next level, the camera that follows.

#include <filesystem>

#include "PlayerFixture.h"
#include "components/PlayerArrow.h"
#include "engine/resources/Animation.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "scenes/GameScene.h"
#include "scenes/MapLayer.h"

namespace gametest {
namespace {

using WD = WalkDirection;

// Prepares inputs such as the role table, the picture frames or the placed cells, lets start()
// build a level from them, and checks the player that results. Inputs have to be changed before
// start(), because the level reads them while it is built. Besides the player itself, the tests
// look at the log, at GameManager's player pointer, at the marker and at the map layer's scroll.
// Those that need a second level, or the end of the first, remove the objects layer and null the
// pointer so that TearDown leaves it alone.
class PlayerBuildTest : public PlayerTest {
protected:
    int loggedCount(const std::string& text) const {
        int n = 0;
        // Adds one per matching line, however often the text occurs in it. An exact count lets a
        // test catch a message that is logged twice.
        for (const auto& line : _log) n += line.find(text) != std::string::npos;
        return n;
    }

    int playersIn(fl::Node* layer) const {
        int n = 0;
        for (fl::Node* child : layer->getChildren()) n += dynamic_cast<Player*>(child) != nullptr;
        return n;
    }
};

TEST_F(PlayerBuildTest, TheRoleTableIsCheckedAndBadValuesFallBackToTheRolesDefaults) {
    // Only the fields, without braces, so that a case can put them under any role name.
    const std::string good = R"("width": 44, "height": 46, "speed": 5, "foot_pos": 12)";
    struct Case {
        const char* what;
        std::string table;  // empty: no file at all
        const char* role;
        float width, height, speed, foot;
        const char* logs;  // empty: nothing logged
    } cases[] = {
        {"the shipped row", "{\"vampire\": {" + good + "}}", "vampire", 44, 46, 5, 12, ""},
        {"another row, all in range",
         R"({"zombie": {"width": 60, "height": 30, "speed": 2, "foot_pos": 26}})", "zombie", 60, 30, 2, 26,
         ""},
        {"foot 0", R"({"vampire": {"width": 44, "height": 46, "speed": 5, "foot_pos": 0}})", "vampire", 44,
         46, 5, 12, "\"foot_pos\" is 0"},
        {"foot 27 would lay bombs a row up",
         R"({"smurf": {"width": 40, "height": 42, "speed": 6, "foot_pos": 27}})", "smurf", 40, 42, 6, 10,
         "\"foot_pos\" is 27"},
        {"speed 9", R"({"vampire": {"width": 44, "height": 46, "speed": 9, "foot_pos": 12}})", "vampire", 44,
         46, 5, 12, "\"speed\" is 9"},
        {"speed 0", R"({"viking": {"width": 52, "height": 44, "speed": 0, "foot_pos": 14}})", "viking", 52,
         44, 4, 14, "\"speed\" is 0"},
        {"a fractional speed", R"({"vampire": {"width": 44, "height": 46, "speed": 5.5, "foot_pos": 12}})",
         "vampire", 44, 46, 5, 12, "\"speed\" is missing or not a whole number"},
        {"a text width", R"({"vampire": {"width": "wide", "height": 46, "speed": 5, "foot_pos": 12}})",
         "vampire", 44, 46, 5, 12, "\"width\" is missing or not a whole number"},
        {"a box wider than a cell", R"({"vampire": {"width": 81, "height": -3, "speed": 5, "foot_pos": 12}})",
         "vampire", 44, 46, 5, 12, "\"width\" is 81"},
        {"no height", R"({"vampire": {"width": 30, "speed": 5, "foot_pos": 12}})", "vampire", 30, 46, 5, 12,
         "\"height\" is missing"},
        {"no row for the role", "{\"smurf\": {" + good + "}}", "vampire", 44, 46, 5, 12,
         "no entry for role vampire"},
        {"not JSON", "{\"vampire\": {", "vampire", 44, 46, 5, 12, "not a JSON object"},
        {"no table", "", "zombie", 48, 48, 3, 11, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.table.empty()) {
            // SetUp and the earlier cases have written a table, so having none means deleting it.
            std::filesystem::remove(std::filesystem::path(_root) / "res/players.bin");
        } else {
            writeAsset("res/players.bin", c.table);
        }
        // Messages from the previous case would otherwise satisfy or spoil the checks below.
        _log.clear();
        Player* p = start({{"player", 3, 3}}, c.role);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->getWidth(), c.width);
        EXPECT_FLOAT_EQ(p->getHeight(), c.height);
        EXPECT_FLOAT_EQ(p->getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(p->getFootPos(), c.foot);
        EXPECT_FLOAT_EQ(p->getHP(), 99);
        if (*c.logs) {
            EXPECT_TRUE(logged(c.logs));
        } else {
            // A good row may leave unrelated lines in the log; only a mention of the role table
            // counts as a complaint.
            EXPECT_FALSE(logged(Player::kRoleTable));
        }
        EXPECT_EQ(p->getPosition(), at(3, 3));
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerBuildTest, ARoleWhosePicturesAreMissingStillStandsAndWalks) {
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    // SetUp has already registered these frames, so they are taken out again before the level is
    // built.
    for (const char* name : {"vampire_chuchang.png", "vampire_huxi.png", "vampire.png"})
        frames->removeSpriteFrameByName(name);
    Player* p = start({{"player", 3, 3}});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(logged("vampire_chuchang.png is not in the loaded atlases"));
    EXPECT_EQ(p->getPosition(), at(3, 3));
    EXPECT_TRUE(p->isFrameDisplayed(p->getFirstFrame())) << "the catalogue's start picture marks it";
    step(2);
    EXPECT_EQ(p->getWalkDirection(), WD::None) << "an entrance without pictures ends at once";
    p->walk(WD::Up, false);
    step(4);
    // Four frames at 5 pixels each: movement does not depend on having a walking picture.
    EXPECT_EQ(p->getPosition(), at(3, 3) + fl::Vec2(0, 20));
    // More than the starting 99 hit points, so a single hit kills.
    p->beAttack(200);
    EXPECT_TRUE(p->getIsDead());
    EXPECT_TRUE(logged("has no dying animation"));
    // Runs on after the death to show that the frames still pass when there is no dying animation
    // to play.
    step(5);
}

TEST_F(PlayerBuildTest, OnlyTheWalkingSheetMissingLeavesTheRestAnimated) {
    fl::SpriteFrameCache::getInstance()->removeSpriteFrameByName("viking.png");
    Player* p = start({{"player", 3, 3}}, "viking");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(logged("viking.png is not in the loaded atlases"));
    step(3);
    // The entrance has its own sheet and still plays.
    EXPECT_TRUE(shows("chuchang", 0));
    p->walk(WD::Right, false);
    step(2);
    // Two frames at the viking's speed of 4.
    EXPECT_EQ(p->getPosition(), at(3, 3) + fl::Vec2(8, 0));
}

TEST_F(PlayerBuildTest, ALevelWithoutAPlayerCellRunsWithoutOne) {
    Player* p = start({{"block", 2, 2}});
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(loggedCount("no player cell"), 1);
    // The block is still built, so the missing player does not stop the rest of the level.
    EXPECT_EQ(objects->getChildren().size(), 1u);
    MapLayer* map = MapLayer::create();
    scene->addChild(map);
    const fl::Vec2 where = map->getPosition();
    step(30);
    // With nobody to follow, the map layer has to stay where it was for all 30 frames.
    EXPECT_EQ(map->getPosition(), where);
}

TEST_F(PlayerBuildTest, OfTwoPlayerCellsTheFirstPlays) {
    Player* p = start({{"player", 2, 2}, {"block", 3, 3}, {"player", 4, 4}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPosition(), at(2, 2));
    // The second cell is reported and skipped, so no spare player stands in the layer.
    EXPECT_EQ(playersIn(objects), 1);
    EXPECT_EQ(loggedCount("second player cell at (4, 4)"), 1);
    EXPECT_FALSE(logged("no player cell"));
}

TEST_F(PlayerBuildTest, ANewLevelForgetsThePreviousPlayer) {
    Player* p = start({{"player", 3, 3}});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(GameManager::getInstance()->getPlayer(), p);
    // A level whose player then fails to be made must not steer the old one.
    GameScene* next = GameScene::create();
    ASSERT_NE(next, nullptr);
    // Creating the scene is enough to clear the pointer; it is not run here.
    EXPECT_EQ(GameManager::getInstance()->getPlayer(), nullptr);
}

TEST_F(PlayerBuildTest, APlayerThatGoesIsNoLongerTheGameStatesPlayer) {
    Player* p = start({{"player", 3, 3}});
    ASSERT_NE(p, nullptr);
    objects->removeFromParent();
    objects = nullptr;
    // The layer has left the scene; disposing the map data and letting a frame pass completes the
    // end of the level. The test never resets the pointer itself, so a null afterwards comes from
    // that teardown.
    MapUtil::getInstance()->dispose();
    step();
    EXPECT_EQ(GameManager::getInstance()->getPlayer(), nullptr);
}

TEST_F(PlayerBuildTest, TheMarkerRidesOnEachLevelsPlayer) {
    PlayerArrow* arrow = PlayerArrow::getInstance();
    Player* first = start({{"player", 3, 3}});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(arrow->getParent(), first);
    ASSERT_NE(arrow->getChildByTag(PlayerArrow::kPictureTag), nullptr);

    objects->removeFromParent();  // the level ends
    objects = nullptr;
    // The marker is one shared object that outlives levels. Between them it has neither a parent
    // nor a picture, and the next player gets the same instance with a picture again.
    EXPECT_EQ(arrow->getParent(), nullptr);
    EXPECT_EQ(arrow->getChildByTag(PlayerArrow::kPictureTag), nullptr);
    step();

    Player* second = start({{"player", 2, 4}}, "zombie");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PlayerArrow::getInstance(), arrow);
    EXPECT_EQ(arrow->getParent(), second);
    // Uses the zombie's row, height 48 and foot 11: y is 96 + 11 + 10 = 117.
    EXPECT_EQ(arrow->getPosition(), fl::Vec2(48, 2 * 48 + 11 + 10));
    auto* picture = dynamic_cast<fl::Sprite*>(arrow->getChildByTag(PlayerArrow::kPictureTag));
    ASSERT_NE(picture, nullptr);
    fl::Animation* animation = fl::AnimationCache::getInstance()->getAnimation(PlayerArrow::kAnimationName);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrameCount(), 2u);
    step(3);
    EXPECT_TRUE(picture->isFrameDisplayed(animation->getFrame(0)));
    // At 60 frames a second, 3 + 18 = 21 frames make 0.35 s and 39 make 0.65 s, so the checks fall
    // on the first picture, the second, and the first again.
    step(18);  // 0.35 s
    EXPECT_TRUE(picture->isFrameDisplayed(animation->getFrame(1)));
    step(18);  // 0.65 s: the loop again
    EXPECT_TRUE(picture->isFrameDisplayed(animation->getFrame(0)));
}

TEST_F(PlayerBuildTest, TheCameraFollowsThePlayerAndHoldsWhileItIsBlocked) {
    // Replaces the 7 x 7 map from SetUp with one 30 cells wide, so that there is something to
    // scroll.
    writeAsset("map/map1101.tmx", tileMapText(30, 7));
    GameManager::getInstance()->setScaleFactor(1);
    MapLayer* map = MapLayer::create();
    map->setAnchorPoint(fl::Vec2(0, 1));
    map->setPosition(fl::Vec2(-40, 640 + 40));
    Player* p = start({{"player", 3, 3}, {"block", 20, 3}}, "vampire", map);
    ASSERT_NE(p, nullptr);
    scene->addChild(map);
    // The map is 2400 pixels wide. Taking 40 off each side leaves 2320, and a 960-pixel screen can
    // then scroll 1360.
    ASSERT_FLOAT_EQ(map->getHorizontalLimit(), 29 * 80 - 960);
    stepUntil([p] { return p->getWalkDirection() == WD::None; }, 200);
    p->walk(WD::Right, false);
    // 40 frames move the player 200 pixels, from x 280 to 480 on the map. The map sits at -40, so
    // that is 440 on screen, short of the centre at 480.
    step(40);
    EXPECT_EQ(map->getScrollOffset(), fl::Vec2(0, 0)) << "still left of the screen's centre";
    step(120);
    EXPECT_GT(map->getScrollOffset().x, 0);
    const float screenX = p->getParent()->convertToWorldSpace(p->getPosition()).x;
    // The tolerance of 5 equals one frame's walk.
    EXPECT_NEAR(screenX, 480 + 20, 5) << "kept just past the centre";
    stepUntil([p] { return p->getIsCollision(); }, 400);
    ASSERT_TRUE(p->getIsCollision());
    // The block is in column 20, so the player stops in 19, at x 1560. The scroll there is about
    // 1020, well below the limit of 1360, so the camera holds because the player stands still and
    // not because the map ends.
    EXPECT_EQ(p->getPosition(), at(19, 3));
    const fl::Vec2 held = map->getScrollOffset();
    step(30);
    EXPECT_EQ(map->getScrollOffset(), held);
}

}  // namespace
}  // namespace gametest

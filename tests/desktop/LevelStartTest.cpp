// --level and --role at launch: the selections are stored and the level's
// game scene opens in place of the front end.

#include "GameApp.h"
#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/MapUtil.h"
#include "platform/desktop/LevelStart.h"
#include "scenes/GameScene.h"

namespace gametest {
namespace {

using LevelStartTest = GameTest;

// Null covers three cases: no running scene, a scene with no children, and a first child that is
// not a GameScene. A caller that wants null to mean the front end must check the running scene
// itself.
GameScene* firstScreen() {
    fl::Scene* scene = fl::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameScene*>(scene->getChildren()[0]);
}

TEST_F(LevelStartTest, LevelOptionOpensThatLevelWithTheRole) {
    fl::DesktopOptions options;
    options.levelScene = "md_battle";
    options.levelNumber = 3;
    options.role = "zombie";
    GameApp app;
    fl::applyLevelOptions(options, &app);
    ASSERT_TRUE(app.didFinishLaunching());
    step();
    GameScene* level = firstScreen();
    ASSERT_NE(level, nullptr);
    // Level 3 of md_battle carries the map name 2203, so this tells the chosen level from any
    // other GameScene.
    EXPECT_EQ(level->getMapName(), "2203");
    EXPECT_EQ(GameConfig::getInstance()->getSelectSceneName(), "md_battle");
    EXPECT_EQ(GameConfig::getInstance()->getSelectLevel(), 3);
    EXPECT_EQ(GameConfig::getInstance()->getSelectRoleName(), "zombie");
    // The running level sits in singletons that outlive the test, so the director goes first and
    // the map data it was using after it.
    fl::Director::destroyInstance();
    MapUtil::getInstance()->dispose();
}

TEST_F(LevelStartTest, WithoutLevelOptionTheFrontEndOpensAndOnlyTheRoleIsStored) {
    // These stand for a choice stored earlier. Options with an empty levelScene must leave both
    // alone while the role is still replaced.
    GameConfig::getInstance()->setSelectSceneName("cl");
    GameConfig::getInstance()->setSelectLevel(2);
    fl::DesktopOptions options;
    options.role = "vampire";
    GameApp app;
    fl::applyLevelOptions(options, &app);
    ASSERT_TRUE(app.didFinishLaunching());
    step();
    ASSERT_NE(fl::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(firstScreen(), nullptr);
    EXPECT_EQ(GameConfig::getInstance()->getSelectRoleName(), "vampire");
    EXPECT_EQ(GameConfig::getInstance()->getSelectSceneName(), "cl");
    EXPECT_EQ(GameConfig::getInstance()->getSelectLevel(), 2);
}

}  // namespace
}  // namespace gametest

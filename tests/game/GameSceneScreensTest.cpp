// The game scene's screens: the order in which a level adds them, and the one
// pause dialog moving to each new level, also out of a scene still holding it.

#include "GameEvents.h"
#include "LevelFixture.h"
#include "components/BomberButton.h"
#include "components/DirectionButton.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "scenes/GameScene.h"
#include "scenes/GameUILayer.h"
#include "scenes/MapLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/SettingLayer.h"

namespace gametest {
namespace {

class GameSceneScreensTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        SettingLayer::destroyInstance();
        GameConfig::getInstance()->init();
        GameConfig::getInstance()->setSelectRoleName("smurf");
        GameConfig::getInstance()->setSelectSceneName("md");  // map 1201 has no tip
        GameConfig::getInstance()->setSelectLevel(1);
        writeAsset("map/map1201.tmx", tileMapText(15, 11));
        writeAsset("res/map/map1201.sce", placementText({{"block", 3, 3}}));
        std::vector<uint8_t> pixels(256 * 256 * 4, 255);
        _texture = fl::Texture::create(256, 256, pixels.data(), true);
        for (const char* n : {"bomb_up.png", "bomb_down.png", "Direction.png", "Direction_Inner.png",
                              "pause_bg.png", "replay_normal.png", "replay_press.png"})
            fl::SpriteFrameCache::getInstance()->addSpriteFrame(
                fl::SpriteFrame::create(_texture.get(), fl::Rect(0, 0, 100, 100)), n);
    }
    void TearDown() override {
        SettingLayer::destroyInstance();
        _texture = fl::RefPtr<fl::Texture>();
        LevelTest::TearDown();
    }

    static GameScene* running() {
        fl::Scene* scene = fl::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<GameScene*>(scene->getChildren()[0]);
    }
    // Steps until the running level has built its map; the scene, or null.
    static GameScene* stepUntilPlaying() {
        for (int frame = 0; frame < 600; ++frame) {
            step();
            GameScene* scene = running();
            if (!scene) continue;
            for (fl::Node* child : scene->getChildren()) {
                if (dynamic_cast<MapLayer*>(child)) return scene;
            }
        }
        return nullptr;
    }
    fl::RefPtr<fl::Texture> _texture;

    template <typename T>
    static int indexOf(GameScene* scene) {
        const std::vector<fl::Node*>& children = scene->getChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            if (dynamic_cast<T*>(children[i])) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(GameSceneScreensTest, ALevelAddsTheDisplayControlsDialogAndResultInThatOrder) {
    GameScene::create()->run();
    GameScene* scene = stepUntilPlaying();
    ASSERT_NE(scene, nullptr);
    const int map = indexOf<MapLayer>(scene);
    const int display = indexOf<GameUILayer>(scene);
    const int bomb = indexOf<BomberButton>(scene);
    const int pad = indexOf<DirectionButton>(scene);
    const int dialog = indexOf<SettingLayer>(scene);
    const int result = indexOf<ResultLayer>(scene);
    EXPECT_EQ(map, 0) << "the map draws under everything";
    ASSERT_GE(display, 0);
    EXPECT_LT(display, bomb);
    EXPECT_LT(bomb, pad);
    EXPECT_LT(pad, dialog);
    EXPECT_LT(dialog, result);
    EXPECT_EQ(scene->getChildren()[static_cast<size_t>(dialog)], SettingLayer::getInstance());
}

TEST_F(GameSceneScreensTest, TheOneDialogFollowsTheLevelAndLeavesAParentStillHoldingIt) {
    // A scene on its way out still holds the dialog when the next level starts.
    fl::RefPtr<fl::Node> leaving(fl::Node::create());
    leaving->addChild(SettingLayer::getInstance());
    GameScene::create()->run();
    GameScene* first = stepUntilPlaying();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SettingLayer::getInstance()->getParent(), first);
    EXPECT_EQ(leaving->getChildrenCount(), 0u);

    // Replay from the open dialog: the next scene gets the same dialog, and it opens there.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kShowPause);
    ASSERT_TRUE(SettingLayer::getInstance()->isOpen());
    ASSERT_NE(SettingLayer::getInstance()->getReplayButton(), nullptr);
    SettingLayer::getInstance()->getReplayButton()->activate();
    EXPECT_FALSE(fl::Director::getInstance()->isPaused());
    step();  // the new scene replaces the old one at the next frame
    GameScene* second = stepUntilPlaying();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SettingLayer::getInstance()->getParent(), second);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kShowPause);
    EXPECT_TRUE(SettingLayer::getInstance()->isOpen());
    EXPECT_TRUE(fl::Director::getInstance()->isPaused());
    fl::Director::getInstance()->resume();
}

}  // namespace
}  // namespace gametest

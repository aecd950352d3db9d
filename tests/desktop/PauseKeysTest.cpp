// The desktop's pause keys and the pause on focus loss: Esc and P open and
// close the dialog through the display's pause button and the dialog's resume
// button; nothing opens over a result panel or outside a level.

#include "GameEvents.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "platform/desktop/PauseKeys.h"
#include "scenes/GameUILayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/SettingLayer.h"

namespace gametest {
namespace {

// Runs an empty scene with the pause keys installed. A test calls addLevelScreens() when it needs
// a level, so the state before that call serves as "outside a level".
class PauseKeysTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The dialog is a singleton and may survive from an earlier test. Dropping it here means
        // the next getInstance() builds it after the frames below are registered.
        SettingLayer::destroyInstance();
        GameManager::getInstance()->setGameResult(GameManager::GameResult::Playing);
        GameManager::getInstance()->setScaleFactor(1);
        // One opaque white 1024x1024 image, four bytes a pixel, backs every frame. The tests
        // depend on the frames' names and sizes, not on their pictures.
        std::vector<uint8_t> pixels(1024 * 1024 * 4, 255);
        texture = fl::Texture::create(1024, 1024, pixels.data(), true);
        for (const char* n :
             {"setting_normal.png", "setting_press.png", "resume_normal.png", "resume_press.png",
              "story_lost_bg.png", "restart_normal.png", "restart_press.png"})
            frame(n, 60, 40);
        frame("pause_bg.png", 560, 360);
        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        step();
        fl::installPauseKeys();
    }
    // A test may end with the dialog open and the director paused, so the director is resumed
    // before the next one. The dialog and the texture are released while the base fixture is still
    // up.
    void TearDown() override {
        fl::Director::getInstance()->resume();
        SettingLayer::destroyInstance();
        texture = fl::RefPtr<fl::Texture>();
        GameTest::TearDown();
    }
    // Every frame is cut from the same corner of the shared texture, so only w and h set them
    // apart. Both must stay within 1024.
    void frame(const char* name, float w, float h) {
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(
            fl::SpriteFrame::create(texture.get(), fl::Rect(0, 0, w, h)), name);
    }
    // A level's screens as the game scene stacks them.
    void addLevelScreens() {
        fl::Layer* level = fl::Layer::create();
        level->addChild(GameUILayer::create());
        level->addChild(SettingLayer::getInstance());
        // The result panel is added last, after the dialog. The member is a plain pointer for the
        // tests to query; the scene tree keeps the panel alive.
        result = ResultLayer::create();
        level->addChild(result);
        scene->addChild(level);
    }
    // Sends a whole tap, press and release, so no key is left held between steps.
    static void key(fl::KeyCode k) {
        fl::EventDispatcher* d = fl::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(k, true);
        d->dispatchKey(k, false);
    }
    static bool open() { return SettingLayer::getInstance()->isOpen(); }

    fl::RefPtr<fl::Texture> texture;
    fl::Scene* scene = nullptr;
    ResultLayer* result = nullptr;
};

TEST_F(PauseKeysTest, EscAndPOpenAndCloseTheDialogThroughItsButtons) {
    addLevelScreens();
    int pausePosts = 0;
    // The counter's address doubles as the observer's identity. It must be removed before the
    // function returns, or the centre would keep a callback that refers to a dead local.
    fl::NotificationCenter::getInstance()->addObserver(
        &pausePosts, [&pausePosts](fl::Ref*) { ++pausePosts; }, GameEvents::kShowPause);
    // The steps carry state from one to the next: Escape opens and closes, P opens and Escape
    // closes, A does nothing, P opens and closes. That makes three openings, the number of
    // kShowPause posts expected below, and shows that either key closes what the other opened.
    struct Step {
        fl::KeyCode key;
        bool openAfter;
    } steps[] = {{fl::KeyCode::Escape, true},  {fl::KeyCode::Escape, false}, {fl::KeyCode::P, true},
                 {fl::KeyCode::Escape, false}, {fl::KeyCode::A, false},      {fl::KeyCode::P, true},
                 {fl::KeyCode::P, false}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(open(), s.openAfter) << fl::keyCodeName(s.key);
        EXPECT_EQ(fl::Director::getInstance()->isPaused(), s.openAfter);
    }
    EXPECT_EQ(pausePosts, 3) << "every opening went through the pause button";
    fl::NotificationCenter::getInstance()->removeAllObservers(&pausePosts);
}

TEST_F(PauseKeysTest, LosingFocusPausesOnceAndNeverClosesTheDialog) {
    addLevelScreens();
    // The result tells whether this call opened the dialog, not whether it is open. The second
    // call therefore returns false with the dialog still up.
    EXPECT_TRUE(fl::pauseForBackground()) << "it opened the dialog";
    EXPECT_TRUE(open());
    EXPECT_FALSE(fl::pauseForBackground()) << "it was open already";
    EXPECT_TRUE(open());
    EXPECT_TRUE(fl::Director::getInstance()->isPaused());
}

TEST_F(PauseKeysTest, NothingOpensOverAResultPanelOrOutsideALevel) {
    key(fl::KeyCode::Escape);
    fl::pauseForBackground();
    EXPECT_FALSE(open()) << "no level on screen";

    addLevelScreens();
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameOver);
    // The loss panel must be up before the key is tried; otherwise a closed dialog would prove
    // nothing about result panels.
    ASSERT_EQ(result->getShown(), ResultLayer::Shown::Loss);
    key(fl::KeyCode::P);
    EXPECT_FALSE(fl::pauseForBackground());
    EXPECT_FALSE(open());
}

}  // namespace
}  // namespace gametest

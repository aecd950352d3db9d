#include "GameApp.h"
#include "GameEvents.h"
#include "GameFixture.h"
#include "engine/nodes/Scene.h"

namespace gametest {
namespace {

using GameAppTest = GameTest;

TEST_F(GameAppTest, LaunchKeepsAnExistingViewAndShowsTheFirstScreen) {
    fl::Director* d = fl::Director::getInstance();
    d->setView(fl::View::create("phone", fl::Size(1024, 768)));
    d->setAnimationInterval(0.5);
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    EXPECT_EQ(d->getWinSize(), fl::Size(1024, 768));
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    step();
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getChildrenCount(), 1u);
}

TEST_F(GameAppTest, LaunchWithoutAViewMakesTheDesktopOne) {
    fl::Director::destroyInstance();
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    fl::Director* d = fl::Director::getInstance();
    ASSERT_NE(d->getView(), nullptr);
    EXPECT_EQ(d->getView()->getTitle(), "Fuselark");
    EXPECT_EQ(d->getWinSize(), fl::Size(1280, 800));
}

TEST_F(GameAppTest, BackgroundFreezesTheGameAndForegroundResumesIt) {
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    step();
    _audio->playBackgroundMusic("music/bg/music_game_cl.mp3", true);
    unsigned effect = _audio->playEffect("music/soundEffect/x.mp3", true, 1, 0, 1);
    int coinUpdates = 0;
    fl::NotificationCenter::getInstance()->addObserver(this, [&coinUpdates](fl::Ref*) { ++coinUpdates; },
                                                       GameEvents::kUpdatePlayerCoin);
    fl::Director* d = fl::Director::getInstance();

    app.didEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_TRUE(_audio->isMusicPaused());
    ASSERT_EQ(_audio->activeEffects().size(), 1u);  // effects are left alone
    EXPECT_FALSE(_audio->activeEffects()[0].paused);
    uint64_t frames = d->getTotalFrames();
    step(10);
    EXPECT_EQ(d->getTotalFrames(), frames);

    app.willEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_FALSE(_audio->isMusicPaused());
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_game_cl.mp3");
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_EQ(_audio->activeEffects()[0].id, effect);
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

}  // namespace
}  // namespace gametest

/*
 * Launches GameApp and sends it to the background and back, checking the effects on the director,
 * the random source, the plugin bridge and the audio backend. A launch keeps a view that is
 * already set or makes a desktop one, and its first scene is running after the next step. Seed and
 * transport are shared by the whole process, so they have to be set before didFinishLaunching() is
 * called.
 */
#include <cstdlib>

#include "GameApp.h"
#include "GameEvents.h"
#include "GameFixture.h"
#include "PluginTransport.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "scenes/WelcomeScene.h"

namespace gametest {
namespace {

using GameAppTest = GameTest;

TEST_F(GameAppTest, LaunchKeepsAnExistingViewAndShowsTheFirstScreen) {
    fl::Director* d = fl::Director::getInstance();
    d->setView(fl::View::create("phone", fl::Size(1024, 768)));
    // Starting from 0.5 makes it visible that launching sets the interval to 1/60.
    d->setAnimationInterval(0.5);
    GameApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    EXPECT_EQ(d->getWinSize(), fl::Size(1024, 768));
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    step();
    ASSERT_NE(d->getRunningScene(), nullptr);
    ASSERT_EQ(d->getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<WelcomeScene*>(d->getRunningScene()->getChildren()[0]), nullptr);
}

// A platform side that is there and answers nothing.
class PresentBridge : public PluginTransport {
public:
    bool fetchBridge() override { return true; }
    bool hasMethod(const std::string&, const std::string&) override { return false; }
    int callIntMethod(const std::string&) override { return 0; }
    void callStringMethod(const std::string&, const std::string&) override {}
};

TEST_F(GameAppTest, LaunchSeedsTheOneRandomSourceAndFetchesTheBridge) {
    // The draws right after launching, for a launch seed.
    auto drawsAfterLaunch = [](long seed) {
        fl::Application::setLaunchSeed(seed);
        GameApp app;
        EXPECT_TRUE(app.didFinishLaunching());
        // Elements of a braced list are evaluated from left to right, so the three draws keep
        // their order and two launches can be compared.
        std::vector<long> draws{lrand48(), lrand48(), lrand48()};
        // The launch seed outlives the app object, so it is cleared before another launch can pick
        // it up.
        fl::Application::clearLaunchSeed();
        return draws;
    };
    PluginUtil::setTransport(std::make_unique<PresentBridge>());
    std::vector<long> first = drawsAfterLaunch(20240601);
    EXPECT_TRUE(PluginUtil::hasBridge());
    EXPECT_EQ(drawsAfterLaunch(20240601), first);
    EXPECT_NE(drawsAfterLaunch(20240602), first);
}

TEST_F(GameAppTest, LaunchWithoutAViewMakesTheDesktopOne) {
    // SetUp() has already given the director a view; destroying the director drops it, so the
    // launch finds none.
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
    fl::Director* d = fl::Director::getInstance();
    // The observer copies both states at the moment of the event. After willEnterForeground()
    // returns, animation and music are both running and their order could no longer be told.
    bool animatingAtPost = false, musicPausedAtPost = false;
    fl::NotificationCenter::getInstance()->addObserver(
        this,
        [&](fl::Ref*) {
            ++coinUpdates;
            animatingAtPost = d->isAnimating();
            musicPausedAtPost = _audio->isMusicPaused();
        },
        GameEvents::kUpdatePlayerCoin);

    app.didEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_TRUE(_audio->isMusicPaused());
    ASSERT_EQ(_audio->activeEffects().size(), 1u);  // effects are left alone
    EXPECT_FALSE(_audio->activeEffects()[0].paused);
    uint64_t frames = d->getTotalFrames();
    // The main loop is still called ten times, but a stopped director must not count these as
    // frames.
    step(10);
    EXPECT_EQ(d->getTotalFrames(), frames);

    app.willEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_FALSE(_audio->isMusicPaused());
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_game_cl.mp3");
    EXPECT_EQ(coinUpdates, 1);
    // The coin refresh comes after the animation restarts and before the music resumes.
    EXPECT_TRUE(animatingAtPost);
    EXPECT_TRUE(musicPausedAtPost);
    EXPECT_EQ(_audio->activeEffects()[0].id, effect);
    // The observer's lambda refers to local variables of this test, so it must be gone before they
    // are.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

}  // namespace
}  // namespace gametest

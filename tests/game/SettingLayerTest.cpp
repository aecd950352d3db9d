// The pause dialog: opening freezes and dims, the switches show and store the
// sound settings, resume, replay, exit and a touch outside close it, the keys
// move a visible focus, and one instance serves every level.

#include "ScreensFixture.h"
#include "engine/nodes/MenuFocus.h"
#include "scenes/SettingLayer.h"

namespace gametest {
namespace {

// Drives one shared pause dialog with events, touches and keys, then reads the outcome from the
// Director's pause state, the settings store, the audio call log and the counts in posted. Each
// case begins with openDialog, which puts the dialog into the level and posts kShowPause. Closing
// empties the dialog of its children and unpauses the Director, so a case can open the same
// instance again and expect a fresh start.
class SettingLayerTest : public ScreensTest {
protected:
    SettingLayer* openDialog() {
        SettingLayer* dialog = SettingLayer::getInstance();
        // Attaching comes before the post, which a detached dialog would miss. The parent check
        // keeps an attached dialog from being added twice, so a case can call this again to reopen
        // it.
        if (!dialog->getParent()) level->addChild(dialog);
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kShowPause);
        return dialog;
    }
};

TEST_F(SettingLayerTest, OpeningFreezesTheGameDimsItAndShowsTheStoredSwitches) {
    // The mixed rows are needed: with both switches equal, a dialog that swapped the two keys
    // would still pass.
    struct Case {
        bool music, effects;
    } cases[] = {{true, true}, {false, false}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        // The same instance opens in each round, so a dialog that read the store only when it was
        // created would fail from the second row on.
        store().setBool("key_sound_enabled", c.music);
        store().setBool("key_effect_enabled", c.effects);
        SettingLayer* dialog = openDialog();
        ASSERT_TRUE(dialog->isOpen());
        EXPECT_TRUE(fl::Director::getInstance()->isPaused());
        EXPECT_NE(dialog->getChildByTag(SettingLayer::kDimmerTag), nullptr);
        EXPECT_NE(dialog->getChildByTag(SettingLayer::kHintTag), nullptr);
        // Index 0 means on and 1 means off: the row {false, true} expects 1 for music and 0 for
        // effects.
        EXPECT_EQ(dialog->getMusicToggle()->getSelectedIndex(), c.music ? 0u : 1u);
        EXPECT_EQ(dialog->getEffectToggle()->getSelectedIndex(), c.effects ? 0u : 1u);
        tap(dialog->getResumeButton());
        EXPECT_FALSE(dialog->isOpen());
        EXPECT_EQ(dialog->getChildrenCount(), 0u);
        EXPECT_FALSE(fl::Director::getInstance()->isPaused());
    }
}

TEST_F(SettingLayerTest, MusicOffAndOnAgainPausesAndResumesAndTheStoreFollows) {
    SettingLayer* dialog = openDialog();
    // Clearing after the opening leaves out whatever that called, so the counts of 1 below belong
    // to the taps.
    _audio->clearCalls();
    tap(dialog->getMusicToggle());
    EXPECT_FALSE(store().getBool("key_sound_enabled"));
    EXPECT_EQ(_audio->countCalls("pauseMusic"), 1);
    EXPECT_EQ(dialog->getMusicToggle()->getSelectedIndex(), 1u);
    tap(dialog->getMusicToggle());
    EXPECT_TRUE(store().getBool("key_sound_enabled"));
    EXPECT_EQ(_audio->countCalls("resumeMusic"), 1);
    tap(dialog->getEffectToggle());
    EXPECT_FALSE(store().getBool("key_effect_enabled"));
    EXPECT_TRUE(dialog->isOpen()) << "the switches leave the dialog open";
}

TEST_F(SettingLayerTest, ATouchOutsideTheButtonsResumesAndATouchOnOneDoesNot) {
    SettingLayer* dialog = openDialog();
    tap(dialog->getEffectToggle());
    EXPECT_TRUE(dialog->isOpen());
    tapAt(fl::Vec2(20, 20));  // the dimmed corner, far from the panel's buttons
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_FALSE(fl::Director::getInstance()->isPaused());
    step(2);  // the nodes kept alive for the running handler go at the frame's end
    EXPECT_EQ(dialog->getChildrenCount(), 0u);
}

TEST_F(SettingLayerTest, ReplayAndExitStopTheMusicResumeDoesNot) {
    fl::AudioEngine::getInstance()->playBackgroundMusic("music/bg/music_game_cl.mp3", true);
    SettingLayer* dialog = openDialog();
    // Cleared only once, so the stopMusic count adds up over the case: 0 after resume, 1 after
    // replay, 2 after exit.
    _audio->clearCalls();
    tap(dialog->getResumeButton());
    EXPECT_EQ(_audio->countCalls("stopMusic"), 0);
    EXPECT_EQ(posted[GameEvents::kGameRetry], 0);

    dialog = openDialog();
    tap(dialog->getReplayButton());
    EXPECT_EQ(_audio->countCalls("stopMusic"), 1);
    EXPECT_EQ(posted[GameEvents::kGameRetry], 1);
    EXPECT_FALSE(fl::Director::getInstance()->isPaused());
    EXPECT_FALSE(dialog->isOpen());

    dialog = openDialog();
    tap(dialog->getExitButton());
    EXPECT_EQ(_audio->countCalls("stopMusic"), 2);
    EXPECT_FALSE(fl::Director::getInstance()->isPaused());
    // The scenes are compared after a frame has run, so that a replacement asked for by the tap
    // has taken effect.
    step();
    EXPECT_NE(fl::Director::getInstance()->getRunningScene(), scene)
        << "the welcome scene replaced the level";
}

TEST_F(SettingLayerTest, ASecondRequestWhileOpenAddsNothing) {
    SettingLayer* dialog = openDialog();
    const size_t children = dialog->getChildrenCount();
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kShowPause);
    EXPECT_EQ(dialog->getChildrenCount(), children);
}

TEST_F(SettingLayerTest, ArrowKeysMoveAVisibleFocusThatStartsOnResumeAndEnterPressesIt) {
    SettingLayer* dialog = openDialog();
    fl::MenuFocus* focus = fl::Director::getInstance()->getMenuFocus();
    key(fl::KeyCode::Right);  // shows the focus where it starts
    EXPECT_TRUE(focus->isFocusShown());
    EXPECT_EQ(focus->getFocusedItem(), dialog->getResumeButton());
    key(fl::KeyCode::Right);
    EXPECT_EQ(focus->getFocusedItem(), dialog->getExitButton());
    key(fl::KeyCode::Up);  // the nearest item above the exit button
    EXPECT_EQ(focus->getFocusedItem(), dialog->getMusicToggle());
    // Focus follows position, not history: it came up from the exit button, yet Down lands on
    // resume.
    key(fl::KeyCode::Down);
    EXPECT_EQ(focus->getFocusedItem(), dialog->getResumeButton());
    key(fl::KeyCode::Left);
    EXPECT_EQ(focus->getFocusedItem(), dialog->getReplayButton());
    key(fl::KeyCode::Enter);
    EXPECT_EQ(posted[GameEvents::kGameRetry], 1);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(SettingLayerTest, OneInstanceServesTheNextSceneAndOpensThereAsBefore) {
    SettingLayer* first = openDialog();
    tap(first->getReplayButton());
    // The next level's scene takes the same dialog; it observes only while there.
    fl::Scene* next = fl::Scene::create();
    fl::Layer* nextLevel = fl::Layer::create();
    next->addChild(nextLevel);
    fl::Director::getInstance()->replaceScene(next);
    step();
    SettingLayer* again = SettingLayer::getInstance();
    EXPECT_EQ(again, first);
    // A node has one parent at a time, so the dialog leaves the old one before the new level takes
    // it.
    again->removeFromParent();
    nextLevel->addChild(again);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kShowPause);
    EXPECT_TRUE(again->isOpen());
    EXPECT_TRUE(fl::Director::getInstance()->isPaused());
}

}  // namespace
}  // namespace gametest

// The result screen: the loss panel and the revive, the win's finishing score,
// stars, best score, progress and unlocks (stored when the win arrives), the
// count-up and its badge, and the keys on the panels.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ScreensFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuFocus.h"
#include "scenes/ResultLayer.h"

namespace gametest {
namespace {

// Drives one ResultLayer from outside: a test writes the settings store and the GameManager
// singleton, posts kGameOver or kGameResult, then reads the panels, the stored values and the
// recorded events. State has to be in place before the post, because the finishing score is worked
// out and stored while the win is being delivered. A panel then needs about 60 steps to drop in
// before it is tapped, and the count-up runs after that. Store and singletons outlive a table row,
// so the table tests rewrite the keys a row depends on and usually put a new layer in place of the
// used one.
constexpr int kNoTimeBonus = 100000;  // seconds: the time bonus works out negative and adds 0

class ResultLayerTest : public ScreensTest {
protected:
    // The base set-up comes first, since it makes `level` and resets the game state, battle time
    // included. Its time of 0 would add (20 + 20 - 0) x 15 = 600 and a random digit to a win on
    // level 1, by the sum in the finishing-bonus test, so exact scores could not be expected; the
    // large time set here takes the bonus out.
    void SetUp() override {
        ScreensTest::SetUp();
        result = ResultLayer::create();
        level->addChild(result);
        GameManager::getInstance()->setBattleTime(kNoTimeBonus);
        // Replays of a jungle level would otherwise open the graveyard, with its picture first.
        store().setBool("key_md", true);
    }

    // Scene and level together pick the map: "cl" with level 2 is map 1102, whose clear score and
    // thresholds come from the list the fixture writes.
    void select(const std::string& scene, int lvl) {
        GameConfig::getInstance()->setSelectSceneName(scene);
        GameConfig::getInstance()->setSelectLevel(lvl);
    }
    // The score goes in before the post because the handler adds the bonuses to whatever it finds
    // there: win(700) on map 1101 ends at 1200.
    void win(int startScore) {
        GameManager::getInstance()->setGameScore(startScore);
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameResult);
    }
    static void die() { fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameOver); }
    fl::Node* winPanel() const { return result->getChildByTag(ResultLayer::kWinPanelTag); }
    fl::Node* lossPanel() const { return result->getChildByTag(ResultLayer::kLossPanelTag); }
    // A missing panel, a missing child and a child that is no Label all come back as "(none)", so
    // an expectation fails with readable text instead of following a null pointer.
    std::string labelText(fl::Node* panel, int tag) const {
        auto* l = panel ? dynamic_cast<fl::Label*>(panel->getChildByTag(tag)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    fl::MenuItem* button(size_t i) const { return result->getButtons().at(i); }
    /// The panel has dropped in and the count-up has run to its end.
    static void finishCountUp() { step(60 + 4 * 60); }

    // Plain pointer to a child of `level`. After removeFromParent() it must be given a new layer
    // before it is used again.
    ResultLayer* result = nullptr;
};

// --- loss and revive -----------------------------------------------------------------

TEST_F(ResultLayerTest, AReviveTakes300CoinsAndIsRefusedBelow) {
    // 300 is the exact price and 299 the nearest refusal. A revive leaves the emptied layer in use
    // for the next row, so the 299 row also shows that the same layer can open a second loss
    // panel; only a refusal replaces the layer.
    struct Case {
        int coins;
        bool revives;
        int coinsAfter;
    } cases[] = {{300, true, 0}, {299, false, 299}, {1000, true, 700}, {0, false, 0}, {-50, false, -50}};
    for (const Case& c : cases) {
        posted.clear();
        infoPosts.clear();
        platformCalls.clear();
        store().setInt("key_coin_num", c.coins);
        die();
        ASSERT_NE(lossPanel(), nullptr);
        // A negative balance reads as 0 (logged) and is never rewritten by reading it.
        EXPECT_EQ(labelText(lossPanel(), ResultLayer::kBalanceLabelTag),
                  std::to_string(std::max(c.coins, 0)));
        step(60);  // dropped in
        tap(result->getReviveButton());
        EXPECT_EQ(store().getInt("key_coin_num"), c.coinsAfter) << c.coins;
        EXPECT_EQ(posted[GameEvents::kPlayerRevive], c.revives ? 1 : 0) << c.coins;
        EXPECT_EQ(platform("doSdkToast"), c.revives ? 0 : 1) << c.coins;
        if (c.revives) {
            ASSERT_EQ(infoPosts.size(), 1u);
            // The event carries the balance that is left, not the price: 1000 coins give 700.
            EXPECT_EQ(infoPosts[0], std::make_pair(int(PlayerInfoParam::TYPE_COIN), c.coinsAfter));
            step();
            EXPECT_EQ(result->getChildrenCount(), 0u) << "panel and dimmer leave";
            EXPECT_EQ(result->getShown(), ResultLayer::Shown::Nothing);
        } else {
            EXPECT_TRUE(infoPosts.empty());
            EXPECT_NE(lossPanel(), nullptr) << "the loss panel stays";
            result->removeAllChildren();  // the next case starts empty again
            result->removeFromParent();
            result = ResultLayer::create();
            level->addChild(result);
        }
    }
    EXPECT_TRUE(logged("key_coin_num is -50"));
}

TEST_F(ResultLayerTest, TwoPressesInOneFrameReviveOnceAndTake300CoinsOnce) {
    // Enough for three revives, so a second charge would not be refused for lack of coins but
    // would show as 300 instead of 600.
    store().setInt("key_coin_num", 900);
    die();
    step(60);
    // The reference keeps the button alive for the second press, whatever the first one does to
    // the panel that holds it.
    fl::RefPtr<fl::MenuItem> revive(result->getReviveButton());
    tap(revive.get());
    revive->activate();  // the same button again before the frame ends
    EXPECT_EQ(posted[GameEvents::kPlayerRevive], 1);
    EXPECT_EQ(store().getInt("key_coin_num"), 600);
    EXPECT_EQ(infoPosts.size(), 1u);
}

TEST_F(ResultLayerTest, TheBalanceLabelKeepsTheValueOfTheMomentTheReviveReadsAfresh) {
    store().setInt("key_coin_num", 200);
    die();
    fl::Node* panel = lossPanel();
    EXPECT_EQ(labelText(panel, ResultLayer::kBalanceLabelTag), "200");
    // Only the store changes here. If the revive went by the 200 on the label it would be refused;
    // reading the store again gives 1200 - 300 = 900.
    store().setInt("key_coin_num", 1200);  // a purchase while the panel is up
    step(60);
    EXPECT_EQ(labelText(panel, ResultLayer::kBalanceLabelTag), "200");
    tap(result->getReviveButton());
    EXPECT_EQ(store().getInt("key_coin_num"), 900);
}

TEST_F(ResultLayerTest, ASecondDeathAfterAReviveShowsANewPanelAndDimmer) {
    store().setInt("key_coin_num", 600);
    die();
    step(60);
    tap(result->getReviveButton());
    step();
    EXPECT_EQ(result->getChildrenCount(), 0u);
    die();
    EXPECT_NE(lossPanel(), nullptr);
    EXPECT_NE(result->getChildByTag(ResultLayer::kDimmerTag), nullptr);
    // One sound for each death, so the second panel went through the whole opening and was not
    // just made visible again.
    EXPECT_EQ(effects("ingame_fail.mp3"), 2);
}

TEST_F(ResultLayerTest, BothFlowsStopTheMusicDimAndAskForAnAdvert) {
    for (bool won : {false, true}) {
        fl::AudioEngine::getInstance()->playBackgroundMusic("music/bg/music_game_cl.mp3", true);
        // Cleared after the music has started, so that the counts below hold only what the death
        // or the win caused.
        _audio->clearCalls();
        platformCalls.clear();
        if (won) {
            win(0);
        } else {
            die();
        }
        EXPECT_EQ(_audio->countCalls("stopMusic"), 1) << won;
        EXPECT_EQ(platform("doSdkShowSpotAds"), 1) << won;
        fl::Node* dimmer = result->getChildByTag(ResultLayer::kDimmerTag);
        ASSERT_NE(dimmer, nullptr);
        EXPECT_EQ(dimmer->getOpacity(), 0);
        // The dimmer starts fully transparent and is half opaque, 128 of 255, once its fade has
        // ended; the step beyond 60 lets the fade reach its last value.
        step(61);
        EXPECT_EQ(dimmer->getOpacity(), 128);
        result->removeFromParent();
        result = ResultLayer::create();
        level->addChild(result);
        // The result lives in a singleton and outlasts the layer. It is put back to Playing
        // because a result of Won makes the layer ignore a death.
        GameManager::getInstance()->setGameResult(GameManager::GameResult::Playing);
    }
}

TEST_F(ResultLayerTest, ADeathAfterTheWinShowsNoLossPanel) {
    // The door has swallowed the player (the level is won) and a flame still reaches it.
    GameManager::getInstance()->setGameResult(GameManager::GameResult::Won);
    die();
    EXPECT_EQ(result->getChildrenCount(), 0u);
    // The second half repeats the check with the win panel already up: the late death must neither
    // add a loss panel nor change what getShown() reports.
    win(0);
    die();
    EXPECT_EQ(lossPanel(), nullptr);
    EXPECT_NE(winPanel(), nullptr);
    EXPECT_EQ(result->getShown(), ResultLayer::Shown::Win);
}

TEST_F(ResultLayerTest, KeysOnTheLossPanelStartOnRestartAndNeverSpendCoins) {
    store().setInt("key_coin_num", 900);
    die();
    step(60);
    fl::MenuFocus* focus = fl::Director::getInstance()->getMenuFocus();
    key(fl::KeyCode::Down);  // shows the focus where it starts
    EXPECT_NE(focus->getFocusedItem(), result->getReviveButton());
    EXPECT_EQ(focus->getFocusedItem(), button(3)) << "restart";
    key(fl::KeyCode::Enter);
    EXPECT_EQ(posted[GameEvents::kGameRetry], 1);
    EXPECT_EQ(posted[GameEvents::kPlayerRevive], 0);
    EXPECT_EQ(store().getInt("key_coin_num"), 900);
}

TEST_F(ResultLayerTest, TheRevivePressedByKeyRevivesOnceAndEscLeavesTheWinPanel) {
    store().setInt("key_coin_num", 300);
    die();
    step(60);
    fl::MenuFocus* focus = fl::Director::getInstance()->getMenuFocus();
    // Walks the focus upwards until it reaches the revive button. The limit of six presses ends
    // the loop if the button cannot be focused, and the assertion after it then reports that.
    for (int i = 0; i < 6 && focus->getFocusedItem() != result->getReviveButton(); ++i) key(fl::KeyCode::Up);
    ASSERT_EQ(focus->getFocusedItem(), result->getReviveButton());
    key(fl::KeyCode::Enter);
    // No step lies between the two presses, so the second one arrives in the same frame as the
    // revive.
    key(fl::KeyCode::Enter);
    EXPECT_EQ(posted[GameEvents::kPlayerRevive], 1);
    EXPECT_EQ(store().getInt("key_coin_num"), 0);

    step();
    win(0);
    step(60);
    key(fl::KeyCode::Escape);
    step();
    EXPECT_NE(fl::Director::getInstance()->getRunningScene(), scene) << "Esc is the exit button";
}

// --- the win -------------------------------------------------------------------------

TEST_F(ResultLayerTest, StarsFollowTheThresholdsWithEqualScoresRisingAStar) {
    // Map 1101: clear score 500, thresholds 890 and 1200; no player, no time bonus.
    struct Case {
        // With the clear score of 500 added, 389 ends at 889, one short of the first threshold,
        // and 390 at exactly 890. In the same way 699 ends at 1199 and 700 at 1200. A start of
        // -500 ends at 0 and still earns one star.
        int start;
        int stars;
    } cases[] = {{389, 1}, {390, 2}, {699, 2}, {700, 3}, {-500, 1}};
    for (const Case& c : cases) {
        // A stored rating is never lowered, so without this reset the last row would still read 3
        // from the row before it.
        store().setInt("1101_rate", 0);
        win(c.start);
        EXPECT_EQ(GameManager::getInstance()->getGameScore(), c.start + 500);
        EXPECT_EQ(result->getStars(), c.stars) << c.start;
        EXPECT_EQ(store().getInt("1101_rate"), c.stars) << c.start;
        result->removeFromParent();
        result = ResultLayer::create();
        level->addChild(result);
    }
}

TEST_F(ResultLayerTest, TheFinishingBonusesAddTheClearScoreTwiceTheHealthAndTheTime) {
    makePlayer(80);
    GameManager::getInstance()->setBattleTime(10);
    srand48(7);
    // Draws the random digit that the bonus will draw: the seed is set again before win(), so the
    // same sequence starts over. This holds as long as the bonus is the first to call lrand48()
    // during the win.
    const long r = lrand48() % 10;
    srand48(7);
    win(100);
    // 100 + 500 + 2 x 80 + ((20 x 1 + 20 - 10) x 15 + r)
    EXPECT_EQ(GameManager::getInstance()->getGameScore(), 100 + 500 + 160 + 450 + static_cast<int>(r));
}

TEST_F(ResultLayerTest, TheBestAndTheStarsAreStoredWhenTheWinArrives) {
    win(700);
    // Nothing has been counted up yet: leaving now keeps the result.
    EXPECT_EQ(store().getInt("1101"), 1200);
    EXPECT_EQ(store().getInt("1101_rate"), 3);
    // Level 1 was the highest open level, so clearing it opens level 2.
    EXPECT_EQ(store().getInt("key_cl_level"), 2);
    result->removeFromParent();
    step(300);
    EXPECT_EQ(store().getInt("1101"), 1200);
}

TEST_F(ResultLayerTest, AWorseRunNeverReplacesAStoredRatingOrBestAndTheBadgeNeedsABetterScore) {
    // Both values are stored as soon as the win arrives, so the best label must show the value
    // read before that. In the third row it reads 100 while the store already holds 1200. The
    // rating and the best move separately: the second row raises the rating from 1 to 2 and leaves
    // the best at 890.
    struct Case {
        int storedRate, storedBest, start;
        int rateAfter, bestAfter;
        bool badge;
    } cases[] = {
        {3, 5000, 390, 3, 5000, false},  // worse on both
        {1, 890, 390, 2, 890, false},    // an equal best is no record
        {2, 100, 700, 3, 1200, true},
        {5, 0, 700, 5, 1200, true},  // a rating above 3 is read as 3 and never lowered
    };
    for (const Case& c : cases) {
        store().setInt("1101_rate", c.storedRate);
        store().setInt("1101", c.storedBest);
        win(c.start);
        EXPECT_EQ(store().getInt("1101_rate"), c.rateAfter) << c.start;
        EXPECT_EQ(store().getInt("1101"), c.bestAfter) << c.start;
        finishCountUp();
        fl::Node* panel = winPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(labelText(panel, ResultLayer::kScoreLabelTag), std::to_string(c.start + 500));
        EXPECT_EQ(labelText(panel, ResultLayer::kBestLabelTag), std::to_string(c.storedBest))
            << "the best before this run";
        EXPECT_EQ(panel->getChildByTag(ResultLayer::kNewRecordTag) != nullptr, c.badge) << c.start;
        result->removeFromParent();
        result = ResultLayer::create();
        level->addChild(result);
    }
    EXPECT_TRUE(logged("1101_rate is 5"));
}

TEST_F(ResultLayerTest, AScoreOfZeroShowsZeroOnTheFirstTickAndStops) {
    select("cl", 2);  // map 1102: clear score 0
    win(0);
    // The drop takes 60 steps and the other five give the count-up its first ticks. The score of 0
    // equals the stored best of 0, so there is no badge.
    step(60 + 5);
    fl::Node* panel = winPanel();
    EXPECT_EQ(labelText(panel, ResultLayer::kScoreLabelTag), "0");
    EXPECT_FALSE(result->isScheduled(ResultLayer::kCountUpKey));
    EXPECT_EQ(panel->getChildByTag(ResultLayer::kNewRecordTag), nullptr);
    EXPECT_EQ(store().getInt("1102"), 0);
}

TEST_F(ResultLayerTest, TheCountUpReachesTheScoreInAboutThreeSeconds) {
    win(700);
    step(60);  // the drop
    fl::Node* panel = winPanel();
    // Half of about 180 steps. The bounds of 300 and 1000 around the middle value of 600 leave
    // room for the size of a tick and for rounding, yet catch a count that jumps to the end or
    // hardly moves.
    step(90);
    const int halfway = std::atoi(labelText(panel, ResultLayer::kScoreLabelTag).c_str());
    EXPECT_GT(halfway, 300);
    EXPECT_LT(halfway, 1000);
    step(120);
    EXPECT_EQ(labelText(panel, ResultLayer::kScoreLabelTag), "1200");
    EXPECT_FALSE(result->isScheduled(ResultLayer::kCountUpKey));
    EXPECT_EQ(effects("ingame_count_number.mp3"), 1);
}

TEST_F(ResultLayerTest, ALevelWithoutTwoThresholdsRatesOneStarAndLogsIt) {
    const char* cases[] = {"1103", "1104", "1105"};  // no field 5, "many", not in the list
    for (const char* map : cases) {
        // Turns the map number back into its level: 1103 becomes level 3.
        select("cl", std::atoi(map) - 1100);
        _log.clear();
        // A score this high would pass any threshold of the size used in the list, so a single
        // star can only come from the missing thresholds.
        win(100000);
        EXPECT_EQ(result->getStars(), 1) << map;
        EXPECT_TRUE(logged("no star thresholds")) << map;
        result->removeFromParent();
        result = ResultLayer::create();
        level->addChild(result);
    }
}

TEST_F(ResultLayerTest, AWinRaisesTheHighestLevelAndUnlocksWhatItsLevelOpens) {
    struct Case {
        const char* scene;
        int level;
        int storedLevel;
        // The unlock flags as they stand before the win. A next scene opens on the last level or
        // on a replay while its flag is still false: cl level 3 with 5 stored opens md, but with 3
        // stored it only raises the level to 4. The `battle` flag belongs to the scene of the row
        // and matters at level 8.
        bool md, bc, battle;
        int levelAfter;
        const char* picture;   // "" = none
        const char* keyAfter;  // the key the win sets, "" = none
    } cases[] = {
        {"cl", 3, 3, false, false, false, 4, "", ""},
        {"cl", 3, 5, true, false, false, 5, "", ""},  // a replay of a cleared level
        {"cl", 8, 8, false, false, false, 9, "unlock_cl_challenge.png", "key_cl_battle"},
        {"cl", 8, 9, true, false, true, 9, "", ""},  // later clears of level 8
        {"cl", 3, 5, false, false, false, 5, "unlock_md.png", "key_md"},
        {"cl", 12, 12, false, false, false, 12, "unlock_md.png", "key_md"},
        {"md", 12, 12, true, false, false, 12, "unlock_bc.png", "key_bc"},
        {"bc", 12, 12, true, true, false, 12, "", ""},
        {"cl", 12, 12, true, false, false, 12, "", ""},
        // A battle scene ends at level 8: its highest level stays there; the picture is missing,
        // which does not hold back the win panel.
        {"cl_battle", 8, 8, true, false, false, 8, "", "key_cl_battle_battle"},
        // A highest level stored beyond the scene is read as its last level.
        {"cl", 12, 40, false, false, false, 40, "unlock_md.png", "key_md"},
    };
    for (const Case& c : cases) {
        select(c.scene, c.level);
        // The key follows the scene name, so "cl_battle" keeps a highest level of its own under
        // key_cl_battle_level.
        const std::string levelKey = std::string("key_") + c.scene + "_level";
        store().setInt(levelKey, c.storedLevel);
        store().setBool("key_md", c.md);
        store().setBool("key_bc", c.bc);
        store().setBool(std::string("key_") + c.scene + "_battle", c.battle);
        win(0);
        const std::string what = std::string(c.scene) + ":" + std::to_string(c.level);
        EXPECT_EQ(store().getInt(levelKey), c.levelAfter) << what;
        if (*c.keyAfter) {
            EXPECT_TRUE(store().getBool(c.keyAfter)) << what;
        }
        fl::Node* picture = result->getChildByTag(ResultLayer::kUnlockTag);
        EXPECT_EQ(picture != nullptr, *c.picture != 0) << what;
        if (picture) {
            // The unlock picture has the screen to itself at first. The three seconds of steps let
            // it finish, after which the panel must be there as in the rows without a picture.
            EXPECT_EQ(winPanel(), nullptr) << "the panel follows the picture";
            step(60 * 3);
        }
        EXPECT_NE(winPanel(), nullptr) << what;
        result->removeFromParent();
        result = ResultLayer::create();
        level->addChild(result);
    }
}

}  // namespace
}  // namespace gametest

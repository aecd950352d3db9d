// The heads-up display: the health bar and its sounds, the health bottle, the
// counters and their pulse, the starting counters, the monster label, the boss
// bar and the boss's death, and the timer-bomb button.

#include "ScreensFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "game/objects/Bomb.h"
#include "game/objects/EmptyObject.h"
#include "scenes/GameUILayer.h"

namespace gametest {
namespace {

// Each test adds a fresh display to the fixture's level node, drives it with events or button
// taps, and reads the bars and labels back. Starting values come from the store and the game
// state, so a test that needs certain ones sets them before addDisplay().
class GameUILayerTest : public ScreensTest {
protected:
    GameUILayer* addDisplay() {
        GameUILayer* display = GameUILayer::create();
        level->addChild(display);
        return display;
    }
    // The player counters are tagged with their PlayerInfoParam types; the level and monster
    // labels have tags of their own on the same panel. Null if the panel or the label is missing.
    static fl::Label* counter(GameUILayer* display, int tag) {
        fl::Node* panel = display->getChildByTag(GameUILayer::kInfoPanelTag);
        return panel ? dynamic_cast<fl::Label*>(panel->getChildByTag(tag)) : nullptr;
    }
    static std::string countOn(fl::MenuItem* button) {
        auto* label = dynamic_cast<fl::Label*>(button->getChildByTag(GameUILayer::kCountLabelTag));
        return label ? label->getString() : "(none)";
    }
    static void postInfo(PlayerInfoParam::TYPE type, int value) {
        PlayerInfoParam* info = PlayerInfoParam::create();
        info->setType(type);
        info->setValue(value);
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdatePlayerInfo, info);
    }
};

// makePlayer() sets the HP as it stands after the hit, and the event carries just the damage, so
// the bar starts from their sum: 69 with 30 runs from 99 down to 69. The damage of -100 makes the
// bar rise from 0 to 100. The sound needs an HP strictly below 50: 50 is silent, 49.5 is not.
TEST_F(GameUILayerTest, AHitAnimatesTheBarForOneSecondAndBelow50PlaysTheLowHealthSound) {
    struct Case {
        float hpAfter;
        int damage;
        bool lowSound;
    } cases[] = {{69, 30, false}, {39, 30, true}, {50, 10, false}, {49.5f, 1, true}, {100, -100, false}};
    for (const Case& c : cases) {
        GameUILayer* display = addDisplay();
        makePlayer(c.hpAfter);
        _audio->clearCalls();
        postIntEvent(GameEvents::kUpdateHp, c.damage);
        step();
        const float from = c.hpAfter + static_cast<float>(c.damage);
        // One of 60 frames along the way: for 69 and 30 that is 99 - 30/60 = 98.5.
        EXPECT_NEAR(display->getHealthBar()->getPercentage(), from + (c.hpAfter - from) / 60, 0.01f)
            << c.hpAfter;
        // Frame 30 is half of the second, so the bar stands at the mean, 84 for the first row; the
        // 31 frames after that go one past the end.
        step(29);
        EXPECT_NEAR(display->getHealthBar()->getPercentage(), (from + c.hpAfter) / 2, 0.01f) << c.hpAfter;
        step(31);
        EXPECT_FLOAT_EQ(display->getHealthBar()->getPercentage(), c.hpAfter);
        EXPECT_EQ(effects("player_low_hp.mp3"), c.lowSound ? 1 : 0) << c.hpAfter;
        // Taken out so that the next row's event reaches one display and plays its sound once.
        display->removeFromParent();
    }
}

// A bottle adds 50 and stops at 99: 40 becomes 90, but 80 becomes 99 and not 130. With 99 HP
// already, or with no bottle left, the press changes nothing and costs nothing.
TEST_F(GameUILayerTest, TheHealthBottleFillsUpTo99AndSpendsOneBottle) {
    struct Case {
        float hp;
        int bottles;
        float hpAfter;
        int bottlesAfter;
    } cases[] = {{80, 3, 99, 2}, {99, 3, 99, 3}, {40, 2, 90, 1}, {40, 0, 40, 0}, {0.5f, 1, 50.5f, 0}};
    for (const Case& c : cases) {
        store().setInt("hp_bottle_num", c.bottles);
        GameUILayer* display = addDisplay();
        Player* p = makePlayer(c.hp);
        _audio->clearCalls();
        int hpPosts = 0;
        // The counter's address is the observer key and the lambda writes to it by reference, so
        // the observer has to be removed before the variable ends with this pass of the loop.
        fl::NotificationCenter::getInstance()->addObserver(
            &hpPosts, [&hpPosts](fl::Ref*) { ++hpPosts; }, GameEvents::kUpdateHp);
        tap(display->getHpButton());
        step(61);
        EXPECT_FLOAT_EQ(p->getHP(), c.hpAfter) << c.hp;
        // A refused press leaves the bar at the 100 a new display shows, whatever the player's HP;
        // it moves to the HP once a bottle is used.
        EXPECT_FLOAT_EQ(display->getHealthBar()->getPercentage(), c.hp == c.hpAfter ? 100 : c.hpAfter)
            << c.hp;
        EXPECT_EQ(store().getInt("hp_bottle_num"), c.bottlesAfter) << c.hp;
        EXPECT_EQ(countOn(display->getHpButton()), std::to_string(c.bottlesAfter)) << c.hp;
        EXPECT_EQ(effects("item_use_hp.mp3"), c.bottles == c.bottlesAfter ? 0 : 1) << c.hp;
        EXPECT_EQ(hpPosts, 0) << "a bottle changes the HP without a hit event";
        fl::NotificationCenter::getInstance()->removeAllObservers(&hpPosts);
        display->removeFromParent();
    }
}

TEST_F(GameUILayerTest, CountersStartFromTheLevelAndTheStore) {
    GameManager* game = GameManager::getInstance();
    // Shoes and power get values unlike the ones expected below: the display starts them at 0 and
    // 1 without asking the game state, yet it does take the bomb count, 2, from there.
    game->setShoe(3);
    game->setBombPower(4);
    game->setBombNum(2);
    game->setMonsterCount(0);
    store().setInt("key_coin_num", 1234);
    GameConfig::getInstance()->setSelectLevel(7);
    GameUILayer* display = addDisplay();
    EXPECT_EQ(counter(display, PlayerInfoParam::TYPE_SHOE)->getString(), "0");
    EXPECT_EQ(counter(display, PlayerInfoParam::TYPE_BOMB_POWER)->getString(), "1");
    EXPECT_EQ(counter(display, PlayerInfoParam::TYPE_BOMB_NUM)->getString(), "2");
    EXPECT_EQ(counter(display, PlayerInfoParam::TYPE_COIN)->getString(), "001234");
    EXPECT_EQ(counter(display, GameUILayer::kLevelLabelTag)->getString(), "7");
    EXPECT_EQ(counter(display, GameUILayer::kMonsterLabelTag)->getString(), "0/0");
    EXPECT_EQ(countOn(display->getHpButton()), "3");
    EXPECT_EQ(countOn(display->getTimerBombButton()), "3");
}

TEST_F(GameUILayerTest, NonZeroCountersPulseZeroStopsThemAndCoinsNeverPulse) {
    GameUILayer* display = addDisplay();
    fl::Label* shoe = counter(display, PlayerInfoParam::TYPE_SHOE);
    fl::Label* coins = counter(display, PlayerInfoParam::TYPE_COIN);
    postInfo(PlayerInfoParam::TYPE_SHOE, 1);
    postInfo(PlayerInfoParam::TYPE_SHOE, 2);  // a running pulse is not started twice
    // Twelve frames are a fifth of a second, enough for the pulse to have grown the label past
    // 1.1. The single running action shows that the second post did not stack another pulse on the
    // first.
    step(12);
    EXPECT_EQ(shoe->getString(), "2");
    EXPECT_EQ(shoe->getNumberOfRunningActions(), 1u);
    EXPECT_GT(shoe->getScale(), 1.1f);
    // Besides stopping the action, zero has to restore the scale, which the pulse left above 1.
    postInfo(PlayerInfoParam::TYPE_SHOE, 0);
    step();
    EXPECT_EQ(shoe->getString(), "0");
    EXPECT_EQ(shoe->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(shoe->getScale(), 1);

    postInfo(PlayerInfoParam::TYPE_COIN, 450);
    step(12);
    EXPECT_EQ(coins->getString(), "000450");
    EXPECT_EQ(coins->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(coins->getScale(), 1);
}

// Killed is the number that entered less those still in the monster list: 4 - 3 = 1, then 4 - 0 =
// 4. The list and the count are brought up to date before the event that refreshes the label.
TEST_F(GameUILayerTest, TheMonsterLabelCountsTheKilledOutOfThoseThatEntered) {
    GameUILayer* display = addDisplay();
    MapUtil* map = MapUtil::getInstance();
    std::vector<fl::RefPtr<EmptyObject>> living;
    for (int i = 0; i < 3; ++i) {
        living.emplace_back(EmptyObject::createWithSpriteFrameName("hp_value.png"));
        MapUtil::addToList(map->getMonsters(), living.back().get());
    }
    GameManager::getInstance()->setMonsterCount(4);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdateMonsterCount);
    EXPECT_EQ(counter(display, GameUILayer::kMonsterLabelTag)->getString(), "1/4");
    for (auto& m : living) MapUtil::removeFromList(map->getMonsters(), m.get());
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdateMonsterCount);
    EXPECT_EQ(counter(display, GameUILayer::kMonsterLabelTag)->getString(), "4/4");
}

TEST_F(GameUILayerTest, TheBossBarKeepsEveryHitAndAnnouncesTheDeathOnce) {
    GameUILayer* display = addDisplay();
    EXPECT_EQ(display->getBossBar(), nullptr);
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    center->postNotification(GameEvents::kShowBossHp);
    center->postNotification(GameEvents::kShowBossHp);  // a second boss shares the bar
    ASSERT_NE(display->getBossBar(), nullptr);
    int bars = 0;
    for (fl::Node* child : display->getChildren()) bars += child->getTag() == GameUILayer::kBossNodeTag;
    EXPECT_EQ(bars, 1);
    EXPECT_FLOAT_EQ(display->getBossBar()->getPercentage(), 100);

    // Three flames in one frame take three times 2.5 per cent.
    for (int i = 0; i < 3; ++i) postIntEvent(GameEvents::kUpdateBossHp, 50);
    // The HP drops as the events arrive, while the bar needs its second to follow, so hits in the
    // same frame add up: 100 - 3 * 2.5 = 92.5.
    EXPECT_FLOAT_EQ(display->getBossHp(), 92.5f);
    step(61);
    EXPECT_FLOAT_EQ(display->getBossBar()->getPercentage(), 92.5f);

    // 37 more hits leave exactly 0: the boss dies once, and later flames change nothing.
    for (int i = 0; i < 36; ++i) postIntEvent(GameEvents::kUpdateBossHp, 50);
    // 39 hits so far take 97.5 and leave 2.5, so the boss is still alive; the fortieth brings it
    // to 0.
    EXPECT_EQ(posted[GameEvents::kBossDead], 0);
    postIntEvent(GameEvents::kUpdateBossHp, 50);
    EXPECT_FLOAT_EQ(display->getBossHp(), 0);
    EXPECT_EQ(posted[GameEvents::kBossDead], 1);
    for (int i = 0; i < 5; ++i) postIntEvent(GameEvents::kUpdateBossHp, 50);
    EXPECT_EQ(posted[GameEvents::kBossDead], 1);
    step(61);
    EXPECT_FLOAT_EQ(display->getBossBar()->getPercentage(), 0);
}

// One button does two jobs: with no timer bomb out it lays one, and with one waiting it sets that
// one off. The stored count falls on laying alone.
TEST_F(GameUILayerTest, ATimerBombIsSpentOnlyWhenOneIsLaidAndTheNextPressSetsItOff) {
    GameManager* game = GameManager::getInstance();
    game->setMapTileLayer(level);
    GameUILayer* display = addDisplay();
    Player* p = makePlayer(99);
    p->setPosition(fl::Vec2(120, 80));

    // Refused presses: no bomb left to lay, then the game over.
    game->setBombNum(0);
    tap(display->getTimerBombButton());
    EXPECT_EQ(store().getInt("timer_bomb_num"), 3);
    game->setBombNum(1);
    // A bomb is available again, so the game over alone refuses this press.
    game->setIsGameOver(true);
    tap(display->getTimerBombButton());
    EXPECT_EQ(store().getInt("timer_bomb_num"), 3);
    EXPECT_EQ(countOn(display->getTimerBombButton()), "3");
    game->setIsGameOver(false);

    tap(display->getTimerBombButton());
    ASSERT_EQ(MapUtil::getInstance()->getBombs().size(), 1u) << "a timer bomb is laid";
    auto* bomb = dynamic_cast<Bomb*>(MapUtil::getInstance()->getBombs().front().get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->getBombType(), Bomb::BombType::Timer);
    EXPECT_EQ(store().getInt("timer_bomb_num"), 2);
    EXPECT_EQ(countOn(display->getTimerBombButton()), "2");

    tap(display->getTimerBombButton());  // sets it off, spends nothing
    EXPECT_TRUE(bomb->getExploded());
    EXPECT_EQ(store().getInt("timer_bomb_num"), 2);

    // Once its flames are out the next press lays a new timer bomb.
    step(120);
    ASSERT_TRUE(MapUtil::getInstance()->getBombs().empty());
    tap(display->getTimerBombButton());
    ASSERT_EQ(MapUtil::getInstance()->getBombs().size(), 1u);
    auto* second = dynamic_cast<Bomb*>(MapUtil::getInstance()->getBombs().front().get());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->getExploded());
    EXPECT_EQ(second->getBombType(), Bomb::BombType::Timer);
    // Two bombs laid out of three; the press that set the first one off was free.
    EXPECT_EQ(store().getInt("timer_bomb_num"), 1);
}

}  // namespace
}  // namespace gametest
